// The Sculpt 3D service object. Created once by the core and kept in
// the global `rwsc`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRwsc {
public:
  explicit TRwsc(TVexaBase* core) : vexa_(core) {}
  ~TRwsc() = default;
  TRwsc(const TRwsc&) = delete;
  TRwsc& operator=(const TRwsc&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRwsc* rwsc;
