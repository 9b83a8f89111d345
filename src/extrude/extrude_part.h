// The extrusion engine's state and steps that only its own code, its pages
// and a few readers use: the picture tracer's settings, contour-map heights,
// bevel sets and files, outlines from lines, the Join Polylines page's work
// and TrueType outlines, with the steps the model's hooks call. The menu
// commands live in the commands part.
#pragma once

#include <cstdint>

class TVexaBase;
struct tag_DXF_DATA;
struct tag_IFF_EXTRUSION;

class TExtrudePart {
public:
  explicit TExtrudePart(TVexaBase& core);
  TExtrudePart(const TExtrudePart&) = delete;
  TExtrudePart& operator=(const TExtrudePart&) = delete;

  TVexaBase& core;

  // ---- what the model's hooks call ----
  void aka_StripPolygonsToOutline();
  void aka_Perform_Extrusion();
  int aka_Hold_Nested_Outlines();
  void aka_Make_Outline_From_Bitmap();
  // Whether a picture of this size can be traced into outlines (its cell
  // grid has a 32-bit count); false after saying so.
  bool Traceable_Size(int64_t width, int64_t height);
  // What tracing a picture of this size holds beside its input map: the
  // cell grid and the pixels sorted by palette index.
  static int64_t Tracing_Bytes(int64_t width, int64_t height);
  void Free_TTF_Letters(int slot);

  // The file the last bitmap-to-XYZ conversion wrote; the next one is offered beside it.
  char lastXyzPath[260] = {};

  // Settings of the bitmap outline tracer: the "Convert Bitmap To 3D" dialog
  // edits them and a run without the window uses them as they stand, so a
  // picture read quietly is joined, faced and extruded 10 pixels high.
  int skipBitmapTo3dDialog = 0;
  int decode0 = 0;
  int saveOutlines = 0;
  int joinOutlines = 1;
  int addFaces = 1;
  int bitmapExtrude = 1;
  double extrudeHeight = 10.0;  // in picture pixels before scaling
  void aka_Write_Outlines_To_DXF(uint64_t stream, tag_DXF_DATA* firstChunk);

  // ---- contour-map pictures to elevation grids ----
  // Heights from a heights file (1) or by constant spacing (0); with constant
  // spacing, palette index 4 as sea level. The height steps per index below
  // and above sea level are demMultSpacing[0] and demMultSpacing[1].
  int contourMapVariable = 0;
  int contourMapSeaLevel = 0;
  double contourMapMinHeight = 0;   // height of index 0 without sea level
  char contourMapHeightsFile[260] = {};
  double contourMapSpacing = 30.0;  // distance between grid points in x and y

  // ---- bevel sets ------------------------------------------------------------------------------
  void aka_AllocInside_IFF_Extrude(tag_IFF_EXTRUSION* set);
  void aka_ReAllocInside_IFF_Extrude(tag_IFF_EXTRUSION* set, int count);
  tag_IFF_EXTRUSION* aka_Make_New_Bevel_Set();
  // The last bevel file loaded or saved is otherFolders[1] (kept in the preferences).
  // Reads a bevel file into the set: its entry total and profiles, then the
  // step counts derived from the profiles. 0 when the file is not a bevel
  // file or cannot be read (the counts are still derived).
  int Load_Bevel_File(const char* path, tag_IFF_EXTRUSION* set);
  // Writes the set's profiles; the old file stays unless every byte went out.
  int Save_Bevel_File(const char* path, tag_IFF_EXTRUSION* set);

  // ---- outlines from DXF lines -----------------------------------------------------------------
  // Keeps only flat line data, joins two-point segments of a layer that meet
  // end to end and marks closed chains; with `report` says what was dropped.
  void Join_Lines_Before_Extrude(int report);
  // "New Model": a first line and a default upper profile, extruded.
  void Setup_Freehand();

  // After the extrusion dialog: the profile or outline view it started, or the model's view.
  void Post_Extrude_Dialog();
  // Ends a running mouse extrusion before another extrusion step.
  void Pre_Extrude_Dialog();

  // ---- the Join Polylines page's work ----------------------------------------------------------
  void JoinDlg_Setup();
  void JoinDlg_Close();
  void JoinDlg_ShowPolygons();
  void JoinDlg_ReplaceDXF(int blue);
  // The page's buttons (its table names them through member pointers).
  void JoinDlg_RedDown();
  void JoinDlg_RedUp();
  void JoinDlg_BlueDown();
  void JoinDlg_BlueUp();
  void JoinDlg_Join();
  void JoinDlg_FaceRed();
  void JoinDlg_FaceBlue();
  void JoinDlg_FaceAll();
  void JoinDlg_SavePolylines();

  // ---- the ghost outline of the bevel profile view --------------------------------------------
  void Pick_Ghost_DoOkay();
  void Pick_Ghost_DoLeave();

  // ---- TrueType text ------------------------------------------------------------------------
  // Joins the holes of outlines into the outer outlines around them (fill
  // test 1: by direction, and faced; 0: by the chunks' hole marks).
  void aka_Divide_TTF_Outlines(int count, int fillTest);
};
