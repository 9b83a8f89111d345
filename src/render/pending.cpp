// Stand-ins for services of other subsystems that the renderer calls and
// whose owners have not landed in this tree. Each keeps its name and call;
// none pretends to have done its work.
#include <string>

#include "app/vexabase.h"

// The main window's filmstrip timer.
void TVexaBase::StartFilmstripTimer() { VexaUi()->Event("StartFilmstripTimer"); }

// Context help and the value buttons belong to the interface framework.
void TVexaBase::StartContextHelp() {
  helpMode = 1;
  VexaUi()->Event("StartContextHelp");
}
void TVexaBase::MainForm_DoContextSensitiveHelp(int topic) {
  std::string e = "MainForm_DoContextSensitiveHelp " + std::to_string(topic);
  VexaUi()->Event(e.c_str());
}
void TVexaBase::ScrollButton_Capture(void*, int) { VexaUi()->Event("ScrollButton_Capture"); }
void TVexaBase::Do_ScrollButton_Move() { VexaUi()->Event("Do_ScrollButton_Move"); }
void TVexaBase::Do_ScrollButton_Stop() {
  VexaUi()->Event("Do_ScrollButton_Stop");
  scrollButtonId = 0;
}

