#include "app/shown_settings.h"

#include <cstring>

#include "app/settings.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "render/render_part.h"

// The run's own settings are copied whole: plain numbers and text buffers.
struct TShownSettings::TKept {
  TSettings set;
  int batch[6];
  int relocateTextures;
  TCommandsPart::tag_COLOR_TEXTURE colorTextures[13];
  char batchOutputFolder[260], relocateFolder[260], thumbPrefix[80], thumbIn[260], thumbOut[260];
  double outputScale[3];
};

namespace {
int* Batch_Switch(TVexaBase& c, int i) {
  int* const fields[6] = {&c.batchUpperFaces,          &c.batchLowerFaces,        &c.batchOverwrite,
                          &c.batchExtrudeCombinations, &c.batchConvertLayerColor, &c.batchFixedSize};
  return fields[i];
}

template <class T, size_t N>
void Copy(T (&to)[N], const T (&from)[N]) {
  std::memcpy(to, from, sizeof to);
}
}  // namespace

TShownSettings::TShownSettings(TVexaBase& core) : core_(core), kept_(new TKept{core.set.all, {}, 0, {}, {}, {}, {}, {}, {}, {}}) {
  TKept& k = *kept_;
  for (int i = 0; i < 6; ++i) k.batch[i] = *Batch_Switch(core, i);
  k.relocateTextures = core.Commands().relocateTextures;
  Copy(k.colorTextures, core.Commands().colorTextures);
  Copy(k.batchOutputFolder, core.Commands().batchOutputFolder);
  Copy(k.relocateFolder, core.relocateFolder);
  Copy(k.thumbPrefix, core.thumbPrefix);
  Copy(k.thumbIn, core.Render().thumbInputPath);
  Copy(k.thumbOut, core.Render().thumbOutputPath);
  Copy(k.outputScale, core.outputScale);
}

TShownSettings::~TShownSettings() = default;

void TShownSettings::Restore() {
  const TKept& k = *kept_;
  // Where the windows stand and the page the attributes dialog opens on are
  // the dialogs' own memory, kept whatever the answer.
  const TWindowSettings placed = core_.set.win;
  const int page = core_.set.layers.layerAttrPage;
  core_.set.all = k.set;
  core_.set.win = placed;
  core_.set.layers.layerAttrPage = page;
  for (int i = 0; i < 6; ++i) *Batch_Switch(core_, i) = k.batch[i];
  core_.Commands().relocateTextures = k.relocateTextures;
  Copy(core_.Commands().colorTextures, k.colorTextures);
  Copy(core_.Commands().batchOutputFolder, k.batchOutputFolder);
  Copy(core_.relocateFolder, k.relocateFolder);
  Copy(core_.thumbPrefix, k.thumbPrefix);
  Copy(core_.Render().thumbInputPath, k.thumbIn);
  Copy(core_.Render().thumbOutputPath, k.thumbOut);
  Copy(core_.outputScale, k.outputScale);
}
