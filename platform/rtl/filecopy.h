#pragma once

#include "platform/rtl/ustring.h"

// Copies a file as CopyFileA does: true on success. Refuses to copy a file
// onto itself (same file by identity, whatever the spelling of the names), so
// the source is never truncated; with failIfExists an existing target is kept.
// On failure errno tells why.
bool CopyFile(const UnicodeString& source, const UnicodeString& target, bool failIfExists);
