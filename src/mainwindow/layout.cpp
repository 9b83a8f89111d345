#include "mainwindow/layout.h"

#include <algorithm>

namespace {
int Bar_Height(int rows, int cell) { return rows * cell + 8; }
}  // namespace

TLayoutMinimum Content_Minimum(const TToolbarLayout& tb, bool paletteShown, int upperExtent, int lowerExtent,
                               int verticalExtent, int paletteColumnExtent, const TStatusPanelWidths& panels) {
  const int cell = tb.gap + kButtonSize;
  const int column = paletteShown ? kPaletteWidth + 2 : 0;
  const int V = tb.showVertical ? tb.verticalColumns * cell + 8 : 0;
  // The status row: its six panels and some of the status text.
  const int statusRow = 4 + 100 + panels.shift + panels.ctrl + panels.alt + panels.x + panels.y + panels.z + 4;
  const int bars = std::max({tb.showUpper ? upperExtent : 0, lowerExtent, statusRow});
  TLayoutMinimum m;
  m.width = column + std::max(bars, V + kMinViewWidth);
  const int barsHeight = Bar_Height(tb.lowerRows + 1, cell) + (tb.showUpper ? Bar_Height(tb.upperRows, cell) : 0) + 1;
  m.height = std::max(paletteShown ? paletteColumnExtent : 0,
                      barsHeight + std::max(tb.showVertical ? verticalExtent : 0, kMinViewHeight));
  return m;
}

TMainLayout Layout_Main_Window(const TToolbarLayout& tb, int formWidth, int formHeight, int clientWidth,
                               int clientHeight, bool paletteShown, const TStatusPanelWidths& panels,
                               int statusTextLeft, TLayoutMinimum minimum) {
  TMainLayout out;
  out.formWidth = std::max(formWidth, kMinFormWidth);
  out.formHeight = std::max(formHeight, kMinFormHeight);
  // The layout follows the client down to what the content needs; the view
  // takes what the bars and the palette column leave, and a smaller window
  // scrolls.
  const int W = std::max({clientWidth, minimum.width, 1});
  const int H = std::max({clientHeight, minimum.height, 1});
  out.clientWidth = W;
  out.clientHeight = H;
  const int cell = tb.gap + kButtonSize;
  // The palette's column is there only while the palette shows.
  const int column = paletteShown ? kPaletteWidth + 2 : 0;

  if (paletteShown) out.palette = {0, 0, kPaletteWidth, kPaletteHeight};
  const int V = tb.showVertical ? tb.verticalColumns * cell + 8 : 0;
  out.viewAreaWidth = std::max(1, W - V - column);

  const int lowerHeight = Bar_Height(tb.lowerRows + 1, cell);
  int upperHeight = 0;
  out.upperShown = tb.showUpper != 0;
  if (out.upperShown) upperHeight = Bar_Height(tb.upperRows, cell);
  out.viewAreaHeight = std::max(1, H - lowerHeight - 1 - upperHeight);
  const int barWidth = std::max(1, W - column);
  out.lower.width = barWidth;
  out.lower.height = lowerHeight;
  out.upper.width = barWidth;
  out.upper.height = upperHeight;

  // Status row, right to left inside the lower bar.
  const int rowTop = tb.lowerRows * cell + 4;
  out.msgZ = {barWidth - panels.z - 4, rowTop, panels.z, 0};
  out.msgY = {out.msgZ.left - panels.y, rowTop, panels.y, 0};
  out.msgX = {out.msgY.left - panels.x, rowTop, panels.x, 0};
  out.altPanel = {out.msgX.left - panels.alt, rowTop, panels.alt, 0};
  out.ctrlPanel = {out.altPanel.left - panels.ctrl, rowTop, panels.ctrl, 0};
  out.shiftPanel = {out.ctrlPanel.left - panels.shift, rowTop, panels.shift, 0};
  out.statusText = {statusTextLeft, rowTop, out.shiftPanel.left - statusTextLeft, 0};

  int barsLeft = 0, viewLeft = 0;
  const bool paletteLeft = paletteShown && tb.paletteAtLeft == 1;
  if (paletteLeft) {
    out.palette.left = 0;
    barsLeft = viewLeft = kPaletteWidth + 1;
    if (tb.verticalAtLeft == 1) viewLeft += V;
  } else {
    if (paletteShown) out.palette.left = W - kPaletteWidth;
    if (tb.verticalAtLeft == 1) viewLeft = V;
  }
  out.upper.left = out.lower.left = barsLeft;
  out.view.left = viewLeft;

  const int U = out.upperShown ? upperHeight : 0;
  if (tb.upperAtBottom == 0 && tb.lowerAtBottom == 0) {
    out.upper.top = 0;
    out.lower.top = U;
    out.view.top = lowerHeight + U;
  } else if (tb.upperAtBottom == 1 && tb.lowerAtBottom == 1) {
    out.upper.top = H - upperHeight - lowerHeight;
    out.lower.top = H - lowerHeight;
    out.view.top = 0;
  } else if (tb.upperAtBottom == 1 && tb.lowerAtBottom == 0) {
    out.upper.top = H - upperHeight;
    out.lower.top = 0;
    out.view.top = lowerHeight;
  } else {
    out.upper.top = 0;
    out.lower.top = H - lowerHeight;
    out.view.top = U;
  }
  out.view.width = out.viewAreaWidth;
  out.view.height = out.viewAreaHeight;

  out.verticalShown = tb.showVertical != 0;
  if (out.verticalShown) {
    int left;
    if (paletteLeft)
      left = tb.verticalAtLeft ? barsLeft : viewLeft + out.viewAreaWidth;
    else
      left = tb.verticalAtLeft ? 0 : out.viewAreaWidth;
    out.vertical1 = {left, out.view.top, V, out.viewAreaHeight};
  }
  out.vertical2Shown = paletteShown;
  if (paletteShown)
    out.vertical2 = {paletteLeft ? 0 : W - kPaletteWidth, kPaletteHeight, kPaletteWidth,
                     std::max(0, H - kPaletteHeight)};

  // A window smaller than its content scrolls. The view is a window of its
  // own, drawn over the scroll bars: it keeps clear of them (scrolling only
  // moves it up and left), and the view buffers take its visible size.
  bool across = W > clientWidth, down = H > clientHeight;
  across = across || (down && W > clientWidth - minimum.scrollBar);
  down = down || (across && H > clientHeight - minimum.scrollBar);
  out.scrolls = across || down;
  if (across) out.view.height = std::max(1, std::min(out.view.height, clientHeight - minimum.scrollBar - out.view.top));
  if (down) out.view.width = std::max(1, std::min(out.view.width, clientWidth - minimum.scrollBar - out.view.left));
  // Scrolling down, the lower bar stays in sight on the seen client's
  // bottom edge (the window keeps it there): a view above it stops short of it.
  if (down && out.lower.top >= out.view.top + out.view.height) {
    const int seenBottom = clientHeight - (across ? minimum.scrollBar : 0) - lowerHeight;
    out.view.height = std::max(1, std::min(out.view.height, seenBottom - out.view.top));
  }
  out.viewAreaWidth = out.view.width;
  out.viewAreaHeight = out.view.height;
  return out;
}
