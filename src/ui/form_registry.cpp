#include "ui/form_registry.h"

#include <map>
#include <string>

#include "platform/vcl/forms.h"
#include "ui/forms/msgbox_dialog.h"
#include "ui/forms/msghelp_dialog.h"
#include "ui/forms/toolpalette_dialog.h"

namespace {
std::map<std::string, TFormMaker>& Registry() {
  static std::map<std::string, TFormMaker> makers = {
      {"MsgBoxDlg", [](int arg) -> IVexaForm* { return new TMsgBoxDialog(Application, arg); }},
      {"MsgHelpDlg", [](int) -> IVexaForm* { return new TMsgHelpDialog(Application); }},
      {"ToolPaletteDlg", [](int) -> IVexaForm* { return new TToolPaletteDialog(Application); }},
  };
  return makers;
}
}  // namespace

void RegisterDialogForm(const char* global, TFormMaker make) {
  if (global) Registry()[global] = make;
}

IVexaForm* MakeRegisteredForm(const char* global, int arg) {
  if (!global) return nullptr;
  auto it = Registry().find(global);
  return it == Registry().end() || !it->second ? nullptr : it->second(arg);
}

bool HasRegisteredForm(const char* global) {
  if (!global) return false;
  auto it = Registry().find(global);
  return it != Registry().end() && it->second;
}

std::vector<std::string> RegisteredFormNames() {
  std::vector<std::string> names;
  for (const auto& [name, make] : Registry())
    if (make) names.push_back(name);
  return names;
}
