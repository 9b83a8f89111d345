// The fake window side's definitions, compiled once: making every fake form
// generates a class per dialog, too much code to build again in every suite.
#include "support/fake_ui.h"

#include <map>
#include <new>
#include <string>

#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "ui/form_registry.h"

// Looks in `host` first, so asking twice for "EastEdit" gives the same control with whatever state
// a test left in it. A name outside the table gives null, except on the lights window.
TComponent* FakeForm::Control(const char* n) {
  if (!n) return nullptr;
  if (TComponent* c = host.FindComponent(n)) return c;
  // The kinds of the controls the wrappers reach by name.
  static const std::map<std::string, TControlKind> kinds = {
      {"DemStepCombo", ckComboBox},     {"DemStepEdit", ckEdit},          {"EastEdit", ckEdit},
      {"NorthEdit", ckEdit},            {"HeightEdit", ckEdit},           {"ShowTreeView1", ckSpeedButton},
      {"ReduceGroup", ckGroupBox},      {"TriDeleteGroup", ckGroupBox},   {"TriDivideGroup", ckGroupBox},
      {"TriFractureGroup", ckGroupBox}, {"TriRelocationGroup", ckGroupBox}, {"LayersList", ckListView},
      {"LayersTree", ckTreeView}};
  TControl* c = nullptr;
  auto it = kinds.find(n);
  if (it != kinds.end()) {
    c = CreateControl(it->second, &host);
  } else if (name == "OglLightsDlg") {
    c = new TCheckBox(&host);  // the lights window's option check boxes
  } else {
    return nullptr;
  }
  // The name is what lets FindComponent return this control on the next request.
  c->SetName(n);
  c->SetParent(&host);
  // Tool groups start hidden, as on the palette.
  if (it != kinds.end() && it->second == ckGroupBox) c->Hide();
  return c;
}

template <class I>
FakeFormOf<I>::FakeFormOf(FakeUi* u, std::string n, int a) {
  ui = u;
  name = std::move(n);
  arg = a;
  ++ui->formsAlive;
  // A second form of the same name replaces the first in the map, though both count in
  // `formsAlive`.
  ui->forms[name] = this;
  // The message box takes the core's fields when it is set up.
  if (name == "MsgBoxDlg" && vexa) box = {vexa->msgText, vexa->msgTitle, vexa->msgStyle};
}

template <class I>
FakeFormOf<I>::~FakeFormOf() {
  --ui->formsAlive;
  auto it = ui->forms.find(name);
  // With forms A and then B made under one name, deleting A finds B's pointer here and leaves the
  // entry alone; only the form still listed removes it.
  if (it != ui->forms.end() && it->second == this) ui->forms.erase(it);
}

template <class I>
int FakeFormOf<I>::ShowModal() {
  // Recorded before anything runs, so the hook already sees this form in the list. The message box
  // returns early and never reaches `duringModal` or `modalResults`. Other forms look up their
  // result after the hook, which may therefore still set it.
  ui->shownModal.push_back(name);
  if (name == "MsgBoxDlg") return ui->RunMessageBox(arg, box);
  if (ui->duringModal) ui->duringModal(name);
  auto it = ui->modalResults.find(name);
  return it == ui->modalResults.end() ? 2 : it->second;
}

// The order of the tests matters: a name in both sets throws, and a name in `realForms` gets its
// registered form even when `makeWrappers` is false.
IVexaForm* FakeUi::CreateForm(const char* name, int arg) {
  if (failForms.count(name)) throw std::bad_alloc();
  if (realForms.count(name)) return MakeRegisteredForm(name, arg);
  if (!makeWrappers) return nullptr;
  std::string n = name;
// Each expansion compares one name and returns on a match: for LayerTree, "LayerTreeDlg" makes a
// FakeLayerTreeForm. `arg` is the caller's value, while the macro's `Arg` is ignored.
#define FAKE_MAKE_FORM(Name, Arg) \
  if (n == #Name "Dlg") return static_cast<I##Name##Dialog*>(new Fake##Name##Form(this, n, arg));
  VEXA_WRAPPERS(FAKE_MAKE_FORM)
  FAKE_MAKE_FORM(LayerTree, NONE)
#undef FAKE_MAKE_FORM
  return nullptr;
}

FakeAppForm::FakeAppForm(FakeUi* u) : ui(u) {
  form.SetBounds(100, 50, 800, 600);
  softImage = new TImage(&form);
  softImage->SetParent(&form);
  softImage->SetBounds(40, 60, 500, 400);
  statusBar = new TStatusBar(&form);
  statusBar->SetParent(&form);
  hScroll = new TScrollBar(&form);
  hScroll->SetParent(&form);
  hScroll->SetBounds(0, 0, 300, 17);
  vScroll = new TScrollBar(&form);
  vScroll->SetParent(&form);
  vScroll->SetBounds(0, 0, 16, 300);
  contextHelp = new TSpeedButton(&form);
  contextHelp->SetParent(&form);
  // A nonzero group makes the button stay down when clicked, and AllowAllUp lets a second click
  // release it.
  contextHelp->SetGroupIndex(1);
  contextHelp->SetAllowAllUp(true);
  distance = new TEdit(&form);
  distance->SetParent(&form);
  fieldOfView = new TEdit(&form);
  fieldOfView->SetParent(&form);
  msgXR = new TPanel(&form);
  msgXR->SetParent(&form);
}
// Defined here because FakeUi is only forward-declared where the header declares this form.
std::vector<std::string>& FakeAppForm::ui_events() { return ui->events; }
void FakeAppForm::AvButtonEnabled(int) { ui->events.push_back("MainForm_AvButtonEnabled"); }
void FakeAppForm::DocumentButtonsEnabled(int) { ui->events.push_back("MainForm_DocumentButtonsEnabled"); }
void FakeAppForm::Set_demHScroll_Position(int) { ui->events.push_back("MainForm_Set_demHScroll_Position"); }
void FakeAppForm::Set_demVScroll_Position(int) { ui->events.push_back("MainForm_Set_demVScroll_Position"); }

void FreeDialogGlobals() {
#define FAKE_FREE_DIALOG(Name, Arg) \
  delete Name##Dlg;                 \
  Name##Dlg = nullptr;
  VEXA_WRAPPERS(FAKE_FREE_DIALOG)
#undef FAKE_FREE_DIALOG
}
