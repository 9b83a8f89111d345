// The StereoLithography service object. Created once by the core and kept in
// the global `rwstl`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRwstl {
public:
  explicit TRwstl(TVexaBase* core) : vexa_(core) {}
  ~TRwstl() = default;
  TRwstl(const TRwstl&) = delete;
  TRwstl& operator=(const TRwstl&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRwstl* rwstl;
