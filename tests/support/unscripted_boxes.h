// For tests that run the real forms in their own process: a modal box that
// no step of the test answers would wait for a user who is not there. While
// a TUnscriptedBoxesFail lives, such a box fails the test at once, naming
// it, and is cancelled. Scripts the test sets for a form class still answer
// their forms.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/vexabase.h"
#include "platform/vcl/forms.h"

class TUnscriptedBoxesFail {
public:
  TUnscriptedBoxesFail() {
    Application->SetModalScript("*", [](TForm& form) {
      std::string what = form.ClassName().str() + " \"" + form.Caption().str() + "\"";
      // The program's own message box shows the core's message text.
      if (form.ClassName() == "TMsgBoxDialog" && vexa) what += ": " + std::string(vexa->msgText);
      ADD_FAILURE() << "a box the test did not expect: " << what;
      return int(mrCancel);
    });
  }
  ~TUnscriptedBoxesFail() { Application->SetModalScript("*", nullptr); }
  TUnscriptedBoxesFail(const TUnscriptedBoxesFail&) = delete;
  TUnscriptedBoxesFail& operator=(const TUnscriptedBoxesFail&) = delete;
};
