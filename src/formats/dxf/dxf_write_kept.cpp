// A drawing kept in the DXF-to-DXF mode written back: each kept entity is
// written from a copy of its record, so the model keeps every record intact
// for the next save or a conversion.
#include <cmath>
#include <cstring>
#include <vector>
#include <algorithm>

#include "formats/dxf/dxf_internal.h"
#include "formats/dxf/dxf_settings.h"
#include "formats/dxf/rwdxf.h"
#include "formats/kit/output_settings.h"
#include "model/mystring.h"

namespace {
// Kept entity kinds of the output settings.
constexpr int kKeepShape = 1, kKeepText = 2, kKeepAttdef = 4, kKeepAttrib = 8, kKeepDimension = 16;

// Field selectors by entity, each list ended by 0.
constexpr int kLineFields[] = {1, 3, 4, 5, 6, 7, 8, 2, 0};
// The numbers are selectors of DC_Fields::Field, not DXF group codes, and their order is the order
// of the groups in the output. This list writes the head, x, y and z of the first point, the angle
// if it is not zero, and the extrusion.
constexpr int kPointFields[] = {1, 3, 4, 5, 37, 2, 0};
constexpr int kCircleFields[] = {1, 3, 4, 5, 27, 2, 0};
// Selectors 36 and 38 write both angles even when they are zero, unlike 37 and 39, because an arc
// may well start or end at 0 degrees.
constexpr int kArcFields[] = {1, 3, 4, 5, 27, 36, 38, 2, 0};
constexpr int kFaceFields[] = {1, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 2, 0};
// Selector 59 has to stay last: it writes the VERTEX entities, and every group of the POLYLINE
// itself must come before them.
constexpr int kPolylineFields[] = {1, 42, 3, 4, 5, 44, 2, 28, 30, 47, 49, 50, 51, 52, 59, 0};
constexpr int kInsertFields[] = {1, 43, 53, 3, 4, 5, 31, 32, 33, 37, 46, 48, 34, 35, 2, 0};
constexpr int kTextFields[] = {1, 3, 4, 5, 27, 54, 37, 31, 39, 57, 47, 49, 50, 9, 25, 26, 2, 0};
constexpr int kAttdefFields[] = {1, 3, 4, 5, 27, 54, 56, 55, 45, 50, 37, 31, 39, 57, 47, 49, 9, 25, 26, 2, 0};
constexpr int kAttribFields[] = {1, 3, 4, 5, 27, 54, 55, 45, 50, 37, 31, 39, 57, 47, 49, 9, 25, 26, 2, 0};
constexpr int kDimensionFields[] = {1,  55, 56, 3,  4,  5,  6,  7,  8,  10, 11, 12, 45, 54, 13, 14, 15,
                                    16, 17, 18, 19, 20, 21, 22, 23, 24, 27, 36, 39, 40, 41, 2,  0};
constexpr int kShapeFields[] = {1, 3, 4, 5, 27, 55, 37, 31, 39, 2, 0};

// The tolerance is absolute. From 8192 upwards neighbouring doubles lie further apart than this,
// so for large coordinates it amounts to an exact comparison.
bool Near(double a, double b) { return std::fabs(a - b) < 1e-12; }
}  // namespace

// Turns the common height of an entity into its elevation. It suits only points that share one z,
// which the callers check first where there are several. A line from (0,0,5) to (10,0,5) then goes
// out with group 38 = 5 and without groups 30 and 31.
void TRwdxf::Set_DC_Elevation_Write_DXF() {
  dc_.elevation = dc_.points[0].z;
  for (int k = 0; k < 4; ++k) dc_.points[k].z = 0;
  ++elevationMoved_;
}

tag_DXF_BLOCK* TRwdxf::Output_Block(const char* name) const {
  for (tag_DXF_BLOCK* b = vexa_->currentModel->firstBlock; b; b = b->next)
    if (my_stricmp(b->name, name) == 0) return b;
  return nullptr;
}

// Loads dc_ with a copy of the record, then replaces the type and layer name by those of the
// chunk, so a layer's output name takes effect. The vertices are reached through a pointer in the
// record, so they must be read only. A chunk without a record gives false and is skipped.
bool TRwdxf::Restore_Kept(tag_DXF_DATA* c) {
  if (!c->dxfSpecials) return false;
  dc_ = c->dxfSpecials->record;
  dc_.entityCode = c->entityType;
  my_strcpy(dc_.currentLayerName, sizeof dc_.currentLayerName, c->layer ? c->layer->outName : "0");
  return true;
}

void TRwdxf::Write_DXF_Entities_Set(uint64_t stream, tag_DXF_DATA* firstChunk) {
  TVexaBase& v = *vexa_;
  const int release = v.set.out.dxfRelease;
  const int kinds = v.set.dxf.dxfEntityKinds;
  // The main list holds the newest chunk first, a block's list the oldest:
  // either way the entities go out in the order they were read.
  std::vector<tag_DXF_DATA*> order;
  for (tag_DXF_DATA* c = firstChunk; c; c = c->next) order.push_back(c);
  if (firstChunk && firstChunk == v.currentModel->firstDXF) std::reverse(order.begin(), order.end());
  size_t at = 0;
  // Looks one entity ahead, because an INSERT has to know whether attributes follow it.
  auto next = [&]() -> tag_DXF_DATA* { return at + 1 < order.size() ? order[at + 1] : nullptr; };
  auto isAttrib = [](const tag_DXF_DATA* c) { return c && c->entityType == kDxfAttrib; };
  for (; at < order.size() && v.errorCount == 0; ++at) {
    tag_DXF_DATA* c = order[at];
    // Reset for each entity, otherwise a raised mark would strip the z values from the next one.
    elevationMoved_ = 0;
    const int entity = c->entityType;
    if (entity == kDxfViewport) continue;
    if (!c->layer || !c->layer->display) {
      // The attributes of a skipped INSERT go with it.
      if (entity == kDxfInsert)
        while (isAttrib(next())) ++at;
      continue;
    }
    if (!Restore_Kept(c)) continue;
    // Only release 0 without an extrusion stores height as an elevation. In the other cases the z
    // coordinates stay with the points.
    const bool flat = dc_.extrusionSet == 0 && release == 0;
    switch (entity) {
      case kDxfLine:
      case kDxf3DLine:
        if (flat && Near(dc_.points[0].z, dc_.points[1].z)) Set_DC_Elevation_Write_DXF();
        // In Release 11 and later a plain LINE carries z values, so 3DLINE is written under that
        // name.
        if (entity == kDxf3DLine && release == 2) dc_.entityCode = kDxfLine;
        Write_DC_Entity(stream, kLineFields);
        break;
      case kDxfPoint:
      case kDxfCircle:
      case kDxfArc:
        // These kinds have a single point, so no comparison of heights is needed.
        if (flat) Set_DC_Elevation_Write_DXF();
        Write_DC_Entity(stream, entity == kDxfPoint ? kPointFields : entity == kDxfCircle ? kCircleFields : kArcFields);
        break;
      case kDxfTrace:
      case kDxfSolid:
        if (flat && Near(dc_.points[1].z, dc_.points[0].z) && Near(dc_.points[2].z, dc_.points[0].z) &&
            Near(dc_.points[3].z, dc_.points[0].z))
          Set_DC_Elevation_Write_DXF();
        Write_DC_Entity(stream, kFaceFields);
        break;
      case kDxf3DFace: Write_DC_Entity(stream, kFaceFields); break;
      case kDxfText:
        if (kinds & kKeepText) Write_DC_Entity(stream, kTextFields);
        break;
      case kDxfAttdef:
        if (kinds & kKeepAttdef) Write_DC_Entity(stream, kAttdefFields);
        break;
      case kDxfAttrib:
        if (kinds & kKeepAttrib) Write_DC_Entity(stream, kAttribFields);
        break;
      case kDxfShape:
        if (kinds & kKeepShape) {
          if (flat) Set_DC_Elevation_Write_DXF();
          Write_DC_Entity(stream, kShapeFields);
        }
        break;
      case kDxfDimension:
        if (kinds & kKeepDimension) Write_DC_Entity(stream, kDimensionFields);
        break;
      case kDxfInsert: {
        const tag_DXF_BLOCK* b = Output_Block(dc_.blockName);
        const bool written = Dxf_Block_Written(b) && v.set.dxf.dxfSections != 0;
        if (flat) Set_DC_Elevation_Write_DXF();
        // Group 66 = 1 promises attributes and a closing SEQEND. It is cleared when attributes are
        // not kept or none follows, since a reader would otherwise look for them.
        if (!(kinds & kKeepAttrib) || (dc_.int66 == 1 && !isAttrib(next()))) dc_.int66 = 0;
        const bool attributes = dc_.int66 == 1;
        // Layer name and attribute flag are saved now because the loop below moves c on and
        // overwrites dc_ with each attribute.
        const char* layer = c->layer->outName;
        if (written) Write_DC_Entity(stream, kInsertFields);
        // The attributes are consumed even when they are not written, so that the main loop never
        // meets them on their own.
        while (isAttrib(next()) && v.errorCount == 0) {
          c = order[++at];
          elevationMoved_ = 0;
          if (written && attributes && Restore_Kept(c)) Write_DC_Entity(stream, kAttribFields);
        }
        if (written && attributes && v.errorCount == 0) {
          Write_DXF_String(stream, 0, "SEQEND");
          Write_DXF_Name(stream, 8, layer);
        }
        break;
      }
      case kDxfPolyline: {
        int vertices = 0;
        for (tag_DXF_VERTEX* p = dc_.firstVertex; p && vertices < 2; p = p->next) ++vertices;
        // A line needs two vertices, and a polyface mesh, flag 64, is written only for release 2.
        if (vertices < 2 || ((dc_.polylineFlags & 64) && release != 2)) break;
        if (flat) {
          const double z = dc_.firstVertex->position[2];
          bool level = true;
          for (tag_DXF_VERTEX* p = dc_.firstVertex; p && level; p = p->next) level = Near(p->position[2], z);
          if (level) {
            // The elevation is taken from the first point, so the vertices' common z is put there
            // first.
            dc_.points[0].z = z;
            Set_DC_Elevation_Write_DXF();
          }
        }
        Write_DC_Entity(stream, kPolylineFields);
        break;
      }
      default: break;
    }
  }
}

namespace {
// A kept entity's groups, written field by field as the selectors name them.
struct DC_Fields {
  TRwdxf& w;
  TVexaBase& v;
  tag_OBJECT_DATA* m;
  uint64_t stream;
  tag_DXF_COMMON& d;
  int release;
  bool moved, isText, isDimension;

  void Real(int code, double value) const { w.Write_DXF_Float(stream, code, value); }
  // Leaves out values that are zero or nearly so, for groups whose absence means zero.
  void When_Some(int code, double value) const {
    if (std::fabs(value) > 1e-9) Real(code, value);
  }
  void When_Not_0(int code, int value) const {
    if (value != 0) w.Write_DXF_Int(stream, code, value);
  }
  void Point(int slot, int axis) const {
    const tag_DXF_POINT3& p = d.points[slot];
    // Only the first four points had their z cleared into the elevation, so later points keep
    // theirs.
    if (axis == 2 && moved && slot < 4) return;
    // The slot gives the last digit and the axis the tens: slot 2, axis 1 is group 22.
    Real(10 + slot + 10 * axis, axis == 0 ? p.x : axis == 1 ? p.y : p.z);
  }
  // A style is named only if the style list marks it as used and sections are written at all.
  // STANDARD is left out because a reader assumes it anyway.
  bool Style_Written() const {
    if (!d.styleName[0] || !m->firstStyle || v.set.dxf.dxfSections == 0 || my_stricmp(d.styleName, "STANDARD") == 0)
      return false;
    for (tag_DXF_STYLE* s = m->firstStyle; s; s = s->next)
      if (my_stricmp(s->name, d.styleName) == 0) return s->used != 0;
    return false;
  }
  void Elevation_Thickness() const {
    When_Some(38, d.elevation);
    When_Some(39, d.thickness);
  }

  void Field(int k) {
    if (k == 1)
      Head();
    else if (k >= 2 && k <= 26)
      Place(k);
    else if (k >= 27 && k <= 41)
      Size(k);
    else if (k >= 42 && k <= 52)
      Flags(k);
    else if (k >= 53 && k <= 58)
      Names(k);
    else if (k == 59)
      Vertices();
  }

  // The entity's name, layer, line type, elevation, thickness, colour and space.
  void Head() {
    // A code outside the name table gives an empty name instead of a read past its end.
    const char* name = d.entityCode >= 0 && d.entityCode < kDxfEntityNames ? TRwdxf::Entity_Name(d.entityCode) : "";
    w.Write_DXF_String(stream, 0, name);
    w.Write_DXF_Name(stream, 8, d.currentLayerName);
    if (d.lineTypeName[0]) {
      for (tag_DXF_LTYPE* t = m->firstLineType; t; t = t->next)
        if (std::strcmp(t->name, d.lineTypeName) == 0) {
          // A line type that is not marked as used is replaced by CONTINUOUS. A name that is
          // missing from the list is written as it stands.
          if (!t->used) my_strcpy(d.lineTypeName, sizeof d.lineTypeName, "CONTINUOUS");
          break;
        }
      w.Write_DXF_String(stream, 6, d.lineTypeName);
    }
    Elevation_Thickness();
    When_Not_0(62, d.int62);
    if (release == 2) When_Not_0(67, d.int67);
  }

  // Selectors 2 to 26: the extrusion and the points.
  void Place(int k) const {
    switch (k) {
      case 2:
        if (d.extrusionSet) {
          Real(210, d.extrusion.x);
          Real(220, d.extrusion.y);
          Real(230, d.extrusion.z);
        }
        break;
      case 3: case 4: case 5:
        // The POLYLINE's own point is left out in two cases: a plain 2D line of release 0 without
        // an extrusion, where group 38 carries the height, and a polyface mesh for an older
        // release.
        if (d.entityCode == kDxfPolyline && ((d.extrusionSet == 0 && d.polylineFlags < 8 && release == 0) ||
                                             (d.polylineFlags == 64 && release != 2)))
          break;
        Point(0, k - 3);
        break;
      case 6: case 7: case 8: Point(1, k - 6); break;
      case 9: case 25: case 26:
        // The second text point counts only when an alignment is set. For a TEXT before Release 11
        // group 72 alone decides, in step with selector 50, which leaves out 73 there: 72 = 0 and
        // 73 = 2 write neither the point nor group 73.
        if ((d.int72 != 0 || d.int73 != 0) && (!isText || d.int72 != 0 || release == 2))
          Point(1, k == 9 ? 0 : k == 25 ? 1 : 2);
        break;
      case 10: case 11: case 12: Point(2, k - 10); break;
      case 13: case 14: case 15: Point(3, k - 13); break;
      case 16: case 17: case 18: Point(4, k - 16); break;
      case 19: case 20: case 21: Point(5, k - 19); break;
      case 22: case 23: case 24: Point(6, k - 22); break;
      default: break;
    }
  }

  // Selectors 27 to 41: the sizes, scales and angles.
  void Size(int k) const {
    switch (k) {
      case 27: Real(40, d.reals[0]); break;
      case 28:
        // A value of -1 stands for a width that was never set. Zero is a real width and is
        // written.
        if (!Near(d.reals[0], -1)) Real(40, d.reals[0]);
        break;
      case 29: When_Some(41, d.reals[1]); break;
      case 30:
        if (d.reals[1] > -1) Real(41, d.reals[1]);
        break;
      case 31:
        // Left out at 1, the default scale, and also at zero, unlike selectors 32 and 33, which do
        // write a zero.
        if (d.reals[1] != 1) When_Some(41, d.reals[1]);
        break;
      case 32:
        if (d.reals[2] != 1) Real(42, d.reals[2]);
        break;
      case 33:
        if (d.reals[3] != 1) Real(43, d.reals[3]);
        break;
      case 34: When_Some(44, d.reals[4]); break;
      case 35: When_Some(45, d.reals[5]); break;
      case 36: Real(50, d.angles[0]); break;
      case 37:
        if (!(std::fabs(d.angles[0]) < 0.000001)) Real(50, d.angles[0]);
        break;
      case 38: Real(51, d.angles[1]); break;
      case 39:
        if (!(std::fabs(d.angles[1]) < 0.000001)) Real(51, d.angles[1]);
        break;
      case 40: case 41:
        // Selector 40 writes group 52 from angles[2], and 41 writes group 53 from angles[3].
        if (!isDimension || release == 2) When_Some(52 + (k - 40), d.angles[2 + (k - 40)]);
        break;
      default: break;
    }
  }

  // Selectors 42 to 52: the flags and counts.
  void Flags(int k) const {
    switch (k) {
      case 42: w.Write_DXF_Int(stream, 66, d.int66); break;
      case 43: When_Not_0(66, d.int66); break;
      case 44: When_Not_0(70, d.polylineFlags); break;
      case 45: w.Write_DXF_Int(stream, 70, d.int70); break;
      case 46:
        // One column is the default for an INSERT, so the count is written only when it differs.
        if (d.int70 != 1) w.Write_DXF_Int(stream, 70, d.int70);
        break;
      case 47: When_Not_0(71, d.int71); break;
      case 48:
        if (d.int71 != 1) When_Not_0(71, d.int71);
        break;
      case 49: When_Not_0(72, d.int72); break;
      case 50:
        if (!isText || release == 2) When_Not_0(73, d.int73);
        break;
      case 51: When_Not_0(74, d.int74); break;
      case 52: When_Not_0(75, d.int75); break;
      default: break;
    }
  }

  // Selectors 53 to 58: the block, the texts and the style.
  void Names(int k) const {
    switch (k) {
      case 53: w.Write_DXF_String(stream, 2, d.blockName); break;
      case 54:
        if (!isDimension || d.text1) w.Write_DXF_String(stream, 1, d.text1);
        break;
      case 55:
        // The reader keeps a DIMENSION's group 2, its block, as the block name.
        w.Write_DXF_String(stream, 2, isDimension ? d.blockName : d.text2);
        break;
      case 56:
        if (!isDimension || (release == 2 && d.text3)) w.Write_DXF_String(stream, 3, d.text3);
        break;
      case 57: case 58:
        if (Style_Written()) w.Write_DXF_String(stream, 7, d.styleName);
        break;
      default: break;
    }
  }

  // Selector 59: a polyline's vertices and its SEQEND.
  void Vertices() const {
    // Without group 66 a reader expects no vertices, so neither they nor a SEQEND are written.
    if (d.int66 == 0 || !d.firstVertex) return;
    for (const tag_DXF_VERTEX* p = d.firstVertex; p && v.errorCount == 0; p = p->next) {
      w.Write_DXF_String(stream, 0, "VERTEX");
      w.Write_DXF_Name(stream, 8, d.currentLayerName);
      Elevation_Thickness();
      Real(10, p->position[0]);
      Real(20, p->position[1]);
      // When the height was moved, each vertex carries it as group 38 through Elevation_Thickness
      // instead of as group 30.
      if (!moved) Real(30, p->position[2]);
      if (p->startWidth > -1) Real(40, p->startWidth);
      if (p->endWidth > -1) Real(41, p->endWidth);
      if (p->bulgeSet) Real(42, p->bulge);
      When_Not_0(70, p->flags);
      When_Some(50, p->tangent);
      // Flag 128 alone marks a face record of a polyface mesh, whose groups 71 to 74 hold vertex
      // numbers.
      if (d.polylineFlags == 64 && p->flags == 128)
        for (int q = 0; q < 4; ++q) {
          // An invisible edge keeps its negative index.
          const int index = int(std::min<uint32_t>(p->faceIndexes[q], INT32_MAX));
          w.Write_DXF_Int(stream, 71 + q, p->hiddenEdges[q] ? -index : index);
        }
    }
    if (v.errorCount) return;
    w.Write_DXF_String(stream, 0, "SEQEND");
    w.Write_DXF_Name(stream, 8, d.currentLayerName);
    Elevation_Thickness();
  }
};
}  // namespace

// The field writer is built anew for each entity, after dc_ has been restored and adjusted,
// because it captures the elevation mark and the entity kind at that moment. The initialisers go
// by position and have to follow the order of the members. The list must end in 0, and an error
// stops it between two fields.
void TRwdxf::Write_DC_Entity(uint64_t stream, const int* selectors) {
  TVexaBase& v = *vexa_;
  DC_Fields fields{*this,
                   v,
                   v.currentModel,
                   stream,
                   dc_,
                   v.set.out.dxfRelease,
                   elevationMoved_ != 0,
                   dc_.entityCode == kDxfText,
                   dc_.entityCode == kDxfDimension};
  for (const int* s = selectors; *s && v.errorCount == 0; ++s) fields.Field(*s);
}
