// A dialog's boxes (check boxes, radio buttons, combo boxes, edits) as it
// showed them when its modal run began, put back the way a user puts them
// back, through their own handlers, when it is left without OK: whatever
// each box writes, a stored setting, a reader's option or a value of the
// model, is then what it was.
#pragma once

#include <string>
#include <vector>

class TForm;
class TComponent;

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
