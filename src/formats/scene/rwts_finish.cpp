// trueSpace reading, last steps: weld and split by material layer, avatar
// joints and axes, the layer hierarchy from the file's ids, and texture
// offsets and repeats baked into the coordinates.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/vexabase.h"
#include "avatars/avatars_part.h"
#include "formats/kit/output_settings.h"
#include "formats/scene/rwts.h"
#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "meshops/meshops_part.h"
#include "model/folded_key.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"

// The order matters: duplicates go first, then chunks are split by the layer their faces name,
// then those marks are cleared, and chunks without faces are freed last. An error while removing
// duplicates leaves the rest undone, and skipWeldOnce is not set then.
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
    v.Geometry().Remove_Duplicates(c, kWeldExact, kKeepFreeEdges);
  }
  v.SetStatusbarText(".");
  if (v.errorCount) return;

  // Faces of other material layers go to chunks of their own.
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    if (!c->faces || c->faceCount <= 0) continue;
    tag_CONNECT* first = Get_Connect(c->faces, 0);
    bool mixed = false;
    // One face whose owner differs from the first is enough to divide the chunk. When all agree,
    // the chunk simply moves to that layer, and faces without an owner leave it where it is.
    for (int i = 1; i < c->faceCount && !mixed; ++i) mixed = Get_Connect(c->faces, i)->owner != first->owner;
    if (mixed)
      v.Geometry().Divide_DXF_Data(c);
    else if (first->owner)
      c->layer = first->owner;
  }
  // The owners have served their purpose once the chunks are divided, so they are cleared on all
  // faces.
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    for (int i = 0; c->faces && i < c->faceCount; ++i) Get_Connect(c->faces, i)->owner = nullptr;
  // Done before the empty chunks are freed, so a layer whose only chunk has no faces is still
  // marked as used and displayed.
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    if (c->layer) c->layer->display = c->layer->used = 1;
  for (tag_DXF_DATA* c = m->firstDXF; c;) {
    // Read before the chunk can be freed. Freeing may also change the head of the list, hence the
    // assignment to firstDXF.
    tag_DXF_DATA* next = c->next;
    if (!c->faces || c->faceCount <= 0) m->firstDXF = v.Storage().Free_One_DXF_Data(c, m->firstDXF);
    c = next;
  }
  if (m->firstDXF) v.Model().Set_DXF_Pens_After_Read();
  v.skipWeldOnce = 1;
}

// Does nothing unless some layer is named AW_PELVIS in any letter case; without one, the axes are
// not turned either.
void TRwts::Avatar_Step() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  bool pelvis = false;
  for (tag_DXF_LAYER* l = m->firstLayer; l && !pelvis; l = l->next) pelvis = my_stricmp(l->name, "AW_PELVIS") == 0;
  if (!pelvis) return;
  const int mode = v.set.out.jointNamesMode;
  // The chosen table runs parallel to awTagNames: entry i of both names the same joint, so a name
  // is translated by its position. Any other mode leaves the names as they are.
  char(*table)[80] = mode == 1   ? v.Avatars().avTagNames
                     : mode == 2 ? v.Avatars().seqTagNames
                     : mode == 3 ? v.Avatars().worldsPlayerTagNames
                                 : nullptr;
  const int tableCount = mode == 1   ? v.Avatars().avTagNamesCount
                         : mode == 2 ? v.Avatars().seqTagNamesCount
                         : mode == 3 ? v.Avatars().worldsPlayerTagNamesCount
                                     : 0;
  // The highest tag looked at, held within both tables. Tag 0 is never tried, as an avTag of 0
  // means that the layer is no joint.
  int last = std::min(mode == 3 ? 32 : 81, v.Avatars().awTagNamesCount - 1);
  if (table) last = std::min(last, tableCount - 1);
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    for (int i = 1; v.Avatars().awTagNames && i <= last; ++i)
      if (my_stricmp(l->name, v.Avatars().awTagNames[i]) == 0) {
        // The tag is set even when the name is kept, and in both copies of the layer data.
        if (mode && table) my_strcpy(l->name, sizeof l->name, table[i]);
        l->origLD.avTag = l->tempLD.avTag = int16_t(i);
        break;
      }
    if (mode && table && l->origLD.avTag == 0)
      for (int i = 1; i <= last; ++i) {
        // Reached by layers still without a tag. The length test matters, since an empty entry
        // would match any name. With an entry "Neck", a layer "NECK_2" becomes "Neck_2"; its tag
        // stays 0.
        const size_t n = std::strlen(table[i]);
        if (n && my_strnicmp(l->name, table[i], n) == 0) {
          std::memcpy(l->name, table[i], n);  // the joint name's letter case
          break;
        }
      }
    if (axesSwap_) {
      // A quarter turn about x: (1, 2, 3) becomes (1, -3, 2). Both values are read first because
      // each is written to the other's place. The vertices below get the same turn, so joints and
      // mesh stay together.
      const double y = l->position[1], z = l->position[2];
      l->position[1] = -z, l->position[2] = y;
      std::memcpy(l->jointValues, l->position, sizeof l->jointValues);
    }
  }
  if (!axesSwap_) return;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    for (int i = 0; c->vertexs && i < c->vertexCount; ++i) {
      tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      const double y = p->y, z = p->z;
      p->y = -z, p->z = y;
    }
}

namespace {
// The group records of a read as a tree of ids. Records are found through
// maps from id to record, so a file of many groups costs about as much as
// one of a few large ones.
class TsGroupTree {
public:
  // Works on the caller's records in place and refers to them by index, so the vector must not
  // grow or be reordered meanwhile. Link_Parents has to run first, as it fills the maps, and Count
  // before the steps that read the child counts.
  explicit TsGroupTree(std::vector<tag_TS_ID>& records) : r(records), n(int(records.size())) {}
  void Link_Parents();
  void Count();
  void One_Mesh_Per_Group();
  void Dissolve_Mesh_Groups();
  void Make_Nodes(TLayerTree* tree);

private:
  struct Tally {
    int groups = 0, meshes = 0;
  };
  std::vector<tag_TS_ID>& r;
  const int n;
  // Records of each id in file order.
  std::unordered_map<int32_t, std::vector<int>> byId;
  // Records naming each parent id; a record that moves on stays listed under its old id and is skipped there.
  std::unordered_map<int32_t, std::vector<int>> kids;
  // Live records under each parent id, groups and meshes.
  std::unordered_map<int32_t, Tally> tally;

  void Settle(tag_TS_ID& g);
  void Move(int k, int32_t id, int parent);
};

// A record's parent is the last other record of its parent id.
void TsGroupTree::Link_Parents() {
  for (int p = 0; p < n; ++p) byId[r[size_t(p)].id].push_back(p);
  for (int k = 0; k < n; ++k) {
    const auto it = byId.find(r[size_t(k)].parentId);
    if (it == byId.end()) continue;
    const std::vector<int>& same = it->second;
    // If records 2 and 5 share an id, a child gets 5 as its parent, while record 5 naming its own
    // id gets 2. A lone record that names itself gets none and keeps -1.
    const int last = same.back() != k ? same.back() : same.size() > 1 ? same[same.size() - 2] : -1;
    if (last >= 0) r[size_t(k)].parent = last;
  }
  for (int k = 0; k < n; ++k) kids[r[size_t(k)].parentId].push_back(k);
}

// Copies the tally of an id into one record. Dissolved records and meshes get zero, so neither
// passes for a group with children. A group that names itself as parent is taken off its own
// count.
void TsGroupTree::Settle(tag_TS_ID& g) {
  g.groupChildren = g.meshChildren = 0;
  if (g.gone || g.layer) return;
  const auto it = tally.find(g.id);
  if (it == tally.end()) return;
  g.groupChildren = it->second.groups - (g.parentId == g.id ? 1 : 0);  // not itself
  g.meshChildren = it->second.meshes;
}

// Counts everything anew. Move does not touch the tally, so this has to run again after
// One_Mesh_Per_Group.
void TsGroupTree::Count() {
  tally.clear();
  for (const tag_TS_ID& k : r)
    if (!k.gone) ++(k.layer ? tally[k.parentId].meshes : tally[k.parentId].groups);
  for (tag_TS_ID& g : r) Settle(g);
}

// Only a change of id adds the record to a list, and the entry under the old id stays. Readers of
// kids therefore compare parentId, and a record that returns to an earlier id may be listed twice.
void TsGroupTree::Move(int k, int32_t id, int parent) {
  tag_TS_ID& c = r[size_t(k)];
  const bool changed = c.parentId != id;
  c.parentId = id;
  c.parent = parent;
  if (changed) kids[id].push_back(k);
}

// One mesh per group stands for it (a tagged one first); the others hang under it.
void TsGroupTree::One_Mesh_Per_Group() {
  for (int p = 0; p < n; ++p) {
    tag_TS_ID& g = r[size_t(p)];
    if (g.layer || g.meshChildren < 2) continue;
    std::vector<int> meshes;
    // Gathered into a list of its own before anything moves, since Move appends to kids. Sorting
    // restores file order and removes double entries.
    for (int k : kids[g.id])
      if (k != p && r[size_t(k)].layer && r[size_t(k)].parentId == g.id) meshes.push_back(k);
    std::sort(meshes.begin(), meshes.end());
    meshes.erase(std::unique(meshes.begin(), meshes.end()), meshes.end());
    if (meshes.empty()) continue;
    // The first mesh in file order, unless a later one carries an avatar tag.
    int chosen = meshes[0];
    for (int k : meshes)
      if (r[size_t(k)].layer->origLD.avTag) {
        chosen = k;
        break;
      }
    for (int k : meshes)
      if (k != chosen) Move(k, r[size_t(chosen)].id, chosen);
  }
}

// Groups that hold meshes only dissolve into their parents, a round at a
// time: a round sees the counts as they stood at its start, and only the
// groups whose counts changed are looked at again.
void TsGroupTree::Dissolve_Mesh_Groups() {
  // All records are looked at in the first round. Say group 1 holds group 2, which holds one mesh:
  // round one dissolves 2 and puts the mesh under 1, round two dissolves 1 and the mesh ends at
  // the top. It ends because a round that dissolves nothing leaves the list empty.
  std::vector<int> look;
  for (int p = 0; p < n; ++p) look.push_back(p);
  struct Change {
    int32_t id;
    int groups, meshes;
  };
  std::vector<Change> changes;
  std::vector<int32_t> touched;
  while (!look.empty()) {
    std::sort(look.begin(), look.end());
    look.erase(std::unique(look.begin(), look.end()), look.end());
    changes.clear();
    touched.clear();
    for (int p : look) {
      tag_TS_ID& g = r[size_t(p)];
      if (g.gone || g.layer || g.groupChildren != 0 || g.meshChildren < 1) continue;
      // A parent that is already dissolved counts as none.
      const int q = g.parent >= 0 && !r[size_t(g.parent)].gone ? g.parent : -1;
      int mesh = -1;
      // If the parent already holds a mesh, the children go under the first such mesh in file
      // order; otherwise they go straight to the parent.
      if (q >= 0 && r[size_t(q)].meshChildren > 0)
        for (int k : kids[r[size_t(q)].id])
          if (k != p && !r[size_t(k)].gone && r[size_t(k)].layer && r[size_t(k)].parent == q && (mesh < 0 || k < mesh))
            mesh = k;
      const int32_t newId = mesh >= 0 ? r[size_t(mesh)].id : g.parentId;
      const int newParent = mesh >= 0 ? mesh : q;
      // A copy, because Move may append to the lists while this one is walked.
      const std::vector<int> children = kids[g.id];
      for (int k : children) {
        tag_TS_ID& c = r[size_t(k)];
        if (k == p || c.gone || c.parentId != g.id) continue;
        // Changes are noted and not applied, so groups later in the round still see the counts it
        // began with.
        changes.push_back({g.id, c.layer ? 0 : -1, c.layer ? -1 : 0});
        changes.push_back({newId, c.layer ? 0 : 1, c.layer ? 1 : 0});
        Move(k, newId, newParent);
      }
      std::vector<int>& left = kids[g.id];
      left.erase(std::remove_if(left.begin(), left.end(), [&](int k) { return r[size_t(k)].parentId != g.id; }),
                 left.end());
      // The group itself also leaves its parent's count, which may let that parent dissolve in the
      // next round.
      changes.push_back({g.parentId, -1, 0});
      g.gone = true;
      touched.insert(touched.end(), {g.id, newId, g.parentId});
    }
    for (const Change& c : changes) {
      Tally& t = tally[c.id];
      t.groups += c.groups, t.meshes += c.meshes;
    }
    look.clear();
    // Only records with an id touched in this round can have new counts, so these alone are
    // settled and looked at again.
    for (int32_t id : touched)
      if (const auto it = byId.find(id); it != byId.end())
        for (int p : it->second) {
          Settle(r[size_t(p)]);
          look.push_back(p);
        }
  }
}

// A node per live record ("ID_<id>" for a group), under the first live
// record of its parent id.
void TsGroupTree::Make_Nodes(TLayerTree* tree) {
  std::unordered_map<int32_t, std::pair<int, int>> firstLive;
  // Walking backwards leaves the first live record of each id in first and the next one in second.
  // The second serves a record whose parent id is its own id and which must not hang under itself.
  for (int p = n - 1; p >= 0; --p) {
    if (r[size_t(p)].gone) continue;
    auto [it, made] = firstLive.try_emplace(r[size_t(p)].id, p, -1);
    if (!made) it->second = {p, it->second.first};
  }
  bool first = true;
  char text[32];
  for (int p = 0; p < n; ++p) {
    tag_TS_ID& g = r[size_t(p)];
    if (g.gone) continue;
    std::snprintf(text, sizeof text, "ID_%d", g.id);
    const char* name = g.layer ? g.layer->name : text;
    TLayerTreeNode* under = nullptr;
    // The first live record and those with parent id 0 go to the top. So does a record whose
    // parent comes later in the list, because that parent has no node yet.
    if (!first && g.parentId != 0)
      if (const auto it = firstLive.find(g.parentId); it != firstLive.end()) {
        const int k = it->second.first != p ? it->second.first : it->second.second;
        if (k >= 0) under = r[size_t(k)].node;
      }
    g.node = under ? tree->AddChild(under, name) : tree->Add(nullptr, name);
    if (g.node) g.node->data = g.layer;
    first = false;
  }
}
}  // namespace

void TRwts::Build_Hierarchy() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  TLayerTree* tree = v.Layers().LayersTree();
  // Without ids from the file the tree is left untouched.
  if (!tree || ids_.empty()) return;
  TsGroupTree groups(ids_);
  groups.Link_Parents();
  groups.Count();
  groups.One_Mesh_Per_Group();
  groups.Count();
  groups.Dissolve_Mesh_Groups();
  tree->BeginUpdate();
  groups.Make_Nodes(tree);
  // Layers that own chunks and have no node yet go at the top.
  std::unordered_set<const tag_DXF_LAYER*> owners;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) owners.insert(c->layer);
  // Names are compared with their case folded, and each new one is added at once, so of two layers
  // with the same name only the first gets a node here.
  std::unordered_set<std::string> named;
  for (TLayerTreeNode* node = tree->GetFirstNode(); node; node = tree->GetNext(node))
    named.insert(my_folded_key(node->text.c_str()));
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (owners.count(l) && named.insert(my_folded_key(l->name)).second)
      if (TLayerTreeNode* node = tree->Add(nullptr, l->name)) node->data = l;
  tree->EndUpdate();
  // Sets the layers' parents from the finished tree, so it must come before the levels are counted
  // from them.
  v.Layers().LayerTreeDlg_Get_ParentForLayer_From_LayersTree();
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    int level = 0;
    // The bound ends the walk should the parent links form a ring.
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
    // A chunk is changed only if at least one face has texture coordinates.
    for (int i = 0; i < c->faceCount; ++i) textured += Get_Connect(c->faces, i)->uvFlag != 0;
    if (!textured) continue;
    float* t = l->origLD.tsValues;
    const float offU = t[0], offV = t[1], repU = t[2], repV = t[3];
    // The values are read above and then set to neutral, offset 0 and repeat 1, because they are
    // about to become part of the coordinates and must not be applied again.
    t[0] = t[1] = 0, t[2] = t[3] = 1;
    std::memcpy(l->tempLD.tsValues, t, sizeof l->tempLD.tsValues);
    // The two axes shift differently. An offset of 0.25 becomes 0.75 in u but stays 0.25 in v;
    // -0.25 becomes 0.25 in u and 0.75 in v. Zero shifts neither.
    const float shiftU = offU < 0 ? -offU : offU > 0 ? 1 - offU : 0;
    const float shiftV = offV < 0 ? offV + 1 : offV;
    for (int i = 0; i < c->faceCount; ++i) {
      tag_FACE_CORNERS* x = Face_Extra_Set(c->faces, i);
      for (int k = 0; x && k < 3; ++k) {
        // The repeat comes before the shift: u of 0.5 with repeat 2 and offset 0.25 gives 0.5 * 2
        // + 0.75 = 1.75.
        x->uv[k][0] = x->uv[k][0] * repU + shiftU;
        x->uv[k][1] = x->uv[k][1] * repV + shiftV;
      }
    }
  }
  // Runs over the whole list, whether or not any chunk was textured.
  v.Meshops().Check_AllFaces_Edge_Vertex_Order(m->firstDXF);
}
