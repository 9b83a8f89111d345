// Values of `demStepBySize`: who chose a grid's write step.
#pragma once

// Someone picked it: the step dialog, a command's step, or the user's last run.
constexpr int kGridStepPicked = 0;
// A read chose it from the grid's size and no one has picked it since: a quiet
// run then writes a grid file whole and says the step it takes for a mesh.
constexpr int kGridStepBySize = 1;
// As by size, and the quiet run has said so once for this read.
constexpr int kGridStepBySizeSaid = 2;
