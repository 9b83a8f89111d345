// One reader behind every box that takes a number. Empty text, trailing
// characters, infinity and NaN, a decimal comma and the box's range follow
// one rule; a box whose text the rule refuses is named in a message, keeps
// its text as typed and takes the focus, and the dialog stays open.
//
// A form declares each of its edit boxes: a number box with the name the
// message gives it and its range, or a text box. A box whose value acts at
// once takes it on Return, when it is left changed (Tab, a click elsewhere)
// and at OK alike.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TEdit;
class TForm;

struct TNumberRange {
  double lowest, highest;
  bool whole = false;
  bool aboveLowest = false;  // the lowest itself is refused
  bool notZero = false;      // 0 is refused (a factor)
};
TNumberRange Any_Number();
TNumberRange Number_From(double lowest, double highest);
TNumberRange Number_At_Least(double lowest);
TNumberRange Number_Above(double lowest);
TNumberRange Number_Above_Up_To(double lowest, double highest);
TNumberRange Number_Not_Zero();
TNumberRange Whole_From(int lowest, int highest);
TNumberRange Whole_At_Least(int lowest);

struct TTypedNumber {
  double value = 0;
  std::string fault;  // why the text was refused, empty when it was read
  bool Read() const { return fault.empty(); }
};
// The text read by the one rule. `shown` says the program wrote the text
// (the box was not changed since), so a group of thousands in it is one.
TTypedNumber Read_Typed_Number(const std::string& text, const TNumberRange& range, bool shown = false);
// "a whole number from 3 to 1000", "a number above 0".
std::string Range_Words(const TNumberRange& range);
// The message that names a box whose text was refused.
std::string Refusal_Text(const std::string& label, const std::string& text, const TTypedNumber& typed,
                         const TNumberRange& range);

// ---- the boxes of a form ------------------------------------------------------------------------

struct TNumberBox {
  TEdit* box = nullptr;
  std::string label;
  TNumberRange range{};
  bool text = false;             // a name, a path, a pattern: no number
  std::string button;            // the button that takes the value, empty for the form's OK
  std::function<void(double)> take;  // a value that acts at once
  bool shownAgain = true;  // the form opened again shows the value taken
  // The last value the reader gave for the box, and how often it did.
  double taken = 0;
  int reads = 0;
};

// Declares box `name` of `form` a number box that `label` names; the entry
// returned (good until the next declaration) takes further facts.
TNumberBox& Number_Box(TForm* form, const char* name, const char* label, const TNumberRange& range);
// ... whose value the button `button` takes rather than the form's OK.
void Number_Box_Taken_By(TForm* form, const char* name, const char* label, const TNumberRange& range,
                         const char* button);
// ... whose value `take` puts to use at once: on Return, when the box is
// left with its text changed, and at OK (Take_Changed_Boxes).
void Acting_Number_Box(TForm* form, const char* name, const char* label, const TNumberRange& range,
                       std::function<void(double)> take);
// The colour boxes RedEdit1, GreenEdit1, BlueEdit1 (0 to 255) and
// RedEdit2, GreenEdit2, BlueEdit2 (0 to 1) of a colour group, acting:
// `take` gets the channel (0 red, 1 green, 2 blue) and the fraction typed.
void Acting_Rgb_Boxes(TForm* form, std::function<void(int channel, float fraction)> take);
// ... whose value is used and not kept: the form opened again shows
// another (a size to scale to, an amount to move by).
void Number_Box_Used_Once(TForm* form, const char* name, const char* label, const TNumberRange& range);
// Declares box `name` a box of text, which the reader leaves alone.
void Text_Box(TForm* form, const char* name);
// The form's declared boxes, in the order declared; null when it has none.
std::vector<TNumberBox>* Number_Boxes_Of(TForm* form);
// The button that stands for OK in the form ("OK" unless set; "" for a
// page without one, whose boxes act at once).
void Number_Boxes_Confirm_With(TForm* form, const char* button);
std::string Number_Boxes_Confirm(TForm* form);

// The boxes one action reads: each read by the rule; the first refusal is
// said once by Refused, which focuses its box.
class TTypedBoxes {
public:
  explicit TTypedBoxes(TForm* form) : form_(form) {}
  // The number typed in the box, or `keep` when the box is refused.
  double Number(const char* name, double keep = 0);
  int Whole(const char* name, int keep = 0);
  // True when a box was refused, after saying which (unless `say` is
  // false: a value worked out while the form sets itself up).
  bool Refused(bool say = true);

private:
  TForm* form_;
  std::string refused_;
  TTypedNumber fault_;
};

// One box read by the rule; false, after saying why, when it is refused.
bool Take_Typed(TForm* form, const char* name, double& value);
// Every acting box the user changed and has not left, put to use as on
// Return; false when one was refused (said, and that box focused). Without
// `say` a refused box is left as typed and the others are taken (a window
// closed by its close box).
bool Take_Changed_Boxes(TForm* form, bool say = true);
// While a form is left by Escape (which presses its OK) Take_Changed_Boxes
// names nothing: Escape leaves without stopping at a box.
class TLeavingQuietly {
public:
  explicit TLeavingQuietly(TForm* form);
  ~TLeavingQuietly();
  TLeavingQuietly(const TLeavingQuietly&) = delete;
  TLeavingQuietly& operator=(const TLeavingQuietly&) = delete;

private:
  TForm* form_;
};
