// LAS point clouds: the public header, then every point record from the
// point data offset into one point-cloud chunk, coloured by the file's RGB
// or by height through the elevation palette.
#include "formats/terrain/rwlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "app/vexabase.h"
#include "formats/terrain/dem_palette.h"
#include "io/byte_reader.h"
#include "io/filescope.h"
#include "io/iotypes.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"

// Recognises a LAS file by its first four bytes and turns its point records into one chunk of
// vertices and colours on the current model. Is_It_LAS fills the shared `header`, and
// Read_LAS_File works from it without parsing again, so the test has to have run on the same file
// first. The read checks the header's counts against the file's size before it allocates the
// chunk, then passes the records block by block through Read_Point. Colours are set in that pass
// when the point format has them, otherwise in a second pass, because the height bands need the
// lowest and highest z.
TRwlas* rwlas = nullptr;

namespace {
constexpr int64_t kHeaderBytes = 375;
constexpr const char* kTitle = "Read LAS File";

bool Has_Rgb(int format) { return format == 2 || format == 3 || format == 5 || format == 7 || format == 8 || format == 10; }
}  // namespace

// The bytes are copied into a zeroed block of full header size first, so fields a short file does
// not reach read as 0. `size` must not be negative, since it becomes a copy length. The fields are
// read in file order with no seeks: adding, dropping or reordering one shifts all that follow.
void TRwlas::Parse_Header(const uint8_t* b, int64_t size) {
  uint8_t h[kHeaderBytes] = {};
  std::memcpy(h, b, size_t(std::min(size, kHeaderBytes)));
  header = {};
  TByteReader in(h, sizeof h, TByteReader::kLittleEndian);
  in.Bytes(header.signature, 4);
  header.fileSourceId = in.U16();
  header.globalEncoding = in.U16();
  in.Bytes(header.projectId, 16);
  header.versionMajor = in.U8();
  header.versionMinor = in.U8();
  in.Bytes(header.systemId, 32);
  in.Bytes(header.software, 32);
  header.creationDay = in.U16();
  header.creationYear = in.U16();
  header.headerSize = in.U16();
  header.pointOffset = in.U32();
  header.vlrCount = in.U32();
  header.pointFormat = in.U8();
  header.recordLength = in.U16();
  header.legacyPointCount = in.U32();
  in.Bytes(header.legacyByReturn, 20);
  // The file stores each axis as maximum before minimum, and the list has to keep that order.
  for (double* d : {&header.scale[0], &header.scale[1], &header.scale[2], &header.offset[0], &header.offset[1],
                    &header.offset[2], &header.maxX, &header.minX, &header.maxY, &header.minY, &header.maxZ,
                    &header.minZ})
    *d = in.Finite_F64();
  // The fixed part ends at byte 227. Version 1.3 adds the waveform offset up to byte 235, and 1.4
  // adds the extended records and 64-bit counts up to byte 375. In older files those bytes belong
  // to whatever follows the header, so the fields stay 0.
  const bool v13 = header.versionMajor == 1 && header.versionMinor >= 3;
  const bool v14 = header.versionMajor == 1 && header.versionMinor >= 4;
  if (v13 || header.versionMajor > 1) header.waveformStart = in.U64();
  if (v14 || header.versionMajor > 1) {
    header.evlrStart = in.U64();
    header.evlrCount = in.U32();
    header.pointCount = in.U64();
    in.Bytes(header.byReturn, 120);
  }
}

// Replaces `header` on every call, even when the answer is 0, so it describes the last file
// tested.
int TRwlas::Is_It_LAS(uint64_t handle) {
  TVexaBase& v = *vexa_;
  uint8_t h[kHeaderBytes] = {};
  v.Io().MyFileRewind(handle, nullptr);
  const int64_t n = v.Io().MyFileRead(handle, h, kHeaderBytes, nullptr);
  Parse_Header(h, std::max<int64_t>(n, 0));
  return n >= 4 && std::memcmp(h, "LASF", 4) == 0 ? 1 : 0;
}

// A record too short for its colour leaves the point's previous colour in place, and one under 12
// bytes changes nothing.
void TRwlas::Read_Point(const uint8_t* r, int64_t length, tag_LAS_POINT* p) const {
  if (length < 12) return;
  TByteReader in(r, size_t(length), TByteReader::kLittleEndian);
  p->x = in.I32();
  p->y = in.I32();
  p->z = in.I32();
  const int f = header.pointFormat;
  if (!Has_Rgb(f)) return;
  // Intensity, return byte, classification, scan angle, user data and
  // point source come first; then the GPS time of the formats that have it.
  int64_t at = f <= 5 ? 20 : 30;
  // Formats 3 and 5 put the 8-byte GPS time before the colour, which then starts at 28. From
  // format 6 on the time is already within the 30 bytes.
  if (f == 3 || f == 5) at += 8;
  if (length < at + 6) return;
  in.Seek(uint64_t(at));
  p->red = in.U16();
  p->green = in.U16();
  p->blue = in.U16();
}

void TRwlas::Read_LAS_File(const char* path) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!path || !m) return;
  TReadScope file(v, path, &inBuf_);
  if (!file.Enter(kKindLas)) return;
  const uint64_t stream = file.Handle();
  // Versions before 1.4 have only the 32-bit count. A count of 0 ends the read without a message.
  const uint64_t count = header.versionMajor == 1 && header.versionMinor < 4 ? header.legacyPointCount : header.pointCount;
  if (count == 0) return;
  auto refuse = [&](const char* why) { Refuse_Read(v, path, why, kTitle); };
  const int64_t size = file.Size(), offset = header.pointOffset, length = header.recordLength;
  if (length < 12) return refuse("The point records are too short to hold a point.");
  if (offset < 0 || offset > size) return refuse("The point data starts past the end of the file.");
  // Dividing the space avoids multiplying a 64-bit count from the file, which could overflow. A
  // partial record at the end does not count: 100 bytes at 26 a record give 3. It relies on the
  // two checks above, which rule out a zero length and a negative space.
  if (count > uint64_t((size - offset) / length)) return refuse("The file holds fewer point records than its header counts.");
  if (count > uint64_t(INT32_MAX)) return refuse("The file holds more points than one object can.");
  const int n = int(count);

  my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, "Object");
  tag_DXF_LAYER* layer = v.Layers().Find_Layer(kNewLayer);
  if (!layer) return;
  layer->origLD.colorNumber = 7;
  layer->used = layer->display = 1;
  tag_DXF_DATA* c = v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, layer);
  if (!c) return;
  c->layer = layer;
  c->vertexCount = n;
  v.Storage().Alloc_Vertexs(c);
  if (v.errorCount || !c->vertexs) return;
  const bool rgb = Has_Rgb(header.pointFormat);
  if (rgb) {
    v.Storage().Alloc_Cloud_Colors(c);
    if (v.errorCount || !c->cloudColors) return;
  }
  // Progress is reported about eight times for a large cloud: 1000 points give a step of 125. The
  // fixed 500 for small clouds also keeps the step from being 0, which the remainder below could
  // not take.
  const int64_t step = n < 1000 ? 500 : n / 8;
  // The records come in blocks straight from the file: holding the whole
  // file would double what a large cloud costs in memory and page faults.
  const int64_t perBlock = std::max<int64_t>(1, (int64_t(1) << 22) / length);
  // Sized for whole records only, so none straddles two blocks: at 26 bytes a record, a block
  // holds 161319 of them. A small cloud takes just what it needs.
  std::vector<uint8_t> block;
  try {
    block.resize(size_t(std::min<int64_t>(perBlock, n) * length));
  } catch (const std::bad_alloc&) {
    return refuse("The file could not be read: not enough memory.");
  }
  v.Io().MyFileSeek(stream, offset, 0, nullptr);
  const uint8_t* record = nullptr;
  int64_t leftInBlock = 0;
  tag_LAS_POINT p = {};
  double zLow = 0, zHigh = 0;
  // While leftInBlock is above 0, `record` points at record i. When it reaches 0 the pointer
  // stands one past the block and is set back before it is used.
  for (int i = 0; i < n; ++i, record += length, --leftInBlock) {
    if (leftInBlock == 0) {
      leftInBlock = std::min<int64_t>(perBlock, n - i);
      if (v.Io().MyFileRead(stream, block.data(), leftInBlock * length, nullptr) != leftInBlock * length)
        return refuse("The file holds fewer point records than its header counts.");
      record = block.data();
    }
    Read_Point(record, length, &p);
    tag_FVECTOR* q = Get_Vertex(c->vertexs, i);
    q->x = double(p.x) * header.scale[0] + header.offset[0];
    q->y = double(p.y) * header.scale[1] + header.offset[1];
    q->z = double(p.z) * header.scale[2] + header.offset[2];
    // The first point sets both limits, so a cloud wholly above or below 0 does not get 0 as a
    // false extreme.
    if (i == 0 || q->z < zLow) zLow = q->z;
    if (i == 0 || q->z > zHigh) zHigh = q->z;
    if (rgb) {
      tag_CLOUD_COLOR_RGB* k = Get_Cloud_Color(c->cloudColors, i);
      // 65280 is full scale: a channel of 65535 comes out slightly above 1.
      k->r = float(p.red) / 65280.0f;
      k->g = float(p.green) / 65280.0f;
      k->b = float(p.blue) / 65280.0f;
      k->pen = 7;
    }
    if (i > 0 && i % step == 0) {
      v.Display_Msg_PercentRead_CheckAbort(i, n);
      if (v.errorCount) return;  // Esc: the dispatch drops what was read
    }
  }
  v.Display_Msg_PercentRead_CheckAbort(n, n);
  if (v.errorCount) return;
  file.Close();
  if (rgb) {
    v.Io().Find_DXF_Pen_For_Cloud_Colors(c);
  } else {
    v.SetStatusbarText("Creating pseudo colors for point cloud.");
    v.Storage().Alloc_Cloud_Colors(c);
    if (v.errorCount || !c->cloudColors) return;
    tag_CLOUD_COLOR_RGB table[256];
    const uint8_t(*palette)[3] = Dem_Default_Palette();
    // The pen search runs once for each palette entry instead of once for each point.
    for (int e = 0; e < 256; ++e) {
      table[e].r = float(palette[e][0]) / 255.0f;
      table[e].g = float(palette[e][1]) / 255.0f;
      table[e].b = float(palette[e][2]) / 255.0f;
      table[e].pen = v.Model().Find_DXF_Pen(table[e].r, table[e].g, table[e].b, 1);
    }
    // A flat cloud has no band height: every point takes the lowest band.
    const double band = (zHigh - zLow) / 238.0;
    for (int i = 0; i < n; ++i) {
      const double z = Get_Vertex(c->vertexs, i)->z;
      // Bands run from 5 to 243. With heights from 100 to 338 a band is 1 high, so 110.5 gives 10
      // + 5 = 15 and the top gives 238 + 5 = 243. The cap keeps rounding at the top from passing
      // 243.
      const int e = band > 0 ? int(std::min(243.0, std::trunc((z - zLow) / band) + 5)) : 5;
      *Get_Cloud_Color(c->cloudColors, i) = table[e];
    }
  }
  v.SetStatusbarText(".");
}

// Neither argument is used: the call fails the same way for any path or chunk.
void TRwlas::Write_LAS_File(const char*, tag_DXF_DATA*) {
  TVexaBase& v = *vexa_;
  v.Io().Report_Write_Problem("Not currently supported.", "Writing LAS files");
  // Nothing was written: the save must not look successful.
  ++v.errorCount;
}
