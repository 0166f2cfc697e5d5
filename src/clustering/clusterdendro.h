// The dendrogram of a hierarchical clustering as Encapsulated PostScript: the vertices as leaves from top
// to bottom, every merge a bracket at its level on a linear scale, drawn by an iterative walk that also
// gives the vertices in leaf order.
#pragma once

#include <string>
#include <vector>

namespace tulvo {

class Core;
struct ClusterMerges;
struct Network;

// The layout in PostScript points, from the Options window's dendrogram fields ("Default" or 0 gives the
// computed default).
struct DendrogramLayout {
  int step = 0, fontSize = 0, start = 0, width = 0, lineWidth = 0;
  double dmin = 0, dmax = 0;
};
DendrogramLayout ReadDendrogramLayout(const Core& p, int n, double lastLevel);

// The x of a merge at level v: start + Round((v - dmin) (width - start) / (dmax - dmin)) within
// [start, width]. With dmax = dmin the scale has no length: levels up to dmin stand at start, higher ones
// at width.
int DendrogramX(const DendrogramLayout& l, double v);

// The file name as it is when its character at (length - 3) is ".", else with ".eps" appended.
std::string DendrogramFileName(const std::string& name);

// Writes the whole picture into the shared object file (open for writing) and returns the vertices in
// leaf order (entries 1..n).
std::vector<int> WriteClusteringDendrogram(Core& p, const Network& net, const ClusterMerges& m, int n,
                                           const std::string& methodText, int labelMode,
                                           const DendrogramLayout& l);

}  // namespace tulvo
