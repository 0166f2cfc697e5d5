// Repeat Last Command: runs the last command line of the session log again and again, each time on the
// objects one number higher in every operand role that is not kept fixed, and gathers the scalar results
// of the runs (CommandResults) into new vectors, one vector per result.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tulvo {

class Program;

// The titles of the vectors that gather a command's results, the j-th naming CommandResults[j]; empty for
// a keyword whose results are not gathered (its repetitions still run).
std::span<const std::string_view> RepeatResultTitles(std::string_view keyword);

// The last line of the file that begins with one of the kind letters C E H N P S V and a blank; empty
// when there is none or the file cannot be read.
std::string LastCommandLine(Program& p, const std::string& fileName);

// Asks for the number of repetitions (offering `count`) and whether the intermediate reports are shown,
// runs the last command line of the session log that often, makes the result vectors and refreshes the
// selectors. `count` keeps the number asked, or the number of repetitions done when fewer ran.
void RepeatLastCommand(Program& p, int& count);

// The Options window's button "Repeat Last Command": the reports stay silent unless the user asks for
// them; afterwards the reports are on again and the window has its caption "Options" back.
void RepeatLastCommandButton(Program& p, int& count);

}  // namespace tulvo
