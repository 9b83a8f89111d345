// The extrusion engine and bevel sets service object. Created once by the core and kept in
// the global `tmold`.
#pragma once

#include <cstdint>
#include <vector>

class TVexaBase;
struct tag_IFF_EXTRUSION;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;
struct tag_FVECTOR;
class TBoundaryChains;

// The two segments handed to Check_Edge and the crossing point it finds.
struct tag_EDGE_CHECK {
  int32_t a1, a2, b1, b2;  // vertex indexes of the first and second segment's ends
  double minX1, maxX1, minY1, maxY1, dx1, dy1;
  double crossX, crossY;
  tag_FVECTOR *A, *B, *C, *D;
};

// A traced outline's box in pixel corners, as the joining of holes sorts
// them; `order` is its place in the chunk list, which breaks ties. `pinched`
// when the outline has a corner where regions touch.
struct TBitmapBox {
  double minX, maxX, minY, maxY;
  tag_DXF_DATA* chunk;
  uint32_t order;
  bool outer, done, pinched;
};

class TExtrude {
public:
  explicit TExtrude(TVexaBase* core) : vexa_(core) {}
  ~TExtrude() = default;
  TExtrude(const TExtrude&) = delete;
  TExtrude& operator=(const TExtrude&) = delete;

  // ---- bevel sets ----------------------------------------------------------------------
  // A zero-filled set appended to the current work area's list; null when
  // memory runs out (no error is counted).
  tag_IFF_EXTRUSION* Alloc_IFF_Extrude();
  // Unlinks and frees a listed set; the embedded sets and sets of other
  // work areas are left alone.
  void Free_IFF_Extrude(tag_IFF_EXTRUSION* set);
  void FreeInside_IFF_Extrude(tag_IFF_EXTRUSION* set);
  // The per-entry arrays for the set's TotalBevels; a failure is counted and
  // leaves none. The first allocation turns both face flags on.
  void AllocInside_IFF_Extrude(tag_IFF_EXTRUSION* set);
  // Resizes to `count` entries (an odd count goes up by one) keeping the
  // steps that fit; on failure the set keeps its old arrays.
  void ReAllocInside_IFF_Extrude(tag_IFF_EXTRUSION* set, int count);
  void Copy_Bevel_Set(tag_IFF_EXTRUSION* destination, tag_IFF_EXTRUSION* source);
  // A listed set sized and filled like the default set; null on failure.
  tag_IFF_EXTRUSION* Make_New_Bevel_Set();
  // What a set's profiles make across one straight side of an outline: a
  // solid, walls and caps that cross each other, or no thickness.
  enum class Section { kSolid, kCrossed, kFlat };
  static Section Bevel_Section(const tag_IFF_EXTRUSION* set);
  // How far the set's profiles reach into an outline: an outline at most
  // twice that wide has bevels that cross or meet in its middle.
  static double Bevel_Reach(const tag_IFF_EXTRUSION* set);

  // ---- extrusion --------------------------------------------------------------------------
  // Rebuilds the current work area's model from its held outlines: a chunk
  // for each outline's solid, or with `byLayer` the solids of a layer of
  // several put together in one chunk, as the read's layer merge puts them,
  // and welded as the read's weld would weld it when that weld follows.
  void Perform_Extrusion(bool byLayer = false);
  // Says which held closed outlines lie inside another closed outline of
  // their layer: each becomes a solid of its own, not a hole.
  void Say_Nested_Outlines();
  // A drawing read to be extruded whose closed outlines nest: in the window
  // they are left for Join Polylines, and the user is told; true then.
  bool Hold_Nested_Outlines();
  // Where the held outlines' bevels would fold an inset cap: the first
  // outline whose top (or bottom) cap cannot be made to face as the outline
  // does and to cover its inset ring once, or whose ring is swept over it,
  // and a place of the fold. False
  // when none would; the model is not changed.
  struct TCapFold {
    tag_DXF_LAYER* layer = nullptr;
    const tag_IFF_EXTRUSION* set = nullptr;
    bool top = true;
    double x = 0, y = 0;
    // The inset ring does not cross itself but was swept over the cap,
    // turning the bevel's faces over.
    bool swept = false;
  };
  bool Bevel_Caps_Fold(TCapFold* fold);
  // Whether the solids of a merged layer's outlines of a shape built before
  // are made from that one's records (see quick_solids.cpp), and whether a
  // traced picture's merged layers are welded before the read's weld (see
  // bitmap_weld.cpp); tests turn them off to compare with the long way.
  bool solidsByShape = true, layersWeldedAsRead = true;
  void Do_DXF_Build() {}
  // 1 when the two segments in `check_` cross or touch; the point is left there.
  int Check_Edge();
  tag_EDGE_CHECK& Edge_Check_Slots() { return check_; }
  // Rings with fewer sides than this are cleaned of crossings by the plain
  // pairwise walk, larger ones through a grid of their sides; both give the
  // same rings.
  int plainCleanupBelow = 64;

  // ---- outlines ---------------------------------------------------------------------------
  // A closed outline reduced to its rings: coincident vertices merged,
  // doubled (bridge) edges dropped, welded.
  void StripToOutline(tag_DXF_DATA* chunk);
  // Moves the model's chunks into the held outlines; "Bevel_U" and "Bevel_L"
  // chunks become the default set's profiles.
  TExtrude* StripPolygonsToOutline();

  // ---- pictures -----------------------------------------------------------------------------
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
  // appending one outline chunk per boundary to the main chunk list. `starts`
  // holds every cell marked 2, in scan order (row by row, left to right).
  // `boxes` is the caller's room for the outlines' boxes, kept from index to
  // index so that its pages are not fresh each time.
  // Each closed outline is built of the picture's reduced `chains`.
  void Create_Bitmap_Outline(int index, signed char* grid, const std::vector<int32_t>& starts,
                             std::vector<TBitmapBox>& boxes, TBoundaryChains& chains);
  // Outline chunks (vertices and edges, no faces) as closed DXF polylines.
  void Write_Outlines_To_DXF(uint64_t stream, tag_DXF_DATA* first);
  // Takes a traced outline of `corners` corners from the read's budget,
  // with what its faces and sides will hold when the run makes them; false
  // when it is not to be made: the first outline that does not fit turns
  // the tracing into a count of what the rest would take, and the run is
  // refused afterwards with the need of the whole conversion. The outlines
  // of a layer come one after another.
  bool Take_Traced_Outline(int64_t corners, bool hole, const tag_DXF_LAYER* layer);
  // What the tracing has weighed: the bytes of faces and sides taken with the
  // outlines and, once past the budget, what the outlines counted but not
  // made would take; the totals of every outline, made or counted, tell what
  // joining holes adds; the layer of the most corners among those of two
  // solids or more tells what the weld of its solids holds while it runs.
  struct TTraceWeigh {
    bool faces = false, solids = false, counting = false;
    int64_t laterTaken = 0, counted = 0;
    int64_t corners = 0, outlines = 0, holes = 0, later = 0;
    const tag_DXF_LAYER* layer = nullptr;
    int64_t layerCorners = 0, layerSolids = 0, weldCorners = 0;
  } traceWeigh;
  // The whole conversion's need once the tracing has counted past the budget.
  int64_t Counted_Need() const;

private:
  tag_DXF_LAYER* Bitmap_Outline_Layer(int index);
  // The steps of Bitmap to 3D after the tracing: the faces, and the solids.
  void Add_Bitmap_Faces(uint64_t cancels);
  void Extrude_Bitmap_Outlines(double depth, uint64_t cancels);
  // The rest of what the traced outlines, their holes joined, will hold
  // faced and extruded; false, the run refused, when it does not fit.
  bool Take_Joined_Outlines();
  // Joins the holes of the traced outlines of the main list into the outer
  // outlines around them, by the outer marks of `boxes`, which holds every
  // chunk of the list in list order.
  void Join_Bitmap_Holes(std::vector<TBitmapBox>& boxes);

  TVexaBase* vexa_;
  tag_EDGE_CHECK check_ = {};
  // The number texts of one output line.
  char numText_[3][40] = {};
};

extern TExtrude* tmold;
