/*
 * Checks the objects a Draw command needs and paints the current network in the drawing window.
 * The click handlers do only the checks that differ between the commands, then hand a Kind and a
 * tag to DrawCommand. That function does the common work in a fixed order: warnings and the size
 * limit, the partition for Select All, the display flags, the painting, and last the macro line.
 * It relies on the handlers for non-null objects of matching size.
 */
#include "mainwindow/drawmenu.h"

#include "drawing/draw.h"
#include "drawing/paint.h"
#include "mainwindow/unit1.h"
#include "model/network.h"
#include "model/partfile.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/text.h"
#include "model/vector.h"
#include "partitions/partcommands.h"
#include "run/program.h"

namespace tulvo::drawmenu {

namespace {

// Says which objects the drawing shows besides the network; SelectAll makes its own partition
// instead of using the current one.
enum class Kind { Plain, Partition, Vector, PartitionVector, SelectAll };

bool HasVertices(const Network* net) { return net != nullptr && net->dimen >= 1; }

// The drawing itself, after the command's own checks.
void DrawCommand(Program& p, Kind kind, int tag) {
  // Dereferenced without a test, as is the vector further down; the calling handler must have
  // checked both.
  Network& net = *p.nets.CurrentNetwork;
  TForm8& f = *p.Form8;
  // The tag tells the plain vector commands (0) from the two-vector ones (1), and is kept in step
  // in the menu and the drawing window.
  p.Form1->Draw.Tag = tag;
  f.DrawTag = tag;
  if (!net.HasVertexData()) return;
  if (kind == Kind::Vector || kind == Kind::PartitionVector) {
    const vec& v = *p.Vectors.CurrentVector;
    // Vector values are stored from index 1. The first negative one gives a single message and
    // ends the search; the drawing still goes on and the vector is not changed here.
    for (int i = 1; i <= v.dimen; ++i)
      if (v.p[size_t(i)] < 0) {
        ShowWarning(p.dialogs, "Negative values treated as positive!");
        break;
      }
  }
  // A network of exactly the maximum size is still drawn. The test stands before the Select All
  // step, so a refused drawing leaves no new partition behind.
  if (net.dimen > p.state.MaxVerticesToDraw) {
    ShowWarning(p.dialogs,
                "If you want to draw networks of such size\nenlarge max. number of vertices to draw in "
                "Options/ReadWrite.\nCurrent max. number of vertices is " +
                    IntToText(p.state.MaxVerticesToDraw) + ".");
    return;
  }
  if (kind == Kind::SelectAll) {
    // Puts every vertex in class 0. The new partition becomes the current one, so it is also added
    // to the selector, and the drawing is given up if it cannot be made.
    if (!MakeConstantPartition(p, net.dimen, 0)) return;
    AddTitleToSelector(p.Form1->Clustering, p.Partitions.CurrentPartition->vsebina);
  }
  f.SetWholeView();
  switch (kind) {
    case Kind::Plain: f.DrawWithPartition = f.DrawWithVector = false; break;
    case Kind::Partition: f.DrawWithPartition = true, f.DrawWithVector = false; break;
    case Kind::Vector: f.DrawWithPartition = false, f.DrawWithVector = true; break;
    case Kind::PartitionVector: f.DrawWithPartition = f.DrawWithVector = true; break;
    case Kind::SelectAll: f.DrawWithPartition = true; break;
  }
  // Held at 10, the resizes that showing the window causes do not paint the network a second time.
  const int kept = f.MarkVerticesUsing;
  f.MarkVerticesUsing = 10;
  // The painting gets the real setting as an argument while the field holds 10; the field is put
  // back before the macro line is written.
  DrawNetwork(p, kept, true);
  f.MarkVerticesUsing = kept;
  WriteDrawMacroLine(p);
}

}  // namespace

void WireDrawMenu(Program& p, MainWindow& w) {
  w.Draw1.ShortCut = "Ctrl+G";
  w.DrawPartition1.ShortCut = "Ctrl+P";
  w.DrawVector1.ShortCut = "Ctrl+U";
  w.DrawVectorPartition1.ShortCut = "Ctrl+Q";
  w.DrawSelectAll1.ShortCut = "Ctrl+A";
  w.Draw1.OnClick = [&p] { Draw1Click(p); };
  // The handlers look up the current objects at the click, so no object is captured here, only the
  // Program.
  w.DrawPartition1.OnClick = [&p] { DrawPartition1Click(p); };
  w.DrawVector1.OnClick = [&p] { DrawNetworkWithVectorCommand(p, false); };
  w.DrawVectors1.OnClick = [&p] { DrawNetworkWithVectorCommand(p, true); };
  w.DrawVectorPartition1.OnClick = [&p] { DrawNetworkWithPartitionVectorCommand(p, false); };
  w.DrawPartitionVectors1.OnClick = [&p] { DrawNetworkWithPartitionVectorCommand(p, true); };
  w.DrawSelectAll1.OnClick = [&p] { DrawSelectAll1Click(p); };
}

void Draw1Click(Program& p) {
  if (p.nets.CurrentNetwork == nullptr) {
    ShowWarning(p.dialogs, "Network needed!");
    return;
  }
  // A network without vertices is passed over silently here, while a missing one got the message
  // above; the partition and vector commands give one message for both.
  if (!HasVertices(p.nets.CurrentNetwork)) return;
  DrawCommand(p, Kind::Plain, 0);
}

void DrawPartition1Click(Program& p) {
  const Network* net = p.nets.CurrentNetwork;
  const clu1* c = p.Partitions.CurrentPartition;
  // HasVertices has to come first: it rules out a null network before net->dimen is read.
  if (!HasVertices(net) || c == nullptr || c->dimen != net->dimen) {
    ShowWarning(p.dialogs, "Network and Partition of equal size needed!");
    return;
  }
  DrawCommand(p, Kind::Partition, 0);
}

void DrawNetworkWithVectorCommand(Program& p, bool second) {
  const Network* net = p.nets.CurrentNetwork;
  const vec* v = p.Vectors.CurrentVector;
  if (!HasVertices(net) || v == nullptr || v->dimen != net->dimen) {
    ShowWarning(p.dialogs, "Network and Vector of equal size needed!");
    return;
  }
  // The one- and two-vector commands share these checks and differ only in the tag.
  DrawCommand(p, Kind::Vector, second ? 1 : 0);
}

void DrawNetworkWithPartitionVectorCommand(Program& p, bool second) {
  const Network* net = p.nets.CurrentNetwork;
  const clu1* c = p.Partitions.CurrentPartition;
  const vec* v = p.Vectors.CurrentVector;
  if (!HasVertices(net) || c == nullptr || v == nullptr || c->dimen != net->dimen || v->dimen != net->dimen) {
    ShowWarning(p.dialogs, "Network, Partition, and Vector of equal size needed!");
    return;
  }
  DrawCommand(p, Kind::PartitionVector, second ? 1 : 0);
}

void DrawSelectAll1Click(Program& p) {
  // Needs no partition from the user, so the network is the only thing tested, and without one
  // nothing happens.
  if (!HasVertices(p.nets.CurrentNetwork)) return;
  DrawCommand(p, Kind::SelectAll, 0);
}

}  // namespace tulvo::drawmenu
