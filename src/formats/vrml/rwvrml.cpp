// The VRML reader's driver: the content test, the read from a path to
// finished layers, and the passes after the build (axis turn, cameras,
// lights, layer names).
#include "formats/vrml/rwvrml.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/vexabase.h"
#include "avatars/avatars_part.h"
#include "edit/edit_settings.h"
#include "extrude/letter_source.h"
#include "formats/kit/mesh_common.h"
#include "formats/kit/not_read.h"
#include "formats/vrml/rwvrml_walk.h"
#include "formats/vrml/vrml_settings.h"
#include "io/filescope.h"
#include "io/inmem_buffer.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/setting_scope.h"
#include "model/storage_part.h"

TRwvrml* rwvrml = nullptr;

TRwvrml::TRwvrml(TVexaBase* core) : vexa_(core) {}
TRwvrml::~TRwvrml() = default;

int TRwvrml::Header_Version(const char* text, int64_t size) {
  // The first line that is not empty.
  int64_t at = 0;
  while (at < size) {
    int64_t end = at;
    while (end < size && text[end] != '\n' && text[end] != '\r') ++end;
    if (end > at) {
      const char* line = text + at;
      const int64_t len = end - at;
      if (len >= 16 && my_strnicmp(line, "#VRML V1.0 ascii", 16) == 0) return 0;
      if (len >= 15 && my_strnicmp(line, "#VRML V2.0 utf8", 15) == 0) return 1;
      if (len >= 18 && std::memcmp(line, "\xEF\xBB\xBF", 3) == 0 && my_strnicmp(line + 3, "#VRML V2.0 utf8", 15) == 0)
        return 1;
      return -1;
    }
    at = end + 1;
  }
  return -1;
}

int TRwvrml::Is_It_VRML(uint64_t stream) {
  TVexaBase& v = *vexa_;
  if (!stream) return 0;
  v.Io().MyFileRewind(stream, nullptr);
  v.lastReadChar = 0;
  // The first non-empty line, as the line reader gives it.
  for (int i = 0; i < 1000 && v.lastReadChar != -1; ++i) {
    v.lineBuffer[0] = 0;
    v.Io().Read_Ascii_Line(stream, v.lineBuffer, int(sizeof v.lineBuffer), nullptr);
    v.lineBuffer[sizeof v.lineBuffer - 1] = 0;
    if (!v.lineBuffer[0]) continue;
    const int version = Header_Version(v.lineBuffer, int64_t(std::strlen(v.lineBuffer)));
    v.Io().MyFileRewind(stream, nullptr);
    if (version < 0) return 0;
    vrmlVersion = version;
    return 1;
  }
  v.Io().MyFileRewind(stream, nullptr);
  return 0;
}

void TRwvrml::Do_vrmlSetup() {
  lineNumber = 0;
  currentNode = nullptr;
  expectedFieldType = kSFNode;
  defName.clear();
  protoReplayDepth = 0;
  replaying.clear();
  instances_.clear();
  inlineDepth = 0;
  openFiles.clear();
  nodeList.clear();
  defList.clear();
  protoList.clear();
  retiredProtos_.clear();
  protoNodes_.clear();
  inlined_.clear();
  roots.clear();
  stopped_ = false;
}

void TRwvrml::Do_vrmlCleanup() {
  Do_vrmlSetup();
  nodeList.shrink_to_fit();
}

namespace {
// VRML's Y-up to the model's Z-up: (x, y, z) becomes (x, -z, y).
void Turn(double* p) {
  const double y = p[1], z = p[2];
  p[1] = -z;
  p[2] = y;
}
void Turn(float* p) {
  const float y = p[1], z = p[2];
  p[1] = -z;
  p[2] = y;
}

// A world with a "pelvis" is an avatar: its body parts take the joint
// names and numbers.
void Name_Joints(TVexaBase& v, const std::vector<tag_DXF_LAYER*>& layers) {
  if (!v.Avatars().seqTagNames || !v.Avatars().avTagNames || v.Avatars().seqTagNamesCount < 2) return;
  bool pelvis = false;
  for (const tag_DXF_LAYER* l : layers) pelvis = pelvis || my_stricmp(l->name, v.Avatars().seqTagNames[1]) == 0;
  if (!pelvis) return;
  const int count = std::min({82, v.Avatars().seqTagNamesCount, v.Avatars().avTagNamesCount});
  for (tag_DXF_LAYER* l : layers) Mesh_Tag_Joint(v, l, v.Avatars().avTagNames, count);
}

// The read's layers in the layer tree, each under its parent's node.
void Add_Tree_Nodes(TVexaBase& v, std::vector<tag_DXF_LAYER*> layers) {
  std::stable_sort(layers.begin(), layers.end(),
                   [](const tag_DXF_LAYER* a, const tag_DXF_LAYER* b) { return a->hierarchyLevel < b->hierarchyLevel; });
  std::unordered_map<const tag_DXF_LAYER*, TLayerTreeNode*> nodes;
  for (tag_DXF_LAYER* l : layers) {
    auto parent = l->parent ? nodes.find(l->parent) : nodes.end();
    nodes[l] = parent != nodes.end() ? v.Layers().LayerTreeDlg_LayersTree_AddChildObject(parent->second, l)
                                     : v.Layers().LayerTreeDlg_LayersTree_AddObject(nullptr, l);
  }
}

bool Near(const float* a, const float* b, int n, double eps) {
  for (int k = 0; k < n; ++k)
    if (!(std::fabs(double(a[k]) - b[k]) < eps)) return false;
  return true;
}
}  // namespace

void TRwvrml::Read_VRML_File(const char* path) {
  TVexaBase& v = *vexa_;
  tag_INMEM_BUFFER buf = {};
  TReadScope file(v, path, &buf);
  if (!file.Enter(kKindVrml)) return;
  const uint8_t* data = file.Bytes();
  const int64_t size = file.Byte_Count();
  v.set.edit.inputUnits = 2;  // VRML is in metres
  Do_vrmlSetup();
  // The family fonts may have changed since the last read.
  if (letters)
    for (int slot = 1; slot <= 12; ++slot) letters->Free_TTF_Letters(slot);
  v.vrmlFaceColor = 0;
  char* real = realpath(path, nullptr);
  const std::string canonical = real ? real : path;
  std::free(real);
  openFiles.push_back(canonical);
  const size_t slash = canonical.find_last_of('/');
  topFolder = slash == std::string::npos ? std::string(".") : canonical.substr(0, slash);

  tag_VRML_SOURCE src;
  src.text = reinterpret_cast<const char*>(data);
  src.size = size;
  Read_VRML_Line(src);  // the header line is never tokenised
  src.line.clear();
  Do_Read_File(src, 1, &roots);
  file.Close();

  tag_OBJECT_DATA* m = v.currentModel;
  vrml::TVrmlBuild build(*this, v);
  bool built = false;
  {
    const auto kind = Switch_For(v.importFileKind, kKindVrml);
    // A world that did not parse builds nothing: a held model stays as it was.
    built = !stopped_ && !v.errorCount && build.Run(roots);
  }
  const std::vector<tag_DXF_DATA*>& made = build.Made();
  if (built) m->readAsType = vrmlVersion ? kOutVrml2 : kOutVrml1;
  if (built) {
    Mesh_InMsg(v, "Building Geometry");
    // The model's axes: every vertex turned, every face's first and third
    // corners exchanged so that it keeps facing the same way.
    for (tag_DXF_DATA* c : made) {
      for (int i = 0; c->vertexs && i < c->vertexCount; ++i) {
        tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
        double q[3] = {p->x, p->y, p->z};
        Turn(q);
        p->x = q[0], p->y = q[1], p->z = q[2];
      }
      for (int i = 0; c->faces && i < c->faceCount; ++i) {
        tag_CONNECT* f = Get_Connect(c->faces, i);
        std::swap(f->verts[0], f->verts[2]);
        if (tag_FACE_CORNERS* x = Has_Face_Extras(c->faces) ? Face_Extra_Set(c->faces, i) : nullptr) {
          std::swap(x->uv[0], x->uv[2]);
          std::swap(x->normals[0], x->normals[2]);
          for (auto& n : x->normals) Turn(n);
        }
        if (Has_Face_Colours(c->faces))
          if (tag_FACE_COLOURS* colours = Face_Colours_Set(c->faces, i)) std::swap((*colours)[0], (*colours)[2]);
        v.Meshops().Check_Face_Edge_Vertex_Order(f, c);
      }
    }
    std::unordered_set<const tag_DXF_LAYER*> turned;
    for (tag_DXF_DATA* c : made)
      if (c->layer && turned.insert(c->layer).second) {
        Turn(c->layer->jointValues);
        Turn(c->layer->position);
        c->layer->used = c->layer->display = 1;
      }
    // Cameras from the viewpoints.
    for (const vrml::Camera& vc : build.Cameras()) {
      tag_SCENE_CAMERA* c = v.Storage().Alloc_Scene_Camera();
      if (!c || v.errorCount) break;
      vrml::Mat t = vrml::Mat::Identity(), ti = vrml::Mat::Identity();
      t.m[1][1] = 0, t.m[1][2] = -1, t.m[2][1] = 1, t.m[2][2] = 0;
      ti.m[1][1] = 0, ti.m[1][2] = 1, ti.m[2][1] = -1, ti.m[2][2] = 0;
      vrml::Axis_Angle(t * vc.rotation * ti, c->orientation);
      c->fieldOfView = vc.fieldOfView;
      std::copy(vc.position, vc.position + 3, c->position);
      Turn(c->position);
      my_strcpy(c->name, sizeof c->name, vc.name);
    }
    // Lights; a light like an earlier one of its kind, at about its place, is
    // the same light written twice. One brighter or switched otherwise is
    // another light.
    const std::vector<vrml::Light>& lights = build.Lights();
    const double merge = std::fabs(double(v.set.vrml.vrmlLightsMergeDistance));
    for (size_t i = 0; i < lights.size(); ++i) {
      const vrml::Light& l = lights[i];
      bool duplicate = false, samePlace = false;
      for (size_t k = 0; k < i && !duplicate; ++k) {
        const vrml::Light& e = lights[k];
        duplicate = e.kind == l.kind && Near(&e.ambient, &l.ambient, 1, 1e-6) &&
                    Near(e.attenuation, l.attenuation, 3, 1e-6) && Near(&e.beamWidth, &l.beamWidth, 1, 1e-6) &&
                    Near(e.color, l.color, 3, 1e-6) && Near(&e.cutOff, &l.cutOff, 1, 1e-6) &&
                    Near(e.direction, l.direction, 3, 1e-6) && Near(e.location, l.location, 3, merge + 1e-12) &&
                    Near(&e.radius, &l.radius, 1, 1e-6) && Near(&e.intensity, &l.intensity, 1, 1e-6) &&
                    e.on == l.on;
        samePlace = duplicate && Near(e.location, l.location, 3, 1e-12);
      }
      // One apart from the other only by the stored merge distance is said.
      if (duplicate && !samePlace) ++v.Io().readOptionsUsed.lightsMerged;
      if (duplicate) continue;
      tag_SCENE_LIGHT* s = v.Storage().Alloc_Scene_Light();
      if (!s) continue;
      s->kind = l.kind;
      s->on = l.on;
      std::copy(l.direction, l.direction + 3, s->direction);
      // Such a light unmoved by any transform is already in the model's axes.
      if (l.kind == 1 && v.set.vrml.madeByChiefArchitect && !l.transformed) {
        const float y = s->direction[1];
        s->direction[1] = s->direction[2];
        s->direction[2] = -y;
      }
      Turn(s->direction);
      std::copy(l.color, l.color + 3, s->color);
      s->intensity = l.intensity;
      s->ambientIntensity = l.ambient;
      s->radius = l.radius;
      s->cutOffAngle = float(l.cutOff * 180.0 / M_PI);
      s->beamWidth = float(l.beamWidth * 180.0 / M_PI);
      std::copy(l.attenuation, l.attenuation + 3, s->attenuation);
      for (int k = 0; k < 3; ++k) s->position[k] = l.location[k];
      Turn(s->position);
      if (v.errorCount) break;
    }
    // A VRML 1.0 world's cameras and lights are read past: said once.
    const std::string notRead = Cameras_And_Lights_Not_Read(build.Cameras_Not_Read(), build.Lights_Not_Read());
    if (!notRead.empty() && !v.errorCount && !made.empty())
      v.aka_MessageBox(notRead.c_str(), "VRML File Read", MB_ICONINFORMATION);
    v.Model().Remove_Unused_Layers(kKeepLayerNode);
    v.Layers().Assemble_Layer_Names();
    std::vector<tag_DXF_LAYER*> kept;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      if (turned.count(l)) kept.push_back(l);
    Name_Joints(v, kept);
    build.Assign_Parents(kept);
    if (m->layerTreeDlg) Add_Tree_Nodes(v, kept);
    if (m->layerTreeDlg) v.Layers().LayerTreeDlg_LayersTree_SetNames();
    if (!v.errorCount && m->firstDXF) v.Model().Set_DXF_Pens_After_Read();
    if (!v.errorCount) v.Meshops().Check_VNormals_After_Read();
    // Coincident points of a world are kept as the world gives them.
    v.skipWeldOnce = 1;
  }
  Do_vrmlCleanup();
  Mesh_InMsg(v, ".");
}
