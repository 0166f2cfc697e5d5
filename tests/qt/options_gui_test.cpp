/*
 * Changes a check box and a text field through their Qt widgets, then follows both changes into
 * the component, the program state and the written settings file.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include "fixture.h"
#include "mainwindow/settings.h"
#include "model/readfor.h"
#include "toolkit/qt/qt_binding.h"

namespace tulvo {
namespace {

// The Options window is a real window: a box clicked and a field typed into reach the settings file.
TEST(OptionsWindowGui, AClickedBoxAndATypedFieldAreWrittenToTheSettingsFile) {
  testing::TestRun t;
  tk::QtBinding binding;
  OptionsWindow& o = *t.p.Form9;
  binding.Attach(o);
  o.ShowGroup(o.GroupBox1);
  QCoreApplication::processEvents();
  auto* autoReport = qobject_cast<QCheckBox*>(binding.Widget(o.CheckBox2));
  auto* alpha = qobject_cast<QLineEdit*>(binding.Widget(o.alpha));
  ASSERT_NE(autoReport, nullptr);
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(autoReport->text().toStdString(), "Auto Report?");
  autoReport->click();
  alpha->setText("0.25");
  // QLineEdit sends textEdited for a user's typing but not for setText, so the signal is emitted
  // by hand.
  emit alpha->textEdited("0.25");
  QCoreApplication::processEvents();
  EXPECT_TRUE(o.CheckBox2.Checked());
  EXPECT_TRUE(t.p.state.AutoReport);
  const std::string name = t.dir / "gui.ini";
  ASSERT_TRUE(SaveSettingsFile(t.p, name));
  const std::string written = testing::ReadFile(name);
  // The line breaks on both sides make the whole line match, so a longer name or another value
  // would fail.
  EXPECT_NE(written.find("\r\nForm9.CheckBox2\r\n"), std::string::npos);
  EXPECT_NE(written.find("\r\nForm9.alpha.Text 0.25\r\n"), std::string::npos);
  binding.Detach(o);
}

}  // namespace
}  // namespace tulvo
