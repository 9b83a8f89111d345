#include "ui/wrappers.h"

#include <string>

#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/stdctrls.h"

IVexaForm* MakeDialogForm(const char* global, int arg) {
  // A form whose construction throws leaves the wrapper without one; the
  // dialog then simply does not appear.
  try {
    return VexaUi()->CreateForm(global, arg);
  } catch (...) {
    return nullptr;
  }
}

#define VEXA_DEFINE_CTOR_NONE(Name) \
  W##Name##Dialog::W##Name##Dialog() : form_(MakeTypedForm<I##Name##Dialog>(#Name "Dlg", 0)) {}
#define VEXA_DEFINE_CTOR_INT(Name) \
  W##Name##Dialog::W##Name##Dialog(int arg) : form_(MakeTypedForm<I##Name##Dialog>(#Name "Dlg", arg)) {}
#define VEXA_DEFINE_WRAPPER(Name, Arg) VEXA_DEFINE_CTOR_##Arg(Name)
VEXA_WRAPPERS(VEXA_DEFINE_WRAPPER)
VEXA_DEFINE_WRAPPER(LayerTree, NONE)

namespace {
template <class C>
C* Control(IVexaForm* form, const char* name) {
  return form ? dynamic_cast<C*>(form->FindControl(name)) : nullptr;
}
}  // namespace

// ---- elevation page ------------------------------------------------------------------------------

void WDemDialog::Set_DemStepCombo_ItemIndex(int index) {
  if (auto* c = Control<TComboBox>(form_, "DemStepCombo")) c->SetItemIndex(index);
}

void WDemDialog::Set_DemStepEdit(int step) {
  if (auto* e = Control<TEdit>(form_, "DemStepEdit")) e->SetText(std::to_string(step).c_str());
}

void WDemDialog::Set_ENH_Text(const char* east, const char* north, const char* height) {
  const char* texts[3] = {east, north, height};
  const char* names[3] = {"EastEdit", "NorthEdit", "HeightEdit"};
  for (int i = 0; i < 3; ++i)
    if (auto* e = Control<TEdit>(form_, names[i])) e->SetText(texts[i] ? texts[i] : "");
}

// ---- lights and materials: check boxes the viewer commands follow -------------------------------

#define VEXA_LIGHTS_CHECK(name)                                                \
  void WOglLightsDialog::Set_##name##_Checked(int on) {                        \
    if (auto* c = Control<TCheckBox>(form_, #name)) c->SetChecked(on != 0);    \
  }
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

#define VEXA_GROUP_VISIBLE(name)                                  \
  int WLayerEditDialog::Get_##name##_Visible() {                  \
    auto* g = Control<TControl>(form_, #name);                    \
    return g && g->Visible() ? 1 : 0;                             \
  }
VEXA_GROUP_VISIBLE(ReduceGroup)
VEXA_GROUP_VISIBLE(TriDeleteGroup)
VEXA_GROUP_VISIBLE(TriDivideGroup)
VEXA_GROUP_VISIBLE(TriFractureGroup)
VEXA_GROUP_VISIBLE(TriRelocationGroup)
#undef VEXA_GROUP_VISIBLE

void WLayerEditDialog::Set_ShowTreeView1_Down(int down) {
  if (auto* b = Control<TSpeedButton>(form_, "ShowTreeView1")) b->SetDown(down != 0);
}

// ---- layer tree window ---------------------------------------------------------------------------

// Passing through the hidden state makes the form's show handler run again,
// which brings back the remembered size and the list style.
void WLayerTreeDialog::Show() {
  if (!form_) return;
  if (form_->GetVisible()) form_->Hide();
  form_->Show();
}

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
TListView* List(ILayerTreeDialog* f) { return Control<TListView>(f, "LayersList"); }
TTreeView* Tree(ILayerTreeDialog* f) { return Control<TTreeView>(f, "LayersTree"); }
}  // namespace

void WLayerTreeDialog::LayersList_Hide() {
  if (TListView* l = List(form_)) l->Hide();
}
void WLayerTreeDialog::LayersList_Show() {
  if (TListView* l = List(form_)) l->Show();
}
void WLayerTreeDialog::LayersTree_Hide() {
  if (TTreeView* t = Tree(form_)) t->Hide();
}
void WLayerTreeDialog::LayersTree_Show() {
  if (TTreeView* t = Tree(form_)) t->Show();
}
int WLayerTreeDialog::LayersList_GetViewStyle() {
  TListView* l = List(form_);
  return l ? int(l->ViewStyle()) : 3;
}
void WLayerTreeDialog::LayersList_SetViewStyle_vsList() {
  if (TListView* l = List(form_)) l->SetViewStyle(vsList);
}
void WLayerTreeDialog::LayersList_SetViewStyle_vsReport() {
  if (TListView* l = List(form_)) l->SetViewStyle(vsReport);
}
int WLayerTreeDialog::LayersTree_GetIndent() {
  TTreeView* t = Tree(form_);
  return t ? t->Indent() : 0;
}
void WLayerTreeDialog::LayersTree_SetIndent(int indent) {
  if (TTreeView* t = Tree(form_)) t->SetIndent(indent);
}
void WLayerTreeDialog::LayersTree_ShowButtons(bool on) {
  if (TTreeView* t = Tree(form_)) t->SetShowButtons(on);
}
void WLayerTreeDialog::LayersTree_ShowLines(bool on) {
  if (TTreeView* t = Tree(form_)) t->SetShowLines(on);
}
int WLayerTreeDialog::LayersTree_Items_GetCount() {
  TTreeView* t = Tree(form_);
  return t ? t->Items()->Count() : 0;
}
void WLayerTreeDialog::LayersTree_FullExpand() {
  if (TTreeView* t = Tree(form_)) t->FullExpand();
}
