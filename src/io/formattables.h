// Lookups into the format tables that are not members of the core.
#pragma once

// The row name the file-extensions dialog shows for a file kind; null for
// the picture kind, which has no row, and out of range.
const char* File_Kind_Dialog_Name(int kind);

// Import kind of an input type (-1: the type leaves the kind as it was or is
// out of range) and export kind of an output type (the same for -1).
int Input_Type_Kind(int inputType);
int Output_Type_Kind(int outputType);

class TVexaBase;
// The pattern shown for an input type: its kind's user open pattern, or the
// picture list for the two bitmap types.
const char* Input_Type_Pattern(const TVexaBase& core, int inputType);
