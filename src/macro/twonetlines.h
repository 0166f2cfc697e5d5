// The macro lines of the operations on two networks (kind N: FUSE, ADDNET, INTERSECT, DIFFERENCE,
// CROSSINTERSECT, CROSSDIFFERENCE, ADDEXP, SHRCOORC, SHRCOORH) and of fragment search (kind C: FRAGSL,
// FRAGSNL, FRAGNSL, FRAGNSNL). The first network operand is mapped as a network, the second as a second
// network; the routine gets the first one as it was remembered and the second one as the current one.
#pragma once

namespace tulvo {

struct MacroLine;

bool MacroUniteLines(MacroLine& m);          // FUSE            first; second
bool MacroUniteVertices(MacroLine& m);       // ADDNET          first; second
bool MacroIntersect(MacroLine& m);           // INTERSECT       first; second; rule
bool MacroDifference(MacroLine& m);          // DIFFERENCE      first; second
bool MacroCrossIntersect(MacroLine& m);      // CROSSINTERSECT  first; second; rule
bool MacroCrossDifference(MacroLine& m);     // CROSSDIFFERENCE first; second
bool MacroExtendedNetwork(MacroLine& m);     // ADDEXP          first; second (shrunk); partition
bool MacroShrinkCoordinatesC(MacroLine& m);  // SHRCOORC        shrunk; large; partition; unshrunk cluster
bool MacroShrinkCoordinatesH(MacroLine& m);  // SHRCOORH        shrunk; large; hierarchy

// FRAGSL, FRAGSNL, FRAGNSL, FRAGNSNL: fragment; network; [C1; C2]; six TRUE-or-other words; marking
// number; two TRUE-or-other words.
bool MacroFragmentsSubLabeled(MacroLine& m);
bool MacroFragmentsSub(MacroLine& m);
bool MacroFragmentsInducedLabeled(MacroLine& m);
bool MacroFragmentsInduced(MacroLine& m);

}  // namespace tulvo
