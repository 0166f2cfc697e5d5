/*
 * Runs the modal dialogs of QtDialogs with real Qt widgets and checks what the caller gets back. A
 * dialog call returns only after its box is closed, so a test first queues a scripted answer with
 * AnswerNext and then makes the call; the answer runs inside the dialog's event loop, checks what
 * is shown and closes it. One queued answer serves one dialog, so the two must stay paired and in
 * that order. The spec given to a file dialog carries results back as well as settings in.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "toolkit/qt/qt_dialogs.h"

namespace tulvo::tk {
namespace {

// Answers the next modal box as a user would, once it is up.
template <class W>
void AnswerNext(std::function<void(W*)> answer) {
  // A zero timer fires only when an event loop runs, and none runs between here and the dialog
  // call, so the lambda waits for the dialog's own loop. It holds a copy of the answer because the
  // parameter is gone by then.
  QTimer::singleShot(0, [answer] {
    auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
    // The cast gives null both when no modal widget is up and when it is of another class than W;
    // the assertion leaves just this lambda, not the test.
    ASSERT_NE(w, nullptr);
    answer(w);
  });
}

void Press(QMessageBox* box, const QString& text) {
  for (QAbstractButton* b : box->buttons())
    if (b->text() == text) return b->click();
  // Rejecting the box after the failure lets the waiting dialog call return, so the test reports
  // the missing button instead of hanging.
  ADD_FAILURE() << "no button " << text.toStdString();
  box->reject();
}

TEST(QtDialogsTest, MessageBoxesAnswerWithTheButtonPressed) {
  QtDialogs d;
  AnswerNext<QMessageBox>([](QMessageBox* b) { b->button(QMessageBox::No)->click(); });
  EXPECT_FALSE(d.YesNo("Continue?"));
  AnswerNext<QMessageBox>([](QMessageBox* b) { b->button(QMessageBox::Yes)->click(); });
  EXPECT_TRUE(d.YesNo("Continue?"));
  AnswerNext<QMessageBox>([](QMessageBox* b) {
    EXPECT_EQ(b->text(), "Really?");
    b->reject();  // closed without a button
  });
  EXPECT_FALSE(d.OkCancel("Really?"));
  AnswerNext<QMessageBox>([](QMessageBox* b) {
    EXPECT_EQ(b->icon(), QMessageBox::Warning);
    b->button(QMessageBox::Ok)->click();
  });
  d.Warning("Careful");
}

TEST(QtDialogsTest, OkCancelRetryAllBoxAtItsPosition) {
  QtDialogs d;
  const struct { QString button; BoxAnswer want; } cases[] = {
      {"OK", BoxAnswer::Ok}, {"&All", BoxAnswer::All}, {"Retry", BoxAnswer::Retry}, {"Cancel", BoxAnswer::Cancel}};
  for (const auto& k : cases) {
    AnswerNext<QMessageBox>([k](QMessageBox* b) {
      EXPECT_EQ(b->pos(), QPoint(30, 40));
      Press(b, k.button);
    });
    EXPECT_EQ(d.OkCancelRetryAll("JOHN\nJohn (3)", 30, 40), k.want) << k.button.toStdString();
  }
}

TEST(QtDialogsTest, InputBoxGivesTheEditedTextOrNothing) {
  QtDialogs d;
  AnswerNext<QInputDialog>([](QInputDialog* w) {
    EXPECT_EQ(w->windowTitle(), "Vertex");
    EXPECT_EQ(w->labelText(), "Number:");
    EXPECT_EQ(w->textValue(), "1");
    w->setTextValue("17");
    w->accept();
  });
  EXPECT_EQ(d.InputBox("Vertex", "Number:", "1"), std::optional<std::string>("17"));
  AnswerNext<QInputDialog>([](QInputDialog* w) { w->reject(); });
  EXPECT_EQ(d.InputBox("Vertex", "Number:", "1"), std::nullopt);
}

TEST(QtDialogsTest, SaveDialogAddsTheDefaultExtensionAndTellsTheFilter) {
  QtDialogs d;
  const QString dir = QString::fromStdString(::testing::TempDir());
  FileDialogSpec spec;
  spec.title = "Save Network";
  spec.filter = "Network files (*.net)|*.net|All files (*.*)|*.*";
  spec.filterIndex = 2;
  spec.initialDir = ::testing::TempDir();
  spec.defaultExt = "net";
  AnswerNext<QFileDialog>([dir](QFileDialog* w) {
    EXPECT_EQ(w->windowTitle(), "Save Network");
    EXPECT_EQ(w->selectedNameFilter(), "All files (*)");  // the 1-based index went in
    EXPECT_EQ(QDir(w->directory()).canonicalPath(), QDir(dir).canonicalPath());
    w->selectNameFilter("Network files (*.net)");
    w->selectFile("tulvo_dialog_test");
    static_cast<QDialog*>(w)->accept();  // QFileDialog's own accept is protected
  });
  ASSERT_TRUE(d.SaveFile(spec));
  EXPECT_EQ(spec.filterIndex, 1);
  // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  const std::string name = spec.fileName.substr(spec.fileName.find_last_of('/') + 1);
  EXPECT_EQ(name, "tulvo_dialog_test.net");

  AnswerNext<QFileDialog>([](QFileDialog* w) { w->reject(); });
  EXPECT_FALSE(d.SaveFile(spec));
}

TEST(QtDialogsTest, OpenDialogGivesTheChosenFile) {
  const std::string path = ::testing::TempDir() + "tulvo_open_" + std::to_string(getpid()) + ".paj";
  std::ofstream(path) << "*Vertices 0\n";
  QtDialogs d;
  FileDialogSpec spec;
  spec.filter = "Pajek (*.paj)|*.paj";
  spec.initialDir = ::testing::TempDir();
  // The chosen name already ends in .paj, so this default must not be added to it.
  spec.defaultExt = "net";
  AnswerNext<QFileDialog>([path](QFileDialog* w) {
    EXPECT_EQ(w->acceptMode(), QFileDialog::AcceptOpen);
    w->selectFile(QString::fromStdString(path));
    static_cast<QDialog*>(w)->accept();
  });
  ASSERT_TRUE(d.OpenFile(spec));
  // Canonical paths resolve links and doubled slashes, so two spellings of one file compare equal.
  EXPECT_EQ(QFileInfo(QString::fromStdString(spec.fileName)).canonicalFilePath(),
            QFileInfo(QString::fromStdString(path)).canonicalFilePath());
  EXPECT_EQ(spec.filterIndex, 1);
  std::remove(path.c_str());
}

TEST(QtDialogsTest, ColourAndFontDialogs) {
  QtDialogs d;
  AnswerNext<QColorDialog>([](QColorDialog* w) {
    // The colour number keeps red in its lowest byte: 0x102030 is red 0x30, green 0x20, blue 0x10,
    // and pure red comes back as 0x0000FF.
    EXPECT_EQ(w->currentColor(), QColor(0x30, 0x20, 0x10));
    w->setCurrentColor(QColor(255, 0, 0));
    w->accept();
  });
  EXPECT_EQ(d.PickColor(0x102030), std::optional<int>(0x0000FF));
  AnswerNext<QColorDialog>([](QColorDialog* w) { w->reject(); });
  EXPECT_EQ(d.PickColor(0), std::nullopt);

  FontSpec initial;
  initial.size = 10;
  initial.color = 0x00FF00;
  AnswerNext<QFontDialog>([](QFontDialog* w) {
    QFont f = w->currentFont();
    f.setPointSize(14);  // the styles on offer depend on the installed fonts; the size does not
    w->setCurrentFont(f);
    w->accept();
  });
  std::optional<FontSpec> f = d.PickFont(initial);
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->size, 14);
  EXPECT_EQ(f->color, 0x00FF00);  // the colour is not the font dialog's
}

}  // namespace
}  // namespace tulvo::tk
