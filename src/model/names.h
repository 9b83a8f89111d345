// Safe names: reduces a text in place to letters, digits, '$', '-' and '_'
// ('.' becomes '-', anything else '_').
#pragma once

#include <cstddef>

void Check_For_Illegal_Characters(char* text);

// A text for a quoted string of a text file: backslashes doubled, quotes
// escaped, line breaks dropped, so the text cannot end the string early.
void Quote_Text(const char* in, char* out, size_t size);
