// The Viewpoint scenes service object. Created once by the core and kept in
// the global `rwmtx`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRwmtx {
public:
  explicit TRwmtx(TVexaBase* core) : vexa_(core) {}
  ~TRwmtx() = default;
  TRwmtx(const TRwmtx&) = delete;
  TRwmtx& operator=(const TRwmtx&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRwmtx* rwmtx;
