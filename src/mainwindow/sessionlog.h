// The session log: every command appends its line; the file is opened, written and closed each time,
// so that it is complete on disk after every command. A log starts with a header that tells the macro
// player which objects existed when it was opened.
#pragma once

#include <string>

namespace tulvo {

class Program;

// Appends one line to the session log (or to the macro file being recorded). Control characters are
// written as blanks, so that data can never break a macro line in two.
void AppendToLog(Program& p, const std::string& line);

// Creates or empties the file and writes the header: the six BEGIN lines, the PARAM lines of the current
// objects, an empty line. False when the file cannot be written.
bool WriteLogHeader(Program& p, const std::string& fileName);
// LogFile := the first free "log<i>.log" of the working directory, with its header.
void OpenNewSessionLog(Program& p);
// Macro > Add message: asks for a text and logs "Msg " and the escaped text.
void AddMacroMessage(Program& p);

}  // namespace tulvo
