// The About box: the program's name and version.
#pragma once

#include "platform/vcl/forms.h"

extern const char* const app_name;
// The program's one version number, and the caption's text of it.
extern const char* const app_version_number;
extern const char* const app_version;

class TAboutForm : public TForm {
 public:
  explicit TAboutForm(TComponent* owner);
};

// Shows the box modally; without a display it does nothing.
void Show_About_Form();
