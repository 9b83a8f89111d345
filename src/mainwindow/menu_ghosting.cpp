#include "mainwindow/menu_ghosting.h"

#include <cstring>
#include <iterator>

#include "app/dialog_globals.h"
#include "app/vexabase.h"
#include "commands/command_table.h"
#include "io/format_table.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "mainwindow/menu_table.h"
#include "mainwindow/toolbar_slots.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/menus.h"
#include "render/render_settings.h"
#include "ui/look_settings.h"
#include "ui/wrappers.h"

namespace {
// The toolbar controls the reset leaves: the two help buttons and the six
// background and stage controls. It decides every other slot's control.
constexpr const char* kKeptControls[] = {"ContextHelp1", "ContextHelp2",   "EditBackground",  "UseBackgroundImage",
                                         "EditStage",    "UseStage",       "UseStageSquares", "UseStageTexture"};

bool Is_Kept_Control(const char* name) {
  for (const char* kept : kKeptControls)
    if (std::strcmp(name, kept) == 0) return true;
  return false;
}

// The items whose refresh rule is the material fractions'.
bool Is_Fraction_Item(const char* name) {
  int count = 0;
  const TMenuStateRow* rows = Menu_State_Table(&count);
  for (int i = 0; i < count; ++i)
    if (rows[i].control == kItem && rows[i].rule == kFraction && std::strcmp(rows[i].name, name) == 0) return true;
  return false;
}

}  // namespace

void Set_Menu_Enabled_Visible_State(TVexaBase& core, const TMainControls& controls) {
  if (!controls.item) return;
  int count = 0;
  const TMenuDef* rows = Main_Menu_Table(&count);
  for (int i = 0; i < count; ++i) {
    if (rows[i].flags & kNotReset) continue;
    const char* name = rows[i].name;
    TMenuItem* item = controls.item(name);
    if (!item) continue;
    if (core.set.look.ghostedMenus) item->SetVisible(true);
    // The material fractions cannot change while RenderWare materials are used.
    else item->SetEnabled(Is_Fraction_Item(name) ? core.set.render.useRwxMaterials == 0 : true);
  }
}

void Set_Button_Enabled_Visible_State(TVexaBase& core, const TMainControls& controls) {
  if (controls.control)
    for (const TToolbarSlotDef& slot : kToolbarSlotDefs)
      if (TControl* c = Is_Kept_Control(slot.name) ? nullptr : controls.control(slot.name)) {
        if (core.set.look.ghostedButtons) c->SetVisible(true);
        else c->SetEnabled(true);
      }
  if (LayerEditDlg) LayerEditDlg->SetButtonEnabledVisibleState();
  if (DemDlg) DemDlg->SetButtonEnabledVisibleState();
}

void Set_Import_Menu_Labels(TVexaBase& core, const TMainControls& controls) {
  if (!controls.item) return;
  for (int type = 0; type < kInputTypes; ++type) {
    const char* name = Input_Row(type).openItem.name;
    TMenuItem* item = name ? controls.item(name) : nullptr;
    if (!item) continue;
    int shown = -1;
    if (core.Io().inTypeEnabled[type])
      for (int n = 0; n < core.Io().inLabelCount; ++n)
        if (core.Io().inComboTypes[n] == type) shown = n;
    // A hidden entry keeps the caption it last had. The labels that sort the
    // DXF variants after DXF begin with '_', which a menu does not show.
    if (shown >= 0) {
      const char* label = core.Io().inDisplayLabels[shown];
      item->SetCaption(label[0] == '_' ? label + 1 : label);
    }
    item->SetVisible(shown >= 0);
  }
  if (TMenuItem* orbiter = controls.item("OpenOrbiter")) orbiter->SetVisible(false);
}
