/*
 * Turns the chosen output type into a file extension, letting the Lightscape block setting
 * override the one split from the type's pattern.
 */
#include "io/output_name.h"

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "formats/render/renderer_settings.h"
#include "io/format_table.h"
#include "io/iotypes.h"
#include "model/mystring.h"

std::string Output_Extension(const TVexaBase& core) {
  const int type = core.set.out.outputType;
  // The range test must come first, since type selects the row; a negative kind also gives no
  // extension.
  if (type < 0 || type >= kOutputTypes || Output_Row(type).kind < 0) return "";
  // Lightscape's block form is a file of another kind.
  if (Output_Row(type).kind == kKindLightscape && core.set.renderer.lightscapeOutputAsBlock) return ".blk";
  char drive[3], dir[256], name[256], ext[256];
  if (!my_fnsplit(Output_Type_Pattern(core, type), drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext,
                  sizeof ext))
    return "";
  std::string e = ext;
  return e.find('*') == std::string::npos ? e : "";
}
