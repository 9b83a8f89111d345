// The SDTS raster elevation service object. Created once by the core and kept in
// the global `rwddf`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRwddf {
public:
  explicit TRwddf(TVexaBase* core) : vexa_(core) {}
  virtual ~TRwddf() = default;
  TRwddf(const TRwddf&) = delete;
  TRwddf& operator=(const TRwddf&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRwddf* rwddf;
