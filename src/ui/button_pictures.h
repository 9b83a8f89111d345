// The program's own button pictures, drawn in code: one 24x24 picture per
// tool-bar control and for the dialogs' picture buttons, as rows of RGB
// whose bottom-left colour is the transparent one (as speed buttons take
// their glyphs).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kButtonPictureSide = 24;

// The picture for a button of that name (24 * 24 * 3 bytes); false when the
// program has none for it.
bool Draw_Button_Picture(const char* name, std::vector<uint8_t>& rgb);
// The names that have pictures, in drawing order.
std::vector<std::string> Button_Picture_Names();
// Gives the forms built from tables from now on the pictures of their
// caption-less buttons.
void Install_Button_Pictures();
