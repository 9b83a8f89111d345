// A pointer device for tests: the position is a pair of numbers that warps
// move and reads return.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/vcl/buttons.h"
#include "platform/vcl/screen.h"

struct FakePointer : IPointerDevice {
  FakePointer(int px, int py) : x(px), y(py) {}
  int x, y;
  void GetPos(int& ox, int& oy) override { ox = x, oy = y; }
  void SetPos(int nx, int ny) override { x = nx, y = ny; }
  void SetHidden(bool) override {}
};

// A press-and-drag button worked as a user works it: a left press `half`
// pixels times five left (-1) or right (1) of its middle, the pointer moved
// by each (dx, dy), `beforeRelease`, then the release.
inline void Drag_Value_Button(TSpeedButton* b, FakePointer& pointer, int half,
                              const std::vector<std::pair<int, int>>& moves,
                              const std::function<void()>& beforeRelease = {}) {
  int x, y;
  b->ClientOrigin(x, y);
  pointer.x = x + b->Width() / 2 + half * 5, pointer.y = y + 5;
  b->OnMouseDown(b, mbLeft, {}, 0, 0);
  for (auto [dx, dy] : moves) {
    pointer.x += dx, pointer.y += dy;
    b->OnMouseMove(b, {}, 0, 0);
  }
  if (beforeRelease) beforeRelease();
  b->OnMouseUp(b, mbLeft, {}, 0, 0);
}
