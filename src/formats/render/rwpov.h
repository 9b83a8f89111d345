// The POV-Ray service object. Created once by the core and kept in
// the global `rwpov`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRwpov {
public:
  explicit TRwpov(TVexaBase* core) : vexa_(core) {}
  ~TRwpov() = default;
  TRwpov(const TRwpov&) = delete;
  TRwpov& operator=(const TRwpov&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRwpov* rwpov;
