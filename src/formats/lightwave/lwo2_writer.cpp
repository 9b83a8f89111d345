// The LWO2 and LXO object writer: a first pass decides which layers are
// written and counts every chunk; the second streams the file, each size
// known before its bytes. Per layer: LAYR, PNTS, the vertex maps, POLS and
// PTAG, then the per-polygon vertex maps; then the clips and surfaces of an
// LWO2 file, or the Modo item graph of an LXO file.
#include "formats/lightwave/lwo2_writer.h"

#include <algorithm>
#include <cstring>

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "formats/lightwave/lightwave_settings.h"
#include "formats/lightwave/lw_out.h"
#include "formats/kit/mesh_common.h"
#include "formats/kit/terrain_formats_part.h"
#include "geometry/geometry_part.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "model/memory.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "textures/textures_part.h"

namespace {
// The largest chunk an IFF file can state.
constexpr int64_t kMaxChunk = 0xFFFFFFFFll;
}  // namespace

// ---- field encodings ---------------------------------------------------------------------------------

int TRwlw::Get_LWO2_VX_Size(uint32_t index) { return index > 65279 ? 4 : 2; }

// Counts the terminator and pads to an even length: "abc" takes 4 bytes, "abcd" 6.
int TRwlw::Get_LWO2_S0_String_Length(const char* text) { return int(Lw_Out::S0_Size(text)); }

void TRwlw::Write_LWO2_S0_String(uint64_t stream, const char* text) {
  Lw_Out out(*vexa_, stream);
  out.S0(text);
}

// Indices up to 65279 take two bytes. From 65280 (0xFF00) on the first byte would be 0xFF, which
// marks the four-byte form.
void TRwlw::Write_LWO2_VX(uint64_t stream, uint32_t index) {
  Lw_Out out(*vexa_, stream);
  out.VX(index);
}

// ---- the writer --------------------------------------------------------------------------------------

Lw2Writer::Lw2Writer(TRwlw& owner, TVexaBase& core, const char* outputPath, tag_DXF_DATA* first)
    : lw(owner),
      v(core),
      m(core.currentModel),
      path(outputPath),
      lxo(owner.modoFlag != 0),
      grid(core.currentModel->demActive != 0),
      g{core, first, core.set.out.quadFace != 0, core.set.out.saveLines != 0, core.set.out.savePointCloud != 0, owner.cloudColorOutput_ != 0} {}

// The records own their clip names, so these are freed here even when Size_Pass stops halfway.
Lw2Writer::~Lw2Writer() {
  for (tag_LW2_OUT_LAYER& r : records) Model_Free(r.clipName);
}

// In one-object mode all layers share one name per kind, so their maps join into one. VCOL_Size
// and BLOK_Size hand the same names to the surfaces, and all three must change together.
const char* Lw2Writer::Map_Name(const tag_LW2_OUT_LAYER& r, Lw_Map kind) const {
  if (oneObject) return kind == Lw_Map::kUv ? "TextureUV" : kind == Lw_Map::kColour ? "VertexColors" : "VertexNormals";
  return r.layer->outName;
}

int64_t Lw2Writer::Point_Count(const tag_LW2_OUT_LAYER& r) const {
  return r.meshPointCount + r.linePointCount + r.cloudPointCount;
}

// Counted in Size_Pass and written in Write_Pass, so it may depend only on values that stay the
// same between the two.
void Lw2Writer::LAYR(Lw_Out& out, const tag_LW2_OUT_LAYER& r) const {
  out.U2(uint32_t(r.layerNumber));
  out.U2(lxo ? 9 : 0);
  if (oneObject) {
    for (int k = 0; k < 3; ++k) out.F4(0.0f);
  } else {
    tag_FVECTOR pivot{};
    if (!lxo)
      for (int k = 0; k < 3; ++k) (&pivot.x)[k] = r.layer->position[k];
    // The pivot passes through the same call as the points, so both get the same conversion.
    g.Point(out, &pivot);
  }
  out.S0(oneObject && objectName[0] ? objectName : r.layer->outName);
  // A parent that this file does not write is no parent.
  uint32_t parent = 0xFFFF;
  // The result stays 0xFFFF, no parent, in an LWO2 file, in one-object mode and for a parent
  // without a record.
  if (lxo && !oneObject && r.parent)
    for (const tag_LW2_OUT_LAYER& p : records)
      if (p.layer == r.parent) parent = uint32_t(p.layerNumber);
  out.U2(parent);
  // An LWO2 layer ends with the parent; the fields below add 56 bytes to an LXO layer.
  if (!lxo) return;
  out.F4(2.0f);
  out.F4(0.8726646f);
  out.F4(1.0f);
  out.F4(0.0f);
  out.F4(0.0f);
  // 0x3F800000 is the bit pattern of the float 1.0, written as an integer.
  for (uint32_t w : {0u, 0u, 0u, 0x3F800000u, 0u, 0x3F800000u}) out.U4(w);
  out.U4(uint32_t(r.layerNumber));
  for (uint32_t w : {16u, 0u, 0u, 0u}) out.U2(w);
}

// Points go out as mesh, outline, lines, cloud. Layer_Polygons and the vertex maps number points
// by this order, so a change here without one there would attach polygons and map values to the
// wrong points.
void Lw2Writer::PNTS(Lw_Out& out, const tag_LW2_OUT_LAYER& r) const {
  if (grid) {
    // The buffered chunk header has to reach the stream before the grid output writes to it
    // directly. When counting, each point is three floats, 12 bytes.
    out.Flush();
    if (out.Counting())
      out.Raw(nullptr, 12 * r.meshPointCount);
    else v.TerrainFormats().aka_Write_Vertexs_From_DEM(out.Stream());
    return;
  }
  for (Lw_Kind kind : {Lw_Kind::kMesh, Lw_Kind::kOutline, Lw_Kind::kLines})
    g.Chunks_Of_Kind(r.layer, kind, [&](tag_DXF_DATA* c) { g.Points(out, c); });
  // Such a layer takes its cloud points from the colour list instead of its chunks, and none at
  // all when clouds are not saved. Size_Pass counts them by the same rule.
  if (g.Colour_Layer(r.layer)) {
    if (g.clouds)
      for (int k = 0; k < g.Colour_Count(r.layer); ++k) g.Point(out, g.Colour_Point(r.layer, k));
  } else {
    g.Chunks_Of_Kind(r.layer, Lw_Kind::kCloud, [&](tag_DXF_DATA* c) { g.Points(out, c); });
  }
}

namespace {
// The groups of a layer in point order, with what each contributes to POLS and PTAG.
constexpr Lw_Kind kLayerOrder[] = {Lw_Kind::kMesh, Lw_Kind::kOutline, Lw_Kind::kLines, Lw_Kind::kCloud};
// The result indexes the parts[3] totals: 0 for mesh and outline, 1 for lines, 2 for cloud points.
int Part_Of(Lw_Kind k) { return k == Lw_Kind::kLines ? 1 : k == Lw_Kind::kCloud ? 2 : 0; }

// Walks the layer's polygons in file order: f(part, count, layer-wide points, tag).
template <class F>
void Layer_Polygons(const Lw_Geometry& g, const tag_LW2_OUT_LAYER& r, bool oneObject, F f) {
  // Holds one polygon at a time, so none may have more than kOutlineLimit corners. The callback
  // must use the indices before it returns, as the next polygon overwrites them.
  uint32_t idx[Lw_Geometry::kOutlineLimit];
  int64_t base = 0;
  for (Lw_Kind kind : kLayerOrder) {
    const int part = Part_Of(kind);
    if (kind == Lw_Kind::kCloud && g.Colour_Layer(r.layer)) {
      // The base may stay as it is here, because PNTS leaves these points out under the same
      // condition.
      if (!g.clouds) continue;
      const int n = g.Colour_Count(r.layer);
      for (int k = 0; k < n; ++k) {
        // Each cloud point becomes a polygon of one corner.
        idx[0] = uint32_t(base + k);
        f(part, 1, idx, uint32_t(r.layerNumber));
      }
      base += n;
      continue;
    }
    g.Chunks_Of_Kind(r.layer, kind, [&](tag_DXF_DATA* c) {
      g.Polygons(c, kind, [&](int n, const uint32_t* local, const tag_CONNECT*, const tag_CONNECT*, int32_t origin) {
        // Written_Point picks which local corner comes k-th for this kind; adding the base turns
        // its chunk index into one for the whole layer.
        for (int k = 0; k < n; ++k) idx[k] = uint32_t(base + local[Lw_Geometry::Written_Point(kind, n, k)]);
        // The tag is a place in TAGS, whose names follow the record order. In one-object mode it
        // comes from the polygon's origin, with a negative origin falling back to 0.
        f(part, n, idx, oneObject ? uint32_t(std::max(origin, 0)) : uint32_t(r.layerNumber));
      });
      // Moves by all points of the chunk, used by a polygon or not, because PNTS writes them all.
      base += c->vertexCount;
    });
  }
}
}  // namespace

// Adds to `parts`, which the caller must pass zeroed. The FACE id is not part of these totals,
// hence the extra 4 wherever a POLS size is made from them.
void Lw2Writer::POLS(Lw_Out& out, const tag_LW2_OUT_LAYER& r, int64_t parts[3]) const {
  out.Id("FACE");
  if (grid) {
    out.Flush();
    if (out.Counting()) {
      // Without a stream the grid output only adds its polygons' bytes here.
      v.TerrainFormats().lwChunkSize = 0;
      v.TerrainFormats().aka_Write_Faces_From_DEM(0);
      out.Raw(nullptr, v.TerrainFormats().lwChunkSize);
      parts[0] = v.TerrainFormats().lwChunkSize;
    } else {
      v.TerrainFormats().aka_Write_Faces_From_DEM(out.Stream());
    }
    return;
  }
  if (!out.Counting()) v.Model().CheckCancelAbort();
  Layer_Polygons(g, r, oneObject, [&](int part, int n, const uint32_t* idx, uint32_t) {
    const int64_t before = out.Bytes();
    // A quad with all indices below 65280 takes 2 + 4 * 2 = 10 bytes.
    out.U2(uint32_t(n));
    for (int k = 0; k < n; ++k) out.VX(idx[k]);
    parts[part] += out.Bytes() - before;
  });
  if (!out.Counting()) v.Model().CheckCancelAbort();
}

// Gives each polygon its tag by number, so the polygons must come in the order POLS writes them;
// both use Layer_Polygons for that.
void Lw2Writer::PTAG(Lw_Out& out, const tag_LW2_OUT_LAYER& r, int64_t parts[3]) const {
  out.Id(lxo ? "MATR" : "SURF");
  uint32_t polygon = 0;
  auto entry = [&](int part, uint32_t tag) {
    const int64_t before = out.Bytes();
    // The number runs on across mesh, lines and clouds. An entry takes 4 bytes, and 6 once the
    // polygon number passes 65279 while the tag stays below.
    out.VX(polygon++);
    out.VX(tag);
    parts[part] += out.Bytes() - before;
  };
  if (grid) {
    // A grid is a single layer, so all its polygons carry the same tag.
    for (int64_t p = 0; p < r.faceCount; ++p) entry(0, uint32_t(r.layerNumber));
    return;
  }
  Layer_Polygons(g, r, oneObject, [&](int part, int, const uint32_t*, uint32_t tag) { entry(part, tag); });
}

// ---- the frame ---------------------------------------------------------------------------------------

void TRwlw::Write_LW2_LXO_File(const char* path, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  // Returns before the error count and last result are reset, so they keep the values of an
  // earlier write.
  if (!path || !*path || !first) return;
  v.lastWriteResult = 0;
  v.errorCount = 0;
  TExportScope scope(v);
  scope.Set(v.exportFileKind, int(modoFlag ? kKindModo : kKindLightWave));
  scope.Release(v.Model(), &TModelPart::Free_shrinkDXF);
  scope.Release(*this, &TRwlw::Free_LXO_OutItems);
  scope.Release(*this, &TRwlw::Free_LXO_Preview);
  // The temporary per-point maps of other writes go before this one builds its own.
  v.Model().Free_vertNormLists(first);
  v.Model().Free_vertColorLists(first);
  v.Textures().Free_vertexUVLists(first);
  v.Textures().Free_vertNormUVLists(first);
  // The selection below reads the layers' face, edge and point totals, so they must be up to date
  // first.
  v.Storage().Get_Layer_Totals(first);
  if (cloudColorOutput_) v.Io().Get_Cloud_Color_Layer_Totals();

  Lw2Writer w(*this, v, path, first);
  // Write_LW2_SURF and Write_LW2_CLIP_SURF reach the records through this pointer. Clear is
  // declared after `w` and so runs before `w` is destroyed, on every return, which keeps the
  // pointer from outliving the writer.
  writer_ = &w;
  struct Clear {
    TRwlw* owner;
    ~Clear() {
      owner->writer_ = nullptr;
      owner->lxoPlan_ = {};
    }
  } clear{this};

  // Layers written.
  tag_DXF_LAYER* gridLayer = w.grid && m->currentGrid ? m->currentGrid->proxyLayer : nullptr;
  std::vector<tag_DXF_LAYER*> selected;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    // A grid export takes the current grid's layer alone. Otherwise a layer must be displayed and
    // hold something the settings let out: one with nothing but lines is left out when lines are
    // not saved.
    const bool take = w.grid ? l == gridLayer
                             : l->display && (l->meshFaceTotal > 0 || (l->lineEdgeTotal > 0 && v.set.out.saveLines) ||
                                              (l->cloudVertexTotal > 0 && v.set.out.savePointCloud));
    if (take) selected.push_back(l);
  }
  if (selected.empty()) return;
  if (w.grid && !v.TerrainFormats().Ask_DEM_Write_Step()) return;
  try {
    // Sized once and not changed in length later, so references to records stay valid through both
    // passes.
    w.records.assign(selected.size(), tag_LW2_OUT_LAYER{});
  } catch (...) {
    return;
  }
  v.Layers().LayerTreeDlg_Get_ParentForLayer_From_LayersTree();
  for (size_t i = 0; i < selected.size(); ++i) {
    tag_LW2_OUT_LAYER& r = w.records[i];
    r.layer = selected[i];
    r.layerNumber = int32_t(i);
    // Lets Write_LW2_SURF go from a layer to its record without a search.
    r.layer->outputIndex = int32_t(i);
    if (modoFlag && !w.grid && v.set.out.hierarchyOutput && r.layer->parent && r.layer->parent->display) {
      r.parent = r.layer->parent;
      // The parent's counter moves on with each child, so its children get consecutive numbers in
      // layer order.
      r.childOrdinal = r.parent->hierarchyIndex++;
    }
  }
  w.normals = modoFlag && v.set.out.vertexNormalsOut && !w.grid;
  // Chunks without normals get flat ones now, before the merge and Build_Maps read them.
  if (w.normals)
    for (tag_DXF_DATA* c = first; c; c = c->next)
      if (c->faceCount > 0 && c->faces && !c->hasNormals) v.Geometry().Calculate_Flat_Normals(c);
  v.Model().Free_shrinkDXF();

  if (v.set.out.oneObject && !w.grid) {
    // The merged chunks replace the list for the rest of the export, so `first`, the writer's list
    // and the layer totals all have to switch to them. Without a merged list the export goes on
    // layer by layer.
    v.Meshops().MakeMultiMaterialObject(first);
    if (v.errorCount) return;
    if (m->shrinkDXF) {
      w.oneObject = true;
      oneObjectMode_ = 1;
      Mesh_OneObject_Name(v, path, 0, 1, w.objectName, sizeof w.objectName);
      first = m->shrinkDXF;
      w.g.list = first;
      v.Storage().Get_Layer_Totals(first);
      if (cloudColorOutput_) v.Io().Get_Cloud_Color_Layer_Totals();
    }
  }
  // Comes after the merge because the maps are keyed by chunk; built earlier, they would belong to
  // chunks that are no longer in the list.
  if (!w.grid) w.Build_Maps();
  if (v.errorCount) return;

  // The file is opened only in Write_Pass, so a failure while sizing leaves an existing file
  // untouched.
  if (!Size_Pass(w)) return;
  Write_Pass(w);
}

// Runs the writing methods against counters and stores each size in the records. Its conditions
// for counting a chunk must mirror those in Write_Pass, or the FORM size would not fit the file.
bool TRwlw::Size_Pass(Lw2Writer& w) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  const bool clipMap = v.Io().clipMapSaving != 0;
  // The 4 is the form type, LWO2, LXOB or LXPM, which the FORM size includes.
  int64_t tags = 0, form = 4;
  uint32_t clipIndex = 0;
  // An empty body means the chunk is not written and adds nothing; a body of 100 bytes adds 108
  // with its id and size.
  auto chunk = [&](int64_t body) { return body > 0 ? 8 + body : 0; };
  // Settled over all layers first, as the surface of the first layer already depends on whether a
  // later one has a map.
  if (w.oneObject)
    for (const tag_LW2_OUT_LAYER& r : w.records) {
      if (!r.layer->outName[0]) continue;
      w.anyTextureMap = w.anyTextureMap || w.Layer_Has_Map(r.layer, Lw_Map::kUv);
      w.anyColourMap = w.anyColourMap || w.Layer_Has_Map(r.layer, Lw_Map::kColour);
    }
  for (tag_LW2_OUT_LAYER& r : w.records) {
    // Points and polygons.
    if (w.grid) {
      r.meshPointCount = v.TerrainFormats().demOutVertexCount;
      r.faceCount = v.TerrainFormats().demOutFaceCount / 2;
    } else {
      auto points = [&](Lw_Kind kind) {
        int64_t n = 0;
        w.g.Chunks_Of_Kind(r.layer, kind, [&](tag_DXF_DATA* c) { n += c->vertexCount; });
        return n;
      };
      r.meshPointCount = points(Lw_Kind::kMesh) + points(Lw_Kind::kOutline);
      r.linePointCount = points(Lw_Kind::kLines);
      // Must agree with PNTS on which cloud points are written, since Point_Count decides whether
      // the layer gets any chunks.
      r.cloudPointCount = w.g.Colour_Layer(r.layer) ? (w.g.clouds ? w.g.Colour_Count(r.layer) : 0)
                                                      : points(Lw_Kind::kCloud);
    }
    r.nameLength = int32_t(std::strlen(r.layer->outName) + 1);
    r.namePad = r.nameLength & 1;
    // Counted for layers without points too: Write_Pass writes every name, and leaving one out
    // would shift the tag numbers of the layers after it.
    tags += Lw_Out::S0_Size(r.layer->outName);
    if (w.Point_Count(r) > 0) {
      // Stream 0 makes these counters.
      Lw_Out layr(v, 0), pnts(v, 0), pols(v, 0), ptag(v, 0);
      w.LAYR(layr, r);
      w.PNTS(pnts, r);
      int64_t polsParts[3] = {}, ptagParts[3] = {};
      w.POLS(pols, r, polsParts);
      w.PTAG(ptag, r, ptagParts);
      r.layrSize = layr.Bytes();
      r.pntsSize = pnts.Bytes();
      r.polsFaces = polsParts[0], r.polsLines = polsParts[1], r.polsPoints = polsParts[2];
      r.ptagFaces = ptagParts[0], r.ptagLines = ptagParts[1], r.ptagPoints = ptagParts[2];
      auto mapSize = [&](bool vmad, Lw_Map kind) -> int64_t {
        Lw_Out count(v, 0);
        vmad ? w.VMAD(count, r, kind) : w.VMAP(count, r, kind);
        // The 6 is the type id and the dimension. A UV map of 100 points named "TextureUV" has 100
        // * 10 bytes of entries, 6 and 10 for the name, 1016 in all; without entries there is no
        // map.
        return count.Bytes() > 0 ? count.Bytes() + 6 + Lw_Out::S0_Size(w.Map_Name(r, kind)) : 0;
      };
      r.vmapTextureSize = mapSize(false, Lw_Map::kUv);
      r.vmapColorSize = mapSize(false, Lw_Map::kColour);
      r.vmapNormalSize = mapSize(false, Lw_Map::kNormal);
      r.vmadTextureSize = mapSize(true, Lw_Map::kUv);
      r.vmadColorSize = mapSize(true, Lw_Map::kColour);
      r.vmadNormalSize = mapSize(true, Lw_Map::kNormal);
    }
    // Clip names of the LWO2 surfaces.
    const bool textured = w.Layer_Has_Map(r.layer, Lw_Map::kUv) || clipMap ||
                          (w.oneObject && w.anyTextureMap && r.layer->hasTexels);
    if (!modoFlag && textured) {
      const tag_LAYERDATA& ld = r.layer->origLD;
      // Cleared so that a layer without a texture name does not take over the text left by the
      // previous layer.
      v.lineBuffer[0] = 0;
      if (ld.textureName[0]) Set_LW2_LXO_Texture_Mask_Output_Filename(w.path, ld.textureDir, ld.textureName, ld.textureExt);
      const size_t n = std::strlen(v.lineBuffer);
      // Two zeroed bytes beyond the text leave room for the terminator, and for the length of 2
      // given to an empty name.
      r.clipName = static_cast<char*>(Model_Calloc(n + 2, 1));
      if (!r.clipName) {
        ++v.errorCount;
        v.Display_OutOfMemory_Msg64("clipName", n + 2);
        return false;
      }
      std::memcpy(r.clipName, v.lineBuffer, n);
      r.clipNameLength = int32_t(n ? n + 1 : 2);
      r.clipNamePad = r.clipNameLength & 1;
      if (n) {
        // Numbers start at 1, and 0 stays for a layer without a clip. Two layers with the same
        // texture get a clip each.
        r.clipIndex = ++clipIndex;
        r.clipSize = 4 + 6 + r.clipNameLength + r.clipNamePad;
      }
    }
    if (!modoFlag) {
      const char* uvName = nullptr;
      const char* colourName = nullptr;
      // These read the map sizes and clip values set above, so the surface has to be sized last.
      r.surfColorMapSize = w.VCOL_Size(r, &colourName);
      r.surfTextureBlockSize = w.BLOK_Size(r, &uvName);
      Lw_Out surf(v, 0);
      w.SURF_Body(surf, r, r.surfColorMapSize, r.surfTextureBlockSize, uvName, colourName);
      r.surfSize = surf.Bytes();
    }
    const int64_t pols = r.polsFaces + r.polsLines + r.polsPoints;
    const int64_t ptag = r.ptagFaces + r.ptagLines + r.ptagPoints;
    // The 8 + 4 is the chunk header and the FACE, SURF or MATR id that the part totals leave out.
    form += chunk(r.layrSize) + chunk(r.pntsSize) + chunk(r.vmapTextureSize) + chunk(r.vmapColorSize) +
            chunk(r.vmapNormalSize) + (pols ? 8 + 4 + pols : 0) + (ptag ? 8 + 4 + ptag : 0);
    // VMAD entries refer to polygons, so without POLS they are neither counted nor written.
    if (pols) form += chunk(r.vmadTextureSize) + chunk(r.vmadColorSize) + chunk(r.vmadNormalSize);
    if (!modoFlag) form += chunk(r.surfSize) + chunk(r.clipSize);
  }
  form += 8 + tags;
  tagsSize_ = tags;
  // Adds the chunks of the Modo file to `form`, so it must run before the total is stored and
  // tested.
  if (modoFlag && !Size_Modo_Chunks(w, &form)) return false;
  formSize_ = form;
  // A size beyond what the format can state would wrap: such a model is not written.
  bool tooLarge = form > kMaxChunk;
  for (const tag_LW2_OUT_LAYER& r : w.records)
    tooLarge = tooLarge || r.pntsSize > kMaxChunk || r.polsFaces + r.polsLines + r.polsPoints + 4 > kMaxChunk;
  if (tooLarge) {
    char text[1200];
    my_sprintf(text, sizeof text,
               "%s\nThe model is too large for this format:\nthe file would pass 4 GB, the most a chunk can "
               "state.\nNothing was written.",
               w.path ? w.path : "");
    v.aka_MessageBox(text, "Write File", MB_ICONINFORMATION);
    ++v.errorCount;
    return false;
  }
  (void)m;
  return v.errorCount == 0;
}

void TRwlw::Write_Pass(Lw2Writer& w) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  const bool clipMap = v.Io().clipMapSaving != 0;
  // Cancelling is checked before the file is opened.
  v.Model().CheckCancelAbort();
  if (v.errorCount) return;
  TExportScope scope(v);
  if (!scope.Open(w.path)) {
    ++v.errorCount;
    return;
  }
  const uint64_t stream = scope.Handle();
  v.Display_OutMsg1(modoFlag ? "Writing MODO File" : "Writing LightWave File");
  Lw_Out out(v, stream);
  out.Chunk("FORM", formSize_);
  out.Id(!modoFlag ? "LWO2" : clipMap ? "LXPM" : "LXOB");
  if (modoFlag) Write_Modo_Head(out);
  out.Chunk("TAGS", tagsSize_);
  // Written in record order, because a tag in PTAG is a place in this list.
  for (const tag_LW2_OUT_LAYER& r : w.records) out.S0(r.layer->outName);
  if (modoFlag) {
    out.Chunk("CHNM", 4 + Get_CHNM_ChunkSize());
    out.U4(449);
    // Write_CHNM_Chunk works on the stream itself, so the buffered header and number must go out
    // first. That leading number is the 4 added to the chunk size.
    out.Flush();
    Write_CHNM_Chunk(stream);
  }
  const bool joints = modoFlag && !clipMap && !w.grid && !w.oneObject && w.records.size() > 1 && v.set.out.hierarchyOutput &&
                      v.set.lwo.lxoWithJoints;
  for (const tag_LW2_OUT_LAYER& r : w.records) {
    if (!out.Good()) break;
    // Size_Pass counted no layer chunks for a layer without points, so none may appear here.
    if (r.pntsSize == 0) continue;
    out.Chunk("LAYR", r.layrSize);
    w.LAYR(out, r);
    // Each layer's points relative to its own pivot; the frame puts the centre back.
    if (joints)
      for (int k = 0; k < 3; ++k) m->outputCentre[k] = r.layer->position[k];
    out.Chunk("PNTS", r.pntsSize);
    w.PNTS(out, r);
    auto vmap = [&](const char (&type)[5], int dimension, int64_t size, Lw_Map kind, bool vmad) {
      // A size of 0 means Size_Pass left the chunk out of the FORM total.
      if (!size || !out.Good()) return;
      out.Chunk(vmad ? "VMAD" : "VMAP", size);
      out.Id(type);
      out.U2(uint32_t(dimension));
      out.S0(w.Map_Name(r, kind));
      vmad ? w.VMAD(out, r, kind) : w.VMAP(out, r, kind);
      out.Flush();
      v.Model().CheckCancelAbort();
    };
    // Type id and dimension have to match the number of floats Values writes under the same
    // setting: three for RGB, four for RGBA.
    const bool rgb = v.set.lwo.vertexRgbOut != 0;
    vmap("TXUV", 2, r.vmapTextureSize, Lw_Map::kUv, false);
    if (rgb)
      vmap("RGB ", 3, r.vmapColorSize, Lw_Map::kColour, false);
    else
      vmap("RGBA", 4, r.vmapColorSize, Lw_Map::kColour, false);
    vmap("NORM", 3, r.vmapNormalSize, Lw_Map::kNormal, false);
    const int64_t pols = r.polsFaces + r.polsLines + r.polsPoints;
    const int64_t ptag = r.ptagFaces + r.ptagLines + r.ptagPoints;
    if (pols && out.Good()) {
      // The part totals are already in the records; the array is there because POLS needs
      // somewhere to add them.
      int64_t ignored[3] = {};
      out.Chunk("POLS", 4 + pols);
      w.POLS(out, r, ignored);
    }
    if (ptag && out.Good()) {
      int64_t ignored[3] = {};
      out.Chunk("PTAG", 4 + ptag);
      w.PTAG(out, r, ignored);
    }
    if (pols) {
      vmap("TXUV", 2, r.vmadTextureSize, Lw_Map::kUv, true);
      if (rgb)
        vmap("RGB ", 3, r.vmadColorSize, Lw_Map::kColour, true);
      else
        vmap("RGBA", 4, r.vmadColorSize, Lw_Map::kColour, true);
      vmap("NORM", 3, r.vmadNormalSize, Lw_Map::kNormal, true);
    }
  }
  // The item, clip and surface writers below use the stream directly, so nothing may be left in
  // this buffer.
  out.Flush();
  if (v.errorCount == 0) {
    if (modoFlag) {
      Write_All_LXO_ITEMs(stream, w.path, 0, 1);
      Write_All_LXO_ACTNs(stream, w.path, 1);
    } else {
      Write_LW2_CLIP_SURF(stream);
    }
  }
  // The model takes on the new file name only after a write without errors; the next line ends the
  // text at 259 characters in either case.
  if (v.errorCount == 0 && v.lastWriteResult >= 0) my_strncpy(m->saveName, sizeof m->saveName, w.path, 259);
  m->saveName[259] = 0;
  scope.Close();
  v.Display_OutMsg1(".");
}
