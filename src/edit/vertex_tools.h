// Small steps the edit tools and their commands share (not members: the core
// header stays as it is).
#pragma once

class TVexaBase;
struct tag_DXF_LAYER;

// Clears the last pick's layer, chunk and face and, with the OpenGL view,
// picks the layer under view pixel (x, y). True when the OpenGL view is shown.
bool Pick_Layer_Under(TVexaBase& core, int x, int y);

// Back to the pick tool `tool` with the pick type First and nothing picked.
void Return_To_Pick_Tool(TVexaBase& core, int tool);

// A layer's adjustment undone: identity matrices, no move, turn or scale.
void Adjust_Reset_Layer(tag_DXF_LAYER* l);
