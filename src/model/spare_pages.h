// Pages of freed large model blocks, kept for the large blocks asked for next.
#pragma once

#include <cstdint>

// Gives the kept pages back to the system. Called where a step ends whose
// scratch the next step would not reuse (a read with its after-read passes,
// whose tables take the reader's freed pages), so that kept pages do not add
// to the peak.
void Model_Release_Spare_Pages();

// Whether large blocks come from the page store. On by default, except
// under the address checker, where tests turn it on to check the store.
void Model_Keep_Freed_Pages(bool on);

// `bytes` zero-filled bytes from the page store from a far smaller size up
// than other blocks, or null: for the blocks of a list given back one by one
// while what it turns into is written, which grows into their pages instead
// of fresh ones (see Model_Pages_Ahead). Freed with Model_Free.
void* Model_Calloc_Recycled(uint64_t bytes);

// Huge pages asked for the whole huge pages of a large block about to be
// written from its start, where they are the cheaper kind here.
void Model_Advise_Huge_Pages(void* p, uint64_t bytes);

// The pages of the first `bytes` of block p made now, for a block about to
// be written whole.
void Model_Populate(void* p, uint64_t bytes);

// The pages of a block written front to back, made a step ahead of the
// writer: a call per step instead of a fault per page. Room the writer
// never reaches stays untouched.
class Model_Pages_Ahead {
public:
  // `step`: how far ahead of the writer pages are made, which bounds what
  // the room the writer never reaches can hold.
  void Start(void* block, uint64_t bytes, uint64_t step = kStep) {
    block_ = static_cast<char*>(block);
    size_ = block ? bytes : 0;
    made_ = 0;
    step_ = step;
    far_ = false;
  }
  // The first `bytes` of the block made, and the step after them.
  void Reach(uint64_t bytes) {
    if (bytes > made_) Step(bytes);
  }
  // As Reach, for a writer that may also write far ahead of its order: a
  // write more than a step past the pages made keeps to its own page.
  void Reach_Near(uint64_t bytes) {
    if (bytes > made_ && bytes - made_ <= step_)
      Step(bytes);
    else if (bytes > made_)
      far_ = true;
  }

private:
  static constexpr uint64_t kStep = uint64_t(1) << 20;
  void Step(uint64_t bytes);
  char* block_ = nullptr;
  uint64_t size_ = 0, made_ = 0, step_ = kStep;
  bool far_ = false;  // a write went past the pages made
};

// The pages of a block read front to back, given back to the system a step
// behind the reader once it will not read them again, so that what was read
// does not add to the peak. Only whole pages inside the block go; they read
// as zero afterwards.
class Model_Pages_Behind {
public:
  void Start(const void* block, uint64_t bytes, uint64_t step = kStep);
  // For a large block (Model_Alloc_Large) read while model blocks are
  // written: the pages of its first `handed` bytes go to the page store a
  // huge page at a time instead, where those blocks take them in place of
  // fresh ones (Model_Pages_Ahead). The rest, and other blocks, go back as
  // with Start: pages kept for a whole huge page add to what is held.
  void Start_Handing_Over(const void* block, uint64_t bytes, uint64_t handed);
  // The first `bytes` of the block are read no more.
  void Upto(uint64_t bytes);

private:
  static constexpr uint64_t kStep = uint64_t(1) << 18;
  uintptr_t start_ = 0, given_ = 0;  // given_: the end of the pages given back
  uint64_t size_ = 0, step_ = kStep;
  bool handOver_ = false;
  uint64_t handed_ = 0;  // bytes at the start handed over
};

// The pages the heap has grown by, made in one call each time it grows, for
// a run of many small blocks (the outlines of a traced picture): a call per
// growth instead of a fault per page. Only pages the heap already holds are
// made, and the heap carves its blocks from them in order, so the memory in
// use stays what it would be.
class Model_Heap_Ahead {
public:
  Model_Heap_Ahead();
  // Cheap while the heap has not grown.
  void Step();

private:
  uintptr_t made_;
};
