// The Imagine TDDD service object. Created once by the core and kept in
// the global `rwtddd`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRwtddd {
public:
  explicit TRwtddd(TVexaBase* core) : vexa_(core) {}
  ~TRwtddd() = default;
  TRwtddd(const TRwtddd&) = delete;
  TRwtddd& operator=(const TRwtddd&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRwtddd* rwtddd;
