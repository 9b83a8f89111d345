/*
 * Starts, shows, resets and times the OpenGL side of the main window. A request kept in
 * OglRequests lets a start through, and a successful start goes on to choose the view and draw it.
 * A reset frees what each work area holds in the context, closes it, starts again and then refills
 * the texture lists. The surface and the filmstrip timer are looked up on the main form at each
 * use, so the code copes with a form that has neither.
 */
#include "mainwindow/gl_bridge.h"

#include <algorithm>
#include <iterator>

#include "app/ui_bridge.h"
#include "app/vexabase.h"
#include "mainwindow/mainwindow_part.h"
#include "model/keep_values.h"
#include "platform/vcl/forms.h"
#include "render/fpu_mask.h"
#include "render/render_part.h"
#include "render/render_settings.h"
#include "render/vexaogl.h"
#include "textures/texture_types.h"
#include "textures/textures_part.h"
#include "ui/main_form.h"
#include "ui/ui_part.h"
#include "ui/wrappers.h"
#include "view/view_part.h"

namespace {

// Runs `step` with each work area current in turn, then puts the current one back.
template <class Step>
void For_Each_WorkArea(TVexaBase& core, Step step) {
  // The current model is kept before the loop moves it, since the steps work on whichever area is
  // current. The loop covers the whole array, not just the areas in use.
  TKeepValues kept;
  kept.Keep(core.currentModel);
  for (size_t i = 0; i < std::size(core.workAreas); ++i) {
    core.currentModel = &core.workAreas[i];
    step(core.currentModel);
  }
}

IOglHost* Host() {
  return MainForm && MainForm->Form() ? dynamic_cast<IOglHost*>(MainForm->Form()) : nullptr;
}

TTimer* Timer() {
  IOglHost* host = Host();
  return host ? host->FilmstripTimer() : nullptr;
}

// Starts OpenGL now, whatever was asked before; nothing is left asked after.
void Start_OGL_Now(TVexaBase& core) {
  // A positive request is needed to get past the check in MainForm_Start_OGL. Clearing it again
  // afterwards matters when that call returns early without doing so.
  OglRequests().start = 1;
  MainForm_Start_OGL(core);
  OglRequests().start = 0;
}
}  // namespace

TOglRequests& OglRequests() {
  static TOglRequests requests;
  return requests;
}

void MainForm_Start_OGL(TVexaBase& core) {
  TOglRequests& requests = OglRequests();
  if (!MainForm || requests.start <= 0) return;
  IVexaAppForm* form = MainForm->Form();
  // A context that is already running is not initialised again, but the request is still used up.
  if (vexaogl && !core.openGLStarted && form) {
    if (!MainForm->Does_OglPanel_Exist()) MainForm->Create_OglPanel();
    IOglHost* host = Host();
    if (TGLSurface* surface = host ? host->OglSurface() : nullptr) {
      TFpuMask mask;
      core.openGLStarted = vexaogl->Init(surface);
    }
    if (core.openGLStarted) MainForm_Set_ViewUseOpenGL(core);
  }
  // Cleared after a failure too, so later calls return at the top until something sets a new
  // request.
  requests.start = 0;
}

void MainForm_Set_ViewUseOpenGL(TVexaBase& core) {
  Core_Trace("MainForm_Set_ViewUseOpenGL");
  // Below zero means no start was ever asked for. During a start the request is positive, so the
  // call made from MainForm_Start_OGL does not start OpenGL a second time.
  if (OglRequests().start < 0) Start_OGL_Now(core);
  tag_OBJECT_DATA* m = core.currentModel;
  // The setting counts only once a context exists; otherwise the area falls back to the software
  // view.
  m->openGLViewShown = core.openGLStarted ? core.set.render.useOgl : 0;
  m->displayListsDirty = 1;
  core.MainWindow().MainForm_SelectDisplayPanel();
  if (AvatarDlg) AvatarDlg->ShowAvSwitch();
  // With OpenGL shown, an area without displayed layers is cleared instead of drawn. The software
  // view is drawn only when a model is loaded.
  if (m->openGLViewShown) {
    if (m->displayLayerCount > 0)
      core.Render().MainForm_OGL_RenderScene();
    else
      core.Render().MainForm_OGL_ClearScene();
  } else if (m->firstDXF) {
    core.View().Render_View();
  }
  core.MainForm_UpdateMenuItems();
}

// Follows the flag of the current area, so openGLViewShown has to be set before this is called.
void TMainWindowPart::MainForm_SelectDisplayPanel() {
  Core_Trace("MainForm_SelectDisplayPanel");
  if (!MainForm) return;
  if (core.currentModel->openGLViewShown) {
    MainForm->OglPanel_Show();
    MainForm->SoftImage_Hide();
  } else {
    MainForm->OglPanel_Hide();
    MainForm->SoftImage_Show();
  }
}

void MainForm_Reset_OpenGL(TVexaBase& core) {
  Core_Trace("MainForm_Reset_OpenGL");
  if (!MainForm || !MainForm->Form()) return;
  if (vexaogl && core.openGLStarted) {
    {
      TFpuMask mask;
      // Textures and display lists belong to the context, so they are freed for each area before
      // it is closed.
      For_Each_WorkArea(core, [&core](tag_OBJECT_DATA*) {
        core.MainWindow().StopFilmstripTimer();
        core.Free_Ogl_Texture_List();
        vexaogl->Free_All_DisplayLists();
      });
      vexaogl->CloseContext();
      // Unless this is zero, the start below would take OpenGL as running and skip Init.
      core.openGLStarted = 0;
      if (MainForm->Does_OglPanel_Exist()) MainForm->Free_OglPanel();
      // The new start waits for the old panel to be gone, so that a fresh one is created for it.
      if (!MainForm->Does_OglPanel_Exist()) Start_OGL_Now(core);
    }
    core.lightsDirty = 1;
    // The old lists went with the old context, so each area is marked for rebuilding and its
    // textures are loaded again.
    For_Each_WorkArea(core, [&core](tag_OBJECT_DATA* m) {
      m->displayListsDirty = 1;
      core.Textures().Fill_OglTextureList();
    });
    if (core.set.render.useOgl) MainForm_Set_ViewUseOpenGL(core);
  }
  core.MainForm_UpdateMenuItems();
}

void SetFilmstripTimerInterval(TVexaBase& core) {
  // The corrected rate is stored in the settings and also keeps the division from meeting a zero.
  // A rate of 24 gives 41 ms; a rate of 200 would give 5 and is held at 10.
  if (core.set.render.filmstripFPS < 1) core.set.render.filmstripFPS = 1;
  const unsigned interval = unsigned(std::max(1000 / core.set.render.filmstripFPS, 10));
  if (TTimer* timer = Timer()) timer->SetInterval(interval);
}

// Does nothing when the setting is off, the form has no timer or no texture of the current area
// has frames. The interval is set anew at each start, so a changed rate is picked up here.
void TMainWindowPart::StartFilmstripTimer() {
  Core_Trace("StartFilmstripTimer");
  TTimer* timer = Timer();
  if (!core.set.render.filmstripTimer || !timer) return;
  // Only a texture bound as a frame list animates.
  bool filmstrip = false;
  for (tag_OGL_TEXTURE* t = core.currentModel->oglTextureList; t && !filmstrip; t = t->next)
    filmstrip = t->frameTextures != nullptr;
  if (!filmstrip) return;
  SetFilmstripTimerInterval(core);
  timer->SetEnabled(true);
}

void TMainWindowPart::StopFilmstripTimer() {
  Core_Trace("StopFilmstripTimer");
  if (TTimer* timer = Timer()) timer->SetEnabled(false);
}

void Filmstrip_Run_One_Tick(TVexaBase& core) {
  TTimer* timer = Timer();
  if (!timer || !timer->Enabled()) return;
  // The mark is set before the handler runs, because the handler is called directly and does its
  // work within this call.
  core.Render().filmstripTick = 1;
  if (timer->OnTimer) timer->OnTimer(timer);
}

bool Filmstrip_Tick_Allowed(const TVexaBase& core) {
  tag_OBJECT_DATA* m = core.currentModel;
  const TVexaBase::tag_AREA_UI& ui = const_cast<TVexaBase&>(core).AreaUi(m);
  // The pointer and the started flag come first; after them the area must show a loaded model in
  // OpenGL. Held mouse buttons, the editing modes and a playing avatar each hold the animation
  // back.
  return vexaogl && core.openGLStarted && m->openGLViewShown && m->displayLayerCount != 0 && core.set.render.useAwFilmstrip &&
         !core.Ui().viewLeftDown && !core.Ui().viewMiddleDown && !core.Ui().viewRightDown && m->firstDXF && !ui.alignMode &&
         !m->triangleToolMode && !m->joinMode && m->avMode != kAvPlaying;
}
