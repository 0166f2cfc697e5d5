// The body of every fuzz target, compiled once for all of them.
#include "fuzz_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <utility>

#include "drawing/draw.h"
#include "files/netread.h"
#include "files/nettokens.h"
#include "files/netwrite.h"
#include "mainwindow/unit1.h"
#include "toolkit/parallel.h"
#include "transform/growth.h"

namespace tulvo::fuzzing {

namespace {
testing::ReusedRun& Runs() {
  static testing::ReusedRun runs;
  return runs;
}
}  // namespace

ReadingRun& NextRun() { return Runs().Next(); }

void PutBackWindowComponents() { Runs().SetPutBack(true); }

void PrepareFreshRuns(std::function<void(ReadingRun&)> prepare) { Runs().SetPrepare(std::move(prepare)); }

void KeepWrittenFiles(std::vector<std::string> names) {
  names.push_back("input.mcr");
  Runs().KeepFiles(std::move(names));
}

InputRun::~InputRun() { Runs().TakeBack(); }

namespace {
// Opens the file for writing with the flags (made when missing; a file that cannot be opened so is
// removed and made anew) and writes the bytes from where it starts. The descriptor (-1 when it cannot be
// opened) and how many bytes went.
std::pair<int, size_t> WriteFrom(const std::string& path, int flags, std::string_view bytes) {
  auto openFile = [&] { return open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0666); };
  int fd = openFile();
  if (fd < 0 && unlink(path.c_str()) == 0) fd = openFile();
  if (fd < 0) return {-1, 0};
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n > 0) written += size_t(n);
    else if (!(n < 0 && errno == EINTR)) break;
  }
  return {fd, written};
}
}  // namespace

void WriteWhole(const std::string& path, std::string_view bytes) {
  if (const int fd = WriteFrom(path, O_TRUNC, bytes).first; fd >= 0) close(fd);
}

namespace {
// What WriteOver last wrote to a file: its bytes, and the file as the write left it. The write gives the
// file a modification time of its own (a second after the epoch, and a count of writes for nanoseconds)
// that no other write leaves: any later write to the file, in place or by a file put in its place, sets
// the time to the time of that write.
struct Written {
  std::string bytes;
  dev_t device = 0;
  ino_t inode = 0;
  mode_t mode = 0;
  off_t size = -1;
  timespec modified{};
};

std::unordered_map<std::string, Written>& WrittenFiles() {
  static auto& files = *new std::unordered_map<std::string, Written>;
  return files;
}

// The file at `path` as WriteOver left it, untouched since.
bool Untouched(const std::string& path, const Written& w) {
  struct stat st{};
  return w.size >= 0 && stat(path.c_str(), &st) == 0 && st.st_dev == w.device && st.st_ino == w.inode &&
         st.st_mode == w.mode && st.st_size == w.size && st.st_mtim.tv_sec == w.modified.tv_sec &&
         st.st_mtim.tv_nsec == w.modified.tv_nsec;
}
}  // namespace

void WriteOver(const std::string& path, std::string_view bytes) {
  // The path as given: a name relative to the working directory of another run names another file, which
  // is not untouched.
  Written& w = WrittenFiles()[path];
  // The same bytes as the last write, in a file no one wrote or replaced since: nothing to write.
  if (w.bytes == bytes && Untouched(path, w)) return;
  w.size = -1;
  const auto [fd, written] = WriteFrom(path, 0, bytes);
  if (fd < 0) return;
  // What the file held past the bytes written goes; a file that ends there already (the previous input's
  // bytes were as many or fewer) is left as it is.
  struct stat st{};
  const bool known = fstat(fd, &st) == 0;
  bool whole = known && written == bytes.size();
  if (!known || st.st_size != off_t(written)) {
    int rc;
    while ((rc = ftruncate(fd, off_t(written))) != 0 && errno == EINTR) {
    }
    whole = whole && rc == 0;
  }
  static long writes = 0;
  const timespec times[2] = {{0, UTIME_OMIT}, {1, ++writes % 1000000000}};
  if (whole && futimens(fd, times) == 0) {
    w.bytes.assign(bytes);
    w.device = st.st_dev;
    w.inode = st.st_ino;
    w.mode = st.st_mode;
    w.size = off_t(written);
    w.modified = times[1];
  }
  close(fd);
}

void BoundRepetitions(std::string& line) {
  const size_t first = line.find_first_not_of(" \t");
  if (first != std::string::npos && netfile::UpperCased(line.substr(first, 7)) == "OBJECTS" && line.size() > 11)
    line.resize(11);
}

void Stop(const Fault& f) {
  if (f.empty()) return;
  std::fprintf(stderr, "FAULT: %s\n", f.c_str());
  std::abort();
}

void PlayMacro(ReadingRun& run, const std::string& macro) {
  ScopedGrowthLimits growth({1000, 1000, 1000});
  ScopedMaxSpinTurns spin(1000);
  run.clock.step = 0.01 / 86400;
  const std::string path = run.dir / "input.mcr";
  WriteOver(path, macro);
  run.dialogs.Expect(tk::Answer::File(path));
  // A command may ask again and again for as long as the answer lets it go on (a Petri net whose places
  // hold a billion tokens fires a billion times, asking every 200 firings): after this many boxes no one
  // answers any more, and such a command ends as in a batch run.
  run.dialogs.attendedBoxes = 50;
  run.p.Form1->Run1.OnClick();
  run.dialogs.attendedBoxes = SIZE_MAX;
  run.dialogs.script.clear();
  Stop(testing::CheckLists(run.p));
}

Fault RoundTrip(ReadingRun& run, ReadKind kind) {
  Program& p = run.p;
  const std::string back = run.dir / "back";
  auto readBack = [&](ReadKind k, const std::string& file) -> Fault {
    if (Fault f = run.Read(k, file); !f.empty()) return "reading the written file: " + f;
    return {};
  };
  switch (kind) {
    case ReadKind::Network: {
      const Network* net = p.nets.CurrentNetwork;
      if (net == nullptr) return {};
      const int n = net->dimen;
      const uint32_t lines = net->LineCount();
      WriteNetworkFile(p, *net, back + ".net", 0, true);
      if (Fault f = readBack(ReadKind::Network, back + ".net"); !f.empty()) return f;
      const Network* again = p.nets.CurrentNetwork;
      if (again == net) return "the written network was not read back";
      if (again->dimen != n || again->LineCount() != lines)
        return "the written network reads back with other sizes: " + std::to_string(n) + " vertices and " +
               std::to_string(lines) + " lines, then " + std::to_string(again->dimen) + " and " +
               std::to_string(again->LineCount());
      return {};
    }
    case ReadKind::Partition:
    case ReadKind::Permutation: {
      const bool partition = kind == ReadKind::Partition;
      const clu1* c = partition ? p.Partitions.CurrentPartition : p.Partitions.CurrentPermutation;
      if (c == nullptr || c->dimen == 0) return {};
      const std::vector<int> values(c->p.begin() + 1, c->p.begin() + 1 + c->dimen);
      const std::string file = back + (partition ? ".clu" : ".per");
      if (!WritePartitionFile(p, *c, file, partition, true)) return {};  // the writer showed why
      if (Fault f = readBack(kind, file); !f.empty()) return f;
      const clu1* again = partition ? p.Partitions.CurrentPartition : p.Partitions.CurrentPermutation;
      if (again == c || std::vector<int>(again->p.begin() + 1, again->p.begin() + 1 + again->dimen) != values)
        return "the written object reads back with other values";
      return {};
    }
    case ReadKind::Vector: {
      const vec* v = p.Vectors.CurrentVector;
      if (v == nullptr || v->dimen == 0) return {};
      const int n = v->dimen;
      if (!WriteVectorFile(p, *v, back + ".vec", 0, true)) return {};
      if (Fault f = readBack(ReadKind::Vector, back + ".vec"); !f.empty()) return f;
      if (p.Vectors.CurrentVector == v || p.Vectors.CurrentVector->dimen != n)
        return "the written vector reads back with another size";
      return {};
    }
    case ReadKind::Cluster: {
      const skupina* c = p.Clusters.CurrentCluster;
      if (c == nullptr || c->dimen == 0) return {};
      const int members = c->dimen;
      if (!WriteClusterFile(p, *c, back + ".cls", true)) return {};
      if (Fault f = readBack(ReadKind::Cluster, back + ".cls"); !f.empty()) return f;
      if (p.Clusters.CurrentCluster == c || p.Clusters.CurrentCluster->dimen != members)
        return "the written cluster reads back with other members";
      return {};
    }
    case ReadKind::Hierarchy: {
      const hier* h = p.Hierarchies.CurrentHierarchy;
      if (h == nullptr) return {};
      uint64_t nodes = 0, again = 0;
      testing::CheckHierarchy(*h, &nodes);
      if (!WriteHierarchyFile(p, *h, back + ".hie", true)) return {};
      if (Fault f = readBack(ReadKind::Hierarchy, back + ".hie"); !f.empty()) return f;
      if (p.Hierarchies.CurrentHierarchy == h) return "the written hierarchy was not read back";
      testing::CheckHierarchy(*p.Hierarchies.CurrentHierarchy, &again);
      if (again != nodes)
        return "the written hierarchy reads back with other nodes";
      return {};
    }
    case ReadKind::Project: {
      const testing::ListState before = testing::Lists(p);
      if (!WriteProjectFile(p, back + ".tuv")) return {};
      if (Fault f = readBack(ReadKind::Project, back + ".tuv"); !f.empty()) return f;
      const testing::ListState after = testing::Lists(p);
      if (after.networks != 2 * before.networks || after.partitions != 2 * before.partitions ||
          after.permutations != 2 * before.permutations || after.vectors != 2 * before.vectors ||
          after.clusters != 2 * before.clusters || after.hierarchies != 2 * before.hierarchies)
        return "the written project file reads back with other objects";
      return {};
    }
    case ReadKind::VertexLabels:
      return {};
  }
  return {};
}

void ReadBytes(ReadingRun& run, ReadKind kind, const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = run.dir / name;
  WriteWhole(path, std::string_view(reinterpret_cast<const char*>(data), size));
  const testing::ListState before = testing::Lists(run.p);
  Stop(run.Read(kind, path));
  if (!(testing::Lists(run.p) == before)) Stop(RoundTrip(run, kind));
}

int FuzzRead(ReadKind kind, const char* name, const uint8_t* data, size_t size) {
  // Network files go the way of large files: tiny windows, over several threads for one input in eight
  // (a thread costs more to start than a small input takes to read: on one thread the same windows run
  // one after the other).
  tk::ScopedThreadCount threads(size % 8 == 0 ? 3 : 1);
  NetReadTuning tuning;
  tuning.window = 1 + size % 97;
  tuning.minBytes = 0;
  ScopedReadTuning scoped(tuning);
  // And what was read is written back in chunks of a few lines on the threads.
  NetWriteTuning writing;
  writing.minItems = 1;
  writing.chunk = 1 + size % 5;
  ScopedWriteTuning scopedWriting(writing);
  InputRun input;
  ReadBytes(input.run, kind, name, data, size);
  return 0;
}

}  // namespace tulvo::fuzzing
