// The core's members of the save by DXF colour number: the set-up (a hook of
// the model), the colour layers of the current set-up and the step that puts
// the model back afterwards.
#pragma once

class TVexaBase;
struct tag_DXF_LAYER;

class TScenePart {
public:
  explicit TScenePart(TVexaBase& core);
  TScenePart(const TScenePart&) = delete;
  TScenePart& operator=(const TScenePart&) = delete;

  // The colour layers of the current set-up, by colour number (entry 0 unused).
  // Null where no colour layer exists, so a set-up cut short never reaches a
  // layer freed by an earlier save.
  tag_DXF_LAYER* byColorLayers[256] = {};

  // Builds one layer per colour number in the work area's layer list and moves
  // every chunk and block to the layer of its colour, keeping its own layer in
  // its temporary slot.
  void Setup_By_Color_Save();
  // Puts every chunk and block back on its own layer and frees the layers of
  // the (colour-only) layer list.
  void Cleanup_By_Color_Save();

private:
  TVexaBase& core;
};
