// The dialog check of the main window on the screen, the file and message
// boxes, and the typed-number sweep of every form.

#include <gtest/gtest.h>

#include "dialog_check.h"

namespace dialog_check {
namespace {

// The main window at two sizes, within the screen and with every control
// reachable; pictures for anyone to look at. Last: the dialogs placed over
// the view keep the sizes they got here.
TEST_F(DialogCheck, TheMainWindowTakesTwoSizes) {
  for (auto [w, h] : {std::pair{1600, 1000}, {800, 600}}) {
    const std::string name = "main-" + std::to_string(w) + "x" + std::to_string(h);
    main_->SetBounds(40, 40, w, h);
    int x, y, shownW = 0, shownH = 0;
    Pump_Until([&] { return vclview::WindowRect(main_, x, y, shownW, shownH) && shownW == w && shownH == h; });
    Application->ProcessMessages();
    ASSERT_TRUE(vclview::WindowRect(main_, x, y, shownW, shownH)) << name;
    EXPECT_EQ(shownW, w) << name;
    EXPECT_EQ(shownH, h) << name;
    EXPECT_TRUE(x >= 0 && y >= 0 && x + shownW <= Screen->Width() && y + shownH <= Screen->Height()) << name;
    TControl* view = main_->OglPanel() && main_->OglPanel()->Visible() ? static_cast<TControl*>(main_->OglPanel())
                                                                       : main_->SoftImage();
    for (const std::string& f : Unreachable_Controls(*main_, view)) ADD_FAILURE() << name << ": " << f;
    Save_Picture(main_, Shots() / (name + ".png"));
    if (main_->VertScrollBar().Range > 0) { EXPECT_EQ(Menu_Bar_Covered_When_Scrolled(), "") << name; }
  }
}

// Placed at its start on the screen it has, the main window keeps its title
// bar and frame on the screen (the check runs at several screen sizes).
TEST_F(DialogCheck, TheMainWindowStartsOnTheScreen) {
  EXPECT_EQ(Off_Screen(*main_), "");
  int x, y, w, h;
  ASSERT_TRUE(vclview::WindowRect(main_, x, y, w, h));
  EXPECT_GE(y - Screen->FrameExtents().Top, 0) << "its title bar is above the screen";
}

// The status row (menu hints, the progress of long work) is in sight on the
// screen however far the window scrolls down, and nothing covers its text.
// On a small screen the window's content is taller than the window, and the
// row lay in the part scrolled away.
TEST_F(DialogCheck, TheStatusBarStaysInSightAsTheWindowScrollsDown) {
  TControl* status = main_->StatusBar1();
  vexa->SetStatusbarText("The status row shows");
  int limitX, limitY;
  main_->ScrollLimits(limitX, limitY);
  for (const int down : {0, limitY / 2, limitY}) {
    main_->SetVertScrollPosition(down);
    Pump_Until([&] { return main_->VertScrollBar().Position == down; });
    Application->ProcessMessages();
    const std::string at = "scrolled down by " + std::to_string(down);
    int wx, wy, ww, wh, left, top, right, bottom;
    ASSERT_TRUE(vclview::WindowRect(main_, wx, wy, ww, wh)) << at;
    ASSERT_TRUE(vclview::ScreenPoint(status, 0, 0, left, top) &&
                vclview::ScreenPoint(status, status->Width() - 1, status->Height() - 1, right, bottom))
        << at;
    // What the window shows of its client: below the menu, above and left of its scroll bars.
    const int seenTop = wy + TForm::kMenuBarHeight;
    const int seenBottom = seenTop + main_->ClientHeight() - (main_->HorzScrollBar().Range ? TForm::kScrollBarSize : 0);
    const int seenRight = wx + ww - (main_->VertScrollBar().Range ? TForm::kScrollBarSize : 0);
    EXPECT_TRUE(left >= wx && right < seenRight && top >= seenTop && bottom < seenBottom)
        << at << ": the status bar lies at (" << left << "," << top << ")-(" << right << "," << bottom
        << "), the window shows (" << wx << "," << seenTop << ")-(" << seenRight << "," << seenBottom << ")";
    EXPECT_TRUE(left >= 0 && top >= 0 && right < Screen->Width() && bottom < Screen->Height()) << at;
    std::vector<unsigned char> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(vclview::CaptureShown(main_, rgb, w, h)) << at;
    int dark = 0;
    for (int y = std::max(0, top - wy); y <= std::min(h - 1, bottom - wy); ++y)
      for (int x = std::max(0, left - wx); x <= std::min(w - 1, right - wx); ++x) {
        const unsigned char* p = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
        dark += std::max({p[0], p[1], p[2]}) < 80 ? 1 : 0;
      }
    EXPECT_GT(dark, 20) << at << ": the status text does not show";
  }
  main_->SetVertScrollPosition(0);
  Pump_Until([] { return main_->VertScrollBar().Position == 0; });
}

// The view takes whatever room the window gives down to what the bars and
// the palette need: the frame around it stays the same at both sizes, and
// it stays inside the client area. Smaller, the window scrolls.
TEST_F(DialogCheck, TheViewFollowsTheMainWindowsSize) {
  std::vector<std::array<int, 2>> margins;
  for (auto [w, h] : {std::pair{1600, 1000}, {1200, 800}}) {
    const std::string name = std::to_string(w) + "x" + std::to_string(h);
    main_->SetBounds(40, 40, w, h);
    int x, y, shownW = 0, shownH = 0;
    Pump_Until([&] { return vclview::WindowRect(main_, x, y, shownW, shownH) && shownW == w && shownH == h; });
    Pump_Until([] { return vexa->View().viewAreaWidth == main_->OglPanel()->Width(); });
    Application->ProcessMessages();
    TControl* view = main_->OglPanel();
    ASSERT_NE(view, nullptr) << name;
    EXPECT_LE(view->Left() + view->Width(), main_->ClientWidth()) << name;
    EXPECT_LE(view->Top() + view->Height(), main_->ClientHeight()) << name;
    EXPECT_EQ(vexa->View().viewAreaWidth, view->Width()) << name;
    EXPECT_EQ(main_->HorzScrollBar().Range + main_->VertScrollBar().Range, 0) << name;
    margins.push_back({main_->ClientWidth() - view->Width(), main_->ClientHeight() - view->Height()});
  }
  EXPECT_EQ(margins[0], margins[1]) << "the view did not take the room the window gained";
}

// With "Use OpenGL" off the software view answers the drags the OpenGL view
// answers: left turns the camera, Ctrl with the middle button zooms, Ctrl
// with the right button pans.
TEST_F(DialogCheck, TheSoftwareViewFollowsDrags) {
  main_->SetBounds(40, 40, 1400, 900);
  Pump(0.3);
  tag_OBJECT_DATA* m = vexa->currentModel;
  const bool opengl = m->openGLViewShown != 0;
  if (opengl) vexa->Commands().Cm_Viewer_Use_OpenGL();
  Pump(0.5);
  ASSERT_EQ(m->openGLViewShown, 0);
  ASSERT_NE(m->currentCamera, nullptr);
  const tag_VIEW_CAMERA before = *m->currentCamera;
  TControl* view = main_->SoftImage();
  ASSERT_TRUE(vclview::SendDisplayPointerDrag(view, 60, 30, 1, false));
  Pump(0.3);
  const tag_VIEW_CAMERA turned = *m->currentCamera;
  EXPECT_TRUE(turned.rotateX != before.rotateX || turned.rotateY != before.rotateY ||
              turned.rotateZ != before.rotateZ)
      << "a left drag does not turn the camera";
  ASSERT_TRUE(vclview::SendDisplayPointerDrag(view, 0, 40, 2, true));
  Pump(0.3);
  EXPECT_NE(m->currentCamera->cameraDistance, turned.cameraDistance) << "Ctrl and a middle drag do not zoom";
  const tag_VIEW_CAMERA zoomed = *m->currentCamera;
  ASSERT_TRUE(vclview::SendDisplayPointerDrag(view, 50, 20, 3, true));
  Pump(0.3);
  EXPECT_TRUE(m->currentCamera->pivotPoint[0] != zoomed.pivotPoint[0] ||
              m->currentCamera->pivotPoint[1] != zoomed.pivotPoint[1] ||
              m->currentCamera->pivotPoint[2] != zoomed.pivotPoint[2])
      << "Ctrl and a right drag do not pan";
  if (opengl) vexa->Commands().Cm_Viewer_Use_OpenGL();
  Pump(0.5);
  EXPECT_EQ(Main_Window_Usable(), "");
}

// The open and save boxes as the commands open them: inside the screen,
// each type with a short label, the type list opening inside the screen,
// Escape and the close box cancelling without touching the model.
TEST_F(DialogCheck, TheFileBoxesFitTheScreen) {
  SetDialogServices(nullptr);  // the display's own boxes
  main_->SetBounds(40, 40, 1400, 900);
  Pump(0.3);
  const std::pair<const char*, std::function<void()>> commands[] = {
      {"Open", [] { vexa->Commands().Cm_File_Open_New(); }},
      {"Open All Known Formats", [] { Run_Click_Handler(*Find_Click_Handler("FileOpenAllKnownFormats")); }},
      {"Open As DXF", [] { Run_Click_Handler(*Find_Click_Handler("OpenDXF")); }},
      {"Open DEM As ArcInfo", [] { Run_Click_Handler(*Find_Click_Handler("OpenArcInfoAscii")); }},
      {"Save As", [] { vexa->Commands().Cm_File_Save_As(); }},
  };
  int round = 0;
  std::vector<std::string> ignored;
  for (const auto& [what, run] : commands) {
    SCOPED_TRACE(what);
    bool seen = false;
    vclview::FileBoxState box;
    vclview::AfterSeconds(1.0, [&] {
      seen = vclview::ShownFileBox(box);
      vclview::FileBoxKey(kEscape);
    });
    run();
    Pump(0.2);
    ASSERT_TRUE(seen) << "no box";
    // The window manager's close box cancels it too; a box that ignores it
    // is ended by Escape a moment later, and the test fails.
    const int mine = ++round;
    vclview::AfterSeconds(0.5, [] { vclview::FileBoxClose(); });
    vclview::AfterSeconds(1.5, [&, mine, name = std::string(what)] {
      if (mine == round && vclview::FileBoxKey(kEscape)) ignored.push_back(name);
    });
    run();
    ++round;  // the next box is not this one
    Pump(0.2);
    EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.x + box.w <= Screen->Width() && box.y + box.h <= Screen->Height())
        << box.x << "," << box.y << " " << box.w << "x" << box.h;
    ASSERT_FALSE(box.types.empty());
    for (const std::string& t : box.types) EXPECT_LE(t.size(), 72u) << t;
    EXPECT_TRUE(box.typesW > 0 && box.typesX >= 0 && box.typesY >= 0 && box.typesX + box.typesW <= Screen->Width() &&
                box.typesY + box.typesH <= Screen->Height())
        << "its type list opens at " << box.typesX << "," << box.typesY << " " << box.typesW << "x" << box.typesH;
    if (std::string(what) != "Save As") {
      EXPECT_NE(std::find(box.types.begin(), box.types.end(), "All Formats"), box.types.end());
    }
    EXPECT_NE(vexa->currentModel->firstDXF, nullptr) << "cancelling the box cleared the model";
    EXPECT_EQ(Main_Window_Usable(), "");
  }
  ++round;
  Pump(1.5);  // a box that ignored its close box is ended by now
  EXPECT_TRUE(ignored.empty()) << ignored.front() << ": the close box does not end it";
  SetDialogServices(&boxes_);
}

// The Open box's own alert for a name that is not there was the toolkit's,
// as wide as its text: 1803 pixels for a name of 300 characters at 800x600,
// its button off the screen, and not centred. It is the display's message
// box: it fits the screen and shows the whole name.
TEST_F(DialogCheck, TheOpenBoxsFileNotFoundAlertFitsTheScreen) {
  SetDialogServices(nullptr);  // the display's own boxes
  const std::string name = std::string(300, 'm') + ".obj";
  const TRect room = Screen->ClientWorkArea(Screen->Monitors(0));
  bool typed = false, seen = false;
  vclview::MessageBoxState alert;
  vclview::AfterSeconds(1.0, [&] { typed = vclview::TypeIntoFileBox(name) && vclview::FileBoxKey(0xff0d); });
  vclview::AfterSeconds(2.0, [&] {
    seen = vclview::ShownMessageBox(alert);
    vclview::MessageBoxKey(kEscape);
  });
  vclview::AfterSeconds(3.0, [] { vclview::FileBoxKey(kEscape); });
  vexa->Commands().Cm_File_Open_New();
  Pump(0.3);
  SetDialogServices(&boxes_);
  ASSERT_TRUE(typed) << "no box to type into";
  ASSERT_TRUE(seen) << "no alert";
  EXPECT_NE(alert.text.find(name + "\nFile not found."), std::string::npos) << alert.text;
  EXPECT_TRUE(alert.x >= room.Left && alert.y >= room.Top && alert.x + alert.w <= room.Right &&
              alert.y + alert.h <= room.Bottom)
      << alert.x << "," << alert.y << " " << alert.w << "x" << alert.h;
  EXPECT_TRUE(alert.scrolls || alert.lines * alert.lineHeight <= alert.textH) << "lines cut off at the bottom";
  EXPECT_EQ(Main_Window_Usable(), "");
}

// At 800x600 the Web Page box was 944 pixels wide, its close button off the
// screen. Both message boxes, the program's own and the display's, fit the
// screen with lines of 200 characters, an unbroken address among them, and
// show every character of the text.
TEST_F(DialogCheck, MessageBoxesWithLongLinesFitTheScreen) {
  std::string sentence;
  while (sentence.size() < 200) sentence += "the program that opens web pages ended ";
  sentence.resize(200);
  std::string address = "https://www.example.org/downloads/";
  while (address.size() < 200) address += "part-of-a-long-path/";
  address.resize(200);
  const std::string text = sentence + "\n\nOpen this address in your web browser:\n" + address;
  auto letters = [](std::string t) {
    t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c == ' ' || c == '\n'; }), t.end());
    return t;
  };
  const TRect room = Screen->ClientWorkArea(Screen->Monitors(0));

  // The program's own box: a word too long for the screen breaks.
  const std::string saveText = vexa->msgText, saveTitle = vexa->msgTitle;
  my_strcpy(vexa->msgText, sizeof vexa->msgText, text.c_str());
  my_strcpy(vexa->msgTitle, sizeof vexa->msgTitle, "Web Page");
  std::unique_ptr<IVexaForm> made(MakeRegisteredForm("MsgBoxDlg", 0));
  auto* form = dynamic_cast<TForm*>(made.get());
  ASSERT_NE(form, nullptr);
  EXPECT_LE(form->ClientWidth(), room.Width()) << "it scrolls rather than fits";
  EXPECT_LE(form->ClientHeight(), room.Height()) << "it scrolls rather than fits";
  std::string shown;
  auto* shownText = form->Find<TMessageText>("MsgText");
  for (const std::string& line : Wrap_Text_Lines(shownText->Caption().str(), *shownText->Font(), shownText->Width()))
    shown += line;
  EXPECT_EQ(letters(shown), letters(text));
  for (const std::string& f : Check_Form("MsgBoxDlg-address", *form)) ADD_FAILURE() << f;
  made.reset();
  my_strcpy(vexa->msgText, sizeof vexa->msgText, saveText.c_str());
  my_strcpy(vexa->msgTitle, sizeof vexa->msgTitle, saveTitle.c_str());

  // The display's box, as the Web Page box shows: Escape ends it, and a box
  // that ignores Escape is ended by its close box and fails.
  SetDialogServices(nullptr);
  bool seen = false, escapeIgnored = false;
  vclview::MessageBoxState box;
  vclview::AfterSeconds(1.0, [&] {
    seen = vclview::ShownMessageBox(box);
    std::vector<unsigned char> rgb;
    int w = 0, h = 0;
    if (vclview::CaptureScreenOver(main_, rgb, w, h)) Save_Rgb_Picture(rgb, w, h, Shots() / "message_box.png");
    vclview::MessageBoxKey(kEscape);
  });
  vclview::AfterSeconds(3.0, [&] {
    vclview::MessageBoxState still;
    if (vclview::ShownMessageBox(still)) escapeIgnored = vclview::MessageBoxClose();
  });
  EXPECT_EQ(Dialogs().MessageBox(text, "Web Page", MB_OK), IDOK);
  Pump(2.5);  // past the close box's turn, which finds no box
  SetDialogServices(&boxes_);
  ASSERT_TRUE(seen) << "no box";
  EXPECT_FALSE(escapeIgnored) << "Escape does not end it";
  EXPECT_TRUE(box.x >= room.Left && box.y >= room.Top && box.x + box.w <= room.Right && box.y + box.h <= room.Bottom)
      << box.x << "," << box.y << " " << box.w << "x" << box.h;
  EXPECT_TRUE(box.textX >= 0 && box.textY >= 0 && box.textX + box.textW <= box.w && box.textY + box.textH <= box.h);
  EXPECT_EQ(box.text, text) << "the box holds another text than it was given";
  EXPECT_GE(box.lines, 5) << "the long lines did not wrap";
  EXPECT_TRUE(box.scrolls || box.lines * box.lineHeight <= box.textH) << "lines cut off at the bottom";
  EXPECT_EQ(Main_Window_Usable(), "");
}

// Buttons of the standard kinds that show their word rather than a picture
// are drawn with edges even when flat: flat they would read as plain text.
TEST_F(DialogCheck, StandardWordButtonsAreDrawnAsButtons) {
  vexa->Commands().Cm_File_Open_With_Options();
  Pump(0.5);
  auto* page = ImportDlg ? dynamic_cast<TForm*>(ImportDlg->Form()) : nullptr;
  ASSERT_NE(page, nullptr);
  std::vector<unsigned char> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(vclview::CaptureForm(page, rgb, w, h));
  for (const char* name : {"Cancel", "Help"}) {
    auto* b = page->Find<TSpeedButton>(name);
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(b->Flat()) << name;  // button edges are off by default
    vclview::DrawnLook look;
    ASSERT_TRUE(vclview::Look(b, look));
    auto at = [&](int x, int y) {
      const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 3;
      return std::array<int, 3>{rgb[i], rgb[i + 1], rgb[i + 2]};
    };
    // The edge differs from the face just inside it.
    EXPECT_NE(at(look.x, look.y + look.h / 2), at(look.x + 4, look.y + 4)) << name << " is drawn flat";
  }
  page->Hide();
  // A message box's answers had no edges (Reload File, the shutdown question).
  vexa->msgStyle = 4;
  std::unique_ptr<IVexaForm> made(MakeRegisteredForm("MsgBoxDlg", 0));
  auto* box = dynamic_cast<TForm*>(made.get());
  ASSERT_NE(box, nullptr);
  bool stuck = false;
  Script s;
  s.Then(Mapped(*box)).Then([&] {
    std::vector<unsigned char> shot;
    int sw = 0, sh = 0;
    if (!vclview::CaptureForm(box, shot, sw, sh)) return true;
    for (const char* name : {"Yes", "No"}) {
      vclview::DrawnLook look;
      if (!vclview::Look(box->Find<TSpeedButton>(name), look)) continue;
      auto px = [&](int x, int y) {
        const size_t i = (size_t(y) * size_t(sw) + size_t(x)) * 3;
        return std::array<int, 3>{shot[i], shot[i + 1], shot[i + 2]};
      };
      EXPECT_NE(px(look.x, look.y + look.h / 2), px(look.x + 4, look.y + 4)) << name << " is drawn flat";
    }
    return true;
  });
  s.Then([&] { return vclview::SendDisplayKey(box, kEscape); });
  s.Run(*box, stuck);
  EXPECT_FALSE(stuck);
  vexa->msgStyle = 0;
}


// The pages a command docks in the tool palette ask the window to take them
// away through requests of their own: any one set says the page left.
int* const* Leave_Requests() {
  TMainWindowPart& w = vexa->MainWindow();
  static int* requests[] = {nullptr};
  static int* all[21];
  int* list[] = {&w.rotateDlgCloseRequest,      &w.scaleDlgCloseRequest,         &w.joinDlgCloseRequest,
                 &w.snapDlgCloseRequest,        &w.ghostDlgCloseRequest,         &w.makeLakeDlgCloseRequest,
                 &w.layerNameDlgCloseRequest,   &w.transferDlgCloseRequest,      &w.layerDeleteDlgCloseRequest,
                 &w.objectDlgCloseRequest,      &w.avatarDlgCloseRequest,        &w.extrudeStlPlaneDlgCloseRequest,
                 &w.oglLightsDlgCloseRequest,   &w.createUVDlgCloseRequest,      &w.slideDlgCloseRequest,
                 &w.addTriangleDlgCloseRequest, &w.vertexColorsDlgCloseRequest,  &w.deleteCloudVertsDlgCloseRequest};
  (void)requests;
  size_t n = 0;
  for (int* r : list) all[n++] = r;
  all[n] = nullptr;
  return all;
}
bool Page_Left() {
  bool left = false;
  for (int* const* r = Leave_Requests(); *r; ++r) left = left || **r;
  return left;
}
void Page_Back() {
  for (int* const* r = Leave_Requests(); *r; ++r) **r = 0;
}

// What the sweep needs to open a dialog as the program opens it: on the
// grid of the second work area, after the state its caller leaves, through
// the command that runs it, or with a step the user takes before OK acts.
struct TSweepSetup {
  bool onGrid = false;
  std::function<void()> state;
  void (TCommandsPart::*command)() = nullptr;
  std::function<void(TForm*)> prepare;
};
TSweepSetup Sweep_Setup(const std::string& global) {
  static const std::set<std::string> gridDialogs = {"AsciiDemDlg",    "BinaryDemDlg", "DemSizeDlg", "DemMapDlg",
                                                    "DemStepDlg",     "DemIntervalDlg", "Gtopo30Dlg", "MicrodemDlg",
                                                    "ArcInfoAsciiDlg", "MakeLakeDlg"};
  TSweepSetup s;
  s.onGrid = gridDialogs.count(global) > 0;
  if (global == "AsciiDemDlg")  // the reader's count of a 30 x 20 file
    s.state = [] { rwdem->asciiValueCount = 600, rwdem->asciiColumns = 30, rwdem->asciiRows = 20; };
  if (global == "PrefsDlg") s.command = &TCommandsPart::Cm_Layers_Attributes;
  if (global == "MeshToDemDlg") {  // a grid finer than the sample model, calculated
    s.state = [] { vexa->meshToDem[0] = vexa->meshToDem[1] = 0.5; };
    s.prepare = [](TForm* f) { Simulate::Click(f->Find<TSpeedButton>("Calculate")); };
  }
  return s;
}

// Every number box of every dialog takes the number typed or names itself
// (number_box_sweep.h): the registered forms, those made directly and the
// pages the program keeps. The stored settings are put back after each.
TEST_F(DialogCheck, EveryNumberBoxTakesTheNumberTypedOrNamesItself) {
  // The docked pages' check leaves the sample standing as an avatar, which
  // a save would ask about; the avatar page's opener below stands it again.
  if (tag_DXF_LAYER* first = vexa->currentModel->firstLayer) first->origLD.avTag = 0;
  std::vector<std::string> asked;
  Application->SetModalScript("TMsgBoxDialog", [&asked](TForm&) {
    asked.push_back(vexa->msgText);
    return mrOk;
  });
  const TSettings saved = vexa->set.all;
  int swept = 0, boxes = 0;
  auto sweep = [&](const std::string& name, TForm* form, std::function<TForm*()> remake,
                   std::function<void()> setUpAgain = nullptr) {
    SCOPED_TRACE(name);
    const bool shown = form->Visible();
    TSweepForm f{name, form,
                 [form] { return form->ModalResult() != mrNone || !form->Visible() || Page_Left(); },
                 [form, setUpAgain] {
                   form->SetModalResult(mrNone);
                   Page_Back();
                   if (setUpAgain) setUpAgain();
                   form->Show();
                 },
                 {}, Sweep_Setup(name).prepare, remake};
    const std::string list = Layout_List(name);
    if (auto* combo = list.empty() ? nullptr : form->Find<TComboBox>(list.c_str()))
      for (int i = 0; i < combo->Items()->Count(); ++i)
        f.layouts.push_back([list, i](TForm* on) {
          auto* c = on->Find<TComboBox>(list.c_str());
          if (c->ItemIndex() != i) Simulate::SelectItem(c, i);
        });
    // The palette's typed values and step show only while a layer is pivoted.
    if (name == "LayerEditDlg")
      f.layouts = {[](TForm*) {},
                   [](TForm* on) {
                     if (vexa->currentModel->toolMode == kToolAdjustPivot) return;
                     Simulate::SelectTab(on->Find<TPageControl>("LayerEditPageControl"), 1);  // "Edit"
                     Simulate::Click(on->Find<TSpeedButton>("PivotLayer"));
                     Pump_Until([on] { return on->Find<TEdit>("EditPointX")->Enabled(); });
                   }};
    form->Show();
    Application->ProcessMessages();
    const int before = boxes;
    for (const std::string& fault : Number_Box_Faults(f, asked, boxes)) ADD_FAILURE() << fault;
    if (getenv("VEXA_SWEEP_VERBOSE")) fprintf(stderr, "SWEPT %s %d\n", name.c_str(), boxes - before);
    form->SetModalResult(mrNone);
    Page_Back();
    if (!shown) form->Hide();
    vexa->set.all = saved;
    ++swept;
  };
  // A registered form as the program opens it: made by the registry, or run
  // by its command with the sweep as its modal script.
  auto sweepRegistered = [&](const std::string& global, int arg) {
    const TSweepSetup setup = Sweep_Setup(global);
    if (setup.state) setup.state();
    auto remake = [global, arg] { return dynamic_cast<TForm*>(MakeRegisteredForm(global.c_str(), arg)); };
    if (setup.command) {
      std::unique_ptr<IVexaForm> probe(MakeRegisteredForm(global.c_str(), arg));
      const std::string kind = dynamic_cast<TForm*>(probe.get())->ClassName().str();
      probe.reset();
      Application->SetModalScript(kind.c_str(), [&, global, remake](TForm& form) {
        sweep(global, &form, remake);
        return mrCancel;
      });
      (vexa->Commands().*setup.command)();
      Application->SetModalScript(kind.c_str(), nullptr);
      return;
    }
    std::unique_ptr<IVexaForm> made(MakeRegisteredForm(global.c_str(), arg));
    if (auto* form = dynamic_cast<TForm*>(made.get())) sweep(global, form, remake);
    made.reset();
    Application->ProcessMessages();
  };
  const std::set<std::string> kept = {"LayerEditDlg", "ObjectDlg", "VertexColorsDlg", "DeleteCloudVertsDlg",
                                      "ExtrudeStlPlaneDlg", "AvatarDlg", "ImportDlg", "ToolPaletteDlg",
                                      "CamerasDlg", "MeasureDlg", "DemDlg", "ModifyQuadsDlg", "CreateUVDlg"};
  for (auto [global, arg] : Registered())
    if (!kept.count(global) && !Sweep_Setup(global).onGrid) sweepRegistered(global, arg);
  vexa->currentModel->ExtrudeDialogOpen = 0;
  const std::pair<const char*, std::function<TForm*()>> direct[] = {
      // The joint dialog's SEQ modes (the registered form shows the one set last).
      {"SeqInOutDialog-read", [] {
         vexa->Avatars().seqDialogMode = 0, vexa->Avatars().seqFileKind = 2;
         return new TSeqInOutDialog(Application);
       }},
      {"SeqInOutDialog-write", [] {
         vexa->Avatars().seqDialogMode = 1;
         return new TSeqInOutDialog(Application);
       }},
  };
  for (const auto& [name, make] : direct) {
    std::unique_ptr<TForm> made(make());
    sweep(name, made.get(), make);
  }
  // The pages the program keeps, as their commands open them; the grid's
  // page with the dialogs that read and write grids.
  for (const TDockedPage& p : Docked_Pages()) {
    p.open();
    Pump_Until([&] { return p.form() && dynamic_cast<TForm*>(p.form())->Showing(); });
    auto* form = p.form() ? dynamic_cast<TForm*>(p.form()) : nullptr;
    if (!form) {
      ADD_FAILURE() << p.name << " did not open";
      continue;
    }
    sweep(p.name, form, nullptr);
    if (std::string(p.name) == "DemDlg")
      for (auto [global, arg] : Registered())
        if (Sweep_Setup(global).onGrid) sweepRegistered(global, arg);
    if (!p.form()) ADD_FAILURE() << p.name << " closed itself";
    else if (p.closer) Simulate::Click(dynamic_cast<TForm*>(p.form())->Find<TSpeedButton>(p.closer));
    else p.leave();
    Pump(0.2);
  }
  // A page whose values belong to the layer its command picks.
  vexa->Commands().Cm_Tools_Create_UV_Coordinates();
  Pump_Until([] { return CreateUVDlg && dynamic_cast<TForm*>(CreateUVDlg->Form())->Showing(); });
  if (auto* form = CreateUVDlg ? dynamic_cast<TForm*>(CreateUVDlg->Form()) : nullptr) {
    // OK leaves the layer; opened again, the page takes the first one.
    sweep("CreateUVDlg", form, nullptr, [form] { dynamic_cast<TCreateUVDialog*>(form)->Form_Setup(); });
    Simulate::Click(form->Find<TSpeedButton>("OK"));
    Pump_Until([] { return !CreateUVDlg; });
  }
  // The floating windows, as their menu rows show them.
  for (const TFloatingWindow& w : Floating_Windows()) {
    if (const TClickHandler* row = Find_Click_Handler(w.menuItem)) Run_Click_Handler(*row);
    Pump_Until([&] { return w.form() && vclview::WindowShown(dynamic_cast<TForm*>(w.form())); });
    if (auto* form = w.form() ? dynamic_cast<TForm*>(w.form()) : nullptr) {
      sweep(w.name, form, nullptr);
      Simulate::Click(form->Find<TSpeedButton>("OK"));
    }
    Pump_Until([&] { return !w.form(); });
  }
  vexa->Commands().Cm_File_Open_With_Options();
  Pump(0.3);
  if (auto* form = ImportDlg ? dynamic_cast<TForm*>(ImportDlg->Form()) : nullptr) {
    sweep("ImportDlg", form, nullptr);
    form->Hide();
  }
  // The main window's own boxes (the camera's distance and field of view).
  sweep("VexaAppForm", main_, nullptr);
  Application->SetModalScript("TMsgBoxDialog", nullptr);
  EXPECT_GE(swept, 60);
}

}  // namespace
}  // namespace dialog_check
