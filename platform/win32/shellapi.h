// Dropped files in the Win32 form: a drop handle holding the paths, read
// with DragQueryFileA and freed with DragFinish. The window layer makes the
// handle from the toolkit's text/uri-list and posts WM_DROPFILES with it.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/messages.h"

using HDROP = void*;

// Decodes a text/uri-list: one URI a line, '#' lines are comments. Only
// local file URIs ("file:///path" or "file://localhost/path") are taken,
// percent escapes decoded; other schemes, other hosts and paths that
// decode to a NUL byte are refused. Returns the paths in drop order.
std::vector<std::string> DecodeFileUriList(const std::string& text);

// A drop handle owning a copy of the paths (null for an empty list).
HDROP MakeDropHandle(const std::vector<std::string>& paths);
// index 0xFFFFFFFF: the number of files. Otherwise copies path index into
// buf (cut to size - 1 bytes, NUL-terminated) and returns its full length;
// buf null gives the length alone. 0 for a bad handle or index.
UINT DragQueryFileA(HDROP drop, UINT index, char* buf, UINT size);
void DragFinish(HDROP drop);
