// The Lightscape service object. Created once by the core and kept in
// the global `rwlp`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRwlp {
public:
  explicit TRwlp(TVexaBase* core) : vexa_(core) {}
  ~TRwlp() = default;
  TRwlp(const TRwlp&) = delete;
  TRwlp& operator=(const TRwlp&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRwlp* rwlp;
