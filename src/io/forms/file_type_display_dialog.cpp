/*
 * Builds a dialog of two independent panes of check boxes and moves flags between the core's
 * tables, each pane's own copy and the boxes. The constructor calls Form_Setup to load the copies;
 * Show_Page writes one page of them into the boxes and Take_Page reads that page back. The boxes
 * hold a single page at a time, so a page must be taken before it is turned or stored. The tables
 * of shown types are written only in OKClick, so Cancel leaves them as they were.
 */
#include "io/forms/file_type_display_dialog.h"
#include "model/setting_scope.h"
#include "ui/form_registry.h"

#include "io/forms/form_common.h"

#include <algorithm>
#include <functional>
#include <string>

#include "app/vexabase.h"
#include "io/io_part.h"
#include "io/io_settings.h"
#include "ui/help_topic_names.h"
#include "ui/ui_part.h"

namespace {
constexpr int kBoxes = 10;

// Slots count from 0 but control names from 1: Box("Open", 0) gives "OpenCheck1".
std::string Box(const char* stem, int slot) { return std::string(stem) + "Check" + std::to_string(slot + 1); }
}  // namespace

IVexaForm* Make_FileTypeDisplay_Form(int) { return new TFileTypeDisplayDialog(Application); }

TFileTypeDisplayDialog::TFileTypeDisplayDialog(TComponent* owner) : TVexaDialog(owner) {
  TVexaBase* core = vexa;
  SetCaption("Select File Formats To Display");
  SetBounds(0, 0, 660, 360);
  BuildControls(this, {
      {ckPanel, "OpenPanel", "Open / Import", "", "", 8, 8, 316, 24},
      {ckPanel, "SavePanel", "Save / Export", "", "", 332, 8, 316, 24},
      {ckSpeedButton, "OpenBackward", "<", "", "", 8, 280, 30, 25},
      {ckSpeedButton, "OpenForward", ">", "", "", 42, 280, 30, 25},
      {ckSpeedButton, "OpenCheckAll", "Check All", "", "", 80, 280, 80, 25},
      {ckSpeedButton, "OpenClearAll", "Clear All", "", "", 166, 280, 80, 25},
      {ckSpeedButton, "SaveBackward", "<", "", "", 332, 280, 30, 25},
      {ckSpeedButton, "SaveForward", ">", "", "", 366, 280, 30, 25},
      {ckSpeedButton, "SaveCheckAll", "Check All", "", "", 404, 280, 80, 25},
      {ckSpeedButton, "SaveClearAll", "Clear All", "", "", 490, 280, 80, 25},
      {ckSpeedButton, "OK", "", "", "", 366, 318, 60, 30},
      {ckSpeedButton, "Cancel", "", "", "", 432, 318, 60, 30},
      {ckSpeedButton, "Help", "", "", "", 498, 318, 60, 30},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "", 564, 318, 40, 30},
  });
  for (int pane = 0; pane < 2; ++pane)
    for (int i = 0; i < kBoxes; ++i) {
      TCheckBox* b = static_cast<TCheckBox*>(CreateControl(ckCheckBox, this));
      b->SetName(Box(pane ? "Save" : "Open", i).c_str());
      b->SetParent(this);
      b->SetBounds(8 + pane * 324, 40 + i * 23, 316, 17);
    }
  // Help mode is tested first, so it wins over customise mode, in which the button does nothing.
  auto action = [this, core](const char* name, int topic, std::function<void()> act) {
    Find<TControl>(name)->OnClick = [this, core, topic, act](TObject*) {
      if (core->helpMode) return DoContextSensitiveHelp(topic);
      if (!core->customiseMode) act();
    };
  };
  for (Pane* p : {&open, &save}) {
    const std::string s = p->stem;
    action((s + "Forward").c_str(), 817, [this, p] { Page_Step(*p, 1); });
    action((s + "Backward").c_str(), 816, [this, p] { Page_Step(*p, -1); });
    action((s + "CheckAll").c_str(), 818, [this, p] { Check_Page(*p, true); });
    action((s + "ClearAll").c_str(), 820, [this, p] { Check_Page(*p, false); });
  }
  action("OK", kTopicOk, [this] { OKClick(); });
  action("Cancel", kTopicCancel, [this] { SetModalResult(mrCancel); });
  action("Help", kTopicHelp, [core] { core->Ui().MainForm_DoHelpContext(721); });
  Wire_Context_Help(this, *core, [this] { Reset_Boxes(); });
  Form_Setup();
}

void TFileTypeDisplayDialog::Form_Setup() {
  TVexaBase* core = vexa;
  // Both lists with every type offered, whatever the switches and the model.
  {
    // These three objects live until the closing brace, so both label lists must be built inside
    // this block. The loops below then read the lists made here.
    const auto allIn = Switch_For(core->set.io.useImportList, 0);
    const auto allOut = Switch_For(core->set.io.useExportList, 0);
    const auto grid = Switch_For(core->currentModel->demActive, 1);
    core->Io().Set_inTypeLabels();
    core->Io().Set_outTypeLabels(1);
  }
  // Flags are indexed by position in the list, not by type. If inComboTypes[3] is 17, flags[3]
  // holds inTypeShown[17]; OKClick maps back the same way.
  open.flags.assign(size_t(core->Io().inLabelCount), 0);
  for (int i = 0; i < core->Io().inLabelCount; ++i) open.flags[size_t(i)] = core->Io().inTypeShown[core->Io().inComboTypes[i]];
  save.flags.assign(size_t(core->Io().outLabelCount), 0);
  for (int i = 0; i < core->Io().outLabelCount; ++i) save.flags[size_t(i)] = core->Io().outTypeShown[core->Io().outComboTypes[i]];
  for (Pane* p : {&open, &save}) {
    // Pages count from 0: 20 entries give (20 - 1) / 10 = 1, and 21 give 2.
    p->lastPage = p->flags.empty() ? 0 : (int(p->flags.size()) - 1) / kBoxes;
    p->page = p->first = 0;
    p->end = std::min(kBoxes, int(p->flags.size()));
    Find<TControl>((std::string(p->stem) + "Forward").c_str())->Show();
    Find<TControl>((std::string(p->stem) + "Backward").c_str())->Hide();
    Show_Page(*p);
  }
  if (core->dialogFont) Font()->SetName(core->dialogFont->name);
}

void TFileTypeDisplayDialog::Show_Page(Pane& p) {
  TVexaBase* core = vexa;
  // The pane is told by its address, so callers must pass the member itself and not a copy of it.
  const bool isOpen = &p == &open;
  for (int slot = 0; slot < kBoxes; ++slot) {
    TCheckBox* b = Find<TCheckBox>(Box(p.stem, slot).c_str());
    // With first 20 and end 23, slots 0 to 2 show entries 20 to 22 and the other seven boxes are
    // hidden.
    const int e = p.first + slot;
    if (e < p.end) {
      b->SetCaption(isOpen ? core->Io().inDisplayLabels[e] : core->Io().outDisplayLabels[e]);
      b->SetChecked(p.flags[size_t(e)] != 0);
      b->Show();
    } else {
      b->Hide();
    }
  }
}

void TFileTypeDisplayDialog::Take_Page(Pane& p) {
  // Stops at the page's end, so hidden boxes on a short last page are never read into the flags.
  for (int e = p.first; e < p.end; ++e)
    p.flags[size_t(e)] = Find<TCheckBox>(Box(p.stem, e - p.first).c_str())->Checked() ? 1 : 0;
}

void TFileTypeDisplayDialog::Page_Step(Pane& p, int step) {
  if ((step > 0 && p.page >= p.lastPage) || (step < 0 && p.page == 0)) return;
  // Must run before first and end move, because they tell which flags the boxes belong to.
  Take_Page(p);
  p.page += step;
  // Stepping forward from page 1 of 23 entries gives first 20 and end 23, the end being cut to the
  // list's size.
  p.first = std::max(p.first + step * kBoxes, 0);
  p.end = std::min(p.first + kBoxes, int(p.flags.size()));
  Show_Page(p);
  const std::string s = p.stem;
  if (p.page == p.lastPage)
    Find<TControl>((s + "Forward").c_str())->Hide();
  else
    Find<TControl>((s + "Forward").c_str())->Show();
  if (p.page == 0)
    Find<TControl>((s + "Backward").c_str())->Hide();
  else
    Find<TControl>((s + "Backward").c_str())->Show();
}

void TFileTypeDisplayDialog::Check_Page(Pane& p, bool checked) {
  // Changes the boxes alone; the flags follow at the next Take_Page. Hidden boxes may be set too,
  // since they are not read. Other pages keep their flags.
  for (int slot = 0; slot < kBoxes; ++slot) Find<TCheckBox>(Box(p.stem, slot).c_str())->SetChecked(checked);
}

void TFileTypeDisplayDialog::Reset_Boxes() {
  // Repaints from the flags, so a tick not yet taken by Take_Page goes back to its stored state.
  Show_Page(open);
  Show_Page(save);
}

void TFileTypeDisplayDialog::OKClick() {
  TVexaBase* core = vexa;
  // The pages on show may hold ticks that no page turn has taken, so they are read before the
  // flags are stored.
  Take_Page(open);
  Take_Page(save);
  for (size_t i = 0; i < open.flags.size(); ++i) core->Io().inTypeShown[core->Io().inComboTypes[i]] = uint8_t(open.flags[i]);
  for (size_t i = 0; i < save.flags.size(); ++i) core->Io().outTypeShown[core->Io().outComboTypes[i]] = uint8_t(save.flags[i]);
  SetModalResult(mrOk);
}

int TFileTypeDisplayDialog::ContextSensitiveHelp(int message, HWND window) {
  // The topic is returned for whatever message arrives, but help is asked for only when the button
  // is released.
  int topic = -1;
  for (const char* stem : {"Open", "Save"})
    for (int i = 0; i < kBoxes; ++i)
      if (Find<TWinControl>(Box(stem, i).c_str())->Handle() == window) topic = 1712;
  if (message == WM_LBUTTONUP && topic > 0 && !vexa->customiseMode) {
    DoContextSensitiveHelp(topic);
    Reset_Boxes();
  }
  return topic;
}

void TFileTypeDisplayDialog::DoContextSensitiveHelp(int topic) {
  if (vexa->helpMode) vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
}
