// What the core needs of the windowing side, behind one interface so that
// the core runs headless: message and file boxes, monitors, the wrappers it
// creates, and a trace of its own steps for tests. The window
// layer installs its implementation before the core is built; without one
// the core answers as an unattended run would.
#pragma once

#include <string>
#include <vector>

#include "platform/vcl/message_box_codes.h"
#include "platform/win32/messages.h"

struct tag_MONITOR_DATA;
struct tag_DXF_LAYER;

class IVexaForm;

class TVexaUi {
public:
  virtual ~TVexaUi() = default;
  // Returns 1 for OK, 6 for Yes, 7 for No; style bit 4 asks Yes/No.
  virtual int MessageBox(const char* text, const char* title, int style);
  // False when the user cancels; `path` holds the chosen name.
  virtual bool OpenFileBox(const char* title, const char* filter, int* filterIndex, std::string* path);
  virtual bool SaveFileBox(const char* title, const char* filter, int* filterIndex, std::string* path);
  virtual int MonitorCount();
  // False when the monitor cannot be read. A null window asks for the work
  // area of the primary monitor.
  virtual bool MonitorData(HWND window, tag_MONITOR_DATA* data);
  virtual void StatusText(const char* text);
  // The form of the dialog held in the global `name` ("LayerTreeDlg" for a
  // work area's layer tree window); `arg` is the message box's check-box
  // switch. Null when the window side has none. May throw when the form
  // cannot be made.
  virtual IVexaForm* CreateForm(const char* name, int arg);
  // The colour picker: false when it could not be made; colour as 0x00BBGGRR.
  // custom holds the sixteen custom colour texts in and out.
  virtual bool ColorDialog(int* colour, std::string custom[16]);
  // The folder browser: false on cancel.
  virtual bool BrowseFolder(const char* start, std::string* folder);
  // The save box calls back when its type changes: index 0-based, the name
  // to show comes back.
  using TypeChangeHook = void (*)(int index, const char* openedName, std::string* shownName);
  virtual bool SaveFileBoxHooked(const char* title, const char* filter, int* filterIndex, std::string* path,
                                 TypeChangeHook hook, const char* openedName);
  // Open box: the chosen full paths. `options` are the open box's bits: 1
  // several files, 2 the file must exist, 4 no read-only box, 0x20 the
  // folder must exist.
  virtual bool OpenFileBoxMulti(const char* title, const char* filter, int* filterIndex, const char* folder,
                                std::vector<std::string>* paths, unsigned options);
  // Starts a program with an argument vector; no shell. False when it could not start.
  virtual bool StartProgram(const char* path, const char* const* argv);
  // Waits at most `waitMs` for the program StartProgram started last to end:
  // its exit status, or -1 when it still runs (it is reaped later) or none
  // was started.
  virtual int WaitProgram(int waitMs);
  // A record for tests of what the core did, named as the core routine that
  // did it: its construction and shutdown steps, the calls it makes into the
  // main form, the renderer and the view. The window side does nothing with
  // it; anything the window must do is a call of its own.
  virtual void Trace(const char* step);
};

TVexaUi* VexaUi();
// Null restores the headless default. The caller keeps ownership.
void SetVexaUi(TVexaUi* ui);
inline void Core_Trace(const char* step) { VexaUi()->Trace(step); }
