// Dialog services through the scripted fake, filter strings, font names,
// the clipboard and dropped files, with no display.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/vcl/vcl.h"
#include "platform/vcl/view.h"
#include "platform/win32/shellapi.h"

namespace {

class Services : public ::testing::Test {
protected:
  void SetUp() override { Application->ResetForTests(); }
  void TearDown() override {
    SetDialogServices(nullptr);
    Clipboard()->Clear();
    Application->ResetForTests();
  }
};

TEST_F(Services, FilterStringsConvertAndGiveExtensions) {
  const std::string f = "Text|*.txt|Pictures|*.png;*.jpg|Any|*.*|Odd";
  EXPECT_EQ(ParseFilter(f).size(), 3u);  // the trailing description alone is dropped
  EXPECT_EQ(ToolkitFilter(f), "Text \t*.txt\nPictures \t*.{png,jpg}\nAny \t*");
  EXPECT_EQ(ToolkitFilter(""), "");
  struct Case { int index; const char* ext; } cases[] = {{1, ".txt"}, {2, ".png"}, {3, ""}, {4, ""}, {0, ""}};
  for (const Case& c : cases) EXPECT_EQ(FilterExtension(f, c.index), c.ext) << c.index;
  EXPECT_EQ(ReplaceExtension("/a.b/model.dxf", ".obj"), "/a.b/model.obj");
  EXPECT_EQ(ReplaceExtension("/a.b/model", ".obj"), "/a.b/model.obj");
}

// The chooser used to keep only the first pattern of an entry whose
// patterns were not all "*.ext", so "All Formats" offered one format.
TEST_F(Services, EveryPatternOfEveryFilterReachesTheChooser) {
  struct Case {
    const char* filter;
    const char* toolkit;
    std::vector<const char*> listed, hidden;
  } cases[] = {
      {"All Formats|*.3dm;*.obj;*catd.ddf;*.OBJ", "All Formats \t*{.3dm,.obj,catd.ddf}",
       {"a.3dm", "b.OBJ", "XXXXCATD.DDF"}, {"catd.ddf.bak", "a.3ds"}},
      {"Mixed|a*.x;*.y", "Mixed \t{a*.x,*.y}", {"ab.x", "q.y"}, {"b.x"}},
      // The toolkit finds the pattern at the first parenthesis: the
      // description's own go, its pattern list is not repeated.
      {"Imagine 1 (original) (*.iob)|*.iob", "Imagine 1 [original] \t*.iob", {"ship.iob"}, {"ship.obj"}},
      {"Any|*.*;*.obj", "Any \t*", {"x", "y.obj"}, {}},
  };
  for (const Case& c : cases) {
    const std::string t = ToolkitFilter(c.filter);
    EXPECT_EQ(t, c.toolkit);
    const std::string pattern = t.substr(t.find('\t') + 1);
    for (const char* n : c.listed) EXPECT_TRUE(vclview::ToolkitPatternMatches(pattern, n)) << pattern << " " << n;
    for (const char* n : c.hidden) EXPECT_FALSE(vclview::ToolkitPatternMatches(pattern, n)) << pattern << " " << n;
  }
}

TEST_F(Services, ScriptedBoxesAnswerInOrderAndRecordWhatWasAsked) {
  TScriptedDialogs script;
  script.ExpectOpen({"/m/a.obj", "/m/b.obj", "/m/c.obj"}, 2)
      .ExpectSave("", 2)
      .ExpectFolder("/data/out")
      .ExpectColor(0x0000FF, 3)
      .ExpectFont({"DejaVu Sans", 30, fsBold})
      .ExpectMessage(IDNO)
      .ExpectCancel(TScriptedDialogs::kOpen);
  SetDialogServices(&script);

  TFileDialogRequest open;
  open.Options = ofAllowMultiSelect | ofFileMustExist;
  open.Filter = "Wavefront|*.obj|All|*.*";
  open.FilterIndex = 1;
  TFileDialogResult r;
  ASSERT_TRUE(Dialogs().OpenFile(open, r));
  EXPECT_EQ(r.Files.size(), 3u);
  EXPECT_EQ(r.FilterIndex, 2);

  // Picking another type in the save box gives the name its extension.
  TFileDialogRequest save;
  save.Filter = "DXF|*.dxf|Wavefront|*.obj";
  save.FileName = "/m/model.dxf";
  std::string hooked;
  save.OnTypeChange = [&](int index, std::string& name) { hooked = std::to_string(index) + " " + name; };
  ASSERT_TRUE(Dialogs().SaveFile(save, r));
  EXPECT_EQ(r.FileName, "/m/model.obj");
  EXPECT_EQ(r.FilterIndex, 2);
  EXPECT_EQ(hooked, "2 /m/model.obj");

  std::string folder;
  ASSERT_TRUE(Dialogs().BrowseFolder("/data", "Choose", folder));
  EXPECT_EQ(folder, "/data/out");

  TColor colour = 0x123456;
  std::array<TColor, 16> custom{};
  ASSERT_TRUE(Dialogs().PickColor(colour, custom));
  EXPECT_EQ(colour, 0x0000FF);
  EXPECT_EQ(custom[3], 0x0000FF);

  TFontChoice font{"Arial", 9, 0};
  ASSERT_TRUE(Dialogs().PickFont(font, 8, 10));
  EXPECT_EQ(font.Name, "DejaVu Sans");
  EXPECT_EQ(font.Size, 10);  // held to the limits

  EXPECT_EQ(Dialogs().MessageBox("Overwrite?", "Save", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_FALSE(Dialogs().OpenFile(open, r));  // cancelled
  EXPECT_TRUE(script.AllAnswered());
  EXPECT_TRUE(script.Failures().empty());
  ASSERT_EQ(script.SeenBoxes().size(), 7u);
  EXPECT_EQ(script.SeenBoxes()[5].text, "Overwrite?");
  EXPECT_EQ(script.SeenBoxes()[4].maxSize, 10);

  // A box nobody expected is a failure and a cancel.
  EXPECT_FALSE(Dialogs().BrowseFolder("", "", folder));
  EXPECT_EQ(script.Failures().size(), 1u);

  // Without a script and without a display: cancelled; message boxes give
  // the safe answer.
  SetDialogServices(nullptr);
  EXPECT_FALSE(Dialogs().OpenFile(open, r));
  EXPECT_EQ(Dialogs().MessageBox("x", "t", MB_YESNO), IDNO);
  EXPECT_EQ(Dialogs().MessageBox("x", "t", MB_OK), IDOK);
}

// A minimal font file: offset table, one 'name' table with the family in
// a Windows (UTF-16) record.
std::vector<uint8_t> tiny_font(const std::u16string& family, bool truncate) {
  std::vector<uint8_t> f;
  auto u16 = [&](unsigned v) { f.push_back(uint8_t(v >> 8)); f.push_back(uint8_t(v)); };
  auto u32 = [&](uint32_t v) { u16(v >> 16); u16(v & 0xFFFF); };
  u32(0x00010000);
  u16(1); u16(16); u16(0); u16(0);
  u32(0x6E616D65); u32(0); u32(28); u32(uint32_t(6 + 12 + family.size() * 2));
  u16(0); u16(1); u16(18);
  u16(3); u16(1); u16(0x409); u16(1); u16(unsigned(family.size() * 2)); u16(0);
  for (char16_t c : family) u16(c);
  if (truncate) f.erase(f.end() - 3, f.end());
  return f;
}

TEST_F(Services, FontFamiliesComeFromTheFilesNameTables) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("vexa_fonts_" + std::to_string(::getpid()));
  fs::create_directories(dir / "sub");
  auto write = [&](const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  };
  write(dir / "a.ttf", tiny_font(u"Zeta Sans", false));
  write(dir / "sub" / "b.TTF", tiny_font(u"Alpha \u00C9", false));
  write(dir / "c.ttf", tiny_font(u"Broken", true));  // name runs past the end
  write(dir / "d.ttf", {1, 2, 3});
  write(dir / "e.txt", tiny_font(u"Not A Font File", false));
  // Only TrueType outline files: the text builder reads no others.
  write(dir / "f.otf", tiny_font(u"Open Type", false));
  std::vector<uint8_t> cff = tiny_font(u"Cff Outlines", false);
  cff[0] = 'O', cff[1] = 'T', cff[2] = 'T', cff[3] = 'O';
  write(dir / "g.ttf", cff);
  EXPECT_EQ(TrueTypeFamilies({dir.string()}), (std::vector<std::string>{"Alpha \xC3\x89", "Zeta Sans"}));
  EXPECT_EQ(ReadFontFamily((dir / "missing.ttf").string()), "");
  fs::remove_all(dir);
}

TEST_F(Services, ClipboardKeepsAnEightBitPaletteExactly) {
  // 2x2, 8-bit, 3 palette entries, rows padded to 4 bytes, bottom-up.
  std::vector<uint8_t> dib(40 + 3 * 4 + 2 * 4, 0);
  dib[0] = 40; dib[4] = 2; dib[8] = 2; dib[12] = 1; dib[14] = 8; dib[32] = 3;
  const uint8_t pal[] = {10, 20, 30, 0, 40, 50, 60, 0, 70, 80, 90, 0};
  std::copy(std::begin(pal), std::end(pal), dib.begin() + 40);
  const uint8_t px[] = {0, 1, 0, 0, 2, 2, 0, 0};
  std::copy(std::begin(px), std::end(px), dib.begin() + 52);
  ASSERT_TRUE(Clipboard()->SetDib(dib));
  EXPECT_TRUE(Clipboard()->HasFormat(CF_DIB));
  EXPECT_FALSE(Clipboard()->HasFormat(CF_UNICODETEXT));
  std::vector<uint8_t> back;
  ASSERT_TRUE(Clipboard()->GetDib(back));
  EXPECT_EQ(back, dib);
  std::vector<uint8_t> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(DibToRgb(dib.data(), dib.size(), rgb, w, h));
  // Top row comes from the last stored row: indexes 2, 2.
  EXPECT_EQ((std::vector<uint8_t>(rgb.begin(), rgb.begin() + 6)), (std::vector<uint8_t>{90, 80, 70, 90, 80, 70}));
  std::vector<uint8_t> again = RgbToDib(rgb.data(), w, h);
  std::vector<uint8_t> rgb2;
  ASSERT_TRUE(DibToRgb(again.data(), again.size(), rgb2, w, h));
  EXPECT_EQ(rgb2, rgb);

  // Bitmaps that do not add up are refused and the clipboard keeps its content.
  struct Bad { size_t at; uint8_t v; } bad[] = {{14, 4}, {16, 1}, {4, 0}, {32, 200}};
  for (const Bad& b : bad) {
    std::vector<uint8_t> d = dib;
    d[b.at] = b.v;
    if (b.at == 32) d[33] = 1;  // 456 colours
    EXPECT_FALSE(Clipboard()->SetDib(d)) << b.at;
  }
  // A 24-bit bitmap may carry a colour table; its pixels follow the table.
  std::vector<uint8_t> d24 = RgbToDib(rgb.data(), w, h);
  d24[32] = 1;
  d24.insert(d24.begin() + 40, {1, 2, 3, 0});
  std::vector<uint8_t> rgb3;
  ASSERT_TRUE(DibToRgb(d24.data(), d24.size(), rgb3, w, h));
  EXPECT_EQ(rgb3, rgb);

  std::vector<uint8_t> cut(dib.begin(), dib.end() - 1);
  EXPECT_FALSE(Clipboard()->SetDib(cut));
  ASSERT_TRUE(Clipboard()->GetDib(back));
  EXPECT_EQ(back, dib);

  Clipboard()->SetAsText("Größe");
  EXPECT_TRUE(Clipboard()->HasFormat(CF_UNICODETEXT));
  EXPECT_FALSE(Clipboard()->HasFormat(CF_DIB));
  EXPECT_EQ(Clipboard()->AsText(), "Größe");
}

TEST_F(Services, DroppedFilesReachTheFormAsAList) {
  TForm form(nullptr);
  std::vector<String> got;
  form.OnDropFiles = [&](TObject*, const std::vector<String>& files) { got = files; };
  form.Show();
  Simulate::DropFiles(&form, "file:///tmp/a.obj\r\n");
  EXPECT_TRUE(got.empty());  // the window does not take files yet
  DragAcceptFiles(form.Handle(), 1);
  Simulate::DropFiles(&form, "file:///tmp/a%20b.obj\r\nhttp://example.com/x.obj\r\nfile:///tmp/c.3ds\r\n");
  EXPECT_EQ(got, (std::vector<String>{"/tmp/a b.obj", "/tmp/c.3ds"}));
}

}  // namespace
