// The ".hdr" text that GTOPO30 and SRTM30 tiles and BIL grids carry beside
// their samples ("NROWS 6000", "BYTEORDER M" ...): the size of the grid and
// how its samples are stored, which the file itself does not tell.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>

#include "formats/terrain/rwdem.h"
#include "model/mystring.h"

namespace {
namespace fs = std::filesystem;

// A ".prj" is a page of text; anything larger is no projection.
constexpr std::uintmax_t kLargestProjection = 64 * 1024;
// A ".hdr" may carry long comments and lists; beyond this it is no header.
constexpr std::uintmax_t kLargestHeader = 16 * 1024 * 1024;

// The file beside the samples with the same name and the extension `ext`
// (".hdr"), in any case.
fs::path File_Beside(const char* dataPath, const char* ext, const char* upperExt) {
  std::error_code ec;
  const fs::path data(dataPath);
  fs::path wanted = data;
  wanted.replace_extension(ext);
  for (const char* e : {ext, upperExt}) {
    fs::path p = data;
    p.replace_extension(e);
    if (fs::is_regular_file(p, ec)) return p;
  }
  const std::string name = wanted.filename().string();
  const fs::path folder = data.has_parent_path() ? data.parent_path() : fs::path(".");
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (my_stricmp(it->path().filename().string().c_str(), name.c_str()) == 0 && fs::is_regular_file(it->path(), ec))
      return it->path();
  return {};
}

// The largest double that rounds to a finite float: -3.4028235e+38, the
// no-data value of float grids, is one.
constexpr double kFloatLimit = 3.4028235677973366e38;

// A NODATA value: NaN for "nan" in any case or sign, infinity (no value)
// for text that is no number.
double No_Data_Value(const std::string& text) {
  const char* t = text.c_str() + (text[0] == '-' || text[0] == '+' ? 1 : 0);
  if (my_stricmp(t, "nan") == 0) return NAN;
  char* end = nullptr;
  const double d = std::strtod(text.c_str(), &end);
  return end && *end == 0 && std::isfinite(d) ? d : INFINITY;
}

// Exactly held by a double: a size past 32 bits is read as it stands, and
// refused as a size, not taken for none.
bool Whole(const std::string& text, int64_t* out) {
  const double d = my_atof_d(text.c_str());
  if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9007199254740992.0) return false;
  *out = int64_t(d);
  return true;
}
}  // namespace

TGridHeader Read_Grid_Header(const char* dataPath) {
  TGridHeader h;
  if (!dataPath || !*dataPath) return h;
  const fs::path path = File_Beside(dataPath, ".hdr", ".HDR");
  std::error_code ec;
  const std::uintmax_t size = path.empty() ? 0 : fs::file_size(path, ec);
  if (path.empty() || ec) return h;
  if (size > kLargestHeader) {
    h.found = h.tooLarge = true;
    return h;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return h;
  h.found = true;
  bool sane = true, bitsGiven = false;
  int placed = 0;
  // ESRI's form of the header gives the lower-left cell and one cell size.
  double cellSize = 0, xll = 0, yll = 0;
  int llKinds = 0;  // 1, 2: x, y given; 4, 8: as the cell's centre
  std::string line;
  for (bool first = true; std::getline(in, line); first = false) {
    // A text editor's UTF-8 mark before the first keyword is no part of it.
    if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    std::istringstream words(line);
    std::string key, value;
    if (!(words >> key >> value)) continue;
    auto is = [&key](const char* word) { return my_stricmp(key.c_str(), word) == 0; };
    auto number = [&](int64_t* out) { sane = Whole(value, out) && sane; };
    if (is("NROWS")) {
      number(&h.rows);
      h.sizeGiven = true;
    } else if (is("NCOLS")) {
      number(&h.columns);
      h.sizeGiven = true;
    } else if (is("NBANDS")) {
      number(&h.bands);
    } else if (is("NBITS")) {
      number(&h.bits);
      bitsGiven = true;
    } else if (is("SKIPBYTES")) {
      number(&h.skip);
    } else if (is("TOTALROWBYTES")) {
      number(&h.rowBytes);
    } else if (is("BYTEORDER")) {
      // "M" or "MSBFIRST"; "I" or "LSBFIRST".
      const char c = char(std::toupper(static_cast<unsigned char>(value[0])));
      h.byteOrder = c == 'L' ? 'I' : c;
    } else if (is("PIXELTYPE")) {
      h.pixelType = value;
    } else if (is("ULXMAP") || is("ULYMAP") || is("XDIM") || is("YDIM")) {
      double* to = is("ULXMAP") ? &h.ulx : is("ULYMAP") ? &h.uly : is("XDIM") ? &h.xdim : &h.ydim;
      *to = my_atof_d(value.c_str());
      placed |= is("ULXMAP") ? 1 : is("ULYMAP") ? 2 : is("XDIM") ? 4 : 8;
    } else if (is("CELLSIZE")) {
      cellSize = my_atof_d(value.c_str());
    } else if (is("XLLCORNER") || is("XLLCENTER") || is("YLLCORNER") || is("YLLCENTER")) {
      const bool x = key[0] == 'x' || key[0] == 'X', centre = my_stricmp(key.c_str() + 3, "CENTER") == 0;
      (x ? xll : yll) = my_atof_d(value.c_str());
      llKinds |= (x ? 1 : 2) | (centre ? (x ? 4 : 8) : 0);
    } else if (is("NODATA") || is("NODATA_VALUE")) {
      h.noDataText = value;
      h.noData = No_Data_Value(value);
      h.hasNoData = !std::isinf(h.noData);
    }
  }
  if ((placed & 12) == 0 && cellSize > 0) {
    h.xdim = h.ydim = cellSize;
    placed |= 12;
  }
  if ((placed & 3) == 0 && (llKinds & 3) == 3 && (placed & 12) == 12) {
    h.ulx = xll + (llKinds & 4 ? 0 : h.xdim / 2);
    h.uly = yll + double(h.rows - 1) * h.ydim + (llKinds & 8 ? 0 : h.ydim / 2);
    placed |= 3;
  }
  h.xdimGiven = (placed & 4) != 0;
  h.ydimGiven = (placed & 8) != 0;
  h.placeGiven = (placed & 3) == 3 && std::isfinite(h.ulx) && std::isfinite(h.uly);
  h.hasSpacing = (placed & 12) == 12 && h.xdim > 0 && h.ydim > 0 && std::isfinite(h.xdim) && std::isfinite(h.ydim);
  h.hasPlace = h.placeGiven && h.hasSpacing;
  // Without NBITS the samples are as wide as the file makes them (ESRI's
  // float header gives none); beside a ".flt" 32 bits are floats.
  std::error_code sized;
  const std::uintmax_t dataSize = fs::file_size(fs::path(dataPath), sized);
  if (!bitsGiven && !sized && h.rows > 0 && h.columns > 0 && h.bands > 0) {
    const double perSample = std::floor(double(dataSize) / (double(h.rows) * double(h.columns) * double(h.bands)));
    if (perSample == 4 || perSample == 1) h.bits = 8 * int64_t(perSample);
  }
  const std::string ext = fs::path(dataPath).extension().string();
  h.isFloat = my_stricmp(h.pixelType.c_str(), "FLOAT") == 0 ||
              (h.pixelType.empty() && h.bits == 32 && (!bitsGiven || my_stricmp(ext.c_str(), ".flt") == 0));
  const int64_t bytes = h.bits / 8;
  const bool signedInt = my_stricmp(h.pixelType.c_str(), "SIGNEDINT") == 0;
  const bool wholeNumbers = h.pixelType.empty() || signedInt || my_stricmp(h.pixelType.c_str(), "UNSIGNEDINT") == 0;
  // 16-bit samples have a sign only when the header says so, or gives no
  // pixel type and a no-data value below 0 (GTOPO30's -9999); 40000 is not
  // -25536, and an explicit pixel type wins over the no-data value.
  h.isUnsigned = h.bits == 16 && wholeNumbers && !signedInt && !(h.pixelType.empty() && h.hasNoData && h.noData < 0);
  // Only what the grid readers take: one band of 16-bit whole numbers or
  // 32-bit floats, rows packed one after the other.
  h.usable = sane && h.rows > 0 && h.columns > 0 && h.rows <= INT32_MAX && h.columns <= INT32_MAX && h.bands == 1 &&
             h.skip >= 0 && h.skip <= INT32_MAX &&
             ((h.bits == 16 && wholeNumbers) || (h.bits == 32 && h.isFloat)) &&
             (h.byteOrder == 0 || h.byteOrder == 'I' || h.byteOrder == 'M') &&
             (h.rowBytes == 0 || h.rowBytes == h.columns * bytes);
  return h;
}

bool TGridHeader::NoData_Held() const {
  if (!hasNoData) return false;
  if (isFloat) return std::isnan(noData) || std::fabs(noData) <= kFloatLimit;
  if (std::isnan(noData) || noData != std::trunc(noData)) return false;
  return isUnsigned ? noData >= 0 && noData <= 65535 : noData >= -32768 && noData <= 32767;
}

const char* TGridHeader::Size_Fault(int64_t fileSize) const {
  if (!found || !sizeGiven) return nullptr;
  if (rows <= 0 || columns <= 0) return "The .hdr file beside it gives no NROWS and NCOLS of whole numbers above 0.";
  // Divided, not multiplied: a header may name any size.
  const int64_t bytes = std::max<int64_t>(1, bits / 8);
  if (skip < 0 || skip > fileSize || rows > (fileSize - skip) / columns / bytes)
    return "The file holds fewer samples than the NROWS x NCOLS of the .hdr file beside it.";
  if (rows > INT32_MAX || columns > INT32_MAX)
    return "The .hdr file beside it gives more than 2147483647 rows or columns, more than a grid holds.";
  return nullptr;
}

bool TGridHeader::Fits(int64_t fileSize) const {
  // Divided, not multiplied: a header may name any size.
  return usable && skip <= fileSize && rows <= (fileSize - skip) / (columns * (bits / 8));
}

int Projection_Beside(const char* dataPath) {
  if (!dataPath || !*dataPath) return 0;
  const fs::path path = File_Beside(dataPath, ".prj", ".PRJ");
  std::error_code ec;
  if (path.empty() || fs::file_size(path, ec) > kLargestProjection || ec) return 0;
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  // Well-known text names a projection first when there is one; the older
  // keyword form says "Projection GEOGRAPHIC".
  if (text.find("PROJCS") != std::string::npos || text.find("PROJCRS") != std::string::npos) return 2;
  if (text.find("GEOGCS") != std::string::npos || text.find("GEOGCRS") != std::string::npos ||
      text.find("GEOGRAPHIC") != std::string::npos)
    return 1;
  return text.find("PROJECTION") != std::string::npos ? 2 : 0;
}
