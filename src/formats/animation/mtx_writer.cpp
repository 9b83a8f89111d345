// Viewpoint scene writing: the scene file of a camera, one MTSInstance per
// object (flat, or nested along the layer tree with pivots) and one
// ObjectLoader per object; then the objects themselves, as Wavefront files
// written through the save dispatch beside the scene.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/vexabase.h"
#include "formats/animation/animation_settings.h"
#include "formats/animation/rwmtx.h"
#include "formats/kit/line_writer.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/xml_text.h"
#include "formats/kit/layer_chunks.h"
#include "geometry/geometry_part.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "io/write_plan.h"
#include "io/staged_files.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "model/keep_values.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/names.h"
#include "textures/textures_part.h"

TRwmtx* rwmtx = nullptr;

namespace {
// A comment may not hold "--" nor end with '-'; control characters would
// break the line.
std::string Comment_Text(const char* text) {
  std::string out;
  for (; text && *text; ++text) {
    char c = *text;
    if (static_cast<unsigned char>(c) < 32) c = ' ';
    if (c == '-' && !out.empty() && out.back() == '-') c = ' ';
    out += c;
  }
  if (!out.empty() && out.back() == '-') out.back() = ' ';
  return Xml_Escape(out.c_str());
}
}  // namespace

const char* TRwmtx::Num(int slot, const char* pattern, double value) {
  vexa_->Io().FormatOutFloat(numText_[slot], sizeof numText_[slot], pattern, value);
  return numText_[slot];
}

void TRwmtx::Put_Line(uint64_t stream, int level) {
  TVexaBase& v = *vexa_;
  if (!v.set.out.noIndent) Write_Indent(v, stream, level, '\t');
  Write_Line_Buffer(v, stream, nullptr);
}

bool TRwmtx::Layout_Tree() const { return vexa_->set.out.avatarOut || vexa_->set.out.hierarchyOutput; }

bool TRwmtx::Qualifies(tag_DXF_LAYER* layer, tag_DXF_DATA* first) {
  if (!layer->display) return false;
  bool mesh = false, lines = false;
  For_Layer_Chunks(*vexa_, layer, first, [&](tag_DXF_DATA* c) {
    mesh = mesh || Is_Mesh(c);
    lines = lines || Is_Lines(c);
  });
  return mesh || (vexa_->set.out.saveLines && lines);
}

// The name is also a file name: it keeps only letters, digits, '$', '-'
// and '_', so the scene's Path and the file written agree on every system.
void TRwmtx::SetInstanceName(tag_DXF_LAYER* layer) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!layer) {
    instanceName_[0] = 0;
    return;
  }
  // A grid is one object: named after the scene, as a single layer is.
  if (m->demActive || outLayerCount_ == 1 || v.set.out.oneObject) {
    my_strcpy(instanceName_, sizeof instanceName_, outName_);
  } else {
    char name[256];
    if (my_sprintf(name, sizeof name, "%s-%s", outName_, layer->outName) < 0) return;
    my_strcpy(instanceName_, sizeof instanceName_, name);
  }
  Check_For_Illegal_Characters(instanceName_);
}

void TRwmtx::Write_Setup(tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  v.Geometry().Mark_LayerCenter(first);
  if (v.Layers().LayerTreeDlg_LayersTree_GetCount() < 1 || outLayerCount_ < 2 || v.set.out.oneObject) v.set.out.hierarchyOutput = v.set.out.avatarOut = 0;
  bool pelvis = false;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) pelvis = pelvis || (l->display && l->origLD.avTag == 1);
  if (!pelvis) v.set.out.avatarOut = 0;
  if (!m->demActive && Layout_Tree() && v.Layers().LayerTreeDlg_LayersTree_GetCount() > 0) {
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      std::memcpy(l->centerMark, l->jointValues, sizeof l->centerMark);
  } else {
    v.set.out.hierarchyOutput = v.set.out.avatarOut = 0;
  }
  v.Layers().Set_All_OutName_Layer({.maxLength = 79, .letterStart = true});
}

void TRwmtx::Write_Head(uint64_t stream) {
  TVexaBase& v = *vexa_;
  char now[64] = {};
  my_FormatDateTime_Now(now, sizeof now);
  Line(stream, 0, "<?xml version=\"1.0\"?>\r\n");
  Line(stream, 0, "<!-- Viewpoint Experience Technology scene description file. -->\r\n");
  Line(stream, 0, "<!-- Created: %s -->\r\n", now);
  Line(stream, 0, "<!-- Creator: %s -->\r\n", Comment_Text(v.producerName.c_str()).c_str());
  Line(stream, 0, "<!-- Author: %s -->\r\n", Comment_Text(v.exportAuthorName).c_str());
  Line(stream, 0, "\r\n");
  Line(stream, 0, "<MTSScene Version=\"3\" >\r\n");
  Line(stream, 1, "<MTSSceneParms RenderMode=\"LightTexture\"  BlendShadow=\"1\"  EdgeBias=\"1\" />\r\n");
}

void TRwmtx::Write_Camera(uint64_t stream) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  double extent = 0, pivot[3];
  for (int k = 0; k < 3; ++k) {
    extent = std::max(extent, (m->modelMax[k] - m->modelMin[k]) * v.outputScale[k]);
    pivot[k] = (m->modelCentre[k] - m->drawingCentre[k]) * v.outputScale[k];
  }
  const char* p = v.vertOutFormatStr;
  Line(stream, 1, "<MTSCamera OrbitDist=\"%s\" >\r\n", Num(0, p, 1.5 * extent));
  // The scene's y axis is the model's z axis.
  Line(stream, 2, "<Pivot x=\"%s\"  y=\"%s\"  z=\"%s\" />\r\n", Num(1, p, pivot[0]), Num(2, p, pivot[2]),
       Num(3, p, pivot[1]));
  Line(stream, 2, "<ViewLocation x=\"0\"  y=\"0\"  z=\"4\" />\r\n");
  Line(stream, 1, "</MTSCamera>\r\n");
}

void TRwmtx::Write_MTSInstance(uint64_t stream, tag_DXF_LAYER* layer, int d, const tag_POYNT& offset) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!layer) return;
  const bool flat = !Layout_Tree();
  if (flat) {
    SetInstanceName(layer);
    Line(stream, 1 + d, "<MTSInstance Name=\"%s\" >\r\n", instanceName_);
  }
  const char* p = v.vertOutFormatStr;
  Line(stream, 2 + d, "<Transform>\r\n");
  Line(stream, 3 + d, "<Scale x=\"1\"  y=\"1\"  z=\"1\" />\r\n");
  Line(stream, 3 + d, "<Position x=\"%s\"  y=\"%s\"  z=\"%s\" />\r\n", Num(0, p, offset.x * v.outputScale[0]),
       Num(1, p, offset.z * v.outputScale[2]), Num(2, p, offset.y * v.outputScale[1]));
  Line(stream, 2 + d, "</Transform>\r\n");
  const tag_LAYERDATA& ld = layer->origLD;
  const double crease = std::clamp(double(ld.creaseAngle) * 180.0 / M_PI, 0.0, 180.0);
  const int cull = v.set.out.doubleSidedOut || ld.twoSided ? 0 : 1;
  Line(stream, 2 + d,
       "<MTSGeometry Name=\"Geo_%s\"  BackFaceDir=\"0\"  BackFaceCull=\"%d\"  CreaseAngle=\"%s\" />\r\n",
       instanceName_, cull, Num(3, v.attrOutFormatStr, crease));
  Line(stream, 2 + d, "<MTSMaterial ID=\"0\"  RenderMode=\"LightTexture\" >\r\n");
  const bool gridLayer = m->demActive && m->currentGrid && m->currentGrid->proxyLayer == layer;
  if (ld.textureName[0] && ((!m->demActive && layer->hasTexels) || gridLayer))
    Line(stream, 3 + d,
         "<MTSTextureMap Type=\"Diffuse\"  Name=\"%s_Txt_0\"  Filter=\"0\"  Mip=\"0\"  MipBias=\"1\"  HasAlpha=\"0\" "
         "/>\r\n",
         instanceName_);
  const char* a = v.attrOutFormatStr;
  Line(stream, 3 + d, "<MTSColor Type=\"Diffuse\"  r=\"%s\"  g=\"%s\"  b=\"%s\" />\r\n", Num(4, a, ld.diffuseRGB[0]),
       Num(5, a, ld.diffuseRGB[1]), Num(6, a, ld.diffuseRGB[2]));
  Line(stream, 2 + d, "</MTSMaterial>\r\n");
  if (flat) Line(stream, 1 + d, "</MTSInstance>\r\n");
}

void TRwmtx::Write_MTX_Node(uint64_t stream, TLayerTreeNode* node, int depth, const tag_POYNT& parentPoint) {
  TVexaBase& v = *vexa_;
  Walk_Layer_Tree(
      v, node, depth, parentPoint,
      [&](tag_DXF_LAYER* layer, int d, const tag_POYNT& parent, tag_POYNT* point) {
        SetInstanceName(layer);
        Line(stream, 1 + d, "<MTSInstance Name=\"%s\" >\r\n", instanceName_);
        // A layer that is off leaves an empty instance that only holds its children.
        if (layer && layer->display) {
          *point = {layer->centerMark[0], layer->centerMark[1], layer->centerMark[2]};
          Write_MTSInstance(stream, layer, d, {point->x - parent.x, point->y - parent.y, point->z - parent.z});
        }
        return true;
      },
      [&](int d) { Line(stream, 1 + d, "</MTSInstance>\r\n"); }, [&] { return Write_Failed(v); });
}

void TRwmtx::Write_MTSTimeElem(uint64_t stream, tag_DXF_LAYER* layer, int d) {
  SetInstanceName(layer);
  Line(stream, 1 + d, "<MTSTimeElem Type=\"ObjectLoader\"  On=\"1\"  Path=\"%s.obj\" >\r\n", Part_Name(layer).c_str());
  Line(stream, 2 + d, "<Target Name=\"MTSInstance.%s\" />\r\n", instanceName_);
  Line(stream, 1 + d, "</MTSTimeElem>\r\n");
}

namespace {
// The part files a scene file names in its "Path" attributes. Bounded: a
// scene is small beside its parts.
std::set<std::string> Mtx_Parts_Named_In(const char* scenePath) {
  std::set<std::string> names;
  std::error_code error;
  // Only a plain file is opened: opening a pipe would wait for a writer.
  if (!std::filesystem::is_regular_file(scenePath, error)) return names;
  const uintmax_t size = std::filesystem::file_size(scenePath, error);
  std::ifstream in(scenePath, std::ios::binary);
  if (error || !in) return names;
  std::string text(size_t(std::min<uintmax_t>(size, uintmax_t(16) << 20)), '\0');
  in.read(text.data(), std::streamsize(text.size()));
  text.resize(size_t(in.gcount()));
  const std::string key = "Path=\"";
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
    at += key.size();
    const size_t end = text.find('"', at);
    if (end == std::string::npos) break;
    names.insert(text.substr(at, end - at));
  }
  return names;
}

bool Mtx_File_Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// While a layer's part file is saved the model holds that layer and its
// chunks alone, so that each part costs its own chunks and not the whole
// model's. The layer is named by the output name the scene gave it: saved
// alone, it keeps that name.
class TPartModel {
 public:
  TPartModel(tag_OBJECT_DATA* m, tag_DXF_LAYER* l, const std::vector<tag_DXF_DATA*>& chunks)
      : m_(m), l_(l), chunks_(chunks), aside_(Set_Main_List_Aside(m)) {
    for (size_t i = 0; i < chunks.size(); ++i) {
      tag_DXF_DATA* c = chunks[i];
      links_.emplace_back(c->prev, c->next);
      c->prev = i ? chunks[i - 1] : nullptr;
      c->next = i + 1 < chunks.size() ? chunks[i + 1] : nullptr;
    }
    m->firstDXF = chunks.empty() ? nullptr : chunks.front();
    firstLayer_ = m->firstLayer, lastLayer_ = m->lastLayer, prev_ = l->prev, next_ = l->next;
    layerCount_ = m->layerCount;
    m->firstLayer = m->lastLayer = l;
    l->prev = l->next = nullptr;
    m->layerCount = 1;
    std::memcpy(name_, l->name, sizeof name_);
    my_strcpy(l->name, sizeof l->name, l->outName);
  }
  ~TPartModel() {
    std::memcpy(l_->name, name_, sizeof name_);
    l_->prev = prev_, l_->next = next_;
    m_->firstLayer = firstLayer_, m_->lastLayer = lastLayer_;
    m_->layerCount = layerCount_;
    for (size_t i = 0; i < chunks_.size(); ++i) std::tie(chunks_[i]->prev, chunks_[i]->next) = links_[i];
    Put_Main_List_Back(m_, aside_);
  }
  TPartModel(const TPartModel&) = delete;
  TPartModel& operator=(const TPartModel&) = delete;

 private:
  tag_OBJECT_DATA* m_;
  tag_DXF_LAYER* l_;
  const std::vector<tag_DXF_DATA*>& chunks_;
  const tag_MAIN_LIST_ASIDE aside_;
  std::vector<std::pair<tag_DXF_DATA*, tag_DXF_DATA*>> links_;
  tag_DXF_LAYER *firstLayer_, *lastLayer_, *prev_, *next_;
  int layerCount_;
  char name_[sizeof tag_DXF_LAYER::name];
};
}  // namespace

// The part files are named after the scene. A name whose ".obj" or ".mtl"
// is there already and was not written for this scene (its earlier scene
// file at the same path names it) is taken by something else: the part
// gets the first free name with a number added, so no other file is lost.
void TRwmtx::Plan_Part_Files(const std::set<std::string>& earlier, const std::vector<tag_DXF_LAYER*>& layers) {
  TVexaBase& v = *vexa_;
  parts_.clear();
  std::set<std::string> taken;
  std::vector<std::string> numbered;
  for (tag_DXF_LAYER* l : layers) {
    if (l) {
      SetInstanceName(l);
    } else {
      my_strcpy(instanceName_, sizeof instanceName_, outName_);
      Check_For_Illegal_Characters(instanceName_);
    }
    const std::string base = instanceName_;
    std::string name = base;
    for (int k = 1; k < 100000; ++k) {
      char full[520];
      const bool ours = earlier.count(name + ".obj") > 0;
      bool free = !taken.count(name) && !name.empty();
      // Nor is a file this run read or wrote before, the scene's own or not.
      for (const char* ext : {".obj", ".mtl"})
        if (free && my_fnmerge(full, sizeof full, outDrive_, outDir_, name.c_str(), ext) >= 0)
          free = (ours || !Mtx_File_Exists(full)) && Run_Touches(v, full).empty();
      if (free) break;
      name = base + "_" + std::to_string(k);
    }
    taken.insert(name);
    parts_.emplace(l, name);
    if (name != base && !base.empty())
      for (const char* ext : {".obj", ".mtl"}) {
        char wanted[520];
        if (my_fnmerge(wanted, sizeof wanted, outDrive_, outDir_, base.c_str(), ext) >= 0)
          numbered.push_back(std::string(wanted) + " (a part file of the scene) as " + name + ext);
      }
  }
  Say_Numbered(v, numbered);
}

std::string TRwmtx::Part_Name(const tag_DXF_LAYER* layer) const {
  const auto it = parts_.find(layer);
  return it == parts_.end() ? instanceName_ : it->second;
}

// One ".obj" file, through the save dispatch. The dispatch's per-save state
// belongs to the save of the scene around this one, so it is set aside and
// put back.
bool TRwmtx::Save_Obj(const std::string& name) {
  TVexaBase& v = *vexa_;
  if (name.empty() || my_fnmerge(v.outputPath, sizeof v.outputPath, outDrive_, outDir_, name.c_str(), ".obj") < 0)
    return false;
  std::vector<TIoPart::StagedFile> staged = std::move(v.Io().stagedFiles);
  v.Io().stagedFiles.clear();
  TKeepValues kept;
  kept.Set(v.Io().watchOutputOpen, 0);
  kept.Keep(v.Io().outputOpenTried), kept.Keep(v.Io().outputOpenedBySave), kept.Keep(v.Io().outputWriteFailures);
  kept.Keep(v.lastWriteResult);
  // What a part leaves out is said once, by the scene's save.
  kept.Set(v.Model().picturesLeftOut.held, v.Model().picturesLeftOut.held + 1);
  v.Io().Do_Save_Other_Files();
  const bool ok = v.errorCount == 0;
  v.Io().stagedFiles = std::move(staged);
  return ok;
}

bool TRwmtx::Write_Payload(const std::vector<tag_DXF_LAYER*>& objects) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  v.set.out.outputType = kOutObj;
  v.Set_exportFlag();
  v.Set_maxIndexFlag();
  v.unattendedRun = 1;
  if (!m->demActive && v.set.out.oneObject) {
    my_strcpy(instanceName_, sizeof instanceName_, outName_);
    Check_For_Illegal_Characters(instanceName_);
    return Save_Obj(Part_Name(objects.empty() ? nullptr : objects.front()));
  }
  tag_DXF_LAYER* gridLayer = m->demActive && m->currentGrid ? m->currentGrid->proxyLayer : nullptr;
  std::vector<std::pair<tag_DXF_LAYER*, int>> was;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    was.emplace_back(l, l->display);
    l->display = 0;
  }
  const std::unordered_set<const tag_DXF_LAYER*> loaded(objects.begin(), objects.end());
  const TChunksByLayer chunks(m->firstDXF);
  bool ok = true;
  for (auto [l, on] : was) {
    if (m->demActive ? l != gridLayer : !on) continue;
    // A layer the scene does not load (points alone) gets no file: the
    // save says what it left out.
    if (!m->demActive && !loaded.count(l)) continue;
    l->display = 1;
    SetInstanceName(l);
    if (Layout_Tree()) std::memcpy(m->drawingCentre, l->centerMark, sizeof m->drawingCentre);
    bool saved;
    if (m->demActive || chunks.Of(l).empty()) {
      saved = Save_Obj(Part_Name(l));
    } else {
      const TPartModel part(m, l, chunks.Of(l));
      saved = Save_Obj(Part_Name(l));
    }
    if (!saved) ok = false;
    l->display = 0;
  }
  for (auto [l, on] : was) l->display = on;
  return ok;
}

void TRwmtx::Write_MTX_File(const char* path, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!path || !*path || !first) return;
  v.lastWriteResult = 0;
  v.errorCount = 0;
  outLayerCount_ = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (l->display) ++outLayerCount_;
  if (!outLayerCount_) return;
  // Read before the scene is replaced: the parts its earlier version names.
  const std::set<std::string> earlierParts = Mtx_Parts_Named_In(path);
  TExportScope out(v);
  // Everything the scene and its payload switch comes back on every way out.
  out.Keep(v.set.out.hierarchyOutput);
  out.Keep(v.set.out.avatarOut);
  out.Keep(m->drawingCentre);
  out.Keep(v.set.out.outputType);
  out.Keep(v.exportFileKind);
  out.Keep(v.unattendedRun);
  out.Keep(v.outputPath);
  out.Set(v.companionSave, 1);
  if (!out.Open(path)) {
    ++v.errorCount;  // the open has said why
    return;
  }
  const uint64_t stream = out.Handle();
  v.Display_OutMsg1("Writing MTX File");
  my_fnsplit(path, outDrive_, sizeof outDrive_, outDir_, sizeof outDir_, outName_, sizeof outName_, outExt_,
             sizeof outExt_);
  out.Prepare(kKindViewpoint, first);
  Write_Setup(first);
  Write_Head(stream);
  TLayerTreeNode* root = v.Layers().LayerTreeDlg_LayersTree_GetFirstNode();
  rootOffset_ = {0, 0, 0};
  if (Layout_Tree() && root) {
    double* origin = m->drawingCentre;
    origin[0] = origin[1] = origin[2] = 0;
    if (v.set.out.avatarOut)
      for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
        if (l->origLD.avTag == 1) {
          origin[0] = l->centerMark[0];
          origin[1] = l->centerMark[1];
          origin[2] = v.set.out.avatarLocation == 1 ? m->modelMin[2] : l->centerMark[2];
          break;
        }
    if (tag_DXF_LAYER* l = v.Layers().aka_Get_Layer_From_Node_Data(root))
      rootOffset_ = {(l->centerMark[0] - origin[0]) * v.outputScale[0], (l->centerMark[1] - origin[1]) * v.outputScale[1],
                     (l->centerMark[2] - origin[2]) * v.outputScale[2]};
  }
  Write_Camera(stream);
  tag_DXF_LAYER* gridLayer = m->demActive && m->currentGrid ? m->currentGrid->proxyLayer : nullptr;
  std::vector<tag_DXF_LAYER*> objects;
  if (m->demActive) {
    if (gridLayer) objects.push_back(gridLayer);
  } else {
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      if (Qualifies(l, first)) {
        objects.push_back(l);
        if (v.set.out.oneObject) break;
      }
  }
  std::vector<tag_DXF_LAYER*> partLayers;  // one part file each, as the payload writes them
  if (m->demActive) {
    if (gridLayer) partLayers.push_back(gridLayer);
  } else if (v.set.out.oneObject) {
    partLayers.push_back(objects.empty() ? nullptr : objects.front());
  } else {
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      if (l->display) partLayers.push_back(l);
  }
  Plan_Part_Files(earlierParts, partLayers);
  if (m->demActive) {
    if (gridLayer) Write_MTSInstance(stream, gridLayer, 0, {0, 0, 0});
  } else if (Layout_Tree() && root) {
    const tag_POYNT origin{m->drawingCentre[0], m->drawingCentre[1], m->drawingCentre[2]};
    Write_MTX_Node(stream, root, 0, origin);
  } else {
    for (tag_DXF_LAYER* l : objects) Write_MTSInstance(stream, l, 0, {0, 0, 0});
  }
  for (tag_DXF_LAYER* l : objects) Write_MTSTimeElem(stream, l, 0);
  if (v.set.out.avatarOut && v.set.anim.writeAnim) Write_MTX_Frames(stream);
  Line(stream, 0, "</MTSScene>\r\n");
  const bool sceneOk = v.lastWriteResult >= 0 && v.errorCount == 0;
  if (sceneOk && std::strlen(path) < 260) my_strcpy(m->saveName, sizeof m->saveName, path);
  out.Close();
  // Each ".obj" save starts its own error count: the scene's must survive it.
  const int sceneErrors = v.errorCount + (v.lastWriteResult < 0 ? 1 : 0);
  const bool payloadOk = Write_Payload(objects);
  v.errorCount = sceneErrors + (payloadOk ? 0 : 1);
  v.Display_OutMsg1(".");
}
