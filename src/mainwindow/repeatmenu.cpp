#include "mainwindow/repeatmenu.h"

#include "macro/repeat.h"
#include "mainwindow/unit1.h"
#include "model/readfor.h"
#include "run/program.h"

namespace tulvo::repeatmenu {

void RepeatLastCommandComplete1Click(Program& p) {
  OptionsWindow& f = *p.Form9;
  f.ShowGroup(f.Panel40);
  tk::CheckListBox& fixed = f.CheckListBox1;
  // A list too narrow for a row of one pixel keeps its rows.
  if (fixed.Count() > 0 && fixed.Width() >= fixed.Count()) fixed.ItemHeight = fixed.Width() / fixed.Count();
}

void WireRepeatMenu(Program& p, MainWindow& w) {
  w.RepeatLastCommandComplete1.ShortCut = "F10";
  w.RepeatLastCommandComplete1.OnClick = [&p] { RepeatLastCommandComplete1Click(p); };
  if (p.Form9)
    p.Form9->Button4.OnClick = [&p, &w] { RepeatLastCommandButton(p, w.RepeatLastCommandComplete1.Tag); };
}

}  // namespace tulvo::repeatmenu
