/*
 * Writes new contents to a staged file beside the destination and moves it into place only when
 * all of it succeeded. One function hands its caller a put function over an open descriptor and
 * reports an errno value; the other hands over a file name to write to. Both remove the staged
 * file on failure.
 */
#include "io/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/rtl/filestream.h"

bool Write_File_Replacing(const std::string& path, const TReplaceOptions& options,
                          const std::function<bool(const std::function<bool(const void*, size_t)>& put)>& fill,
                          int* error) {
  int failure = 0;
  // Cleared so that a stale value is not reported as the reason below.
  errno = 0;
  const std::string staged = CreateFileBeside(UnicodeString(path.c_str())).str();
  // Made empty just now: no truncation, whose close would force the data out.
  const int fd = staged.empty() ? -1 : ::open(staged.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    const int why = errno ? errno : EIO;
    if (!staged.empty()) ::unlink(staged.c_str());
    if (error) *error = why;
    return false;
  }
  auto put = [&](const void* data, size_t n) {
    const char* p = static_cast<const char*>(data);
    // A write may accept only part: if 4096 of 10000 bytes go out, the next pass sends the
    // remaining 5904.
    for (size_t done = 0; done < n;) {
      const ssize_t w = ::write(fd, p + done, n - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        failure = w < 0 ? errno : ENOSPC;
        return false;
      }
      done += size_t(w);
    }
    return true;
  };
  // The staged file is made private; it gets the permissions asked for.
  bool ok = ::fchmod(fd, mode_t(options.mode) & ~FileCreationMask()) == 0;
  if (!ok) failure = errno;
  // Testing failure as well catches a fill that ignored a false from put and still returned true.
  ok = ok && fill(put) && failure == 0;
  // The sync comes before the rename, so the name does not point to data still waiting to reach
  // the disk.
  if (ok && options.sync && ::fsync(fd) != 0) failure = errno, ok = false;
  // The descriptor is closed even after a failure, but its error is kept only if nothing failed
  // earlier.
  if (::close(fd) != 0 && ok) failure = errno, ok = false;
  if (ok && std::rename(staged.c_str(), path.c_str()) != 0) failure = errno, ok = false;
  if (!ok) ::unlink(staged.c_str());
  if (!ok && error) *error = failure ? failure : EIO;
  return ok;
}

bool Write_Named_File_Replacing(const std::string& path, const std::function<bool(const char* name)>& write) {
  const UnicodeString asked(path.c_str());
  const TFileKind kind = FileKindOf(asked);
  // Something that exists but is not a regular file is written directly, since a rename would put
  // a regular file in its place.
  if (kind != fkNone && kind != fkRegular) return write(path.c_str());
  const UnicodeString target = ReplaceTarget(asked);
  const UnicodeString staged = CreateFileBeside(target);
  if (staged.IsEmpty()) return false;  // no folder, or no right to write in it
  if (write(staged.c_str()) && ReplaceFileWith(staged, target)) return true;
  DeleteFile(staged);
  return false;
}
