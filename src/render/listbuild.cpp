// Building a layer's display lists: the rebuild pass, the general builder,
// the list makers (a new list every 50,000 primitives) and the emitters.
#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <new>
#include <unordered_set>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "app/dialog_globals.h"
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "geometry/flat_normal.h"
#include "meshops/meshops_part.h"
#include "meshops/reduced_draw.h"
#include "meshops/tool_settings.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/records.h"
#include "model/setting_scope.h"
#include "model/spare_pages.h"
#include "platform/win32/messages.h"
#include "render/closed_solids.h"
#include "render/render_settings.h"
#include "render/render_util.h"
#include "render/run_planes.h"
#include "render/shared_quads.h"
#include "render/vexaogl.h"
#include "ui/ui_part.h"
#include "view/view_settings.h"

namespace {
// The reduced meshes of polygon reduction, drawn into the list being built.
class TReducedToGL final : public TReducedDraw {
 public:
  void Begin() override { glBegin(GL_TRIANGLES); }
  void Normal(float x, float y, float z) override { glNormal3f(x, y, z); }
  void TexCoord(float u, float v) override { glTexCoord2f(u, v); }
  void Vertex(float x, float y, float z) override { glVertex3f(x, y, z); }
  void End() override { glEnd(); }
};

constexpr int kPrimitivesPerList = 50000;

// The vertex as the makers send it: the adjust-layers preview scales it
// about the layer's pivot while that tool runs.
tag_POYNT Emitted(const TVexaBase* core, const tag_DXF_LAYER* layer, const tag_FVECTOR* v) {
  tag_POYNT p{v->x, v->y, v->z};
  const tag_OBJECT_DATA* m = core->currentModel;
  if (layer && m && AdjustMode(m->toolMode)) {
    const double* pivot = layer->position;
    p.x = (p.x - pivot[0]) * layer->layerScale[0] + pivot[0];
    p.y = (p.y - pivot[1]) * layer->layerScale[1] + pivot[1];
    p.z = (p.z - pivot[2]) * layer->layerScale[2] + pivot[2];
  }
  return p;
}

// While faces go into arrays: the values the list's glColor, glNormal and
// glTexCoord commands would have made current, taken by each corner.
struct TArrayCorner {
  float colour[4] = {}, normal[3] = {}, uv[2] = {};
  bool colourSet = false, uvSet = false;
  size_t cornersAhead = 0;  // room the open arrays take at their first corner
};
TArrayCorner gArrayCorner;

// Arrays that ran out of memory part way: cut back to the corners of the
// primitives they hold whole, every array to the same count.
void Keep_Whole_Primitives(TVexaOGL::TListArrays& a) {
  a.corners -= a.corners % (a.primitive == GL_QUADS ? 4 : 3);
  const size_t n = size_t(a.corners);
  a.xyz.resize(std::min(a.xyz.size(), n * 3));
  a.normals.resize(std::min(a.normals.size(), n * 3));
  if (a.colourFrom >= a.corners || a.colours.size() < n * 4) a.colourFrom = -1, a.colours.clear();
  a.colours.resize(a.colourFrom < 0 ? 0 : n * 4);
  if (a.uvFrom >= a.corners || a.uv.size() < n * 2) a.uvFrom = -1, a.uv.clear();
  a.uv.resize(a.uvFrom < 0 ? 0 : n * 2);
}

constexpr size_t kMostRuns = 64;

// The corners of the list's primitives, k each, moved into runs (run[p]
// names primitive p's, in the order of `normals`), each primitive's corners
// kept in order; the runs' ends and normals set and the normals array dropped.
std::vector<float> gRunScratch;  // the corners in run order, kept warm between lists
void Put_In_Runs(TVexaOGL::TListArrays& a, const std::vector<uint8_t>& run,
                 const std::vector<std::array<float, 3>>& normals, int k) {
  if (run.empty()) return;
  std::vector<int> ends(normals.size(), 0);
  for (uint8_t r : run) ends[r] += k;
  for (size_t r = 1; r < ends.size(); ++r) ends[r] += ends[r - 1];
  if (normals.size() > 1) {
    std::vector<int> at(normals.size(), 0);
    for (size_t r = 1; r < at.size(); ++r) at[r] = ends[r - 1];
    const size_t floats = size_t(k) * 3;
    gRunScratch.resize(run.size() * floats);
    for (size_t p = 0; p < run.size(); ++p) {
      std::copy_n(a.xyz.data() + p * floats, floats, gRunScratch.data() + size_t(at[run[p]]) * 3);
      at[run[p]] += k;
    }
    std::copy(gRunScratch.begin(), gRunScratch.end(), a.xyz.begin());
  }
  std::copy_n(normals[run.back()].data(), 3, a.lastNormal);
  a.runEnds = std::move(ends);
  for (const auto& normal : normals) a.runNormals.insert(a.runNormals.end(), normal.begin(), normal.end());
  std::vector<float>().swap(a.normals);
}

// A list's primitives of one normal at all their corners are put in runs
// of one normal, each primitive's corners kept in order and the runs in the
// order their normals first came; the normals go. Arrays whose primitives
// have more normals than kMostRuns, or a colour or texture coordinate, stay
// as they are.
void Run_By_Normal(TVexaOGL::TListArrays& a) {
  const int k = a.primitive == GL_QUADS ? 4 : a.primitive == GL_TRIANGLES ? 3 : 0;
  if (!k || a.corners <= 0 || a.colourFrom >= 0 || a.uvFrom >= 0 || a.normals.size() != size_t(a.corners) * 3) return;
  const float* n = a.normals.data();
  std::vector<std::array<float, 3>> normals;
  std::vector<uint8_t> run(size_t(a.corners / k));
  for (int p = 0; p < a.corners / k; ++p) {
    const float* c = n + size_t(p) * size_t(k) * 3;
    for (int j = 1; j < k; ++j)
      if (c[3 * j] != c[0] || c[3 * j + 1] != c[1] || c[3 * j + 2] != c[2]) return;
    const std::array<float, 3> normal{c[0], c[1], c[2]};
    size_t r = 0;
    while (r < normals.size() && std::memcmp(normals[r].data(), normal.data(), sizeof normal) != 0) ++r;
    if (r == normals.size()) {
      if (normals.size() == kMostRuns) return;
      normals.push_back(normal);
    }
    run[size_t(p)] = uint8_t(r);
  }
  Put_In_Runs(a, run, normals, k);
}

// Plain faces of a triangle list take their run as they go in: a byte a
// face and the list's normals so far, in the order they first came, rather
// than a normal at each corner sorted out when the list closes. The arrays
// end as Run_By_Normal would leave them. A face with the normal past
// kMostRuns, or a corner sent with its own values, puts the normals in at
// every corner after all, and the list closes as any other.
struct TFaceRuns {
  bool on = false;
  std::vector<std::array<float, 3>> normals;
  std::vector<uint8_t> faceRun;  // per face in the arrays
  uint8_t last = 0;
  // A traced photograph's faces turn from one normal to another face by
  // face: the run a normal of each hash last took, 1 up, 0 for none.
  uint8_t seen[64] = {};
  void Start(size_t faces) {
    normals.clear(), faceRun.clear(), last = 0;
    std::memset(seen, 0, sizeof seen);
    try {
      faceRun.reserve(faces);
      on = true;
    } catch (const std::bad_alloc&) {
      // The faces send their normals at every corner.
    }
  }
  // Bit for bit, as the runs are told apart: -0 is not 0.
  static bool Same(const std::array<float, 3>& a, const float n[3]) {
    for (int k = 0; k < 3; ++k)
      if (std::bit_cast<uint32_t>(a[size_t(k)]) != std::bit_cast<uint32_t>(n[k])) return false;
    return true;
  }
  // The face's run, or -1 when a new normal finds no room.
  int Run_Of(const float n[3]) {
    if (!normals.empty() && Same(normals[last], n)) return last;
    const uint32_t hash = std::bit_cast<uint32_t>(n[0]) * 0x9E3779B1u ^ std::bit_cast<uint32_t>(n[1]) * 0x85EBCA77u ^
                          std::bit_cast<uint32_t>(n[2]) * 0xC2B2AE3Du;
    uint8_t& at = seen[hash >> 26];
    size_t r = at ? at - 1u : 0;
    if (!at || !Same(normals[r], n)) {
      r = 0;
      while (r < normals.size() && !Same(normals[r], n)) ++r;
      if (r == normals.size()) {
        if (normals.size() == kMostRuns) return -1;
        normals.push_back({n[0], n[1], n[2]});
      }
      at = uint8_t(r + 1);
    }
    last = uint8_t(r);
    return int(r);
  }
};
TFaceRuns gFaceRuns;

// While every layer's lists are made together in the plain view: the quads
// the layers hold back to back are gathered as the faces go in (each face
// that keeps its run numbered in turn), and the lists' runs wait for the
// pairs, their faces of shared quads to run apart (run_planes.h).
struct TWaitingRuns {
  uint32_t id;     // the list's arrays
  uint32_t first;  // its first face's number
  std::vector<uint8_t> faceRun;
  std::vector<std::array<float, 3>> normals;
};
struct TQuadPairing {
  bool on = false;      // this rebuild pairs
  bool gather = false;  // the faces going in now are gathered
  uint32_t faces = 0;   // numbered so far
  uint32_t listFirst = 0;
  TSharedQuads quads;
  std::vector<const tag_DXF_LAYER*> layers;  // numbered as gathered
  std::vector<TWaitingRuns> waiting;
};
TQuadPairing gPairing;

// The normal at every corner of the faces in so far: the list goes on as one
// whose faces each sent theirs.
void Leave_Face_Runs(TVexaOGL::TListArrays& a) {
  TFaceRuns& f = gFaceRuns;
  if (!f.on) return;
  // Made whole before it replaces the empty array: a normal for every corner or none.
  std::vector<float> normals;
  normals.reserve(std::max(gArrayCorner.cornersAhead * 3, f.faceRun.size() * 9));
  for (uint8_t r : f.faceRun)
    for (int k = 0; k < 3; ++k) normals.insert(normals.end(), f.normals[r].begin(), f.normals[r].end());
  a.normals.swap(normals);
  f.on = false;
}

// The runs of a list whose plain faces kept theirs (run_planes.h).
void Close_Face_Runs(TVexaOGL::TListArrays& a) {
  TFaceRuns& f = gFaceRuns;
  f.on = false;
  f.faceRun.resize(size_t(a.corners / 3));
  Put_Faces_In_Plane_Runs(a, f.faceRun, f.normals, {}, gRunScratch);
}

// The open list of one maker call and its split every 50,000 primitives.
// With `arrays` (at most that many primitives) the primitives go into the
// list's vertex arrays and the list itself stays empty.
class TListSplitter {
 public:
  TListSplitter(TVexaOGL& r, tag_DXF_LAYER* layer, int kind, GLenum primitive, int* listsMade, int64_t arrays = -1)
      : r_(r), layer_(layer), kind_(kind), primitive_(primitive), made_(listsMade), arrays_(arrays) {}
  ~TListSplitter() { Close(); }
  // Before each primitive; false when no list could be had.
  bool Next() {
    if (failed_) return false;
    if (count_ % kPrimitivesPerList == 0) {
      Close();
      const uint32_t id = r_.Get_ListName_NewList(layer_, kind_, *made_);
      if (!id) {
        failed_ = true;
        return false;
      }
      ++*made_;
      open_ = true;
      r_.Begin_List_Bounds(id);
      r_.openArrays = nullptr;
      gFaceRuns.on = false;
      id_ = id;
      gPairing.quads.Break();
      gPairing.listFirst = gPairing.faces;
      if (arrays_ >= 0) {
        try {
          TVexaOGL::TListArrays& a = r_.listArrays[id];
          a = TVexaOGL::TListArrays{};
          a.primitive = primitive_;
          r_.openArrays = &a;
          const int64_t ahead = std::clamp<int64_t>(arrays_ - count_, 0, kPrimitivesPerList);
          gArrayCorner.cornersAhead = size_t(ahead) * (primitive_ == GL_QUADS ? 4 : 3);
          if (primitive_ == GL_TRIANGLES && !Placed()) gFaceRuns.Start(size_t(ahead));
        } catch (const std::bad_alloc&) {
          // No room for the arrays: this list is compiled as before.
        }
      }
      if (!r_.openArrays) glBegin(primitive_);
    }
    ++count_;
    return true;
  }
  bool Failed() const { return failed_; }
  // The vertex editor rewrites its layer's corners where they were put.
  bool Placed() const { return r_.editPlaces.recording && r_.editPlaces.layer == layer_; }
  // The place in the chain of the list the last primitive went into.
  int Ordinal() const { return *made_ - 1; }
  void Close() {
    if (!open_) return;
    if (TVexaOGL::TListArrays* a = arrays_ >= 0 ? r_.openArrays : nullptr) {
      if (a->full) Keep_Whole_Primitives(*a);
      try {
        if (gFaceRuns.on && gPairing.gather)
          Wait_For_Pairs();
        else if (gFaceRuns.on)
          Close_Face_Runs(*a);
        else if (!Placed())
          Run_By_Normal(*a);
      } catch (const std::bad_alloc&) {
        // The arrays keep their normals.
      }
      // Room taken for faces a filter left out goes back.
      for (std::vector<float>* v : {&a->xyz, &a->normals, &a->colours, &a->uv})
        if (v->capacity() > v->size() + v->size() / 4) v->shrink_to_fit();
      r_.openArrays = nullptr;
    } else {
      glEnd();
    }
    glEndList();
    r_.End_List_Bounds();
    open_ = false;
  }

 private:
  TVexaOGL& r_;
  tag_DXF_LAYER* layer_;
  int kind_;
  GLenum primitive_;
  int* made_;
  int64_t arrays_;
  int count_ = 0;
  uint32_t id_ = 0;
  bool open_ = false, failed_ = false;
  // The runs wait for the pairs, or are made now should there be no room.
  void Wait_For_Pairs() {
    TFaceRuns& f = gFaceRuns;
    try {
      gPairing.waiting.push_back({id_, gPairing.listFirst, {}, {}});
    } catch (const std::bad_alloc&) {
      return Close_Face_Runs(*r_.openArrays);
    }
    gPairing.waiting.back().faceRun.swap(f.faceRun);
    gPairing.waiting.back().normals.swap(f.normals);
    f.on = false;
  }
};

// Notes where a face went for the vertex editor's moves (TEditPlaces); a
// face it cannot place in arrays makes the record useless.
void Note_Face_Place(TVexaOGL& r, const tag_DXF_DATA* c, int face, int ordinal, int cornersBefore, int& chunkAt) {
  TVexaOGL::TEditPlaces& p = r.editPlaces;
  if (!p.recording) return;
  chunkAt = p.Chunk_Of(c, chunkAt);
  const TVexaOGL::TListArrays* a = r.openArrays;
  const bool drawn = a && a->corners == cornersBefore + 3;
  if (chunkAt < 0 || !a || ordinal < 0 ||
      uint32_t(ordinal) >= TVexaOGL::TEditPlaces::kNoSlot / TVexaOGL::TEditPlaces::kSlotsPerList) {
    p.Clear();
    return;
  }
  std::vector<uint32_t>& slots = p.chunks[size_t(chunkAt)].faceSlot;
  if (face >= 0 && size_t(face) < slots.size() && drawn)
    slots[size_t(face)] = uint32_t(ordinal) * TVexaOGL::TEditPlaces::kSlotsPerList + uint32_t(cornersBefore);
}

// Status-bar progress of a rebuild over many elements: compiling the lists
// of a million triangles takes seconds, which would otherwise pass with
// nothing on screen after the read.
constexpr int64_t kListProgressFrom = 200000;
struct TListBuildProgress {
  TVexaBase* core = nullptr;  // null: nothing shown
  int64_t total = 0, done = 0, next = 0;
  void Start(TVexaBase* c, int64_t elements) {
    core = elements >= kListProgressFrom ? c : nullptr;
    total = elements, done = 0, next = 0;
    Tick(0);
  }
  void Tick(int64_t n) {
    if (!core || (done += n) < next) return;
    const int percent = int(done * 100 / total);
    char text[64];
    std::snprintf(text, sizeof text, "Building Display Lists: %3d %% complete", percent > 100 ? 100 : percent);
    core->SetStatusbarText(text);
    next = done + total / 10;
  }
  void Finish() {
    if (core) core->SetStatusbarText(nullptr);
    core = nullptr;
  }
};
TListBuildProgress gListBuildProgress;

// What a layer's lists send: faces of mesh chunks, edges of line chunks,
// vertices of point chunks.
int64_t LayerListElements(const tag_OBJECT_DATA* m, const tag_DXF_LAYER* layer) {
  int64_t n = 0;
  ForEachLayerChunk(m, layer, [&](const tag_DXF_DATA* c) {
    if (!c->vertexs) return;
    n += c->faces ? c->faceCount : c->edges ? c->edgeCount : c->vertexCount;
  });
  return n;
}

bool FaceTaken(int filter, const tag_CONNECT* f) {
  if (filter == 0) return true;
  if (filter >= 1 && filter <= 4) return f->triStateFlag == filter - 1;
  return false;
}

void EmitNormal(const TVexaOGL& r, float x, float y, float z) {
  if (!r.openArrays) return glNormal3f(x, y, z);
  float* n = gArrayCorner.normal;
  n[0] = x, n[1] = y, n[2] = z;
}

void EmitColour(const TVexaOGL& r, const float c[4]) {
  if (!r.openArrays) return glColor4f(c[0], c[1], c[2], c[3]);
  std::copy(c, c + 4, gArrayCorner.colour);
  gArrayCorner.colourSet = true;
}

void EmitTexCoord(const TVexaOGL& r, float u, float v) {
  if (!r.openArrays) return glTexCoord2f(u, v);
  gArrayCorner.uv[0] = u, gArrayCorner.uv[1] = v;
  gArrayCorner.uvSet = true;
}

void Grow_Room(std::vector<float>& to, size_t n, size_t reserve) {
  to.reserve(std::max(reserve, 2 * to.size() + n));
  // Written whole: its pages in one call rather than a fault each.
  Model_Populate(to.data() + to.size(), uint64_t(to.capacity() - to.size()) * sizeof(float));
}

// Room for n more floats, `reserve` in all when the array grows first.
inline void Make_Room(std::vector<float>& to, size_t n, size_t reserve) {
  if (to.capacity() - to.size() < n) Grow_Room(to, n, reserve);
}

void PutFloats(std::vector<float>& to, const float* from, int n, size_t reserve) {
  Make_Room(to, size_t(n), reserve);
  to.insert(to.end(), from, from + n);
}

void AppendCorner(TVexaOGL::TListArrays& a, const float v[3]) {
  if (a.full) return;
  const TArrayCorner& c = gArrayCorner;
  const size_t corners = c.cornersAhead;
  try {
    Leave_Face_Runs(a);
    PutFloats(a.xyz, v, 3, corners * 3);
    PutFloats(a.normals, c.normal, 3, corners * 3);
    if (c.colourSet) {
      if (a.colourFrom < 0) a.colourFrom = a.corners, a.colours.resize(size_t(a.corners) * 4);
      PutFloats(a.colours, c.colour, 4, corners * 4);
    }
    if (c.uvSet) {
      if (a.uvFrom < 0) a.uvFrom = a.corners, a.uv.resize(size_t(a.corners) * 2);
      PutFloats(a.uv, c.uv, 2, corners * 2);
    }
    ++a.corners;
  } catch (const std::bad_alloc&) {
    // A paint must not end the program: the layer shows what fitted.
    a.full = true;
  }
}

// Flat_Normal of the face's corners, in the view's axes (x, z, -y).
void Plain_Face_Normal(const tag_FVECTOR* const v[3], float n[3]) {
  const double p[3][3] = {{v[0]->x, v[0]->y, v[0]->z}, {v[1]->x, v[1]->y, v[1]->z}, {v[2]->x, v[2]->y, v[2]->z}};
  float f[3];
  Flat_Normal(p[0], p[1], p[2], f);
  n[0] = f[0], n[1] = f[2], n[2] = -f[1];
}

// A face's corners in the view's axes (x, z, -y), as my_double_to_float makes
// them. Face_Corners notes them in the list's bounds and leaves the last in
// oglVertex; Append_Corners puts them at the end of xyz, which has the room.
#if defined(__SSE2__)
struct TFaceCorners {
  __m128 corner[3];  // and a spare lane each
};

inline __m128 Load3(const float p[3]) { return _mm_setr_ps(p[0], p[1], p[2], 0); }
inline void Store3(float p[3], __m128 v) {
  _mm_storel_pi(reinterpret_cast<__m64*>(p), v);
  _mm_store_ss(p + 2, _mm_movehl_ps(v, v));
}

// True when my_double_to_float keeps each coordinate as float() makes it:
// zero, or of a size between its limits (so no NaN either).
bool Plain_Coordinates(const __m128d xy[3], const __m128d z[3]) {
  const __m128d sign = _mm_set1_pd(-0.0), zero = _mm_setzero_pd();
  const __m128d least = _mm_set1_pd(3e-37), most = _mm_set1_pd(3e38);
  const __m128d pairs[5] = {xy[0], xy[1], xy[2], _mm_unpacklo_pd(z[0], z[1]), z[2]};
  __m128d clamped = zero;
  for (const __m128d& p : pairs) {
    const __m128d a = _mm_andnot_pd(sign, p);
    clamped = _mm_or_pd(clamped, _mm_andnot_pd(_mm_cmpeq_pd(a, zero), _mm_cmplt_pd(a, least)));
    clamped = _mm_or_pd(clamped, _mm_cmpnle_pd(a, most));
  }
  return _mm_movemask_pd(clamped) == 0;
}

// Note_List_Vertex of the three corners at once, none of them NaN. Of equal
// values (0 and -0) the first noted stays, as one by one: _mm_min_ps(a, b)
// is a < b ? a : b.
void Note_Face_Bounds(TVexaOGL::TListBounds& b, const TFaceCorners& c) {
  __m128 lo = _mm_min_ps(c.corner[2], _mm_min_ps(c.corner[1], c.corner[0]));
  __m128 hi = _mm_max_ps(c.corner[2], _mm_max_ps(c.corner[1], c.corner[0]));
  if (!b.empty) lo = _mm_min_ps(lo, Load3(b.lo)), hi = _mm_max_ps(hi, Load3(b.hi));
  Store3(b.lo, lo), Store3(b.hi, hi);
  b.empty = false;
}

// A vertex's x and y are read as one pair.
static_assert(offsetof(tag_FVECTOR, y) == offsetof(tag_FVECTOR, x) + sizeof(double) &&
              offsetof(tag_FVECTOR, z) == offsetof(tag_FVECTOR, y) + sizeof(double));

void Face_Corners(TVexaOGL& r, const tag_FVECTOR* const v[3], TFaceCorners& c) {
  __m128d xy[3], z[3];
  for (int k = 0; k < 3; ++k) xy[k] = _mm_loadu_pd(&v[k]->x), z[k] = _mm_load_sd(&v[k]->z);
  if (Plain_Coordinates(xy, z)) {
    const __m128d flip = _mm_set_sd(-0.0);
    // (x, z) and (-y, y) of each.
    for (int k = 0; k < 3; ++k)
      c.corner[k] = _mm_movelh_ps(_mm_cvtpd_ps(_mm_unpacklo_pd(xy[k], z[k])),
                                  _mm_cvtpd_ps(_mm_xor_pd(_mm_unpackhi_pd(xy[k], xy[k]), flip)));
    if (r.boundedList) Note_Face_Bounds(r.openBounds, c);
  } else {
    for (int k = 0; k < 3; ++k) {
      const float p[4] = {my_double_to_float(v[k]->x), my_double_to_float(v[k]->z), my_double_to_float(-v[k]->y), 0};
      r.Note_List_Vertex(p);
      c.corner[k] = _mm_loadu_ps(p);
    }
  }
  Store3(r.oglVertex, c.corner[2]);
}

void Append_Corners(std::vector<float>& xyz, const TFaceCorners& c) {
  const size_t at = xyz.size();
  xyz.resize(at + 9);
  float* to = xyz.data() + at;
  // Each corner's spare lane is written over by the next.
  _mm_storeu_ps(to, c.corner[0]);
  _mm_storeu_ps(to + 3, c.corner[1]);
  Store3(to + 6, c.corner[2]);
}
#else
// Corner by corner.
struct TFaceCorners {
  float xyz[9];
};

void Face_Corners(TVexaOGL& r, const tag_FVECTOR* const v[3], TFaceCorners& c) {
  for (int k = 0; k < 3; ++k) {
    float* p = c.xyz + 3 * k;
    p[0] = my_double_to_float(v[k]->x), p[1] = my_double_to_float(v[k]->z), p[2] = my_double_to_float(-v[k]->y);
    r.Note_List_Vertex(p);
  }
  std::copy_n(c.xyz + 6, 3, r.oglVertex);
}

void Append_Corners(std::vector<float>& xyz, const TFaceCorners& c) { xyz.insert(xyz.end(), c.xyz, c.xyz + 9); }
#endif

// A face that sends only its corners and its normal, straight into the
// open arrays: a traced photograph's lists take ten million of them.
void Append_Plain_Face(TVexaOGL& r, const Paged_At<tag_FVECTORS>::Fixed& vertex, const tag_CONNECT* f) {
  const tag_FVECTOR* v[3];
  for (int k = 0; k < 3; ++k)
    if (!(v[k] = vertex(f->verts[k]))) return;
  TVexaOGL::TListArrays& a = *r.openArrays;
  if (a.full) return;
  // Written where the corners' normal is kept, rather than copied there.
  const float* normal = gArrayCorner.normal;
  Plain_Face_Normal(v, gArrayCorner.normal);
  TFaceCorners corners;
  Face_Corners(r, v, corners);
  const size_t before = a.xyz.size();
  try {
    Make_Room(a.xyz, 9, gArrayCorner.cornersAhead * 3);
    // In while the corners are at hand; taken out again should the normal find no room.
    Append_Corners(a.xyz, corners);
    const int run = gFaceRuns.on ? gFaceRuns.Run_Of(normal) : -1;
    if (run >= 0) {
      gFaceRuns.faceRun.push_back(uint8_t(run));
      if (gPairing.gather)
        gPairing.quads.Face(gPairing.faces++, uint16_t(gPairing.layers.size() - 1), vertex.array, f->verts,
                            a.xyz.data() + before);
    } else {
      Leave_Face_Runs(a);
      Make_Room(a.normals, 9, gArrayCorner.cornersAhead * 3);
      for (int k = 0; k < 3; ++k) a.normals.insert(a.normals.end(), normal, normal + 3);
    }
    a.corners += 3;
  } catch (const std::bad_alloc&) {
    a.xyz.resize(before);
    a.full = true;
  }
}

void SendVertex(TVexaOGL& r, const tag_POYNT& p) {
  r.oglVertex[0] = my_double_to_float(p.x);
  r.oglVertex[1] = my_double_to_float(p.z);
  r.oglVertex[2] = my_double_to_float(-p.y);
  if (r.openArrays)
    AppendCorner(*r.openArrays, r.oglVertex);
  else
    glVertex3f(r.oglVertex[0], r.oglVertex[1], r.oglVertex[2]);
  r.Note_List_Vertex(r.oglVertex);
}
}  // namespace

void TVexaOGL::Create_DisplayLists() {
  if (!contextReady) return;
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!m) return;
  const int dirty = m->displayListsDirty;
  bool rebuilt = false;
  // Only the general builder reports; the tool builders run on what a tool shows.
  int64_t elements = 0;
  if (!(m->toolMode >= kToolModifyQuads && m->toolMode <= kToolOutlines) && !m->triangleToolMode)
    for (tag_DXF_LAYER* l = PassLayers(m); l; l = l->next)
      if (dirty == 1 || (dirty == 2 && l->listDirty)) elements += LayerListElements(m, l);
  gListBuildProgress.Start(vexa_, elements);
  int64_t faces = 0;
  for (const tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) faces += l->meshFaceTotal;
  // Every work area's layers are judged, whatever their size: closed ones
  // are drawn culled, and a wall two of them hold back to back is not drawn
  // (CallStatueList).
  gPairing.on = dirty == 1 && Pairs_Shared_Quads();
  if (gPairing.on) gPairing.quads.Reserve(size_t(faces / 2));
  bool whole = true;
  for (tag_DXF_LAYER* l = PassLayers(m); l; l = l->next) {
    // A session that ends needs no more lists; the rest stay owed.
    if (SessionEndRequested()) {
      whole = false;
      break;
    }
    if (!(dirty == 1 || (dirty == 2 && l->listDirty))) continue;
    if (m->toolMode >= kToolVertexColours && m->toolMode <= kToolOutlines && dirty == 2 && l->listDirty == 2)
      Create_DisplayList_Edit_Marks(l);
    else if (m->toolMode >= kToolVertexColours && m->toolMode <= kToolOutlines && dirty == 2 && l->listDirty == 3)
      Create_DisplayList_Edit_Moved(l);
    else if (m->toolMode >= kToolVertexColours && m->toolMode <= kToolOutlines)
      Create_DisplayList_Edit(l);
    else if (m->toolMode == kToolModifyQuads)
      Create_DisplayList_ModifyQuads(l);
    else if (m->triangleToolMode)
      Create_DisplayList_TriangleSelect(l);
    else
      Create_DisplayList_General(l);
    Check_For_OGL_Error();
    l->listDirty = 0;
    Forget_Changed_Faces(l);
    rebuilt = true;
  }
  if (gPairing.on) Finish_Shared_Runs(whole);
  gListBuildProgress.Finish();
  std::vector<float>().swap(gRunScratch);
  if (rebuilt && vexa_->set.view.showObjectBox) vexa_->Ui().objectBoxRebuild = 1;
}

// Whether this rebuild of every layer's lists looks for the quads layers
// share back to back: only in the plain view, where the layers' faces are
// drawn as the model holds them.
bool TVexaOGL::Pairs_Shared_Quads() const {
  const tag_OBJECT_DATA* m = vexa_->currentModel;
  return m && !m->toolMode && !m->triangleToolMode && !triangleSelectState && !editPlaces.recording;
}

namespace {
// A waiting list's runs made, its faces of shared quads (bit set in
// `marks` by face number) in runs of their own after the others.
void Finish_Runs(TVexaOGL::TListArrays& a, TWaitingRuns& w, const std::vector<uint64_t>& marks) {
  w.faceRun.resize(size_t(a.corners / 3));
  const size_t runs = w.normals.size();
  std::vector<uint8_t> shared(runs, 0), apart(runs, 0);
  for (size_t f = 0; f < w.faceRun.size(); ++f) {
    const size_t face = w.first + f;
    if (face / 64 >= marks.size() || !(marks[face / 64] >> face % 64 & 1)) continue;
    uint8_t& r = w.faceRun[f];
    if (!apart[r]) {
      apart[r] = uint8_t(w.normals.size());
      w.normals.push_back(w.normals[r]);
      shared.push_back(1);
    }
    r = apart[r];
  }
  Put_Faces_In_Plane_Runs(a, w.faceRun, w.normals, shared, gRunScratch);
}

// Which pairs of the layers gathered share quads: a table of them, or a
// set when the layers are too many for one.
class TLayerPairs {
 public:
  explicit TLayerPairs(size_t layers) : n_(layers) {
    if (n_ <= 2048) table_.assign(n_ * n_, 0);
  }
  void Add(uint16_t a, uint16_t b) {
    if (a > b) std::swap(a, b);
    if (!table_.empty())
      table_[a * n_ + b] = 1;
    else
      set_.insert(uint32_t(a) << 16 | b);
  }
  template <class F>
  void Each(F&& f) const {
    if (!table_.empty()) {
      for (size_t a = 0; a < n_; ++a)
        for (size_t b = a; b < n_; ++b)
          if (table_[a * n_ + b]) f(a, b);
    } else {
      for (uint32_t k : set_) f(size_t(k >> 16), size_t(k & 0xFFFF));
    }
  }

 private:
  size_t n_;
  std::vector<uint8_t> table_;
  std::unordered_set<uint32_t> set_;
};

// The layer whose faces go in next is numbered for the pairs; false when
// there are too many to number.
bool Number_Layer(const tag_DXF_LAYER* layer) {
  if (gPairing.layers.size() >= TSharedQuads::kMostLayers) return false;
  try {
    gPairing.layers.push_back(layer);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}
}  // namespace

// The pairs of the quads gathered: both quads' faces marked, and each pair's
// layers partners; then every waiting list's runs made. The pairs are kept
// only when every layer's lists were made.
void TVexaOGL::Finish_Shared_Runs(bool whole) {
  bool kept = whole;
  std::vector<uint64_t> marks;
  sharedPartners.clear();
  try {
    marks.assign(size_t(gPairing.faces) / 64 + 1, 0);
    TLayerPairs pairs(gPairing.layers.size());
    auto mark = [&](uint32_t face) { marks[face / 64] |= uint64_t(1) << face % 64; };
    kept = gPairing.quads.Pairs([&](uint32_t a, uint16_t la, uint32_t b, uint16_t lb) {
      mark(a), mark(a + 1), mark(b), mark(b + 1);
      pairs.Add(la, lb);
    }) && kept;
    pairs.Each([&](size_t a, size_t b) {
      const tag_DXF_LAYER* la = gPairing.layers[a];
      const tag_DXF_LAYER* lb = gPairing.layers[b];
      sharedPartners[la].push_back(lb);
      if (la != lb) sharedPartners[lb].push_back(la);
    });
  } catch (const std::bad_alloc&) {
    kept = false;
  }
  if (!kept) std::vector<uint64_t>().swap(marks);
  for (TWaitingRuns& w : gPairing.waiting) {
    const auto it = listArrays.find(w.id);
    if (it == listArrays.end()) continue;
    try {
      Finish_Runs(it->second, w, marks);
    } catch (const std::bad_alloc&) {
      kept = false;
    }
  }
  if (!kept) sharedPartners.clear();
  sharedQuadsKept = kept;
  gPairing = TQuadPairing{};
}

void TVexaOGL::Create_DisplayList_General(tag_DXF_LAYER* layer) {
  if (!contextReady || !layer) return;
  tag_OBJECT_DATA* m = vexa_->currentModel;
  bool mesh = false, lines = false, points = false;
  ForEachLayerChunk(m, layer, [&](tag_DXF_DATA* c) {
    if (!c->vertexs) return;
    if (!c->edges)
      points = true;
    else if (c->faces)
      mesh = true;
    else
      lines = true;
  });
  if (!mesh) Delete_ListName_3D(layer);
  if (!lines) Delete_ListName_2D(layer);
  if (!points) Delete_ListName_1D(layer);
  if (Is_ListName_3M(layer) || Is_ListName_3U1(layer) || Is_ListName_3U2(layer)) Delete_ListName_3M_3U1_3U2(layer);
  Delete_ListName_2S(layer);
  Delete_ListName_1S(layer);
  Delete_ListName_4P(layer);
  Delete_ListName_4NP(layer);
  Delete_ListName_3S(layer);
  Delete_ListName_4S(layer);
  if (!mesh && !lines && !points) {
    Free_DisplayList(layer);
    return;
  }
  const TVexaBase::tag_AREA_UI& ui = vexa_->AreaUi(m);
  const auto colours = Keep_For(layer->hasVertexColors);
  if (ui.alignMode && colours.Kept()) layer->hasVertexColors = 0;
  const int style = vexa_->set.render.oglDrawMode;
  const bool boxes = m->avMode == kAvNone && style == kStyleBoxes;
  if (mesh) {
    if (boxes) {
      Make_Bounding_Box(layer, kList3D);
    } else if (ui.polygonReduceActive) {
      if (const GLuint id = Get_ListName_3D(layer, 0)) {
        glNewList(id, listCompileMode);
        TReducedToGL gl;
        TReducedDrawTarget target(gl);
        vexa_->Meshops().Display_Polygon_Reduce_Legacy(layer, smoothShading);
        glEndList();
        // The edited layer's page shows the count its target draws.
        if (m->polyReduceList && layer == m->editLayer) vexa_->Dialogs().LayerEditDlg_SetReduceEdit(layer);
      }
    } else {
      Make_Object_3D(layer, kList3D);
      const bool toolActive = m->toolMode || ui.alignMode || m->triangleToolMode || ui.polygonReduceActive ||
                              ui.objectPageOpen || ui.surfaceExtrudeOpen || ExtrudeDlg;
      if (layer->hasVertexColors && !m->demActive && !toolActive && m->avMode != kAvPlaying &&
          (style == kStyleHiddenWire || style == kStyleFlatEdges || style == kStyleSmoothEdges)) {
        // The edge pass needs the mesh without its colour commands.
        const auto plain = Switch_For(layer->hasVertexColors, 0);
        Make_Object_3D(layer, kList3S);
      }
    }
  }
  if (lines) {
    if (!boxes)
      Make_Object_2D(layer);
    else if (!mesh)
      Make_Bounding_Box(layer, kList2D);
  }
  if (points) {
    if (!boxes)
      Make_Object_1D(layer);
    else if (!mesh && !lines)
      Make_Bounding_Box(layer, kList1D);
  }
}

void TVexaOGL::Make_Object_3D(tag_DXF_LAYER* layer, int kind) {
  if (!layer || !(kind == kList3D || kind == kList3M || kind == kList3U1 || kind == kList3U2 || kind == kList3S))
    return;
  tag_OBJECT_DATA* m = vexa_->currentModel;
  const int filter = triangleSelectState;
  int made = 0;
  // A chunk's faces count once: the quad passes walk a quad chunk twice.
  bool counted = true;
  gArrayCorner = TArrayCorner{};
  int64_t bound = 0;  // faces a pass can take at most
  bool quadChunks = false;
  ForEachLayerChunk(m, layer, [&](const tag_DXF_DATA* c) {
    if (c->faces) bound += c->faceCount;
    quadChunks = quadChunks || (c->faces && c->quadCount);
  });
  auto faces = [&](tag_DXF_DATA* c, auto&& take) {
    for (int i = 0; i < c->faceCount; ++i) {
      tag_CONNECT* f = Get_Connect(c->faces, i);
      if (f && FaceTaken(filter, f)) take(f, i);
      if (counted && (i & 0xFFFF) == 0xFFFF) gListBuildProgress.Tick(0x10000);
    }
  };
  // The vertex editor's face list records where each face goes.
  const bool record = editPlaces.recording && editPlaces.layer == layer && kind == kList3D;
  int chunkAt = 0;
  // A chunk whose faces send only their corners and normals takes the short way into the arrays.
  auto triangle = [&](TListSplitter& list, tag_DXF_DATA* c, tag_CONNECT* f, int i) {
    if (!list.Next()) return;
    const int before = openArrays ? openArrays->corners : -1;
    if (openArrays && !AdjustMode(m->toolMode) && !layer->hasVertexColors && !layer->hasTexels &&
        !(smoothShading && c->hasNormals))
      Append_Plain_Face(*this, Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now(), f);
    else
      AddObject_Triangle(c, f);
    if (record) Note_Face_Place(*this, c, i, list.Ordinal(), before, chunkAt);
    ++listItemCount;
  };
  // A layer without quads makes the same lists with quads shown or not:
  // judged, so that it may be drawn culled (a traced picture read after a
  // model with quads, which shows quads from then on).
  if (!vexa_->set.tools.showQuads || !quadChunks) {
    TListSplitter list(*this, layer, kind, GL_TRIANGLES, &made, bound);
    // Judged as the faces go in, their corners at hand. Lists a tool builds
    // may change in place: a layer is judged in the plain view only.
    const bool judge = kind == kList3D && filter == 0 && !m->toolMode && !list.Placed();
    const auto gather = Switch_For(gPairing.gather, gPairing.on && judge && Number_Layer(layer));
    TClosedSolids solids;
    ForEachLayerChunk(m, layer, [&](tag_DXF_DATA* c) {
      if (!c->faces || list.Failed()) return;
      if (!judge) return faces(c, [&](tag_CONNECT* f, int i) { triangle(list, c, f, i); });
      solids.Begin(c);
      faces(c, [&](tag_CONNECT* f, int i) {
        triangle(list, c, f, i);
        solids.Face(f);
      });
      solids.End();
    });
    list.Close();
    if (judge && !list.Failed()) Note_Closed_Solids(layer, solids.Closed());
    return;
  }
  // Quads on: plain chunks, the lone triangles of quad chunks, then the quads.
  for (int pass = 0; pass < 3; ++pass) {
    counted = pass != 1;
    TListSplitter list(*this, layer, kind, pass == 2 ? GL_QUADS : GL_TRIANGLES, &made, bound);
    ForEachLayerChunk(m, layer, [&](tag_DXF_DATA* c) {
      if (!c->faces || list.Failed()) return;
      const bool quads = c->quadCount != 0;
      if ((pass == 0) == quads) return;
      // Quads are not placed for the vertex editor's moves.
      if (quads && record) editPlaces.Clear();
      faces(c, [&](tag_CONNECT* f, int i) {
        if (pass == 0) {
          triangle(list, c, f, i);
          return;
        } else {
          if (f->quadPart != 1) return;
          const bool partnered = f->quadMate >= 1 && f->quadMate <= c->faceCount;
          if (pass == 1 ? f->quadMate != 0 : !partnered) return;
          if (!list.Next()) return;
          if (pass == 1)
            AddObject_Triangle(c, f);
          else
            AddObject_Quad(c, f);
        }
        ++listItemCount;
      });
    });
    if (list.Failed()) return;
  }
}

void TVexaOGL::Make_Object_2D(tag_DXF_LAYER* layer) {
  if (!layer) return;
  tag_OBJECT_DATA* m = vexa_->currentModel;
  int made = 0;
  TListSplitter list(*this, layer, kList2D, GL_LINES, &made);
  ForEachLayerChunk(m, layer, [&](tag_DXF_DATA* c) {
    if (!c->edges || c->faces || list.Failed()) return;
    for (int i = 0; i < c->edgeCount; ++i) {
      tag_EDGE* e = Get_Edge(c->edges, i);
      if (!e) continue;
      tag_FVECTOR* a = Get_Vertex(c->vertexs, e->startVertex);
      tag_FVECTOR* b = Get_Vertex(c->vertexs, e->endVertex);
      if (!a || !b || !list.Next()) continue;
      SendVertex(*this, Emitted(vexa_, layer, a));
      SendVertex(*this, Emitted(vexa_, layer, b));
      if ((i & 0xFFFF) == 0xFFFF) gListBuildProgress.Tick(0x10000);
    }
  });
}

void TVexaOGL::Make_Object_1D(tag_DXF_LAYER* layer) {
  if (!layer) return;
  tag_OBJECT_DATA* m = vexa_->currentModel;
  int made = 0;
  TListSplitter list(*this, layer, kList1D, GL_POINTS, &made);
  ForEachLayerChunk(m, layer, [&](tag_DXF_DATA* c) {
    if (!c->vertexs || c->edges || c->faces || list.Failed()) return;
    for (int i = 0; i < c->vertexCount; ++i) {
      tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
      if (!v || !list.Next()) continue;
      if (c->cloudColors)
        if (const tag_CLOUD_COLOR_RGB* col = Get_Cloud_Color(c->cloudColors, i)) glColor3f(col->r, col->g, col->b);
      SendVertex(*this, Emitted(vexa_, layer, v));
      if ((i & 0xFFFF) == 0xFFFF) gListBuildProgress.Tick(0x10000);
    }
  });
}

void TVexaOGL::Make_Bounding_Box(tag_DXF_LAYER* layer, int kind) {
  if (!layer || kind < kList3D || kind > kList1D) return;
  if (!Get_ListName_NewList(layer, kind, 0)) return;
  static constexpr int kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                        {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  glBegin(GL_LINES);
  for (const auto& e : kEdges)
    for (int end : e) SendVertex(*this, Emitted(vexa_, layer, &layer->boxCorners[end]));
  glEnd();
  glEndList();
}

void TVexaOGL::AddObject_Normal(tag_FVECTOR* a, tag_FVECTOR* b, tag_FVECTOR* c) {
  const tag_FNORMAL n = Get_Normal(a, b, c);
  EmitNormal(*this, n.x, n.z, -n.y);
}

namespace {
// One corner: colour, normal and texture coordinate as the face carries them, then the vertex.
struct TCornerSet {
  bool colours, normals, texels;
};

void SendCorner(TVexaOGL& r, const TVexaBase* core, const tag_DXF_LAYER* layer, const tag_FACE_EXTRA& f, int k,
                const tag_FVECTOR* v, const TCornerSet& set) {
  if (set.colours) EmitColour(r, f.colors[k]);
  if (set.normals) EmitNormal(r, f.normals[k][0], f.normals[k][2], -f.normals[k][1]);
  if (set.texels) EmitTexCoord(r, f.uv[k][0], f.uv[k][1]);
  SendVertex(r, Emitted(core, layer, v));
}

TCornerSet CornerSet(const TVexaOGL& r, const tag_DXF_DATA* chunk, const tag_CONNECT* f) {
  const tag_DXF_LAYER* owner = chunk->layer;
  return {owner && owner->hasVertexColors && f->vColorFlag, r.smoothShading && chunk->hasNormals != 0,
          owner && owner->hasTexels};
}

// The face's corner values, looked up only when a corner sends any.
tag_FACE_EXTRA CornerValues(const tag_DXF_DATA* chunk, const tag_CONNECT* f, const TCornerSet& set) {
  return Face_Extra(set.colours || set.normals || set.texels ? chunk->faces : nullptr, f);
}
}  // namespace

void TVexaOGL::AddObject_Triangle(tag_DXF_DATA* chunk, tag_CONNECT* face) {
  if (!chunk || !face) return;
  tag_FVECTOR* v[3];
  for (int k = 0; k < 3; ++k)
    if (!(v[k] = Get_Vertex(chunk->vertexs, face->verts[k]))) return;
  const TCornerSet set = CornerSet(*this, chunk, face);
  if (!set.normals) AddObject_Normal(v[0], v[1], v[2]);
  const tag_FACE_EXTRA& x = CornerValues(chunk, face, set);
  for (int k = 0; k < 3; ++k) SendCorner(*this, vexa_, chunk->layer, x, k, v[k], set);
}

void TVexaOGL::AddObject_Quad(tag_DXF_DATA* chunk, tag_CONNECT* face) {
  if (!chunk || !face || face->quadMate <= 0) return;
  tag_CONNECT* mate = Get_Connect(chunk->faces, face->quadMate - 1);
  if (!mate) return;
  tag_FVECTOR* v[4];
  for (int k = 0; k < 3; ++k)
    if (!(v[k] = Get_Vertex(chunk->vertexs, face->verts[k]))) return;
  if (!(v[3] = Get_Vertex(chunk->vertexs, mate->verts[1]))) return;
  const TCornerSet set = CornerSet(*this, chunk, face);
  if (!set.normals) AddObject_Normal(v[0], v[1], v[2]);
  const tag_FACE_EXTRA& x = CornerValues(chunk, face, set);
  for (int k = 0; k < 3; ++k) SendCorner(*this, vexa_, chunk->layer, x, k, v[k], set);
  SendCorner(*this, vexa_, chunk->layer, CornerValues(chunk, mate, set), 1, v[3], set);
}
