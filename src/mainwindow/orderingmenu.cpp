/*
 * Runs the commands that derive a new permutation from the current network and permutation. Each
 * handler checks the two objects, asks for its parameters and calls the algorithm; on success the
 * title is taken from CurrentPermutation, so the algorithm must have set that pointer before it
 * returns. The four travelling salesman options are stored nowhere but in the menu captions:
 * AskOption writes them and RunTsp reads them back through TspOptionValue.
 */
#include "mainwindow/orderingmenu.h"

#include <cstring>

#include "mainwindow/unit1.h"
#include "model/prompts.h"
#include "model/partfile.h"
#include "model/report.h"
#include "model/selectors.h"
#include "model/text.h"
#include "partitions/seriation.h"
#include "partitions/tsp.h"
#include "run/program.h"

namespace tulvo::orderingmenu {

// Only the length of the prefix counts, so which must be the item's own index, 0 to 3. "Diagonal
// Value: 10000" has a prefix of 16 characters, which leaves "10000". The size test keeps substr
// from throwing on a caption shorter than its prefix.
int TspOptionValue(const tk::MenuItem& item, int which) {
  const std::string& caption = item.Caption();
  const size_t from = std::strlen(kTspOptionItems[size_t(which)].prefix);
  const std::string digits = caption.size() > from ? caption.substr(from, 10) : std::string();
  return TextToInt(digits);
}

namespace {

void AddPermutationTitle(Program& p) {
  AddTitleToSelector(p.Form1->Permutation, p.Partitions.CurrentPermutation->vsebina);
}

// A network with at least one vertex and a permutation of its size.
bool NetworkAndStart(Program& p, const std::string& message) {
  const Network* net = p.nets.CurrentNetwork;
  const clu1* perm = p.Partitions.CurrentPermutation;
  if (net && net->dimen >= 1 && perm && perm->dimen == net->dimen) return true;
  ShowWarning(p.dialogs, message);
  return false;
}

bool AskMaximum(Program& p, int& maximum) {
  // Set before the dialog, as this is the value it offers; an earlier answer is not remembered.
  maximum = 10000;
  return InputInteger(p.dialogs, "Maximum number of repetitions", "", maximum);
}

void Seriation(Program& p, bool twoMode) {
  if (!NetworkAndStart(p, twoMode ? "2-Mode Network and initial Permutation needed!"
                                  : "Network and initial Permutation needed!"))
    return;
  int maximum;
  if (!AskMaximum(p, maximum)) return;
  // The report opens after the last early return, so each path from here on reaches EndReport.
  BeginReport(p, twoMode ? "2-Mode Seriation" : "1-Mode Seriation");
  if (!twoMode) {
    SeriateOneModeNetwork(p, maximum);
    AddPermutationTitle(p);
  } else if (SeriateTwoModeNetwork(p, maximum)) {
    AddPermutationTitle(p);
  } else {
    ShowWarning(p.dialogs, "Selected network is not a 2-Mode network!");
  }
  EndReport(p);
}

void Clumping(Program& p, bool twoMode) {
  if (!NetworkAndStart(p, twoMode ? "2-Mode Network and initial Permutation needed!"
                                  : "Network and initial Permutation needed!"))
    return;
  BeginReport(p, twoMode ? "2-Mode Clumping" : "1-Mode Clumping");
  const OrderingOutcome made = twoMode ? ClumpTwoModeNetwork(p) : ClumpOneModeNetwork(p);
  // An outcome other than these two adds no title and shows no warning here.
  if (made == OrderingOutcome::Made) AddPermutationTitle(p);
  if (made == OrderingOutcome::NotTwoMode) ShowWarning(p.dialogs, "Selected network is not a 2-Mode network!");
  EndReport(p);
}

void RunTsp(Program& p, MainWindow& w) {
  const Network* net = p.nets.CurrentNetwork;
  const clu1* perm = p.Partitions.CurrentPermutation;
  if (!net || !perm || perm->dimen != net->dimen) {
    ShowWarning(p.dialogs, "Network and Permutation of equal size needed!");
    return;
  }
  TspOptions o;
  o.repetitions = 1;
  if (!InputInteger(p.dialogs, "Number of repetitions", "Input number of repetitions", o.repetitions)) return;
  // The second argument is the option's place in kTspOptionItems and must match the item.
  o.diagonalValue = TspOptionValue(w.Diagonal1, 0);
  o.additionalVertices = TspOptionValue(w.AdditionalVertices01, 1);
  o.additionalLineValue = TspOptionValue(w.ValueofAdditionalvertice1, 2);
  o.zeroReplacement = TspOptionValue(w.ChangeLinrValue0to01, 3);
  if (RunTravellingSalesman(p, o)) AddPermutationTitle(p);
}

void AskOption(Program& p, tk::MenuItem& item, int which) {
  // The present value is the one offered, and a cancel leaves the caption alone. An answer of 500
  // gives "Diagonal Value: 500", from which the next run reads 500.
  int value = TspOptionValue(item, which);
  if (!InputInteger(p.dialogs, "Input", kTspOptionItems[size_t(which)].prompt, value)) return;
  item.SetCaption(std::string(kTspOptionItems[size_t(which)].prefix) + IntToText(value));
}

}  // namespace

void WireOrderingMenu(Program& p, MainWindow& w) {
  w.rUN3.OnClick = [&p, &w] { RunTsp(p, w); };
  tk::MenuItem* options[4] = {&w.Diagonal1, &w.AdditionalVertices01, &w.ValueofAdditionalvertice1,
                              &w.ChangeLinrValue0to01};
  // Item and index are captured by value because the array and the counter end with this function.
  // The array must keep the order of kTspOptionItems.
  for (int k = 0; k < 4; ++k) options[k]->OnClick = [&p, item = options[k], k] { AskOption(p, *item, k); };
  w.Mode1.OnClick = [&p] { Seriation(p, false); };
  w.N2Mode3.OnClick = [&p] { Seriation(p, true); };
  w.N1Mode1.OnClick = [&p] { Clumping(p, false); };
  w.N2Mode2.OnClick = [&p] { Clumping(p, true); };
}

}  // namespace tulvo::orderingmenu
