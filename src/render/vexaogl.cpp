/*
 * Gives the shared renderer pointer its single definition.
 */
#include "render/vexaogl.h"

TVexaOGL* vexaogl = nullptr;

// Leaves contextReady and glSurface as they were.
void TVexaOGL::CloseContext() {}
