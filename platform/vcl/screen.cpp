/*
 * Answers questions about monitors, colours, the pointer and the cursor from the display's call
 * table when a display is open, and from fixed or remembered values otherwise. Size and monitor
 * queries go through monitors(), whose list is never empty, and pointer calls go through device(),
 * which picks the source afresh on each call. Cursor settings are stored before the display is
 * told, so they also hold without one. The show counter is shared by ShowCursor and
 * ResetShowCursorCount, which tell the device only when visibility changes.
 */
#include "platform/vcl/screen.h"

#include <algorithm>
#include <cstring>

#include "platform/vcl/forms.h"
#include "platform/vcl/view.h"

namespace {

TScreen the_screen;

// Without a display the pointer stays where it was last put.
class RememberedPointer : public IPointerDevice {
public:
  void GetPos(int& x, int& y) override { x = x_; y = y_; }
  void SetPos(int x, int y) override { x_ = x; y_ = y; }
  void SetHidden(bool) override {}

private:
  // Starts at the middle of the 1920x1080 fallback monitor.
  int x_ = 960, y_ = 540;
};

const vclview::ScreenCalls* g_screenCalls = nullptr;

// The display's calls, when one is open.
const vclview::ScreenCalls* displayScreen() {
  // The table is tested first, so Application is not touched until one has been set.
  return g_screenCalls && Application->HasDisplay() ? g_screenCalls : nullptr;
}

// Uses g_screenCalls without a test of its own: device() hands this object out only after
// displayScreen() has found the table.
class DisplayPointer : public IPointerDevice {
public:
  void GetPos(int& x, int& y) override { g_screenCalls->pointerPos(x, y); }
  void SetPos(int x, int y) override { g_screenCalls->warpPointer(x, y); }
  void SetHidden(bool hidden) override { g_screenCalls->hidePointer(hidden); }
};

IPointerDevice* g_device = nullptr;
int g_showCount = 0;

// An installed device wins over the display, and the display over the remembered position. Both
// defaults are statics, so the remembered position outlasts a spell with another device.
IPointerDevice& device() {
  static RememberedPointer remembered;
  static DisplayPointer display;
  if (g_device) return *g_device;
  if (displayScreen()) return display;
  return remembered;
}

}  // namespace

// Only the pointer is kept, so the table must live as long as it is set.
void vclview::SetScreenCalls(const ScreenCalls* calls) { g_screenCalls = calls; }

TScreen* Screen = &the_screen;
TScreen* TheScreen() { return &the_screen; }

bool CursorFromArt(const char* const* rows, int hotX, int hotY, TCursorPicture& out) {
  if (!rows || !rows[0]) return false;
  size_t w = std::strlen(rows[0]);
  size_t h = 0;
  while (rows[h]) {
    // The list of rows must end with a null pointer. The height is tested before it is counted up,
    // so 64 rows pass and a 65th fails.
    if (std::strlen(rows[h]) != w || h >= 64) return false;
    ++h;
  }
  if (w == 0 || w > 64 || hotX < 0 || hotY < 0 || size_t(hotX) >= w || size_t(hotY) >= h) return false;
  TCursorPicture p;
  p.Width = int(w);
  p.Height = int(h);
  p.HotX = hotX;
  p.HotY = hotY;
  // All zero is transparent black, so 'X' only has to set alpha, and characters other than 'X' and
  // '.' stay transparent.
  p.Rgba.assign(w * h * 4, 0);
  for (size_t y = 0; y < h; ++y)
    for (size_t x = 0; x < w; ++x) {
      uint8_t* px = &p.Rgba[(y * w + x) * 4];
      char c = rows[y][x];
      if (c == 'X') px[3] = 255;
      else if (c == '.') px[0] = px[1] = px[2] = px[3] = 255;
    }
  out = std::move(p);
  return true;
}

// The device is not owned: the caller keeps it alive until another, or null, takes its place.
void SetPointerDevice(IPointerDevice* d) { g_device = d; }

BOOL GetCursorPos(POINT* p) {
  if (!p) return 0;
  int x, y;
  device().GetPos(x, y);
  p->x = x;
  p->y = y;
  return 1;
}

BOOL SetCursorPos(int x, int y) {
  device().SetPos(x, y);
  return 1;
}

int ShowCursor(BOOL show) {
  int before = g_showCount;
  g_showCount += show ? 1 : -1;
  // Only a crossing between -1 and 0 reaches the device. From 0, two hides give -1 and -2 with one
  // call; two shows then give -1 and 0, and the second brings the pointer back.
  if ((before < 0) != (g_showCount < 0)) device().SetHidden(g_showCount < 0);
  return g_showCount;
}

void ResetShowCursorCount() {
  if (g_showCount < 0) device().SetHidden(false);
  g_showCount = 0;
}

BOOL ReleaseCapture() {
  Application->SetCapture(nullptr);
  return 1;
}

void TScreen::SetCursor(TCursor c) {
  cursor_ = c;
  if (auto* calls = displayScreen()) calls->applyScreenCursor();
}

void TScreen::SetCursorPicture(TCursor n, const TCursorPicture& pic) {
  pictures_[n] = pic;
  // A picture for a cursor not in use just waits in the map.
  if (auto* calls = displayScreen(); calls && n == cursor_) calls->applyScreenCursor();
}

// The pointer stays good as other cursors are added, since std::map does not move its entries;
// setting the same number again changes the picture behind it.
const TCursorPicture* TScreen::CursorPicture(TCursor n) const {
  auto it = pictures_.find(n);
  return it == pictures_.end() ? nullptr : &it->second;
}

std::vector<TMonitor> TScreen::monitors() const {
  std::vector<TMonitor> out;
  if (auto* calls = displayScreen()) {
    int n = calls->monitorCount();
    for (int i = 0; i < n; ++i) {
      TMonitor m;
      m.MonitorNum = i;
      // The display's monitor 0 is taken as the primary one, which the callers of Monitors(0) rely
      // on.
      m.Primary = i == 0;
      calls->monitorRects(i, m.BoundsRect.Left, m.BoundsRect.Top, m.BoundsRect.Right, m.BoundsRect.Bottom,
                          m.WorkareaRect.Left, m.WorkareaRect.Top, m.WorkareaRect.Right, m.WorkareaRect.Bottom);
      out.push_back(m);
    }
  }
  // Also covers a display that reports no monitors, so that all[0] in Monitors exists.
  if (out.empty()) {
    TMonitor m;
    m.Primary = true;
    m.BoundsRect = {0, 0, 1920, 1080};
    m.WorkareaRect = {0, 0, 1920, 1040};
    out.push_back(m);
  }
  return out;
}

TDisplayCaps TScreen::DisplayCaps() const {
  TDisplayCaps caps;
  if (auto* calls = displayScreen()) calls->displayCaps(caps.Palette, caps.BitsPixel, caps.SizePalette);
  if (caps.Palette) caps.NumColors = caps.SizePalette;
  return caps;
}

TRect TScreen::FrameExtents() const {
  TRect r;
  if (auto* calls = displayScreen()) calls->frameExtents(r.Left, r.Top, r.Right, r.Bottom);
  return r;
}

TRect TScreen::ClientWorkArea(const TMonitor& m) const {
  const TRect f = FrameExtents();
  // A work area of 0, 0, 1920, 1040 with a frame of 4, 24, 4, 4 gives 4, 24, 1916, 1036. The max
  // keeps right and bottom from passing left and top when the frame is larger than the area.
  const TRect& w = m.WorkareaRect;
  return {w.Left + f.Left, w.Top + f.Top, std::max(w.Left + f.Left, w.Right - f.Right),
          std::max(w.Top + f.Top, w.Bottom - f.Bottom)};
}

int TScreen::Width() const { return Monitors(0).BoundsRect.Width(); }
int TScreen::Height() const { return Monitors(0).BoundsRect.Height(); }
int TScreen::MonitorCount() const { return int(monitors().size()); }

TMonitor TScreen::Monitors(int i) const {
  std::vector<TMonitor> all = monitors();
  return i >= 0 && i < int(all.size()) ? all[size_t(i)] : all[0];
}

TMonitor TScreen::MonitorFromPoint(int x, int y) const {
  // Contains leaves out the right and bottom edges, so x = 1920 belongs to the monitor beside a
  // 1920-wide one, not to both.
  for (const TMonitor& m : monitors())
    if (m.BoundsRect.Contains(x, y)) return m;
  return Monitors(0);
}

TMonitor TScreen::MonitorFromWindow(const TControl* c) const {
  if (!c) return Monitors(0);
  const TControl* top = c;
  while (top->Parent()) top = top->Parent();
  TRect r{top->Left(), top->Top(), top->Left() + top->Width(), top->Top() + top->Height()};
  TMonitor best = Monitors(0);
  long long bestArea = 0;
  for (const TMonitor& m : monitors()) {
    long long w = std::min(r.Right, m.BoundsRect.Right) - std::max(r.Left, m.BoundsRect.Left);
    long long h = std::min(r.Bottom, m.BoundsRect.Bottom) - std::max(r.Top, m.BoundsRect.Top);
    // Both sides are tested because two negative overlaps would multiply to a positive area. On a
    // tie the monitor with the lower index stays.
    if (w > 0 && h > 0 && w * h > bestArea) {
      bestArea = w * h;
      best = m;
    }
  }
  return best;
}
