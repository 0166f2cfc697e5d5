/*
 * Adds the menu commands for networks with time records: reading and saving time events,
 * generating networks in time, an extended random network and time intervals taken from two
 * partitions. The commands check the time records or sizes they need, call the file or transform
 * routine and refresh the selectors of the main window. Wiring comes first and builds the
 * submenus, reusing one that already exists under the same name.
 */
#include "mainwindow/timemenu.h"

#include <string>

#include "files/timeevents.h"
#include "files/timerecords.h"
#include "mainwindow/unit1.h"
#include "model/partfile.h"
#include "model/partition.h"
#include "model/prompts.h"
#include "model/selectors.h"
#include "run/program.h"
#include "transform/growth.h"
#include "transform/intime.h"

namespace tulvo::timemenu {

namespace {

// The child of that name, else a new one (before `before` when given).
tk::MenuItem& Submenu(tk::MenuItem& parent, const tk::MenuItem* before, const std::string& name,
                      const std::string& caption) {
  // An existing child is returned as it is, so its caption and place do not change; before matters
  // only for a new one.
  for (const auto& item : parent.Items())
    if (item->Name() == name) return *item;
  return before ? parent.AddBefore(*before, name, caption) : parent.Add(name, caption);
}

void SaveTimeEventsCommand(Program& p, MainWindow& w) {
  // The null test comes first, so the time records are checked only for an existing network.
  if (!p.nets.CurrentNetwork || !CheckNetworkTimeRecords(p)) return;
  tk::FileDialogSpec& d = w.SaveDialog1;
  d.fileName.clear();
  d.filter = "Tulvo time events (*.tim)|*.tim";
  d.initialDir = p.state.NetDir;
  if (!p.dialogs.SaveFile(d)) return;
  WriteTimeEventsFile(p, d.fileName);
  // Remembers the directory for the next dialog, and only after this one was confirmed.
  p.state.NetDir = DirectoryOfFile(d.fileName);
}

void GenerateInTimeCommand(Program& p, MainWindow& w, bool onlyDifferent, bool interval) {
  if (!CheckNetworkTimeRecords(p)) return;
  const int n = p.nets.CurrentNetwork->dimen;
  // Taken before the generation, which can replace the current objects. A partition or vector of
  // another size is left out, and the same flags decide below which selectors are refilled.
  const bool withPartition = p.Partitions.CurrentPartition && p.Partitions.CurrentPartition->dimen == n;
  const bool withVector = p.Vectors.CurrentVector && p.Vectors.CurrentVector->dimen == n;
  if (!AskGenerateNetworksInTime(p, withPartition, withVector, onlyDifferent, interval)) return;
  FillNetworkCombo(p, p.nets.CurrentNetwork, w.Relations);
  if (withPartition) FillPartitionCombo(p, p.Partitions.CurrentPartition, w.Clustering, true);
  if (withVector) FillVectorCombo(p, p.Vectors.CurrentVector, w.Vector);
}

void TimeIntervalsCommand(Program& p, MainWindow& w) {
  clu1* second = FindPartitionByTitle(p, w.Drugipart.Text());
  Network* net = p.nets.CurrentNetwork;
  // Only vertex 1 is examined: a [ in its opis text is taken as the sign that the network already
  // has time records. Each test guards the next, so an empty network or a missing vertex is passed
  // over.
  if (net && net->HasVertexData() && net->dimen >= 1 && net->vd[1] && net->vd[1]->opis &&
      net->vd[1]->opis->text.find('[') != std::string::npos) {
    ShowWarning(p.dialogs, "There are already time records in the network!");
    return;
  }
  clu1* first = p.Partitions.CurrentPartition;
  // A missing network also gets this far and is caught here. Both partitions must have exactly the
  // network's dimen.
  if (!net || !first || !second || first->dimen != net->dimen || second->dimen != net->dimen) {
    ShowWarning(p.dialogs, "Select Network and two Partitions of same dimensions first!");
    return;
  }
  // Only the second partition is passed on; the first has to be the current one.
  AddTimeIntervalsByPartitions(p, *second);
  UpdateNetworkCombo(p, p.nets.CurrentNetwork, w.Relations, false);
}

}  // namespace

void WireTimeMenu(Program& p, MainWindow& w) {
  // Placed before Repeat1 if the submenu does not exist yet.
  tk::MenuItem& events = Submenu(w.File1, &w.Repeat1, "TimeEventsNetwork1", "Time Events Network");
  tk::MenuItem& read = events.Add("ReadTimeEvents1", "&Read");
  read.ShortCut = "Ctrl+T";
  read.OnClick = [&p, &w] { AskReadTimeEventsFile(p, w.OpenDialog1, w.Relations); };
  tk::MenuItem& save = events.Add("Save7", "&Save");
  save.ShortCut = "Ctrl+I";
  save.OnClick = [&p, &w] { SaveTimeEventsCommand(p, w); };

  // With null for before, a new submenu goes through Add instead of AddBefore.
  tk::MenuItem& inTime = Submenu(w.Transform1, nullptr, "GenerateinTime1", "Generate in Time");
  // The two flags are onlyDifferent and interval; no item sets both.
  inTime.Add("All17", "All").OnClick = [&p, &w] { GenerateInTimeCommand(p, w, false, false); };
  inTime.Add("OnlyDifferent1", "Only Different").OnClick = [&p, &w] { GenerateInTimeCommand(p, w, true, false); };
  inTime.Add("Interval1", "Interval").OnClick = [&p, &w] { GenerateInTimeCommand(p, w, false, true); };

  w.RandomNetwork1.Add("ExtendedModel1", "Extended Model").OnClick = [&p, &w] {
    // The title is read after the routine succeeded, so it belongs to the network that is current
    // then.
    if (AskExtendedRandomNetwork(p)) AddTitleToSelector(w.Relations, p.nets.CurrentNetwork->vsebina);
  };

  w.OperationsAdd1.Add("TimeintervalsdetermindebyPartitions1", "Time Intervals determined by Partitions").OnClick =
      [&p, &w] { TimeIntervalsCommand(p, w); };
}

}  // namespace tulvo::timemenu
