// Two forms that show every kind of control the layer offers, in the states
// that look different (enabled, disabled, checked, focused). The gallery
// program takes pictures of them; the look tests measure them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/vcl/vcl.h"

namespace gallery {

// A 16x16 RGB picture: a shape in one colour on a background whose colour is
// the bottom-left pixel's (transparent on a speed button).
inline std::vector<uint8_t> glyph_rgb(int shape, uint8_t r, uint8_t g, uint8_t b) {
  // Three bytes a pixel, rows from the top. Every pixel is written below, so the initial zeros
  // never remain.
  std::vector<uint8_t> px(16 * 16 * 3);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      bool on = false;
      switch (shape) {
        // Both limits count, so the square is 10 pixels wide and 10 high.
        case 0: on = x >= 3 && x <= 12 && y >= 3 && y <= 12; break;                       // square
        // Radius 5 around (8, 8): the disc covers x and y from 3 to 13, one pixel further right
        // and down than the square.
        case 1: on = (x - 8) * (x - 8) + (y - 8) * (y - 8) <= 25; break;                   // disc
        // Points to the right. The row's length grows by two a row and shrinks again: row 2 allows
        // only x = 3, rows 7 and 8 reach 3 + 5 * 2 = 13, and row 13 is back to x = 3.
        case 2: on = y >= 2 && y <= 13 && x >= 3 && x - 3 <= (y <= 7 ? y - 2 : 13 - y) * 2; break;  // arrow
        // Any other shape number lands here too. The two diagonals are cut to x from 2 to 13,
        // which leaves a margin of two pixels.
        default: on = x >= 2 && x <= 13 && (x == y || x == 15 - y); break;                // cross
      }
      uint8_t* p = &px[size_t(y * 16 + x) * 3];
      // Pixels outside the shape become magenta. No shape reaches the bottom-left pixel (0, 15),
      // so that pixel keeps the background colour; a new shape must leave it free as well, or the
      // shape's own colour would be taken for the background.
      p[0] = on ? r : 255;
      p[1] = on ? g : 0;
      p[2] = on ? b : 255;
    }
  return px;
}

// 16x16 RGBA state pictures: a green tick and a red cross.
inline std::vector<uint8_t> state_rgba(bool tick) {
  // All zero means alpha 0, so whatever the strokes don't touch stays transparent.
  std::vector<uint8_t> px(16 * 16 * 4, 0);
  auto set = [&](int x, int y) {
    // The strokes below stay within 2 to 14 on both axes; the check keeps a moved or longer stroke
    // from writing outside the buffer.
    if (x < 0 || x > 15 || y < 0 || y > 15) return;
    uint8_t* p = &px[size_t(y * 16 + x) * 4];
    p[0] = tick ? 0 : 200;
    p[1] = tick ? 150 : 0;
    p[2] = 0;
    p[3] = 255;
  };
  // i walks twelve columns and t makes the stroke two pixels thick. The tick goes down from (2, 8)
  // to (5, 11), then turns at (6, 11) and climbs to (13, 4); the cross draws both diagonals in the
  // same pass.
  for (int i = 0; i < 12; ++i)
    for (int t = 0; t < 2; ++t) {
      if (tick) {
        if (i < 4) set(2 + i, 8 + i + t);
        else set(2 + i, 15 - i + t);
      } else {
        set(2 + i, 2 + i + t);
        set(13 - i, 2 + i + t);
      }
    }
  return px;
}

// The control names are lookup keys: the constructor, the gallery program and the look tests find
// controls by them, and a look test also expects PageCheck at (8, 28) of its page. Change a name
// or that place together with its users.
class TControlsForm : public TForm {
public:
  explicit TControlsForm(TComponent* owner) : TForm(owner) {
    SetName("ControlsForm");
    SetCaption("Controls");
    SetBounds(0, 0, 640, 470);
    // The fifth column names the parent, and an empty one puts the control on the form itself.
    // Each parent's row stands before those of its children, as with Pages, General and PageLabel.
    // Lists take their entries from the last column, split at line breaks.
    BuildControls(this, {
        {ckLabel, "AutoLabel", "Vertices: 2117  Faces: 3732", "", "", 8, 8},
        {ckLabel, "FixedLabel", "Fixed width 300, right aligned", "", "", 8, 26, 300, 13},
        {ckLabel, "WrapLabel", "A word-wrapped label breaks its caption at spaces to fit", "", "", 8, 44, 170, 13},
        {ckLabel, "OffLabel", "Disabled label", "", "", 320, 8},
        {ckLabel, "RedLabel", "Red label", "", "", 320, 26},

        {ckCheckBox, "Check", "Check box", "Check|A check box", "", 8, 84, 130, 17},
        {ckCheckBox, "Checked", "Checked", "", "", 8, 104, 130, 17},
        {ckCheckBox, "CheckOff", "Disabled", "", "", 8, 124, 130, 17},
        {ckCheckBox, "CheckedOff", "Disabled, checked", "", "", 8, 144, 130, 17},

        {ckGroupBox, "Group", "Group box", "", "", 150, 82, 150, 84},
        {ckRadioButton, "Radio1", "Radio button", "", "Group", 8, 18, 130, 17},
        {ckRadioButton, "Radio2", "Checked radio", "", "Group", 8, 38, 130, 17},
        {ckRadioButton, "Radio3", "Disabled radio", "", "Group", 8, 58, 130, 17},

        {ckRadioGroup, "Modes", "Radio group", "", "", 310, 82, 150, 84, "Vertex\nEdge\nFace"},

        {ckEdit, "Edit", "Edit text", "Edit|An edit", "", 8, 176, 130, 21},
        {ckEdit, "FocusEdit", "Focused edit", "", "", 150, 176, 130, 21},
        {ckEdit, "ReadOnlyEdit", "Read-only", "", "", 8, 204, 130, 21},
        {ckEdit, "EditOff", "Disabled edit", "", "", 150, 204, 130, 21},

        {ckComboBox, "List", "", "", "", 310, 176, 150, 21, "Drop-down list\nSecond"},
        {ckComboBox, "Editable", "", "", "", 310, 204, 150, 21, "Editable combo\nSecond"},
        {ckComboBox, "ComboOff", "", "", "", 470, 176, 150, 21, "Disabled combo"},

        {ckButton, "Button", "Button", "", "", 470, 8, 75, 25},
        {ckButton, "ButtonOff", "Disabled", "", "", 550, 8, 75, 25},
        {ckButton, "Default", "Default", "", "", 470, 40, 75, 25},

        {ckPanel, "Raised", "Raised panel", "", "", 470, 82, 150, 40},
        {ckPanel, "Lowered", "Lowered panel", "", "", 470, 126, 150, 40},

        {ckTrackBar, "Track", "", "", "", 8, 236, 200, 30},
        {ckTrackBar, "TrackOff", "", "", "", 220, 236, 200, 30},

        {ckListBox, "Box", "", "", "", 430, 236, 190, 80, "List box item\nSelected item\nThird item\nFourth item\nFifth item"},

        {ckPageControl, "Pages", "", "", "", 8, 276, 412, 150},
        {ckTabSheet, "General", "General", "", "Pages"},
        {ckTabSheet, "Action", "Action", "", "Pages"},
        {ckLabel, "PageLabel", "A label on the first page", "", "General", 8, 8},
        {ckCheckBox, "PageCheck", "Check box on a page", "", "General", 8, 28, 160, 17},
        {ckEdit, "PageEdit", "Edit on a page", "", "General", 8, 52, 160, 21},
        {ckGroupBox, "PageGroup", "Group on a page", "", "General", 190, 4, 200, 80},
        {ckRadioButton, "PageRadio", "Radio in a group", "", "PageGroup", 8, 20, 150, 17},
        {ckCheckBox, "Loop", "Loop", "", "Action", 8, 8, 80, 17},

        {ckImage, "Picture", "", "", "", 430, 326, 64, 64},
        {ckButton, "OKButton", "OK", "", "", 470, 436, 75, 25},
        {ckButton, "CancelButton", "Cancel", "", "", 550, 436, 75, 25},
    });
    // A label sizes itself to its caption; these keep a width of their own.
    auto* fixed = Find<TLabel>("FixedLabel");
    // Auto size goes off before the width is set, so that fitting the caption can't undo the 300
    // pixels. The spare room is what makes the right alignment visible.
    fixed->SetAutoSize(false);
    fixed->SetWidth(300);
    fixed->SetAlignment(taRightJustify);
    auto* wrap = Find<TLabel>("WrapLabel");
    // Auto size is off while the width becomes 170 and wrapping is switched on, and returns last,
    // when the caption already has a width to break at.
    wrap->SetAutoSize(false);
    wrap->SetWidth(170);
    wrap->SetWordWrap(true);
    wrap->SetAutoSize(true);
    Find<TLabel>("OffLabel")->SetEnabled(false);
    Find<TLabel>("RedLabel")->Font()->SetColor(clRed);
    Find<TCheckBox>("Checked")->SetChecked(true);
    Find<TCheckBox>("CheckOff")->SetEnabled(false);
    Find<TCheckBox>("CheckedOff")->SetChecked(true);
    Find<TCheckBox>("CheckedOff")->SetEnabled(false);
    Find<TRadioButton>("Radio2")->SetChecked(true);
    Find<TRadioButton>("Radio3")->SetEnabled(false);
    // Indexes count from 0, so this picks "Edge", the middle of the three entries.
    Find<TRadioGroup>("Modes")->SetItemIndex(1);
    Find<TEdit>("ReadOnlyEdit")->SetReadOnly(true);
    Find<TEdit>("ReadOnlyEdit")->SetColor(clBtnFace);
    Find<TEdit>("EditOff")->SetEnabled(false);
    // The combo boxes have no caption in the table; the chosen first entry supplies the text they
    // show.
    Find<TComboBox>("List")->SetItemIndex(0);
    Find<TComboBox>("Editable")->SetItemIndex(0);
    Find<TComboBox>("ComboOff")->SetItemIndex(0);
    Find<TComboBox>("ComboOff")->SetEnabled(false);
    Find<TButton>("ButtonOff")->SetEnabled(false);
    Find<TButton>("Default")->Default = true;
    Find<TPanel>("Lowered")->SetBevelOuter(bvLowered);
    // The position comes first, then the range: 3 within 0 to 10.
    Find<TTrackBar>("Track")->SetParams(3, 0, 10);
    Find<TTrackBar>("TrackOff")->SetParams(7, 0, 10);
    Find<TTrackBar>("TrackOff")->SetEnabled(false);
    // Index 1 is the entry whose text says it is selected; keep the two in step when entries are
    // added.
    Find<TListBox>("Box")->SetItemIndex(1);
    std::vector<uint8_t> rgb(64 * 64 * 3);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        uint8_t* p = &rgb[size_t(y * 64 + x) * 3];
        // Red grows to the right and green downwards, so a mirrored or skewed picture is easy to
        // spot. The largest value is 63 * 4 = 252, which still fits a byte.
        p[0] = uint8_t(x * 4);
        p[1] = uint8_t(y * 4);
        p[2] = 128;
      }
    // The last argument is the length of a row in bytes, 64 * 3 = 192. The picture has the same
    // size as the image control in the table.
    Find<TImage>("Picture")->SetPicture(rgb.data(), 64, 64, 64 * 3);
    Find<TButton>("OKButton")->ModalResult = mrOk;
    Find<TButton>("CancelButton")->ModalResult = mrCancel;
  }
};

// The look tests count what this form shows: six tree nodes, four list items and at least seven
// menu entries. Adding or removing any of them can mean changing those numbers too.
class TViewsForm : public TForm {
public:
  explicit TViewsForm(TComponent* owner) : TForm(owner) {
    SetName("ViewsForm");
    SetCaption("Views");
    SetBounds(0, 0, 560, 430);
    auto* menu = new TMainMenu(this);
    // Makes an entry owned by the form, hangs it under the given parent and returns it, so that
    // the caller can add children to it or set its state.
    auto item = [&](TMenuItem* parent, const char* caption) {
      auto* i = new TMenuItem(this);
      i->SetCaption(caption);
      parent->Add(i);
      return i;
    };
    TMenuItem* file = item(menu->Items(), "&File");
    item(file, "&Open ( F3 )");
    // A caption of a single dash makes a separator line, not an entry with text. Without it the
    // menu has exactly the seven entries the look test asks for.
    item(file, "-");
    item(file, "&Save")->SetEnabled(false);
    TMenuItem* view = item(menu->Items(), "&View");
    item(view, "Grid")->SetChecked(true);
    item(view, "Axes");
    item(menu->Items(), "&Help");
    SetMenu(menu);

    BuildControls(this, {
        {ckSpeedButton, "Square", "", "Square|A speed button", "", 8, 4, 25, 25},
        {ckSpeedButton, "Disc", "", "", "", 34, 4, 25, 25},
        {ckSpeedButton, "Arrow", "", "", "", 60, 4, 25, 25},
        {ckSpeedButton, "FlatCross", "", "", "", 92, 4, 25, 25},
        {ckSpeedButton, "OffSquare", "", "", "", 118, 4, 25, 25},
        {ckSpeedButton, "Text", "Text", "", "", 150, 4, 60, 25},
        {ckSpeedButton, "GlyphText", "Both", "", "", 214, 4, 70, 25},

        {ckTreeView, "Tree", "", "", "", 8, 36, 200, 200},
        {ckListView, "Layers", "", "", "", 216, 36, 160, 200},
        {ckMemo, "Notes", "", "", "", 384, 36, 168, 120, "A memo's lines\nsecond line\nthird line"},
        {ckScrollBar, "HBar", "", "", "", 384, 164, 168, 17},
        {ckScrollBar, "VBar", "", "", "", 384, 188, 17, 100},
        {ckLabel, "Caption", "Labels and views share one text size", "", "", 8, 248},
        {ckStatusBar, "Status", "Status bar text: Percent Read 42", "", "", 0, 386, 560, 19},
    });
    // The order of the two Add calls fixes the state indexes used below: 0 is the tick, 1 the
    // cross. The tree and the list share this one image list.
    states_ = new TImageList(this);
    states_->Add(state_rgba(true));
    states_->Add(state_rgba(false));

    // Needs the buttons that BuildControls made, as it finds them by name. The button called Text
    // is left out on purpose of comparison: it shows a caption alone, while GlyphText shows both.
    auto glyph = [&](const char* name, int shape, uint8_t r, uint8_t g, uint8_t b) {
      std::vector<uint8_t> px = glyph_rgb(shape, r, g, b);
      Find<TSpeedButton>(name)->SetGlyph(px.data(), 16, 16, 16 * 3);
    };
    glyph("Square", 0, 0, 0, 200);
    glyph("Disc", 1, 0, 150, 0);
    glyph("Arrow", 2, 200, 0, 0);
    glyph("FlatCross", 3, 0, 0, 0);
    glyph("OffSquare", 0, 0, 0, 200);
    glyph("GlyphText", 2, 200, 0, 0);
    // One shared non-zero group makes these three exclusive. It has to be set before Disc is
    // pressed, because a VCL speed button in group 0 does not stay down.
    for (const char* n : {"Square", "Disc", "Arrow"}) Find<TSpeedButton>(n)->SetGroupIndex(1);
    Find<TSpeedButton>("Disc")->SetDown(true);
    Find<TSpeedButton>("FlatCross")->SetFlat(true);
    Find<TSpeedButton>("OffSquare")->SetEnabled(false);

    auto* tree = Find<TTreeView>("Tree");
    tree->StateImages = states_;
    TTreeNodes* n = tree->Items();
    // A null first argument makes a top-level node, so Scene and Lights are the two roots and the
    // other four nodes hang below Scene.
    TTreeNode* scene = n->Add(nullptr, "Scene");
    TTreeNode* body = n->AddChild(scene, "Body");
    n->AddChild(body, "Left arm")->SetStateIndex(0);
    n->AddChild(body, "Right arm")->SetStateIndex(1);
    n->AddChild(scene, "Ground plane");
    n->Add(nullptr, "Lights");
    // Comes after the last node is added, since it can only open branches that already exist.
    tree->FullExpand();
    tree->SetSelected(body);

    auto* layers = Find<TListView>("Layers");
    layers->SetViewStyle(vsReport);
    layers->StateImages = states_;
    const char* names[] = {"Layer 1", "Layer 2 (hidden)", "Terrain", "Text"};
    for (int i = 0; i < 4; ++i) {
      TListItem* it = layers->Items()->Add();
      it->SetCaption(names[i]);
      // Only the second layer, the one captioned as hidden, gets the cross; the others get the
      // tick.
      it->SetStateIndex(i == 1 ? 1 : 0);
    }
    // Item 2 is "Terrain", so the selected row is a different one from the row with the cross.
    layers->SetSelected(layers->Items()->Item(2));

    Find<TScrollBar>("HBar")->SetParams(30, 0, 100);
    Find<TScrollBar>("VBar")->SetParams(60, 0, 100);
  }

private:
  // The form is passed as owner when the list is made and frees it with its other components, so
  // there is no delete here. It is set only after BuildControls has run.
  TImageList* states_;
};

}  // namespace gallery
