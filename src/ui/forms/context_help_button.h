// The "ContextHelp" speed button every dialog has: the first click starts
// context help, the next resets the controls from the core and ends it.
#pragma once

#include <functional>

class TForm;
class TVexaBase;

// `reset` (may be empty) puts the controls back from the core before help ends.
void Wire_Context_Help(TForm* form, TVexaBase& core, std::function<void()> reset);
