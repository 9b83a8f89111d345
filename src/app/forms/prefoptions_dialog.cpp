/*
 * Builds the eight-page options form from tables, in which a row gives a control its name,
 * caption, parent and setting. Build lays out the controls, Bind attaches the handlers and
 * Form_Setup fills in the current values. Check boxes and text modes have copies, checkCopy and
 * textModeCopy, which restore the controls after a click in help mode; typed numbers and font
 * names stay in their boxes until OK. The dialog font is different: its changes apply at once, and
 * Cancel puts back the values saved in cancelFont.
 */
#include "app/forms/prefoptions_dialog.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/dialogs_part.h"
#include "app/forms/prefoptions_tables.h"
#include "app/settings.h"
#include "app/ui_bridge.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "io/forms/form_common.h"
#include "mainwindow/gl_bridge.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "ui/forms/form_fit.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/my_font.h"
#include "ui/ui_part.h"

using namespace prefoptions;

namespace {
// The position is the page number: it pairs with kPages when the tabs are built and is the index
// kept in page, so the order must match both that table and kGeneralPage.
const char* const kSheets[8] = {"ColorsSheet", "FilesSheet",    "GeneralSheet", "ImportSheet",
                                "MenusSheet",  "MessagesSheet", "ViewerSheet",  "ExportSheet"};

// The groups of each page, in their page's columns below the page's own
// rows; each as tall as its rows.
enum TColumn { kLeft, kRight, kFull };
struct TGroupRow {
  const char* name;
  const char* caption;
  const char* parent;
  TColumn column;
};
// Order matters within a page: each group goes below the earlier ones of its column, so FontGroup
// stands under TriQuadGroup and MonitorGroup under SmoothingGroup.
const TGroupRow kGroups[] = {
    {"TriQuadGroup", "Triangles To Quads", "GeneralSheet", kLeft},
    {"SmoothingGroup", "Calculating Smoothing Normals", "GeneralSheet", kRight},
    {"FontGroup", "Font", "GeneralSheet", kLeft},
    {"MonitorGroup", "On Startup Place Window On Primary Monitor", "GeneralSheet", kRight},
    {"AddFileGroup", "Add File", "ImportSheet", kLeft},
    {"VrmlLightsGroup", "VRML Lights", "ImportSheet", kRight},
    {"DxfTextGroup", "DXF", "ImportSheet", kLeft},
    {"VrmlTextGroup", "VRML 2 (97) Text", "ImportSheet", kRight},
    {"Vrml97Group", "VRML 2 (97)", "ImportSheet", kLeft},
    {"DialogButtonsGroup", "Dialog Boxes and Tool Palette", "MenusSheet", kFull},
    {"ToolbarsGroup", "Toolbars", "MenusSheet", kFull},
    {"MessagesGroup", "Select Messages To Display", "MessagesSheet", kFull},
    {"PrecisionGroup", "Precision", "ExportSheet", kLeft},
};

// The dialog's measures: a page's client, its two columns.
constexpr int kPageWidth = 664, kSheetWidth = kPageWidth - 8, kGap = 8;
// Three gaps are taken off, left, between and right: (656 - 24) / 2 = 316, so the right column
// runs from 332 to 648.
constexpr int kColumnWidth = (kSheetWidth - 3 * kGap) / 2;
constexpr int kRowGap = 6, kGroupTop = 20, kSheetTop = 8;

// The image buttons and the text buttons, for the flat or raised look.
const char* const kImageButtons[] = {"OK",
                                     "Help",
                                     "Cancel",
                                     "ContextHelp",
                                     "SelectFont",
                                     "ResetTriQuadNormalAngle",
                                     "ResetTriQuadEdgeAngle",
                                     "ResetHardAngle",
                                     "ResetSoftAngle",
                                     "ColorPicker",
                                     "SelectDxfFont",
                                     "SelectVrmlFontSerif",
                                     "SelectVrmlFontSans",
                                     "SelectVrmlFontTypewriter"};
// The buttons that take the core's button font.
const char* const kFontButtons[] = {"SelectFont", "ResetTriQuadNormalAngle", "ResetTriQuadEdgeAngle", "ResetHardAngle",
                                    "ResetSoftAngle"};

// Rows are stacked per parent, each as wide as its parent allows; the
// messages go in two columns.
class TStack {
public:
  // The messages are counted before any is placed, because Place has to know where the first
  // column ends.
  explicit TStack(TForm* form) : form_(form) {
    for (const TCheckRow& c : kChecks) messages_ += std::string(c.parent) == "MessagesGroup";
  }
  // The top of the parent's next row.
  int& Top(const char* parent) {
    // A new key starts at 0, which stands for a parent without rows yet; its first row goes at 20
    // when the name contains Group and at 8 otherwise. The returned reference lets Place move the
    // position on, and it stays valid because std::map does not move its values on insertion.
    int& y = next_[parent];
    if (!y) y = std::string(parent).find("Group") != std::string::npos ? kGroupTop : kSheetTop;
    return y;
  }
  // A left or width of 0 asks for the default: 8 for the left, and for the width all the room up
  // to 8 before the parent's right edge. The top and height in def are overwritten. The parent
  // must already exist, as its width is read here.
  void Place(TControlDef def, int height = 17) {
    int& y = Top(def.parent);
    const TControl* parent = form_->Find<TControl>(def.parent);
    def.left = def.left ? def.left : 8;
    def.top = y;
    int room = parent->Width() - def.left - 8;
    if (std::string(def.parent) == "MessagesGroup") {
      room = (parent->Width() - 24) / 2;
      // The first column takes the larger half. With 5 messages the split is at (5 + 1) / 2 = 3:
      // the first three stand at 20, 43 and 66, and the fourth finds y at 89, which is saved so
      // that the last two are moved back up to 20 and 43.
      if (placedMessages_++ == (messages_ + 1) / 2) secondColumnTop_ = y;
      if (secondColumnTop_) {
        def.left += room + 8;
        def.top = kGroupTop + (y - secondColumnTop_);
      }
    }
    if (!def.width) def.width = room;
    def.height = height;
    BuildControls(form_, {def});
    y += height + kRowGap;
    // In the two-column group y runs on past both columns and says nothing of the real height, so
    // the largest bottom edge is kept apart for sizing the group.
    int& bottom = bottom_[def.parent];
    bottom = std::max(bottom, def.top + height);
  }
  // The bottom of the parent's rows (the top of the first when it has none).
  int Bottom(const char* parent) {
    auto it = bottom_.find(parent);
    return it == bottom_.end() ? Top(parent) : it->second;
  }

private:
  TForm* form_;
  std::map<std::string, int> next_, bottom_;
  int messages_ = 0, placedMessages_ = 0, secondColumnTop_ = 0;
};

// Edits stand to the right of the widest label of their parent.
int Label_Column(TForm* form, const char* parent, const char* suffix) {
  // Only labels directly on the parent whose names end in the suffix count; with none, the column
  // falls to 8.
  int right = 0;
  for (int i = 0; i < form->ComponentCount(); ++i) {
    auto* label = dynamic_cast<TLabel*>(form->Components(i));
    if (!label || label->Parent()->Name() != parent) continue;
    const std::string name = label->Name().str();
    if (name.size() > std::strlen(suffix) && name.compare(name.size() - std::strlen(suffix), std::string::npos, suffix) == 0)
      right = std::max(right, label->Left() + label->Width());
  }
  return right + 8;
}
}  // namespace

IVexaForm* Make_PrefOptions_Form(int) { return new TPrefOptionsDialog(Application); }

void Register_PrefOptions_Form() {
  RegisterDialogForm("PrefOptionsDlg", Make_PrefOptions_Form);
}

TPrefOptionsDialog::TPrefOptionsDialog(TComponent* owner) : TVexaDialog<IPrefOptionsDialog>(owner) {
  SetName("PrefOptionsDialog");
  SetCaption("Preferences: Options");
  SetBorderIcons(0);
  // Bind and Form_Setup look the controls up by name, so Build has to run first.
  Build();
  Bind();
  Form_Setup();
}

void TPrefOptionsDialog::Build() {
  BuildControls(this, {{ckPageControl, "PageControl1", "", "", "", 8, 8, kPageWidth, 444}});
  for (int p = 0; p < 8; ++p) BuildControls(this, {{ckTabSheet, kSheets[p], kPages[p], "", "PageControl1"}});
  // The position and the height of 100 are provisional until the rows are in, but the width must
  // be right already because Place fits the rows to it.
  for (const TGroupRow& g : kGroups)
    BuildControls(this, {{ckGroupBox, g.name, g.caption, "", g.parent, 0, 0,
                          g.column == kFull ? kSheetWidth - 2 * kGap : kColumnWidth, 100}});
  TStack stack(this);
  for (const TLaunchRow& l : kLaunches) {
    // Measured in bold because AssignFont may later give these buttons a bold accent font. A
    // caption 190 wide gets 214, one 150 wide gets the minimum of 200.
    TFont bold;
    bold.Assign(*Font());
    bold.SetStyle(fsBold);
    stack.Place({ckSpeedButton, l.name, l.caption, "", l.page, 8, 0, std::max(200, TextWidth(bold, l.caption) + 24)}, 24);
  }
  for (const TNumberRow& n : kNumbers) {
    // The top is read before Place moves it on, so the edit lands beside its label. Its left stays
    // 0 until all labels exist, since the widest one decides the column.
    const int top = stack.Top(n.parent);
    stack.Place({ckLabel, (std::string(n.name) + "Label").c_str(), n.label, "", n.parent, 8, 0, 150}, 21);
    BuildControls(this, {{ckEdit, n.name, "", "", n.parent, 0, top, 64, 21}});
  }
  for (const TNumberRow& n : kNumbers) Find<TControl>(n.name)->SetLeft(Label_Column(this, n.parent, "Label"));
  for (const TNumberRow& n : kNumbers) Number_Box(this, n.name, n.label, n.range);
  for (const TResetRow& r : kResets) {
    TControl* edit = Find<TControl>(r.number);
    const std::string parent = edit->Parent()->Name().str();
    BuildControls(this, {{ckSpeedButton, r.name, "", "Reset to default value", parent.c_str(),
                          edit->Left() + edit->Width() + 4, edit->Top() - 2, 24, 24}});
  }
  for (const TCheckRow& c : kChecks) {
    if (c.font) continue;
    stack.Place({ckCheckBox, c.name, c.caption, "", c.parent});
  }
  // The dialog font.
  stack.Place({ckEdit, "FontName", "", "", "FontGroup", 8, 0, 180}, 21);
  TControl* fontName = Find<TControl>("FontName");
  BuildControls(this, {{ckSpeedButton, "SelectFont", "", "Select font", "FontGroup", 196, fontName->Top() - 2, 28, 24}});
  stack.Place({ckEdit, "FontSize", "", "", "FontGroup", 8, 0, 40}, 21);
  for (const TCheckRow& c : kChecks)
    if (c.font) stack.Place({ckCheckBox, c.name, c.caption, "", c.parent, 8, 0, 120});
  stack.Place({ckPanel, "FontColor", "", "", "FontGroup", 8, 0, 60}, 21);
  BuildControls(this, {{ckSpeedButton, "ColorPicker", "", "Select font color", "FontGroup", 76,
                        Find<TControl>("FontColor")->Top() - 2, 28, 24}});
  Find<TEdit>("FontName")->SetReadOnly(true);
  Find<TEdit>("FontSize")->SetReadOnly(true);
  // Text of DXF and VRML files.
  for (const TTextModeRow& t : kTextModes) {
    const char* captions[3] = {"No Text", "Flat Text", "Extruded Text"};
    // The index i is also the stored mode: 0 none, 1 flat, 2 extruded; Bind and
    // Get_Data_From_Controls rely on the same order.
    for (int i = 0; i < 3; ++i) stack.Place({ckRadioButton, t.names[i], captions[i], "", t.group, 8, 0, 150});
  }
  for (const TFontNameRow& f : kFontNames) {
    const int top = stack.Top(f.parent);
    stack.Place({ckLabel, (std::string(f.edit) + "Label").c_str(), f.label, "", f.parent, 8, 0, 70}, 24);
    BuildControls(this, {{ckEdit, f.edit, "", "", f.parent, 0, top, 160, 21},
                         {ckSpeedButton, f.button, "", "Select font", f.parent, 0, top - 2, 28, 24}});
  }
  for (const TFontNameRow& f : kFontNames) {
    TControl* edit = Find<TControl>(f.edit);
    edit->SetLeft(Label_Column(this, f.parent, "Label"));
    Find<TControl>(f.button)->SetLeft(edit->Left() + edit->Width() + 4);
    Text_Box(this, f.edit);
  }
  // Each group as tall as its rows; the groups below their page's own rows,
  // in their columns.
  int pageBottom = 0;
  for (const char* sheet : kSheets) {
    int column[2] = {stack.Bottom(sheet) + kGap, stack.Bottom(sheet) + kGap};
    // Bottom returns the start of 8 for a page without rows of its own, so its groups begin there
    // and not one gap lower.
    if (stack.Bottom(sheet) <= kSheetTop) column[0] = column[1] = kSheetTop;
    for (const TGroupRow& g : kGroups) {
      if (std::string(g.parent) != sheet) continue;
      TGroupBox* box = Find<TGroupBox>(g.name);
      const int height = stack.Bottom(g.name) + kGap;
      // A full-width group starts below the longer column and then moves both columns on. A left
      // group at 8 and 90 high moves the left column to 8 + 90 + 8 = 106 and leaves the right one
      // alone.
      const int top = g.column == kFull ? std::max(column[0], column[1]) : column[g.column];
      box->SetBounds(g.column == kRight ? 2 * kGap + kColumnWidth : kGap, top, box->Width(), height);
      for (int c : {0, 1})
        if (g.column == kFull || g.column == c) column[c] = top + height + kGap;
    }
    pageBottom = std::max({pageBottom, column[0], column[1]});
  }
  TPageControl* pages = Find<TPageControl>("PageControl1");
  pages->SetHeight(pageBottom + TPageControl::kTabHeight + 4);
  const int buttons = pages->Top() + pages->Height() + kGap;
  BuildControls(this, {{ckSpeedButton, "OK", "OK", "Accept all changes and close this dialog box", "", 8, buttons, 60, 28},
                       {ckSpeedButton, "Help", "", "Help on the options", "", 72, buttons, 44, 28},
                       {ckSpeedButton, "Cancel", "", "Ignore changes and close this dialog box", "", 120, buttons, 56, 28},
                       {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "", 180, buttons, 30,
                        28}});
  SetClientWidth(kPageWidth + 2 * kGap);
  SetClientHeight(buttons + 28 + kGap);
  // Sized here because the click handlers and Set_Initial_CheckBox_State write by index and never
  // grow it.
  checkCopy.assign(kChecks.size(), 0);
}

void TPrefOptionsDialog::Bind() {
  TVexaBase* v = vexa;
  for (size_t i = 0; i < kChecks.size(); ++i) {
    const TCheckRow& row = kChecks[i];
    TCheckBox* box = Find<TCheckBox>(row.name);
    box->OnClick = [this, v, box, i, row](TObject*) {
      // A help-mode click changes no copy; the copies undo it later.
      if (v->helpMode) return;
      checkCopy[i] = box->Checked() ? 1 : 0;
      // The font check boxes write their setting at once and restyle the buttons; the others reach
      // the settings only at OK.
      if (row.font && v->dialogFont) {
        v->set.all.*row.setting = checkCopy[i];
        ApplyFont();
      }
    };
  }
  for (int g = 0; g < 2; ++g)
    for (int i = 0; i < 3; ++i) {
      TRadioButton* button = Find<TRadioButton>(kTextModes[g].names[i]);
      button->OnClick = [this, v, button, g, i](TObject*) {
        if (!v->helpMode && button->Checked()) textModeCopy[g] = i;
      };
    }
  for (const TLaunchRow& l : kLaunches) {
    auto command = l.command;
    Find<TSpeedButton>(l.name)->OnClick = [this, v, command](TObject*) {
      (v->Commands().*command)();
      if (v->helpMode)
        Set_All_Radio_Buttons();
      else
        BringToFront();
    };
  }
  for (const TResetRow& r : kResets) {
    const TResetRow* row = &r;
    Find<TSpeedButton>(r.name)->OnClick = [this, v, row](TObject*) {
      if (Blocked(row->topic)) return;
      // A reset row must name a number stored through field, not through intField. The default
      // goes into the field itself, and the four angle boxes are then printed again from the
      // fields.
      for (const TNumberRow& n : kNumbers)
        if (std::string(n.name) == row->number) *n.field(*v) = row->value;
      ShowTriQuadAngles();
      ShowSmoothingAngles();
    };
  }
  Find<TSpeedButton>("SelectFont")->OnClick = [this, v](TObject*) {
    if (Blocked(kTopicSelectFont) || !v->dialogFont) return;
    TFontChoice choice;
    choice.Name = v->dialogFont->GetName().c_str();
    choice.Size = v->dialogFont->GetSize();
    if (!Dialogs().PickFont(choice, 8, 10)) return;
    v->dialogFont->SetName(choice.Name.c_str());
    v->dialogFont->SetSize(choice.Size);
    v->dialogFont->ClearStyles();
    Find<TEdit>("FontName")->SetText(choice.Name);
    Find<TEdit>("FontSize")->SetText(std::to_string(choice.Size));
    ApplyFont();
  };
  Find<TSpeedButton>("ColorPicker")->OnClick = [this, v](TObject*) {
    if (Blocked(kTopicColorPicker) || !v->dialogFont) return;
    const int c = v->accentColour;
    // accentColour holds red in the low byte: 16711680 = 255 * 65536 unpacks to 0, 0, 255, pure
    // blue. picked starts as the present colour, which therefore stays if the box writes nothing.
    const uint8_t now[3] = {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)};
    uint8_t picked[3] = {now[0], now[1], now[2]};
    v->Dialogs().Do_ColorDialog(now, picked);
    v->accentColour = picked[0] + picked[1] * 256 + picked[2] * 65536;
    ApplyFont();
  };
  for (const TFontNameRow& f : kFontNames) {
    const TFontNameRow* row = &f;
    Find<TSpeedButton>(f.button)->OnClick = [this, row](TObject*) {
      if (Blocked(row->topic)) return;
      TEdit* edit = Find<TEdit>(row->edit);
      TFontChoice choice;
      // An empty box offers the row's fallback, the same name OK would store. The picked name
      // stays in the box until OK.
      choice.Name = edit->Text().str().empty() ? row->fallback : edit->Text().str();
      if (Dialogs().PickFont(choice, 8, 10)) edit->SetText(choice.Name);
    };
  }
  TPageControl* pages = Find<TPageControl>("PageControl1");
  pages->OnChange = [this, v, pages](TObject*) {
    // page still holds the sheet shown before the click, so help mode returns to it. A negative
    // index falls back to the general page.
    if (v->helpMode) return pages->SetActivePage(Find<TTabSheet>(kSheets[page]));
    page = pages->ActivePageIndex() < 0 ? kGeneralPage : pages->ActivePageIndex();
    Set_All_Radio_Buttons();
  };
  Find<TSpeedButton>("OK")->OnClick = [this](TObject*) {
    if (Blocked(kTopicOk)) return;
    if (Get_Data_From_Controls()) SetModalResult(mrOk);
  };
  Find<TSpeedButton>("Cancel")->OnClick = [this, v](TObject*) {
    if (Blocked(kTopicCancel)) return;
    // Puts back the font changes that took effect while the dialog was open. The old values must
    // be in place before Set_SpeedFonts rebuilds the button fonts from them.
    if (v->dialogFont) {
      v->dialogFont->SetName(cancelFont.name.c_str());
      v->dialogFont->SetSize(cancelFont.size);
      v->set.look.accentBold = cancelFont.bold;
      v->set.look.accentUnderline = cancelFont.underline;
      v->accentColour = cancelFont.colour;
      v->Set_SpeedFonts();
    }
    SetModalResult(mrCancel);
  };
  Find<TSpeedButton>("Help")->OnClick = [this, v](TObject*) {
    if (Blocked(kTopicHelp)) return;
    v->Ui().MainForm_DoHelpContext(78);
  };
  TSpeedButton* toggle = Find<TSpeedButton>("ContextHelp");
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  Wire_Context_Help(this, *v, [this] { Set_All_Radio_Buttons(); });
  Keep_Form_On_Monitor(this, &monitorData, &designHeight, &designWidth);
}

bool TPrefOptionsDialog::Blocked(int topic) {
  return Help_Takes_Click(*vexa, topic, [this] { Set_All_Radio_Buttons(); });
}

void TPrefOptionsDialog::Form_Setup() {
  TVexaBase* v = vexa;
  ShowNumber("FilmstripFPS");
  for (const char* n : {"VertOutPrecision", "NormOutPrecision", "UvOutPrecision", "AttrOutPrecision"}) ShowNumber(n);
  ShowTriQuadAngles();
  TGroupBox* font = Find<TGroupBox>("FontGroup");
  // Without a dialog font the whole group is hidden and cancelFont is not filled; Cancel tests the
  // same pointer before reading it.
  font->SetVisible(v->dialogFont != nullptr);
  if (v->dialogFont) {
    cancelFont = {v->dialogFont->GetName().c_str(), v->dialogFont->GetSize(), v->set.look.accentBold, v->set.look.accentUnderline,
                  v->accentColour};
    Find<TEdit>("FontName")->SetText(cancelFont.name);
    Find<TEdit>("FontSize")->SetText(std::to_string(cancelFont.size));
    Find<TPanel>("FontColor")->SetColor(v->accentColour);
  }
  for (int g = 0; g < 2; ++g) {
    // Any mode other than 0 and 1 counts as 2, so the copy is a valid index into the three button
    // names.
    const int mode = v->set.all.*kTextModes[g].setting;
    textModeCopy[g] = mode == 0 || mode == 1 ? mode : 2;
  }
  for (const TFontNameRow& f : kFontNames) Find<TEdit>(f.edit)->SetText((v->*f.setting).c_str());
  ShowSmoothingAngles();
  ShowNumber("VrmlLightsMergeDistance");
  Set_Initial_CheckBox_State();
  Set_All_Radio_Buttons();
  AssignFont();
  for (const char* b : kImageButtons) Find<TSpeedButton>(b)->SetFlat(!v->set.look.imageButtonEdges);
  for (const TLaunchRow& l : kLaunches) Find<TSpeedButton>(l.name)->SetFlat(!v->set.look.textButtonEdges);
  page = kGeneralPage;
  Find<TPageControl>("PageControl1")->SetActivePage(Find<TTabSheet>(kSheets[page]));
  designHeight = Height();
  designWidth = Width();
}

// A row with field is a floating-point value printed with its decimals, one without is a whole
// number in the settings. A name not in kNumbers changes nothing.
void TPrefOptionsDialog::ShowNumber(const char* name) {
  TVexaBase* v = vexa;
  for (const TNumberRow& n : kNumbers)
    if (std::string(n.name) == name)
      Find<TEdit>(name)->SetText(n.field ? v->FormatShowFloat(v->set.look.dropZerosDisplay, n.decimals, *n.field(*v)).c_str()
                                         : std::to_string(v->set.all.*n.intField));
}

void TPrefOptionsDialog::ShowTriQuadAngles() {
  ShowNumber("TriQuadNormalAngle");
  ShowNumber("TriQuadEdgeAngle");
}

void TPrefOptionsDialog::ShowSmoothingAngles() {
  ShowNumber("HardAngle");
  ShowNumber("SoftAngle");
}

void TPrefOptionsDialog::Set_Initial_CheckBox_State() {
  for (size_t i = 0; i < kChecks.size(); ++i) checkCopy[i] = vexa->set.all.*kChecks[i].setting ? 1 : 0;
}

void TPrefOptionsDialog::Set_All_Radio_Buttons() {
  for (size_t i = 0; i < kChecks.size(); ++i) Find<TCheckBox>(kChecks[i].name)->SetChecked(checkCopy[i] != 0);
  for (int g = 0; g < 2; ++g) Find<TRadioButton>(kTextModes[g].names[textModeCopy[g]])->SetChecked(true);
}

// The form and the pages take the dialog font's name alone, while the buttons take the accent font
// whole. Without a dialog font nothing changes, and without an accent font the buttons keep
// theirs.
void TPrefOptionsDialog::AssignFont() {
  TVexaBase* v = vexa;
  if (!v->dialogFont) return;
  Font()->SetName(v->dialogFont->name);
  Find<TPageControl>("PageControl1")->Font()->SetName(v->dialogFont->name);
  if (!v->accentFont || !v->accentFont->font) return;
  for (const TLaunchRow& l : kLaunches) Find<TSpeedButton>(l.name)->Font()->Assign(*v->accentFont->font);
  for (const char* b : kFontButtons) Find<TSpeedButton>(b)->Font()->Assign(*v->accentFont->font);
}

// The dialog font changed while the dialog is open: the button fonts are
// rebuilt and shown here at once.
void TPrefOptionsDialog::ApplyFont() {
  vexa->Set_SpeedFonts();
  AssignFont();
  Find<TPanel>("FontColor")->SetColor(vexa->accentColour);
}

bool TPrefOptionsDialog::Get_Data_From_Controls() {
  TVexaBase* v = vexa;
  TTypedBoxes typed(this);
  std::vector<double> values;
  // All numbers are read before any is stored, so a refused one returns with none of them written.
  // values follows the order of kNumbers, which the storing loop relies on.
  for (const TNumberRow& n : kNumbers) values.push_back(typed.Number(n.name));
  if (typed.Refused()) return false;
  for (const TCheckRow& c : kChecks)
    if (!c.font) v->set.all.*c.setting = Find<TCheckBox>(c.name)->Checked() ? 1 : 0;
  for (size_t i = 0; i < kNumbers.size(); ++i) {
    const TNumberRow& n = kNumbers[i];
    if (n.field)
      *n.field(*v) = values[i];
    else
      v->set.all.*n.intField = int(values[i]);
  }
  // Called after the loop, so that it finds the new filmstrip rate in the settings.
  SetFilmstripTimerInterval(*v);
  for (const TTextModeRow& t : kTextModes)
    v->set.all.*t.setting = Find<TRadioButton>(t.names[0])->Checked() ? 0 : Find<TRadioButton>(t.names[1])->Checked() ? 1 : 2;
  for (const TFontNameRow& f : kFontNames) {
    const std::string text = Find<TEdit>(f.edit)->Text().str();
    // An empty box stores the row's fallback instead of an empty name.
    v->*f.setting = text.empty() ? f.fallback : text.c_str();
  }
  return true;
}

void TPrefOptionsDialog::DoContextSensitiveHelp(int topic) {
  if (!vexa->helpMode) return;
  vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
  Set_All_Radio_Buttons();
}

// A null control gives -1. The topic is returned whatever the message is; help opens on the
// release of the left button and not in customise mode.
int TPrefOptionsDialog::ContextSensitiveHelp(int message, HWND window) {
  const TControl* control = static_cast<const TControl*>(window);
  const int topic = control ? HelpTopicOf(kHelp, kHelpCount, control->Name()) : -1;
  if (topic > 0 && message == WM_LBUTTONUP && !vexa->customiseMode) DoContextSensitiveHelp(topic);
  return topic;
}
