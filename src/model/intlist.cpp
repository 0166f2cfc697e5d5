/*
 * Builds and edits singly linked lists of heap nodes, in open, circular, pointer and keyed forms.
 * Functions that can change which node holds a list take that pointer by reference, so the
 * caller's variable stays current; copies of it kept elsewhere can dangle after a removal.
 * Circular lists are held by the last node, which reaches both ends in one step: appending and
 * dequeuing need no walk. Nothing here locks.
 */
#include "model/intlist.h"

namespace tulvo {

// ---- Open lists ----

kazstack PushInt(kazstack& head, int32_t value) {
  head = new stacktype{value, head};
  return head;
}

// The tail is read only when head is non-null. A queue emptied through PopInt, which leaves the
// caller's tail dangling, can therefore be appended to again without resetting it.
void AppendIntToList(kazstack& head, kazstack& tail, int32_t value) {
  kazstack node = new stacktype{value, nullptr};
  if (head == nullptr) {
    head = node;
  } else {
    tail->nasl = node;
  }
  tail = node;
}

int32_t PopInt(kazstack& head) {
  // A stored 0 gives the same result, so a loop that drains the list must test head, not the
  // value.
  if (head == nullptr) return 0;
  kazstack node = head;
  int32_t value = node->id;
  head = node->nasl;
  delete node;
  return value;
}

void FreeIntList(kazstack& head) {
  while (head != nullptr) {
    kazstack next = head->nasl;
    delete head;
    head = next;
  }
}

void ReverseIntList(kazstack& head) {
  kazstack reversed = nullptr;
  while (head != nullptr) {
    kazstack next = head->nasl;
    head->nasl = reversed;
    reversed = head;
    head = next;
  }
  head = reversed;
}

// From 5, 7, 9 with current at 7 and previous at 5, the result is 5, 9 with current at 9. Removing
// 5 instead puts head, current and previous all on 7.
void DeleteIteratedNode(kazstack& head, kazstack& current, kazstack& previous) {
  if (current == nullptr) return;
  kazstack removed = current;
  if (current == head) {
    head = current = removed->nasl;
    previous = current;
  } else {
    current = removed->nasl;
    previous->nasl = current;
  }
  delete removed;
}

void InsertSortedDescending(kazstack& head, int32_t value) {
  if (head == nullptr) {
    head = new stacktype{value, nullptr};
    return;
  }
  if (head->id == value) return;
  if (head->id < value) {
    head = new stacktype{value, head};
    return;
  }
  // The head is now known to be greater than value, so p always has a larger id. Inserting 7 into
  // 9, 5, 2 stops at 9 and links 7 before 5; inserting 5 stops there too but adds nothing.
  kazstack p = head;
  while (p->nasl != nullptr && value < p->nasl->id) p = p->nasl;
  if (p->nasl == nullptr || p->nasl->id < value) p->nasl = new stacktype{value, p->nasl};
}

bool InsertSortedAscending(kazstack& head, int32_t value) {
  if (head == nullptr) {
    head = new stacktype{value, nullptr};
    return true;
  }
  if (head->id == value) return false;
  if (head->id > value) {
    head = new stacktype{value, head};
    return true;
  }
  kazstack p = head;
  while (p->nasl != nullptr && p->nasl->id < value) p = p->nasl;
  if (p->nasl == nullptr || p->nasl->id > value) {
    p->nasl = new stacktype{value, p->nasl};
    return true;
  }
  return false;
}

bool IsInSortedList(kazstack head, int32_t value) {
  kazstack p = head;
  while (p != nullptr && p->id < value) p = p->nasl;
  return p != nullptr && p->id == value;
}

// ---- Circular lists ----

void AppendCircular(kazstack& tail, int32_t value) {
  kazstack node = new stacktype{value, nullptr};
  if (tail == nullptr) {
    node->nasl = node;
  } else {
    node->nasl = tail->nasl;
    tail->nasl = node;
  }
  tail = node;
}

bool AddUniqueToCircular(kazstack& tail, int32_t value) {
  if (IsInCircularList(tail, value)) return false;
  AppendCircular(tail, value);
  return true;
}

int32_t DequeueCircular(kazstack& tail) {
  if (tail == nullptr) return 0;
  kazstack first = tail->nasl;
  int32_t value = first->id;
  if (first == tail) tail = nullptr;
  else tail->nasl = first->nasl;
  delete first;
  return value;
}

void RemoveFromCircular(kazstack& tail, int32_t value) {
  if (tail == nullptr) return;
  // The tail precedes the first member, so starting here gives even the first node a predecessor
  // to relink.
  kazstack previous = tail;
  kazstack node = tail->nasl;
  while (node->id != value) {
    if (node == tail) return;  // every node visited
    previous = node;
    node = node->nasl;
  }
  // Only a ring of one node has a node that is its own predecessor.
  if (node == previous) {
    tail = nullptr;
  } else {
    previous->nasl = node->nasl;
    if (node == tail) tail = previous;
  }
  delete node;
}

bool IsInCircularList(kazstack tail, int32_t value) {
  if (tail == nullptr) return false;
  kazstack node = tail;
  do {
    if (node->id == value) return true;
    node = node->nasl;
  } while (node != tail);
  return false;
}

void FreeCircular(kazstack& tail) {
  if (tail == nullptr) return;
  kazstack node = tail->nasl;
  // Without this cut the loop would never meet nullptr and would return to freed nodes.
  tail->nasl = nullptr;  // open the ring
  while (node != nullptr) {
    kazstack next = node->nasl;
    delete node;
    node = next;
  }
  tail = nullptr;
}

std::vector<int32_t> CircularMembers(kazstack tail) {
  std::vector<int32_t> members;
  if (tail == nullptr) return members;
  kazstack node = tail->nasl;
  for (;;) {
    members.push_back(node->id);
    // Tested after the push so that the tail's own value is included.
    if (node == tail) break;
    node = node->nasl;
  }
  return members;
}

// ---- Pointer stack ----

PointerNode* PushPointer(PointerNode*& head, void* item) {
  head = new PointerNode{item, head};
  return head;
}

void* PopPointer(PointerNode*& head) {
  if (head == nullptr) return nullptr;
  PointerNode* node = head;
  void* item = node->item;
  head = node->next;
  delete node;
  return item;
}

// ---- Keyed list ----

void InsertByRealKey(KeyedIntNode*& head, int32_t id, double key) {
  // Holding the address of a link rather than a node lets one assignment insert at the head,
  // middle or end. With keys 1, 3, 3 a new 3 goes in right after the 1.
  KeyedIntNode** link = &head;
  while (*link != nullptr && (*link)->key < key) link = &(*link)->next;
  *link = new KeyedIntNode{id, key, *link};
}

void FreeKeyedList(KeyedIntNode*& head) {
  while (head != nullptr) {
    KeyedIntNode* next = head->next;
    delete head;
    head = next;
  }
}

}  // namespace tulvo
