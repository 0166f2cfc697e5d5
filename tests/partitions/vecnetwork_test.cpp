// Vertex values computed from networks and networks changed or made from vectors: the worked examples,
// the edge cases, and the sums in the order of each vertex's walk against a brute-force walk.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "model/netcopy.h"
#include "partitions/vecnetwork.h"
#include "vectors_testing.h"

namespace tulvo {
namespace {

using testing::ExpectValues;
using testing::NetLine;
using testing::Reals;
using testing::RealValues;
using testing::VecRun;

// Network 1 of 34 vertices and vectors 1..3 (vector 2 current when keep is 2), as the examples have it.
struct Example : VecRun {
  // Bound by calling the base class's own method, which works because the base is built before the
  // members.
  Network& net;
  // The third vector is made last and stays current, which is why examples without UseVector name
  // V3.
  Example() : net(Net(34, {{1, 2, false, 1}, {2, 3, true, 2}})) {
    for (int k = 0; k < 3; ++k) Vec(Reals(34, double(k + 1)));
  }
  // Selects by number, not by position in the list. An unknown number leaves the current vector as
  // it was.
  void UseVector(int number) {
    for (kazvec v = p.Vectors.VectorList; v; v = v->nasl)
      if (v->oznaka_tabele == number) p.Vectors.CurrentVector = v;
  }
};

TEST(VertexValues, TitlesAndLinesOfTheExamples) {
  {
    // Each block has a run of its own, so the first vector made is V4 and the first new network
    // N2.
    Example e;
    e.UseVector(2);
    e.p.nets.DirectionMode = DirAll;
    ASSERT_TRUE(SumNeighbourValues(e.p, true, true));
    EXPECT_EQ(e.CurVec().vsebina, "4. Summing up V2 according to all  (vertex incl.)neighbours in N1 (34)");
    EXPECT_EQ(e.LastLogged(), "V 4 VECSUM 1 2 [2] TRUE (34)");
  }
  {
    Example e;
    e.p.nets.DirectionMode = DirOut;
    // The last argument chooses between values at the neighbours and values of the lines. With
    // lines no vector takes part, so the log names only the network and the direction.
    ASSERT_TRUE(MinMaxNeighbourValues(e.p, false, "Max", false));
    EXPECT_EQ(e.CurVec().vsebina, "4. Maximum of values of outgoing lines in N1 (34)");
    EXPECT_EQ(e.LastLogged(), "V 4 LINEMAX 1 [1] (34)");
  }
  {
    Example e;
    // The two extra values of a vertex are its 4th and 5th coordinates, after x, y and z. That
    // makes five new vectors, V4 to V8.
    for (int v = 1; v <= 34; ++v) e.net.vd[size_t(v)]->koord = std::make_unique<std::vector<double>>(2, double(v));
    e.net.vd[5]->koord->resize(1);  // fewer values: the missing value in vector 5. coordinate
    ASSERT_TRUE(GetAllCoordinateVectors(e.p));
    EXPECT_EQ(e.VectorCount(), 8);
    EXPECT_EQ(e.p.Vectors.VectorList->nasl->nasl->nasl->vsebina, "4. 1. coordinate of N1 (34)");
    EXPECT_EQ(e.CurVec().vsebina, "8. 5. coordinate of N1 (34)");
    EXPECT_EQ(e.CurVec().p[4], 4);
    EXPECT_EQ(e.CurVec().p[5], 999999998);
    // One log line stands for all five vectors and carries the number of the first.
    EXPECT_EQ(e.LastLogged(), "V 4 GETALLCOORD 1 (34)");
  }
  {
    Example e;
    e.UseVector(2);
    ASSERT_TRUE(MultiplyNetworkByVector(e.p, 3));
    EXPECT_EQ(e.CurVec().vsebina, "4. Multiplying N1 by V2 [3*] (34)");
    EXPECT_EQ(e.LastLogged(), "V 4 NETVEC 1 2 [3] (34)");
  }
}

TEST(VertexValues, VerticesWithoutLinesLoopsParallelLinesAndEdges) {
  VecRun r;
  // 1 -> 2 twice, edge 2-3, loop at 3 (value 5), vertex 4 alone.
  r.Net(4, {{1, 2, false, 1}, {1, 2, false, 2}, {2, 3, true, 4}, {3, 3, false, 5}});
  r.Vec({10, 20, 30, 40});
  struct Case {
    int dir;
    Reals sum, sumIncl, min, max, lineSum, lineMin, lineMax;
  };
  // Without neighbours the minimum is this value and the maximum its negative; for line values
  // both are turned into 0.
  const double I = 999999999;
  // Parallel lines count separately, an edge counts in both directions, and a loop counts once
  // even with DirAll. For incoming lines vertex 2 gets 10 + 10 from the two arcs and 30 over the
  // edge, together 50, or 70 with its own 20. Vertex 4 has no lines and gives 0, or its own 40
  // when included.
  const Case cases[] = {
      {DirIn, {0, 50, 50, 0}, {10, 70, 80, 40}, {I, 10, 20, I}, {-I, 30, 30, -I}, {0, 7, 9, 0}, {0, 1, 4, 0},
       {0, 4, 5, 0}},
      {DirOut, {40, 30, 50, 0}, {50, 50, 80, 40}, {20, 30, 20, I}, {20, 30, 30, -I}, {3, 4, 9, 0}, {1, 4, 4, 0},
       {2, 4, 5, 0}},
      {DirAll, {40, 50, 50, 0}, {50, 70, 80, 40}, {20, 10, 20, I}, {20, 30, 30, -I}, {3, 7, 9, 0}, {1, 1, 4, 0},
       {2, 4, 5, 0}},
  };
  for (const Case& c : cases) {
    kazvec V = r.p.Vectors.VectorList;
    // Each command makes its result current, so the operand is set again before every call;
    // otherwise the next sum would be taken over the previous result.
    auto run = [&](auto&& f) {
      r.p.Vectors.CurrentVector = V;
      r.p.nets.DirectionMode = c.dir;
      EXPECT_TRUE(f());
      return RealValues(r.CurVec());
    };
    ExpectValues(run([&] { return SumNeighbourValues(r.p, false, true); }), c.sum);
    ExpectValues(run([&] { return SumNeighbourValues(r.p, true, true); }), c.sumIncl);
    ExpectValues(run([&] { return MinMaxNeighbourValues(r.p, false, "Min", true); }), c.min);
    ExpectValues(run([&] { return MinMaxNeighbourValues(r.p, false, "Max", true); }), c.max);
    ExpectValues(run([&] { return SumNeighbourValues(r.p, false, false); }), c.lineSum);
    ExpectValues(run([&] { return MinMaxNeighbourValues(r.p, false, "Min", false); }), c.lineMin);
    ExpectValues(run([&] { return MinMaxNeighbourValues(r.p, false, "Max", false); }), c.lineMax);
  }
}

TEST(VertexValues, LineExtremesOfPlusMinusInfiniteIntBecomeZero) {
  VecRun r;
  // A line whose real value equals one of the two start values cannot be told from having no line.
  // Vertex 1 has the minimum 999999999 and vertices 2 and 3 have -999999999, and all become 0.
  r.Net(3, {{1, 2, true, 999999999}, {2, 3, true, -999999999}});
  r.p.nets.DirectionMode = DirAll;
  ASSERT_TRUE(MinMaxNeighbourValues(r.p, false, "Min", false));
  ExpectValues(RealValues(r.CurVec()), {0, 0, 0});
}

TEST(VertexValues, RefusesAVectorOfAnotherSize) {
  VecRun r;
  r.Net(3, {{1, 2, true, 1}});
  r.Vec({1, 2});
  EXPECT_FALSE(SumNeighbourValues(r.p, false, true));
  EXPECT_FALSE(MinMaxNeighbourValues(r.p, true, "Min", true));
  EXPECT_FALSE(MultiplyNetworkByVector(r.p, 1));
  // The coordinate number is checked as well: 4 is outside 1 to 3.
  EXPECT_FALSE(GetCoordinateVector(r.p, 4));
  EXPECT_EQ(r.Boxes(), (std::vector<std::string>{"Warning: Network and Vector of equal size needed!",
                                                 "Warning: Network and Vector of equal size needed!",
                                                 "Warning: Network and compatible Vector needed!",
                                                 "Warning: Coordinate must be 1 (x), 2 (y) or 3 (z)!"}));
  // The operand is still the only vector, since a refusal adds nothing to the list.
  EXPECT_EQ(r.VectorCount(), 1);
}

TEST(VertexValues, NetworkTimesVectorAndLoops) {
  VecRun r;
  // arc 1->2 (2), edge 2-3 (3), edge loop at 1 (4), arc loop at 3 (5).
  r.Net(3, {{1, 2, false, 2}, {2, 3, true, 3}, {1, 1, true, 4}, {3, 3, false, 5}});
  r.Vec({1, 10, 100});
  ASSERT_TRUE(MultiplyNetworkByVector(r.p, 1));
  // A line counts at its start with the value at its end, so the arc 1->2 adds 2 * 10 to vertex 1
  // and nothing to vertex 2. A loop that is an edge counts twice, as 2 * 4 * 1, and a loop that is
  // an arc once, as 5 * 100.
  ExpectValues(RealValues(r.CurVec()), {2 * 10 + 2 * 4 * 1, 3 * 100, 3 * 10 + 5 * 100});
  // The product has become current, so the operand must be chosen again.
  r.p.Vectors.CurrentVector = r.p.Vectors.VectorList;
  // Zero repetitions are accepted and give a vector of zeros, not a copy of the operand.
  ASSERT_TRUE(MultiplyNetworkByVector(r.p, 0));
  ExpectValues(RealValues(r.CurVec()), {0, 0, 0});
  EXPECT_EQ(r.CurVec().vsebina, "3. Multiplying N1 by V1 [0*] (3)");
  ASSERT_TRUE(GetLoopsVector(r.p));
  // The loop's own value is taken here, so the edge loop counts 4 and is not doubled as in the
  // product.
  ExpectValues(RealValues(r.CurVec()), {4, 0, 5});
  EXPECT_EQ(r.CurVec().vsebina, "4. Loops from N1 (3)");
  EXPECT_EQ(r.LastLogged(), "V 4 GETLOOPS 1 (3)");
  // 2-mode: rows 1..2, columns 3..5; an arc from a column to a row counts at its row.
  r.Net(5, {{1, 3, true, 2}, {1, 5, true, 1}, {4, 2, false, 3}}, 2);
  r.Vec({7, 11, 13});
  ASSERT_TRUE(MultiplyNetworkByVector(r.p, 1));
  // Vector entries are numbered from the first column: columns 3, 4 and 5 take 7, 11 and 13. Row 1
  // gets 2 * 7 + 1 * 13, and row 2 gets 3 * 11 through the arc that points at it.
  ExpectValues(RealValues(r.CurVec()), {2 * 7 + 13, 3 * 11});
  // Four steps from the head lead to V5, the column vector, so its size is right and only the 2
  // repetitions cause the refusal.
  r.p.Vectors.CurrentVector = r.p.Vectors.VectorList->nasl->nasl->nasl->nasl;
  EXPECT_FALSE(MultiplyNetworkByVector(r.p, 2));
}

TEST(VertexValues, CoordinatesOfTheVertices) {
  VecRun r;
  Network& net = r.Net(2, {});
  net.vd[1]->x = 0.25;
  net.vd[2]->y = 0.75;
  ASSERT_TRUE(GetCoordinateVector(r.p, 2));
  ExpectValues(RealValues(r.CurVec()), {0, 0.75});
  EXPECT_EQ(r.CurVec().vsebina, "1. y-coordinate of N1 (2)");
  EXPECT_EQ(r.LastLogged(), "V 1 GETCOORD 1 [2] (2)");
  ASSERT_TRUE(GetAllCoordinateVectors(r.p));
  EXPECT_EQ(r.VectorCount(), 4);  // no further values: x, y and z only
  // The last vector made is z, which is 0.5 for a vertex that was not placed, whereas the
  // untouched y above is 0.
  ExpectValues(RealValues(r.CurVec()), {0.5, 0.5});
}

// The sum of the values at the other ends in the order of FirstLineAt / NextLineAt from each list pointer.
Reals WalkedSums(const Network& net, const vec& V, int dir, bool values) {
  Reals out;
  for (int v = 1; v <= net.dimen; ++v) {
    // Adding in walk order matters for doubles in general, since rounding depends on the order of
    // the terms.
    double s = 0;
    const LineRef start = net.vl[size_t(v)];
    for (LineRef e = FirstLineAt(net, start, v, dir); e; e = NextLineAt(net, start, e, v, dir))
      s += values ? net.line(e).val : V.p[size_t(OtherLineEnd(net.line(e), v))];
    out.push_back(s);
  }
  return out;
}

TEST(VertexValues, SumsFollowEachVertexsWalkExactly) {
  std::mt19937 gen(7);
  for (int round = 0; round < 6; ++round) {
    VecRun r;
    const int n = 40;
    std::vector<NetLine> lines;
    // With 300 lines on 40 vertices there are far more lines than vertices, so walks are long and
    // vertices share many lines. A third of the lines on average are edges.
    for (int k = 0; k < 300; ++k)
      lines.push_back({1 + int(gen() % n), 1 + int(gen() % n), gen() % 3 == 0, std::ldexp(double(gen()), -20)});
    Network& net = r.Net(n, lines);
    if (round % 2) SortVertexListsByNeighbour(net, [](uint32_t) {});  // lists no longer in list order
    Reals values(n);
    // Values run from -10000 to about 22768, so the sums mix signs.
    for (double& x : values) x = std::ldexp(double(gen()), -17) - 10000;
    vec& V = r.Vec(values);
    for (int dir : {DirIn, DirOut, DirAll}) {
      for (bool neighbours : {true, false}) {
        // The previous result is current by now, so the operand is set again before each sum.
        r.p.Vectors.CurrentVector = &V;
        r.p.nets.DirectionMode = dir;
        ASSERT_TRUE(SumNeighbourValues(r.p, false, neighbours));
        // The two flags have opposite senses: the command's chooses neighbour values, the walk's
        // chooses line values.
        const Reals got = RealValues(r.CurVec()), want = WalkedSums(net, V, dir, !neighbours);
        // Compared without a tolerance. The results count from 0 and the vertices from 1, hence v
        // + 1 in the message.
        for (int v = 0; v < n; ++v) ASSERT_EQ(got[size_t(v)], want[size_t(v)]) << "vertex " << v + 1;
      }
    }
  }
}

// ---------------------------------------------------------------- networks from vectors

TEST(NetworksFromVectors, TitlesAndLinesOfTheExamples) {
  {
    Example e;
    ASSERT_TRUE(PutCoordinateFromVector(e.p, 4, true));
    // Code 4 is the radius. The second number in the log's brackets tells whether a new network
    // was made.
    EXPECT_EQ(e.p.nets.CurrentNetwork->vsebina, "2. Radius L-H from V3 in N1 (34)");
    EXPECT_EQ(e.LastLogged(), "N 2 PUTCOORD 3 1 [4,1] (34)");
  }
  {
    Example e;
    ASSERT_TRUE(PutCoordinateFromVector(e.p, 4, false));
    // In place no network is added, but N1 takes the new title and the log names N1 as the result.
    EXPECT_EQ(e.NetworkCount(), 1);
    EXPECT_EQ(e.p.nets.CurrentNetwork->vsebina, "1. Radius L-H from V3 in N1 (34)");
    EXPECT_EQ(e.LastLogged(), "N 1 PUTCOORD 3 1 [4,0] (34)");
  }
  {
    Example e;
    ASSERT_TRUE(PutLoopsFromVector(e.p, true, true));
    // The E at the end of the command stands in the log when the loops are edges.
    EXPECT_EQ(e.LastLogged(), "N 2 PUTLOOPSE 3 1 1 (34)");
    EXPECT_EQ(e.p.nets.CurrentNetwork->vsebina, "2. Values from V3 set as loops (Edges) in N1 (34)");
  }
  {
    Example e;
    ASSERT_TRUE(MultiplyLineValuesByVector(e.p, 1));
    EXPECT_EQ(e.LastLogged(), "N 2 VECNET1 3 1 (34)");
    EXPECT_EQ(e.p.nets.CurrentNetwork->vsebina, "2. Rows of N1 \"multiplied\" by V3 (34)");
  }
  {
    Example e;
    e.Vec(Reals(20, 1));  // vector 4 ... the example's vector 3 is the one of 20 values
    // The number is set by hand so that the title and the log line read V3 as in the example.
    e.p.Vectors.CurrentVector->oznaka_tabele = 3;
    ASSERT_TRUE(MakeTwoModeNetworkFromVector(e.p, true));
    // The vector becomes a single row, so there is 1 row vertex and 20 column vertices.
    EXPECT_EQ(e.p.nets.CurrentNetwork->dimen, 21);
    EXPECT_EQ(e.p.nets.CurrentNetwork->dimen2, 1);
    EXPECT_EQ(e.LastLogged(), "N 2 VEC2MROW 3 (21)");
    EXPECT_EQ(e.p.nets.CurrentNetwork->vsebina, "2. 2-Mode Network (Row) obtained from V3 (21)");
  }
}

// Writes straight into the vertex record, so the in-place commands below start from a known
// position; z is left alone.
void Place(Network& net, int v, double x, double y) {
  net.vd[size_t(v)]->x = x;
  net.vd[size_t(v)]->y = y;
}

TEST(NetworksFromVectors, RadiusAndAngleAboutTheCentre) {
  VecRun r;
  Network& net = r.Net(3, {});
  Place(net, 1, 0.9, 0.5);   // direction 0 degrees
  Place(net, 2, 0.5, 0.3);   // direction 90 degrees (up)
  Place(net, 3, 0.5, 0.5);   // the centre
  r.Vec({0, 0, 0});
  // With a maximum of 0 there is nothing to scale by, so the vertices go to the full radius of 0.4
  // in their old directions. Up means a smaller y: 0.5 - 0.4 = 0.1.
  ASSERT_TRUE(PutCoordinateFromVector(r.p, 4, false));  // all zeros: every vertex at distance 1
  EXPECT_NEAR(net.vd[1]->x, 0.9, 1e-12);
  EXPECT_NEAR(net.vd[1]->y, 0.5, 1e-12);
  EXPECT_NEAR(net.vd[2]->x, 0.5, 1e-12);
  EXPECT_NEAR(net.vd[2]->y, 0.1, 1e-12);
  EXPECT_NEAR(net.vd[3]->x, 0.5, 1e-12);  // from the centre straight up
  EXPECT_NEAR(net.vd[3]->y, 0.1, 1e-12);
  r.Vec({2, 0, 4});
  // Values are scaled by the maximum 4, so 2 becomes half the radius: 0.5 + 0.4 * 2 / 4 = 0.7.
  ASSERT_TRUE(PutCoordinateFromVector(r.p, 4, false));  // one zero goes to the centre
  EXPECT_NEAR(net.vd[1]->x, 0.5 + 0.4 * 2 / 4, 1e-12);
  EXPECT_NEAR(net.vd[2]->x, 0.5, 1e-12);
  EXPECT_NEAR(net.vd[2]->y, 0.5, 1e-12);
  // Angle 90 without resizing: straight up by the old distance; a vertex at the centre stays.
  Place(net, 1, 0.7, 0.5);
  // Vertex 3 was moved away by the radius commands and is put back to have a point without
  // distance.
  Place(net, 3, 0.5, 0.5);
  r.Vec({90, 0, 45});
  // Code 6 changes the angle and keeps the distance: vertex 1 was 0.2 to the right of the centre
  // and ends 0.2 above it, at y = 0.3. Vertex 3 has distance 0, so 45 degrees does not move it.
  ASSERT_TRUE(PutCoordinateFromVector(r.p, 6, false));
  EXPECT_NEAR(net.vd[1]->x, 0.5, 1e-12);
  EXPECT_NEAR(net.vd[1]->y, 0.3, 1e-12);
  EXPECT_NEAR(net.vd[3]->x, 0.5, 1e-12);
  EXPECT_NEAR(net.vd[3]->y, 0.5, 1e-12);
  EXPECT_EQ(net.vsebina, "1. Angle from V3 in N1 (3)");
  // Resized angles of equal values: the angle is the missing value, and the points stay finite.
  r.Vec({5, 5, 5});
  // Resizing divides by the range of the values, which is 0 here, so there is no ordinary angle to
  // use.
  ASSERT_TRUE(PutCoordinateFromVector(r.p, 7, false));
  for (int v = 1; v <= 3; ++v) EXPECT_TRUE(std::isfinite(net.vd[size_t(v)]->x) && std::isfinite(net.vd[size_t(v)]->y));
  // The missing value is used as if it were degrees and turned into radians; vertex 1 still has
  // its old distance of 0.2 from the centre.
  const double a = 999999998.0 * 3.141592653589793 / 180;
  EXPECT_NEAR(net.vd[1]->x, 0.2 * std::cos(a) + 0.5, 1e-9);
  EXPECT_EQ(net.vsebina, "1. Angle [N] from V4 in N1 (3)");
}

TEST(NetworksFromVectors, CoordinatesInPlaceChangeSharedRecords) {
  VecRun r;
  Network& net = r.Net(2, {});
  Network* copy = &net;
  // This copy shares its vertex records with the source. The pointer goes in as the source and
  // comes back as the new network.
  CopyNetwork(r.p.nets, copy, 0, true);
  // The command works on the current network, so the original is chosen again.
  r.p.nets.CurrentNetwork = &net;
  r.Vec({0.1, 0.2});
  ASSERT_TRUE(PutCoordinateFromVector(r.p, 1, false));
  // A coordinate changed in place through one network shows in the other, because both point at
  // the same records.
  EXPECT_EQ(copy->vd[2]->x, 0.2);
  r.Vec({0.7, 0.8});
  ASSERT_TRUE(PutCoordinateFromVector(r.p, 1, true));  // a copy of its own records
  // The new network had records of its own, so the original keeps the 0.2 from the in-place
  // change.
  EXPECT_EQ(net.vd[2]->x, 0.2);
  EXPECT_EQ(r.p.nets.CurrentNetwork->vd[2]->x, 0.8);
}

TEST(NetworksFromVectors, LoopsLineValuesAndTwoModeNetworks) {
  VecRun r;
  r.Net(3, {{3, 3, false, 9}, {1, 2, true, 2}, {2, 3, false, 3}});
  vec& V = r.Vec({0, 5, 7});
  // The first flag asks for a new network and the second for edges; here the loops become arcs.
  ASSERT_TRUE(PutLoopsFromVector(r.p, true, false));
  auto lines = VecRun::LinesOf(*r.p.nets.CurrentNetwork);
  ASSERT_EQ(lines.size(), 5u);  // vertex 1 (0) gets none, vertex 3 a second loop
  // New loops follow the three old lines in vertex order, so index 3 belongs to vertex 2 and index
  // 4 to vertex 3.
  EXPECT_EQ(lines[3].a, 2);
  EXPECT_EQ(lines[4].value, 7);
  EXPECT_FALSE(lines[4].edge);
  // The command before made its own network current, so N1 is chosen again; without this the
  // changes would add up.
  r.p.nets.CurrentNetwork = r.p.nets.NetworkList;
  r.p.Vectors.CurrentVector = &V;
  ASSERT_TRUE(MultiplyLineValuesByVector(r.p, 1));  // Output: times the initial vertex's value
  lines = VecRun::LinesOf(*r.p.nets.CurrentNetwork);
  // The edge 1-2 becomes two arcs, while the arc and the loop stay single: 2 + 1 + 1 = 4.
  ASSERT_EQ(lines.size(), 4u);
  for (const NetLine& l : lines) {
    // An edge could not hold both results: with value 2 it gives 2 * 0 = 0 from vertex 1 and 2 * 5
    // = 10 from vertex 2.
    EXPECT_FALSE(l.edge);
    if (l.a == 1 && l.b == 2) EXPECT_EQ(l.value, 0);
    if (l.a == 2 && l.b == 1) EXPECT_EQ(l.value, 10);
    if (l.a == 2 && l.b == 3) EXPECT_EQ(l.value, 15);
  }
  r.p.nets.CurrentNetwork = r.p.nets.NetworkList;
  vec& W = r.Vec({1, -4, 0});
  // Operation 2 takes the first vector at the line's initial vertex minus the second at its
  // terminal vertex. The old line values play no part.
  ASSERT_TRUE(SetLineValuesFromVectors(r.p, V, W, 2, true));
  lines = VecRun::LinesOf(*r.p.nets.CurrentNetwork);
  EXPECT_EQ(lines[0].value, 7 - 0);        // loop 3->3
  EXPECT_EQ(lines[1].value, std::fabs(0 - -4));  // edge 1-2: absolute
  EXPECT_EQ(lines[2].value, 5 - 0);        // arc 2->3
  EXPECT_EQ(r.LastLogged(), "N 4 NETVECT 1 1 2 2 1 (3)");
  EXPECT_EQ(r.p.nets.CurrentNetwork->vsebina, "4. Line values in N1 replaced by difference of values in V1 and V2 (3)");
  r.p.nets.CurrentNetwork = r.p.nets.NetworkList;
  // A value not found elsewhere in the data shows which quotients had a zero divisor.
  r.p.state.XDivZeroResult = 77;
  ASSERT_TRUE(SetLineValuesFromVectors(r.p, V, W, 4, true));
  lines = VecRun::LinesOf(*r.p.nets.CurrentNetwork);
  EXPECT_EQ(lines[0].value, 77);  // 7 / 0
  // The edge is taken in its stored direction: V at vertex 1 over W at vertex 2. The other way
  // round it would be 5 / 1.
  EXPECT_EQ(lines[1].value, 0);   // 0 / -4
  EXPECT_EQ(lines[2].value, 77);  // 5 / 0
  // Only the positive value makes a line; 0 and -1 leave their row vertices without one. The
  // vertices are still made for all three values, plus one column, hence 4.
  r.Vec({0, -1, 3});
  ASSERT_TRUE(MakeTwoModeNetworkFromVector(r.p, false));
  Network& two = *r.p.nets.CurrentNetwork;
  EXPECT_EQ(two.dimen, 4);
  EXPECT_EQ(two.dimen2, 3);
  lines = VecRun::LinesOf(two);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].a, 3);
  EXPECT_EQ(lines[0].b, 4);
  EXPECT_TRUE(lines[0].edge);
}

TEST(NetworksFromVectors, TwoModeLinesTimesRowsOrColumns) {
  VecRun r;
  r.Net(5, {{1, 3, true, 2}, {2, 5, false, 3}, {1, 2, true, 4}}, 2);  // the last joins two rows
  r.Vec({10, 100});
  // The vector has one value for each row. The line between rows 1 and 2 has no column end and
  // takes the value of its first vertex: 4 * 10 = 40.
  ASSERT_TRUE(MultiplyTwoModeLinesByVector(r.p, 1));
  auto lines = VecRun::LinesOf(*r.p.nets.CurrentNetwork);
  EXPECT_EQ(lines[0].value, 20);
  EXPECT_EQ(lines[1].value, 300);
  EXPECT_EQ(lines[2].value, 40);
  EXPECT_EQ(r.p.nets.CurrentNetwork->vsebina, "2. Rows of N1 \"multiplied\" by V1 (5)");
  r.p.nets.CurrentNetwork = r.p.nets.NetworkList;
  // Three values, one for each column, counted from the first column vertex 3: the line to vertex
  // 3 takes the first value and the line to vertex 5 the third, 3 * 3 = 9.
  r.Vec({1, 2, 3});
  ASSERT_TRUE(MultiplyTwoModeLinesByVector(r.p, 0));
  lines = VecRun::LinesOf(*r.p.nets.CurrentNetwork);
  EXPECT_EQ(lines[0].value, 2);
  EXPECT_EQ(lines[1].value, 9);
  EXPECT_EQ(lines[2].value, 4);  // column index 2 - 2 = 0: no entry, unchanged
  EXPECT_EQ(r.LastLogged(), "N 3 VEC2MNET0 2 1 (5)");
  r.p.nets.CurrentNetwork = r.p.nets.NetworkList;
  EXPECT_FALSE(MultiplyTwoModeLinesByVector(r.p, 1));  // 3 values for 2 rows
}

TEST(NetworksFromVectors, RemovingLinesInsideClustersByTheirVectorValue) {
  VecRun r;
  // classes: 1 1 2 2 0 0 -1 -1
  r.Net(8, {{1, 2, true, 5}, {1, 2, true, 4}, {3, 4, true, 1}, {3, 4, true, 3}, {5, 6, true, 0},
            {7, 8, true, 0}, {2, 3, true, 0}});
  r.Part({1, 1, 2, 2, 0, 0, -1, -1});
  // The value at index c is the limit for cluster c: 5 for cluster 1 and 2 for cluster 2. Classes
  // 0 and -1 have no entry.
  r.Vec({5, 2});
  ASSERT_TRUE(RemoveInsideLinesByVector(r.p, true, true));  // lower than the value: 4 < 5 and 1 < 2 go
  auto lines = VecRun::LinesOf(*r.p.nets.CurrentNetwork);
  // Two of seven lines go. The lines inside classes 0 and -1 stay although their value 0 is low,
  // since those classes have no limit, and so does the line between clusters 1 and 2.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].value, 5);
  EXPECT_EQ(lines[1].value, 3);
  EXPECT_EQ(r.LastLogged(), "N 2 REMLINCLUVLOWER 1 1 1 [1] (8)");
  EXPECT_EQ(r.p.nets.CurrentNetwork->vsebina,
            "2. Removing lines inside clusters of N1 according to C1 with value lower than V1 (8)");
  r.p.nets.CurrentNetwork = r.p.nets.NetworkList;
  ASSERT_TRUE(RemoveInsideLinesByVector(r.p, false, false));  // higher: 3 > 2 goes, 5 = 5 stays
  // The line with value 3 is gone, so the six others are left. Equality removes nothing in either
  // direction.
  lines = VecRun::LinesOf(*r.p.nets.CurrentNetwork);
  EXPECT_EQ(lines.size(), 6u);
  EXPECT_EQ(r.LastLogged(), "N 1 REMLINCLUVHIGHER 1 1 1 [0] (8)");
  r.Vec({1, 2, 3});
  EXPECT_FALSE(RemoveInsideLinesByVector(r.p, true, true));
  EXPECT_EQ(r.Boxes().back(), "Warning: Dimension of Vector must be equal to the highest cluster number in Partition!");
  // The second call worked in place and the last was refused, so there are just N1 and the one
  // copy.
  EXPECT_EQ(r.NetworkCount(), 2);
}

}  // namespace
}  // namespace tulvo

namespace tulvo {
namespace {

// A line as seen from a vertex: the other end, whether it goes out, its value, relation and label.
struct Seen {
  int other;
  bool out;
  double value;
  int relation;
  uint32_t label;
  // Doubles are compared exactly, which holds here because the values are small whole numbers.
  bool operator==(const Seen&) const = default;
};

std::vector<std::vector<Seen>> Walks(const Network& net) {
  // Entry 0 stays empty, so a vertex number is its own index.
  std::vector<std::vector<Seen>> out(size_t(net.dimen) + 1);
  for (int v = 1; v <= net.dimen; ++v) {
    const LineRef start = net.vl[size_t(v)];
    // Lines are added in the order of the walk, so comparing two results checks the order of each
    // vertex's list and not only its contents.
    for (LineRef e = FirstLineAt(net, start, v, DirAll); e; e = NextLineAt(net, start, e, v, DirAll)) {
      const Line& L = net.line(e);
      out[size_t(v)].push_back({OtherLineEnd(L, v), LineGoesOut(L, v), L.val, L.nnum, L.opis});
    }
  }
  return out;
}

TEST(NetworksFromVectors, VectorTimesNetworkEqualsCopyingAndSplittingTheEdges) {
  std::mt19937 gen(11);
  for (int round = 0; round < 4; ++round) {
    testing::VecRun r;
    const int n = 30;
    std::vector<NetLine> lines;
    for (int k = 0; k < 200; ++k)
      lines.push_back({1 + int(gen() % n), 1 + int(gen() % n), gen() % 2 == 0, double(1 + gen() % 9)});
    Network& net = r.Net(n, lines);
    // Together with the side chosen below, the four rounds cover both sides with lists in their
    // original order and with sorted ones.
    if (round % 2) SortVertexListsByNeighbour(net, [](uint32_t) {});
    Reals values(n);
    // The factors run from -3 to 3, so zero and negative products occur.
    for (double& x : values) x = double(gen() % 7) - 3;
    vec& V = r.Vec(values);
    const int side = round < 2 ? 1 : 0;
    ASSERT_TRUE(MultiplyLineValuesByVector(r.p, side));
    Network& made = *r.p.nets.CurrentNetwork;
    Network* ref = &net;
    // The reference starts from a copy because splitting the edges changes the network it works
    // on, and the original must keep its edges.
    CopyNetworkWithVertexData(r.p.nets, ref, 0);
    SplitEdgesIntoArcs(*ref, true);
    // Multiplying comes after the split. Each half of an edge then has its own start and end, so
    // the two arcs can take different factors; before the split there would be one value for both.
    ForEachLine(*ref, [&](LineRef, Line& L) {
      int a, b;
      GetArcEnds(L, a, b);
      L.val *= V.p[size_t(side == 1 ? a : b)];
    });
    EXPECT_EQ(Walks(made), Walks(*ref));
    std::vector<NetLine> got = VecRun::LinesOf(made), want = VecRun::LinesOf(*ref);
    ASSERT_EQ(got.size(), want.size());
    // The stored order of the lines has to agree too, which the walks alone do not show.
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].a, want[k].a);
      EXPECT_EQ(got[k].b, want[k].b);
      EXPECT_EQ(got[k].value, want[k].value);
    }
    EXPECT_NE(made.vd[1].get(), net.vd[1].get());  // records of its own
  }
}

}  // namespace
}  // namespace tulvo
