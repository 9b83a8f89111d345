// The LAS point clouds service object. Created once by the core and kept in
// the global `rwlas`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRwlas {
public:
  explicit TRwlas(TVexaBase* core) : vexa_(core) {}
  ~TRwlas() = default;
  TRwlas(const TRwlas&) = delete;
  TRwlas& operator=(const TRwlas&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRwlas* rwlas;
