// The VRML service object. Created once by the core and kept in
// the global `rwvrml`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRwvrml {
public:
  explicit TRwvrml(TVexaBase* core) : vexa_(core) {}
  ~TRwvrml() = default;
  TRwvrml(const TRwvrml&) = delete;
  TRwvrml& operator=(const TRwvrml&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRwvrml* rwvrml;
