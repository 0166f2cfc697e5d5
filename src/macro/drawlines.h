// What the E lines of the drawing window share with the export lines of src/macro/exportlines.cpp.
#pragma once

#include <string>

#include "macro/interpreters.h"

namespace tulvo {

// The operands shared by the drawing and export lines: partition, vector, second vector, and with
// fontPartitions the font-colour and font-size partitions; then the file name.
std::string ReadDrawingObjects(MacroLine& m, bool fontPartitions);

// E <net> EPS <p> <v> <sv> <p2> <p3> "<file>": the EPS/PS export with the variant the drawing window's
// save dialog holds now.
bool EpsLine(MacroLine& m);

}  // namespace tulvo
