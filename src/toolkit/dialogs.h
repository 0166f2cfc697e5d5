// The modal boxes and dialogs the program asks its questions with. The core calls only this interface;
// the headless backend answers from a script, the Qt backend shows real boxes.
#pragma once

#include <optional>
#include <string>

#include "toolkit/components.h"

namespace tulvo::tk {

// Answers of the box with the buttons OK, Cancel, Retry and All.
enum class BoxAnswer { Ok, Cancel, Retry, All };

// Open and save dialogs, with the properties the program presets and reads back.
struct FileDialogSpec {
  std::string title;
  std::string filter;            // "Network files (*.net)|*.net|All files (*.*)|*.*"
  int filterIndex = 1;           // 1-based, read back after OK
  std::string initialDir;
  std::string defaultExt;        // without the full stop; added when the typed name has no extension
  std::string fileName;          // proposed, and the chosen full name after OK
  bool oldStyle = false;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Warning icon, one OK button.
  virtual void Warning(const std::string& message) = 0;
  // Information icon, one OK button.
  virtual void Information(const std::string& message) = 0;
  // Yes and No; true on Yes, false on No or when the box is closed.
  virtual bool YesNo(const std::string& message) = 0;
  // OK and Cancel; true on OK.
  virtual bool OkCancel(const std::string& message) = 0;
  // OK, Cancel, Retry and All, at a screen position.
  virtual BoxAnswer OkCancelRetryAll(const std::string& message, int x, int y) = 0;
  // The one-line input box: the edited text on OK, nothing on Cancel.
  virtual std::optional<std::string> InputBox(const std::string& caption, const std::string& prompt,
                                              const std::string& text) = 0;
  // Open and save dialogs: true on OK, with spec.fileName (full name) and spec.filterIndex set. A name
  // with a double quote or a line break is refused (it could break the macro line that logs it) and the
  // dialog is shown again.
  bool OpenFile(FileDialogSpec& spec) { return Checked(spec, false); }
  bool SaveFile(FileDialogSpec& spec) { return Checked(spec, true); }
  virtual std::optional<std::string> PickDirectory(const std::string& caption, const std::string& initial) = 0;
  // Colour numbers with red in the low byte.
  virtual std::optional<int> PickColor(int initial) = 0;
  virtual std::optional<FontSpec> PickFont(const FontSpec& initial) = 0;
  // True when no one is there to answer (batch runs): a question whose safe answer would keep a run going
  // for ever must then end the run instead.
  virtual bool Unattended() const { return false; }

 protected:
  virtual bool DoOpenFile(FileDialogSpec& spec) = 0;
  virtual bool DoSaveFile(FileDialogSpec& spec) = 0;

 private:
  bool Checked(FileDialogSpec& spec, bool save) {
    for (;;) {
      if (!(save ? DoSaveFile(spec) : DoOpenFile(spec))) return false;
      if (spec.fileName.find_first_of("\"\r\n") == std::string::npos) return true;
      Warning("A file name may not hold a double quote or a line break: " + spec.fileName);
    }
  }
};

}  // namespace tulvo::tk
