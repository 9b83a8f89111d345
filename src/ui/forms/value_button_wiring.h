// The four handlers of a press-and-drag value button: a click shows its help
// topic in context-help mode; a left press starts the drag (when `ready`
// allows it and the toolbar is not being arranged), then moves and the
// release go to the core's value-button machinery.
#pragma once

#include <functional>

class TSpeedButton;
class TVexaBase;

// `help` shows a topic; `ready` (may be empty) says whether the button may
// act now; `pressed` (may be empty) runs once the drag has started.
void Wire_Value_Button(TSpeedButton* button, TVexaBase& core, int id, int topic, std::function<void(int)> help,
                       std::function<bool()> ready = {}, std::function<void()> pressed = {});
