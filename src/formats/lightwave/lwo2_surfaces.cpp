// LWO2 surfaces: the SURF chunk with the sub-chunks the reader takes in, the
// tag of every polygon (PTAG SURF) and the clip file that becomes a
// surface's texture. Sub-chunks are read inside their parent's bytes only,
// so sizes that do not add up end the walk at the parent's end.
#include <algorithm>
#include <cstring>
#include <numbers>
#include <string>

#include "app/vexabase.h"
#include "formats/lightwave/lightwave_part.h"
#include "formats/lightwave/lw_ids.h"
#include "formats/lightwave/lw_input.h"
#include "io/io_part.h"
#include "model/memory.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "platform/rtl/filestream.h"

namespace {
float Clamp01(float f) { return std::clamp(f, 0.0f, 1.0f); }

// Takes its own copy of the path, so the change of slashes does not reach the caller.
bool Folder_On_Disk(std::string folder) {
  for (char& c : folder)
    if (c == '\\') c = '/';
  return !folder.empty() && DirectoryExists(UnicodeString(folder.c_str()));
}

// Reads the sub-chunks inside the current chunk's next `size` bytes (fewer
// when the chunk ends first): `chunkSize` is the sub-chunk's own body while
// `read` runs, and what it leaves is skipped.
template <class F>
void Within(TVexaBase& v, tag_INMEM_BUFFER* b, uint32_t size, F read) {
  // With 20 bytes left and a size of 6, the body is 6; if the reader takes 4, the other 2 are
  // skipped and 14 remain. A size of 30 is cut to 20 and leaves 0, which ends the walk around it.
  const uint32_t outer = v.Io().chunkSize;
  const uint32_t body = std::min(size, outer);
  v.Io().chunkSize = body;
  read();
  v.Lightwave().Skip_LW_Bytes(b, v.Io().chunkSize);
  v.Io().chunkSize = outer - body;
}

// Walks sub-chunks (ID4, U2 size, body) to the end of the current chunk.
template <class F>
void Each_Sub_Chunk(TVexaBase& v, tag_INMEM_BUFFER* b, F handle) {
  uint32_t id = 0;
  uint16_t size = 0;
  // Works on any level, since Within has set chunkSize to the parent's bytes. The walk also stops
  // when the rest is too short for a header.
  while (v.Io().chunkSize > 0 && v.Lightwave().Take_LW_U4(b, &id) && v.Lightwave().Take_LW_U2(b, &size))
    Within(v, b, size, [&] { handle(id, uint32_t(size)); });
}

// The rest of the current chunk as an owned, zero-ended copy.
char* Copy_Rest(TVexaBase& v, tag_INMEM_BUFFER* b, const char* label, uint32_t* size) {
  // The caller owns the copy and frees it with Model_Free. The size is the number of bytes taken
  // and leaves out the added zero; it is not set when the allocation fails.
  const uint32_t n = v.Io().chunkSize;
  char* text = static_cast<char*>(Model_Calloc(uint64_t(n) + 1, 1));
  if (!text) {
    // The name is left out; reading goes on without it.
    v.Display_OutOfMemory_Msg64(label, uint64_t(n) + 1);
    return nullptr;
  }
  if (const uint8_t* p = Take_Chunk_Bytes(v, b, n)) std::memcpy(text, p, n);
  *size = n;
  return text;
}
}  // namespace

void TRwlw::Alloc_SurfData() {
  TVexaBase& v = *vexa_;
  if (surfChunkCount_ <= 0 || surfData_) return;
  surfData_ = v.Storage().Alloc_Counted<tag_LW_SURFDATA>(surfChunkCount_, "surfData");
  if (!surfData_) {
    surfChunkCount_ = 0;
    return;
  }
  // surfCount_ is raised only when the list exists, so loops over the surfaces never meet a null
  // list.
  surfCount_ = surfChunkCount_;
  for (int i = 0; i < surfCount_; ++i) {
    tag_LW_SURFDATA& s = surfData_[i];
    // These values hold for every surface whose chunk lacks the matching sub-chunk.
    s.index = i;
    s.diffuse = 1.0f;
    s.glossiness = 0.4f;
    s.bump = 1.0f;
    s.sidedness = 1;
    s.refractionIndex = 1.0f;
  }
}

void TRwlw::ReadChunk_PTAG_SURF(uint64_t) {
  TVexaBase& v = *vexa_;
  int64_t size = 0;
  uint8_t* body = Take_Chunk_Body(v, &inputBuffer_, &size);
  // The index is still -1 when the tags come before any accepted polygon list.
  if (!pols2List_ || polsIndex_ < 0 || polsIndex_ >= pols2Count_) return;
  tag_LWO2_POLS_LIST& list = pols2List_[polsIndex_];
  if (list.polygonCount == 0) return;
  // A second tag chunk for the same polygons replaces the first one instead of leaking it.
  Free_PtagSurfData(polsIndex_);
  list.ptagSurface = v.Storage().Alloc_Counted<uint32_t>(list.polygonCount, "ptagSurface");
  if (!list.ptagSurface) return;
  if (list.pointPolygonCount) {
    list.cloudData = v.Storage().Alloc_Counted<uint32_t>(list.polygonCount, "cloudData");
    if (!list.cloudData) {
      Free_PtagSurfData(polsIndex_);
      return;
    }
  }
  // Entries are positions in tagsList_ plus one, so a polygon that the chunk does not name gets
  // the first tag.
  std::fill(list.ptagSurface, list.ptagSurface + list.polygonCount, 1u);
  // A last odd byte is dropped: of 7 bytes, 6 are read.
  TByteReader in = Lw_Numbers(body, 2 * (size / 2));
  while (in.Left() > 0) {
    uint32_t polygon = in.U16();
    // Indexes from 0xFF00 up take two words: 0xFF01 and 0x0002 give 1 * 65536 + 2 = 65538. If the
    // second word is missing, the index becomes 0.
    if (polygon >= 0xFF00) polygon = in.Left() > 0 ? (polygon - 0xFF00) << 16 | in.U16() : 0;
    const uint32_t tag = in.Left() > 0 ? in.U16() : 0;
    if (!tagsList_ || tagsCount_ <= 0) continue;
    // A tag beyond the list falls back to the last one: with 5 tags, tag 9 becomes entry 4 and is
    // stored as 5.
    const uint32_t entry = std::min<uint32_t>(tag, uint32_t(tagsCount_ - 1));
    tagsList_[entry].used = 1;
    if (polygon < uint32_t(list.polygonCount)) list.ptagSurface[polygon] = entry + 1;
  }
}

void TRwlw::ReadChunk_LWO2_SURF(uint64_t stream) {
  TVexaBase& v = *vexa_;
  tag_INMEM_BUFFER* b = &inputBuffer_;
  if (!surfData_ || surfRead_ >= surfCount_) return;
  tag_LW_SURFDATA& s = surfData_[surfRead_];
  s.name = Text_At_Cursor();
  v.Lightwave().Skip_LWO2_S0_String_Bytes(stream, b);
  // An empty source name is just a zero at the cursor. Its bytes are still skipped below, since
  // the sub-chunks start after them.
  const bool noSource = v.Io().chunkSize == 0 || b->cursor[0] == 0;
  s.sourceName = noSource ? nullptr : Text_At_Cursor();
  v.Lightwave().Skip_LWO2_S0_String_Bytes(stream, b);

  // Both helpers leave the field alone when the bytes run out, so the default stays.
  auto f4 = [&](float* to, bool clamp) {
    float f = 0;
    if (v.Lightwave().Take_LW_F4(b, &f)) *to = clamp ? Clamp01(f) : f;
  };
  auto u2 = [&](int16_t* to) {
    uint16_t w = 0;
    if (v.Lightwave().Take_LW_U2(b, &w)) *to = int16_t(w);
  };
  Each_Sub_Chunk(v, b, [&](uint32_t id, uint32_t size) {
    switch (id) {
      case kIdCOLR:
        for (float& c : s.color) f4(&c, true);
        break;
      case Lw_Id("DIFF"): f4(&s.diffuse, true); break;
      case Lw_Id("LUMI"): f4(&s.luminosity, true); break;
      case Lw_Id("SPEC"): f4(&s.specular, true); break;
      case Lw_Id("REFL"): f4(&s.reflection, true); break;
      case Lw_Id("TRAN"): f4(&s.transparency, true); break;
      case Lw_Id("TRNL"): f4(&s.translucency, true); break;
      case Lw_Id("GLOS"): f4(&s.glossiness, true); break;
      case Lw_Id("SHRP"): f4(&s.sharpness, true); break;
      case Lw_Id("BUMP"): f4(&s.bump, true); break;
      // The file holds radians and the surface degrees: 1.5708 becomes about 90.
      case Lw_Id("SMAN"): {
        float radians = 0;
        if (v.Lightwave().Take_LW_F4(b, &radians)) s.smoothAngle = float(double(radians) * 180.0 / std::numbers::pi);
        break;
      }
      case Lw_Id("SIDE"): u2(&s.sidedness); break;
      case Lw_Id("RFOP"): u2(&s.reflectionOptions); break;
      case Lw_Id("TROP"): u2(&s.transparencyOptions); break;
      case Lw_Id("ALPH"): u2(&s.alphaMode); break;
      case Lw_Id("RIND"): f4(&s.refractionIndex, false); break;
      case Lw_Id("CLRH"): f4(&s.colorHighlights, false); break;
      case Lw_Id("CLRF"): f4(&s.colorFilter, false); break;
      case Lw_Id("ADTR"): f4(&s.additiveTransparency, false); break;
      case kIdVCOL: {
        // The intensity, envelope and type take 4 + 2 + 4 = 10 bytes, and a name needs at least 2
        // more.
        if (size < 12) break;
        uint16_t envelope = 0;
        uint32_t type = 0;
        v.Lightwave().Take_LW_F4(b, &s.vcolIntensity);
        v.Lightwave().Take_LW_U2(b, &envelope);
        s.vcolEnvelope = envelope;
        if (!v.Lightwave().Take_LW_U4(b, &type)) break;
        if (type == kIdRGBA) {
          // A later VCOL of the same type replaces the name, so the earlier copy is freed first.
          Model_Free(s.nameRgba);
          s.nameRgba = Copy_Rest(v, b, "nameRgba", &s.nameRgbaSize);
          s.hasRgba = s.nameRgba ? 1 : 0;
        } else if (type == kIdRGB) {
          Model_Free(s.nameRgb);
          s.nameRgb = Copy_Rest(v, b, "nameRgb", &s.nameRgbSize);
          s.hasRgb = s.nameRgb ? 1 : 0;
        }
        break;
      }
      case kIdBLOK: {
        // The first accepted image texture wins; later blocks are passed over.
        if (size == 0 || s.hasTexture) break;
        bool colourChannel = false;
        Each_Sub_Chunk(v, b, [&](uint32_t sub, uint32_t subSize) {
          if (sub == kIdIMAP) {
            uint8_t first = 0, second = 0;
            v.Lightwave().Take_LW_U1(b, &first);
            v.Lightwave().Take_LW_U1(b, &second);
            s.blokOrdinal[0] = char(first);
            s.blokOrdinal[1] = char(second);
            s.blokOrdinal[2] = 0;
            // The ordinal is a zero-ended text padded to an even length, of which only two
            // characters are kept. For "ABCD" three more bytes follow those two, the zero
            // included; three is odd, so one padding byte is taken as well.
            if (second != 0) {
              int after = 0;
              uint8_t byte = 1;
              while (byte != 0 && v.Lightwave().Take_LW_U1(b, &byte)) ++after;
              if (after & 1) v.Lightwave().Take_LW_U1(b, &byte);
            }
            Each_Sub_Chunk(v, b, [&](uint32_t head, uint32_t) {
              uint32_t channel = 0;
              if (head == kIdCHAN && v.Lightwave().Take_LW_U4(b, &channel) && channel == kIdCOLR) colourChannel = true;
            });
          } else if (sub == kIdIMAG) {
            // A body of more than 2 bytes holds the index in its variable-length form, a shorter
            // one as a plain word.
            if (subSize > 2) {
              s.imageIndex = v.Lightwave().Read_LWO2_VX_Integer(stream, b);
            } else {
              uint16_t w = 0;
              if (v.Lightwave().Take_LW_U2(b, &w)) s.imageIndex = w;
            }
          } else if (sub == kIdVMAP) {
            Model_Free(s.blokName);
            s.blokName = Copy_Rest(v, b, "blokName", &s.blokNameSize);
          }
        });
        // A block counts only if it feeds the colour channel and names a UV map. Otherwise its
        // traces are wiped, so the next block starts afresh and no freed pointer stays in the
        // surface.
        if (colourChannel && s.blokName) {
          s.hasTexture = 1;
        } else {
          s.imageIndex = 0;
          Model_Free(s.blokName);
          s.blokName = nullptr;
          s.blokNameSize = 0;
        }
        break;
      }
      default: break;
    }
  });
  // Moves on only when the surface is complete, since the whole chunk is read into the entry at
  // this index.
  ++surfRead_;
}

void TRwlw::Transfer_ClipFileName_To_SurfData(const char* fileName, tag_LW_SURFDATA* surface, int slot) {
  if (!fileName || !surface) return;
  char drive[3], dir[256], name[256], ext[256];
  my_fnsplit(fileName, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext);
  // A path without a file name leaves the surface as it was.
  if (!name[0]) return;
  char* folder = slot == 0 ? surface->textureDir : surface->maskDir;
  const uint64_t folderSize = sizeof surface->textureDir;
  if (drive[0]) my_strcpy(folder, folderSize, drive);
  if (dir[0]) {
    if (drive[0]) {
      my_strcat(folder, folderSize, "/");
      my_strcat(folder, folderSize, dir);
    } else if (dir[0] == '/' || dir[0] == '\\') {
      my_strcpy(folder, folderSize, dir);  // from the root of this system
    } else {
      // A relative folder: below the content folder, as LightWave names
      // them, or below the object's own folder, as this program writes
      // them (made absolute after the read).
      const std::string content = std::string(contentFolder) + dir;
      const std::string own = std::string(objectFolder) + dir;
      // The content folder wins if the texture's folder exists there, and also if it exists in
      // neither place. Without a content folder, or when only the object's own folder has it, the
      // path stays relative.
      const bool viaContent = contentFolder[0] && (Folder_On_Disk(content) || !Folder_On_Disk(own));
      my_strcpy(folder, folderSize, viaContent ? content.c_str() : dir);
    }
  }
  // Folders are kept in the native form: '/' between the parts.
  for (char* p = folder; *p; ++p)
    if (*p == '\\') *p = '/';
  my_strcpy(slot == 0 ? surface->textureName : surface->maskName, 80, name);
  // A clip without an extension is taken for a bitmap.
  my_strcpy(slot == 0 ? surface->textureExt : surface->maskExt, 256, ext[0] ? ext : ".bmp");
}
