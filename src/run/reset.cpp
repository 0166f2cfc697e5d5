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

// The kinds of a component that its record reads, found once when it is recorded: the comparisons
// after each input then take no type test.
enum Facet : uint32_t {
  kMenuItem = 1, kForm = 2, kControl = 4, kCaption = 8, kCheckBox = 16, kEdit = 32, kItems = 64, kCombo = 128,
  kCheckList = 256, kMemo = 512, kGrid = 1024, kTree = 2048, kScroll = 4096, kVirtualList = 8192,
  kVirtualGrid = 16384, kListBox = 32768,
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
  if (dynamic_cast<const tk::ListBox*>(&c)) f |= kListBox;
  if (dynamic_cast<const tk::CheckListBox*>(&c)) f |= kCheckList;
  if (dynamic_cast<const tk::Memo*>(&c)) f |= kMemo;
  if (dynamic_cast<const tk::StringGrid*>(&c)) f |= kGrid;
  if (dynamic_cast<const tk::TreeView*>(&c)) f |= kTree;
  if (dynamic_cast<const tk::ScrollBar*>(&c)) f |= kScroll;
  if (dynamic_cast<const tk::VirtualListBox*>(&c)) f |= kVirtualList;
  if (dynamic_cast<const tk::VirtualGrid*>(&c)) f |= kVirtualGrid;
  return f;
}

// What a component shows and holds, as numbers and texts in a fixed order: the same values, the same
// component for a user.
struct Record {
  std::vector<int64_t> numbers;
  std::vector<std::string> texts;
};

// Takes the values into a record.
struct Taking {
  Record& r;
  void Number(int64_t v) { r.numbers.push_back(v); }
  void Text(const std::string& s) { r.texts.push_back(s); }
};

// Compares the values with a record, in the same order, without copying them.
struct Comparing {
  const Record& r;
  size_t number = 0, text = 0;
  bool same = true;
  TULVO_UNREPORTED void Number(int64_t v) {
    if (!same) return;
    if (number >= r.numbers.size() || r.numbers[number] != v) same = false;
    ++number;
  }
  TULVO_UNREPORTED void Text(const std::string& s) {
    if (!same) return;
    if (text >= r.texts.size() || r.texts[text] != s) same = false;
    ++text;
  }
  TULVO_UNREPORTED bool Whole() const { return same && number == r.numbers.size() && text == r.texts.size(); }
};

// Hands every value of the component to the visitor, in the order of its record. `facets` are the
// component's own (Facets).
template <class V>
TULVO_UNREPORTED void Visit(const tk::Component& c, uint32_t facets, V& v) {
  if (facets & kMenuItem) {
    auto* m = static_cast<const tk::MenuItem*>(&c);
    v.Text(m->Caption());
    v.Text(m->Hint());
    v.Number(m->Checked() | m->Visible() << 1 | m->Enabled() << 2 | m->Default() << 3);
    v.Number(int64_t(m->Items().size()));
    return;
  }
  if (facets & kForm) {
    auto* f = static_cast<const tk::Form*>(&c);
    v.Text(f->Caption());
    v.Number(f->Visible() | f->Enabled() << 1);
    for (int x : {f->Left(), f->Top(), f->Width(), f->Height()}) v.Number(x);
    return;
  }
  if (!(facets & kControl)) return;
  auto* k = static_cast<const tk::Control*>(&c);
  for (int x : {k->Left(), k->Top(), k->Width(), k->Height(), k->Color(), int(k->Visible() | k->Enabled() << 1)})
    v.Number(x);
  v.Text(k->Hint());
  const tk::FontSpec& font = k->Font();
  v.Text(font.name);
  v.Number(font.size);
  v.Number(font.color);
  v.Number(font.bold | font.italic << 1 | font.underline << 2 | font.strikeout << 3);
  v.Number(int64_t(k->Children().size()));
  if (facets & kCaption) v.Text(static_cast<const tk::CaptionControl*>(&c)->Caption());
  if (facets & kCheckBox) v.Number(static_cast<const tk::CheckBox*>(&c)->Checked());
  if (facets & kEdit) v.Text(static_cast<const tk::Edit*>(&c)->Text());
  if (facets & kItems) {
    auto* l = static_cast<const tk::ItemsControl*>(&c);
    v.Number(l->Count());
    for (const std::string& s : l->Items()) v.Text(s);
    v.Number(l->ItemIndex());
  }
  if (facets & kCombo) v.Text(static_cast<const tk::ComboBox*>(&c)->Text());
  if (facets & kCheckList) {
    auto* b = static_cast<const tk::CheckListBox*>(&c);
    for (int i = 0; i < b->Count(); ++i) v.Number(b->ItemChecked(i));
  }
  if (facets & kMemo) {
    const std::vector<std::string>& lines = static_cast<const tk::Memo*>(&c)->Lines();
    v.Number(int64_t(lines.size()));
    for (const std::string& s : lines) v.Text(s);
  }
  if (facets & kGrid) {
    auto* g = static_cast<const tk::StringGrid*>(&c);
    for (int x : {g->ColCount(), g->RowCount(), g->Col(), g->Row()}) v.Number(x);
    for (int row = 0; row < g->RowCount(); ++row)
      for (int col = 0; col < g->ColCount(); ++col) v.Text(g->Cell(col, row));
  }
  if (facets & kTree) {
    const std::vector<std::string> lines = static_cast<const tk::TreeView*>(&c)->TextLines();
    v.Number(int64_t(lines.size()));
    for (const std::string& s : lines) v.Text(s);
  }
  if (facets & kScroll) v.Number(static_cast<const tk::ScrollBar*>(&c)->Position());
  if (facets & kVirtualList) {
    auto* l = static_cast<const tk::VirtualListBox*>(&c);
    for (int x : {l->Count(), l->ItemIndex(), l->TopIndex(), l->HorizontalExtent()}) v.Number(x);
  }
  if (facets & kVirtualGrid) {
    auto* g = static_cast<const tk::VirtualGrid*>(&c);
    for (int x : {g->ColCount(), g->RowCount()}) v.Number(x);
  }
}

// Runs `set` with the handler moved out of its place, so that setting a value from here runs no rule
// of the program.
template <class H, class F>
void WithoutHandler(H& handler, F set) {
  H kept = std::move(handler);
  handler = nullptr;
  set();
  handler = std::move(kept);
}

// Sets what the component shows and holds back to its record, running none of its handlers; false when
// that cannot be done (a menu or a control got children, a grid's selection or a tree's nodes, or the
// rows of a virtual list changed).
TULVO_UNREPORTED bool PutBack(tk::Component& c, uint32_t facets, const Record& r) {
  size_t n = 0, t = 0;
  auto number = [&] { return r.numbers[n++]; };
  auto text = [&]() -> const std::string& { return r.texts[t++]; };
  if (facets & kMenuItem) {
    auto* m = static_cast<tk::MenuItem*>(&c);
    const std::string& caption = text();
    const std::string& hint = text();
    const int64_t flags = number();
    if (number() != int64_t(m->Items().size())) return false;
    if (m->Caption() != caption) m->SetCaption(caption);
    if (m->Hint() != hint) m->SetHint(hint);
    if (m->Checked() != bool(flags & 1)) m->SetChecked(flags & 1);
    if (m->Visible() != bool(flags & 2)) m->SetVisible(flags & 2);
    if (m->Enabled() != bool(flags & 4)) m->SetEnabled(flags & 4);
    if (m->Default() != bool(flags & 8)) m->SetDefault(flags & 8);
    return true;
  }
  if (facets & kForm) {
    auto* f = static_cast<tk::Form*>(&c);
    const std::string& caption = text();
    const int64_t flags = number();
    const int left = int(number()), top = int(number()), width = int(number()), height = int(number());
    if (f->Caption() != caption) f->SetCaption(caption);
    if (f->Enabled() != bool(flags & 2)) f->SetEnabled(flags & 2);
    if (f->Visible() != bool(flags & 1)) {
      if (flags & 1) WithoutHandler(f->OnShow, [f] { f->Show(); });
      else f->Hide();
    }
    if (f->Left() != left) f->SetLeft(left);
    if (f->Top() != top) f->SetTop(top);
    WithoutHandler(f->OnResize, [&] {
      if (f->Width() != width) f->SetWidth(width);
      if (f->Height() != height) f->SetHeight(height);
    });
    return true;
  }
  if (!(facets & kControl)) return true;
  if (facets & (kTree | kVirtualList | kVirtualGrid)) return false;
  auto* k = static_cast<tk::Control*>(&c);
  const int left = int(number()), top = int(number()), width = int(number()), height = int(number());
  const int color = int(number());
  const int64_t flags = number();
  const std::string& hint = text();
  tk::FontSpec font;
  font.name = text();
  font.size = int(number());
  font.color = int(number());
  const int64_t style = number();
  font.bold = style & 1;
  font.italic = style & 2;
  font.underline = style & 4;
  font.strikeout = style & 8;
  if (number() != int64_t(k->Children().size())) return false;
  if (k->Left() != left || k->Top() != top || k->Width() != width || k->Height() != height)
    k->SetBounds(left, top, width, height);
  if (k->Color() != color) k->SetColor(color);
  if (k->Visible() != bool(flags & 1)) k->SetVisible(flags & 1);
  if (k->Enabled() != bool(flags & 2)) k->SetEnabled(flags & 2);
  if (k->Hint() != hint) k->SetHint(hint);
  if (!(k->Font() == font)) k->SetFont(font);
  if (facets & kCaption) {
    auto* x = static_cast<tk::CaptionControl*>(&c);
    if (const std::string& caption = text(); x->Caption() != caption) x->SetCaption(caption);
  }
  if (facets & kCheckBox) {
    auto* b = static_cast<tk::CheckBox*>(&c);
    if (const bool checked = number(); b->Checked() != checked)
      WithoutHandler(b->OnClick, [&] { b->SetChecked(checked); });
  }
  if (facets & kEdit) {
    auto* e = static_cast<tk::Edit*>(&c);
    if (const std::string& s = text(); e->Text() != s) WithoutHandler(e->OnChange, [&] { e->SetText(s); });
  }
  if (facets & kItems) {
    auto* l = static_cast<tk::ItemsControl*>(&c);
    std::vector<std::string> items(static_cast<size_t>(number()));
    for (std::string& s : items) s = text();
    const int index = int(number());
    if (l->Items() != items) {
      if (facets & kListBox) static_cast<tk::ListBox*>(&c)->SetItems(std::move(items));
      else l->SetItems(std::move(items));
    }
    if (l->ItemIndex() != index) l->ItemsControl::SetItemIndex(index);
  }
  if (facets & kCombo) {
    auto* b = static_cast<tk::ComboBox*>(&c);
    if (const std::string& s = text(); b->Text() != s) b->SetText(s);
  }
  if (facets & kCheckList) {
    auto* b = static_cast<tk::CheckListBox*>(&c);
    for (int i = 0; i < b->Count(); ++i)
      if (const bool checked = number(); b->ItemChecked(i) != checked) b->SetItemChecked(i, checked);
  }
  if (facets & kMemo) {
    auto* m = static_cast<tk::Memo*>(&c);
    std::vector<std::string> lines(static_cast<size_t>(number()));
    for (std::string& s : lines) s = text();
    if (m->Lines() != lines) m->SetLines(std::move(lines));
  }
  if (facets & kGrid) {
    auto* g = static_cast<tk::StringGrid*>(&c);
    const int cols = int(number()), rows = int(number()), col = int(number()), row = int(number());
    if (g->ColCount() != cols || g->RowCount() != rows) g->SetSize(cols, rows);
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < cols; ++x)
        if (const std::string& s = text(); g->Cell(x, y) != s) g->SetCell(x, y, s);
    if (g->Col() != col || g->Row() != row) {
      if (col < 0 || row < 0) return false;
      WithoutHandler(g->OnSelectCell, [&] { g->SelectCell(col, row); });
    }
  }
  if (facets & kScroll) {
    auto* b = static_cast<tk::ScrollBar*>(&c);
    if (const int position = int(number()); b->Position() != position)
      WithoutHandler(b->OnChange, [&] { b->SetPosition(position); });
  }
  return true;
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
      form_ = f;
      Take(*f, taken);
      TakeMenu(f->Menu(), taken);
      for (const auto& c : f->Components()) {
        if (auto* m = dynamic_cast<tk::MenuItem*>(c.get())) TakeMenu(*m, taken);
        else Take(*c, taken);
      }
    }
    form_ = nullptr;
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

  // From now on the window's components are set back (as with put-back) after each input.
  void PutBackWindow(const tk::Form& window) {
    for (Entry& e : entries_)
      if (e.form == &window) e.putBack = true;
    for (const RecordedTag& t : tags_)
      if (t.form == &window) putBackTags_.push_back(t);
  }

  // True when every component holds what it held when recorded. With `putBack` every changed component
  // (else those of the windows given to PutBackWindow) is first set back to its record, where that can be
  // done (PutBack), and its free integer too.
  TULVO_UNREPORTED bool Unchanged(bool putBack) {
    if (foreign_) return false;
    // Setting a component back may tell others (a radio item unchecks its group): they are looked at in
    // the next round. Then every component looked at must hold its record.
    looked_.clear();
    for (int round = 0; round < 4 && !changed_.empty(); ++round) {
      round_.clear();
      round_.swap(changed_);
      for (Entry* e : round_) {
        e->changed = false;
        looked_.push_back(e);
        e->same = false;
        if (putBack || e->putBack) {
          e->same = e->Same();
          if (!e->same) PutBack(*e->component, e->facets, e->record);
        }
      }
    }
    for (const RecordedTag& t : putBack ? tags_ : putBackTags_) *t.tag = t.recorded;
    changed_.insert(changed_.end(), looked_.begin(), looked_.end());
    // A component found holding its record in a round, and not told of a change since, holds it still: it
    // is not compared again.
    bool same = true;
    for (Entry* e : changed_) {
      const bool known = e->same && !e->changed;
      e->changed = false;
      if (same && !known && !e->Same()) same = false;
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
    Entry(Watch& w, tk::Component& c, const tk::Form* f) : watch(w), component(&c), form(f), facets(Facets(c)) {
      Taking taking{record};
      Visit(c, facets, taking);
    }
    TULVO_UNREPORTED bool Same() const {
      Comparing comparing{record};
      Visit(*component, facets, comparing);
      return comparing.Whole();
    }
    TULVO_UNREPORTED void Changed(tk::Component&, tk::Prop, int) override {
      if (changed) return;
      changed = true;
      watch.changed_.push_back(this);
    }
    Watch& watch;
    tk::Component* component;
    const tk::Form* form;  // whose component it is
    uint32_t facets;
    bool changed = false;
    bool same = false;  // found holding its record when last looked at in Unchanged's rounds
    bool putBack = false;  // set back after each input even without put-back (PutBackWindow)
    Record record;
  };
  void Take(tk::Component& c, std::unordered_set<tk::Component*>& taken) {
    if (!taken.insert(&c).second) return;
    if (c.GetPeer() != nullptr) foreign_ = true;  // a backend mirrors it: its changes cannot be watched
    Entry& e = entries_.emplace_back(*this, c, form_);
    c.SetPeer(&e);
    tags_.push_back(RecordedTag{&c.Tag, c.Tag, form_});
  }
  void TakeMenu(tk::MenuItem& m, std::unordered_set<tk::Component*>& taken) {
    Take(m, taken);
    for (const auto& child : m.Items()) TakeMenu(*child, taken);
  }
  struct RecordedTag {
    int* tag;
    int recorded;
    const tk::Form* form;
  };
  std::deque<Entry> entries_;  // a deque: an entry stays where it is, as its component points at it
  std::vector<RecordedTag> tags_;  // every component's free integer as recorded
  std::vector<RecordedTag> putBackTags_;  // those of the windows given to PutBackWindow
  std::vector<Entry*> changed_;
  std::vector<Entry*> round_, looked_;  // Unchanged's lists, kept for their room
  std::vector<tk::Form*> hidden_;
  const tk::Form* form_ = nullptr;  // whose components are being taken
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
    // Set only where they differ, so that the watch has no change to look at.
    if (p.Form4->Memo1.Lines() != report_) p.Form4->Memo1.SetLines(report_);
    // A macro's run names itself in the caption.
    if (p.Form4->Caption() != reportCaption_) p.Form4->SetCaption(reportCaption_);
    p.Form4->SaveDialog1 = reportSave_;
  }

  p.state = state_;
  p.OpenDialog() = open_;
  p.SaveDialog() = save_;
  p.Macro = macro_;
  p.random.seed = seed_;
  for (const std::function<void()>& setBack : setBacks_) setBack();
  watch_->HideShown();
  return watch_->Unchanged(putBack_);
}

void RunReset::KeepWindow(tk::Form& window, std::function<void()> setBack) {
  watch_->PutBackWindow(window);
  setBacks_.push_back(std::move(setBack));
}

}  // namespace tulvo

#undef TULVO_UNREPORTED
