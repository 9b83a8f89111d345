/*
 * Shows the DXF header variables page by page, with a mark for picking a variable and cells for
 * editing its value. Edits go to workHeader and workSelect, copies of what TRwdxf holds; OK copies
 * them back and Cancel drops them. The rows are a fixed set of controls that SwitchSelectBlocks
 * refills from selectTop to selectBottom. Before a page is left, its marks and then its cells must
 * be read back, and a refused number keeps the user on the page. The marks end up in headerSelect,
 * which the DXF writer consults for its HEADER section.
 */
#include "formats/dxf/forms/dxfheader_dialog.h"

#include <climits>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/vexabase.h"
#include "formats/dxf/rwdxf.h"
#include "io/forms/form_common.h"
#include "model/model_part.h"
#include "platform/rtl/formatfloat.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"

namespace {
// Must stay the same number as kSelectHeader in the DXF to DXF dialog, which sets it before
// opening this one.
constexpr int kHeaderSelectKind = 8;
constexpr int kTextLength = 79;
// Columns count from 1. Columns 2, 3 and 4, used by number below, hold X, Y and Z, and a single
// real goes into column 2.
constexpr int kTextColumn = 1, kIntColumn = 5;

// Reals as shown to the user: up to 15 significant digits, the user's decimal mark.
std::string Show_Real(double value) {
  // The longest result, with sign, 15 digits, point and a three-digit exponent, is 22 characters,
  // so 40 are enough. %g drops trailing zeros: 2.5 shows as "2.5", or "2,5" where the decimal mark
  // is a comma.
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", value);
  std::string s = text;
  for (char& c : s)
    if (c == '.') c = UserFormatSettings().DecimalSeparator;
  return s;
}
}  // namespace

IVexaForm* Make_DxfHeader_Form(int) { return new TDxfHeaderDialog(Application); }

void Register_DxfHeader_Form() {
  RegisterDialogForm("DxfHeaderDlg", Make_DxfHeader_Form);
}

TDxfHeaderDialog::TDxfHeaderDialog(TComponent* owner) : TVexaDialog<IDxfHeaderDialog>(owner) {
  TVexaBase* v = vexa;
  SetName("DxfHeaderDialog");
  SetCaption("DXF Header");
  SetBorderIcons(0);
  SetBounds(0, 0, 625, 390);
  BuildControls(this, {
      {ckPanel, "Panel1", "", "", "", 4, 4, 617, 330},
      {ckPanel, "Panel2", "", "", "", 4, 338, 617, 48},
      {ckSpeedButton, "Backward", "<", "", "Panel2", 8, 10, 30, 28},
      {ckSpeedButton, "Forward", ">", "", "Panel2", 42, 10, 30, 28},
      {ckSpeedButton, "Reset", "Reset", "", "Panel2", 90, 10, 60, 28},
      {ckSpeedButton, "Check", "Check", "", "Panel2", 154, 10, 60, 28},
      {ckSpeedButton, "Clear", "Clear", "", "Panel2", 218, 10, 60, 28},
      {ckSpeedButton, "OK", "OK", "", "Panel2", 340, 8, 60, 32},
      {ckSpeedButton, "Help", "", "", "Panel2", 404, 8, 60, 32},
      {ckSpeedButton, "Cancel", "", "", "Panel2", 468, 8, 60, 32},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "Panel2", 540, 8, 40, 32},
  });
  // Columns 1 (text) and 2..4 (numbers) overlap; column 5 stands where 2 does.
  static const int kLeft[kColumns] = {190, 190, 307, 424, 190}, kWidth[kColumns] = {402, 113, 113, 113, 85};
  // Creates a check box and a full set of cells per row, 32 pixels apart, all hidden. Which cells
  // appear is settled later, by the kind of variable the row shows.
  for (int r = 0; r < kPageRows; ++r) {
    const int top = 6 + 32 * r;
    TControl* box = CreateControl(ckCheckBox, this);
    box->SetName(("Check" + std::to_string(r + 1)).c_str());
    box->SetParent(Find<TWinControl>("Panel1"));
    box->SetCaption(std::to_string(r + 1).c_str());
    box->SetBounds(8, top + 2, 176, 17);
    box->Hide();
    // pageChecked follows the box except in help mode, so it still holds the true mark when
    // Set_All_Radio_Buttons undoes a help click.
    box->OnClick = [this, v, r](TObject*) {
      if (!v->helpMode) pageChecked[r] = RowBox(r)->Checked() ? 1 : 0;
    };
    for (int c = 0; c < kColumns; ++c) {
      TControl* edit = CreateControl(ckEdit, this);
      // Numbers run through the rows: with five columns, the third cell of the second row (r = 1,
      // c = 2) is Edit8. Form_Setup finds the cells by these numbers.
      edit->SetName(("Edit" + std::to_string(kColumns * r + c + 1)).c_str());
      edit->SetParent(Find<TWinControl>("Panel1"));
      edit->SetBounds(kLeft[c], top, kWidth[c], 21);
      edit->Hide();
    }
  }
  auto action = [this, v](const char* name, int topic, auto act) {
    Find<TSpeedButton>(name)->OnClick = [this, v, topic, act](TObject*) {
      if (v->helpMode) return DoContextSensitiveHelp(topic);
      if (!v->customiseMode) act();
    };
  };
  action("Forward", 437, [this] { ForwardClick(); });
  action("Backward", 434, [this] { BackwardClick(); });
  action("Reset", 438, [this] { ResetClick(); });
  // Check and Clear change the marks of the page on show, not those of the whole header.
  action("Check", 435, [this] { SetCheck_All(1); });
  action("Clear", 436, [this] { SetCheck_All(0); });
  action("OK", kTopicOk, [this] { OKClick(); });
  action("Cancel", kTopicCancel, [this] { SetModalResult(mrCancel); });
  action("Help", kTopicHelp, [v] { v->Ui().MainForm_DoHelpContext(695); });
  TSpeedButton* toggle = Find<TSpeedButton>("ContextHelp");
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  Wire_Context_Help(this, *v, [this] { Set_All_Radio_Buttons(); });
  Form_Setup();
}

TEdit* TDxfHeaderDialog::Cell(int row, int column) {
  // Rows count from 0 and columns from 1: Cell(1, 3) is index 5 + 3 - 1 = 7, which holds Edit8.
  return static_cast<TEdit*>(pageControls[kColumns * row + column - 1]);
}
TCheckBox* TDxfHeaderDialog::RowBox(int row) {
  // The check boxes lie behind the cells of all rows in the same array.
  return static_cast<TCheckBox*>(pageControls[kPageRows * kColumns + row]);
}

void TDxfHeaderDialog::Form_Setup() {
  TVexaBase* v = vexa;
  TRwdxf* dxf = rwdxf;
  // Must come first, since Cell and RowBox read pageControls.
  for (int i = 0; i < kPageRows * kColumns; ++i)
    pageControls[i] = Find<TControl>(("Edit" + std::to_string(i + 1)).c_str());
  for (int r = 0; r < kPageRows; ++r)
    pageControls[kPageRows * kColumns + r] = Find<TControl>(("Check" + std::to_string(r + 1)).c_str());
  for (int r = 0; r < kPageRows; ++r) Cell(r, kTextColumn)->SetMaxLength(kTextLength);
  // The caller has the selection kind set; paging depends on it.
  v->Model().selectKind = kHeaderSelectKind;
  // Has to run before the page bounds are read below.
  v->Model().Set_Select_Indexes();
  v->errorCount = 0;
  v->viewAbort = 0;
  const tag_OBJECT_DATA* m = v->currentModel;
  // Boxes are shown here once and not again: paging moves both bounds but keeps the number of rows
  // on the page.
  for (int r = 0; r <= m->selectBottom - m->selectTop && r < kPageRows; ++r) RowBox(r)->Show();
  // From here on the user edits copies. The marks are copied for the whole header, since OK writes
  // them all back.
  dxf->Transfer_DXF_Header(&workHeader, &dxf->header);
  for (int i = 0; i < kDxfHeaderRows; ++i) workSelect[i] = dxf->headerSelect[i];
  SwitchSelectBlocks();
  Set_All_Radio_Buttons();
  if (v->dialogFont) Font()->SetName(v->dialogFont->name);
  if (v->accentFont)
    for (const char* b : {"Backward", "Forward"}) Find<TControl>(b)->Font()->SetName(v->accentFont->name);
  if (v->accentUnderlineFont)
    for (const char* b : {"Reset", "Check", "Clear"}) Find<TControl>(b)->Font()->SetName(v->accentUnderlineFont->name);
  for (const char* b : {"OK", "Help", "Cancel", "ContextHelp"}) Find<TSpeedButton>(b)->SetFlat(!v->set.look.imageButtonEdges);
  for (const char* b : {"Backward", "Forward", "Reset", "Check", "Clear"})
    Find<TSpeedButton>(b)->SetFlat(!v->set.look.textButtonEdges);
}

// Puts the rows from selectTop to selectBottom on screen. Marks come from workSelect, so boxes
// changed since the last ReadCheck_All are overwritten.
void TDxfHeaderDialog::SwitchSelectBlocks() {
  TVexaBase* v = vexa;
  const tag_OBJECT_DATA* m = v->currentModel;
  for (int i = m->selectTop; i <= m->selectBottom; ++i) {
    const int r = i - m->selectTop;
    pageChecked[r] = workSelect[i] ? 1 : 0;
    RowBox(r)->SetChecked(pageChecked[r] != 0);
    RowBox(r)->SetCaption(rwdxf->headerNames[i] ? rwdxf->headerNames[i] : "");
  }
  // The last page starts at total minus page size. With 25 rows and pages of 10, Forward shows
  // while selectTop is below 15.
  Find<TControl>("Forward")->SetVisible(m->selectTotal > m->selectPageSize &&
                                        m->selectTop < m->selectTotal - m->selectPageSize);
  // The first page starts at row 1, not 0, so Backward is hidden there.
  Find<TControl>("Backward")->SetVisible(m->selectBottom >= m->selectPageSize && m->selectTop != 1);
  SetHeaderSelection();
}

void TDxfHeaderDialog::SetHeaderSelection() {
  TVexaBase* v = vexa;
  TRwdxf* dxf = rwdxf;
  const tag_OBJECT_DATA* m = v->currentModel;
  tag_DXF_HEADER_ATTRIBUTE value{};
  for (int i = m->selectTop; i <= m->selectBottom; ++i) {
    const int r = i - m->selectTop;
    dxf->Get_DXF_Header_Value(&workHeader, i, &value);
    // The row may have shown another kind of variable on the page before, so its cells are all
    // hidden first and then just the needed ones come back.
    for (int c = 1; c <= kColumns; ++c) Cell(r, c)->Hide();
    // A cell's kind follows the variable its row shows on this page.
    const std::string name = dxf->headerNames[i] ? dxf->headerNames[i] : "";
    auto put = [&](int column, const std::string& text, const char* axis = "") {
      TEdit* cell = Cell(r, column);
      cell->SetText(text.c_str());
      cell->Show();
      const std::string label = name + axis;
      if (column == kTextColumn)
        Text_Box(this, cell->Name().c_str());
      else
        Number_Box(this, cell->Name().c_str(), label.c_str(),
                   column == kIntColumn ? Whole_From(INT_MIN, INT_MAX) : Any_Number());
    };
    switch (Dxf_Header_Kind(dxf->headerCodes[i])) {
      case DxfHeaderKind::Text: put(kTextColumn, value.text.c_str()); break;
      case DxfHeaderKind::Int: put(kIntColumn, std::to_string(value.value)); break;
      case DxfHeaderKind::Real: put(2, Show_Real(value.real)); break;
      // A 3D point adds the Z cell and then shares the X and Y cells with the 2D case.
      case DxfHeaderKind::Point3: put(4, Show_Real(value.xyz[2]), " Z"); [[fallthrough]];
      case DxfHeaderKind::Point2:
        put(2, Show_Real(value.xyz[0]), " X");
        put(3, Show_Real(value.xyz[1]), " Y");
        break;
      case DxfHeaderKind::None: break;
    }
  }
}

// Returns false if a typed number was refused. Nothing is stored in that case, so workHeader never
// holds half a page, and the callers stay where they are.
bool TDxfHeaderDialog::GetHeaderSelection() {
  TVexaBase* v = vexa;
  TRwdxf* dxf = rwdxf;
  const tag_OBJECT_DATA* m = v->currentModel;
  // The page's cells are all read before any value is set.
  TTypedBoxes typed(this);
  std::vector<std::pair<int, tag_DXF_HEADER_ATTRIBUTE>> values;
  for (int i = m->selectTop; i <= m->selectBottom; ++i) {
    const int r = i - m->selectTop;
    tag_DXF_HEADER_ATTRIBUTE value{};
    auto real = [&](int column) { return typed.Number(Cell(r, column)->Name().c_str()); };
    switch (Dxf_Header_Kind(dxf->headerCodes[i])) {
      case DxfHeaderKind::Text: value.text = Cell(r, kTextColumn)->Text().c_str(); break;
      case DxfHeaderKind::Int: value.value = typed.Whole(Cell(r, kIntColumn)->Name().c_str()); break;
      case DxfHeaderKind::Real: value.real = real(2); break;
      case DxfHeaderKind::Point3: value.xyz[2] = real(4); [[fallthrough]];
      case DxfHeaderKind::Point2:
        value.xyz[0] = real(2);
        value.xyz[1] = real(3);
        break;
      // A row without a value is skipped before push_back, so no empty value is set for it.
      case DxfHeaderKind::None: continue;
    }
    values.push_back({i, value});
  }
  if (typed.Refused()) return false;
  for (auto& [i, value] : values) dxf->Set_DXF_Header_Value(&workHeader, i, &value);
  return true;
}

// The paging and OK handlers call this before GetHeaderSelection, so the marks are kept even when
// a number is refused.
void TDxfHeaderDialog::ReadCheck_All() {
  const tag_OBJECT_DATA* m = vexa->currentModel;
  for (int r = 0; r <= m->selectBottom - m->selectTop; ++r) workSelect[m->selectTop + r] = RowBox(r)->Checked() ? 1 : 0;
}

// Sets the copy, the page's mirror and the box together. If one were left out, the next page turn
// or help click would bring the old mark back.
void TDxfHeaderDialog::SetCheck_All(int value) {
  const tag_OBJECT_DATA* m = vexa->currentModel;
  for (int i = m->selectTop; i <= m->selectBottom; ++i) {
    workSelect[i] = value;
    pageChecked[i - m->selectTop] = value;
    RowBox(i - m->selectTop)->SetChecked(value != 0);
  }
}

void TDxfHeaderDialog::Set_All_Radio_Buttons() {
  for (int r = 0; r < kPageRows; ++r) RowBox(r)->SetChecked(pageChecked[r] != 0);
}

void TDxfHeaderDialog::ForwardClick() {
  tag_OBJECT_DATA* m = vexa->currentModel;
  ReadCheck_All();
  if (!GetHeaderSelection()) return;
  // With 25 rows and pages of 10, the pages are 1 to 10 and 11 to 20. The next step gives 21 to
  // 30, which passes the end and is pulled back to 15 to 24.
  m->selectTop += m->selectPageSize;
  m->selectBottom += m->selectPageSize;
  // The last page is a full one and overlaps the page before.
  if (m->selectBottom >= m->selectTotal) {
    m->selectTop = m->selectTotal - m->selectPageSize;
    m->selectBottom = m->selectTotal - 1;
  }
  SwitchSelectBlocks();
}

void TDxfHeaderDialog::BackwardClick() {
  tag_OBJECT_DATA* m = vexa->currentModel;
  ReadCheck_All();
  if (!GetHeaderSelection()) return;
  // From 15 to 24 the step gives 5 to 14. From there a full step would go below 0, so the page
  // becomes 0 to 9 and is then moved to 1 to 10 by the test below.
  if (m->selectTop < m->selectPageSize) {
    m->selectTop = 0;
    m->selectBottom = m->selectPageSize - 1;
  } else {
    m->selectTop -= m->selectPageSize;
    m->selectBottom -= m->selectPageSize;
  }
  // Row 0 is the section end and never shown.
  if (m->selectTop == 0) {
    m->selectTop = 1;
    // The bottom moves along with the top to keep the page full. When one page holds the whole
    // table there is no further row to move to, so it stays.
    if (m->selectPageSize < kDxfHeaderRows) ++m->selectBottom;
  }
  SwitchSelectBlocks();
}

// Takes the values of this page back from TRwdxf's header; other pages keep their edits. Marks are
// not read first, so boxes changed since the page was shown return to the state in workSelect.
void TDxfHeaderDialog::ResetClick() {
  TRwdxf* dxf = rwdxf;
  const tag_OBJECT_DATA* m = vexa->currentModel;
  tag_DXF_HEADER_ATTRIBUTE value{};
  for (int i = m->selectTop; i <= m->selectBottom; ++i) {
    dxf->Get_DXF_Header_Value(&dxf->header, i, &value);
    dxf->Set_DXF_Header_Value(&workHeader, i, &value);
  }
  SwitchSelectBlocks();
}

void TDxfHeaderDialog::OKClick() {
  TRwdxf* dxf = rwdxf;
  ReadCheck_All();
  // A refused number keeps the dialog open, and TRwdxf is not touched until the last page has been
  // read without refusal.
  if (!GetHeaderSelection()) return;
  dxf->Transfer_DXF_Header(&dxf->header, &workHeader);
  for (int i = 0; i < kDxfHeaderRows; ++i) dxf->headerSelect[i] = workSelect[i];
  SetModalResult(mrOk);
}

int TDxfHeaderDialog::ContextSensitiveHelp(int message, HWND window) {
  int topic = -1;
  // Cells and check boxes share one help topic. For other windows the result is -1, and no help is
  // shown.
  for (TControl* c : pageControls)
    if (c && static_cast<TWinControl*>(c)->Handle() == window) topic = 1712;
  if (topic > 0 && !vexa->customiseMode && message == WM_LBUTTONUP) DoContextSensitiveHelp(topic);
  return topic;
}

void TDxfHeaderDialog::DoContextSensitiveHelp(int topic) {
  TVexaBase* v = vexa;
  if (!v->helpMode) return;
  v->Ui().MainForm_DoContextSensitiveHelp(topic);
  // A click on a check box flips it even in help mode, so the boxes are set again from
  // pageChecked.
  Set_All_Radio_Buttons();
}
