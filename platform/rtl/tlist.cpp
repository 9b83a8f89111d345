/*
 * Keeps untyped pointers in a vector and checks indexes before touching it. The list never frees
 * what the pointers refer to, so deleting, clearing or shrinking leaves the objects to the caller.
 */
#include "platform/rtl/tlist.h"

#include "platform/rtl/errors.h"

#include <algorithm>
#include <string>

// Also covers the empty list: First asks for 0 and Last for -1, and both throw.
void TList::check(int index) const {
  if (index < 0 || index >= Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

void TList::SetCapacity(int n) {
  if (n < Count()) throw EListError("List capacity out of bounds (" + std::to_string(n) + ")");
  items_.reserve(size_t(n));
}

void TList::SetCount(int n) {
  if (n < 0) throw EListError("List count out of bounds (" + std::to_string(n) + ")");
  items_.resize(size_t(n), nullptr);
}

int TList::Add(void* item) {
  items_.push_back(item);
  return Count() - 1;
}

void TList::Insert(int index, void* item) {
  // Unlike in check, an index equal to Count() is allowed and appends.
  if (index < 0 || index > Count()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
  items_.insert(items_.begin() + index, item);
}

void TList::Delete(int index) {
  check(index);
  items_.erase(items_.begin() + index);
}

// Takes out the first match only; a pointer added twice stays in the list once.
int TList::Remove(void* item) {
  int i = IndexOf(item);
  if (i >= 0) Delete(i);
  return i;
}

void* TList::Extract(void* item) {
  return Remove(item) >= 0 ? item : nullptr;
}

int TList::IndexOf(const void* item) const {
  auto it = std::find(items_.begin(), items_.end(), item);
  return it == items_.end() ? -1 : int(it - items_.begin());
}

void TList::Exchange(int a, int b) {
  check(a);
  check(b);
  std::swap(items_[size_t(a)], items_[size_t(b)]);
}

void TList::Move(int from, int to) {
  if (from == to) return;
  check(from);
  check(to);
  void* p = items_[size_t(from)];
  items_.erase(items_.begin() + from);
  // `to` is the place after the removal: moving 0 to 2 in A, B, C leaves B, C and inserts A at the
  // end, giving B, C, A.
  items_.insert(items_.begin() + to, p);
}

void TList::Pack() {
  items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
}

void TList::Sort(TListSortCompare compare) {
  if (!compare) return;
  // Equal items keep their order.
  std::stable_sort(items_.begin(), items_.end(), [compare](void* a, void* b) { return compare(a, b) < 0; });
}

void* TList::Get(int index) const {
  check(index);
  return items_[size_t(index)];
}

void TList::Put(int index, void* item) {
  check(index);
  items_[size_t(index)] = item;
}
