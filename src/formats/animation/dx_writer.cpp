// DirectX ".x" writing: the file header, the Header block, the root frame,
// and one frame per layer, flat or nested as in the layer tree. The mesh of
// each frame is in dx_mesh.cpp; the key frames in dx_anim.cpp.
#include <cstring>
#include <vector>

#include "app/vexabase.h"
#include "formats/animation/animation_settings.h"
#include "formats/animation/rwdirectx.h"
#include "formats/kit/layer_chunks.h"
#include "formats/kit/mesh_common.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "geometry/geometry_part.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "meshops/meshops_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/names.h"
#include "model/storage_part.h"
#include "textures/textures_part.h"

// One mesh chunk is enough. A layer without any is not counted and gets no frame in the flat
// layout.
bool TRwdirectx::Layer_Writes(tag_DXF_LAYER* layer, tag_DXF_DATA* first) {
  bool mesh = false;
  For_Layer_Chunks(*vexa_, layer, first, [&](tag_DXF_DATA* c) { mesh = mesh || Is_Mesh(c); });
  return mesh;
}

// Tries to merge the layers into one object and returns the chunk list that the rest of the save
// must use: the merged one, or the list passed in if no merge came about.
tag_DXF_DATA* TRwdirectx::Start_One_Object(const char* path, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  int number = 0;
  // Shown layers with mesh vertices are numbered from 0 and the others get -1: shown, hidden,
  // shown gives 0, -1, 1. Set_Layer_UV later reads these numbers.
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) l->outputIndex = l->display && l->meshVertexTotal > 0 ? number++ : -1;
  v.Meshops().MakeMultiMaterialObject(first);
  if (!m->shrinkDXF) return first;
  // A single merged object has no layers to nest or animate. Keep_One_Object_Switches has been
  // called before these switches change.
  v.set.out.hierarchyOutput = 0;
  v.set.out.avatarOut = 0;
  v.set.out.saveLines = 0;
  v.set.out.savePointCloud = 0;
  Mesh_OneObject_Name(v, path, 0, 0, oneObjectName, sizeof oneObjectName);
  oneObject = 1;
  // The totals taken earlier belong to the unmerged list, so they are counted again.
  v.Storage().Get_Layer_Totals(m->shrinkDXF);
  return m->shrinkDXF;
}

// Everything that can change the chunk list or show that there is nothing to write comes before
// the file is opened, so a save without meshes creates no file.
void TRwdirectx::Write_DirectX_File(const char* path, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  if (!Mesh_Begin_Write(v, path, first)) return;
  tag_OBJECT_DATA* m = v.currentModel;
  // An empty prefix is replaced in the core itself, so the default is still there after the save.
  if (!v.directxFramePrefix[0]) my_strcpy(v.directxFramePrefix, sizeof v.directxFramePrefix, "Frame_");
  if (!v.directxMaterialPrefix[0]) my_strcpy(v.directxMaterialPrefix, sizeof v.directxMaterialPrefix, "Mat_");
  TExportScope out(v);
  out.Keep_One_Object_Switches();
  v.Storage().Get_Layer_Totals(first);
  // A merged list left from before would make Start_One_Object take its null test for a success of
  // this save.
  v.Model().Free_shrinkDXF();
  oneObject = 0;
  oneObjectName[0] = 0;
  offsets_.clear();
  const bool grid = m->demActive != 0;
  if (v.set.out.oneObject && !grid) first = Start_One_Object(path, first);
  // Counted on the list that will be written, merged or not. Write_Setup relies on this count.
  layersToWrite_ = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (l->display && Layer_Writes(l, first)) ++layersToWrite_;
  if (!layersToWrite_) return;

  char drive[3], dir[256], ext[256];
  my_fnsplit(path, drive, sizeof drive, dir, sizeof dir, baseName_, sizeof baseName_, ext, sizeof ext);
  Check_For_Illegal_Characters(baseName_);
  if (!out.Open(path)) {
    ++v.errorCount;  // the open has said why
    return;
  }
  const uint64_t stream = out.Handle();
  v.Display_OutMsg1("Writing DirectX File");
  my_strncpy(outPath_, sizeof outPath_, path, 259);
  textMode_ = v.set.out.outputType == kOutDirectXAscii ? 1 : 0;
  out.Prepare(kKindDirectX, first);
  // May turn off switches such as avatarOut and sets the layers' output names, so it has to run
  // before any frame is written.
  Write_Setup(first);
  // Slots 0 and 1 keep the texts for one and zero, which Write_Matrix reads straight from
  // numText_. Nothing may reuse these two slots until the last matrix is written.
  Num(0, v.vertOutFormatStr, 1.0);
  Num(1, v.vertOutFormatStr, 0.0);
  Write_FileHeader(stream);
  Write_BlankLine(stream);
  Write_Header(stream, 0);
  // Separate layers go inside a root frame named after the file, one indent deeper: "car.x" gives
  // "Frame_car" when the default prefix is in use. A grid or a merged object stands at the top
  // level.
  const bool root = !grid && !oneObject;
  if (root) {
    Write_BlankLine(stream);
    char name[300];
    Frame_Name(baseName_, name, sizeof name);
    Open_Block(stream, 0, "Frame", name);
    Write_Matrix(stream, 1, 0, 0, 0);
  }
  Write_Objects(stream, first, root ? 1 : 0);
  if (root) Close_Block(stream, 0);
  // Tested after Write_Setup, which clears avatarOut when the model cannot supply it. The
  // animation set follows the closed root frame.
  if (v.set.out.avatarOut && v.set.anim.writeAnim) Write_AnimationSet(stream, 0);
  // The model takes the new path only if the writes went well.
  if (!Failed()) my_strncpy(m->saveName, sizeof m->saveName, path, 259);
  m->saveName[259] = 0;
  out.Close();
  v.Display_OutMsg1(".");
}

void TRwdirectx::Write_FileHeader(uint64_t stream) {
  TVexaBase& v = *vexa_;
  if (textMode_) {
    my_strcpy(v.lineBuffer, sizeof v.lineBuffer, "xof 0303txt 0032");
    Write_Buffer(stream, 0);
  } else {
    // Exactly 16 characters, with no line end or terminator, because the first token follows at
    // once.
    v.lastWriteResult = v.Io().MyFileWrite(stream, "xof 0303bin 0032", 16);
  }
}

// Both forms carry the numbers 1, 0, 1. Binary packs them into one integer list in place of three
// lines.
void TRwdirectx::Write_Header(uint64_t stream, int indent) {
  Open_Block(stream, indent, "Header", nullptr);
  if (textMode_) {
    Line(stream, indent + 1, "1;");
    Line(stream, indent + 1, "0;");
    Line(stream, indent + 1, "1;");
  } else {
    const uint32_t values[3] = {1, 0, 1};
    Write_Token_IntegerList(stream, values, 3);
  }
  Close_Block(stream, indent);
}

// The frame's matrix: identity rotation and the translation (tx, ty, tz).
void TRwdirectx::Write_Matrix(uint64_t stream, int indent, double tx, double ty, double tz) {
  TVexaBase& v = *vexa_;
  if (textMode_) {
    const char* one = numText_[0];
    const char* zero = numText_[1];
    Line(stream, indent, "FrameTransformMatrix {");
    Line(stream, indent + 1, "%s, %s, %s, %s,", one, zero, zero, zero);
    Line(stream, indent + 1, "%s, %s, %s, %s,", zero, one, zero, zero);
    Line(stream, indent + 1, "%s, %s, %s, %s,", zero, zero, one, zero);
    const char* p = v.vertOutFormatStr;
    // The line is formatted from three pointers at once, so each number needs its own slot. With a
    // shared slot all three would show the same text.
    Line(stream, indent + 1, "%s, %s, %s, %s;;", Num(2, p, tx), Num(3, p, ty), Num(4, p, tz), one);
    Line(stream, indent, "}");
    Write_BlankLine(stream);
    return;
  }
  // The same rows one after another: the translation is in elements 12 to 14.
  const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, float(tx), float(ty), float(tz), 1};
  Open_Block(stream, indent, "FrameTransformMatrix", nullptr);
  Write_Token_FloatList(stream, m, 16);
  Close_Block(stream, indent);
}

// Fits the output switches to what the model can supply, so that the writers can trust them. It
// needs layersToWrite_ to be counted already.
void TRwdirectx::Write_Setup(tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  const bool grid = m->demActive != 0;
  if (grid) v.TerrainFormats().Ask_DEM_Write_Step();
  normals_ = 0;
  if (!grid) {
    // The lists follow this format's texture rules whatever kind the save carries.
    if (v.set.out.uvOut) v.Textures().Alloc_vertexUVLists(first, kKindDirectX);
    if (v.set.out.vertexNormalsOut) {
      v.Model().Alloc_vertNormLists(first);
      normals_ = 1;
      // One mesh chunk without a normal list turns normals off for the whole file.
      for (tag_DXF_DATA* c = first; c; c = c->next)
        if (Is_Mesh(c) && !Chunk_Extra(c).vertNormList) normals_ = 0;
    }
  }
  v.Geometry().Mark_LayerCenter(first);
  // Nested frames need at least one tree node and one layer to write.
  if (v.Layers().LayerTreeDlg_LayersTree_GetCount() < 1 || !layersToWrite_) v.set.out.hierarchyOutput = v.set.out.avatarOut = 0;
  bool pelvis = false;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) pelvis = pelvis || (l->display && l->origLD.avTag == 1);
  // Avatar output needs a shown layer whose avTag is 1.
  if (!pelvis) v.set.out.avatarOut = 0;
  if (!grid && (v.set.out.avatarOut || v.set.out.hierarchyOutput)) {
    if (v.Layers().LayerTreeDlg_LayersTree_GetCount() > 0 && layersToWrite_) {
      // Avatar output also turns on nested frames, even if only avatarOut was set.
      v.set.out.hierarchyOutput = 1;
      // Runs after Mark_LayerCenter, so centerMark ends up holding the joint values.
      for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
        std::memcpy(l->centerMark, l->jointValues, sizeof l->centerMark);
    } else {
      v.set.out.hierarchyOutput = v.set.out.avatarOut = 0;
    }
  }
  // The search stops at the first chunk with quads. If there is none, the switch goes off.
  if (v.set.out.quadFace) {
    bool quads = false;
    for (tag_DXF_DATA* c = first; c && !quads; c = c->next) quads = Quads_In(c);
    if (!quads) v.set.out.quadFace = 0;
  }
  v.Storage().Get_Layer_Totals(first);
  v.Layers().Set_All_OutName_Layer({.maxLength = 79});
}

// Sets layerUV_ for the frame written next, so it must run before each Write_Frame that is not for
// a grid.
void TRwdirectx::Set_Layer_UV(tag_DXF_LAYER* layer, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  bool uvLists = false;
  For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) { uvLists = uvLists || Chunk_Extra(c).uvList != nullptr; });
  layerUV_ = v.set.out.uvOut && layer->hasTexels && layer->origLD.textureName[0] && uvLists;
  // A merged object holds the faces of several layers, so one numbered layer with texels and a
  // texture name is enough to turn the coordinates on.
  if (oneObject && !layerUV_ && v.set.out.uvOut)
    for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l; l = l->next)
      if (l->outputIndex >= 0 && l->hasTexels && l->origLD.textureName[0] && uvLists) layerUV_ = 1;
}

void TRwdirectx::Write_Objects(uint64_t stream, tag_DXF_DATA* first, int indent) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  // Flat and grid frames keep this zero offset. Only the tree walk changes it.
  frameOffset_[0] = frameOffset_[1] = frameOffset_[2] = 0;
  if (m->demActive) {
    // A grid is written as one frame from its proxy layer, without texture coordinates. With no
    // current grid nothing is written.
    tag_DXF_LAYER* layer = m->currentGrid ? m->currentGrid->proxyLayer : nullptr;
    layerUV_ = 0;
    if (layer) Write_Frame(stream, layer, first, indent);
    return;
  }
  if (v.set.out.hierarchyOutput) {
    TLayerTreeNode* node = v.Layers().LayerTreeDlg_LayersTree_GetFirstNode();
    if (!node || !v.Layers().aka_Get_Layer_From_Node_Data(node)) return;
    Write_DirectX_Node(stream, node, first, indent, Layer_Tree_Root_Point(v));
    return;
  }
  for (tag_DXF_LAYER* l = m->firstLayer; l && !Failed(); l = l->next) {
    // The same test as in the count, so the flat layout writes as many frames as layersToWrite_
    // says, unless a write fails.
    if (!l->display || !Layer_Writes(l, first)) continue;
    Set_Layer_UV(l, first);
    Write_Frame(stream, l, first, indent);
  }
}

// A node without a layer passes its children on like a layer that is off.
void TRwdirectx::Write_DirectX_Node(uint64_t stream, TLayerTreeNode* node, tag_DXF_DATA* first, int indent,
                                    const tag_POYNT& parent) {
  TVexaBase& v = *vexa_;
  // The first callback opens a frame and leaves it open, so child frames land inside it. The
  // second closes it, and the third stops the walk after a failed write.
  Walk_Layer_Tree(
      v, node, indent, parent,
      [&](tag_DXF_LAYER* layer, int depth, const tag_POYNT& reference, tag_POYNT* point) {
        // There is no mesh test here: a shown layer without a mesh still gets a frame.
        if (!layer || !layer->display) return false;
        Set_Layer_UV(layer, first);
        *point = Enter_Layer_Pivot(v, *layer, reference, frameOffset_);
        // The pivot step above is handed frameOffset_, so the offset is kept after it and before
        // the frame is written.
        Keep_Frame_Offset(layer);
        Write_Frame(stream, layer, first, depth);
        return true;
      },
      [&](int depth) { Close_Block(stream, depth); }, [&] { return Failed(); });
}

void TRwdirectx::Write_Frame(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int indent) {
  TVexaBase& v = *vexa_;
  const bool grid = v.currentModel->demActive != 0;
  char name[300];
  Frame_Name(oneObject ? oneObjectName : layer->outName, name, sizeof name);
  Write_BlankLine(stream);
  Open_Block(stream, indent, "Frame", name);
  double t[3] = {0, 0, 0};
  // The second and third axes change places, each with its own scale: the offset (1, 2, 3) at
  // scale 1 is written as (1, 3, 2).
  if (v.set.out.hierarchyOutput && !grid) {
    t[0] = frameOffset_[0] * v.outputScale[0];
    t[1] = frameOffset_[2] * v.outputScale[2];
    t[2] = frameOffset_[1] * v.outputScale[1];
  }
  Write_Matrix(stream, indent + 1, t[0], t[1], t[2]);
  if (!Failed()) Write_Mesh(stream, layer, first, indent + 1);
  // A flat frame ends here. A nested one stays open for its children, and Write_DirectX_Node
  // closes it.
  if (!v.set.out.hierarchyOutput || grid) {
    Close_Block(stream, indent);
    Write_BlankLine(stream);
  }
}
