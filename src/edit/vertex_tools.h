// Small steps the vertex tools share (not members: the core header stays as it is).
#pragma once

class TVexaBase;

// Clears the last pick's layer, chunk and face and, with the OpenGL view,
// picks the layer under view pixel (x, y). True when the OpenGL view is shown.
bool Pick_Layer_Under(TVexaBase& core, int x, int y);

// Back to the pick tool `tool` with the pick type First and nothing picked.
void Return_To_Pick_Tool(TVexaBase& core, int tool);
