// A large layer that bounds closed solids is drawn without its back faces,
// and without sending the runs turned from the eye, only where that covers
// the same pixels: what changes is the shade of a face seen edge on at a
// solid's outline, which the depth offset of the frame let the solid's far
// side show through.
#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "meshops/tool_settings.h"
#include "render/render_fixture.h"
#include "view/view_settings.h"

namespace {

using Points = std::vector<std::array<double, 3>>;
using Faces = std::vector<std::array<int, 3>>;

// A box from lo to hi, its faces clockwise seen from outside (the program's
// outward turn), or the other way round when inside out.
void Add_Box(Points& points, Faces& faces, std::array<double, 3> lo, std::array<double, 3> hi, bool insideOut = false) {
  const int first = int(points.size());
  for (int i = 0; i < 8; ++i) points.push_back({i & 1 ? hi[0] : lo[0], i & 2 ? hi[1] : lo[1], i & 4 ? hi[2] : lo[2]});
  // Anticlockwise from outside, turned below.
  static constexpr int kFaces[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                                        {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
  for (const auto& f : kFaces)
    faces.push_back(insideOut ? std::array<int, 3>{first + f[0], first + f[1], first + f[2]}
                              : std::array<int, 3>{first + f[0], first + f[2], first + f[1]});
}

class SolidCull : public RenderFixture {
public:
  static constexpr Rgb kBackground{0, 0, 255};
  void SetUp() override {
    RenderFixture::SetUp();
    SetColor(272, kBackground);
    viewsOwnCullFrom = vexaogl->cullSolidsFrom;
    vexaogl->cullSolidsFrom = 0;
  }
  tag_DXF_LAYER* Layer(const Points& points, const Faces& faces, const char* name = "Solid") {
    tag_DXF_LAYER* l = AddLayer(name, 0.8f, 0.6f, 0.2f);
    AddChunk(l, points, faces, {{0, 1}});  // an edge makes it a mesh
    return l;
  }
  std::vector<uint8_t> Frame() {
    Draw();
    EXPECT_TRUE(gl->Main().MakeCurrent());
    std::vector<uint8_t> p(size_t(W) * H * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return p;
  }
  // The frame again with the layers drawn whole, as before any judging.
  // Pixels that one frame covers and the other leaves to the background.
  static int Coverage_Differs(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    auto background = [](const uint8_t* p) { return p[0] == kBackground.r && p[1] == kBackground.g && p[2] == kBackground.b; };
    int n = 0;
    for (size_t i = 0; i + 3 < a.size(); i += 4) n += background(&a[i]) != background(&b[i]);
    return n;
  }
  // The faces from which the view draws closed layers culled, as it starts.
  int64_t viewsOwnCullFrom = 0;
  std::vector<uint8_t> Frame_Uncut() {
    vexaogl->cullSolidsFrom = std::numeric_limits<int64_t>::max();
    m->displayListsDirty = 1;
    std::vector<uint8_t> p = Frame();
    EXPECT_EQ(vexaogl->solidsCulled, 0);
    return p;
  }
};

TEST_F(SolidCull, OnlyOpaqueLayersWhosePiecesEncloseTheirInsideAndLieBeyondTheNearPlane) {
  struct Case {
    std::string what;
    bool culled;
  };
  const std::vector<Case> cases = {
      {"a box", true},
      {"two boxes meeting at a corner", true},
      {"a box inside out", false},
      {"a box with a face gone", false},
      {"a box with a second, inside-out box apart", false},
      {"a see-through box", false},
      {"a box with the eye inside", false},
      {"a box the near plane cuts", false},
      {"a box in a work area of fewer faces than judged", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Points p;
    Faces f;
    Add_Box(p, f, {-1, -1, -1}, {1, 1, 1}, c.what == "a box inside out");
    if (c.what == "two boxes meeting at a corner") {
      Add_Box(p, f, {1, 1, 1}, {2, 2, 2});
      p.erase(p.begin() + 8);  // the second box's first corner is the first box's last
      for (size_t i = 12; i < f.size(); ++i)
        for (int& v : f[i]) v = v == 8 ? 7 : v - 1;
    }
    if (c.what == "a box with a face gone") f.pop_back();
    if (c.what == "a box with a second, inside-out box apart") Add_Box(p, f, {3, 3, 3}, {3.5, 3.5, 3.5}, true);
    tag_DXF_LAYER* l = Layer(p, f);
    if (c.what == "a see-through box") l->origLD.transparency1 = 0.5f;
    if (c.what == "a box in a work area of fewer faces than judged") vexaogl->cullSolidsFrom = 13;
    Finish(c.what == "a box with the eye inside" ? 0.5 : c.what == "a box the near plane cuts" ? 1.005 : 10);
    const std::vector<uint8_t> culled = Frame();
    EXPECT_EQ(vexaogl->solidsCulled, c.culled ? 1 : 0);
    // Met straight on, the box shows no face edge on: every pixel stays.
    if (c.what == "a box") {
      EXPECT_TRUE(culled == Frame_Uncut());
    } else if (c.culled) {
      EXPECT_EQ(Coverage_Differs(culled, Frame_Uncut()), 0);
    }
  }
}

// A grid of small boxes facing the eye: the runs of faces turned away from
// it, sliced by how far along their normal they lie, are not sent at all,
// and the picture is the one the whole layer gives.
TEST_F(SolidCull, RunsTurnedFromTheEyeAreNotSentAndThePictureStays) {
  Points p;
  Faces f;
  for (int i = 0; i < 34; ++i)
    for (int k = 0; k < 34; ++k) {
      const double x = -2 + 0.12 * i, z = -2 + 0.12 * k;
      Add_Box(p, f, {x, -0.05, z}, {x + 0.1, 0.05, z + 0.1});
    }
  Layer(p, f);
  Finish();
  const std::vector<uint8_t> culled = Frame();
  EXPECT_EQ(vexaogl->solidsCulled, 1);
  const int64_t corners = int64_t(f.size()) * 3;
  // All faces turned to +y (away) and most of those turned to the sides.
  EXPECT_GT(vexaogl->cornersSpared, corners * 35 / 100);
  EXPECT_LE(vexaogl->cornersSpared, corners / 2);
  EXPECT_EQ(Coverage_Differs(culled, Frame_Uncut()), 0);
  EXPECT_EQ(vexaogl->cornersSpared, 0);
}

// Two boxes one behind the other, in two layers, holding the face between
// them back to back: the back box's face toward the eye lies behind the
// front box and is not sent, while both are drawn culled from lists made
// together. Any other way the picture needs it, it is sent.
TEST_F(SolidCull, AFaceTwoLayersHoldBackToBackIsSentOnlyWhenNeitherSideShows) {
  struct Case {
    std::string what;
    bool spared;
  };
  const std::vector<Case> cases = {
      {"both boxes shown", true},
      {"the front box hidden", false},
      {"the front box see-through", false},
      {"the front box's lists made again alone", false},
      {"the lists made again together", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Points back, front;
    Faces backFaces, frontFaces;
    Add_Box(back, backFaces, {-1, 0, -1}, {1, 1, 1});
    Add_Box(front, frontFaces, {-1, -1, -1}, {1, 0, 1});
    Layer(back, backFaces, "Back");
    tag_DXF_LAYER* l = Layer(front, frontFaces, "Front");
    Finish();
    if (c.what == "the front box hidden") l->display = 0;
    if (c.what == "the front box see-through") l->origLD.transparency1 = 0.5f;
    std::vector<uint8_t> frame = Frame();
    if (c.what == "the front box's lists made again alone" || c.what == "the lists made again together") {
      EXPECT_GT(vexaogl->sharedCornersSpared, 0);
      m->displayListsDirty = 2, l->listDirty = 1;
      if (c.what == "the lists made again together") m->displayListsDirty = 1;
      frame = Frame();
    }
    EXPECT_EQ(vexaogl->sharedCornersSpared, c.spared ? 6 : 0);
    EXPECT_TRUE(frame == Frame_Uncut());
  }
}

}  // namespace

// A traced picture's regions in small: a checkerboard of flat boxes in two
// layers, each wall held back to back by the two boxes beside it. Seen at a
// grazing angle, the walls the frame's depth offset let win over the tops
// showed through them in specks, and the far rim in a line, while the
// layers were not judged (quads shown, a work area under a quarter of a
// million faces) or not drawn as closed solids (the user's culling). The
// frame is the one drawn with every shared wall left out, in each way.
TEST_F(SolidCull, NoWallShowsThroughTheTopsAtAGrazingAngle) {
  constexpr int kCells = 12;
  constexpr double kSide = 0.4, kHeight = 0.15;
  auto grid = [&](bool walls) {
    Points p[2];
    Faces f[2];
    for (int i = 0; i < kCells; ++i)
      for (int k = 0; k < kCells; ++k) {
        const double x = (i - kCells / 2) * kSide, y = (k - kCells / 2) * kSide;
        const int layer = (i + k) % 2;
        Add_Box(p[layer], f[layer], {x, y, -kHeight}, {x + kSide, y + kSide, 0});
        if (walls) continue;
        // Without the sides a neighbour holds too, each two faces: +x (10),
        // -x (8), +y (6) and -y (4), from the last.
        const bool outer[4] = {i == kCells - 1, i == 0, k == kCells - 1, k == 0};
        Faces& mine = f[layer];
        const long first = long(mine.size()) - 12;
        for (int side = 0; side < 4; ++side)
          if (!outer[side]) mine.erase(mine.begin() + first + 10 - 2 * side, mine.begin() + first + 12 - 2 * side);
      }
    const char* names[2] = {"Dark", "Light"};
    for (int l = 0; l < 2; ++l) {
      tag_DXF_LAYER* layer = Layer(p[l], f[l], names[l]);
      const float shade = l ? 0.9f : 0.3f;
      float rgb[3] = {shade, shade, shade};
      core->Materials().Set_Layer_Attribute_diffuseRGB(&layer->origLD, rgb);
    }
    Finish(8);
  };
  struct Case {
    const char* what;
    std::function<void()> set;
  } cases[] = {
      {"as drawn", [&] { vexaogl->cullSolidsFrom = viewsOwnCullFrom; }},
      {"quads shown", [&] {
         vexaogl->cullSolidsFrom = viewsOwnCullFrom;
         core->set.tools.showQuads = 1;
       }},
      {"the user's culling", [&] {
         vexaogl->cullSolidsFrom = viewsOwnCullFrom;
         core->set.view.cullBackFaces = 1;
       }},
  };
  const double views[][2] = {{8, 0}, {5, 30}, {12, -60}};
  for (const Case& c : cases)
    for (const auto& view : views) {
      SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(int(view[0])) + ", " + std::to_string(int(view[1])));
      auto frame = [&](bool walls) {
        TearDown();
        SetUp();
        c.set();
        grid(walls);
        // Without its walls the grid is open: its back faces go as culling would take them.
        if (!walls) core->set.view.cullBackFaces = 1;
        m->currentCamera->rotateX = view[0];
        m->currentCamera->rotateZ = view[1];
        return Frame();
      };
      const std::vector<uint8_t> drawn = frame(true), withoutWalls = frame(false);
      int differ = 0, covered = 0;
      for (size_t i = 0; i + 3 < drawn.size(); i += 4) {
        covered += !(drawn[i] == kBackground.r && drawn[i + 1] == kBackground.g && drawn[i + 2] == kBackground.b);
        differ += std::abs(drawn[i] - withoutWalls[i]) + std::abs(drawn[i + 1] - withoutWalls[i + 1]) +
                      std::abs(drawn[i + 2] - withoutWalls[i + 2]) >
                  24;
      }
      ASSERT_GT(covered, 300) << "the grid is not in the picture";
      EXPECT_EQ(differ, 0) << "of " << covered << " pixels of the grid";
    }
}
