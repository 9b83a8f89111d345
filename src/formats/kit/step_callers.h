// Values of `demStepCaller`: the grid output that asks for the write step,
// so the step dialog shows that output's options; 0 when none asks.
#pragma once

constexpr int kStepForNone = 0;
constexpr int kStepForAscii = 1;
constexpr int kStepForBinary = 2;
constexpr int kStepForProfiles = 4;
constexpr int kStepForXyz = 5;
constexpr int kStepForMesh = 6;
