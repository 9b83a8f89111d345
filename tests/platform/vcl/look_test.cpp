// How forms look on a real display (the test command runs under Xvfb):
// tabs on top, labels that hold their text, one text size, framed captions,
// and the measure without a display in step with the screen's. Skips when
// no display can be opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/vcl/fontmetrics.h"
#include "platform/vcl/view.h"
#include "tests/platform/vcl/display_fixture.h"
#include "tests/platform/vcl/gallery_forms.h"

namespace {

class Look : public DisplayTest {
protected:
  static vclview::DrawnLook look(TControl* c) {
    vclview::DrawnLook l;
    EXPECT_TRUE(vclview::Look(c, l)) << c->Name().str() << " has no widget";
    return l;
  }
};

TEST_F(Look, TabsSitOnTopAndPagesBelowThem) {
  gallery::TControlsForm form(nullptr);
  form.Show();
  settle();
  auto* pages = form.Find<TPageControl>("Pages");
  vclview::DrawnLook pc = look(pages);
  ASSERT_GT(pc.tabStrip, 0) << "tabs are not at the top";
  EXPECT_EQ(pc.tabStrip, TPageControl::kTabHeight);
  for (int i = 0; i < pages->PageCount(); ++i) {
    vclview::DrawnLook sheet = look(pages->Pages(i));
    EXPECT_GE(sheet.y, pc.y + pc.tabStrip) << i;
    EXPECT_GE(sheet.x, pc.x) << i;
    EXPECT_LE(sheet.x + sheet.w, pc.x + pc.w) << i;
    EXPECT_LE(sheet.y + sheet.h, pc.y + pc.h) << i;
  }
  // A control at (8, 28) of the page is that far from the client's corner.
  vclview::DrawnLook sheet = look(pages->Pages(0)), check = look(form.Find<TCheckBox>("PageCheck"));
  EXPECT_EQ(check.x - sheet.x, 8);
  EXPECT_EQ(check.y - sheet.y, 28);
}

TEST_F(Look, AutoSizedLabelsHoldTheirTextAsDrawn) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 500, 300);
  struct Case {
    const char* caption;
    int size;
    unsigned style;
    const char* name;
  } cases[] = {
      {"Vertices: 2117  Faces: 3732", 8, 0, "MS Sans Serif"},
      {"WWWW MMMM mmmm", 8, fsBold, "MS Sans Serif"},
      {"Größe: 12,5 mm ± 0,1", 10, 0, "Microsoft Sans Serif"},
      {"Do NOT display this message again", 12, fsItalic, "Arial"},
      {"Two lines\nof text, the second longer", 9, 0, "MS Sans Serif"},
      {"Times New Roman", 10, fsBold | fsItalic, "Times New Roman"},
      {"Courier New 0123", 8, 0, "Courier New"},
  };
  std::vector<TLabel*> labels;
  int top = 4;
  for (const Case& k : cases) {
    auto* l = new TLabel(&form);
    l->SetParent(&form);
    l->Font()->SetName(k.name);
    l->Font()->SetSize(k.size);
    l->Font()->SetStyle(k.style);
    l->SetBounds(4, top, 10, 10);
    l->SetCaption(k.caption);
    top += l->Height() + 4;
    labels.push_back(l);
  }
  // Right-aligned at exactly its text's width: nothing to clip either.
  auto* fixed = new TLabel(&form);
  fixed->SetParent(&form);
  fixed->SetCaption("Vertices: 2117  Faces: 3732");
  fixed->SetAutoSize(false);
  fixed->SetBounds(200, 250, TextWidth(*fixed->Font(), fixed->Caption()), TextHeight(*fixed->Font()));
  fixed->SetAlignment(taRightJustify);
  labels.push_back(fixed);
  form.Show();
  settle();
  for (TLabel* l : labels) {
    vclview::DrawnLook d = look(l);
    SCOPED_TRACE(l->Caption().str());
    EXPECT_GE(d.textX, d.x);
    EXPECT_LE(d.textX + d.textW, d.x + d.w);
    EXPECT_LE(d.textY + d.textH, d.y + d.h);
    if (l->AutoSize()) {
      EXPECT_LE(d.w - d.textW, 1) << "auto size leaves room";
    }
  }
}

TEST_F(Look, EveryControlUsesTheFormFontHeight) {
  gallery::TControlsForm controls(nullptr);
  gallery::TViewsForm views(nullptr);
  controls.Show();
  views.Show();
  settle();
  int expected = TextHeight(*views.Font());
  auto same = [&](TControl* c) {
    vclview::DrawnLook d = look(c);
    EXPECT_EQ(d.textHeight, expected) << c->Name().str();
    for (int h : d.itemHeights) EXPECT_EQ(h, expected) << c->Name().str() << " item";
    return d.itemHeights.size();
  };
  for (const char* name : {"Check", "Radio1", "Edit", "List", "Editable", "Button", "Box", "AutoLabel", "General"})
    same(controls.Find<TControl>(name));
  EXPECT_EQ(same(controls.Find<TControl>("Modes")), 3u);
  for (const char* name : {"Notes", "Status", "Caption", "Text"}) same(views.Find<TControl>(name));
  EXPECT_EQ(same(views.Find<TControl>("Tree")), 6u);
  EXPECT_EQ(same(views.Find<TControl>("Layers")), 4u);
  EXPECT_GE(same(&views), 7u);  // the menu bar's entries

  // A bigger font on the tree reaches every item, also those made before.
  views.Find<TTreeView>("Tree")->Font()->SetSize(12);
  expected = TextHeight(*views.Find<TTreeView>("Tree")->Font());
  EXPECT_EQ(same(views.Find<TControl>("Tree")), 6u);
}

TEST_F(Look, GroupCaptionsSitOnTheFrameLine) {
  gallery::TControlsForm form(nullptr);
  form.Show();
  settle();
  for (const char* name : {"Group", "Modes", "PageGroup"}) {
    vclview::DrawnLook d = look(form.Find<TControl>(name));
    SCOPED_TRACE(name);
    ASSERT_GT(d.textW, 0);
    EXPECT_EQ(d.textY, d.y);
    EXPECT_LE(std::abs(2 * d.textY + d.textH - 2 * d.frameTop), 1) << "caption centre off the frame line";
    EXPECT_GT(d.textX, d.x);
    EXPECT_LT(d.textX + d.textW, d.x + d.w);
  }
}

// The toolkit took an "@" in a caption for the start of a symbol and drew
// nothing after it: the status bar's instruction and a refused file's name
// were cut there. Each control's ink reaches the end of its whole text.
TEST_F(Look, CaptionsHoldingAnAtSignAreDrawnWhole) {
  TForm form(nullptr);
  form.SetBounds(20, 20, 640, 160);
  const std::string marked = "No batch attribute is marked with \"@\" in Edit Batch Attributes.";
  auto* label = new TLabel(&form);
  label->SetParent(&form);
  label->SetBounds(8, 8, 10, 10);
  label->SetCaption(marked);
  auto* check = new TCheckBox(&form);
  check->SetParent(&form);
  check->SetCaption("/data/models/bad@name of the house.iv");
  check->SetBounds(8, 40, 400, 20);
  auto* status = new TStatusBar(&form);
  status->SetParent(&form);
  status->SetBounds(0, 100, 640, 22);
  status->SetSimpleText("/data/models/bad@name.iv: File is an UNKNOWN type");
  form.Show();
  settle();
  std::vector<unsigned char> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(vclview::CaptureForm(&form, rgb, w, h));
  for (TControl* c : std::initializer_list<TControl*>{label, check, status}) {
    const std::string text = c->Caption().str();
    SCOPED_TRACE(text);
    const vclview::DrawnLook d = look(c);
    // The rightmost dark pixel inside the control, its frame left out.
    int right = -1;
    for (int y = d.y + 3; y < d.y + d.h - 3 && y < h; ++y)
      for (int x = d.x + 3; x < d.x + d.w - 3 && x < w; ++x) {
        const unsigned char* p = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
        if (p[0] < 100 && p[1] < 100 && p[2] < 100) right = std::max(right, x);
      }
    const int before = TextWidth(*c->Font(), String(text.substr(0, text.find('@'))));
    const int most = TextWidth(*c->Font(), String(text.substr(0, text.size() - 2)));
    ASSERT_GT(most - before, 40) << "the case does not tell a cut text";
    EXPECT_GT(right - d.x, most) << "drawn up to " << right - d.x << " of " << TextWidth(*c->Font(), String(text));
  }
}

// The measure used without a display must give what the screen gives, or
// layouts made by the headless runs would not match the windows.
TEST_F(Look, HeadlessMeasureKeepsInStepWithTheDisplay) {
  const char* texts[] = {
      "Vertices: 2117  Faces: 3732", "General", "Do NOT display this message again",
      "The quick brown fox jumps over the lazy dog 0123456789 !@#$%^&*()[]{}", "Größe ÄÖÜ àéîõû ±×÷",
      "(File 12 of 345)  Percent Read 67"};
  const char* names[] = {"MS Sans Serif", "Courier New", "Times New Roman"};
  for (const char* name : names)
    for (int size : {6, 8, 9, 10, 12, 14, 18})
      for (unsigned style : {0u, unsigned(fsBold), unsigned(fsItalic), unsigned(fsBold | fsItalic)}) {
        TFont f;
        f.SetName(name);
        f.SetSize(size);
        f.SetStyle(style);
        TFontFace face = FaceOf(f);
        SCOPED_TRACE(std::string(name) + " " + std::to_string(size) + "pt style " + std::to_string(style));
        EXPECT_EQ(TextHeight(f), FaceLineHeight(face));
        for (const char* t : texts) EXPECT_LE(std::abs(TextWidth(f, t) - FaceTextWidth(face, t)), 2) << t;
      }
}

}  // namespace
