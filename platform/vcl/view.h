// The seam between the control models and the toolkit (private to
// platform/vcl). Nothing here names the toolkit; the toolkit_*.cpp files
// implement it.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class TControl;
class TForm;
class TFont;
using TCursor = int;
class IDialogServices;
class TGLPanel;

namespace vclview {

// A realised control's widget. Sync copies the model's whole state into it.
class View {
public:
  virtual ~View() = default;
  virtual void Sync() = 0;
  // Paint now, not at the next pass of the loop.
  virtual void Flush() = 0;
  virtual void Raise() {}
  // Scroll position of a form's client as the user left it.
  virtual void ScrollPos(int& x, int& y) const { x = y = 0; }
  // Trees: the node at client (x, y) and the hit-test answer as drawn
  // (false: the view cannot tell, the model's layout applies).
  virtual bool HitTest(int x, int y, void*& node, unsigned& hit) const { (void)x; (void)y; node = nullptr; hit = 0; return false; }
  // Lists: the row at client y as drawn (-1: none).
  virtual bool RowAt(int y, int& row) const { (void)y; row = -1; return false; }
};

bool OpenDisplay();
bool DisplayOpen();
// Makes widgets for the form and everything in it (forms docked in it too)
// and shows or hides its window to match the model.
void RealizeForm(TForm* form);
// The control's place in the tree changed: move its widget to the new
// parent's, make it when the new parent is realised, drop it otherwise.
void Reparented(TControl* c);
// Frees the control's widget and its children's (the control is going away
// or leaving every realised parent).
void DestroyView(TControl* c);
void SetModal(TForm* form, bool modal);
// Window states as TWindowState numbers. Apply asks the window manager
// (iconify, maximise); Shown reports what it did, `requested` where it says nothing.
void ApplyWindowState(TForm* form, int state);
int ShownWindowState(TForm* form, int requested);
// Handles what the display has pending without waiting.
void DisplayCheck();
// Sleeps in the toolkit until an event, a wake or the time runs out.
void DisplayWait(double seconds);
// Text metrics; only called with a display.
int MeasureText(TFont& font, const char* text);
int FontHeight(TFont& font);

// The pointer and the screen. screen.cpp reaches them only through the
// table OpenDisplay hands it, so a program that never opens a display (the
// converter) links no toolkit for its screen.
struct ScreenCalls {
  void (*pointerPos)(int& x, int& y);
  void (*warpPointer)(int x, int y);  // nothing where the display cannot
  void (*hidePointer)(bool hidden);
  void (*applyScreenCursor)();        // Screen's cursor on every shown window
  int (*monitorCount)();
  // The default visual: a colour map to manage (palette), bits per pixel, map size.
  void (*displayCaps)(bool& palette, int& bitsPixel, int& mapSize);
  void (*monitorRects)(int i, int& bl, int& bt, int& br, int& bb, int& wl, int& wt, int& wr, int& wb);
  void (*frameExtents)(int& left, int& top, int& right, int& bottom);
};
// The frame the window manager puts around a top-level window (thickness of
// each side; all 0 without a manager). Asked once, then remembered.
void FrameExtents(int& left, int& top, int& right, int& bottom);
// Defined in screen.cpp; OpenDisplay sets it once the display is open.
void SetScreenCalls(const ScreenCalls* calls);

// The system clipboard (clipbrd.cpp asks only with a display open).
bool ClipboardHasText();
bool ClipboardHasImage();
bool ClipboardText(std::string& out);     // waits a little for the owner
void ClipboardSetText(const std::string& text);
bool ClipboardImage(std::vector<unsigned char>& rgb, int& w, int& h);
void ClipboardSetImage(const std::vector<unsigned char>& rgb, int w, int h);
bool ClipboardOwned();  // the program still owns the clipboard

// The GL window of a realised GL host panel; null before it is realised.
TGLPanel* GLPanelOf(const TControl* c);

// The display's dialog boxes (null when they cannot be shown).
IDialogServices* DisplayDialogs();

// The drop-down list now open, for tests: its place on the screen, its
// rows shown at once, its items, the first row shown and the highlighted one.
struct ListPopupState {
  int x = 0, y = 0, w = 0, h = 0;
  int rows = 0, count = 0, top = 0, current = -1;
};
bool ShownListPopup(ListPopupState& out);

// For the display tests: what the widgets show, and real X events sent to
// our own windows (they arrive through the display like a user's).
bool WindowShown(TForm* form);
int WidgetValue(TControl* c);           // check state, item, page, position shown, an edit's cursor
TControl* WidgetParentOwner(TControl* c);  // whose group holds the control's widget
bool SendDisplayClick(TControl* c);      // left press and release in its middle
bool SendDisplayKey(TForm* form, unsigned keysym);
bool SendDisplayClose(TForm* form);      // the window manager's close request
// Left press in the control's middle, moves by (dx, dy) in steps, release there.
bool SendDisplayDrag(TControl* c, int dx, int dy);
// The same with `button` (1 left, 2 middle, 3 right), Ctrl held when asked,
// and the pointer itself moved along (for drags that follow the pointer).
bool SendDisplayPointerDrag(TControl* c, int dx, int dy, int button, bool ctrl);
// The pointer moved to rest over the control's middle, no button held.
bool SendDisplayHover(TControl* c);
// The tip the toolkit shows (or will show once the pointer rests) for the
// control under the pointer; empty when none.
std::string PendingTip();
// Drops the text/uri-list on the form's window through the toolkit's drag and drop.
bool SendDisplayDrop(TForm* form, const char* uriList);
TCursor WindowCursor(TForm* form);       // the cursor last put on the window
int MenuRebuilds(TForm* form);           // times the menu bar was rebuilt

// How a realised control draws, in its window's coordinates (for the look
// tests). Heights are the line heights of the fonts the widget draws with.
struct DrawnLook {
  int x = 0, y = 0, w = 0, h = 0;              // the widget
  int textHeight = 0;                          // its own caption or text
  std::vector<int> itemHeights;                // rows, items, menu entries, radio buttons
  int textX = 0, textY = 0, textW = 0, textH = 0;  // labels and framed captions as drawn
  int frameTop = 0;                            // group boxes: the frame's top line
  int tabStrip = 0;                            // page controls: strip height, < 0 at the bottom
};
bool Look(TControl* c, DrawnLook& out);

// The dialog check, from the widgets as drawn: every shown control inside
// its parent's client area (a scrolling form aside), no two shown siblings
// overlapping, every caption and label fitting its control at its font
// (controls that scroll aside), every button showing a caption or a
// picture. One line per fault, naming the control; empty when none.
std::vector<std::string> LayoutFaults(TForm* form);
// Every control's drawn place in its window, keyed by the control.
std::vector<std::pair<TControl*, std::array<int, 4>>> DrawnPlaces(TForm* form);
// Left press and release on tab `visibleIndex` of the page control as drawn.
bool SendDisplayTabClick(TControl* pageControl, int visibleIndex);
// Left press and release at (x, y) of the form's window.
bool SendDisplayClickAt(TForm* form, int x, int y);
// An open menu or another grab holds the pointer and keys.
bool InputGrabbed();
// The menu bar title at `index` of the form's window: its middle, false when none.
bool MenuTitlePlace(TForm* form, int index, int& x, int& y);
// The title that the form's menu bar highlights in keyboard mode (F10, or
// Alt alone), counted among the shown titles; -1 when the bar is not in it.
int MenuKeyboardTitle(TForm* form);
// For menu tests: after `seconds`, an open menu still holding the input is
// closed, and MenuForcedClosed answers true from then on (until the next call).
// `whileOpen` runs just before, inside the open menu's loop.
void CloseMenusAfter(double seconds, std::function<void()> whileOpen = {});
bool MenuForcedClosed();
// For window tests: runs `action` once after `seconds`, inside whatever loop
// the toolkit runs then (an open menu's too), so that a hand's keys come
// after what that loop shows.
void RunAfter(double seconds, std::function<void()> action);
// Whether the toolkit's file chooser would list `fileName` under the
// toolkit pattern (see ToolkitFilter); needs no display.
bool ToolkitPatternMatches(const std::string& pattern, const std::string& fileName);
// The name the running window manager gives itself ("" when none runs).
std::string WindowManagerName();
// The window manager offers to close the form's window (it draws a close box).
bool WindowCanClose(TForm* form);
// Asks the window manager to close the form's window, as its close box does.
bool SendWindowManagerClose(TForm* form);
// The window is on the screen where the toolkit has it: mapped (framed and
// placed by the window manager when one runs) and its move taken in.
bool WindowPlaced(TForm* form);
// The X server sends the keys to the form's window (it has the input focus).
bool WindowHasFocus(TForm* form);
// The first row a list box or list view shows (-1 for another control).
int ListTopRow(TControl* list);
// The window's frame-less place on the screen.
bool WindowRect(TForm* form, int& x, int& y, int& w, int& h);
// Where point (x, y) of the control's client area lies on the screen, as the
// X server places the control's window (false when it is not shown).
bool ScreenPoint(TControl* c, int x, int y, int& screenX, int& screenY);

// For the control gallery: the form's window drawn into rows of w*3 bytes RGB
// (drawn afresh, so windows over it do not show).
bool CaptureForm(TForm* form, std::vector<unsigned char>& rgb, int& w, int& h);
// What the display shows of the form's window, windows stacked over parts
// of it (an OpenGL view, panels above that) as they are stacked.
bool CaptureShown(TForm* form, std::vector<unsigned char>& rgb, int& w, int& h);
// What the screen shows where the form's window is, other programs' windows
// and open menus over it included.
bool CaptureScreenOver(TForm* form, std::vector<unsigned char>& rgb, int& w, int& h);
// A left click at point (x, y) of that picture, handed over as the window
// system hands one over: to the form's window, which passes it on.
bool ClickShown(TForm* form, int x, int y);

}  // namespace vclview
