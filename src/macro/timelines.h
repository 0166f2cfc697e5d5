// The macro lines of temporal networks: one routine per keyword for the rows of the network
// interpreter's keyword table.
#pragma once

namespace tulvo {

struct MacroLine;

// N lines.
bool MacroReadTimeEvents(MacroLine& m);         // RDTIM   file name, or "?" for the dialog
bool MacroWriteTimeEvents(MacroLine& m);        // WTIM    head network; file name
bool MacroNetworksInTime(MacroLine& m);         // TIME... network; [partition]; [vector]; first; last; step
bool MacroTimeIntervals(MacroLine& m);          // ADDTIMEINT network; first partition; second partition
bool MacroExtendedRandom(MacroLine& m);         // EXTRND  m0; m; p; q; n
bool MacroExtendedRandomSimple(MacroLine& m);   // EXTRNDS as EXTRND

}  // namespace tulvo
