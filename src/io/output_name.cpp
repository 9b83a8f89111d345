#include "io/output_name.h"

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "model/mystring.h"

std::string Output_Extension(const TVexaBase& core) {
  if (core.set.out.outputType == kOutXgl) return ".xgl";
  if (core.set.out.outputType == kOutZgl) return ".zgl";
  if (core.exportFileKind < 0 || core.exportFileKind >= kFileKinds) return "";
  char drive[3], dir[256], name[256], ext[256];
  if (!my_fnsplit(core.Io().savePatterns[core.exportFileKind], drive, sizeof drive, dir, sizeof dir, name, sizeof name,
                  ext, sizeof ext))
    return "";
  std::string e = ext;
  return e.find('*') == std::string::npos ? e : "";
}
