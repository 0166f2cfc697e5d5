/*
 * Exercises the linked list of networks and the data hanging on it: appending and numbering,
 * search by title, copies, disposal and the pool of line labels. Networks are chained from
 * NetworkList through nasl, and vertex records are reference counted, so ownership is checked
 * through use_count. NewNetwork appends a network and gives it a number; NewCurrentNetwork also
 * makes it current. DisposeNetwork takes the caller's variable by reference and moves it, and
 * CurrentNetwork where needed, to a network still in the list. Tests that look at the log, the
 * dialogs or the report use a TestRun, the others a bare Networks.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fixture.h"
#include "model/netcopy.h"
#include "model/network.h"
#include "model/reportwindow.h"
#include "network_testing.h"

namespace tulvo {
namespace {

// A button pressed in a box.
tk::Answer Press(tk::Answer::Kind kind) { return tk::Answer{kind, "", 1}; }

using testing::TestRun;

TEST(NetworkList, NewNetworksAreAppendedAndNumbered) {
  Networks nets;
  Network *a = nullptr, *b = nullptr;
  NewNetwork(nets, a, 4, 0);
  NewNetwork(nets, b, 6, 2);
  EXPECT_EQ(nets.NetworkList, a);
  EXPECT_EQ(a->nasl, b);
  EXPECT_EQ(b->nasl, nullptr);
  EXPECT_EQ(a->oznaka_tabele, 1);
  EXPECT_EQ(b->oznaka_tabele, 2);
  EXPECT_EQ(nets.NextNetworkNumber, 3);
  EXPECT_EQ(b->vsebina, std::string(12, ' '));
  EXPECT_EQ(b->dimen, 6);
  EXPECT_EQ(b->dimen2, 2);
  // Vertices are numbered from 1, so six vertices need seven slots and slot 0 stands for no
  // vertex.
  EXPECT_EQ(b->vl.size(), 7u);
  EXPECT_EQ(b->vd.size(), 7u);
  EXPECT_EQ(b->l, NoLine);
  EXPECT_EQ(b->mulnet, "");
  EXPECT_EQ(nets.CurrentNetwork, nullptr);  // only NewCurrentNetwork makes it current
}

TEST(NetworkList, DefaultVerticesShareOneDescription) {
  Networks nets;
  NewCurrentNetwork(nets, 3, 0);
  const Network& n = *nets.CurrentNetwork;
  for (int v = 1; v <= 3; ++v) {
    const Vertex& x = *n.vd[size_t(v)];
    EXPECT_EQ(x.id, "v" + std::to_string(v));
    EXPECT_EQ(x.x, 0);
    EXPECT_EQ(x.y, 0);
    EXPECT_EQ(x.z, 0.5);
    EXPECT_EQ(x.koord, nullptr);
    EXPECT_EQ(x.opis, n.vd[1]->opis);
  }
  EXPECT_EQ(n.vd[1]->opis->text, "");
  // One empty description serves all three vertices, hence the count of 3. Code that wants a text
  // for one vertex must give it a description of its own first, since a change made through the
  // shared one would show at the others.
  EXPECT_EQ(n.vd[1]->opis.use_count(), 3u);
}

// The labels of default vertices are "v" and the vertex number in decimal, however many digits it has,
// below and at the size from which the records are made in one block.
TEST(NetworkList, DefaultVertexLabelsCarryTheWholeNumber) {
  struct Case {
    int n;
    std::vector<std::pair<int, std::string>> labels;
  };
  // 65535 and 65536 stand on either side of the switch to one block, and the labels chosen step
  // over a change in the number of digits, as from v9 to v10 and from v999 to v1000.
  const Case cases[] = {
      {1, {{1, "v1"}}},
      {10, {{9, "v9"}, {10, "v10"}}},
      {1000, {{1, "v1"}, {99, "v99"}, {100, "v100"}, {999, "v999"}, {1000, "v1000"}}},
      {65535, {{10000, "v10000"}, {65535, "v65535"}}},
      {65536, {{1, "v1"}, {65536, "v65536"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    Networks nets;
    NewCurrentNetwork(nets, c.n, 0);
    const Network& net = *nets.CurrentNetwork;
    for (const auto& [v, label] : c.labels) EXPECT_EQ(net.vd[size_t(v)]->id, label);
    // Both ways of making the records must end with one reference for each vertex and none left
    // over: 10 for ten vertices, 65536 for 65536.
    EXPECT_EQ(net.vd[1]->opis.use_count(), uint32_t(c.n));
  }
}

TEST(NetworkList, WithoutVertexDataNetworksHaveNoRecords) {
  Networks nets;
  // The switch has to be off before the network is made, and it stays off for the copy, so even
  // the copying call that deals with vertex data finds no records and makes none. The line is
  // still copied.
  nets.StandardEdition = false;
  NewCurrentNetwork(nets, 3, 0);
  EXPECT_FALSE(nets.CurrentNetwork->HasVertexData());
  AddLine(*nets.CurrentNetwork, 1, 2, 1, 1, 1, false);
  Network* copy = nets.CurrentNetwork;
  CopyNetworkWithVertexData(nets, copy, 1);
  EXPECT_FALSE(copy->HasVertexData());
  EXPECT_EQ(copy->LineCount(), 1u);
  DisposeNetwork(nets, copy, false);
  nets.StandardEdition = true;
}

TEST(NetworkList, FindNetworkByTitleIsExact) {
  Networks nets;
  Network *a = nullptr, *b = nullptr, *c = nullptr;
  NewNetwork(nets, a, 1, 0);
  NewNetwork(nets, b, 1, 0);
  NewNetwork(nets, c, 1, 0);
  a->vsebina = "1. A (1)";
  b->vsebina = "2. B (1)";
  c->vsebina = "2. B (1)";
  // The variable starts at a network that does not match, so a search that left it alone would be
  // noticed. b and c bear the same title, and the one nearer the head wins.
  Network* found = a;
  FindNetworkByTitle(nets, found, "2. B (1)");
  EXPECT_EQ(found, b);
  // One letter in the other case is enough for a miss, and a miss clears the variable instead of
  // keeping the last hit.
  FindNetworkByTitle(nets, found, "2. b (1)");
  EXPECT_EQ(found, nullptr);
  Networks empty;
  found = a;
  FindNetworkByTitle(empty, found, "1. A (1)");
  EXPECT_EQ(found, nullptr);
}

TEST(NetworkList, DisposingTheOnlyNetworkFreesItsVertexRecords) {
  TestRun t;
  NewCurrentNetwork(t.p.nets, 3, 0);
  AddLine(*t.p.nets.CurrentNetwork, 1, 2, 1, 1, 1, false);
  // The extra reference keeps this one record alive past the network, so that its count can still
  // be read after the disposal: 2 before, 1 after.
  VertexRef held = t.p.nets.CurrentNetwork->vd[2];
  EXPECT_EQ(held.use_count(), 2u);
  // CurrentNetwork itself is passed as the variable to be moved. With no network left to move to,
  // it ends as null along with the head of the list.
  DisposeNetwork(t.p, t.p.nets.CurrentNetwork, false, false);
  EXPECT_EQ(t.p.nets.CurrentNetwork, nullptr);
  EXPECT_EQ(t.p.nets.NetworkList, nullptr);
  EXPECT_EQ(held.use_count(), 1u);  // only this test's reference is left
  EXPECT_EQ(t.Log(), "");
}

TEST(NetworkList, DisposingKeepsVertexRecordsThatACopyUses) {
  TestRun t;
  Networks& nets = t.p.nets;
  NewCurrentNetwork(nets, 3, 0);
  // CopyNetwork redirects the variable it is given, here CurrentNetwork, to the copy, so the
  // source has to be remembered beforehand.
  Network* source = nets.CurrentNetwork;
  source->vd[1]->id = "first";
  AddLine(*source, 1, 3, 1, 1, 2, true, " lab");
  CopyNetwork(nets, nets.CurrentNetwork, 0, true);
  Network* copy = nets.CurrentNetwork;
  Vertex* shared = copy->vd[1].get();
  EXPECT_EQ(shared, source->vd[1].get());
  // The copy refers to the same records instead of duplicating them, so each network holds one of
  // the two references. Disposing the source may therefore drop its reference but not the record.
  EXPECT_EQ(copy->vd[1].use_count(), 2u);
  Network* var = source;
  DisposeNetwork(t.p, var, false, false);
  EXPECT_EQ(var, copy);  // the head of the list
  EXPECT_EQ(nets.NetworkList, copy);
  EXPECT_EQ(nets.CurrentNetwork, copy);
  EXPECT_EQ(copy->vd[1].get(), shared);
  EXPECT_EQ(copy->vd[1]->id, "first");
  EXPECT_EQ(copy->vd[1].use_count(), 1u);
  EXPECT_EQ(copy->LineLabel(copy->l), " lab");
  EXPECT_EQ(nets.LineLabelPool.Size(), 1u);  // label nodes stay in the pool
}

TEST(NetworkList, DisposalLineAndNumbering) {
  struct Case {
    bool log, count;
    const char* line;
    int next;
  };
  // Two networks bring the next number to 3. With count set, disposing the second gives its number
  // back, so the next is 2 and a logged line says DN1; without it the next stays 3 and the line
  // says DN. The third case shows that the number is given back even when nothing is logged.
  for (Case c : {Case{true, false, "N 2 DN  (5)\r\n", 3}, Case{true, true, "N 2 DN1  (5)\r\n", 2},
                 Case{false, true, "", 2}}) {
    TestRun t;
    Networks& nets = t.p.nets;
    Network *a = nullptr, *b = nullptr;
    NewNetwork(nets, a, 1, 0);
    NewNetwork(nets, b, 5, 0);
    DisposeNetwork(t.p, b, c.log, c.count);
    EXPECT_EQ(b, a);
    EXPECT_EQ(t.Log(), c.line);
    EXPECT_EQ(nets.NextNetworkNumber, c.next);
    Network* again = nullptr;
    NewNetwork(nets, again, 2, 0);
    EXPECT_EQ(again->oznaka_tabele, c.next);
    EXPECT_EQ(a->nasl, again);
  }
}

TEST(NetworkList, DisposingAMiddleNetworkRelinksTheList) {
  Networks nets;
  Network *a = nullptr, *b = nullptr, *c = nullptr;
  NewNetwork(nets, a, 1, 0);
  NewNetwork(nets, b, 1, 0);
  NewNetwork(nets, c, 1, 0);
  nets.CurrentNetwork = b;
  // The disposal is told of var alone, yet CurrentNetwork points to the same network and must move
  // as well, or it would dangle. Both go to a, the predecessor.
  Network* var = b;
  DisposeNetwork(nets, var, false);
  EXPECT_EQ(a->nasl, c);
  EXPECT_EQ(var, a);
  EXPECT_EQ(nets.CurrentNetwork, a);  // no variable keeps the disposed network
  Network* head = a;
  DisposeNetwork(nets, head, false);
  EXPECT_EQ(nets.NetworkList, c);
}

TEST(NetworkList, AskDisposeNetwork) {
  TestRun t;
  NewCurrentNetwork(t.p.nets, 4, 0);
  t.p.nets.CurrentNetwork->vsebina = "1. a.net (4)";
  // The answer is queued before the call because the dialog is shown and answered inside it.
  t.dialogs.Expect(Press(tk::Answer::No));
  EXPECT_FALSE(AskDisposeNetwork(t.p, t.p.nets.CurrentNetwork));
  ASSERT_EQ(t.dialogs.shown.size(), 1u);
  EXPECT_EQ(t.dialogs.shown[0].kind, "YesNo");
  EXPECT_EQ(t.dialogs.shown[0].text, "Dispose network 1. a.net (4) ?");
  EXPECT_NE(t.p.nets.CurrentNetwork, nullptr);
  EXPECT_EQ(t.Log(), "");
  t.dialogs.Expect(Press(tk::Answer::Yes));
  EXPECT_TRUE(AskDisposeNetwork(t.p, t.p.nets.CurrentNetwork));
  EXPECT_EQ(t.p.nets.CurrentNetwork, nullptr);
  // The message comes before the disposal line, and the plain DN means that the number 1 is not
  // given back.
  EXPECT_EQ(t.Log(), "Msg Disposing Network...\r\nN 1 DN  (4)\r\n");
  const auto& lines = t.p.Form4->Memo1.Lines();
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[2], "Disposing Network...");
  EXPECT_EQ(lines.back(), " Time spent:  0:00:00");
}

TEST(NetworkList, LabelPoolFindsTheNewestNode) {
  LabelPool pool;
  // 0 means no node: Find returns it for an unknown text, Text gives an empty string for it, and
  // Next returns it after the oldest node.
  EXPECT_EQ(pool.Find("a"), 0u);
  // Adding a text that is already there makes a second node instead of returning the first. A
  // caller that wants to share nodes has to call Find before Add.
  uint32_t a1 = pool.Add("a"), b = pool.Add("b"), a2 = pool.Add("a");
  EXPECT_EQ(pool.Find("a"), a2);
  EXPECT_EQ(pool.Find("b"), b);
  EXPECT_EQ(pool.Text(a1), "a");
  EXPECT_EQ(pool.Text(0), "");
  // From the head: a2, b, a1.
  EXPECT_EQ(pool.Head(), a2);
  EXPECT_EQ(LabelPool::Next(a2), b);
  EXPECT_EQ(LabelPool::Next(b), a1);
  EXPECT_EQ(LabelPool::Next(a1), 0u);
}

}  // namespace
}  // namespace tulvo
