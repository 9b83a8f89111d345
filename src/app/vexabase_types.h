// Records and value types that the core object's members name. Each
// subsystem keeps its own records in its own headers; this file gathers them.
// Only plain records come in here: a type that brings a standard container
// or other heavy header is named, and its subsystem's header included where
// it is used.
#pragma once

#include <iosfwd>  // names std::string (libstdc++ and libc++) for members that pass one

#include "geometry/math_types.h"
#include "model/alloc.h"
#include "model/records.h"
#include "platform/win32/messages.h"
#include "ui/my_font.h"
#include "edit/edit_types.h"
#include "textures/texture_types.h"
#include "avatars/avatar_types.h"

struct tag_INMEM_BUFFER;
class TControl;
class TIPC_Thread;
struct _TEventData;
class TWinControl;
class TLayerTree;        // layers/layertree.h
struct TLayerTreeNode;   // layers/layertree.h
struct TBatchProblems;   // commands/batch_problems.h
struct TPngBytes;        // app/png_bytes.h
