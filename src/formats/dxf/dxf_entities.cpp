// The ENTITIES and BLOCKS reader: group values into the common record, one
// builder per entity, and the merging of each built entity into an earlier
// chunk of the same layer, block, colour and kind.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <type_traits>

#include "formats/dxf/dxf_internal.h"
#include "formats/dxf/dxf_settings.h"
#include "formats/dxf/rwdxf.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/storage_part.h"

int64_t Dxf_Int64(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  bool neg = false;
  if (*p == '-' || *p == '+') neg = *p++ == '-';
  int64_t v = 0;
  while (*p >= '0' && *p <= '9') {
    if (v < (int64_t(1) << 40)) v = v * 10 + (*p - '0');
    ++p;
  }
  return neg ? -v : v;
}

void Dxf_Error(TVexaBase& v, const char* text) {
  ++v.errorCount;
  // Quiet runs get it on stderr, and as the reason the read failed.
  v.aka_MessageBox(text, "Reading DXF File", MB_OK);
}

namespace {
bool TextLike(int e) {
  return e == kDxfText || e == kDxfShape || e == kDxfAttdef || e == kDxfAttrib || e == kDxfViewport ||
         e == kDxfDimension || e == kDxfMText;
}

void PutName(char* field, const char* value) { my_strcpy(field, 80, value); }


// The first non-empty value of a text group.
void PutText(TVexaBase& v, char*& field, int32_t& length, const char* value) {
  if (field || !*value) return;
  size_t n = std::strlen(value);
  field = v.Storage().Alloc_charArray(int(n + 1));
  if (!field) return;
  std::memcpy(field, value, n + 1);
  length = int32_t(n + 1);
}
}  // namespace

// ---- layer names ----------------------------------------------------------------------------

void TRwdxf::Put_Layer_Name(const char* value) {
  tag_DXF_COMMON& c = vexa_->currentModel->dxfCommon;
  layerGiven_ = value;
  my_strncpy(c.currentLayerName, sizeof c.currentLayerName, value, sizeof c.currentLayerName - 1);
  c.currentLayerName[sizeof c.currentLayerName - 1] = 0;
}

tag_DXF_LAYER* TRwdxf::Named_Layer() {
  const std::string held = vexa_->currentModel->dxfCommon.currentLayerName;
  // A record kept since holds the name cut to its field: the whole one is
  // the name last put when that begins so.
  const bool whole = layerGiven_ == held || (held.size() == 79 && layerGiven_.compare(0, held.size(), held) == 0);
  return vexa_->Layers().Find_Layer_Given(kLayerByName, whole ? layerGiven_ : held);
}

// ---- one group ------------------------------------------------------------------------------

void TRwdxf::Store_Group(int entity, tag_DXF_DATA* chunk) {
  TVexaBase& v = *vexa_;
  tag_DXF_COMMON& c = v.currentModel->dxfCommon;
  const int code = groupCode;
  const char* value = v.lineBuffer;
  if (code >= 0 && code <= 9) {
    switch (code) {
      case 1:
        if (TextLike(entity)) PutText(v, c.text1, c.text1Length, value);
        break;
      case 2:
        if (entity == kDxfInsert || entity == kDxfDimension)
          PutName(c.blockName, value);
        else if (TextLike(entity))
          PutText(v, c.text2, c.text2Length, value);
        break;
      case 3:
        if (TextLike(entity)) PutText(v, c.text3, c.text3Length, value);
        break;
      case 6: PutName(c.lineTypeName, value); break;
      case 7: PutName(c.styleName, value); break;
      case 8: Put_Layer_Name(value); break;
      default: break;
    }
    return;
  }
  if ((code >= 10 && code <= 59) || (code >= 210 && code <= 239)) {
    const double d = my_atof_d(value);
    if (entity == kDxfSpline) {
      auto grow = [&](auto* array, int32_t& count, int32_t capacity) {
        // Values past the stated capacity are dropped.
        using T = std::remove_pointer_t<decltype(array)>;
        if (!array || count >= capacity) return static_cast<T*>(nullptr);
        return array + count++;
      };
      if (code == 40) {
        if (double* k = grow(c.knots, c.knotCount, c.knotCapacity)) *k = d;
        return;
      }
      if (code == 10) {
        if (tag_DXF_POINT3* p = grow(c.controlPoints, c.controlCount, c.controlCapacity)) p->x = d;
        return;
      }
      if ((code == 20 || code == 30) && c.controlPoints && c.controlCount > 0) {
        (code == 20 ? c.controlPoints[c.controlCount - 1].y : c.controlPoints[c.controlCount - 1].z) = d;
        return;
      }
      if (code == 11) {
        if (tag_DXF_POINT3* p = grow(c.fitPoints, c.fitCount, c.fitCapacity)) p->x = d;
        return;
      }
      if ((code == 21 || code == 31) && c.fitPoints && c.fitCount > 0) {
        (code == 21 ? c.fitPoints[c.fitCount - 1].y : c.fitPoints[c.fitCount - 1].z) = d;
        return;
      }
      if (code == 12 || code == 22 || code == 32) {
        (code == 12 ? c.startTangent.x : code == 22 ? c.startTangent.y : c.startTangent.z) = d;
        return;
      }
      if (code == 13 || code == 23 || code == 33) {
        (code == 13 ? c.endTangent.x : code == 23 ? c.endTangent.y : c.endTangent.z) = d;
        return;
      }
      if (code >= 42 && code <= 44) {
        c.splineTolerances[code - 42] = d;
        return;
      }
      if (code == 41 || code == 20 || code == 30 || code == 21 || code == 31) return;
    }
    if (code <= 16 || (code >= 20 && code <= 26) || (code >= 30 && code <= 36)) {
      const int k = code % 10;
      const int axis = code / 10 - 1;
      if (entity == kDxfPolyline && code == 30) {
        c.elevation = d;
        return;
      }
      double* p = axis == 0 ? &c.points[k].x : axis == 1 ? &c.points[k].y : &c.points[k].z;
      *p = d;
      return;
    }
    if (code == 38) c.elevation = d;
    else if (code == 39) c.thickness = d;
    else if (code >= 40 && code <= 45) c.reals[code - 40] = d;
    else if (code >= 50 && code <= 53) c.angles[code - 50] = d;
    else if (code == 210) c.extrusion.x = d, c.extrusionSet = 1;
    else if (code == 220) c.extrusion.y = d, c.extrusionSet = 1;
    else if (code == 230) c.extrusion.z = d, c.extrusionSet = 1;
    return;
  }
  if (code >= 60 && code <= 79) {
    const int u16 = int(uint16_t(Dxf_Int64(value)));
    switch (code) {
      case 60: c.int60 = u16; break;
      case 62:
        c.int62 = u16;
        // 256 is "by layer": the layer's own colour.
        if (chunk) chunk->pen = u16 == 256 ? 0 : (u16 > 255 ? 255 : u16);
        break;
      case 66: c.int66 = u16; break;
      case 67: c.int67 = u16; break;
      case 68: c.int68 = u16; break;
      case 69: c.int69 = u16; break;
      case 70:
        if (entity == kDxfPolyline || entity == kDxfLwPolyline)
          c.polylineFlags = u16;
        else if (entity == kDxfSpline)
          c.splineFlags = u16;
        else
          c.int70 = u16;
        break;
      case 71:
        if (entity == kDxfSpline) c.splineDegree = u16;
        else c.int71 = u16;
        break;
      case 72:
        if (entity == kDxfSpline) {
          // A second capacity group is not allowed to re-size the array.
          if (!c.knots && u16 > 0) {
            c.knots = v.Storage().Alloc_doubleArray(u16);
            if (c.knots) c.knotCapacity = u16;
          }
        } else {
          c.int72 = u16;
        }
        break;
      case 73:
        if (entity == kDxfSpline && !c.controlPoints && u16 > 0) {
          c.controlPoints = Model_New<tag_DXF_POINT3>(u16);
          if (c.controlPoints) c.controlCapacity = u16;
          else ++v.errorCount;
        }
        break;
      case 74:
        if (entity == kDxfSpline && !c.fitPoints && u16 > 0) {
          c.fitPoints = Model_New<tag_DXF_POINT3>(u16);
          if (c.fitPoints) c.fitCapacity = u16;
          else ++v.errorCount;
        }
        break;
      case 75: c.int75 = u16; break;
      default: break;
    }
    return;
  }
  if (code >= 90 && code <= 99) {
    if (code == 90) c.int90 = Dxf_Int(value);
  }
}

// ---- the section body -----------------------------------------------------------------------

void TRwdxf::Clear_Face_Vertices(bool release) {
  if (pointArray_) vexa_->Storage().Free_Vertex_Array(pointArray_);
  pointArray_ = nullptr;
  pointCount_ = 0;
  if (release) {
    std::vector<tag_DXF_POINT3>().swap(facePoints_);
    std::vector<std::array<uint32_t, 4>>().swap(faceCorners_);
  } else {
    facePoints_.clear();
    faceCorners_.clear();
  }
  faceOtherRaised_ = false;
}

namespace {
// Vertex groups of a polyline VERTEX or an LWPOLYLINE vertex.
bool VertexGroup(tag_DXF_VERTEX* p, int code, const char* value, bool polyface) {
  switch (code) {
    case 10: p->position[0] = my_atof_d(value); return true;
    case 20: p->position[1] = my_atof_d(value); return true;
    case 30: p->position[2] = my_atof_d(value); return true;
    case 40: p->startWidth = my_atof_d(value); return true;
    case 41: p->endWidth = my_atof_d(value); return true;
    case 42:
      p->bulge = my_atof_d(value);
      if (p->bulge != 0.0) p->bulgeSet = 1;
      return true;
    case 50: p->tangent = my_atof_d(value); return true;
    case 70: p->flags = uint16_t(Dxf_Int64(value)); return true;
    case 71: case 72: case 73: case 74: {
      if (!polyface) return false;
      // Read in 32 bits so that the sign (a hidden edge) is seen.
      int64_t k = Dxf_Int64(value);
      k = k < INT32_MIN ? INT32_MIN : k > INT32_MAX ? INT32_MAX : k;
      p->hiddenEdges[code - 71] = k < 0 ? 1 : 0;
      p->faceIndexes[code - 71] = uint32_t(k < 0 ? -k : k);
      return true;
    }
    default: return false;
  }
}
}  // namespace

void TRwdxf::Read_DXF_Entities(uint64_t stream, int pass) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  EntityScan s;
  s.stream = stream;
  s.pass = pass;
  s.keep = m->dxfToDxfMode != 0;
  s.work = &m->templateDXF;
  s.fileSize = inBuffer.base ? inBuffer.size : v.inputFileSize;
  Blank_Chunk(s.work);
  // The partner index is good for this section only: chunks may be freed after it.
  End_Partners();
  // Pieces gathered for the main list wait until the file is closed
  // (Read_DXF_File), so that its buffer and the joined arrays are not held
  // at once.
  struct EndAtExit {
    TRwdxf& reader;
    bool now;
    ~EndAtExit() {
      if (now) reader.End_Partners();
    }
  } endAtExit{*this, pass == 0};
  struct FreeFaceVertices {
    TRwdxf& reader;
    ~FreeFaceVertices() {
      reader.Clear_Face_Vertices(true);
      Dxf_Free_Kept_Arrays(*reader.vexa_);
    }
  } freeFaceVertices{*this};
  Clear_Face_Vertices(false);

  if (!Read_Code(stream)) return;
  while (!At_End() && v.errorCount == 0) {
    GetGroupType(stream);
    s.entity = currentEntity;
    s.endMarker = s.entity < 0 && std::strcmp(v.lineBuffer, "EOF") == 0;
    if (s.entity == kDxfEndsec || At_End()) return;
    s.skip = false;
    // An entity of a BLOCKS section before its first BLOCK has nowhere to go.
    s.homeless = pass == 0 && !s.block && s.entity != kDxfBlock;
    Scan_Open_Entity(s);
    if (v.errorCount) return;
    if (s.entity == kDxfVertex) {
      if (!Scan_Start_Vertex(s)) return;
    } else if (s.entity == kDxfSeqend) {
      Scan_End_Polyline(s);
    } else if (!s.skip) {
      Scan_Blank_Entity(s);
    }
    Scan_Read_Groups(s);
    if (v.errorCount) return;
    if (s.entity == kDxfVertex && s.vertex == &faceVertex_) {
      if (!Scan_Keep_Face_Vertex()) return;
      s.vertex = nullptr;
    }
    if (s.skip || s.entity == kDxfVertex || s.entity == kDxfBlock) continue;
    if (!Scan_Finish_Entity(s)) return;
  }
}

int64_t TRwdxf::Scan_Position(const EntityScan& s) {
  return inBuffer.base ? inBuffer.position : vexa_->Io().MyFileTell(s.stream, nullptr);
}

// The entity gets a chunk of its own, or the working chunk when it is built
// at once.
void TRwdxf::Scan_Own_Chunk(EntityScan& s) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (s.homeless) {
    s.skip = true;
    return;
  }
  if (s.keep || m->dxfExtrude || (s.entity == kDxfInsert && s.pass == 0)) {
    s.chunk = v.Storage().Alloc_DXF_Data(s.pass, s.block, nullptr);
    if (!s.chunk) return;
  } else {
    s.chunk = s.work;
    s.chunk->block = s.block;
    ++m->dxfCount;
  }
  s.chunk->entityType = s.entity;
  s.readFlag = s.layerLookup = true;
}

// What the entity's first group (its name) starts; errors leave the core's
// error counter set.
void TRwdxf::Scan_Open_Entity(EntityScan& s) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  switch (s.entity) {
    case kDxfBlock:
      if (s.pass != 0) {
        s.skip = true;
        break;
      }
      s.block = v.Storage().Alloc_DXF_Block();
      if (!s.block) {
        ++v.errorCount;
        return;
      }
      s.chunk = nullptr;
      s.readFlag = s.layerLookup = s.unnamedBlock = true;
      break;
    case kDxfEndblk: s.readFlag = false; s.skip = true; break;
    case kDxfInsert:
      ++m->dxfInsertCount;
      if (s.pass == 0 || s.keep) {
        Scan_Own_Chunk(s);
      } else if (s.homeless) {
        s.skip = true;
      } else {
        s.chunk = nullptr;
        s.readFlag = true;
      }
      break;
    case kDxfPolyline:
      s.polylineState = 1;
      s.vertexCounter = -1;
      Scan_Own_Chunk(s);
      break;
    case kDxfLwPolyline:
      s.lwPolyline = true;
      s.vertexCounter = -1;
      Scan_Own_Chunk(s);
      break;
    case kDxfVertex: break;
    case kDxfSeqend: s.skip = true; break;
    case kDxf3DSolid: case kDxfRegion: case kDxfBody:
      acisFound = 1;
      s.chunk = nullptr;
      s.skip = true;
      break;
    case -1: s.chunk = nullptr; s.skip = true; break;
    default: Scan_Own_Chunk(s); break;
  }
}

// A VERTEX of the polyline at hand: the first one decides between a mesh and
// a polyline or polyface; polyface records go to faceVertex_. False when a
// vertex cannot be had.
bool TRwdxf::Scan_Start_Vertex(EntityScan& s) {
  TVexaBase& v = *vexa_;
  tag_DXF_COMMON& c = v.currentModel->dxfCommon;
  if (!s.readFlag || s.polylineState == 0) {
    s.skip = true;
    return true;
  }
  if (s.vertexCounter == -1) {
    if (c.int71 && c.int72 && (c.polylineFlags & (8 | 16))) {
      c.meshKind = 4;
      if (s.chunk) s.chunk->vertexCount = int32_t(std::min<int64_t>(int64_t(c.int71) * c.int72, INT32_MAX));
    } else {
      c.meshKind = 3;
      s.polylineState = 2;
      // A polyface mesh gives its counts of points and faces first: the
      // lists get their room once instead of growing by copies. Each
      // VERTEX takes at least 16 bytes of the file, which bounds the room.
      if ((c.polylineFlags & 64) && !s.keep && !s.insertAttributes && facePoints_.empty() && faceCorners_.empty()) {
        const int64_t most = std::max<int64_t>(s.fileSize - Scan_Position(s), 0) / 16 + 1;
        const int64_t points = std::clamp<int64_t>(s.meshCounts[0], 0, std::min<int64_t>(most, INT32_MAX));
        if (points > 0) {
          pointArray_ = v.Storage().Alloc_Vertex_Array(int(points));
          if (!pointArray_) return false;
          pointPages_.Start(pointArray_->block, uint64_t(points) * sizeof(tag_FVECTOR), uint64_t(256) << 10);
        }
        try {
          faceCorners_.reserve(size_t(std::clamp<int64_t>(s.meshCounts[1], 0, most)));
        } catch (const std::bad_alloc&) {
        }
      }
    }
    s.vertexCounter = 0;
  }
  if (s.polylineState == 2 && (c.polylineFlags & 64) && !s.keep && !s.insertAttributes) {
    faceVertex_ = {};
    s.vertex = &faceVertex_;
  } else {
    s.vertex = v.Storage().Alloc_DXF_Vertex();
    if (!s.vertex) return false;
  }
  s.vertex->startWidth = s.vertex->endWidth = -1.0;
  ++s.vertexCounter;
  return true;
}

// SEQEND: the collected polyline is built (or kept), with the elevation put
// into its points when they all lie at z 0.
void TRwdxf::Scan_End_Polyline(EntityScan& s) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  tag_DXF_COMMON& c = m->dxfCommon;
  tag_DXF_DATA*& chunk = s.chunk;
  if (s.polylineState && chunk) {
    if (std::fabs(c.elevation) > 1e-12) {
      bool flat = true;
      for (tag_DXF_VERTEX* p = c.firstVertex; p; p = p->next)
        if (std::fabs(p->position[2]) > 1e-12) flat = false;
      for (const tag_DXF_POINT3& p : facePoints_)
        if (std::fabs(p.z) > 1e-12) flat = false;
      tag_FVECTOR* const points = pointArray_ ? static_cast<tag_FVECTOR*>(pointArray_->block) : nullptr;
      for (int i = 0; i < pointCount_; ++i)
        if (std::fabs(points[i].z) > 1e-12) flat = false;
      if (faceOtherRaised_) flat = false;
      if (flat) {
        for (tag_DXF_VERTEX* p = c.firstVertex; p; p = p->next) p->position[2] = c.elevation;
        for (tag_DXF_POINT3& p : facePoints_) p.z = c.elevation;
        for (int i = 0; i < pointCount_; ++i) points[i].z = c.elevation;
      }
      c.elevation = 0;
    }
    if (s.keep) {
      if (chunk->entityType == kDxfPolyline) {
        c.entityCode = kDxfPolyline;
        c.int68 = s.polylineState;
        To_DXF_Special(chunk, kSpecialPolyline);
      }
    } else if (!s.insertAttributes) {
      c.entityCode = kDxfPolyline;
      if (s.polylineState == 1)
        Do_Polymesh(chunk);
      else if (c.polylineFlags & 64)
        Do_Polyface(chunk);
      else
        Do_Polyline(chunk, s.block);
      if (!m->dxfExtrude) chunk = Attach_DXF_Data(s.pass, chunk, s.block);
    }
  }
  s.polylineState = 0;
  s.insertAttributes = 0;
  s.layerLookup = false;
  s.readFlag = false;
  s.vertex = nullptr;
  Clear_Face_Vertices(false);
}

// A new entity starts from blank groups with its kind's defaults.
void TRwdxf::Scan_Blank_Entity(EntityScan& s) {
  TVexaBase& v = *vexa_;
  tag_DXF_COMMON& c = v.currentModel->dxfCommon;
  v.Storage().Blank_DXF_Common();
  Clear_Face_Vertices(false);
  s.vertex = nullptr;
  s.meshCounts[0] = s.meshCounts[1] = 0;
  if (TextLike(s.entity)) c.reals[1] = 1;
  if (s.entity == kDxfPolyline || s.entity == kDxfLwPolyline) {
    c.reals[0] = c.reals[1] = c.reals[3] = -1;
    c.elevation = 0;
  }
  if (s.entity == kDxfInsert) {
    c.reals[1] = c.reals[2] = c.reals[3] = 1;
    c.int70 = c.int71 = 1;
  }
}

// A BLOCK's own groups; the others are not stored.
void TRwdxf::Scan_Block_Group(EntityScan& s, int code, const char* value) {
  tag_DXF_BLOCK* block = s.block;
  if (code == 2 && s.unnamedBlock) {
    PutName(block->name, value);
    s.unnamedBlock = false;
  } else if (code == 8 && s.unnamedBlock) {
    Put_Layer_Name(value);
    block->layer = Named_Layer();
  } else if (code == 10 || code == 20 || code == 30) {
    block->basePoint[code / 10 - 1] = my_atof_d(value);
  } else if (code == 38) {
    block->basePoint[2] += my_atof_d(value);
  } else if (code == 70) {
    int flags = int(uint16_t(Dxf_Int64(value)));
    flags = block->name[0] == '*' ? (flags | 1) : (flags & ~1);
    block->defined = flags;
  }
}

// An LWPOLYLINE's count and vertex groups; true when the group was taken,
// false when it goes on to the common groups. Stops the entity (the core's
// error counter set) when the count is more than the file can hold.
bool TRwdxf::Scan_LwPolyline_Group(EntityScan& s, int code, const char* value, tag_DXF_VERTEX*& current) {
  TVexaBase& v = *vexa_;
  tag_DXF_COMMON& c = v.currentModel->dxfCommon;
  if (code == 90) {
    const int64_t n = Dxf_Int64(value);
    c.int90 = int(std::min<int64_t>(n, INT32_MAX));
    if (n <= 0) return true;
    // Each vertex needs at least its 10 and 20 pairs in the file.
    const int64_t left = s.fileSize - Scan_Position(s);
    if (n > left / 8 + 1) {
      Dxf_Error(v, "DXF: an LWPOLYLINE names more vertices than the file holds.");
      return true;
    }
    v.Storage().Free_All_DXF_Vertex();
    for (int64_t i = 0; i < n && v.errorCount == 0; ++i) {
      tag_DXF_VERTEX* p = v.Storage().Alloc_DXF_Vertex();
      if (!p) break;
      p->startWidth = p->endWidth = -1.0;
      ++s.vertexCounter;
    }
    current = nullptr;
    return true;
  }
  if (!c.firstVertex) return false;
  if (code == 10) {
    current = current ? current->next : c.firstVertex;
    if (!current) return false;
    current->position[0] = my_atof_d(value);
    current->position[2] = c.elevation;
    return true;
  }
  if (!current) return false;
  VertexGroup(current, code, value, false);
  return true;
}

// The groups of the entity, up to the next group code 0.
void TRwdxf::Scan_Read_Groups(EntityScan& s) {
  TVexaBase& v = *vexa_;
  tag_DXF_COMMON& c = v.currentModel->dxfCommon;
  const int entity = s.entity;
  tag_DXF_VERTEX* lwCurrent = nullptr;
  // Only a group code 0 ends an entity: a file that stops first was cut
  // short (the closing EOF marker is no entity).
  auto cut_short = [&]() {
    if (!s.endMarker && !v.errorCount) Dxf_Error(v, "DXF: the file ends inside an entity.");
  };
  while (v.errorCount == 0) {
    if (!Read_Code_Only(s.stream)) {
      cut_short();
      break;
    }
    if (groupCode == 0) break;
    const char* end = nullptr;
    const char* line = Read_Line_View(s.stream, &end);
    if (!line) {
      cut_short();
      break;
    }
    if (s.skip || (!s.readFlag && entity != kDxfBlock)) continue;
    const int code = groupCode;
    // A point's plain decimal is read in place. The line ends at a CR, LF
    // or NUL, where the number stops as it would at the end of the copy.
    if (((code >= 10 && code <= 16) || (code >= 20 && code <= 26) || (code >= 30 && code <= 36)) &&
        (unsigned(*line - '0') < 10 || *line == '-' || *line == '.')) {
      const bool vertex = entity == kDxfVertex && s.vertex && code % 10 == 0;
      const bool point = entity != kDxfVertex && entity != kDxfBlock && entity != kDxfSpline && !s.lwPolyline &&
                         !(entity == kDxfPolyline && code == 30);
      double d = 0;
      const char* at = line;
      if ((vertex || point) && my_detail::Short_Decimal(at, [](const char*) { return true; }, &d)) {
        if (vertex) {
          s.vertex->position[code / 10 - 1] = d;
        } else {
          tag_DXF_POINT3& p = c.points[code % 10];
          (code < 20 ? p.x : code < 30 ? p.y : p.z) = d;
        }
        continue;
      }
    }
    if (entity == kDxfVertex) {
      // Whole numbers (flags, face corners) are read in place too; only the
      // reals and the colour take the line buffer.
      const bool copied = code == 10 || code == 20 || code == 30 || code == 40 || code == 41 || code == 42 ||
                          code == 50 || code == 62;
      if (copied) Keep_Line(line, end);
      const char* value = copied ? v.lineBuffer : line;
      if (s.vertex && VertexGroup(s.vertex, code, value, true)) continue;
      if (code == 62 && s.chunk) Store_Group(entity, s.chunk);
      continue;
    }
    Keep_Line(line, end);
    const char* value = v.lineBuffer;
    if (entity == kDxfBlock) {
      Scan_Block_Group(s, code, value);
      continue;
    }
    if (s.lwPolyline && (code == 90 || code == 10 || code == 20 || code == 30 || code == 40 || code == 41 ||
                         code == 42)) {
      if (Scan_LwPolyline_Group(s, code, value, lwCurrent)) {
        if (v.errorCount) break;
        continue;
      }
    }
    if (code == 8 && s.layerLookup && s.chunk) {
      Put_Layer_Name(value);
      // The name as given picks the layer: the one the last entity named is
      // asked for again only when the name differs.
      tag_DXF_LAYER* l = s.lastLayer && s.lastLayerGiven == layerGiven_ ? s.lastLayer : nullptr;
      if (!l) {
        s.lastLayerGiven = layerGiven_;
        l = Named_Layer();
      }
      if (!l) break;
      s.lastLayer = l;
      s.chunk->layer = l;
      l->used = 1;
      l->display = 1;
      continue;
    }
    if (code == 66 && entity == kDxfInsert) s.insertAttributes = int(uint16_t(Dxf_Int64(value)));
    if ((code == 71 || code == 72) && entity == kDxfPolyline) s.meshCounts[code - 71] = Dxf_Int64(value);
    Store_Group(entity, s.chunk);
  }
}

// A polyface VERTEX read into faceVertex_ becomes a point or a face; false
// when memory runs out.
bool TRwdxf::Scan_Keep_Face_Vertex() {
  TVexaBase& v = *vexa_;
  const tag_DXF_VERTEX& p = faceVertex_;
  try {
    if ((p.flags & 192) == 192) {
      if (pointArray_ && pointCount_ < pointArray_->blockCount) {
        pointPages_.Reach(uint64_t(pointCount_ + 1) * sizeof(tag_FVECTOR));
        tag_FVECTOR& x = static_cast<tag_FVECTOR*>(pointArray_->block)[pointCount_++];
        x.x = p.position[0], x.y = p.position[1], x.z = p.position[2];
        return true;
      }
      if (pointArray_) Points_To_List();
      facePoints_.push_back({p.position[0], p.position[1], p.position[2]});
    } else {
      if (p.flags & 128)
        faceCorners_.push_back({p.faceIndexes[0], p.faceIndexes[1], p.faceIndexes[2], p.faceIndexes[3]});
      if (std::fabs(p.position[2]) > 1e-12) faceOtherRaised_ = true;
    }
  } catch (...) {
    ++v.errorCount;
    v.Display_OutOfMemory_Msg64("newVertex", Model_ByteCount(int64_t(facePoints_.size()) + 1, sizeof(tag_DXF_POINT3)));
    return false;
  }
  return true;
}

void TRwdxf::Points_To_List() {
  facePoints_.reserve(facePoints_.size() + size_t(pointCount_));
  const tag_FVECTOR* at = static_cast<const tag_FVECTOR*>(pointArray_->block);
  for (int i = 0; i < pointCount_; ++i) facePoints_.push_back({at[i].x, at[i].y, at[i].z});
  vexa_->Storage().Free_Vertex_Array(pointArray_);
  pointArray_ = nullptr;
  pointCount_ = 0;
}

// The end of an entity other than a VERTEX or BLOCK: its layer, its
// elevation, then it is kept or built. False when the read must stop.
bool TRwdxf::Scan_Finish_Entity(EntityScan& s) {
  TVexaBase& v = *vexa_;
  tag_DXF_COMMON& c = v.currentModel->dxfCommon;
  const int entity = s.entity;
  tag_DXF_DATA* chunk = s.chunk;
  // An entity without a group 8 is on layer "0".
  if (chunk && !chunk->layer) {
    if (!c.currentLayerName[0]) Put_Layer_Name("0");
    tag_DXF_LAYER* l = Named_Layer();
    if (!l) return false;
    chunk->layer = l;
    l->used = l->display = 1;
  }
  if (entity == kDxfPolyline) return true;  // built at SEQEND
  // End of the entity: elevation into the points.
  if (std::fabs(c.elevation) > 1e-12) {
    int n = 0;
    switch (entity) {
      case kDxfLine: case kDxf3DLine: n = 2; break;
      case kDxfPoint: case kDxfCircle: case kDxfArc: case kDxfText: case kDxfShape: case kDxfInsert:
      case kDxfAttdef: case kDxfAttrib: n = 1; break;
      case kDxfTrace: case kDxfSolid: case kDxf3DFace: n = 4; break;
      default: break;
    }
    if (n) {
      for (int k = 0; k < n; ++k) c.points[k].z = c.elevation;
      c.elevation = 0;
    }
  }
  if (s.keep) {
    if (chunk) {
      c.entityCode = chunk->entityType;
      int kind = 0;
      if ((entity >= kDxfLine && entity <= kDxfSolid) || entity == kDxf3DLine || entity == kDxf3DFace) kind = kSpecial1;
      else if (entity == kDxfText || entity == kDxfAttdef || entity == kDxfAttrib) kind = kSpecialText;
      else if (entity == kDxfShape || entity == kDxfViewport) kind = kSpecialOther;
      else if (entity == kDxfInsert) kind = kSpecialInsert;
      else if (entity == kDxfDimension) kind = kSpecialDimension;
      else if (entity == kDxfLwPolyline || entity == kDxfMText || entity == kDxfEllipse || entity == kDxfSpline)
        kind = kSpecialOther;  // kept so that a conversion builds it
      if (kind && To_DXF_Special(chunk, kind) && entity == kDxfInsert && s.block) ++s.block->insertValue;
    }
  } else {
    const int64_t at = Scan_Position(s);
    if (s.fileSize > 0) {
      const int percent = int(at * 100 / s.fileSize);
      if (percent > s.threshold) {
        s.threshold = percent + 15;
        v.DisplayPercentRead_CheckAbort(reinterpret_cast<void*>(uintptr_t(s.stream)), inBuffer.base ? &inBuffer : nullptr);
        if (v.viewAbort && !v.errorCount) ++v.errorCount;
      }
    }
    c.entityCode = entity;
    Build_Entity(s.pass, entity, s.chunk, s.block);
  }
  s.lwPolyline = false;
  s.layerLookup = false;
  s.readFlag = false;
  return true;
}

void TRwdxf::Build_Entity(int pass, int entity, tag_DXF_DATA*& chunk, tag_DXF_BLOCK* block) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  const bool text = v.set.dxf.dxfTextMode != 0;
  bool attach = false;
  switch (entity) {
    case kDxfLine: case kDxf3DLine: Do_Line(chunk); attach = true; break;
    case kDxfPoint: Do_Point(chunk); attach = true; break;
    case kDxfCircle: case kDxfArc: Do_Circle_Arc(chunk); attach = true; break;
    case kDxfTrace: Do_Trace(chunk); attach = true; break;
    case kDxfSolid: Do_Solid(chunk); attach = true; break;
    case kDxf3DFace: Do_3DFace(chunk); attach = true; break;
    case kDxfLwPolyline: Do_Polyline(chunk, block); attach = true; break;
    case kDxfEllipse: Do_Ellipse(chunk); attach = true; break;
    case kDxfSpline: Do_Spline(chunk); attach = true; break;
    case kDxfText: case kDxfAttdef: case kDxfAttrib:
      if (text) Do_Text(chunk);
      attach = true;
      break;
    case kDxfMText:
      if (text) Do_MText(chunk);
      attach = true;
      break;
    case kDxfInsert:
      if (pass == 1) {
        Do_InsertBlock(1, block);
      } else if (chunk) {
        chunk->entityType = kDxfInsert;
        m->dxfCommon.entityCode = kDxfInsert;
        if (To_DXF_Special(chunk, kSpecialInsert) && block) ++block->insertValue;
      }
      break;
    case kDxfDimension:
      if (!text) break;
      if (pass == 1) {
        Do_Dimension(1, block);
        attach = !block;
      } else if (chunk == &m->templateDXF && block) {
        tag_DXF_DATA* fresh = v.Storage().Alloc_DXF_Data(kBlockChunks, block, nullptr);
        if (!fresh) return;
        fresh->layer = chunk->layer;
        fresh->entityType = chunk->entityType;
        fresh->pen = chunk->pen;
        Blank_Chunk(chunk);
        chunk = fresh;
        m->dxfCommon.entityCode = kDxfDimension;
        To_DXF_Special(chunk, kSpecialDimension);
      }
      break;
    default: break;
  }
  if (attach && !m->dxfExtrude) chunk = Attach_DXF_Data(pass, chunk, block);
}

// ---- filing a built entity -----------------------------------------------------------------

void TRwdxf::Blank_Chunk(tag_DXF_DATA* c) {
  TVexaBase& v = *vexa_;
  v.Storage().Clean_DXF_Data(c);
  std::memset(static_cast<void*>(c), 0, sizeof *c);
  (void)v;
}

namespace {
int KindOf(const tag_DXF_DATA* c) {
  if (!c->edges) return 0;
  if (!c->faces) return 1;
  return c->quadCount > 0 ? 3 : 2;
}
}  // namespace

tag_DXF_DATA* TRwdxf::Attach_DXF_Data(int pass, tag_DXF_DATA* chunk, tag_DXF_BLOCK* block) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  tag_DXF_DATA* work = &m->templateDXF;
  if (!chunk) return nullptr;
  if (chunk != work) return chunk;
  if (!work->vertexs || work->vertexCount <= 0) {
    Blank_Chunk(work);
    return work;
  }
  const void* list = block ? static_cast<const void*>(block) : static_cast<const void*>(&m->firstDXF);
  // A copy of an anonymous block keeps its block in the main list until the
  // faceted copies are combined at the end of the read.
  tag_DXF_BLOCK* source = !block && work->block && work->block->name[0] == '*' ? work->block : nullptr;
  const PartnerKey key{list, work->layer, work->pen, KindOf(work), source};
  PartnerEntry* entry = nullptr;
  if (!(pass == 0 && work->entityType == kDxfInsert)) {
    auto it = partners_.find(key);
    if (it != partners_.end()) entry = &it->second;
  }
  tag_DXF_DATA* partner = entry ? entry->chunk : nullptr;
  if (!partner || partner->text || work->text) {
    tag_DXF_DATA* fresh = v.Storage().Alloc_DXF_Data(pass, block, nullptr);
    if (!fresh) {
      Blank_Chunk(work);
      return nullptr;
    }
    tag_DXF_DATA* prev = fresh->prev;
    tag_DXF_DATA* next = fresh->next;
    *fresh = *work;
    fresh->prev = prev;
    fresh->next = next;
    fresh->block = block ? block : source;
    std::memset(static_cast<void*>(work), 0, sizeof *work);
    // In the main list new chunks go first, so the newest is the first match;
    // in a block's list the oldest stays first.
    if (!fresh->text && (block == nullptr || !partner)) partners_[key] = PartnerEntry{fresh, nullptr};
    return fresh;
  }
  if (!block) {
    Gather_Piece(*entry, work);
    Dxf_Keep_Arrays(work);
    Blank_Chunk(work);
    return nullptr;
  }
  // A block's merged entities stay separate pieces until the block is
  // finished: the region builder works on them one by one.
  tag_DXF_MESH* p = v.Model().Alloc_DXF_Mesh();
  if (!p) {
    Blank_Chunk(work);
    return nullptr;
  }
  p->entityType = work->entityType;
  for (int i = 0; i < 6; ++i) p->entityParams[i] = Chunk_Extra(work).entityParams[i];
  p->vertexSize = work->vertexSize, p->edgeSize = work->edgeSize, p->faceSize = work->faceSize;
  p->vertexCount = work->vertexCount, p->edgeCount = work->edgeCount, p->faceCount = work->faceCount;
  p->triangleCount = work->triangleCount, p->quadCount = work->quadCount;
  p->vertexs = work->vertexs, p->edges = work->edges, p->faces = work->faces;
  work->vertexs = nullptr, work->edges = nullptr, work->faces = nullptr;
  p->next = partner->dxfMesh;
  partner->dxfMesh = p;
  Blank_Chunk(work);
  return nullptr;
}
