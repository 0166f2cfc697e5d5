// The lines of the statistics bridges and the tab-delimited tables: WRITER, WRITESPSSNET and WTABNET
// (N), WRITESPSSVECPAR and WTABCLUVEC (V), WTABCLUVEC (C). A program path written in a line is never
// started: the bridges start the program that this run's Tools menu keeps.
#pragma once

namespace tulvo {

struct MacroLine;

bool MacroWriteR(MacroLine& m);              // WRITER        program path (not used)
bool MacroWriteSpssNetwork(MacroLine& m);    // WRITESPSSNET  network; program path (not used)
bool MacroWriteTabNetwork(MacroLine& m);     // WTABNET       head network; file
bool MacroWriteSpssVecPar(MacroLine& m);     // WRITESPSSVECPAR program path (not used)
// WTABCLUVEC  head partition (C) or vector (V); file; selection; kinds; column heads; the vector that a
//             partition line wrote too (optional, else the current one)
bool MacroWriteTabPartitionsVectors(MacroLine& m);

}  // namespace tulvo
