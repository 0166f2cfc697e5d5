// Net > Hierarchical Decomposition > Symmetric-Acyclic and Clustering with Relational Constraint (Run,
// Make Partition > using Threshold determined by Vector / with selected Size of Clusters, Extract Subtree
// as Hierarchy, Options): the checks, the prompts with their remembered values, and the showing of the
// new objects in the selectors.
#pragma once

namespace tulvo {

class Program;
class MainWindow;

namespace relconstraintmenu {

void WireRelConstraintMenu(Program& p, MainWindow& w);

void SymmetricAcyclicCommand(Program& p);
void RelationalConstraintCommand(Program& p);
void ThresholdCutCommand(Program& p);
void SizeCutCommand(Program& p);
void ExtractSubtreeCommand(Program& p);

}  // namespace relconstraintmenu
}  // namespace tulvo
