// Relaxed balance of signed networks: every block between two clusters (between a row cluster and a
// column cluster of a 2-mode network) is positive, negative or null, and the total inconsistency of a
// partition sums how far each block is from its type. Block types are chosen to fit best, with a number
// of null blocks placed where they cost least, or prespecified in the Options window's grid. The search
// moves single vertices to the cluster that lowers the total most, from the current partition and then
// from random partitions.
#pragma once

#include <string>
#include <vector>

namespace tulvo {

class Program;

// Block types of the prespecification grid, row by row: '0' null, 'P' positive, 'N' negative, anything
// else free. Blocks outside the grid are free.
struct BlockTypeGrid {
  int rows = 0, cols = 0;
  std::vector<char> cells;
  char At(int i, int j) const {  // block (i, j), 1-based
    return i >= 1 && j >= 1 && i <= rows && j <= cols ? cells[size_t(i - 1) * size_t(cols) + size_t(j - 1)] : ' ';
  }
};
// The types of the Options window's grid StringGrid1 (row i - 1, column j - 1 for block (i, j)).
BlockTypeGrid ReadPrespecificationGrid(const Program& p);

// Refusals of a relaxed run that the partition check (balance.h) does not make: empty when it can run,
// else the message. A run needs at least one repetition (the attraction rate divides by their number)
// and block tables that fit into memory.
std::string RelaxedBalanceProblem(const Program& p, int repetitions);

void RunPosNegNullBalance(Program& p, int repetitions, double alpha, double penalty, int nullCount, int minSize,
                          int location, bool diagonalPositive);
void RunPrespecifiedBalance(Program& p, int repetitions, double alpha, double penalty, int minSize);
void RunTwoModeBalance(Program& p, int repetitions, double alpha, double penalty, int nullCount, int minRowSize,
                       int minColSize);
void RunTwoModePrespecifiedBalance(Program& p, int repetitions, double alpha, double penalty, int minRowSize,
                                   int minColSize);

}  // namespace tulvo
