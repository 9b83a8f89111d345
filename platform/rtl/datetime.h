// TDateTime as the VCL keeps it: days since 1899-12-30, time as the fraction.
#pragma once

#include "platform/rtl/ustring.h"

#include <ctime>

using TDateTime = double;

TDateTime Now();
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec);
// Tokens: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz am/pm,
// quoted text and any other character literally. "m" right after an hour
// token means minutes, as in the VCL. Day and month names are English.
UnicodeString FormatDateTime(const UnicodeString& pattern, TDateTime when);
