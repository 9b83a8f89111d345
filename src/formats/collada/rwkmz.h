// The KMZ service object. Created once by the core and kept in
// the global `rwkmz`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRwkmz {
public:
  explicit TRwkmz(TVexaBase* core) : vexa_(core) {}
  ~TRwkmz() = default;
  TRwkmz(const TRwkmz&) = delete;
  TRwkmz& operator=(const TRwkmz&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRwkmz* rwkmz;
