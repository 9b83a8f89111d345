/*
 * Builds a four-page form that gives each of 26 pens a colour-map entry, with all edits made on a
 * private copy. Form_Setup loads the copy from the pens in force, a radio button chooses the pen,
 * and the scroll bar of the page on show writes the entry into the copy and repaints that pen's
 * row. OK writes the copy back and redraws; Cancel just closes. In help mode a click goes to the
 * help system and the controls are put back from page, selectedPen and working, so these must
 * match what is shown.
 */
#include "app/forms/drawpens_dialog.h"

#include <iterator>
#include <string>

#include "app/vexabase.h"
#include "io/forms/form_common.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"
#include "view/forms/form_text.h"
#include "view/view_part.h"

namespace {
// The pens in order: control stem, caption, help topic.
struct TPenRow {
  const char* stem;
  const char* caption;
  int topic;
};
const TPenRow kPens[26] = {
    {"Points", "Points", 315},     {"Lines", "Lines", 306},          {"Pick", "Pick", 314},
    {"Multi", "Multi Pick", 308},  {"Scale", "Scale", 316},          {"Grid", "Grid", 302},
    {"Ghost", "Ghost", 301},       {"Edge", "Edge", 299},            {"Front", "Front", 300},
    {"Back", "Back", 298},         {"Other", "Other", 309},          {"Join1", "Join 1", 303},
    {"Join2", "Join 2", 304},      {"Join3", "Join 3", 305},         {"Target", "Target", 317},
    {"Move", "Move", 307},         {"Others", "Others", 310},        {"AvJoint", "Av Joint", 297},
    {"AvBBox", "Av BBox", 746},    {"ObjectBBox", "Obj BBox", 750},  {"TriStay", "Stay", 1382},
    {"TriMove", "Move", 1384},     {"TriTarget", "Target", 1383},    {"TriOthers", "Others", 1385},
    {"TriUndoStay", "Undo Stay", 1399}, {"TriUndoMove", "Undo Move", 1398},
};
// Page p owns pens kFirst[p] to kFirst[p] + kCount[p] - 1, so page 1 holds pens 8 to 13. The
// ranges must join up and cover all 26 rows of kPens, or a pen would have no controls.
const int kFirst[4] = {0, 8, 14, 20}, kCount[4] = {8, 6, 6, 6};

std::string Sheet(int p) { return "DrawPens" + std::to_string(p + 1) + "Sheet"; }
std::string PenControl(int pen, const char* kind) { return std::string(kPens[pen].stem) + kind; }
}  // namespace

IVexaForm* Make_DrawPens_Form(int) { return new TDrawPensDialog(Application); }

void Register_DrawPens_Form() {
  RegisterDialogForm("DrawPensDlg", Make_DrawPens_Form);
}

TDrawPensDialog::TDrawPensDialog(TComponent* owner) : TVexaDialog<IDrawPensDialog>(owner) {
  SetName("DrawPensDialog");
  SetCaption("Select Color for Drawing Pens");
  SetBounds(0, 0, 360, 380);
  SetBorderIcons(0);
  BuildControls(this, {{ckPageControl, "DrawPensPageControl", "", "", "", 8, 8, 344, 320}});
  const char* titles[4][2] = {{"Edit Pens", ""}, {"Align Pens", "Join Pens"}, {"Layer Pens", ""},
                              {"Triangle Operation Pens", ""}};
  // The label number runs on across the pages: one title, two, one and one give TitleLabel1 to
  // TitleLabel5, the names Form_Setup looks up for the bold font.
  int label = 1;
  for (int p = 0; p < 4; ++p) {
    const std::string sheet = Sheet(p), n = std::to_string(p + 1);
    BuildControls(this, {{ckTabSheet, sheet.c_str(), ("Pens " + n).c_str(), "", "DrawPensPageControl"}});
    for (const char* title : titles[p])
      if (*title) {
        const std::string name = "TitleLabel" + std::to_string(label++);
        // The second title of page 1 is recognised by its pointer, not its text, and stands at
        // 110, between the third row at 74 and the fourth at 124.
        BuildControls(this, {{ckLabel, name.c_str(), title, "", sheet.c_str(), 8, title == titles[1][1] ? 110 : 4, 200, 15}});
      }
    BuildControls(
        this,
        {
            {ckSpeedButton, ("ResetAllPens" + n).c_str(), "Reset All",
             "Reset all pens to values that existed when page was opened", sheet.c_str(), 8, 250, 90, 24},
            {ckSpeedButton, ("ResetPens" + n).c_str(), "Reset", "Reset selected pen", sheet.c_str(), 104, 250, 90, 24},
            {ckScrollBar, ("ScrollPens" + n).c_str(), "", "", sheet.c_str(), 300, 20, 17, 220},
        });
    TScrollBar* scroll = Find<TScrollBar>(("ScrollPens" + n).c_str());
    scroll->SetOrientation(trVertical);
    scroll->SetParams(1, 1, 255);
    for (int i = 0; i < kCount[p]; ++i) {
      // Rows are 26 apart; on page 1 the rows from the fourth on drop by 24 to leave room for the
      // second title, so i = 3 gives 22 + 78 + 24 = 124.
      const int pen = kFirst[p] + i, top = 22 + 26 * i + (p == 1 && i >= 3 ? 24 : 0);
      BuildControls(this, {{ckRadioButton, PenControl(pen, "Radio").c_str(), kPens[pen].caption, "", sheet.c_str(), 8, top,
                            100, 17},
                           {ckEdit, PenControl(pen, "Edit").c_str(), "", "", sheet.c_str(), 112, top, 40, 21},
                           {ckPanel, PenControl(pen, "Panel").c_str(), "", "", sheet.c_str(), 158, top, 40, 21}});
      Find<TEdit>(PenControl(pen, "Edit").c_str())->SetReadOnly(true);
      // selectedPen is set before the bar moves, so if the move raises OnChange the value goes to
      // the newly chosen pen and not to the one before.
      Find<TRadioButton>(PenControl(pen, "Radio").c_str())->OnClick = [this, pen](TObject*) {
        if (vexa->helpMode || !Find<TRadioButton>(PenControl(pen, "Radio").c_str())->Checked()) return;
        selectedPen = pen;
        selectedValue = working[pen];
        Scroll()->SetPosition(selectedValue);
      };
    }
    // Only the bar of the page on show may write; a change of another page's bar would otherwise
    // land in the selected pen. In help mode the bar is put back to the stored value.
    scroll->OnChange = [this, scroll](TObject*) {
      if (vexa->helpMode) return Set_All_Radio_Buttons();
      if (scroll != Scroll()) return;
      selectedValue = scroll->Position();
      if (selectedPen >= 0 && selectedPen < 26) working[selectedPen] = selectedValue;
      ChangePens();
    };
    // The dialog leaves drawPens alone until OK, so it still holds the values to go back to; the
    // argument 1 keeps the selected pen.
    Find<TSpeedButton>(("ResetPens" + n).c_str())->OnClick = [this](TObject*) {
      if (Blocked(kTopicResetPens)) return;
      if (selectedPen >= 0 && selectedPen < 26) working[selectedPen] = vexa->drawPens[selectedPen];
      ShowPens(1);
    };
    Find<TSpeedButton>(("ResetAllPens" + n).c_str())->OnClick = [this, p](TObject*) {
      if (Blocked(kTopicResetAllPens)) return;
      for (int i = 0; i < kCount[p]; ++i) working[kFirst[p] + i] = vexa->drawPens[kFirst[p] + i];
      ShowPens(1);
    };
  }
  BuildControls(this, {{ckSpeedButton, "OK", "OK", "Accept all changes and close this page", "", 8, 340, 60, 26},
                       {ckSpeedButton, "Help", "", "Get Help on Changing Draw Pens", "", 72, 340, 44, 26},
                       {ckSpeedButton, "Cancel", "", "Ignore changes and close this page", "", 120, 340, 56, 26},
                       {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "", 180, 340, 30,
                        26}});
  TVexaBase* v = vexa;
  TPageControl* pc = Find<TPageControl>("DrawPensPageControl");
  // page still holds the old index here, so in help mode the tab returns to the sheet that was on
  // show. A negative index from the control is read as page 0.
  pc->OnChange = [this, pc, v](TObject*) {
    if (v->helpMode) {
      pc->SetActivePage(Find<TTabSheet>(Sheet(page).c_str()));
      return;
    }
    page = pc->ActivePageIndex() < 0 ? 0 : pc->ActivePageIndex();
    ShowPens(0);
  };
  // All 26 pens are stored before the redraw. The first matching case wins: DEM, then paint for
  // align or triangle mode, then the plain mesh; with no firstDXF nothing is redrawn.
  Find<TSpeedButton>("OK")->OnClick = [this, v](TObject*) {
    if (Blocked(kTopicOk)) return;
    for (int i = 0; i < 26; ++i) v->drawPens[i] = working[i];
    tag_OBJECT_DATA* m = v->currentModel;
    if (m->firstDXF) {
      if (m->demActive)
        v->View().Draw_DEM();
      else if (v->AreaUi(m).alignMode || m->triangleToolMode)
        v->View().aka_PaintSolid();
      else
        v->View().Draw_Mesh();
    }
    SetModalResult(mrOk);
  };
  Find<TSpeedButton>("Cancel")->OnClick = [this](TObject*) {
    if (Blocked(kTopicCancel)) return;
    SetModalResult(mrCancel);
  };
  Find<TSpeedButton>("Help")->OnClick = [this, v](TObject*) {
    if (Blocked(kTopicHelp)) return;
    v->Ui().MainForm_DoHelpContext(693);
  };
  TSpeedButton* toggle = Find<TSpeedButton>("ContextHelp");
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  Wire_Context_Help(this, *v, [this] { Set_All_Radio_Buttons(); });
  Form_Setup();
}

TScrollBar* TDrawPensDialog::Scroll() const {
  return const_cast<TDrawPensDialog*>(this)->Find<TScrollBar>(("ScrollPens" + std::to_string(page + 1)).c_str());
}

// True means help mode took the click and the handler must return without acting; the callback
// puts the selected pen's button and bar back.
bool TDrawPensDialog::Blocked(int topic) {
  return Help_Takes_Click(*vexa, topic, [this] { Set_All_Radio_Buttons(); });
}

void TDrawPensDialog::Form_Setup() {
  TVexaBase* v = vexa;
  v->errorCount = 0;
  v->viewAbort = 0;
  for (int i = 0; i < 26; ++i) working[i] = v->drawPens[i];
  page = 0;
  Find<TPageControl>("DrawPensPageControl")->SetActivePage(Find<TTabSheet>(Sheet(0).c_str()));
  ShowPens(0);
  if (v->dialogFont) {
    Font()->SetName(v->dialogFont->name);
    for (int i = 1; i <= 5; ++i) {
      TLabel* title = Find<TLabel>(("TitleLabel" + std::to_string(i)).c_str());
      title->Font()->SetName(v->dialogFont->name);
      title->Font()->SetStyle(fsBold);
    }
  }
  for (const char* b : {"OK", "Help", "Cancel", "ContextHelp"}) Find<TSpeedButton>(b)->SetFlat(!v->set.look.imageButtonEdges);
  for (int p = 1; p <= 4; ++p)
    for (const char* b : {"ResetPens", "ResetAllPens"})
      Find<TSpeedButton>((b + std::to_string(p)).c_str())->SetFlat(!v->set.look.textButtonEdges);
}

// With keep 0 the first pen of the page is selected, as on opening and on a page change; otherwise
// the selected pen stays and its value is read again, as after a reset.
void TDrawPensDialog::ShowPens(int keep) {
  if (vexa->helpMode) return;
  const int first = kFirst[page];
  if (!keep) {
    selectedPen = first;
    selectedValue = working[first];
  }
  for (int i = 0; i < kCount[page]; ++i) {
    const int pen = first + i;
    PaintPanel(Find<TEdit>(PenControl(pen, "Edit").c_str()), Find<TPanel>(PenControl(pen, "Panel").c_str()), working[pen]);
  }
  if (!keep) {
    Scroll()->SetPosition(working[selectedPen]);
    Find<TRadioButton>(PenControl(first, "Radio").c_str())->SetChecked(true);
  } else {
    selectedValue = working[selectedPen];
    Scroll()->SetPosition(selectedValue);
  }
  ChangePens();
}

void TDrawPensDialog::PaintPanel(TEdit* edit, TPanel* panel, int index) {
  // The box shows the number as stored while the colour comes from the clamped entry: 400 shows
  // 400 with the colour of entry 334.
  edit->SetText(std::to_string(index));
  // Pens read from a file may lie outside the map; they are shown clamped.
  const int i = index < 0 ? 0 : index > 334 ? 334 : index;
  const uint8_t* c = vexa->colorMap[i];
  // Red is the low byte, so 255, 128, 0 gives 255 + 32768 = 33023.
  panel->SetColor(c[0] + 256 * c[1] + 65536 * c[2]);
}

void TDrawPensDialog::ChangePens() {
  if (selectedPen < 0 || selectedPen > 25) return;
  PaintPanel(Find<TEdit>(PenControl(selectedPen, "Edit").c_str()), Find<TPanel>(PenControl(selectedPen, "Panel").c_str()),
             selectedValue);
}

// Undoes what a click in help mode did to the controls, using the state that such a click does not
// change.
void TDrawPensDialog::Set_All_Radio_Buttons() {
  if (selectedPen < 0 || selectedPen > 25) return;
  Find<TRadioButton>(PenControl(selectedPen, "Radio").c_str())->SetChecked(true);
  Scroll()->SetPosition(working[selectedPen]);
}

void TDrawPensDialog::DoContextSensitiveHelp(int topic) {
  if (!vexa->helpMode) return;
  vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
  Set_All_Radio_Buttons();
}

// The HWND carries a TControl pointer here, not a window handle. A matching control returns its
// topic whatever the message is; help itself opens only in help mode and outside customise mode.
int TDrawPensDialog::ContextSensitiveHelp(int message, HWND window) {
  const TControl* control = static_cast<const TControl*>(window);
  if (!control) return -1;
  const std::string name = control->Name().str();
  int topic = -1;
  bool scroll = false;
  for (int pen = 0; pen < 26; ++pen)
    for (const char* kind : {"Radio", "Edit", "Panel"})
      if (name == PenControl(pen, kind)) topic = kPens[pen].topic;
  if (name.rfind("ScrollPens", 0) == 0) topic = 312, scroll = true;
  // The scroll bars answer on the press, the others on the release.
  if (topic > 0 && !vexa->customiseMode && message == int(scroll ? WM_LBUTTONDOWN : WM_LBUTTONUP))
    DoContextSensitiveHelp(topic);
  return topic;
}
