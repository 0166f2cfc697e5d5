// Generalized blockmodeling runs of the 1-mode and the 2-mode blockmodeling windows: the block errors of
// a partition under a model, the local optimisation by moves and exchanges of units, the repetitions
// from random or given starting partitions, and the results (the ten best solutions, one new partition
// per distinct optimal solution, the reordered matrix and the final image, error and value matrices).
// The run's text goes to x.tmp in the working directory and is copied into the report window; a run
// writes no macro line.
#pragma once

#include <string>
#include <vector>

#include "clustering/blockmodel.h"

namespace tulvo {

class Core;
class Program;

// What the windows hand to a run besides their model.
struct BlockmodelRunOptions {
  // The caption of the repetitions button ("100 repetitions", "100 rep."): a random run takes its number
  // of repetitions from the number before its first blank. Empty: the model's count.
  std::string repetitionsCaption;
  bool trace = false;              // the window's "Trace" check box
  bool shortReport = true;         // Operations > Blockmodeling* > "Short Report"
  bool restrictedOptions = true;   // Operations > Blockmodeling* > "Restricted Options"
  bool ignoreDiagonal = false;     // 2-mode: "2-Mode network from 1-Mode (ignore diagonal)"
};

// The number at the start of a repetitions caption (up to its first blank); `fallback` when there is
// none.
int RepetitionsFromCaption(const std::string& caption, int fallback);

// A random starting partition of units 1..units into k clusters by a scheme: 0 gives unit i the cluster
// (i mod k) + 1; 1 gives units 1..k-1 their own cluster and the others cluster k; 2 gives units 1..k their
// own cluster and the others a random one. The vector is then shuffled. A 1-mode repetition r uses the
// scheme r mod 3; a 2-mode run draws the scheme of each mode at random.
void MakeRandomStartingPartition(Core& p, std::vector<int>& part, int units, int k, int scheme);

// The 1-mode run on the current network: random starts when model.clusters > 0, else one repetition from
// the current partition. False (a message shown, nothing made) when the network, the partition or the
// model cannot start a run.
bool RunBlockmodeling(Program& p, const Blockmodel& model, const BlockmodelRunOptions& options);
// The 2-mode run: random starts when model.randomRowClusters > 0 (with that many ROW clusters and
// model.columnClusters COL clusters), else from the current partition, whose column vertices carry
// classes above every row vertex's class.
bool RunTwoModeBlockmodeling(Program& p, const Blockmodel& model, const BlockmodelRunOptions& options);

// The error of a given partition under the model, evaluated from scratch (classes 1..20 per unit; 2-mode:
// row classes for rows 1..R, column classes 1..kc for columns 1..C, in one vector of the network's size
// with the column classes raised by kr). For tests and tools: no report, no objects.
double BlockmodelErrorOf(const Program& p, const Blockmodel& model, const std::vector<int>& partition, int k);
double TwoModeBlockmodelErrorOf(const Program& p, const Blockmodel& model, const std::vector<int>& partition,
                                int kr, int kc, bool ignoreDiagonal);

}  // namespace tulvo
