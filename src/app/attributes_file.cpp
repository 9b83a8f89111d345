/*
 * Loads an IFF object file into memory and copies the surface settings it holds into one material.
 * Read_Attributes_File checks the FORM type, then hands a "TDDD" file to Read_Desc or the "SURF"
 * chunks of an "LWOB" file to Read_Surf. Both walk sub-chunks, giving each its own small reader,
 * so a sub-chunk that is skipped or half read cannot shift the ones after it. Values reach the
 * tag_LAYERDATA directly, through the materials part's setters, or through Refraction, which keeps
 * the range. A field whose sub-chunk is absent keeps its old value.
 */
#include "app/attributes_file.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "app/prefs_bytes.h"
#include "app/vexabase.h"
#include "materials/materials_part.h"
#include "model/mystring.h"

namespace {
// Far beyond any object file whose surfaces are worth reading.
constexpr long kMaxAttributesFile = 256L << 20;

void Refraction(tag_LAYERDATA* d, float value) {
  // NaN would pass both comparisons below and be stored, so a value that is not finite leaves the
  // old index in place.
  if (!std::isfinite(value)) return;
  d->refraction = value < 1.0f ? 1.0f : value > 3.55f ? 3.55f : value;
}

// A pad byte, then red, green and blue.
void Rgb(TPrefsIn& in, float* rgb) {
  in.U8();
  for (int k = 0; k < 3; ++k) rgb[k] = in.U8() / 255.0f;
}

// The sub-chunks of an Imagine "DESC", up to "TOBJ" or the end of the file.
void Read_Desc(TVexaBase& core, TPrefsIn& in, tag_LAYERDATA* d) {
  while (in.Left() >= 8) {
    const uint32_t id = in.U32(), size = in.U32();
    if (id == Prefs_Id("TOBJ")) break;
    // A stated size that runs past the end of the file is cut to the bytes left.
    const size_t take = size < in.Left() ? size : in.Left();
    TPrefsIn s(in.Here(), take);
    // The outer reader steps over the data before the switch, so a case may break at once on a
    // wrong size.
    in.Skip(take);
    // Chunks are padded to even length and the size leaves the pad out: 5 bytes of data take 6 in
    // the file.
    if (size & 1) in.Skip(in.Left() ? 1 : 0);
    switch (id) {
      case Prefs_Id("COLR"):
      case Prefs_Id("REFL"):
      case Prefs_Id("TRAN"):
      case Prefs_Id("SPC1"): {
        if (size != 4) break;
        float rgb[3];
        Rgb(s, rgb);
        // The four colours differ only in the setter, so the id picks a member function pointer.
        auto set = id == Prefs_Id("COLR")   ? &TMaterialsPart::Set_Layer_Attribute_diffuseRGB
                   : id == Prefs_Id("REFL") ? &TMaterialsPart::Set_Layer_Attribute_reflectionRGB
                   : id == Prefs_Id("TRAN") ? &TMaterialsPart::Set_Layer_Attribute_transparencyRGB
                                            : &TMaterialsPart::Set_Layer_Attribute_specularRGB;
        (core.Materials().*set)(d, rgb);
        break;
      }
      case Prefs_Id("PRP1"): {
        if (size != 8) break;
        uint8_t b[8];
        for (uint8_t& v : b) v = s.U8();
        d->dithering = b[0] / 255.0f;
        d->hardness = b[1] / 255.0f;
        d->roughness = b[2] / 255.0f;
        d->shininess = b[3] / 255.0f;
        // The byte holds hundredths above 1.0: 50 gives 1.5, and 255 gives 3.55, the top of
        // Refraction's range.
        Refraction(d, (b[4] + 100) / 100.0f);
        d->iobQuickdraw = b[5] != 0;
        d->lwSmoothing = b[6] != 0;
        d->iobGenlock = b[7] != 0;
        break;
      }
      case Prefs_Id("PRP0"): {
        if (size != 6) break;
        uint8_t b[6];
        for (uint8_t& v : b) v = s.U8();
        d->dithering = b[0] / 255.0f;
        d->roughness = b[1] / 255.0f;
        // The sense is reversed from PRP1: here a zero byte turns smoothing on.
        d->lwSmoothing = b[3] == 0;
        d->shininess = b[4] ? 1.0f : 0.0f;
        d->iobQuickdraw = b[5] != 0;
        break;
      }
      case Prefs_Id("MTTR"): {
        if (size != 2) break;
        const int type = s.U8(), value = s.U8();
        static const float kTypes[4] = {1.0f, 1.33f, 1.67f, 2.0f};
        // Types 0 to 3 take a fixed index from the table; with a higher type the second byte
        // counts hundredths, so 52 gives 1.52.
        Refraction(d, type < 4 ? kTypes[type] : value / 100.0f + 1.0f);
        break;
      }
      case Prefs_Id("SPEC"): {
        if (size != 2) break;
        const int b = s.U8(), h = s.U8();
        // Splits 273 * b into its high, middle and low bytes: b = 255 makes sum 4335 and t 271, so
        // the bytes are 1, 15 and 239.
        const int sum = 17 * b, t = b + sum / 256;
        float spec[3] = {float(t / 256) / 255.0f, float(t % 256) / 255.0f, float(sum % 256) / 255.0f};
        core.Materials().Set_Layer_Attribute_specularRGB(d, spec);
        d->hardness = h / 255.0f;
        break;
      }
      default: break;  // other descriptions of the object
    }
  }
}

// One LightWave "SURF": its name, then sub-chunks with 16-bit sizes.
void Read_Surf(TVexaBase& core, TPrefsIn& s, tag_LAYERDATA* d) {
  size_t name = 0;
  while (s.Left() && s.U8()) ++name;
  // The name and its closing zero are padded to even length together: "Skin" takes 5 bytes, so one
  // more is skipped.
  if ((name + 1) & 1) s.Skip(s.Left() ? 1 : 0);
  while (s.Left() >= 6) {
    const uint32_t id = s.U32();
    const size_t size = s.U16();
    const size_t take = size < s.Left() ? size : s.Left();
    const uint8_t* data = s.Here();
    TPrefsIn v(data, take);
    s.Skip(take);
    if (size & 1) s.Skip(s.Left() ? 1 : 0);
    // Most cases want a leading 16-bit word, so it is read once here; COLR then takes its third
    // byte from v.
    const uint16_t word = take >= 2 ? v.U16() : 0;
    switch (id) {
      case Prefs_Id("COLR"): {
        if (take < 3) break;
        float rgb[3] = {(word >> 8) / 255.0f, (word & 0xFF) / 255.0f, v.U8() / 255.0f};
        core.Materials().Set_Layer_Attribute_diffuseRGB(d, rgb);
        break;
      }
      case Prefs_Id("FLAG"):
        if (take < 2) break;
        d->lwLuminous = word & 1;
        d->lwOutline = (word >> 1) & 1;
        d->lwSmoothing = (word >> 2) & 1;
        d->lwColorHighlights = (word >> 3) & 1;
        d->lwColorFilter = (word >> 4) & 1;
        d->lwSharpTerminator = (word >> 7) & 1;
        d->twoSided = (word >> 8) & 1;
        break;
      case Prefs_Id("DIFF"):
        if (take >= 2) d->diffuse1 = word / 256.0f;
        break;
      case Prefs_Id("SPEC"):
        if (take >= 2) core.Materials().Set_Layer_Attribute_specular1(d, word / 256.0f);
        break;
      case Prefs_Id("GLOS"):
        if (take >= 2) d->glossiness = word <= 16 ? 0.2f : word <= 64 ? 0.4f : word <= 256 ? 0.6f : 0.8f;
        break;
      case Prefs_Id("REFL"):
        if (take >= 2) core.Materials().Set_Layer_Attribute_reflection1(d, word / 256.0f);
        break;
      case Prefs_Id("TRAN"):
        if (take >= 2) core.Materials().Set_Layer_Attribute_transparency1(d, word / 256.0f);
        break;
      case Prefs_Id("RIND"):
        if (take >= 4) {
          // Two bytes of v are already used, so the float is read by a fresh reader from the start
          // of the data.
          TPrefsIn r(data, 4);
          Refraction(d, r.F32());
        }
        break;
      default: break;
    }
  }
}
}  // namespace

int Read_Attributes_File(TVexaBase& core, const char* path, tag_LAYERDATA* material) {
  // Cleared before the argument checks, so even a call that returns 0 resets the count.
  core.errorCount = 0;
  if (!path || !*path || !material) return 0;
  FILE* f = std::fopen(path, "rb");
  if (!f) return 0;
  std::string bytes;
  char buffer[65536];
  size_t n;
  while (bytes.size() < size_t(kMaxAttributesFile) && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
    bytes.append(buffer, n);
  std::fclose(f);

  TPrefsIn in(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  // A file too short for the 12-byte header gets form 0, matches neither type and ends at the
  // message.
  const uint32_t form = in.Left() >= 12 ? in.U32() : 0;
  in.U32();
  const uint32_t type = in.U32();
  if (form == Prefs_Id("FORM") && type == Prefs_Id("TDDD")) {
    // "OBJ " and then "DESC" must lead; anything else is silently nothing.
    if (in.Left() < 16 || in.U32() != Prefs_Id("OBJ ")) return 0;
    in.U32();
    if (in.U32() != Prefs_Id("DESC")) return 0;
    in.U32();
    // The DESC size is not used as a limit; Read_Desc stops at "TOBJ" or the end of the data.
    Read_Desc(core, in, material);
    return 1;
  }
  if (form == Prefs_Id("FORM") && type == Prefs_Id("LWOB")) {
    while (in.Left() >= 8) {
      const uint32_t id = in.U32(), size = in.U32();
      const size_t take = size < in.Left() ? size : in.Left();
      TPrefsIn chunk(in.Here(), take);
      in.Skip(take);
      if (size & 1) in.Skip(in.Left() ? 1 : 0);
      // Every surface writes to the same material, so a later SURF overrides an earlier one. The
      // result is 1 even if there was none.
      if (id == Prefs_Id("SURF")) Read_Surf(core, chunk, material);
    }
    return 1;
  }
  char text[600];
  my_sprintf(text, sizeof text, "%s\n%s", path, "File is NOT an Attributes file");
  core.aka_MessageBox(text, "Attributes File", MB_ICONINFORMATION);
  return -1;
}
