// Maya ASCII writing: the header and units, the transforms flat or along
// the layer tree, the materials, the fixed scene nodes, the connections and
// the texture file nodes. The shapes and their value lists are in
// ma_shapes.cpp. A ".ma" file is a script that Maya runs on opening: every
// name, path and comment from the model is made harmless before it is
// written inside quotes or a comment.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "app/vexabase.h"
#include "formats/animation/animation_settings.h"
#include "formats/animation/rwmaya.h"
#include "formats/kit/layer_chunks.h"
#include "formats/kit/line_writer.h"
#include "formats/kit/mesh_common.h"
#include "formats/kit/grid_walk.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "textures/textures_part.h"

namespace {
// Writes a model as a Maya ASCII scene, from the unit header to the texture nodes. Write_MA_File
// settles the options against what the model holds, counts the objects and prepares lists and
// names before it writes anything. Shapes are then reached flat through Write_MA_Objects or along
// the layer tree through Write_Node, and objectCount_ decides whether they share a root transform.
// Materials, connections and texture nodes follow, naming earlier nodes by the layers' outName.
// Failed is asked between the stages, so a write error skips the later ones.
const char* const kLinear[] = {"millimeter", "centimeter", "meter", "kilometer", "inch", "foot", "yard", "mile"};
const char* const kAngular[] = {"degree", "radian"};
const char* const kTime[] = {"hour", "min", "sec", "millisec", "game", "film", "pal", "ntsc", "show", "palf", "ntscf"};

template <size_t N>
const char* Entry(const char* const (&list)[N], int index, int fallback) {
  // An index outside the list gives the fallback entry. For the eight linear units, Write_Head
  // turns both -1 and 8 into centimeter.
  return list[index >= 0 && size_t(index) < N ? size_t(index) : size_t(fallback)];
}

// Text that goes into a comment or a node name: control characters, quotes
// and backslashes become '_' so the text cannot end its line or string.
void Harmless(char* text) {
  // The cast keeps bytes above 127 from counting as control characters where char is signed.
  for (; *text; ++text)
    if (static_cast<unsigned char>(*text) < 32 || *text == 127 || *text == '"' || *text == '\\') *text = '_';
}

// A path inside a MEL string: backslashes become '/', quotes are escaped,
// control characters dropped.
void Mel_Path(const char* in, char* out, size_t size) {
  size_t n = 0;
  // One input character can give two output bytes, so the loop runs only while both and the
  // terminator fit, and an escaped quote is not cut in half. C:\tex\a"b.png becomes
  // C:/tex/a\"b.png.
  for (; *in && n + 3 < size; ++in) {
    const unsigned char c = static_cast<unsigned char>(*in);
    if (c < 32 || c == 127) continue;
    if (c == '\\') {
      out[n++] = '/';
      continue;
    }
    if (c == '"') out[n++] = '\\';
    out[n++] = char(c);
  }
  out[n] = 0;
}
}  // namespace

// Makes a node name that starts with a letter or underscore. The first letter becomes a capital
// and later ones small, wherever the first letter stands: my-Model gives My_model and 3dBox gives
// _3Dbox. A null name gives a single underscore, and a buffer below two characters is left
// untouched.
void TRwmaya::Check_Name(const char* name, char* out, int size) {
  if (!out || size < 2) return;
  const unsigned char c = static_cast<unsigned char>(name ? name[0] : 0);
  const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
  if (letter)
    my_strncpy(out, uint64_t(size), name, uint64_t(size - 1));
  else
    my_sprintf(out, uint64_t(size), "_%.*s", size - 2, name ? name : "");
  out[size - 1] = 0;
  bool first = true;
  for (char* p = out; *p; ++p) {
    if ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z')) {
      *p = char(first ? (*p & ~0x20) : (*p | 0x20));
      first = false;
    } else if (*p == '-') {
      *p = '_';
    }
  }
  Harmless(out);
}

bool TRwmaya::Failed() const { return Write_Failed(*vexa_); }

// The text lives in the slot's buffer until that slot is used again, so values that go into the
// same Line call need different slots.
const char* TRwmaya::Num(int slot, const char* pattern, double value) {
  vexa_->Io().FormatOutFloat(numText_[slot], sizeof numText_[slot], pattern, value);
  return numText_[slot];
}

// Sends the line buffer as it stands after at most two tabs. If the indent fails, its negative
// result is returned and the text is not tried.
int64_t TRwmaya::Write_Buffer(uint64_t stream, int indent) {
  TVexaBase& v = *vexa_;
  if (indent > 0 && Write_Indent(v, stream, std::min(indent, 2), '\t') < 0) return v.lastWriteResult;
  return Write_Line_Buffer(v, stream, nullptr);
}

// The line buffer with its line end.
void TRwmaya::Put_Line(uint64_t stream, int indent) {
  my_strcat(vexa_->lineBuffer, sizeof vexa_->lineBuffer, "\r\n");
  Write_Buffer(stream, indent);
}

// A hidden layer counts as no mesh whatever it holds. The object count, the shapes and the
// materials all ask this method, which keeps them agreed on the layers that have nodes.
bool TRwmaya::Mesh_Layer(tag_DXF_LAYER* layer, tag_DXF_DATA* first) {
  if (!layer->display) return false;
  bool mesh = false;
  For_Layer_Chunks(*vexa_, layer, first, [&](tag_DXF_DATA* c) { mesh = mesh || Is_Mesh(c); });
  return mesh;
}

bool TRwmaya::Point_Layer(tag_DXF_LAYER* layer, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  if (!layer->display || !v.set.out.savePointCloud || v.currentModel->demActive) return false;
  // A pen layer's points lie in the pen's table, so the search through its chunks would not settle
  // the matter.
  if (cloudColor_ && layer->cloudColorIndex > 0) return true;
  bool points = false;
  For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) { points = points || Is_Points(c); });
  return points;
}

// Decides both the texture coordinates of a shape and its file node. Outside a grid the answer
// rests on the sorted lists, so Write_MA_File calls Alloc_vertexUVLists before the first shape
// asks.
bool TRwmaya::Textured(tag_DXF_LAYER* layer, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  if (!v.set.out.uvOut || !layer->origLD.textureName[0]) return false;
  tag_OBJECT_DATA* m = v.currentModel;
  if (m->demActive) return m->currentGrid && m->currentGrid->proxyLayer == layer;
  bool lists = false;
  For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) { lists = lists || (Is_Mesh(c) && Chunk_Extra(c).uvListSort); });
  return lists;
}

void TRwmaya::Write_MA_File(const char* path, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  if (!Mesh_Begin_Write(v, path, first)) return;
  tag_OBJECT_DATA* m = v.currentModel;
  const bool grid = m->demActive != 0;
  TExportScope out(v);
  cloudColor_ = 0;
  // Splitting the cloud by colour comes before the objects are counted, because the layers it
  // makes are counted with the others.
  if (!grid && v.set.out.savePointCloud && v.set.out.vColorDivide) cloudColor_ = v.Io().Setup_Cloud_Color_Output(first);
  // Registered right after the set-up, ahead of the early returns below.
  if (cloudColor_) out.Release(v.Io(), &TIoPart::Cleanup_Cloud_Color_Output);
  v.Storage().Get_Layer_Totals(first);
  if (cloudColor_) v.Io().Get_Cloud_Color_Layer_Totals();
  gridEdges_.clear();
  gridEdgeRoom_ = 0;
  if (grid) {
    objectCount_ = 1;
    v.TerrainFormats().Ask_DEM_Write_Step();
    Grid_Walk w;
    if (Make_Grid_Walk(v, &w)) {
      // Edges between rows plus edges along rows: 3 columns and 2 rows give 3 * 1 + 2 * 2 = 7.
      // Write_Shape declares this number and Write_MA_Edge takes it as the limit of its record.
      gridEdgeRoom_ = w.Co * (w.Ro - 1) + w.Ro * (w.Co - 1);
      gridEdges_.reserve(size_t(gridEdgeRoom_) * 2);
    }
  } else {
    objectCount_ = 0;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      if (Mesh_Layer(l, first) || Point_Layer(l, first)) ++objectCount_;
  }
  // With nothing to write the method leaves before Open, so a file already at the path stays as it
  // is.
  if (!objectCount_) return;
  if (!out.Open(path)) {
    ++v.errorCount;  // the open has said why
    return;
  }
  const uint64_t stream = out.Handle();
  v.Display_OutMsg1("Writing Maya MA File");
  out.Prepare(kKindMayaMa, first);
  // Keep gets these settings while they still hold what was asked for; further down they are
  // overwritten with what this model can deliver.
  out.Keep(v.set.out.avatarOut);
  out.Keep(v.set.out.hierarchyOutput);
  out.Keep(v.set.out.vertexNormalsOut);
  quads_ = false;
  // Quad output stays on only if some mesh chunk has quads. Quad_Mode then decides again for each
  // chunk.
  if (v.set.out.quadFace)
    for (tag_DXF_DATA* c = first; c && !quads_; c = c->next) quads_ = Is_Mesh(c) && c->quadCount != 0;
  v.set.out.quadFace = quads_ ? 1 : 0;

  // The avatar needs its pelvis at the top of the tree; otherwise the
  // hierarchy is written when asked for and the tree has nodes.
  const int askedAvatar = v.set.out.avatarOut, askedHierarchy = v.set.out.hierarchyOutput;
  // Both flags are cleared and at most one is set again. An avatar without its pelvis on top falls
  // back to the hierarchy if that was asked for too, otherwise to the flat form. A grid stays
  // flat.
  v.set.out.avatarOut = v.set.out.hierarchyOutput = 0;
  TLayerTreeNode* top = v.Layers().LayerTreeDlg_LayersTree_GetFirstNode();
  if (!grid) {
    tag_DXF_LAYER* topLayer = top ? v.Layers().aka_Get_Layer_From_Node_Data(top) : nullptr;
    if (askedAvatar && topLayer && topLayer->display && topLayer->origLD.avTag == 1) v.set.out.avatarOut = 1;
    if (askedHierarchy && !v.set.out.avatarOut && top) v.set.out.hierarchyOutput = 1;
  }
  hierarchy_ = v.set.out.avatarOut || v.set.out.hierarchyOutput;
  if (hierarchy_) {
    // Write_Node takes a layer's position from centerMark, so the joint values are copied there
    // first.
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      std::memcpy(l->centerMark, l->jointValues, sizeof l->centerMark);
    // The point the top transforms are measured from: the origin for a plain hierarchy, the pelvis
    // for an avatar, whose own translation then becomes zero.
    m->drawingCentre[0] = m->drawingCentre[1] = m->drawingCentre[2] = 0;
    if (v.set.out.avatarOut)
      for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
        if (l->origLD.avTag == 1) {
          std::memcpy(m->drawingCentre, l->jointValues, sizeof l->jointValues);
          // Only the height is taken from the model's minimum, so the pelvis keeps its height
          // above it: 95 over a minimum of 2 gives 93 before scaling.
          if (v.set.out.avatarLocation == 1) m->drawingCentre[2] = m->modelMin[2];
          break;
        }
  }
  if (!grid && v.set.out.uvOut) v.Textures().Alloc_vertexUVLists(first, kKindMayaMa);
  const int askedNormals = v.set.out.vertexNormalsOut;
  v.set.out.vertexNormalsOut = 0;
  // Normals stay on only if a displayed mesh chunk has some.
  if (!grid && askedNormals)
    for (tag_DXF_DATA* c = first; c && !v.set.out.vertexNormalsOut; c = c->next)
      if (c->layer && c->layer->display && Is_Mesh(c) && c->hasNormals) v.set.out.vertexNormalsOut = 1;
  // A chunk of this model could lie at the address kept from an earlier write, and quads_ may
  // differ now, so the stored edge numbers must not be reused.
  numbered_ = nullptr;

  char drive[3], dir[256];
  my_fnsplit(path, drive, sizeof drive, dir, sizeof dir, baseName_, sizeof baseName_, extension_, sizeof extension_);
  Harmless(baseName_);
  Harmless(extension_);
  Check_Name(baseName_, rootName_, sizeof rootName_);
  my_strncpy(outPath_, sizeof outPath_, path, 259);
  v.Layers().Set_All_OutName_Layer({.maxLength = 79, .letterStart = true, .dashToUnderscore = true});
  // Done for all layers before the first line is written. Shapes, materials and connections each
  // print outName again, and a change in between would leave connections to nodes that do not
  // exist.
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) Harmless(l->outName);

  Write_Head(stream);
  if (!Failed()) {
    if (grid || !hierarchy_) {
      Write_MA_Objects(stream, first);
    } else {
      if (objectCount_ > 1) Write_Transform(stream, rootName_);
      const double root[3] = {m->drawingCentre[0], m->drawingCentre[1], m->drawingCentre[2]};
      Write_Node(stream, top, first, rootName_);
      // The layers a cloud split by colour became are in no node: under the root.
      for (tag_DXF_LAYER* l : Layers_Off_Tree(v)) {
        if (Failed()) break;
        // Write_Node moves drawingCentre from layer to layer, so each layer outside the tree
        // starts again from the root's values.
        std::memcpy(m->drawingCentre, root, sizeof root);
        if (Mesh_Layer(l, first)) Write_Shape(stream, l, first, true);
        // If the layer also has a mesh, the line above has written its transform and the particle
        // shape only joins it.
        if (!Failed() && Point_Layer(l, first)) Write_PointCloud(stream, l, first, !Mesh_Layer(l, first));
      }
    }
  }
  if (!Failed()) Write_Materials_And_Scene(stream, first);
  if (!Failed()) Write_Texture_Files(stream);
  Line(stream, 0, "// End of %s%s", baseName_, extension_);
  // The model takes over the path only after a write without errors.
  if (!Failed()) my_strncpy(m->saveName, sizeof m->saveName, path, 259);
  m->saveName[259] = 0;
  out.Close();
  v.Display_OutMsg1(".");
  gridEdges_.clear();
  // clear alone keeps the capacity, which for a large grid is considerable.
  gridEdges_.shrink_to_fit();
}

// These lines lead the file because Maya knows an ASCII scene by its opening comment, and
// currentUnit has to be set before the values it applies to. Version 6.0 is named when the model
// base gives none.
void TRwmaya::Write_Head(uint64_t stream) {
  TVexaBase& v = *vexa_;
  char version[80];
  my_strncpy(version, sizeof version, v.mayaVersion[0] ? v.mayaVersion : "6.0", 79);
  version[79] = 0;
  Harmless(version);
  char now[520] = {};
  my_FormatDateTime_Now(now, sizeof now);
  Harmless(now);
  Line(stream, 0, "//Maya ASCII %s scene", version);
  Line(stream, 0, "//Name: %s%s", baseName_, extension_);
  Line(stream, 0, "//Last modified: %s", now);
  Line(stream, 0, "requires maya \"%s\";", version);
  Line(stream, 0, "currentUnit -l %s -a %s -t %s;", Entry(kLinear, v.set.anim.mayaLinearUnits, 1),
       Entry(kAngular, v.set.anim.mayaAngularUnits, 0), Entry(kTime, v.set.anim.mayaTimeUnits, 5));
}

void TRwmaya::Write_Transform(uint64_t stream, const char* name) {
  // Compares pointers, not text: the root is known by rootName_ itself being passed, so a layer
  // that happens to have the same name still gets its parent. With a single object there is no
  // root and the transform stands alone.
  if (objectCount_ > 1 && name != rootName_)
    Line(stream, 0, "createNode transform -n \"%s\" -p \"%s\";", name, rootName_);
  else
    Line(stream, 0, "createNode transform -n \"%s\";", name);
}

void TRwmaya::Write_MA_Objects(uint64_t stream, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  // The root has to exist before a transform can name it as its parent.
  if (objectCount_ > 1) Write_Transform(stream, rootName_);
  for (tag_DXF_LAYER* l = m->firstLayer; l && !Failed(); l = l->next) {
    if (!l->display) continue;
    if (Mesh_Layer(l, first)) Write_Shape(stream, l, first, true);
    if (!Failed() && Point_Layer(l, first)) Write_PointCloud(stream, l, first, true);
  }
}

// The tree is walked with a stack of its own: its depth comes from the model.
void TRwmaya::Write_Node(uint64_t stream, TLayerTreeNode* node, tag_DXF_DATA* first, const char* parentName) {
  TVexaBase& v = *vexa_;
  double* offset = v.currentModel->drawingCentre;
  struct Level {
    TLayerTreeNode* node;
    double offset[3];
    const char* parent;
  };
  std::vector<Level> open;
  TLayerTreeNode* cur = node;
  const char* curParent = parentName;
  // curOffset is the position of the current node's parent, while drawingCentre is moved to each
  // layer as it is written.
  double curOffset[3] = {offset[0], offset[1], offset[2]};
  const char* vp = v.vertOutFormatStr;
  for (;;) {
    if (cur && !Failed()) {
      tag_DXF_LAYER* layer = v.Layers().aka_Get_Layer_From_Node_Data(cur);
      // A node without a layer writes nothing and hands its parent's name and position on to its
      // children.
      const char* name = curParent;
      std::memcpy(offset, curOffset, sizeof curOffset);
      if (layer) {
        const double* p = layer->centerMark;
        if (objectCount_ == 1)
          Line(stream, 0, "createNode transform -n \"%s\";", layer->outName);
        else
          Line(stream, 0, "createNode transform -n \"%s\" -p \"%s\";", layer->outName, curParent);
        // Maya adds up transforms along the tree, so only the step from the parent is written,
        // turned to x z -y. A parent at 10 0 5 and a layer at 12 3 9 give 2 4 -3 at scale 1.
        Line(stream, 1, "setAttr \".t\" -type \"double3\" %s %s %s;", Num(0, vp, v.outputScale[0] * (p[0] - offset[0])),
             Num(1, vp, v.outputScale[2] * (p[2] - offset[2])), Num(2, vp, -(v.outputScale[1] * (p[1] - offset[1]))));
        // Set before the shape is written, and copied below as the starting point for the
        // children.
        std::memcpy(offset, p, sizeof curOffset);
        if (Mesh_Layer(layer, first)) Write_Shape(stream, layer, first, false);
        if (!Failed() && Point_Layer(layer, first)) Write_PointCloud(stream, layer, first, false);
        name = layer->outName;
      }
      // The node is stacked with its parent's name and position, so that after its subtree the
      // next sibling is written with the same ones. Siblings of the first node are reached this
      // way too.
      open.push_back({cur, {curOffset[0], curOffset[1], curOffset[2]}, curParent});
      if (TLayerTreeNode* child = v.Layers().aka_Get_FirstChild_Node(cur)) {
        std::memcpy(curOffset, offset, sizeof curOffset);
        curParent = name;
        cur = child;
        continue;
      }
    }
    if (open.empty() || Failed()) break;
    const Level l = open.back();
    open.pop_back();
    cur = v.Layers().aka_Get_NextSibling_Node(l.node);
    std::memcpy(curOffset, l.offset, sizeof curOffset);
    curParent = l.parent;
  }
}

void TRwmaya::Write_Materials_And_Scene(uint64_t stream, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  std::vector<tag_DXF_LAYER*> meshes, points;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    // In a grid only the proxy layer gets a shape, so a material for another layer would have
    // nothing to connect to.
    if (Mesh_Layer(l, first) && (!m->demActive || (m->currentGrid && m->currentGrid->proxyLayer == l)))
      meshes.push_back(l);
    if (Point_Layer(l, first)) points.push_back(l);
  }
  const int n = objectCount_;
  Line(stream, 0, "createNode lightLinker -n \"lightLinker1\";");
  // Links 0 and 1 go to the two initial shading groups and each mesh takes one from 2 on: 3 meshes
  // give a size of 5 and the indices 2 to 4.
  Line(stream, 1, "setAttr -s %d \".lnk\";", 2 + int(meshes.size()));
  Line(stream, 0, "createNode displayLayerManager -n \"layerManager\";");
  Line(stream, 0, "createNode displayLayer -n \"defaultLayer\";");
  const char* ap = v.attrOutFormatStr;
  // The nodes are created here and joined further down, since connectAttr needs both ends to
  // exist.
  for (tag_DXF_LAYER* l : meshes) {
    if (Failed()) return;
    const tag_LAYERDATA& d = l->origLD;
    Line(stream, 0, "createNode shadingEngine -n \"%s_ShadeEngine\";", l->outName);
    Line(stream, 1, "setAttr .ihi 0;");
    Line(stream, 1, "setAttr \".ro\" yes;");
    Line(stream, 0, "createNode materialInfo -n \"%s_MaterialInfo\";", l->outName);
    Line(stream, 0, "createNode phong -n \"%s_Material\";", l->outName);
    auto colour = [&](const char* attr, const float* c) {
      Line(stream, 1, "setAttr \"%s\" -type \"float3\" %s %s %s;", attr, Num(0, ap, c[0]), Num(1, ap, c[1]),
           Num(2, ap, c[2]));
    };
    colour(".c", d.diffuseRGB);
    colour(".ambc", d.ambientRGB);
    colour(".ic", d.emissiveRGB);
    colour(".it", d.transparencyRGB);
    colour(".sc", d.specularRGB);
  }
  Line(stream, 0, "select -ne :time1;");
  Line(stream, 1, "setAttr \".o\" 0;");
  Line(stream, 0, "select -ne :renderPartition;");
  Line(stream, 1, "setAttr -s %d \".st\";", n + 2);
  Line(stream, 0, "select -ne :renderGlobalsList1;");
  Line(stream, 0, "select -ne :defaultShaderList1;");
  Line(stream, 1, "setAttr -s %d \".s\";", n + 2);
  Line(stream, 0, "select -ne :postProcessList1;");
  Line(stream, 1, "setAttr -s 2 \".p\";");
  Line(stream, 0, "select -ne :lightList1;");
  Line(stream, 0, "select -ne :initialShadingGroup;");
  Line(stream, 1, "setAttr -s %d \".dsm\";", n + 3);
  Line(stream, 1, "setAttr \".ro\" yes;");
  Line(stream, 1, "setAttr -s %d \".gn\";", n + 3);
  Line(stream, 0, "select -ne :initialParticleSE;");
  Line(stream, 1, "setAttr \".ro\" yes;");
  Line(stream, 0, "select -ne :hyperGraphLayout;");
  Line(stream, 1, "setAttr \".cch\" no;");
  Line(stream, 1, "setAttr \".ihi\" 2;");
  Line(stream, 1, "setAttr \".nds\" 0;");
  Line(stream, 1, "setAttr \".img\" -type \"string\" \"\";");
  Line(stream, 1, "setAttr \".ims\" 1;");
  // Refers to nodes that Write_PointCloud has created, so the shapes must be in the file before
  // this.
  for (tag_DXF_LAYER* l : points) Line(stream, 0, "connectAttr \":time1.o\" \"%s_particleShape.cti\";", l->outName);
  Line(stream, 0, "connectAttr \":defaultLightSet.msg\" \"lightLinker1.lnk[0].llnk\";");
  Line(stream, 0, "connectAttr \":initialShadingGroup.msg\" \"lightLinker1.lnk[0].olnk\";");
  Line(stream, 0, "connectAttr \":defaultLightSet.msg\" \"lightLinker1.lnk[1].llnk\";");
  Line(stream, 0, "connectAttr \":initialParticleSE.msg\" \"lightLinker1.lnk[1].olnk\";");
  int k = 2;
  for (tag_DXF_LAYER* l : meshes) {
    Line(stream, 0, "connectAttr \":defaultLightSet.msg\" \"lightLinker1.lnk[%d].llnk\";", k);
    Line(stream, 0, "connectAttr \"%s_ShadeEngine.msg\" \"lightLinker1.lnk[%d].olnk\";", l->outName, k);
    ++k;
  }
  Line(stream, 0, "connectAttr \"layerManager.dli[0]\" \"defaultLayer.id\";");
  for (tag_DXF_LAYER* l : meshes) {
    Line(stream, 0, "connectAttr \"%s_Material.oc\" \"%s_ShadeEngine.ss\";", l->outName, l->outName);
    Line(stream, 0, "connectAttr \"%s_ShadeEngine.msg\" \"%s_MaterialInfo.sg\";", l->outName, l->outName);
  }
  // With -na Maya takes the next free element of the target, so unlike the light links these
  // connections need no index.
  for (tag_DXF_LAYER* l : meshes) Line(stream, 0, "connectAttr \"%s_ShadeEngine.pa\" \":renderPartition.st\" -na;", l->outName);
  for (tag_DXF_LAYER* l : meshes) Line(stream, 0, "connectAttr \"%s_Material.msg\" \":defaultShaderList1.s\" -na;", l->outName);
  Line(stream, 0, "connectAttr \"lightLinker1.msg\" \":lightList1.ln\" -na;");
  // Looked up, not searched: a search per layer grew with the square of their count.
  const std::unordered_set<const tag_DXF_LAYER*> isMesh(meshes.begin(), meshes.end()),
      isPoints(points.begin(), points.end());
  // A layer with both a mesh and points gets both connections. The suffixes must match the ones
  // Write_Shape and Write_PointCloud give their nodes.
  for (tag_DXF_LAYER* l = m->firstLayer; l && !Failed(); l = l->next) {
    if (isMesh.count(l)) Line(stream, 0, "connectAttr \"%s_Shape.iog\" \"%s_ShadeEngine.dsm\" -na;", l->outName, l->outName);
    if (isPoints.count(l))
      Line(stream, 0, "connectAttr \"%s_particleShape.iog\" \":initialParticleSE.dsm\" -na;", l->outName);
  }
  // Filled for Write_Texture_Files, which therefore has to run after this method. If a failed
  // write returns earlier the list is not renewed, but Write_MA_File then skips the texture step.
  texturedLayers_.clear();
  for (tag_DXF_LAYER* l : meshes)
    if (Textured(l, first)) texturedLayers_.push_back(l);
}

void TRwmaya::Write_Texture_Files(uint64_t stream) {
  TVexaBase& v = *vexa_;
  const char* ap = v.attrOutFormatStr;
  for (tag_DXF_LAYER* l : texturedLayers_) {
    if (Failed()) return;
    const tag_LAYERDATA& d = l->origLD;
    Line(stream, 0, "createNode file -n \"%s_File\";", l->outName);
    // The texture takes the place of the material's own colour through the connection below, so
    // the diffuse colour is carried on as a gain on the file node, unless white base output is
    // set.
    if (!v.set.out.whiteBaseOut)
      Line(stream, 1, "setAttr \".colorGain\" -type \"float3\" %s %s %s;", Num(0, ap, d.diffuseRGB[0]),
           Num(1, ap, d.diffuseRGB[1]), Num(2, ap, d.diffuseRGB[2]));
    // Escaping can at most double the length: 259 characters become 518, which fits in 540 along
    // with the room Mel_Path holds back.
    char file[260], safe[540];
    v.Textures().Get_Texture_Mask_Output_Filename(outPath_, d.textureDir, d.textureName, d.textureExt, file, sizeof file, 0);
    Mel_Path(file, safe, sizeof safe);
    Line(stream, 1, "setAttr \".ftn\" -type \"string\" \"%s\";", safe);
    Line(stream, 0, "connectAttr -f %s_File.outColor %s_Material.color;", l->outName, l->outName);
  }
}
