/*
 * Edits two tables of arc segment counts, each with eight sweep rows plus a spread and a global
 * word. Controls are named by stem, table and word, and Box and the handlers use those names to
 * reach them. The arrows, Reset, Spread and Global change only the text in the boxes. OKClick goes
 * through GetSegments, which reads all the boxes first and writes vexa's arcSegments only if none
 * was refused. Tables and words count from 1 in the form and from 0 in the arrays.
 */
#include "formats/dxf/forms/dxfsegments_dialog.h"

#include <algorithm>
#include <string>

#include "app/vexabase.h"
#include "io/forms/form_common.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "ui/forms/form_fit.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"

namespace {
// Words 1 to 8 are the sweep rows; the two after them complete the ten words of a table.
constexpr int kRows = 8, kWords = 10;
constexpr int kSpreadWord = 9, kGlobalWord = 10;
// Shared by the box check, the down arrow and Spread, so that they agree on the lowest count.
constexpr int kLeastSegments = 3;
// What an arrow counts a box that holds no number as.
constexpr int kUpFallback = 2, kDownFallback = 4;

// Row k stands for a sweep of k times 45 degrees, which SpreadClick relies on for its shares.
const char* const kRowCaptions[kRows] = {"45 Arc",  "90 Arc",  "135 Arc", "180 Arc",
                                         "225 Arc", "270 Arc", "315 Arc", "360 Arc"};
// Per group: title panel and caption, and the panels of rows, spread and global.
struct TGroup {
  const char *panel, *titlePanel, *title, *rowsPanel, *spreadPanel, *globalPanel;
};
const TGroup kGroups[2] = {
    {"Panel1", "Panel5", "DXF Entities: Segments Per Arc", "Panel6", "Panel7", "Panel8"},
    {"Panel2", "Panel3", "DXF Bevels: Segments Per Arc", "Panel4", "Panel9", "Panel10"}};

// Table 2, word 10 with the stem Edit gives "Edit2_10". Creation and lookup both use this, so the
// two cannot drift apart.
std::string Control_Name(const char* stem, int table, int word) {
  return stem + std::to_string(table) + "_" + std::to_string(word);
}
}  // namespace

IVexaForm* Make_DxfSegments_Form(int) { return new TDxfSegmentsDialog(Application); }

void Register_DxfSegments_Form() {
  RegisterDialogForm("DxfSegmentsDlg", Make_DxfSegments_Form);
}

TDxfSegmentsDialog::TDxfSegmentsDialog(TComponent* owner) : TVexaDialog<IDxfSegmentsDialog>(owner) {
  TVexaBase* v = vexa;
  SetName("DxfSegmentsDialog");
  SetCaption("Segments Per Arc");
  SetBorderIcons(0);
  SetAutoScroll(true);
  SetBounds(0, 0, 470, 390);
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, 470, 390},
      {ckPanel, "Panel11", "", "", "MasterPanel", 8, 340, 454, 42},
      {ckSpeedButton, "OK", "OK", "Accept all changes and close this dialog box", "Panel11", 150, 6, 60, 30},
      {ckSpeedButton, "Help", "", "", "Panel11", 216, 6, 60, 30},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "Panel11", 282, 6, 40, 30},
  });
  // The parent is looked up by name, so a panel must be added before anything that sits on it.
  auto add = [this](TControlKind kind, const std::string& name, const char* caption, const char* parent, int l,
                    int t, int w, int h) {
    TControl* c = CreateControl(kind, this);
    c->SetName(name.c_str());
    c->SetParent(Find<TWinControl>(parent));
    c->SetCaption(caption);
    c->SetBounds(l, t, w, h);
    return c;
  };
  // Two groups side by side: rows with their arrows and Reset, then spread, then global.
  for (int g = 1; g <= 2; ++g) {
    const TGroup& G = kGroups[g - 1];
    // The left edges are 8 and 238; the second group ends at 462, leaving the same margin of 8 in
    // the 470 wide form.
    add(ckPanel, G.panel, "", "MasterPanel", 8 + (g - 1) * 230, 8, 224, 326);
    add(ckPanel, G.titlePanel, G.title, G.panel, 4, 4, 216, 22);
    add(ckPanel, G.rowsPanel, "", G.panel, 4, 30, 216, 222);
    add(ckPanel, G.spreadPanel, "", G.panel, 4, 256, 216, 32);
    add(ckPanel, G.globalPanel, "", G.panel, 4, 290, 216, 32);
    for (int w = 1; w <= kWords; ++w) {
      const char* parent = w <= kRows ? G.rowsPanel : w == kSpreadWord ? G.spreadPanel : G.globalPanel;
      // Rows run from 4 to 172 in steps of 24, which leaves 196 free for the Reset button below
      // them.
      const int top = w <= kRows ? 4 + 24 * (w - 1) : 5;
      if (w <= kRows) add(ckLabel, Control_Name("Label", g, w), kRowCaptions[w - 1], parent, 4, top + 3, 56, 16);
      add(ckSpeedButton, Control_Name("Down", g, w), "<", parent, 62, top, 22, 21);
      static_cast<TEdit*>(add(ckEdit, Control_Name("Edit", g, w), "", parent, 86, top, 56, 21))->SetMaxLength(6);
      add(ckSpeedButton, Control_Name("Up", g, w), ">", parent, 144, top, 22, 21);
      // Table and word are copied into the handler, as the loop variables are gone when the click
      // comes.
      Find<TSpeedButton>(Control_Name("Down", g, w).c_str())->OnClick = [this, g, w](TObject*) { StepClick(g, w, false); };
      Find<TSpeedButton>(Control_Name("Up", g, w).c_str())->OnClick = [this, g, w](TObject*) { StepClick(g, w, true); };
    }
    // Makes one button per group, named stem plus group number such as "Reset2", that calls the
    // given method with its table. Topic and method are copied into the click handler because they
    // end with this call.
    auto button = [&](const char* stem, int topic, void (TDxfSegmentsDialog::*act)(int), const char* parent,
                      int top) {
      TControl* b = add(ckSpeedButton, stem + std::to_string(g), stem, parent, 4, top, 54, 21);
      b->OnClick = [this, v, g, topic, act](TObject*) {
        if (!Help_Takes_Click(*v, topic)) (this->*act)(g);
      };
    };
    button("Reset", 639, &TDxfSegmentsDialog::ResetClick, G.rowsPanel, 196);
    button("Spread", 640, &TDxfSegmentsDialog::SpreadClick, G.spreadPanel, 5);
    button("Global", 638, &TDxfSegmentsDialog::GlobalClick, G.globalPanel, 5);
  }
  Find<TSpeedButton>("OK")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicOk)) OKClick();
  };
  for (int t = 1; t <= 2; ++t)
    for (int w = 1; w <= kWords; ++w) {
      // Builds the name a message can use for the box, such as "the bevels' 90 Arc".
      const std::string label = std::string(t == 1 ? "the entities' " : "the bevels' ") +
                                (w <= kRows ? kRowCaptions[w - 1] : w == kSpreadWord ? "Spread" : "Global");
      Number_Box(this, Control_Name("Edit", t, w).c_str(), label.c_str(), Whole_At_Least(kLeastSegments));
    }
  Find<TSpeedButton>("Help")->OnClick = [v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicHelp)) v->Ui().MainForm_DoHelpContext(722);
  };
  TSpeedButton* toggle = Find<TSpeedButton>("ContextHelp");
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  // No refresh callback is passed: the form has no check boxes or radio buttons that a help click
  // could flip.
  Wire_Context_Help(this, *v, nullptr);
  Keep_Form_On_Monitor(this, &monitorData, &designHeight, &designWidth);
  Form_Setup();
}

TEdit* TDxfSegmentsDialog::Box(int table, int word) { return Find<TEdit>(Control_Name("Edit", table, word).c_str()); }

// Loads both tables through ResetClick, then applies fonts and button edges. The design size is
// taken last, from the finished form.
void TDxfSegmentsDialog::Form_Setup() {
  TVexaBase* v = vexa;
  v->errorCount = 0;
  v->viewAbort = 0;
  ResetClick(1);
  ResetClick(2);
  AssignFont();
  SetButtonLook();
  designHeight = Height();
  designWidth = Width();
}

// Refills all ten boxes of one table from the stored values, dropping whatever was typed or
// stepped since; the other table is untouched.
void TDxfSegmentsDialog::ResetClick(int table) {
  const int* words = vexa->arcSegments[table - 1];
  for (int w = 1; w <= kWords; ++w) Box(table, w)->SetText(std::to_string(words[w - 1]).c_str());
}

// Moves one box by 1. An empty box becomes 3 with either arrow: up counts from 2, down from 4.
void TDxfSegmentsDialog::StepClick(int table, int word, bool up) {
  if (Help_Takes_Click(*vexa, up ? 641 : 636)) return;
  TEdit* box = Box(table, word);
  // Widened so the arrows never wrap a 32-bit count.
  long long value = User_Integer(box->Text(), up ? kUpFallback : kDownFallback);
  value += up ? 1 : -1;
  // Stepping down stops at the lowest count: 3 goes to 2 and is set back to 3.
  if (!up && value < kLeastSegments) value = kLeastSegments;
  if (value > INT32_MAX) value = INT32_MAX;
  box->SetText(std::to_string(value).c_str());
}

// Treats the spread value as the count for a full circle and gives each row its share by sweep,
// rounded down. With 36 the rows become 4, 9, 13, 18, 22, 27, 31 and 36; with 16 the first row
// would be 2 and is raised to 3.
void TDxfSegmentsDialog::SpreadClick(int table) {
  double s = 0;
  if (!Take_Typed(this, Control_Name("Edit", table, kSpreadWord).c_str(), s)) return;
  // A row is never filled with fewer segments than OK takes.
  for (int k = 1; k <= kRows; ++k)
    Box(table, k)->SetText(std::to_string(std::max<long long>(kLeastSegments, static_cast<long long>(s) * k / kRows)).c_str());
}

// Puts the same count in all eight rows whatever their sweep: 12 fills the 45 Arc row and the 360
// Arc row alike. The table's own spread and global boxes keep their text.
void TDxfSegmentsDialog::GlobalClick(int table) {
  double g = 0;
  if (!Take_Typed(this, Control_Name("Edit", table, kGlobalWord).c_str(), g)) return;
  for (int k = 1; k <= kRows; ++k) Box(table, k)->SetText(std::to_string(static_cast<long long>(g)).c_str());
}

// Works in two passes through a local copy, so one bad box in either table leaves both stored
// tables unchanged.
bool TDxfSegmentsDialog::GetSegments() {
  TVexaBase* v = vexa;
  TTypedBoxes typed(this);
  int words[2][kWords];
  for (int t = 1; t <= 2; ++t)
    for (int w = 1; w <= kWords; ++w) words[t - 1][w - 1] = typed.Whole(Control_Name("Edit", t, w).c_str());
  if (typed.Refused()) return false;
  for (int t = 0; t < 2; ++t)
    for (int w = 0; w < kWords; ++w) v->arcSegments[t][w] = words[t][w];
  return true;
}

void TDxfSegmentsDialog::OKClick() {
  // After a refusal the dialog stays open with the typed values still in the boxes.
  if (GetSegments()) SetModalResult(mrOk);
}

// Covers the edit boxes only: rows give topic 637, spread and global give 1712, and any other
// window returns -1. The buttons pass their own topics to Help_Takes_Click.
int TDxfSegmentsDialog::ContextSensitiveHelp(int message, HWND window) {
  int topic = -1;
  for (int t = 1; t <= 2; ++t)
    for (int w = 1; w <= kWords; ++w)
      if (Box(t, w)->Handle() == window) topic = w <= kRows ? 637 : 1712;
  if (topic > 0 && !vexa->customiseMode && message == WM_LBUTTONUP) DoContextSensitiveHelp(topic);
  return topic;
}

void TDxfSegmentsDialog::DoContextSensitiveHelp(int topic) {
  if (vexa->helpMode) vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
}

// Each font is optional; where one is null, the controls concerned keep the font they have.
void TDxfSegmentsDialog::AssignFont() {
  TVexaBase* v = vexa;
  if (v->dialogFont) Font()->SetName(v->dialogFont->name);
  for (int t = 1; t <= 2; ++t) {
    for (int w = 1; w <= kWords && v->accentFont; ++w)
      for (const char* stem : {"Down", "Up"}) Find<TControl>(Control_Name(stem, t, w).c_str())->Font()->SetName(v->accentFont->name);
    for (const char* stem : {"Reset", "Spread", "Global"})
      if (v->accentUnderlineFont)
        Find<TControl>((stem + std::to_string(t)).c_str())->Font()->SetName(v->accentUnderlineFont->name);
  }
}

// Picture buttons and text buttons follow separate settings; a button is flat when edges are
// switched off for its group.
void TDxfSegmentsDialog::SetButtonLook() {
  TVexaBase* v = vexa;
  for (const char* b : {"OK", "Help", "ContextHelp"}) Find<TSpeedButton>(b)->SetFlat(!v->set.look.imageButtonEdges);
  for (int t = 1; t <= 2; ++t) {
    for (int w = 1; w <= kWords; ++w)
      for (const char* stem : {"Down", "Up"}) Find<TSpeedButton>(Control_Name(stem, t, w).c_str())->SetFlat(!v->set.look.textButtonEdges);
    for (const char* stem : {"Reset", "Spread", "Global"})
      Find<TSpeedButton>((stem + std::to_string(t)).c_str())->SetFlat(!v->set.look.textButtonEdges);
  }
}
