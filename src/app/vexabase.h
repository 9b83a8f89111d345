// The core object: the hub that owns every work area's model and one
// instance of every service object. Its class is declared here once; each
// subsystem declares its own members in a fragment of its own folder,
// included below, and defines them in that folder.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/vexabase_types.h"
#include "io/iotypes.h"

// Subsystem parts (below): members that only their own subsystem and a few
// callers use live in a part of their own, declared in that subsystem's
// header, so that changing them rebuilds those files and not every user of
// the core.
class TAvatarsPart;
class TColladaPart;
class TCommandsPart;
class TDialogsPart;
class TDxfPart;
class TEditPart;
class TExtrudePart;
class TGeometryPart;
class TIoPart;
class TLayersPart;
class TLightwavePart;
class TMainWindowPart;
class TMaterialsPart;
class TMeshopsPart;
class TModelPart;
class TPicturePart;
class TPrefsPart;
class TRenderPart;
class TScenePart;
class TTerrainFormatsPart;
class TTerrainToolsPart;
class TTexturesPart;
class TToolCommandsPart;
class TUiPart;
class TViewPart;

class TVexaBase {
public:
  TVexaBase();
  ~TVexaBase();
  TVexaBase(const TVexaBase&) = delete;
  TVexaBase& operator=(const TVexaBase&) = delete;

  // Members whose types only their own subsystem's header defines (the layer
  // trees, standard containers): made before the other members and released
  // after them (vexabase.cpp). The fragments name them through references and
  // pointers bound in the constructor.
  struct THeld;
  class THeldOwner {
  public:
    THeldOwner();
    ~THeldOwner();
    THeldOwner(const THeldOwner&) = delete;
    THeldOwner& operator=(const THeldOwner&) = delete;
    THeld* const held;
  } heldMembers;
  // The layer trees of the twelve work areas, then the spare one. They live
  // with the model, so readers and writers reach them with or without a
  // window; the layers part works on them.
  TLayerTree* const layerTrees;  // held: thirteen trees

  // Makes and frees the subsystem parts (vexabase_parts.cpp): made first in
  // the constructor, freed last in the destructor.
  void Make_Parts();
  void Free_Parts();
  TAvatarsPart* avatarsPart = nullptr;
  TAvatarsPart& Avatars() { return *avatarsPart; }
  const TAvatarsPart& Avatars() const { return *avatarsPart; }
  TColladaPart* colladaPart = nullptr;
  TColladaPart& Collada() { return *colladaPart; }
  TCommandsPart* commandsPart = nullptr;
  TCommandsPart& Commands() { return *commandsPart; }
  TDialogsPart* dialogsPart = nullptr;
  TDialogsPart& Dialogs() { return *dialogsPart; }
  const TDialogsPart& Dialogs() const { return *dialogsPart; }
  TDxfPart* dxfPart = nullptr;
  TDxfPart& Dxf() { return *dxfPart; }
  TEditPart* editPart = nullptr;
  TEditPart& Edit() { return *editPart; }
  TExtrudePart* extrudePart = nullptr;
  TExtrudePart& Extrude() { return *extrudePart; }
  TGeometryPart* geometryPart = nullptr;
  TGeometryPart& Geometry() { return *geometryPart; }
  const TGeometryPart& Geometry() const { return *geometryPart; }
  TIoPart* ioPart = nullptr;
  TIoPart& Io() { return *ioPart; }
  const TIoPart& Io() const { return *ioPart; }
  TLayersPart* layersPart = nullptr;
  TLayersPart& Layers() { return *layersPart; }
  TLightwavePart* lightwavePart = nullptr;
  TLightwavePart& Lightwave() { return *lightwavePart; }
  TMainWindowPart* mainWindowPart = nullptr;
  TMainWindowPart& MainWindow() { return *mainWindowPart; }
  TMaterialsPart* materialsPart = nullptr;
  TMaterialsPart& Materials() { return *materialsPart; }
  TMeshopsPart* meshopsPart = nullptr;
  TMeshopsPart& Meshops() { return *meshopsPart; }
  TModelPart* modelPart = nullptr;
  TModelPart& Model() { return *modelPart; }
  TPicturePart* picturePart = nullptr;
  TPicturePart& Pictures() { return *picturePart; }
  TPrefsPart* prefsPart = nullptr;
  TPrefsPart& Prefs() { return *prefsPart; }
  const TPrefsPart& Prefs() const { return *prefsPart; }
  TRenderPart* renderPart = nullptr;
  TRenderPart& Render() { return *renderPart; }
  const TRenderPart& Render() const { return *renderPart; }
  TScenePart* scenePart = nullptr;
  TScenePart& Scene() { return *scenePart; }
  TTerrainFormatsPart* terrainFormatsPart = nullptr;
  TTerrainFormatsPart& TerrainFormats() { return *terrainFormatsPart; }
  const TTerrainFormatsPart& TerrainFormats() const { return *terrainFormatsPart; }
  TTerrainToolsPart* terrainToolsPart = nullptr;
  TTerrainToolsPart& TerrainTools() { return *terrainToolsPart; }
  TTexturesPart* texturesPart = nullptr;
  TTexturesPart& Textures() { return *texturesPart; }
  TToolCommandsPart* toolCommandsPart = nullptr;
  TToolCommandsPart& ToolCommands() { return *toolCommandsPart; }
  TUiPart* uiPart = nullptr;
  TUiPart& Ui() { return *uiPart; }
  const TUiPart& Ui() const { return *uiPart; }
  TViewPart* viewPart = nullptr;
  TViewPart& View() { return *viewPart; }
  const TViewPart& View() const { return *viewPart; }

#include "app/vexabase_core.inc"
#include "model/vexabase_model.inc"
#include "commands/vexabase_commands.inc"
};

// The one core object of the process; null until the main form creates it.
extern TVexaBase* vexa;
