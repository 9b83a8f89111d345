// Point clouds that become scan meshes: a DXF drawing of POINT entities
// only, and the text files of MaxNC and ShopBot probe scans. Each reader
// collects the points in file order (a counting pass, then a storing pass
// into an array of that size) and hands them to the scan meshing.
#include <cctype>
#include <cstring>
#include <string>

#include "app/vexabase.h"
#include "formats/dxf/rwdxf.h"
#include "formats/kit/terrain_read.h"
#include "formats/dxf/xyz_format.h"
#include "io/filescope.h"
#include "io/iotypes.h"
#include "io/line_ends.h"
#include "layers/layers_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace {
// Longest line the probe readers look at; the rest of a longer line is dropped.
constexpr size_t kLongestLine = 32767;

// Calls take(line) for each line of the buffer, without its line end, until it answers false.
template <class Take>
void Each_Line(const uint8_t* data, int64_t size, Take take) {
  const char* p = reinterpret_cast<const char*>(data);
  const char* end = p + size;
  while (p < end) {
    const char* e = Line_Stop(p, end);
    if (!take(std::string(p, std::min(size_t(e - p), kLongestLine)))) return;
    p = Past_Line_End(e, end);
  }
}
}  // namespace

namespace xyz {

int MaxNC_Pass(const uint8_t* data, int64_t size, std::vector<tag_SCAN_POINT>* store, double current[3], int* yLines) {
  int state = 0, points = 0;
  *yLines = 0;
  Each_Line(data, size, [&](std::string line) {
    const char lead = char(std::toupper(uint8_t(line.empty() ? 0 : line[0])));
    const bool isX = lead == 'X', isY = lead == 'Y';
    if (state == 1 && !isX && !isY) {
      state = 2;  // the data ends at the first other line
      return false;
    }
    if (!isX && !isY) return true;
    bool hasZ = false;
    if (store) {
      size_t z = line.find('Z');
      if (z == std::string::npos) z = line.find('z');
      if (z != std::string::npos) {
        current[2] = my_atof_d(line.c_str() + z + 1);
        line.resize(z);
        hasZ = true;
      }
    }
    if (state == 0) {
      if (!isY) return true;
      ++*yLines;
      if (hasZ) current[1] = my_atof_d(line.c_str() + 1);
      state = 1;
      return true;
    }
    if (isY) ++*yLines;
    const int index = points++;
    if (!store) return true;
    // A line without Z still moves the probe along its axis; the height stays.
    current[isX ? 0 : 1] = my_atof_d(line.c_str() + 1);
    if (index < int(store->size())) {
      tag_SCAN_POINT& p = (*store)[size_t(index)];
      p.x = current[0], p.y = current[1], p.z = current[2];
    }
    return true;
  });
  return points;
}

int ShopBot_Pass(const uint8_t* data, int64_t size, std::vector<tag_SCAN_POINT>* store) {
  int points = 0;
  Each_Line(data, size, [&](const std::string& line) {
    const char* tokens[5] = {};
    std::string copy = line;
    int count = 0;
    char* context = nullptr;
    for (char* t = my_strtok(copy.data(), ";, ", &context); t && count < 5; t = my_strtok(nullptr, ";, ", &context))
      tokens[count++] = t;
    if (count < 4 || my_stricmp(tokens[0], "M3") != 0) return true;
    const int index = points++;
    if (store && index < int(store->size())) {
      tag_SCAN_POINT& p = (*store)[size_t(index)];
      p.x = my_atof_d(tokens[1]), p.y = my_atof_d(tokens[2]), p.z = my_atof_d(tokens[3]);
    }
    return true;
  });
  return points;
}

}  // namespace xyz

void TRwdxf::Begin_Point_Cloud_Read() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  xyzMeshReading = 0;
  m->dxfExtrude = m->dxfClosePolyline = m->dxfNoCheckPLine = m->dxfJoinOpenPLine = 0;
  std::vector<tag_SCAN_POINT>().swap(xyzScan);
  if (m->dxfPointArray) vexa_->Storage().Free_Vertex_Array(m->dxfPointArray);
  m->dxfPointArray = nullptr;
  m->dxfPointTotal = 0;
}

void TRwdxf::End_Point_Cloud_Read() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  std::vector<tag_SCAN_POINT>().swap(xyzScan);
  if (m->dxfPointArray) vexa_->Storage().Free_Vertex_Array(m->dxfPointArray);
  m->dxfPointArray = nullptr;
  m->dxfPointTotal = 0;
  m->dxfPointCloudPass = 0;
}

void TRwdxf::Read_DXF_PointCloud_File(const char* path) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  Begin_Point_Cloud_Read();
  m->dxfPointCloudPass = 1;
  Read_DXF_File(path);
  // Stored in pass 2: a file the first pass refused has no points.
  const bool stored = m->dxfPointCloudPass == 2 && m->dxfPointArray && m->dxfPointTotal > 0;
  if (!v.errorCount && !stored) {
    // The DXF reader says why in a window; a quiet run says it here.
    if (v.quietMode)
      terrain::Refuse_Read(v, "This is NOT a valid point cloud file.\nOnly the POINT entity should be used in the file.",
                           "Reading DXF Point Cloud File");
    else
      ++v.errorCount;
  }
  if (!v.errorCount) {
    xyzScan.resize(size_t(m->dxfPointTotal));
    for (int i = 0; i < m->dxfPointTotal; ++i)
      if (const tag_FVECTOR* p = Get_Vertex(m->dxfPointArray, i)) {
        tag_SCAN_POINT& q = xyzScan[size_t(i)];
        q.x = p->x, q.y = p->y, q.z = p->z;
      }
    Convert_PointCloud_To_3D();
  }
  End_Point_Cloud_Read();
}

// The two probe readers: load, count, size, store, then mesh on the default layer.
void TRwdxf::Read_Probe_File(const char* path, bool maxnc) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  Begin_Point_Cloud_Read();
  if (!path || !*path || !m) return End_Point_Cloud_Read();
  TReadScope file(v, path, &inBuffer);
  if (!file.Enter(maxnc ? kKindMaxNcProbe : kKindShopBotProbe)) return End_Point_Cloud_Read();
  m->readPointCount = 0;
  const uint8_t* data = inBuffer.base;
  const int64_t size = inBuffer.size;
  double current[3] = {0, 0, 0};
  int yLines = 0;
  auto pass = [&](std::vector<tag_SCAN_POINT>* store) {
    return maxnc ? xyz::MaxNC_Pass(data, size, store, current, &yLines) : xyz::ShopBot_Pass(data, size, store);
  };
  auto enough = [&](int points) { return points >= 4 && (!maxnc || yLines >= 2); };
  const int counted = pass(nullptr);
  bool built = false;
  if (enough(counted)) {
    xyzScan.assign(size_t(counted), tag_SCAN_POINT{});
    built = enough(pass(&xyzScan));
  }
  v.Display_Msg_PercentRead_CheckAbort(int(size / 1024), int(size / 1024));
  file.Close();
  if (v.errorCount || !built) {
    // Esc keeps nothing; too few points build nothing and the dispatch says the file gave no model.
    return End_Point_Cloud_Read();
  }
  my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName,
            v.defaultObjectName[0] ? v.defaultObjectName : "Object");
  if (tag_DXF_LAYER* layer = v.Layers().Find_Layer(kLayerByName)) {
    layer->used = layer->display = 1;
    Convert_PointCloud_To_3D();
  }
  End_Point_Cloud_Read();
  v.SetStatusbarText(".");
}

void TRwdxf::Read_MaxNC_File(const char* path) { Read_Probe_File(path, true); }
void TRwdxf::Read_ShopBot_File(const char* path) { Read_Probe_File(path, false); }
