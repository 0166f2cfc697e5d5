/*
 * Sets up the state a run shares: the other directories start as the working directory, and the
 * two windows come last because they are handed this object.
 */
#include "model/core.h"

#include <cstdio>
#include <cstdlib>

#include "model/reportwindow.h"
#include "toolkit/scratch.h"

namespace tulvo {

Core::Core(tk::Dialogs& d, tk::Clock& c, tk::EventPump& e) : dialogs(d), clock(c), events(e) {
  state.WorkingDir = tk::CurrentDirectory();
  state.NetDir = state.ExportDir = state.MacroDir = state.ModelDir = state.WorkingDir;
  Terminate = [](int code) {
    // _Exit runs no destructors and need not flush streams, so both clean-ups must come before it.
    std::fflush(nullptr);
    tk::RemovePendingReplacements();
    std::_Exit(code);
  };
  Form4 = std::make_unique<ReportWindow>(*this);
  Form9 = std::make_unique<OptionsWindow>();
  Form9->Bind(*this);
}

// Defined here because ReportWindow is only declared in the header, and unique_ptr needs the full
// type to delete it.
Core::~Core() = default;

}  // namespace tulvo
