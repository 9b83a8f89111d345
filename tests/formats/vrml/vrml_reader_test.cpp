// The VRML reader: tiny worlds read into the work area, hostile ones
// refused, and the public samples read through the converter.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "edit/edit_settings.h"
#include "formats/vrml/rwvrml.h"
#include "formats/vrml/rwvrml_build.h"
#include "formats/vrml/vrml_settings.h"
#include "io/read_budget.h"
#include "meshops/tool_settings.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "mesh_fixture.h"
#include "support/corpus.h"
#include "ui/my_bitmap.h"
#include "model/paged.h"
#include "platform/win32/message_pump.h"

namespace {
const std::string k2 = "#VRML V2.0 utf8\n";
const std::string k1 = "#VRML V1.0 ascii\n";
const std::string kTriangle =
    "Shape { geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 0 0, 0 1 0 ] } coordIndex [ 0 1 2 -1 ] } }\n";
}  // namespace

class VrmlTest : public MeshTest {
protected:
  void Read(const std::string& text, const std::string& name = "in.wrl") {
    Clear();
    core->errorCount = 0;
    rwvrml->Read_VRML_File(Write(name, text).c_str());
  }
  std::array<double, 3> Vertex(tag_DXF_DATA* c, int i) {
    tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
    return {p->x, p->y, p->z};
  }
  // Every vertex of the model, rounded to 1e-4.
  std::vector<std::array<long long, 3>> All_Points() {
    std::vector<std::array<long long, 3>> out;
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next)
      for (int i = 0; i < c->vertexCount; ++i) {
        auto p = Vertex(c, i);
        out.push_back({std::llround(p[0] * 1e4), std::llround(p[1] * 1e4), std::llround(p[2] * 1e4)});
      }
    std::sort(out.begin(), out.end());
    return out;
  }
  int Count(int LayerSummary::*field) {
    int n = 0;
    for (const LayerSummary& s : Layers()) n += s.*field;
    return n;
  }
  // The read made one layer, and it is red.
  void Expect_One_Red_Layer() {
    ASSERT_EQ(core->errorCount, 0);
    ASSERT_EQ(Layers().size(), 1u);
    EXPECT_FLOAT_EQ(core->currentModel->firstLayer->origLD.diffuseRGB[0], 1.0f);
    EXPECT_FLOAT_EQ(core->currentModel->firstLayer->origLD.diffuseRGB[1], 0.0f);
  }
  std::string Convert(const std::string& in) {
    std::string totals, error;
    Vexa_Convert(*core, in.c_str(), (dir / "out.obj").string().c_str(), 12, &totals, &error);
    return totals.empty() ? error : totals;
  }
};

TEST_F(VrmlTest, TurnsYUpToZUpAndSwapsCorners) {
  Read(k2 + "Shape { geometry IndexedFaceSet { coord Coordinate { point [ 1 2 3, 4 2 3, 1 5 3 ] } "
            "coordIndex [ 0 1 2 ] } }");
  ASSERT_EQ(core->errorCount, 0);
  tag_DXF_DATA* c = core->currentModel->firstDXF;
  ASSERT_TRUE(c && c->faceCount == 1);
  EXPECT_EQ(Vertex(c, 0), (std::array<double, 3>{1, -3, 2}));
  tag_CONNECT* f = Get_Connect(c->faces, 0);
  // (a, b, c) ends as (c, b, a).
  EXPECT_EQ(Vertex(c, f->verts[0]), (std::array<double, 3>{1, -3, 5}));
  EXPECT_EQ(Vertex(c, f->verts[1]), (std::array<double, 3>{4, -3, 2}));
  EXPECT_EQ(Vertex(c, f->verts[2]), (std::array<double, 3>{1, -3, 2}));
}

TEST_F(VrmlTest, FaceSetIndexCleaning) {
  // Unused points are not vertices; -5 reads as 0, 1000 as the last point;
  // 0 1 2 0 is a triangle; 3 3 3 is nothing.
  Read(k2 + "Shape { geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 0 0, 1 1 0, 0 1 0, 9 9 9 ] } "
            "coordIndex [ 0 1 2 0 -1 3 3 3 -1 -5 2 1000 -1 ] } }");
  ASSERT_EQ(core->errorCount, 0);
  EXPECT_EQ(Count(&LayerSummary::faces), 2);
  EXPECT_EQ(Count(&LayerSummary::vertices), 4);
}

TEST_F(VrmlTest, NumbersInEveryWrittenForm) {
  // Signs, exponents, bare fractions and hexadecimal forms; a fractional
  // index is its whole part.
  Read(k2 + "Shape { geometry IndexedFaceSet { coord Coordinate { point [ +1 0 0, 0 1e0 0, 0 -0 .5E1, 0x1p1 0 0 ] } "
            "coordIndex [ 0x0 +1 2.9 -1 3 0X1 2 ] } }");
  ASSERT_EQ(core->errorCount, 0);
  EXPECT_EQ(Count(&LayerSummary::faces), 2);
  const auto points = All_Points();
  for (const auto& want : {std::array<long long, 3>{10000, 0, 0}, std::array<long long, 3>{0, 0, 10000},
                           std::array<long long, 3>{0, -50000, 0}, std::array<long long, 3>{20000, 0, 0}})
    EXPECT_TRUE(std::find(points.begin(), points.end(), want) != points.end()) << want[0] << " " << want[1];
  Read(k2 + "Shape { geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 0 0, 0 1x 0 ] } } }");
  EXPECT_EQ(core->errorCount, 1);
  // Lists run over every kind of line end, comments and commas.
  Read(k2 + "Shape { geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0,\r\n1 0 0 # x\r0,2,0\n] }\n"
            "coordIndex [ 0\r\n1,2 ] } }");
  ASSERT_EQ(core->errorCount, 0);
  EXPECT_EQ(All_Points(), (std::vector<std::array<long long, 3>>{{0, 0, 0}, {0, 0, 20000}, {10000, 0, 0}}));
}

TEST_F(VrmlTest, TransformsV2ParentChainsAndV1Scoping) {
  const struct {
    std::string world;
    std::array<long long, 3> point;  // model axes, x 1e4
  } cases[] = {
      // Translated first, then rotated: (0, 0, 0) to (0, 1, 0) in VRML.
      {k2 + "Transform { rotation 0 0 1 1.5707963 children Transform { translation 1 0 0 children " + kTriangle +
           "} }",
       {0, 0, 10000}},
      {k2 + "Transform { center 1 0 0 rotation 0 0 1 3.14159265 children Transform { translation 2 0 0 children " +
           kTriangle + "} }",
       {0, 0, 0}},
      {k1 + "Separator { Translation { translation 1 0 0 } Cube { } } Separator { Translation { translation 0 0 7 } }"
            " Separator { Coordinate3 { point [ 0 0 0, 1 0 0, 0 1 0 ] } IndexedFaceSet { coordIndex [ 0 1 2 ] } }",
       {0, 0, 0}},
      {k1 + "Translation { translation 1 0 0 } Separator { Translation { translation 0 1 0 } "
            "Coordinate3 { point [ 0 0 0, 1 0 0, 0 1 0 ] } IndexedFaceSet { coordIndex [ 0 1 2 ] } }",
       {10000, 0, 10000}},
      {k1 + "MatrixTransform { matrix 1 0 0 0  0 1 0 0  0 0 1 0  5 0 0 1 } "
            "Coordinate3 { point [ 0 0 0, 1 0 0, 0 1 0 ] } IndexedFaceSet { coordIndex [ 0 1 2 ] }",
       {50000, 0, 0}},
  };
  for (const auto& c : cases) {
    Read(c.world);
    EXPECT_EQ(core->errorCount, 0) << c.world;
    const auto points = All_Points();
    EXPECT_TRUE(std::find(points.begin(), points.end(), c.point) != points.end()) << c.world;
  }
}

// Fields a node does not have (other makers' extensions, later standards,
// misspellings) are passed over with their values, whatever their shape, and
// the node's other fields still count.
TEST_F(VrmlTest, UnknownFieldsAreSkippedWithTheirValues) {
  const std::string unknown[] = {
      "centerOfRotation 0 -1 0",
      "flag TRUE",
      "mode LINEAR",
      "label \"a } [ b\"",
      "names [ \"x\" \"y ]\" ]",
      "pairs [ 1 2, 3 4 ]",
      "picture 2 1 3 0xFF0000 0x00FF00",
      "matrix 1 0 0 0  0 1 0 0  0 0 1 0  0 0 0 1",
      "parts ( SIDES | BOTTOM )",
      "proxy Shape { geometry Box { } }",
      "proxy DEF P Group { children [ Shape { geometry Box { } } ] }",
      "proxy NULL",
      "more [ Shape { geometry Box { } } Group { children [ ] } ]",
      "first 1 second \"two\" third [ 3 ]",
      "Shape { geometry Box { } }",
  };
  for (const std::string& u : unknown) {
    Read(k2 + "Transform { " + u + " translation 5 0 0 children [ " + kTriangle + " ] " + u + " }");
    EXPECT_EQ(core->errorCount, 0) << u;
    EXPECT_EQ(Count(&LayerSummary::faces), 1) << u;
    const auto points = All_Points();
    EXPECT_TRUE(std::find(points.begin(), points.end(), std::array<long long, 3>{50000, 0, 0}) != points.end()) << u;
  }
  // A VRML 1.0 Material keeps its colour past fields of another maker.
  Read(k1 + "Separator { Material { diffuseColor 1 0 0 mirror 0.5 reflSpecular 0 0 0 transDiffuse 0 0 0 }\n"
            "Coordinate3 { point [ 0 0 0, 1 0 0, 0 1 0 ] } IndexedFaceSet { coordIndex [ 0, 1, 2, -1 ] } }");
  Expect_One_Red_Layer();
  // An unknown field bound to a PROTO's interface.
  Read(k2 + "PROTO P [ field SFFloat f 1 ] { Transform { extra IS f children " + kTriangle + " } }\nP { }");
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_EQ(Count(&LayerSummary::faces), 1);
  // A value cut off by the end of the file is still an error.
  for (const char* cut : {"Transform { extra [ 1 2", "Transform { extra Shape { ", "Transform { extra",
                          "Transform { extra USE", "Transform { extra DEF a"}) {
    Read(k2 + cut);
    EXPECT_NE(core->errorCount, 0) << cut;
  }
}

TEST_F(VrmlTest, NestedTransformsGiveLayerParents) {
  // A holds a shape and B; B holds C through a plain Transform; D stands
  // beside A. A Transform without a shape passes its parent on.
  Read(k2 + "DEF A Transform { children [ " + kTriangle + " DEF B Transform { children [ " + kTriangle +
       " Transform { children DEF C Transform { children " + kTriangle + "} } ] } ] }\n" +
       "DEF D Transform { children " + kTriangle + "}\n");
  ASSERT_EQ(core->errorCount, 0);
  auto named = [&](const char* name) {
    for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next)
      if (my_stricmp(l->name, name) == 0) return l;
    return static_cast<tag_DXF_LAYER*>(nullptr);
  };
  tag_DXF_LAYER *a = named("A"), *b = named("B"), *c = named("C"), *d = named("D");
  ASSERT_TRUE(a && b && c && d);
  EXPECT_EQ(a->parent, nullptr);
  EXPECT_EQ(b->parent, a);
  EXPECT_EQ(c->parent, b);
  EXPECT_EQ(c->hierarchyLevel, 2);
  EXPECT_EQ(d->parent, nullptr);
}

TEST_F(VrmlTest, DefUseCaseInsensitiveLaterDefWins) {
  Read(k2 + "DEF Tri Transform { children " + kTriangle + "}\n" +
       "Transform { translation 5 0 0 children USE tri }\n"
       "DEF TRI Transform { translation 0 0 9 children " + kTriangle + "}\n" +
       "Transform { translation 0 7 0 children USE tri }\n");
  ASSERT_EQ(core->errorCount, 0);
  EXPECT_EQ(Count(&LayerSummary::faces), 4);
  const auto points = All_Points();
  EXPECT_TRUE(std::find(points.begin(), points.end(), std::array<long long, 3>{50000, 0, 0}) != points.end());
  // The later DEF (translated by z 9) under translation y 7: VRML (0, 7, 9).
  EXPECT_TRUE(std::find(points.begin(), points.end(), std::array<long long, 3>{0, -90000, 70000}) != points.end());
  int named = 0;
  for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next)
    named += my_strnicmp(l->name, "tri", 3) == 0;  // the layers take the DEF and USE names
  EXPECT_EQ(named, 4);
}

// Names that differ only in case are two: a USE takes the node of its name
// as written, older or not.
TEST_F(VrmlTest, AUseTakesTheDefOfItsNameAsWrittenBeforeOneInAnotherCase) {
  Read(k2 + "DEF Wall Transform { children " + kTriangle + "}\n" +
       "DEF wall Transform { translation 0 0 9 children " + kTriangle + "}\n" +
       "Transform { translation 5 0 0 children USE Wall }\n");
  ASSERT_EQ(core->errorCount, 0);
  const auto points = All_Points();
  EXPECT_TRUE(std::find(points.begin(), points.end(), std::array<long long, 3>{50000, 0, 0}) != points.end());
  EXPECT_TRUE(std::find(points.begin(), points.end(), std::array<long long, 3>{50000, -90000, 0}) == points.end());
}

TEST_F(VrmlTest, LongNamesAreCut) {
  const std::string longName(100, 'n');
  // A DEF and its USE both cut the name alike.
  Read(k2 + "DEF " + longName + " Transform { children " + kTriangle + "}\n" +
       "Transform { translation 5 0 0 children USE " + longName + " }\n");
  ASSERT_EQ(core->errorCount, 0);
  EXPECT_EQ(Count(&LayerSummary::faces), 2);
  Read(k2 + "PROTO P [ field SFVec3f " + longName + " 1 2 3 ] { Transform { children " + kTriangle + " } }\nP { }\n");
  ASSERT_EQ(core->errorCount, 0);
  EXPECT_EQ(Count(&LayerSummary::faces), 1);
}

TEST_F(VrmlTest, ProtoWithIsBinding) {
  Read(k2 + "PROTO Tri [ field SFVec3f offset 1 2 3 field SFColor tint 1 0 0 ] {\n"
            "  Transform { translation IS offset children Shape { appearance Appearance { material Material { "
            "diffuseColor IS tint } }\n"
            "    geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 0 0, 0 1 0 ] } coordIndex [ 0 1 2 ] } } }\n"
            "}\n"
            "Tri { }\nTri { offset 10 0 0 tint 0 0 1 }\n");
  ASSERT_EQ(core->errorCount, 0);
  const auto points = All_Points();
  EXPECT_TRUE(std::find(points.begin(), points.end(), std::array<long long, 3>{10000, -30000, 20000}) != points.end());
  EXPECT_TRUE(std::find(points.begin(), points.end(), std::array<long long, 3>{100000, 0, 0}) != points.end());
  ASSERT_EQ(Layers().size(), 2u);
  EXPECT_FLOAT_EQ(core->currentModel->firstLayer->origLD.diffuseRGB[0], 1.0f);
  EXPECT_FLOAT_EQ(core->currentModel->firstLayer->next->origLD.diffuseRGB[2], 1.0f);
}

TEST_F(VrmlTest, SwitchAndLodDropHiddenGeometry) {
  Read(k2 + "Switch { choice [ " + kTriangle + " ] }\n" + "Switch { whichChoice 0 choice [ " + kTriangle +
       " Transform { translation 0 0 5 children " + kTriangle + "} ] }\n" + "LOD { level [ " + kTriangle + kTriangle +
       kTriangle + " ] }\n");
  ASSERT_EQ(core->errorCount, 0);
  EXPECT_EQ(Count(&LayerSummary::faces), 3);  // one of the Switch, two LOD levels
  Read(k1 + "Switch { whichChild -1 DEF Red Material { diffuseColor 1 0 0 } }\n"
            "Separator { USE Red Coordinate3 { point [ 0 0 0, 1 0 0, 0 1 0 ] } IndexedFaceSet { coordIndex [ 0 1 2 ] } }");
  Expect_One_Red_Layer();
}

TEST_F(VrmlTest, FaceColoursSplitIntoLayers) {
  // Three colours by face, the fourth face past colorIndex takes the first.
  Read(k2 + "Shape { geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 0 0, 0 1 0, 1 1 0 ] }\n"
            "color Color { color [ 0 0 1, 1 0 0, 0 1 0 ] } colorPerVertex FALSE colorIndex [ 1 2 0 ]\n"
            "coordIndex [ 0 1 2 -1 1 3 2 -1 0 1 3 -1 0 3 2 -1 ] } }");
  ASSERT_EQ(core->errorCount, 0);
  const auto layers = Layers();
  ASSERT_EQ(layers.size(), 3u);
  EXPECT_EQ(layers[0].faces, 2);  // the lowest colour, blue, twice
  EXPECT_FLOAT_EQ(core->currentModel->firstLayer->origLD.diffuseRGB[2], 1.0f);
}

TEST_F(VrmlTest, CornerColoursAndNormalsFromTheFile) {
  // Colours by colorIndex, normals by the points (no normalIndex); ccw FALSE
  // turns the face over and leaves the given normals as they are.
  Read(k2 + "Shape { geometry IndexedFaceSet { ccw FALSE coord Coordinate { point [ 0 0 0, 1 0 0, 0 1 0 ] }\n"
            "color Color { color [ 1 0 0, 0 1 0, 0 0 1 ] } colorIndex [ 2 1 9 -1 ]\n"
            "normal Normal { vector [ 0 0 1, 0 1 0, 1 0 0 ] } coordIndex [ 0 1 2 -1 ] } }");
  ASSERT_EQ(core->errorCount, 0);
  tag_DXF_DATA* c = core->currentModel->firstDXF;
  ASSERT_TRUE(c && c->faceCount == 1);
  EXPECT_TRUE(c->hasNormals);
  EXPECT_TRUE(c->layer->hasVertexColors);
  tag_CONNECT* f = Get_Connect(c->faces, 0);
  tag_FACE_EXTRA x = Face_Extra(c->faces, 0);
  EXPECT_TRUE(f->vColorFlag);
  for (int k = 0; k < 3; ++k) {
    // VRML point i: its colour is colour (2, 1, 0)[i] (9 names none: the first);
    // its normal is normal i, turned to (x, -z, y).
    const auto p = Vertex(c, f->verts[k]);
    const int i = p[0] > 0.5 ? 1 : p[2] > 0.5 ? 2 : 0;
    const int colour = i == 0 ? 2 : i == 1 ? 1 : 0;
    EXPECT_FLOAT_EQ(x.colors[k][colour], 1) << i;
    const float expected[3][3] = {{0, -1, 0}, {0, 0, 1}, {1, 0, 0}};
    for (int d = 0; d < 3; ++d) EXPECT_FLOAT_EQ(x.normals[k][d], expected[i][d]) << i << " " << d;
  }
  // A transform turns given normals (scaled, then made unit again).
  Read(k2 + "Transform { rotation 0 0 1 1.5707963 scale 3 1 1 children Shape { geometry IndexedFaceSet {\n"
            "coord Coordinate { point [ 0 0 0, 1 0 0, 0 1 0 ] } normal Normal { vector [ 2 0 0 ] }\n"
            "coordIndex [ 0 1 2 ] normalIndex [ 0 0 0 ] } } }");
  ASSERT_TRUE(core->currentModel->firstDXF && core->currentModel->firstDXF->faces);
  x = Face_Extra(core->currentModel->firstDXF->faces, 0);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(x.normals[k][0], 0, 1e-5);
    EXPECT_NEAR(x.normals[k][1], 0, 1e-5);
    EXPECT_NEAR(x.normals[k][2], 1, 1e-5);
  }
  // Normals given per face are not used.
  Read(k2 + "Shape { geometry IndexedFaceSet { normalPerVertex FALSE coord Coordinate { point [ 0 0 0, 1 0 0, 0 1 0 ] }"
            " normal Normal { vector [ 1 0 0 ] } coordIndex [ 0 1 2 ] } }");
  ASSERT_TRUE(core->currentModel->firstDXF);
  EXPECT_FALSE(core->currentModel->firstDXF->hasNormals);
}

// VRML 1.0 colours are the last Material's emissive colours: one for each
// point the next face set uses, or none at all. Bindings do not change that.
TEST_F(VrmlTest, Vrml1EmissiveColoursColourThePoints) {
  const std::string triangle = "Coordinate3 { point [ 0 0 0, 1 0 0, 0 1 0 ] } IndexedFaceSet { coordIndex [ 0, 1, 2, -1 ] }\n";
  struct Case {
    const char* what;
    std::string world;
    std::vector<bool> coloured;  // per face set, in file order
  } const cases[] = {
      {"indexed binding",
       "Material { emissiveColor [ 1 0 0, 0 1 0, 0 0 1 ] } MaterialBinding { value PER_VERTEX_INDEXED }\n" + triangle,
       {true}},
      {"per-vertex binding", "Material { emissiveColor [ 1 0 0, 0 1 0, 0 0 1 ] } MaterialBinding { value PER_VERTEX }\n" + triangle,
       {true}},
      {"no binding", "Material { emissiveColor [ 1 0 0, 0 1 0, 0 0 1 ] }\n" + triangle, {true}},
      {"too few colours", "Material { emissiveColor [ 1 0 0, 0 1 0 ] }\n" + triangle, {false}},
      {"too many colours", "Material { emissiveColor [ 1 0 0, 0 1 0, 0 0 1, 1 1 1 ] }\n" + triangle, {false}},
      {"unused points do not count",
       "Material { emissiveColor [ 1 0 0, 0 1 0, 0 0 1 ] }\n"
       "Coordinate3 { point [ 0 0 0, 1 0 0, 0 1 0, 5 5 5 ] } IndexedFaceSet { coordIndex [ 0, 1, 2, -1 ] }\n",
       {true}},
      {"one face set only", "Material { emissiveColor [ 1 0 0, 0 1 0, 0 0 1 ] }\n" + triangle + triangle, {true, false}},
  };
  for (const Case& k : cases) {
    Read(k1 + "Separator {\n" + k.world + "}\n");
    ASSERT_EQ(core->errorCount, 0) << k.what;
    std::vector<bool> coloured;
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next) {
      if (!c->faces || c->faceCount == 0) continue;
      tag_CONNECT* f = Get_Connect(c->faces, 0);
      coloured.push_back(f->vColorFlag != 0);
      EXPECT_EQ(c->layer->hasVertexColors != 0, f->vColorFlag != 0) << k.what;
      if (!f->vColorFlag) continue;
      for (int j = 0; j < 3; ++j) {
        // Point i (turned to z up) takes colour i: red, green, blue.
        const auto p = Vertex(c, f->verts[j]);
        const int i = p[0] > 0.5 ? 1 : p[2] > 0.5 ? 2 : 0;
        for (int ch = 0; ch < 3; ++ch)
          EXPECT_FLOAT_EQ(Face_Extra(c->faces, 0).colors[j][ch], ch == i ? 1.0f : 0.0f) << k.what << i;
      }
    }
    // The chunks are listed newest first.
    std::reverse(coloured.begin(), coloured.end());
    EXPECT_EQ(coloured, k.coloured) << k.what;
  }
}

TEST_F(VrmlTest, RepeatedFacesFollowThePreference) {
  // The second face repeats the first in another order; its texture entries
  // are used up all the same, so the third face keeps its own.
  const std::string world =
      k2 + "Shape { appearance Appearance { texture ImageTexture { url \"a.png\" } }\n"
           "geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 0 0, 0 1 0, 1 1 0 ] }\n"
           "texCoord TextureCoordinate { point [ 0 0, 0.5 0.5, 0.25 0.75 ] }\n"
           "coordIndex [ 0 1 2 -1 2 0 1 -1 1 3 2 -1 ] texCoordIndex [ 0 0 0 -1 1 1 1 -1 2 2 2 -1 ] } }";
  for (int remove : {1, 0}) {
    core->set.tools.removeDuplicateFacesOnMerge = remove;
    Read(world);
    ASSERT_EQ(core->errorCount, 0);
    // Without the preference the repeat is built, and the builder's own pass
    // drops the repeated triangle.
    EXPECT_EQ(Count(&LayerSummary::faces), 2);
    tag_DXF_DATA* c = core->currentModel->firstDXF;
    ASSERT_TRUE(c);
    bool third = false;
    for (int i = 0; i < c->faceCount; ++i)
      third = third || std::fabs(Face_Extra(c->faces, i).uv[0][0] - 0.25f) < 1e-6;
    EXPECT_TRUE(third) << remove;
  }
}

// A face set's own marking of repeats compared points without their turn,
// so a face and its back face (the same corners the other way round) read
// as one face, where the weld and the other readers keep both.
TEST_F(VrmlTest, ReversedRepeatOfAFaceIsKept) {
  struct Case {
    const char* coordIndex;
    int faces;
  } cases[] = {
      {"0 1 2 -1 0 2 1 -1", 2},
      {"0 1 2 -1 1 2 0 -1", 1},
      {"0 1 2 3 -1 3 2 1 0 -1", 4},
      {"0 1 2 3 -1 2 3 0 1 -1", 2},
  };
  const std::string points = "0 0 0, 1 0 0, 1 1 0, 0 1 0";
  for (const Case& c : cases)
    for (int remove : {1, 0})
      for (bool v1 : {false, true}) {
        core->set.tools.removeDuplicateFacesOnMerge = remove;
        Read(v1 ? k1 + "Separator { Coordinate3 { point [ " + points + " ] } IndexedFaceSet { coordIndex [ " +
                      c.coordIndex + " ] } }\n"
                : k2 + "Shape { geometry IndexedFaceSet { coord Coordinate { point [ " + points +
                      " ] } coordIndex [ " + c.coordIndex + " ] } }\n");
        ASSERT_EQ(core->errorCount, 0) << c.coordIndex;
        EXPECT_EQ(Count(&LayerSummary::faces), c.faces) << c.coordIndex << " remove " << remove << " v1 " << v1;
      }
  core->set.tools.removeDuplicateFacesOnMerge = 1;
}

TEST_F(VrmlTest, RepeatedPolygonsMatchTheCoreMarking) {
  // Random index lists over five points, so that reordered copies, quads
  // holding a triangle's points, points named twice, short polygons and a
  // missing last -1 all occur, against the core's marking of duplicates.
  core->set.tools.removeDuplicateFacesOnMerge = 1;
  uint32_t seed = 7;
  auto next = [&](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 16) % n);
  };
  int64_t repeats = 0;
  // Reversed copies are no repeats: rounds enough for a hundred that are.
  for (int round = 0; round < 600; ++round) {
    Vrml_Ints index;
    std::vector<std::vector<int32_t>> made;
    const int polygons = 1 + next(12);
    for (int p = 0; p < polygons; ++p) {
      std::vector<int32_t> points;
      if (!made.empty() && next(2)) {
        // An earlier polygon again, its points turned and perhaps reversed.
        points = made[size_t(next(uint32_t(made.size())))];
        if (!points.empty()) std::rotate(points.begin(), points.begin() + next(uint32_t(points.size())), points.end());
        if (next(2)) std::reverse(points.begin(), points.end());
      } else {
        for (int k = next(6); k > 0; --k) points.push_back(next(5));
      }
      made.push_back(points);
      index.insert(index.end(), points.begin(), points.end());
      if (p + 1 < polygons || next(2)) index.push_back(-1);
    }
    const std::vector<char> got = vrml::Repeated_Polygons(index);
    core->Free_fileCoordIndexs();
    core->Model().fileCoordIndexsSize = int(index.size()) + 1;
    core->Model().Alloc_fileCoordIndexs();
    std::copy(index.begin(), index.end(), core->Model().fileCoordIndexs);
    core->Model().fileCoordIndexsCount = int(index.size());
    core->Model().Mark_Duplicate_Polygons_fileCoordIndexs();
    std::vector<char> want;
    for (int i = 0; core->Model().fileCoordPolygonList && i < core->Model().fileCoordPolygonListCount; ++i)
      want.push_back(core->Model().fileCoordPolygonList[i].mark == -1 && core->Model().fileCoordPolygonList[i].count > 2);
    core->Free_fileCoordPolygonList();
    repeats += std::count(want.begin(), want.end(), 1);
    // An empty answer means that nothing repeats.
    if (got.empty() || want.empty())
      EXPECT_EQ(std::count(got.begin(), got.end(), 1), std::count(want.begin(), want.end(), 1)) << round;
    else
      EXPECT_EQ(got, want) << round;
  }
  EXPECT_GT(repeats, 100);
  core->Free_fileCoordIndexs();
  core->Model().fileCoordIndexsSize = core->Model().fileCoordIndexsCount = 0;
}

TEST_F(VrmlTest, LightsMergeAndCameras) {
  Read(k2 + "PointLight { location 1 2 3 }\nPointLight { location 1 2 3 }\n"
            "SpotLight { beamWidth 1.570796 cutOffAngle 0.785398 }\n"
            "Transform { rotation 0 1 0 1.5707963 children DirectionalLight { direction 0 0 -1 } }\n"
            "Viewpoint { position 1 2 3 description \"start\" }\n");
  ASSERT_EQ(core->errorCount, 0);
  std::vector<tag_SCENE_LIGHT*> lights;
  for (tag_SCENE_LIGHT* l = core->currentModel->sceneLights; l; l = l->next) lights.push_back(l);
  ASSERT_EQ(lights.size(), 3u);
  EXPECT_DOUBLE_EQ(lights[0]->position[1], -3);
  EXPECT_NEAR(lights[1]->beamWidth, 90, 1e-3);
  EXPECT_NEAR(lights[1]->cutOffAngle, 45, 1e-3);
  EXPECT_NEAR(lights[2]->direction[0], -1, 1e-5);  // (0, 0, -1) turned about y
  tag_SCENE_CAMERA* cam = core->currentModel->sceneCameras;
  ASSERT_TRUE(cam);
  EXPECT_STREQ(cam->name, "start");
  EXPECT_DOUBLE_EQ(cam->position[1], -3);
  EXPECT_DOUBLE_EQ(cam->position[2], 2);
}

// Two lights alike but for their intensity or their switch were read as one,
// which might keep the one switched off: each is a light of its own.
TEST_F(VrmlTest, LightsDifferingOnlyInIntensityOrTheirSwitchAreTwoLights) {
  Read(k2 + "DirectionalLight { direction 0 -1 0 intensity 0.7 }\n"
            "DirectionalLight { direction 0 -1 0 intensity 0.2 on FALSE }\n"
            "PointLight { location 1 2 3 intensity 0.3 on FALSE }\nPointLight { location 1 2 3 intensity 0.9 }\n"
            "SpotLight { location 0 0 5 }\nPointLight { location 1 2 3 intensity 0.9 }\n");
  ASSERT_EQ(core->errorCount, 0);
  std::vector<std::pair<float, int>> got;
  for (tag_SCENE_LIGHT* l = core->currentModel->sceneLights; l; l = l->next) got.push_back({l->intensity, l->on});
  // The last is the fourth written again: still one light.
  const std::vector<std::pair<float, int>> want = {{0.7f, 1}, {0.2f, 0}, {0.3f, 0}, {0.9f, 1}, {1.0f, 1}};
  EXPECT_EQ(got, want);
}

// A VRML 1.0 world's cameras and lights were dropped without a word; those
// of a VRML 2.0 world are read, and nothing is said of them.
TEST_F(VrmlTest, Vrml1CamerasAndLightsNotReadAreSaidOnce) {
  const std::string face = "Coordinate3 { point [0 0 0, 1 0 0, 0 1 0] }\nIndexedFaceSet { coordIndex [0, 1, 2, -1] }\n";
  const struct {
    std::string world, said;
  } cases[] = {
      {k1 + "Separator {\nPerspectiveCamera { position 0 0 10 }\nOrthographicCamera { position 10 0 0 }\n"
            "DirectionalLight { direction 0 -1 0 }\nPointLight { location 1 2 3 }\nSpotLight { location 3 3 3 }\n" +
           face + "}\n",
       "2 cameras and 3 lights were not read."},
      {k1 + "Separator {\nPointLight { location 1 2 3 }\n" + face + "}\n", "1 light was not read."},
      {k2 + "Viewpoint { position 0 0 10 }\nPointLight { location 1 2 3 }\n"
            "Shape { geometry IndexedFaceSet { coord Coordinate { point [0 0 0, 1 0 0, 0 1 0] } coordIndex [0 1 2] } }\n",
       ""},
  };
  for (const auto& c : cases) {
    core->quietMessage[0] = 0;
    Read(c.world);
    EXPECT_EQ(core->errorCount, 0);
    EXPECT_EQ(std::string(core->quietMessage), c.said) << c.world;
  }
}

TEST_F(VrmlTest, ExtrusionAndPrimitiveCounts) {
  const struct {
    std::string world;
    int vertices, faces;
  } cases[] = {
      {k2 + "Shape { geometry Extrusion { } }", 8, 12},
      {k2 + "Shape { geometry Extrusion { beginCap FALSE endCap FALSE } }", 8, 8},
      {k2 + "Shape { geometry Extrusion { crossSection [ 1 1, 1 -1, -1 -1, -1 1, 1 1.000001 ] } }", 10, 14},
      {k2 + "Shape { geometry Box { size 2 4 6 } }", 8, 12},
      {k1 + "Cube { }", 8, 12},
      {k2 + "Shape { geometry ElevationGrid { xDimension 3 zDimension 2 height [ 1 2 3 4 5 6 ] } }", 6, 4},
  };
  for (const auto& c : cases) {
    Read(c.world);
    EXPECT_EQ(core->errorCount, 0) << c.world;
    EXPECT_EQ(Count(&LayerSummary::vertices), c.vertices) << c.world;
    EXPECT_EQ(Count(&LayerSummary::faces), c.faces) << c.world;
  }
  core->set.vrml.vrmlConeSegments = 4;
  Read(k2 + "Shape { geometry Cone { } }");
  EXPECT_EQ(Count(&LayerSummary::vertices), 6);
  EXPECT_EQ(Count(&LayerSummary::faces), 8);
  core->set.vrml.vrmlCylinderSegments = 4;
  Read(k2 + "Shape { geometry Cylinder { } }");
  EXPECT_EQ(Count(&LayerSummary::vertices), 10);
  EXPECT_EQ(Count(&LayerSummary::faces), 16);
  for (auto [density, vertices, faces] : {std::array<int, 3>{1, 6, 8}, std::array<int, 3>{6, 146, 288}}) {
    core->set.vrml.vrmlSphereSegments = density;
    Read(k2 + "Shape { geometry Sphere { radius 2 } }");
    EXPECT_EQ(Count(&LayerSummary::vertices), vertices) << density;
    EXPECT_EQ(Count(&LayerSummary::faces), faces) << density;
  }
}

TEST_F(VrmlTest, MitreExtrusionKeepsTheShapeRoundABend) {
  // A right-angle bend: the mitre cuts the corner row on the plane x + y = 1
  // and stretches it, so two of its points lie at x = -1 as two of the first
  // row's do; the plain mode turns the corner row without stretching it.
  const std::string world = k2 + "Shape { geometry Extrusion { spine [ 0 0 0, 0 1 0, 1 1 0 ] } }";
  for (int mitre : {1, 0}) {
    core->set.vrml.vrmlMiterJointExtrusion = mitre;
    Read(world);
    ASSERT_EQ(core->errorCount, 0);
    int left = 0;
    for (const auto& p : All_Points()) left += p[0] == -10000;  // the model's x is VRML's
    EXPECT_EQ(left, mitre ? 4 : 2) << mitre;
  }
  // Orientation angles turn the section about the spine whatever their axis.
  core->set.vrml.vrmlMiterJointExtrusion = 1;
  Read(k2 + "Shape { geometry Extrusion { orientation 1 0 0 1.5707963 beginCap FALSE endCap FALSE } }");
  ASSERT_EQ(core->errorCount, 0);
  for (const auto& p : All_Points()) EXPECT_TRUE(p[2] == 0 || p[2] == 10000);
}

TEST_F(VrmlTest, MitreExtrusionOfALongSpineRunsFast) {
  // Each row used to be cut by every plane before it, so a long spine took
  // time in its square. Along a straight spine every row keeps the square
  // and sits on its own spine point.
  constexpr int kRows = 20000;
  std::string spine;
  for (int i = 0; i < kRows; ++i) spine += "0 " + std::to_string(i) + " 0,";
  core->set.vrml.vrmlMiterJointExtrusion = 1;
  Read(k2 + "Shape { geometry Extrusion { beginCap FALSE endCap FALSE spine [ " + spine + " ] } }");
  ASSERT_EQ(core->errorCount, 0);
  const auto points = All_Points();
  ASSERT_EQ(points.size(), size_t(4 * kRows));
  std::vector<int> perRow(kRows);
  for (const auto& p : points) {
    EXPECT_EQ(std::abs(p[0]), 10000);
    EXPECT_EQ(std::abs(p[1]), 10000);
    ASSERT_EQ(p[2] % 10000, 0);
    ASSERT_TRUE(p[2] >= 0 && p[2] < 10000LL * kRows) << p[2];
    ++perRow[size_t(p[2] / 10000)];
  }
  for (int n : perRow) ASSERT_EQ(n, 4);
}

// An extrusion of a few kilobytes may make millions of faces: its division
// shows how far it is and stops on Esc, and the read leaves nothing.
TEST_F(VrmlTest, ALargeExtrusionShowsItsProgressAndStopsOnEscape) {
  std::string world = k2 + "Shape { geometry Extrusion { beginCap FALSE endCap FALSE crossSection [";
  for (int i = 0; i < 300; ++i) world += std::to_string(i % 7) + " " + std::to_string(i % 5) + " ";
  world += "] spine [";
  for (int i = 0; i < 300; ++i) world += "0 " + std::to_string(i) + " 0 ";
  world += "] } }\n";
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Esc" : "no Esc");
    ui.status.clear();
    core->quietMessage[0] = 0;
    bool posted = false;
    SetMessagePump([&] {
      if (!escape || posted || ui.status.empty() || ui.status.back().rfind("Building Geometry: ", 0) != 0) return;
      PostMessageA(nullptr, WM_KEYDOWN, VK_ESCAPE, 0);
      posted = true;
    });
    Clear();
    std::string totals, error;
    const int result = Vexa_Convert(*core, Write("long.wrl", world).c_str(), "-", 0, &totals, &error);
    SetMessagePump(nullptr);
    EXPECT_TRUE(std::any_of(ui.status.begin(), ui.status.end(),
                            [](const std::string& s) { return s.rfind("Building Geometry:", 0) == 0; }));
    EXPECT_EQ(posted, escape);
    EXPECT_EQ(result != 0, escape) << error;
    EXPECT_EQ(core->currentModel->firstDXF == nullptr, escape);
    EXPECT_STREQ(core->quietMessage, "");
  }
}

TEST_F(VrmlTest, LineSetPointsAndEdges) {
  const struct {
    std::string index;
    int vertices, edges;
  } cases[] = {
      {"0 1 2 -1 3 4", 5, 3},
      {"0 1 -3 4", 3, 1},  // -3 ends a polyline; the lone 4 is a vertex
      {"2 -1", 1, 0},
  };
  for (const auto& c : cases) {
    Read(k2 + "Shape { geometry IndexedLineSet { coord Coordinate { point [ 0 0 0, 1 0 0, 2 0 0, 3 0 0, 4 0 0 ] } "
              "coordIndex [ " + c.index + " ] } }");
    ASSERT_EQ(core->errorCount, 0) << c.index;
    EXPECT_EQ(Count(&LayerSummary::vertices), c.vertices) << c.index;
    int edges = 0;
    for (tag_DXF_DATA* ch = core->currentModel->firstDXF; ch; ch = ch->next) edges += ch->edgeCount;
    EXPECT_EQ(edges, c.edges) << c.index;
  }
}

TEST_F(VrmlTest, AvatarNamesChiefArchitectLightsAndUnits) {
  core->set.edit.inputUnits = 0;
  const std::string part = "Shape { geometry Box { } }";
  Read(k2 + "DEF pelvis Transform { children " + part + " }\nDEF back Transform { children " + part +
       " }\nDEF head Transform { children " + part + " }\nDEF hat Transform { children " + part + " }\n");
  ASSERT_EQ(core->errorCount, 0);
  EXPECT_EQ(core->set.edit.inputUnits, 2);
  std::vector<std::pair<std::string, int>> names;
  for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next) names.emplace_back(l->name, l->origLD.avTag);
  EXPECT_EQ(names, (std::vector<std::pair<std::string, int>>{{"Pelvis", 1}, {"Torso", 2}, {"Head", 4}, {"hat", 0}}));
  Read(k2 + "DEF head Transform { children " + part + " }");
  EXPECT_STREQ(core->currentModel->firstLayer->name, "head");

  // Azimuth 90 degrees (y), elevation 0.5 rad (z): (0, cos 0.5, sin 0.5) in
  // the model's axes, for an unmoved directional light.
  core->set.vrml.madeByChiefArchitect = 1;
  Read(k2 + "DirectionalLight { direction 0 3 0.5 }\n");
  ASSERT_EQ(core->errorCount, 0);
  tag_SCENE_LIGHT* l = core->currentModel->sceneLights;
  ASSERT_TRUE(l);
  EXPECT_NEAR(l->direction[0], 0, 1e-5);
  EXPECT_NEAR(l->direction[1], std::cos(0.5), 1e-5);
  EXPECT_NEAR(l->direction[2], std::sin(0.5), 1e-5);
}

TEST_F(VrmlTest, PixelTextureRowsBottomUpAndTextureTransform) {
  Read(k2 + "Shape { appearance Appearance { texture PixelTexture { image 1 2 3 0xFF0000 0x00FF00 }\n"
            "textureTransform TextureTransform { scale 2 2 center 0.5 0.5 } }\n"
            "geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 0 0, 0 1 0 ] } coordIndex [ 0 1 2 ]\n"
            "texCoord TextureCoordinate { point [ 0 0, 1 0, 0 1 ] } } }");
  ASSERT_EQ(core->errorCount, 0);
  ASSERT_EQ(core->currentModel->embeddedImages.GetCount(), 1);
  auto* image = static_cast<tag_EMBEDDED_IMAGE_FILE*>(core->currentModel->embeddedImages.GetItem(0));
  ASSERT_TRUE(image && image->bitmap);
  const uint8_t* bottom = image->bitmap->GetScanLine(1);
  const uint8_t* top = image->bitmap->GetScanLine(0);
  EXPECT_EQ(bottom[2], 255);  // the first pixel is the bottom row's: red
  EXPECT_EQ(top[1], 255);
  tag_DXF_DATA* c = core->currentModel->firstDXF;
  ASSERT_TRUE(c && c->faces);
  // (0, 0) with scale 2 about (0.5, 0.5) maps to (0.5, 0.5); the corner of point 0 is last after the turn.
  bool found = false;
  for (auto& uv : Face_Extra(c->faces, 0).uv) found = found || (std::fabs(uv[0] - 0.5f) < 1e-6 && std::fabs(uv[1] - 0.5f) < 1e-6);
  EXPECT_TRUE(found);
}

TEST_F(VrmlTest, HostileWorldsGiveAMessageAndKeepTheModel) {
  const std::string self = "self.wrl";
  const struct {
    std::string name, world;
    bool error;
  } cases[] = {
      {self, k2 + "Inline { url \"self.wrl\" }\n" + kTriangle, false},
      {"proto.wrl", k2 + "PROTO Loop [ ] { Loop { } }\nLoop { }", true},
      {"grid.wrl", k2 + "Shape { geometry ElevationGrid { xDimension 65536 zDimension 65537 height [ 1 2 3 ] } }",
       true},
      {"negative.wrl", k2 + "Shape { geometry ElevationGrid { xDimension -1 zDimension -1 height [ 1 ] } }", false},
      {"pixels.wrl",
       k2 + "Shape { appearance Appearance { texture PixelTexture { image 100000 100000 3 0xFF 0xFF } } geometry "
            "Box { } }",
       false},
      {"color.wrl",
       k2 + "Shape { geometry IndexedFaceSet { coord Coordinate { point [ 0 0 0, 1 0 0, 0 1 0 ] } "
            "color Color { color [ 1 0 0 ] } colorPerVertex FALSE colorIndex [ 7 ] coordIndex [ 0 1 2 -1 2 1 0 ] } }",
       false},
      {"braces.wrl", k2 + "Group { children [ Shape { } ] } }", true},
      {"open.wrl", k2 + "Group { children [ Shape { ", true},
      {"cycle.wrl", k2 + "DEF A Group { children [ USE A " + kTriangle + " ] }", false},
  };
  for (const auto& c : cases) {
    Read(c.world, c.name);
    EXPECT_EQ(core->errorCount != 0, c.error) << c.name;
  }
  // Each group uses the one before twice: 2^30 visits of shared groups that
  // hold no vertex end with a message instead of running on.
  std::string chain = k2 + "DEF L0 Group { }\n";
  for (int k = 1; k <= 30; ++k)
    chain += "DEF L" + std::to_string(k) + " Group { children [ USE L" + std::to_string(k - 1) + " USE L" +
             std::to_string(k - 1) + " ] }\n";
  Read(chain, "chain.wrl");
  EXPECT_NE(core->errorCount, 0);
  // Under "Add" the model read before stays whole when a world fails.
  Read(k2 + kTriangle);
  ASSERT_EQ(Count(&LayerSummary::faces), 1);
  core->errorCount = 0;
  rwvrml->Read_VRML_File(Write("bad.wrl", k2 + "Group { children [ Shape { } ] } }").c_str());
  EXPECT_NE(core->errorCount, 0);
  EXPECT_EQ(Count(&LayerSummary::faces), 1);
}

TEST_F(VrmlTest, InlineReadsFilesBelowTheTopFolderOnly) {
  Write("parts/tri.wrl", k2 + kTriangle);
  Write("outside.wrl", k2 + kTriangle);
  core->set.vrml.vrmlInline = 1;
  Read(k2 + "Inline { url \"parts/tri.wrl\" }\nInline { url \"http://example.com/x.wrl\" }\n", "top/../main.wrl");
  EXPECT_EQ(Count(&LayerSummary::faces), 1);
  Read(k2 + "Inline { url \"../outside.wrl\" }\nInline { url \"/etc/passwd\" }\n", "sub/main.wrl");
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_EQ(Count(&LayerSummary::faces), 0);
  core->set.vrml.vrmlInline = 0;
  Read(k2 + "Inline { url \"parts/tri.wrl\" }\n", "main2.wrl");
  EXPECT_EQ(Count(&LayerSummary::faces), 0);
}

// Copies that multiply (an extrusion's rings times its points, USE inside
// USE, PROTO inside PROTO, Inline inside Inline) are weighed before the build
// makes any of them: a few kilobytes that would make gigabytes are refused
// at once with a message.
TEST_F(VrmlTest, AmplificationIsWeighedBeforeTheBuild) {
  core->set.vrml.vrmlInline = 1;
  auto fan = [](const std::string& item, int copies) {
    std::string list;
    for (int i = 0; i < copies; ++i) list += item + " ";
    return list;
  };
  std::string cross, spine;
  for (int i = 0; i < 4096; ++i) {
    cross += std::to_string(i % 7) + " " + std::to_string(i % 5) + ", ";
    spine += "0 " + std::to_string(i) + " 0, ";
  }
  std::string uses = k2 + "DEF A0 Shape { geometry Box { } }\n";
  std::string protos = k2 + "PROTO P0 [ ] { Shape { geometry Box { } } }\n";
  for (int k = 1; k <= 9; ++k) {
    const std::string before = std::to_string(k - 1), me = std::to_string(k);
    uses += "DEF A" + me + " Group { children [ " + fan("USE A" + before, 10) + "] }\n";
    protos += "PROTO P" + me + " [ ] { Group { children [ " + fan("P" + before + " { }", 8) + "] } }\n";
  }
  Write("inl/i0.wrl", k2 + "Shape { geometry Box { } }\n");
  for (int k = 1; k <= 7; ++k)
    Write("inl/i" + std::to_string(k) + ".wrl",
          k2 + "Group { children [ " + fan("Inline { url \"i" + std::to_string(k - 1) + ".wrl\" }", 8) + "] }\n");
  const struct {
    const char* what;
    std::string name, world;
  } cases[] = {
      {"extrusion of 4096 x 4096", "extrusion.wrl",
       k2 + "Shape { geometry Extrusion { crossSection [ " + cross + "] spine [ " + spine + "] } }\n"},
      {"USE fan-out of 10^9", "uses.wrl", uses},
      {"PROTO fan-out of 8^9", "protos.wrl", protos + "P9 { }\n"},
      {"Inline fan-out of 8^7", "inl/top.wrl", k2 + "Inline { url \"i7.wrl\" }\n"},
  };
  for (const auto& c : cases) {
    TReadBudgetScope budget(int64_t(256) << 20);
    core->quietMessage[0] = 0;
    Read(c.world, c.name);
    EXPECT_NE(core->errorCount, 0) << c.what;
    EXPECT_EQ(core->currentModel->firstDXF, nullptr) << c.what;
    const std::string said = core->quietMessage;
    EXPECT_TRUE(said.find("would need") != std::string::npos || said.find("too many nodes") != std::string::npos)
        << c.what << ": " << said;
  }
}

// A world inlined again and again is read once; each Inline still gets its copy.
TEST_F(VrmlTest, RepeatedInlinesShareOneRead) {
  core->set.vrml.vrmlInline = 1;
  Write("parts/tri.wrl", k2 + kTriangle);
  Read(k2 + "Transform { translation 5 0 0 children [ Inline { url \"parts/tri.wrl\" } ] }\n" +
           "Inline { url \"parts/tri.wrl\" }\nInline { url \"parts/tri.wrl\" }\n",
       "main.wrl");
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_EQ(Count(&LayerSummary::faces), 3);
  const auto points = All_Points();
  EXPECT_EQ(std::count(points.begin(), points.end(), std::array<long long, 3>{50000, 0, 0}), 1);
}

TEST_F(VrmlTest, PublicSamplesReadOrGetAMessage) {
  CORPUS_PATH_OR_SKIP(corpus, "");
  EXPECT_EQ(Convert(corpus + "/public-samples/vrml2/elevationGrid2.wrl"), "layers=1 vertices=30 edges=69 faces=40");
  // Worlds with other makers' fields: every triangle of their drawn face
  // sets (what the Switch hides is not drawn), counted apart from the reader.
  EXPECT_EQ(Convert(corpus + "/public-samples/vrml1/bowl_of_soup.wrl"), "layers=3 vertices=520 edges=1414 faces=900");
  EXPECT_NE(Convert(corpus + "/public-samples/vrml1/forest_crlf.wrl").find(" faces=40800"), std::string::npos);
  EXPECT_NE(Convert(corpus + "/assimp-test-models/WRL/HelloWorld.wrl").find("layers=1 "), std::string::npos);
  for (const char* f : {"/assimp-test-models/WRL/HelloWorld.wrl", "/public-samples/vrml1/bowl_of_soup.wrl",
                        "/public-samples/vrml1/shape_hints.wrl", "/public-samples/vrml1/cones_primitives.wrl",
                        "/public-samples/vrml1/forest_crlf.wrl", "/public-samples/vrml1/cones_gzip_compressed.wrl.gz",
                        "/public-samples/vrml2/cones_gzipped_but_wrl_extension.wrl",
                        "/public-samples/vrml2/extrusion_concave_cap.wrl", "/public-samples/vrml2/proto_nested.wrl"}) {
    const std::string result = Convert(corpus + f);
    EXPECT_FALSE(result.empty()) << f;
  }
  EXPECT_NE(Convert(corpus + "/public-samples/vrml2/cones_gzipped_but_wrl_extension.wrl").find("GZIP"),
            std::string::npos);
}
