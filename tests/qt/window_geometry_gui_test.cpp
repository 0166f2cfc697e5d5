// The windows as a user sees them: each of the fifteen windows at its start size with the default fonts
// (and each group of the Options window in turn): every visible control lies inside its parent, no two
// visible sibling controls overlap except where a window puts one on top of another on purpose, every
// caption and label fits its control by the font's metrics, and every top-level menu is in view.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "drawing/draw.h"
#include "drawing/epsdef.h"
#include "fixture.h"
#include "mainwindow/infomenu.h"
#include "mainwindow/objecteditors.h"
#include "mainwindow/startup.h"
#include "mainwindow/unit1.h"
#include "model/partition.h"
#include "model/readfor.h"
#include "toolkit/qt/qt_binding.h"

namespace tulvo {
namespace {

using Pair = std::pair<std::string, std::string>;

std::string Name(const QWidget* w) { return w->objectName().toStdString(); }
std::string Where(const QRect& r) {
  return "(" + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height()) + ")";
}

// The few places where a window puts one control on top of another: the editor faces of the object
// windows lay their grid or list over the read-only memo of the view face.
const std::set<Pair> kOnTopOnPurpose = {{"Memo1", "StringGrid1"}, {"Memo1", "ListBox1"}, {"Memo1", "Lineslist"}};

bool OnPurpose(const QWidget* a, const QWidget* b) {
  return kOnTopOnPurpose.count({Name(a), Name(b)}) != 0 || kOnTopOnPurpose.count({Name(b), Name(a)}) != 0;
}

// The room a caption needs in its widget, by the widget's own font.
void CheckCaption(const QWidget* w, std::vector<std::string>& problems) {
  const QFontMetrics fm(w->font());
  auto tooNarrow = [&](const QString& text, int room, int height) {
    if (text.isEmpty()) return;
    if (fm.horizontalAdvance(text) > room || fm.height() > height)
      problems.push_back(Name(w) + ": \"" + text.toStdString() + "\" does not fit (" +
                         std::to_string(fm.horizontalAdvance(text)) + "x" + std::to_string(fm.height()) +
                         " in " + std::to_string(room) + "x" + std::to_string(height) + ")");
  };
  if (auto* l = qobject_cast<const QLabel*>(w)) {
    tooNarrow(l->text(), l->contentsRect().width(), l->contentsRect().height());
  } else if (auto* c = qobject_cast<const QCheckBox*>(w)) {
    const QSize need = c->sizeHint();
    if (!c->text().isEmpty() && (need.width() > c->width() || need.height() > c->height()))
      problems.push_back(Name(w) + ": \"" + c->text().toStdString() + "\" does not fit its check box");
  } else if (auto* r = qobject_cast<const QRadioButton*>(w)) {
    const QSize need = r->sizeHint();
    if (need.width() > r->width() || need.height() > r->height())
      problems.push_back(Name(w->parentWidget()) + ": item \"" + r->text().toStdString() + "\" " +
                         Where(QRect(QPoint(0, 0), need)) + " does not fit in " + Where(r->geometry()));
  } else if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
    tooNarrow(b->text(), b->width() - 6, b->height());
  } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
    tooNarrow(g->title(), g->width() - 16, g->height());
  } else if (auto* e = qobject_cast<const QLineEdit*>(w)) {
    tooNarrow(e->text(), e->width() - 6, e->height());
  } else if (!w->accessibleName().isEmpty()) {
    tooNarrow(w->accessibleName(), w->width() - 4, w->height());  // a panel's caption
  }
}

// What is wrong with a shown window: controls, captions and the menu bar.
std::vector<std::string> Problems(tk::QtBinding& binding, tk::Form& form) {
  std::vector<std::string> problems;
  QMainWindow* window = binding.Window(form);
  if (window == nullptr || !window->isVisible()) return {form.Name() + " is not shown"};
  std::map<QWidget*, std::vector<QWidget*>> siblings;
  for (tk::Control* c : form.Controls()) {
    QWidget* w = binding.Widget(*c);
    // A control of no size shows nothing (a grid before it has cells).
    if (w == nullptr || !w->isVisible() || w->width() <= 0 || w->height() <= 0) continue;
    QWidget* parent = w->parentWidget();
    if (!parent->contentsRect().contains(w->geometry()))
      problems.push_back(Name(w) + " " + Where(w->geometry()) + " lies outside its parent " + Name(parent) + " " +
                         Where(parent->contentsRect()));
    siblings[parent].push_back(w);
    CheckCaption(w, problems);
    // The items of a radio group are the group's own buttons.
    if (qobject_cast<QGroupBox*>(w) != nullptr) {
      std::vector<QWidget*> items;
      for (QRadioButton* r : w->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) {
        if (!r->isVisible()) continue;
        if (!w->contentsRect().contains(r->geometry()))
          problems.push_back(Name(w) + ": item \"" + r->text().toStdString() + "\" lies outside the group");
        CheckCaption(r, problems);
        for (QWidget* other : items)
          if (other->geometry().intersects(r->geometry()))
            problems.push_back(Name(w) + ": items overlap");
        items.push_back(r);
      }
    }
  }
  for (auto& [parent, widgets] : siblings)
    for (size_t i = 0; i < widgets.size(); ++i)
      for (size_t j = i + 1; j < widgets.size(); ++j)
        if (widgets[i]->geometry().intersects(widgets[j]->geometry()) && !OnPurpose(widgets[i], widgets[j]))
          problems.push_back(Name(widgets[i]) + " " + Where(widgets[i]->geometry()) + " and " + Name(widgets[j]) +
                             " " + Where(widgets[j]->geometry()) + " overlap");
  // The menu bar: every visible top-level item lies in view on a bar, and no bar hides items behind its
  // extension button.
  std::set<std::string> inView;
  for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
    if (!bar->isVisible()) continue;
    if (!window->rect().contains(QRect(bar->mapTo(window, QPoint(0, 0)), bar->size())))
      problems.push_back("a menu bar lies outside the window");
    if (auto* more = bar->findChild<QToolButton*>("qt_menubar_ext_button"); more != nullptr && more->isVisible())
      problems.push_back("the menu bar hides menus behind its extension button");
    for (QAction* a : bar->actions()) {
      const QRect r = bar->actionGeometry(a);
      if (a->isVisible() && !r.isEmpty() && bar->rect().contains(r)) inView.insert(a->text().toStdString());
    }
  }
  for (auto& item : form.Menu().Items()) {
    if (!item->Visible()) continue;
    QAction* a = binding.Action(*item);
    if (a == nullptr || inView.count(a->text().toStdString()) == 0)
      problems.push_back("menu \"" + item->Caption() + "\" is not in view");
  }
  return problems;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += "  " + l + "\n";
  return s;
}

// A run with all windows made and their creation handlers run, and one binding for the windows looked at.
struct WindowsRun : testing::TestRun {
  WindowsRun() { CreateWindows(p); }
  tk::QtBinding binding;
  // Attaches and shows the window, lets it settle and lists what is wrong with it.
  std::vector<std::string> Look(tk::Form& form) {
    binding.Attach(form);
    if (!form.Visible()) form.Show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return Problems(binding, form);
  }
};

TEST(WindowGeometry, TheMainWindowShowsEveryControlAndEveryMenu) {
  WindowsRun t;
  const auto problems = t.Look(*t.p.Form1);
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST(WindowGeometry, EveryGroupOfTheOptionsWindowIsLaidOut) {
  WindowsRun t;
  OptionsWindow& o = *t.p.Form9;
  t.binding.Attach(o);
  struct Case {
    tk::Control* group;
    bool relaxed;
  };
  const std::vector<Case> cases = {{&o.RadioGroup1, false}, {&o.GroupBox1, false}, {&o.GroupBox2, false},
                                   {&o.GroupBox3, false},   {&o.Panel32a, false},  {&o.Panel40, false},
                                   {&o.relconst, false},    {&o.SignedOptions, false},
                                   // relaxed balance with the prespecification grid shows every control
                                   {&o.SignedOptions, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.group->Name() + (c.relaxed ? " (relaxed balance)" : ""));
    if (c.relaxed) {
      o.RelaxedBalance.SetChecked(true);
      o.RelPrespec.SetChecked(true);
    }
    o.ShowGroup(*c.group);
    o.Activate();
    const auto problems = t.Look(o);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
    QWidget* group = t.binding.Widget(*c.group);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->isVisible());
    // The group's own controls are its children: hiding the group hides them.
    int shown = 0;
    for (tk::Control* child : c.group->Children())
      if (QWidget* w = t.binding.Widget(*child); w != nullptr && w->isVisible()) {
        EXPECT_EQ(w->parentWidget(), group) << child->Name();
        ++shown;
      }
    if (c.group != &o.RadioGroup1) {
      EXPECT_GT(shown, 0);
    }
  }
}

TEST(WindowGeometry, TheReadSaveFieldsAndSwitchesStandInTheirOrder) {
  WindowsRun t;
  OptionsWindow& o = *t.p.Form9;
  o.ShowGroup(o.GroupBox1);
  t.Look(o);
  const std::vector<tk::Control*> order = {&o.MaskEdit2, &o.MaskEdit1, &o.MaskEdit3, &o.CheckBox1, &o.CheckBox12,
                                           &o.CheckBox17, &o.EqualVertexLabelsCheck, &o.EqualLineLabelsCheck,
                                           &o.CheckBox2, &o.CheckBox9, &o.CheckBox19, &o.CheckBox3, &o.CheckBox10,
                                           &o.CheckBox8, &o.Edit1, &o.Edit2, &o.IgnoreMissing, &o.SaveUnicode};
  int top = -1;
  for (tk::Control* c : order) {
    QWidget* w = t.binding.Widget(*c);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible()) << c->Name();
    EXPECT_GT(w->y(), top) << c->Name() << " is not below the control before it";
    top = w->y();
  }
}

TEST(WindowGeometry, TheColourPanelsAndPresetsCanBeClicked) {
  WindowsRun t;
  OptionsWindow& o = *t.p.Form9;
  o.ShowGroup(o.GroupBox3);
  t.Look(o);
  QWidget* window = t.binding.Window(o);
  auto clickable = [&](tk::Control& c) {
    QWidget* w = t.binding.Widget(c);
    if (w == nullptr || !w->isVisible()) return false;
    // What lies under the button's middle is the button itself.
    return window->childAt(w->mapTo(window, w->rect().center())) == w;
  };
  for (tk::Button* panel : o.ColorPanels) EXPECT_TRUE(clickable(*panel)) << panel->Name();
  for (tk::Button* preset : {&o.Button1, &o.Button2, &o.Button3, &o.Button5})
    EXPECT_TRUE(clickable(*preset)) << preset->Name();
}

TEST(WindowGeometry, TheObjectWindowsInTheirViewAndEditorFaces) {
  WindowsRun t;
  kazclu& cur = t.p.Partitions.CurrentPartition;
  NewPartition(t.p, t.p.Partitions.PartitionList, cur, 3, true);
  cur->vsebina = "1. part (3)";
  for (tk::Form* f : {t.p.Form2.get(), t.p.Form3.get(), t.p.Form5.get(), t.p.Form6.get(), t.p.Form7.get(),
                      t.p.Form12.get()}) {
    SCOPED_TRACE(f->Name());
    const auto problems = t.Look(*f);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
  }
  EditCurrentPartition(t.p);
  const auto problems = t.Look(*t.p.Form3);
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST(WindowGeometry, TheOtherWindows) {
  WindowsRun t;
  infomenu::About1Click(t.p);  // the about box makes its parts when it is first opened
  for (tk::Form* f : {static_cast<tk::Form*>(t.p.Form4.get()), static_cast<tk::Form*>(t.p.Form8),
                      t.p.Form10.get(), t.p.Form11.get(), t.p.Form1m.get(), t.p.Form2m.get(), t.p.Form13.get()}) {
    SCOPED_TRACE(f->Name());
    const auto problems = t.Look(*f);
    EXPECT_TRUE(problems.empty()) << Joined(problems);
  }
}

// The export-defaults window shows its own colour behind its fields (9146230: red 118, green 144, blue 139).
TEST(WindowGeometry, TheExportDefaultsWindowShowsItsColour) {
  WindowsRun t;
  tk::Form& f = *t.p.Form10;
  t.Look(f);
  QWidget* client = t.binding.Window(f)->centralWidget();
  ASSERT_NE(client, nullptr);
  const QImage picture = client->grab().toImage();
  // The margins at the corners lie between the window's edge and its fields; the style may shade the colour
  // by a step or two.
  for (const QPoint at : {QPoint(3, 3), QPoint(picture.width() - 4, picture.height() - 4)}) {
    const QColor seen = picture.pixelColor(at);
    EXPECT_NEAR(seen.red(), 118, 2);
    EXPECT_NEAR(seen.green(), 144, 2);
    EXPECT_NEAR(seen.blue(), 139, 2);
  }
}

// Whatever the font, every top-level menu of the main and drawing windows stays in view: a menu bar that
// does not fit wraps into more rows.
TEST(WindowGeometry, EveryMenuIsInViewWithALargeFont) {
  const QFont old = QApplication::font();
  QFont large = old;
  large.setPointSize(old.pointSize() > 0 ? old.pointSize() * 2 : 20);
  QApplication::setFont(large);
  {
    WindowsRun t;
    for (tk::Form* f : {static_cast<tk::Form*>(t.p.Form1), static_cast<tk::Form*>(t.p.Form8)}) {
      SCOPED_TRACE(f->Name());
      t.Look(*f);
      std::vector<std::string> menus;
      for (const std::string& p : Problems(t.binding, *f))
        if (p.find("menu") != std::string::npos) menus.push_back(p);
      EXPECT_TRUE(menus.empty()) << Joined(menus);
    }
  }
  QApplication::setFont(old);
}

}  // namespace
}  // namespace tulvo
