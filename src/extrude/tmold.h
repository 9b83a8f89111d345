// The extrusion engine and bevel sets service object. Created once by the core and kept in
// the global `tmold`; a shell until its subsystem fills it in.
#pragma once

#include <cstdint>

class TVexaBase;
struct tag_IFF_EXTRUSION;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;

class TExtrude {
public:
  explicit TExtrude(TVexaBase* core) : vexa_(core) {}
  ~TExtrude() = default;
  TExtrude(const TExtrude&) = delete;
  TExtrude& operator=(const TExtrude&) = delete;
  void Free_IFF_Extrude(tag_IFF_EXTRUSION* record);
  void FreeInside_IFF_Extrude(tag_IFF_EXTRUSION* record);
  // The core's 8-bit input map as an XYZ height field, after the options
  // dialog and the save box; the counters are clear when it ends.
  void Make_XYZ_From_Bitmap();
  // The core's input map as the current elevation grid: one point a pixel,
  // its height that of its palette index (by the heights file or by
  // constant spacing), the picture's bottom row grid row 0.
  void Make_DEM_From_Bitmap();
  // Fills 256 heights from the core's heights file (indexes it does not
  // give are 0); returns 0 or the number of the error it showed.
  int Read_Contour_Map_Heights_File(float* heights);

  // The core's input map traced into outline layers, one layer a palette index.
  void Make_Outline_From_Bitmap();
  // The palette index of pixel (x, y) of the input map; 0 when none is held.
  int Get_inputMap8_Color(int x, int y);
  // Traces every boundary of `index` in the cell grid (boundary cells marked 2),
  // appending one outline chunk per boundary to the main chunk list.
  void Create_Bitmap_Outline(int index, signed char* grid);
  // Drops empty slots and repeats; with `shorten` also the repeated start.
  int Reduce_Bitmap_Points(tag_DXF_DATA* chunk, int shorten);
  // A closed traced outline cut down to its corners; returns its vertex count.
  int Reduce_Bitmap_Outline(tag_DXF_DATA* chunk);
  // Outline chunks (vertices and edges, no faces) as closed DXF polylines.
  void Write_Outlines_To_DXF(uint64_t stream, tag_DXF_DATA* first);

private:
  tag_DXF_LAYER* Bitmap_Outline_Layer(int index);
  void Fill_Bitmap_Grid(int index, signed char* grid);

  TVexaBase* vexa_;
  // The number texts of one output line.
  char numText_[3][40] = {};
};

extern TExtrude* tmold;
