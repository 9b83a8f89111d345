// What the layer pages do to the model, apart from their forms: stepping
// through displayed layers, committing a typed name, the totals of a layer,
// transferring one layer's data onto another, deleting a layer, and the
// paging of the selection dialog.
#pragma once

#include <functional>
#include <string>

class TVexaBase;
struct tag_DXF_LAYER;
struct tag_OBJECT_DATA;

// The next (forward) or previous displayed layer from `from`, wrapping once
// round the list. With no displayed layer at all: the first layer of the list
// going forward, the last going back. Null only for an empty list.
tag_DXF_LAYER* Step_Displayed_Layer(const tag_OBJECT_DATA* m, tag_DXF_LAYER* from, bool forward);
// The first displayed layer of the list, or null.
tag_DXF_LAYER* First_Displayed_Layer(const tag_OBJECT_DATA* m);

// The layer a page that works on one layer starts at: the one chosen in
// the work area's layer list when the page takes it, else `kept` (what the
// page worked on last) when it is still listed and taken, else the first
// layer the page takes; null when it takes none.
using TPageTakes = bool (*)(const tag_DXF_LAYER*);
tag_DXF_LAYER* Page_Start_Layer(TVexaBase& core, tag_DXF_LAYER* kept, TPageTakes takes);
// What most pages take: a layer shown, a layer that holds anything.
bool Page_Takes_Displayed(const tag_DXF_LAYER* l);
bool Page_Takes_Used(const tag_DXF_LAYER* l);

// A layer's vertex, edge and triangle counts as the pages show them.
struct TLayerCounts {
  long vertices = 0, edges = 0, triangles = 0;
};
TLayerCounts Layer_Counts(const tag_DXF_LAYER* l);

// The model totals of the displayed layers (L, V, E, T1, Q, T2, P); `layers`
// is 0 when no layer is displayed.
struct TModelTotals {
  long layers = 0, vertices = 0, edges = 0, triangles = 0, quads = 0, singles = 0, polygons = 0;
};
TModelTotals Displayed_Totals(const tag_OBJECT_DATA* m);

// A name typed for a layer or for a list of layer names, as a layer can
// bear it: the typed text cut to `most` characters under the naming rules
// (model/given_names.h). A name the rules changed is said under `title`.
// `held` tells whether the name is the one being renamed's own in any
// letter case (`own`: nothing said) or is held by another (`taken`: refused,
// said with the text typed and `takenBy`, "the name of another layer").
struct TTypedName {
  std::string name;  // empty: nothing typed
  bool taken = false, own = false;
};
struct TNameHeld {
  bool own = false, other = false;
};
TTypedName Typed_Name(TVexaBase& core, const std::string& typed, const char* title, size_t most,
                      const std::function<TNameHeld(const std::string&)>& held, const char* takenBy);
// The same for a layer's name: `own` when it is `layer`'s own, taken when
// another layer bears it (ignoring case).
TTypedName Typed_Layer_Name(TVexaBase& core, const std::string& typed, const tag_DXF_LAYER* layer, const char* title,
                            size_t most = 79);

// Outcome of giving a typed name to a layer.
enum class TNameCommit { Unchanged, Renamed, Taken };
// Makes `typed` the name a layer can bear, in place (what the box shows
// next), then renames `layer` unless the name is empty, is its own name in
// any letter case, or another layer already bears it (Typed_Layer_Name).
TNameCommit Commit_Layer_Name(TVexaBase& core, tag_DXF_LAYER* layer, std::string& typed);

// A transfer candidate: a displayed layer that is not `other`. Steps like
// Step_Displayed_Layer but keeps the current layer when it is the only
// candidate and gives null when there is none.
tag_DXF_LAYER* Step_Transfer_Candidate(const tag_OBJECT_DATA* m, tag_DXF_LAYER* from, tag_DXF_LAYER* other,
                                       bool forward);
// Gives every mesh chunk of `from` (and its outline chunks when `outlinesToo`)
// to `to`, and hides `from`. False when nothing moved.
bool Transfer_Layer_Data(TVexaBase& core, tag_DXF_LAYER* from, tag_DXF_LAYER* to, bool outlinesToo);

// Deletes the layer with its geometry, outline chunks and tree node; the
// layer list, pointers and the window's list are brought up to date.
void Delete_Layer_Forever(TVexaBase& core, tag_DXF_LAYER* layer);

// The selection dialog's page over `total` items of `size` a page.
struct TSelectPage {
  int first = 0, last = -1;
};
TSelectPage Select_First_Page(int total, int size);
TSelectPage Select_Next_Page(TSelectPage p, int total, int size);
TSelectPage Select_Previous_Page(TSelectPage p, int size);
inline bool Select_Has_Next(TSelectPage p, int total, int size) { return total > size && p.first < total - size; }
inline bool Select_Has_Previous(TSelectPage p, int size) { return p.last >= size; }
