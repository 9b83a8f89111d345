/*
 * Drives a surface extrusion engine from a docked page. The layer list picks the engine's
 * pageLayer, and the boxes and mode buttons write into the engine's state for it. Extrude and Redo
 * first take what was typed, then run the engine and show the new extents; Undo takes the result
 * back. Form_Setup creates the engine, and DoLeaveForm or the destructor frees it. Handlers must
 * cope with a null engine or a null pageLayer, since the page also opens without them.
 */
#include "extrude/forms/stlplane_page.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <new>
#include <string>

#include "app/vexabase.h"
#include "extrude/surface_extrude.h"
#include "io/forms/form_common.h"
#include "layers/layer_pages.h"
#include "mainwindow/mainwindow_part.h"
#include "model/mystring.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/formbuild.h"
#include "platform/vcl/stdctrls.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/my_font.h"
#include "ui/ui_part.h"
#include "ui/wrappers.h"

namespace {
constexpr int kStlPageWidth = 270, kStlPageHeight = 680;

// Help topics by control name, looked up by ContextSensitiveHelp; the three mode buttons share
// one.
const TFormTopic kStlTopics[] = {
    {"LayersCombo", 884}, {"XRotation", 887},   {"YRotation", 885}, {"ZRotation", 888}, {"ThicknessEdit", 890},
    {"AdjustEdit", 891},  {"Normal", 895},      {"FlatTop", 895},   {"FlatBottom", 895},
};
const char* const kStlRotations[3] = {"XRotation", "YRotation", "ZRotation"};
// The place in this table is the value kept in planeMode: 0 Normal, 1 FlatTop, 2 FlatBottom.
// Reordering it would change what stored modes mean.
const char* const kStlModes[3] = {"Normal", "FlatTop", "FlatBottom"};
const char* const kStlEngineButtons[5] = {"Extrude", "Undo", "Redo", "MarkRotations", "ClearRotations"};

// Up to fifteen significant digits without trailing zeros: 90 gives "90" and 0.5 gives "0.5".
// Unlike the thickness, the rotations do not follow the dropZerosDisplay setting.
std::string Stl_General(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", v);
  return text;
}

}  // namespace

IVexaForm* Make_ExtrudeStlPlane_Form(int) { return new TExtrudeStlPlaneDialog(Application); }

TExtrudeStlPlaneDialog::TExtrudeStlPlaneDialog(TComponent* owner) : TVexaDialog<IExtrudeStlPlaneDialog>(owner) {
  TVexaBase* v = vexa;
  SetName("ExtrudeStlPlaneDialog");
  SetCaption("Extrude STL Plane");
  SetBorderStyle(bsNone);
  SetBorderIcons(0);
  SetBounds(0, 0, kStlPageWidth, kStlPageHeight);
  ShowHint = true;
  // A parent stands before the controls that name it. Undo and Redo lie on the same row as
  // Extrude, at top 396, so Show_Extruded has to hide one side or the other.
  BuildControls(this, {
      {ckPageControl, "StlPlanePageControl", "", "", "", 0, 0, kStlPageWidth, kStlPageHeight},
      {ckTabSheet, "StlPlaneSheet", "Extrude Pseudo 2D Surface", "", "StlPlanePageControl"},
      {ckGroupBox, "MinMaxGroup", "Min - Max", "", "StlPlaneSheet", 4, 4, 254, 124},
      {ckComboBox, "LayersCombo", "", "", "MinMaxGroup", 8, 18, 238, 21},
      {ckLabel, "MinXLabel", "X", "", "MinMaxGroup", 8, 48, 14, 16},
      {ckLabel, "MinYLabel", "Y", "", "MinMaxGroup", 8, 72, 14, 16},
      {ckLabel, "MinZLabel", "Z", "", "MinMaxGroup", 8, 96, 14, 16},
      {ckEdit, "MinX", "", "Minimum X coordinate", "MinMaxGroup", 24, 46, 108, 21},
      {ckEdit, "MinY", "", "Minimum Y coordinate", "MinMaxGroup", 24, 70, 108, 21},
      {ckEdit, "MinZ", "", "Minimum Z coordinate", "MinMaxGroup", 24, 94, 108, 21},
      {ckEdit, "MaxX", "", "Maximum X coordinate", "MinMaxGroup", 138, 46, 108, 21},
      {ckEdit, "MaxY", "", "Maximum Y coordinate", "MinMaxGroup", 138, 70, 108, 21},
      {ckEdit, "MaxZ", "", "Maximum Z coordinate", "MinMaxGroup", 138, 94, 108, 21},
      {ckLabel, "ThicknessLabel", "Thickness", "", "StlPlaneSheet", 8, 140, 80, 16},
      {ckEdit, "ThicknessEdit", "", "Thickness of extruded surface", "StlPlaneSheet", 92, 136, 166, 21},
      {ckLabel, "AdjustLabel", "Adjust", "", "StlPlaneSheet", 8, 166, 80, 16},
      {ckEdit, "AdjustEdit", "", "Adjust location of extruded surface", "StlPlaneSheet", 92, 162, 166, 21},
      {ckGroupBox, "RotationGroup", "Rotation", "", "StlPlaneSheet", 4, 190, 254, 118},
      {ckLabel, "XRotLabel", "X", "", "RotationGroup", 8, 22, 14, 16},
      {ckLabel, "YRotLabel", "Y", "", "RotationGroup", 8, 46, 14, 16},
      {ckLabel, "ZRotLabel", "Z", "", "RotationGroup", 8, 70, 14, 16},
      {ckEdit, "XRotation", "", "Rotation on X axis", "RotationGroup", 24, 20, 222, 21},
      {ckEdit, "YRotation", "", "Rotation on Y axis", "RotationGroup", 24, 44, 222, 21},
      {ckEdit, "ZRotation", "", "Rotation on Z axis", "RotationGroup", 24, 68, 222, 21},
      {ckSpeedButton, "MarkRotations", "Mark", "Remember the current rotations in the view window", "RotationGroup",
       24, 92, 106, 22},
      {ckSpeedButton, "ClearRotations", "Clear", "Set marked rotations to zero", "RotationGroup", 140, 92, 106, 22},
      {ckGroupBox, "ModeGroup", "Extrusion", "", "StlPlaneSheet", 4, 312, 254, 76},
      {ckRadioButton, "Normal", "Normal", "", "ModeGroup", 8, 18, 230, 17},
      {ckRadioButton, "FlatTop", "Flat Top", "", "ModeGroup", 8, 36, 230, 17},
      {ckRadioButton, "FlatBottom", "Flat Bottom", "", "ModeGroup", 8, 54, 230, 17},
      {ckSpeedButton, "Extrude", "Extrude", "", "StlPlaneSheet", 4, 396, 254, 26},
      {ckSpeedButton, "Undo", "Undo", "", "StlPlaneSheet", 4, 396, 124, 26},
      {ckSpeedButton, "Redo", "Redo", "", "StlPlaneSheet", 134, 396, 124, 26},
      {ckSpeedButton, "OK", "", "Close these two pages", "StlPlaneSheet", 60, 436, 60, 30},
      {ckSpeedButton, "Help", "", "Get help on Extrude Pseudo 2D Surface", "StlPlaneSheet", 134, 436, 60, 30},
  });
  for (const char* e : {"MinX", "MinY", "MinZ", "MaxX", "MaxY", "MaxZ"}) Find<TEdit>(e)->SetReadOnly(true);
  auto* combo = Find<TComboBox>("LayersCombo");
  combo->SetStyle(csDropDownList);
  combo->OnChange = [this](TObject*) { LayersComboClick(); };
  // Help_Takes_Click sees the click first, with the button's topic. A button that needs the engine
  // then does nothing without one, which is why ExtrudeClick, UndoClick and RedoClick use the
  // engine without a test of their own. OK and Help pass false because they must work without an
  // engine.
  auto button = [this, v](const char* name, int topic, bool needsEngine, std::function<void()> what) {
    Find<TSpeedButton>(name)->OnClick = [this, v, topic, needsEngine, what](TObject*) {
      if (Help_Takes_Click(*v, topic) || (needsEngine && !engine)) return;
      what();
    };
  };
  button("Extrude", 892, true, [this] { ExtrudeClick(); });
  button("Undo", 894, true, [this] { UndoClick(); });
  button("Redo", 893, true, [this] { RedoClick(); });
  button("MarkRotations", 886, true, [this] {
    // The boxes are filled again from the state after the engine has dealt with the marks, so they
    // show the rotations now in force.
    engine->MarkRotations();
    SetEditBoxes();
  });
  button("ClearRotations", 889, true, [this] {
    engine->ClearRotations();
    SetEditBoxes();
  });
  button("OK", kTopicOk, false, [this] {
    // If Take_Changed_Boxes returns false, the page stays open and the engine is kept.
    if (Take_Changed_Boxes(this)) DoLeaveForm();
  });
  button("Help", kTopicHelp, false, [v] { v->Ui().MainForm_DoHelpContext(7); });
  Escape_Presses(this, Find<TSpeedButton>("OK"));
  for (int i = 0; i < 3; ++i)
    Find<TRadioButton>(kStlModes[i])->OnClick = [this, v, i](TObject*) {
      // A click in help mode asks about the button and must not change the layer's mode.
      if (v->helpMode || !engine || !engine->pageLayer) return;
      engine->State().planeMode = i;
    };
  // The thickness and adjustment are taken as typed, for the next Extrude or Redo.
  Acting_Number_Box(this, "ThicknessEdit", "the thickness", Any_Number(), [this](double t) {
    if (engine && engine->pageLayer) engine->State().thickness = t;
  });
  Acting_Number_Box(this, "AdjustEdit", "the adjustment", Any_Number(), [this](double a) {
    if (engine && engine->pageLayer) engine->State().adjust = a;
  });
  // k is captured by value, so each box goes on writing its own axis after the loop ends; "XYZ"[k]
  // picks the letter for the box's description.
  for (int k = 0; k < 3; ++k)
    Acting_Number_Box(this, kStlRotations[k], (std::string("the rotation on ") + "XYZ"[k]).c_str(),
                      Number_From(-360, 360), [this, k](double a) { TakeRotation(k, a); });
  // Comes last because it looks up the controls built above by name and fills them.
  Form_Setup();
}

// DoLeaveForm leaves the pointer null, and deleting null does nothing; an engine is freed here
// only when the page goes away without that call.
TExtrudeStlPlaneDialog::~TExtrudeStlPlaneDialog() { delete engine; }

// Expects engine to be null, as the pointer is simply overwritten with the new one.
void TExtrudeStlPlaneDialog::Form_Setup() {
  TVexaBase* v = vexa;
  tag_OBJECT_DATA* m = v->currentModel;
  // nothrow gives null instead of an exception when memory runs out; the page then opens with an
  // empty layer list.
  engine = new (std::nothrow) TExtrude2DSurface(v);
  auto* combo = Find<TComboBox>("LayersCombo");
  combo->Clear();
  layerIndex = -1;
  if (engine) {
    engine->Init();
    // Init may already have set a layer; the general choice is made only when it has not.
    if (!engine->pageLayer) engine->pageLayer = Page_Start_Layer(*v, nullptr, Page_Takes_Used);
    // The item's index in the combo equals the layer's place in the model's list. LayersComboClick
    // and ReplaceLayer count the same way, so the items must stay in list order.
    int at = 0;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next, ++at) {
      combo->Items()->Add(l->name);
      if (l == engine->pageLayer) layerIndex = at;
    }
  }
  Set_All_Radio_Buttons();
  Show_Extruded(false);
  ResetDisplayWindow();
  // Stays set while the page is open; DoLeaveForm clears it.
  v->AreaUi().surfaceExtrudeOpen = 1;
  AssignFont();
  SetButtonLook();
}

void TExtrudeStlPlaneDialog::Show_Extruded(bool extruded) {
  Find<TControl>("Extrude")->SetVisible(!extruded);
  Find<TControl>("Undo")->SetVisible(extruded);
  Find<TControl>("Redo")->SetVisible(extruded);
}

void TExtrudeStlPlaneDialog::Set_All_Radio_Buttons() {
  if (engine && engine->pageLayer) {
    const int mode = engine->State().planeMode;
    // A mode other than 0 or 1 shows as Flat Bottom.
    Find<TRadioButton>(kStlModes[mode == 0 ? 0 : mode == 1 ? 1 : 2])->SetChecked(true);
  }
  // Puts the list back on the layer in use, which also undoes a choice made in help mode; -1
  // leaves nothing selected.
  Find<TComboBox>("LayersCombo")->SetItemIndex(layerIndex);
}

void TExtrudeStlPlaneDialog::ResetDisplayWindow() {
  if (!engine) return;
  SetEditBoxes();
  ShowMinMaxObject();
  engine->ResetDisplayWindow();
}

void TExtrudeStlPlaneDialog::SetEditBoxes() {
  TVexaBase* v = vexa;
  const bool layer = engine && engine->pageLayer;
  // Without a layer the boxes show the values of a newly made record, so the lines below need no
  // separate case.
  const tag_SURFACE_EXTRUDE none;
  const tag_SURFACE_EXTRUDE& s = layer ? engine->State() : none;
  Find<TEdit>("ThicknessEdit")->SetText(v->FormatShowFloat(v->set.look.dropZerosDisplay, 6, s.thickness).c_str());
  Find<TEdit>("AdjustEdit")->SetText(v->FormatShowFloat(v->set.look.dropZerosDisplay, 6, s.adjust).c_str());
  for (int k = 0; k < 3; ++k) Find<TEdit>(kStlRotations[k])->SetText(Stl_General(s.rotation[k]).c_str());
}

// Stores the angle, then hands all three to CheckRotationAngles by pointer, so that call can alter
// them. The box is therefore written from the stored angle, not from the typed one, before the
// engine brings its marked rotations into line.
void TExtrudeStlPlaneDialog::TakeRotation(int axis, double angle) {
  if (!engine || !engine->pageLayer) return;
  double* a = engine->State().rotation;
  a[axis] = angle;
  TExtrude2DSurface::CheckRotationAngles(&a[0], &a[1], &a[2]);
  Find<TEdit>(kStlRotations[axis])->SetText(Stl_General(a[axis]).c_str());
  engine->AdjustMarkedRotations();
}

void TExtrudeStlPlaneDialog::ShowMinMaxObject() {
  if (!engine || !engine->pageLayer) return;
  TVexaBase* v = vexa;
  // The extents must be worked out before the state is read, since they are shown from there.
  engine->GetMinMaxObject();
  const tag_SURFACE_EXTRUDE& s = engine->State();
  auto show = [this, v](const char* const names[3], const double values[3]) {
    // The three values of a row share one format: 0.005, 0.002 and 0 are all below 0.01, so 9 is
    // passed, but with 0.5 among them all three get 6. Minimum and maximum are judged apart.
    bool small = true;
    for (int k = 0; k < 3; ++k) small = small && std::fabs(values[k]) < 0.01;
    for (int k = 0; k < 3; ++k)
      Find<TEdit>(names[k])->SetText(v->FormatCommaFloat(v->set.look.dropZerosDisplay, small ? 9 : 6, values[k]).c_str());
  };
  const char* mins[3] = {"MinX", "MinY", "MinZ"};
  const char* maxs[3] = {"MaxX", "MaxY", "MaxZ"};
  show(mins, s.minimum);
  show(maxs, s.maximum);
}

void TExtrudeStlPlaneDialog::LayersComboClick() {
  TVexaBase* v = vexa;
  // The combo has already moved to the clicked item, so it is set back to layerIndex and the
  // engine keeps its layer.
  if (v->helpMode) {
    Set_All_Radio_Buttons();
    return;
  }
  // Must come before pageLayer changes, while the engine still points at the layer being left;
  // RestoreViewOpts follows once the new layer is set.
  if (engine) engine->SaveViewOpts();
  const int at = Find<TComboBox>("LayersCombo")->ItemIndex();
  if (at < 0 || !engine) return;
  layerIndex = at;
  // The item's own layer: names may differ only in case.
  int i = 0;
  for (tag_DXF_LAYER* l = v->currentModel->firstLayer; l; l = l->next, ++i)
    if (i == at) engine->pageLayer = l;
  engine->RestoreViewOpts();
  SetEditBoxes();
  ShowMinMaxObject();
  Set_All_Radio_Buttons();
  // The buttons follow the chosen layer: one the engine holds a backup for offers Undo and Redo,
  // another offers Extrude.
  Show_Extruded(engine->Has_Backup(engine->pageLayer));
  ResetDisplayWindow();
}

// Makes the page follow the model's picked layer. Nothing happens when there is no picked layer,
// when it is already the page's layer, or when it is not found in the model's list.
void TExtrudeStlPlaneDialog::ReplaceLayer() {
  tag_OBJECT_DATA* m = vexa->currentModel;
  if (!engine || !m->pickLayer || m->pickLayer == engine->pageLayer) return;
  int i = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next, ++i)
    if (l == m->pickLayer) {
      layerIndex = i;
      // LayersComboClick reads the layer from the combo, so the index has to be set before the
      // call.
      Find<TComboBox>("LayersCombo")->SetItemIndex(i);
      LayersComboClick();
      return;
    }
}

void TExtrudeStlPlaneDialog::ExtrudeClick() {
  TVexaBase* v = vexa;
  if (!Take_Changed_Boxes(this)) return;
  // Writes the accepted values back, so the boxes show what the engine is about to use.
  SetEditBoxes();
  v->SetCursor_ScreenBusy();
  // Extrude is hidden while the engine works, and comes back alone if errorCount is set
  // afterwards; Undo and Redo appear only after a run without errors.
  Find<TControl>("Extrude")->SetVisible(false);
  engine->Extrude();
  if (v->errorCount) {
    Find<TControl>("Extrude")->SetVisible(true);
  } else {
    ShowMinMaxObject();
    Show_Extruded(true);
  }
  v->SetStatusbarText(nullptr);
  v->SetCursor_ScreenDefault();
}

// Undoing changes the layer's extents, so they are worked out again, and Extrude takes the row
// back from Undo and Redo.
void TExtrudeStlPlaneDialog::UndoClick() {
  engine->Undo();
  ShowMinMaxObject();
  Show_Extruded(false);
}

// Takes newly typed values first, so a changed thickness applies to this run. Undo and Redo stay
// visible.
void TExtrudeStlPlaneDialog::RedoClick() {
  if (!Take_Changed_Boxes(this)) return;
  SetEditBoxes();
  engine->Redo();
  ShowMinMaxObject();
}

void TExtrudeStlPlaneDialog::DoLeaveForm() {
  TVexaBase* v = vexa;
  // Without an engine the page still closes.
  if (engine) {
    // Finish needs the engine alive, and the pointer is cleared after the delete so later handlers
    // and the destructor see that it is gone.
    engine->Finish();
    delete engine;
    engine = nullptr;
  }
  // Only a request is left here; the page is not destroyed inside its own button's click handler.
  v->MainWindow().extrudeStlPlaneDlgCloseRequest = 1;
  v->AreaUi().surfaceExtrudeOpen = 0;
}

void TExtrudeStlPlaneDialog::AssignFont() {
  TVexaBase* v = vexa;
  if (v->dialogFont && v->dialogFont->font) Font()->Assign(*v->dialogFont->font);
}

void TExtrudeStlPlaneDialog::SetButtonLook() {
  TVexaBase* v = vexa;
  // Picture buttons follow imageButtonEdges and worded ones textButtonEdges; a button is flat when
  // its setting is off.
  for (const char* b : {"OK", "Help"}) Find<TSpeedButton>(b)->SetFlat(!v->set.look.imageButtonEdges);
  for (const char* b : kStlEngineButtons) Find<TSpeedButton>(b)->SetFlat(!v->set.look.textButtonEdges);
}

// The topic is returned for any message, but help opens only when the left button is released in
// help mode and outside customise mode. The marks are then set again, as the click may have moved
// one.
int TExtrudeStlPlaneDialog::ContextSensitiveHelp(int message, HWND window) {
  TVexaBase* v = vexa;
  const int topic = Topic_For_Window(this, kStlTopics, std::size(kStlTopics), window);
  if (message == WM_LBUTTONUP && topic > 0 && !v->customiseMode && v->helpMode) {
    v->Ui().MainForm_DoContextSensitiveHelp(topic);
    Set_All_Radio_Buttons();
  }
  return topic;
}
