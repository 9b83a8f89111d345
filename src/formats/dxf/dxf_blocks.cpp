// Block inserts, nested blocks, dimensions and the kept entity records.
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "formats/dxf/dxf_internal.h"
#include "formats/dxf/dxf_settings.h"
#include "formats/dxf/rwdxf.h"
#include "io/read_budget.h"
#include "layers/layers_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"

// ---- kept records ---------------------------------------------------------------------------

bool TRwdxf::To_DXF_Special(tag_DXF_DATA* chunk, int kind) {
  TVexaBase& v = *vexa_;
  if (!chunk) return false;
  Free_DXF_Specials(chunk);
  tag_DXF_SPECIALS* s = Model_New<tag_DXF_SPECIALS>(1);
  if (!s) {
    ++v.errorCount;
    return false;
  }
  s->kind = kind;
  // The record's texts, arrays and pending vertices change owner.
  tag_DXF_COMMON& c = v.currentModel->dxfCommon;
  s->record = c;
  std::memset(static_cast<void*>(&c), 0, sizeof c);
  std::memcpy(c.currentLayerName, s->record.currentLayerName, sizeof c.currentLayerName);
  chunk->dxfSpecials = s;
  Mark_Tables_In_Use(s->record, kind == kSpecialText);
  return true;
}

namespace {
std::string Any_Case(const char* name) {
  std::string s(name);
  for (char& ch : s)
    if (ch >= 'a' && ch <= 'z') ch = char(ch - 32);
  return s;
}
}  // namespace

// A kept entity's line type, and a kept text's style, are written with it.
void TRwdxf::Mark_Tables_In_Use(const tag_DXF_COMMON& r, bool text) {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  if (!tableNamesBuilt_) {
    lineTypeNames_.clear(), styleNames_.clear(), styleNamesAnyCase_.clear();
    for (tag_DXF_LTYPE* t = m->firstLineType; t; t = t->next) lineTypeNames_.emplace(t->name, t);
    for (tag_DXF_STYLE* s = m->firstStyle; s; s = s->next) {
      styleNames_.emplace(s->name, s);
      styleNamesAnyCase_.emplace(Any_Case(s->name), s);
    }
    tableNamesBuilt_ = true;
  }
  if (r.lineTypeName[0]) {
    auto t = lineTypeNames_.find(r.lineTypeName);
    if (t != lineTypeNames_.end()) t->second->used = 1, t->second->selected = 1;
  }
  if (!text || !r.styleName[0]) return;
  // The style of exactly that name, and the first of that name in any case.
  auto exact = styleNames_.find(r.styleName);
  auto anyCase = styleNamesAnyCase_.find(Any_Case(r.styleName));
  if (exact != styleNames_.end()) exact->second->used = 1, exact->second->selected = 1;
  if (anyCase != styleNamesAnyCase_.end()) anyCase->second->used = 1, anyCase->second->selected = 1;
}

bool TRwdxf::From_DXF_Special(tag_DXF_DATA* chunk) {
  TVexaBase& v = *vexa_;
  if (!chunk || !chunk->dxfSpecials) return false;
  v.Storage().Blank_DXF_Common();
  tag_DXF_COMMON& c = v.currentModel->dxfCommon;
  c = chunk->dxfSpecials->record;
  Model_Free(chunk->dxfSpecials);
  chunk->dxfSpecials = nullptr;
  return true;
}

void TRwdxf::Free_DXF_Specials(tag_DXF_DATA* chunk) {
  if (!chunk || !chunk->dxfSpecials) return;
  TVexaBase& v = *vexa_;
  tag_DXF_COMMON& r = chunk->dxfSpecials->record;
  for (tag_DXF_VERTEX* p = r.firstVertex; p;) {
    tag_DXF_VERTEX* n = p->next;
    v.Storage().Free_DXF_Vertex(p);
    p = n;
  }
  v.Storage().Free_doubleArray(r.knots);
  v.Storage().Free_doubleArray(r.weights);
  Model_Free(r.controlPoints);
  Model_Free(r.fitPoints);
  v.Storage().Free_charArray(r.text1);
  v.Storage().Free_charArray(r.text2);
  v.Storage().Free_charArray(r.text3);
  Model_Free(chunk->dxfSpecials);
  chunk->dxfSpecials = nullptr;
}

// Builds a kept entity as a read builds it: on the work chunk, merged into an
// earlier chunk of its list, layer, colour and kind, so that converting gives
// the chunks (and, once welded, the totals) of an ordinary read; the kept
// chunk is left empty. An extruding read keeps every entity on its own chunk,
// and so does this. Mode 0 converts one chunk of a block list, mode 1 one
// chunk of the main list; the merge search lasts until a call without a chunk.
void TRwdxf::Convert_From_DXF_Specials(int mode, tag_DXF_DATA* chunk) {
  TVexaBase& v = *vexa_;
  if (!chunk) return End_Partners();
  if (!chunk->dxfSpecials) return;
  const int kind = chunk->dxfSpecials->kind;
  // INSERTs and DIMENSIONs of a block wait for BuildBlocks.
  if (mode == 0 && (kind == kSpecialInsert || kind == kSpecialDimension)) return;
  if (!From_DXF_Special(chunk)) return;
  tag_OBJECT_DATA* m = v.currentModel;
  tag_DXF_COMMON& c = m->dxfCommon;
  tag_DXF_BLOCK* block = mode == 0 ? chunk->block : nullptr;
  const bool own = m->dxfExtrude != 0;
  tag_DXF_DATA* work = own ? chunk : &m->templateDXF;
  if (!own) {
    Blank_Chunk(work);
    work->block = block;
    work->layer = chunk->layer;
    work->pen = chunk->pen;
    work->entityType = chunk->entityType;
  }
  const int entity = chunk->entityType;
  c.entityCode = entity;
  bool attach = true;
  switch (entity) {
    case kDxfInsert:
      Do_InsertBlock(1, nullptr);
      attach = false;
      break;
    case kDxfDimension:
      if (v.set.dxf.dxfTextMode) Do_Dimension(1, nullptr);
      attach = false;
      break;
    case kDxfLine: case kDxf3DLine: Do_Line(work); break;
    case kDxfPoint: Do_Point(work); break;
    case kDxfCircle: case kDxfArc: Do_Circle_Arc(work); break;
    case kDxfTrace: Do_Trace(work); break;
    case kDxfSolid: Do_Solid(work); break;
    case kDxf3DFace: Do_3DFace(work); break;
    case kDxfEllipse: Do_Ellipse(work); break;
    case kDxfLwPolyline: Do_Polyline(work, block); break;
    case kDxfText: case kDxfAttdef: case kDxfAttrib:
      if (v.set.dxf.dxfTextMode) Do_Text(work);
      break;
    case kDxfMText:
      if (v.set.dxf.dxfTextMode) Do_MText(work);
      break;
    case kDxfPolyline:
      if (kind == kSpecialPolyline) {
        if (c.int68 == 1) Do_Polymesh(work);
        else if (c.polylineFlags & 64) Do_Polyface(work);
        else Do_Polyline(work, block);
      }
      break;
    default: break;
  }
  if (!own) {
    if (attach) Attach_DXF_Data(mode == 0 ? 0 : 1, work, block);
    Blank_Chunk(work);
  }
  v.Storage().Blank_DXF_Common();
}

// ---- inserts ----------------------------------------------------------------------------------

void TRwdxf::Do_InsertBlock(int list, tag_DXF_BLOCK* target) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  tag_DXF_COMMON& c = m->dxfCommon;
  if (c.int60) return;
  v.SetStatusbarText("Inserting Block");
  tag_DXF_BLOCK* b = Find_Block(c.blockName, nullptr);
  if (b && b->insertValue == 0) {
    Insert_Copies(b, list, target, 0);
    if (list == 1) {
      ++b->selected;
      b->defined |= 0;
    }
  }
  v.SetStatusbarText("");
}

void TRwdxf::Insert_Copies(tag_DXF_BLOCK* b, int list, tag_DXF_BLOCK* target, int) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  tag_DXF_COMMON& c = m->dxfCommon;
  tag_DXF_DATA* work = &m->templateDXF;
  const double th = c.angles[0] * 3.14159265358979323846 / 180, co = std::cos(th), si = std::sin(th);
  const double* B = b->basePoint;
  const int rows = c.int71, cols = c.int70;
  // What the whole array would copy is weighed before any of it is made;
  // the expansions of blocks into blocks were weighed all at once before.
  // A block of text is refused for its letters, which its copies repeat.
  if (!blocksWeighed_ &&
      !Read_Budget_Take(v, Budget_Times(rows, cols), Own_Cost(b),
                        Mostly_Letters(b) ? "The text of this drawing's block inserts, in letters,"
                                          : "The copies of this drawing's block inserts"))
    return;
  // The layer of block chunks on "0".
  tag_DXF_LAYER* insertLayer = nullptr;
  for (int i = 0; i < rows && v.errorCount == 0; ++i) {
    for (int j = 0; j < cols && v.errorCount == 0; ++j) {
      v.Model().CheckCancelAbort();
      if (v.viewAbort) {
        ++v.errorCount;
        return;
      }
      for (tag_DXF_DATA* q = b->firstDXF; q && v.errorCount == 0; q = q->next) {
        if (list == 0 && q->dxfMesh) v.Model().Consolidate_DXF_Mesh(q);
        if (!q->vertexs || q->vertexCount <= 0) continue;
        Blank_Chunk(work);
        work->block = b;
        tag_DXF_LAYER* layer = q->layer;
        if (layer && my_stricmp(layer->name, "0") == 0) {
          if (!insertLayer) {
            insertLayer = Named_Layer();
            if (!insertLayer) return;
            insertLayer->used = insertLayer->display = 1;
          }
          layer = insertLayer;
        }
        work->layer = layer;
        work->pen = q->pen;
        work->entityType = kDxfInsertCopy;
        work->triangleCount = q->triangleCount;
        work->quadCount = q->quadCount;
        if (!Dxf_Alloc(v, work, q->vertexCount, q->edges ? q->edgeCount : 0, q->faces ? q->faceCount : 0)) return;
        for (int k = 0; k < q->vertexCount; ++k) {
          tag_FVECTOR* p = Get_Vertex(q->vertexs, k);
          tag_FVECTOR* o = Get_Vertex(work->vertexs, k);
          if (!p || !o) continue;
          const double x = (p->x - B[0]) * c.reals[1], y = (p->y - B[1]) * c.reals[2], z = (p->z - B[2]) * c.reals[3];
          if (c.matrixSet) {
            o->x = x * c.matrix[0][0] + y * c.matrix[1][0] + z * c.matrix[2][0] + c.matrix[3][0];
            o->y = x * c.matrix[0][1] + y * c.matrix[1][1] + z * c.matrix[2][1] + c.matrix[3][1];
            o->z = x * c.matrix[0][2] + y * c.matrix[1][2] + z * c.matrix[2][2] + c.matrix[3][2];
          } else {
            o->x = x * co - y * si + c.points[0].x + (j * c.reals[4] * co - i * c.reals[5] * si);
            o->y = x * si + y * co + c.points[0].y + (j * c.reals[4] * si + i * c.reals[5] * co);
            o->z = z + c.points[0].z;
          }
        }
        if (c.extrusionSet) RotateExtrusion(work, 0);
        for (int k = 0; k < work->edgeCount; ++k)
          if (tag_EDGE* e = Get_Edge(q->edges, k)) Dxf_Edge(work, k, e->startVertex, e->endVertex);
        for (int k = 0; k < work->faceCount; ++k)
          if (tag_CONNECT* f = Get_Connect(q->faces, k))
            Dxf_Face(work, k, f->edges[0], f->edges[1], f->edges[2], f->verts[0], f->verts[1], f->verts[2],
                     f->quadPart, f->quadPart ? f->quadMate : 0);
        Attach_DXF_Data(list, work, target);
      }
    }
  }
}

namespace {
int64_t Copies_Of(const Dxf_Insert& r) { return Budget_Times(r.int71, r.int70); }
}  // namespace

// The points, edges and faces of a block's own chunks, inserts not counted.
TModelCost TRwdxf::Own_Cost(tag_DXF_BLOCK* b) const {
  TModelCost cost;
  for (tag_DXF_DATA* q = b->firstDXF; q; q = q->next) {
    if (Dxf_Insert_Of(q)) continue;
    cost += TModelCost{q->vertexCount, q->edgeCount, q->faceCount, 0};
    for (tag_DXF_MESH* p = q->dxfMesh; p; p = p->next) cost += TModelCost{p->vertexCount, p->edgeCount, p->faceCount, 0};
  }
  return cost;
}

bool TRwdxf::Mostly_Letters(tag_DXF_BLOCK* b) const {
  TModelCost letters;
  for (tag_DXF_DATA* q = b->firstDXF; q; q = q->next)
    if (q->text && !Dxf_Insert_Of(q)) letters += TModelCost{q->vertexCount, q->edgeCount, q->faceCount, 0};
  return letters.Bytes() > Own_Cost(b).Bytes() / 2;
}

// Every block that inserts another is expanded, used or not: the copies all
// of them will make, their inserts multiplied out, are weighed before the
// first is made.
bool TRwdxf::Weigh_Blocks() {
  TVexaBase& v = *vexa_;
  std::vector<tag_DXF_BLOCK*> blocks;
  std::unordered_map<std::string, int> byName;  // upper-case name -> first block of that name
  for (tag_DXF_BLOCK* b = v.currentModel->firstBlock; b; b = b->next) {
    std::string key = b->name;
    for (char& ch : key) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    byName.emplace(key, int(blocks.size()));
    blocks.push_back(b);
  }
  // Each block's inserts as (block, copies).
  std::vector<std::vector<std::pair<int, int64_t>>> inserts(blocks.size());
  for (size_t i = 0; i < blocks.size(); ++i)
    for (tag_DXF_DATA* q = blocks[i]->firstDXF; q; q = q->next)
      if (const Dxf_Insert* r = Dxf_Insert_Of(q); r && q->entityType == kDxfInsert) {
        std::string key = r->blockName;
        for (char& ch : key) ch = char(std::toupper(static_cast<unsigned char>(ch)));
        if (auto it = byName.find(key); it != byName.end()) inserts[i].push_back({it->second, Copies_Of(*r)});
      }
  // A walk from each block in turn, on a stack of its own, adds up what the
  // blocks hold once expanded. A block met again on the way in inserts
  // itself: those inserts are dropped later and count nothing.
  enum : uint8_t { kNew, kOpen, kDone };
  std::vector<uint8_t> state(blocks.size(), kNew);
  std::vector<TModelCost> whole(blocks.size());
  TModelCost made;
  for (size_t start = 0; start < blocks.size(); ++start) {
    std::vector<std::pair<int, size_t>> stack{{int(start), 0}};
    while (!stack.empty()) {
      const int b = stack.back().first;
      const size_t next = stack.back().second;
      if (state[size_t(b)] == kDone) {
        stack.pop_back();
        continue;
      }
      if (state[size_t(b)] == kNew) {
        state[size_t(b)] = kOpen;
        whole[size_t(b)] = Own_Cost(blocks[size_t(b)]);
      }
      if (next < inserts[size_t(b)].size()) {
        const auto [inner, copies] = inserts[size_t(b)][next];
        if (state[size_t(inner)] == kNew) {
          stack.push_back({inner, 0});
          continue;
        }
        if (state[size_t(inner)] == kDone) {
          const TModelCost copied = whole[size_t(inner)].Times(copies);
          whole[size_t(b)] += copied;
          made += copied;
        }
        ++stack.back().second;
        continue;
      }
      state[size_t(b)] = kDone;
      stack.pop_back();
    }
  }
  return Read_Budget_Take(v, 1, made, "The copies this drawing's blocks make of one another");
}

// Nested INSERTs resolve from the inside out. A pass that expands nothing
// ends the work: what still waits then names a block that waits on itself.
void TRwdxf::BuildBlocks() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!Weigh_Blocks()) return;
  blocksWeighed_ = true;
  struct TWeighed {
    bool& flag;
    ~TWeighed() { flag = false; }
  } weighed{blocksWeighed_};
  for (;;) {
    bool waiting = false, progress = false;
    for (tag_DXF_BLOCK* p = m->firstBlock; p && v.errorCount == 0; p = p->next) {
      if (p->insertValue == 0) continue;
      for (tag_DXF_DATA* r = p->firstDXF; r && v.errorCount == 0;) {
        tag_DXF_DATA* next = r->next;
        Dxf_Insert* ins = Dxf_Insert_Of(r);
        if (r->entityType != kDxfInsert || !ins) {
          r = next;
          continue;
        }
        tag_DXF_BLOCK* ready = nullptr;
        bool named = false;
        for (tag_DXF_BLOCK* b = m->firstBlock; b; b = b->next)
          if (my_stricmp(b->name, ins->blockName) == 0) {
            named = true;
            if (b->insertValue == 0) {
              ready = b;
              break;
            }
          }
        bool done = false;
        if (ready) {
          tag_DXF_DATA* kept = r;
          From_DXF_Special(kept);
          End_Partners();
          Do_InsertBlock(0, p);
          End_Partners();
          v.Storage().Blank_DXF_Common();
          done = v.errorCount == 0;
          next = kept->next;
        } else if (named) {
          waiting = true;
        } else {
          waiting = true;
          done = true;
        }
        if (done) {
          if (p->insertValue > 0) --p->insertValue;
          Free_DXF_Specials(r);
          p->firstDXF = v.Storage().Free_One_DXF_Data(r, p->firstDXF);
          progress = true;
        }
        r = next;
      }
      v.Model().CheckCancelAbort();
      if (v.viewAbort && !v.errorCount) ++v.errorCount;
    }
    if (v.errorCount || !waiting) return;
    if (!progress) break;
  }
  // Blocks that insert one another: their INSERTs can never be expanded.
  for (tag_DXF_BLOCK* p = m->firstBlock; p; p = p->next) {
    for (tag_DXF_DATA* r = p->firstDXF; r;) {
      tag_DXF_DATA* next = r->next;
      if (r->entityType == kDxfInsert && Dxf_Insert_Of(r)) {
        Free_DXF_Specials(r);
        p->firstDXF = v.Storage().Free_One_DXF_Data(r, p->firstDXF);
      }
      r = next;
    }
    p->insertValue = 0;
  }
  if (!v.quietMode)
    v.aka_MessageBox("Some blocks insert one another; those inserts were left out.", "Reading DXF File",
                     MB_ICONINFORMATION);
}

void TRwdxf::Do_Dimension(int list, tag_DXF_BLOCK* target) {
  TVexaBase& v = *vexa_;
  tag_DXF_COMMON& c = v.currentModel->dxfCommon;
  if (c.int60) return;
  c.int70 = c.int71 = 1;
  c.reals[4] = c.reals[5] = 0;
  c.angles[0] = 0;
  c.reals[1] = c.reals[2] = c.reals[3] = 1;
  c.points[0] = c.points[2];
  Do_InsertBlock(list, target);
}

