// A traced picture's boundaries as chains between junctions, each reduced
// once for the regions on both its sides (see bitmap_chains.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TExtrude;
class TVexaBase;

// A pixel corner: x to the right, y up from the picture's bottom edge.
struct TCorner {
  int32_t x, y;
  bool operator==(const TCorner&) const = default;
};

// A corner a walk of the tracing passed, in outline coordinates (x as a
// corner, y = 2 H + 6 - its row from the top); `pinch` when four boundary
// edges of the index meet there, where regions touch only at that corner.
struct TWalkCorner {
  int32_t x, y;
  bool pinch;
};

// How far a traced path is cut down: straight runs only, also one-pixel
// stair steps, also nearly straight corners.
enum class TReduction : uint8_t { kStraight, kSteps, kFull };

// A path of corners, one unit step apart, cut down as the traced outlines
// are: straight runs become one segment, one-pixel stair steps diagonals
// and nearly straight corners go; `path` keeps its first and last corner.
// A path of fewer than `minimum` corners stays as it is; a closed outline
// ends with its start again. Short corners are measured against the
// outline's `perimeter`, the path's own length when 0.
void Reduce_Traced_Path(std::vector<TCorner>& path, size_t minimum, TReduction reduction, double perimeter = 0);

class TBoundaryChains {
 public:
  TBoundaryChains();
  ~TBoundaryChains();
  TBoundaryChains(const TBoundaryChains&) = delete;
  TBoundaryChains& operator=(const TBoundaryChains&) = delete;

  // The bytes a picture's chains take while they are found and checked,
  // per pixel, for the read's weighing.
  static constexpr int64_t kBytesPerPixel = 22;

  // Cuts every boundary of the tracer's picture into chains at its
  // junctions (corners where three or more regions, or two diagonally,
  // meet, where a boundary meets the picture's edge, and the picture's
  // corners) and reduces each chain once; a boundary with no junction is a
  // loop reduced as a whole outline. A reduced chain that would cross or
  // swallow a boundary near it is reduced less. False, the error counted,
  // when memory runs out.
  bool Build(TExtrude& tracer, TVexaBase& v, int width, int height, bool decode0);

  // The outline of one closed loop of a walk, its corners [from, to) with
  // the start again at the end: the reduced chains between the junctions it
  // passes, in its own turn, starting where it starts when that corner stays.
  void Outline(const TWalkCorner* from, const TWalkCorner* to, std::vector<TWalkCorner>* out);

 private:
  struct TEnd {
    uint64_t key;     // corner x 4 + the direction the chain leaves it in
    uint32_t chain;   // into chains_
    bool reversed;    // the chain's corners run towards this end
    bool operator<(const TEnd& o) const { return key < o.key; }
  };
  struct TChain {
    uint32_t first, count;  // corners_ of the reduced chain, both ends included
  };

  // Corner flags: a junction, and the directions in which a reduced chain
  // leaves it (or the start of a reduced loop).
  enum : uint8_t { kJunction = 1, kLeaves = 2 };
  uint8_t Flags(TCorner p) const { return corners_at_[size_t(p.y) * size_t(W_ + 1) + size_t(p.x)]; }
  uint64_t Key(TCorner p, TCorner next) const;
  const TEnd* Find(TCorner p, TCorner next) const;
  // Appends the piece of the closed walk of n corners from corner `from`
  // on for `length` steps (a junction to the next, or a loop round) as its
  // chain gives it, all but its last corner, with the walk's corner each
  // one is in `at`.
  void Append_Piece(const TWalkCorner* walk, int n, int from, int length, std::vector<TWalkCorner>* out,
                    std::vector<int>* at) const;

  int W_ = 0, H_ = 0;
  std::vector<uint8_t> corners_at_;  // per corner, bottom row first: its flags
  std::vector<TEnd> ends_;
  std::vector<TChain> chains_;
  std::vector<TCorner> corners_;
  std::vector<int> at_;  // the walk's corner each corner Outline keeps is
};
