// A recording window side that also answers the view's events, for tests
// that draw before the view controller is in the tree.
#pragma once

#include "support/fake_ui.h"
#include "support/view_stand_in.h"

class ViewUi : public FakeUi {
public:
  void Event(const char* what) override {
    FakeUi::Event(what);
    Answer_View_Event(vexa, what);
  }
};
