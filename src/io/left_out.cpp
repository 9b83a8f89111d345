// The left-out step of a save: one pass over what the model holds, then one
// item for each kind the written files do not hold, with the reason drawn
// from the output type's facts and the export options; items of one reason
// share it, and the whole is said in one sentence.
#include "io/left_out.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "avatars/av_animation.h"
#include "formats/animation/animation_settings.h"
#include "formats/kit/output_settings.h"
#include "io/format_table.h"
#include "io/formattables.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "model/mystring.h"
#include "model/small_records.h"

bool Writes_Lines(int kind) { return !Kind_Writes(kind, kWriteOnlyFaces | kWriteNoLines); }
bool Writes_Clouds(int kind) { return !Kind_Writes(kind, kWriteOnlyFaces | kWriteNoClouds); }

TChunkSort Sort_Of(const tag_DXF_DATA* c) {
  if (c->vertexCount <= 0) return TChunkSort::kEmpty;
  if (c->faces && c->faceCount > 0) return TChunkSort::kMesh;
  if (c->edges && c->edgeCount > 0) return TChunkSort::kLines;
  return TChunkSort::kPoints;
}

namespace {
// Elements of one sort, and the layers they lie on.
struct TLeftOut {
  long count = 0;
  std::vector<const tag_DXF_LAYER*> layers;
  void Add(long n, const tag_DXF_LAYER* l) {
    count += n;
    if (std::find(layers.begin(), layers.end(), l) == layers.end()) layers.push_back(l);
  }
};

// "(layer PTS)", "(2 layers)".
std::string On_Layers(const std::vector<const tag_DXF_LAYER*>& layers) {
  if (layers.size() == 1) return std::string("(layer ") + layers.front()->name + ")";
  return "(" + std::to_string(layers.size()) + " layers)";
}

// "30 points (layer PTS)", "58 lines (2 layers)".
std::string Counted(long n, const char* one, const char* many, const std::vector<const tag_DXF_LAYER*>& layers) {
  return std::to_string(n) + " " + (n == 1 ? one : many) + " " + On_Layers(layers);
}

// "a, b and c".
std::string Listed(const std::vector<std::string>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
  return text;
}

// What the model holds, of the kinds a save may leave out: the shown
// layers' elements and data, the hidden layers, the scene, the tree and
// the animation.
struct THeld {
  TLeftOut faces, lines, points, pictured, textured, coloured, normalled, pointColoured;
  std::set<std::string> pictures;
  struct THidden {
    std::string name;
    long faces = 0, lines = 0, points = 0;
  };
  std::vector<THidden> hidden;
  long cameras = 0, lights = 0;
  int treeLevels = 0, animationFrames = 0;
  bool avatar = false;  // a shown layer is an avatar's pelvis
};

void Count_Layer_Data(const tag_OBJECT_DATA* m, THeld& held) {
  for (const tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    const tag_DXF_LAYER* l = c->layer;
    if (!l) continue;
    const TChunkSort sort = Sort_Of(c);
    if (!l->display) {
      auto it = std::find_if(held.hidden.begin(), held.hidden.end(), [&](const THeld::THidden& h) { return h.name == l->name; });
      if (sort == TChunkSort::kEmpty) continue;
      if (it == held.hidden.end()) it = held.hidden.insert(held.hidden.end(), THeld::THidden{l->name});
      if (sort == TChunkSort::kMesh) it->faces += c->faceCount;
      if (sort == TChunkSort::kLines) it->lines += c->edgeCount;
      if (sort == TChunkSort::kPoints) it->points += c->vertexCount;
      continue;
    }
    if (sort == TChunkSort::kMesh) {
      held.faces.Add(c->faceCount, l);
      if (c->hasNormals) held.normalled.Add(1, l);
    }
    if (sort == TChunkSort::kLines) held.lines.Add(c->edgeCount, l);
    if (sort == TChunkSort::kPoints) {
      held.points.Add(c->vertexCount, l);
      if (c->cloudColors && c->cloudColorCount > 0) held.pointColoured.Add(1, l);
    }
  }
  // A layer's picture, texture places and corner colours go with its faces.
  for (const tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    if (!l->display || std::find(held.faces.layers.begin(), held.faces.layers.end(), l) == held.faces.layers.end()) continue;
    if (l->origLD.textureName[0]) {
      held.pictures.insert(std::string(l->origLD.textureName) + l->origLD.textureExt);
      held.pictured.Add(1, l);
    }
    if (l->hasTexels) held.textured.Add(1, l);
    if (l->hasVertexColors) held.coloured.Add(1, l);
    held.avatar = held.avatar || l->origLD.avTag == 1;
  }
}

THeld What_The_Model_Holds(TVexaBase& v) {
  const tag_OBJECT_DATA* m = v.currentModel;
  THeld held;
  Count_Layer_Data(m, held);
  for (const tag_SCENE_CAMERA* c = m->sceneCameras; c; c = c->next) ++held.cameras;
  for (const tag_SCENE_LIGHT* l = m->sceneLights; l; l = l->next) ++held.lights;
  if (TLayerTree* tree = v.Layers().LayersTree())
    for (TLayerTreeNode* n = tree->GetFirstNode(); n; n = tree->GetNext(n)) {
      int levels = 0;
      for (const TLayerTreeNode* p = n; p; p = p->parent) levels += p->data != nullptr;
      held.treeLevels = std::max(held.treeLevels, levels);
    }
  held.animationFrames = Av_Animation_Frames(v);
  return held;
}

// One thing left out and why; items of one reason are said together.
struct TItem {
  std::string what, why;
};

// The output type's name in a reason: its kind's name when the kind has
// several types that all carry the same ("Imagine", "DirectX"), else the
// type's own label ("3D Studio (ASCII)", "Wavefront").
std::string Name_For(TVexaBase& v, int kind, int type) {
  const char* kindName = Kind_Row(kind).dialogName;
  int siblings = 0;
  for (int t = 0; t < kOutputTypes && kindName; ++t) {
    if (Output_Row(t).kind != kind || t == type) continue;
    if (Output_Row(t).carries != Output_Row(type).carries || Output_Row(t).lacks != Output_Row(type).lacks)
      return Output_Type_Label(v, type);
    ++siblings;
  }
  return siblings && kindName ? kindName : Output_Type_Label(v, type);
}

// Why a kind the type's files never carry is left out: "<type> holds none"
// only where its format cannot hold the kind, else "the <type> writer
// writes none of them".
struct TNoneWords {
  const char* holds;
  const char* writes;
};
constexpr TNoneWords kNoneOfThem = {" holds none", " writer writes none of them"};
std::string Not_Carried(TVexaBase& v, int kind, int type, unsigned lack, TNoneWords words = kNoneOfThem) {
  const std::string name = Name_For(v, kind, type);
  return Output_Lacks(type, lack) ? name + words.holds : "the " + name + words.writes;
}

// The reason of a kind the type carries while `option` is ticked: none when
// it is, "tick ..." when not; why not when the type never does.
struct TCarried {
  bool written;
  std::string why;
};
TCarried Carried(TVexaBase& v, int kind, int type, unsigned fact, unsigned always, bool option, const char* tick,
                 unsigned lack, TNoneWords words = kNoneOfThem) {
  if (Output_Carries(type, always) || (Output_Carries(type, fact) && option)) return {true, {}};
  if (Output_Carries(type, fact)) return {false, std::string("tick ") + tick};
  return {false, Not_Carried(v, kind, type, lack, words)};
}

// The colours of a cloud's points: as they are while Vertex Colors is
// ticked, or as one part per colour while VColor Divide is.
TCarried Point_Colours_Carried(TVexaBase& v, int kind, int type) {
  const bool exact = Output_Carries(type, kCarriesPointColors);
  const bool divided = Output_Carries(type, kCarriesPointColorsDivided);
  if (Output_Carries(type, kCarriesPointColorsAlways) || (exact && v.set.out.vertexColorsOut) ||
      (divided && v.set.out.vColorDivide))
    return {true, {}};
  if (exact) return {false, "tick Vertex Colors to write them"};
  if (divided) return {false, "tick VColor Divide to write them"};
  return {false, Not_Carried(v, kind, type, kLacksPointColors)};
}

// Why the kind's writer writes no lines or no points: "<kind> holds only
// faces" or "... holds no points" where the format cannot hold them, else
// "the <kind> writer writes ...".
std::string Elements_Not_Written(const std::string& name, int kind, int type, bool points) {
  const bool lines = !Writes_Lines(kind), clouds = !Writes_Clouds(kind);
  const bool lacks = Output_Lacks(type, points ? kLacksPoints : kLacksLines);
  const bool both = lines && clouds && Output_Lacks(type, kLacksPoints) == Output_Lacks(type, kLacksLines);
  const char* what = both ? "only faces" : points ? "no points" : "no lines";
  return lacks ? name + " holds " + what : "the " + name + " writer writes " + what;
}

// Faces, lines and points: the kind's writer facts and the Lines and Point
// Cloud options. XYZ writes every corner as a point and says so.
void Elements_Left_Out(TVexaBase& v, int kind, int type, const THeld& held, std::vector<TItem>& items) {
  const char* name = Kind_Row(kind).dialogName ? Kind_Row(kind).dialogName : Output_Type_Label(v, type);
  if (kind == kKindXyz) {
    std::vector<std::string> what;
    if (held.faces.count) what.push_back(Counted(held.faces.count, "face", "faces", held.faces.layers));
    if (held.lines.count) what.push_back(Counted(held.lines.count, "line", "lines", held.lines.layers));
    if (!what.empty())
      items.push_back({Listed(what) + (held.faces.count + held.lines.count == 1 ? ", its" : ", their") +
                           " corners written as points",
                       std::string(name) + " holds only points"});
    return;
  }
  if (held.points.count && (!Writes_Clouds(kind) || !v.set.out.savePointCloud))
    items.push_back({Counted(held.points.count, "point", "points", held.points.layers),
                     Writes_Clouds(kind) ? "tick Point Cloud to write them"
                                         : Elements_Not_Written(name, kind, type, true)});
  if (held.lines.count && (!Writes_Lines(kind) || !v.set.out.saveLines))
    items.push_back({Counted(held.lines.count, "line", "lines", held.lines.layers),
                     Writes_Lines(kind) ? "tick Lines to write them" : Elements_Not_Written(name, kind, type, false)});
}

// "1 hidden layer (OFF, 1 face)", "2 hidden layers (A and B: 3 faces and 2 lines)".
void Hidden_Left_Out(const THeld& held, std::vector<TItem>& items) {
  if (held.hidden.empty()) return;
  long faces = 0, lines = 0, points = 0;
  std::vector<std::string> names;
  for (const THeld::THidden& h : held.hidden) {
    faces += h.faces, lines += h.lines, points += h.points;
    if (names.size() < 4) names.push_back(h.name);
  }
  if (held.hidden.size() > names.size()) names.push_back(std::to_string(held.hidden.size() - names.size()) + " more");
  std::vector<std::string> parts;
  if (faces) parts.push_back(std::to_string(faces) + (faces == 1 ? " face" : " faces"));
  if (lines) parts.push_back(std::to_string(lines) + (lines == 1 ? " line" : " lines"));
  if (points) parts.push_back(std::to_string(points) + (points == 1 ? " point" : " points"));
  const size_t n = held.hidden.size();
  items.push_back({std::to_string(n) + (n == 1 ? " hidden layer (" : " hidden layers (") + Listed(names) +
                       (n == 1 ? ", " : ": ") + Listed(parts) + ")",
                   ""});
}

// The cameras and lights a read kept in the model.
void Scene_Left_Out(TVexaBase& v, int kind, int type, const THeld& held, std::vector<TItem>& items) {
  if ((!held.cameras && !held.lights) || Output_Carries(type, kCarriesScene)) return;
  std::vector<std::string> what;
  if (held.cameras) what.push_back(std::to_string(held.cameras) + (held.cameras == 1 ? " camera" : " cameras"));
  if (held.lights) what.push_back(std::to_string(held.lights) + (held.lights == 1 ? " light" : " lights"));
  items.push_back({Listed(what) + " of the model", Not_Carried(v, kind, type, kLacksScene)});
}

// Pictures and texture places, corner colours and normals of the shown layers.
void Layer_Data_Left_Out(TVexaBase& v, int kind, int type, const THeld& held, std::vector<TItem>& items) {
  const bool uv = v.set.out.uvOut != 0;
  const TCarried pictures =
      Carried(v, kind, type, kCarriesPictures, kCarriesPicturesAlways, uv, "UV to write them", kLacksPictures);
  const TCarried places = Carried(v, kind, type, kCarriesUv, 0, uv, "UV to write them", kLacksUv);
  const long n = long(held.pictures.size());
  const std::string counted = std::to_string(n) + (n == 1 ? " picture" : " pictures");
  if (n && !pictures.written && held.textured.count && !places.written && pictures.why == places.why) {
    items.push_back({counted + (n == 1 ? " and its texture places " : " and their texture places ") +
                         On_Layers(held.pictured.count >= held.textured.count ? held.pictured.layers : held.textured.layers),
                     pictures.why});
  } else {
    if (n && !pictures.written) items.push_back({counted + " " + On_Layers(held.pictured.layers), pictures.why});
    if (held.textured.count && !places.written)
      items.push_back({"the texture places " + On_Layers(held.textured.layers), places.why});
  }
  // XYZ writes the colours of corners and points as its own option asks.
  const bool xyzRgb = v.set.out.xyzPlusRgb && !v.set.out.xyzFormat;
  const TCarried xyzColours = {xyzRgb, xyzRgb                ? ""
                                       : v.set.out.xyzFormat ? "binary XYZ holds none"
                                                             : "tick XYZ Plus RGB to write them"};
  const TCarried colours = kind == kKindXyz ? xyzColours
                           : Carried(v, kind, type, kCarriesColors, 0, v.set.out.vertexColorsOut != 0,
                                     "Vertex Colors to write them", kLacksColors);
  if (held.coloured.count && !colours.written)
    items.push_back({"the corner colours " + On_Layers(held.coloured.layers), colours.why});
  const TCarried points = kind == kKindXyz ? xyzColours : Point_Colours_Carried(v, kind, type);
  if (held.pointColoured.count && (kind == kKindXyz || (Writes_Clouds(kind) && v.set.out.savePointCloud)) &&
      !points.written)
    items.push_back({"the point colours " + On_Layers(held.pointColoured.layers), points.why});
  const TCarried normals = Carried(v, kind, type, kCarriesNormals, kCarriesNormalsAlways, v.set.out.vertexNormalsOut != 0,
                                   "Vertex Normals to write them", kLacksNormals);
  if (held.normalled.count && !normals.written)
    items.push_back({"the normals " + On_Layers(held.normalled.layers), normals.why});
}

// The layer tree and an avatar's animation.
void Tree_Left_Out(TVexaBase& v, int kind, int type, const THeld& held, std::vector<TItem>& items) {
  const bool asAvatar = held.avatar && v.set.out.avatarOut && Output_Carries(type, kCarriesAvatar);
  if (held.treeLevels > 1 && !asAvatar) {
    const TCarried tree = Carried(v, kind, type, kCarriesHierarchy, kCarriesHierarchyAlways,
                                  v.set.out.hierarchyOutput != 0, "Hierarchy to write it", kLacksTree);
    if (!tree.written) items.push_back({"the layer hierarchy (" + std::to_string(held.treeLevels) + " levels)", tree.why});
  }
  if (held.animationFrames > 0) {
    const char* tick = v.set.out.avatarOut ? "Key Frames to write it" : "Avatar and Key Frames to write it";
    const TCarried keys = Carried(v, kind, type, kCarriesKeyFrames, 0, v.set.out.avatarOut && v.set.anim.writeAnim, tick,
                                  kLacksKeyFrames, {" holds no key frames", " writer writes no key frames"});
    if (!keys.written)
      items.push_back({"the avatar's animation (" + std::to_string(held.animationFrames) + " frames)", keys.why});
  }
}

// "Left out: a and b: why; c." Items of one reason are said together, in
// the order the first of them came.
std::string Sentence(const std::vector<TItem>& items) {
  std::vector<std::pair<std::string, std::vector<std::string>>> groups;
  for (const TItem& item : items) {
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == item.why; });
    if (it == groups.end()) it = groups.insert(groups.end(), {item.why, {}});
    it->second.push_back(item.what);
  }
  std::string text;
  for (const auto& [why, what] : groups)
    text += (text.empty() ? "Left out: " : "; ") + Listed(what) + (why.empty() ? "" : ": " + why);
  return text.empty() ? text : text + ".";
}

// A model narrower on an axis than the vertex decimals a text writer wrote
// show: it was written flat, its points there one or two numbers.
std::string Flat_Text(TVexaBase& v, int kind) {
  const tag_OBJECT_DATA* m = v.currentModel;
  if (!v.Io().vertexDigitsWritten || !m || !m->firstDXF) return {};
  std::string axes;
  double widest = 0;
  for (int k = 0; k < 3; ++k) {
    const double span = std::fabs(m->modelMax[k] - m->modelMin[k]) * std::fabs(v.outputScale[k]);
    if (span > 0 && span < v.vertOutMinimum) {
      axes += (axes.empty() ? "" : " and ") + std::string(1, "XYZ"[k]);
      widest = std::max(widest, span);
    }
  }
  if (axes.empty()) return {};
  const double* f = v.outputScale;
  char text[400];
  my_sprintf(text, sizeof text,
             " writes %d decimals, and the model is only %.3g across on %s%s, less than they show: it was written "
             "flat there; more vertex decimals or a larger output scale factor keep its points apart.",
             v.set.out.vertOutPrecision, widest, axes.c_str(),
             f[0] != 1 || f[1] != 1 || f[2] != 1 ? " after the output scale factor" : "");
  return Name_For(v, kind, v.set.out.outputType) + text;
}

// The shininess a writer held to its format's most.
std::string Held_Text(TVexaBase& v, int kind) {
  const TIoPart::TShininessHeld& held = v.Io().shininessHeld;
  if (!held.layers) return {};
  char text[400];
  my_sprintf(text, sizeof text, " holds a shininess of at most %g: layer \"%s\"%s (up to %g) was written at %g.",
             double(held.most), held.first,
             held.layers == 1 ? "" : (" and " + std::to_string(held.layers - 1) + " more").c_str(),
             double(held.highest), double(held.most));
  return Name_For(v, kind, v.set.out.outputType) + text;
}

// The points a writer wrote elsewhere than they are: moved to whole units,
// or past the format's range and written at its nearest end.
std::string Moved_Text(TVexaBase& v, int kind) {
  const TIoPart::TPointsMoved& moved = v.Io().pointsMoved;
  if (!moved.moved && !moved.clamped) return {};
  const std::string name = Name_For(v, kind, v.set.out.outputType);
  char text[400];
  std::string said;
  if (moved.moved) {
    my_sprintf(text, sizeof text,
               " holds whole units only: %lld of %lld points were moved to whole numbers, by up to %.3g; an output "
               "scale factor keeps them apart.",
               static_cast<long long>(moved.moved), static_cast<long long>(moved.written), moved.most);
    said = name + text;
  }
  if (moved.clamped) {
    my_sprintf(text, sizeof text,
               " holds numbers from %.10g to %.10g only: %lld of %lld points lay past them and were written at the "
               "nearest end; a smaller output scale factor keeps them within.",
               moved.lowest, moved.highest, static_cast<long long>(moved.clamped),
               static_cast<long long>(moved.written));
    said += (said.empty() ? "" : "\n") + name + text;
  }
  return said;
}
}  // namespace

std::string Left_Out_Text(TVexaBase& v, int kind) {
  tag_OBJECT_DATA* m = v.currentModel;
  const int type = v.set.out.outputType;
  if (m->dxfToDxfMode != 0 || kind < 0 || kind >= kFileKinds || Output_Carries(type, kCarriesViewPicture)) return {};
  // A grid's points are counted by its own writers; only what they moved is said.
  if (m->demActive) return Moved_Text(v, kind);
  const THeld held = What_The_Model_Holds(v);
  std::vector<TItem> items;
  Hidden_Left_Out(held, items);
  Elements_Left_Out(v, kind, type, held, items);
  Scene_Left_Out(v, kind, type, held, items);
  Layer_Data_Left_Out(v, kind, type, held, items);
  Tree_Left_Out(v, kind, type, held, items);
  std::string said = Sentence(items);
  for (const std::string& more : {Moved_Text(v, kind), Held_Text(v, kind), Flat_Text(v, kind)})
    if (!more.empty()) said += (said.empty() ? "" : "\n") + more;
  return said;
}

float TIoPart::Shininess_Within(const tag_DXF_LAYER* layer, float most) {
  const float s = layer ? layer->origLD.shininess : 0;
  if (!(s > most)) return s;
  TShininessHeld& held = shininessHeld;
  bool counted = false;
  for (const tag_DXF_LAYER* l : held.seen) counted = counted || l == layer;
  if (!counted) {
    if (held.layers < int(std::size(held.seen))) held.seen[held.layers] = layer;
    if (!held.layers) my_strcpy(held.first, sizeof held.first, layer->name);
    ++held.layers;
  }
  held.most = most;
  held.highest = std::max(held.highest, s);
  return most;
}
