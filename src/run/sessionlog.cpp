/*
 * Starts a session's log and adds user messages to it. A new log is made in two steps: an empty
 * file claims the name, then the header function opens the same name again and fills it. Failures
 * reach the user as a warning.
 */
#include "run/sessionlog.h"

#include <cerrno>

#include "model/objfile.h"
#include "model/text.h"
#include "run/program.h"
#include "toolkit/platform.h"

namespace tulvo {

bool WriteLogHeader(Program& p, const std::string& fileName) {
  ObjectFile f;
  if (!f.Create(fileName, false)) return false;
  auto line = [&](const char* key, int number) { f.WriteLine(std::string(key) + IntToText(number)); };
  // The next number to be given out is written, not a count: if it is 3, the line reads "NETBEGIN
  // 3".
  line("NETBEGIN ", p.nets.NextNetworkNumber);
  line("CLUBEGIN ", p.Partitions.NextPartitionNumber);
  line("PERBEGIN ", p.Partitions.NextPermutationNumber);
  line("CLSBEGIN ", p.Clusters.NextClusterNumber);
  line("HIEBEGIN ", p.Hierarchies.NextHierarchyNumber);
  line("VECBEGIN ", p.Vectors.NextVectorNumber);
  // A kind without a current object gets no line, so the header holds six to twelve lines before
  // the empty one.
  if (p.nets.CurrentNetwork) line("NETPARAM ", p.nets.CurrentNetwork->oznaka_tabele);
  if (p.Partitions.CurrentPartition) line("CLUPARAM ", p.Partitions.CurrentPartition->oznaka_tabele);
  if (p.Partitions.CurrentPermutation) line("PERPARAM ", p.Partitions.CurrentPermutation->oznaka_tabele);
  if (p.Clusters.CurrentCluster) line("CLSPARAM ", p.Clusters.CurrentCluster->oznaka_tabele);
  if (p.Hierarchies.CurrentHierarchy) line("HIEPARAM ", p.Hierarchies.CurrentHierarchy->oznaka_tabele);
  if (p.Vectors.CurrentVector) line("VECPARAM ", p.Vectors.CurrentVector->oznaka_tabele);
  f.WriteLine("");
  // The single writes are not checked; the result rests on closing.
  return f.Close();
}

void OpenNewSessionLog(Program& p) {
  // Counting restarts at 1 on each call: with log1.log and log2.log present, i stops at 3.
  for (int i = 1;; ++i) {
    std::string name = p.InWorkingDir("log" + IntToText(i) + ".log");
    // A name is taken only by creating it: a file, directory or link of that name (or another run
    // taking it at the same moment) moves on to the next number.
    ObjectFile f;
    if (!f.CreateNew(name)) {
      // errno is read straight after the failed creation, before another call can change it.
      if (errno == EEXIST) continue;
      // LogFile takes the name even though creation failed.
      p.state.LogFile = name;
      p.dialogs.Warning("It is not possible to write to file " + name);
      return;
    }
    f.Close();
    p.state.LogFile = name;
    if (!WriteLogHeader(p, name)) p.dialogs.Warning("It is not possible to write to file " + name);
    return;
  }
}

void AddMacroMessage(Program& p) {
  auto text = p.dialogs.InputBox("Add message to macro file", "Message:", "");
  if (!text) return;
  AppendToLog(p, "Msg " + EscapeLabel(*text));
}

}  // namespace tulvo
