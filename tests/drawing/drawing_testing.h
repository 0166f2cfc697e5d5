// Helpers for the drawing tests: a run with a network laid out by hand, the drawing window and the
// operations its recording canvas saw.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/draw.h"
#include "fixture.h"
#include "macro/runner.h"
#include "model/network.h"
#include "model/partition.h"
#include "model/text.h"
#include "model/vector.h"
#include "run/sessionlog.h"

namespace tulvo::testing {

struct DrawRun : TestRun {
  DrawRun() { OpenNewSessionLog(p); }
  TForm8& f() { return *p.Form8; }
  tk::RecordingCanvas& canvas() { return p.Form8->Recording().canvas; }

  // A current network of n vertices titled "<number>. net (n)", the vertices at the given places (z 0.5).
  Network& AddNetwork(int n, std::vector<std::pair<double, double>> at = {}) {
    NewCurrentNetwork(p.nets, n, 0);
    Network& net = *p.nets.CurrentNetwork;
    net.vsebina = IntToText(net.oznaka_tabele) + ". net (" + IntToText(n) + ")";
    for (size_t i = 0; i < at.size() && int(i) < n; ++i) {
      net.vd[i + 1]->x = at[i].first;
      net.vd[i + 1]->y = at[i].second;
    }
    return net;
  }
  Vertex& V(int v) { return *p.nets.CurrentNetwork->vd[size_t(v)]; }
  clu1& AddPartition(std::vector<int> classes) {
    kazclu& cur = p.Partitions.CurrentPartition;
    NewPartition(p, p.Partitions.PartitionList, cur, int(classes.size()), true);
    for (size_t v = 0; v < classes.size(); ++v) cur->p[v + 1] = classes[v];
    cur->vsebina = IntToText(cur->oznaka_tabele) + ". part (" + IntToText(cur->dimen) + ")";
    return *cur;
  }
  vec& AddVector(std::vector<double> values) {
    NewVector(p, p.Vectors.VectorList, p.Vectors.CurrentVector, int(values.size()));
    vec& v = *p.Vectors.CurrentVector;
    for (size_t i = 0; i < values.size(); ++i) v.p[i + 1] = values[i];
    v.vsebina = IntToText(v.oznaka_tabele) + ". vec (" + IntToText(v.dimen) + ")";
    return v;
  }
  // The session log's lines after its header.
  std::vector<std::string> Logged() const {
    std::vector<std::string> out;
    const std::string log = Log();
    size_t start = log.find("\r\n\r\n");
    start = start == std::string::npos ? 0 : start + 4;
    while (start < log.size()) {
      size_t end = log.find("\r\n", start);
      if (end == std::string::npos) end = log.size();
      const std::string line = log.substr(start, end - start);
      if (line.rfind("Msg ", 0) != 0) out.push_back(line);
      start = end + 2;
    }
    return out;
  }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> out;
    for (const auto& b : dialogs.shown) out.push_back(b.kind + ": " + b.text);
    return out;
  }
};

// Runs one macro line with every start number 0 (numbers name the objects as they are).
inline bool RunLine(DrawRun& t, const std::string& line) {
  MacroRunState s = FileRunState(t.p);
  s.NetworkStart = s.PartitionStart = s.PermutationStart = s.ClusterStart = s.HierarchyStart = s.VectorStart = 0;
  return RunMacroFile(t.p, "", s, line);
}

}  // namespace tulvo::testing
