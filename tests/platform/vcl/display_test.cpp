// A real form on a display (the test command runs under Xvfb). Skips when
// no display can be opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/vcl/view.h"
#include "tests/platform/vcl/demo_form.h"
#include "tests/platform/vcl/display_fixture.h"

namespace {

// Runs real forms on an X display and checks that the widgets and the control objects agree in
// both directions. Input arrives either through Simulate or as real X events sent by vclview, and
// the results are read from the controls, from the widgets or from captured pixels. What goes
// through the display arrives later, so tests call settle after Show and after sending events,
// before they look at the outcome. The cancel test is the exception: it polls before settling,
// because settling would run the very handlers that must stay quiet.
constexpr unsigned kXkEscape = 0xff1b;

using Display = DisplayTest;

TEST_F(Display, ShownFormMirrorsTheModelAndTakesClicksByBothPaths) {
  TDemoDialog form(nullptr);
  form.Show();
  settle();
  ASSERT_TRUE(vclview::WindowShown(&form));
  std::vector<std::pair<UINT, HWND>> seen;
  // The hook sees messages before the controls do. It leaves the handled flag alone, so they still
  // go on to the check box.
  Application->OnMessage = [&](MSG& m, bool&) {
    if (m.message == WM_LBUTTONDOWN || m.message == WM_LBUTTONUP) seen.push_back({m.message, m.hwnd});
  };
  int clicks = 0;
  form.Smooth()->OnClick = [&](TObject*) { ++clicks; };

  // Simulated: through the queue, the hook and the control.
  Simulate::Click(form.Smooth());
  EXPECT_TRUE(form.Smooth()->Checked());
  EXPECT_EQ(vclview::WidgetValue(form.Smooth()), 1);
  // Real X events: the display's path ends in the same place.
  ASSERT_TRUE(vclview::SendDisplayClick(form.Smooth()));
  // The simulated click took effect at once, but this one travels through the display and needs
  // the loop to run.
  settle();
  EXPECT_FALSE(form.Smooth()->Checked());
  EXPECT_EQ(vclview::WidgetValue(form.Smooth()), 0);
  EXPECT_EQ(clicks, 2);
  HWND box = HWND(form.Smooth());
  // Each path yields one press and one release for the same handle, so the two clicks leave four
  // entries and the box is checked, then unchecked.
  EXPECT_EQ(seen, (std::vector<std::pair<UINT, HWND>>{
                      {WM_LBUTTONDOWN, box}, {WM_LBUTTONUP, box}, {WM_LBUTTONDOWN, box}, {WM_LBUTTONUP, box}}));

  // Code-set state shows in the widgets.
  form.Pages()->SetActivePageIndex(1);
  form.Layers()->SetItemIndex(2);
  form.Speed()->SetPosition(7);
  EXPECT_EQ(vclview::WidgetValue(form.Pages()), 1);
  EXPECT_EQ(vclview::WidgetValue(form.Layers()), 2);
  EXPECT_EQ(vclview::WidgetValue(form.Speed()), 7);
}

TEST_F(Display, CancelPollQueuesDisplayInputWithoutRunningHandlers) {
  TDemoDialog form(nullptr);
  form.Show();
  settle();
  int closeQueries = 0;
  // Refusing the close keeps the form open for the checks after the loop has run.
  form.OnCloseQuery = [&](TObject*, bool& can) { ++closeQueries; can = false; };
  int clicks = 0;
  form.Smooth()->OnClick = [&](TObject*) { ++clicks; };

  // The user clicks, presses Esc and the close button while work runs.
  ASSERT_TRUE(vclview::SendDisplayClick(form.Smooth()));
  ASSERT_TRUE(vclview::SendDisplayKey(&form, kXkEscape));
  ASSERT_TRUE(vclview::SendDisplayClose(&form));
  PollResult r = poll_for_cancel();
  EXPECT_TRUE(r.esc);
  EXPECT_TRUE(r.closeOrQuit);
  // At least the mouse press, the release and the Esc key press are dropped; key releases or mouse
  // moves may add more.
  EXPECT_GE(r.dropped, 3);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(closeQueries, 0);

  settle();  // the loop handles the close request left queued
  EXPECT_EQ(closeQueries, 1);
  // The click was removed from the queue by the poll, so it must not surface once the loop runs
  // again.
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(form.Smooth()->Checked());
}

TEST_F(Display, ModalRunAndDockingOnScreen) {
  TDemoDialog form(nullptr);
  TTimer* answer = new TTimer(&form);
  answer->SetInterval(30);
  // ShowModal does not return until the dialog is answered, so the clicks have to come from a
  // timer running inside its loop.
  answer->OnTimer = [&](TObject*) {
    // Stopped first, so that a second tick cannot click Smooth again and uncheck it.
    answer->SetEnabled(false);
    Simulate::Click(form.Smooth());
    Simulate::Click(form.OK());
  };
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_TRUE(form.Smooth()->Checked());
  settle();
  EXPECT_FALSE(vclview::WindowShown(&form));

  TForm host(nullptr);
  host.SetBounds(50, 50, 500, 400);
  auto* panel = new TPanel(&host);
  panel->SetParent(&host);
  panel->SetBounds(10, 10, 420, 320);
  host.Show();
  form.SetBorderStyle(bsNone);
  form.SetParent(panel);
  form.SetBounds(3, 2, 360, 300);
  form.Show();
  settle();
  EXPECT_EQ(vclview::WidgetParentOwner(&form), panel);
  ASSERT_TRUE(vclview::SendDisplayClick(form.Smooth()));
  settle();
  // The box was still checked from the modal run, so one click that finds its way through the host
  // and the panel clears it.
  EXPECT_FALSE(form.Smooth()->Checked());
  // host is declared after form and is destroyed first; undocking here means its panel no longer
  // holds the form by then.
  form.SetParent(nullptr);
  settle();
  EXPECT_TRUE(vclview::WindowShown(&form));
  EXPECT_EQ(vclview::WidgetValue(form.Smooth()), 0);
}


TEST_F(Display, SpeedButtonDraggedOutsideStillGetsTheRelease) {
  TForm form(nullptr);
  form.SetBounds(80, 80, 300, 200);
  BuildControls(&form, {{ckPanel, "Bar", "", "", "", 0, 0, 300, 40},
                        {ckSpeedButton, "Value", "<|>", "", "Bar", 10, 8, 40, 22}});
  auto* b = form.Find<TSpeedButton>("Value");
  std::vector<std::pair<int, int>> moves, ups;
  int clicks = 0;
  b->OnMouseMove = [&](TObject*, TShiftState, int x, int y) { moves.push_back({x, y}); };
  b->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int x, int y) { ups.push_back({x, y}); };
  b->OnClick = [&](TObject*) { ++clicks; };
  form.Show();
  settle();
  ASSERT_TRUE(vclview::SendDisplayDrag(b, 200, 120));  // ends below the panel, far right
  settle();
  ASSERT_EQ(ups.size(), 1u);
  // The drag starts at the middle of the 40 by 22 button, 20, 11, and ends at 220, 131 in the
  // button's own coordinates. That is far outside it, so the button gets the release only because
  // it captured the mouse on the press.
  EXPECT_EQ(ups[0], (std::pair<int, int>{20 + 200, 11 + 120}));
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back(), ups[0]);
  // A release outside the button is no click, and it must also free the capture and draw the
  // button as up.
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(Application->Capture(), nullptr);
  EXPECT_FALSE(b->ShowsPressed());
  // Pressed and released over it: a click.
  ASSERT_TRUE(vclview::SendDisplayDrag(b, 3, 0));
  settle();
  EXPECT_EQ(clicks, 1);
}

TEST_F(Display, DroppedFileListIsDecoded) {
  TForm form(nullptr);
  form.SetBounds(100, 100, 300, 200);
  std::vector<String> got;
  form.OnDropFiles = [&](TObject*, const std::vector<String>& files) { got = files; };
  // A window gets dropped files only after asking for them.
  DragAcceptFiles(form.Handle(), 1);
  form.Show();
  settle();
  ASSERT_TRUE(vclview::SendDisplayDrop(&form, "file:///tmp/a%20b.obj\r\nhttp://x/y\r\nfile:///tmp/c.3ds\r\n"));
  settle();
  // The %20 becomes a space, and the line that is not a file is left out, so three lines give two
  // names.
  EXPECT_EQ(got, (std::vector<String>{"/tmp/a b.obj", "/tmp/c.3ds"}));
}

TEST_F(Display, ScreenCursorAppliesToEveryWindowAndPointerWarps) {
  static const char* const art[] = {"XXX", "X.X", "XXX", nullptr};
  TCursorPicture pic;
  ASSERT_TRUE(CursorFromArt(art, 1, 1, pic));
  Screen->SetCursorPicture(22, pic);
  TForm a(nullptr), b(nullptr), c(nullptr);
  a.SetBounds(10, 10, 200, 100);
  b.SetBounds(300, 10, 200, 100);
  c.SetBounds(600, 10, 200, 100);
  a.Show();
  b.Show();
  settle();
  Screen->SetCursor(22);
  // A window created later must pick up the screen cursor as well, not just those open when it was
  // set.
  c.Show();  // opened while the cursor is set
  settle();
  EXPECT_EQ(vclview::WindowCursor(&a), 22);
  EXPECT_EQ(vclview::WindowCursor(&b), 22);
  EXPECT_EQ(vclview::WindowCursor(&c), 22);
  Screen->SetCursor(crHourGlass);
  EXPECT_EQ(vclview::WindowCursor(&b), crHourGlass);
  Screen->SetCursor(crDefault);
  EXPECT_EQ(vclview::WindowCursor(&a), crDefault);

  SetCursorPos(123, 234);
  settle();
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 123);
  EXPECT_EQ(p.y, 234);
  EXPECT_GE(Screen->MonitorCount(), 1);
  // Holds only on a display 1280 pixels wide.
  EXPECT_EQ(Screen->Width(), 1280);
}

TEST_F(Display, MenuBarPatchesStateAndTreeHitsFollowTheDrawing) {
  TForm form(nullptr);
  form.SetBounds(50, 50, 400, 300);
  auto [file, open] = file_open_menu(form);
  auto* tree = new TTreeView(&form);
  tree->SetParent(&form);
  tree->SetBounds(10, 10, 250, 200);
  TTreeNode* A = tree->Items()->Add(nullptr, "Alpha");
  TTreeNode* B = tree->Items()->Add(nullptr, "Beta");
  tree->Items()->AddChild(A, "a1");
  form.Show();
  settle();
  // Showing the form may build the menu more than once, so later checks compare with this count
  // and not with a fixed number.
  int built = vclview::MenuRebuilds(&form);
  ASSERT_GE(built, 1);
  open->SetEnabled(false);
  open->SetCaption("&Open ( F3 )");
  // Changes to an existing item are patched in place; adding an item below costs exactly one
  // rebuild.
  EXPECT_EQ(vclview::MenuRebuilds(&form), built);
  auto* close = new TMenuItem(&form);
  close->SetCaption("&Close");
  file->Add(close);
  EXPECT_EQ(vclview::MenuRebuilds(&form), built + 1);

  // The tree as drawn answers the hit tests; a click selects the row.
  form.Update();
  settle();
  TTreeNode* hit = nullptr;
  // Scans down for Beta's row so that the test does not depend on the row height.
  for (int y = 0; y < 60 && !hit; ++y)
    if (tree->GetNodeAt(60, y) == B) hit = B;
  EXPECT_EQ(hit, B);
  EXPECT_EQ(tree->GetHitTestInfoAt(100, 190), unsigned(htNowhere));

  // A list with state pictures, as drawn by the browser.
  auto* list = new TListView(&form);
  list->SetParent(&form);
  list->SetBounds(270, 10, 120, 200);
  TImageList states(nullptr);
  states.Add(std::vector<uint8_t>(16 * 16 * 4, 200));
  list->StateImages = &states;
  for (const char* n : {"one", "two", "three"}) {
    TListItem* it = list->Items()->Add();
    it->SetCaption(n);
    it->SetStateIndex(0);
  }
  settle();
  // Each row answers for many values of y; the set reduces them to distinct captions, so three
  // means that each item was hit.
  std::set<std::string> found;
  for (int y = 0; y < 200; ++y)
    if (TListItem* it = list->GetItemAt(30, y)) found.insert(it->Caption().str());
  EXPECT_EQ(found.size(), 3u);

  // Renaming in place: the editor takes the keys; Enter ends the edit.
  std::string edited;
  tree->OnEdited = [&](TObject*, TTreeNode*, String& text) { edited = text.str(); };
  ASSERT_TRUE(B->EditText());
  settle();
  ASSERT_TRUE(vclview::SendDisplayKey(&form, 'q'));
  ASSERT_TRUE(vclview::SendDisplayKey(&form, 0xff0d));  // Return
  settle();
  EXPECT_FALSE(tree->IsEditing());
  // The typed letter replaced the whole of "Beta" and was not added to it, so editing starts with
  // the text selected.
  EXPECT_EQ(edited, "q");
  EXPECT_EQ(B->Text(), "q");
  // A click elsewhere ends the edit with what was typed.
  ASSERT_TRUE(A->EditText());
  settle();
  ASSERT_TRUE(vclview::SendDisplayKey(&form, 'w'));
  settle();
  // The click lands on another control, which must end the edit and keep the text, just as Enter
  // does.
  ASSERT_TRUE(vclview::SendDisplayClick(list));
  settle();
  EXPECT_FALSE(tree->IsEditing());
  EXPECT_EQ(A->Text(), "w");
}

// A click on the state picture where it is drawn is a click on the state
// picture, and the text right of it is the label (for nested rows too).
TEST_F(Display, TreeStatePictureIsHitWhereItIsDrawn) {
  TForm form(nullptr);
  form.SetBounds(50, 50, 300, 220);
  auto* tree = new TTreeView(&form);
  tree->SetParent(&form);
  tree->SetBounds(10, 10, 250, 180);
  TImageList states(nullptr);
  std::vector<uint8_t> red(16 * 16 * 4, 0);
  // Sets the first and fourth byte of each four-byte pixel, making it opaque red, a colour that is
  // easy to find in the captured image.
  for (size_t p = 0; p < red.size(); p += 4) red[p] = red[p + 3] = 255;
  states.Add(red);
  tree->StateImages = &states;
  TTreeNode* top = tree->Items()->Add(nullptr, "Alpha");
  TTreeNode* child = tree->Items()->AddChild(top, "Beta");
  for (TTreeNode* n : {top, child}) n->SetStateIndex(0);
  // The child's row is drawn only while its parent is expanded.
  top->SetExpanded(true);
  unsigned clicked = 0;
  tree->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int x, int y) { clicked = tree->GetHitTestInfoAt(x, y); };
  form.Show();
  settle();
  form.Update();
  settle();
  std::vector<unsigned char> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(vclview::CaptureForm(&form, rgb, w, h));
  for (TTreeNode* n : {top, child}) {
    SCOPED_TRACE(n->Text().str());
    // The red square on this node's row, in the tree's own coordinates.
    int left = w, right = -1, row = -1;
    for (int y = 0; y < h && row < 0; ++y) {
      int ty = y - tree->Top();
      // Skips lines above the tree and lines on another node's row, so red found below belongs to
      // this node.
      if (ty < 0 || tree->GetNodeAt(60, ty) != n) continue;
      for (int x = 0; x < w; ++x) {
        const unsigned char* px = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
        if (px[0] > 240 && px[1] < 20 && px[2] < 20) {
          left = std::min(left, x);
          right = std::max(right, x);
          // Set without leaving the inner loop, so the rest of the line is still scanned for the
          // right edge; the outer loop then stops.
          row = ty;
        }
      }
    }
    ASSERT_GE(row, 0) << "no state picture drawn on the row";
    // Captured pixels are in form coordinates and hit tests use the tree's, hence the tree's left
    // edge is taken off here and added back for the click.
    int mid = (left + right) / 2 - tree->Left();
    EXPECT_TRUE(tree->GetHitTestInfoAt(mid, row) & htOnStateIcon);
    EXPECT_TRUE(tree->GetHitTestInfoAt(left - tree->Left(), row) & htOnStateIcon);
    EXPECT_TRUE(tree->GetHitTestInfoAt(right - tree->Left(), row) & htOnStateIcon);
    EXPECT_TRUE(tree->GetHitTestInfoAt(right - tree->Left() + 8, row) & htOnLabel);
    // Cleared for each node, so the child cannot pass on the hit left by its parent.
    clicked = 0;
    ASSERT_TRUE(vclview::SendDisplayClickAt(&form, mid + tree->Left(), row + tree->Top()));
    settle();
    EXPECT_TRUE(clicked & htOnStateIcon);
  }
}

TEST_F(Display, ClipboardGoesThroughTheSystemsClipboard) {
  TForm form(nullptr);
  form.Show();
  settle();
  // The literal is split before "e" because e is a hex digit and would otherwise be read as part
  // of the \x9F escape.
  Clipboard()->SetAsText("Gr\xC3\xB6\xC3\x9F" "e");
  Clipboard()->Clear();  // forget our own copy: read back what the system holds
  EXPECT_TRUE(Clipboard()->HasFormat(CF_UNICODETEXT));
  EXPECT_EQ(Clipboard()->AsText(), "Gr\xC3\xB6\xC3\x9F" "e");

  // Four different pixels in two rows, three bytes each, so swapped channels, flipped rows or
  // wrong row padding would show in the comparison.
  const uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30};
  ASSERT_TRUE(Clipboard()->SetDib(RgbToDib(rgb, 2, 2)));
  Clipboard()->Clear();
  EXPECT_TRUE(Clipboard()->HasFormat(CF_DIB));
  std::vector<uint8_t> dib, back;
  ASSERT_TRUE(Clipboard()->GetDib(dib));
  int w = 0, h = 0;
  ASSERT_TRUE(DibToRgb(dib.data(), dib.size(), back, w, h));
  EXPECT_EQ(back, std::vector<uint8_t>(std::begin(rgb), std::end(rgb)));
  Clipboard()->Clear();
}

}  // namespace
