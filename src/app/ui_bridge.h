// What the core needs of the windowing side, behind one interface so that
// the core runs headless: message and file boxes, monitors, the wrappers it
// creates, and a trace of its own start-up and shutdown steps. The window
// layer installs its implementation before the core is built; without one
// the core answers as an unattended run would.
#pragma once

#include <string>

#include "platform/win32/messages.h"

struct tag_MONITOR_DATA;

// Stand-ins for the interface wrappers the core creates.
class WMainAppDialog {
public:
  virtual ~WMainAppDialog() = default;
};
class WLayerTreeDialog {
public:
  virtual ~WLayerTreeDialog() = default;
};

// The program's own font object (name, size, style, colour).
class TMy_Font {
public:
  std::string Name;
  int Size = 0;
  int Height = 0;
  int Charset = 0;
  int Pitch = 0;
  bool Bold = false;
  bool Underline = false;
  int Color = 0;
  void Assign(const TMy_Font& o) { *this = o; }
};

class TVexaUi {
public:
  virtual ~TVexaUi() = default;
  // Returns 1 for OK, 6 for Yes, 7 for No; style bit 4 asks Yes/No.
  virtual int MessageBox(const char* text, const char* title, int style);
  // False when the user cancels; `path` holds the chosen name.
  virtual bool OpenFileBox(const char* title, const char* filter, int* filterIndex, std::string* path);
  virtual bool SaveFileBox(const char* title, const char* filter, int* filterIndex, std::string* path);
  virtual int MonitorCount();
  // False when the monitor cannot be read.
  virtual bool MonitorData(HWND window, tag_MONITOR_DATA* data);
  // Null when the wrapper cannot be made (the core runs on without it).
  virtual WMainAppDialog* CreateMainForm();
  virtual WLayerTreeDialog* CreateLayerTreeDialog();
  virtual void StatusText(const char* text);
  // Calls the core makes into the main form, the renderer and the view,
  // named as the core method that made them.
  virtual void Event(const char* what);
  // Steps of the core's construction and shutdown, in order.
  virtual void Trace(const char* step);
};

TVexaUi* VexaUi();
// Null restores the headless default. The caller keeps ownership.
void SetVexaUi(TVexaUi* ui);
inline void Core_Trace(const char* step) { VexaUi()->Trace(step); }
