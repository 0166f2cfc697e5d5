// The energy layouts of the drawing window: Kamada-Kawai (free, with fixed vertices, on a selected
// area), Kamada-Kawai on each weak component with the tiling of the components, and
// Fruchterman-Reingold in two and three dimensions; the dispatcher that the menu items, the macro lines
// and the Previous/Next stepping call, and the interrupt check that all layouts share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tulvo {

class Program;

// The class that marks, in the partition made for "Selected group only", a neighbour of the area.
inline constexpr int AreaNeighbourClass = 2147483639;

// Modes: 1 free Kamada-Kawai, 2 first and last fixed, 3 one vertex fixed in the middle (asked), 4 the
// selected group (the caller made the subnetwork), 5 vertices of class above 0 fixed, 6 Fruchterman-
// Reingold 3D, 7 Fruchterman-Reingold 2D, 8 Kamada-Kawai on components. Modes 1, 6, 7 and 8 log their
// E line after the layout. A network that cannot be laid out (none, empty, too big to draw, without
// vertex records or without lines) is silently left alone.
void RunEnergyLayout(Program& p, int mode);
// Whether the current network passes the dispatcher's check.
bool CanLayOut(const Program& p);

// The fixed-vertex text: blank-separated triples "vertex x y", or "G" or "F". Both return the number of
// iterations run (0 when nothing was laid out). The pair sums of every vertex are spread over the cores
// and vector lanes, each sum taken in the same order as one vertex alone: the same coordinates on any
// number of threads.
// Cost O(n m) for the distances under "n" (O(n m log m) under line values), 8 n^2 bytes, O(n) per iteration.
uint64_t LayoutKamadaKawai(Program& p, const std::string& fixedText);
// Cost O(n^2 + m) per iteration, at most 1000 iterations.
uint64_t LayoutFruchtermanReingold(Program& p, bool threeD);
// Cost that of LayoutKamadaKawai on each component of len vertices, 8 len^2 bytes for the largest.
void LayoutKamadaKawaiComponents(Program& p);
void TileComponents(Program& p, bool log);

// "Selected group only": the layout of the vertices inside the view window, with their neighbours
// outside it held in place, on a temporary subnetwork and partition that are disposed afterwards.
void LayoutSelectedGroup(Program& p);

// While it lives, the pair sums use at most these vector instructions: 2 AVX-512, 1 AVX2, 0 neither
// (where the processor has them; tests compare the kinds, which give the same coordinates).
class ScopedLayoutLanes {
 public:
  explicit ScopedLayoutLanes(int widest);
  ~ScopedLayoutLanes();
  ScopedLayoutLanes(const ScopedLayoutLanes&) = delete;
  ScopedLayoutLanes& operator=(const ScopedLayoutLanes&) = delete;

 private:
  int saved_;
};

// While it lives, at most this many frames wait for their paint while a layout's iterations run beside
// the repaints of the shown window (tests: iterations held up by a full queue); else as many as 32 MB hold.
class ScopedBesideQueue {
 public:
  explicit ScopedBesideQueue(size_t frames);
  ~ScopedBesideQueue();
  ScopedBesideQueue(const ScopedBesideQueue&) = delete;
  ScopedBesideQueue& operator=(const ScopedBesideQueue&) = delete;

 private:
  size_t saved_;
};

// Bytes of the Kamada-Kawai distance matrix of n vertices, and whether it may be allocated here.
uint64_t KamadaKawaiMatrixBytes(int n);
bool KamadaKawaiMatrixFits(int n);

}  // namespace tulvo
