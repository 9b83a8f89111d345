/*
 * Edits the settings of extruded text kept in rttf->text. Check boxes, radio buttons, vertex count
 * and font are written there at once; the typed text and the three sizes are taken only on OK,
 * after all checks have passed. The text lives in one of two strings, TextEdit for 8-bit codes or
 * UnicodeText for 16-bit ones, and helpers convert both to and from the UTF-8 of the edit box.
 * Form_Setup puts the stored settings in order, and Show_Text and Set_All_Radio_Buttons carry them
 * back to the controls.
 */
#include "extrude/forms/truetext_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "extrude/rttf.h"
#include "io/forms/form_common.h"
#include "platform/vcl/clipbrd.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/message_box_codes.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/forms/context_help_button.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/my_font.h"
#include "ui/ui_part.h"

namespace {
// The most vertices a curve is divided into: more only makes the letters heavy.
constexpr int kTrueTextMaxPoints = 64;

// Help topics by control name for ContextSensitiveHelp. Push buttons are not listed, as they pass
// their topic to Help_Takes_Click.
const TFormTopic kTrueTextTopics[] = {
    {"OneLayer", 674},     {"MultipleLayers", 674}, {"CreateStencil", 672}, {"PlusCore", 658},
    {"OnCurve", 1714},     {"KeepOriginal", 1691},  {"UseAllChars", 1715},  {"TextHeight", 664},
    {"TextBorder", 657},   {"TextDepth", 788},      {"ReduceVertices", 668}, {"Join", 665},
    {"Face", 662},         {"Extrude", 661},        {"TextEdit", 1712},     {"TwoByteUnicode", 1253},
    {"ReverseOutlines", 1254}};

// The code points of UTF-8 text, as the text box holds it.
std::vector<uint32_t> TrueText_Codes(const std::string& utf8) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < utf8.size();) {
    const uint8_t c = uint8_t(utf8[i]);
    uint32_t code = c;
    size_t n = 1;
    // The lead byte gives the length and the top bits of the code: from F0 four bytes, from E0
    // three, from C0 two. Any lower byte stands as a code of its own.
    if (c >= 0xF0) code = c & 7, n = 4;
    else if (c >= 0xE0) code = c & 15, n = 3;
    else if (c >= 0xC0) code = c & 31, n = 2;
    // Each further byte adds six bits. For E2 82 AC the code starts at 2, becomes 2 * 64 + 2 =
    // 130, then 130 * 64 + 44 = 8364, which is U+20AC. The bound on i + k stops a sequence cut off
    // at the end of the text from reading past it.
    for (size_t k = 1; k < n && i + k < utf8.size(); ++k) code = code << 6 | (uint8_t(utf8[i + k]) & 63);
    i += n;
    out.push_back(code);
  }
  return out;
}

// The characters the font's map cannot take (it holds 16-bit codes), each
// with its code; empty when there are none.
std::string TrueText_Beyond_Map(const std::string& utf8) {
  std::string out;
  size_t i = 0;
  for (uint32_t code : TrueText_Codes(utf8)) {
    const uint8_t c = uint8_t(utf8[i]);
    // Must be the same length rule as in TrueText_Codes, because i walks the bytes in step with
    // its codes; otherwise substr would cut characters apart.
    const size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    // Lists the character itself with its code after it, such as (U+1F600), and puts a comma
    // between entries.
    if (code > 0xFFFF) {
      char name[32];
      std::snprintf(name, sizeof name, " (U+%04X)", unsigned(code));
      out += (out.empty() ? "" : ", ") + utf8.substr(i, n) + name;
    }
    i += n;
  }
  return out;
}

// The typed text into the settings, whole: as 8-bit codes while every
// character has one, else as 16-bit codes, which the font's map takes too.
void TrueText_Take(tag_TTF_TEXT_SETTINGS& t, const std::string& utf8) {
  const std::vector<uint32_t> codes = TrueText_Codes(utf8);
  t.TextEdit.clear();
  t.UnicodeText.clear();
  // One wide character moves the whole text: "é" (233) stays in TextEdit, but a euro sign (8364)
  // beside it sends both to UnicodeText, so the two strings are not filled together. An empty text
  // leaves both empty. Codes above FFFF are dropped, so callers check with Says_Beyond_Map first.
  if (std::all_of(codes.begin(), codes.end(), [](uint32_t code) { return code <= 255; }))
    for (uint32_t code : codes) t.TextEdit += char(code);
  else
    for (uint32_t code : codes)
      if (code <= 0xFFFF) t.UnicodeText += char16_t(code);
}

// Codes from 0x80 take two bytes: 233 (E9) becomes C3 A9, the top two bits in the first byte and
// the lower six in the second.
std::string TrueText_Utf8(const std::string& latin1) {
  std::string out;
  for (char ch : latin1) {
    const uint8_t c = uint8_t(ch);
    if (c < 0x80) {
      out += char(c);
    } else {
      out += char(0xC0 | c >> 6);
      out += char(0x80 | (c & 63));
    }
  }
  return out;
}

// Leaves out larger codes instead of splitting them into surrogate pairs, so each unit made here
// is one whole character and TrueText_Utf8_Of can convert unit by unit.
std::u16string TrueText_Utf16(const std::string& utf8) {
  std::u16string out;
  for (uint32_t code : TrueText_Codes(utf8))
    if (code < 0x10000) out += char16_t(code);  // the font's map holds 16-bit codes only
  return out;
}

// Up to three bytes for each unit: 20AC gives E2 82 AC, the reverse of the reading in
// TrueText_Codes.
std::string TrueText_Utf8_Of(const std::u16string& text) {
  std::string out;
  for (char16_t u : text) {
    if (u < 0x80) {
      out += char(u);
    } else if (u < 0x800) {
      out += char(0xC0 | u >> 6);
      out += char(0x80 | (u & 63));
    } else {
      out += char(0xE0 | u >> 12);
      out += char(0x80 | ((u >> 6) & 63));
      out += char(0x80 | (u & 63));
    }
  }
  return out;
}

// Fifteen significant digits at most, without trailing zeros, so a height of 1 shows as "1".
std::string TrueText_Number(double d) {
  char text[64];
  std::snprintf(text, sizeof text, "%.15g", d);
  return text;
}
}  // namespace

IVexaForm* Make_TrueText_Form(int) { return new TTrueTextDialog(Application); }

TTrueTextDialog::TTrueTextDialog(TComponent* owner) : TVexaDialog<ITrueTextDialog>(owner) {
  TVexaBase* v = vexa;
  SetName("TrueTextDialog");
  SetCaption("Extrude Text");
  SetBorderIcons(0);
  SetBounds(0, 0, 658, 470);
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, 658, 470},
      {ckGroupBox, "FontGroup", "Font", "", "MasterPanel", 8, 8, 642, 54},
      {ckLabel, "FontNameLabel", "Name", "", "FontGroup", 10, 24, 44, 16},
      {ckEdit, "FontName", "", "The TrueType font of the text", "FontGroup", 58, 20, 300, 21},
      {ckSpeedButton, "SelectFont", "Select Font", "Choose the font", "FontGroup", 370, 18, 120, 25},
      {ckSpeedButton, "FontFolders", "Font Folders", "Folders searched for fonts", "FontGroup", 500, 18, 130, 25},
      {ckGroupBox, "TextOnGroup", "Text On", "", "MasterPanel", 8, 70, 250, 118},
      {ckRadioButton, "OneLayer", "One Layer", "All letters on one layer", "TextOnGroup", 10, 22, 220, 17},
      {ckRadioButton, "MultipleLayers", "Multiple Layers", "Each letter on a layer of its own", "TextOnGroup", 10,
       44, 220, 17},
      {ckCheckBox, "CreateStencil", "Create Stencil", "A plate with the letters cut out", "TextOnGroup", 10, 70,
       220, 17},
      {ckCheckBox, "PlusCore", "Plus Core", "Keep the letters beside the stencil", "TextOnGroup", 10, 92, 220, 17},
      {ckGroupBox, "TextGroup3D", "3D Text", "", "MasterPanel", 266, 70, 384, 296},
      {ckLabel, "PointsLabel", "Vertices Per Curve", "", "TextGroup3D", 10, 24, 130, 16},
      {ckEdit, "Points", "", "Vertices made for each curve of a letter", "TextGroup3D", 146, 20, 40, 21},
      {ckSpeedButton, "PointsDown", "<", "Fewer vertices per curve", "TextGroup3D", 192, 18, 30, 25},
      {ckSpeedButton, "PointsUp", ">", "More vertices per curve", "TextGroup3D", 226, 18, 30, 25},
      {ckCheckBox, "OnCurve", "Set All Vertices To 'On-Curve'", "", "TextGroup3D", 10, 52, 360, 17},
      {ckCheckBox, "KeepOriginal", "Keep Original Vertex Coordinates", "", "TextGroup3D", 10, 74, 360, 17},
      {ckCheckBox, "UseAllChars", "Use Heights From Whole Char Set", "", "TextGroup3D", 10, 96, 360, 17},
      {ckLabel, "TextHeightLabel", "Height", "", "TextGroup3D", 10, 126, 84, 16},
      {ckEdit, "TextHeight", "", "Height of the text", "TextGroup3D", 100, 122, 100, 21},
      {ckLabel, "TextDepthLabel", "Depth", "", "TextGroup3D", 10, 152, 84, 16},
      {ckEdit, "TextDepth", "", "Depth of the extruded letters", "TextGroup3D", 100, 148, 100, 21},
      {ckLabel, "TextBorderLabel", "Text Border", "", "TextGroup3D", 10, 178, 84, 16},
      {ckEdit, "TextBorder", "", "Border of the stencil around the text", "TextGroup3D", 100, 174, 100, 21},
      {ckCheckBox, "ReduceVertices", "Reduce Vertices", "", "TextGroup3D", 10, 206, 200, 17},
      {ckCheckBox, "Join", "Join", "", "TextGroup3D", 10, 228, 200, 17},
      {ckCheckBox, "Face", "Face", "", "TextGroup3D", 10, 250, 200, 17},
      {ckCheckBox, "Extrude", "Extrude", "", "TextGroup3D", 10, 272, 200, 17},
      {ckGroupBox, "TextGroup", "Text", "", "MasterPanel", 8, 196, 250, 170},
      {ckEdit, "TextEdit", "", "The text to build", "TextGroup", 10, 22, 230, 28},
      {ckCheckBox, "TwoByteUnicode", "Two Byte Unicode", "", "TextGroup", 10, 60, 230, 17},
      {ckCheckBox, "ReverseOutlines", "Reverse Outlines", "", "TextGroup", 10, 82, 230, 17},
      {ckSpeedButton, "Clear", "Clear", "Empty the text", "TextGroup", 10, 112, 100, 25},
      {ckSpeedButton, "ClearPaste", "Clear + Paste", "Replace the text by the clipboard's", "TextGroup", 116, 112,
       124, 25},
      {ckPanel, "BottomPanel", "", "", "MasterPanel", 8, 374, 642, 88},
      {ckSpeedButton, "OK", "", "Close the dialog box and build the text", "BottomPanel", 380, 28, 60, 30},
      {ckSpeedButton, "Help", "", "", "BottomPanel", 446, 28, 50, 30},
      {ckSpeedButton, "Cancel", "", "Close the dialog box and do not build", "BottomPanel", 502, 28, 60, 30},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "BottomPanel", 568, 28, 40, 30},
  });
  // The font name and the vertex count are changed only through their buttons, which keep box and
  // setting in step.
  Find<TEdit>("FontName")->SetReadOnly(true);
  Find<TEdit>("Points")->SetReadOnly(true);
  Text_Box(this, "TextEdit");
  // The three sizes must be above zero; OKClick reads them back through TTypedBoxes.
  Number_Box(this, "TextHeight", "the height", Number_Above(0));
  Number_Box(this, "TextDepth", "the depth", Number_Above(0));
  Number_Box(this, "TextBorder", "the text border", Number_Above(0));
  // The handlers below keep references and pointers into this record, so it has to stay where it
  // is for as long as the dialog lives.
  tag_TTF_TEXT_SETTINGS& t = rttf->text;
  // Writes the box's state as 1 or 0, then runs the optional rule for boxes that depend on it. In
  // help mode neither happens, so a click for help leaves the settings alone.
  auto box = [this, v](const char* name, int* setting, std::function<void(bool)> then = {}) {
    TCheckBox* b = Find<TCheckBox>(name);
    b->OnClick = [this, v, b, setting, then](TObject*) {
      if (v->helpMode) return;
      *setting = b->Checked() ? 1 : 0;
      if (then) then(b->Checked());
    };
  };
  auto check = [this](const char* name, bool on) { Find<TCheckBox>(name)->SetChecked(on); };
  // The core needs the stencil: clearing Create Stencil clears Plus Core, and ticking Plus Core
  // ticks Create Stencil.
  box("CreateStencil", &t.CreateStencil, [&t, check](bool on) {
    if (!on) t.PlusCore = 0, check("PlusCore", false);
  });
  box("PlusCore", &t.PlusCore, [&t, check](bool on) {
    if (on) t.CreateStencil = 1, check("CreateStencil", true);
  });
  // Extrude needs Face, and Face needs Join. Ticking Extrude ticks the other two, and clearing
  // Join clears them. Each rule writes the settings before it touches the boxes, so handlers run
  // by those boxes find values that already agree.
  box("Join", &t.Join, [&t, check](bool on) {
    if (!on) t.Face = t.Extrude = 0, check("Face", false), check("Extrude", false);
  });
  box("Face", &t.Face, [&t, check](bool on) {
    if (on) t.Join = 1, check("Join", true);
    else t.Extrude = 0, check("Extrude", false);
  });
  box("Extrude", &t.Extrude, [&t, check](bool on) {
    if (on) t.Join = t.Face = 1, check("Join", true), check("Face", true);
  });
  box("ReduceVertices", &t.ReduceVertices);
  box("ReverseOutlines", &t.ReverseOutlines);
  box("OnCurve", &t.OnCurve);
  box("KeepOriginal", &t.KeepOriginal);
  box("UseAllChars", &t.UseAllChars);
  TCheckBox* wide = Find<TCheckBox>("TwoByteUnicode");
  wide->OnClick = [this, v, wide, &t](TObject*) {
    // Form_Setup ticks this box from code, which runs this handler; without the settingUp_ test
    // the text just loaded would be wiped.
    if (v->helpMode || settingUp_) return;
    t.TwoByteUnicode = wide->Checked() ? 1 : 0;
    // Changing the mode drops the text from both strings, and Show_Text then shows an empty box,
    // read-only in two-byte mode.
    t.TextEdit.clear();
    t.UnicodeText.clear();
    Show_Text();
  };
  // value = value copies the number into the lambda, since C++17 does not let a structured binding
  // be captured by its bare name.
  for (auto [name, value] : {std::pair{"OneLayer", 0}, std::pair{"MultipleLayers", 1}})
    Find<TRadioButton>(name)->OnClick = [v, &t, value = value](TObject*) {
      if (!v->helpMode) t.MultipleLayers = value;
    };
  // act runs only if help does not take the click; the callback lets the help path set the marks
  // again.
  auto button = [this, v](const char* name, int topic, std::function<void()> act) {
    Find<TSpeedButton>(name)->OnClick = [this, v, topic, act](TObject*) {
      if (!Help_Takes_Click(*v, topic, [this] { Set_All_Radio_Buttons(); })) act();
    };
  };
  button("PointsUp", 667, [this, &t] {
    if (t.Points < kTrueTextMaxPoints) ++t.Points;
    Find<TEdit>("Points")->SetText(std::to_string(t.Points).c_str());
  });
  button("PointsDown", 666, [this, &t] {
    // The lowest count this button reaches is 3: 4 becomes 3, and 3 stays. A stored 1 or 2, which
    // Form_Setup accepts, also stays.
    if (t.Points >= 4) --t.Points;
    Find<TEdit>("Points")->SetText(std::to_string(t.Points).c_str());
  });
  button("SelectFont", 670, [this] { SelectFontClick(); });
  button("FontFolders", 663, [v] { v->Dialogs().Do_FontDirDlg(); });
  button("Clear", 660, [this, &t] {
    // Either string may hold the text, so both are emptied; one left behind could show up again in
    // Show_Text.
    t.TextEdit.clear();
    t.UnicodeText.clear();
    Find<TEdit>("TextEdit")->SetText("");
    Find<TEdit>("TextEdit")->SetFocus();
  });
  button("ClearPaste", 659, [this] { ClearPasteClick(); });
  Find<TEdit>("TextEdit")->OnKeyPress = [v](TObject*, char& key) {
    if (v->helpMode) return;
    v->errorCount = 0;
    v->viewAbort = 0;
    // Setting the key to 0 drops the Enter, so the edit box has nothing to beep at.
    if (key == 13 && v->set.look.noBeepEnterKey) key = 0;
  };
  Find<TSpeedButton>("OK")->OnClick = [this](TObject*) { OKClick(); };
  Find<TSpeedButton>("Cancel")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicCancel, [this] { Set_All_Radio_Buttons(); })) SetModalResult(mrCancel);
  };
  Find<TSpeedButton>("Help")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicHelp, [this] { Set_All_Radio_Buttons(); })) v->Ui().MainForm_DoHelpContext(726);
  };
  TSpeedButton* toggle = Find<TSpeedButton>("ContextHelp");
  // A group of its own with AllowAllUp makes the button a toggle: it stays down when clicked, and
  // a second click releases it.
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  Wire_Context_Help(this, *v, [this] { Set_All_Radio_Buttons(); });
  // Runs once the controls and handlers exist, because it fills the first and triggers the second.
  Form_Setup();
}

void TTrueTextDialog::Form_Setup() {
  TVexaBase& v = *vexa;
  tag_TTF_TEXT_SETTINGS& t = rttf->text;
  // Held until the check boxes have been set, so that the Two Byte Unicode handler ignores changes
  // made from code.
  settingUp_ = true;
  tag_OBJECT_DATA* m = v.currentModel;
  // These flags are set on the current model as soon as the dialog opens, not when OK is pressed.
  m->dxfExtrude = 1;
  m->dxfClosePolyline = m->dxfNoCheckPLine = m->dxfJoinOpenPLine = 0;
  t.Points = std::clamp(t.Points, 1, kTrueTextMaxPoints);
  Find<TEdit>("Points")->SetText(std::to_string(t.Points).c_str());
  // Zero counts as not set yet. The height comes first because the depth is taken from it: a
  // height of 1 gives a depth of 0.1.
  if (t.TextHeight == 0) t.TextHeight = 1;
  if (t.TextDepth == 0) t.TextDepth = t.TextHeight * 0.1;
  Find<TEdit>("TextHeight")->SetText(TrueText_Number(t.TextHeight).c_str());
  Find<TEdit>("TextDepth")->SetText(TrueText_Number(t.TextDepth).c_str());
  Find<TEdit>("TextBorder")->SetText(TrueText_Number(t.TextBorder).c_str());
  // Brings stored settings under the same rules the click handlers keep: no Face without Join, and
  // no Extrude without Face.
  if (!t.Join) t.Face = t.Extrude = 0;
  else if (!t.Face) t.Extrude = 0;
  Find<TEdit>("FontName")->SetText(t.FontName.c_str());
  // Leaves the text in one string only. Two-byte mode keeps UnicodeText; otherwise a filled
  // TextEdit wins. With just UnicodeText filled nothing changes, as that is typed text with wide
  // characters. If there is no text to keep, "Text" stands in.
  if (t.TwoByteUnicode) {
    if (t.UnicodeText.empty()) t.UnicodeText = u"Text";
    t.TextEdit.clear();
  } else if (t.TextEdit.empty() && t.UnicodeText.empty()) {
    t.TextEdit = "Text";
  } else if (!t.TextEdit.empty()) {
    t.UnicodeText.clear();
  }
  Show_Text();
  Set_All_Radio_Buttons();
  settingUp_ = false;
  if (v.dialogFont && v.dialogFont->font) Font()->Assign(*v.dialogFont->font);
  for (const char* b : {"OK", "Help", "Cancel", "ContextHelp"}) Find<TSpeedButton>(b)->SetFlat(!v.set.look.imageButtonEdges);
  for (const char* b : {"PointsDown", "PointsUp", "SelectFont", "FontFolders", "Clear", "ClearPaste"})
    Find<TSpeedButton>(b)->SetFlat(!v.set.look.textButtonEdges);
}

void TTrueTextDialog::Show_Text() {
  const tag_TTF_TEXT_SETTINGS& t = rttf->text;
  TEdit* box = Find<TEdit>("TextEdit");
  // In two-byte mode the box cannot be typed in and turns grey; the text is then replaced through
  // Clear + Paste.
  box->SetReadOnly(t.TwoByteUnicode != 0);
  box->SetColor(t.TwoByteUnicode ? clBtnFace : clWindow);
  // A typed text with characters beyond 8-bit codes is held as 16-bit codes.
  const bool wide = t.TwoByteUnicode || t.TextEdit.empty();
  // The converted string is a temporary that lives until SetText returns, so its c_str must not be
  // kept beyond this call.
  box->SetText(wide ? TrueText_Utf8_Of(t.UnicodeText).c_str() : TrueText_Utf8(t.TextEdit).c_str());
}

void TTrueTextDialog::Set_All_Radio_Buttons() {
  // A copy, not a reference: handlers run by SetChecked may write to rttf->text halfway through,
  // and the boxes still to come need the values from the start.
  const tag_TTF_TEXT_SETTINGS t = rttf->text;
  Find<TRadioButton>(t.MultipleLayers ? "MultipleLayers" : "OneLayer")->SetChecked(true);
  // Boxes set from code run their click handlers; the rules between them then hold again.
  const std::pair<const char*, int> boxes[] = {
      {"OnCurve", t.OnCurve},         {"KeepOriginal", t.KeepOriginal}, {"UseAllChars", t.UseAllChars},
      {"ReduceVertices", t.ReduceVertices}, {"Join", t.Join},         {"Face", t.Face},
      {"Extrude", t.Extrude},         {"TwoByteUnicode", t.TwoByteUnicode}, {"ReverseOutlines", t.ReverseOutlines},
      {"CreateStencil", t.CreateStencil}, {"PlusCore", t.PlusCore}};
  for (auto [name, on] : boxes) Find<TCheckBox>(name)->SetChecked(on != 0);
}

void TTrueTextDialog::SelectFontClick() {
  TVexaBase& v = *vexa;
  tag_TTF_TEXT_SETTINGS& t = rttf->text;
  TFontChoice font;
  font.Name = t.FontName;
  font.Size = 10;
  // The settings hold bold and italic as two flags, while the font dialog takes them as bits of
  // one Style; they are split again after the choice.
  font.Style = (t.FontBold ? unsigned(fsBold) : 0u) | (t.FontItalic ? unsigned(fsItalic) : 0u);
  // Returning here when no font is picked leaves the font settings as they were.
  if (!Dialogs().PickFont(font, 10, 10)) return;
  t.FontBold = (font.Style & fsBold) ? 1 : 0;
  t.FontItalic = (font.Style & fsItalic) ? 1 : 0;
  Find<TEdit>("FontName")->SetText(font.Name.c_str());
  // A name longer than the setting holds leaves the old one.
  if (font.Name.size() <= 31) {
    t.FontName = font.Name;
    if (v.textFont) v.textFont->SetName(font.Name.c_str());
  }
}

// Returns true when it has shown the warning, which tells the caller not to take the text.
bool TTrueTextDialog::Says_Beyond_Map(const std::string& utf8) {
  const std::string beyond = TrueText_Beyond_Map(utf8);
  if (beyond.empty()) return false;
  const std::string text = "These characters cannot be built: a font's map holds codes up to U+FFFF.\n" + beyond;
  vexa->aka_MessageBox(text.c_str(), "Extrude Text", MB_OK | MB_ICONWARNING);
  return true;
}

void TTrueTextDialog::ClearPasteClick() {
  tag_TTF_TEXT_SETTINGS& t = rttf->text;
  // The old text goes before the clipboard is checked, so a refused paste leaves the box empty.
  t.TextEdit.clear();
  t.UnicodeText.clear();
  const std::string pasted = Clipboard()->AsText().str();
  if (!Says_Beyond_Map(pasted)) {
    // In two-byte mode the text goes into UnicodeText even if it is plain ASCII, since Show_Text
    // and Form_Setup read that string there; otherwise TrueText_Take picks the string.
    if (t.TwoByteUnicode)
      t.UnicodeText = TrueText_Utf16(pasted);
    else
      TrueText_Take(t, pasted);
  }
  Show_Text();
}

void TTrueTextDialog::OKClick() {
  TVexaBase& v = *vexa;
  if (Help_Takes_Click(v, kTopicOk, [this] { Set_All_Radio_Buttons(); })) return;
  tag_TTF_TEXT_SETTINGS& t = rttf->text;
  // The new text goes into a copy first, so each early return below leaves the settings as they
  // were.
  tag_TTF_TEXT_SETTINGS taken = t;
  // In two-byte mode the box is read-only and the settings already hold the text, so nothing is
  // read from it.
  if (!t.TwoByteUnicode) {
    const std::string typed = Find<TEdit>("TextEdit")->Text().str();
    // The dialog stays open for the text to be mended.
    if (Says_Beyond_Map(typed)) return;
    TrueText_Take(taken, typed);
  }
  TTypedBoxes boxes(this);
  // All three boxes are read before Refused is asked, so one test covers them and no size is
  // stored alone.
  const double h = boxes.Number("TextHeight"), d = boxes.Number("TextDepth"), b = boxes.Number("TextBorder");
  if (boxes.Refused()) return;
  // A character the font has no glyph for would build nothing: the dialog
  // stays open for another font or another text.
  if (const std::string lacked = rttf->Characters_Font_Lacks(taken); !lacked.empty()) {
    const std::string text = "The font \"" + t.FontName + "\" has no character for: " + lacked +
                             ".\nPick another font or leave the character out.";
    v.aka_MessageBox(text.c_str(), "Extrude Text", MB_OK | MB_ICONWARNING);
    return;
  }
  // From here nothing can refuse: text and sizes are stored together, and mrOk then ends the modal
  // dialog.
  t.TextEdit = taken.TextEdit, t.UnicodeText = taken.UnicodeText;
  t.TextHeight = h;
  t.TextDepth = d;
  t.TextBorder = b;
  SetModalResult(mrOk);
}

int TTrueTextDialog::ContextSensitiveHelp(int message, HWND window) {
  const int topic = Topic_For_Window(this, kTrueTextTopics, std::size(kTrueTextTopics), window);
  // Help mode is tested in DoContextSensitiveHelp, so a normal click only has its topic returned.
  if (message == WM_LBUTTONUP && topic > 0 && !vexa->customiseMode) DoContextSensitiveHelp(topic);
  return topic;
}

void TTrueTextDialog::DoContextSensitiveHelp(int topic) {
  if (!vexa->helpMode) return;
  vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
  // The click that asked for help may have ticked a box whose handler ignored it, so the marks are
  // set again from the settings.
  Set_All_Radio_Buttons();
}
