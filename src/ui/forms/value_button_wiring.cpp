/*
 * Installs a button's click, press, move and release handlers. The press stores `id` in the shared
 * scrollButtonId, and moves and the release act only while it still matches, so other buttons'
 * drags are ignored. The handlers keep a reference to `core`, which must outlive them.
 */
#include "ui/forms/value_button_wiring.h"

#include "app/vexabase.h"
#include "platform/vcl/buttons.h"
#include "ui/ui_part.h"

void Wire_Value_Button(TSpeedButton* b, TVexaBase& core, int id, int topic, std::function<void(int)> help,
                       std::function<bool()> ready, std::function<void()> pressed) {
  // `ready` is asked again at each event, and an empty one means the button may act.
  auto may = [&core, ready] { return !core.helpMode && (!ready || ready()); };
  b->OnClick = [&core, help, topic](TObject*) {
    if (core.helpMode && help) help(topic);
  };
  b->OnMouseDown = [&core, b, id, may, pressed](TObject*, TMouseButton button, TShiftState, int, int) {
    if (!may() || button != mbLeft || core.customiseMode) return;
    core.Ui().ScrollButton_Capture(b, 0);
    core.Ui().scrollButtonId = id;
    if (pressed) pressed();
  };
  b->OnMouseMove = [&core, id, may](TObject*, TShiftState, int, int) {
    if (may() && core.Ui().scrollButtonId == id) core.Ui().Do_ScrollButton_Move();
  };
  b->OnMouseUp = [&core, id, may](TObject*, TMouseButton, TShiftState, int, int) {
    if (may() && core.Ui().scrollButtonId == id) core.Ui().Do_ScrollButton_Stop();
  };
}
