// Which form each dialog global gets when there is a window: the
// interface framework's own forms, and those other subsystems register.
#pragma once

#include <string>
#include <vector>

class IVexaForm;

using TFormMaker = IVexaForm* (*)(int arg);
// A later registration for the same global replaces the earlier one.
void RegisterDialogForm(const char* global, TFormMaker make);
// The form for the global, made with `arg`; null when none is known.
IVexaForm* MakeRegisteredForm(const char* global, int arg);
// Whether the window side knows a form for the global.
bool HasRegisteredForm(const char* global);
// The globals that have a form, sorted.
std::vector<std::string> RegisteredFormNames();
