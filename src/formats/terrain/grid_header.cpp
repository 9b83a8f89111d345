// The ".hdr" text that GTOPO30 and SRTM30 tiles and BIL grids carry beside
// their samples ("NROWS 6000", "BYTEORDER M" ...): the size of the grid and
// how its samples are stored, which the file itself does not tell.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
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

// A header is a page of text; anything larger is no header.
constexpr std::uintmax_t kLargestHeader = 64 * 1024;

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

bool Whole(const std::string& text, int64_t* out) {
  const double d = my_atof_d(text.c_str());
  if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 2147483647.0) return false;
  *out = int64_t(d);
  return true;
}
}  // namespace

TGridHeader Read_Grid_Header(const char* dataPath) {
  TGridHeader h;
  if (!dataPath || !*dataPath) return h;
  const fs::path path = File_Beside(dataPath, ".hdr", ".HDR");
  std::error_code ec;
  if (path.empty() || fs::file_size(path, ec) > kLargestHeader || ec) return h;
  std::ifstream in(path, std::ios::binary);
  if (!in) return h;
  h.found = true;
  bool sane = true;
  int placed = 0;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key, value;
    if (!(words >> key >> value)) continue;
    auto is = [&key](const char* word) { return my_stricmp(key.c_str(), word) == 0; };
    auto number = [&](int64_t* out) { sane = Whole(value, out) && sane; };
    if (is("NROWS")) {
      number(&h.rows);
    } else if (is("NCOLS")) {
      number(&h.columns);
    } else if (is("NBANDS")) {
      number(&h.bands);
    } else if (is("NBITS")) {
      number(&h.bits);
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
    } else if (is("NODATA") || is("NODATA_VALUE")) {
      h.noData = my_atof_d(value.c_str());
      h.hasNoData = std::isfinite(h.noData);
    }
  }
  h.hasPlace = placed == 15 && std::isfinite(h.ulx) && std::isfinite(h.uly) && h.xdim > 0 && h.ydim > 0 &&
               std::isfinite(h.xdim) && std::isfinite(h.ydim);
  const int64_t bytes = h.bits / 8;
  h.isFloat = my_stricmp(h.pixelType.c_str(), "FLOAT") == 0;
  const bool signedInt = my_stricmp(h.pixelType.c_str(), "SIGNEDINT") == 0;
  const bool wholeNumbers = h.pixelType.empty() || signedInt || my_stricmp(h.pixelType.c_str(), "UNSIGNEDINT") == 0;
  // 16-bit samples have a sign only when the header says so, or gives a
  // no-data value below 0 (GTOPO30's -9999); 40000 is not -25536.
  h.isUnsigned = h.bits == 16 && wholeNumbers && !signedInt && !(h.hasNoData && h.noData < 0);
  // Only what the grid readers take: one band of 16-bit whole numbers or
  // 32-bit floats, rows packed one after the other.
  h.usable = sane && h.rows > 0 && h.columns > 0 && h.bands == 1 && h.skip >= 0 &&
             ((h.bits == 16 && wholeNumbers) || (h.bits == 32 && h.isFloat)) &&
             (h.byteOrder == 0 || h.byteOrder == 'I' || h.byteOrder == 'M') &&
             (h.rowBytes == 0 || h.rowBytes == h.columns * bytes);
  return h;
}

bool TGridHeader::Fits(int64_t fileSize) const {
  // Divided, not multiplied: a header may name any size.
  return usable && skip <= fileSize && rows <= (fileSize - skip) / (columns * (bits / 8));
}

int Projection_Beside(const char* dataPath) {
  if (!dataPath || !*dataPath) return 0;
  const fs::path path = File_Beside(dataPath, ".prj", ".PRJ");
  std::error_code ec;
  if (path.empty() || fs::file_size(path, ec) > kLargestHeader || ec) return 0;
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
