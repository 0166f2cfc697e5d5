// One run serves input after input (the fuzz targets): whatever an input left, the next one starts from
// what a fresh run holds, or from a fresh run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "drawing/draw.h"
#include "drawing/epsdef.h"
#include "mainwindow/blockwindow1m.h"
#include "mainwindow/settings.h"
#include "model/rangelist.h"
#include "reading.h"

namespace tulvo::testing {
namespace {

const std::string kNetwork = "*Vertices 3\r\n1 \"a\"\r\n*Arcs\r\n1 2 1\r\n2 3 2\r\n";
const std::string kPartition = "*Vertices 3\r\n1\r\n2\r\n2\r\n";

// Reads the network and the partition into the run; the selectors' texts afterwards.
std::vector<std::string> ReadBoth(ReadingRun& r) {
  WriteFile(r.dir / "n.net", kNetwork);
  WriteFile(r.dir / "c.clu", kPartition);
  EXPECT_EQ(r.Read(ReadKind::Network, r.dir / "n.net"), "");
  EXPECT_EQ(r.Read(ReadKind::Partition, r.dir / "c.clu"), "");
  // The selectors name the files read; the runs' directories differ.
  std::vector<std::string> texts{r.p.Form1->Relations.Text(), r.p.Form1->Clustering.Text()};
  for (std::string& t : texts)
    if (size_t at = t.find(r.dir.path()); at != std::string::npos) t.replace(at, r.dir.path().size(), "@");
  return texts;
}

TEST(ReusedRun, AnInputSeesNothingThatThePreviousInputLeft) {
  ReadingRun fresh;
  const ListState freshLists = Lists(fresh.p);
  const std::vector<std::string> freshReport = fresh.p.Form4->Memo1.Lines();
  const std::string freshDialog = fresh.p.OpenDialog().fileName;
  const uint32_t freshSeed = fresh.p.random.seed;
  const int freshBase = fresh.p.Macro.BaseNumbers[0];
  const std::string freshCaption = fresh.p.Form4->Caption();
  const std::string freshReportSave = fresh.p.Form4->SaveDialog1.fileName;
  const std::vector<std::string> freshSelectors = ReadBoth(fresh);

  ReusedRun runs;
  ReadingRun& first = runs.Next();
  ReadBoth(first);
  // What an input may leave behind: objects and counters, options, results, report lines, files,
  // unused answers, a later clock, a changed dialog and a remembered macro parameter base.
  first.p.state.DecimalPlaces = 7;
  first.p.state.AutoReport = true;
  first.p.state.WorkingDir = "/elsewhere";
  first.p.CommandResults[3] = 42;
  first.p.Form4->Memo1.AddLine("left behind");
  first.p.OpenDialog().fileName = "left.net";
  first.p.Macro.BaseNumbers[0] = 9;
  first.p.random.seed = 77;
  first.clock.now += 5;
  first.p.Form4->Show();
  first.p.Form4->SetCaption("Running Macro file ");
  first.p.Form4->SaveDialog1.fileName = "left.rep";
  // A line label stays in the pool after its network is gone.
  WriteFile(first.dir / "labelled.net", "*Vertices 2\r\n*Arcs\r\n1 2 1 left\r\n");
  EXPECT_EQ(first.Read(ReadKind::Network, first.dir / "labelled.net"), "");
  ASSERT_EQ(first.p.nets.LineLabelPool.Size(), 1u);
  first.dialogs.Expect(Say(tk::Answer::Kind::Ok));
  WriteFile(first.dir / "left.net", kNetwork);
  ASSERT_FALSE(Lists(first.p) == freshLists);

  ReadingRun& second = runs.Next();
  EXPECT_EQ(&second, &first);  // the same run, taken back
  EXPECT_EQ(runs.FreshRuns(), 1);
  EXPECT_TRUE(Lists(second.p) == freshLists);
  EXPECT_EQ(second.p.nets.CurrentNetwork, nullptr);
  EXPECT_EQ(second.p.Partitions.CurrentPartition, nullptr);
  EXPECT_EQ(second.p.state.DecimalPlaces, fresh.p.state.DecimalPlaces);
  EXPECT_EQ(second.p.state.AutoReport, fresh.p.state.AutoReport);
  EXPECT_EQ(second.p.state.WorkingDir, second.dir.path());
  EXPECT_EQ(second.p.state.MemoryBudget, kReadingMemoryBudget);
  EXPECT_EQ(second.p.CommandResults[3], 0);
  EXPECT_EQ(second.p.Form4->Memo1.Lines(), freshReport);
  EXPECT_EQ(second.p.Form4->Caption(), freshCaption);
  EXPECT_EQ(second.p.Form4->SaveDialog1.fileName, freshReportSave);
  EXPECT_EQ(second.p.nets.LineLabelPool.Size(), 0u);
  EXPECT_EQ(second.p.OpenDialog().fileName, freshDialog);
  EXPECT_EQ(second.p.Macro.BaseNumbers[0], freshBase);
  EXPECT_EQ(second.p.random.seed, freshSeed);
  EXPECT_EQ(second.clock.now, tk::FakeClock().now);
  EXPECT_TRUE(second.dialogs.script.empty());
  EXPECT_TRUE(second.dialogs.shown.empty());
  EXPECT_TRUE(std::filesystem::is_empty(second.dir.path()));
  EXPECT_EQ(second.terminated, -1);
  // The same reads give the same objects under the same numbers and names as in a fresh run.
  EXPECT_EQ(ReadBoth(second), freshSelectors);
  EXPECT_EQ(second.p.nets.NextNetworkNumber, 2);
  EXPECT_EQ(second.p.Partitions.NextPartitionNumber, 2);
}

// The drawing window as a user sees it and as its next drawing starts: its own values and its caption,
// size, menus and recording.
struct DrawingState {
  int mark;
  double vertices, lines, font, factor, viewXMin, viewXMax, maxLineValue;
  int background, labelStart, edgesTag, mouseDowns, drawTag;
  char lineValues, startPositions;
  size_t zoomed, relations, ops;
  uint8_t partitionColor;
  std::string caption, bitmapName;
  int width, height;
  bool arrowsInTheMiddle, layersVisible, visible;
  bool operator==(const DrawingState&) const = default;
};

void PrintTo(const DrawingState& s, std::ostream* o) {
  *o << "mark " << s.mark << " sizes " << s.vertices << " " << s.lines << " " << s.font << " factor " << s.factor
     << " view " << s.viewXMin << " " << s.viewXMax << " max line value " << s.maxLineValue << " background "
     << s.background << " label start " << s.labelStart << " edges tag " << s.edgesTag << " mouse downs "
     << s.mouseDowns << " draw tag " << s.drawTag << " modes " << s.lineValues << s.startPositions << " zoomed "
     << s.zoomed << " relations " << s.relations << " ops " << s.ops << " colour " << int(s.partitionColor)
     << " caption " << s.caption << " bitmap " << s.bitmapName << " size " << s.width << "x" << s.height
     << " arrows " << s.arrowsInTheMiddle << " layers " << s.layersVisible << " visible " << s.visible;
}

// A target that writes the same files at every input may keep them (KeepFiles): the regular files of
// those names stay, everything else goes, and an input that writes them over reads its own bytes only,
// though the previous input left longer files of those names or made one of them a directory.
TEST(ReusedRun, KeptFilesAreWrittenOverAndNothingElseStays) {
  ReusedRun runs;
  runs.KeepFiles({"k.net", "c.clu", "d.net"});
  ReadingRun& first = runs.Next();
  // Longer than what the next input writes: five vertices and three lines, a partition of five.
  WriteFile(first.dir / "k.net", "*Vertices 5\r\n*Arcs\r\n1 2 1\r\n3 4 1\r\n4 5 2\r\n");
  WriteFile(first.dir / "c.clu", "*Vertices 5\r\n1\r\n2\r\n2\r\n3\r\n3\r\n");
  WriteFile(first.dir / "left.net", kNetwork);
  std::filesystem::create_directory(first.dir / "d.net");
  WriteFile(first.dir / "d.net" + "/inside.net", kNetwork);
  ASSERT_EQ(first.Read(ReadKind::Network, first.dir / "k.net"), "");

  ReadingRun& second = runs.Next();
  ASSERT_EQ(&second, &first);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(second.dir.path()))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"c.clu", "k.net"}));
  EXPECT_TRUE(std::filesystem::is_regular_file(second.dir / "k.net"));

  // The input writes the kept files over (three vertices, two lines; a partition of three) and reads them.
  WriteFile(second.dir / "k.net", kNetwork);
  WriteFile(second.dir / "c.clu", kPartition);
  ASSERT_EQ(second.Read(ReadKind::Network, second.dir / "k.net"), "");
  ASSERT_EQ(second.Read(ReadKind::Partition, second.dir / "c.clu"), "");
  ASSERT_NE(second.p.nets.CurrentNetwork, nullptr);
  EXPECT_EQ(second.p.nets.CurrentNetwork->dimen, 3);
  EXPECT_EQ(second.p.nets.CurrentNetwork->LineCount(), 2u);
  ASSERT_NE(second.p.Partitions.CurrentPartition, nullptr);
  const clu1& c = *second.p.Partitions.CurrentPartition;
  EXPECT_EQ(std::vector<int>(c.p.begin() + 1, c.p.begin() + 1 + c.dimen), (std::vector<int>{1, 2, 2}));
}

// The targets name the files they write by their names alone: every input works in its run's directory,
// wherever the previous input went (into a folder of its own that the reset removes, or out of the
// directory), and so does the first input of a fresh run.
TEST(ReusedRun, AnInputWorksInTheRunsDirectoryWhereverThePreviousOneWent) {
  struct Case {
    const char* what;
    void (*leave)(ReadingRun&);
  };
  const Case cases[] = {
      {"stayed", [](ReadingRun&) {}},
      {"went into a folder of its own",
       [](ReadingRun& r) {
         std::filesystem::create_directory(r.dir / "inner");
         std::filesystem::current_path(r.dir / "inner");
       }},
      {"went out of the directory",
       [](ReadingRun& r) { std::filesystem::current_path(std::filesystem::path(r.dir.path()).parent_path()); }},
      {"left a window changed (a fresh run follows)",
       [](ReadingRun& r) {
         std::filesystem::current_path(std::filesystem::path(r.dir.path()).parent_path());
         r.p.Form9->Edit15.SetText("11");
       }},
  };
  ReusedRun runs;
  runs.KeepFiles({"k.net"});
  for (const Case& c : cases) {
    ReadingRun& previous = runs.Next();
    c.leave(previous);
    ReadingRun& r = runs.Next();
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(r.dir.path())) << c.what;
    WriteFile("k.net", kNetwork);
    ASSERT_EQ(r.Read(ReadKind::Network, r.dir / "k.net"), "") << c.what;
    ASSERT_NE(r.p.nets.CurrentNetwork, nullptr) << c.what;
    EXPECT_EQ(r.p.nets.CurrentNetwork->dimen, 3) << c.what;
  }
  EXPECT_EQ(runs.FreshRuns(), 2);
}

// The caption names the network's file, in the run's own directory: written with "@" for that.
DrawingState Drawing(const ReadingRun& r) {
  const TForm8& d = *r.p.Form8;
  std::string caption = d.Caption();
  if (size_t at = caption.find(r.dir.path()); at != std::string::npos) caption.replace(at, r.dir.path().size(), "@");
  return {d.MarkVerticesUsing, d.SizeofVertices, d.SizeofLines, d.SizeofFont, d.FruchtFaktor, d.ViewXMin,
          d.ViewXMax, d.MaxAbsLineValue, d.BackGroundColor, d.LabelStart, d.Edges1.Tag, d.MouseDownCount,
          d.DrawTag, d.LineValueMode, d.StartPositionMode, d.ZoomStack.size(), d.SelectedRelations.size(),
          const_cast<TForm8&>(d).Recording().canvas.ops.size(), d.Colors.PartitionColors[1], caption,
          d.BitmapFileName, d.Width(), d.Height(), d.Arrowsinthemiddle1.Checked(), d.Layers1.Visible(),
          d.Visible()};
}

// What the drawing window painted: the recorded operations, each with its points, text, pen, brush and font.
bool SamePaint(TForm8& a, TForm8& b) {
  const std::vector<tk::CanvasOp>& x = a.Recording().canvas.ops;
  const std::vector<tk::CanvasOp>& y = b.Recording().canvas.ops;
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i)
    if (x[i].kind != y[i].kind || x[i].points != y[i].points || x[i].text != y[i].text || !(x[i].pen == y[i].pen) ||
        !(x[i].brush == y[i].brush) || !(x[i].font == y[i].font))
      return false;
  return true;
}

// An input that draws (the drawing sets the window's caption and menus and its view) and changes the
// drawing window's own values keeps the run: the next input finds the window as made, and its drawing
// paints what a fresh run paints.
TEST(ReusedRun, AnInputThatDrawsLeavesNothingOfTheDrawing) {
  const std::string placed = "*Vertices 3\r\n1 \"a\" 0.2 0.2\r\n2 \"b\" 0.5 0.5\r\n3 \"c\" 0.7 0.2\r\n*Arcs\r\n1 2 1\r\n2 3 2\r\n";
  auto readAndDraw = [&](ReadingRun& r) {
    WriteFile(r.dir / "placed.net", placed);
    ASSERT_EQ(r.Read(ReadKind::Network, r.dir / "placed.net"), "");
    r.p.Form1->Draw1.Click();
  };
  ReadingRun made;
  const DrawingState asMade = Drawing(made);
  ReadingRun fresh;
  readAndDraw(fresh);
  ASSERT_TRUE(fresh.p.Form8->Visible());
  ASSERT_FALSE(fresh.p.Form8->Recording().canvas.ops.empty());

  ReusedRun runs;
  ReadingRun& first = runs.Next();
  TForm8& d = *first.p.Form8;
  d.MarkVerticesUsing = 2;
  d.SizeofVertices = 9;
  d.SizeofLines = 3;
  d.SizeofFont = 14;
  d.FruchtFaktor = 2.5;
  d.BackGroundColor = 123;
  d.LabelStart = 4;
  d.LineValueMode = 's';
  d.StartPositionMode = 'c';
  d.MouseDownCount = 3;
  d.DrawTag = 2;
  d.Colors.PartitionColors[1] = 17;
  d.BitmapFileName = "left.bmp";
  AppendRange(d.SelectedRelations, 1, 2);
  d.Arrowsinthemiddle1.SetChecked(!d.Arrowsinthemiddle1.Checked());
  d.Edges1.Tag = 3;
  d.SetWidth(d.Width() + 40);
  readAndDraw(first);
  d.ZoomStack.push_back({0, 0, 1, 1});
  d.ViewXMin = 0.25;
  d.ViewXMax = 0.5;
  ASSERT_FALSE(Drawing(first) == asMade);

  ReadingRun& second = runs.Next();
  EXPECT_EQ(&second, &first);
  EXPECT_EQ(runs.FreshRuns(), 1);
  EXPECT_EQ(Drawing(second), asMade);
  readAndDraw(second);
  EXPECT_EQ(Drawing(second), Drawing(fresh));
  EXPECT_TRUE(SamePaint(*second.p.Form8, *fresh.p.Form8));
}

// A window component left other than it was made cannot be taken back one by one: the next input gets a
// fresh run. One set back to what it was is no change.
TEST(ReusedRun, AWindowLeftChangedGivesAFreshRun) {
  ReusedRun runs;
  ReadingRun* r = &runs.Next();
  tk::CheckBox& box = r->p.Form9->SaveUnicode;
  const bool made = box.Checked();
  box.SetChecked(!made);
  box.SetChecked(made);
  r = &runs.Next();
  EXPECT_EQ(runs.FreshRuns(), 1);

  struct Change {
    const char* what;
    void (*change)(Program&);
  };
  const Change changes[] = {
      {"a check box", [](Program& p) { p.Form9->SaveUnicode.SetChecked(!p.Form9->SaveUnicode.Checked()); }},
      {"an edit", [](Program& p) { p.Form9->Edit15.SetText("11"); }},
      {"a menu item", [](Program& p) { p.Form1->Run1.SetEnabled(!p.Form1->Run1.Enabled()); }},
      {"a tag, which changes silently", [](Program& p) { p.Form9->Button4.Tag += 1; }},
  };
  int made_runs = 1;
  for (const Change& c : changes) {
    ReadingRun reference;
    c.change(r->p);
    r = &runs.Next();
    EXPECT_EQ(runs.FreshRuns(), ++made_runs) << c.what;
    EXPECT_EQ(r->p.Form9->SaveUnicode.Checked(), reference.p.Form9->SaveUnicode.Checked()) << c.what;
    EXPECT_EQ(r->p.Form9->Edit15.Text(), reference.p.Form9->Edit15.Text()) << c.what;
    EXPECT_EQ(r->p.Form1->Run1.Enabled(), reference.p.Form1->Run1.Enabled()) << c.what;
    EXPECT_EQ(r->p.Form9->Button4.Tag, reference.p.Form9->Button4.Tag) << c.what;
  }
}

// An input that takes the run back when it is done (TakeBack) leaves nothing for the next one: its objects,
// files and answers are gone before the next input starts.
TEST(ReusedRun, AnInputThatTakesTheRunBackLeavesNothing) {
  ReusedRun runs;
  ReadingRun& r = runs.Next();
  ReadBoth(r);
  WriteFile(r.dir / "sub.txt", "x");
  std::filesystem::create_directory(r.dir.path() + "/inner");
  WriteFile(r.dir / "inner/deep.net", kNetwork);
  r.dialogs.Expect(Say(tk::Answer::Kind::Ok));
  runs.TakeBack();
  EXPECT_TRUE(Lists(r.p) == Lists(ReadingRun().p));
  EXPECT_EQ(r.p.nets.NetworkList, nullptr);
  EXPECT_TRUE(std::filesystem::is_empty(r.dir.path()));
  EXPECT_TRUE(r.dialogs.script.empty());
  runs.TakeBack();  // taken back already: nothing more happens
  EXPECT_EQ(&runs.Next(), &r);
  EXPECT_EQ(runs.FreshRuns(), 1);
}

// With put-back, a component that an input changed is set back to what it was made with, without its
// handler, and the run is kept; a change that cannot be set back still gives a fresh run.
TEST(ReusedRun, PutBackSetsChangedComponentsBackWithoutTheirHandlers) {
  ReadingRun reference;
  MainWindow& made = *reference.p.Form1;
  struct Change {
    const char* what;
    void (*change)(Program&);
    bool keeps;  // the run is kept
  };
  const Change changes[] = {
      {"a check box", [](Program& p) { p.Form9->SaveUnicode.SetChecked(!p.Form9->SaveUnicode.Checked()); }, true},
      {"an edit", [](Program& p) { p.Form9->Edit15.SetText("11"); }, true},
      {"a menu item's check mark and caption",
       [](Program& p) {
         p.Form1->Free1.SetChecked(!p.Form1->Free1.Checked());
         p.Form1->Free1.SetCaption("Freed");
       },
       true},
      {"a selector's colour, width, font and visibility",
       [](Program& p) {
         tk::ComboBox& c = p.Form1->Druginet;
         c.SetColor(0);
         c.SetWidth(c.Width() - 1);
         tk::FontSpec f = c.Font();
         f.color = 3;
         c.SetFont(f);
         c.SetVisible(!c.Visible());
       },
       true},
      {"the main window's height and a panel's place",
       [](Program& p) {
         p.Form1->SetHeight(p.Form1->Height() + 141);
         p.Form1->Panel1.SetTop(p.Form1->Panel1.Top() + 252);
       },
       true},
      {"a selector's items", [](Program& p) { p.Form1->Relations.SetItems({"1. left (3)"}); }, true},
      {"a tag, which changes silently", [](Program& p) { p.Form9->Button4.Tag += 1; }, true},
      {"a menu item added", [](Program& p) { p.Form1->Free1.Add("Extra1", "Extra"); }, false},
  };
  ReusedRun runs;
  runs.SetPutBack(true);
  ReadingRun* r = &runs.Next();
  int fresh = 1;
  for (const Change& c : changes) {
    int clicks = 0;
    r->p.Form9->SaveUnicode.OnClick = [&clicks] { ++clicks; };
    r->p.Form9->Edit15.OnChange = [&clicks] { ++clicks; };
    c.change(r->p);
    const int byTheChange = clicks;
    ReadingRun* next = &runs.Next();
    if (c.keeps) {
      EXPECT_EQ(next, r) << c.what;
      EXPECT_EQ(clicks, byTheChange) << c.what << ": a handler ran when the component was set back";
    } else {
      ++fresh;
    }
    EXPECT_EQ(runs.FreshRuns(), fresh) << c.what;
    r = next;
    MainWindow& m = *r->p.Form1;
    EXPECT_EQ(r->p.Form9->SaveUnicode.Checked(), reference.p.Form9->SaveUnicode.Checked()) << c.what;
    EXPECT_EQ(r->p.Form9->Edit15.Text(), reference.p.Form9->Edit15.Text()) << c.what;
    EXPECT_EQ(m.Free1.Checked(), made.Free1.Checked()) << c.what;
    EXPECT_EQ(m.Free1.Caption(), made.Free1.Caption()) << c.what;
    EXPECT_EQ(m.Free1.Items().size(), made.Free1.Items().size()) << c.what;
    EXPECT_EQ(m.Druginet.Color(), made.Druginet.Color()) << c.what;
    EXPECT_EQ(m.Druginet.Width(), made.Druginet.Width()) << c.what;
    EXPECT_TRUE(m.Druginet.Font() == made.Druginet.Font()) << c.what;
    EXPECT_EQ(m.Druginet.Visible(), made.Druginet.Visible()) << c.what;
    EXPECT_EQ(m.Height(), made.Height()) << c.what;
    EXPECT_EQ(m.Panel1.Top(), made.Panel1.Top()) << c.what;
    EXPECT_EQ(m.Relations.Items(), made.Relations.Items()) << c.what;
    EXPECT_EQ(r->p.Form9->Button4.Tag, reference.p.Form9->Button4.Tag) << c.what;
  }
}

// Setting one component back may change another that was already found as recorded (a radio item
// unchecks its group): that one is looked at again. Two items that were both checked when the run was
// recorded and then made radio items of one group cannot both be set back; the run is dropped, and the
// next run shows both as made.
TEST(ReusedRun, AComponentChangedBySettingAnotherBackIsLookedAtAgain) {
  // Two checked items of one menu, found in the main window's menus.
  auto checkedPair = [](tk::MenuItem& root) -> std::pair<tk::MenuItem*, tk::MenuItem*> {
    std::vector<tk::MenuItem*> todo{&root};
    while (!todo.empty()) {
      tk::MenuItem* m = todo.back();
      todo.pop_back();
      tk::MenuItem* first = nullptr;
      for (const auto& child : m->Items()) {
        todo.push_back(child.get());
        if (!child->Checked() || child->RadioItem) continue;
        if (first == nullptr) first = child.get();
        else return {first, child.get()};
      }
    }
    return {nullptr, nullptr};
  };
  ReusedRun runs;
  runs.SetPutBack(true);
  ReadingRun* r = &runs.Next();
  auto [x, y] = checkedPair(r->p.Form1->Menu());
  ASSERT_NE(x, nullptr);
  const std::string xName = x->Name(), yName = y->Name();
  for (tk::MenuItem* m : {x, y}) {
    m->RadioItem = true;
    m->GroupIndex = 9731;
  }
  // The first is told of a change that leaves it as it was; the second is unchecked. Setting the second
  // back unchecks the first, setting the first back unchecks the second, and so on.
  x->SetCaption(x->Caption());
  y->SetChecked(false);
  r = &runs.Next();
  EXPECT_EQ(runs.FreshRuns(), 2);
  auto [x2, y2] = checkedPair(r->p.Form1->Menu());
  ASSERT_NE(x2, nullptr);
  EXPECT_EQ(x2->Name(), xName);
  EXPECT_EQ(y2->Name(), yName);
}

// A run prepared before its state is recorded gives back what the preparation left, taken back in place
// (put-back) and as a fresh run made when it could not be (without put-back the input's change drops
// it); of the preparation's own traces, the file it wrote and the clock it moved, none is left over.
TEST(ReusedRun, EveryRunStartsFromWhatItsPreparationLeft) {
  ReadingRun reference;
  const bool made = reference.p.Form1->Free1.Checked();
  for (const bool putBack : {true, false}) {
    SCOPED_TRACE(putBack ? "put back" : "a fresh run");
    ReusedRun runs;
    runs.SetPutBack(putBack);
    int prepared = 0;
    runs.SetPrepare([&](ReadingRun& r) {
      ++prepared;
      r.p.Form1->Free1.SetChecked(!made);
      WriteFile(r.dir / "prepared.txt", "x");
      r.clock.now += 1;
    });
    ReadingRun* r = &runs.Next();
    ReadingRun* const first = r;
    for (int input = 0; input < 2; ++input) {
      EXPECT_EQ(r->p.Form1->Free1.Checked(), !made);
      EXPECT_FALSE(std::filesystem::exists(r->dir / "prepared.txt"));
      EXPECT_EQ(r->clock.now, tk::FakeClock().now);
      r->p.Form1->Free1.SetChecked(made);
      r = &runs.Next();
    }
    EXPECT_EQ(r->p.Form1->Free1.Checked(), !made);
    EXPECT_EQ(runs.FreshRuns(), putBack ? 1 : 3);
    EXPECT_EQ(prepared, runs.FreshRuns());
    if (putBack) EXPECT_EQ(r, first);
  }
}

// Without put-back a change of one number of a font is a change, whichever number it is (the font's size
// and colour are compared apart).
TEST(ReusedRun, AFontOfAnotherSizeOrColourIsAChange) {
  ReusedRun runs;
  ReadingRun* r = &runs.Next();
  const tk::FontSpec made = r->p.Form1->Relations.Font();
  tk::FontSpec other = made;
  // The size one up and the colour four down: the same number when the two were packed into one.
  other.size += 1;
  other.color -= 4;
  r->p.Form1->Relations.SetFont(other);
  r = &runs.Next();
  EXPECT_EQ(runs.FreshRuns(), 2);
  EXPECT_TRUE(r->p.Form1->Relations.Font() == made);
}

// The settings fuzz target's round: after an input's settings file, the fresh run's settings file is
// loaded again and the main window's carried settings are set back; with put-back, the next input then
// finds the settings and windows of a fresh run, in the same run. The same when, instead of the load,
// only what put-back and the run's reset do not give back is set back as the load left it once: the
// blockmodeling windows' values and the main window's position and size. The same again on a run that
// loaded the fresh settings before its state was recorded (the fuzz target's way): the next input then
// finds what that load left. Inputs: keys of every reader,
// then every key of the written file with another value (twice, the second time with other values
// again), and a file of the blockmodeling values alone.
TEST(ReusedRun, ASettingsFileReadLeavesNothingAfterTheFreshSettingsAndPutBack) {
 for (const int way : {0, 1, 2}) {
  const bool loadAgain = way == 0, prepared = way == 2;
  SCOPED_TRACE(loadAgain  ? "the fresh settings loaded again"
               : prepared ? "what a load of them left set back, on a run recorded after that load"
                          : "what a load of them left set back");
  auto written = [](ReadingRun& r) {
    const std::string path = r.dir / "written.ini";
    EXPECT_TRUE(SaveSettingsFile(r.p, path));
    std::string bytes = ReadFile(path);
    // The directories are the runs' own.
    for (size_t at; (at = bytes.find(r.dir.path())) != std::string::npos;) bytes.replace(at, r.dir.path().size(), "@");
    return bytes;
  };
  ReusedRun runs;
  runs.SetPutBack(true);
  std::string freshFile;
  SettingsCarry freshCarry;
  BlockmodelSettings freshBlock;
  WindowGeometry geometry;
  auto loadFresh = [&](ReadingRun& run) {
    const std::string fresh = run.dir / "fresh.ini";
    ASSERT_TRUE(SaveSettingsFile(run.p, fresh));
    freshFile = ReadFile(fresh);
    freshCarry = run.p.Form1->Settings;
    ASSERT_TRUE(LoadSettingsFile(run.p, fresh));
    freshBlock = BlockmodelSettingsOf(run.p);
    geometry = GeometryOf(*run.p.Form1);
    run.p.Form1->Settings = freshCarry;
  };
  // What the next input must find: a fresh run's settings and windows, or, on the prepared run, those that
  // a load of the fresh settings leaves.
  ReadingRun reference;
  if (prepared) loadFresh(reference);
  const std::string freshBytes = written(reference);
  const MainWindow& made = *reference.p.Form1;
  if (prepared) runs.SetPrepare(loadFresh);
  ReadingRun& r = runs.Next();
  if (!prepared) loadFresh(r);
  // Keys of every reader: the main window's (switches, colours, a program, the TSP caption, a free
  // integer), the Options window's, the drawing window's, the export defaults' and the report window's.
  const std::string some =
      "Net_Dir /a b\r\nForm1.Free1\r\nForm1.Secondnet\r\nForm1.Width 900\r\nForm1.EP  Ed\r\n/bin/ed\r\n \r\n"
      "TSP.Diagonal Value: 5\r\nForm1.PanelColorsWin64 255\r\nForm1.DropDownColorsWin64 4\r\n"
      "Form1.FontColors 3\r\nForm1.RepeatLastCommand 3\r\nPartitionColors 1 2 3\r\nForm9.CheckBox13\r\n"
      "Form9.CheckBox11\r\nForm9.Edit15.Text 7\r\nForm9.Maskedit1.Text 50\r\nForm8.Edges1.Tag 2\r\n"
      "Form8.SizeofVertices 9\r\nEvery 10 seconds\r\nForm10.ic Red\r\nForm4.Left 5\r\n";
  // Every key of the written file with another value (a switch that is on turned off by its absence, one
  // that is off turned on), then keys the writer does not write.
  std::string every =
      std::string(
           "Net_Dir /a b\r\nExport_Dir /e\r\nMacro_Dir /m\r\nModel_Dir /o\r\nNetReadFilter 3\r\nNetWriteFilter 4\r\n"
           "EpsFilter 2\r\nForm1.Left 7\r\nForm1.Top 8\r\nForm1.Height 300\r\nForm1.Width 900\r\n"
           "Form1.ClientHeight 200\r\nForm1.ClientWidth 800\r\nForm1m.Width 10\r\nForm2m.Height 11\r\n"
           "Form1.RepeatLastCommand 3\r\nForm1.FontSize 9\r\nForm1.Secondnet\r\nForm1.Secondpart\r\nForm1.Thirdpart\r\n"
           "Form1.Secondvect\r\nForm1.Secondperm\r\nForm1.OnlyBlackBorders1\r\nForm1.LongLabelsonTopRight1\r\n"
           "Form1.amongconn1.checked\r\nForm1.IncludeLoops1\r\nForm1.MultipleLines2\r\nForm1.UseMaxinsteadofSum1\r\n"
           "Form1.UpperTriangleonly1\r\nForm1.Includevertexinitsneighourhood1\r\nForm1.ReportMatrix1\r\n"
           "Form1.Normalized4d51\r\nForm1.Free1\r\nForm1.WithoutNormalization1\r\nForm1.NormalizeFlow1\r\n"
           "Form1.NormalizeMax1\r\nForm1.LogarithmicWeights1\r\nForm1.Simple1\r\nForm1.ShortReport1\r\nForm1.Windows7\r\n"
           "Form1.UpdatingClusterwithOriginalVertexNumbers1 5\r\nForm1.FontName Arial\r\nForm1.FontMonospacedName Mono\r\n"
           "Form1.PanelColors 1\r\nForm1.PanelColorsWin64 255\r\nForm1.DropDownColors 2\r\nForm1.DropDownColorsWin64 4\r\n"
           "Form1.FontColors 3\r\nForm1.WebBrowser1.Hint /w\r\nForm1.LocateRGui1.Hint /r\r\nForm1.LocateSPSS1.Hint /s\r\n"
           "Form1.EP  Ed\r\n/bin/ed\r\n-x\r\nTSP.Diagonal Value: 5\r\nTSP.&Number of Additional Vertices: 3\r\n"
           "TSP.Value of Additional vertices: 2\r\nTSP.Change Line Values 0 to: 0.5\r\n"
           "Form9.Maskedit2.Text 2\r\nForm9.Maskedit1.Text 50\r\nForm9.Maskedit3.Text 60\r\nForm9.Edit1.Text 4\r\n"
           "Form9.Edit2.Text 5\r\nForm9.RadioGroup3.ItemIndex 1\r\nForm9.method.ItemIndex 2\r\n"
           "Form9.strategy.ItemIndex 1\r\nForm9.RadioGroup2.ItemIndex 1\r\nForm9.Edit15.Text 7\r\nForm9.alpha.Text 0.3\r\n"
           "Form8.withValues1\r\nForm8.DefinedonInputFile1\r\nForm8.AsDefinedonInputFile1\r\nForm8.SVGwithControls\r\n"
           "Form8.Edges1.Tag 2\r\nForm8.Lines1.Tag 3\r\nForm8.Left 3\r\nForm8.Height 400\r\nForm8.SizeofVertices 9\r\n"
           "Form8.SizeofVertexBorder 2\r\nForm8.LabelStart 2\r\nForm8.LabelStop 4\r\nForm8.SizeofLines 3\r\n"
           "Form8.SizeofArrows 4\r\nForm8.SizeofFont 5\r\nForm8.MarkVerticesUsing 2\r\nForm8.BackGroundColor 5\r\n"
           "Form8.VertexColor 6\r\nForm8.VertexBorder 7\r\nForm8.ArcColor 8\r\nForm8.EdgeColor 9\r\nForm8.FontColor 10\r\n"
           "Form8.FontLinesColor 11\r\nForm8.Stopafterfirstinterrupt1\r\nForm8.Circular1\r\nForm8.Givenz1\r\n"
           "Form8.Similarities2\r\nForm8.realsizes1\r\nMax. 5 iterations\r\nSeconds 3\r\nFruchtFaktor 2.5\r\n"
           "Arrowsinthemiddle1\r\nRedrawduringmoving1\r\nRedrawaftermoving1\r\nRedrawonpaint1\r\nRealProportions1\r\n"
           "ofVertices1\r\nDrawvertex1\r\nDrawattachedlines1\r\nForm8.FruchtRein3D1\r\nUseGrayScale1\r\nUseColors1\r\n"
           "DifferentWidths1\r\nGreyscale1\r\nEvery 10 seconds\r\nForm8.Partition1\r\nForm8.DifferentWidths2\r\n"
           "Form8.SecondPartitionforFont1\r\nForm8.UseThirdPartitionforFontSize1\r\nForm8.SelectedGroup1\r\n"
           "Form10.Left 4\r\nForm10.Top 5\r\nForm10.Width 300\r\nSizeofVertices 7\r\nSizeofLines 2\r\nForm10.Edit6 Red\r\n"
           "Form10.ic Red\r\nForm10.bc Blue\r\nForm10.lc Green\r\nForm10.linc Black\r\nForm10.arcc Yellow\r\n"
           "Form10.fos 9\r\nForm10.bw 3\r\nForm10.lr 2\r\nForm10.xy 2\r\nForm10.Pattern.ItemIndex 1\r\n"
           "Form10.shape.ItemIndex 1\r\nForm10.llc Red\r\nForm10.lfos 8\r\nForm10.Gradients.ItemIndex 1\r\n"
           "Form10.Edit7 Blue\r\nForm10.bck_col1 Red\r\nForm10.effect3d\r\nForm10.OverwriteShapes\r\nForm10.RGBColors\r\n"
           "Form10.StraightLinesOnly1\r\nForm10.bck_col2 Green\r\nForm4.Left 5\r\nForm4.Height 300\r\n"
           "MarkUsingVector\r\nMarkUsingPartition\r\nDecimalPlaces 4\r\nForm9.Left 6\r\nForm9.Width 500\r\n"
           "PartitionColors 1 2 3\r\nPartitionColors2 " + std::string(40 * 2, ' ') + "\r\nRelationColors 39 38\r\n"
           "BlockOutDensity1M 0.3\r\nBlockDiaDensity1M 0.2\r\nBlockOutDensity2M 0.1\r\nBlockMinDomFunReg1M 3\r\n"
           "BlockMinDomFunReg2M 4\r\nBlockRepetitions1M 300\r\nBlockRepetitions2M 400\r\n");
  for (const char* key : {"CheckBox8", "CheckBox9", "CheckBox19", "CheckBox3", "CheckBox10", "CheckBox12", "CheckBox2",
                          "CheckBox17", "CheckBox5", "CheckBox4", "CheckBox6", "CheckBox16", "CheckBox7", "CheckBox11",
                          "CheckBox13", "CheckBox14", "CheckBox15", "ProdHier", "EqualVertexLabelsCheck",
                          "EqualLineLabelsCheck", "RelaxedBalance", "CheckBox18", "SaveUnicode", "IgnoreMissing",
                          "CheckBox1.Checked"})
    every += std::string("Form9.") + key + "\r\n";
  // The same keys again, with other values, and a file of the blockmodeling values alone.
  std::string again = every;
  for (size_t at; (at = again.find(" 3\r\n")) != std::string::npos;) again.replace(at, 4, " 6\r\n");
  const std::string inputs[] = {some, every, again + every, "BlockOutDensity1M 0.1\r\nBlockRepetitions2M 900\r\n"};
  for (const std::string& file : inputs) {
    SCOPED_TRACE(file.substr(0, 60));
    ReadingRun& input = runs.Next();
    ASSERT_EQ(&input, &r);
    WriteFile(input.dir / "input.ini", file);
    ASSERT_TRUE(LoadSettingsFile(input.p, input.dir / "input.ini"));
    ASSERT_NE(written(input), freshBytes);
    if (loadAgain) {
      WriteFile(input.dir / "fresh.ini", freshFile);
      ASSERT_TRUE(LoadSettingsFile(input.p, input.dir / "fresh.ini"));
    } else {
      ApplyBlockmodelSettings(input.p, freshBlock);
      SetGeometry(*input.p.Form1, geometry);
    }
    input.p.Form1->Settings = freshCarry;

    ReadingRun& next = runs.Next();
    EXPECT_EQ(&next, &r);
    EXPECT_EQ(runs.FreshRuns(), 1);
    EXPECT_EQ(written(next), freshBytes);
    const MainWindow& m = *next.p.Form1;
    EXPECT_EQ(m.Settings.PathsFromLoadedFile, made.Settings.PathsFromLoadedFile);
    EXPECT_EQ(m.Settings.Programs.size(), made.Settings.Programs.size());
    EXPECT_EQ(m.Free1.Checked(), made.Free1.Checked());
    EXPECT_EQ(m.Druginet.Visible(), made.Druginet.Visible());
    EXPECT_EQ(m.Relations.Color(), made.Relations.Color());
    EXPECT_EQ(m.Relations.Width(), made.Relations.Width());
    EXPECT_EQ(m.Panel1.Color(), made.Panel1.Color());
    EXPECT_EQ(m.Height(), made.Height());
    EXPECT_EQ(m.RepeatLastCommandComplete1.Tag, made.RepeatLastCommandComplete1.Tag);
    EXPECT_EQ(m.Diagonal1.Caption(), made.Diagonal1.Caption());
    EXPECT_EQ(next.p.Form9->CheckBox13.Checked(), reference.p.Form9->CheckBox13.Checked());
    EXPECT_EQ(next.p.Form9->ProdHier.Enabled(), reference.p.Form9->ProdHier.Enabled());
    EXPECT_EQ(next.p.Form9->CheckBox14.Visible(), reference.p.Form9->CheckBox14.Visible());
    EXPECT_EQ(next.p.state.MaxVerticesToDraw, reference.p.state.MaxVerticesToDraw);
    EXPECT_EQ(next.p.state.SaveVertexLabels, reference.p.state.SaveVertexLabels);
    EXPECT_EQ(next.p.state.InterruptSeconds, reference.p.state.InterruptSeconds);
    const TForm8 &d = *next.p.Form8, &dm = *reference.p.Form8;
    EXPECT_EQ(d.Colors.PartitionColors, dm.Colors.PartitionColors);
    EXPECT_EQ(d.StartPositionMode, dm.StartPositionMode);
    EXPECT_EQ(d.LineValueMode, dm.LineValueMode);
    EXPECT_EQ(d.Maxnumber1.Caption(), dm.Maxnumber1.Caption());
    EXPECT_EQ(d.Next1.Caption(), dm.Next1.Caption());
    EXPECT_EQ(d.ofVertices1.Caption(), dm.ofVertices1.Caption());
    EXPECT_EQ(next.p.ExportDefaults->ic.Color(), reference.p.ExportDefaults->ic.Color());
    EXPECT_EQ(next.p.ExportDefaults->lc.Font().color, reference.p.ExportDefaults->lc.Font().color);
    EXPECT_EQ(next.p.Form4->Left(), reference.p.Form4->Left());
  }
 }
}

}  // namespace
}  // namespace tulvo::testing
