// The main form's toolbar controls and floating panels. Clicks of the
// controls are bound by the command table; here only the panels' own
// clicks (ending a move, choosing a layout) are wired.
#include <cstring>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "mainwindow/click_handlers.h"
#include "mainwindow/menu_table.h"
#include "mainwindow/toolbar_slots.h"
#include "mainwindow/toolbars.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/formbuild.h"
#include "platform/vcl/stdctrls.h"
#include "ui/button_pictures.h"

namespace {
constexpr int kEditHeight = 22;

// A menu caption as a tip: no accelerator marks, no trailing "...", single spaces.
std::string Tip_Of_Caption(const char* caption) {
  std::string tip;
  for (const char* p = caption; *p; ++p) {
    if (*p == '&') continue;
    if (*p == ' ' && (tip.empty() || tip.back() == ' ')) continue;
    tip += *p;
  }
  while (!tip.empty() && (tip.back() == ' ' || tip.back() == '.')) tip.pop_back();
  return tip;
}

// A button without a hint of its own takes its command's menu caption, and
// the menu's hint as the long hint.
std::string Default_Hint(const char* control) {
  const TClickHandler* row = Find_Click_Handler(control);
  if (!row || !*row->item) return "";
  int count = 0;
  const TMenuDef* menu = Main_Menu_Table(&count);
  for (int i = 0; i < count; ++i)
    if (!std::strcmp(menu[i].name, row->item)) {
      const std::string tip = Tip_Of_Caption(menu[i].caption);
      return *menu[i].hint ? tip + "|" + menu[i].hint : tip;
    }
  return "";
}

}  // namespace

void Build_Toolbar_Controls(TForm* form) {
  BuildControls(form, {
      {ckPanel, "ToolbarPopup", "", "", "", 0, 0, 314, 314},
      {ckPanel, "ToolbarSetupPanel", "", "", "", 0, 0, 250, 178},
      {ckPanel, "ToolbarSetupCaption", "Select Toolbar Layout", "", "ToolbarSetupPanel", 4, 4, 242, 24},
      {ckPanel, "ToolbarObsolete", "", "", "", 0, 0, 600, 60},
      {ckPanel, "ToolbarPlaceHost", "", "", "", 0, 0, 760, 590},
  });
  for (const char* hidden : {"ToolbarPopup", "ToolbarSetupPanel", "ToolbarObsolete", "ToolbarPlaceHost"})
    form->Find<TControl>(hidden)->Hide();
  // These float over the view, which is a window of its own (OpenGL): they
  // need windows of their own to be seen above it. The placement window
  // shows inside its host.
  for (const char* floating : {"ToolbarPopup", "ToolbarSetupPanel", "ToolbarPlaceHost"})
    form->Find<TPanel>(floating)->SetOwnWindow(true);
  form->Find<TPanel>("ToolbarPlaceHost")->SetBevelOuter(bvNone);
  auto* setup = form->Find<TPanel>("ToolbarSetupPanel");
  for (int i = 0; i < 5; ++i) {
    auto* b = new TSpeedButton(form);
    b->SetName(("SelectToolbarSetup" + std::to_string(i)).c_str());
    b->SetCaption(("Layout " + std::to_string(i + 1)).c_str());
    b->SetParent(setup);
    b->SetBounds(4, 32 + i * 28, 242, 26);
    b->OnClick = [i](TObject*) {
      if (vexa) Select_Toolbar_Layout(*vexa, i);
    };
  }

  TWinControl* design = form->Find<TWinControl>("ToolbarLower");
  for (int slot = 0; slot < kToolbarSlotCount; ++slot) {
    const TToolbarSlotDef& d = kToolbarSlotDefs[slot];
    TControl* c;
    if (d.edit) {
      c = new TEdit(form);
      c->SetBounds(0, 0, d.width, kEditHeight);
    } else {
      auto* b = new TSpeedButton(form);
      if (d.group) {
        b->SetGroupIndex(d.group);
        b->SetAllowAllUp(true);
      }
      b->SetBounds(0, 0, d.width, kToolbarCell);
      c = b;
    }
    c->SetName(d.name);
    // Buttons show the program's own pictures; the caption stays for any without one.
    std::vector<uint8_t> picture;
    if (auto* b = dynamic_cast<TSpeedButton*>(c); b && Draw_Button_Picture(d.name, picture))
      b->SetGlyph(picture.data(), kButtonPictureSide, kButtonPictureSide, kButtonPictureSide * 3);
    else
      c->SetCaption(d.caption);
    const std::string hint = *d.hint ? std::string(d.hint) : Default_Hint(d.name);
    if (!hint.empty()) c->SetHint(hint.c_str());
    c->SetParent(design);
  }
  // Clicks on the bars themselves are bound with the other click handlers.
}

TControl* Find_Toolbar_Control(TForm* form, const char* name) {
  const int slot = Toolbar_Slot_Of(name);
  return form && slot >= 0 ? form->Find<TControl>(kToolbarSlotDefs[slot].name) : nullptr;
}
