// When OpenGL starts, which view surface shows, the reset of the rendering
// context and the filmstrip timer: the core's bridge to the main window's
// OpenGL side. OpenGL starts lazily, once the window has painted, and a
// start that failed is never tried again in the run.
#pragma once

class TGLSurface;
class TTimer;
class TVexaBase;

// What the main window offers the renderer besides IVexaAppForm; the bridge
// finds it on the main form.
class IOglHost {
 public:
  virtual ~IOglHost() = default;
  // The surface the renderer draws the view on, made when needed; null when
  // the panel has none (no display, no suitable visual).
  virtual TGLSurface* OglSurface() = 0;
  virtual TTimer* FilmstripTimer() = 0;
};

// The OpenGL requests of the run.
struct TOglRequests {
  // -1 never asked for; 1 asked; 2 armed by the window's first paint; 0 after any attempt.
  int start = -1;
  int redraw = 0;  // the idle pass redraws the OpenGL view once
};
TOglRequests& OglRequests();

void MainForm_Start_OGL(TVexaBase& core);
void MainForm_Set_ViewUseOpenGL(TVexaBase& core);
void MainForm_Reset_OpenGL(TVexaBase& core);
void SetFilmstripTimerInterval(TVexaBase& core);
// A pick's wait for the filmstrip: with the timer running, one tick is run
// at once (the tick handler draws); without it nothing happens.
void Filmstrip_Run_One_Tick(TVexaBase& core);
// True when a tick of the filmstrip timer may draw the next frame.
bool Filmstrip_Tick_Allowed(const TVexaBase& core);
