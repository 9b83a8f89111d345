// The Satellite Tool Kit service object. Created once by the core and kept in
// the global `rwstk`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRwstk {
public:
  explicit TRwstk(TVexaBase* core) : vexa_(core) {}
  ~TRwstk() = default;
  TRwstk(const TRwstk&) = delete;
  TRwstk& operator=(const TRwstk&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRwstk* rwstk;
