// The block matrix of the current partition as an EPS picture (File > Network > Export Matrix to EPS >
// Using Partition > Structural and Delta): one row and one column per class, the vertices of a chosen
// row cluster and of a chosen column cluster one by one, each cell grey by the density of lines between
// its blocks. The sums and the densities also go to the report.
#pragma once

#include <string>
#include <vector>

namespace tulvo {

class Program;
struct Network;
struct clu1;

// The most cells a block matrix may have; a larger one is refused with kTooManyBlocks.
inline constexpr long long kMaxBlockCells = 4000000;
inline const std::string kTooManyBlocks =
    "Too many blocks: the block matrix may have at most 4000000 cells!";

// The blocks of one ordering: the vertices sorted by class, those of `cluster` each a block of its own
// (in vertex order, after the class before it).
struct ClusterBlocks {
  int K = 0;                 // number of blocks
  std::vector<int> blockOf;  // 1..n: the block of each vertex
  std::vector<int> size;     // 1..K: the vertices in each block
  std::vector<int> rep;      // 1..K: the smallest vertex number of each block
  std::vector<int> order;    // 1..n: the vertices in sorted order
};
ClusterBlocks AssignClusterBlocks(const clu1& partition, int cluster);

// The block sums (a line's value added to the cell of its tail's row block and its head's column
// block, an edge in both directions) and the block densities of the shown blocks.
struct BlockMatrix {
  ClusterBlocks rowBlocks, colBlocks;
  int firstRow = 1, rows = 0;  // the shown row blocks: firstRow .. firstRow + rows - 1
  int firstCol = 1, cols = 0;  // the shown column blocks
  std::vector<double> sums;    // (R - 1) * K_col + C, for every block pair
  std::vector<int> outMax, inMax;  // delta only: 1..K_col and 1..K_row
  double Sum(int R, int C) const { return sums[size_t(R - 1) * size_t(colBlocks.K) + size_t(C - 1)]; }
};
// False when the partition's size differs from the network's, the matrix would exceed kMaxBlockCells, or
// a 2-mode network's partition does not give every row vertex a smaller class than every column vertex
// (message: the text to show).
bool BuildBlockMatrix(const Network& net, const clu1& partition, int rowCluster, int colCluster, bool delta,
                      BlockMatrix& b, std::string& message);
// The density of one block pair: structural (densityKind 1) or delta (2).
double BlockDensity(const BlockMatrix& b, const clu1& partition, int R, int C, int densityKind);

// The picture and its report. kind 1 names the blocks by vertex labels, any other value by numbers.
// False when nothing was written.
bool ExportBlockMatrixEps(Program& p, const std::string& fileName, int kind, int rowCluster, int colCluster,
                          int densityKind, bool onlyBlackBorders, bool labelsTopRight, bool greyScale,
                          bool thickBoundary);

}  // namespace tulvo
