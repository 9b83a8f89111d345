// Per-chunk lists of face-corner normals and colours for the writers, each
// grouped so that equal values share one number.
#include <cmath>

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "geometry/geometry_part.h"
#include "io/format_table.h"
#include "io/io_part.h"
#include "model/model_part.h"
#include "model/msort.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "model/storage_part.h"

namespace {
// Compares component by component; the first difference above the tolerance decides. With 1e-9,
// {0, 1, 0} against {0, 0.5, 9} gives 1 at the second component and the third is not looked at. A
// NaN difference is never above the tolerance, so that component counts as equal.
int diff3(const float* a, const float* b, int n, double tolerance) {
  for (int k = 0; k < n; ++k)
    if (std::fabs(double(a[k]) - double(b[k])) > tolerance) return a[k] < b[k] ? -1 : 1;
  return 0;
}

// True when the corners of `c` are written as quads: polygons of up to four
// corners instead of triangles.
bool quadOutput(const TVexaBase* core, const tag_DXF_DATA* c, bool colours) {
  // Normals and colours are asked about separately, so the same chunk can go out as quads in one
  // list and as triangles in the other.
  const bool quadKind = Kind_Writes(core->exportFileKind, colours ? kWriteQuadColors : kWriteQuadNormals);
  return core->set.out.quadFace && quadKind && c->quadCount != 0;
}

// Corner k of face f in output order, or null past the end; the face's index
// comes along for its corner values.
template <class Fill>
int64_t walkCorners(TVexaBase*, tag_DXF_DATA* c, bool quads, Fill fill) {
  // Calls fill with a running number, the face, its index and the corner, and returns how many
  // corners there were. A fill that does nothing therefore counts, and a second walk with the same
  // arguments numbers the corners alike. Two mated triangles give 4 corners with quads and 6
  // without.
  int64_t n = 0;
  for (int i = 0; i < c->faceCount; ++i) {
    tag_CONNECT* f = Get_Connect(c->faces, i);
    if (!f) continue;
    // With quads, a face whose quadPart is not 1 starts no polygon; it is reached only as the mate
    // of another.
    if (quads && f->quadPart != 1) continue;
    for (int k = 0; k < 3; ++k) fill(n++, f, i, k);
    // quadMate counts from 1, so 0 means no mate and 5 means face index 4. The mate adds just its
    // corner 1, as the fourth after the three of f.
    if (quads && f->quadMate >= 1 && f->quadMate <= c->faceCount)
      if (tag_CONNECT* mate = Get_Connect(c->faces, f->quadMate - 1)) fill(n++, mate, f->quadMate - 1, 1);
  }
  return n;
}

// Numbers runs of equal entries in a sorted array; every index must be -1 on entry. Each entry is
// compared with the first of its run, not with its neighbour, so small steps do not add up: with
// tolerance 0.01, the values 0.100, 0.108 and 0.116 give group 0 for the first two and group 1 for
// the third. The representative points to itself in first, the others hold null.
template <class E, class Same>
int groupEntries(E** sorted, int n, Same same) {
  int group = -1;
  for (int i = 0; i < n;) {
    E* rep = sorted[i];
    if (rep->index != -1) {
      ++i;
      continue;
    }
    rep->index = ++group;
    rep->first = rep;
    int j = i + 1;
    for (; j < n; ++j) {
      E* e = sorted[j];
      if (e->index != -1) continue;
      if (!same(rep, e)) break;
      e->index = group;
      e->first = nullptr;
    }
    i = j;
  }
  return group + 1;
}

// Representatives to the front, keeping their order; the count of them.
template <class E>
int representativesFirst(E** sorted, int n) {
  // search runs ahead of i to the next representative and never turns back, which keeps their
  // order. For R a b S c, a and S change places, giving R S b a c, and the count is 2. As groups
  // were numbered in the same order, sorted[g] ends up as the representative of group g.
  int search = 0;
  for (int i = 0; i < n; ++i) {
    if (sorted[i]->first == sorted[i]) continue;
    if (search <= i) search = i + 1;
    while (search < n && sorted[search]->first != sorted[search]) ++search;
    if (search >= n) return i;
    E* t = sorted[i];
    sorted[i] = sorted[search];
    sorted[search] = t;
    ++search;
  }
  return n;
}
}  // namespace

tag_VERTNORM* TModelPart::Alloc_One_vertNormList(int n) {
  if (n <= 0) return nullptr;
  return core.Storage().Alloc_Counted<tag_VERTNORM>(n, "VNormal List");
}

tag_VERTCOLOR* TModelPart::Alloc_One_vertColorList(int n) {
  if (n <= 0) return nullptr;
  return core.Storage().Alloc_Counted<tag_VERTCOLOR>(n, "VColor List");
}

// Takes addresses of list pointers, in the manner of qsort, which is why the sort lambdas pass &a
// and &b.
static int Compare_VertNorm(const void* a, const void* b) {
  const tag_VERTNORM* p = *static_cast<tag_VERTNORM* const*>(a);
  const tag_VERTNORM* q = *static_cast<tag_VERTNORM* const*>(b);
  if (!p || !q) return 0;
  const float u[3] = {p->x, p->y, p->z}, v[3] = {q->x, q->y, q->z};
  return diff3(u, v, 3, 1e-9);
}

static int Compare_VertColor1(const void* a, const void* b) {
  const tag_VERTCOLOR* p = *static_cast<tag_VERTCOLOR* const*>(a);
  const tag_VERTCOLOR* q = *static_cast<tag_VERTCOLOR* const*>(b);
  if (!p || !q) return 0;
  // Reads four floats starting at r, so r and the three members after it must stay adjacent
  // floats.
  return diff3(&p->r, &q->r, 4, 1e-9);
}

// Puts representatives first, in order of group number. Other entries all hold null in first and
// so tie with one another; the index comparison at the end is reached only by two representatives.
static int Compare_VertColor2(const void* a, const void* b) {
  const tag_VERTCOLOR* p = *static_cast<tag_VERTCOLOR* const*>(a);
  const tag_VERTCOLOR* q = *static_cast<tag_VERTCOLOR* const*>(b);
  if (!p || !q) return 0;
  if (p->first == q->first) return 0;
  bool pr = p->first == p, qr = q->first == q;
  if (pr != qr) return pr ? -1 : 1;
  return p->index <= q->index ? -1 : 1;
}

// The comparisons hold a tolerance and are not a strict order; the merge
// sort stays inside the array whatever they answer.
static void SortVertNormList(void* items, int count, int) {
  if (!items || count < 2) return;
  Merge_Sort(static_cast<tag_VERTNORM**>(items), size_t(count),
             [](tag_VERTNORM* a, tag_VERTNORM* b) { return Compare_VertNorm(&a, &b); });
}

static void SortVertColorList1(void* items, int count, int) {
  if (!items || count < 2) return;
  Merge_Sort(static_cast<tag_VERTCOLOR**>(items), size_t(count),
             [](tag_VERTCOLOR* a, tag_VERTCOLOR* b) { return Compare_VertColor1(&a, &b); });
}

static void SortVertColorList2(void* items, int count, int) {
  if (!items || count < 2) return;
  Merge_Sort(static_cast<tag_VERTCOLOR**>(items), size_t(count),
             [](tag_VERTCOLOR* a, tag_VERTCOLOR* b) { return Compare_VertColor2(&a, &b); });
}

// Works from the given chunk to the end of the list, not on one chunk alone. Pointers and counts
// are reset together, so a second call finds nothing to free.
void TModelPart::Free_vertNormLists(tag_DXF_DATA* chunk) {
  for (tag_DXF_DATA* c = chunk; c; c = c->next) {
    tag_CHUNK_EXTRA* x = c->extra;
    if (!x) continue;
    Model_Free(x->vertNormList);
    Model_Free(x->vertNormSort);
    x->vertNormList = x->vertNormSort = nullptr;
    x->vertNormCount = x->vertNormGroups = 0;
  }
}

void TModelPart::Free_vertColorLists(tag_DXF_DATA* chunk) {
  for (tag_DXF_DATA* c = chunk; c; c = c->next) {
    tag_CHUNK_EXTRA* x = c->extra;
    if (!x) continue;
    Model_Free(x->vertColorList);
    Model_Free(x->vertColorSort);
    x->vertColorList = x->vertColorSort = nullptr;
    x->vertColorCount = x->vertColorGroups = 0;
  }
}

// Gives each chunk from this one on a list with one entry per output corner, in corner order, and
// an array of pointers to the same entries. Afterwards the first vertNormGroups pointers are the
// distinct normals, and the index of a corner's entry tells which of them it uses. If memory runs
// out, the lists of all these chunks are dropped, not just those of the current one.
void TModelPart::Alloc_vertNormLists(tag_DXF_DATA* chunk) {
  Free_vertNormLists(chunk);
  if (Writes_Box_Limbs(core, core.exportFileKind)) return;
  if (core.set.out.quadFace && !Kind_Writes(core.exportFileKind, kWriteQuadNormals)) return;
  const double tolerance = core.normOutMinimum;
  for (tag_DXF_DATA* c = chunk; c; c = c->next) {
    if (!c->faces || c->faceCount <= 0) continue;
    // The fill below reads the normals of every written corner, so a chunk without any gets flat
    // ones first.
    if (!c->hasNormals) core.Geometry().Calculate_Flat_Normals(c);
    bool quads = quadOutput(&core, c, false);
    int64_t n = walkCorners(&core, c, quads, [](int64_t, tag_CONNECT*, int, int) {});
    if (n <= 0) continue;
    tag_CHUNK_EXTRA* x = core.Storage().Chunk_Extra_Set(c);
    if (!x) {
      Free_vertNormLists(chunk);
      return;
    }
    tag_VERTNORM* list = Model_New<tag_VERTNORM>(n);
    if (!list) {
      Free_vertNormLists(chunk);
      core.Display_OutOfMemory_Msg64("VNormal List", Model_ByteCount(n, sizeof(tag_VERTNORM)));
      return;
    }
    // Stored in the chunk before the next allocation, so that Free_vertNormLists also releases it
    // if the pointer array cannot be had.
    x->vertNormList = list;
    x->vertNormCount = int(n);
    tag_VERTNORM** sorted = Model_New<tag_VERTNORM*>(n);
    if (!sorted) {
      Free_vertNormLists(chunk);
      core.Display_OutOfMemory_Msg64("VNormal Sort List", Model_ByteCount(n, sizeof(tag_VERTNORM*)));
      return;
    }
    x->vertNormSort = sorted;
    const bool follow = core.Io().Normals_Follow_OutFactor();
    walkCorners(&core, c, quads, [&](int64_t i, tag_CONNECT*, int face, int corner) {
      const tag_FACE_EXTRA values = Face_Extra(c->faces, face);
      float normal[3] = {values.normals[corner][0], values.normals[corner][1], values.normals[corner][2]};
      // Scaling comes before sorting and grouping, so that equality is judged on the scaled
      // values.
      if (follow) core.Io().Scale_Normal_By_OutFactor(normal);
      // The -1 marks the entry as not yet grouped, which groupEntries relies on.
      list[i] = {normal[0], normal[1], normal[2], -1, nullptr};
      sorted[i] = &list[i];
    });
    SortVertNormList(sorted, int(n), sizeof(void*));
    groupEntries(sorted, int(n), [&](const tag_VERTNORM* a, const tag_VERTNORM* b) {
      const float u[3] = {a->x, a->y, a->z}, v[3] = {b->x, b->y, b->z};
      // The test is written as "not within" so that a NaN fails it and gets a group of its own.
      for (int q = 0; q < 3; ++q)
        if (!(std::fabs(double(u[q]) - double(v[q])) <= tolerance)) return false;
      return true;
    });
    x->vertNormGroups = representativesFirst(sorted, int(n));
  }
}

void TModelPart::Alloc_vertColorLists(tag_DXF_DATA* chunk) {
  Free_vertColorLists(chunk);
  if (core.currentModel->demActive) return;
  if (Writes_Box_Limbs(core, core.exportFileKind)) return;
  if (core.set.out.quadFace && !Kind_Writes(core.exportFileKind, kWriteQuadColors)) return;
  for (tag_DXF_DATA* c = chunk; c; c = c->next) {
    if (!c->layer || !c->faces) continue;
    bool coloured = false;
    // One face with vColorFlag set is enough; the lists then cover the corners of all written
    // faces, coloured or not.
    for (int i = 0; i < c->faceCount && !coloured; ++i)
      if (tag_CONNECT* f = Get_Connect(c->faces, i)) coloured = f->vColorFlag != 0;
    if (!coloured) continue;
    bool quads = quadOutput(&core, c, true);
    int64_t n = walkCorners(&core, c, quads, [](int64_t, tag_CONNECT*, int, int) {});
    if (n <= 0) continue;
    tag_CHUNK_EXTRA* x = core.Storage().Chunk_Extra_Set(c);
    if (!x) {
      Free_vertColorLists(chunk);
      return;
    }
    tag_VERTCOLOR* list = Model_New<tag_VERTCOLOR>(n);
    if (!list) {
      Free_vertColorLists(chunk);
      core.Display_OutOfMemory_Msg64("VColor List", Model_ByteCount(n, sizeof(tag_VERTCOLOR)));
      return;
    }
    x->vertColorList = list;
    x->vertColorCount = int(n);
    tag_VERTCOLOR** sorted = Model_New<tag_VERTCOLOR*>(n);
    if (!sorted) {
      Free_vertColorLists(chunk);
      core.Display_OutOfMemory_Msg64("VColor Sort List Pointers", Model_ByteCount(n, sizeof(tag_VERTCOLOR*)));
      return;
    }
    x->vertColorSort = sorted;
    walkCorners(&core, c, quads, [&](int64_t i, tag_CONNECT*, int face, int corner) {
      const tag_FACE_EXTRA values = Face_Extra(c->faces, face);
      const float* col = values.colors[corner];
      // The member order differs from tag_VERTNORM: here first leads and index comes last.
      list[i] = {nullptr, col[0], col[1], col[2], col[3], -1};
      sorted[i] = &list[i];
    });
    SortVertColorList1(sorted, int(n), sizeof(void*));
    groupEntries(sorted, int(n), [](const tag_VERTCOLOR* a, const tag_VERTCOLOR* b) {
      const float* u = &a->r;
      const float* v = &b->r;
      for (int q = 0; q < 4; ++q)
        if (!(std::fabs(double(u[q]) - double(v[q])) <= 1e-9)) return false;
      return true;
    });
    // Does for colours what representativesFirst does for normals; it has to wait for
    // groupEntries, which sets the first and index it sorts by.
    SortVertColorList2(sorted, int(n), sizeof(void*));
    // Stays at n when every colour is distinct and the loop meets no entry that is not a
    // representative.
    int groups = int(n);
    for (int i = 0; i < n; ++i)
      if (sorted[i]->first != sorted[i]) {
        groups = i;
        break;
      }
    x->vertColorGroups = groups;
  }
}

void TModelPart::Set_VColorFlag_All_Layers() {
  tag_OBJECT_DATA* m = core.currentModel;
  // Several chunks can share a layer, so all flags are cleared beforehand and the chunk loop only
  // sets them; clearing there could undo what an earlier chunk found.
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) l->hasVertexColors = 0;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    if (!c->faces || !c->layer) continue;
    const auto F = Paged_At<tag_CONNECTS>{c->faces, c->faceCount}.Now();
    for (int i = 0; i < c->faceCount; ++i) {
      tag_CONNECT* f = F(i);
      if (f && f->vColorFlag) {
        c->layer->hasVertexColors = 1;
        break;
      }
    }
  }
}
