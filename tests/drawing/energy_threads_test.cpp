// The energy layouts spread their pair sums over the cores and over vector lanes: the coordinates are
// the same to the last bit on 1, 2 and 8 threads, and the same as a plain one-vertex-at-a-time
// computation of the layout written here.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "drawing/drawlay.h"
#include "drawing/energy.h"
#include "drawing_testing.h"
#include "model/state.h"
#include "toolkit/parallel.h"

namespace tulvo {
namespace {

using testing::DrawRun;
using tk::Answer;

struct Place {
  double x, y, z;
};

// Positions compared bit for bit (a NaN equals itself).
bool SameBits(const std::vector<Place>& a, const std::vector<Place>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Place)) == 0;
}

// A scale-free network of n vertices (each new vertex joins earlier ones by their degree), some lines
// doubled and some loops, the vertices at random places with random depths; values 1 .. 4.
struct Case {
  int n;
  unsigned seed;
  char values;  // 'n', 'd' or 's'
  bool givenZ;
};

void Build(DrawRun& t, const Case& c) {
  std::mt19937 gen(c.seed);
  Network& net = t.AddNetwork(c.n);
  std::vector<int> ends{1};
  for (int v = 2; v <= c.n; ++v) {
    const int a = ends[gen() % ends.size()];
    AddLine(net, a, v, 1, 1, 1 + double(gen() % 4), gen() % 2 == 0);
    ends.push_back(a), ends.push_back(v);
  }
  for (int k = 0; k < c.n / 4; ++k) {
    const int a = 1 + int(gen() % unsigned(c.n)), b = 1 + int(gen() % unsigned(c.n));
    AddLine(net, a, b, 1, 1, double(gen() % 4), true);
  }
  for (int v = 1; v <= c.n; ++v) {
    Vertex& x = *net.vd[size_t(v)];
    x.x = double(gen() % 10000) / 10000, x.y = double(gen() % 10000) / 10000, x.z = double(gen() % 10000) / 10000;
  }
  TForm8& f = t.f();
  t.p.state.DrawWindowOff = true;
  t.p.state.LogFile.clear();
  f.Donotstop1.SetChecked(true);
  f.Stopevery30sek1.SetChecked(false);
  f.StartPositionMode = 'g';
  f.LineValueMode = c.values;
  f.Givenz1.SetChecked(c.givenZ);
}

std::vector<Place> Places(DrawRun& t) {
  std::vector<Place> out;
  for (int v = 1; v <= t.p.nets.CurrentNetwork->dimen; ++v) out.push_back({t.V(v).x, t.V(v).y, t.V(v).z});
  return out;
}

// Fruchterman-Reingold as written down: the pairs i < j, the lines, the moves, the two stop tests and
// the fits, one vertex after the other.
// Frames: the positions of every repaint (after the fits of iterations 10, 20 and every 30th), when
// given. Returns the number of iterations.
int PlainFruchtermanReingold(DrawRun& t, bool threeD, std::vector<std::vector<Place>>* frames = nullptr) {
  Program& p = t.p;
  TForm8& f = t.f();
  Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  const double k = std::fabs(f.FruchtFaktor) * 0.62 * std::sqrt(1.0 / n), k2 = k * k;
  SetStartingPositions(p, f.StartPositionMode, " ", threeD, f.Givenz1.Checked());
  std::vector<Place> disp(size_t(n) + 1), prev(size_t(n) + 1, {1, 1, 1}), older(size_t(n) + 1, {0, 0, 0});
  auto at = [&](int v) -> Vertex& { return *net.vd[size_t(v)]; };
  double temperature = 1.0 / 30;
  int it = 0;
  bool stop = false;
  while (it < 1000 && !stop) {
    ++it;
    std::fill(disp.begin(), disp.end(), Place{0, 0, 0});
    for (int i = 1; i < n; ++i)
      for (int j = i + 1; j <= n; ++j) {
        const double dx = at(i).x - at(j).x, dy = at(i).y - at(j).y, dz = at(i).z - at(j).z;
        const double q = k2 / (dx * dx + dy * dy + dz * dz + 0.01);
        disp[size_t(i)].x += dx * q, disp[size_t(i)].y += dy * q, disp[size_t(i)].z += dz * q;
        disp[size_t(j)].x -= dx * q, disp[size_t(j)].y -= dy * q, disp[size_t(j)].z -= dz * q;
      }
    ForEachLine(net, [&](LineRef, const Line& L) {
      double w = L.val > 0.1 ? L.val : 0.1;
      if (f.LineValueMode == 'n') w = 1;
      else if (f.LineValueMode == 's') w = 1 / w;
      const int a = std::min(L.i, L.j), b = std::max(L.i, L.j);
      const double dx = at(a).x - at(b).x, dy = at(a).y - at(b).y, dz = at(a).z - at(b).z;
      const double q = (dx * dx + dy * dy + dz * dz + 0.01) / (k * w * w);
      disp[size_t(b)].x += dx * q, disp[size_t(b)].y += dy * q, disp[size_t(b)].z += dz * q;
      disp[size_t(a)].x -= dx * q, disp[size_t(a)].y -= dy * q, disp[size_t(a)].z -= dz * q;
    });
    const double temp = std::sqrt(3 * temperature * temperature + 0.01);
    for (int i = 1; i <= n; ++i) {
      older[size_t(i)] = prev[size_t(i)];
      prev[size_t(i)] = {at(i).x, at(i).y, at(i).z};
      const Place& d = disp[size_t(i)];
      const double len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z + 0.01);
      double step = std::min(len, temp) * 0.5;
      if (it > 30) step /= 5;
      if (step > 0) {
        at(i).x += d.x * step / len;
        at(i).y += d.y * step / len;
        if (threeD) at(i).z += d.z * step / len;
      }
    }
    auto still = [&](const std::vector<Place>& q) {
      for (int i = 1; i <= n; ++i)
        if (std::fabs(at(i).x - q[size_t(i)].x) > 10 * Epsilon || std::fabs(at(i).y - q[size_t(i)].y) > 10 * Epsilon ||
            std::fabs(at(i).z - q[size_t(i)].z) > 10 * Epsilon)
          return false;
      return true;
    };
    stop = still(older) || still(prev);
    temperature = (1 - it / 1000.0) / 30;
    if (it % 30 == 0 || it == 10 || it == 20) {
      FitLayoutPerAxis(p, false);
      if (frames != nullptr) frames->push_back(Places(t));
    }
  }
  FitLayoutPerAxis(p, false);
  return it;
}

// Kamada-Kawai "Free" under "n" as written down: breadth-first distances, every vertex's gradient, the
// choice, the Newton steps and the other vertices following, one vertex after the other.
// Frames: the positions of every repaint (after the Newton steps of iterations 10, 20 and every 30th),
// when given.
void PlainKamadaKawai(DrawRun& t, std::vector<std::vector<Place>>* frames = nullptr) {
  Program& p = t.p;
  TForm8& f = t.f();
  Network& net = *p.nets.CurrentNetwork;
  const int n = net.dimen;
  std::vector<std::vector<int>> adj(size_t(n) + 1);
  ForEachLine(net, [&](LineRef, const Line& L) { adj[size_t(L.i)].push_back(L.j), adj[size_t(L.j)].push_back(L.i); });
  std::vector<std::vector<double>> D(size_t(n) + 1, std::vector<double>(size_t(n) + 1, -1));
  double dmax = 0;
  for (int s = 1; s <= n; ++s) {
    std::deque<int> queue{s};
    D[size_t(s)][size_t(s)] = 0;
    while (!queue.empty()) {
      const int b = queue.front();
      queue.pop_front();
      for (int c : adj[size_t(b)])
        if (D[size_t(s)][size_t(c)] < 0) D[size_t(s)][size_t(c)] = D[size_t(s)][size_t(b)] + 1, queue.push_back(c);
    }
    for (int c = 1; c <= n; ++c) {
      double& d = D[size_t(s)][size_t(c)];
      if (d <= 0) d = InfiniteInt;
    }
    D[size_t(s)][size_t(s)] = 0;
    for (int c = 1; c <= n; ++c)
      if (D[size_t(s)][size_t(c)] < InfiniteInt) dmax = std::max(dmax, D[size_t(s)][size_t(c)]);
  }
  const double Lx = (f.ViewXMax - f.ViewXMin) / dmax, Ly = (f.ViewYMax - f.ViewYMin) / dmax;
  SetStartingPositions(p, f.StartPositionMode, " ", false, f.Givenz1.Checked());
  auto at = [&](int v) -> Vertex& { return *net.vd[size_t(v)]; };
  struct Sums {
    double gx = 0, gy = 0, hxx = 0, hyy = 0, hxy = 0;
  };
  auto sums = [&](int m) {
    Sums s;
    for (int i = 1; i <= n; ++i) {
      if (i == m) continue;
      const double dx = at(m).x - at(i).x, dy = at(m).y - at(i).y, d = D[size_t(m)][size_t(i)];
      const double c = std::max(std::sqrt(dx * dx + dy * dy), 0.0005), c3d = c * c * c * d;
      s.gx += dx * (1 / d - Lx / c) / d;
      s.gy += dy * (1 / d - Ly / c) / d;
      s.hxx += 1 / (d * d) - Lx * dy * dy / c3d;
      s.hyy += 1 / (d * d) - Ly * dx * dx / c3d;
      s.hxy += Ly * dx * dy / c3d;
    }
    return s;
  };
  std::vector<double> gx(size_t(n) + 1), gy(size_t(n) + 1), delta(size_t(n) + 1);
  for (int m = 1; m <= n; ++m) {
    const Sums s = sums(m);
    gx[size_t(m)] = s.gx, gy[size_t(m)] = s.gy, delta[size_t(m)] = std::sqrt(s.gx * s.gx + s.gy * s.gy);
  }
  uint64_t it = 0;
  bool go = true;
  int last = 0, repeats = 0;
  while (it <= 20 * uint64_t(n) * uint64_t(n) && go) {
    ++it;
    int m = 1;
    for (int i = 2; i <= n; ++i)
      if (delta[size_t(i)] > delta[size_t(m)]) m = i;
    if (m == last) {
      if (++repeats > 3) go = false;
    } else {
      repeats = 0, last = m;
    }
    if (delta[size_t(m)] < 0.0005) break;
    const double x0 = at(m).x, y0 = at(m).y;
    for (int step = 0; step < 5; ++step) {
      const double xs = at(m).x, ys = at(m).y;
      const Sums h = sums(m);
      double det = h.hxx * h.hyy - h.hxy * h.hxy;
      if (std::fabs(det) < 0.0005) det = det > 0 ? 0.0005 : -0.0005;
      at(m).x += (gy[size_t(m)] * h.hxy - gx[size_t(m)] * h.hyy) / det;
      at(m).y += (gx[size_t(m)] * h.hxy - gy[size_t(m)] * h.hxx) / det;
      const Sums g = sums(m);
      gx[size_t(m)] = g.gx, gy[size_t(m)] = g.gy, delta[size_t(m)] = std::sqrt(g.gx * g.gx + g.gy * g.gy);
      if (std::fabs(at(m).x - xs) < 0.0005 && std::fabs(at(m).y - ys) < 0.0005) break;
    }
    if (frames != nullptr && (it % 30 == 0 || it == 10 || it == 20)) frames->push_back(Places(t));
    auto term = [&](int j, double x, double y, double& ax, double& ay) {
      const double dx = at(j).x - x, dy = at(j).y - y, d = D[size_t(j)][size_t(m)];
      const double c = std::max(std::sqrt(dx * dx + dy * dy), 0.0005);
      ax = dx * (1 / d - Lx / c) / d;
      ay = dy * (1 / d - Ly / c) / d;
    };
    for (int j = 1; j <= n; ++j) {
      if (j == m) continue;
      double ax, ay;
      term(j, x0, y0, ax, ay);
      gx[size_t(j)] -= ax, gy[size_t(j)] -= ay;
      term(j, at(m).x, at(m).y, ax, ay);
      gx[size_t(j)] += ax, gy[size_t(j)] += ay;
      delta[size_t(j)] = std::sqrt(gx[size_t(j)] * gx[size_t(j)] + gy[size_t(j)] * gy[size_t(j)]);
    }
  }
  FitLayoutXY(p);
}

// Runs `layout` on a fresh copy of the case with the given number of threads; returns the places.
template <class F>
std::vector<Place> LaidOut(const Case& c, int threads, F&& layout) {
  DrawRun t;
  Build(t, c);
  tk::ScopedThreadCount count(threads);
  layout(t);
  return Places(t);
}

TEST(EnergyLayoutThreads, FruchtermanReingoldIsTheSameOnAnyThreadsAndAsThePlainSums) {
  // In 2D with equal depths, with given depths (z enters the distances) and in 3D; the three kinds of
  // line values. 300 and more vertices spread over the threads.
  const struct {
    Case c;
    bool threeD;
  } cases[] = {{{300, 1, 'n', false}, false}, {{333, 2, 'd', true}, false}, {{301, 3, 's', false}, true},
               {{37, 4, 'n', false}, false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.c.n);
    const auto plain = LaidOut(k.c, 1, [&](DrawRun& t) { PlainFruchtermanReingold(t, k.threeD); });
    for (int threads : {1, 2, 8}) {
      SCOPED_TRACE(threads);
      const auto got = LaidOut(k.c, threads, [&](DrawRun& t) { EXPECT_GT(LayoutFruchtermanReingold(t.p, k.threeD), 30u); });
      EXPECT_TRUE(SameBits(got, plain));
    }
  }
}

TEST(EnergyLayoutThreads, FruchtermanReingoldStopsAtTheIterationOfThePlainStopTests) {
  // Small networks that come to rest before the 1000th iteration: one line, a path of three, a
  // triangle with a loop and a doubled line; in 2D and in 3D.
  const struct {
    int n;
    std::vector<std::pair<int, int>> lines;
    bool threeD;
  } cases[] = {{2, {{1, 2}}, false}, {3, {{1, 2}, {3, 2}}, true}, {3, {{1, 2}, {2, 3}, {3, 1}, {2, 2}, {2, 1}}, false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.lines.size());
    auto build = [&](DrawRun& t) {
      Network& net = t.AddNetwork(k.n, {{0.2, 0.3}, {0.7, 0.4}, {0.5, 0.9}});
      for (int v = 1; v <= k.n; ++v) net.vd[size_t(v)]->z = 0.1 * v;
      for (const auto& [a, b] : k.lines) AddLine(net, a, b, 1, 1, 1, false);
      t.p.state.DrawWindowOff = true;
      t.p.state.LogFile.clear();
      t.f().Donotstop1.SetChecked(true);
      t.f().Stopevery30sek1.SetChecked(false);
      t.f().StartPositionMode = 'g';
      t.f().LineValueMode = 'n';
    };
    DrawRun plain, got;
    build(plain);
    build(got);
    const int stopped = PlainFruchtermanReingold(plain, k.threeD);
    ASSERT_LT(stopped, 1000);
    EXPECT_EQ(LayoutFruchtermanReingold(got.p, k.threeD), uint64_t(stopped));
    EXPECT_TRUE(SameBits(Places(got), Places(plain)));
  }
}

TEST(EnergyLayoutThreads, KamadaKawaiIsTheSameOnAnyThreadsAndAsThePlainSums) {
  // 520 vertices: the distances and the first gradients spread over the threads; a lane block that is
  // not full at the end (520 = 65 * 8, 37 not).
  for (const Case& c : {Case{520, 5, 'n', false}, Case{37, 6, 'n', false}}) {
    SCOPED_TRACE(c.n);
    const auto plain = LaidOut(c, 1, [](DrawRun& t) { PlainKamadaKawai(t); });
    for (int threads : {1, 2, 8}) {
      SCOPED_TRACE(threads);
      const auto got = LaidOut(c, threads, [](DrawRun& t) { EXPECT_GT(LayoutKamadaKawai(t.p, " "), 10u); });
      EXPECT_TRUE(SameBits(got, plain));
    }
  }
}

TEST(EnergyLayoutThreads, ComponentsAndLineValueDistancesAreTheSameOnAnyThreads) {
  // Separate components (the distances per component) and the shortest paths over line values.
  for (const Case& c : {Case{600, 7, 'd', false}, Case{400, 8, 's', false}}) {
    SCOPED_TRACE(c.values);
    const auto one = LaidOut(c, 1, [](DrawRun& t) { LayoutKamadaKawai(t.p, " "); });
    const auto parts = LaidOut(c, 1, [](DrawRun& t) { LayoutKamadaKawaiComponents(t.p); });
    for (int threads : {2, 8}) {
      EXPECT_TRUE(SameBits(LaidOut(c, threads, [](DrawRun& t) { LayoutKamadaKawai(t.p, " "); }), one));
      EXPECT_TRUE(SameBits(LaidOut(c, threads, [](DrawRun& t) { LayoutKamadaKawaiComponents(t.p); }), parts));
    }
  }
}

TEST(EnergyLayoutThreads, EveryKindOfVectorInstructionsGivesThePlainSums) {
  // The processor's widest kind, AVX2 and none (each where the processor has it; a narrower one stands in
  // otherwise): the same bits as the plain sums.
  const Case fr{150, 9, 'd', true}, kk{133, 10, 'n', false};
  const auto plainFr = LaidOut(fr, 1, [](DrawRun& t) { PlainFruchtermanReingold(t, true); });
  const auto plainKk = LaidOut(kk, 1, [](DrawRun& t) { PlainKamadaKawai(t); });
  for (int lanes : {2, 1, 0}) {
    SCOPED_TRACE(lanes);
    ScopedLayoutLanes limit(lanes);
    EXPECT_TRUE(SameBits(LaidOut(fr, 2, [](DrawRun& t) { LayoutFruchtermanReingold(t.p, true); }), plainFr));
    EXPECT_TRUE(SameBits(LaidOut(kk, 2, [](DrawRun& t) { LayoutKamadaKawai(t.p, " "); }), plainKk));
  }
}

// With the window shown the iterations run on a thread of their own beside the repaints: the same
// coordinates as with the window off, and every repaint shows the positions of its iteration, on any
// number of threads.
class FrameSurface : public tk::Surface {
 public:
  explicit FrameSurface(DrawRun& t) : t_(t) {}
  tk::Canvas& ClientCanvas() override { return canvas_; }
  void Present() override {
    frames.push_back(Places(t_));
    threads.push_back(tk::ThreadCount());
    // Held up at its first picture, the calling thread lets the iterations run far ahead of the paints.
    if (holdFirst && frames.size() == 1) std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  void Beep() override {}
  std::vector<std::vector<Place>> frames;
  std::vector<int> threads;  // the threads each paint could spread over
  bool holdFirst = false;

 private:
  DrawRun& t_;
  tk::RecordingCanvas canvas_;
};

bool SameFrames(const std::vector<std::vector<Place>>& a, const std::vector<std::vector<Place>>& b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k)
    if (!SameBits(a[k], b[k])) return false;
  return true;
}

TEST(EnergyLayoutThreads, BesideTheRepaintsTheLayoutsShowThePositionsOfTheirIterations) {
  const struct {
    Case c;
    int layout;  // 0 Kamada-Kawai, 1 Fruchterman-Reingold 2D, 2 in 3D
  } cases[] = {{{160, 11, 'n', false}, 0}, {{130, 13, 'n', false}, 1}, {{121, 14, 's', true}, 2}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.layout);
    // The plain layout's positions after every repaint iteration, and its end.
    std::vector<std::vector<Place>> plain;
    const auto end = LaidOut(k.c, 1, [&](DrawRun& t) {
      if (k.layout == 0) PlainKamadaKawai(t, &plain);
      else PlainFruchtermanReingold(t, k.layout == 2, &plain);
    });
    ASSERT_GT(plain.size(), 5u);
    // On one thread and on three; frames waiting at most one at a time (the iterations wait for every
    // paint) and as many as there is room for, with the first paint held up (the iterations run ahead).
    for (const auto& [threads, queue] : {std::pair{1, 1}, {3, 1}, {1, 0}, {3, 0}}) {
      SCOPED_TRACE(::testing::Message() << threads << " threads, queue " << queue);
      DrawRun t;
      Build(t, k.c);
      t.p.state.DrawWindowOff = false;
      FrameSurface surface(t);
      surface.holdFirst = queue == 0;
      t.f().SetSurface(&surface);
      tk::ScopedThreadCount count(threads);
      std::optional<ScopedBesideQueue> limit;
      if (queue > 0) limit.emplace(size_t(queue));
      if (k.layout == 0) LayoutKamadaKawai(t.p, " ");
      else LayoutFruchtermanReingold(t.p, k.layout == 2);
      t.f().SetSurface(nullptr);
      EXPECT_TRUE(SameBits(Places(t), end));
      // Kamada-Kawai shows its start first; both show their end last.
      std::vector<std::vector<Place>> middle = surface.frames;
      ASSERT_GE(middle.size(), 2u);
      EXPECT_TRUE(SameBits(middle.back(), end));
      middle.pop_back();
      if (k.layout == 0) middle.erase(middle.begin());
      EXPECT_TRUE(SameFrames(middle, plain));
    }
  }
  // On components each component's iterations run beside its repaints: the coordinates of the window
  // off.
  const Case parts{200, 12, 'd', false};
  const auto off = LaidOut(parts, 1, [](DrawRun& t) { LayoutKamadaKawaiComponents(t.p); });
  for (int threads : {1, 8}) {
    DrawRun t;
    Build(t, parts);
    t.p.state.DrawWindowOff = false;
    tk::ScopedThreadCount count(threads);
    LayoutKamadaKawaiComponents(t.p);
    EXPECT_TRUE(SameBits(Places(t), off));
    EXPECT_GT(t.f().Recording().presents, 5);
  }
}

TEST(EnergyLayoutThreads, BesideTheIterationsThePaintsKeepToTheCoresTheIterationsLeave) {
  // Fruchterman-Reingold of 256 vertices or more spreads its iterations over every core, and its paints
  // keep to one; a smaller one iterates on one core, as Kamada-Kawai does, and the paints have the
  // others. One frame waits at a time, so that every paint but the last of the iterations is painted
  // while they still run; the picture of the end, after them, has every core.
  const struct {
    Case c;
    int layout;  // 0 Kamada-Kawai, 1 Fruchterman-Reingold 2D
    int cores, beside;
  } cases[] = {{{300, 21, 'n', false}, 1, 6, 1},  {{130, 13, 'n', false}, 1, 6, 5}, {{160, 11, 'n', false}, 0, 6, 5},
               {{300, 21, 'n', false}, 1, 1, 1},  {{160, 11, 'n', false}, 0, 1, 1}, {{300, 21, 'n', false}, 1, 2, 1},
               {{160, 11, 'n', false}, 0, 2, 1}};
  for (const auto& k : cases) {
    SCOPED_TRACE(::testing::Message() << "layout " << k.layout << ", " << k.c.n << " vertices, " << k.cores << " cores");
    DrawRun t;
    Build(t, k.c);
    t.p.state.DrawWindowOff = false;
    FrameSurface surface(t);
    t.f().SetSurface(&surface);
    tk::ScopedThreadCount count(k.cores);
    ScopedBesideQueue one(1);
    if (k.layout == 0) LayoutKamadaKawai(t.p, " ");
    else LayoutFruchtermanReingold(t.p, false);
    t.f().SetSurface(nullptr);
    const std::vector<int>& seen = surface.threads;
    ASSERT_GE(seen.size(), 5u);
    for (size_t f = 0; f + 2 < seen.size(); ++f) EXPECT_EQ(seen[f], k.beside) << "paint " << f;
    EXPECT_EQ(seen.back(), k.cores);
    EXPECT_EQ(tk::ThreadCount(), k.cores);
  }
}

TEST(EnergyLayoutThreads, BesideTheRepaintsTheFirstInterruptStopsWhereItStopsWithTheWindowOff) {
  // The clock moves on at every reading: the check falls due after the same number of iterations with
  // the window shown (stopping at the first interrupt by choice) as with the window off.
  for (int layout = 0; layout < 2; ++layout) {
    SCOPED_TRACE(layout);
    auto run = [&](bool shown) {
      DrawRun t;
      Build(t, {300, 15, 'n', false});
      t.f().Donotstop1.SetChecked(false);
      t.f().Stopevery30sek1.SetChecked(true);
      t.f().Stopafterfirstinterrupt1.SetChecked(true);
      t.f().InterruptSeconds = 1;
      t.clock.step = 0.01 / 86400;  // 10 ms a reading
      t.p.state.DrawWindowOff = !shown;
      const uint64_t iterations = layout == 0 ? LayoutKamadaKawai(t.p, " ") : LayoutFruchtermanReingold(t.p, false);
      EXPECT_TRUE(t.Boxes().empty());
      return std::make_pair(iterations, Places(t));
    };
    const auto off = run(false), shown = run(true);
    EXPECT_GT(off.first, 50u);
    EXPECT_LT(off.first, 200u);
    EXPECT_EQ(shown.first, off.first);
    EXPECT_TRUE(SameBits(shown.second, off.second));
  }
}

TEST(EnergyLayoutThreads, BesideTheRepaintsTheQuestionsComeAfterTheFramesBeforeThemWhateverTheQueue) {
  // The check falls due three times and is answered Yes, Yes and No: with frames waiting one at a time
  // and with room for all of them (the first paint held up, so that the iterations run ahead of the
  // paints), the same three questions, the same frames in the same order, the same iterations and
  // coordinates.
  for (int layout = 0; layout < 2; ++layout) {
    SCOPED_TRACE(layout);
    struct Outcome {
      uint64_t iterations;
      std::vector<std::vector<Place>> frames;
      std::vector<Place> end;
      std::vector<std::string> boxes;
    };
    auto run = [&](size_t queue, bool firstOnly) {
      DrawRun t;
      Build(t, {300, 15, 'n', false});
      t.p.state.DrawWindowOff = false;
      FrameSurface surface(t);
      surface.holdFirst = queue == 0;
      t.f().SetSurface(&surface);
      t.f().Donotstop1.SetChecked(false);
      t.f().Stopevery30sek1.SetChecked(true);
      t.f().Stopafterfirstinterrupt1.SetChecked(firstOnly);
      t.f().InterruptSeconds = 1;
      t.clock.step = 0.01 / 86400;  // 10 ms a reading
      for (auto a : {Answer::Yes, Answer::Yes, Answer::No}) t.dialogs.Expect(Answer{a});
      std::optional<ScopedBesideQueue> limit;
      if (queue > 0) limit.emplace(queue);
      Outcome o;
      o.iterations = layout == 0 ? LayoutKamadaKawai(t.p, " ") : LayoutFruchtermanReingold(t.p, false);
      t.f().SetSurface(nullptr);
      o.frames = surface.frames, o.end = Places(t), o.boxes = t.Boxes();
      return o;
    };
    const Outcome first = run(1, true);
    EXPECT_TRUE(first.boxes.empty());
    const Outcome one = run(1, false);
    const std::string asked = "YesNo: Still want to continue?";
    EXPECT_EQ(one.boxes, std::vector<std::string>(3, asked));
    // Three periods of the clock instead of one.
    EXPECT_GT(one.iterations, 2 * first.iterations);
    for (size_t queue : {size_t(2), size_t(0)}) {
      SCOPED_TRACE(queue);
      const Outcome o = run(queue, false);
      EXPECT_EQ(o.boxes, one.boxes);
      EXPECT_EQ(o.iterations, one.iterations);
      EXPECT_TRUE(SameFrames(o.frames, one.frames));
      EXPECT_TRUE(SameBits(o.end, one.end));
    }
  }
}

TEST(ScopedThreadLimit, HoldsDownTheCountOfItsOwnThreadOnly) {
  tk::ScopedThreadCount cores(6);
  {
    tk::ScopedThreadLimit three(3);
    EXPECT_EQ(tk::ThreadCount(), 3);
    {
      tk::ScopedThreadLimit more(5);  // a wider limit within a narrower one holds nothing up
      EXPECT_EQ(tk::ThreadCount(), 3);
      tk::ScopedThreadLimit one(1);
      EXPECT_EQ(tk::ThreadCount(), 1);
    }
    EXPECT_EQ(tk::ThreadCount(), 3);
    {
      tk::ScopedThreadLimit none(0);  // at least one thread
      EXPECT_EQ(tk::ThreadCount(), 1);
    }
    // Other threads, among them those the tasks of this thread run on, have every core.
    int other = 0;
    std::thread([&] { other = tk::ThreadCount(); }).join();
    EXPECT_EQ(other, 6);
    std::vector<int> inTasks(4, 0);
    tk::RunTasks(4, [&](int k) { inTasks[size_t(k)] = tk::ThreadCount(); });
    EXPECT_EQ(inTasks[0], 3);  // task 0 runs on this thread
    for (int k = 1; k < 4; ++k) EXPECT_EQ(inTasks[size_t(k)], 6) << k;
  }
  EXPECT_EQ(tk::ThreadCount(), 6);
  {
    tk::ScopedThreadLimit wide(10);  // never more than the cores
    EXPECT_EQ(tk::ThreadCount(), 6);
  }
}

TEST(ThreadTeam, RunsEveryTaskOnceOverManyRunsAndPassesAnExceptionOn) {
  tk::ThreadTeam team(4);
  EXPECT_GE(team.Size(), 1);
  std::vector<int> seen(1000, 0);
  for (int run = 0; run < 200; ++run) team.Run(1000, [&](int k) { ++seen[size_t(k)]; });
  EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int s) { return s == 200; }));
  EXPECT_THROW(team.Run(50, [](int k) {
    if (k == 17) throw std::runtime_error("task 17");
  }), std::runtime_error);
  int after = 0;
  team.Run(1, [&](int) { ++after; });  // the team still works
  EXPECT_EQ(after, 1);
  // Runs a few milliseconds apart find the members asleep, runs back to back find them watching; the
  // tasks take long enough that several members work on one run.
  std::vector<std::atomic<int>> counts(64);
  for (int run = 0; run < 40; ++run) {
    if (run % 4 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(3));
    team.Run(64, [&](int k) {
      std::this_thread::sleep_for(std::chrono::microseconds(k % 3 == 0 ? 200 : 5));
      counts[size_t(k)].fetch_add(1);
    });
  }
  EXPECT_TRUE(std::all_of(counts.begin(), counts.end(), [](const std::atomic<int>& c) { return c.load() == 40; }));
  // Steps of a few tasks one after the other, each its own: a member late for one step takes no task of
  // the next, and every task of every step runs once, as that step's.
  std::vector<std::vector<std::atomic<int>>> ran(500);
  for (auto& step : ran) step = std::vector<std::atomic<int>>(6);
  for (int run = 0; run < 500; ++run) team.Run(6, [&ran, run](int k) { ran[size_t(run)][size_t(k)].fetch_add(1); });
  for (const auto& step : ran)
    EXPECT_TRUE(std::all_of(step.begin(), step.end(), [](const std::atomic<int>& c) { return c.load() == 1; }));
}

}  // namespace
}  // namespace tulvo
