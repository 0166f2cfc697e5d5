// Appending to the run's object lists (singly linked by `nasl`, in order of creation) in O(1): each
// list keeps a hint of its last object next to its head. The hint is kept by the list's append and
// dispose routines, the only ones that change the lists; appending goes on from the hint to the end, so a
// hint that is not the last object any more still finds it, and an empty hint means "from the head".
#pragma once

namespace tulvo {

template <class T>
void AppendToObjectList(T*& head, T*& last, T* node) {
  if (head == nullptr) {
    head = last = node;
    return;
  }
  T* t = last != nullptr ? last : head;
  while (t->nasl != nullptr) t = t->nasl;
  t->nasl = node;
  last = node;
}

// After `gone` was unlinked from behind `prev` (null when it was the head): the hint stays valid.
template <class T>
void ObjectLeftList(T*& last, T* gone, T* prev) {
  if (last == gone) last = prev;
}

}  // namespace tulvo
