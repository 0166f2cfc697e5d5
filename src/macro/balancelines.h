// The macro lines of signed-graph balance: BALANCE (and every keyword that begins with these seven
// letters and goes on with anything but 2M, 1M or 1P) runs the classic balance, BALANCE1M and BALANCE1P
// the relaxed balance of a 1-mode network, BALANCE2M that of a 2-mode network.
#pragma once

namespace tulvo {

struct MacroLine;

// C lines: network; starting partition; [repetitions alpha null-count min-size second-size-or-location
// penalty].
bool MacroBalance(MacroLine& m);

}  // namespace tulvo
