// The X3D service object. Created once by the core and kept in
// the global `rwx3d`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRwx3d {
public:
  explicit TRwx3d(TVexaBase* core) : vexa_(core) {}
  ~TRwx3d() = default;
  TRwx3d(const TRwx3d&) = delete;
  TRwx3d& operator=(const TRwx3d&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRwx3d* rwx3d;
