// Values of `demSaveMode`: which elevation-grid output one save writes, 0
// for a normal save.
#pragma once

constexpr int kGridSaveNone = 0;
constexpr int kGridSaveAscii = 1;
constexpr int kGridSaveBinary = 2;
constexpr int kGridSaveContourMap = 3;
constexpr int kGridSaveProfiles = 4;
constexpr int kGridSaveXyz = 5;
