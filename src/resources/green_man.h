// The avatar page's body map: a front view of a standing figure with one
// hot spot per body-part tag, and the picture drawn from those spots.
#pragma once

#include <cstdint>
#include <vector>

constexpr int kGreenManWidth = 103, kGreenManHeight = 188;

struct TGreenManSpot {
  int x1, y1, x2, y2;
};
// Tags 1 to 81; slot 0 is empty.
extern const TGreenManSpot kGreenManSpots[82];

// The tag under a picture point, 0 for none; `enabled` holds one flag per
// tag. Borders are outside; inside the head a face part wins.
int Green_Man_Hit(int x, int y, const int enabled[82]);

// The picture as RGB rows, kGreenManWidth by kGreenManHeight.
std::vector<uint8_t> Green_Man_Picture();
