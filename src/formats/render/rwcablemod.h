// The CableMod service object. Created once by the core and kept in
// the global `rwcablemod`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRwcablemod {
public:
  explicit TRwcablemod(TVexaBase* core) : vexa_(core) {}
  ~TRwcablemod() = default;
  TRwcablemod(const TRwcablemod&) = delete;
  TRwcablemod& operator=(const TRwcablemod&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRwcablemod* rwcablemod;
