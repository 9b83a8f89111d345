/*
 * Records the state of a form's check boxes, radio buttons, combo boxes and edits, then sets back
 * those that differ through the paths user input takes. The snapshot is taken in the constructor,
 * so the form must already show its starting values, and it holds plain pointers to the form's
 * components.
 */
#include "ui/forms/shown_boxes.h"

#include <cstdint>

#include "platform/vcl/controls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"

TShownBoxes::TShownBoxes(TForm& form) {
  for (int i = 0; i < form.ComponentCount(); ++i) {
    TComponent* c = form.Components(i);
    if (auto* b = dynamic_cast<TCheckBox*>(c)) boxes_.push_back({c, b->Checked(), 0, {}});
    else if (auto* r = dynamic_cast<TRadioButton*>(c)) boxes_.push_back({c, r->Checked(), 0, {}});
    else if (auto* k = dynamic_cast<TComboBox*>(c)) boxes_.push_back({c, false, k->ItemIndex(), k->Text().str()});
    else if (auto* e = dynamic_cast<TEdit*>(c)) boxes_.push_back({c, false, 0, e->Text().str()});
  }
}

void TShownBoxes::Put_Back() {
  for (const TBox& b : boxes_) {
    auto* control = dynamic_cast<TControl*>(b.box);
    if (!control || !TControl::IsLive(control)) continue;
    if (auto* box = dynamic_cast<TCheckBox*>(control)) {
      if (box->Checked() != b.checked) box->SetChecked(b.checked);  // its click handler runs
    } else if (auto* radio = dynamic_cast<TRadioButton*>(control)) {
      // Only the button that was on is set; one that was off is left to its group.
      if (b.checked && !radio->Checked()) radio->SetChecked(true);
    } else if (auto* combo = dynamic_cast<TComboBox*>(control)) {
      // The text is compared as well as the index, since typed text can differ while the index
      // stays the same. An index of -1 means no list item was picked, so that state is restored as
      // typed text.
      if (combo->ItemIndex() == b.index && combo->Text().str() == b.text) continue;
      // As a pick from the list, or typing, does: its handlers run.
      if (b.index >= 0) {
        MSG pick{combo, CN_SELECT, WPARAM(intptr_t(b.index)), 0, 0};
        combo->WndProc(pick);
      } else {
        combo->UserTextChanged(b.text.c_str());
      }
    } else if (auto* edit = dynamic_cast<TEdit*>(control)) {
      if (edit->Text().str() == b.text) continue;
      edit->UserTextChanged(b.text.c_str());
      // Boxes that take their text as the caret leaves them.
      if (TControl::IsLive(control) && edit->OnExit) edit->OnExit(edit);
    }
  }
}
