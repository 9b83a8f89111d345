// A layer form may exist twice at once (a work area's window beside a check
// that makes another): each takes the first free name of its kind.
#pragma once

#include <string>

#include "platform/vcl/forms.h"

inline void Set_Free_Form_Name(TForm* form, const char* base) {
  TComponent* owner = form->Owner();
  std::string name = base;
  for (int n = 2; owner && owner->FindComponent(name.c_str()); ++n) name = base + std::to_string(n);
  form->SetName(name.c_str());
}
