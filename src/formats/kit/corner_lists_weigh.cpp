/*
 * Totals the entries and pointers the corner lists would need, chunk by chunk, adds the cost of
 * the model already in memory and compares the sum with the read budget. A refusal raises the
 * core's error count, so a writer that tests it afterwards stops.
 */
#include "formats/kit/corner_lists_weigh.h"

#include <cstdio>

#include "app/vexabase.h"
#include "io/io_part.h"
#include "io/read_budget.h"
#include "model/records.h"
#include "model/small_records.h"
#include "textures/texture_types.h"

namespace {
constexpr int64_t kMiB = int64_t(1) << 20;

// A list entry, its place in the sorted list and the sort's own copy of it.
template <class Entry>
constexpr int64_t kCornerBytes = int64_t(sizeof(Entry) + 2 * sizeof(Entry*));

// The fourth figure stays 0 because chunks carry no layer count; the caller sets the layers once,
// after its sums.
TModelCost Chunks_Cost(const tag_DXF_DATA* first) {
  TModelCost cost;
  for (const tag_DXF_DATA* c = first; c; c = c->next) cost += {c->vertexCount, c->edgeCount, c->faceCount, 0};
  return cost;
}
}  // namespace

bool Writer_Corner_Lists_Fit(TVexaBase& v, const char* path, const tag_DXF_DATA* first, bool normals, bool uvs,
                             bool colours) {
  const tag_OBJECT_DATA* m = v.currentModel;
  int64_t corners = 0, bytes = 0;
  for (const tag_DXF_DATA* c = first; c; c = c->next) {
    // Chunks of lines or points have no face corners and add nothing. A chunk of 1000 faces adds
    // 3000.
    if (!c->faces || c->faceCount <= 0) continue;
    const int64_t n = Budget_Times(c->faceCount, 3);
    corners = Budget_Plus(corners, n);
    if (normals) bytes = Budget_Plus(bytes, Budget_Times(n, kCornerBytes<tag_VERTNORM>));
    if (uvs && c->layer && c->layer->hasTexels) bytes = Budget_Plus(bytes, Budget_Times(n, kCornerBytes<tag_VERTUV>));
    if (colours && c->layer && c->layer->hasVertexColors)
      bytes = Budget_Plus(bytes, Budget_Times(n, kCornerBytes<tag_VERTCOLOR>));
  }
  // The model as read, and a merged copy of it when the writer made one.
  TModelCost model = Chunks_Cost(m->firstDXF);
  // Only a separate list is added: when `first` is the model's own list, its chunks are already in
  // the sum.
  if (first != m->firstDXF) model += Chunks_Cost(first);
  model.layers = m->layerCount;
  const int64_t held = model.Bytes(), budget = Read_Budget().Bytes();
  if (Budget_Plus(held, bytes) <= budget) return true;
  char text[700];
  // The divisions drop the remainder, so a need below one MiB is shown as 0 MB.
  std::snprintf(text, sizeof text,
                "%s\nThe lists of the %lld face corners of this model would need about %lld MB beside the model's "
                "%lld MB; a read and what is made of it may use %lld MB, set from this computer's memory.\n"
                "The file is not written.",
                path ? path : "", (long long)corners, (long long)(bytes / kMiB), (long long)(held / kMiB),
                (long long)(budget / kMiB));
  v.Io().Report_Write_Problem(text, "Write File");
  ++v.errorCount;
  return false;
}
