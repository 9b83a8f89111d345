/*
 * Moves one colour-table entry between the working copy, the dialog's edits and the core's UI
 * state. Showing an entry fills rgbValue and colorTableEntry; a value button's change then comes
 * back through rgbValue into the entry, its edit and the swatch.
 */
#include "ui/forms/colour_entry.h"

#include <algorithm>
#include <string>

#include "app/vexabase.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"

namespace {
const char* const kComponentEdits[3] = {"RedEdit", "GreenEdit", "BlueEdit"};
}  // namespace

int Chosen_Colour_Entry(const TVexaBase& v, int entries) {
  // In a table of 16, a stored entry of 20 gives 15 and -3 gives 0. The table must hold at least
  // one entry, since clamp needs its upper bound not below its lower.
  return std::clamp(v.Ui().colorTableEntry, 0, entries - 1);
}

void Show_Colour_Entry(TForm* form, TVexaBase& v, int index, const char* name, const uint8_t* entry,
                       const char* swatch) {
  form->Find<TEdit>("ColorEdit")->SetText(std::to_string(index));
  v.Ui().colorTableEntry = index;
  form->Find<TEdit>("ColorName")->SetText(name);
  for (int k = 0; k < 3; ++k) {
    v.Ui().rgbValue[k] = entry[k];
    form->Find<TEdit>(kComponentEdits[k])->SetText(std::to_string(entry[k]));
  }
  Show_Colour_Swatch(form, entry, swatch);
}

void Show_Colour_Swatch(TForm* form, const uint8_t* entry, const char* swatch) {
  // Red sits in the lowest byte: 255, 128, 0 gives 255 + 256 * 128 = 33023.
  form->Find<TPanel>(swatch)->SetColor(entry[0] + 256 * entry[1] + 65536 * entry[2]);
}

void Colour_Component_Change(TForm* form, TVexaBase& v, uint8_t* entry, int k, const char* swatch) {
  const int value = std::clamp(v.Ui().rgbValue[k], 0, 255);
  entry[k] = uint8_t(value);
  form->Find<TEdit>(kComponentEdits[k])->SetText(std::to_string(value));
  Show_Colour_Swatch(form, entry, swatch);
}

void Colour_Dialog_Button_Look(TForm* form, const TVexaBase& v) {
  for (const char* b : {"OK", "Help", "Cancel", "ContextHelp", "ColorPicker"})
    form->Find<TSpeedButton>(b)->SetFlat(!v.set.look.imageButtonEdges);
  for (const char* b : {"DefaultAll", "Default1", "Reset1", "ResetAll", "RedScroll", "GreenScroll", "BlueScroll",
                        "RGBScroll", "ColorScroll"})
    form->Find<TSpeedButton>(b)->SetFlat(!v.set.look.textButtonEdges);
}
