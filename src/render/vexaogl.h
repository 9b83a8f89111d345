// The OpenGL renderer service object. Created once by the core and kept in
// the global `vexaogl`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TVexaOGL {
public:
  explicit TVexaOGL(TVexaBase* core) : vexa_(core) {}
  ~TVexaOGL() = default;
  TVexaOGL(const TVexaOGL&) = delete;
  TVexaOGL& operator=(const TVexaOGL&) = delete;
  // Must accept a renderer that never opened a context.
  void CloseContext();

private:
  TVexaBase* vexa_;
};

extern TVexaOGL* vexaogl;
