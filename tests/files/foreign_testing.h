// Helpers for the tests of the foreign formats: fixtures, a run with the foreign readers and writers in
// place, the lines of a written file, and the check that a damaged file leaves the run as it was or
// gives a sound network.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "files_testing.h"
#include "reading.h"
#include "files/foreign.h"
#include "model/partition.h"
#include "model/vector.h"
#include "run/program.h"

namespace tulvo::testing {

inline std::string Fixture(const std::string& name) {
  std::string bytes = ReadFile(std::string(TULVO_TEST_DATA) + "/data/" + name);
  EXPECT_FALSE(bytes.empty()) << name;
  return bytes;
}

struct ForeignRun : TestRun {
  ForeignRun() { InstallForeignFormats(p.NetFormats); }
};

// The lines of a file, without their line ends.
inline std::vector<std::string> FileLines(const std::string& name) {
  std::string s = ReadFile(name);
  std::vector<std::string> out;
  size_t start = 0;
  while (start < s.size()) {
    size_t end = s.find('\n', start);
    if (end == std::string::npos) end = s.size();
    std::string line = s.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
    start = end + 1;
  }
  return out;
}

// Reads a damaged file: either nothing is left behind (no object, no number used, no log line) or each
// network read is whole (its lines join vertices within it).
using RunSetup = std::function<void(Program&)>;

inline void ExpectSoundRead(const std::string& name, const std::string& bytes, const RunSetup& setup) {
  ForeignRun t;
  if (setup) setup(t.p);
  bool ok = ReadNet(t, name, bytes);
  if (!ok) {
    EXPECT_EQ(t.p.nets.NetworkList, nullptr);
    EXPECT_EQ(t.p.nets.NextNetworkNumber, 1);
    EXPECT_EQ(t.p.Partitions.PartitionList, nullptr);
    EXPECT_EQ(t.p.Vectors.VectorList, nullptr);
    EXPECT_EQ(t.Log().find(" RDN "), std::string::npos);
    return;
  }
  ASSERT_NE(t.p.nets.CurrentNetwork, nullptr);
  for (const Network* n = t.p.nets.NetworkList; n; n = n->nasl) EXPECT_GT(n->dimen, 0);
  // Every object whole: lines within their networks, lists that close, current objects in their lists.
  EXPECT_EQ(CheckLists(t.p), "");
}

// Every cut of the file (at each of up to 30 positions) and 30 scrambled copies (bytes changed,
// deleted or lines swapped, from a fixed seed).
inline void ExpectSoundOnDamage(const std::string& name, const std::string& bytes, const RunSetup& setup = {}) {
  size_t step = std::max<size_t>(1, bytes.size() / 30);
  for (size_t cut = 0; cut < bytes.size(); cut += step) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    ExpectSoundRead(name, bytes.substr(0, cut), setup);
  }
  std::mt19937 rng(12345);
  const std::string noise = "0123456789-.x \"\r\n:*;=";
  for (int k = 0; k < 30; ++k) {
    std::string s = bytes;
    int changes = 1 + int(rng() % 4);
    for (int c = 0; c < changes && !s.empty(); ++c) {
      size_t at = rng() % s.size();
      switch (rng() % 3) {
        case 0: s[at] = noise[rng() % noise.size()]; break;
        case 1: s.erase(at, 1 + rng() % 5); break;
        default: s.insert(at, 1, noise[rng() % noise.size()]); break;
      }
    }
    SCOPED_TRACE("scrambled copy " + std::to_string(k));
    ExpectSoundRead(name, s, setup);
  }
}

}  // namespace tulvo::testing
