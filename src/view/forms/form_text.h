// Reading the view dialogs' edits and finding their help topics.
#pragma once

#include "platform/rtl/ustring.h"

// The whole text as a finite number (blanks around it allowed); false for
// anything else, and the value is then left alone.
bool ReadNumber(const String& text, double* value);

// One row of a dialog's help map: control names separated by blanks, topic.
struct THelpRow {
  const char* names;
  int topic;
};
// The topic of the named control in the map, or -1.
int HelpTopicOf(const THelpRow* rows, int count, const String& name);
