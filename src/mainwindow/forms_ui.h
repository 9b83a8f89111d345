// What the core needs of the windowing side when there is a window: boxes
// through the dialog services, the screen's monitors, and the forms the
// subsystems registered for the dialog globals.
#pragma once

#include "app/ui_bridge.h"

class TFormsUi : public TVexaUi {
 public:
  int MessageBox(const char* text, const char* title, int style) override;
  bool OpenFileBox(const char* title, const char* filter, int* filterIndex, std::string* path) override;
  bool SaveFileBox(const char* title, const char* filter, int* filterIndex, std::string* path) override;
  bool SaveFileBoxHooked(const char* title, const char* filter, int* filterIndex, std::string* path,
                         TypeChangeHook hook, const char* openedName) override;
  bool OpenFileBoxMulti(const char* title, const char* filter, int* filterIndex, const char* folder,
                        std::vector<std::string>* paths, unsigned options) override;
  int MonitorCount() override;
  bool MonitorData(HWND window, tag_MONITOR_DATA* data) override;
  IVexaForm* CreateForm(const char* name, int arg) override;
  bool ColorDialog(int* colour, std::string custom[16]) override;
  bool BrowseFolder(const char* start, std::string* folder) override;
  void StatusText(const char* text) override;
};

// Every dialog subsystem's forms registered for their globals.
void Register_All_Forms();
