/*
 * Sizes and places forms against the work area of their monitor and against other windows.
 * Keep_Form_On_Monitor ties this to a form's events: show records the monitor and fits the design
 * size, resize caps the form, and the end of a move refits it if the recorded monitor no longer
 * matches. The two keep-clear functions work apart from that, comparing window outlines with their
 * frames included and moving the form only where they would overlap.
 */
#include "ui/forms/form_fit.h"

#include <algorithm>
#include <utility>

#include "app/vexabase.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/screen.h"

void Fit_Form_To_Monitor(TVexaBase& v, TForm* form, int designHeight, int designWidth, bool position,
                         TFitTaken taken) {
  // Both start at 0, and a side still 0 after the call is not applied.
  int h = 0, w = 0;
  v.Adjust_Form_Size_For_AutoScroll(form, designHeight, designWidth, &h, &w);
  const bool onShow = taken == TFitTaken::kOnShow;
  // With a design height of 790 that fits the monitor and a form the user shrank to 500, on show
  // 790 equals the design and the form stays at 500; after a move 790 differs from 500 and the
  // form grows back.
  if (h > 0 && h != (onShow ? designHeight : form->Height())) form->SetHeight(h);
  if (w > 0 && w != (onShow ? designWidth : form->Width())) form->SetWidth(w);
  if (!position) return;
  int left = form->Left(), top = form->Top();
  // The size is read again here because the position has to suit the size just set.
  v.Adjust_Form_Position_On_Monitor(form, form->Height(), form->Width(), &left, &top);
  if (left != form->Left()) form->SetLeft(left);
  if (top != form->Top()) form->SetTop(top);
}

void Keep_Off_Main_Menu(TVexaBase& v, TForm* form) {
  TForm* main = Application->MainForm;
  // A form with a parent is not floating, so it is left alone.
  if (!main || main == form || !main->Visible() || form->Parent()) return;
  const TRect frame = Screen->FrameExtents();
  const int menuBottom = main->Top() + (main->Menu() ? TForm::kMenuBarHeight : 0);
  const int mainLeft = main->Left() - frame.Left, mainRight = main->Left() + main->Width() + frame.Right;
  const int left = form->Left() - frame.Left, right = form->Left() + form->Width() + frame.Right;
  const int top = form->Top() - frame.Top, bottom = form->Top() + form->Height() + frame.Bottom;
  // Outlines that merely touch count as clear.
  if (right <= mainLeft || left >= mainRight || bottom <= main->Top() - frame.Top || top >= menuBottom) return;
  tag_MONITOR_DATA room = {};
  if (!v.Get_Monitor_Data(form, &room)) return;
  // Both frames are allowed for: with the main window at 100, 800 wide, and frames of 8, mainRight
  // is 908 and the form goes to 916, so its own frame begins at 908.
  const int beside = mainRight + frame.Left, before = mainLeft - frame.Right - form->Width();
  if (beside + form->Width() <= room.right) return form->SetLeft(beside);
  if (before >= room.left) return form->SetLeft(before);
  const int below = menuBottom + frame.Top;
  // With the form's top at 90 and the room ending at 1040, a height of 1000 is cut to 950 and one
  // of 600 stays; the height never drops below 1.
  form->SetBounds(form->Left(), below, form->Width(), std::max(1, std::min(form->Height(), room.bottom - below)));
}

namespace {
// A window's outline on the screen, its frame included.
struct TOutline {
  int left, top, right, bottom;
  // The shared area in square pixels, 0 when the outlines are apart or only touch.
  int Overlap(const TOutline& o) const {
    const int w = std::min(right, o.right) - std::max(left, o.left), h = std::min(bottom, o.bottom) - std::max(top, o.top);
    return w > 0 && h > 0 ? w * h : 0;
  }
};
TOutline Outline_Of(const TForm* form, int left, int top, int height, const TRect& frame) {
  return {left - frame.Left, top - frame.Top, left + form->Width() + frame.Right, top + height + frame.Bottom};
}
}  // namespace

void Keep_Clear_Of(TVexaBase& v, TForm* form, const TForm* other) {
  if (!other || other == form || !other->Visible() || other->Parent() || form->Parent()) return;
  const TRect frame = Screen->FrameExtents();
  const TOutline first = Outline_Of(other, other->Left(), other->Top(), other->Height(), frame);
  // Windows already apart are not moved.
  if (!Outline_Of(form, form->Left(), form->Top(), form->Height(), frame).Overlap(first)) return;
  tag_MONITOR_DATA room = {};
  if (!v.Get_Monitor_Data(form, &room)) return;
  // What must stay in sight: the first window's title bar, and the main
  // window's title and menu bars.
  const TOutline title{first.left, first.top, first.right, other->Top()};
  // An empty outline overlaps nothing, so without a visible, floating main window the menu tests
  // below reject no spot.
  TOutline menu{0, 0, 0, 0};
  int menuBottom = room.top;
  TForm* main = Application->MainForm;
  if (main && main != form && main->Visible() && !main->Parent()) {
    menuBottom = main->Top() + (main->Menu() ? TForm::kMenuBarHeight : 0);
    menu = {main->Left() - frame.Left, main->Top() - frame.Top, main->Left() + main->Width() + frame.Right, menuBottom};
  }
  const int w = form->Width(), h = form->Height();
  // Beside the first window, right then left; below it, above it; then the
  // room's corners. The first spot that leaves the first window whole wins,
  // else the one that covers least of it.
  const std::pair<int, int> spots[] = {
      {first.right + frame.Left, other->Top()},         {first.left - frame.Right - w, other->Top()},
      {other->Left(), first.bottom + frame.Top},        {other->Left(), first.top - frame.Bottom - h},
      {room.right - w, room.top},                       {room.left, room.top},
      {room.right - w, room.bottom - h},                {room.left, room.bottom - h}};
  int bestLeft = form->Left(), bestTop = form->Top(), bestHeight = h, bestOverlap = -1;
  for (auto [left, top] : spots) {
    // A form wider than the room would put clamp's upper bound below its lower, which clamp does
    // not allow; the inner max prevents that and such a form starts at the room's left edge. The
    // next line does the same for the height.
    left = std::clamp(left, room.left, std::max(room.left, room.right - w));
    top = std::clamp(top, room.top, std::max(room.top, room.bottom - h));
    int height = h;
    if (Outline_Of(form, left, top, height, frame).Overlap(menu)) {
      // Below the main window's menu bar, shorter to stay on the monitor (it scrolls).
      top = menuBottom + frame.Top;
      height = std::max(1, std::min(h, room.bottom - top));
    }
    const TOutline at = Outline_Of(form, left, top, height, frame);
    // Moving below the menu bar can bring the form onto the first window's title bar, so both are
    // tested again at the final place and height.
    if (at.Overlap(title) || at.Overlap(menu)) continue;
    const int overlap = at.Overlap(first);
    // A bestOverlap of -1 means no spot has been accepted yet. On a tie the earlier spot stays, so
    // the order of the list is the order of preference.
    if (bestOverlap >= 0 && overlap >= bestOverlap) continue;
    bestLeft = left, bestTop = top, bestHeight = height, bestOverlap = overlap;
    if (!overlap) break;
  }
  // When every spot was rejected the form stays where it is.
  if (bestOverlap >= 0) form->SetBounds(bestLeft, bestTop, w, bestHeight);
}

void Cap_Form_To_Design(TForm* form, int designHeight, int designWidth) {
  // A design side of 0 or less sets no limit.
  if (designWidth > 0 && form->Width() > designWidth) form->SetWidth(designWidth);
  if (designHeight > 0 && form->Height() > designHeight) form->SetHeight(designHeight);
}

void Refit_Form_After_Move(TVexaBase& v, TForm* form, tag_MONITOR_DATA& monitor, int designHeight, int designWidth) {
  tag_MONITOR_DATA now = {};
  // A failed read does not count as the same monitor: the form is refitted, but the recorded
  // monitor keeps its old data.
  const bool read = v.Get_Monitor_Data(form, &now) != 0;
  // Still on the same monitor: nothing to do.
  if (read && now.left == monitor.left && now.right == monitor.right && now.top == monitor.top &&
      now.bottom == monitor.bottom)
    return;
  if (read) monitor = now;
  Fit_Form_To_Monitor(v, form, designHeight, designWidth, true);
}

void Keep_Form_On_Monitor(TForm* form, tag_MONITOR_DATA* monitor, const int* designHeight, const int* designWidth) {
  // The handlers copy the pointers and not the numbers, so a design size written after this call
  // is the one used when the event comes.
  form->OnShow = [=](TObject*) {
    if (!vexa) return;
    vexa->Get_Monitor_Data(form, monitor);
    Fit_Form_To_Monitor(*vexa, form, *designHeight, *designWidth, false);
  };
  form->OnResize = [=](TObject*) { Cap_Form_To_Design(form, *designHeight, *designWidth); };
  // Nothing to do while the core does not exist.
  form->OnExitSizeMove = [=](TObject*) {
    if (vexa) Refit_Form_After_Move(*vexa, form, *monitor, *designHeight, *designWidth);
  };
}
