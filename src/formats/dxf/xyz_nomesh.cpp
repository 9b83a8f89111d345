// The XYZ reader that builds no mesh: the points as one point cloud, with an
// ID per point (optionally one layer per ID) or a colour per point.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "formats/dxf/rwdxf.h"
#include "formats/kit/terrain_formats_part.h"
#include "formats/kit/terrain_read.h"
#include "formats/dxf/xyz_format.h"
#include "io/filescope.h"
#include "io/format_table.h"
#include "io/io_part.h"
#include "io/line_ends.h"
#include "layers/layers_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "platform/vcl/message_box_codes.h"

namespace {
void Refuse(TVexaBase& v, const char* why) { terrain::Refuse_Read(v, why, "Read XYZ (No Mesh) File"); }

// The layer of that name, made when the work area holds none.
tag_DXF_LAYER* Named_Layer(TVexaBase& v, const char* layerName) {
  tag_OBJECT_DATA* m = v.currentModel;
  my_strcpy(m->dxfCommon.currentLayerName, std::min<size_t>(sizeof m->dxfCommon.currentLayerName, 80), layerName);
  tag_DXF_LAYER* layer = v.Layers().Find_Layer(kLayerByName);
  if (layer) layer->used = layer->display = 1;
  return layer;
}

tag_DXF_DATA* New_Cloud(TVexaBase& v, const char* layerName, int count) {
  tag_DXF_LAYER* layer = Named_Layer(v, layerName);
  if (!layer) return nullptr;
  tag_DXF_DATA* c = v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, layer);
  if (!c) return nullptr;
  c->layer = layer;
  c->vertexCount = count;
  v.Storage().Alloc_Vertexs(c);
  return c->vertexs ? c : nullptr;
}

// What reading one point a line did, said; the read cloud's pens for its
// colours, and its points in the program's axes.
void Xyz_NoMesh_Finish(TVexaBase& v, tag_DXF_DATA* c, bool rgb, const std::string& said) {
  if (!said.empty()) v.aka_MessageBox(said.c_str(), "Read XYZ (No Mesh) File", MB_ICONINFORMATION);
  if (rgb) v.Io().Find_DXF_Pen_For_Cloud_Colors(c);
  if (v.TerrainFormats().xyzInAxisSystem)
    for (int i = 0; i < c->vertexCount; ++i) {
      tag_FVECTOR* q = Get_Vertex(c->vertexs, i);
      xyz::From_File_Axes(v.TerrainFormats().xyzInAxisSystem, &q->y, &q->z);
    }
}

bool Is_Comment_Line(const char* p, const char* end) {
  while (p < end && (*p == ' ' || *p == '\t')) ++p;
  return p < end && (*p == '#' || *p == '*');
}
// One layer per distinct ID (case-insensitive), in sorted order: the points
// of each ID move to a cloud on its layer, the first keeping the chunk.
void Xyz_NoMesh_Layers_By_Id(TVexaBase& v, tag_DXF_DATA* c, const std::vector<std::string>& idNames,
                             const char* defaultName) {
  std::vector<int> order(idNames.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return my_stricmp(idNames[size_t(a)].c_str(), idNames[size_t(b)].c_str()) < 0; });
  std::vector<std::vector<int>> groups;
  for (size_t k = 0; k < order.size(); ++k) {
    if (k == 0 || my_stricmp(idNames[size_t(order[k])].c_str(), idNames[size_t(order[k - 1])].c_str()) != 0)
      groups.emplace_back();
    groups.back().push_back(order[k]);
  }
  auto layer_name = [&](const std::string& id, char* out) {
    my_strcpy(out, 80, id.c_str());
    if (!out[0]) my_strcpy(out, 80, defaultName);
  };
  // The first group's chunk moves to its ID's layer rather than renaming the
  // one it was made on: under "Add" that may be a layer held before.
  auto move_to = [&](const char* layerName) {
    tag_DXF_LAYER* layer = Named_Layer(v, layerName);
    if (layer) c->layer = layer;
    return layer != nullptr;
  };
  char name[80];
  if (groups.size() == 1) {
    layer_name(idNames[0], name);
    if (!move_to(name) && !v.errorCount) Refuse(v, "The layer could not be made.");
    return v.SetStatusbarText(".");
  }
  // Each group in file order; the first keeps the chunk.
  tag_FVECTORS* all = c->vertexs;
  c->vertexs = nullptr;
  c->vertexCount = c->vertexSize = 0;
  for (std::vector<int>& g : groups) std::sort(g.begin(), g.end());
  bool failed = false;
  for (size_t k = 0; k < groups.size() && !failed; ++k) {
    layer_name(idNames[size_t(groups[k][0])], name);
    tag_DXF_DATA* target = c;
    if (k == 0) {
      failed = !move_to(name);
      if (failed) break;
      c->vertexCount = int(groups[k].size());
      v.Storage().Alloc_Vertexs(c);
      failed = !c->vertexs;
    } else {
      target = New_Cloud(v, name, int(groups[k].size()));
      failed = !target;
    }
    if (failed) break;
    for (size_t i = 0; i < groups[k].size(); ++i) {
      const tag_FVECTOR* from = Get_Vertex(all, groups[k][i]);
      tag_FVECTOR* to = Get_Vertex(target->vertexs, int(i));
      to->x = from->x, to->y = from->y, to->z = from->z;
    }
  }
  if (failed && !v.errorCount) Refuse(v, "The layer could not be made.");
  v.Storage().Free_Vertex_Array(all);
  v.SetStatusbarText(".");
}
}  // namespace

void TRwdxf::Read_XYZ_No_Mesh_File(const char* path) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!path || !*path || !m) return;
  if (!(v.quietMode || v.unattendedRun)) {
    if (!v.Dialogs().Do_XyzDlg()) return Refuse(v, "Reading was cancelled.");
    v.Dialogs().aka_UpdateWindow();
  }
  v.Io().Begin_Building();
  // An input type of the XYZ kind, with its own door.
  constexpr tag_READ_DOOR kNoMeshDoor{"Reading XYZ (No Mesh) File", kHoldLoadOrRefuse, false, "Read XYZ (No Mesh) File"};
  TReadScope file(v, path, &inBuffer);
  if (!file.Enter(kNoMeshDoor)) return;
  m->readPointCount = 0;
  const char* data = reinterpret_cast<const char*>(inBuffer.base);
  const int64_t size = inBuffer.size;
  const bool binary = v.TerrainFormats().xyzBinary != 0;
  int extra = binary ? 0 : v.TerrainFormats().xyzExtraParams;
  // Text values are walked twice: once to count them, once to store them.
  const int64_t width = v.TerrainFormats().xyzDouble ? 8 : 4;
  const xyz::Separators sep(v.xyzDelimiters);
  const char* body = data;
  {
    // A first line "X,Y,Z" names the columns.
    const char* first = data;
    while (first < data + size && *first != '\r' && *first != '\n') ++first;
    if (first - data == 5 && my_strnicmp(data, "X,Y,Z", 5) == 0) body = first;
  }
  // Lines of six values are points with their colours, as this program
  // writes them: one point a line, not two. A colour above 1 is 0..255.
  bool wholeColours = v.TerrainFormats().xyzRgbIntegers != 0;
  if (extra == 0 && !binary) {
    double largest = 0;
    if (xyz::Six_Values_A_Line(body, data + size, sep, true, &largest)) {
      extra = 2;
      wholeColours = wholeColours || largest > 1;
    }
  }
  const int64_t perPoint = extra == 1   ? 4
                           : extra == 2 ? 6
                           : extra == 3 ? 3 + std::abs(int64_t(v.TerrainFormats().xyzSkipCount))
                                        : 3;
  const bool ids = extra == 1, rgb = extra == 2;
  // Text points are read one a line unless the values run on as a
  // stream, so that lines of other counts cannot run into each other.
  const xyz::Line_Counts lines =
      binary ? xyz::Line_Counts{} : xyz::Count_Line_Values(data, body, data + size, sep, true, perPoint);
  const bool byLine = !binary && !lines.Streams(perPoint);
  auto each_token = [&](auto&& take) {
    if (byLine) {
      int64_t i = 0;
      xyz::Each_Line_Point(body, data + size, sep, true, perPoint,
                           [&](const char* a, const char* b) { return take(i++, a, b); });
      return;
    }
    const char* p = body;
    const char* end = data + size;
    int64_t i = 0;
    while (p < end) {
      const char* lineEnd = Line_Stop(p, end);
      if (!Is_Comment_Line(p, lineEnd)) {
        xyz::Tokens t{p, lineEnd, sep};
        const char *a, *b;
        while (t.Next(&a, &b))
          if (!take(i++, a, b)) return;
      }
      p = Past_Line_End(lineEnd, end);
    }
  };
  int64_t valueCount = 0;
  if (binary)
    valueCount = size / width;
  else
    each_token([&](int64_t, const char*, const char*) { return ++valueCount, true; });
  const int64_t points = binary ? (size + 3 * width - 1) / (3 * width) : (valueCount + perPoint - 1) / perPoint;
  if (points == 0) return Refuse(v, "The file holds no points.");
  if (points > INT32_MAX) return Refuse(v, "The file holds more points than one object can.");
  const char* defaultName = v.defaultObjectName[0] ? v.defaultObjectName : "Object";
  tag_DXF_DATA* c = New_Cloud(v, defaultName, int(points));
  if (!c) {
    if (!v.errorCount) ++v.errorCount;
    return;
  }
  std::vector<std::string> idNames;
  if (ids && v.TerrainFormats().xyzIdAsLayerName) idNames.resize(size_t(points));
  if (rgb) {
    v.Storage().Alloc_Cloud_Colors(c);
    if (v.errorCount || !c->cloudColors) return;
  }

  const int64_t stride = binary ? 3 : perPoint;
  float colour[3] = {};
  bool stopped = false;
  // Value k of point l; values come in file order, i counting them.
  int64_t l = 0, k = 0;
  tag_FVECTOR* q = nullptr;
  auto store = [&](int64_t i, double d, const char* a, const char* b) {
    if (l >= points) return false;
    if (k == 0) q = Get_Vertex(c->vertexs, int(l));
    bool finite = true;
    if (k == 3 && ids) {
      if (!idNames.empty()) idNames[size_t(l)].assign(a, b);
    } else if (k < 3 || (rgb && k < 6)) {
      if (a) d = xyz::Token_Value(a, b, &finite, k < 3 ? "xXyYzZ" : "rRgGbB");
      if (!finite) {
        char text[160];
        my_sprintf(text, sizeof text, "Point %lld holds a value that is not a finite number.", (long long)(l + 1));
        Refuse(v, text);
        stopped = true;
        return false;
      }
      if (k < 3) {
        (k == 0 ? q->x : k == 1 ? q->y : q->z) = d;
      } else {
        if (wholeColours) d = my_change_256_int_to_float(int(std::clamp(d, -1e9, 1e9)));
        colour[k - 3] = float(std::clamp(d, 0.0, 1.0));
      }
    }
    if (k + 1 < stride && i + 1 < valueCount) return ++k, true;
    // The point is complete.
    k = 0;
    if (rgb) {
      tag_CLOUD_COLOR_RGB* col = Get_Cloud_Color(c->cloudColors, int(l));
      col->pen = 7;
      col->r = colour[0], col->g = colour[1], col->b = colour[2];
      colour[0] = colour[1] = colour[2] = 0;
    }
    ++m->readPointCount;
    if (l >= 999 && (l - 999) % 4999 == 0) {
      v.Display_Msg_PercentRead_CheckAbort(int(l), int(points));
      if (v.errorCount) return stopped = true, false;  // Esc: the dispatch drops what was read
    }
    ++l;
    return true;
  };
  if (binary) {
    TByteReader in = xyz::Binary_Numbers(data, size, v.TerrainFormats().xyzMotorola != 0);
    for (int64_t i = 0; i < valueCount; ++i)
      if (!store(i, xyz::Binary_Value(in, width == 8), nullptr, nullptr)) break;
  } else {
    each_token([&](int64_t i, const char* a, const char* b) { return store(i, 0, a, b); });
  }
  if (stopped) return;
  file.Close();
  Xyz_NoMesh_Finish(v, c, rgb, byLine ? xyz::Line_Counts_Said(lines, perPoint) : std::string());
  if (idNames.empty()) return v.SetStatusbarText(".");

  Xyz_NoMesh_Layers_By_Id(v, c, idNames, defaultName);
}
