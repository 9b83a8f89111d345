// The typed-number sweep of the dialog check: every box a user can type
// into is declared a number box or a text box, and each number box, typed
// "abc", "2,5", nothing, "1e400" and a value past its range and then
// confirmed (its form's OK, or the button that takes it; Return and leaving
// too for a box that acts at once), either is named in the one message
// that follows with the form kept open and the text as typed, or gave the
// number typed.
#pragma once

#include <functional>
#include <string>
#include <vector>

class TForm;

struct TSweepForm {
  std::string name;
  TForm* form = nullptr;
  // Whether confirming ended the form (a modal result, hidden, or left).
  std::function<bool()> ended;
  // Brings an ended form back for the next case.
  std::function<void()> again;
  // The ways the form lays itself out anew (the items of its type list),
  // each swept for the boxes it shows first; none: the form as it is.
  std::vector<std::function<void(TForm*)>> layouts;
  // A step the user takes before OK can act (a calculation it needs).
  std::function<void(TForm*)> prepare;
  // A new form of the same kind, as the program opens it again, to see
  // that a value taken is the value it shows then; null for a page that
  // lives on.
  std::function<TForm*()> remake;
};

// What the sweep finds wrong with the form's boxes; `asked` collects the
// messages shown while it runs.
// `swept` counts the number boxes typed into.
std::vector<std::string> Number_Box_Faults(const TSweepForm& f, std::vector<std::string>& asked, int& swept);
