// COLLADA reading: the walk over the document's top level, the asset, the
// libraries and the scene; then the build (which also turns the axes) and
// the after-steps (layer names, duplicates, unit, KMZ factors).
#include <cstring>
#include <new>
#include <string>

#include "app/vexabase.h"
#include "formats/collada/dae_internal.h"
#include "formats/kit/not_read.h"
#include "formats/collada/rwdae.h"
#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "meshops/tool_settings.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"

namespace {
// One row per library element: the tag number that opens it, the context number handed to
// Get_DAE_Segment while the walk is inside it, and the status bar text.
struct Library {
  int element, context;
  const char* status;
};
// The rows cover 143 to 157 without a gap, the same range Do_Read_DAE_File tests before it calls
// Handle_Library. Widening one means widening the other: a number without a row is left unread.
const Library kLibraries[] = {
    {143, 3, "Reading Library Animation Clips"}, {144, 2, "Reading Library Animations"},
    {145, 4, "Reading Library Cameras"},         {146, 5, "Reading Library Controllers"},
    {147, 6, "Reading Library Effects"},         {148, 8, "Reading Library Force Fields"},
    {149, 9, "Reading Library Geometries"},      {150, 14, "Reading Library Images"},
    {151, 16, "Reading Library Lights"},         {152, 17, "Reading Library Materials"},
    {153, 20, "Reading Library Nodes"},          {154, 21, "Reading Library Physics Materials"},
    {155, 22, "Reading Library Physics Models"}, {156, 23, "Reading Library Physics Scenes"},
    {157, 24, "Reading Library Visual Scenes"},
};
}  // namespace

// Runs before a read and again after it, on failure too. The scene strings must be emptied here
// because Handle_Scene accepts an instance only while all three are empty. nodeIdsMade goes back
// to false together with the two id containers.
void TRwdae::Free_Libraries() {
  effects.clear();
  geometries.clear();
  images.clear();
  materials.clear();
  nodeIds.clear();
  nodeIdsAnyCase.clear();
  nodeIdsMade = false;
  nodes.clear();
  visualScenes.clear();
  sceneSid.clear();
  sceneName.clear();
  sceneUrl.clear();
}

tag_DAE_NODE::~tag_DAE_NODE() {
  // Deep hierarchies are freed from a list of their own, not by recursion.
  std::vector<std::unique_ptr<tag_DAE_NODE>> pending;
  // Each node's children are moved to the list before the node dies, so its own destructor finds
  // nothing left to free. For a chain A-B-C, destroying A queues B; B is popped, queues C and dies
  // childless; then C goes the same way. Stack depth stays constant.
  for (auto& c : children) pending.push_back(std::move(c));
  children.clear();
  while (!pending.empty()) {
    std::unique_ptr<tag_DAE_NODE> n = std::move(pending.back());
    pending.pop_back();
    for (auto& c : n->children) pending.push_back(std::move(c));
    n->children.clear();
  }
}

// Needs the text already in fileText and returns at once without it. The work runs in three
// stages: the walk fills the libraries, the build turns them into chunks, and the after-steps work
// on those chunks. A non-zero errorCount ends the stage in progress and keeps the later ones from
// running.
void TRwdae::Do_Read_DAE_File(int archive) {
  TVexaBase& v = *vexa_;
  if (!fileText) return;
  tag_OBJECT_DATA* m = v.currentModel;
  fromArchive = archive;
  // Defaults for a document whose asset names neither axis nor unit: Y up and a factor of 1.
  upAxis = 1;
  unitScale = 1.0;
  Free_Libraries();
  Init_tagData();
  v.errorCount = 0;
  v.viewAbort = 0;
  nodeStack.clear();
  currentNode = nullptr;
  depth = 0;
  nestingRefused = 0;
  camerasNotRead = lightsNotRead = 0;
  meshSerial = 0;
  // Only this read's chunks are turned and scaled: they go in front of these.
  tag_DXF_DATA* const before = m->firstDXF;
  readBefore = before;
  nodeVisits = 0;
  bool built = false;
  try {
    bool inside = false;
    // Get_DAE_Segment returns the position where it stopped and ++p steps past it. Handlers start
    // at p + 1 and return the position of their end tag, so the same step works after them.
    for (int p = 0; Valid(p) && v.errorCount == 0; ++p) {
      p = Get_DAE_Segment(p, 1, 1);
      if (!tagFound) continue;
      if (tagNumber == kDaeCollada) {
        inside = !inside;
        continue;
      }
      // End tags carry kDaeEnd on top of the element number and are dropped here. Empty elements
      // must be dropped too: a handler started for one would run on through its siblings in search
      // of an end tag that never comes.
      if (!inside || tagEmpty || tagNumber >= kDaeEnd) continue;
      if (tagNumber == kDaeAsset)
        p = Handle_Collada_Asset(p + 1);
      else if (tagNumber >= 143 && tagNumber <= 157)
        p = Handle_Library(tagNumber, p + 1);
      else if (tagNumber == kDaeScene)
        p = Handle_Scene(p + 1);
      else if (tagNumber == kDaeExtra)
        p = Skip_Element(40, kDaeExtra, p + 1);
    }
    // Tested before the build, because raising errorCount here is what keeps geometry from being
    // made out of half a document.
    if (windowShort && v.errorCount == 0) {
      ++v.errorCount;
      v.aka_MessageBox("The file could not be read whole.", "Collada File Read Aborted", MB_ICONWARNING);
    }
    // The text goes before the build, so that it and the new chunks don't have to fit in memory
    // together. The second call further down covers the path where an exception skipped this one.
    Free_daeFileBuffer();
    layerCounter = 0;
    // Stays true when no scene with nodes matches sceneUrl, and is set again when the matching
    // scene added no chunk. Each geometry is then built once, untransformed.
    bool fallback = true;
    if (v.errorCount == 0 && !sceneUrl.empty() && !visualScenes.empty() && !geometries.empty()) {
      v.SetStatusbarText("Building Geometry");
      nodeStack.clear();
      currentNode = nullptr;
      for (auto& scene : visualScenes) {
        if (!dae::Same_Id(scene->id, sceneUrl) || scene->nodes.empty()) continue;
        fallback = false;
        // Pass 0 goes over all root nodes before pass 1 starts, with Weigh_Instances between the
        // two. Only the first matching scene that has nodes is built.
        for (int pass = 0; pass < 2; ++pass) {
          if (pass == 1 && v.errorCount == 0) Weigh_Instances(true);
          for (auto& node : scene->nodes) {
            if (v.errorCount) break;
            Build_Node(node.get(), pass);
          }
        }
        if (v.errorCount == 0 && m->firstDXF == before) fallback = true;
        break;
      }
    }
    if (v.errorCount == 0 && fallback && !geometries.empty() && Weigh_Instances(false)) {
      v.SetStatusbarText("Building Geometry");
      double identity[4][4];
      TGeometryPart::Matrix_Init(identity);
      for (auto& g : geometries) {
        if (v.errorCount) break;
        Build_Geometry(g.get(), identity, nullptr, true);
        // The fallback uses each geometry just once, so its arrays can go straight away instead of
        // piling up until the end.
        Release_Geometry_Arrays(g.get());
      }
    }
    built = true;
  } catch (const std::bad_alloc&) {
    // An allocation failure in the walk or the build ends up here. built stays false, and the
    // cleanup below still runs.
    ++v.errorCount;
    v.Display_OutOfMemory_Msg("Collada Document", 0);
  }
  Init_tagData();
  Free_Libraries();
  Free_daeFileBuffer();
  nodeStack.clear();
  // clear() alone would keep the capacity that a deep or large document has claimed.
  nodeStack.shrink_to_fit();
  currentNode = nullptr;
  segment.clear();
  segment.shrink_to_fit();
  if (!built || v.errorCount != 0) return;
  if (m->firstDXF == before) {
    // Nothing to show: say why instead of a silent empty read.
    ++v.errorCount;
    v.aka_MessageBox(
        "No geometry was read from this COLLADA document.\n"
        "Only meshes of triangles, polylist polygons and lines are read.",
        "Collada File Read", MB_ICONWARNING);
    return;
  }
  // The build has placed and turned every vertex and normal of this read.
  v.Layers().Fix_Duplicate_Layer_Names();
  v.Model().Set_DXF_Pens_After_Read();
  if (v.set.tools.removeDuplicateFacesOnMerge) Remove_Google_Earth_Duplicates();
  // New chunks sit in front of before, so stopping there leaves the chunks of earlier reads
  // untouched. With before null the whole list belongs to this read.
  for (tag_DXF_DATA* c = m->firstDXF; c && c != before; c = c->next) c->sourceIndex = 0;
  // A zero or negative factor, as from a meter attribute that isn't a usable number, leaves the
  // size alone, and so does one within 1e-9 of 1. With meter 0.0254, an x of 100 becomes 2.54.
  if (unitScale > 0 && (unitScale - 1.0 > 1e-9 || 1.0 - unitScale > 1e-9))
    for (tag_DXF_DATA* c = m->firstDXF; c && c != before; c = c->next)
      for (int i = 0; i < c->vertexCount; ++i)
        if (tag_FVECTOR* p = Get_Vertex(c->vertexs, i)) {
          p->x *= unitScale;
          p->y *= unitScale;
          p->z *= unitScale;
        }
  if (fromArchive) Apply_KMZ_Input_Factors();
  const std::string notRead = Cameras_And_Lights_Not_Read(camerasNotRead, lightsNotRead);
  if (!notRead.empty()) v.aka_MessageBox(notRead.c_str(), "Collada File Read", MB_ICONINFORMATION);
}

// Starts just behind the opening tag and returns the position of the end tag, or Document_End() if
// there is none. An empty meter attribute leaves unitScale as it was.
int TRwdae::Handle_Collada_Asset(int position) {
  int axisText = 1;
  for (int p = position; Valid(p); ++p) {
    p = Get_DAE_Segment(p, 39, 1);
    if (tagFound) {
      if (tagNumber == kDaeAsset + kDaeEnd) return p;
      if (tagNumber == 344 && !attrText[aMeter].empty()) unitScale = my_atof_d(attrText[aMeter].c_str());
      if (tagNumber == 345 && !tagEmpty) axisText = 1;
      // Once element 345 has closed, words such as Z_UP in other asset text no longer change the
      // axis.
      if (tagNumber == 345 + kDaeEnd) axisText = 0;
      continue;
    }
    if (!axisText) continue;
    const std::string word = dae::First_Word(segment);
    if (my_stricmp(word.c_str(), "X_UP") == 0) upAxis = 0;
    if (my_stricmp(word.c_str(), "Y_UP") == 0) upAxis = 1;
    if (my_stricmp(word.c_str(), "Z_UP") == 0) upAxis = 2;
  }
  return Document_End();
}

// Stores entries only for the element kinds in the switch; the other libraries are walked to their
// end tag and dropped.
int TRwdae::Handle_Library(int element, int position) {
  TVexaBase& v = *vexa_;
  const Library* lib = nullptr;
  for (const Library& l : kLibraries)
    if (l.element == element) lib = &l;
  if (!lib) return position;
  v.SetStatusbarText(lib->status);
  for (int p = position; Valid(p); ++p) {
    p = Get_DAE_Segment(p, lib->context, 1);
    if (!tagFound) continue;
    const int t = tagNumber;
    if (t == element + kDaeEnd) return p;
    // An asset nested in a library is skipped rather than read, so its unit and axis can't replace
    // those of the document.
    if (t == kDaeAsset && !tagEmpty) {
      p = Skip_Element(39, kDaeAsset, p + 1);
      continue;
    }
    if (t == kDaeExtra && !tagEmpty) {
      p = Skip_Element(40, kDaeExtra, p + 1);
      continue;
    }
    switch (element) {
      case 145:
        // Cameras and lights are only counted, for the message at the end of the read.
        if (t == kDaeCamera) ++camerasNotRead;
        break;
      case 151:
        if (t == kDaeLight) ++lightsNotRead;
        break;
      case 147:
        if (t == 81) {
          // The entry is stored before its content is read, so an empty element still has an entry
          // with its id. The raw pointer stays good while the container grows, since only the
          // owning pointers move. The attributes must be taken first, because reading the content
          // brings in those of other tags.
          effects.push_back(std::make_unique<tag_DAE_EFFECT>());
          tag_DAE_EFFECT* e = effects.back().get();
          e->id = Take(aId);
          e->name = Take(aName);
          if (!tagEmpty) p = Add_Effect(e, p + 1);
        }
        break;
      case 149:
        if (t == kDaeGeometry) {
          geometries.push_back(std::make_unique<tag_DAE_GEOMETRY>());
          tag_DAE_GEOMETRY* g = geometries.back().get();
          g->id = Take(aId);
          g->name = Take(aName);
          if (!tagEmpty) p = Add_Geometry(g, p + 1);
        }
        break;
      case 150:
        if (t == kDaeImage && !tagEmpty) p = Do_Add_Image(images, p + 1);
        break;
      case 152:
        if (t == 195) {
          materials.push_back(std::make_unique<tag_DAE_MATERIAL>());
          tag_DAE_MATERIAL* mat = materials.back().get();
          mat->id = Take(aId);
          mat->name = Take(aName);
          if (!tagEmpty) p = Add_Material(mat, p + 1);
        }
        break;
      case 153:
        if (t == kDaeNode && !tagEmpty) p = Do_Add_Node(nodes, p + 1);
        break;
      case 157:
        if (t == kDaeVisualScene) {
          visualScenes.push_back(std::make_unique<tag_DAE_VISUAL_SCENE>());
          tag_DAE_VISUAL_SCENE* s = visualScenes.back().get();
          s->id = Take(aId);
          s->name = Take(aName);
          if (!tagEmpty) p = Add_VisualScene(s, p + 1);
        }
        break;
      default:
        break;
    }
    if (v.errorCount) return p;
  }
  return Document_End();
}

int TRwdae::Handle_Scene(int position) {
  for (int p = position; Valid(p); ++p) {
    p = Get_DAE_Segment(p, 26, 1);
    if (!tagFound) continue;
    if (tagNumber == kDaeScene + kDaeEnd) return p;
    // The first instance that has any of the three attributes wins; later ones are ignored. The
    // build looks only at sceneUrl.
    if (tagNumber == 136 && sceneSid.empty() && sceneName.empty() && sceneUrl.empty()) {
      sceneSid = Take(aSid);
      sceneName = Take(aName);
      sceneUrl = Take(aUrl);
    } else if (tagNumber == kDaeExtra && !tagEmpty) {
      p = Skip_Element(40, kDaeExtra, p + 1);
    }
  }
  return Document_End();
}
