// The list check that the fuzz targets and the tests rely on sees each kind of damage.
#include <gtest/gtest.h>

#include "network_checks.h"
#include "reading.h"

namespace tulvo::testing {
namespace {

TEST(NetworkCheck, SeesEachKindOfDamage) {
  struct Damage {
    const char* what;
    void (*apply)(Network&);
  };
  const Damage damages[] = {
      {"end outside the network", [](Network& n) { n.line(1).j = 4; }},
      {"vertex list skips a line", [](Network& n) { n.vl[1] = NoLine; }},
      {"list of all lines shorter", [](Network& n) { n.line(n.l).nextl = n.l; }},
      {"edge without its direction", [](Network& n) { n.line(2).smer = false; }},
  };
  for (const Damage& d : damages) {
    TestRun t;
    NewCurrentNetwork(t.p.nets, 3, 0);
    Network& net = *t.p.nets.CurrentNetwork;
    AddLine(net, 1, 2, 1, 1, 1, false, {}, 0);
    AddLine(net, 2, 3, 1, 1, 1, true, {}, 0);
    ASSERT_EQ(CheckNetworkLines(net), "") << d.what;
    d.apply(net);
    EXPECT_NE(CheckNetworkLines(net), "") << d.what;
  }
}

}  // namespace
}  // namespace tulvo::testing
