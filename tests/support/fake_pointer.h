// A pointer device for tests: the position is a pair of numbers that warps
// move and reads return.
#pragma once

#include "platform/vcl/screen.h"

struct FakePointer : IPointerDevice {
  FakePointer(int px, int py) : x(px), y(py) {}
  int x, y;
  void GetPos(int& ox, int& oy) override { ox = x, oy = y; }
  void SetPos(int nx, int ny) override { x = nx, y = ny; }
  void SetHidden(bool) override {}
};
