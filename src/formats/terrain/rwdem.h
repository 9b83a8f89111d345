// The elevation grids service object. Created once by the core and kept in
// the global `rwdem`. Holds the grid record's upkeep and the grid output
// protocol through which the mesh writers stream a grid as vertices, edges,
// faces and texture coordinates without building a mesh.
#pragma once

#include <cstdint>

class TVexaBase;
struct tag_SANM_DATA;

class TRwdem {
public:
  explicit TRwdem(TVexaBase* core) : vexa_(core) {}
  ~TRwdem() = default;
  TRwdem(const TRwdem&) = delete;
  TRwdem& operator=(const TRwdem&) = delete;

  // ---- the record ----
  // Sizes the current grid's counts from its rows and columns and allocates
  // its zero-filled heights.
  void Alloc_demHeights();
  // Releases everything the record owns; the main record also lowers the
  // work area's grid flag.
  void Free_SANM_Data(tag_SANM_DATA* record);

  // ---- the write step ----
  // The step from the core's step choice, and from it the output columns,
  // rows, last steps and counts of the current grid.
  void Set_DEM_Write_Step();

  // ---- the output protocol, by the core's output file kind ----
  void Write_Vertexs_From_DEM(uint64_t stream);
  void Write_Edges_From_DEM(uint64_t stream);
  void Write_Faces_From_DEM(uint64_t stream);
  void Write_UVs_From_DEM(uint64_t stream);

private:
  TVexaBase* vexa_;
  // Number texts the coordinates are formatted into: position, then u and v.
  char numText_[5][40] = {};
};

extern TRwdem* rwdem;
