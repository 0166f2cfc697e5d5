// Fuzz target: command lines on odd objects. The first eight bytes of an input make the objects: a small
// network (1 to 30 vertices, 1-mode or 2-mode, arcs and edges with loops, multiple lines and values such
// as negative, zero, fractional, 1e300 and 999999999), two partitions (negative, zero and huge classes),
// a permutation, two vectors (zeros and huge values), a cluster and a hierarchy, some of them of another
// size than the network. They are read into the run from one project file by the objects' own readers
// (networks 1 and 2 the same, partitions 1 to 3 with the third the same as the first, permutation 1,
// vectors 1 and 2, cluster 1, hierarchy 1): the objects that reading each from a file of its own makes,
// with one file read instead of ten. The rest of the input is played after that reading as a macro of
// at most eight lines from Macro > Play, every question answered Cancel (after 50 boxes the run stands
// for one without a display) and no outside program started. As in
// the macro target, a "/" becomes "_" (file operands stay in the working directory) and an OBJECTS line
// is cut to 11 characters. A fault of the sanitizers, a fault of the lists afterwards, or an input that takes
// longer than the fuzzer's time bound stops the fuzzer.
#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_target.h"

namespace {

constexpr size_t kHeader = 8;
constexpr int kMaxLines = 8;
constexpr size_t kMaxLineLength = 300;

// Values drawn by the objects' bytes.
const char* const kLineValues[] = {"1", "-1", "0", "0.5", "1e300", "999999999", "2", "-2.75", "0.0001", "3"};
const char* const kClasses[] = {"1", "2", "0", "-3", "999999999", "1", "2", "3"};
const char* const kVectorValues[] = {"0", "1", "1e300", "-2.5", "999999999", "0.5", "0", "2"};

// A small generator that the header's bytes start, so that a few bytes make many lines.
struct Draw {
  uint32_t s;
  uint32_t Next(uint32_t range) {
    s = s * 1103515245u + 12345u;
    return range == 0 ? 0 : (s >> 8) % range;
  }
};

// The objects of the header h: their texts in `files` under the names of the files they would have
// (cleared and written again, so that they keep their memory from one input to the next), and the
// project file that holds them all in `project`. The macro line that reads it.
const std::string& Objects(const uint8_t* h, std::vector<std::pair<std::string, std::string>>& files,
                           std::string& project) {
  const int n = 1 + h[0] % 30;
  const bool twoMode = n > 1 && (h[1] & 1);
  const int rows = twoMode ? 1 + (h[1] >> 1) % (n - 1) : 0;
  const int lines = h[2] % 48;
  Draw d{uint32_t(h[3]) << 16 | uint32_t(h[4]) << 8 | h[5]};
  // Bits of h[6]: which objects have another size than the network (one vertex more, or one fewer).
  auto size = [&](int bit) {
    if (!(h[6] >> bit & 1)) return n;
    return (h[7] >> bit & 1) || n == 1 ? n + 1 : n - 1;
  };
  size_t count = 0;
  // The next file's text, emptied.
  auto file = [&](const char* name) -> std::string& {
    if (count == files.size()) files.emplace_back(name, std::string());
    std::pair<std::string, std::string>& f = files[count++];
    f.first = name;
    f.second.clear();
    return f.second;
  };
  auto number = [](std::string& s, int v) {
    char buf[16];
    s.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
  };

  // The texts grow in place and one line buffer serves every line: no memory is taken per line, nor
  // per input once the texts have grown.
  static std::string arcs, edges, line;
  arcs.assign("*Arcs\r\n");
  edges.assign("*Edges\r\n");
  for (int i = 0; i < lines; ++i) {
    int from = 1 + int(d.Next(uint32_t(n))), to = 1 + int(d.Next(uint32_t(n)));
    if (twoMode) {  // rows to columns
      from = 1 + int(d.Next(uint32_t(rows)));
      to = rows + 1 + int(d.Next(uint32_t(n - rows)));
    }
    if (d.Next(8) == 0) to = from;  // a loop (in a 2-mode network: refused by the reader, as users' files are)
    line.clear();
    number(line, from);
    line.append(" ");
    number(line, to);
    line.append(" ").append(kLineValues[d.Next(std::size(kLineValues))]).append("\r\n");
    (d.Next(2) ? arcs : edges) += line;
    if (d.Next(6) == 0) (d.Next(2) ? arcs : edges) += line;  // the same line twice
  }
  std::string& net = file("net.net");
  net.append("*Vertices ");
  number(net, n);
  if (twoMode) {
    net.append(" ");
    number(net, rows);
  }
  net.append("\r\n").append(arcs).append(edges);

  auto partition = [&](std::string& s, int dimen, bool permutation) {
    s.append("*Vertices ");
    number(s, dimen);
    s.append("\r\n");
    for (int i = 0; i < dimen; ++i) {
      if (permutation) number(s, 1 + (i + int(h[5])) % dimen);
      else s += kClasses[d.Next(8)];
      s += "\r\n";
    }
  };
  partition(file("a.clu"), size(0), false);
  partition(file("b.clu"), size(1), false);
  partition(file("p.per"), size(2), true);
  auto vector = [&](std::string& s, int dimen) {
    s.append("*Vertices ");
    number(s, dimen);
    s.append("\r\n");
    for (int i = 0; i < dimen; ++i) s.append(kVectorValues[d.Next(8)]).append("\r\n");
  };
  vector(file("v.vec"), size(3));
  vector(file("w.vec"), size(4));
  std::string& cluster = file("s.cls");
  for (int i = 1, m = size(5); i <= m; i += 1 + int(d.Next(3))) {
    number(cluster, i);
    cluster.append("\r\n");
  }
  // A root with two classes that split the vertices.
  const int m = size(6), half = (m + 1) / 2;
  std::string& hie = file("h.hie");
  hie.append(" +\"Root\" 0 0.000 ");
  number(hie, m);
  hie.append(" \"\"\r\n   +\"a\" 0 1.000 ");
  number(hie, half);
  hie.append(" \"\"\r\n");
  // A member line: its vertex number right-aligned in ten places.
  auto member = [&hie](int i) {
    char buf[16];
    const size_t digits = size_t(std::to_chars(buf, buf + sizeof buf, i).ptr - buf);
    hie.append("     *").append(10 - digits, ' ').append(buf, digits).append("\r\n");
  };
  for (int i = 1; i <= half; ++i) member(i);
  if (m > half) {
    hie.append("   +\"b\" 0 1.000 ");
    number(hie, m - half);
    hie.append(" \"\"\r\n");
    for (int i = half + 1; i <= m; ++i) member(i);
  }
  files.resize(count);
  // Each text under its head line and an empty line after it, as the project writer puts them; the
  // networks last, as a section that its reader refuses ends the reading of the file.
  static const struct {
    const char* head;
    size_t file;  // of `files`, in the order made above
  } kSections[] = {{"*Partition a.clu", 1}, {"*Partition b.clu", 2}, {"*Partition a.clu", 1},
                   {"*Vector v.vec", 4},    {"*Vector w.vec", 5},    {"*Permutation p.per", 3},
                   {"*Cluster s.cls", 6},   {"*Hierarchy h.hie", 7}, {"*Network net.net", 0},
                   {"*Network net.net", 0}};
  project.clear();
  for (const auto& section : kSections)
    project.append(section.head).append("\r\n").append(files[section.file].second).append("\r\n");
  static const std::string kSetup = "N 1 RDTUV \"o.tuv\"\r\n";
  return kSetup;
}

// At most kMaxLines lines of at most kMaxLineLength bytes; "/" as "_"; OBJECTS counts of two digits.
std::string Commands(std::string text) {
  std::replace(text.begin(), text.end(), '/', '_');
  std::string out;
  int count = 0;
  size_t start = 0;
  while (start < text.size() && count < kMaxLines) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, std::min(end - start, kMaxLineLength));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    tulvo::fuzzing::BoundRepetitions(line);
    out += line + "\r\n";
    ++count;
    start = end + 1;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kHeader) return 0;
  // Every input writes the objects' file before the macro reads anything: it stays from one input to
  // the next.
  static const bool kept = [] {
    tulvo::fuzzing::KeepWrittenFiles({"o.tuv"});
    return true;
  }();
  (void)kept;
  tulvo::fuzzing::InputRun input;
  tulvo::fuzzing::ReadingRun& run = input.run;
  run.p.Form1->Tools.Launch = [](const tulvo::tk::ProgramLaunch&) { return false; };  // nothing is started
  // The objects' texts keep their memory from one input to the next.
  static std::vector<std::pair<std::string, std::string>> files;
  static std::string project;
  const std::string& setup = Objects(data, files, project);
  // The run works in its directory: the name as it stands.
  tulvo::fuzzing::WriteOver("o.tuv", project);
  const std::string macro =
      setup + Commands(std::string(reinterpret_cast<const char*>(data) + kHeader, size - kHeader));
  tulvo::fuzzing::PlayMacro(run, macro);
  return 0;
}
