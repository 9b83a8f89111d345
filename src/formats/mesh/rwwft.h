// The Wavefront OBJ and MTL service object. Created once by the core and kept in
// the global `rwwft`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRwwft {
public:
  explicit TRwwft(TVexaBase* core) : vexa_(core) {}
  ~TRwwft() = default;
  TRwwft(const TRwwft&) = delete;
  TRwwft& operator=(const TRwwft&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRwwft* rwwft;
