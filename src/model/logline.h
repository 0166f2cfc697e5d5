// Appending a command's line to the session log (or to the macro file being recorded). Each line goes to
// the file with one write of its own, so that the file is complete on disk after every command. The file
// is opened and closed for each line, but while a KeptSessionLog lives (a macro runs).
#pragma once

#include <string>

namespace tulvo {

class Core;

// Appends one line to the open log (nothing when none is open). Control characters are written as blanks,
// so that data can never break a macro line in two.
void AppendToLog(Core& p, const std::string& line);

// While one lives, the lines that AppendToLog writes for this run go through one descriptor kept open
// from line to line instead of a new opening of the file each time: the same bytes reach the file at the
// same moments. Before each line the name is looked up again: when it no longer names the regular file
// kept open (the file was removed, renamed or replaced, or the run logs to another file now), that one
// is closed and the name opened as it would be without a kept descriptor. Nested ones share the first;
// the descriptor is closed when the first goes.
class KeptSessionLog {
 public:
  explicit KeptSessionLog(Core& p);
  ~KeptSessionLog();
  KeptSessionLog(const KeptSessionLog&) = delete;
  KeptSessionLog& operator=(const KeptSessionLog&) = delete;

 private:
  bool owner_ = false;
};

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
