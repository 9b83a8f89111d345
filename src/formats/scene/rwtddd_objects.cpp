// The cut of a model into Imagine objects within the point, edge and face
// limits of the output type: one list record per object, parts of one
// layer next to each other.
#include <cstring>

#include "app/vexabase.h"
#include "formats/kit/layer_chunks.h"
#include "formats/kit/mesh_common.h"
#include "formats/kit/output_settings.h"
#include "formats/scene/rwtddd.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/io_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/storage_part.h"

namespace {
// The sums are 64-bit because they run over many chunks before they are held against the limits;
// append narrows them to 32 bits for the record.
struct Counts {
  int64_t points = 0, edges = 0, faces = 0;
};
}  // namespace

// Walks split passes, then layers, then each layer's chunks, and keeps a running count that is
// closed into a record when the next chunk would pass a limit. The returned head is an empty
// record that only anchors the list; the first real object is head->next. Returns null when the
// head can't be allocated or when any error was counted, and in the second case the whole list is
// freed first.
tag_TDDD_DATA* TRwtddd::Make_TDDD_Objects(tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  Mesh_OutMsg(v, "Creating TDDD Objects");
  if (cloudColorFlag) v.Io().Get_Cloud_Color_Layer_Totals();
  tag_TDDD_DATA* head = v.Storage().Alloc_TDDD_Data();
  if (!head) return nullptr;
  tag_TDDD_DATA* last = head;
  const int cls = v.Io().imagineVersion == 2 ? 2 : 1;
  const int64_t limit[3] = {v.tdddMaximums[cls][1], v.tdddMaximums[cls][2], v.tdddMaximums[cls][3]};
  auto over = [&](const Counts& c) { return c.points > limit[0] || c.edges > limit[1] || c.faces > limit[2]; };
  const bool grid = m->demActive != 0;

  auto append = [&](const Counts& c, tag_DXF_DATA* chunk, tag_DXF_LAYER* colorLayer, int part, int pass,
                    int layerNumber) {
    tag_TDDD_DATA* r = v.Storage().Alloc_TDDD_Data();
    if (!r) return;  // missing, while the part number still advances
    r->prev = last;
    last->next = r;
    last = r;
    r->chunk = chunk;
    r->colorLayer = colorLayer;
    r->vertexCount = int32_t(c.points);
    r->edgeCount = int32_t(c.edges);
    r->faceCount = int32_t(c.faces);
    r->part = uint16_t(part);
    r->splitPass = uint16_t(pass);
    r->layerNumber = uint16_t(layerNumber);
  };
  // Decides by the richest content of a chunk: faces always go out, bare edges only with
  // saveLines, bare points only with savePointCloud. A grid skips these tests, since its counts
  // come from the terrain step.
  auto eligible = [&](const tag_DXF_DATA* c, const tag_DXF_LAYER* l) {
    if (grid) return true;
    if (c->layer != l || !c->vertexs) return false;
    if (c->faces) return true;
    if (c->edges) return v.set.out.saveLines != 0;
    return v.set.out.savePointCloud != 0;
  };

  int layerNumber = 0;
  for (int pass = 0; pass <= m->splitCount && v.errorCount == 0; ++pass) {
    for (tag_DXF_LAYER* l = m->firstLayer; l && v.errorCount == 0; l = l->next) {
      if (!l->used || !l->display) continue;
      int part = 0;
      Counts run;
      if (cloudColorFlag && l->cloudColorIndex > 0) {
        // A colour layer makes one record or none: a total above the point limit becomes 0 and
        // appends nothing.
        run.points = l->cloudVertexTotal > limit[0] ? 0 : l->cloudVertexTotal;
        if (run.points > 0) append(run, nullptr, l, part, pass, layerNumber);
      } else {
        tag_DXF_DATA* lastCounted = nullptr;
        auto visit = [&](tag_DXF_DATA* c) {
          if (v.errorCount || c->vertexCount <= 0 || !c->layer || my_stricmp(c->layer->outName, l->outName) != 0 ||
              Chunk_Extra(c).tdddGroup != pass || !eligible(c, l))
            return;
          Counts own{c->vertexCount, c->edgeCount, c->faceCount};
          if (grid) {
            if (!v.TerrainFormats().Ask_DEM_Write_Step()) return;
            own = {v.TerrainFormats().demOutVertexCount, v.TerrainFormats().demOutEdgeCount,
                   v.TerrainFormats().demOutFaceCount};
            if (over(own)) {
              if (!v.quietMode) v.aka_MessageBox("DEM is too large.\nFile will be bad", "Write File", MB_OK);
              ++v.errorCount;
              return;
            }
          }
          run.points += own.points, run.edges += own.edges, run.faces += own.faces;
          // With a limit of 100 points, chunks of 60, 30 and 20 run to 60, 90 and 110; the third
          // closes part 0 with 90 and opens part 1 with its own 20. The closed record names the
          // chunk that opens the next part, while the last record of a layer names the last chunk
          // counted.
          if (over(run)) {
            const Counts before{run.points - own.points, run.edges - own.edges, run.faces - own.faces};
            append(before, c, nullptr, part, pass, layerNumber);
            ++part;
            run = own;
          }
          // Part 0 is what a chunk without side values reads.
          if (tag_CHUNK_EXTRA* x = part || c->extra ? v.Storage().Chunk_Extra_Set(c) : nullptr) x->tdddObject = part;
          lastCounted = c;
        };
        For_Layer_Chunks(v, l, first, visit);
        if (run.points > 0 && v.errorCount == 0) append(run, lastCounted, nullptr, part, pass, layerNumber);
      }
      // Pass 0 gives each used and displayed layer its own number, while a later pass shares one
      // number among all its layers. Three such layers get 0, 1 and 2, then pass 1 uses 3 and pass
      // 2 uses 4.
      if (pass == 0) ++layerNumber;
      v.Model().CheckCancelAbort();
    }
    if (pass > 0) ++layerNumber;
  }
  if (v.errorCount) {
    v.Storage().Free_All_TDDD_Data(head);
    return nullptr;
  }
  return head;
}
