// Small operations of the main form that are not plain command handlers:
// the avatar page's grouped enabling, the hint hook, the context-help button
// and the start of a press-and-drag on a main-form button.
#pragma once

#include <string>

#include "mainwindow/menu_state.h"

class TSpeedButton;

// Menus, save items and 22 buttons on or off together while an animation plays.
void Av_Button_Enabled(TVexaBase& core, const TMainControls& controls, int enable);
// The twelve work-area buttons: all on (mode 0), or those the avatar page can use.
void Document_Buttons_Enabled(TVexaBase& core, const TMainControls& controls, int mode);
// The status-bar text for the current hint: its long part.
std::string Display_Hint_Text(const std::string& hint);
// The context-help button: starts or stops context help, or, while the
// toolbars are customised, picks its own slot. `refresh` is the form's menu
// refresh. Started for F1 (`onePick`), the mode ends after one topic.
void Context_Help1_Click(const std::function<void()>& refresh, bool onePick = false);
void Set_Special_Button(TSpeedButton* button, int id);
