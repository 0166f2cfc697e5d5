// Helpers for the macro tests: a run with objects in memory, macro files written by the test, and the
// boxes and report lines the run showed.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "fixture.h"
#include "macro/runner.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/reportwindow.h"
#include "model/selectors.h"
#include "model/text.h"
#include "run/sessionlog.h"

namespace tulvo::testing {

using Strings = std::vector<std::string>;

// Lines joined with CR LF, the last one ended too.
inline std::string Lines(std::initializer_list<std::string> lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\r\n";
  return s;
}

struct MacroRun : TestRun {
  MacroRun() { OpenNewSessionLog(p); }

  // A network of n vertices titled "<number>. net<number> (n)", made current.
  Network& AddNetwork(int n) {
    NewCurrentNetwork(p.nets, n, 0);
    Network& net = *p.nets.CurrentNetwork;
    net.vsebina = IntToText(net.oznaka_tabele) + ". net" + IntToText(net.oznaka_tabele) + " (" + IntToText(n) + ")";
    return net;
  }
  // A partition with these classes, made current.
  clu1& AddPartition(std::initializer_list<int> classes) {
    kazclu& cur = p.Partitions.CurrentPartition;
    NewPartition(p, p.Partitions.PartitionList, cur, int(classes.size()), true);
    int v = 1;
    for (int c : classes) cur->p[size_t(v++)] = c;
    cur->vsebina = IntToText(cur->oznaka_tabele) + ". part (" + IntToText(cur->dimen) + ")";
    return *cur;
  }
  void Refresh() { RefreshObjectCombos(p, p.Form1->Selectors()); }

  // Writes the macro file and plays it as a file run.
  bool Play(const std::string& text, const std::string& name = "m.mcr") {
    WriteFile(dir / name, text);
    return RunMacroFile(p, dir / name, FileRunState(p), "");
  }
  // Runs one line in single-line mode with every start number 0.
  bool RunLine(const std::string& line) {
    MacroRunState s = FileRunState(p);
    s.NetworkStart = s.PartitionStart = s.PermutationStart = s.ClusterStart = s.HierarchyStart = s.VectorStart = 0;
    s.SecondNetworkStart = s.SecondPartitionStart = s.SecondVectorStart = s.ThirdPartitionStart = 0;
    return RunMacroFile(p, "", s, line);
  }

  // "Kind: text" of every box shown.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> out;
    for (const auto& b : dialogs.shown) out.push_back(b.kind + ": " + b.text);
    return out;
  }
  const std::vector<std::string>& Report() const { return p.Form4->Memo1.Lines(); }
  // The session log's lines after its header (the first empty line).
  std::vector<std::string> LoggedLines() const {
    std::vector<std::string> lines;
    LoadLines(p.state.LogFile, lines);
    size_t i = 0;
    while (i < lines.size() && !lines[i].empty()) ++i;
    if (i < lines.size()) ++i;
    return {lines.begin() + long(i), lines.end()};
  }
};

inline const std::string kAbnormal = "Warning: Abnormal termination of running macro file!";

}  // namespace tulvo::testing
