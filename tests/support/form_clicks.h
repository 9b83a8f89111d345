// What dialog tests do to a form: read a box, click a control.
#pragma once

#include <string>

#include "platform/vcl/simulate.h"

template <class D>
std::string Text(D& d, const char* name) {
  return d.template Find<TEdit>(name)->Text().str();
}
template <class D>
void Click(D& d, const char* name) {
  Simulate::Click(d.template Find<TControl>(name));
}
