// Reader of the USGS ASCII DEM and of Canadian CDED files in the same
// layout: 1024-byte blocks of fixed-width text, a header block, then one
// profile (a south-to-north column of the grid) per one or more blocks.
// Two passes over the loaded file: the first sizes the grid, the second
// fills it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <utility>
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
constexpr float kUsgsNoData = -32767.0f;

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

// Elevation fields that lie whole within the first `bytes` bytes of a profile.
int64_t Whole_Fields(int64_t bytes) {
  if (bytes < 144 + 6) return 0;
  if (bytes < kBlock) return std::min<int64_t>(kFirstBlockElevations, (bytes - 144) / 6);
  const int64_t more = bytes - kBlock;
  return kFirstBlockElevations + more / kBlock * kMoreBlockElevations +
         std::min<int64_t>(kMoreBlockElevations, more % kBlock / 6);
}

// The byte offset, within the profile, of its k-th elevation field.
int64_t Elevation_Offset(int64_t k) {
  if (k < kFirstBlockElevations) return 144 + 6 * k;
  k -= kFirstBlockElevations;
  return kBlock * (1 + k / kMoreBlockElevations) + 6 * (k % kMoreBlockElevations);
}

double Real_Field(const uint8_t* p, size_t n) {
  Field f(p, n);
  return TRwdem::usgsatof(f.text);
}

// One profile's header: where it starts in the file, its row and column
// numbers, the count of elevations it names and the count the file holds,
// and the place of its first elevation.
struct Profile {
  int64_t at, row, column, named, count;
  double easting, northing;
  int64_t offset = 0;  // rows north of the grid's southern row
  int64_t place = 0;   // its place among the file's profiles, from 1
  int64_t fileRow = 0, fileColumn = 0;  // its numbers as the file gives them
};

// What the walk over the profile blocks found.
struct Profile_Walk {
  std::vector<Profile> profiles;
  std::vector<Profile> past;  // profiles after the header's count of columns
  int64_t cutInside = 0;   // the profile (from 1) the file ends inside; 0 for none
  int64_t distinct = 0;    // kept profiles that repeat no earlier one's column and row
  bool intoAccuracy = false;  // a profile ran into the accuracy block
  const char* fault = nullptr;
};

// The profiles from block 1 to `dataEnd` (the accuracy block excluded), each
// with the elevation fields the file holds whole. Those after the header's
// count of columns (`named`, 0 when it gives none) are counted, not kept; a
// profile that repeats the column and row of an earlier one uses up none of
// the count (it is left out later as a repeat).
Profile_Walk Walk_Profiles(const uint8_t* data, int64_t size, int64_t dataEnd, int64_t named) {
  Profile_Walk w;
  std::set<std::pair<int64_t, int64_t>> given;
  for (int64_t at = kBlock; at < dataEnd;) {
    const bool full = named > 0 && int64_t(given.size()) >= named;
    if (at + 144 > size) {
      if (!full) w.cutInside = int64_t(w.profiles.size()) + 1;
      break;
    }
    const uint8_t* b = data + at;
    Profile p{at, Int_Field(b, 6), Int_Field(b + 6, 6), Int_Field(b + 12, 6), 0, Real_Field(b + 24, 24),
              Real_Field(b + 48, 24)};
    p.place = int64_t(w.profiles.size() + w.past.size()) + 1;
    p.fileRow = p.row;
    p.fileColumn = p.column;
    if (p.named < 0) {
      w.fault = "A profile gives a negative count of elevations.";
      return w;
    }
    // A header that names no elevations is no profile (an accuracy block
    // read as one gives 0).
    if (p.named == 0) {
      at += kBlock;
      continue;
    }
    const int64_t end = at + kBlock * Profile_Blocks(p.named);
    const bool repeat = given.count({p.column, p.row}) != 0;
    if (full && !repeat) {
      w.past.push_back(p);
      at = end;
      continue;
    }
    // A profile that runs into the supposed accuracy block is not kept, and
    // so not counted: the count decides whether the block is there at all.
    if (end > dataEnd && dataEnd < size) {
      w.intoAccuracy = true;
      break;
    }
    given.insert({p.column, p.row});
    w.distinct = int64_t(given.size());
    p.count = p.named;
    if (end > dataEnd) {
      p.count = std::min(p.named, Whole_Fields(size - at));
      w.cutInside = int64_t(w.profiles.size()) + 1;
      w.profiles.push_back(p);
      break;
    }
    w.profiles.push_back(p);
    at = end;
  }
  return w;
}

// Profiles numbered from 0 (as some converters write them) are moved up by
// one, so that the first is column 1 and none is lost.
void Number_From_One(std::vector<Profile>& profiles) {
  if (profiles.empty()) return;
  const int64_t column = profiles[0].column == 0 ? 1 : 0, row = profiles[0].row == 0 ? 1 : 0;
  for (Profile& p : profiles) p.column += column, p.row += row;
}

// The southern and northern lattice rows that the header's quadrangle holds
// over the grid's columns (at x0, x0 + dx, ...), on the lattice of northings
// through y0 at steps of dy: the grid's extent as the header draws it, which
// a file cut before its last profiles still gives. False when the corners
// cannot give it.
bool Quadrangle_Rows(const double corner[8], double x0, double dx, int64_t columns, double y0, double dy,
                     double* south, double* north) {
  for (int i = 0; i < 8; ++i)
    if (!std::isfinite(corner[i])) return false;
  if (!(dx > 0) || !(dy > 0) || !std::isfinite(x0) || !std::isfinite(y0)) return false;
  double lowest = HUGE_VAL, highest = -HUGE_VAL;
  for (int64_t c = 0; c < columns; ++c) {
    const double x = x0 + double(c) * dx, slack = 1e-6 * dx;
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (int e = 0; e < 4; ++e) {
      const double xa = corner[2 * e], ya = corner[2 * e + 1];
      const double xb = corner[(2 * e + 2) % 8], yb = corner[(2 * e + 3) % 8];
      if (x < std::min(xa, xb) - slack || x > std::max(xa, xb) + slack) continue;
      const double t = xb == xa ? 0 : std::clamp((x - xa) / (xb - xa), 0.0, 1.0);
      const double y = ya + t * (yb - ya);
      lo = std::min({lo, y, xb == xa ? yb : y});
      hi = std::max({hi, y, xb == xa ? yb : y});
    }
    if (!(lo <= hi)) return false;
    lowest = std::min(lowest, std::ceil((lo - y0) / dy - 1e-6));
    highest = std::max(highest, std::floor((hi - y0) / dy + 1e-6));
  }
  if (!(lowest <= highest) || !std::isfinite(lowest) || !std::isfinite(highest)) return false;
  *south = y0 + lowest * dy;
  *north = y0 + highest * dy;
  return true;
}

// Profiles of a projected quadrangle start at different northings; putting
// every first elevation on row 0 would slide whole columns against each
// other. Each profile is raised by its northing over the grid's southern
// row, in rows of the y resolution; the header's quadrangle, where it gives
// one, widens the grid to the rows it holds. When the northings cannot place
// the profiles (no resolution, values past reason, a grid beyond the data)
// they are left on their row numbers and the grid has no place. Gives the
// grid's rows; `south` the northing of its southern row, or NaN.
int64_t Place_By_Northing(std::vector<Profile>& profiles, double yRes, int64_t rows, int64_t columns,
                          int64_t cellLimit, double quadSouth, double quadNorth, double* southOut) {
  *southOut = NAN;
  if (!(yRes > 0) || !std::isfinite(yRes)) return rows;
  double south = std::isfinite(quadSouth) ? quadSouth : HUGE_VAL;
  for (const Profile& p : profiles) {
    if (p.named <= 0) continue;
    if (!std::isfinite(p.northing)) return rows;
    south = std::min(south, p.northing);
  }
  if (!std::isfinite(south)) return rows;
  int64_t placedRows = rows;
  auto steps_to = [&](double northing) { return (northing - south) / yRes; };
  if (std::isfinite(quadNorth)) {
    if (!(steps_to(quadNorth) < double(cellLimit))) return rows;
    placedRows = std::max<int64_t>(placedRows, std::llround(steps_to(quadNorth)) + 1);
  }
  for (const Profile& p : profiles) {
    if (p.named <= 0) continue;
    if (!(steps_to(p.northing) < double(cellLimit))) return rows;
    placedRows = std::max<int64_t>(placedRows, std::llround(steps_to(p.northing)) + p.named);
  }
  if (placedRows > cellLimit / columns) return rows;
  for (Profile& p : profiles)
    if (p.named > 0) p.offset = int64_t(std::llround(steps_to(p.northing)));
  *southOut = south;
  return placedRows;
}

// The profiles left out for one reason, and the columns no profile gave.
struct Profile_Drops {
  std::vector<Profile> repeats, outside;
  std::vector<int64_t> emptyColumns;
};

// ": profile 2 (column 1), profile 3 (column 1, row 5)", the first few by
// their place in the file and the numbers it gives them.
std::string Named_Profiles(const std::vector<Profile>& list) {
  constexpr size_t kNamed = 8;
  std::string text;
  char item[120];
  for (size_t i = 0; i < list.size() && i < kNamed; ++i) {
    const Profile& p = list[i];
    if (p.fileRow == 1)
      my_sprintf(item, sizeof item, "%s profile %lld (column %lld)", i ? "," : ":", (long long)p.place,
                 (long long)p.fileColumn);
    else
      my_sprintf(item, sizeof item, "%s profile %lld (column %lld, row %lld)", i ? "," : ":", (long long)p.place,
                 (long long)p.fileColumn, (long long)p.fileRow);
    text += item;
  }
  if (list.size() > kNamed) text += " and " + std::to_string(list.size() - kNamed) + " more";
  return text + ".";
}

// What the read says of a file that does not give every profile whole: one
// text, each fault once. `walked` counts the profiles the file holds up to
// the header's count, before any was left out.
std::string Profile_Faults(const Profile_Walk& w, int64_t named, int64_t walked, const Profile_Drops& drops,
                           bool wholeBlocks) {
  std::string text;
  char line[200];
  auto add = [&](const std::string& s) { text += text.empty() ? "" : "\n", text += s; };
  const int64_t kept = walked;
  if (w.cutInside) {
    my_sprintf(line, sizeof line, "The file ends inside a profile (%lld of %lld): the heights it holds whole were read.",
               (long long)w.cutInside, (long long)std::max(named, kept));
    add(line);
  } else if (named > kept) {
    my_sprintf(line, sizeof line, "The file ends after profile %lld of its %lld.", (long long)kept, (long long)named);
    add(line);
  } else if (!wholeBlocks) {
    add("The file ends inside a block after its last profile: it was cut short.");
  }
  if (w.intoAccuracy) add("A profile runs into the accuracy block at the end of the file and was left out.");
  if (!w.past.empty()) {
    my_sprintf(line, sizeof line, "%lld profile(s) past the header's count of %lld columns were left out",
               (long long)w.past.size(), (long long)named);
    add(line + Named_Profiles(w.past));
  }
  if (!drops.repeats.empty()) {
    my_sprintf(line, sizeof line, "%lld profile(s) give the column and row of an earlier profile and were left out",
               (long long)drops.repeats.size());
    add(line + Named_Profiles(drops.repeats));
  }
  if (!drops.outside.empty()) {
    my_sprintf(line, sizeof line, "%lld profile(s) name a column or row outside the grid and were left out",
               (long long)drops.outside.size());
    add(line + Named_Profiles(drops.outside));
  }
  if (!drops.emptyColumns.empty()) {
    std::string columns;
    for (size_t i = 0; i < drops.emptyColumns.size() && i < 8; ++i)
      columns += (i ? ", " : "") + std::to_string(drops.emptyColumns[i]);
    if (drops.emptyColumns.size() > 8) columns += " and " + std::to_string(drops.emptyColumns.size() - 8) + " more";
    add((drops.emptyColumns.size() == 1 ? "No profile gives column " : "No profile gives columns ") + columns + ".");
  }
  return text;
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

namespace {
// The quadrangle's rows when its corners and the profiles read agree: every
// profile starts inside it. NaN otherwise.
void Quadrangle_For(const uint8_t* data, const std::vector<Profile>& profiles, double x0, double xRes, double yRes,
                    int64_t columns, double* south, double* north) {
  *south = *north = NAN;
  if (profiles.empty()) return;
  double corner[8];
  for (int i = 0; i < 8; ++i) corner[i] = Real_Field(data + 546 + 24 * i, 24);
  double area = 0;  // a quadrangle of no area draws no grid
  for (int e = 0; e < 4; ++e)
    area += corner[2 * e] * corner[(2 * e + 3) % 8] - corner[(2 * e + 2) % 8] * corner[2 * e + 1];
  double s, n;
  if (!(std::fabs(area) > 0) || !Quadrangle_Rows(corner, x0, xRes, columns, profiles[0].northing, yRes, &s, &n))
    return;
  for (const Profile& p : profiles)
    if (!(p.northing >= s - yRes / 2 && p.northing <= n + yRes / 2)) return;
  *south = s;
  *north = n;
}
}  // namespace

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
  if (size < kBlock + 144 + 6) {
    terrain::Refuse_Read(v, "The file is shorter than a header and one profile.", title);
    return;
  }
  auto real = [&](int64_t at, size_t n) { return Real_Field(data + at, n); };
  const bool byMicrodem = Written_By_Microdem(data);
  const int64_t groundUnit = Int_Field(data + 528, 6);
  const int64_t accuracy = Int_Field(data + 810, 6);
  const double xRes = real(816, 12), yRes = real(828, 12);
  const float zRes = my_double_to_float(real(840, 12));
  const int64_t headerRows = std::max<int64_t>(0, Int_Field(data + 852, 6));
  const int64_t named = std::max<int64_t>(0, Int_Field(data + 858, 6));
  // A file that ends inside a block was cut short: it holds no accuracy block.
  // A file cut short at a block's end holds no accuracy block either: the
  // last block is one only when the profiles before it are all there.
  const bool wholeBlocks = size % kBlock == 0;
  Profile_Walk walk = Walk_Profiles(data, size, size - (accuracy != 0 && wholeBlocks ? kBlock : 0), named);
  if (accuracy != 0 && wholeBlocks && !walk.fault && named > walk.distinct)
    walk = Walk_Profiles(data, size, size, named);
  if (walk.fault) {
    terrain::Refuse_Read(v, walk.fault, title);
    return;
  }
  std::vector<Profile>& profiles = walk.profiles;
  const int64_t walked = int64_t(profiles.size());
  Number_From_One(profiles);
  // The header's count of columns is the grid's; without one, the profiles give it.
  int64_t columns = named, rows = headerRows, elevations = 0;
  for (const Profile& p : profiles) columns = named ? columns : std::max(columns, p.column);
  // A profile outside the grid, or one that gives again the column and row
  // of an earlier one, is left out by name; the first of a column stays.
  Profile_Drops drops;
  std::set<std::pair<int64_t, int64_t>> given;
  std::erase_if(profiles, [&](const Profile& p) {
    if (p.column < 1 || p.column > columns || p.row < 1) {
      drops.outside.push_back(p);
      return true;
    }
    if (!given.insert({p.column, p.row}).second) {
      drops.repeats.push_back(p);
      return true;
    }
    return false;
  });
  for (const Profile& p : profiles) rows = std::max(rows, p.named), elevations += p.count;
  if (rows <= 0 || columns <= 0 || profiles.empty()) {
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
  const double x0 = profiles[0].easting - double(profiles[0].column - 1) * xRes;
  double quadSouth, quadNorth, south;
  Quadrangle_For(data, profiles, x0, xRes, yRes, columns, &quadSouth, &quadNorth);
  int64_t placedRows = Place_By_Northing(profiles, yRes, rows, columns, cellLimit, quadSouth, quadNorth, &south);
  if (std::isnan(south)) placedRows = Place_By_Northing(profiles, yRes, rows, columns, cellLimit, NAN, NAN, &south);
  rows = placedRows;
  double dx = 30, dy = 30;
  switch (groundUnit) {
    case 0: dx = dy = xRes == 0 ? 90 : 30; break;
    case 1: dx = xRes * 0.3048, dy = yRes * 0.3048; break;
    case 2: dx = xRes, dy = yRes; break;
    default: dx = 30 * xRes, dy = 30 * yRes; break;
  }
  // A zero or damaged resolution would make every later step divide by zero.
  const std::string spacing =
      Usable_Spacings({"x resolution", xRes, dx}, {"y resolution", yRes, dy}, columns, rows, 30, &dx, &dy);
  if (!Setup_Grid(columns, rows, dx, dy)) return;
  const int64_t S = g->side;
  for (int64_t r = 0; r < rows; ++r) std::fill_n(g->heights + r * S, columns, kUsgsNoData);

  // Second pass: each profile fills its column from its first row north.
  std::vector<bool> filled(size_t(columns), false);
  for (const Profile& p : profiles) {
    const uint8_t* b = data + p.at;
    const float datum = my_double_to_float(real(p.at + 72, 24));
    const double maxElevation = real(p.at + 120, 24);
    const int64_t first = p.row - 1 + p.offset;
    if (first >= rows) {
      drops.outside.push_back(p);
      continue;
    }
    filled[size_t(p.column - 1)] = true;
    for (int64_t k = 0; k < p.count && first + k < rows; ++k) {
      float h = float(Int_Field(b + Elevation_Offset(k), 6));
      if (byMicrodem && h == 32767.0f && double(h * zRes) > maxElevation) h = kUsgsNoData;
      if (std::fabs(double(h - kUsgsNoData)) > 1e-6) h = h * zRes + datum;
      g->heights[(first + k) * S + p.column - 1] = h;
      ++v.currentModel->readPointCount;
    }
  }
  v.DisplayPercentRead_CheckAbort(reinterpret_cast<void*>(uintptr_t(file.Handle())), &inBuf_);
  file.Close();
  if (v.errorCount) {
    Free_SANM_Data(g);
    return;
  }
  // The grid's place in the file's ground units: metres and feet as they
  // are, arc-seconds as degrees.
  if (std::isfinite(south) && xRes > 0 && (groundUnit == 1 || groundUnit == 2))
    Set_Grid_Place(1, x0, south, xRes / dx);
  else if (std::isfinite(south) && xRes > 0 && groundUnit == 3)
    Set_Grid_Place(1, x0 / 3600, south / 3600, xRes / 3600 / dx);
  Finish_Grid(true, kUsgsNoData);
  // Columns left empty only by profiles left out are said; a file that ends
  // early says so already.
  if (!drops.repeats.empty() || !drops.outside.empty())
    for (int64_t c = 0; c < columns; ++c)
      if (!filled[size_t(c)]) drops.emptyColumns.push_back(c + 1);
  std::sort(drops.outside.begin(), drops.outside.end(),
            [](const Profile& a, const Profile& b) { return a.place < b.place; });
  const std::string faults = Profile_Faults(walk, named, walked, drops, wholeBlocks);
  const std::string holes = g->heights ? Holes_Line(false) : std::string();
  Say_Read_Changes(spacing + (faults.empty() ? faults : "\n" + faults) + (holes.empty() ? holes : "\n" + holes), title);
}

void TRwdem::Read_Ordnance_Survey_DTM_File(const char* path) {
  TVexaBase& v = *vexa_;
  if (!path || !*path) return;
  // Nothing is read: the dispatch must not take the empty area as a success.
  terrain::Refuse_Read(v, "Not currently supported.", "Read Ordnace Survey DTM File");
}
