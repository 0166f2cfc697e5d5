// Taking a run back to the state it had when it was made, for harnesses that play many inputs one after
// the other on one run (the fuzz targets) instead of making a run per input.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/state.h"
#include "run/macrostate.h"
#include "toolkit/components.h"
#include "toolkit/dialogs.h"

namespace tulvo {

class Program;

class RunReset {
 public:
  // Records the run as it is now: its state and option switches, the main window's file dialogs, the
  // macro player's tables, the random seed and every window component. The run must have no objects.
  explicit RunReset(Program& p);
  ~RunReset();
  RunReset(const RunReset&) = delete;
  RunReset& operator=(const RunReset&) = delete;

  // Removes every object, sets the counters back to 1, and the report window (lines, caption, save
  // dialog), the line-label pool, the scalar results, the
  // object-file state, the state, the file dialogs, the macro tables and the random seed back to what was
  // recorded. False when a window component was changed and is not as recorded (or its change cannot be
  // told): the caller then makes a fresh run.
  bool Restore();

  // With put-back on, Restore first sets every window component that changed back to what it showed and
  // held when recorded, and every component's free integer, running none of the components' handlers;
  // it fails only for a change that cannot be set back (children added to a menu or a control, the
  // nodes of a tree, the rows of a virtual list, a grid's selection removed). For a harness whose inputs
  // change the components directly (a settings file read) and that takes back itself what else such an
  // input changes; what a handler would have derived from a component is not taken back here. Off at
  // first.
  void SetPutBack(bool on) { putBack_ = on; }

  // A window whose own values (those beside its components) `setBack` sets back to what they were when
  // the run was recorded: Restore runs it, then sets the window's components back (as put-back does for
  // every window) instead of dropping the run when they changed. For a window that ordinary inputs change
  // (a drawing sets the drawing window's caption, menus and view) and whose every value is known.
  void KeepWindow(tk::Form& window, std::function<void()> setBack);

 private:
  class Watch;
  Program& p_;
  RunState state_;
  tk::FileDialogSpec open_, save_;
  MacroSession macro_;
  uint32_t seed_ = 0;
  std::vector<std::string> report_;
  std::string reportCaption_;
  tk::FileDialogSpec reportSave_;
  std::unique_ptr<Watch> watch_;
  bool putBack_ = false;
  std::vector<std::function<void()>> setBacks_;
};

// Removes every object of the run's lists, with its windows' entries.
void DisposeAllObjects(Program& p);

}  // namespace tulvo
