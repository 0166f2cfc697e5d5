/*
 * Carries out the commands on networks with several relations: extracting, renumbering and
 * relabelling relations, exchanging relation numbers with line values, and combining a network
 * with a partition. A command checks the current objects, asks its questions, runs the transform
 * and then refreshes the network selector from the network that is current afterwards. Where the
 * user chooses between a new network and a change in place, the same answer must reach both the
 * transform and the selector.
 */
#include "mainwindow/relationmenu.h"

#include <optional>
#include <string>

#include "mainwindow/unit1.h"
#include "model/network.h"
#include "model/partfile.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/selectors.h"
#include "model/text.h"
#include "run/program.h"
#include "transform/frame.h"
#include "transform/relations.h"

namespace tulvo::relationmenu {

namespace {

MainWindow& Window(Program& p) { return *p.Form1; }
Network*& Current(Program& p) { return p.nets.CurrentNetwork; }
const std::string kListPrompt = "Example: 1-3,6,10-15";

// Tests the network before its l, so commands can call it with nothing loaded; a null l is refused
// too.
bool HasLines(Program& p) { return Current(p) && Current(p)->l; }
void UpdateRelations(Program& p, bool makeNew) { UpdateNetworkCombo(p, Current(p), Window(p).Relations, makeNew); }

void ExtractRelationsCommand(Program& p) {
  if (!HasLines(p)) return;
  MainWindow& w = Window(p);
  std::string list = w.SelectNetwork1.Hint();
  if (!InputCommaList(p.dialogs, "Select Relation Number(s)", kListPrompt, list)) return;
  w.SelectNetwork1.SetHint(list);
  // The Hint keeps the bare list, while the transform gets it in brackets: 1-3,6 is passed as
  // [1-3,6].
  ExtractRelations(p, "[" + list + "]");
  FillNetworkCombo(p, Current(p), w.Relations);
}

void CanonicalCommand(Program& p) {
  if (!Current(p)) return;
  const bool makeNew = MakeNewAboveLimit(p, *Current(p));
  const bool zeroLegal = AskYesNo(p.dialogs, "0 legal relation number?");
  CanonicalRelationNumbering(p, Current(p), makeNew, zeroLegal);
  UpdateRelations(p, makeNew);
}

void ThreeModeCommand(Program& p) {
  if (!Current(p)) return;
  MultiRelationToThreeModeNetwork(p);
  UpdateRelations(p, true);
  AddTitleToSelector(Window(p).Clustering, p.Partitions.CurrentPartition->vsebina);
}

// Frame of the two value conversions. The command runs before the selector update, because the
// update shows the network the command leaves current.
template <class Command>
void AlwaysAsk(Program& p, Command&& command) {
  if (!HasLines(p)) return;
  const bool makeNew = AskYesNo(p.dialogs, "Make new Network?");
  command(makeNew);
  UpdateRelations(p, makeNew);
}

// The new label, asked again while it holds a double quote or a line break; nothing on Cancel.
std::optional<std::string> AskLabel(Program& p, const std::string& old) {
  std::string proposal = old;
  for (;;) {
    std::optional<std::string> answer = p.dialogs.InputBox("New relation label", "Old label = " + old, proposal);
    if (!answer) return std::nullopt;
    if (RelationLabelAllowed(*answer)) return answer;
    ShowWarning(p.dialogs, "A relation label cannot hold a double quote or a line break!");
    // A refused answer becomes the next proposal, so the user can correct it instead of starting
    // again from the old label.
    proposal = *answer;
  }
}

void ChangeCommand(Program& p) {
  if (!HasLines(p)) return;
  MainWindow& w = Window(p);
  std::string list = w.ChangeRelationNumberLabel1.Hint();
  if (!InputCommaList(p.dialogs, "Select Old Relation Number(s)", kListPrompt, list)) return;
  int r = 1;
  if (!InputInteger(p.dialogs, "New relation number", "Old relation numbers: " + list, r)) return;
  int pos = 1;
  // The first token alone supplies the old label: for 6,10-15 the label of relation 6 is proposed.
  const int first = TextToInt(ScanRangeToken(list, pos));
  std::string old = GetRelationLabel(first, Current(p)->mulnet);
  // Strips one enclosing pair of quotes. The size test comes first because front and back are
  // undefined on an empty string, and a lone quote must not count as both ends.
  if (old.size() >= 2 && old.front() == '"' && old.back() == '"') old = old.substr(1, old.size() - 2);
  const std::optional<std::string> label = AskLabel(p, old);
  if (!label) return;
  // Stored after the last prompt that can be cancelled, so Cancel keeps the earlier list.
  w.ChangeRelationNumberLabel1.SetHint(list);
  const bool makeNew = AskYesNo(p.dialogs, "Make new Network?");
  if (ChangeRelationNumbersLabels(p, r, "[" + list + "]", *label, makeNew)) UpdateRelations(p, makeNew);
}

void MakeMultipleRelationsCommand(Program& p) {
  const clu1* part = p.Partitions.CurrentPartition;
  if (!Current(p) || !part || part->dimen != Current(p)->dimen) {
    ShowWarning(p.dialogs, "Network and Partition of equal size needed!");
    return;
  }
  // A network without vertices gets a new one without the question.
  const bool makeNew = Current(p)->dimen < 1 || AskYesNo(p.dialogs, "Make new Network?");
  PartitionToMultiRelationNetwork(p, makeNew);
  UpdateRelations(p, makeNew);
}

}  // namespace

void WireRelationMenu(Program& p, MainWindow& w) {
  w.SelectNetwork1.OnClick = [&p] { ExtractRelationsCommand(p); };
  w.CanonicalNumbering1.OnClick = [&p] { CanonicalCommand(p); };
  w.Generate3ModeNetwork1.OnClick = [&p] { ThreeModeCommand(p); };
  w.LineValuesRelationNumber1.OnClick = [&p] {
    AlwaysAsk(p, [&](bool makeNew) { LineValuesToRelationNumbers(p, makeNew); });
  };
  w.RelationNumbersLineValues1.OnClick = [&p] {
    AlwaysAsk(p, [&](bool makeNew) { RelationNumbersToLineValues(p, makeNew); });
  };
  w.ChangeRelationNumberLabel1.OnClick = [&p] { ChangeCommand(p); };
  w.MakeMultipleRelationsNetwork1.OnClick = [&p] { MakeMultipleRelationsCommand(p); };
}

}  // namespace tulvo::relationmenu
