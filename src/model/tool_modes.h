// Values of a work area's `toolMode`: the special tool that owns the mouse.
// They are stored in the work area and compared as ranges, so they keep
// their numbers.
#pragma once

constexpr int kToolNone = 0;
// Layer adjusting: started with no step chosen, then its four steps.
constexpr int kToolAdjustLayers = 1;
constexpr int kToolAdjustPivot = 2;
constexpr int kToolAdjustMove = 3;
constexpr int kToolAdjustRotate = 4;
constexpr int kToolAdjustScale = 5;
// The vertex tools, from modify quads to vertex editing.
constexpr int kToolModifyQuads = 7;
constexpr int kToolVertexColours = 8;
constexpr int kToolCloudDelete = 9;
constexpr int kToolEditVertices = 10;
// The bevel profile view and the held-outline view.
constexpr int kToolBevels = 11;
constexpr int kToolOutlines = 12;
