// The group "Partitioning Signed Graphs" of the Options window: which of its controls show for the
// current network and the relaxed-balance switch, and the prespecification grid of block types.
#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>

#include "model/core.h"
#include "model/partition.h"
#include "model/readfor.h"

namespace tulvo {

namespace {

constexpr int kGridSize = 20;

// No current network, or a 2-mode one: the controls of 2-mode networks show.
bool NoNetworkOrTwoMode(const Core& p) {
  return p.nets.CurrentNetwork == nullptr || p.nets.CurrentNetwork->dimen2 > 0;
}
bool NoNetworkOrOneMode(const Core& p) {
  return p.nets.CurrentNetwork == nullptr || p.nets.CurrentNetwork->dimen2 == 0;
}

}  // namespace

void OptionsWindow::SetUpSignedControls() {
  Label16.SetCaption("Min number of vertices in (Row) Clusters");
  Label17.SetCaption("Min number of vertices in Col Clusters");
  Label18.SetCaption("Number of Null  blocks ");
  Label19.SetCaption("Penalty for small Null blocks");
  Button6.SetCaption("RUN");
  StringGrid1.FixedCols = 0;
  StringGrid1.FixedRows = 0;
  StringGrid1.SetSize(kGridSize, kGridSize);
  for (tk::Control* c : std::initializer_list<tk::Control*>{&Label18, &Label19, &StringGrid1}) c->SetVisible(false);
}

void OptionsWindow::BindSignedControls(Core& p) {
  RelaxedBalance.OnClick = [this] { ApplyRelaxedBalanceRule(RelaxedBalance.Checked()); };
  // A key toggles the box after the key press: the rule is applied for the state it is about to get, and
  // again by the click that follows.
  RelaxedBalance.OnKeyPress = [this](char&) { ApplyRelaxedBalanceRule(!RelaxedBalance.Checked()); };
  RelPrespec.OnClick = [this] { SizePrespecificationGrid(); };
  RelPrespec.OnKeyPress = [this](char&) { SizePrespecificationGrid(); };
  // A cell keeps only its first character in upper case, and only when it is 0, P or N.
  StringGrid1.OnSetEditText = [this](int col, int row, const std::string& text) {
    std::string cell;
    if (!text.empty()) {
      const char c = char(std::toupper(static_cast<unsigned char>(text[0])));
      if (c == '0' || c == 'P' || c == 'N') cell = std::string(1, c);
    }
    StringGrid1.SetCell(col, row, cell);
  };
  auto previous = OnActivate;
  OnActivate = [this, previous] {
    if (previous) previous();
    if (SignedOptions.Visible()) ApplySignedModeRule();
  };
  (void)p;
}

void OptionsWindow::ApplySignedModeRule() {
  const bool twoMode = NoNetworkOrTwoMode(*p_);
  Label16.SetCaption(twoMode ? "Min number of vertices in Row Clusters" : "Min number of vertices in Clusters");
  Label17.SetVisible(twoMode);
  Edit12.SetVisible(twoMode);
  const bool oneModeRelaxed = RelaxedBalance.Checked() && NoNetworkOrOneMode(*p_);
  CheckBox18.SetVisible(oneModeRelaxed);
  RadioGroup2.SetVisible(oneModeRelaxed);
}

void OptionsWindow::ApplyRelaxedBalanceRule(bool relaxed) {
  for (tk::Control* c : std::initializer_list<tk::Control*>{&Label18, &Label19, &Edit13, &Edit14, &RelPrespec})
    c->SetVisible(relaxed);
  const bool oneMode = p_ == nullptr || NoNetworkOrOneMode(*p_);
  CheckBox18.SetVisible(relaxed && oneMode);
  RadioGroup2.SetVisible(relaxed && oneMode);
  StringGrid1.SetVisible(relaxed && RelPrespec.Checked());
}

void OptionsWindow::SizePrespecificationGrid() {
  StringGrid1.SetVisible(RelPrespec.Checked());
  int rows = kGridSize, cols = kGridSize;
  const Network* net = p_ ? p_->nets.CurrentNetwork : nullptr;
  const clu1* c = p_ ? p_->Partitions.CurrentPartition : nullptr;
  if (net != nullptr && c != nullptr && c->dimen == net->dimen) {
    const int n = net->dimen, r0 = net->dimen2;
    int m = 0;
    for (int v = 1; v <= (r0 > 0 ? r0 : n); ++v) m = std::max(m, std::min(c->p[size_t(v)], kMissingClass));
    rows = cols = m;
    if (r0 > 0) {
      int mc = 0;
      for (int v = r0 + 1; v <= n; ++v) mc = std::max(mc, std::min(c->p[size_t(v)], kMissingClass));
      cols = mc - m;
    }
  }
  // A grid keeps at least one row and one column; classes far beyond any partition's needs are not
  // given cells.
  const int limit = 1000;
  StringGrid1.SetSize(std::clamp(cols, 1, limit), std::clamp(rows, 1, limit));
}

}  // namespace tulvo
