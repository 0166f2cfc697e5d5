// The interpreters of command lines, one per kind letter, and the frame they share. Each interpreter is
// a table of keyword rows, tried in order; a later command adds its row to its kind's table. A line
// whose keyword has no row shows "Unknown command: " with the line and fails.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "macro/runner.h"

namespace tulvo {

class Program;

// One command line being carried out: the scan position and the operands read so far.
struct MacroLine {
  Program& p;
  const MacroRunState& run;
  const std::string& line;
  int pos = 1;           // 1-based, advanced by every token read
  std::string head;      // the second token: the number the recording gave the result
  std::string keyword;   // the third token, compared as written

  // Tokens with the range scanner (separators blank ( ) , - / [ ] |), the macro scanner (file names:
  // quoted, bare, or "?") and the signed scanner (signed numbers and quoted texts).
  std::string Token();
  std::string FileName();
  std::string SignedToken();
  // A real operand with the range scanner's separators, its sign kept: a "-" right before the number
  // that does not follow a digit ("[-2.5]", " -2.5") is its sign, and so is the "-" of an exponent.
  std::string RealToken();
  // Numbers from the next range token, without a check: the value of the leading digits, 0 for none.
  // A real keeps its sign (RealToken).
  int Integer();
  double Real();
  int HeadNumber() const;

  // The dialog for "?" file operands and the selector of a kind letter (the main window's when the
  // caller handed in none).
  tk::FileDialogSpec& Dialog();
  tk::ComboBox& Selector(char kind);

  // Maps a written number with the kind letter, the start number of its role and the selector of its
  // kind; the object found becomes current. 0: no object (the line fails).
  int Map(char kind, int written, int start);
  // What the last mapping that found no object was to name ("Partition 9"); empty when none failed.
  std::string unmapped;
  // The head number as the operand of the line's own kind (writers, disposal, naming).
  int MapHead(char kind, int start) { return Map(kind, HeadNumber(), start); }
  // The next operand read and mapped as a (first) network or partition.
  int MapNetworkOperand() { return Map('N', Integer(), run.NetworkStart); }
  int MapPartitionOperand() { return Map('C', Integer(), run.PartitionStart); }

  // The rest of the line from the scan position after its blanks, at most `limit` characters (cut at a
  // character boundary).
  std::string RestAfterBlanks(size_t limit) const;
};

// Leading-digits conversions of operand texts: an optional sign, then digits (and for reals a fraction
// and an exponent); what follows is ignored; no digits give 0.
int MacroInteger(std::string_view text);
double MacroReal(std::string_view text);

// A keyword row: the routine runs for a keyword equal to `word`, or, with prefix > 0, whose first
// `prefix` characters equal `word`. The routine reads its operands and returns the line's result.
struct KeywordRow {
  std::string_view word;
  int prefix;
  bool (*run)(MacroLine&);
};

bool KeywordMatches(const KeywordRow& row, std::string_view keyword);
// Runs the row; a line that fails on an operand naming no object shows which, so that the run does not
// end with only "Abnormal termination of running macro file!".
bool RunKeywordRow(const KeywordRow& row, MacroLine& m);
// The frame of every interpreter: three tokens, the first row that matches, or "Unknown command: ".
bool InterpretWithTable(Program& p, const std::string& line, const MacroRunState& run,
                        std::span<const KeywordRow> rows);

// The interpreters of the seven kind letters.
bool InterpretNetworkCommand(Program& p, const std::string& line, const MacroRunState& run);
bool InterpretPartitionCommand(Program& p, const std::string& line, const MacroRunState& run);
bool InterpretPermutationCommand(Program& p, const std::string& line, const MacroRunState& run);
bool InterpretDrawCommand(Program& p, const std::string& line, const MacroRunState& run);
bool InterpretClusterCommand(Program& p, const std::string& line, const MacroRunState& run);
bool InterpretHierarchyCommand(Program& p, const std::string& line, const MacroRunState& run);
bool InterpretVectorCommand(Program& p, const std::string& line, const MacroRunState& run);

}  // namespace tulvo
