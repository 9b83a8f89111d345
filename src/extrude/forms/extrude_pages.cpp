#include "extrude/forms/extrude_pages.h"

#include <functional>
#include <string>

#include "app/vexabase.h"
#include "extrude/extrude_part.h"
#include "io/forms/form_common.h"
#include "mainwindow/mainwindow_part.h"
#include "model/mystring.h"
#include "model/records.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"
#include "view/view_part.h"

namespace {
constexpr int kPageWidth = 270, kPageHeight = 680;

// A button of a page: its help topic in help mode, nothing while the
// toolbars are customised, else the action.
void Page_Button(TForm* form, const char* name, int topic, std::function<void()> act) {
  form->Find<TSpeedButton>(name)->OnClick = [topic, act](TObject*) {
    if (!Help_Takes_Click(*vexa, topic)) act();
  };
}
}  // namespace

IVexaForm* Make_Join_Form(int) { return new TJoinDialog(Application); }
IVexaForm* Make_Ghost_Form(int) { return new TGhostDialog(Application); }

// ================================ Join Polylines ================================

TJoinDialog::TJoinDialog(TComponent* owner) : TVexaDialog<IJoinDialog>(owner) {
  TVexaBase* v = vexa;
  SetName("JoinDialog");
  SetCaption("Join Polylines");
  SetBorderStyle(bsNone);
  SetBorderIcons(0);
  BuildControls(this, {
      {ckPageControl, "JoinPageControl", "", "", "", 0, 0, kPageWidth, kPageHeight},
      {ckTabSheet, "JoinSheet", "Join Polylines", "", "JoinPageControl"},
      {ckPanel, "RedPanel", "", "", "JoinSheet", 4, 6, 84, 64},
      {ckLabel, "RedLabel", "Red Polyline", "", "RedPanel", 4, 4, 76, 16},
      {ckSpeedButton, "RedDown", "<", "Go backwards and display outline in Red", "RedPanel", 6, 28, 34, 28},
      {ckSpeedButton, "RedUp", ">", "Go forward and display outline in Red", "RedPanel", 44, 28, 34, 28},
      {ckPanel, "JoinPanel", "", "", "JoinSheet", 92, 6, 76, 64},
      {ckLabel, "JoinLabel", "R + B", "", "JoinPanel", 4, 4, 68, 16},
      {ckSpeedButton, "Join", "Join", "Join the Red and Blue outlines into one outline", "JoinPanel", 6, 28, 64,
       28},
      {ckPanel, "BluePanel", "", "", "JoinSheet", 172, 6, 86, 64},
      {ckLabel, "BlueLabel", "Blue Polyline", "", "BluePanel", 4, 4, 78, 16},
      {ckSpeedButton, "BlueDown", "<", "Go backwards and display outline in Blue", "BluePanel", 6, 28, 34, 28},
      {ckSpeedButton, "BlueUp", ">", "Go forward and display outline in Blue", "BluePanel", 46, 28, 34, 28},
      {ckPanel, "FacePanel", "", "", "JoinSheet", 4, 76, 254, 40},
      {ckSpeedButton, "FaceRed", "Face: Red", "Divide closed Red outline into triangles", "FacePanel", 4, 6, 80,
       28},
      {ckSpeedButton, "FaceBlue", "Face: Blue", "Divide closed Blue outline into triangles", "FacePanel", 88, 6, 80,
       28},
      {ckSpeedButton, "FaceAll", "Face: All", "Divide all closed outlines into triangles", "FacePanel", 172, 6, 78,
       28},
      {ckPanel, "SavePanel", "", "", "JoinSheet", 4, 122, 254, 40},
      {ckSpeedButton, "SavePolylines", "Save Polylines", "Write outlines as DXF polylines", "SavePanel", 4, 6, 246,
       28},
      {ckPanel, "ClosePanel", "", "", "JoinSheet", 4, 168, 254, 44},
      {ckSpeedButton, "OK", "", "Close this page", "ClosePanel", 60, 7, 60, 30},
      {ckSpeedButton, "Help", "", "Get help on Join Polygons", "ClosePanel", 134, 7, 50, 30},
  });
  struct TJoinButton {
    const char* name;
    void (TExtrudePart::*action)();
    int topic;
    bool mayEmpty;
  };
  static const TJoinButton kJoinButtons[] = {
      {"RedDown", &TExtrudePart::JoinDlg_RedDown, 431, false},   {"RedUp", &TExtrudePart::JoinDlg_RedUp, 432, false},
      {"BlueDown", &TExtrudePart::JoinDlg_BlueDown, 425, false}, {"BlueUp", &TExtrudePart::JoinDlg_BlueUp, 426, false},
      {"Join", &TExtrudePart::JoinDlg_Join, 430, false},         {"FaceRed", &TExtrudePart::JoinDlg_FaceRed, 429, true},
      {"FaceBlue", &TExtrudePart::JoinDlg_FaceBlue, 428, true},  {"FaceAll", &TExtrudePart::JoinDlg_FaceAll, 427, true},
      {"SavePolylines", &TExtrudePart::JoinDlg_SavePolylines, 433, false}};
  for (const TJoinButton& b : kJoinButtons)
    Page_Button(this, b.name, b.topic, [this, v, b] {
      (v->Extrude().*b.action)();
      // A facing that leaves no outline ends the page.
      if (b.mayEmpty && v->currentModel->joinDXFCount == 0) PageClose();
    });
  Page_Button(this, "OK", kTopicOk, [this] { PageClose(); });
  Page_Button(this, "Help", kTopicHelp, [v] { v->Ui().MainForm_DoHelpContext(703); });
  Form_Setup();
}

// The outlines are drawn red and blue only while the page exists.
TJoinDialog::~TJoinDialog() {
  if (vexa && vexa->currentModel) vexa->currentModel->joinMode = 0;
}

void TJoinDialog::Form_Setup() {
  SetBounds(0, 0, kPageWidth, kPageHeight);
  Find<TControl>("JoinPageControl")->SetBounds(0, 0, kPageWidth, kPageHeight);
  vexa->Extrude().JoinDlg_Setup();
  AssignFont();
  SetButtonLook();
}

void TJoinDialog::AssignFont() {
  if (vexa->dialogFont) Font()->SetName(vexa->dialogFont->name);
}

void TJoinDialog::SetButtonLook() {
  for (const char* b : {"OK", "Help"}) Find<TSpeedButton>(b)->SetFlat(!vexa->set.look.imageButtonEdges);
  for (const char* b : {"RedDown", "RedUp", "Join", "BlueDown", "BlueUp", "FaceRed", "FaceBlue", "FaceAll",
                        "SavePolylines"})
    Find<TSpeedButton>(b)->SetFlat(!vexa->set.look.textButtonEdges);
}

void TJoinDialog::PageClose() {
  vexa->Extrude().JoinDlg_Close();
  vexa->MainWindow().joinDlgCloseRequest = 1;
}

// ================================ Pick Ghost Outline ================================

TGhostDialog::TGhostDialog(TComponent* owner) : TVexaDialog<IGhostDialog>(owner) {
  TVexaBase* v = vexa;
  SetName("GhostDialog");
  SetCaption("Pick Ghost Outline");
  SetBorderStyle(bsNone);
  SetBorderIcons(0);
  BuildControls(this, {
      {ckPageControl, "GhostPageControl", "", "", "", 0, 0, kPageWidth, kPageHeight},
      {ckTabSheet, "GhostSheet", "Ghost", "", "GhostPageControl"},
      {ckLabel, "PickLabel1", "Pick Vertex on Ghost Outline", "", "GhostSheet", 8, 10, 250, 16},
      {ckLabel, "PickLabel2", "and Press 'Okay'", "", "GhostSheet", 8, 28, 250, 16},
      {ckComboBox, "LayersCombo", "", "The layer to pick vertices on", "GhostSheet", 8, 52, 250, 21},
      {ckPanel, "ButtonPanel", "", "", "GhostSheet", 8, 82, 250, 44},
      {ckSpeedButton, "OK", "", "Accept ghost outline and close this page", "ButtonPanel", 8, 7, 60, 30},
      {ckSpeedButton, "Help", "", "Get help on Pick Ghost Outline", "ButtonPanel", 100, 7, 50, 30},
      {ckSpeedButton, "Cancel", "", "Close this page", "ButtonPanel", 182, 7, 60, 30},
  });
  Find<TComboBox>("LayersCombo")->SetStyle(csDropDownList);
  Find<TComboBox>("LayersCombo")->OnChange = [this](TObject*) { LayersComboClick(); };
  Page_Button(this, "OK", kTopicOk, [this, v] {
    v->Extrude().Pick_Ghost_DoOkay();
    DoLeaveForm();
  });
  Page_Button(this, "Cancel", kTopicCancel, [this] { DoLeaveForm(); });
  Page_Button(this, "Help", kTopicHelp, [v] { v->Ui().MainForm_DoHelpContext(702); });
  Form_Setup();
}

void TGhostDialog::Form_Setup() {
  TVexaBase& v = *vexa;
  SetBounds(0, 0, kPageWidth, kPageHeight);
  Find<TControl>("GhostPageControl")->SetBounds(0, 0, kPageWidth, kPageHeight);
  v.errorCount = 0;
  v.viewAbort = 0;
  tag_OBJECT_DATA* m = v.currentModel;
  TComboBox* list = Find<TComboBox>("LayersCombo");
  list->Items()->Clear();
  list->Items()->BeginUpdate();
  layerIndex = 0;
  int at = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    if (!l->used) continue;
    list->Items()->Add(l->name);
    if (l->extrusion && l->extrusion == m->currentExtrusionSettings) layerIndex = at;
    ++at;
  }
  list->Items()->EndUpdate();
  Set_All_Radio_Buttons();
  AssignFont();
  SetButtonLook();
}

void TGhostDialog::Set_All_Radio_Buttons() {
  TComboBox* list = Find<TComboBox>("LayersCombo");
  if (layerIndex < list->Items()->Count()) list->SetItemIndex(layerIndex);
}

void TGhostDialog::AssignFont() {
  if (vexa->dialogFont) Font()->SetName(vexa->dialogFont->name);
}

void TGhostDialog::SetButtonLook() {
  for (const char* b : {"OK", "Help", "Cancel"}) Find<TSpeedButton>(b)->SetFlat(!vexa->set.look.imageButtonEdges);
}

void TGhostDialog::DoLeaveForm() {
  vexa->Extrude().Pick_Ghost_DoLeave();
  vexa->MainWindow().ghostDlgCloseRequest = 1;
}

void TGhostDialog::LayersComboClick() {
  TVexaBase& v = *vexa;
  TComboBox* list = Find<TComboBox>("LayersCombo");
  if (v.helpMode) return Set_All_Radio_Buttons();
  const int i = list->ItemIndex();
  if (i < 0) return;
  char name[80] = {};
  my_strncpy(name, sizeof name, list->Items()->Strings(i).c_str(), 79);
  for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l; l = l->next)
    if (my_stricmp(l->name, name) == 0) {
      v.currentModel->editLayer = l;
      v.View().Draw_Mesh();
      return;
    }
}

int TGhostDialog::ContextSensitiveHelp(int message, HWND window) {
  const int topic = Find<TWinControl>("LayersCombo")->Handle() == window ? 797 : -1;
  if (topic > 0 && message == WM_LBUTTONUP && !vexa->customiseMode) {
    if (vexa->helpMode) vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
    Set_All_Radio_Buttons();
  }
  return topic;
}
