// The trueSpace service object. Created once by the core and kept in
// the global `rwts`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRwts {
public:
  explicit TRwts(TVexaBase* core) : vexa_(core) {}
  ~TRwts() = default;
  TRwts(const TRwts&) = delete;
  TRwts& operator=(const TRwts&) = delete;
  void Close();

private:
  TVexaBase* vexa_;
};

extern TRwts* rwts;
