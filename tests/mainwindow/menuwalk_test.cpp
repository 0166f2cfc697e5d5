// Every item of every window's menu, clicked on a small network in a fresh run whose prompts are all
// answered with their safe default (Cancel, No, OK), or with every proposal taken: nothing may crash or
// end the program, no report block may stay open, the lists hold only whole objects that their
// selectors show, a command cancelled at its first prompt makes and logs nothing more, and whatever a
// command made it also logged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "drawing/draw.h"
#include "files/recognize.h"
#include "fixture.h"
#include "macro/runner.h"
#include "mainwindow/unit1.h"
#include "model/cluster.h"
#include "model/hierarchy.h"
#include "model/intlist.h"
#include "model/partition.h"
#include "model/reportwindow.h"
#include "model/selectors.h"
#include "model/text.h"
#include "model/vector.h"
#include "reading.h"

namespace tulvo {
namespace {

using testing::Fault;
using testing::ListState;

// Items that the walk leaves out, with the reason.
struct Excluded {
  const char* form;
  const char* item;
  const char* reason;
};
const Excluded kExcluded[] = {
    {"Form1", "Exit1", "its job is to end the program"},
    {"Form4", "StopandExitTulvo1", "its job is to end the program"},
};

// Menu items without a handler that need none (separators aside): items whose value is only carried
// through the settings file, items never invoked, and the drawing window's progress captions.
const Excluded kWithoutHandler[] = {
    {"Form1", "UpdatingClusterwithOriginalVertexNumbers1", "its number is only kept in the settings file"},
    {"Form1", "ExtractSubCluster1", "a hidden item that is never invoked"},
    {"Form1", "CLUSTERWrite1", "a hidden item that is never invoked"},
    {"Form8", "Wait2", "its caption counts down the steps of a layout run"},
    {"Form8", "Component1", "its caption shows the component being laid out"},
};

// Commands whose own rule writes their line although the question was cancelled.
const Excluded kLineOnCancel[] = {
    {"Form1", "ChangeName1", "Change Label logs the name it keeps"},
    {"Form1", "ChangeName2", "Change Label logs the name it keeps"},
    {"Form1", "ChangeName3", "Change Label logs the name it keeps"},
    {"Form1", "ChangeName4", "Change Label logs the name it keeps"},
    {"Form1", "ChangeName5", "Change Label logs the name it keeps"},
    {"Form1", "ChangeName6", "Change Label logs the name it keeps"},
};

// Commands whose result is by their own rule not logged.
const Excluded kMadeWithoutLine[] = {
    {"Form8", "ClosestVertices1", "layout information writes no macro line"},
    {"Form8", "SmallestAngle1", "layout information writes no macro line"},
    {"Form8", "ShortestLongestLine1", "layout information writes no macro line"},
    {"Form8", "NoofCrossings1", "layout information writes no macro line"},
    {"Form8", "VertexClosesttoLine1", "layout information writes no macro line"},
    {"Form8", "AllProperties1", "layout information writes no macro line"},
};

// Commands whose line does not carry everything the run used (none now).
const std::vector<Excluded> kReplayDiffers = {};

bool Listed(const auto& table, const std::string& form, const std::string& item) {
  for (const auto& e : table)
    if (form == e.form && item == e.item) return true;
  return false;
}

struct Form {
  const char* name;
  tk::Form* (*get)(Program&);
};
const Form kForms[] = {
    {"Form1", [](Program& p) -> tk::Form* { return p.Form1; }},
    {"Form8", [](Program& p) -> tk::Form* { return p.Form8; }},
    {"Form4", [](Program& p) -> tk::Form* { return p.Form4.get(); }},
    {"Form2", [](Program& p) -> tk::Form* { return p.Form2.get(); }},
    {"Form3", [](Program& p) -> tk::Form* { return p.Form3.get(); }},
    {"Form5", [](Program& p) -> tk::Form* { return p.Form5.get(); }},
    {"Form6", [](Program& p) -> tk::Form* { return p.Form6.get(); }},
    {"Form7", [](Program& p) -> tk::Form* { return p.Form7.get(); }},
    {"Form10", [](Program& p) -> tk::Form* { return p.Form10.get(); }},
    {"Form11", [](Program& p) -> tk::Form* { return p.Form11.get(); }},
    {"Form12", [](Program& p) -> tk::Form* { return p.Form12.get(); }},
    {"Form13", [](Program& p) -> tk::Form* { return p.Form13.get(); }},
    {"Form1m", [](Program& p) -> tk::Form* { return p.Form1m.get(); }},
    {"Form2m", [](Program& p) -> tk::Form* { return p.Form2m.get(); }},
    {"Form9", [](Program& p) -> tk::Form* { return p.Form9.get(); }},
};

// An item is found again in a fresh run by the places of it and its parents among their siblings.
struct Place {
  size_t form;
  std::vector<size_t> path;
  std::string name, caption;
  std::vector<std::string> parents;  // the names of the items above it, the top first
};

bool IsSeparator(const tk::MenuItem& m) { return m.Caption() == "-"; }

void Collect(size_t form, const tk::MenuItem& m, std::vector<size_t>& path, std::vector<Place>& out,
             std::vector<std::string>& parents) {
  for (size_t i = 0; i < m.Items().size(); ++i) {
    const tk::MenuItem& c = *m.Items()[i];
    path.push_back(i);
    if (!IsSeparator(c)) out.push_back({form, path, c.Name(), c.Caption(), parents});
    parents.push_back(c.Name());
    Collect(form, c, path, out, parents);
    parents.pop_back();
    path.pop_back();
  }
}

tk::MenuItem* Follow(tk::MenuItem& root, const std::vector<size_t>& path) {
  tk::MenuItem* m = &root;
  for (size_t i : path) {
    if (i >= m->Items().size()) return nullptr;
    m = m->Items()[i].get();
  }
  return m;
}

// Scripted dialogs that note what the lists and the session log held when the first box came up. With
// `accept` set they answer the first boxes of a command as a user who takes every proposal would: Yes,
// OK, the proposed text, the network file for an open dialog and a new name in the run's directory for
// a save dialog; after kAcceptedBoxes boxes (a prompt that asks again, a question of every round) they
// fall back on the safe answers.
constexpr int kAcceptedBoxes = 40;
struct NotingDialogs : tk::ScriptedDialogs {
  std::function<void()> atFirstBox;
  bool noted = false;
  bool accept = false;
  bool yes = true;  // the answer to yes/no questions while accepting
  int boxes = 0;
  std::string openName, saveDir;
  bool Note() {
    if (!noted && atFirstBox) atFirstBox();
    noted = true;
    return accept && script.empty() && ++boxes <= kAcceptedBoxes;
  }
  void Warning(const std::string& m) override { Note(); ScriptedDialogs::Warning(m); }
  void Information(const std::string& m) override { Note(); ScriptedDialogs::Information(m); }
  bool YesNo(const std::string& m) override {
    if (Note()) Expect(testing::Say(yes ? tk::Answer::Yes : tk::Answer::No));
    return ScriptedDialogs::YesNo(m);
  }
  bool OkCancel(const std::string& m) override {
    if (Note()) Expect(testing::Say(tk::Answer::Ok));
    return ScriptedDialogs::OkCancel(m);
  }
  tk::BoxAnswer OkCancelRetryAll(const std::string& m, int x, int y) override {
    if (Note()) Expect(testing::Say(tk::Answer::Ok));
    return ScriptedDialogs::OkCancelRetryAll(m, x, y);
  }
  std::optional<std::string> InputBox(const std::string& c, const std::string& pr, const std::string& t) override {
    if (Note()) Expect(testing::Say(tk::Answer::Ok));
    return ScriptedDialogs::InputBox(c, pr, t);
  }
  bool DoOpenFile(tk::FileDialogSpec& s) override {
    if (Note()) Expect(tk::Answer::File(openName));
    return ScriptedDialogs::DoOpenFile(s);
  }
  bool DoSaveFile(tk::FileDialogSpec& s) override {
    if (Note()) Expect(tk::Answer::File(saveDir + "/out" + std::to_string(boxes)));
    return ScriptedDialogs::DoSaveFile(s);
  }
  std::optional<std::string> PickDirectory(const std::string& c, const std::string& i) override {
    if (Note()) Expect(tk::Answer::Typed(saveDir));
    return ScriptedDialogs::PickDirectory(c, i);
  }
  std::optional<int> PickColor(int i) override {
    Note();
    return ScriptedDialogs::PickColor(i);
  }
  std::optional<tk::FontSpec> PickFont(const tk::FontSpec& i) override {
    Note();
    return ScriptedDialogs::PickFont(i);
  }
};

// What a walk starts from: two networks read from a file (none for an empty run), two partitions, a
// permutation, two vectors and a cluster of the given sizes, and a hierarchy made from the partition.
struct Scene {
  const char* name;
  const char* network;  // the network file; null: a run just started, every list empty
  int partitions[2], permutation, vectors[2];
  std::vector<int> members;
  bool positive;  // vector values all above 0, else some negative or 0
  int largeNetworkLimit = 0;  // when set, networks above it make transforms ask "Make new Network?"
};
const char* const kSix =
    "*Vertices 6\r\n1 \"a\" 0.1 0.2 0.5\r\n2 \"b\" 0.8 0.3 0.5\r\n3 \"c\" 0.5 0.9 0.5\r\n"
    "4 \"d\" 0.2 0.7 0.5\r\n5 \"e\" 0.6 0.6 0.5\r\n6 \"f\" 0.9 0.9 0.5\r\n"
    "*Arcs\r\n1 2 1\r\n2 3 2\r\n3 1 1\r\n4 5 3\r\n*Edges\r\n5 6 1\r\n1 4 2\r\n";
const char* const kTwoModeSix =
    "*Vertices 6 3\r\n1 \"r1\" 0.1 0.2 0.5\r\n2 \"r2\" 0.1 0.5 0.5\r\n3 \"r3\" 0.1 0.8 0.5\r\n"
    "4 \"c1\" 0.9 0.2 0.5\r\n5 \"c2\" 0.9 0.5 0.5\r\n6 \"c3\" 0.9 0.8 0.5\r\n"
    "*Edges\r\n1 4 1\r\n1 5 2\r\n2 5 1\r\n3 6 3\r\n2 6 -1\r\n";
const Scene kSmall{"small", kSix, {6, 6}, 6, {6, 6}, {1, 3}, true};
// The same networks counted as large: transforms ask before they make a new network.
const Scene kSmallCountedLarge{"small counted large", kSix, {6, 6}, 6, {6, 6}, {1, 3}, true, 3};
const Scene kEmpty{"empty", nullptr, {0, 0}, 0, {0, 0}, {}, true};
const Scene kTwoMode{"2-mode", kTwoModeSix, {6, 6}, 6, {6, 6}, {1, 4}, false};
// Objects of other sizes than the network, a cluster member beyond its vertices, values below 1.
const Scene kMismatched{"mismatched", kSix, {4, 5}, 5, {4, 7}, {1, 3, 9}, false};

// A run in its own directory set up from a scene, with the drawing window and every object window open
// on the current objects.
struct Walk {
  NotingDialogs dialogs;
  tk::FakeClock clock;
  tk::NoEvents events;
  testing::TempDir dir;
  Application p{dialogs, clock, events};
  MainWindow& w = *p.Form1;
  int terminated = -1;
  std::filesystem::path previousDir = std::filesystem::current_path();
  Fault setup;

  explicit Walk(const Scene& scene = kSmall) {
    std::filesystem::current_path(dir.path());
    p.state.WorkingDir = p.state.NetDir = p.state.ExportDir = p.state.MacroDir = p.state.ModelDir = dir.path();
    p.state.LogFile = dir / "log1.log";
    p.state.MemoryBudget = 64ull << 20;
    p.Terminate = [this](int code) { terminated = code; };
    w.Tools.Launch = [](const tk::ProgramLaunch&) { return true; };
    const std::string net = dir / "six.net";
    dialogs.openName = net;
    dialogs.saveDir = dir.path();
    testing::WriteFile(net, scene.network ? scene.network : kSix);
    if (scene.largeNetworkLimit > 0) p.state.LargeNetworkLimit = scene.largeNetworkLimit;
    if (scene.network == nullptr) return;
    for (int i = 0; i < 2; ++i) {
      dialogs.Expect(tk::Answer::File(net));
      if (!ReadNetworkWithDialog(p, w.OpenDialog1, w.Relations, w.Clustering, w.Vector)) setup = "network not read";
    }
    if (!setup.empty()) return;
    for (int k = 0; k < 2; ++k) {
      const int n = scene.partitions[k];
      kazclu& cur = p.Partitions.CurrentPartition;
      NewPartition(p, p.Partitions.PartitionList, cur, n, true);
      for (int v = 1; v <= n; ++v) cur->p[size_t(v)] = k == 0 ? (v - 1) / 2 + 1 : v % 2 + 1;
      cur->vsebina = IntToText(cur->oznaka_tabele) + ". part (" + IntToText(n) + ")";
    }
    kazclu& perm = p.Partitions.CurrentPermutation;
    const int m = scene.permutation;
    NewPartition(p, p.Partitions.PermutationList, perm, m, false);
    for (int v = 1; v <= m; ++v) perm->p[size_t(v)] = m + 1 - v;
    perm->vsebina = IntToText(perm->oznaka_tabele) + ". perm (" + IntToText(m) + ")";
    for (int k = 0; k < 2; ++k) {
      const int n = scene.vectors[k];
      kazvec& v = p.Vectors.CurrentVector;
      NewVector(p, p.Vectors.VectorList, v, n);
      const double values[] = {1.5, 2, 0.5, 3, 1, 2, 4};
      for (int i = 1; i <= n; ++i) v->p[size_t(i)] = scene.positive ? values[(i - 1) % 7] * (k + 1) : (i % 3) - 1.5 * k;
      v->vsebina = IntToText(v->oznaka_tabele) + ". vec (" + IntToText(n) + ")";
    }
    NewCluster(p, p.Clusters.ClusterList, p.Clusters.CurrentCluster);
    skupina* c = p.Clusters.CurrentCluster;
    for (int member : scene.members) {
      AppendCircular(c->k, member);
      ++c->dimen;
    }
    c->vsebina = "1. cluster (" + IntToText(c->dimen) + ")";
    RefreshObjectCombos(p, w.Selectors());
    // The second and third selectors name the first objects.
    for (tk::ComboBox* s : {&w.Druginet, &w.Drugipart, &w.TretjiPart, &w.Drugivekt, &w.Drugiperm}) {
      s->SetItemIndex(0);
      if (s->OnChange) s->OnChange();
    }
    w.MakeHierarchy1.Click();
    if (p.Hierarchies.HierarchyList == nullptr) setup = "no hierarchy made from the partition";
    // The drawing window and the object windows, open on the current objects.
    for (tk::MenuItem* open : {&w.DrawPartitionVectors1, &w.Edit2, &w.Edit3, &w.Edit4, &w.Edit5, &w.Edit6})
      open->Click();
    if (setup.empty()) setup = testing::CheckLists(p);
    dialogs.script.clear();
    dialogs.shown.clear();
    dialogs.noted = false;
  }
  ~Walk() {
    std::error_code ec;
    std::filesystem::current_path(previousDir, ec);
  }
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;

  size_t LogLineCount() const {
    std::vector<std::string> lines;
    LoadLines(p.state.LogFile, lines);
    return lines.size();
  }
};

// Networks, partitions, permutations and vectors without a vertex.
int EmptyObjects(const Program& p) {
  int n = 0;
  for (const Network* x = p.nets.NetworkList; x; x = x->nasl) n += x->dimen <= 0;
  for (const clu1* x = p.Partitions.PartitionList; x; x = x->nasl) n += x->dimen <= 0;
  for (const clu1* x = p.Partitions.PermutationList; x; x = x->nasl) n += x->dimen <= 0;
  for (const vec* x = p.Vectors.VectorList; x; x = x->nasl) n += x->dimen <= 0;
  return n;
}

// Whatever a click left wrong, or empty. `atFirstBox` holds the lists and the log's length when the first
// box came up.
Fault Check(Walk& r, const ListState& before, size_t logBefore, const std::pair<ListState, size_t>& atFirstBox,
            int emptyBefore, bool lineOnCancel, bool madeWithoutLine) {
  Program& p = r.p;
  MainWindow& w = r.w;
  if (r.terminated >= 0) return "the program was ended";
  if (p.Form4->StopandExitTulvo1.Visible() || !w.Enabled()) return "a report block stayed open";
  if (Fault f = testing::CheckLists(p); !f.empty()) return f;
  const ListState after = testing::Lists(p);
  struct { const char* kind; const tk::ComboBox& selector; int count; } shown[] = {
      {"networks", w.Relations, after.networks},         {"partitions", w.Clustering, after.partitions},
      {"permutations", w.Permutation, after.permutations}, {"vectors", w.Vector, after.vectors},
      {"clusters", w.Cluster, after.clusters},             {"hierarchies", w.Hierarchy, after.hierarchies}};
  for (const auto& s : shown)
    if (s.selector.Count() != s.count)
      return std::string("the selector of ") + s.kind + " shows " + std::to_string(s.selector.Count()) + " of " +
             std::to_string(s.count);
  const size_t logAfter = r.LogLineCount();
  const bool made = after.networks > before.networks || after.partitions > before.partitions ||
                    after.permutations > before.permutations || after.vectors > before.vectors ||
                    after.clusters > before.clusters || after.hierarchies > before.hierarchies;
  if (made && logAfter == logBefore && !madeWithoutLine) return "an object was made without a macro line";
  // A command that was cancelled leaves no empty object behind. (Run to its end it may: a reduction of
  // a forest keeps no vertex, an empty selection of classes extracts none.)
  static const std::vector<std::string> kCancelled = {"InputBox", "OpenFile", "SaveFile", "PickDirectory",
                                                      "PickColor", "PickFont", "OkCancel"};
  const auto cancelled = [&](const tk::ShownBox& b) {
    return std::find(kCancelled.begin(), kCancelled.end(), b.kind) != kCancelled.end();
  };
  if (!r.dialogs.accept && std::any_of(r.dialogs.shown.begin(), r.dialogs.shown.end(), cancelled) &&
      EmptyObjects(p) > emptyBefore)
    return "an empty object left by a cancelled command";
  // A prompt for a number between two bounds that no answer can meet would only let Cancel out.
  for (const tk::ShownBox& b : r.dialogs.shown) {
    const size_t at = b.text.find("between ");
    if (b.kind != "InputBox" || at == std::string::npos) continue;
    double low = 0, high = 0;
    if (std::sscanf(b.text.c_str() + at, "between %lf and %lf", &low, &high) == 2 && low > high)
      return "asks \"" + b.caption + "\" " + b.text;
  }
  // A command stopped by Cancel at its first question makes nothing more and logs nothing more.
  if (!r.dialogs.accept && !r.dialogs.shown.empty()) {
    const std::string& first = r.dialogs.shown.front().kind;
    if (cancelled(r.dialogs.shown.front())) {
      if (!(after == atFirstBox.first)) return "cancelled at its first question (" + first + "), yet the lists changed";
      if (logAfter != atFirstBox.second && !lineOnCancel)
        return "cancelled at its first question (" + first + "), yet a macro line";
    }
  }
  return {};
}

std::vector<Place> AllItems() {
  Walk r;
  std::vector<Place> items;
  for (size_t f = 0; f < std::size(kForms); ++f)
    if (tk::Form* form = kForms[f].get(r.p)) {
      std::vector<size_t> path;
      std::vector<std::string> parents;
      Collect(f, form->Menu(), path, items, parents);
    }
  return items;
}

TEST(MenuWalk, EveryItemHasItsHandler) {
  Walk r;
  ASSERT_EQ(r.setup, "");
  std::vector<std::string> bare;
  for (const Place& at : AllItems()) {
    tk::MenuItem* m = Follow(kForms[at.form].get(r.p)->Menu(), at.path);
    ASSERT_NE(m, nullptr);
    if (m->Items().empty() && !m->OnClick && !m->AutoCheck &&
        !Listed(kWithoutHandler, kForms[at.form].name, at.name))
      bare.push_back(std::string(kForms[at.form].name) + "." + at.name + " \"" + at.caption + "\"");
  }
  EXPECT_EQ(bare, std::vector<std::string>{});
}

// Clicks every item (or those that `only` takes) in a fresh run; the faults found, one a line.
std::string WalkEveryItem(bool accept, const Scene& scene = kSmall, bool yes = true,
                          const std::function<bool(const Place&)>& only = nullptr) {
  const std::vector<Place> items = AllItems();
  EXPECT_GT(items.size(), 500u);  // the walk did find the menus
  std::string faults;
  size_t clicked = 0;
  for (const Place& at : items) {
    const char* formName = kForms[at.form].name;
    if (Listed(kExcluded, formName, at.name) || (only && !only(at))) continue;
    Walk r(scene);
    EXPECT_EQ(r.setup, "");
    tk::MenuItem* m = Follow(kForms[at.form].get(r.p)->Menu(), at.path);
    if (m == nullptr) return "the item " + at.name + " is gone in a fresh run";
    if (!m->OnClick && !m->AutoCheck) continue;
    const ListState before = testing::Lists(r.p);
    const size_t logBefore = r.LogLineCount();
    const int emptyBefore = EmptyObjects(r.p);
    std::pair<ListState, size_t> atFirstBox{before, logBefore};
    r.dialogs.atFirstBox = [&] { atFirstBox = {testing::Lists(r.p), r.LogLineCount()}; };
    r.dialogs.accept = accept;
    r.dialogs.yes = yes;
    m->Click();
    r.dialogs.atFirstBox = nullptr;
    ++clicked;
    if (Fault f = Check(r, before, logBefore, atFirstBox, emptyBefore, Listed(kLineOnCancel, formName, at.name),
                        Listed(kMadeWithoutLine, formName, at.name));
        !f.empty())
      faults += std::string(formName) + "." + at.name + " \"" + at.caption + "\": " + f + "\n";
  }
  EXPECT_GT(clicked, only ? 0u : 500u);
  return faults;
}

TEST(MenuWalk, EveryItemClickedWithEveryPromptCancelledLeavesNothingHalfMade) {
  EXPECT_EQ(WalkEveryItem(false), "");
}

TEST(MenuWalk, EveryItemClickedTakingEveryProposalLeavesSoundObjects) {
  EXPECT_EQ(WalkEveryItem(true), "");
  // No to every question: the transforms work in place, nothing is disposed.
  EXPECT_EQ(WalkEveryItem(true, kSmallCountedLarge, false), "");
}

// The same walks from a run without objects, a 2-mode network, and objects that do not fit the network.
void WalkScene(const Scene& scene) {
  for (bool accept : {false, true})
    EXPECT_EQ(WalkEveryItem(accept, scene), "") << scene.name << (accept ? ", every proposal taken" : "");
}
TEST(MenuWalk, EveryItemClickedWithoutObjects) { WalkScene(kEmpty); }
TEST(MenuWalk, EveryItemClickedOnATwoModeNetwork) { WalkScene(kTwoMode); }
TEST(MenuWalk, EveryItemClickedWithObjectsThatDoNotFitTheNetwork) { WalkScene(kMismatched); }

// Networks an analyst's data can hold, each with objects of its size: negative and zero values, loops
// only, multiple lines only, no lines, one vertex, many small components. The items are clicked taking
// every proposal, so that every command runs on them.
std::string SixWith(const std::string& lines) {
  return "*Vertices 6\r\n1 \"a\" 0.1 0.2 0.5\r\n2 \"b\" 0.8 0.3 0.5\r\n3 \"c\" 0.5 0.9 0.5\r\n"
         "4 \"d\" 0.2 0.7 0.5\r\n5 \"e\" 0.6 0.6 0.5\r\n6 \"f\" 0.9 0.9 0.5\r\n" + lines;
}
std::string SmallComponents(int pairs) {
  std::string s = "*Vertices " + std::to_string(2 * pairs) + "\r\n*Edges\r\n";
  for (int v = 1; v < 2 * pairs; v += 2) s += std::to_string(v) + " " + std::to_string(v + 1) + " 1\r\n";
  return s;
}
struct OddScene {
  std::string network;
  Scene scene;
};
const std::vector<OddScene>& OddScenes() {
  static const std::vector<OddScene> scenes = [] {
    std::vector<OddScene> v = {
        // Negative and zero values only (a component of each).
        {SixWith("*Arcs\r\n1 2 -1\r\n2 3 -2\r\n3 1 -1\r\n4 5 0\r\n*Edges\r\n5 6 0\r\n1 4 -2.5\r\n"),
         {"negative and zero values", nullptr, {6, 6}, 6, {6, 6}, {1, 3}, false}},
        {SixWith("*Arcs\r\n1 1 1\r\n2 2 2\r\n4 4 1\r\n*Edges\r\n3 3 1\r\n6 6 2\r\n"),
         {"loops only", nullptr, {6, 6}, 6, {6, 6}, {1, 3}, true}},
        {SixWith("*Arcs\r\n1 2 1\r\n1 2 2\r\n3 4 1\r\n3 4 1\r\n*Edges\r\n5 6 1\r\n5 6 3\r\n"),
         {"multiple lines only", nullptr, {6, 6}, 6, {6, 6}, {1, 3}, true}},
        {SixWith(""), {"no lines", nullptr, {6, 6}, 6, {6, 6}, {1, 3}, true}},
        {"*Vertices 1\r\n1 \"a\" 0.5 0.5 0.5\r\n", {"one vertex", nullptr, {1, 1}, 1, {1, 1}, {1}, true}},
        {SmallComponents(20), {"small components", nullptr, {40, 40}, 40, {40, 40}, {1, 3, 40}, true}},
    };
    for (OddScene& s : v) s.scene.network = s.network.c_str();
    return v;
  }();
  return scenes;
}

TEST(MenuWalk, EveryItemClickedOnOddNetworks) {
  for (const OddScene& s : OddScenes()) EXPECT_EQ(WalkEveryItem(true, s.scene), "") << s.scene.name;
}

// A path of 100,000 vertices through the commands that walk it in depth (components, numberings,
// cores, depth partitions, shortest paths): nothing may run out of stack.
TEST(MenuWalk, TheDeepCommandsOnALongPath) {
  constexpr int n = 100000;
  static std::string path = [] {
    std::string s = "*Vertices " + std::to_string(n) + "\r\n*Arcs\r\n";
    for (int v = 1; v < n; ++v) s += std::to_string(v) + " " + std::to_string(v + 1) + " 1\r\n";
    return s;
  }();
  const Scene scene{"path of 100000", path.c_str(), {n, n}, n, {n, n}, {1, n}, true};
  const std::vector<std::string> deep = {"Components1", "Numbering1", "Core1", "Depth1", "Oneshortest1",
                                         "Allshortest1"};
  const auto walksInDepth = [&](const Place& at) {
    if (std::string(kForms[at.form].name) != "Form1") return false;
    for (const std::string& d : deep)
      if (at.name == d || std::find(at.parents.begin(), at.parents.end(), d) != at.parents.end()) return true;
    return false;
  };
  EXPECT_EQ(WalkEveryItem(true, scene, true, walksInDepth), "");
}

// One run in which every item is clicked after the other, taking every proposal: each command meets what
// the earlier ones left (objects disposed or changed in place, windows showing them, dozens of objects).
TEST(MenuWalk, EveryItemClickedOneAfterAnotherInOneRunLeavesSoundObjects) {
  const std::vector<Place> items = AllItems();
  Walk r;
  ASSERT_EQ(r.setup, "");
  r.dialogs.accept = true;
  std::string faults;
  for (const Place& at : items) {
    const char* formName = kForms[at.form].name;
    if (Listed(kExcluded, formName, at.name)) continue;
    tk::MenuItem* m = Follow(kForms[at.form].get(r.p)->Menu(), at.path);
    if (m == nullptr || (!m->OnClick && !m->AutoCheck)) continue;
    const ListState before = testing::Lists(r.p);
    const size_t logBefore = r.LogLineCount();
    r.dialogs.shown.clear();
    r.dialogs.boxes = 0;
    m->Click();
    if (Fault f = Check(r, before, logBefore, {before, logBefore}, EmptyObjects(r.p), true,
                        Listed(kMadeWithoutLine, formName, at.name));
        !f.empty())
      faults += std::string(formName) + "." + at.name + " \"" + at.caption + "\": " + f + "\n";
  }
  EXPECT_EQ(faults, "");
}

// The buttons of every window (speed buttons, the panels' buttons, the Options window's RUN ...) and every
// control that answers a double click (the selectors' views, the list of programs), each in a fresh run,
// with every prompt cancelled and with every proposal taken.
TEST(MenuWalk, EveryButtonAndDoubleClickOfEveryWindowLeavesNothingHalfMade) {
  struct Press {
    size_t form;
    std::string name;
    bool doubleClick;
  };
  std::vector<Press> presses;
  {
    Walk r;
    for (size_t f = 0; f < std::size(kForms); ++f)
      if (tk::Form* form = kForms[f].get(r.p))
        for (tk::Control* c : form->Controls()) {
          if (auto* b = dynamic_cast<tk::Button*>(c); b && b->OnClick) presses.push_back({f, b->Name(), false});
          if (c->OnDblClick) presses.push_back({f, c->Name(), true});
        }
  }
  EXPECT_GT(presses.size(), 20u);
  std::string faults;
  for (bool accept : {false, true})
    for (const Press& at : presses) {
      Walk r;
      ASSERT_EQ(r.setup, "");
      auto* c = dynamic_cast<tk::Control*>(kForms[at.form].get(r.p)->FindComponent(at.name));
      ASSERT_NE(c, nullptr) << at.name;
      const ListState before = testing::Lists(r.p);
      const size_t logBefore = r.LogLineCount();
      const int emptyBefore = EmptyObjects(r.p);
      std::pair<ListState, size_t> atFirstBox{before, logBefore};
      r.dialogs.atFirstBox = [&] { atFirstBox = {testing::Lists(r.p), r.LogLineCount()}; };
      r.dialogs.accept = accept;
      if (at.doubleClick)
        c->OnDblClick();
      else
        static_cast<tk::Button*>(c)->Click();
      r.dialogs.atFirstBox = nullptr;
      if (Fault fault = Check(r, before, logBefore, atFirstBox, emptyBefore, false, false); !fault.empty())
        faults += std::string(kForms[at.form].name) + "." + at.name + (at.doubleClick ? " (double click)" : "") +
                  (accept ? " (proposals taken)" : "") + ": " + fault + "\n";
    }
  EXPECT_EQ(faults, "");
}

// The command lines (no "Msg" lines) that the log gained from line `from` on.
std::vector<std::string> CommandLinesFrom(const Walk& r, size_t from) {
  std::vector<std::string> lines, out;
  LoadLines(r.p.state.LogFile, lines);
  for (size_t i = from; i < lines.size(); ++i)
    if (!lines[i].empty() && lines[i].rfind("Msg ", 0) != 0) out.push_back(lines[i]);
  return out;
}

// The titles of every object in list order, the run's directory written as DIR.
std::string Titles(const Walk& r) {
  const Program& p = r.p;
  std::string t;
  for (const Network* n = p.nets.NetworkList; n; n = n->nasl)
    t += n->vsebina + " lines " + std::to_string(testing::AllLines(*n).size()) + "|";
  for (const clu1* c = p.Partitions.PartitionList; c; c = c->nasl) {
    t += c->vsebina + ":";
    for (int v = 1; v <= c->dimen; ++v) t += " " + std::to_string(c->p[size_t(v)]);
    t += "|";
  }
  for (const clu1* c = p.Partitions.PermutationList; c; c = c->nasl) {
    t += c->vsebina + ":";
    for (int v = 1; v <= c->dimen; ++v) t += " " + std::to_string(c->p[size_t(v)]);
    t += "|";
  }
  for (const vec* c = p.Vectors.VectorList; c; c = c->nasl) {
    t += c->vsebina + ":";
    for (int v = 1; v <= c->dimen; ++v) t += " " + RealToText(c->p[size_t(v)], 0, 6);
    t += "|";
  }
  for (const skupina* c = p.Clusters.ClusterList; c; c = c->nasl) t += c->vsebina + "|";
  for (const hier* c = p.Hierarchies.HierarchyList; c; c = c->nasl) t += c->vsebina + "|";
  return t;
}
std::string Replace(std::string t, const std::string& from, const std::string& to) {
  for (size_t i = t.find(from); i != std::string::npos; i = t.find(from, i + to.size())) t.replace(i, from.size(), to);
  return t;
}

// What a command logged, played line by line in a fresh run of the same start (object numbers as
// written), runs without failing and leaves the same objects: titles, line counts and values.
std::string ReplayEveryItem(const Scene& scene, bool yes) {
  std::string faults;
  for (const Place& at : AllItems()) {
    const char* formName = kForms[at.form].name;
    if (Listed(kExcluded, formName, at.name)) continue;
    Walk r(scene);
    tk::MenuItem* m = Follow(kForms[at.form].get(r.p)->Menu(), at.path);
    if (m == nullptr || (!m->OnClick && !m->AutoCheck)) continue;
    const size_t logBefore = r.LogLineCount();
    r.dialogs.accept = true;
    r.dialogs.yes = yes;
    m->Click();
    const std::vector<std::string> lines = CommandLinesFrom(r, logBefore);
    if (lines.empty()) continue;
    Walk again(scene);
    if (!again.setup.empty()) return again.setup;
    bool ok = true;
    for (const std::string& line : lines) {
      MacroRunState s = FileRunState(again.p);
      s.NetworkStart = s.PartitionStart = s.PermutationStart = s.ClusterStart = s.HierarchyStart = s.VectorStart = 0;
      s.SecondNetworkStart = s.SecondPartitionStart = s.SecondVectorStart = s.ThirdPartitionStart = 0;
      ok = RunMacroFile(again.p, "", s, line) && ok;
    }
    const std::string first = Replace(Titles(r), r.dir.path(), "DIR");
    const std::string replayed = Replace(Replace(Titles(again), again.dir.path(), "DIR"), r.dir.path(), "DIR");
    const std::string what = std::string(formName) + "." + at.name + " (" + Replace(lines[0], r.dir.path(), "DIR") + ")";
    if (!ok)
      faults += what + ": its line fails\n";
    else if (first != replayed && !Listed(kReplayDiffers, formName, at.name))
      faults += what + ": replayed to\n  " + replayed + "\n instead of\n  " + first + "\n";
  }
  return faults;
}

TEST(MenuWalk, TheLinesEveryItemLogsReplayToTheSameObjects) {
  EXPECT_EQ(ReplayEveryItem(kSmall, true), "");
  EXPECT_EQ(ReplayEveryItem(kSmallCountedLarge, false), "") << "in place";
}

TEST(MenuWalk, TheLinesEveryItemLogsReplayOnOtherStarts) {
  for (const Scene* scene : {&kTwoMode, &kMismatched}) EXPECT_EQ(ReplayEveryItem(*scene, true), "") << scene->name;
}

}  // namespace
}  // namespace tulvo
