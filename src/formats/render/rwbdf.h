// The NASTRAN service object. Created once by the core and kept in
// the global `rwbdf`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRwbdf {
public:
  explicit TRwbdf(TVexaBase* core) : vexa_(core) {}
  ~TRwbdf() = default;
  TRwbdf(const TRwbdf&) = delete;
  TRwbdf& operator=(const TRwbdf&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRwbdf* rwbdf;
