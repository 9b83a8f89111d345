/*
 * Gives the dialogs their common parts: finding a help topic by window, reading and writing
 * numbers as text, radio buttons driven by a table, and the handling of help clicks and Escape.
 * The radio functions work as a pair over the same rows: Make_Radio_Rows creates the buttons that
 * store a value, and Check_Radio_Rows later shows the stored value on them.
 */
#include "io/forms/form_common.h"

#include <climits>
#include <cstdlib>
#include <string>

#include "app/vexabase.h"
#include "platform/rtl/formatfloat.h"
#include "platform/vcl/formbuild.h"
#include "ui/forms/number_boxes.h"
#include "ui/ui_part.h"

int Topic_For_Window(TForm* form, const TFormTopic* topics, size_t count, HWND window) {
  for (size_t i = 0; i < count; ++i) {
    const TWinControl* c = form->Find<TWinControl>(topics[i].control);
    if (c && c->Handle() == window) return topics[i].topic;
  }
  return -1;
}

double User_Number(const String& text, double fallback) {
  std::string s = text.str();
  const char mark = UserFormatSettings().DecimalSeparator;
  for (char& c : s)
    if (c == mark) c = '.';
  // The whole text must be used up: with ',' as the mark "2,5" gives 2.5, while "2,5x" stops at
  // the x and gives the fallback.
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  return (s.empty() || end == s.c_str() || *end) ? fallback : v;
}

int User_Integer(const String& text, int fallback) {
  const std::string s = text.str();
  const char* p = s.c_str();
  while (*p == ' ') ++p;
  char* end = nullptr;
  // strtoll stops at the limits of long long, so a number too long even for that still fails the
  // int range test below.
  const long long v = std::strtoll(p, &end, 10);
  if (end == p) return fallback;
  while (*end == ' ') ++end;
  if (*end || v > INT_MAX || v < INT_MIN) return fallback;
  return int(v);
}

std::string Thousands(int64_t n) {
  const std::string digits = std::to_string(n < 0 ? -n : n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits is left: 1234567 gets one at i = 1 and
    // one at i = 4, giving 1,234,567.
    if (i && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return n < 0 ? "-" + out : out;
}

void Make_Radio_Rows(TForm* form, const TFormRadio* rows, size_t count, TVexaBase& core) {
  for (size_t i = 0; i < count; ++i) {
    const TFormRadio& r = rows[i];
    TRadioButton* b = static_cast<TRadioButton*>(CreateControl(ckRadioButton, form));
    b->SetName(r.name);
    b->SetParent(form->Find<TWinControl>(r.group));
    b->SetCaption(r.caption);
    b->SetHint(r.hint);
    // As wide as the caption: some groups hold other controls beside the buttons.
    b->SetBounds(8, 18 + 20 * r.value, 180, 17);
    b->SetAutoSize(true);
    // Field and value are copied into the handler, but the core is held by reference and must
    // outlive the button.
    b->OnClick = [&core, field = r.field, value = r.value](TObject*) {
      if (!core.helpMode) *field(core) = value;
    };
  }
}

void Check_Radio_Rows(TForm* form, const TFormRadio* rows, size_t count, TVexaBase& core) {
  for (size_t i = 0; i < count; ++i) {
    const TFormRadio& r = rows[i];
    const std::string group = r.group;
    const bool last = i + 1 == count || group != rows[i + 1].group;
    const int v = *r.field(core);
    bool listed = false;
    // With values 0 to 2 in the group and 7 in the setting nothing is listed, so the group's last
    // button is checked.
    for (size_t k = 0; k < count; ++k) listed = listed || (group == rows[k].group && rows[k].value == v);
    if (v == r.value || (last && !listed)) form->Find<TRadioButton>(r.name)->SetChecked(true);
  }
}

bool Help_Takes_Click(TVexaBase& core, int topic, const std::function<void()>& after) {
  if (core.helpMode) {
    core.Ui().MainForm_DoContextSensitiveHelp(topic);
    if (after) after();
    return true;
  }
  return core.customiseMode != 0;
}

void Escape_Presses(TForm* page, TSpeedButton* button) {
  page->KeyPreview = true;
  page->OnKeyDown = [page, button](TObject*, WORD& key, TShiftState) {
    if (key != VK_ESCAPE) return;
    // Clearing the key keeps the focused control from handling Escape as well.
    key = 0;
    TLeavingQuietly quiet(page);
    button->Click();
  };
}
