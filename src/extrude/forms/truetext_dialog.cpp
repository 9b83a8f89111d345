#include "extrude/forms/truetext_dialog.h"

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "extrude/rttf.h"
#include "io/forms/form_common.h"
#include "platform/vcl/clipbrd.h"
#include "platform/vcl/dialogs.h"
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
constexpr int kTrueTextMaxChars = 255;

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
    if (c >= 0xF0) code = c & 7, n = 4;
    else if (c >= 0xE0) code = c & 15, n = 3;
    else if (c >= 0xC0) code = c & 31, n = 2;
    for (size_t k = 1; k < n && i + k < utf8.size(); ++k) code = code << 6 | (uint8_t(utf8[i + k]) & 63);
    i += n;
    out.push_back(code);
  }
  return out;
}

// 8-bit codes for the font's map; characters above 255 become '?'.
std::string TrueText_Latin1(const std::string& utf8) {
  std::string out;
  for (uint32_t code : TrueText_Codes(utf8)) out += code <= 255 ? char(code) : '?';
  return out;
}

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

std::u16string TrueText_Utf16(const std::string& utf8) {
  std::u16string out;
  for (uint32_t code : TrueText_Codes(utf8))
    if (code < 0x10000) out += char16_t(code);  // the font's map holds 16-bit codes only
  return out;
}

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
  Find<TEdit>("FontName")->SetReadOnly(true);
  Find<TEdit>("Points")->SetReadOnly(true);
  Text_Box(this, "TextEdit");
  Number_Box(this, "TextHeight", "the height", Number_Above(0));
  Number_Box(this, "TextDepth", "the depth", Number_Above(0));
  Number_Box(this, "TextBorder", "the text border", Number_Above(0));
  // The box holds no more than the text setting does.
  Find<TEdit>("TextEdit")->SetMaxLength(kTrueTextMaxChars);
  tag_TTF_TEXT_SETTINGS& t = rttf->text;
  auto box = [this, v](const char* name, int* setting, std::function<void(bool)> then = {}) {
    TCheckBox* b = Find<TCheckBox>(name);
    b->OnClick = [this, v, b, setting, then](TObject*) {
      if (v->helpMode) return;
      *setting = b->Checked() ? 1 : 0;
      if (then) then(b->Checked());
    };
  };
  auto check = [this](const char* name, bool on) { Find<TCheckBox>(name)->SetChecked(on); };
  box("CreateStencil", &t.CreateStencil, [&t, check](bool on) {
    if (!on) t.PlusCore = 0, check("PlusCore", false);
  });
  box("PlusCore", &t.PlusCore, [&t, check](bool on) {
    if (on) t.CreateStencil = 1, check("CreateStencil", true);
  });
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
    if (v->helpMode || settingUp_) return;
    t.TwoByteUnicode = wide->Checked() ? 1 : 0;
    t.TextEdit.clear();
    t.UnicodeText.clear();
    Show_Text();
  };
  for (auto [name, value] : {std::pair{"OneLayer", 0}, std::pair{"MultipleLayers", 1}})
    Find<TRadioButton>(name)->OnClick = [v, &t, value = value](TObject*) {
      if (!v->helpMode) t.MultipleLayers = value;
    };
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
    if (t.Points >= 4) --t.Points;
    Find<TEdit>("Points")->SetText(std::to_string(t.Points).c_str());
  });
  button("SelectFont", 670, [this] { SelectFontClick(); });
  button("FontFolders", 663, [v] { v->Dialogs().Do_FontDirDlg(); });
  button("Clear", 660, [this, &t] {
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
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  Wire_Context_Help(this, *v, [this] { Set_All_Radio_Buttons(); });
  Form_Setup();
}

void TTrueTextDialog::Form_Setup() {
  TVexaBase& v = *vexa;
  tag_TTF_TEXT_SETTINGS& t = rttf->text;
  settingUp_ = true;
  tag_OBJECT_DATA* m = v.currentModel;
  m->dxfExtrude = 1;
  m->dxfClosePolyline = m->dxfNoCheckPLine = m->dxfJoinOpenPLine = 0;
  t.Points = std::clamp(t.Points, 1, kTrueTextMaxPoints);
  Find<TEdit>("Points")->SetText(std::to_string(t.Points).c_str());
  if (t.TextHeight == 0) t.TextHeight = 1;
  if (t.TextDepth == 0) t.TextDepth = t.TextHeight * 0.1;
  Find<TEdit>("TextHeight")->SetText(TrueText_Number(t.TextHeight).c_str());
  Find<TEdit>("TextDepth")->SetText(TrueText_Number(t.TextDepth).c_str());
  Find<TEdit>("TextBorder")->SetText(TrueText_Number(t.TextBorder).c_str());
  if (!t.Join) t.Face = t.Extrude = 0;
  else if (!t.Face) t.Extrude = 0;
  Find<TEdit>("FontName")->SetText(t.FontName.c_str());
  if (t.TwoByteUnicode) {
    if (t.UnicodeText.empty()) t.UnicodeText = u"Text";
    t.TextEdit.clear();
  } else {
    if (t.TextEdit.empty()) t.TextEdit = "Text";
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
  box->SetReadOnly(t.TwoByteUnicode != 0);
  box->SetColor(t.TwoByteUnicode ? clBtnFace : clWindow);
  box->SetText(t.TwoByteUnicode ? TrueText_Utf8_Of(t.UnicodeText).c_str() : TrueText_Utf8(t.TextEdit).c_str());
}

void TTrueTextDialog::Set_All_Radio_Buttons() {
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
  font.Style = (t.FontBold ? unsigned(fsBold) : 0u) | (t.FontItalic ? unsigned(fsItalic) : 0u);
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

void TTrueTextDialog::ClearPasteClick() {
  tag_TTF_TEXT_SETTINGS& t = rttf->text;
  t.TextEdit.clear();
  t.UnicodeText.clear();
  const std::string pasted = Clipboard()->AsText().str();
  if (t.TwoByteUnicode) {
    std::u16string wide = TrueText_Utf16(pasted);
    // A longer text is cut to what the setting holds, and the box shows what is kept.
    if (wide.size() > size_t(kTrueTextMaxChars)) wide.resize(size_t(kTrueTextMaxChars));
    t.UnicodeText = wide;
  } else {
    std::string narrow = TrueText_Latin1(pasted);
    if (narrow.size() > size_t(kTrueTextMaxChars)) narrow.resize(size_t(kTrueTextMaxChars));
    t.TextEdit = narrow;
  }
  Show_Text();
}

void TTrueTextDialog::OKClick() {
  TVexaBase& v = *vexa;
  if (Help_Takes_Click(v, kTopicOk, [this] { Set_All_Radio_Buttons(); })) return;
  tag_TTF_TEXT_SETTINGS& t = rttf->text;
  if (!t.TwoByteUnicode) {
    std::string typed = TrueText_Latin1(Find<TEdit>("TextEdit")->Text().str());
    if (typed.size() > size_t(kTrueTextMaxChars)) typed.resize(size_t(kTrueTextMaxChars));
    t.TextEdit = typed;
  }
  TTypedBoxes typed(this);
  const double h = typed.Number("TextHeight"), d = typed.Number("TextDepth"), b = typed.Number("TextBorder");
  if (typed.Refused()) return;
  t.TextHeight = h;
  t.TextDepth = d;
  t.TextBorder = b;
  SetModalResult(mrOk);
}

int TTrueTextDialog::ContextSensitiveHelp(int message, HWND window) {
  const int topic = Topic_For_Window(this, kTrueTextTopics, std::size(kTrueTextTopics), window);
  if (message == WM_LBUTTONUP && topic > 0 && !vexa->customiseMode) DoContextSensitiveHelp(topic);
  return topic;
}

void TTrueTextDialog::DoContextSensitiveHelp(int topic) {
  if (!vexa->helpMode) return;
  vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
  Set_All_Radio_Buttons();
}
