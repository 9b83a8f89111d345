/*
 * Plays user input into controls by posting Win32-style messages and then running
 * Application->ProcessMessages, so the queue is worked through before the caller goes on. The
 * messages of one gesture, such as a drag or a key press with its character, are all posted before
 * the queue runs. Keyboard helpers first give the control the focus. The in-place editing helpers
 * call the tree or list directly instead of posting input.
 */
#include "platform/vcl/simulate.h"

#include "platform/win32/shellapi.h"

namespace Simulate {
namespace {

// `down` says whether the button counts as held. A release passes false, as Win32 leaves the
// released button out of its flags; MouseMove does too, so its mbLeft has no effect. Alt has no
// MK_ flag and is dropped here.
WPARAM mouse_keys(TShiftState s, TMouseButton held, bool down) {
  WPARAM w = 0;
  if (s.Contains(ssShift)) w |= MK_SHIFT;
  if (s.Contains(ssCtrl)) w |= MK_CONTROL;
  if (down) w |= held == mbLeft ? MK_LBUTTON : held == mbRight ? MK_RBUTTON : MK_MBUTTON;
  return w;
}

LPARAM key_bits(TShiftState s) {
  LPARAM l = 1;  // repeat count
  if (s.Contains(ssShift)) l |= KF_SHIFT_BIT;
  if (s.Contains(ssCtrl)) l |= KF_CTRL_BIT;
  if (s.Contains(ssAlt)) l |= KF_ALT_BIT;
  return l;
}

// The control's own address serves as its window handle.
void post(TControl* c, UINT m, WPARAM w, LPARAM l) { PostMessageA(HWND(c), m, w, l); }

}  // namespace

void MouseDown(TControl* c, TMouseButton b, int x, int y, TShiftState s) {
  UINT m = b == mbLeft ? WM_LBUTTONDOWN : b == mbRight ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
  post(c, m, mouse_keys(s, b, true), MAKELPARAM(x, y));
  Application->ProcessMessages();
}

void MouseUp(TControl* c, TMouseButton b, int x, int y, TShiftState s) {
  UINT m = b == mbLeft ? WM_LBUTTONUP : b == mbRight ? WM_RBUTTONUP : WM_MBUTTONUP;
  post(c, m, mouse_keys(s, b, false), MAKELPARAM(x, y));
  Application->ProcessMessages();
}

void MouseMove(TControl* c, int x, int y, TShiftState s) {
  post(c, WM_MOUSEMOVE, mouse_keys(s, mbLeft, false), MAKELPARAM(x, y));
  Application->ProcessMessages();
}

void Click(TControl* c) {
  int x = c->Width() / 2, y = c->Height() / 2;
  post(c, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  post(c, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  post(c, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  Application->ProcessMessages();
}

// As in Win32, the second press arrives as WM_LBUTTONDBLCLK in place of another WM_LBUTTONDOWN,
// and each press has its release.
void DblClick(TControl* c) {
  int x = c->Width() / 2, y = c->Height() / 2;
  post(c, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  post(c, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  post(c, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
  post(c, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  Application->ProcessMessages();
}

void Hover(TControl* c) { MouseMove(c, c->Width() / 2, c->Height() / 2); }

void TypeText(TWinControl* c, const String& text) {
  if (!c->Focused()) c->SetFocus();
  // A newline goes out as the carriage return that Enter sends. The cast keeps bytes above 127
  // from turning negative: 0xE9 is sent as 233. A multi-byte character arrives as one message per
  // byte.
  for (char ch : text.str()) post(c, WM_CHAR, WPARAM(static_cast<unsigned char>(ch == '\n' ? '\r' : ch)), 1);
  Application->ProcessMessages();
}

void PressKey(TWinControl* c, WORD vk, TShiftState s) {
  if (!c->Focused()) c->SetFocus();
  LPARAM bits = key_bits(s);
  // Alt alone makes a system key; with Ctrl held as well the ordinary messages are used.
  bool sys = s.Contains(ssAlt) && !s.Contains(ssCtrl);
  post(c, sys ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, bits);
  int ch = -1;
  // Letters follow Shift: 'A' (65) goes out as 'a' (97) without it. Digits ignore it, so Shift
  // with '1' still types '1'. Other keys leave ch at -1 and send no WM_CHAR.
  if (vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_BACK || vk == VK_TAB || vk == VK_SPACE) ch = vk;
  else if (vk >= '0' && vk <= '9') ch = vk;
  else if (vk >= 'A' && vk <= 'Z') ch = s.Contains(ssShift) ? vk : vk + ('a' - 'A');
  if (ch >= 0 && !s.Contains(ssCtrl) && !s.Contains(ssAlt)) post(c, WM_CHAR, WPARAM(ch), bits);
  // Bits 30 and 31 mark the key as previously down and now released, as in a Win32 key-up message.
  post(c, sys ? WM_SYSKEYUP : WM_KEYUP, vk, bits | (LPARAM(3) << 30));
  Application->ProcessMessages();
}

void SelectTab(TPageControl* pc, int pageIndex) {
  post(pc, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 8));
  // The page comes from this message's index, not from the point clicked, which is the same for
  // each page.
  post(pc, CN_SELECT, WPARAM(intptr_t(pageIndex)), 0);
  post(pc, WM_LBUTTONUP, 0, MAKELPARAM(8, 8));
  Application->ProcessMessages();
}

void SelectItem(TWinControl* c, int index) {
  // Going through intptr_t lets a negative index survive: -1 fills the whole WPARAM and casts back
  // to -1.
  post(c, CN_SELECT, WPARAM(intptr_t(index)), 0);
  Application->ProcessMessages();
}

void SetPosition(TPositionControl* c, int pos) {
  post(c, CN_SELECT, WPARAM(intptr_t(pos)), 0);
  Application->ProcessMessages();
}

void CloseBox(TForm* f) {
  if (!(f->BorderIcons() & biSystemMenu)) return;  // it has no close button
  post(f, WM_CLOSE, 0, 0);
  Application->ProcessMessages();
}

void MenuClick(TForm* f, TMenuItem* item) {
  if (!item) return;
  post(f, WM_COMMAND, WPARAM(item->Command()), 0);
  Application->ProcessMessages();
}

void DropFiles(TForm* f, const std::string& uriList) {
  if (!f->AcceptFiles()) return;
  std::vector<std::string> paths = DecodeFileUriList(uriList);
  // Checked before a drop handle is made, so a list without usable paths creates none and posts
  // nothing.
  if (paths.empty()) return;
  post(f, WM_DROPFILES, WPARAM(MakeDropHandle(paths)), 0);
  Application->ProcessMessages();
}

void Drag(TControl* c, int x, int y, const std::vector<POINT>& path, TShiftState s) {
  post(c, WM_LBUTTONDOWN, mouse_keys(s, mbLeft, true), MAKELPARAM(x, y));
  for (const POINT& p : path) post(c, WM_MOUSEMOVE, mouse_keys(s, mbLeft, true), MAKELPARAM(p.x, p.y));
  // The button is released at the last point of the path. With an empty path that is the press
  // point, which makes the drag a plain click.
  POINT end = path.empty() ? POINT{x, y} : path.back();
  post(c, WM_LBUTTONUP, mouse_keys(s, mbLeft, false), MAKELPARAM(end.x, end.y));
  Application->ProcessMessages();
}

bool EditNode(TTreeView* tree, TTreeNode* node, const String& text) {
  // When the tree refuses to edit the node, no text is handed over and the queue is not run.
  if (!tree->BeginEdit(node)) return false;
  tree->EndEdit(text);
  Application->ProcessMessages();
  return true;
}

bool EditItem(TListView* list, TListItem* item, const String& text) {
  if (!list->BeginEdit(item)) return false;
  list->EndEdit(text);
  Application->ProcessMessages();
  return true;
}

}  // namespace Simulate
