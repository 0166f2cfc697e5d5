// Linked lists of integers: vertex sets, the stacks and queues of graph searches, the member lists of
// clusters and hierarchy nodes, and sorted sets. Cluster and hierarchy files and many reports list
// members in list order, so every operation keeps the exact order described with it.
//
// Open lists are held by their head (nullptr = empty); a queue keeps its tail too. Circular lists are held
// by their LAST node (the tail); the tail's successor is the first member, a single node points to itself.
// Nodes are allocated one at a time with new and freed with delete.
#pragma once

#include <cstdint>
#include <vector>

namespace tulvo {

struct stacktype;
using kazstack = stacktype*;

struct stacktype {
  int32_t id;     // the value
  kazstack nasl;  // the next node; nullptr ends an open list
};

// ---- Open lists ----

// A new node with the value becomes the head; returns it.
kazstack PushInt(kazstack& head, int32_t value);
// A new node at the end (after tail, or head and tail of an empty list).
void AppendIntToList(kazstack& head, kazstack& tail, int32_t value);
// The head's value, freeing the head node; 0 and no change for an empty list.
int32_t PopInt(kazstack& head);
// Frees every node; head becomes nullptr.
void FreeIntList(kazstack& head);
// Reverses the nodes in place; head becomes the former last node.
void ReverseIntList(kazstack& head);
// Removes `current` during a walk, where previous == current while current is the head. Afterwards the
// walk goes on with the new current without advancing: at the head, head and current move to the second
// node and previous follows them; elsewhere current moves to its successor and previous stays.
void DeleteIteratedNode(kazstack& head, kazstack& current, kazstack& previous);

// Sorted lists hold each value once: descending ones strictly decrease from the head, ascending ones
// strictly increase.
void InsertSortedDescending(kazstack& head, int32_t value);
// True when inserted, false when the value was present.
bool InsertSortedAscending(kazstack& head, int32_t value);
// Membership in an ascending list.
bool IsInSortedList(kazstack head, int32_t value);

// ---- Circular lists, held by the tail ----

// A new node after the tail becomes the tail (the last member); duplicates are allowed.
void AppendCircular(kazstack& tail, int32_t value);
// As AppendCircular unless the value is already a member; true when appended.
bool AddUniqueToCircular(kazstack& tail, int32_t value);
// Removes the first member and returns its value; an empty list gives 0 and stays empty.
int32_t DequeueCircular(kazstack& tail);
// Removes the first node, counted from the first member, that holds the value; nothing when none does.
void RemoveFromCircular(kazstack& tail, int32_t value);
bool IsInCircularList(kazstack tail, int32_t value);
// Frees every node; tail becomes nullptr.
void FreeCircular(kazstack& tail);
// The members from the first to the last.
std::vector<int32_t> CircularMembers(kazstack tail);

// ---- A stack of pointers ----

struct PointerNode {
  void* item;
  PointerNode* next;
};

// A new node with the item becomes the head; returns it.
PointerNode* PushPointer(PointerNode*& head, void* item);
// The head's item, freeing the node; nullptr when the stack is empty.
void* PopPointer(PointerNode*& head);

// ---- Integers kept in ascending order of a real key ----

struct KeyedIntNode {
  int32_t id;
  double key;
  KeyedIntNode* next;
};

// Inserts before the first node whose key is greater than or equal to the new key (at the end when there
// is none), so among equal keys the newest comes first.
void InsertByRealKey(KeyedIntNode*& head, int32_t id, double key);
// Frees every node; head becomes nullptr.
void FreeKeyedList(KeyedIntNode*& head);

}  // namespace tulvo
