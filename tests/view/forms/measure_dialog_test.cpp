// The Measure page headless: edit clamps, clicks in context-help mode, live
// redraws and what it shows from the measure state. Controls are worked as
// their VCL events fire: a check box or radio button set runs its click, a
// key press reaches OnKeyPress.
#include "model/model_fixture.h"
#include "support/form_clicks.h"
#include "view/forms/measure_dialog.h"
#include "view/view_fixture.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {

// Opens a view on a one-box model but leaves the page to each test, since the page takes its
// contents from the measure state when it is constructed. Tests therefore set that state first and
// then call Open.
class MeasurePage : public ViewTest {
protected:
  void SetUp() override {
    ViewTest::SetUp();
    Application->ResetForTests();
    Add_Box(*core, Add_Layer(*core, "box"), {0, 0, 0}, {1, 1, 1});
    OpenView(32, 32);
    // The page's switches ask for an OpenGL redraw only while this flag is set.
    m->openGLViewShown = 1;
  }
  void TearDown() override {
    // The page goes before the base class takes down the model it works on. A test that never
    // opened it, or already deleted it, leaves null here, which delete accepts.
    delete page;
    Application->ResetForTests();
    ViewTest::TearDown();
  }
  void Open() { page = new TMeasureDialog(nullptr); }
  TEdit* Edit(const char* name) { return page->Find<TEdit>(name); }
  void Enter(const char* name, const char* text) {
    page->Show();
    Type_And_Enter(*page, name, text);
  }
  static void Click(TRadioButton* r) { r->SetChecked(true); }
  // A check box is toggled, so clicking twice restores it, while the radio button above is always
  // set.
  static void Click(TCheckBox* c) { c->SetChecked(!c->Checked()); }
  static void Click(TButton* b) { b->Click(); }
  // Traces named so, with or without a number after the name.
  int Traces(const char* name) {
    const std::string n = name;
    return int(std::count_if(ui.trace.begin(), ui.trace.end(), [&](const std::string& e) {
      // The space after the name keeps a longer trace name with the same beginning from being
      // counted.
      return e == n || e.rfind(n + " ", 0) == 0;
    }));
  }
  // Owned by the fixture. A test that deletes it early must also set it to null, or TearDown would
  // delete it again.
  TMeasureDialog* page = nullptr;
};

TEST_F(MeasurePage, SizesTakeTheNumberTypedOrNameIt) {
  Open();
  const tag_MEASURE_DISPLAY& d = m->measureDisplay;
  // "-3" became 3, text 1 and a skip distance of text 0, without a word;
  // a point size of 0 was kept.
  struct Case {
    const char* edit;
    const char* text;
    // True when the entry is refused: one message appears, the stored value stays, and the column
    // after it is ignored.
    bool named;
    double stored;
  } cases[] = {
      {"LineWidth", "-3", true, 0},          {"LineWidth", "abc", true, 0},
      {"PointSize", "0", true, 0},           {"ObserverPointSize", "7,5", false, 7.5},
      {"ObstructionSkipDistance", "-2.25", true, 0}, {"ObstructionSkipDistance", "0", false, 0},
  };
  // Zero is refused as a point size but accepted as a skip distance, and a decimal comma works, so
  // "7,5" is stored as 7.5.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.edit) + " " + c.text);
    // Reads the field behind the edit being tested; a name not matched falls through to the skip
    // distance.
    auto stored = [&] {
      const std::string e = c.edit;
      return e == "LineWidth" ? d.lineWidth : e == "PointSize" ? d.pointSize
                                          : e == "ObserverPointSize" ? d.observerPointSize
                                                                     : d.obstructionSkipDistance;
    };
    // Taken before typing, because a refused entry must leave exactly this value.
    const double before = stored();
    ui.messages.clear();
    Enter(c.edit, c.text);
    EXPECT_EQ(ui.messages.size(), c.named ? 1u : 0u);
    EXPECT_DOUBLE_EQ(stored(), c.named ? before : c.stored);
    if (c.named) {
      // The refused text stays in the edit for the user to correct.
      EXPECT_EQ(Edit(c.edit)->Text().str(), c.text);
      Edit(c.edit)->SetModified(false);  // given up
    }
  }
  EXPECT_TRUE(Edit("Location1_MeshX")->ReadOnly());
}

TEST_F(MeasurePage, ClicksInHelpModeAskForTopicsAndChangeNothing) {
  Open();
  core->set.view.measureMode = kMeasureOff;
  core->helpMode = 1;
  ui.trace.clear();
  Click(page->Find<TRadioButton>("Locations_Measure"));
  EXPECT_EQ(core->set.view.measureMode, kMeasureOff);
  Click(page->Find<TButton>("CheckForObstruction"));
  // The two clicks above together leave one help request in the trace.
  EXPECT_EQ(Traces("MainForm_DoContextSensitiveHelp"), 1);
  // Still empty, so the button did not run its check.
  EXPECT_EQ(Edit("ObstructionMessage")->Text().str(), "");
  struct Topic {
    const char* control;
    int topic;
  } topics[] = {{"Locations_Pause", 1805}, {"Location2_MeshY", 1813}, {"Line_Panel", 1823},
                {"ObstructionSkipDistance", 1829}, {"DisplayObserverVertex", 1834}, {"Pages", -1}};
  for (const Topic& t : topics)
    EXPECT_EQ(page->ContextSensitiveHelp(512, page->Find<TControl>(t.control)), t.topic) << t.control;
  // Outside help mode the same kind of click changes the measure mode again.
  core->helpMode = 0;
  Click(page->Find<TRadioButton>("Locations_Pause"));
  EXPECT_EQ(core->set.view.measureMode, kMeasurePause);
}

TEST_F(MeasurePage, SwitchesRedrawTheOpenGLViewAtOnce) {
  Open();
  ui.trace.clear();
  Click(page->Find<TCheckBox>("UseDepthTest"));
  EXPECT_EQ(m->measureDisplay.useDepthTest, 0);
  EXPECT_EQ(Traces("MainForm_OGL_RenderScene"), 1);
  // With the OpenGL view hidden the switch is still stored, but the redraw count stays at 1.
  m->openGLViewShown = 0;
  Click(page->Find<TCheckBox>("UseDepthTest"));
  EXPECT_EQ(m->measureDisplay.useDepthTest, 1);
  EXPECT_EQ(Traces("MainForm_OGL_RenderScene"), 1);
}

TEST_F(MeasurePage, OpeningShowsOrEmptiesTheSlots) {
  core->set.view.measureMode = kMeasurePause;
  tag_MESH_LOCATION& ml = m->meshLocation;
  ml.slots[kSlotV1].state = ml.slots[kSlotV2].state = kLocationOnModel;
  ml.slots[kSlotV1].point[0] = 1.5;
  ml.slots[kSlotV1].layer = m->firstLayer;
  ml.slots[kSlotV2].point[0] = 4;
  // Must come before Open so that the page finds a distance to show: 4 - 1.5 = 2.5 along X.
  core->View().Calculate_meshLocation_distance();
  Open();
  EXPECT_EQ(Edit("Location1_MeshX")->Text().str(), "1.5");
  EXPECT_EQ(Edit("Location1_LayerName")->Text().str(), "box");
  EXPECT_EQ(Edit("Locations_Distance2")->Text().str(), "2.5");
  // Check For Obstruction with V2 off the model shows "Error".
  ml.slots[kSlotV2].state = kLocationScreen;
  Click(page->Find<TButton>("CheckForObstruction"));
  EXPECT_EQ(Edit("ObstructionMessage")->Text().str(), "Error");
  delete page;
  page = nullptr;
  // Opening with measuring off does more than show empty edits: it also resets the slot state that
  // was set above.
  core->set.view.measureMode = kMeasureOff;
  Open();
  EXPECT_EQ(ml.slots[kSlotV1].state, 0);
  EXPECT_EQ(Edit("Location1_MeshX")->Text().str(), "");
}

TEST_F(MeasurePage, ObserverWithNoOffsetStaysOff) {
  core->set.view.measureMode = kMeasureOn;
  m->meshLocation.slots[kSlotV1].state = kLocationOnModel;
  Open();
  // With all three offsets at zero the observer would coincide with V1, so ticking the box leaves
  // useObserver at 0.
  for (const char* name : {"Observer_DeltaX", "Observer_DeltaY", "Observer_DeltaZ"}) Edit(name)->SetText("0");
  Click(page->Find<TCheckBox>("UseObserver"));
  EXPECT_EQ(m->meshLocation.useObserver, 0);
  // Entering a nonzero offset switches the observer on without another click on the box, and the 2
  // shows up in the observer point's Z.
  Enter("Observer_DeltaZ", "2");
  EXPECT_EQ(m->meshLocation.useObserver, 1);
  EXPECT_EQ(m->meshLocation.observerState, kLocationOnModel);
  EXPECT_EQ(m->meshLocation.observerPoint[2], 2);
  // Enter with the box cleared runs the cancel.
  page->Find<TCheckBox>("UseObserver")->SetChecked(false);
  EXPECT_EQ(m->meshLocation.useObserver, 0);
}

}  // namespace
