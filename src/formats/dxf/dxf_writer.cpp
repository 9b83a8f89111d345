// The DXF writer: the group writers every DXF output goes through, and the
// file frame with its HEADER, TABLES, BLOCKS and ENTITIES sections.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/dialogs_part.h"
#include "extrude/extrude_part.h"
#include "formats/dxf/dxf_internal.h"
#include "formats/dxf/dxf_settings.h"
#include "formats/dxf/rwdxf.h"
#include "formats/kit/layer_chunks.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/special_modes.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/names.h"
#include "model/storage_part.h"

namespace {
// Falls back to CR LF while lineEnd is null. Write_DXF_File points it at the chosen line end
// before the first group goes out.
const char* Line_End(const TVexaBase& v) { return v.lineEnd ? v.lineEnd : "\r\n"; }

// A value line never holds a line break: it would split the group.
void Append_Value(std::string& out, const char* text) {
  if (!text) return;
  for (;;) {
    // The run stops at a line break or at the terminator, so text[run] tells the two apart. A
    // break character turns into one blank: "A\r\nB" comes out as "A", two blanks, "B".
    const size_t run = std::strcspn(text, "\r\n");
    out.append(text, run);
    if (!text[run]) return;
    out += ' ';
    text += run + 1;
  }
}

// A right-aligned integer as printf's "%<width>d" gives it, or "% <width>d"
// with `space` (a blank where a plus sign would go).
char* Put_Int(char* p, int value, int width, bool space) {
  // The longest int, -2147483648, takes 11 characters, so to_chars can't run out of room here.
  char digits[16];
  const int n = int(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
  // With `space`, code 0 at width 3 has one digit and one sign blank, which leaves one pad blank:
  // "  0". A number wider than the field is never cut: 100 gives pad -1 and is written as " 100",
  // four characters.
  const int sign = space && value >= 0 ? 1 : 0;
  for (int pad = width - n - sign; pad > 0; --pad) *p++ = ' ';
  if (sign) *p++ = ' ';
  std::memcpy(p, digits, size_t(n));
  return p + n;
}

// The text of "%.*f": to_chars gives the same digits without printf's cost.
char* Put_Fixed(char* p, char* end, double value, int decimals) {
  // Infinity and NaN skip to_chars and get printf's spelling. A finite value that does not fit
  // before `end` also drops through to snprintf, which cuts the text at the buffer's end.
  if (std::isfinite(value)) {
    const auto r = std::to_chars(p, end, value, std::chars_format::fixed, decimals);
    if (r.ec == std::errc()) return r.ptr;
  }
  // snprintf returns the length the whole text would have had, not what it stored. The clamp keeps
  // the returned pointer inside the buffer, on the terminator, and turns a negative error result
  // into an empty text.
  const int n = std::snprintf(p, size_t(end - p), "%.*f", decimals, value);
  return p + std::clamp(n, 0, int(end - p) - 1);
}

// Copies without the terminator and returns the new end, so calls can be chained. There is no
// bounds check: the caller's buffer must have the room.
char* Put_End(char* p, const char* end) {
  while (*end) *p++ = *end++;
  return p;
}
}  // namespace

// Brings a stored precision into 0 to 15: 20 becomes 15 and -1 becomes 0. The 16 decimals in
// Write_DXF_Float are chosen past this limit.
int Dxf_Decimals(int stored) { return std::clamp(stored, 0, 15); }

// The group writers report failure through here instead of returning it. lastWriteResult is
// overwritten by the next group, while errorCount keeps growing, so callers test errorCount
// between steps and may write several groups before looking.
void TRwdxf::Put_Group(uint64_t stream, const char* text, size_t length) {
  TVexaBase& v = *vexa_;
  v.lastWriteResult = v.Io().MyFileWrite(stream, text, int64_t(length));
  if (v.lastWriteResult < 0) ++v.errorCount;
}

// Sends code line and value line as a single write. A null text still gives a complete group with
// an empty value line, so the pairing of codes and values holds.
void TRwdxf::Write_DXF_String(uint64_t stream, int code, const char* text) {
  const char* end = Line_End(*vexa_);
  // Room for a sign blank, 11 characters of code and the line end.
  char head[24];
  char* p = Put_End(Put_Int(head, code, 3, true), end);
  // groupText_ is reused from group to group, so `text` must not point into it: this assign would
  // overwrite the value before it is appended.
  groupText_.assign(head, size_t(p - head));
  Append_Value(groupText_, text);
  groupText_ += end;
  Put_Group(stream, groupText_.data(), groupText_.size());
}

void TRwdxf::Write_DXF_Name(uint64_t stream, int code, const char* name) {
  const char* n = name ? name : "";
  const size_t length = std::strlen(n);
  // A long name loses its beginning and keeps its last 79 characters: one of 100 characters starts
  // at offset 21. Names of up to 79 characters pass unchanged, and null becomes an empty name.
  Write_DXF_String(stream, code, length > 79 ? n + (length - 79) : n);
}

// Code and value are right-aligned to 3 and 6 places: code 70 with value 5 gives " 70" and "
// 5".
void TRwdxf::Write_DXF_Int(uint64_t stream, int code, int value) {
  const char* end = Line_End(*vexa_);
  char line[80];
  char* p = Put_End(Put_Int(line, code, 3, false), end);
  p = Put_End(Put_Int(p, value, 6, false), end);
  Put_Group(stream, line, size_t(p - line));
}

void TRwdxf::Write_DXF_Float(uint64_t stream, int code, double value) {
  const char* end = Line_End(*vexa_);
  const double m = std::fabs(value);
  // A small value would vanish at the usual precision: 1e-7 with 6 decimals reads 0.000000. Such
  // values, and the three components of the extrusion direction (210, 220, 230), get 16 decimals
  // instead. Zero itself follows the user's setting.
  const int decimals =
      (m > 0 && m < 1e-6) || code == 210 || code == 220 || code == 230 ? 16 : Dxf_Decimals(vexa_->set.out.vertOutPrecision);
  // Room for the largest double in full plus 16 decimals.
  char line[400];
  char* p = Put_End(Put_Int(line, code, 3, false), end);
  // Stopping 8 bytes short of the buffer's end leaves room for the line end that Put_End adds
  // unchecked.
  p = Put_Fixed(p, line + sizeof line - 8, value, decimals);
  p = Put_End(p, end);
  Put_Group(stream, line, size_t(p - line));
}

// ---- the file frame ---------------------------------------------------------------------------

namespace {
// Whether a chunk is written by the ordinary entity writers.
bool Chunk_Written(const TVexaBase& v, const tag_DXF_DATA* c) {
  // Chunks with both edges and faces, or with faces alone, are written whatever the settings.
  // Edges alone depend on saveLines and bare points on savePointCloud. A chunk without vertices is
  // never written.
  if (c->vertexCount <= 0) return false;
  const bool edges = c->edgeCount > 0, faces = c->faceCount > 0;
  if (edges && faces) return true;
  if (edges) return v.set.out.saveLines != 0;
  if (!faces) return v.set.out.savePointCloud != 0;
  return true;
}
}  // namespace

// Gives the layers one shared output name, the file's stem, when the one-object setting is on. It
// then sets dxfColorOut, which makes Write_DXF_File leave these names alone and Write_DXF_Layers
// write a single entry.
void TRwdxf::One_Object_Names(const char* path, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  // Drawings kept as DXF, models with blocks and active DEMs keep their own layer names.
  if (!v.set.out.oneObject || m->dxfToDxfMode != 0 || m->firstBlock || m->demActive) return;
  int counted = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    if (!l->display) continue;
    bool written = false;
    For_Layer_Chunks(v, l, first, [&](tag_DXF_DATA* c) { written = written || Chunk_Written(v, c); });
    counted += written ? 1 : 0;
  }
  // Counts displayed layers that have at least one chunk to write. With none or one there is
  // nothing to join, so the names stay as they are.
  if (counted <= 1) return;
  char name[80] = {};
  my_strncpy(name, sizeof name, std::filesystem::path(path).stem().string().c_str(), 31);
  Check_For_Illegal_Characters(name);
  // Hidden layers are renamed too, though they were not counted above.
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) my_strcpy(l->outName, sizeof l->outName, name);
  v.Io().dxfColorOut = 1;
}

// Writes the sections in the order HEADER, TABLES, BLOCKS, ENTITIES, EOF. Each part starts only
// while errorCount is zero, so after a failure the rest is passed over, but control still reaches
// Close. The model's dxfToDxfMode decides which sections apply and where the entities come from.
void TRwdxf::Write_DXF_File(const char* path, tag_DXF_DATA* firstChunk) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  // The XYZ reader's grid is written while the model has no chunk yet.
  if (!path || !*path || (!firstChunk && m->dxfToDxfMode != kXyzPoints)) return;
  v.lastWriteResult = 0;
  v.errorCount = 0;
  v.Meshops().Check_Split_DXF_Data(firstChunk);
  // Answering No to the split writes the chunks undivided.
  v.errorCount = 0;
  // Cleared before One_Object_Names, which returns early in several cases without touching it; a
  // leftover 1 would force a single layer entry.
  v.Io().dxfColorOut = 0;

  TExportScope out(v);
  out.Set(v.exportFileKind, int(kKindDxf));
  // Must stand ahead of the change to lineEnd below, so that the value handed over is the one from
  // before this export.
  out.Keep(v.lineEnd);
  out.Release([&v] { v.Io().dxfColorOut = 0; });
  One_Object_Names(path, firstChunk);
  // 0 gives CR LF, 1 gives LF, and any other value gives CR.
  v.lineEnd = v.set.dxf.dxfLineEnd == 0 ? "\r\n" : v.set.dxf.dxfLineEnd == 1 ? "\n" : "\r";
  if (!out.Open(path)) {
    ++v.errorCount;  // the open has said why
    return;
  }
  const uint64_t stream = out.Handle();
  v.Display_OutMsg1("Writing DXF File");
  // Skipped in one-object mode, where it would replace the shared name just set. The limit of 79
  // is the length Write_DXF_Name passes uncut.
  if (!v.Io().dxfColorOut) v.Layers().Set_All_OutName_Layer({.maxLength = 79, .capitalFirst = true});
  const int mode = m->dxfToDxfMode;
  auto good = [&] { return v.errorCount == 0; };
  auto poll = [&] {
    v.Model().CheckCancelAbort();
    return good();
  };

  bool anySelected = false;
  // Starts at 1 because row 0 stands for the section end, which is no variable the user can pick.
  for (int i = 1; i < kDxfHeaderRows; ++i) anySelected = anySelected || headerSelect[i];
  // dxfSections works in steps: 0 leaves just the entities, 1 adds TABLES and BLOCKS, 2 adds
  // HEADER as well. The header also needs mode 1 and at least one picked variable, so an empty
  // HEADER section is not written.
  if (anySelected && mode == 1 && v.set.dxf.dxfSections == 2) {
    Write_DXF_String(stream, 0, "SECTION");
    Write_DXF_String(stream, 2, "HEADER");
    Write_DXF_Header_Variables(stream);
    Write_DXF_String(stream, 0, "ENDSEC");
    poll();
  }
  if (good() && v.set.dxf.dxfSections != 0 && (mode == 0 || mode == 1 || mode == 5)) {
    Write_DXF_String(stream, 0, "SECTION");
    Write_DXF_String(stream, 2, "TABLES");
    Write_DXF_LTypes(stream);
    if (good()) Write_DXF_Layers(stream);
    if (good()) Write_DXF_Styles(stream);
    if (good()) Write_DXF_String(stream, 0, "ENDSEC");
    poll();
  }
  if (good() && m->firstBlock && mode == 1 && v.set.dxf.dxfSections != 0) Write_DXF_Blocks(stream);
  if (good()) {
    Write_DXF_String(stream, 0, "SECTION");
    Write_DXF_String(stream, 2, "ENTITIES");
    poll();
  }
  if (good()) {
    switch (mode) {
      case 0: Write_DXF_Entities(stream, firstChunk); break;
      case 1: Write_DXF_Entities_Set(stream, m->firstDXF); break;
      case 2: v.TerrainFormats().Write_XYZ_To_DXF(stream); break;
      case 3: v.Extrude().aka_Write_Outlines_To_DXF(stream, firstChunk); break;
      case kGridProfiles:
        // demSaveMode and demStepCaller are set around the dialog and put back to none before the
        // profiles are written. In quiet or unattended runs the dialog is skipped and the values
        // already in place are used.
        v.Io().demSaveMode = kGridSaveProfiles;
        v.TerrainFormats().demStepCaller = kStepForProfiles;  // the dialog shows the profile options
        if (!v.quietMode && !v.unattendedRun) v.Dialogs().Do_DemStepDlg();
        v.TerrainFormats().demStepCaller = kStepForNone;
        v.Io().demSaveMode = kGridSaveNone;
        WriteDXF_Dem_LatLong_Profiles(stream);
        break;
      case kGridContourLines:
        if (!v.quietMode && !v.unattendedRun) v.Dialogs().Do_DemIntervalDlg();
        WriteDXF_Dem_Contour_Lines(stream);
        break;
      default: break;
    }
  }
  // ENDSEC closes ENTITIES. After an error neither it nor EOF is written, so the file ends where
  // the failure was noticed.
  if (good()) Write_DXF_String(stream, 0, "ENDSEC");
  if (good()) Write_DXF_String(stream, 0, "EOF");
  out.Close();
  // A failed export leaves the earlier saveName in place.
  if (v.lastWriteResult >= 0 && good()) my_strcpy(m->saveName, sizeof m->saveName, path);
  v.Display_OutMsg1(".");
}

// The block's entities go through the same Write_DXF_Entities_Set that writes the main drawing in
// mode 1. If no block passes Dxf_Block_Written, the section is still opened and closed, just
// empty.
void TRwdxf::Write_DXF_Blocks(uint64_t stream) {
  TVexaBase& v = *vexa_;
  Write_DXF_String(stream, 0, "SECTION");
  Write_DXF_String(stream, 2, "BLOCKS");
  for (tag_DXF_BLOCK* b = v.currentModel->firstBlock; b && v.errorCount == 0; b = b->next) {
    if (!Dxf_Block_Written(b)) continue;
    Write_DXF_String(stream, 0, "BLOCK");
    Write_DXF_Name(stream, 8, b->layer->outName);
    Write_DXF_String(stream, 2, b->name);
    Write_DXF_Int(stream, 70, b->defined);
    Write_DXF_Float(stream, 10, b->basePoint[0]);
    Write_DXF_Float(stream, 20, b->basePoint[1]);
    Write_DXF_Float(stream, 30, b->basePoint[2]);
    Write_DXF_Entities_Set(stream, b->firstDXF);
    if (v.errorCount) break;
    Write_DXF_String(stream, 0, "ENDBLK");
    Write_DXF_Name(stream, 8, b->layer->outName);
  }
  if (v.errorCount == 0) Write_DXF_String(stream, 0, "ENDSEC");
  v.Model().CheckCancelAbort();
}

// ---- tables -------------------------------------------------------------------------------------

void TRwdxf::Write_DXF_LTypes(uint64_t stream) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  // Find_LType takes no argument: the name to look for is handed over in lineBuffer, whose former
  // content is lost.
  my_strcpy(v.lineBuffer, sizeof v.lineBuffer, "CONTINUOUS");
  if (!v.Storage().Find_LType()) {
    if (tag_DXF_LTYPE* t = v.Storage().Alloc_DXF_LType()) {
      my_strcpy(t->name, sizeof t->name, "CONTINUOUS");
      t->flags = 64;
      t->alignment = 65;
      t->elementCount = 0;
      t->patternLength = 0;
      static const char kSolid[] = "Solid line";
      // sizeof counts the terminator, so 11 bytes are asked for the 10 letters. If the allocation
      // fails, the description stays null and is written as an empty line.
      t->description = v.Storage().Alloc_charArray(sizeof kSolid);
      if (t->description) my_strcpy(t->description, sizeof kSolid, kSolid);
      t->used = 1;
      t->selected = 1;
      ++m->lineTypeCount;
      v.Storage().Set_ltypePtrs();
      Forget_Table_Names();
    }
  }
  // The table head carries the number of entries, so they are counted before anything is written.
  // Both loops must use the same test, or the number would not match the entries.
  int count = 0;
  for (tag_DXF_LTYPE* t = m->firstLineType; t; t = t->next) count += t->used != 0;
  if (count == 0) return;
  Write_DXF_String(stream, 0, "TABLE");
  Write_DXF_String(stream, 2, "LTYPE");
  Write_DXF_Int(stream, 70, count);
  for (tag_DXF_LTYPE* t = m->firstLineType; t && v.errorCount == 0; t = t->next) {
    if (!t->used) continue;
    Write_DXF_String(stream, 0, "LTYPE");
    Write_DXF_String(stream, 2, t->name);
    Write_DXF_Int(stream, 70, t->flags);
    Write_DXF_String(stream, 3, t->description);
    Write_DXF_Int(stream, 72, t->alignment);
    Write_DXF_Int(stream, 73, t->elementCount);
    Write_DXF_Float(stream, 40, t->patternLength);
    for (int k = 0; k < t->elementCount && t->elements; ++k) Write_DXF_Float(stream, 49, t->elements[k]);
  }
  if (v.errorCount == 0) Write_DXF_String(stream, 0, "ENDTAB");
}

void TRwdxf::Write_DXF_Layers(uint64_t stream) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  // In one-object output and with a DEM, one entry stands for the whole model: the count is forced
  // to 1 and the loop breaks after the first displayed layer.
  const bool single = v.Io().dxfColorOut || m->demActive;
  int count = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) count += l->display != 0;
  if (count == 0) return;
  if (single) count = 1;
  Write_DXF_String(stream, 0, "TABLE");
  Write_DXF_String(stream, 2, "LAYER");
  Write_DXF_Int(stream, 70, count);
  for (tag_DXF_LAYER* l = m->firstLayer; l && v.errorCount == 0; l = l->next) {
    if (!l->display) continue;
    Write_DXF_String(stream, 0, "LAYER");
    // With a DEM the name comes from the first layer in the list, even when that one is hidden and
    // the flags and color come from a later, displayed layer.
    Write_DXF_Name(stream, 2, m->demActive && m->firstLayer ? m->firstLayer->outName : l->outName);
    Write_DXF_Int(stream, 70, l->dxfFlags);
    Write_DXF_Int(stream, 62, l->origLD.colorNumber);
    // CONTINUOUS is the entry Write_DXF_LTypes adds when it is absent, which is one reason the
    // line types are written before the layers.
    Write_DXF_String(stream, 6, l->lineType ? l->lineType->name : "CONTINUOUS");
    v.Model().CheckCancelAbort();
    if (single) break;
  }
  if (v.errorCount == 0) Write_DXF_String(stream, 0, "ENDTAB");
}

void TRwdxf::Write_DXF_Styles(uint64_t stream) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  int count = 0;
  for (tag_DXF_STYLE* s = m->firstStyle; s; s = s->next) count += s->used != 0;
  // Without a used style the table is left out entirely, not written with a count of 0.
  if (count == 0) return;
  Write_DXF_String(stream, 0, "TABLE");
  Write_DXF_String(stream, 2, "STYLE");
  Write_DXF_Int(stream, 70, count);
  for (tag_DXF_STYLE* s = m->firstStyle; s && v.errorCount == 0; s = s->next) {
    if (!s->used) continue;
    Write_DXF_String(stream, 0, "STYLE");
    Write_DXF_String(stream, 2, s->name);
    Write_DXF_Int(stream, 70, s->flags);
    Write_DXF_Float(stream, 40, s->height);
    Write_DXF_Float(stream, 41, s->widthFactor);
    Write_DXF_Float(stream, 50, s->obliqueAngle);
    Write_DXF_Int(stream, 71, s->generationFlags);
    Write_DXF_Float(stream, 42, s->lastHeight);
    const bool big = s->bigFontFile && *s->bigFontFile;
    // Replacement puts the user's primary font into each style written, but the big font just
    // where the style already names one. Otherwise group 4 gets an empty value, so no style gains
    // a big font it did not have.
    if (v.set.dxf.dxfReplace) {
      Write_DXF_String(stream, 3, v.dxfPrimaryFont);
      Write_DXF_String(stream, 4, big ? v.dxfBigFont : "");
    } else {
      Write_DXF_String(stream, 3, s->fontFile);
      Write_DXF_String(stream, 4, s->bigFontFile);
    }
  }
  if (v.errorCount == 0) Write_DXF_String(stream, 0, "ENDTAB");
}
