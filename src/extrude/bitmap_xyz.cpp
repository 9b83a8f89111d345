// A picture written as a height field of XYZ text: one line a pixel, x and
// y from its column and row, z from its byte in the 8-bit input map.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "extrude/extrude_part.h"
#include "extrude/tmold.h"
#include "formats/terrain/grid_settings.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "model/mystring.h"
#include "textures/textures_part.h"
#include "ui/look_settings.h"

namespace {
// Clears the counters however the conversion ends: callers see no error.
struct TClearOnExit {
  TVexaBase& v;
  ~TClearOnExit() {
    v.errorCount = 0;
    v.viewAbort = 0;
  }
};
}  // namespace

void TTexturesPart::aka_Make_XYZ_From_Bitmap() {
  if (tmold) tmold->Make_XYZ_From_Bitmap();
}

void TExtrude::Make_XYZ_From_Bitmap() {
  TVexaBase& v = *vexa_;
  TClearOnExit clear{v};
  const tag_INPUTMAP8& map = v.input8Picture;
  if (!map.pixels || map.width <= 0 || map.height <= 0) return;
  // A quiet run takes the settings as they stand.
  if (!v.quietMode && !v.Dialogs().Do_BitmapToXyzDlg()) return;
  v.Dialogs().aka_UpdateWindow();
  char drive[3], dir[256], name[256], ext[256];
  char folderDrive[3], folder[256], unused[256], unusedExt[256];
  my_fnsplit(v.inputPath, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext);
  if (v.Extrude().lastXyzPath[0] &&
      my_fnsplit(v.Extrude().lastXyzPath, folderDrive, sizeof folderDrive, folder, sizeof folder, unused, sizeof unused,
                 unusedExt, sizeof unusedExt)) {
    my_strcpy(drive, sizeof drive, folderDrive);
    my_strcpy(dir, sizeof dir, folder);
  }
  my_fnmerge(v.outputPath, sizeof v.outputPath, drive, dir, name, ".xyz");
  if (!v.Dialogs().Do_SaveFileDlg(TDialogsPart::kSaveAskReplace, "Bitmap To XYZ|*.xyz;|All Types (*.*)|*.*", 1, nullptr,
                                  v.outputPath, nullptr))
    return;
  if (!my_strcpy(v.outputPath, sizeof v.outputPath, v.fileDlgName.c_str())) return;
  my_strcpy(v.Extrude().lastXyzPath, sizeof v.Extrude().lastXyzPath, v.outputPath);
  v.lastWriteResult = 0;
  v.errorCount = 0;
  TExportScope out(v);
  if (!out.Open(v.outputPath)) return;
  v.SetStatusbarText("Writing XYZ ASCII File");
  v.SetCursor_ScreenBusy();
  out.Release([&v] {
    v.SetStatusbarText(nullptr);
    v.SetCursor_ScreenDefault();
  });
  v.set.grid.bitmapToXyzPrecision = std::clamp(v.set.grid.bitmapToXyzPrecision, 0, 15);
  const std::string pattern =
      std::string(v.set.look.dropZerosDisplay ? "#.###############" : "0.0##############", size_t(v.set.grid.bitmapToXyzPrecision + 2)) +
      ";;0";
  // The sizes as the dialog's OK leaves them: a size that is no positive number is 1.
  for (double& units : v.bitmapToXyz)
    if (!(units > 0) || !std::isfinite(units)) units = 1;
  const int W = map.width, H = map.height;
  double X = 0, Y = 0;
  if (v.set.grid.bitmapToXyzScaleAxis == 1) {
    Y = v.bitmapToXyz[1];
    X = v.bitmapToXyz[1] * W / H;
  } else {
    X = v.bitmapToXyz[0];
    Y = v.bitmapToXyz[0] * H / W;
  }
  // A picture one pixel wide (or high) has no step across it.
  const double dx = W > 1 ? X / (W - 1) : 0, dy = H > 1 ? Y / (H - 1) : 0;
  const double Z = v.bitmapToXyz[2];
  const uint64_t stream = out.Handle();
  char line[160];
  for (int r = H - 1; r >= 0 && v.errorCount == 0; --r) {
    const uint8_t* row = map.pixels + int64_t(H - 1 - r) * map.rowBytes;
    for (int c = 0; c < W; ++c) {
      const uint8_t value = row[c];
      if (value == 0 && v.set.grid.bitmapToXyzNoZero) continue;
      v.Io().FormatOutFloat(numText_[0], sizeof numText_[0], pattern.c_str(), c * dx);
      v.Io().FormatOutFloat(numText_[1], sizeof numText_[1], pattern.c_str(), r * dy);
      v.Io().FormatOutFloat(numText_[2], sizeof numText_[2], pattern.c_str(), value * Z / 255.0);
      my_sprintf(line, sizeof line, "%s %s %s\r\n", numText_[0], numText_[1], numText_[2]);
      if (v.Io().MyFileWrite(stream, line, int64_t(std::strlen(line))) < 0) ++v.errorCount;
      if (v.errorCount) break;
    }
  }
  out.Close();
  // The counters are cleared for the caller: the user hears of a failed write here.
  if (v.errorCount) v.Io().Report_Write_Problem("The XYZ file could not be written completely.", "Write File");
}
