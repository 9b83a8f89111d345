// The RenderWare RWX service object. Created once by the core and kept in
// the global `rwrwx`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRwrwx {
public:
  explicit TRwrwx(TVexaBase* core) : vexa_(core) {}
  ~TRwrwx() = default;
  TRwrwx(const TRwrwx&) = delete;
  TRwrwx& operator=(const TRwrwx&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRwrwx* rwrwx;
