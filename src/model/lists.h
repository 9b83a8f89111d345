// Small growable containers of the model core and the readers. None of them
// reports a failure to the user: a container whose first allocation failed
// says so through NoListCheck() and stays inert.
#pragma once

#include <cstdint>

// Only pointers to TList are needed here, so users of this header do not have to include the
// platform's own.
class TList;

// Owns its TList but not the items in it. Add returns -1 and GetItem returns null when there is no
// list.
class TMy_Pointer_List {
public:
  TMy_Pointer_List();
  ~TMy_Pointer_List();
  // A copy would share the TList pointer, and both destructors would delete it.
  TMy_Pointer_List(const TMy_Pointer_List&) = delete;
  TMy_Pointer_List& operator=(const TMy_Pointer_List&) = delete;

  int NoListCheck() const { return noList; }
  int Add(void* item);
  void Clear();
  int GetCount() const;
  void* GetItem(int i) const;

  TList* list = nullptr;
  int noList = 1;
};

// Keeps its own copies of the strings added, each allocated by Alloc_String and released by
// Model_Free.
class TMy_char_Strings_List {
public:
  TMy_char_Strings_List();
  ~TMy_char_Strings_List();
  TMy_char_Strings_List(const TMy_char_Strings_List&) = delete;
  TMy_char_Strings_List& operator=(const TMy_char_Strings_List&) = delete;

  int NoListCheck() const { return noList; }
  // The caller owns the result and must release it with Model_Free, unless it is put in a list.
  static char* Alloc_String(const char* s);
  int Add(const char* s);
  int GetCount() const;
  // The pointer still belongs to the list and is good until that entry is replaced or freed, or
  // the list is cleared or destroyed. Null stands for an empty entry as well as a bad index.
  char* GetString(int i) const;
  void Free_String(int i);
  void PutString(int i, const char* s);
  void Clear();
  int GetCapacity() const;
  int SetCapacity(int n);

  TList* list = nullptr;
  int noList = 1;
};

// Append-only list of unsigned 32-bit values in chained blocks of 100.
class TMy_UInt32_List {
public:
  static constexpr int kSlots = 100;
  struct Block {
    Block* next;
    uint32_t slot[kSlots];
  };
  TMy_UInt32_List();
  ~TMy_UInt32_List();
  TMy_UInt32_List(const TMy_UInt32_List&) = delete;
  TMy_UInt32_List& operator=(const TMy_UInt32_List&) = delete;

  static Block* GetNewArray();
  int NoListCheck() const { return headBlock ? 0 : 1; }
  void Expand();
  void Add(uint32_t value);
  int GetCount() const { return headBlock ? count : 0; }
  uint32_t GetItem(int i) const;
  void Clear();

  // Slots in all chained blocks: kSlots times their number, or 0 when the head could not be
  // allocated.
  int capacity = 0;
  int count = 0;
  Block* headBlock = nullptr;
};

// Indexed block list: elements never move; element i is reached through the
// block index in constant time.
template <class E, int Slots>
class TMy_Block_List {
public:
  static constexpr int kSlots = Slots;
  struct Block {
    Block* next;
    E slot[Slots];
  };
  TMy_Block_List();
  ~TMy_Block_List();
  TMy_Block_List(const TMy_Block_List&) = delete;
  TMy_Block_List& operator=(const TMy_Block_List&) = delete;

  static Block* GetNewArray();
  int NoListCheck() const { return headBlock ? 0 : 1; }
  void Expand();
  int GetCount() const { return headBlock ? count : 0; }
  // Stays valid while the list grows, as blocks are added and not reallocated; Clear frees all
  // blocks but the first and reuses that one's slots.
  E* GetItem(int i) const;
  void Clear();

  int capacity = 0;
  int count = 0;
  Block* headBlock = nullptr;
  // Last block of the chain, so that appending needs no walk; equal to headBlock while there is
  // one block.
  Block* tailBlock = nullptr;
  // Addresses of the blocks in chain order, for division in place of a walk.
  TMy_Pointer_List* blockIndex = nullptr;

protected:
  // The slot is already counted but not initialised when it is returned, so the caller must fill
  // it at once.
  E* NextSlot();
};

// Add fills this and the two structs below by position with braces, so the order of their fields
// matters.
struct tag_XYZ_ITEM {
  double x, y, z;
};
struct tag_VNORM_ITEM {
  float x, y, z;
};
struct tag_UV_ITEM {
  float u, v;
};

class TMy_XYZ_List : public TMy_Block_List<tag_XYZ_ITEM, 10000> {
public:
  void Add(double x, double y, double z);
};
class TMy_VNORM_List : public TMy_Block_List<tag_VNORM_ITEM, 15000> {
public:
  void Add(float x, float y, float z);
};
class TMy_UV_List : public TMy_Block_List<tag_UV_ITEM, 20000> {
public:
  void Add(float u, float v);
};

struct tag_PATH_POINT {
  int x, y;
  float oglX, oglY, oglZ;
};

// The lasso path: screen points with their model-space positions.
class TPathPoints {
public:
  TPathPoints();
  ~TPathPoints();
  TPathPoints(const TPathPoints&) = delete;
  TPathPoints& operator=(const TPathPoints&) = delete;

  void Flush();
  void Expand();
  void Add(int x, int y, float oglX, float oglY, float oglZ);
  int GetX(int i) const { return valid(i) ? points[i].x : 0; }
  int GetY(int i) const { return valid(i) ? points[i].y : 0; }
  float GetOglX(int i) const { return valid(i) ? points[i].oglX : 0.0f; }
  float GetOglY(int i) const { return valid(i) ? points[i].oglY : 0.0f; }
  float GetOglZ(int i) const { return valid(i) ? points[i].oglZ : 0.0f; }

  int count = 0;
  // Set before the constructor body runs, which allocates this many points; Flush can later bring
  // it down to 100.
  int capacity = 200;
  tag_PATH_POINT* points = nullptr;

private:
  bool valid(int i) const { return points && i >= 0 && i < capacity; }
};
