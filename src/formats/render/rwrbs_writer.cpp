// Writing RealiMation 4.1 databases: fixed materials, then one material,
// instance and object per shown layer, a group when there are several, and
// the light, lighting set, camera and view that complete the scene.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "formats/kit/layer_chunks.h"
#include "formats/kit/mesh_common.h"
#include "formats/kit/output_settings.h"
#include "formats/render/rwrbs.h"
#include "formats/kit/terrain_formats_part.h"
#include "geometry/flat_normal.h"
#include "io/byte_writer.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace {
// Write_RBS_File picks the layers to write, asks Record_Ids for the ids before the first byte goes
// out, and then calls the record writers in file order. Fixing the ids first lets a record name
// another that comes later, as instances do with their objects. Output goes through Put, which
// stops sending bytes once lastWriteResult is negative; the grid object's vertices and faces are
// left to the terrain code, which shares the rbsFaceRecord buffer with Write_Object. Names come
// from the layers' outName, so those must be set before the first record that uses them.
constexpr int kViewId = 20;
// Names of materials and instances stay within 80 characters, quotes included.
constexpr size_t kLongestName = 78;

// A colour the file carries whether or not a layer uses it; its id is its place in the table plus
// one.
struct Fixed_Material {
  const char* name;
  float rgb[3];
};
const Fixed_Material kFixedMaterials[4] = {
    {"White", {1, 1, 1}}, {"Red", {1, 0, 0}}, {"Green", {0, 1, 0}}, {"Blue", {0, 0, 1}}};
}  // namespace

// Ids run on from 13 in blocks of n. For n = 3: materials 13 to 15, instances 16 to 18, group
// instance 19, objects 20 to 22, group object 23, light 24, lighting 25, camera 26. For n = 1
// there is no group: material 13, instance 14, object 15, light 16, and both group ids stay 0. The
// callers add the layer's index to the first id of a block, so the layer list must keep its order
// throughout a write.
TRwrbs::Ids TRwrbs::Record_Ids(int n) {
  Ids ids{};
  ids.material = 13;
  ids.instance = 13 + n;
  if (n > 1) {
    ids.groupInstance = 13 + 2 * n;
    ids.object = 14 + 2 * n;
    ids.groupObject = 14 + 3 * n;
    ids.light = 15 + 3 * n;
  } else {
    ids.object = 15;
    ids.light = 16;
  }
  ids.lighting = ids.light + 1;
  ids.camera = ids.light + 2;
  return ids;
}

// A negative lastWriteResult turns later calls into no-ops, so the record writers can chain Puts
// without testing each one.
void TRwrbs::Put(const void* bytes, int64_t count) {
  if (vexa_->lastWriteResult >= 0) Mesh_Write(*vexa_, out_, static_cast<const char*>(bytes), count);
}
void TRwrbs::Put_I32(int64_t value) {
  uint8_t b[4];
  TByteWriter(b, sizeof b, TByteWriter::kLittleEndian).I32(int32_t(value));
  Put(b, 4);
}
void TRwrbs::Put_F32(double value) {
  uint8_t b[4];
  TByteWriter(b, sizeof b, TByteWriter::kLittleEndian).F32(my_double_to_float(value));
  Put(b, 4);
}
// A text field: its length word, then the text between double quotes.
void TRwrbs::Put_Text(const std::string& text) {
  // The length is the text plus one, although two quotes are added: "White" gives 6, followed by 7
  // bytes.
  Put_I32(int64_t(text.size()) + 1);
  const std::string quoted = "\"" + text + "\"";
  Put(quoted.data(), int64_t(quoted.size()));
}
// Unlike a text field, a keyword has no length word before it.
void TRwrbs::Put_Keyword(const char* keyword) {
  const std::string quoted = std::string("\"") + keyword + "\"";
  Put(quoted.data(), int64_t(quoted.size()));
}

// Needs the layer's totals, so Write_RBS_File calls Get_Layer_Totals first. Hidden layers are left
// out; a layer with lines but no faces counts only when saveLines is on.
bool TRwrbs::Written_Layer(tag_DXF_LAYER* l, tag_DXF_DATA*) {
  if (!l->display) return false;
  return (l->meshVertexTotal > 0 && l->meshFaceTotal > 0) || (vexa_->set.out.saveLines && l->lineVertexTotal > 0);
}

// Both counts precede their data, so the chunks are walked three times: to count, to write
// vertices, to write polygons. The passes must accept the same chunks and triangles, or the counts
// would no longer match what follows them.
void TRwrbs::Write_Object(tag_DXF_LAYER* layer, tag_DXF_DATA* first, int materialId, int objectId) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  Put_Keyword("OBJECT");
  Put_I32(objectId);
  Put_Text(layer->outName);
  const bool grid = m->demActive && m->currentGrid;
  // The face record, which the grid output shares: the material and the
  // corner count stay, the corners are filled in for each face.
  TByteWriter record(v.TerrainFormats().rbsFaceRecord, sizeof v.TerrainFormats().rbsFaceRecord,
                     TByteWriter::kLittleEndian);
  record.U32_At(0, uint32_t(materialId));
  record.U32_At(4, 3);
  if (grid) {
    Put_I32(v.TerrainFormats().demOutVertexCount);
    if (v.lastWriteResult >= 0) v.TerrainFormats().aka_Write_Vertexs_From_DEM(out_);
    Put_I32(v.TerrainFormats().demOutFaceCount);
    if (v.lastWriteResult >= 0 && v.errorCount == 0) v.TerrainFormats().aka_Write_Faces_From_DEM(out_);
    Put_I32(0);
    Put_I32(0);
    return;
  }
  // The chunks written, and the triangles whose corners can all be fetched.
  auto written = [&](tag_DXF_DATA* c) {
    // Even a chunk of faces must have edges to qualify. Faces win: such a chunk gives triangles
    // only, and its edges are not written as lines. A chunk without faces gives one two-corner
    // polygon per edge, if saveLines is on.
    return c->vertexs && c->vertexCount > 0 && c->edges && c->edgeCount > 0 &&
           ((c->faces && c->faceCount > 0) || (v.set.out.saveLines && !(c->faces && c->faceCount > 0)));
  };
  // Fails on an index outside the chunk or a vertex that can't be fetched. Counting and writing
  // both use it, so a skipped triangle is missing from both.
  auto corners = [&](tag_DXF_DATA* c, tag_CONNECT* f, tag_FVECTOR** p) {
    for (int k = 0; k < 3; ++k) {
      p[k] = f->verts[k] >= 0 && f->verts[k] < c->vertexCount ? Get_Vertex(c->vertexs, f->verts[k]) : nullptr;
      if (!p[k]) return false;
    }
    return true;
  };
  int64_t vertices = 0, polygons = 0;
  For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
    if (!written(c)) return;
    vertices += c->vertexCount;
    if (c->faces && c->faceCount > 0) {
      tag_FVECTOR* p[3];
      for (int i = 0; i < c->faceCount; ++i)
        if (corners(c, Get_Connect(c->faces, i), p)) ++polygons;
    } else {
      polygons += c->edgeCount;
    }
  });
  Put_I32(vertices);
  For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
    if (!written(c)) return;
    scratch_.clear();
    TByteWriter out(scratch_, TByteWriter::kLittleEndian);
    for (int i = 0; i < c->vertexCount; ++i) {
      tag_FVECTOR s;
      v.Io().Scale_FVector_By_OutFactor(&s, Get_Vertex(c->vertexs, i));
      out.F32(my_double_to_float(s.x));
      // The file's second axis is the model's z and its third the model's y. The normals and the
      // camera position below are swapped in the same way.
      out.F32(my_double_to_float(s.z));
      out.F32(my_double_to_float(s.y));
    }
    Put(scratch_.data(), int64_t(scratch_.size()));
  });
  Put_I32(polygons);
  // Face and edge indices count from the start of their own chunk, while the file numbers the
  // object's vertices in one run. After a chunk of 100 vertices, index 3 of the next is written as
  // 103. Only chunks whose vertices were written may advance it.
  int64_t base = 0;
  For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
    if (!written(c) || v.lastWriteResult < 0) return;
    if (c->faces && c->faceCount > 0) {
      // The same buffer that record writes into, so the U32_At and F32_At calls below change the
      // bytes sent by Put.
      uint8_t* r = v.TerrainFormats().rbsFaceRecord;
      for (int i = 0; i < c->faceCount && v.lastWriteResult >= 0; ++i) {
        tag_CONNECT* f = Get_Connect(c->faces, i);
        tag_FVECTOR* p[3];
        if (!corners(c, f, p)) continue;
        // The product is (p2 - p0) x (p1 - p0), the reverse of the usual order, because swapping y
        // and z mirrors the space. For (0,0,0), (1,0,0), (0,1,0) it gives (0,0,-1), written as
        // (0,-1,0), which is the right-handed normal of the swapped points.
        double a[3] = {p[2]->x - p[0]->x, p[2]->y - p[0]->y, p[2]->z - p[0]->z};
        double b[3] = {p[1]->x - p[0]->x, p[1]->y - p[0]->y, p[1]->z - p[0]->z};
        double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
        UnitVector(&n[0], &n[1], &n[2]);
        for (size_t k = 0; k < 3; ++k) {
          // Each corner takes 24 bytes: the vertex index, three normal floats, and 8 bytes left at
          // zero. Corners start at 8, 32 and 56 and end at 80; four zero bytes complete the 84.
          const size_t corner = 8 + 24 * k;
          record.U32_At(corner, uint32_t(base + f->verts[k]));
          record.F32_At(corner + 4, float(n[0]));
          record.F32_At(corner + 8, float(n[2]));
          record.F32_At(corner + 12, float(n[1]));
        }
        Put(r, 84);
      }
    } else {
      // A line uses the same layout with two corners, at 8 and 32. Its normals stay zero, and 8 +
      // 2 * 24 + 4 gives the 60 bytes.
      uint8_t r[60] = {};
      TByteWriter line(r, sizeof r, TByteWriter::kLittleEndian);
      line.U32_At(0, uint32_t(materialId));
      line.U32_At(4, 2);
      for (int i = 0; i < c->edgeCount && v.lastWriteResult >= 0; ++i) {
        tag_EDGE* e = Get_Edge(c->edges, i);
        line.U32_At(8, uint32_t(base + e->startVertex));
        line.U32_At(32, uint32_t(base + e->endVertex));
        Put(r, 60);
      }
    }
    base += c->vertexCount;
  });
  // The corner normals belong to this layer's triangles only.
  for (int k = 0; k < 3; ++k) std::memset(v.TerrainFormats().rbsFaceRecord + 12 + 24 * k, 0, 20);
  // The group object ends with the same two words, where the second counts its child instances. A
  // layer's object has none.
  Put_I32(0);
  Put_I32(0);
}

namespace {
std::string Rbs_Short_Name(std::string name) { return name.substr(0, std::min(name.size(), kLongestName)); }
}  // namespace

// Leaves the record without its name: the caller must follow it with Put_Text. Without layer data
// the fixed values apply; their 1.25 is what a shininess of 0.05 gives after the factor of 25.
void TRwrbs::Write_Material_Record(int id, const float* rgb, const tag_LAYERDATA* ld) {
  Put_Keyword("MATERIAL");
  Put_I32(id);
  for (int k = 0; k < 3; ++k) Put_F32(rgb[k]);
  for (int k = 0; k < 3; ++k) Put_F32(ld ? ld->emissiveRGB[k] : 0);
  Put_F32(ld ? ld->ambient1 : 0.3);
  Put_F32(ld ? ld->diffuse1 : 0.3);
  Put_F32(ld ? ld->specular1 : 0);
  Put_F32(ld ? ld->shininess * 25.0 : 1.25);
  Put_F32(ld ? ld->transparency1 : 0);
  Put_I32(0);
  Put_I32(0);
}

void TRwrbs::Write_Materials(const std::vector<tag_DXF_LAYER*>& layers, bool grid, int firstId) {
  for (int i = 0; i < 4; ++i) {
    Write_Material_Record(i + 1, kFixedMaterials[i].rgb, nullptr);
    Put_Text(kFixedMaterials[i].name);
  }
  for (size_t i = 0; i < layers.size(); ++i) {
    const tag_LAYERDATA& ld = layers[i]->origLD;
    int c[3];
    if (grid) {
      // A grid's material has this fixed colour in place of the layer's own; its other properties
      // still come from the layer.
      c[0] = 208, c[1] = 192, c[2] = 176;
    } else {
      for (int k = 0; k < 3; ++k) c[k] = my_change_float_to_256_int(ld.colorRGB[k]);
      // A layer never looks like one of the fixed materials.
      const bool pure = (c[0] == 0 || c[0] == 255) && (c[1] == 0 || c[1] == 255) && (c[2] == 0 || c[2] == 255);
      // Three full channels mean white and one means red, green or blue, so (255,0,0) becomes
      // (254,0,0). Yellow, with two, and black, with none, match no fixed material and stay as
      // they are.
      const int lit = (c[0] == 255) + (c[1] == 255) + (c[2] == 255);
      if (pure && (lit == 3 || lit == 1))
        for (int& k : c)
          if (k == 255) k = 254;
    }
    const float rgb[3] = {my_change_256_int_to_float(c[0]), my_change_256_int_to_float(c[1]),
                          my_change_256_int_to_float(c[2])};
    Write_Material_Record(firstId + int(i), rgb, &ld);
    Put_Text(Rbs_Short_Name(std::string("MAT_") + layers[i]->outName));
  }
}

// Places one object, by id, which may be written later in the file.
void TRwrbs::Write_Instance(int id, const std::string& name, int object) {
  Put_Keyword("INSTANCE");
  Put_I32(id);
  Put_Text(Rbs_Short_Name(name));
  Put_I32(1);
  Put_I32(1);
  Put_I32(object);
  Put_F32(1.0e20);
  Put_I32(0);
  Put_F32(1.0e20);
  Put_I32(0);
  // Three rows of four, with no rotation or offset, so an object's vertices stay where
  // Write_Object put them.
  const float identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
  for (float f : identity) Put_F32(f);
  Put_I32(0), Put_I32(0), Put_I32(0);
  Put_F32(1.0);
  Put_I32(0), Put_I32(0), Put_I32(1), Put_I32(0), Put_I32(0);
}

void TRwrbs::Write_Scene(const Ids& ids, int n, bool grid) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  Put_Keyword("LIGHT");
  Put_I32(ids.light);
  Put_Text("Main View Light");
  for (int k = 0; k < 4; ++k) Put_F32(1.0);
  Put_I32(0);
  // The second triple is the first divided by its length, about 1.0488, and negated: 0.6 gives
  // -0.5720744. It points from the first triple back to the origin.
  for (double f : {0.6, 0.7, -0.5, -0.5720744, -0.6674232, 0.4767359, 0.0, 1.0, 0.0}) Put_F32(f);
  Put_I32(0), Put_I32(0), Put_I32(0);

  Put_Keyword("LIGHTING");
  Put_I32(ids.lighting);
  Put_Text("Main View Atmospherics");
  Put_I32(0);
  for (double f : {0.0, 10000.0, 1.0, 0.2, 0.2, 0.2, 1.0, 1.0, 1.0, 1.0}) Put_F32(f);
  Put_I32(1);
  Put_I32(ids.light);

  Put_Keyword("CAMERA");
  Put_I32(ids.camera);
  Put_Text("Main View Camera");
  const double* o = m->drawingCentre;
  const double* s = v.outputScale;
  // The camera stands back by 1.5 times the largest scaled extent. A 10 x 40 x 20 model at scale 1
  // gives 60, taken off the model's y, so a model centred on drawingCentre has its camera at (0,
  // 0, -60) in file order.
  const double e = 1.5 * std::max({(m->modelMax[0] - m->modelMin[0]) * s[0], (m->modelMax[1] - m->modelMin[1]) * s[1],
                                   (m->modelMax[2] - m->modelMin[2]) * s[2]});
  Put_F32((m->modelCentre[0] - o[0]) * s[0]);
  Put_F32((m->modelCentre[2] - o[2]) * s[2]);
  Put_F32((m->modelCentre[1] - o[1]) * s[1] - e);
  for (double f : {0.0, 0.0, 0.0, 0.741765, 1.0, 32767.0}) Put_F32(f);
  const uint8_t zeros[40] = {};
  Put(zeros, sizeof zeros);

  Put_Keyword("VIEW");
  Put_I32(kViewId);
  Put_Text("Main View");
  const uint8_t* pen = v.colorMap[grid ? 257 : 256];
  for (int k = 0; k < 3; ++k) Put_F32(my_change_256_int_to_float(pen[k]));
  for (int w : {400, 300, 0, 0, 593, 44}) Put_I32(w);
  Put_I32(ids.lighting);
  Put_I32(ids.camera);
  Put_I32(0), Put_I32(0), Put_I32(0);
  Put_I32(1);
  // The view names a single instance, so several layers are reached through the group.
  Put_I32(n > 1 ? ids.groupInstance : ids.instance);
}

// Returns before touching any state when the path is null or empty or there is no data. Later
// failures are reported through errorCount.
void TRwrbs::Write_RBS_File(const char* path, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!path || !*path || !first) return;
  v.lastWriteResult = 0;
  v.errorCount = 0;
  const bool grid = m->demActive && m->currentGrid && m->currentGrid->proxyLayer;
  std::vector<tag_DXF_LAYER*> layers;
  if (grid) {
    // The proxy layer stands for the whole grid, so a grid gives one object and no group.
    layers.push_back(m->currentGrid->proxyLayer);
  } else {
    v.Storage().Get_Layer_Totals(first);
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      if (Written_Layer(l, first)) layers.push_back(l);
  }
  const int n = int(layers.size());
  // Tested before the file is opened, so an empty model creates no output.
  if (n == 0) {
    v.aka_MessageBox("No data to write", "Write RBS File", MB_ICONINFORMATION);
    ++v.errorCount;
    return;
  }
  const Ids ids = Record_Ids(n);
  const std::string base = std::filesystem::path(path).stem().string();
  TExportScope out(v);
  out.Set(v.exportFileKind, int(kKindRealiMation));
  out.Release([&v] { std::memset(v.TerrainFormats().rbsFaceRecord, 0, sizeof v.TerrainFormats().rbsFaceRecord); });
  if (!out.Open(path)) {
    ++v.errorCount;
    return;
  }
  out_ = out.Handle();
  v.Display_OutMsg1("Writing RealiMation 4.1 File");
  v.Storage().Set_Output_Counters(first);
  if (grid) v.TerrainFormats().Ask_DEM_Write_Step();
  // Room for the "MAT_" and "PLA_" that material and instance names put in front.
  v.Layers().Set_All_OutName_Layer({.maxLength = unsigned(kLongestName - 4), .capitalFirst = true});
  // Bytes of the record that Write_Object leaves unset go out as they are, so they must start at
  // zero.
  std::memset(v.TerrainFormats().rbsFaceRecord, 0, sizeof v.TerrainFormats().rbsFaceRecord);

  Put(kRbsSignature, kRbsSignatureLength);
  Put_I32(1812);
  Put_I32(17);
  Put_Text("File produced by Vexamorph 3D");
  Write_Materials(layers, grid, ids.material);
  for (int i = 0; i < n; ++i)
    Write_Instance(ids.instance + i, std::string("PLA_") + layers[size_t(i)]->outName, ids.object + i);
  if (n > 1) Write_Instance(ids.groupInstance, "PLA_" + base, ids.groupObject);
  // An error counted while one object is written stops the remaining objects, even if the write
  // result is still good.
  for (int i = 0; i < n && v.lastWriteResult >= 0 && v.errorCount == 0; ++i)
    Write_Object(layers[size_t(i)], first, ids.material + i, ids.object + i);
  if (n > 1) {
    Put_Keyword("OBJECT");
    Put_I32(ids.groupObject);
    Put_Text(base.substr(0, std::min<size_t>(base.size(), 79)));
    // No vertices or polygons of its own: the group holds only the n instance ids that follow the
    // count.
    Put_I32(0), Put_I32(0), Put_I32(0), Put_I32(n);
    for (int i = 0; i < n; ++i) Put_I32(ids.instance + i);
  }
  Write_Scene(ids, n, grid);

  // Taken before Close, and errorCount is tested again afterwards, so saveName changes only if
  // both the writing and the closing succeeded.
  const bool complete = v.lastWriteResult >= 0 && v.errorCount == 0;
  out.Close();
  // Counts a failed write once, and only if nothing else has been counted.
  if (v.lastWriteResult < 0 && v.errorCount == 0) ++v.errorCount;
  if (complete && v.errorCount == 0) my_strcpy(m->saveName, sizeof m->saveName, path);
  v.Display_OutMsg1(".");
}
