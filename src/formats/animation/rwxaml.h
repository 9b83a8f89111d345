// The XAML service object. Created once by the core and kept in
// the global `rwxaml`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TRwxaml {
public:
  explicit TRwxaml(TVexaBase* core) : vexa_(core) {}
  ~TRwxaml() = default;
  TRwxaml(const TRwxaml&) = delete;
  TRwxaml& operator=(const TRwxaml&) = delete;

private:
  TVexaBase* vexa_;
};

extern TRwxaml* rwxaml;
