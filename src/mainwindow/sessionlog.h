// The session log: every command appends its line; the file is opened, written and closed each time,
// so that it is complete on disk after every command.
#pragma once

#include <string>

namespace tulvo {

class Program;

// Appends one line to the session log (or to the macro file being recorded). Control characters are
// written as blanks, so that data can never break a macro line in two.
void AppendToLog(Program& p, const std::string& line);

}  // namespace tulvo
