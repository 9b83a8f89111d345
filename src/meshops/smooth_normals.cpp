// Vertex normals for smooth shading: per corner, the corner-angle weighted
// mean of the flat normals of the faces around its vertex that lie within the
// crease angle of its own face, so curved surfaces shade smoothly while sharp
// edges stay sharp.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "app/vexabase.h"
#include "geometry/flat_normal.h"
#include "geometry/geometry_part.h"
#include "materials/materials_part.h"
#include "meshops/meshops_part.h"
#include "model/chunk_walks.h"
#include "model/memory.h"
#include "model/paged.h"
#include "model/paged_at.h"

namespace {
// The first corner of a face that uses vertex v (faces may repeat a vertex).
int Corner_Of(const tag_CONNECT* f, int v) {
  for (int k = 0; k < 3; ++k)
    if (f->verts[k] == v) return k;
  return 0;
}

tag_DVECTOR To_DVector(const float* n) { return {double(n[0]), double(n[1]), double(n[2])}; }

// A corner's smoothed normal; unset where its flat one stays.
struct Smoothed_Corner {
  float x, y, z;
  bool set;
};

// Whether two normals lie within the crease angle, as the angle between them
// measured in degrees says. Most pairs are far from the crease: their
// cosine, beside the crease's, decides without the arc cosine; only pairs
// within a hair of it (or of a crease near 0 or 180) measure the angle.
struct Crease_Test {
  double angle, cosine;
  bool byCosine;
  explicit Crease_Test(double creaseAngle)
      : angle(creaseAngle),
        cosine(std::cos(creaseAngle * 3.14159265358979323846 / 180.0)),
        byCosine(creaseAngle >= 0.001 && creaseAngle <= 179.999) {}
  // lengthA and lengthB: the lengths of a and b, found once per normal.
  bool Within(const tag_DVECTOR& a, double lengthA, const tag_DVECTOR& b, double lengthB) const {
    if (byCosine) {
      const double p = lengthA * lengthB;
      if (std::fabs(p) > 0.0) {
        const double c = TGeometryPart::Dot_DVectors(&a, &b) / p;
        if (c > cosine + 1e-9) return true;
        if (c < cosine - 1e-9) return false;
      }
    }
    return std::fabs(TGeometryPart::Angle_Between_DVectors(&a, &b)) < angle;
  }
};
}  // namespace

void TMeshopsPart::Create_Smooth_Normals(tag_DXF_DATA* chunk, double creaseAngle) {
  if (!chunk || !chunk->faces || chunk->faceCount <= 0 || !chunk->vertexs || chunk->vertexCount <= 0) return;
  const int vertexCount = chunk->vertexCount, faceCount = chunk->faceCount;
  auto Vertex_At = [&](int i) { return i >= 0 && i < vertexCount ? Get_Vertex(chunk->vertexs, i) : nullptr; };

  // Per vertex, the faces that use it, one entry per use in face order:
  // entries start[v] .. start[v + 1] - 1 of `uses`.
  int64_t* start = Model_New<int64_t>(int64_t(vertexCount) + 1);
  if (!start) {
    core.Display_OutOfMemory_Msg64("conList Pointers", Model_ByteCount(int64_t(vertexCount) + 1, sizeof(int64_t)));
    return;
  }
  for (int i = 0; i < faceCount; ++i) {
    const tag_CONNECT* f = Get_Connect(chunk->faces, i);
    for (int k = 0; f && k < 3; ++k)
      if (Vertex_At(f->verts[k])) ++start[f->verts[k] + 1];
  }
  int64_t largest = 0;
  for (int v = 0; v < vertexCount; ++v) {
    if (start[v + 1] > largest) largest = start[v + 1];
    start[v + 1] += start[v];
  }
  int32_t* uses = Model_New<int32_t>(start[vertexCount]);
  float* normals = uses ? Model_New<float>(largest * 3) : nullptr;
  // The corners' weights, the lengths of their normals, the faces each
  // averages over and its result: one block of doubles.
  static_assert(sizeof(Smoothed_Corner) == 2 * sizeof(double) && sizeof(uint64_t) == sizeof(double));
  double* weights = normals ? Model_New<double>(largest * 5) : nullptr;
  int64_t* fill = weights ? Model_New<int64_t>(vertexCount) : nullptr;
  if (!fill) {
    for (void* p : {static_cast<void*>(start), static_cast<void*>(uses), static_cast<void*>(normals),
                    static_cast<void*>(weights)})
      Model_Free(p);
    return;
  }
  for (int i = 0; i < faceCount; ++i) {
    const tag_CONNECT* f = Get_Connect(chunk->faces, i);
    for (int k = 0; f && k < 3; ++k) {
      const int v = f->verts[k];
      if (Vertex_At(v)) uses[start[v] + fill[v]++] = i;
    }
  }
  Model_Free(fill);

  // The comparisons below always use these flat normals, never smoothed ones,
  // so the result does not depend on the order of the vertices.
  core.Geometry().Calculate_Flat_Normals(chunk);
  const Crease_Test crease(creaseAngle);
  double* lengths = weights + largest;
  uint64_t* within = reinterpret_cast<uint64_t*>(weights + 2 * largest);
  Smoothed_Corner* made = reinterpret_cast<Smoothed_Corner*>(weights + 3 * largest);
  // Read in place: a copy of all of a face's values per corner would cost
  // more than the smoothing.
  const tag_CONNECTS* faces = chunk->faces;
  static const float kNoNormals[3][3] = {};
  auto Flat_Normals = [&](int i) -> const float(*)[3] {
    return faces->extras && i >= 0 && i < faces->capacity ? faces->extras[i].normals : kNoNormals;
  };

  for (int v = 0; v < vertexCount; ++v) {
    const int64_t n = start[v + 1] - start[v];
    if (n <= 0) continue;
    const tag_FVECTOR* p = Vertex_At(v);
    double weightSum = 0.0;
    for (int64_t m = 0; m < n; ++m) {
      const int i = uses[start[v] + m];
      const tag_CONNECT* f = Get_Connect(chunk->faces, i);
      const int k = Corner_Of(f, v);
      const float(*flat)[3] = Flat_Normals(i);
      for (int a = 0; a < 3; ++a) normals[m * 3 + a] = flat[k][a];
      const tag_DVECTOR own = To_DVector(&normals[m * 3]);
      lengths[m] = TGeometryPart::Length_DVector(&own);
      // The corner's angle at this vertex weighs its face.
      weights[m] = 0.0;
      const tag_FVECTOR* q = Vertex_At(f->verts[(k + 1) % 3]);
      const tag_FVECTOR* r = Vertex_At(f->verts[(k + 2) % 3]);
      if (q && r) {
        tag_DVECTOR toR{r->x - p->x, r->y - p->y, r->z - p->z}, toQ{q->x - p->x, q->y - p->y, q->z - p->z};
        weights[m] = core.Geometry().Angle_Between_DVectors(&toR, &toQ);
      }
      weightSum += weights[m];
    }
    if (!(weightSum > 0.0)) continue;
    // Which faces each corner averages over: the crease test is symmetric,
    // so each pair is tested once. Corners that take the same faces get the
    // same sum, so it is made once per set (most vertices have one set).
    const bool masks = n <= 64;
    if (masks) {
      for (int64_t m = 0; m < n; ++m) within[m] = uint64_t(1) << m;
      for (int64_t m = 0; m < n; ++m) {
        const tag_DVECTOR own = To_DVector(&normals[m * 3]);
        for (int64_t g = m + 1; g < n; ++g)
          if (crease.Within(own, lengths[m], To_DVector(&normals[g * 3]), lengths[g]))
            within[m] |= uint64_t(1) << g, within[g] |= uint64_t(1) << m;
      }
    }
    for (int64_t m = 0; m < n; ++m) {
      int64_t same = -1;
      for (int64_t e = 0; masks && e < m && same < 0; ++e)
        if (within[e] == within[m]) same = e;
      if (same >= 0) {
        made[m] = made[same];
      } else {
        made[m] = Smoothed_Corner{};
        const tag_DVECTOR own = To_DVector(&normals[m * 3]);
        double sum[3] = {0.0, 0.0, 0.0}, weight = 0.0;
        int count = 0;
        for (int64_t g = 0; g < n; ++g) {
          if (masks ? !(within[m] >> g & 1)
                    : g != m && !crease.Within(own, lengths[m], To_DVector(&normals[g * 3]), lengths[g]))
            continue;
          for (int a = 0; a < 3; ++a) sum[a] += normals[g * 3 + a] * weights[g];
          weight += weights[g];
          ++count;
        }
        if (!(std::fabs(weight) > 0.000001) || count <= 1) continue;
        double x = sum[0] / weight, y = sum[1] / weight, z = sum[2] / weight;
        UnitVector(&x, &y, &z);
        // Normals that cancel out leave no direction: keep the flat one.
        if (x == 0.0 && y == 0.0 && z == 0.0) continue;
        made[m] = {float(x), float(y), float(z), true};
      }
      if (!made[m].set) continue;
      const int i = uses[start[v] + m];
      tag_FACE_CORNERS* extra = Face_Extra_Set(chunk->faces, i);
      if (!extra) continue;
      float* corner = extra->normals[Corner_Of(Get_Connect(chunk->faces, i), v)];
      corner[0] = made[m].x, corner[1] = made[m].y, corner[2] = made[m].z;
    }
  }
  chunk->hasNormals = 1;
  Model_Free(weights);
  Model_Free(normals);
  Model_Free(uses);
  Model_Free(start);
}

void TMeshopsPart::Calculate_Smooth_Normals(tag_DXF_LAYER* layer, double creaseAngle) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!layer || !m || !m->firstDXF) return;
  bool smoothed = false;
  auto Smooth = [&](tag_DXF_DATA* c) {
    if (c->layer != layer || !c->faces) return;
    Create_Smooth_Normals(c, creaseAngle);
    if (c->hasNormals) smoothed = true;
  };
  For_Layer_Chunks(m, layer, Smooth);
  if (smoothed) core.Materials().Set_Layer_Attribute_rwxLightSampling(&layer->origLD, 1);
}

void TMeshopsPart::Calculate_All_Smooth_Normals(double creaseAngle) {
  if (!core.currentModel) return;
  for (tag_DXF_LAYER* l = core.currentModel->firstLayer; l; l = l->next) Calculate_Smooth_Normals(l, creaseAngle);
}

int TMeshopsPart::Erase_Smooth_Normals(tag_DXF_LAYER* layer) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!layer || !m) return 0;
  int changed = 0;
  For_Layer_Chunks(m, layer, [&](tag_DXF_DATA* c) {
    if (c->faces && c->hasNormals) c->hasNormals = 0, changed = 1;
  });
  core.Materials().Set_Layer_Attribute_rwxLightSampling(&layer->origLD, 0);
  return changed;
}

int TMeshopsPart::Erase_All_Smooth_Normals() {
  tag_OBJECT_DATA* m = core.currentModel;
  int changed = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) changed |= Erase_Smooth_Normals(l);
  return changed;
}

void TMeshopsPart::Check_VNormals_After_Read() {
  constexpr float kSame = 0.0001f;
  for (tag_DXF_DATA* c = core.currentModel->firstDXF; c; c = c->next) {
    if (!c->faces || !c->hasNormals) continue;
    int zero = 0, flat = 0;
    // Faces without values read zeros, which stay zero here.
    const bool extras = Has_Face_Extras(c->faces);
    tag_FACE_CORNERS none{};
    // Once one face's normals differ from its own, the faces' normals are
    // needed no more: only the corners are still made unit length.
    bool mayAllBeFlat = true;
    // The values' block once it is had: face i's values are its i-th record.
    tag_FACE_CORNERS* block = nullptr;
    // Neighbouring corners mostly repeat a normal: the last one made unit
    // length is kept with what it became.
    uint32_t lastIn[3] = {}, lastOut[3] = {};
    bool haveLast = false, lastZero = true, lastSame = false;
    const auto faceAt = Paged_At<tag_CONNECTS>{c->faces, c->faceCount}.Now();
    const auto vertexAt = Paged_At<tag_FVECTORS>{c->vertexs, c->vertexCount}.Now();
    for (int i = 0; i < c->faceCount; ++i) {
      tag_CONNECT* f = faceAt(i);
      if (!f) continue;
      tag_FACE_CORNERS* extra = nullptr;
      if (block && i < c->faces->capacity)
        extra = block + i;
      else if (extras && (extra = Face_Extra_Set(c->faces, i)))
        block = extra - i;
      if (!extra) extra = &none;
      bool allZero = true, allFlat = mayAllBeFlat;
      float face[3] = {};
      if (mayAllBeFlat) {
        tag_FVECTOR* v[3];
        for (int k = 0; k < 3; ++k) v[k] = vertexAt(f->verts[k]);
        const tag_FNORMAL n = Get_Normal(v[0], v[1], v[2]);
        face[0] = n.x, face[1] = n.y, face[2] = n.z;
      }
      for (auto& corner : extra->normals) {
        uint32_t in[3];
        std::memcpy(in, corner, sizeof in);
        if (haveLast && in[0] == lastIn[0] && in[1] == lastIn[1] && in[2] == lastIn[2]) {
          // A normal of unit length already stays as it is: not written.
          if (!lastSame) std::memcpy(corner, lastOut, sizeof lastOut);
        } else {
          double x = corner[0], y = corner[1], z = corner[2];
          UnitVector(&x, &y, &z);
          corner[0] = float(x), corner[1] = float(y), corner[2] = float(z);
          std::memcpy(lastIn, in, sizeof in);
          std::memcpy(lastOut, corner, sizeof lastOut);
          lastSame = std::memcmp(lastIn, lastOut, sizeof lastOut) == 0;
          haveLast = true;
          lastZero = !(std::fabs(corner[0]) > kSame || std::fabs(corner[1]) > kSame || std::fabs(corner[2]) > kSame);
        }
        allZero = allZero && lastZero;
        for (int a = 0; a < 3 && allFlat; ++a)
          if (std::fabs(corner[a] - face[a]) > kSame) allFlat = false;
      }
      zero += allZero;
      flat += allFlat;
      mayAllBeFlat = allFlat;
    }
    // Normals that are all missing, or all the faces' own, carry nothing.
    if (zero == c->faceCount || flat == c->faceCount) c->hasNormals = 0;
  }
}
