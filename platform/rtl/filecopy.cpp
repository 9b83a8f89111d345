/*
 * Copies one regular file through a 64 KB buffer. The checks that refuse a copy come before the
 * target is opened, because opening truncates it. Once writing has begun, a failure removes the
 * target, even one that existed before.
 */
#include "platform/rtl/filecopy.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

bool CopyFile(const UnicodeString& source, const UnicodeString& target, bool failIfExists) {
  int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat si {};
  if (::fstat(in, &si) != 0 || !S_ISREG(si.st_mode)) {
    ::close(in);
    errno = EINVAL;
    return false;
  }
  struct stat so {};
  if (::stat(target.c_str(), &so) == 0) {
    if (so.st_dev == si.st_dev && so.st_ino == si.st_ino) {
      ::close(in);
      errno = EINVAL;
      return false;
    }
    if (failIfExists) {
      ::close(in);
      errno = EEXIST;
      return false;
    }
  }
  // A new target takes the source's permission bits less the umask; an existing one keeps its own.
  int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, si.st_mode & 0777);
  if (out < 0) {
    // close may change errno, so the reason is kept across it.
    int e = errno;
    ::close(in);
    errno = e;
    return false;
  }
  char buf[1 << 16];
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) { ok = false; break; }
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(out, buf + done, size_t(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) { ok = false; break; }
      done += w;
    }
    if (!ok) break;
  }
  int e = errno;
  if (ok) {
    struct timespec times[2] = {si.st_atim, si.st_mtim};
    ::futimens(out, times);  // the copy keeps the source's time stamp
  }
  // A delayed write error may only show up at close, so a failing close counts as a failed copy.
  if (::close(out) != 0 && ok) { ok = false; e = errno; }
  ::close(in);
  if (!ok) {
    ::unlink(target.c_str());
    errno = e;
  }
  return ok;
}
