// The line edits replay on the network the line's number maps to (the frame has made it current); vertex
// numbers, relation numbers and values are used as written. Each row writes its own line to the session
// log with the network's number of now, whether or not a line was found.
#include "macro/lineeditlines.h"

#include <cmath>
#include <string>

#include "model/logline.h"
#include "model/network.h"
#include "model/prompts.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

namespace {

// The two end vertices; a vertex outside the network fails the line with a message (it would name a
// vertex list that does not exist).
bool ReadEnds(MacroLine& m, int& i, int& j) {
  i = m.Integer();
  j = m.Integer();
  const Network& net = *m.p.nets.CurrentNetwork;
  if (i >= 1 && i <= net.dimen && j >= 1 && j <= net.dimen) return true;
  ShowWarning(m.p.dialogs, "Vertex out of range: " + m.line);
  return false;
}

std::string Head(MacroLine& m, const char* keyword) {
  return "E " + IntToText(m.p.nets.CurrentNetwork->oznaka_tabele) + " " + keyword + " [";
}
std::string Tail(MacroLine& m) { return "] (" + IntToText(m.p.nets.CurrentNetwork->dimen) + ")"; }
std::string Signed(MacroLine& m) { return ScanSignedToken(m.line, m.pos); }

bool Add(MacroLine& m, bool edge) {
  int i, j;
  if (!ReadEnds(m, i, j)) return false;
  AddLine(*m.p.nets.CurrentNetwork, i, j, 1, 1, 1.0, edge, edge ? " Newline " : " Newline");
  AppendToLog(m.p, Head(m, edge ? "ADDE" : "ADDA") + IntToText(i) + "," + IntToText(j) + Tail(m));
  return true;
}

bool Delete(MacroLine& m, bool edge) {
  int i, j;
  if (!ReadEnds(m, i, j)) return false;
  const int r = m.Integer();
  const double v = MacroReal(Signed(m));
  DeleteLine(*m.p.nets.CurrentNetwork, i, j, r, edge, v);
  AppendToLog(m.p, Head(m, edge ? "DELE" : "DELA") + IntToText(i) + "," + IntToText(j) + "," + IntToText(r) + "," +
                       LogReal(v, 0, 4) + Tail(m));
  return true;
}

bool ChangeValue(MacroLine& m, bool edge) {
  int i, j;
  if (!ReadEnds(m, i, j)) return false;
  const int r = m.Integer();
  const std::string oldText = Signed(m), newText = Signed(m);
  ChangeLineValue(*m.p.nets.CurrentNetwork, i, j, edge, r, MacroReal(oldText), MacroReal(newText));
  AppendToLog(m.p, Head(m, edge ? "CHVALE" : "CHVALA") + IntToText(i) + "," + IntToText(j) + "," + IntToText(r) +
                       " " + oldText + " " + newText + Tail(m));
  return true;
}

bool ChangeRelation(MacroLine& m, bool edge) {
  int i, j;
  if (!ReadEnds(m, i, j)) return false;
  const int r = m.Integer();
  const std::string valueText = Signed(m), newText = Signed(m);
  const double rounded = std::nearbyint(MacroReal(newText));
  if (!(std::fabs(rounded) <= 2147483647.0)) {
    ShowWarning(m.p.dialogs, "Relation number out of range: " + m.line);
    return false;
  }
  ChangeLineRelation(*m.p.nets.CurrentNetwork, i, j, edge, r, int(rounded), MacroReal(valueText));
  AppendToLog(m.p, Head(m, edge ? "CHRNUME" : "CHRNUMA") + IntToText(i) + "," + IntToText(j) + "," + IntToText(r) +
                       " " + valueText + " " + newText + Tail(m));
  return true;
}

bool AddEdge(MacroLine& m) { return Add(m, true); }
bool AddArc(MacroLine& m) { return Add(m, false); }
bool DeleteEdge(MacroLine& m) { return Delete(m, true); }
bool DeleteArc(MacroLine& m) { return Delete(m, false); }
bool ChangeArcValue(MacroLine& m) { return ChangeValue(m, false); }
bool ChangeEdgeValue(MacroLine& m) { return ChangeValue(m, true); }
bool ChangeArcRelation(MacroLine& m) { return ChangeRelation(m, false); }
bool ChangeEdgeRelation(MacroLine& m) { return ChangeRelation(m, true); }

const KeywordRow kLineEditRows[] = {
    {"ADDE", 0, AddEdge},          {"ADDA", 0, AddArc},
    {"DELE", 0, DeleteEdge},       {"DELA", 0, DeleteArc},
    {"CHVALA", 0, ChangeArcValue}, {"CHVALE", 0, ChangeEdgeValue},
    {"CHRNUMA", 0, ChangeArcRelation}, {"CHRNUME", 0, ChangeEdgeRelation},
};

}  // namespace

std::span<const KeywordRow> LineEditRows() { return kLineEditRows; }

}  // namespace tulvo
