/*
 * Builds a borderless 272 by 446 form at position (0, 0). The constructor sets a default font
 * first and calls Form_Setup last, so the program's dialog font, when there is one, replaces it.
 */
#include "ui/forms/toolpalette_dialog.h"

#include "app/vexabase.h"
#include "platform/vcl/controls.h"

TToolPaletteDialog::TToolPaletteDialog(TComponent* owner) : TVexaDialog(owner) {
  SetName("ToolPaletteDialog");
  SetCaption("Tool Palette");
  SetBorderStyle(bsNone);
  SetBorderIcons(0);
  SetClientWidth(272);
  SetClientHeight(446);
  Font()->SetName("MS Sans Serif");
  Font()->SetHeight(-13);
  KeyPreview = true;
  ShowHint = true;
  Form_Setup();
}

void TToolPaletteDialog::Form_Setup() {
  TControl::SetLeft(0);
  TControl::SetTop(0);
  AssignFont();
}

void TToolPaletteDialog::AssignFont() {
  if (vexa && vexa->dialogFont && vexa->dialogFont->font) Font()->Assign(*vexa->dialogFont->font);
}
