// The 3D Metafile service object. Created once by the core and kept in
// the global `rw3dmf`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRw3dmf {
public:
  explicit TRw3dmf(TVexaBase* core) : vexa_(core) {}
  ~TRw3dmf() = default;
  TRw3dmf(const TRw3dmf&) = delete;
  TRw3dmf& operator=(const TRw3dmf&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRw3dmf* rw3dmf;
