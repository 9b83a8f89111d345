// The key of a lookup by name, apart from mystring.h so that the bounded
// text routines stay free of <string>.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A name as my_stricmp compares it (ASCII letters folded to capitals), for
// the keys of lookups by name; at most `most` characters of it.
std::string my_folded_key(const char* text, size_t most = SIZE_MAX);
