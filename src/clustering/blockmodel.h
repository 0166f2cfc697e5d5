// The model of generalized blockmodeling: block types with their names, weights and priorities, the
// image of at most 20 by 20 cells (a set of allowed block types and a penalty per cell), the options of
// the optimisation, the constraints on the partition with their display texts, the two presets, and the
// model files (.mdl) of the 1-mode and the 2-mode form. The 1-mode and the 2-mode blockmodeling windows
// own one model each.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tulvo {

class Core;
class Program;

enum BlockType : int {
  Null = 0,
  Complete = 1,
  RowDominant = 2,
  ColDominant = 3,
  Regular = 4,
  RowRegular = 5,
  ColRegular = 6,
  RowFunction = 7,
  ColFunction = 8,
  Density = 9,
  DoNotCare = 10,
  NonNull = 11,
  Symmetric = 12,
};

// Bit t set: block type t is allowed. Bits 13 to 15 exist but no type uses them.
using BlockTypeSet = uint16_t;

enum ConstraintKind : int {
  VertexInCluster = 1,
  VertexNotInCluster = 2,
  SameCluster = 3,
  DifferentClusters = 4,
  MinClusterSize = 5,
  MaxClusterSize = 6,
};

struct BlockmodelConstraint {
  uint8_t kind = 0;
  int32_t penalty = 0;
  uint8_t first = 0;   // a vertex (kinds 1 to 4) or a number of vertices (kinds 5 and 6)
  uint8_t second = 0;  // a cluster (kinds 1, 2, 5, 6) or a second vertex (kinds 3 and 4)
};

inline constexpr int kImageLimit = 20;
inline constexpr int kMaxConstraints1M = 1000, kMaxConstraints2M = 250;

struct Blockmodel {
  bool twoMode = false;
  std::string name;
  int lastType = 12;  // 12 in the 1-mode model, 11 in the 2-mode model
  std::array<std::string, 15> shortNames, longNames;
  std::array<double, 13> weights{};
  std::array<int, 13> priorities{};
  std::array<int, 14> priorityOrder{};  // by priority: the type, -1 none, 99 claimed twice
  double diagonalDensity = 0.75, offDiagonalDensity = 0.5;  // 1-mode
  double density = 0.75;                                    // 2-mode
  int minDomFunRegSize = 1;
  int errorType = 1;      // 1 Constant, 2 Size
  int averagingRule = 0;  // 0 Without, 1 Averages
  // Indexed [row 1..20][column 1..20]; index 0 unused.
  std::array<std::array<BlockTypeSet, kImageLimit + 1>, kImageLimit + 1> allowedTypes{};
  std::array<std::array<int32_t, kImageLimit + 1>, kImageLimit + 1> penalties{};
  int modelSize = 20;                      // 1-mode
  int rowLimit = 20, columnLimit = 20;     // 2-mode
  int clusters = 2;                        // 1-mode: clusters of random starts, 0: from the partition
  int randomRowClusters = 2;               // 2-mode: ROW clusters of random starts, 0: from the partition
  int rowClusters = 2, columnClusters = 2; // 2-mode: image rows and columns in use
  int repetitions = 100;
  std::vector<BlockmodelConstraint> constraints;  // constraint i is constraints[i - 1]

  int constraintCount() const { return int(constraints.size()); }
  int maxConstraints() const { return twoMode ? kMaxConstraints2M : kMaxConstraints1M; }
};

// The defaults of a window's model (names, weights 1, priorities type + 1, options); the image is empty.
void InitBlockmodel(Blockmodel& m);
void InitTwoModeBlockmodel(Blockmodel& m);

// The presets: every cell of the 20 by 20 image gets {null, complete} or {null, complete, regular} with
// penalty 1; the constraints go, and the 1-mode model size becomes 20.
void ApplyStructuralEquivalence(Blockmodel& m);
void ApplyRegularEquivalence(Blockmodel& m);

// Type t gets priority p (1 to lastType + 1); the type that had p takes t's old priority. False when the
// priorities no longer give every priority one type (the window then shows "Priorities are not OK!").
bool ChangeBlockPriority(Blockmodel& m, int t, int p);
// Whether every priority 1..lastType + 1 names exactly one type.
bool PrioritiesInOrder(const Blockmodel& m);

// Display texts of constraint i (1 to constraintCount). The 2-mode text needs the number of row
// vertices of the current network.
std::string BlockmodelConstraintText(const Blockmodel& m, int i);
std::string TwoModeBlockmodelConstraintText(const Blockmodel& m, int i, int rowVertices);

// Reading a model file replaces the image, the cluster numbers and the constraints of the model by those
// of the file; every constraint's text is handed to `onConstraint` (the window's list) and written to the
// report. `text` is the whole file. `rowVertices` is used by the 2-mode texts.
using ConstraintTextSink = std::function<void(const std::string&)>;
void ReadModelText(Core& p, Blockmodel& m, std::string_view text, const ConstraintTextSink& onConstraint,
                   int rowVertices = 0);
// The same from a file, whose full name becomes the model's name; false when it cannot be opened (a
// regular file only), leaving the model as it was.
bool ReadModelFile(Core& p, Blockmodel& m, const std::string& fileName,
                   const ConstraintTextSink& onConstraint = {});
bool ReadTwoModeModelFile(Core& p, Blockmodel& m, const std::string& fileName,
                          const ConstraintTextSink& onConstraint = {});

// The text of a model file with k rows and columns (2-mode: rows and columns of the grid).
std::string ModelFileText(const Blockmodel& m, int rows, int columns);
// Writes the model file under this name (replacing an old one whole); false when it cannot be written.
bool WriteModelFileAs(const Blockmodel& m, const std::string& fileName, int rows, int columns);
// "Save as MDL File": asks for the name in the main window's save dialog, adds ".mdl" unless the name
// has an extension, writes (else "File not written!") and remembers the directory as ModelDir. False
// when cancelled or not written. k is the number of rows of the window's image grid.
bool WriteModelFile(Program& p, const Blockmodel& m, int k);
bool WriteTwoModeModelFile(Program& p, const Blockmodel& m, int rows, int columns);

}  // namespace tulvo
