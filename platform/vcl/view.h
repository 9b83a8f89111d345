// The seam between the control models and the toolkit (private to
// platform/vcl). Nothing here names the toolkit; toolkit.cpp implements it.
#pragma once

class TControl;
class TForm;
class TFont;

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
// Handles what the display has pending without waiting.
void DisplayCheck();
// Sleeps in the toolkit until an event, a wake or the time runs out.
void DisplayWait(double seconds);
// Text metrics; only called with a display.
int MeasureText(TFont& font, const char* text);
int FontHeight(TFont& font);

// For the display tests: what the widgets show, and real X events sent to
// our own windows (they arrive through the display like a user's).
bool WindowShown(TForm* form);
int WidgetValue(TControl* c);           // check state, item, page or position shown
TControl* WidgetParentOwner(TControl* c);  // whose group holds the control's widget
bool SendDisplayClick(TControl* c);      // left press and release in its middle
bool SendDisplayKey(TForm* form, unsigned keysym);
bool SendDisplayClose(TForm* form);      // the window manager's close request

}  // namespace vclview
