// Placing a Modo file's layers from its item graph: transform items that take
// their values from a "source", group locators as layers, parents, hidden
// items, mesh instances, and finally the transforms applied to the points
// and the exchange of the Y and Z axes. Only the layers and chunks this read
// made are touched, so an "Add" leaves the earlier layers as they were.
// Every upward walk is bounded by the size of what it walks, so a cycle in
// a damaged file ends.
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "app/vexabase.h"
#include "formats/lightwave/rwlw.h"
#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "model/lists.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/storage_part.h"

namespace {
using Mat = double[4][4];

void Identity(Mat m) { TGeometryPart::Matrix_Init(m); }
// m = by x m.
void Left(Mat m, const Mat by) { TGeometryPart::Matrix_Multiply(m, by, m); }
// Reads m as a matrix for column vectors, with the offset in the fourth column; the bottom row is
// not used. The coordinates are copied out first because each result needs all three old values.
void Apply(const Mat m, tag_FVECTOR* p) {
  const double x = p->x, y = p->y, z = p->z;
  p->x = m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3];
  p->y = m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3];
  p->z = m[2][0] * x + m[2][1] * y + m[2][2] * z + m[2][3];
}

// A null text matches nothing, so link graphs and text channels that were not in the file can be
// passed without a check. Case counts here, unlike in the rotation order test.
bool Is(const char* text, const char* what) { return text && std::strcmp(text, what) == 0; }

// The layers this read made: from the one after the last kept layer to the end.
template <class F>
void For_Read_Layers(tag_DXF_LAYER* first, F f) {
  // The next pointer is read after f returns, so f may append layers but must not free the one it
  // is given.
  for (tag_DXF_LAYER* l = first; l; l = l->next) f(l);
}
}  // namespace

// The order of the steps matters. Transform items need their values before any matrix is
// assembled, instances need the layer matrices and the still unmoved mesh points, and the last
// step moves the points, resets those matrices and swaps the axes.
void TRwlw::Run_Modo_Placement(tag_DXF_LAYER* lastKept) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!modoFlag || v.errorCount || !m->firstDXF) return;
  firstReadLayer_ = lastKept ? lastKept->next : m->firstLayer;
  // One budget serves all instances of this run; each copy takes its share in Make_Modo_Instance.
  instanceBudgetLeft_ = instanceCopyBudget;
  Update_Modo_Transform_Components();
  if (v.errorCount == 0) Build_Modo_Hierarchy();
  if (v.errorCount == 0 && itemLists_[kLxoMeshInst].records) Build_Modo_Instances();
  if (v.errorCount == 0) Do_Modo_Transforms();
  instanceCopies_.clear();
}

void TRwlw::Update_Modo_Transform_Components() {
  TVexaBase& v = *vexa_;
  if (v.errorCount || !modoFlag) return;
  v.SetStatusbarText("Update MODO transform components.");
  for (int type : {kLxoScale, kLxoRotation, kLxoTranslation}) {
    tag_LXO_ITEM_LIST& list = itemLists_[type];
    // Relies on row 1 of these three types being the value triple, with its three channels
    // numbered in sequence from the row's channel.
    const LxoRow& values = kLxoTypes[type].rows[1];
    const bool rotation = type == kLxoRotation;
    for (uint32_t i = 0; i < list.capacity; ++i) {
      tag_LXO_ITEM& f = list.records[i];
      // A scale or translation with values of its own needs nothing from its source. A rotation is
      // followed even then, because its order is taken from the source.
      if (!Is(f.linkGraph, "source") || (!rotation && f.valueSet)) continue;
      uint32_t target = f.linkItem;
      // A chain of followers without values ends at the list's size.
      for (uint32_t step = 0; step <= list.capacity; ++step) {
        // The first other record with the wanted ID is taken. Skipping record i keeps an item that
        // names itself from being its own source.
        tag_LXO_ITEM* j = nullptr;
        for (uint32_t k = 0; k < list.capacity && !j; ++k)
          if (k != i && list.records[k].itemId == target) j = &list.records[k];
        if (!j) break;
        // A source that is itself a follower without values passes the search on. If A follows B
        // and B follows C, step 0 finds B and sets the target to C, and step 1 finds C and copies
        // from it.
        if (Is(j->linkGraph, "source") && j->valueSet == 0) {
          target = j->linkItem;
          continue;
        }
        // A rotation that read its own angles keeps them and takes just the order below.
        if (!f.valueSet)
          for (int k = 0; k < 3; ++k) Lxo_Set_Float(f, type, values.channel + k, Lxo_Float(*j, type, values.channel + k));
        if (rotation) Lxo_Set_Text(f, type, kChOrder, Lxo_Text(*j, type, kChOrder));
        break;
      }
    }
  }
}

// Builds the matrix of item r from the scale, rotation and translation items linked to it. A point
// is moved by minus the pivot, scaled, rotated, then moved by the pivot, "pivc" and the
// translation. With a pivot of 2 and a scale of 3 on X, x = 3 becomes 1, then 3, then 5. An early
// return leaves m untouched, so callers set it to identity first.
void TRwlw::Assemble_Modo_Transform(double m[4][4], uint32_t r) {
  TVexaBase& v = *vexa_;
  if (v.errorCount || !v.currentModel->firstDXF || !modoFlag) return;
  // An item is the main transform of r in two cases: its first link is "xfrmCore" to r and its
  // type text is "core", or it follows a source, has "xfrmCore" to r as second link and carries no
  // type text.
  auto core = [&](const tag_LXO_ITEM& f, int type) {
    const char* kind = Lxo_Text(f, type, kChType);
    return (Is(f.linkGraph, "xfrmCore") && f.linkItem == r && Is(kind, "core")) ||
           (Is(f.linkGraph, "source") && Is(f.link2Graph, "xfrmCore") && f.link2Item == r && !kind);
  };
  // For the pivots either of the first two links may name r; the type text alone tells "piv" from
  // "pivc".
  auto pivot = [&](const tag_LXO_ITEM& f, const char* which) {
    return ((Is(f.linkGraph, "xfrmCore") && f.linkItem == r) || (Is(f.link2Graph, "xfrmCore") && f.link2Item == r)) &&
           Is(Lxo_Text(f, kLxoTranslation, kChType), which);
  };
  // These neutral values stand for any transform item that r does not have.
  double scale[3] = {1, 1, 1}, angle[3] = {0, 0, 0}, piv[3] = {0, 0, 0}, pivc[3] = {0, 0, 0}, move[3] = {0, 0, 0};
  const char* order = nullptr;
  bool gotPiv = false, gotPivc = false, gotMove = false;
  const tag_LXO_ITEM_LIST& scales = itemLists_[kLxoScale];
  for (uint32_t i = 0; i < scales.capacity; ++i)
    if (core(scales.records[i], kLxoScale)) {
      for (int k = 0; k < 3; ++k) scale[k] = Lxo_Float(scales.records[i], kLxoScale, kChSclX + k);
      break;
    }
  const tag_LXO_ITEM_LIST& rotations = itemLists_[kLxoRotation];
  for (uint32_t i = 0; i < rotations.capacity; ++i)
    if (core(rotations.records[i], kLxoRotation)) {
      const tag_LXO_ITEM& f = rotations.records[i];
      // The file's radians become degrees for the rotation calls below, so pi / 2 turns into 90.
      angle[0] = Lxo_Float(f, kLxoRotation, kChRotX) * 180.0 / M_PI;
      angle[1] = Lxo_Float(f, kLxoRotation, kChRotX + 1) * 180.0 / M_PI;
      // The sign of the Z angle goes with the negated Z offsets further down and with
      // kRotateTransposed; changing one of them alone would break the match between turns and
      // moves.
      angle[2] = -Lxo_Float(f, kLxoRotation, kChRotX + 2) * 180.0 / M_PI;
      order = Lxo_Text(f, kLxoRotation, kChOrder);
      break;
    }
  const tag_LXO_ITEM_LIST& moves = itemLists_[kLxoTranslation];
  for (uint32_t i = 0; i < moves.capacity; ++i) {
    const tag_LXO_ITEM& f = moves.records[i];
    // Each translation item fills at most one role, and the first item found for a role keeps it.
    // A second "piv" item matches no other test, leaves this null and is skipped.
    double* into = nullptr;
    if (!gotPiv && pivot(f, "piv")) {
      into = piv;
      gotPiv = true;
    } else if (!gotPivc && pivot(f, "pivc")) {
      into = pivc;
      gotPivc = true;
    } else if (!gotMove && core(f, kLxoTranslation)) {
      into = move;
      gotMove = true;
    }
    if (!into) continue;
    into[0] = Lxo_Float(f, kLxoTranslation, kChPosX);
    into[1] = Lxo_Float(f, kLxoTranslation, kChPosX + 1);
    into[2] = -Lxo_Float(f, kLxoTranslation, kChPosX + 2);
  }
  double t[4][4];
  // The matrix starts with the step a point meets first; each Left call after it adds a later
  // step.
  TGeometryPart::Init_Set_Matrix_Translate(m, -piv[0], -piv[1], -piv[2]);
  TGeometryPart::Init_Set_Matrix_Scale(t, scale[0], scale[1], scale[2]);
  Left(m, t);
  static const char* const kOrders[6] = {"XYZ", "XZY", "YXZ", "YZX", "ZXY", "ZYX"};
  for (const char* o : kOrders) {
    // Case is ignored here. With a null order or one not in the table no rotation is applied,
    // whatever the angles are.
    if (!order || my_stricmp(order, o) != 0) continue;
    for (int k = 0; k < 3; ++k) {
      // The letters give the axis: 'X' is 0, 'Y' 1 and 'Z' 2. The first letter is applied to the
      // points first, so "XYZ" yields Rz x Ry x Rx.
      const int axis = o[k] - 'X';
      if (axis == 0) TGeometryPart::Init_Set_Matrix_Rotate_X(t, angle[0], kRotateTransposed);
      if (axis == 1) TGeometryPart::Init_Set_Matrix_Rotate_Y(t, angle[1], kRotateTransposed);
      if (axis == 2) TGeometryPart::Init_Set_Matrix_Rotate_Z(t, angle[2], kRotateTransposed);
      Left(m, t);
    }
    break;
  }
  TGeometryPart::Init_Set_Matrix_Translate(t, piv[0], piv[1], piv[2]);
  Left(m, t);
  TGeometryPart::Init_Set_Matrix_Translate(t, pivc[0], pivc[1], pivc[2]);
  Left(m, t);
  TGeometryPart::Init_Set_Matrix_Translate(t, move[0], move[1], move[2]);
  Left(m, t);
}

// Group layers must exist before parents are linked, and parents before hiding can be passed down.
// The matrices set at the end hold each layer's own transform only; parents are composed later.
void TRwlw::Build_Modo_Hierarchy() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (v.errorCount || !modoFlag || !m->firstLayer) return;
  v.SetStatusbarText("Build MODO hierarchy.");
  tag_LXO_ITEM_LIST& meshes = itemLists_[kLxoMesh];
  tag_LXO_ITEM_LIST& groups = itemLists_[kLxoGroupLocator];
  tag_LXO_ITEM_LIST& instances = itemLists_[kLxoMeshInst];
  if (!firstReadLayer_) firstReadLayer_ = m->firstLayer;

  // Group locators that parent a mesh or an instance become layers.
  auto group_layer = [&](const tag_LXO_ITEM& g, int mode) {
    // The ID makes the name distinct for each locator. An ID above 0x7FFFFFFF prints as a negative
    // number, 4294967295 as -1, but stays unique.
    my_sprintf(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, "modo_GroupLocator_%d",
               int32_t(g.itemId));
    tag_DXF_LAYER* layer = v.Layers().Find_Layer(mode);
    if (!layer) {
      ++v.errorCount;
      return false;
    }
    if (!firstReadLayer_) firstReadLayer_ = layer;
    layer->origLD.colorNumber = 7;
    layer->display = layer->used = 1;
    if (Is(Lxo_Text(g, kLxoGroupLocator, kChVisible), "off")) layer->offMark = 1;
    // This ID is what ties the layer to its item; parents, visibility and transforms are all
    // looked up by it.
    layer->modoItemId = g.itemId;
    return true;
  };
  for (int pass = 0; pass < 2; ++pass) {
    tag_LXO_ITEM_LIST& children = pass == 0 ? meshes : instances;
    if (!groups.records || !children.records) continue;
    for (uint32_t gi = 0; gi < groups.capacity; ++gi) {
      const tag_LXO_ITEM& g = groups.records[gi];
      for (uint32_t i = 0; i < children.capacity; ++i) {
        const tag_LXO_ITEM& c = children.records[i];
        // One child is enough to give the group its layer, so the scan stops at the first match.
        if (!Is(c.linkGraph, "parent") || c.linkItem != g.itemId) continue;
        if (!group_layer(g, pass == 0 ? 0 : 1)) return;
        break;
      }
    }
  }

  // Counted after the group layers are added, since it bounds the parent walks below.
  int layerCount = 0;
  For_Read_Layers(firstReadLayer_, [&](tag_DXF_LAYER*) { ++layerCount; });
  // Gives the parent ID of a mesh or, failing that, of a group locator. It returns false and
  // leaves p alone when neither has a "parent" link.
  auto parent_ref = [&](uint32_t id, uint32_t* p) {
    if (tag_LXO_ITEM* mesh = Find_LXO_Item(kLxoMesh, id))
      if (Is(mesh->linkGraph, "parent")) {
        *p = mesh->linkItem;
        return true;
      }
    if (tag_LXO_ITEM* g = Find_LXO_Item(kLxoGroupLocator, id))
      if (Is(g->linkGraph, "parent")) {
        *p = g->linkItem;
        return true;
      }
    return false;
  };
  // Parents; one that would close a loop is refused, so every chain ends.
  For_Read_Layers(firstReadLayer_, [&](tag_DXF_LAYER* l) {
    uint32_t p = 0;
    if (l->parent || !parent_ref(l->modoItemId, &p)) return;
    tag_DXF_LAYER* parent = nullptr;
    For_Read_Layers(firstReadLayer_, [&](tag_DXF_LAYER* o) {
      if (!parent && o != l && o->modoItemId == p) parent = o;
    });
    if (!parent) return;
    int steps = 0;
    // If A already hangs under B and B names A as its parent, the walk from A reaches B, which is
    // l, and B stays without a parent.
    for (tag_DXF_LAYER* a = parent; a && steps <= layerCount; a = a->parent, ++steps)
      if (a == l) return;
    l->parent = parent;
  });
  // Hidden meshes, and everything below a hidden layer.
  For_Read_Layers(firstReadLayer_, [&](tag_DXF_LAYER* l) {
    if (tag_LXO_ITEM* mesh = Find_LXO_Item(kLxoMesh, l->modoItemId))
      if (Is(Lxo_Text(*mesh, kLxoMesh, kChVisible), "off")) l->offMark = 1;
  });
  For_Read_Layers(firstReadLayer_, [&](tag_DXF_LAYER* l) {
    int steps = 0;
    // The walk goes up through all ancestors rather than just the direct parent, so the result
    // does not depend on the order of the layers.
    for (tag_DXF_LAYER* a = l->parent; a && !l->offMark && steps <= layerCount; a = a->parent, ++steps)
      if (a->offMark) l->offMark = 1;
  });
  // Each layer's own transform.
  For_Read_Layers(firstReadLayer_, [&](tag_DXF_LAYER* l) {
    // Identity comes first because a layer that belongs to neither a mesh nor a group locator gets
    // no other matrix.
    Identity(l->layerMatrix);
    if (Find_LXO_Item(kLxoMesh, l->modoItemId) || Find_LXO_Item(kLxoGroupLocator, l->modoItemId))
      Assemble_Modo_Transform(l->layerMatrix, l->modoItemId);
  });
}

void TRwlw::Build_Modo_Instances() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  tag_LXO_ITEM_LIST& instances = itemLists_[kLxoMeshInst];
  tag_LXO_ITEM_LIST& meshes = itemLists_[kLxoMesh];
  if (v.errorCount || !modoFlag || !m->firstDXF || !instances.records) return;
  v.SetStatusbarText("Build MODO mesh instances.");
  // Instances by reference: the first of each ID, as a linear scan would find.
  std::unordered_map<uint32_t, tag_LXO_ITEM*> byId;
  for (uint32_t i = 0; i < instances.capacity; ++i) byId.emplace(instances.records[i].itemId, &instances.records[i]);
  // Tells whether an instance other than self has this ID. When the map's record is self, a scan
  // looks for a second record with the same ID, so an item naming itself does not count as its own
  // parent.
  auto other = [&](const tag_LXO_ITEM& self, uint32_t id) {
    auto it = byId.find(id);
    if (it == byId.end()) return false;
    if (it->second != &self) return true;
    for (uint32_t i = 0; i < instances.capacity; ++i)
      if (&instances.records[i] != &self && instances.records[i].itemId == id) return true;
    return false;
  };
  // All matrices and parent marks are set before any copy is made, because a copy also walks
  // through the instances above its own.
  for (uint32_t i = 0; i < instances.capacity; ++i) {
    tag_LXO_ITEM& inst = instances.records[i];
    Identity(inst.instanceMatrix);
    Assemble_Modo_Transform(inst.instanceMatrix, inst.itemId);
    inst.hasInstanceParent = (Is(inst.linkGraph, "parent") && other(inst, inst.linkItem)) ||
                                     (Is(inst.link2Graph, "parent") && other(inst, inst.link2Item))
                                 ? 1
                                 : 0;
  }
  // Gather every chunk to copy before the first copy, so copies are never copied.
  for (uint32_t i = 0; i < meshes.capacity; ++i) {
    tag_LXO_ITEM& mesh = meshes.records[i];
    if (!mesh.instanceIds) continue;
    if (!mesh.instanceChunks) {
      mesh.instanceChunks = new (std::nothrow) TMy_Pointer_List();
      if (mesh.instanceChunks && mesh.instanceChunks->NoListCheck()) {
        delete mesh.instanceChunks;
        mesh.instanceChunks = nullptr;
      }
      if (!mesh.instanceChunks) {
        ++v.errorCount;
        return;
      }
    }
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
      if (c->layer && c->layer->modoItemId == mesh.itemId) mesh.instanceChunks->Add(c);
    if (v.errorCount) return;
  }
  for (uint32_t i = 0; i < meshes.capacity; ++i) {
    tag_LXO_ITEM& mesh = meshes.records[i];
    if (!mesh.instanceIds || !mesh.instanceChunks) continue;
    for (int k = 0; k < mesh.instanceIds->GetCount() && v.errorCount == 0; ++k) {
      auto it = byId.find(mesh.instanceIds->GetItem(k));
      // An ID without a mesh instance record is passed over without an error.
      if (it == byId.end()) continue;
      for (int c = 0; c < mesh.instanceChunks->GetCount() && v.errorCount == 0; ++c)
        Make_Modo_Instance(static_cast<tag_DXF_DATA*>(mesh.instanceChunks->GetItem(c)), it->second);
    }
    if (v.errorCount) return;
  }
}

// Copies one chunk of a mesh and moves the copy's points to where the instance places them. The
// source points must still be in the mesh's own space, so this has to run before
// Do_Modo_Transforms.
void TRwlw::Make_Modo_Instance(tag_DXF_DATA* c, tag_LXO_ITEM* inst) {
  TVexaBase& v = *vexa_;
  if (!c || !inst) return;
  // A small file can name a large mesh many times over: copies have a budget.
  const int64_t cost = int64_t(c->vertexCount) + c->edgeCount + c->faceCount;
  if (cost > instanceBudgetLeft_) {
    v.aka_MessageBox("The MODO file repeats its meshes more often than can be held.\nThe file was not read.",
                     "Read File", MB_ICONWARNING);
    ++v.errorCount;
    return;
  }
  instanceBudgetLeft_ -= cost;
  tag_DXF_DATA* e = v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, nullptr);
  if (!e) return;
  // Do_Modo_Transforms skips the chunks in this set. The copy sits in the source mesh's layer,
  // whose transform would otherwise be applied on top of the instance's placement.
  instanceCopies_.insert(e);
  e->layer = c->layer;
  e->entityType = c->entityType;
  e->pen = c->pen;
  e->hasNormals = c->hasNormals;
  // The count is set before the allocation, which is given nothing but the chunk; the same holds
  // for edges and faces below.
  e->vertexCount = c->vertexCount;
  v.Storage().Alloc_Vertexs(e);
  if (v.errorCount) return;
  v.Storage().Do_PET_memcpy(0, c->vertexCount, 0, 0, e->vertexs, c->vertexs);
  // Faces are copied only along with edges; a chunk without edges yields a copy with points alone.
  if (c->edges) {
    e->edgeCount = c->edgeCount;
    v.Storage().Alloc_Edges(e);
    if (v.errorCount) return;
    v.Storage().Do_PET_memcpy(1, c->edgeCount, 0, 0, e->edges, c->edges);
    if (c->faces) {
      e->faceCount = c->faceCount;
      e->triangleCount = c->triangleCount;
      e->quadCount = c->quadCount;
      v.Storage().Alloc_Connects(e);
      if (v.errorCount) return;
      v.Storage().Do_PET_memcpy(2, c->faceCount, 0, 0, e->faces, c->faces);
    }
  }
  // The instance's own transform, its parent instances', then the layers above.
  tag_LXO_ITEM_LIST& instances = itemLists_[kLxoMeshInst];
  double w[4][4];
  Identity(w);
  tag_LXO_ITEM* j = inst;
  for (uint32_t step = 0; step <= instances.capacity; ++step) {
    // Nearest transform first: each matrix further up is multiplied from the left, so it acts
    // after those below it.
    Left(w, j->instanceMatrix);
    if (!j->hasInstanceParent || !Is(j->linkGraph, "parent")) break;
    tag_LXO_ITEM* up = Find_LXO_Item(kLxoMeshInst, j->linkItem);
    if (!up) break;
    j = up;
  }
  // The walk ended at the topmost instance; its parent link may still name a mesh or group layer.
  // If no layer has that ID, nothing more is added.
  if (Is(j->linkGraph, "parent")) {
    tag_DXF_LAYER* layer = nullptr;
    int count = 0;
    For_Read_Layers(firstReadLayer_, [&](tag_DXF_LAYER* l) {
      ++count;
      if (!layer && l->modoItemId == j->linkItem) layer = l;
    });
    int steps = 0;
    // The layer matrices are still each layer's own here, so every ancestor has to be multiplied
    // in.
    for (tag_DXF_LAYER* a = layer; a && steps <= count; a = a->parent, ++steps) Left(w, a->layerMatrix);
  }
  Paged_At<tag_FVECTORS> at{e->vertexs, e->vertexCount};
  auto now = at.Now();
  for (int i = 0; i < e->vertexCount; ++i)
    if (tag_FVECTOR* p = now(i)) Apply(w, p);
}

void TRwlw::Do_Modo_Transforms() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (v.errorCount || !modoFlag || !m->firstDXF) return;
  v.SetStatusbarText("Do MODO transforms.");
  int layerCount = 0;
  For_Read_Layers(firstReadLayer_, [&](tag_DXF_LAYER*) { ++layerCount; });
  // Each layer's transform composed with its parents', once per layer.
  struct Composed {
    double w[4][4];
  };
  std::unordered_map<const tag_DXF_LAYER*, Composed> world;
  For_Read_Layers(firstReadLayer_, [&](tag_DXF_LAYER* l) {
    Composed& c = world[l];
    std::memcpy(c.w, l->layerMatrix, sizeof c.w);
    int steps = 0;
    // Uses the parents' own matrices, not composed ones, so the layers may come in any order. For
    // the same reason no layer matrix may be reset until this loop has finished.
    for (tag_DXF_LAYER* a = l->parent; a && steps < layerCount; a = a->parent, ++steps) Left(c.w, a->layerMatrix);
    // The fourth column is where the layer's origin lands.
    for (int k = 0; k < 3; ++k) l->position[k] = c.w[k][3];
  });
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    auto it = world.find(c->layer);
    // Chunks in layers outside this read have no entry in the map, and instance copies already
    // have their final placement.
    if (it == world.end() || instanceCopies_.count(c)) continue;
    Paged_At<tag_FVECTORS> at{c->vertexs, c->vertexCount};
    auto now = at.Now();
    for (int i = 0; i < c->vertexCount; ++i)
      if (tag_FVECTOR* p = now(i)) Apply(it->second.w, p);
  }
  For_Read_Layers(firstReadLayer_, [&](tag_DXF_LAYER* l) {
    // The points now contain the transform, so the layer must not carry it a second time.
    Identity(l->layerMatrix);
    // The position follows the same exchange of Y and Z as the points below.
    std::swap(l->position[1], l->position[2]);
  });
  // Into the program's axes: Y up becomes Z up.
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    Paged_At<tag_FVECTORS> at{c->vertexs, c->vertexCount};
    auto now = at.Now();
    for (int i = 0; i < c->vertexCount; ++i)
      if (tag_FVECTOR* p = now(i)) std::swap(p->y, p->z);
    if (!c->hasNormals || !Has_Face_Extras(c->faces)) continue;
    for (int i = 0; i < c->faceCount; ++i)
      if (tag_FACE_CORNERS* f = Face_Extra_Set(c->faces, i))
        for (auto& n : f->normals) {
          // Y is saved because n[1] is overwritten before n[2] takes it. Unlike the points,
          // normals also change a sign: (0, 0, 1) becomes (0, -1, 0).
          const float y = n[1];
          n[1] = -n[2];
          n[2] = y;
        }
  }
}
