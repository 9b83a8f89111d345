// A panel whose window is an OpenGL window of the GL layer. The window is
// made when the panel's form is shown on a display; hiding the panel unmaps
// it and keeps its rendering context. Mouse input on it arrives as the
// panel's own mouse events, in the panel's coordinates.
#pragma once

#include "platform/vcl/stdctrls.h"

class TGLPanel;

class TGLHostPanel : public TPanel {
public:
  explicit TGLHostPanel(TComponent* AOwner) : TPanel(AOwner) {}
  ~TGLHostPanel() override;
  TControlKind Kind() const override { return ckGLPanel; }
  // The GL window; null while the panel is not realised on a display.
  TGLPanel* GLPanel() const;
  // Realises the panel's form when a display is open and the form is shown,
  // so that the window exists.
  void HandleNeeded();
  // Runs whenever the window system asks for the panel to be painted.
  virtual void Paint() {}
  // Instead of Paint when only closed popups covered the last frame: shows
  // that frame again, true when it could.
  virtual bool ShowAgain() { return false; }
};
