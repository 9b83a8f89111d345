// Steps of the RWX reader that need none of its statement state: the dome
// solids, polygon division into a chunk and the finishing of a read.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class TVexaBase;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;

namespace rwx {

using Point = std::array<double, 3>;
using Tri = std::array<int, 3>;

// Densities above this give solids too large to hold.
constexpr int kMaxDomeDensity = 2048;

// A dome of density n >= 1 around the y axis, pole at (0, r, 0), faces in the
// file's turning order. A hemisphere (sphere false) is turned over when
// inverted; a sphere is two domes, the second below the x-z plane.
void Dome(double r, int n, bool inverted, bool sphere, std::vector<Point>* points, std::vector<Tri>* tris);

struct Polygon {
  std::vector<int> corners;  // chunk vertex numbers, in the model's turning order
  int tag;
};

// Fills the chunk's edges and faces from the polygons through the polygon
// divider; the chunk's vertices must be in place, with `mark` set on those
// that carry a texture coordinate. False when memory runs out.
bool Divide_Polygons(TVexaBase& v, tag_DXF_DATA* chunk, const std::vector<const Polygon*>& polygons,
                     tag_DXF_LAYER* layer);

// After the last statement, over the chunks this read made: tag layers,
// duplicate check, emissive colours from prelight, pivots and avatar
// names, texture origin; `pelvisNaming` is set when a "#pelvis" comment
// named the joints.
void Finish_Read(TVexaBase& v, std::vector<tag_DXF_DATA*>* chunks, bool pelvisNaming);

// Clears what the reader kept in the vertices and faces while reading (also
// after a failed read).
void Clear_Working_Values(const std::vector<tag_DXF_DATA*>& chunks);

}  // namespace rwx
