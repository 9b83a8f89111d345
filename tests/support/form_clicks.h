// What dialog tests do to a form: read a box, click a control.
#pragma once

#include <string>

#include "platform/vcl/simulate.h"
#include "platform/win32/messages.h"
#include "ui/forms/number_boxes.h"

template <class D>
std::string Text(D& d, const char* name) {
  return d.template Find<TEdit>(name)->Text().str();
}
template <class D>
void Click(D& d, const char* name) {
  Simulate::Click(d.template Find<TControl>(name));
}
// Text typed into box `name` as the user types it, then Return where the
// box shows; a box on a sheet not shown is taken as a click elsewhere takes it.
template <class D>
void Type_And_Enter(D& d, const char* name, const char* text) {
  TEdit* e = d.template Find<TEdit>(name);
  e->SetText(text);
  e->SetModified(true);
  if (e->Showing())
    Simulate::PressKey(e, VK_RETURN);
  else
    Take_Changed_Boxes(&d);
}
