#include "macro/bridgelines.h"

#include "files/statbridges.h"
#include "files/tabexport.h"
#include "macro/interpreters.h"
#include "model/text.h"
#include "run/program.h"

namespace tulvo {

namespace {

// The program the Tools menu keeps for the tool ('R' or 'S'); empty without one.
std::string LocalProgram(MacroLine& m, char tool) { return m.p.ToolPath ? m.p.ToolPath(tool) : std::string(); }

}  // namespace

bool MacroWriteR(MacroLine& m) {
  bool written = false;
  SendObjectsToR(m.p, m.p.nets.CurrentNetwork, m.p.Vectors.CurrentVector, 2, LocalProgram(m, 'R'), &written);
  return written;
}

bool MacroWriteSpssNetwork(MacroLine& m) {
  if (!m.MapNetworkOperand()) return false;
  bool written = false;
  SendObjectsToSpss(m.p, m.p.nets.CurrentNetwork, nullptr, nullptr, 0, LocalProgram(m, 'S'), &written);
  return written;
}

bool MacroWriteTabNetwork(MacroLine& m) {
  if (!m.MapHead('N', m.run.NetworkStart)) return false;
  const std::string name = m.FileName();
  return WriteTabNetwork(m.p, *m.p.nets.CurrentNetwork, name);
}

bool MacroWriteSpssVecPar(MacroLine& m) {
  bool written = false;
  SendObjectsToSpss(m.p, nullptr, m.p.Partitions.CurrentPartition, m.p.Vectors.CurrentVector, 2,
                    LocalProgram(m, 'S'), &written);
  return written;
}

bool MacroWriteTabPartitionsVectors(MacroLine& m) {
  int at = 1;
  const std::string kind = ScanRangeToken(m.line, at);
  if (kind == "V" ? !m.MapHead('V', m.run.VectorStart) : !m.MapHead('C', m.run.PartitionStart)) return false;
  const std::string name = m.FileName();
  const int selection = MacroInteger(m.SignedToken());
  const int kinds = MacroInteger(m.SignedToken());
  const int headers = MacroInteger(m.SignedToken());
  // The vector that a partition line wrote with it, when the line names one (0 names none); else the
  // current vector. Then the network whose labels the table has, when the line names it.
  const int vector = MacroInteger(m.SignedToken());
  if (vector != 0 && !m.Map('V', vector, m.run.VectorStart)) return false;
  const std::string network = m.SignedToken();
  if (!network.empty() && !m.Map('N', MacroInteger(network), m.run.NetworkStart)) return false;
  return WriteTabPartitionsVectors(m.p, name, selection, kinds, headers);
}

}  // namespace tulvo
