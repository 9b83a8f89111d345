// Progressive-mesh reduction by edge collapse: a removal order and a
// collapse map from which a mesh can be rebuilt at any vertex budget.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/memory.h"

// A point or direction with the flag carried along (1: the vertex lies on an open edge).
struct SM_Vector {
  double x = 0, y = 0, z = 0;
  int32_t flag = 0;
  SM_Vector() = default;
  SM_Vector(double a, double b, double c, int32_t f) : x(a), y(b), z(c), flag(f) {}
};

inline SM_Vector operator-(const SM_Vector& a, const SM_Vector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0}; }
// Dot product.
inline double operator^(const SM_Vector& a, const SM_Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Cross product.
inline SM_Vector operator*(const SM_Vector& a, const SM_Vector& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0};
}
double SM_Sqr(double a);
double SM_Magnitude(SM_Vector v);
SM_Vector SM_Normalize(SM_Vector v);

// One input triangle as the driver copies it out of a face.
struct SM_Tridata {
  int32_t vertex[3];
  float cornerNormal[9];
  float cornerUV[6];
  float cornerColor[12];
};

// The corners of one triangle: all that the ordering reads. The reduction
// keeps only these and takes a face's other corner data from the face.
struct SM_TriCorners {
  int32_t vertex[3];
};

// A growable array that owns its storage (not what pointer elements point
// to). It grows to 50 elements first, then by 100 at a time.
template <class T>
class SM_List {
  static_assert(std::is_trivially_copyable_v<T>, "SM_List holds plain records");

public:
  T* items = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;

  explicit SM_List(int32_t initial = 0) {
    if (initial > 0) allocate(initial);
  }
  ~SM_List() { Model_Free(items); }
  SM_List(const SM_List&) = delete;
  SM_List& operator=(const SM_List&) = delete;

  // Capacity n, keeping the elements in use; nothing when n <= 0 or n < count.
  // False when the storage cannot be had.
  bool allocate(int32_t n) {
    if (n <= 0 || n < count) return true;
    // All zero bytes are a default element; a large block comes as untouched
    // zero pages, with no clearing pass over the whole capacity.
    T* fresh = static_cast<T*>(Model_Calloc_Block(uint64_t(n), sizeof(T)));
    if (!fresh) return false;
    if (items && count) std::memcpy(static_cast<void*>(fresh), items, sizeof(T) * size_t(count));
    Model_Free(items);
    items = fresh;
    capacity = n;
    return true;
  }
  bool Add(const T& x) {
    if (count > capacity) return false;
    if (count == capacity && !allocate(capacity == 0 ? 50 : capacity + 100)) return false;
    items[count++] = x;
    return true;
  }
  int Contains(const T& x) const {
    int n = 0;
    for (int32_t i = 0; i < count; ++i) n += std::memcmp(&items[i], &x, sizeof(T)) == 0;
    return n;
  }
  void AddUnique(const T& x) {
    if (!Contains(x)) Add(x);
  }
  void DelIndex(int32_t i) {
    if (i < 0 || i >= count) return;
    --count;
    if (i < count) std::memmove(static_cast<void*>(&items[i]), &items[i + 1], sizeof(T) * size_t(count - i));
  }
  void Remove(const T& x) {
    for (int32_t i = 0; i < count; ++i)
      if (std::memcmp(&items[i], &x, sizeof(T)) == 0) {
        DelIndex(i);
        return;
      }
  }
  // Out of range gives a spare element, never storage outside the list.
  T& operator[](int32_t i) {
    if (i >= 0 && i < count) return items[i];
    static thread_local T spare;
    spare = T();
    return spare;
  }
  const T& operator[](int32_t i) const { return const_cast<SM_List*>(this)->operator[](i); }
  // Capacity and count n (n > 0).
  bool SetSize(int32_t n) {
    if (n <= 0) return false;
    if (n > capacity && !allocate(n)) return false;
    count = n;
    return true;
  }
  // Storage released; the count stays as it was.
  void free() {
    Model_Free(items);
    items = nullptr;
    capacity = 0;
  }
  void freeVertices() { free(); }
  void freeTriangles() { free(); }
};

// Progress counters shared with the driver, the bounding-box scale of the
// border bias, and the switch that turns list upkeep off at tear-down.
extern int32_t reduceVertexTotal, reduceVertexCheckAmount, reduceVertexStep, reduceVertexCount;
extern double edgeDist;
extern double lowestRecomputedCost;
extern int32_t smOutFlag;
// Status text of the ordering's progress; null shows nothing.
extern void (*smProgressText)(const char* text);
// Asked at each step of the progress: false stops the ordering.
extern bool (*smKeepGoing)();

// The corner values of the triangles being ordered, for an order that keeps
// the picture: a collapse moves a corner only where each face that keeps it
// takes the value its target holds in the face's chart (no move across a
// seam), and the order notes what each changed face takes.
struct SM_CornerValues {
  // In: per triangle corner 3k + s, a class of its values; equal classes
  // hold equal values.
  std::vector<int32_t> valueClass;
  // Out: per collapse, for each face that keeps the moved corner: the
  // corner 3k + s, the vertex it now stands on (in the new numbering), and
  // the triangle corner whose value it takes, in collapse order.
  struct Step {
    int32_t corner, vertex, value;
  };
  std::vector<Step> steps;
  // The fewest vertices that keep every collapse within its charts: below
  // it, moves across seams would be needed.
  int32_t floor = 0;
};

// The removal order of a mesh: permutation[i] is vertex i's new number,
// collapseMap[k] the new number of the vertex that new vertex k collapses onto.
// Tri is SM_Tridata or SM_TriCorners. With `values`, collapses keep the
// corner values as above. False when it was stopped or memory ran out; the
// lists are then not whole.
template <class Tri>
bool SM_ProgressiveMesh(SM_List<SM_Vector>& vertices, SM_List<Tri>& triangles, SM_List<int>& collapseMap,
                        SM_List<int>& permutation, SM_CornerValues* values = nullptr);
// Moves every vertex to its new number and renumbers the triangles' corners.
template <class Tri>
void SM_PermuteVertices(SM_List<int>& permutation, int vertexCount, int triangleCount, SM_List<SM_Vector>& vertices,
                        SM_List<Tri>& triangles);
extern template bool SM_ProgressiveMesh(SM_List<SM_Vector>&, SM_List<SM_Tridata>&, SM_List<int>&, SM_List<int>&,
                                       SM_CornerValues*);
extern template bool SM_ProgressiveMesh(SM_List<SM_Vector>&, SM_List<SM_TriCorners>&, SM_List<int>&, SM_List<int>&,
                                       SM_CornerValues*);
extern template void SM_PermuteVertices(SM_List<int>&, int, int, SM_List<SM_Vector>&, SM_List<SM_Tridata>&);
extern template void SM_PermuteVertices(SM_List<int>&, int, int, SM_List<SM_Vector>&, SM_List<SM_TriCorners>&);
// What vertex a (new numbering) becomes when vertices 0 .. budget - 1 remain.
int SM_Map(int a, int budget, SM_List<int>& collapseMap);

struct tag_DXF_LAYER;
struct tag_DXF_DATA;
struct tag_FVECTORS;
struct tag_EDGES;
struct tag_CONNECTS;

// One mesh chunk of the running polygon reduction.
struct tag_POLY_REDUCE {
  tag_DXF_LAYER* layer = nullptr;
  tag_DXF_DATA* chunk = nullptr;
  SM_List<SM_Vector> vertices;      // in the new numbering, with open-edge flags
  // One per face, corners in the new numbering; the face of the same place
  // holds the rest (normals, texture coordinates, colours).
  SM_List<SM_TriCorners> triangles;
  SM_List<int> collapseMap;
  int32_t vertexCount = 0, faceCount = 0;
  // The unreduced arrays while a save writes the reduced mesh.
  int32_t savedVertexCapacity = 0, savedEdgeCapacity = 0, savedFaceCapacity = 0;
  int32_t savedVertexCount = 0, savedEdgeCount = 0, savedFaceCount = 0;
  tag_FVECTORS* savedVertices = nullptr;
  tag_EDGES* savedEdges = nullptr;
  tag_CONNECTS* savedFaces = nullptr;
  // The collapse map resolved for one budget (-1: none yet), so a redraw maps each vertex once.
  int32_t mappedBudget = -1;
  int32_t* mapped = nullptr;
  // Where the chunk has corner values: per triangle corner 3k + s, the first
  // of its steps (3 x faceCount + 1 entries), and the steps, each the vertex
  // the corner came to stand on and the triangle corner whose value it took.
  // The budget never goes below `floor`.
  std::vector<int32_t> stepStart;
  std::vector<std::pair<int32_t, int32_t>> steps;
  int32_t floor = 0;
  // Whether OK wrote the reduced mesh into the chunk.
  bool written = false;
  ~tag_POLY_REDUCE() { std::free(mapped); }
};
