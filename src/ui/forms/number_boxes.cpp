/*
 * Turns the text of edit boxes into checked numbers and hands them to the dialog's code.
 * Declarations live in a TNumberBoxList owned by the form, one entry per edit box. Text passes
 * through Normal_Marks, Plain_Number and the range tests of Read_Typed_Number, which gives a value
 * or a fault. TTypedBoxes and Take_Typed return values to their caller, while acting boxes pass
 * them to `take` from their key and exit handlers or from Take_Changed_Boxes. The edit's Modified
 * flag ties these together: it marks a value still to be taken.
 */
#include "ui/forms/number_boxes.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/vexabase.h"
#include "model/mystring.h"
#include "platform/rtl/formatfloat.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/message_box_codes.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/vcl.h"

// The braces fill lowest, highest, whole, aboveLowest and notZero in that order. DBL_MAX and
// -DBL_MAX stand for no bound, and Range_Words leaves such a bound out of its text.
TNumberRange Any_Number() { return {-DBL_MAX, DBL_MAX}; }
TNumberRange Number_From(double lowest, double highest) { return {lowest, highest}; }
TNumberRange Number_At_Least(double lowest) { return {lowest, DBL_MAX}; }
TNumberRange Number_Above(double lowest) { return {lowest, DBL_MAX, false, true}; }
TNumberRange Number_Above_Up_To(double lowest, double highest) { return {lowest, highest, false, true}; }
TNumberRange Number_Not_Zero() { return {-DBL_MAX, DBL_MAX, false, false, true}; }
TNumberRange Whole_From(int lowest, int highest) { return {double(lowest), double(highest), true}; }
TNumberRange Whole_At_Least(int lowest) { return {double(lowest), 2147483647.0, true}; }

namespace {

std::string Number_Words(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", v);
  return text;
}

bool Is_Digit(char c) { return c >= '0' && c <= '9'; }

// Whether `s` is digits in groups of three after the first (of one to
// three) with `mark` between them: "1,234,567".
bool Thousands_Groups(const std::string& s, char mark) {
  size_t start = 0, groups = 0;
  for (;;) {
    const size_t end = s.find(mark, start);
    const std::string group = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
    for (char c : group)
      if (!Is_Digit(c)) return false;
    // A first group that starts with 0 does not count as thousands, so "0,125" goes on to the
    // decimal reading in Normal_Marks and gives 0.125, while "1,234" counts as grouped.
    if (groups == 0 ? (group.empty() || group.size() > 3 || group[0] == '0') : group.size() != 3) return false;
    ++groups;
    if (end == std::string::npos) return groups > 1;
    start = end + 1;
  }
}

// A plain decimal number: sign, digits with one point, an exponent.
bool Plain_Number(const std::string& s) {
  size_t i = 0, digits = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  while (i < s.size() && Is_Digit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && Is_Digit(s[i])) ++i, ++digits;
  }
  // Digits on both sides of the point share one count, so ".5" and "5." pass while "." and a bare
  // sign fail.
  if (!digits) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t exponent = 0;
    while (i < s.size() && Is_Digit(s[i])) ++i, ++exponent;
    if (!exponent) return false;
  }
  return i == s.size();
}

// The text with its marks turned into one decimal point: the mark that
// comes last is the decimal one when both are there, a lone mark is
// decimal unless it could as well part thousands. False when the marks
// make no one number; `ambiguous` when one group of thousands could be
// either.
bool Normal_Marks(std::string& s, bool shown, bool& ambiguous) {
  const TFormatSettings& fs = UserFormatSettings();
  const char thousands = fs.ThousandSeparator;
  size_t start = (!s.empty() && (s[0] == '+' || s[0] == '-')) ? 1 : 0;
  // The exponent is set aside and only marks before it are weighed. A mark inside it, as in
  // "1e2,5", stays and makes Plain_Number refuse the text.
  size_t e = s.find_first_of("eE");
  std::string head = s.substr(start, e == std::string::npos ? std::string::npos : e - start);
  const std::string tail = e == std::string::npos ? "" : s.substr(e);
  const size_t points = std::count(head.begin(), head.end(), '.');
  const size_t commas = std::count(head.begin(), head.end(), ',');
  auto without = [](std::string t, char mark) {
    t.erase(std::remove(t.begin(), t.end(), mark), t.end());
    return t;
  };
  if (points && commas) {
    // In "1.234,56" the comma comes last and is decimal, "1.234" passes as groups, and the result
    // is "1234.56". A decimal mark that occurs twice, as in "1,234.5,6", is refused.
    const size_t last = head.find_last_of(".,");
    const char decimal = head[last], other = decimal == '.' ? ',' : '.';
    if (std::count(head.begin(), head.end(), decimal) != 1 || !Thousands_Groups(head.substr(0, last), other))
      return false;
    head = without(head.substr(0, last), other) + "." + head.substr(last + 1);
  } else if (points + commas == 1) {
    const char mark = points ? '.' : ',';
    const size_t at = head.find(mark);
    // With a comma as the user's thousands mark, "1,234" is 1234 when the program wrote it; typed,
    // it could also mean 1.234 and is refused as ambiguous. "1,5" is no group and becomes 1.5.
    if (mark == thousands && Thousands_Groups(head, mark)) {
      if (!shown) {
        ambiguous = true;
        return false;
      }
      head = without(head, mark);
    } else {
      head[at] = '.';
    }
  } else if (points + commas > 1) {
    const char mark = points ? '.' : ',';
    if (!Thousands_Groups(head, mark)) return false;
    head = without(head, mark);
  }
  // `s` is written only on success: the ambiguous case in Read_Typed_Number needs the marks still
  // in it.
  s = s.substr(0, start) + head + tail;
  return true;
}

}  // namespace

TTypedNumber Read_Typed_Number(const std::string& text, const TNumberRange& range, bool shown) {
  TTypedNumber out;
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) {
    out.fault = "is empty";
    return out;
  }
  std::string s = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  bool ambiguous = false;
  if (!Normal_Marks(s, shown, ambiguous)) {
    if (ambiguous) {
      const char mark = UserFormatSettings().ThousandSeparator;
      std::string decimal = s, whole = s;
      std::replace(decimal.begin(), decimal.end(), mark, '.');
      whole.erase(std::remove(whole.begin(), whole.end(), mark), whole.end());
      out.fault = "could be read as " + Number_Words(std::strtod(decimal.c_str(), nullptr)) + " or as " +
                  Number_Words(std::strtod(whole.c_str(), nullptr));
    } else {
      out.fault = "is not one number";
    }
    return out;
  }
  // strtod alone would also accept "inf", "nan", hexadecimal numbers and text with trailing
  // characters, so the form is checked first.
  if (!Plain_Number(s)) {
    out.fault = "is not one number";
    return out;
  }
  // strtod sets errno on a range error but does not clear it, so an ERANGE left from an earlier
  // call would be taken for this number's.
  errno = 0;
  const double v = std::strtod(s.c_str(), nullptr);
  if (!std::isfinite(v)) {
    out.fault = "is too large to hold";
    return out;
  }
  // "1e-400" is not zero as typed but too small for a double; refusing it keeps it from passing as
  // a plain 0.
  if (errno == ERANGE && std::fabs(v) < DBL_MIN) {
    out.fault = "is too close to 0 to hold";
    return out;
  }
  if (range.whole && v != std::floor(v)) {
    out.fault = "is not a whole number";
    return out;
  }
  if (v < range.lowest || v > range.highest || (range.aboveLowest && v == range.lowest) || (range.notZero && v == 0)) {
    out.fault = "is out of range";
    return out;
  }
  out.value = v == 0 ? 0.0 : v;  // no -0 from "-0"
  return out;
}

std::string Range_Words(const TNumberRange& r) {
  const std::string kind = r.whole ? "a whole number" : "a number";
  // Limits set by the range makers for an open end count as absent. The narrower cases must be
  // tested first: Number_Above_Up_To(0, 1) gives "a number above 0 and at most 1", which the plain
  // low and high case would word as "from 0 to 1".
  const bool low = r.lowest > -DBL_MAX, high = r.whole ? r.highest < 2147483647.0 : r.highest < DBL_MAX;
  if (low && high && r.aboveLowest)
    return kind + " above " + Number_Words(r.lowest) + " and at most " + Number_Words(r.highest);
  if (low && high) return kind + " from " + Number_Words(r.lowest) + " to " + Number_Words(r.highest);
  if (low && r.aboveLowest) return kind + " above " + Number_Words(r.lowest);
  if (!low && !high && r.notZero) return kind + " other than 0";
  if (low) return kind + " of " + Number_Words(r.lowest) + " or more";
  if (high) return kind + " of " + Number_Words(r.highest) + " or less";
  return r.whole ? kind + ", as 25" : kind + ", as 2.5";
}

std::string Refusal_Text(const std::string& label, const std::string& text, const TTypedNumber& typed,
                         const TNumberRange& range) {
  // This matches the exact wording set in Read_Typed_Number, so the two must change together. An
  // empty box gets no quoted text in its message.
  const bool empty = typed.fault == "is empty";
  return "The value for " + label + (empty ? std::string() : " (\"" + text + "\")") + " " + typed.fault +
         ": type " + Range_Words(range) + ".";
}

// ---- the boxes of a form ------------------------------------------------------------------------

namespace {

// The declarations ride on the form as a component of its own, so they go
// with it, and a check finds them by name.
class TNumberBoxList : public TComponent {
public:
  explicit TNumberBoxList(TForm* form) : TComponent(form) { SetName("NumberBoxes"); }
  std::vector<TNumberBox> boxes;
  std::string confirm = "OK";
  // A count rather than a flag, so that nested TLeavingQuietly objects keep messages off until the
  // last one ends.
  int quiet = 0;  // left by Escape
};

TNumberBoxList* Box_List(TForm* form, bool make) {
  if (!form) return nullptr;
  auto* list = form->Find<TNumberBoxList>("NumberBoxes");
  if (!list && make) list = new TNumberBoxList(form);
  return list;
}

// Finds the entry by its edit control and adds one on first use, labelled with the control's name
// and accepting any number. `form` must not be null, and a name without an edit box throws. Adding
// an entry may move the others in memory.
TNumberBox& Declared(TForm* form, const char* name) {
  TNumberBoxList* list = Box_List(form, true);
  TEdit* box = form->Find<TEdit>(name);
  if (!box) throw std::logic_error(form->Name().str() + " has no edit box " + name);
  for (TNumberBox& b : list->boxes)
    if (b.box == box) return b;
  list->boxes.push_back({});
  list->boxes.back().box = box;
  list->boxes.back().label = name;
  list->boxes.back().range = Any_Number();
  return list->boxes.back();
}

// The box's text read by the rule; a read value is noted in its entry.
TTypedNumber Read_Box(TNumberBox& b) {
  // An unmodified box holds text the program put there, so "1,234" in it can be read as thousands
  // instead of being refused as ambiguous.
  const TTypedNumber typed = Read_Typed_Number(b.box->Text().str(), b.range, !b.box->Modified());
  if (typed.Read()) {
    b.taken = typed.value;
    ++b.reads;
  }
  return typed;
}

void Say_Refusal(TForm* form, TNumberBox& b, const TTypedNumber& typed) {
  const std::string text = Refusal_Text(b.label, b.box->Text().str(), typed, b.range);
  if (vexa) vexa->aka_MessageBox(text.c_str(), form->Caption().c_str(), MB_ICONWARNING);
  if (b.box->Showing() && b.box->Enabled()) {
    b.box->SetFocus();
    b.box->SelectAll();
  }
}

bool Keys_Off() { return !vexa || vexa->helpMode || vexa->customiseMode; }

void Wire_Acting_Box(TForm* form, TEdit* box) {
  // Return acts on the box and is used up there, so that it does not also
  // press the dialog's OK.
  box->OnKeyDown = [form, box](TObject*, WORD& key, TShiftState) {
    if (key != VK_RETURN || Keys_Off()) return;
    key = 0;
    // Looked up by name at each event, because a stored reference would dangle once later
    // declarations made the vector grow.
    TNumberBox& b = Declared(form, box->Name().c_str());
    const TTypedNumber typed = Read_Box(b);
    if (!typed.Read()) return Say_Refusal(form, b, typed);
    b.take(typed.value);
    // The value now counts as taken, so leaving the box or pressing OK does not pass it on a
    // second time.
    box->SetModified(false);
  };
  // Left with a number changed: taken as on Return. Text the rule refuses
  // stays as typed, and OK names it.
  box->OnExit = [form, box](TObject*) {
    if (!box->Modified() || Keys_Off()) return;
    TNumberBox& b = Declared(form, box->Name().c_str());
    const TTypedNumber typed = Read_Box(b);
    if (!typed.Read()) return;
    b.take(typed.value);
    box->SetModified(false);
  };
}

}  // namespace

// Declaring a box again replaces its label and range but keeps its button and `take`. Clearing
// `text` turns a former text box back into a number box.
TNumberBox& Number_Box(TForm* form, const char* name, const char* label, const TNumberRange& range) {
  TNumberBox& b = Declared(form, name);
  b.label = label;
  b.range = range;
  b.text = false;
  return b;
}

void Number_Box_Taken_By(TForm* form, const char* name, const char* label, const TNumberRange& range,
                         const char* button) {
  Number_Box(form, name, label, range);
  Declared(form, name).button = button;
}

// Replaces the edit's OnKeyDown and OnExit handlers. `take` must not be empty, as both handlers
// call it without a test.
void Acting_Number_Box(TForm* form, const char* name, const char* label, const TNumberRange& range,
                       std::function<void(double)> take) {
  Number_Box(form, name, label, range);
  TNumberBox& b = Declared(form, name);
  b.take = std::move(take);
  Wire_Acting_Box(form, b.box);
}

void Acting_Rgb_Boxes(TForm* form, std::function<void(int channel, float fraction)> take) {
  static const char* const kColours[3] = {"Red", "Green", "Blue"};
  for (int c = 0; c < 3; ++c) {
    const std::string colour = kColours[c];
    // The whole range makes the cast to int exact, and the conversion gives `take` a fraction from
    // this box as from the second one.
    Acting_Number_Box(form, (colour + "Edit1").c_str(), kColours[c], Whole_From(0, 255),
                      [take, c](double n) { take(c, my_change_256_int_to_float(int(n))); });
    Acting_Number_Box(form, (colour + "Edit2").c_str(), (colour + " as a fraction").c_str(), Number_From(0, 1),
                      [take, c](double f) { take(c, float(f)); });
  }
}

void Number_Box_Used_Once(TForm* form, const char* name, const char* label, const TNumberRange& range) {
  Number_Box(form, name, label, range);
  Declared(form, name).shownAgain = false;
}

void Text_Box(TForm* form, const char* name) { Declared(form, name).text = true; }

std::vector<TNumberBox>* Number_Boxes_Of(TForm* form) {
  TNumberBoxList* list = Box_List(form, false);
  return list ? &list->boxes : nullptr;
}

void Number_Boxes_Confirm_With(TForm* form, const char* button) { Box_List(form, true)->confirm = button; }

std::string Number_Boxes_Confirm(TForm* form) {
  TNumberBoxList* list = Box_List(form, false);
  return list ? list->confirm : "OK";
}

double TTypedBoxes::Number(const char* name, double keep) {
  TNumberBox& b = Declared(form_, name);
  const TTypedNumber typed = Read_Box(b);
  if (typed.Read()) return typed.value;
  // Only the first refusal is kept, so the message names the first bad box in the order the caller
  // reads them. Later boxes are still read.
  if (refused_.empty()) {
    refused_ = name;
    fault_ = typed;
  }
  return keep;
}

int TTypedBoxes::Whole(const char* name, int keep) {
  const double v = Number(name, keep);
  // Casting a double outside int's range is undefined, so `keep` is returned instead. Where the
  // box's range allows a fraction it is cut off: 2.7 gives 2.
  return v >= -2147483648.0 && v <= 2147483647.0 ? int(v) : keep;
}

// The refusal is not cleared, so each action needs a TTypedBoxes of its own.
bool TTypedBoxes::Refused(bool say) {
  if (refused_.empty()) return false;
  if (say) Say_Refusal(form_, Declared(form_, refused_.c_str()), fault_);
  return true;
}

bool Take_Typed(TForm* form, const char* name, double& value) {
  TTypedBoxes typed(form);
  const double v = typed.Number(name);
  if (typed.Refused()) return false;
  value = v;
  return true;
}

// `form` must outlive this object, since the destructor goes back to its list to lower the count.
TLeavingQuietly::TLeavingQuietly(TForm* form) : form_(form) { ++Box_List(form, true)->quiet; }
TLeavingQuietly::~TLeavingQuietly() { --Box_List(form_, true)->quiet; }

bool Take_Changed_Boxes(TForm* form, bool say) {
  if (const TNumberBoxList* list = Box_List(form, false); list && list->quiet) say = false;
  std::vector<TNumberBox>* boxes = Number_Boxes_Of(form);
  // All read before any is taken: taking one may show its value again in a
  // box beside it that the user changed too.
  std::vector<std::pair<size_t, double>> changed;
  for (size_t i = 0; boxes && i < boxes->size(); ++i) {
    TNumberBox& b = (*boxes)[i];
    // Boxes without `take` are left to whoever reads them at OK, and hidden ones are passed over,
    // so a refusal cannot stop the user at a box that is not visible.
    if (!b.take || !b.box->Modified() || !b.box->Visible()) continue;
    const TTypedNumber typed = Read_Box(b);
    if (!typed.Read() && !say) continue;
    // No value has been taken yet, so stopping here leaves every changed box modified and ready
    // for the next try.
    if (!typed.Read()) {
      Say_Refusal(form, b, typed);
      return false;
    }
    changed.push_back({i, typed.value});
  }
  for (auto [i, value] : changed) {
    (*boxes)[i].take(value);
    (*boxes)[i].box->SetModified(false);
  }
  return true;
}
