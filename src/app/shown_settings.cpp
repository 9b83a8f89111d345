#include "app/shown_settings.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "model/alloc.h"
#include "model/mystring.h"
#include "model/records.h"
#include "model/storage_part.h"
#include "render/render_part.h"

// The run's own settings are copied whole: plain numbers and text buffers.
struct TShownSettings::TKept {
  TSettings set;
  int batch[6];
  int relocateTextures;
  TCommandsPart::tag_COLOR_TEXTURE colorTextures[13];
  char batchOutputFolder[260], relocateFolder[260], thumbPrefix[80], thumbIn[260], thumbOut[260], authorName[80];
  double outputScale[3];
  // The file lists of Batch Convert and Multi Open, and of the clip maps.
  std::vector<std::string> batchPaths, clipMapPaths;
};

namespace {
int* Batch_Switch(TVexaBase& c, int i) {
  int* const fields[6] = {&c.batchUpperFaces,          &c.batchLowerFaces,        &c.batchOverwrite,
                          &c.batchExtrudeCombinations, &c.batchConvertLayerColor, &c.batchFixedSize};
  return fields[i];
}

std::vector<std::string> Paths_Of(const tag_MY_FILE_PATH* head) {
  std::vector<std::string> paths;
  for (const tag_MY_FILE_PATH* p = head; p; p = p->next) paths.push_back(p->path);
  return paths;
}

// The list made again as it was; nodes made as the lists' own are. It
// replaces the list only when made whole: out of memory, the list stays as
// it is rather than cut.
void Put_Paths_Back(tag_MY_FILE_PATH*& head, const std::vector<std::string>& paths) {
  if (Paths_Of(head) == paths) return;
  tag_MY_FILE_PATH* made = nullptr;
  tag_MY_FILE_PATH** tail = &made;
  for (const std::string& path : paths) {
    auto* node = Model_New<tag_MY_FILE_PATH>(1);
    if (!node) {
      Free_Path_List(made);
      return;
    }
    my_strcpy(node->path, sizeof node->path, path.c_str());
    *tail = node;
    tail = &node->next;
  }
  Free_Path_List(head);
  head = made;
}

// The runs open now, the outermost first: a dialog opened from another's
// button runs inside it.
std::vector<TShownSettings*>& Open_Runs() {
  static std::vector<TShownSettings*> runs;
  return runs;
}
}  // namespace

// Each of the run's own values beside its kept copy: the one list the
// copy, the restore and the outer runs' keeping all go through.
void TShownSettings::Each_Run_Value(TKept& k, const TVisit& visit) const {
  TVexaBase& c = core_;
  for (int i = 0; i < 6; ++i) visit(Batch_Switch(c, i), &k.batch[i], sizeof k.batch[i]);
  visit(&c.Commands().relocateTextures, &k.relocateTextures, sizeof k.relocateTextures);
  visit(c.Commands().colorTextures, k.colorTextures, sizeof k.colorTextures);
  visit(c.Commands().batchOutputFolder, k.batchOutputFolder, sizeof k.batchOutputFolder);
  visit(c.relocateFolder, k.relocateFolder, sizeof k.relocateFolder);
  visit(c.thumbPrefix, k.thumbPrefix, sizeof k.thumbPrefix);
  visit(c.Render().thumbInputPath, k.thumbIn, sizeof k.thumbIn);
  visit(c.Render().thumbOutputPath, k.thumbOut, sizeof k.thumbOut);
  visit(c.outputScale, k.outputScale, sizeof k.outputScale);
  visit(c.exportAuthorName, k.authorName, sizeof k.authorName);
}

// Every kept value, the stored settings one at a time, then the run's own.
void TShownSettings::Each_Value(TKept& k, const TVisit& visit) const {
  TVexaBase& c = core_;
  auto at = [&](void* field) {
    return reinterpret_cast<char*>(&k.set) + (static_cast<char*>(field) - reinterpret_cast<char*>(&c.set.all));
  };
  for (int i = 0; i < TVexaBase::kFlagCount; ++i) visit(c.FlagAt(i), at(c.FlagAt(i)), sizeof(int32_t));
  for (int i = 0; i < TVexaBase::kDoubleCount; ++i) visit(c.DoubleAt(i), at(c.DoubleAt(i)), sizeof(double));
  Each_Run_Value(k, visit);
}

void TShownSettings::Keep_For_Outer_Runs() {
  // A value this run changed is the outer runs' to keep as it now stands.
  const std::vector<std::string> batchPaths = Paths_Of(core_.batchPaths), clipMapPaths = Paths_Of(core_.clipMapPaths);
  for (TShownSettings* outer : Open_Runs()) {
    if (outer == this) break;
    Each_Value(*kept_, [&](void* now, void* kept, size_t size) {
      if (std::memcmp(now, kept, size) == 0) return;
      const ptrdiff_t offset = static_cast<char*>(kept) - reinterpret_cast<char*>(kept_.get());
      std::memcpy(reinterpret_cast<char*>(outer->kept_.get()) + offset, now, size);
    });
    if (batchPaths != kept_->batchPaths) outer->kept_->batchPaths = batchPaths;
    if (clipMapPaths != kept_->clipMapPaths) outer->kept_->clipMapPaths = clipMapPaths;
  }
}

TShownSettings::TShownSettings(TVexaBase& core) : core_(core), kept_(std::make_unique<TKept>()) {
  TKept& k = *kept_;
  k.set = core.set.all;
  Each_Run_Value(k, [](void* now, void* kept, size_t size) { std::memcpy(kept, now, size); });
  k.batchPaths = Paths_Of(core.batchPaths);
  k.clipMapPaths = Paths_Of(core.clipMapPaths);
  Open_Runs().push_back(this);
}

TShownSettings::~TShownSettings() {
  auto& runs = Open_Runs();
  runs.erase(std::remove(runs.begin(), runs.end(), this), runs.end());
}

void TShownSettings::Restore() {
  const TKept& k = *kept_;
  // Where the windows stand and the page the attributes dialog opens on are
  // the dialogs' own memory, kept whatever the answer.
  const TWindowSettings placed = core_.set.win;
  const int page = core_.set.layers.layerAttrPage;
  core_.set.all = k.set;
  core_.set.win = placed;
  core_.set.layers.layerAttrPage = page;
  Each_Run_Value(*kept_, [](void* now, void* kept, size_t size) { std::memcpy(now, kept, size); });
  Put_Paths_Back(core_.batchPaths, k.batchPaths);
  Put_Paths_Back(core_.clipMapPaths, k.clipMapPaths);
}
