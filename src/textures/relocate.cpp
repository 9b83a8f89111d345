// Gathering a work area's texture and mask pictures into one folder: the
// "Relocate Texture Files" command, the batch conversion and the save's
// "Copy Textures". Every target is the chosen folder plus a plain name and
// extension; names that could lead elsewhere are never written.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/picture_part.h"
#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "io/replace_file.h"
#include "io/write_plan.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/names.h"
#include "model/texture_paths.h"
#include "textures/picture_refs.h"
#include "textures/pictures.h"
#include "textures/texture_settings.h"
#include "textures/textures_part.h"
#include "ui/my_bitmap.h"

namespace {
const char* const kTargetExt[4] = {"", ".bmp", ".jpg", ".png"};
constexpr int kNameSize = 80;

std::string Source(const RefFields& r) { return std::string(r.dir) + r.name + r.ext; }

// A name and extension that stay inside the folder they are joined to.
bool PlainName(const char* name, const char* ext) {
  if (!*name || !std::strcmp(name, ".") || !std::strcmp(name, "..")) return false;
  for (const char* s : {name, ext})
    for (; *s; ++s)
      if (*s == '/' || *s == '\\') return false;
  return true;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool IsPicture(const char* ext) {
  for (const char* e : kPictureExtensions)
    if (!my_stricmp(ext, e)) return true;
  return false;
}

// The base of "wood-3" is "wood"; a dash first or without digits stays.
std::string NumberBase(const std::string& name) {
  size_t dash = name.rfind('-');
  if (dash == std::string::npos || dash == 0 || dash + 1 == name.size()) return name;
  for (size_t i = dash + 1; i < name.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return name;
  return name.substr(0, dash);
}

// Whether two files hold the same bytes.
bool Same_File_Bytes(const std::string& a, const std::string& b) {
  std::FILE* fa = std::fopen(a.c_str(), "rb");
  std::FILE* fb = fa ? std::fopen(b.c_str(), "rb") : nullptr;
  bool same = fa && fb;
  char ba[65536], bb[65536];
  while (same) {
    const size_t na = std::fread(ba, 1, sizeof ba, fa), nb = std::fread(bb, 1, sizeof bb, fb);
    same = na == nb && std::memcmp(ba, bb, na) == 0 && !std::ferror(fa) && !std::ferror(fb);
    if (na == 0) break;
  }
  if (fa) std::fclose(fa);
  if (fb) std::fclose(fb);
  return same;
}

// The first "base-N" + ext not in the folder, cut to fit a layer's name;
// empty when none is free.
std::string Free_Numbered_Name(const std::string& folder, const std::string& name, const std::string& ext) {
  const std::string base = NumberBase(name);
  for (int n = 1; n < 1000000; ++n) {
    const std::string suffix = "-" + std::to_string(n);
    const std::string cut = base.substr(0, std::min(base.size(), size_t(kNameSize - 1) - suffix.size()));
    if (!Exists(folder + cut + suffix + ext)) return cut + suffix;
  }
  return std::string();
}

// Copies a regular file through a staged file beside the target.
bool CopyRegularFile(const std::string& source, const std::string& target) {
  int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return false;
  }
  const bool ok = Write_File_Replacing(target, TReplaceOptions{}, [&](const auto& put) {
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(in, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) return true;
      if (!put(buffer, size_t(n))) return false;
    }
  });
  ::close(in);
  return ok;
}
}  // namespace

int TTexturesPart::Convert_And_Save_Bitmap(const char* source, const char* target, TMy_Bitmap* picture) {
  if (!source || !*source || !target || !*target || !picture) return 0;
  // The writers pack the pixels into a copy of their own: it is weighed with the picture.
  TPictureCopies packed(4);
  return core.Pictures().Read_Bitmap(source, picture) && core.Pictures().Write_Bitmap(target, picture) ? 1 : 0;
}

int TTexturesPart::Copy_Bitmap_File(const char* source, const char* target, int overwrite, int embedded, int nameMode) {
  if (!source || !*source || !target || !*target) return 0;
  struct stat to;
  const bool present = ::stat(target, &to) == 0;
  if (present && overwrite != 1) {
    // Another file of the name is no copy of the picture: only the same bytes are.
    if (!embedded) return Same_File_Bytes(source, target) ? 1 : 0;
    const char* slash = std::strrchr(source, '\\');
    char name[256] = {}, ext[256] = {};
    my_strcpy(name, sizeof name, slash ? slash + 1 : source);
    if (char* dot = std::strrchr(name, '.')) my_strcpy(ext, sizeof ext, dot), *dot = 0;
    const tag_EMBEDDED_IMAGE_FILE* held = core.Model().Find_EmbeddedImageFile(name, ext);
    if (!held || !held->data || held->dataSize < 1 || to.st_size != held->dataSize) return 0;
    std::string bytes(size_t(held->dataSize), '\0');
    std::FILE* f = std::fopen(target, "rb");
    const bool same = f && std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size() &&
                      std::memcmp(bytes.data(), held->data, bytes.size()) == 0;
    if (f) std::fclose(f);
    return same ? 1 : 0;
  }
  if (embedded) {
    char written[260];
    const int done = core.Model().Write_EmbeddedImageFile(source, target, written, sizeof written, nameMode);
    if (done) Note_Written(core, written);
    return done;
  }
  struct stat from;
  // Only a picture is copied: a texture name may point at any file.
  if (::stat(source, &from) != 0 || !S_ISREG(from.st_mode) || !core.Pictures().Picture_File_Usable(source)) return 0;
  // The picture already is the target: copying would only risk it.
  if (present && from.st_dev == to.st_dev && from.st_ino == to.st_ino) return 1;
  if (!CopyRegularFile(source, target)) return 0;
  Note_Written(core, target);
  return 1;
}

bool TTexturesPart::Place_Picture(const char* source, const char* folder, const char* name, const char* ext,
                                  int embedded, TMy_Bitmap* picture, char* placed) {
  placed[0] = 0;
  const std::string plain = std::string(folder) + name + ext;
  auto put = [&](const std::string& target, const std::string& as) {
    const bool done = picture ? Convert_And_Save_Bitmap(source, target.c_str(), picture) != 0
                              : Copy_Bitmap_File(source, target.c_str(), 2, embedded, 2) != 0;
    if (done) my_strcpy(placed, kNameSize, as.c_str());
    return done;
  };
  if (!Exists(plain)) return put(plain, name);
  // A file copied as it is, is the same picture when its bytes are.
  if (!picture && !embedded && Same_File_Bytes(source, plain)) return my_strcpy(placed, kNameSize, name);
  const std::string numbered = Free_Numbered_Name(folder, name, ext);
  if (numbered.empty() || !put(std::string(folder) + numbered + ext, numbered)) return false;
  // A picture written out (converted, or held in the model) that came out
  // as the file already there is that file.
  if (Same_File_Bytes(std::string(folder) + numbered + ext, plain)) {
    ::unlink((std::string(folder) + numbered + ext).c_str());
    my_strcpy(placed, kNameSize, name);
  } else {
    core.Model().picturesLeftOut.Renamed(std::string(name) + ext, numbered + ext);
  }
  return true;
}

namespace {
// The name of a picture the model holds that a layer's texture or mask
// still finds in the in-memory folder: one no file took; empty when none.
// A name the model holds no picture for was never there to save.
std::string Held_Picture_Not_Saved(TVexaBase& core) {
  for (tag_DXF_LAYER* l = core.currentModel->firstLayer; l; l = l->next)
    for (int pass = 0; pass < 2 && l->origLD.textureName[0]; ++pass) {
      const RefFields r = Ref(l, pass);
      if (r.name[0] && TTexturesPart::Is_Pseudo_Folder(r.dir) && core.Model().Find_EmbeddedImageFile(r.name, r.ext))
        return std::string(r.name) + r.ext;
    }
  return std::string();
}

// After the pictures' folder could not be made: true when they go beside
// the output instead.
bool Save_Pictures_Beside_Output(TVexaBase& core, const std::string& pictures, const std::string& outFolder) {
  char text[700];
  // A quiet run never asks: it takes the question's Yes.
  if (core.quietMode || core.unattendedRun) {
    my_sprintf(text, sizeof text,
               "Folder could NOT be created:\n\n%s\n\nImage files are saved to the same folder as the 3D file:\n\n%s",
               pictures.c_str(), outFolder.c_str());
    core.aka_MessageBox(text, "Debug Embedded Images", MB_OK);
    return true;
  }
  my_sprintf(text, sizeof text, "Folder could NOT be created:\n\n%s", pictures.c_str());
  core.aka_MessageBox(text, "Debug Embedded Images", MB_OK);
  my_sprintf(text, sizeof text,
             "Folder could NOT be created:\n\n%s\n\nSave image files to same folder as 3D file?\n\n%s",
             pictures.c_str(), outFolder.c_str());
  if (core.aka_MessageBox(text, "Debug Embedded Images", MB_YESNO) == IDYES) return true;
  core.aka_MessageBox("Image files were NOT saved: the 3D file names them, and they are not beside it.",
                      "Debug Embedded Images", MB_ICONWARNING);
  return false;
}
}  // namespace

int TTexturesPart::Relocate_Textures(const char* destination, int overwrite, int format) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!destination || !*destination || std::strlen(destination) >= 260 || !m || !m->firstLayer || !m->firstDXF)
    return 0;
  if (overwrite < 0 || overwrite > 2) overwrite = 0;
  if (format < 0 || format > 3) format = 0;
  // Only an absolute place: a relative one would depend on the current folder.
  if (destination[0] != '/') return 0;
  const std::string folder(destination, std::strrchr(destination, '/') + 1);

  int textured = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (l->origLD.textureName[0]) ++textured;
  if (!textured) return 0;
  TMy_Bitmap* picture = nullptr;
  if (format) {
    try {
      picture = new TMy_Bitmap(1);
    } catch (...) {
      return 0;
    }
  }

  const char* targetExt = kTargetExt[format];
  std::vector<tag_DXF_LAYER*> handled[2];
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<tag_DXF_LAYER*> list;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
      if (!l->origLD.textureName[0] || (pass == 1 && !l->origLD.maskName[0])) continue;
      l->textureWorkMark = 0;
      list.push_back(l);
    }
    std::stable_sort(list.begin(), list.end(), [pass](tag_DXF_LAYER* a, tag_DXF_LAYER* b) {
      return my_stricmp(Source(Ref(a, pass)).c_str(), Source(Ref(b, pass)).c_str()) < 0;
    });
    for (size_t i = 0; i < list.size(); ++i) {
      tag_DXF_LAYER* l = list[i];
      if (l->textureWorkMark) continue;
      RefFields r = Ref(l, pass);
      const std::string source = Source(r);
      // Every layer of the list from here on that uses the same picture.
      auto same = [&](auto&& apply) {
        for (size_t k = i; k < list.size(); ++k)
          if (!my_stricmp(Source(Ref(list[k], pass)).c_str(), source.c_str())) apply(list[k]);
      };
      if (!PlainName(r.name, r.ext)) {
        core.Model().picturesLeftOut.Note(source, "its name leads out of the folder");
        same([](tag_DXF_LAYER* x) { x->textureWorkMark = 1; });
        continue;
      }
      const bool embedded = Is_Pseudo_Folder(r.dir);
      const bool converting = format && my_stricmp(r.ext, targetExt) && IsPicture(r.ext);
      const std::string ext = converting ? targetExt : r.ext;
      std::string name = r.name;
      bool done;
      // Replacing never reaches a file this run read or wrote: such a name
      // is taken, as a stranger's is.
      if (overwrite == 0 || (overwrite == 1 && !Run_Touches(core, folder + name + ext).empty())) {
        // A different file of the name stays, and the picture goes beside it numbered.
        char placed[kNameSize];
        done = Place_Picture(source.c_str(), folder.c_str(), r.name, ext.c_str(), embedded,
                             converting ? picture : nullptr, placed);
        if (done) name = placed;
      } else if (overwrite == 1) {
        const std::string target = folder + name + ext;
        done = converting ? Convert_And_Save_Bitmap(source.c_str(), target.c_str(), picture) != 0
                          : Copy_Bitmap_File(source.c_str(), target.c_str(), 1, embedded, 0) != 0;
      } else {
        if (Exists(folder + name + ext)) {
          const std::string base = NumberBase(name);
          bool found = false;
          for (int n = 1; n < 1000000 && !found; ++n) {
            const std::string suffix = "-" + std::to_string(n);
            // The name must fit the layer's field with its number.
            std::string cut = base.substr(0, std::min(base.size(), size_t(kNameSize - 1) - suffix.size()));
            if (!Exists(folder + cut + suffix + ext)) name = cut + suffix, found = true;
          }
          if (!found) name.clear();
        }
        const std::string target = folder + name + ext;
        done = !name.empty() && (converting ? Convert_And_Save_Bitmap(source.c_str(), target.c_str(), picture)
                                            : Copy_Bitmap_File(source.c_str(), target.c_str(), 2, embedded, 2));
      }
      if (!done) Note_Picture_Not_Read(source.c_str());
      same([&](tag_DXF_LAYER* x) {
        x->textureWorkMark = 1;
        if (!done) return;
        RefFields xr = Ref(x, pass);
        if (name != xr.name) my_strcpy(xr.name, kNameSize, name.c_str());
        if (converting) my_strcpy(xr.ext, 256, targetExt);
        handled[pass].push_back(x);
      });
    }
  }
  delete picture;
  if (handled[0].empty() && handled[1].empty()) return 0;
  // Only layers whose picture arrived point at the new folder; the others
  // keep the reference that still works.
  for (int pass = 0; pass < 2; ++pass)
    for (tag_DXF_LAYER* l : handled[pass]) my_strcpy(Ref(l, pass).dir, 260, folder.c_str());
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) l->listDirty = 1;
  Fill_OglTextureList();
  return 1;
}

bool TIoPart::Copy_Textures_On_Save() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m || !core.set.out.uvOut || !core.outputPath[0]) return true;
  if (core.set.out.embedTextures && core.exportFileKind == kKindVrml) return true;
  // A relative output lies in the current folder: the pictures' folder is
  // made absolute, as every texture folder is held, so that it names the
  // same place wherever the writers name it from.
  const char* slash = std::strrchr(core.outputPath, '/');
  const std::string outFolder =
      Absolute_Folder(slash ? std::string(core.outputPath, size_t(slash + 1 - core.outputPath)) : std::string());
  const char* const fileName = slash ? slash + 1 : core.outputPath;

  bool pseudo = false;
  for (tag_DXF_LAYER* l = m->firstLayer; l && !pseudo; l = l->next) pseudo = core.Textures().Is_Pseudo_Folder(l->origLD.textureDir);
  if (m->embeddedImages.GetCount() > 0 && pseudo &&
      !(core.exportFileKind == kKindKmz || core.exportFileKind == kKind3dmf || core.exportFileKind == kKindXgl)) {
    char name[260];
    my_strcpy(name, sizeof name, fileName);
    if (char* dot = std::strrchr(name, '.')) *dot = 0;
    Check_For_Illegal_Characters(name);
    const char* clean = name;
    while (*clean == '-' || *clean == '_') ++clean;
    struct stat st;
    char text[700];
    if (::stat(outFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      my_sprintf(text, sizeof text, "Texture path does NOT exist:\n\n%s", outFolder.c_str());
      core.aka_MessageBox(text, "Debug Embedded Images", MB_OK);
      return true;
    }
    std::string pictures = outFolder + "Images-" + clean + "/";
    const bool made = ::mkdir(pictures.c_str(), 0755) == 0 ||
                      (errno == EEXIST && ::stat(pictures.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
    if (!made) {
      if (!Save_Pictures_Beside_Output(core, pictures, outFolder)) return true;
      pictures = outFolder;
    }
    const int relocated = core.Textures().Relocate_Textures(pictures.c_str(), 0, 0);
    // A picture that reached no file would be named by a file that is not
    // there: the save fails, and the model keeps the picture.
    const std::string lost = Held_Picture_Not_Saved(core);
    if (!lost.empty()) {
      my_sprintf(text, sizeof text, "Image file could NOT be saved:\n\n%s%s", pictures.c_str(), lost.c_str());
      Report_Write_Problem(text, "Debug Embedded Images");
      ++core.errorCount;
      return false;
    }
    if (relocated) {
      core.Model().Free_All_EmbeddedImageFiles();
      core.set.out.texturePathOut = 1;
      core.set.out.partialPathOut = core.set.tex.embeddedTexturesPartialPath;
    }
    return true;
  }

  if (!core.set.out.copyTexturesOnSave) return true;
  static const int kCopyKinds[] = {kKind3ds,   kKindCollada, kKindDirectX,  kKindKerkythea, kKindLightscape,
                                   kKindMayaMa, kKindModo,    kKindOpenInventor, kKindPov,   kKindRwx,
                                   kKindStk,   kKindXsi,     kKindTrueSpace, kKindViewpoint, kKindVrml,
                                   kKindObj,   kKindX3d};
  bool wanted = core.exportFileKind == kKindLightWave && core.set.out.outputType == kOutLightWave2;
  for (int k : kCopyKinds) wanted = wanted || core.exportFileKind == k;
  if (!wanted) return true;
  core.set.out.texturePathOut = core.set.out.partialPathOut = 0;
  core.Textures().Relocate_Textures((outFolder + fileName).c_str(), core.set.tex.textureOverwrite, core.set.tex.textureCopyFormat);
  return true;
}
