// Records and value types that the core object's members name. Each
// subsystem keeps its own records in its own headers; this file gathers them.
#pragma once

#include "geometry/math_types.h"
#include "model/memory.h"
#include "model/records.h"
#include "app/settings.h"
#include "app/ui_bridge.h"
#include "ui/my_font.h"
#include "layers/layertree.h"
#include "edit/edit_types.h"
#include "meshops/meshops_types.h"
#include "textures/texture_types.h"
#include "avatars/avatar_types.h"

struct tag_INMEM_BUFFER;
class TControl;
class TIPC_Thread;
struct _TEventData;
class TWinControl;
