// Limits shared by the render-format readers.
#pragma once

#include <cstdint>

// Readers that place one part many times (instances, flattened groups,
// definition copies) stop with a message past this many copies in one read:
// nested placements multiply, and a small file could otherwise ask for
// billions.
constexpr int64_t kMaxPlacedCopies = 100000;

// Placements nest by recursion: a chain of distinct parts, each placing the
// next, stops with a message past this depth. Real models nest a few levels.
constexpr int kMaxReferDepth = 64;
