// The elevation grids service object. Created once by the core and kept in
// the global `rwdem`. Holds the grid record's upkeep and the grid output
// protocol through which the mesh writers stream a grid as vertices, edges,
// faces and texture coordinates without building a mesh.
#pragma once

#include <cstdint>
#include <string>

#include "io/inmem_buffer.h"

class TDialogsPart;
class TReadScope;
class TVexaBase;
struct tag_SANM_DATA;

// A point where a contour line crosses a grid row or column.
struct tag_CONTOUR_POINT {
  double x, y, z;
};
// Sort pointers to crossing points by x or by y (closer than 1e-12 is equal).
void Sort_pointListX(void* items, int count, int size);
void Sort_pointListY(void* items, int count, int size);

// What a ".hdr" beside a binary grid says (GTOPO30, SRTM30, BIL).
struct TGridHeader {
  bool found = false;   // a header was there and read
  bool sizeGiven = false;  // it has an NROWS or an NCOLS line, whatever it holds
  bool usable = false;  // one band of samples the grid readers take
  bool tooLarge = false;  // a file beside of a size no header has: not read
  int64_t rows = 0, columns = 0, bands = 1, bits = 16, skip = 0, rowBytes = 0;
  char byteOrder = 0;  // 'I', 'M', or 0 when not given
  std::string pixelType;
  // isUnsigned: 16-bit samples without a sign, unless PIXELTYPE SIGNEDINT,
  // or no PIXELTYPE and a negative NODATA, says they have one.
  bool isFloat = false, isUnsigned = false, hasNoData = false;
  // NaN for "NODATA nan"; noDataText as the header wrote it.
  double noData = 0;
  std::string noDataText;
  // The centre of the upper-left sample and the sample spacing (ULXMAP,
  // ULYMAP, XDIM, YDIM), in the map's units; hasPlace when all four are
  // given, hasSpacing when XDIM and YDIM are, both above 0. The lines as
  // given, whatever they hold: placeGiven for a finite ULXMAP and ULYMAP.
  bool hasPlace = false, hasSpacing = false;
  bool xdimGiven = false, ydimGiven = false, placeGiven = false;
  double ulx = 0, uly = 0, xdim = 0, ydim = 0;
  // Set by the reader from the place and the ".prj" beside: XDIM and YDIM
  // are degrees (guessed: no ".prj" said so).
  bool degrees = false, degreesGuessed = false;
  // Usable, and the samples it describes lie within a file of this size.
  bool Fits(int64_t fileSize) const;
  // Why the NROWS and NCOLS it gives are no grid of a file of this size
  // (none given, or not whole numbers above 0, more samples than the file
  // holds, more than 32 bits); null when they are one or it gives none.
  const char* Size_Fault(int64_t fileSize) const;
  // The NODATA value is one the samples can hold (NaN only in floats).
  bool NoData_Held() const;
};
// The header beside the samples at dataPath (same name, ".hdr" in any case).
TGridHeader Read_Grid_Header(const char* dataPath);
// What the ".prj" beside a grid says of its place: 1 longitude and latitude,
// 2 a projection, 0 nothing (no file, or no word of either).
int Projection_Beside(const char* dataPath);

// Where a headerless grid's shape came from.
enum class TShapeFrom { kHeader, kLines, kSquareRoot, kSettings };

class TRwdem {
public:
  explicit TRwdem(TVexaBase* core) : vexa_(core) {}
  ~TRwdem() { Free_pointList(); }
  TRwdem(const TRwdem&) = delete;
  TRwdem& operator=(const TRwdem&) = delete;

  // ---- reader settings: kept for the run, edited by the readers' dialogs ----
  // ArcInfo ASCII grid.
  int arcColumns = 0, arcRows = 0;
  double arcCellSize = 0;
  int arcCellSizeUnits = 4;  // 0 degrees, 1 arc minutes, 2 arc seconds, 3 radians, 4 metres
  double arcSpacing = 30.0;
  int arcHeightUnits = 0;  // 0 metres, 1 decimetres, 2 centimetres, 3 feet, 4 decifeet
  float arcHeightFactor = 1.0f;
  float arcNoDataValue = -9999.0f;
  float arcMinHeight = 0, arcMaxHeight = 0;
  // Plain ASCII grid.
  int asciiNWCorner = 0, asciiByColumn = 0;
  int64_t asciiValueCount = 0;
  int asciiColumns = 0, asciiRows = 0;
  int asciiUseNoData = 0, asciiNoDataValue = -32768;
  double asciiXSpacing = 30.0, asciiYSpacing = 30.0;
  // Headerless binary grid.
  int binMotorola = 0, binFloat = 0, binNWCorner = 0, binByColumn = 0;
  int binSkipBytes = 0, binColumns = 0, binRows = 0;
  int binReadClip = 0, binClipFromRow = 0, binClipToRow = 0, binClipFromColumn = 0, binClipToColumn = 0;
  int binUseNoData = 0;
  // A float grid's no-data value need not be a whole number.
  double binNoDataValue = -32768;
  // Set from the ".hdr" beside the file, not by the dialog: whole-number
  // samples without a sign (0 to 65535).
  int binUnsigned = 0;
  double binXSpacing = 30.0, binYSpacing = 30.0;
  int binReadBuffer = 1;
  // GTOPO30 and SRTM30 tiles: the grid's size from the file, the window read.
  int gtopoColumns = 0, gtopoRows = 0;
  int gtopoClipFromRow = 0, gtopoClipToRow = 0, gtopoClipFromColumn = 0, gtopoClipToColumn = 0;
  int gtopoReadBuffer = 1;
  // 1: the samples are little-endian, as the header beside the tile says.
  int gtopoIntel = 0;
  // The header beside the binary or GTOPO30 file being read, which its
  // dialog and a quiet run both take the grid's layout from.
  TGridHeader gridHeader;
  // MICRODEM grids: the size from the file's header, the window read.
  int microdemColumns = 0, microdemRows = 0;
  int microdemClipFromRow = 0, microdemClipToRow = 0, microdemClipFromColumn = 0, microdemClipToColumn = 0;
  int microdemReadBuffer = 1;

  // ---- the record ----
  // Sizes the current grid's counts from its rows and columns and allocates
  // its zero-filled heights.
  void Alloc_demHeights();
  // The vertex, edge and face counts of a grid of its rows and columns.
  static void Set_Grid_Counts(tag_SANM_DATA* record);
  // The current grid cut to its first (southern) rows: a file that ended
  // before its last row keeps what it held.
  void Keep_Grid_Rows(int64_t rows);
  // What holding a grid of `rows` x `columns` takes: its heights and the
  // byte a cell of the map that shows it.
  static int64_t Grid_Bytes(int64_t rows, int64_t columns);
  // Releases everything the record owns; the main record also lowers the
  // work area's grid flag.
  void Free_SANM_Data(tag_SANM_DATA* record);
  // Resets the current record's header values (not its size, heights or proxy).
  void Set_SANM_Defaults();
  // Height range over the grid and over its region, the flip sum, then the
  // proxy and the model bounds.
  void Check_DEM_Min_Max();
  // Multiplies the current grid's heights by the core's scale factor, then
  // the range; nothing without heights or for a factor that is not positive.
  // The elevation brush is the caller's to clear first.
  void Scale_DEM();
  // The grid's layer and its four-vertex proxy chunk; raises the grid flag.
  void Create_SANM_DXF_Data(int unique);
  void Set_SANM_DXF_Data_Vertexs(tag_SANM_DATA* record);
  // Fills the cells of the current grid that hold the no-data value, and
  // marks them in the grid's no-data cells.
  void Replace_DEM_NoData(float noData);
  // The heights of the grid's holes made again as its holeFill says, from
  // the real cells as they are.
  static void Refill_Holes(tag_SANM_DATA& record);
  // The current grid's no-data cells, made (none marked) when it has none
  // yet; null without heights or memory. Free_NoData_Cells lets them go.
  float* NoData_Cells();
  void Free_NoData_Cells(tag_SANM_DATA* record);
  // The line a read says of the current grid's holes, what the mesh and the
  // view show for them (their fill, or 0); empty without holes.
  std::string Holes_Line(bool atZero) const;
  // Lines (each after a line end) said once under the input's path.
  void Say_Read_Changes(const std::string& lines, const char* title);
  // Whether `spacing` spaces `count` cells: a finite distance above 0 whose
  // grid stays within what a float holds.
  static bool Spacing_Spans(double spacing, int64_t count);
  // The line said of an axis whose spacing is none: "The XDIM 0 of the
  // header is no spacing of its 5 columns: they were taken 30 apart."
  static std::string Unused_Spacing_Line(const char* name, double value, const char* source, int64_t count,
                                         const char* lines, const std::string& taken);
  // The line said of values a file holds past the size its header gives
  // ("4 values", "the ncols x nrows of its header (4 x 4)"); empty for none.
  static std::string Left_Over_Line(int64_t count, const char* unit, const std::string& size);
  // One axis of a grid's spacing as a file gives it: its name there, the
  // value it gives, and the spacing in metres the read makes of it.
  struct TGivenSpacing {
    const char* name;
    double given, metres;
  };
  // The spacings of `columns` x `rows` cells in *dx and *dy: an axis whose
  // spacing spans no grid takes `fallback`, and the lines say so.
  static std::string Usable_Spacings(const TGivenSpacing& x, const TGivenSpacing& y, int64_t columns, int64_t rows,
                                     double fallback, double* dx, double* dy);

  // ---- readers (the file kinds of the read dispatch) ----
  void Read_DEM_Binary(const char* path);
  void Read_ArcInfo_Ascii(const char* path);
  void Read_DEM_Ascii(const char* path);
  // USGS ASCII DEM; CDED files share its layout.
  void Read_USGS_1_Degree_DEM_File(const char* path);
  void Read_USGS_GTOPO30_File(const char* path);
  void Read_USGS_SRTM_1_3_File(const char* path);
  void Read_MICRODEM_File(const char* path);
  // Scenery Animator and VistaPro landscapes.
  void Read_SANM_File(const char* path);
  void Read_VistaPro_File(const char* path);
  int Is_It_SceneryAnimator(uint64_t handle);
  int Is_It_VistaPro(uint64_t handle);
  // Says the format is not supported; reads nothing.
  void Read_Ordnance_Survey_DTM_File(const char* path);
  // Content test: 1 for a MICRODEM grid, 2 for an older MICRODEM file, else 0.
  int Is_It_MICRODEM(uint64_t handle);
  // A USGS real: 'D' or 'd' exponents as 'e'; 0 for bad text. Edits the text.
  static double usgsatof(char* text);
  // ---- writers ----
  // The current grid's heights at the write step: mode 0 plain ASCII,
  // 1 headerless binary, 2 ArcInfo ASCII grid.
  void Write_DEM_Heights_File(const char* path, int mode);
  // The current grid at the write step as a Scenery Animator landscape for
  // the Scenery Animator file kind, else as a VistaPro landscape.
  void Write_SANM_VistaPro_File(const char* path);
  // Readies a block of 16-bit heights (values[i * columns + j] is row i,
  // column j) for a landscape file: Scenery Animator's are moved up so the
  // lowest is 0 (a negative height marks a lake there). Returns how far they
  // were moved; *held counts those then past 32767, written as 32767.
  int Examine_DEM_intHeights(int columns, int rows, short* values, int64_t* held);

  // What the reader dialogs derive when they open, so that a quiet run's
  // implied OK gives what pressing OK at once would.
  void Derive_ArcInfo_Settings();
  void Derive_Ascii_Settings();
  void Derive_Gtopo30_Settings(int64_t fileSize);
  // Why the header beside a GTOPO30 tile of this size cannot be followed;
  // null when it can, or when it names no grid (the size then comes from
  // the file's).
  const char* Gtopo30_Header_Fault(int64_t fileSize) const;
  // The binary grid's layout from `gridHeader` when it fits a file of this
  // size (rows from the north, no clip); false, nothing changed, otherwise.
  bool Take_Binary_Header(int64_t fileSize);
  // Whether the ".hdr"'s XDIM and YDIM are degrees: the ".prj" beside
  // says so, or the place lies on the globe's longitudes and latitudes.
  static void Header_Spacing_Units(const char* path, TGridHeader& header);
  // Why the ".hdr" beside a binary grid names a layout the reader cannot
  // take or the file does not hold; nullptr when it can, or names no grid.
  const char* Binary_Header_Fault(int64_t fileSize) const;
  void Derive_Microdem_Settings();

  // ---- contour lines to a grid ----
  // Lays a grid of the spacing the distance dialog asks over the work
  // area's line chunks and interpolates its heights from where the lines
  // cross each row and each column; the grid then replaces the model.
  // A refused dialog, a failed allocation or Esc changes nothing.
  void Convert_Contour_Lines_To_Dem();
  // The crossing points of one row or column, grown 100 at a time.
  void Alloc_pointList();
  void Resize_pointList();
  void Free_pointList();
  tag_CONTOUR_POINT* pointList = nullptr;
  int pointListCapacity = 0, pointListCount = 0;

  // ---- the write step ----
  // The step from the core's step choice, and from it the output columns,
  // rows, last steps and counts of the current grid.
  void Set_DEM_Write_Step();

  // ---- the output protocol, by the core's output file kind ----
  void Write_Vertexs_From_DEM(uint64_t stream);
  void Write_Edges_From_DEM(uint64_t stream);
  void Write_Faces_From_DEM(uint64_t stream);
  void Write_UVs_From_DEM(uint64_t stream);

  // Grid set-up shared by the grid readers: size, full region, spacing,
  // texture placement and the zero-filled heights. False without heights.
  bool Setup_Grid(int64_t columns, int64_t rows, double dx, double dy);
  // The last steps every grid reader shares once its samples are in.
  void Finish_Grid(bool noDataFill, float noData);
  // Where the file puts the current grid: the lower-left cell's centre
  // (kind 1) or corner (kind 2) in the file's own units, and those units per
  // metre of spacing. Nothing for a place that is not finite.
  void Set_Grid_Place(int kind, double x, double y, double unitsPerSpacing);

private:
  // The start both landscape readers share: the kind's front door, then the
  // point count and the header values reset. False when there is nothing to read.
  bool Begin_Landscape_Read(TReadScope& file, int kind);
  // What a binary grid read in its ".hdr"'s layout did not take as the
  // header says (a NODATA its samples cannot hold, degrees guessed), said once.
  void Say_Binary_Header_Reading(const char* path);
  // The line a quiet read says of a headerless grid's shape, taken `from`
  // a guess over `values` values (`lines` counted); empty for a shape the
  // file gives.
  static std::string Shape_Line(TShapeFrom from, int64_t columns, int64_t rows, int64_t values, int64_t lines);
  // A reader's dialog: skipped in quiet and unattended runs, where it counts as OK.
  int Reader_Dialog(int (TDialogsPart::*runner)());
  // Appends a crossing point, growing the list when full; false when it cannot grow.
  bool Add_Contour_Point(double x, double y, double z);

  TVexaBase* vexa_;
  tag_INMEM_BUFFER inBuf_ = {};
  // The binary grid last read: its clip window stays for the same file.
  char lastBinaryPath_[260] = {};
  char lastGtopoPath_[260] = {};
  // Number texts the coordinates are formatted into: position, then u and v.
  char numText_[5][40] = {};
};

extern TRwdem* rwdem;
