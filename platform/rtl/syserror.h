#pragma once

#include "platform/rtl/ustring.h"

// The system's text for an error number (errno here, GetLastError there).
UnicodeString SysErrorMessage(int errorCode);
int GetLastError();
