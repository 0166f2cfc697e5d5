// Pictures of matrices in EPS: the adjacency matrix of the current network (in vertex order or in the
// order of the current permutation) and, in clustereps.h, the block matrix of a partition. Both share
// the page geometry, the header, the cell procedures and the grid written by WriteMatrixEpsProlog.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "export/psout.h"

namespace tulvo {

class Program;

// The name a matrix picture or a dendrogram is written to: ".eps" is appended unless the fourth
// character from the end (the first of a shorter name) is a full stop.
std::string MatrixEpsFileName(const std::string& name);

// An open picture file: written into a scratch file beside the target and renamed over it by Commit,
// so that a failed export leaves the old file as it was.
class EpsPictureFile {
 public:
  EpsPictureFile() = default;
  EpsPictureFile(const EpsPictureFile&) = delete;
  EpsPictureFile& operator=(const EpsPictureFile&) = delete;
  ~EpsPictureFile() { Abandon(); }

  // Up to 1000 attempts to create the scratch file of the target; false when none succeeds (or the name
  // could not stand in a macro line).
  bool Create(const std::string& target);
  PsOut& out() { return *out_; }
  // Flushes, closes and renames; false (scratch removed, target untouched) after any write error.
  bool Commit();
  void Abandon();

 private:
  std::FILE* f_ = nullptr;
  std::unique_ptr<PsOut> out_;
  std::string target_, scratch_;
};

// Page geometry of a matrix picture (PostScript points).
struct MatrixEpsGeometry {
  int cs = 0;  // cell size
  int fs = 0;  // font size
  int m = 0;   // margin
  int W = 0, H = 0;
  int L = 0;   // label cut length
};

// The cell size, font size, margin and label cut of a matrix whose smaller side has k cells.
MatrixEpsGeometry MatrixEpsGeometryFor(int rows, int cols);

// Creates the file (the ".eps" rule applied to fileName, which then holds the name written) and writes
// the header, the colour and cell procedures, the caption and the grid; the file stays open in `file`.
// False, with "It is not possible to write to file " and the name shown, when it cannot be created
// (inReport: through FailWithMessage, which also releases the open report block).
bool WriteMatrixEpsProlog(Program& p, EpsPictureFile& file, int kind, std::string& fileName, int rows, int cols,
                          MatrixEpsGeometry& g, double vmin, double vmax, bool diamonds, bool labelsTopRight,
                          bool greyScale, bool large, bool inReport);

// File > Network > Export Matrix to EPS > Original and Using Permutation. kind 1 writes vertex labels,
// any other value vertex numbers. False when nothing was written.
bool ExportMatrixEps(Program& p, const std::string& fileName, int kind, bool usePermutation, bool onlyBlackBorders,
                     bool diamondsForNegative, bool labelsTopRight, bool greyScale, bool thickBoundary,
                     bool largeShapes, bool partitionColours);

// The colour line of a label in the colour of its vertex's class in the current partition.
std::string PartitionLabelColorLine(const Program& p, int vertex);

// Label texts in the pictures: "(" and ")" as braces, then escaped for a PostScript string.
std::string PictureLabel(std::string_view label);
// The first `chars` characters of a UTF-8 text (a character is a lead byte with its continuation bytes).
std::string FirstCharacters(std::string_view text, int chars);
// The number of characters of a UTF-8 text.
int CharacterCount(std::string_view text);

}  // namespace tulvo
