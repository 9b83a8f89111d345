// The Softimage dotXSI service object. Created once by the core and kept in
// the global `rwxsi`. Files are identified ("xsi " header) and their
// reading refused; the writer is not built yet.
#pragma once

#include <cstdint>

class TVexaBase;

class TRwxsi {
 public:
  explicit TRwxsi(TVexaBase* core) : vexa_(core) {}
  ~TRwxsi() = default;
  TRwxsi(const TRwxsi&) = delete;
  TRwxsi& operator=(const TRwxsi&) = delete;

  int Is_It_XSI(uint64_t stream);
  void Read_XSI_File(const char* path);

 private:
  TVexaBase* vexa_;
};

extern TRwxsi* rwxsi;
