// The main window's items of the matrix pictures (File > Network > Export Matrix to EPS: Original, Using
// Permutation, Using Partition > Structural and Delta, and seven check items read at the export) and of
// the dendrogram (Hierarchy > Export as Dendrogram to EPS).
#pragma once

namespace tulvo {

class Program;
class MainWindow;

namespace matrixepsmenu {

void WireMatrixEpsMenu(Program& p, MainWindow& w);

// The handlers: each checks its objects, asks its questions and the file, and calls the export.
void Original1Click(Program& p, MainWindow& w);
void UsingPermutation1Click(Program& p, MainWindow& w);
// mode 1 structural, 2 delta.
void AskExportBlockMatrixEps(Program& p, MainWindow& w, int mode);
void Drawdendrogram1Click(Program& p, MainWindow& w);

}  // namespace matrixepsmenu
}  // namespace tulvo
