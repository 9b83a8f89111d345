#include "io/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

bool Read_Small_Regular_File(const char* path, size_t most, std::vector<uint8_t>* bytes) {
  if (!path || !*path || !bytes) return false;
  // Non-blocking, so that opening a pipe with no writer does not wait.
  const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 && uint64_t(st.st_size) <= most;
  if (ok) {
    bytes->resize(size_t(st.st_size));
    size_t got = 0;
    while (ok && got < bytes->size()) {
      const ssize_t n = ::read(fd, bytes->data() + got, bytes->size() - got);
      if (n > 0) got += size_t(n);
      else if (n < 0 && errno == EINTR) continue;
      else ok = false;  // an error, or the file shrank while read
    }
  }
  ::close(fd);
  return ok;
}
