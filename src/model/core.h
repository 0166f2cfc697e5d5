// The run as the object model sees it: the platform services, the run-wide state and option switches, the
// object lists with their counters, the shared object-file state, report blocks and the report window.
// The run's Program (src/run/) builds on it with the windows and the tables of the layers above; the
// object model's routines take a Core, so that they never reach above their own layer.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/cluster.h"
#include "model/hierarchy.h"
#include "model/network.h"
#include "model/objfile.h"
#include "model/partition.h"
#include "model/readfor.h"
#include "model/state.h"
#include "model/vector.h"
#include "toolkit/components.h"
#include "toolkit/dialogs.h"
#include "toolkit/platform.h"

namespace tulvo {

class ReportWindow;

class Core {
 public:
  Core(tk::Dialogs& dialogs, tk::Clock& clock, tk::EventPump& events);
  virtual ~Core();
  Core(const Core&) = delete;
  Core& operator=(const Core&) = delete;

  tk::Dialogs& dialogs;
  tk::Clock& clock;
  tk::EventPump& events;
  tk::Random random;

  RunState state;

  // The networks of the run, their counter and the line-label pool.
  Networks nets;

  // Partitions and permutations, vectors, clusters and hierarchies: lists, current objects, counters.
  PartitionLists Partitions;
  VectorLists Vectors;
  ClusterLists Clusters;
  HierarchyLists Hierarchies;

  // Report blocks.
  double CommandStartTime = 0;
  double LastProgressTime = 0;
  std::string ReportFileName;
  double CommandResults[17] = {};  // the scalar results of the last command, entries 1..16
  int64_t LastEventsTick = INT64_MIN;  // when report lines last let pending events through (monotonic ns)

  // The shared object-file state: the one file being read or written and the look-ahead line.
  ObjectFile DataFile;
  bool FileIsUtf8 = false;
  std::string InputLine;

  // Ends the process at once (Stop and Exit); tests replace it.
  std::function<void(int)> Terminate;

  // The report window and the Options window, whose switches the core services read.
  std::unique_ptr<ReportWindow> Form4;
  std::unique_ptr<OptionsWindow> Form9;

  // The windows a report block disables, the main window first.
  virtual std::vector<tk::Form*> BlockedWindows() const = 0;

  // A path in the working directory.
  std::string InWorkingDir(const std::string& name) const { return state.WorkingDir + "/" + name; }
};

}  // namespace tulvo
