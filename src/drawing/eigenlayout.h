// The eigenvector layout: the vertices placed by eigenvectors of maxdeg I - L (L the weighted Laplacian),
// the eigenvalues picked by rank (1 the largest) with Lanczos steps and Sturm bisection, the vectors by
// inverse iteration with conjugate gradients; repeated ranks take orthogonal vectors of one eigenvalue.
// The Lanczos vectors are reorthogonalised (against all of them while they fit in a fixed amount of
// memory, else against the first ones), so a rank counts every distinct eigenvalue once, and a value is
// taken only when its Ritz residual is small: the same input gives the same eigenvalues on every run.
#pragma once

#include <string>

namespace tulvo {

class Program;

// Ranks i1 <= i2 <= i3 (i1 = 0: a 2D layout from i2 and i3); mode 'n' weight 1, 's' the line value,
// otherwise 1 / value; steps: the least number of Lanczos steps (0: chosen from n). Reports in its own
// block, writes E <net> EIGEN i1 i2 i3 mode 0 in every case, and returns true when it set coordinates.
bool LayoutEigenvectors(Program& p, int i1, int i2, int i3, char mode, int steps);

// The drawing window's answer "a b [c] [s steps]": the sorted ranks (0 first when two were given) and the
// steps; false when the text is not two or three positive integers with an optional step part.
bool ParseEigenRanks(const std::string& text, int& i1, int& i2, int& i3, int& steps);

}  // namespace tulvo
