// Growable list of untyped pointers, as the VCL's TList. Indexes out of
// range raise EListError instead of touching memory.
#pragma once

#include <vector>

class TList {
public:
  using TListSortCompare = int (*)(void* a, void* b);

  int Count() const { return int(items_.size()); }
  int Capacity() const { return int(items_.capacity()); }
  void SetCapacity(int n);
  void SetCount(int n);  // grows with nulls, shrinks from the end

  int Add(void* item);
  void Insert(int index, void* item);
  void Delete(int index);
  int Remove(void* item);   // index it had, -1 when absent
  void* Extract(void* item);
  int IndexOf(const void* item) const;
  void Clear() { items_.clear(); items_.shrink_to_fit(); }
  void Exchange(int a, int b);
  void Move(int from, int to);
  void Pack();              // drops the null entries
  void Sort(TListSortCompare compare);

  void* Get(int index) const;
  void Put(int index, void* item);
  void* operator[](int index) const { return Get(index); }
  void* First() const { return Get(0); }
  void* Last() const { return Get(Count() - 1); }

  void** List() { return items_.data(); }

private:
  void check(int index) const;
  std::vector<void*> items_;
};
