// The UI thread's message queue in the Win32 form: messages with Windows
// numbers and virtual-key codes, peeked by range without being dispatched.
// The window layer converts toolkit input into these records and asks the
// queue to be filled from the display before each peek, so long operations
// can look at pending input without running any handler.
#pragma once

#include <cstdint>

using HWND = void*;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using UINT = unsigned;
using BOOL = int;

using LONG = int32_t;
struct POINT {
  LONG x = 0, y = 0;
};
struct RECT {
  LONG left = 0, top = 0, right = 0, bottom = 0;
};

struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  uint32_t time = 0;
};

enum : UINT {
  WM_NULL = 0x0000,
  WM_PAINT = 0x000F,
  WM_CLOSE = 0x0010,
  WM_QUIT = 0x0012,
  WM_QUERYENDSESSION = 0x0011,
  WM_ENDSESSION = 0x0016,
  WM_COMMAND = 0x0111,
  WM_TIMER = 0x0113,
  WM_KEYFIRST = 0x0100,
  WM_KEYDOWN = 0x0100,
  WM_KEYUP = 0x0101,
  WM_CHAR = 0x0102,
  WM_SYSKEYDOWN = 0x0104,
  WM_SYSKEYUP = 0x0105,
  WM_UNICHAR = 0x0109,
  WM_KEYLAST = 0x0109,
  WM_MOUSEFIRST = 0x0200,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_LBUTTONDBLCLK = 0x0203,
  WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205,
  WM_RBUTTONDBLCLK = 0x0206,
  WM_MBUTTONDOWN = 0x0207,
  WM_MBUTTONUP = 0x0208,
  WM_MBUTTONDBLCLK = 0x0209,
  WM_MOUSEWHEEL = 0x020A,
  WM_MOUSEHWHEEL = 0x020E,
  WM_MOUSELAST = 0x020E,
  WM_DROPFILES = 0x0233,
  WM_EXITSIZEMOVE = 0x0232,
  WM_USER = 0x0400,
};

enum : UINT { PM_NOREMOVE = 0x0000, PM_REMOVE = 0x0001 };

enum : UINT {
  QS_KEY = 0x0001,
  QS_MOUSEMOVE = 0x0002,
  QS_MOUSEBUTTON = 0x0004,
  QS_POSTMESSAGE = 0x0008,
  QS_TIMER = 0x0010,
  QS_PAINT = 0x0020,
  QS_SENDMESSAGE = 0x0040,
  QS_HOTKEY = 0x0080,
  QS_MOUSE = QS_MOUSEMOVE | QS_MOUSEBUTTON,
  QS_INPUT = QS_MOUSE | QS_KEY,
  QS_ALLINPUT = 0x04FF,
};

enum : int { VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18, VK_ESCAPE = 27,
             VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36, VK_LEFT = 37, VK_UP = 38,
             VK_RIGHT = 39, VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46, VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A,
             VK_ADD = 0x6B, VK_SEPARATOR = 0x6C, VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F,
             VK_F1 = 112, VK_F2 = 113, VK_F3 = 114, VK_F4 = 115, VK_F5 = 116, VK_F6 = 117,
             VK_F7 = 118, VK_F8 = 119, VK_F9 = 120, VK_F10 = 121, VK_F11 = 122, VK_F12 = 123 };

// Key state in the wParam of mouse messages.
enum : unsigned { MK_LBUTTON = 0x01, MK_RBUTTON = 0x02, MK_SHIFT = 0x04, MK_CONTROL = 0x08, MK_MBUTTON = 0x10 };

// Key messages carry the modifier state in the scan-code byte of lParam
// (there are no scan codes here): bit 16 Shift, bit 17 Ctrl; bit 29 is Alt as usual.
enum : LPARAM { KF_SHIFT_BIT = LPARAM(1) << 16, KF_CTRL_BIT = LPARAM(1) << 17, KF_ALT_BIT = LPARAM(1) << 29 };

inline LPARAM MAKELPARAM(int lo, int hi) { return LPARAM(uint32_t(uint16_t(lo)) | (uint32_t(uint16_t(hi)) << 16)); }
inline int GET_X_LPARAM(LPARAM lp) { return int(int16_t(uint16_t(uint32_t(lp) & 0xFFFF))); }
inline int GET_Y_LPARAM(LPARAM lp) { return int(int16_t(uint16_t(uint32_t(lp) >> 16))); }
inline unsigned LOWORD(uintptr_t v) { return unsigned(v & 0xFFFF); }
inline unsigned HIWORD(uintptr_t v) { return unsigned((v >> 16) & 0xFFFF); }

// Looks for a message whose number is in [filterMin, filterMax] (both 0: any),
// for hwnd (null: any). Returns 1 and copies it when found; PM_REMOVE takes it
// out of the queue. Never dispatches anything.
BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Appends a message; safe from any thread.
BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// The session is to end (SIGTERM, SIGHUP): set from a signal handler, so
// nothing is queued; the cancel polls take it for a close request, and the
// main window ends the program when its loop runs again.
void RequestSessionEnd();
bool SessionEndRequested();
void ClearSessionEnd();
// High word: kinds added since the last call; low word: kinds now queued.
uint32_t GetQueueStatus(UINT flags);
// True when keyboard or mouse-button input arrived since the queue was last examined.
BOOL GetInputState();

// The state of a key as the messages taken so far left it: the high bit
// (0x8000) while it is down, the low bit toggled at each press.
int16_t GetKeyState(int virtualKey);
// The message loop reports every key message it delivers here.
void NoteKeyMessage(const MSG& msg);
void ResetKeyStates();

// Removes and returns the first message, for the message loop. False when empty.
bool TakeMessage(MSG& msg);
// Number of queued messages (tests and the loop's idle test).
int QueuedMessageCount();
void ClearMessageQueue();

// Sleeps until a message is queued or ms milliseconds passed (ms < 0: no
// limit). True when the queue holds something.
bool WaitMessageTimeout(int ms);

// SetMessagePump and SetMessageWaker: platform/win32/message_pump.h.
