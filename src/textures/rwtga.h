// The Targa pictures service object. Created once by the core and kept in
// the global `rwtga`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRwtga {
public:
  explicit TRwtga(TVexaBase* core) : vexa_(core) {}
  ~TRwtga() = default;
  TRwtga(const TRwtga&) = delete;
  TRwtga& operator=(const TRwtga&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRwtga* rwtga;
