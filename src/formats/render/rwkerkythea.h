// The Kerkythea service object. Created once by the core and kept in
// the global `rwkerkythea`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRwkerkythea {
public:
  explicit TRwkerkythea(TVexaBase* core) : vexa_(core) {}
  ~TRwkerkythea() = default;
  TRwkerkythea(const TRwkerkythea&) = delete;
  TRwkerkythea& operator=(const TRwkerkythea&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRwkerkythea* rwkerkythea;
