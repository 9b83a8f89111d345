// Imagine object writing: sizes computed before anything is written, one
// DESC object per record, and the TOBJ chunks that nest each layer's parts
// under the part before and every layer under the root.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/vexabase.h"
#include "formats/kit/layer_chunks.h"
#include "formats/kit/mesh_common.h"
#include "formats/kit/output_settings.h"
#include "formats/scene/rwtddd.h"
#include "formats/kit/terrain_formats_part.h"
#include "formats/scene/scene_settings.h"
#include "geometry/geometry_part.h"
#include "io/byte_writer.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"

namespace {
uint8_t Byte(float fraction) { return uint8_t(my_change_float_to_256_int(fraction)); }
void Bytes(const float rgb[3], uint8_t out[3]) {
  for (int k = 0; k < 3; ++k) out[k] = Byte(rgb[k]);
}
}  // namespace

// ---- primitives ------------------------------------------------------------------------

void TRwtddd::Put_LVector(uint64_t stream, const int32_t xyz[3]) {
  Out(stream).Array(xyz, 3);
}

// The point is scaled by the output factor first and then turned into Imagine's 32-bit fixed
// point. With noted set the conversion goes through pointsMoved, otherwise through the plain
// geometry routine; SetObjectDefaults passes false because an object's position is not a point of
// the model.
void TRwtddd::FVector_To_LVector(const tag_FVECTOR* in, int32_t out[3], bool noted) {
  tag_FVECTOR s{};
  vexa_->Io().Scale_FVector_By_OutFactor(&s, in);
  const double held[3] = {s.x, s.y, s.z};
  if (noted) return vexa_->Io().pointsMoved.Imagine_Fixed(held, out);
  for (int k = 0; k < 3; ++k) out[k] = TGeometryPart::Double_To_Imagine_Int32(held[k]);
}

// ---- which chunks make an object ---------------------------------------------------------

bool TRwtddd::Parent_Applies() const {
  // Needs both a valid remembered parent in the model and the scene setting that asks for it.
  // Otherwise the parent record is written with the name Parent, unit axes and a size of 32.
  return vexa_->currentModel->imagineParent.valid && vexa_->set.scene.useOriginalImagineParent;
}

// WriteTDDD asks this in its sizing pass and again in its writing pass, so the answer must not
// change between them, or the sizes in the header would not fit the data. The tests run in order:
// a record with edges but no faces depends on saveLines alone and is not saved as bare points when
// that is off.
bool TRwtddd::Qualifies(const tag_TDDD_DATA* r) const {
  const TVexaBase& v = *vexa_;
  if (r->vertexCount <= 0) return false;
  if (v.currentModel->demActive) return true;
  if (r->faceCount > 0) return true;
  if (r->edgeCount > 0) return v.set.out.saveLines != 0;
  return v.set.out.savePointCloud != 0;
}

// A chunk belongs to a record when it lies on the layer of the record's own chunk, has vertices,
// and carries the same part and split pass numbers.
bool TRwtddd::Matches(const tag_DXF_DATA* c, const tag_TDDD_DATA* r) const {
  const tag_DXF_LAYER* l = r->chunk ? r->chunk->layer : nullptr;
  return l && c->layer == l && c->vertexs && c->vertexCount > 0 && my_stricmp(c->layer->outName, l->outName) == 0 &&
         Chunk_Extra(c).tdddObject == r->part && Chunk_Extra(c).tdddGroup == r->splitPass;
}

// Points, edges, faces and face colours are all gathered through this walk, so they meet a
// record's chunks in one order and their running offsets hold. Parent and colour-layer records
// have no chunk, so f is not called for them.
template <class F>
void TRwtddd::For_Object_Chunks(const tag_TDDD_DATA* r, tag_DXF_DATA* first, F&& f) {
  tag_DXF_LAYER* l = r->chunk ? r->chunk->layer : nullptr;
  if (!l) return;
  For_Layer_Chunks(*vexa_, l, first, [&](tag_DXF_DATA* c) {
    if (Matches(c, r)) f(c);
  });
}

// ---- record set-up -----------------------------------------------------------------------

void TRwtddd::SetObjectDefaults(tag_TDDD_DATA* r, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  std::memset(r->position, 0, sizeof r->position);
  if (r->chunk) {
    // One box spans all chunks of the record, so seeded lives outside the walk and the first
    // vertex met sets both corners. If no vertex matches, the box stays zero and so does the
    // position.
    double lo[3] = {}, hi[3] = {};
    bool seeded = false;
    For_Object_Chunks(r, first, [&](tag_DXF_DATA* c) {
      for (int i = 0; i < c->vertexCount; ++i) {
        const tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
        const double xyz[3] = {p->x, p->y, p->z};
        for (int k = 0; k < 3; ++k) {
          if (!seeded || xyz[k] < lo[k]) lo[k] = xyz[k];
          if (!seeded || xyz[k] > hi[k]) hi[k] = xyz[k];
        }
        seeded = true;
      }
    });
    // The middle of the box, still in model units: an x range of 2 to 10 gives 6. The output
    // factor is applied in the conversion.
    tag_FVECTOR centre{};
    centre.x = (lo[0] + hi[0]) / 2, centre.y = (lo[1] + hi[1]) / 2, centre.z = (lo[2] + hi[2]) / 2;
    FVector_To_LVector(&centre, r->position, false);
  } else if (Parent_Applies()) {
    tag_FVECTOR at{};
    const double* p = m->imagineParent.position;
    at.x = p[0], at.y = p[1], at.z = p[2];
    FVector_To_LVector(&at, r->position, false);
  }
  // Later sources win: 1 to begin with, then the layer's colour number, then the cloud colour,
  // whose index is one-based (8 means pen 7). The clamp keeps the result usable as an index into
  // colorMap.
  int colour = 1;
  if (r->chunk && r->chunk->layer) colour = r->chunk->layer->origLD.colorNumber;
  if (r->colorLayer) colour = r->colorLayer->cloudColorIndex - 1;
  colour = std::clamp(colour, 0, 255);
  std::memcpy(r->color, v.colorMap[colour], 3);
  // Black, which Put_Object_Colours uses for the REFL and TRAN of a parent without remembered
  // colours.
  std::memset(r->parentReflectFilter, 0, 3);
}

// Each slot holds the data size of one sub-chunk and slot 19 the size of the whole DESC. Zero
// stands for a sub-chunk that is not written, so the conditions here must agree with those in the
// Put_ methods.
void TRwtddd::SetChunkSizes(tag_TDDD_DATA* r) {
  const int version = vexa_->Io().imagineVersion;
  const bool wide = version == 2;
  const bool parent = !r->chunk && !r->colorLayer;
  // head is the count field in front of a list, four bytes in the wide form and two otherwise.
  // Five faces take 6 * 5 + 2 = 32 bytes narrow and 12 * 5 + 4 = 64 wide.
  const int64_t n = r->vertexCount, e = r->edgeCount, f = r->faceCount, head = wide ? 4 : 2;
  // Slots 0 to 4 are NAME, SHAP, POSI, AXIS and SIZE, which have fixed sizes and are part of every
  // object.
  int64_t s[19] = {18, 4, 12, 36, 12};
  s[5] = n > 0 ? 12 * n + head : 0;
  s[6] = e > 0 ? (wide ? 8 : 4) * e + head : 0;
  s[7] = f > 0 ? (wide ? 12 : 6) * f + head : 0;
  s[8] = s[9] = s[10] = 4;
  s[11] = s[12] = s[13] = f > 0 ? 3 * f + head : 0;
  // Slots 14 and 15 are SPC1 and PRP1, slots 16 to 18 the MTTR, SPEC and PRP0 of version 0. The
  // parent has neither set, which matches the early return in SaveObject.
  if (!parent && version != 0) s[14] = 4, s[15] = 8;
  if (!parent && version == 0) s[16] = 2, s[17] = 2, s[18] = 6;
  int64_t total = 0;
  for (int k = 0; k < 19; ++k) {
    r->chunkSizes[k] = int32_t(s[k]);
    // A chunk costs its data, eight bytes of id and size, and a pad byte when the data is odd. The
    // narrow colour list of five faces is 17 bytes and counts as 26; a parent without points,
    // edges or faces comes to 158 in all.
    if (s[k] > 0) total += s[k] + 8 + (s[k] & 1);
  }
  r->chunkSizes[19] = int32_t(std::min<int64_t>(total, INT32_MAX));
}

// Neither size counts its chunk's own eight-byte header. The FORM holds the four bytes TDDD, the
// eight-byte OBJ header and the objects, which is why the caller passes objectSize + 12 for it.
void TRwtddd::WriteMainHeader(uint64_t stream, int64_t formSize, int64_t objectSize) {
  Out(stream).Chunk("FORM", formSize);
  Out(stream).Bytes("TDDD", 4);
  Out(stream).Chunk("OBJ ", objectSize);
}

// ---- one object --------------------------------------------------------------------------

void TRwtddd::Put_Colour_List(uint64_t stream, tag_TDDD_DATA* r, tag_DXF_DATA* first, int which) {
  TVexaBase& v = *vexa_;
  static const char* kIds[2][3] = {{"CLST", "RLST", "TLST"}, {"CLS2", "RLS2", "TLS2"}};
  const bool wide = v.Io().imagineVersion == 2;
  // Taken from SetChunkSizes and not worked out again, so what follows must add up to the count
  // field plus three bytes per face.
  const int size = r->chunkSizes[11 + which];
  Out(stream).Chunk(kIds[wide][which], size);
  if (wide)
    Out(stream).U32(uint32_t(r->faceCount));
  else
    Out(stream).U16(uint32_t(r->faceCount));
  const tag_DXF_LAYER* l = r->chunk ? r->chunk->layer : r->colorLayer;
  uint8_t fallback[3] = {};
  // The layer's own colour for this list; it stays black when there is no layer.
  if (l) Bytes(which == 0 ? l->origLD.diffuseRGB : which == 1 ? l->origLD.reflectionRGB : l->origLD.transparencyRGB, fallback);
  auto repeat = [&](const uint8_t rgb[3], int64_t count) {
    for (int64_t i = 0; i < count && v.errorCount == 0; ++i) Out(stream).Bytes(rgb, 3);
  };
  if (!r->chunk) {
    repeat(r->color, r->faceCount);
  } else if (v.currentModel->demActive) {
    repeat(fallback, r->faceCount);
  } else {
    // The nth colour belongs to the nth face, so chunks are walked just as they are for the face
    // list, and those without faces add nothing.
    For_Object_Chunks(r, first, [&](tag_DXF_DATA* c) {
      if (!c->faces || v.errorCount) return;
      const tag_CHUNK_EXTRA& x = Chunk_Extra(c);
      const uint8_t* own = which == 0 ? x.faceRGB : which == 1 ? x.faceReflect : x.faceFilter;
      // Colours held per face win. Without them the diffuse list takes the chunk's pen colour for
      // pens 1 to 255; pen 0 and the other two lists fall back to the layer's colour.
      if (own) {
        Out(stream).Bytes(own, 3 * int64_t(c->faceCount));
      } else if (which == 0 && c->pen > 0 && c->pen < 256) {
        repeat(v.colorMap[c->pen], c->faceCount);
      } else {
        repeat(fallback, c->faceCount);
      }
    });
  }
  // The count field is even, so the size is odd exactly when the face count is: five faces give 17
  // bytes and one zero follows. The pad is not part of the size stored for this list, but the DESC
  // total includes it.
  if (size & 1) Out(stream).U8(0);
}

// DESC, NAME, SHAP, POSI, AXIS and SIZE.
bool TRwtddd::Put_Object_Head(uint64_t stream, tag_TDDD_DATA* r) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  const bool parent = !r->chunk && !r->colorLayer;
  const bool remembered = parent && Parent_Applies();
  tag_DXF_LAYER* layer = r->chunk ? r->chunk->layer : r->colorLayer;

  Out(stream).Chunk("DESC", r->chunkSizes[19]);
  // Zeroed because NAME takes a flat 18 bytes from the buffer, so a short name is followed by
  // zeros.
  char name[120] = {};
  const char* from = name;
  if (parent) {
    my_strncpy(name, sizeof name, remembered ? m->imagineParent.name : "Parent", 79);
  } else {
    my_strcpy(name, sizeof name, layer ? layer->outName : "");
    if (r->part != 0) {
      char suffix[16];
      my_sprintf(suffix, sizeof suffix, ".%d", int(r->part));
      my_strcat(name, sizeof name, suffix);
    }
    const size_t n = std::strlen(name);
    // Seventeen characters and the terminator fill the 18 bytes. "UpperLeftArmSegment.12" has 22
    // characters, so the first five go and "LeftArmSegment.12" is written.
    if (n > 17) from = name + (n - 17);  // the end keeps the part number
    char text[200];
    my_sprintf(text, sizeof text, "Saving: %-19s points: %6d edges: %6d faces: %6d", from, r->vertexCount,
               r->edgeCount, r->faceCount);
    v.SetStatusbarText(text);
  }
  Out(stream).Chunk("NAME", 18);
  Out(stream).Bytes(from, 18);
  Out(stream).Chunk("SHAP", 4);
  Out(stream).U16(2);
  Out(stream).U16(0);
  v.Model().CheckCancelAbort();
  if (v.errorCount) return false;
  Out(stream).Chunk("POSI", 12);
  Put_LVector(stream, r->position);
  // Axes and size become fixed point without the output factor that FVector_To_LVector applies to
  // points and positions.
  auto fixed = [&](const double xyz[3]) {
    int32_t l[3];
    for (int k = 0; k < 3; ++k) l[k] = TGeometryPart::Double_To_Imagine_Int32(xyz[k]);
    Put_LVector(stream, l);
  };
  static const double kAxes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  static const double kSize[3] = {32, 32, 32};
  Out(stream).Chunk("AXIS", 36);
  fixed(remembered ? m->imagineParent.xAxis : kAxes[0]);
  fixed(remembered ? m->imagineParent.yAxis : kAxes[1]);
  fixed(remembered ? m->imagineParent.zAxis : kAxes[2]);
  Out(stream).Chunk("SIZE", 12);
  fixed(remembered ? m->imagineParent.size : kSize);
  v.Model().CheckCancelAbort();
  return v.errorCount == 0;
}

// Points, edges and faces (PNTS/PNT2, EDGE/EDG2, FACE/FAC2).
bool TRwtddd::Put_Object_Geometry(uint64_t stream, tag_TDDD_DATA* r, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  const bool wide = v.Io().imagineVersion == 2;
  const bool grid = v.currentModel->demActive != 0;
  // Points: chunks with faces, then lines, then bare points; edges and
  // faces take their offsets from that order.
  auto inOrder = [&](auto&& each) {
    // Each chunk falls into exactly one of the three groups, as the tests exclude one another. A
    // group whose setting is off leaves its points out altogether.
    For_Object_Chunks(r, first, [&](tag_DXF_DATA* c) {
      if (c->faces) each(c);
    });
    if (v.set.out.saveLines)
      For_Object_Chunks(r, first, [&](tag_DXF_DATA* c) {
        if (!c->faces && c->edges) each(c);
      });
    if (v.set.out.savePointCloud)
      For_Object_Chunks(r, first, [&](tag_DXF_DATA* c) {
        if (!c->faces && !c->edges) each(c);
      });
  };
  if (r->chunkSizes[5] > 0) {
    Out(stream).Chunk(wide ? "PNT2" : "PNTS", r->chunkSizes[5]);
    wide ? Out(stream).U32(uint32_t(r->vertexCount)) : Out(stream).U16(uint32_t(r->vertexCount));
    if (grid) {
      v.TerrainFormats().aka_Write_Vertexs_From_DEM(stream);
    } else if (r->colorLayer) {
      // The cloud index is one-based, and the pen is checked against 0 to 255 before it indexes
      // the per-pen vertex lists.
      const int pen = r->colorLayer->cloudColorIndex - 1;
      if (pen >= 0 && pen < 256 && v.Io().cloudPenVertices[pen])
        for (int i = 0; i < v.Io().cloudPenFills[pen] && v.errorCount == 0; ++i) {
          int32_t l[3];
          FVector_To_LVector(v.Io().cloudPenVertices[pen][i], l);
          Put_LVector(stream, l);
        }
    } else {
      inOrder([&](tag_DXF_DATA* c) {
        if (v.errorCount == 0) v.Io().WritePoints(stream, c, 0, 0);
      });
    }
    if (v.errorCount) return false;
  }
  // Edges and faces need a chunk: a colour-layer record writes its points and no mesh.
  if (r->chunk && r->chunkSizes[6] > 0) {
    Out(stream).Chunk(wide ? "EDG2" : "EDGE", r->chunkSizes[6]);
    wide ? Out(stream).U32(uint32_t(r->edgeCount)) : Out(stream).U16(uint32_t(r->edgeCount));
    if (grid) {
      v.TerrainFormats().aka_Write_Edges_From_DEM(stream);
    } else {
      // An edge numbers the points of its own chunk, while the file numbers those of the whole
      // object. If the chunk before wrote 4 points, edge 0-1 of this one goes out as 4-5.
      int64_t offset = 0;
      auto edges = [&](tag_DXF_DATA* c) {
        for (int i = 0; c->edges && i < c->edgeCount && v.errorCount == 0; ++i) {
          const tag_EDGE* e = Get_Edge(c->edges, i);
          const int64_t a = e->startVertex + offset, b = e->endVertex + offset;
          wide ? (Out(stream).U32(uint32_t(a)), Out(stream).U32(uint32_t(b)))
               : (Out(stream).U16(uint32_t(a)), Out(stream).U16(uint32_t(b)));
        }
        // Added for a chunk without edges as well, because its points are in the list all the
        // same.
        offset += c->vertexCount;
      };
      // This must repeat the order of the point list, chunks with faces and then lines. Bare
      // points can be left out, since they come last and have no edges to shift.
      For_Object_Chunks(r, first, [&](tag_DXF_DATA* c) {
        if (c->faces) edges(c);
      });
      if (v.set.out.saveLines)
        For_Object_Chunks(r, first, [&](tag_DXF_DATA* c) {
          if (!c->faces && c->edges) edges(c);
        });
    }
    if (v.errorCount) return false;
  }
  if (r->chunk && r->chunkSizes[7] > 0) {
    Out(stream).Chunk(wide ? "FAC2" : "FACE", r->chunkSizes[7]);
    wide ? Out(stream).U32(uint32_t(r->faceCount)) : Out(stream).U16(uint32_t(r->faceCount));
    if (grid) {
      v.TerrainFormats().aka_Write_Faces_From_DEM(stream);
    } else {
      // Faces here name edges, not points, so this offset counts edges. After a chunk of 5 edges,
      // a face edge 2 becomes 7. Line-only chunks do not matter, as their edges follow those of
      // all chunks with faces.
      int64_t offset = 0;
      For_Object_Chunks(r, first, [&](tag_DXF_DATA* c) {
        if (!c->faces) return;
        for (int i = 0; i < c->faceCount && v.errorCount == 0; ++i) {
          const tag_CONNECT* f = Get_Connect(c->faces, i);
          for (int k = 0; k < 3; ++k)
            wide ? Out(stream).U32(uint32_t(f->edges[k] + offset)) : Out(stream).U16(uint32_t(f->edges[k] + offset));
        }
        offset += c->edgeCount;
      });
    }
    if (v.errorCount) return false;
  }
  return true;
}

// COLR, REFL, TRAN (and SPC1), then the per-face colour lists.
bool TRwtddd::Put_Object_Colours(uint64_t stream, tag_TDDD_DATA* r, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  const bool parent = !r->chunk && !r->colorLayer;
  const bool remembered = parent && Parent_Applies();
  tag_DXF_LAYER* layer = r->chunk ? r->chunk->layer : r->colorLayer;
  tag_LAYERDATA* material = layer ? &layer->origLD : nullptr;
  uint8_t rgb[3] = {};
  // The colour is the parent's own bytes where given, else the layer's material, else black.
  auto colour = [&](const char* id, const float* fromMaterial, const uint8_t* forParent) {
    Out(stream).Chunk(id, 4);
    // Specular has no colour of the parent's own.
    if (parent && forParent)
      std::memcpy(rgb, forParent, 3);
    else if (material)
      Bytes(fromMaterial, rgb);
    else
      std::memset(rgb, 0, 3);
    // The leading zero byte makes up the size of four together with the colour.
    Out(stream).U8(0);
    Out(stream).Bytes(rgb, 3);
  };
  const tag_IMAGINE_PARENT& ip = v.currentModel->imagineParent;
  colour("COLR", material ? material->diffuseRGB : nullptr, remembered ? ip.color : r->color);
  v.Model().CheckCancelAbort();
  colour("REFL", material ? material->reflectionRGB : nullptr, remembered ? ip.reflect : r->parentReflectFilter);
  colour("TRAN", material ? material->transparencyRGB : nullptr, remembered ? ip.filter : r->parentReflectFilter);
  // The same condition gives slot 14 its size in SetChunkSizes; the two must change together.
  if (!parent && v.Io().imagineVersion != 0) {
    colour("SPC1", material ? material->specularRGB : nullptr, nullptr);
    v.Model().CheckCancelAbort();
  }
  if (v.errorCount) return false;
  // The lists have a size in slots 11 to 13 only when there are faces. All three are written then,
  // even where they merely repeat one colour.
  if (r->faceCount > 0)
    for (int which = 0; which < 3 && v.errorCount == 0; ++which) Put_Colour_List(stream, r, first, which);
  return v.errorCount == 0;
}

// PRP1 for Imagine 2 and later; MTTR, SPEC and PRP0 before.
void TRwtddd::Put_Object_Properties(uint64_t stream, tag_DXF_LAYER* layer) {
  TVexaBase& v = *vexa_;
  tag_LAYERDATA* material = layer ? &layer->origLD : nullptr;
  if (v.Io().imagineVersion != 0) {
    // These bytes stand when the record has no layer to take a material from.
    uint8_t p[8] = {255, 0, 0, 0, 0, 0, 0, 0};
    if (material) {
      // The bounded value is stored back into the layer, so saving can change the material. A
      // refraction that is not finite becomes 1, and the limit of 3.55 is the largest that fits
      // the byte below.
      material->refraction = std::clamp(std::isfinite(material->refraction) ? material->refraction : 1.0f, 1.0f, 3.55f);
      p[0] = Byte(material->dithering);
      p[1] = Byte(material->hardness);
      p[2] = Byte(material->roughness);
      p[3] = Byte(v.Io().Shininess_Within(layer, 1));  // a byte of 0 to 1
      // Hundredths above 1, with 0.01 of slack against truncation. The float nearest 1.67 lies
      // just under it and would give 66 if a full 100 were taken off; with 99.99 it gives 67. The
      // ends 1 and 3.55 give 0 and 255.
      p[4] = uint8_t(int(double(material->refraction) * 100.0 - 99.99));
      p[5] = material->iobQuickdraw != 0;
      p[6] = material->smooth != 0;
      p[7] = material->iobGenlock != 0;
    }
    Out(stream).Chunk("PRP1", 8);
    Out(stream).Bytes(p, 8);
    return;
  }
  uint8_t mttr[2] = {}, spec[2] = {}, prp0[6] = {255, 0, 0, 0, 0, 0};
  if (material) {
    const double ir = material->refraction;
    const double kTypes[4] = {1.0, double(1.33f), double(1.67f), 2.0};
    // Type 4 stands when the refraction matches none of the four listed values; a match to within
    // a millionth gives its index, so 1.33 is type 1.
    mttr[0] = 4;
    for (int t = 0; t < 4; ++t)
      if (std::fabs(ir - kTypes[t]) < 0.000001) {
        mttr[0] = uint8_t(t);
        break;
      }
    // Hundredths above 1, so 1.5 gives 50. The clamp keeps a huge value within the range of int
    // before the conversion.
    mttr[1] = uint8_t(int(std::clamp((ir - 1.0) * 100.0, -1e9, 1e9)));
    if (material->specularRGB[0] <= 1.0f) {
      uint8_t s[3];
      Bytes(material->specularRGB, s);
      spec[0] = uint8_t((s[0] * 65536 + s[1] * 256 + s[2]) / 273);
    } else {
      spec[0] = 255;
    }
    spec[1] = uint8_t(std::min(int(Byte(material->hardness)), 31));
    prp0[0] = Byte(material->dithering);
    prp0[1] = Byte(material->roughness);
    prp0[2] = 0;
    // Inverted compared with PRP1: a smooth material stores 0 here and 1 there.
    prp0[3] = material->smooth ? 0 : 1;
    // A flag rather than a level: it is set from byte value 128 upwards.
    prp0[4] = Byte(material->shininess) > 127;
    prp0[5] = material->iobQuickdraw != 0;
  }
  Out(stream).Chunk("MTTR", 2);
  Out(stream).Bytes(mttr, 2);
  Out(stream).Chunk("SPEC", 2);
  Out(stream).Bytes(spec, 2);
  Out(stream).Chunk("PRP0", 6);
  Out(stream).Bytes(prp0, 6);
}

// SetObjectDefaults and SetChunkSizes must have run on the record before, since position, colours
// and sizes are read from it. Each step returns false once errorCount is set, and the rest of the
// object is then left out.
void TRwtddd::SaveObject(uint64_t stream, tag_TDDD_DATA* r, tag_DXF_DATA* first) {
  if (!Put_Object_Head(stream, r) || !Put_Object_Geometry(stream, r, first) || !Put_Object_Colours(stream, r, first))
    return;
  // The parent object carries no material properties.
  if (!r->chunk && !r->colorLayer) return;
  tag_DXF_LAYER* layer = r->chunk ? r->chunk->layer : r->colorLayer;
  Put_Object_Properties(stream, layer);
}

// ---- the file ----------------------------------------------------------------------------

void TRwtddd::WriteTDDD(const char* path, tag_TDDD_DATA* head, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  v.lastWriteResult = 0;
  v.errorCount = 0;
  if (!path || !*path || !head) return;
  // Only version 2 has the wide form; the others share the first row of limits. Columns 1 to 3
  // hold the limits for points, edges and faces.
  const int cls = v.Io().imagineVersion == 2 ? 2 : 1;
  for (tag_DXF_DATA* c = first; c; c = c->next) {
    // Chunks on hidden layers, or on none, cannot cause a refusal.
    if (!c->layer || !c->layer->display) continue;
    const int64_t counts[3] = {c->vertexCount, c->edgeCount, c->faceCount};
    static const char* kTexts[3] = {"Layer: %s\nToo Many Points\nPoints = %lld", "Layer: %s\nToo Many Edges\nEdges = %lld",
                                    "Layer: %s\nToo Many Faces\nFaces = %lld"};
    // All three counts of a chunk are checked before the return below, so one chunk can bring up
    // to three messages.
    for (int k = 0; k < 3; ++k)
      if (counts[k] > v.tdddMaximums[cls][k + 1]) {
        // Quiet runs hear of it too: a refusal without a word looks like success.
        char what[300], text[1200];
        my_sprintf(what, sizeof what, kTexts[k], c->layer->outName, (long long)counts[k]);
        my_sprintf(text, sizeof text, "%s\n%s; an Imagine object holds at most %d.\nNothing was written.", path, what,
                   v.tdddMaximums[cls][k + 1]);
        v.aka_MessageBox(text, "Write File", MB_ICONINFORMATION);
        ++v.errorCount;
      }
    if (v.errorCount) return;
  }

  // Sizes first: the header carries them.
  int64_t sum = 0;
  if (v.set.scene.writeParent) {
    SetObjectDefaults(head, first);
    SetChunkSizes(head);
    // Sixteen more per object: eight for the DESC header and eight for one empty TOBJ. The bare
    // parent of 158 bytes thus counts as 174. The second pass must write exactly one TOBJ per
    // object for this sum to hold.
    sum = head->chunkSizes[19] + 16;
  }
  // head is the parent's record, so the walk starts after it even when no parent is written.
  for (tag_TDDD_DATA* r = head->next; r && v.errorCount == 0; r = r->next) {
    if (!Qualifies(r)) continue;
    SetObjectDefaults(r, first);
    SetChunkSizes(r);
    sum += r->chunkSizes[19] + 16;
    v.Model().CheckCancelAbort();
  }
  if (v.errorCount) return;
  // The 12 bytes are TDDD and the OBJ header, and the FORM size field has 32 bits. The check comes
  // before the file is opened, so a refusal leaves a file already at that path alone.
  if (sum + 12 > int64_t(UINT32_MAX)) {
    char text[1200];
    my_sprintf(text, sizeof text,
               "%s\nThe model is too large for an Imagine file: it would take %lld bytes, and an Imagine file holds "
               "at most %lld.\nNothing was written.",
               path, (long long)(sum + 12), (long long)UINT32_MAX);
    v.aka_MessageBox(text, "Write File", MB_ICONWARNING);
    ++v.errorCount;
    return;
  }
  TExportScope out(v);
  out.Set(v.exportFileKind, int(kKindImagine));
  if (!out.Open(path)) return;
  const uint64_t stream = out.Handle();
  WriteMainHeader(stream, sum + 12, sum);
  if (v.errorCount) return;
  // open counts the objects of the current layer still to be closed, without the root. It starts
  // at -1 so that, when no parent is written, the first object saved brings it to 0 and serves as
  // the root itself.
  int open = -1, written = 0;
  if (v.set.scene.writeParent) {
    SaveObject(stream, head, first);
    Mesh_OutMsg(v, "Saving TDDD: parent");
    open = 0;
    written = 1;
  }
  for (tag_TDDD_DATA* r = head->next; r && v.errorCount == 0; r = r->next) {
    if (Qualifies(r)) {
      Mesh_OutMsg(v, "Saving:                     points:        edges:        faces:");
      SaveObject(stream, r, first);
      ++open;
      ++written;
    }
    if (v.errorCount) break;
    // Tested for skipped records too, because the last record of a layer may be one that does not
    // qualify. With written at 0 the branch must not run: it would set open to 0 and the first
    // object would no longer count as the root.
    if (written > 1 && (!r->next || r->next->layerNumber != r->layerNumber)) {
      // One TOBJ per open object takes the nesting back to the root. With a parent, a layer of two
      // parts and a layer of one, 2 and 1 are written here and the root's follows at the end: four
      // for four objects.
      for (; open > 0 && v.errorCount == 0; --open) Out(stream).Chunk("TOBJ", 0);
      open = 0;
    }
  }
  // Closes the root, whether that is the parent or the first object saved.
  if (written > 0 && v.errorCount == 0) Out(stream).Chunk("TOBJ", 0);
  // The saved name changes only after a write without errors.
  if (v.lastWriteResult >= 0 && v.errorCount == 0) my_strcpy(Mesh_SavedFileName(v), 260, path);
  out.Close();
}
