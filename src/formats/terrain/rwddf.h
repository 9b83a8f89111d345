// The ISO 8211 record reader (the encoding of SDTS transfers) and the SDTS
// raster elevation transfer built on it. Created once by the core and kept
// in the global `rwddf`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "io/inmem_buffer.h"

class TVexaBase;

// One field of a record. Fields of the descriptive record (DDR) carry the
// description: name, subfield labels, formats and widths; a data field
// shares the description of the DDR field with its tag and owns its values.
struct tag_DDF_DATA {
  uint32_t fieldPosition = 0;
  int32_t fieldLength = 0;  // terminator included
  std::string tag;
  int32_t structureCode = 0, typeCode = 0;
  std::string name;
  int32_t subfieldCount = 0;
  int32_t repeating = 0;
  std::vector<std::string> labels;
  std::vector<int32_t> formats;  // 'A' 0, 'I' 1, 'R' 2, 'S' 3, 'C' 4, 'B' 5, other 6
  std::vector<int32_t> widths;   // 0: up to a unit terminator; bits for 'B'
  // A data field's description: the DDR field of its tag; null without one.
  const tag_DDF_DATA* description = nullptr;
  bool hasValues = false;
  std::vector<std::string> values;  // empty: no value

  int Count() const { return description ? description->subfieldCount : subfieldCount; }
  const std::string* Label(int i) const {
    const tag_DDF_DATA* d = description ? description : this;
    return i >= 0 && size_t(i) < d->labels.size() ? &d->labels[size_t(i)] : nullptr;
  }
  const std::string* Value(int i) const {
    return i >= 0 && size_t(i) < values.size() && !values[size_t(i)].empty() ? &values[size_t(i)] : nullptr;
  }
  int Format(int i) const {
    const tag_DDF_DATA* d = description ? description : this;
    return i >= 0 && size_t(i) < d->formats.size() ? d->formats[size_t(i)] : 0;
  }
};

// One record as its leader gave it: 'L' the DDR, 'D' a data record, 'R' a
// data record whose layout serves every record after it.
struct tag_DDF_RECORD {
  char leaderId = 0;
  int32_t entryCount = 0;
  std::vector<tag_DDF_DATA> entries;
};

// The values of the last leader read.
struct tag_DDF_LEADER {
  int32_t recordLength = 0;
  char interchangeLevel = 0, leaderId = 0, inlineCodeExtension = 0, version = 0, application = 0;
  int32_t fieldControlLength = 0, baseAddress = 0;
  int32_t sizeFieldLength = 0, sizeFieldPosition = 0, sizeFieldTag = 0;
  int32_t entrySize = 0, entryCount = 0;
};

class TRwddf {
public:
  explicit TRwddf(TVexaBase* core) : vexa_(core) {}
  virtual ~TRwddf();
  TRwddf(const TRwddf&) = delete;
  TRwddf& operator=(const TRwddf&) = delete;

  // ---- ISO 8211 ----
  // 1 when the whole open file walks as ISO 8211 records.
  int Is_It_ISO8211(uint64_t handle);
  // One file into the record list; a file that fails part way counts an error.
  void Read_ISO8211_File(const char* path);
  void Free_All_DDF_Records();
  const std::vector<std::unique_ptr<tag_DDF_RECORD>>& Records() const { return records_; }
  const tag_DDF_RECORD* Ddr() const { return ddr_; }

  // ---- the SDTS raster elevation transfer, opened by its catalogue ----
  void Read_USGS_SDTS_File(const char* path);

  // The SDTS state a transfer builds (read by the tests).
  enum Module { kCel0, kDdom, kDdsh, kIden, kIref, kLdef, kModules };
  enum Pass { kPassOff, kPassArmed, kPassRunning };
  std::string moduleFiles[kModules];
  float voidValue = 0, fillValue = 0, domainMinimum = 0;
  bool float32 = false, metres = false;
  float xResolution = 0, yResolution = 0;
  int64_t sdtsRows = 0, sdtsColumns = 0;
  Pass elevationPass = kPassOff;
  int64_t cvlsRows = 0;  // CVLS rows taken into the grid

private:
  struct Walk;
  bool Read_DDF_Leader(Walk& in);
  tag_DDF_RECORD* Allocate_DDF_Record();
  // The next record of an 'R' run: the same directory, no values yet.
  tag_DDF_RECORD* Allocate_Run_Record(const tag_DDF_RECORD& layout);
  bool Leads_As_ISO8211(uint64_t handle);
  int Walks_As_ISO8211(const uint8_t* data, int64_t size);
  bool Read_DDF_Directory(Walk& in, tag_DDF_RECORD* record);
  bool Read_DDF_Data(Walk& in, tag_DDF_RECORD* record);
  bool Decode_DDF_Data(tag_DDF_DATA* field, const uint8_t* data, int64_t length);
  bool Decode_DDR_Field(tag_DDF_DATA* field, const uint8_t* data, int64_t length);
  void Decode_CATD(const tag_DDF_DATA& field);
  void Decode_DDOM(const tag_DDF_DATA& field);
  void Decode_DDSH(const tag_DDF_DATA& field);
  void Decode_IREF(const tag_DDF_DATA& field);
  void Decode_LDEF(const tag_DDF_DATA& field);
  void ElevationsToArray(const uint8_t* data, int64_t length);
  void Reset_Sdts_State();

  TVexaBase* vexa_;
  tag_INMEM_BUFFER inBuf_ = {};
  int64_t fileSize_ = 0;
  tag_DDF_LEADER leader_;
  std::vector<std::unique_ptr<tag_DDF_RECORD>> records_;
  const tag_DDF_RECORD* ddr_ = nullptr;
  bool rRunDecoded_ = false;
  // Fields held by the list: a file of tiny run records cannot grow it without end.
  static constexpr int64_t kMaxFieldsHeld = int64_t(1) << 22;
  int64_t fieldsHeld_ = 0;
  // Where the next CVLS row lands in the grid's heights, and the end of its rows.
  int64_t rowCursor_ = -1, rowsEnd_ = 0;
};

extern TRwddf* rwddf;
