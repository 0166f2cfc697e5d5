/*
 * Writes the current network as the text of a molfile and then records the export in the log. The
 * lines of the network are walked twice, once to count the bonds for the counts line and once to
 * write them, and both passes use the same test, so that count and bond lines agree. The log entry
 * comes only after a successful commit.
 */
#include "export/molexport.h"

#include "drawing/barve.h"
#include "drawing/draw.h"
#include "export/threedcommon.h"
#include "model/logline.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

std::string MdlMolFileName(const std::string& name) { return threed::DotInLastFour(name) ? name : name + ".mol"; }

bool ExportMdlMol(Program& p, const std::string& file_name, bool with_partition, float resize, bool arcs_shown,
                  bool edges_shown) {
  const Network* netp = p.nets.CurrentNetwork;
  if (netp == nullptr || !netp->HasVertexData() || p.Form8 == nullptr) return false;
  const Network& net = *netp;
  const TForm8& f = *p.Form8;
  const std::string name = MdlMolFileName(file_name);
  threed::Target target;
  if (!target.Open(p, name)) return false;
  PsOut& out = target.out();
  const clu1* partition = p.Partitions.CurrentPartition;
  auto shown = [&](const Line& L) { return L.edge ? edges_shown : arcs_shown; };
  int64_t bonds = 0;
  ForEachLine(net, [&](LineRef, const Line& L) { bonds += shown(L) ? 1 : 0; });
  // Drawing coordinates are enlarged by ten times resize: x = 0.25 with resize 1 is written as
  // 2.5. The atom lines also turn y over, so that the top of the drawing has the greatest y.
  const double s = double(resize) * 10;
  out.Line(threed::OneLine(name));
  out.Line("  -ISIS-            3D");
  out.Line("");
  out.Line(Int64ToTextWidth(net.dimen, 3) + Int64ToTextWidth(bonds, 3));
  for (int i = 1; i <= net.dimen; ++i) {
    const Vertex& v = *net.vd[size_t(i)];
    const std::string_view symbol =
        with_partition ? GetClassColor(threed::ClassOf(partition, i), f.Colors.PartitionColors).c : "H";
    out.Line(threed::Fw(s * v.x, 10, 4) + threed::Fw(s * (1 - v.y), 10, 4) + threed::Fw(s * v.z, 10, 4) + " " +
             std::string(symbol));
  }
  ForEachLine(net, [&](LineRef, const Line& L) {
    if (shown(L)) out.Line(IntToTextWidth(L.i, 3) + IntToTextWidth(L.j, 3));
  });
  out.Line("M  END");
  if (!target.Commit(p)) return false;

  const vec* vector = p.Vectors.CurrentVector;
  const vec* second = p.Vectors.SecondVector;
  // A 0 in the entry stands for no partition or vector. The vectors do not change the molfile;
  // they are named only when drawing with vectors is on.
  std::string line = "E " + IntToText(net.oznaka_tabele) + " MDLMOL ";
  line += with_partition && partition != nullptr ? IntToText(partition->oznaka_tabele) : "0";
  line += " " + (f.DrawWithVector && vector != nullptr ? IntToText(vector->oznaka_tabele) : std::string("0"));
  line += " " + (f.DrawWithVector && second != nullptr ? IntToText(second->oznaka_tabele) : std::string("0"));
  line += " \"" + name + "\" " + LogSingle(resize, 0, 3);
  AppendToLog(p, line);
  return true;
}

}  // namespace tulvo
