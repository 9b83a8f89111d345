// The RealiMation service object. Created once by the core and kept in
// the global `rwrbs`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRwrbs {
public:
  explicit TRwrbs(TVexaBase* core) : vexa_(core) {}
  ~TRwrbs() = default;
  TRwrbs(const TRwrbs&) = delete;
  TRwrbs& operator=(const TRwrbs&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRwrbs* rwrbs;
