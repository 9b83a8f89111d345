// The pointer checks of what the screen shows: the menu bar and dialogs
// read back as drawn, a small main window scrolling, the wheel, a resize.

#include <gtest/gtest.h>

#include "pointer_check.h"

namespace pointer_check {
namespace {

// The screen as `xwd -root` reads it, as rows of w*3 bytes RGB: it reads a
// window of another visual than the root from that window, over the
// window's whole rectangle. False when xwd is not there or gave no picture.
bool Screen_As_Xwd_Reads_It(std::vector<unsigned char>& rgb, int& w, int& h) {
  FILE* pipe = popen("timeout 20 xwd -root -silent 2>/dev/null", "r");
  if (!pipe) return false;
  std::vector<uint8_t> file;
  uint8_t chunk[65536];
  for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) file.insert(file.end(), chunk, chunk + n);
  if (pclose(pipe) != 0) return false;
  TByteReader head(file.data(), file.size(), TByteReader::kBigEndian);
  uint32_t f[25];
  for (uint32_t& v : f) v = head.U32();
  const uint32_t headerSize = f[0], format = f[2], byteOrder = f[7], bitsPerPixel = f[11], bytesPerLine = f[12];
  const uint32_t redMask = f[14], greenMask = f[15], blueMask = f[16], colours = f[19];
  w = int(f[4]), h = int(f[5]);
  const int bytes = int(bitsPerPixel / 8);
  if (head.Short() || format != 2 || (bitsPerPixel != 24 && bitsPerPixel != 32) || w <= 0 || h <= 0) return false;
  TByteReader pixels(file.data(), file.size(), TByteReader::kLittleEndian);
  const size_t start = size_t(headerSize) + size_t(colours) * 12;
  auto channel = [](uint32_t pixel, uint32_t mask) {
    if (!mask) return 0u;
    int shift = 0;
    while (!(mask & 1)) mask >>= 1, ++shift;
    return ((pixel >> shift) & mask) * 255 / mask;
  };
  rgb.assign(size_t(w) * size_t(h) * 3, 0);
  for (int y = 0; y < h; ++y) {
    if (!pixels.Seek(start + size_t(y) * bytesPerLine)) return false;
    for (int x = 0; x < w; ++x) {
      uint32_t p = 0;
      for (int k = 0; k < bytes; ++k) p |= uint32_t(pixels.U8()) << (8 * (byteOrder ? bytes - 1 - k : k));
      unsigned char* out = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
      out[0] = static_cast<unsigned char>(channel(p, redMask));
      out[1] = static_cast<unsigned char>(channel(p, greenMask));
      out[2] = static_cast<unsigned char>(channel(p, blueMask));
    }
  }
  return !pixels.Short();
}

// How much of the menu bar, in a picture of the window, is not the bar:
// its titles are thin strokes on the bar's colour; a bar covered (by the
// view) or left undrawn shows long runs of another colour, black included.
double Covered_Share_Of_Menu_Bar(const std::vector<unsigned char>& rgb, int w, int h) {
  if (h < TForm::kMenuBarHeight || w < 10) return -1;
  // The bar's colour: near its right end, past every title.
  const unsigned char* bar = &rgb[(size_t(2) * size_t(w) + size_t(w - 3)) * 3];
  const int kLongestStroke = 16;
  int other = 0;
  for (int y = 2; y < TForm::kMenuBarHeight - 2; ++y)
    for (int x = 0, run = 0; x <= w; ++x) {
      const unsigned char* p = x < w ? &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3] : bar;
      if (std::abs(p[0] - bar[0]) > 24 || std::abs(p[1] - bar[1]) > 24 || std::abs(p[2] - bar[2]) > 24) {
        ++run;
        continue;
      }
      if (run >= kLongestStroke) other += run;
      run = 0;
    }
  return double(other) / double(w * (TForm::kMenuBarHeight - 4));
}

// The form's window as xwd -root reads it, cut to the screen: its top left
// corner lies at (x0, y0) of the window. False without a picture.
bool Window_As_Xwd_Reads_It(TForm& form, std::vector<unsigned char>& window, int& w, int& h, int& x0, int& y0) {
  std::vector<unsigned char> rgb;
  int left = 0, top = 0, width = 0, height = 0, sw = 0, sh = 0;
  if (!vclview::WindowRect(&form, left, top, width, height) || !Screen_As_Xwd_Reads_It(rgb, sw, sh)) return false;
  const int sx = std::max(0, left), sy = std::max(0, top);
  w = std::min(left + width, sw) - sx, h = std::min(top + height, sh) - sy;
  x0 = sx - left, y0 = sy - top;
  if (w <= 0 || h <= 0) return false;
  window.assign(size_t(w) * size_t(h) * 3, 0);
  for (int y = 0; y < h; ++y)
    std::memcpy(&window[size_t(y) * size_t(w) * 3], &rgb[(size_t(sy + y) * size_t(sw) + size_t(sx)) * 3], size_t(w) * 3);
  return true;
}

// The share above as the server's screen shows it, and as xwd reads it
// (-1 when a picture could not be had).
std::pair<double, double> Covered_Share_Of_Menu_Bar(TForm& main) {
  std::vector<unsigned char> rgb;
  int w = 0, h = 0, x0 = 0, y0 = 0;
  const double screen = vclview::CaptureScreenOver(&main, rgb, w, h) ? Covered_Share_Of_Menu_Bar(rgb, w, h) : -1;
  if (!Window_As_Xwd_Reads_It(main, rgb, w, h, x0, y0)) return {screen, -1};
  return {screen, Covered_Share_Of_Menu_Bar(rgb, w, h)};
}

// The main window at 800 x 600, where it scrolls; put back as it was when
// the test ends.
struct TSmallMainWindow {
  explicit TSmallMainWindow(TForm& main) : main(main), left(main.Left()), top(main.Top()), width(main.Width()),
                                           height(main.Height()) {
    main.SetBounds(left, top, 800, 600);
    Run_Until([&] { return main.Width() == 800 && main.Height() == 600; });
    Pump_Window_Loop(0.3);
  }
  ~TSmallMainWindow() {
    main.SetHorzScrollPosition(0);
    main.SetVertScrollPosition(0);
    main.SetBounds(left, top, width, height);
    Pump_Window_Loop(0.3);
  }
  TForm& main;
  int left, top, width, height;
};

// A tool page that scrolls the small window to bring itself into sight
// leaves the menu bar drawn whole (it was left black over the view's width).
TEST_F(PointerCheck, TheMenuBarIsDrawnWholeAfterAPageScrollsIntoSight) {
  Write_File(dir_ / "cube.obj", Cube_Obj());
  tag_OBJECT_DATA* m = Open_Model(dir_ / "cube.obj");
  TSmallMainWindow small(*main_);
  ASSERT_GT(main_->VertScrollBar().Range + main_->HorzScrollBar().Range, 0) << "the window does not scroll";
  const auto before = Covered_Share_Of_Menu_Bar(*main_);
  EXPECT_LT(before.first, 0.1) << "covered before any scroll";
  ASSERT_TRUE(Menu_By_Hand(hand_, "TriangleDelete"));
  Pump_Window_Loop(0.5);
  ASSERT_EQ(m->triangleToolMode != 0 || m->toolMode != 0, true) << "Triangle Delete did not start";
  ASSERT_GT(main_->VertScrollBar().Position + main_->HorzScrollBar().Position, 0) << "the page did not scroll the window";
  const auto after = Covered_Share_Of_Menu_Bar(*main_);
  vexa->Dialogs().Close_Special_Modules();
  ASSERT_GE(after.first, 0) << "the screen could not be read";
  EXPECT_LT(after.first, 0.1) << "the menu bar is not drawn whole after the page scrolled into sight";
  // xwd reads a window of another visual over its whole rectangle: a view
  // of its own visual, scrolled over the bar, read black there.
  if (after.second < 0) GTEST_SKIP() << "xwd gave no picture of the screen (x11-apps installs it)";
  EXPECT_LT(after.second, 0.1) << "xwd -root reads the menu bar covered after the page scrolled into sight";
}

// A dialog over the main window reads by xwd -root as the screen shows it:
// with a visual of its own, apart from the root's, it was read black.
TEST_F(PointerCheck, XwdReadsADialogOverTheMainWindowAsTheScreenShowsIt) {
  std::unique_ptr<TForm> dialog(new TBatchDialog(Application));
  int left = 0, top = 0;
  main_->ClientOrigin(left, top);
  dialog->SetBounds(left + 120, top + 120, 420, 300);
  dialog->Show();
  ASSERT_TRUE(Run_Until([&] { return vclview::WindowPlaced(dialog.get()); }));
  Pump_Window_Loop(0.5);
  std::vector<unsigned char> shown, read;
  int w = 0, h = 0, rw = 0, rh = 0, x0 = 0, y0 = 0;
  ASSERT_TRUE(vclview::CaptureScreenOver(dialog.get(), shown, w, h));
  const bool xwd = Window_As_Xwd_Reads_It(*dialog, read, rw, rh, x0, y0);
  dialog->Hide();
  Pump_Window_Loop(0.1);
  if (!xwd) GTEST_SKIP() << "xwd gave no picture of the screen (x11-apps installs it)";
  int differ = 0, seen = 0;
  for (int y = 0; y < rh && y0 + y < h; ++y)
    for (int x = 0; x < rw && x0 + x < w; ++x, ++seen) {
      const unsigned char* a = &shown[(size_t(y0 + y) * size_t(w) + size_t(x0 + x)) * 3];
      const unsigned char* b = &read[(size_t(y) * size_t(rw) + size_t(x)) * 3];
      differ += std::abs(a[0] - b[0]) > 32 || std::abs(a[1] - b[1]) > 32 || std::abs(a[2] - b[2]) > 32;
    }
  ASSERT_GT(seen, 10000);
  EXPECT_LT(double(differ) / seen, 0.02) << differ << " of " << seen << " px read otherwise than shown";
}

// At 800 x 600 a page that opens scrolls the window to itself; closed, it
// left the window scrolled, the toolbars and the palette out of sight. The
// window scrolls back, unless the user scrolled it meanwhile.
TEST_F(PointerCheck, APageThatScrolledTheSmallWindowScrollsItBackAsItCloses) {
  Write_File(dir_ / "cube.obj", Cube_Obj());
  tag_OBJECT_DATA* m = Open_Model(dir_ / "cube.obj");
  TSmallMainWindow small(*main_);
  main_->SetHorzScrollPosition(0);
  main_->SetVertScrollPosition(0);
  Pump_Window_Loop(0.2);
  auto position = [&] { return std::make_pair(main_->HorzScrollBar().Position, main_->VertScrollBar().Position); };
  for (bool userScrolls : {false, true}) {
    SCOPED_TRACE(userScrolls ? "scrolled by the user meanwhile" : "left as the page put it");
    ASSERT_TRUE(Menu_By_Hand(hand_, "TriangleDelete"));
    ASSERT_TRUE(Run_Until([&] { return m->triangleToolMode != 0; }));
    Pump_Window_Loop(0.3);
    const auto scrolled = position();
    ASSERT_NE(scrolled, std::make_pair(0, 0)) << "the page did not scroll the window";
    if (userScrolls) {
      main_->SetVertScrollPosition(scrolled.second - 10);
      Pump_Window_Loop(0.1);
    }
    const auto left = position();
    auto* page = LayerEditDlg ? dynamic_cast<TForm*>(LayerEditDlg->Form()) : nullptr;
    ASSERT_NE(page, nullptr);
    Click_Control(page->Find<TControl>("TriDeleteCancel"));
    ASSERT_TRUE(Run_Until([&] { return m->triangleToolMode == 0; }));
    Pump_Window_Loop(0.3);
    EXPECT_EQ(position(), userScrolls ? left : std::make_pair(0, 0));
    main_->SetHorzScrollPosition(0);
    main_->SetVertScrollPosition(0);
    Pump_Window_Loop(0.1);
  }
}

// The wheel scrolls the layer list under the pointer, and over the bars of
// the small window, which scrolls, the window; over the view it zooms.
TEST_F(PointerCheck, TheWheelScrollsTheListOrTheWindowUnderThePointer) {
  std::string obj;
  for (int i = 0; i < 60; ++i) {
    const std::string z = std::to_string(i);
    obj += "v 0 0 " + z + "\nv 1 0 " + z + "\nv 0 1 " + z + "\nusemtl L" + z + "\nf " + std::to_string(3 * i + 1) +
           " " + std::to_string(3 * i + 2) + " " + std::to_string(3 * i + 3) + "\n";
  }
  Write_File(dir_ / "layers.obj", obj);
  tag_OBJECT_DATA* m = Open_Model(dir_ / "layers.obj");
  ASSERT_NE(m->layerTreeDlg, nullptr);
  auto* tree = dynamic_cast<TForm*>(m->layerTreeDlg->Form());
  auto* list = tree ? tree->Find<TListView>("LayersList") : nullptr;
  ASSERT_NE(list, nullptr);
  ASSERT_GT(list->Items()->Count(), 40);
  auto wheel = [&](TControl* over, int x, int y, xtest::Button way, int steps) {
    int sx = 0, sy = 0;
    if (!vclview::ScreenPoint(over, x, y, sx, sy)) return false;
    hand_.MoveTo(sx, sy);
    Pump_Window_Loop(0.05);
    for (int i = 0; i < steps; ++i) {
      hand_.Press(way);
      hand_.Release(way);
      Pump_Window_Loop(0.05);
    }
    Pump_Window_Loop(0.2);
    return true;
  };
  // The list, at the window's full size.
  ASSERT_EQ(vclview::ListTopRow(list), 0);
  ASSERT_TRUE(wheel(list, list->Width() / 2, 40, xtest::kWheelDown, 3));
  EXPECT_GT(vclview::ListTopRow(list), 0) << "the wheel did not scroll the layer list";
  ASSERT_TRUE(wheel(list, list->Width() / 2, 40, xtest::kWheelUp, 6));
  EXPECT_EQ(vclview::ListTopRow(list), 0);

  TSmallMainWindow small(*main_);
  ASSERT_GT(main_->VertScrollBar().Range, 0) << "the small window does not scroll";
  main_->SetVertScrollPosition(0);
  Pump_Window_Loop(0.2);
  // Over the toolbar below the menu, which no wheel scrolls itself.
  ASSERT_TRUE(wheel(main_, 6, TForm::kMenuBarHeight + 6, xtest::kWheelDown, 2));
  EXPECT_GT(main_->VertScrollBar().Position, 0) << "the wheel did not scroll the window";
  const int scrolled = main_->VertScrollBar().Position;
  // Over the view the wheel zooms and the window stays.
  const double distance = m->currentCamera->cameraDistance;
  TControl* view = main_->OglPanel();
  ASSERT_TRUE(wheel(view, view->Width() / 2, view->Height() / 2, xtest::kWheelDown, 1));
  EXPECT_EQ(main_->VertScrollBar().Position, scrolled);
  EXPECT_NE(m->currentCamera->cameraDistance, distance) << "the wheel over the view did not zoom";
}

// A resize drew the whole model three times, seconds each for a traced
// photograph: the view's window was left damaged by its resize and the
// server's expose for it came after the frame at the new size. Maximised
// and back by a double click on its title bar, the window draws one frame
// per change of the view's size, and that frame fills the view at its new
// size.
TEST_F(PointerCheck, ResizeDrawsTheViewOnceAtItsNewSize) {
  Write_File(dir_ / "cube.obj", Cube_Obj());
  Open_Model(dir_ / "cube.obj");
  const int left = main_->Left(), top = main_->Top(), width = main_->Width(), height = main_->Height();
  const TRect frame = Screen->FrameExtents();
  int sizeChanges = 0;
  const TNotifyEvent resized = main_->OnResize;
  main_->OnResize = [&](TObject* sender) {
    const int w = vexa->View().viewAreaWidth, h = vexa->View().viewAreaHeight;
    resized(sender);
    sizeChanges += w != vexa->View().viewAreaWidth || h != vexa->View().viewAreaHeight;
  };
  Pump_Window_Loop(0.5);  // what the read asked to be drawn is drawn
  for (TWindowState state : {wsMaximized, wsNormal}) {
    const std::string step = state == wsMaximized ? "maximised" : "back from maximised";
    int x, y, w, h;
    ASSERT_TRUE(vclview::WindowRect(main_, x, y, w, h));
    const int wasWidth = vexa->View().viewAreaWidth;
    sizeChanges = ui_->redraws = 0;
    hand_.MoveTo(x + w / 2, y - frame.Top / 2);
    for (int i = 0; i < 2; ++i) hand_.Press(xtest::kLeft), hand_.Release(xtest::kLeft);
    Run_Until([&] { return main_->WindowState() == state && vexa->View().viewAreaWidth != wasWidth; });
    Pump_Window_Loop(0.6);  // the server's exposes after the resize come in
    ASSERT_GE(sizeChanges, 1) << step << ": the view kept its size";
    EXPECT_EQ(ui_->redraws, sizeChanges) << step;
    TMyOglPanel* panel = main_->OglPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Width(), vexa->View().viewAreaWidth) << step;
    EXPECT_EQ(panel->Height(), vexa->View().viewAreaHeight) << step;
    // The frame reaches the view's far corner: background there as at the
    // near one (the cube sits in the middle, the axes at the lower left).
    const TShownView shown = Shown_View();
    const unsigned char* near = shown.At(3, 3);
    const unsigned char* far = shown.At(vexa->View().viewAreaWidth - 4, vexa->View().viewAreaHeight - 4);
    ASSERT_TRUE(near && far) << step;
    EXPECT_TRUE(std::equal(near, near + 3, far)) << step << ": the view was not drawn out to its new size";
  }
  main_->OnResize = resized;
  main_->SetWindowState(wsNormal);
  main_->SetBounds(left, top, width, height);
  Pump_Window_Loop(0.3);
}

}  // namespace
}  // namespace pointer_check
