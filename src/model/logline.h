// Appending a command's line to the session log (or to the macro file being recorded). The file is opened,
// written and closed each time, so that it is complete on disk after every command.
#pragma once

#include <string>

namespace tulvo {

class Core;

// Appends one line to the open log (nothing when none is open). Control characters are written as blanks,
// so that data can never break a macro line in two.
void AppendToLog(Core& p, const std::string& line);

// A real operand of a logged line, written so that reading it back gives the value the command used:
// as RealToText writes it (padded on the left to the width, `decimals` places) when that text reads
// back as the value and is not very long, else the shortest text that does (fixed-point, or with an
// exponent when that would be very long), padded alike. Minus signs are kept.
std::string LogReal(double value, int width, int decimals);
// As LogReal for a value the command keeps in single precision: the text reads back as the same float.
std::string LogSingle(float value, int width, int decimals);
// The operand s of a size that the replay takes as float(s * factor): a text that gives `used` again.
std::string LogScaledSingle(float used, double factor, int width, int decimals);

}  // namespace tulvo
