/*
 * Builds the message box at a fixed design size, then lays it out again around the core's message
 * text. The core supplies title, text, style and font, and gets back the state of the check box;
 * the answer itself travels as the modal result. The layout works downwards: the text is fitted
 * first, then the check panel, buttons, panel and form are placed from its height, and last the
 * whole box is positioned. A second implementation of the same interface prints the message to
 * stderr where there is no window.
 */
#include "ui/forms/msgbox_dialog.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/formbuild.h"
#include "platform/vcl/message_text.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/stdctrls.h"
#include "ui/main_form.h"
#include "ui/my_bitmap.h"
#include "ui/ui_part.h"

namespace {
constexpr int kLabelWidth = 293;
// Form_Setup subtracts this from the form's height to find what lies outside the panel, so it must
// stay the height the panel is built with.
constexpr int kPanelHeight = 185;

// One of the program's named pictures as rows of red, green, blue.
std::vector<uint8_t> Picture(const char* name, int& w, int& h) {
  TMy_Bitmap b(1);
  w = h = 0;
  // An empty result tells Glyph and Mark to leave their control without a picture.
  if (!b.LoadFromResourceName(nullptr, name)) return {};
  w = b.GetWidth(), h = b.GetHeight();
  std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = b.GetScanLine(y);
    // Scan lines store blue first, so 2 - k reverses the order: for x = 1, red (k = 0) is read
    // from row[5] and blue (k = 2) from row[3].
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

}  // namespace

// The controls are built first, then looked up by name into the members, then given pictures and
// handlers. The names in the table and in the Find calls must therefore match.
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
                          {ckSpeedButton, "Yes", "", "", "MasterPanel", 56, 148, 64, 28},
                          {ckSpeedButton, "OK", "", "", "MasterPanel", 154, 148, 64, 28},
                          {ckSpeedButton, "No", "", "", "MasterPanel", 255, 148, 64, 28},
                          {ckImage, "InfoMark", "", "", "MasterPanel", 12, 12, 35, 34},
                          {ckImage, "QuestionMark", "", "", "MasterPanel", 12, 48, 35, 34},
                          {ckPanel, "CheckPanel", "", "", "MasterPanel", 56, 108, 265, 33},
                          {ckCheckBox, "NoDisplay", "Do NOT display this message again", "", "CheckPanel", 8, 8, 249, 17},
                      });
  MasterPanel = Find<TPanel>("MasterPanel");
  // The text can be selected and copied (an address to a browser).
  MsgText = new TMessageText(this);
  MsgText->SetName("MsgText");
  MsgText->SetParent(MasterPanel);
  MsgText->SetBounds(56, 12, kLabelWidth, 32);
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
  // Comes last, since it uses the control pointers set above.
  Form_Setup();
}

void TMsgBoxDialog::Form_Setup() {
  TVexaBase* core = vexa;
  if (core && core->dialogFont && core->dialogFont->font) Font()->Assign(*core->dialogFont->font);
  // The text wraps at the design's width; a word longer than a line widens
  // the box as far as the screen holds it, and breaks past that. Taller than
  // the screen, the text scrolls: the buttons stay on it.
  const TRect room = Screen->ClientWorkArea(Screen->MonitorFromWindow(this));
  // Taken while the form still has its built height; it is added back to the panel's new height
  // further down. Running this method again on a box already resized would start from a wrong
  // figure.
  const int frameHeight = Height() - kPanelHeight;
  // As built, 387 - 293 + 6 = 100: the width beside the text plus the 6 that the form gains below.
  // On a work area 1000 wide the text may then grow to 900, less its side padding.
  const int besideText = ClientWidth() - kLabelWidth + 6;
  // As built this is 8 + 28 + 12 = 48, or 89 with the check panel's 33 and its gap of 8.
  const int belowText = 8 + (showCheckBox_ ? CheckPanel->Height() + 8 : 0) + Yes->Height() + 12;
  TTextRoom fitRoom;
  fitRoom.leastWidth = fitRoom.wrapWidth = kLabelWidth - kMessageSidePad;
  fitRoom.mostWidth = std::max(kLabelWidth, room.Width() - besideText) - kMessageSidePad;
  fitRoom.roomHeight = room.Height() - frameHeight - MsgText->Top() - belowText;
  // The caption has to be set before Fit, which measures it.
  MsgText->SetCaption(core ? core->msgText : "");
  MsgText->Fit(fitRoom);
  // Text 350 wide gives 57, and form and panel both widen by that, which keeps the margins beside
  // the text.
  const int excess = std::max(0, MsgText->Width() - kLabelWidth);
  SetCaption(core ? core->msgTitle : "");
  // Never less than the picture's height, so a one-line message does not pull the buttons up
  // beside it. With text 17 high and a picture of 34, the text area ends at 12 + 34 = 46 and,
  // without the check panel, the buttons start at 54.
  const int textHeight = std::max(MsgText->Height(), InfoMark->Height());
  if (excess) {
    SetWidth(Width() + excess);
    MasterPanel->SetWidth(MasterPanel->Width() + excess);
  }
  SetWidth(Width() + 6);
  int textBottom = MsgText->Top() + textHeight;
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
  // The three buttons share one height, so Yes stands for them all, even when it is about to be
  // hidden.
  MasterPanel->SetHeight(buttonsTop + Yes->Height() + 12);
  SetHeight(frameHeight + MasterPanel->Height());

  // Centred on the main window, its top and left edges kept inside it, and
  // on the screen; with no main window, in the middle of the screen.
  int ml = 0, mr = 0, mt = 0, mb = 0;
  if (MainForm) MainForm->Get_Form_Rectangle(&ml, &mr, &mt, &mb);
  const TBoxArea over{ml, mt, mr - ml, mb - mt};
  const TRect screen = Screen->MonitorFromWindow(this).WorkareaRect;
  int x = 0, y = 0;
  Place_Message(Width(), Height(), over, {screen.Left, screen.Top, screen.Width(), screen.Height()}, x, y);
  // Makes the form open at the bounds set next instead of being placed anew when shown.
  Position = poDesigned;
  SetBounds(x, y, Width(), Height());

  // Both pictures take the same spot, as only one of them is made visible below.
  InfoMark->SetBounds(12, 12, InfoMark->Width(), InfoMark->Height());
  QuestionMark->SetBounds(12, 12, QuestionMark->Width(), QuestionMark->Height());
  // The bit worth 4 asks for Yes and No: a style of 36 (32 + 4) has it, 35 (32 + 2 + 1) does not.
  // Without a core the box falls back to OK.
  bool yesNo = core && (core->msgStyle & 4);
  QuestionMark->SetVisible(yesNo);
  Yes->SetVisible(yesNo);
  No->SetVisible(yesNo);
  InfoMark->SetVisible(!yesNo);
  OK->SetVisible(!yesNo);
  // Cleared for every new box, so a tick from an earlier message does not carry over.
  if (core) core->msgNoDisplayAgain = 0;
  // The answer buttons always look like buttons: flat, their pictures read
  // as text, and the box as one that cannot be answered.
  for (TSpeedButton* b : {Yes, OK, No}) b->SetFlat(false);
}

void TMsgBoxDialog::OKClick(TObject*) { SetModalResult(mrOk); }
// Yes gives the same result as OK, so callers test for mrOk whichever buttons were shown.
void TMsgBoxDialog::YesClick(TObject*) { SetModalResult(mrOk); }
// An answer, as Yes is: what the box shows stays (its "Do NOT display this
// message again" tick).
void TMsgBoxDialog::NoClick(TObject*) { SetModalResult(mrNo); }

void TMsgBoxDialog::NoDisplayClick(TObject*) {
  // Written at each click, so the core has the choice before the box closes. While context help is
  // on, a click leaves the core's value alone.
  if (vexa && !vexa->helpMode) vexa->msgNoDisplayAgain = NoDisplay->Checked() ? 1 : 0;
}

int TMsgBoxDialog::ContextSensitiveHelp(int, HWND) { return -1; }

void TMsgBoxDialog::DoContextSensitiveHelp(int topic) {
  if (vexa && vexa->helpMode) vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
}

// ---- without a window ------------------------------------------------------------------------------

namespace {
// Only ShowModal does any work. The rest answers like a hidden box of no size, and ControlOp
// returns `neutral`, as Run_Control_Op does for a control that is not there.
class TStderrMsgBox : public IMsgBoxDialog {
public:
  int ShowModal() override {
    if (!vexa) return mrCancel;
    std::fprintf(stderr, "%s: %s\n", vexa->msgTitle, vexa->msgText);
    // A yes-or-no question is answered with mrCancel here, while the windowed box gives mrNo;
    // comparing with mrOk works for both.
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
  // The null test has to come first, because constructing a std::string from null is undefined.
  if (!global || std::string(global) != "MsgBoxDlg") return nullptr;
  return new TStderrMsgBox;
}
