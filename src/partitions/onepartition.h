// Commands that make one new partition from numbers the analyst gives.
#pragma once

namespace tulvo {

class Program;

// A new current partition of n entries, all equal to the value, titled
// "<w>. Constant [<value>] partition (<n>)"; logs "C <w> CONSTANTC <value> (<n>)". A negative n makes
// an empty partition.
void MakeConstantPartition(Program& p, int n, int value);

}  // namespace tulvo
