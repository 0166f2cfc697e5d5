#include "macro/runner.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "analysis/info.h"
#include "drawing/draw.h"
#include "macro/interpreters.h"
#include "macro/mapping.h"
#include "model/guard.h"
#include "model/logline.h"
#include "model/objfile.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/reportwindow.h"
#include "model/text.h"
#include "run/program.h"
#include "run/sessionlog.h"

namespace tulvo {

namespace {

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

// The text from the 1-based position to the end of the line.
std::string From(const std::string& line, size_t position) {
  return line.size() >= position ? line.substr(position - 1) : std::string();
}

// One run: the line buffer, its first two tokens, the four OBJECTS counters.
struct Run {
  Program& p;
  const MacroRunState& state;
  std::string line;
  std::string t1, t2;
  int repeat[4] = {1, 1, 1, 1};
  bool exitRequested = false;
};

bool DrawWindow(Run& r) {
  r.p.state.DrawWindowOff = Upper(r.t2) == "OFF";
  AppendToLog(r.p, r.line);
  return true;
}

// The drawing window's Layout > Energy > Starting Positions > Given z.
bool GivenZ(Run& r) {
  if (r.p.Form8 != nullptr) r.p.Form8->Givenz1.SetChecked(Upper(r.t2) != "OFF");
  AppendToLog(r.p, r.line);
  return true;
}

// Ends the program at once: no closing question, no settings file.
bool Exit(Run& r) {
  AppendToLog(r.p, r.line);
  r.exitRequested = true;
  EndRun(r.p, 0);
  return true;
}

// Info > Memory, which writes its own "MEMORYSTATUS" line.
bool MemoryStatus(Run& r) {
  ReportMemoryStatus(r.p);
  return true;
}

bool Wait(Run& r) {
  if (!AskYesNo(r.p.dialogs, "Continue macro execution?")) return false;
  AppendToLog(r.p, "WAIT");
  return true;
}

bool EmptyReport(Run& r) {
  r.p.Form4->Memo1.Clear();
  AppendToLog(r.p, "EMPTYREPORT");
  return true;
}

// A count below 1 counts as 1: the line that follows runs once.
bool Objects(Run& r, int k) {
  r.repeat[k] = std::max(1, TextToInt(From(r.line, 9)));
  return true;
}
bool Objects1(Run& r) { return Objects(r, 0); }
bool Objects2(Run& r) { return Objects(r, 1); }
bool Objects3(Run& r) { return Objects(r, 2); }
bool Objects4(Run& r) { return Objects(r, 3); }

bool Message(Run& r) {
  ReportLine(r.p, UnescapeLabel(From(r.line, 5)));
  return true;
}

// LOADINI and SAVEINI: the name from the 9th character; a name holding a double quote loses its first and
// last characters. A file that cannot be read or written stops the run.
std::string IniName(const Run& r) {
  std::string name = From(r.line, 9);
  if (name.find('"') != std::string::npos) name = name.size() >= 2 ? name.substr(1, name.size() - 2) : "";
  return name;
}

bool LoadIni(Run& r) {
  if (!r.p.LoadIniFile || !r.p.LoadIniFile(IniName(r))) return false;
  AppendToLog(r.p, r.line);
  return true;
}

bool SaveIni(Run& r) {
  if (!r.p.SaveIniFile || !r.p.SaveIniFile(IniName(r))) return false;
  AppendToLog(r.p, r.line);
  return true;
}

// The directive words, recognised in any case. A row without a routine is a directive whose command is
// not available yet: its line is an unknown command.
struct DirectiveRow {
  std::string_view word;
  bool (*run)(Run&);
};
const DirectiveRow kDirectives[] = {
    {"DRAWWINDOW", DrawWindow},
    {"EXIT", Exit},
    {"MEMORYSTATUS", MemoryStatus},
    {"WAIT", Wait},
    {"EMPTYREPORT", EmptyReport},
    {"GIVENZ", GivenZ},
    {"LOADINI", LoadIni},
    {"SAVEINI", SaveIni},
    {"OBJECTS1", Objects1},
    {"OBJECTS2", Objects2},
    {"OBJECTS3", Objects3},
    {"OBJECTS4", Objects4},
    {"MSG", Message},
};

// The header words and the kinds they set, in the letter order N C P S H V.
const std::string_view kBeginWords[kMacroKinds] = {"NETBEGIN", "CLUBEGIN", "PERBEGIN",
                                                   "CLSBEGIN", "HIEBEGIN", "VECBEGIN"};
const std::string_view kParamWords[kMacroKinds] = {"NETPARAM", "CLUPARAM", "PERPARAM",
                                                   "CLSPARAM", "HIEPARAM", "VECPARAM"};
const char kKindLetters[kMacroKinds] = {'N', 'C', 'P', 'S', 'H', 'V'};

bool (*InterpreterOf(const std::string& t1))(Program&, const std::string&, const MacroRunState&) {
  if (t1.size() != 1) return nullptr;
  switch (t1[0]) {
    case 'N': return InterpretNetworkCommand;
    case 'C': return InterpretPartitionCommand;
    case 'P': return InterpretPermutationCommand;
    case 'E': return InterpretDrawCommand;
    case 'S': return InterpretClusterCommand;
    case 'H': return InterpretHierarchyCommand;
    case 'V': return InterpretVectorCommand;
    default: return nullptr;
  }
}

// Carries out the line in the buffer; false stops the run.
bool Dispatch(Run& r) {
  int pos = 1;
  r.t1 = ScanRangeToken(r.line, pos);
  r.t2 = ScanRangeToken(r.line, pos);
  const std::string upper = Upper(r.t1);
  for (const DirectiveRow& d : kDirectives) {
    if (upper != d.word) continue;
    if (d.run == nullptr) {
      r.p.dialogs.Information("Unknown command: " + r.line);
      return false;
    }
    return d.run(r);
  }
  if (auto interpret = InterpreterOf(r.t1)) return interpret(r.p, r.line, r.state);
  for (int k = 0; k < kMacroKinds; ++k) {
    if (r.t1 == kBeginWords[k]) {
      int32_t n = 0;
      if (!TryTextToInt(r.t2, n)) n = 0;
      r.p.Macro.BaseNumbers[size_t(k)] = n == INT32_MIN ? n : n - 1;
      return true;
    }
    if (r.t1 == kParamWords[k]) {
      BindMacroParameter(r.p, kKindLetters[k], TextToInt(r.t2));
      return true;
    }
  }
  return true;  // anything else is ignored
}

bool Repeating(const Run& r) {
  // Counters are at least 1; the line repeats while one is above 1 (counters go up to 2^31 - 1, so
  // they are not summed).
  bool pending = false;
  for (int c : r.repeat) pending |= c > 1;
  if (!pending) return false;
  int pos = 1;
  return Upper(ScanRangeToken(r.line, pos).substr(0, 7)) != "OBJECTS";
}

// The next repetition of the line: each counter above 1 raises its own operand.
void Rewrite(Run& r) {
  for (int k = 0; k < 4; ++k) {
    if (r.repeat[k] < 2) continue;
    --r.repeat[k];
    r.line = RaiseMacroOperand(r.line, k + 1);
  }
}

}  // namespace

MacroRunState FileRunState(Program& p) {
  ObjectSelectors w = p.Selectors();
  MacroRunState s;
  s.FileDialog = &p.OpenDialog();
  s.NetworkSelector = &w.Relations;
  s.PartitionSelector = &w.Clustering;
  s.PermutationSelector = &w.Permutation;
  s.ClusterSelector = &w.Cluster;
  s.HierarchySelector = &w.Hierarchy;
  s.VectorSelector = &w.Vector;
  s.NetworkStart = s.SecondNetworkStart = p.nets.NextNetworkNumber - 1;
  s.PartitionStart = s.SecondPartitionStart = s.ThirdPartitionStart = p.Partitions.NextPartitionNumber - 1;
  s.PermutationStart = p.Partitions.NextPermutationNumber - 1;
  s.ClusterStart = p.Clusters.NextClusterNumber - 1;
  s.HierarchyStart = p.Hierarchies.NextHierarchyNumber - 1;
  s.VectorStart = s.SecondVectorStart = p.Vectors.NextVectorNumber - 1;
  return s;
}

std::string RaiseMacroOperand(const std::string& line, int k) {
  int pos = 1;
  std::string out = ScanRangeToken(line, pos);
  out += " " + ScanRangeToken(line, pos);
  out += " " + ScanRangeToken(line, pos);
  for (int i = 1; i < k; ++i) out += " " + ScanRangeToken(line, pos);
  out += " " + IntToText(int64_t(MacroInteger(ScanRangeToken(line, pos))) + 1);
  out += From(line, size_t(pos));
  return out;
}

bool RunMacroFile(Program& p, const std::string& fileName, const MacroRunState& state, const std::string& given) {
  ResetMacroTables(p);
  // The session log stays open from one line to the next while the macro runs.
  KeptSessionLog keptLog(p);
  const bool fileMode = !fileName.empty();
  ObjectFile file;
  if (fileMode) {
    if (!ReportsSilenced(p)) p.Form4->Show();
    p.Form4->SetCaption("Running Macro file ");
    ReportLine(p, "");
    ReportLine(p, "Running Macro file ");
    if (!file.OpenRead(fileName, false)) {
      p.dialogs.Warning("Cannot open macro file!");
      ResetMacroTables(p);
      return false;
    }
    // Lines end with CR LF, LF or a carriage return alone; a line that never ends is refused once it
    // would not fit in memory.
    file.AcceptCarriageReturnLineEnds();
    file.LimitLineLengthToRoom([&p] { return MemoryRoom(p); });
  }
  Run r{p, state, std::string()};
  bool success = true;
  while (success && !r.exitRequested) {
    if (Repeating(r)) {
      Rewrite(r);
    } else if (fileMode) {
      if (!file.ReadLine(r.line)) break;
    } else {
      r.line = given;
    }
    success = RunGuarded(p, [&] { return Dispatch(r); });
    if (!fileMode) break;
  }
  if (file.LineTooLong()) {
    ShowWarning(p.dialogs, kNotEnoughMemory);
    success = false;
  }
  file.Close();
  if (!success) p.dialogs.Warning("Abnormal termination of running macro file!");
  ResetMacroTables(p);
  return success;
}

}  // namespace tulvo
