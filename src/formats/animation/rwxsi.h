// The Softimage dotXSI service object. Created once by the core and kept in
// the global `rwxsi`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRwxsi {
public:
  explicit TRwxsi(TVexaBase* core) : vexa_(core) {}
  ~TRwxsi() = default;
  TRwxsi(const TRwxsi&) = delete;
  TRwxsi& operator=(const TRwxsi&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRwxsi* rwxsi;
