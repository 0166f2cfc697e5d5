// The drawing window painted by Qt: the real window offscreen, and the picture surface of runs without
// a display, whose bitmaps a replayed session writes again byte for byte.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <cmath>
#include <QImage>
#include <QMainWindow>
#include <QWidget>

#include "drawing/draw.h"
#include "drawing/paint.h"
#include "files/netread.h"
#include "fixture.h"
#include "macro/runner.h"
#include "mainwindow/unit1.h"
#include "model/network.h"
#include "run/sessionlog.h"
#include "toolkit/qt/qt_binding.h"
#include "toolkit/qt/qt_canvas.h"

namespace tulvo {
namespace {

// A toolkit colour keeps red in the low byte, the reverse of QRgb: 0x0000FF turns into the opaque
// red 0xFFFF0000. The comparisons mask both sides with 0xFFFFFF so that the alpha byte qRgb sets
// does not count.
QRgb Rgb(int color) { return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

TEST(DrawingGui, TheWindowShowsTheVerticesAndTheLineAtTheMappedPixels) {
  testing::TestRun t;
  NewCurrentNetwork(t.p.nets, 2, 0);
  Network& net = *t.p.nets.CurrentNetwork;
  net.vsebina = "1. pair (2)";
  net.vd[1]->x = 0.2, net.vd[1]->y = 0.5;
  net.vd[2]->x = 0.8, net.vd[2]->y = 0.5;
  // Vertex 2 brings a colour of its own, so its pixel has to be 65280, which is 0x00FF00 or green,
  // while vertex 1 without a description must come out in f.VertexColor.
  net.vd[2]->opis = NewDescCell("box ic Green");
  AddLine(net, 1, 2, 1, 1, 1, true);
  TForm8& f = *t.p.Form8;
  f.DefinedonInputFile1.SetChecked(true);
  tk::QtBinding binding;
  binding.Attach(f);
  f.SetSurface(binding.FormSurface(f));
  DrawNetwork(t.p, 0, true);
  QCoreApplication::processEvents();
  // Drawn again once the queued Qt events have run, so that the grabbed picture and the pixel
  // mapping below belong to the same state of the form.
  DrawNetwork(t.p, 0, true);
  QWidget* client = binding.Window(f)->centralWidget();
  ASSERT_NE(client, nullptr);
  const QImage picture = client->grab().toImage();
  // The pixel positions come from the form's mapping, so they can index the picture only if one
  // picture pixel stands for one client pixel.
  ASSERT_EQ(picture.width(), f.ClientWidth());
  ASSERT_EQ(picture.height(), f.ClientHeight());
  const int y = WorldToPixelY(f, 0.5);
  EXPECT_EQ(picture.pixel(WorldToPixelX(f, 0.2), y) & 0xFFFFFF, Rgb(f.VertexColor) & 0xFFFFFF);
  EXPECT_EQ(picture.pixel(WorldToPixelX(f, 0.8), y) & 0xFFFFFF, Rgb(65280) & 0xFFFFFF);
  // Both vertices lie at y = 0.5 with x = 0.2 and 0.8, so x = 0.5 is the middle of the line, well
  // away from either vertex mark.
  EXPECT_EQ(picture.pixel(WorldToPixelX(f, 0.5), y) & 0xFFFFFF, Rgb(f.EdgeColor) & 0xFFFFFF);
  // Twenty pixels below the line nothing is drawn. This shows that the matches above are marks on
  // the background and not a window filled with one colour.
  EXPECT_EQ(picture.pixel(WorldToPixelX(f, 0.5), y + 20) & 0xFFFFFF, Rgb(f.BackGroundColor) & 0xFFFFFF);
  EXPECT_EQ(binding.Window(f)->windowTitle().toStdString(), "1. pair (2)");
  // The surface came from the binding while the form belongs to t, which outlives it. The form
  // lets go of the surface before the binding detaches.
  f.SetSurface(nullptr);
  binding.Detach(f);
}

TEST(DrawingGui, ABitmapOfTheDrawingReplaysByteForByte) {
  testing::TestRun first;
  // The log has to be open before the first command, because the replay below has nothing but its
  // lines to rebuild the picture from.
  OpenNewSessionLog(first.p);
  tk::QtImageSurface surface1(*first.p.Form8);
  first.p.Form8->SetSurface(&surface1);
  const std::string net = first.dir / "g.net";
  testing::WriteFile(net, "*Vertices 4\r\n*Arcs\r\n1 2 1\r\n2 3 1\r\n*Edges\r\n3 4 1\r\n");
  uint8_t format = 0;
  int rows = 0;
  ASSERT_TRUE(ReadNetworkFile(first.p, net, format, rows, true));
  first.p.Form1->Draw1.Click();
  // Answers are queued before the click that needs them: the dialog is opened and answered inside
  // Click.
  first.dialogs.Expect(tk::Answer::Typed("45"));
  first.p.Form8->Rotate1.Click();
  const std::string bmp = first.dir / "p.bmp";
  first.dialogs.Expect(tk::Answer::File(bmp));
  first.p.Form8->Bitmap1.Click();
  // The bytes are kept in memory because the replay writes to the same path.
  const std::string picture = testing::ReadFile(bmp);
  QImage image;
  ASSERT_TRUE(image.load(QString::fromStdString(bmp)));
  // The picture holds the drawing: the red vertices on the grey background.
  int red = 0;
  // Adds 1 for each pure red pixel. This keeps the byte comparison from being satisfied by two
  // equal but empty pictures.
  for (int yy = 0; yy < image.height(); ++yy)
    for (int xx = 0; xx < image.width(); ++xx) red += (image.pixel(xx, yy) & 0xFFFFFF) == 0xFF0000;
  EXPECT_GT(red, 20);
  first.p.Form8->SetSurface(nullptr);

  testing::TestRun second;
  tk::QtImageSurface surface2(*second.p.Form8);
  second.p.Form8->SetSurface(&surface2);
  // Emptying the file makes the first run's bytes disappear, so the comparison below can succeed
  // only if the replay really writes the bitmap.
  testing::WriteFile(bmp, "");
  // The log names files in the first run's directory, so g.net must still be there, and the
  // replayed command writes to bmp, not to a path of the second run.
  ASSERT_TRUE(RunMacroFile(second.p, first.p.state.LogFile, FileRunState(second.p), ""));
  EXPECT_EQ(testing::ReadFile(bmp), picture);
  second.p.Form8->SetSurface(nullptr);
}

// Layout > Energy > Kamada-Kawai > Separate Components: the item is in the Kamada-Kawai submenu of the
// real menu, with its shortcut, and not directly under Energy.
TEST(DrawingGui, SeparateComponentsIsAnItemOfTheKamadaKawaiSubmenu) {
  testing::TestRun t;
  TForm8& f = *t.p.Form8;
  tk::QtBinding binding;
  binding.Attach(f);
  QCoreApplication::processEvents();
  QAction* item = binding.Action(f.FreeonComponents1);
  QAction* kamadaKawai = binding.Action(f.KamadaKawai3);
  QAction* energy = binding.Action(f.Energy1);
  ASSERT_NE(item, nullptr);
  ASSERT_NE(kamadaKawai, nullptr);
  ASSERT_NE(energy, nullptr);
  // Checked by ASSERT because the next line goes through this pointer.
  ASSERT_NE(kamadaKawai->menu(), nullptr);
  EXPECT_TRUE(kamadaKawai->menu()->actions().contains(item));
  EXPECT_FALSE(energy->menu()->actions().contains(item));
  EXPECT_EQ(item->text().toStdString(), "Separate Components");
  EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
  binding.Detach(f);
}

}  // namespace
}  // namespace tulvo

namespace tulvo {
namespace {

// Delivers one mouse event synchronously, so its handlers have run on return. As in Qt, button is
// the one that changed and held is the set still down afterwards: a move has NoButton with the
// held button, and a release has its button with none held.
void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers keys = Qt::NoModifier) {
  QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, keys);
  QCoreApplication::sendEvent(w, &e);
}

TEST(DrawingGui, TheMouseDragsAVertexAndZoomsInTheQtWindow) {
  testing::TestRun t;
  NewCurrentNetwork(t.p.nets, 2, 0);
  Network& net = *t.p.nets.CurrentNetwork;
  net.vsebina = "1. pair (2)";
  net.vd[1]->x = 0.3, net.vd[1]->y = 0.5;
  net.vd[2]->x = 0.8, net.vd[2]->y = 0.5;
  AddLine(net, 1, 2, 1, 1, 1, true);
  TForm8& f = *t.p.Form8;
  tk::QtBinding binding;
  binding.Attach(f);
  f.SetSurface(binding.FormSurface(f));
  DrawNetwork(t.p, 0, true);
  QCoreApplication::processEvents();
  QWidget* client = binding.Window(f)->centralWidget();
  ASSERT_NE(client, nullptr);
  // Drag vertex 1 by 40 pixels to the right.
  const QPoint from(WorldToPixelX(f, 0.3), WorldToPixelY(f, 0.5));
  // A drag is a press, moves with the button held, and a release. The press hits the vertex's own
  // mapped pixel, so no offset between mouse and vertex enters the expected position.
  const QPoint to = from + QPoint(40, 0);
  SendMouse(client, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  SendMouse(client, QEvent::MouseMove, from + QPoint(20, 0), Qt::NoButton, Qt::LeftButton);
  SendMouse(client, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  SendMouse(client, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  // The vertex takes the world position of a whole pixel. That is why y is compared with the world
  // value of from.y() and not with 0.5, which may fall between two pixels.
  EXPECT_DOUBLE_EQ(net.vd[1]->x, PixelToWorldX(f, to.x()));
  EXPECT_DOUBLE_EQ(net.vd[1]->y, PixelToWorldY(f, from.y()));
  QCoreApplication::processEvents();
  const QImage picture = client->grab().toImage();
  EXPECT_EQ(picture.pixel(to) & 0xFFFFFF, Rgb(f.VertexColor) & 0xFFFFFF);
  // Zoom into the left half with the right button.
  const int w = f.ClientWidth(), h = f.ClientHeight();
  SendMouse(client, QEvent::MouseButtonPress, QPoint(1, 1), Qt::RightButton, Qt::RightButton);
  SendMouse(client, QEvent::MouseMove, QPoint(w / 2, h - 2), Qt::NoButton, Qt::RightButton);
  SendMouse(client, QEvent::MouseButtonRelease, QPoint(w / 2, h - 2), Qt::RightButton, Qt::NoButton);
  // The right edge of the new view is the released pixel as a share of the width. The inner
  // division is an integer one, as in the event's position: a width of 501 gives 250 / 501, not
  // 0.5.
  EXPECT_NEAR(f.ViewXMax, double(w / 2) / w, 1e-12);
  // The view left behind is kept as one entry, and with it the ZoomOut1 item has to appear.
  EXPECT_EQ(f.ZoomStack.size(), 1u);
  EXPECT_TRUE(binding.Action(f.ZoomOut1)->isVisible());
  // The default item of the Kamada-Kawai submenu is bold.
  EXPECT_TRUE(binding.Action(f.Free1)->font().bold());
  // Making another item the default has to take the bold font away from the former one as well as
  // give it to the new one.
  f.Fixfirstandlast1.SetDefault(true);
  EXPECT_FALSE(binding.Action(f.Free1)->font().bold());
  EXPECT_TRUE(binding.Action(f.Fixfirstandlast1)->font().bold());
  // Back to the whole view: a line-up scroll of the horizontal bar turns the layout about y, a typed z
  // about z.
  f.ZoomOut1.Click();
  f.NavigationToolbarOnOff1.Click();
  auto* bar = qobject_cast<QScrollBar*>(binding.Widget(f.ScrollBar1));
  ASSERT_NE(bar, nullptr);
  const double x0 = net.vd[1]->x, z0 = net.vd[1]->z;
  bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
  // One scroll step or one key turns the layout by 2 degrees about the centre 0.5. The offsets
  // from 0.5 are rotated: with z0 = 0.5 the x offset would just shrink by cos a, about 0.9994.
  const double a = 2 * M_PI / 180;
  EXPECT_NEAR(net.vd[1]->x - 0.5, (x0 - 0.5) * std::cos(a) + (z0 - 0.5) * std::sin(a), 1e-12);
  // The second turn starts from where the first one left the vertex, so its start values are read
  // here.
  const double x1 = net.vd[1]->x, y1 = net.vd[1]->y;
  // The key goes to the window itself and not to the client widget, so the form has to handle it
  // at window level.
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Z, Qt::NoModifier, "z");
  QCoreApplication::sendEvent(binding.Window(f), &key);
  EXPECT_NEAR(net.vd[1]->x - 0.5, (x1 - 0.5) * std::cos(a) + (y1 - 0.5) * std::sin(a), 1e-12);
  f.SetSurface(nullptr);
  binding.Detach(f);
}

}  // namespace
}  // namespace tulvo
