// The screen: application-wide cursor, custom cursor pictures, monitors and
// the mouse pointer. On a display the toolkit answers; without one the
// values are fixed (one 1920x1080 monitor whose work area leaves a 40-pixel
// band at the bottom) and the pointer is a remembered position. Tests put
// a fake pointer in place to drive press-and-drag code.
#pragma once

#include <map>
#include <vector>

#include "platform/vcl/controls.h"

struct TRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

// What the display can show, in the terms of a Windows device context:
// palette displays have a colour map of SizePalette entries; true-colour
// ones report NumColors -1 and no palette.
struct TDisplayCaps {
  bool Palette = false;
  int BitsPixel = 24, Planes = 1;
  int NumColors = -1, SizePalette = 0, NumReserved = 0;
};

struct TMonitor {
  int MonitorNum = 0;
  TRect BoundsRect;
  TRect WorkareaRect;
  bool Primary = false;
};

// A cursor picture: RGBA rows top-down, and the hot spot.
struct TCursorPicture {
  int Width = 0, Height = 0, HotX = 0, HotY = 0;
  std::vector<uint8_t> Rgba;
};

// Turns character art into a cursor picture: 'X' black, '.' white, ' '
// transparent; rows of equal length. False (picture untouched) when the
// art is empty, ragged, larger than 64x64 or the hot spot lies outside.
bool CursorFromArt(const char* const* rows, int hotX, int hotY, TCursorPicture& out);

// Where the pointer is, moving it and hiding it. The display's device reads
// and warps the real pointer; a test installs its own.
class IPointerDevice {
public:
  virtual ~IPointerDevice() = default;
  virtual void GetPos(int& x, int& y) = 0;   // screen coordinates
  virtual void SetPos(int x, int y) = 0;     // may do nothing where impossible
  virtual void SetHidden(bool hidden) = 0;
};
// Null puts the default back (display or remembered position).
void SetPointerDevice(IPointerDevice* device);

BOOL GetCursorPos(POINT* p);
BOOL SetCursorPos(int x, int y);
// Display counter as in Win32: the pointer is hidden while it is below 0.
int ShowCursor(BOOL show);
void ResetShowCursorCount();  // shown again, counter 0
// Ends the mouse capture of the pressed control.
BOOL ReleaseCapture();

class TScreen {
public:
  // The cursor of every window of the application while it is not
  // crDefault; crDefault gives each window its own again.
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor c);
  // Custom cursors by number (the VCL's Cursors[] table).
  void SetCursorPicture(TCursor n, const TCursorPicture& pic);
  const TCursorPicture* CursorPicture(TCursor n) const;

  int Width() const;
  int Height() const;
  int MonitorCount() const;
  TMonitor Monitors(int i) const;
  // The monitor holding most of the control's outer form (the primary one
  // when none does).
  TMonitor MonitorFromWindow(const TControl* c) const;
  TMonitor MonitorFromPoint(int x, int y) const;
  // The primary monitor's work area.
  TRect WorkAreaRect() const { return Monitors(0).WorkareaRect; }
  // The thickness of the frame the window manager puts around a top-level
  // window on each side (all 0 without a display or a manager).
  TRect FrameExtents() const;
  // Where a top-level window's client area may lie on the monitor so that
  // its frame stays inside the work area.
  TRect ClientWorkArea(const TMonitor& m) const;
  // The display's colours (fixed at 24-bit true colour without a display).
  TDisplayCaps DisplayCaps() const;

private:
  std::vector<TMonitor> monitors() const;
  TCursor cursor_ = crDefault;
  std::map<TCursor, TCursorPicture> pictures_;
};

TScreen* TheScreen();
#ifndef VEXA_SCREEN_AS_FUNCTION
extern TScreen* Screen;
#endif
