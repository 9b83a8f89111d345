/*
 * Finds, renames, empties and deletes layers for the pages that show them, and does the arithmetic
 * of their totals and of a paged selection. The two step functions share one wrapping search and
 * differ only in the test they hand it. A typed name goes from Commit_Layer_Name through
 * Typed_Layer_Name to Typed_Name, which cleans it, judges it and tells the user; a name that is
 * neither empty, the layer's own nor taken goes on to be renamed. Transfers and deletions change
 * the chunk lists first and call the storage part afterwards, so that it works on the new state.
 */
#include "app/dialogs_part.h"
#include "app/prefs_part.h"
#include "layers/layer_pages.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "app/vexabase.h"
#include "layers/layers_part.h"
#include "model/given_names.h"
#include "model/mystring.h"
#include "model/names.h"
#include "model/storage_part.h"
#include "platform/vcl/message_box_codes.h"

namespace {
tag_DXF_LAYER* Step(const tag_DXF_LAYER* l, bool forward) { return forward ? l->next : l->prev; }

// The layer list may have been built without its last link kept.
tag_DXF_LAYER* Last_Layer(const tag_OBJECT_DATA* m) {
  tag_DXF_LAYER* l = m->firstLayer;
  while (l && l->next) l = l->next;
  return l;
}

// At most two passes: from `from` to the list's end, then from the wrap point.
template <class Accept>
tag_DXF_LAYER* Search_Two_Passes(const tag_OBJECT_DATA* m, tag_DXF_LAYER* from, bool forward, Accept accept) {
  tag_DXF_LAYER* wrap = forward ? m->firstLayer : Last_Layer(m);
  // The search starts beside `from`, so `from` itself is tested only in the second pass. With
  // layers A, B, C and `from` at B going forward, the order is C, then A, B, C.
  tag_DXF_LAYER* l = from ? Step(from, forward) : wrap;
  // Without `from` the first pass already covers the whole list, so a second would test the same
  // layers again.
  bool wrapped = from == nullptr;
  for (;;) {
    for (; l; l = Step(l, forward))
      if (accept(l)) return l;
    if (wrapped) return nullptr;
    wrapped = true;
    l = wrap;
  }
}
}  // namespace

tag_DXF_LAYER* First_Displayed_Layer(const tag_OBJECT_DATA* m) {
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (l->display) return l;
  return nullptr;
}

tag_DXF_LAYER* Step_Displayed_Layer(const tag_OBJECT_DATA* m, tag_DXF_LAYER* from, bool forward) {
  if (tag_DXF_LAYER* found = Search_Two_Passes(m, from, forward, [](const tag_DXF_LAYER* l) { return l->display; }))
    return found;
  return forward ? m->firstLayer : Last_Layer(m);
}

tag_DXF_LAYER* Step_Transfer_Candidate(const tag_OBJECT_DATA* m, tag_DXF_LAYER* from, tag_DXF_LAYER* other,
                                       bool forward) {
  // The second pass tests `from` too, so it can come back as the answer. A null `other` excludes
  // nothing.
  return Search_Two_Passes(m, from, forward,
                           [other](const tag_DXF_LAYER* l) { return l->display && l != other; });
}

bool Page_Takes_Displayed(const tag_DXF_LAYER* l) { return l->display != 0; }
bool Page_Takes_Used(const tag_DXF_LAYER* l) { return l->used != 0; }

tag_DXF_LAYER* Page_Start_Layer(TVexaBase& core, tag_DXF_LAYER* kept, TPageTakes takes) {
  const tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_LAYER* chosen = core.Dialogs().LayerTreeDlg_LayersList_Chosen();
  tag_DXF_LAYER* first = nullptr;
  bool chosenTaken = false, keptTaken = false;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    if (!takes(l)) continue;
    if (!first) first = l;
    // `chosen` and `kept` are only compared with listed layers, never read through, so a layer
    // that has left the list simply fails to match.
    chosenTaken = chosenTaken || l == chosen;
    keptTaken = keptTaken || l == kept;
  }
  return chosenTaken ? chosen : keptTaken ? kept : first;
}

TLayerCounts Layer_Counts(const tag_DXF_LAYER* l) {
  TLayerCounts c;
  if (!l) return c;
  c.vertices = long(l->meshVertexTotal) + l->lineVertexTotal + l->cloudVertexTotal;
  c.edges = long(l->meshEdgeTotal) + l->lineEdgeTotal;
  c.triangles = l->meshFaceTotal;
  return c;
}

TModelTotals Displayed_Totals(const tag_OBJECT_DATA* m) {
  TModelTotals t;
  for (const tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    if (!l->display) continue;
    const TLayerCounts c = Layer_Counts(l);
    ++t.layers;
    t.vertices += c.vertices;
    t.edges += c.edges;
    t.triangles += c.triangles;
    // A layer with 4 single faces and 10 quads adds 14 polygons. One without quads counts each
    // mesh face as a single polygon, so 24 faces add 24 to both singles and polygons.
    if (l->quadTotal) {
      t.singles += l->singleFaceTotal;
      t.quads += l->quadTotal;
      t.polygons += long(l->singleFaceTotal) + l->quadTotal;
    } else {
      t.singles += l->meshFaceTotal;
      t.polygons += l->meshFaceTotal;
    }
  }
  return t;
}

TTypedName Typed_Name(TVexaBase& core, const std::string& typed, const char* title, size_t most,
                      const std::function<TNameHeld(const std::string&)>& held, const char* takenBy) {
  TTypedName r;
  // The cut comes before the naming rules and is never longer than 79, whatever `most` asks for.
  r.name = Layer_Name_For(typed.substr(0, std::min<size_t>(most, 79)));
  if (r.name.empty()) return r;
  const TNameHeld h = held(r.name);
  // Returns before any message, even if the rules altered the typed text, because no rename will
  // follow.
  if (h.own) {
    r.own = true;
    return r;
  }
  // Compared with the whole typed text, so a cut counts as a change too.
  const bool changed = r.name != typed;
  std::string text;
  if (h.other) {
    r.taken = true;
    text = changed ? "\"" + typed + "\" would be named " + r.name + ", " + takenBy + "."
                   : r.name + "\nThis name is being used already";
  } else if (changed) {
    text = "\"" + typed + "\" is named " + r.name +
           ": a layer's name holds at most 79 letters, digits, $, - or _.";
  }
  if (!text.empty()) core.aka_MessageBox(text.c_str(), title, r.taken ? MB_OK : MB_ICONINFORMATION);
  return r;
}

TTypedName Typed_Layer_Name(TVexaBase& core, const std::string& typed, const tag_DXF_LAYER* layer, const char* title,
                            size_t most) {
  return Typed_Name(core, typed, title, most, [&](const std::string& name) {
    // Tested before the look-up, so changing only the letter case, Wall to WALL, counts as the
    // layer's own name.
    if (layer && my_stricmp(name.c_str(), layer->name) == 0) return TNameHeld{true, false};
    const tag_DXF_LAYER* bearer = core.Layers().Layer_Bearing(name.c_str());
    return TNameHeld{false, bearer && bearer != layer};
  }, "the name of another layer");
}

TNameCommit Commit_Layer_Name(TVexaBase& core, tag_DXF_LAYER* layer, std::string& typed) {
  if (!layer) return TNameCommit::Unchanged;
  const TTypedName t = Typed_Layer_Name(core, typed, layer, "Change Layer Name");
  // Written back before the outcome is decided, so the caller gets the cleaned name even when it
  // is refused.
  typed = t.name;
  if (t.name.empty() || t.own) return TNameCommit::Unchanged;
  if (t.taken) return TNameCommit::Taken;
  tag_OBJECT_DATA* m = core.currentModel;
  const char* name = t.name.c_str();
  core.Layers().Rename_Layer(layer, name);
  if (m->layerTreeDlg) {
    // Only this layer's row and node change: the rest of a long list is not
    // walked again for each rename.
    core.Dialogs().LayerTreeDlg_LayersList_Set_Image(layer);
    core.Dialogs().Update_ComoBoxes_For_LayersList_Change();
    core.Layers().LayerTreeDlg_LayersTree_UpdateLayerName(layer);
  }
  return TNameCommit::Renamed;
}

bool Transfer_Layer_Data(TVexaBase& core, tag_DXF_LAYER* from, tag_DXF_LAYER* to, bool outlinesToo) {
  if (!from || !to || from == to) return false;
  tag_OBJECT_DATA* m = core.currentModel;
  bool moved = false;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    if (c->layer == from) {
      c->layer = to;
      moved = true;
    }
  from->display = 0;
  // Called once all chunks have their new owner, and left out when no owner changed.
  if (moved) core.Storage().Put_firstDXF_In_Layers();
  if (outlinesToo)
    for (tag_DXF_DATA* c = m->extrudeDXF; c; c = c->next)
      if (c->layer == from) c->layer = to;
  return moved;
}

void Delete_Layer_Forever(TVexaBase& core, tag_DXF_LAYER* layer) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!layer) return;
  for (tag_DXF_DATA* c = m->extrudeDXF; c;) {
    // Read before the chunk may be freed. The list head is reassigned below because the freed
    // chunk can be the first one.
    tag_DXF_DATA* next = c->next;
    if (c->layer == layer) m->extrudeDXF = core.Storage().Free_One_DXF_Data(c, m->extrudeDXF);
    c = next;
  }
  if (m->extrusionSettings[0].GhostOutline || m->extrudeDXF) m->currentExtrusionSettings = &m->extrusionSettings[0];
  // The layer whose material block is current is the one freed.
  m->editedAttributes = &layer->origLD;
  // `layer` must not be read after this call; the lines below work from the model alone.
  core.Prefs().Delete_Layer_Pref();
  // The drawing pointer may have stood on a chunk that went with the layer, so it returns to the
  // head of the list.
  m->drawDXF = m->firstDXF;
  if (m->firstDXF) core.Storage().Put_firstDXF_In_Layers();
  core.Storage().Free_layerPtrs();
  core.Storage().Set_layerPtrs();
  if (m->layerTreeDlg) core.Layers().LayerTreeDlg_SetLayersList();
}

// With 25 items of 10 a page this gives {0, 9}; with no items it gives {0, -1}, the same as a
// default page.
TSelectPage Select_First_Page(int total, int size) { return {0, std::min(total, size) - 1}; }

// Continuing with 25 items, {0, 9} becomes {10, 19} and then {20, 24}. `first` is not bounded
// here, so ask Select_Has_Next beforehand.
TSelectPage Select_Next_Page(TSelectPage p, int total, int size) {
  p.first += size;
  p.last = std::min(p.last + size, total - 1);
  return p;
}

TSelectPage Select_Previous_Page(TSelectPage p, int size) {
  p.first -= size;
  // Worked out from `first`, because the page being left may be short: {20, 24} goes back to {10,
  // 19}.
  p.last = p.first + size - 1;
  // A start that is not a multiple of the size, such as 15 with pages of 10, steps to 5 and is set
  // to the full first page {0, 9}.
  if (p.first < size) p = {0, size - 1};
  return p;
}
