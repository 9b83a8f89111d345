// The XGL and ZGL service object. Created once by the core and kept in
// the global `rwxgl`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRwxgl {
public:
  explicit TRwxgl(TVexaBase* core) : vexa_(core) {}
  ~TRwxgl() = default;
  TRwxgl(const TRwxgl&) = delete;
  TRwxgl& operator=(const TRwxgl&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRwxgl* rwxgl;
