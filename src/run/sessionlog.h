// The session log: every command appends its line (AppendToLog); a log starts with a header that tells
// the macro player which objects existed when it was opened.
#pragma once

#include <string>

#include "model/logline.h"

namespace tulvo {

class Program;

// Creates or empties the file and writes the header: the six BEGIN lines, the PARAM lines of the current
// objects, an empty line. False when the file cannot be written.
bool WriteLogHeader(Program& p, const std::string& fileName);
// LogFile := the first free "log<i>.log" of the working directory, with its header.
void OpenNewSessionLog(Program& p);
// Macro > Add message: asks for a text and logs "Msg " and the escaped text.
void AddMacroMessage(Program& p);

}  // namespace tulvo
