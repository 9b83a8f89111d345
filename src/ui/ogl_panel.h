// The panel the renderer draws the 3D view into: borderless, lying over the
// software view's image. Painting only asks the core to render; mouse input
// arrives as the panel's mouse events, which the main form routes to its
// own view handlers.
#pragma once

#include "platform/vcl/glhost.h"

class TVexaBase;

class TMyOglPanel : public TGLHostPanel {
public:
  TMyOglPanel(TVexaBase* core, TComponent* owner);
  // Calls the core's scene rendering and nothing else: no face, no caption.
  void Paint() override;
  // The view's last frame again, when the renderer kept it.
  bool ShowAgain() override;

private:
  TVexaBase* core_;
};
