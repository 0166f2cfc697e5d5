// The macro lines of the partitions made from clusters and of the leader partition (C lines).
#pragma once

namespace tulvo {

struct MacroLine;

bool MacroPartitionFromCluster(MacroLine& m);  // MPAR    cluster; dimension
bool MacroBinarizeByCluster(MacroLine& m);     // BINCLS  partition; cluster
bool MacroLeaderPartition(MacroLine& m);       // LEADERC partition; network

}  // namespace tulvo
