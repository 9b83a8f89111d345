// The main menu model: flags patched in place, rebuilt on structure changes,
// named separators, clicks through WM_COMMAND, hotkeys chosen per level; and
// the screen without a display.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl/vcl.h"

namespace {

class Menus : public ::testing::Test {
protected:
  void SetUp() override { Application->ResetForTests(); }
  void TearDown() override { Application->ResetForTests(); }
};

struct MenuForm {
  TForm form{nullptr};
  TMainMenu* menu;
  TMenuItem *file, *open, *bar1, *save, *view, *grid;
  std::vector<std::string> clicks;
  TMenuItem* item(TMenuItem* parent, const char* name, const char* caption) {
    auto* i = new TMenuItem(&form);
    i->SetName(name);
    i->SetCaption(caption);
    i->OnClick = [this, name](TObject*) { clicks.push_back(name); };
    parent->Add(i);
    return i;
  }
  MenuForm() {
    menu = new TMainMenu(&form);
    file = item(menu->Items(), "FileMenu", "&File");
    open = item(file, "Open1", "&Open ( F3 )");
    bar1 = item(file, "FileBar1", "-");
    save = item(file, "Save1", "&Save");
    view = item(menu->Items(), "ViewMenu", "&View");
    grid = item(view, "Grid1", "Grid");
    form.SetMenu(menu);
    form.SetBounds(0, 0, 400, 300);
    form.Show();
  }
  unsigned flags(TMenuItem* i) const {
    for (const TMenuRow& r : menu->Rows())
      if (r.item == i) return r.flags;
    return ~0u;
  }
};

TEST_F(Menus, StateChangesPatchTheRowsWithoutRebuilding) {
  MenuForm m;
  int rebuilds = m.menu->RebuildCount();
  // Rows: File, Open, Save, end, View, Grid, end; the separator is no row.
  ASSERT_EQ(m.menu->Rows().size(), 7u);
  EXPECT_EQ(m.flags(m.open), unsigned(mrfDivider));
  EXPECT_EQ(m.flags(m.file), unsigned(mrfSubmenu));

  m.save->SetEnabled(false);
  m.grid->SetChecked(true);
  m.open->SetCaption("&Open ( F4 )");
  m.bar1->SetVisible(false);  // a hidden separator draws no line
  m.view->SetVisible(false);
  EXPECT_EQ(m.menu->RebuildCount(), rebuilds);
  EXPECT_EQ(m.flags(m.save), unsigned(mrfInactive));
  EXPECT_EQ(m.flags(m.grid), unsigned(mrfToggle | mrfValue));
  EXPECT_EQ(m.flags(m.open), 0u);
  EXPECT_EQ(m.flags(m.view), unsigned(mrfSubmenu | mrfInvisible));
  EXPECT_EQ(m.menu->Rows()[1].item->Caption(), "&Open ( F4 )");

  // Structure: adding, removing, turning an item into a separator.
  m.item(m.file, "Close1", "&Close");
  EXPECT_EQ(m.menu->RebuildCount(), rebuilds + 1);
  EXPECT_EQ(m.menu->Rows().size(), 8u);
  m.file->Remove(m.save);
  m.grid->SetCaption("-");
  EXPECT_EQ(m.menu->RebuildCount(), rebuilds + 3);
  EXPECT_EQ(m.menu->Rows().size(), 6u);  // File, Open, Close, end, View, end
  delete m.save;  // owned by the form; gone from every list
}

TEST_F(Menus, ClicksArriveAsCommandsAndObeyEnabledAndVisible) {
  MenuForm m;
  std::vector<UINT> seen;
  Application->OnMessage = [&](MSG& msg, bool&) {
    if (msg.message == WM_COMMAND) seen.push_back(UINT(msg.wParam));
  };
  Simulate::MenuClick(&m.form, m.open);
  m.save->SetEnabled(false);
  Simulate::MenuClick(&m.form, m.save);
  m.file->SetVisible(false);  // a hidden menu's items cannot be picked
  Simulate::MenuClick(&m.form, m.open);
  m.file->SetVisible(true);
  Simulate::MenuClick(&m.form, m.bar1);  // separators do nothing
  EXPECT_EQ(m.clicks, std::vector<std::string>{"Open1"});
  EXPECT_EQ(seen, (std::vector<UINT>{m.open->Command(), m.save->Command(), m.open->Command(), m.bar1->Command()}));
  EXPECT_EQ(m.form.Find<TMenuItem>("FileBar1"), m.bar1);
  EXPECT_EQ(m.form.ClientHeight(), 300 - TForm::kMenuBarHeight);

  // Radio items of one submenu exclude each other.
  TMenuItem* a = m.item(m.view, "ModeA", "A");
  TMenuItem* b = m.item(m.view, "ModeB", "B");
  a->SetRadioItem(true);
  b->SetRadioItem(true);
  a->SetChecked(true);
  b->SetChecked(true);
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(b->Checked());
}

TEST_F(Menus, ScreenWithoutADisplayHasFixedValuesAndCustomCursors) {
  EXPECT_EQ(Screen->Width(), 1920);
  EXPECT_EQ(Screen->Height(), 1080);
  EXPECT_EQ(Screen->MonitorCount(), 1);
  EXPECT_EQ(Screen->WorkAreaRect(), (TRect{0, 0, 1920, 1040}));
  TForm f(nullptr);
  f.SetBounds(-5000, 10, 100, 100);  // off every monitor: the primary one
  EXPECT_TRUE(Screen->MonitorFromWindow(&f).Primary);

  static const char* const art[] = {"  X  ", " X.X ", "X...X", " X.X ", "  X  ", nullptr};
  TCursorPicture pic;
  ASSERT_TRUE(CursorFromArt(art, 2, 2, pic));
  EXPECT_EQ(pic.Width, 5);
  EXPECT_EQ(pic.Rgba[(0 * 5 + 2) * 4 + 3], 255);  // black, opaque
  EXPECT_EQ(pic.Rgba[(2 * 5 + 2) * 4 + 0], 255);  // white
  EXPECT_EQ(pic.Rgba[3], 0);                       // clear
  static const char* const ragged[] = {"XX", "X", nullptr};
  EXPECT_FALSE(CursorFromArt(ragged, 0, 0, pic));
  EXPECT_FALSE(CursorFromArt(art, 7, 0, pic));  // hot spot outside
  Screen->SetCursorPicture(22, pic);
  Screen->SetCursor(22);
  EXPECT_EQ(Screen->Cursor(), 22);
  EXPECT_NE(Screen->CursorPicture(22), nullptr);
  EXPECT_EQ(Screen->CursorPicture(23), nullptr);
  Screen->SetCursor(crDefault);
}

}  // namespace

TEST(MenuBar, ClientOriginsStartBelowAWindowsMenuBar) {
  TForm form(nullptr);
  form.SetBounds(100, 50, 400, 300);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  panel->SetBounds(10, 20, 50, 50);
  int x = 0, y = 0;
  panel->ClientOrigin(x, y);
  EXPECT_EQ((std::pair{x, y}), (std::pair{110, 70}));
  form.SetMenu(new TMainMenu(&form));
  panel->ClientOrigin(x, y);
  EXPECT_EQ((std::pair{x, y}), (std::pair{110, 70 + TForm::kMenuBarHeight}));
  form.ClientOrigin(x, y);
  EXPECT_EQ((std::pair{x, y}), (std::pair{100, 50 + TForm::kMenuBarHeight}));
}

// Hotkeys as the menus choose them, per level.
TEST(MenuHotkeys, EachCaptionTakesTheFirstFreeLetterWordStartsFirst) {
  const struct {
    std::vector<String> captions, shown;
  } cases[] = {
      {{"File", "Prefs", "Show", "Select"}, {"&File", "&Prefs", "&Show", "S&elect"}},
      {{"Save", "Show All"}, {"&Save", "Show &All"}},
      {{"Open (New) ...", "Open (All Known Formats) ..."}, {"&Open (New) ...", "Open (&All Known Formats) ..."}},
      {{"3D Text"}, {"3D &Text"}},
      // A caption's own hotkey stays and is taken before the others choose.
      {{"Open", "&Options"}, {"O&pen", "&Options"}},
      // "&&" is the character; letters match without case.
      {{"Ray", "R&&D"}, {"&Ray", "R&&&D"}},
      {{"file", "Folder"}, {"&file", "F&older"}},
      // Digits once the letters are gone; none when nothing is free.
      {{"Tools_1", "Tools_2", "Lists", "Show", "Tools_3"}, {"&Tools_1", "T&ools_2", "&Lists", "&Show", "Tools_&3"}},
      {{"AB", "BA", "AB 2", "AB"}, {"&AB", "&BA", "AB &2", "AB"}},
      {{"...", ""}, {"...", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(AutoHotkeyCaptions(c.captions), c.shown) << c.captions.front().str();
  EXPECT_EQ(CaptionHotkey("S&elect"), 'E');
  EXPECT_EQ(CaptionHotkey("R&&D"), 0);
  EXPECT_EQ(CaptionHotkey("R&&&D"), 'D');
}

TEST(MenuHotkeys, ShownItemsOfALevelChooseAgainWhenOneHidesOrIsRenamed) {
  TForm form(nullptr);
  auto* menu = new TMainMenu(&form);
  auto add = [&](TMenuItem* parent, const char* caption) {
    auto* i = new TMenuItem(&form);
    i->SetCaption(caption);
    parent->Add(i);
    return i;
  };
  TMenuItem* grid = add(menu->Items(), "Grid");
  TMenuItem* guides = add(menu->Items(), "Guides");
  TMenuItem* sub = add(guides, "Grid");  // another level: its own letters
  EXPECT_EQ(guides->ShownCaption(), "G&uides");
  EXPECT_EQ(sub->ShownCaption(), "&Grid");
  const int rebuilds = menu->RebuildCount();
  grid->SetVisible(false);
  EXPECT_EQ(guides->ShownCaption(), "&Guides");
  EXPECT_EQ(grid->ShownCaption(), "Grid");
  grid->SetVisible(true);
  grid->SetCaption("Mesh");
  EXPECT_EQ(grid->ShownCaption(), "&Mesh");
  EXPECT_EQ(guides->ShownCaption(), "&Guides");
  EXPECT_EQ(grid->Caption(), "Mesh");
  EXPECT_EQ(menu->RebuildCount(), rebuilds) << "a rename or a hidden item rebuilt the rows";
}
