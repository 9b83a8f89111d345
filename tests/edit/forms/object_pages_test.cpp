// "Change Entire Object" and its two helpers headless: what the edits hand
// to the transforms, the units' factors and the scale-factor calculator.
#include <cmath>
#include <string>

#include "edit/edit_part.h"
#include "edit/edit_settings.h"
#include "edit/forms/object_pages.h"
#include "geometry/geometry_part.h"
#include "mainwindow/mainwindow_part.h"
#include "model/model_fixture.h"
#include "model/paged.h"
#include "platform/vcl/buttons.h"
#include "ui/look_settings.h"
#include "view/view_fixture.h"

namespace {

class ObjectPages : public ViewTest {
protected:
  void SetUp() override {
    ViewTest::SetUp();
    Application->ResetForTests();
    // 4 wide, 2 deep, 1 high, from (1, 2, 3).
    chunk = Add_Mesh(*core, Add_Layer(*core, "obj"), {{1, 2, 3}, {5, 4, 3}, {1, 4, 4}}, {{0, 1, 2}});
    OpenView(32, 32);
  }
  void TearDown() override {
    Application->ResetForTests();
    ViewTest::TearDown();
  }
  // Enter in a box: the key goes down, then its character unless used up.
  static void Enter(TEdit* e) {
    WORD down = VK_RETURN;
    if (e->OnKeyDown) e->OnKeyDown(e, down, {});
    char key = '\r';
    if (down && e->OnKeyPress) e->OnKeyPress(e, key);
  }
  static std::string Text(TForm& f, const char* edit) { return f.Find<TEdit>(edit)->Text().str(); }
  double X(int i) { return Get_Vertex(chunk->vertexs, i)->x; }
  double Y(int i) { return Get_Vertex(chunk->vertexs, i)->y; }
  tag_DXF_DATA* chunk = nullptr;
};

// A scale factor of 0 was taken as 1 and its box rewritten, the axis left
// unscaled: it is named, kept as typed, and nothing is scaled.
TEST_F(ObjectPages, ScaleNamesAFactorOfZero) {
  core->valueSteps.object = 0.01;
  TObjectDialog page(nullptr);
  EXPECT_EQ(Text(page, "EditX"), "0");
  EXPECT_TRUE(page.Find<TRadioButton>("MoveStep4")->Checked());
  EXPECT_EQ(core->valueSteps.object, 1.0);
  page.Find<TEdit>("EditX")->UserTextChanged("2");
  page.Find<TEdit>("EditY")->UserTextChanged("0");
  page.Find<TEdit>("EditZ")->UserTextChanged("1");
  const double before[2] = {X(1), Y(1)};
  ui.messages.clear();
  page.Find<TSpeedButton>("DoScale")->Click();
  EXPECT_EQ(X(1), before[0]);
  EXPECT_EQ(Y(1), before[1]);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find("The value for Y (\"0\") is out of range: type a number other than 0."), std::string::npos) << ui.messages[0].text;
  EXPECT_EQ(Text(page, "EditY"), "0");
  page.Find<TEdit>("EditY")->UserTextChanged("1");
  page.Find<TSpeedButton>("DoScale")->Click();
  EXPECT_EQ(X(1), 10.0);
  EXPECT_EQ(Y(1), 4.0);
  EXPECT_EQ(Get_Vertex(chunk->vertexs, 2)->z, 4.0);
  core->set.look.dropZerosDisplay = 1;
  page.Find<TEdit>("Precision")->UserTextChanged("3");
  Enter(page.Find<TEdit>("Precision"));
  EXPECT_EQ(Text(page, "SizeX"), "8");
  // Snap To Ground keeps X and Y and puts the lowest Z at 0.
  page.Find<TSpeedButton>("SnapToGround")->Click();
  EXPECT_EQ(X(1), 10.0);
  EXPECT_EQ(Get_Vertex(chunk->vertexs, 0)->z, 0.0);
  page.Do_Exit();
  EXPECT_EQ(core->MainWindow().objectDlgCloseRequest, 1);
  EXPECT_EQ(core->AreaUi().objectPageOpen, 0);
}

// Text that is no number in a box ("2,5" with a point as the decimal
// mark, a number past the range) moved or scaled that axis by nothing, or
// by 1, with no word: the page now says which axis and changes nothing.
TEST_F(ObjectPages, BoxWithNoNumberIsSaidAndChangesNothing) {
  const struct {
    const char* button;
    const char* x;
    const char* y;
    const char* axis;
  } cases[] = {
      {"DoScale", "2", "2.5x", "Y"},
      {"DoScale", "1e400", "2", "X"},
      {"SetMin2", "abc", "1", "X"},
      {"SetCenter", "3", "1,5,", "Y"},
      {"SetCenter", "3", "", "Y"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.button) + " " + k.x + " " + k.y);
    TObjectDialog page(nullptr);
    ui.messages.clear();
    page.Find<TEdit>("EditX")->UserTextChanged(k.x);
    page.Find<TEdit>("EditY")->UserTextChanged(k.y);
    page.Find<TEdit>("EditZ")->UserTextChanged("1");
    page.Find<TSpeedButton>(k.button)->Click();
    EXPECT_EQ(X(1), 5.0);
    EXPECT_EQ(Y(1), 4.0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find(std::string("value for ") + k.axis), std::string::npos) << ui.messages[0].text;
  }
  // A decimal comma is a point.
  TObjectDialog page(nullptr);
  page.Find<TEdit>("EditX")->UserTextChanged("2,5");
  for (const char* e : {"EditY", "EditZ"}) page.Find<TEdit>(e)->UserTextChanged("1");
  page.Find<TSpeedButton>("DoScale")->Click();
  EXPECT_EQ(X(1), 5 * 2.5);
}

// A move that takes a vertex past the largest number left it infinite (the
// page showing INF, the writers refusing it): it is said and not made.
TEST_F(ObjectPages, MovePastTheLargestNumberIsSaidAndNotMade) {
  Get_Vertex(chunk->vertexs, 1)->x = 1e308;
  core->Geometry().Calculate_dwgDXF_Min_Max();
  const struct {
    const char* button;
    const char* x;
  } cases[] = {{"SetMin2", "1e308"}, {"SetCenter", "-1e308"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.button);
    TObjectDialog page(nullptr);
    ui.messages.clear();
    page.Find<TEdit>("EditX")->SetText(k.x);
    page.Find<TEdit>("EditY")->SetText("0");
    page.Find<TEdit>("EditZ")->SetText("0");
    page.Find<TSpeedButton>(k.button)->Click();
    EXPECT_EQ(X(0), 1.0);
    EXPECT_EQ(X(1), 1e308);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text.find("move along X"), std::string::npos) << ui.messages[0].text;
  }
}

// A precision of -4, 1, 20 or "x" was made 4, 2, 15 or 2 without a word:
// each is named, and the precision stays.
TEST_F(ObjectPages, PrecisionIsTakenFromTwoToFifteenOrNamed) {
  TObjectDialog page(nullptr);
  core->set.look.dialogPrecision = 6;
  const struct {
    const char* typed;
    int kept;
  } cases[] = {{"-4", 6}, {"1", 6}, {"20", 6}, {"x", 6}, {"7", 7}};
  for (const auto& k : cases) {
    ui.messages.clear();
    page.Find<TEdit>("Precision")->UserTextChanged(k.typed);
    Enter(page.Find<TEdit>("Precision"));
    EXPECT_EQ(core->set.look.dialogPrecision, k.kept) << k.typed;
    EXPECT_EQ(Text(page, "Precision"), k.kept == 7 ? "7" : k.typed) << k.typed;
    EXPECT_EQ(ui.messages.size(), k.kept == 7 ? 0u : 1u) << k.typed;
  }
}

TEST_F(ObjectPages, UnitsGiveTheirFactor) {
  struct Case {
    int in, out;
    double factor;
  } const cases[] = {{4, 0, 25.4}, {5, 2, 0.3048}, {6, 3, 1.609344}, {1, 1, 1.0}, {0, 4, 1 / 25.4}};
  for (const Case& k : cases) {
    core->set.edit.inputUnits = k.in, core->set.edit.outputUnits = k.out, core->unitFactors[0] = 1.0;
    TMsfUnitsDialog d(nullptr);
    EXPECT_NEAR(d.factor1, k.factor, 1e-12) << k.in << " " << k.out;
    EXPECT_NEAR(std::stod(Text(d, "OutWidth")), 4 * k.factor, 1e-9);
    d.OKClick();
    EXPECT_NEAR(core->unitFactors[1], k.factor, 1e-12);
  }
  // Scale factor 2: "-2" was made 2 without a word, and one typed after
  // Update without another was not taken at OK. Now "-2" is named, and a
  // factor typed is taken by Update and by OK alike.
  core->set.edit.inputUnits = 4, core->set.edit.outputUnits = 0;
  TMsfUnitsDialog d(nullptr);
  auto type = [&d](const char* text) {
    d.Find<TEdit>("Factor2")->SetText(text);
    d.Find<TEdit>("Factor2")->SetModified(true);
  };
  ui.messages.clear();
  type("-2");
  d.Find<TSpeedButton>("Update")->Click();
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_NEAR(d.outputFactor, 25.4, 1e-9);
  type("2");
  d.Find<TSpeedButton>("Update")->Click();
  EXPECT_NEAR(d.outputFactor, 50.8, 1e-9);
  type("3");
  d.Find<TSpeedButton>("OK")->Click();
  EXPECT_NEAR(core->unitFactors[1], 76.2, 1e-9);
  EXPECT_EQ(core->unitFactors[0], 3.0);
  // Inches to millimetres through the Object page's Units and Scale.
  core->unitFactors[0] = 1.0;
  TObjectDialog page(nullptr);
  page.Find<TEdit>("EditX")->SetText("25.4");
  page.Find<TEdit>("EditY")->SetText("25.4");
  page.Find<TEdit>("EditZ")->SetText("25.4");
  page.Find<TSpeedButton>("DoScale")->Click();
  EXPECT_NEAR(X(1), 5 * 25.4, 1e-9);
  EXPECT_NEAR(Y(0), 2 * 25.4, 1e-9);
}

// The factor the units dialog or the calculator gives reaches the model
// whole, whatever the page's decimals show of it; a typed factor is read
// as typed.
TEST_F(ObjectPages, HelperFactorsReachTheModelWhole) {
  struct Case {
    const char* button;
    int decimals;
    double factor;
  } const cases[] = {
      {"UseUnits", 6, 0.001 / 1609.344},  // millimetres to miles: shown 0.000001
      {"UseUnits", 2, 1 / 25.4},          // millimetres to inches: shown 0.04
      {"UseUnits", 2, 0.001 / 1000},      // millimetres to kilometres: shown 0.0
      {"CalcScaleFactor", 2, 1 / 3.0},
  };
  ui.modalResults["MsfUnitsDlg"] = ui.modalResults["CalcScaleFactorDlg"] = 1;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.factor);
    const double before = X(1);
    TObjectDialog page(nullptr);
    page.Find<TEdit>("Precision")->UserTextChanged(std::to_string(k.decimals).c_str());
    Enter(page.Find<TEdit>("Precision"));
    core->unitFactors[1] = core->Edit().calcScaleFactor = k.factor;
    page.Find<TSpeedButton>(k.button)->Click();  // the dialog ends with OK at once
    page.Find<TSpeedButton>("DoScale")->Click();
    EXPECT_DOUBLE_EQ(X(1), before * k.factor);
    // Typed over, the box gives what it holds.
    for (const char* e : {"EditX", "EditY", "EditZ"}) page.Find<TEdit>(e)->UserTextChanged("2");
    page.Find<TSpeedButton>("DoScale")->Click();
    EXPECT_DOUBLE_EQ(X(1), 2 * before * k.factor);
    page.Do_Exit();
  }
}

TEST_F(ObjectPages, ScaleFactorCalculator) {
  struct Case {
    int axis;
    const char* typed;
    double size, factor;
  } const cases[] = {
      // "-10" was made 10 and "0" 1e-9 without a word: now named, the size kept.
      {0, "10", 10, 2.5}, {0, "-10", 1, 0.25}, {1, "1", 1, 0.5}, {0, "0", 1, 0.25}, {0, "abc", 1, 0.25},
  };
  for (const Case& k : cases) {
    core->scaleFactorAxis = k.axis;
    core->Edit().calcNewSize = 1;
    ui.messages.clear();
    TCalcScaleFactorDialog d(nullptr);
    d.Find<TEdit>("NewSize")->SetText(k.typed);
    d.Find<TEdit>("NewSize")->SetModified(true);
    Enter(d.Find<TEdit>("NewSize"));
    EXPECT_DOUBLE_EQ(core->Edit().calcNewSize, k.size) << k.typed;
    EXPECT_NEAR(core->Edit().calcScaleFactor, k.factor, 1e-12) << k.typed;
    EXPECT_EQ(ui.messages.size(), k.size == 1 && std::string(k.typed) != "1" ? 1u : 0u) << k.typed;
  }
  // A model flat along the axis keeps a finite factor; switching the axis recomputes.
  core->scaleFactorAxis = 2;
  core->Edit().ZeroAll_Z();
  TCalcScaleFactorDialog d(nullptr);
  EXPECT_EQ(core->Edit().calcScaleFactor, 1.0);
  d.Find<TEdit>("NewSize")->SetText("8");
  d.Find<TEdit>("NewSize")->SetModified(true);
  d.Find<TRadioButton>("XAxis")->SetChecked(true);
  EXPECT_EQ(core->scaleFactorAxis, 0);
  EXPECT_DOUBLE_EQ(core->Edit().calcScaleFactor, 2.0);
}

}  // namespace
