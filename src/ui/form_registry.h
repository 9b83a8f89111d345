// Which form each dialog global gets when there is a window: the
// interface framework's own forms, and those other subsystems register.
#pragma once

#include <string>
#include <vector>

#include "ui/wrapper_table.h"

class IVexaForm;

using TFormMaker = IVexaForm* (*)(int arg);
// The form maker of each FORM row of the wrapper table, and of the layer
// tree, each defined beside its form.
#define VEXA_DECLARE_FORM_MAKER(Name) IVexaForm* Make_##Name##_Form(int arg);
VEXA_FORM_DIALOGS(VEXA_DECLARE_FORM_MAKER)
VEXA_DECLARE_FORM_MAKER(LayerTree)
#undef VEXA_DECLARE_FORM_MAKER
// A later registration for the same global replaces the earlier one.
void RegisterDialogForm(const char* global, TFormMaker make);
// The form for the global, made with `arg`; null when none is known.
IVexaForm* MakeRegisteredForm(const char* global, int arg);
// Whether the window side knows a form for the global.
bool HasRegisteredForm(const char* global);
// The globals that have a form, sorted.
std::vector<std::string> RegisteredFormNames();
