// The Tecplot service object. Created once by the core and kept in
// the global `rwtecplot`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRwtecplot {
public:
  explicit TRwtecplot(TVexaBase* core) : vexa_(core) {}
  ~TRwtecplot() = default;
  TRwtecplot(const TRwtecplot&) = delete;
  TRwtecplot& operator=(const TRwtecplot&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRwtecplot* rwtecplot;
