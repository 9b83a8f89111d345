// Painting and deleting the marked vertices of point clouds (chunks with
// vertices and neither edges nor faces). Colours belong to vertices: one
// record per vertex, with the nearest pen kept beside the colour.
#include <algorithm>

#include "app/vexabase.h"
#include "edit/edit_part.h"
#include "io/io_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "view/view_part.h"

namespace {

// Goes by the counts, so a chunk with an allocated but empty edge or face array is still a cloud.
bool Cloud_Is_Point_Cloud(const tag_DXF_DATA* c) { return c->vertexs && !c->edgeCount && !c->faceCount; }

// Picking starts afresh after a change of the marked vertices.
void Cloud_Clear_Picks(TVexaBase& v) {
  // Leaves editChunk in place, so repainting can go on in the same chunk; the deletion clears it
  // itself.
  tag_OBJECT_DATA* m = v.currentModel;
  m->pickedVertex = m->pickedVertex2 = nullptr;
  m->pickState = m->groupPicked = m->pickCount = 0;
  v.Model().Zero_Point_pointMarkers();
  v.AreaUi().vertexPickType = 0;
  if (m->editLayer) m->editLayer->listDirty = 1;
  m->displayListsDirty = 2;
}

}  // namespace

// Gives each uncoloured cloud of the edit layer the layer's diffuse colour. Returns 1 also when
// there was nothing to colour, and 0 when the layer is missing or hidden or memory runs out;
// clouds coloured before a failure keep their colours.
int TEditPart::Create_VColors_For_Cloud() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_LAYER* l = m->editLayer;
  if (!l || !l->display) return 0;
  const float* diffuse = l->origLD.diffuseRGB;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    // Clouds that already carry colours keep them.
    if (c->layer != l || !Cloud_Is_Point_Cloud(c) || c->cloudColors) continue;
    core.Storage().Alloc_Cloud_Colors(c);
    if (core.errorCount || !c->cloudColors) {
      core.errorCount = 0;
      return 0;
    }
    for (int i = 0; i < c->vertexCount; ++i)
      if (tag_CLOUD_COLOR_RGB* k = Get_Cloud_Color(c->cloudColors, i))
        core.Io().Set_Cloud_Color_RGB(k, diffuse[0], diffuse[1], diffuse[2]);
    // Taken after the fill, so undoing a first painting brings back the layer colour.
    if (!c->undoCloudColors) core.Storage().Alloc_and_Set_Undo_Cloud_Colors(c);
    if (core.errorCount) {
      core.errorCount = 0;
      return 0;
    }
  }
  l->hasVertexColors = 1;
  return 1;
}

// Entry -1 restores marked vertices from the undo colours, 0 paints with the three bytes in first,
// and 331 to 334 paint with that row of colorMap. Other entries change nothing and return 0.
int TEditPart::Change_Vertex_Colors(int entry, const uint8_t first[3]) {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_DATA* c = m->editChunk;
  if (!m->editLayer || !c || !c->vertexs || m->pickCount < 1 || !m->pointMarkers) return 0;
  if (!c->cloudColors) {
    if (c->faceCount) {
      core.aka_MessageBox("Changing Vertex Colors on MESHES is NOT currently supported.", "Vertex Colors", MB_OK);
      return 0;
    }
    if (c->edgeCount) {
      core.aka_MessageBox("Changing Vertex Colors on LINES is NOT currently supported.", "Vertex Colors", MB_OK);
      return 0;
    }
    Create_VColors_For_Cloud();
    // The chunk is tested and not the return value, since the call can succeed without reaching
    // this chunk or fail at a different one.
    if (!c->cloudColors) return 0;
  }
  float rgb[3] = {0, 0, 0};
  if (entry == -1) {
    if (!c->undoCloudColors) return 0;
  } else if (entry == 0 || (entry >= 331 && entry <= 334)) {
    const uint8_t* b = entry == 0 ? first : core.colorMap[entry];
    for (int k = 0; k < 3; ++k) rgb[k] = my_change_256_int_to_float(b[k]);
  } else {
    return 0;
  }
  // The three arrays may differ in length: 100 vertices with 90 colours and 100 markers give 90 to
  // visit.
  const int n = std::min(c->vertexCount, std::min(c->cloudColorCount, m->pointMarkerCount));
  for (int i = 0; i < n; ++i) {
    if (!m->pointMarkers[i].selected) continue;
    tag_CLOUD_COLOR_RGB* k = Get_Cloud_Color(c->cloudColors, i);
    if (!k) continue;
    if (entry == -1) {
      // A marked vertex beyond the end of the undo copy keeps its present colour.
      const tag_CLOUD_COLOR_RGB* u = i < c->undoCloudColorCount ? Get_Cloud_Color(c->undoCloudColors, i) : nullptr;
      if (u) *k = *u;
    } else {
      // The pen follows the colour, so writers that group points by pen see the new one.
      core.Io().Set_Cloud_Color_RGB(k, rgb[0], rgb[1], rgb[2]);
    }
  }
  if (c->layer) c->layer->hasVertexColors = 1;
  Cloud_Clear_Picks(core);
  core.View().Draw_Mesh();
  return 1;
}

// Closes the gaps in place and returns how many vertices went. With markers 0, 1, 0, 1, vertex 2
// moves to slot 1 and two remain. The lists are marked for rebuilding, but drawing is left to the
// caller.
int TEditPart::Delete_Marked_Cloud_Vertices() {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_DATA* c = m->editChunk;
  if (!c || !Cloud_Is_Point_Cloud(c) || !m->pointMarkers || m->pickCount < 1) return 0;
  const int n = std::min(c->vertexCount, m->pointMarkerCount);
  // Colours move with the vertices only if there is one for every vertex; a shorter array is left
  // as it is.
  const bool colours = c->cloudColors && c->cloudColorCount >= c->vertexCount;
  int kept = 0;
  for (int i = 0; i < c->vertexCount; ++i) {
    // Vertices past the end of the marker array count as unmarked and are kept.
    if (i < n && m->pointMarkers[i].selected) continue;
    if (kept != i) {
      Copy_Vertex(c->vertexs, kept, c->vertexs, i);
      if (colours) *Get_Cloud_Color(c->cloudColors, kept) = *Get_Cloud_Color(c->cloudColors, i);
    }
    ++kept;
  }
  const int removed = c->vertexCount - kept;
  c->vertexCount = kept;
  if (colours) c->cloudColorCount = kept;
  // The undo copies describe the chunk before the deletion.
  if (c->undoVertexs) core.Storage().Free_UndoVertexs(c);
  if (c->undoCloudColors) core.Storage().Free_Undo_Cloud_Colors(c);
  Cloud_Clear_Picks(core);
  // Cleared after the picks, so a new pick has to choose the chunk again before more can be
  // painted or deleted.
  m->editChunk = nullptr;
  return removed;
}
