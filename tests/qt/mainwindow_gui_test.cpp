/*
 * Starts the program's windows with a file name given as arguments, shows the main window through
 * the Qt binding and checks that the network was read and selected.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QMainWindow>

#include "fixture.h"
#include "mainwindow/startup.h"
#include "mainwindow/unit1.h"
#include "toolkit/qt/qt_binding.h"

namespace tulvo {
namespace {

TEST(MainWindowGui, ANetworkNamedOnTheCommandLineShowsInTheNetworkSelector) {
  testing::TempDir dir;
  std::string old = tk::CurrentDirectory();
  // The working directory belongs to the whole process, so the old one is saved first and restored
  // at the end for the tests that follow.
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  testing::WriteFile(dir / "My Net.net", "*Vertices 3\r\n1 \"a\"\r\n2 \"b\"\r\n3 \"c\"\r\n*Arcs\r\n1 2 1\r\n");
  {
    // The inner block ends the application and its binding before the working directory is changed
    // back.
    tk::ScriptedDialogs dialogs;
    tk::FakeClock clock;
    tk::NoEvents events;
    Application p(dialogs, clock, events);
    CreateWindows(p);
    p.Form1->Arguments = {dir / "My", "Net.net"};  // joined with one blank
    tk::QtBinding binding;
    binding.Attach(*p.Form1);
    p.Form1->Show();
    QCoreApplication::processEvents();
    auto* combo = qobject_cast<QComboBox*>(binding.Widget(p.Form1->Relations));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->itemText(0).toStdString(), "1. " + (dir / "My Net.net") + " (3)");
    EXPECT_EQ(combo->currentText(), combo->itemText(0));
    EXPECT_TRUE(binding.Window(*p.Form1)->isVisible());
    EXPECT_EQ(binding.Window(*p.Form1)->windowTitle().toStdString(), "Tulvo64");
    EXPECT_EQ(p.state.NetDir, dir.path());
    binding.Detach(*p.Form1);
  }
  ASSERT_EQ(chdir(old.c_str()), 0);
}

}  // namespace
}  // namespace tulvo
