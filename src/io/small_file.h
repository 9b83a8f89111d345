// Reading the program's own small files (bevel sets, UV projections, layer
// name lists, avatar joints and SEQ files) whole, bounded by a size the
// caller gives, and writing one whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/large_vector.h"

class TVexaBase;

// Reads `path` whole into *bytes when it is a regular file of at most `most`
// bytes. Pipes, devices and folders are refused without waiting on them.
bool Read_Small_Regular_File(const char* path, size_t most, std::vector<uint8_t>* bytes);
// The same into huge pages, for files of many megabytes.
bool Read_Small_Regular_File(const char* path, size_t most, Large_Vector<uint8_t>* bytes);

// The first `most` bytes (or fewer, when the file is shorter) of a regular
// file into *bytes and its whole size into *size, so that a reader can weigh
// what the header declares before it reads the rest.
bool Read_Regular_File_Head(const char* path, size_t most, std::vector<uint8_t>* bytes, uint64_t* size);

// Writes `bytes` as `path` through a staged copy beside it, so a failed
// write keeps the old file whole. On failure the path and the reason go to a
// message box titled `title`, the core's error counter counts it, and the
// answer is false.
bool Write_Small_File(TVexaBase& v, const char* path, const std::string& bytes, const char* title);
