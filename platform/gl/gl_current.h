// Which kind of context this thread has current.
//
// The memory contexts and the window contexts answer the same GL entry
// points through one dispatch table; making one current while the other
// kind still counts as current would leave the table pointing at the wrong
// one. Every backend goes through here before it makes its context current.
#pragma once

enum class TGLApi { Nothing, Memory, Window };

using TGLReleaseFn = void (*)();

// Registers how to make no context of `api` current.
void GLRegisterRelease(TGLApi api, TGLReleaseFn release);
// Releases the other kind's context when it is current, then records `api`.
void GLBeginMakeCurrent(TGLApi api);
// Records that no context of `api` is current (when it was the current kind).
void GLNoteReleased(TGLApi api);
TGLApi GLCurrentApi();

// Drivers may touch the floating-point control word; every exception stays
// masked in this program, so each entry that called into GL masks them again.
void GLMaskFpExceptions();

struct TGLPixelFormat;
// Reads the current context's buffer sizes and modes.
TGLPixelFormat GLReadCurrentFormat();
