// The headless backend: dialogs answered from a script in order with a record of every box shown, a clock
// that is set by hand, and dialogs that answer every box with its safe default on standard error.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "toolkit/dialogs.h"
#include "toolkit/platform.h"

namespace tulvo::tk {

// One box as it was shown: its kind ("Warning", "Information", "YesNo", "OkCancel", "OkCancelRetryAll",
// "InputBox", "OpenFile", "SaveFile", "PickDirectory", "PickColor", "PickFont"), caption and texts.
struct ShownBox {
  std::string kind;
  std::string caption;  // input box caption, dialog title
  std::string text;     // message, prompt, or the dialog's filter
  std::string value;    // proposed text, initial directory, proposed file name
};

// An answer in the script. Boxes take them in order, message boxes too (each takes one answer, whatever it
// is, for its OK button); a box with no answer left gets its safe default
// (OK for messages, No, Cancel), so that a test never waits.
struct Answer {
  enum Kind { Ok, Cancel, Yes, No, Retry, All, Text } kind = Ok;
  std::string text;  // the typed text, the chosen file or directory, a colour number or font name
  int filterIndex = 1;
  static Answer Typed(std::string t) { return {Text, std::move(t)}; }
  static Answer File(std::string name, int filter = 1) { return {Text, std::move(name), filter}; }
};

class ScriptedDialogs : public Dialogs {
 public:
  std::deque<Answer> script;
  std::vector<ShownBox> shown;
  // Set: the run stands for one without a display (no one to answer the questions of the clock).
  bool unattended = false;
  // Once this many boxes were shown, the run stands for one without a display too: a command that asks
  // again and again while it works (a Petri net that can fire for ever asks every 200 firings, and the
  // answer No goes on) then ends as it does in a batch run.
  size_t attendedBoxes = SIZE_MAX;
  void Expect(Answer a) { script.push_back(std::move(a)); }
  bool Unattended() const override { return unattended || shown.size() >= attendedBoxes; }

  void Warning(const std::string& message) override;
  void Information(const std::string& message) override;
  bool YesNo(const std::string& message) override;
  bool OkCancel(const std::string& message) override;
  BoxAnswer OkCancelRetryAll(const std::string& message, int x, int y) override;
  std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                      const std::string& text) override;
  bool DoOpenFile(FileDialogSpec& spec) override;
  bool DoSaveFile(FileDialogSpec& spec) override;
  std::optional<std::string> PickDirectory(const std::string& caption, const std::string& initial) override;
  std::optional<int> PickColor(int initial) override;
  std::optional<FontSpec> PickFont(const FontSpec& initial) override;

 private:
  std::optional<Answer> Next();
  bool FileDialog(const char* kind, FileDialogSpec& spec);
};

// For runs without a display: every box is written to the stream and answered with its safe default.
class StderrDialogs : public Dialogs {
 public:
  explicit StderrDialogs(std::ostream& out) : out_(out) {}
  void Warning(const std::string& message) override;
  void Information(const std::string& message) override;
  bool YesNo(const std::string& message) override;
  bool OkCancel(const std::string& message) override;
  BoxAnswer OkCancelRetryAll(const std::string& message, int x, int y) override;
  std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                      const std::string& text) override;
  bool DoOpenFile(FileDialogSpec& spec) override;
  bool DoSaveFile(FileDialogSpec& spec) override;
  std::optional<std::string> PickDirectory(const std::string& caption, const std::string& initial) override;
  std::optional<int> PickColor(int initial) override;
  std::optional<FontSpec> PickFont(const FontSpec& initial) override;
  bool Unattended() const override { return true; }
 private:
  std::ostream& out_;
};

class FakeClock : public Clock {
 public:
  double now = 45000.5;  // a date-time in days
  uint64_t ticks = 12345;
  double step = 0;  // days added after every reading, for long runs in tests
  double Now() override {
    const double t = now;
    now += step;
    return t;
  }
  uint64_t Ticks() override { return ticks; }
  void AdvanceSeconds(double s) { now += s / 86400.0; }
};

}  // namespace tulvo::tk
