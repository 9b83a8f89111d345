// The SEQ avatar animations service object. Created once by the core and kept in
// the global `rwseq`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRwseq {
public:
  explicit TRwseq(TVexaBase* core) : vexa_(core) {}
  ~TRwseq() = default;
  TRwseq(const TRwseq&) = delete;
  TRwseq& operator=(const TRwseq&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRwseq* rwseq;
