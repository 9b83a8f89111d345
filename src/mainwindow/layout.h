// Where the main window's bars, palette and view go for a client size and a
// toolbar layout. Pure arithmetic: the window applies the result to its
// controls, and the thumbnail run uses it to know the view's size without
// any window.
#pragma once

struct TToolbarLayout {
  int paletteAtLeft = 0;    // tool palette on the left edge instead of the right
  int upperAtBottom = 0;
  int lowerAtBottom = 0;
  int verticalAtLeft = 0;
  int showUpper = 1;
  int showVertical = 0;
  int upperRows = 1;
  int lowerRows = 1;
  int verticalColumns = 1;
  int gap = 2;              // pixels between button cells
};

struct TLayoutRect {
  int left = 0, top = 0, width = 0, height = 0;
};

struct TMainLayout {
  int formWidth = 0, formHeight = 0;  // the window after its minimum size
  int clientWidth = 0, clientHeight = 0;  // the laid-out area
  int viewAreaWidth = 0, viewAreaHeight = 0;
  TLayoutRect palette, upper, lower, vertical1, vertical2, view;
  bool upperShown = false, verticalShown = false, vertical2Shown = false;
  bool scrolls = false;  // the client is smaller than the laid-out area
  // The status row inside the lower bar, right to left: Z, Y, X angles, Alt,
  // Ctrl, Shift; then the status text fills what is left.
  TLayoutRect statusText, shiftPanel, ctrlPanel, altPanel, msgX, msgY, msgZ;
};

constexpr int kPaletteWidth = 274;
constexpr int kPaletteHeight = 684;
constexpr int kMinFormWidth = 500;
constexpr int kMinFormHeight = 400;
constexpr int kButtonSize = 28;

// The widths of the six status panels, Shift first.
struct TStatusPanelWidths {
  int shift = 40, ctrl = 40, alt = 40, x = 70, y = 70, z = 70;
};

// The least area the window's content needs: a client smaller than this is
// laid out at this size and the window scrolls to the rest.
struct TLayoutMinimum {
  int width = 0, height = 0;
  int scrollBar = 16;  // the thickness of the window's scroll bars
};

// The least a window's client needs to show every bar and the palette whole
// and a view of at least kMinViewWidth x kMinViewHeight: `upperExtent`,
// `lowerExtent` the widths the two bars' buttons take, `verticalExtent` the
// height the vertical bar's buttons take, `paletteColumnExtent` the height
// of the palette's column with the bar below it.
constexpr int kMinViewWidth = 200;
constexpr int kMinViewHeight = 150;
TLayoutMinimum Content_Minimum(const TToolbarLayout& tb, bool paletteShown, int upperExtent, int lowerExtent,
                               int verticalExtent, int paletteColumnExtent,
                               const TStatusPanelWidths& panels = {});

// `formWidth` x `formHeight` is the whole window, `clientWidth` x
// `clientHeight` the part under the menu; `paletteShown` reserves the tool
// palette's column. `statusTextLeft` is where the status text begins inside
// the lower bar. The client is laid out at `minimum` at least.
TMainLayout Layout_Main_Window(const TToolbarLayout& tb, int formWidth, int formHeight, int clientWidth,
                               int clientHeight, bool paletteShown, const TStatusPanelWidths& panels = {},
                               int statusTextLeft = 4, TLayoutMinimum minimum = {});
