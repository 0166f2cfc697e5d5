// Writing networks: one network to a file of its own in one of eleven formats, or as a section of the
// project file that its writer holds open. The program's own formats are written here; the foreign ones
// go to the writers in the run's format table (files/netformats.h), into the file opened here.
//
// Format codes (the save dialog's filter index minus one):
//   0 vertices, *Arcs and *Edges (.net)       1 vertices, *Arcslist and *Edgeslist (.net)
//   2 Vega (.vgr)                             3 as 1 with minimal vertex lines and no padding (.net)
//   4 vertices and a valued *Matrix (.mat)    5 vertices and a 0/1 *Matrix per relation (.mat)
//   6 ball-and-stick (.bs)                    7 UCINET DL (.dat)
//   8 minimal GraphML (.xml)                  9 complete GraphML (.xml)
//  10 GEDCOM of an Ore graph (.ged)
// Any other code adds no extension and writes the vertex section alone (255 always as plain text).
#pragma once

#include <string>
#include <vector>

namespace tulvo {

class Program;
struct Network;
struct Vertex;

// What one call has worked out, shared with the writers of the foreign formats.
struct NetworkWriteState {
  std::string fileName;         // with its extension
  int code = 0;
  bool standalone = true;
  bool hasLines = false;
  // The matrix formats' relations, ascending, one matrix each: the range from the smallest to the largest
  // relation of the lines, or only those the lines carry when the range is mostly gaps.
  std::vector<int> relations;
  int rows = 0;                 // m: rows of a 2-mode network written as one, else 0
  int width = 1;                // W: the width of vertex numbers
  double startTime = 0;
};

// Vertex and line sections of at least minItems lines are formatted in chunks of `chunk` lines on the
// threads of tk::ThreadCount() and written in order; the file is the same either way.
struct NetWriteTuning {
  size_t minItems = 65536;
  size_t chunk = 65536;
};
const NetWriteTuning& WriteTuning();
class ScopedWriteTuning {
 public:
  explicit ScopedWriteTuning(NetWriteTuning t);
  ~ScopedWriteTuning();
  ScopedWriteTuning(const ScopedWriteTuning&) = delete;
  ScopedWriteTuning& operator=(const ScopedWriteTuning&) = delete;

 private:
  NetWriteTuning saved_;
};

// The name a network file is written to: as given when it has an extension of one to three characters,
// else with the code's extension.
std::string NetworkFileNameForCode(const std::string& name, int code);

// Writes the network. standalone: a file of its own, the log line "N 1 WN "a.net" 0 (3)"; otherwise a
// "*Network" section of the open project file. Failures are shown to the user.
bool WriteNetworkFile(Program& p, const Network& net, const std::string& fileName, int code, bool standalone);

// ---- For the writers of the foreign formats ----

// Ends a section keyword line: " :r label" unless r is 1 without a label.
void WriteRelationSuffix(Program& p, const Network& net, int r);
// The further values of a vertex, each in 10 columns with 4 decimals.
void WriteExtraVertexValues(Program& p, const Vertex& v);
// At most every 10 seconds the line " Saving... Time spent: " and the time since the call began.
void SavingProgressCheck(Program& p, const NetworkWriteState& ws);

}  // namespace tulvo
