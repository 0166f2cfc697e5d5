/*
 * Turns what the user types into a vertex number. One question is repeated until its text parses
 * as a number or the label search yields a vertex; the wrappers around it repeat that until the
 * number lies in 1..n and, for a pair, the two ends differ. Parsing comes first, so typing a label
 * that is itself a number selects the vertex of that number. The prompt string comes back as the
 * found label or empty, so the wrappers rebuild it before each question.
 */
#include "model/vertexprompt.h"

#include <cctype>
#include <optional>

#include "model/core.h"
#include "model/network.h"
#include "model/report.h"
#include "model/reportwindow.h"
#include "model/state.h"
#include "model/text.h"

namespace tulvo {

namespace {

std::string Upper(std::string_view s) {
  std::string u(s);
  // toupper is undefined for negative char values, hence the cast; each byte is folded by itself.
  for (char& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// A vertex without data gives a reference to one static empty string, so the result never dangles
// on a temporary.
const std::string& LabelOf(const Network& net, int i) {
  static const std::string none;
  return net.HasVertexData() && net.vd[size_t(i)] ? net.vd[size_t(i)]->id : none;
}

// Searches the labels in vertex order: an exact label is taken at once, each label that contains the
// text (ignoring case) is offered. 0 when the search ends without a vertex.
int SearchLabels(Core& p, const std::string& text) {
  const Network* net = p.nets.CurrentNetwork;
  if (!net) return 0;
  const std::string up = Upper(text);
  for (int i = 1; i <= net->dimen; ++i) {
    const std::string& label = LabelOf(*net, i);
    // Both tests run vertex by vertex, so an earlier partial hit is offered before a later exact
    // one: for "ann", vertex 1 "Joanne" comes before vertex 2 "ann".
    if (label == text) return i;
    if (Upper(label).find(up) == std::string::npos) continue;
    p.Form4->Show();
    p.Form4->BringToFront();
    ReportLine(p, "");
    ReportLine(p, "Input: " + up);
    ReportLine(p, "Possible Matching: " + label + " (" + IntToText(i) + ")");
    // Retry moves on to the next vertex; the remaining answer only reports how many later labels
    // match and then puts the same box again.
    for (;;) {
      tk::BoxAnswer a = p.dialogs.OkCancelRetryAll(up + "\n" + label + " (" + IntToText(i) + ")", 0, 0);
      if (a == tk::BoxAnswer::Ok) return i;
      if (a == tk::BoxAnswer::Cancel) return 0;
      if (a == tk::BoxAnswer::Retry) break;
      int more = 0;
      for (int k = i + 1; k <= net->dimen; ++k)
        if (Upper(LabelOf(*net, k)).find(up) != std::string::npos) ++more;
      p.dialogs.Information(IntToText(more) + " more hits to come!");
    }
  }
  return 0;
}

int VertexCount(const Core& p) { return p.nets.CurrentNetwork ? p.nets.CurrentNetwork->dimen : 0; }

}  // namespace

bool InputVertexSearch(Core& p, const std::string& caption, std::string& prompt, int& vertex) {
  std::string text = vertex == InfiniteInt ? std::string() : IntToText(vertex);
  for (;;) {
    std::optional<std::string> answer = p.dialogs.InputBox(caption, prompt, text);
    if (!answer) return false;
    text = std::move(*answer);
    int32_t number;
    if (TryTextToInt(text, number)) {
      vertex = number;
      prompt.clear();
      return true;
    }
    // Cancel inside the search also gives 0, so it leads back to this question instead of ending
    // the prompt.
    if (int i = SearchLabels(p, text)) {
      vertex = i;
      prompt = LabelOf(*p.nets.CurrentNetwork, i);
      return true;
    }
  }
}

bool InputVertex(Core& p, int& vertex, const std::string& caption) {
  for (;;) {
    // Without a network n is 0, no number passes the range test and only cancel ends the loop.
    const int n = VertexCount(p);
    std::string prompt = "Number between 1 and " + IntToText(n) + " or vertex label:";
    if (!InputVertexSearch(p, caption, prompt, vertex)) return false;
    if (vertex >= 1 && vertex <= n) return true;
  }
}

bool InputVertexPair(Core& p, int kind, int& from, int& to) {
  const std::string goal = kind == 3 ? " maximum flow" : kind == 2 ? " all shortest paths" : " the shortest path";
  const std::string caption = "Find" + goal;
  const int n = VertexCount(p);
  std::string prompt;
  do {
    prompt = "From";
    if (!InputVertexSearch(p, caption, prompt, from)) return false;
  } while (from < 1 || from > n);
  // Every repeated question names the first vertex by the label found for it.
  const std::string fromLabel = prompt;
  do {
    // Vertex 5 found as "Ana" asks " from Ana (5) to"; a first vertex typed as a number has an
    // empty label here.
    prompt = " from " + fromLabel + " (" + IntToText(from) + ") to";
    if (!InputVertexSearch(p, caption, prompt, to)) return false;
  } while (to < 1 || to > n || to == from);
  return true;
}

}  // namespace tulvo
