// COLLADA reading: the model built from the element tree. The scene's nodes
// give world matrices; each instanced geometry becomes one layer per bound
// effect with up to five chunks (triangles, polygons, two-corner polygons,
// one-corner polygons, lines); effects become the layers' materials.
#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/vexabase.h"
#include "formats/collada/dae_build.h"
#include "formats/collada/collada_settings.h"
#include "formats/collada/dae_internal.h"
#include "formats/collada/rwdae.h"
#include "formats/kit/mesh_common.h"
#include "geometry/flat_normal.h"
#include "geometry/geometry_part.h"
#include "io/io_part.h"
#include "io/read_budget.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"
#include "meshops/tool_settings.h"
#include "model/given_names.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/storage_part.h"
#include "textures/textures_part.h"

using dae::Fixed_Shape;
using dae::Poly_Shape;
using dae::Shape;

namespace {
// Nodes visited in one build; instancing that fans out past this is refused.
constexpr int64_t kMaxNodeVisits = 4000000;

// Counts of one kind of chunk.
struct Need {
  int64_t v = 0, e = 0, f = 0;
  int largest = 0;
};
}  // namespace

// What one instance of a geometry makes, at most: a layer per primitive list
// (one per bound effect, in fact) and the points, edges and faces its index
// lists hold.
TModelCost TRwdae::Instance_Cost(const tag_DAE_GEOMETRY& g) {
  TModelCost cost;
  const tag_DAE_MESH* mesh = g.mesh.get();
  if (!mesh) return cost;
  for (auto& t : mesh->triangles) {
    const Shape s = Fixed_Shape(*t, 3);
    cost += TModelCost{3 * s.count, 3 * s.count, s.count, 1};
  }
  for (auto& p : mesh->polylists) {
    const Shape s = Poly_Shape(*p);
    TModelCost list{0, 0, 0, 1};
    // Sums of a block of polygons at a time: no term is negative, so the
    // saturated total is the same, and a block's sums cannot overflow.
    for (int64_t q = 0; q < s.count;) {
      int64_t v = 0, e = 0, f = 0;
      for (const int64_t block = std::min<int64_t>(s.count, q + 65536); q < block; ++q) {
        const int64_t k = std::max(p->vcounts[size_t(q)], 0);
        v += k, e += 2 * k + 2, f += std::max<int64_t>(k - 2, 0);
      }
      list += TModelCost{v, e, f, 0};
    }
    cost += list;
  }
  for (auto& l : mesh->lines) {
    const Shape s = Fixed_Shape(*l, 2);
    cost += TModelCost{2 * s.count, s.count, 0, 1};
  }
  return cost;
}

// The instances the scene's first pass counted, each multiplied by what it
// makes, weighed before the second pass makes any of them.
bool TRwdae::Weigh_Instances(bool counted) {
  TModelCost total;
  for (auto& g : geometries) total += Instance_Cost(*g).Times(counted ? g->instanceCount : 1);
  return Read_Budget_Take(*vexa_, 1, total, "The instances of this COLLADA document");
}

// ---- scene ---------------------------------------------------------------------------------

void TRwdae::Build_Node(tag_DAE_NODE* node, int pass) {
  TVexaBase& v = *vexa_;
  if (!node) return;
  // A node already being built (an instance_node cycle) is not entered again,
  // and chains of instances are as deep as node nesting may be.
  if (node == currentNode || std::find(nodeStack.begin(), nodeStack.end(), node) != nodeStack.end()) return;
  if (int(nodeStack.size()) >= kMaxNodeDepth) return;
  if (++nodeVisits > kMaxNodeVisits) {
    if (nodeVisits == kMaxNodeVisits + 1) {
      ++v.errorCount;
      v.aka_MessageBox("The nodes of this COLLADA document instance each other too often to be built.",
                       "Collada File Read Aborted", MB_ICONWARNING);
    }
    return;
  }
  Push_daeNodeStack(node);
  // The first pass only counts instances: it needs no placement.
  double world[4][4];
  std::memcpy(world, node->matrix, sizeof world);
  if (pass == 1)
    for (auto it = nodeStack.rbegin(); it != nodeStack.rend(); ++it)
      if (*it) TGeometryPart::Matrix_Multiply(world, (*it)->matrix, world);
  for (auto& ig : node->instanceGeometries) {
    if (tag_DAE_GEOMETRY* g = dae::By_Id(geometries, ig->url)) {
      if (pass == 0) {
        ++g->instanceCount;
      } else {
        const tag_DXF_DATA* const first = v.currentModel->firstDXF;
        Build_Geometry(g, world, ig->bindMaterial.get(), g->instancesBuilt + 1 >= g->instanceCount);
        // Once the scene has made chunks no fallback build follows, so the
        // last instance's arrays are read no more.
        if (++g->instancesBuilt >= g->instanceCount && v.currentModel->firstDXF != first) Release_Geometry_Arrays(g);
      }
    }
    if (v.errorCount) break;
  }
  if (v.errorCount == 0)
    for (auto& in : node->instanceNodes) {
      Build_Node(Find_Instanced_Node(in->url), pass);
      if (v.errorCount) break;
    }
  if (v.errorCount == 0)
    for (auto& child : node->children) {
      Build_Node(child.get(), pass);
      if (v.errorCount) break;
    }
  Pop_daeNodeStack();
}

tag_DAE_NODE* TRwdae::Find_Instanced_Node(const std::string& url) {
  auto key = [](const char* id) {
    std::string k(id);
    for (char& c : k) c = char(std::tolower(static_cast<unsigned char>(c)));
    return k;
  };
  if (!nodeIdsMade) {
    nodeIdsMade = true;
    // Depth first, in document order, without recursion: nesting comes from the file.
    std::vector<tag_DAE_NODE*> pending;
    auto walk = [&](const DaeList<tag_DAE_NODE>& top) {
      for (auto it = top.rbegin(); it != top.rend(); ++it) pending.push_back(it->get());
      while (!pending.empty()) {
        tag_DAE_NODE* n = pending.back();
        pending.pop_back();
        if (!n->id.empty()) {
          nodeIds.emplace(n->id, n);
          nodeIdsAnyCase.emplace(key(n->id.c_str()), n);
        }
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) pending.push_back(it->get());
      }
    };
    try {
      walk(nodes);
      for (auto& scene : visualScenes) walk(scene->nodes);
    } catch (const std::bad_alloc&) {
      nodeIds.clear();  // only the library's top level is searched
      nodeIdsAnyCase.clear();
    }
  }
  const std::string ref = dae::Ref(url);
  if (ref.empty()) return nullptr;
  // The id as written first: two ids that differ only in case are two nodes.
  if (auto it = nodeIds.find(ref); it != nodeIds.end()) return it->second;
  if (tag_DAE_NODE* n = dae::By_Id(nodes, url)) return n;
  auto it = nodeIdsAnyCase.find(key(ref.c_str()));
  return it == nodeIdsAnyCase.end() ? nullptr : it->second;
}

// ---- materials -----------------------------------------------------------------------------

tag_DAE_EFFECT* TRwdae::Find_Effect(const std::string& symbol, tag_DAE_BIND_MATERIAL* bound) {
  if (symbol.empty()) return nullptr;
  std::string materialId = symbol;
  if (bound && !bound->empty()) {
    // The symbol as written first, as with ids.
    TNameMatch<const tag_DAE_INSTANCE_MATERIAL*> pick(symbol);
    for (auto& im : *bound)
      if (pick.Offer(im->symbol, im.get())) break;
    const tag_DAE_INSTANCE_MATERIAL* match = pick.Best();
    if (!match || match->target.empty() || materials.empty()) return nullptr;
    materialId = match->target;
  }
  const tag_DAE_MATERIAL* material = dae::By_Id(materials, materialId);
  if (!material || material->effectUrl.empty()) return nullptr;
  return dae::By_Id(effects, material->effectUrl);
}

void TRwdae::Transfer_Effect_To_Layer(tag_DAE_EFFECT* effect, tag_DXF_LAYER* layer) {
  TVexaBase& v = *vexa_;
  if (!effect || !layer || effect->profiles.empty()) return;
  tag_DAE_PROFILE_COMMON* profile = effect->profiles.front().get();
  if (!profile->technique) return;
  tag_DAE_SHADER_ELEMENT* shader = nullptr;
  for (int kind : {4, 1, 3, 2}) {
    for (auto& s : profile->technique->shaders)
      if (s->shader == kind) {
        shader = s.get();
        break;
      }
    if (shader) break;
  }
  if (!shader) return;
  tag_LAYERDATA* ld = &layer->origLD;
  auto color = [&](int slot) -> float* {
    return shader->colorPresent[slot] && shader->colors[slot].kind == 1 ? shader->colors[slot].color : nullptr;
  };
  auto number = [&](int slot) -> const float* {
    return shader->floatPresent[slot] && shader->floats[slot].kind == 4 ? &shader->floats[slot].value : nullptr;
  };
  if (float* c = color(kAmbient)) v.Materials().Set_Layer_Attribute_ambientRGB(ld, c);
  if (float* c = color(kDiffuse)) v.Materials().Set_Layer_Attribute_diffuseRGB(ld, c);
  if (float* c = color(kEmission)) v.Materials().Set_Layer_Attribute_emissiveRGB(ld, c);
  if (float* c = color(kReflective)) v.Materials().Set_Layer_Attribute_reflectionRGB(ld, c);
  if (float* c = color(kSpecular)) v.Materials().Set_Layer_Attribute_specularRGB(ld, c);
  if (const float* f = number(kIndexOfRefraction)) ld->refraction = std::clamp(*f, 1.0f, 3.55f);
  if (const float* f = number(kReflectivity)) v.Materials().Set_Layer_Attribute_reflection1(ld, *f);
  if (const float* f = number(kShininess)) ld->shininess = *f;
  if (profile->doubleSided) ld->twoSided = 1;
  const float* c = color(kTransparent);
  const float* t = number(kTransparency);
  const bool rgbZero = c && my_stricmp(shader->colors[kTransparent].opaque.c_str(), "RGB_ZERO") == 0;
  if (c || t) {
    if (rgbZero) {
      const float k = t ? *t : 1.0f;
      float rgb[3] = {c[0] * k, c[1] * k, c[2] * k};
      v.Materials().Set_Layer_Attribute_transparencyRGB(ld, rgb);
    } else {
      const float alpha = (c ? c[3] : 1.0f) * (t ? *t : 1.0f);
      v.Materials().Set_Layer_Attribute_transparency1(ld, 1.0f - alpha);
    }
  }
  if (shader->diffuseTexture.empty() || profile->newparams.empty()) return;
  const tag_DAE_PROFILE_COMMON_NEWPARAM *sampler = nullptr, *surface = nullptr;
  for (auto& np : profile->newparams)
    if (my_stricmp(np->sid.c_str(), shader->diffuseTexture.c_str()) == 0) {
      sampler = np.get();
      break;
    }
  if (!sampler) return;
  for (auto& np : profile->newparams)
    if (my_stricmp(np->surfaceType.c_str(), "2D") == 0 && my_stricmp(np->sid.c_str(), sampler->samplerSource.c_str()) == 0) {
      surface = np.get();
      break;
    }
  if (!surface || surface->surfaceImage.empty()) return;
  const tag_DAE_IMAGE* image = nullptr;
  auto find = [&](const DaeList<tag_DAE_IMAGE>& list) {
    if (!image) image = dae::By_Id(list, surface->surfaceImage);
  };
  find(images);
  find(effect->images);
  if (!image || image->initFrom.empty()) return;
  std::string path = Dae_Uri_Unescape(image->initFrom);
  // A file URI names a local file.
  if (my_strnicmp(path.c_str(), "file://", 7) == 0) path.erase(0, 7);
  if (fromArchive) path = Archive_Picture(path);
  char drive[3], dir[256], name[256], ext[256];
  // A name longer than a layer holds is no picture the model can keep.
  if (!my_fnsplit(path.c_str(), drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext) ||
      std::strlen(name) >= sizeof ld->textureName) {
    v.Model().picturesLeftOut.Note(path, "its name is too long");
    return;
  }
  if (!name[0]) return;
  my_strcpy(ld->textureName, sizeof ld->textureName, name);
  my_strcpy(ld->textureExt, sizeof ld->textureExt, ext);
  if (fromArchive)
    my_strcpy(ld->textureDir, sizeof ld->textureDir, "c:\\vexa_embedded_file\\");
  else
    my_sprintf(ld->textureDir, sizeof ld->textureDir, "%s%s", drive, dir);
}

std::string Dae_Uri_Path(const std::string& path) {
  std::string out;
  for (char c : path) {
    if (c == ' ' || c == '%' || c == '#' || c == '?') {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", unsigned(uint8_t(c)));
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

// A URI's %XX escapes as their bytes ("check%20A.png" names "check A.png");
// a '%' that starts none stays.
std::string Dae_Uri_Unescape(const std::string& uri) {
  auto hex = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
  };
  std::string out;
  for (size_t i = 0; i < uri.size(); ++i) {
    if (uri[i] == '%' && i + 2 < uri.size() && hex(uri[i + 1]) >= 0 && hex(uri[i + 2]) >= 0) {
      out += char(hex(uri[i + 1]) * 16 + hex(uri[i + 2]));
      i += 2;
    } else {
      out += uri[i];
    }
  }
  return out;
}

namespace {
// A picture name as a lookup key: forward slashes, lower case.
std::string Alias_Key(std::string name) {
  if (my_strnicmp(name.c_str(), "file://", 7) == 0) name.erase(0, 7);
  for (char& c : name) c = c == '\\' ? '/' : char(std::tolower(static_cast<unsigned char>(c)));
  return name;
}
std::string File_Part(const std::string& key) { return key.substr(key.find_last_of('/') + 1); }

// Whether an alias's target lies outside the archive: an absolute path, a
// drive or a URL ("c:", "file:", "http:"), or a path that climbs above the
// archive's top from the model's folder, `depth` folders down.
bool Outside_Archive(const std::string& target, int depth) {
  if (target.empty()) return false;
  if (target[0] == '/' || target[0] == '\\') return true;
  const size_t colon = target.find(':'), slash = target.find_first_of("/\\");
  if (colon != std::string::npos && (slash == std::string::npos || colon < slash)) return true;
  for (size_t at = 0; at <= target.size();) {
    const size_t end = std::min(target.find_first_of("/\\", at), target.size());
    const std::string part = target.substr(at, end - at);
    if (part == "..") {
      if (--depth < 0) return true;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    at = end + 1;
  }
  return false;
}
}  // namespace

void TRwdae::Set_Archive_Aliases(const std::vector<std::pair<std::string, std::string>>& aliases,
                                 const std::string& modelEntry) {
  archiveAliases.clear();
  archiveAliasFiles.clear();
  picturesOutsideArchive.clear();
  archiveModelDepth = 0;
  for (size_t at = 0; (at = modelEntry.find_first_of("/\\", at)) != std::string::npos; ++at)
    if (at > 0 && modelEntry[at - 1] != '/' && modelEntry[at - 1] != '\\') ++archiveModelDepth;
  for (const auto& [source, target] : aliases) {
    const std::string key = Alias_Key(source);
    archiveAliases.emplace(key, target);
    auto [at, fresh] = archiveAliasFiles.emplace(File_Part(key), target);
    if (!fresh && Alias_Key(at->second) != Alias_Key(target)) at->second.clear();
  }
}

std::string TRwdae::Archive_Picture(const std::string& modelName) const {
  if (archiveAliases.empty()) return modelName;
  const std::string key = Alias_Key(modelName);
  const std::string* target = nullptr;
  if (auto it = archiveAliases.find(key); it != archiveAliases.end())
    target = &it->second;
  else if (auto file = archiveAliasFiles.find(File_Part(key)); file != archiveAliasFiles.end())
    target = &file->second;
  if (!target || target->empty()) return modelName;
  // Pictures are found by their file name: the alias counts when the
  // archive holds its picture.
  char drive[3], dir[256], name[256], ext[256];
  if (my_fnsplit(target->c_str(), drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext) &&
      vexa_->Model().Find_EmbeddedImageFile(name, ext))
    return *target;
  // An alias out of the archive, and no picture of the model's own name in
  // it: the picture is left out, which the read says.
  if (Outside_Archive(*target, archiveModelDepth) &&
      !(my_fnsplit(modelName.c_str(), drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext) &&
        vexa_->Model().Find_EmbeddedImageFile(name, ext))) {
    const auto said = std::find_if(picturesOutsideArchive.begin(), picturesOutsideArchive.end(),
                                   [&](const auto& p) { return Alias_Key(p.first) == key; });
    if (said == picturesOutsideArchive.end()) picturesOutsideArchive.emplace_back(modelName, *target);
  }
  return modelName;
}

// ---- geometry ------------------------------------------------------------------------------

bool TRwdae::Build_Kind(tag_DAE_MESH* mesh, tag_DXF_DATA* chunk, tag_DAE_EFFECT* effect, int kind, int largest,
                        bool lastRead, bool sole, const double (*placed)[4]) {
  if (kind == 1 && largest == 3) return Build_Polylist_Triangles(mesh, chunk, effect, lastRead, sole, placed);
  if (kind == 0)
    Build_Triangles(mesh, chunk, effect);
  else if (kind == 4)
    Build_Lines(mesh, chunk, effect);
  else
    Build_Polylists(mesh, chunk, effect, kind, largest);
  return false;
}

// The values and index lists of a geometry that will not be built again:
// given back as the build goes on, they are not held beside all the chunks
// made from them.
void TRwdae::Release_Geometry_Arrays(tag_DAE_GEOMETRY* geometry) {
  tag_DAE_MESH* mesh = geometry ? geometry->mesh.get() : nullptr;
  if (!mesh) return;
  for (auto& s : mesh->sources) Dae_Numbers<float>().swap(s->values);
  for (auto* list : {&mesh->triangles, &mesh->polylists, &mesh->lines})
    for (auto& p : *list) {
      Dae_Numbers<int>().swap(p->indexes);
      Dae_Numbers<int>().swap(p->vcounts);
    }
}

namespace {
// What each kind of chunk of `effect` takes: triangles, polygons, two-corner
// polygons, one-corner polygons, lines.
void Count_Needs(const tag_DAE_MESH& mesh, const tag_DAE_EFFECT* effect, Need need[5]) {
  for (auto& t : mesh.triangles)
    if (t->resolvedEffect == effect && !t->indexes.empty()) {
      const Shape s = Fixed_Shape(*t, 3);
      need[0].v += 3 * s.count, need[0].e += 3 * s.count, need[0].f += s.count;
    }
  for (auto& p : mesh.polylists) {
    if (p->resolvedEffect != effect || p->indexes.empty() || p->vcounts.empty()) continue;
    const Shape s = Poly_Shape(*p);
    for (int64_t q = 0; q < s.count; ++q) {
      const int k = std::max(p->vcounts[size_t(q)], 0);
      if (k >= 3) {
        need[1].v += k, need[1].e += k == 3 ? 3 : k == 4 ? 5 : 2 * int64_t(k) + 2, need[1].f += k - 2;
        need[1].largest = std::max(need[1].largest, k);
      } else if (k == 2) {
        need[2].v += 2, need[2].e += 1;
      } else if (k == 1) {
        need[3].v += 1;
      }
    }
  }
  for (auto& l : mesh.lines)
    if (l->resolvedEffect == effect && !l->indexes.empty()) {
      const Shape s = Fixed_Shape(*l, 2);
      need[4].v += 2 * s.count, need[4].e += s.count;
    }
}

bool Makes_Chunk(const Need& nd, int kind) {
  return kind <= 1 ? nd.v && nd.e && nd.f : kind == 3 ? nd.v > 0 : nd.v && nd.e;
}

// A chunk of the kind on the layer with its vertices, and its edges and
// faces unless its build makes them; null, and the build stops, when any of
// it cannot be had.
tag_DXF_DATA* New_Kind_Chunk(TVexaBase& v, const tag_DAE_MESH& mesh, tag_DXF_LAYER* layer, const Need& nd,
                            int kind) {
  if (nd.v > INT32_MAX / 2 || nd.e > INT32_MAX / 2 || nd.f > INT32_MAX / 2) {
    ++v.errorCount;
    v.aka_MessageBox("A COLLADA mesh is too large to read.", "Collada File Read Aborted", MB_ICONWARNING);
    return nullptr;
  }
  tag_DXF_DATA* chunk = v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, nullptr);
  if (!chunk) return nullptr;
  layer->used = layer->display = 1;
  chunk->layer = layer;
  chunk->sourceIndex = mesh.serial;
  chunk->vertexCount = int(nd.v);
  v.Storage().Alloc_Vertexs(chunk);
  // Triangles of polylists make their edges and faces once their
  // vertices are settled (Build_Polylist_Triangles).
  const bool later = kind == 1 && nd.largest == 3;
  chunk->edgeCount = int(nd.e);
  if (nd.e && !later) v.Storage().Alloc_Edges(chunk);
  if (nd.f) {
    chunk->faceCount = int(nd.f);
    if (!later) v.Storage().Alloc_Connects(chunk);
  }
  return v.errorCount ? nullptr : chunk;
}
}  // namespace

// Groups by resolved effect; primitives without one share a group of the
// default material instead of being dropped.
std::vector<tag_DAE_EFFECT*> TRwdae::Effect_Groups(tag_DAE_MESH& mesh, tag_DAE_BIND_MATERIAL* bound) {
  std::vector<tag_DAE_EFFECT*> groups;
  auto resolve = [&](tag_DAE_PRIMITIVE& p, bool takesPart) {
    if (!takesPart) return;
    if (!p.material.empty()) p.resolvedEffect = Find_Effect(p.material, bound);
    if (std::find(groups.begin(), groups.end(), p.resolvedEffect) == groups.end()) groups.push_back(p.resolvedEffect);
  };
  for (auto& t : mesh.triangles) resolve(*t, !t->indexes.empty());
  for (auto& p : mesh.polylists) resolve(*p, !p->indexes.empty() && !p->vcounts.empty());
  for (auto& l : mesh.lines) resolve(*l, !l->indexes.empty());
  if (groups.empty()) groups.push_back(nullptr);
  return groups;
}

// The layer's name for one of `groups` effect groups of instance `number`
// of the geometry: its name, with the instance's number when it has several
// and the effect's name when it has several groups.
std::string TRwdae::Name_Geometry_Layer(const tag_DAE_GEOMETRY& geometry, const tag_DAE_EFFECT* effect, int groups,
                                        int number) {
  TVexaBase& v = *vexa_;
  const int C = geometry.instanceCount;
  int digits = 1;
  for (int c = C; c >= 10 && digits < 7; c /= 10) ++digits;
  const std::string suffix = effect ? (!effect->name.empty() ? dae::Ref(effect->name) : dae::Ref(effect->id)) : "";
  char text[32];
  if (geometry.id.empty()) {
    std::snprintf(text, sizeof text, "_%04d", layerCounter++);
    return (v.defaultObjectName[0] ? v.defaultObjectName : "Object") + std::string(text);
  }
  std::string name = geometry.name.empty() ? dae::Ref(geometry.id) : geometry.name;
  const bool split = groups > 1 && !suffix.empty();
  if (C > 1 && (number != 0 || split)) {
    std::snprintf(text, sizeof text, "_%0*d", digits, number);
    name += text;
  }
  if (split) name += "-" + suffix;
  return name;
}

// Each vertex placed by the node's matrix and turned to the model's up
// axis, unless the build did both; the corner normals with them.
void TRwdae::Place_Chunk(tag_DXF_DATA* chunk, const double matrix[4][4], bool turned) {
  const auto V = Paged_At<tag_FVECTORS>{chunk->vertexs, chunk->vertexCount}.Now();
  if (!turned)
    for (int i = 0; i < chunk->vertexCount; ++i)
      if (tag_FVECTOR* p = V(i)) {
        Place_Position(matrix, p);
        Turn_Position(p);
      }
  // Zero normals stay zero: a chunk without any has nothing to turn.
  if (Has_Face_Extras(chunk->faces)) Turn_Normals(chunk, matrix);
}

// A normal is turned by its value alone, and corners often repeat one (a
// flat face's three, a flat region's faces): a normal the same to the bit as
// the one before takes its turned value. The normals a chunk has are then
// turned to the model's up axis, as its vertices.
void TRwdae::Turn_Normals(tag_DXF_DATA* chunk, const double matrix[4][4]) {
  const bool upTurn = chunk->hasNormals && (upAxis == 0 || upAxis == 1);
  float lastIn[3] = {}, lastOut[3] = {};
  bool last = false;
  tag_CONNECTS* const F = chunk->faces;
  for (int f = 0; f < chunk->faceCount; ++f) {
    // Face f's values where Face_Extra_Set finds them, without a call a face.
    tag_FACE_CORNERS* face = F->extras ? f < F->capacity ? F->extras + f : nullptr : Face_Extra_Set(F, f);
    if (!face) continue;
    for (auto& nrm : face->normals) {
      if (last && std::memcmp(nrm, lastIn, sizeof lastIn) == 0) {
        std::memcpy(nrm, lastOut, sizeof lastOut);
        continue;
      }
      std::memcpy(lastIn, nrm, sizeof lastIn);
      double x = matrix[0][0] * nrm[0] + matrix[0][1] * nrm[1] + matrix[0][2] * nrm[2];
      double y = matrix[1][0] * nrm[0] + matrix[1][1] * nrm[1] + matrix[1][2] * nrm[2];
      double z = matrix[2][0] * nrm[0] + matrix[2][1] * nrm[1] + matrix[2][2] * nrm[2];
      UnitVector(&x, &y, &z);
      nrm[0] = my_double_to_float(x), nrm[1] = my_double_to_float(y), nrm[2] = my_double_to_float(z);
      if (upTurn) {
        // X_UP (x, y, z) -> (y, z, x); Y_UP (x, y, z) -> (x, -z, y).
        const float a = nrm[0], b = nrm[1], c = nrm[2];
        if (upAxis == 0)
          nrm[0] = b, nrm[1] = c, nrm[2] = a;
        else
          nrm[1] = -c, nrm[2] = b;
      }
      std::memcpy(lastOut, nrm, sizeof lastOut);
      last = true;
    }
  }
}

void TRwdae::Build_Geometry(tag_DAE_GEOMETRY* geometry, const double matrix[4][4], tag_DAE_BIND_MATERIAL* bound,
                            bool last) {
  TVexaBase& v = *vexa_;
  if (!geometry || !geometry->mesh) return;
  tag_DAE_MESH* mesh = geometry->mesh.get();
  if (mesh->triangles.empty() && mesh->polylists.empty() && mesh->lines.empty()) return;
  const std::vector<tag_DAE_EFFECT*> groups = Effect_Groups(*mesh, bound);
  const int number = geometry->instanceNumber;
  if (geometry->instanceCount > 1) ++geometry->instanceNumber;
  bool identity = true;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) identity = identity && matrix[r][c] == (r == c ? 1.0 : 0.0);
  for (tag_DAE_EFFECT* effect : groups) {
    if (v.errorCount) return;
    const std::string name = Name_Geometry_Layer(*geometry, effect, int(groups.size()), number);
    tag_DXF_LAYER* layer = v.Layers().Find_Layer_Given(kNewLayer, name);
    if (!layer) return;
    Transfer_Effect_To_Layer(effect, layer);
    Need need[5];
    Count_Needs(*mesh, effect, need);
    int kinds = 0;
    for (int kind = 0; kind < 5; ++kind) kinds += Makes_Chunk(need[kind], kind);
    const bool sole = groups.size() == 1 && geometry->instanceCount <= 1 && kinds == 1;
    for (int kind = 0; kind < 5 && !v.errorCount; ++kind) {
      if (!Makes_Chunk(need[kind], kind)) continue;
      tag_DXF_DATA* chunk = New_Kind_Chunk(v, *mesh, layer, need[kind], kind);
      if (!chunk) return;
      // The mesh's last reader: the last group's last kind of the geometry's last build.
      bool lastRead = last && effect == groups.back();
      for (int later = kind + 1; later < 5; ++later) lastRead = lastRead && need[later].v == 0;
      const bool turned =
          Build_Kind(mesh, chunk, effect, kind, need[kind].largest, lastRead, sole, identity ? matrix : nullptr);
      if (v.errorCount || !chunk->vertexs) continue;
      Place_Chunk(chunk, matrix, turned);
    }
  }
}

// ---- Google Earth duplicates and KMZ factors ------------------------------------------------

void TRwdae::Remove_Google_Earth_Duplicates() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!v.set.tools.removeDuplicateFacesOnMerge || v.errorCount || !m->firstDXF) return;
  v.Textures().Set_TexelFlag_All_Layers();
  std::vector<tag_DXF_DATA*> textured, plain;
  for (tag_DXF_DATA* c = m->firstDXF; c && c != readBefore; c = c->next) {
    if (!c->layer || c->sourceIndex <= 0 || !c->vertexs || !c->faces) continue;
    (c->layer->hasTexels ? textured : plain).push_back(c);
  }
  if (textured.empty() || plain.empty()) return;
  // Corner positions equal within 1e-6 land in one cell or a neighbouring one:
  // the textured triangles are hashed by their first corner's cell.
  constexpr double kTol = 1e-6;
  // Past 2^45 the spacing of doubles is wider than the tolerance, so only
  // equal values match: there a value's own bits name its cell, above every
  // near cell and clear of the integer's end (and of NaN's cast).
  auto cell = [](double a) -> int64_t {
    if (std::fabs(a) < 0x1p45) return int64_t(std::floor(a / 1e-5));
    return int64_t(std::bit_cast<uint64_t>(a + 0.0) >> 3) + (int64_t(1) << 62);
  };
  auto key = [](int64_t x, int64_t y, int64_t z) {
    return uint64_t(x) * 73856093ull ^ uint64_t(y) * 19349663ull ^ uint64_t(z) * 83492791ull;
  };
  struct Tri {
    const tag_FVECTOR* p[3];
  };
  auto corners = [&](tag_DXF_DATA* c, int f, Tri* t) {
    tag_CONNECT* face = Get_Connect(c->faces, f);
    if (!face) return false;
    for (int k = 0; k < 3; ++k)
      if (!(t->p[k] = Get_Vertex(c->vertexs, face->verts[k]))) return false;
    return true;
  };
  auto same = [&](const tag_FVECTOR* a, const tag_FVECTOR* b) {
    return std::fabs(a->x - b->x) <= kTol && std::fabs(a->y - b->y) <= kTol && std::fabs(a->z - b->z) <= kTol;
  };
  for (tag_DXF_DATA* b : plain)
    for (int f = 0; f < b->faceCount; ++f)
      if (tag_CONNECT* face = Get_Connect(b->faces, f)) face->work = 0;
  std::unordered_multimap<uint64_t, std::pair<int, Tri>> table;  // by source serial too
  for (tag_DXF_DATA* a : textured)
    for (int f = 0; f < a->faceCount; ++f) {
      Tri t;
      if (!corners(a, f, &t)) continue;
      table.emplace(key(cell(t.p[0]->x), cell(t.p[0]->y), cell(t.p[0]->z)), std::make_pair(a->sourceIndex, t));
    }
  for (tag_DXF_DATA* b : plain) {
    int marked = 0;
    for (int f = 0; f < b->faceCount; ++f) {
      Tri t;
      if (!corners(b, f, &t)) continue;
      bool dup = false;
      // Any corner of b may be the textured triangle's first one.
      for (int r = 0; r < 3 && !dup; ++r) {
        const tag_FVECTOR* q0 = t.p[r];
        const tag_FVECTOR* q1 = t.p[(r + 1) % 3];
        const tag_FVECTOR* q2 = t.p[(r + 2) % 3];
        const int64_t cx = cell(q0->x), cy = cell(q0->y), cz = cell(q0->z);
        for (int64_t dx = -1; dx <= 1 && !dup; ++dx)
          for (int64_t dy = -1; dy <= 1 && !dup; ++dy)
            for (int64_t dz = -1; dz <= 1 && !dup; ++dz) {
              auto range = table.equal_range(key(cx + dx, cy + dy, cz + dz));
              for (auto it = range.first; it != range.second && !dup; ++it) {
                if (it->second.first != b->sourceIndex) continue;
                const Tri& a = it->second.second;
                if (!same(a.p[0], q0)) continue;
                dup = (same(a.p[1], q1) && same(a.p[2], q2)) || (same(a.p[1], q2) && same(a.p[2], q1));
              }
            }
      }
      if (dup) {
        Get_Connect(b->faces, f)->work = 1;
        ++marked;
      }
    }
    if (!marked) continue;
    if (marked == b->faceCount) {
      m->firstDXF = v.Storage().Free_One_DXF_Data(b, m->firstDXF);
      continue;
    }
    for (int e = 0; e < b->edgeCount; ++e)
      if (tag_EDGE* edge = Get_Edge(b->edges, e)) edge->work = 0;
    for (int f = 0; f < b->faceCount; ++f) {
      tag_CONNECT* face = Get_Connect(b->faces, f);
      if (!face || face->work) continue;
      for (int e : face->edges)
        if (tag_EDGE* edge = Get_Edge(b->edges, e)) edge->work = 1;
    }
    for (int f = 0; f < b->faceCount; ++f) {
      tag_CONNECT* face = Get_Connect(b->faces, f);
      if (face && face->work) v.Geometry().Mark_As_Bad_Face(face, b->faces, b->faceCount);
    }
    for (int e = 0; e < b->edgeCount; ++e)
      if (tag_EDGE* edge = Get_Edge(b->edges, e); edge && !edge->work) edge->startVertex = edge->endVertex = 0;
    v.Geometry().Remove_Duplicates(b, kWeldExact, kKeepFreeEdges);
  }
}

void TRwdae::Apply_KMZ_Input_Factors() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!fromArchive || !v.set.collada.kmzInputModelFactors || v.errorCount || !m->firstDXF) return;
  const tag_GOOGLE_EARTH_DATA& ge = m->googleEarth;
  const double A = ge.ModelAltitude, H = TGeometryPart::Check_Angle(ge.ModelHeading),
               T = TGeometryPart::Check_Angle(ge.ModelTilt), R = TGeometryPart::Check_Angle(ge.ModelRoll);
  const double S[3] = {ge.ModelScaleX, ge.ModelScaleY, ge.ModelScaleZ};
  auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-4; };
  if (near(A, 0) && near(H, 0) && near(T, 0) && near(R, 0) && near(S[0], 1) && near(S[1], 1) && near(S[2], 1)) return;
  if (v.set.collada.kmzInputModelFactorsMsg && !v.unattendedRun) {
    char n[7][40];
    const double values[7] = {A, H, T, R, S[0], S[1], S[2]};
    for (int k = 0; k < 7; ++k) v.Io().FormatOutFloat(n[k], sizeof n[k], v.vertOutFormatStr, values[k]);
    my_sprintf(v.msgText, sizeof v.msgText,
               "Altitude:  %s\n\nHeading:   %s\nTilt:  %s,\nRoll:  %s\n\nScale X:  %s\nScale Y:  %s\nScale Z:  "
               "%s\n\nDo you want to adjust vertices with KMZ Input Factors?",
               n[0], n[1], n[2], n[3], n[4], n[5], n[6]);
    my_strcpy(v.msgTitle, sizeof v.msgTitle, "KMZ Input Factors");
    v.msgStyle = 4;
    v.msgNoDisplayAgain = 0;
    const int yes = v.Do_MsgBoxDlg(1);
    v.set.collada.kmzInputModelFactorsMsg = v.msgNoDisplayAgain ? 0 : 1;
    if (yes != 1) return;
  }
  v.Io().readOptionsUsed.kmzFactors = true;
  double M[4][4], F[4][4];
  TGeometryPart::Matrix_Init(M);
  TGeometryPart::Init_Set_Matrix_Scale(F, S[0], S[1], S[2]);
  TGeometryPart::Matrix_Multiply(M, F, M);
  TGeometryPart::Init_Set_Matrix_Rotate_Y(F, R, kRotateTransposed);
  TGeometryPart::Matrix_Multiply(M, F, M);
  TGeometryPart::Init_Set_Matrix_Rotate_X(F, T, kRotateTransposed);
  TGeometryPart::Matrix_Multiply(M, F, M);
  TGeometryPart::Init_Set_Matrix_Rotate_Z(F, H, kRotateTransposed);
  TGeometryPart::Matrix_Multiply(M, F, M);
  TGeometryPart::Init_Set_Matrix_Translate(F, 0, 0, A);
  TGeometryPart::Matrix_Multiply(M, F, M);
  for (tag_DXF_DATA* c = m->firstDXF; c && c != readBefore; c = c->next)
    for (int i = 0; i < c->vertexCount; ++i)
      if (tag_FVECTOR* p = Get_Vertex(c->vertexs, i)) {
        const double x = p->x, y = p->y, z = p->z;
        p->x = M[0][0] * x + M[0][1] * y + M[0][2] * z + M[0][3];
        p->y = M[1][0] * x + M[1][1] * y + M[1][2] * z + M[1][3];
        p->z = M[2][0] * x + M[2][1] * y + M[2][2] * z + M[2][3];
      }
}

