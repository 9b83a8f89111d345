// The Open Inventor service object. Created once by the core and kept in
// the global `rwiv`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRwiv {
public:
  explicit TRwiv(TVexaBase* core) : vexa_(core) {}
  ~TRwiv() = default;
  TRwiv(const TRwiv&) = delete;
  TRwiv& operator=(const TRwiv&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRwiv* rwiv;
