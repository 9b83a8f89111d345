// A palette picture turned into outline layers, one layer a palette index:
// each present index is traced on its own cell grid, then the outlines are
// scaled into model units and, as the settings ask, saved as DXF polylines,
// faced and extruded.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "edit/edit_part.h"
#include "extrude/bitmap_chains.h"
#include "extrude/bitmap_trace.h"
#include "extrude/extrude_part.h"
#include "extrude/tmold.h"
#include "geometry/geometry_part.h"
#include "io/io_part.h"
#include "io/read_budget.h"
#include "layers/layers_part.h"
#include "model/keep_values.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/spare_pages.h"
#include "model/storage_part.h"

namespace {
// Frees the conversion's working arrays on every exit.
struct TBitmapArrays {
  TVexaBase& v;
  signed char* grid = nullptr;
  ~TBitmapArrays() {
    if (grid) v.Storage().Free_int8Array(grid);
  }
};

// The pixels of the picture sorted by palette index, each index's in scan
// order, so that an index is drawn into the cell grid, marked and cleared
// in time of its own pixels rather than of the whole picture.
class TIndexPixels {
 public:
  bool Sort(TExtrude& tracer, int width, int height, int colours) {
    W_ = width;
    X_ = 2 * width + 7;
    try {
      first_.assign(size_t(colours) + 1, 0);
      order_.resize(size_t(width) * size_t(height));
    } catch (const std::bad_alloc&) {
      return false;
    }
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) ++first_[size_t(tracer.Get_inputMap8_Color(x, y)) + 1];
    for (size_t i = 1; i < first_.size(); ++i) first_[i] += first_[i - 1];
    std::vector<uint32_t> next(first_.begin(), first_.end() - 1);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) order_[next[size_t(tracer.Get_inputMap8_Color(x, y))]++] = uint32_t(y) * uint32_t(width) + uint32_t(x);
    return true;
  }
  uint32_t Count(int index) const { return first_[size_t(index) + 1] - first_[size_t(index)]; }

  // Sets the 3 x 3 cells of every pixel of the index to `value`.
  void Fill(int index, signed char* grid, signed char value) const {
    for (uint32_t k = first_[size_t(index)]; k < first_[size_t(index) + 1]; ++k) {
      const int64_t x = order_[k] % uint32_t(W_), y = order_[k] / uint32_t(W_);
      for (int64_t r = 2 * y + 2; r <= 2 * y + 4; ++r) std::memset(grid + r * X_ + 2 * x + 2, value, 3);
    }
  }

  // Marks the index's cells that touch an empty one as boundary (2) and
  // lists them in scan order: cell row by cell row, each from the pixel
  // rows above and below it, left to right.
  void Mark(int index, signed char* grid, std::vector<int32_t>* starts) const {
    starts->clear();
    const uint32_t* const begin = order_.data() + first_[size_t(index)];
    const uint32_t* const end = order_.data() + first_[size_t(index) + 1];
    auto rowOf = [&](const uint32_t* p) { return int64_t(*p / uint32_t(W_)); };
    auto mark = [&](int64_t r, int64_t x) {
      for (int64_t at = r * X_ + 2 * x + 2, stop = at + 3; at < stop; ++at) {
        signed char* p = grid + at;
        if (*p != 1) continue;
        if (!p[-X_ - 1] || !p[-X_] || !p[-X_ + 1] || !p[-1] || !p[1] || !p[X_ - 1] || !p[X_] || !p[X_ + 1]) {
          *p = 2;
          starts->push_back(int32_t(at));
        }
      }
    };
    // Cell row r of the pixel runs [a, aEnd) and [b, bEnd), merged by column.
    auto row = [&](int64_t r, const uint32_t* a, const uint32_t* aEnd, const uint32_t* b, const uint32_t* bEnd) {
      while (a < aEnd || b < bEnd) {
        const int64_t xa = a < aEnd ? int64_t(*a % uint32_t(W_)) : INT64_MAX;
        const int64_t xb = b < bEnd ? int64_t(*b % uint32_t(W_)) : INT64_MAX;
        const int64_t x = std::min(xa, xb);
        if (xa == x) ++a;
        if (xb == x) ++b;
        mark(r, x);
      }
    };
    const uint32_t *above = nullptr, *aboveEnd = nullptr;
    for (const uint32_t* a = begin; a < end;) {
      const int64_t y = rowOf(a);
      const uint32_t* b = a;
      while (b < end && rowOf(b) == y) ++b;
      const bool joined = above && rowOf(above) == y - 1;
      row(2 * y + 2, joined ? above : nullptr, joined ? aboveEnd : nullptr, a, b);
      row(2 * y + 3, nullptr, nullptr, a, b);
      // The row of corners below waits for the next pixel row when it shares it.
      if (b == end || rowOf(b) != y + 1) row(2 * y + 4, a, b, nullptr, nullptr);
      above = a;
      aboveEnd = b;
      a = b;
    }
  }

 private:
  int W_ = 0;
  int64_t X_ = 0;
  std::vector<uint32_t> first_, order_;
};
}  // namespace

void TExtrudePart::aka_Make_Outline_From_Bitmap() {
  if (tmold) tmold->Make_Outline_From_Bitmap();
}

namespace {
int64_t Bitmap_Cells(int64_t width, int64_t height) {
  return Budget_Times(Budget_Plus(Budget_Times(width, 2), 7), Budget_Plus(Budget_Times(height, 2), 7));
}
}  // namespace

bool TExtrudePart::Traceable_Size(int64_t width, int64_t height) {
  if (Bitmap_Cells(width, height) <= INT32_MAX) return true;
  core.aka_MessageBox("The picture is too large to trace into outlines.", "Convert Bitmap To 3D", MB_ICONWARNING);
  return false;
}

int64_t TExtrudePart::Tracing_Bytes(int64_t width, int64_t height) {
  const int64_t perPixel = int64_t(sizeof(uint32_t)) + TBoundaryChains::kBytesPerPixel;
  return Budget_Plus(Bitmap_Cells(width, height), Budget_Times(Budget_Times(width, height), perPixel));
}

namespace {
// What `outlines` traced outlines of `corners` corners in all will hold
// besides their corners and sides once the run has faced and extruded them
// (the faced outlines stay held beside their solids): a triangle a corner
// but two and a diagonal a corner but three, and a solid of two rings of
// the corners, its top faces, and two wall triangles, a rising edge and a
// diagonal a side. The records' own sizes: nothing else is made of them.
int64_t Later_Bytes(const TExtrude::TTraceWeigh& w, int64_t corners, int64_t outlines) {
  TModelCost later;
  if (w.faces) {
    later.edges = std::max<int64_t>(0, corners - 3 * outlines);
    later.faces = std::max<int64_t>(0, corners - 2 * outlines);
  }
  if (w.solids) {
    later.vertices = Budget_Plus(later.vertices, Budget_Times(corners, 2));
    later.edges = Budget_Plus(later.edges, Budget_Times(corners, 5));
    later.faces = Budget_Plus(later.faces, Budget_Times(corners, 3));
  }
  return later.Bytes();
}

// What the weld of a layer's solids, of `corners` outline corners in all,
// holds beside the model while it runs: a representative, a mark and a
// kept index a vertex and an edge, and the open table over the edges (a
// power of two of at least twice their number, 8 bytes a slot). It runs a
// layer at a time: the largest layer's is the run's peak. A board of one
// colour is one layer of half a million solids, and its weld was a fifth of
// its peak.
int64_t Weld_Bytes(TVexaBase& v, const TExtrude::TTraceWeigh& w, int64_t corners) {
  if (!w.solids || corners <= 0 || !Read_Welds_Traced_Solids(v)) return 0;
  const int64_t vertices = Budget_Times(corners, 2), edges = Budget_Times(corners, 5);
  int64_t slots = 16;
  while (slots < Budget_Times(edges, 2) && slots < (int64_t(1) << 40)) slots *= 2;
  return Budget_Plus(Budget_Plus(Budget_Times(vertices, 5), Budget_Times(edges, 4)), Budget_Times(slots, 8));
}

// The refusal of a Bitmap to 3D run whose whole conversion would need
// `whole` bytes, or at least that much when the whole is not known. What is
// left of the budget is not said: the outlines traced so far hold it.
bool Refuse_Conversion(TVexaBase& v, int64_t whole, bool atLeast = false) {
  ++v.errorCount;
  constexpr int64_t kMiB = int64_t(1) << 20;
  char text[700];
  std::snprintf(text, sizeof text,
                "%s\nBitmap to 3D of this picture, with its outlines' faces and sides, would need %s %lld MB; one "
                "read may use %lld MB, set from this computer's memory.\nThe file is not read.",
                v.inputPath, atLeast ? "at least" : "about", (long long)((whole + kMiB - 1) / kMiB),
                (long long)(Read_Budget().Bytes() / kMiB));
  v.aka_MessageBox(text, "Read File", MB_ICONWARNING);
  return false;
}

int64_t Budget_Used() { return Read_Budget().Bytes() - Read_Budget().Bytes_Left(); }
}  // namespace

bool TExtrude::Take_Traced_Outline(int64_t corners, bool hole, const tag_DXF_LAYER* layer) {
  TReadBudget& budget = Read_Budget();
  // The corners and sides as any read weighs its elements, at their floor,
  // and the outline's chunk with the heads of its three arrays, each a few
  // blocks: a photograph's outlines are a few corners each.
  constexpr int64_t kChunkBytes = sizeof(tag_DXF_DATA) + 3 * (sizeof(tag_FVECTORS) + 3 * 16);
  const int64_t elements = Budget_Times(corners, 2);
  const int64_t later = Later_Bytes(traceWeigh, corners, 1);
  const int64_t bytes =
      Budget_Plus(Budget_Times(elements, TReadBudget::kElementFloor), Budget_Plus(later, kChunkBytes));
  traceWeigh.corners = Budget_Plus(traceWeigh.corners, corners);
  traceWeigh.later = Budget_Plus(traceWeigh.later, later);
  ++traceWeigh.outlines;
  traceWeigh.holes += hole ? 1 : 0;
  TTraceWeigh& w = traceWeigh;
  if (layer != w.layer) w.layer = layer, w.layerCorners = w.layerSolids = 0;
  // A hole joins its outline with a bridge of two corners.
  w.layerCorners = Budget_Plus(w.layerCorners, hole ? corners + 2 : corners);
  w.layerSolids += hole ? 0 : 1;
  if (w.layerSolids >= 2) w.weldCorners = std::max(w.weldCorners, w.layerCorners);
  if (!traceWeigh.counting && budget.Take(elements, bytes)) {
    traceWeigh.laterTaken = Budget_Plus(traceWeigh.laterTaken, later);
    return true;
  }
  traceWeigh.counting = true;
  traceWeigh.counted = Budget_Plus(traceWeigh.counted, bytes);
  return false;
}

int64_t TExtrude::Counted_Need() const {
  const TTraceWeigh& w = traceWeigh;
  // Each hole joined adds its bridge's two corners to an outline it no longer is.
  const int64_t joined = Later_Bytes(w, Budget_Plus(w.corners, 2 * w.holes), w.outlines - w.holes) - w.later;
  return Budget_Plus(Budget_Plus(Budget_Plus(Budget_Used(), w.counted), std::max<int64_t>(0, joined)),
                     Weld_Bytes(*vexa_, w, w.weldCorners));
}

void TExtrudePart::aka_Write_Outlines_To_DXF(uint64_t stream, tag_DXF_DATA* firstChunk) {
  if (tmold) tmold->Write_Outlines_To_DXF(stream, firstChunk);
}

namespace {
// What the tracing leaves: the outlines of every index in one list, in
// model units, the model's box and the layers of the list's runs of chunks
// (for the pens at the end).
struct TTraced {
  tag_DXF_DATA *first = nullptr, *last = nullptr;
  double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  bool boxed = false;
  std::vector<tag_DXF_LAYER*> runs;
  bool runsKept = true;
  // An error ended it: the status text keeps its last value.
  bool failed = false;

  // Into model units, and into the model's box, index by index while their
  // blocks are still in the cache: a pass over all of them afterwards would
  // fetch every block again.
  void Place(tag_DXF_DATA* c, double s, int H) {
    if (c->layer && runsKept && (runs.empty() || c->layer != runs.back())) {
      try {
        runs.push_back(c->layer);
      } catch (const std::bad_alloc&) {
        runsKept = false;
      }
    }
    const auto P = Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now();
    for (int i = 0; i < c->vertexCount; ++i) {
      tag_FVECTOR* p = P(i);
      p->x *= s;
      p->y = (p->y - (H + 6)) * s;
      const double q[3] = {p->x, p->y, p->z};
      for (int k = 0; k < 3; ++k) {
        if (!boxed || q[k] < lo[k]) lo[k] = q[k];
        if (!boxed || q[k] > hi[k]) hi[k] = q[k];
      }
      boxed = true;
    }
  }
  // Index i's outlines, left in the main list by the tracing, wait aside,
  // so the next index's joining sees only its own.
  void Take(tag_OBJECT_DATA* m, double s, int H) {
    tag_DXF_DATA* c = m->firstDXF;
    if (!c) return;
    if (last) {
      last->next = c;
      c->prev = last;
    } else {
      first = c;
    }
    for (last = c;; last = last->next) {
      Place(last, s, H);
      if (!last->next) break;
    }
    m->firstDXF = nullptr;
  }
};

// Traces every present index of the input map on its own cell grid. The
// grid, the pixels by index, the shared chains and the outlines' boxes are
// gone when it returns, before the outlines are faced.
void Trace_Indexes(TExtrude& tracer, TVexaBase& v, TTraced* out) {
  const tag_INPUTMAP8& map = v.input8Picture;
  tag_OBJECT_DATA* m = v.currentModel;
  const int W = map.width, H = map.height, C = map.colourCount;
  TBitmapArrays arrays{v};
  arrays.grid = v.Storage().Alloc_int8Array(int(Bitmap_Cells(W, H)));
  if (!arrays.grid) return;
  char text[520];
  std::snprintf(text, sizeof text, "Total Colors: %d", C);
  v.Display_InMsg1(text);
  TIndexPixels pixels;
  if (!pixels.Sort(tracer, W, H, C)) {
    ++v.errorCount;
    v.Display_OutOfMemory_Msg64("Bitmap Pixels", uint64_t(W) * uint64_t(H) * sizeof(uint32_t));
    return;
  }
  // Neighbouring regions' outlines share the reduced chains between them.
  TBoundaryChains chains;
  if (!chains.Build(tracer, v, W, H, v.Extrude().decode0 != 0)) return;

  int toDo = v.Extrude().decode0 ? 1 : 0, done = 0;
  for (int i = 1; i < C; ++i) toDo += pixels.Count(i) > 0;
  v.redrawPending = 1;
  v.Dialogs().aka_UpdateWindow();
  const double s = v.inputScale;
  std::vector<int32_t> starts;
  std::vector<TBitmapBox> boxes;
  for (int i = v.Extrude().decode0 ? 0 : 1; i < C; ++i) {
    std::snprintf(text, sizeof text, "Total Colors: %d\nAnalyzing Color: %d (%d of %d)", C, i + 1, done, toDo);
    v.Display_InMsg1(text);
    if (pixels.Count(i) > 0) {
      ++done;
      std::snprintf(text, sizeof text, "Total Colors: %d\nAnalyzing Color: %d (%d of %d)", C, i + 1, done, toDo);
      v.Display_InMsg1(text);
      // A picture of one colour's million pixels: a look between the steps.
      pixels.Fill(i, arrays.grid, 1);
      v.Model().CheckCancelAbort();
      if (!v.errorCount) pixels.Mark(i, arrays.grid, &starts);
      v.Model().CheckCancelAbort();
      if (v.errorCount) {
        out->failed = true;
        return;
      }
      tracer.Create_Bitmap_Outline(i, arrays.grid, starts, boxes, chains);
      out->Take(m, s, H);
      if (v.errorCount) {
        out->failed = true;
        return;
      }
      // Only the index's own blocks were touched.
      pixels.Fill(i, arrays.grid, 0);
    }
    v.Model().CheckCancelAbort();
    if (v.errorCount) return;
  }
}
}  // namespace

void TExtrude::Make_Outline_From_Bitmap() {
  TVexaBase& v = *vexa_;
  tag_INPUTMAP8& map = v.input8Picture;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!map.pixels || map.width <= 0 || map.height <= 0) return;
  // A quiet run takes the settings as they stand.
  if (!v.Extrude().skipBitmapTo3dDialog && !v.quietMode && !v.Dialogs().Do_BitmapTo3dDlg()) return;
  v.Io().Begin_Building();  // answered: the work area held for the question goes
  // As the dialog's set-up does: an old error must not end the tracing early.
  v.errorCount = 0;
  v.viewAbort = 0;
  v.Dialogs().aka_UpdateWindow();
  if (!v.Extrude().Traceable_Size(map.width, map.height)) return;
  // Without room to trace, the outlines cannot be counted: the need is at least the tracing's.
  if (const int64_t tracing = TExtrudePart::Tracing_Bytes(map.width, map.height); !Read_Budget().Take_Bytes(tracing)) {
    Refuse_Conversion(v, Budget_Plus(Budget_Used(), tracing), true);
    return;
  }

  // Settings the run may force off come back afterwards.
  TKeepValues kept;
  kept.Keep(v.Extrude().joinOutlines);
  kept.Keep(v.Extrude().addFaces);
  kept.Keep(v.Extrude().bitmapExtrude);
  if (!v.Extrude().joinOutlines) v.Extrude().addFaces = v.Extrude().bitmapExtrude = 0;
  if (!v.Extrude().addFaces) v.Extrude().bitmapExtrude = 0;

  traceWeigh = {};
  traceWeigh.faces = v.Extrude().addFaces != 0;
  traceWeigh.solids = v.Extrude().bitmapExtrude != 0;
  TTraced traced;
  Trace_Indexes(*this, v, &traced);
  if (!traced.failed) v.Display_InMsg1(nullptr);
  m->firstDXF = traced.first;
  m->drawDXF = traced.first;
  if (v.errorCount == 0 && traceWeigh.counting) {
    Refuse_Conversion(v, Counted_Need());
    return;
  }
  // Joined holes add their bridges' corners and faces: weighed again from
  // the outlines as they are, before any face is made.
  if (v.errorCount == 0 && (traceWeigh.faces || traceWeigh.solids) && !Take_Joined_Outlines()) return;

  if (m->firstDXF && v.errorCount == 0) v.Geometry().Set_dwgDXF_Min_Max(traced.lo, traced.hi);
  if (v.errorCount) return;
  const double depth = v.Extrude().extrudeHeight * v.inputScale;
  if (v.Extrude().saveOutlines) {
    TKeepValues keptMode;
    keptMode.Set(m->dxfToDxfMode, 3);
    v.Io().Do_Save_Other_Files();
  }
  // A photograph makes outlines by the hundred thousand. While they are
  // faced and extruded the bar shows how far (the steps of each outline do
  // not repaint it) and the busy cursor stays; an Esc that a step of an
  // outline saw, and cleared behind it, still stops the conversion.
  TKeepValues held;
  if (v.Extrude().addFaces) {
    v.SetCursor_ScreenBusy();
    held.Set(v.cursorLocked, 1);
    held.Set(v.statusHeld, v.statusHeld + 1);
  }
  const uint64_t cancels = v.Model().cancelsSeen;
  if (v.errorCount == 0 && v.Extrude().addFaces) Add_Bitmap_Faces(cancels);
  if (v.errorCount == 0 && v.Extrude().bitmapExtrude) Extrude_Bitmap_Outlines(depth, cancels);
  if (v.errorCount) return;
  // Only saving, faces or extrusion change the list after the tracing.
  if (traced.runsKept && !v.Extrude().saveOutlines && !v.Extrude().addFaces && !v.Extrude().bitmapExtrude)
    v.Model().Set_DXF_Pens_Of_Runs(traced.runs);
  else
    v.Model().Set_DXF_Pens_After_Read();
}

bool TExtrude::Take_Joined_Outlines() {
  TVexaBase& v = *vexa_;
  int64_t corners = 0, outlines = 0;
  // The outlines of a layer come one after another; a layer of one solid is not welded.
  int64_t layerCorners = 0, layerSolids = 0, weldCorners = 0;
  const tag_DXF_LAYER* layer = nullptr;
  for (const tag_DXF_DATA* c = v.currentModel->firstDXF; c; c = c->next) {
    corners += c->vertexCount, ++outlines;
    if (c->layer != layer) layer = c->layer, layerCorners = layerSolids = 0;
    layerCorners += c->vertexCount, ++layerSolids;
    if (layerSolids >= 2) weldCorners = std::max(weldCorners, layerCorners);
  }
  const int64_t more = Budget_Plus(Later_Bytes(traceWeigh, corners, outlines) - traceWeigh.laterTaken,
                                   Weld_Bytes(v, traceWeigh, weldCorners));
  if (more <= 0 || Read_Budget().Take_Bytes(more)) return true;
  return Refuse_Conversion(v, Budget_Plus(Budget_Used(), more));
}

namespace {
constexpr int kPollFirstOutlines = 256;
constexpr auto kPollEvery = std::chrono::milliseconds(10);
}  // namespace

// Every outline of the list faced in turn, the bar showing how far; an Esc
// seen since `cancels` ends it with the error count set.
void TExtrude::Add_Bitmap_Faces(uint64_t cancels) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  char text[96];
  v.Dialogs().aka_UpdateWindow();
  int total = 0, done = 0;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) ++total;
  TOutlineFaces faces(v, !v.Extrude().bitmapExtrude);
  // Each outline's new records are small blocks: the heap's new pages come
  // a growth at a time.
  Model_Heap_Ahead heap;
  auto polled = std::chrono::steady_clock::now();
  for (tag_DXF_DATA* c = m->firstDXF; c && v.errorCount == 0; ++done) {
    tag_DXF_DATA* next = c->next;
    heap.Step();
    faces.Face(c);
    c = next;
    if (done % 1024 == 0) {
      std::snprintf(text, sizeof text, "Adding Faces: %d of %d outlines", done + 1, total);
      v.SetStatusbarText_Held(text);
    }
    // After each of the first outlines, then every 10 ms: a photograph has
    // nearly a million, and a look per outline cost more than its faces.
    if (done < kPollFirstOutlines || (done % 16 == 0 && std::chrono::steady_clock::now() - polled >= kPollEvery)) {
      v.Model().CheckCancelAbort();
      polled = std::chrono::steady_clock::now();
    }
    if (v.Model().cancelsSeen != cancels) v.errorCount = 1;
  }
}

// The faced outlines extruded by the one-step profile of `depth`, as the
// extrusion engine builds solids, each layer's put together in one chunk.
void TExtrude::Extrude_Bitmap_Outlines(double depth, uint64_t cancels) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  v.Dialogs().aka_UpdateWindow();
  tag_IFF_EXTRUSION* defaults = &m->extrusionSettings[0];
  if (!defaults->InsetDistance) {
    AllocInside_IFF_Extrude(defaults);
    defaults->UpperFaces = 1;
    defaults->LowerFaces = 0;
  }
  // The skip layer's outlines are copied flat with their top faces.
  tag_IFF_EXTRUSION* skip = &m->extrusionSettings[1];
  if (!skip->InsetDistance) {
    AllocInside_IFF_Extrude(skip);
    skip->UpperFaces = 1;
    skip->LowerFaces = 0;
    skip->BevelsUsed = skip->UpperSteps = skip->LowerSteps = 0;
    skip->RingCount = 1;
    skip->StartZ = 0;
  }
  // A one-step upper profile of the asked height and no inset.
  my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, "Bevel_U");
  tag_DXF_LAYER* layer = v.Layers().Find_Layer(kLayerByName);
  tag_DXF_DATA* bevel = layer ? v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, layer) : nullptr;
  if (bevel) {
    layer->display = layer->used = 1;
    bevel->layer = layer;
    bevel->vertexCount = 2;
    v.Storage().Alloc_Vertexs(bevel);
    if (v.errorCount == 0) {
      Get_Vertex(bevel->vertexs, 1)->y = depth;
      bevel->edgeCount = 1;
      v.Storage().Alloc_Edges(bevel);
    }
    if (v.errorCount == 0) {
      tag_EDGE* e = Get_Edge(bevel->edges, 0);
      e->startVertex = 0;
      e->endVertex = 1;
    }
  }
  if (v.errorCount == 0) {
    v.Display_OutMsg1("Extruding");
    v.Model().CheckCancelAbort();
    if (v.errorCount == 0) StripPolygonsToOutline();
    v.Model().CheckCancelAbort();
    // The read merges each layer's solids into one chunk and welds it: they
    // are made so.
    if (v.errorCount == 0) Perform_Extrusion(true);
    if (v.Model().cancelsSeen != cancels) v.errorCount = 1;
  }
}

void TExtrude::Write_Outlines_To_DXF(uint64_t stream, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  for (tag_DXF_DATA* c = first; c; c = c->next) {
    if (!c->vertexs || !c->edges || c->faces) continue;
    const char* layer = c->layer ? c->layer->name : "0";
    v.Io().aka_Write_DXF_String(stream, 0, "POLYLINE");
    v.Io().aka_Write_DXF_Name(stream, 8, layer);
    v.Io().aka_Write_DXF_Int(stream, 66, 1);
    v.Io().aka_Write_DXF_Float(stream, 10, 0.0);
    v.Io().aka_Write_DXF_Float(stream, 20, 0.0);
    v.Io().aka_Write_DXF_Float(stream, 30, 0.0);
    v.Io().aka_Write_DXF_Int(stream, 70, 1);
    for (int i = 0; i < c->vertexCount; ++i) {
      const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      v.Io().aka_Write_DXF_String(stream, 0, "VERTEX");
      v.Io().aka_Write_DXF_Name(stream, 8, layer);
      v.Io().aka_Write_DXF_Float(stream, 10, p->x);
      v.Io().aka_Write_DXF_Float(stream, 20, p->y);
      v.Io().aka_Write_DXF_Float(stream, 30, p->z);
    }
    v.Io().aka_Write_DXF_String(stream, 0, "SEQEND");
    v.Io().aka_Write_DXF_Name(stream, 8, layer);
  }
}
