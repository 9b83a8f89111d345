// Quads that two layers' lists hold back to back: the same four corners as
// drawn, one quad turned each way. A traced picture's neighbouring regions
// meet in such walls, and between two closed solids drawn culled neither
// side of one can be seen: the eye, outside both, meets a front face of one
// of them first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Gathered face by face as the faces go into the arrays, then paired. A quad
// is two faces in a row of one list and one vertex array that share an edge,
// run the same way round and lie in one plane, their four corners making a
// convex outline. Two quads pair when their corners are the same points and
// they turn opposite ways; a quad that three or more hold is left alone.
class TSharedQuads {
public:
  static constexpr uint32_t kMostFaces = 0x7FFFFFFFu;
  static constexpr uint16_t kMostLayers = 0xFFFF;
  // Room for so many quads ahead, when it can be had.
  void Reserve(size_t quads);
  // A face as it went in: its number among the faces gathered, its layer's
  // number, the array its corners index, their indices and the nine
  // coordinates drawn.
  void Face(uint32_t ordinal, uint16_t layer, const void* vertexArray, const int verts[3], const float corners[9]);
  // The next face begins a new list: it makes no quad with the last.
  void Break() { last_.ordinal = kNone; }
  // Each pair found: pair(faceA, layerA, faceB, layerB), with the first
  // faces' numbers of its two quads (each quad holds that face and the
  // next). Then the gathered records go. False, and no pair, when there was
  // no room for them.
  template <class F>
  bool Pairs(F&& pair);
  void Clear();

private:
  static constexpr uint32_t kNone = 0xFFFFFFFFu;
  struct TRecord {
    uint64_t hash;   // of the sorted corners
    uint16_t check;  // a second hash of them
    uint16_t layer;
    uint32_t where;  // the quad's first face, with its turn in the top bit
  };
  struct TLast {
    uint32_t ordinal = kNone;
    const void* array = nullptr;
    int verts[3] = {};
    float corners[9] = {};
  };
  // Dealt by the hash's top bits as they come; each share is then matched
  // through a table of its own, small enough to stay in the cache.
  static constexpr int kShareBits = 8;
  // Each record's match in its share: its index, kAlone or kCrowded.
  static constexpr int32_t kAlone = -1, kCrowded = -2;
  static void Match(const std::vector<TRecord>& share, std::vector<int32_t>& mate, std::vector<uint32_t>& table);
  std::vector<std::vector<TRecord>> shares_;
  TLast last_;
  bool failed_ = false;
};

template <class F>
bool TSharedQuads::Pairs(F&& pair) {
  const bool done = !failed_;
  std::vector<int32_t> mate;
  std::vector<uint32_t> table;
  for (std::vector<TRecord>& records : shares_) {
    if (!done) break;
    Match(records, mate, table);
    for (size_t i = 0; i < records.size(); ++i) {
      const int32_t j = mate[i];
      if (j <= int32_t(i)) continue;
      const TRecord& a = records[i];
      const TRecord& b = records[size_t(j)];
      if ((a.where ^ b.where) >> 31) pair(a.where & kMostFaces, a.layer, b.where & kMostFaces, b.layer);
    }
    std::vector<TRecord>().swap(records);
  }
  Clear();
  return done;
}
