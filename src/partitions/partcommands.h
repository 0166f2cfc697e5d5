// Commands that make one partition from the current partition alone, from typed numbers or from the
// vertex labels of the current network: Binarize, Fuse Clusters, the two canonical partitions, constant
// and random partitions, the default-labels partition; and the vertices-only network file of selected
// clusters. Each routine makes its partition current, titles it and appends its macro line.
#pragma once

#include <string>

#include "model/partition.h"

namespace tulvo {

class Program;

// Range lists are the bracketed texts of the dialogs ("[1-3,6]"), copied into titles and macro lines.

// Asks the clusters ("1-*" offered) and binarizes `c`; false on Cancel.
bool AskBinarizePartition(Program& p, kazclu& c);
// W(v) := 1 when c(v) lies in the list, else 0; `c` then refers to W.
void BinarizePartition(Program& p, kazclu& c, const std::string& list);
// Asks the clusters and the new cluster number and fuses; false on Cancel.
bool AskFuseClusters(Program& p, kazclu& c);
// W(v) := k when c(v) lies in the list, else c(v); `c` then refers to W.
void FuseClusters(Program& p, kazclu& c, const std::string& list, int k);
// The classes of the current partition renumbered 1, 2, 3 ... in order of first appearance (class 0
// kept unless zeroIsCluster; missing and negative classes kept), in a report block.
void CanonizePartition(Program& p, bool zeroIsCluster);
// The classes of the current partition renumbered by decreasing size.
void CanonizeByFrequencies(Program& p);
// n vertices of class v. False (nothing made) for a dimension that cannot be made.
bool MakeConstantPartition(Program& p, int n, int v);
// n vertices in k balanced random classes. False for k < 1 or a dimension that cannot be made.
bool MakeRandomPartition(Program& p, int n, int k);
// Rows 1..n1 in classes 1..k1, columns in classes k1+1..k1+k2, each part balanced and random.
bool MakeRandomTwoModePartition(Program& p, int n1, int n2, int k1, int k2);
// Class 1 for the vertices v<m> of a network of d vertices whose labels occur in the current network.
// False, after a warning, when a label is not "v" and a positive number or names a vertex above d.
bool MakeDefaultLabelsPartition(Program& p, int d);
// Writes "*Vertices m" and the lines "j v<i>" of the vertices of the current partition whose class lies
// in the list (".net" added unless the name ends with an extension). False when it cannot be written.
bool WriteClusterVerticesAsLabels(Program& p, const std::string& list, const std::string& fileName);
// The name actually written by WriteClusterVerticesAsLabels.
std::string VertexLabelsFileName(const std::string& fileName);

}  // namespace tulvo
