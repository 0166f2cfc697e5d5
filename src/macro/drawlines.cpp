// E lines: the line edits, layouts and exports of the drawing window.
#include "macro/interpreters.h"

namespace tulvo {

// The drawing window's commands add their rows here, in the order in which the keywords are tested;
// until then every E line is an unknown command.
bool InterpretDrawCommand(Program& p, const std::string& line, const MacroRunState& run) {
  return InterpretWithTable(p, line, run, {});
}

}  // namespace tulvo
