// Object numbers in macro lines: a line names its operands by the numbers they had when it was recorded.
// Numbers of objects made during the recording are shifted onto the objects made during the replay,
// numbers of objects that existed before it are parameters (bound by the header or asked for), and
// numbers of 10,000,000 and more count back from the newest object of the kind.
#pragma once

#include <optional>

#include "run/macrostate.h"
#include "toolkit/components.h"

namespace tulvo {

class Program;

inline constexpr int kCountBackNumber = 10000000;

// N C P S H V to their kind; nothing for any other letter.
std::optional<MacroKind> MacroKindOfLetter(char letter);

// Empties the bases and the parameter list (the start of a run).
void ResetMacroTables(Program& p);

// The number of the current object of the kind, 0 without one.
int CurrentObjectNumber(const Program& p, MacroKind kind);

// Turns a written number into the object now in memory and makes that object the current one of its
// kind. start is the start number of the operand's role; selector lists the candidates when the number
// is a parameter that must be asked for. 0 when no object was found or the user gave up.
int MapMacroObjectNumber(Program& p, tk::ComboBox* selector, char kind, int written, int start);

// Binds parameter k of the kind to the current object of the kind (header lines NETPARAM ... VECPARAM).
void BindMacroParameter(Program& p, char kind, int k);
// Puts an entry at the head of the list.
void AddMacroParameter(std::vector<MacroParameter>& list, char kind, int written, int object);

}  // namespace tulvo
