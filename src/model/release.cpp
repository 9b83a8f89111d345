// Whole-model release and clearing, the small releasers it uses, the saving
// of view and export settings around temporary work; partial-mesh
// consolidation and the erasing of lines and point clouds.
#include <cstring>
#include <vector>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "model/layer_chains.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "model/upcalls.h"
#include "platform/win32/messages.h"
#include "render/render_settings.h"
#include "view/view_settings.h"

namespace {
// Static storage starts at zero, so a restore with no save before it writes zeros into the
// settings. There is one slot only: a second save before the restore overwrites the first, so save
// and restore pairs can't be nested.
struct ViewerState {
  int useOgl, zoomSpeed, projectionDirty, lightsDirty, openGLViewShown;
};
struct ExportState {
  // Save_Export_State fills this by position, so the order of the fields here must match the order
  // of the values there. Two neighbours swapped on one side would still compile, as they are all
  // ints.
  int outputType, exportFileKind, maxIndexFlag, saveLines, quadFace, avatarOut, saveAsBoundingBoxes,
      adjustCenterPoint, holdCenterPoint, splitByColor;
  // Belongs to the current model rather than to the settings, which is why it is copied apart from
  // the other values.
  double outputCentre[3];
};
// One save area each, as the core keeps them.
ViewerState savedViewer;
ExportState savedExport;

// While the session ends the process ends next and takes the work area's
// chunks with it: their lists are let go of, not freed chunk by chunk,
// which took seconds for a half-built model of millions of chunks. Kept
// here, so that they stay reachable until the end.
void Let_Go_Of_Chunks(tag_OBJECT_DATA* m) {
  // A plain static vector would be destroyed at exit and the heads in it lost; through a pointer
  // that is never deleted they stay. Holding a head is enough, since the rest of its chain hangs
  // on the next pointers.
  static auto* heads = new std::vector<tag_DXF_DATA*>;  // never destroyed: reachable to the end
  // Addresses of the head fields are listed, not the heads, so that each field can be set to null.
  // The freeing loops that run later then find empty chains and do nothing.
  for (tag_DXF_DATA** head : {&m->firstDXF, &m->shrinkDXF, &m->extrudeDXF})
    if (*head) heads->push_back(*head), *head = nullptr;
  Layer_Chains_Changed(m);
}
}  // namespace

TModelPart::TModelPart(TVexaBase& core) : core(core) {}

// The full clear: the release itself does not touch modelReadForEditor, so a caller that wants
// that flag reset as well must come through here.
void TModelPart::Clear_Memory() {
  core.modelReadForEditor = 0;
  core.Free_Object_Data_Memory();
}

// The clear with a question first. A model counts as empty when it has neither chunks nor
// xyzPoints, and then nothing is asked or closed.
void TModelPart::CmClearObject() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->firstDXF && !m->xyzPoints) return;
  if (core.confirmClear) {
    // Reset before the box opens, so that the value read afterwards can only come from this box.
    core.msgNoDisplayAgain = 0;
    int answer = core.aka_MessageBox("Do you want to CLEAR your work?", "Clear Memory", MB_YESNO);
    // Stored before the answer is looked at: a user who says No but asks not to see the box again
    // still switches the question off, and the next call clears without asking.
    core.confirmClear = core.msgNoDisplayAgain ? 0 : 1;
    // 6 is IDYES, the value the Win32 message box returns for Yes.
    if (answer != 6) return;
  }
  // The viewer is closed while the model still exists; eraseAll keeps the same order.
  upcall::aka_Close_Viewer(core, 1);
  Clear_Memory();
}

// Empties whichever work area is current, the spare one included, and puts its fields back to
// their starting values. The order matters: pointers into lists are moved or emptied around the
// release of those lists, and whatever is reached through the layers is freed before the layers
// themselves.
void TVexaBase::Free_Object_Data_Memory() {
  tag_OBJECT_DATA* m = currentModel;
  const bool spare = m == &spareWorkArea;
  menusPending = 1;
  upcall::Mark_WorkArea_Recolour(*this);
  // The picture the layer colours were last turned into was this model's.
  upcall::Forget_Colour_Texture_Path(*this);
  m->oglError = 0;
  m->displayListsDirty = 1;
  if (!spare) SetStatusbarText("Clearing Memory");
  if (m->layerTreeDlg) Layers().LayerTreeDlg_ClearLayersList();
  Meshops().Free_All_Intersected_Polygons();
  Model().Free_All_EmbeddedImageFiles();
  m->googleEarth.FolderName = "";
  m->googleEarth.PlacemarkName = "";
  Dialogs().LayerTreeDlg_LayersTree_Hide();
  Dialogs().LayerTreeDlg_LayersList_Show();
  Layers().LayerTreeDlg_LayersTree_Clear();  // the model's hierarchy goes with its layers, window or not
  m->treeStackCount = 0;
  Model().Free_Av_ActionStack();
  m->modelFileName[0] = m->saveName[0] = m->animationName[0] = 0;
  // The SEQ file named in the caption was the animation that just went.
  m->avSeqFileName[0] = 0;
  m->readAsType = -1;
  m->workKept = 0;
  m->toolMode = kToolNone;
  m->pickTool = 0;
  // The 2-D map goes with the grid: whatever the work area holds next
  // shows in the view (Measure and Cameras refused there for good).
  AreaUi(m).display2D = 0;
  m->triangleToolMode = kTriangleToolNone;
  Meshops().Stop_Polygon_Reduce_Legacy(0);
  currentHasQuads = 0;
  Storage().Free_inputMap8();
  // Camera and viewer go back to members of the work area itself before the roaming cameras are
  // freed, so that neither is left pointing at a freed one.
  m->currentCamera = &m->mainCamera;
  m->currentViewer = &m->viewers[0];
  upcall::Free_All_Roaming_Cameras(*this);
  // The next model gets a camera fitted to it, not the released model's.
  m->viewSetupState = 0;
  Model_Free(m->xyzPoints);
  m->xyzPoints = nullptr;
  Storage().Free_rgbaList();
  Model().Free_All_TTF_Letters();
  // All three grids are released, then the current grid pointers return to demMain, which is part
  // of the work area and so outlives its data.
  if (m->demActive) {
    upcall::aka_Free_SANM_Data(*this, &m->demMain);
    upcall::aka_Free_SANM_Data(*this, &m->demSpare);
    upcall::aka_Free_SANM_Data(*this, &m->demBrush);
    m->currentGrid = &m->demMain;
    m->currentGridDisplay = &m->demMain;
    // The grid's proxy chunks belong to the grid.
    m->firstDXF = nullptr;
    // Must follow each direct change of firstDXF, as it does after the chunk loop below and in
    // Let_Go_Of_Chunks.
    Layer_Chains_Changed(m);
    m->demActive = 0;
  }
  Storage().Free_demMap8(&m->demMain);
  Storage().Free_demMap8(&m->demSpare);
  Storage().Free_demMap8(&m->demBrush);
  Storage().Free_joinDXF();
  Storage().Blank_DXF_Common();
  aka_Clear_DXF_Header_Table();
  Storage().Free_DXF_LType();
  Storage().Free_DXF_Style();
  if (m->tdddData) {
    Storage().Free_All_TDDD_Data(m->tdddData);
    m->tdddData = nullptr;
  }
  m->imagineParent = {};
  // A held centre outlives the model, so that several models can be written around the same point;
  // otherwise the next one starts from 0, 0, 0.
  if (!set.out.holdCenterPoint)
    for (double& c : m->outputCentre) c = 0.0;
  // Each new model proposes its own block and prototype names.
  Io().lightscapeBlockName[0] = Io().rwxProtoName[0] = 0;
  m->drawDXF = nullptr;
  Storage().Free_All_Scene_Cameras();
  Storage().Free_All_Scene_Lights();
  std::memset(m->backgroundNames, 0, sizeof m->backgroundNames);
  // Has to come before the loop below and before the shrink and extrude releases, since it works
  // by leaving them nothing to free.
  if (SessionEndRequested()) Let_Go_Of_Chunks(m);
  for (tag_DXF_DATA* c = m->firstDXF; c;) {
    // The successor is read first, because the chunk that holds the pointer is gone after the
    // call.
    tag_DXF_DATA* n = c->next;
    Storage().Free_DXF_Data(c);
    c = n;
  }
  m->firstDXF = nullptr;
  Layer_Chains_Changed(m);
  for (int32_t& t : m->modelTotals) t = 0;
  Model().Free_shrinkDXF();
  // Needs the layer list, as it walks the layers to free their extrusions; it therefore runs well
  // ahead of Free_All_Layers.
  Model().Free_All_Extrude_Data();
  // These point at layers, chunks and vertices that are released in this function; one left set
  // would dangle in the next edit or pick.
  m->editLayer = m->pickLayer = m->triangleLayer = m->moveLayer = nullptr;
  m->alignLayer = m->triangleTargetLayer = nullptr;
  m->pickedChunk = m->editChunk = nullptr;
  m->pickedVertex = m->pickedVertex2 = nullptr;
  m->markerChunk = nullptr, m->foundVertex = m->pickVertex2 = nullptr;
  m->pickState = m->groupPicked = m->pickCount = 0;
  // Indices count from 0, so 0 would name a real face; -1 stands for none.
  m->pickedFace = m->quadToolTriangle = m->quadToolQuad = -1;
  m->layerRenderFlag = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    for (double& p : l->position) p = 0.0;
    l->hasTexels = 0;
  }
  Storage().Free_All_Blocks();
  Storage().Free_polyVertexs();
  Storage().Free_All_LW_Faces();
  Storage().Free_layersList();
  m->layersListCount = 0;
  m->fileNumber = 1;
  if (m->firstLayer) Layers().Free_All_Layers();
  m->displayLayerCount = 0;
  Storage().Free_layerPtrs();
  Storage().Free_colorLayerPtrs();
  Storage().Free_ltypePtrs();
  Storage().Free_stylePtrs();
  upcall::StopFilmstripTimer(*this);
  Free_Ogl_Texture_List();
  upcall::MainForm_OGL_Free_Other_DisplayLists(*this);
  Storage().Free_All_DXF_Vertex();
  m->blockCount = m->lineTypeCount = m->styleCount = m->colorLayerCount = 0;
  m->dxfCount = 0;
  m->dxfVertexCount = 0;
  m->runVertexCount = m->runEdgeCount = m->runFaceCount = 0;
  m->readProgress = 0;
  // What the release left behind of the work records goes too.
  Storage().Clean_DXF_Data(&m->templateDXF);
  Storage().Clear_PF_Data();
  Storage().Free_LW_Special();
  for (double* v : {m->modelMin, m->modelMax, m->modelCentre})
    for (int k = 0; k < 3; ++k) v[k] = 0.0;
  m->largestExtent = 0;
  SetStatusbarText(nullptr);
  // The pages and the camera display follow the main work area only, and are left alone while the
  // program shuts down.
  if (!spare && !shuttingDown) {
    Display_Camera_Settings();
    // The user's zoom speed survives a clear unless this option is set, in which case it returns
    // to 5.
    if (set.view.resetZoomSpeed) set.view.zoomSpeed = 5;
    Dialogs().Open_Special_Page(0);
    Dialogs().LayerEditDlg_Set_Total_PET_Edit();
  }
  SetCursor_WindowDefault();
}

void TModelPart::Free_All_EmbeddedImageFiles() {
  TMy_Pointer_List& list = core.currentModel->embeddedImages;
  // The list holds untyped pointers, so each entry is cast back and freed here before Clear drops
  // the entries.
  for (int i = 0; i < list.GetCount(); ++i) Free_EmbeddedImageFile(static_cast<tag_EMBEDDED_IMAGE_FILE*>(list.GetItem(i)));
  list.Clear();
}

void TModelPart::Free_Av_ActionStack() {
  Model_Free(core.currentModel->avActionStack);
  core.currentModel->avActionStack = nullptr;
  // The size goes back to 300 although no stack is allocated now: it is the size on record for the
  // next one, not that of a live block.
  core.currentModel->avActionStackSize = 300;
}

void TModelPart::Free_All_TTF_Letters() {
  // The upper bound is included: slots 0 to 12, thirteen in all.
  for (int slot = 0; slot <= 12; ++slot) upcall::Free_TTF_Letters(core, slot);
}

void TModelPart::Free_shrinkDXF() {
  tag_OBJECT_DATA* m = core.currentModel;
  for (tag_DXF_DATA* c = m->shrinkDXF; c;) {
    tag_DXF_DATA* n = c->next;
    core.Storage().Free_DXF_Data(c);
    c = n;
  }
  m->shrinkDXF = nullptr;
}

// Frees the bevel and extrude chunks, then the sets owned by layers, then the remaining listed
// sets. The default set, entry 0, is an array element and is never freed itself, only its ghost
// outline.
void TModelPart::Free_All_Extrude_Data() {
  tag_OBJECT_DATA* m = core.currentModel;
  upcall::Free_bevelDXF(core);
  for (tag_DXF_DATA* c = m->extrudeDXF; c;) {
    tag_DXF_DATA* n = c->next;
    core.Storage().Free_DXF_Data(c);
    c = n;
  }
  m->extrudeDXF = nullptr;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (l->extrusion) {
      core.aka_Free_IFF_Extrude(l->extrusion);
      l->extrusion = nullptr;
    }
  // The listed sets after the default one (none owned by a layer any more).
  for (tag_IFF_EXTRUSION* s = m->extrusionSettings[0].Next; s;) {
    tag_IFF_EXTRUSION* next = s->Next;
    core.aka_Free_IFF_Extrude(s);
    s = next;
  }
  if (tag_DXF_DATA* ghost = m->extrusionSettings[0].GhostOutline) {
    core.Storage().Free_DXF_Data(ghost);
    m->extrusionSettings[0].GhostOutline = nullptr;
    m->extrusionSettings[0].GhostChanged = 0;
  }
  // The current settings may have been one of the sets just freed, so they fall back to the
  // default, which always exists.
  m->currentExtrusionSettings = &m->extrusionSettings[0];
  m->OutlinesHeld = 0;
}

void TModelPart::Free_LW_InData() {
  // The faces decide for both: without them the polygon vertices are not released either.
  if (!core.currentModel->lwFaces) return;
  core.Storage().Free_polyVertexs();
  core.Storage().Free_All_LW_Faces();
}

// Four of the values are held by the core, but openGLViewShown is the current model's. The same
// model should be current at the restore, or its flag lands in another work area.
void TModelPart::Save_OGL_Viewer_State() {
  savedViewer = {core.set.render.useOgl, core.set.view.zoomSpeed, core.projectionDirty, core.lightsDirty, core.currentModel->openGLViewShown};
}

void TModelPart::Restore_OGL_Viewer_State() {
  core.set.render.useOgl = savedViewer.useOgl;
  core.set.view.zoomSpeed = savedViewer.zoomSpeed;
  core.projectionDirty = savedViewer.projectionDirty;
  core.lightsDirty = savedViewer.lightsDirty;
  core.currentModel->openGLViewShown = savedViewer.openGLViewShown;
}

void TModelPart::Save_Export_State() {
  ExportState& s = savedExport;
  s = {core.set.out.outputType, core.exportFileKind, core.maxIndexFlag, core.set.out.saveLines, core.set.out.quadFace, core.set.out.avatarOut, core.set.out.saveAsBoundingBoxes,
       core.set.out.adjustCenterPoint, core.set.out.holdCenterPoint, core.splitByColor, {}};
  for (int k = 0; k < 3; ++k) {
    s.outputCentre[k] = core.currentModel->outputCentre[k];
  }
}

void TModelPart::Restore_Export_State() {
  const ExportState& s = savedExport;
  core.set.out.outputType = s.outputType;
  core.exportFileKind = s.exportFileKind;
  core.maxIndexFlag = s.maxIndexFlag;
  core.set.out.saveLines = s.saveLines;
  core.set.out.quadFace = s.quadFace;
  core.set.out.avatarOut = s.avatarOut;
  core.set.out.saveAsBoundingBoxes = s.saveAsBoundingBoxes;
  core.set.out.adjustCenterPoint = s.adjustCenterPoint;
  core.set.out.holdCenterPoint = s.holdCenterPoint;
  core.splitByColor = s.splitByColor;
  for (int k = 0; k < 3; ++k) {
    core.currentModel->outputCentre[k] = s.outputCentre[k];
  }
  // Run last, once the plain values are back, so that they work from the restored settings and not
  // from those of the temporary work.
  core.Set_exportFlag();
  core.Set_maxIndexFlag();
}

// ---- partial meshes ----------------------------------------------------------------------

tag_DXF_MESH* TModelPart::Alloc_DXF_Mesh() { return core.Storage().Alloc_Counted<tag_DXF_MESH>(1, "DXF Mesh"); }

// Merges the partial meshes hanging on a chunk into its own arrays. It counts the totals,
// allocates new arrays, shifts the meshes' indices, then copies chunk first and meshes after in
// list order. The meshes are freed on every path, merged or not, so a chunk never leaves here with
// any.
void TModelPart::Consolidate_DXF_Mesh(tag_DXF_DATA* chunk) {
  if (!chunk || !chunk->dxfMesh) return;
  auto freeMeshes = [&] {
    for (tag_DXF_MESH* p = chunk->dxfMesh; p;) {
      tag_DXF_MESH* n = p->next;
      core.Storage().Free_DXF_Mesh(p);
      p = n;
    }
    chunk->dxfMesh = nullptr;
  };
  if (!chunk->vertexs) {
    freeMeshes();
    return;
  }
  // Summed in 64 bits, so that the check against INT32_MAX below sees the true total and not a
  // wrapped one.
  int64_t V = 0, E = 0, F = 0, T = 0, Q = 0;
  for (tag_DXF_MESH* p = chunk->dxfMesh; p; p = p->next) {
    if (!p->vertexs) continue;
    V += p->vertexCount;
    // Edges count only with vertices, and faces only with both. The copying loops use the same
    // conditions, so the amounts copied from the meshes match the room counted here.
    if (p->edges) E += p->edgeCount;
    if (p->edges && p->faces) {
      F += p->faceCount;
      T += p->triangleCount;
      Q += p->quadCount;
    }
  }
  if (V == 0) {
    freeMeshes();
    return;
  }
  // Up to here V held the meshes alone, which is what the zero test needed. A chunk of 100
  // vertices with meshes of 20 and 30 has V = 50 there and 150 from here on.
  V += chunk->vertexCount;
  // If no mesh brought edges, E stays 0, no new edge or face array is made, and the chunk keeps
  // its own.
  if (E > 0) E += chunk->edgeCount;
  if (chunk->faces) {
    F += chunk->faceCount;
    T += chunk->triangleCount;
    Q += chunk->quadCount;
  }
  // Counts beyond 32 bits cannot be held by a chunk: nothing is merged.
  if (V > INT32_MAX || E > INT32_MAX || F > INT32_MAX) {
    ++core.errorCount;
    freeMeshes();
    return;
  }
  tag_FVECTORS* nv = core.Storage().Alloc_Vertex_Array(int(V));
  tag_EDGES* ne = (nv && E > 0) ? core.Storage().Alloc_Edge_Array(int(E)) : nullptr;
  tag_CONNECTS* nf = (nv && E > 0 && F > 0) ? core.Storage().Alloc_Connect_Array(int(F)) : nullptr;
  // All or nothing: if one array is missing the others are given back, and with the pointers null
  // the three blocks below are skipped. The chunk keeps its old data and only the partial meshes
  // are lost.
  if (!nv || (E > 0 && !ne) || (E > 0 && F > 0 && !nf)) {
    core.Storage().Free_Vertex_Array(nv);
    core.Storage().Free_Edge_Array(ne);
    core.Storage().Free_Connect_Array(nf);
    nv = nullptr, ne = nullptr, nf = nullptr;
  }
  if (core.errorCount == 0 && nv) {
    // Read before the vertex block below overwrites the chunk's count with the new total. The
    // indices are shifted inside the meshes themselves, which is harmless as they are freed at the
    // end.
    int vo = chunk->vertexCount, eo = chunk->edgeCount, fo = chunk->faceCount;
    for (tag_DXF_MESH* p = chunk->dxfMesh; p; p = p->next) {
      if (!p->vertexs || !p->edges) continue;
      for (int i = 0; i < p->edgeCount; ++i)
        if (tag_EDGE* e = Get_Edge(p->edges, i)) {
          // Mesh indices start at 0 within their own mesh. Behind a chunk of 100 vertices, an edge
          // 0-3 of the first mesh becomes 100-103.
          e->startVertex += vo;
          e->endVertex += vo;
        }
      for (int i = 0; i < p->faceCount && p->faces; ++i)
        if (tag_CONNECT* f = Get_Connect(p->faces, i)) {
          for (int k = 0; k < 3; ++k) {
            f->edges[k] += eo;
            f->verts[k] += vo;
          }
          // 0 is taken as no mate and must stay 0; other values move with the faces, so 3 behind
          // 50 faces becomes 53.
          if (f->quadMate != 0) f->quadMate += fo;
        }
      vo += p->vertexCount, eo += p->edgeCount, fo += p->faceCount;
    }
    int at = chunk->vertexCount;
    core.Storage().Do_PET_memcpy(0, chunk->vertexCount, 0, 0, nv, chunk->vertexs);
    for (tag_DXF_MESH* p = chunk->dxfMesh; p; p = p->next)
      if (p->vertexs) {
        // The arguments are kind (0 vertices, 1 edges, 2 faces), count, target offset, source
        // offset, target and source. With 100 vertices in the chunk and meshes of 20 and 30, the
        // offsets are 0, 100 and 120.
        core.Storage().Do_PET_memcpy(0, p->vertexCount, at, 0, nv, p->vertexs);
        at += p->vertexCount;
      }
    core.Storage().Free_Vertexs(chunk);
    chunk->vertexs = nv;
    chunk->vertexCount = chunk->vertexSize = int(V);
    // The chunk owns the array now; null keeps the clean-up at the end from freeing it.
    nv = nullptr;
  }
  if (core.errorCount == 0 && ne) {
    int at = chunk->edgeCount;
    core.Storage().Do_PET_memcpy(1, chunk->edgeCount, 0, 0, ne, chunk->edges);
    for (tag_DXF_MESH* p = chunk->dxfMesh; p; p = p->next)
      if (p->vertexs && p->edges) {
        core.Storage().Do_PET_memcpy(1, p->edgeCount, at, 0, ne, p->edges);
        at += p->edgeCount;
      }
    core.Storage().Free_Edges(chunk);
    chunk->edges = ne;
    chunk->edgeCount = chunk->edgeSize = int(E);
    ne = nullptr;
  }
  if (core.errorCount == 0 && nf) {
    int at = chunk->faceCount;
    core.Storage().Do_PET_memcpy(2, chunk->faceCount, 0, 0, nf, chunk->faces);
    for (tag_DXF_MESH* p = chunk->dxfMesh; p; p = p->next)
      if (p->vertexs && p->edges && p->faces) {
        core.Storage().Do_PET_memcpy(2, p->faceCount, at, 0, nf, p->faces);
        at += p->faceCount;
      }
    core.Storage().Free_Connects(chunk);
    chunk->faces = nf;
    chunk->faceCount = chunk->faceSize = int(F);
    chunk->triangleCount = int(T);
    chunk->quadCount = int(Q);
    nf = nullptr;
  }
  // Only arrays that were not handed to the chunk are still set here, as when errorCount was
  // already above 0 and the blocks were skipped.
  core.Storage().Free_Vertex_Array(nv);
  core.Storage().Free_Edge_Array(ne);
  core.Storage().Free_Connect_Array(nf);
  freeMeshes();
}

// ---- erasing lines and point clouds ------------------------------------------------------------

namespace {
// A chunk with faces is never touched. Of those with vertices but no faces, the ones with edges
// are lines and the ones without are point clouds; lines picks which. Returns the number of chunks
// erased, 0 for a null layer.
int freeKind(TVexaBase* core, tag_DXF_LAYER* layer, bool lines) {
  if (!layer) return 0;
  tag_OBJECT_DATA* m = core->currentModel;
  int count = 0;
  For_Layer_Chunks(m, layer, [&](tag_DXF_DATA* c) {
    if (c->vertexs && !c->faces && (c->edges != nullptr) == lines) {
      // The chunk may be the head of the chain, so the head is taken anew from each call.
      m->firstDXF = core->Storage().Free_One_DXF_Data(c, m->firstDXF);
      ++count;
    }
  });
  if (count) {
    layer->listDirty = 1;
    m->displayListsDirty = 2;
    // drawDXF may have pointed at an erased chunk, so it restarts at the head, which is null if
    // nothing is left.
    m->drawDXF = m->firstDXF;
    core->Storage().Put_firstDXF_In_Layers();
  }
  return count;
}
}  // namespace

int TModelPart::Free_Lines(tag_DXF_LAYER* layer) { return freeKind(&core, layer, true); }
int TModelPart::Free_Point_Clouds(tag_DXF_LAYER* layer) { return freeKind(&core, layer, false); }

namespace {
// Shared by the three public erasers. Layers emptied on the way are removed only after the walk,
// so l->next stays valid during it.
void eraseAll(TVexaBase* core, bool lines, bool clouds) {
  tag_OBJECT_DATA* m = core->currentModel;
  core->SetCursor_ScreenBusy();
  int deleted = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    if (lines) deleted += core->Model().Free_Lines(l);
    if (clouds) deleted += core->Model().Free_Point_Clouds(l);
  }
  if (deleted) {
    if (core->Model().Remove_Empty_Layers()) upcall::MainForm_UpdateMenuItems(*core);
    core->Storage().Get_Layer_Totals(m->firstDXF);
    // With no layer or no chunk left the whole model is released, without the question
    // CmClearObject asks.
    if (!m->firstLayer || !m->firstDXF) {
      upcall::aka_Close_Viewer(*core, 1);
      core->Model().Clear_Memory();
    }
  }
  // Tested again because the clear above sets firstDXF to null; an emptied model is not drawn. The
  // redraw happens even if nothing was erased.
  if (m->firstDXF) upcall::Draw_Mesh(*core);
  core->SetCursor_ScreenDefault();
}
}  // namespace

void TModelPart::Free_All_Lines() { eraseAll(&core, true, false); }
void TModelPart::Free_All_Point_Clouds() { eraseAll(&core, false, true); }
void TModelPart::Free_All_Lines_Point_Clouds() { eraseAll(&core, true, true); }
