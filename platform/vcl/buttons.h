// Speed buttons: graphic controls (no window of their own, so context help
// never finds them) with a flat or edged look, a glyph and a caption.
// Buttons of one parent sharing a GroupIndex above 0 form a toggle group:
// at most one is down, and with AllowAllUp all may be up. Down set from
// code runs nothing. A pressed button keeps getting the mouse (moves and
// the release) until the release, wherever the pointer goes.
#pragma once

#include "platform/vcl/controls.h"

// A glyph picture in RGBA with the greyed twin shown while disabled.
struct TGlyph {
  int Width = 0, Height = 0;
  std::vector<uint8_t> Rgba, Greyed;
  bool Empty() const { return Rgba.empty(); }
};

class TSpeedButton : public TControl {
public:
  explicit TSpeedButton(TComponent* AOwner);
  TControlKind Kind() const override { return ckSpeedButton; }

  bool Down() const { return down_; }
  // Ignored without a group; refused when it would raise the down button
  // of a group that may not be all up. Runs no handler.
  void SetDown(bool v);
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int v);
  bool AllowAllUp() const { return allowAllUp_; }
  void SetAllowAllUp(bool v);  // shared by the whole group
  bool Flat() const { return flat_; }
  void SetFlat(bool v) { flat_ = v; Changed(); }

  // Rows of width*3 bytes (R, G, B), stride bytes apart. As in the VCL the
  // bottom-left pixel's colour is transparent. With numGlyphs 2 the right
  // half is the disabled picture; otherwise a greyed twin is made.
  void SetGlyph(const uint8_t* rgb, int width, int height, int stride, int numGlyphs = 1);
  void ClearGlyph();
  const TGlyph& Glyph() const { return glyph_; }

  // What a click does, from the keyboard (Return or Esc on the form).
  void Press() { UserClick(); }

  // Drawn pressed: held with the pointer over it, or down.
  bool ShowsPressed() const { return down_ || (held_ && over_); }

  void WndProc(MSG& msg) override;

protected:
  void UserClick() override;

private:
  void updateExclusive();
  bool down_ = false, allowAllUp_ = false, flat_ = false;
  bool held_ = false, over_ = false;
  int groupIndex_ = 0;
  TGlyph glyph_;
};
