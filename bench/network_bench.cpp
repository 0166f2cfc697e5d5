// Builds a network of 1,000,000 vertices and 10,000,000 arcs with AddLine, walks every vertex's lines in
// both orders, copies the network and deletes half of the copy's lines by marks; prints the time of each
// step and the memory per line and per vertex. Arguments: vertices and arcs (defaults 1000000 10000000).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "model/netcopy.h"
#include "model/network.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Resident memory of the process in bytes.
uint64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  uint64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * 4096;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tulvo;
  const int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const long m = argc > 2 ? std::atol(argv[2]) : 10000000;

  Networks nets;
  uint64_t rss0 = ResidentBytes();
  auto t = Clock::now();
  NewCurrentNetwork(nets, n, 0);
  double tVertices = Seconds(t);
  uint64_t rss1 = ResidentBytes();

  Network& net = *nets.CurrentNetwork;
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 134775813u + 1u;
    return seed;
  };
  t = Clock::now();
  for (long k = 0; k < m; ++k) {
    int a = int(uint64_t(next()) * uint64_t(n) >> 32) + 1;
    int b = int(uint64_t(next()) * uint64_t(n) >> 32) + 1;
    AddLine(net, a, b, 1, 1, double(k & 7), false);
  }
  double tAdd = Seconds(t);
  uint64_t rss2 = ResidentBytes();

  // Walks in both orders; the sums keep the work from being optimised away.
  uint64_t sum = 0;
  t = Clock::now();
  for (int v = 1; v <= n; ++v) {
    LineRef s = net.vl[size_t(v)];
    for (LineRef e = FirstLineAt(net, s, v, DirOut); e; e = NextLineAt(net, s, e, v, DirOut)) sum += e;
  }
  double tWalkAt = Seconds(t);
  t = Clock::now();
  for (int v = 1; v <= n; ++v) {
    LineRef s = net.vl[size_t(v)];
    for (LineRef e = FirstLineInOrder(net, s, v, DirAll); e; e = NextLineInOrder(net, s, e, v, DirAll)) sum -= e;
  }
  double tWalkInOrder = Seconds(t);

  t = Clock::now();
  Network* copy = nets.CurrentNetwork;
  CopyNetwork(nets, copy, 0, true);
  double tCopy = Seconds(t);
  uint64_t rss3 = ResidentBytes();

  t = Clock::now();
  {
    LineRef e = copy->l;
    bool drop = false;
    do {
      e = copy->line(e).nextl;
      if ((drop = !drop)) copy->line(e).k = 0;
    } while (e != copy->l);
  }
  double tMark = Seconds(t);
  t = Clock::now();
  DeleteMarkedLines(*copy, 1);
  double tDelete = Seconds(t);

  // The same lines in bulk, as a reader that does not search lines while it reads can add them.
  double tBulk = 0, tBulkLink = 0;
  {
    Network* bulk = nullptr;
    NewNetwork(nets, bulk, n, 0);
    seed = 12345;
    t = Clock::now();
    for (long k = 0; k < m; ++k) {
      int a = int(uint64_t(next()) * uint64_t(n) >> 32) + 1;
      int b = int(uint64_t(next()) * uint64_t(n) >> 32) + 1;
      AppendUnlinkedLine(*bulk, a, b, 1, 1, double(k & 7), false, 0);
    }
    tBulk = Seconds(t);
    t = Clock::now();
    LinkVertexListsInListOrder(*bulk);
    tBulkLink = Seconds(t);
    DisposeNetwork(nets, bulk, true);
  }

  std::printf("network of %d vertices and %ld arcs (walk checksum %llu)\n", n, m, (unsigned long long)sum);
  std::printf("  default vertices (NewCurrentNetwork)  %8.3f s\n", tVertices);
  std::printf("  AddLine x %ld                   %8.3f s  (%.1f ns per line)\n", m, tAdd, tAdd * 1e9 / double(m));
  std::printf("  the same in bulk: append %.3f s, link %.3f s\n", tBulk, tBulkLink);
  std::printf("  walk FirstLineAt/NextLineAt (out)     %8.3f s\n", tWalkAt);
  std::printf("  walk FirstLineInOrder/NextLineInOrder %8.3f s\n", tWalkInOrder);
  std::printf("  CopyNetwork with lines                %8.3f s\n", tCopy);
  std::printf("  mark every second line                %8.3f s\n", tMark);
  std::printf("  DeleteMarkedLines (half)              %8.3f s  (%u lines left)\n", tDelete, copy->LineCount());
  std::printf("  line record %zu bytes; pool %.1f bytes per line allocated, %.1f resident\n", sizeof(Line),
              double(net.LinePoolBytes()) / double(m), double(rss2 - rss1) / double(m));
  std::printf("  copy: %.1f bytes per line resident (pool allocated once)\n", double(rss3 - rss2) / double(m));
  std::printf("  vertices: %.1f bytes per vertex resident (record %zu, arrays %zu)\n", double(rss1 - rss0) / n,
              sizeof(Vertex), sizeof(VertexRef) + sizeof(LineRef));
  return 0;
}
