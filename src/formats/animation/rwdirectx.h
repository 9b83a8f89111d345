// The DirectX service object. Created once by the core and kept in
// the global `rwdirectx`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRwdirectx {
public:
  explicit TRwdirectx(TVexaBase* core) : vexa_(core) {}
  ~TRwdirectx() = default;
  TRwdirectx(const TRwdirectx&) = delete;
  TRwdirectx& operator=(const TRwdirectx&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRwdirectx* rwdirectx;
