/*
 * Checks that the Macro menu's repeat command opens the Options window with its repeat panel and
 * none of the other groups, and that showing another group hides the panel again.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "mainwindow/unit1.h"
#include "model/readfor.h"

namespace tulvo {
namespace {

using testing::TestRun;

TEST(RepeatMenu, MacroRepeatLastCommandShowsOnlyTheRepeatPanel) {
  TestRun r;
  MainWindow& m = *r.p.Form1;
  OptionsWindow& f = *r.p.Form9;
  ASSERT_EQ(m.Macro1.Find("RepeatLastCommandComplete1"), &m.RepeatLastCommandComplete1);
  EXPECT_EQ(m.RepeatLastCommandComplete1.Caption(), "Repeat Last Command");
  EXPECT_EQ(m.RepeatLastCommandComplete1.ShortCut, "F10");
  // Another group is opened first, so that its absence later shows the repeat command hid it.
  m.ReadOptions1.Click();
  ASSERT_TRUE(f.GroupBox1.Visible());
  // The width must be set before the click, which works out the item height from it: 200 / 10 =
  // 20, where the height would give 15.
  f.CheckListBox1.SetBounds(0, 0, 200, 150);
  m.RepeatLastCommandComplete1.Click();
  EXPECT_TRUE(f.Visible());
  EXPECT_TRUE(f.Panel40.Visible());
  for (tk::Control* g : std::initializer_list<tk::Control*>{&f.RadioGroup1, &f.GroupBox1, &f.GroupBox2, &f.GroupBox3,
                                                           &f.Panel32a, &f.relconst, &f.SignedOptions})
    EXPECT_FALSE(g->Visible()) << g->Name();
  EXPECT_EQ(f.CheckListBox1.ItemHeight, 20);  // the list's width over its ten items
  ASSERT_EQ(f.CheckListBox1.Count(), 10);
  EXPECT_EQ(f.CheckListBox1.Items()[0], " Fix (First) Network");
  EXPECT_EQ(f.CheckListBox1.Items()[9], " Fix (Third) Partition");
  // Another view of the window hides the panel again.
  m.Blockmodel1.Click();
  EXPECT_FALSE(f.Panel40.Visible());
}

}  // namespace
}  // namespace tulvo
