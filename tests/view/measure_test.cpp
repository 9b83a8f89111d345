// Measuring on two cubes with a taller wall between them. The renderer's
// pick is played by a small ray caster: a press at a pixel becomes the ray
// of a pinhole camera, and the nearest face on it is the pick.
#include <cmath>
#include <optional>

#include "layers/layers_part.h"
#include "model/paged.h"
#include "render/render_part.h"
#include "view/view_fixture.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {

// Plays whole measurements by mouse on a core with no real renderer. `Camera` turns model points
// into pixels and pixels into rays; when the core asks for a pick, `PickUi` casts the ray of its
// own `px`, `py` at the core's mesh and writes the nearest hit into the model's pick fields. The
// pixel must therefore be set before each call that may pick. The tests then compare the location
// slots with points worked out from the same rays.
struct Vec {
  double x, y, z;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(Vec a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec Unit(Vec a) { return a * (1.0 / std::sqrt(Dot(a, a))); }

// A pinhole camera: eye, looking at a target, 100 pixels per unit of slope.
struct Camera {
  Vec eye{4, -6, 9}, f, r, u;
  Camera() {
    // The order matters: `r` is built from `f`, and `u` from both. `u` needs no `Unit`, being the
    // cross product of two perpendicular unit vectors. The view must not be vertical, or `r` would
    // have no length.
    f = Unit(Vec{4, 1, 1.5} - eye);
    r = Unit(Cross(f, {0, 0, 1}));
    u = Cross(r, f);
  }
  // Not a unit vector: its part along `f` is 1, so a multiple of it measures depth along the view,
  // not length. Pixel (50, 50) gives `f` itself.
  Vec Ray(int px, int py) const { return f + r * ((px - 50) / 100.0) + u * ((50 - py) / 100.0); }
  std::pair<int, int> Pixel(Vec p) const {
    Vec d = p - eye;
    // The inverse of `Ray`, rounded to whole pixels. Half a pixel is 0.005 of slope, about 0.05
    // units at a depth of 10, so the ray back through the pixel misses `p` slightly.
    return {int(std::lround(50 + 100 * Dot(d, r) / Dot(d, f))), int(std::lround(50 - 100 * Dot(d, u) / Dot(d, f)))};
  }
};

class PickUi : public FakeUi {
public:
  TVexaBase* core = nullptr;
  Camera camera;
  int px = 0, py = 0;
  void Trace(const char* what) override {
    FakeUi::Trace(what);
    // `core` is null until the fixture sets it, so calls traced while the core is being built are
    // only recorded.
    if (std::string(what) != "MainForm_OGL_Pick_Object" || !core) return;
    tag_OBJECT_DATA* m = core->currentModel;
    const Vec dir = camera.Ray(px, py);
    double best = 1e300;
    tag_DXF_DATA* bestChunk = nullptr;
    int bestFace = -1;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
      for (int i = 0; i < c->faceCount; ++i) {
        const tag_CONNECT* f = Get_Connect(c->faces, i);
        Vec p[3];
        for (int k = 0; k < 3; ++k) {
          const tag_FVECTOR* v = Get_Vertex(c->vertexs, f->verts[k]);
          p[k] = {v->x, v->y, v->z};
        }
        // Moller-Trumbore.
        Vec e1 = p[1] - p[0], e2 = p[2] - p[0], h = Cross(dir, e2);
        double a = Dot(e1, h);
        // The ray runs parallel to the face, and dividing by `a` would blow up. The sign of `a` is
        // not tested, so a face is hit from either side.
        if (std::fabs(a) < 1e-12) continue;
        Vec s = camera.eye - p[0], q = Cross(s, e1);
        double uu = Dot(s, h) / a, vv = Dot(dir, q) / a, t = Dot(e2, q) / a;
        // Outside the triangle, behind the eye, or no nearer than the best so far. On a tie, as on
        // an edge shared by two faces, the first one found stays.
        if (uu < 0 || vv < 0 || uu + vv > 1 || t <= 0 || t >= best) continue;
        best = t, bestChunk = c, bestFace = i;
      }
    // A miss writes nothing, so the core finds the pick fields as it left them.
    if (!bestChunk) return;
    // Flag 1 asks for the layer and point, flag 2 for the chunk and face; both come from the same
    // cast and so agree for one pixel.
    if (core->Render().oglPickFlag == 1) {
      m->pickLayer = bestChunk->layer;
      // The hit and a point halfway to it from the eye: two points that fix the ray.
      Vec hit = camera.eye + dir * best, half = camera.eye + dir * (best / 2);
      m->pickPoint[0] = hit.x, m->pickPoint[1] = hit.y, m->pickPoint[2] = hit.z;
      m->pickRayPoint[0] = half.x, m->pickRayPoint[1] = half.y, m->pickRayPoint[2] = half.z;
    } else if (core->Render().oglPickFlag == 2) {
      m->pickedChunk = bestChunk;
      m->pickedFace = bestFace;
    }
  }
};

class Measuring : public testing::Test {
protected:
  void SetUp() override {
    core = new TVexaBase;
    ui.core = core;
    m = core->currentModel;
    Add_Box(*core, Add_Layer(*core, "cube1"), {0, 0, 0}, {2, 2, 2});
    Add_Box(*core, Add_Layer(*core, "cube2"), {6, 0, 0}, {8, 2, 2});
    Add_Box(*core, Add_Layer(*core, "wall"), {3.5, -1, 0}, {4.5, 3, 5});
    // With this off, or the measure mode off, the obstruction search answers -1.
    m->openGLViewShown = 1;
    core->set.view.measureMode = kMeasureOn;
  }
  void TearDown() override {
    core->Close_vexabase();
    delete core;
    vexa = nullptr;
  }
  // Presses, drags to and releases on the two points; answers where the
  // camera's rays through the chosen pixels meet the plane z = 2.
  std::pair<Vec, Vec> Measure(Vec from, Vec to) {
    auto [x1, y1] = ui.camera.Pixel(from);
    auto [x2, y2] = ui.camera.Pixel(to);
    // The pick reads these, not the arguments of the call below.
    ui.px = x1, ui.py = y1;
    core->View().Do_OGL_Mesh_Location(1, x1, y1);
    ui.px = x2, ui.py = y2;
    core->View().Do_OGL_Mesh_Location(2, x2, y2);
    core->View().Do_OGL_Mesh_Location(3, x2, y2);
    auto onTop = [&](int px, int py) {
      Vec d = ui.camera.Ray(px, py);
      // Solves eye.z + t * d.z = 2 for t; the eye is at z = 9, so a ray that goes down gives a
      // positive t.
      return ui.camera.eye + d * ((2 - ui.camera.eye.z) / d.z);
    };
    return {onTop(x1, y1), onTop(x2, y2)};
  }
  const tag_MESH_SLOT& Slot(int i) { return m->meshLocation.slots[i]; }
  PickUi ui;
  TVexaBase* core = nullptr;
  tag_OBJECT_DATA* m = nullptr;
};

void ExpectAt(const double p[3], Vec want, double tolerance) {
  EXPECT_NEAR(p[0], want.x, tolerance);
  EXPECT_NEAR(p[1], want.y, tolerance);
  EXPECT_NEAR(p[2], want.z, tolerance);
}

TEST_F(Measuring, EndsLieWhereThePixelRaysMeetTheTops) {
  auto [v1, v2] = Measure({1, 1, 2}, {7, 1, 2});
  ASSERT_EQ(Slot(kSlotV1).state, kLocationOnModel);
  ASSERT_EQ(Slot(kSlotV2).state, kLocationOnModel);
  // So tight a tolerance holds because the wanted points come from the rounded pixels' rays; the
  // points passed to `Measure` could be off by hundredths.
  ExpectAt(Slot(kSlotV1).point, v1, 1e-4);
  ExpectAt(Slot(kSlotV2).point, v2, 1e-4);
  EXPECT_STREQ(Slot(kSlotV1).layer->name, "cube1");
  EXPECT_STREQ(Slot(kSlotV2).layer->name, "cube2");
  EXPECT_NEAR(m->meshLocation.distance, std::sqrt(Dot(v2 - v1, v2 - v1)), 1e-4);
  // A press in empty space is only a screen position; no distance then.
  ui.px = ui.py = 0;
  core->View().Do_OGL_Mesh_Location(1, 0, 0);
  EXPECT_EQ(Slot(kSlotV1).state, kLocationScreen);
  ui.px = 50, ui.py = 50;
  core->View().Do_OGL_Mesh_Location(3, 50, 50);
  // The centre pixel looks at (4, 1, 1.5), inside the wall, so it is the first end, off the model,
  // that leaves no distance.
  EXPECT_EQ(m->meshLocation.distance, 0);
}

TEST_F(Measuring, ObstructionsNearestFirstThenBySkipDistance) {
  Measure({1, 1, 2}, {7, 1, 2});
  // From one unit above V1 the line clears the cubes' edges and meets the wall.
  m->meshLocation.useObserver = 1;
  m->meshLocation.observerDelta[2] = 1;
  // Comes after the flag and offset it uses, and before the distance, which is then measured from
  // the raised start.
  core->View().Set_meshLocation_locationObserver();
  core->View().Calculate_meshLocation_distance();
  const Vec start{Slot(kSlotV1).point[0], Slot(kSlotV1).point[1], Slot(kSlotV1).point[2] + 1};
  const Vec end{Slot(kSlotV2).point[0], Slot(kSlotV2).point[1], Slot(kSlotV2).point[2]};
  // The point of the line at a given x. With ends near (1, 1, 3) and (7, 1, 2), x = 3.5 is 2.5 / 6
  // of the way, at z about 2.58: above the cubes' 2 and below the wall's 5.
  auto crossing = [&](double x) { return start + (end - start) * ((x - start.x) / (end.x - start.x)); };
  const double length = std::sqrt(Dot(end - start, end - start));
  EXPECT_NEAR(m->meshLocation.distance, length, 1e-12);
  double& skip = m->measureDisplay.obstructionSkipDistance;
  for (double wallX : {3.5, 4.5}) {
    ASSERT_EQ(core->View().Get_OGL_Mesh_Obstruction_Point(), 1) << wallX;
    Vec p = crossing(wallX);
    ExpectAt(Slot(kSlotOV).point, p, 1e-9);
    EXPECT_NEAR(m->meshLocation.obstructionDistance, std::sqrt(Dot(p - start, p - start)), 1e-9);
    EXPECT_STREQ(Slot(kSlotOV).layer->name, "wall");
    // Just past this hit, so the next search finds the wall's far face instead of the same one
    // again.
    skip = m->meshLocation.obstructionDistance + 1e-6;
  }
  // With both wall faces skipped nothing is left: the end resting on the second cube is no
  // obstruction.
  EXPECT_EQ(core->View().Get_OGL_Mesh_Obstruction_Point(), 0);
  EXPECT_EQ(Slot(kSlotOV).state, 0);
  // Clip at the near face; a second search then finds nothing before it.
  skip = 0;
  ASSERT_EQ(core->View().Get_OGL_Mesh_Obstruction_Point(), 1);
  // Moves V2 back to the obstruction found by the search above, which must have succeeded first.
  ASSERT_EQ(core->View().Clip_At_OGL_Mesh_Obstruction_Point(), 1);
  ExpectAt(Slot(kSlotV2).point, crossing(3.5), 1e-9);
  EXPECT_EQ(core->View().Get_OGL_Mesh_Obstruction_Point(), 0);
}

TEST_F(Measuring, CrossingsBehindTheStartDoNotCount) {
  // Tall enough to cross the line carried on backwards, and about 2 units from the start against
  // 2.5 for the wall, so a search that ignored direction would choose it.
  Add_Box(*core, Add_Layer(*core, "behind"), {-1.5, -1, 0}, {-1, 3, 6});
  Measure({1, 1, 2}, {7, 1, 2});
  m->meshLocation.useObserver = 1;
  m->meshLocation.observerDelta[2] = 1;
  core->View().Set_meshLocation_locationObserver();
  ASSERT_EQ(core->View().Get_OGL_Mesh_Obstruction_Point(), 1);
  EXPECT_STREQ(Slot(kSlotOV).layer->name, "wall");
}

TEST_F(Measuring, SwapContinueAndRefusals) {
  auto [v1, v2] = Measure({1, 1, 2}, {7, 1, 2});
  ASSERT_EQ(core->View().Swap_Ends_OGL_Mesh_Location(), 1);
  ExpectAt(Slot(kSlotV1).point, v2, 1e-4);
  // Continue: with V1 on the model a press moves V2 only.
  core->set.view.measureMode = kMeasureContinue;
  // The swap put V1 on the second cube; this pixel lies over the first, so the layer name below
  // shows that V2 moved.
  auto [x, y] = ui.camera.Pixel({1, 1.5, 2});
  ui.px = x, ui.py = y;
  core->View().Do_OGL_Mesh_Location(1, x, y);
  ExpectAt(Slot(kSlotV1).point, v2, 1e-4);
  EXPECT_STREQ(Slot(kSlotV2).layer->name, "cube1");
  // Off: nothing is measured; no OpenGL view: the search is refused.
  core->set.view.measureMode = kMeasureOff;
  EXPECT_EQ(core->View().Swap_Ends_OGL_Mesh_Location(), 0);
  // Refusal is -1, distinct from 0, a search that found nothing.
  EXPECT_EQ(core->View().Get_OGL_Mesh_Obstruction_Point(), -1);
  core->set.view.measureMode = kMeasureOn;
  m->openGLViewShown = 0;
  EXPECT_EQ(core->View().Get_OGL_Mesh_Obstruction_Point(), -1);
}

TEST_F(Measuring, FreeingALayerEmptiesTheSlotsOnIt) {
  Measure({1, 1, 2}, {7, 1, 2});
  // Taken before the layer is freed, as the slot's own pointer is null afterwards; it must not be
  // followed after that.
  tag_DXF_LAYER* second = Slot(kSlotV2).layer;
  ASSERT_NE(second, nullptr);
  core->Layers().Free_One_Layer(second, 1);
  EXPECT_EQ(Slot(kSlotV2).state, 0);
  EXPECT_EQ(Slot(kSlotV2).layer, nullptr);
  EXPECT_EQ(Slot(kSlotV2).chunk, nullptr);
  EXPECT_EQ(Slot(kSlotV1).state, kLocationOnModel);
}

}  // namespace
