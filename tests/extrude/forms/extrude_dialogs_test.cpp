// The extrusion dialogs and pages without a display: the profile tables and
// what their buttons do to the edited set, the layer sets, Extrude Special's
// ranges, the extrusion on OK, and the two pages' forwarding.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "edit/edit_part.h"
#include "extrude/bevel_tables.h"
#include "extrude/extrude_fixtures.h"
#include "extrude/extrude_part.h"
#include "extrude/forms/demmult_dialog.h"
#include "extrude/forms/extrude_dialogs.h"
#include "extrude/forms/extrude_pages.h"
#include "layers/layer_pages.h"
#include "mainwindow/mainwindow_part.h"
#include "meshops/meshops_part.h"
#include "model/storage_part.h"
#include "platform/vcl/forms.h"
#include "support/files.h"
#include "support/form_clicks.h"
#include "support/replace_question.h"
#include "support/top_cover.h"
#include "ui/look_settings.h"

namespace {
class ExtrudeForms : public ExtrudeTest {
protected:
  void SetUp() override {
    Application->ResetForTests();
    ExtrudeTest::SetUp();
    core->set.look.dropZerosDisplay = 1;
  }
  void TearDown() override {
    core->helpMode = 0;
    Application->ContextHelpMode = false;
    ExtrudeTest::TearDown();
    Application->ResetForTests();
  }
  std::vector<double> Upper(const tag_IFF_EXTRUSION* s, int from, int to) {
    return std::vector<double>(s->StepWidth + from, s->StepWidth + to + 1);
  }
  // The picture of palette indexes (the top row first, 0 untraced) traced
  // and extruded as Bitmap to 3D does, then bevelled `width` by the dialog's
  // OK: every one of the layers closed, facing out, its top faces facing up
  // and covering the top once. With `fold`, a box (x and y from, x and y
  // to): OK refuses the bevel, naming a place in the box where it would
  // fold a top, and the model stays as it was.
  void Bevel_Traced(const std::vector<std::vector<uint8_t>>& levels, size_t layers, double width = 0.25,
                    const std::array<double, 4>* fold = nullptr);
  static std::vector<std::vector<uint8_t>> Levels(const std::vector<std::string>& rows) {
    std::vector<std::vector<uint8_t>> levels;
    for (const std::string& row : rows) {
      levels.emplace_back();
      for (char ch : row) levels.back().push_back(uint8_t(ch == '.' ? 0 : ch - '0'));
    }
    return levels;
  }
  // The faces at the model's top face up (their corners turn clockwise seen
  // from above) and no point of the top lies in two of them.
  void Top_Faces_Up_Once() {
    std::vector<TTriangle3> triangles;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
      for (int i = 0; c->faces && i < c->faceCount; ++i) {
        TTriangle3 t;
        for (int k = 0; k < 3; ++k) {
          const tag_FVECTOR* p = Get_Vertex(c->vertexs, Get_Connect(c->faces, i)->verts[k]);
          t[size_t(k)] = {p->x, p->y, p->z};
        }
        triangles.push_back(t);
      }
    const TTopCover top = Top_Cover(triangles, -1);
    EXPECT_GT(top.faces, 0);
    EXPECT_EQ(top.facingDown, 0) << "top faces turned down";
    EXPECT_EQ(top.coveredTwice, 0) << "points of the top in two faces";
  }
};
}  // namespace

TEST_F(ExtrudeForms, TablesShowPageAndWriteBackTheEditedSet) {
  Polyline(Layer("A"), kSquare10, true, 9019);
  Hold();
  tag_IFF_EXTRUSION* s = Profile({{1, 2}, {3, 4}}, {{5, 6}}, 30);
  m->currentExtrusionSettings = s;
  TExtrudeDialog d(nullptr);
  d.Show();
  EXPECT_EQ(m->ExtrudeDialogOpen, 1);
  // One layer: nothing to choose between.
  for (const char* c : {"Skip", "SkipCombo", "LayersCombo", "MakeCombo", "Make1"})
    EXPECT_FALSE(d.Find<TControl>(c)->Visible()) << c;
  EXPECT_EQ(Text(d, "W2A"), "3");
  EXPECT_EQ(Text(d, "Z1B"), "6");
  EXPECT_EQ(Text(d, "TotalEdit"), "30");
  // Typed values are read back before a page turns; "E" shows steps 25 to 30.
  d.Find<TEdit>("W3A")->SetText("7.5");
  Click(d, "ForwardAllA");
  EXPECT_DOUBLE_EQ(s->StepWidth[3], 7.5);
  EXPECT_EQ(d.Find<TSpeedButton>("Action1A")->Caption().str(), "25");
  Click(d, "BackAllA");
  // Row action "Delete" on step 1 moves the upper steps down.
  d.Find<TComboBox>("InOutACombo")->SetItemIndex(1);
  d.Find<TComboBox>("InOutACombo")->OnChange(nullptr);
  Click(d, "Action1A");
  EXPECT_EQ(Upper(s, 1, 3), (std::vector<double>{3, 7.5, 0}));
  // A count past the steps, or a total under 6, became one without a word:
  // now named and kept; a count typed is taken before a step button steps
  // it, and the total grows to an even count.
  auto type = [&d](const char* box, const char* text) {
    d.Find<TEdit>(box)->SetText(text);
    d.Find<TEdit>(box)->SetModified(true);
  };
  core->quietMode = 0;  // the refusals are shown, not printed
  ui.messages.clear();
  const int count = s->UpperCount;
  type("UpperCount", "99");
  Click(d, "UpperUp");
  EXPECT_EQ(s->UpperCount, count);
  EXPECT_EQ(ui.messages.size(), 1u);
  type("UpperCount", "12");
  Click(d, "UpperUp");
  EXPECT_EQ(s->UpperCount, 13);
  for (auto [typed, total] : {std::pair{"7", 8}, std::pair{"2", 8}}) {
    type("TotalEdit", typed);
    Click(d, "TotalBevels");
    EXPECT_EQ(s->TotalBevels, total) << typed;
  }
  EXPECT_EQ(ui.messages.size(), 2u);
  Click(d, "UpperBevels");
  EXPECT_EQ(s->UpperBevels, 0);
}

// Save Bevels wrote over a file of the name chosen without a question, also
// when the name typed got ".bvl" after the box.
TEST_F(ExtrudeForms, SaveBevelsReplacesAFileOnlyWithTheUsersWord) {
  Polyline(Layer("A"), kSquare10, true, 9019);
  Hold();
  m->currentExtrusionSettings = Profile({{1, 2}}, {{5, 6}}, 30);
  TExtrudeDialog d(nullptr);
  d.Show();
  core->quietMode = 0;
  const std::filesystem::path dir = Make_Scratch_Dir("SaveBevels");
  Expect_Replaced_Only_After_Yes(ui, dir / "mine.bvl", (dir / "mine").string(), [&] { d.SaveBevelsClick(); });
  Remove_Scratch_Dir(dir);
}

TEST_F(ExtrudeForms, LayersGetSetsOfTheirOwnAndOneIsEdited) {
  Polyline(Layer("A"), kSquare10, true, 9019);
  Polyline(Layer("B"), {{20, 0, 0}, {30, 0, 0}, {30, 10, 0}}, true, 9019);
  Hold();
  Profile({{1, 1}});
  m->currentExtrusionSettings = &m->extrusionSettings[0];
  TExtrudeDialog d(nullptr);
  d.Show();
  TComboBox* make = d.Find<TComboBox>("MakeCombo");
  TComboBox* layers = d.Find<TComboBox>("LayersCombo");
  ASSERT_EQ(make->Items()->Count(), 2);
  EXPECT_EQ(m->SkipLayer, m->firstLayer);  // none chosen: the first layer
  Click(d, "Make1");
  EXPECT_EQ(make->Items()->Count(), 1);
  EXPECT_EQ(layers->Items()->Count(), 2);
  Click(d, "MakeAll");
  EXPECT_FALSE(d.Find<TControl>("Make1")->Visible());
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) EXPECT_NE(l->extrusion, nullptr) << l->name;
  // Choosing a layer edits its set; the default set keeps its values.
  layers->SetItemIndex(1);
  layers->OnChange(nullptr);
  tag_IFF_EXTRUSION* own = nullptr;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (layers->Items()->Strings(1).str() == l->name) own = l->extrusion;
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(m->currentExtrusionSettings, own);
  EXPECT_EQ(ed.EditedSet, own);
  d.Find<TEdit>("W1A")->SetText("0.25");
  Click(d, "Cancel");
  EXPECT_DOUBLE_EQ(m->extrusionSettings[0].StepWidth[1], 1);
}

// The set the dialog edited stayed in a global after the dialog closed:
// freed with its layer, Extrude Special read it.
TEST_F(ExtrudeForms, TheEditedSetIsForgottenWhenTheDialogCloses) {
  Polyline(Layer("A"), kSquare10, true, 9019);
  Polyline(Layer("B"), {{20, 0, 0}, {30, 0, 0}, {30, 10, 0}}, true, 9019);
  Hold();
  Profile({{1, 1}});
  m->currentExtrusionSettings = &m->extrusionSettings[0];
  tag_DXF_LAYER* owner = nullptr;
  {
    TExtrudeDialog d(nullptr);
    d.Show();
    Click(d, "MakeAll");
    TComboBox* layers = d.Find<TComboBox>("LayersCombo");
    layers->SetItemIndex(1);
    layers->OnChange(nullptr);
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      if (l->extrusion && l->extrusion == ed.EditedSet) owner = l;
    ASSERT_NE(owner, nullptr);
    Click(d, "OK");
  }
  EXPECT_EQ(ed.EditedSet, nullptr);
  Delete_Layer_Forever(*core, owner);
  TExtCCDialog special(nullptr);
  EXPECT_EQ(special.Find<TEdit>("To1")->Text(), "1");
}

TEST_F(ExtrudeForms, OkExtrudesTheSquareWithItsInsetTop) {
  Faced(Layer("A"), kSquare10);
  Hold();
  m->currentExtrusionSettings = Profile({});
  TExtrudeDialog d(nullptr);
  d.Show();
  d.Find<TEdit>("W1A")->SetText("1");
  d.Find<TEdit>("Z1A")->SetText("2");
  Click(d, "UpperBevels");  // on
  Click(d, "OK");
  EXPECT_EQ(d.ModalResult(), mrOk);
  ASSERT_NE(m->firstDXF, nullptr);
  EXPECT_EQ(Ring_At(m->firstDXF, 2), (std::vector<std::array<double, 2>>{{1, 1}, {1, 9}, {9, 1}, {9, 9}}));
  EXPECT_EQ(core->Meshops().Check_For_Watertight_Meshes(), 1);
}

// Show Bevels leaves the dialog for the view of the bevels as they were set
// in it, not as a Cancel does: a switch ticked before it stays ticked (it was
// put back as the dialog closed, with the view already showing it).
TEST_F(ExtrudeForms, ShowBevelsPutBackWhatTheDialogChanged) {
  Faced(Layer("A"), kSquare10);
  Hold();
  tag_IFF_EXTRUSION* s = Profile({{1, 2}});
  m->currentExtrusionSettings = s;
  s->UpperBevels = 0;
  Application->SetModalScript("TExtrudeDialog", [](TForm& f) {
    Click(f, "UpperBevels");  // on
    Click(f, "ShowBevels");
    return 0;
  });
  TExtrudeDialog d(nullptr);
  d.ShowModal();
  Application->SetModalScript("TExtrudeDialog", nullptr);
  EXPECT_EQ(m->toolMode, kToolBevels);
  EXPECT_EQ(s->UpperBevels, 1);
  core->Edit().Stop_Show_Bevels_Outlines();
}

// The dialog's flag goes with the form, however it goes: left set, the
// extrusion commands stayed refused for the work area.
TEST_F(ExtrudeForms, DialogOpenFlagStayedSetWhenTheFormWentOutsideItsCommand) {
  Faced(Layer("A"), kSquare10);
  Hold();
  {
    TExtrudeDialog d(nullptr);
    EXPECT_EQ(m->ExtrudeDialogOpen, 1);
  }
  EXPECT_EQ(m->ExtrudeDialogOpen, 0);
}

// OK extrudes only bevels that make a solid: a lower profile that rises
// through the upper one or into the top cap, an upper one that runs back
// over itself, and steps that give no thickness are named with what they
// need, and the dialog stays open; a level step, a tray's rim and an
// extrusion downwards are solids. A lower step that rises hollowed the
// underside into a recess: lower steps go down, and OK says so.
TEST_F(ExtrudeForms, OkAcceptedBevelsThatMadeNoSolid) {
  const Steps upper{{1, 2}, {0.5, 1.25}};
  enum Said { kNothing, kCrossed, kFlat, kRises };
  const struct {
    const char* what;
    Steps upper, lower;
    Said said;
  } cases[] = {
      {"lower step down", upper, {{1, -1}}, kNothing},
      {"lower step level", upper, {{1, 0}}, kNothing},
      {"lower step up into a recess", upper, {{1, 1}}, kRises},
      {"lower step up through the upper walls", upper, {{1, 3}}, kCrossed},
      {"lower step straight up across the upper walls", upper, {{0, 1}}, kCrossed},
      {"upper steps running back under the base", {{2, 1}, {-1, -2}}, {}, kCrossed},
      {"upper steps running back over themselves", {{1, 1}, {-1, -1}}, {}, kFlat},
      {"a rim down to the bottom", {{0, 5}, {1, -5}}, {}, kCrossed},
      {"a tray's rim", {{0.5, 1}, {0.5, -0.5}}, {}, kNothing},
      {"extruded downwards", {{0, -5}}, {}, kNothing},
      {"no height", {{1, 0}}, {}, kFlat},
  };
  core->quietMode = 0;  // a user at the dialog is told
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Clear_Model();
    Faced(Layer("A"), kSquare10);
    Hold();
    m->currentExtrusionSettings = Profile(k.upper, k.lower);
    const size_t shown = ui.messages.size();
    TExtrudeDialog d(nullptr);
    d.Show();
    Click(d, "OK");
    if (k.said == kNothing) {
      EXPECT_EQ(d.ModalResult(), mrOk);
      EXPECT_EQ(ui.messages.size(), shown);
      double volume = 0;
      EXPECT_EQ(core->Meshops().Calculate_Mesh_Volume(&volume), 1);
      EXPECT_GT(volume, 0);
      continue;
    }
    EXPECT_NE(d.ModalResult(), mrOk);
    EXPECT_EQ(m->firstDXF, nullptr) << "nothing was extruded";
    ASSERT_EQ(ui.messages.size(), shown + 1);
    EXPECT_EQ(ui.messages.back().title, "Extrude Outlines");
    const char* said = k.said == kCrossed ? "overlap itself" : k.said == kFlat ? "no thickness" : "go down from the base";
    EXPECT_NE(ui.messages.back().text.find(said), std::string::npos) << ui.messages.back().text;
    EXPECT_NE(ui.messages.back().text.find("\"Default\""), std::string::npos);
  }
}

// Bevels of a traced photograph's outlines, a pixel or two wide, once
// changed nothing and said nothing: an inset past an outline's middle lands
// on its far side. OK names the outlines too narrow for the bevels, and the
// dialog stays open.
TEST_F(ExtrudeForms, OkRefusesBevelsWiderThanHalfTheirOutlines) {
  const struct {
    const char* what;
    Points outline;
    double width;
    bool refused;
  } cases[] = {
      {"a pixel", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 1, true},
      {"a pixel, half its width", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 0.5, true},
      {"a strip of pixels", {{0, 0, 0}, {9, 0, 0}, {9, 1, 0}, {0, 1, 0}}, 0.6, true},
      {"a pixel, bevelled a little", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 0.3, false},
      {"a square", kSquare10, 1, false},
  };
  core->quietMode = 0;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Clear_Model();
    Faced(Layer("A"), k.outline);
    Hold();
    m->currentExtrusionSettings = Profile({{k.width, 2}, {0, 8}});
    const size_t shown = ui.messages.size();
    TExtrudeDialog d(nullptr);
    d.Show();
    Click(d, "OK");
    if (!k.refused) {
      EXPECT_EQ(d.ModalResult(), mrOk);
      EXPECT_EQ(ui.messages.size(), shown);
      EXPECT_EQ(core->Meshops().Check_For_Watertight_Meshes(), 1);
      continue;
    }
    EXPECT_NE(d.ModalResult(), mrOk);
    EXPECT_EQ(m->firstDXF, nullptr);
    ASSERT_EQ(ui.messages.size(), shown + 1);
    EXPECT_NE(ui.messages.back().text.find("1 of the outlines that use them are at most twice that wide"), std::string::npos)
        << ui.messages.back().text;
  }
}

// A traced region's outline is one ring joined to its holes by bridges, and
// its inset cap, divided afresh, once lost triangles: bevels that OK took
// left traced layers open.
TEST_F(ExtrudeForms, BevelsOfATracedRegionWithJoinedHolesLeaveItsLayerClosed) {
  const std::vector<std::string> rows = {
      "1111111111111111", "1111111111111111", "11..111122111111", "11..111122111.11",
      "1111111111111111", "111.11111..11111", "1111111111.11111", "1111221111111111",
      "1111221111112211", "11111111.1111111", "1111111111111111", "1111111111111111"};
  const int h = int(rows.size()), w = int(rows[0].size());
  std::vector<std::vector<uint8_t>> levels(size_t(h), std::vector<uint8_t>(size_t(w), 0));
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      const char ch = rows[size_t(r)][size_t(c)];
      levels[size_t(r)][size_t(c)] = uint8_t(ch == '.' ? 0 : ch - '0');
    }
  Bevel_Traced(levels, 2);
}

// A grain of a few levels: outlines with spurs a pixel wide, whose insets
// turn thin triangles of the outline's division, and small parts of the
// ring, over; the cap made afresh there once dropped triangles.
TEST_F(ExtrudeForms, BevelsOfAGrainedPictureLeaveItsLayersClosed) {
  const int side = 40;
  std::vector<std::vector<uint8_t>> levels(size_t(side), std::vector<uint8_t>(size_t(side), 0));
  uint32_t grain = 7;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      grain = grain * 1103515245u + 12345u;
      levels[size_t(y)][size_t(x)] = uint8_t(1 + (x / 9 + y / 7 + int(grain >> 16) % 3) % 4);
    }
  Bevel_Traced(levels, 4);
}

void ExtrudeForms::Bevel_Traced(const std::vector<std::vector<uint8_t>>& levels, size_t layers, double width,
                                const std::array<double, 4>* fold) {
  const int h = int(levels.size()), w = int(levels[0].size());
  core->quietMode = 1;
  core->inputScale = 1;
  core->Extrude().decode0 = 0;
  core->Extrude().extrudeHeight = 10;
  core->Extrude().joinOutlines = core->Extrude().addFaces = core->Extrude().bitmapExtrude = 1;
  core->Storage().Alloc_inputMap8(w, h, 0, 0);
  ASSERT_NE(core->input8Picture.pixels, nullptr);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c)
      core->input8Picture.pixels[r * core->input8Picture.rowBytes + c] = levels[size_t(r)][size_t(c)];
  tmold->Make_Outline_From_Bitmap();
  core->Storage().Free_inputMap8();
  ASSERT_NE(m->extrudeDXF, nullptr);
  core->quietMode = 0;
  m->currentExtrusionSettings = Profile({{width, 2}, {0, 8}});
  m->currentExtrusionSettings->UpperFaces = 1;
  const size_t shown = ui.messages.size();
  const tag_DXF_DATA* held = m->firstDXF;
  TExtrudeDialog d(nullptr);
  d.Show();
  Click(d, "OK");
  if (fold) {
    EXPECT_NE(d.ModalResult(), mrOk);
    EXPECT_EQ(m->firstDXF, held) << "the model stays";
    ASSERT_EQ(ui.messages.size(), shown + 1);
    const std::string& said = ui.messages.back().text;
    double x = 0, y = 0;
    const size_t near = said.find("near (");
    ASSERT_NE(near, std::string::npos) << said;
    ASSERT_EQ(std::sscanf(said.c_str() + near, "near (%lf, %lf)", &x, &y), 2) << said;
    EXPECT_TRUE(x >= (*fold)[0] && y >= (*fold)[1] && x <= (*fold)[2] && y <= (*fold)[3]) << said;
    return;
  }
  ASSERT_EQ(d.ModalResult(), mrOk) << (ui.messages.size() > shown ? ui.messages.back().text : "");
  EXPECT_EQ(ui.messages.size(), shown);
  // Per layer, every edge run as often one way as the other, by the places
  // of its ends, and a positive volume.
  using Place = std::array<double, 3>;
  std::map<std::string, std::map<std::pair<Place, Place>, int>> runs;
  std::map<std::string, double> volumes;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    for (int i = 0; c->faces && c->layer && i < c->faceCount; ++i) {
      const tag_CONNECT* f = Get_Connect(c->faces, i);
      Place p[3];
      for (int k = 0; k < 3; ++k) {
        const tag_FVECTOR* v = Get_Vertex(c->vertexs, f->verts[k]);
        p[k] = {v->x, v->y, v->z};
      }
      for (int k = 0; k < 3; ++k) ++runs[c->layer->name][{p[k], p[(k + 1) % 3]}];
      volumes[c->layer->name] += (p[2][0] * (p[1][1] * p[0][2] - p[1][2] * p[0][1]) +
                                  p[2][1] * (p[1][2] * p[0][0] - p[1][0] * p[0][2]) +
                                  p[2][2] * (p[1][0] * p[0][1] - p[1][1] * p[0][0])) / 6;
    }
  EXPECT_EQ(runs.size(), layers);
  Top_Faces_Up_Once();
  for (const auto& [name, run] : runs) {
    SCOPED_TRACE(name);
    int unpaired = 0;
    for (const auto& [edge, n] : run) {
      const auto back = run.find({edge.second, edge.first});
      unpaired += back == run.end() || back->second != n;
    }
    EXPECT_EQ(unpaired, 0);
    EXPECT_GT(volumes[name], 0);
  }
}

// An upper bevel of 0.4 over a picture of wavy bands a pixel or two wide
// folded a traced layer's top and OK took it: the crossing cleanup had
// swept part of a ring across the cap (a layer kept a quarter of its
// volume, faces of its bevel turned down), and the check found no crossing.
// Such a ring is refused with its place; a narrower bevel is built closed.
TEST_F(ExtrudeForms, AnUpperBevelSweptOverATracedTopWasTaken) {
  const std::vector<std::string> rows = {
      "1323132133311221", "1131113211112332", "2131221321223333", "3212321322233113",
      "3323332133331221", "1323113213112222", "2131213211122332", "2212221322223113",
      "3212332132331111", "1323132133311221", "1131113211112332", "2131221321223333",
      "3212321322233113", "3323332133331221", "1323113213112222", "2131213211122332"};
  const std::array<double, 4> near{8, 11, 11, 14};
  {
    SCOPED_TRACE("0.4: swept");
    Bevel_Traced(Levels(rows), 3, 0.4, &near);
    EXPECT_NE(ui.messages.back().text.find("sweeps over the cap"), std::string::npos) << ui.messages.back().text;
  }
  SCOPED_TRACE("0.3: built");
  Clear_Model();
  Bevel_Traced(Levels(rows), 3, 0.3);
}

TEST_F(ExtrudeForms, ExtrudeSpecialTakesItsRangeFromTheBoxes) {
  tag_IFF_EXTRUSION* s = Profile({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}, {}, 30);
  m->currentExtrusionSettings = s;
  ASSERT_TRUE(Bevel_Edit_Reset(*core));
  const struct {
    int side, action, type;
    const char *title, *all;
  } titles[] = {{0, 0, 1, "Clear Upper Widths", "Clear All"},
                {1, 1, 0, "Copy to Upper Bevels", "Copy All"},
                {1, 2, 2, "Flip Lower Bevels", "Flip All"},
                {0, 5, 2, "Factor Upper Heights", "Divide All"}};
  for (const auto& t : titles) {
    ed.SpecialSide = t.side, ed.SpecialAction = t.action;
    (t.side ? ed.TypeB : ed.TypeA) = t.type;
    TExtCCDialog d(nullptr);
    EXPECT_EQ(d.Find<TLabel>("Title")->Caption().str(), t.title);
    EXPECT_EQ(d.Find<TSpeedButton>("All")->Caption().str(), t.all);
    EXPECT_EQ(d.Find<TControl>("To2")->Visible(), t.action == 1 || t.action >= 4) << t.title;
  }
  ed.SpecialSide = 0, ed.SpecialAction = 3, ed.TypeA = 0;  // invert the upper steps 2 to 5
  TExtCCDialog d(nullptr);
  d.Show();
  d.Find<TEdit>("From1")->SetText("2");
  d.Find<TEdit>("To1")->SetText("5");
  Click(d, "Range");
  EXPECT_EQ(d.ModalResult(), mrOk);
  EXPECT_EQ(ed.SpecialResult, 3);
  EXPECT_EQ(Upper(s, 1, 6), (std::vector<double>{1, 5, 4, 3, 2, 6}));
  // Text that is no step (it read as 1) or past the last (99 was held to
  // n) is named, and nothing is done.
  TExtCCDialog again(nullptr);
  again.Show();
  core->quietMode = 0;  // the message reaches the box
  for (auto [box, text] : {std::pair{"From1", "x"}, {"To1", "99"}}) {
    again.Find<TEdit>(box)->UserTextChanged(text);
    ui.messages.clear();
    Click(again, "Range");
    EXPECT_EQ(again.ModalResult(), mrNone) << box;
    EXPECT_EQ(ui.messages.size(), 1u) << box;
    again.Find<TEdit>(box)->UserTextChanged("2");
  }
  EXPECT_EQ(Upper(s, 1, 6), (std::vector<double>{1, 5, 4, 3, 2, 6}));
  TExtCCDialog cancelled(nullptr);
  cancelled.Show();
  Click(cancelled, "Cancel");
  EXPECT_EQ(ed.SpecialResult, 1);
}

TEST_F(ExtrudeForms, JoinPageForwardsAndClosesWhenNothingIsLeft) {
  Polyline(Layer("A"), kSquare10, true, 9019);
  core->Storage().Alloc_joinDXF();
  ASSERT_EQ(m->joinDXFCount, 1);
  TJoinDialog page(nullptr);
  page.Show();
  EXPECT_EQ(page.BorderStyle(), bsNone);
  EXPECT_EQ(m->joinMode, 1);
  Click(page, "RedUp");  // one outline: nothing to step to
  EXPECT_EQ(m->RedIndex, 0);
  Click(page, "FaceAll");
  EXPECT_EQ(m->joinDXFCount, 0);
  EXPECT_EQ(m->joinMode, 0);
  EXPECT_EQ(core->MainWindow().joinDlgCloseRequest, 1);
  core->MainWindow().joinDlgCloseRequest = 0;
}

TEST_F(ExtrudeForms, GhostPageListsLayersInUseAndLeaves) {
  tag_DXF_LAYER* a = Layer("A");
  tag_DXF_LAYER* b = Layer("B");
  b->used = 0;
  Polyline(a, kSquare10, true);
  TGhostDialog page(nullptr);
  page.Show();
  TComboBox* list = page.Find<TComboBox>("LayersCombo");
  ASSERT_EQ(list->Items()->Count(), 1);
  EXPECT_EQ(list->ItemIndex(), 0);
  page.LayersComboClick();
  EXPECT_EQ(m->editLayer, a);
  m->GhostPicking = 1;
  Click(page, "Cancel");
  EXPECT_EQ(m->GhostPicking, 0);
  EXPECT_EQ(core->MainWindow().ghostDlgCloseRequest, 1);
  core->MainWindow().ghostDlgCloseRequest = 0;
}

TEST_F(ExtrudeForms, ContourMapRuleTakesTheNumbersTypedOrNamesTheFirstRefused) {
  // Text, 0 or a step past 127 became 1 or 127 and a bad spacing 30,
  // without a word. The lower multiplier is read only with sea level on,
  // the minimum height only with it off.
  const struct {
    int sea;
    const char *m1, *m2, *low, *spacing;
    const char* refused;  // the label named, empty when OK is taken
    double multipliers[2], minimum, xy;
  } cases[] = {
      {0, "x", "12,25", "3", "1,000.5", "", {1, 12.25}, 3, 1000.5},
      {1, "0.5", "127", "y", "7.5", "", {0.5, 127}, 0, 7.5},
      {0, "2", "300", "5", "1", "the height step per colour (\"300\")", {1, 1}, 0, 30},
      {1, "0", "2", "5", "1", "the height step per colour below sea level (\"0\")", {1, 1}, 0, 30},
      {0, "2", "2", "-5", "1", "the height of colour 0 (\"-5\")", {1, 1}, 0, 30},
      {0, "2", "2", "5", "1e400", "the X and Y spacing (\"1e400\")", {1, 1}, 0, 30},
  };
  core->quietMode = 0;  // the refusals are shown, not printed
  for (const auto& c : cases) {
    SCOPED_TRACE(c.m2);
    core->demMultSpacing[0] = core->demMultSpacing[1] = 1;
    core->Extrude().contourMapMinHeight = 0;
    core->Extrude().contourMapSpacing = 30;
    core->Extrude().contourMapSeaLevel = c.sea;
    core->Extrude().contourMapVariable = 0;
    ui.messages.clear();
    TDemMultDialog d(nullptr);
    d.Show();
    for (auto [box, text] : {std::pair{"Multiplier1", c.m1}, std::pair{"Multiplier2", c.m2},
                             std::pair{"MinHeight", c.low}, std::pair{"XYSpacing", c.spacing}}) {
      d.Find<TEdit>(box)->SetText(text);
      d.Find<TEdit>(box)->SetModified(true);
    }
    Click(d, "OK");
    if (*c.refused) {
      EXPECT_NE(d.ModalResult(), mrOk);
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0].text.rfind(std::string("The value for ") + c.refused, 0), 0u) << ui.messages[0].text;
    } else {
      EXPECT_EQ(d.ModalResult(), mrOk);
      EXPECT_TRUE(ui.messages.empty());
    }
    EXPECT_DOUBLE_EQ(core->demMultSpacing[0], c.multipliers[0]);
    EXPECT_DOUBLE_EQ(core->demMultSpacing[1], c.multipliers[1]);
    EXPECT_DOUBLE_EQ(core->Extrude().contourMapMinHeight, c.minimum);
    EXPECT_DOUBLE_EQ(core->Extrude().contourMapSpacing, c.xy);
  }
  // Sea level at colour 4 uses the lower multiplier instead of the minimum height.
  core->Extrude().contourMapSeaLevel = 0;
  TDemMultDialog d(nullptr);
  d.Show();
  EXPECT_FALSE(d.Find<TControl>("Multiplier1")->Enabled());
  Click(d, "SeaLevel");
  EXPECT_EQ(core->Extrude().contourMapSeaLevel, 1);
  EXPECT_TRUE(d.Find<TControl>("Multiplier1")->Enabled());
  EXPECT_FALSE(d.Find<TControl>("MinHeight")->Enabled());
  Click(d, "VariableSpacing");
  EXPECT_EQ(core->Extrude().contourMapVariable, 1);
  EXPECT_FALSE(d.Find<TControl>("ConstantGroup")->Enabled());
}

// An inset wider than half a notch folded the region's top: faces turned
// down and the top covered twice, the layer still closed and its volume
// positive, so nothing was said. OK refuses the bevel and names the notch;
// a bevel the notch takes leaves the top facing up, covered once.
TEST_F(ExtrudeForms, ABevelWiderThanANotchFoldedTheTopAndWasAccepted) {
  const auto notched = Levels({"1111111111111111", "1111111.11111111", "1111111..1111111", "111111...1111111",
                               "11111..111111111", "1111..1111111111", "11111...11111111", "1111111..1111111",
                               "1111111111111111", "1111111111111111"});
  // The notch's pixels run from x 4 to 10 and y 2 to 9; a fold lies within a bevel of them.
  const std::array<double, 4> notch{3, 1, 11, 10};
  Bevel_Traced(notched, 1, 0.75, &notch);
  Clear_Model();
  Bevel_Traced(notched, 1, 0.1);
}

// Wavy bands of five levels: the inset turned long thin triangles of a
// band's division over, and the top kept them turned down. Each is turned
// to its other diagonal, or cut again, and the top faces up.
TEST_F(ExtrudeForms, BevelsOfWavyBandsLeftSliversOfTheTopTurnedDown) {
  const int side = 64;
  std::vector<std::vector<uint8_t>> levels(size_t(side), std::vector<uint8_t>(size_t(side), 0));
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const double v = std::sin(x * 0.25 + 2 * std::sin(y * 0.06)) + 0.3 * std::cos(y * 0.22);
      levels[size_t(y)][size_t(x)] = uint8_t(std::clamp(1 + int((v + 1.3) / 2.6 * 5), 1, 5));
    }
  Bevel_Traced(levels, 5);
}
