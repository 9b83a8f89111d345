// The wrappers' operations on one control of a form, done on the forms
// layer's own control types.
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/stdctrls.h"
#include "ui/wrappers.h"

// ListSetViewStyle casts a plain number back to a style, so a changed enumerator has to stop the
// build here.
static_assert(vsList == 2 && vsReport == 3, "the wrappers pass the list view styles as numbers");

// Each operation acts only if the control is of the type it needs; otherwise nothing changes and
// `neutral` comes back. Setters return `neutral` after working as well, so the result does not
// tell success. Only visibility, view style, indent and item count yield a value of their own.
int Run_Control_Op(TComponent* control, TControlOp op, int value, const char* text, int neutral) {
  if (!control) return neutral;
  // Null for a control of another kind, which is why the list and tree cases test these first.
  auto* list = dynamic_cast<TListView*>(control);
  auto* tree = dynamic_cast<TTreeView*>(control);
  switch (op) {
    case TControlOp::ComboSetItemIndex:
      if (auto* c = dynamic_cast<TComboBox*>(control)) c->SetItemIndex(value);
      return neutral;
    case TControlOp::EditSetText:
      // Null text clears the edit.
      if (auto* e = dynamic_cast<TEdit*>(control)) e->SetText(text ? text : "");
      return neutral;
    case TControlOp::CheckSetChecked:
      if (auto* c = dynamic_cast<TCheckBox*>(control)) c->SetChecked(value != 0);
      return neutral;
    case TControlOp::ControlVisible:
      // With -1 as `neutral`, a caller can tell a hidden control (0) from a component that is no
      // control (-1).
      if (auto* c = dynamic_cast<TControl*>(control)) return c->Visible() ? 1 : 0;
      return neutral;
    case TControlOp::SpeedSetDown:
      if (auto* b = dynamic_cast<TSpeedButton*>(control)) b->SetDown(value != 0);
      return neutral;
    case TControlOp::ListShow:
      if (list) list->Show();
      return neutral;
    case TControlOp::ListHide:
      if (list) list->Hide();
      return neutral;
    case TControlOp::ListGetViewStyle: return list ? int(list->ViewStyle()) : neutral;
    case TControlOp::ListSetViewStyle:
      if (list) list->SetViewStyle(TViewStyle(value));
      return neutral;
    case TControlOp::TreeShow:
      if (tree) tree->Show();
      return neutral;
    case TControlOp::TreeHide:
      if (tree) tree->Hide();
      return neutral;
    case TControlOp::TreeGetIndent: return tree ? tree->Indent() : neutral;
    case TControlOp::TreeSetIndent:
      if (tree) tree->SetIndent(value);
      return neutral;
    case TControlOp::TreeShowButtons:
      if (tree) tree->SetShowButtons(value != 0);
      return neutral;
    case TControlOp::TreeShowLines:
      if (tree) tree->SetShowLines(value != 0);
      return neutral;
    case TControlOp::TreeItemCount: return tree ? tree->Items()->Count() : neutral;
    case TControlOp::TreeFullExpand:
      if (tree) tree->FullExpand();
      return neutral;
  }
  // Reached only by a value outside the cases above, such as a number cast to TControlOp.
  return neutral;
}
