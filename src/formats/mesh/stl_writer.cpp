// STL output: ASCII solids of facets, or one binary block written in runs of
// a megabyte, its normals and records made a block of facets at a time.
#include "formats/mesh/rwstl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "app/vexabase.h"
#include "formats/kit/layer_chunks.h"
#include "formats/kit/line_writer.h"
#include "formats/kit/mesh_common.h"
#include "formats/kit/output_settings.h"
#include "formats/mesh/stl_internal.h"
#include "io/byte_writer.h"
#include "io/filescope.h"
#include "io/iotypes.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace {
// Element i as Get_Vertex and Get_Connect give it, without the call when
// the array is one block: the writer asks four times a facet.
template <class A>
typename A::Element* Element_At(A* a, int i, typename A::Element* (*get)(A*, int)) {
  if (!a || !a->block) return get(a, i);
  const int j = i < 0 ? 0 : i;
  return j < a->blockCount ? static_cast<typename A::Element*>(a->block) + j : nullptr;
}

// my_double_to_float without the call for zero and the values it leaves
// as they are: twelve a facet.
inline float Stl_Float(double x) {
  const double a = std::fabs(x);
  return (a >= 3e-37 && a <= 3e38) || x == 0 ? float(x) : my_double_to_float(x);
}

// A chunk's vertices as the writer scales them (Scale_For_Output), looked up
// as Get_Vertex would, without a call a corner.
struct Out_Vertices {
  Out_Vertices(TVexaBase& v, tag_FVECTORS* a)
      : array(a),
        block(a && a->block ? static_cast<tag_FVECTOR*>(a->block) : nullptr),
        count(block ? a->blockCount : 0),
        scale{v.outputScale[0], v.outputScale[1], v.outputScale[2]},
        centre{v.currentModel->drawingCentre[0], v.currentModel->drawingCentre[1], v.currentModel->drawingCentre[2]} {}
  const tag_FVECTOR* At(int i) const {
    if (!block) return Get_Vertex(array, i);
    const int j = i < 0 ? 0 : i;
    return j < count ? block + j : nullptr;
  }
  // Vertex i scaled, zero for none.
  void Scaled(int i, double* x, double* y, double* z) const {
    double p[3] = {0, 0, 0};
    if (const tag_FVECTOR* vx = At(i)) TIoPart::Scale_For_Output(scale, centre, vx->x, vx->y, vx->z, p);
    *x = p[0];
    *y = p[1];
    *z = p[2];
  }
  tag_FVECTORS* array;
  tag_FVECTOR* block;
  int count;
  double scale[3], centre[3];
};

bool Is_Facet(const tag_CONNECT* f) {
  return f && f->verts[0] != f->verts[1] && f->verts[1] != f->verts[2] && f->verts[0] != f->verts[2];
}

// A facet's corners scaled for output with y up, and its unit normal; false
// for no face or one with two corners at one vertex, which is not written.
[[gnu::always_inline]] inline bool Facet_Geometry(const Out_Vertices& V, const tag_CONNECT* f, double p[3][3],
                                                  double n[3]) {
  if (!Is_Facet(f)) return false;
  for (int k = 0; k < 3; ++k) {
    double x, y, z;
    V.Scaled(f->verts[k], &x, &y, &z);
    p[k][0] = x;
    p[k][1] = z;
    p[k][2] = -y;
  }
  double a[3], b[3];
  for (int j = 0; j < 3; ++j) {
    a[j] = p[2][j] - p[0][j];
    b[j] = p[1][j] - p[0][j];
  }
  n[0] = a[1] * b[2] - a[2] * b[1];
  n[1] = a[2] * b[0] - a[0] * b[2];
  n[2] = a[0] * b[1] - a[1] * b[0];
  double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  for (int j = 0; j < 3; ++j) {
    double& x = n[j];
    if (len > 0) x /= len;
    if (std::fabs(x) < 1e-15) x = 0;
  }
  return true;
}

// A binary facet record: the normal, the corners the other way round, no
// attributes.
void Binary_Facet(uint8_t* rec, const double p[3][3], const double n[3]) {
  float values[12];
  for (int j = 0; j < 3; ++j) values[j] = Stl_Float(n[j]);
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 3; ++j) values[3 + 3 * k + j] = Stl_Float(p[2 - k][j]);
  TByteWriter r(rec, kStlFacetBytes, TByteWriter::kLittleEndian);
  r.Array(values, 12);
  r.U16(0);
}

// The binary writer's facets a block at a time: the corners of up to
// kBlockFacets facets gathered as Facet_Geometry scales them, then their
// normals and records made two facets at a time, with Facet_Geometry's and
// Binary_Facet's arithmetic in each lane.
constexpr int kBlockFacets = 16;
struct Facet_Block {
  int count = 0;
  // The vertices the corners may come from, [0, checked), are known to
  // keep their values as floats (Vertices_Keep_Floats); `beyond` tells a
  // corner from past them.
  int checked = 0;
  bool beyond = false;
  alignas(16) double p[3][3][kBlockFacets];  // corner, axis (y up), facet
};

// Facet f's corners into the block when it is written (two corners at one
// vertex are not).
[[gnu::always_inline]] inline void Gather_Facet(const Out_Vertices& V, const tag_CONNECT* f, Facet_Block* b) {
  if (!Is_Facet(f)) return;
  const unsigned checked = unsigned(b->checked);
  b->beyond = b->beyond || unsigned(f->verts[0]) >= checked || unsigned(f->verts[1]) >= checked ||
              unsigned(f->verts[2]) >= checked;
  const int s = b->count++;
  for (int k = 0; k < 3; ++k) {
    double x, y, z;
    V.Scaled(f->verts[k], &x, &y, &z);
    b->p[k][0][s] = x;
    b->p[k][1][s] = z;
    b->p[k][2][s] = -y;
  }
}

// Facet s of the block, one at a time.
void Block_Record(const Facet_Block& b, int s, uint8_t* rec) {
  double p[3][3], n[3], a[3], c[3];
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 3; ++j) p[k][j] = b.p[k][j][s];
  for (int j = 0; j < 3; ++j) {
    a[j] = p[2][j] - p[0][j];
    c[j] = p[1][j] - p[0][j];
  }
  n[0] = a[1] * c[2] - a[2] * c[1];
  n[1] = a[2] * c[0] - a[0] * c[2];
  n[2] = a[0] * c[1] - a[1] * c[0];
  const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  for (double& x : n) {
    if (len > 0) x /= len;
    if (std::fabs(x) < 1e-15) x = 0;
  }
  Binary_Facet(rec, p, n);
}

// The block's records, one after another from `out`.
void Block_Records(Facet_Block* b, uint8_t* out) {
  const int n = b->count;
#if defined(__SSE2__)
  // An odd last facet pairs with zeros, whose record is not kept.
  if (n & 1)
    for (auto& corner : b->p)
      for (auto& axis : corner) axis[n] = 0;
  const __m128d zero = _mm_setzero_pd(), tiny = _mm_set1_pd(1e-15), sign = _mm_set1_pd(-0.0);
  const __m128d least = _mm_set1_pd(3e-37), most = _mm_set1_pd(3e38);
  // The normals first, in a walk short enough that the square roots and
  // divisions of several pairs are under way at once.
  alignas(16) double normal[3][kBlockFacets];
  for (int s = 0; s < n; s += 2) {
    __m128d a[3], c[3];
    for (int j = 0; j < 3; ++j) {
      const __m128d p0 = _mm_load_pd(&b->p[0][j][s]);
      a[j] = _mm_sub_pd(_mm_load_pd(&b->p[2][j][s]), p0);
      c[j] = _mm_sub_pd(_mm_load_pd(&b->p[1][j][s]), p0);
    }
    const __m128d m[3] = {_mm_sub_pd(_mm_mul_pd(a[1], c[2]), _mm_mul_pd(a[2], c[1])),
                          _mm_sub_pd(_mm_mul_pd(a[2], c[0]), _mm_mul_pd(a[0], c[2])),
                          _mm_sub_pd(_mm_mul_pd(a[0], c[1]), _mm_mul_pd(a[1], c[0]))};
    const __m128d len =
        _mm_sqrt_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(m[0], m[0]), _mm_mul_pd(m[1], m[1])), _mm_mul_pd(m[2], m[2])));
    const __m128d positive = _mm_cmpgt_pd(len, zero);
    for (int j = 0; j < 3; ++j) {
      const __m128d unit = _mm_or_pd(_mm_and_pd(positive, _mm_div_pd(m[j], len)), _mm_andnot_pd(positive, m[j]));
      _mm_store_pd(&normal[j][s], _mm_andnot_pd(_mm_cmplt_pd(_mm_andnot_pd(sign, unit), tiny), unit));
    }
  }
  // The record's twelve values: the normal, then corners 2, 1 and 0.
  const double* from[12];
  for (int j = 0; j < 3; ++j) from[j] = normal[j];
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 3; ++j) from[3 + 3 * k + j] = b->p[2 - k][j];
  // Corners from vertices known to keep their values need no look.
  const int looked = b->beyond ? 12 : 3;
  __m128d off = _mm_setzero_pd();
  for (int s = 0; s < n; s += 2) {
    // The pair's twelve values each, put as two records.
    float values[2][12];
    for (int r = 0; r < 12; ++r) {
      const __m128d x = _mm_load_pd(from[r] + s);
      // What Stl_Float keeps as it is; anything else sends the block through it.
      if (r < looked) {
        const __m128d mag = _mm_andnot_pd(sign, x);
        off = _mm_or_pd(off, _mm_andnot_pd(_mm_cmpeq_pd(x, zero), _mm_or_pd(_mm_cmplt_pd(mag, least), _mm_cmpnle_pd(mag, most))));
      }
      const __m128 f = _mm_cvtpd_ps(x);
      values[0][r] = _mm_cvtss_f32(f);
      values[1][r] = _mm_cvtss_f32(_mm_shuffle_ps(f, f, 1));
    }
    for (int k = 0; k < 2; ++k) {
      TByteWriter rec(out + size_t(s + k) * kStlFacetBytes, kStlFacetBytes, TByteWriter::kLittleEndian);
      rec.Array(values[k], 12);
      rec.U16(0);  // no attributes
    }
  }
  const bool clamped = _mm_movemask_pd(off) != 0;
  if (!clamped) return;
#endif
  for (int s = 0; s < n; ++s) Block_Record(*b, s, out + size_t(s) * kStlFacetBytes);
}

// Whether every vertex of the chunk, scaled for output, is one whose values
// Stl_Float keeps as they are: then its corners need no look a facet each.
// Each vertex is a corner of several facets.
bool Vertices_Keep_Floats(const Out_Vertices& V, int count) {
  bool keep = true;
  for (int i = 0; i < count && keep; ++i) {
    double x[3];
    V.Scaled(i, &x[0], &x[1], &x[2]);
    for (double d : x) {
      const double a = std::fabs(d);
      keep = keep && ((a >= 3e-37 && a <= 3e38) || d == 0);
    }
  }
  return keep;
}
}  // namespace

bool TRwstl::Write_Text_Facet(uint64_t stream, tag_DXF_DATA* c, int i) {
  TVexaBase& v = *vexa_;
  double p[3][3], n[3];
  if (!Facet_Geometry(Out_Vertices(v, c->vertexs), Get_Connect(c->faces, i), p, n)) return true;
  const bool flat = Mesh_NoIndent(v) != 0;
  // The facet's seven lines are put together by copying and written at
  // once: formatting each line on its own cost more than the numbers.
  char text[2048];
  size_t used = 0;
  bool fits = true;
  auto put = [&](const char* s) {
    const size_t length = std::strlen(s);
    if (used + length >= sizeof text) fits = false;
    if (!fits) return;
    std::memcpy(text + used, s, length);
    used += length;
  };
  auto line = [&](const char* indent, const char* words, const char* x, const char* y, const char* z) {
    if (!flat) put(indent);
    put(words);
    for (const char* number : {x, y, z})
      if (number) put(" "), put(number);
    put(v.lineEnd);
  };
  v.Io().FormatOutFloat(numX_, 40, v.normOutFormatStr, n[0]);
  v.Io().FormatOutFloat(numY_, 40, v.normOutFormatStr, n[1]);
  v.Io().FormatOutFloat(numZ_, 40, v.normOutFormatStr, n[2]);
  line("  ", "facet normal", numX_, numY_, numZ_);
  line("    ", "outer loop", nullptr, nullptr, nullptr);
  for (int k = 2; k >= 0; --k) {
    v.Io().FormatOutFloat(numX_, 40, v.vertOutFormatStr, p[k][0]);
    v.Io().FormatOutFloat(numY_, 40, v.vertOutFormatStr, p[k][1]);
    v.Io().FormatOutFloat(numZ_, 40, v.vertOutFormatStr, p[k][2]);
    line("      ", "vertex", numX_, numY_, numZ_);
  }
  line("    ", "endloop", nullptr, nullptr, nullptr);
  line("  ", "endfacet", nullptr, nullptr, nullptr);
  if (!fits) {
    ++v.errorCount;
    return false;
  }
  Mesh_Write(v, stream, text, int64_t(used));
  return v.lastWriteResult >= 0 && v.errorCount == 0;
}


// Facets the layer's chunks give (unless `facets` is null), and whether one
// of its vertices lies at or below 0 (*nonPositive made non-zero).
void TRwstl::Count_Layer(const std::vector<tag_DXF_DATA*>& chunks, uint64_t* facets, int* nonPositive) {
  TVexaBase& v = *vexa_;
  for (tag_DXF_DATA* d : chunks) {
    for (int i = 0; facets && i < d->faceCount; ++i) *facets += Is_Facet(Element_At(d->faces, i, &Get_Connect)) ? 1 : 0;
    // Only whether there is one is told: the look ends at the first.
    const Out_Vertices V(v, d->vertexs);
    for (int i = 0; i < d->vertexCount && *nonPositive == 0; ++i) {
      double x, y, z;
      V.Scaled(i, &x, &y, &z);
      if (x <= 0 || y <= 0 || z <= 0) ++*nonPositive;
    }
  }
}

// In one-object mode every layer's facets go into one solid.
bool TRwstl::Takes(tag_DXF_LAYER* layer, tag_DXF_DATA* c) const {
  return c->faces && c->layer && c->layer->display && (oneObject_ ? true : c->layer == layer);
}

// The layers whose facets are written, in layer-list order, each with the
// chunks it takes in list order: one pass over all of them in one-object
// mode. The list is walked once for all layers.
std::vector<TRwstl::Written_Layer> TRwstl::Written_Layers(tag_DXF_DATA* first) const {
  std::vector<Written_Layer> layers;
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (oneObject_) {
    Written_Layer all{m->firstLayer, {}};
    for (tag_DXF_DATA* c = first; c; c = c->next)
      if (all.layer && Takes(all.layer, c)) all.chunks.push_back(c);
    if (!all.chunks.empty()) layers.push_back(std::move(all));
    return layers;
  }
  const TChunksByLayer byLayer(first);
  for (tag_DXF_LAYER* layer = m->firstLayer; layer; layer = layer->next) {
    if (!layer->display) continue;
    Written_Layer one{layer, {}};
    for (tag_DXF_DATA* c : byLayer.Of(layer))
      if (Takes(layer, c)) one.chunks.push_back(c);
    if (!one.chunks.empty()) layers.push_back(std::move(one));
  }
  return layers;
}

// A binary file is one header, one facet count and the facets: other
// programs read no second block. Layers written together take the names of
// one object; "one file per layer" keeps them apart.
void TRwstl::Write_Binary(uint64_t stream, tag_DXF_DATA* first, const char* path, int* solids, int* nonPositive) {
  TVexaBase& v = *vexa_;
  Mesh_OutMsg(v, "Writing StereoLithography File");
  const std::vector<Written_Layer> layers = Written_Layers(first);
  if (layers.empty()) return;
  // The facets are counted as they are written and the count put in the
  // header afterwards, where it is still in the run or the file can be
  // sought back in: no walk of the faces of its own. Otherwise, and when
  // the faces could give more than the count field's 32 bits hold, first.
  uint64_t most = 0;
  for (const Written_Layer& layer : layers)
    for (tag_DXF_DATA* c : layer.chunks) most += uint64_t(std::max(c->faceCount, 0));
  const bool countAfter = most <= UINT32_MAX && v.Io().MyFileSeek(stream, 0, 1, nullptr) == 0;
  uint64_t facets = 0;
  for (const Written_Layer& layer : layers) Count_Layer(layer.chunks, countAfter ? nullptr : &facets, nonPositive);
  // The facet count field holds 32 bits.
  if (facets > UINT32_MAX) {
    ++v.errorCount;
    return;
  }
  char name[80] = {};
  if (oneObject_) {
    my_strncpy(name, sizeof name, oneObjectName_, 79);
  } else if (layers.size() == 1) {
    my_strncpy(name, sizeof name, layers[0].layer->outName, 79);
  } else {
    char merged[256] = {};
    Mesh_OneObject_Name(v, path, 1, 0, merged, sizeof merged);
    my_strncpy(name, sizeof name, merged, 79);
  }
  // The file takes its bytes a megabyte at a time, straight from the run
  // (the writer's scope leaves the shared buffer out): the system makes a
  // file's pages in large pieces then, at half its cost for small writes.
  // Without the room, runs of a few kilobytes.
  constexpr size_t kLargeRun = size_t(1) << 20, kSmallRun = 256 * kStlFacetBytes;
  // Room past the run's end for a block of records, and one record more
  // for the zeros an odd block's last pair writes.
  constexpr size_t kPast = (kBlockFacets + 1) * kStlFacetBytes;
  std::unique_ptr<uint8_t[]> large(new (std::nothrow) uint8_t[kLargeRun + kPast]);
  uint8_t small[kSmallRun + kPast];
  uint8_t* const run = large ? large.get() : small;
  const size_t runBytes = large ? kLargeRun : kSmallRun;
  std::memset(run, 0, 84);
  std::memcpy(run, name, std::strlen(name));
  // The head's facet count is filled in place.
  TByteWriter head(run, 84, TByteWriter::kLittleEndian);
  head.U32_At(80, uint32_t(facets));
  size_t used = 84;
  bool headWritten = false;
  int64_t written = 0;
  // A write that fails counts as the shared buffer's flush counts one.
  auto put = [&](const uint8_t* bytes, size_t n) {
    Mesh_Write(v, stream, reinterpret_cast<const char*>(bytes), int64_t(n));
    if (v.lastWriteResult < 0 && v.errorCount == 0) ++v.errorCount;
    written += int64_t(n);
    return !Write_Failed(v);
  };
  Facet_Block block;
  // The block's records onto the run, which goes out whenever it is full;
  // the records past its end begin the next.
  auto emit = [&] {
    Block_Records(&block, run + used);
    used += size_t(block.count) * kStlFacetBytes;
    if (countAfter) facets += uint64_t(block.count);
    block.count = 0;
    block.beyond = false;
    if (used < runBytes) return true;
    if (!headWritten && countAfter) head.U32_At(80, uint32_t(facets));  // so far; set again at the end
    if (!put(run, runBytes)) return false;
    headWritten = true;
    used -= runBytes;
    std::memcpy(run, run + runBytes, used);
    return true;
  };
  for (const Written_Layer& layer : layers)
    for (tag_DXF_DATA* c : layer.chunks) {
      const Out_Vertices V(v, c->vertexs);
      // A block holds the facets of one chunk, whose vertices were looked at.
      if (block.count && !emit()) return;
      block.checked = Vertices_Keep_Floats(V, c->vertexCount) ? c->vertexCount : 0;
      tag_CONNECTS* const faces = c->faces;
      tag_CONNECT* const faceBlock = faces && faces->block ? static_cast<tag_CONNECT*>(faces->block) : nullptr;
      const int inBlock = faceBlock ? std::min(c->faceCount, faces->blockCount) : 0;
      for (int i = 0; i < c->faceCount; ++i) {
        Gather_Facet(V, i < inBlock ? faceBlock + i : Element_At(faces, i, &Get_Connect), &block);
        if (block.count == kBlockFacets && !emit()) return;
      }
    }
  if (!emit()) return;
  if (countAfter && !headWritten) head.U32_At(80, uint32_t(facets));
  if (used && !put(run, used)) return;
  // The file's own head gets the count, and the file ends where it did; an
  // output that keeps no place (a device) keeps no bytes either.
  if (countAfter && headWritten && v.Io().MyFileTell(stream, nullptr) == written) {
    uint8_t count[4];
    TByteWriter(count, sizeof count, TByteWriter::kLittleEndian).U32(uint32_t(facets));
    if (v.Io().MyFileSeek(stream, 80, 0, nullptr) != 80 || !put(count, 4) ||
        v.Io().MyFileSeek(stream, written - 4, 0, nullptr) != written - 4) {
      if (v.errorCount == 0) ++v.errorCount;
      return;
    }
  }
  *solids = 1;
}

void TRwstl::Write_Layers(uint64_t stream, tag_DXF_DATA* first, int* solids, int* nonPositive) {
  TVexaBase& v = *vexa_;
  Mesh_OutMsg(v, "Writing StereoLithography File");
  for (const Written_Layer& layer : Written_Layers(first)) {
    char name[80] = {};
    my_strncpy(name, sizeof name, oneObject_ ? oneObjectName_ : layer.layer->outName, 79);
    uint64_t facets = 0;
    Count_Layer(layer.chunks, &facets, nonPositive);
    my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "solid %s%s", name, v.lineEnd);
    Mesh_Write(v, stream, v.lineBuffer, std::strlen(v.lineBuffer));
    if (Write_Failed(v)) return;
    for (tag_DXF_DATA* c : layer.chunks)
      for (int i = 0; i < c->faceCount; ++i)
        if (!Write_Text_Facet(stream, c, i)) return;
    my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "endsolid%s", v.lineEnd);
    Mesh_Write(v, stream, v.lineBuffer, std::strlen(v.lineBuffer));
    ++*solids;
  }
}

void TRwstl::Write_STL_File(const char* path, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!Mesh_Begin_Write(v, path, first)) return;
  oneObject_ = 0;
  oneObjectName_[0] = 0;
  TExportScope out(v);
  out.Release(v.Model(), &TModelPart::Free_shrinkDXF);
  v.Storage().Get_Layer_Totals(first);
  v.Model().Free_shrinkDXF();
  // One solid for all layers: the merged object keeps each face's layer number.
  if (Mesh_OneObject(v) && !m->demActive) {
    int index = 0;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      l->outputIndex = l->display && l->meshVertexTotal > 0 ? index++ : -1;
    v.Meshops().MakeMultiMaterialObject(first);
    if (m->shrinkDXF) {
      out.Set(Mesh_SaveLines(v), 0);
      out.Set(Mesh_SavePointCloud(v), 0);
      Mesh_OneObject_Name(v, path, 1, 0, oneObjectName_, sizeof oneObjectName_);
      oneObject_ = 1;
      first = m->shrinkDXF;
      v.Storage().Get_Layer_Totals(first);
    }
  }
  bool any = false;
  for (tag_DXF_DATA* c = first; c && !any; c = c->next) any = c->faces && c->layer && c->layer->display;
  if (!any && !m->demActive) return;
  const int binary = v.set.out.outputType != kOutStlAscii;
  // The binary writer makes runs of its own, larger than the shared buffer.
  if (!out.Open(path, binary && !m->demActive ? TExportScope::kDirect : TExportScope::kBuffered)) {
    ++v.errorCount;  // the open has said why
    return;
  }
  const uint64_t stream = out.Handle();
  v.Io().Set_vertOutFormatStr();
  v.Io().Set_normOutFormatStr();
  v.Layers().Set_All_OutName_Layer({.maxLength = 79, .caseMode = kOutNameLower});
  int solids = 0, nonPositive = 0;
  if (m->demActive)
    Write_Grid(stream, first, binary, &solids);
  else if (binary)
    Write_Binary(stream, first, path, &solids, &nonPositive);
  else
    Write_Layers(stream, first, &solids, &nonPositive);
  if (v.lastWriteResult >= 0 && v.errorCount == 0) my_strcpy(Mesh_SavedFileName(v), 260, path);
  out.Close();
  Mesh_OutMsg(v, ".");
  if (nonPositive && Mesh_StlCoordinateWarning(v))
    Mesh_Warning(v,
                 "At least one coordinate is <= 0.0\nThis may cause problems when the object is made in the "
                 "StereoLithography Apparatus or Printer.",
                 "Write STL File", &Mesh_StlCoordinateWarning(v));
  if (solids > 1 && Mesh_StlObjectsWarning(v))
    Mesh_Warning(v,
                 "More than one object (layer) was written to the file.\nSome programs may NOT be able to read "
                 "this file.",
                 "Write STL File", &Mesh_StlObjectsWarning(v));
}
