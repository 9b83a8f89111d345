// File handle with 64-bit positions, as the VCL's TFileStream. Opening
// failures raise EFOpenError / EFCreateError with the system's reason.
#pragma once

#include "platform/rtl/ustring.h"

#include <cstdint>

#include <sys/types.h>

enum : uint16_t {
  fmOpenRead = 0x0000,
  fmOpenWrite = 0x0001,
  fmOpenReadWrite = 0x0002,
  fmShareCompat = 0x0000,
  fmShareExclusive = 0x0010,
  fmShareDenyWrite = 0x0020,
  fmShareDenyRead = 0x0030,
  fmShareDenyNone = 0x0040,
  fmCreate = 0xFF00,
};

enum TSeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };

class TFileStream {
public:
  // Share modes are accepted and ignored: POSIX has no mandatory sharing.
  TFileStream(const UnicodeString& fileName, uint16_t mode);
  ~TFileStream();
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  int64_t Read(void* buffer, int64_t count);         // bytes read, 0 at end
  int64_t Write(const void* buffer, int64_t count);  // bytes written
  void ReadBuffer(void* buffer, int64_t count);       // EReadError when short
  void WriteBuffer(const void* buffer, int64_t count);// EWriteError when short
  int64_t Seek(int64_t offset, TSeekOrigin origin);   // new position, -1 on failure
  int64_t Position() const;
  void SetPosition(int64_t pos) { Seek(pos, soBeginning); }
  int64_t Size() const;
  void SetSize(int64_t size);
  const UnicodeString& FileName() const { return name_; }
  int Handle() const { return fd_; }

private:
  int fd_ = -1;
  UnicodeString name_;
};

bool FileExists(const UnicodeString& fileName);       // a regular file (or a link to one)
bool DirectoryExists(const UnicodeString& dirName);
bool DeleteFile(const UnicodeString& fileName);
bool RenameFile(const UnicodeString& oldName, const UnicodeString& newName);
bool ForceDirectories(const UnicodeString& dirName);
int64_t FileSizeOf(const UnicodeString& fileName);    // -1 when it cannot be read

// What a path names, links followed.
enum TFileKind { fkNone = 0, fkRegular = 1, fkDirectory = 2, fkOther = 3 };
TFileKind FileKindOf(const UnicodeString& fileName);
// The path a save replaces: a link to a regular file resolves to that file,
// so that the link stays a link; any other path is returned as it is.
UnicodeString ReplaceTarget(const UnicodeString& fileName);
// A new, empty file of a unique name in the folder of `target` that ends in
// the target's extension, for writing before it takes the target's place; an
// empty string when none can be made.
UnicodeString CreateFileBeside(const UnicodeString& target);
// Puts `staged` in the place of `target` in one step; an existing target
// lends its permissions (and, where allowed, its owner) to the new file.
bool ReplaceFileWith(const UnicodeString& staged, const UnicodeString& target);
UnicodeString GetCurrentDir();
// The process's file-mode creation mask, read once at start-up: reading it
// through umask() sets it for a moment, which threads creating files would see.
mode_t FileCreationMask();
