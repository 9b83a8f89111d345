#include "mainwindow/menu_table.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "commands/command_table.h"
#include "io/format_table.h"
#include "mainwindow/click_handlers.h"
#include "model/mystring.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"

namespace {
// Menu bar order; inside a menu the items keep the order of their rows. Rows
// without an item (commands only buttons or pages run) are left out.
constexpr TMenuDef kMenus[] = {
#define MENU(item, menu, topic, flags, caption, ...) {#item, caption, "", topic, #menu, flags},
#define BAR(item, menu, flags, ...) {#item, "-", "", 0, #menu, flags},
#define CM(name, params, args, item, menu, topic, slot, flags, caption, hint, ...) \
  {#item, caption, hint, topic, #menu, flags},
#define AS(id, name, args, item, menu, topic, slot, flags, caption, hint, ...) \
  {#item, caption, hint, topic, #menu, flags},
#define FN(id, run, item, menu, topic, slot, flags, caption, hint, ...) {#item, caption, hint, topic, #menu, flags},
#define ITEM(item, menu, topic, flags, caption, hint, ...) {#item, caption, hint, topic, #menu, flags},
#include "commands/command_rows.inc"
};
// The submenus that hold the input types' items, by TOpenMenu.
constexpr const char* kOpenMenus[] = {"FileOpenAs", "FileOpenDemAs"};
static_assert(std::size(kOpenMenus) == kOpenDemAs + 1);

int Open_Menu_Of(const char* name) {
  for (int menu = 0; menu < int(std::size(kOpenMenus)); ++menu)
    if (std::strcmp(name, kOpenMenus[menu]) == 0) return menu;
  return -1;
}

// The items of an Open submenu: its own rows and the items the input rows
// name for it, in the order of their captions (letter case aside). An input
// row's item says in the status bar which format it reads the file as.
std::vector<TMenuDef> Open_Items(int menu) {
  static std::deque<std::string> hints;
  std::vector<TMenuDef> items;
  for (const TMenuDef& row : kMenus)
    if (row.name[0] && std::strcmp(row.parent, kOpenMenus[menu]) == 0) items.push_back(row);
  for (int type = 0; type < kInputTypes; ++type) {
    const tag_OPEN_ITEM& open = Input_Row(type).openItem;
    if (!open.name || open.menu != menu) continue;
    hints.push_back(std::string("Read a file as ") + open.caption);
    // The ghosting reset leaves them to the import menu labels.
    items.push_back({open.name, open.caption, hints.back().c_str(), open.helpTopic, kOpenMenus[menu], kNotReset});
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const TMenuDef& a, const TMenuDef& b) { return my_stricmp(a.caption, b.caption) < 0; });
  return items;
}

std::vector<TMenuDef> Menu_Rows() {
  std::vector<TMenuDef> rows;
  for (const TMenuDef& row : kMenus) {
    if (!row.name[0] || Open_Menu_Of(row.parent) >= 0) continue;  // no item, or placed with its submenu
    rows.push_back(row);
    const int menu = Open_Menu_Of(row.name);
    if (menu < 0) continue;
    const std::vector<TMenuDef> items = Open_Items(menu);
    rows.insert(rows.end(), items.begin(), items.end());
  }
  return rows;
}

const std::vector<TMenuDef>& Menu_Table_Rows() {
  static const std::vector<TMenuDef> rows = Menu_Rows();
  return rows;
}
}  // namespace

const TMenuDef* Main_Menu_Table(int* count) {
  if (count) *count = int(Menu_Table_Rows().size());
  return Menu_Table_Rows().data();
}

void Build_Main_Menu(TMainMenu* menu, TForm* owner) {
  std::map<std::string, TMenuItem*> made;
  for (const TMenuDef& row : Menu_Table_Rows()) {
    auto* item = new TMenuItem(owner);
    item->SetName(row.name);
    item->SetCaption(row.caption);
    if (row.hint[0]) item->SetHint(std::string(row.caption) + "|" + row.hint);
    item->HelpContext = row.helpContext;
    TMenuItem* parent = row.parent[0] ? made.at(row.parent) : menu->Items();
    parent->Add(item);
    made[row.name] = item;
  }
  // Items kept out of the menus for the whole run: nothing shows them again.
  for (const TMenuDef& row : Menu_Table_Rows())
    if (row.flags & kNeverOffered) {
      made.at(row.name)->SetVisible(false);
      made.at(row.name)->SetEnabled(false);
    }
  Bind_Click_Handlers(
      [&made](const char* name) {
        auto it = made.find(name);
        return it == made.end() ? nullptr : it->second;
      },
      [](const char*) -> TControl* { return nullptr; });
}
