// One run of the program: the platform services it talks through, the run-wide state, the windows and
// the shared state of the core services. Tests make a fresh one for each case; nothing survives elsewhere.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mainwindow/readfor.h"
#include "mainwindow/state.h"
#include "files/netformats.h"
#include "macro/macrostate.h"
#include "model/cluster.h"
#include "model/hierarchy.h"
#include "model/network.h"
#include "model/objfile.h"
#include "model/partition.h"
#include "model/vector.h"
#include "toolkit/components.h"
#include "toolkit/dialogs.h"
#include "toolkit/platform.h"

namespace tulvo {

class MainWindow;
class ReportWindow;

class Program {
 public:
  Program(tk::Dialogs& dialogs, tk::Clock& clock, tk::EventPump& events);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  tk::Dialogs& dialogs;
  tk::Clock& clock;
  tk::EventPump& events;
  tk::Random random;

  RunState state;

  // The networks of the run, their counter and the line-label pool.
  Networks nets;
  // The readers and writers of foreign network formats (empty entries: not yet available).
  NetworkFormats NetFormats;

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

  // The shared object-file state: the one file being read or written and the look-ahead line.
  ObjectFile DataFile;
  bool FileIsUtf8 = false;
  std::string InputLine;

  // Ends the process at once (Stop and Exit); tests replace it.
  std::function<void(int)> Terminate;

  // The macro player's tables of the run being played (bases, parameters) and the start-up log's outcome.
  MacroSession Macro;

  // The windows, in the order in which report blocks disable them, then the three never disabled.
  std::unique_ptr<MainWindow> Form1;
  std::unique_ptr<tk::Form> Form2, Form3;
  std::unique_ptr<ReportWindow> Form4;
  std::unique_ptr<tk::Form> Form5, Form6, Form7, Form8;
  std::unique_ptr<OptionsWindow> Form9;
  std::unique_ptr<tk::Form> Form10, Form11, Form12, Form1m, Form2m, Form13;

  // The windows a report block disables, Form1 first.
  std::vector<tk::Form*> BlockedWindows() const;

  // A path in the working directory.
  std::string InWorkingDir(const std::string& name) const { return state.WorkingDir + "/" + name; }
};

}  // namespace tulvo
