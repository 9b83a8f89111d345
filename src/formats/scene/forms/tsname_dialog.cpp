/*
 * Builds a small modal dialog that asks for one name and passes it back through lineBuffer. The
 * constructor creates the controls from a table, finds them by name, connects the clicks and calls
 * Form_Setup, which empties the buffer. OK fills the buffer and closes the dialog, unless help or
 * customise mode is on.
 */
#include "formats/scene/forms/tsname_dialog.h"

#include "app/vexabase.h"
#include "model/mystring.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"

namespace {
// Limits both the typing and the copy, so lineBuffer must hold at least 80 characters.
constexpr int kNameLength = 79;
}  // namespace

TTsNameDialog::TTsNameDialog(TComponent* owner) : TVexaDialog(owner) {
  SetName("TsNameDialog");
  SetCaption("Save trueSpace File");
  SetBorderStyle(bsDialog);
  Position = poMainFormCenter;
  SetBounds(0, 0, 296, 150);
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 8, 8, 272, 66},
      {ckLabel, "Label1", "Enter name for object", "", "MasterPanel", 12, 10, 240, 17},
      {ckEdit, "Name", "", "", "MasterPanel", 12, 32, 246, 21},
      {ckPanel, "Panel1", "", "", "", 8, 80, 272, 40},
      {ckSpeedButton, "OK", "OK", "", "Panel1", 8, 6, 64, 28},
      {ckSpeedButton, "ContextHelp", "?", "Context-sensitive help (multi try)", "Panel1", 228, 6, 36, 28},
  });
  // The lookup works by the names in the table above, so a control renamed there must be renamed
  // here.
  Name = Find<TEdit>("Name");
  OK = Find<TSpeedButton>("OK");
  ContextHelp = Find<TSpeedButton>("ContextHelp");
  OK->OnClick = [this](TObject* s) { OKClick(s); };
  ContextHelp->OnClick = [this](TObject* s) { ContextHelpClick(s); };
  Text_Box(this, "Name");
  Form_Setup();
}

void TTsNameDialog::Form_Setup() {
  if (!vexa) return;
  // If the dialog is left without OK, no earlier text can pass for an answer.
  vexa->lineBuffer[0] = 0;
  Name->SetMaxLength(kNameLength);
  Name->SetCaption("");
  if (vexa->dialogFont && vexa->dialogFont->font) Font()->Assign(*vexa->dialogFont->font);
  OK->SetFlat(!vexa->set.look.imageButtonEdges);
  ContextHelp->SetFlat(!vexa->set.look.imageButtonEdges);
}

void TTsNameDialog::OKClick(TObject*) {
  if (!vexa) return;
  // In help mode the click asks about the button, and the dialog stays open.
  if (vexa->helpMode) return DoContextSensitiveHelp(kTopicOk);
  if (vexa->customiseMode) return;
  my_strncpy(vexa->lineBuffer, sizeof vexa->lineBuffer, Name->Text().c_str(), kNameLength);
  vexa->lineBuffer[kNameLength] = 0;
  SetModalResult(mrOk);
}

void TTsNameDialog::ContextHelpClick(TObject*) {
  if (!vexa) return;
  if (vexa->helpMode)
    vexa->Ui().StopContextHelp();
  else
    vexa->Ui().StartContextHelp();
}

int TTsNameDialog::ContextSensitiveHelp(int message, HWND window) {
  // Windows other than the edit box give -1. The topic is returned for any message, but help is
  // requested only when the left button is released.
  const int topic = Name && Name->Handle() == window ? 798 : -1;
  if (topic > 0 && vexa && !vexa->customiseMode && message == WM_LBUTTONUP) DoContextSensitiveHelp(topic);
  return topic;
}

void TTsNameDialog::DoContextSensitiveHelp(int topic) {
  if (vexa && vexa->helpMode) vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
}

IVexaForm* Make_TsName_Form(int) { return new TTsNameDialog(Application); }
