// Net > Transform > Line Values: every line value of the current network replaced by a function of it,
// and Add > Line Labels as Line Values. The routines work on the current network and, with the make-new
// flag f = 1, first copy it (the copy becomes current); they change only values, and write f into their
// macro lines. The routines that check the values first refuse, with a warning and nothing changed, when
// a value does not suit them, and return false.
#pragma once

#include <string>

namespace tulvo {

class Program;

void MultiplyLineValues(Program& p, double c, int f);        // MULLINVAL: v * c
void AddConstantToLineValues(Program& p, double c, int f);   // ADDLINVAL: v + c
void MinConstantLineValues(Program& p, double c, int f);     // MINCONSTLINVAL: the smaller of v and c
void MaxConstantLineValues(Program& p, double c, int f);     // MAXCONSTLINVAL: the larger of v and c
void AbsLineValues(Program& p, int f);                       // ABSLINVAL: |v|
void SqrtAbsLineValues(Program& p, int f);                   // ABSSQRTLINVAL: sqrt |v|
void TruncateLineValues(Program& p, int f);                  // TRUNCLINVAL: v cut towards 0
bool ExpLineValues(Program& p, int f);                       // EXPLINVAL: e^v, every v <= 25
bool LnLineValues(Program& p, int f);                        // LNLINVAL: ln v, every v > 0
bool PowerLineValues(Program& p, double exponent, int f);    // POWERLINVAL: v^exponent, v > 0
// NORSUMLINVAL, NORMAXLINVAL: v divided by the sum ("Sum") or by the largest value (any other kind);
// a zero divisor is warned about and gives the Options' division-by-zero results.
void NormalizeLineValues(Program& p, const std::string& kind, int f);

// VALTOLAB: a new network whose lines carry their values in their labels (after " l ", replacing the
// word that followed it, or appended as " l " and the quoted value).
void LineValuesToLineLabels(Program& p);
// The label that LineValuesToLineLabels gives a line with this label and this value text.
std::string LabelWithValue(const std::string& label, const std::string& value);

}  // namespace tulvo
