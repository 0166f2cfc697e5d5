// The scratch files of replacements still being written (see CreateReplacement in platform.h).
#pragma once

namespace tulvo::tk {

// Removes the scratch files of replacements still being written: called when the program ends at once
// (Stop and Exit, a run told to end), so that no scratch file stays behind.
void RemovePendingReplacements();

}  // namespace tulvo::tk
