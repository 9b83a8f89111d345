// USGS SDTS raster elevation transfers: the catalogue names the module
// files; the domain, schema, spatial reference and raster definition set
// up the grid; the cell module's CVLS fields carry one row each, the first
// the northern edge.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "app/vexabase.h"
#include "formats/terrain/rwddf.h"
#include "formats/terrain/rwdem.h"
#include "formats/kit/terrain_read.h"
#include "io/byte_reader.h"
#include "io/filescope.h"
#include "io/iotypes.h"
#include "model/mystring.h"
#include "platform/rtl/filestream.h"

namespace {
// Reads a raster elevation transfer by following its catalogue from one module file to the next
// and filling the current model's grid. Read_USGS_SDTS_File loads each module in a fixed order and
// hands its fields to the Decode method for that module, which leaves its findings in members. The
// cell module comes last, because its size check, cell format, void values and spacing all rest on
// those members. Its heights go through ElevationsToArray, which works only once the row cursor is
// set. At the end the grid is turned to metres, flipped and finished.
constexpr const char* kSdtsTitle = "USGS SDTS";
// The position here is the index into moduleFiles, so the order must match the kCel0, kDdom,
// kDdsh, kIden, kIref and kLdef constants.
const char* const kModuleNames[TRwddf::kModules] = {"CEL0", "DDOM", "DDSH", "IDEN", "IREF", "LDEF"};

// The MODN value of a field, when it names the module.
bool Is_Module(const tag_DDF_DATA& f, const char* module) {
  // The first MODN settles the answer, and one without a value counts as no match.
  for (int i = 0; i < f.Count(); ++i)
    if (const std::string* l = f.Label(i); l && *l == "MODN") {
      const std::string* value = f.Value(i);
      return value && *value == module;
    }
  return false;
}
// Takes the first entry with the label. A missing label and a missing value both give an empty
// string, so callers cannot tell them apart.
std::string Value_Of(const tag_DDF_DATA& f, const char* label) {
  for (int i = 0; i < f.Count(); ++i)
    if (const std::string* l = f.Label(i); l && *l == label) return f.Value(i) ? *f.Value(i) : std::string();
  return std::string();
}
}  // namespace

// Has to run before the catalogue is decoded, or file names and sizes from an earlier transfer
// would carry over. A transfer that names no known unit is taken as feet, since metres starts
// false. The cursor of -1 makes ElevationsToArray ignore any data until the grid exists.
void TRwddf::Reset_Sdts_State() {
  for (std::string& name : moduleFiles) name.clear();
  voidValue = fillValue = domainMinimum = 0;
  float32 = metres = false;
  xResolution = yResolution = 0;
  sdtsRows = sdtsColumns = 0;
  elevationPass = kPassOff;
  cvlsRows = 0;
  rowCursor_ = -1;
  rowsEnd_ = 0;
}

// Walks the entries as a small state machine: MODN must say CATD, NAME then picks the module, and
// the next FILE gives its file. The state is local, so all three must come in this order within
// one field. When a module is listed twice, the later file wins.
void TRwddf::Decode_CATD(const tag_DDF_DATA& f) {
  bool catalogue = false;
  int pending = -1;
  for (int i = 0; i < f.Count(); ++i) {
    const std::string* label = f.Label(i);
    const std::string* value = f.Value(i);
    if (!label) continue;
    if (*label == "MODN") catalogue = value && *value == "CATD";
    if (*label == "NAME" && catalogue && value)
      for (int m = 0; m < kModules; ++m)
        if (*value == kModuleNames[m]) pending = m;
    if (*label == "FILE" && pending >= 0) {
      moduleFiles[pending] = value ? *value : std::string();
      pending = -1;
    }
  }
}

// RAVA says what kind of value follows, DVAL gives the number and DVDF its meaning, so the order
// of entries matters. RAVA MIN with DVAL 120 sets domainMinimum to 120; RAVA VALUE, DVAL -32767
// and DVDF "Void area" set voidValue to -32767. MAX is recognised but stores nothing.
void TRwddf::Decode_DDOM(const tag_DDF_DATA& f) {
  bool domain = false;
  std::string kind;
  float number = 0;
  for (int i = 0; i < f.Count(); ++i) {
    const std::string* label = f.Label(i);
    const std::string* value = f.Value(i);
    if (!label) continue;
    if (*label == "MODN") domain = value && *value == "DDOM";
    if (!domain) continue;
    if (*label == "RAVA") kind = value && (*value == "MIN" || *value == "MAX" || *value == "VALUE") ? *value : "";
    if (*label == "DVAL" && value) {
      number = f.Format(i) == 1 ? float(terrain::Whole_Number(value->c_str())) : my_atof_f(value->c_str());
      if (kind == "MIN") domainMinimum = number;
    }
    if (*label == "DVDF" && value && kind == "VALUE") {
      if (my_strnicmp(value->c_str(), "Void area", 9) == 0) voidValue = number;
      else if (my_strnicmp(value->c_str(), "Fill Value", 10) == 0) fillValue = number;
    }
  }
}

// A field of this module without FMT is refused like one with an unknown format. An unknown unit
// leaves the earlier setting alone.
void TRwddf::Decode_DDSH(const tag_DDF_DATA& f) {
  if (!Is_Module(f, "DDSH")) return;
  const std::string format = Value_Of(f, "FMT"), unit = Value_Of(f, "UNIT");
  if (format == "BI16") {
    float32 = false;
  } else if (format == "BFP32") {
    float32 = true;
  } else {
    terrain::Refuse_Read(*vexa_, "The cell values are neither 16-bit integers nor 32-bit floats.", kSdtsTitle);
  }
  if (unit == "FEET") metres = false;
  else if (unit == "METERS") metres = true;
}

// The label's first letter picks the axis. If a label repeats, its last value stays.
void TRwddf::Decode_IREF(const tag_DDF_DATA& f) {
  if (!Is_Module(f, "IREF")) return;
  for (const char* label : {"XHRS", "YHRS"})
    for (int i = 0; i < f.Count(); ++i)
      if (const std::string* l = f.Label(i); l && *l == label && f.Value(i))
        (label[0] == 'X' ? xResolution : yResolution) = my_atof_f(f.Value(i)->c_str());
}

void TRwddf::Decode_LDEF(const tag_DDF_DATA& f) {
  if (!Is_Module(f, "LDEF")) return;
  for (int i = 0; i < f.Count(); ++i) {
    const std::string* l = f.Label(i);
    if (!l || !f.Value(i)) continue;
    if (*l == "NROW") sdtsRows = terrain::Whole_Number(f.Value(i)->c_str());
    if (*l == "NCOL") sdtsColumns = terrain::Whole_Number(f.Value(i)->c_str());
  }
}

// Stores one row at the cursor, in the file's own unit and row order. Void and fill cells take the
// domain minimum, so DDOM must have been decoded before the cells arrive.
void TRwddf::ElevationsToArray(const uint8_t* data, int64_t length) {
  TVexaBase& v = *vexa_;
  tag_SANM_DATA* g = v.currentModel ? v.currentModel->currentGrid : nullptr;
  if (!g || !g->heights || rowCursor_ < 0) return;
  const int64_t size = float32 ? 4 : 2;
  const int64_t rowStart = rowCursor_;
  // A row shorter than the grid ends at its field's end; the rest stays 0.
  const int64_t columns = std::min<int64_t>(sdtsColumns, length / size);
  TByteReader in(data, size_t(columns * size), TByteReader::kBigEndian);
  for (int64_t c = 0; c < columns; ++c) {
    float value = float32 ? in.F32() : float(in.I16());
    if (std::fabs(double(value) - voidValue) < 0.000001 || std::fabs(double(value) - fillValue) < 0.000001)
      value = domainMinimum;
    if (rowCursor_ < rowsEnd_) g->heights[rowCursor_++] = value;
  }
  // The cursor moves by the grid's row stride from the row's start, not from its last cell, so a
  // short row does not shift the next. With 3 rows and a side of 8 the starts are 0, 8 and 16; a
  // fourth row finds the cursor at 24, the end, and is neither stored nor counted.
  if (rowStart < rowsEnd_) {
    rowCursor_ = rowStart + g->side;
    ++cvlsRows;
  }
}

void TRwddf::Read_USGS_SDTS_File(const char* path) {
  TVexaBase& v = *vexa_;
  tag_SANM_DATA* g = v.currentModel ? v.currentModel->currentGrid : nullptr;
  if (!path || !*path || !g || !rwdem) return;
  char drive[3], dir[256], name[256], ext[256];
  if (!my_fnsplit(path, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext)) return;
  {
    // The catalogue opens the read; it and the modules it names are each read on their own below.
    TReadScope catalogue(v, path);
    if (!catalogue.Enter(kKindSdts)) return;
  }
  Free_All_DDF_Records();
  Reset_Sdts_State();
  // -1 stands for the catalogue, which must come first because it names the other files. IDEN has
  // no decoder, yet a catalogue that does not name it stops the loop before the grid is made.
  static const int kOrder[] = {-1, kDdom, kDdsh, kIden, kIref, kLdef, kCel0};
  bool gridSetUp = false;
  std::string spacingSaid;
  for (int module : kOrder) {
    char modulePath[260];
    if (module < 0) {
      my_strcpy(modulePath, sizeof modulePath, path);
    } else {
      if (moduleFiles[module].empty()) break;
      // Only the catalogue's folder is searched: a FILE value is taken by its base name.
      char mDrive[3], mDir[256], mName[256], mExt[256];
      if (!my_fnsplit(moduleFiles[module].c_str(), mDrive, sizeof mDrive, mDir, sizeof mDir, mName, sizeof mName,
                      mExt, sizeof mExt) ||
          !my_fnmerge(modulePath, sizeof modulePath, drive, dir, mName, mExt))
        break;
    }
    if (module == kCel0) {
      if (sdtsRows == 0 || sdtsColumns == 0) break;
      // Each row needs its values in the cell file: a size past that is no grid.
      const int64_t size = float32 ? 4 : 2;
      // The file's size also covers its record overhead, so this is only an upper bound: 1201 by
      // 1201 cells of 2 bytes need at least 2884802 bytes. Rows that are absent despite passing
      // here stay as Setup_Grid left them.
      const int64_t cellBytes = FileSizeOf(UnicodeString(modulePath));
      if (cellBytes < 0) {
        terrain::Refuse_Read(v, "The transfer's cell module is missing.", kSdtsTitle);
        break;
      }
      if (sdtsRows < 0 || sdtsColumns < 0 || sdtsRows * sdtsColumns > cellBytes / size) {
        terrain::Refuse_Read(v, "The raster's size is not backed by its cell module.", kSdtsTitle);
        break;
      }
      double dx = 0, dy = 0;
      spacingSaid = TRwdem::Usable_Spacings({"X resolution", xResolution, xResolution},
                                            {"Y resolution", yResolution, yResolution}, sdtsColumns, sdtsRows, 30.0,
                                            &dx, &dy);
      if (!rwdem->Setup_Grid(sdtsColumns, sdtsRows, dx, dy)) break;
      gridSetUp = true;
      // Set before the cell module is read, because the rows are stored during Read_ISO8211_File.
      // The switch below does nothing for this module.
      rowCursor_ = 0;
      rowsEnd_ = int64_t(g->rows) * g->side;
      elevationPass = kPassArmed;
    }
    // A module file that is missing or no ISO 8211 file leaves no records to decode.
    Free_All_DDF_Records();
    Read_ISO8211_File(modulePath);
    if (v.errorCount) break;
    for (const auto& record : records_) {
      // In ISO 8211 the leader identifier L marks the record that describes the fields; it holds
      // no module data.
      if (record->leaderId == 'L') continue;
      for (const tag_DDF_DATA& f : record->entries) {
        switch (module) {
          case -1: Decode_CATD(f); break;
          case kDdom: Decode_DDOM(f); break;
          case kDdsh: Decode_DDSH(f); break;
          case kIref: Decode_IREF(f); break;
          case kLdef: Decode_LDEF(f); break;
          default: break;
        }
      }
    }
    if (v.errorCount) break;
  }
  for (std::string& file : moduleFiles) file.clear();
  Free_All_DDF_Records();
  elevationPass = kPassOff;
  // An error already counted keeps its own message. Otherwise this covers both a loop that stopped
  // before the grid was made and a grid that received no row.
  if (v.errorCount == 0 && (!gridSetUp || cvlsRows == 0))
    terrain::Refuse_Read(v, gridSetUp ? "The cell module holds no rows of elevations."
                                      : "The transfer holds no raster elevation grid.",
                         kSdtsTitle);
  if (!gridSetUp) return;
  // A grid exists from here on, so a failed read has to free it rather than leave it half filled.
  if (v.errorCount) {
    rwdem->Free_SANM_Data(g);
    return;
  }
  const int64_t R = g->rows, C = g->columns, S = g->side;
  // Void cells already hold the domain minimum in the file's unit, so they are converted with the
  // rest: 1000 feet become 304.8.
  if (!metres)
    for (int64_t r = 0; r < R; ++r)
      for (int64_t c = 0; c < C; ++c) g->heights[r * S + c] = float(g->heights[r * S + c] * 0.3048f);
  // The file runs from north to south, and the swap leaves the southern edge in row 0. With 5
  // rows, 0 changes with 4 and 1 with 3, while the middle one stays. Only the C used cells of each
  // row move.
  for (int64_t r = 0; r < R / 2; ++r) std::swap_ranges(g->heights + r * S, g->heights + r * S + C, g->heights + (R - 1 - r) * S);
  rwdem->Finish_Grid(false, 0);
  if (g->heights) rwdem->Say_Read_Changes(spacingSaid, kSdtsTitle);
}
