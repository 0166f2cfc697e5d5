// Prompts for one or two vertices of the current network: a vertex is typed as its number or as its
// label, and a label that is not typed exactly is found by a case-insensitive search that offers each
// partial match in turn.
#pragma once

#include <string>

namespace tulvo {

class Core;

// Asks a vertex of the current network by number or label; the proposed text is the vertex number
// (empty for InfiniteInt). A typed number is taken as it is (no range test) and leaves the prompt
// empty; a label found leaves the label in the prompt. An unknown text asks again; false on cancel.
bool InputVertexSearch(Core& p, const std::string& caption, std::string& prompt, int& vertex);
// "Number between 1 and <n> or vertex label:" until a vertex 1..n is given; false on cancel.
bool InputVertex(Core& p, int& vertex, const std::string& caption);
// The two end vertices of a path (kind 1), all shortest paths (kind 2) or maximum flow (kind 3)
// command; the second must differ from the first. False on cancel.
bool InputVertexPair(Core& p, int kind, int& from, int& to);

}  // namespace tulvo
