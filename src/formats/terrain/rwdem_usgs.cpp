// Reader of the USGS ASCII DEM and of Canadian CDED files in the same
// layout: 1024-byte blocks of fixed-width text, a header block, then one
// profile (a south-to-north column of the grid) per one or more blocks.
// Two passes over the loaded file: the first sizes the grid, the second
// fills it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "app/vexabase.h"
#include "formats/terrain/rwdem.h"
#include "formats/kit/terrain_read.h"
#include "io/filescope.h"
#include "io/iotypes.h"
#include "model/mystring.h"

namespace {
constexpr int64_t kBlock = 1024;
constexpr int kFirstBlockElevations = 146;
constexpr int kMoreBlockElevations = 170;
constexpr float kNoData = -32767.0f;

// The text of n bytes at p, ended with a zero.
struct Field {
  char text[32];
  Field(const uint8_t* p, size_t n) {
    n = std::min(n, sizeof text - 1);
    std::memcpy(text, p, n);
    text[n] = 0;
  }
};

int64_t Int_Field(const uint8_t* p, size_t n) { return terrain::Whole_Number(Field(p, n).text); }

// Blocks taken by a profile of m elevations.
int64_t Profile_Blocks(int64_t m) {
  if (m <= kFirstBlockElevations) return 1;
  return 1 + (m - kFirstBlockElevations + kMoreBlockElevations - 1) / kMoreBlockElevations;
}

// Elevations that k whole blocks of a profile hold.
int64_t Block_Elevations(int64_t k) { return k <= 0 ? 0 : kFirstBlockElevations + (k - 1) * kMoreBlockElevations; }

// The byte offset, within the profile, of its k-th elevation field.
int64_t Elevation_Offset(int64_t k) {
  if (k < kFirstBlockElevations) return 144 + 6 * k;
  k -= kFirstBlockElevations;
  return kBlock * (1 + k / kMoreBlockElevations) + 6 * (k % kMoreBlockElevations);
}

// One profile's header: where it starts in the file, its row and column
// numbers, its count of elevations and the northing of its first one.
struct Profile {
  int64_t at, row, column, count;
  double northing;
  int64_t offset = 0;  // rows north of the southernmost profile start
};

// Profiles of a projected quadrangle start at different northings; putting
// every first elevation on row 0 would slide whole columns against each
// other. Each profile is raised by its northing over the southernmost start,
// in rows of the y resolution. When the northings cannot place the profiles
// (no resolution, values past reason, a grid beyond the data) they are left
// on their row numbers. Gives the grid's rows.
int64_t Place_By_Northing(std::vector<Profile>& profiles, double yRes, int64_t rows, int64_t columns,
                          int64_t cellLimit) {
  if (!(yRes > 0) || !std::isfinite(yRes)) return rows;
  double south = HUGE_VAL;
  for (const Profile& p : profiles)
    if (p.count > 0 && p.row >= 1 && p.column >= 1) {
      if (!std::isfinite(p.northing)) return rows;
      south = std::min(south, p.northing);
    }
  int64_t placedRows = rows;
  for (const Profile& p : profiles) {
    if (p.count <= 0 || p.row < 1 || p.column < 1) continue;
    const double steps = (p.northing - south) / yRes;
    if (!(steps < double(cellLimit))) return rows;
    placedRows = std::max<int64_t>(placedRows, std::llround(steps) + p.count);
  }
  if (placedRows > cellLimit / columns) return rows;
  for (Profile& p : profiles)
    if (p.count > 0 && p.row >= 1 && p.column >= 1) p.offset = int64_t(std::llround((p.northing - south) / yRes));
  return placedRows;
}

bool Written_By_Microdem(const uint8_t* name) {
  static const char kMark[] = "PETMAR Trilobites MicroDEM";
  for (int i = 0; i < 54; ++i)
    if (my_strnicmp(reinterpret_cast<const char*>(name) + i, kMark, sizeof kMark - 1) == 0) return true;
  return false;
}
}  // namespace

double TRwdem::usgsatof(char* text) {
  char* d = std::strchr(text, 'D');
  if (!d) d = std::strchr(text, 'd');
  if (d) *d = 'e';
  return my_atof_d(text);
}

void TRwdem::Read_USGS_1_Degree_DEM_File(const char* path) {
  TVexaBase& v = *vexa_;
  tag_SANM_DATA* g = v.currentModel ? v.currentModel->currentGrid : nullptr;
  if (!path || !g) return;
  const bool cded = v.importFileKind == kKindCded;
  const char* title = cded ? "CDED DEM" : "USGS DEM";
  TReadScope file(v, path, &inBuf_);
  if (!file.Enter(cded ? kKindCded : kKindUsgsDem)) return;
  v.currentModel->readPointCount = 0;
  const uint8_t* data = inBuf_.base;
  const int64_t size = inBuf_.size;
  if (size < 2 * kBlock) {
    terrain::Refuse_Read(v, "The file is shorter than a header and one profile.", title);
    return;
  }
  auto real = [&](int64_t at, size_t n) {
    Field f(data + at, n);
    return usgsatof(f.text);
  };
  const bool byMicrodem = Written_By_Microdem(data);
  const int64_t groundUnit = Int_Field(data + 528, 6);
  const int64_t accuracy = Int_Field(data + 810, 6);
  const double xRes = real(816, 12), yRes = real(828, 12);
  const float zRes = my_double_to_float(real(840, 12));
  int64_t rows = std::max<int64_t>(0, Int_Field(data + 852, 6));
  int64_t columns = std::max<int64_t>(0, Int_Field(data + 858, 6));
  // A file that ends inside a block was cut short: it holds no accuracy block.
  const int64_t wholeBlocks = size / kBlock - 1;
  const int64_t blocks = wholeBlocks - (accuracy != 0 && size % kBlock == 0 ? 1 : 0);

  // First pass: the grid's size from the profile headers. A profile that
  // runs into the accuracy block ends the profiles, so accuracy data is
  // never taken for elevations. A profile cut off by the end of the file
  // keeps what its whole blocks hold; the cells past them are filled as
  // missing ones.
  std::vector<Profile> profiles;
  int64_t elevations = 0;
  bool endsEarly = false;
  for (int64_t passed = 0; passed < blocks && !endsEarly;) {
    const int64_t at = kBlock * (1 + passed);
    const uint8_t* b = data + at;
    Profile p{at, Int_Field(b, 6), Int_Field(b + 6, 6), Int_Field(b + 12, 6), real(at + 48, 24)};
    if (p.count < 0) {
      terrain::Refuse_Read(v, "A profile gives a negative count of elevations.", title);
      return;
    }
    const int64_t named = p.count;
    if (passed + Profile_Blocks(named) > wholeBlocks) {
      p.count = std::min(named, Block_Elevations(wholeBlocks - passed));
      endsEarly = true;
    } else if (passed + Profile_Blocks(named) > blocks) {
      break;
    }
    columns = std::max(columns, p.column);
    rows = std::max(rows, named);
    elevations += p.count;
    passed += Profile_Blocks(named);
    profiles.push_back(p);
  }
  if (rows <= 0 || columns <= 0) {
    terrain::Refuse_Read(v, "The profiles give no rows or columns.", title);
    return;
  }
  // Column numbers far beyond the profiles would make a grid of nothing but
  // filled cells: a grid larger than the file's text is no grid of it.
  const int64_t cellLimit = std::max<int64_t>(size, elevations);
  if (columns * rows > cellLimit) {
    terrain::Refuse_Read(v, "The profiles describe a grid larger than the data the file holds.", title);
    return;
  }
  rows = Place_By_Northing(profiles, yRes, rows, columns, cellLimit);
  double dx = 30, dy = 30;
  switch (groundUnit) {
    case 0: dx = dy = xRes == 0 ? 90 : 30; break;
    case 1: dx = xRes * 0.3048, dy = yRes * 0.3048; break;
    case 2: dx = xRes, dy = yRes; break;
    default: dx = 30 * xRes, dy = 30 * yRes; break;
  }
  // A zero or damaged resolution would make every later step divide by zero.
  if (!(dx > 0) || !std::isfinite(dx)) dx = 30;
  if (!(dy > 0) || !std::isfinite(dy)) dy = 30;
  if (!Setup_Grid(columns, rows, dx, dy)) return;
  const int64_t S = g->side;
  for (int64_t r = 0; r < rows; ++r) std::fill_n(g->heights + r * S, columns, kNoData);

  // Second pass: each profile fills its column from its first row north.
  for (const Profile& p : profiles) {
    const uint8_t* b = data + p.at;
    const float datum = my_double_to_float(real(p.at + 72, 24));
    const double maxElevation = real(p.at + 120, 24);
    const int64_t first = p.row - 1 + p.offset;
    if (p.row >= 1 && p.row <= rows && p.column >= 1 && p.column <= columns) {
      for (int64_t k = 0; k < p.count && first + k < rows; ++k) {
        float h = float(Int_Field(b + Elevation_Offset(k), 6));
        if (byMicrodem && h == 32767.0f && double(h * zRes) > maxElevation) h = kNoData;
        if (std::fabs(double(h - kNoData)) > 1e-6) h = h * zRes + datum;
        g->heights[(first + k) * S + p.column - 1] = h;
        ++v.currentModel->readPointCount;
      }
    }
  }
  v.DisplayPercentRead_CheckAbort(reinterpret_cast<void*>(uintptr_t(file.Handle())), &inBuf_);
  file.Close();
  if (v.errorCount) {
    Free_SANM_Data(g);
    return;
  }
  Finish_Grid(true, kNoData);
  if (endsEarly && v.errorCount == 0 && g->heights) {
    char text[520];
    my_sprintf(text, sizeof text, "%s\n%s", v.inputPath,
               "The file ends inside a profile: the heights of its whole blocks were read, and the cells "
               "past them were filled from their neighbours.");
    v.aka_MessageBox(text, title, MB_ICONWARNING);
  }
}

void TRwdem::Read_Ordnance_Survey_DTM_File(const char* path) {
  TVexaBase& v = *vexa_;
  if (!path || !*path) return;
  // Nothing is read: the dispatch must not take the empty area as a success.
  terrain::Refuse_Read(v, "Not currently supported.", "Read Ordnace Survey DTM File");
}
