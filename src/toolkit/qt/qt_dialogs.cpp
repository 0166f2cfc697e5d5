/*
 * Shows modal Qt dialogs and turns what the user did into plain C++ values. The message boxes
 * share Ask, except the four-button one, which needs a position and a renamed button. Opening and
 * saving share FileDialog, which turns the filter text into Qt's form with ToQtNameFilters and
 * completes the result with WithDefaultExtension. A question or dialog the user backs out of gives
 * false, Cancel or nullopt, and a file dialog then leaves its spec as it was.
 */
#include "toolkit/qt/qt_dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include "toolkit/qt/qt_canvas.h"
#include "toolkit/qt/qt_text.h"

namespace tulvo::tk {

namespace {

// Blocks until the box is answered. The text is set as plain so that a message holding "<b>" shows
// those characters instead of being read as markup. The escape button is what exec returns when
// the user presses Escape or closes the window, so callers pass their harmless answer there.
QMessageBox::StandardButton Ask(QWidget* parent, QMessageBox::Icon icon, const QString& title, const std::string& text,
                                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton escape) {
  QMessageBox box(icon, title, Q(text), buttons, parent);
  box.setTextFormat(Qt::PlainText);
  box.setEscapeButton(escape);
  int r = box.exec();
  return QMessageBox::StandardButton(r);
}

}  // namespace

// Entry i of the result comes from pair i of the input, and FileDialog relies on that order to map
// filterIndex. For "Nets|*.net; *.xml" the parts are "Nets" and "*.net; *.xml", the patterns are
// trimmed and joined with a space, and the result is "Nets (*.net *.xml)".
QStringList ToQtNameFilters(const std::string& filter) {
  QStringList out;
  if (filter.empty()) return out;
  const QStringList parts = Q(filter).split(QLatin1Char('|'));
  for (qsizetype i = 0; i < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    QStringList patterns;
    if (i + 1 < parts.size()) {
      for (QString p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        p = p.trimmed();
        if (p == QLatin1String("*.*")) p = QStringLiteral("*");
        if (!p.isEmpty()) patterns << p;
      }
    }
    if (patterns.isEmpty()) patterns << QStringLiteral("*");
    // Qt reads the patterns from the last parentheses of the text, so a list in the description goes.
    if (description.endsWith(QLatin1Char(')'))) {
      qsizetype open = description.lastIndexOf(QLatin1Char('('));
      if (open >= 0) description = description.left(open).trimmed();
    }
    const QString list = patterns.join(QLatin1Char(' '));
    // Both values go into one arg call, which fills the places in a single pass, so a "%2" inside
    // the description stays as text.
    out << (description.isEmpty() ? QStringLiteral("(%1)").arg(list) : QStringLiteral("%1 (%2)").arg(description, list));
  }
  return out;
}

// The dot is looked for after the last slash, so a dot in a directory does not count: "/a.b/net"
// with "xml" has its name start at 5 and becomes "/a.b/net.xml". A leading or trailing dot does
// count, so ".net" and "net." come back unchanged.
std::string WithDefaultExtension(const std::string& name, const std::string& ext) {
  if (ext.empty() || name.empty()) return name;
  const size_t slash = name.find_last_of('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  if (start >= name.size()) return name;  // a directory, not a file name
  if (name.find('.', start) != std::string::npos) return name;
  return name + "." + ext;
}

// parent_ is a QPointer and turns null when its widget is destroyed, so a dialog opened later
// falls back to the active window.
QWidget* QtDialogs::Parent() const {
  if (parent_) return parent_.data();
  return QApplication::activeWindow();
}

void QtDialogs::Warning(const std::string& message) {
  Ask(Parent(), QMessageBox::Warning, QStringLiteral("Warning"), message, QMessageBox::Ok, QMessageBox::Ok);
}

void QtDialogs::Information(const std::string& message) {
  Ask(Parent(), QMessageBox::Information, QStringLiteral("Information"), message, QMessageBox::Ok,
      QMessageBox::Ok);
}

bool QtDialogs::YesNo(const std::string& message) {
  return Ask(Parent(), QMessageBox::Question, QStringLiteral("Confirm"), message, QMessageBox::Yes | QMessageBox::No,
             QMessageBox::No) == QMessageBox::Yes;
}

bool QtDialogs::OkCancel(const std::string& message) {
  return Ask(Parent(), QMessageBox::Question, QStringLiteral("Confirm"), message,
             QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Ok;
}

BoxAnswer QtDialogs::OkCancelRetryAll(const std::string& message, int x, int y) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), Q(message),
                  QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Retry | QMessageBox::YesToAll, Parent());
  box.setTextFormat(Qt::PlainText);
  // YesToAll lends its place and return value to the "All" button; the switch below depends on
  // that pairing.
  box.button(QMessageBox::YesToAll)->setText(QStringLiteral("&All"));
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Cancel);
  box.move(x, y);
  switch (box.exec()) {
    case QMessageBox::Ok: return BoxAnswer::Ok;
    case QMessageBox::Retry: return BoxAnswer::Retry;
    case QMessageBox::YesToAll: return BoxAnswer::All;
    default: return BoxAnswer::Cancel;
  }
}

// The ok flag, not the text, tells a cancel from an accepted empty entry.
std::optional<std::string> QtDialogs::InputBox(const std::string& caption, const std::string& prompt,
                                               const std::string& text) {
  bool ok = false;
  QString r = QInputDialog::getText(Parent(), Q(caption), Q(prompt), QLineEdit::Normal, Q(text), &ok);
  if (!ok) return std::nullopt;
  return S(r);
}

// The spec is written after acceptance, so a false return leaves it untouched.
bool QtDialogs::FileDialog(FileDialogSpec& spec, bool save) {
  QFileDialog dlg(Parent(), Q(spec.title));
  dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QStringList filters = ToQtNameFilters(spec.filter);
  if (!filters.isEmpty()) {
    dlg.setNameFilters(filters);
    // filterIndex counts from 1: 2 selects filters[1]. A value outside the list leaves the
    // dialog's own choice.
    if (spec.filterIndex >= 1 && spec.filterIndex <= filters.size()) dlg.selectNameFilter(filters[spec.filterIndex - 1]);
  }
  if (!spec.initialDir.empty()) dlg.setDirectory(Q(spec.initialDir));
  if (!spec.defaultExt.empty()) dlg.setDefaultSuffix(Q(spec.defaultExt));
  if (!spec.fileName.empty()) dlg.selectFile(Q(spec.fileName));
  if (dlg.exec() != QDialog::Accepted) return false;
  const QStringList chosen = dlg.selectedFiles();
  if (chosen.isEmpty() || chosen.front().isEmpty()) return false;
  spec.fileName = WithDefaultExtension(S(chosen.front()), spec.defaultExt);
  // Without filters, or when the chosen one is not found, the index is -1 and the spec keeps its
  // old filterIndex.
  const qsizetype index = filters.indexOf(dlg.selectedNameFilter());
  if (index >= 0) spec.filterIndex = int(index) + 1;
  return true;
}

bool QtDialogs::DoOpenFile(FileDialogSpec& spec) { return FileDialog(spec, false); }
bool QtDialogs::DoSaveFile(FileDialogSpec& spec) { return FileDialog(spec, true); }

std::optional<std::string> QtDialogs::PickDirectory(const std::string& caption, const std::string& initial) {
  QString dir = QFileDialog::getExistingDirectory(Parent(), Q(caption), Q(initial));
  if (dir.isEmpty()) return std::nullopt;
  return S(dir);
}

std::optional<int> QtDialogs::PickColor(int initial) {
  QColor c = QColorDialog::getColor(ToQColor(initial), Parent());
  if (!c.isValid()) return std::nullopt;
  return FromQColor(c);
}

std::optional<FontSpec> QtDialogs::PickFont(const FontSpec& initial) {
  bool ok = false;
  QFont f = QFontDialog::getFont(&ok, ToQFont(initial), Parent());
  if (!ok) return std::nullopt;
  FontSpec r = initial;  // the colour is not chosen here and stays
  r.name = S(f.family());
  // pointSize is -1 for a font sized in pixels; the initial size is kept then.
  if (f.pointSize() > 0) r.size = f.pointSize();
  r.bold = f.bold();
  r.italic = f.italic();
  r.underline = f.underline();
  r.strikeout = f.strikeOut();
  return r;
}

}  // namespace tulvo::tk
