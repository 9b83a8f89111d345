// File identification: refuses gzip data and IFF files whose length
// disagrees with their FORM chunk, then matches extension and content.
#include <cstring>

#include "app/vexabase.h"
#include "io/filescope.h"
#include "io/format_hooks.h"
#include "io/format_table.h"
#include "io/io_part.h"
#include "io/io_settings.h"
#include "io/iotypes.h"
#include "io/special_modes.h"
#include "model/mystring.h"
#include "platform/rtl/filestream.h"

namespace {
constexpr uint32_t kFormId = 0x464F524D;  // "FORM"

bool Same_Ext(const char* a, const char* b) { return a && b && my_stricmp(a, b) == 0; }

// The extension (".3ds") of the first item of an open pattern ("*.3ds;*.asc").
void First_Pattern_Ext(const char* pattern, char* ext, int extSize) {
  char item[40] = {};
  my_strcpy(item, sizeof item, pattern ? pattern : "");
  item[std::strcspn(item, ";,")] = 0;
  char drive[3], dir[256], name[256];
  if (!my_fnsplit(item, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, uint64_t(extSize))) ext[0] = 0;
}

// True when `ext` is one of the ";"-separated extensions of `list`.
bool Ext_In_List(const char* ext, const char* list) {
  if (!ext || !list) return false;
  char items[80] = {};
  my_strcpy(items, sizeof items, list);
  char* context = nullptr;
  for (char* item = my_strtok(items, ";", &context); item; item = my_strtok(nullptr, ";", &context))
    if (Same_Ext(ext, item)) return true;
  return false;
}
}  // namespace

int Match_File_By_Table(TVexaBase& core, const tag_MATCH_ROW* rows, int count, uint64_t handle, const char* ext) {
  if (!handle || !rows || !ext) return 0;
  const bool any = Same_Ext(ext, kAnyExtension);
  for (int r = 0; r < count; ++r) {
    const tag_MATCH_ROW& row = rows[r];
    bool applies = any;
    for (const char* e : row.extensions)
      if (e && Same_Ext(ext, e)) applies = true;
    if (!applies || !row.test || !row.test(core, handle)) continue;
    core.importFileKind = row.fileKind;
    if (row.inputType >= 0)
      core.set.io.inputType = row.inputType;
    else
      core.set.io.inputType = core.currentModel->dxfToDxfMode == kDxfKeptRecords ? kInDxfToDxf
                       : core.currentModel->dxfPointCloud ? kInDxfPointCloud
                                                          : kInDxf;
    return 1;
  }
  return 0;
}

int TIoPart::Universal_File_Match(uint64_t handle, const char* extension) {
  int count = 0;
  const tag_MATCH_ROW* rows = Match_Table(&count);
  return Match_File_By_Table(core, rows, count, handle, extension);
}

int TIoPart::ImportFlag_File_Match(uint64_t handle, const char* extension) {
  if (!handle || !extension || core.importFileKind < 0 || core.importFileKind >= kFileKinds) return 0;
  char pattern[40] = {};
  my_strcpy(pattern, sizeof pattern, openPatterns[core.importFileKind]);
  char* context = nullptr;
  for (char* item = my_strtok(pattern, ";,", &context); item; item = my_strtok(nullptr, ";,", &context)) {
    if (!item[0] || !Same_Ext(extension, item + 1)) continue;
    const tag_KIND_ROW& kind = Kind_Row(core.importFileKind);
    if (!(kind.flags & kConfirmByExtension)) return 0;
    // "XYZ (No Mesh)" is a variant of the same kind and stays.
    if (!(kind.kind == kKindXyz && core.set.io.inputType == kInXyzNoMesh)) core.set.io.inputType = kind.input;
    return 1;
  }
  // Point files come as .txt, .csv or .pts as often as .xyz: with XYZ
  // chosen, headerless points are taken under any extension.
  if (core.importFileKind == kKindXyz && Check_XYZ_Points(core, handle)) {
    if (core.set.io.inputType != kInXyzNoMesh) core.set.io.inputType = kInXyz;
    return 1;
  }
  return 0;
}

int TIoPart::Universal_File_Indentifier() {
  // Why nothing was read is said in the window too: a name typed into the
  // open box, a file emptied or removed since, a dropped folder.
  auto sayWhy = [&](const char* why) {
    char text[520];
    my_sprintf(text, sizeof text, "%s\n%s", core.inputPath, why);
    core.aka_MessageBox(text, "Read File", MB_ICONINFORMATION);
  };
  identifyingFile = 0;
  TReadScope file(core, core.inputPath);
  if (!file) {
    // Pipes and devices are never read: they may never end, or never start.
    const TFileKind kind = FileKindOf(UnicodeString(core.inputPath));
    sayWhy(kind == fkDirectory        ? "Is a folder, NOT a file"
                : kind == fkOther          ? "Is NOT a regular file (a pipe, a device or a socket)"
                : MyFileExists(core.inputPath) ? "File could NOT be opened"
                                          : "File does NOT exist");
    return 0;
  }
  const uint64_t handle = file.Handle();
  core.SetStatusbarText(nullptr);
  core.inputFileSize = file.Size();
  if (core.inputFileSize < 1) {
    sayWhy("File is empty");
    return 0;
  }
  ReadChunk_UWord(handle, nullptr);
  if (core.lastReadCount == 2 && chunkUWord == 0x1F8B) {
    core.aka_MessageBox("GZIP files are not supported.\nDecompress (unzip) the file.", "Read File", MB_ICONINFORMATION);
    return 0;
  }

  char kindExt[256] = {}, rwxExt[256] = {}, fileExt[256] = {};
  if (core.importFileKind >= 0 && core.importFileKind < kFileKinds)
    First_Pattern_Ext(openPatterns[core.importFileKind], kindExt, sizeof kindExt);
  First_Pattern_Ext(openPatterns[kKindRwx], rwxExt, sizeof rwxExt);
  {
    char drive[3], dir[256], name[256];
    my_fnsplit(core.inputPath, drive, sizeof drive, dir, sizeof dir, name, sizeof name, fileExt, sizeof fileExt);
  }
  if (core.importFileKind != kKindRwx && !Same_Ext(fileExt, kindExt) &&
      (Same_Ext(fileExt, rwxExt) || Same_Ext(fileExt, ".rwx")))
    core.importFileKind = kKindRwx;

  lineEndedByCR = 0;
  lastLineByte = 0;
  identifyingFile = 1;
  MyFileRewind(handle, nullptr);
  ReadChunk_Header(handle, nullptr);
  if (chunkID == kFormId && int64_t(uint32_t(chunkSize + 8)) != core.inputFileSize) {
    if (core.quietMode || !core.unattendedRun) {
      char text[520];
      my_sprintf(text, sizeof text, "File size: %lld\nExpected Size: %lld\nMay be a bad file.",
                 (long long)core.inputFileSize, (long long)(int64_t(chunkSize) + 8));
      core.aka_MessageBox(text, "IFF File Problem", MB_ICONINFORMATION);
    }
    identifyingFile = 0;
    return 0;
  }

  int found = Universal_File_Match(handle, fileExt) || ImportFlag_File_Match(handle, fileExt);
  if (!found) {
    for (int k = 0; k < kFileKinds && !found; ++k) {
      const tag_KIND_ROW& row = Kind_Row(k);
      if (!Ext_In_List(fileExt, row.fallbackExtensions)) continue;
      core.importFileKind = k;
      core.set.io.inputType = row.input != kNoInput ? row.input : toDemFlag ? kInBitmapToDem : kInBitmapTo3d;
      found = 1;
    }
  }
  if (!found) found = Universal_File_Match(handle, kAnyExtension);

  file.Close();
  identifyingFile = 0;
  // The special read mode is the type's the file was found to be: an XYZ
  // read's must not make the next DXF drawing one kept as records.
  if (found) core.Set_Import_Modes();
  if (!found) {
    char text[520];
    my_sprintf(text, sizeof text, "%s\n%s", core.inputPath, "File is an UNKNOWN type");
    core.aka_MessageBox(text, "Read File", MB_ICONINFORMATION);
  }
  return found ? 1 : 0;
}
