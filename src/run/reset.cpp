#include "run/reset.h"

#include <charconv>
#include <deque>
#include <unordered_set>

#include "model/cluster.h"
#include "model/hierarchy.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/reportwindow.h"
#include "model/selectors.h"
#include "model/vector.h"
#include "run/program.h"

// The fuzz targets learn from what the program's code does with an input. The watch's comparisons run
// the same for every input, thousands of them after each one, and tell the fuzzer nothing: they are not
// reported to it (the address checks stay).
#if defined(__clang__)
#define TULVO_UNREPORTED __attribute__((no_sanitize("coverage")))
#else
#define TULVO_UNREPORTED
#endif

namespace tulvo {

namespace {

// Numbers go into the fingerprint without a string of their own: a fingerprint is taken of every
// changed component after every input.
TULVO_UNREPORTED void AddNumber(std::string& out, int64_t v, char end) {
  char buf[24];
  char* stop = std::to_chars(buf, buf + sizeof buf, v).ptr;
  out.append(buf, stop);
  out += end;
}
TULVO_UNREPORTED void Add(std::string& out, const std::string& s) {
  AddNumber(out, int64_t(s.size()), ':');
  out += s;
}
TULVO_UNREPORTED void Add(std::string& out, int64_t v) { AddNumber(out, v, ','); }

// The kinds of a component that its fingerprint reads, found once when it is recorded: the comparisons
// after each input then take no type test.
enum Facet : uint32_t {
  kMenuItem = 1, kForm = 2, kControl = 4, kCaption = 8, kCheckBox = 16, kEdit = 32, kItems = 64, kCombo = 128,
  kCheckList = 256, kMemo = 512, kGrid = 1024, kTree = 2048, kScroll = 4096, kVirtualList = 8192,
  kVirtualGrid = 16384,
};

uint32_t Facets(const tk::Component& c) {
  if (dynamic_cast<const tk::MenuItem*>(&c)) return kMenuItem;
  if (dynamic_cast<const tk::Form*>(&c)) return kForm;
  if (!dynamic_cast<const tk::Control*>(&c)) return 0;
  uint32_t f = kControl;
  if (dynamic_cast<const tk::CaptionControl*>(&c)) f |= kCaption;
  if (dynamic_cast<const tk::CheckBox*>(&c)) f |= kCheckBox;
  if (dynamic_cast<const tk::Edit*>(&c)) f |= kEdit;
  if (dynamic_cast<const tk::ItemsControl*>(&c)) f |= kItems;
  if (dynamic_cast<const tk::ComboBox*>(&c)) f |= kCombo;
  if (dynamic_cast<const tk::CheckListBox*>(&c)) f |= kCheckList;
  if (dynamic_cast<const tk::Memo*>(&c)) f |= kMemo;
  if (dynamic_cast<const tk::StringGrid*>(&c)) f |= kGrid;
  if (dynamic_cast<const tk::TreeView*>(&c)) f |= kTree;
  if (dynamic_cast<const tk::ScrollBar*>(&c)) f |= kScroll;
  if (dynamic_cast<const tk::VirtualListBox*>(&c)) f |= kVirtualList;
  if (dynamic_cast<const tk::VirtualGrid*>(&c)) f |= kVirtualGrid;
  return f;
}

// What a component shows and holds, as one string (into `out`); the same string: the same component for
// a user. `facets` are the component's own (Facets).
TULVO_UNREPORTED void Fingerprint(const tk::Component& c, uint32_t facets, std::string& out) {
  out.clear();
  if (facets & kMenuItem) {
    auto* m = static_cast<const tk::MenuItem*>(&c);
    Add(out, m->Caption());
    Add(out, m->Hint());
    Add(out, m->Checked() | m->Visible() << 1 | m->Enabled() << 2 | m->Default() << 3);
    Add(out, int64_t(m->Items().size()));
    return;
  }
  if (facets & kForm) {
    auto* f = static_cast<const tk::Form*>(&c);
    Add(out, f->Caption());
    Add(out, f->Visible() | f->Enabled() << 1);
    for (int v : {f->Left(), f->Top(), f->Width(), f->Height()}) Add(out, v);
    return;
  }
  if (!(facets & kControl)) return;
  auto* k = static_cast<const tk::Control*>(&c);
  for (int v : {k->Left(), k->Top(), k->Width(), k->Height(), k->Color(), int(k->Visible() | k->Enabled() << 1)})
    Add(out, v);
  Add(out, k->Hint());
  const tk::FontSpec& font = k->Font();
  Add(out, font.name);
  Add(out, font.size * 64 + font.color * 16 + font.bold + font.italic * 2 + font.underline * 4 + font.strikeout * 8);
  Add(out, int64_t(k->Children().size()));
  if (facets & kCaption) Add(out, static_cast<const tk::CaptionControl*>(&c)->Caption());
  if (facets & kCheckBox) Add(out, static_cast<const tk::CheckBox*>(&c)->Checked());
  if (facets & kEdit) Add(out, static_cast<const tk::Edit*>(&c)->Text());
  if (facets & kItems) {
    auto* l = static_cast<const tk::ItemsControl*>(&c);
    for (const std::string& s : l->Items()) Add(out, s);
    Add(out, l->ItemIndex());
  }
  if (facets & kCombo) Add(out, static_cast<const tk::ComboBox*>(&c)->Text());
  if (facets & kCheckList) {
    auto* b = static_cast<const tk::CheckListBox*>(&c);
    for (int i = 0; i < b->Count(); ++i) Add(out, b->ItemChecked(i));
  }
  if (facets & kMemo)
    for (const std::string& s : static_cast<const tk::Memo*>(&c)->Lines()) Add(out, s);
  if (facets & kGrid) {
    auto* g = static_cast<const tk::StringGrid*>(&c);
    for (int v : {g->ColCount(), g->RowCount(), g->Col(), g->Row()}) Add(out, v);
    for (int row = 0; row < g->RowCount(); ++row)
      for (int col = 0; col < g->ColCount(); ++col) Add(out, g->Cell(col, row));
  }
  if (facets & kTree)
    for (const std::string& s : static_cast<const tk::TreeView*>(&c)->TextLines()) Add(out, s);
  if (facets & kScroll) Add(out, static_cast<const tk::ScrollBar*>(&c)->Position());
  if (facets & kVirtualList) {
    auto* v = static_cast<const tk::VirtualListBox*>(&c);
    for (int x : {v->Count(), v->ItemIndex(), v->TopIndex(), v->HorizontalExtent()}) Add(out, x);
  }
  if (facets & kVirtualGrid) {
    auto* g = static_cast<const tk::VirtualGrid*>(&c);
    for (int x : {g->ColCount(), g->RowCount()}) Add(out, x);
  }
  return;
}

}  // namespace

// Every component of the run's windows, with what it held when the run was recorded. Each component
// tells its own entry when it changes (the entry is its peer), so that only the changed ones are
// compared again, and a change costs no look-up.
class RunReset::Watch {
 public:
  explicit Watch(Program& p) {
    std::vector<tk::Form*> forms = p.BlockedWindows();
    for (tk::Form* f : {static_cast<tk::Form*>(p.Form4.get()), p.Form11.get(), p.Form13.get()})
      if (f != nullptr) forms.push_back(f);
    std::unordered_set<tk::Form*> seen;
    std::unordered_set<tk::Component*> taken;
    for (tk::Form* f : forms) {
      if (!seen.insert(f).second) continue;
      if (!f->Visible()) hidden_.push_back(f);
      Take(*f, taken);
      TakeMenu(f->Menu(), taken);
      for (const auto& c : f->Components()) {
        if (auto* m = dynamic_cast<tk::MenuItem*>(c.get())) TakeMenu(*m, taken);
        else Take(*c, taken);
      }
    }
  }
  ~Watch() {
    for (Entry& e : entries_)
      if (e.component->GetPeer() == &e) e.component->SetPeer(nullptr);
  }
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

  // The windows that were hidden when recorded are hidden again (a read shows the report window).
  TULVO_UNREPORTED void HideShown() {
    for (tk::Form* f : hidden_)
      if (f->Visible()) f->Hide();
  }

  // True when every component holds what it held when recorded.
  TULVO_UNREPORTED bool Unchanged() {
    if (foreign_) return false;
    bool same = true;
    for (Entry* e : changed_) {
      e->changed = false;
      if (!same) continue;
      Fingerprint(*e->component, e->facets, scratch_);
      if (scratch_ != e->fingerprint) same = false;
    }
    changed_.clear();
    if (!same) return false;
    // The free integer changes without telling: every one is compared, through plain pointers.
    const RecordedTag* t = tags_.data();
    const RecordedTag* end = t + tags_.size();
    for (; t != end; ++t)
      if (*t->tag != t->recorded) return false;
    return true;
  }

 private:
  struct Entry : tk::Peer {
    Entry(Watch& w, tk::Component& c) : watch(w), component(&c), facets(Facets(c)) {
      Fingerprint(c, facets, fingerprint);
    }
    TULVO_UNREPORTED void Changed(tk::Component&, tk::Prop, int) override {
      if (changed) return;
      changed = true;
      watch.changed_.push_back(this);
    }
    Watch& watch;
    tk::Component* component;
    uint32_t facets;
    bool changed = false;
    std::string fingerprint;
  };
  void Take(tk::Component& c, std::unordered_set<tk::Component*>& taken) {
    if (!taken.insert(&c).second) return;
    if (c.GetPeer() != nullptr) foreign_ = true;  // a backend mirrors it: its changes cannot be watched
    Entry& e = entries_.emplace_back(*this, c);
    c.SetPeer(&e);
    tags_.push_back(RecordedTag{&c.Tag, c.Tag});
  }
  void TakeMenu(tk::MenuItem& m, std::unordered_set<tk::Component*>& taken) {
    Take(m, taken);
    for (const auto& child : m.Items()) TakeMenu(*child, taken);
  }
  struct RecordedTag {
    const int* tag;
    int recorded;
  };
  std::deque<Entry> entries_;  // a deque: an entry stays where it is, as its component points at it
  std::vector<RecordedTag> tags_;  // every component's free integer as recorded
  std::vector<Entry*> changed_;
  std::string scratch_;  // the fingerprint being compared, its room kept from one to the next
  std::vector<tk::Form*> hidden_;
  bool foreign_ = false;
};

RunReset::RunReset(Program& p)
    : p_(p), state_(p.state), open_(p.OpenDialog()), save_(p.SaveDialog()), macro_(p.Macro), seed_(p.random.seed) {
  if (p.Form4) {
    report_ = p.Form4->Memo1.Lines();
    reportCaption_ = p.Form4->Caption();
    reportSave_ = p.Form4->SaveDialog1;
  }
  watch_ = std::make_unique<Watch>(p);
}

RunReset::~RunReset() = default;

void DisposeAllObjects(Program& p) {
  while (p.nets.NetworkList) {
    Network* n = p.nets.NetworkList;
    DisposeNetwork(p.nets, n, true);
  }
  while (p.Partitions.PartitionList)
    DisposePartition(p, p.Partitions.PartitionList, p.Partitions.CurrentPartition = p.Partitions.PartitionList,
                     kPartitionKind, false, true);
  while (p.Partitions.PermutationList)
    DisposePartition(p, p.Partitions.PermutationList,
                     p.Partitions.CurrentPermutation = p.Partitions.PermutationList, kPermutationKind, false, true);
  while (p.Vectors.VectorList)
    DisposeVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector = p.Vectors.VectorList, false, true);
  while (p.Clusters.ClusterList)
    DisposeCluster(p, p.Clusters.ClusterList, p.Clusters.CurrentCluster = p.Clusters.ClusterList, false, true);
  while (p.Hierarchies.HierarchyList)
    DisposeHierarchy(p, p.Hierarchies.HierarchyList, p.Hierarchies.CurrentHierarchy = p.Hierarchies.HierarchyList,
                     false, true);
}

bool RunReset::Restore() {
  Program& p = p_;
  DisposeAllObjects(p);
  p.nets.CurrentNetwork = p.nets.LastNetworkHint = nullptr;
  p.Partitions.CurrentPartition = p.Partitions.SecondPartition = p.Partitions.ThirdPartition = nullptr;
  p.Partitions.CurrentPermutation = p.Partitions.LastPartitionHint = p.Partitions.LastPermutationHint = nullptr;
  p.Vectors.CurrentVector = p.Vectors.SecondVector = p.Vectors.LastVectorHint = nullptr;
  p.Clusters.CurrentCluster = p.Clusters.LastClusterHint = nullptr;
  p.Hierarchies.CurrentHierarchy = p.Hierarchies.LastHierarchyHint = nullptr;
  p.nets.NextNetworkNumber = 1;
  p.Partitions.NextPartitionNumber = p.Partitions.NextPermutationNumber = 1;
  p.Vectors.NextVectorNumber = 1;
  p.Clusters.NextClusterNumber = 1;
  p.Hierarchies.NextHierarchyNumber = 1;
  // No network is left to refer to a line label: the pool starts empty, as in a fresh run.
  p.nets.LineLabelPool.Clear();
  p.nets.StandardEdition = true;
  p.nets.DirectionMode = 0;
  RefreshObjectCombos(p, p.Selectors());

  p.CommandStartTime = p.LastProgressTime = 0;
  p.ReportFileName.clear();
  for (double& r : p.CommandResults) r = 0;
  p.LastEventsTick = INT64_MIN;
  p.DataFile.Abandon();
  p.FileIsUtf8 = false;
  p.InputLine.clear();
  if (p.Form4) {
    p.Form4->Memo1.SetLines(report_);
    // A macro's run names itself in the caption.
    p.Form4->SetCaption(reportCaption_);
    p.Form4->SaveDialog1 = reportSave_;
  }

  p.state = state_;
  p.OpenDialog() = open_;
  p.SaveDialog() = save_;
  p.Macro = macro_;
  p.random.seed = seed_;
  watch_->HideShown();
  return watch_->Unchanged();
}

}  // namespace tulvo

#undef TULVO_UNREPORTED
