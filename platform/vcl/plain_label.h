// The label type every control draws its text with. The toolkit's normal
// label takes an "@" for the start of a symbol and draws nothing of the text
// from there on; the program never means a symbol, so its captions, file
// names included, are drawn as they are.
#pragma once

#include <FL/Enumerations.H>

namespace vclview {
constexpr Fl_Labeltype kPlainLabel = Fl_Labeltype(FL_FREE_LABELTYPE + 1);
// Installed once the display opens (toolkit_events.cpp).
void InstallPlainLabel();
}  // namespace vclview
