// Fragment search: every occurrence of a small connected network (the fragment) in a larger one, induced
// or not, with vertex labels from two partitions or without. The occurrences are counted, marked in a
// partition (how many occurrences hold each vertex), collected in a hierarchy, counted in a vector at the
// image of a fragment vertex labelled with a positive number, and the matched lines can be extracted.
//
// The fragment's lines are matched in breadth-first order from its vertex 1, so that every line but the
// first has a mapped end and its candidates are the lines at that end's image. The search is exhaustive
// and asks whether to continue after the interrupt period.
#pragma once

#include <string>

#include "toolkit/components.h"

namespace tulvo {

class Program;
struct Network;
struct clu1;

struct FragmentOptions {
  bool sub = false;           // not induced: the images may span more lines than the matched ones
  bool labeled = false;       // fragment vertex v lands only on w with C2[w] = C1[v]
  bool values = false;        // a matched line has the fragment line's value
  bool relations = false;     // a matched line has the fragment line's relation number
  bool clusterOnly = false;   // fragment vertex 1 lands only on members of the current cluster
  bool extract = true;        // the network of the matched lines
  bool sameVertices = true;   // an occurrence on the vertices of an earlier one is not counted
  bool retain = false;        // the extracted network keeps every vertex
  bool repeating = false;     // two fragment vertices may land on one vertex
  bool hierarchy = true;      // the occurrences as a hierarchy
};

// The option text of the titles: "Sub" or "Ind", then "/Lab", "/Val", "/Rel", "/Clu", then a blank.
std::string FragmentOptionText(const FragmentOptions& o);

// FRAGSL, FRAGSNL, FRAGNSL, FRAGNSNL: searches the fragment in the second network. C1 and C2 give the
// labels (needed with `labeled`). Marking mode 1 makes a new marking partition; any other mode adds the
// counts to the current partition. False, with a message and nothing made, when the search cannot run.
bool FindFragments(Program& p, Network& fragment, Network& second, clu1* c1, clu1* c2, const FragmentOptions& o,
                   int mode);

// The menu's front end: the fragment is the current network, the second network and second partition are
// named by their titles; the selectors show the results.
bool AskFindFragments(Program& p, const FragmentOptions& o, const std::string& secondNetwork,
                      const std::string& secondPartition, tk::ComboBox& partitions, tk::ComboBox& hierarchies,
                      tk::ComboBox& networks, tk::ComboBox& vectors);

}  // namespace tulvo
