// A hand on the mouse and the keyboard for window tests: events made by the
// X server's test extension, so the server routes them to whatever window is
// under the pointer or has the focus, as it does a user's input.
#pragma once

#include <string>

namespace xtest {

// The wheel's steps come as presses of buttons 4 (up) and 5 (down).
enum Button { kLeft = 1, kMiddle = 2, kRight = 3, kWheelUp = 4, kWheelDown = 5 };
enum Modifier { kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4 };

class TInput {
public:
  TInput();
  ~TInput();
  TInput(const TInput&) = delete;
  TInput& operator=(const TInput&) = delete;
  // False without a display or without the test extension.
  bool Ready() const { return display_ != nullptr; }
  // Root-window pixels.
  void MoveTo(int x, int y);
  void Press(Button b);
  void Release(Button b);
  // Holds or lets go of Shift, Ctrl and Alt (kNone lets go of all).
  void Hold(int modifiers);
  // One key by its X key name ("Return", "Escape", "a", "F2"), with the
  // modifiers held around it.
  void Key(const char* keyName, int modifiers = kNone);
  // Types printable ASCII text, Shift where a character needs it.
  void Type(const std::string& text);
  // Waits until the server has taken every event sent so far.
  void Sync();
  // Where a shown window named `title` lies on the screen, waiting for it up
  // to `seconds`; false when none shows. Boxes that run their own loop (the
  // file chooser) are found this way by a hand working from another thread.
  bool Find_Window(const std::string& title, double seconds, int& x, int& y, int& w, int& h);
  // How many windows that no window manager frames (menus, drop-down lists)
  // show on the screen now.
  int Popups_Shown();

private:
  bool Walk_Ready();
  void SendKey(unsigned code, bool down);
  void* display_ = nullptr;
  void* walk_ = nullptr;  // the window walk's own connection
  unsigned long root_ = 0;
  int held_ = kNone;
};

}  // namespace xtest
