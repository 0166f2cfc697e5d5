// The macro runner: replays a session log or a macro file line by line (or runs one given line),
// carries out the directives itself and hands every command line to the interpreter of its kind letter.
#pragma once

#include <string>

#include "toolkit/components.h"
#include "toolkit/dialogs.h"

namespace tulvo {

class Program;

// What a caller hands in for one run and the runner passes on to the interpreters: the dialog asked for
// "?" file operands, the selectors that list parameter candidates, and per operand role the number after
// which the objects made during the run are counted.
struct MacroRunState {
  tk::FileDialogSpec* FileDialog = nullptr;
  tk::ComboBox* NetworkSelector = nullptr;
  tk::ComboBox* PartitionSelector = nullptr;
  tk::ComboBox* PermutationSelector = nullptr;
  tk::ComboBox* ClusterSelector = nullptr;
  tk::ComboBox* HierarchySelector = nullptr;
  tk::ComboBox* VectorSelector = nullptr;
  int NetworkStart = 0;
  int PartitionStart = 0;
  int PermutationStart = 0;
  int ClusterStart = 0;
  int HierarchyStart = 0;
  int VectorStart = 0;
  int SecondNetworkStart = 0;
  int SecondPartitionStart = 0;
  int SecondVectorStart = 0;
  int ThirdPartitionStart = 0;
};

// The state of a file run: the main window's open dialog and selectors, and for every role the number
// of the newest object of its kind (each counter minus 1).
MacroRunState FileRunState(Program& p);

// Plays the file (fileName not empty) or runs the one line (fileName empty). True when the run ended
// normally: the end of the file, the single line done, or EXIT; false after "Cannot open macro file!",
// a line that failed, or a WAIT answered No ("Abnormal termination of running macro file!" then).
bool RunMacroFile(Program& p, const std::string& fileName, const MacroRunState& run, const std::string& line);

// The OBJECTS repetition's rewrite of a line: its k-th operand (the k-th token after the keyword, 1 to
// 4) raised by one; kind, number, keyword and the operands before it joined by single blanks, the rest
// after it unchanged.
std::string RaiseMacroOperand(const std::string& line, int k);

}  // namespace tulvo
