/*
 * Builds the dialog wrappers and turns their small typed methods into calls on the form each one
 * holds. A constructor stores in form_ what MakeTypedForm returns for a form name and an integer
 * argument, and form_ may be null from then on. Setters and getters for single controls go through
 * Wrapped_Control_Op, which names the control by string and the action by a TControlOp value. The
 * layer tree's window methods call the form directly, so they make their own null test.
 */
#include "ui/wrappers.h"

#include <string>

// Callers get either a form or null, never an exception, because the handler catches every type.
// The VexaUi() call sits inside the try as well, so a throw from there also ends as null.
IVexaForm* MakeDialogForm(const char* global, int arg) {
  // A form whose construction throws leaves the wrapper without one; the
  // dialog then simply does not appear.
  try {
    return VexaUi()->CreateForm(global, arg);
  } catch (...) {
    return nullptr;
  }
}

// The name is pasted into the class and interface names and also turned into a string. LayerTree,
// for example, gives WLayerTreeDialog, ILayerTreeDialog and the form name "LayerTreeDlg", with 0
// as the argument.
#define VEXA_DEFINE_CTOR_NONE(Name) \
  W##Name##Dialog::W##Name##Dialog() : form_(MakeTypedForm<I##Name##Dialog>(#Name "Dlg", 0)) {}
#define VEXA_DEFINE_CTOR_INT(Name) \
  W##Name##Dialog::W##Name##Dialog(int arg) : form_(MakeTypedForm<I##Name##Dialog>(#Name "Dlg", arg)) {}
// Arg is pasted onto the macro name to choose the constructor, so a list entry must say exactly
// NONE or INT.
#define VEXA_DEFINE_WRAPPER(Name, Arg) VEXA_DEFINE_CTOR_##Arg(Name)
VEXA_WRAPPERS(VEXA_DEFINE_WRAPPER)
VEXA_DEFINE_WRAPPER(LayerTree, NONE)

namespace {
// The list view styles of the forms layer.
constexpr int kWrapStyleList = 2, kWrapStyleReport = 3;

// neutral serves twice: it is the answer when there is no form, and it is also handed to the
// form's own ControlOp. Operations that carry no number or text leave the defaults in place.
int Wrapped_Control_Op(IVexaForm* form, const char* name, TControlOp op, int value = 0,
                       const char* text = nullptr, int neutral = 0) {
  return form ? form->ControlOp(name, op, value, text, neutral) : neutral;
}
}  // namespace

// ---- elevation page ------------------------------------------------------------------------------

void WDemDialog::Set_DemStepCombo_ItemIndex(int index) {
  Wrapped_Control_Op(form_, "DemStepCombo", TControlOp::ComboSetItemIndex, index);
}

void WDemDialog::Set_DemStepEdit(int step) {
  // The temporary string lives until the end of this statement, so its pointer is good only for
  // the duration of the call.
  Wrapped_Control_Op(form_, "DemStepEdit", TControlOp::EditSetText, 0, std::to_string(step).c_str());
}

// Texts and control names are paired by index, so both arrays must keep the same order: i = 1
// writes north into NorthEdit. A null text clears its field.
void WDemDialog::Set_ENH_Text(const char* east, const char* north, const char* height) {
  const char* texts[3] = {east, north, height};
  const char* names[3] = {"EastEdit", "NorthEdit", "HeightEdit"};
  for (int i = 0; i < 3; ++i) Wrapped_Control_Op(form_, names[i], TControlOp::EditSetText, 0, texts[i] ? texts[i] : "");
}

// ---- lights and materials: check boxes the viewer commands follow -------------------------------

#define VEXA_LIGHTS_CHECK(name)                                                \
  void WOglLightsDialog::Set_##name##_Checked(int on) {                        \
    Wrapped_Control_Op(form_, #name, TControlOp::CheckSetChecked, on != 0);                    \
  }
// Defines Set_TwoSided_Checked, which addresses the control "TwoSided". The on != 0 test reduces
// any flag to 0 or 1, so 4 arrives as 1.
VEXA_LIGHTS_CHECK(TwoSided)
VEXA_LIGHTS_CHECK(UseAmbient)
VEXA_LIGHTS_CHECK(UseDiffuse)
VEXA_LIGHTS_CHECK(UseSpecular)
VEXA_LIGHTS_CHECK(UseTransparency)
VEXA_LIGHTS_CHECK(DisplayAllTextures)
VEXA_LIGHTS_CHECK(DefaultTexture)
VEXA_LIGHTS_CHECK(ReplaceMode)
VEXA_LIGHTS_CHECK(WhiteBase)
VEXA_LIGHTS_CHECK(UseRwxMaterials)
#undef VEXA_LIGHTS_CHECK

// ---- layer edit palette: which tool group is up -------------------------------------------------

#define VEXA_GROUP_VISIBLE(name) \
  int WLayerEditDialog::Get_##name##_Visible() { return Wrapped_Control_Op(form_, #name, TControlOp::ControlVisible); }
VEXA_GROUP_VISIBLE(ReduceGroup)
VEXA_GROUP_VISIBLE(TriDeleteGroup)
VEXA_GROUP_VISIBLE(TriDivideGroup)
VEXA_GROUP_VISIBLE(TriFractureGroup)
VEXA_GROUP_VISIBLE(TriRelocationGroup)
#undef VEXA_GROUP_VISIBLE

void WLayerEditDialog::Set_ShowTreeView1_Down(int down) {
  Wrapped_Control_Op(form_, "ShowTreeView1", TControlOp::SpeedSetDown, down != 0);
}

// ---- layer tree window ---------------------------------------------------------------------------

// Passing through the hidden state makes the form's show handler run again,
// which brings back the remembered size and the list style.
void WLayerTreeDialog::Show() {
  if (!form_) return;
  if (form_->GetVisible()) form_->Hide();
  form_->Show();
}

// The remembered height is updated together with the live one; otherwise the next Show() would
// bring the old height back.
void WLayerTreeDialog::SetHeight(int value) {
  if (!form_) return;
  form_->SetHeight(value);
  form_->SetRememberedHeight(value);
}

void WLayerTreeDialog::SetWidth(int value) {
  if (!form_) return;
  form_->SetWidth(value);
  form_->SetRememberedWidth(value);
}

namespace {
// Controls are found by these strings at run time, so the compiler can't catch a name that differs
// from the form's.
constexpr const char* kWrapLayersList = "LayersList";
constexpr const char* kWrapLayersTree = "LayersTree";
}  // namespace

void WLayerTreeDialog::LayersList_Hide() { Wrapped_Control_Op(form_, kWrapLayersList, TControlOp::ListHide); }
void WLayerTreeDialog::LayersList_Show() { Wrapped_Control_Op(form_, kWrapLayersList, TControlOp::ListShow); }
void WLayerTreeDialog::LayersTree_Hide() { Wrapped_Control_Op(form_, kWrapLayersTree, TControlOp::TreeHide); }
void WLayerTreeDialog::LayersTree_Show() { Wrapped_Control_Op(form_, kWrapLayersTree, TControlOp::TreeShow); }
// 3: the report style, as a list view without a form answers.
int WLayerTreeDialog::LayersList_GetViewStyle() {
  return Wrapped_Control_Op(form_, kWrapLayersList, TControlOp::ListGetViewStyle, 0, nullptr, 3);
}
void WLayerTreeDialog::LayersList_SetViewStyle_vsList() {
  Wrapped_Control_Op(form_, kWrapLayersList, TControlOp::ListSetViewStyle, kWrapStyleList);
}
void WLayerTreeDialog::LayersList_SetViewStyle_vsReport() {
  Wrapped_Control_Op(form_, kWrapLayersList, TControlOp::ListSetViewStyle, kWrapStyleReport);
}
// Without a form this returns 0, which a caller can't tell from a real indent of 0.
int WLayerTreeDialog::LayersTree_GetIndent() {
  return Wrapped_Control_Op(form_, kWrapLayersTree, TControlOp::TreeGetIndent);
}
void WLayerTreeDialog::LayersTree_SetIndent(int indent) {
  Wrapped_Control_Op(form_, kWrapLayersTree, TControlOp::TreeSetIndent, indent);
}
// The bool converts to 1 or 0 as the operation's value.
void WLayerTreeDialog::LayersTree_ShowButtons(bool on) {
  Wrapped_Control_Op(form_, kWrapLayersTree, TControlOp::TreeShowButtons, on);
}
void WLayerTreeDialog::LayersTree_ShowLines(bool on) {
  Wrapped_Control_Op(form_, kWrapLayersTree, TControlOp::TreeShowLines, on);
}
// A missing form counts as an empty tree.
int WLayerTreeDialog::LayersTree_Items_GetCount() {
  return Wrapped_Control_Op(form_, kWrapLayersTree, TControlOp::TreeItemCount);
}
void WLayerTreeDialog::LayersTree_FullExpand() {
  Wrapped_Control_Op(form_, kWrapLayersTree, TControlOp::TreeFullExpand);
}
