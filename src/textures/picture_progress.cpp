// Long picture work polls the cancel request and shows how far it has come.
#include <algorithm>

#include "app/vexabase.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "textures/pictures.h"

namespace {
// Pixels between two polls: a picture 4096 wide is polled every 256 rows.
constexpr int64_t kPixelsPerPoll = int64_t(1) << 20;
constexpr auto kQuietTime = std::chrono::seconds(2);
constexpr auto kShowEvery = std::chrono::milliseconds(250);
}  // namespace

// The path is kept as a pointer, so the caller's string must outlive this object. The cancel count
// is taken here, so only a later change of it stops the work.
TPictureProgress::TPictureProgress(TVexaBase& core, const char* path, int64_t width, int64_t rows, const char* doing)
    : core_(core),
      path_(path ? path : ""),
      doing_(doing),
      width_(std::max<int64_t>(width, 1)),
      rows_(rows),
      cancels_(core.Model().cancelsSeen),
      start_(std::chrono::steady_clock::now()) {}

bool TPictureProgress::Row(int64_t row, int64_t rows) {
  // A stop is final: later calls return false without polling again.
  if (stopped_) return false;
  pixels_ += width_ * std::max<int64_t>(rows, 1);
  if (pixels_ < kPixelsPerPoll) return true;
  pixels_ = 0;
  core_.Model().CheckCancelAbort();
  if (core_.Model().cancelsSeen != cancels_) {
    stopped_ = true;
    return false;
  }
  const auto now = std::chrono::steady_clock::now();
  // Skipping the display still returns true, as the work goes on.
  if (now - start_ < kQuietTime || now - shown_ < kShowEvery) return true;
  shown_ = now;
  const char* name = path_;
  for (const char* p = path_; *p; ++p)
    if (*p == '/' || *p == '\\') name = p + 1;
  // Row is 0-based, so row 49 of 200 gives 50 * 100 / 200 = 25; no rows gives 0.
  const int64_t percent = rows_ > 0 ? std::min<int64_t>(100, (row + 1) * 100 / rows_) : 0;
  char text[400];
  my_sprintf(text, sizeof text, "%s %s: %d%%", doing_, name, int(percent));
  core_.SetStatusbarText(text);
  return true;
}
