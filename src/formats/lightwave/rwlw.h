// The LightWave, Modo and VideoScape service object. Created once by the core and kept in
// the global `rwlw`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRwlw {
public:
  explicit TRwlw(TVexaBase* core) : vexa_(core) {}
  ~TRwlw() = default;
  TRwlw(const TRwlw&) = delete;
  TRwlw& operator=(const TRwlw&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRwlw* rwlw;
