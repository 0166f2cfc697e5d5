// The frame that every transform of one network follows: the number of the network as it was passed is
// read first, the network is then either changed in place or first copied into a new network that becomes
// the current one, and at the end the result gets its title and its macro line.
//
// Titles read "<k>. <text before>N<a><text after> (<n>)" and macro lines "N <k> <KEYWORD> <a><operands>
// (<n>)", where <a> is the number of the network as passed, <k> that of the result and <n> its size.
#pragma once

#include <string>
#include <type_traits>

#include "model/network.h"

namespace tulvo {

class Program;

// Calls f(line ref, line) for every line in the order of the pool, not of the list of all lines: for
// passes whose result does not depend on the order, which then read the lines one after another instead
// of following the list all over the pool. Free slots have no ends and are skipped.
template <class N, class F>
  requires std::is_same_v<std::remove_const_t<N>, Network>
void ForEachLineInPool(N& net, F&& f) {
  const size_t slots = net.PoolSize();
  for (size_t e = 1; e < slots; ++e) {
    auto& L = net.line(LineRef(e));
    if (L.i != 0) f(LineRef(e), L);
  }
}

// Reads the network's number and, with makeNew, copies it (lines and all, vertex records shared); the
// variable then refers to the copy, which is the last network of the list. Returns the number read.
int BeginTransform(Program& p, Network*& net, bool makeNew);

// The result's title: number, ". ", `before` (which ends in "N"), the old number, `after`, " (", size, ")".
void SetTransformTitle(Network& net, int a, const std::string& before, const std::string& after = {});
// The result's macro line: "N ", number, " ", keyword, " ", old number, `operands`, " (", size, ")".
void LogTransform(Program& p, const Network& net, const std::string& keyword, int a,
                  const std::string& operands = {});
// Both, with the same text after the old number in the title and in the macro line.
void FinishTransform(Program& p, Network& net, int a, const std::string& before, const std::string& keyword,
                     const std::string& after = {});

// The make-new rule of the commands that ask only for large networks: true without a question up to the
// large-network limit, else the answer to "Make new Network?".
bool MakeNewAboveLimit(Program& p, const Network& net);

}  // namespace tulvo
