// The model records: element records and their paged arrays, layers with
// their material blocks, mesh chunks, the polygon intake records and the
// work-area record. Plain structures, zero-filled when made; sizes follow
// this build, never a byte count written down elsewhere.
//
// Names that say less than they mean (kept because every subsystem uses them):
//   tag_DXF_DATA      any mesh chunk, whatever format it came from; firstDXF
//                     heads a work area's (or a block's) chunk list
//   tag_DXF_LAYER     any layer with its material, not only a DXF layer
//   tag_DXF_BLOCK     a named group of chunks (DXF blocks, Lightscape blocks,
//                     instanced meshes)
//   tag_OBJECT_DATA   one work area: the whole model, not one object
//   tag_FVECTOR       a vertex (position, texture coordinates)
//   tag_TDDD_DATA     a node of the object tree the Imagine writer builds
//   LayerTreeDlg_*    operations on the model's layer tree, whether or not a
//                     dialog shows it
//   aka_*             wrappers under the name their callers use; most reach
//                     the window side (message boxes, updates), a few free
//                     format data
//   rw*               the format objects (rwstl, rwdae, ...): one per format
//   dxfCount          the chunks made so far in a work area, of any format
//   dxfToDxfMode      the special reading mode of any reader (DXF to DXF,
//                     XYZ points, outlines, profiles, contours)
//   demActive         how a work area holds an elevation grid (0 none,
//                     1 shown in 3D, 2 as a 2D map), not whether a tool is on
//   tag_FVECTOR.mark  texture coordinates valid while reading, picked while
//                     editing
//   Set_importFlag    and the other routines named after an old field name
//                     (Set_exportFlag, To_tempLP, Put_firstDXF_In_Layers, ...)
//                     keep their names; the fields they set were renamed
//   Universal_File_Indentifier, Update_ComoBoxes_For_LayersList_Change,
//   Cm_Tools_Extrude_Psuedo_2D_Surface: misspelt, kept so that every caller
//                     and table finds them by one name
#pragma once

#include <cstdint>

#include "geometry/math_types.h"
#include "geometry/polygon_types.h"
#include "model/lists.h"
#include "ui/my_ansistring.h"
#include "model/dxf_common.h"
#include "model/small_records.h"
#include "model/spare_pages.h"
#include "model/avatar_modes.h"
#include "model/tool_modes.h"
#include "model/triangle_tools.h"
#include "view/camera.h"
#include "view/view_records.h"

class TVexaBase;
struct tag_DXF_LAYER;
struct tag_DXF_DATA;
struct tag_DXF_LTYPE;
struct tag_DXF_STYLE;
struct tag_DXF_VERTEX;
struct tag_OGL_TEXTURE;
struct tag_SCENE_CAMERA;
struct tag_SCENE_LIGHT;
struct tag_TDDD_DATA;
struct tag_DXF_SPECIALS;
struct tag_IFF_EXTRUSION;
struct tag_EDGE_CONNECT_LIST;
struct tag_INTERSECTED_POLYGON;
struct tag_POLY_REDUCE;
class WLayerTreeDialog;


// ---- element records -----------------------------------------------------------

struct tag_FVECTOR {
  int32_t work;
  int32_t mark;
  double x, y, z;
  float u, v;
};

// A vertex's auxiliary triple: a normal, a colour, a second position or
// texture place, as the few paths that use one decide. Most vertex arrays
// never have any, so the triples are kept beside the records (see
// Vertex_Aux) and made for an array only when a vertex first gets one.
struct tag_VERTEX_AUX {
  double v[3];
};

struct tag_EDGE {
  int32_t work;
  int32_t startVertex, endVertex;
  uint8_t imagineFlag;
  uint8_t visible;
  uint8_t mark;
  uint8_t seenInView;
  int32_t surface;
};

// A face's per-corner texture coordinates, normals and colours. Most models
// have none of them, so they are kept beside the face records (see
// Face_Extra) and made for an array only when a face first gets any.
struct tag_FACE_EXTRA {
  float uv[3][2];
  float normals[3][3];
  float colors[3][4];
};
// How they are kept: texture coordinates and normals in one block, colours
// in another, since few models with the first have colours too.
struct tag_FACE_CORNERS {
  float uv[3][2];
  float normals[3][3];
};
using tag_FACE_COLOURS = float[3][4];

// The one-byte fields go last, where they fill what would otherwise be
// padding after the owner pointer: a record of 64 bytes instead of 72.
struct tag_CONNECT {
  int32_t work;
  int32_t edges[3];
  int32_t verts[3];
  int32_t quadMate;
  tag_DXF_LAYER* owner;
  int32_t surface;
  int32_t groupKey;
  int32_t tag;
  uint8_t quadPart;
  uint8_t backState, drawOrder, inView;
  uint8_t visible;
  uint8_t uvFlag;
  uint8_t vColorFlag;
  uint8_t triStateFlag;
  uint8_t divideMark;
  uint8_t bentFlag;  // the modify-quads lists mark a quad whose halves do not lie in one plane
  // The part of an extruded solid the face belongs to: 0 top cap, 1 and 2
  // upper bevel bands, 3 and 4 lower bevel bands, 5 bottom cap.
  int8_t extrudePart;
};

// Millions of these are held at once: the software view keeps its per-frame
// working values (rows, shades, draw states) in its own arrays instead, and
// a face's corner values and a vertex's auxiliary triple live beside it.
static_assert(sizeof(tag_FVECTOR) <= 40 && sizeof(tag_EDGE) <= 20 && sizeof(tag_CONNECT) <= 64);

struct tag_CLOUD_COLOR_RGB {
  float r, g, b;
  int32_t pen;
};

// ---- paged arrays ----------------------------------------------------------------

struct tag_ELEMENT_PAGE {
  int32_t count;
  void* data;
};

// Each array is a run of pages; element i lies on page i / P. An array made
// in one piece keeps all its pages in one block, so element i is also
// block[i]; a small one has the array record at the block's head. Otherwise
// each page has its own, and pageBlock holds their records.
struct tag_PAGED_ARRAY {
  int GetCount() const { return pageCount; }

  void* block = nullptr;
  tag_ELEMENT_PAGE* pageBlock = nullptr;
  int32_t blockCount = 0;
  int32_t pageCount = 0;
};
struct tag_FVECTORS : tag_PAGED_ARRAY {
  using Element = tag_FVECTOR;
  static constexpr int kPageSize = 200;
  // Auxiliary triples of vertices [0, capacity), one per vertex, or null
  // while no vertex of the array has one; a value block it cannot have is
  // reported once to the core that made the array.
  tag_VERTEX_AUX* aux = nullptr;
  int32_t capacity = 0;
  bool auxRefused = false;
  TVexaBase* core = nullptr;
};
struct tag_EDGES : tag_PAGED_ARRAY {
  using Element = tag_EDGE;
  static constexpr int kPageSize = 600;
};
struct tag_CONNECTS : tag_PAGED_ARRAY {
  using Element = tag_CONNECT;
  static constexpr int kPageSize = 400;
  // Corner values of faces [0, capacity), one per face, or null while no
  // face of the array has any of that kind.
  tag_FACE_CORNERS* extras = nullptr;
  tag_FACE_COLOURS* colours = nullptr;
  int32_t capacity = 0;
  // Readers write the values in face order: their pages are made ahead.
  Model_Pages_Ahead extraPages, colourPages;
  // The core that made the array: a value block it cannot have is reported
  // there, as every other allocation of the model is.
  TVexaBase* core = nullptr;
};
struct tag_CLOUD_COLORS : tag_PAGED_ARRAY {
  using Element = tag_CLOUD_COLOR_RGB;
  static constexpr int kPageSize = 300;
};

// ---- material block ----------------------------------------------------------------

struct tag_LAYERDATA {
  int32_t colorNumber;
  // 3DS material flags.
  uint8_t useTransparencyFalloff, falloffIn, useReflectionBlur, spare3ds1, decal, spare3ds2, selfIlluminated,
      additive;
  // LightWave surface values: two of its own, then luminous, outline, colour
  // highlights, colour filter, sharp terminator, one more.
  int16_t iobQuickdraw, iobGenlock, lwLuminous, lwOutline, lwColorHighlights, lwColorFilter, lwSharpTerminator,
      lwSpare;
  int16_t vsColor;
  uint8_t scTexture;
  int32_t lsLuminance;
  int16_t lsRatioIR;
  int16_t spare16;
  int16_t geometrySampling;
  int16_t smooth;
  int16_t textureModes;
  int16_t avTag;
  int16_t polygonTag;
  int16_t collision;
  uint8_t tsShader;
  float tsValues[4];
  int16_t twoSided;
  int16_t lwSmoothing;
  float creaseAngle;
  float refraction;
  float ambient1, ambientRGB[3];
  float reflectionBlur;
  float colorRGB[3];
  float diffuse1, diffuseRGB[3];
  float dithering;
  float emissiveRGB[3];
  float gamma, glossiness, hardness;
  float reflection1, reflectionRGB[3];
  float roughness, shininess;
  float specular1, specularRGB[3];
  float transparency1, transparencyRGB[3];
  float transparencyFalloff;
  int32_t textureWidth, textureHeight;
  uint32_t maskColor;
  char textureName[80];
  char textureExt[256];
  char textureDir[260];
  char maskName[80];
  char maskExt[256];
  char maskDir[260];
  // A 3D Studio material's specular map, kept to be written back: its path,
  // absolute when the model was read from a folder of this platform.
  char specularMap[260];
};

// A whole material block; its head is the tag_LAYERDATA the setters take.
struct tag_LAYERPREFS : tag_LAYERDATA {};

// A block of ten display-list names of one drawing kind, chained when full.
struct tag_OGL_DISPLAY_LIST {
  tag_OGL_DISPLAY_LIST* next;
  int32_t count;
  uint32_t names[10];
};

// ---- layer ---------------------------------------------------------------------------

constexpr int kLayerDisplayListKinds = 12;  // 3D 2D 1D 3M 3U1 3U2 2S 1S 4P 4NP 3S 4S

struct tag_DXF_LAYER {
  tag_DXF_LAYER* prev;
  tag_DXF_LAYER* next;
  tag_DXF_LTYPE* lineType;
  tag_LAYERPREFS origLD;
  tag_LAYERPREFS tempLD;
  tag_FVECTOR boxCorners[8];
  int32_t sortKey;
  int32_t dxfFlags;
  int32_t cloudColorIndex;
  uint8_t used, reduceMark, offMark, colorSelected, textureWorkMark, display, tempSelected;
  tag_DXF_DATA* firstDXF;
  void* avFrames;
  int32_t avFrameCount;
  int32_t meshMergeCount, lineMergeCount, cloudMergeCount;
  int32_t meshVertexTotal, lineVertexTotal, cloudVertexTotal, meshEdgeTotal, lineEdgeTotal, meshFaceTotal,
      singleFaceTotal, quadTotal;
  int32_t reduceValues[3];
  int32_t uvListTotal, normListTotal, normUvListTotal;
  int32_t outputIndex;
  int32_t lwSurfaceNumber;
  double centerMark[3], position[3], adjustOffset[3], jointValues[3], jointRotations[3];
  tag_DXF_LAYER* parent;
  int32_t hierarchyLevel, hierarchyIndex;
  double layerMatrix[4][4];
  double jointMatrix[4][4];
  void* rwxData;
  tag_IFF_EXTRUSION* extrusion;
  uint8_t hasVertexColors, hasTexels;
  int16_t uvProjection;
  float textureCenter0, textureCenter1, textureRotation, textureScale0, textureScale1, textureTranslation0,
      textureTranslation1;
  int32_t planarFlags;
  double extrusionSurface[3];
  double layerMin[3], layerMax[3];
  // The layer-adjusting tools' scale about the pivot (position); the layer's
  // box in eye space while the camera is dragged.
  double layerScale[3];
  tag_SVECTOR fastBox[8];
  int32_t listDirty;
  tag_OGL_DISPLAY_LIST displayLists[kLayerDisplayListKinds];
  // Primitives the editing builders put into the lists (a list whose count is 0 is not drawn).
  int32_t oglCount3D, oglCount3M, oglCount3U1, oglCount3U2, oglCount2D, oglCount2S, oglCount1D, oglCount1S,
      oglCount4P, oglCount4NP;
  // The layer's texture node and the material last sent for it.
  tag_OGL_TEXTURE* oglTexture;
  float glAmbient[4], glDiffuse[4], glSpecular[4], glShininess, glEmission[4];
  // The adjust-layers tool's rotation (degrees) about the pivot (position);
  // its move is adjustOffset, its scale layerScale.
  double adjustRotate[3];
  double startPivot[3];  // the pivot when adjusting started; Cancel restores it
  char name[80];
  char outName[80];
  char tdsName[80];
  char blockName[80];  // the Lightscape block the layer's chunks came from
  uint32_t modoItemId;  // the Modo item the layer stands for; 0 for every other layer
};

// ---- mesh chunk -----------------------------------------------------------------------

struct tag_DXF_TEXT {
  TMy_AnsiString string;
  double insertion[3] = {0, 0, 0};
  double xAxis[3] = {1, 0, 0};
  double yAxis[3] = {0, 1, 0};
  double extrusion[3] = {0, 0, 1};
  double height = 1.0;
  int32_t vrmlText = 0;
  int32_t mirrorX = 0;
  int32_t mirrorY = 0;
};

struct tag_DXF_BLOCK {
  tag_DXF_BLOCK* prev;
  tag_DXF_BLOCK* next;
  tag_DXF_DATA* firstDXF;  // the block's entity list
  tag_DXF_LAYER* layer;
  tag_DXF_LAYER* tempLayer;
  tag_TDDD_DATA* tdddData;  // owned chain
  void* rwxData;
  int32_t defined;
  double basePoint[3];
  int32_t polylineDirection;
  int32_t insertValue;
  int32_t selected, tempSelected;
  char name[80];
};

// A partial mesh that the DXF reader hangs on a chunk.
struct tag_DXF_MESH {
  tag_DXF_MESH* next;
  int32_t mark;
  int32_t entityType;
  double entityParams[6];
  int32_t vertexSize, edgeSize, faceSize;
  int32_t vertexCount, edgeCount, faceCount;
  int32_t triangleCount, quadCount;
  tag_FVECTORS* vertexs;
  tag_EDGES* edges;
  tag_CONNECTS* faces;
};

// A chunk's rarely used values: a drawing entity's reference points and
// extrusion direction, an Imagine object's per-face bytes and numbering, and
// the per-corner lists writers build. Most chunks
// have none, so they are kept beside the record (see Chunk_Extra), made for
// a chunk when a path first writes one, and released with its arrays.
struct tag_CHUNK_EXTRA {
  double entityParams[6];
  double extrusionDirection[3];
  int32_t hasExtrusionDirection;
  // The part and pass a chunk was given by the Imagine writer.
  int32_t tdddObject, tdddGroup;
  // Per-face colour, reflection and filter bytes (three a face) read from an
  // Imagine file, each a block of its own owned by the chunk.
  uint8_t* faceRGB;
  uint8_t* faceReflect;
  uint8_t* faceFilter;
  // Per-corner lists for writers: count, groups, list, sort order. The
  // lists are blocks of their own, owned by the chunk.
  int32_t uvListCount, uvListGroups;
  void* uvList;
  void* uvListSort;
  int32_t vertNormCount, vertNormGroups;
  void* vertNormList;
  void* vertNormSort;
  int32_t normUvCount, normUvGroups;
  void* normUvList;
  void* normUvSort;
  int32_t vertColorCount, vertColorGroups;
  void* vertColorList;
  void* vertColorSort;
  // The faces' corners as they stood before a vertex tool first turned them
  // (edit's face records, a block of their own), kept and dropped with the
  // undo positions so that an undo puts the normals and turns back too.
  int32_t undoFaceCount;
  void* undoFaces;
};

struct tag_DXF_DATA {
  tag_DXF_DATA* prev;
  tag_DXF_DATA* next;
  tag_DXF_DATA* prevInLayer;
  tag_DXF_DATA* nextInLayer;
  tag_DXF_DATA* backupDXF;
  tag_DXF_LAYER* layer;
  tag_DXF_BLOCK* block;
  tag_DXF_LAYER* tempLayer;
  tag_DXF_SPECIALS* dxfSpecials;
  int32_t listIndex;
  int32_t entityType;
  int32_t pen;
  int32_t interiorMark;
  int32_t hasNormals;
  int32_t vertexSize, undoVertexSize, edgeSize, faceSize, cloudColorSize, undoCloudColorSize;
  int32_t vertexCount, undoVertexCount, edgeCount, faceCount, cloudColorCount, undoCloudColorCount;
  int32_t triangleCount, quadCount, quadEdgeCount;
  tag_FVECTORS* vertexs;
  tag_FVECTORS* undoVertexs;
  tag_EDGES* edges;
  tag_CONNECTS* faces;
  tag_CLOUD_COLORS* cloudColors;
  tag_CLOUD_COLORS* undoCloudColors;
  // Values few chunks have, or null: read them through Chunk_Extra.
  tag_CHUNK_EXTRA* extra;
  tag_DXF_MESH* dxfMesh;
  tag_DXF_TEXT* text;
  int32_t sourceIndex;
  int32_t ghostOutline;
};

// A traced picture makes chunks by the hundred thousand, each a few
// vertices: the record holds only what most chunks use.
static_assert(sizeof(tag_DXF_DATA) <= 232);

// A chunk's side values, or zeros when it has none.
inline const tag_CHUNK_EXTRA& Chunk_Extra(const tag_DXF_DATA* c) {
  static constexpr tag_CHUNK_EXTRA kNone{};
  return c && c->extra ? *c->extra : kNone;
}

// Which edges meet at a vertex is kept apart by the picking code, in one
// flat table, so that markers for a large chunk cost a single block.
struct tag_POINT_MARKER {
  int32_t selected;
  double saved[3];
};

// ---- polygon intake --------------------------------------------------------------------

struct tag_LW_COMMON {
  uint16_t* points16;
  uint32_t* points;
  uint32_t* uvIndexes;
  uint32_t* normalIndexes;
  tag_FVECTOR** vertexPtrs;
  int32_t pointCount;
  int32_t surface;
  uint8_t edgesOnly;
  uint8_t sharedPoints;
  uint32_t tag;
};

struct tag_LW_DETAIL {
  tag_LW_DETAIL* next;
  tag_DXF_LAYER* layer;
  tag_LW_COMMON common;
};

struct tag_LW_FACE {
  tag_LW_FACE* prev;
  tag_LW_FACE* next;
  tag_DXF_LAYER* layer;
  tag_LW_DETAIL* details;
  tag_LW_COMMON common;
  int32_t detailCount;
};

struct tag_RGBA {
  float r, g, b, a;
};

// ---- maps, grids, paths --------------------------------------------------------------

struct tag_INPUTMAP8 {
  uint8_t* pixels;
  int32_t labelled;
  int32_t width, height;
  int32_t rowBytes;
  int32_t byteCount;
  int32_t colourCount;
  uint8_t (*palette)[4];
  TMy_char_Strings_List* colourNames;
  tag_DXF_LAYER** colourLayers;
};

// The heights an elevation grid's holes show: from the real cells beside
// them, 0 (the sea of a tile), or the lowest real height (ground under no
// face of a mesh).
constexpr int32_t kHoleFillNeighbours = 0, kHoleFillZero = 1, kHoleFillLowest = 2;

// Elevation grid: a regular grid of float heights, shown in the layer list by
// a four-vertex proxy chunk. Row 0 is the southern edge. The terrain formats
// own the record's upkeep; the landscape header values join it with the
// landscape files.
struct tag_SANM_DATA {
  tag_DXF_DATA* proxyChunk;
  tag_DXF_LAYER* proxyLayer;
  int32_t vertexCount, edgeCount, faceCount;
  int32_t rows, columns;
  // Working region, inclusive cell indexes: west, east, south, north.
  int32_t regionWest, regionEast, regionSouth, regionNorth;
  int32_t regionState;
  double xSpacing, ySpacing;
  // Extent of the texture laid over the grid and the grid's offset in it, in cells.
  int32_t textureSizeU, textureSizeV;
  int32_t textureOffsetU, textureOffsetV;
  uint8_t* demMap8;
  int32_t demMapWidth, demMapHeight, demMapRowBytes, demMapByteCount;
  // Heights: rows x columns floats, row by row; cell (r, c) is element
  // r * side + c, side being the row stride (the columns).
  int32_t side;
  int64_t heightCount;
  float* heights;
  double minimum, maximum;
  // Region kept while the region is off: west, east, south, north.
  int32_t savedWest, savedEast, savedSouth, savedNorth;
  double regionMinimum, regionMaximum;
  // maximum + minimum: the height flip turns h into flipSum - h.
  double flipSum;
  // The input type current when the record was reset.
  int32_t inputType;
  // Landscape name of a file header; byte 65 stays 0.
  char name[66];
  // Whole-number easting and northing of the grid; 0 when the source gave none.
  int32_t utmX, utmY;
  // Landscape file header values, carried from a file to the record and
  // back: value A and words A, B, C mean nothing to this program.
  int32_t headerValueA, headerRows, headerColumns, headerMinimum, headerMaximum;
  uint16_t headerWordA, spacingWord, headerWordB, headerWordC;
  int32_t fileUtmX, fileUtmY;
  // Range of the 16-bit heights the landscape writers last prepared.
  int32_t intMinimum, intMaximum;
  // Scenery Animator colour tables (0x00RRGGBB colours, 0x0RGB palettes)
  // and the VistaPro palette.
  int32_t landscapeColors[12];
  uint16_t colorBands16[6], colorBands32[6];
  uint16_t colorMap16[16], colorMap32[32];
  int32_t vistaPalette[33];
  // World x of column 0 and world y of row 0 of a grid made from contour
  // lines (the lines were moved there); 0 for a grid read from a file.
  double originX, originY;
  // Where the file put the grid: the lower-left cell's corner (cornerKind
  // 2) or centre (1) in the file's own units (degrees for a geographic
  // grid), and those units per unit of spacing, so that the grid written as
  // ArcInfo keeps its place; cornerKind 0: the file gave none.
  double cornerX, cornerY, cornerUnitsPerSpacing;
  int32_t cornerKind;
  // The cells the source held no height for: 1 in the heights' layout (so
  // the edits that move cells move them alike), null when it held every one.
  // Their heights are the fill, for the mesh and the view; grid files write
  // them as holes again.
  float* noData;
  int64_t noDataCount;
  // How the holes' heights are made again after every edit (kHoleFill*).
  int32_t holeFill;
  // The file the grid was read from: the current file while it is current.
  char filePath[260];

  // Cell (row, column): its place in the heights and in the hole mask.
  int64_t Cell(int64_t row, int64_t column) const { return row * side + column; }
  float& Height(int64_t row, int64_t column) { return heights[Cell(row, column)]; }
  float Height(int64_t row, int64_t column) const { return heights[Cell(row, column)]; }
  // Whether the source held no height for the cell: its height is only the fill.
  bool Hole(int64_t row, int64_t column) const { return noData && noData[Cell(row, column)] != 0; }
  // The heights are there and hold every row at its stride.
  bool Holds_Grid() const {
    return heights && rows > 0 && columns > 0 && side >= columns && heightCount >= int64_t(rows) * side;
  }
};

struct tag_MY_FILE_PATH {
  tag_MY_FILE_PATH* next;
  char path[260];
};

struct tag_MONITOR_DATA {
  int32_t left, right, top, bottom, height, width, primary;
};

// ---- view records held per work area ------------------------------------------------

struct tag_VIEW_SCALE {
  double aspect, scaleX, scaleY;
  double stageLocation[3];
  // Set by the surface drawing: 1 / scaleX and the ray slope at the left edge.
  double inverseScaleX, leftSlope;
  // The edit grid: spacing, origin, origin as last projected (x, z), on flag;
  // stale when its OpenGL list must be compiled again.
  double gridSpacing;
  double gridOrigin[3];
  double projectedGridOrigin[2];
  int32_t gridOn;
  int32_t gridStale;
  // New points land on the nearest grid lines (bevel and outline views).
  int32_t snapToGrid;
  // The bevel and outline views fit their camera once; later showings keep
  // the user's zoom and pan.
  int32_t cameraFitted;
  // How avatars are drawn with the page open, a frame shown and playing:
  // 0 wire, 1 and 2 hidden line, 3 shaded with materials.
  int32_t openLevel, frameLevel, playLevel;
};

struct tag_VIEW_STATE {
  int32_t abortRequest;
  int32_t values[3];
};

// A bevel set: which caps and bands the extrusion builds and its two step
// profiles. Per-entry arrays hold 2n+2 values: entry 0 the base, 1..n the
// upper steps, n+1..2n the lower steps, 2n+1 spare (n = TotalBevels). The
// fields after the counts are the engine's, rewritten at every run.
struct tag_IFF_EXTRUSION {
  tag_IFF_EXTRUSION* Prev;
  tag_IFF_EXTRUSION* Next;
  tag_DXF_DATA* GhostOutline;  // owned; a guide drawn while the profiles are edited
  int32_t GhostChanged;        // the renderer must compile the ghost outline again
  int32_t DivideExtrusion;
  int32_t UpperFaces, LowerFaces;
  int32_t UpperBevels, LowerBevels;
  int32_t TotalBevels;
  int32_t UpperCount, LowerCount;
  double BaseZ;
  double* StepWidth;
  double* InsetDistance;
  double* StepHeight;
  double* InsetX;
  double* InsetY;
  double StartZ;
  int32_t RingCount;
  int32_t ArraySize;
  int32_t* RingStep;
  tag_FVECTOR** RingVertex;
  int32_t* RingEdgeStart;
  int32_t BevelsUsed;
  int32_t UpperSteps, LowerSteps;
};

// ---- Google Earth placement -----------------------------------------------------------

// Where the model stands on the globe, how it is turned and scaled, the
// first view of it, and the folders inside a KMZ archive. One per work area,
// in memory only: the KML of a KMZ archive is its stored form.
struct tag_GOOGLE_EARTH_DATA {
  int32_t ModelAltitudeMode = 1;   // index into the core's AltitudeModeNames
  int32_t LookAtAltitudeMode = 1;
  double ModelLatitude = 0, ModelLongitude = 0, ModelAltitude = 0;
  double ModelHeading = 0, ModelTilt = 0, ModelRoll = 0;
  double ModelScaleX = 1.0, ModelScaleY = 1.0, ModelScaleZ = 1.0;
  double LookAtLatitude = 0, LookAtLongitude = 0, LookAtAltitude = 0;
  double LookAtHeading = 0, LookAtTilt = 0, LookAtRange = 0;
  TMy_AnsiString FolderName;
  TMy_AnsiString FolderDescription;
  TMy_AnsiString PlacemarkName{"Model"};
  TMy_AnsiString PlacemarkDescription;
  char ModelsFolderName[256] = "Models";
  char ImagesFolderName[256] = "Images";
  int32_t UseModelsFolder = 1;
  int32_t UseImagesFolder = 1;
};

// ---- the work-area record --------------------------------------------------------------

struct tag_OBJECT_DATA {
  tag_OBJECT_DATA();
  ~tag_OBJECT_DATA();
  tag_OBJECT_DATA(const tag_OBJECT_DATA&) = delete;
  tag_OBJECT_DATA& operator=(const tag_OBJECT_DATA&) = delete;

  // Layer-tree nesting stack.
  int32_t treeStackSize = 0, treeStackCount = 0;
  void** treeStack = nullptr;
  // Avatar state.
  void* avActionStack = nullptr;
  int32_t avActionStackSize = 0;
  int32_t avFrameTotal = 0;  // one past the last key frame of any channel
  int32_t avMode = kAvNone;
  // Renderer state.
  int32_t openGLViewExists = 0, openGLViewShown = 0, oglError = 0;
  int32_t displayListsDirty = 0;
  int32_t textureListsExist = 0;
  tag_OGL_TEXTURE* oglTextureList = nullptr;
  // The work area's own lists: bevel grid, ghost outline, drag box, edit
  // picks, add-triangle preview and the tape measure's parts (0 none).
  uint32_t gridList = 0, ghostList = 0, dragBoxList = 0, pickVertexList = 0, multiPickList = 0, pickedLinesList = 0,
           addTriangleList = 0, measureLineList = 0, measureStartList = 0, measureEndList = 0, obstructionList = 0,
           observerLineList = 0, observerVertexList = 0;
  // In align mode the one layer whose list the next frame rebuilds.
  tag_DXF_LAYER* alignRebuildLayer = nullptr;
  tag_SCENE_CAMERA* sceneCameras = nullptr;
  tag_SCENE_LIGHT* sceneLights = nullptr;
  char backgroundNames[6][260] = {};
  // Name and extension of the SEQ file last read or saved for the avatar.
  char avSeqFileName[260] = {};
  // DXF reading state (emptied as a whole by Blank_DXF_Common).
  tag_DXF_COMMON dxfCommon = {};
  // Chunk lists.
  tag_DXF_DATA* firstDXF = nullptr;
  // The main list's head the layer chains were made for, and whether they
  // still follow the list: the chunk routines of the model keep both.
  tag_DXF_DATA* layerChainHead = nullptr;
  bool layerChainsKept = false;
  uint32_t layerChainsMade = 0;  // times the layers' chain heads were all set
  tag_DXF_DATA templateDXF = {};
  tag_DXF_DATA* shrinkDXF = nullptr;
  tag_DXF_DATA** joinDXF = nullptr;
  int32_t joinDXFCount = 0;
  tag_DXF_DATA* drawDXF = nullptr;
  tag_DXF_DATA* extrudeDXF = nullptr;
  tag_DXF_DATA* bevelDXF[2] = {};
  WLayerTreeDialog* layerTreeDlg = nullptr;
  tag_RGBA* rgbaList = nullptr;
  int32_t rgbaFlag = 0, rgbaCount = 0;
  int32_t vertexNormalsInVertices = 0;
  // Poly-face work data.
  int32_t pfVertexSize = 0, pfEdgeSize = 0, pfFaceSize = 0;
  int32_t pfVertexCount = 0, pfEdgeCount = 0, pfFaceCount = 0;
  int32_t pfTriangleCount = 0, pfQuadCount = 0;
  tag_FVECTORS* pfVertices = nullptr;
  tag_EDGES* pfEdges = nullptr;
  tag_CONNECTS* pfFaces = nullptr;
  // Layers.
  tag_DXF_LAYER* firstLayer = nullptr;
  tag_DXF_LAYER* lastLayer = nullptr;
  tag_DXF_LAYER* bevelLayers = nullptr;
  tag_DXF_LAYER* bevelLayerU = nullptr;
  tag_DXF_LAYER* bevelLayerL = nullptr;
  tag_DXF_LAYER* editLayer = nullptr;
  tag_DXF_LAYER* pickLayer = nullptr;
  tag_DXF_LAYER* triangleLayer = nullptr;
  tag_DXF_LAYER* moveLayer = nullptr;
  int32_t layerRenderFlag = 0;
  int32_t displayLayerCount = 0;
  int32_t layerCount = 0;
  tag_DXF_LAYER** layerPtrs = nullptr;
  int32_t layerPtrsCount = 0;
  int32_t includedLayerCount = 0;
  int32_t modelTotals[8] = {};
  int32_t layersListCount = 0;
  tag_DXF_LAYER** layersList = nullptr;
  tag_POYNT* polyVertexs = nullptr;
  int32_t polyVertexSize = 0, polyVertexCount = 0;
  tag_LW_FACE* lwFaces = nullptr;
  tag_LW_FACE* lwFacesBlock = nullptr;  // the block the chain was made in
  tag_TDDD_DATA* tdddData = nullptr;
  tag_IMAGINE_PARENT imagineParent = {};
  int32_t splitCount = 0;  // extra passes of the Imagine object split
  tag_LAYERPREFS savedTempAttributes = {};
  tag_LAYERDATA* editedAttributes = nullptr;
  tag_LW_SPECIAL lws = {};
  void* xyzPoints = nullptr;
  // DXF tables.
  int32_t blockCount = 0;
  int32_t dxfBlockValue = 0;
  tag_DXF_BLOCK* firstBlock = nullptr;
  tag_DXF_BLOCK** blockPtrs = nullptr;
  tag_DXF_STYLE* firstStyle = nullptr;
  tag_DXF_STYLE** stylePtrs = nullptr;
  int32_t styleCount = 0, lineTypeCount = 0;
  tag_DXF_LTYPE* firstLineType = nullptr;
  tag_DXF_LTYPE** lineTypePtrs = nullptr;
  tag_DXF_LAYER** colorLayerPtrs = nullptr;
  int32_t colorLayerCount = 0, colorLayerPtrsSize = 0;
  // Extrusion settings: the default bevel set (head of the list of sets)
  // and the skip set, the set being edited, the outlines held for extrusion
  // (extrudeDXF) and the layer copied flat instead of extruded.
  tag_IFF_EXTRUSION extrusionSettings[2] = {};
  tag_IFF_EXTRUSION* currentExtrusionSettings = nullptr;
  // The edited set's ghost outline (drawn in the bevel profile view), or null.
  tag_DXF_DATA* Ghost_Outline() const {
    return currentExtrusionSettings ? currentExtrusionSettings->GhostOutline : nullptr;
  }
  int32_t OutlinesHeld = 0;
  int32_t Skip = 0;
  tag_DXF_LAYER* SkipLayer = nullptr;
  int32_t ExtrudeDialogOpen = 0;
  // The profiles or outlines are being shaped with the mouse until Extrude Now.
  int32_t MouseExtrude = 0;
  // The Join Polylines page: the listed positions of the red and blue
  // outlines (joinChunk1, joinChunk2) and its pending requests.
  int32_t RedIndex = 0, BlueIndex = 0;
  int32_t JoinRefresh = 0, JoinEmptied = 0, FaceRequest = 0, FaceWhich = 0, ExtrudeMode = 0;
  // A ghost outline is being picked for the bevel profile view; the
  // parallel-projection switch the bevel and outline views put back.
  int32_t GhostPicking = 0;
  int32_t parallelViewKept = 0;
  // Vertex editing markers.
  tag_POINT_MARKER* pointMarkers = nullptr;
  int32_t pointMarkerCount = 0;
  int8_t* edgeMarkers = nullptr;
  int32_t edgeMarkerCount = 0;
  // Counters.
  int32_t dxfCount = 0;
  int32_t dxfVertexCount = 0;
  int32_t runVertexCount = 0, runEdgeCount = 0, runFaceCount = 0;
  int32_t readProgress = 0;
  int32_t selectTotal = 0, selectTop = 0, selectBottom = 0, selectPageSize = 0;
  // Bounds.
  double modelMin[3] = {}, modelMax[3] = {}, modelCentre[3] = {};
  tag_FVECTOR modelCorners[8] = {};
  double largestExtent = 0;
  double drawingCentre[3] = {}, outputCentre[3] = {};
  // Mode flags and tool data.
  tag_DXF_LAYER* trueSpaceLayer = nullptr;
  int32_t dxfExtrude = 0, dxfClosePolyline = 0, dxfJoinOpenPLine = 0, dxfNoCheckPLine = 0, dxfPointCloud = 0;
  int32_t dxfToDxfMode = 0;
  // DXF point-cloud read: pass 1 counts POINTs, pass 2 stores them in the array.
  int32_t dxfPointCloudPass = 0, dxfPointTotal = 0;
  tag_FVECTORS* dxfPointArray = nullptr;
  int32_t dxfInsertCount = 0;
  int32_t toolMode = kToolNone;
  int32_t pickTool = 0;
  int32_t triangleToolMode = kTriangleToolNone;
  int32_t fileNumber = 1;
  int32_t demActive = 0;
  // Tool state the renderer draws besides the view's: textures under the
  // triangle tools, the layer colours of the tool pages, and for the
  // vertex, bevel and quad tools a second picked vertex, the add-triangle
  // corners (their pick mode is the page's pick type) and what it found of
  // the quad tool's pick.
  int32_t triangleToolTextures = 0;
  int32_t layerHighlight = 0;
  int32_t multiPick = 0, pickVertexCount = 0, showOtherVertices = 0;
  tag_FVECTOR* pickVertex2 = nullptr;
  tag_FVECTOR addTrianglePoints[3] = {};
  // What the renderer found of the quad tool's picked quad (the picks are
  // with the edit tools' state below): planar, and its bend in degrees.
  int32_t pickedQuadPlanar = 0;
  double pickedQuadBend = 0;
  int32_t pickLayerWire = 0, otherLayersWire = 0;
  // Elevation grids.
  tag_SANM_DATA demMain = {}, demSpare = {}, demBrush = {};
  tag_SANM_DATA* currentGrid = nullptr;
  // Height cells or points the last grid or point reader filled.
  int32_t readPointCount = 0;
  tag_SANM_DATA* currentGridDisplay = nullptr;
  int32_t hasQuads = 0;
  int32_t viewOpen = 0;
  int32_t parallelView = 0;
  // Cameras and viewers.
  // The work area's own camera, the two cameras of the bevel outlines and a
  // spare; roamingCameras holds mainCamera first, then the owned roaming cameras.
  tag_VIEW_CAMERA mainCamera = {}, outlineCamera = {}, outlineCamera2 = {}, spareCamera = {};
  tag_VIEW_CAMERA* currentCamera = nullptr;
  tag_VIEW_SCALE viewScales[3] = {};
  tag_VIEW_SCALE* currentViewScale = nullptr;
  tag_VIEW_STATE viewers[3] = {};
  tag_VIEW_STATE* currentViewer = nullptr;
  // Model units per pixel of the software view (set with the view matrix).
  double unitsPerPixelX = 0, unitsPerPixelY = 0;
  // View set-up: what the next fit keeps (0 nothing, 1 the camera, 2 all but
  // the distance); a read or an outline import in progress.
  int32_t viewSetupState = 0;
  int32_t importState = 0;
  // Object box of the layer-adjusting tools; object box in eye space while dragging.
  tag_FVECTOR adjustedBoxCorners[8] = {};
  tag_SVECTOR objectFastBox[8] = {};
  // The renderer's pick under a pixel (its face is pickedChunk and
  // pickedFace): the model point hit, a second point on the same view ray
  // (at half the depth) and the depth.
  double pickPoint[3] = {}, pickRayPoint[3] = {};
  double pickDepth = 0;
  // Measuring and how it is drawn.
  tag_MESH_LOCATION meshLocation = {};
  tag_MEASURE_DISPLAY measureDisplay = {};
  // The two-dimensional elevation view and its drawing state.
  tag_DEM_VIEW demViewRecord = {};
  tag_DEM_VIEW* demView = nullptr;
  int32_t demPen = 245;
  int32_t demDrawTool = 0, demDrawStage = 1, demDrawFilled = 0, demRightDrawing = 0;
  int32_t demBrushPickup = 0, demBrushState = 0, demLakeState = 0;
  int32_t demDrawStart[2] = {}, demDrawPrev[2] = {}, demDrawCur[2] = {};
  int32_t demToolState[5] = {};
  // Tool state that the editing, align, join and layer pages set and the
  // view reads: picks, the pick drag box, the vertex drag step, the layers
  // the pages work on (the target is editLayer, the layer moved is
  // moveLayer), the chunks joined and the bevel outline's ghost.
  int32_t snapState = 0, dragBoxState = 0, boxSelectMode = 0;
  int32_t dragBoxX1 = 0, dragBoxY1 = 0, dragBoxX2 = 0, dragBoxY2 = 0;
  double moveDeltaX = 0, moveDeltaY = 0, moveDeltaZ = 0;
  int32_t joinMode = 0, layerAdjustMode = 0, useGhostOutline = 0;
  tag_DXF_DATA* drawnChunk = nullptr;
  tag_DXF_DATA* joinChunk1 = nullptr;
  tag_DXF_DATA* joinChunk2 = nullptr;
  int32_t pointMarkersValid = 0;
  tag_DXF_DATA* markerChunk = nullptr;
  tag_FVECTOR* foundVertex = nullptr;
  int32_t pickedEdge = -1;
  tag_FVECTOR snapTarget = {};
  // Vertex group of the group tools: picked flag, rotation centre and angles (degrees).
  int32_t verticesPicked = 0;
  double groupRotateCentre[3] = {}, groupRotateAngles[3] = {};
  // File names.
  char modelFileName[260] = {};
  char saveName[260] = {};
  char animationName[260] = {};
  // The output type that writes the form the model was read from (LWO2 for
  // an LWO2 file); -1 when the reader does not tell.
  int32_t readAsType = -1;
  // The digest of the model when it was last read or saved; kept only while
  // `workKept` is set.
  uint64_t keptDigest = 0;
  int32_t workKept = 0;

  // The object members, constructed in this order.
  TMy_Pointer_List cloudColorLayers;
  TMy_Pointer_List cloudColorChunks;
  TMy_Pointer_List cloudColorTemp;
  TMy_Pointer_List roamingCameras;
  tag_GOOGLE_EARTH_DATA googleEarth;
  TMy_Pointer_List embeddedImages;

  // Mesh repair: crossing points of the intersection repair, newest first.
  tag_INTERSECTED_POLYGON* intersectedPolygons = nullptr;
  // The align tool's work lists (kept while its mode is on), its layer and switches.
  tag_CONNECT** alignFaceList = nullptr;
  int32_t alignFaceListSize = 0;
  tag_EDGE_CONNECT_LIST* alignEdgeConnectList = nullptr;
  int32_t alignEdgeConnectListSize = 0;
  tag_DXF_LAYER* alignLayer = nullptr;
  int32_t alignShowAllLayers = 0, alignFlipOne = 0;
  // The face a view pick found; -1 none.
  tag_DXF_DATA* pickedChunk = nullptr;
  int32_t pickedFace = -1;
  // Vertex and quad tools: the picked chunk (its picked vertex is
  // pickedVertex below), the triangle waiting for a partner and the picked
  // quad (-1 none; the renderer highlights both), the quad display switches
  // and the bent quads the renderer counted.
  tag_DXF_DATA* editChunk = nullptr;
  int32_t quadToolTriangle = -1, quadToolQuad = -1;
  int32_t lightAsTriangles = 0, showBentOnly = 0;
  int32_t bentQuadCount = 0;
  // Pick state of the vertex tools.
  tag_FVECTOR* pickedVertex = nullptr;
  tag_FVECTOR* pickedVertex2 = nullptr;
  int32_t pickState = 0, groupPicked = 0, pickCount = 0;
  // The rows last clicked in the attribute editor's colour and refraction charts.
  int32_t rgbChartRow = 0, irChartRow = 0;
  int32_t undoReady = 0;
  // Triangle tools: the target layer, the selection lock, and the point a
  // fracture in point mode puts its new vertex at.
  tag_DXF_LAYER* triangleTargetLayer = nullptr;
  int32_t selectionLock = 0;
  int32_t divisionMode = 0;
  double divisionPoint[3] = {};
  // The running polygon reduction: one record per reduced chunk.
  tag_POLY_REDUCE* polyReduceList = nullptr;
  int32_t polyReduceCount = 0;
  // What the start of a reduction took from the model (quad pairs, normal
  // flags, smooth shading), given back when it ends without OK.
  struct tag_POLY_REDUCE_KEEP* polyReduceKeep = nullptr;
};

// The four DXF import options of a work area, which clearing the area
// resets: kept across a clearing and put back after it.
struct tag_DXF_IMPORT_OPTIONS {
  int32_t extrude = 0, closePolyline = 0, noCheckPLine = 0, joinOpenPLine = 0;
  static tag_DXF_IMPORT_OPTIONS Of(const tag_OBJECT_DATA* m) {
    return {m->dxfExtrude, m->dxfClosePolyline, m->dxfNoCheckPLine, m->dxfJoinOpenPLine};
  }
  void Put(tag_OBJECT_DATA* m) const {
    m->dxfExtrude = extrude;
    m->dxfClosePolyline = closePolyline;
    m->dxfNoCheckPLine = noCheckPLine;
    m->dxfJoinOpenPLine = joinOpenPLine;
  }
};
