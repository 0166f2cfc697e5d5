// Affiliation (2-mode) networks turned into 1-mode networks of their rows or columns and back, the
// normalisation of a derived 1-mode network by its loop values, and networks multiplied as sparse
// matrices of line values.
//
// Every command works on the current network (multiplication on the two networks passed), makes a new
// network at the end of the list (Cols=0 may work in place), makes it current and writes its macro line.
#pragma once

namespace tulvo {

class Program;
struct Network;

// AFFIL / AFFILMRN: two kept vertices are joined once for every middle vertex they share. With
// `multiple` every shared middle vertex gives its own edge (the product of the two values, labelled
// after the middle vertex), else one edge per pair counts them. With `relations` the edge's relation is
// the class of the middle vertex in the current partition. False, with nothing made, when some line
// does not join a row with a column.
bool TwoModeToOneModeNetwork(Program& p, bool rows, bool loops, bool multiple, bool relations);
// AFFILMULT: the network times its own transpose, restricted to the rows (or columns): the value of x-y
// sums the products of the values of the pairs of lines that x and y have at a common middle vertex.
// Zero sums give no line. False, with nothing made, when the network is not 2-mode.
bool TwoModeToOneModeByMultiplication(Program& p, bool rows, bool loops);
// 1MODE2MODE: rows 1..n, columns n+1..2n; an edge i-j gives i-(j+n) and j-(i+n), an arc i->j gives i->(j+n).
void OneModeToTwoModeNetwork(Program& p);
// 2MODE1MODE: a line from row x to column y becomes a line from x to y - n/2. False, with a warning and
// nothing made, when the rows are not half of the vertices or an arc runs from a column to a row.
bool TwoModeToOneModeRowsCols(Program& p);
// 2MODE1MODESIMPLE: the same network read as 1-mode; copied first when `flag` is 1.
void TwoModeToOneModeColsZero(Program& p, int flag);
// NORM12: types 1 "Geo" .. 7 "MaxDir". False, with nothing made, when a vertex has no loop or a loop of
// absolute value below 0.0001.
bool NormalizeOneModeNetwork(Program& p, int type);
// The name of a normalisation type ("Geo" .. "MaxDir"), empty outside 1..7.
const char* NormalizationName(int type);

// MULTIPLYNET: a * b for code 1 (1-mode, same size), 21 (2-mode into a 1-mode of a's rows) or 22
// (2-mode result). False, with a warning and nothing made, for another code or operands that do not fit
// the code.
bool MultiplyNetworks(Program& p, Network* a, Network* b, int code);
// The code that fits the sizes of the two networks: 1, 21 (with 22 also possible: `both` is set), 22,
// or 0 when they cannot be multiplied.
int MultiplicationCode(const Network& a, const Network& b, bool& both);

}  // namespace tulvo
