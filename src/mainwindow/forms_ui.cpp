/*
 * Carries the core's requests for boxes, monitors, forms and status text to the windowing library.
 * The box methods turn plain pointers into a request, run it through the dialog services and write
 * the answer back through those pointers that are not null. The simple open and save calls are
 * thin layers over the fuller ones, so a change to the latter affects both. Forms come from a
 * registry keyed by dialog name, which has to be filled before CreateForm can find them there.
 */
#include "mainwindow/forms_ui.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/dialog_globals.h"
#include "app/vexabase.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/screen.h"
#include "ui/button_pictures.h"
#include "ui/form_registry.h"
#include "ui/main_form.h"

// Every form of the wrapper table, each made by the maker beside it.
void Register_All_Forms() {
  Install_Button_Pictures();
// The table's entry Name becomes two things: the registry key with Dlg added, and the maker's
// function name. LayerTree, for example, gives the key LayerTreeDlg and the maker
// Make_LayerTree_Form.
#define VEXA_REGISTER_FORM(Name) RegisterDialogForm(#Name "Dlg", Make_##Name##_Form);
  VEXA_FORM_DIALOGS(VEXA_REGISTER_FORM)
  VEXA_REGISTER_FORM(LayerTree)
#undef VEXA_REGISTER_FORM
}

int TFormsUi::MessageBox(const char* text, const char* title, int style) {
  return Dialogs().MessageBox(text ? text : "", title ? title : "", UINT(style));
}

// Uses the multiple box without the multiple selection option and takes the first path. The
// caller's path is left alone on a cancel.
bool TFormsUi::OpenFileBox(const char* title, const char* filter, int* filterIndex, std::string* path) {
  std::vector<std::string> paths;
  if (!OpenFileBoxMulti(title, filter, filterIndex, nullptr, &paths, ofFileMustExist | ofPathMustExist) ||
      paths.empty())
    return false;
  if (path) *path = paths[0];
  return true;
}

bool TFormsUi::OpenFileBoxMulti(const char* title, const char* filter, int* filterIndex, const char* folder,
                                std::vector<std::string>* paths, unsigned options) {
  TFileDialogRequest req;
  // Options outside these four are dropped before the request is made.
  req.Options = options & (ofAllowMultiSelect | ofFileMustExist | ofHideReadOnly | ofPathMustExist);
  req.Filter = filter ? filter : "";
  // Filter indexes count from 1, so a caller that passes none gets the first filter.
  req.FilterIndex = filterIndex ? *filterIndex : 1;
  req.InitialDir = folder ? folder : "";
  req.Title = title && title[0] ? title : "Open";
  TFileDialogResult out;
  if (!Dialogs().OpenFile(req, out)) return false;
  if (filterIndex) *filterIndex = out.FilterIndex;
  if (paths) {
    // A result that carries just the single name is turned into a list of one, so callers need to
    // look in one place.
    if (out.Files.empty() && !out.FileName.empty()) out.Files.push_back(out.FileName);
    // The chosen files are added at the end; entries already in the caller's list stay.
    paths->insert(paths->end(), out.Files.begin(), out.Files.end());
  }
  return true;
}

bool TFormsUi::SaveFileBox(const char* title, const char* filter, int* filterIndex, std::string* path) {
  return SaveFileBoxHooked(title, filter, filterIndex, path, nullptr, nullptr);
}

bool TFormsUi::SaveFileBoxHooked(const char* title, const char* filter, int* filterIndex, std::string* path,
                                 TypeChangeHook hook, const char* openedName) {
  TFileDialogRequest req;
  req.Filter = filter ? filter : "";
  req.FilterIndex = filterIndex ? *filterIndex : 1;
  const std::string start = path ? *path : "";
  const size_t slash = start.find_last_of('/');
  // The starting path is split after its last slash: /work/part.dxf gives the folder /work/ and
  // the name part.dxf. A path with no slash is all name, and the folder stays unset.
  if (slash != std::string::npos) {
    req.InitialDir = start.substr(0, slash + 1);
    req.FileName = start.substr(slash + 1);
  } else {
    req.FileName = start;
  }
  req.Title = title && title[0] ? title : "Save As";
  if (hook) {
    // The text is copied into the callback, which then does not depend on the caller's pointer.
    const std::string opened = openedName ? openedName : "";
    // The hook names the file; it stays in the folder the box is in.
    req.OnTypeChange = [hook, opened](int index, std::string& name) {
      const size_t cut = name.find_last_of('/');
      std::string shown = cut == std::string::npos ? name : name.substr(cut + 1);
      // The box counts file types from 1 and the hook from 0, so the box's type 3 reaches the hook
      // as 2.
      hook(index - 1, opened.c_str(), &shown);
      name = (cut == std::string::npos ? std::string() : name.substr(0, cut + 1)) + shown;
    };
  }
  TFileDialogResult out;
  if (!Dialogs().SaveFile(req, out)) return false;
  if (filterIndex) *filterIndex = out.FilterIndex;
  if (path) *path = out.FileName;
  return true;
}

int TFormsUi::MonitorCount() { return Screen ? Screen->MonitorCount() : 1; }

bool TFormsUi::MonitorData(HWND window, tag_MONITOR_DATA* data) {
  if (!Screen || !data) return false;
  // With no window given, the first monitor in the screen's list is used.
  TMonitor mon = Screen->Monitors(0);
  // A window's handle is its control.
  if (window) mon = Screen->MonitorFromWindow(static_cast<TWinControl*>(window));
  // Forms are placed and sized by their client areas: the room left for
  // one once the window manager's frame is round it.
  const TRect r = Screen->ClientWorkArea(mon);
  *data = {r.Left, r.Right, r.Top, r.Bottom, r.Height(), r.Width(), mon.Primary ? 1 : 0};
  return true;
}

// Registered makers come first; a name they yield no form for goes to the base class.
IVexaForm* TFormsUi::CreateForm(const char* name, int arg) {
  if (IVexaForm* form = MakeRegisteredForm(name, arg)) return form;
  return TVexaUi::CreateForm(name, arg);
}

// Custom colours travel as "ColorA=BBGGRR" texts, one per slot.
bool TFormsUi::ColorDialog(int* colour, std::string custom[16]) {
  // False means only that no colour was passed in. A cancel returns true as well, so a caller has
  // to compare the colour to learn whether it changed.
  if (!colour) return false;
  std::array<TColor, 16> slots{};
  for (int i = 0; i < 16 && custom; ++i) {
    // The digits after the equals sign are read as hexadecimal: ColorA=0000FF puts 255, pure red,
    // in slot 0. A text without the sign gives 0.
    const size_t eq = custom[i].find('=');
    slots[size_t(i)] = TColor(std::strtol(eq == std::string::npos ? "0" : custom[i].c_str() + eq + 1, nullptr, 16));
  }
  TColor c = *colour;
  // A cancelled box keeps the colour as it was.
  if (!Dialogs().PickColor(c, slots)) return true;
  *colour = c;
  for (int i = 0; i < 16 && custom; ++i) {
    char text[16];
    // Slots 0 to 15 become the letters A to P. The mask keeps six digits, so the text is 13
    // characters long and fits the buffer with its closing zero.
    std::snprintf(text, sizeof text, "Color%c=%06X", 'A' + i, unsigned(slots[size_t(i)]) & 0xFFFFFFu);
    custom[i] = text;
  }
  return true;
}

bool TFormsUi::BrowseFolder(const char* start, std::string* folder) {
  std::string chosen;
  if (!Dialogs().BrowseFolder(start ? start : "", "Browse For Folder", chosen)) return false;
  if (folder) *folder = chosen;
  return true;
}

void TFormsUi::StatusText(const char* text) {
  if (MainForm) MainForm->Set_StatusBar1_SimpleText(text);
}
