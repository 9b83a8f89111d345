// Modo scenes: the item graph read into surfaces, hierarchy, transforms and
// instances, on corpus files and on scenes built here.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "formats/kit/output_settings.h"
#include "formats/lightwave/lightwave_settings.h"
#include "formats/lightwave/lxo_items.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "io/model_builder.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "lw_fixture.h"
#include "materials/materials_part.h"
#include "model/paged.h"
#include "model/paged_at.h"
#include "render/render_part.h"
#include "support/corpus.h"
#include "textures/rwpng.h"
#include "textures/texture_settings.h"
#include "ui/my_bitmap.h"

namespace fs = std::filesystem;

namespace {
// Channel numbers as written by the CHNM of every built scene (the default table).
uint32_t Ch(const char* name) { return TRwlw::Get_defaultChannelName_Index(name); }

// One ITEM body.
struct Item {
  // The setters below append to this string and return the item, so sub-chunks stand in the order
  // of the calls. Nothing is checked or replaced: calling S twice for one channel writes two CHNS
  // sub-chunks.
  Iff b;
  // An item with nothing after its head takes no part: every built item has its index.
  Item(const char* type, uint32_t id, const char* name = "") { b.Str(type).Str(name).U4(id).Sub("UIDX", Iff().U4(1)); }
  // The target needs no ITEM of its own. Tests use this to link to an unknown ID, to the item
  // itself, or several times to the same item.
  Item& Link(const char* graph, uint32_t item, uint32_t index = 0) {
    b.Sub("LINK", Iff().Str(graph).U4(item).U4(index));
    return *this;
  }
  Item& F(const char* ch, float f) {
    b.Sub("CHAN", Iff().U2(Ch(ch)).U2(2).F4(f));
    return *this;
  }
  Item& I(const char* ch, int32_t i) {
    b.Sub("CHAN", Iff().U2(Ch(ch)).U2(1).U4(uint32_t(i)));
    return *this;
  }
  // CHNS gives its channel as text and so needs no entry in the channel table.
  Item& S(const char* ch, const char* text) {
    b.Sub("CHNS", Iff().Str(ch).Str(text));
    return *this;
  }
  // A vector goes out as its name, type 2, the count 3 and three pairs of a one-letter name and a
  // float. `names` must have at least three letters, "RGB" for a colour. V("pos", 1, 2, 3) makes a
  // body of 4 + 2 + 2 + 3 * (2 + 4) = 26 bytes.
  Item& V(const char* vec, float x, float y, float z, const char* names = "XYZ") {
    b.Sub("CHNV", Iff().Str(vec).U2(2).U2(3).Str(std::string(1, names[0])).F4(x).Str(std::string(1, names[1])).F4(y)
                      .Str(std::string(1, names[2])).F4(z));
    return *this;
  }
  // Takes finished sub-chunks, for cases the setters cannot express, such as a vector with four
  // components or a four-byte channel index.
  Item& Raw(const Iff& more) {
    b.Raw(more.s);
    return *this;
  }
};

// A Modo scene: the channel names, the tags, one triangle per layer, and items.
struct Scene {
  // Holds what comes ahead of the tags: the CHNM from the constructor, unless a test puts another
  // in its place.
  Iff body;
  // The position in this list is the tag number that Layer writes into PTAG, so number 0 is
  // "Default" until a test sets other tags.
  std::vector<std::string> tags = {"Default"};
  // Layers and items are collected apart, so calls of Layer and Add may be mixed: File puts all
  // layers ahead of all items.
  Iff layers, items;
  // The names go out in table order after their count, which makes a name's position the number
  // that Ch returns for it. With another order the CHAN sub-chunks of Item would set other
  // channels.
  Scene() {
    Iff chnm;
    chnm.U4(kLxoChannelCount);
    for (int i = 0; i < kLxoChannelCount; ++i) chnm.Str(Lxo_Default_Channel_Name(uint32_t(i)));
    body.Chunk("CHNM", chnm);
  }
  // A layer holding one triangle at `at` + the corners (0,0,0), (1,0,0), (0,1,0).
  Scene& Layer(int number, const char* name, uint32_t itemId, int tag = 0, const float at[3] = nullptr,
               bool normals = false) {
    // `itemId` ties the geometry to the scene graph: the mesh ITEM with the same ID brings the
    // parent, the transforms and the instances of this layer.
    Iff l;
    l.U2(uint32_t(number)).U2(0).F4(0).F4(0).F4(0).Str(name).U2(0xFFFF);
    for (int k = 0; k < 44; ++k) l.U1(0);
    l.U4(itemId).U4(0).U4(0);
    layers.Chunk("LAYR", l);
    const float o[3] = {at ? at[0] : 0, at ? at[1] : 0, at ? at[2] : 0};
    Iff p;
    p.F4(o[0]).F4(o[1]).F4(o[2]).F4(o[0] + 1).F4(o[1]).F4(o[2]).F4(o[0]).F4(o[1] + 1).F4(o[2]);
    layers.Chunk("PNTS", p);
    // One normal (0,1,0) for each of the three points. It points along the file's Y axis, so a
    // read that exchanges the axes has to turn it into (0,0,1).
    if (normals) {
      Iff n;
      n.Id("NORM").U2(3).Str("vert_normals");
      for (int i = 0; i < 3; ++i) n.U2(uint32_t(i)).F4(0).F4(1).F4(0);
      layers.Chunk("VMAP", n);
    }
    layers.Chunk("POLS", Iff().Id("FACE").U2(3).U2(0).U2(1).U2(2));
    // Polygon 0, the layer's one triangle, gets the surface named by tags[tag].
    layers.Chunk("PTAG", Iff().Id("MATR").U2(0).U2(uint32_t(tag)));
    return *this;
  }
  Scene& Add(const Item& item) {
    items.Chunk("ITEM", item.b);
    return *this;
  }
  // Puts the parts together at the time of the call, so `tags` may be changed after Layer has been
  // called. The order in the file is channel names, tags, layers, items.
  std::string File() const {
    Iff t;
    for (const std::string& tag : tags) t.Str(tag);
    Iff all = body;
    all.Chunk("TAGS", t);
    all.Raw(layers.s).Raw(items.s);
    return Iff::Form("LXOB", all);
  }
};
}  // namespace

// Adds to the LightWave fixture a way to read a built scene and to look at the resulting points by
// layer name. One core serves all reads of a test, so what is looked up belongs to the latest
// read.
class ModoTest : public LightWaveTest {
 protected:
  // Reads a built scene; the totals line, or "" when the read failed.
  std::string Read(const Scene& s, std::string* error = nullptr) {
    // Several tests read one scene after another into the same core. The model is emptied first,
    // so that names and counts concern this scene alone.
    Clear();
    return Convert(Write("scene.lxo", s.File()), "-", 0, error);
  }
  // The first vertex of the first chunk of a layer.
  tag_FVECTOR* First_Point(const char* layer) {
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next)
      if (c->layer && std::strcmp(c->layer->name, layer) == 0 && c->vertexCount > 0)
        return Get_Vertex(c->vertexs, 0);
    return nullptr;
  }
  // Sums over all chunks of the layer, so the result does not depend on whether copies of a mesh
  // share a chunk or have their own.
  int Points_Count(const char* layer) {
    int n = 0;
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next)
      if (c->layer && std::strcmp(c->layer->name, layer) == 0) n += c->vertexCount;
    return n;
  }
  // The corners of every chunk on a layer, sorted, as "x,y,z;" text rounded to 3 places.
  std::string Points_On(const char* layer) {
    // Sorting makes the result independent of the order of chunks and vertices. The order is that
    // of the text, not of the numbers: a minus sign comes before digits, so "-1.000" precedes
    // "0.000".
    std::vector<std::string> out;
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next) {
      if (!c->layer || std::strcmp(c->layer->name, layer) != 0) continue;
      for (int i = 0; i < c->vertexCount; ++i) {
        tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
        char t[100];
        // Rounding to three places hides float noise such as the cosine of pi/2. Adding 0.0 turns
        // an exact minus zero into plus zero, but a tiny negative value still prints as "-0.000"
        // and is left to the replacement further down.
        std::snprintf(t, sizeof t, "%.3f,%.3f,%.3f;", p->x + 0.0, p->y + 0.0, p->z + 0.0);
        out.push_back(t);
      }
    }
    std::sort(out.begin(), out.end());
    std::string all;
    for (auto& s : out) all += s;
    // Minus zero prints as "-0.000": one spelling for both.
    for (size_t k; (k = all.find("-0.000")) != std::string::npos;) all.replace(k, 6, "0.000");
    return all;
  }
};

TEST_F(ModoTest, CorpusScenesReadWithTheirShaderTreeAndTransforms) {
  CORPUS_PATH_OR_SKIP(sphere, "public-samples/lxo/sphereWithVertMap.lxo");
  CORPUS_PATH_OR_SKIP(engine, "public-samples/lxo/CrazyEngine.lxo");
  // The mask "Default" holds a purple material with an orange highlight.
  ASSERT_NE(Convert(sphere), "");
  ASSERT_EQ(LayerCount(), 1);
  // The reference leads into the layer, so it may be used only until the Clear below frees the
  // layers.
  const tag_LAYERDATA& ld = core->currentModel->firstLayer->origLD;
  EXPECT_NEAR(ld.colorRGB[0], 0.502f, 1e-3);
  EXPECT_NEAR(ld.colorRGB[1], 0.0f, 1e-3);
  EXPECT_NEAR(ld.colorRGB[2], 0.502f, 1e-3);
  EXPECT_NEAR(ld.specularRGB[1], 0.502f, 1e-3);
  // Drops the sphere's layer, so the count after the second read concerns the engine alone.
  Clear();
  // Camera, sun, render items and transforms: read, kept off the model.
  ASSERT_NE(Convert(engine), "");
  EXPECT_EQ(LayerCount(), 1);
  EXPECT_EQ(core->currentModel->firstLayer->offMark, 0);
}

// The expected points follow one rule: a point (x,y,z) of the file becomes (x,-z,y) in the model.
// The corner (0,1,0) thus ends at (0,0,1), and a move by (1,2,3) in the file is a move by (1,-3,2)
// in the model.
TEST_F(ModoTest, PlacementCases) {
  const float pi = float(M_PI);
  struct Case {
    const char* name;
    std::function<void(Scene&)> build;
    const char* layer;
    const char* points;  // after the read, sorted
    // Cases that give mesh item 1 a parent set this to false and add the item themselves, which
    // avoids two items with the ID 1.
    bool plainMesh = true;  // the case does not make mesh item 1 itself
  };
  // The triangle (0,0,0) (1,0,0) (0,1,0) of layer "M" (mesh item 1), placed by the items of each case.
  const Case cases[] = {
      {"no transform: Y and Z exchanged", [](Scene&) {}, "M", "0.000,0.000,0.000;0.000,0.000,1.000;1.000,0.000,0.000;"},
      {"core translation (1,2,3)",
       [](Scene& s) { s.Add(Item("translation", 10).Link("xfrmCore", 1).S("type", "core").V("pos", 1, 2, 3)); },
       "M", "1.000,-3.000,2.000;1.000,-3.000,3.000;2.000,-3.000,2.000;"},
      {"rotation about X by pi/2, order zxy",
       [&](Scene& s) {
         // The quarter turn takes the corner (0,1,0) to (0,0,1) in file axes; the exchange of axes
         // then makes it (0,-1,0). The other two corners lie on the X axis and stay.
         s.Add(Item("rotation", 10).Link("xfrmCore", 1).S("type", "core").V("rot", pi / 2, 0, 0).S("order", "zxy"));
       },
       "M", "0.000,-1.000,0.000;0.000,0.000,0.000;1.000,0.000,0.000;"},
      {"rotation without order turns nothing",
       [&](Scene& s) { s.Add(Item("rotation", 10).Link("xfrmCore", 1).S("type", "core").V("rot", pi / 2, 0, 0)); },
       "M", "0.000,0.000,0.000;0.000,0.000,1.000;1.000,0.000,0.000;"},
      {"scale 2 about the pivot (1,0,0)",
       [](Scene& s) {
         // Scaling about the pivot gives x' = 1 + 2 * (x - 1): the corner at x = 0 goes to -1 and
         // the one at x = 1 stays. The height 1 becomes 2, which is the model's Z.
         s.Add(Item("scale", 10).Link("xfrmCore", 1).S("type", "core").V("scl", 2, 2, 2));
         s.Add(Item("translation", 11).Link("xfrmCore", 1).S("type", "piv").V("pos", 1, 0, 0));
       },
       "M", "-1.000,0.000,0.000;-1.000,0.000,2.000;1.000,0.000,0.000;"},
      {"source chain A to B to C takes C's values",
       [](Scene& s) {
         // Only item 10 is linked to the mesh, and neither it nor item 11 has a position. The
         // value 5 must therefore be fetched over two source links.
         s.Add(Item("translation", 10).Link("source", 11).Link("xfrmCore", 1));
         s.Add(Item("translation", 11).Link("source", 12));
         s.Add(Item("translation", 12).V("pos", 5, 0, 0));
       },
       "M", "5.000,0.000,0.000;5.000,0.000,1.000;6.000,0.000,0.000;"},
      {"own values win over the source",
       [](Scene& s) {
         // The own position (0,0,-1) becomes (0,1,0) in the model. Had the source won, the
         // triangle would stand at x = 5.
         s.Add(Item("translation", 10).Link("source", 12).Link("xfrmCore", 1).V("pos", 0, 0, -1));
         s.Add(Item("translation", 12).V("pos", 5, 0, 0));
       },
       "M", "0.000,1.000,0.000;0.000,1.000,1.000;1.000,1.000,0.000;"},
      {"a source cycle ends and moves nothing",
       [](Scene& s) {
         // Neither item has a value, so a search along the source links meets item 10 again
         // without finding one. It has to stop there and leave the mesh where it is.
         s.Add(Item("translation", 10).Link("source", 11).Link("xfrmCore", 1));
         s.Add(Item("translation", 11).Link("source", 10));
       },
       "M", "0.000,0.000,0.000;0.000,0.000,1.000;1.000,0.000,0.000;"},
      {"group locator 12 moves its mesh after the mesh's own move",
       [](Scene& s) {
         // The mesh's move comes first and the group's scale second: x = 0 goes to 1 and then to
         // 2, x = 1 to 2 and then to 4. In the other order the two would end at 1 and 3.
         s.Add(Item("mesh", 1).Link("parent", 12));
         s.Add(Item("groupLocator", 12));
         s.Add(Item("scale", 10).Link("xfrmCore", 12).S("type", "core").V("scl", 2, 2, 2));
         s.Add(Item("translation", 11).Link("xfrmCore", 1).S("type", "core").V("pos", 1, 0, 0));
       },
       "M", "2.000,0.000,0.000;2.000,0.000,2.000;4.000,0.000,0.000;", false},
  };
  // Each case gets a new scene with layer "M". ASSERT_NE leaves the whole test, so a case that
  // cannot be read also ends the cases after it, while wrong points are reported and the loop goes
  // on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.Layer(1, "M", 1);
    if (c.plainMesh) s.Add(Item("mesh", 1));
    c.build(s);
    ASSERT_NE(Read(s), "");
    EXPECT_EQ(Points_On(c.layer), c.points);
  }
}

// Looks at where the move is kept, not at the points: it has to end in the layer's `position`, in
// model axes, and be gone from the layer's matrix.
TEST_F(ModoTest, TheLayerPivotEndsAsTheComposedTranslation) {
  Scene s;
  s.Layer(1, "M", 1);
  s.Add(Item("mesh", 1));
  s.Add(Item("translation", 10).Link("xfrmCore", 1).S("type", "core").V("pos", 1, 2, 3));
  ASSERT_NE(Read(s), "");
  tag_DXF_LAYER* m = LayerNamed("M");
  ASSERT_TRUE(m);
  // (1,2,3) in file axes is (1,-3,2) here. Whole numbers of this size are exact in floating point,
  // so no tolerance is needed.
  EXPECT_DOUBLE_EQ(m->position[0], 1);
  EXPECT_DOUBLE_EQ(m->position[1], -3);
  EXPECT_DOUBLE_EQ(m->position[2], 2);
  EXPECT_DOUBLE_EQ(m->layerMatrix[0][3], 0);  // consumed
}

TEST_F(ModoTest, GroupLocatorsParentsAndHiddenItems) {
  // Group 12 (hidden) holds meshes A and B; C hangs from B.
  Scene s;
  s.Layer(1, "A", 1).Layer(2, "B", 2).Layer(3, "C", 3).Layer(4, "D", 4);
  // Only the group carries the hidden mark. A and B must take it from their parent and C from B,
  // two steps up; D has no parent and stays visible.
  s.Add(Item("groupLocator", 12).S("visible", "off"));
  s.Add(Item("mesh", 1).Link("parent", 12));
  s.Add(Item("mesh", 2).Link("parent", 12));
  s.Add(Item("mesh", 3).Link("parent", 2));
  s.Add(Item("mesh", 4));
  ASSERT_NE(Read(s), "");
  // The cleanup after the read drops the empty group layer; its children keep the hidden mark.
  for (const char* name : {"A", "B", "C"}) EXPECT_EQ(LayerNamed(name)->display, 0) << name;
  EXPECT_EQ(LayerNamed("C")->parent, LayerNamed("B"));
  EXPECT_EQ(LayerNamed("D")->display, 1);
  // The reader alone, before that cleanup.
  Clear();
  // Calls the reader directly, not through Convert, so the layer made for the group is still there
  // to be looked at. At this stage the hidden state is in `offMark`, while the checks above look
  // at `display`.
  rwlw->Read_LXO_File(Write("scene.lxo", s.File()).c_str());
  tag_DXF_LAYER* g = LayerNamed("modo_GroupLocator_12");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->modoItemId, 12u);
  EXPECT_EQ(LayerNamed("A")->parent, g);
  EXPECT_EQ(LayerNamed("B")->parent, g);
  EXPECT_EQ(LayerNamed("C")->parent, LayerNamed("B"));
  for (const char* name : {"modo_GroupLocator_12", "A", "B", "C"}) EXPECT_EQ(LayerNamed(name)->offMark, 1) << name;
  EXPECT_EQ(LayerNamed("D")->offMark, 0);
}

// Covers a loop of two items and an item that is its own parent. The read must end, and the layers
// it leaves must form a tree, since code that climbs `parent` until null would otherwise not stop.
TEST_F(ModoTest, ParentLoopsAreBrokenAndTheReadEnds) {
  Scene s;
  s.Layer(1, "A", 1).Layer(2, "B", 2).Layer(3, "C", 3);
  s.Add(Item("mesh", 1).Link("parent", 2));
  s.Add(Item("mesh", 2).Link("parent", 1).S("visible", "off"));
  s.Add(Item("mesh", 3).Link("parent", 3));  // its own parent
  // Gives a member of the loop a transform, so that composing the moves up the parent links has to
  // end too, not just the linking of the layers.
  s.Add(Item("translation", 10).Link("xfrmCore", 1).S("type", "core").V("pos", 1, 0, 0));
  ASSERT_NE(Read(s), "");
  EXPECT_EQ(LayerNamed("C")->parent, nullptr);
  // One of A and B is the other's parent, never both.
  EXPECT_TRUE((LayerNamed("A")->parent == nullptr) != (LayerNamed("B")->parent == nullptr));
  // Which of the two links is cut is left open by the check above. B's hidden mark has to reach A
  // in either case.
  EXPECT_EQ(LayerNamed("A")->offMark, 1);  // below the hidden B
}

TEST_F(ModoTest, InstancesArePlacedByTheirOwnAndTheirParentsTransforms) {
  // Mesh 1 is repeated by instances 20 and 21; 21 hangs from 20.
  Scene s;
  s.Layer(1, "M", 1);
  // The link goes from the mesh to the instance that repeats it. No item has the ID 99, so that
  // link must be passed over without making a copy or failing the read.
  s.Add(Item("mesh", 1).Link("meshInst", 20).Link("meshInst", 21).Link("meshInst", 99));
  s.Add(Item("meshInst", 20));
  s.Add(Item("meshInst", 21).Link("parent", 20));
  s.Add(Item("translation", 30).Link("xfrmCore", 20).S("type", "core").V("pos", 10, 0, 0));
  s.Add(Item("translation", 31).Link("xfrmCore", 21).S("type", "core").V("pos", 0, 5, 0));
  ASSERT_NE(Read(s), "");
  // The mesh has 3 points, so two copies make 3 + 2 * 3 = 9.
  EXPECT_EQ(Points_Count("M"), 9);  // the mesh and two copies; 99 names nothing
  const std::string points = Points_On("M");
  EXPECT_NE(points.find("10.000,0.000,0.000;"), std::string::npos) << points;  // instance 20
  // Instance 21 moves by (0,5,0) and its parent by (10,0,0), together (10,5,0) in file axes and
  // (10,0,5) in the model.
  EXPECT_NE(points.find("10.000,0.000,5.000;"), std::string::npos) << points;  // 21 inside 20
  EXPECT_NE(points.find("0.000,0.000,0.000;"), std::string::npos) << points;   // the mesh itself
}

TEST_F(ModoTest, InstanceCyclesAndFloodsEnd) {
  {
    SCOPED_TRACE("two instances parenting each other");
    Scene s;
    s.Layer(1, "M", 1);
    // The mesh links to instance 20 alone, so exactly one copy is due: 3 + 3 = 6 points. Instance
    // 21 serves only to close the parent loop.
    s.Add(Item("mesh", 1).Link("meshInst", 20));
    s.Add(Item("meshInst", 20).Link("parent", 21));
    s.Add(Item("meshInst", 21).Link("parent", 20));
    s.Add(Item("translation", 30).Link("xfrmCore", 20).S("type", "core").V("pos", 10, 0, 0));
    ASSERT_NE(Read(s), "");
    EXPECT_EQ(Points_Count("M"), 6);
  }
  {
    SCOPED_TRACE("70,000 links to one mesh run into the copy budget");
    Scene s;
    s.Layer(1, "M", 1);
    Item mesh("mesh", 1);
    // The same link is repeated, so duplicates are not merged by the builder. One LINK takes 6 +
    // 10 + 8 = 24 bytes, which makes the item about 1.68 MB long and still well formed.
    for (int i = 0; i < 70000; ++i) mesh.Link("meshInst", 20);
    s.Add(mesh).Add(Item("meshInst", 20));
    // The lowered budget lets the read be refused early. The value stays in `rwlw` until it is put
    // back at the end of the block; the checks between are EXPECT, not ASSERT, so that line is
    // reached even when one of them fails.
    rwlw->instanceCopyBudget = 7000;
    std::string error;
    EXPECT_EQ(Read(s, &error), "");
    EXPECT_EQ(LayerCount(), 0);  // a failed read keeps nothing of its own
    rwlw->instanceCopyBudget = 100000000;
  }
}

TEST_F(ModoTest, CornerNormalsTurnWithTheAxes) {
  Scene s;
  s.Layer(1, "M", 1, 0, nullptr, true);
  s.Add(Item("mask", 50).S("ptag", "Default").S("ptyp", "Material"));
  s.Add(Item("advancedMaterial", 51).Link("parent", 50));
  ASSERT_NE(Read(s), "");
  tag_DXF_DATA* c = core->currentModel->firstDXF;
  // Guards the access to face 0 below: without a chunk, normals or a face the test ends here.
  ASSERT_TRUE(c && c->hasNormals && c->faceCount == 1);
  // The file's normal (0,1,0) must follow the same rule as the points, (x,-z,y), and give (0,0,1)
  // at all corners.
  for (auto& n : Face_Extra(c->faces, 0).normals) {
    EXPECT_FLOAT_EQ(n[0], 0);
    EXPECT_FLOAT_EQ(n[1], 0);
    EXPECT_FLOAT_EQ(n[2], 1);
  }
}

// Reads small shader trees and looks at the colour that ends on the layer. A layer takes its
// surface from its tag, a mask names that tag in `ptag`, and the material hangs from the mask by
// its parent link.
TEST_F(ModoTest, MasksGiveTheSurfacesTheyName) {
  // Tags: 0 "Default", 1 "Red", 2 "Blue", 3 "Plain".
  auto scene = []() {
    Scene s;
    s.tags = {"Default", "Red", "Blue", "Plain"};
    // Layers R, B and P carry the tags 1, 2 and 3, so no layer uses "Default" and a case can be
    // judged by one layer's colour.
    s.Layer(1, "R", 1, 1).Layer(2, "B", 2, 2).Layer(3, "P", 3, 3);
    s.Add(Item("polyRender", 100));
    return s;
  };
  struct Case {
    const char* name;
    std::function<void(Scene&)> build;
    const char* layer;
    float color[3];
    int twoSided;
  };
  const Case cases[] = {
      {"a tagged mask holding one material",
       [](Scene& s) {
         // The mask selects the tag "Red" and the material under it gives the colour. This is the
         // one case that sets `dblSided`, so the other cases also check that `twoSided` is 0
         // without it.
         s.Add(Item("mask", 50).Link("parent", 100).S("ptag", "Red").S("ptyp", "Material"));
         s.Add(Item("advancedMaterial", 51).Link("parent", 50).V("diffCol", 1, 0, 0, "RGB").I("dblSided", 1));
       },
       "R", {1, 0, 0}, 1},
      {"an empty ptyp is a material mask; components named in other case",
       [](Scene& s) {
         // The vector is written by hand as "DIFFCOL" with the components "red", "Green" and "b".
         // They must still be taken as red, green and blue, in this case 0, 0 and 1.
         s.Add(Item("mask", 50).Link("parent", 100).S("ptag", "Blue").S("ptyp", ""));
         s.Add(Item("advancedMaterial", 51).Link("parent", 50).Raw(
             Iff().Sub("CHNV", Iff().Str("DIFFCOL").U2(2).U2(3).Str("red").F4(0).Str("Green").F4(0).Str("b").F4(1))));
       },
       "B", {0, 0, 1}, 0},
      {"\"material\" in lower case names nothing",
       [](Scene& s) {
         // The layer has to stay white although a red material hangs under the mask: the value of
         // `ptyp` is compared with regard to case, unlike the component names above.
         s.Add(Item("mask", 50).Link("parent", 100).S("ptag", "Plain").S("ptyp", "material"));
         s.Add(Item("advancedMaterial", 51).Link("parent", 50).V("diffCol", 1, 0, 0, "RGB"));
       },
       "P", {1, 1, 1}, 0},
      {"a tagless group under a tagged mask lends its material to the tag",
       [](Scene& s) {
         // The tagged mask has its own green material, and the group nested in it a blue one. The
         // nested one must win.
         s.Add(Item("mask", 50).Link("parent", 100).S("ptag", "Red").S("ptyp", "Material"));
         s.Add(Item("advancedMaterial", 51).Link("parent", 50).V("diffCol", 0, 1, 0, "RGB"));
         s.Add(Item("mask", 52).Link("parent", 50).S("ptyp", ""));
         s.Add(Item("advancedMaterial", 53).Link("parent", 52).V("diffCol", 0, 0, 1, "RGB"));
       },
       "R", {0, 0, 1}, 0},
      {"tagless groups two deep reach the tagged mask",
       [](Scene& s) {
         // The way from the material to the tag is 55, 54, 52, 50: two masks without a tag are
         // passed before the one that names "Blue".
         s.Add(Item("mask", 50).Link("parent", 100).S("ptag", "Blue").S("ptyp", "Material"));
         s.Add(Item("mask", 52).Link("parent", 50).S("ptyp", ""));
         s.Add(Item("mask", 54).Link("parent", 52).S("ptyp", ""));
         s.Add(Item("advancedMaterial", 55).Link("parent", 54).V("diffCol", 1, 1, 0, "RGB"));
       },
       "B", {1, 1, 0}, 0},
      {"a loop of tagless masks ends",
       [](Scene& s) {
         // The two masks are each other's parent, so climbing from either material meets no tag
         // and has to stop. Both materials are red, so one applied by mistake would show on the
         // white layer.
         s.Add(Item("mask", 52).Link("parent", 54).S("ptyp", ""));
         s.Add(Item("mask", 54).Link("parent", 52).S("ptyp", ""));
         s.Add(Item("advancedMaterial", 55).Link("parent", 54).V("diffCol", 1, 0, 0, "RGB"));
         s.Add(Item("advancedMaterial", 56).Link("parent", 52).V("diffCol", 1, 0, 0, "RGB"));
       },
       "R", {1, 1, 1}, 0},
  };
  // The colour is compared within 1e-4 and each component is reported by its index. A layer that a
  // case leaves without a material is expected to be white.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s = scene();
    c.build(s);
    ASSERT_NE(Read(s), "");
    tag_DXF_LAYER* l = LayerNamed(c.layer);
    ASSERT_TRUE(l);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(l->origLD.colorRGB[k], c.color[k], 1e-4) << k;
    EXPECT_EQ(l->origLD.twoSided, c.twoSided);
  }
}

TEST_F(ModoTest, ImageMapsGiveTheUvMapAndTheImages) {
  Scene s;
  s.tags = {"Default", "Wood"};
  s.Layer(1, "W", 1, 1);
  s.Add(Item("mask", 50).S("ptag", "Wood").S("ptyp", "Material"));
  s.Add(Item("advancedMaterial", 51).Link("parent", 50));
  // A bump map is ignored; the first diffColor map names the UV map; the stencil fills the mask slot.
  s.Add(Item("imageMap", 60).Link("parent", 50).Link("shadeLoc", 70).Link("shadeLoc", 80).S("effect", "bump"));
  // An image map reaches its UV map name through a txtrLocator and its file through a videoStill.
  // Both links use the graph "shadeLoc" with index 0, so graph and index do not tell the two
  // apart.
  s.Add(Item("imageMap", 61).Link("parent", 50).Link("shadeLoc", 71).Link("shadeLoc", 81).S("effect", "diffColor"));
  s.Add(Item("imageMap", 62).Link("parent", 50).Link("shadeLoc", 72).Link("shadeLoc", 82).S("effect", "stencil"));
  s.Add(Item("txtrLocator", 70).S("uvMap", "bumpUV"));
  s.Add(Item("txtrLocator", 71).S("uvMap", "Texture"));
  s.Add(Item("txtrLocator", 72).S("uvMap", "Other"));
  s.Add(Item("videoStill", 80).S("filename", "maps/bump.png"));
  s.Add(Item("videoStill", 81).S("filename", "maps/wood.png"));
  s.Add(Item("videoStill", 82).S("filename", "maps/holes.png"));
  ASSERT_NE(Read(s), "");
  tag_DXF_LAYER* l = LayerNamed("W");
  ASSERT_TRUE(l);
  // The folder and the extension are not part of the name: "maps/wood.png" gives "wood". The bump
  // image must not appear in either slot, though its image map comes first in the file.
  EXPECT_STREQ(l->origLD.textureName, "wood");
  EXPECT_STREQ(l->origLD.maskName, "holes");
}

TEST_F(ModoTest, HostileItemsEndWithAMessageOrAnError) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> build;
  };
  const Case cases[] = {
      {"a sub-chunk of size 200 inside a 40-byte item",
       [](Scene& s) {
         // The head takes 12 bytes and the sub-chunk 14; zeros fill the item up to 40. A sub-chunk
         // that claims 200 bytes would lead past the end of the item, so its size cannot be used
         // as it stands.
         Iff item;
         item.Str("mesh").Str("").U4(1).Sub("CHAN", Iff().U2(8).U2(2).F4(1), 200);
         while (item.s.size() < 40) item.U1(0);
         s.items.Chunk("ITEM", item);
       }},
      {"an item whose size claims more than the file",
       [](Scene& s) { s.items.Chunk("ITEM", Iff().Str("mesh").Str("").U4(1).Sub("LINK", Iff().Str("parent").U4(1)), 5000); }},
      {"a type text without its zero at the end of the file",
       [](Scene& s) { s.items.Id("ITEM").U4(9).Raw("translat"); }},
      {"a channel text without its zero",
       [](Scene& s) {
         // The 14 bytes hold no zero at all, so a search for the end of the text has to stop at
         // the end of the sub-chunk.
         s.items.Chunk("ITEM", Iff().Str("mask").Str("").U4(1).Sub("CHNS", Iff().Raw("ptagMaterialXX")));
       }},
      {"a CHAN index beyond the channel names",
       [](Scene& s) { s.Add(Item("mesh", 1).Raw(Iff().Sub("CHAN", Iff().U2(0xFF00).U2(0x1000).U2(2).F4(1)))); }},
      {"a CHNV with four components",
       [](Scene& s) {
         // One component more than a position has. The fourth pair must not be stored behind the
         // third.
         s.Add(Item("translation", 9).Link("xfrmCore", 1).S("type", "core").Raw(
             Iff().Sub("CHNV", Iff().Str("pos").U2(2).U2(4).Str("X").F4(1).Str("Y").F4(1).Str("Z").F4(1).Str("W").F4(1))));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene s;
    s.Layer(1, "M", 1);
    c.build(s);
    std::string error;
    Read(s, &error);  // read or refused: never a crash, never a hang
  }
  // Every cut-short copy of a scene with a shader tree, a group and instances ends cleanly.
  {
    Scene s;
    s.Layer(1, "M", 1);
    s.Add(Item("groupLocator", 12));
    s.Add(Item("mesh", 1).Link("parent", 12).Link("meshInst", 20));
    s.Add(Item("meshInst", 20));
    s.Add(Item("translation", 30).Link("xfrmCore", 20).S("type", "core").V("pos", 1, 2, 3));
    s.Add(Item("mask", 50).S("ptag", "Default").S("ptyp", "Material"));
    s.Add(Item("advancedMaterial", 51).Link("parent", 50).V("diffCol", 1, 0, 0, "RGB"));
    const std::string whole = s.File();
    // Tries 47 lengths in equal steps, not one for each byte: k = 24 keeps the first half. The
    // cuts fall into the channel names as well as into later chunks, and the results are not
    // compared, since a short file may be read or refused.
    for (int k = 1; k < 48; ++k) {
      const size_t cut = whole.size() * size_t(k) / 48;
      Clear();
      std::string error;
      Convert(Write("cut.lxo", whole.substr(0, cut)), "-", 0, &error);
    }
  }
  // A CHNM count of 0xFFFFFFFF with the items after it.
  Scene s;
  // The CHNM written by the constructor is removed, so the one with the huge count is the only
  // one. It claims over four billion names and holds one, so reading names must end with the
  // chunk. The layer after it still has to be read, as the result may not be empty.
  s.body = Iff();
  s.body.Chunk("CHNM", Iff().U4(0xFFFFFFFFu).Str("pos"));
  s.Layer(1, "M", 1);
  s.Add(Item("mesh", 1));
  EXPECT_NE(Read(s), "");
}

// ---- writing -----------------------------------------------------------------------------------

namespace {
// A closed body of four points and four faces, all wound so that their normals point outwards. `x`
// moves it along the X axis, which tells two bodies in one model apart.
ChunkSpec Tetra(double x) {
  ChunkSpec s;
  s.points = {{{x, 0, 0}}, {{x + 1, 0, 0}}, {{x, 1, 0}}, {{x, 0, 1}}};
  s.faces = {{{0, 2, 1}}, {{0, 1, 3}}, {{0, 3, 2}}, {{1, 2, 3}}};
  return s;
}

// Returns the text at *o and moves *o to the next field, past the zero and the pad byte. The text
// must have its zero, and *o must be even within the chunk body. "mesh" at 0 ends at 4 and moves
// *o to 6, "pos" at 0 ends at 3 and moves it to 4.
std::string S0_At(const std::string& s, size_t* o) {
  const size_t end = s.find('\0', *o);
  std::string t = s.substr(*o, end - *o);
  *o = end + 1 + ((end + 1 - *o) & 1);
  return t;
}

// What a written item says: its type, ID, links and text channels.
struct Written {
  std::string type;
  uint32_t id;
  // Numbers are kept as decimal text of the unsigned value, which lets Layout join them as they
  // are.
  std::vector<std::array<std::string, 3>> links;  // graph, item, index
  std::map<std::string, std::string> texts;       // CHNS name -> value
  std::string uniq;
  // Stays 0 when the item has no LAYR sub-chunk.
  uint32_t layrIndex = 0;
};
// Walks the written chunks and gives the items in file order. With `setup`, it also collects the
// item IDs listed in the ACTN chunk named "setup"; an ACTN with another name is passed over.
std::vector<Written> Items_Of(const std::string& file, std::vector<uint32_t>* setup = nullptr) {
  std::vector<Written> out;
  for (const IffChunk& c : Chunks_Of(file)) {
    if (c.id == "ACTN" && setup) {
      size_t o = 0;
      if (S0_At(c.body, &o) != "setup") continue;
      S0_At(c.body, &o);
      o += 4;
      while (o + 6 <= c.body.size()) {
        const std::string id = c.body.substr(o, 4);
        const uint16_t size = Be16(c.body, o + 4);
        if (id == "ITEM") setup->push_back(Be32(c.body, o + 6));
        // The head of a sub-chunk is 6 bytes, a four-byte name and a two-byte size. No pad byte is
        // added here, unlike between the chunks in Chunks_Of.
        o += 6 + size;
      }
    }
    if (c.id != "ITEM") continue;
    Written w;
    size_t o = 0;
    // The head is the type, the name and the ID, as Item writes it. The name is read only to get
    // past it.
    w.type = S0_At(c.body, &o);
    S0_At(c.body, &o);
    w.id = Be32(c.body, o);
    o += 4;
    while (o + 6 <= c.body.size()) {
      const std::string id = c.body.substr(o, 4);
      const uint16_t size = Be16(c.body, o + 4);
      size_t p = o + 6;
      if (id == "LINK") {
        const std::string graph = S0_At(c.body, &p);
        w.links.push_back({graph, std::to_string(Be32(c.body, p)), std::to_string(Be32(c.body, p + 4))});
      } else if (id == "CHNS") {
        const std::string name = S0_At(c.body, &p);
        w.texts[name] = S0_At(c.body, &p);
      } else if (id == "UNIQ") {
        w.uniq = S0_At(c.body, &p);
      } else if (id == "LAYR") {
        w.layrIndex = Be32(c.body, p);
      }
      // Goes on by the size field and not by `p`, so sub-chunks that are unknown or read only in
      // part do not disturb the walk.
      o += 6 + size;
    }
    out.push_back(w);
  }
  return out;
}
// One line for each item, so that a single comparison covers IDs, types, order and links. "3 mask
// parent:7/1" is item 3, a mask, linked by "parent" to item 7 with index 1.
std::string Layout(const std::vector<Written>& items) {
  std::string s;
  for (const Written& w : items) {
    s += std::to_string(w.id) + " " + w.type;
    for (auto& l : w.links) s += " " + l[0] + ":" + l[1] + "/" + l[2];
    s += "\n";
  }
  return s;
}
}  // namespace

// Builds models in memory, saves them with the Modo writer and takes the file apart with Items_Of
// and Chunks_Of.
class ModoWriteTest : public ModoTest {
 protected:
  // The base class has to run first, since the settings are reached through `core`. The extras are
  // switched off because they change the items in the file, and with them the IDs that the tests
  // expect.
  void SetUp() override {
    ModoTest::SetUp();
    core->set.lwo.lxoCameraSunlight = 0;
    core->set.out.hierarchyOutput = 0;
    core->set.lwo.lxoWithJoints = 0;
  }
  // Calls the writer directly, without the save dispatch, so the steps it needs are done here: the
  // output type is set and both flags are computed before the file is written. The result is the
  // content of the file, or "" when the core counts an error.
  std::string Save(const char* name = "out.lxo") {
    core->set.out.outputType = kOutModo;
    core->Set_exportFlag();
    core->Set_maxIndexFlag();
    const std::string path = (dir / name).string();
    rwlw->Write_LXO_File(path.c_str(), core->currentModel->firstDXF);
    return core->errorCount ? std::string() : Slurp(path);
  }
  // The one layer of a clip-map object, textured with "bark.png".
  tag_DXF_LAYER* Clip_Layer() {
    // The layer is marked as textured by hand, since the faces of Tetra have no texture
    // coordinates. Name and extension are stored apart, the extension with its dot.
    tag_DXF_LAYER* l = Add_Layer(*core, "Clip");
    Add_Chunk(*core, l, Tetra(0));
    l->hasTexels = 1;
    my_strcpy(l->origLD.textureName, sizeof l->origLD.textureName, "bark");
    my_strcpy(l->origLD.textureExt, sizeof l->origLD.textureExt, ".png");
    return l;
  }
};

TEST_F(ModoWriteTest, ItemIdLayouts) {
  Add_Chunk(*core, Add_Layer(*core, "Body"), Tetra(0));
  std::string file = Save();
  ASSERT_FALSE(file.empty());
  // The FORM size leaves out its own 8 bytes of head, so it must be the file's length less 8. A
  // chunk written longer or shorter than counted would show here.
  EXPECT_EQ(Be32(file, 4), file.size() - 8);
  // Children stand ahead of their parents: material 1 names mask 3, and mask 3 names polyRender 7.
  // The writer must therefore know the IDs of later items before it writes the first one.
  EXPECT_EQ(Layout(Items_Of(file)),
            "0 mesh\n"
            "1 advancedMaterial parent:3/0\n"
            "2 advancedMaterial parent:7/0\n"
            "3 mask parent:7/1\n"
            "4 defaultShader parent:7/2\n"
            "5 renderOutput parent:7/3\n"
            "6 renderOutput parent:7/4\n"
            "7 polyRender\n");

  core->set.lwo.lxoCameraSunlight = 1;
  file = Save();
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(Be32(file, 4), file.size() - 8);
  std::vector<uint32_t> setup;
  // The camera and light items come in between, so the IDs of the shader tree move up, the first
  // material from 1 to 8. The numbers 4294967295 and 4294967294 are the unsigned forms of -1 and
  // -2, and no item of the file has such an ID.
  EXPECT_EQ(Layout(Items_Of(file, &setup)),
            "0 mesh\n"
            "1 camera\n"
            "2 environment\n"
            "3 translation xfrmCore:1/1\n"
            "4 translation xfrmCore:17/1\n"
            "5 rotation xfrmCore:1/0 xfrmCore:4294967295/4294967294\n"
            "6 rotation xfrmCore:17/0 xfrmCore:4294967295/4294967294\n"
            "7 scene\n"
            "8 advancedMaterial parent:10/0\n"
            "9 advancedMaterial parent:14/0\n"
            "10 mask parent:14/1\n"
            "11 defaultShader parent:14/2\n"
            "12 renderOutput parent:14/3\n"
            "13 renderOutput parent:14/4\n"
            "14 polyRender shadeLoc:1/0\n"
            "15 lightMaterial parent:17/0\n"
            "16 envMaterial parent:2/0 shadeLoc:17/0\n"
            "17 sunLight\n");
  // The file has 18 items, 0 to 17, and the setup action has to list each of them once and in
  // order.
  std::vector<uint32_t> all(18);
  for (uint32_t i = 0; i < 18; ++i) all[i] = i;
  EXPECT_EQ(setup, all);
}

TEST_F(ModoWriteTest, AClipMapObjectWithTextureAndMask) {
  tag_DXF_LAYER* l = Clip_Layer();
  my_strcpy(l->origLD.maskName, sizeof l->origLD.maskName, "bark_mask");
  my_strcpy(l->origLD.maskExt, sizeof l->origLD.maskExt, ".png");
  // The mode is a state of the core and not an argument, so it is put back directly after the
  // save, ahead of any ASSERT that could leave the test.
  core->Io().clipMapSaving = 1;
  const std::string file = Save("clip.lxl");
  core->Io().clipMapSaving = 0;
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(file.substr(8, 4), "LXPM");
  EXPECT_EQ(Be32(file, 4), file.size() - 8);
  std::vector<uint32_t> setup;
  auto items = Items_Of(file, &setup);
  EXPECT_EQ(Layout(items),
            "0 mesh\n"
            "2 txtrLocator parent:4/0\n"
            "3 txtrLocator parent:4/1\n"
            "4 groupLocator\n"
            "5 translation xfrmCore:2/2\n"
            "6 translation xfrmCore:3/2\n"
            "7 rotation xfrmCore:2/1 xfrmCore:4294967295/4294967294\n"
            "8 rotation xfrmCore:3/1 xfrmCore:4294967295/4294967294\n"
            "9 scale xfrmCore:2/0\n"
            "10 scale xfrmCore:3/0\n"
            "11 videoStill\n"
            "12 videoStill\n"
            "13 advancedMaterial parent:15/0\n"
            "14 advancedMaterial parent:18/0\n"
            "15 mask parent:18/1\n"
            "16 imageMap parent:15/1 shadeLoc:2/0 shadeLoc:11/0\n"
            "17 imageMap parent:15/2 shadeLoc:3/0 shadeLoc:12/0\n"
            "18 polyRender\n");
  ASSERT_EQ(items.size(), 18u);
  // items[3] is the group locator: ID 1 is absent, so it stands one place ahead of its ID 4.
  EXPECT_EQ(items[3].layrIndex, 3u);
  // Items from ID 2 on stand at ID - 1: the camera's ID is taken, its item not written.
  EXPECT_EQ(items[13].texts["effect"], "");  // the reduced base material
  EXPECT_EQ(items[15].texts["effect"], "diffColor");
  EXPECT_EQ(items[16].texts["effect"], "stencil");
  EXPECT_EQ(items[10].texts["filename"], "bark.png");
  // Uses count, since operator[] would give "" both for a missing channel and for an empty one,
  // and would add the entry.
  EXPECT_EQ(items[10].texts.count("format"), 0u);
  for (uint32_t missing : {1u, 4u, 11u, 12u}) EXPECT_EQ(std::count(setup.begin(), setup.end(), missing), 0) << missing;
  // Of the 18 items written, three are not in the setup list, the group locator 4 and the stills
  // 11 and 12, which leaves 15. ID 1 has no item at all.
  EXPECT_EQ(setup.size(), 15u);
}

namespace {
// UVs on every face of the chunk and a texture file on its layer.
void Texture_Layer(tag_DXF_LAYER* l, tag_DXF_DATA* c, const char* texture) {
  // The layer's mark, the texture name and the corner data on the faces are set together. The U
  // values are 0, 0.25 and 0.5 with V at 0.5; the test that uses this looks at items, not at
  // coordinates.
  l->hasTexels = 1;
  my_strcpy(l->origLD.textureName, sizeof l->origLD.textureName, texture);
  my_strcpy(l->origLD.textureExt, sizeof l->origLD.textureExt, ".png");
  for (int i = 0; i < c->faceCount; ++i) {
    tag_CONNECT* f = Get_Connect(c->faces, i);
    f->uvFlag = 1;
    tag_FACE_CORNERS* x = Face_Extra_Set(c->faces, i);
    for (int k = 0; k < 3; ++k) x->uv[k][0] = 0.25f * k, x->uv[k][1] = 0.5f;
  }
}
}  // namespace

TEST_F(ModoWriteTest, TextureLocatorsStartAtTheSecondLayerAndEndWithTheFirst) {
  for (const char* name : {"a", "b", "c"}) {
    tag_DXF_LAYER* l = Add_Layer(*core, name);
    Texture_Layer(l, Add_Chunk(*core, l, Tetra(0)), name);
  }
  const std::string file = Save();
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(Be32(file, 4), file.size() - 8);
  std::vector<Written> locators, maps, stills;
  uint32_t firstMask = 0;
  for (const Written& w : Items_Of(file)) {
    if (w.type == "txtrLocator") locators.push_back(w);
    if (w.type == "imageMap") maps.push_back(w);
    if (w.type == "videoStill") stills.push_back(w);
    // Keeps the ID of the first mask in the file. The masks are expected to have consecutive IDs
    // in layer order, so firstMask + n belongs to layer n.
    if (w.type == "mask" && !firstMask) firstMask = w.id;
  }
  ASSERT_EQ(locators.size(), 3u);
  ASSERT_EQ(maps.size(), 3u);
  ASSERT_EQ(stills.size(), 3u);
  // For k = 0 the number is 1: the first locator written is "txtrLocator002". The first image map,
  // "imageMap001", hangs from the mask of layer "b" and uses that layer's still, the second one,
  // "b.png".
  const int order[3] = {1, 2, 0};  // output numbers in writing order
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    char uniq[32];
    std::snprintf(uniq, sizeof uniq, "txtrLocator%03d", order[k] + 1);
    EXPECT_EQ(locators[k].uniq, uniq);
    ASSERT_FALSE(locators[k].links.empty());
    EXPECT_EQ(locators[k].links[0][2], std::to_string(k));  // child k of the group locator
    std::snprintf(uniq, sizeof uniq, "imageMap%03d", k + 1);
    EXPECT_EQ(maps[k].uniq, uniq);
    // The links are, in this order, the parent mask, the texture locator and the still.
    ASSERT_EQ(maps[k].links.size(), 3u);
    EXPECT_EQ(maps[k].links[0][1], std::to_string(firstMask + order[k]));  // under its layer's mask
    EXPECT_EQ(maps[k].links[1][1], std::to_string(locators[k].id));
    EXPECT_EQ(maps[k].links[2][1], std::to_string(stills[order[k]].id));
    // The stills go in output order.
    EXPECT_EQ(stills[k].texts["filename"], std::string(1, char('a' + k)) + ".png");
  }
}

namespace {
// A 400 x 300 picture: `seed` varies the colours (and so the PNG's length).
void Write_Picture(const std::string& path, int seed, bool halfBlack) {
  // With `halfBlack` the left 200 columns are black and the others white, which gives a mask with
  // a clear edge. The size is the same in both modes, so one picture can serve as the mask of the
  // other.
  TMy_Bitmap b(1);
  b.CreateBitmap(400, 300, pf24bit, bmDIB);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x)
      b.SetPixel(x, y, halfBlack ? (x < 200 ? 0 : 0xFFFFFF) : uint32_t((x * 7 + seed) & 0xFF) << 8 | uint32_t(y + seed));
  // ASSERT needs a function without a result and leaves only this helper; the calling test goes on
  // after a failed write.
  ASSERT_TRUE(rwpng->Write_PNG_File(path.c_str(), &b));
}
}  // namespace

TEST_F(ModoWriteTest, APresetPreviewIsTheTextureAt250PixelsWithItsPadByte) {
  Clip_Layer();
  const std::string texture = (dir / "bark.png").string();
  my_strcpy(core->Render().clipMapTextureFile, sizeof core->Render().clipMapTextureFile, texture.c_str());
  core->Io().clipMapSaving = 1;
  // A pad byte is written only after a picture of odd length, and the length follows from the
  // compression. Up to 32 seeds are tried until both an odd and an even length have been seen.
  bool odd = false, even = false;
  for (int seed = 0; seed < 32 && !(odd && even); ++seed) {
    SCOPED_TRACE(seed);
    Write_Picture(texture, seed, false);
    const std::string file = Save("clip.lxl");
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(Be32(file, 4), file.size() - 8);
    const auto chunks = Chunks_Of(file);
    ASSERT_GE(chunks.size(), 3u);
    ASSERT_EQ(chunks[1].id, "PRVW");
    EXPECT_EQ(chunks[2].id, "VRSN");  // found only past the pad byte of an odd picture
    const std::string& body = chunks[1].body;
    // The picture follows 12 bytes of fields: two of 2 bytes and two of 4. As 12 is even, the body
    // needs a pad byte exactly when the picture's length is odd.
    const size_t length = body.size() - 12;
    EXPECT_EQ(Be16(body, 0), 250);
    // 300 * 250 / 400 is 187.5, cut to 187.
    EXPECT_EQ(Be16(body, 2), 187);
    EXPECT_EQ(Be32(body, 4), 3u);
    EXPECT_EQ(Be32(body, 8), 1u);
    // The first byte of a PNG signature is not a letter, so the text "PNG" starts at 13 and not at
    // 12.
    EXPECT_EQ(body.substr(13, 3), "PNG");
    // In a PNG the width stands at byte 16 and the height at 20, after the signature and the head
    // of the IHDR chunk.
    EXPECT_EQ(Be32(body, 12 + 16), 250u);  // the picture's own header
    EXPECT_EQ(Be32(body, 12 + 20), 187u);
    if (length & 1) {
      odd = true;
      // 8 is the chunk's head, name and size. The size leaves the pad byte out, so the pad stands
      // directly behind the body.
      const size_t pad = file.find("PRVW") + 8 + body.size();
      EXPECT_EQ(file[pad], '\0');
    } else {
      even = true;
    }
  }
  EXPECT_TRUE(odd && even);
  // The picture went into the file, not beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);

  // No texture name or an unreadable texture: no preview.
  my_strcpy(core->Render().clipMapTextureFile, sizeof core->Render().clipMapTextureFile, (dir / "none.png").string().c_str());
  std::string file = Save("clip.lxl");
  ASSERT_FALSE(file.empty());
  // Chunk 1 is now the one that otherwise follows the preview: PRVW is left out altogether and not
  // written empty.
  EXPECT_EQ(Chunks_Of(file)[1].id, "VRSN");
  core->Render().clipMapTextureFile[0] = 0;
  file = Save("clip.lxl");
  EXPECT_EQ(Chunks_Of(file)[1].id, "VRSN");
  core->Io().clipMapSaving = 0;
}

TEST_F(ModoWriteTest, APresetPreviewTakesTheMaskAsAlpha) {
  Clip_Layer();
  const std::string texture = (dir / "bark.png").string(), mask = (dir / "mask.png").string();
  Write_Picture(texture, 5, false);
  Write_Picture(mask, 0, true);
  my_strcpy(core->Render().clipMapTextureFile, sizeof core->Render().clipMapTextureFile, texture.c_str());
  my_strcpy(core->Render().clipMapMaskFile, sizeof core->Render().clipMapMaskFile, mask.c_str());
  core->Io().clipMapSaving = 1;
  // With the setting at 0 the black half of the mask becomes transparent, and with 1 the white
  // half. Both use the same two pictures, so just the alpha values change places.
  for (int reversed = 0; reversed <= 1; ++reversed) {
    SCOPED_TRACE(reversed);
    core->set.tex.clipMapMaskColor = reversed;
    const std::string file = Save("clip.lxl");
    ASSERT_FALSE(file.empty());
    const auto chunks = Chunks_Of(file);
    ASSERT_EQ(chunks[1].id, "PRVW");
    const std::string png = (dir / "preview.png").string();
    // The stream is a temporary and closes at the end of this statement, so the picture is
    // complete on disk before it is read back.
    std::ofstream(png, std::ios::binary) << chunks[1].body.substr(12);
    TMy_Bitmap preview(1);
    ASSERT_TRUE(rwpng->Read_PNG_File(png.c_str(), &preview));
    ASSERT_EQ(preview.GetPixelFormat(), pf32bit);
    // A 32-bit pixel has its alpha in the fourth byte. Column 20 of 250 comes from about column 32
    // of the mask and column 230 from about 368, both far from the edge at 200, where scaling
    // could mix the halves.
    EXPECT_EQ(preview.GetScanLine(90)[20 * 4 + 3], reversed ? 255 : 0);    // under the black half
    EXPECT_EQ(preview.GetScanLine(90)[230 * 4 + 3], reversed ? 0 : 255);   // under the white half
  }
  // A mask of another size is left out: the preview has no alpha.
  TMy_Bitmap small(1);
  small.CreateBitmap(4, 4, pf24bit, bmDIB);
  ASSERT_TRUE(rwpng->Write_PNG_File(mask.c_str(), &small));
  const std::string file = Save("clip.lxl");
  const std::string body = Chunks_Of(file)[1].body;
  // Byte 25 of a PNG is the colour type, after width, height and bit depth; type 2 has no alpha
  // channel.
  EXPECT_EQ(uint8_t(body[12 + 25]), 2);  // colour type RGB
  core->Io().clipMapSaving = 0;
  core->Render().clipMapMaskFile[0] = core->Render().clipMapTextureFile[0] = 0;
}

// Write_LXO_ITEM has two modes: with handle 0 and a last argument of 0 it only counts, with a file
// and 1 it writes. Both must give the same number, and the file must have that length, because an
// IFF size stands ahead of the data it measures.
TEST_F(ModoWriteTest, CountingEqualsWritingForEveryItemType) {
  const std::string path = (dir / "item.bin").string();
  for (int clip = 0; clip <= 1; ++clip) {
    core->Io().clipMapSaving = clip;
    // The records must be allocated before Init_LXO_OutItem fills one. This happens anew in each
    // round, after the clip mode is set, and they are freed at its end.
    rwlw->Alloc_LXO_OutItems();
    for (int type = 0; type < kLxoTypeCount; ++type) {
      rwlw->Init_LXO_OutItem(type);
      tag_LXO_ITEM* r = rwlw->LXO_OutItem(type);
      if (!kLxoTypes[type].writable) {
        EXPECT_EQ(r, nullptr) << kLxoTypes[type].name;  // "transform" and "meshInst" are read, never written
        continue;
      }
      ASSERT_TRUE(r) << kLxoTypes[type].name;
      // The text lengths differ in parity: "name" with its zero takes 5 bytes and needs a pad to
      // 6, "odd" takes 4 and needs none.
      r->itemName = "name";
      // Indexes from 0xFF00, which is 65280, take four bytes in this format and smaller ones two,
      // so 70000 makes the count go through the long form.
      r->itemId = 70000;  // a 4-byte index
      r->linkGraph = "parent";
      r->link2Graph = "shadeLoc";
      r->link3Graph = "shadeLoc";
      r->uniqName = "odd";
      for (int form = 0; form <= 1; ++form) {
        SCOPED_TRACE(testing::Message() << kLxoTypes[type].name << " form " << form << " clip " << clip);
        const int32_t counted = rwlw->Write_LXO_ITEM(0, type, r, form, 0);
        const uint64_t h = core->Io().MyFile_OpenWrite(path.c_str());
        ASSERT_NE(h, 0u);
        const int32_t written = rwlw->Write_LXO_ITEM(h, type, r, form, 1);
        core->Io().MyFileClose(h);
        EXPECT_EQ(counted, written);
        EXPECT_EQ(int64_t(fs::file_size(path)), int64_t(counted));
        const bool noEntry = type == kLxoVideoStill || type == kLxoVmapTexture;
        if (form == 1 && noEntry) { EXPECT_EQ(counted, 0); }
        if (form == 1 && type == kLxoDefaultShader) { EXPECT_EQ(counted, 4 + 6 + 2 + 2 + 10); }  // ID and "effect"
      }
    }
    rwlw->Free_LXO_OutItems();
  }
  core->Io().clipMapSaving = 0;
  EXPECT_EQ(rwlw->Get_CHNM_ChunkSize() + 4 + 8, 4328);
}

TEST_F(ModoWriteTest, AnLxoReadBackKeepsLayersHierarchyMaterialsAndPlaces) {
  tag_DXF_LAYER* a = Add_Layer(*core, "Body");
  tag_DXF_LAYER* b = Add_Layer(*core, "Wheel");
  Add_Chunk(*core, a, Tetra(0));
  Add_Chunk(*core, b, Tetra(5));
  b->parent = a;
  // Has to come after `parent` is set, or the tree would not yet have Wheel under Body.
  core->Layers().LayerTreeDlg_Transfer_To_LayersTree();  // the writer takes the hierarchy from the tree
  const float red[3] = {1, 0, 0}, green[3] = {0, 0.5f, 0};
  // The casts are there because the setter takes a plain pointer. The arrays are const, so this
  // holds only as long as the setter does not write to them.
  core->Materials().Set_Layer_Attribute_colorRGB(&a->origLD, const_cast<float*>(red));
  core->Materials().Set_Layer_Attribute_colorRGB(&b->origLD, const_cast<float*>(green));
  // SetUp switches the hierarchy off; without this line the parent of Wheel would not be asked for
  // in the file.
  core->set.out.hierarchyOutput = 1;
  const std::string file = Save("pair.lxo");
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(Be32(file, 4), file.size() - 8);
  // Empties the model, so what is found afterwards comes from the file. `a` and `b` must not be
  // used from here on; the layers are looked up again by name.
  Clear();
  ASSERT_NE(Convert((dir / "pair.lxo").string()), "");
  tag_DXF_LAYER* body = LayerNamed("Body");
  tag_DXF_LAYER* wheel = LayerNamed("Wheel");
  ASSERT_TRUE(body && wheel);
  EXPECT_EQ(wheel->parent, body);
  EXPECT_NEAR(body->origLD.colorRGB[0], 1, 1e-3);
  EXPECT_NEAR(wheel->origLD.colorRGB[1], 0.5, 1e-3);
  const std::string points = Points_On("Wheel");
  // Tetra(5) was built with points at x = 5 and x = 6. Finding them at the same place shows that
  // the change of axes in the writer and the one in the reader cancel out.
  EXPECT_NE(points.find("5.000,0.000,0.000;"), std::string::npos) << points;
  EXPECT_NE(points.find("6.000,0.000,0.000;"), std::string::npos) << points;
  // The tree holds what the file nests, so the next save keeps it.
  TLayerTreeNode* node = core->Layers().LayerTreeDlg_LayersTree_FindNode("Wheel");
  ASSERT_TRUE(node && node->parent);
  EXPECT_EQ(node->parent->data, body);
  // Saves the model as it was read, without filling the tree by hand this time. The nesting in the
  // second file thus depends on what the read put into the tree.
  ASSERT_FALSE(Save("again.lxo").empty());
  Clear();
  ASSERT_NE(Convert((dir / "again.lxo").string()), "");
  // Without this check, a missing layer would make the next line follow a null pointer.
  ASSERT_NE(LayerNamed("Wheel"), nullptr);
  EXPECT_EQ(LayerNamed("Wheel")->parent, LayerNamed("Body"));
}
