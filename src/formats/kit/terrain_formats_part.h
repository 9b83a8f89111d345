// The elevation-grid output's members that only the grid readers and
// writers use: the write-step record, grid to mesh and back, contour maps
// and lines, the XYZ readers' settings and the callbacks through which the
// mesh writers write a grid, and the grid release the model's hooks call.
// The grid commands stay members of the core.
#pragma once

#include <cstdint>

#include "formats/kit/step_callers.h"

class TVexaBase;
struct tag_DXF_DATA;
struct tag_FNORMAL;
struct tag_FTEXEL;
struct tag_FVECTOR;
struct tag_SANM_DATA;

class TTerrainFormatsPart {
public:
  explicit TTerrainFormatsPart(TVexaBase& core);
  TTerrainFormatsPart(const TTerrainFormatsPart&) = delete;
  TTerrainFormatsPart& operator=(const TTerrainFormatsPart&) = delete;

  TVexaBase& core;

  // Frees a grid's heights and pictures and zeroes its record.
  void aka_Free_SANM_Data(tag_SANM_DATA* grid);

  // ---- the write-step record: how a grid is sampled when it is written as a mesh ----
  // Settled for the current grid by Set_DEM_Write_Step from the step choice
  // (demStepIndex, demPickedStep) before a writer calls the grid output.
  int demOutColumns = 0, demOutRows = 0;    // output columns and rows
  int demLastStepX = 0, demLastStepY = 0;   // step between the last two output columns / rows
  int64_t demOutVertexCount = 0, demOutEdgeCount = 0, demOutFaceCount = 0;
  int demOutIndent = 0;                     // indent level of the grid's text lines

  // Settles the write step and the record above for the current grid.
  void Set_DEM_Write_Step();
  // The writers' step: the step dialog in mesh mode, then the record for its
  // answer. 0 (an error counted, the message shown) when the samples exceed
  // what the format being written can hold, whichever way the dialog closed.
  int Ask_DEM_Write_Step();
  // The same for a grid written as a grid file (heights, XYZ, landscapes):
  // a quiet run writes every cell unless the step was picked after the read.
  int Ask_Grid_File_Step();
  // Whether the write-step record fits the limits of the output being written
  // (DXF polyface meshes, Imagine, LightWave, VideoScape, Sculpt, 3D Studio,
  // MODO); otherwise shows the "Write DEM" message and answers 0.
  int Check_DEM_Write_Limits();
 private:
  int Ask_Step(bool gridFile);
  // Says once, in a quiet run, the step the grid's size chose for a mesh.
  void Say_Size_Step();
 public:

  // ---- grid to mesh ("Convert to 3D") and the faces it drops ----
  // Face creation of the step dialog: 0 keep all faces, 1 drop faces at sea
  // level, 2 drop faces at or below demDropElevation (lower corners raised).
  int demDropMode = 0;
  double demDropElevation = 0;
  // Samples the current grid's region at the write step into one mesh chunk
  // on the grid's layer, which then replaces the grid.
  void Convert_DEM_To_3D();
  // Empties the faces whose three corners are low by demDropMode, then the
  // edges no face uses; mode 2 raises lower vertices to the elevation.
  void Drop_Faces_Below_Elevation(tag_DXF_DATA* chunk, double elevation);

  // ---- meshes to a grid ----
  // The extent of the displayed meshes, the grid calculated over it and its
  // mesh counts. The spacing is meshToDem[0] (x) and meshToDem[1] (y), the
  // base thickness meshToDem[2]; the stored flags are the meshToDem* settings.
  double m2dMinX = 0, m2dMinY = 0, m2dMinZ = 0, m2dMaxX = 0, m2dMaxY = 0, m2dMaxZ = 0;
  double m2dSizeX = 0, m2dSizeY = 0, m2dSizeZ = 0;
  double m2dRestX = 0, m2dRestY = 0, m2dNewSizeX = 0, m2dNewSizeY = 0;
  double m2dLastSpacingX = 0, m2dLastSpacingY = 0;
  int m2dColumns = 0, m2dRows = 0, m2dVertexCount = 0, m2dEdgeCount = 0, m2dTriangleCount = 0;
  double m2dDropElevation = 0;
  void Get_Mesh_To_Dem_Size();
  // 1 when the spacing gives a grid of at least 2 x 2 points whose mesh fits
  // 32-bit counts; otherwise the sizes are cleared and 0 comes back.
  int Calculate_Mesh_To_Dem_Data();
  // Samples the meshes on the calculated grid (each point the highest face
  // above it) and writes it as XYZ points, adds it as a point cloud, or
  // replaces the model by a grid or a new mesh. A failure leaves the model.
  void Convert_Mesh_To_Dem();

  // ---- contour maps ----
  // Placement of sea level is demMapStepChoice (0 at colour 4, 1 at colour 0,
  // 2 the lowest height at colour 0), the height units per colour below and
  // above the base demMapSteps[0] and demMapSteps[1].
  int mapGreyScale = 0;       // the picture's palette is a grey scale
  double mapBaseHeight = 0;   // the height at which the colours above the base start
  // The base and the factors proposed for the current grid, as the map
  // dialog proposes them each time it opens.
  void Propose_Map_Factors();
  // The current grid's region as an 8-bit BMP, one pixel a cell.
  void Write_BMP_ContourMap_File(const char* path);

  // ---- the grid output protocol, kept by the elevation-grid format object ----
  void aka_Write_Vertexs_From_DEM(uint64_t stream);
  void aka_Write_Edges_From_DEM(uint64_t stream);
  void aka_Write_Faces_From_DEM(uint64_t stream);
  void aka_Write_UVs_From_DEM(uint64_t stream);

  // ---- writer state the grid output shares with the writers ----
  int demNormalsPass = 0;           // set while a writer lists face normals (Collada, Softimage, Kerkythea)
  int64_t lwChunkSize = 0;          // LightWave chunk size that a measuring pass of the grid faces adds to
  uint8_t rbsFaceRecord[84] = {};   // the RealiMation writer's face record; the grid fills its three corners

  // ---- the writers' grid callbacks ----
  // Texture coordinates arrive as (u, v); vertices scaled for output; face
  // corners as output vertex numbers.
  void aka_Write_WFT_UV_From_DEM(uint64_t stream, const float* uv);
  void aka_Write_XGL_Vertex(uint64_t stream, tag_FVECTOR* vertex);
  void aka_Write_XGL_Face(uint64_t stream, int* vertexIndexes, int hasTextureCoordinates,
                          tag_FTEXEL* textureCoordinates);
  void aka_Write_3DS_Float1(uint64_t stream, float value);
  int64_t aka_Write_3DMF_Buffer(uint64_t stream, int indent);
  int64_t aka_Write_STK_Buffer(uint64_t stream, int indent);
  void aka_Write_LWO2_UV_From_DEM(uint64_t stream, const float* uv, int vertexIndex);
  void aka_Write_VRML_UV_From_DEM(uint64_t stream, const float* uv);
  void aka_Write_POV_UV_From_DEM(uint64_t stream, const float* uv);
  void aka_Write_X3D_UV_From_DEM(uint64_t stream, const float* uv);
  void aka_Write_XSI_UV_From_DEM(uint64_t stream, const float* uv);
  void aka_Write_XSI_Vertex(uint64_t stream, tag_FVECTOR* vertex);
  void aka_Write_XSI_Normal(uint64_t stream, const tag_FNORMAL* normal);
  void aka_Write_XSI_Quad(uint64_t stream, const int* corners);
  void aka_Write_MA_Vertex(uint64_t stream, tag_FVECTOR* vertex);
  void aka_Write_MA_Edge(uint64_t stream, int first, int second);
  // A grid cell as one quad: corner count 4, no edge list, the two records of
  // edge indexes (row edge, column edge, 0) of its south and north sides.
  void aka_Write_MA_Face(uint64_t stream, int count, const int* edges, const int* first, const int* second, int uv);
  void aka_Write_DirectX_Vertex(uint64_t stream, tag_FVECTOR* vertex);
  void aka_Write_DirectX_Quad(uint64_t stream, const int* corners);
  void aka_Write_DAE_Vertex(uint64_t stream, tag_FVECTOR* vertex, float u, float v);
  void aka_Write_DAE_Normal(uint64_t stream, const tag_FNORMAL* normal);
  void aka_Write_DAE_Quad(uint64_t stream, const int* corners);
  void aka_Write_CableMod_Vertex(uint64_t stream, tag_FVECTOR* vertex);
  void aka_Write_CableMod_Face(uint64_t stream, const int* corners);
  void aka_Write_Kerkythea_Vertex(uint64_t stream, tag_FVECTOR* vertex, float u, float v);
  void aka_Write_Kerkythea_Face(uint64_t stream, const int* corners);
  void aka_Write_XAML_Vertex(uint64_t stream, tag_FVECTOR* vertex, float u, float v);
  void aka_Write_XAML_Face(uint64_t stream, const int* corners);

  // ---- who asks the step dialog: 1 ASCII heights, 2 binary heights, 3 contour
  // map, 4 profiles, 5 grid as XYZ, 6 grid to mesh, 0 a mesh writer. The
  // heights writer's options are the stored asc* and bin* settings.
  int demStepCaller = 0;

  // ---- the XYZ readers' settings (the "Open XYZ File" dialog edits them; a
  // headed file resets them). The no-data value and Z factor are the core's
  // xyzNoData and xyzZScale.
  int xyzDataKind = 0;       // 0 Mesh, 1 probe scan, 2 double-Z scan
  int xyzBinary = 0, xyzMotorola = 0, xyzDouble = 0;
  int xyzUsedRows = 0, xyzUsedColumns = 0;
  int xyzOrder = 0;          // 0 by row, 1 by column
  int xyzReadClip = 0;
  int xyzInAxisSystem = 0;   // 0 CRHS, 1 LHS, 2 RHS
  int xyzSaveAsDxf = 0;
  int xyzUseNoData = 0, xyzNoDataReplaceMode = 0;
  double xyzNoDataReplaceValue = 0;
  int xyzScaleZ = 0;
  int xyzExtraParams = 0;    // 0 none, 1 an ID, 2 RGB, 3 skip xyzSkipCount values
  int xyzIdAsLayerName = 0, xyzRgbIntegers = 0, xyzSkipCount = 0;
  // The XYZ points of a grid read with "Save as DXF", as one DXF polyline mesh.
  void Write_XYZ_To_DXF(uint64_t stream);
  // Puts the reader settings to their start values (a headed file does this).
  void Reset_XYZ_Read_Settings();
  // The grid's rows and columns and the clip rectangle (1-based rows and columns).
  int32_t xyzRowCount = 0, xyzColumnCount = 0;
  int32_t xyzFirstRow = 0, xyzLastRow = 0, xyzFirstColumn = 0, xyzLastColumn = 0;
  void Check_XYZ_Clip_Rectangle();

  // ---- contour lines to an elevation grid ----
  // Extent of the lines along x and y, their lowest and highest z, and the
  // grid spacing the distance dialog edits.
  double contourWidth = 0, contourDepth = 0, contourMinZ = 0, contourMaxZ = 0;
  double contourSampleDistance = 30.0;
  void aka_Convert_Contour_Lines_To_Dem();
};
