// 3D Studio writing: the chunk form (plain or keyframer) and the text form.
// Every chunk length is computed from the data before anything is written,
// so the file is written front to back in one pass.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/vexabase.h"
#include "avatars/avatars_part.h"
#include "formats/kit/layer_chunks.h"
#include "formats/kit/mesh_common.h"
#include "formats/kit/output_settings.h"
#include "formats/scene/rw3ds.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/byte_writer.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "meshops/meshops_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "model/texture_paths.h"
#include "textures/texture_types.h"
#include "textures/textures_part.h"

namespace {
// Counts are stored as uint16_t, where 65536 would wrap to 0. Write_3DS_File refuses a layer above
// this limit before it calls out.Open, and the 16-bit casts of n and m further down rely on that.
constexpr int64_t kMaxCount = 65535;  // 16-bit vertex and face counts

// The texture (or mask) path as written: folder, name and extension.
// A picture's name from the folder of the file written, with '/', when both
// are folders of this platform; otherwise its folder as held.
void Map_Path(const char* outPath, const char* dir, const char* name, const char* ext, char* out, size_t size) {
  dir = TTexturesPart::Writable_Folder(dir);
  if (outPath && *dir && Is_Host_Folder(dir) && Is_Host_Folder(outPath)) {
    // The base folder is outPath up to and including its last slash: "/a/b/x.3ds" gives "/a/b/". A
    // path without a slash gives an empty base.
    const char* slash = std::strrchr(outPath, '/');
    const std::string from(outPath, slash ? size_t(slash - outPath + 1) : 0);
    my_sprintf(out, size, "%s%s%s", Relative_Folder(from, dir).c_str(), name, ext);
    return;
  }
  my_sprintf(out, size, "%s%s%s", dir, name, ext);
}

// Chunks without faces are left out of the counts, so the loops that write points and texture
// coordinates must skip them by this same test.
bool Has_Faces(const tag_DXF_DATA* c) { return c->faces && c->faceCount > 0; }

// When this holds, the chunk is written by the entries of its list instead of by its own vertices.
// Counting and writing must both ask it, or the lengths stop matching the data.
bool Has_UV_List(const tag_DXF_DATA* c, bool uvOut) {
  const tag_CHUNK_EXTRA& x = Chunk_Extra(c);
  return uvOut && x.uvList && x.uvListSort && x.uvListGroups > 0;
}
// The number of vertex records a chunk puts in the file. With a list it is the smaller of the two
// list figures: 30 groups and a count of 24 give 24.
int Vertex_Entries(const tag_DXF_DATA* c, bool uvOut) {
  if (Has_UV_List(c, uvOut)) return std::min(Chunk_Extra(c).uvListGroups, Chunk_Extra(c).uvListCount);
  return c->vertexCount;
}
}  // namespace

// ---- primitives ------------------------------------------------------------------------


// ---- counts ----------------------------------------------------------------------------

std::vector<tag_DXF_DATA*> TRw3ds::Layer_Chunks(tag_DXF_LAYER* layer, tag_DXF_DATA* first) {
  std::vector<tag_DXF_DATA*> chunks;
  For_Layer_Chunks(*vexa_, layer, first, [&](tag_DXF_DATA* c) { chunks.push_back(c); });
  return chunks;
}

// Sums vertex records into n and faces into m. False means that one of them is zero, and the
// callers then leave the layer out of the lengths and the output alike. A single chunk with a list
// makes the whole layer textured; its other chunks then get zero coordinates.
bool TRw3ds::Layer_Counts(tag_DXF_LAYER* layer, tag_DXF_DATA* first, int64_t* n, int64_t* m, bool* textured) {
  TVexaBase& v = *vexa_;
  *n = *m = 0;
  *textured = false;
  if (gridLayer_) {
    // While a grid is written only its own layer has output, and its counts come from the terrain
    // step rather than from chunks.
    if (layer != gridLayer_) return false;
    *n = gridVertices_;
    *m = gridFaces_;
    *textured = layer->origLD.textureDir[0] != 0;
    return *n > 0 && *m > 0;
  }
  for (tag_DXF_DATA* c : Layer_Chunks(layer, first)) {
    if (!Has_Faces(c)) continue;
    *n += Vertex_Entries(c, v.set.out.uvOut != 0);
    *m += c->faceCount;
    if (Has_UV_List(c, v.set.out.uvOut != 0)) *textured = true;
  }
  return *n > 0 && *m > 0;
}

// Length of the layer's 0xAFFF chunk, or 0 for no output. It must mirror Write_3DS_Materials
// condition by condition, since the lengths of the enclosing chunks are built from it. It does not
// test display; the callers do.
int64_t TRw3ds::Material_Length(tag_DXF_LAYER* layer, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  const tag_LAYERDATA& ld = layer->origLD;
  int64_t n, m;
  bool textured;
  if (!Layer_Counts(layer, first, &n, &m, &textured)) return 0;
  // 114 is 6 for the outer header, 7 for the name chunk's header and closing zero, 3 * 15 for the
  // colours and 4 * 14 for the percentages.
  int64_t length = 114 + int64_t(std::strlen(layer->tdsName));
  if (ld.useTransparencyFalloff) length += 6;
  if (ld.useReflectionBlur) length += 6;
  if (v.set.out.doubleSidedOut || ld.twoSided) length += 6;
  // 21 is 6 for the map header, 8 for the percentage chunk and 7 for the path chunk's header and
  // closing zero, so a path of 10 characters adds 31 bytes.
  for (const std::string& path : Map_Paths(layer, textured))
    if (!path.empty()) length += 21 + int64_t(path.size());
  return length;
}

// The maps of a layer's material in the order written: texture, mask and
// specular map; a map without a picture name is not written.
std::vector<std::string> TRw3ds::Map_Paths(const tag_DXF_LAYER* layer, bool textured) const {
  // Material_Length and Write_3DS_Materials both take their paths from here, so what is measured
  // is what is written. The result depends on outPath_, which must stay the same between the two
  // calls. An unused map stays an empty string, which keeps the positions in step with mapIds.
  const tag_LAYERDATA& ld = layer->origLD;
  std::vector<std::string> paths(3);
  char path[700];
  if (textured && ld.textureName[0]) {
    Map_Path(outPath_, ld.textureDir, ld.textureName, ld.textureExt, path, sizeof path);
    paths[0] = path;
    // The mask is considered only when a texture is written, while the specular map below does not
    // depend on texture coordinates.
    if (ld.maskDir[0] && ld.maskName[0]) {
      Map_Path(outPath_, ld.maskDir, ld.maskName, ld.maskExt, path, sizeof path);
      paths[1] = path;
    }
  }
  if (ld.specularMap[0]) {
    // "maps/gloss.png" splits into "maps/" and "gloss.png". The extension is already part of the
    // name, so an empty one is passed on.
    const char* slash = std::strrchr(ld.specularMap, '/');
    const std::string dir(ld.specularMap, slash ? size_t(slash - ld.specularMap + 1) : 0);
    Map_Path(outPath_, dir.c_str(), slash ? slash + 1 : ld.specularMap, "", path, sizeof path);
    paths[2] = path;
  }
  return paths;
}

// Length of the layer's 0x4000 chunk with everything nested in it, or 0 for a hidden or empty
// layer. A change to what Write_3DS_Object writes needs the same change here.
int64_t TRw3ds::Object_Length(tag_DXF_LAYER* layer, tag_DXF_DATA* first) {
  int64_t n, m;
  bool textured;
  if (!layer->display || !Layer_Counts(layer, first, &n, &m, &textured)) return 0;
  const int64_t L = int64_t(std::strlen(layer->outName)), M = int64_t(std::strlen(layer->tdsName));
  // The face chunk with the material chunk nested in it: 8 bytes of header and count, 8 per face,
  // then M + 9 and 2 per face for the material. With m = 12 and M = 5 this is 142.
  const int64_t d = 10 * m + M + 17;
  const int64_t c = keyframer_ ? 54 : 0;
  // 21 is 7 for the object header and the name's closing zero, 6 for the mesh header and 8 for the
  // vertex header and count. With L = 4, n = 8 and the 142 above, an untextured plain object takes
  // 4 + 96 + 0 + 142 + 21 = 263 bytes.
  return L + 12 * n + c + d + 21 + (textured ? 8 * n + 8 : 0);
}

// ---- chunk form ------------------------------------------------------------------------

void TRw3ds::Write_3DS_Materials(uint64_t stream, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  for (tag_DXF_LAYER* layer = v.currentModel->firstLayer; layer && !v.errorCount; layer = layer->next) {
    if (!layer->display) continue;
    const int64_t length = Material_Length(layer, first);
    if (length == 0) continue;
    int64_t n, m;
    bool textured;
    Layer_Counts(layer, first, &n, &m, &textured);
    const tag_LAYERDATA& ld = layer->origLD;
    Out(stream).Chunk(0xAFFF, length);
    Out(stream).Chunk(0xA000, 7 + int64_t(std::strlen(layer->tdsName)));
    Out(stream).Text(layer->tdsName);
    const float* colours[3] = {ld.ambientRGB, ld.diffuseRGB, ld.specularRGB};
    const uint16_t colourIds[3] = {0xA010, 0xA020, 0xA030};
    for (int k = 0; k < 3; ++k) {
      // The outer length of 15 includes the nested chunk of 9: a 6-byte header and three colour
      // bytes.
      Out(stream).Chunk(colourIds[k], 15);
      Out(stream).Chunk(0x0011, 9);
      uint8_t rgb[3];
      for (int j = 0; j < 3; ++j) rgb[j] = uint8_t(my_change_float_to_256_int(colours[k][j]));
      Out(stream).Bytes(rgb, 3);
    }
    const float falloff = ld.falloffIn ? -ld.transparencyFalloff : ld.transparencyFalloff;
    const float percents[4] = {ld.shininess, ld.transparency1, falloff, ld.reflectionBlur};
    const uint16_t percentIds[4] = {0xA040, 0xA050, 0xA052, 0xA053};
    for (int k = 0; k < 4; ++k) {
      Out(stream).Chunk(percentIds[k], 14);
      Out(stream).Chunk(0x0030, 8);
      // Hundredths, cut toward zero and held to 16 bits.
      double hundredths = std::trunc(double(percents[k]) * 100.0);
      // std::clamp lets NaN through and converting NaN to an integer is undefined, so values that
      // are not finite become 0 first. In the normal case 0.256 gives 25, a falloff of 0.5 with
      // falloffIn gives -50, and 400 is held to 32767.
      if (!std::isfinite(hundredths)) hundredths = 0;
      hundredths = std::clamp(hundredths, -32768.0, 32767.0);
      Out(stream).U16(uint16_t(int16_t(hundredths)));
    }
    // These three switches are bare headers: the presence of the chunk is the value. The
    // conditions repeat those in Material_Length.
    if (ld.useTransparencyFalloff) Out(stream).Chunk(0xA240, 6);
    if (ld.useReflectionBlur) Out(stream).Chunk(0xA250, 6);
    if (v.set.out.doubleSidedOut || ld.twoSided) Out(stream).Chunk(0xA081, 6);
    const std::vector<std::string> paths = Map_Paths(layer, textured);
    const uint16_t mapIds[3] = {0xA200, 0xA210, 0xA204};
    for (size_t k = 0; k < paths.size(); ++k) {
      if (paths[k].empty()) continue;
      Out(stream).Chunk(mapIds[k], 21 + int64_t(paths[k].size()));
      Out(stream).Chunk(0x0030, 8);
      Out(stream).U16(100);
      Out(stream).Chunk(0xA300, 7 + int64_t(paths[k].size()));
      Out(stream).Text(paths[k].c_str());
    }
  }
}

// Writes one object front to back. On an error it returns at once, and the chunk lengths already
// written then no longer match the data, so callers must look at errorCount.
void TRw3ds::Write_3DS_Object(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  int64_t n, m;
  bool textured;
  if (!layer->display || !Layer_Counts(layer, first, &n, &m, &textured)) return;
  char text[120];
  my_sprintf(text, sizeof text, "Writing 3D Studio Object:\n%.47s", layer->name);
  Mesh_OutMsg(v, text);
  const int64_t e = Object_Length(layer, first);
  const int64_t L = int64_t(std::strlen(layer->outName)), M = int64_t(std::strlen(layer->tdsName));
  Out(stream).Chunk(0x4000, e);
  Out(stream).Text(layer->outName);
  // The mesh chunk is the object without its 6-byte header, its name and the closing zero, hence e
  // - L - 7.
  Out(stream).Chunk(0x4100, e - L - 7);
  Out(stream).Chunk(0x4110, 12 * n + 8);
  Out(stream).U16(uint16_t(n));
  if (gridLayer_) {
    v.TerrainFormats().aka_Write_Vertexs_From_DEM(stream);
  } else {
    // The length above holds only if WritePoints puts out Vertex_Entries records of 12 bytes for
    // each chunk.
    for (tag_DXF_DATA* c : Layer_Chunks(layer, first))
      if (!v.errorCount && Has_Faces(c)) v.Io().WritePoints(stream, c, 0, 0);
  }
  if (textured && !v.errorCount) {
    Out(stream).Chunk(0x4140, 8 * n + 8);
    Out(stream).U16(uint16_t(n));
    if (gridLayer_) v.TerrainFormats().aka_Write_UVs_From_DEM(stream);
    for (tag_DXF_DATA* c : Layer_Chunks(layer, first)) {
      if (v.errorCount || gridLayer_) break;
      if (!Has_Faces(c)) continue;
      // Without a grid, textured is set only when uvOut is on, so passing true gives the same
      // number of entries as Layer_Counts found.
      const int count = Vertex_Entries(c, true);
      if (Has_UV_List(c, true)) {
        auto** sorted = static_cast<tag_VERTUV**>(Chunk_Extra(c).uvListSort);
        // An empty slot is written as 0, 0 rather than skipped, since each vertex record needs its
        // pair for the count to hold.
        for (int i = 0; i < count && !v.errorCount; ++i) {
          Out(stream).F32(sorted[i] ? sorted[i]->u : 0.0f);
          Out(stream).F32(sorted[i] ? sorted[i]->v : 0.0f);
        }
      } else {
        // A chunk without a list still owns entries in the count.
        for (int i = 0; i < count && !v.errorCount; ++i) {
          Out(stream).F32(0);
          Out(stream).F32(0);
        }
      }
    }
  }
  if (keyframer_ && !v.errorCount) {
    // 54 is the header and twelve floats: three unit axes, then the layer's pivot relative to
    // origin_, in output scale.
    Out(stream).Chunk(0x4160, 54);
    const float axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (float f : axes) Out(stream).F32(f);
    for (int k = 0; k < 3; ++k)
      Out(stream).F32(my_double_to_float((layer->jointValues[k] - origin_[k]) * v.outputScale[k]));
  }
  if (v.errorCount) return;
  Out(stream).Chunk(0x4120, 10 * m + M + 17);
  Out(stream).U16(uint16_t(m));
  if (gridLayer_) v.TerrainFormats().aka_Write_Faces_From_DEM(stream);
  else
    v.Io().WriteFaces(stream, first, layer, 0, 0);
  if (v.errorCount) return;
  // This chunk lies inside the 0x4120 chunk, whose length already includes it. One material covers
  // the whole object, so it lists every face number from 0 to m - 1.
  Out(stream).Chunk(0x4130, M + 2 * m + 9);
  Out(stream).Text(layer->tdsName);
  Out(stream).U16(uint16_t(m));
  std::vector<uint16_t> numbers(static_cast<size_t>(m));
  for (int64_t i = 0; i < m; ++i) numbers[size_t(i)] = uint16_t(i);
  Out(stream).Array(numbers.data(), numbers.size());
}

// The layers in the order of the layer tree, each with its parent there:
// the tree is where the user arranges the hierarchy. Without a tree (too
// many layers for one) the layers' parent links stand in for it.
void TRw3ds::Tree_Order(std::vector<std::pair<tag_DXF_LAYER*, tag_DXF_LAYER*>>* out) {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  std::unordered_set<const tag_DXF_LAYER*> all, placed;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) all.insert(l);
  TLayerTree* tree = vexa_->Layers().LayersTree();
  if (tree && tree->GetFirstNode()) {
    for (TLayerTreeNode* n = tree->GetFirstNode(); n; n = tree->GetNext(n)) {
      // Passed over are nodes without a layer, nodes whose layer is not in the current model, and
      // repeats. The first node of a layer therefore decides its parent.
      if (!n->data || !all.count(n->data) || !placed.insert(n->data).second) continue;
      // A group node stands for no layer: the nearest node above that does is the parent.
      TLayerTreeNode* up = n->parent;
      while (up && (!up->data || !all.count(up->data) || up->data == n->data)) up = up->parent;
      out->push_back({n->data, up ? up->data : nullptr});
    }
    // Layers the tree does not hold come last, as roots.
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      if (placed.insert(l).second) out->push_back({l, nullptr});
    return;
  }
  // Depth first, so from a root down each parent comes before its children, as Write_Frames needs.
  // The test on placed also ends the recursion when parent links form a loop.
  auto visit = [&](auto&& self, tag_DXF_LAYER* l) -> void {
    if (!placed.insert(l).second) return;
    out->push_back({l, l->parent && all.count(l->parent) ? l->parent : nullptr});
    for (tag_DXF_LAYER* c = m->firstLayer; c; c = c->next)
      if (c->parent == l) self(self, c);
  };
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (!l->parent || !all.count(l->parent)) visit(visit, l);
  // Layers caught in a parent loop come last, as roots.
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) visit(visit, l);
}

// Writes one node per displayed layer. IDs count up from 0 as nodes are written, so only a layer
// that comes earlier in the order can be named as a parent.
void TRw3ds::Write_Frames(uint64_t stream) {
  TVexaBase& v = *vexa_;
  std::vector<std::pair<tag_DXF_LAYER*, tag_DXF_LAYER*>> order;
  Tree_Order(&order);
  std::unordered_map<const tag_DXF_LAYER*, const tag_DXF_LAYER*> parentOf;
  for (const auto& [layer, parent] : order) parentOf[layer] = parent;
  std::unordered_map<const tag_DXF_LAYER*, int> ids;  // written layers and their node IDs
  auto idOf = [&](const tag_DXF_LAYER* l) {
    auto at = ids.find(l);
    return at == ids.end() ? -1 : at->second;
  };
  nodeId_ = 0;
  for (const auto& [l, treeParent] : order) {
    if (!l->display || v.errorCount) continue;
    // The nearest ancestor written is the parent node; its pivot is the origin.
    const tag_DXF_LAYER* up = treeParent;
    // Hidden layers have no ID and are climbed over, so their children attach to the next written
    // ancestor. The step limit ends the climb in a parent loop: if A and B name each other, A
    // finds no written ancestor and becomes a root, and B then attaches to A.
    for (size_t steps = 0; up && idOf(up) < 0 && steps <= order.size(); ++steps) up = parentOf[up];
    if (up && idOf(up) < 0) up = nullptr;
    // A root has parent -1, which is written as 0xFFFF.
    const int parent = up ? idOf(up) : -1;
    const double* origin = up ? up->jointValues : origin_;
    const int64_t L = int64_t(std::strlen(l->outName));
    // 163 is 6 for this header, 8 for the ID, 13 for the name chunk without its characters, 18 for
    // the pivot and 38 + 42 + 38 for the tracks.
    Out(stream).Chunk(0xB002, 163 + L);
    Out(stream).Chunk(0xB030, 8);
    Out(stream).U16(uint16_t(nodeId_));
    ids[l] = nodeId_++;
    Out(stream).Chunk(0xB010, 13 + L);
    Out(stream).Text(l->outName);
    Out(stream).U16(0x4000);
    Out(stream).U16(0);
    Out(stream).U16(uint16_t(int16_t(parent)));
    Out(stream).Chunk(0xB013, 18);
    for (int k = 0; k < 3; ++k) Out(stream).F32(0);
    auto track = [&](uint16_t id, int64_t length, const float* values, int count) {
      Out(stream).Chunk(id, length);
      // The last four bytes are a little-endian 1, the number of keys. Chunk header, these 14
      // bytes, frame and flags make 26, so three floats give a length of 38 and four give 42.
      const uint8_t header[14] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
      Out(stream).Bytes(header, 14);
      Out(stream).U32(0);  // frame
      Out(stream).U16(0);  // spline flags
      for (int k = 0; k < count; ++k) Out(stream).F32(values[k]);
    };
    float position[3];
    // A position is relative to the parent's pivot: pivot 5, parent pivot 3 and scale 2 give 4.
    for (int k = 0; k < 3; ++k) position[k] = my_double_to_float((l->jointValues[k] - origin[k]) * v.outputScale[k]);
    // An angle of 0 followed by the x axis, so no turn.
    const float rotation[4] = {0, 1, 0, 0};
    const float scale[3] = {1, 1, 1};
    track(0xB020, 38, position, 3);
    track(0xB021, 42, rotation, 4);
    track(0xB022, 38, scale, 3);
  }
}

// Settles names, pivots and origin first, then adds up the lengths, then writes. Names must be
// final before the adding starts, because their string lengths go into the chunk lengths.
void TRw3ds::Write_3DS_Binary_File(uint64_t stream, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  v.Storage().Get_Layer_Totals(first);
  keyframer_ = 0;
  bool avatar = false;
  // The avatar form needs a displayed layer with avTag 1 and no active terrain. It takes
  // precedence over hierarchyOutput.
  if (v.set.out.avatarOut && !m->demActive)
    for (tag_DXF_LAYER* l = m->firstLayer; l && !avatar; l = l->next) avatar = l->display && l->origLD.avTag == 1;
  if (avatar) {
    keyframer_ = 1;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
      const int t = l->origLD.avTag;
      // Tags index the name table, and tag 0 or a tag past its end leaves the layer's own names.
      // Objects take up to 10 characters and materials up to 16.
      if (v.Avatars().seqTagNames && t >= 1 && t < v.Avatars().seqTagNamesCount) {
        my_strncpy(l->outName, sizeof l->outName, v.Avatars().seqTagNames[t], 10);
        l->outName[10] = 0;
        my_strncpy(l->tdsName, sizeof l->tdsName, v.Avatars().seqTagNames[t], 16);
      }
    }
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      if (l->origLD.avTag == 1) {
        // The origin is taken from jointValues before the loop further down replaces them with
        // position. With avatarLocation 1 the height comes from the model's lowest point instead.
        std::memcpy(origin_, l->jointValues, sizeof origin_);
        if (v.set.out.avatarLocation == 1) origin_[2] = m->modelMin[2];
        break;
      }
    std::memcpy(m->drawingCentre, origin_, sizeof origin_);
  } else if (v.set.out.hierarchyOutput) {
    keyframer_ = 1;
    origin_[0] = origin_[1] = origin_[2] = 0;
    std::memcpy(m->drawingCentre, origin_, sizeof origin_);
  }
  // In keyframer output each layer's pivot is its reference pivot.
  if (keyframer_)
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) std::memcpy(l->jointValues, l->position, sizeof l->jointValues);
  // All forms end here with origin_ equal to drawingCentre; in the plain form this is the centre
  // as it was held. Write_3DS_File has passed drawingCentre to out.Keep before it is changed here.
  std::memcpy(origin_, m->drawingCentre, sizeof origin_);

  std::vector<tag_DXF_LAYER*> objects;
  if (keyframer_) {
    std::vector<std::pair<tag_DXF_LAYER*, tag_DXF_LAYER*>> order;
    Tree_Order(&order);
    for (const auto& entry : order) objects.push_back(entry.first);
  } else
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) objects.push_back(l);
  // The header, plus two chunks of 10 bytes each in keyframer output.
  int64_t editor = 6 + (keyframer_ ? 20 : 0);
  // The same flag governs the adding up and the writing; testing it in only one place would make
  // the editor length wrong.
  const bool materials = !(keyframer_ && gridLayer_);
  for (tag_DXF_LAYER* l = m->firstLayer; l && materials; l = l->next)
    if (l->display) editor += Material_Length(l, first);
  for (tag_DXF_LAYER* l : objects) editor += Object_Length(l, first);
  int64_t frames = 0;
  if (keyframer_) {
    // 51 is 6 for the 0xB000 header and 21 + 14 + 10 for the three chunks ahead of the nodes.
    frames = 51;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      if (l->display) frames += 163 + int64_t(std::strlen(l->outName));
  }
  const int64_t total = 6 + (keyframer_ ? 10 : 0) + editor + frames;
  // This test stands before the first Chunk call, so a refused model puts no bytes into the
  // stream. The raised errorCount keeps Write_3DS_File from recording the path as saved.
  if (total > INT32_MAX) {
    char text[1024] = {};
    my_sprintf(text, sizeof text,
               "%s\nThe model is too large for a 3D Studio file: it would take %lld bytes, and a 3D Studio file "
               "holds at most %d.\nNothing was written.",
               outPath_ ? outPath_ : "", (long long)total, INT32_MAX);
    v.aka_MessageBox(text, "Write 3DS File", MB_ICONWARNING);
    ++v.errorCount;
    return;
  }
  Out(stream).Chunk(0x4D4D, total);
  if (keyframer_) {
    Out(stream).Chunk(0x0002, 10);
    Out(stream).U32(3);
  }
  Out(stream).Chunk(0x3D3D, editor);
  if (keyframer_) {
    Out(stream).Chunk(0x3D3E, 10);
    Out(stream).U32(3);
    Out(stream).Chunk(0x0100, 10);
    Out(stream).F32(39.37f);
  }
  if (materials) Write_3DS_Materials(stream, first);
  for (tag_DXF_LAYER* l : objects) {
    if (v.errorCount) return;
    Write_3DS_Object(stream, l, first);
    v.Model().CheckCancelAbort();
  }
  if (!keyframer_ || v.errorCount) return;
  Out(stream).Chunk(0xB000, frames);
  Out(stream).Chunk(0xB00A, 21);
  Out(stream).U16(5);
  Out(stream).Text("MAXSCENE");
  Out(stream).U32(1);
  Out(stream).Chunk(0xB008, 14);
  Out(stream).U32(0);
  Out(stream).U32(2);
  Out(stream).Chunk(0xB009, 10);
  Out(stream).U32(0);
  Write_Frames(stream);
}

// ---- text form -------------------------------------------------------------------------

void TRw3ds::Write_3DS_ASCII_File(uint64_t stream, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  for (tag_DXF_LAYER* layer = v.currentModel->firstLayer; layer && !v.errorCount; layer = layer->next) {
    int64_t n, m;
    bool textured;
    if (!layer->display || !Layer_Counts(layer, first, &n, &m, &textured)) continue;
    char text[400];
    my_sprintf(text, sizeof text, "Writing 3D Studio Object:\n%.47s", layer->name);
    Mesh_OutMsg(v, text);
    auto line = [&](const char* s) { Out(stream).Bytes(s, std::strlen(s)); };
    my_sprintf(text, sizeof text, "Named object: \"%s\"\r\n", layer->outName);
    line(text);
    my_sprintf(text, sizeof text, "Tri-mesh, Vertices: %d     Faces: %d\r\n", int(n), int(m));
    line(text);
    line("Vertex list:\r\n");
    // Running vertex number within the object: chunks of 8 and 12 entries are handed 0 and 8. It
    // must advance by the same figure that Layer_Counts added up.
    int label = 0;
    if (gridLayer_) v.TerrainFormats().aka_Write_Vertexs_From_DEM(stream);
    for (tag_DXF_DATA* c : Layer_Chunks(layer, first)) {
      if (v.errorCount || gridLayer_) break;
      if (Has_Faces(c)) {
        v.Io().WritePoints(stream, c, label, 0);
        label += Vertex_Entries(c, v.set.out.uvOut != 0);
      }
    }
    line("Face list:\r\n");
    if (gridLayer_) v.TerrainFormats().aka_Write_Faces_From_DEM(stream);
    else
      v.Io().WriteFaces(stream, first, layer, 0, 0);
    line("\r\n");
    v.Model().CheckCancelAbort();
  }
}

// ---- entry -----------------------------------------------------------------------------

void TRw3ds::Write_3DS_File(const char* path, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!Mesh_Begin_Write(v, path, first)) return;
  // Only the pointer is kept, so path must stay valid until the write is over.
  outPath_ = path;
  const bool ascii = v.set.out.outputType == kOut3dsAscii;
  TExportScope out(v);
  out.Set(v.exportFileKind, int(kKind3ds));
  out.Set(v.Io().ascii3ds, ascii ? 1 : 0);
  out.Set(v.set.out.quadFace, 0);  // triangles only
  out.Keep(m->drawingCentre);
  out.Keep(m->outputCentre);
  out.Keep(v.set.out.avatarOut);
  out.Keep(v.set.out.hierarchyOutput);
  if (!ascii) {
    // Splitting can change the chunk list, so first is read again before anything counts chunks or
    // attaches lists to them.
    v.Meshops().Check_Split_DXF_Data(first);
    if (v.errorCount) return;
    first = m->firstDXF;
  }
  // Output names: 16 characters for materials, then 10 for objects.
  v.Layers().Set_All_OutName_Layer({.maxLength = 16, .dashToUnderscore = true});
  // The 16-character names must be copied before the second pass, which overwrites outName with
  // the 10-character ones.
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) my_strcpy(l->tdsName, sizeof l->tdsName, l->outName);
  v.Layers().Set_All_OutName_Layer({.maxLength = 10, .dashToUnderscore = true});
  gridLayer_ = nullptr;
  gridVertices_ = gridFaces_ = 0;
  if (m->demActive && m->currentGrid && m->currentGrid->proxyLayer) {
    // The vertex and face counts are read only after this step has succeeded; a false result ends
    // the write before the file is opened.
    if (!v.TerrainFormats().Ask_DEM_Write_Step()) return;
    gridLayer_ = m->currentGrid->proxyLayer;
    gridVertices_ = v.TerrainFormats().demOutVertexCount;
    gridFaces_ = v.TerrainFormats().demOutFaceCount;
  }
  // Clears gridLayer_ on every way out, so a later write does not take the grid branches by
  // mistake.
  struct GridEnd {
    TRw3ds& w;
    ~GridEnd() { w.gridLayer_ = nullptr; }
  } gridEnd{*this};
  // Old lists are dropped before new ones are built. The guard below frees them on every return,
  // and being declared last it runs before gridEnd and the export scope end.
  v.Textures().Free_vertexUVLists(first);
  if (v.set.out.uvOut && !m->demActive) v.Textures().Alloc_vertexUVLists(first);
  struct UvLists {
    TVexaBase& v;
    tag_DXF_DATA* first;
    ~UvLists() { v.Textures().Free_vertexUVLists(first); }
  } uvLists{v, first};
  if (v.errorCount) return;
  // A layer whose counts pass 16 bits is refused rather than written with wrapped counts.
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    int64_t n, f;
    bool textured;
    // Layers that will not be written cannot cause a refusal.
    if (!l->display || !Layer_Counts(l, first, &n, &f, &textured)) continue;
    if (n > kMaxCount || f > kMaxCount) {
      char text[1024] = {};
      my_sprintf(text, sizeof text,
                 "%s\nLayer %s has %lld vertices and %lld faces.\nA 3D Studio object holds at most 65535 of each.\n"
                 "Nothing was written.",
                 path, l->name, (long long)n, (long long)f);
      v.aka_MessageBox(text, "Write 3DS File", MB_ICONWARNING);
      ++v.errorCount;
      return;
    }
  }
  if (!out.Open(path)) {
    ++v.errorCount;
    return;
  }
  Mesh_OutMsg(v, "Writing 3D Studio File");
  v.Textures().Set_uvOutFormatStr();
  if (ascii)
    Write_3DS_ASCII_File(out.Handle(), first);
  else
    Write_3DS_Binary_File(out.Handle(), first);
  // The path becomes the saved file name only after a write without errors; an aborted or refused
  // one leaves the earlier name in place.
  if (v.lastWriteResult >= 0 && v.errorCount == 0) my_strcpy(Mesh_SavedFileName(v), 260, path);
  out.Close();
  Mesh_OutMsg(v, ".");
}
