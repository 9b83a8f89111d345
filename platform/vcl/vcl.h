// The forms and controls layer in one include.
#pragma once

#include "platform/vcl/controls.h"
#include "platform/vcl/formbuild.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/simulate.h"
#include "platform/vcl/stdctrls.h"
