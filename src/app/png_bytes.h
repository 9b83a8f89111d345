// A PNG file made in memory (TPicturePart::Write_LXL_Bitmap): its own name so
// that the picture part's header can name it without <vector>.
#pragma once

#include <cstdint>
#include <vector>

struct TPngBytes : std::vector<uint8_t> {};
