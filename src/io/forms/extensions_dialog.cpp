/*
 * Lets the user edit, a page at a time, the open and save patterns of the file kinds and two
 * attribute patterns. Form_Setup copies the core's patterns into the dialog's own arrays,
 * Show_Page puts one page of them into the boxes, and Take_Page reads the boxes back. A change of
 * page takes the old page before moving firstRow and shows the new one afterwards. The core's
 * patterns are written in OKClick alone, so Cancel drops all edits, including those made by Set
 * Defaults.
 */
#include "io/forms/extensions_dialog.h"
#include "app/dialogs_part.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"

#include "io/forms/form_common.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "app/vexabase.h"
#include "io/format_table.h"
#include "io/io_part.h"
#include "model/mystring.h"
#include "ui/help_topic_names.h"
#include "ui/ui_part.h"

namespace {

// The dialog's rows: every kind with a row name, by name.
int Extension_Row_Kind(int row) { return Extension_Dialog_Kinds()[row]; }

// Box names count from 1 and slots from 0, so Slot("InPat", 0) is "InPat1".
std::string Slot(const char* stem, int i) { return stem + std::to_string(i + 1); }

// The limits passed in, 39 and 19, leave one place for the terminating zero when OKClick stores
// the text.
std::string Cut(const String& text, size_t limit) {
  std::string s = text.str();
  if (s.size() > limit) s.resize(limit);
  return s;
}
}  // namespace

IVexaForm* Make_Extensions_Form(int) { return new TExtensionsDialog(Application); }

TExtensionsDialog::TExtensionsDialog(TComponent* owner) : TVexaDialog(owner) {
  TVexaBase* core = vexa;
  SetCaption("File Extensions");
  SetBounds(0, 0, 560, 420);
  BuildControls(this, {
      {ckLabel, "StaticText4", "File Type", "", "", 8, 8, 150, 16},
      {ckLabel, "StaticText1", "Open / Import", "", "", 166, 8, 200, 16},
      {ckLabel, "StaticText2", "Save / Export", "", "", 374, 8, 90, 16},
      {ckLabel, "StaticText3", "Attributes", "", "", 470, 8, 80, 16},
      {ckSpeedButton, "Backward", "<", "", "", 8, 340, 30, 25},
      {ckSpeedButton, "Forward", ">", "", "", 42, 340, 30, 25},
      {ckSpeedButton, "SetDefaults", "Set Defaults", "", "", 80, 340, 100, 25},
      {ckSpeedButton, "OK", "", "", "", 300, 380, 60, 30},
      {ckSpeedButton, "Cancel", "", "", "", 366, 380, 60, 30},
      {ckSpeedButton, "Help", "", "", "", 432, 380, 60, 30},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "", 498, 380, 40, 30},
      {ckEdit, "Attribute1", "", "", "", 470, 28, 80, 21},
      {ckEdit, "Attribute2", "", "", "", 470, 54, 80, 21},
  });
  for (int i = 0; i < kPageRows; ++i) {
    // Rows start at 28 and are 26 apart, so the first two, at 28 and 54, stand level with the two
    // attribute boxes.
    const int top = 28 + i * 26;
    const struct {
      const char* stem;
      int left, width;
    } columns[3] = {{"Type", 8, 150}, {"InPat", 166, 200}, {"OutPat", 374, 90}};
    for (const auto& c : columns) {
      TEdit* e = static_cast<TEdit*>(CreateControl(ckEdit, this));
      e->SetName(Slot(c.stem, i).c_str());
      e->SetParent(this);
      e->SetBounds(c.left, top, c.width, 21);
    }
    Find<TEdit>(Slot("Type", i).c_str())->SetReadOnly(true);
  }
  auto action = [this, core](const char* name, int topic, std::function<void()> act) {
    Find<TControl>(name)->OnClick = [this, core, topic, act](TObject*) {
      if (core->helpMode) return DoContextSensitiveHelp(topic);
      if (!core->customiseMode) act();
    };
  };
  action("Forward", 821, [this] { ForwardClick(); });
  action("Backward", 819, [this] { BackwardClick(); });
  action("SetDefaults", 823, [this] { SetDefaultsClick(); });
  action("OK", kTopicOk, [this] { OKClick(); });
  action("Cancel", kTopicCancel, [this] { SetModalResult(mrCancel); });
  action("Help", kTopicHelp, [core] { core->Ui().MainForm_DoHelpContext(699); });
  Wire_Context_Help(this, *core, nullptr);
  Form_Setup();
}

void TExtensionsDialog::Form_Setup() {
  TVexaBase* core = vexa;
  for (int i = 0; i < kPageRows; ++i) {
    Find<TEdit>(Slot("InPat", i).c_str())->SetMaxLength(39);
    Find<TEdit>(Slot("OutPat", i).c_str())->SetMaxLength(19);
    Text_Box(this, Slot("InPat", i).c_str());
    Text_Box(this, Slot("OutPat", i).c_str());
  }
  Find<TEdit>("Attribute1")->SetMaxLength(19);
  Find<TEdit>("Attribute2")->SetMaxLength(19);
  Text_Box(this, "Attribute1");
  Text_Box(this, "Attribute2");
  // endRow is one past the last row on the page.
  page = 0, firstRow = 0, endRow = kPageRows;
  core->errorCount = 0;
  core->viewAbort = 0;
  // The dialog's arrays go by row and the core's by kind, so each transfer has to pass through
  // Extension_Row_Kind.
  for (int r = 0; r < kRows; ++r) {
    openPatterns[r] = core->Io().openPatterns[Extension_Row_Kind(r)];
    savePatterns[r] = core->Io().savePatterns[Extension_Row_Kind(r)];
  }
  for (int a = 0; a < 2; ++a) attributePatterns[a] = core->Io().attributePatterns[a];
  Show_Page();
  Find<TControl>("Forward")->Show();
  Find<TControl>("Backward")->Hide();
  Find<TControl>("Attribute1")->Hide();
  Find<TControl>("Attribute2")->Hide();
  if (core->dialogFont) Font()->SetName(core->dialogFont->name);
  designHeight = Height();
  designWidth = Width();
}

void TExtensionsDialog::Show_Page() {
  for (int slot = 0; slot < kPageRows; ++slot) {
    const int row = firstRow + slot;
    // On a last page that is not full the slots from endRow on are hidden: with firstRow 20 and
    // endRow 26, slot 6 and those after it. The test also keeps the lookups below from going past
    // the last row.
    const bool shown = row < endRow;
    const char* stems[3] = {"Type", "InPat", "OutPat"};
    const char* name = shown ? Kind_Row(Extension_Row_Kind(row)).dialogName : "";
    const std::string texts[3] = {name, shown ? openPatterns[row] : "",
                                  shown ? savePatterns[row] : ""};
    for (int c = 0; c < 3; ++c) {
      TEdit* e = Find<TEdit>(Slot(stems[c], slot).c_str());
      if (shown) {
        e->SetText(texts[c].c_str());
        e->Show();
      } else {
        e->Hide();
      }
    }
  }
  // Filled on every page, even while the boxes are hidden, because Take_Page reads them on every
  // page. If they were left blank here, the next change of page would wipe the attribute patterns.
  Find<TEdit>("Attribute1")->SetText(attributePatterns[0].c_str());
  Find<TEdit>("Attribute2")->SetText(attributePatterns[1].c_str());
}

void TExtensionsDialog::Take_Page() {
  for (int row = firstRow; row < endRow; ++row) {
    openPatterns[row] = Cut(Find<TEdit>(Slot("InPat", row - firstRow).c_str())->Text(), 39);
    savePatterns[row] = Cut(Find<TEdit>(Slot("OutPat", row - firstRow).c_str())->Text(), 19);
  }
  attributePatterns[0] = Cut(Find<TEdit>("Attribute1")->Text(), 19);
  attributePatterns[1] = Cut(Find<TEdit>("Attribute2")->Text(), 19);
}

namespace {
// The attribute boxes belong to the second page, which is page 1, and are hidden on the others.
void Attribute_Edits(TForm* f, int page) {
  for (const char* n : {"Attribute1", "Attribute2"}) {
    if (page == 1)
      f->Find<TControl>(n)->Show();
    else
      f->Find<TControl>(n)->Hide();
  }
}
}  // namespace

void TExtensionsDialog::ForwardClick() {
  if (endRow >= kRows) return;
  // Must run while firstRow and endRow still describe the page on screen; after the move the typed
  // text would land in another page's rows.
  Take_Page();
  ++page;
  firstRow += kPageRows;
  // The last page may be short, so its end is held at kRows.
  endRow = std::min(firstRow + kPageRows, kRows);
  Show_Page();
  if (endRow == kRows) Find<TControl>("Forward")->Hide();
  Find<TControl>("Backward")->Show();
  Attribute_Edits(this, page);
}

void TExtensionsDialog::BackwardClick() {
  if (page == 0) return;
  Take_Page();
  --page;
  firstRow = std::max(firstRow - kPageRows, 0);
  // A page that has another after it is full, so no limit by kRows is needed here.
  endRow = firstRow + kPageRows;
  Show_Page();
  Find<TControl>("Forward")->Show();
  if (page == 0) Find<TControl>("Backward")->Hide();
  Attribute_Edits(this, page);
}

// Replaces the patterns of all pages, not just the one on screen. The boxes are not read first,
// since their text is to be overwritten.
void TExtensionsDialog::SetDefaultsClick() {
  TVexaBase* core = vexa;
  for (int r = 0; r < kRows; ++r) {
    openPatterns[r] = core->Io().defaultOpenPatterns[Extension_Row_Kind(r)];
    savePatterns[r] = core->Io().defaultSavePatterns[Extension_Row_Kind(r)];
  }
  for (int a = 0; a < 2; ++a) attributePatterns[a] = core->Io().defaultAttributePatterns[a];
  Show_Page();
}

// Reads the page on screen first, as its latest edits are not yet in the arrays. Commas in an open
// pattern become semicolons, so "*.a,*.b" is stored as "*.a;*.b". A save pattern is cut at the
// first separator instead: "obj;mtl" leaves "obj".
void TExtensionsDialog::OKClick() {
  TVexaBase* core = vexa;
  Take_Page();
  for (int r = 0; r < kRows; ++r) {
    std::string open = openPatterns[r];
    for (char& c : open)
      if (c == ',') c = ';';
    const int kind = Extension_Row_Kind(r);
    my_strncpy(core->Io().openPatterns[kind], sizeof core->Io().openPatterns[kind], open.c_str(), 39);
    // Ends the text at the limit even when the copy filled all 39 characters.
    core->Io().openPatterns[kind][39] = 0;
    my_strncpy(core->Io().savePatterns[kind], sizeof core->Io().savePatterns[kind], savePatterns[r].c_str(), 19);
    core->Io().savePatterns[kind][19] = 0;
  }
  for (int a = 0; a < 2; ++a) {
    my_strncpy(core->Io().attributePatterns[a], sizeof core->Io().attributePatterns[a], attributePatterns[a].c_str(), 19);
    core->Io().attributePatterns[a][19] = 0;
  }
  // A save pattern names one extension: the first item of what was typed.
  for (auto& pattern : core->Io().savePatterns)
    for (char stop : {';', ',', ':', ' '})
      if (char* p = std::strchr(pattern, stop)) *p = 0;
  // Comes after the patterns are stored, so that the labels can be made from the new ones.
  core->Dialogs().ImportDlg_SetImportLabels();
  SetModalResult(mrOk);
}

// Finds the control by comparing window handles. The boxes of one column share a topic, and -1
// comes back when none matches. Help opens on release of the left button and not in customise
// mode.
int TExtensionsDialog::ContextSensitiveHelp(int message, HWND window) {
  int topic = -1;
  for (int i = 0; i < kPageRows; ++i) {
    if (Find<TWinControl>(Slot("Type", i).c_str())->Handle() == window) topic = 822;
    if (Find<TWinControl>(Slot("InPat", i).c_str())->Handle() == window) topic = 824;
    if (Find<TWinControl>(Slot("OutPat", i).c_str())->Handle() == window) topic = 825;
  }
  for (const char* n : {"Attribute1", "Attribute2"})
    if (Find<TWinControl>(n)->Handle() == window) topic = 826;
  if (message == WM_LBUTTONUP && topic > 0 && !vexa->customiseMode) DoContextSensitiveHelp(topic);
  return topic;
}

void TExtensionsDialog::DoContextSensitiveHelp(int topic) {
  if (vexa->helpMode) vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
}
