// The generic vertex, face, quad and line writers: one chunk's elements in
// the syntax of the export kind in force, so each format writer only adds
// its own headers and closing text around them.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "app/vexabase.h"
#include "formats/dxf/dxf_settings.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "formats/render/renderer_settings.h"
#include "formats/scene/scene_settings.h"
#include "geometry/geometry_part.h"
#include "geometry/position_hash.h"
#include "io/byte_writer.h"
#include "io/corner_numbers.h"
#include "io/format_table.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "model/layer_chains.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "textures/texture_types.h"
#include "textures/textures_part.h"

namespace {
// The text of a point's three coordinates, kept for the next faces that
// share the point: a Lightscape polygon repeats its corners' numbers, and
// formatting them is most of a large write. Keyed by the values and the
// pattern, so a hit gives exactly the text formatting would.
class TPointTextMemo {
public:
  // Must stay a power of two, since Find masks the hash with kSlots - 1 to get a slot: a hash of
  // 5000 lands in slot 904.
  static constexpr size_t kSlots = 4096;
  static constexpr size_t kText = 80;
  // The text for (x, y, z), or null when it is not held.
  const char* Find(const char* pattern, double x, double y, double z, size_t* slot) {
    // A held text is good for one pattern only, so a new pattern empties every slot; clearing the
    // first character is enough, as Find takes an empty text for a free slot. A pattern too long
    // for pattern_ is not remembered, and the slot kSlots returned for it makes Keep do nothing.
    if (std::strcmp(pattern, pattern_) != 0) {
      if (std::strlen(pattern) >= sizeof pattern_) return *slot = kSlots, nullptr;
      std::strcpy(pattern_, pattern);
      for (TSlot& e : slots_) e.text[0] = 0;
    }
    *slot = Position_Hash(x, y, z) & (kSlots - 1);
    const TSlot& e = slots_[*slot];
    // Equal values give equal text: -0 is written as 0.
    return e.text[0] && e.x == x && e.y == y && e.z == z ? e.text : nullptr;
  }
  // Keeps the k characters at text as the text of (x, y, z).
  void Keep(size_t slot, double x, double y, double z, const char* text, size_t k) {
    // An empty text would read as a free slot, and a text of 80 characters would leave no room for
    // its terminator, so neither is kept. Two points that hash to the same slot replace each
    // other, which costs a new formatting but gives no wrong text, because Find compares the
    // coordinates too.
    if (slot >= kSlots || k == 0 || k >= kText) return;
    TSlot& e = slots_[slot];
    e.x = x, e.y = y, e.z = z;
    std::memcpy(e.text, text, k);
    e.text[k] = 0;
  }

private:
  struct TSlot {
    double x, y, z;
    char text[kText];
  };
  char pattern_[40] = {};
  std::vector<TSlot> slots_ = std::vector<TSlot>(kSlots);
};

// Truncation toward zero that stays defined for any double.
int32_t Trunc_Int32(double v) {
  // A cast of NaN or of a value outside the range is undefined in C++, so both are settled before
  // it. NaN needs its own test because it fails both comparisons below. -3.7 gives -3 and 3e9
  // gives 2147483647.
  if (std::isnan(v)) return 0;
  if (v <= -2147483648.0) return INT32_MIN;
  if (v >= 2147483647.0) return INT32_MAX;
  return int32_t(v);
}

// The numbers of the chunked binary kinds, written as they come.
TByteWriter Little(TVexaBase& v, uint64_t stream) { return TByteWriter(v, stream, TByteWriter::kLittleEndian); }
TByteWriter Big(TVexaBase& v, uint64_t stream) { return TByteWriter(v, stream, TByteWriter::kBigEndian); }

}  // namespace

// ---- text lines ---------------------------------------------------------------------------------

int64_t TIoPart::Write_Text_Buffer(uint64_t stream, int indent, int newline, int alwaysIndent) {
  int64_t result = 0;
  // A caller that sets alwaysIndent gets its indent even when the user has switched indenting off.
  // Each level is two spaces, so 3 gives six, and the loop stops at 200 levels.
  if (indent > 0 && (alwaysIndent || !core.set.out.noIndent)) {
    for (int i = 0; i < indent && i < 200; ++i) {
      result = MyFileWrite(stream, "  ", 2);
      core.lastWriteResult = result;
      if (result < 0) break;
    }
  }
  if (result >= 0) {
    size_t n = std::strlen(core.lineBuffer);
    if (n) result = core.lastWriteResult = MyFileWrite(stream, core.lineBuffer, int64_t(n));
  }
  if (result >= 0 && newline) {
    const char* end = core.lineEnd ? core.lineEnd : "\r\n";
    result = core.lastWriteResult = MyFileWrite(stream, end, int64_t(std::strlen(end)));
  }
  // The steps above are skipped once a write has failed, so a line adds at most one to the error
  // count however much of it was left to write.
  if (result < 0) ++core.errorCount;
  return result;
}

// Every text format writes its lines the same way until its own object
// brings a writer of its own.
int64_t TIoPart::aka_Write_WFT_Buffer(uint64_t stream, int indent) { return Write_Text_Buffer(stream, indent, 1, 0); }
// POV passes alwaysIndent, as 3DMF does below, so the noIndent setting does not reach these two,
// while the WFT and RWX lines follow it.
int64_t TIoPart::aka_Write_POV_Buffer(uint64_t stream, int indent) { return Write_Text_Buffer(stream, indent, 1, 1); }
int64_t TIoPart::aka_Write_RWX_Buffer(uint64_t stream, int indent) { return Write_Text_Buffer(stream, indent, 1, 0); }
int64_t TTerrainFormatsPart::aka_Write_3DMF_Buffer(uint64_t stream, int indent) {
  return core.Io().Write_Text_Buffer(stream, indent, 1, 1);
}

void TTerrainFormatsPart::aka_Write_3DS_Float1(uint64_t stream, float value) {
  Little(core, stream).F32(value);
}

void TIoPart::aka_Write_3DS_Float3(uint64_t stream, float x, float y, float z) {
  const float xyz[3] = {x, y, z};
  Little(core, stream).Array(xyz, 3);
}

// ---- the chunk walk shared by the writers -------------------------------------------------------

namespace {
// The layer's chunks in the given list, until `f` says stop.
template <class F>
void Walk_Layer_Chunks(tag_OBJECT_DATA* m, tag_DXF_DATA* list, tag_DXF_LAYER* layer, F f) {
  bool going = true;
  // The lambda returns nothing, so the walk itself cannot be broken off: after the first false it
  // still passes over the remaining chunks, but f is not called for them.
  For_Layer_Chunks_In(m, list, layer, [&](tag_DXF_DATA* c) { going = going && f(c); });
}

bool Is_Closed_Outline(const tag_DXF_DATA* c) { return c->ghostOutline != 0; }
}  // namespace

// ---- vertices ---------------------------------------------------------------------------------------

// One vertex in the output's form: v as held, s scaled. False when the list
// must stop: a write failed, or the kind writes no vertex list.
void TIoPart::TPointsMoved::Whole_Units(const double held[3], int32_t out[3]) {
  constexpr double kLow = -2147483648.0, kHigh = 2147483647.0;
  double put[3];
  bool past = false;
  for (int k = 0; k < 3; ++k) {
    // Each coordinate is cut toward zero and kept inside the 32-bit range: 12.9 becomes 12, 3e9
    // becomes 2147483647 and a non-finite value becomes 0. The clamp has to come before the cast,
    // which is undefined outside that range. Values that were clamped or replaced set past for the
    // whole point.
    const double d = held[k];
    past = past || !std::isfinite(d) || d < kLow || d > kHigh;
    put[k] = std::trunc(std::isfinite(d) ? std::clamp(d, kLow, kHigh) : 0.0);
    out[k] = int32_t(put[k]);
  }
  lowest = kLow, highest = kHigh;
  Note(held, put, past);
}

void TIoPart::TPointsMoved::Imagine_Fixed(const double held[3], int32_t out[3]) {
  // These are the limits of a signed 32-bit number with 16 fraction bits, from -32768 to about
  // 32767.99998.
  constexpr double kLow = -2147483648.0 / 65536.0, kHigh = 2147483647.0 / 65536.0;
  bool past = false;
  for (int k = 0; k < 3; ++k) {
    out[k] = TGeometryPart::Double_To_Imagine_Int32(held[k]);
    past = past || !std::isfinite(held[k]) || held[k] < kLow || held[k] > kHigh;
  }
  lowest = kLow, highest = kHigh;
  // The fraction past 1/65536 is no move a user sees: only the range is noted.
  Note(held, held, past);
}

// Model points have z up. OBJ, VRML, X3D, Open Inventor and RWX get (x, z, -y), a turn, while
// LightWave, VideoScape and POV get (x, z, y), a mirroring: (1, 2, 3) becomes 1 3 -2 or 1 3 2. The
// triangle corner order in WriteFaces goes with this, c, b, a for the turned kinds and a, b, c for
// the mirrored ones, so a sign changed here turns the faces inside out.
bool TIoPart::Write_Point_Of_Kind(uint64_t stream, const tag_FVECTOR& v, const tag_FVECTOR& s, bool listMode,
                                    int& label) {
  const int kind = core.exportFileKind;
  char* tx = outNumberText[0];
  char* ty = outNumberText[1];
  char* tz = outNumberText[2];
  auto text3 = [&](double a, double b, double c) {
    FormatOutFloat(tx, 40, core.vertOutFormatStr, a);
    FormatOutFloat(ty, 40, core.vertOutFormatStr, b);
    FormatOutFloat(tz, 40, core.vertOutFormatStr, c);
  };
  // Unlike the line writers, this adds no indent and no line end, so a text sent through it must
  // carry its own.
  auto direct = [&](const char* text) {
    int64_t r = core.lastWriteResult = MyFileWrite(stream, text, int64_t(std::strlen(text)));
    if (r < 0) ++core.errorCount;
    return r;
  };
  char tu[40], tv[40];
  // absolute drops the sign, so -0.25 is written as 0.25; the RWX case asks for it and the 3D
  // Studio case does not.
  auto textUV = [&](float u, float v, bool absolute) {
    FormatOutFloat(tu, 40, core.uvOutFormatStr, absolute ? std::fabs(double(u)) : double(u));
    FormatOutFloat(tv, 40, core.uvOutFormatStr, absolute ? std::fabs(double(v)) : double(v));
  };

  switch (kind) {
    case kKindImagine: {
      const double held[3] = {s.x, s.y, s.z};
      int32_t l[3];
      pointsMoved.Imagine_Fixed(held, l);
      Big(core, stream).Array(l, 3);
      break;
    }
    case kKindLightWave:
    case kKindModo: {
      const float f[3] = {my_double_to_float(s.x), my_double_to_float(s.z), my_double_to_float(s.y)};
      Big(core, stream).Array(f, 3);
      break;
    }
    case kKindVideoScape:
      my_sprintf(core.lineBuffer, sizeof core.lineBuffer, "%.*f %.*f %.*f\n", 4, s.x, 4, s.z, 4, s.y);
      if (direct(core.lineBuffer) < 0 || core.errorCount) return false;
      break;
    case kKindSculpt: {
      const int32_t l[3] = {Trunc_Int32(s.x), Trunc_Int32(s.y), Trunc_Int32(s.z)};
      Big(core, stream).Array(l, 3);
      break;
    }
    case kKind3ds:
      // U and V are written only in list mode, where the vertex was filled from the texture list.
      // label is the caller's counter, passed by reference, so the numbers run on from vertex to
      // vertex.
      if (ascii3ds && listMode) {
        textUV(v.u, v.v, false);
        my_sprintf(core.lineBuffer, sizeof core.lineBuffer, "Vertex %d:  X: %.6f Y: %.6f Z: %.6f U: %s V: %s\r\n", label++,
                   s.x, s.y, s.z, tu, tv);
        direct(core.lineBuffer);
      } else if (ascii3ds) {
        my_sprintf(core.lineBuffer, sizeof core.lineBuffer, "Vertex %d:  X: %.6f Y: %.6f Z: %.6f\r\n", label++, s.x, s.y,
                   s.z);
        direct(core.lineBuffer);
      } else {
        aka_Write_3DS_Float3(stream, my_double_to_float(s.x), my_double_to_float(s.y), my_double_to_float(s.z));
      }
      break;
    case kKindTrueSpace: {
      double y = s.y, z = s.z;
      // Avatar output for this setting takes the same turn as OBJ: (1, 2, 3) goes out as 1 3 -2.
      // The other trueSpace files keep the model's axes.
      if (core.set.out.avatarOut && core.set.scene.forAW) {
        y = s.z;
        z = -s.y;
      }
      if (binaryTrueSpace) {
        const float f[3] = {my_double_to_float(s.x), my_double_to_float(y), my_double_to_float(z)};
        Little(core, stream).Array(f, 3);
      } else {
        // The line break comes before the numbers, so after the last vertex the line is still open
        // and the next text has to begin with a break of its own, as the face text does.
        my_sprintf(core.lineBuffer, sizeof core.lineBuffer, "\n%.6f %.6f %.6f", s.x, y, z);
        direct(core.lineBuffer);
      }
      break;
    }
    case kKindObj:
      // A companion save keeps the sign of y, so its points are mirrored against those of a plain
      // OBJ save.
      text3(s.x, s.z, core.companionSave ? s.y : -s.y);
      my_sprintf(core.lineBuffer, sizeof core.lineBuffer, "v %s %s %s", tx, ty, tz);
      aka_Write_WFT_Buffer(stream, 0);
      break;
    case kKindVrml:
      text3(s.x, s.z, -s.y);
      my_sprintf(core.lineBuffer, sizeof core.lineBuffer, "%s %s %s,", tx, ty, tz);
      aka_Write_VRML_Buffer(stream, textIndent, 1);
      break;
    case kKindPov:
      text3(s.x, s.z, s.y);
      my_sprintf(core.lineBuffer, sizeof core.lineBuffer, "<%s, %s, %s>,", tx, ty, tz);
      aka_Write_POV_Buffer(stream, 2);
      break;
    case kKindRwx: {
      text3(s.x, s.z, -s.y);
      my_sprintf(core.lineBuffer, sizeof core.lineBuffer, "Vertex %s %s %s", tx, ty, tz);
      // A pending prelight keeps the UV pair even on a vertex without one.
      if (listMode && (rwxPrelightPending || v.mark != -1)) {
        textUV(v.u, v.v, true);
        char uv[100];
        my_sprintf(uv, sizeof uv, " UV %s %s", tu, tv);
        my_strcat(core.lineBuffer, sizeof core.lineBuffer, uv);
      }
      // The flag is cleared as it is used, so one pending prelight ends up on exactly one vertex
      // line. It has to follow the UV pair, whose test above still needs the flag set.
      if (rwxPrelightPending) {
        rwxPrelightPending = 0;
        char pre[200];
        my_sprintf(pre, sizeof pre, " %s %s %s %s", core.set.out.noRwxSpecialChar ? "prelight" : "#! prelight", rwxPrelightText[0],
                   rwxPrelightText[1], rwxPrelightText[2]);
        my_strcat(core.lineBuffer, sizeof core.lineBuffer, pre);
      }
      // The count is raised before it is printed, so a counter at 0 labels the next vertex #1.
      if (core.set.out.rwxVertexLabel) {
        char tag[20];
        my_sprintf(tag, sizeof tag, " #%d", ++rwxVertexLabelCount);
        my_strcat(core.lineBuffer, sizeof core.lineBuffer, tag);
      }
      aka_Write_RWX_Buffer(stream, textIndent);
      break;
    }
    case kKindX3d:
      text3(s.x, s.z, -s.y);
      my_sprintf(core.lineBuffer, sizeof core.lineBuffer, "%s %s %s,", tx, ty, tz);
      aka_Write_X3D_Buffer(stream, textIndent);
      break;
    case kKindOpenInventor:
      text3(s.x, s.z, -s.y);
      my_sprintf(core.lineBuffer, sizeof core.lineBuffer, "%s %s %s,", tx, ty, tz);
      aka_Write_Open_Inventor_Buffer(stream, textIndent);
      break;
    default: return false;  // DXF and the rest carry coordinates in their entities
  }
  return true;
}

// Writes the points from one of three sources: the eight box corners of a limb, the distinct
// entries of the texture list, or the chunk's own vertices. WriteFaces advances its base by the
// size of the same source, so a change in the choice here must be made in Plan_Chunk_Faces as
// well, or the corner numbers will point at other vertices.
void TIoPart::WritePoints(uint64_t stream, tag_DXF_DATA* chunk, int firstLabel, int multiMaterial) {
  if (!chunk || !chunk->vertexs) return;
  const int kind = core.exportFileKind;
  int label = firstLabel;
  // An avatar saved as boxes writes the eight corners of the limb's box.
  const bool limb = Writes_Box_Limbs(core, kind) && dummyLimbVertexs;
  // RWX and 3D Studio write one vertex per distinct position-and-UV pair.
  const tag_CHUNK_EXTRA& lists = Chunk_Extra(chunk);
  tag_VERTUV* const* sorted = static_cast<tag_VERTUV* const*>(lists.uvListSort);
  const bool listMode =
      !limb && core.set.out.uvOut && Kind_Writes(kind, kWriteUvListIndexes) && lists.uvList && sorted && lists.uvListGroups > 0;
  // The smaller of the two counts keeps the reading of sorted inside the list even if the group
  // count is larger.
  const int count = limb ? 8 : listMode ? std::min(lists.uvListGroups, lists.uvListCount) : chunk->vertexCount;
  if (listMode && !core.uvOutFormatStr[0]) core.Textures().Set_uvOutFormatStr();
  tag_FVECTOR work{};
  // Null means the end of the points or a hole in them, and ends the loop below. In list mode the
  // result points at work, which the next call overwrites.
  auto fetch = [&](int i) -> tag_FVECTOR* {
    if (i >= count) return nullptr;
    if (limb) return Get_Vertex(dummyLimbVertexs, i);
    if (!listMode) return Get_Vertex(chunk->vertexs, i);
    const tag_VERTUV* e = sorted[i];
    if (!e) return nullptr;
    work = tag_FVECTOR{};
    work.x = e->x, work.y = e->y, work.z = e->z;
    work.mark = e->vertexUVFlag;
    work.u = e->u, work.v = e->v;
    return &work;
  };

  tag_FVECTOR* next = fetch(0);
  for (int i = 0; i < count && next && core.errorCount == 0; ++i) {
    // The copy must be made before the next fetch: in list mode next points at the shared work, so
    // fetching first would write the following vertex in place of this one.
    tag_FVECTOR v = *next;
    if (multiMaterial && kind == kKindRwx && v.mark == 0) v.mark = -1;  // no texture coordinate
    tag_FVECTOR s = v;
    Scale_FVector_By_OutFactor(&s, &v);
    next = fetch(i + 1);
    if (!Write_Point_Of_Kind(stream, v, s, listMode, label)) return;
  }
}

// Chunks with faces come first over all shown layers, then the chunks that hold only lines.
// WriteAllFaces and WriteAll2DEdges count in the same order. With 8 face vertices and then an
// outline of 4, the faces use 0 to 7, WriteAllFaces returns 8 from base 0, and the edge 0-1
// becomes 8-9 when that 8 is passed on.
void TIoPart::WriteAllPoints(uint64_t stream, tag_DXF_DATA* firstChunk) {
  tag_OBJECT_DATA* m = core.currentModel;
  const int kind = core.exportFileKind;
  for (int pass = 0; pass < 2 && core.errorCount == 0; ++pass) {
    if (pass == 1 && !core.set.out.saveLines) break;
    for (tag_DXF_LAYER* l = m->firstLayer; l && core.errorCount == 0; l = l->next) {
      if (!l->display) continue;
      Walk_Layer_Chunks(m, firstChunk, l, [&](tag_DXF_DATA* c) {
        // These conditions decide which chunks use up vertex numbers, so they have to match the
        // skips in WriteFaces and Write2DEdges. A closed outline is left out for kinds that write
        // it as a polygon, and Write2DEdges passes it over by the same test.
        bool take = pass == 0
                        ? c->faceCount > 0 && c->faces
                        : c->vertexCount > 0 && c->edgeCount > 0 && c->faceCount == 0 &&
                              !(Is_Closed_Outline(c) && Kind_Writes(kind, kWriteOutlinePolygons));
        if (take) WritePoints(stream, c, 0, 0);
        return core.errorCount == 0;
      });
      core.Model().CheckCancelAbort();
    }
  }
}

// ---- faces --------------------------------------------------------------------------------------------

namespace {
// One corner of a DXF entity: groups 1x/2x/3x with the scaled vertex.
void Dxf_Corner(TVexaBase& v, uint64_t stream, int slot, const tag_FVECTOR* p) {
  if (!p) return;  // a missing vertex writes no groups
  tag_FVECTOR s = *p;
  v.Io().Scale_FVector_By_OutFactor(&s, p);
  // Slot 1, the second corner, goes out in groups 11, 21 and 31.
  v.Io().aka_Write_DXF_Float(stream, 10 + slot, s.x);
  v.Io().aka_Write_DXF_Float(stream, 20 + slot, s.y);
  v.Io().aka_Write_DXF_Float(stream, 30 + slot, s.z);
}

// A LightWave polygon index: two bytes below 0xFF00, else four with the top byte set.
void Lw_Index(TVexaBase& v, uint64_t stream, int index) {
  // The first byte tells a reader which form follows, so a two-byte index must not begin with FF.
  // 65279 is written as FE FF, and 65280 as FF 00 FF 00. The long form has 24 bits for the index;
  // a larger one would spill into the marker byte.
  if (index >= 0 && index < 0xFF00)
    Big(v, stream).U16(uint16_t(index));
  else
    Big(v, stream).U32(uint32_t(index) + 0xFF000000u);
}
}  // namespace

namespace {
bool Face_Out_Direct(TVexaBase& v, uint64_t stream, const void* data, int64_t n) {
  const int64_t r = v.lastWriteResult = v.Io().MyFileWrite(stream, data, n);
  if (r < 0) ++v.errorCount;
  return r >= 0;
}
bool Face_Out_Line(TVexaBase& v, uint64_t stream) {
  return Face_Out_Direct(v, stream, v.lineBuffer, int64_t(std::strlen(v.lineBuffer)));
}

// How one chunk's faces are written: where they come from and which lists
// number their corners.
struct Face_Chunk_Plan {
  bool limb = false, quadPath = false;
  tag_CONNECTS* faces = nullptr;
  tag_FVECTORS* vertexs = nullptr;
  int faceTotal = 0, vertexTotal = 0;
  // Texture mode numbers corners by the chunk's texture list; RWX and 3D
  // Studio take their vertex numbers from it, OBJ and trueSpace their
  // texture-coordinate numbers. Normal mode gives OBJ its normal numbers.
  const tag_VERTUV* uvl = nullptr;
  bool texMode = false, listIndexes = false;
  // Lightscape entities carry their corners' u and v when the layer's
  // texture is on: the layer's faces carry texture coordinates and it
  // names a picture.
  bool lpTexture = false;
  const tag_VERTNORM* nl = nullptr;
  bool normMode = false;
};

Face_Chunk_Plan Plan_Chunk_Faces(const TVexaBase& v, tag_DXF_DATA* c, const tag_DXF_LAYER* layer) {
  const int kind = v.exportFileKind;
  Face_Chunk_Plan p;
  // An avatar saved as boxes writes the limb's twelve faces instead.
  p.limb = Writes_Box_Limbs(v, kind) && v.Io().dummyLimbVertexs && v.Io().dummyLimbFaces;
  // Normally the chunk's own quads decide. A limb's box is written instead of the chunk's faces,
  // so for RWX it takes the quad path even when the chunk counts no quads.
  p.quadPath = v.set.out.quadFace && Kind_Writes(kind, kWriteQuadFaces) && (c->quadCount > 0 || (kind == kKindRwx && p.limb));
  p.faces = p.limb ? v.Io().dummyLimbFaces : c->faces;
  p.vertexs = p.limb ? v.Io().dummyLimbVertexs : c->vertexs;
  // The box is 12 triangles over 8 corners, two for each side.
  p.faceTotal = p.limb ? 12 : c->faceCount;
  p.vertexTotal = p.limb ? 8 : c->vertexCount;
  p.uvl = static_cast<const tag_VERTUV*>(Chunk_Extra(c).uvList);
  // A limb is left out because the texture list numbers the corners of the chunk's own faces, not
  // those of the box that replaces them.
  p.texMode = !p.limb && v.set.out.uvOut && p.uvl && Chunk_Extra(c).uvListCount > 0 && Kind_Writes(kind, kWriteFaceUv);
  // This has to agree with listMode in WritePoints: list numbers are right only if the vertices
  // were written from the list too.
  p.listIndexes = p.texMode && Kind_Writes(kind, kWriteUvListIndexes);
  p.lpTexture = kind == kKindLightscape && v.set.out.uvOut && layer->hasTexels && layer->origLD.textureName[0];
  p.nl = static_cast<const tag_VERTNORM*>(Chunk_Extra(c).vertNormList);
  p.normMode = kind == kKindObj && v.set.out.vertexNormalsOut && p.nl && Chunk_Extra(c).vertNormCount > 0;
  return p;
}


// One face as it is written: corner numbers (offset by the base but for
// DXF), texture and normal numbers, and the corner vertices.
struct Out_Face {
  tag_CONNECT* face;
  int f;
  // In a triangle d repeats c, while vd stays null; code that looks at the vertices can therefore
  // tell a triangle by vd, and code that looks at the numbers by the flags below.
  int a, b, c, d;
  bool quad, triangle;
  int t[4], n[4];
  tag_FVECTOR *va, *vb, *vc, *vd;
};

void Write_Dxf_Face(TVexaBase& v, uint64_t stream, const tag_DXF_LAYER* layer, const Out_Face& q) {
  v.Io().aka_Write_DXF_String(stream, 0, "3DFACE");
  v.Io().aka_Write_DXF_Name(stream, 8, layer->outName);
  if (v.Io().dxfColorOut) v.Io().aka_Write_DXF_Int(stream, 62, layer->origLD.colorNumber);
  // A 3DFACE has four corners, so a triangle repeats the last one it writes: a, b, c, c, or c, b,
  // a, a when lightscapeFaces asks for the reverse order.
  const tag_FVECTOR* corner[4];
  if (q.quad) {
    // The other way round from its first corner: readers split a quad from
    // the first corner to the third, the diagonal its halves share.
    if (v.set.out.lightscapeFaces) {
      corner[0] = q.va, corner[1] = q.vd, corner[2] = q.vc, corner[3] = q.vb;
    } else {
      corner[0] = q.va, corner[1] = q.vb, corner[2] = q.vc, corner[3] = q.vd;
    }
  } else if (v.set.out.lightscapeFaces) {
    corner[0] = q.vc, corner[1] = q.vb, corner[2] = q.va, corner[3] = q.va;
  } else {
    corner[0] = q.va, corner[1] = q.vb, corner[2] = q.vc, corner[3] = q.vc;
  }
  for (int k = 0; k < 4 && v.errorCount == 0; ++k) Dxf_Corner(v, stream, k, corner[k]);
}

void Write_Lw_Polygon(TVexaBase& v, uint64_t stream, const tag_DXF_LAYER* layer, int count, const int* idx) {
  if (v.set.out.outputType == kOutLightWave1) {
    // The count, the corners and the surface in one write.
    uint16_t words[6];
    // Six words are just enough for a quad: the count, four corners and the surface. Triangle 0,
    // 1, 2 on surface 5 goes out as 3 0 1 2 5. The corners are cut to 16 bits in this form,
    // whereas the other branch can write larger ones and puts no surface after them.
    words[0] = uint16_t(count);
    for (int k = 0; k < count; ++k) words[1 + k] = uint16_t(idx[k]);
    words[1 + count] = uint16_t(layer->lwSurfaceNumber);
    Big(v, stream).Array(words, size_t(count) + 2);
  } else {
    Big(v, stream).U16(uint16_t(count));
    for (int k = 0; k < count; ++k) Lw_Index(v, stream, idx[k]);
  }
}

void Write_Sculpt_Face(TVexaBase& v, uint64_t stream, const tag_DXF_DATA* c, const tag_LAYERDATA& ld,
                       const Out_Face& q) {
  // The record is three 4-byte corners, three colour bytes and one flag byte, 16 in all.
  uint8_t rec[16];
  TByteWriter r(rec, sizeof rec, TByteWriter::kBigEndian);
  const int32_t corners[3] = {q.a, q.b, q.c};
  r.Array(corners, 3);
  // The most specific colour wins: the face's own RGB, then the chunk's pen if it is 1 to 255,
  // then the layer's diffuse colour. Pen 0 counts as no pen.
  if (const uint8_t* rgb = Chunk_Extra(c).faceRGB) {
    r.Bytes(rgb + 3 * q.f, 3);
  } else if (c->pen > 0 && c->pen < 256) {
    r.Bytes(v.colorMap[c->pen], 3);
  } else {
    for (int k = 0; k < 3; ++k) r.U8(uint8_t(my_change_float_to_256_int(ld.diffuseRGB[k])));
  }
  // The top bit carries smoothing and the texture number shares the byte, so a smooth layer with
  // texture 3 gives 131. The number has to stay below 128 to be told apart from the bit.
  r.U8(uint8_t((ld.smooth ? 128 : 0) | ld.scTexture));
  Face_Out_Direct(v, stream, rec, 16);
}

// False when the write failed.
bool Write_3ds_Face(TVexaBase& v, uint64_t stream, int* faceLabel, const Out_Face& q) {
  if (v.Io().ascii3ds) {
    // The corners go out as c, b, a in both forms. faceLabel belongs to WriteFaces and runs over
    // all chunks of the layer, starting at 0 for each call.
    my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "Face %d:  A: %d B: %d C: %d AB:1 BC:1 CA:1\r\n", (*faceLabel)++,
               q.c, q.b, q.a);
    return Face_Out_Line(v, stream) && v.errorCount == 0;
  }
  // The 7 sets the three edge bits, the same thing the text form spells out as AB:1 BC:1 CA:1.
  const uint16_t rec[4] = {uint16_t(q.c), uint16_t(q.b), uint16_t(q.a), 7};
  Little(v, stream).Array(rec, 4);
  return v.lastWriteResult >= 0;
}

void Write_TrueSpace_Face(TVexaBase& v, uint64_t stream, int multiMaterial, bool texMode, const Out_Face& q) {
  // The face's surface number is its material only in a merged object; otherwise, and for a
  // negative surface, material 0 is used.
  int material = multiMaterial ? q.face->surface : 0;
  if (material < 0) material = 0;
  // Each corner is a pair of vertex and texture number. Without a texture list the vertex number
  // fills both places, so triangle 4, 5, 6 gives <4,4> <5,5> <6,6>.
  const int ta = texMode ? q.t[0] : q.a, tb = texMode ? q.t[1] : q.b, tc = texMode ? q.t[2] : q.c;
  if (v.Io().binaryTrueSpace) {
    // 29 bytes are 1 for the flags, 2 for the corner count, 2 for the material and 24 for the six
    // numbers.
    uint8_t rec[29];
    TByteWriter r(rec, sizeof rec, TByteWriter::kLittleEndian);
    const int32_t v6[6] = {q.a, ta, q.b, tb, q.c, tc};
    r.U8(0);
    r.U16(3);
    r.U16(uint16_t(material));
    r.Array(v6, 6);
    Face_Out_Direct(v, stream, rec, 29);
  } else {
    my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "\nFace verts 3 flags 0 mat %d\n<%d,%d> <%d,%d> <%d,%d>", material,
               q.a, ta, q.b, tb, q.c, tc);
    Face_Out_Line(v, stream);
  }
}

// Corners c, b, a (a quad a, d, c, b: readers split it from the first corner
// to the third), each "v", "v/t", "v//n" or "v/t/n".
void Write_Obj_Face(TVexaBase& v, uint64_t stream, bool texMode, bool normMode, const Out_Face& q) {
  const int vi[4] = {q.a, q.b, q.c, q.d};
  // OBJ counts from 1, so 1 is added to each number. Triangle 0, 1, 2 is written as f 3 2 1 and
  // quad 0, 1, 2, 3 as f 1 4 3 2.
  static constexpr int kTriangleOrder[] = {2, 1, 0}, kQuadOrder[] = {0, 3, 2, 1};
  my_strcpy(v.lineBuffer, sizeof v.lineBuffer, "f");
  for (int j = 0; j < (q.triangle ? 3 : 4); ++j) {
    const int k = (q.triangle ? kTriangleOrder : kQuadOrder)[j];
    char corner[48];
    if (texMode && normMode)
      my_sprintf(corner, sizeof corner, " %d/%d/%d", vi[k] + 1, q.t[k] + 1, q.n[k] + 1);
    else if (texMode)
      my_sprintf(corner, sizeof corner, " %d/%d", vi[k] + 1, q.t[k] + 1);
    else if (normMode)
      my_sprintf(corner, sizeof corner, " %d//%d", vi[k] + 1, q.n[k] + 1);
    else
      my_sprintf(corner, sizeof corner, " %d", vi[k] + 1);
    my_strcat(v.lineBuffer, sizeof v.lineBuffer, corner);
  }
  v.Io().aka_Write_WFT_Buffer(stream, 0);
}

void Write_Lightscape_Face(TVexaBase& v, uint64_t stream, tag_DXF_DATA* c, tag_DXF_LAYER* layer, bool lpTexture,
                           const Out_Face& q) {
  tag_FVECTOR* corner[4] = {q.va, q.vb, q.vc, q.quad ? q.vd : nullptr};
  // All corners are copied before any of them is changed, so the values put back at the end are
  // the original ones even if two corners are the same vertex.
  tag_FVECTOR kept[4] = {};
  for (int k = 0; k < 4; ++k)
    if (corner[k]) kept[k] = *corner[k];
  if (lpTexture) {
    // The corners take this face's u and v for the one entity; the fourth
    // comes from the partner's second corner.
    tag_CONNECT* mate = q.quad ? Get_Connect(c->faces, q.face->quadMate - 1) : nullptr;
    const tag_FACE_EXTRA& x = Face_Extra(c->faces, q.f);
    const tag_FACE_EXTRA mateValues = mate ? Face_Extra(c->faces, q.face->quadMate - 1) : tag_FACE_EXTRA{};
    const float* uv[4] = {x.uv[0], x.uv[1], x.uv[2], mate ? mateValues.uv[1] : nullptr};
    // Besides carrying u and v, mark = 1 is what makes Write_LP_Entity write a textured polygon,
    // as it looks at the first corner's mark.
    for (int k = 0; k < 4; ++k)
      if (corner[k] && uv[k]) corner[k]->mark = 1, corner[k]->u = uv[k][0], corner[k]->v = uv[k][1];
  }
  v.Io().Write_LP_Entity(stream, q.va, q.vb, q.vc, corner[3], layer);
  // The flag word and u, v go back to what the vertex held: they are the
  // model's, not scratch of this writer.
  if (lpTexture)
    for (int k = 3; k >= 0; --k)
      if (corner[k]) corner[k]->mark = kept[k].mark, corner[k]->u = kept[k].u, corner[k]->v = kept[k].v;
}

void Write_Rwx_Face(TVexaBase& v, uint64_t stream, const char* tagText, const Out_Face& q) {
  // RWX counts from 1 and rwxVertexBase is added on top: with a base of 10, triangle 0, 1, 2
  // becomes Triangle 13 12 11.
  const int o = v.Io().rwxVertexBase + 1;
  if (q.triangle)
    my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "Triangle %d %d %d%s", q.c + o, q.b + o, q.a + o, tagText);
  else
    my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "Quad %d %d %d %d%s", q.d + o, q.c + o, q.b + o, q.a + o, tagText);
  v.Io().aka_Write_RWX_Buffer(stream, v.Io().textIndent);
}
}  // namespace

// Writes one layer's faces and returns the base for whatever comes next, so callers must pass the
// result on to the following call. For each face it gathers the corners, takes the list numbers,
// drops invalid indexes, adds the bases and only then hands the face to the writer of its kind.
// Plan_Chunk_Faces settles beforehand what holds for the whole chunk.
int TIoPart::WriteFaces(uint64_t stream, tag_DXF_DATA* chunkList, tag_DXF_LAYER* layer, int base,
                          int multiMaterial) {
  if (!layer) return base;
  tag_OBJECT_DATA* m = core.currentModel;
  const int kind = core.exportFileKind;
  const tag_LAYERDATA& ld = layer->origLD;
  char tagText[20] = {};
  if (kind == kKindRwx && !m->demActive && ld.polygonTag > 0)
    my_sprintf(tagText, sizeof tagText, " Tag %d", ld.polygonTag);
  // trueSpace texture numbers begin again with each call; the OBJ ones are left to run on from
  // layer to layer.
  if (kind == kKindTrueSpace) objTexelBase = 0;
  int faceLabel = 0, objFaces = 0;
  int rwxMaterial = -1, rwxMaterialsWritten = 0;
  bool stop = false;

  Walk_Layer_Chunks(m, chunkList, layer, [&](tag_DXF_DATA* c) {
    if (c->text && kind == kKindDxf && core.set.dxf.textAsText) return true;
    const int chunkBase = base;
    const Face_Chunk_Plan plan = Plan_Chunk_Faces(core, c, layer);
    // Such a chunk leaves the base as it is, because the first pass of WriteAllPoints wrote no
    // vertices for it.
    if (!c->faces || c->faceCount <= 0) return true;
    // Reading positions in the chunk's texture and normal lists; they move on with every face and
    // start again with the next chunk.
    int uvPos = 0, nPos = 0;

    for (int f = 0; f < plan.faceTotal && core.errorCount == 0; ++f) {
      Out_Face q{};
      q.face = Get_Connect(plan.faces, f);
      if (!q.face) break;
      q.f = f;
      q.a = q.face->verts[0], q.b = q.face->verts[1], q.c = q.d = q.face->verts[2];
      if (plan.quadPath) {
        if (q.face->quadPart != 1) continue;  // second halves come with their first
        // quadMate counts from 1, hence the - 1. With halves 0, 1, 2 and 2, 3, 0 the mate's second
        // corner gives d = 3 and the quad 0, 1, 2, 3. A first half without a usable mate is
        // written as a triangle.
        if (q.face->quadMate >= 1 && q.face->quadMate <= plan.faceTotal) {
          if (tag_CONNECT* mate = Get_Connect(plan.faces, q.face->quadMate - 1)) {
            q.d = mate->verts[1];
            q.quad = true;
          }
        }
      }
      q.va = Get_Vertex(plan.vertexs, q.a);
      q.vb = Get_Vertex(plan.vertexs, q.b);
      q.vc = Get_Vertex(plan.vertexs, q.c);
      q.vd = q.quad ? Get_Vertex(plan.vertexs, q.d) : nullptr;
      // An index outside the chunk's vertices is never written.
      auto valid = [&](int i) { return i >= 0 && i < plan.vertexTotal; };
      // The lists hold entries for every face, so take them before any skip.
      if (plan.texMode) Take_Corner_Numbers(plan.uvl, Chunk_Extra(c).uvListCount, &uvPos, q.t, q.quad);
      if (plan.normMode) Take_Corner_Numbers(plan.nl, Chunk_Extra(c).vertNormCount, &nPos, q.n, q.quad);
      if (!valid(q.a) || !valid(q.b) || !valid(q.c) || (q.quad && !valid(q.d))) continue;
      // This replacement has to come after the vertex pointers are taken and the range is checked,
      // since both need the chunk's own indexes and the list numbers count something else.
      if (plan.texMode) {
        if (plan.listIndexes) {
          q.a = q.t[0], q.b = q.t[1], q.c = q.t[2], q.d = q.t[3];
        } else {
          for (int& k : q.t) k += objTexelBase;
        }
      }
      if (plan.normMode)
        for (int& k : q.n) k += objNormalBase;
      // A merged object switches material where its faces' source layer changes.
      if (multiMaterial && kind == kKindRwx && q.face->surface >= 0 && q.face->surface != rwxMaterial) {
        // The layer whose outputIndex equals the face's surface supplies the material. It is
        // written only on a change: surfaces 2, 2, 5 give two material blocks. If no layer
        // matches, rwxMaterial stays as it was and the next face searches again.
        for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
          if (l->outputIndex != q.face->surface) continue;
          rwxMaterial = q.face->surface;
          aka_Write_RWX_Material(stream, rwxMaterialsWritten, l, textIndent);
          aka_Write_RWX_Texture(stream, l, textIndent);
          rwxMaterialsWritten = 1;
        }
      }
      // DXF faces carry coordinates instead of numbers, so the base means nothing to them.
      if (kind != kKindDxf) {
        q.a += base;
        q.b += base;
        q.c += base;
        q.d += base;
      }
      // A quad whose last two corners coincide has no fourth side, so 4, 5, 6, 6 is treated as the
      // triangle 4, 5, 6.
      q.triangle = !q.quad || q.c == q.d;

      switch (kind) {
        case kKindDxf:
          Write_Dxf_Face(core, stream, layer, q);
          if (core.errorCount) stop = true;
          break;
        case kKindLightWave:
        case kKindModo: {
          const int idx[4] = {q.a, q.b, q.c, q.d};
          Write_Lw_Polygon(core, stream, layer, q.triangle ? 3 : 4, idx);
          if (core.errorCount) stop = true;
          break;
        }
        case kKindVideoScape:
          if (q.triangle)
            my_sprintf(core.lineBuffer, sizeof core.lineBuffer, "3 %d %d %d %d\n", q.a, q.b, q.c, ld.vsColor);
          else
            my_sprintf(core.lineBuffer, sizeof core.lineBuffer, "4 %d %d %d %d %d\n", q.a, q.b, q.c, q.d, ld.vsColor);
          if (!Face_Out_Line(core, stream) || core.errorCount) stop = true;
          break;
        case kKindSculpt: Write_Sculpt_Face(core, stream, c, ld, q); break;
        case kKind3ds:
          if (!Write_3ds_Face(core, stream, &faceLabel, q)) stop = true;
          break;
        case kKindTrueSpace: Write_TrueSpace_Face(core, stream, multiMaterial, plan.texMode, q); break;
        case kKindObj:
          Write_Obj_Face(core, stream, plan.texMode, plan.normMode, q);
          ++objFaces;
          break;
        case kKindVrml:
        case kKindX3d:
        case kKindOpenInventor:
          // -1 closes the polygon, so triangle 0, 1, 2 becomes 2, 1, 0, -1.
          my_sprintf(core.lineBuffer, sizeof core.lineBuffer, "%d, %d, %d, -1,", q.c, q.b, q.a);
          if (kind == kKindVrml)
            aka_Write_VRML_Buffer(stream, textIndent, 1);
          else if (kind == kKindX3d)
            aka_Write_X3D_Buffer(stream, textIndent);
          else
            aka_Write_Open_Inventor_Buffer(stream, textIndent);
          break;
        case kKindPov:
          my_sprintf(core.lineBuffer, sizeof core.lineBuffer, "<%d, %d, %d>,", q.a, q.b, q.c);
          aka_Write_POV_Buffer(stream, 2);
          break;
        case kKindLightscape: Write_Lightscape_Face(core, stream, c, layer, plan.lpTexture, q); break;
        case kKindRwx: Write_Rwx_Face(core, stream, tagText, q); break;
        default: return false;
      }
      if (stop) {
        base = chunkBase;
        return false;
      }
    }
    // The step must equal the number of vertices WritePoints wrote for this chunk. With 24
    // vertices but 30 distinct texture pairs in list mode, the next chunk starts 30 further on.
    base += plan.limb ? 8 : plan.listIndexes ? Chunk_Extra(c).uvListGroups : c->vertexCount;
    // Where vertices and texture coordinates are numbered apart, the texture base moves by the
    // distinct pairs while the vertex base moves by the vertices. Normals are counted the same way
    // below.
    if (plan.texMode && !plan.listIndexes) objTexelBase += Chunk_Extra(c).uvListGroups;
    if (plan.normMode) objNormalBase += Chunk_Extra(c).vertNormGroups;
    return core.errorCount == 0;
  });

  if (kind == kKindObj && objFaces > 0 && !m->demActive && !stop) {
    my_sprintf(core.lineBuffer, sizeof core.lineBuffer, "# %d faces", objFaces);
    aka_Write_WFT_Buffer(stream, 0);
  }
  return base;
}

int TIoPart::WriteAllFaces(uint64_t stream, tag_DXF_DATA* firstChunk, int base) {
  for (tag_DXF_LAYER* l = core.currentModel->firstLayer; l && core.errorCount == 0; l = l->next) {
    // Hidden layers are passed over without a change of base, as WriteAllPoints writes no vertices
    // for them.
    if (l->display) base = WriteFaces(stream, firstChunk, l, base, 0);
    core.Model().CheckCancelAbort();
  }
  return base;
}

// ---- lines ----------------------------------------------------------------------------------------------

int TIoPart::Write2DEdges(uint64_t stream, tag_DXF_DATA* chunkList, tag_DXF_LAYER* layer, int base) {
  if (!core.set.out.saveLines || !layer) return base;
  tag_OBJECT_DATA* m = core.currentModel;
  const int kind = core.exportFileKind;
  const tag_LAYERDATA& ld = layer->origLD;
  int lineTotal = 0;
  bool stop = false;
  Walk_Layer_Chunks(m, chunkList, layer, [&](tag_DXF_DATA* c) {
    // Together with the outline test below, this repeats the choice made in the second pass of
    // WriteAllPoints. A chunk taken by one and not by the other would shift the numbers of all
    // later lines.
    if (c->vertexCount <= 0 || c->edgeCount <= 0 || c->faceCount > 0 || !c->edges) return true;
    if (Is_Closed_Outline(c) && Kind_Writes(kind, kWriteOutlinePolygons)) return true;
    for (int e = 0; e < c->edgeCount && core.errorCount == 0; ++e) {
      tag_EDGE* edge = Get_Edge(c->edges, e);
      if (!edge) break;
      int a = edge->startVertex, b = edge->endVertex;
      if (kind != kKindDxf) {
        a += base;
        b += base;
      }
      switch (kind) {
        case kKindDxf: {
          // The ends use slots 0 and 1, that is groups 10, 20, 30 and 11, 21, 31. An end outside
          // the chunk's vertices writes no groups.
          aka_Write_DXF_String(stream, 0, "LINE");
          aka_Write_DXF_Name(stream, 8, layer->outName);
          if (dxfColorOut) aka_Write_DXF_Int(stream, 62, ld.colorNumber);
          if (tag_FVECTOR* p = edge->startVertex >= 0 && edge->startVertex < c->vertexCount
                                   ? Get_Vertex(c->vertexs, edge->startVertex)
                                   : nullptr)
            Dxf_Corner(core, stream, 0, p);
          if (core.errorCount) break;
          if (tag_FVECTOR* p = edge->endVertex >= 0 && edge->endVertex < c->vertexCount
                                   ? Get_Vertex(c->vertexs, edge->endVertex)
                                   : nullptr)
            Dxf_Corner(core, stream, 1, p);
          break;
        }
        case kKindLightWave:
        case kKindModo:
          // A line goes out as a polygon with two corners, in the same two forms Write_Lw_Polygon
          // uses for faces.
          Big(core, stream).U16(2);
          if (core.set.out.outputType == kOutLightWave1) {
            const uint16_t ends[2] = {uint16_t(a), uint16_t(b)};
            Big(core, stream).Array(ends, 2);
            Big(core, stream).U16(uint16_t(layer->lwSurfaceNumber));
          } else {
            Lw_Index(core, stream, a);
            Lw_Index(core, stream, b);
          }
          break;
        case kKindVideoScape: {
          my_sprintf(core.lineBuffer, sizeof core.lineBuffer, "2 %d %d %d\n", a, b, ld.vsColor);
          int64_t r = core.lastWriteResult = MyFileWrite(stream, core.lineBuffer, int64_t(std::strlen(core.lineBuffer)));
          if (r < 0) ++core.errorCount;
          if (r < 0 || core.errorCount) stop = true;
          break;
        }
        case kKindSculpt: {
          const int32_t ends[2] = {a, b};
          Big(core, stream).Array(ends, 2);
          break;
        }
        case kKindObj:
          // A line is written as a face that names each end twice: the edge 8-9 becomes f 9 9 10
          // 10.
          my_sprintf(core.lineBuffer, sizeof core.lineBuffer, "f %d %d %d %d", a + 1, a + 1, b + 1, b + 1);
          aka_Write_WFT_Buffer(stream, 0);
          break;
        // Kinds without a line form here stop at their first edge and hand the base back
        // unchanged.
        default: return false;
      }
      if (stop) return false;
    }
    base += c->vertexCount;
    lineTotal += c->edgeCount;
    return core.errorCount == 0;
  });
  if (lineTotal > 0 && kind == kKindObj && !m->demActive && core.set.out.uvOut && !core.set.out.quadFace && !stop) {
    my_sprintf(core.lineBuffer, sizeof core.lineBuffer, "# %d lines", lineTotal);
    aka_Write_WFT_Buffer(stream, 0);
  }
  return base;
}

int TIoPart::WriteAll2DEdges(uint64_t stream, tag_DXF_DATA* firstChunk, int base) {
  if (!core.set.out.saveLines) return base;
  for (tag_DXF_LAYER* l = core.currentModel->firstLayer; l && core.errorCount == 0; l = l->next) {
    if (l->display) base = Write2DEdges(stream, firstChunk, l, base);
    core.Model().CheckCancelAbort();
  }
  return base;
}

// ---- Lightscape polygon entity ---------------------------------------------------------------------

void TIoPart::Write_LP_Entity(uint64_t stream, tag_FVECTOR* ca, tag_FVECTOR* cb, tag_FVECTOR* cc,
                                tag_FVECTOR* cd, tag_DXF_LAYER* layer) {
  if (!ca || !cb || !cc || !layer) return;  // a polygon needs every corner
  const bool textured = ca->mark == 1;
  const bool quad = cd != nullptr;
  tag_FVECTOR p1 = *ca, p2 = *cb, p3, p4 = {};
  Scale_FVector_By_OutFactor(&p1, ca);
  Scale_FVector_By_OutFactor(&p2, cb);
  // For a quad p3 takes the fourth corner and p4 the third, so p2 and p3 are the two neighbours of
  // p1 in both cases and the plane below needs no case for quads.
  if (quad) {
    p3 = *cd;
    Scale_FVector_By_OutFactor(&p3, cd);
    p4 = *cc;
    Scale_FVector_By_OutFactor(&p4, cc);
  } else {
    p3 = *cc;
    Scale_FVector_By_OutFactor(&p3, cc);
  }
  // Plane: (P3 - P1) x (P2 - P1), with components below 1e-4 snapped to 0.
  double ux = p3.x - p1.x, uy = p3.y - p1.y, uz = p3.z - p1.z;
  double vx = p2.x - p1.x, vy = p2.y - p1.y, vz = p2.z - p1.z;
  // This order of the product fits the reversed order in which the points are written. Corners
  // (0,0,0), (1,0,0), (0,1,0) give the normal (0, 0, -1).
  double n[3] = {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
  double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  for (double& k : n) {
    // A polygon without area has a length of 0 and gets a zero normal instead of a division by
    // zero.
    k = len > 0 ? k / len : 0.0;
    if (std::fabs(k) < 0.0001) k = 0.0;
  }
  // Chosen so that the plane equation gives 0 at p1: normal (0, 0, -1) through z = 5 has the
  // constant 5.
  double dconst = -(n[0] * p1.x + n[1] * p1.y + n[2] * p1.z);
  // The angle in degrees between the normal and an axis, from 0 to 90 whatever the sign. The limit
  // of 1 protects acos from a value that rounding has pushed just above it.
  auto angle = [](double c) { return std::acos(std::fmin(1.0, std::fabs(c))) * 180.0 / std::numbers::pi; };
  // The code names an axis, 0 for x, 1 for y and 2 for z, mostly the one within 45 degrees of the
  // normal; where only z is zero, the signs of x and y decide. A normal of (0, 0, -1) gives 2, a
  // triangle makes it 6, two sides 0x1006 and a texture 0x1816.
  int code;
  if (n[0] == 0)
    code = angle(n[1]) <= 45 ? 1 : 2;
  else if (n[1] == 0)
    code = angle(n[0]) <= 45 ? 0 : 2;
  else if (n[2] == 0)
    code = (n[0] > 0) == (n[1] > 0) ? 1 : 0;
  else
    code = angle(n[2]) <= 45 ? 2 : angle(n[1]) <= 45 ? 1 : 0;
  if (!quad) code += 4;
  int flags = code;
  if (layer->origLD.twoSided) flags |= 0x1000;
  if (textured) flags |= 0x810;

  // The entity goes out in one write: it is most of a large file.
  const char* tabs = core.set.renderer.lightscapeOutputAsBlock ? "\t\t" : "";
  char text[4096];
  size_t used = 0;
  auto put = [&](const char* part) {
    const size_t k = std::strlen(part);
    std::memcpy(text + used, part, k);
    used += k;
  };
  auto line = [&](std::initializer_list<const char*> parts) {
    put(tabs);
    for (const char* part : parts) put(part);
    put("\r\n");
  };
  // to_chars writes neither a prefix nor a terminator, so the 0x stands here already and the end
  // is set by hand.
  char hex[16] = "0x";
  *std::to_chars(hex + 2, hex + sizeof hex - 1, flags, 16).ptr = 0;
  line({"Entity:"});
  line({"\tFlags: 0x4"});
  line({"\tLayer: ", layer->outName});
  line({"\tAttr: ", layer->outName});
  line({"\tPolygon:"});
  line({"\t\tFlags: ", hex});
  line({"\t\tSub Factor: 1"});
  char nx[40], ny[40], nz[40], nu[40], nv[40], zero[40];
  FormatOutFloat(zero, 40, core.vertOutFormatStr, 0.0);
  // One memo serves all calls, so texts are shared between entities, layers and files; Find
  // empties it when the pattern changes. Entities therefore have to be written by one thread at a
  // time.
  static TPointTextMemo memo;
  auto point = [&](int number, const tag_FVECTOR& p) {
    const char label[] = {'\t', '\t', 'P', 'n', 't', char('0' + number), ':', ' ', 0};
    put(tabs);
    put(label);
    size_t slot = 0;
    if (const char* xyz = memo.Find(core.vertOutFormatStr, p.x, p.y, p.z, &slot)) {
      put(xyz);
    } else {
      FormatOutFloat(nx, 40, core.vertOutFormatStr, p.x);
      FormatOutFloat(ny, 40, core.vertOutFormatStr, p.y);
      FormatOutFloat(nz, 40, core.vertOutFormatStr, p.z);
      // Only the three coordinates are kept, from this position on. The label before them and the
      // u and v after them can differ from one face to the next at the same point.
      const size_t from = used;
      for (const char* part : std::initializer_list<const char*>{nx, " ", ny, " ", nz}) put(part);
      memo.Keep(slot, p.x, p.y, p.z, text + from, used - from);
    }
    if (textured) {
      FormatOutFloat(nu, 40, core.vertOutFormatStr, p.u);
      FormatOutFloat(nv, 40, core.vertOutFormatStr, p.v);
      for (const char* part : std::initializer_list<const char*>{" ", nu, " ", nv, " ", zero}) put(part);
    }
    put("\r\n");
  };
  // The points come out in reverse: d, c, b, a for a quad and c, b, a for a triangle.
  if (quad) {
    point(1, p3);
    point(2, p4);
    point(3, p2);
    point(4, p1);
  } else {
    point(1, p3);
    point(2, p2);
    point(3, p1);
  }
  FormatOutFloat(nx, 40, core.vertOutFormatStr, n[0]);
  FormatOutFloat(ny, 40, core.vertOutFormatStr, n[1]);
  FormatOutFloat(nz, 40, core.vertOutFormatStr, n[2]);
  FormatOutFloat(nu, 40, core.vertOutFormatStr, dconst);
  line({"\t\tPlane EQ: ", nx, " ", ny, " ", nz, " ", nu});
  if (textured) {
    line({"\t\tTexture Orientation:"});
    line({"\t\t\tFlags: 0x100"});
    line({"\t\t\tv0: 0 0 0"});
    line({"\t\t\tv1: 1 0 0"});
    line({"\t\t\tv2: 0 1 0"});
  }
  MyFileWrite(stream, text, int64_t(used));
}
