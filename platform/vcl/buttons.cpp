/*
 * Runs a flat button that can stay down as one of a group. A group is the speed buttons under one
 * parent with the same non-zero index; there is no group object, so each button holds its own copy
 * of the all-up flag, and SetAllowAllUp and updateExclusive copy it to the others. WndProc tracks
 * the held mouse for the pressed look, while UserClick changes the lasting down state. SetGlyph
 * prepares the normal and greyed pictures in advance.
 */
#include "platform/vcl/buttons.h"

#include <algorithm>

#include "platform/vcl/forms.h"

TSpeedButton::TSpeedButton(TComponent* AOwner) : TControl(AOwner) { SetBounds(0, 0, 23, 22); }

void TSpeedButton::SetDown(bool v) {
  if (groupIndex_ == 0) v = false;
  if (v == down_) return;
  // Here v is false: a down button of such a group does not rise by itself. It comes up when
  // another goes down, as updateExclusive clears down_ directly.
  if (down_ && !allowAllUp_) return;
  down_ = v;
  if (v) updateExclusive();
  Changed();
}

void TSpeedButton::SetGroupIndex(int v) {
  groupIndex_ = std::max(0, v);
  // Cleared directly, because SetDown(false) would refuse while the group may not be all up.
  if (groupIndex_ == 0 && down_) down_ = false;
  if (down_) updateExclusive();
  Changed();
}

void TSpeedButton::SetAllowAllUp(bool v) {
  allowAllUp_ = v;
  if (groupIndex_ == 0 || !Parent()) return;
  for (int i = 0; i < Parent()->ControlCount(); ++i)
    if (auto* b = dynamic_cast<TSpeedButton*>(Parent()->Controls(i)))
      if (b != this && b->groupIndex_ == groupIndex_) b->allowAllUp_ = v;
}

// The other buttons of the group come up.
void TSpeedButton::updateExclusive() {
  if (groupIndex_ == 0 || !Parent()) return;
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    auto* b = dynamic_cast<TSpeedButton*>(Parent()->Controls(i));
    if (!b || b == this || b->groupIndex_ != groupIndex_) continue;
    b->allowAllUp_ = allowAllUp_;
    if (b->down_) {
      b->down_ = false;
      b->Changed();
    }
  }
}

void TSpeedButton::UserClick() {
  if (groupIndex_ != 0) {
    // Down goes up only when the group may be all up.
    if (!down_) SetDown(true);
    else if (allowAllUp_) SetDown(false);
  }
  // Comes after the state change, so whatever it runs sees the new down state; it is called even
  // when the button stays down.
  Click();
}

void TSpeedButton::WndProc(MSG& msg) {
  const int x = GET_X_LPARAM(msg.lParam), y = GET_Y_LPARAM(msg.lParam);
  const bool inside = x >= 0 && y >= 0 && x < Width() && y < Height();
  bool was = ShowsPressed();
  switch (msg.message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      held_ = true;
      over_ = true;
      break;
    case WM_LBUTTONUP:
      held_ = false;
      break;
    case WM_MOUSEMOVE:
      // Dragging off the button while it is held clears over_, and coming back sets it again.
      over_ = inside;
      break;
    default:
      break;
  }
  if (ShowsPressed() != was) Changed();
  TControl::WndProc(msg);
}

void TSpeedButton::SetGlyph(const uint8_t* rgb, int width, int height, int stride, int numGlyphs) {
  // Rows hold three bytes a pixel, so a shorter stride would make them overlap. The 4096 limit
  // keeps one RGBA picture within 64 MiB.
  if (!rgb || width <= 0 || height <= 0 || stride < width * 3 || width > 4096 || height > 4096) {
    ClearGlyph();
    return;
  }
  int n = std::clamp(numGlyphs, 1, 4);
  // The pictures lie side by side; with width 33 and two of them each is 16 wide and the last
  // column is unused.
  int w = width / n;
  if (w <= 0) {
    ClearGlyph();
    return;
  }
  // The first pixel of the last row gives the transparent colour, for the greyed picture as well.
  const uint8_t* corner = rgb + size_t(height - 1) * size_t(stride);
  auto take = [&](int x0, std::vector<uint8_t>& out) {
    out.assign(size_t(w) * size_t(height) * 4, 0);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t* s = rgb + size_t(y) * size_t(stride) + size_t(x0 + x) * 3;
        uint8_t* d = &out[(size_t(y) * size_t(w) + size_t(x)) * 4];
        bool clear = s[0] == corner[0] && s[1] == corner[1] && s[2] == corner[2];
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        d[3] = clear ? 0 : 255;
      }
  };
  TGlyph g;
  g.Width = w;
  g.Height = height;
  take(0, g.Rgba);
  // The second picture is the greyed one; a third or fourth only narrows the width and is not
  // kept.
  if (n >= 2) {
    take(w, g.Greyed);
  } else {
    // Light grey of little contrast from the luminance, transparency kept:
    // a picture that is mostly white and grey must still look greyed.
    g.Greyed = g.Rgba;
    for (size_t i = 0; i + 3 < g.Greyed.size(); i += 4) {
      int l = (g.Greyed[i] * 30 + g.Greyed[i + 1] * 59 + g.Greyed[i + 2] * 11) / 100;
      // l runs from 0 to 255, so v runs from 168 to 231 and fits a byte.
      uint8_t v = uint8_t(168 + l / 4);
      g.Greyed[i] = g.Greyed[i + 1] = g.Greyed[i + 2] = v;
    }
  }
  glyph_ = std::move(g);
  Changed();
}

void TSpeedButton::ClearGlyph() {
  glyph_ = TGlyph{};
  Changed();
}
