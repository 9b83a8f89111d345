// The scale log: a short text record of one conversion (files, scale
// factors, extent, centre-point options), written beside the output when the
// export options ask for it.
#include <cstdio>
#include <cstring>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "model/mystring.h"

void TIoPart::Write_OutScaleFactor() {
  // A silent run has nobody to answer the save box: the log is skipped as
  // if the box were cancelled.
  if (core.quietMode) return;
  char drive[3] = {}, dir[256] = {}, name[256] = {}, ext[256] = {};
  my_fnsplit(core.outputPath, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext);
  char folder[260] = {}, proposed[520] = {};
  my_sprintf(folder, sizeof folder, "%s%s", drive, dir);
  my_sprintf(proposed, sizeof proposed, "%s%s.scale", folder, name);
  // Win32 OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN.
  if (!core.Dialogs().Do_SaveFileDlg(0x2u | 0x800u | 0x8000u, "ScaleFactor (*.scale)|*.scale|All Files (*.*|*.*", 1, folder,
                      proposed, nullptr, ".scale"))
    return;
  char path[520] = {};
  my_strcpy(path, sizeof path, core.fileDlgName.c_str());
  // The log goes straight to its own file, past the save's output buffer.
  TExportScope file(core);
  if (!file.Open(path, TExportScope::kDirect)) return;
  const uint64_t h = file.Handle();
  int64_t last = 0;
  auto put = [&](const char* text) {
    if (last >= 0) last = MyFileWrite(h, text, int64_t(my_strlen(text)));
  };
  char when[64] = {};
  my_asctime(when, sizeof when);
  my_sprintf(core.lineBuffer, sizeof core.lineBuffer, "%s\n\n%s file translation\n\n", when, core.producerName.c_str());
  put(core.lineBuffer);
  my_sprintf(core.lineBuffer, sizeof core.lineBuffer, "From: %s\n  To: %s\n\nInput Scale Factor: %f\n\n", core.inputPath, core.outputPath,
             core.inputScale);
  put(core.lineBuffer);
  const tag_OBJECT_DATA* m = core.currentModel;
  const int units = core.maxIndexFlag >= 0 && core.maxIndexFlag < 36 ? core.tdddMaximums[core.maxIndexFlag][0] : 0;
  my_sprintf(core.lineBuffer, sizeof core.lineBuffer,
             "Minimum X, Y, Z: %f, %f, %f\nMaximum X, Y, Z: %f, %f, %f\nMaximum Units: %ld\n\n", m->modelMin[0],
             m->modelMin[1], m->modelMin[2], m->modelMax[0], m->modelMax[1], m->modelMax[2], long(units));
  put(core.lineBuffer);
  my_sprintf(core.lineBuffer, sizeof core.lineBuffer, "Output Scale Factor (x,y,z): %f, %f, %f\n\n", core.outputScale[0],
             core.outputScale[1], core.outputScale[2]);
  put(core.lineBuffer);
  if (!core.set.out.adjustCenterPoint) {
    put(" Adjust Center Point: Off\n");
  } else {
    my_sprintf(core.lineBuffer, sizeof core.lineBuffer,
               " Adjust Center Point: On\n   Hold Center Point: %s\nCenter Point (x,y,z): %f, %f, %f\n",
               core.set.out.holdCenterPoint ? "On" : "Off", m->drawingCentre[0], m->drawingCentre[1], m->drawingCentre[2]);
    put(core.lineBuffer);
  }
  file.Close();
  if (last < 0) std::remove(path);  // no partial log
}
