// The scratch files of replacements still being written (see CreateReplacement in platform.h).
#pragma once

namespace tulvo::tk {

// Removes the scratch files of replacements still being written: called when the program ends at once
// (Stop and Exit, a run told to end), so that no scratch file stays behind.
void RemovePendingReplacements();

// Called first in main, before any other thread is made: on SIGTERM, SIGINT or SIGHUP (those not ignored
// when the program started) the scratch files of replacements still being written are removed and the
// program ends by that signal; the files they would have replaced keep their old contents. A program
// that is killed (SIGKILL) cannot do this, and its scratch files stay behind.
void RemovePendingReplacementsOnEndSignals();

}  // namespace tulvo::tk
