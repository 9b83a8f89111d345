/*
 * Edits the colour map through one selected entry of a working copy and shows that entry as name,
 * numbers and swatch. Form_Setup fills the copy from the map in force; the value buttons, the
 * chart list, the system colour box and the default and reset buttons work on the copy, and
 * DoChangeDxfColors shows the result. The colour box hands its answer over through rgbValue in Ui,
 * followed by the three component changes. OK copies the whole map back and redraws, while Cancel
 * drops the copy.
 */
#include "app/forms/dxfcolors_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/dialogs_part.h"
#include "app/prefs_part.h"
#include "app/vexabase.h"
#include "io/forms/form_common.h"
#include "model/mystring.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "ui/forms/colour_entry.h"
#include "ui/forms/form_fit.h"
#include "ui/forms/value_button_wiring.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"
#include "view/forms/form_text.h"
#include "view/view_part.h"

namespace {
// Entries run from 0 to 334; the size of working in the class is the same number written out and
// must change with it.
enum : int { kEntries = 335 };

// Entry n has its name at index n - 256, so the order is fixed by the map: entry 267 reads index
// 11, the object bounding box. With fewer strings than the 79 declared, the rest would be null
// pointers.
const char* const kNamesFrom256[kEntries - 256] = {
    "Background for solid paint",
    "Background for DEM landscapes",
    "Avatar: selected layer / joint",
    "Avatar: non selected layers",
    "Avatar: edge for triangles",
    "Avatar: joint pivot point",
    "Avatar: background for wireframe",
    "Avatar: background for solid paint",
    "Stage: wireframe",
    "Stage: square 1",
    "Stage: square 2",
    "OpenGL: object bounding box",
    "OpenGL: wireframe (one color) edge",
    "OpenGL: wireframe (one color) fill",
    "OpenGL: wireframe (multi color) fill",
    "OpenGL: edge for flat rendering",
    "OpenGL: background",
    "OpenGL: align - front face",
    "OpenGL: align - back face",
    "OpenGL: align - other layers",
    "OpenGL: align - edge",
    "OpenGL: edit - lines",
    "OpenGL: edit - vertices",
    "OpenGL: edit - pick vertex",
    "OpenGL: edit - multi pick vertices",
    "OpenGL: edit - other layers",
    "OpenGL: edit - ghost",
    "OpenGL: edit - grid",
    "OpenGL: edit - drag box",
    "OpenGL: join - red polygon",
    "OpenGL: join - blue polygon",
    "OpenGL: join - other polygons",
    "OpenGL: layer - target",
    "OpenGL: layer - move",
    "OpenGL: layer - other",
    "Past Ghost Avatar: edge for triangles",
    "Future Ghost Avatar: edge for triangles",
    "OpenGL: arrow X axis",
    "OpenGL: arrow Y axis",
    "OpenGL: arrow Z axis",
    "OpenGL: stay face - triangle operations",
    "OpenGL: move face - triangle operations",
    "OpenGL: target layer - triangle operations",
    "OpenGL: other layers - triangle operations",
    "OpenGL: edge - triangle operations",
    "OpenGL: stay undo face - triangle operations",
    "OpenGL: move undo face - triangle operations",
    "OpenGL: edit - picked lines",
    "OpenGL: edit - fill",
    "OpenGL: edit - lasso",
    "OpenGL: align - lasso",
    "OpenGL: modify quads - planar quad",
    "OpenGL: modify quads - non planar quad",
    "OpenGL: modify quads - triangle",
    "OpenGL: modify quads - pick triangle",
    "OpenGL: modify quads - pick planar quad",
    "OpenGL: modify quads - pick non planar quad",
    "OpenGL: modify quads - other fill",
    "OpenGL: modify quads - lines",
    "OpenGL: modify quads - pick lines",
    "OpenGL: modify quads - other lines",
    "OpenGL: modify quads - points",
    "OpenGL: modify quads - pick point",
    "OpenGL: vertex colors - first pick vertex",
    "OpenGL: vertex colors - multi pick vertices",
    "OpenGL: vertex colors - not picked vertices",
    "OpenGL: vertex colors - fill",
    "OpenGL: vertex colors - pick triangle",
    "OpenGL: vertex colors - lines",
    "OpenGL: vertex colors - picked lines",
    "OpenGL: vertex colors - other layer lines",
    "OpenGL: vertex colors - stay undo vertices",
    "OpenGL: vertex colors - move undo vertices",
    "OpenGL: vertex colors - drag box",
    "OpenGL: vertex colors - lasso",
    "OpenGL: vertex colors - color 1",
    "OpenGL: vertex colors - color 2",
    "OpenGL: vertex colors - color 3",
    "OpenGL: vertex colors - color 4",
};

// Only the swatch and the list are looked up here; the value and map buttons pass their own topics
// when clicked.
const THelpRow kColorMapHelp[] = {{"RgbPanelDxfColors", 332}, {"RgbList", 336}};

// The value buttons: id, topic.
struct TValueButton {
  const char* name;
  const char* caption;
  int id, topic;
};
const TValueButton kValueButtons[5] = {{"RedScroll", "<R>", 39, 337},
                                       {"GreenScroll", "<G>", 40, 335},
                                       {"BlueScroll", "<B>", 41, 331},
                                       {"RGBScroll", "<RGB>", 42, 1215},
                                       {"ColorScroll", "<|>", 43, 330}};
const char* const kSwatch = "RgbPanelDxfColors";
}  // namespace

// Only pens 1 to 255 write into the buffer and return it; the other names are literals. The caller
// must therefore keep the buffer alive as long as it uses the result. An entry outside 0 to 334
// gives Unknown and reads no table.
const char* Color_Map_Entry_Name(int entry, char (&buffer)[40]) {
  if (entry == 0) return "Background for wireframe";
  if (entry >= 1 && entry <= 255) {
    std::snprintf(buffer, sizeof buffer, "DXF Pen %d", entry);
    return buffer;
  }
  if (entry >= 256 && entry < kEntries) return kNamesFrom256[entry - 256];
  return "Unknown";
}

IVexaForm* Make_DxfColors_Form(int) { return new TDxfColorsDialog(Application); }

void Register_DxfColors_Form() {
  RegisterDialogForm("DxfColorsDlg", Make_DxfColors_Form);
}

TDxfColorsDialog::TDxfColorsDialog(TComponent* owner) : TVexaDialog<IDxfColorsDialog>(owner) {
  SetName("DxfColorsDialog");
  SetCaption("Color Map");
  SetBounds(0, 0, 470, 420);
  SetBorderIcons(0);
  SetAutoScroll(true);
  BuildControls(
      this,
      {
          {ckGroupBox, "ColorGroup", "Color", "", "", 8, 8, 450, 150},
          {ckLabel, "Range1", "0 - Background for wireframe", "", "ColorGroup", 8, 18, 220, 15},
          {ckLabel, "Range2", "1 to 255 - DXF drawing pens", "", "ColorGroup", 8, 34, 220, 15},
          {ckLabel, "Range3", "256 - Background for solid paint", "", "ColorGroup", 8, 50, 220, 15},
          {ckLabel, "Range4", "257 - Background for landscapes", "", "ColorGroup", 8, 66, 220, 15},
          {ckLabel, "Range5", "258 to 266 - Avatars", "", "ColorGroup", 8, 82, 220, 15},
          {ckLabel, "Range6", "267 to 334 - OpenGL", "", "ColorGroup", 8, 98, 220, 15},
          {ckEdit, "ColorEdit", "", "", "ColorGroup", 240, 18, 60, 21},
          {ckEdit, "ColorName", "", "", "ColorGroup", 240, 44, 200, 21},
          {ckEdit, "RedEdit", "", "", "", 8, 170, 50, 21},
          {ckEdit, "GreenEdit", "", "", "", 8, 196, 50, 21},
          {ckEdit, "BlueEdit", "", "", "", 8, 222, 50, 21},
          {ckPanel, "RgbPanelDxfColors", "", "", "", 130, 170, 80, 48},
          {ckListBox, "RgbList", "", "Select RGB values from list", "", 220, 170, 238, 180},
          {ckSpeedButton, "DefaultAll", "Default All", "", "", 8, 256, 100, 24},
          {ckSpeedButton, "Default1", "Default 1", "", "", 112, 256, 100, 24},
          {ckSpeedButton, "Reset1", "Reset 1", "", "", 8, 284, 100, 24},
          {ckSpeedButton, "ResetAll", "Reset All", "", "", 112, 284, 100, 24},
          {ckSpeedButton, "ColorPicker", "", "Use Windows Color dialog box to select color", "", 8, 312, 40, 40},
          {ckSpeedButton, "RedScroll", "<R>", "", "", 62, 170, 60, 21},
          {ckSpeedButton, "GreenScroll", "<G>", "", "", 62, 196, 60, 21},
          {ckSpeedButton, "BlueScroll", "<B>", "", "", 62, 222, 60, 21},
          {ckSpeedButton, "RGBScroll", "<RGB>", "", "", 130, 222, 80, 21},
          {ckSpeedButton, "ColorScroll", "<|>", "", "ColorGroup", 306, 18, 40, 21},
          {ckSpeedButton, "OK", "OK", "", "", 8, 380, 60, 26},
          {ckSpeedButton, "Help", "", "", "", 72, 380, 44, 26},
          {ckSpeedButton, "Cancel", "", "", "", 120, 380, 56, 26},
          {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "", 180, 380, 30, 26},
      });
  for (const char* e : {"ColorEdit", "ColorName", "RedEdit", "GreenEdit", "BlueEdit"}) Find<TEdit>(e)->SetReadOnly(true);
  TVexaBase* v = vexa;
  TSpeedButton* toggle = Find<TSpeedButton>("ContextHelp");
  // A group index together with AllowAllUp makes the button latch down on one click and come up on
  // the next.
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  for (const TValueButton& vb : kValueButtons)
    Wire_Value_Button(Find<TSpeedButton>(vb.name), *v, vb.id, vb.topic,
                      [this](int topic) { DoContextSensitiveHelp(topic); });
  // The map buttons act on the working copy only.
  auto mapButton = [this](const char* name, int topic, auto action) {
    // The handler outlives the constructor, so the topic and the action are captured by value.
    // Help mode is tested before the action, and the refresh follows it so that the boxes and the
    // swatch show the changed entry.
    Find<TSpeedButton>(name)->OnClick = [this, topic, action](TObject*) {
      if (Blocked(topic)) return;
      action();
      DoChangeDxfColors();
    };
  };
  // Copies all 335 * 3 = 1005 bytes, which needs both maps to have the layout of working.
  mapButton("DefaultAll", 333, [this, v] { std::memcpy(working, v->defaultColorMap, sizeof working); });
  // selected is read at the click, not here, so the button acts on the entry then on show; three
  // bytes are one entry.
  mapButton("Default1", 334, [this, v] { std::memcpy(working[selected], v->defaultColorMap[selected], 3); });
  mapButton("Reset1", 339, [this, v] { std::memcpy(working[selected], v->colorMap[selected], 3); });
  mapButton("ResetAll", 338, [this, v] { std::memcpy(working, v->colorMap, sizeof working); });
  Find<TListBox>("RgbList")->OnClick = [this, v](TObject*) {
    const int i = Find<TListBox>("RgbList")->ItemIndex();
    // Nothing changes in help mode, with no row selected, with an index past the chart or with a
    // null chart or row. The tests run left to right, so the chart is indexed only after its
    // pointer and the range are checked.
    if (v->helpMode || i < 0 || i >= v->Prefs().rgbChartCount || !v->Prefs().rgbChart || !v->Prefs().rgbChart[i]) return;
    working[selected][0] = v->Prefs().rgbChart[i]->red;
    working[selected][1] = v->Prefs().rgbChart[i]->green;
    working[selected][2] = v->Prefs().rgbChart[i]->blue;
    DoChangeDxfColors();
  };
  // The box starts from the shared rgbValue and its answer goes back there first. The component
  // changes then take it over one colour at a time, so all three must run or the entry would mix
  // old and new.
  Find<TSpeedButton>("ColorPicker")->OnClick = [this, v](TObject*) {
    if (Blocked(kTopicColorPicker)) return;
    uint8_t now[3], picked[3];
    for (int k = 0; k < 3; ++k) now[k] = uint8_t(v->Ui().rgbValue[k]);
    v->Dialogs().Do_ColorDialog(now, picked);
    for (int k = 0; k < 3; ++k) v->Ui().rgbValue[k] = picked[k];
    RedChange();
    GreenChange();
    BlueChange();
  };
  Find<TSpeedButton>("OK")->OnClick = [this, v](TObject*) {
    if (Blocked(kTopicOk)) return;
    // The map is stored before the redraw so that the view can draw with the new colours. With no
    // firstDXF nothing is drawn.
    std::memcpy(v->colorMap, working, sizeof working);
    if (v->currentModel->firstDXF) {
      if (v->AreaUi(v->currentModel).alignMode || v->currentModel->triangleToolMode) {
        v->View().aka_Set_Dwg_Dib_Colors();
        v->View().aka_Draw_Surfaces();
      } else {
        v->View().Draw_Mesh();
      }
    }
    SetModalResult(mrOk);
  };
  Find<TSpeedButton>("Cancel")->OnClick = [this](TObject*) {
    if (Blocked(kTopicCancel)) return;
    SetModalResult(mrCancel);
  };
  Find<TSpeedButton>("Help")->OnClick = [this, v](TObject*) {
    if (Blocked(kTopicHelp)) return;
    v->Ui().MainForm_DoHelpContext(685);
  };
  // helpMode decides the direction, so the button also stops help that was started elsewhere.
  toggle->OnClick = [v](TObject*) {
    if (v->helpMode)
      v->Ui().StopContextHelp();
    else
      v->Ui().StartContextHelp();
  };
  // Gets pointers to members, so it can see the design sizes that Form_Setup stores only
  // afterwards; they are still 0 at this call.
  Keep_Form_On_Monitor(this, &monitorData, &designHeight, &designWidth);
  Form_Setup();
}

bool TDxfColorsDialog::Blocked(int topic) {
  return Help_Takes_Click(*vexa, topic);
}

void TDxfColorsDialog::Form_Setup() {
  TVexaBase* v = vexa;
  // The value buttons have the ids 39 to 43, so 0 matches none of them when the form opens.
  v->Ui().scrollButtonId = 0;
  v->errorCount = 0;
  v->viewAbort = 0;
  std::memcpy(working, v->colorMap, sizeof working);
  selected = 0;
  TListBox* list = Find<TListBox>("RgbList");
  list->Clear();
  // A null chart pointer ends the loop at once and leaves the list empty.
  for (int i = 0; i < v->Prefs().rgbChartCount && v->Prefs().rgbChart; ++i)
    if (v->Prefs().rgbChart[i]) list->Items()->Add(v->Prefs().rgbChart[i]->name);
  list->SetItemIndex(-1);
  DoChangeDxfColors();
  if (v->dialogFont) Font()->SetName(v->dialogFont->name);
  Colour_Dialog_Button_Look(this, *v);
  designHeight = Height();
  designWidth = Width();
}

// The buffer must live through the call, because for a DXF pen the name points into it.
void TDxfColorsDialog::DoChangeDxfColors() {
  char buffer[40] = {};
  Show_Colour_Entry(this, *vexa, selected, Color_Map_Entry_Name(selected, buffer), working[selected], kSwatch);
}

void TDxfColorsDialog::DoRgbColorBox() { Show_Colour_Swatch(this, working[selected], kSwatch); }

// k is 0, 1 or 2 for red, green and blue. working[selected] is passed as a pointer to the entry's
// three bytes, so the helper can change the copy in place.
void TDxfColorsDialog::ComponentChange(int k) { Colour_Component_Change(this, *vexa, working[selected], k, kSwatch); }

// The result indexes working, so it has to lie in 0 to 334; the entry count is passed along for
// that.
void TDxfColorsDialog::SelectChange() {
  selected = Chosen_Colour_Entry(*vexa, kEntries);
  DoChangeDxfColors();
}

void TDxfColorsDialog::DoContextSensitiveHelp(int topic) {
  if (vexa->helpMode) vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
}

// Returns the topic for any message, or -1 for a null control; help opens on the release of the
// left button, in help mode and outside customise mode.
int TDxfColorsDialog::ContextSensitiveHelp(int message, HWND window) {
  const TControl* control = static_cast<const TControl*>(window);
  const int topic = control ? HelpTopicOf(kColorMapHelp, int(std::size(kColorMapHelp)), control->Name()) : -1;
  if (topic > 0 && message == WM_LBUTTONUP && !vexa->customiseMode) DoContextSensitiveHelp(topic);
  return topic;
}
