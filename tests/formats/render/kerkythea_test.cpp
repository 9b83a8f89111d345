/*
 * Checks the Kerkythea writer by exporting models, lights, cameras and a grid and searching the
 * XML for the lines expected. Most tests build a scene in the core, set the output options and
 * call the fixture's Kerkythea, which returns the file's text; the camera test runs a whole
 * conversion from VRML instead, and the grid test calls the writer directly. Lights and cameras
 * are allocated in the core's storage, where the export finds them.
 */
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "formats/kit/output_settings.h"
#include "formats/render/renderer_settings.h"
#include "formats/render/rwkerkythea.h"
#include "grid_fixture.h"
#include "io/iotypes.h"
#include "model/storage_part.h"
#include "render_fixture.h"

namespace {
class KerkytheaTest : public RenderTest {
protected:
  std::string Kerkythea(const char* name = "my scene.xml") {
    return Written(kKindKerkythea, name,
                   [](const char* p, tag_DXF_DATA* f) { rwkerkythea->Write_Kerkythea_File(p, f); });
  }
  // Makes a white light of intensity 1, switched on, in the core's storage, which keeps the
  // pointer until the lights are freed. The tests use kind 0 for a point light, 1 for a
  // directional one and 2 for a spot, and pass three direction values.
  tag_SCENE_LIGHT* Light(int kind, std::initializer_list<float> direction) {
    tag_SCENE_LIGHT* l = core->Storage().Alloc_Scene_Light();
    l->kind = kind;
    l->on = 1;
    l->intensity = 1;
    l->color[0] = l->color[1] = l->color[2] = 1;
    int k = 0;
    for (float d : direction) l->direction[k++] = d;
    return l;
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  // The lines of one light object, from its opening line to its closing one.
  static std::string LightNamed(const std::string& text, const std::string& name) {
    // The closing quote is part of the search, so Sun does not find Sun #1. The piece returned
    // ends before the next Shadow Color, and a light that was not written gives an empty string.
    const size_t at = text.find("<Object Identifier=\"./Lights/" + name + "\"");
    if (at == std::string::npos) return "";
    return text.substr(at, text.find("Shadow Color", at) - at);
  }
};
}  // namespace

TEST_F(KerkytheaTest, DocumentModelsAndReversedTriangles) {
  Build_Model();
  core->set.out.uvOut = 1;
  core->set.out.vertexNormalsOut = 0;
  core->set.out.noIndent = 0;
  core->set.out.dropZerosOut = 1;
  // Comes out as a Shininess of 32 below, which is 0.25 times 128.
  LayerNamed("Quad")->origLD.shininess = 0.25f;
  const std::string path = (dir / "my scene.xml").string();
  const std::string text = Kerkythea();
  // With position 0, rfind matches at the very start or not at all, so this fixes how the document
  // opens.
  EXPECT_EQ(text.rfind("<!-- \"" + path + "\" -->\r\n<Root Label=\"Default Kernel\" Name=\"\" Type=\"Kernel\">\r\n", 0), 0u);
  EXPECT_NE(text.find("  <Object Identifier=\"./Scenes/my scene\" Label=\"Default Scene\" Name=\"my scene\" Type=\"Scene\">"),
            std::string::npos);
  EXPECT_NE(text.find("<Parameter Name=\"./Scenes/Active\" Type=\"String\" Value=\"my scene\"/>"), std::string::npos);
  EXPECT_NE(text.find("\r\n    <Parameter Name=\"Rasterization\" Type=\"String\" Value=\"Auto\"/>\r\n"), std::string::npos);
  EXPECT_NE(text.find("Value=\"[No Bitmap]\""), std::string::npos);
  EXPECT_EQ(Count(text, "<Object "), Count(text, "</Object>"));
  EXPECT_EQ(text.substr(text.size() - 9), "</Root>\r\n");
  // The textured triangle: its map points and its corners turned back.
  EXPECT_NE(text.find("<Parameter Name=\"Map Channel\" Type=\"Point2D List\" Value=\"3\">"), std::string::npos);
  EXPECT_NE(text.find("<Parameter Name=\"Filename\" Type=\"String\" Value=\"Stone.JPG\"/>"), std::string::npos);
  EXPECT_NE(text.find("<F ijk=\"2 1 0\"/>"), std::string::npos);
  // The quad: plain vertices, two reversed triangles, a constant diffuse colour.
  const size_t quad = text.find("<Object Identifier=\"./Models/Quad\"");
  ASSERT_NE(quad, std::string::npos);
  // Drops what stands before the quad's model, because the triangle has the same 2 1 0 line and
  // would satisfy the check in its place.
  const std::string q = text.substr(quad);
  EXPECT_NE(q.find("Value=\"4\">\r\n          <P xyz=\"0 0 1\"/>"), std::string::npos);
  // Corners 0 1 2 and 2 3 0 are written back to front, as 2 1 0 and 0 3 2.
  EXPECT_NE(q.find("<F ijk=\"2 1 0\"/>\r\n          <F ijk=\"0 3 2\"/>"), std::string::npos);
  EXPECT_NE(q.find("<Parameter Name=\"Color\" Type=\"RGB\" Value=\"0 .5 1\"/>"), std::string::npos);
  EXPECT_NE(q.find("Value=\"0\">\r\n      </Parameter>"), std::string::npos);  // an empty map channel
  EXPECT_NE(q.find("<Parameter Name=\"Shininess\" Type=\"Real\" Value=\"32\"/>"), std::string::npos);

  core->set.out.noIndent = 1;
  const std::string flat = Kerkythea("flat.xml");
  std::istringstream lines(flat);
  for (std::string line; std::getline(lines, line);) EXPECT_NE(line[0], ' ') << line;
}

TEST_F(KerkytheaTest, DirectionMatrix) {
  // The expected matrix is a half turn about y: two signs change, so it stays a rotation and does
  // not become a mirror image.
  rwkerkythea->Get_Direction_Matrix(0, 0, -1);
  const double expected[3][3] = {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(rwkerkythea->Direction_Matrix()[r][c], expected[r][c], 1e-9) << r << c;
  // A zero direction has no rotation rather than a matrix of NaN.
  rwkerkythea->Get_Direction_Matrix(0, 0, 0);
  // The matrix held the half turn until now, so a call that merely returned early on a zero
  // direction would leave -1 on the diagonal and fail here.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(rwkerkythea->Direction_Matrix()[r][c], r == c ? 1 : 0);
}

TEST_F(KerkytheaTest, LightsAndCameras) {
  Build_Model();
  tag_OBJECT_DATA* m = core->currentModel;
  // These bounds have their centre at (5, 2, 1). A frame is written as three rows of four numbers
  // with the position in the fourth column. The directional light stands 20 back from the centre
  // against its direction (0, 0, -1), so Light #0 is expected at (5, 2, 21).
  m->modelMin[0] = m->modelMin[1] = m->modelMin[2] = 0;
  m->modelMax[0] = 10, m->modelMax[1] = 4, m->modelMax[2] = 2;
  core->set.out.dropZerosOut = 1;
  core->set.out.vertOutPrecision = 3;
  Light(1, {0, 0, -1});
  Light(0, {0, 0, -1});
  tag_SCENE_LIGHT* spot = Light(2, {0, 0, 0});  // a zero direction
  // The angles are doubled on output: 30 gives a Hot Spot of 60 and 45 a Fall Off of 90. The
  // intensity 0.5 times the spot multiplier 2 gives the Multiplier 1.
  spot->beamWidth = 30;
  spot->cutOffAngle = 45;
  spot->intensity = 0.5f;
  core->set.renderer.kerkytheaSpotMultiplier = 2;
  tag_SCENE_CAMERA* camera = core->Storage().Alloc_Scene_Camera();
  my_strcpy(camera->name, sizeof camera->name, "Front");

  core->set.renderer.kerkytheaDirectionalAs = 0;
  std::string text = Kerkythea();
  EXPECT_NE(LightNamed(text, "Light #0").find("Value=\"-1 0 0 5 0 1 0 2 0 0 -1 21\""), std::string::npos)
      << LightNamed(text, "Light #0");
  const std::string point = LightNamed(text, "Light #1");
  EXPECT_NE(point.find("<Object Identifier=\"Omni Light\""), std::string::npos);
  EXPECT_EQ(point.find("Fall Off"), std::string::npos);
  EXPECT_NE(point.find("Value=\"1 0 0 0 0 -1 0 0 0 0 -1 0\""), std::string::npos) << point;
  const std::string s = LightNamed(text, "Light #2");
  EXPECT_NE(s.find("<Parameter Name=\"Fall Off\" Type=\"Real\" Value=\"90\"/>"), std::string::npos) << s;
  EXPECT_NE(s.find("<Parameter Name=\"Hot Spot\" Type=\"Real\" Value=\"60\"/>"), std::string::npos);
  EXPECT_NE(s.find("<Parameter Name=\"Multiplier\" Type=\"Real\" Value=\"1\"/>"), std::string::npos);
  // A NaN in a frame is followed by a blank or, as its last number, by the closing quote, so both
  // endings are searched for.
  EXPECT_EQ(text.find("nan\""), std::string::npos);
  EXPECT_EQ(text.find("nan "), std::string::npos);
  EXPECT_NE(text.find("<Object Identifier=\"./Cameras/Front\" Label=\"Pinhole Camera\" Name=\"Front\" Type=\"Camera\">"),
            std::string::npos);
  EXPECT_NE(text.find("Value=\"1 0 0 0 0 0 1 0 0 -1 0 0\""), std::string::npos);  // world axes, turned by 90 about x

  // Directional lights now become suns, placed 20 back from the origin instead of the model's
  // centre. The first is named Sun and the second Sun #1, which leaves Light #0 to the point light
  // and Light #1 to the spot.
  core->set.renderer.kerkytheaDirectionalAs = 1;
  Light(1, {0, 0, -1});
  text = Kerkythea("suns.xml");
  EXPECT_NE(LightNamed(text, "Sun").find("Value=\"-1 0 0 0 0 1 0 0 0 0 -1 20\""), std::string::npos)
      << LightNamed(text, "Sun");
  EXPECT_NE(LightNamed(text, "Sun #1"), "");
  EXPECT_NE(LightNamed(text, "Light #1"), "");  // the spot: lights count apart from suns
  core->Storage().Free_All_Scene_Lights();
  core->Storage().Free_All_Scene_Cameras();
}

// A turned VRML camera came out with its yaw as a roll and its roll as a
// yaw, and every camera with a 25 mm lens (53.13 degrees): each frame's rows
// are the camera's axes (right, up, backwards) and the lens gives its field
// of view over the film's height.
TEST_F(KerkytheaTest, CamerasKeepTheirTurnAndFieldOfView) {
  const double a = 0.5, b = 0.3, c = 0.4;
  // VRML has y up, so an axis (x, y, z) is expected in the file as (x, -z, y): the yaw's right
  // axis (cos a, 0, -sin a) becomes (cos a, sin a, 0). The focal length is half of a 25 mm film
  // height over the tangent of half the angle; the default 0.785398 gives 12.5 / 0.41421 =
  // 30.1777.
  const struct {
    const char* name;
    const char* fields;
    double rows[3][3];
    double focal;
  } cams[] = {
      {"yaw", "orientation 0 1 0 0.5", {{cos(a), sin(a), 0}, {0, 0, 1}, {sin(a), -cos(a), 0}}, 12.5 / tan(0.785398 / 2)},
      {"pitch", "orientation 1 0 0 0.3", {{1, 0, 0}, {0, -sin(b), cos(b)}, {0, -cos(b), -sin(b)}}, 30.1777},
      {"roll", "orientation 0 0 1 0.4", {{cos(c), 0, sin(c)}, {-sin(c), 0, cos(c)}, {0, -1, 0}}, 30.1777},
      {"narrow", "fieldOfView 0.401426", {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}, 12.5 / tan(0.401426 / 2)},
      {"wide", "fieldOfView 1.204277", {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}, 12.5 / tan(1.204277 / 2)},
      // The roll again, given by the Transform the camera stands in.
      {"transformed", "", {{cos(c), 0, sin(c)}, {-sin(c), 0, cos(c)}, {0, -1, 0}}, 30.1777},
  };
  std::string world = "#VRML V2.0 utf8\n";
  for (const auto& k : cams) {
    const std::string view = std::string("Viewpoint { ") + k.fields + " description \"" + k.name + "\" }";
    // An empty fields string marks the camera whose turn comes from a Transform around it; it must
    // give the same rows as the roll.
    world += *k.fields ? view + "\n" : "Transform { rotation 0 0 1 0.4 children [ " + view + " ] }\n";
  }
  world += "Shape { geometry IndexedFaceSet { coord Coordinate { point [0 0 0, 1 0 0, 0 1 0] } coordIndex [0 1 2 -1] } }\n";
  // Three decimals would round by up to 0.0005, far more than the 1e-5 allowed for the rows below.
  core->set.out.vertOutPrecision = 6;
  std::string totals, error;
  const std::string out = (dir / "cams.xml").string();
  ASSERT_EQ(Vexa_Convert(*core, Write("cams.wrl", world).c_str(), out.c_str(), kOutKerkythea, &totals, &error), 0)
      << error;
  const std::string text = Slurp(out);
  for (const auto& k : cams) {
    SCOPED_TRACE(k.name);
    const size_t at = text.find(std::string("<Object Identifier=\"./Cameras/") + k.name + "\"");
    ASSERT_NE(at, std::string::npos);
    const std::string cam = text.substr(at, text.find("</Object>", at) - at);
    double focal = 0, m[12] = {};
    const size_t f = cam.find("Focal Length (mm)\" Type=\"Real\" Value=\"");
    ASSERT_NE(f, std::string::npos);
    // 38 is the length of the text searched for, so the scan starts at the first digit of the
    // value; 37 does the same for the frame below. Both must follow a change to their search text.
    ASSERT_EQ(std::sscanf(cam.c_str() + f + 38, "%lf", &focal), 1);
    EXPECT_NEAR(focal, k.focal, 1e-3);
    const size_t t = cam.find("Name=\"Frame\" Type=\"Transform\" Value=\"");
    ASSERT_NE(t, std::string::npos);
    ASSERT_EQ(std::sscanf(cam.c_str() + t + 37, "%lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf", m, m + 1, m + 2,
                          m + 3, m + 4, m + 5, m + 6, m + 7, m + 8, m + 9, m + 10, m + 11),
              12);
    // Row r starts at m[4 * r]. The fourth number of each row is the position, which is not
    // compared.
    for (int r = 0; r < 3; ++r)
      for (int col = 0; col < 3; ++col) EXPECT_NEAR(m[4 * r + col], k.rows[r][col], 1e-5) << r << col;
  }
}

TEST_F(GridTest, KerkytheaWritesTheGridAsOneModel) {
  // Two rows of three points give 6 vertices, and the 1 by 2 cells between them, at two triangles
  // a cell, give 4 faces.
  MakeGrid(2, 3, 1, 2, [](int r, int c) { return float(10 * r + c + 1); });
  core->demStepIndex = 0;
  core->exportFileKind = kKindKerkythea;
  const std::string path = Out("grid.xml");
  rwkerkythea->Write_Kerkythea_File(path.c_str(), core->currentModel->firstDXF);
  EXPECT_EQ(core->errorCount, 0);
  const std::string text = Slurp(path);
  EXPECT_NE(text.find("<Parameter Name=\"Vertex List\" Type=\"Point3D List\" Value=\"6\">"), std::string::npos);
  EXPECT_NE(text.find("<Parameter Name=\"Index List\" Type=\"Triangle Index List\" Value=\"4\">"), std::string::npos);
  size_t points = 0, faces = 0;
  // Counts the points and triangles really written, since the lengths declared in the two Value
  // attributes could be right while the lists are not.
  for (size_t at = text.find("<P xyz="); at != std::string::npos; at = text.find("<P xyz=", at + 1)) ++points;
  for (size_t at = text.find("<F ijk="); at != std::string::npos; at = text.find("<F ijk=", at + 1)) ++faces;
  EXPECT_EQ(points, 6u);
  EXPECT_EQ(faces, 4u);
}
