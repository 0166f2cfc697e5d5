// The Partition, Partitions, Permutation and Permutations menus, Operations > Reorder > Partition, the
// four functional compositions of Operations, Net > Partitions > Default Labels Partition and the hidden
// item that writes the vertices of selected clusters as a vertices-only network file: each handler checks
// the objects it needs, asks the menu side's questions (offering remembered values), calls the command and
// shows the new object in its selector.
#pragma once

namespace tulvo {

class Program;
class MainWindow;

namespace partmenu {

// Connects the items to the handlers below and sets the remembered values' start values.
void WirePartMenu(Program& p, MainWindow& w);

// Partition menu.
void CreateNullPartition1Click(Program& p);
void N1Mode3Click(Program& p);
void N2Mode7Click(Program& p);
void Binarize1Click(Program& p);
void FuseClusters1Click(Program& p);
void CanonPartition1Click(Program& p);
void CanonicalPartitionDecreasingfrequencies1Click(Program& p);
void MakeCluster1Click(Program& p);
void MakeHierarchy1Click(Program& p);
void MakePermutation1Click(Program& p);
// Partitions menu.
void ExtractSecondFromFirst1Click(Program& p);
void CombineCommand(Program& p, int way);  // Add Partitions, Min (C1, C2), Max (C1, C2)
void Fuse2Click(Program& p);
void ExpandFirstAccordingtoSecondShrink1Click(Program& p);
void CurrentAccordingtoFirstandSecondExtract1Click(Program& p);
void Intersection2Click(Program& p);
void Coverwith2Click(Program& p);
void Coverwith1Click(Program& p);
// Permutation and Permutations menus.
void Identity1Click(Program& p);
void Random2Click(Program& p);
void Random2Mode1Click(Program& p);
void Inverse1Click(Program& p);
void Mirror1Click(Program& p);
void MakePartition3Click(Program& p);
void FusePermutations1Click(Program& p);
// Operations > Reorder > Partition and Operations > Functional Composition.
void Partition3Click(Program& p);
void PartitionPartition1Click(Program& p);
void PartitionPermutation1Click(Program& p);
void PermutationPartition1Click(Program& p);
void PermutationPermutation1Click(Program& p);
// Net > Partitions > Default Labels Partition.
void Defaultlabelspartition1Click(Program& p);
// Ulmar > PARTITION: Write Numbers of Vertices that are in Selected Clusters as Default Vertex Labels.
void WriteStandard1Click(Program& p);

}  // namespace partmenu
}  // namespace tulvo
