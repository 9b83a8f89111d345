// The steps after a 3D Studio parse: names, keyframer steps, default
// colours, welding and the joint names of avatar body parts.
#include <algorithm>
#include <cstring>

#include "app/vexabase.h"
#include "avatars/avatars_part.h"
#include "formats/kit/mesh_common.h"
#include "formats/kit/output_settings.h"
#include "formats/scene/rw3ds.h"
#include "formats/scene/scene_settings.h"
#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"
#include "meshops/tool_settings.h"
#include "model/keep_values.h"
#include "model/model_part.h"
#include "model/mystring.h"

void TRw3ds::After_Parse() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  // Names are made distinct first, as the clone and hierarchy steps below find layers by name.
  v.Layers().Fix_Duplicate_Layer_Names();
  Make_Clones();
  // Make_Clones has to run before this: it points nodes at their instance names, and both steps
  // look layers up by the name a node then holds.
  if (v.set.scene.use3dsKeyFrame && !nodes_.empty() && m->firstDXF && !v.errorCount) {
    Apply_Hierarchy();
    Apply_Transforms();
  }
  // Apply_Transforms reads these matrices to undo the objects' own axes, so the reset to identity
  // has to wait until it has run.
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) l->layerMatrix[r][c] = r == c ? 1.0 : 0.0;
  if (m->firstLayer) {
    if (!materialsSeen_) {
      v.Layers().SortLayers(kSortShowUsed);
      for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
        v.Materials().Set_Layer_Attribute_ColorNumber_diffuseRGB(&l->origLD, 7);
        l->tempLD = l->origLD;
      }
    } else if (m->firstDXF) {
      // Numbers 1 to 255 are kept; 0 or 256 is replaced, and tempLD follows so that both copies
      // agree.
      for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
        if (l->origLD.colorNumber <= 0 || l->origLD.colorNumber > 255) {
          v.Model().Set_origLD_ColorNumber(l);
          l->tempLD.colorNumber = l->origLD.colorNumber;
        }
    }
  }
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    if (c->layer && c->vertexs && c->vertexCount > 0) c->layer->used = 1;
  {
    // The weld below runs with this setting at 0; the braces end the life of `kept` right after
    // the loop.
    TKeepValues kept;
    kept.Set(v.set.tools.removeDuplicateVerticesOnMerge, 0);
    for (tag_DXF_DATA* c = m->firstDXF; c && !v.errorCount; c = c->next)
      if (c->faces && c->faceCount > 0) v.Geometry().Remove_Duplicates(c, kWeldExact, kKeepFreeEdges);
  }
  v.skipWeldOnce = 1;
  // The tree holds the hierarchy from here on: the nodes' parents and the
  // layers split off by material, each under its own layer.
  if (!v.errorCount && m->layerTreeDlg) v.Layers().LayerTreeDlg_Transfer_To_LayersTree();
  if (!v.errorCount) Set_Joint_Names();
}

// Avatar body parts take the joint names of the chosen table.
void TRw3ds::Set_Joint_Names() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  bool pelvis = false;
  for (tag_DXF_LAYER* l = m->firstLayer; l && !pelvis; l = l->next) pelvis = my_stricmp(l->name, "PELVIS") == 0;
  // seqTagNames is required in every mode, even where case 1 or 3 picks another table, because its
  // count limits `compare` below.
  if (!pelvis || !v.Avatars().seqTagNames) return;
  char(*table)[80] = nullptr;
  int size = 0;
  switch (v.set.out.jointNamesMode) {
    case 1: table = v.Avatars().avTagNames, size = std::min(82, v.Avatars().avTagNamesCount); break;
    case 2: table = v.Avatars().seqTagNames, size = std::min(82, v.Avatars().seqTagNamesCount); break;
    case 3: table = v.Avatars().worldsPlayerTagNames, size = std::min(33, v.Avatars().worldsPlayerTagNamesCount); break;
    default: return;  // "Do NOT Replace"
  }
  if (!table) return;
  const int compare = std::min(size, v.Avatars().seqTagNamesCount);
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    if (Mesh_Tag_Joint(v, l, table, compare)) continue;
    // Entry 0 is not tried here, and the first entry that fits wins, so table order decides
    // between a short name and a longer one that begins with it.
    for (int i = 1; i < size; ++i) {
      const size_t n = std::strlen(table[i]);
      if (n && my_strnicmp(l->name, table[i], n) == 0) {
        // Just the n matched characters are overwritten, so the rest of the layer's name stays:
        // with an entry PELVIS, pelvis_2 becomes PELVIS_2.
        std::memcpy(l->name, table[i], n);
        break;
      }
    }
  }
  if (m->layerTreeDlg) v.Layers().LayerTreeDlg_LayersTree_SetNames();
}
