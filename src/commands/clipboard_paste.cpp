// Copying the ticked layers of one work area, with their chunks, materials
// and hierarchy, into the current one: the engine of the layer clipboard.
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include <strings.h>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "model/storage_part.h"
#include "model/paged.h"
#include "commands/commands_part.h"
#include "layers/layers_part.h"
#include "model/layer_names.h"
#include "layers/layertree.h"
#include "model/chunk_walks.h"
#include "model/mystring.h"

namespace {
// While a paste runs, the source layers it copies carry this displayed value.
constexpr uint8_t kCopyMark = 2;
// One byte is kept for the terminator. The message at the end of the paste gives the limit as 79
// characters and has to follow if the array's size changes.
constexpr size_t kLayerNameMax = sizeof tag_DXF_LAYER::name - 1;

bool Has_Vertices(const tag_DXF_DATA* c) { return c->vertexCount > 0 && c->vertexs; }

// The walk visits every chunk of the layer, as the callback cannot stop it; found only spares
// further tests.
bool Owns_Vertices(tag_OBJECT_DATA* m, tag_DXF_LAYER* l) {
  bool found = false;
  For_Layer_Chunks(m, l, [&](tag_DXF_DATA* c) { found = found || Has_Vertices(c); });
  return found;
}

// Case is ignored, so "Wall" finds "WALL". Returns null when no layer matches, which the numbering
// loop takes as a free name.
tag_DXF_LAYER* Layer_Named(tag_OBJECT_DATA* m, const char* name) {
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (strcasecmp(l->name, name) == 0) return l;
  return nullptr;
}

void Copy_Placement(const tag_DXF_LAYER* s, tag_DXF_LAYER* t) {
  t->hasVertexColors = s->hasVertexColors;
  t->hasTexels = s->hasTexels;
  t->uvProjection = s->uvProjection;
  t->textureCenter0 = s->textureCenter0, t->textureCenter1 = s->textureCenter1;
  t->textureRotation = s->textureRotation;
  t->textureScale0 = s->textureScale0, t->textureScale1 = s->textureScale1;
  t->textureTranslation0 = s->textureTranslation0, t->textureTranslation1 = s->textureTranslation1;
  std::memcpy(t->centerMark, s->centerMark, sizeof t->centerMark);
  std::memcpy(t->position, s->position, sizeof t->position);
}
// Allocates and fills a new chunk of `layer` at the head of the current
// area's list; false once an allocation failed.
bool Paste_One_Chunk(TVexaBase& v, tag_DXF_DATA* s, tag_DXF_LAYER* layer) {
  tag_DXF_DATA* c = v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, layer);
  if (!c) return false;
  c->layer = layer;
  // The target layer is shown as soon as it has a chunk, whatever its state was before.
  layer->used = layer->display = 1;
  // The count is set before the allocation, which is given only the chunk. Colours, edges and
  // faces follow the same order.
  c->vertexCount = s->vertexCount;
  v.Storage().Alloc_Vertexs(c);
  // The caller zeroes errorCount before the first chunk, so a nonzero value here means that an
  // allocation of this paste failed.
  if (v.errorCount) return false;
  const bool aux = Has_Vertex_Aux(s->vertexs);
  for (int i = 0; i < s->vertexCount; ++i) {
    const tag_FVECTOR* p = Get_Vertex(s->vertexs, i);
    tag_FVECTOR* w = Get_Vertex(c->vertexs, i);
    w->x = p->x, w->y = p->y, w->z = p->z;
    // A source without the extra vertex record gets none in the copy, which then holds positions
    // only.
    if (!aux) continue;
    double* t = Vertex_Aux_Set(c->vertexs, i);
    if (!t) return false;
    std::memcpy(t, Vertex_Aux(s->vertexs, i).v, sizeof(tag_VERTEX_AUX));
  }
  if (s->cloudColors && s->cloudColorCount > 0) {
    c->cloudColorCount = s->cloudColorCount;
    v.Storage().Alloc_Cloud_Colors(c);
    if (v.errorCount) return false;
    for (int i = 0; i < s->cloudColorCount; ++i) *Get_Cloud_Color(c->cloudColors, i) = *Get_Cloud_Color(s->cloudColors, i);
  }
  if (s->edges && s->edgeCount > 0) {
    c->edgeCount = s->edgeCount;
    v.Storage().Alloc_Edges(c);
    if (v.errorCount) return false;
    for (int i = 0; i < s->edgeCount; ++i) {
      const tag_EDGE* e = Get_Edge(s->edges, i);
      tag_EDGE* g = Get_Edge(c->edges, i);
      // The vertex numbers can be copied unchanged because the vertices were copied in the same
      // order from index 0.
      g->startVertex = e->startVertex, g->endVertex = e->endVertex;
    }
  }
  if (s->faces && s->faceCount > 0) {
    c->faceCount = s->faceCount;
    c->hasNormals = s->hasNormals;
    v.Storage().Alloc_Connects(c);
    if (v.errorCount) return false;
    // Marks, work words and view state start at zero: pasted faces are shown
    // and unmarked whatever they were in the source.
    for (int i = 0; i < s->faceCount; ++i) {
      const tag_CONNECT* f = Get_Connect(s->faces, i);
      tag_CONNECT* g = Get_Connect(c->faces, i);
      // Edge and vertex numbers stay valid for the same reason: each array keeps its order within
      // the chunk.
      std::memcpy(g->edges, f->edges, sizeof g->edges);
      std::memcpy(g->verts, f->verts, sizeof g->verts);
      g->quadMate = f->quadMate;
      g->quadPart = f->quadPart;
      g->uvFlag = f->uvFlag;
      g->vColorFlag = f->vColorFlag;
      g->tag = f->tag;
      // Faces with no texture coordinates, normals or colours get no extra record in the copy. The
      // test also has to precede Face_Extra, which is read only where the source has extras.
      if (!Has_Face_Extras(s->faces) || !(f->uvFlag || s->hasNormals || f->vColorFlag)) continue;
      const tag_FACE_EXTRA& y = Face_Extra(s->faces, i);
      if (f->uvFlag || s->hasNormals)
        if (tag_FACE_CORNERS* x = Face_Extra_Set(c->faces, i)) {
          // Coordinates and normals share one record but are copied separately, since a face may
          // have just one of them. Colours have a record of their own.
          if (f->uvFlag) std::memcpy(x->uv, y.uv, sizeof x->uv);
          if (s->hasNormals) std::memcpy(x->normals, y.normals, sizeof x->normals);
        }
      if (f->vColorFlag)
        if (tag_FACE_COLOURS* x = Face_Colours_Set(c->faces, i)) std::memcpy(*x, y.colors, sizeof y.colors);
    }
  }
  return true;
}

// Places each pasted layer under the layer that stands for its source
// parent: a pasted one first, else one that was there before.
void Paste_Hierarchy(TVexaBase& v, tag_OBJECT_DATA* source,
                     const std::unordered_map<tag_DXF_LAYER*, std::string>& pastedFrom,
                     const std::vector<tag_DXF_LAYER*>& made) {
  tag_OBJECT_DATA* m = v.currentModel;
  bool pickSet = false;
  // Only newly made layers are placed. A replaced layer is not in the list and keeps its place in
  // the tree.
  for (tag_DXF_LAYER* l : made) {
    auto from = pastedFrom.find(l);
    if (from == pastedFrom.end()) continue;
    TLayerTreeNode* node = v.Layers().LayerTreeDlg_LayersTree_FindCopyNode(m, l->name);
    // The two trees may use different names for the same layer: "1_Wall" here can be "Wall" in the
    // source, so each is searched by its own name.
    TLayerTreeNode* sourceNode = v.Layers().LayerTreeDlg_LayersTree_FindCopyNode(source, from->second.c_str());
    if (!node || !sourceNode) continue;
    if (!sourceNode->parent) {
      // The first pasted layer that had no parent in the source becomes the picked layer; later
      // ones leave it alone.
      if (!pickSet) m->pickLayer = l, pickSet = true;
      continue;
    }
    const std::string& group = sourceNode->parent->text;
    tag_DXF_LAYER* parent = nullptr;
    for (tag_DXF_LAYER* p : made) {
      auto pf = pastedFrom.find(p);
      // Pasted layers are compared by source name. If "Arm" lay under "Body" and the pasted body
      // is now "1_Body", Arm goes under "1_Body" and not under the older "Body".
      if (p != l && pf != pastedFrom.end() && strcasecmp(pf->second.c_str(), group.c_str()) == 0) {
        parent = p;
        break;
      }
    }
    if (!parent)
      for (tag_DXF_LAYER* p = m->firstLayer; p; p = p->next)
        if (p != l && !pastedFrom.count(p) && strcasecmp(p->name, group.c_str()) == 0) {
          parent = p;
          break;
        }
    TLayerTreeNode* parentNode = parent ? v.Layers().LayerTreeDlg_LayersTree_FindCopyNode(m, parent->name) : nullptr;
    // Without a parent node the layer stays where it was added.
    if (parentNode) v.Layers().aka_MoveTo_Node(node, parentNode, naAddChild);
  }
}

}  // namespace

// Marks the layers to copy, then makes each target layer and fills it chunk by chunk. A result of
// 1 means that the paste ran, even if memory ran out part way; layers finished by then are kept.
int TCommandsPart::Paste_Layers_From_Clipboard(tag_OBJECT_DATA* source, int replace) {
  tag_OBJECT_DATA* m = core.currentModel;
  // Source and target must differ, since the paste adds chunks and layers to the target while it
  // walks the source.
  if (!source || !source->firstDXF || source->demActive || source == m || Clipboard_Blocked(true)) return 0;
  // Taken now, because the first pasted chunk makes firstDXF nonzero and the follow-up needs the
  // earlier state.
  const int targetWasEmpty = m->firstDXF ? 0 : 1;

  int marked = 0;
  for (tag_DXF_LAYER* l = source->firstLayer; l; l = l->next)
    if (l->display && Owns_Vertices(source, l)) l->display = kCopyMark, ++marked;
  // Nothing has been marked when this returns, so the source is left unchanged.
  if (!marked) return 0;

  core.Dialogs().Close_Special_Modules();
  core.errorCount = core.viewAbort = 0;
  // Indexed directly by tag 1 to 81; entry 0 is not used, 0 being the value given to a layer that
  // loses its tag.
  bool tagUsed[82] = {};
  bool targetHasFrames = false;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    if (l->origLD.avTag >= 1 && l->origLD.avTag <= 81) tagUsed[l->origLD.avTag] = true;
    if (l->avFrames) targetHasFrames = true;
  }
  (void)targetHasFrames;  // avatar frames of pasted layers come with the avatar tools

  // A new layer's output name holds its source's name until the follow-up.
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) l->outName[0] = 0;
  // Each new target layer's source name, in the order the layers were made.
  std::unordered_map<tag_DXF_LAYER*, std::string> pastedFrom;
  std::vector<std::string> unnumbered;
  // The map has no order of its own, so this list supplies it for placing layers in the tree.
  std::vector<tag_DXF_LAYER*> made;
  // The layer being filled right now; still set after a failure, it names the incomplete layer to
  // remove.
  tag_DXF_LAYER* filling = nullptr;
  bool failed = false;
  for (tag_DXF_LAYER* s = source->firstLayer; s && !failed; s = s->next) {
    if (s->display != kCopyMark) continue;
    tag_DXF_LAYER* t = nullptr;
    bool skip = false;
    For_Layer_Chunks(source, s, [&](tag_DXF_DATA* c) {
      // A return leaves only the callback, not the walk, so the two flags make the remaining
      // chunks fall through. The failed flag ends the whole paste, skip just this source layer.
      if (failed || skip || !Has_Vertices(c)) return;
      if (!t) {
        // The target is chosen at the first chunk with vertices and reused for the rest. When
        // replacing, a layer without a namesake here is added as new.
        t = replace ? Layer_Named(m, s->name) : nullptr;
        bool isNew = false;
        if (t) {
          // Only the old chunks go; the layer itself stays. Freeing may change the head of the
          // list, so the returned head is stored each time.
          For_Layer_Chunks(m, t, [&](tag_DXF_DATA* old) { m->firstDXF = core.Storage().Free_One_DXF_Data(old, m->firstDXF); });
        } else {
          // A free name stays; a taken one gets a number in front, which the
          // follow-up takes back where it can. A name is never cut for it.
          std::string name = s->name;
          // Each try starts from the source name, so numbers do not pile up: with "Wall" and
          // "1_Wall" taken the result is "2_Wall". The length test also ends the loop.
          for (int n = 1; Layer_Named(m, name.c_str()) && name.size() <= kLayerNameMax; ++n)
            name = std::to_string(n) + "_" + s->name;
          // A taken name of 78 characters would need 80 with "1_" in front, so that layer is left
          // out and reported. A free name of 79 still fits.
          if (name.size() > kLayerNameMax) {
            unnumbered.push_back(s->name);
            skip = true;
            return;
          }
          // Find_Layer gets no name as an argument; the new layer's name is handed over in this
          // field, which must be set first.
          my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, name.c_str());
          t = core.Layers().Find_Layer(kNewLayer);
          if (!t) {
            failed = true;
            return;
          }
          isNew = true;
          pastedFrom[t] = s->name;
          my_strcpy(t->outName, sizeof t->outName, s->name);
          made.push_back(t);
          core.Layers().aka_Set_Node_Data(core.Layers().LayerTreeDlg_LayersTree_Add(nullptr, t->name), t);
        }
        filling = t;
        core.Layers().Copy_LayerPrefs(&s->origLD, &t->origLD);
        // Comes after the preferences are copied, so that the copy cannot bring the tag back. If
        // tag 5 was in use here before the paste, a new layer with tag 5 gets 0; a replaced layer
        // is not tested.
        if (isNew && s->origLD.avTag >= 1 && s->origLD.avTag <= 81 && tagUsed[s->origLD.avTag]) t->origLD.avTag = 0;
        Copy_Placement(s, t);
      }
      if (!Paste_One_Chunk(core, c, t)) failed = true;
    });
    // Cleared only once every chunk of the layer is in.
    if (!failed) filling = nullptr;
  }

  if (failed) {
    core.errorCount = core.viewAbort = 0;
    // Null when the layer itself could not be made, and then there is nothing to remove. Otherwise
    // the incomplete layer goes with its chunks, a replaced one too, since its old chunks are
    // already freed.
    if (filling) {
      For_Layer_Chunks(m, filling, [&](tag_DXF_DATA* c) { m->firstDXF = core.Storage().Free_One_DXF_Data(c, m->firstDXF); });
      // The entry goes before its layer is freed. The made list still holds the pointer, so it
      // must not be walked after this.
      pastedFrom.erase(filling);
      core.Layers().Free_One_Layer(filling, kDeleteLayerNode);
    }
  } else {
    Paste_Hierarchy(core, source, pastedFrom, made);
  }
  // Also runs after a failure, for the layers that were finished.
  core.Layers().After_Paste_Layers_From_Clipboard(source, targetWasEmpty);
  if (!unnumbered.empty()) {
    const std::string text = Names_Said("These layers were not pasted: a layer of the same name is here already, and a "
                                        "number in front would make the name longer than 79 characters:",
                                        unnumbered);
    core.aka_MessageBox(text.c_str(), "Paste Layers From Clipboard", MB_ICONWARNING);
  }
  return 1;
}
