/*
 * Checks the linked lists of integers, pointers and keyed values by building small ones and
 * comparing their contents in order. Open lists are held by the head and end in null; circular
 * ones are held by the tail, whose nasl is the first member. The calls take that pointer by
 * reference and move it, so a test starts from null and passes the same variable on until the list
 * is empty again.
 */
#include "model/intlist.h"

#include <gtest/gtest.h>

#include <vector>

namespace tulvo {
namespace {

// Stops at null, so it suits open lists alone; on a circular list it would not end, which is why
// those tests use CircularMembers.
std::vector<int32_t> Values(kazstack head) {
  std::vector<int32_t> out;
  for (kazstack p = head; p != nullptr; p = p->nasl) out.push_back(p->id);
  return out;
}

using Ints = std::vector<int32_t>;

TEST(OpenList, PushAndPopWorkAtTheHead) {
  kazstack head = nullptr;
  kazstack node = PushInt(head, 1);
  EXPECT_EQ(node, head);
  PushInt(head, 2);
  EXPECT_EQ(Values(head), (Ints{2, 1}));
  EXPECT_EQ(PopInt(head), 2);
  EXPECT_EQ(PopInt(head), 1);
  EXPECT_EQ(head, nullptr);
  // An empty list yields 0, which a stored 0 would yield as well, so a caller has to look at head
  // to tell them apart.
  EXPECT_EQ(PopInt(head), 0);
  EXPECT_EQ(head, nullptr);
}

TEST(OpenList, AppendBuildsAQueue) {
  // Both pointers start as null, and the first append sets the two of them. FreeIntList later
  // resets head but is not given tail, which must not be used after that.
  kazstack head = nullptr, tail = nullptr;
  for (int v : {3, 1, 2}) AppendIntToList(head, tail, v);
  EXPECT_EQ(Values(head), (Ints{3, 1, 2}));
  EXPECT_EQ(tail->id, 2);
  EXPECT_EQ(tail->nasl, nullptr);
  FreeIntList(head);
  EXPECT_EQ(head, nullptr);
}

TEST(OpenList, ReverseRelinksInPlace) {
  kazstack head = nullptr;
  ReverseIntList(head);
  EXPECT_EQ(head, nullptr);
  PushInt(head, 1);
  kazstack only = head;
  ReverseIntList(head);
  EXPECT_EQ(head, only);
  // With a single node, head is also the last node, so appending can go on from it.
  kazstack tail = head;
  for (int v : {2, 3, 4}) AppendIntToList(head, tail, v);
  ReverseIntList(head);
  EXPECT_EQ(Values(head), (Ints{4, 3, 2, 1}));
  FreeIntList(head);
}

// Walks the list and deletes the nodes for which `remove` holds, the way callers do.
template <class Pred>
void RemoveWhile(kazstack& head, Pred remove, kazstack& current, kazstack& previous) {
  current = head;
  // previous equal to current means that the node has no predecessor yet, as at the head.
  previous = head;
  while (current != nullptr) {
    if (remove(current->id)) {
      // The deletion itself moves current to the following node. Stepping on here as well would
      // skip a node, for instance 2 when 1 and 2 both have to go.
      DeleteIteratedNode(head, current, previous);
    } else {
      previous = current;
      current = current->nasl;
    }
  }
}

TEST(DeleteIteratedNode, RemovesNodesDuringAWalk) {
  kazstack head = nullptr, tail = nullptr, current, previous;
  for (int v : {1, 2, 3, 4, 5, 6}) AppendIntToList(head, tail, v);
  RemoveWhile(head, [](int v) { return v % 2 == 0; }, current, previous);
  EXPECT_EQ(Values(head), (Ints{1, 3, 5}));
  RemoveWhile(head, [](int v) { return v != 3; }, current, previous);  // the head, then the last node
  EXPECT_EQ(Values(head), (Ints{3}));
  FreeIntList(head);
}

TEST(DeleteIteratedNode, DeletingEveryNodeLeavesAllThreeNil) {
  kazstack head = nullptr, tail = nullptr, current, previous;
  for (int v : {1, 2, 3}) AppendIntToList(head, tail, v);
  RemoveWhile(head, [](int) { return true; }, current, previous);
  EXPECT_EQ(head, nullptr);
  EXPECT_EQ(current, nullptr);
  EXPECT_EQ(previous, nullptr);
}

TEST(SortedList, AscendingInsertKeepsEachValueOnce) {
  kazstack head = nullptr;
  InsertSortedAscending(head, 2);
  InsertSortedAscending(head, 5);
  std::vector<bool> inserted;
  // Starting from 2, 5, these values go before the head, into the middle, onto a duplicate and
  // past the end.
  for (int v : {1, 3, 5, 7}) inserted.push_back(InsertSortedAscending(head, v));
  EXPECT_EQ(Values(head), (Ints{1, 2, 3, 5, 7}));
  EXPECT_EQ(inserted, (std::vector<bool>{true, true, false, true}));
  EXPECT_FALSE(InsertSortedAscending(head, 1));
  for (int v : {1, 2, 3, 5, 7}) EXPECT_TRUE(IsInSortedList(head, v)) << v;
  // The misses lie below the head, in the two gaps and above the last value, so each way a sorted
  // search can stop is tried.
  for (int v : {0, 4, 6, 8}) EXPECT_FALSE(IsInSortedList(head, v)) << v;
  EXPECT_FALSE(IsInSortedList(nullptr, 1));
  FreeIntList(head);
}

TEST(SortedList, DescendingInsertKeepsEachValueOnce) {
  kazstack head = nullptr;
  InsertSortedDescending(head, 5);
  InsertSortedDescending(head, 2);
  // 7 becomes the head, 3 goes between 5 and 2, and 1 goes last; then 5, 2 and 7 are repeats, the
  // last of them at the head.
  for (int v : {7, 3, 1, 5, 2, 7}) InsertSortedDescending(head, v);
  EXPECT_EQ(Values(head), (Ints{7, 5, 3, 2, 1}));
  FreeIntList(head);
}

TEST(CircularList, KeepsMembersInAppendOrder) {
  kazstack tail = nullptr;
  for (int v : {3, 1, 2}) AppendCircular(tail, v);
  EXPECT_EQ(tail->id, 2);
  EXPECT_EQ(CircularMembers(tail), (Ints{3, 1, 2}));
  // Taking from the front leaves the tail in place until the last node goes, and then the tail
  // becomes null.
  EXPECT_EQ(DequeueCircular(tail), 3);
  EXPECT_EQ(CircularMembers(tail), (Ints{1, 2}));
  EXPECT_EQ(DequeueCircular(tail), 1);
  EXPECT_EQ(DequeueCircular(tail), 2);
  EXPECT_EQ(tail, nullptr);
  EXPECT_EQ(DequeueCircular(tail), 0);  // empty: nothing happens
  EXPECT_EQ(tail, nullptr);
}

TEST(CircularList, SingleNodePointsToItself) {
  kazstack tail = nullptr;
  AppendCircular(tail, 9);
  EXPECT_EQ(tail->nasl, tail);
  FreeCircular(tail);
  EXPECT_EQ(tail, nullptr);
}

TEST(CircularList, RemoveTakesTheFirstNodeWithTheValue) {
  kazstack tail = nullptr;
  for (int v : {3, 1, 2}) AppendCircular(tail, v);
  // Removing the tail makes its predecessor the new tail, here 1; otherwise the caller would hold
  // a freed node.
  RemoveFromCircular(tail, 2);  // the tail
  EXPECT_EQ(CircularMembers(tail), (Ints{3, 1}));
  EXPECT_EQ(tail->id, 1);
  RemoveFromCircular(tail, 8);  // not a member
  EXPECT_EQ(CircularMembers(tail), (Ints{3, 1}));
  RemoveFromCircular(tail, 3);  // the first member
  EXPECT_EQ(CircularMembers(tail), (Ints{1}));
  RemoveFromCircular(tail, 1);  // the only member
  EXPECT_EQ(tail, nullptr);
  RemoveFromCircular(tail, 1);
  EXPECT_EQ(tail, nullptr);

  for (int v : {4, 5, 4, 6}) AppendCircular(tail, v);  // duplicates are allowed
  RemoveFromCircular(tail, 4);
  EXPECT_EQ(CircularMembers(tail), (Ints{5, 4, 6}));
  FreeCircular(tail);
}

TEST(CircularList, MembershipAndUniqueAppend) {
  kazstack tail = nullptr;
  EXPECT_FALSE(IsInCircularList(tail, 1));
  EXPECT_TRUE(AddUniqueToCircular(tail, 3));
  EXPECT_TRUE(AddUniqueToCircular(tail, 1));
  // A refused duplicate must leave the tail pointer alone as well as the contents.
  kazstack before = tail;
  EXPECT_FALSE(AddUniqueToCircular(tail, 3));
  EXPECT_EQ(tail, before);
  EXPECT_EQ(CircularMembers(tail), (Ints{3, 1}));
  EXPECT_TRUE(IsInCircularList(tail, 3));
  EXPECT_TRUE(IsInCircularList(tail, 1));
  EXPECT_FALSE(IsInCircularList(tail, 2));
  FreeCircular(tail);
}

TEST(PointerStack, PushesAndPopsItems) {
  int a = 1, b = 2;
  PointerNode* head = nullptr;
  EXPECT_EQ(PushPointer(head, &a), head);
  PushPointer(head, &b);
  // The items are addresses of local variables, so popping may free the stack's node but not what
  // it points to.
  EXPECT_EQ(PopPointer(head), &b);
  EXPECT_EQ(PopPointer(head), &a);
  EXPECT_EQ(PopPointer(head), nullptr);
  EXPECT_EQ(head, nullptr);
}

TEST(KeyedList, KeepsAscendingKeysNewestFirstAmongEqual) {
  KeyedIntNode* head = nullptr;
  InsertByRealKey(head, 1, 0.5);
  InsertByRealKey(head, 2, 0.5);
  InsertByRealKey(head, 3, 0.2);
  InsertByRealKey(head, 4, 0.9);
  std::vector<int32_t> ids;
  for (KeyedIntNode* p = head; p != nullptr; p = p->next) ids.push_back(p->id);
  // Id 2 has the same key as 1 and goes in front of it; 0.2 goes first and 0.9 last.
  EXPECT_EQ(ids, (Ints{3, 2, 1, 4}));
  FreeKeyedList(head);
  EXPECT_EQ(head, nullptr);
}

}  // namespace
}  // namespace tulvo
