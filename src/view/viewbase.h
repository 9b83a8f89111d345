// The view controller and software renderer service object. Created once by the core and kept in
// the global `viewbase`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TViewBase {
public:
  explicit TViewBase(TVexaBase* core) : vexa_(core) {}
  ~TViewBase() = default;
  TViewBase(const TViewBase&) = delete;
  TViewBase& operator=(const TViewBase&) = delete;
  void CloseThings();

private:
  TVexaBase* vexa_;
};

extern TViewBase* viewbase;
