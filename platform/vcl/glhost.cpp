#include "platform/vcl/glhost.h"

#include "platform/vcl/forms.h"
#include "platform/vcl/view.h"

// The window goes while the panel is still whole: its paint handler calls
// into the panel.
TGLHostPanel::~TGLHostPanel() {
  if (View()) vclview::DestroyView(this);
}

TGLPanel* TGLHostPanel::GLPanel() const { return vclview::GLPanelOf(this); }

void TGLHostPanel::HandleNeeded() {
  if (View() || !vclview::DisplayOpen()) return;
  if (TForm* f = ParentForm()) vclview::RealizeForm(f);
}
