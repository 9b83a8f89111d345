// Reading the program's own small files (bevel sets, UV projections, layer
// name lists) whole, bounded by a size the caller gives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Reads `path` whole into *bytes when it is a regular file of at most `most`
// bytes. Pipes, devices and folders are refused without waiting on them.
bool Read_Small_Regular_File(const char* path, size_t most, std::vector<uint8_t>* bytes);
