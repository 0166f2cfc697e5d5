// The macro lines of the partitions made from numbers: one routine per keyword for the rows of the
// partition interpreter's table.
#pragma once

namespace tulvo {

struct MacroLine;

bool MacroConstantPartition(MacroLine& m);  // CONSTANTC value; size token N, C, V or a number

}  // namespace tulvo
