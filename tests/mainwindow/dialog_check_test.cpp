// The dialog check of the dialogs, docked pages, floating windows and
// toolbar windows, each opened as the program opens it.

#include <gtest/gtest.h>

#include "dialog_check.h"

namespace dialog_check {
namespace {

TEST_F(DialogCheck, EveryRegisteredDialogPassesTheCheck) {
  fs::remove_all(Shots());
  std::map<std::string, std::string> longMessage;
  // The message box sizes itself to the core's text: a long one.
  std::string saveText = vexa->msgText, saveTitle = vexa->msgTitle;
  my_strcpy(vexa->msgText, sizeof vexa->msgText,
            "The file could not be read because its header names more faces than the file holds. "
            "Nothing was changed.");
  my_strcpy(vexa->msgTitle, sizeof vexa->msgTitle, "Vexamorph 3D");
  int checked = 0, modeless = 0;
  for (auto [global, arg] : Registered()) {
    SCOPED_TRACE(global);
    // The pages that live as long as the main window are checked as they are.
    IVexaForm* kept = nullptr;
    // Made and dropped here they would stay open for the core.
    bool docked = false;
    for (const TDockedPage& p : Docked_Pages()) docked = docked || global == p.name;
    for (const TFloatingWindow& w : Floating_Windows()) docked = docked || global == w.name;
    if (docked) continue;
    if (global == "ImportDlg" && ImportDlg) kept = ImportDlg->Form();
    if (global == "ToolPaletteDlg" && ToolPaletteDlg) kept = ToolPaletteDlg->Form();
    IVexaForm* made = kept ? nullptr : MakeRegisteredForm(global.c_str(), arg);
    auto* form = dynamic_cast<TForm*>(kept ? kept : made);
    if (!form) {
      ADD_FAILURE() << global << ": no form";
      delete made;
      continue;
    }
    const std::string name = arg ? global + "-" + std::to_string(arg) : global;
    // A borderless page lives docked in the tool palette; the pages a
    // command opens there are checked by DockedPagesPassTheCheck.
    if (form->BorderStyle() == bsNone) {
      delete made;
      continue;
    }
    // The other pages the program docks there are looked at docked.
    if (made && Docked_By_The_Program().count(global)) {
      for (const std::string& f : Check_Docked(name, *made)) ADD_FAILURE() << f;
      delete made;
      Application->ProcessMessages();
      ++checked;
      continue;
    }
    if (Modal_Dialogs().count(global)) {
      for (const std::string& f : Check_Form(name, *form)) ADD_FAILURE() << f;
    } else {
      const std::function<void()> command = Modeless_Opener(global);
      auto open = [&]() -> TForm* {
        if (command) command();
        else form->Show();
        return form;
      };
      for (const std::string& f : Check_Modeless(name, open, [&] { return !form->Visible(); })) ADD_FAILURE() << f;
      ++modeless;
    }
    delete made;
    Application->ProcessMessages();
    ++checked;
  }
  my_strcpy(vexa->msgText, sizeof vexa->msgText, saveText.c_str());
  my_strcpy(vexa->msgTitle, sizeof vexa->msgTitle, saveTitle.c_str());
  EXPECT_GE(checked, 25);
  EXPECT_GE(modeless, 1);
}

// Dialogs the program makes itself rather than through the registry.
TEST_F(DialogCheck, DialogsMadeDirectlyPassTheCheck) {
  const std::pair<const char*, std::function<TForm*()>> made[] = {
      {"BatchDialog", [] { return new TBatchDialog(Application); }},
      {"ExtensionsDialog", [] { return new TExtensionsDialog(Application); }},
      {"FileTypeDisplayDialog", [] { return new TFileTypeDisplayDialog(Application); }},
      {"MultiOpenDialog", [] { return new TMultiOpenDialog(Application); }},
      // The joint dialog's SEQ modes, with their panels.
      {"SeqInOutDialog-read",
       [] {
         vexa->Avatars().seqDialogMode = 0, vexa->Avatars().seqFileKind = 2;
         return new TSeqInOutDialog(Application);
       }},
      {"SeqInOutDialog-write",
       [] {
         vexa->Avatars().seqDialogMode = 1;
         return new TSeqInOutDialog(Application);
       }},
  };
  for (const auto& [name, make] : made) {
    SCOPED_TRACE(name);
    std::unique_ptr<TForm> form(make());
    for (const std::string& f : Check_Form(name, *form)) ADD_FAILURE() << f;
    Application->ProcessMessages();
  }
}

// The pages docked in the tool palette, opened by their commands: laid out
// as the dialogs are (every tab), and Escape in the page and its own way out
// both end it, after which the Layer Edit palette is back.
TEST_F(DialogCheck, DockedPagesPassTheCheck) {
  const std::vector<TDockedPage> pages = Docked_Pages();
  auto open = [&](const TDockedPage& p) {
    p.open();
    Pump_Until([&] { return p.form() && dynamic_cast<TForm*>(p.form())->Showing(); });
    Application->ProcessMessages();
    return dynamic_cast<TForm*>(p.form());
  };
  auto gone = [&](const TDockedPage& p) { return Pump_Until([&] { return !p.form(); }); };
  for (const TDockedPage& p : pages) {
    SCOPED_TRACE(p.name);
    TForm* form = open(p);
    ASSERT_NE(form, nullptr) << "the command opened no page";
    EXPECT_TRUE(form->Showing());
    // Drawn where its coordinates put it: below the window's menu bar.
    int px, py, hx, hy;
    form->ClientOrigin(px, py);
    main_->ClientOrigin(hx, hy);
    bool drawn = false;
    for (auto& [c, place] : vclview::DrawnPlaces(main_))
      if (c == form) {
        drawn = true;
        EXPECT_EQ(place, (std::array<int, 4>{px - hx, py - hy + TForm::kMenuBarHeight, form->Width(), form->Height()}));
      }
    EXPECT_TRUE(drawn);
    for (const std::string& f : Docked_Page_Faults(p.name, *form, true)) ADD_FAILURE() << f;
    if (!p.closer) {
      p.leave();
      if (std::string(p.name) != "LayerEditDlg") {
        EXPECT_TRUE(gone(p)) << "leaving does not end it";
        EXPECT_NE(LayerEditDlg, nullptr);
        EXPECT_EQ(Main_Window_Usable(), "");
      }
      continue;
    }
    // Escape typed in one of its boxes, clicked into first.
    TEdit* box = nullptr;
    for (int i = 0; i < form->ComponentCount() && !box; ++i)
      if (auto* e = dynamic_cast<TEdit*>(form->Components(i)); e && e->Showing() && e->Enabled()) box = e;
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(vclview::SendDisplayClick(box));
    Pump_Until([&] { return box->Focused(); }, 2);
    EXPECT_TRUE(vclview::SendDisplayKey(main_, kEscape));
    EXPECT_TRUE(gone(p)) << "Escape does not end it";
    // Its own button, clicked where it is drawn.
    form = p.form() ? dynamic_cast<TForm*>(p.form()) : open(p);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(vclview::SendDisplayClick(form->Find<TSpeedButton>(p.closer)));
    EXPECT_TRUE(gone(p)) << p.closer << " does not end it";
    EXPECT_NE(LayerEditDlg, nullptr);
    EXPECT_EQ(Main_Window_Usable(), "");
  }
}

// Where the part of a control the main window can show at once (its top
// left corner, as much as fits) lies outside what the window shows now; empty
// when it is in sight. `part` is a rectangle of the control's own, the whole
// control when empty.
std::string Out_Of_Sight(TForm& main, TControl* c, TRect part = {}) {
  if (part == TRect{}) part = {0, 0, c->Width(), c->Height()};
  int x, y, w, h, seenW, seenH, left, top;
  if (!vclview::WindowRect(&main, x, y, w, h) || !vclview::ScreenPoint(c, part.Left, part.Top, left, top))
    return c->Name().str() + " is not shown";
  main.SeenClient(seenW, seenH);
  const int seenLeft = x, seenTop = y + TForm::kMenuBarHeight;
  const int right = left + std::min(part.Width(), seenW), bottom = top + std::min(part.Height(), seenH);
  if (left >= seenLeft && top >= seenTop && right <= seenLeft + seenW && bottom <= seenTop + seenH) return "";
  return c->Name().str() + " at " + std::to_string(left) + "," + std::to_string(top) + " lies outside " +
         std::to_string(seenLeft) + "," + std::to_string(seenTop) + " " + std::to_string(seenW) + "x" +
         std::to_string(seenH);
}

// On a small screen the window scrolls; the Reduce Polygons group, the grid
// page and the 2D map opened out of sight, below and right of what it showed
// (the user saw toolbar buttons grey out, nothing else). Each scrolls itself
// into sight as it opens.
TEST_F(DialogCheck, PagesAndTheMapScrollIntoSightAsTheyOpen) {
  main_->SetHorzScrollPosition(0);
  main_->SetVertScrollPosition(0);
  Pump(0.3);
  vexa->Commands().Cm_Tools_Reduce_Polygons_Legacy();
  Pump(0.3);
  ASSERT_NE(LayerEditDlg, nullptr);
  auto* layers = dynamic_cast<TForm*>(LayerEditDlg->Form());
  ASSERT_NE(layers, nullptr);
  TControl* group = layers->Find<TControl>("ReduceGroup");
  ASSERT_TRUE(group && group->Showing()) << "Reduce Polygons opened no group";
  EXPECT_EQ(Out_Of_Sight(*main_, group), "");
  vexa->Dialogs().Close_Special_Modules();
  main_->SetHorzScrollPosition(0);
  main_->SetVertScrollPosition(0);
  Pump(0.3);

  Open_Grid_Page();
  Pump_Until([] { return DemDlg && dynamic_cast<TForm*>(DemDlg->Form())->Showing(); });
  Pump(0.3);
  ASSERT_NE(DemDlg, nullptr) << "the grid opened no page";
  EXPECT_EQ(Out_Of_Sight(*main_, dynamic_cast<TForm*>(DemDlg->Form())), "");
  // Scrolled as far as it goes, the map opens at the view's top left.
  main_->SetHorzScrollPosition(main_->HorzScrollBar().Range);
  main_->SetVertScrollPosition(main_->VertScrollBar().Range);
  Pump(0.3);
  vexa->Commands().Cm_Dem_Switch_2D_3D_View();
  Pump(0.3);
  const tag_DEM_VIEW* d = vexa->currentModel->demView;
  ASSERT_TRUE(vexa->currentModel->demActive == 2 && d);
  EXPECT_EQ(Out_Of_Sight(*main_, main_->SoftImage(), {d->outlineLeft - 5, d->outlineTop - 5, d->outlineRight + 6,
                                                     d->outlineBottom + 6}),
            "");
  vexa->Commands().Cm_Dem_Switch_2D_3D_View();
  vexa->Commands().Cm_Switch_WorkArea(0);
  main_->SetHorzScrollPosition(0);
  main_->SetVertScrollPosition(0);
  Pump(0.3);
  EXPECT_EQ(DemDlg, nullptr);
}

// Where a shown window's frame covers the main window's title or menu bar;
// empty when it does not.
std::string Over_Main_Menu(TForm& form, TForm& main) {
  int x, y, w, h, mx, my, mw, mh;
  if (!vclview::WindowRect(&form, x, y, w, h) || !vclview::WindowRect(&main, mx, my, mw, mh)) return "";
  const TRect f = Screen->FrameExtents();
  const int menuTop = my - f.Top, menuBottom = my + TForm::kMenuBarHeight;
  if (x + w + f.Right <= mx - f.Left || x - f.Left >= mx + mw + f.Right || y + h + f.Bottom <= menuTop ||
      y - f.Top >= menuBottom)
    return "";
  return "covers the main window's menu (" + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) +
         "x" + std::to_string(h) + ")";
}

// Where a shown window's frame covers another's title bar; empty when it does not.
std::string Over_Title_Bar(TForm& form, TForm& other) {
  int x, y, w, h, ox, oy, ow, oh;
  if (!vclview::WindowRect(&form, x, y, w, h) || !vclview::WindowRect(&other, ox, oy, ow, oh)) return "";
  const TRect f = Screen->FrameExtents();
  if (x + w + f.Right <= ox - f.Left || x - f.Left >= ox + ow + f.Right || y + h + f.Bottom <= oy - f.Top ||
      y - f.Top >= oy)
    return "";
  return "covers the title bar of the window at " + std::to_string(ox) + "," + std::to_string(oy) + " from " +
         std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(h);
}

// A click where the control is drawn, its window scrolled first, as a user
// scrolls, when the control lies below or right of what it shows.
bool Scroll_And_Click(TControl* c) {
  TForm* form = c ? c->ParentForm() : nullptr;
  if (!form) return false;
  int left = 0, top = 0;
  for (TControl* p = c; p && p != form; p = p->Parent()) left += p->Left(), top += p->Top();
  form->SetHorzScrollPosition(std::max(0, left + c->Width() - form->ClientWidth() + TForm::kScrollBarSize));
  form->SetVertScrollPosition(std::max(0, top + c->Height() - form->ClientHeight() + TForm::kScrollBarSize));
  Pump_Window_Loop(0.2);
  return vclview::SendDisplayClick(c);
}

// What a window that stayed open was doing: shown, and where the keys went.
std::string Window_State(IVexaForm* vf) {
  auto* form = dynamic_cast<TForm*>(vf);
  if (!form) return "";
  TWinControl* focused = Application->Focused();
  TForm* keys = focused ? focused->ParentForm() : nullptr;
  return std::string(" (still shown: ") + (vclview::WindowShown(form) ? "yes" : "no") +
         ", placed: " + (vclview::WindowPlaced(form) ? "yes" : "no") +
         ", has the focus: " + (vclview::WindowHasFocus(form) ? "yes" : "no") + ", keys go to " +
         (keys ? keys->Name().str() : std::string("nothing")) + ")";
}

// Alt+F4 from a hand on the keyboard, to the window clicked into first (by
// its title bar): the window manager's close.
bool Press_Alt_F4(TForm& form) {
  int x, y, w, h;
  xtest::TInput hand;
  if (!hand.Ready() || !vclview::WindowRect(&form, x, y, w, h)) return false;
  hand.MoveTo(x + w / 2, y - Screen->FrameExtents().Top / 2);
  hand.Press(xtest::kLeft);
  hand.Release(xtest::kLeft);
  Pump_Window_Loop(0.3);
  hand.Key("F4", xtest::kAlt);
  return true;
}

// The floating view windows, opened by their menu rows as a click opens them
// ("Measure Distances and Roving Cameras" opens both): laid out as the
// dialogs are (every tab), clear of the main window's menu, and ended at the
// next idle pass by each of their OK, Escape, the window manager's close
// box and Alt+F4, after which the main window takes input.
TEST_F(DialogCheck, FloatingWindowsPassTheCheck) {
  auto click = [](const char* item) {
    if (const TClickHandler* row = Find_Click_Handler(item)) Run_Click_Handler(*row);
    Application->ProcessMessages();
  };
  auto gone = [](const TFloatingWindow& w) { return Pump_Until([&] { return !w.form(); }); };
  for (const TFloatingWindow& w : Floating_Windows()) {
    SCOPED_TRACE(w.name);
    click(w.menuItem);
    auto* form = dynamic_cast<TForm*>(w.form());
    ASSERT_NE(form, nullptr) << "the menu row opened no window";
    ASSERT_TRUE(Pump_Until([&] { return vclview::WindowPlaced(form); }, 10)) << "not placed by the window manager";
    EXPECT_TRUE(vclview::WindowShown(form));
    EXPECT_EQ(form->Parent(), nullptr) << "it does not float";
    EXPECT_EQ(Off_Screen(*form), "");
    EXPECT_EQ(Over_Main_Menu(*form, *main_), "");
    EXPECT_TRUE(vclview::WindowCanClose(form)) << "the window manager offers no close box";
    for (const std::string& f : vclview::LayoutFaults(form)) ADD_FAILURE() << f;
    Save_Picture(form, Shots() / (std::string(w.name) + ".png"));
    for (TPageControl* pc : Page_Controls(form)) {
      const int shown = pc->ActivePageIndex();
      for (int i = 0; i < pc->PageCount(); ++i) {
        pc->SetActivePageIndex(i);
        Application->ProcessMessages();
        for (const std::string& f : vclview::LayoutFaults(form)) ADD_FAILURE() << f << " [page " << i << "]";
        if (i != shown) Save_Picture(form, Shots() / (std::string(w.name) + "-" + pc->Pages(i)->Name().str() + ".png"));
      }
      pc->SetActivePageIndex(shown);
    }
    // Each step says whether it could be taken, so a failure tells a close
    // never sent from a window that ignored it.
    const std::pair<const char*, std::function<bool(TForm&)>> ways[] = {
        {"OK", [](TForm& f) { return Scroll_And_Click(f.Find<TSpeedButton>("OK")); }},
        {"Escape", [](TForm& f) { return vclview::SendDisplayKey(&f, kEscape); }},
        {"the close box", [](TForm& f) { return vclview::SendWindowManagerClose(&f); }},
        {"Alt+F4", Press_Alt_F4},
    };
    for (const auto& [way, end] : ways) {
      if (!form) {
        click(w.menuItem);
        form = dynamic_cast<TForm*>(w.form());
        ASSERT_NE(form, nullptr) << "it does not open again";
        ASSERT_TRUE(Pump_Until([&] { return vclview::WindowPlaced(form); }, 10))
            << way << ": the window opened again is not placed by the window manager";
      }
      ASSERT_TRUE(end(*form)) << way << " could not be sent";
      EXPECT_TRUE(gone(w)) << way << " does not end it" << Window_State(w.form());
      EXPECT_EQ(Main_Window_Usable(), "") << way;
      if (w.form()) dynamic_cast<TForm*>(w.form())->Hide();
      form = nullptr;
    }
  }
  // Both opened at one spot once, Measure over Cameras' title bar and close box.
  click("MeasureAndCameras");
  std::vector<TForm*> both;
  for (const TFloatingWindow& w : Floating_Windows()) {
    auto* form = dynamic_cast<TForm*>(w.form());
    ASSERT_NE(form, nullptr) << w.name << " not opened by \"Measure Distances and Roving Cameras\"";
    Pump_Until([&] { return vclview::WindowPlaced(form); });
    EXPECT_TRUE(vclview::WindowShown(form)) << w.name;
    EXPECT_EQ(Off_Screen(*form), "") << w.name;
    EXPECT_EQ(Over_Main_Menu(*form, *main_), "") << w.name;
    both.push_back(form);
  }
  // Measure, shown last, lies over Cameras where the screen has no room for both.
  EXPECT_EQ(Over_Title_Bar(*both[1], *both[0]), "") << "Measure over Cameras";
  for (TForm* form : both) Simulate::Click(form->Find<TSpeedButton>("OK"));
  Pump_Until([] { return !CamerasDlg && !MeasureDlg; });
  EXPECT_EQ(CamerasDlg, nullptr);
  EXPECT_EQ(MeasureDlg, nullptr);
}

// The Help Manual box says it comes up when no settings file is found, and
// it never did: on this first start it showed once, and not again.
TEST_F(DialogCheck, AFreshStartShowsTheHelpManualOnce) {
  Pump(0.3);
  EXPECT_EQ(helpNoticeShown_, 1);
  EXPECT_EQ(vexa->Prefs().helpIntroPending, 2);
}

TEST_F(DialogCheck, TheAboutBoxOkIsHitWhereItIsDrawn) {
  TAboutForm form(Application);
  bool stuck = false;
  Script s;
  s.Then(Mapped(form)).Then([&] { return vclview::SendDisplayClick(form.Find<TButton>("OKButton")); });
  EXPECT_EQ(s.Run(form, stuck), mrOk);
  EXPECT_FALSE(stuck);
  Script keys;
  keys.Then(Mapped(form)).Then([&] { return vclview::SendDisplayKey(&form, kEscape); });
  keys.Run(form, stuck);
  EXPECT_FALSE(stuck) << "Escape does not close the About box";
  EXPECT_EQ(Main_Window_Usable(), "");
}

TEST_F(DialogCheck, SaveWithOptionsCloseEndsTheDialogWithoutAsking) {
  IVexaForm* made = MakeRegisteredForm("ExportDlg", 0);
  auto* form = dynamic_cast<TForm*>(made);
  ASSERT_NE(form, nullptr);
  auto* close = form->Find<TSpeedButton>("Clear");
  ASSERT_NE(close, nullptr);
  bool stuck = false;
  boxes_.asked.clear();
  Script s;
  s.Then(Mapped(*form)).Then([&] { return vclview::SendDisplayClick(close); });
  s.Run(*form, stuck);
  EXPECT_FALSE(stuck) << "Close does not close Save With Options";
  EXPECT_TRUE(boxes_.asked.empty()) << boxes_.asked.front();
  EXPECT_NE(vexa->currentModel->firstDXF, nullptr) << "the work was cleared";
  delete made;
}

// Its OK button used to be blank: a speed button without caption or picture.
TEST_F(DialogCheck, ModifyToolbarsShowsEveryButton) {
  ASSERT_NE(ButtonPlaceOrigDlg, nullptr);
  Modify_Toolbars(*vexa);
  Pump_Until([] { return ButtonPlaceOrigDlg->Showing(); });
  Application->ProcessMessages();
  for (const std::string& f : vclview::LayoutFaults(ButtonPlaceOrigDlg)) ADD_FAILURE() << f;
  Simulate::Click(ButtonPlaceOrigDlg->Find<TSpeedButton>("OK"));
  Pump_Until([] { return !ButtonPlaceOrigDlg->Visible(); });
  EXPECT_EQ(vexa->customiseMode, 0);
  EXPECT_FALSE(ButtonPlaceOrigDlg->Visible());
}

// Escape typed into the main window closes the toolbar-layout chooser (F3)
// and ends Modify Toolbars, with the model in the window.
TEST_F(DialogCheck, EscapeClosesTheToolbarWindows) {
  TControl* chooser = main_->Find<TControl>("ToolbarSetupPanel");
  ASSERT_NE(chooser, nullptr);
  vexa->Commands().Cm_Switch_Toolbar_Layouts();
  Pump(0.3);
  ASSERT_TRUE(chooser->Visible());
  EXPECT_TRUE(vclview::SendDisplayKey(main_, kEscape));
  Pump(0.3);
  EXPECT_FALSE(chooser->Visible()) << "Escape leaves the layout chooser open";

  ASSERT_NE(ButtonPlaceOrigDlg, nullptr);
  Modify_Toolbars(*vexa);
  Pump(0.3);
  ASSERT_TRUE(ButtonPlaceOrigDlg->Visible());
  EXPECT_TRUE(vclview::SendDisplayKey(main_, kEscape));
  Pump(0.3);
  EXPECT_EQ(vexa->customiseMode, 0) << "Escape does not end Modify Toolbars";
  EXPECT_FALSE(ButtonPlaceOrigDlg->Visible());
  EXPECT_EQ(Main_Window_Usable(), "");
}

TEST_F(DialogCheck, ToolbarButtonsShowTheirOwnPicturesAndHints) {
  std::set<std::vector<uint8_t>> seen;
  for (int slot = 0; slot < kToolbarSlotCount; ++slot) {
    const TToolbarSlotDef& d = kToolbarSlotDefs[slot];
    TControl* c = main_->ToolbarControl(d.name);
    ASSERT_NE(c, nullptr) << d.name;
    EXPECT_FALSE(GetShortHint(c->Hint()).IsEmpty()) << d.name << " has no hint";
    if (d.edit) continue;
    const TGlyph& g = static_cast<TSpeedButton*>(c)->Glyph();
    EXPECT_EQ(g.Width, kButtonPictureSide) << d.name;
    EXPECT_EQ(g.Height, kButtonPictureSide) << d.name;
    // Visible pixels: the picture is not blank.
    int opaque = 0;
    for (size_t i = 3; i < g.Rgba.size(); i += 4) opaque += g.Rgba[i] != 0;
    EXPECT_GT(opaque, 30) << d.name;
    seen.insert(g.Rgba);
  }
  // Buttons for different commands look different (the two context-help
  // buttons share one picture).
  EXPECT_GE(seen.size(), size_t(kToolbarSlotCount - 2 - 1));
  // The pointer resting on a button brings up its hint as a tip, not only
  // in the status row.
  int hovered = 0;
  for (int slot = 0; slot < kToolbarSlotCount && hovered < 3; ++slot) {
    TControl* c = main_->ToolbarControl(kToolbarSlotDefs[slot].name);
    if (kToolbarSlotDefs[slot].edit || !c->Showing()) continue;
    // A hand on the mouse sends more than one move on the way.
    ASSERT_TRUE(vclview::SendDisplayHover(c));
    ASSERT_TRUE(vclview::SendDisplayHover(c));
    Pump(0.05);
    EXPECT_EQ(vclview::PendingTip(), GetShortHint(c->Hint()).str()) << kToolbarSlotDefs[slot].name;
    ++hovered;
  }
  EXPECT_EQ(hovered, 3);
  // A greyed button showed no hint, so a user clicking it learnt nothing:
  // the software view's paint buttons, greyed in the OpenGL view, say what
  // they do.
  TControl* colors = main_->ToolbarControl("SolidView");
  ASSERT_NE(colors, nullptr);
  if (colors->Showing() && !colors->Enabled()) {
    ASSERT_TRUE(vclview::SendDisplayHover(colors));
    ASSERT_TRUE(vclview::SendDisplayHover(colors));
    Pump(0.05);
    EXPECT_EQ(main_->StatusBar1()->SimpleText().str(), "Display in solid colors");
  }
  // One sheet of every picture at twice the size on a button's face, to look at.
  TMy_Bitmap sheet(1);
  const std::vector<std::string> names = Button_Picture_Names();
  const int columns = 16, rows = int(names.size() + columns - 1) / columns, cell = 2 * kButtonPictureSide + 8;
  sheet.CreateBitmap(columns * cell, rows * cell, pf24bit, bmDIB);
  sheet.SetBrushColor(0xC8D0D4);
  sheet.FillRect(RECT{0, 0, columns * cell, rows * cell});
  for (size_t i = 0; i < names.size(); ++i) {
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(Draw_Button_Picture(names[i].c_str(), rgb)) << names[i];
    const int ox = int(i % columns) * cell + 4, oy = int(i / columns) * cell + 4;
    const uint8_t* key = &rgb[size_t(kButtonPictureSide - 1) * kButtonPictureSide * 3];
    for (int y = 0; y < 2 * kButtonPictureSide; ++y)
      for (int x = 0; x < 2 * kButtonPictureSide; ++x) {
        const uint8_t* p = &rgb[(size_t(y / 2) * kButtonPictureSide + size_t(x / 2)) * 3];
        if (p[0] != key[0] || p[1] != key[1] || p[2] != key[2])
          sheet.SetPixel(ox + x, oy + y, uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16);
      }
  }
  fs::create_directories(Shots().parent_path());
  EXPECT_EQ(rwpng->Write_PNG_File((Shots().parent_path() / "button_pictures.png").c_str(), &sheet), 1);
}

}  // namespace
}  // namespace dialog_check
