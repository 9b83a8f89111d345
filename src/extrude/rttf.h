// The TrueType reader and 3D text service object. Created once by the core and kept in
// the global `rttf`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRttf {
public:
  explicit TRttf(TVexaBase* core) : vexa_(core) {}
  ~TRttf() = default;
  TRttf(const TRttf&) = delete;
  TRttf& operator=(const TRttf&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRttf* rttf;
