/*
 * Gives the vertices of the current network labels looked up in a network file. The number after
 * the "v" of an old label is the key, and the vertex takes the label from a file line that begins
 * with that number. The keys are checked before the file is opened, and the file is opened before
 * a copy is made, so a refusal comes before any network is touched. The file is then read once,
 * forwards, in step with the vertices.
 */
#include "files/vertexlabels.h"

#include <vector>

#include "files/linesource.h"
#include "files/nettokens.h"
#include "model/netcopy.h"
#include "model/objfile.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/text.h"
#include "run/program.h"
#include "run/sessionlog.h"

namespace tulvo {

using namespace netfile;

bool OpenVertexLabelFileDialog(Program& p, tk::FileDialogSpec& dialog) {
  dialog.fileName.clear();
  dialog.filter = "Tulvo networks (*.net)|*.net|All files (*.*)|*.*";
  dialog.initialDir = p.state.NetDir;
  dialog.filterIndex = p.state.NetReadFilter;
  return p.dialogs.OpenFile(dialog);
}

bool AddVertexLabelsFromFile(Program& p, const std::string& fileName, int makeNew) {
  Network* net = p.nets.CurrentNetwork;
  if (net == nullptr || !net->HasVertexData()) return false;
  const int n = net->dimen;
  std::vector<int32_t> keys(size_t(n) + 1, 0);
  // "v12" gives the key 12, while "V12", "v" and "v0" are refused. Zero cannot be a key because
  // the search below uses 0 for a line that does not begin with a number.
  for (int i = 1; i <= n; ++i) {
    const Vertex* v = net->vd[size_t(i)].get();
    int32_t k = 0;
    if (v == nullptr || v->id.size() < 2 || v->id[0] != 'v' || !TryTextToInt(std::string_view(v->id).substr(1), k) ||
        k == 0) {
      ShowWarning(p.dialogs, "Label of vertex " + IntToText(i) + " is not of form v?");
      return false;
    }
    keys[size_t(i)] = k;
  }

  const std::string name = WithExtension(fileName, ".net");
  bool ok = true;
  LineSource source;
  p.FileIsUtf8 = false;  // a file that cannot be opened has no mark
  if (!source.OpenMarked(name)) {
    FailWithMessage(p, "Cannot open file " + name, ok);
    return false;
  }
  p.FileIsUtf8 = source.Utf8();
  BeginReport(p, "Adding labels from file: " + name);
  const double start = p.clock.Now();
  // Taken before net may switch to the copy: the title and the log line name the source network.
  const int original = net->oznaka_tabele;
  if (makeNew == 1) {
    Network* copy = net;
    CopyNetworkWithVertexData(p.nets, copy, 0);
    p.nets.CurrentNetwork = copy;
    net = copy;
  }

  int64_t linesRead = 0;
  // A start value that matches no key, as it counts as 0; the first vertex therefore fetches the
  // first file line.
  std::string_view line = "xx";
  bool atEnd = false;
  // The file is not rewound between vertices, so the keys have to come in the order of its lines.
  // With keys 3 and 7 the search for 7 goes on from the line that matched 3, and a repeated key
  // matches the same line again. Vertices still unmatched at the end of the file keep their
  // labels.
  for (int i = 1; i <= n && !atEnd; ++i) {
    for (;;) {
      size_t pos = 0;
      int32_t first = 0;
      if (!ParseInt(RangeToken(line, pos), first)) first = 0;
      if (first == keys[size_t(i)]) {
        std::string label(QuotedToken(line, pos, false));
        net->vd[size_t(i)]->id = InLabel(p, label);
        break;
      }
      if (!source.Next(line)) {
        atEnd = true;
        break;
      }
      if (++linesRead % 500000 == 0)
        ReportLine(p, IntToTextWidth(linesRead, 10) + " lines read ...  Time spent: " +
                          FormatElapsed(p.clock.Now() - start));
    }
  }
  ReportLine(p, IntToTextWidth(linesRead, 10) + " lines read.");
  net->vsebina = IntToText(net->oznaka_tabele) + ". Labels of N" + IntToText(original) + " read from " + name + " (" +
                 IntToText(n) + ")";
  AppendToLog(p, "N " + IntToText(net->oznaka_tabele) + " ADDLABNET " + IntToText(original) + " \"" +
                     (p.state.MacroRecording ? std::string("?") : name) + "\" " + IntToText(makeNew) + " (" +
                     IntToText(n) + ")");
  source.Close();
  EndReport(p);
  return true;
}

}  // namespace tulvo
