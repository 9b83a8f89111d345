/*
 * Makes the application core and runs a thumbnail batch on it without a window. The batch parses
 * its arguments, checks them against the view area that the stored window size would give, writes
 * them into the core's shared settings and starts the ordinary batch command on an in-memory view.
 * Because that size comes from the preferences, the core must have loaded them first, as
 * Start_Core does. A guard object puts the user's settings back on each way out.
 */
#include "app/prefs_part.h"
#include "mainwindow/startup_runs.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "io/io_part.h"
#include "mainwindow/cmdline.h"
#include "mainwindow/layout.h"
#include "mainwindow/thumbnail_options.h"
#include "mainwindow/window_settings.h"
#include "model/mystring.h"
#include "render/render_part.h"
#include "textures/texture_settings.h"
#include "textures/textures_part.h"

namespace {
// The window's menu bar sits above the laid-out client area.
constexpr int kMenuBarHeight = 25;

void Say(const char* what, const std::string& detail) { std::fprintf(stderr, "vexa: %s%s\n", what, detail.c_str()); }

// The user's thumbnail settings, kept over a command-line run so that the
// preferences saved at the end hold them, not the run's.
struct TThumbnailSettings {
  // Copies of the text, not pointers, because the run overwrites the core's own buffers.
  std::string source, dest, prefix;
  // Takes its type from the core's array, so the two keep the same length.
  decltype(TIoPart::thumbKinds) kinds;
  int saveSelected, format, overwrite, addPrefix, sizeMode, size, rx, ry, rz;

  // The values are matched to the fields by position, so their order here must follow the
  // declarations above. A further setting has to be added to the fields, to this list and to Put.
  static TThumbnailSettings Of(const TVexaBase& c) {
    TThumbnailSettings s{c.Render().thumbInputPath, c.Render().thumbOutputPath, c.thumbPrefix, {}, c.set.tex.thumbnailSaveSelected,
                         c.set.tex.thumbnailFormat, c.set.tex.thumbnailOverwrite, c.set.tex.thumbnailAddPrefix, c.set.tex.thumbnailSizeMode,
                         c.set.tex.thumbnailSize, c.set.tex.thumbnailRotationX, c.set.tex.thumbnailRotationY, c.set.tex.thumbnailRotationZ};
    std::copy(std::begin(c.Io().thumbKinds), std::end(c.Io().thumbKinds), s.kinds);
    return s;
  }
  void Put(TVexaBase& c) const {
    my_strcpy(c.Render().thumbInputPath, sizeof c.Render().thumbInputPath, source.c_str());
    my_strcpy(c.Render().thumbOutputPath, sizeof c.Render().thumbOutputPath, dest.c_str());
    my_strcpy(c.thumbPrefix, sizeof c.thumbPrefix, prefix.c_str());
    std::copy(std::begin(kinds), std::end(kinds), c.Io().thumbKinds);
    c.set.tex.thumbnailSaveSelected = saveSelected, c.set.tex.thumbnailFormat = format, c.set.tex.thumbnailOverwrite = overwrite;
    c.set.tex.thumbnailAddPrefix = addPrefix, c.set.tex.thumbnailSizeMode = sizeMode, c.set.tex.thumbnailSize = size;
    c.set.tex.thumbnailRotationX = rx, c.set.tex.thumbnailRotationY = ry, c.set.tex.thumbnailRotationZ = rz;
  }
};

class TKeepThumbnailSettings {
 public:
  // The snapshot is taken on construction, so the guard must exist before the first setting is
  // changed. It holds a reference, and the core must outlive it.
  explicit TKeepThumbnailSettings(TVexaBase& core) : core_(core), kept_(TThumbnailSettings::Of(core)) {}
  ~TKeepThumbnailSettings() { kept_.Put(core_); }
  // A copy would write the settings back a second time, at a moment of its own.
  TKeepThumbnailSettings(const TKeepThumbnailSettings&) = delete;
  TKeepThumbnailSettings& operator=(const TKeepThumbnailSettings&) = delete;

 private:
  TVexaBase& core_;
  TThumbnailSettings kept_;
};

}  // namespace

// The caller owns the returned core. Only a failure while making it gives null; an exception from
// `prepare` or from the loading goes on to the caller.
TVexaBase* Start_Core(int startupMode, const std::function<void(TVexaBase&)>& prepare) {
  TVexaBase* core = nullptr;
  try {
    core = new TVexaBase;
  } catch (...) {
    return nullptr;
  }
  if (prepare) prepare(*core);
  core->cursorLocked = startupMode;
  // Set ahead of the load, so that the read-only state already holds for a headless run when the
  // preferences are read.
  core->Prefs().prefsReadOnly = IsHeadlessStartupMode(startupMode) ? 1 : 0;
  core->Prefs().Initial_Prefs_Load();
  core->Set_importFlag();
  core->Set_exportFlag();
  core->Set_maxIndexFlag();
  return core;
}

// The client height is the stored height less the menu bar: 800 stored gives 775 for the layout.
void Stored_View_Area(const TVexaBase& core, int* width, int* height) {
  const TMainLayout layout =
      Layout_Main_Window(TToolbarLayout{}, core.set.win.mainWindowWidth, core.set.win.mainWindowHeight, core.set.win.mainWindowWidth,
                         core.set.win.mainWindowHeight - kMenuBarHeight, true);
  *width = layout.viewAreaWidth;
  *height = layout.viewAreaHeight;
}

int Run_Thumbnails(TVexaBase& core, const std::vector<std::string>& args) {
  const TThumbnailOptions o = Parse_Thumbnail_Options(args);
  int viewWidth = 0, viewHeight = 0;
  Stored_View_Area(core, &viewWidth, &viewHeight);
  // Must come before the kinds are cleared below, or the cleared array would be what is put back.
  TKeepThumbnailSettings keep(core);
  // The run's own starting values.
  std::fill(std::begin(core.Io().thumbKinds), std::end(core.Io().thumbKinds), 0);
  // The stored set and the kinds named one by one add up, so naming a kind next to "-all" changes
  // nothing if it is already in the set.
  if (o.allKinds)
    std::copy(std::begin(core.Io().thumbKinds2), std::end(core.Io().thumbKinds2), core.Io().thumbKinds);
  for (int k : o.kinds) core.Io().thumbKinds[k] = 1;
  const int kindCount = int(std::count_if(std::begin(core.Io().thumbKinds), std::end(core.Io().thumbKinds),
                                          [](int v) { return v != 0; }));
  my_strcpy(core.Textures().thumbnailUVFolder, sizeof core.Textures().thumbnailUVFolder, o.uvFolder.c_str());
  // The exit status is 1 for bad options with or without "-w"; the switch decides only whether the
  // reasons are printed.
  if (!Thumbnail_Options_Valid(o, kindCount, viewWidth, viewHeight)) {
    if (o.showErrors)
      std::fprintf(stderr, "Thumbnail Creation: %s\n",
                   Thumbnail_Options_Report(o, kindCount, viewWidth, viewHeight).c_str());
    return 1;
  }
  my_strcpy(core.Render().thumbInputPath, sizeof core.Render().thumbInputPath, o.sourceFolder.c_str());
  my_strcpy(core.Render().thumbOutputPath, sizeof core.Render().thumbOutputPath, o.destFolder.c_str());
  my_strcpy(core.thumbPrefix, sizeof core.thumbPrefix, o.prefix.c_str());
  core.set.tex.thumbnailSaveSelected = 1;
  core.set.tex.thumbnailFormat = o.imageType;
  core.set.tex.thumbnailOverwrite = o.overwrite;
  core.set.tex.thumbnailAddPrefix = o.addPrefix;
  core.set.tex.thumbnailSizeMode = 0;
  core.set.tex.thumbnailRotationX = o.rotation[0];
  core.set.tex.thumbnailRotationY = o.rotation[1];
  core.set.tex.thumbnailRotationZ = o.rotation[2];
  // These two are not among the kept settings, which is why they are zeroed by hand after the
  // batch.
  core.Render().thumbCmdWidth = o.width;
  core.Render().thumbCmdHeight = o.height;

  // The view area the window would have, in memory.
  const TMemoryView view(core, viewWidth, viewHeight);
  if (!view.Ready()) {
    Say("no off-screen OpenGL view: ", view.Why());
    return 1;
  }
  // Locals go in reverse order: this one ends first, then the view, and the user's settings return
  // last.
  TQuietRun quiet(core);
  core.Render().thumbCommandLine = 1;
  core.Commands().Cm_Batch_Create_Thumbnails();
  core.Render().thumbCommandLine = 0;
  core.Render().thumbCmdWidth = core.Render().thumbCmdHeight = 0;
  // Every model left without a picture was named on stderr: the run failed.
  return core.Render().thumbProblems.empty() ? 0 : 1;
}
