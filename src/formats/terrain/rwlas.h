// The LAS point clouds service object. Created once by the core and kept in
// the global `rwlas`: reads a LAS file (versions 1.0 to 1.4, point formats
// 0 to 10) into one point-cloud chunk with a colour per point.
#pragma once

#include <cstdint>

#include "io/inmem_buffer.h"

class TVexaBase;
struct tag_DXF_DATA;

struct tag_LAS_HEADER {
  char signature[4];
  uint16_t fileSourceId, globalEncoding;
  uint8_t projectId[16];
  uint16_t versionMajor, versionMinor;
  char systemId[32], software[32];
  uint16_t creationDay, creationYear, headerSize;
  uint32_t pointOffset, vlrCount;
  uint16_t pointFormat, recordLength;
  uint32_t legacyPointCount;
  uint8_t legacyByReturn[20];
  double scale[3], offset[3], maxX, minX, maxY, minY, maxZ, minZ;
  uint64_t waveformStart, evlrStart;
  uint32_t evlrCount;
  uint64_t pointCount;
  uint8_t byReturn[120];
};

// The fields of a point record this reader uses.
struct tag_LAS_POINT {
  int32_t x, y, z;
  uint16_t red, green, blue;
};

class TRwlas {
public:
  explicit TRwlas(TVexaBase* core) : vexa_(core) {}
  ~TRwlas() = default;
  TRwlas(const TRwlas&) = delete;
  TRwlas& operator=(const TRwlas&) = delete;

  // 1 when the open file begins with "LASF"; the header is then in `header`.
  int Is_It_LAS(uint64_t handle);
  void Read_LAS_File(const char* path);
  // Writing LAS is not supported: says so and writes nothing.
  void Write_LAS_File(const char* path, tag_DXF_DATA* first);

  tag_LAS_HEADER header = {};

private:
  // The header fields from the file's first 375 bytes (fewer in older versions).
  void Parse_Header(const uint8_t* bytes, int64_t size);
  // One point record of `length` bytes in format `format`.
  void Read_Point(const uint8_t* record, int64_t length, tag_LAS_POINT* point) const;

  TVexaBase* vexa_;
  tag_INMEM_BUFFER inBuf_ = {};
};

extern TRwlas* rwlas;
