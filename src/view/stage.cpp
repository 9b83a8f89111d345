// The stage settings' consistency rule: both renderers draw from normalised
// values only.
#include <cmath>

#include "app/vexabase.h"
#include "view/view_part.h"

namespace {

constexpr double kMaxStageSquares = 40000.0;

// Non-finite values come from files and edits; they fall back as a zero would.
double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace

void TViewPart::Check_Stage_Parameters() {
  core.stageGridSpacing = std::fabs(Finite(core.stageGridSpacing));
  if (core.stageGridSpacing < 0.0001) core.stageGridSpacing = 1.0;
  core.stageWidth = std::fabs(Finite(core.stageWidth));
  if (core.stageWidth < 2.0 * core.stageGridSpacing) core.stageWidth = 2.0 * core.stageGridSpacing;
  core.stageDepth = std::fabs(Finite(core.stageDepth));
  if (core.stageDepth < 2.0 * core.stageGridSpacing) core.stageDepth = 2.0 * core.stageGridSpacing;
  core.stageOriginX = std::fabs(Finite(core.stageOriginX));
  if (core.stageOriginX > core.stageWidth) core.stageOriginX = core.stageWidth;
  core.stageOriginY = std::fabs(Finite(core.stageOriginY));
  if (core.stageOriginY > core.stageDepth) core.stageOriginY = core.stageDepth;
  // Counted in doubles: the square count of a large stage does not fit 32 bits.
  double squares =
      std::floor(core.stageWidth / core.stageGridSpacing) * std::floor(core.stageDepth / core.stageGridSpacing);
  if (squares > kMaxStageSquares) core.stageGridSpacing *= std::ceil(std::sqrt(squares / kMaxStageSquares));
}
