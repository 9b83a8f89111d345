/*
 * Turns single layer attributes and the lights block into file bytes and back. One table gives
 * each attribute number a payload kind and a byte offset into tag_LAYERDATA, and the size, write
 * and read functions all switch on that kind, so a change to one kind's layout has to be made in
 * all three. The reader takes payload bytes only, because the chunk header and the attribute
 * number that the writer puts first are consumed before it is called. The lights pair has no
 * table: its two functions must list the same fields in the same order.
 */
#include "app/prefs_records.h"

#include <cmath>

// Position and number agree up to 28; after that 41 stands where 29 would, 39 follows 32 and 40
// follows 35.
const int kPrefsAttrOrder[41] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                 21, 22, 23, 24, 25, 26, 27, 28, 41, 30, 31, 32, 39, 33, 34, 35, 40, 36, 37, 38};

namespace {
enum Kind { kNone, kTriple, kFloat, kInt32, kLumin, kShort, kBlur, kFalloff, kBytePair };

// The row's index in kAttrs is the attribute number, so rows can't be reordered or removed without
// changing the meaning of stored files.
struct AttrRow {
  Kind kind;
  size_t offset;  // of the field in tag_LAYERDATA
};

#define AT(kind, field) {kind, offsetof(tag_LAYERDATA, field)}
const AttrRow kAttrs[42] = {
    AT(kTriple, ambientRGB),      AT(kTriple, diffuseRGB),    AT(kTriple, emissiveRGB),
    AT(kTriple, reflectionRGB),   AT(kTriple, specularRGB),   AT(kTriple, transparencyRGB),
    AT(kFloat, ambient1),         AT(kFloat, diffuse1),       AT(kFloat, roughness),
    AT(kFloat, shininess),        AT(kFloat, specular1),      AT(kFloat, transparency1),
    AT(kFloat, dithering),        AT(kFloat, hardness),       AT(kFloat, reflection1),
    AT(kBlur, reflectionBlur),    AT(kFalloff, transparencyFalloff), AT(kShort, twoSided),
    AT(kShort, lwSmoothing),      AT(kInt32, colorNumber),    AT(kFloat, refraction),
    AT(kFloat, creaseAngle),      AT(kShort, iobQuickdraw),   AT(kShort, iobGenlock),
    AT(kShort, lsRatioIR),        AT(kLumin, lsLuminance),    AT(kShort, lwLuminous),
    AT(kShort, lwOutline),        AT(kShort, lwSharpTerminator), {kShort, size_t(-1)},
    AT(kShort, lwColorFilter),    AT(kShort, lwColorHighlights), AT(kShort, avTag),
    AT(kShort, textureModes),     AT(kShort, geometrySampling), AT(kShort, smooth),
    AT(kShort, vsColor),          AT(kBytePair, scTexture),   AT(kTriple, colorRGB),
    AT(kShort, polygonTag),       AT(kShort, collision),      AT(kFloat, glossiness)};
#undef AT

template <class T>
T& Field(tag_LAYERDATA& d, size_t offset) {
  // T has to fit the row's kind, since nothing checks it here. Row 29 has no field behind its
  // offset and must not get this far.
  return *reinterpret_cast<T*>(reinterpret_cast<char*>(&d) + offset);
}
template <class T>
const T& Field(const tag_LAYERDATA& d, size_t offset) {
  return *reinterpret_cast<const T*>(reinterpret_cast<const char*>(&d) + offset);
}
// NaN and infinity leave the target as it was, so a bad number costs one value and not the whole
// record.
void Finite(float v, float& to) {
  if (std::isfinite(v)) to = v;
}
}  // namespace

// The reserved number 29 answers 2 like other shorts, although Prefs_Attr_Read leaves those two
// bytes unread.
size_t Prefs_Attr_Size(int attr) {
  if (attr < 0 || attr >= 42) return 0;
  switch (kAttrs[attr].kind) {
    case kTriple: return 12;
    case kFloat:
    case kInt32:
    case kLumin: return 4;
    case kBlur:
    case kFalloff: return 6;
    case kShort:
    case kBytePair: return 2;
    default: return 0;
  }
}

// Expects attr within 0 to 41 and not 29, as kPrefsAttrOrder supplies. The chunk holds the 4-byte
// number and then the payload, so a triple takes 4 + 12 = 16 bytes.
void Prefs_Attr_Write(TByteWriter& out, const tag_LAYERDATA& d, int attr) {
  const AttrRow& r = kAttrs[attr];
  size_t at = out.Begin_Chunk(Prefs_Id("ATTR"));
  out.I32(attr);
  switch (r.kind) {
    case kTriple:
      for (int k = 0; k < 3; ++k) out.F32((&Field<float>(d, r.offset))[k]);
      break;
    case kFloat: out.F32(Field<float>(d, r.offset)); break;
    case kInt32: out.I32(Field<int32_t>(d, r.offset)); break;
    // The Lightscape luminance is held whole but stored as a float.
    case kLumin: out.F32(float(Field<int32_t>(d, r.offset))); break;
    case kBlur:
      out.F32(d.reflectionBlur);
      out.U8(d.useReflectionBlur);
      // Filler that brings the payload to the 6 bytes Prefs_Attr_Size reports.
      out.U8(0);
      break;
    case kFalloff:
      out.F32(d.transparencyFalloff);
      out.U8(d.useTransparencyFalloff);
      out.U8(d.falloffIn);
      break;
    case kShort: out.I16(Field<int16_t>(d, r.offset)); break;
    case kBytePair:
      out.U8(d.scTexture);
      out.U8(0);
      break;
    default: break;
  }
  out.End_Chunk(at, TByteWriter::kPadOdd);
}

void Prefs_Attr_Read(TPrefsIn& in, tag_LAYERDATA& d, int attr) {
  const AttrRow& r = kAttrs[attr];
  if (r.offset == size_t(-1)) return;  // reserved: accepted and ignored
  switch (r.kind) {
    case kTriple:
      // Each component is checked by itself: 0.5, NaN, 0.2 changes the first and third and keeps
      // the second.
      for (int k = 0; k < 3; ++k) Finite(in.F32(), (&Field<float>(d, r.offset))[k]);
      break;
    case kFloat: Finite(in.F32(), Field<float>(d, r.offset)); break;
    case kInt32: Field<int32_t>(d, r.offset) = in.I32(); break;
    case kLumin: {
      float v = in.F32();
      // The sign is dropped and the rest rounded, so -12.6 is stored as 13. The 2.0e9 bound keeps
      // the result inside int32_t, whose top is 2147483647; larger values keep the field.
      if (std::isfinite(v) && std::fabs(v) < 2.0e9f) Field<int32_t>(d, r.offset) = int32_t(std::lround(std::fabs(v)));
      break;
    }
    case kBlur:
      Finite(in.F32(), d.reflectionBlur);
      d.useReflectionBlur = in.U8() ? 1 : 0;
      // The filler byte must still be consumed, or whatever is read next would start one byte
      // early.
      in.U8();
      break;
    case kFalloff:
      Finite(in.F32(), d.transparencyFalloff);
      d.useTransparencyFalloff = in.U8() ? 1 : 0;
      d.falloffIn = in.U8() ? 1 : 0;
      break;
    case kShort: Field<int16_t>(d, r.offset) = in.I16(); break;
    case kBytePair:
      d.scTexture = in.U8();
      in.U8();
      break;
    default: break;
  }
}

namespace {
uint32_t LeU32(TPrefsIn& in) {
  uint32_t v = 0;
  // Lowest byte first, whatever order the reader uses for its own integers: 78 56 34 12 gives
  // 0x12345678.
  for (int k = 0; k < 4; ++k) v |= uint32_t(in.U8()) << (8 * k);
  return v;
}
void LeF32(TPrefsIn& in, float& to) {
  uint32_t u = LeU32(in);
  float v;
  // Copies the bit pattern; a cast from u would convert the integer's value instead.
  std::memcpy(&v, &u, 4);
  Finite(v, to);
}
void LeF32s(TPrefsIn& in, float* to, int n) {
  for (int i = 0; i < n; ++i) LeF32(in, to[i]);
}
}  // namespace

// The globals take 16 + 12 = 28 bytes and each light 4 + 64 + 12 + 20 = 100, so the 828 of
// kPrefsLightsSize stands for eight lights.
void Prefs_Lights_Write(TByteWriter& out, const TVexaBase::tag_OGL_LIGHTS& s) {
  // The block is little-endian inside the big-endian file.
  const TByteWriter::Order kept = out.Byte_Order();
  out.Set_Byte_Order(TByteWriter::kLittleEndian);
  out.Array(s.globalAmbient, 4);
  out.I32(s.localViewer);
  out.I32(s.twoSided);
  out.I32(s.modelFlag);
  for (const TVexaBase::tag_OGL_LIGHT& l : s.light) {
    out.I32(l.enabled);
    out.Array(l.ambient, 4);
    out.Array(l.diffuse, 4);
    out.Array(l.specular, 4);
    out.Array(l.position, 4);
    out.Array(l.spotDirection, 3);
    for (float v : {l.spotExponent, l.spotCutoff, l.constantAttenuation, l.linearAttenuation,
                    l.quadraticAttenuation})
      out.F32(v);
  }
  // The caller goes on with the same writer, and its later numbers would otherwise come out
  // little-endian.
  out.Set_Byte_Order(kept);
}

// Assembles each value from single bytes, so the reader's byte order needs no switching. twoSided
// and enabled are folded to 0 or 1, while localViewer and modelFlag keep the stored number.
void Prefs_Lights_Read(TPrefsIn& in, TVexaBase::tag_OGL_LIGHTS& s) {
  LeF32s(in, s.globalAmbient, 4);
  s.localViewer = int(LeU32(in));
  s.twoSided = LeU32(in) ? 1 : 0;
  s.modelFlag = int(LeU32(in));
  for (TVexaBase::tag_OGL_LIGHT& l : s.light) {
    l.enabled = LeU32(in) ? 1 : 0;
    LeF32s(in, l.ambient, 4);
    LeF32s(in, l.diffuse, 4);
    LeF32s(in, l.specular, 4);
    LeF32s(in, l.position, 4);
    LeF32s(in, l.spotDirection, 3);
    LeF32(in, l.spotExponent);
    LeF32(in, l.spotCutoff);
    LeF32(in, l.constantAttenuation);
    LeF32(in, l.linearAttenuation);
    LeF32(in, l.quadraticAttenuation);
  }
}
