/*
 * Runs the structural counts of the current network: triads, brokerage roles, genetic structure,
 * small rings and citation weights. Each handler tests its input first, settles any question about
 * a new network or a slow count, calls the analysis routine and then refills the selectors.
 * Handlers that write a report open it after the questions and close it on success and failure
 * alike. The normalisation is not passed by the menu but read from the radio items when weights
 * are computed.
 */
#include "mainwindow/structuremenu.h"

#include <string>

#include "analysis/citation.h"
#include "analysis/genetic.h"
#include "analysis/rings.h"
#include "analysis/triads.h"
#include "mainwindow/unit1.h"
#include "model/partfile.h"
#include "model/prompts.h"
#include "model/report.h"
#include "model/selectors.h"
#include "run/program.h"

namespace tulvo::structuremenu {

namespace {

MainWindow& Window(Program& p) { return *p.Form1; }

// Shows the warning itself, so a caller only has to return on false.
bool NetworkAndPartitionOfEqualSize(Program& p) {
  if (p.nets.CurrentNetwork && p.Partitions.CurrentPartition &&
      p.nets.CurrentNetwork->dimen == p.Partitions.CurrentPartition->dimen)
    return true;
  ShowWarning(p.dialogs, "Network and Partition of equal size needed!");
  return false;
}

// New without a question up to the large-network limit, else as answered.
bool MakeNew(Program& p) {
  // Reads dimen without a null test, so callers must check the current network first. With a limit
  // of 1000, a network of 1000 vertices gets a new network unasked, while 1001 brings the
  // question.
  return p.nets.CurrentNetwork->dimen <= p.state.LargeNetworkLimit || AskYesNo(p.dialogs, "Make new Network?");
}

bool HasLines(const Program& p) { return p.nets.CurrentNetwork && p.nets.CurrentNetwork->LineCount() > 0; }

}  // namespace

void WireStructureMenu(Program& p, MainWindow& w) {
  w.TriadicCensus1.OnClick = [&p] { TriadicCensus1Click(p); };
  w.BrokerageRoles1.OnClick = [&p] { BrokerageRoles1Click(p); };
  w.GeneticStructure1.OnClick = [&p] { GeneticStructure1Click(p); };
  // The numbers are codes for the counting routines, and the two ring families number their kinds
  // differently: cyclic is 3 for 3-rings but 1 for 4-rings.
  w.Undirected2.OnClick = [&p] { ThreeRingsCommand(p, 5); };
  w.Cyclic1.OnClick = [&p] { ThreeRingsCommand(p, 3); };
  w.Transitive1.OnClick = [&p] { ThreeRingsCommand(p, 2); };
  w.All23.OnClick = [&p] { ThreeRingsCommand(p, 4); };
  w.Out2.OnClick = [&p] { ThreeRingsCommand(p, 1); };
  w.Undirected5.OnClick = [&p] { FourRingsCommand(p, 7); };
  w.Cyclic2.OnClick = [&p] { FourRingsCommand(p, 1); };
  w.Diamond1.OnClick = [&p] { FourRingsCommand(p, 2); };
  w.Genealogical1.OnClick = [&p] { FourRingsCommand(p, 3); };
  w.Transitive2.OnClick = [&p] { FourRingsCommand(p, 4); };
  w.All32.OnClick = [&p] { FourRingsCommand(p, 5); };
  w.Shortcuts1.OnClick = [&p] { FourRingsCommand(p, 6); };
  w.PathsCountMethod1.OnClick = [&p] { CitationWeightsCommand(p, 0); };
  w.SPLCMethod1.OnClick = [&p] { CitationWeightsCommand(p, 1); };
  w.SPNC1.OnClick = [&p] { CitationWeightsCommand(p, 2); };
  // A click only moves the check mark and computes nothing. The pointer is captured by value
  // because the loop variable is gone by the time the handler runs.
  for (tk::MenuItem* item : {&w.NormalizeFlow1, &w.LogarithmicWeights1, &w.WithoutNormalization1, &w.NormalizeMax1}) {
    item->RadioItem = true;
    item->GroupIndex = 1;
    item->OnClick = [item] { item->SetChecked(true); };
  }
  // Without a starting choice CitationNormalisation would fall through to 3.
  w.NormalizeFlow1.SetChecked(true);
}

void TriadicCensus1Click(Program& p) {
  if (!p.nets.CurrentNetwork) return;
  // Unlike the brokerage command, which passes true for all three flags, this call needs no
  // partition; the vector selector is refilled afterwards.
  ComputeTriadicCensus(p, false, true, false);
  FillVectorCombo(p, p.Vectors.CurrentVector, Window(p).Vector);
}

void BrokerageRoles1Click(Program& p) {
  if (!NetworkAndPartitionOfEqualSize(p)) return;
  // The question comes up only above the limit, since || stops at a true size test.
  if (p.nets.CurrentNetwork->dimen <= p.state.LargeNetworkLimit ||
      AskYesNo(p.dialogs, "Counting brokerage roles on large networks can be slow. Do you want to continue?"))
    ComputeTriadicCensus(p, true, true, true);
  FillPartitionCombo(p, p.Partitions.CurrentPartition, Window(p).Clustering, true);
}

void GeneticStructure1Click(Program& p) {
  if (!NetworkAndPartitionOfEqualSize(p)) return;
  BeginReport(p, "Genetic Structure");
  // The result is held back so that the report is closed before a failure leaves the function.
  const bool ok = ComputeGeneticStructure(p);
  EndReport(p);
  if (!ok) return;
  MainWindow& w = Window(p);
  FillVectorCombo(p, p.Vectors.CurrentVector, w.Vector);
  AddTitleToSelector(w.Clustering, p.Partitions.CurrentPartition->vsebina);
}

void ThreeRingsCommand(Program& p, int kind) {
  // Needs at least one line; FourRingsCommand tests only that a network exists.
  if (!HasLines(p)) return;
  const bool makeNew = MakeNew(p);
  if (CountThreeRings(p, kind, makeNew))
    UpdateNetworkCombo(p, p.nets.CurrentNetwork, Window(p).Relations, makeNew);
}

void FourRingsCommand(Program& p, int kind) {
  if (!p.nets.CurrentNetwork) return;
  const bool makeNew = MakeNew(p);
  if (CountFourRings(p, kind, makeNew))
    UpdateNetworkCombo(p, p.nets.CurrentNetwork, Window(p).Relations, makeNew);
}

int CitationNormalisation(Program& p) {
  MainWindow& w = Window(p);
  if (w.LogarithmicWeights1.Checked()) return 1;
  if (w.WithoutNormalization1.Checked()) return 2;
  if (w.NormalizeFlow1.Checked()) return 0;
  // The last item is not tested, so 3 also covers the case that none is checked.
  return 3;
}

void CitationWeightsCommand(Program& p, int method) {
  if (!HasLines(p)) return;
  // Indexed by method, which must therefore be 0, 1 or 2.
  static const char* const titles[3] = {"Citation Weights: Search Path Count (SPC)",
                                        "Citation Weights: Search Path Link Count (SPLC)",
                                        "Citation Weights: Search Path Node Pair (SPNP)"};
  const bool makeCopy = MakeNew(p);
  const int normalisation = CitationNormalisation(p);
  BeginReport(p, titles[method]);
  const CitationResult result = ComputeCitationWeights(p, method, normalisation, makeCopy);
  MainWindow& w = Window(p);
  // The selectors change only on Done, and only NotAcyclic gets a warning here; any other result
  // just closes the report.
  if (result == CitationResult::Done) {
    FillNetworkCombo(p, p.nets.CurrentNetwork, w.Relations);
    FillPartitionCombo(p, p.Partitions.CurrentPartition, w.Clustering, true);
    FillVectorCombo(p, p.Vectors.CurrentVector, w.Vector);
  } else if (result == CitationResult::NotAcyclic) {
    ShowWarning(p.dialogs, "Network is not acyclic!");
  }
  EndReport(p);
}

}  // namespace tulvo::structuremenu
