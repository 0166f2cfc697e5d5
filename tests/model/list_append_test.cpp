// Appending to the run's object lists stays in order of creation while objects go from anywhere in the
// lists, the last one included (the hint of the last object must follow).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "fixture.h"
#include "model/core.h"
#include "model/vector.h"
#include "run/program.h"

namespace tulvo {
namespace {

using testing::TestRun;

std::vector<int> Numbers(const Network* head) {
  std::vector<int> out;
  for (; head; head = head->nasl) out.push_back(head->oznaka_tabele);
  return out;
}
std::vector<int> Numbers(const vec* head) {
  std::vector<int> out;
  for (; head; head = head->nasl) out.push_back(head->oznaka_tabele);
  return out;
}

TEST(ObjectLists, AppendsStayInOrderWhileObjectsGoFromAnywhere) {
  TestRun t;
  std::mt19937 g(7);
  std::vector<int> nets, vecs;  // the expected numbers in list order
  for (int step = 0; step < 400; ++step) {
    if (g() % 3 != 0 || nets.empty()) {
      NewCurrentNetwork(t.p.nets, 2, 0);
      nets.push_back(t.p.nets.CurrentNetwork->oznaka_tabele);
      kazvec v = NewVector(t.p, t.p.Vectors.VectorList, t.p.Vectors.CurrentVector, 2);
      vecs.push_back(v->oznaka_tabele);
    } else {
      // The last one half of the time, else any.
      size_t at = g() % 2 ? nets.size() - 1 : g() % nets.size();
      Network* x = t.p.nets.NetworkList;
      for (size_t k = 0; k < at; ++k) x = x->nasl;
      DisposeNetwork(t.p.nets, x, false);
      nets.erase(nets.begin() + long(at));
      at = g() % 2 ? vecs.size() - 1 : g() % vecs.size();
      kazvec v = t.p.Vectors.VectorList;
      for (size_t k = 0; k < at; ++k) v = v->nasl;
      t.p.Vectors.CurrentVector = v;
      DisposeVector(t.p, t.p.Vectors.VectorList, t.p.Vectors.CurrentVector, false, false);
      vecs.erase(vecs.begin() + long(at));
    }
    ASSERT_EQ(Numbers(t.p.nets.NetworkList), nets) << "step " << step;
    ASSERT_EQ(Numbers(t.p.Vectors.VectorList), vecs) << "step " << step;
  }
}

}  // namespace
}  // namespace tulvo
