// The stage settings' consistency rule: both renderers draw from normalised
// values only.
#include <cmath>

#include "app/vexabase.h"

namespace {

constexpr double kMaxStageSquares = 40000.0;

// Non-finite values come from files and edits; they fall back as a zero would.
double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace

void TVexaBase::Check_Stage_Parameters() {
  stageGridSpacing = std::fabs(Finite(stageGridSpacing));
  if (stageGridSpacing < 0.0001) stageGridSpacing = 1.0;
  stageWidth = std::fabs(Finite(stageWidth));
  if (stageWidth < 2.0 * stageGridSpacing) stageWidth = 2.0 * stageGridSpacing;
  stageDepth = std::fabs(Finite(stageDepth));
  if (stageDepth < 2.0 * stageGridSpacing) stageDepth = 2.0 * stageGridSpacing;
  stageOriginX = std::fabs(Finite(stageOriginX));
  if (stageOriginX > stageWidth) stageOriginX = stageWidth;
  stageOriginY = std::fabs(Finite(stageOriginY));
  if (stageOriginY > stageDepth) stageOriginY = stageDepth;
  // Counted in doubles: the square count of a large stage does not fit 32 bits.
  double squares = std::floor(stageWidth / stageGridSpacing) * std::floor(stageDepth / stageGridSpacing);
  if (squares > kMaxStageSquares) stageGridSpacing *= std::ceil(std::sqrt(squares / kMaxStageSquares));
}
