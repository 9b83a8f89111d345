// Pattern number formatting, as the VCL's FormatFloat: '#' digit when
// significant, '0' digit always, '.' decimal mark, ',' thousands groups,
// up to three ';' sections (positive; negative; zero).
#pragma once

#include "platform/rtl/ustring.h"

struct TFormatSettings {
  char DecimalSeparator = '.';
  char ThousandSeparator = ',';
};

// '.' and ',' whatever the locale: what files need.
const TFormatSettings& InvariantFormatSettings();
// The user's own marks, read from the environment's locale without changing
// the process locale (LC_NUMERIC stays "C"): for display only.
const TFormatSettings& UserFormatSettings();

UnicodeString FormatFloat(const UnicodeString& pattern, double value, const TFormatSettings& fs);
// With the user's marks, as the VCL's one-argument form.
UnicodeString FormatFloat(const UnicodeString& pattern, double value);
