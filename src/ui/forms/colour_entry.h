// What the two colour-table dialogs (the colour map and the elevation
// palette) share: the entry under edit shown in the number and name edits,
// the three value edits and the swatch, and a value button's change put
// into the working copy.
#pragma once

#include <cstdint>

class TForm;
class TVexaBase;

// The entry the value button chose, inside a table of `entries`.
int Chosen_Colour_Entry(const TVexaBase& v, int entries);
// Entry `index` named `name`: its number, name and components in the edits,
// the components in the core's value-button values, and the swatch.
void Show_Colour_Entry(TForm* form, TVexaBase& v, int index, const char* name, const uint8_t* entry,
                       const char* swatch);
void Show_Colour_Swatch(TForm* form, const uint8_t* entry, const char* swatch);
// Component `k` of the value buttons, held to 0..255, into the entry, its
// edit and the swatch.
void Colour_Component_Change(TForm* form, TVexaBase& v, uint8_t* entry, int k, const char* swatch);
// Picture buttons and word buttons flat as the button-edge settings say.
void Colour_Dialog_Button_Look(TForm* form, const TVexaBase& v);
