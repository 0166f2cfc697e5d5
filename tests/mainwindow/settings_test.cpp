#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "fixture.h"
#include "drawing/barve.h"
#include "drawing/colorpanels.h"
#include "drawing/draw.h"
#include "drawing/epsdef.h"
#include "macro/runner.h"
#include "mainwindow/blockwindow2m.h"
#include "mainwindow/settings.h"
#include "mainwindow/settingsmenu.h"
#include "mainwindow/startup.h"
#include "mainwindow/unit1.h"
#include "model/objfile.h"
#include "model/readfor.h"
#include "model/reportwindow.h"
#include "model/text.h"

namespace tulvo {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

std::vector<std::string> Lines(const std::string& bytes) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) end = bytes.size();
    out.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

bool SettingsHas(const std::vector<std::string>& lines, const std::string& line) {
  for (const std::string& l : lines)
    if (l == line) return true;
  return false;
}

// Start-up works in the process's current directory: each test starts in a directory of its own.
class Settings : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = tk::CurrentDirectory();
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
  }
  void TearDown() override { EXPECT_EQ(chdir(old_.c_str()), 0); }

  struct Run {
    tk::ScriptedDialogs dialogs;
    tk::FakeClock clock;
    tk::NoEvents events;
    Application p{dialogs, clock, events};
    Run() {
      p.Terminate = [](int) {};
      CreateWindows(p);
    }
    // Every save of a test's also checks that the rows written into a text are the file's bytes.
    std::string Write(const std::string& name) {
      EXPECT_TRUE(SaveSettingsFile(p, name));
      std::string bytes = ReadFile(name), text = "left over from before";
      WriteSettingsText(p, text);
      EXPECT_EQ(text, bytes);
      return bytes;
    }
  };

  TempDir dir_;
  std::string old_;
};

TEST_F(Settings, StartStateRowsInTheirFixedOrder) {
  Run r;
  const std::vector<std::string> lines = Lines(r.Write(dir_ / "a.ini"));
  ASSERT_GE(lines.size(), 100u);
  EXPECT_EQ(lines[0], "Net_Dir " + r.p.state.WorkingDir);
  EXPECT_EQ(lines[4], "NetReadFilter 1");
  EXPECT_EQ(lines[7], "Form1.Left " + std::to_string(r.p.Form1->Left()));
  EXPECT_EQ(lines[13], "Form1m.Width 760");
  EXPECT_EQ(lines[14], "Form2m.Width 760");
  EXPECT_EQ(lines[15], "Form1m.Height 700");
  EXPECT_EQ(lines[16], "Form2m.Height 700");
  EXPECT_EQ(lines[17], "Form1.RepeatLastCommand 0");
  EXPECT_EQ(lines[18], "Form1.FontSize 12");
  // Switch rows at their start state write nothing: Free is checked, Normalize - Flow is the checked
  // radio item.
  EXPECT_EQ(lines[19], "Form1.NormalizeFlow1");
  EXPECT_EQ(lines[20], "Form1.UpdatingClusterwithOriginalVertexNumbers1 2");
  EXPECT_EQ(lines[21], "Form1.FontName MS Sans Serif");
  EXPECT_EQ(lines[23], "Form1.PanelColors 10789024");
  EXPECT_EQ(lines[28], "Form1.WebBrowser1.Hint C:\\Program Files\\Internet Explorer\\iexplore.exe");
  EXPECT_EQ(lines[29], "Form1.LocateRGui1.Hint ");
  EXPECT_EQ(lines[31], "TSP.Diagonal Value: 10000");
  EXPECT_EQ(lines[34], "TSP.Change Line Value 0 to: 0");
  EXPECT_EQ(lines[35], "Form9.Maskedit2.Text     0.0000");
  EXPECT_EQ(lines[36], "Form9.Maskedit1.Text      10000");
  EXPECT_EQ(lines[38], "Form9.Edit1.Text    999999999.00");
  EXPECT_TRUE(SettingsHas(lines, "Form9.RadioGroup3.ItemIndex 4"));
  EXPECT_TRUE(SettingsHas(lines, "Form9.alpha.Text 0.5"));
  EXPECT_TRUE(SettingsHas(lines, "Form8.SizeofVertices 4.0000000000"));
  EXPECT_TRUE(SettingsHas(lines, "FruchtFaktor 1.00"));
  EXPECT_TRUE(SettingsHas(lines, "Max. number: 1"));
  EXPECT_TRUE(SettingsHas(lines, "Every 30 seconds"));
  EXPECT_TRUE(SettingsHas(lines, "Form8.No2"));
  EXPECT_TRUE(SettingsHas(lines, "Form10.ic White"));
  EXPECT_TRUE(SettingsHas(lines, "BlockOutDensity1M 0.5000000000"));
  EXPECT_EQ(lines.back(), "BlockRepetitions2M 100");
  std::string identity = "PartitionColors ";
  for (int k = 0; k < 40; ++k) identity += std::to_string(k) + " ";
  EXPECT_TRUE(SettingsHas(lines, identity));
  // The order of the window blocks: main, Options, drawing, export defaults, report, Options geometry,
  // colour maps, blockmodeling globals.
  auto at = [&](const std::string& prefix) {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].rfind(prefix, 0) == 0) return i;
    return size_t(-1);
  };
  EXPECT_LT(at("TSP."), at("Form9.Maskedit2"));
  EXPECT_LT(at("Form9.RadioGroup2"), at("Form8.Edges1.Tag"));
  EXPECT_LT(at("Form8.FontLinesColor"), at("Form10.Left"));
  EXPECT_LT(at("Form10.Left"), at("Form8.Random1"));
  EXPECT_LT(at("Every 30 seconds"), at("Form10.Top"));
  EXPECT_LT(at("Form10.bck_col2"), at("Form4.Left"));
  EXPECT_LT(at("DecimalPlaces"), at("Form9.Left"));
  EXPECT_LT(at("Form9.ClientWidth"), at("PartitionColors "));
}

TEST_F(Settings, WriteReadWriteGivesTheSameFileAfterChangingEveryKind) {
  Run first;
  MainWindow& m = *first.p.Form1;
  TForm8& d = *first.p.Form8;
  m.Free1.SetChecked(false);                         // check
  m.NormalizeMax1.SetChecked(true);                  // radio
  d.Edges1.Tag = 3;                                  // Tag
  m.Panel6.SetHint("123456");                        // hint
  d.Wait1.SetCaption("Seconds to wait: 5");          // caption
  d.Colors.PartitionColors[3] = 17;                  // colour map
  m.SetLeft(333);                                    // window geometry
  first.p.state.NetDir = "/data/my nets";            // directory, with an inner blank
  m.Settings.Programs.push_back({"Editor", std::string("/usr/bin/ed") + std::string(89, ' '), "-p"});
  first.p.Form9->CheckBox2.SetChecked(true);         // Options window switch
  first.p.Form9->Edit3.SetText("12");                // Options window text
  first.p.ExportDefaults->ic.SetText("Red");
  m.RepeatLastCommandComplete1.Tag = 12;             // remembered count of Repeat Last Command
  // Every row of the blockmodeling windows.
  auto& one = static_cast<TForm1m&>(*first.p.Form1m);
  auto& two = static_cast<Tform2m&>(*first.p.Form2m);
  one.SetWidth(611);
  one.SetHeight(522);
  two.SetWidth(633);
  two.SetHeight(544);
  two.IgnoreDiagonal.SetChecked(true);
  one.Model().offDiagonalDensity = 0.25;
  one.Model().diagonalDensity = 0.875;
  two.Model().density = 0.125;
  one.Model().minDomFunRegSize = 3;
  two.Model().minDomFunRegSize = 4;
  one.Model().repetitions = 250;
  two.Model().repetitions = 300;
  first.Write(dir_ / "tulvo.ini");
  const std::string written = ReadFile(dir_ / "tulvo.ini");

  Run second;  // starts in the same directory and reads the file
  EXPECT_FALSE(second.p.Form1->Free1.Checked());
  EXPECT_TRUE(second.p.Form1->NormalizeMax1.Checked());
  EXPECT_FALSE(second.p.Form1->NormalizeFlow1.Checked());
  EXPECT_EQ(second.p.state.NetDir, "/data/my nets");
  EXPECT_EQ(second.p.Form8->Colors.PartitionColors[3], 17);
  EXPECT_TRUE(second.p.state.AutoReport);
  EXPECT_EQ(second.p.Form1->RepeatLastCommandComplete1.Tag, 12);
  ASSERT_EQ(second.p.Form1->Settings.Programs.size(), 1u);
  EXPECT_EQ(second.p.Form1->Settings.Programs[0].name, "Editor");
  const auto& one2 = static_cast<TForm1m&>(*second.p.Form1m);
  const auto& two2 = static_cast<Tform2m&>(*second.p.Form2m);
  EXPECT_EQ(one2.Width(), 611);
  EXPECT_EQ(one2.Height(), 522);
  EXPECT_EQ(two2.Width(), 633);
  EXPECT_EQ(two2.Height(), 544);
  EXPECT_TRUE(two2.IgnoreDiagonal.Checked());
  EXPECT_DOUBLE_EQ(one2.Model().offDiagonalDensity, 0.25);
  EXPECT_DOUBLE_EQ(one2.Model().diagonalDensity, 0.875);
  EXPECT_DOUBLE_EQ(two2.Model().density, 0.125);
  EXPECT_EQ(one2.Model().minDomFunRegSize, 3);
  EXPECT_EQ(two2.Model().minDomFunRegSize, 4);
  EXPECT_EQ(one2.Model().repetitions, 250);
  EXPECT_EQ(two2.Model().repetitions, 300);
  EXPECT_EQ(one2.Button3.Caption(), "250 repetitions");
  EXPECT_EQ(one2.ListBox1.Items()[Density], " 1.000 density [0.88 0.25]");
  EXPECT_EQ(second.Write(dir_ / "again.ini"), written);
}

// The blockmodeling windows read their rows when they are made: the 1-mode window stops at its height,
// the 2-mode window at its diagonal switch, which checks the box.
TEST_F(Settings, BlockmodelingWindowsReadTheirRowsAtCreation) {
  {
    WriteFile(dir_ / "tulvo.ini", "Form1m.Width 500\r\nForm2m.Height 410\r\nForm1m.Height 400\r\nForm1m.Width 1\r\n");
    Run r;
    EXPECT_EQ(r.p.Form1m->Width(), 500);
    EXPECT_EQ(r.p.Form1m->Height(), 400);
    EXPECT_EQ(r.p.Form2m->Height(), 410);
    EXPECT_FALSE(static_cast<Tform2m&>(*r.p.Form2m).IgnoreDiagonal.Checked());
    EXPECT_FALSE(SettingsHas(Lines(r.Write(dir_ / "a.ini")), "Form2m.IgnoreDiagonal"));
  }
  WriteFile(dir_ / "tulvo.ini", "Form2m.IgnoreDiagonal\r\nForm2m.Width 420\r\n");
  Run r;
  EXPECT_TRUE(static_cast<Tform2m&>(*r.p.Form2m).IgnoreDiagonal.Checked());
  EXPECT_EQ(r.p.Form2m->Width(), 760);
  const std::vector<std::string> lines = Lines(r.Write(dir_ / "b.ini"));
  ASSERT_GT(lines.size(), 18u);
  EXPECT_EQ(lines[17], "Form2m.IgnoreDiagonal");
}

// Every load sets the blockmodeling windows' densities, repetitions and sizes of dom/fun/reg blocks and
// shows them in their lists again: the lists then show the model's values, and hold no current item and
// no selection, whether the file changed the values or left them as they were.
TEST_F(Settings, ALoadShowsTheBlockmodelingValuesAsANewFillingOfTheLists) {
  struct Case {
    const char* what;
    std::vector<std::string> files;  // loaded one after the other
    std::string density1m, density2m;  // the density items of the two windows' weights afterwards
    std::string minSize, repetitions;  // the 1-mode window's captions afterwards
  };
  const std::string minusZero = RealToText(-0.0, 0, 2);
  const Case cases[] = {
      {"the values the windows start with", {"BlockOutDensity1M 0.5\r\nBlockDiaDensity1M 0.75\r\nBlockOutDensity2M 0.75\r\n"},
       " 1.000 density [0.75 0.50]", " 1.000 density [0.75]", "Min. dom/fun/reg size: 1", "100 repetitions"},
      {"a file without them", {"Form1.FontSize 9\r\n"}, " 1.000 density [0.75 0.50]", " 1.000 density [0.75]",
       "Min. dom/fun/reg size: 1", "100 repetitions"},
      {"other values", {"BlockOutDensity1M 0.2\r\nBlockDiaDensity1M 0.3\r\nBlockOutDensity2M 0.4\r\n"
                        "BlockMinDomFunReg1M 3\r\nBlockRepetitions1M 250\r\n"},
       " 1.000 density [0.30 0.20]", " 1.000 density [0.40]", "Min. dom/fun/reg size: 3", "250 repetitions"},
      {"other values, then the start values again",
       {"BlockOutDensity1M 0.2\r\nBlockDiaDensity1M 0.3\r\nBlockOutDensity2M 0.4\r\n",
        "BlockOutDensity1M 0.5\r\nBlockDiaDensity1M 0.75\r\nBlockOutDensity2M 0.75\r\n"},
       " 1.000 density [0.75 0.50]", " 1.000 density [0.75]", "Min. dom/fun/reg size: 1", "100 repetitions"},
      {"the same values twice", {"BlockDiaDensity1M 0.3\r\n", "BlockDiaDensity1M 0.3\r\n"},
       " 1.000 density [0.30 0.50]", " 1.000 density [0.75]", "Min. dom/fun/reg size: 1", "100 repetitions"},
      {"a zero, then a zero with a minus", {"BlockOutDensity1M 0\r\nBlockOutDensity2M 0\r\n",
                                            "BlockOutDensity1M -0\r\nBlockOutDensity2M -0\r\n"},
       " 1.000 density [0.75 " + minusZero + "]", " 1.000 density [" + minusZero + "]", "Min. dom/fun/reg size: 1",
       "100 repetitions"},
  };
  Run fresh;
  const auto& freshOne = static_cast<TForm1m&>(*fresh.p.Form1m);
  const auto& freshTwo = static_cast<Tform2m&>(*fresh.p.Form2m);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run r;
    auto& one = static_cast<TForm1m&>(*r.p.Form1m);
    auto& two = static_cast<Tform2m&>(*r.p.Form2m);
    for (size_t k = 0; k < c.files.size(); ++k) {
      // A current item and a selection in every list before each load.
      for (BlockmodelWindow* w : {static_cast<BlockmodelWindow*>(&one), static_cast<BlockmodelWindow*>(&two)}) {
        w->ListBox1.SetItemIndex(2);
        w->ListBox2.SetItemIndex(1);
        w->ListBox3.SetItemIndex(3);
        w->ListBox3.SetSelected(0, true);
        w->ListBox3.SetSelected(4, true);
      }
      const std::string path = dir_ / ("b" + std::to_string(k) + ".ini");
      WriteFile(path, c.files[k]);
      ASSERT_TRUE(LoadSettingsFile(r.p, path));
    }
    for (auto [w, start, density] : {std::tuple<BlockmodelWindow*, const BlockmodelWindow*, std::string>{&one, &freshOne, c.density1m},
                                     {&two, &freshTwo, c.density2m}}) {
      SCOPED_TRACE(w->Name());
      EXPECT_EQ(w->ListBox3.Items(), start->ListBox3.Items());
      EXPECT_EQ(w->ListBox2.Items(), start->ListBox2.Items());
      std::vector<std::string> weights = start->ListBox1.Items();
      ASSERT_GT(weights.size(), size_t(Density));
      weights[Density] = density;
      EXPECT_EQ(w->ListBox1.Items(), weights);
      for (const tk::ListBox* list : {&w->ListBox1, &w->ListBox2, &w->ListBox3}) {
        EXPECT_EQ(list->ItemIndex(), -1);
        for (int i = 0; i < list->Count(); ++i) EXPECT_FALSE(list->Selected(i)) << i;
      }
    }
    EXPECT_EQ(one.MinDomFunReg.Caption(), c.minSize);
    EXPECT_EQ(one.Button3.Caption(), c.repetitions);
  }
}

// The two check marks of Net > Transform > 2-Mode to 1-Mode are the items themselves, written and read.
TEST_F(Settings, TheTwoModeCheckMarksSurviveTheRun) {
  {
    Run first;
    first.p.Form1->MultipleLines2.SetChecked(true);
    const std::vector<std::string> lines = Lines(first.Write(dir_ / "tulvo.ini"));
    EXPECT_FALSE(SettingsHas(lines, "Form1.IncludeLoops1"));
    EXPECT_TRUE(SettingsHas(lines, "Form1.MultipleLines2"));
  }
  Run second;
  EXPECT_FALSE(second.p.Form1->IncludeLoops1.Checked());
  EXPECT_TRUE(second.p.Form1->MultipleLines2.Checked());
}

// Operations > Blockmodeling*'s two switches start checked, turn over on a click and are written only
// when cleared; the Ulmar item's number (start 2) comes back after the run.
TEST_F(Settings, BlockmodelingSwitchesAndTheUlmarNumberSurviveTheRun) {
  {
    Run first;
    MainWindow& m = *first.p.Form1;
    EXPECT_TRUE(m.Simple1.Checked());
    EXPECT_TRUE(m.ShortReport1.Checked());
    EXPECT_EQ(m.UpdatingClusterwithOriginalVertexNumbers1.Tag, 2);
    std::vector<std::string> lines = Lines(first.Write(dir_ / "start.ini"));
    EXPECT_FALSE(SettingsHas(lines, "Form1.Simple1"));
    EXPECT_FALSE(SettingsHas(lines, "Form1.ShortReport1"));
    EXPECT_TRUE(SettingsHas(lines, "Form1.UpdatingClusterwithOriginalVertexNumbers1 2"));
    m.Simple1.Click();
    EXPECT_FALSE(m.Simple1.Checked());
    m.UpdatingClusterwithOriginalVertexNumbers1.Tag = 0;
    lines = Lines(first.Write(dir_ / "tulvo.ini"));
    EXPECT_TRUE(SettingsHas(lines, "Form1.Simple1"));
    EXPECT_FALSE(SettingsHas(lines, "Form1.ShortReport1"));
    EXPECT_TRUE(SettingsHas(lines, "Form1.UpdatingClusterwithOriginalVertexNumbers1 0"));
  }
  Run second;
  EXPECT_FALSE(second.p.Form1->Simple1.Checked());
  EXPECT_TRUE(second.p.Form1->ShortReport1.Checked());
  EXPECT_EQ(second.p.Form1->UpdatingClusterwithOriginalVertexNumbers1.Tag, 0);
  second.p.Form1->ShortReport1.Click();
  second.p.Form1->Simple1.Click();
  const std::vector<std::string> lines = Lines(second.Write(dir_ / "again.ini"));
  EXPECT_FALSE(SettingsHas(lines, "Form1.Simple1"));
  EXPECT_TRUE(SettingsHas(lines, "Form1.ShortReport1"));
}

TEST_F(Settings, AFileWithOnlyFree1ClearsThatMarkAndNothingElse) {
  std::string start;
  {
    Run r;
    start = r.Write(dir_ / "start.ini");
  }
  WriteFile(dir_ / "tulvo.ini", "Form1.Free1\r\n");
  Run r;
  EXPECT_FALSE(r.p.Form1->Free1.Checked());
  std::string expected = start;
  const std::string flow = "Form1.NormalizeFlow1\r\n";
  expected.insert(expected.find(flow), "Form1.Free1\r\n");
  EXPECT_EQ(r.Write(dir_ / "after.ini"), expected);
}

TEST_F(Settings, MainWindowKeysEdgeCases) {
  Run r;
  std::string identity;
  WriteFile(dir_ / "e.ini",
            "Net_Dir /a b/c\r\n"
            "Form1.Left\r\n"
            "form1.top 77\r\n"
            "BlockRepetitions1M 5\r\n"
            "BlockRepetitions2M 250\r\n"
            "PartitionColors 3 2 1\r\n"
            "RelationColors 99 -4 " + std::string(30, '7') + "\r\n"
            "Form1.EP  My Program\r\n"
            "/bin/prog\r\n"
            " \r\n"
            "TSP.Diagonal Value: 500\r\n"
            "Form1.Secondnet\r\n");
  r.p.Form8->Colors.PartitionColors[0] = 9;
  const int top = r.p.Form1->Top();
  ReadMainWindowSettings(r.p, dir_ / "e.ini");
  EXPECT_EQ(r.p.state.NetDir, "/a b/c");
  EXPECT_EQ(r.p.Form1->Left(), 0);
  EXPECT_EQ(r.p.Form1->Top(), top);  // the key in other letter case is skipped
  EXPECT_EQ(r.p.Form1m != nullptr ? static_cast<TForm1m&>(*r.p.Form1m).Model().repetitions : 0, 100);
  EXPECT_EQ(r.p.Form2m != nullptr ? static_cast<Tform2m&>(*r.p.Form2m).Model().repetitions : 0, 250);
  for (int k = 0; k < 40; ++k) EXPECT_EQ(r.p.Form8->Colors.PartitionColors[size_t(k)], k);
  for (int k = 0; k < 40; ++k) EXPECT_EQ(r.p.Form8->Colors.RelationColors[size_t(k)], k);
  ASSERT_EQ(r.p.Form1->Settings.Programs.size(), 1u);
  EXPECT_EQ(r.p.Form1->Settings.Programs[0].name, "My Program");
  EXPECT_EQ(r.p.Form1->Settings.Programs[0].path, "/bin/prog");
  EXPECT_EQ(r.p.Form1->Diagonal1.Caption(), "Diagonal Value: 500");
  EXPECT_FALSE(r.p.Form1->Druginet.Visible());
  // A file without the key shows the selector again.
  WriteFile(dir_ / "f.ini", "Form1.FontSize 10\r\n");
  ReadMainWindowSettings(r.p, dir_ / "f.ini");
  EXPECT_TRUE(r.p.Form1->Druginet.Visible());
}

// The number of a TSP option is its line's next ten characters, not bytes: a caption cut inside a
// character would be written as bytes that are no UTF-8, read back as Latin-1 and cut again elsewhere.
TEST_F(Settings, TspOptionNumbersAreCutAtCharactersAndReadBackTheSame) {
  Run r;
  WriteFile(dir_ / "t.ini", "TSP.Diagonal Value: 1\xc3\xa9\xc3\xa9\xc3\xa9" "23456789\r\n");
  ReadMainWindowSettings(r.p, dir_ / "t.ini");
  EXPECT_EQ(r.p.Form1->Diagonal1.Caption(), "Diagonal Value: 1\xc3\xa9\xc3\xa9\xc3\xa9" "234567");
  // Not UTF-8: the line is Latin-1, and its tenth character is the o with acute accent.
  WriteFile(dir_ / "u.ini", "TSP.Diagonal Value: abcdefghi\xf3\x93\x8a\r\n");
  ReadMainWindowSettings(r.p, dir_ / "u.ini");
  EXPECT_EQ(r.p.Form1->Diagonal1.Caption(), "Diagonal Value: abcdefghi\xc3\xb3");
  const std::string once = r.Write(dir_ / "once.ini");
  ReadMainWindowSettings(r.p, dir_ / "once.ini");
  EXPECT_EQ(r.Write(dir_ / "twice.ini"), once);
}

// A TSP option's number replaces the one its caption ends in, whatever their lengths; read again it
// leaves the caption as it is.
TEST_F(Settings, TspOptionNumbersReplaceTheCaptionsNumberOfAnyLength) {
  struct Case {
    const char* what;
    std::vector<std::string> numbers;  // the rows' numbers, read one after the other
    std::string caption;               // Diagonal1's afterwards
  };
  const Case cases[] = {
      {"one number", {"42"}, "Diagonal Value: 42"},
      {"a shorter one after a longer one", {"123456", "12"}, "Diagonal Value: 12"},
      {"a longer one after a shorter one", {"12", "123456"}, "Diagonal Value: 123456"},
      {"the same one twice", {"77", "77"}, "Diagonal Value: 77"},
      {"the same digits but one", {"7777", "777"}, "Diagonal Value: 777"},
      {"one of more than ten characters", {"1234567890123"}, "Diagonal Value: 1234567890"},
      {"none", {""}, "Diagonal Value: "},
      {"one after none", {"", "5"}, "Diagonal Value: 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run r;
    for (const std::string& number : c.numbers) {
      WriteFile(dir_ / "t.ini", "TSP.Diagonal Value: " + number + "\r\n");
      ReadMainWindowSettings(r.p, dir_ / "t.ini");
    }
    EXPECT_EQ(r.p.Form1->Diagonal1.Caption(), c.caption);
  }
}

// The main window's position and size rows, any of them in any order, leave the window and its lists
// where setting the rows' values in turn leaves them (each running the window's resize handler), with
// the lists laid out after them, as a load ends.
TEST_F(Settings, MainWindowPositionAndSizeRowsLeaveWhatSettingThemInTurnLeaves) {
  enum Kind { Left, Top, Height, Width, ClientHeight, ClientWidth };
  struct Row {
    Kind kind;
    int value;  // in the file
    int set;    // what the window is given: a position within +-100000, a size within 0..100000
  };
  struct Case {
    const char* what;
    std::vector<Row> rows;
  };
  const Case cases[] = {
      {"none", {}},
      {"each once, in the writer's order",
       {{Left, 10, 10}, {Top, 20, 20}, {Height, 300, 300}, {Width, 700, 700}, {ClientHeight, 250, 250},
        {ClientWidth, 600, 600}}},
      {"the width after the client width", {{ClientWidth, 500, 500}, {Width, 800, 800}}},
      {"the client width after the width", {{Width, 800, 800}, {ClientWidth, 500, 500}}},
      {"a height only", {{Height, 90, 90}}},
      {"a client height after a height", {{Height, 900, 900}, {ClientHeight, 40, 40}}},
      {"a position twice", {{Left, 5, 5}, {Top, 6, 6}, {Left, -7, -7}, {Top, 8, 8}}},
      {"values beyond the screen",
       {{Width, -5, 0}, {Left, -200000, -100000}, {Top, 200000, 100000}, {ClientHeight, -7, 0},
        {ClientWidth, 300000, 100000}}},
      {"a narrow window", {{ClientWidth, 3, 3}}},
  };
  const std::string keys[] = {"Form1.Left", "Form1.Top", "Form1.Height", "Form1.Width", "Form1.ClientHeight",
                              "Form1.ClientWidth"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run read, reference;
    std::string file;
    for (const Row& row : c.rows) file += keys[row.kind] + " " + std::to_string(row.value) + "\r\n";
    WriteFile(dir_ / "g.ini", file);
    ReadMainWindowSettings(read.p, dir_ / "g.ini");
    MainWindow& m = *reference.p.Form1;
    for (const Row& row : c.rows) {
      switch (row.kind) {
        case Left: m.SetLeft(row.set); break;
        case Top: m.SetTop(row.set); break;
        case Height: m.SetHeight(row.set); break;
        case Width: m.SetWidth(row.set); break;
        case ClientHeight: m.SetClientHeight(row.set); break;
        case ClientWidth: m.SetClientWidth(row.set); break;
      }
    }
    m.LayoutListPanels();
    const MainWindow& w = *read.p.Form1;
    EXPECT_EQ(w.Left(), m.Left());
    EXPECT_EQ(w.Top(), m.Top());
    EXPECT_EQ(w.Width(), m.Width());
    EXPECT_EQ(w.Height(), m.Height());
    auto controls = [](const MainWindow& x) {
      return std::vector<const tk::Control*>{&x.Panel1, &x.Panel2, &x.Panel3, &x.Panel5, &x.Panel6, &x.Panel7,
                                             &x.Relations, &x.Druginet, &x.Clustering, &x.Drugipart,
                                             &x.TretjiPart, &x.Permutation, &x.Drugiperm, &x.Cluster,
                                             &x.Hierarchy, &x.Vector, &x.Drugivekt};
    };
    const std::vector<const tk::Control*> got = controls(w), want = controls(m);
    for (size_t k = 0; k < got.size(); ++k) {
      SCOPED_TRACE(got[k]->Name());
      EXPECT_EQ(got[k]->Left(), want[k]->Left());
      EXPECT_EQ(got[k]->Top(), want[k]->Top());
      EXPECT_EQ(got[k]->Width(), want[k]->Width());
      EXPECT_EQ(got[k]->Height(), want[k]->Height());
    }
  }
}

// The export defaults' colour rows and the label radius, in any order, leave every colour field, and the
// label fields' backgrounds that follow them, as showing each row's colour in turn does (the picker's
// way, which refreshes the label background every time).
TEST_F(Settings, ExportDefaultsColourRowsLeaveWhatShowingThemInTurnLeaves) {
  struct Row {
    const char* key;  // after "Form10."
    int tag;          // the field's picker Tag; 0 for the label radius
    const char* value;
  };
  struct Case {
    const char* what;
    std::vector<Row> rows;
  };
  const Case cases[] = {
      {"none", {}},
      {"every field once",
       {{"ic", 1, "Red"}, {"bc", 2, "Blue"}, {"lc", 3, "Green"}, {"linc", 4, "Black"}, {"arcc", 5, "Yellow"},
        {"llc", 6, "White"}, {"Edit6", 8, "Orange"}, {"Edit7", 9, "Gray"}, {"bck_col1", 10, "No"},
        {"bck_col2", 11, "Cyan"}}},
      {"the label radius last, not 0", {{"Edit6", 8, "Red"}, {"ic", 1, "Blue"}, {"lr", 0, "2"}}},
      {"the label radius first, then the colours", {{"lr", 0, "3"}, {"ic", 1, "Blue"}, {"Edit6", 8, "Red"}}},
      {"the label radius 0 between", {{"Edit6", 8, "Red"}, {"lr", 0, "0"}, {"ic", 1, "Blue"}}},
      {"a field twice", {{"lc", 3, "Red"}, {"ic", 1, "Black"}, {"lc", 3, "White"}}},
      {"words of no colour", {{"ic", 1, "Nothing"}, {"bc", 2, "RGBzz0000"}, {"lc", 3, ""}}},
      {"the same name again", {{"ic", 1, "Red"}, {"ic", 1, "Red"}, {"Edit6", 8, "No"}, {"Edit6", 8, "No"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run read, reference;
    std::string file;
    for (const Row& row : c.rows) file += std::string("Form10.") + row.key + " " + row.value + "\r\n";
    ASSERT_TRUE(LoadSettingsFile(read.p, SettingsFile(std::string(file))));
    TForm10& e = *reference.p.ExportDefaults;
    for (const Row& row : c.rows) {
      if (row.tag == 0) {
        e.lr.SetTextIfChanged(row.value);
      } else {
        e.FieldOfTag(row.tag)->SetTextIfChanged(row.value);
        e.ShowFieldColor(row.tag, row.value);
      }
    }
    const TForm10& got = *read.p.ExportDefaults;
    for (int tag : {1, 2, 3, 4, 5, 6, 8, 9, 10, 11}) {
      SCOPED_TRACE(tag);
      const tk::Edit* g = const_cast<TForm10&>(got).FieldOfTag(tag);
      const tk::Edit* w = e.FieldOfTag(tag);
      EXPECT_EQ(g->Text(), w->Text());
      EXPECT_EQ(g->Color(), w->Color());
      EXPECT_EQ(g->Font().color, w->Font().color);
    }
  }
}

// A program's name is cut at 200 characters, not bytes, and reads back the same: cut inside a character it
// was written as bytes that are no UTF-8, read back as Latin-1 and grew at every save.
TEST_F(Settings, ProgramNamesAreCutAtCharactersAndReadBackTheSame) {
  Run r;
  const std::string name = std::string(199, 'a') + "\xc3\xa9" + "bc";
  WriteFile(dir_ / "p.ini", "Form1.EP  " + name + "\r\n/bin/prog\r\n \r\n");
  ReadMainWindowSettings(r.p, dir_ / "p.ini");
  ASSERT_EQ(r.p.Form1->Settings.Programs.size(), 1u);
  EXPECT_EQ(r.p.Form1->Settings.Programs[0].name, std::string(199, 'a') + "\xc3\xa9");
  // Not UTF-8: the line is Latin-1, each byte a character of two bytes in UTF-8.
  Run l;
  WriteFile(dir_ / "l.ini", "Form1.EP  " + std::string(250, '\xff') + "\r\n/bin/prog\r\n \r\n");
  ReadMainWindowSettings(l.p, dir_ / "l.ini");
  ASSERT_EQ(l.p.Form1->Settings.Programs.size(), 1u);
  std::string want;
  for (int k = 0; k < 200; ++k) want += "\xc3\xbf";
  EXPECT_EQ(l.p.Form1->Settings.Programs[0].name, want);
  const std::string once = l.Write(dir_ / "once.ini");
  Run again;
  ReadMainWindowSettings(again.p, dir_ / "once.ini");
  EXPECT_EQ(again.Write(dir_ / "twice.ini"), once);
}

// A colour map is written entry by entry in plain decimal, each with its blank, whatever byte an entry
// holds: one, two and three digits, the largest byte, and another map's entries beside it.
TEST_F(Settings, ColourMapEntriesOfEveryWidthAreWrittenInDecimal) {
  Run r;
  ClassColorMaps& maps = r.p.Form8->Colors;
  for (size_t k = 0; k < 40; ++k) {
    maps.PartitionColors[k] = uint8_t(39 - k);
    maps.RelationColors[k] = uint8_t(k * 6 + 21);  // 21 .. 255
    maps.PartitionColors2[k] = uint8_t(k == 0 ? 100 : k);
  }
  const std::vector<std::string> lines = Lines(r.Write(dir_ / "maps.ini"));
  std::string reversed = "PartitionColors ", relations = "RelationColors ", second = "PartitionColors2 100 ";
  for (int k = 0; k < 40; ++k) {
    reversed += std::to_string(39 - k) + " ";
    relations += std::to_string(k * 6 + 21) + " ";
    if (k > 0) second += std::to_string(k) + " ";
  }
  EXPECT_TRUE(SettingsHas(lines, reversed));
  EXPECT_TRUE(SettingsHas(lines, relations));
  EXPECT_TRUE(SettingsHas(lines, second));
}

TEST_F(Settings, ColourMapEntriesOutOfRangeAreClamped) {
  Run r;
  std::string line = "PartitionColors2 ";
  for (int k = 0; k < 40; ++k) line += std::to_string(k == 5 ? 200 : k == 6 ? -3 : 39 - k) + " ";
  WriteFile(dir_ / "m.ini", line + "\r\n");
  ReadMainWindowSettings(r.p, dir_ / "m.ini");
  EXPECT_EQ(r.p.Form8->Colors.PartitionColors2[5], 39);
  EXPECT_EQ(r.p.Form8->Colors.PartitionColors2[6], 0);
  EXPECT_EQ(r.p.Form8->Colors.PartitionColors2[0], 39);
}

// A colour map line's tokens: whole numbers (of any length, a minus, leading zeros) taken into 0..39, any
// other word as 0, a quoted token as what it quotes; fewer than 40 tokens give the identity, tokens after
// the 40th are passed over.
TEST_F(Settings, ColourMapLinesTokenByToken) {
  auto numbers = [](int count, int first) {
    std::string s;
    for (int k = 0; k < count; ++k) s += std::to_string((first + k) % 40) + " ";
    return s;
  };
  std::array<uint8_t, 40> identity{}, shifted{};
  for (int k = 0; k < 40; ++k) identity[size_t(k)] = uint8_t(k), shifted[size_t(k)] = uint8_t((k + 1) % 40);
  auto with = [&](std::array<uint8_t, 40> m, size_t at, uint8_t v) { m[at] = v; return m; };
  struct Case {
    const char* what;
    std::string values;  // behind "RelationColors"
    std::array<uint8_t, 40> map;
  };
  const Case cases[] = {
      {"as written", " " + numbers(40, 1), shifted},
      {"without the last blank", " " + numbers(40, 1).substr(0, numbers(40, 1).size() - 1), shifted},
      {"more blanks, a leading zero", "    01  " + numbers(39, 2), shifted},
      {"nine digits", " 123456789 " + numbers(39, 2), with(shifted, 0, 39)},
      {"ten digits", " 0000000007 " + numbers(39, 2), with(shifted, 0, 7)},
      {"beyond a whole number", " 99999999999 " + numbers(39, 2), with(shifted, 0, 0)},
      {"a minus", " -3 " + numbers(39, 2), with(shifted, 0, 0)},
      {"a plus opens a quote that runs to the line's end", " 1 +3 " + numbers(38, 3), identity},
      {"a word", " 1 x " + numbers(38, 3), with(shifted, 1, 0)},
      {"a number and a letter", " 1 2a " + numbers(38, 3), with(shifted, 1, 0)},
      {"a tab inside a token", " 1\t2 " + numbers(39, 2), with(shifted, 0, 0)},
      {"a quoted number", " 1 '2' " + numbers(38, 3), shifted},
      {"39 numbers", " " + numbers(39, 1), identity},
      {"39 numbers and a word, taken as 0", " " + numbers(39, 1) + "x", shifted},
      {"40 numbers and more", " " + numbers(40, 1) + "x 'y", shifted},
      {"an empty quote ends the line", " 1 2 '' " + numbers(37, 3), identity},
      {"nothing", "", identity},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run r;
    WriteFile(dir_ / "m.ini", "RelationColors" + c.values + "\r\n");
    ReadMainWindowSettings(r.p, dir_ / "m.ini");
    EXPECT_EQ(r.p.Form8->Colors.RelationColors, c.map);
  }
}

TEST_F(Settings, OptionsWindowRulesHoldWhileReading) {
  Run r;
  OptionsWindow& o = *r.p.Form9;
  // Clearing the labels box while coordinates are saved: one warning, both cleared.
  o.CheckBox1.SetChecked(false);
  ASSERT_EQ(r.dialogs.shown.size(), 1u);
  EXPECT_EQ(r.dialogs.shown[0].text, "Coordinates cannot be saved if vertices labels are not saved!");
  EXPECT_FALSE(o.CheckBox12.Checked());
  EXPECT_FALSE(r.p.state.SaveVertexLabels);
  o.CheckBox12.SetChecked(true);
  EXPECT_EQ(r.dialogs.shown.size(), 2u);
  EXPECT_FALSE(o.CheckBox12.Checked());

  WriteFile(dir_ / "o.ini",
            "Form9.CheckBox13\r\nForm9.CheckBox11\r\nForm9.Maskedit1.Text abc\r\nForm9.CheckBox3\r\n"
            "Form9.RadioGroup3.ItemIndex 77\r\nForm9.Edit1.Text -5\r\nForm9.RelaxedBalance\r\n");
  o.ReadOptionsSettings(dir_ / "o.ini");
  EXPECT_TRUE(o.ProdHier.Visible());
  EXPECT_TRUE(o.ProdHier.Checked());
  EXPECT_FALSE(o.CheckBox14.Visible());
  EXPECT_EQ(r.p.state.MaxVerticesToDraw, 0);
  EXPECT_FALSE(r.p.state.GedcomAsPgraph);
  EXPECT_EQ(o.RadioGroup3.ItemIndex(), 4);
  EXPECT_EQ(o.Edit1.Text(), "          -5.00");
  EXPECT_TRUE(o.Edit13.Visible());
  o.CheckBox13.SetChecked(true);
  EXPECT_FALSE(o.ProdHier.Visible());
}

TEST_F(Settings, DendrogramFieldPrompts) {
  Run r;
  OptionsWindow& o = *r.p.Form9;
  r.dialogs.Expect(tk::Answer::Typed("0"));
  o.Edit3.OnClick();
  EXPECT_EQ(o.Edit3.Text(), "Default");
  r.dialogs.Expect(tk::Answer::Typed("-3"));
  o.Edit3.OnClick();
  EXPECT_EQ(o.Edit3.Text(), "Default");
  r.dialogs.Expect(tk::Answer::Typed("7"));
  o.Edit3.OnClick();
  EXPECT_EQ(o.Edit3.Text(), "7");
  r.dialogs.Expect(tk::Answer::Typed("0"));
  o.Edit15.OnClick();
  EXPECT_EQ(o.Edit15.Text(), "10");
}

TEST_F(Settings, SignedGraphFieldsAskWithinTheirRanges) {
  Run r;
  OptionsWindow& o = *r.p.Form9;
  r.dialogs.Expect(tk::Answer::Typed("2"));
  r.dialogs.Expect(tk::Answer::Typed("0.3"));
  o.alpha.OnClick();
  EXPECT_EQ(o.alpha.Text(), "0.30");
  r.dialogs.Expect(tk::Answer::Typed("-1"));
  r.dialogs.Expect(tk::Answer::Typed("250"));
  o.Edit10.OnClick();
  EXPECT_EQ(o.Edit10.Text(), "250");
  r.dialogs.Expect(tk::Answer{tk::Answer::Cancel});
  o.Edit14.OnClick();
  EXPECT_EQ(o.Edit14.Text(), "0.01");
}

TEST_F(Settings, SaveIniAndLoadIniReplay) {
  {
    Run r;
    r.p.Form9->SaveUnicode.SetChecked(true);
    ASSERT_TRUE(RunMacroFile(r.p, "", FileRunState(r.p), "SAVEINI \"my.ini\""));
    EXPECT_NE(ReadFile(dir_ / "my.ini").find("Form9.SaveUnicode\r\n"), std::string::npos);
    EXPECT_NE(ReadFile(r.p.state.LogFile).find("SAVEINI \"my.ini\"\r\n"), std::string::npos);
  }
  Run r;
  EXPECT_FALSE(r.p.Form9->SaveUnicode.Checked());
  ASSERT_TRUE(RunMacroFile(r.p, "", FileRunState(r.p), "LOADINI \"my.ini\""));
  EXPECT_TRUE(r.p.Form9->SaveUnicode.Checked());
  EXPECT_NE(ReadFile(r.p.state.LogFile).find("LOADINI \"my.ini\"\r\n"), std::string::npos);
  EXPECT_FALSE(RunMacroFile(r.p, "", FileRunState(r.p), "LOADINI \"missing.ini\""));
}

TEST_F(Settings, ClosingWritesTulvoIniAndAFailedWriteKeepsTheOldFile) {
  {
    Run r;
    r.p.Form9->CheckBox2.SetChecked(true);
    r.p.Form1->FormClose();
  }
  const std::string written = ReadFile(dir_ / "tulvo.ini");
  EXPECT_NE(written.find("Form9.CheckBox2\r\n"), std::string::npos);
  Run r;
  EXPECT_TRUE(r.p.state.AutoReport);
  // A name that cannot be created leaves nothing behind and reports.
  EXPECT_FALSE(SaveSettingsFile(r.p, dir_ / "no-such-dir/x.ini"));
  EXPECT_EQ(ReadFile(dir_ / "tulvo.ini"), written);
}

TEST_F(Settings, ColourPanelsExchangeTwoClassesAndLoadPresets) {
  Run r;
  OptionsWindow& o = *r.p.Form9;
  TForm8& d = *r.p.Form8;
  d.Vertices2.OnClick();
  EXPECT_TRUE(o.GroupBox3.Visible());
  EXPECT_FALSE(o.GroupBox1.Visible());
  EXPECT_EQ(o.Button1.Caption(), "Default Vertex Colors");
  ClassColorMap& map = d.Colors.PartitionColors;
  const int colour5 = o.ColorPanels[5]->Color(), colour12 = o.ColorPanels[12]->Color();
  r.dialogs.Expect(tk::Answer::Typed("12"));
  o.ColorPanels[5]->OnClick();
  EXPECT_EQ(map[5], 12);
  EXPECT_EQ(map[12], 5);
  EXPECT_EQ(o.ColorPanels[5]->Color(), colour12);
  EXPECT_EQ(o.ColorPanels[12]->Color(), colour5);
  // An answer outside 0..39 asks again; Cancel changes nothing.
  r.dialogs.Expect(tk::Answer::Typed("40"));
  r.dialogs.Expect(tk::Answer{tk::Answer::Cancel});
  o.ColorPanels[3]->OnClick();
  EXPECT_EQ(map[3], 3);
  // Class 1 gets entry 13, "Black": its number shows in white.
  r.dialogs.Expect(tk::Answer::Typed("13"));
  o.ColorPanels[1]->OnClick();
  EXPECT_EQ(o.ColorPanels[1]->Font().color, 16777215);
  EXPECT_EQ(o.ColorPanels[1]->Hint(), std::string(kClassColors[13].s));

  // Grey scale 2 on the font map changes that map only; classes 0..10 run from white to black.
  const ClassColorMap vertices = map;
  d.Font2.OnClick();
  o.Button3.OnClick();
  EXPECT_EQ(d.Colors.PartitionColors2[0], 6);
  EXPECT_EQ(d.Colors.PartitionColors2[10], 13);
  EXPECT_EQ(map, vertices);
  // Copy while the relation map is edited: the relation colours become the vertex colours.
  d.RelationColors1.OnClick();
  o.Button5.OnClick();
  EXPECT_EQ(d.Colors.RelationColors, vertices);
  o.Button1.OnClick();
  EXPECT_EQ(d.Colors.RelationColors[1], 13);
  EXPECT_EQ(d.Colors.RelationColors[13], 1);
  EXPECT_EQ(d.Colors.RelationColors[3], 3);
}

// Every reader picks its own keys out of the whole file, line by line: exactly, letter case included; a
// key that comes again sets its value again (switches and appending captions act each time); a line's
// key is its first word as the readers scan it (leading blanks skipped, "-" ends it, a tab does not); a
// missing value reads as empty text or 0; keys of no reader change nothing.
TEST_F(Settings, EachReaderTakesItsKeysLineByLine) {
  using namespace std::string_literals;
  struct Case {
    const char* what;
    std::string file;
    std::function<void(Program&)> check;
  };
  const Case cases[] = {
      {"a later line of a value key wins", "Form1.FontSize 10\r\nForm8.SizeofVertices 3.5\r\nForm4.Width 321\r\n"
       "Form9.Edit3.Text 12\r\nForm10.lr 2\r\nForm1.FontSize 14\r\nForm8.SizeofVertices 6\r\nForm4.Width 345\r\n"
       "Form9.Edit3.Text 15\r\nForm10.lr 4\r\n",
       [](Program& p) {
         EXPECT_EQ(p.state.FontSize, 14);
         EXPECT_DOUBLE_EQ(p.Form8->SizeofVertices, 6);
         EXPECT_EQ(p.Form4->Width(), 345);
         EXPECT_EQ(p.Form9->Edit3.Text(), "15");
         EXPECT_EQ(p.ExportDefaults->lr.Text(), "4");
       }},
      {"the Options window's fields show the values of their last keys", "Form9.Maskedit1.Text 50\r\n"
       "Form9.Edit1.Text 2\r\nForm9.Maskedit2.Text 0.5\r\nForm9.Maskedit1.Text 70\r\nForm9.Edit2.Text -1.25\r\n",
       [](Program& p) {
         EXPECT_EQ(p.state.MaxVerticesToDraw, 70);
         EXPECT_EQ(p.Form9->MaskEdit1.Text(), "        70");
         EXPECT_EQ(p.Form9->MaskEdit2.Text(), "    0.5000");
         EXPECT_EQ(p.Form9->Edit1.Text(), "           2.00");
         EXPECT_EQ(p.Form9->Edit2.Text(), "          -1.25");
         EXPECT_EQ(p.Form9->MaskEdit3.Text(), std::string(10 - std::to_string(p.state.LargeNetworkLimit).size(), ' ') +
                                                   std::to_string(p.state.LargeNetworkLimit));
       }},
      {"a switch or caption key acts at every line", "ofVertices1\r\nForm8.Given1\r\nofVertices1\r\nForm8.Random1\r\n",
       [](Program& p) {
         EXPECT_TRUE(p.Form8->ofVertices1.Checked());
         EXPECT_EQ(p.Form8->ofVertices1.Caption(), "of Vertices (AutoSize) (AutoSize)");
         EXPECT_EQ(p.Form8->StartPositionMode, 'r');
       }},
      {"other letter case, a longer or a shorter key", "form1.fontsize 9\r\nFORM8.LABELSTART 5\r\nForm4.Widths 99\r\n"
       "Form9.Edit3 7\r\nForm10.lrr 8\r\nForm8.LabelStar 6\r\nForm10.Effect3d\r\n",
       [](Program& p) {
         EXPECT_EQ(p.state.FontSize, 12);
         EXPECT_EQ(p.Form8->LabelStart, 1);
         EXPECT_EQ(p.Form9->Edit3.Text(), "Default");
         EXPECT_NE(p.ExportDefaults->lr.Text(), "8");
         EXPECT_FALSE(p.ExportDefaults->effect3d.Checked());
       }},
      {"blanks before the key and between key and value",
       "   Form1.FontSize 9\r\nForm8.LabelStart     42\r\nForm10.lphi   7\r\n Form4.Width  300\r\n",
       [](Program& p) {
         EXPECT_EQ(p.state.FontSize, 9);
         EXPECT_EQ(p.Form8->LabelStart, 42);
         EXPECT_EQ(p.ExportDefaults->lphi.Text(), "  7");  // the rest after one separator
         EXPECT_EQ(p.Form4->Width(), 300);
       }},
      {"a tab is part of the key, a \"-\" ends it", "Form1.FontSize\t9\r\nForm8.LabelStart-5\r\nForm1.Left-8\r\n"
       "Form4.Width-2\r\n",
       [](Program& p) {
         EXPECT_EQ(p.state.FontSize, 12);
         EXPECT_EQ(p.Form8->LabelStart, 5);  // the drawing window's value skips the "-" too
         EXPECT_EQ(p.Form1->Left(), -8);     // the main window's value keeps it as a sign
         EXPECT_EQ(p.Form4->Width(), -2);    // the report window's as well
       }},
      // The main window reads the file as the others do, from its one opening: past the byte-order mark,
      // a line of Latin-1 as such; a line longer than a settings line may be (here over a megabyte) ends
      // its reading, not that of the drawing window, the export defaults and the report window.
      {"a marked file with a Latin-1 line, a line too long and no last line end",
       "\xEF\xBB\xBFNet_Dir /d\xe9j\xe0\r\nForm1.FontSize 9\r\nZ" + std::string(1200000, 'a') +
           "\r\nForm1.FontSize 11\r\nForm8.LabelStart 42\r\nForm10.lr 5\r\nForm4.Width 300",
       [](Program& p) {
         EXPECT_EQ(p.state.NetDir, "/d\xc3\xa9j\xc3\xa0");
         EXPECT_EQ(p.state.FontSize, 9);
         EXPECT_EQ(p.Form8->LabelStart, 42);
         EXPECT_EQ(p.ExportDefaults->lr.Text(), "5");
         EXPECT_EQ(p.Form4->Width(), 300);
       }},
      // A lone carriage return ends no line; one just before a line feed or at the end of the file is not
      // part of the line, a second one is.
      {"carriage returns", "Form1.FontSize 9\rForm8.LabelStart 42\r\nForm10.lr 5\r\r\nForm4.Width 300\r\n"
       "Form10.lphi 7\r",
       [](Program& p) {
         EXPECT_EQ(p.state.FontSize, 12);  // its value is "9\rForm8.LabelStart", no number
         EXPECT_EQ(p.Form8->LabelStart, 1);
         EXPECT_EQ(p.ExportDefaults->lr.Text(), "5\r");
         EXPECT_EQ(p.Form4->Width(), 300);
         EXPECT_EQ(p.ExportDefaults->lphi.Text(), "7");
       }},
      {"line feeds alone and NUL bytes",
       "Form1.FontSize 9\0\nForm8.LabelStart\0 5\nForm10.lr a\0b\nForm4.Width 300\nForm9.Edit3.Text 15"s,
       [](Program& p) {
         EXPECT_EQ(p.state.FontSize, 12);
         EXPECT_EQ(p.Form8->LabelStart, 1);  // the NUL byte belongs to the key
         EXPECT_EQ(p.ExportDefaults->lr.Text(), "a\0b"s);
         EXPECT_EQ(p.Form4->Width(), 300);
         EXPECT_EQ(p.Form9->Edit3.Text(), "15");
       }},
      // The drawing window reads the byte-order mark as the start of the first line, whose first word is
      // then no key; the other readers read past it.
      {"a byte-order mark before a key of the drawing window", "\xEF\xBB\xBF" "Form8.LabelStart 42\r\nForm10.lr 5",
       [](Program& p) {
         EXPECT_EQ(p.Form8->LabelStart, 1);
         EXPECT_EQ(p.ExportDefaults->lr.Text(), "5");
       }},
      {"a byte-order mark before a key of the report window", "\xEF\xBB\xBF" "Form4.Width 300\r\nForm8.LabelStart 42",
       [](Program& p) {
         EXPECT_EQ(p.Form4->Width(), 300);
         EXPECT_EQ(p.Form8->LabelStart, 42);
       }},
      {"Latin-1 bytes: as they stand for the drawing window, as Latin-1 for the others",
       "Every 30 s\xe9" "conds\r\nForm10.lr a\xe9\r\nForm9.Edit3.Text b\xe9\r\n",
       [](Program& p) {
         EXPECT_EQ(p.Form8->Stopevery30sek1.Caption(), "Every 30 s\xe9" "conds");
         EXPECT_EQ(p.state.InterruptSeconds, 30);
         EXPECT_EQ(p.ExportDefaults->lr.Text(), "a\xc3\xa9");
         EXPECT_EQ(p.Form9->Edit3.Text(), "b\xc3\xa9");
       }},
      // A line one byte short of a megabyte, its carriage return counted, is read by every reader.
      {"a line of a megabyte less one byte",
       "Form1.FontSize 9\r\n" + std::string((1 << 20) - 2, 'a') + "\r\nForm1.FontSize 11\r\nForm9.Edit3.Text 15\r\n",
       [](Program& p) {
         EXPECT_EQ(p.state.FontSize, 11);
         EXPECT_EQ(p.Form9->Edit3.Text(), "15");
       }},
      // A megabyte: the main window's and the Options window's reading ends before it, here inside a
      // program block, whose path and parameters are then empty.
      {"a line of a megabyte in a program block",
       "Form1.FontSize 9\r\nForm1.EP  Prog\r\n" + std::string((1 << 20) - 1, 'a') +
           "\r\nForm1.FontSize 11\r\nForm9.Edit3.Text 15\r\nForm8.LabelStart 42\r\nForm4.Width 300\r\n",
       [](Program& p) {
         EXPECT_EQ(p.state.FontSize, 9);
         ASSERT_EQ(p.Form1->Settings.Programs.size(), 1u);
         EXPECT_EQ(p.Form1->Settings.Programs[0].name, "Prog");
         EXPECT_EQ(p.Form1->Settings.Programs[0].path, "");
         EXPECT_EQ(p.Form1->Settings.Programs[0].parameters, "");
         EXPECT_EQ(p.Form9->Edit3.Text(), "Default");
         EXPECT_EQ(p.Form8->LabelStart, 42);
         EXPECT_EQ(p.Form4->Width(), 300);
       }},
      {"a program block cut by the end of the file", "Form1.EP  Prog\r\n/bin/p",
       [](Program& p) {
         ASSERT_EQ(p.Form1->Settings.Programs.size(), 1u);
         EXPECT_EQ(p.Form1->Settings.Programs[0].path, "/bin/p");
         EXPECT_EQ(p.Form1->Settings.Programs[0].parameters, "");
       }},
      {"missing values", "Form8.LabelStop\r\nForm9.Edit4.Text\r\nForm10.bw\r\nForm1.RepeatLastCommand\r\n"
       "Form9.method.ItemIndex\r\n",
       [](Program& p) {
         EXPECT_EQ(p.Form8->LabelStop, 0);
         EXPECT_EQ(p.Form9->Edit4.Text(), "");
         EXPECT_EQ(p.ExportDefaults->bw.Text(), "");
         EXPECT_EQ(p.Form1->RepeatLastCommandComplete1.Tag, 0);
         EXPECT_EQ(p.Form9->method.ItemIndex(), 0);
       }},
      {"quoted and spelled-out values", "Form9.Edit5.Text \"a b\" c\r\n&Every 12 seconds\r\nTSP.&Diagonal Value: 77\r\n"
       "VRMLBackGroundColor Red\r\nForm9.method.ItemIndex 99\r\nForm8.MarkVerticesUsing 258\r\n",
       [](Program& p) {
         EXPECT_EQ(p.Form9->Edit5.Text(), "a b");
         EXPECT_EQ(p.Form8->Stopevery30sek1.Caption(), "&Every 12 seconds");
         EXPECT_EQ(p.state.InterruptSeconds, 12);
         // The number is at fixed characters of the line: the "&" moves it by one.
         EXPECT_EQ(p.Form1->Diagonal1.Caption(), "Diagonal Value:  77");
         EXPECT_EQ(p.ExportDefaults->Edit6.Text(), "Red");
         EXPECT_EQ(p.Form9->method.ItemIndex(), 1);  // no such item: kept
         EXPECT_EQ(p.Form8->MarkVerticesUsing, 2);   // one byte of it
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run r;
    r.p.Form1->SetLeft(0);
    WriteFile(dir_ / "c.ini", c.file);
    ASSERT_TRUE(LoadSettingsFile(r.p, dir_ / "c.ini"));
    c.check(r.p);
  }
  // Keys of no reader, empty lines and lines of blanks, an empty file, a byte-order mark alone or before
  // line ends: the settings written before and after are the same.
  Run r;
  const std::string before = r.Write(dir_ / "before.ini");
  for (const std::string& file : {std::string("Form8.Nothing 5\r\nForm1.Lefty 3\r\nWidth 7\r\n\r\n \r\nForm9\r\n.Left 4\r\nForm4 3\r\n"),
                                  std::string(), std::string("\xEF\xBB\xBF"), std::string("\xEF\xBB\xBF\r"),
                                  std::string("\xEF\xBB\xBF\r\n\n\r")}) {
    SCOPED_TRACE(file);
    WriteFile(dir_ / "none.ini", file);
    ASSERT_TRUE(LoadSettingsFile(r.p, dir_ / "none.ini"));
    EXPECT_EQ(r.Write(dir_ / "after.ini"), before);
  }
}

// The one reading of a settings file gives each reader the lines that its own opening of the file gave:
// the main window and the Options window read in plain mode with a line limit of 64 KiB, the export
// defaults in plain mode, the report window in UTF-8 when the file is marked, the drawing window with
// std::getline, a carriage return at a line's end taken off. Each line's key is its first word as
// ScanRangeToken takes it, in the text and (for a word of ASCII) in the bytes alike.
TEST_F(Settings, TheOneReadingGivesEachReaderTheLinesOfItsOwnOpening) {
  using namespace std::string_literals;
  auto objectFileLines = [](const std::string& path, bool limited, bool marked) {
    ObjectFile in;
    EXPECT_TRUE(marked ? in.OpenReadMarked(path) : in.OpenRead(path, false));
    if (limited) in.LimitLineLength(1 << 16);
    std::vector<std::string> lines;
    for (std::string line; in.ReadLine(line);) lines.push_back(line);
    return lines;
  };
  auto getlineLines = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  };
  Run probe;
  const std::string mark = "\xEF\xBB\xBF";
  const size_t mega = size_t(1) << 20;
  const std::string files[] = {
      "", mark, mark + "\r", mark + "\n", "\r", "\n", "a\r", "\r\n\r\n", "a\rb\r\nc\n\nd", "k\r\r\n\r",
      mark + "Form4.Width \xe9t\xe9\r\nForm1.FontSize 9", "x\xff y\r\n (Form8.Left)-3|z\r\n\xc3\xa9 \xc3(\r\n",
      "a\0b\r\n\0"s, "  \t\r\n|Form10.lr\xe9 1\r\n-Form9.Top -2",
      // UTF-8 as a whole, with separators around and inside the words; then the same with one line that
      // is not UTF-8 (a lone continuation byte, a cut sequence at the very end).
      "\xc3\xa9-k\xc3\xa9y (v)\r\n\xe2\x82\xac|Form4.Width 5\n[x]\xf0\x9f\x98\x80/y\r\n",
      "\xc3\xa9-k\xc3\xa9y (v)\r\n\x80|Form4.Width 5\n[x]\xf0\x9f\x98\x80/y\r\n\xf0\x9f\x98",
      // Zeros and carriage returns inside a line, around and inside its first word, and as its last byte.
      "(\0x-y\r\n\0\0 k\r\nab\rc(d\r\n|\r|\r\nkey\0\r\nk\r\0"s, "\xe9(\0\xe9\r\xe9)\n\xe9\0"s,
      // Lines of a megabyte less one byte and of a megabyte, their carriage returns counted, at the start,
      // after the mark, inside the file and as its last line without a line end.
      std::string(mega - 2, 'a') + "\r\nb", std::string(mega - 1, 'a') + "\r\nb",
      mark + std::string(mega - 1, 'a') + "\r\nb", "a\r\n" + std::string(mega - 1, '\xe9') + "\nb\n" + std::string(mega, 'c'),
      "a\n" + std::string(mega - 1, 'b'), "a\n" + std::string(mega, 'b'), "a\n" + std::string(mega, 'b') + "\n" + std::string(mega - 2, 'c') + "\r\n"};
  for (const std::string& bytes : files) {
    SCOPED_TRACE(bytes.substr(0, 40) + " (" + std::to_string(bytes.size()) + " bytes)");
    const std::string path = dir_ / "r.ini";
    WriteFile(path, bytes);
    const SettingsFile file(probe.p, path);
    ASSERT_TRUE(file.Opened());
    EXPECT_EQ(file.Marked(), bytes.rfind(mark, 0) == 0);
    std::vector<std::string> text, own;
    for (const SettingsFile::Line& line : file.Lines()) {
      text.emplace_back(line.text);
      own.emplace_back(file.Marked() ? line.bytes : line.text);
    }
    const std::vector<std::string> limited(text.begin(), text.begin() + ptrdiff_t(file.LinesWithinLimit()));
    EXPECT_EQ(limited, objectFileLines(path, true, false));
    EXPECT_EQ(text, objectFileLines(path, false, false));
    EXPECT_EQ(own, objectFileLines(path, false, true));
    std::vector<std::string> drawing;
    for (const SettingsFile::Line& line : file.Lines()) drawing.emplace_back(line.bytes);
    if (file.Marked()) {
      if (drawing.empty()) drawing.emplace_back();
      drawing[0] = mark + drawing[0];
    }
    EXPECT_EQ(drawing, getlineLines(path));
    // The same bytes held already give the same lines.
    const SettingsFile held{std::string(bytes)};
    ASSERT_TRUE(held.Opened());
    EXPECT_EQ(held.Marked(), file.Marked());
    EXPECT_EQ(held.LinesWithinLimit(), file.LinesWithinLimit());
    ASSERT_EQ(held.Lines().size(), file.Lines().size());
    for (size_t i = 0; i < file.Lines().size(); ++i) {
      const SettingsFile::Line &a = held.Lines()[i], &b = file.Lines()[i];
      EXPECT_EQ(std::tie(a.text, a.bytes, a.key, a.afterKey, a.keyHash),
                std::tie(b.text, b.bytes, b.key, b.afterKey, b.keyHash)) << "line " << i;
    }
    for (const SettingsFile::Line& line : file.Lines()) {
      int pos = 1;
      EXPECT_EQ(ScanRangeToken(line.text, pos), line.key);
      EXPECT_EQ(pos, line.afterKey);
      EXPECT_EQ(line.keyHash, std::hash<std::string_view>{}(line.key));
      if (std::all_of(line.key.begin(), line.key.end(), [](char c) { return (unsigned char)c < 0x80; })) {
        pos = 1;
        EXPECT_EQ(ScanRangeToken(line.bytes, pos), line.key);
        EXPECT_EQ(pos, line.afterKey);
      }
    }
  }
  EXPECT_FALSE(SettingsFile(probe.p, dir_ / "missing.ini").Opened());
  EXPECT_FALSE(SettingsFile(probe.p, dir_.path()).Opened());
}

// One save after another, the second with a directory of 100,000 characters: each file holds what its
// own save wrote, nothing of the file written before it.
TEST_F(Settings, EachSaveWritesItsOwnFileWhateverWasSavedBefore) {
  Run r;
  const std::vector<std::string> first = Lines(r.Write("first.ini"));
  ASSERT_FALSE(first.empty());
  ASSERT_EQ(first[0], "Net_Dir " + r.p.state.WorkingDir);
  // The same rows but the first, the directory's.
  auto withDirectory = [&](const std::string& dir) {
    std::vector<std::string> lines = first;
    lines[0] = "Net_Dir " + dir;
    return lines;
  };
  const std::string dir(100000, 'd');
  r.p.state.NetDir = dir;
  EXPECT_EQ(Lines(r.Write("large.ini")), withDirectory(dir));
  r.p.state.NetDir = "short";
  EXPECT_EQ(Lines(r.Write("again.ini")), withDirectory("short"));
}

// A window's table of keys finds every line whose key is one of them, whatever follows the key, with
// its own value, and no other line: not the keys of other windows, not near misses of its own keys.
TEST_F(Settings, AKeyTableFindsItsKeysAndNoOthers) {
  Run probe;
  auto linesOf = [&](const std::string& name, const std::string& bytes) {
    WriteFile(dir_ / name, bytes);
    return std::make_unique<SettingsFile>(probe.p, dir_ / name);
  };
  const std::vector<std::pair<std::string_view, int>> table = {
      {"Form4.Left", 0}, {"Form4.Top", 1}, {"Form8.SizeofVertices", 2}, {"TSP.&Diagonal", 3}, {"Every", 4},
      {"PartitionColors", 5}, {"PartitionColors2", 6}, {"Form9.CheckBox1.Checked", 7}, {"Form4.Left", 8}};
  const SettingsKeyTable<int> keys = SettingsKeyTable<int>::Of(table);
  std::string own, others;
  for (const auto& [key, value] : table) own += std::string(key) + (value % 2 ? "\r\n" : " 12 x\r\n");
  // Near misses (letter case, a character more or less) and other windows' keys.
  const std::vector<std::string> misses = {"form4.Left", "Form4.left", "Form4.Lef", "Form4.Leftt", "Form5.Left",
                                           "Form4.Top1", "PartitionColors3", "PartitionColor", "Form9.CheckBox1", ""};
  for (const std::string& key : misses) others += key + " 1\r\n";
  for (int i = 0; i < 2000; ++i) others += "Form" + std::to_string(i % 13) + ".Key" + std::to_string(i) + "\r\n";
  const auto ownFile = linesOf("own.ini", own), othersFile = linesOf("others.ini", others);
  ASSERT_EQ(ownFile->Lines().size(), table.size());
  for (size_t i = 0; i < table.size(); ++i) {
    const int* value = keys.Find(ownFile->Lines()[i]);
    ASSERT_NE(value, nullptr) << table[i].first;
    // A key again keeps its first value.
    EXPECT_EQ(*value, i == 8 ? 0 : table[i].second) << table[i].first;
  }
  ASSERT_EQ(othersFile->Lines().size(), misses.size() + 2000);
  for (const SettingsFile::Line& line : othersFile->Lines()) EXPECT_EQ(keys.Find(line), nullptr) << line.key;

  // A table of many keys, whose places are taken side by side: every second of 2,000 keys is held.
  std::vector<std::string> names;
  for (int i = 0; i < 2000; ++i) names.push_back("Form" + std::to_string(i % 13) + ".Key" + std::to_string(i));
  std::vector<std::pair<std::string_view, int>> half;
  for (int i = 0; i < 2000; i += 2) half.emplace_back(names[size_t(i)], i);
  const SettingsKeyTable<int> many = SettingsKeyTable<int>::Of(half);
  for (size_t i = 0; i < othersFile->Lines().size(); ++i) {
    const SettingsFile::Line& line = othersFile->Lines()[i];
    const int* value = many.Find(line);
    const size_t k = i - misses.size();
    if (i >= misses.size() && k % 2 == 0) {
      ASSERT_NE(value, nullptr) << line.key;
      EXPECT_EQ(*value, int(k)) << line.key;
    } else {
      EXPECT_EQ(value, nullptr) << line.key;
    }
  }
  // An empty table finds nothing.
  const SettingsKeyTable<int> none = SettingsKeyTable<int>::Of(std::vector<std::pair<std::string_view, int>>{});
  for (const SettingsFile::Line& line : ownFile->Lines()) EXPECT_EQ(none.Find(line), nullptr);
}

// A file of 16 MiB or more is held with a record for each line only where the run's memory has room for
// its bytes and those records; else it is not read at all (LOADINI says it cannot open it), and nothing
// of it is set.
TEST_F(Settings, ALargeFileIsReadOnlyWhereTheMemoryHoldsItAndItsLines) {
  std::string bytes = "Form9.SaveUnicode\r\n";
  while (bytes.size() < (size_t(16) << 20)) bytes += std::string(63, 'x') + "\n";
  WriteFile(dir_ / "large.ini", bytes);
  const uint64_t lines = uint64_t(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
  const uint64_t whole = bytes.size() + lines * sizeof(SettingsFile::Line);
  struct Case {
    uint64_t budget;
    bool read;
  };
  for (const Case c : {Case{bytes.size() - 1, false}, Case{whole - 1, false}, Case{whole, true}}) {
    SCOPED_TRACE(c.budget);
    Run r;
    r.p.state.MemoryBudget = c.budget;
    EXPECT_EQ(SettingsFile(r.p, dir_ / "large.ini").Opened(), c.read);
    EXPECT_EQ(RunMacroFile(r.p, "", FileRunState(r.p), "LOADINI \"large.ini\""), c.read);
    EXPECT_EQ(r.p.Form9->SaveUnicode.Checked(), c.read);
  }
}

// Each switch key of the Options window and the matrix export menu sets its own component, each alone in
// a file: to checked, or (for the keys written when not checked) to not checked.
TEST_F(Settings, EverySwitchKeySetsItsOwnItem) {
  struct Switch {
    const char* key;
    std::function<bool(Program&)> checked;
    bool to;
  };
  const Switch switches[] = {
      {"Form9.CheckBox3", [](Program& p) { return p.Form9->CheckBox3.Checked(); }, false},
      {"Form9.CheckBox8", [](Program& p) { return p.Form9->CheckBox8.Checked(); }, true},
      {"Form9.CheckBox9", [](Program& p) { return p.Form9->CheckBox9.Checked(); }, true},
      {"Form9.CheckBox19", [](Program& p) { return p.Form9->CheckBox19.Checked(); }, true},
      {"Form9.CheckBox10", [](Program& p) { return p.Form9->CheckBox10.Checked(); }, true},
      {"Form9.CheckBox2", [](Program& p) { return p.Form9->CheckBox2.Checked(); }, true},
      {"Form9.CheckBox1.Checked", [](Program& p) { return p.Form9->CheckBox1.Checked(); }, false},
      {"Form9.CheckBox12", [](Program& p) { return p.Form9->CheckBox12.Checked(); }, false},
      {"Form9.CheckBox5", [](Program& p) { return p.Form9->CheckBox5.Checked(); }, false},
      {"Form9.ProdHier", [](Program& p) { return p.Form9->ProdHier.Checked(); }, false},
      {"Form9.EqualVertexLabelsCheck", [](Program& p) { return p.Form9->EqualVertexLabelsCheck.Checked(); }, false},
      {"Form9.EqualLineLabelsCheck", [](Program& p) { return p.Form9->EqualLineLabelsCheck.Checked(); }, false},
      {"Form9.CheckBox11", [](Program& p) { return p.Form9->CheckBox11.Checked(); }, false},
      {"Form9.CheckBox13", [](Program& p) { return p.Form9->CheckBox13.Checked(); }, false},
      {"Form9.CheckBox4", [](Program& p) { return p.Form9->CheckBox4.Checked(); }, true},
      {"Form9.CheckBox6", [](Program& p) { return p.Form9->CheckBox6.Checked(); }, true},
      {"Form9.CheckBox16", [](Program& p) { return p.Form9->CheckBox16.Checked(); }, true},
      {"Form9.CheckBox17", [](Program& p) { return p.Form9->CheckBox17.Checked(); }, true},
      {"Form9.CheckBox7", [](Program& p) { return p.Form9->CheckBox7.Checked(); }, true},
      {"Form9.CheckBox14", [](Program& p) { return p.Form9->CheckBox14.Checked(); }, true},
      {"Form9.CheckBox15", [](Program& p) { return p.Form9->CheckBox15.Checked(); }, true},
      {"Form9.RelPrespec", [](Program& p) { return p.Form9->RelPrespec.Checked(); }, true},
      {"Form9.CheckBox18", [](Program& p) { return p.Form9->CheckBox18.Checked(); }, true},
      {"Form9.SaveUnicode", [](Program& p) { return p.Form9->SaveUnicode.Checked(); }, true},
      {"Form9.IgnoreMissing", [](Program& p) { return p.Form9->IgnoreMissing.Checked(); }, true},
      {"Form9.RelaxedBalance", [](Program& p) { return p.Form9->RelaxedBalance.Checked(); }, true},
      {"Form1.OnlyBlackBorders1", [](Program& p) { return p.Form1->OnlyBlackBorders1.Checked(); }, true},
      {"Form1.DifferentShapeforNegativeValues1",
       [](Program& p) { return p.Form1->DifferentShapeforNegativeValues1.Checked(); }, true},
      {"Form1.WidthofBoundaryLine1", [](Program& p) { return p.Form1->WidthofBoundaryLine1.Checked(); }, true},
      {"Form1.LargeSquaresDiamonds1", [](Program& p) { return p.Form1->LargeSquaresDiamonds1.Checked(); }, true},
      {"Form1.UsePartitionColorsforVertexLabels1",
       [](Program& p) { return p.Form1->UsePartitionColorsforVertexLabels1.Checked(); }, true},
      {"Form1.DiamondsinGrayScale1", [](Program& p) { return p.Form1->DiamondsinGrayScale1.Checked(); }, true},
      {"Form1.LongLabelsonTopRight1", [](Program& p) { return p.Form1->LongLabelsonTopRight1.Checked(); }, true},
  };
  for (const Switch& s : switches) {
    SCOPED_TRACE(s.key);
    Run r;
    ASSERT_EQ(s.checked(r.p), !s.to);
    WriteFile(dir_ / "s.ini", std::string(s.key) + "\r\n");
    ASSERT_TRUE(LoadSettingsFile(r.p, dir_ / "s.ini"));
    EXPECT_EQ(s.checked(r.p), s.to);
    // Written back, the file holds the key (the product hierarchy's only with the fragments' switch
    // off too).
    const std::string written = r.Write(dir_ / "back.ini");
    EXPECT_EQ(written.find(std::string(s.key) + "\r\n") != std::string::npos, s.key != std::string("Form9.ProdHier"));
  }
}

}  // namespace
}  // namespace tulvo
