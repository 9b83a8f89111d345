// trueSpace reading, last steps: weld and split by material layer, avatar
// joints and axes, the layer hierarchy from the file's ids, and texture
// offsets and repeats baked into the coordinates.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/vexabase.h"
#include "formats/scene/rwts.h"
#include "layers/layertree.h"
#include "model/mystring.h"

void TRwts::Finish_Read() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  int total = 0;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) ++total;
  int at = 0;
  char text[80];
  for (tag_DXF_DATA* c = m->firstDXF; c && !v.errorCount; c = c->next) {
    std::snprintf(text, sizeof text, "Checking Duplicates (%d of %d)", ++at, total);
    v.SetStatusbarText(text);
    v.Remove_Duplicates(c, 0, 0);
  }
  v.SetStatusbarText(".");
  if (v.errorCount) return;

  // Faces of other material layers go to chunks of their own.
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    if (!c->faces || c->faceCount <= 0) continue;
    tag_CONNECT* first = v.Get_Connect(c->faces, 0);
    bool mixed = false;
    for (int i = 1; i < c->faceCount && !mixed; ++i) mixed = v.Get_Connect(c->faces, i)->owner != first->owner;
    if (mixed)
      v.Divide_DXF_Data(c);
    else if (first->owner)
      c->layer = first->owner;
  }
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    for (int i = 0; c->faces && i < c->faceCount; ++i) v.Get_Connect(c->faces, i)->owner = nullptr;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    if (c->layer) c->layer->display = c->layer->used = 1;
  for (tag_DXF_DATA* c = m->firstDXF; c;) {
    tag_DXF_DATA* next = c->next;
    if (!c->faces || c->faceCount <= 0) m->firstDXF = v.Free_One_DXF_Data(c, m->firstDXF);
    c = next;
  }
  if (m->firstDXF) v.Set_DXF_Pens_After_Read();
  v.skipWeldOnce = 1;
}

void TRwts::Avatar_Step() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  bool pelvis = false;
  for (tag_DXF_LAYER* l = m->firstLayer; l && !pelvis; l = l->next) pelvis = my_stricmp(l->name, "AW_PELVIS") == 0;
  if (!pelvis) return;
  const int mode = v.jointNamesMode;
  char(*table)[80] = mode == 1 ? v.avTagNames : mode == 2 ? v.seqTagNames : mode == 3 ? v.worldsPlayerTagNames
                                                                                      : nullptr;
  const int tableCount = mode == 1 ? v.avTagNamesCount : mode == 2 ? v.seqTagNamesCount
                                                                   : mode == 3 ? v.worldsPlayerTagNamesCount : 0;
  int last = std::min(mode == 3 ? 32 : 81, v.awTagNamesCount - 1);
  if (table) last = std::min(last, tableCount - 1);
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    for (int i = 1; v.awTagNames && i <= last; ++i)
      if (my_stricmp(l->name, v.awTagNames[i]) == 0) {
        if (mode && table) my_strcpy(l->name, sizeof l->name, table[i]);
        l->origLD.avTag = l->tempLD.avTag = int16_t(i);
        break;
      }
    if (mode && table && l->origLD.avTag == 0)
      for (int i = 1; i <= last; ++i) {
        const size_t n = std::strlen(table[i]);
        if (n && my_strnicmp(l->name, table[i], n) == 0) {
          std::memcpy(l->name, table[i], n);  // the joint name's letter case
          break;
        }
      }
    if (axesSwap_) {
      const double y = l->position[1], z = l->position[2];
      l->position[1] = -z, l->position[2] = y;
      std::memcpy(l->jointValues, l->position, sizeof l->jointValues);
    }
  }
  if (!axesSwap_) return;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    for (int i = 0; c->vertexs && i < c->vertexCount; ++i) {
      tag_FVECTOR* p = v.Get_Vertex(c->vertexs, i);
      const double y = p->y, z = p->z;
      p->y = -z, p->z = y;
    }
}

void TRwts::Build_Hierarchy() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  TLayerTree* tree = v.LayersTree();
  if (!tree || ids_.empty()) return;
  std::vector<tag_TS_ID>& r = ids_;
  const int n = int(r.size());
  for (int p = 0; p < n; ++p)
    for (int k = 0; k < n; ++k)
      if (k != p && r[size_t(k)].parentId == r[size_t(p)].id) r[size_t(k)].parent = p;
  auto count = [&] {
    for (tag_TS_ID& g : r) g.groupChildren = g.meshChildren = 0;
    for (tag_TS_ID& g : r) {
      if (g.gone || g.layer) continue;
      for (const tag_TS_ID& k : r)
        if (&k != &g && !k.gone && k.parentId == g.id) ++(k.layer ? g.meshChildren : g.groupChildren);
    }
  };
  count();
  // One mesh per group stands for it; the others hang under it.
  for (int p = 0; p < n; ++p) {
    tag_TS_ID& g = r[size_t(p)];
    if (g.layer || g.meshChildren < 2) continue;
    int chosen = -1;
    for (int k = 0; k < n && chosen < 0; ++k)
      if (k != p && r[size_t(k)].layer && r[size_t(k)].parentId == g.id && r[size_t(k)].layer->origLD.avTag)
        chosen = k;
    for (int k = 0; k < n && chosen < 0; ++k)
      if (k != p && r[size_t(k)].layer && r[size_t(k)].parentId == g.id) chosen = k;
    for (int k = 0; k < n; ++k)
      if (k != p && k != chosen && r[size_t(k)].layer && r[size_t(k)].parentId == g.id) {
        r[size_t(k)].parentId = r[size_t(chosen)].id;
        r[size_t(k)].parent = chosen;
      }
  }
  // Groups that hold meshes only dissolve into their parents.
  for (bool dissolved = true; dissolved;) {
    dissolved = false;
    count();
    for (int p = 0; p < n; ++p) {
      tag_TS_ID& g = r[size_t(p)];
      if (g.gone || g.layer || g.groupChildren != 0 || g.meshChildren < 1) continue;
      const int q = g.parent >= 0 && !r[size_t(g.parent)].gone ? g.parent : -1;
      int mesh = -1;
      if (q >= 0 && r[size_t(q)].meshChildren > 0)
        for (int k = 0; k < n && mesh < 0; ++k)
          if (k != p && !r[size_t(k)].gone && r[size_t(k)].layer && r[size_t(k)].parent == q) mesh = k;
      const int32_t newId = mesh >= 0 ? r[size_t(mesh)].id : g.parentId;
      const int newParent = mesh >= 0 ? mesh : q;
      for (int k = 0; k < n; ++k)
        if (k != p && !r[size_t(k)].gone && r[size_t(k)].parentId == g.id) {
          r[size_t(k)].parentId = newId;
          r[size_t(k)].parent = newParent;
        }
      g.gone = true;
      dissolved = true;
    }
  }
  tree->BeginUpdate();
  bool first = true;
  char text[32];
  for (int p = 0; p < n; ++p) {
    tag_TS_ID& g = r[size_t(p)];
    if (g.gone) continue;
    std::snprintf(text, sizeof text, "ID_%d", g.id);
    const char* name = g.layer ? g.layer->name : text;
    TLayerTreeNode* under = nullptr;
    bool child = false;
    if (!first && g.parentId != 0)
      for (int k = 0; k < n; ++k)
        if (k != p && !r[size_t(k)].gone && r[size_t(k)].id == g.parentId) {
          under = r[size_t(k)].node;
          child = under != nullptr;
          break;
        }
    g.node = child ? tree->AddChild(under, name) : tree->Add(nullptr, name);
    if (g.node) g.node->data = g.layer;
    first = false;
  }
  // Layers that own chunks and have no node yet go at the top.
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    bool owns = false;
    for (tag_DXF_DATA* c = m->firstDXF; c && !owns; c = c->next) owns = c->layer == l;
    if (!owns) continue;
    bool named = false;
    for (TLayerTreeNode* node = tree->GetFirstNode(); node && !named; node = tree->GetNext(node))
      named = my_stricmp(node->text.c_str(), l->name) == 0;
    if (!named)
      if (TLayerTreeNode* node = tree->Add(nullptr, l->name)) node->data = l;
  }
  tree->EndUpdate();
  v.LayerTreeDlg_Get_ParentForLayer_From_LayersTree();
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    int level = 0;
    for (tag_DXF_LAYER* p = l->parent; p && level < 10000; p = p->parent) ++level;
    l->hierarchyLevel = level;
  }
}

void TRwts::Texture_Step() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    tag_DXF_LAYER* l = c->layer;
    if (!l || !c->faces) continue;
    int textured = 0;
    for (int i = 0; i < c->faceCount; ++i) textured += v.Get_Connect(c->faces, i)->uvFlag != 0;
    if (!textured) continue;
    float* t = l->origLD.tsValues;
    const float offU = t[0], offV = t[1], repU = t[2], repV = t[3];
    t[0] = t[1] = 0, t[2] = t[3] = 1;
    std::memcpy(l->tempLD.tsValues, t, sizeof l->tempLD.tsValues);
    const float shiftU = offU < 0 ? -offU : offU > 0 ? 1 - offU : 0;
    const float shiftV = offV < 0 ? offV + 1 : offV;
    for (int i = 0; i < c->faceCount; ++i) {
      tag_CONNECT* f = v.Get_Connect(c->faces, i);
      for (int k = 0; k < 3; ++k) {
        f->uv[k][0] = f->uv[k][0] * repU + shiftU;
        f->uv[k][1] = f->uv[k][1] * repV + shiftV;
      }
    }
  }
  v.Check_AllFaces_Edge_Vertex_Order(m->firstDXF);
}
