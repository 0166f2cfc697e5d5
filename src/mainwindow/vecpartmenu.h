// The main window's items that compare two partitions and that pass values between vectors, partitions
// and permutations: Partitions > Info, Partition > Make Vector and Count, Min-Max Vector, Vector > Extract
// Subvector, Shrink Vector, Make Partition and Make Permutation, Permutation > Make Vector, and
// Operations > Functional Composition > Partition*Vector and Permutation*Vector. Each handler checks the
// objects, calls the command and shows the new objects in the selectors.
#pragma once

namespace tulvo {

class Program;
class MainWindow;

namespace vecpartmenu {

void WireVecPartMenu(Program& p, MainWindow& w);

}  // namespace vecpartmenu
}  // namespace tulvo
