/*
 * Answers the information commands by passing the current object to a report routine and fills the
 * about box. A handler whose object is absent returns without a message. Handlers clear InputLine
 * before reports that should ask their question afresh. WireInfoMenu has to run first, since it
 * sets the start value of the vertex prompt and the layout of the about box that About1Click later
 * fills.
 */
#include "mainwindow/infomenu.h"

#include <cmath>

#include "analysis/info.h"
#include "mainwindow/unit1.h"
#include "model/report.h"
#include "model/selectors.h"
#include "model/text.h"
#include "model/vertexprompt.h"
#include "run/program.h"

namespace tulvo::infomenu {

namespace {

MainWindow& Window(Program& p) { return *p.Form1; }

// The about box's components, made on first use.
template <class T>
T& AboutPart(Program& p, const char* name) {
  // The lookup needs both the name and the type to match. Wiring and every later click therefore
  // reach the same component instead of stacking up new ones.
  if (auto* c = dynamic_cast<T*>(p.Form11->FindComponent(name))) return *c;
  return p.Form11->Make<T>(name);
}

// The leading blank separates the number from the window caption it is appended to.
constexpr const char* kVersion = " 2.05";

}  // namespace

void WireInfoMenu(Program& p, MainWindow& w) {
  // The Tag holds the vertex the prompt offers, so the first prompt proposes vertex 1.
  w.VertexLabelVertexNumber1.Tag = 1;
  // The title label over the text area.
  tk::Form& box = *p.Form11;
  tk::Memo& memo = AboutPart<tk::Memo>(p, "Memo1");
  memo.ReadOnly = true;
  AboutPart<tk::Label>(p, "Label1").SetBounds(8, 8, box.ClientWidth() - 16, 24);
  // The label ends at 32 and the text area starts at 40; taking 48 off the height leaves a margin
  // of 8 below it.
  memo.SetBounds(8, 40, box.ClientWidth() - 16, box.ClientHeight() - 48);
  w.General1.OnClick = [&p] { General1Click(p); };
  w.LineValues1.OnClick = [&p] { LineValues1Click(p); };
  w.Indices1.OnClick = [&p] { Indices1Click(p); };
  w.MultipleRelations1.OnClick = [&p] { MultipleRelations1Click(p); };
  w.VertexLabelVertexNumber1.OnClick = [&p] { VertexLabelVertexNumber1Click(p); };
  w.Recode1.OnClick = [&p] { Recode1Click(p); };
  w.Clustering3.OnClick = [&p] { Clustering3Click(p); };
  w.Vector3.OnClick = [&p] { Vector3Click(p); };
  w.Hierarchy4.OnClick = [&p] { Hierarchy4Click(p); };
  w.Memory1.OnClick = [&p] { Memory1Click(p); };
  w.About1.OnClick = [&p] { About1Click(p); };
}

void General1Click(Program& p) {
  if (p.nets.CurrentNetwork == nullptr) return;
  ReportNetworkInfo(p, 0, kAskRanking);
}

void LineValues1Click(Program& p) {
  if (p.nets.CurrentNetwork == nullptr) return;
  p.InputLine.clear();  // no earlier answer is reused
  int makeNew = 1;
  ReportLineValues(p, 0, makeNew);
}

void Indices1Click(Program& p) {
  if (p.nets.CurrentNetwork == nullptr) return;
  ReportNetworkIndices(p);
}

void MultipleRelations1Click(Program& p) {
  if (p.nets.CurrentNetwork == nullptr || p.nets.CurrentNetwork->LineCount() == 0) return;
  ReportMultipleRelations(p);
}

void VertexLabelVertexNumber1Click(Program& p) {
  Network* net = p.nets.CurrentNetwork;
  if (net == nullptr || !net->HasVertexData()) return;
  tk::MenuItem& item = Window(p).VertexLabelVertexNumber1;
  int vertex = item.Tag;
  if (!InputVertex(p, vertex, "Select vertex number or label")) return;
  // Stored only after a confirmed answer, so a cancelled prompt keeps proposing the earlier
  // vertex.
  item.Tag = vertex;
  BeginInfoReport(p, "Vertex number and its label");
  // A vertex without a data record, or beyond the end of vd, is reported with an empty label
  // instead of being read.
  const std::string label = size_t(vertex) < net->vd.size() && net->vd[size_t(vertex)] ? net->vd[size_t(vertex)]->id : "";
  ReportLine(p, IntToText(vertex) + ". " + label);
  EndInfoReport(p);
}

void Recode1Click(Program& p) {
  p.InputLine.clear();  // the class question is asked
  if (p.nets.CurrentNetwork == nullptr) return;
  int makeNew = 1;
  // The selector is updated only when the report routine succeeds; makeNew, tested after the call,
  // decides whether the network is added as a new entry.
  if (ReportLineValues(p, 1, makeNew))
    UpdateNetworkCombo(p, p.nets.CurrentNetwork, Window(p).Relations, makeNew == 1);
}

void Clustering3Click(Program& p) {
  clu1* part = p.Partitions.CurrentPartition;
  if (part == nullptr) return;
  ReportPartitionInfo(p, &part->p, 0, 0, -1);
}

void Vector3Click(Program& p) {
  vec* v = p.Vectors.CurrentVector;
  if (v == nullptr) return;
  p.InputLine.clear();
  ReportVectorInfo(p, v->p, 0, kAskRanking);
}

void Hierarchy4Click(Program& p) {
  if (p.Hierarchies.CurrentHierarchy == nullptr) return;
  // The null pointer stands where Clustering3Click passes the partition's values; the other
  // arguments are the same.
  ReportPartitionInfo(p, nullptr, 0, 0, -1);
}

void Memory1Click(Program& p) { ReportMemoryStatus(p); }

void About1Click(Program& p) {
  MainWindow& w = Window(p);
  tk::Form& box = *p.Form11;
  tk::Memo& memo = AboutPart<tk::Memo>(p, "Memo1");
  tk::Label& title = AboutPart<tk::Label>(p, "Label1");
  // Colours are taken from the network selector on every click, so the box follows a change made
  // in the main window.
  memo.SetColor(w.Relations.Color());
  title.SetColor(w.Relations.Color());
  tk::FontSpec font = memo.Font();
  font.color = w.Relations.Font().color;
  // The text area's font height follows its height (96 pixels per inch).
  font.size = int(std::lround(memo.Height() / 7.0 - 96.0 / 96.0 * 2));
  memo.SetFont(font);
  box.SetCaption(w.Caption());
  memo.SetLines({w.Caption() + kVersion, "Analysis and drawing of large networks.",
                 "2026, the Tulvo developers."});
  box.Show();
}

}  // namespace tulvo::infomenu
