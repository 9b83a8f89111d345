// The elevation grids service object. Created once by the core and kept in
// the global `rwdem`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRwdem {
public:
  explicit TRwdem(TVexaBase* core) : vexa_(core) {}
  ~TRwdem() = default;
  TRwdem(const TRwdem&) = delete;
  TRwdem& operator=(const TRwdem&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRwdem* rwdem;
