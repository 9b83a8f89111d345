// What the core needs of the windowing side, behind one interface so that
// the core runs headless: message and file boxes, monitors, the wrappers it
// creates, and a trace of its own start-up and shutdown steps. The window
// layer installs its implementation before the core is built; without one
// the core answers as an unattended run would.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/messages.h"

struct tag_MONITOR_DATA;
struct tag_DXF_LAYER;

// Stand-ins for the interface wrappers the core creates.
class WMainAppDialog {
public:
  virtual ~WMainAppDialog() = default;
};
// The layer-tree window of one work area; keeps what the core asked of it.
class WLayerTreeDialog {
public:
  virtual ~WLayerTreeDialog() = default;
  virtual void Show() { visible = true; }
  virtual void Hide() { visible = false; }
  virtual HWND Get_Parent() { return parent; }
  virtual void Set_Parent(HWND p) { parent = p; }
  virtual void SetTop(int v) { top = v; }
  virtual void SetLeft(int v) { left = v; }
  virtual void SetHeight(int v) { height = v; }
  virtual void LayersList_Show() { listShown = true; }
  virtual void LayersTree_Hide() { treeShown = false; }
  virtual void AssignFont() { ++fontAssigned; }
  virtual int GetVisible() { return visible ? 1 : 0; }
  virtual void SetWidth(int v) { width = v; }
  // The help topic of the control under the pointer, or -1.
  virtual int ContextSensitiveHelp(int, HWND) { return -1; }
  virtual void LayersList_Hide() { listShown = false; }
  // Report style shows one column of names, list style several.
  virtual bool LayersList_IsListStyle() { return listStyle; }
  virtual void LayersList_SetListStyle(bool on) { listStyle = on; }
  virtual void CheckLayersList() { ++checks[0]; }
  virtual void UncheckLayersList() { ++checks[1]; }
  virtual void InvertCheckLayersList() { ++checks[2]; }
  virtual void LayersList_Set_Image(tag_DXF_LAYER* layer) { imageLayer = layer; }
  virtual void LayersTree_Show() { treeShown = true; }
  virtual void LayersTree_SetIndent(int v) { indent = v; }
  virtual void LayersTree_ShowButtons(bool on) { buttons = on; }
  virtual void LayersTree_ShowLines(bool on) { lines = on; }
  virtual void LayersTree_FullExpand() { ++expanded; }
  bool visible = false, listShown = false, treeShown = true, listStyle = false, buttons = true, lines = true;
  HWND parent = nullptr;
  int top = 0, left = 0, height = 0, width = 0, fontAssigned = 0, indent = 0, expanded = 0;
  int checks[3] = {};
  tag_DXF_LAYER* imageLayer = nullptr;
};

// The window side of one dialog or tool page. A wrapper of the core holds
// one and forwards to it; without a window side a wrapper has none.
class TVexaForm {
public:
  virtual ~TVexaForm() = default;
  // 1 for OK, anything else for Cancel or the close box.
  virtual int ShowModal() { return 0; }
  virtual void Show() {}
  virtual void Hide() {}
  virtual void Set_Parent(HWND) {}
  virtual HWND Get_Handle() { return this; }
  virtual void Set_Position(int, int) {}
  virtual void AssignFont() {}
  virtual void DoLeaveForm(int) {}
  virtual void PageClose() {}
  virtual void Update() {}
  // Any further operation of a page, by name; the answer of a query.
  virtual int Call(const char*, int) { return 0; }
  // The same with two numbers and a pointer (a layer, a node, a text).
  virtual int CallWith(const char* op, int a, int, void*) { return Call(op, a); }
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
  // False when the monitor cannot be read. A null window asks for the work
  // area of the primary monitor.
  virtual bool MonitorData(HWND window, tag_MONITOR_DATA* data);
  // Null when the wrapper cannot be made (the core runs on without it).
  virtual WMainAppDialog* CreateMainForm();
  virtual WLayerTreeDialog* CreateLayerTreeDialog();
  virtual void StatusText(const char* text);
  // The form of the dialog held in the global `name`; null when the window
  // side has none. May throw when the form cannot be made.
  virtual TVexaForm* CreateForm(const char* name);
  // The message dialog: 1 when confirmed (OK or Yes), else 0; the "Do NOT
  // display this message again" box is offered when showNoDisplayBox is set
  // and its state returned in *noDisplayAgain.
  virtual int MessageDialog(const char* text, const char* title, int style, bool showNoDisplayBox,
                            int* noDisplayAgain);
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
  // Open box with multiple selection: the chosen full paths.
  virtual bool OpenFileBoxMulti(const char* title, const char* filter, int* filterIndex, const char* folder,
                                std::vector<std::string>* paths);
  // Starts a program with an argument vector; no shell. False when it could not start.
  virtual bool StartProgram(const char* path, const char* const* argv);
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
