// A dialog's boxes (check boxes, radio buttons, combo boxes, edits) as it
// showed them when its modal run began, put back the way a user puts them
// back, through their own handlers, when it is left without OK: whatever
// each box writes, a stored setting, a reader's option or a value of the
// model, is then what it was.
#pragma once

#include <string>
#include <vector>

#include "platform/vcl/stdctrls.h"

class TForm;
class TComponent;

// Whether a modal run ended without an answer (Cancel, Escape, the close
// box) rather than with OK, or with No to a question.
inline bool Left_Unanswered(int modalResult) { return modalResult == mrCancel || modalResult == mrNone; }

class TShownBoxes {
public:
  explicit TShownBoxes(TForm& form);
  // The boxes that changed since, each set back as it was.
  void Put_Back();

private:
  struct TBox {
    TComponent* box;
    bool checked;
    int index;
    std::string text;
  };
  std::vector<TBox> boxes_;
};
