/*
 * Walks the core's cursor names slot by slot; a name whose art is missing or will not convert is
 * skipped without stopping the rest.
 */
#include "ui/cursors.h"

#include "app/vexabase.h"
#include "platform/vcl/screen.h"
#include "resources/cursors.h"

int Load_Custom_Cursors(const TVexaBase& core) {
  int loaded = 0;
  for (int slot = 5; slot <= 50; ++slot) {
    CursorArt art = FindCursorArt(core.cursorNames[slot]);
    TCursorPicture picture;
    if (!art.rows || !CursorFromArt(art.rows, art.hotX, art.hotY, picture)) continue;
    Screen->SetCursorPicture(slot, picture);
    ++loaded;
  }
  return loaded;
}
