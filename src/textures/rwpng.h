// The picture readers and writers service object. Created once by the core and kept in
// the global `rwpng`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRwpng {
public:
  explicit TRwpng(TVexaBase* core) : vexa_(core) {}
  ~TRwpng() = default;
  TRwpng(const TRwpng&) = delete;
  TRwpng& operator=(const TRwpng&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRwpng* rwpng;
