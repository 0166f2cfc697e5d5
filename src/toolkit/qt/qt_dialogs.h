// The program's boxes and dialogs as Qt message boxes and standard dialogs.
#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "toolkit/dialogs.h"

namespace tulvo::tk {

// A filter of the form "Network files (*.net)|*.net|All files (*.*)|*.*" as Qt's name filters, one per
// pair: the description without a pattern list of its own, then the pair's patterns in parentheses
// ("Network files (*.net)", "All files (*)"). "*.*" means every file; a description without its
// pattern takes "*".
QStringList ToQtNameFilters(const std::string& filter);

// The name with ".ext" added when its last path component has no extension.
std::string WithDefaultExtension(const std::string& name, const std::string& ext);

class QtDialogs : public Dialogs {
 public:
  // The boxes are shown over the parent, or over the active window when there is none.
  explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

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
  QWidget* Parent() const;
  bool FileDialog(FileDialogSpec& spec, bool save);
  QPointer<QWidget> parent_;
};

}  // namespace tulvo::tk
