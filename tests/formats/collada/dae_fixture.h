// A core with a scratch folder and helpers that read COLLADA text through
// the format object and look at what it built.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/vexabase.h"
#include "formats/collada/rwdae.h"
#include "formats/collada/rwkmz.h"
#include "layers/layers_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "support/core_file_test.h"

// A test hands over the body of a document, which is written to a scratch file and read through
// rwdae. The accessors then walk the chunk and layer chains of the model m.
class DaeTest : public CoreFileTest {
 public:
  // extraAsset lands inside the asset element, after up_axis; body follows asset directly under
  // the root.
  static std::string Doc(const std::string& body, const char* up = "Y_UP", const char* extraAsset = "") {
    return std::string("<?xml version=\"1.0\"?>\n<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" "
                       "version=\"1.4.1\">\n<asset><up_axis>") +
           up + "</up_axis>" + extraAsset + "</asset>\n" + body + "</COLLADA>\n";
  }

 protected:
  // The base class goes first, because the pointers checked and used below are expected to be
  // ready once it is done.
  void SetUp() override {
    CoreFileTest::SetUp();
    ASSERT_NE(rwdae, nullptr);
    ASSERT_NE(rwkmz, nullptr);
    core->quietMode = 1;
  }
  // Reads a document (the declaration and root tag are added) as a .dae file.
  void Read(const std::string& body, const char* up = "Y_UP", const char* extraAsset = "") {
    ReadRaw(Doc(body, up, extraAsset));
  }
  // Writes the text unchanged, so the caller supplies the declaration and root tag itself. Nothing
  // is returned; a test judges the read by the model.
  void ReadRaw(const std::string& text, const std::string& name = "t.dae") {
    std::string path = Write(name, text);
    rwdae->Read_DAE_File(path.c_str());
  }
  // Empties the work area, as the read command does before a read.
  void Clear() {
    while (m->firstDXF) m->firstDXF = core->Storage().Free_One_DXF_Data(m->firstDXF, m->firstDXF);
    core->Layers().Free_All_Layers();
    core->Layers().LayerTreeDlg_LayersTree_Clear();  // its nodes point at the layers just freed
  }
  // In chain order. The pointers still belong to the model and dangle after Clear.
  std::vector<tag_DXF_DATA*> Chunks() const {
    std::vector<tag_DXF_DATA*> out;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) out.push_back(c);
    return out;
  }
  // The names are copied, so the list outlives the layers.
  std::vector<std::string> LayerNames() const {
    std::vector<std::string> out;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) out.push_back(l->name);
    return out;
  }
  // Ignores case and returns the first match in the chain, or null if no layer has that name.
  tag_DXF_LAYER* Layer(const char* name) const {
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      if (my_stricmp(l->name, name) == 0) return l;
    return nullptr;
  }
  // Total over all chunks, 0 for an empty model.
  int Faces() const {
    int n = 0;
    for (tag_DXF_DATA* c : Chunks()) n += c->faceCount;
    return n;
  }
  // The index isn't checked here; keep it below the chunk's vertexCount.
  tag_FVECTOR* Vertex(tag_DXF_DATA* c, int i) const { return Get_Vertex(c->vertexs, i); }
};

// A geometry of `triangles` with positions (three per corner) and an index list.
inline std::string DaeGeometry(const std::string& id, const std::string& positions, int posCount,
                               const std::string& primitives) {
  // The other ids derive from id: "tri" gives tri-pos, tri-pos-array and tri-vtx, and primitives
  // must refer to #tri-vtx. posCount counts points, so 3 declares 9 floats; it isn't compared with
  // the positions passed in.
  return "<geometry id=\"" + id + "\" name=\"" + id + "\"><mesh><source id=\"" + id +
         "-pos\"><float_array id=\"" + id + "-pos-array\" count=\"" + std::to_string(posCount * 3) + "\">" +
         positions + "</float_array><technique_common><accessor source=\"#" + id + "-pos-array\" count=\"" +
         std::to_string(posCount) +
         "\" stride=\"3\"><param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/><param name=\"Z\" "
         "type=\"float\"/></accessor></technique_common></source><vertices id=\"" +
         id + "-vtx\"><input semantic=\"POSITION\" source=\"#" + id + "-pos\"/></vertices>" + primitives +
         "</mesh></geometry>";
}

// id must be the one given to DaeGeometry. With a single input at offset 0, p needs three indices
// per triangle. A null material leaves the attribute out.
inline std::string DaeTriangles(const std::string& id, int count, const std::string& p, const char* material = nullptr) {
  return "<triangles count=\"" + std::to_string(count) + "\"" +
         (material ? std::string(" material=\"") + material + "\"" : std::string()) +
         "><input semantic=\"VERTEX\" source=\"#" + id + "-vtx\" offset=\"0\"/><p>" + p + "</p></triangles>";
}

// The nodes need an instancing scene element, whose url has to match the visual_scene id.
inline std::string DaeScene(const std::string& nodes) {
  return "<library_visual_scenes><visual_scene id=\"Scene\">" + nodes +
         "</visual_scene></library_visual_scenes><scene><instance_visual_scene url=\"#Scene\"/></scene>";
}
