#include "files/recognize.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "files/gedcom.h"
#include "files/molecule.h"
#include "files/netread.h"
#include "files/nettokens.h"
#include "files/ucinetdl.h"
#include "model/objfile.h"
#include "model/partfile.h"
#include "model/report.h"
#include "model/selectors.h"
#include "model/text.h"
#include "model/utils.h"
#include "run/program.h"
#include "toolkit/platform.h"

namespace tulvo {

using netfile::HasWordAt;
using netfile::UpperCased;

const char* const kNetworkReadFilter =
    "Tulvo networks (*.net)|*.net|Tulvo matrices (*.mat)|*.mat|Vega graphs (*.vgr)|*.vgr|"
    "GEDCOM files (*.ged)|*.ged|UCINET DL files (*.dat)|*.dat|Ball and Stick files (*.bs)|*.bs|"
    "Mac Molecule files (*.mac)|*.mac|MDL MOL files (*.mol)|*.mol|All files (*.*)|*.*";

namespace {

// The last four characters (all of a shorter text), upper-cased.
std::string LastFourUpper(std::string_view s) { return UpperCased(s.substr(s.size() > 4 ? s.size() - 4 : 0)); }

// The first run of decimal digits after the level of a GEDCOM line.
int FirstDigitRunAfterLevel(std::string_view line) {
  size_t i = 0, n = line.size();
  while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
  while (i < n && line[i] != ' ' && line[i] != '\t') ++i;
  while (i < n && !netfile::IsDigit(line[i])) ++i;
  int64_t v = 0;
  for (; i < n && netfile::IsDigit(line[i]); ++i)
    if (v < 1000000000) v = v * 10 + (line[i] - '0');
  return int(std::min<int64_t>(v, 999999999));
}

void ReadVertexCounts(NetworkReadState& st, std::string_view line, size_t from) {
  size_t i = from;
  st.n = TextToInt(netfile::RangeToken(line, i));
  st.n1 = TextToInt(netfile::RangeToken(line, i));
}

void ReadDlDimensions(Program& p, NetworkReadState& st) {
  st.format = kUcinetDl;
  st.n = 0;
  // The size on the "DL" line itself, or else on the next line.
  std::string line(DlSizeText(p.InputLine));
  if (line.empty()) {
    if (!ReadNetworkLine(p, st)) return;
    line = p.InputLine;
  }
  std::string u = UpperCased(line);
  if (u.rfind("N=", 0) == 0) {
    size_t i = 2;
    st.n = TextToInt(netfile::RangeToken(line, i));
  } else if (u.rfind("NR=", 0) == 0) {
    size_t i = 3;
    st.n1 = TextToInt(netfile::RangeToken(line, i));
    size_t at = u.find("NC=", i);
    if (at == std::string::npos) {
      st.n = 0;  // no columns: no network
      return;
    }
    i = at + 3;
    // Rows and columns that do not add up within the numbers a network can have give no network.
    const int64_t n = int64_t(st.n1) + TextToInt(netfile::RangeToken(line, i));
    st.n = n > INT32_MAX ? 0 : int(n);
  } else if (u.rfind("DIM", 0) == 0) {
    size_t i = 3;
    int a = TextToInt(netfile::RangeToken(line, i));
    int b = TextToInt(netfile::RangeToken(line, i));
    st.n = a == b ? a : 0;
  }
}

// The readers keep tables by individual and family number, up to the largest individual number. Numbers
// up to this many are always taken; beyond it the numbers must be no more than kNumbersPerRecord times
// the records, so that a file of a few records can not make the read allocate gigabytes.
constexpr int64_t kAlwaysDenseNumbers = int64_t(1) << 24;
constexpr int64_t kNumbersPerRecord = 16;

void CountGedcomIndividuals(Program& p, NetworkReadState& st) {
  st.n = 0;
  int largest = 0, families = 0;
  std::string largestLine;
  const bool bipartite = p.state.GedcomAsPgraph && p.state.GedcomBipartitePgraph;
  int64_t count = 0;
  bool more = ReadNetworkLine(p, st);
  while (more) {
    if (++count % 500000 == 0)
      ReportLine(p, IntToTextWidth(count, 15) + " lines read ...  Time spent: " +
                        FormatElapsed(p.clock.Now() - st.startTime));
    const std::string& line = p.InputLine;
    int pos = 1;
    if (GedcomRecordLineAt(line, pos)) {
      std::string_view type = GedcomRecordTypeView(line, pos);
      if (type == "INDI") {
        ++st.n;
        int number = FirstDigitRunAfterLevel(line);
        if (number > largest) {
          largest = number;
          largestLine = line;
        }
      } else if (type == "FAM") {
        if (!bipartite) break;
        ++families;
      }
    }
    more = ReadNetworkLine(p, st);
  }
  st.gedcomLargestIndividual = largest + 1;
  st.gedcomFamilies = families;
  ReportLine(p, IntToTextWidth(st.n, 10) + " records about individuals.");
  const int64_t numbers = int64_t(largest) + 1, records = int64_t(st.n) + families;
  if (numbers > kAlwaysDenseNumbers && numbers > kNumbersPerRecord * records) {
    // Refused before any table is made, as any file whose numbers claim more memory than its content
    // needs, with the line of the largest number.
    FailWithMessage(p, kNotEnoughMemory, st.ok);
    p.dialogs.Information("Error in line: " + largestLine);
    st.source.Close();
    st.n = 0;
  }
}

// A field of three characters that holds an integer, right-aligned; false for anything else.
bool CountField(std::string_view line, size_t from, int& value) {
  if (line.size() < from + 3) return false;
  std::string_view f = line.substr(from, 3);
  size_t b = f.find_first_not_of(' ');
  if (b == std::string_view::npos) return false;
  int32_t v = 0;
  if (!netfile::ParseInt(f.substr(b), v) || v < 0) return false;
  value = v;
  return true;
}

// The counts line of an MDL MOL header: the atoms and the bonds in fields of three characters, and
// "V2000" at its end (blanks after it allowed). Gives the number of atoms.
bool IsMolCountsLine(std::string_view line, int& atoms) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  int bonds = 0;
  return line.size() >= 11 && UpperCased(line.substr(line.size() - 5)) == "V2000" && CountField(line, 0, atoms) &&
         CountField(line, 3, bonds);
}

// An MDL MOL file told by its counts line, the fourth line, whatever its title line holds (real
// files carry a name, a number or nothing there). True, with the file left after the counts line, the
// counts line in InputLine and n set, when it is one; otherwise the file is opened again from its start.
bool DetectMolByCountsLine(Program& p, NetworkReadState& st) {
  int lines = 0;
  while (lines < 4 && ReadNetworkLine(p, st)) ++lines;
  int atoms = 0;
  if (lines == 4 && IsMolCountsLine(p.InputLine, atoms)) {
    st.format = kMdlMol;
    st.n = atoms;
    return true;
  }
  if (!st.source.Rewind()) {
    st.source.Close();
    if (!st.source.Open(st.openedName, p.FileIsUtf8)) FailWithMessage(p, "Cannot open file " + st.openedName, st.ok);
  }
  return false;
}

void CountMoleculeAtoms(Program& p, NetworkReadState& st) {
  for (int k = 0; k < 5; ++k) ReadNetworkLine(p, st);
  while (p.InputLine.find('=') != std::string::npos && ReadNetworkLine(p, st)) {
  }
  int count = 0;
  for (;;) {
    if (IsBondsLine(p.InputLine)) break;
    ++count;
    if (!ReadNetworkLine(p, st)) break;  // no bonds section: the atoms up to the end
  }
  st.n = count;
}

}  // namespace

std::string NetworkFileName(const std::string& name) {
  if (netfile::HasShortExtension(name)) return name;
  return name + ".net";
}

int DetectNetworkFormat(Program& p, NetworkReadState& st) {
  st.n = 0;
  if (st.openAndLog && !st.continuation) {
    st.openedName = NetworkFileName(st.fileName);
    if (!st.source.OpenMarked(st.openedName)) {
      FailWithMessage(p, "Cannot open file " + st.openedName, st.ok);
      return 0;
    }
    p.FileIsUtf8 = st.source.Utf8();
    if (DetectMolByCountsLine(p, st)) {
      st.ok = st.n > 0;
      return st.n;
    }
    if (!st.ok) return 0;
  } else if (!st.openAndLog) {
    if (st.openedName.empty()) st.openedName = st.fileName;
    if (!st.source.IsOpen()) st.source.Attach(p.DataFile, p.FileIsUtf8);
  }
  const std::string tail = LastFourUpper(st.openedName);

  p.InputLine = "xx";
  st.format = kVega;
  bool ownLine = false;  // the line in InputLine belongs to the own format's prologue
  bool dl = false, molFound = false;
  bool verticesLine = false;  // an own-format file has its "*Vertices" line
  while (st.ok) {
    if (NetworkFileAtEnd(st)) break;
    {
      const std::string& line = p.InputLine;
      if (HasWordAt(line, 0, "*VERTICES") || HasWordAt(line, 3, "*VERTICES")) break;
      if (HasWordAt(line, 0, "0 HEAD")) break;
      // A "*Network a.net" line of an own-format file must not end recognition, so the file-name test
      // applies only to the other lines.
      if (!ownLine && LastFourUpper(line) == tail) break;
    }
    ReadNetworkLine(p, st);
    std::string& line = p.InputLine;
    ownLine = false;
    if (line.empty() || line[0] == '*' || line[0] == '%' || (line.size() >= 4 && line[3] == '*') ||
        HasWordAt(line, 0, "DL")) {
      st.format = kOwnFormat;
      st.section = NetSection::Vertices;
      ownLine = true;
      if (!line.empty() && line[0] == '%') EchoCommentLine(p);
      if (HasWordAt(line, 0, "*VERTICES")) {
        ReadVertexCounts(st, line, 9);
        verticesLine = true;
      } else if (HasWordAt(line, 3, "*VERTICES")) {
        ReadVertexCounts(st, line, 12);
        verticesLine = true;
      }
      if (HasWordAt(line, 0, "DL")) {
        dl = true;
        break;
      }
      continue;
    }
    if (line[0] == ';') {
      st.format = kMolecule;
      line.erase(0, 1);
      continue;
    }
    std::string last = LastFourUpper(line);
    if (last == tail) {
      st.format = kVegaSeveral;
      break;
    }
    if (last == ".MOL" || last == ".MDL") {
      st.format = kMdlMol;
      molFound = true;
      break;
    }
    if (HasWordAt(line, 0, "0 HEAD")) {
      st.format = kGedcom;
      continue;
    }
    if (st.format == kVega) {
      size_t i = 0;
      st.n = std::max(st.n, int(TextToInt(netfile::RangeToken(line, i))));
    }
  }

  if (dl) {
    ReadDlDimensions(p, st);
  } else {
    if (st.format == kMdlMol && molFound) ReadNetworkLine(p, st);
    if (st.format == kVegaSeveral) {
      ReadNetworkLine(p, st);
      int32_t v = 0;
      if (TryTextToInt(p.InputLine, v)) st.n = v;
      else st.format = kMdlMol;
    }
    if (st.format == kMdlMol) {
      ReadNetworkLine(p, st);
      ReadNetworkLine(p, st);
      st.n = TextToInt(std::string_view(p.InputLine).substr(0, 3));
    } else if (st.format == kMolecule) {
      CountMoleculeAtoms(p, st);
    } else if (st.format == kGedcom) {
      CountGedcomIndividuals(p, st);
    } else if (st.format == kOwnFormat && !verticesLine) {
      // No vertex section: the count came from lines of no format (numbers before an empty line, the
      // fields of a molecule file that was not recognised), and the file holds no network to read.
      st.n = 0;
    }
  }
  st.ok = st.n > 0;
  return st.n;
}

bool ReadNetworkWithDialog(Program& p, tk::FileDialogSpec& dialog, tk::ComboBox& networks,
                           tk::ComboBox& partitions, tk::ComboBox& vectors) {
  dialog.fileName.clear();
  dialog.filter = kNetworkReadFilter;
  dialog.initialDir = p.state.NetDir;
  dialog.filterIndex = p.state.NetReadFilter;
  if (!p.dialogs.OpenFile(dialog)) return false;

  int before = p.nets.NextNetworkNumber;
  uint8_t format = 0;
  int rows = 0;
  bool ok = ReadNetworkFile(p, dialog.fileName, format, rows, true);
  if (ok) {
    p.state.NetReadFilter = uint8_t(dialog.filterIndex);
    if (p.nets.NextNetworkNumber - before == 1) AddTitleToSelector(networks, p.nets.CurrentNetwork->vsebina);
    else FillNetworkCombo(p, p.nets.CurrentNetwork, networks);
    if (format == kGedcom) {
      if (!p.state.GedcomAsPgraph) FillPartitionCombo(p, p.Partitions.CurrentPartition, partitions, true);
      FillVectorCombo(p, p.Vectors.CurrentVector, vectors);
    }
  }
  p.state.NetDir = DirectoryOfFile(dialog.fileName);
  return ok;
}

}  // namespace tulvo
