/*
 * Types bad, empty and out-of-range text into a form's number boxes as a user would, and returns
 * one line for each response that differs from what the typed-number reader makes of the same
 * text. Number_Box_Faults walks the layouts and edit boxes and hands each reachable number box to
 * TBoxSweep; TSwitchSweep then tries the boxes that appear only after a tick or a choice. The list
 * of swept boxes is shared, so a box is tried once. Messages are read from the caller's asked
 * list, which is cleared before each action. A press may end the form, so again() has to run
 * before it is used further.
 */
#include "number_box_sweep.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/comctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/simulate.h"
#include "platform/vcl/stdctrls.h"
#include "ui/forms/number_boxes.h"

namespace {

// Fifteen significant digits keep a decimal as it was written: 0.1 gives "0.1", where seventeen
// would give 0.10000000000000001.
std::string Sweep_Number(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", v);
  return text;
}

// A number just past the range, "" for a range without ends.
std::string Past_Range(const TNumberRange& r) {
  // An upper end at the type's own limit counts as no end, and the lower end is tried instead.
  const double high = r.whole ? 2147483647.0 : DBL_MAX;
  // A whole range up to 100 gives "101". A real one adds its own size but at least 1: up to 0.5
  // gives "1.5", up to 250 gives "500". Adding a plain 1 would be lost to rounding on a very large
  // end.
  if (r.highest < high) return Sweep_Number(r.whole ? r.highest + 1 : r.highest + std::fmax(1.0, std::fabs(r.highest)));
  // Here the lowest value is itself outside the range, which makes it the closest number to
  // refuse.
  if (r.aboveLowest) return Sweep_Number(r.lowest);
  if (r.notZero) return "0";
  if (r.lowest > -DBL_MAX) return Sweep_Number(r.whole ? r.lowest - 1 : r.lowest - std::fmax(1.0, std::fabs(r.lowest)));
  return "";
}

// Every tab that holds the box brought to the front, as a user's click does.
void Show_Pages_Of(TControl* c) {
  // Goes outward through the parents, so a box on a page within a page gets both brought forward.
  // A sheet already in front is skipped, which spares the form a tab change that did not happen.
  for (TControl* p = c->Parent(); p; p = p->Parent()) {
    auto* sheet = dynamic_cast<TTabSheet*>(p);
    if (!sheet || !sheet->PageControl() || sheet->PageControl()->ActivePage() == sheet) continue;
    Simulate::SelectTab(sheet->PageControl(), sheet->PageIndex());
  }
}

void Type_Over(TEdit* box, const std::string& text) {
  box->SetFocus();
  box->SelectAll();
  // The old text goes by a key press, so that the empty case reaches the form as an edit made by
  // hand.
  Simulate::PressKey(box, VK_BACK);
  if (!text.empty()) Simulate::TypeText(box, text);
}

TControl* Find_Button(TForm* form, const std::string& name) {
  return dynamic_cast<TControl*>(form->FindComponent(name.c_str()));
}

class TBoxSweep {
public:
  TBoxSweep(const TSweepForm& f, std::vector<std::string>& asked) : f_(f), asked_(asked) {}
  std::vector<std::string> faults;
  // Must be set before Box is called: it is run on the reopened form, and calling an empty
  // std::function throws.
  std::function<void(TForm*)> layout;

  void Box(TNumberBox& b) {
    const std::string was = b.box->Text().str();
    // Whether a text is good is not decided here; Read_Typed_Number judges it against the box's
    // range. "1e400" is beyond what a double can hold.
    std::vector<std::string> texts = {"abc", "2,5", "", "1e400"};
    if (!Past_Range(b.range).empty()) texts.push_back(Past_Range(b.range));
    // A page without an OK has boxes that act at once, taken on Return and when left.
    const bool confirmed = !b.button.empty() || !Number_Boxes_Confirm(f_.form).empty() || !b.take;
    for (const std::string& text : texts) {
      if (!Reachable(b)) break;
      if (confirmed) Confirm_Case(b, text);
      if (b.take) Acting_Cases(b, text);
    }
    // The box may be gone if the form was made again on the way, hence the check before the old
    // text is put back.
    if (TControl::IsLive(b.box)) b.box->SetText(was.c_str());
  }

private:
  std::string Where(const TNumberBox& b, const std::string& text, const char* how) const {
    return f_.name + "." + b.box->Name().str() + " typed \"" + text + "\", " + how + ": ";
  }

  bool Reachable(TNumberBox& b) {
    if (f_.ended()) f_.again();
    Show_Pages_Of(b.box);
    return b.box->Showing() && b.box->Enabled();
  }

  // Whether a refusal was said as it should be: one message naming the box,
  // the form open, the text kept.
  void Expect_Refusal(const TNumberBox& b, const std::string& text, const std::string& where, bool ended) {
    if (asked_.size() != 1 || asked_[0].find(b.label) == std::string::npos)
      faults.push_back(where + (asked_.empty() ? "no message named the box"
                                               : "the message did not name \"" + b.label + "\": " + asked_[0]));
    if (ended) faults.push_back(where + "the dialog did not stay open");
    if (b.box->Text().str() != text) faults.push_back(where + "the text became \"" + b.box->Text().str() + "\"");
  }

  void Expect_Taken(const TNumberBox& b, const TTypedNumber& typed, const std::string& where) {
    if (!asked_.empty()) faults.push_back(where + "a message came: " + asked_[0]);
    // The cases set reads to 0 just before they act, so a 0 here means the form got its value some
    // other way. The values are compared exactly, since the same reader made both from the same
    // text.
    if (b.reads == 0) faults.push_back(where + "the box was not read through the typed-number reader");
    else if (b.taken != typed.value) faults.push_back(where + "took " + Sweep_Number(b.taken));
    else if (b.shownAgain) Expect_Shown_Again(b, typed, where);
  }

  // Opened again, the form shows the value it took.
  void Expect_Shown_Again(const TNumberBox& b, const TTypedNumber& typed, const std::string& where) {
    if (!f_.remake) return;
    // Its name is the new form's while both live.
    const String name = f_.form->Name();
    f_.form->SetName(name + "_swept");
    std::unique_ptr<TForm> fresh(f_.remake());
    const bool made = fresh != nullptr;
    std::string text;
    if (fresh) {
      fresh->Show();
      layout(fresh.get());
      auto* box = fresh->Find<TEdit>(b.box->Name());
      if (box) Show_Pages_Of(box);
      text = box ? box->Text().str() : "";
      // The new form goes before the old one gets its name back, so the two never share it.
      fresh.reset();
    }
    f_.form->SetName(name);
    if (!made) return;
    // Read without the box's range, as only the shown value matters. The tolerance grows with the
    // number, since a box may show it rounded: 1e-6 for 1 and below, 0.005 for 5000.
    const TTypedNumber shown = Read_Typed_Number(text, Any_Number(), true);
    if (!shown.Read() || std::fabs(shown.value - typed.value) > 1e-6 * std::fmax(1.0, std::fabs(typed.value)))
      faults.push_back(where + "opened again, the box shows \"" + text + "\"");
  }

  void Confirm_Case(TNumberBox& b, const std::string& text) {
    Type_Over(b.box, text);
    const std::string typedText = b.box->Text().str();  // as the box's length allows
    // The expectation comes from what the box kept, not from what was typed: with room for three
    // characters, "1e400" becomes "1e4", a good number.
    const TTypedNumber typed = Read_Typed_Number(typedText, b.range);
    const std::string button = b.button.empty() ? Number_Boxes_Confirm(f_.form) : b.button;
    TControl* press = Find_Button(f_.form, button);
    const std::string where = Where(b, typedText, button.c_str());
    if (!press || !press->Showing()) {
      faults.push_back(where + "no button " + button + " to press");
      return;
    }
    if (f_.prepare) f_.prepare(f_.form);
    // Cleared after the preparation, so that messages or reads it causes are not counted against
    // the press.
    asked_.clear();
    b.reads = 0;
    Simulate::Click(press);
    Application->ProcessMessages();
    const bool ended = f_.ended();
    if (typed.Read()) Expect_Taken(b, typed, where);
    else Expect_Refusal(b, typedText, where, ended);
  }

  // A box that acts at once: Return says or takes it, leaving takes a number and says nothing.
  void Acting_Cases(TNumberBox& b, const std::string& text) {
    if (!Reachable(b)) return;
    Type_Over(b.box, text);
    const std::string typedText = b.box->Text().str();
    const TTypedNumber typed = Read_Typed_Number(typedText, b.range);
    asked_.clear();
    b.reads = 0;
    Simulate::PressKey(b.box, VK_RETURN);
    const std::string where = Where(b, typedText, "Return");
    if (typed.Read()) Expect_Taken(b, typed, where);
    else Expect_Refusal(b, typedText, where, f_.ended());
    if (!typed.Read() || !Reachable(b)) return;
    Type_Over(b.box, text);
    asked_.clear();
    b.reads = 0;
    // Leaving needs somewhere to go: the first other edit box that is showing, or no focus at all
    // when there is none.
    TWinControl* other = nullptr;
    for (int i = 0; i < f_.form->ComponentCount() && !other; ++i)
      if (auto* w = dynamic_cast<TEdit*>(f_.form->Components(i)); w && w != b.box && w->Showing()) other = w;
    if (other) other->SetFocus();
    else Application->SetFocused(nullptr);
    Application->ProcessMessages();
    Expect_Taken(b, typed, Where(b, typedText, "left"));
  }

  const TSweepForm& f_;
  std::vector<std::string>& asked_;
};

// A declared number box the form shows only after a tick or a choice of
// its own: each check box and radio button it shows is clicked in turn, the
// boxes that click brings are swept as a user reaches them, and the click is
// undone.
class TSwitchSweep {
public:
  TSwitchSweep(const TSweepForm& f, TBoxSweep& sweep, std::vector<TEdit*>& swept) : f_(f), sweep_(sweep), swept_(swept) {}

  int Run(const std::vector<TEdit*>& edits) {
    std::vector<TEdit*> left;
    for (TEdit* e : edits)
      if (const TNumberBox* b = Entry(e); b && !b->text && e->Visible() && !e->ReadOnly() &&
                                          std::find(swept_.begin(), swept_.end(), e) == swept_.end())
        left.push_back(e);
    // Kept by name, because a form made again has new controls and pointers to the old ones would
    // be dead.
    std::vector<std::string> switches;
    for (int i = 0; i < f_.form->ComponentCount(); ++i)
      if (auto* c = dynamic_cast<TControl*>(f_.form->Components(i));
          c && (dynamic_cast<TCheckBox*>(c) || dynamic_cast<TRadioButton*>(c)) && !c->Name().str().empty())
        switches.push_back(c->Name().str());
    int count = 0;
    for (const std::string& name : switches) {
      if (left.empty()) break;
      count += Try_Switch(name, left);
    }
    return count;
  }

private:
  // The box's entry, looked up afresh: a form may declare more as it goes.
  TNumberBox* Entry(TEdit* e) const {
    std::vector<TNumberBox>* declared = Number_Boxes_Of(f_.form);
    for (size_t k = 0; declared && k < declared->size(); ++k)
      if ((*declared)[k].box == e) return &(*declared)[k];
    return nullptr;
  }
  // The control has to be one of the two kinds: the second cast is used without a test. Run
  // collects only such controls.
  static bool Checked(TControl* c) {
    if (auto* k = dynamic_cast<TCheckBox*>(c)) return k->Checked();
    return dynamic_cast<TRadioButton*>(c)->Checked();
  }
  // The radio beside `c` that is checked, as the click found it.
  static std::string Checked_Beside(TControl* c) {
    if (!dynamic_cast<TRadioButton*>(c) || !c->Parent()) return "";
    TWinControl* parent = c->Parent();
    for (int i = 0; i < parent->ControlCount(); ++i)
      if (auto* r = dynamic_cast<TRadioButton*>(parent->Controls(i)); r && r->Checked()) return r->Name().str();
    return "";
  }
  static bool Reached(TEdit* e) {
    Show_Pages_Of(e);
    return e->Showing() && e->Enabled();
  }

  int Try_Switch(const std::string& name, std::vector<TEdit*>& left) {
    if (f_.ended()) f_.again();
    auto* c = dynamic_cast<TControl*>(f_.form->FindComponent(name.c_str()));
    if (!c) return 0;
    Show_Pages_Of(c);
    if (!c->Showing() || !c->Enabled()) return 0;
    const bool was = Checked(c);
    const std::string radio = Checked_Beside(c);
    // A radio that is already chosen brings nothing new when clicked, and the boxes it shows were
    // within reach of the main sweep.
    if (was && dynamic_cast<TRadioButton*>(c)) return 0;
    const bool on = !was;
    // Captured by value, because the sweep keeps this function and runs it on reopened forms. It
    // clicks only when the state differs, so running it twice does not undo the switch.
    auto layout = [name, on](TForm* form) {
      auto* s = dynamic_cast<TControl*>(form->FindComponent(name.c_str()));
      if (s && Checked(s) != on) {
        Show_Pages_Of(s);
        Simulate::Click(s);
        Application->ProcessMessages();
      }
    };
    layout(f_.form);
    int count = 0;
    // The index moves on only past a box that is skipped; erasing a swept one brings the next box
    // to the same place.
    for (size_t i = 0; i < left.size();) {
      TNumberBox* b = TControl::IsLive(left[i]) ? Entry(left[i]) : nullptr;
      if (!b || !Reached(left[i])) {
        ++i;
        continue;
      }
      if (getenv("VEXA_SWEEP_VERBOSE")) printf("BOX %s.%s after %s\n", f_.name.c_str(), left[i]->Name().c_str(), name.c_str());
      swept_.push_back(left[i]);
      sweep_.layout = layout;
      sweep_.Box(*b);
      ++count;
      left.erase(left.begin() + long(i));
      if (f_.ended()) f_.again();
      // Applied again, since sweeping a box may have ended the form, and one made afresh starts
      // without the switch.
      layout(f_.form);
    }
    // Undone as a user would: the box ticked again, the radio chosen before.
    if (f_.ended()) f_.again();
    // A check box is undone by itself, a radio by clicking the one that was chosen before, as a
    // second click on a radio does not clear it.
    TControl* back = radio.empty() ? c : dynamic_cast<TControl*>(f_.form->FindComponent(radio.c_str()));
    if (back && TControl::IsLive(back) && (radio.empty() ? Checked(back) != was : !Checked(back))) {
      Show_Pages_Of(back);
      if (back->Showing() && back->Enabled()) Simulate::Click(back);
      Application->ProcessMessages();
    }
    return count;
  }

  const TSweepForm& f_;
  TBoxSweep& sweep_;
  std::vector<TEdit*>& swept_;
};

}  // namespace

// count is added to, not set, so a caller can total several forms in it.
std::vector<std::string> Number_Box_Faults(const TSweepForm& f, std::vector<std::string>& asked, int& count) {
  TBoxSweep sweep(f, asked);
  std::vector<TNumberBox>* declared = Number_Boxes_Of(f.form);
  std::vector<TEdit*> edits;
  for (int i = 0; i < f.form->ComponentCount(); ++i)
    if (auto* e = dynamic_cast<TEdit*>(f.form->Components(i)); e && !dynamic_cast<TMemo*>(e)) edits.push_back(e);
  std::vector<std::function<void(TForm*)>> layouts = f.layouts;
  // A form that names no layouts gets one that does nothing, so that the loop still runs once.
  if (layouts.empty()) layouts.push_back([](TForm*) {});
  std::vector<TEdit*> swept;
  for (const auto& layout : layouts)
  for (TEdit* e : edits) {
    if (f.ended()) f.again();
    layout(f.form);
    sweep.layout = layout;
    if (!TControl::IsLive(e) || !e->Visible() || e->ReadOnly()) continue;
    if (std::find(swept.begin(), swept.end(), e) != swept.end()) continue;
    Show_Pages_Of(e);
    if (!e->Showing() || !e->Enabled()) continue;
    // Noted before the declaration is looked up, so an undeclared box is reported once and not
    // again under the next layout.
    swept.push_back(e);
    TNumberBox* b = nullptr;
    for (size_t k = 0; declared && k < declared->size(); ++k)
      if ((*declared)[k].box == e) b = &(*declared)[k];
    if (!b) {
      sweep.faults.push_back(f.name + "." + e->Name().str() + " is declared neither a number box nor a text box");
      continue;
    }
    if (getenv("VEXA_SWEEP_VERBOSE") && !b->text) printf("BOX %s.%s\n", f.name.c_str(), e->Name().c_str());
    if (!b->text) sweep.Box(*b), ++count;
  }
  count += TSwitchSweep(f, sweep, swept).Run(edits);
  // A box the form shows only in a state the sweep did not reach is still
  // declared, so that none is read past the reader.
  for (TEdit* e : edits) {
    if (!TControl::IsLive(e) || !e->Visible() || e->ReadOnly()) continue;
    if (std::find(swept.begin(), swept.end(), e) != swept.end()) continue;
    bool known = false;
    for (size_t k = 0; declared && k < declared->size() && !known; ++k) known = (*declared)[k].box == e;
    if (!known) sweep.faults.push_back(f.name + "." + e->Name().str() + " is declared neither a number box nor a text box");
  }
  return sweep.faults;
}
