// Small outlines and bevel sets made inside the extrusion tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/vexabase.h"
#include "edit/edit_part.h"
#include "extrude/tmold.h"
#include "layers/layers_part.h"
#include "model/layer_chains.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "support/core_test.h"

using Points = std::vector<std::array<double, 3>>;
using Steps = std::vector<std::pair<double, double>>;  // (width, height) per step

class ExtrudeTest : public CoreTest {
protected:
  void SetUp() override {
    CoreTest::SetUp();
    core->quietMode = 1;
    core->confirmClear = 0;
  }

  tag_DXF_LAYER* Layer(const char* name) {
    my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, name);
    tag_DXF_LAYER* l = core->Layers().Find_Layer(1);
    l->used = l->display = 1;
    return l;
  }

  // A polyline at the head of the main list: edge i joins i and i + 1, and
  // a closed one ends with the edge back to 0.
  tag_DXF_DATA* Polyline(tag_DXF_LAYER* layer, const Points& p, bool closed = false, int kind = 0) {
    tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, nullptr);
    c->layer = layer;
    c->entityType = kind;
    c->vertexCount = int(p.size());
    c->edgeCount = int(p.size()) - (closed ? 0 : 1);
    core->Storage().Alloc_Vertexs(c);
    if (c->edgeCount > 0) core->Storage().Alloc_Edges(c);
    for (size_t i = 0; i < p.size(); ++i) {
      tag_FVECTOR* v = Get_Vertex(c->vertexs, int(i));
      v->x = p[i][0], v->y = p[i][1], v->z = p[i][2];
    }
    for (int i = 0; i < c->edgeCount; ++i) {
      tag_EDGE* e = Get_Edge(c->edges, i);
      e->startVertex = i;
      e->endVertex = (i + 1) % c->vertexCount;
    }
    return c;
  }

  // A closed outline filled with faces, as the after-read set-up makes it.
  tag_DXF_DATA* Faced(tag_DXF_LAYER* layer, const Points& p) {
    tag_DXF_DATA* c = Polyline(layer, p, true, 9019);
    EXPECT_EQ(core->Edit().Divide_Polygon(c), 1);
    return c;
  }

  // The default set with these profiles (bevels on where steps are given).
  tag_IFF_EXTRUSION* Profile(const Steps& upper, const Steps& lower = {}, int total = 6) {
    tag_IFF_EXTRUSION* s = &m->extrusionSettings[0];
    tmold->FreeInside_IFF_Extrude(s);
    s->TotalBevels = total;
    tmold->AllocInside_IFF_Extrude(s);
    for (size_t k = 0; k < upper.size(); ++k)
      s->StepWidth[k + 1] = upper[k].first, s->StepHeight[k + 1] = upper[k].second;
    for (size_t k = 0; k < lower.size(); ++k)
      s->StepWidth[total + k + 1] = lower[k].first, s->StepHeight[total + k + 1] = lower[k].second;
    s->UpperBevels = upper.empty() ? 0 : 1;
    s->LowerBevels = lower.empty() ? 0 : 1;
    s->UpperCount = upper.empty() ? 1 : int(upper.size());
    s->LowerCount = lower.empty() ? 1 : int(lower.size());
    return s;
  }

  void Clear_Model() {
    core->Model().Clear_Memory();
    core->Layers().Free_All_Layers();
  }

  // The main list's chunks held for extrusion as they stand (no stripping).
  void Hold() {
    m->extrudeDXF = m->firstDXF;
    m->firstDXF = m->drawDXF = nullptr;
    Layer_Chains_Changed(m);
    m->OutlinesHeld = 1;
  }

  int Count(tag_DXF_DATA* first, int tag_DXF_DATA::*field) {
    int n = 0;
    for (tag_DXF_DATA* c = first; c; c = c->next) n += c->*field;
    return n;
  }
  std::vector<int> Parts(tag_DXF_DATA* c) {
    std::vector<int> parts(6);
    for (int i = 0; i < c->faceCount; ++i) ++parts[size_t(Get_Connect(c->faces, i)->extrudePart)];
    return parts;
  }
  // Vertices of the chunk at height z, as (x, y) rounded to 1e-9.
  std::vector<std::array<double, 2>> Ring_At(tag_DXF_DATA* c, double z) {
    std::vector<std::array<double, 2>> ring;
    for (int i = 0; i < c->vertexCount; ++i) {
      const tag_FVECTOR* v = Get_Vertex(c->vertexs, i);
      if (std::fabs(v->z - z) < 1e-9) ring.push_back({std::round(v->x * 1e9) / 1e9, std::round(v->y * 1e9) / 1e9});
    }
    std::sort(ring.begin(), ring.end());
    return ring;
  }
};

inline const Points kSquare10 = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
