/*
 * Builds a fixed-size dialog from a table of controls and runs it modally as a local object, which
 * is destroyed once ShowModal returns.
 */
#include "mainwindow/about_form.h"

#include "platform/vcl/formbuild.h"
#include "platform/vcl/stdctrls.h"

const char* const app_name = "Vexamorph 3D(x64)";
// A macro, because only a literal can be joined to "Version " at compile time.
#define VEXA_VERSION_NUMBER "2017.0.0"
const char* const app_version_number = VEXA_VERSION_NUMBER;
const char* const app_version = "Version " VEXA_VERSION_NUMBER;

TAboutForm::TAboutForm(TComponent* owner) : TForm(owner) {
  SetName("AboutForm");
  SetCaption("About Vexamorph 3D");
  SetBorderStyle(bsDialog);
  SetBounds(0, 0, 300, 150);
  Position = poMainFormCenter;
  BuildControls(this, {
                          {ckLabel, "ProductName", app_name, "", "", 20, 20, 260, 20},
                          {ckLabel, "Version", app_version, "", "", 20, 48, 260, 20},
                          {ckButton, "OKButton", "OK", "", "", 110, 90, 80, 26},
                      });
  // Found by the name given in the table above; if the two differ, the button gets no modal
  // result.
  if (TButton* ok = Find<TButton>("OKButton")) {
    ok->ModalResult = mrOk;
    ok->Default = ok->Cancel = true;  // Return and Esc close the box too
  }
}

void Show_About_Form() {
  if (!Application->HasDisplay()) return;
  TAboutForm form(Application);
  form.ShowModal();
}
