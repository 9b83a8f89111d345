/*
 * Passes paint requests on to the core's renderer, doing nothing without a core or while its
 * windowPaintsHeld flag is set.
 */
#include "ui/ogl_panel.h"

#include "app/vexabase.h"
#include "render/render_part.h"

TMyOglPanel::TMyOglPanel(TVexaBase* core, TComponent* owner) : TGLHostPanel(owner), core_(core) {
  SetBevelOuter(bvNone);
  SetCaption("");
}

void TMyOglPanel::Paint() {
  if (core_ && !core_->Render().windowPaintsHeld) core_->Render().MainForm_OGL_RenderScene();
}

bool TMyOglPanel::ShowAgain() {
  return core_ && !core_->Render().windowPaintsHeld && core_->Render().MainForm_OGL_Show_Kept_Frame();
}
