// Makes and frees the core's subsystem parts. The one file that includes
// every part's header.
#include "app/vexabase.h"
#include "avatars/avatars_part.h"
#include "terrain/terrain_tools_part.h"

void TVexaBase::Make_Parts() {
  avatarsPart = new TAvatarsPart(*this);
  terrainToolsPart = new TTerrainToolsPart(*this);
}

void TVexaBase::Free_Parts() {
  delete terrainToolsPart;
  terrainToolsPart = nullptr;
  delete avatarsPart;
  avatarsPart = nullptr;
}
