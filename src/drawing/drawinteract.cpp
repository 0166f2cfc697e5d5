// The drawing window's own interaction: the energy-layout menu items and their options, stepping
// through the objects with Previous and Next, the mouse (vertex and class drags with their snapping, the
// zoom rectangle, the class clicks, the right click), zooming out, the scroll bars, the keys and Spin.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "drawing/dodforma.h"
#include "drawing/draw.h"
#include "drawing/drawlay.h"
#include "drawing/energy.h"
#include "drawing/paint.h"
#include "model/logline.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/state.h"
#include "model/text.h"
#include "model/vector.h"
#include "run/program.h"

namespace tulvo {

namespace {

// The value is clamped to one thousand million either way before the cast, so the conversion to
// int cannot overflow. A NaN fails the first comparison and comes out as the lower bound. Halves
// go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4.
int InteractRound(double v) {
  if (!(v > -1e9)) return -1000000000;
  if (v > 1e9) return 1000000000;
  return int(std::nearbyint(v));
}

// The angle of a vector with vertical part a and horizontal part b.
double Angle(double a, double b) {
  // A horizontal part near 0 would make the quotient blow up, so the answer is fixed at a quarter
  // turn up or down. The zero vector gets the upward one.
  if (std::fabs(b) < 1e-10) return a < 0 ? -M_PI / 2 : M_PI / 2;
  // The arctangent covers only the right half plane, so pi is added on the left. For a = 1, b = -1
  // that is -pi/4 + pi = 3pi/4; results run from -pi/2 to 3pi/2.
  return b >= 0 ? std::atan(a / b) : std::atan(a / b) + M_PI;
}

// The mouse, key, scroll and spin handlers ask this before they touch the current network. It
// fails without a network, without vertex data, for an empty network and for one above the drawing
// limit.
bool Drawable(const Program& p) {
  const Network* net = p.nets.CurrentNetwork;
  return net != nullptr && net->HasVertexData() && net->dimen >= 1 && net->dimen <= p.state.MaxVerticesToDraw;
}

// Only web and mail links are handed to the desktop's opener.
bool SafeLink(const std::string& w) {
  // A search pinned to position 0 is a prefix test. It is case-sensitive, so a link that starts in
  // capitals is refused.
  return w.rfind("http://", 0) == 0 || w.rfind("https://", 0) == 0 || w.rfind("mailto:", 0) == 0;
}

// Class numbers sit at the vertex number itself, from 1. Without a partition, or for a vertex
// beyond the end of its table, the answer is class 0 instead of a read outside the table.
int InteractClassOf(const clu1* c, int v) {
  return c != nullptr && v >= 1 && v < int(c->p.size()) ? c->p[size_t(v)] : 0;
}

}  // namespace

// ---------------------------------------------------------------- wiring

void TForm8::WireInteraction() {
  // The handlers below capture p by reference and run long after this function returns. That holds
  // because p names the program itself and not a local object.
  Program& p = p_;
  // Layout > Energy.
  Free1.SetDefault(true);
  // Builds the click handler of one energy item. The item becomes its menu's default only after
  // its layout has run, and only where makeDefault is set; the modes 7 and 6 below leave the
  // default as it was.
  auto energy = [this, &p](tk::MenuItem& item, int mode, bool makeDefault) {
    item.OnClick = [this, &p, &item, mode, makeDefault] {
      RunEnergyLayout(p, mode);
      if (makeDefault) item.SetDefault(true);
    };
  };
  energy(Free1, 1, true);
  energy(Fixfirstandlast1, 2, true);
  energy(Fixoneinthemiddle1, 3, true);
  energy(Fixselectedvertices1, 5, true);
  energy(FreeonComponents1, 8, true);
  FreeonComponents1.ShortCut = "Ctrl+K";
  energy(N2D2Frucht, 7, false);
  energy(N3D2, 6, false);
  Selectedgrouponly1.OnClick = [&p] { LayoutSelectedGroup(p); };
  Givenz1.OnClick = nullptr;  // a toggle: the auto check is all
  Factor1.OnClick = [this] { Factor1Click(); };
  TileComponents1.ShortCut = "Ctrl+T";
  TileComponents1.OnClick = [this, &p] {
    if (!CanLayOut(p)) return;
    TileComponents(p, true);
    Repaint();
  };
  // Options > Interrupt.
  Donotstop1.OnClick = [this] { Donotstop1.SetChecked(true); };
  Stopevery30sek1.OnClick = [this] { Stopevery30sek1Click(); };
  // Options > Previous/Next.
  Next1.OnClick = [this, &p] {
    // The guard matters because StepDrawnObjects follows the current network's link without a
    // check when the Network item is checked.
    if (p.nets.CurrentNetwork != nullptr) StepDrawnObjects(true);
  };
  Previous1.OnClick = [this, &p] {
    if (p.nets.CurrentNetwork != nullptr) StepDrawnObjects(false);
  };
  Maxnumber1.Tag = 1;
  Maxnumber1.OnClick = [this] { Maxnumber1Click(); };
  Wait1.OnClick = [this] { Wait1Click(); };
  // If a click leaves neither Partition nor Both checked, Network is checked, so the choice is not
  // left empty.
  for (tk::MenuItem* m : {&Network1, &Partition1, &Both1})
    m->OnClick = [this] {
      if (!Partition1.Checked() && !Both1.Checked()) Network1.SetChecked(true);
    };
  // ZoomOut, the scroll bars, Spin and Move.
  ZoomOut1.OnClick = [this] { ZoomOut1Click(); };
  NavigationToolbarOnOff1.OnClick = [this] {
    ScrollBar1.SetVisible(!ScrollBar1.Visible());
    ScrollBar2.SetVisible(!ScrollBar2.Visible());
  };
  // Positions run from 0 to 10000 across the free part of the view, so an arrow moves 1 percent of
  // it and a page 20 percent.
  for (tk::ScrollBar* s : {&ScrollBar1, &ScrollBar2}) {
    s->SmallChange = 100;
    s->LargeChange = 2000;
  }
  // The bars start at the short length of 41, the one used while the whole square shows. The
  // scroll handlers lengthen them to 97 in a zoomed view.
  ScrollBar1.SetBounds(0, ClientHeight() - 17, 41, 17);
  ScrollBar2.SetBounds(ClientWidth() - 17, 0, 17, 41);
  ScrollBar1.OnScroll = [this](tk::ScrollCode code, int& pos) { ScrollBar1Scroll(code, pos); };
  ScrollBar2.OnScroll = [this](tk::ScrollCode code, int& pos) { ScrollBar2Scroll(code, pos); };
  N3DSpin1.OnClick = [this] { N3DSpin1Click(); };
  Normal1.OnClick = [this] { Normal1Click(); };
  Stepindegrees21.OnClick = [this] { Stepindegrees21Click(); };
  Fixedsizes1.OnClick = nullptr;
  // This item flips its own check mark, then repaints.
  radius1.OnClick = [this] {
    radius1.SetChecked(!radius1.Checked());
    Repaint();
  };
  Minstep1.OnClick = [this] { Minstep1Click(); };
  Circles1.OnClick = [this] { Circles1Click(); };
  OnMouseDown = [this](tk::MouseButton b, tk::ShiftState s, int x, int y) { FormMouseDown(b, s, x, y); };
  OnMouseMove = [this](tk::ShiftState s, int x, int y) { FormMouseMove(s, x, y); };
  OnMouseUp = [this](tk::MouseButton b, tk::ShiftState s, int x, int y) { FormMouseUp(b, s, x, y); };
  OnKeyPress = [this](char& key) { FormKeyPress(key); };
  // Pending events are handled first, even for a pause of 0, and only then does the thread sleep.
  // One pause is capped at a day (86400 seconds).
  SleepSeconds = [this](double seconds) {
    p_.events.ProcessPending();
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(std::min(seconds, 86400.0)));
  };
}

// ---------------------------------------------------------------- energy options

void TForm8::Factor1Click() {
  // A negative answer asks again and a cancel leaves the loop. Only a positive value is taken:
  // with 1.5 in force, entering 0 keeps 1.5.
  const double saved = FruchtFaktor;
  double value = FruchtFaktor;
  do {
    if (!InputReal(p_.dialogs, "Optimal distance among vertices", "", value)) break;
  } while (value < 0);
  FruchtFaktor = value > 0 ? value : saved;
  if (!(FruchtFaktor > 0)) FruchtFaktor = 1.0;  // a factor of 0 from a settings file
}

// The item is checked and its caption rewritten whatever the dialog returns; the caption shows the
// value InterruptSeconds holds afterwards.
void TForm8::Stopevery30sek1Click() {
  Stopevery30sek1.SetChecked(true);
  InputInteger(p_.dialogs, "Interruput period in seconds", "Input period", InterruptSeconds);
  Stopevery30sek1.SetCaption("Every " + IntToText(InterruptSeconds) + " seconds");
}

// ---------------------------------------------------------------- Previous / Next

namespace {

// The caption is where the number is stored. The prefix "Max. number: " has 13 characters, so the
// number starts at position 14, counted from 1. Changing the prefix means changing this position
// and Maxnumber1Click too.
int MaxSteps(const TForm8& f) {
  int at = 14;
  return TextToInt(ScanRangeToken(f.Maxnumber1.Caption(), at));
}

// Reads the pause back from the caption: "Seconds to wait: " has 17 characters, so the number
// starts at position 18. Wait1Click must keep writing that prefix.
double WaitSeconds(const TForm8& f) {
  int at = 18;
  return double(TextToSingle(ScanRangeToken(f.Wait1.Caption(), at)));
}

// The lists are linked forwards only, so the object before x is found by walking from the head.
// The result is null when x is the head or is not in the list.
template <class T>
T* Predecessor(T* head, const T* x) {
  if (head == x) return nullptr;
  for (T* c = head; c != nullptr; c = c->nasl)
    if (c->nasl == x) return c;
  return nullptr;
}

// The run of objects of x's size that follow (forward) or directly precede x.
template <class T>
int SameSizeRun(T* head, T* x, bool forward) {
  // With no current object there is nothing to count, and InfiniteInt then sets no limit in the
  // minimum that StepDrawnObjects takes.
  if (x == nullptr) return InfiniteInt;
  int count = 0;
  if (forward) {
    for (T* c = x->nasl; c != nullptr && c->dimen == x->dimen; c = c->nasl) ++count;
    return count;
  }
  // Backward: the equal-size objects just before x.
  int run = 0;
  // The count falls back to 0 at each object of another size, so what is left on reaching x is the
  // run that touches it. Sizes 7, 5, 7, 7 before an x of size 7 give 1, 0, 1, 2.
  for (T* c = head; c != nullptr && c != x; c = c->nasl) run = c->dimen == x->dimen ? run + 1 : 0;
  return run;
}

}  // namespace

// Works out how many steps can be made, then makes them one by one, each with its pause and, if
// chosen, an energy layout. The count is the smallest of the caption's maximum and the limits of
// the lists being stepped through.
void TForm8::StepDrawnObjects(bool forward) {
  Program& p = p_;
  const int k = MaxSteps(*this);
  const double s = WaitSeconds(*this);
  int limPart = InfiniteInt, limVec = InfiniteInt, limNet = InfiniteInt;
  const bool net = Network1.Checked();
  // Partitions and vectors limit the count only while Network is unchecked. When networks are
  // stepped, StepObjects compares the sizes itself and turns off what does not fit.
  if (DrawWithPartition && Partition1.Checked() && !net)
    limPart = SameSizeRun(p.Partitions.PartitionList, p.Partitions.CurrentPartition, forward);
  if (DrawWithVector && Both1.Checked() && !net)
    limVec = SameSizeRun(p.Vectors.VectorList, p.Vectors.CurrentVector, forward);
  if (net) {
    // Going forward, the networks after the current one are counted; going back, those before it,
    // from the head of the list.
    int count = 0;
    if (forward) {
      for (Network* c = p.nets.CurrentNetwork->nasl; c != nullptr; c = c->nasl) ++count;
    } else {
      for (Network* c = p.nets.NetworkList; c != nullptr && c != p.nets.CurrentNetwork; c = c->nasl) ++count;
    }
    limNet = count;
  }
  // With a maximum of 5 and two networks left, two steps are made. With none left the result is 0,
  // which beeps and changes nothing.
  const int f = std::min({k, limPart, limVec, limNet});
  if (f < 1) {
    Surface().Beep();
    return;
  }
  // The countdown is shown only for more than one step: three steps show 3, 2, 1. It is hidden
  // again after the loop.
  if (f > 1) Wait2.SetVisible(true);
  for (int i = 1; i <= f; ++i) {
    if (f > 1) Wait2.SetCaption(IntToText(f - i + 1));
    if (forward)
      DrawNextObject();
    else
      DrawPreviousObject();
    // The pause is split around the layout, so the new object is seen for half of it as it was
    // stored and for the other half as laid out.
    if (SleepSeconds) SleepSeconds(s / 2);
    if (KamadaKawai1.Checked())
      RunEnergyLayout(p, 1);
    else if (FruchtRein2D1.Checked())
      RunEnergyLayout(p, 7);
    else if (FruchtRein3D1.Checked())
      RunEnergyLayout(p, 6);
    if (SleepSeconds) SleepSeconds(s / 2);
  }
  Wait2.SetVisible(false);
}

namespace {

// One step of the drawn objects; `next` finds the neighbour in the list (null: none).
void StepObjects(Program& p, TForm8& f, bool forward) {
  // The selectors get the text of each newly chosen object, so that what they show stays in step
  // with the current network, partition and vector.
  ObjectSelectors sel = p.Selectors();
  // PaintOffScreen applies to the next paint, so it has to be set before each DrawNetwork.
  auto repaint = [&] {
    f.PaintOffScreen = true;
    ApplyRealXYProportions(f);
    DrawNetwork(p, f.MarkVerticesUsing, false);
  };
  auto nextNet = [&](Network* x) { return forward ? x->nasl : Predecessor(p.nets.NetworkList, x); };
  auto nextPart = [&](clu1* x) { return forward ? x->nasl : Predecessor(p.Partitions.PartitionList, x); };
  auto nextVec = [&](vec* x) { return forward ? x->nasl : Predecessor(p.Vectors.VectorList, x); };
  if (f.Network1.Checked()) {
    // At the end of the list there is no neighbour, and network, partition, vector and picture all
    // stay as they are.
    Network* to = p.nets.CurrentNetwork != nullptr ? nextNet(p.nets.CurrentNetwork) : nullptr;
    if (to != nullptr) {
      p.nets.CurrentNetwork = to;
      sel.Relations.SetText(to->vsebina);
      const int n = to->dimen;
      // With Both checked the vector moves along with the network, but only if the neighbour has
      // one value for each vertex of the new network. Otherwise drawing with a vector is turned
      // off, and nothing in this function turns it on again.
      if (f.DrawWithVector && f.Both1.Checked()) {
        vec* v = p.Vectors.CurrentVector != nullptr ? nextVec(p.Vectors.CurrentVector) : nullptr;
        if (v != nullptr && v->dimen == n) {
          p.Vectors.CurrentVector = v;
          sel.Vector.SetText(v->vsebina);
        } else {
          f.DrawWithVector = false;
        }
      }
      // A vector that did not move must fit the new network too, or the painter would be given one
      // of the wrong length. The partition below is treated the same way.
      if (f.DrawWithVector && (p.Vectors.CurrentVector == nullptr || p.Vectors.CurrentVector->dimen != n))
        f.DrawWithVector = false;
      if (f.DrawWithPartition && f.Partition1.Checked()) {
        clu1* c = p.Partitions.CurrentPartition != nullptr ? nextPart(p.Partitions.CurrentPartition) : nullptr;
        if (c != nullptr && c->dimen == n) {
          p.Partitions.CurrentPartition = c;
          sel.Clustering.SetText(c->vsebina);
        } else {
          f.DrawWithPartition = false;
        }
      }
      if (f.DrawWithPartition && (p.Partitions.CurrentPartition == nullptr || p.Partitions.CurrentPartition->dimen != n))
        f.DrawWithPartition = false;
      // One repaint, after network, vector and partition agree, so that no mixed state is drawn.
      repaint();
    }
  } else {
    // Without Network checked the partition and the vector move independently. Each one that finds
    // a neighbour repaints, and one at the end of its list stays put.
    if (f.DrawWithPartition && f.Partition1.Checked() && p.Partitions.CurrentPartition != nullptr) {
      if (clu1* c = nextPart(p.Partitions.CurrentPartition)) {
        p.Partitions.CurrentPartition = c;
        sel.Clustering.SetText(c->vsebina);
        repaint();
      }
    }
    if (f.DrawWithVector && f.Both1.Checked() && p.Vectors.CurrentVector != nullptr) {
      if (vec* v = nextVec(p.Vectors.CurrentVector)) {
        p.Vectors.CurrentVector = v;
        sel.Vector.SetText(v->vsebina);
        repaint();
      }
    }
  }
  // The caption joins the names of what is drawn: a network N with partition P and vector Q gives
  // "N / CP / VQ".
  if (p.nets.CurrentNetwork != nullptr) {
    std::string caption = p.nets.CurrentNetwork->vsebina;
    if (f.DrawWithPartition && p.Partitions.CurrentPartition != nullptr)
      caption += " / C" + p.Partitions.CurrentPartition->vsebina;
    if (f.DrawWithVector && p.Vectors.CurrentVector != nullptr) caption += " / V" + p.Vectors.CurrentVector->vsebina;
    f.SetCaption(caption);
  }
}

}  // namespace

void TForm8::DrawNextObject() { StepObjects(p_, *this, true); }
void TForm8::DrawPreviousObject() { StepObjects(p_, *this, false); }

// The number is written back in the form MaxSteps reads, and repeated in the captions of Next and
// Previous when it is at least 2: 5 gives "Next(5)".
void TForm8::Maxnumber1Click() {
  int k = MaxSteps(*this);
  InputIntegerInRange(p_.dialogs, "Maximum next/previous networks to show", "Input number of networks", k, 1,
                      InfiniteInt);
  Maxnumber1.SetCaption("Max. number: " + IntToText(k));
  if (k < 2) {
    Next1.SetCaption("Next");
    Previous1.SetCaption("Previous");
  } else {
    Next1.SetCaption("Next(" + IntToText(k) + ")");
    Previous1.SetCaption("Previous(" + IntToText(k) + ")");
  }
  Maxnumber1.Tag = k;
}

// The caption stores the pause, so what WaitSeconds later returns has the two decimals written
// here.
void TForm8::Wait1Click() {
  const double x = WaitSeconds(*this);
  double value = x;
  do {
    if (!InputReal(p_.dialogs, "Seconds to wait among layouts", "Input number of seconds", value)) break;
  } while (value < 0);
  // A cancel can leave a negative answer from the round before; the old pause then stays.
  if (value < 0) value = x;
  Wait1.SetCaption("Seconds to wait: " + RealToText(value, 0, 2));
  // The value is capped before the cast, since converting a double too large for an int is
  // undefined.
  Wait1.Tag = int(std::trunc(std::min(value, double(InfiniteInt))));
}

// ---------------------------------------------------------------- the mouse

int TForm8::FindVertexAtPoint(int X, int Y) {
  // Returns the lowest-numbered vertex whose shape covers the pixel, or 0. The network is used
  // unchecked, so callers must have passed Drawable first. Sizes are measured from the vertex
  // centre, in pixels.
  const Network& net = *p_.nets.CurrentNetwork;
  for (int v = 1; v <= net.dimen; ++v) {
    const Vertex* x = net.vd[size_t(v)].get();
    if (x == nullptr) continue;
    const double px = WorldToPixelX(*this, x->x), py = WorldToPixelY(*this, x->y);
    const double sx = VertexSize(p_, v, 0), sy = VertexSize(p_, v, 1);
    const double dx = std::fabs(px - X), dy = std::fabs(py - Y);
    const std::string* desc = x->opis ? &x->opis->text : nullptr;
    // The size test comes first and keeps a vertex of size 0 from dividing by zero.
    auto ellipse = [&] { return sx > 0 && sy > 0 && dx * dx / (sx * sx) + dy * dy / (sy * sy) < 1; };
    bool hit;
    if (desc == nullptr || desc->empty()) {
      // Without a description the shape is a circle whose radius is the smaller of the two sizes.
      hit = std::sqrt(dx * dx + dy * dy) < std::min(sx, sy);
    } else if (desc->find("box") != std::string::npos) {
      // The shape words are searched for anywhere in the description, in this order, so the first
      // one that matches decides even if another also occurs.
      hit = dx < sx && dy < sy;
    } else if (desc->find("ellipse") != std::string::npos) {
      hit = ellipse();
    } else if (desc->find("diamond") != std::string::npos) {
      // With both sizes 10 the limit on dy is 14 at the centre and falls to 4 at dx = 10, so the
      // side corners lie at dx = 14.
      hit = sx > 0 && sy > 0 && dy < 1.4 * sy - (sy / sx) * dx;
    } else if (desc->find("triangle") != std::string::npos) {
      // Pixel rows grow downwards, so d is positive when the pointer is above the centre. With
      // both sizes 10 the tip is at d = 12, and at dx = 10.5 the slanted side reaches 12 - 22.5 =
      // -10.5, exactly the base. A width of 0 fails the first test before the division.
      const double d = py - Y;
      hit = dx < 1.05 * sx && d > -1.05 * sy && d < 1.2 * sy - (2.25 * sy / (1.05 * sx)) * dx;
    } else {
      hit = ellipse();
    }
    if (hit) return v;
  }
  return 0;
}

void TForm8::DrawRubberBand() {
  tk::Canvas& c = Surface().ClientCanvas();
  // During a zoom drag the view fields hold the pixel corners of the rectangle, not parts of the
  // unit square. Sorting them lets the drag run in any direction.
  const int x0 = InteractRound(std::min(ViewXMin, ViewXMax)), x1 = InteractRound(std::max(ViewXMin, ViewXMax));
  const int y0 = InteractRound(std::min(ViewYMin, ViewYMax)), y1 = InteractRound(std::max(ViewYMin, ViewYMax));
  c.MoveTo(x0, y0);
  c.LineTo(x0, y1);
  c.LineTo(x1, y1);
  c.LineTo(x1, y0);
  c.LineTo(x0, y0);
  Surface().Present();
}

namespace {

// The vertices a class drag of class c moves, by the Grasp item.
bool Grasped(const TForm8& f, int k, int c) {
  // For a drag of class 3, the "higher" item takes classes 3 and up, the "lower" item 3 and down,
  // and otherwise only class 3 moves.
  if (f.ClosestClassandHigher1.Checked()) return k >= c;
  if (f.ClosestClassandLower1.Checked()) return k <= c;
  return k == c;
}

void Circle(tk::Canvas& c, const TForm8& f, double x, double y, int color) {
  // The circle is centred on (0.5, 0.5) and passes through the given point. The clear brush leaves
  // the picture inside it visible.
  const double r = std::sqrt((x - 0.5) * (x - 0.5) + (y - 0.5) * (y - 0.5));
  c.pen.color = color;
  c.pen.width = 1;
  c.brush.style = tk::BrushStyle::Clear;
  c.Ellipse(WorldToPixelX(f, 0.5 - r), WorldToPixelY(f, 0.5 + r), WorldToPixelX(f, 0.5 + r), WorldToPixelY(f, 0.5 - r));
}

// The dot takes the colour the pen has at the moment, so it matches the circle drawn just before
// it.
void CentreDot(tk::Canvas& c, const TForm8& f) {
  const int x = WorldToPixelX(f, 0.5), y = WorldToPixelY(f, 0.5);
  c.brush.style = tk::BrushStyle::Solid;
  c.brush.color = c.pen.color;
  c.Ellipse(x - 2, y - 2, x + 2, y + 2);
}

// The snapping offsets of a released vertex at (x, y).
void SnapOffsets(const TForm8& f, double x, double y, double& dx, double& dy) {
  dx = dy = 0;
  const double sx = f.SnapStepX, sy = f.SnapStepY;
  // A positive step is a grid, and the ends are kept off the border. With step 0.25, x = 0.6
  // rounds to 2 steps and gives 0.5, an offset of -0.1; x = 0.05 rounds to 0 and is raised to
  // 0.25. Each axis snaps on its own.
  if (sx > 0) dx = std::min(1 - sx, std::max(sx, InteractRound(x / sx) * sx)) - x;
  if (sy > 0) dy = std::min(1 - sy, std::max(sy, InteractRound(y / sy) * sy)) - y;
  // Circle snapping needs both steps negative; a single negative step does nothing.
  if (sx < 0 && sy < 0) {
    const double r = std::sqrt((x - 0.5) * (x - 0.5) + (y - 0.5) * (y - 0.5));
    const double t = Angle(y - 0.5, x - 0.5);
    // The negative step cancels out: with sx = -0.1 and r = 0.23 the quotient -2.3 rounds to -2,
    // and -2 * -0.1 = 0.2. The radius is capped at 0.5, the largest circle that fits the square.
    const double r1 = std::min(0.5, InteractRound(r / sx) * sx), t1 = InteractRound(t / sy) * sy;
    dx = 0.5 + r1 * std::cos(t1) - x;
    dy = 0.5 + r1 * std::sin(t1) - y;
  }
}

}  // namespace

void TForm8::FormMouseDown(tk::MouseButton button, tk::ShiftState shift, int X, int Y) {
  if (!Drawable(p_)) return;
  // Counts the buttons held, in one byte. Only the first press starts a gesture; another button
  // pressed during it is counted but otherwise ignored. FormMouseUp counts down again.
  MouseDownCount = (MouseDownCount + 1) & 0xFF;
  if (MouseDownCount != 1 && MouseDownCount != 0) return;
  const Network& net = *p_.nets.CurrentNetwork;
  tk::Canvas& c = Surface().ClientCanvas();
  const bool shiftOrAlt = shift.ShiftAlone() || shift.AltAlone();
  Gesture = 0;
  if (button == tk::MouseButton::Left && !shiftOrAlt) {
    const int v = FindVertexAtPoint(X, Y);
    if (v != 0) {
      MouseTarget = v;
      Gesture = 1;
      const Vertex& x = *net.vd[size_t(v)];
      // For a vertex drag SavedView holds the distance in pixels from the pointer to the vertex
      // centre, so the vertex does not jump to the pointer. Pressed at 97 on a vertex at 100, it
      // keeps 3 and follows a pointer at 120 to 123.
      SavedView[0] = WorldToPixelX(*this, x.x) - X;
      SavedView[1] = WorldToPixelY(*this, x.y) - Y;
      if (radius1.Checked()) {
        Circle(c, *this, x.x, x.y, 32768);
        CentreDot(c, *this);
        Surface().Present();
      }
    } else {
      MouseTarget = NoMouseTarget;
      if (DrawWithPartition && p_.Partitions.CurrentPartition != nullptr) {
        // A press beside the vertices takes the class of the nearest one, at any distance. Squared
        // distances are enough for comparing, and best == 0 marks that none has been seen yet.
        int best = 0;
        double bestD = 0;
        for (int w = 1; w <= net.dimen; ++w) {
          if (!net.vd[size_t(w)]) continue;
          const double dx = WorldToPixelX(*this, net.vd[size_t(w)]->x) - X, dy = WorldToPixelY(*this, net.vd[size_t(w)]->y) - Y;
          const double d = dx * dx + dy * dy;
          if (best == 0 || d < bestD) best = w, bestD = d;
        }
        if (best != 0) {
          DragClass = InteractClassOf(p_.Partitions.CurrentPartition, best);
          // The negated class cannot be mistaken for a vertex number, and it differs from
          // NoMouseTarget for ordinary class numbers, so FormMouseUp goes on to finish the drag.
          MouseTarget = -DragClass;
          Gesture = 2;
          // A class drag works with differences from one mouse position to the next, and this is
          // the first of them.
          LastMouseX = X;
          LastMouseY = Y;
          if (radius1.Checked()) {
            for (int w = 1; w <= net.dimen; ++w)
              if (net.vd[size_t(w)] && InteractClassOf(p_.Partitions.CurrentPartition, w) == DragClass)
                Circle(c, *this, net.vd[size_t(w)]->x, net.vd[size_t(w)]->y,
                       GetClassColor(DragClass, Colors.PartitionColors).i);
            CentreDot(c, *this);
            Surface().Present();
          }
        }
      }
    }
  } else if (button == tk::MouseButton::Right) {
    // The view is put aside because its fields now serve as pixel corners. Until FormMouseUp
    // computes a proper view from them, conversions between pixels and the unit square have no
    // meaning.
    SavedView[0] = ViewXMin, SavedView[1] = ViewYMin, SavedView[2] = ViewXMax, SavedView[3] = ViewYMax;
    ViewXMin = ViewXMax = X;
    ViewYMin = ViewYMax = Y;
    MouseTarget = InfiniteInt;
    Gesture = 3;
  } else if ((button == tk::MouseButton::Middle || (button == tk::MouseButton::Left && shiftOrAlt)) &&
             DrawWithPartition) {
    // The target is 0 beside the vertices, which FormMouseUp takes as every vertex in view.
    MouseTarget = FindVertexAtPoint(X, Y);
    Gesture = 4;
  }
}

// The offsets are in units of the square, and vertex v must have its data.
void TForm8::MoveVertexBy(int v, double dx, double dy) {
  Vertex& x = *p_.nets.CurrentNetwork->vd[size_t(v)];
  x.x += dx;
  x.y += dy;
}

void TForm8::FormMouseMove(tk::ShiftState shift, int X, int Y) {
  if (!Drawable(p_) || MouseDownCount > 1) return;
  const bool inside = X > 0 && X < ClientWidth() && Y > 0 && Y < ClientHeight();
  Network& net = *p_.nets.CurrentNetwork;
  if (shift.left && inside && (Gesture == 1 || Gesture == 2)) {
    if (Gesture == 1 && MouseTarget >= 1 && MouseTarget <= net.dimen) {
      const int v = MouseTarget;
      Vertex& x = *net.vd[size_t(v)];
      // Adding the offset kept at the press gives where the vertex centre belongs, not where the
      // pointer is.
      const double tx = PixelToWorldX(*this, X + InteractRound(SavedView[0]));
      const double ty = PixelToWorldY(*this, Y + InteractRound(SavedView[1]));
      double nx = tx, ny = ty;
      // The first checked item wins: y2 holds y fixed, x2 holds x fixed, and radius1 holds the
      // distance from the centre.
      if (y2.Checked()) {
        ny = x.y;
      } else if (x2.Checked()) {
        nx = x.x;
      } else if (radius1.Checked()) {
        // The distance comes from the vertex and the angle from the pointer. The vertical part is
        // flipped for the angle and flipped back below: a pointer at (0.5, 0.2) gives pi/2, and
        // the vertex goes to (0.5, 0.5 - r).
        const double r = std::sqrt((x.x - 0.5) * (x.x - 0.5) + (0.5 - x.y) * (0.5 - x.y));
        const double t = Angle(0.5 - ty, tx - 0.5);
        nx = 0.5 + r * std::cos(t);
        ny = 0.5 - r * std::sin(t);
      }
      MoveVertexBy(v, nx - x.x, ny - x.y);
    } else if (Gesture == 2 && DrawWithPartition) {
      const clu1* c = p_.Partitions.CurrentPartition;
      const double x0 = PixelToWorldX(*this, LastMouseX), y0 = PixelToWorldY(*this, LastMouseY);
      const double x1 = PixelToWorldX(*this, X), y1 = PixelToWorldY(*this, Y);
      // The angle the pointer swept about the centre since the last move. From (0.7, 0.5) to (0.5,
      // 0.3) it goes from 0 to pi/2, and each grasped vertex turns by that much on its own circle.
      const double turn = Angle(0.5 - y1, x1 - 0.5) - Angle(0.5 - y0, x0 - 0.5);
      for (int v = 1; v <= net.dimen; ++v) {
        if (!net.vd[size_t(v)] || !Grasped(*this, InteractClassOf(c, v), DragClass)) continue;
        Vertex& x = *net.vd[size_t(v)];
        if (y2.Checked()) {
          MoveVertexBy(v, x1 - x0, 0);
        } else if (x2.Checked()) {
          MoveVertexBy(v, 0, y1 - y0);
        } else if (radius1.Checked()) {
          const double r = std::sqrt((x.x - 0.5) * (x.x - 0.5) + (0.5 - x.y) * (0.5 - x.y));
          const double t = Angle(0.5 - x.y, x.x - 0.5) + turn;
          MoveVertexBy(v, 0.5 + r * std::cos(t) - x.x, 0.5 - r * std::sin(t) - x.y);
        } else {
          MoveVertexBy(v, x1 - x0, y1 - y0);
        }
      }
      // Without this the next move would add the whole way from the press again.
      LastMouseX = X;
      LastMouseY = Y;
    }
    // The picture follows the move.
    PaintOffScreen = true;
    DrawNetwork(p_, MarkVerticesUsing, false);
    return;
  }
  if (shift.right && inside && Gesture == 3 && MouseTarget == InfiniteInt) {
    tk::Canvas& c = Surface().ClientCanvas();
    // The old rectangle is drawn over in the background colour while the fields still hold its
    // corners; only then do they take the new ones.
    c.pen.color = c.brush.color = BackGroundColor;
    DrawRubberBand();
    ViewXMax = X;
    ViewYMax = Y;
    c.pen.style = tk::PenStyle::Dot;
    c.pen.width = 1;
    c.pen.color = 16711935;
    DrawRubberBand();
    // The canvas keeps its pen, so the dotted style must not leak into later drawing.
    c.pen.style = tk::PenStyle::Solid;
  }
}

void TForm8::FormMouseUp(tk::MouseButton button, tk::ShiftState shift, int X, int Y) {
  if (!Drawable(p_)) return;
  if (MouseDownCount > 0) --MouseDownCount;
  // Only the release of the last held button ends the gesture.
  if (MouseDownCount != 0 || MouseTarget == NoMouseTarget) return;
  Network& net = *p_.nets.CurrentNetwork;
  // The gesture is cleared before the work, and the copy tells which branch to run.
  const int gesture = Gesture;
  Gesture = 0;
  if (button == tk::MouseButton::Right && gesture == 3 && MouseTarget == InfiniteInt) {
    tk::Canvas& c = Surface().ClientCanvas();
    c.pen.color = c.brush.color = BackGroundColor;
    DrawRubberBand();
    // A window of size 0 counts as 1, so that the divisions below are defined.
    const double w = std::max(1, ClientWidth()), h = std::max(1, ClientHeight());
    // The corners become fractions of the window and then parts of the saved view. In a window 400
    // wide showing 0 to 0.5, a band from 100 to 300 gives 0.25 and 0.75, and so the view 0.125 to
    // 0.375. The swaps handle drags to the left or upwards.
    double fx0 = ViewXMin / w, fx1 = ViewXMax / w, fy0 = ViewYMin / h, fy1 = ViewYMax / h;
    if (fx0 > fx1) std::swap(fx0, fx1);
    if (fy0 > fy1) std::swap(fy0, fy1);
    const ViewRect s{SavedView[0], SavedView[1], SavedView[2], SavedView[3]};
    ViewXMin = s.xmin + fx0 * (s.xmax - s.xmin);
    ViewXMax = s.xmin + fx1 * (s.xmax - s.xmin);
    ViewYMin = s.ymin + fy0 * (s.ymax - s.ymin);
    ViewYMax = s.ymin + fy1 * (s.ymax - s.ymin);
    // The limit is measured in the unit square, not in pixels: where the view is 0.01 wide, the
    // band must span half the window to count as a zoom.
    if (ViewXMax - ViewXMin < 0.005 || ViewYMax - ViewYMin < 0.005) {
      // A click: the view stays; the vertex under it opens its link (with a modifier key alone).
      ViewXMin = s.xmin, ViewYMin = s.ymin, ViewXMax = s.xmax, ViewYMax = s.ymax;
      int v = 0;
      // The view is restored by now, which the pixel conversions need. This test uses the bounding
      // box for every shape, unlike FindVertexAtPoint.
      for (int i = 1; i <= net.dimen && v == 0; ++i) {
        if (!net.vd[size_t(i)]) continue;
        const double px = WorldToPixelX(*this, net.vd[size_t(i)]->x), py = WorldToPixelY(*this, net.vd[size_t(i)]->y);
        if (std::fabs(px - X) < VertexSize(p_, i, 0) && std::fabs(py - Y) < VertexSize(p_, i, 1)) v = i;
      }
      TForm2* lines = NetworkWindow(p_);
      if (lines != nullptr) lines->EditFromDrawing = true;
      if (v != 0 && !shift.shift && !shift.alt && !shift.ctrl) {
        // Without a modifier: the network window's line editor on the vertex.
        if (lines != nullptr) lines->ListVertexLines(v, 0);
      } else if (v != 0 && (shift.ShiftAlone() || shift.AltAlone() || shift.CtrlAlone())) {
        int pos = FindVertexKeyword(net, v, "URL");
        if (pos > 0) {
          const std::string word = ScanSpaceToken(net.vd[size_t(v)]->opis->text, pos);
          if (SafeLink(word)) {
            // A replacement opener, when set, takes the place of starting the desktop's program.
            if (OpenLink)
              OpenLink(word);
            else
              tk::StartProgram("xdg-open", {word});
          }
        }
      }
    } else {
      ApplyRealXYProportions(*this);
      Repaint();
      // These are the free ranges the view can slide over. A view from 0.2 to 0.6 leaves 0.6 free
      // and sets position 3333, which ScrollBar1Scroll turns back into 0.2. With no free range the
      // bar stays where it is.
      const double wx = 1 - (ViewXMax - ViewXMin), wy = 1 - (ViewYMax - ViewYMin);
      if (wx > 0) ScrollBar1.SetPosition(InteractRound(ViewXMin * 10000 / wx));
      if (wy > 0) ScrollBar2.SetPosition(InteractRound(ViewYMin * 10000 / wy));
      // The view before the zoom goes on the stack for ZoomOut1Click.
      ZoomStack.push_back(s);
      ZoomOut1.SetVisible(true);
    }
  } else if (gesture == 4 && DrawWithPartition &&
             (button == tk::MouseButton::Middle || (button == tk::MouseButton::Left &&
                                                    (shift.ShiftAlone() || shift.AltAlone())))) {
    clu1* c = p_.Partitions.CurrentPartition;
    // The vertex numbers index the partition's table, so its size must equal the network's.
    if (c != nullptr && c->dimen == net.dimen) {
      const bool lower = shift.AltAlone();
      // Raises the class by one, or lowers it with Alt alone, stopping at the int maximum and at
      // 0. The log line is written even at a stop: vertex 7 set to class 4 in partition 2 gives "C
      // 2 PUT 7 4".
      auto change = [&](int i) {
        int& k = c->p[size_t(i)];
        if (lower) {
          if (k > 0) --k;
        } else if (k < INT32_MAX) {
          ++k;
        }
        AppendToLog(p_, "C " + IntToText(c->oznaka_tabele) + " PUT " + IntToText(i) + " " + IntToText(k));
      };
      // A click beside the vertices changes each vertex inside the current view and redraws once
      // at the end.
      if (MouseTarget < 1) {
        for (int i = 1; i <= net.dimen; ++i) {
          const Vertex* x = net.vd[size_t(i)].get();
          if (x != nullptr && ViewXMin <= x->x && x->x <= ViewXMax && ViewYMin <= x->y && x->y <= ViewYMax) change(i);
        }
        PaintOffScreen = true;
        DrawNetwork(p_, MarkVerticesUsing, false);
      } else if (MouseTarget <= net.dimen) {
        change(MouseTarget);
        // A single changed vertex is drawn by itself, without repainting the network.
        DrawVertex(p_, MouseTarget, MarkVerticesUsing, false);
        Surface().Present();
        MouseTarget = 0;
      }
    }
  } else if (button == tk::MouseButton::Left && (gesture == 1 || gesture == 2)) {
    if (gesture == 1 && MouseTarget >= 1 && MouseTarget <= net.dimen) {
      Vertex& x = *net.vd[size_t(MouseTarget)];
      double dx, dy;
      // Snapping happens on release, so the vertex follows the pointer freely during the drag.
      SnapOffsets(*this, x.x, x.y, dx, dy);
      MoveVertexBy(MouseTarget, dx, dy);
      PaintOffScreen = true;
      DrawNetwork(p_, MarkVerticesUsing, false);
    } else if (gesture == 2 && DrawWithPartition) {
      // Each vertex of the class snaps by itself, so their distances from one another can change.
      for (int v = 1; v <= net.dimen; ++v) {
        if (!net.vd[size_t(v)] || !Grasped(*this, InteractClassOf(p_.Partitions.CurrentPartition, v), DragClass))
          continue;
        Vertex& x = *net.vd[size_t(v)];
        double dx, dy;
        SnapOffsets(*this, x.x, x.y, dx, dy);
        x.x += dx;
        x.y += dy;
      }
    }
    if (aftermoving1.Checked()) {
      PaintOffScreen = true;
      DrawNetwork(p_, MarkVerticesUsing, false);
    }
  }
  // From here on mouse moves and releases find no target until the next press.
  MouseTarget = NoMouseTarget;
}

// ---------------------------------------------------------------- zoom out, scroll bars, keys

void TForm8::ZoomOut1Click() {
  if (ZoomStack.empty()) return;
  const ViewRect s = ZoomStack.back();
  // The saved view is restored only if it contains the current one. After scrolling out of it, the
  // current view grows about its middle to the saved size instead: saved 0 to 0.5 and current 0.6
  // to 0.8 give 0.45 to 0.95. The edges are clamped to the square.
  if (s.xmin > ViewXMin || s.ymin > ViewYMin || ViewXMax > s.xmax || ViewYMax > s.ymax) {
    const double bx = ((s.xmax - s.xmin) - (ViewXMax - ViewXMin)) / 2;
    const double by = ((s.ymax - s.ymin) - (ViewYMax - ViewYMin)) / 2;
    ViewXMin = std::max(ViewXMin - bx, 0.0);
    ViewXMax = std::min(ViewXMax + bx, 1.0);
    ViewYMin = std::max(ViewYMin - by, 0.0);
    ViewYMax = std::min(ViewYMax + by, 1.0);
  } else {
    ViewXMin = s.xmin, ViewYMin = s.ymin, ViewXMax = s.xmax, ViewYMax = s.ymax;
  }
  ZoomStack.pop_back();
  if (ZoomStack.empty()) ZoomOut1.SetVisible(false);
  ApplyRealXYProportions(*this);
  Repaint();
}

// Has two uses. In a zoomed view the bar slides the view; with the whole square showing, its
// arrows turn the layout about the y axis by one spin step, and the other scroll codes turn by 0.
void TForm8::ScrollBar1Scroll(tk::ScrollCode code, int& position) {
  if (Zoomed()) {
    ScrollBar1.SetWidth(97);
    const double w = ViewXMax - ViewXMin;
    // Position 0 puts the view at the left edge and 10000 at the right edge, with the width
    // unchanged.
    ViewXMin = (1 - w) * position / 10000;
    ViewXMax = ViewXMin + w;
  } else {
    ScrollBar1.SetWidth(41);
    const double step = SpinStep();
    const double turn = code == tk::ScrollCode::LineUp ? step : code == tk::ScrollCode::LineDown ? -step : 0;
    if (Drawable(p_)) RotateLayout3D(p_, 0, 1, 0, turn);
  }
  PaintOffScreen = true;
  DrawNetwork(p_, MarkVerticesUsing, false);
}

// Like ScrollBar1Scroll, but it slides the view vertically or turns about the x axis, with the
// signs of the two arrows exchanged.
void TForm8::ScrollBar2Scroll(tk::ScrollCode code, int& position) {
  if (Zoomed()) {
    ScrollBar2.SetHeight(97);
    const double h = ViewYMax - ViewYMin;
    ViewYMin = (1 - h) * position / 10000;
    ViewYMax = ViewYMin + h;
  } else {
    ScrollBar2.SetHeight(41);
    const double step = SpinStep();
    const double turn = code == tk::ScrollCode::LineUp ? -step : code == tk::ScrollCode::LineDown ? step : 0;
    if (Drawable(p_)) RotateLayout3D(p_, 1, 0, 0, turn);
  }
  PaintOffScreen = true;
  DrawNetwork(p_, MarkVerticesUsing, false);
}

// Small letters turn about an axis, capitals the other way by negating it; s and S use the spin
// axis. Other keys turn nothing, yet the picture is still redrawn.
void TForm8::FormKeyPress(char& key) {
  const double step = SpinStep();
  double a[3] = {0, 0, 0};
  switch (key) {
    case 'x': a[0] = 1; break;
    case 'y': a[1] = 1; break;
    case 'z': a[2] = 1; break;
    case 'X': a[0] = -1; break;
    case 'Y': a[1] = -1; break;
    case 'Z': a[2] = -1; break;
    case 's': a[0] = SpinAxis[0], a[1] = SpinAxis[1], a[2] = SpinAxis[2]; break;
    case 'S': a[0] = -SpinAxis[0], a[1] = -SpinAxis[1], a[2] = -SpinAxis[2]; break;
    default: break;
  }
  if ((a[0] != 0 || a[1] != 0 || a[2] != 0) && Drawable(p_)) RotateLayout3D(p_, a[0], a[1], a[2], step);
  PaintOffScreen = true;
  DrawNetwork(p_, MarkVerticesUsing, false);
}

// ---------------------------------------------------------------- Move and Spin

void TForm8::Minstep1Click() {
  // Turns the step back into the number the user gave: 0.25 gives 1 / 0.25 - 1 = 3. A circle step
  // is negative and is offered as 0.
  double nx = SnapStepX > 0 ? InteractRound(1 / SnapStepX - 1) : 0;
  double ny = SnapStepY > 0 ? InteractRound(1 / SnapStepY - 1) : 0;
  bool ok;
  do {
    ok = InputReal(p_.dialogs, "Reading", "Number of positions in x direction (0 - no limit)", nx);
  } while (ok && nx < 0);
  if (ok) {
    do {
      ok = InputReal(p_.dialogs, "Reading", "Number of positions in y direction (0 - no limit)", ny);
    } while (ok && ny < 0);
  }
  // A cancel at either question switches the snapping off on both axes, without a repaint.
  if (!ok) {
    SnapStepX = SnapStepY = 0;
    return;
  }
  // Three positions give the step 1/4, so they lie at 0.25, 0.5 and 0.75 and the borders stay
  // free. A step of 0 means no snapping.
  SnapStepX = nx + 1 > 0 && nx > 0 ? 1 / (nx + 1) : 0;
  SnapStepY = ny + 1 > 0 && ny > 0 ? 1 / (ny + 1) : 0;
  Repaint();
}

void TForm8::Circles1Click() {
  // The reverse of the formulas at the end: a step of -0.1 is offered as 5 circles. Positive grid
  // steps are offered as 0.
  double circles = SnapStepX < 0 ? -InteractRound(0.5 / SnapStepX) : 0;
  double points = SnapStepY < 0 ? -InteractRound(2 * M_PI / SnapStepY) : 0;
  bool ok;
  do {
    ok = InputReal(p_.dialogs, "Reading", "Number of circles ", circles);
  } while (ok && circles < 0);
  if (ok) {
    do {
      ok = InputReal(p_.dialogs, "Reading", "Number of equidistant points on circles ", points);
    } while (ok && points < 0);
  }
  if (!ok) {
    SnapStepX = SnapStepY = 0;
    return;
  }
  // The minus sign is what tells SnapOffsets to use circles. Five circles give -0.1, and 8 points
  // give -pi/4, an eighth of a turn.
  SnapStepX = circles > 0 ? -0.5 / circles : 0;
  SnapStepY = points > 0 ? -2 * M_PI / points : 0;
  Repaint();
}

// "Step in Degrees: " has 17 characters, so the number starts at position 18. As with the other
// captions, prefix and position must change together.
double TForm8::SpinStep() const {
  int at = 18;
  return TextToReal(ScanRangeToken(Stepindegrees21.Caption(), at));
}

// The step lives in the caption with three decimals, and finer digits are lost.
void TForm8::Stepindegrees21Click() {
  double step = SpinStep();
  if (!InputReal(p_.dialogs, "Step in Degrees", "", step)) return;
  Stepindegrees21.SetCaption("Step in Degrees: " + RealToText(step, 0, 3));
}

bool TForm8::Normal1Click() {
  const std::string offered =
      RealToText(SpinAxis[0], 0, 2) + " " + RealToText(SpinAxis[1], 0, 2) + " " + RealToText(SpinAxis[2], 0, 2);
  const auto answer = p_.dialogs.InputBox("Spin", "Normal (x y z)", offered);
  if (!answer) return false;
  int pos = 1;
  double a[3];
  for (double& v : a) v = TextToReal(ScanQuotedSignedToken(*answer, pos));
  // The axis is scaled to length 1 and its y part is negated: "0 3 4" has length 5 and is stored
  // as 0, -0.6, 0.8. A zero, infinite or NaN length falls back to the z axis.
  const double len = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  if (len > 0 && std::isfinite(len)) {
    SpinAxis[0] = a[0] / len;
    SpinAxis[1] = -a[1] / len;
    SpinAxis[2] = a[2] / len;
  } else {
    SpinAxis[0] = SpinAxis[1] = 0;
    SpinAxis[2] = 1;
  }
  return true;
}

void TForm8::N3DSpin1Click() {
  const double step = SpinStep();
  int angle = 360;
  if (!InputInteger2(p_.dialogs, "Spin", "Angle in degrees", angle)) return;
  SpinLayout3D(angle, step);
}

namespace {
// One bound for the whole process, which the scoped class below replaces for its lifetime.
int64_t maxSpinTurns = 1000000;
}  // namespace

int64_t MaxSpinTurns() { return maxSpinTurns; }
// Each scope remembers the bound it found and puts it back, so nested scopes must end in reverse
// order, as local objects do.
ScopedMaxSpinTurns::ScopedMaxSpinTurns(int64_t turns) : saved_(maxSpinTurns) { maxSpinTurns = turns; }
ScopedMaxSpinTurns::~ScopedMaxSpinTurns() { maxSpinTurns = saved_; }

bool TForm8::SpinLayout3D(int angle, double step) {
  Program& p = p_;
  // A step of 0 would never get round, and a turn needs a network.
  if (!(std::fabs(step) > 1e-9) || !std::isfinite(step) || !Drawable(p)) return true;
  // The axis is copied, so that all turns and the log line use the same one.
  const double a = SpinAxis[0], b = SpinAxis[1], c = SpinAxis[2];
  // Counts the whole steps; the rest follows after the loop. For 100 degrees in steps of 30 there
  // are three turns of 30.
  const double turns = std::trunc(std::fabs(double(angle)) / step);
  // The comparison is made in double, because the quotient may be too large for an integer type.
  // The bound in the message is capped so that it fits an int.
  if (turns > double(maxSpinTurns)) {
    ShowWarning(p.dialogs, "A spin of " + IntToText(angle) + " degrees in steps of " + RealToText(step, 0, 3) +
                               " takes more than " + IntToText(int(std::min<int64_t>(maxSpinTurns, 999999999))) +
                               " steps!");
    return false;
  }
  const double sign = angle < 0 ? -1 : 1;
  // With the drawing window off, the layout still turns but nothing is painted.
  auto paint = [&] {
    if (p.state.DrawWindowOff) return;
    PaintOffScreen = true;
    DrawNetwork(p, MarkVerticesUsing, false);
  };
  for (double k = 0; k < turns; ++k) {
    RotateLayout3D(p, a, b, c, sign * step);
    paint();
  }
  if (angle != 0) {
    // The fraction of a step that remains, with the sign of the angle: 100 / 30 leaves 0.333 of
    // 30, so 10 degrees, and -100 leaves -10. For an exact multiple this is a turn of about 0 and
    // one more paint.
    const double q = double(angle) / step;
    RotateLayout3D(p, a, b, c, (q - std::trunc(q)) * step);
    paint();
  }
  // The whole spin is logged as one command, not one line for each turn.
  AppendToLog(p, "E " + IntToText(p.nets.CurrentNetwork->oznaka_tabele) + " ROT3D " + LogReal(a, 0, 3) + " " +
                     LogReal(b, 0, 3) + " " + LogReal(c, 0, 3) + " " + IntToText(angle) + " " +
                     LogReal(step, 0, 3));
  return true;
}

}  // namespace tulvo
