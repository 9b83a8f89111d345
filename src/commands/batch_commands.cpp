// File > Batch: the "Batch Convert" dialog, then the run over its list.
#include <cstring>
#include <string>

#include "app/conversion.h"
#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "commands/batch_problems.h"
#include "commands/commands_part.h"
#include "formats/kit/output_settings.h"
#include "io/io_settings.h"
#include "model/keep_values.h"
#include "model/memory.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/storage_part.h"

int TCommandsPart::Add_Batch_Path(const char* path) { return Append_Path(core.batchPaths, path); }

void TCommandsPart::Run_Batch_Conversion() {
  TQuietRun quiet(core);
  // No model is centred or held for the batch; the user's stored choice
  // comes back after it.
  TKeepValues kept;
  kept.Set(core.set.out.adjustCenterPoint, 0);
  kept.Set(core.set.out.holdCenterPoint, 0);
  core.set.io.inputType = 0;
  core.currentModel->dxfToDxfMode = 0;
  core.Set_importFlag();
  core.Set_exportFlag();
  core.Set_maxIndexFlag();
  Do_Batch_Read();
}

// The failures first, then what was said of the files written, as much as
// the box holds; what does not fit is counted, not cut off mid-sentence.
std::string Batch_End_Text(const TBatchProblems& problems, const char* heading, const char* notesHeading) {
  // The box's text is the message text; the count's line keeps its room.
  constexpr size_t kRoom = sizeof TVexaBase::msgText - 80;
  std::string text;
  if (!problems.empty()) text = heading;
  size_t left = 0;
  auto add = [&](const std::string& line) {
    if (left || text.size() + 1 + line.size() > kRoom) return void(++left);
    text += "\n" + line;
  };
  for (const std::string& p : problems) add(p);
  if (!problems.notes.empty() && !left)
    text += std::string(text.empty() ? "" : "\n\n") + notesHeading;
  for (const std::string& n : problems.notes) add(n);
  if (left)
    text += "\n... and " + std::to_string(left) + (left == 1 ? " more line" : " more lines") +
            " that this box cannot hold.";
  return text;
}

void TCommandsPart::Cm_File_Batch() {
  if (!Cm_Gate(kCmd_File_Batch)) return;
  core.errorCount = 0;
  core.viewAbort = 0;
  // The batch reads its files into the work area: its model goes.
  if (core.Dialogs().Do_BatchDlg() > 0 && core.Model().May_Replace_Work()) {
    Run_Batch_Conversion();
    // The files that could not be converted and what was said of the
    // others, once at the end rather than a box per file that would stop the run.
    const std::string text = Batch_End_Text(batchProblems);
    if (!text.empty())
      core.aka_MessageBox(text.c_str(), "Batch Convert", batchProblems.empty() ? MB_ICONINFORMATION : MB_ICONWARNING);
  }
  core.MainForm_UpdateMenuItems();
}
