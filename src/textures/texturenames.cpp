// How written model files refer to their texture and mask pictures, and the
// picture filter of the open box.
#include <cstring>
#include <string>

#include "app/prefs_part.h"
#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "model/mystring.h"
#include "model/texture_paths.h"
#include "textures/textures_part.h"

// The clip-map folders are three of the preferences' remembered folders.
TTexturesPart::TTexturesPart(TVexaBase& core)
    : core(core),
      clipMapObjectPath(core.Prefs().otherFolders[7]),
      clipMapCopyPath(core.Prefs().otherFolders[8]),
      clipMapLastPath(core.Prefs().otherFolders[14]) {}

namespace {
bool IsSep(char c) { return c == '\\' || c == '/'; }

// The directory part of a path with its closing separator, drive removed.
std::string DirOf(const char* path) {
  std::string p = path ? path : "";
  if (p.size() >= 2 && p[1] == ':') p.erase(0, 2);
  size_t cut = 0;
  for (size_t i = 0; i < p.size(); ++i)
    if (IsSep(p[i])) cut = i + 1;
  return p.substr(0, cut);
}

// Output types (their numbers) that may carry a path; the first ones also a partial path.
bool PathAllowed(int outputType, bool* partial) {
  // POV-Ray (21) finds its pictures only by a name that holds their folder.
  static const int kWithPartial[] = {41, 31, 32, 44, 5, 30, 29, 45, 37, 33, 11, 10, 19, 20, 12, 48, 35, 21};
  static const int kFullOnly[] = {23, 46};
  for (int t : kWithPartial)
    if (t == outputType) return *partial = true, true;
  for (int t : kFullOnly)
    if (t == outputType) return *partial = false, true;
  return *partial = false, false;
}
}  // namespace

void TTexturesPart::Get_Partial_TexturePath(const char* folder, const char* outputPath) {
  core.msgText[0] = 0;
  if (!folder || my_strlen(folder) < 3) return;
  if (outputPath && *outputPath) {
    std::string out = DirOf(outputPath), tex = DirOf(folder);
    if (!out.empty() && tex.size() >= out.size() && my_strnicmp(tex.c_str(), out.c_str(), out.size()) == 0) {
      if (tex.size() > out.size()) my_strcpy(core.msgText, sizeof core.msgText, tex.c_str() + out.size());
      return;
    }
  }
  // The last folder of the texture's, with its closing separator.
  size_t n = std::strlen(folder);
  size_t start = 0;
  for (size_t i = 0; i + 1 < n; ++i)
    if (IsSep(folder[i])) start = i + 1;
  if (start == 0) return;
  if (n - start >= 3) my_strcpy(core.msgText, sizeof core.msgText, folder + start);
}

const char* TTexturesPart::Writable_Folder(const char* folder) { return Is_Pseudo_Folder(folder) ? "" : folder; }

void TTexturesPart::Get_Texture_Mask_Output_Filename(const char* outputPath, const char* folder, const char* name,
                                                 const char* extension, char* result, int resultSize, int mode) {
  if (result && resultSize > 0) result[0] = 0;
  if (!outputPath || !*outputPath || !name || !*name || !folder || !extension || !result || resultSize < 260) return;
  // A picture still held in memory (its folder beside the output could not
  // be made) is named alone.
  folder = Writable_Folder(folder);
  bool partialAllowed = false;
  const bool pathAllowed = PathAllowed(core.set.out.outputType, &partialAllowed);
  const uint64_t size = uint64_t(resultSize);
  std::string folderPart;
  // Pictures and output on this platform: named relative to the folder the
  // output goes to, with '/', whatever folder the model came from.
  const bool host = mode != 1 && Is_Host_Folder(outputPath) && Is_Host_Folder(folder);
  if (*folder && pathAllowed && core.set.out.texturePathOut && host) {
    const std::string from = Absolute_Folder(DirOf(outputPath));
    const std::string rel = Relative_Folder(from, folder);
    const bool inside = rel.rfind("../", 0) != 0 && rel.rfind('/', 0) != 0;
    if (mode == 2 || (core.set.out.partialPathOut && partialAllowed)) {
      if (inside) {
        folderPart = rel;
      } else if (mode != 2) {
        // Outside the output's folder: the picture's own last folder.
        const std::string full = Absolute_Folder(folder);
        const size_t cut = full.size() > 1 ? full.rfind('/', full.size() - 2) : std::string::npos;
        if (cut != std::string::npos && full.size() - cut - 1 >= 3) folderPart = full.substr(cut + 1);
      }
    } else {
      folderPart = rel;
    }
  } else if (*folder && pathAllowed && core.set.out.texturePathOut) {
    if (mode == 2) {
      std::string out = DirOf(outputPath), tex = DirOf(folder);
      if (!out.empty() && out.size() < tex.size() && my_strnicmp(tex.c_str(), out.c_str(), out.size()) == 0)
        folderPart = tex.substr(out.size() - 1);
    } else if (mode == 1) {
      const tag_GOOGLE_EARTH_DATA& ge = core.currentModel->googleEarth;
      const bool models = ge.UseModelsFolder && *ge.ModelsFolderName;
      const bool images = ge.UseImagesFolder && *ge.ImagesFolderName;
      if (models)
        folderPart = images ? std::string("../") + ge.ModelsFolderName + "/" + ge.ImagesFolderName + "/"
                            : std::string("../") + ge.ModelsFolderName + "/";
      else if (images)
        folderPart = std::string(ge.ImagesFolderName) + "/";
    } else if (core.set.out.partialPathOut && partialAllowed) {
      Get_Partial_TexturePath(folder, outputPath);
      folderPart = core.msgText;
    } else {
      folderPart = folder;
    }
  }
  my_strcat(result, size, folderPart.c_str());
  my_strcat(result, size, name);
  my_strcat(result, size, mode == 2 ? ".jpg" : (*extension ? extension : ".bmp"));
}

