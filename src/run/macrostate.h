// The macro player's run-wide tables: what one run of the player learns from the header of its file
// (the base number of each kind) and from the user (the objects chosen for parameters), and whether the
// start-up log ran to its end. The player resets the tables at the start of every run.
#pragma once

#include <array>
#include <vector>

namespace tulvo {

// The six kinds of objects that macro lines number, in the order of their kind letters N C P S H V.
enum class MacroKind { Network, Partition, Permutation, Cluster, Hierarchy, Vector };
inline constexpr int kMacroKinds = 6;

// One macro parameter: a number written in the macro that named an object existing before the
// recording, and the number of the object that now stands for it (0 when none was chosen).
struct MacroParameter {
  char kind = 'N';
  int written = 0;
  int object = 0;
};

struct MacroSession {
  // Per kind: the number of the newest object when the recording began (from the BEGIN header lines).
  std::array<int, kMacroKinds> BaseNumbers{};
  // Newest entry last; searches go from the back, so the newest binding of a number is found first.
  std::vector<MacroParameter> ParameterList;
  // Cleared when the start-up log stopped before its end, or when the file named on the command line did
  // not load (a batch run then ends with status 1).
  bool StartupLogRanToEnd = true;
};

}  // namespace tulvo
