/*
 * Builds the run's state and windows and names the windows that report blocks disable. The
 * constructor sets directories, foreign formats and the exit action before it creates the first
 * window, which receives the half-built Program.
 */
#include "mainwindow/program.h"

#include <cstdio>
#include <cstdlib>

#include "files/foreign.h"
#include "mainwindow/unit1.h"
#include "model/reportwindow.h"

namespace tulvo {

// Windows created later are still null while an earlier one is being constructed, so a window's
// constructor must not reach for them.
Program::Program(tk::Dialogs& d, tk::Clock& c, tk::EventPump& e) : dialogs(d), clock(c), events(e) {
  state.WorkingDir = tk::CurrentDirectory();
  state.NetDir = state.ExportDir = state.MacroDir = state.ModelDir = state.WorkingDir;
  InstallForeignFormats(NetFormats);
  Terminate = [](int code) {
    // _Exit runs no destructors or exit handlers and need not flush, so open output streams are
    // flushed first.
    std::fflush(nullptr);
    std::_Exit(code);
  };
  // The windows' components; their creation handlers run at start-up, in this order.
  Form1 = std::make_unique<MainWindow>(*this);
  Form2 = std::make_unique<tk::Form>("Form2", "Zeza Vezodado - Networks");
  Form3 = std::make_unique<tk::Form>("Form3", "Zeza Vezodado - Clusterings");
  Form4 = std::make_unique<ReportWindow>(*this);
  Form5 = std::make_unique<tk::Form>("Form5", "Permutations");
  Form6 = std::make_unique<tk::Form>("Form6", "Form6");
  Form7 = std::make_unique<tk::Form>("Form7", "Hierarchy");
  Form8 = std::make_unique<tk::Form>("Form8", "Draw");
  Form9 = std::make_unique<OptionsWindow>();
  Form10 = std::make_unique<tk::Form>("Form10", "EPS, SVG, X3D, and VRML Defaults");
  Form11 = std::make_unique<tk::Form>("Form11", "About Tulvo");
  Form12 = std::make_unique<tk::Form>("Form12", "Vectors");
  Form1m = std::make_unique<tk::Form>("Form1m", "1-Mode BlockModeling");
  Form2m = std::make_unique<tk::Form>("Form2m", "2-Mode BlockModeling");
  Form13 = std::make_unique<tk::Form>("Form13", "Colors EPS/SVG ");
}

// Defined here because the header only forward-declares two window classes, and unique_ptr needs
// them complete to delete them.
Program::~Program() = default;

// Form4, Form11 and Form13 are left out. The pointers are borrowed and last as long as the
// Program.
std::vector<tk::Form*> Program::BlockedWindows() const {
  return {Form1.get(), Form2.get(), Form3.get(), Form5.get(), Form6.get(), Form7.get(),
          Form8.get(), Form9.get(), Form10.get(), Form12.get(), Form1m.get(), Form2m.get()};
}

}  // namespace tulvo
