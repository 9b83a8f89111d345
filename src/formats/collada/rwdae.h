// The COLLADA service object. Created once by the core and kept in
// the global `rwdae`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRwdae {
public:
  explicit TRwdae(TVexaBase* core) : vexa_(core) {}
  ~TRwdae() = default;
  TRwdae(const TRwdae&) = delete;
  TRwdae& operator=(const TRwdae&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRwdae* rwdae;
