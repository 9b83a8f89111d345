// 3D Studio keyframer import: the node records, instances as clone layers,
// the node hierarchy and the first-key transforms.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/vexabase.h"
#include "formats/scene/rw3ds.h"
#include "formats/scene/rw3ds_bytes.h"
#include "geometry/geometry_part.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "model/given_names.h"
#include "model/mystring.h"
#include "model/names.h"
#include "model/paged.h"
#include "model/storage_part.h"

using namespace tds;

namespace {
using M4 = double[4][4];

void Identity(M4 m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0 : 0.0;
}

void Multiply(M4 out, const M4 a, const M4 b) {
  // The product is built in a local array because callers pass the same matrix as input and
  // output, as in Multiply(M, node->scaleM, M). Points are columns, so b acts on a point before a
  // does.
  double t[4][4];
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += a[r][k] * b[k][c];
      t[r][c] = s;
    }
  std::memcpy(out, t, sizeof t);
}

// Inverse of an affine matrix (bottom row 0 0 0 1); false when singular.
bool Affine_Inverse(const M4 m, M4 out) {
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  // The limit is absolute, not relative to the matrix's size: a scale of 0.00001 on all three axes
  // gives 1e-15 and counts as singular. `out` is untouched on failure, so the caller has to fill
  // it.
  if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;
  double inv[3][3];
  inv[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
  inv[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
  inv[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
  inv[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
  inv[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
  inv[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
  inv[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
  inv[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
  inv[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
  // From here `out` is overwritten while m's last column is still to be read, so the two must not
  // be the same matrix.
  Identity(out);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) out[r][c] = inv[r][c];
    // The inverse offset is the old one turned by the inverse 3x3 part and negated: a scale of 2
    // with an X offset of 6 gives 0.5 and -3, which takes 6 back to 0.
    out[r][3] = -(inv[r][0] * m[0][3] + inv[r][1] * m[1][3] + inv[r][2] * m[2][3]);
  }
  return true;
}

// Rotation about an axis through a unit quaternion.
void Rotation(M4 out, const double axis[3], double degrees) {
  // A quaternion holds half the angle, and dividing by 360 instead of 180 does the halving: 90
  // degrees gives pi/4.
  const double half = degrees * M_PI / 360.0;
  tag_QUAT q{axis[0] * std::sin(half), axis[1] * std::sin(half), axis[2] * std::sin(half), std::cos(half)};
  TGeometryPart::Normalize_Quaternion(&q);
  TGeometryPart::Quaternion_To_Matrix(&q, out);
}

// A node's name as the file gives it; past a few thousand bytes it is no name.
std::string Node_Name(tag_TDS_SPAN* s) {
  // The span moves past the whole string even when the name is then cut, so the fields behind it
  // are still read from the right place.
  std::string name = Take_String(s);
  if (name.size() > 4096) name.resize(4096);
  return name;
}
}  // namespace

// ---- the keyframer section -------------------------------------------------------------

void TRw3ds::Read_3DS_Keyframes(tag_TDS_SPAN body) {
  nodes_.clear();
  // A first pass over a copy of the span counts the object records, leaving `body` at its start
  // for the real pass. With none, the method returns before the header values are read.
  tag_TDS_SPAN count = body;
  Chunk c;
  size_t objects = 0;
  while (Next(count, &c))
    if (c.id == 0xB002) ++objects;
  if (objects == 0) return;
  try {
    nodes_.reserve(objects);
  } catch (const std::bad_alloc&) {
    return;  // no records: the section stays unread
  }
  // Node chunks of all six kinds share this count, which serves as the id of an object node that
  // has no 0xB030 chunk. If a 0xB003 chunk comes first, the 0xB002 chunk after it gets id 1.
  int ordinal = 0;
  tag_TDS_SPAN level = body;
  while (Next(level, &c)) {
    tag_TDS_SPAN b = c.body;
    switch (c.id) {
      case 0xB00A:
        // Seven bytes is the least that fits: 2 for the number, 1 for an empty string's zero and 4
        // for the length. A longer string uses up more, hence the second check after it.
        if (b.left >= 7) {
          revision_ = Numbers(b).U16();
          b.p += 2, b.left -= 2;
          char name[80];
          Take_String(&b, name, sizeof name);
          if (b.left >= 4) animationLength_ = Numbers(b).I32();
        }
        break;
      case 0xB008:
        if (b.left >= 8) firstFrame_ = Numbers(b).I32_At(0), lastFrame_ = Numbers(b).I32_At(4);
        break;
      case 0xB009:
        if (b.left >= 4) currentFrame_ = Numbers(b).I32();
        break;
      case 0xB003: case 0xB004: case 0xB005: case 0xB006: case 0xB007: ++ordinal; break;
      case 0xB002: {
        tag_TDS_NODE n{};
        n.id = ordinal++;
        n.parent = -1;
        // A node without a scale track must keep its size, so scale starts at 1 while position and
        // angle start at 0.
        n.scale[0] = n.scale[1] = n.scale[2] = 1;
        Chunk s;
        while (Next(b, &s)) {
          tag_TDS_SPAN d = s.body;
          switch (s.id) {
            case 0xB030:
              if (d.left >= 2) n.id = Numbers(d).U16();
              break;
            case 0xB010:
              n.object = Node_Name(&d);
              if (d.left >= 6) {
                // The parent's id follows the name and 4 skipped bytes. 0xFFFF becomes -1, the
                // value both hierarchy walks take as the end.
                const uint16_t parent = Numbers(d).U16_At(4);
                n.parent = parent == 0xFFFF ? -1 : parent;
              }
              break;
            case 0xB011: n.instance = Node_Name(&d); break;
            case 0xB013:
              if (d.left >= 12) {
                TByteReader r = Numbers(d);
                for (float& x : n.pivot) x = r.F32();
                TGeometryPart::Check_Float3_For_NAN(n.pivot);
              }
              break;
            case 0xB014:
              if (d.left >= 24) {
                TByteReader r = Numbers(d);
                for (float& x : n.box) x = r.F32();
                TGeometryPart::Check_Float3_For_NAN(n.box);
                TGeometryPart::Check_Float3_For_NAN(n.box + 3);
              }
              break;
            // The least sizes are a 14-byte track header, a 6-byte key header and the values: 14 +
            // 6 + 12 = 32 for three floats, 36 for the four of a rotation.
            case 0xB020: if (d.left >= 32) Read_3DS_Track(d, 0, &n); break;
            case 0xB021: if (d.left >= 36) Read_3DS_Track(d, 1, &n); break;
            case 0xB022: if (d.left >= 32) Read_3DS_Track(d, 2, &n); break;
            default: break;
          }
        }
        nodes_.push_back(n);
        break;
      }
      default: break;
    }
  }
}

// A track: its header, then keys; only the first key's values are kept.
void TRw3ds::Read_3DS_Track(tag_TDS_SPAN d, int kind, tag_TDS_NODE* n) {
  if (d.left < 14) return;
  // Bytes 10 to 13 of the header hold the key count. A track without keys returns here and the
  // node keeps its defaults.
  const int64_t keys = Numbers(d).U32_At(10);
  d.p += 14, d.left -= 14;
  const int values = kind == 1 ? 4 : 3;
  if (keys < 1 || d.left < 6) return;
  const uint16_t flags = Numbers(d).U16_At(4);
  d.p += 6, d.left -= 6;
  // Each of the low five flag bits stands for one extra 4-byte number ahead of the key's values;
  // flags of 5 skip 8 bytes. Without this step those numbers would be read as the values.
  for (int bit = 0; bit < 5; ++bit)
    if ((flags & (1 << bit)) && d.left > 4) d.p += 4, d.left -= 4;
  if (d.left < 4 * values) return;
  float f[4] = {};
  TByteReader r = Numbers(d);
  for (int k = 0; k < values; ++k) f[k] = r.F32();
  // The check takes three floats at a time, so two overlapping calls cover all four.
  TGeometryPart::Check_Float3_For_NAN(f);
  TGeometryPart::Check_Float3_For_NAN(f + 1);
  if (kind == 0) {
    std::memcpy(n->position, f, sizeof n->position);
  } else if (kind == 2) {
    std::memcpy(n->scale, f, sizeof n->scale);
  } else {
    // A rotation key gives the angle first, in radians, then the axis. The node keeps degrees,
    // which Rotation expects: 1.5708 becomes about 90.
    n->angle = double(f[0]) * 180.0 / M_PI;
    for (int k = 0; k < 3; ++k) n->axis[k] = f[k + 1];
  }
}

tag_DXF_LAYER* TRw3ds::Division_Parent(const tag_DXF_LAYER* layer) const {
  // Layers that are neither split off nor cloned under a parent have no entry and give null, which
  // callers take to mean that the layer stands for itself.
  for (const auto& [part, from] : divided_)
    if (part == layer) return from;
  return nullptr;
}

// ---- instances -------------------------------------------------------------------------

tag_DXF_LAYER* TRw3ds::CreateClone(const char* name, tag_DXF_LAYER* source, tag_DXF_LAYER* parent) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!name || !source) return nullptr;
  tag_DXF_DATA* from = nullptr;
  // The first chunk on the source layer is the one copied. If it lacks vertices, edges or faces,
  // null is returned before a layer is made.
  for (tag_DXF_DATA* c = m->firstDXF; c && !from; c = c->next)
    if (c->layer == source) from = c;
  if (!from || !from->vertexs || !from->edges || !from->faces) return nullptr;
  // A clone takes the instance's name, cut to the 10 characters the format
  // holds and numbered past the names of the layers there.
  const std::string whole = name[0] ? name : v.defaultObjectName;
  const std::string base = whole.substr(0, 10);
  std::string number;
  // The first try has an empty number, so a free name stays bare; after that come _001, _002 and
  // so on. LeftUpperArm is tried as LeftUpperA, then as LeftUpperA_001.
  for (int k = 1; v.Layers().Layer_Bearing(Layer_Name_With(Layer_Name_For(base), number).c_str()) && k < 100000; ++k) {
    char digits[16];
    my_sprintf(digits, sizeof digits, "_%03d", k);
    number = digits;
  }
  tag_DXF_LAYER* layer = v.Layers().Find_Layer_Given(kNewLayer, v.Layers().Numbered_Given(base, number));
  // A cut name is said as the file gave it.
  if (layer && base != whole) v.Layers().given.Made_For(layer, whole + number);
  if (!layer) return nullptr;
  layer->parent = parent;
  // This link lets Apply_Transforms move the part with the node of the clone it hangs under, as it
  // does for layers split by material.
  if (parent) divided_.push_back({layer, parent});
  // Clones are made before the transforms, so the vertices copied below are still as read. The
  // source's matrix has to come along for its axes to be undone on the clone too.
  std::memcpy(layer->layerMatrix, source->layerMatrix, sizeof layer->layerMatrix);
  layer->origLD = source->origLD;
  layer->tempLD = layer->origLD;
  tag_DXF_DATA* c = v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, layer);
  if (!c) return nullptr;
  c->layer = layer;
  layer->used = layer->display = 1;
  layer->hasTexels = source->hasTexels;
  // The allocation calls are given just the chunk, so its counts must be set before them.
  c->vertexCount = from->vertexCount;
  c->edgeCount = from->edgeCount;
  c->faceCount = from->faceCount;
  v.Storage().Alloc_Vertexs(c);
  if (!v.errorCount) v.Storage().Alloc_Edges(c);
  if (!v.errorCount) v.Storage().Alloc_Connects(c);
  if (v.errorCount || !c->vertexs || !c->edges || !c->faces) return nullptr;
  for (int i = 0; i < c->vertexCount; ++i) {
    const tag_FVECTOR* s = Get_Vertex(from->vertexs, i);
    tag_FVECTOR* d = Get_Vertex(c->vertexs, i);
    d->x = s->x, d->y = s->y, d->z = s->z;
  }
  for (int i = 0; i < c->edgeCount; ++i) {
    const tag_EDGE* s = Get_Edge(from->edges, i);
    tag_EDGE* d = Get_Edge(c->edges, i);
    // Vertices are copied in the same order, so edge and face indexes hold for the clone
    // unchanged.
    d->startVertex = s->startVertex, d->endVertex = s->endVertex;
  }
  for (int i = 0; i < c->faceCount; ++i) {
    const tag_CONNECT* s = Get_Connect(from->faces, i);
    tag_CONNECT* d = Get_Connect(c->faces, i);
    std::memcpy(d->edges, s->edges, sizeof d->edges);
    std::memcpy(d->verts, s->verts, sizeof d->verts);
    // Corner extras are touched only if the source has them; the clone of a mesh without them gets
    // none.
    if (Has_Face_Extras(from->faces))
      if (tag_FACE_CORNERS* x = Face_Extra_Set(c->faces, i)) std::memcpy(x->uv, Face_Extra(from->faces, i).uv, sizeof x->uv);
    d->uvFlag = s->uvFlag;
  }
  return layer;
}

void TRw3ds::Make_Clones() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (nodes_.empty() || !m->firstDXF || v.errorCount) return;
  for (tag_TDS_NODE& n : nodes_) {
    if (n.instance.empty() || n.object.empty()) continue;
    if (tag_DXF_LAYER* found = v.Layers().Layer_Given(n.object)) {
      if (tag_DXF_LAYER* clone = CreateClone(n.instance.c_str(), found, nullptr)) {
        // The object's other material layers are cloned too, under the first clone.
        std::vector<tag_DXF_LAYER*> parts;
        // The parts are gathered before any is cloned, because CreateClone adds layers and
        // division links while this loop would still be walking them.
        for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
          if (Division_Parent(l) == found && l != clone) parts.push_back(l);
        for (tag_DXF_LAYER* l : parts)
          if (!CreateClone(n.instance.c_str(), l, clone)) break;
      }
    }
    // From here on the node stands for its instance, so the hierarchy and transform lookups ask
    // for the clone's name instead of the source object's.
    if (!v.errorCount) n.object = n.instance;
    if (v.errorCount) return;
  }
}

// ---- hierarchy and transforms ----------------------------------------------------------

// The node hierarchy becomes the layers' parent links.
void TRw3ds::Apply_Hierarchy() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  for (const tag_TDS_NODE& j : nodes_) {
    if (j.parent == -1) continue;
    tag_DXF_LAYER* child = v.Layers().Layer_Given(j.object);
    if (!child) continue;
    for (const tag_TDS_NODE& k : nodes_) {
      if (&k == &j || k.id != j.parent) continue;
      tag_DXF_LAYER* parent = v.Layers().Layer_Given(k.object);
      // The search goes on after a miss, since another node may bear the same id.
      if (!parent || parent == child) continue;
      // A link that would close a loop is not made.
      bool loop = false;
      // The walk climbs from the new parent: if A already hangs under B, a link putting B under A
      // meets B on the way up and is dropped, and B keeps the parent it had.
      for (tag_DXF_LAYER* p = parent; p && !loop; p = p->parent) loop = p == child;
      if (loop) break;
      child->parent = parent;
      break;
    }
  }
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    int level = 0;
    // The level is the number of layers above this one, 0 for a root; the cap bounds the walk.
    for (tag_DXF_LAYER* p = l->parent; p && level < 10000; p = p->parent) ++level;
    l->hierarchyLevel = level;
  }
}

void TRw3ds::Apply_Transforms() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  // This loop must finish for all nodes before vertices move, because a node's ancestors may stand
  // later in the list. The matrices are set before the layer lookup, so a node without a layer
  // still carries its children.
  for (tag_TDS_NODE& n : nodes_) {
    Identity(n.pivotShift);
    for (int k = 0; k < 3; ++k) n.pivotShift[k][3] = -double(n.pivot[k]);
    // A scale near zero would flatten the mesh, so it is replaced by 1.
    for (float& s : n.scale)
      if (std::fabs(s) < 1e-7f) s = 1;
    Identity(n.scaleM);
    for (int k = 0; k < 3; ++k) n.scaleM[k][k] = n.scale[k];
    Rotation(n.rotation, n.axis, -n.angle);
    Identity(n.translation);
    for (int k = 0; k < 3; ++k) n.translation[k][3] = n.position[k];
    Identity(n.inverseAxes);
    tag_DXF_LAYER* layer = v.Layers().Layer_Given(n.object);
    if (!layer) continue;
    // Mirrored local axes: the X column turned over and the faces reversed.
    double col[3][3];
    for (int c = 0; c < 3; ++c) {
      double len = 0;
      for (int r = 0; r < 3; ++r) {
        col[c][r] = layer->layerMatrix[r][c] / std::max(1e-12, double(std::fabs(n.scale[c])));
        len += col[c][r] * col[c][r];
      }
      len = std::sqrt(len);
      // A zero column stays zero; dividing by its length would give NaN.
      if (len > 0)
        for (double& x : col[c]) x /= len;
    }
    double cross[3] = {col[1][1] * col[2][2] - col[1][2] * col[2][1], col[1][2] * col[2][0] - col[1][0] * col[2][2],
                       col[1][0] * col[2][1] - col[1][1] * col[2][0]};
    const double cl = std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]);
    if (cl > 0) {
      // The cross product of the Y and Z columns is compared with the X column: identity axes give
      // 1, and an X column of (-1, 0, 0) gives -1. Below about 0.707, more than 45 degrees apart,
      // the axes count as mirrored.
      const double dot = (col[0][0] * cross[0] + col[0][1] * cross[1] + col[0][2] * cross[2]) / cl;
      if (dot < std::cos(M_PI / 4)) {
        for (int r = 0; r < 3; ++r) layer->layerMatrix[r][0] = -layer->layerMatrix[r][0];
        for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
          if (c->layer == layer)
            for (int i = 0; c->faces && i < c->faceCount; ++i)
              v.Meshops().Reverse_Triangle(Get_Connect(c->faces, i), c, kReverseTurn, kSetEdgeDirections);
      }
    }
    // Inverted after the X column was turned, so the inverse carries the mirroring too. With a
    // singular matrix, both become identity and the vertices keep their place at this step.
    if (!Affine_Inverse(layer->layerMatrix, n.inverseAxes)) {
      Identity(layer->layerMatrix);
      Identity(n.inverseAxes);
    }
  }
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    if (!c->layer || !c->vertexs) continue;
    const tag_DXF_LAYER* from = Division_Parent(c->layer);
    // A layer split off from another has no node of its own name to go by, so it uses the node of
    // the layer it came from.
    const tag_DXF_LAYER* own = from ? from : c->layer;
    tag_TDS_NODE* node = nullptr;
    for (tag_TDS_NODE& n : nodes_)
      if (v.Layers().Layer_Given(n.object) == own) {
        node = &n;
        break;
      }
    // Without a node the chunk's vertices stay as read.
    if (!node) continue;
    // This is a plain sum of the node's and its ancestors' positions, with no rotation or scale
    // applied. It goes to the layer's position; the vertices are moved by M instead.
    double sum[3] = {node->position[0], node->position[1], node->position[2]};
    double A[4][4];
    Identity(A);
    int parent = node->parent;
    std::unordered_set<const tag_TDS_NODE*> seen{node};
    while (parent != -1) {
      tag_TDS_NODE* up = nullptr;
      for (tag_TDS_NODE& n : nodes_)
        if (&n != node && n.id == parent) {
          up = &n;
          break;
        }
      // A parent chain that comes back on itself ends at the repeat.
      if (!up || !seen.insert(up).second) break;
      for (int k = 0; k < 3; ++k) sum[k] += up->position[k];
      double t[4][4];
      // Each ancestor is put in front of what A holds, in the order scale, rotation, translation,
      // so the nearest parent acts first and the root last.
      Multiply(t, up->scaleM, A);
      Multiply(t, up->rotation, t);
      Multiply(A, up->translation, t);
      // A node that names itself as its parent is applied once, then ends the chain.
      if (up->parent == up->id) break;
      parent = up->parent;
    }
    std::memcpy(c->layer->position, sum, sizeof sum);
    double M[4][4];
    // Later factors go on the left, so a vertex first loses the object's own axes, then is shifted
    // by the pivot, scaled, rotated, placed and carried by the ancestors. With an axes offset of
    // 4, no pivot or rotation, scale 2 and position 10, an X of 5 becomes 1, then 2, then 12.
    Multiply(M, node->pivotShift, node->inverseAxes);
    Multiply(M, node->scaleM, M);
    Multiply(M, node->rotation, M);
    Multiply(M, node->translation, M);
    Multiply(M, A, M);
    for (int i = 0; i < c->vertexCount; ++i) {
      tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      // All three coordinates are saved first, as p->x is overwritten before the other two are
      // worked out from it.
      const double x = p->x, y = p->y, z = p->z;
      p->x = M[0][0] * x + M[0][1] * y + M[0][2] * z + M[0][3];
      p->y = M[1][0] * x + M[1][1] * y + M[1][2] * z + M[1][3];
      p->z = M[2][0] * x + M[2][1] * y + M[2][2] * z + M[2][3];
    }
  }
}
