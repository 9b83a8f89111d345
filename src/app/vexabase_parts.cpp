// Makes and frees the core's subsystem parts. The one file that includes
// every part's header.
#include "app/vexabase.h"
#include "app/dialogs_part.h"
#include "app/picture_part.h"
#include "app/prefs_part.h"
#include "app/tool_commands_part.h"
#include "avatars/avatars_part.h"
#include "commands/commands_part.h"
#include "edit/edit_part.h"
#include "extrude/extrude_part.h"
#include "formats/collada/collada_part.h"
#include "formats/lightwave/lightwave_part.h"
#include "formats/scene/scene_part.h"
#include "formats/kit/terrain_formats_part.h"
#include "formats/shared/dxf_part.h"
#include "geometry/geometry_part.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "mainwindow/mainwindow_part.h"
#include "materials/materials_part.h"
#include "meshops/meshops_part.h"
#include "model/model_part.h"
#include "model/storage_part.h"
#include "render/render_part.h"
#include "terrain/terrain_tools_part.h"
#include "textures/textures_part.h"
#include "ui/ui_part.h"
#include "view/view_part.h"

// Allocates each subsystem object with a reference to the core and keeps it in a core pointer,
// through which subsystems can reach one another. Make_Parts fills the pointers, and Free_Parts
// deletes the objects in exactly the opposite order and leaves the pointers null. The core owns
// these objects, so a new part needs a line in both methods, at mirrored places.
void TVexaBase::Make_Parts() {
  // The order is visible to the constructors: each receives the core while the pointers assigned
  // further down are not yet set here. A part may keep the reference, but its constructor must not
  // reach through it to a part made later.
  avatarsPart = new TAvatarsPart(*this);
  colladaPart = new TColladaPart(*this);
  commandsPart = new TCommandsPart(*this);
  dialogsPart = new TDialogsPart(*this);
  dxfPart = new TDxfPart(*this);
  editPart = new TEditPart(*this);
  extrudePart = new TExtrudePart(*this);
  geometryPart = new TGeometryPart(*this);
  ioPart = new TIoPart(*this);
  layersPart = new TLayersPart(*this);
  lightwavePart = new TLightwavePart(*this);
  mainWindowPart = new TMainWindowPart(*this);
  materialsPart = new TMaterialsPart(*this);
  meshopsPart = new TMeshopsPart(*this);
  modelPart = new TModelPart(*this);
  picturePart = new TPicturePart(*this);
  prefsPart = new TPrefsPart(*this);
  renderPart = new TRenderPart(*this);
  scenePart = new TScenePart(*this);
  storagePart = new TStoragePart(*this);
  terrainFormatsPart = new TTerrainFormatsPart(*this);
  terrainToolsPart = new TTerrainToolsPart(*this);
  texturesPart = new TTexturesPart(*this);
  toolCommandsPart = new TToolCommandsPart(*this);
  uiPart = new TUiPart(*this);
  viewPart = new TViewPart(*this);
}

// Each pointer is cleared right after its delete, so a destructor that runs later and looks up an
// already freed part finds null instead of a dangling address. A second call does nothing, because
// delete on null has no effect. Calling Make_Parts twice with no Free_Parts between would
// overwrite the pointers and lose the first set.
void TVexaBase::Free_Parts() {
  delete viewPart;
  viewPart = nullptr;
  delete uiPart;
  uiPart = nullptr;
  delete toolCommandsPart;
  toolCommandsPart = nullptr;
  delete texturesPart;
  texturesPart = nullptr;
  delete terrainToolsPart;
  terrainToolsPart = nullptr;
  delete terrainFormatsPart;
  terrainFormatsPart = nullptr;
  delete storagePart;
  storagePart = nullptr;
  delete scenePart;
  scenePart = nullptr;
  delete renderPart;
  renderPart = nullptr;
  delete prefsPart;
  prefsPart = nullptr;
  delete picturePart;
  picturePart = nullptr;
  delete modelPart;
  modelPart = nullptr;
  delete meshopsPart;
  meshopsPart = nullptr;
  delete materialsPart;
  materialsPart = nullptr;
  delete mainWindowPart;
  mainWindowPart = nullptr;
  delete lightwavePart;
  lightwavePart = nullptr;
  delete layersPart;
  layersPart = nullptr;
  delete ioPart;
  ioPart = nullptr;
  delete geometryPart;
  geometryPart = nullptr;
  delete extrudePart;
  extrudePart = nullptr;
  delete editPart;
  editPart = nullptr;
  delete dxfPart;
  dxfPart = nullptr;
  delete dialogsPart;
  dialogsPart = nullptr;
  delete commandsPart;
  commandsPart = nullptr;
  delete colladaPart;
  colladaPart = nullptr;
  delete avatarsPart;
  avatarsPart = nullptr;
}
