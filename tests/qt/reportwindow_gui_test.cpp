/*
 * Checks the report window through the Qt widgets that a binding attaches to Form4. The tests
 * drive a report with the model's own calls, then read the memo text and the visibility of the
 * menu actions back from Qt. In the first test pending events are processed after the report
 * calls, so that the widgets have caught up before they are read.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTextBlock>

#include "fixture.h"
#include "model/report.h"
#include "model/reportwindow.h"
#include "toolkit/qt/qt_binding.h"

namespace tulvo {
namespace {

std::vector<std::string> Shown(tk::QtBinding& b, ReportWindow& w) {
  auto* edit = qobject_cast<QPlainTextEdit*>(b.Widget(w.Memo1));
  std::vector<std::string> out;
  // An empty result makes the caller's size check fail instead of reading through a null edit.
  if (edit == nullptr) return out;
  for (QTextBlock bl = edit->document()->begin(); bl.isValid(); bl = bl.next()) out.push_back(bl.text().toStdString());
  return out;
}

TEST(ReportWindowGui, ShowsTheBlockAndOffersStopOnlyWhileItIsOpen) {
  testing::TestRun t;
  tk::QtBinding binding;
  ReportWindow& w = *t.p.Form4;
  binding.Attach(w);
  QAction* stop = binding.Action(w.StopandExitTulvo1);
  QAction* file = binding.Action(w.File1);
  ASSERT_NE(stop, nullptr);
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(stop->isVisible());
  EXPECT_TRUE(file->isVisible());
  EXPECT_EQ(stop->text().toStdString(), "Stop and Exit Tulvo");

  BeginReport(t.p, "Reading Network   ---    a.net");
  ReportLine(t.p, "  a comment");
  QCoreApplication::processEvents();
  EXPECT_TRUE(binding.Window(w)->isVisible());
  EXPECT_TRUE(stop->isVisible());
  EXPECT_FALSE(file->isVisible());
  std::vector<std::string> lines = Shown(binding, w);
  // Opening the block gives five lines, with the title at index 2 and the working note at 4, so
  // the first reported line lands at 5. The fatal check guards the indexing below.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[2], "Reading Network   ---    a.net");
  EXPECT_EQ(lines[4], " Working...");
  EXPECT_EQ(lines[5], "  a comment");

  EndReport(t.p);
  QCoreApplication::processEvents();
  EXPECT_FALSE(stop->isVisible());
  EXPECT_TRUE(file->isVisible());
  EXPECT_EQ(Shown(binding, w).back(), " Time spent:  0:00:00");
  binding.Detach(w);
}

TEST(ReportWindowGui, TypingHashReleasesTheWindows) {
  testing::TestRun t;
  tk::QtBinding binding;
  ReportWindow& w = *t.p.Form4;
  binding.Attach(w);
  BeginReport(t.p, "stuck");
  QWidget* edit = binding.Widget(w.Memo1);
  ASSERT_NE(edit, nullptr);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_NumberSign, Qt::NoModifier, "#");
  // Delivered synchronously, so the effects can be checked at once; EndReport has not run, and the
  // key alone must end the waiting state.
  QCoreApplication::sendEvent(edit, &press);
  EXPECT_TRUE(t.p.Form1->Enabled());
  EXPECT_FALSE(binding.Action(w.StopandExitTulvo1)->isVisible());
  binding.Detach(w);
}

}  // namespace
}  // namespace tulvo
