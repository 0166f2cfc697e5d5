// The drawing window's mouse, zoom, keys, spin and Previous/Next, driven as toolkit events.
#include <gtest/gtest.h>

#include <cmath>

#include "drawing/dodforma.h"
#include "drawing/drawlay.h"
#include "drawing/energy.h"
#include "drawing/paint.h"
#include "drawing_testing.h"
#include "macro/runner.h"
#include "model/partition.h"

namespace tulvo {
namespace {

using testing::DrawRun;
using tk::MouseButton;
using tk::ShiftState;

ShiftState Held(bool left, bool right = false) {
  ShiftState s;
  s.left = left;
  s.right = right;
  return s;
}
ShiftState Keys(bool shift, bool alt, bool ctrl) {
  ShiftState s;
  s.shift = shift, s.alt = alt, s.ctrl = ctrl;
  return s;
}

struct Pixel {
  int x, y;
};
// Uses the vertex's present position and the present view, so the result goes stale once either
// changes; a second drag has to ask again.
Pixel At(DrawRun& t, int v) { return {WorldToPixelX(t.f(), t.V(v).x), WorldToPixelY(t.f(), t.V(v).y)}; }

// A click of the left button on the vertex: press and release at its centre.
void ClickOn(DrawRun& t, int v, ShiftState keys = {}) {
  const Pixel c = At(t, v);
  t.f().MouseDown(MouseButton::Left, keys, c.x, c.y);
  t.f().MouseUp(MouseButton::Left, keys, c.x, c.y);
}

// Positive steps mean a grid and negative ones circles round (0.5, 0.5). A step of 0 leaves its
// coordinate alone, and a click without movement is enough to snap.
TEST(MouseSnapping, AVertexReleasedSnapsToTheGridOrTheCircles) {
  struct Case {
    double stepX, stepY, x, y, wantX, wantY;
  };
  // In the first case 0.93 / 0.2 = 4.65 rounds to 5, which would be 1.0, and the limit 1 - 0.2
  // brings it back to 0.8. In the last, the vertex is about 0.4005 from the centre, 1.6 circle
  // steps, so it goes to radius 0.5; its angle of about 0.05 is nearest to 0 among the multiples
  // of 0.785.
  const Case cases[] = {
      {0.2, 0.2, 0.93, 0.61, 0.8, 0.6},  // the grid stays between s and 1 - s
      {0.2, 0.2, 0.05, 0.61, 0.2, 0.6},
      {0.2, 0, 0.05, 0.37, 0.2, 0.37},    // only x limited
      {-0.25, -2 * M_PI / 8, 0.9, 0.52, 1.0, 0.5},  // 2 circles, 8 points: the outer circle at angle 0
  };
  for (const Case& c : cases) {
    DrawRun t;
    t.AddNetwork(2, {{c.x, c.y}, {0.2, 0.2}});
    t.f().SnapStepX = c.stepX;
    t.f().SnapStepY = c.stepY;
    ClickOn(t, 1);
    EXPECT_NEAR(t.V(1).x, c.wantX, 1e-9) << c.x;
    EXPECT_NEAR(t.V(1).y, c.wantY, 1e-9) << c.y;
    EXPECT_EQ(t.f().MouseTarget, TForm8::NoMouseTarget);
  }
}

// Answers are queued before the click and used in order, x before y. A typed 4 gives 1 / (4 + 1) =
// 0.2, and 0 turns snapping off in y. Two circles give -0.5 / 2 = -0.25, and eight points a step
// of an eighth of a turn.
TEST(MouseSnapping, GridAndCirclesDialogsSetTheSteps) {
  DrawRun t;
  t.AddNetwork(2, {{0.5, 0.5}, {0.2, 0.2}});
  t.dialogs.Expect(tk::Answer::Typed("4"));
  t.dialogs.Expect(tk::Answer::Typed("0"));
  t.f().Minstep1.Click();
  EXPECT_DOUBLE_EQ(t.f().SnapStepX, 0.2);
  EXPECT_EQ(t.f().SnapStepY, 0);
  t.dialogs.Expect(tk::Answer::Typed("2"));
  t.dialogs.Expect(tk::Answer::Typed("8"));
  t.f().Circles1.Click();
  EXPECT_DOUBLE_EQ(t.f().SnapStepX, -0.25);
  EXPECT_DOUBLE_EQ(t.f().SnapStepY, -2 * M_PI / 8);
  // No answer is queued for this click; the steps of the earlier circles are cleared, not kept.
  t.f().Circles1.Click();  // cancelled: no snapping
  EXPECT_EQ(t.f().SnapStepX, 0);
  EXPECT_EQ(t.f().SnapStepY, 0);
}

TEST(MouseDrag, WithXFixedTheVertexMovesOnlyVerticallyAndKeepsTheGrabOffset) {
  DrawRun t;
  t.AddNetwork(2, {{0.5, 0.5}, {0.2, 0.2}});
  t.f().x2.Click();
  const Pixel c = At(t, 1);
  const double x = t.V(1).x;
  // The press is one pixel right of and below the centre, and that offset is kept: with the
  // pointer at c.y + 41 the vertex stands at c.y + 40. The sideways movement has no effect while x
  // is fixed, so x is compared exactly.
  t.f().MouseDown(MouseButton::Left, {}, c.x + 1, c.y + 1);
  t.f().MouseMove(Held(true), c.x + 30, c.y + 41);
  EXPECT_EQ(t.V(1).x, x);
  EXPECT_DOUBLE_EQ(t.V(1).y, PixelToWorldY(t.f(), c.y + 40));
  t.f().MouseUp(MouseButton::Left, {}, c.x + 30, c.y + 41);
  // Free again: the next drag follows in both directions.
  t.f().x2.Click();
  const Pixel d = At(t, 1);
  t.f().MouseDown(MouseButton::Left, {}, d.x, d.y);
  t.f().MouseMove(Held(true), d.x - 20, d.y - 10);
  t.f().MouseUp(MouseButton::Left, {}, d.x - 20, d.y - 10);
  EXPECT_DOUBLE_EQ(t.V(1).x, PixelToWorldX(t.f(), d.x - 20));
  EXPECT_DOUBLE_EQ(t.V(1).y, PixelToWorldY(t.f(), d.y - 10));
  EXPECT_TRUE(t.Logged().empty());
}

// A press that misses the vertices stores the nearest one as a negative target, here -2. The grasp
// rule then takes that vertex's class, 2, and the higher ones: vertices 2, 3 and 4 move together,
// while vertex 1 in class 1 stays.
TEST(MouseDrag, ABareDragMovesTheNearestVerticesClassWithItsGraspRule) {
  DrawRun t;
  t.AddNetwork(4, {{0.2, 0.2}, {0.3, 0.3}, {0.7, 0.7}, {0.8, 0.8}});
  t.AddPartition({1, 2, 2, 3});
  t.f().DrawWithPartition = true;
  t.f().ClosestClassandHigher1.Click();
  const Pixel c = At(t, 2);
  t.f().MouseDown(MouseButton::Left, {}, c.x + 15, c.y + 15);  // beside vertex 2
  EXPECT_EQ(t.f().MouseTarget, -2);
  t.f().MouseMove(Held(true), c.x + 25, c.y + 15);
  t.f().MouseUp(MouseButton::Left, {}, c.x + 25, c.y + 15);
  // The shift is measured from the press, 10 pixels in world units, and not from the vertex, which
  // was 15 pixels away.
  const double dx = PixelToWorldX(t.f(), c.x + 25) - PixelToWorldX(t.f(), c.x + 15);
  EXPECT_EQ(t.V(1).x, 0.2);
  EXPECT_DOUBLE_EQ(t.V(2).x, 0.3 + dx);
  EXPECT_DOUBLE_EQ(t.V(3).x, 0.7 + dx);
  EXPECT_DOUBLE_EQ(t.V(4).x, 0.8 + dx);
  EXPECT_EQ(t.V(4).y, 0.8);
}

// From the whole view, pixels divided by the client size are the limits of the new one, so x runs
// from 100 / w to 300 / w. The stop at (250, 150) on the way leaves no trace.
TEST(MouseZoom, ARightDragZoomsInAndZoomOutGoesBack) {
  DrawRun t;
  t.AddNetwork(3, {{0.2, 0.2}, {0.5, 0.5}, {0.8, 0.8}});
  TForm8& f = t.f();
  const double w = f.ClientWidth(), h = f.ClientHeight();
  f.MouseDown(MouseButton::Right, {}, 100, 50);
  f.MouseMove(Held(false, true), 250, 150);
  f.MouseMove(Held(false, true), 300, 200);
  f.MouseUp(MouseButton::Right, {}, 300, 200);
  EXPECT_DOUBLE_EQ(f.ViewXMin, 100 / w);
  EXPECT_DOUBLE_EQ(f.ViewXMax, 300 / w);
  EXPECT_DOUBLE_EQ(f.ViewYMin, 50 / h);
  EXPECT_DOUBLE_EQ(f.ViewYMax, 200 / h);
  EXPECT_EQ(f.ZoomStack.size(), 1u);
  EXPECT_TRUE(f.ZoomOut1.Visible());
  EXPECT_TRUE(f.Selectedgrouponly1.Visible());
  // A second zoom inside the first maps into it.
  f.MouseDown(MouseButton::Right, {}, 1, 1);
  f.MouseMove(Held(false, true), int(w / 2), int(h / 2));
  f.MouseUp(MouseButton::Right, {}, int(w / 2), int(h / 2));
  // Pixels are now fractions of a view that begins at 100 / w and is 200 / w wide, so pixel 1 lies
  // (200 / w) * (1 / w) to the right of its left edge.
  EXPECT_NEAR(f.ViewXMin, 100 / w + (200 / w) * (1 / w), 1e-12);
  EXPECT_NEAR(f.ViewXMax, 100 / w + (200 / w) * (int(w / 2) / w), 1e-12);
  EXPECT_EQ(f.ZoomStack.size(), 2u);
  f.ZoomOut1.Click();
  EXPECT_DOUBLE_EQ(f.ViewXMin, 100 / w);
  f.ZoomOut1.Click();
  EXPECT_FALSE(f.Zoomed());
  EXPECT_FALSE(f.ZoomOut1.Visible());
}

// The saved view supplies the size, 0.4 by 0.4, and the present view the centre. In x the centre
// 0.85 gives 0.65 to 1.05, and in y 0.35 gives 0.15 to 0.55. Clipping cuts off what lies beyond 1
// and leaves the other edge in place, so the view gets narrower instead of shifting.
TEST(MouseZoom, ZoomOutAfterPanningKeepsTheCentreAndClipsAtTheEdges) {
  DrawRun t;
  t.AddNetwork(3, {{0.2, 0.2}, {0.5, 0.5}, {0.8, 0.8}});
  TForm8& f = t.f();
  f.ZoomStack.push_back({0.2, 0.2, 0.6, 0.6});
  f.ZoomOut1.SetVisible(true);
  f.ViewXMin = 0.8, f.ViewXMax = 0.9, f.ViewYMin = 0.3, f.ViewYMax = 0.4;  // panned outside the saved view
  f.ZoomOut1.Click();
  EXPECT_NEAR(f.ViewXMin, 0.65, 1e-12);
  EXPECT_NEAR(f.ViewXMax, 1.0, 1e-12);  // 1.05 clipped
  EXPECT_NEAR(f.ViewYMin, 0.15, 1e-12);
  EXPECT_NEAR(f.ViewYMax, 0.55, 1e-12);
}

// A link opens when exactly one modifier is held and its scheme is accepted: of those tried, https
// and mailto are, javascript and file are not. The address ends at the first space. A release one
// pixel away from the press still counts as a click.
TEST(MouseZoom, ARightClickIsNoZoomAndOpensOnlyWebLinksWithAModifierAlone) {
  struct Case {
    const char* desc;
    ShiftState keys;
    const char* opened;
  };
  const Case cases[] = {
      {"URL https://example.org/a box", Keys(false, false, true), "https://example.org/a"},
      {"URL mailto:a@b.c", Keys(true, false, false), "mailto:a@b.c"},
      {"URL https://example.org", Keys(true, false, true), ""},  // two modifiers
      {"URL https://example.org", ShiftState{}, ""},             // no modifier: the line editor
      {"URL javascript:alert(1)", Keys(false, true, false), ""},
      {"URL file:///etc/passwd", Keys(false, false, true), ""},
  };
  for (const Case& c : cases) {
    DrawRun t;
    Network& net = t.AddNetwork(2, {{0.5, 0.5}, {0.2, 0.2}});
    net.vd[1]->opis = NewDescCell(c.desc);
    std::string opened;
    t.f().OpenLink = [&opened](const std::string& w) { opened = w; };
    const Pixel p = At(t, 1);
    t.f().MouseDown(MouseButton::Right, c.keys, p.x, p.y);
    t.f().MouseUp(MouseButton::Right, c.keys, p.x + 1, p.y);
    EXPECT_EQ(opened, c.opened) << c.desc;
    EXPECT_FALSE(t.f().Zoomed());
    EXPECT_TRUE(t.f().ZoomStack.empty());
  }
}

TEST(MouseZoom, ARightClickWithoutAModifierOpensTheLineEditorOnTheVertex) {
  DrawRun t;
  t.AddNetwork(3, {{0.5, 0.5}, {0.2, 0.2}, {0.8, 0.8}});
  AddLine(*t.p.nets.CurrentNetwork, 2, 3, 1, 1, 1.0, false);
  // The window is fetched before the click and read through the same pointer afterwards, so the
  // click has to use this window and not make another.
  TForm2* lines = NetworkWindow(t.p);
  ASSERT_NE(lines, nullptr);
  const Pixel p = At(t, 2);
  t.f().MouseDown(MouseButton::Right, {}, p.x, p.y);
  t.f().MouseUp(MouseButton::Right, {}, p.x, p.y);
  EXPECT_TRUE(lines->EditFromDrawing);
  EXPECT_EQ(lines->Caption(), "Editing Network: " + t.p.nets.CurrentNetwork->vsebina + ". Vertex:2");
  EXPECT_EQ(lines->Lineslist.Tag, 2);
  EXPECT_FALSE(t.f().Zoomed());
}

// Shift raises the class of the clicked vertex by one, Alt lowers it but not below 0, and the
// middle button without keys raises it. The PUT line is written even when the class stays the
// same, as for vertex 1. A click beside the vertices writes one line for each vertex it changes.
TEST(MouseClasses, ClassClicksRaiseAndLowerAndWritePutLines) {
  DrawRun t;
  t.AddNetwork(3, {{0.2, 0.2}, {0.5, 0.5}, {0.8, 0.8}});
  t.AddPartition({0, 2, 5});
  t.f().DrawWithPartition = true;
  ClickOn(t, 1, Keys(false, true, false));  // Alt on class 0: stays 0
  ClickOn(t, 2, Keys(true, false, false));  // Shift: 2 -> 3
  const Pixel c = At(t, 3);
  t.f().MouseDown(MouseButton::Middle, {}, c.x, c.y);
  // The keys of the release decide, not those of the press, which had none and would have raised 5
  // to 6.
  t.f().MouseUp(MouseButton::Middle, Keys(false, true, false), c.x, c.y);  // Alt at the release: 5 -> 4
  // Vertices count from 1 and p[0] stays 0, hence four entries for three vertices.
  EXPECT_EQ(t.p.Partitions.CurrentPartition->p, (std::vector<int>{0, 0, 3, 4}));
  // Beside every vertex: all vertices in view.
  t.f().MouseDown(MouseButton::Middle, {}, 2, 2);
  t.f().MouseUp(MouseButton::Middle, {}, 2, 2);
  EXPECT_EQ(t.p.Partitions.CurrentPartition->p, (std::vector<int>{0, 1, 4, 5}));
  EXPECT_EQ(t.Logged(), (std::vector<std::string>{"C 1 PUT 1 0", "C 1 PUT 2 3", "C 1 PUT 3 4", "C 1 PUT 1 1",
                                                  "C 1 PUT 2 4", "C 1 PUT 3 5"}));
}

// A PUT line sets the class as given, so -7 is accepted although clicks stop at 0. Vertex 9 is
// beyond the three there are: that line fails and is not logged.
TEST(MouseClasses, PutLinesReplayTheClassesAndAreLoggedAgain) {
  DrawRun t;
  t.AddNetwork(3);
  t.AddPartition({0, 2, 5});
  EXPECT_TRUE(RunLine(t, "C 1 PUT 2 -7"));
  EXPECT_EQ(t.p.Partitions.CurrentPartition->p[2], -7);
  EXPECT_FALSE(RunLine(t, "C 1 PUT 9 1"));
  EXPECT_EQ(t.Logged(), std::vector<std::string>{"C 1 PUT 2 -7"});
}

// Presses are counted, and the gesture ends when the last button comes up. The right press neither
// replaces the grabbed vertex 1 nor starts a zoom, but it delays the end, so the left release
// leaves the target standing.
TEST(MouseEvents, ASecondButtonWhileOneIsHeldIsIgnored) {
  DrawRun t;
  t.AddNetwork(2, {{0.5, 0.5}, {0.2, 0.2}});
  const Pixel c = At(t, 1);
  t.f().MouseDown(MouseButton::Left, {}, c.x, c.y);
  t.f().MouseDown(MouseButton::Right, {}, c.x, c.y);
  t.f().MouseUp(MouseButton::Left, {}, c.x, c.y);  // not the last release
  EXPECT_EQ(t.f().MouseTarget, 1);
  t.f().MouseUp(MouseButton::Right, {}, c.x, c.y);  // judged by the right button: no zoom, nothing
  EXPECT_EQ(t.f().MouseTarget, TForm8::NoMouseTarget);
  EXPECT_FALSE(t.f().Zoomed());
  // Without a network the mouse does nothing.
  DrawRun u;
  // This press is not even counted; a count left at 1 would make the next press look like a second
  // button.
  u.f().MouseDown(MouseButton::Left, {}, 5, 5);
  EXPECT_EQ(u.f().MouseDownCount, 0);
}

// ---------------------------------------------------------------- keys and spin

TEST(Spin, SpinAroundTurnsInStepsAndLogsTheLine) {
  DrawRun t;
  t.AddNetwork(3, {{0.2, 0.3}, {0.5, 0.9}, {0.8, 0.1}});
  DrawRun u;
  u.AddNetwork(3, {{0.2, 0.3}, {0.5, 0.9}, {0.8, 0.1}});
  t.dialogs.Expect(tk::Answer::Typed("7"));
  t.f().N3DSpin1.Click();
  const double a = 0.5773502691896;
  // An angle that is no multiple of the step ends with a shorter turn: 7 degrees in steps of 2 are
  // 2, 2, 2 and 1. The second run makes these turns directly and serves as the reference. The axis
  // is 1 / sqrt(3) in each direction.
  for (double turn : {2.0, 2.0, 2.0, 1.0}) RotateLayout3D(u.p, a, a, a, turn);
  for (int v = 1; v <= 3; ++v) {
    EXPECT_NEAR(t.V(v).x, u.V(v).x, 1e-12);
    EXPECT_NEAR(t.V(v).z, u.V(v).z, 1e-12);
  }
  // The log keeps the angle as asked, sign included, and not the single turns.
  t.f().SpinLayout3D(360, 2);
  t.f().SpinLayout3D(-7, 2);
  for (double turn : {-2.0, -2.0, -2.0, -1.0}) RotateLayout3D(u.p, a, a, a, turn);
  // The axis with all the digits the window holds, so that a replay spins about the same axis.
  const std::string axis = "E 1 ROT3D 0.5773502691896 0.5773502691896 0.5773502691896 ";
  EXPECT_EQ(t.Logged(), (std::vector<std::string>{axis + "7 2.000", axis + "360 2.000", axis + "-7 2.000"}));
  // A step of 0 does nothing.
  t.f().SpinLayout3D(90, 0);
  EXPECT_EQ(t.Logged().size(), 3u);
}

// The axis (2, 0, 0) is scaled to length 1 and logged that way, so the line written differs from
// the line read. The 90 degrees are made in three turns of 30.
TEST(Spin, TheRot3DLineNormalisesItsAxisAndSpins) {
  DrawRun t;
  t.AddNetwork(2, {{0.2, 0.3}, {0.5, 0.9}});
  EXPECT_TRUE(RunLine(t, "E 1 ROT3D 2 0 0 90 30"));
  EXPECT_EQ(t.f().SpinAxis[0], 1);
  EXPECT_EQ(t.f().SpinAxis[1], 0);
  // About x by 90 degrees: (y, z) = (0.3, 0.5) -> (0.5, 0.7) (y - 0.5, z - 0.5 turned).
  EXPECT_NEAR(t.V(1).y, 0.5, 1e-12);
  EXPECT_NEAR(t.V(1).z, 0.7, 1e-12);
  EXPECT_EQ(t.Logged(), std::vector<std::string>{"E 1 ROT3D 1.000 0.000 0.000 90 30.000"});
}

// A spin of more turns than the bound (an angle of two billion degrees in steps of a thousandth would
// paint 2e12 times) is refused before the first turn: a message, the layout as it was, no log line, and
// the macro line fails.
TEST(Spin, ASpinOfMoreTurnsThanTheBoundIsRefused) {
  DrawRun t;
  t.AddNetwork(2, {{0.2, 0.3}, {0.5, 0.9}});
  EXPECT_FALSE(RunLine(t, "E 1 ROT3D 1 0 0 2000000000 0.001"));
  // The spin's own message comes first and the macro runner's after it, so the spin's text is the
  // last but one.
  ASSERT_GE(t.dialogs.shown.size(), 2u);
  EXPECT_EQ(t.dialogs.shown[t.dialogs.shown.size() - 2].text,
            "A spin of 2000000000 degrees in steps of 0.001 takes more than 1000000 steps!");
  EXPECT_EQ(t.dialogs.shown.back().text, "Abnormal termination of running macro file!");
  // A low bound lets its edge be tried cheaply. The sign of the angle does not matter: -360 in
  // steps of 2 is 180 turns and refused, while 200 in steps of 2 is exactly 100 and passes.
  ScopedMaxSpinTurns few(100);
  t.dialogs.shown.clear();
  EXPECT_FALSE(t.f().SpinLayout3D(-360, 2));  // 180 turns
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].text, "A spin of -360 degrees in steps of 2.000 takes more than 100 steps!");
  EXPECT_EQ(t.V(1).y, 0.3);
  EXPECT_EQ(t.V(2).x, 0.5);
  EXPECT_TRUE(t.Logged().empty());
  EXPECT_TRUE(t.f().SpinLayout3D(200, 2));  // 100 turns: within the bound
  EXPECT_EQ(t.Logged().size(), 1u);
}

// The typed vector becomes a unit axis with y reversed, so 0 2 0 gives -1 in y. Three zeros have
// no direction and give (0, 0, 1).
TEST(Spin, NormalAndStepDialogs) {
  DrawRun t;
  t.dialogs.Expect(tk::Answer::Typed("0 0 0"));
  EXPECT_TRUE(t.f().Normal1Click());
  EXPECT_EQ(t.f().SpinAxis[2], 1);
  t.dialogs.Expect(tk::Answer::Typed("0 2 0"));
  t.f().Normal1.Click();
  EXPECT_EQ(t.f().SpinAxis[1], -1);
  EXPECT_EQ(t.dialogs.shown.back().value, "0.00 0.00 1.00");
  // The dialog offers the stored axis, so accepting it changes something: the stored y of -1 is
  // read like typed text and reversed to 1.
  t.dialogs.Expect(testing::Say(tk::Answer::Ok));
  t.f().Normal1.Click();  // the offered text accepted: the y component turns again
  EXPECT_EQ(t.f().SpinAxis[1], 1);
  t.dialogs.Expect(tk::Answer::Typed("5"));
  t.f().Stepindegrees21.Click();
  EXPECT_EQ(t.f().Stepindegrees21.Caption(), "Step in Degrees: 5.000");
  EXPECT_EQ(t.f().SpinStep(), 5);
}

// z and Z turn by the same amount in opposite directions, so the pair restores the vertex up to
// rounding. The letter q turns nothing but still draws, as the longer list of canvas operations
// shows.
TEST(Keys, LettersTurnTheLayoutAndOtherKeysOnlyRepaint) {
  DrawRun t;
  t.AddNetwork(2, {{0.2, 0.3}, {0.5, 0.9}});
  char q = 'q';
  const size_t before = t.canvas().ops.size();
  t.f().KeyPress(q);
  EXPECT_EQ(t.V(1).x, 0.2);
  EXPECT_GT(t.canvas().ops.size(), before);
  char z = 'z', Z = 'Z';
  t.f().KeyPress(z);
  EXPECT_NE(t.V(1).x, 0.2);
  t.f().KeyPress(Z);
  EXPECT_NEAR(t.V(1).x, 0.2, 1e-12);
  EXPECT_NEAR(t.V(1).y, 0.3, 1e-12);
}

// The bar has two jobs. With the whole layout in view, one line up turns it 2 degrees about the y
// axis, as the reference run does; with a part in view, the bar moves that part.
TEST(ScrollBars, PanTheZoomedViewAndTurnTheWholeOne) {
  DrawRun t;
  t.AddNetwork(2, {{0.2, 0.3}, {0.5, 0.9}});
  TForm8& f = t.f();
  f.ScrollBar1.Scroll(tk::ScrollCode::LineUp, 5000);
  DrawRun u;
  u.AddNetwork(2, {{0.2, 0.3}, {0.5, 0.9}});
  RotateLayout3D(u.p, 0, 1, 0, 2);
  EXPECT_NEAR(t.V(1).x, u.V(1).x, 1e-12);
  EXPECT_EQ(f.ScrollBar1.Width(), 41);
  f.ViewXMin = 0.2, f.ViewXMax = 0.4, f.ViewYMin = 0.2, f.ViewYMax = 0.4;
  // The view keeps its width of 0.2, so 0.8 is the furthest its left edge can go, and position
  // 10000 puts it there.
  f.ScrollBar1.Scroll(tk::ScrollCode::Track, 10000);
  EXPECT_NEAR(f.ViewXMin, 0.8, 1e-12);
  EXPECT_NEAR(f.ViewXMax, 1.0, 1e-12);
  EXPECT_EQ(f.ScrollBar1.Width(), 97);
  f.NavigationToolbarOnOff1.Click();
  EXPECT_TRUE(f.ScrollBar1.Visible());
  EXPECT_TRUE(f.ScrollBar2.Visible());
}

// ---------------------------------------------------------------- Previous / Next

TEST(PreviousNext, StepsAsFarAsTheNetworksGoWithTheCountdown) {
  DrawRun t;
  for (int k = 0; k < 4; ++k) t.AddNetwork(3, {{0.2, 0.3}, {0.5, 0.9}, {0.8, 0.1}});
  TForm8& f = t.f();
  t.p.nets.CurrentNetwork = t.p.nets.NetworkList->nasl;  // network 2 of 4
  t.dialogs.Expect(tk::Answer::Typed("3"));
  f.Maxnumber1.Click();
  EXPECT_EQ(f.Next1.Caption(), "Next(3)");
  std::vector<std::string> countdown;
  std::vector<double> pauses;
  // Takes the place of the real wait and notes what the window shows at each pause. Three steps
  // are allowed but two networks follow, so the countdown starts at 2. The 3 seconds per step are
  // spent in two pauses of 1.5, which is why each number appears twice.
  f.SleepSeconds = [&](double s) {
    countdown.push_back(f.Wait2.Caption());
    pauses.push_back(s);
  };
  t.dialogs.Expect(tk::Answer::Typed("3"));
  f.Wait1.Click();
  EXPECT_EQ(f.Wait1.Caption(), "Seconds to wait: 3.00");
  f.Next1.Click();
  EXPECT_EQ(t.p.nets.CurrentNetwork->oznaka_tabele, 4);
  EXPECT_EQ(countdown, (std::vector<std::string>{"2", "2", "1", "1"}));
  EXPECT_EQ(pauses, (std::vector<double>{1.5, 1.5, 1.5, 1.5}));
  EXPECT_FALSE(f.Wait2.Visible());
  EXPECT_EQ(f.Caption(), t.p.nets.CurrentNetwork->vsebina);
  // At the last network Next only beeps.
  const int beeps = f.Recording().beeps;
  f.Next1.Click();
  EXPECT_EQ(f.Recording().beeps, beeps + 1);
  f.Previous1.Click();
  EXPECT_EQ(t.p.nets.CurrentNetwork->oznaka_tabele, 1);
}

// Three partitions have the network's 10 vertices and the fourth has 12. From the first, Next can
// therefore make two steps although three are allowed, and it ends on the partition whose vertices
// are in class 3.
TEST(PreviousNext, PartitionsOfTheSameSizeStepWhenNetworksDoNot) {
  DrawRun t;
  t.AddNetwork(10);
  clu1& first = t.AddPartition(std::vector<int>(10, 1));
  t.AddPartition(std::vector<int>(10, 2));
  t.AddPartition(std::vector<int>(10, 3));
  t.AddPartition(std::vector<int>(12, 4));
  t.p.Partitions.CurrentPartition = &first;
  TForm8& f = t.f();
  f.DrawWithPartition = true;
  f.SleepSeconds = nullptr;
  f.Partition1.Click();
  f.Network1.Click();
  EXPECT_FALSE(f.Network1.Checked());
  f.Maxnumber1.SetCaption("Max. number: 3");
  f.Next1.Click();
  EXPECT_EQ(t.p.Partitions.CurrentPartition->p[1], 3);
  // Turning the last of Partition and Vector off turns Network on again.
  f.Partition1.Click();
  EXPECT_TRUE(f.Network1.Checked());
}

// Network and vector advance together, but the second vector has 2 values for a network of 3
// vertices. The step then switches vector drawing off, and the caption loses its " / V" part.
TEST(PreviousNext, AVectorOfAnotherSizeEndsTheVectorDrawing) {
  DrawRun t;
  t.AddNetwork(3);
  t.AddVector({1, 2, 3});
  t.AddNetwork(3);
  t.AddVector({1, 2});
  t.p.nets.CurrentNetwork = t.p.nets.NetworkList;
  t.p.Vectors.CurrentVector = t.p.Vectors.VectorList;
  TForm8& f = t.f();
  f.DrawWithVector = true;
  f.Both1.Click();
  f.SleepSeconds = nullptr;
  f.Next1.Click();
  EXPECT_FALSE(f.DrawWithVector);
  EXPECT_EQ(f.Caption().find(" / V"), std::string::npos);
}

// ---------------------------------------------------------------- a recorded session replays

TEST(DrawingSessionReplay, LayoutsClassClicksAndSpinsReplayToTheSameCoordinates) {
  // Session and replay need the same starting state, so one function builds both: a path of 8
  // vertices with an extra line from 1 to 5, and class 0 throughout.
  auto build = [](DrawRun& t) {
    Network& net = t.AddNetwork(8);
    for (int v = 1; v < 8; ++v) AddLine(net, v, v + 1, 1, 1, 1, true);
    AddLine(net, 1, 5, 1, 1, 1, true);
    t.AddPartition(std::vector<int>(8, 0));
    t.f().DrawWithPartition = true;
  };
  DrawRun a;
  build(a);
  a.f().Free1.Click();
  ClickOn(a, 3, Keys(true, false, false));
  a.f().SpinLayout3D(30, 2);
  a.f().N2D2Frucht.Click();
  a.f().FreeonComponents1.Click();
  a.f().TileComponents1.Click();
  const std::vector<std::string> session = a.Logged();
  EXPECT_EQ(session.size(), 6u);
  DrawRun b;
  build(b);
  // The replay gets text and no mouse events, so the class change has to come from the PUT line.
  // Coordinates are compared without tolerance, which holds just if the lines carry all that the
  // computation depends on. The log of the replay equals the session, so it could be replayed in
  // turn.
  for (const std::string& line : session) EXPECT_TRUE(RunLine(b, line)) << line;
  for (int v = 1; v <= 8; ++v) {
    EXPECT_EQ(a.V(v).x, b.V(v).x) << v;
    EXPECT_EQ(a.V(v).y, b.V(v).y) << v;
    EXPECT_EQ(a.V(v).z, b.V(v).z) << v;
  }
  EXPECT_EQ(a.p.Partitions.CurrentPartition->p, b.p.Partitions.CurrentPartition->p);
  EXPECT_EQ(b.Logged(), session);
}

}  // namespace
}  // namespace tulvo
