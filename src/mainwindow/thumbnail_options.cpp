/*
 * Turns the words of a thumbnail command line into options, decides whether they can be run and
 * words the reasons when they cannot. Parsing does not stop at a bad value: it leaves a flag, an
 * empty folder or a number outside the limits, which the check and the report then read. Both need
 * the same kind count and view size from the caller, so that they judge the same run.
 */
#include "mainwindow/thumbnail_options.h"

#include <strings.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>

namespace {
// The kind switches and the file kind each turns on.
struct TKindSwitch {
  const char* word;
  int kind;
};
constexpr TKindSwitch kKindSwitches[] = {
    {"-dxf", 0},  {"-iob", 1},  {"-lwo", 2},  {"-geo", 3},    {"-scene", 4}, {"-3ds", 5},  {"-cob", 6},
    {"-obj", 7},  {"-stl", 8},  {"-wrl", 15}, {"-rbs", 18},   {"-lp", 19},   {"-rwx", 20}, {"-rtg", 24},
    {"-xgl", 29}, {"-mdl", 43}, {"-cmxml", 44}, {"-lxo", 46}, {"-las", 49},
};

// Case is ignored, so "-OBJ" and "-obj" are the same switch.
bool Is(const std::string& arg, const char* word) { return strcasecmp(arg.c_str(), word) == 0; }

// Any failure of stat, such as a path that may not be searched, counts as no folder. Links are
// followed, so a link to a folder passes.
bool FolderExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

constexpr int kMinThumbnailSide = 64;
constexpr int kMaxRotation = 180;
}  // namespace

// Gives the folder with forward slashes and one at the end, or an empty string with `missing` set.
// An existing "renders\new" comes back as "renders/new/".
std::string Thumbnail_Folder(const std::string& text, bool* missing) {
  std::string folder = text.substr(0, 259);
  // Names written with either separator work alike.
  for (char& c : folder)
    if (c == '\\') c = '/';
  // A text of 258 characters or more gets no slash added; unless it already ends in one, it is cut
  // back to its last separator below.
  if (!folder.empty() && folder.back() != '/' && folder.size() < 258) folder += '/';
  // What follows the last separator would be a file name.
  const size_t slash = folder.rfind('/');
  folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
  *missing = folder.empty() || !FolderExists(folder);
  return *missing ? std::string() : folder;
}

TThumbnailOptions Parse_Thumbnail_Options(const std::vector<std::string>& args) {
  TThumbnailOptions o;
  const size_t n = args.size();
  for (size_t i = 0; i < n; ++i) {
    const std::string& a = args[i];
    // A switch that needs a value is ignored as the last word, so its "not given" flag stays set.
    // Otherwise the next word is taken whatever it looks like: in "-s -d out", "-d" becomes the
    // source folder.
    const bool more = i + 1 < n;
    if (Is(a, "-tn")) {
    } else if (Is(a, "-w")) {
      o.showErrors = true;
    } else if (Is(a, "-s")) {
      if (more) {
        o.noSource = false;
        o.sourceFolder = Thumbnail_Folder(args[++i], &o.sourceMissing);
      }
    } else if (Is(a, "-d")) {
      if (more) {
        o.noDest = false;
        o.destFolder = Thumbnail_Folder(args[++i], &o.destMissing);
      }
    } else if (Is(a, "-bm")) {
      if (more) {
        o.noImageType = false;
        const std::string& t = args[++i];
        if (Is(t, "bmp"))
          o.imageType = 0;
        else if (Is(t, "jpg") || Is(t, "jpeg"))
          o.imageType = 1;
        else if (Is(t, "png"))
          o.imageType = 2;
        else
          o.imageTypeUnsupported = true;
      }
    } else if (Is(a, "-size")) {
      if (more) {
        o.noSize = false;
        // Text that is not a number reads as 0, which falls below the smallest side and is refused
        // later. With the width as the last word, the height keeps its default.
        o.width = std::atoi(args[++i].c_str());
        if (i + 1 < n) o.height = std::atoi(args[++i].c_str());
      }
    } else if (Is(a, "-cam")) {
      for (int k = 0; k < 3 && i + 1 < n; ++k) {
        // Fractions are cut towards zero, so 45.9 becomes 45 and -180.5 still passes as -180.
        // Infinite, NaN or huge values are replaced because converting them to int would be
        // undefined.
        const double v = std::strtod(args[++i].c_str(), nullptr);
        // Far outside the limits either way, still refused.
        o.rotation[k] = std::isfinite(v) && std::fabs(v) < 1e6 ? int(v) : 1000000;
      }
    } else if (Is(a, "-ow")) {
      o.overwrite = true;
    } else if (Is(a, "-prefix")) {
      if (more) {
        o.addPrefix = true;
        o.prefix = args[++i].substr(0, 79);
      }
    } else if (Is(a, "-uv")) {
      if (more) o.uvFolder = Thumbnail_Folder(args[++i], &o.uvMissing);
    } else if (Is(a, "-all")) {
      o.allKinds = true;
    } else {
      // A word that matches no switch is passed over silently. A repeated kind is stored twice,
      // which does no harm where the caller merely sets a flag for it.
      for (const TKindSwitch& s : kKindSwitches)
        if (Is(a, s.word)) o.kinds.push_back(s.kind);
    }
  }
  return o;
}

// The limits are inclusive: a side of 64, a width equal to the view's and a turn of 180 all pass.
// An empty folder stands for both "not given" and "not found", while the UV folder may be left out
// but not be wrong.
bool Thumbnail_Options_Valid(const TThumbnailOptions& o, int kindCount, int viewWidth, int viewHeight) {
  auto inLimits = [](int r) { return r >= -kMaxRotation && r <= kMaxRotation; };
  return !o.sourceFolder.empty() && !o.destFolder.empty() && kindCount > 0 && o.width >= kMinThumbnailSide &&
         o.width <= viewWidth && o.height >= kMinThumbnailSide && o.height <= viewHeight && inLimits(o.rotation[0]) &&
         inLimits(o.rotation[1]) && inLimits(o.rotation[2]) && !o.uvMissing;
}

std::string Thumbnail_Options_Report(const TThumbnailOptions& o, int kindCount, int viewWidth, int viewHeight) {
  // Problems are gathered rather than stopping at the first, with at most one line for each
  // folder, side or other subject.
  std::string r = "Errors with Command Line Parameters:";
  auto line = [&r](const char* text) { r += std::string("\n\n- ") + text; };
  if (o.noSource)
    line("No source folder");
  else if (o.sourceMissing)
    line("Source folder does not exist");
  if (o.noDest)
    line("No destination folder");
  else if (o.destMissing)
    line("Destination folder does not exist");
  if (kindCount == 0) line("No import 3D file formats");
  if (o.noImageType)
    line("No bitmap type");
  else if (o.imageTypeUnsupported)
    line("Bitmap type is not supported");
  // Without a size the width and height were never given, so their own lines are left out.
  if (o.noSize) {
    line("No bitmap size");
  } else {
    if (o.width < kMinThumbnailSide)
      line("Bitmap width is too small");
    else if (o.width > viewWidth)
      line("Bitmap width is too large");
    if (o.height < kMinThumbnailSide)
      line("Bitmap height is too small");
    else if (o.height > viewHeight)
      line("Bitmap height is too large");
  }
  for (int k = 0; k < 3; ++k)
    if (o.rotation[k] < -kMaxRotation || o.rotation[k] > kMaxRotation) {
      // One line covers all three axes, hence the break after the first one out of range.
      line("Camera rotation exceeds limits");
      break;
    }
  if (o.uvMissing) line("UV Texture folder does not exist");
  return r;
}
