/*
 * Wires the button as a toggle on the core's helpMode; the handler keeps a reference to the core,
 * which must outlive it.
 */
#include "ui/forms/context_help_button.h"

#include "app/vexabase.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "ui/ui_part.h"

void Wire_Context_Help(TForm* form, TVexaBase& core, std::function<void()> reset) {
  form->Find<TSpeedButton>("ContextHelp")->OnClick = [&core, reset](TObject*) {
    if (!core.helpMode) return core.Ui().StartContextHelp();
    if (reset) reset();
    core.Ui().StopContextHelp();
  };
}
