#include "run/reset.h"

#include <unordered_map>
#include <unordered_set>

#include "model/cluster.h"
#include "model/hierarchy.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/reportwindow.h"
#include "model/selectors.h"
#include "model/vector.h"
#include "run/program.h"

namespace tulvo {

namespace {

void Add(std::string& out, const std::string& s) {
  out += std::to_string(s.size());
  out += ':';
  out += s;
}
void Add(std::string& out, int64_t v) {
  out += std::to_string(v);
  out += ',';
}

// What a component shows and holds, as one string; the same string: the same component for a user.
std::string Fingerprint(const tk::Component& c) {
  std::string out;
  if (auto* m = dynamic_cast<const tk::MenuItem*>(&c)) {
    Add(out, m->Caption());
    Add(out, m->Hint());
    Add(out, m->Checked() | m->Visible() << 1 | m->Enabled() << 2 | m->Default() << 3);
    Add(out, int64_t(m->Items().size()));
    return out;
  }
  if (auto* f = dynamic_cast<const tk::Form*>(&c)) {
    Add(out, f->Caption());
    Add(out, f->Visible() | f->Enabled() << 1);
    for (int v : {f->Left(), f->Top(), f->Width(), f->Height()}) Add(out, v);
    return out;
  }
  auto* k = dynamic_cast<const tk::Control*>(&c);
  if (k == nullptr) return out;
  for (int v : {k->Left(), k->Top(), k->Width(), k->Height(), k->Color(), int(k->Visible() | k->Enabled() << 1)})
    Add(out, v);
  Add(out, k->Hint());
  const tk::FontSpec& font = k->Font();
  Add(out, font.name);
  Add(out, font.size * 64 + font.color * 16 + font.bold + font.italic * 2 + font.underline * 4 + font.strikeout * 8);
  Add(out, int64_t(k->Children().size()));
  if (auto* cc = dynamic_cast<const tk::CaptionControl*>(&c)) Add(out, cc->Caption());
  if (auto* b = dynamic_cast<const tk::CheckBox*>(&c)) Add(out, b->Checked());
  if (auto* e = dynamic_cast<const tk::Edit*>(&c)) Add(out, e->Text());
  if (auto* l = dynamic_cast<const tk::ItemsControl*>(&c)) {
    for (const std::string& s : l->Items()) Add(out, s);
    Add(out, l->ItemIndex());
  }
  if (auto* b = dynamic_cast<const tk::ComboBox*>(&c)) Add(out, b->Text());
  if (auto* b = dynamic_cast<const tk::CheckListBox*>(&c))
    for (int i = 0; i < b->Count(); ++i) Add(out, b->ItemChecked(i));
  if (auto* m = dynamic_cast<const tk::Memo*>(&c))
    for (const std::string& s : m->Lines()) Add(out, s);
  if (auto* g = dynamic_cast<const tk::StringGrid*>(&c)) {
    for (int v : {g->ColCount(), g->RowCount(), g->Col(), g->Row()}) Add(out, v);
    for (int row = 0; row < g->RowCount(); ++row)
      for (int col = 0; col < g->ColCount(); ++col) Add(out, g->Cell(col, row));
  }
  if (auto* t = dynamic_cast<const tk::TreeView*>(&c))
    for (const std::string& s : t->TextLines()) Add(out, s);
  if (auto* s = dynamic_cast<const tk::ScrollBar*>(&c)) Add(out, s->Position());
  if (auto* v = dynamic_cast<const tk::VirtualListBox*>(&c))
    for (int x : {v->Count(), v->ItemIndex(), v->TopIndex(), v->HorizontalExtent()}) Add(out, x);
  if (auto* g = dynamic_cast<const tk::VirtualGrid*>(&c))
    for (int x : {g->ColCount(), g->RowCount()}) Add(out, x);
  return out;
}

}  // namespace

// Every component of the run's windows, with what it held when the run was recorded; each component
// tells it when it changes, so that only the changed ones are compared again.
class RunReset::Watch : public tk::Peer {
 public:
  explicit Watch(Program& p) {
    std::vector<tk::Form*> forms = p.BlockedWindows();
    for (tk::Form* f : {static_cast<tk::Form*>(p.Form4.get()), p.Form11.get(), p.Form13.get()})
      if (f != nullptr) forms.push_back(f);
    std::unordered_set<tk::Form*> seen;
    for (tk::Form* f : forms) {
      if (!seen.insert(f).second) continue;
      if (!f->Visible()) hidden_.push_back(f);
      Take(*f);
      TakeMenu(f->Menu());
      for (const auto& c : f->Components()) {
        if (auto* m = dynamic_cast<tk::MenuItem*>(c.get())) TakeMenu(*m);
        else Take(*c);
      }
    }
  }
  ~Watch() override {
    for (auto& [c, entry] : recorded_)
      if (c->GetPeer() == this) c->SetPeer(nullptr);
  }
  void Changed(tk::Component& c, tk::Prop, int) override { changed_.insert(&c); }

  // The windows that were hidden when recorded are hidden again (a read shows the report window).
  void HideShown() {
    for (tk::Form* f : hidden_)
      if (f->Visible()) f->Hide();
  }

  // True when every component holds what it held when recorded.
  bool Unchanged() {
    if (foreign_) return false;
    for (tk::Component* c : changed_) {
      auto it = recorded_.find(c);
      if (it == recorded_.end() || Fingerprint(*c) != it->second.fingerprint) return false;
    }
    changed_.clear();
    // The free integer changes without telling.
    for (auto& [c, entry] : recorded_)
      if (c->Tag != entry.tag) return false;
    return true;
  }

 private:
  struct Entry {
    std::string fingerprint;
    int tag = 0;
  };
  void Take(tk::Component& c) {
    if (recorded_.count(&c)) return;
    if (c.GetPeer() != nullptr) foreign_ = true;  // a backend mirrors it: its changes cannot be watched
    c.SetPeer(this);
    recorded_[&c] = Entry{Fingerprint(c), c.Tag};
  }
  void TakeMenu(tk::MenuItem& m) {
    Take(m);
    for (const auto& child : m.Items()) TakeMenu(*child);
  }
  std::unordered_map<tk::Component*, Entry> recorded_;
  std::unordered_set<tk::Component*> changed_;
  std::vector<tk::Form*> hidden_;
  bool foreign_ = false;
};

RunReset::RunReset(Program& p)
    : p_(p), state_(p.state), open_(p.OpenDialog()), save_(p.SaveDialog()), macro_(p.Macro), seed_(p.random.seed) {
  if (p.Form4) report_ = p.Form4->Memo1.Lines();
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
  if (p.Form4) p.Form4->Memo1.SetLines(report_);

  p.state = state_;
  p.OpenDialog() = open_;
  p.SaveDialog() = save_;
  p.Macro = macro_;
  p.random.seed = seed_;
  watch_->HideShown();
  return watch_->Unchanged();
}

}  // namespace tulvo
