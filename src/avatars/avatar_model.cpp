/*
 * Turns a mesh's layers into a jointed figure and keeps the avatar page's state for each core.
 * Av_Set_Tags reads tags from layer names, Av_Make_Tree hangs the tagged nodes under the pelvis,
 * and Av_Calc_Joint_Position places a joint from its layer's box. Moves are kept by layer;
 * Av_Move_Parts sums them down the tree into jointMatrix, and Av_Bake_Moves writes those matrices
 * into vertices and joints. The node tables are a snapshot of the tree, so functions that need
 * them call Av_Fill_Node_List first.
 */
#include "avatars/avatar_model.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "avatars/avatar_types.h"
#include "avatars/avatars_part.h"
#include "commands/commands_part.h"
#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "model/names.h"
#include "model/paged.h"
#include "ui/wrappers.h"
#include "view/view_part.h"

namespace {

struct TAvParentStep {
  int tag, parent;
};
// The order of attaching: each part becomes the last child of its parent, so
// this is also the order of siblings. Rows from kAvHeadGroupAt on hang from
// the head and are placed only when the head is in the tree.
constexpr TAvParentStep kAvParentSteps[] = {
    {2, 1},   {55, 2},  {3, 55},  {23, 3},  {4, 23},  {56, 55}, {35, 56}, {36, 56}, {5, 55},  {6, 5},
    {7, 6},   {8, 7},   {9, 8},   {59, 8},  {60, 59}, {61, 8},  {62, 61}, {63, 8},  {64, 63}, {65, 8},
    {66, 65}, {67, 8},  {68, 67}, {10, 55}, {11, 10}, {12, 11}, {13, 12}, {14, 13}, {69, 13}, {70, 69},
    {71, 13}, {72, 71}, {73, 13}, {74, 73}, {75, 13}, {76, 75}, {77, 13}, {78, 77}, {15, 1},  {16, 15},
    {17, 16}, {18, 17}, {19, 1},  {20, 19}, {21, 20}, {22, 21}, {24, 1},  {25, 24}, {26, 25}, {27, 26},
    {31, 4},  {32, 31}, {33, 32}, {34, 33}, {37, 4},  {38, 4},  {40, 4},  {39, 4},  {51, 4},  {41, 4},
    {42, 4},  {43, 4},  {57, 4},  {44, 4},  {58, 4},  {45, 4},  {46, 4},  {80, 4},  {54, 4},  {47, 4},
    {49, 47}, {52, 47}, {48, 4},  {50, 48}, {53, 48}, {28, 1},  {29, 28}, {30, 29}};
// The index of the row {31, 4}; adding or removing a row above it changes this number.
constexpr int kAvHeadGroupAt = 50;
// Tags run from 1 to 81, with 0 for an untagged layer. The tagNodes array of TAvatarArea must have
// this many slots.
constexpr int kAvTags = 82;

// Gives 0 for a tag without a row, as for the pelvis, 1, where every climb through the table ends.
int Av_Parent_Of_Tag(int tag) {
  for (const TAvParentStep& s : kAvParentSteps)
    if (s.tag == tag) return s.parent;
  return 0;
}

// A node counts as its own ancestor here.
bool Av_Is_Ancestor(const TLayerTreeNode* maybe, const TLayerTreeNode* node) {
  for (const TLayerTreeNode* p = node; p; p = p->parent)
    if (p == maybe) return true;
  return false;
}

void Av_Box_Of_Layer(TVexaBase& v, tag_DXF_LAYER* layer, double lo[3], double hi[3], bool& any) {
  for (tag_DXF_DATA* c = v.currentModel->firstDXF; c; c = c->next) {
    if (c->layer != layer) continue;
    for (int i = 0; i < c->vertexCount; ++i) {
      const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      if (!p) continue;
      const double at[3] = {p->x, p->y, p->z};
      for (int k = 0; k < 3; ++k) {
        // The first vertex sets all six bounds whatever they held; without a vertex lo and hi stay
        // untouched and `any` keeps its value.
        if (!any || at[k] < lo[k]) lo[k] = at[k];
        if (!any || at[k] > hi[k]) hi[k] = at[k];
      }
      any = true;
    }
  }
}

}  // namespace

namespace {
// Never destroyed: a core closed from an exit handler still finds it.
std::unordered_map<const TVexaBase*, TAvatarState>& Av_States() {
  static auto* states = new std::unordered_map<const TVexaBase*, TAvatarState>;
  return *states;
}
}  // namespace

// The first use of a core makes its default state. References into the map stay valid when other
// cores are added.
TAvatarState& Av_State(const TVexaBase& core) { return Av_States()[&core]; }

TAvatarArea& Av_Area(TVexaBase& core) {
  const int i = core.Layers().Work_Area_Index(core.currentModel);
  // An index outside 0 to 12, such as -1 for no match, shares the last slot.
  return Av_State(core).areas[i < 0 || i > 12 ? 12 : i];
}

std::array<double, 3>& Av_Move_Offset(TVexaBase& core, const tag_DXF_LAYER* layer) {
  return Av_State(core).moves[layer];
}

const std::array<double, 3>* Av_Shown_Move(const TVexaBase& core, const tag_DXF_LAYER* layer) {
  const TAvatarState& s = Av_State(core);
  if (!s.moveMode) return nullptr;
  // Uses find, so that looking at an unmoved layer doesn't give it an entry.
  auto it = s.moves.find(layer);
  return it == s.moves.end() ? nullptr : &it->second;
}

// Both maps are keyed by the layer's address, so a later layer allocated at the same address would
// inherit the old move and joint values if the entries stayed.
void Av_Forget_Layer(const TVexaBase& core, const tag_DXF_LAYER* layer) {
  TAvatarState& s = Av_State(core);
  s.moves.erase(layer);
  s.anim.working.erase(layer);
  // A frame pinned to this part falls back to all layers.
  for (int i = 0; i < core.workAreaCount; ++i) {
    auto* a = static_cast<tag_AV_ACTION*>(core.workAreas[i].avActionStack);
    for (int f = 0; a && f < core.workAreas[i].avActionStackSize; ++f)
      if (a[f].pinLayer == layer) a[f].pinLayer = nullptr;
  }
  for (TAvatarArea& a : s.areas)
    if (a.pickLayer == layer) a.pickLayer = nullptr;
}

// Resets the state in place and keeps the map entry, so references to it stay valid.
void Av_Forget_Core(const TVexaBase& core) { Av_State(core) = TAvatarState(); }

void Av_Set_Tags(TVexaBase& v) {
  tag_OBJECT_DATA* m = v.currentModel;
  if (!v.Avatars().avTagNames || !v.Avatars().awTagNames) return;
  bool aw = false;
  for (tag_DXF_LAYER* l = m->firstLayer; l && !aw; l = l->next) aw = !strcasecmp(l->name, "AW_PELVIS");
  // Renaming comes before tagging because the tags below are read from the names.
  if (aw) {
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      for (int j = 1; j < kAvTags; ++j)
        if (v.Avatars().awTagNames[j][0] && !strcasecmp(l->name, v.Avatars().awTagNames[j])) {
          v.Layers().Rename_Layer(l, v.Avatars().avTagNames[j]);
          v.Layers().LayerTreeDlg_LayersTree_UpdateLayerName(l);
          break;
        }
    v.Layers().LayerTreeDlg_SetLayersList();
  }
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    l->origLD.avTag = 0;
    // The lowest matching tag wins, and case is ignored: "tag7" gives 7. Several layers may take
    // the same tag.
    for (int j = 1; j < kAvTags; ++j) {
      char numbered[16];
      std::snprintf(numbered, sizeof numbered, "TAG%d", j);
      if (!strcasecmp(l->name, numbered) || !strcasecmp(l->name, v.Avatars().avTagNames[j])) {
        l->origLD.avTag = int16_t(j);
        break;
      }
    }
  }
}

void Av_Clean_Layer_Name(const char* typed, char out[80]) {
  out[0] = 0;
  if (!typed || std::strlen(typed) >= 80) return;
  std::strcpy(out, typed);
  Check_For_Illegal_Characters(out);
}

bool Av_Free_Sub_Name(TVexaBase& v, const char* name, char out[80]) {
  if (!name || !name[0] || std::strlen(name) > 79) return false;
  std::snprintf(out, 80, "%s", name);
  // Each try is longer or equal, so once a candidate does not fit none will.
  for (long n = 1; v.Layers().Layer_Name_Taken(out); ++n) {
    // The number is always added to the original name, so "arm" leads to arm_1 and arm_2, not
    // arm_1_2. snprintf returns the full length even when it cuts the text, so the test below also
    // catches names too long for this buffer. On false, `out` may hold a name already taken.
    char next[96];
    const int len = std::snprintf(next, sizeof next, "%s_%ld", name, n);
    if (len < 0 || len > 79) return false;
    std::memcpy(out, next, size_t(len) + 1);
  }
  return true;
}

void Av_Fill_Node_List(TVexaBase& v) {
  tag_OBJECT_DATA* m = v.currentModel;
  TLayerTree* t = v.Layers().LayersTree();
  if (!m || !t) return;
  TAvatarArea& a = Av_Area(v);
  for (TLayerTreeNode*& n : a.tagNodes) n = nullptr;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    const int tag = l->origLD.avTag;
    if (tag < 1 || tag >= kAvTags) continue;
    for (TLayerTreeNode* n = t->GetFirstNode(); n; n = t->GetNext(n))
      if (n->data == l) {
        a.tagNodes[tag] = n;  // the last layer bearing the tag wins
        break;
      }
  }
  // Slot 0 stays null, so the tree's nodes start at index 1 and loops over the list must allow for
  // the null.
  a.nodeList.assign(1, nullptr);
  for (TLayerTreeNode* n = t->GetFirstNode(); n; n = t->GetNext(n)) a.nodeList.push_back(n);
}

int Av_Tag_Present(TVexaBase& v, int kind) {
  Av_Fill_Node_List(v);  // the tree may have changed since the last look
  bool pelvis = false;
  for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l && !pelvis; l = l->next) pelvis = l->origLD.avTag == 1;
  if (pelvis && Av_Area(v).tagNodes[1]) return 1;
  static const char* const kAbort[3] = {"Abort 'Page Selection'", "Abort 'Load Joints / SEQ'",
                                        "Abort 'Save Joints / SEQ'"};
  char text[160];
  // A pelvis tag without a node asks only for the hierarchy; without the tag, both steps are asked
  // for.
  std::snprintf(text, sizeof text, "%s%s", kAbort[kind < 0 || kind > 2 ? 0 : kind],
                pelvis ? "\nHierarchy must be built" : "\nTags must be assigned and hierarchy must be built");
  v.aka_MessageBox(text, "Make Avatar", MB_OK);
  return 0;
}

int Av_Make_Tree(TVexaBase& v) {
  tag_OBJECT_DATA* m = v.currentModel;
  TLayerTree* t = v.Layers().LayersTree();
  if (!m->firstLayer || !t || t->Count() < 1) return 0;
  bool pelvis = false;
  for (tag_DXF_LAYER* l = m->firstLayer; l && !pelvis; l = l->next) pelvis = l->origLD.avTag == 1;
  if (!pelvis) return -1;
  // Starts from a flat tree: an older hierarchy would linger for parts the table doesn't move, and
  // the name scan below takes only nodes without a parent.
  v.Layers().LayerTreeDlg_LayersTree_Move_All_Nodes_To_Root();
  Av_Fill_Node_List(v);
  t->BeginUpdate();
  TLayerTreeNode* const* nodes = Av_Area(v).tagNodes;
  if (nodes[1]) {
    const int steps = int(sizeof kAvParentSteps / sizeof kAvParentSteps[0]);
    for (int i = 0; i < steps; ++i) {
      if (i >= kAvHeadGroupAt && !nodes[4]) break;
      // A missing parent is bridged by its own parent: tag 5 belongs under 55, but goes to 2 when
      // 55 is absent, and to 1 when 2 is absent too. Tag 32 without 31 goes to the head, 4.
      const TAvParentStep& s = kAvParentSteps[i];
      if (!nodes[s.tag]) continue;
      // Up the table to the nearest placed ancestor; the head group stops at the head.
      int parent = s.parent;
      while (parent && !nodes[parent] && !(i >= kAvHeadGroupAt && parent == 4)) parent = Av_Parent_Of_Tag(parent);
      if (!parent || !nodes[parent]) continue;
      t->MoveTo(nodes[s.tag], nodes[parent], naAddChild);
    }
    // Untagged layers named after a joint hang under it. A node never goes
    // under its own descendant, and an empty name claims nothing: either
    // would make the scan find the same node forever.
    for (int tag = kAvTags - 1; tag >= 1; --tag) {
      TLayerTreeNode* w = nodes[tag];
      if (!w || !w->data || w->text.empty()) continue;
      // A move changes the tree being walked, so the scan starts again from the first node after
      // each one. It ends because a moved node has a parent and is passed over from then on.
      for (bool found = true; found;) {
        found = false;
        for (TLayerTreeNode* n = t->GetFirstNode(); n; n = t->GetNext(n)) {
          if (n == w || !n->data || n->parent || Av_Is_Ancestor(n, w)) continue;
          // Compares only as many characters as the joint's name has, so "Head_band" hangs under
          // "head".
          if (strncasecmp(n->text.c_str(), w->text.c_str(), w->text.size())) continue;
          t->MoveTo(n, w, naAddChildFirst);
          found = true;
          break;
        }
      }
    }
  }
  t->EndUpdate();
  v.Layers().LayerTreeDlg_LayersTree_Set_All_Images();
  v.Layers().LayerTreeDlg_Get_ParentForLayer_From_LayersTree();
  return 1;
}

void Av_Calc_Joint_Position(TVexaBase& v, tag_DXF_LAYER* layer) {
  if (!layer) return;
  double lo[3] = {}, hi[3] = {};
  bool any = false;
  Av_Box_Of_Layer(v, layer, lo, hi, any);
  if (!any) return;
  double c[3];
  for (int k = 0; k < 3; ++k) c[k] = (lo[k] + hi[k]) * 0.5;
  double* j = layer->jointValues;
  j[0] = c[0], j[1] = c[1], j[2] = c[2];
  // The box centre is the default, and the tag replaces single coordinates. For a box of x 2 to 6,
  // y 0 to 2, z 10 to 20 the centre is (4, 1, 15); tag 4 gives (4, 1, 10), tag 5 (6, 1, 20) and
  // tag 10 (2, 1, 20).
  switch (layer->origLD.avTag) {
    case 2: case 3: case 4: case 23: j[2] = lo[2]; break;  // necks and head turn at their bottom
    case 5: case 6: j[0] = hi[0], j[2] = hi[2]; break;     // right shoulder
    case 10: case 11: j[0] = lo[0], j[2] = hi[2]; break;   // left shoulder
    case 7: case 8: case 9: case 12: case 13: case 14:
    case 15: case 16: case 17: case 19: case 20: case 21: j[2] = hi[2]; break;
    case 18: case 22: j[1] = hi[1]; break;  // toes bend at the ball of the foot
    default: break;
  }
}

void Av_Move_Parts(TVexaBase& v) {
  // The tree itself, not a list taken earlier: nodes come and go with layers.
  TLayerTree* t = v.Layers().LayersTree();
  if (!t) return;
  const auto& moves = Av_State(v).moves;
  for (TLayerTreeNode* node = t->GetFirstNode(); node; node = t->GetNext(node)) {
    if (!node->data) continue;
    double w[4][4], step[4][4];
    TGeometryPart::Init_Set_Matrix_Translate(w, 0, 0, 0);
    // Climbs from the node to the root, adding each move on the way; an unmoved node adds nothing
    // but doesn't end the climb. A parent moved by (1, 0, 0) and its child by (0, 0, 2) give the
    // child (1, 0, 2). Translations can be added in either order.
    for (TLayerTreeNode* n = node; n; n = n->parent) {
      auto it = n->data ? moves.find(n->data) : moves.end();
      if (it == moves.end()) continue;
      TGeometryPart::Init_Set_Matrix_Translate(step, it->second[0], it->second[1], it->second[2]);
      TGeometryPart::Matrix_Multiply(w, step, w);
    }
    std::memcpy(node->data->jointMatrix, w, sizeof w);
  }
  v.View().aka_Init_FastProjections();
}

// Changes the vertices in place, so a second run with the same matrices moves everything again;
// Av_Bake_Moves resets them for that reason.
void Av_Use_Joint_Matrix_To_Change_Verts(TVexaBase& v) {
  tag_OBJECT_DATA* m = v.currentModel;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    if (!c->layer) continue;
    for (int i = 0; i < c->vertexCount; ++i) {
      tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      if (!p) break;
      tag_SVECTOR s{p->x, p->y, p->z, 0, 0, 0, 0, 0};
      TGeometryPart::Transform_SVector(&s, c->layer->jointMatrix);
      p->x = s.tx, p->y = s.ty, p->z = s.tz;
    }
  }
  // The joints go through the same matrix as their layer's vertices, so each keeps its place
  // within the part.
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    tag_SVECTOR s{l->jointValues[0], l->jointValues[1], l->jointValues[2], 0, 0, 0, 0, 0};
    TGeometryPart::Transform_SVector(&s, l->jointMatrix);
    l->jointValues[0] = s.tx, l->jointValues[1] = s.ty, l->jointValues[2] = s.tz;
  }
  v.Geometry().SetBoundingBoxAllLayers(m->firstDXF);
  m->displayListsDirty = 1;
}

void Av_Bake_Moves(TVexaBase& v) {
  // Comes first because it reads the matrices the loop resets. They must already hold the moves,
  // as Av_Move_Parts leaves them; this function doesn't work them out.
  Av_Use_Joint_Matrix_To_Change_Verts(v);
  for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l; l = l->next) {
    TGeometryPart::Init_Set_Matrix_Translate(l->layerMatrix, 0, 0, 0);
    TGeometryPart::Init_Set_Matrix_Translate(l->jointMatrix, 0, 0, 0);
    Av_State(v).moves.erase(l);
  }
}

void Cm_Tools_Make_Avatar(TVexaBase& v) {
  if (!v.Commands().Cm_Gate(kCmd_Tools_Make_Avatar)) return;
  tag_OBJECT_DATA* m = v.currentModel;
  // The command does nothing without a mesh and an open view, or while the avatar page, an
  // extrusion or the dem mode is active. Testing this first leaves the other modules open when it
  // is refused.
  if (!m->firstDXF || !m->viewOpen || m->demActive || AvatarDlg || m->extrudeDXF) return;
  v.Dialogs().Close_Special_Modules();
  v.Dialogs().Open_Special_Page(19);
  v.MainForm_UpdateMenuItems();
}
