// Small pieces the dialogs of reading, saving and merging share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/vcl/vcl.h"
#include "ui/forms/context_help_button.h"

class TVexaBase;

struct TFormTopic {
  const char* control;
  int topic;
};

// The help topic of the control whose window is given, -1 for none.
int Topic_For_Window(TForm* form, const TFormTopic* topics, size_t count, HWND window);

// A number typed with the user's decimal mark; `fallback` when the text is
// no number.
double User_Number(const String& text, double fallback);
// A whole number typed in a box; `fallback` when the text is no whole number.
int User_Integer(const String& text, int fallback);
// A count with ',' between the thousands.
std::string Thousands(int64_t n);

// A radio button that stores `value` into a setting of the core.
using TCoreField = int* (*)(TVexaBase&);
struct TFormRadio {
  const char *name, *caption, *hint, *group;
  int value, topic;
  TCoreField field;
};
// Makes the buttons in their groups, one under the other by value; a click
// stores the value unless context help is on.
void Make_Radio_Rows(TForm* form, const TFormRadio* rows, size_t count, TVexaBase& core);
// Checks in each group (consecutive rows) the button of the value its
// setting holds; the group's last button also stands for any other value.
void Check_Radio_Rows(TForm* form, const TFormRadio* rows, size_t count, TVexaBase& core);

// The topic of the row whose control has the window, else `topic`.
template <class Row>
int Row_Topic(TForm* form, const Row* rows, size_t count, HWND window, int topic) {
  for (size_t i = 0; i < count; ++i)
    if (form->Find<TWinControl>(rows[i].name)->Handle() == window) topic = rows[i].topic;
  return topic;
}

// A docked page has no close box of its own: Escape in any of its controls
// presses `button`, the page's way out.
void Escape_Presses(TForm* page, TSpeedButton* button);

// A click in context-help mode shows `topic` instead (then runs `after`);
// in customise mode it does nothing. True when the click is taken so.
bool Help_Takes_Click(TVexaBase& core, int topic, const std::function<void()>& after = {});
