// The preview of an 8-bit picture that the picture conversion dialogs show.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TImage;
struct tag_INPUTMAP8;

// RGB of an 8-bit picture of w x h bytes in its palette (blue first), fitted
// to a box: a picture larger than the box is scaled so that its longer side
// takes the box's width, keeping its aspect; a smaller one keeps its size.
std::vector<uint8_t> Preview_Rgb(const std::vector<uint8_t>& bytes, int w, int h, const uint8_t (*palette)[4],
                                 int colours, int boxWidth, int boxHeight, int* outW, int* outH);

// The map's bytes, row by row without padding; empty without a map.
std::vector<uint8_t> Picture_Bytes(const tag_INPUTMAP8& map);

// The name and extension of a path, "" when it has none.
std::string File_Name_Of(const char* path);

// Shows `bytes` (the map's size and palette) in the image, or clears it.
void Show_Picture_Preview(TImage* image, const tag_INPUTMAP8& map, const std::vector<uint8_t>& bytes);
