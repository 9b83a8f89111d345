/*
 * Re-extrudes the current model with its bevel steps reversed in place, reopens the view and saves
 * each result under a numbered name. Reversals add up from pass to pass, so the order of the
 * passes decides which profile is turned in which file. Paths that are too long and failed saves
 * go to the batch's problem list, and the loop goes on.
 */
#include "commands/extrusion_combinations.h"

#include <algorithm>

#include "app/conversion.h"
#include "app/vexabase.h"
#include "commands/batch_problems.h"
#include "commands/commands_part.h"
#include "extrude/extrude_part.h"
#include "formats/kit/output_settings.h"
#include "io/io_part.h"
#include "io/output_name.h"
#include "model/mystring.h"
#include "platform/vcl/message_box_codes.h"
#include "view/view_part.h"

namespace {
// Steps first..first+count-1 of both arrays in reverse order.
void Reverse_Steps(tag_IFF_EXTRUSION* s, int first, int count) {
  std::reverse(s->StepWidth + first, s->StepWidth + first + count);
  std::reverse(s->StepHeight + first, s->StepHeight + first + count);
}
}  // namespace

int Save_Extrusion_Combinations(TVexaBase& core, const std::string& base) {
  tag_OBJECT_DATA* m = core.currentModel;
  tag_IFF_EXTRUSION* s = &m->extrusionSettings[0];
  if (!s->StepWidth || !s->StepHeight) return 0;
  const int n = s->TotalBevels;
  // The upper steps lie at 1..U and the lower ones at n+1..n+L; clamping to n keeps each reversal
  // inside its own half.
  const int U = std::clamp(s->UpperCount, 0, n), L = std::clamp(s->LowerCount, 0, n);
  const int versions = (U > 1 ? 2 : 0) + (L > 1 ? 2 : 0);
  const std::string extension = Output_Extension(core);
  int written = 0;
  // With U = 3 and L = 2 there are three passes: upper reversed, then both, then the lower alone,
  // as pass 3 turns the upper back. A profile of fewer than two steps adds no pass, since
  // reversing it changes nothing.
  for (int j = 1; j < versions; ++j) {
    // Pass 2, or pass 1 without an upper profile, turns the lower one round.
    if (j == 2 || (j == 1 && U < 2))
      Reverse_Steps(s, n + 1, L);
    else
      Reverse_Steps(s, 1, U);
    core.Extrude().aka_Perform_Extrusion();
    // Skipping here is harmless to later passes, because the reversal they build on is already
    // done.
    if (!m->firstDXF) continue;
    core.View().aka_Close_Viewer(1);
    core.View().aka_Open_Viewer();
    core.View().aka_View_3D();
    char suffix[16];
    my_sprintf(suffix, sizeof suffix, "_%d", j);
    const std::string path = std::string(core.Commands().batchOutputFolder) + base + suffix + extension;
    if (path.size() > 259) {
      core.Commands().batchProblems.push_back(path + ": the path is too long");
      continue;
    }
    // A version is an output of the batch as the first one is: one there
    // stays without Overwrite, and a failure is named.
    if (!core.batchOverwrite && core.Io().MyFileExists(path.c_str())) {
      const std::string kept = path + " exists, and Overwrite is off: it was left as it was.";
      core.aka_MessageBox(kept.c_str(), "Batch Convert", MB_ICONINFORMATION);
      continue;
    }
    std::string why;
    if (Save_Quietly(core, path.c_str(), core.set.out.outputType, &why) == 0)
      ++written;
    else
      core.Commands().batchProblems.push_back(path + ": " + (why.empty() ? "the file could not be written" : why));
  }
  return written;
}
