// Reading networks: the one entry through which every network file is read (the read dialog, the command
// line, project files and the macro player), the reader of the program's own format (.net and .mat), and
// the steps of it that the readers of foreign formats share.
//
// The own format, in the order of its lines: a prologue ("*" lines, "%" comments, empty lines), the line
// "*Vertices n [n1]" (n1 rows of a 2-mode network), vertex lines, then sections "*Arcs", "*Edges",
// "*Arcslist", "*Edgeslist" and "*Matrix", each optionally with ":relation label". The network ends at
// the end of the file, at an empty line or one of one or two blanks, or at a line "*C...", "*H...",
// "*N...", "*P..." or "*V...".
//
// A read that fails shows its messages and leaves nothing behind: the half-built network is disposed of
// and its number given back, the network that was current before stays current, and no macro line is
// written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "files/linesource.h"
#include "model/network.h"

namespace tulvo {

class Program;

// Format codes of network files.
enum NetworkFormatCode : uint8_t {
  kOwnFormat = 1,     // .net and .mat
  kVega = 2,          // one Vega graph
  kVegaSeveral = 3,   // several Vega graphs in one file
  kMolecule = 4,      // ball-and-stick or Mac molecule
  kGedcom = 5,
  kUcinetDl = 6,
  kMdlMol = 7,
};

enum class NetSection { Vertices, Arcs, Edges, ArcsList, EdgesList, Matrix };

// The working state of one read; format readers receive it.
struct NetworkReadState {
  std::string fileName;          // as the caller gave it (titles, log line)
  std::string openedName;        // with the extension the reader added
  bool openAndLog = true;        // a file of its own (else: the next network of an open project file)
  bool continuation = false;     // the next network of a file of several Vega graphs
  uint8_t format = kVega;
  int n = 0, n1 = 0;             // vertices; rows of a 2-mode network (0 for 1-mode)
  NetSection section = NetSection::Vertices;
  int relation = 1;              // of the current section
  std::string matrixLabelToken;  // the token after a relation label on a list or matrix header
  std::string lastDescription;   // of the previous vertex line
  int64_t linesRead = 1;
  int64_t vertexLinesRead = 0;   // Vega lines of the current network
  bool withinOneMode = false;    // a line joins two vertices of one mode of a 2-mode network
  bool ok = true;
  double startTime = 0;
  int networkIndex = 1;          // of several Vega graphs
  int gedcomLargestIndividual = 0, gedcomFamilies = 0;
  Network* net = nullptr;        // the network being read

  netfile::LineSource source;
  // Description cells by text, while equal descriptions are shared.
  std::unordered_map<std::string_view, DescRef> descriptionOwners;
  // Bytes and lines of the line sections so far: the line pool is sized from them.
  uint64_t sectionStartBytes = 0;
  bool sectionsStarted = false;
};

// How the reader of the own format splits its work: files (of their own) with at least minBytes left
// after the "*Vertices" line are read in windows of about `window` bytes, each split at line ends over
// the threads of tk::ThreadCount(); smaller ones line by line. Both ways give the same network, the same
// messages and the same report lines.
struct NetReadTuning {
  size_t window = size_t(8) << 20;
  uint64_t minBytes = uint64_t(1) << 20;
};
const NetReadTuning& ReadTuning();
// While it lives, the reader uses the given tuning (tests and fuzzing: tiny windows on tiny files).
class ScopedReadTuning {
 public:
  explicit ScopedReadTuning(NetReadTuning t);
  ~ScopedReadTuning();
  ScopedReadTuning(const ScopedReadTuning&) = delete;
  ScopedReadTuning& operator=(const ScopedReadTuning&) = delete;

 private:
  NetReadTuning saved_;
};

// Reads one network file (openAndLog: open it, close it, write the macro line "N 1 RDN "a.net" (5)") or,
// with openAndLog false, the next network of the project file that is open in the shared object file.
// The network is appended to the list and becomes current; format receives the recognised format and
// rows the number of rows (0 for 1-mode). True when a network was read.
bool ReadNetworkFile(Program& p, const std::string& fileName, uint8_t& format, int& rows, bool openAndLog);

// ---- For the readers of the formats ----

// The next line of the file into InputLine; false (InputLine empty) at the end of the file.
bool ReadNetworkLine(Program& p, NetworkReadState& st);
bool NetworkFileAtEnd(NetworkReadState& st);
// Counts a line read and writes the progress line every 1,000,000 lines.
void CountNetworkLine(Program& p, NetworkReadState& st);
// ReadNetworkLine, and the line counted as CountNetworkLine counts it; false at the end.
bool NextNetworkLine(Program& p, NetworkReadState& st);
// From the position (1-based, as the text.h tokenizers take it) in the line: the optional z and the
// further values of the vertex (tokens that contain "."); the position is left before the first token
// that is not one.
void ReadVertexZAndExtraValues(std::string_view line, int& pos, Vertex& v);
// One matrix of relation `relation`, starting with the line in InputLine; every entry above the
// threshold gives a line from its row to its column with the label (empty: no label). False after
// "Error in matrix definition!".
bool ReadMatrixRows(Program& p, NetworkReadState& st, int relation, std::string_view label);

}  // namespace tulvo
