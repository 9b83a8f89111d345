// The Maya and Alias RTG service object. Created once by the core and kept in
// the global `rwmaya`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRwmaya {
public:
  explicit TRwmaya(TVexaBase* core) : vexa_(core) {}
  ~TRwmaya() = default;
  TRwmaya(const TRwmaya&) = delete;
  TRwmaya& operator=(const TRwmaya&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRwmaya* rwmaya;
