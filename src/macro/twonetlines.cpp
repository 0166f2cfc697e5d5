/*
 * Plays the macro lines that work on two networks, and the fragment search. The two network
 * numbers lead the line; they are mapped one after the other, and both pointers are kept because
 * the current network can hold just one of them. Further operands are read after that, in line
 * order, since every read moves the scan position. An operand that cannot be mapped ends the line
 * with false before its operation starts. The fragment search returns its own result, while the
 * other operations count as done once they have been called.
 */
#include "macro/twonetlines.h"

#include <cctype>
#include <string>

#include "analysis/fragments.h"
#include "macro/interpreters.h"
#include "run/program.h"
#include "transform/twonetworks.h"

namespace tulvo {

namespace {

// The two network operands: the first remembered, the second current.
bool TwoNetworks(MacroLine& m, Network*& first, Network*& second) {
  // Each number is mapped against its own start in the run state, and the first pointer must be
  // taken before the second call changes the current network.
  if (!m.Map('N', m.Integer(), m.run.NetworkStart)) return false;
  first = m.p.nets.CurrentNetwork;
  if (!m.Map('N', m.Integer(), m.run.SecondNetworkStart)) return false;
  second = m.p.nets.CurrentNetwork;
  return true;
}

// Runs the operation after both networks are mapped, so a lambda may read the operands that follow
// them. What the operation does has no influence on the result, which is true from there on.
template <class Operation>
bool WithTwo(MacroLine& m, Operation&& operation) {
  Network *first = nullptr, *second = nullptr;
  if (!TwoNetworks(m, first, second)) return false;
  operation(*first, *second);
  return true;
}

// Case does not matter here: "true" and "True" count as well. Any other word, or an empty one, is
// false without a message.
bool TrueWord(MacroLine& m) {
  std::string t = m.Token();
  for (char& c : t) c = char(std::toupper(static_cast<unsigned char>(c)));
  return t == "TRUE";
}

// The keyword fixes sub and labeled; everything else comes from the line. Without labels no
// partition numbers are read and c1 and c2 stay null.
bool Fragments(MacroLine& m, bool sub, bool labeled) {
  Network *fragment = nullptr, *second = nullptr;
  if (!TwoNetworks(m, fragment, second)) return false;
  clu1 *c1 = nullptr, *c2 = nullptr;
  if (labeled) {
    if (!m.Map('C', m.Integer(), m.run.PartitionStart)) return false;
    // Kept at once, because mapping the second partition makes that one current.
    c1 = m.p.Partitions.CurrentPartition;
    if (!m.Map('C', m.Integer(), m.run.SecondPartitionStart)) return false;
    c2 = m.p.Partitions.CurrentPartition;
  }
  FragmentOptions o;
  o.sub = sub;
  o.labeled = labeled;
  // Each call takes one word, so these assignments follow the order of the line: six words, the
  // marking number, then two more words. Swapping two of them would swap their options.
  o.values = TrueWord(m);
  o.clusterOnly = TrueWord(m);
  o.extract = TrueWord(m);
  o.sameVertices = TrueWord(m);
  o.retain = TrueWord(m);
  o.repeating = TrueWord(m);
  const int mode = m.Integer();
  o.relations = TrueWord(m);
  o.hierarchy = TrueWord(m);
  // Any marking number but 1 adds the counts to a partition already there: the one the line's head
  // names, as the command wrote it, not whichever happens to be current.
  if (mode != 1 && !m.MapHead('C', m.run.PartitionStart)) return false;
  return FindFragments(m.p, *fragment, *second, c1, c2, o, mode);
}

}  // namespace

bool MacroUniteLines(MacroLine& m) {
  return WithTwo(m, [&](Network& a, Network& b) { UniteNetworkLines(m.p, a, b); });
}
bool MacroUniteVertices(MacroLine& m) {
  return WithTwo(m, [&](Network& a, Network& b) { UniteNetworkVertices(m.p, a, b); });
}
bool MacroIntersect(MacroLine& m) {
  // The rule is read inside the lambda, when both network numbers have been taken. It is the one
  // argument that moves the scan position, so the order of evaluation in the call does not matter.
  return WithTwo(m, [&](Network& a, Network& b) { IntersectNetworks(m.p, a, b, true, m.Integer()); });
}
bool MacroDifference(MacroLine& m) {
  // Shares the routine of the intersection, with false to select the difference; the line has no
  // rule, so 0 is passed.
  return WithTwo(m, [&](Network& a, Network& b) { IntersectNetworks(m.p, a, b, false, 0); });
}
bool MacroCrossIntersect(MacroLine& m) {
  return WithTwo(m, [&](Network& a, Network& b) { CrossIntersectNetworks(m.p, a, b, true, m.Integer()); });
}
bool MacroCrossDifference(MacroLine& m) {
  return WithTwo(m, [&](Network& a, Network& b) { CrossIntersectNetworks(m.p, a, b, false, 0); });
}

// The sizes are checked as the menu checks them; a refusal shows its warning and the run goes on.
bool MacroExtendedNetwork(MacroLine& m) {
  Network *first = nullptr, *second = nullptr;
  if (!TwoNetworks(m, first, second)) return false;
  // The partition is not passed on: mapping it makes it current, and that is its whole use here.
  if (!m.Map('C', m.Integer(), m.run.PartitionStart)) return false;
  MakeExtendedNetwork(m.p, *first, *second);
  return true;
}

bool MacroShrinkCoordinatesC(MacroLine& m) {
  Network *first = nullptr, *second = nullptr;
  if (!TwoNetworks(m, first, second)) return false;
  if (!m.Map('C', m.Integer(), m.run.PartitionStart)) return false;
  const int unshrunk = m.Integer();
  ShrinkCoordinates(m.p, *first, *second, false, unshrunk);
  return true;
}

bool MacroShrinkCoordinatesH(MacroLine& m) {
  Network *first = nullptr, *second = nullptr;
  if (!TwoNetworks(m, first, second)) return false;
  if (!m.Map('H', m.Integer(), m.run.HierarchyStart)) return false;
  // True selects the hierarchy, which has just become current. This line carries no unshrunk
  // cluster, hence the 0.
  ShrinkCoordinates(m.p, *first, *second, true, 0);
  return true;
}

bool MacroFragmentsSubLabeled(MacroLine& m) { return Fragments(m, true, true); }
bool MacroFragmentsSub(MacroLine& m) { return Fragments(m, true, false); }
bool MacroFragmentsInducedLabeled(MacroLine& m) { return Fragments(m, false, true); }
bool MacroFragmentsInduced(MacroLine& m) { return Fragments(m, false, false); }

}  // namespace tulvo
