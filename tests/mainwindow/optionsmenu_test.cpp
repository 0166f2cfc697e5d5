// The Options menu's own commands: the fonts of the main window, the items that show the Options window
// with one of its groups, and loading a settings file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "mainwindow/unit1.h"
#include "model/readfor.h"

namespace tulvo {
namespace {

tk::MenuItem& FontItem(MainWindow& w, const char* name) {
  tk::MenuItem* m = w.Options1.Find(name);
  EXPECT_NE(m, nullptr) << name;
  return *m;
}

TEST(SelectFont, ProportionalMonospacedAndDefaultFonts) {
  testing::TestRun r;
  MainWindow& w = *r.p.Form1;
  RunState& s = r.p.state;
  s.FontName = "Arial";
  s.FontMonospacedName = "Mono";
  s.FontSize = 10;

  // The proportional font goes onto the selectors; the size offered is kept.
  r.dialogs.Expect(tk::Answer::Typed("Tahoma"));
  FontItem(w, "Selectfont1").Click();
  ASSERT_EQ(r.dialogs.shown.size(), 1u);
  EXPECT_EQ(r.dialogs.shown[0].kind, "PickFont");
  EXPECT_EQ(r.dialogs.shown[0].value, "Arial");
  EXPECT_EQ(s.FontName, "Tahoma");
  EXPECT_EQ(s.FontSize, 10);
  EXPECT_EQ(w.Relations.Font().name, "Tahoma");
  EXPECT_EQ(w.Hierarchy.Font().name, "Tahoma");

  // The monospaced font is only kept; Cancel changes nothing.
  r.dialogs.Expect(tk::Answer::Typed("Lucida"));
  FontItem(w, "SelectMonospacedFont1").Click();
  EXPECT_EQ(r.dialogs.shown.back().value, "Mono");
  EXPECT_EQ(s.FontMonospacedName, "Lucida");
  EXPECT_EQ(s.FontName, "Tahoma");
  EXPECT_EQ(w.Relations.Font().name, "Tahoma");
  FontItem(w, "Selectfont1").Click();
  EXPECT_EQ(s.FontName, "Tahoma");

  FontItem(w, "UseDefaultFonts1").Click();
  EXPECT_EQ(s.FontName, "MS Sans Serif");
  EXPECT_EQ(s.FontMonospacedName, "Courier New");
  EXPECT_EQ(s.FontSize, 12);
  EXPECT_EQ(w.Relations.Font().name, "MS Sans Serif");
  EXPECT_EQ(r.dialogs.shown.back().kind, "Information");
  EXPECT_EQ(r.dialogs.shown.back().text, "Proportional font set to MS Sans Serif, monospaced to Courier New.");
}

// Each item shows the Options window with its own group alone.
TEST(OptionsViews, EachItemShowsItsGroupAlone) {
  testing::TestRun r;
  MainWindow& w = *r.p.Form1;
  OptionsWindow& o = *r.p.Form9;
  tk::Control* groups[] = {&o.RadioGroup1, &o.GroupBox1, &o.GroupBox2, &o.GroupBox3, &o.Panel32a, &o.relconst,
                           &o.SignedOptions};
  struct { const char* item; tk::Control* group; } cases[] = {
      {"ReadOptions1", &o.GroupBox1}, {"Blockmodel1", &o.RadioGroup1}, {"Options3", &o.Panel32a},
      {"Options5", &o.relconst},      {"Fragment1", &o.GroupBox2},     {"Balance1", &o.SignedOptions}};
  for (const auto& c : cases) {
    o.Hide();
    for (tk::Control* g : groups) g->SetVisible(true);
    tk::MenuItem* item = w.Menu().Find(c.item);
    ASSERT_NE(item, nullptr) << c.item;
    item->Click();
    EXPECT_TRUE(o.Visible()) << c.item;
    for (tk::Control* g : groups) EXPECT_EQ(g->Visible(), g == c.group) << c.item << " " << g->Name();
  }
}

}  // namespace
}  // namespace tulvo

namespace tulvo {
namespace {

// Options > Ini File > Load of a file that cannot be read ends without a message and without its line;
// a file that is read logs LOADINI with the name.
TEST(IniFileLoad, AnUnreadableFileEndsSilentlyAReadOneIsLogged) {
  testing::TestRun r;
  MainWindow& w = *r.p.Form1;
  r.dialogs.Expect(tk::Answer::File(r.dir / "none.ini"));
  w.Load1.Click();
  ASSERT_EQ(r.dialogs.shown.size(), 1u);
  EXPECT_EQ(r.dialogs.shown[0].kind, "OpenFile");
  EXPECT_EQ(testing::CommandLines(r), std::vector<std::string>{});

  testing::WriteFile(r.dir / "my.ini", "Form1.FontSize 14\r\n");
  r.dialogs.Expect(tk::Answer::File(r.dir / "my"));
  w.Load1.Click();
  EXPECT_EQ(r.p.state.FontSize, 14);
  const std::vector<std::string> lines = testing::CommandLines(r);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "LOADINI \"" + (r.dir / "my.ini") + "\"");
}

}  // namespace
}  // namespace tulvo
