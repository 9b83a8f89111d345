#include "avatars/forms/seqinout_dialog.h"

#include <string>

#include "app/vexabase.h"
#include "model/mystring.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"

namespace {
std::string Check_Name(int k) { return "JointCheck" + std::to_string(k + 1); }

const char* Caption_Of(int mode) {
  if (mode == 2) return "Select Joints To Write To MTX File";
  if (mode == 0 || mode == 1) return "Read / Write SEQ File";
  return "Select Joints To Write To DirectX File";
}
}  // namespace

void Register_SeqInOut_Form() {
  RegisterDialogForm("SeqInOutDlg", [](int) -> IVexaForm* { return new TSeqInOutDialog(Application); });
}

TSeqInOutDialog::TSeqInOutDialog(TComponent* owner) : TVexaDialog<ISeqInOutDialog>(owner) {
  SetName("SeqInOutDialog");
  SetBorderIcons(0);
  SetBounds(0, 0, 500, 480);
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, 500, 480},
      {ckPanel, "JointPanel", "", "", "MasterPanel", 8, 8, 484, 340},
      {ckSpeedButton, "PrevPage", "<", "", "MasterPanel", 8, 354, 30, 25},
      {ckSpeedButton, "NextPage", ">", "", "MasterPanel", 44, 354, 30, 25},
      {ckSpeedButton, "ClearButton", "Clear - non rotated joints", "", "MasterPanel", 90, 354, 200, 25},
      {ckCheckBox, "LocationCheck", "Location", "", "MasterPanel", 16, 390, 120, 17},
      {ckCheckBox, "AltitudeCheck", "Altitude", "", "MasterPanel", 140, 390, 120, 17},
      {ckCheckBox, "FacingCheck", "Facing Angle", "", "MasterPanel", 264, 390, 120, 17},
      {ckSpeedButton, "OK", "", "Close this page", "MasterPanel", 210, 430, 60, 30},
  });
  // Two columns of fifteen.
  TWinControl* panel = Find<TWinControl>("JointPanel");
  for (int k = 0; k < kRowsPerPage; ++k) {
    TControl* c = CreateControl(ckCheckBox, this);
    c->SetName(Check_Name(k).c_str());
    c->SetBounds(8 + (k / 15) * 240, 6 + (k % 15) * 22, 230, 19);
    c->SetParent(panel);
  }
  Find<TSpeedButton>("NextPage")->OnClick = [this](TObject*) { NextPageClick(); };
  Find<TSpeedButton>("PrevPage")->OnClick = [this](TObject*) { PrevPageClick(); };
  Find<TSpeedButton>("ClearButton")->OnClick = [this](TObject*) { ClearClick(); };
  Find<TSpeedButton>("OK")->OnClick = [this](TObject*) {
    if (!vexa->customiseMode) OKClick();
  };
  Form_Setup();
}

void TSeqInOutDialog::Form_Setup() {
  TVexaBase* v = vexa;
  SetCaption(Caption_Of(v->seqDialogMode));
  const bool writer = v->seqDialogMode == 2 || v->seqDialogMode > 2 || v->seqDialogMode < 0;
  // A hidden stage box holds its choice, so OK leaves that choice as it was.
  const struct {
    const char* name;
    int choice;
    bool shown;
  } stage[] = {{"LocationCheck", v->seqStageLocation, v->seqStageLocation == 1},
               {"AltitudeCheck", v->seqStageAltitude, v->seqStageAltitude == 1},
               {"FacingCheck", v->seqStageFacing, !writer}};
  for (const auto& s : stage) {
    TCheckBox* box = Find<TCheckBox>(s.name);
    box->SetChecked(s.choice != 0);
    box->SetVisible(s.shown);
  }
  ticks.clear();
  for (int k = 0; v->jointRows && k < v->jointRowCount; ++k) ticks.push_back(v->jointRows[k].selected != 0);
  page = 0;
  Show_Page();
}

void TSeqInOutDialog::Show_Page() {
  TVexaBase* v = vexa;
  for (int k = 0; k < kRowsPerPage; ++k) {
    TCheckBox* box = Find<TCheckBox>(Check_Name(k).c_str());
    const int index = page * kRowsPerPage + k;
    if (index >= int(ticks.size())) {
      box->SetVisible(false);
      continue;
    }
    const tag_SEQ_JOINT& row = v->jointRows[index];
    char caption[120];
    my_sprintf(caption, sizeof caption, "%d - %s", row.jointTag, row.jointName);
    box->SetCaption(caption);
    box->SetChecked(ticks[size_t(index)]);
    box->Font()->SetColor(row.hasRotation || row.hasTranslation ? clBlue : clGray);
    box->SetVisible(true);
  }
  Find<TSpeedButton>("PrevPage")->SetEnabled(page > 0);
  Find<TSpeedButton>("NextPage")->SetEnabled((page + 1) * kRowsPerPage < int(ticks.size()));
}

void TSeqInOutDialog::Store_Page() {
  for (int k = 0; k < kRowsPerPage; ++k) {
    const size_t index = size_t(page * kRowsPerPage + k);
    if (index >= ticks.size()) break;
    ticks[index] = Find<TCheckBox>(Check_Name(k).c_str())->Checked();
  }
}

void TSeqInOutDialog::NextPageClick() {
  if ((page + 1) * kRowsPerPage >= int(ticks.size())) return;
  Store_Page();
  ++page;
  Show_Page();
}

void TSeqInOutDialog::PrevPageClick() {
  if (page == 0) return;
  Store_Page();
  --page;
  Show_Page();
}

void TSeqInOutDialog::ClearClick() {
  TVexaBase* v = vexa;
  for (int k = 0; k < kRowsPerPage; ++k) {
    const int index = page * kRowsPerPage + k;
    if (index >= int(ticks.size())) break;
    const tag_SEQ_JOINT& row = v->jointRows[index];
    if (!row.hasRotation && !row.hasTranslation) Find<TCheckBox>(Check_Name(k).c_str())->SetChecked(false);
  }
}

void TSeqInOutDialog::OKClick() {
  TVexaBase* v = vexa;
  Store_Page();
  bool any = false;
  for (bool t : ticks) any = any || t;
  if (!any) {
    v->aka_MessageBox("No joints were selected.\n\nSelect at least one joint.", Caption_Of(v->seqDialogMode), 0);
    return;
  }
  for (size_t k = 0; k < ticks.size() && int(k) < v->jointRowCount; ++k) v->jointRows[k].selected = ticks[k] ? 1 : 0;
  v->seqStageLocation = Find<TCheckBox>("LocationCheck")->Checked() ? 1 : 0;
  v->seqStageAltitude = Find<TCheckBox>("AltitudeCheck")->Checked() ? 1 : 0;
  v->seqStageFacing = Find<TCheckBox>("FacingCheck")->Checked() ? 1 : 0;
  SetModalResult(mrOk);
}

int TSeqInOutDialog::ContextSensitiveHelp(int, HWND) { return -1; }
