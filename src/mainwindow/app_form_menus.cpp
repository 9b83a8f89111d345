// The main form's menu and button state operations: thin calls into the
// refresh, the ghosting reset and the grouped enabling.
#include "app/vexabase.h"
#include "mainwindow/app_form.h"
#include "mainwindow/click_handlers.h"
#include "mainwindow/grouped_enabling.h"
#include "mainwindow/menu_ghosting.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/stdctrls.h"

// The controls are looked up once and shared by the click binding. The two state calls at the end
// do nothing while `vexa` is null, so the binding itself does not need a core.
void TVexaAppForm::Bind_Menu_Handlers() {
  const TMainControls controls = Form_Controls(*this);
  Bind_Click_Handlers(controls.item, controls.control);
  const std::pair<const char*, int> panels[] = {{"ToolbarUpper", 1},    {"ToolbarLower", 2},   {"ToolbarVertical1", 3},
                                                {"ToolbarVertical2", 4}, {"ToolPalettePanel", 4}, {"ToolbarPopup", 5}};
  // ToolbarVertical2 and ToolPalettePanel both pass 4. The init-capture copies the number because
  // the handler outlives this loop and its local table; a panel that is not found is skipped.
  for (const auto& [name, bar] : panels)
    if (TControl* panel = Find<TControl>(name)) panel->OnClick = [bar = bar](TObject*) { Toolbar_Panel_Click(bar); };
  if (auto* help = dynamic_cast<TSpeedButton*>(ToolbarControl("ContextHelp1")))
    help->OnClick = [this](TObject* sender) { ContextHelp1Click(sender); };
  Application->OnHint = [this](TObject* sender) { DisplayHint(sender); };
  SetMenuEnabledVisibleState();
  SetButtonEnabledVisibleState();
}

void TVexaAppForm::UpdateMenuItems() {
  TMenuRefreshHooks hooks;
  // The null sender makes a help click that comes through the menu refresh count as F1.
  hooks.contextHelpClick = [this] { ContextHelp1Click(nullptr); };
  Update_Main_Menu_Items(Form_Controls(*this), hooks);
}

void TVexaAppForm::SetMenuEnabledVisibleState() {
  if (vexa) Set_Menu_Enabled_Visible_State(*vexa, Form_Controls(*this));
}

void TVexaAppForm::SetImportMenuLabels() {
  if (vexa) Set_Import_Menu_Labels(*vexa, Form_Controls(*this));
}

void TVexaAppForm::SetButtonEnabledVisibleState() {
  if (vexa) Set_Button_Enabled_Visible_State(*vexa, Form_Controls(*this));
}

void TVexaAppForm::AvButtonEnabled(int enable) {
  if (vexa) Av_Button_Enabled(*vexa, Form_Controls(*this), enable);
}

void TVexaAppForm::DocumentButtonsEnabled(int mode) {
  if (vexa) Document_Buttons_Enabled(*vexa, Form_Controls(*this), mode);
}

// UpdateMenuItems goes along as a callback, and its own hook leads back here.
void TVexaAppForm::ContextHelp1Click(TObject* sender) {
  // Without a sender the click stands for F1.
  Context_Help1_Click([this] { UpdateMenuItems(); }, sender == nullptr);
}

// The sender is ignored: the text comes from Application->Hint, and without a status bar the hint
// is dropped.
void TVexaAppForm::DisplayHint(TObject*) {
  if (statusBar_) statusBar_->SetSimpleText(Display_Hint_Text(Application->Hint.c_str()).c_str());
}
