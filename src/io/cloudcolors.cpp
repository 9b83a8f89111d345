// Point clouds split by colour for the writers that honour it: every pen of
// the coloured clouds becomes a temporary layer holding that pen's points,
// while the clouds' own layers are switched off.
#include <cstring>
#include <memory>
#include <new>

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "model/layer_chains.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"

// Gives point cloud colours their pens and regroups the cloud points by pen into temporary layers
// for output. Pens are stored in the colour records first, one at a time or for a whole chunk;
// Setup_Cloud_Color_Output then counts points per pen, collects vertex pointers and makes one
// layer per used pen. The totals can be copied to those layers once setup has returned 1.
// Cleanup_Cloud_Color_Output comes last: it removes the layers, shows the source layers again and
// clears the shared counts, lists and pointer arrays.
void TIoPart::Set_Cloud_Color_RGB(tag_CLOUD_COLOR_RGB* record, float red, float green, float blue) {
  if (!record) return;
  record->r = red;
  record->g = green;
  record->b = blue;
  record->pen = core.Model().Find_DXF_Pen(red, green, blue, 1);
}

// Searches for a pen once per distinct 8-bit colour and reuses the answer, so points whose colours
// round to the same three bytes share the first one's pen. The table is allocated level by level,
// for the reds and greens that occur; a full one would need 64 MB for its entries alone.
void TIoPart::Find_DXF_Pen_For_Cloud_Colors(tag_DXF_DATA* chunk) {
  if (!chunk || !chunk->cloudColors || chunk->cloudColorCount <= 0) return;
  core.SetStatusbarText("Finding DXF pens for point cloud.");
  // pen + 1 by 8-bit red, green and blue; 0 when not yet known.
  std::unique_ptr<std::unique_ptr<std::unique_ptr<int32_t[]>[]>[]> cache(new (std::nothrow)
                                                                             std::unique_ptr<std::unique_ptr<int32_t[]>[]>[256]);
  if (!cache) return;
  for (int i = 0; i < chunk->vertexCount; ++i) {
    tag_CLOUD_COLOR_RGB* c = Get_Cloud_Color(chunk->cloudColors, i);
    if (!c) continue;
    int r = my_change_float_to_256_int(c->r), g = my_change_float_to_256_int(c->g),
        b = my_change_float_to_256_int(c->b);
    if (!cache[r]) cache[r].reset(new (std::nothrow) std::unique_ptr<int32_t[]>[256]);
    // When memory runs out the loop ends: pens found so far stay, and later points keep the pen
    // they had.
    if (!cache[r]) break;
    if (!cache[r][g]) cache[r][g].reset(new (std::nothrow) int32_t[256]());
    if (!cache[r][g]) break;
    int32_t& slot = cache[r][g][b];
    // Pen 7 is stored as 8, which lets pen 0 be told from an empty slot.
    if (slot) {
      c->pen = slot - 1;
    } else {
      c->pen = core.Model().Find_DXF_Pen(c->r, c->g, c->b, 1);
      slot = c->pen + 1;
    }
  }
  cache.reset();
  core.SetStatusbarText(".");
}

namespace {
// Keeps a pen usable as an index into the 256-entry tables: 0 becomes 1, 300 becomes 255.
int Clamp_Pen(int pen) { return pen < 1 ? 1 : pen > 255 ? 255 : pen; }
}  // namespace

// Returns 1 when the temporary layers stand ready, and 0 when there is nothing to split or a step
// failed; after a failure the work done so far has been undone. The points are walked twice, first
// to count per pen and then to fill arrays of exactly that size.
int TIoPart::Setup_Cloud_Color_Output(tag_DXF_DATA* firstChunk) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->demActive || !core.set.out.savePointCloud || !core.set.out.vColorDivide) return 0;
  core.errorCount = 0;
  bool anyColours = false;
  for (tag_DXF_DATA* c = firstChunk; c && !anyColours; c = c->next) anyColours = c->cloudColors != nullptr;
  if (!anyColours) return 0;
  std::memset(cloudPenCounts, 0, sizeof cloudPenCounts);
  std::memset(cloudPenFills, 0, sizeof cloudPenFills);
  cloudSourceLayers.Clear();
  cloudColorLayers.Clear();
  cloudColorChunks.Clear();
  // The pointers are dropped, not freed, so arrays of an earlier setup must have gone through
  // cleanup by now. Null entries also let cleanup run after a partial allocation.
  for (auto& p : cloudPenVertices) p = nullptr;

  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    // Hidden layers are left out, which is why cleanup can switch every listed layer back on.
    if (!l->display) continue;
    bool added = false;
    auto take = [&](tag_DXF_DATA* c) {
      // Takes pure point chunks with colours; one with edges or faces is not a cloud.
      if (c->vertexCount <= 0 || c->edgeCount > 0 || c->faceCount > 0 || !c->cloudColors) return;
      if (!added) {
        cloudSourceLayers.Add(l);
        added = true;
      }
      cloudColorChunks.Add(c);
      for (int i = 0; i < c->cloudColorCount; ++i)
        if (tag_CLOUD_COLOR_RGB* cc = Get_Cloud_Color(c->cloudColors, i)) ++cloudPenCounts[Clamp_Pen(cc->pen)];
    };
    For_Layer_Chunks_In(m, firstChunk, l, take);
  }
  if (cloudColorChunks.GetCount() == 0) return 0;

  int result = 1;
  for (int pen = 0; pen < 256 && result; ++pen)
    if (cloudPenCounts[pen] > 0) {
      // The arrays start out null and point at the chunks' own vertices, so those chunks must
      // outlive them.
      cloudPenVertices[pen] = new (std::nothrow) tag_FVECTOR*[size_t(cloudPenCounts[pen])]();
      if (!cloudPenVertices[pen]) result = 0;
    }
  if (result) {
    for (int k = 0; k < cloudColorChunks.GetCount(); ++k) {
      auto* c = static_cast<tag_DXF_DATA*>(cloudColorChunks.GetItem(k));
      for (int i = 0; i < c->vertexCount; ++i) {
        tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
        tag_CLOUD_COLOR_RGB* cc = i < c->cloudColorCount ? Get_Cloud_Color(c->cloudColors, i) : nullptr;
        if (!v || !cc) continue;
        int pen = Clamp_Pen(cc->pen);
        // Counts come from colour records and fills from vertices, so the bound keeps a pen's fill
        // inside its array.
        if (cloudPenFills[pen] < cloudPenCounts[pen]) cloudPenVertices[pen][cloudPenFills[pen]++] = v;
      }
    }
    // A base name that no layer name begins with.
    char base[80] = "Cloud_Color";
    // With a layer Cloud_Color_1_005 present, Cloud_Color and Cloud_Color_1 are both taken as
    // prefixes, and Cloud_Color_2 is chosen.
    for (int n = 1;; ++n) {
      bool taken = false;
      for (tag_DXF_LAYER* l = m->firstLayer; l && !taken; l = l->next)
        taken = my_strnicmp(l->name, base, std::strlen(base)) == 0;
      if (!taken || n > 100000) break;
      my_sprintf(base, sizeof base, "Cloud_Color_%d", n);
    }
    for (int pen = 0; pen < 256 && result; ++pen) {
      if (cloudPenCounts[pen] <= 0) continue;
      my_sprintf(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, "%s_%03d", base, pen);
      tag_DXF_LAYER* l = core.Layers().Find_Layer(kNewLayer);
      if (!l) {
        result = 0;
        break;
      }
      // Listed at once, so that a failure at a later pen still gets this layer removed.
      cloudColorLayers.Add(l);
      // Stored one higher, so that 0 can mean a layer without a cloud pen.
      l->cloudColorIndex = pen + 1;
      for (int k = 0; k < 3; ++k) {
        // Scales the pen's colour from 0..255 to 0..1: 51 becomes 0.2.
        float f = core.colorMap[pen][k] / 255.0f;
        l->origLD.diffuseRGB[k] = f;
        l->origLD.emissiveRGB[k] = f;
      }
      l->used = 1;
      l->display = 1;  // the new layer is already counted
    }
  }
  if (result) {
    // Source layers are switched off last, once every pen has its layer.
    for (int k = 0; k < cloudSourceLayers.GetCount(); ++k)
      static_cast<tag_DXF_LAYER*>(cloudSourceLayers.GetItem(k))->display = 0;
  } else {
    Cleanup_Cloud_Color_Output();
    core.errorCount = 0;
  }
  return result;
}

// Has to run before cleanup, which zeroes the counts. An index of 8 reads the count of pen 7.
void TIoPart::Get_Cloud_Color_Layer_Totals() {
  for (int k = 0; k < cloudColorLayers.GetCount(); ++k) {
    auto* l = static_cast<tag_DXF_LAYER*>(cloudColorLayers.GetItem(k));
    if (l->cloudColorIndex > 0) l->cloudVertexTotal = cloudPenCounts[l->cloudColorIndex - 1];
  }
}

// Layers are restored and freed before the lists are cleared, as the lists are what names them. A
// repeated call finds empty lists and null pointers and changes nothing.
void TIoPart::Cleanup_Cloud_Color_Output() {
  for (int k = 0; k < cloudSourceLayers.GetCount(); ++k)
    static_cast<tag_DXF_LAYER*>(cloudSourceLayers.GetItem(k))->display = 1;
  for (int k = 0; k < cloudColorLayers.GetCount(); ++k)
    core.Layers().Free_One_Layer(static_cast<tag_DXF_LAYER*>(cloudColorLayers.GetItem(k)), kDeleteLayerNode);
  std::memset(cloudPenCounts, 0, sizeof cloudPenCounts);
  std::memset(cloudPenFills, 0, sizeof cloudPenFills);
  cloudSourceLayers.Clear();
  cloudColorLayers.Clear();
  cloudColorChunks.Clear();
  for (auto& p : cloudPenVertices) {
    // Frees the pointer array alone; the vertices stay with their chunks.
    delete[] p;
    p = nullptr;
  }
}
