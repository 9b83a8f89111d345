// The clips and surfaces of an LWO2 file: one CLIP per texture file, one
// SURF per layer with its material, its colour map and, for a textured
// layer, one image block that ties the clip to the layer's UV map.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "formats/lightwave/lightwave_settings.h"
#include "formats/lightwave/lwo2_writer.h"
#include "io/io_part.h"
#include "model/mystring.h"
#include "textures/textures_part.h"

namespace {
// A sub-chunk whose size is counted by the code that then writes it.
template <class F>
void Sub(TVexaBase& v, Lw_Out& out, const char (&id)[5], F body) {
  // The body runs twice, first into a counter (stream 0) and then into `out`, so it must write the
  // same bytes both times and change nothing outside itself. Nesting multiplies the runs: a CHAN
  // inside an IMAP is executed four times.
  Lw_Out count(v, 0);
  body(count);
  out.Sub(id, count.Bytes());
  body(out);
}

constexpr float kSmoothRadians = 1.5620697f;  // 89.5 degrees
}  // namespace

// The size is that of the VCOL body without its header: a float, a U2 and a type id make 10 bytes,
// then the padded name, so "VertexColors" gives 10 + 14 = 24. The name returned must be the one
// Map_Name gives the layer's map, since the surface finds the map by it.
int64_t Lw2Writer::VCOL_Size(const tag_LW2_OUT_LAYER& r, const char** name) const {
  *name = nullptr;
  if (grid) return 0;
  if (oneObject && anyColourMap) {
    if (!r.layer->hasVertexColors) return 0;
    *name = "VertexColors";
  } else if (r.vmapColorSize || r.vmadColorSize) {
    *name = r.layer->outName;
  } else {
    return 0;
  }
  return 10 + Lw_Out::S0_Size(*name);
}

// Reads clipName, anyTextureMap and vmapTextureSize, so Size_Pass must have set these for the
// layer first. A textured layer without a UV map still gets a block, with a null uvName.
int64_t Lw2Writer::BLOK_Size(const tag_LW2_OUT_LAYER& r, const char** uvName) const {
  *uvName = nullptr;
  if (!r.clipName) return 0;
  if (oneObject && anyTextureMap)
    *uvName = "TextureUV";
  else if (r.vmapTextureSize)
    *uvName = r.layer->outName;
  Lw_Out count(v, 0);
  BLOK_Body(count, r, *uvName);
  return count.Bytes();
}

void Lw2Writer::BLOK_Body(Lw_Out& o, const tag_LW2_OUT_LAYER& r, const char* uvName) const {
  const bool clipMap = v.Io().clipMapSaving != 0;
  Sub(v, o, "IMAP", [&](Lw_Out& s) {
    s.U1(0x80);
    s.U1(0);
    Sub(v, s, "CHAN", [](Lw_Out& b) { b.Id("COLR"); });
    Sub(v, s, "OPAC", [](Lw_Out& b) {
      b.U2(0);
      b.F4(1.0f);
      b.VX(0);
    });
    Sub(v, s, "ENAB", [](Lw_Out& b) { b.U2(1); });
    Sub(v, s, "NEGA", [](Lw_Out& b) { b.U2(0); });
  });
  // A clip map lies on the upright rectangle, centred half its height up.
  const double cy = clipMap ? v.Textures().clipMapHeight / 2 : 0.0;
  // A clip map 4 wide and 2 high gets the centre (0, 1, 0) and the size (4, 2, 1), so it covers y
  // from 0 to 2.
  const double sx = clipMap ? v.Textures().clipMapWidth : 1.0, sy = clipMap ? v.Textures().clipMapHeight : 1.0;
  Sub(v, o, "TMAP", [&](Lw_Out& s) {
    Sub(v, s, "CNTR", [&](Lw_Out& b) {
      b.F4(0.0f);
      b.F4(my_double_to_float(cy));
      b.F4(0.0f);
      b.VX(0);
    });
    Sub(v, s, "SIZE", [&](Lw_Out& b) {
      b.F4(my_double_to_float(sx));
      b.F4(my_double_to_float(sy));
      b.F4(1.0f);
      b.VX(0);
    });
    Sub(v, s, "ROTA", [](Lw_Out& b) {
      for (int k = 0; k < 3; ++k) b.F4(0.0f);
      b.VX(0);
    });
    Sub(v, s, "FALL", [](Lw_Out& b) {
      b.U2(0);
      for (int k = 0; k < 3; ++k) b.F4(0.0f);
      b.VX(0);
    });
    Sub(v, s, "OREF", [](Lw_Out& b) { b.S0("(none)"); });
    Sub(v, s, "CSYS", [](Lw_Out& b) { b.U2(0); });
  });
  // A clip map is projected with the centre and size set in TMAP; other textures go by the UV map
  // that VMAP names below.
  Sub(v, o, "PROJ", [&](Lw_Out& b) { b.U2(clipMap ? 0 : 5); });
  Sub(v, o, "AXIS", [](Lw_Out& b) { b.U2(2); });
  Sub(v, o, "IMAG", [&](Lw_Out& b) { b.VX(r.clipIndex); });
  Sub(v, o, "WRAP", [](Lw_Out& b) {
    b.U2(1);
    b.U2(1);
  });
  Sub(v, o, "WRPW", [](Lw_Out& b) {
    b.F4(1.0f);
    b.VX(0);
  });
  Sub(v, o, "WRPH", [](Lw_Out& b) {
    b.F4(1.0f);
    b.VX(0);
  });
  if (uvName && !(clipMap && !v.set.out.uvOut)) Sub(v, o, "VMAP", [&](Lw_Out& b) { b.S0(uvName); });
  Sub(v, o, "AAST", [](Lw_Out& b) {
    b.U2(1);
    b.F4(1.0f);
  });
  Sub(v, o, "PIXB", [](Lw_Out& b) { b.U2(1); });
}

// Runs once into a counter in Size_Pass and once into the file. Both runs need the same sizes and
// names, or the SURF size already written no longer matches the bytes that follow.
void Lw2Writer::SURF_Body(Lw_Out& out, const tag_LW2_OUT_LAYER& r, int64_t vcolSize, int64_t blokSize,
                          const char* uvName, const char* colourName) const {
  const tag_LAYERDATA& ld = r.layer->origLD;
  out.S0(r.layer->outName);
  out.S0("");
  Sub(v, out, "COLR", [&](Lw_Out& b) {
    for (int k = 0; k < 3; ++k) b.F4(ld.colorRGB[k]);
    b.VX(0);
  });
  // Each factor is a float and an envelope index of 0, which means no envelope: 6 bytes, 12 with
  // the sub-chunk header.
  auto factor = [&](const char (&id)[5], float value) {
    Sub(v, out, id, [&](Lw_Out& b) {
      b.F4(value);
      b.VX(0);
    });
  };
  if (ld.diffuse1 > 0) factor("DIFF", ld.diffuse1);
  // LUMI holds a single number, so the strongest emissive channel stands for all three: (0.2, 0.5,
  // 0.1) gives 0.5.
  const float glow = std::max({ld.emissiveRGB[0], ld.emissiveRGB[1], ld.emissiveRGB[2]});
  if (glow > 0) factor("LUMI", glow);
  if (ld.reflection1 > 0) factor("REFL", ld.reflection1);
  // Glossiness has no effect without a highlight, so GLOS goes out only together with SPEC.
  if (ld.specular1 > 0) {
    factor("SPEC", ld.specular1);
    factor("GLOS", ld.glossiness);
  }
  if (ld.transparency1 > 0) factor("TRAN", ld.transparency1);
  if (ld.lwSmoothing) Sub(v, out, "SMAN", [](Lw_Out& b) { b.F4(kSmoothRadians); });
  if (v.set.out.doubleSidedOut || ld.twoSided) Sub(v, out, "SIDE", [](Lw_Out& b) { b.U2(3); });
  // Any index but exactly 1, a value that is no number included.
  if (!(ld.refraction == 1.0f)) factor("RIND", ld.refraction);
  if (vcolSize > 0 && !grid)
    Sub(v, out, "VCOL", [&](Lw_Out& b) {
      b.F4(1.0f);
      b.U2(0);
      // A vertex map is found by type and name together, so this choice must follow the same
      // setting as the VMAP type in Write_Pass.
      b.Id(v.set.lwo.vertexRgbOut ? "RGB " : "RGBA");
      b.S0(colourName);
    });
  // blokSize serves only as a yes or no here; Sub counts the body again for the size it writes.
  if (blokSize > 0) Sub(v, out, "BLOK", [&](Lw_Out& b) { BLOK_Body(b, r, uvName); });
}

void TRwlw::Write_LW2_SURF(uint64_t stream, tag_DXF_LAYER* layer, uint32_t surfSize, uint32_t vcolSize,
                           uint32_t blokSize, uint32_t, const char* uvName, const char* colorName) {
  if (!layer || !writer_) return;
  // A layer's record is found by its output index, which the records follow:
  // a search for each layer would cost the square of their count.
  const std::vector<tag_LW2_OUT_LAYER>& records = writer_->records;
  // A negative index turns into a huge size_t and fails the bounds test, so the search below takes
  // over, as it does when the record at that place belongs to another layer.
  const size_t at = size_t(layer->outputIndex);
  const tag_LW2_OUT_LAYER* r = at < records.size() && records[at].layer == layer ? &records[at] : nullptr;
  for (size_t i = 0; !r && i < records.size(); ++i)
    if (records[i].layer == layer) r = &records[i];
  if (!r) return;
  Lw_Out out(*vexa_, stream);
  out.Chunk("SURF", surfSize);
  writer_->SURF_Body(out, *r, vcolSize, blokSize, uvName, colorName);
}

void TRwlw::Write_LW2_CLIP_SURF(uint64_t stream) {
  TVexaBase& v = *vexa_;
  if (!writer_) return;
  // All clips go out before the first surface. Layers without a texture name have a clipSize of 0
  // and are passed over.
  for (const tag_LW2_OUT_LAYER& r : writer_->records) {
    if (!r.layer || !r.clipSize) continue;
    Lw_Out out(v, stream);
    out.Chunk("CLIP", r.clipSize);
    out.U4(r.clipIndex);
    // The STIL size includes the pad byte: "ab.png" has a length of 7 with its terminator and a
    // pad of 1, so 8 here and 4 + 6 + 8 = 18 for the whole CLIP body.
    out.Sub("STIL", r.clipNameLength + r.clipNamePad);
    out.Raw(r.clipName, r.clipNameLength);
    if (r.clipNamePad) out.U1(0);
    out.Flush();
    if (v.errorCount) return;
  }
  // The records keep the sizes but not the map names, so both are worked out again. They come out
  // as in Size_Pass because nothing they depend on has changed since.
  for (const tag_LW2_OUT_LAYER& r : writer_->records) {
    if (!r.layer || !r.surfSize) continue;
    const char* uvName = nullptr;
    const char* colourName = nullptr;
    const int64_t vcol = writer_->VCOL_Size(r, &colourName);
    const int64_t blok = writer_->BLOK_Size(r, &uvName);
    Write_LW2_SURF(stream, r.layer, uint32_t(r.surfSize), uint32_t(vcol), uint32_t(blok), r.clipIndex, uvName,
                   colourName);
    if (v.errorCount) return;
  }
}
