#include "platform/rtl/syserror.h"

#include <cerrno>
#include <cstring>

UnicodeString SysErrorMessage(int errorCode) {
  char buf[256];
  // The GNU strerror_r may return a static text instead of filling buf.
  const char* r = strerror_r(errorCode, buf, sizeof buf);
  return UnicodeString(r ? r : "Unknown error");
}

int GetLastError() { return errno; }
