// The 3D Studio service object. Created once by the core and kept in
// the global `rw3ds`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRw3ds {
public:
  explicit TRw3ds(TVexaBase* core) : vexa_(core) {}
  ~TRw3ds() = default;
  TRw3ds(const TRw3ds&) = delete;
  TRw3ds& operator=(const TRw3ds&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRw3ds* rw3ds;
