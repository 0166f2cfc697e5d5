/*
 * Sets up the plain windows of a run and answers the lower layers' questions about the main
 * window. Main starts null, and the accessors test it on every call, so the same Program works
 * before a main window is attached or without one.
 */
#include "run/program.h"

#include <initializer_list>

namespace tulvo {

Program::Program(tk::Dialogs& d, tk::Clock& c, tk::EventPump& e) : Core(d, c, e) {
  Form2 = std::make_unique<tk::Form>("Form2", "Zeza Vezodado - Networks");
  Form3 = std::make_unique<tk::Form>("Form3", "Zeza Vezodado - Clusterings");
  Form5 = std::make_unique<tk::Form>("Form5", "Permutations");
  Form6 = std::make_unique<tk::Form>("Form6", "Form6");
  Form7 = std::make_unique<tk::Form>("Form7", "Hierarchy");
  Form10 = std::make_unique<tk::Form>("Form10", "EPS, SVG, X3D, and VRML Defaults");
  Form11 = std::make_unique<tk::Form>("Form11", "About Tulvo");
  Form12 = std::make_unique<tk::Form>("Form12", "Vectors");
  Form1m = std::make_unique<tk::Form>("Form1m", "1-Mode BlockModeling");
  Form2m = std::make_unique<tk::Form>("Form2m", "2-Mode BlockModeling");
  Form13 = std::make_unique<tk::Form>("Form13", "Colors EPS/SVG ");
}

Program::~Program() = default;

// Gathers the windows afresh at each call, since the pointers may be set after construction.
// Form11 and Form13 are deliberately absent from the list, so a report block leaves them enabled.
std::vector<tk::Form*> Program::BlockedWindows() const {
  // Every report block asks twice: one allocation of room for them all, not one at each doubling.
  const std::initializer_list<tk::Form*> others = {
      Form2.get(), Form3.get(), Form5.get(), Form6.get(), Form7.get(), DrawWindow,
      static_cast<tk::Form*>(Form9.get()), Form10.get(), Form12.get(), Form1m.get(), Form2m.get()};
  std::vector<tk::Form*> forms;
  forms.reserve(1 + others.size());
  if (Main) forms.push_back(&Main->Window());
  // Windows that do not exist in this run are skipped, so callers get no null pointers.
  for (tk::Form* f : others)
    if (f != nullptr) forms.push_back(f);
  return forms;
}

// Without a main window the spare members serve instead, and what a caller sets in them lasts as
// long as this Program.
ObjectSelectors Program::Selectors() { return Main ? Main->Selectors() : spare_.Selectors(); }
tk::FileDialogSpec& Program::OpenDialog() { return Main ? Main->OpenDialog() : spare_.OpenDialog1; }
tk::FileDialogSpec& Program::SaveDialog() { return Main ? Main->SaveDialog() : spare_.SaveDialog1; }
bool Program::RecordingMacro() { return Main && Main->RecordItem().Checked(); }

}  // namespace tulvo
