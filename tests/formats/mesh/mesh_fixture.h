// A core object with the headless fakes, a scratch folder, and summaries of
// what a reader built.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "formats/kit/mesh_common.h"
#include "formats/mesh/rwwft.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "support/core_file_test.h"
#include "support/corpus.h"
#include "support/fake_ui.h"

struct LayerSummary {
  std::string name;
  int chunks = 0, vertices = 0, edges = 0, faces = 0;
  bool operator==(const LayerSummary& o) const {
    return name == o.name && chunks == o.chunks && vertices == o.vertices && edges == o.edges && faces == o.faces;
  }
};

inline std::ostream& operator<<(std::ostream& os, const LayerSummary& s) {
  return os << "{" << s.name << " c" << s.chunks << " v" << s.vertices << " e" << s.edges << " f" << s.faces << "}";
}

// OBJ faces after the points `head`, the layers they give, and how many
// faces the read says it left out.
struct LeftOutCase {
  std::string faces;
  std::vector<LayerSummary> layers;  // none: nothing was read
  int leftOut;
};

class MeshTest : public CoreFileTest {
 protected:
  void SetUp() override {
    CoreFileTest::SetUp();
    core->quietMode = 1;
  }
  // Each case read from an OBJ file by the quick paths and token by token.
  void Expect_Faces_Left_Out(const std::string& head, const std::vector<LeftOutCase>& cases) {
    for (const LeftOutCase& c : cases)
      for (bool quick : {true, false}) {
        Clear();
        core->quietMessage[0] = 0;
        rwwft->quickPaths = quick;
        rwwft->Read_WFT_File(Write("m.obj", head + c.faces).c_str());
        rwwft->quickPaths = true;
        if (c.layers.empty())
          EXPECT_EQ(core->currentModel->firstDXF, nullptr) << c.faces;
        else
          EXPECT_EQ(Layers(), c.layers) << c.faces << quick;
        const std::string said = core->quietMessage;
        if (c.leftOut)
          EXPECT_EQ(said, std::to_string(c.leftOut) + " faces name vertices that are not there; they were left out.")
              << c.faces;
        else
          EXPECT_EQ(said, "") << c.faces;
      }
  }
  // Empties the current work area, as the read command does before a read.
  void Clear() {
    tag_OBJECT_DATA* m = core->currentModel;
    while (m->firstDXF) m->firstDXF = core->Storage().Free_One_DXF_Data(m->firstDXF, m->firstDXF);
    core->Layers().Free_All_Layers();
    core->Layers().LayerTreeDlg_LayersTree_Clear();  // its nodes point at the layers just freed
  }
  std::vector<LayerSummary> Layers() {
    std::vector<LayerSummary> out;
    tag_OBJECT_DATA* m = core->currentModel;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
      LayerSummary s;
      s.name = l->name;
      for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
        if (c->layer == l) {
          ++s.chunks;
          s.vertices += c->vertexCount;
          s.edges += c->edgeCount;
          s.faces += c->faceCount;
        }
      out.push_back(s);
    }
    return out;
  }
  tag_DXF_LAYER* LayerNamed(const char* name) {
    for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next)
      if (std::strcmp(l->name, name) == 0) return l;
    return nullptr;
  }
  // The chunk of a layer that holds faces (or edges when `lines`).
  tag_DXF_DATA* ChunkOf(tag_DXF_LAYER* l, bool lines = false) {
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next)
      if (c->layer == l && (lines ? (!c->faces && c->edges) : c->faces != nullptr)) return c;
    return nullptr;
  }
  // Model points of a face, in slot order.
  std::vector<std::vector<double>> FacePoints(tag_DXF_DATA* c, int face) {
    std::vector<std::vector<double>> out;
    tag_CONNECT* f = Get_Connect(c->faces, face);
    for (int k = 0; k < 3 && f; ++k) {
      tag_FVECTOR* v = Get_Vertex(c->vertexs, f->verts[k]);
      out.push_back({v->x, v->y, v->z});
    }
    return out;
  }

};
