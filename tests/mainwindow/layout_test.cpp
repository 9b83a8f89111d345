/*
 * Checks the window arrangement and the thumbnail command line as plain calculations: values go
 * in, a result struct or string comes out, and no window or program run is involved. The layout
 * tests pass toolbar settings and a client size to one function and compare the rectangles it
 * returns, sizes first and positions second. The option tests parse an argument list, then hand
 * the parsed result and its count of file kinds to the validity check and the report. Folder
 * checks read the real file system, so they rely on the temp directory existing.
 */
#include "mainwindow/layout.h"
#include "mainwindow/thumbnail_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

TEST(MainLayout, ViewAreaAndBarsForClientSizes) {
  TToolbarLayout oneRowEach;  // one upper row, one lower row, gap 2: cells of 30
  // Expected sizes follow from the bars: with the palette, width is 1280 - 276 = 1004, and height
  // is 800 - 38 - 68 - 1 = 693. A hidden upper bar gives its 38 back, hence 731. A vertical bar
  // takes 38 for one column and 68 for two, off the width alone.
  struct {
    int clientW, clientH;
    TToolbarLayout tb;
    bool palette;
    int viewW, viewH, upperH, lowerH;
  } cases[] = {
      {1280, 800, oneRowEach, true, 1004, 693, 38, 68},
      {300, 200, oneRowEach, true, 24, 93, 38, 68},  // laid out at its own size
      {1280, 800, {.showUpper = 0}, true, 1004, 731, 0, 68},
      {1280, 800, {.showVertical = 1, .verticalColumns = 2}, true, 1004 - 68, 693, 38, 68},
      {1280, 800, {.upperRows = 2, .lowerRows = 2, .gap = 0}, true, 1004, 800 - 92 - 1 - 64, 64, 92},
      // Without a palette its column is not kept: the view takes the width.
      {1280, 800, oneRowEach, false, 1280, 693, 38, 68},
      {1600, 975, oneRowEach, false, 1600, 868, 38, 68},
      {800, 575, {.showVertical = 1}, false, 800 - 38, 468, 38, 68},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.clientW) + "x" + std::to_string(c.clientH) + (c.palette ? " palette" : ""));
    const TMainLayout l = Layout_Main_Window(c.tb, c.clientW, c.clientH, c.clientW, c.clientH, c.palette);
    EXPECT_EQ(l.viewAreaWidth, c.viewW);
    EXPECT_EQ(l.viewAreaHeight, c.viewH);
    EXPECT_EQ(l.upper.height, c.upperH);
    EXPECT_EQ(l.lower.height, c.lowerH);
    EXPECT_EQ(l.view.width, l.viewAreaWidth);
    // The lower bar gives up the palette's 276 but nothing for a vertical bar, so it can be wider
    // than the view.
    EXPECT_EQ(l.lower.width, c.clientW - (c.palette ? 276 : 0));
    EXPECT_EQ(l.vertical2Shown, c.palette);
  }
  // The form size is raised to 500 by 400, while the same call still yields a view of 24 by 93 for
  // the 300 by 200 client.
  const TMainLayout small = Layout_Main_Window(oneRowEach, 300, 200, 300, 200, true);
  EXPECT_EQ(small.formWidth, 500);
  EXPECT_EQ(small.formHeight, 400);
}

TEST(MainLayout, PlacesOfBarsPaletteAndViewByLayout) {
  const int W = 1280, H = 800;
  // The view starts below whichever bars stay on top: 38 + 68 = 106 with both, 68 or 38 with one,
  // 0 with none. With both at the bottom, the upper bar still sits above the lower one. A left
  // palette shifts bars and view to 275; a left vertical bar moves only the view, by a further 38.
  struct {
    TToolbarLayout tb;
    int upperTop, lowerTop, viewTop, paletteLeft, viewLeft, barsLeft;
  } cases[] = {
      {{}, 0, 38, 106, W - 274, 0, 0},
      {{.upperAtBottom = 1, .lowerAtBottom = 1}, H - 38 - 68, H - 68, 0, W - 274, 0, 0},
      {{.upperAtBottom = 1}, H - 38, 0, 68, W - 274, 0, 0},
      {{.lowerAtBottom = 1}, 0, H - 68, 38, W - 274, 0, 0},
      {{.paletteAtLeft = 1}, 0, 38, 106, 0, 275, 275},
      {{.paletteAtLeft = 1, .verticalAtLeft = 1, .showVertical = 1}, 0, 38, 106, 0, 275 + 38, 275},
      {{.verticalAtLeft = 1, .showVertical = 1}, 0, 38, 106, W - 274, 38, 0},
  };
  // Without a palette a vertical bar at the left still pushes the view.
  const TMainLayout bare = Layout_Main_Window({.verticalAtLeft = 1, .showVertical = 1}, W, H, W, H, false);
  EXPECT_EQ(bare.view.left, 38);
  EXPECT_EQ(bare.vertical1.left, 0);
  EXPECT_EQ(bare.lower.left, 0);
  for (const auto& c : cases) {
    const TMainLayout l = Layout_Main_Window(c.tb, W, H, W, H, true);
    EXPECT_EQ(l.upper.top, c.upperTop);
    EXPECT_EQ(l.lower.top, c.lowerTop);
    EXPECT_EQ(l.view.top, c.viewTop);
    EXPECT_EQ(l.palette.left, c.paletteLeft);
    EXPECT_EQ(l.view.left, c.viewLeft);
    EXPECT_EQ(l.lower.left, c.barsLeft);
  }
  // The status row runs right to left and the text takes what is left.
  const TMainLayout l = Layout_Main_Window({}, W, H, W, H, true);
  EXPECT_EQ(l.msgZ.left + l.msgZ.width, l.lower.width - 4);
  EXPECT_EQ(l.shiftPanel.left + l.shiftPanel.width, l.ctrlPanel.left);
  EXPECT_EQ(l.statusText.left + l.statusText.width, l.shiftPanel.left);
  // Measured inside the lower bar: 34 is less than that bar's own top of 38 in the window.
  EXPECT_EQ(l.statusText.top, 34);
}

TEST(ThumbnailOptions, ReportLinesForBadCommandLines) {
  namespace fs = std::filesystem;
  const std::string here = fs::temp_directory_path().string();
  const std::string gone = here + "/vexa_no_such_folder_at_all/";
  const std::vector<std::string> good = {"-tn", "-s", here, "-d", here, "-bm", "png", "-size", "128", "128", "-obj"};
  // Takes both lists by value, so good stays unchanged for the rows that follow.
  auto with = [&](std::vector<std::string> extra, std::vector<std::string> base) {
    base.insert(base.end(), extra.begin(), extra.end());
    return base;
  };
  const std::string head = "Errors with Command Line Parameters:";
  // Problems accumulate in a fixed order instead of stopping at the first. A trailing -d with no
  // value counts as no destination, and the last row shows that upper-case options are accepted.
  struct {
    std::vector<std::string> args;
    bool valid;
    std::string report;  // after the head
  } cases[] = {
      {good, true, ""},
      {with({"-bm", "gif"}, good), true, "\n\n- Bitmap type is not supported"},  // still runs, as JPEG
      {{"-tn", "-s", here, "-d", here, "-bm", "png", "-size", "63", "200", "-obj"}, false,
       "\n\n- Bitmap width is too small"},
      {{"-tn", "-s", here, "-d", here, "-size", "63", "200", "-obj"}, false,
       "\n\n- No bitmap type\n\n- Bitmap width is too small"},
      {with({"-cam", "181", "0", "0"}, good), false, "\n\n- Camera rotation exceeds limits"},
      {with({"-uv", gone}, good), false, "\n\n- UV Texture folder does not exist"},
      {{"-tn", "-s", gone, "-d"}, false,
       "\n\n- Source folder does not exist\n\n- No destination folder\n\n- No import 3D file formats"
       "\n\n- No bitmap type\n\n- No bitmap size"},
      {{"-TN", "-S", here, "-D", here, "-BM", "PNG", "-SIZE", "2000", "64", "-OBJ"}, false,
       "\n\n- Bitmap width is too large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.report);
    const TThumbnailOptions o = Parse_Thumbnail_Options(c.args);
    const int kinds = int(o.kinds.size());
    EXPECT_EQ(Thumbnail_Options_Valid(o, kinds, 1000, 600), c.valid);
    // The report text is compared for rejected command lines only; for accepted ones it just
    // labels the trace.
    if (!c.valid) {
      EXPECT_EQ(Thumbnail_Options_Report(o, kinds, 1000, 600), head + c.report);
    }
  }
}

TEST(ThumbnailOptions, ValuesAndFolders) {
  namespace fs = std::filesystem;
  const std::string here = fs::temp_directory_path().string();
  // Fractions are cut toward zero, so -20.5 gives -20 and not -21, and the angle left out stays 0.
  const TThumbnailOptions cam = Parse_Thumbnail_Options({"-tn", "-cam", "10.9", "-20.5"});
  EXPECT_EQ(cam.rotation[0], 10);
  EXPECT_EQ(cam.rotation[1], -20);
  EXPECT_EQ(cam.rotation[2], 0);
  const TThumbnailOptions last = Parse_Thumbnail_Options({"-tn", "-prefix"});
  EXPECT_FALSE(last.addPrefix);
  const TThumbnailOptions longPrefix = Parse_Thumbnail_Options({"-tn", "-prefix", std::string(100, 'p')});
  // A prefix of 100 characters is cut to 79.
  EXPECT_EQ(longPrefix.prefix.size(), 79u);
  const TThumbnailOptions kinds = Parse_Thumbnail_Options({"-tn", "-dxf", "-xgl", "-las", "-unknown", "-all"});
  // The unknown option adds nothing, and -all sets its own flag without adding numbers to the
  // list.
  EXPECT_EQ(kinds.kinds, (std::vector<int>{0, 29, 49}));
  EXPECT_TRUE(kinds.allKinds);
  // Starts as true so that the first call has to clear it.
  bool missing = true;
  // Either separator; a last part without a separator is a folder too.
  std::string backslashed = here;
  for (char& ch : backslashed)
    if (ch == '/') ch = '\\';
  EXPECT_EQ(Thumbnail_Folder(backslashed, &missing), here + "/");
  EXPECT_FALSE(missing);
  EXPECT_EQ(Thumbnail_Folder(here + "/no_such_sub/", &missing), "");
  EXPECT_TRUE(missing);
  EXPECT_EQ(Thumbnail_Folder("", &missing), "");
  EXPECT_TRUE(missing);
}
