// 3D Metafile reading, binary form in either byte order: object headers,
// containers (walked with an explicit stack) and the objects read from them.
#include <algorithm>
#include <cstring>

#include "app/vexabase.h"
#include "formats/scene/rw3dmf.h"
#include "io/byte_writer.h"
#include "io/filescope.h"
#include "model/model_part.h"
#include "model/mystring.h"

// The reader starts at at_ but does not move it, so each caller advances at_ by what it has read.
TByteReader TRw3dmf::Numbers() const {
  const auto order = littleEndian_ ? TByteReader::kLittleEndian : TByteReader::kBigEndian;
  return TByteReader(data_ + at_, size_t(BytesLeft()), order);
}

// Reads the type and size, four bytes each. False means fewer than 8 bytes were left, and at_ then
// stands at the end so that loops stop. A row other than 0 means a node was opened, which the
// caller must close with Pop_Node; row 0 leaves nothing to close.
bool TRw3dmf::ReadQd3d_Header(Header* h) {
  *h = Header{};
  if (BytesLeft() < 8) {
    at_ = size_;
    return false;
  }
  TByteReader r = Numbers();
  h->type = r.U32();
  h->size = r.U32();
  at_ += 8;
  h->start = at_;
  if (h->type == 0) return true;
  char code[5] = {};
  // Writing the value high byte first gives its four letters for either byte order of the file:
  // 0x33444D46 becomes "3DMF".
  TByteWriter(code, 4, TByteWriter::kBigEndian).U32(h->type);
  h->row = Recognise(code, rows_);
  if (h->row && Check_If_Node(h->row) >= 0) {
    // Binary objects have no brackets.
    nodes_[size_t(current_)].awaitingOpen = false;
    awaitingOpen_ = false;
  } else {
    h->row = 0;
  }
  return true;
}

// Tests before any number is read, so a refused read leaves at_ where it was.
bool TRw3dmf::HoldsWords(int64_t count) {
  if (BytesLeft() >= 4 * count) return true;
  Refuse_Read_Once(*vexa_, failed_, "A 3D Metafile object ends before its numbers.\nNothing was read.", kReadTitle);
  return false;
}

// A null target or a count of 0 or less reads nothing and still succeeds, so false means a refusal
// has been made.
bool TRw3dmf::Read_floats(float* out, int64_t count) {
  if (!out || count <= 0) return true;
  if (!HoldsWords(count)) return false;
  TByteReader r = Numbers();
  for (int64_t i = 0; i < count; ++i) {
    const float f = r.F32();
    // NaN and infinity become 0 here, so they cannot spread into later sums.
    out[i] = my_is_float_nan_or_infinite(f) ? 0.0f : f;
  }
  at_ += 4 * count;
  return true;
}

bool TRw3dmf::Read_int32s(int32_t* out, int64_t count) {
  if (!out || count <= 0) return true;
  if (!HoldsWords(count)) return false;
  TByteReader r = Numbers();
  for (int64_t i = 0; i < count; ++i) out[i] = r.I32();
  at_ += 4 * count;
  return true;
}

// Walks the objects at the top level of the file. Containers go to Read_cntr_Object; other known
// objects just open and close their node, and their data is passed over.
void TRw3dmf::Read_3DMF_Binary() {
  TVexaBase& v = *vexa_;
  at_ = 0;
  Header h;
  if (!ReadQd3d_Header(&h) || h.row != kQdMetafile || h.size != 16) {
    Refuse_Read_Once(*vexa_, failed_,
                     "The file's first object is not a 3D Metafile header.\nNothing was read.", kReadTitle);
    return;
  }
  at_ = std::min(size_, at_ + 16);
  int64_t count = 0;
  while (!v.errorCount && BytesLeft() > 0) {
    if (!ReadQd3d_Header(&h)) break;
    // Looks for a cancel once in 65536 objects.
    if ((++count & 0xffff) == 0) {
      v.Model().CheckCancelAbort();
      if (v.errorCount) break;
    }
    if (!h.row) {
      // An unknown object opened no node, so it is skipped by its declared size without a
      // Pop_Node.
      at_ = std::min(size_, h.start + h.size);
      continue;
    }
    if (h.row == kQdContainer) {
      Read_cntr_Object(h);
      continue;
    }
    if (h.row == kQdBeginGroup && h.size > 0) {
      // The group object inside raises the display group number as it is recognised.
      int64_t remaining = h.size;
      while (!v.errorCount && remaining >= 8 && BytesLeft() >= 8) {
        Header inner;
        ReadQd3d_Header(&inner);
        // An inner object takes its 8 header bytes plus its data: with 24 left and a size of 8, 8
        // remain. One that claims more than is left ends the loop.
        remaining = 8 + inner.size <= remaining ? remaining - 8 - inner.size : 0;
        at_ = std::min(size_, inner.start + inner.size);
        if (inner.row && !Pop_Node()) return;
      }
      if (!Pop_Node()) return;
      at_ = std::min(size_, h.start + h.size);
      continue;
    }
    if (!Pop_Node()) return;
    at_ = std::min(size_, h.start + h.size);
  }
}

// The objects of a container and of every container inside it. Nesting is
// followed with a stack of its own, so depth costs no native stack.
void TRw3dmf::Read_cntr_Object(const Header& container) {
  TVexaBase& v = *vexa_;
  struct Frame {
    int64_t remaining;
    int node;
  };
  // The container's own node is already open and current. Nodes are kept by index because pointers
  // into nodes_ would not survive its growth.
  std::vector<Frame> frames{{container.size, current_}};
  while (!frames.empty() && !v.errorCount) {
    Frame& f = frames.back();
    if (f.remaining < 8 || BytesLeft() < 8) {
      // Up to 7 bytes after the last object are filler.
      if (f.remaining < 8) at_ = std::min(size_, at_ + std::max<int64_t>(f.remaining, 0));
      frames.pop_back();
      if (!Pop_Node()) return;
      continue;
    }
    const int geometry = nodes_[size_t(f.node)].geometry;
    Header h;
    ReadQd3d_Header(&h);
    // The parent is charged for the whole child, header included: 100 left and a child of 40 leave
    // 52. This must come before the push_back below, which may move the frames and leave f
    // dangling.
    f.remaining = 8 + h.size <= f.remaining ? f.remaining - 8 - h.size : 0;
    if (!h.row) {
      at_ = std::min(size_, h.start + h.size);
      continue;
    }
    if (h.row == kQdContainer) {
      frames.push_back({h.size, current_});
      continue;
    }
    Read_Object(h, Current(), geometry);
    if (v.errorCount) return;
    if (!Pop_Node()) return;
    // The next position comes from the header and not from what was read, so an object read in
    // part or not at all cannot shift the one after it.
    at_ = std::min(size_, h.start + h.size);
  }
}

// One object inside a container, read when its size is the one its layout
// gives; anything else keeps the node's defaults.
void TRw3dmf::Read_Object(const Header& h, tag_QD3D_NODE* n, int containerGeometry) {
  if (!n) return;
  const int64_t s = h.size;
  tag_QD3D_MATERIAL* m = MaterialOf(*n);
  switch (h.row) {
    case kQdBox:
      if (s == 48) Read_floats(n->params, 12);
      break;
    case kQdCone: case kQdCylinder: case kQdEllipsoid:
      if (s == 64) Read_floats(n->params, 16);
      break;
    case kQdDisk:
      // The 13 numbers of a disk fill params[3] to params[15], the end of the array. The 11 of an
      // ellipse fill params[3] to params[13].
      if (s == 52) Read_floats(n->params + 3, 13);
      break;
    case kQdEllipse:
      if (s == 44) Read_floats(n->params + 3, 11);
      break;
    case kQdPoint:
      if (s == 12) Read_floats(n->point, 3);
      break;
    case kQdLine: case kQdTriangle: {
      const int count = h.row == kQdLine ? 2 : 3;
      if (s == 12 * count && n->xyz.empty() && Alloc_verts(*n, count)) Read_floats(n->xyz.data(), 3 * count);
      break;
    }
    case kQdPolyLine: case kQdPolygon: {
      // Four bytes of count and 12 per point: a size of 40 means 3 points. Points already present
      // are not replaced.
      if (s < 4 || (s - 4) % 12 || !n->xyz.empty()) break;
      int32_t count = 0;
      if (!Read_int32s(&count, 1)) break;
      // The count must be the one the object's size gives.
      if (int64_t(count) != (s - 4) / 12) {
        Refuse_Read_Once(*vexa_, failed_,
                         "A 3D Metafile polygon's point count does not match its size.\nNothing was read.", kReadTitle);
        break;
      }
      if (Alloc_verts(*n, count)) Read_floats(n->xyz.data(), 3 * int64_t(count));
      break;
    }
    case kQdCaps: {
      int32_t caps = 0;
      // Caps belong to the geometry of the surrounding container and not to their own node, so
      // without such a geometry they are dropped.
      if (s != 4 || !Read_int32s(&caps, 1) || containerGeometry < 0) break;
      tag_QD3D_NODE& g = nodes_[size_t(containerGeometry)];
      if (g.type != kQdCone && g.type != kQdCylinder) break;
      // 1 is the top cap, 2 the bottom cap and 3 both.
      g.topCap = caps == 1 || caps == 3;
      g.bottomCap = caps == 2 || caps == 3;
      break;
    }
    case kQdMesh:
      if (s > 4) Read_Mesh(*n, h);
      break;
    case kQdTriMesh:
      if (s > 24) Read_TriMesh(*n, h);
      break;
    case kQdDiffuseColor: case kQdSpecularColor: case kQdTransparencyColor:
      if (s == 12 && m)
        Read_floats(h.row == kQdDiffuseColor ? m->diffuse : h.row == kQdSpecularColor ? m->specular : m->transparency,
                    3);
      break;
    case kQdAmbientCoefficient: case kQdSpecularControl:
      if (s == 4 && m) Read_floats(h.row == kQdAmbientCoefficient ? &m->ambient : &m->specularControl, 1);
      break;
    case kQdHighlightState:
      if (s == 4 && m) Read_int32s(&m->highlight, 1);
      break;
    case kQdSurfaceUV: {
      float uv[2];
      // Both numbers are read before either is added, so the owner's list stays in pairs.
      if (s == 8 && n->uvOwner >= 0 && Read_floats(uv, 2)) Add_Texel(n->uvOwner, uv[0]), Add_Texel(n->uvOwner, uv[1]);
      break;
    }
    case kQdAttributeArray:
      if (s >= 20) Read_AttributeArray(*n, h);
      break;
    case kQdPixmapTexture:
      if (s >= 28) Read_PixmapTexture(*n, h);
      break;
    default: break;
  }
}

// Surface UVs per point (type 1, position 2) give a TriMesh its coordinates;
// other arrays are passed over.
void TRw3dmf::Read_AttributeArray(tag_QD3D_NODE& n, const Header& h) {
  int32_t head[5] = {};
  if (!Read_int32s(head, 5) || head[0] != 1 || head[2] != 2 || n.uvOwner < 0) return;
  // The owner's points must have been read by now, since their number decides the size expected: 4
  // points need 20 + 32 = 52 bytes.
  const int64_t points = nodes_[size_t(n.uvOwner)].vertexCount;
  if (h.size != 20 + 8 * points || BytesLeft() < 8 * points) return;
  nodes_[size_t(n.uvOwner)].uv.reserve(size_t(2 * points));
  for (int64_t i = 0; i < 2 * points; ++i) {
    float f = 0;
    Read_floats(&f, 1);
    Add_Texel(n.uvOwner, f);
  }
}

// Pixel types 0 (32-bit), 2 (16-bit) and 5 (24-bit); the picture follows
// the seven header values, row bytes times height.
void TRw3dmf::Read_PixmapTexture(tag_QD3D_NODE& n, const Header& h) {
  int32_t head[7] = {};
  if (!Read_int32s(head, 7)) return;
  tag_QD3D_PIXMAPTEXTURE& p = n.pixmap;
  p.width = head[0], p.height = head[1], p.rowBytes = head[2], p.pixelSize = head[3];
  // The file's types 0, 2 and 5 become 3, 1 and 2, and other values become 4. Pixmap_Sound then
  // decides whether the picture is used.
  p.pixelType = head[4] == 0 ? 3 : head[4] == 2 ? 1 : head[4] == 5 ? 2 : 4;
  p.bitOrder = head[5] == 0 || head[5] == 1 ? head[5] : 2;
  p.byteOrder = head[6] == 0 || head[6] == 1 ? head[6] : 2;
  const int64_t data = std::min(h.start + h.size, size_) - at_;
  if (!Pixmap_Sound(p, data)) return;
  Make_Picture(p, data_ + at_, data);
}

// Every count is checked against the bytes the object declares and the file
// still holds before anything is allocated for it.
void TRw3dmf::Read_Mesh(tag_QD3D_NODE& n, const Header& h) {
  const int64_t end = std::min(h.start + h.size, size_);
  auto holds = [&](int64_t bytes) {
    // The test compares with the bytes left, and a negative count fails too: -1 point asks for -12
    // bytes.
    if (bytes >= 0 && bytes <= end - at_) return true;
    Refuse_Read_Once(*vexa_, failed_,
                     "A 3D Metafile Mesh declares more than its object holds.\nNothing was read.", kReadTitle);
    return false;
  };
  int32_t count = 0;
  if (!holds(4) || !Read_int32s(&count, 1)) return;
  if (!holds(12 * int64_t(count)) || !Alloc_verts(n, count) || !Read_floats(n.xyz.data(), 3 * int64_t(count))) return;
  int32_t counts[2] = {};
  if (!holds(8) || !Read_int32s(counts, 2)) return;
  n.faceCount = counts[0], n.contourCount = counts[1];
  const int64_t total = n.faceCount + n.contourCount;
  if (counts[0] < 0 || counts[1] < 0 || total == 0) {
    Refuse_Read_Once(*vexa_, failed_, "A 3D Metafile Mesh has no faces.\nNothing was read.", kReadTitle);
    return;
  }
  // Each list needs at least its own count word, so this bounds the resize by the bytes really
  // there.
  if (!holds(4 * total)) return;
  n.lists.resize(size_t(total));
  for (auto& list : n.lists) {
    int32_t k = 0;
    if (!holds(4) || !Read_int32s(&k, 1)) return;
    if (k < 3) {
      Refuse_Read_Once(*vexa_, failed_,
                       "A 3D Metafile Mesh face has fewer than three corners.\nNothing was read.", kReadTitle);
      return;
    }
    if (!holds(4 * int64_t(k))) return;
    list.resize(size_t(k));
    if (!Read_int32s(list.data(), k)) return;
    // Ends as the index of the last list read, having started at -1.
    ++n.listAt;
  }
}

void TRw3dmf::Read_TriMesh(tag_QD3D_NODE& n, const Header& h) {
  // The counts are taken as unsigned and then widened to 64 bits, so a large one neither turns
  // negative nor overflows the sums below.
  uint32_t c[6] = {};
  if (!Read_int32s(reinterpret_cast<int32_t*>(c), 6)) return;
  const int64_t t = c[0], e = c[2], p = c[4];
  // The number of points sets the bytes per corner index: 100 points use 1 byte, 300 use 2.
  const int64_t w = p <= 254 ? 1 : p <= 65534 ? 2 : 4;
  // Corner indexes, points and 28 closing bytes. 12 triangles on 8 points give 36 + 96 + 28 = 160,
  // so without edges the object's size must be 184.
  const int64_t fixed = 3 * t * w + 12 * p + 28;
  const int64_t r = h.size - 24;
  // Without edges the size must match exactly; with edges it must be larger. The test against
  // BytesLeft comes before the resize, so the counts cannot ask for more memory than the file
  // backs.
  if ((e == 0 ? r != fixed : r <= fixed) || fixed > BytesLeft() || t == 0) {
    Refuse_Read_Once(*vexa_, failed_,
                     "A 3D Metafile TriMesh's counts do not match its size.\nNothing was read.", kReadTitle);
    return;
  }
  n.triangleCount = t;
  n.edgeCount = e;
  n.triangles.resize(size_t(3 * t));
  if (w == 4) {
    if (!Read_int32s(n.triangles.data(), 3 * t)) return;
  } else {
    TByteReader r = Numbers();
    for (int64_t i = 0; i < 3 * t; ++i) n.triangles[size_t(i)] = w == 1 ? r.U8() : r.U16();
    at_ += 3 * t * w;
  }
  // What the object holds beyond the fixed part is the edge data, which is passed over to reach
  // the points.
  if (e) at_ += r - fixed;
  // Checked again because the skip over the edges may have gone past the end of the file.
  if (BytesLeft() < 12 * p + 28 || !Alloc_verts(n, p) || !Read_floats(n.xyz.data(), 3 * p)) {
    if (!vexa_->errorCount)
      Refuse_Read_Once(*vexa_, failed_,
                       "A 3D Metafile TriMesh ends before its points.\nNothing was read.", kReadTitle);
    return;
  }
  at_ += 28;
}
