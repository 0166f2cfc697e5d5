// Reading arbitrary bytes as a file through the entry a user's file takes (the menu command or the
// read dialog of its kind), in a fresh run whose prompts are all answered Cancel, and checking afterwards
// that the lists hold only whole objects and that a failed read left them as they were. The fuzz targets
// and the truncation tests share it.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/draw.h"
#include "fixture.h"
#include "network_checks.h"
#include "read_kind.h"
#include "files/netwrite.h"
#include "files/project.h"
#include "files/recognize.h"
#include "mainwindow/unit1.h"
#include "model/cluster.h"
#include "model/hierarchy.h"
#include "model/intlist.h"
#include "model/partfile.h"
#include "model/vector.h"
#include "run/program.h"
#include "run/reset.h"

namespace tulvo::testing {

// ---- Soundness of the objects in the lists (networks: network_checks.h) ----

inline Fault CheckValues(size_t size, int dimen) {
  if (dimen < 0 || size < size_t(dimen) + 1) return "value array smaller than the object";
  return {};
}

inline Fault CheckCluster(const skupina& c) {
  int count = 0;
  if (c.k) {
    kazstack e = c.k;
    do {
      e = e->nasl;
      if (e == nullptr) return "open member list";
      if (++count > c.dimen) return "member list longer than its count";
    } while (e != c.k);
  }
  if (count != c.dimen) return "member list shorter than its count";
  return {};
}

// Also counts the nodes, when asked.
inline Fault CheckHierarchy(const hier& h, uint64_t* nodeCount = nullptr) {
  if (h.k == nullptr) return "hierarchy without a root";
  if (h.k->nazaj || h.k->levo || h.k->desno) return "root with a parent or siblings";
  // Iterative walk: children point back at their parent, siblings at each other.
  uint64_t nodes = 0;
  const vozel* v = h.k;
  while (v) {
    if (++nodes > 100000000) return "hierarchy walk does not end";
    for (const vozel* c = v->naprej; c; c = c->desno) {
      if (c->nazaj != v) return "child whose parent link is wrong";
      if (c->desno && c->desno->levo != c) return "broken sibling links";
    }
    if (v->naprej) { v = v->naprej; continue; }
    while (v && !v->desno) v = v->nazaj;
    if (v) v = v->desno;
  }
  if (nodeCount) *nodeCount = nodes;
  return {};
}

struct ListState {
  int networks = 0, partitions = 0, permutations = 0, vectors = 0, clusters = 0, hierarchies = 0;
  int nextNetwork = 0, nextPartition = 0, nextPermutation = 0, nextVector = 0, nextCluster = 0, nextHierarchy = 0;
  bool operator==(const ListState&) const = default;
};

template <class T>
int CountList(const T* head) {
  int n = 0;
  for (; head; head = head->nasl) ++n;
  return n;
}

// The main window's position and size, in the order of a settings file's rows.
struct WindowGeometry {
  int left = 0, top = 0, height = 0, width = 0, clientHeight = 0, clientWidth = 0;
};

inline WindowGeometry GeometryOf(const MainWindow& m) {
  return {m.Left(), m.Top(), m.Height(), m.Width(), m.ClientHeight(), m.ClientWidth()};
}

// Sets them in that order, each running the window's resize handler, as a load of a settings file does.
inline void SetGeometry(MainWindow& m, const WindowGeometry& g) {
  m.SetLeft(g.left);
  m.SetTop(g.top);
  m.SetHeight(g.height);
  m.SetWidth(g.width);
  m.SetClientHeight(g.clientHeight);
  m.SetClientWidth(g.clientWidth);
}

inline ListState Lists(const Program& p) {
  ListState s;
  s.networks = CountList(p.nets.NetworkList);
  s.partitions = CountList(p.Partitions.PartitionList);
  s.permutations = CountList(p.Partitions.PermutationList);
  s.vectors = CountList(p.Vectors.VectorList);
  s.clusters = CountList(p.Clusters.ClusterList);
  s.hierarchies = CountList(p.Hierarchies.HierarchyList);
  s.nextNetwork = p.nets.NextNetworkNumber;
  s.nextPartition = p.Partitions.NextPartitionNumber;
  s.nextPermutation = p.Partitions.NextPermutationNumber;
  s.nextVector = p.Vectors.NextVectorNumber;
  s.nextCluster = p.Clusters.NextClusterNumber;
  s.nextHierarchy = p.Hierarchies.NextHierarchyNumber;
  return s;
}

// Every object in every list sound, and the current objects members of their lists.
inline Fault CheckLists(const Program& p) {
  auto member = [](const auto* head, const auto* x) {
    if (x == nullptr) return true;
    for (; head; head = head->nasl)
      if (head == x) return true;
    return false;
  };
  for (const Network* n = p.nets.NetworkList; n; n = n->nasl)
    if (Fault f = CheckNetwork(*n); !f.empty()) return "network " + std::to_string(n->oznaka_tabele) + ": " + f;
  for (const clu1* c = p.Partitions.PartitionList; c; c = c->nasl)
    if (Fault f = CheckValues(c->p.size(), c->dimen); !f.empty()) return "partition: " + f;
  for (const clu1* c = p.Partitions.PermutationList; c; c = c->nasl)
    if (Fault f = CheckValues(c->p.size(), c->dimen); !f.empty()) return "permutation: " + f;
  for (const vec* v = p.Vectors.VectorList; v; v = v->nasl)
    if (Fault f = CheckValues(v->p.size(), v->dimen); !f.empty()) return "vector: " + f;
  for (const skupina* c = p.Clusters.ClusterList; c; c = c->nasl)
    if (Fault f = CheckCluster(*c); !f.empty()) return "cluster: " + f;
  for (const hier* h = p.Hierarchies.HierarchyList; h; h = h->nasl)
    if (Fault f = CheckHierarchy(*h); !f.empty()) return "hierarchy: " + f;
  if (!member(p.nets.NetworkList, p.nets.CurrentNetwork)) return "current network not in the list";
  if (!member(p.Partitions.PartitionList, p.Partitions.CurrentPartition) ||
      !member(p.Partitions.PartitionList, p.Partitions.SecondPartition) ||
      !member(p.Partitions.PartitionList, p.Partitions.ThirdPartition))
    return "a current partition not in the list";
  if (!member(p.Partitions.PermutationList, p.Partitions.CurrentPermutation))
    return "current permutation not in the list";
  if (!member(p.Vectors.VectorList, p.Vectors.CurrentVector) ||
      !member(p.Vectors.VectorList, p.Vectors.SecondVector))
    return "a current vector not in the list";
  if (!member(p.Clusters.ClusterList, p.Clusters.CurrentCluster)) return "current cluster not in the list";
  if (!member(p.Hierarchies.HierarchyList, p.Hierarchies.CurrentHierarchy))
    return "current hierarchy not in the list";
  return {};
}

// ---- A run that reads files ----

// One file for a table of cases: a name for the test, the entry, the file's name and bytes, and for
// GEDCOM files the reading the options select (0 Ore graph, 1 P-graph, 2 bipartite P-graph).
struct FileCase {
  const char* what;
  ReadKind kind;
  const char* name;
  std::string bytes;
  int gedcomMode = -1;
};

// The largest object a reader may make in these runs: a small machine, so that a file claiming
// millions of vertices is refused quickly instead of filling the memory of the test machine.
inline constexpr uint64_t kReadingMemoryBudget = 4ull << 20;

// The process works in the run's directory, as the program works in its working directory, so that a
// relative name in a file or a macro line stays inside it; the directory it came from is restored.
struct ReadingRun : TestRun {
  ReadingRun() : previousDir(std::filesystem::current_path()) {
    p.state.MemoryBudget = kReadingMemoryBudget;
    std::filesystem::current_path(dir.path());
  }
  ~ReadingRun() {
    std::error_code ec;
    std::filesystem::current_path(previousDir, ec);
  }
  ReadingRun(const ReadingRun&) = delete;
  ReadingRun& operator=(const ReadingRun&) = delete;
  std::filesystem::path previousDir;

  // Reads the file through its kind's entry with the file dialog answered `name` and every further
  // prompt answered Cancel. Returns a fault of the lists, or empty.
  Fault Read(ReadKind kind, const std::string& name) {
    MainWindow& w = *p.Form1;
    ListState before = Lists(p);
    dialogs.script.clear();
    dialogs.Expect(tk::Answer::File(name));
    bool ok = true;
    switch (kind) {
      // What File > Network > Read does, with its outcome.
      case ReadKind::Network: ok = ReadNetworkWithDialog(p, w.OpenDialog1, w.Relations, w.Clustering, w.Vector); break;
      case ReadKind::Project: w.Read7.OnClick(); break;
      case ReadKind::VertexLabels: w.VerticesLabelsfromFile1.OnClick(); break;
      case ReadKind::Partition: ok = ReadPartitionWithDialog(p, w.OpenDialog1, w.Clustering); break;
      case ReadKind::Permutation: ok = ReadPermutationWithDialog(p, w.OpenDialog1, w.Permutation); break;
      case ReadKind::Vector: ok = ReadVectorWithDialog(p, w.OpenDialog1, w.Vector); break;
      case ReadKind::Cluster: ok = ReadClusterWithDialog(p, w.OpenDialog1, w.Cluster); break;
      case ReadKind::Hierarchy: ok = ReadHierarchyWithDialog(p, w.OpenDialog1, w.Hierarchy); break;
    }
    dialogs.script.clear();
    if (terminated >= 0) return "the read ended the program";
    if (Fault f = CheckLists(p); !f.empty()) return f;
    ListState after = Lists(p);
    // A project file that fails half way keeps the objects read before the faulty section.
    if (!ok && kind != ReadKind::Project && !(after == before)) return "a failed read changed the lists";
    return {};
  }

  // Sets the GEDCOM options for the case, writes its file into the directory and reads it.
  Fault ReadCase(const FileCase& c) {
    if (c.gedcomMode >= 0) {
      p.state.GedcomAsPgraph = c.gedcomMode != 0;
      p.state.GedcomBipartitePgraph = c.gedcomMode == 2;
    }
    const std::string path = dir / c.name;
    WriteFile(path, c.bytes);
    return Read(c.kind, path);
  }

  // Reads a network of five vertices and lines, the network that files of vertex labels go onto: its
  // labels are of the form "v" and a number (given for two vertices, the default for the others), as the
  // reader of labels asks.
  Fault ReadBaseNetwork() {
    const std::string path = dir / "five.net";
    WriteFile(path, "*Vertices 5\r\n1 \"v1\"\r\n2 \"v2\"\r\n*Arcs\r\n1 2 1\r\n3 4 2\r\n*Edges\r\n5 5 1\r\n");
    if (Fault f = Read(ReadKind::Network, path); !f.empty()) return f;
    if (p.nets.CurrentNetwork == nullptr) return "the base network was not read";
    return {};
  }

  // Removes every object, so that the next read starts from empty lists again.
  void DisposeAll() { DisposeAllObjects(p); }
};

// One run for input after input, as the fuzz targets play them: each Next() gives the run back in the
// state it was made in (no objects, counters at 1, the report, results, options and windows as made, an
// empty working directory, no scripted answers, the clock at its start; the drawing window with its own
// values and its components as made), or a fresh run when another window was left changed in a way that
// cannot be taken back. An input may take the run back itself when it is done
// (TakeBack), so that what it made is also freed while it runs: the fuzzer then sees as many memory
// blocks freed as made, and has no reason to run the input again to look for a leak.
class ReusedRun {
 public:
  ReadingRun& Next() {
    TakeBack();
    if (!run_) {
      run_ = std::make_unique<ReadingRun>();
      if (prepare_) {
        prepare_(*run_);
        Settle(*run_);
      }
      reset_ = std::make_unique<RunReset>(run_->p);
      reset_->SetPutBack(putBack_);
      // A drawing changes the drawing window's caption, menus and view: the window is set back whole.
      if (TForm8* d = run_->p.Form8) reset_->KeepWindow(*d, d->KeepOwnValues());
      ++fresh_;
    }
    used_ = true;
    return *run_;
  }
  // Takes the run handed out by Next() back to its first state now (or drops it, when it cannot be taken
  // back: the next Next() then makes a fresh one); nothing when it was taken back already.
  void TakeBack() {
    if (!run_ || !used_) return;
    used_ = false;
    if (!reset_->Restore()) {
      reset_.reset();
      run_.reset();
      return;
    }
    Settle(*run_);
  }
  // How many runs were made so far.
  int FreshRuns() const { return fresh_; }
  // Window components that an input changed are set back when the run is taken back
  // (RunReset::SetPutBack), for this run and the later ones.
  void SetPutBack(bool on) {
    putBack_ = on;
    if (reset_) reset_->SetPutBack(on);
  }
  // Regular files of these names stay in the working directory when the run is taken back, with what they
  // hold, for a target that writes each of them whole (made, or written over and cut after the bytes) at
  // the start of every input, before anything is read: writing over a file costs less than removing it and
  // making it again. Anything else of such a name (a directory, a link) goes as the rest does.
  void KeepFiles(std::vector<std::string> names) { kept_ = std::move(names); }
  // Each fresh run is given this before its state is recorded (and its working directory, answers and
  // clock are set as a taken-back run has them): every Next() then gives back the state it leaves, a fresh
  // run's and a taken-back one's alike. For a target whose inputs all start from what a load leaves (the
  // settings target loads the fresh run's settings file); it must make no object. Set before the first
  // Next().
  void SetPrepare(std::function<void(ReadingRun&)> prepare) { prepare_ = std::move(prepare); }

 private:
  // The working directory emptied (but for the kept files), no answers scripted and no box shown, the
  // clock at its start.
  void Settle(ReadingRun& r) const {
    std::error_code ec;
    std::filesystem::current_path(r.dir.path(), ec);
    EmptyDirectory(r.dir.path(), kept_);
    r.dialogs.script.clear();
    r.dialogs.shown.clear();
    r.clock.now = tk::FakeClock().now;
    r.clock.ticks = tk::FakeClock().ticks;
    r.clock.step = 0;
    r.terminated = -1;
  }

  // Removes what the directory holds, entry by entry as it lists them (a directory with all it holds),
  // but the regular files named in `kept`.
  static void EmptyDirectory(const std::string& path, const std::vector<std::string>& kept) {
    DIR* d = opendir(path.c_str());
    if (d == nullptr) return;
    const int fd = dirfd(d);
    while (const dirent* e = readdir(d)) {
      const char* name = e->d_name;
      if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
      if (e->d_type == DT_REG && std::find(kept.begin(), kept.end(), name) != kept.end()) continue;
      if (e->d_type != DT_DIR && unlinkat(fd, name, 0) == 0) continue;
      std::error_code ec;
      std::filesystem::remove_all(std::filesystem::path(path) / name, ec);
    }
    closedir(d);
  }

  std::unique_ptr<ReadingRun> run_;
  std::unique_ptr<RunReset> reset_;  // before the run goes: it watches the run's windows
  bool used_ = false;                // handed out by Next() and not taken back since
  bool putBack_ = false;
  int fresh_ = 0;
  std::vector<std::string> kept_;
  std::function<void(ReadingRun&)> prepare_;
};

}  // namespace tulvo::testing
