// The regions of one palette index traced into closed outlines. The caller's
// cell grid holds the picture at twice its resolution plus a border, so a
// pixel corner, a pixel edge and a pixel centre each have a cell, and a
// boundary is a chain of cells walked from corner to corner.
#include <cstdio>

#include "app/vexabase.h"
#include "extrude/extrude_part.h"
#include "extrude/tmold.h"
#include "formats/dxf/rwdxf.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace {
enum : signed char { kEmpty = 0, kBoundary = 2, kCounted = 3, kRecorded = 4, kDeadStart = 15 };
enum Dir { kDown, kRight, kUp, kLeft };
constexpr int kDr[4] = {1, 0, -1, 0};
constexpr int kDc[4] = {0, 1, 0, -1};
// Pens of the wireframe view for the 8-bit indexes, in turn.
constexpr int16_t kIndexPens[11] = {1, 2, 4, 6, 7, 9, 10, 12, 14, 15, 0};

bool Walkable(signed char cell) { return cell == kBoundary || cell == kCounted; }

// The chunk goes to the end of the main list, behind the outlines already traced.
void Move_To_List_End(tag_OBJECT_DATA* m, tag_DXF_DATA* c) {
  if (!c->next) return;
  if (c->prev)
    c->prev->next = c->next;
  else
    m->firstDXF = c->next;
  c->next->prev = c->prev;
  tag_DXF_DATA* last = c->next;
  while (last->next) last = last->next;
  last->next = c;
  c->prev = last;
  c->next = nullptr;
}
}  // namespace

int TExtrude::Get_inputMap8_Color(int x, int y) {
  const tag_INPUTMAP8& map = vexa_->input8Picture;
  if (!map.pixels) return 0;
  const uint8_t* p = map.pixels + int64_t(y) * map.rowBytes;
  if (!map.labelled) return p[x];
  p += int64_t(x) * 4;
  const uint32_t value = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  return value > uint32_t(map.colourCount) - 1 ? 0 : int(value);
}

tag_DXF_LAYER* TExtrude::Bitmap_Outline_Layer(int index) {
  TVexaBase& v = *vexa_;
  tag_INPUTMAP8& map = v.input8Picture;
  tag_OBJECT_DATA* m = v.currentModel;
  char* name = m->dxfCommon.currentLayerName;
  const size_t nameSize = sizeof m->dxfCommon.currentLayerName;
  const bool inMap = map.colourLayers && index >= 0 && index < map.colourCount;
  const char* listed = map.labelled && map.colourNames && index >= 0 && index < map.colourNames->GetCount()
                           ? map.colourNames->GetString(index)
                           : nullptr;
  if (listed)
    my_strcpy(name, nameSize, listed);
  else
    std::snprintf(name, nameSize, "%s_%03d", v.defaultObjectName, index);
  tag_DXF_LAYER* layer = inMap ? map.colourLayers[index] : nullptr;
  if (!layer) {
    layer = v.Layers().Find_Layer(0);
    if (!layer) return nullptr;
    if (inMap) map.colourLayers[index] = layer;
  }
  layer->origLD.colorNumber = !map.labelled && index != 0 ? index % 256 : 0;
  float rgb[3] = {1, 1, 1};
  if (map.palette && index >= 0 && index < map.colourCount)
    for (int k = 0; k < 3; ++k) rgb[k] = my_change_256_int_to_float(map.palette[index][2 - k]);
  v.Materials().Set_Layer_Attribute_diffuseRGB(&layer->origLD, rgb);
  layer->origLD.vsColor = map.labelled ? 0 : kIndexPens[uint16_t(index - 1) % 11];
  layer->display = layer->used = 1;
  return layer;
}

void TExtrude::Create_Bitmap_Outline(int index, signed char* grid) {
  TVexaBase& v = *vexa_;
  const tag_INPUTMAP8& map = v.input8Picture;
  if (!map.pixels || !grid) return;
  tag_OBJECT_DATA* m = v.currentModel;
  const int X = 2 * map.width + 7, Y = 2 * map.height + 7;
  auto cell = [&](int r, int c) -> signed char& { return grid[int64_t(r) * X + c]; };
  // A walk passes each pixel edge at most twice; more steps than that is a
  // grid no fill could make, and it ends there as an open walk.
  const int64_t stepLimit = 2 * int64_t(X) * Y;

  for (int r0 = 2; r0 <= Y - 3; ++r0) {
    for (int c0 = 2; c0 <= X - 3; ++c0) {
      if (cell(r0, c0) != kBoundary) continue;
      tag_DXF_DATA* chunk = nullptr;
      int recorded = 0;
      auto record = [&](int r, int c) {
        if (!chunk || recorded >= chunk->vertexCount) return;
        tag_FVECTOR* p = Get_Vertex(chunk->vertexs, recorded++);
        p->x = (c - 1) / 2;
        p->y = Y - 1 - (r - 1) / 2;
        p->z = 0;
      };
      // Returns whether the walk closed at the start; counts positions.
      auto walk = [&](bool recording, int* count, int* endR, int* endC) {
        const signed char mark = recording ? kRecorded : kCounted;
        int r = r0, c = c0, last = kDown;
        *count = 1;
        if (recording) record(r, c);
        auto around = [&](signed char value) {
          int n = 0;
          for (int d = 0; d < 4; ++d) {
            const int rr = r + kDr[d], cc = c + kDc[d];
            if ((rr != r0 || cc != c0) && cell(rr, cc) == value) ++n;
          }
          return n;
        };
        bool closed = false;
        for (int64_t steps = 0; steps < stepLimit; ++steps) {
          int dir = -1;
          for (int k = 0; k < 4 && dir < 0; ++k) {
            const int d = (last + 3 + k) % 4;
            if (Walkable(cell(r + kDr[d], c + kDc[d]))) dir = d;
          }
          if (dir < 0) break;
          cell(r + kDr[dir], c + kDc[dir]) = mark;
          r += 2 * kDr[dir];
          c += 2 * kDc[dir];
          last = dir;
          if (r == r0 && c == c0) {
            cell(r, c) = mark;
            if (recording)
              record(r, c);
            else
              ++*count;
            closed = true;
            break;
          }
          if (!Walkable(cell(r, c))) continue;
          cell(r, c) = mark;
          // A corner other boundaries still pass stays open for them.
          if (recording && around(kCounted) > 1) cell(r, c) = kCounted;
          if (around(kBoundary) > 1) cell(r, c) = kBoundary;
          if (recording)
            record(r, c);
          else
            ++*count;
        }
        *endR = r;
        *endC = c;
        return closed;
      };

      int count = 0, endR = r0, endC = c0;
      walk(false, &count, &endR, &endC);
      if (count <= 1) {
        cell(endR, endC) = kDeadStart;
      } else {
        if (tag_DXF_LAYER* layer = Bitmap_Outline_Layer(index)) {
          chunk = v.Storage().Alloc_DXF_Data(1, nullptr, layer);
          if (!chunk) return;
          Move_To_List_End(m, chunk);
          chunk->layer = layer;
          chunk->vertexCount = count + 1;
          v.Storage().Alloc_Vertexs(chunk);
          if (v.errorCount) return;
          for (int i = 0; i < chunk->vertexCount; ++i) Get_Vertex(chunk->vertexs, i)->x = -1;
        }
        const bool closed = walk(true, &count, &endR, &endC);
        if (chunk && v.errorCount == 0) {
          if (closed) {
            Reduce_Bitmap_Outline(chunk);
          } else {
            // An open walk keeps only the positions it recorded.
            chunk->vertexCount = Reduce_Bitmap_Points(chunk, 0);
          }
          if (v.errorCount) return;
          const int n = chunk->vertexCount;
          chunk->edgeCount = closed ? n : n > 0 ? n - 1 : 0;
          if (chunk->edgeCount > 0) {
            v.Storage().Alloc_Edges(chunk);
            if (v.errorCount) return;
            for (int k = 0; k < chunk->edgeCount; ++k) {
              tag_EDGE* e = Get_Edge(chunk->edges, k);
              e->startVertex = k;
              e->endVertex = k + 1 < n ? k + 1 : 0;
            }
          }
          if (closed && n > 2) {
            chunk->entityType = kDxfExtrudeOutline;
            // Index pixels left of a start corner mean the walk went round a hole.
            chunk->pen = cell(r0, c0 - 1) != kEmpty ? 1 : 0;
          }
        }
      }
      // Every boundary that starts in this row is found before the next one.
      c0 = 1;
    }
  }

  int chunks = 0;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) ++chunks;
  if (chunks > 1 && v.Extrude().joinOutlines) v.Extrude().aka_Divide_TTF_Outlines(chunks, 0);
}
