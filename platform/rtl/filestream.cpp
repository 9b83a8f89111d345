/*
 * Wraps a POSIX file descriptor as a stream and adds helpers for paths and saves. The stream's
 * constructor throws when it can't open, so a built stream holds its descriptor until the
 * destructor; Read and Write return short counts, which ReadBuffer and WriteBuffer turn into
 * exceptions. For a save, ReplaceTarget resolves a link, CreateFileBeside makes an empty file in
 * the same folder, the caller writes it, and ReplaceFileWith renames it over the target, so that
 * the name leads to the old content or the new.
 */
#include "platform/rtl/filestream.h"

#include "platform/rtl/errors.h"
#include "platform/rtl/syserror.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

TFileStream::TFileStream(const UnicodeString& fileName, uint16_t mode) : name_(fileName) {
  if (mode == fmCreate || (mode & 0xFF00) == fmCreate) {
    fd_ = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0)
      throw EFCreateError("Cannot create file \"" + fileName.str() + "\". " + SysErrorMessage(errno).str());
    return;
  }
  int flags = O_CLOEXEC;
  switch (mode & 0x3) {
    case fmOpenWrite: flags |= O_WRONLY; break;
    case fmOpenReadWrite: flags |= O_RDWR; break;
    default: flags |= O_RDONLY; break;
  }
  fd_ = ::open(fileName.c_str(), flags);
  if (fd_ >= 0) {
    // open accepts a directory for reading, so it is turned away here; errno is set after close so
    // that the message below gives this reason.
    struct stat st {};
    if (::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd_);
      fd_ = -1;
      errno = EISDIR;
    }
  }
  if (fd_ < 0)
    throw EFOpenError("Cannot open file \"" + fileName.str() + "\". " + SysErrorMessage(errno).str());
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
  if (count <= 0 || !buffer) return 0;
  int64_t done = 0;
  char* p = static_cast<char*>(buffer);
  while (done < count) {
    // One call asks for at most 1 GB, since Linux moves no more than about 2 GB per read; the loop
    // fetches the rest.
    size_t want = size_t(std::min<int64_t>(count - done, int64_t(1) << 30));
    ssize_t n = ::read(fd_, p + done, want);
    if (n < 0 && errno == EINTR) continue;
    // An error ends the loop just as the end of the file does, so the caller sees only a short
    // count.
    if (n <= 0) break;
    done += n;
  }
  return done;
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
  if (count <= 0 || !buffer) return 0;
  int64_t done = 0;
  const char* p = static_cast<const char*>(buffer);
  while (done < count) {
    size_t want = size_t(std::min<int64_t>(count - done, int64_t(1) << 30));
    ssize_t n = ::write(fd_, p + done, want);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

void TFileStream::ReadBuffer(void* buffer, int64_t count) {
  // A zero or negative count reads nothing and counts as success, hence the max with 0.
  if (Read(buffer, count) != std::max<int64_t>(count, 0)) throw EReadError("Stream read error");
}

void TFileStream::WriteBuffer(const void* buffer, int64_t count) {
  if (Write(buffer, count) != std::max<int64_t>(count, 0)) throw EWriteError("Stream write error");
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  int whence = origin == soCurrent ? SEEK_CUR : origin == soEnd ? SEEK_END : SEEK_SET;
  off_t r = ::lseek(fd_, off_t(offset), whence);
  return r < 0 ? -1 : int64_t(r);
}

int64_t TFileStream::Position() const {
  off_t r = ::lseek(fd_, 0, SEEK_CUR);
  return r < 0 ? -1 : int64_t(r);
}

int64_t TFileStream::Size() const {
  struct stat st {};
  return ::fstat(fd_, &st) == 0 ? int64_t(st.st_size) : -1;
}

void TFileStream::SetSize(int64_t size) {
  if (size < 0 || ::ftruncate(fd_, off_t(size)) != 0) throw EWriteError("Cannot set the stream size");
  // After a cut the position may lie past the new end, where the next write would leave a gap of
  // zeros; it is moved back to the end.
  if (Position() > size) Seek(size, soBeginning);
}

bool FileExists(const UnicodeString& fileName) {
  struct stat st {};
  return !fileName.IsEmpty() && ::stat(fileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const UnicodeString& dirName) {
  struct stat st {};
  return !dirName.IsEmpty() && ::stat(dirName.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFile(const UnicodeString& fileName) { return ::unlink(fileName.c_str()) == 0; }

bool RenameFile(const UnicodeString& oldName, const UnicodeString& newName) {
  // On POSIX an existing file called newName is replaced without warning.
  return ::rename(oldName.c_str(), newName.c_str()) == 0;
}

bool ForceDirectories(const UnicodeString& dirName) {
  std::string d = dirName.str();
  if (d.empty()) return false;
  // Starting at 1 skips a leading slash. For a/b the loop makes a, then a/b. A part that exists is
  // passed over; if it is not a directory, the next mkdir or the last check fails.
  for (size_t i = 1; i <= d.size(); ++i) {
    if (i == d.size() || d[i] == '/') {
      std::string part = d.substr(0, i);
      if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
  }
  return DirectoryExists(dirName);
}

int64_t FileSizeOf(const UnicodeString& fileName) {
  struct stat st {};
  return ::stat(fileName.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? int64_t(st.st_size) : -1;
}

UnicodeString GetCurrentDir() {
  char buf[PATH_MAX];
  return ::getcwd(buf, sizeof buf) ? UnicodeString(buf) : UnicodeString();
}

TFileKind FileKindOf(const UnicodeString& fileName) {
  struct stat st {};
  if (fileName.IsEmpty() || ::stat(fileName.c_str(), &st) != 0) return fkNone;
  return S_ISREG(st.st_mode) ? fkRegular : S_ISDIR(st.st_mode) ? fkDirectory : fkOther;
}

UnicodeString ReplaceTarget(const UnicodeString& fileName) {
  struct stat st {};
  if (fileName.IsEmpty() || ::lstat(fileName.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return fileName;
  // A link that dangles or leads to something other than a regular file is itself the path to
  // replace.
  if (FileKindOf(fileName) != fkRegular) return fileName;
  char* real = ::realpath(fileName.c_str(), nullptr);
  if (!real) return fileName;
  UnicodeString resolved(real);
  std::free(real);
  return resolved;
}

namespace {
// The mask is set and put back, which is safe only while the process has
// one thread: it is read before main (kMaskAtStart). Reading /proc instead
// cost a file opened and scanned at every start.
mode_t Read_Creation_Mask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}
}  // namespace

mode_t FileCreationMask() {
  static const mode_t mask = Read_Creation_Mask();
  return mask;
}

namespace {
// Read before main, while no other thread exists.
[[maybe_unused]] const mode_t kMaskAtStart = FileCreationMask();
}  // namespace

UnicodeString CreateFileBeside(const UnicodeString& target) {
  const std::string path = target.str();
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // The target's extension ends the name too: writers that pick their
  // format by extension write the staged file in the target's format.
  const size_t dot = name.rfind('.');
  // A leading dot starts a hidden name, not an extension, and a tail of more than 16 characters,
  // dot included, isn't taken for one either.
  const std::string extension = dot != std::string::npos && dot > 0 && name.size() - dot <= 16 ? name.substr(dot) : "";
  // Hidden, and short enough that the suffix still fits a file name.
  if (name.size() > 200) name.resize(200);
  std::string pattern = folder + "." + name + ".vexa-XXXXXX" + extension;
  int fd = ::mkostemps(pattern.data(), int(extension.size()), O_CLOEXEC);
  if (fd < 0) return UnicodeString();
  ::close(fd);
  return UnicodeString(pattern.c_str());
}

bool ReplaceFileWith(const UnicodeString& staged, const UnicodeString& target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) {
    ::chmod(staged.c_str(), st.st_mode & 07777);
    if (::chown(staged.c_str(), st.st_uid, st.st_gid) != 0) {
      // Only a privileged run may give the file back to its owner.
    }
  } else {
    // The permissions a newly created file would have had.
    ::chmod(staged.c_str(), 0666 & ~FileCreationMask());
  }
  // Only the rename decides the result. It needs both names on one file system, which a staged
  // file from CreateFileBeside normally meets by sharing the folder. On failure the staged file
  // stays, for the caller to remove.
  return ::rename(staged.c_str(), target.c_str()) == 0;
}
