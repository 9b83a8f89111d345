#include "ui/forms/msgbox_dialog.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/formbuild.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/stdctrls.h"
#include "ui/main_form.h"
#include "ui/my_bitmap.h"
#include "ui/ui_part.h"

namespace {
constexpr int kLabelWidth = 293;
constexpr int kPanelHeight = 185;

// One of the program's named pictures as rows of red, green, blue.
std::vector<uint8_t> Picture(const char* name, int& w, int& h) {
  TMy_Bitmap b(1);
  w = h = 0;
  if (!b.LoadFromResourceName(nullptr, name)) return {};
  w = b.GetWidth(), h = b.GetHeight();
  std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = b.GetScanLine(y);
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 3; ++k) rgb[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(k)] = row[x * 3 + 2 - k];
  }
  return rgb;
}

void Glyph(TSpeedButton* b, const char* name) {
  int w, h;
  std::vector<uint8_t> rgb = Picture(name, w, h);
  if (!rgb.empty()) b->SetGlyph(rgb.data(), w, h, w * 3);
}

void Mark(TImage* i, const char* name) {
  int w, h;
  std::vector<uint8_t> rgb = Picture(name, w, h);
  if (!rgb.empty()) i->SetPicture(rgb.data(), w, h, w * 3);
}

// The text with each word wider than `width` broken into lines that fit
// (never inside a character's bytes); the rest as it is.
std::string Break_Long_Words(const std::string& text, TFont& font, int width) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    const size_t end = std::min(text.find_first_of(" \n", i), text.size());
    const std::string word = text.substr(i, end - i);
    if (TextWidth(font, String(word)) <= width) {
      out += word;
    } else {
      std::string line;
      for (size_t k = 0; k < word.size();) {
        size_t next = k + 1;
        while (next < word.size() && (static_cast<unsigned char>(word[next]) & 0xC0) == 0x80) ++next;
        const std::string piece = word.substr(k, next - k);
        if (!line.empty() && TextWidth(font, String(line + piece)) > width) {
          out += line + "\n";
          line.clear();
        }
        line += piece;
        k = next;
      }
      out += line;
    }
    if (end < text.size()) out += text[end];
    i = end + 1;
  }
  return out;
}
}  // namespace

TMsgBoxDialog::TMsgBoxDialog(TComponent* owner, int showCheckBox) : TVexaDialog(owner), showCheckBox_(showCheckBox != 0) {
  SetName("MsgBoxDialog");
  SetCaption("Message");
  SetBorderStyle(bsDialog);
  SetBorderIcons(0);
  SetFormStyle(fsStayOnTop);
  SetClientWidth(387);
  SetClientHeight(211);
  Font()->SetName("MS Sans Serif");
  Font()->SetHeight(-13);
  BuildControls(this, {
                          {ckPanel, "MasterPanel", "", "", "", 12, 12, 362, kPanelHeight},
                          {ckLabel, "MsgLabel", "", "", "MasterPanel", 56, 12, kLabelWidth, 32},
                          {ckSpeedButton, "Yes", "", "", "MasterPanel", 56, 148, 64, 28},
                          {ckSpeedButton, "OK", "", "", "MasterPanel", 154, 148, 64, 28},
                          {ckSpeedButton, "No", "", "", "MasterPanel", 255, 148, 64, 28},
                          {ckImage, "InfoMark", "", "", "MasterPanel", 12, 12, 35, 34},
                          {ckImage, "QuestionMark", "", "", "MasterPanel", 12, 48, 35, 34},
                          {ckPanel, "CheckPanel", "", "", "MasterPanel", 56, 108, 265, 33},
                          {ckCheckBox, "NoDisplay", "Do NOT display this message again", "", "CheckPanel", 8, 8, 249, 17},
                      });
  MasterPanel = Find<TPanel>("MasterPanel");
  MsgLabel = Find<TLabel>("MsgLabel");
  Yes = Find<TSpeedButton>("Yes");
  OK = Find<TSpeedButton>("OK");
  No = Find<TSpeedButton>("No");
  InfoMark = Find<TImage>("InfoMark");
  QuestionMark = Find<TImage>("QuestionMark");
  CheckPanel = Find<TPanel>("CheckPanel");
  NoDisplay = Find<TCheckBox>("NoDisplay");
  MasterPanel->SetBevelOuter(bvLowered);
  CheckPanel->SetBevelOuter(bvLowered);
  NoDisplay->TabStop = false;
  Glyph(Yes, "MSGBOX_YES");
  Glyph(OK, "MSGBOX_OK");
  Glyph(No, "MSGBOX_NO");
  Mark(InfoMark, "MSGBOX_INFO");
  Mark(QuestionMark, "MSGBOX_QUESTION");
  Yes->OnClick = [this](TObject* s) { YesClick(s); };
  OK->OnClick = [this](TObject* s) { OKClick(s); };
  No->OnClick = [this](TObject* s) { NoClick(s); };
  NoDisplay->OnClick = [this](TObject* s) { NoDisplayClick(s); };
  Form_Setup();
}

void TMsgBoxDialog::Form_Setup() {
  TVexaBase* core = vexa;
  if (core && core->dialogFont && core->dialogFont->font) Font()->Assign(*core->dialogFont->font);
  // The text wraps at the label's width; a word longer than a line widens it.
  // Wrapping goes on before sizing: sizing an unwrapped label first would
  // shrink it to the old caption and wrap the new one after every word.
  MsgLabel->SetWidth(kLabelWidth);
  MsgLabel->SetWordWrap(true);
  MsgLabel->SetAutoSize(true);
  // A word may widen the box only as far as the screen holds it (an address
  // widened it past the edge, its buttons with it): a longer one breaks.
  const TRect room = Screen->ClientWorkArea(Screen->MonitorFromWindow(this));
  const int widest = std::max(kLabelWidth, room.Width() - (ClientWidth() - kLabelWidth) - 6);
  MsgLabel->SetCaption(Break_Long_Words(core ? core->msgText : "", *MsgLabel->Font(), widest));
  int excess = MsgLabel->Width() > kLabelWidth ? MsgLabel->Width() - kLabelWidth : 0;
  SetCaption(core ? core->msgTitle : "");
  int frameHeight = Height() - kPanelHeight;
  int textHeight = std::max(MsgLabel->Height(), InfoMark->Height());
  if (excess) {
    SetWidth(Width() + excess);
    MasterPanel->SetWidth(MasterPanel->Width() + excess);
  }
  SetWidth(Width() + 6);
  int textBottom = MsgLabel->Top() + textHeight;
  int buttonsTop;
  if (showCheckBox_) {
    CheckPanel->Show();
    CheckPanel->SetTop(textBottom + 8);
    buttonsTop = CheckPanel->Top() + CheckPanel->Height() + 8;
  } else {
    CheckPanel->Hide();
    buttonsTop = textBottom + 8;
  }
  for (TSpeedButton* b : {Yes, OK, No}) b->SetTop(buttonsTop);
  MasterPanel->SetHeight(buttonsTop + Yes->Height() + 12);
  SetHeight(frameHeight + MasterPanel->Height());

  // Centred on the main window, its top and left edges kept inside it; with
  // no main window, in the middle of the screen.
  int ml = 0, mr = 0, mt = 0, mb = 0;
  if (MainForm) MainForm->Get_Form_Rectangle(&ml, &mr, &mt, &mb);
  if (mr > ml && mb > mt) {
    Position = poDesigned;
    SetBounds(std::max(ml, ml + (mr - ml - Width()) / 2), std::max(mt, mt + (mb - mt - Height()) / 2), Width(),
              Height());
  } else {
    Position = poScreenCenter;
  }

  InfoMark->SetBounds(12, 12, InfoMark->Width(), InfoMark->Height());
  QuestionMark->SetBounds(12, 12, QuestionMark->Width(), QuestionMark->Height());
  bool yesNo = core && (core->msgStyle & 4);
  QuestionMark->SetVisible(yesNo);
  Yes->SetVisible(yesNo);
  No->SetVisible(yesNo);
  InfoMark->SetVisible(!yesNo);
  OK->SetVisible(!yesNo);
  if (core) core->msgNoDisplayAgain = 0;
  // The answer buttons always look like buttons: flat, their pictures read
  // as text, and the box as one that cannot be answered.
  for (TSpeedButton* b : {Yes, OK, No}) b->SetFlat(false);
}

void TMsgBoxDialog::OKClick(TObject*) { SetModalResult(mrOk); }
void TMsgBoxDialog::YesClick(TObject*) { SetModalResult(mrOk); }
void TMsgBoxDialog::NoClick(TObject*) { SetModalResult(mrCancel); }

void TMsgBoxDialog::NoDisplayClick(TObject*) {
  if (vexa && !vexa->helpMode) vexa->msgNoDisplayAgain = NoDisplay->Checked() ? 1 : 0;
}

int TMsgBoxDialog::ContextSensitiveHelp(int, HWND) { return -1; }

void TMsgBoxDialog::DoContextSensitiveHelp(int topic) {
  if (vexa && vexa->helpMode) vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
}

// ---- without a window ------------------------------------------------------------------------------

namespace {
class TStderrMsgBox : public IMsgBoxDialog {
public:
  int ShowModal() override {
    if (!vexa) return mrCancel;
    std::fprintf(stderr, "%s: %s\n", vexa->msgTitle, vexa->msgText);
    return (vexa->msgStyle & 4) ? mrCancel : mrOk;
  }
  void Show() override {}
  void Hide() override {}
  int GetVisible() override { return 0; }
  TWinControl* Get_Parent() override { return nullptr; }
  void Set_Parent(TWinControl*) override {}
  void Set_Position(int, int) override {}
  TWinControl* Get_Handle() override { return nullptr; }
  int GetLeft() override { return 0; }
  int GetTop() override { return 0; }
  int GetWidth() override { return 0; }
  int GetHeight() override { return 0; }
  void SetLeft(int) override {}
  void SetTop(int) override {}
  void SetWidth(int) override {}
  void SetHeight(int) override {}
  void Update() override {}
  TComponent* FindControl(const char*) override { return nullptr; }
  int ControlOp(const char*, TControlOp, int, const char*, int neutral) override { return neutral; }
};
}  // namespace

IVexaForm* Make_Headless_MsgBox(const char* global) {
  if (!global || std::string(global) != "MsgBoxDlg") return nullptr;
  return new TStderrMsgBox;
}
