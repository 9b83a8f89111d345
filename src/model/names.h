// Safe names: reduces a text in place to letters, digits, '$', '-' and '_'
// ('.' becomes '-', anything else '_').
#pragma once

void Check_For_Illegal_Characters(char* text);
