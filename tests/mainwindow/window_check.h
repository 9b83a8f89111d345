// What the checks that start the main window on a display of their own
// (the dialog check, the click check, the pointer check) share.
#pragma once

#include <cstdlib>
#include <functional>
#include <string>

#include "app/ui_bridge.h"
#include "app/vexabase.h"
#include "mainwindow/app_form.h"
#include "model/records.h"
#include "platform/vcl/vcl.h"
#include "platform/vcl/view.h"

// Runs the loop for a while (the main window's idle handler included).
inline void Pump_Window_Loop(double seconds) {
  TTimer beat(nullptr);
  beat.SetInterval(20);
  beat.OnTimer = [](TObject*) {};
  const double end = TApplication::Now() + seconds;
  while (TApplication::Now() < end) Application->HandleMessage();
}

// Runs the loop until `done` answers true, for `seconds` at most; false when
// the time ran out first.
inline bool Pump_Until(const std::function<bool()>& done, double seconds = 3) {
  TTimer beat(nullptr);
  beat.SetInterval(20);
  beat.OnTimer = [](TObject*) {};
  const double end = TApplication::Now() + seconds;
  while (!done()) {
    if (TApplication::Now() >= end) return false;
    Application->HandleMessage();
  }
  return true;
}

// Why the check cannot run on the started main window; "" when it can.
inline std::string Main_Window_Not_Ready(const TForm* main) {
  if (vclview::WindowManagerName().empty())
    return "no window manager runs: run through tests/tools/with_window_manager.sh";
  if (!main || !vexa) return "the main window did not start";
  if (!vexa->currentModel->firstDXF) return "the sample model was not read";
  return "";
}

// Ends a check's main window and the window side its suite set for it.
template <class Ui>
void End_Check_Window(TVexaAppForm*& main, Ui*& ui) {
  Application->ClearModalScripts();
  if (main) {
    if (vexa) main->Close_vexa();
    delete main;
    main = nullptr;
  }
  Application->ResetTerminated();
  Application->MainForm = nullptr;
  SetVexaUi(nullptr);
  delete ui;
  ui = nullptr;
  unsetenv("XDG_CONFIG_HOME");
}
