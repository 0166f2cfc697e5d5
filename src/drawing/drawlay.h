// Layouts of the drawing window that change the vertex coordinates of CurrentNetwork in place: the
// transforms (fits, resize, translate, reflect, rotations, fisheyes), the starting positions of the
// energy layouts, the working subnetwork of a selected area, the keyword look-up in vertex descriptions,
// and the circular layouts. The logged ones append their E line to the session log; none of them paints.
#pragma once

#include <string>

namespace tulvo {

class Program;
struct Network;

// Transforms. While the view is zoomed, resize, translate, reflect, the 2D rotation and the fisheyes move
// only the vertices inside the view (bounds included).
void FitLayoutPerAxis(Program& p, bool log);  // NORMLAYOUT1
void FitLayoutUniform(Program& p, bool log = true);  // NORMLAYOUT2
void FitLayoutXY(Program& p);                 // not logged
void ResizeLayout(Program& p, double fx, double fy, double fz);      // RESIZELAYOUT
void TranslateLayout(Program& p, double dx, double dy, double dz);   // TRANSLATELAYOUT
void ReflectLayoutYAxis(Program& p);                                 // REFLECTYAXIS
void RotateLayout2D(Program& p, double degrees);                     // ROTATELAYOUT
void RotateLayout3D(Program& p, double ax, double ay, double az, double degrees);  // not logged
// The prompts of the menu items; false when one was cancelled (nothing then changes).
bool AskResizeLayout(Program& p);
bool AskTranslateLayout(Program& p);
bool AskRotateLayout2D(Program& p);
// Asks "Amount of movement" and distorts the layout; with useClassFocus the focus is the first vertex of
// a nonzero class of CurrentPartition. Not logged.
bool ApplyFisheye(Program& p, bool useClassFocus, bool cartesian);

// Starting positions of the energy layouts: kind 'r', 'c' or 'g'; with mode "G" or "F" only the vertices
// of class 0 in CurrentPartition are placed.
void SetStartingPositions(Program& p, char kind, const std::string& mode, bool is3D, bool keepZ);
// The vertices inside the view and their neighbours as a new current network sharing the vertex records,
// with a new current partition marking them (the energy layout of a selected area works on it).
void BuildSelectedAreaSubnetwork(Program& p);
// The position after the token that begins with the keyword in vertex i's description; 0 when absent.
int FindVertexKeyword(const Network& net, int i, const std::string& keyword);

// Circular layouts: number order, random order, the order of CurrentPermutation, one small circle per
// class of CurrentPartition. The last two need the object with the network's size (else nothing).
void LayoutCircularOriginal(Program& p);       // CIRCULAR
void LayoutCircularRandom(Program& p);         // RANDOMCIRCULAR
void LayoutCircularByPermutation(Program& p);  // PERMUTCIRCULAR
// PARTCIRCULAR; its closing fit writes no line of its own, since the replayed PARTCIRCULAR line fits
// again.
void LayoutCircularByPartition(Program& p);

}  // namespace tulvo
