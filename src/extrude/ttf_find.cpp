// Finding a TrueType file by family name: fontconfig's list of the
// system's fonts, then the folders the user added. Windows families that a
// model or the settings name are looked for as themselves first, then as
// the metric-compatible faces Debian ships, then as DejaVu.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "extrude/rttf.h"
#include "platform/rtl/lazylib.h"

namespace {
bool Ttf_Same_Name(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(uint8_t(x)) == std::tolower(uint8_t(y));
         });
}

// Only .ttf files: collections and CFF fonts are not read.
bool Ttf_Is_Ttf_Name(const std::string& path) {
  return path.size() > 4 && Ttf_Same_Name(path.substr(path.size() - 4), ".ttf");
}

// fontconfig's functions that the look-up uses; loaded with the first font
// looked up.
#define VEXA_FONTCONFIG_FUNCTIONS(X) \
  X(FcPatternCreate) X(FcPatternAddString) X(FcObjectSetBuild) X(FcFontList) X(FcPatternGetString) \
  X(FcFontSetDestroy) X(FcObjectSetDestroy) X(FcPatternDestroy)
struct Fc_Functions {
  VEXA_FONTCONFIG_FUNCTIONS(VEXA_LAZY_MEMBER)
};

// Null when the library cannot be had: fonts are then found in the user's
// folders only.
const Fc_Functions* Fontconfig() {
  return Lazy_Functions<Fc_Functions>(
      VEXA_FONTCONFIG_LIBRARY, "The system's fonts cannot be listed",
      [](TLazyLibrary& library, Fc_Functions& functions) { return true VEXA_FONTCONFIG_FUNCTIONS(VEXA_LAZY_BIND); });
}

std::vector<std::string> Ttf_Fontconfig_Files(const std::string& family) {
  std::vector<std::string> files;
  const Fc_Functions* fc = Fontconfig();
  FcPattern* pattern = fc ? fc->FcPatternCreate() : nullptr;
  if (!pattern) return files;
  fc->FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcObjectSet* objects = fc->FcObjectSetBuild(FC_FILE, nullptr);
  FcFontSet* set = objects ? fc->FcFontList(nullptr, pattern, objects) : nullptr;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* file = nullptr;
    if (fc->FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch && file)
      files.emplace_back(reinterpret_cast<const char*>(file));
  }
  if (set) fc->FcFontSetDestroy(set);
  if (objects) fc->FcObjectSetDestroy(objects);
  fc->FcPatternDestroy(pattern);
  std::sort(files.begin(), files.end());
  return files;
}

// The .ttf files of a folder and the folders below it; the depth is bounded
// so a link that loops back cannot keep the search going.
void Ttf_Folder_Files(const std::filesystem::path& folder, int depth, std::vector<std::string>* out) {
  std::error_code ec;
  std::vector<std::filesystem::path> below;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& p = it->path();
    if (it->is_directory(ec)) {
      if (depth < 8) below.push_back(p);
    } else if (Ttf_Is_Ttf_Name(p.string())) {
      out->push_back(p.string());
    }
  }
  std::sort(out->begin(), out->end());
  std::sort(below.begin(), below.end());
  for (const auto& p : below) Ttf_Folder_Files(p, depth + 1, out);
}

bool Ttf_Face_Of(const std::string& path, tag_TTF_FACE_INFO* info) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  // The directory, 'head' and 'name' lie near the start of real fonts, but
  // nothing says so: the whole file is read, up to a bound.
  f.seekg(0, std::ios::end);
  const std::streamoff size = f.tellg();
  if (size <= 12 || size > (64 << 20)) return false;
  f.seekg(0);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (!f.read(reinterpret_cast<char*>(bytes.data()), size)) return false;
  return TTtfFont::Read_Face_Info(bytes.data(), bytes.size(), info);
}
}  // namespace

std::vector<std::string> Ttf_Font_Families(const std::string& name) {
  static const struct {
    const char* windows;
    const char* metric;
    const char* dejavu;
  } kTtfSubstitutes[] = {
      {"Times New Roman", "Liberation Serif", "DejaVu Serif"},
      {"Arial", "Liberation Sans", "DejaVu Sans"},
      {"Microsoft Sans Serif", "Liberation Sans", "DejaVu Sans"},
      {"Courier New", "Liberation Mono", "DejaVu Sans Mono"},
  };
  std::vector<std::string> families{name};
  for (const auto& s : kTtfSubstitutes)
    if (Ttf_Same_Name(name, s.windows)) {
      families.emplace_back(s.metric);
      families.emplace_back(s.dejavu);
    }
  return families;
}

const char* const kSystemFontFolder = "/usr/share/fonts/";

std::string Find_Ttf_Path(const std::string& family, bool bold, bool italic, const tag_MY_FILE_PATH* folders) {
  std::vector<std::string> userFiles;
  for (const tag_MY_FILE_PATH* f = folders; f; f = f->next) {
    std::string folder(f->path, strnlen(f->path, sizeof f->path));
    std::replace(folder.begin(), folder.end(), '\\', '/');
    if (!folder.empty() && folder != kSystemFontFolder) Ttf_Folder_Files(folder, 0, &userFiles);
  }
  for (const std::string& name : Ttf_Font_Families(family)) {
    std::vector<std::string> files = Ttf_Fontconfig_Files(name);
    files.insert(files.end(), userFiles.begin(), userFiles.end());
    std::string regular;
    for (const std::string& path : files) {
      tag_TTF_FACE_INFO info;
      if (!Ttf_Is_Ttf_Name(path) || !Ttf_Face_Of(path, &info)) continue;
      const bool named = std::any_of(info.families.begin(), info.families.end(),
                                     [&](const std::string& n) { return Ttf_Same_Name(n, name); });
      if (!named) continue;
      if (info.bold == bold && info.italic == italic) return path;
      // A style the family lacks is built from its regular face.
      if (!info.bold && !info.italic && regular.empty()) regular = path;
    }
    if (!regular.empty()) return regular;
  }
  return std::string();
}
