#include "view/viewbase.h"

TViewBase* viewbase = nullptr;

void TViewBase::CloseThings() {}
