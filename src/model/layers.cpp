// Layers: creation, lookup, sorting, renaming, output names and release.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/vexabase.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "model/folded_key.h"
#include "model/given_names.h"
#include "model/alloc.h"
#include "model/layer_cut.h"
#include "model/msort.h"
#include "model/mystring.h"
#include "model/name_index.h"
#include "model/names.h"
#include "model/storage_part.h"
#include "model/upcalls.h"
#include "platform/vcl/message_box_codes.h"

namespace {
constexpr int kNameMax = 79;

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Cuts text into an 80-byte layer field the one way the model does it.
void putName(char* field, const char* text) {
  if (my_strlen(text) > kNameMax) return;  // refused: the field keeps its text
  my_strncpy(field, 80, text, kNameMax);
  // The last byte is the terminator, so a name of exactly 79 characters still fits.
  field[kNameMax] = 0;
}

std::vector<tag_DXF_LAYER*> layerTable(tag_OBJECT_DATA* m) {
  std::vector<tag_DXF_LAYER*> t;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) t.push_back(l);
  return t;
}

// Letter case is ignored here as in the grouping loops, so names they treat as alike stand side by
// side after a sort.
int compareOutName(const tag_DXF_LAYER* a, const tag_DXF_LAYER* b) {
  if (!a || !b) return 0;
  return my_stricmp(a->outName, b->outName);
}

// 9 gives 1 and 10 gives 2. The cap of 7 digits also stops lim at 10,000,000, before it could
// overflow.
int digitsOf(int n) {
  int d = 1;
  for (int lim = 10; n >= lim && d < 7; lim *= 10) ++d;
  return d;
}
}  // namespace

// Works in place and byte for byte, so the length stays the same: "a.b c" becomes "a-b_c", and a
// letter of two UTF-8 bytes becomes two underscores.
void Check_For_Illegal_Characters(char* text) {
  if (!text) return;
  for (char* p = text; *p; ++p) {
    char c = *p;
    if (isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '$' || c == '-' || c == '_') continue;
    *p = c == '.' ? '-' : '_';
  }
}

void Quote_Text(const char* in, char* out, size_t size) {
  if (!out || size == 0) return;
  size_t n = 0;
  // Each round may write a backslash and a character, and the terminator must still fit. A buffer
  // of 8 thus takes 5 plain characters. Null input gives an empty string.
  for (; in && *in && n + 3 < size; ++in) {
    if (*in == '\r' || *in == '\n') continue;
    if (*in == '\\' || *in == '"') out[n++] = '\\';
    out[n++] = *in;
  }
  out[n] = 0;
}

namespace {
// The layer pages reopen on a work area's active layer: a freed one must not stay.
void Forget_Active_Layer(TVexaBase& core, const tag_DXF_LAYER* layer) {
  for (TVexaBase::tag_AREA_UI& a : core.areaUi)
    if (a.activeLayer == layer) a.activeLayer = nullptr;
}
}  // namespace

// Counts the layer but does not link it; Make_Layer does that. A failed allocation leaves the
// count alone.
tag_DXF_LAYER* TLayersPart::Alloc_Layer() {
  tag_DXF_LAYER* l = core.Storage().Alloc_Counted<tag_DXF_LAYER>(1, "Layer");
  if (l) ++core.currentModel->layerCount;
  return l;
}

// Takes the wanted name from dxfCommon.currentLayerName. Outside a read that field is itself
// changed to the legal, cut form. With kNewLayer the look-up is skipped, so a second layer of the
// same name can be made.
tag_DXF_LAYER* TLayersPart::Find_Layer(int mode) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (given.Active_For(m)) return Find_Given_Layer(mode, m->dxfCommon.currentLayerName);
  char* wanted = m->dxfCommon.currentLayerName;
  Check_For_Illegal_Characters(wanted);
  // Needed before Make_Layer, since putName refuses a longer text and the new layer would not get
  // its name.
  if (std::strlen(wanted) > size_t(kNameMax)) wanted[kNameMax] = 0;
  if (mode != kNewLayer)
    if (tag_DXF_LAYER* l = Layer_Bearing(wanted)) return l;
  return Make_Layer(wanted);
}

// While a read runs, a name is looked up as the file gave it: a name the
// rules make into one another layer bears takes the first free number.
tag_DXF_LAYER* TLayersPart::Find_Given_Layer(int mode, std::string_view text) {
  const std::string wanted(text);  // the text may be the current layer name
  // An exact match of the given text comes first. Ignoring case is tried only after it, and only
  // for kLayerByName, so "wall" finds its own layer before it can fall to "Wall".
  if (mode != kNewLayer)
    if (tag_DXF_LAYER* l = given.Layer_Of(wanted)) return l;
  if (mode == kLayerByName && given.Ignores_Case())
    if (tag_DXF_LAYER* l = given.Layer_Of_Any_Case(wanted)) return l;
  // No layer was made for this text yet, so the name the rules make of it decides. A bearer not
  // made for another given name is taken over and noted under this one, unless a new layer is
  // asked for.
  std::string name = Layer_Name_For(wanted);
  tag_DXF_LAYER* bearer = Layer_Bearing(name.c_str());
  const bool other = bearer && given.Made_For_Other(bearer, wanted);
  if (bearer && mode != kNewLayer && !other) {
    given.Made(bearer, wanted);
    return bearer;
  }
  if (other) {
    const std::string base = name;
    std::string free = name;
    // The bearer holds the plain name, so at least one number is tried. The numbers are always
    // added to base, never to a name already numbered.
    for (int k = 1; Layer_Bearing(free.c_str()); ++k) free = Layer_Name_With(base, "_" + std::to_string(k));
    // A name the rules keep as given keeps it; the one they changed takes the number.
    const std::string* before = given.Given_Of(bearer);
    // Suppose the rules make "a_b" of "a b". If "a b" came first, its layer bears "a_b" without
    // having been given it, so a later "a_b" takes the name and the older layer gets the number.
    // In the other order the newcomer is numbered.
    if (name == wanted && before && *before != bearer->name)
      Rename_Layer(bearer, free.c_str());
    else
      name = free;
  }
  // The current layer name stays as given: asked for again, it is this layer.
  tag_DXF_LAYER* l = Make_Layer(name.c_str());
  // A scene's layer is named after its node in the end.
  const tag_DXF_COMMON& c = core.currentModel->dxfCommon;
  given.Made(l, c.presetOutputName && c.outputName[0] ? std::string_view(c.outputName) : std::string_view(wanted));
  return l;
}

tag_DXF_LAYER* TLayersPart::Find_Layer_Given(int mode, std::string_view wanted) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (given.Active_For(m)) return Find_Given_Layer(mode, wanted);
  std::string name = Layer_Name_For(wanted);
  // Find_Layer reads its name from this field, so outside a read the call replaces the current
  // layer name.
  my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, name.c_str());
  return Find_Layer(mode);
}

// Looks up only and never makes a layer; null means there is none. During a read the exact text
// wins over a match that ignores case.
tag_DXF_LAYER* TLayersPart::Layer_Given(std::string_view wanted) {
  if (given.Active_For(core.currentModel)) {
    if (tag_DXF_LAYER* l = given.Layer_Of(wanted)) return l;
    return given.Layer_Of_Any_Case(wanted);
  }
  return Layer_Bearing(Layer_Name_For(wanted).c_str());
}

std::string TLayersPart::Numbered_Given(const std::string& wanted, const std::string& number) {
  // During a read the text stays as the file would give it, since the look-up goes by given names;
  // the rules are applied when the layer is made.
  if (given.Active_For(core.currentModel)) return wanted + number;
  return Layer_Name_With(Layer_Name_For(wanted), number);
}

bool TLayersPart::Given_Taken(const std::string& numbered) {
  // While a read runs, only the name as given is taken: "wall" after "Wall"
  // is a name of its own, numbered and said by the lookup.
  if (given.Active_For(core.currentModel)) return given.Layer_Of(numbered) != nullptr;
  return Layer_Bearing(numbered.c_str()) != nullptr;
}

// Finds a layer by its name, ignoring case, through the tree's index when there is a tree and by
// walking the list otherwise. Null means that no layer bears it.
tag_DXF_LAYER* TLayersPart::Layer_Bearing(const char* name) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->firstLayer) return nullptr;
  if (TLayerTree* names = LayersTree()) return names->Layer_By_Name(m->firstLayer, name);
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (my_stricmp(l->name, name) == 0) return l;
  return nullptr;
}

// Appends to the list without asking whether the name is taken; callers look that up first.
// Returns null when the allocation fails, with the list unchanged.
tag_DXF_LAYER* TLayersPart::Make_Layer(const char* name) {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_DXF_LAYER* l = Alloc_Layer();
  if (!l) return nullptr;
  if (!m->firstLayer) {
    m->firstLayer = l;
  } else {
    tag_DXF_LAYER* last = m->lastLayer;
    // The tail may be unset while the list has layers, so it is then found by walking.
    if (!last)
      for (last = m->firstLayer; last->next; last = last->next) {
      }
    last->next = l;
    l->prev = last;
  }
  m->lastLayer = l;
  putName(l->name, name);
  l->origLD = core.defaultLayerPrefs[0];
  for (int i = 0; i < 4; ++i) l->layerMatrix[i][i] = l->jointMatrix[i][i] = 1.0;
  l->textureScale0 = l->textureScale1 = 1.0f;
  l->planarFlags = 254;
  // A preset output name and its number are stored for Assemble_Layer_Names, which later turns
  // them into the layer's real name and breaks ties by the number.
  if (m->dxfCommon.presetOutputName && m->dxfCommon.outputName[0]) {
    putName(l->outName, m->dxfCommon.outputName);
    l->sortKey = m->dxfCommon.layerNumber;
  }
  // Comes after putName, because the index needs the finished name.
  if (TLayerTree* names = LayersTree()) names->Layer_Named(l);
  return l;
}

// Also recounts the layers and the used ones, even when there are too few to sort. A nonzero
// setDisplay shows every used layer but hides none. After a sort the outName fields hold the names
// sorted by, so a writer has to make its own.
void TLayersPart::SortLayers(int setDisplay) {
  tag_OBJECT_DATA* m = core.currentModel;
  // Names may have been changed in place since the last look-up.
  if (TLayerTree* names = LayersTree()) names->Forget_Layer_Names();
  core.SetStatusbarText("Sorting Layer Names");
  m->layerCount = m->includedLayerCount = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    ++m->layerCount;
    if (l->used) {
      ++m->includedLayerCount;
      if (setDisplay) l->display = 1;
    }
  }
  if (m->layerCount >= 2) {
    // Names to sort by, not to write.
    Set_All_OutName_Layer({.maxLength = 79, .caseMode = kOutNameLowerRaw, .written = false});
    std::vector<tag_DXF_LAYER*> t = layerTable(m);
    // The sort works on a table of pointers, so if it fails the list keeps its old order and
    // links.
    if (Merge_Sort(t.data(), t.size(), compareOutName)) {
      for (size_t i = 0; i < t.size(); ++i) {
        t[i]->prev = i ? t[i - 1] : nullptr;
        t[i]->next = i + 1 < t.size() ? t[i + 1] : nullptr;
      }
      m->firstLayer = t.front();
      m->lastLayer = t.back();
    }
  }
  core.SetStatusbarText(nullptr);
}

// Turns output names into layer names, but only when every layer has one. If a single one is
// empty, the names stay and only the output names and sort keys are cleared.
void TLayersPart::Assemble_Layer_Names() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->firstLayer) return;
  core.SetStatusbarText("Assembling Layer Names");
  bool allNamed = true;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (!l->outName[0]) allNamed = false;
  if (allNamed) {
    // Each output name as the rules make it; of names made alike, one the
    // rules keep as it is keeps it, and the others are numbered.
    std::unordered_map<const tag_DXF_LAYER*, bool> asGiven;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
      const std::string name = Layer_Name_For(l->outName);
      asGiven[l] = name == l->outName;
      my_strcpy(l->outName, sizeof l->outName, name.c_str());
    }
    std::vector<tag_DXF_LAYER*> t = layerTable(m);
    Merge_Sort(t.data(), t.size(), [&asGiven](const tag_DXF_LAYER* a, const tag_DXF_LAYER* b) {
      // Puts names alike together. Within a group a name the rules left unchanged comes first,
      // then the lower sort key. The first of a group keeps the bare name.
      int c = compareOutName(a, b);
      if (c) return c;
      if (asGiven.at(a) != asGiven.at(b)) return asGiven.at(a) ? -1 : 1;
      return a->sortKey < b->sortKey ? -1 : (a->sortKey > b->sortKey ? 1 : 0);
    });
    // The names a numbered name must not repeat, looked up rather than walked.
    TLayerNameIndex outNames;
    for (tag_DXF_LAYER* l : t) outNames.Add(l->outName);
    size_t n = t.size();
    for (size_t s = 0; s < n;) {
      size_t e = s + 1;
      while (e < n && my_stricmp(t[e]->outName, t[s]->outName) == 0) ++e;
      size_t k = e - s;
      putName(t[s]->name, t[s]->outName);
      if (k > 1) {
        int digits = digitsOf(int(k));
        std::string prefix(t[s]->outName);
        // Leaves room for '_' and the digits. With 12 alike, two digits leave 76 characters, and
        // 76 + 1 + 2 fills the 79 that putName accepts.
        size_t room = size_t(kNameMax - 1 - digits);
        if (prefix.size() > room) prefix.resize(room);
        size_t g = k - 1;
        const char* fmt = g < 10 ? "%s_%d" : g < 100 ? "%s_%02d" : g < 1000 ? "%s_%03d" : g < 10000 ? "%s_%04d"
                                            : g < 100000 ? "%s_%05d" : g < 1000000 ? "%s_%06d" : "%s_%d";
        // Three layers named "wall" become "wall", "wall_1" and "wall_2". If another layer already
        // has the output name "wall_1", that number is passed over and the two get "wall_2" and
        // "wall_3". The counter runs on through the group, so no number is tried twice.
        int counter = 1;
        for (size_t j = s + 1; j < e; ++j) {
          char cand[160];
          do {
            std::snprintf(cand, sizeof cand, fmt, prefix.c_str(), counter++);
          } while (outNames.Taken(cand));
          putName(t[j]->name, cand);
        }
      }
      s = e;
    }
  }
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    // The output names and keys were only input for this step. They are cleared on both paths, so
    // that a later read does not take them for its own.
    l->sortKey = 0;
    l->outName[0] = 0;
  }
  core.SetStatusbarText(nullptr);
}

// Repeats whole passes until the names are unique. A base too long for its
// suffix is shortened so that every numbered name fits the field, and the
// passes are capped, so the renaming always ends.
void TLayersPart::Fix_Duplicate_Layer_Names() {
  tag_OBJECT_DATA* m = core.currentModel;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) l->outName[0] = 0;
  if (!m->firstLayer) return;
  std::vector<tag_DXF_LAYER*> t = layerTable(m);
  size_t n = t.size();
  for (int pass = 0; pass < 64; ++pass) {
    // outName serves as a copy of the names at the start of the pass. Grouping and numbering read
    // the copy while the new names go to the name field, so a rename cannot disturb the groups
    // being walked.
    for (tag_DXF_LAYER* l : t) my_strcpy(l->outName, sizeof l->outName, l->name);
    if (!Merge_Sort(t.data(), n, compareOutName)) return;
    bool renamed = false;
    for (size_t s = 0; s < n;) {
      size_t e = s + 1;
      while (e < n && my_stricmp(t[e]->outName, t[s]->outName) == 0) ++e;
      putName(t[s]->name, t[s]->outName);
      int d = int(e - s - 1);
      if (d > 0) {
        renamed = true;
        // The width follows the number of duplicates, not the group's size: 10 layers alike have 9
        // duplicates and get _1 to _9, while 11 get _01 to _10.
        int width = digitsOf(d);
        size_t room = size_t(kNameMax - 1 - width);
        for (int k = 1; k <= d; ++k) {
          // Each keeps its own name, letter case too, before the number.
          std::string base(t[s + size_t(k)]->outName);
          if (base.size() > room) base.resize(room);
          char name[160];
          std::snprintf(name, sizeof name, "%s_%0*d", base.c_str(), width, k);
          putName(t[s + size_t(k)]->name, name);
        }
      }
      s = e;
    }
    // A new number may meet an existing name. "wall", "wall" and "wall_1" become "wall", "wall_1"
    // and "wall_1", and the next pass turns the last into "wall_1_1". Only a pass without a rename
    // ends the work early.
    if (!renamed) return;
  }
}

// Takes the layer out of the list, clears what the model and the windows hold of it, and frees it
// last. A new pointer to a layer added to the model must be cleared here and in Free_All_Layers.
void TLayersPart::Free_One_Layer(tag_DXF_LAYER* layer, int flag) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!layer) return;
  if (layer->prev) layer->prev->next = layer->next;
  if (layer->next) layer->next->prev = layer->prev;
  if (m->firstLayer == layer) m->firstLayer = layer->next;
  if (m->lastLayer == layer) m->lastLayer = layer->prev;
  // Children move up to the layer's own parent rather than keep a freed one.
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (l->parent == layer) l->parent = layer->parent;
  if (layer->extrusion) {
    // The current settings must not point into the block about to be freed, so they fall back to
    // the model's first.
    if (m->currentExtrusionSettings == layer->extrusion) m->currentExtrusionSettings = &m->extrusionSettings[0];
    core.aka_Free_IFF_Extrude(layer->extrusion);
  }
  if (m->SkipLayer == layer) m->SkipLayer = nullptr;
  bool hasLists = false;
  for (const tag_OGL_DISPLAY_LIST& d : layer->displayLists)
    if (d.count || d.next) hasLists = true;
  if (hasLists) upcall::MainForm_OGL_Free_DisplayList(core, layer);
  // The hierarchy lives in the model, with or without a tree window.
  core.LayerTreeDlg_LayersTree_DeleteLayerNode(layer, flag);
  core.Free_Av_Frames(layer);
  upcall::Av_Forget_Layer(core, layer);
  if (m->editLayer == layer) m->editLayer = nullptr;
  if (m->pickLayer == layer) m->pickLayer = nullptr;
  if (m->triangleLayer == layer) m->triangleLayer = nullptr;
  if (m->moveLayer == layer) m->moveLayer = nullptr;
  if (m->alignLayer == layer) m->alignLayer = nullptr;
  if (m->triangleTargetLayer == layer) m->triangleTargetLayer = nullptr;
  Forget_Active_Layer(core, layer);
  upcall::Forget_View_References(core, layer, nullptr);
  given.Forget(layer);
  // Must stay behind the calls above, which still read the layer or compare its address.
  Model_Free(layer);
  if (m->layerCount > 0) --m->layerCount;
}

// The avatar frames hang on the layer and go with it.
void TVexaBase::Free_Av_Frames(tag_DXF_LAYER* layer) {
  if (!layer) return;
  Model_Free(layer->avFrames);
  // Pointer and count are reset together, so nobody counts frames that are gone.
  layer->avFrames = nullptr;
  layer->avFrameCount = 0;
}

// Does the work of Free_One_Layer for the whole list at once. Links, parents and children are not
// mended, since every layer goes, and the model's own pointers are reset once at the end.
void TLayersPart::Free_All_Layers() {
  tag_OBJECT_DATA* m = core.currentModel;
  LayerTreeDlg_LayersTree_Clear();  // its nodes point at these layers
  given.Forget_Area(m);
  for (tag_DXF_LAYER* l = m->firstLayer; l;) {
    // Read before the layer is freed, as its links go with it.
    tag_DXF_LAYER* next = l->next;
    if (l->extrusion) core.aka_Free_IFF_Extrude(l->extrusion);
    bool hasLists = false;
    for (const tag_OGL_DISPLAY_LIST& d : l->displayLists)
      if (d.count || d.next) hasLists = true;
    if (hasLists) upcall::MainForm_OGL_Free_DisplayList(core, l);
    core.Free_Av_Frames(l);
    upcall::Av_Forget_Layer(core, l);
    upcall::Forget_View_References(core, l, nullptr);
    Forget_Active_Layer(core, l);
    Model_Free(l);
    l = next;
  }
  m->layerCount = 0;
  m->firstLayer = m->lastLayer = nullptr;
  m->SkipLayer = nullptr;
  m->currentExtrusionSettings = &m->extrusionSettings[0];
  m->editLayer = m->pickLayer = m->triangleLayer = m->moveLayer = nullptr;
  m->alignLayer = m->triangleTargetLayer = nullptr;
}

// Counts drawn chunks whose layer is shown, not layers: two chunks on one shown layer count as 2.
// The count is 0 without a drawn list or an open view, and 1 while demActive is set.
void TLayersPart::Count_displayLayers() {
  tag_OBJECT_DATA* m = core.currentModel;
  m->displayLayerCount = 0;
  if (!m->drawDXF || !m->viewOpen) return;
  if (m->demActive) {
    m->displayLayerCount = 1;
    return;
  }
  for (tag_DXF_DATA* c = m->drawDXF; c; c = c->next)
    if (c->layer && c->layer->display) ++m->displayLayerCount;
}

// Copies only the tag_LAYERPREFS part; whatever else the destination holds stays. Null or the same
// block on both sides does nothing.
void TLayersPart::Copy_LayerPrefs(tag_LAYERDATA* source, tag_LAYERDATA* dest) {
  if (!source || !dest || source == dest) return;
  *static_cast<tag_LAYERPREFS*>(dest) = *static_cast<tag_LAYERPREFS*>(source);
}

// A block's temporary copy is the block right behind it.
void TLayersPart::origLD_To_tempLD(tag_LAYERDATA* block) {
  // The step is one tag_LAYERPREFS, so the block passed must really have its copy behind it in
  // memory.
  if (block) Copy_LayerPrefs(block, static_cast<tag_LAYERPREFS*>(block) + 1);
}
void TLayersPart::tempLD_To_origLD(tag_LAYERDATA* block) {
  if (block) Copy_LayerPrefs(static_cast<tag_LAYERPREFS*>(block) + 1, block);
}
void TLayersPart::To_tempLP() {
  tag_LAYERDATA* e = core.currentModel->editedAttributes;
  // Saves the temporary copy, not the block being edited. Without an edited block the saved one
  // stays as it is.
  if (e) Copy_LayerPrefs(static_cast<tag_LAYERPREFS*>(e) + 1, &core.currentModel->savedTempAttributes);
}
void TLayersPart::From_tempLP() {
  tag_LAYERDATA* e = core.currentModel->editedAttributes;
  if (!e) return;
  tag_LAYERPREFS* temp = static_cast<tag_LAYERPREFS*>(e) + 1;
  // The two are exchanged rather than copied, so a second call undoes the first.
  tag_LAYERPREFS swap = *temp;
  *temp = core.currentModel->savedTempAttributes;
  core.currentModel->savedTempAttributes = swap;
}

// ---- output names -------------------------------------------------------------

void TLayersPart::Set_OutName_Layer(tag_DXF_LAYER* layer, int maxLength, int letterStart, int caseMode,
                                  int capitalFirst, int dashToUnderscore) {
  if (!layer) return;
  std::string out(layer->name);
  // The underscore goes in before the cuts and so counts towards maxLength. With a limit of 9,
  // letterStart, caseMode 1 and both flags on, "2nd-Floor_" becomes "_2nd-Floor_", is cut to
  // "_2nd-Floo", then "_2nd_Floo", and ends as "_2Nd_floo".
  if (letterStart && (out.empty() || !(isAsciiLetter(out[0]) || out[0] == '_'))) out = "_" + out;
  if (out.size() > size_t(kNameMax)) out.resize(kNameMax);
  if (maxLength < 0) maxLength = 0;
  if (out.size() > size_t(maxLength)) out.resize(size_t(maxLength));
  // A negative caseMode means lower case with nothing trimmed and no dash changed.
  if (caseMode < 0) {
    caseMode = 1;
  } else {
    while (out.size() > 1 && (out.back() == '_' || out.back() == '-')) out.pop_back();
    if (dashToUnderscore)
      for (char& c : out)
        if (c == '-') c = '_';
  }
  if (caseMode != 0) {
    bool first = true;
    for (char& c : out) {
      // Other characters do not use up the capital: capitalFirst raises the first letter, wherever
      // it stands.
      if (!isAsciiLetter(c)) continue;
      if (caseMode == 1) {
        c = char((first && capitalFirst) ? std::toupper(c) : std::tolower(c));
      } else {
        c = char(std::toupper(c));
      }
      first = false;
    }
  }
  my_strcpy(layer->outName, sizeof layer->outName, out.c_str());
}

void TLayersPart::Set_All_OutName_Layer(unsigned maxLength, int letterStart, int caseMode, int capitalFirst,
                                      int dashToUnderscore) {
  Set_All_OutName_Layer({maxLength, letterStart != 0, caseMode, capitalFirst != 0, dashToUnderscore != 0});
}

void TLayersPart::Set_All_OutName_Layer(const tag_OUTNAME_RULE& rule) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->firstLayer) return;
  // While a split save runs, the list may hold only the layers of one file. The cut then hands out
  // the names made over the whole model, so that a layer is named alike in every file.
  if (cut)
    cut->Name(*this, rule);
  else
    Set_OutNames_Of(layerTable(m), rule);
  if (rule.written) Note_Names_Written_Otherwise();
}

// A shown layer whose written name is not its own, letter case aside: the
// latest name a writer gave it stands.
void TLayersPart::Note_Names_Written_Otherwise() {
  // Entries outlast a single call and are found by the layer's own name. A shown layer in the list
  // updates its entry, adds one, or marks it for removal when it is now written under its own
  // name. Hidden layers and those not in the list leave their entries alone, so the files of a
  // split save add up.
  std::unordered_map<std::string, size_t> at;
  for (size_t i = 0; i < namesWrittenOtherwise.size(); ++i) at.emplace(namesWrittenOtherwise[i].first, i);
  std::vector<uint8_t> own(namesWrittenOtherwise.size(), 0);  // written under its own name now
  for (tag_DXF_LAYER* l = core.currentModel->firstLayer; l; l = l->next) {
    if (!l->display) continue;
    const bool other = my_stricmp(l->name, l->outName) != 0;
    if (const auto it = at.find(l->name); it != at.end()) {
      if (other)
        namesWrittenOtherwise[it->second].second = l->outName;
      else
        own[it->second] = 1;
    } else if (other) {
      at.emplace(l->name, namesWrittenOtherwise.size());
      namesWrittenOtherwise.emplace_back(l->name, l->outName);
      // Keeps own as long as namesWrittenOtherwise, which the loop below relies on.
      own.push_back(0);
    }
  }
  size_t kept = 0;
  for (size_t i = 0; i < namesWrittenOtherwise.size(); ++i) {
    if (own[i]) continue;
    // Closes the gaps while keeping the order; the test avoids moving an entry onto itself.
    if (kept != i) namesWrittenOtherwise[kept] = std::move(namesWrittenOtherwise[i]);
    ++kept;
  }
  namesWrittenOtherwise.resize(kept);
}

void TLayersPart::Say_Names_Written_Otherwise() {
  // Taken out and cleared first, so the next write starts with an empty list.
  const auto changed = std::move(namesWrittenOtherwise);
  namesWrittenOtherwise.clear();
  Say_Names_Changed(core, changed, " layer is", " layers are",
                    " written under another name, as this format's names are shorter, of fewer characters or must differ:",
                    "Write File");
}

// Names cut to their last characters, numbered apart where two fall alike.
void TLayersPart::Set_Tail_OutNames_Of(const std::vector<tag_DXF_LAYER*>& t, const tag_OUTNAME_RULE& rule) {
  const size_t most = std::clamp<size_t>(rule.maxLength, 1, kNameMax);
  auto tail = [](const std::string& s, size_t n) { return s.size() > n ? s.substr(s.size() - n) : s; };
  for (tag_DXF_LAYER* l : t) {
    // The other rules are applied at full length and the tail is taken afterwards, so the cut
    // cannot cost characters at the end.
    Set_OutName_Layer(l, kNameMax, rule.letterStart, rule.caseMode, rule.capitalFirst, rule.dashToUnderscore);
    my_strcpy(l->outName, sizeof l->outName, tail(l->outName, most).c_str());
  }
  for (size_t round = 0; round <= t.size(); ++round) {
    std::unordered_map<std::string, std::vector<tag_DXF_LAYER*>> alike;
    for (tag_DXF_LAYER* l : t) alike[my_folded_key(l->outName)].push_back(l);
    bool renamed = false;
    for (tag_DXF_LAYER* l : t) {
      std::vector<tag_DXF_LAYER*>& group = alike[my_folded_key(l->outName)];
      if (group.size() < 2) continue;
      const int d = digitsOf(int(group.size()));
      // The number takes its room from the front of the tail. With a limit of 4, "bigwall" and
      // "oldwall" both give "wall"; one digit leaves "all", and they become "all0" and "all1". At
      // least one character is kept.
      const size_t keep = most > size_t(d) ? most - size_t(d) : 1;
      for (size_t k = 0; k < group.size(); ++k) {
        char name[200];
        std::snprintf(name, sizeof name, "%s%0*d", tail(group[k]->outName, keep).c_str(), d, int(k));
        my_strcpy(group[k]->outName, sizeof group[k]->outName, name);
      }
      // Emptied so that a new name equal to an old key cannot number the same group again in this
      // round. New clashes are left for the next round.
      group.clear();
      renamed = true;
    }
    if (!renamed) return;
  }
}

// The table is taken by value because it gets sorted, and TLayerCut's whole_ must keep its order.
// Layers come out with names that differ within the table, so names that must differ have to be
// passed in one call.
void TLayersPart::Set_OutNames_Of(std::vector<tag_DXF_LAYER*> t, const tag_OUTNAME_RULE& rule) {
  if (rule.keepEnd) return Set_Tail_OutNames_Of(t, rule);
  const int letterStart = rule.letterStart, caseMode = rule.caseMode, capitalFirst = rule.capitalFirst,
            dashToUnderscore = rule.dashToUnderscore;
  unsigned maxLength = rule.maxLength;
  if (maxLength > unsigned(kNameMax)) maxLength = kNameMax;
  if (maxLength < 1) maxLength = 1;
  for (tag_DXF_LAYER* l : t) l->outName[0] = 0;
  size_t n = t.size();
  for (tag_DXF_LAYER* l : t) Set_OutName_Layer(l, int(maxLength), letterStart, caseMode, capitalFirst, dashToUnderscore);
  // Each renamed group makes its names unique; the rounds are capped so a
  // pathological set of names cannot keep the loop going.
  for (size_t round = 0; round <= n; ++round) {
    if (!Merge_Sort(t.data(), n, compareOutName)) return;
    bool renamed = false;
    // Stops after one renamed group, since the new names may belong elsewhere in the order; the
    // next round sorts again before it looks for more.
    for (size_t p = 0; p < n && !renamed; ++p) {
      size_t r = 1;
      while (p + r < n && my_stricmp(t[p + r]->outName, t[p]->outName) == 0) ++r;
      if (r < 2) continue;
      int d = digitsOf(int(r));
      // The number shortens the names, so neighbours that share the shortened start join the
      // group. With a limit of 4, "wall", "wall" and "walz" all start with "wal" and become
      // "wal0", "wal1" and "wal2". A tenth member needs a second digit and shortens the start
      // again, so this repeats until the group stops growing.
      for (;;) {
        int keep = int(maxLength) - d;
        if (keep < 1) keep = 1;
        size_t grown = r;
        while (p + grown < n && my_strnicmp(t[p + grown]->outName, t[p]->outName, size_t(keep)) == 0) ++grown;
        if (grown == r) break;
        r = grown;
        d = digitsOf(int(r));
      }
      int keep = int(maxLength) - d;
      if (keep < 1) keep = 1;
      // Copied before the loop, because its first step overwrites the name it comes from.
      std::string base(t[p]->outName);
      if (base.size() > size_t(keep)) base.resize(size_t(keep));
      for (size_t k = 0; k < r; ++k) {
        char name[200];
        std::snprintf(name, sizeof name, "%s%0*d", base.c_str(), d, int(k));
        my_strcpy(t[p + k]->outName, sizeof t[p + k]->outName, name);
      }
      renamed = true;
    }
    if (!renamed) return;
  }
}
