// The CableMod writer: an otherwise empty harness whose Shapes3D group holds
// one Surface per layer, its vertices as Node and its triangles as Ep elements.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/vexabase.h"
#include "formats/kit/line_writer.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/xml_text.h"
#include "formats/kit/layer_chunks.h"
#include "formats/render/renderer_settings.h"
#include "formats/render/rwcablemod.h"
#include "formats/kit/terrain_formats_part.h"
#include "geometry/geometry_part.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "textures/textures_part.h"

namespace {
// The cableModUnits setting indexes this table, so the order fixes its meaning: 2 writes "cm", 5
// writes "inch". The unit is only a label on the Laying element; Do_Laying converts no coordinates
// to match it.
const char* const kUnits[6] = {"um", "mm", "cm", "m", "mil", "inch"};

// Used to count layers before the file is opened. Once one chunk is a mesh the result stays true
// and Is_Mesh is not asked again, though the walk still visits the remaining chunks.
bool Has_Mesh(TVexaBase& v, tag_DXF_LAYER* layer, tag_DXF_DATA* first) {
  bool mesh = false;
  For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) { mesh = mesh || Is_Mesh(c); });
  return mesh;
}
}  // namespace

bool TRwcablemod::Failed() const { return Write_Failed(*vexa_); }

// Takes the finished text from v.lineBuffer, so nothing may overwrite that buffer between
// formatting a line and this call.
void TRwcablemod::Put_Line(uint64_t stream, int level) {
  TVexaBase& v = *vexa_;
  const bool oneLine = v.set.renderer.cableModNoReturn != 0;
  // Indentation, text and line end go out in one write: a large model is
  // millions of short lines.
  char line[sizeof v.lineBuffer + 404];
  // Level 3 gives 6 blanks. The clamp keeps the indent at 400 bytes at most, which fits the 404
  // added to the size of `line` and leaves room for the line end.
  const size_t indent = v.set.out.noIndent || oneLine ? 0 : 2 * size_t(std::clamp(level, 0, 200));
  std::memset(line, ' ', indent);
  size_t used = indent;
  const size_t length = std::strlen(v.lineBuffer);
  std::memcpy(line + used, v.lineBuffer, length);
  used += length;
  if (!oneLine) {
    std::memcpy(line + used, "\r\n", 2);
    used += 2;
  }
  // After a failure no further write is tried and the negative result stays, but each later line
  // still raises errorCount.
  if (v.lastWriteResult >= 0) v.lastWriteResult = v.Io().MyFileWrite(stream, line, int64_t(used));
  if (v.lastWriteResult < 0) ++v.errorCount;
}

// Meant to be called back during a grid export, once per vertex, and does nothing without an
// active grid. Write_Object sets gridCounter_ and gridLevel_ beforehand because the arguments
// carry neither. The coordinates are written as passed; no scaling is applied here.
void TRwcablemod::Write_CableMod_Vertex(uint64_t stream, const tag_FVECTOR* p) {
  TVexaBase& v = *vexa_;
  if (!v.currentModel->demActive || !p) return;
  v.Io().FormatOutFloat(number_[1], 40, v.vertOutFormatStr, p->x);
  v.Io().FormatOutFloat(number_[2], 40, v.vertOutFormatStr, p->y);
  v.Io().FormatOutFloat(number_[3], 40, v.vertOutFormatStr, p->z);
  Write_Buffer(stream, gridLevel_, "<Node Index=\"%d\" X=\"%s\" Y=\"%s\" Z=\"%s\"/>", gridCounter_++, number_[1],
               number_[2], number_[3]);
}

// `corners` must hold three vertex numbers. They go out unchanged, so they have to count from 0
// like the Node indexes, while the Ep index runs on its own counter.
void TRwcablemod::Write_CableMod_Face(uint64_t stream, const int* corners) {
  TVexaBase& v = *vexa_;
  if (!v.currentModel->demActive || !corners) return;
  Write_Buffer(stream, gridLevel_, "<Ep Index=\"%d\">", gridCounter_++);
  for (int k = 0; k < 3; ++k) Write_Buffer(stream, gridLevel_ + 1, "<pt RefId=\"%d\"/>", corners[k]);
  Write_Buffer(stream, gridLevel_, "</Ep>");
}

// These two entry points lead from the terrain part to the writer object. Without that object the
// element is dropped and counted as an error.
void TTerrainFormatsPart::aka_Write_CableMod_Vertex(uint64_t stream, tag_FVECTOR* vertex) {
  if (rwcablemod) rwcablemod->Write_CableMod_Vertex(stream, vertex);
  else ++core.errorCount;
}

void TTerrainFormatsPart::aka_Write_CableMod_Face(uint64_t stream, const int* corners) {
  if (rwcablemod) rwcablemod->Write_CableMod_Face(stream, corners);
  else ++core.errorCount;
}

// Writes the placement and then the Definition, vertices before triangles, since each pt refers to
// a Node by its index. A layer with no mesh faces gets nothing, so its Surface element stays
// empty.
void TRwcablemod::Write_Object(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int o,
                               const double* offset) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!layer || !first || layer->meshFaceTotal == 0) return;
  // Only the proxy layer of the current grid takes the grid path; another layer is written from
  // its chunks.
  const bool grid = m->demActive && m->currentGrid && layer == m->currentGrid->proxyLayer;
  const char* f = v.vertOutFormatStr;
  // number_[0] keeps the text for zero through all the placement lines, while slots 1 to 3 are
  // reused for coordinates.
  v.Io().FormatOutFloat(number_[0], 40, f, 0.0);
  // The offset comes in model units and is scaled per axis: an offset of 2 with an output scale of
  // 0.5 is written as 1.
  for (int k = 0; k < 3; ++k) v.Io().FormatOutFloat(number_[1 + k], 40, f, offset[k] * v.outputScale[k]);
  Write_Buffer(stream, o, "<Location X=\"%s\" Y=\"%s\" Z=\"%s\"/>", number_[1], number_[2], number_[3]);
  Write_Buffer(stream, o, "<Rotation X=\"%s\" Y=\"%s\" Z=\"%s\"/>", number_[0], number_[0], number_[0]);
  Write_Buffer(stream, o, "<RotationCenter Default=\"true\"  X=\"%s\" Y=\"%s\" Z=\"%s\"/>", number_[0], number_[0],
               number_[0]);
  Write_Buffer(stream, o, "<ViewOptions/>");
  Write_Buffer(stream, o, "<Definition>");
  Write_Buffer(stream, o + 1, "<Nodes>");
  if (grid) {
    // The grid callbacks number and indent from these two members, so both must be set before the
    // terrain part starts calling.
    gridCounter_ = 0;
    gridLevel_ = o + 2;
    if (!Failed()) v.TerrainFormats().aka_Write_Vertexs_From_DEM(stream);
  } else {
    int index = 0;
    // The index runs on across chunks: two mesh chunks of 4 and 3 vertices become nodes 0 to 3 and
    // 4 to 6.
    For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
      if (!Is_Mesh(c)) return;
      for (int i = 0; i < c->vertexCount && !Failed(); ++i) {
        tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
        if (!p) continue;
        tag_FVECTOR s{};
        v.Io().Scale_FVector_By_OutFactor(&s, p);
        v.Io().FormatOutFloat(number_[1], 40, f, s.x);
        v.Io().FormatOutFloat(number_[2], 40, f, s.y);
        v.Io().FormatOutFloat(number_[3], 40, f, s.z);
        Write_Buffer(stream, o + 2, "<Node Index=\"%d\" X=\"%s\" Y=\"%s\" Z=\"%s\"/>", index++, number_[1], number_[2],
                     number_[3]);
      }
    });
  }
  if (Failed()) return;
  Write_Buffer(stream, o + 1, "</Nodes>");
  Write_Buffer(stream, o + 1, "<SurfaceElements>");
  if (grid) {
    // Ep elements have their own numbering, so the counter that just numbered the nodes starts
    // again at 0.
    gridCounter_ = 0;
    gridLevel_ = o + 2;
    if (!Failed()) v.TerrainFormats().aka_Write_Faces_From_DEM(stream);
  } else {
    // Faces number their corners within their own chunk, and `base` turns that into the layer's
    // node number. With chunks of 4 and 3 vertices, corner 2 of a face in the second chunk is
    // written as RefId 6.
    int index = 0, base = 0;
    For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
      if (!Is_Mesh(c)) return;
      for (int i = 0; i < c->faceCount && !Failed(); ++i) {
        tag_CONNECT* face = Get_Connect(c->faces, i);
        if (!face) continue;
        Write_Buffer(stream, o + 2, "<Ep Index=\"%d\">", index++);
        for (int k = 0; k < 3; ++k) Write_Buffer(stream, o + 3, "<pt RefId=\"%d\"/>", face->verts[k] + base);
        Write_Buffer(stream, o + 2, "</Ep>");
      }
      // Advances for a mesh chunk even when it has no faces, because its vertices were written as
      // nodes. Both passes must skip the same chunks, or later references would shift.
      base += c->vertexCount;
    });
  }
  if (Failed()) return;
  Write_Buffer(stream, o + 1, "</SurfaceElements>");
  Write_Buffer(stream, o, "</Definition>");
  Write_Buffer(stream, o, "<Films/>");
}

void TRwcablemod::Write_Surface(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int level,
                                const double* offset) {
  // Names go into attribute values, so they are escaped as XML.
  const std::string name = Xml_Escape(layer->outName);
  // ID and Name carry the same text. The layer names must have been assigned by
  // Write_CableMod_File before this point.
  Write_Buffer(stream, level, "<Surface ClassName=\"Chassis\" ID=\"%s\" ImportedFrom=\"\" Name=\"%s\">", name.c_str(),
               name.c_str());
  Write_Object(stream, layer, first, level + 1, offset);
  Write_Buffer(stream, level, "</Surface>");
}

// Siblings are handled by the loop and children by recursion. `origin` is passed down unchanged
// because drawingCentre is overwritten for each shown layer.
void TRwcablemod::Write_CableMod_Node(uint64_t stream, TLayerTreeNode* node, tag_DXF_DATA* first, int level,
                                      const double* origin) {
  TVexaBase& v = *vexa_;
  TLayerTree* tree = v.Layers().LayersTree();
  for (; node && !Failed(); node = tree->GetNextSibling(node)) {
    tag_DXF_LAYER* layer = node->data;
    // A hidden layer writes no surface, but its children are still visited.
    if (layer && layer->display) {
      // Zero means that no shown layer has been met yet; until then children are written without a
      // group around them.
      if (groupCounter_ == 0) groupCounter_ = 1;
      std::memcpy(v.currentModel->drawingCentre, layer->centerMark, sizeof layer->centerMark);
      double offset[3];
      // The location is measured from the fixed origin, not from the parent: a layer centre at 12
      // with an origin of 10 gives an offset of 2.
      for (int k = 0; k < 3; ++k) offset[k] = layer->centerMark[k] - origin[k];
      Write_Surface(stream, layer, first, level, offset);
      if (Failed()) return;
    }
    if (TLayerTreeNode* child = tree->GetFirstChild(node)) {
      // The first child alone decides whether the children are grouped. The counter runs through
      // the whole tree, so a shown root, child and grandchild give Shapes_1 with Shapes_2 inside
      // it.
      if (child->data && child->data->display && groupCounter_ != 0) {
        Write_Buffer(stream, level, "<Shapes3D Name=\"Shapes_%d\">", groupCounter_++);
        Write_CableMod_Node(stream, child, first, level + 1, origin);
        Write_Buffer(stream, level, "</Shapes3D>");
      } else {
        Write_CableMod_Node(stream, child, first, level, origin);
      }
    }
  }
}

// Chooses one of three layouts: the grid alone, the layer tree, or a flat list. An active grid
// excludes all other layers, even when it has no proxy layer.
void TRwcablemod::Do_Objects(uint64_t stream, tag_DXF_DATA* first, int level) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  const double zero[3] = {0, 0, 0};
  if (m->demActive && m->currentGrid) {
    if (m->currentGrid->proxyLayer) Write_Surface(stream, m->currentGrid->proxyLayer, first, level, zero);
    return;
  }
  TLayerTree* tree = v.Layers().LayersTree();
  if (v.set.out.hierarchyOutput && tree && tree->GetFirstNode()) {
    double origin[3];
    // Copied before the walk, since Write_CableMod_Node changes drawingCentre as it goes.
    std::memcpy(origin, m->drawingCentre, sizeof origin);
    Write_CableMod_Node(stream, tree->GetFirstNode(), first, level, origin);
    return;
  }
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (l->display && l->meshFaceTotal > 0) Write_Surface(stream, l, first, level, zero);
}

void TRwcablemod::Do_Laying(uint64_t stream, tag_DXF_DATA* first, int level) {
  TVexaBase& v = *vexa_;
  // The clamped value is stored back into the setting, which also keeps the kUnits lookup inside
  // its six entries.
  v.set.renderer.cableModUnits = std::clamp(v.set.renderer.cableModUnits, 0, 5);
  Write_Buffer(stream, level, "<Laying UNITS=\"%s\">", kUnits[v.set.renderer.cableModUnits]);
  Write_Buffer(stream, level + 1, "<Materials/>");
  Write_Buffer(stream, level + 1, "<CableLib/>");
  Write_Buffer(stream, level + 1, "<Shapes3D Name=\"Shapes\">");
  // Restarts the group names for each file.
  groupCounter_ = 0;
  Do_Objects(stream, first, level + 2);
  // The enclosing elements close even after a failed surface.
  const int64_t kept = v.lastWriteResult;
  const int keptErrors = v.errorCount;
  // Put_Line writes nothing while the last result is negative, so the state is cleared for the
  // tail and merged back afterwards.
  v.lastWriteResult = 0;
  v.errorCount = 0;
  static const char* const kTail[] = {"</Shapes3D>", "<Topology>", "<Knots/>",  "<Segments/>",  "<Routes/>",
                                      "</Topology>", "<Cabling/>", "<Interfaces/>", "<Connectors/>", "<Connections/>",
                                      "<Fixings/>",  "<ObjectGroups/>"};
  // Runs parallel to kTail and must stay the same length. The three 2s place Knots, Segments and
  // Routes inside Topology.
  static const int kTailLevel[] = {1, 1, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1};
  for (size_t i = 0; i < sizeof kTail / sizeof kTail[0]; ++i) Write_Buffer(stream, level + kTailLevel[i], "%s", kTail[i]);
  Write_Buffer(stream, level, "</Laying>");
  // An earlier failure replaces the tail's result, and error counts add up: 2 before and 1 in the
  // tail make 3.
  if (kept < 0) v.lastWriteResult = kept;
  v.errorCount += keptErrors;
}

// Counts the layers first, then opens the file, settles settings and names, and writes. A missing
// path or chunk list returns without touching the error state.
void TRwcablemod::Write_CableMod_File(const char* path, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!path || !*path || !first) return;
  v.lastWriteResult = 0;
  v.errorCount = 0;
  TExportScope out(v);
  out.Set(v.set.out.oneObject, 0);
  out.Set(v.set.out.avatarOut, 0);
  v.Storage().Get_Layer_Totals(first);
  int layers = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (l->display && Has_Mesh(v, l, first)) ++layers;
  if (m->demActive && m->currentGrid && m->currentGrid->proxyLayer) layers = 1;
  // Checked before Open, so an export without data does not reach the target file.
  if (layers == 0) {
    v.Io().Report_Write_Problem("No data for output", "Writing CableMod File");
    ++v.errorCount;
    return;
  }
  v.errorCount = 0;
  out.Set(v.exportFileKind, int(kKindCableMod));
  // These values are changed further on, quadFace and hierarchyOutput below and drawingCentre
  // during the tree walk, so they are handed to the scope first.
  out.Keep(v.set.out.quadFace);
  out.Keep(v.set.out.hierarchyOutput);
  out.Keep(m->drawingCentre);
  if (!out.Open(path)) {
    ++v.errorCount;
    return;
  }
  const uint64_t stream = out.Handle();
  v.Display_OutMsg1("Writing CableMod File");
  out.Prepare(kKindCableMod, first);
  if (m->demActive && m->currentGrid) v.TerrainFormats().Ask_DEM_Write_Step();
  v.set.out.quadFace = 0;
  v.Geometry().Mark_LayerCenter(first);
  // Without a tree, or with a single layer, nesting is turned off and Do_Objects uses its flat
  // loop. A grid with a proxy layer counts as one layer.
  if (v.Layers().LayerTreeDlg_LayersTree_GetCount() < 1 || layers <= 1) v.set.out.hierarchyOutput = v.set.out.avatarOut = 0;
  v.Storage().Get_Layer_Totals(first);
  // The limit applies before escaping; Write_Surface may write a longer attribute, as an ampersand
  // becomes five characters.
  v.Layers().Set_All_OutName_Layer({.maxLength = 79});

  Write_Buffer(stream, 0, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  Write_Buffer(stream, 0, "<!--CableMod Version 3.7.7-->");
  Write_Buffer(stream, 0, "<Harness>");
  Do_Laying(stream, first, 1);
  Write_Buffer(stream, 1, "<DefaultSettings/>");
  Write_Buffer(stream, 0, "</Harness>");
  out.Close();
  // Makes sure a negative result shows up as at least one error, without counting again what
  // Put_Line already counted.
  if (v.lastWriteResult < 0 && v.errorCount == 0) ++v.errorCount;
  v.Display_OutMsg1(".");
}
