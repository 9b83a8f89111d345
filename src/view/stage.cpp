// The stage settings' consistency rule: both renderers draw from normalised
// values only.
#include <cmath>

#include "app/vexabase.h"
#include "view/view_part.h"
#include "view/view_settings.h"

namespace {

constexpr double kMaxStageSquares = 40000.0;

// Non-finite values come from files and edits; they fall back as a zero would.
double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace

void TViewPart::Check_Stage_Parameters() {
  core.set.view.stageGridSpacing = std::fabs(Finite(core.set.view.stageGridSpacing));
  if (core.set.view.stageGridSpacing < 0.0001) core.set.view.stageGridSpacing = 1.0;
  core.set.view.stageWidth = std::fabs(Finite(core.set.view.stageWidth));
  if (core.set.view.stageWidth < 2.0 * core.set.view.stageGridSpacing) core.set.view.stageWidth = 2.0 * core.set.view.stageGridSpacing;
  core.set.view.stageDepth = std::fabs(Finite(core.set.view.stageDepth));
  if (core.set.view.stageDepth < 2.0 * core.set.view.stageGridSpacing) core.set.view.stageDepth = 2.0 * core.set.view.stageGridSpacing;
  core.set.view.stageOriginX = std::fabs(Finite(core.set.view.stageOriginX));
  if (core.set.view.stageOriginX > core.set.view.stageWidth) core.set.view.stageOriginX = core.set.view.stageWidth;
  core.set.view.stageOriginY = std::fabs(Finite(core.set.view.stageOriginY));
  if (core.set.view.stageOriginY > core.set.view.stageDepth) core.set.view.stageOriginY = core.set.view.stageDepth;
  // Counted in doubles: the square count of a large stage does not fit 32 bits.
  double squares =
      std::floor(core.set.view.stageWidth / core.set.view.stageGridSpacing) * std::floor(core.set.view.stageDepth / core.set.view.stageGridSpacing);
  if (squares > kMaxStageSquares) core.set.view.stageGridSpacing *= std::ceil(std::sqrt(squares / kMaxStageSquares));
}
