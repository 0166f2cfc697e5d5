// Info > Network > Triadic Census, Operations > Brokerage Roles and Genetic Structure, Net > Count >
// 3-Rings and 4-Rings, and Net > Citation Weights with its normalisation radio items: the ask parts (checks,
// the new-network rule, the normalisation code) and the showing of the new objects in the selectors.
#pragma once

namespace tulvo {

class Program;
class MainWindow;

namespace structuremenu {

// Connects the items to the handlers below; "Normalize - Flow" starts checked.
void WireStructureMenu(Program& p, MainWindow& w);

void TriadicCensus1Click(Program& p);
void BrokerageRoles1Click(Program& p);
void GeneticStructure1Click(Program& p);
// Count > 3-Rings (kinds 1 shortcuts, 2 transitive, 3 cyclic, 4 all, 5 undirected) and 4-Rings (1 cyclic,
// 2 diamond, 3 genealogical, 4 transitive, 5 all, 6 shortcuts, 7 undirected).
void ThreeRingsCommand(Program& p, int kind);
void FourRingsCommand(Program& p, int kind);
// The normalisation code of the checked radio item: logarithmic 1, else without 2, else flow 0, else max 3.
int CitationNormalisation(Program& p);
// Citation Weights > SPC (0), SPLC (1), SPNP (2).
void CitationWeightsCommand(Program& p, int method);

}  // namespace structuremenu
}  // namespace tulvo
