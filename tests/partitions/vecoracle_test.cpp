// The vector statistics, the polar conversions, the neighbour and line sums and the network times vector
// against numpy and scipy (Debian's python3-numpy and python3-scipy) on random vectors and networks: the
// test writes the operands to a file, runs tests/partitions/oracle/vector_oracle.py on it and compares.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "model/text.h"
#include "partitions/veccommands.h"
#include "partitions/vecnetwork.h"
#include "vectors_testing.h"

namespace tulvo {
namespace {

using testing::NetLine;
using testing::Reals;
using testing::RealValues;
using testing::VecRun;

// The absolute path picks the interpreter that Debian's numpy and scipy packages install for,
// whatever python3 the PATH would find first.
const char* const kPython = "/usr/bin/python3";

// Writes n, then a "vec name values" row per vector and a "line a b e|a value" row per network
// line, runs the script and reads back rows of a name followed by its numbers. A failed run is
// reported with the script's stderr but still returns; the map is then whatever the output file
// gave, so the caller checks that it is not empty.
std::map<std::string, Reals> RunOracle(const testing::TempDir& dir, int n, const std::map<std::string, Reals>& vecs,
                                       const std::vector<NetLine>& lines) {
  std::ofstream in(dir / "in.txt");
  // 17 significant digits carry a double through text unchanged; the default of 6 would make the
  // two sides compute from different operands.
  in.precision(17);
  in << n << "\n";
  for (const auto& [name, values] : vecs) {
    in << "vec " << name;
    for (double x : values) in << " " << x;
    in << "\n";
  }
  for (const NetLine& l : lines) in << "line " << l.a << " " << l.b << (l.edge ? " e " : " a ") << l.value << "\n";
  // The stream must be closed before the script starts, or buffered rows could still be unwritten
  // when the script reads the file.
  in.close();
  const std::string script = std::string(TULVO_TEST_DATA) + "/oracle/vector_oracle.py";
  const std::string command = std::string(kPython) + " '" + script + "' '" + (dir / "in.txt") + "' '" +
                              (dir / "out.txt") + "' 2>'" + (dir / "err.txt") + "'";
  const int status = std::system(command.c_str());
  EXPECT_EQ(status, 0) << "numpy and scipy are needed (python3-numpy, python3-scipy; scripts/install-deps.sh): "
                       << testing::ReadFile(dir / "err.txt");
  std::map<std::string, Reals> result;
  std::ifstream out(dir / "out.txt");
  std::string row;
  while (std::getline(out, row)) {
    std::istringstream words(row);
    std::string name;
    words >> name;
    Reals& values = result[name];
    double x;
    while (words >> x) values.push_back(x);
  }
  return result;
}

// The tolerance is relative above 1 and absolute below: a library value of 5000 allows 5e-6, one
// of 0.001 allows 1e-9. A size mismatch leaves only this helper, so the calling test goes on.
void ExpectAgree(const Reals& ours, const Reals& library, const std::string& what) {
  ASSERT_EQ(ours.size(), library.size()) << what;
  for (size_t i = 0; i < ours.size(); ++i)
    EXPECT_NEAR(ours[i], library[i], 1e-9 * std::max(1.0, std::fabs(library[i]))) << what << " at " << i + 1;
}

TEST(NumericLibrary, VectorStatisticsConversionsAndNetworkSumsAgree) {
  std::mt19937 gen(1030);
  for (int round = 0; round < 4; ++round) {
    VecRun r;
    const int n = 120 + round * 40;
    std::uniform_real_distribution<double> value(-10, 10), degrees(-400, 400);
    std::map<std::string, Reals> vecs;
    for (const char* name : {"x", "y", "deg", "v"}) {
      Reals& a = vecs[name];
      for (int i = 0; i < n; ++i) a.push_back(name[0] == 'd' ? degrees(gen) : value(gen));
    }
    vecs["xm"] = vecs["x"];
    // Steps of 7 alternate between even and odd indices, so both missing values occur:
    // InfiniteReal at 0 and 14, 999999998 at 7 and 21.
    for (int i = 0; i < n; i += 7) vecs["xm"][size_t(i)] = i % 2 ? 999999998 : InfiniteReal;
    std::vector<NetLine> lines;
    for (int k = 0; k < 8 * n; ++k) {
      const int a = 1 + int(gen() % n), b = gen() % 20 == 0 ? a : 1 + int(gen() % n);  // loops too
      lines.push_back({a, b, gen() % 3 == 0, std::round(value(gen) * 100) / 100});
    }
    // A copy can be drawn again, since the range grows with the list, so some lines may occur
    // three times or more.
    for (int k = 0; k < n / 4; ++k) lines.push_back(lines[gen() % lines.size()]);  // multiple lines
    auto lib = RunOracle(r.dir, n, vecs, lines);
    ASSERT_FALSE(lib.empty());

    vec& x = r.Vec(vecs["x"]);
    vec& y = r.Vec(vecs["y"]);
    vec& xm = r.Vec(vecs["xm"]);
    vec& deg = r.Vec(vecs["deg"]);
    vec& v = r.Vec(vecs["v"]);
    // The commands leave their result as the current vector, so an operand that is taken from
    // there has to be set again before the next such command.
    r.p.Vectors.CurrentVector = &x;
    StandardizeVector(r.p);
    ExpectAgree(RealValues(r.CurVec()), lib["standardized"], "standardized");
    CorrelateVectors(r.p, xm, y);
    ExpectAgree({r.p.CommandResults[1]}, lib["pearson"], "pearson");
    // The count of vertices left after dropping those missing in xm is not in the result slots, so
    // it is looked up in the report text.
    bool used = false;
    for (const std::string& l : r.Report())
      used = used || l == "Number of vertices used: " + IntToText(int64_t(lib["used"].at(0)));
    EXPECT_TRUE(used);
    ASSERT_EQ(RegressVectors(r.p, x, y), 1);
    ExpectAgree(RealValues(r.CurVec()), lib["errors"], "errors");
    // The errors are the current vector and the estimates stand just before them: five operands
    // and the standardized vector come first, so six steps from the head reach the seventh vector.
    ExpectAgree(RealValues(*r.p.Vectors.VectorList->nasl->nasl->nasl->nasl->nasl->nasl), lib["estimates"],
                "estimates");
    CartesianToPolarVectors(r.p, x, y, false);
    ExpectAgree(RealValues(r.CurVec()), lib["angle"], "angle");
    PolarToCartesianVectors(r.p, x, deg, false);
    ExpectAgree(RealValues(r.CurVec()), lib["carty"], "y");

    r.Net(n, lines);
    for (int d : {DirIn, DirOut, DirAll}) {
      r.p.nets.DirectionMode = d;
      // The previous sums are current by now; without this line the next direction would add up
      // those instead of v.
      r.p.Vectors.CurrentVector = &v;
      ASSERT_TRUE(SumNeighbourValues(r.p, false, true));
      ExpectAgree(RealValues(r.CurVec()), lib["vecsum" + IntToText(d)], "neighbour sums " + IntToText(d));
      ASSERT_TRUE(SumNeighbourValues(r.p, false, false));
      ExpectAgree(RealValues(r.CurVec()), lib["linesum" + IntToText(d)], "line sums " + IntToText(d));
    }
    r.p.Vectors.CurrentVector = &v;
    ASSERT_TRUE(MultiplyNetworkByVector(r.p, 3));
    ExpectAgree(RealValues(r.CurVec()), lib["netvec3"], "network times vector");
  }
}

}  // namespace
}  // namespace tulvo
