/*
 * Keeps one map from a dialog global's name to the function that makes its form. The map starts
 * with three makers, and registration, lookup and listing all go through it.
 */
#include "ui/form_registry.h"

#include <map>
#include <string>

#include "platform/vcl/forms.h"
#include "ui/forms/msgbox_dialog.h"
#include "ui/forms/msghelp_dialog.h"
#include "ui/forms/toolpalette_dialog.h"

IVexaForm* Make_MsgBox_Form(int arg) { return new TMsgBoxDialog(Application, arg); }
IVexaForm* Make_MsgHelp_Form(int) { return new TMsgHelpDialog(Application); }
IVexaForm* Make_ToolPalette_Form(int) { return new TToolPaletteDialog(Application); }

namespace {
std::map<std::string, TFormMaker>& Registry() {
  // Built on the first call, so a registration made during another file's static initialisation
  // still finds the built-in makers in place.
  static std::map<std::string, TFormMaker> makers = {
      {"MsgBoxDlg", Make_MsgBox_Form},
      {"MsgHelpDlg", Make_MsgHelp_Form},
      {"ToolPaletteDlg", Make_ToolPalette_Form},
  };
  return makers;
}
}  // namespace

void RegisterDialogForm(const char* global, TFormMaker make) {
  // A null maker is stored too; the lookups then treat that name as having no form.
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
  // The map iterates in key order, which gives the sorted result.
  for (const auto& [name, make] : Registry())
    if (make) names.push_back(name);
  return names;
}
