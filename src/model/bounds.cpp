// Bounding boxes and centre points; flat normals, merging, alignment and
// transparencies; pens after a read.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "geometry/flat_normal.h"
#include "geometry/geometry_part.h"
#include "io/byte_reader.h"
#include "io/io_settings.h"
#include "meshops/meshops_part.h"
#include "model/layer_chains.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/storage_part.h"
#include "model/upcalls.h"
#include "platform/vcl/message_box_codes.h"

namespace {
struct Box {
  double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
  bool started = false;
  void add(const tag_FVECTOR* v) {
    const double p[3] = {v->x, v->y, v->z};
    if (!started) {
      for (int k = 0; k < 3; ++k) lo[k] = hi[k] = p[k];
      started = true;
      return;
    }
    for (int k = 0; k < 3; ++k) {
      if (p[k] < lo[k]) lo[k] = p[k];
      if (p[k] > hi[k]) hi[k] = p[k];
    }
  }
  // A box that began at a point with a NaN keeps it on that axis: nothing
  // compares below or above it.
  bool Nan_Corner() const {
    for (int k = 0; k < 3; ++k)
      if (lo[k] != lo[k] || hi[k] != hi[k]) return true;
    return false;
  }
};

// The chunk's vertices added to the box, one by one as Box::add takes them.
void addVertices(Box& box, tag_DXF_DATA* c) {
  const auto V = Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now();
  if (!V.block) {
    for (int i = 0; i < c->vertexCount; ++i)
      if (tag_FVECTOR* v = V(i)) box.add(v);
    return;
  }
  const tag_FVECTOR* b = V.block;
  int i = 0;
  if (!box.started && V.n > 0) box.add(b + i++);
  double lo[3] = {box.lo[0], box.lo[1], box.lo[2]}, hi[3] = {box.hi[0], box.hi[1], box.hi[2]};
  for (; i < V.n; ++i) {
    const double p[3] = {b[i].x, b[i].y, b[i].z};
    for (int k = 0; k < 3; ++k) {
      lo[k] = p[k] < lo[k] ? p[k] : lo[k];
      hi[k] = p[k] > hi[k] ? p[k] : hi[k];
    }
  }
  for (int k = 0; k < 3; ++k) box.lo[k] = lo[k], box.hi[k] = hi[k];
}
}  // namespace

// Each chunk's own box, found the first time it is asked for.
struct TGeometryPart::Kept_Boxes {
  struct Entry {
    const tag_FVECTORS* vertices = nullptr;
    int count = 0;
    bool made = false;
    Box box;
  };
  std::unordered_map<const tag_DXF_DATA*, Entry> boxes;
  const Box& Of(tag_DXF_DATA* c) {
    Entry& e = boxes[c];
    if (!e.made || e.vertices != c->vertexs || e.count != c->vertexCount) {
      e = {c->vertexs, c->vertexCount, true, Box()};
      addVertices(e.box, c);
    }
    return e.box;
  }
};

TGeometryPart::~TGeometryPart() { delete keptBoxes; }

void TGeometryPart::Keep_Chunk_Boxes(bool keep) {
  delete keptBoxes;
  keptBoxes = nullptr;
  if (keep) keptBoxes = new (std::nothrow) Kept_Boxes;
}

namespace {
// The chunk's vertices added to the box. A kept box of the chunk gives the
// same: the least of a run of values is the first of the least, whether the
// run is taken at once or a chunk's part first; only a chunk that begins at
// a NaN, which its own box keeps, is added again vertex by vertex.
template <class Kept>
void addChunk(Kept* kept, Box& box, tag_DXF_DATA* c) {
  if (!kept) {
    addVertices(box, c);
    return;
  }
  const Box* own = nullptr;
  try {
    own = &kept->Of(c);
  } catch (const std::bad_alloc&) {
    addVertices(box, c);
    return;
  }
  if (!own->started) return;
  if (!box.started) {
    box = *own;
    return;
  }
  if (own->Nan_Corner()) {
    addVertices(box, c);
    return;
  }
  for (int k = 0; k < 3; ++k) {
    if (own->lo[k] < box.lo[k]) box.lo[k] = own->lo[k];
    if (own->hi[k] > box.hi[k]) box.hi[k] = own->hi[k];
  }
}

// Lower face counter-clockwise seen from +z, then the upper face.
void putCorners(tag_FVECTOR* corners, const double lo[3], const double hi[3]) {
  static const int pick[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                 {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  for (int i = 0; i < 8; ++i) {
    corners[i].x = pick[i][0] ? hi[0] : lo[0];
    corners[i].y = pick[i][1] ? hi[1] : lo[1];
    corners[i].z = pick[i][2] ? hi[2] : lo[2];
  }
}


bool isMesh(const tag_DXF_DATA* c) { return c->vertexs && c->edges && c->faces; }
bool isLines(const tag_DXF_DATA* c) { return c->vertexs && c->edges && !c->faces; }
bool isCloud(const tag_DXF_DATA* c) { return c->vertexs && !c->edges && !c->faces; }
}  // namespace

// ---- bounding boxes ----------------------------------------------------------------------

void TGeometryPart::Calculate_dwgDXF_Min_Max() {
  Find_dwgDXF_Min_Max();
  Check_dwgDXF_Min_Max();
  SetObjectBoundingBox();
}

void TGeometryPart::Find_dwgDXF_Min_Max() {
  tag_OBJECT_DATA* m = core.currentModel;
  Box box;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    if (c->vertexs) addChunk(keptBoxes, box, c);
  Put_dwgDXF_Min_Max(box.lo, box.hi);
}

void TGeometryPart::Set_dwgDXF_Min_Max(const double lo[3], const double hi[3]) {
  Put_dwgDXF_Min_Max(lo, hi);
  Check_dwgDXF_Min_Max();
  SetObjectBoundingBox();
}

void TGeometryPart::Put_dwgDXF_Min_Max(const double boxLo[3], const double boxHi[3]) {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_POYNT lo{boxLo[0], boxLo[1], boxLo[2]}, hi{boxHi[0], boxHi[1], boxHi[2]};
  Check_Point_Close_To_Zero(&lo);
  Check_Point_Close_To_Zero(&hi);
  m->modelMin[0] = lo.x, m->modelMin[1] = lo.y, m->modelMin[2] = lo.z;
  m->modelMax[0] = hi.x, m->modelMax[1] = hi.y, m->modelMax[2] = hi.z;
}

void TGeometryPart::Check_Point_Close_To_Zero(tag_POYNT* p) {
  if (!p) return;
  for (double* v : {&p->x, &p->y, &p->z})
    if (*v > -9e-10 && *v < 9e-10) *v = 0.0;
}

void TGeometryPart::Check_dwgDXF_Min_Max() {
  tag_OBJECT_DATA* m = core.currentModel;
  double e = 0;
  for (int k = 0; k < 3; ++k) e = std::fmax(e, std::fabs(m->modelMax[k] - m->modelMin[k]));
  m->largestExtent = e;
}

void TGeometryPart::SetObjectBoundingBox() { putCorners(core.currentModel->modelCorners, core.currentModel->modelMin, core.currentModel->modelMax); }

void TGeometryPart::Set_objCenterPoint() {
  tag_OBJECT_DATA* m = core.currentModel;
  for (int k = 0; k < 3; ++k) m->modelCentre[k] = (m->modelMin[k] + m->modelMax[k]) * 0.5;
}

void TGeometryPart::Set_objPivotPoint_To_objCenterPoint() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->currentCamera) return;
  for (int k = 0; k < 3; ++k) m->currentCamera->pivotPoint[k] = m->modelCentre[k];
}

void TGeometryPart::Set_DwgCenterPoint() {
  tag_OBJECT_DATA* m = core.currentModel;
  for (int k = 0; k < 3; ++k) m->drawingCentre[k] = core.set.out.adjustCenterPoint ? m->outputCentre[k] : 0.0;
}

void TGeometryPart::SetLayerBoundingBox(tag_DXF_LAYER* layer, tag_DXF_DATA* firstChunk) {
  if (!layer) return;
  tag_OBJECT_DATA* m = core.currentModel;
  Box box;
  For_Layer_Chunks_In(m, firstChunk, layer, [&](tag_DXF_DATA* c) {
    if (Get_Vertex(c->vertexs, 0) && c->vertexCount > 0) addChunk(keptBoxes, box, c);
  });
  putCorners(layer->boxCorners, box.lo, box.hi);
}

// Every layer's box from one walk over the chunk list (a walk per layer
// costs layers times chunks, which a file of many instances makes large).
namespace {
template <class Kept, class Take>
std::unordered_map<const tag_DXF_LAYER*, Box> boxesByLayer(Kept* kept, tag_DXF_DATA* first, Take take) {
  std::unordered_map<const tag_DXF_LAYER*, Box> boxes;
  for (tag_DXF_DATA* c = first; c; c = c->next)
    if (c->layer && take(c)) addChunk(kept, boxes[c->layer], c);
  return boxes;
}
}  // namespace

void TGeometryPart::SetBoundingBoxAllLayers(tag_DXF_DATA* firstChunk) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (firstChunk == m->firstDXF) {
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) SetLayerBoundingBox(l, firstChunk);
    return;
  }
  const std::unordered_map<const tag_DXF_LAYER*, Box> boxes = boxesByLayer(
      keptBoxes, firstChunk, [&](tag_DXF_DATA* c) { return Get_Vertex(c->vertexs, 0) && c->vertexCount > 0; });
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    auto it = boxes.find(l);
    const Box box = it == boxes.end() ? Box() : it->second;
    putCorners(l->boxCorners, box.lo, box.hi);
  }
}

void TGeometryPart::Mark_LayerCenter(tag_DXF_DATA* firstChunk) {
  tag_OBJECT_DATA* m = core.currentModel;
  auto boxes = boxesByLayer(keptBoxes, firstChunk, [](tag_DXF_DATA* c) { return c->faces != nullptr; });
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    for (double& c : l->centerMark) c = 0.0;
    if (!l->display) continue;
    Box box;
    if (auto it = boxes.find(l); it != boxes.end()) box = it->second;
    if (!box.started) continue;
    for (int k = 0; k < 3; ++k) l->centerMark[k] = (box.lo[k] + box.hi[k]) * 0.5;
  }
}

// ---- normals --------------------------------------------------------------------------------

tag_FNORMAL Get_Normal(tag_FVECTOR* a, tag_FVECTOR* b, tag_FVECTOR* c) {
  if (!a || !b || !c) return {0.0f, -1.0f, 0.0f};
  const double pa[3] = {a->x, a->y, a->z}, pb[3] = {b->x, b->y, b->z}, pc[3] = {c->x, c->y, c->z};
  float n[3];
  Flat_Normal(pa, pb, pc, n);
  return {n[0], n[1], n[2]};
}

void TGeometryPart::Calculate_Flat_Normals(tag_DXF_DATA* chunk) {
  if (chunk) Flat_Normals_Of(chunk, 0, chunk->faceCount);
}

void TGeometryPart::Join_Normals(tag_DXF_DATA* chunk, int first, int count, bool takenHad) {
  if (!chunk || bool(chunk->hasNormals) == takenHad) return;
  if (takenHad)
    Flat_Normals_Of(chunk, 0, first);
  else
    Flat_Normals_Of(chunk, first, count);
  chunk->hasNormals = 1;
}

void TGeometryPart::Flat_Normals_Of(tag_DXF_DATA* chunk, int first, int count) {
  if (!chunk || !chunk->faces) return;
  for (int i = std::max(first, 0); i < first + count && i < chunk->faceCount; ++i) {
    tag_CONNECT* f = Get_Connect(chunk->faces, i);
    if (!f) continue;
    tag_FVECTOR* v[3];
    for (int k = 0; k < 3; ++k)
      v[k] = (f->verts[k] >= 0 && f->verts[k] < chunk->vertexCount) ? Get_Vertex(chunk->vertexs, f->verts[k])
                                                                     : nullptr;
    tag_FNORMAL n = Get_Normal(v[0], v[1], v[2]);
    tag_FACE_CORNERS* x = Face_Extra_Set(chunk->faces, i);
    if (!x) continue;
    for (auto& corner : x->normals) {
      corner[0] = n.x;
      corner[1] = n.y;
      corner[2] = n.z;
    }
  }
}

// ---- merging, alignment, transparencies --------------------------------------------------------

void TGeometryPart::Merge_DXF_Data(int reopenView, int weldMode, int cloudColourSwitch) {
  tag_OBJECT_DATA* m = core.currentModel;
  core.SetStatusbarText("Merge entities on each layer.");
  for (tag_DXF_BLOCK* b = m->firstBlock; b && !core.errorCount; b = b->next)
    b->firstDXF = core.Meshops().Shrink_DXF_Data_Set(b->firstDXF, b, cloudColourSwitch);
  if (!m->joinDXF) {
    m->firstDXF = core.Meshops().Shrink_DXF_Data_Set(m->firstDXF, nullptr, cloudColourSwitch);
    if (m->firstDXF) m->firstDXF->prev = nullptr;
  }
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    tag_DXF_LAYER* l = c->layer;
    if (l && l->display) {
      if ((isMesh(c) && l->meshMergeCount >= 1) || (isLines(c) && l->lineMergeCount >= 1) ||
          (isCloud(c) && l->cloudMergeCount >= 1))
        Remove_Duplicates(c, weldMode, kDropFreeEdges);
      if (isMesh(c))
        l->meshMergeCount = 1;
      else if (isLines(c))
        l->lineMergeCount = 1;
      else if (isCloud(c))
        l->cloudMergeCount = 1;
    }
    core.Model().CheckCancelAbort();
    if (core.errorCount) break;
  }
  core.Storage().Put_firstDXF_In_Layers();
  if (reopenView == 1) {
    m->displayListsDirty = 1;
    upcall::aka_Close_Viewer(core, 0);
    upcall::aka_Open_Viewer(core);
    upcall::aka_View_3D(core);
  }
  core.SetStatusbarText(nullptr);
}

void TGeometryPart::Align_All_DXF_Data() {
  tag_OBJECT_DATA* m = core.currentModel;
  core.SetCursor_ScreenBusy();
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    if (l->display)
      For_Layer_Chunks(m, l, [&](tag_DXF_DATA* c) {
        if (!c->faces) return;
        core.Meshops().Align_Surfaces(c, 1, 0, Status_Line(core));
        upcall::aka_Set_Surface_Maximums(core, c);
        upcall::aka_Arrange_Surface(core, c);
      });
    core.Model().CheckCancelAbort();
    if (core.errorCount) break;
  }
  core.SetCursor_ScreenDefault();
}

namespace {
// The chunk of a MODO file that names the program that wrote it: VRSN, two
// 32-bit numbers and the name. It follows the file's head and, in a clip
// map's file, its preview, so the chunks are walked to it.
bool Lxo_Names_Producer(FILE* f, const std::string& producer) {
  uint8_t head[12];
  if (std::fseek(f, 0, SEEK_SET) != 0 || std::fread(head, 1, sizeof head, f) != sizeof head ||
      std::memcmp(head, "FORM", 4) != 0 || std::memcmp(head + 8, "LXOB", 4) != 0)
    return false;
  long at = 12;
  for (int chunk = 0; chunk < 8; ++chunk) {
    uint8_t bytes[8];
    if (std::fseek(f, at, SEEK_SET) != 0 || std::fread(bytes, 1, sizeof bytes, f) != sizeof bytes) return false;
    TByteReader r(bytes, sizeof bytes, TByteReader::kBigEndian);
    r.Skip(4);
    const uint32_t size = r.U32();
    if (std::memcmp(bytes, "VRSN", 4) == 0) {
      std::string body(8 + producer.size() + 1, '\0');
      return size >= body.size() && std::fread(body.data(), 1, body.size(), f) == body.size() &&
             body.compare(8, std::string::npos, producer.c_str(), producer.size() + 1) == 0;
    }
    if (size > 0x7FFFFFF0u - uint32_t(at)) return false;
    at += 8 + long(size) + long(size & 1);
  }
  return false;
}

// Whether the file just read was written by this program: its writers put
// their words near the top ("File produced by <name>", "Creator: <name>",
// COLLADA's "<authoring_tool><name>") or, in MODO's form, a chunk that
// names it. The name alone may stand in
// anyone's file (a group, a comment, a picture's folder).
bool Written_By_This_Program(const TVexaBase& core) {
  const std::string producer = core.producerName.c_str();
  FILE* f = producer.empty() ? nullptr : my_fopen(core.inputPath, "rb");
  if (!f) return false;
  char head[4096];
  const size_t n = std::fread(head, 1, sizeof head, f);
  const std::string_view text(head, n);
  bool own = false;
  for (const char* words : {"File produced by ", "Creator: ", "<authoring_tool>"})
    own = own || text.find(words + producer) != std::string_view::npos;
  own = own || Lxo_Names_Producer(f, producer);
  std::fclose(f);
  return own;
}
}  // namespace

void TGeometryPart::Check_And_Fix_Transparencies() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m->firstLayer || !core.set.io.checkFixTransparencies) return;
  float t = my_change_256_int_to_float(1);
  int n = 0, transparent = 0;
  float last = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    ++n;
    last = std::fabs(l->origLD.transparency1);
    if (last >= t) ++transparent;
  }
  if (transparent != n || (n <= 1 && last <= 0.99f)) return;
  // This program's own files hold the transparencies as the user set them:
  // inverted again, each save and read would flip the glass.
  if (Written_By_This_Program(core)) return;
  // As the menu's command with its question answered yes, and said.
  if (core.Model().Invert_All_Layer_Transparencies()) {
    m->displayListsDirty = 1;
    upcall::Draw_Mesh(core);
    upcall::OglLightsDlg_ResetMaterialsPage(core);
    char text[300];
    my_sprintf(text, sizeof text,
               "The transparency of %d layer%s was inverted, as every layer was transparent: Prefs > Options > Import.",
               n, n == 1 ? "" : "s");
    core.aka_MessageBox(text, "Read File", MB_ICONINFORMATION);
  }
  upcall::MainForm_UpdateMenuItems(core);
}

// ---- pens -------------------------------------------------------------------------------------

int TModelPart::Find_DXF_Pen(float red, float green, float blue, int useDefaultMap) {
  const int c[3] = {my_change_float_to_256_int(red), my_change_float_to_256_int(green),
                    my_change_float_to_256_int(blue)};
  if (core.set.io.dxfDefaultPen < 1 || core.set.io.dxfDefaultPen > 255) core.set.io.dxfDefaultPen = 7;
  const uint8_t(*map)[3] = useDefaultMap ? core.defaultColorMap : core.colorMap;
  int best = 0, bestDistance = 0;
  for (int n = 0; n < 256; ++n) {
    int d = 0;
    for (int k = 0; k < 3; ++k) d += (map[n][k] - c[k]) * (map[n][k] - c[k]);
    if (d == 0) {
      best = n;
      break;
    }
    if (n == 0 || d < bestDistance) {
      best = n;
      bestDistance = d;
    }
  }
  return best == 0 ? core.set.io.dxfDefaultPen : best;
}

void TModelPart::Set_origLD_ColorNumber(tag_DXF_LAYER* layer) {
  if (!layer) return;
  const float* rgb = layer->origLD.diffuseRGB;
  layer->origLD.colorNumber = Find_DXF_Pen(rgb[0], rgb[1], rgb[2], 0);
}

namespace {
// The pen of the layer of a run of chunks; `next` is the colour map's next
// free pen, 256 when layers keep their own colour numbers.
void Pen_Of_Run(TVexaBase& core, tag_DXF_LAYER* l, int& next) {
  if (next >= 256) {
    core.Model().Set_origLD_ColorNumber(l);
    return;
  }
  const int c[3] = {my_change_float_to_256_int(l->origLD.diffuseRGB[0]), my_change_float_to_256_int(l->origLD.diffuseRGB[1]),
                    my_change_float_to_256_int(l->origLD.diffuseRGB[2])};
  int pen = -1;
  for (int n = 0; n < next && pen < 0; ++n)
    if (core.colorMap[n][0] == c[0] && core.colorMap[n][1] == c[1] && core.colorMap[n][2] == c[2]) pen = n == 0 ? core.set.io.dxfDefaultPen : n;
  if (pen < 0) {
    for (int k = 0; k < 3; ++k) core.colorMap[next][k] = uint8_t(c[k]);
    pen = next++;
  }
  l->origLD.colorNumber = pen;
}
}  // namespace

void TModelPart::Set_DXF_Pens_After_Read() {
  if (core.set.io.dxfDefaultPen < 1 || core.set.io.dxfDefaultPen > 255) core.set.io.dxfDefaultPen = 7;
  int next = core.set.io.dxfChangePen ? 101 : 256;
  const tag_DXF_LAYER* last = nullptr;
  for (tag_DXF_DATA* chunk = core.currentModel->firstDXF; chunk; chunk = chunk->next) {
    tag_DXF_LAYER* l = chunk->layer;
    // A layer's pen follows from its colour alone: the chunks after the
    // first of a run on one layer change nothing.
    if (!l || l == last) continue;
    last = l;
    Pen_Of_Run(core, l, next);
  }
}

void TModelPart::Set_DXF_Pens_Of_Runs(const std::vector<tag_DXF_LAYER*>& runs) {
  if (core.set.io.dxfDefaultPen < 1 || core.set.io.dxfDefaultPen > 255) core.set.io.dxfDefaultPen = 7;
  int next = core.set.io.dxfChangePen ? 101 : 256;
  for (tag_DXF_LAYER* l : runs) Pen_Of_Run(core, l, next);
}

void TModelPart::Check_LayerData_ColorNumber(tag_LAYERDATA* d) {
  if (d && (d->colorNumber <= 0 || d->colorNumber >= 256)) d->colorNumber = 7;
}
