// The core's geometry: vector, plane, matrix, angle and quaternion math,
// the view matrices, NaN scrubbing, the poly-face work arrays, welding and
// polygon division.
//
// Angles are degrees at every interface; radians live only inside the
// computations. The math keeps no state and is static, so that helpers
// outside the core object can use it too.
#pragma once

#include <cmath>
#include <cstdint>

class TVexaBase;
struct tag_CONNECT;
struct tag_CONNECTS;
struct tag_DVECTOR;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;
struct tag_EDGE;
struct tag_EULERANGLES;
struct tag_FVECTOR;
struct tag_FVECTORS;
struct tag_LW_COMMON;
struct tag_LW_DATA;
struct tag_PLANE_EQ;
struct tag_POYNT;
struct tag_QUAT;
struct tag_SPHERE_LINE_INTERSECT;
struct tag_SVECTOR;

// What a walk over all of a chunk's faces found, for the passes after a
// read that would walk them again to find it. Each holds for the chunk as
// the walk left it, until something changes it.
struct Chunk_Face_Facts {
  const tag_DXF_DATA* chunk = nullptr;
  // Check_Range_Edges_Faces would change nothing, work marks included.
  bool inRange = false;
  // It would change nothing but set each edge's mark to its index.
  bool edgeMarksLeft = false;
  // No face has a quad mate, vertex colours, texture coordinates.
  bool noQuadMates = false, noColours = false, noTexels = false;
};

// Remove_Duplicates: vertices merge when equal, or within the merge
// distance of the settings; edges on no face are kept or dropped.
enum TWeldReach : int { kWeldExact = 0, kWeldWithinDistance = 1 };
enum TFreeEdges : int { kKeepFreeEdges = 0, kDropFreeEdges = 1 };

// Init_Set_Matrix_Rotate_X/Y/Z: the standard rotation (a point turns by the
// angle, counter-clockwise looking down the axis) or its transpose (the
// axes turn by the angle, so a point turns back).
enum TRotateSense : int { kRotateTransposed = 0, kRotateStandard = 1 };

// Matrix_Calculate: the view matrix of the current camera, of the axis
// arrows, or of the picked vertices' group rotation.
enum TViewMatrix : int { kCameraView = 0, kAxisArrowsView = 1, kGroupRotationView = 2 };

class TGeometryPart {
public:
  explicit TGeometryPart(TVexaBase& core);
  ~TGeometryPart();
  TGeometryPart(const TGeometryPart&) = delete;
  TGeometryPart& operator=(const TGeometryPart&) = delete;


  // --- Fixed point of Imagine object files, NaN scrubbing, angles ---
  static double Imagine_Int32_To_Double(int v);
  static int Double_To_Imagine_Int32(double d);
  static void Check_Double1_For_NAN(double* v);
  static void Check_Double3_For_NAN(double* v);
  static void Check_Float1_For_NAN(float* v);
  static void Check_Float2_For_NAN(float* v);
  // Inline: readers call it for every position they read.
  static void Check_Float3_For_NAN(float* v) {
    if (!v) return;
    for (int i = 0; i < 3; ++i)
      if (!std::isfinite(v[i])) v[i] = 0.0f;
  }
  static double Check_Angle(double a);

  // --- Vectors, normals, planes ---
  static double Length_DVector(const tag_DVECTOR* v);
  static void Unit_DVector(tag_DVECTOR* v);
  static double Dot_DVectors(const tag_DVECTOR* a, const tag_DVECTOR* b);
  static void Cross_DVectors(const tag_DVECTOR* a, const tag_DVECTOR* b, tag_DVECTOR* out);
  static double Angle_Between_DVectors(const tag_DVECTOR* a, const tag_DVECTOR* b);
  static tag_POYNT Calculate_DNormal(const tag_POYNT* A, const tag_POYNT* B, const tag_POYNT* C);
  static void Get_Plane_Equation(const tag_SVECTOR* P1, const tag_SVECTOR* P2, const tag_SVECTOR* P3,
                                 tag_PLANE_EQ* out);
  static double Get_Z_using_Plane_Equation(double x, double y, const tag_PLANE_EQ* p);
  // Vertex forms of the above; a null vertex gives the neutral result.
  static tag_DVECTOR Get_DNormal(const tag_FVECTOR* A, const tag_FVECTOR* B, const tag_FVECTOR* C);
  static double Get_Triangle_Area(const tag_FVECTOR* A, const tag_FVECTOR* B, const tag_FVECTOR* C);
  static int Is_Quad_Convex(const tag_FVECTOR* A, const tag_FVECTOR* B, const tag_FVECTOR* C,
                            const tag_FVECTOR* D);
  static void Check_FVector_For_NAN(tag_FVECTOR* v);
  int Are_Verts_In_Same_Plane(int n, tag_FVECTORS* verts, int first, double tolerance, tag_PLANE_EQ* out);

  // --- Matrices (row-major, column vectors, translation in the last column) ---
  static void Matrix_Init(double m[4][4]);
  static void Init_Set_Matrix_Translate(double m[4][4], double x, double y, double z);
  static void Init_Set_Matrix_Scale(double m[4][4], double x, double y, double z);
  static void Init_Set_Matrix_Rotate_X(double m[4][4], double degrees, int flag);
  static void Init_Set_Matrix_Rotate_Y(double m[4][4], double degrees, int flag);
  static void Init_Set_Matrix_Rotate_Z(double m[4][4], double degrees, int flag);
  static void Matrix_Multiply(double out[4][4], const double A[4][4], const double B[4][4]);
  static int affine_matrix4_inverse(const double in[4][4], double out[4][4]);

  // Steps of the view-type matrices, fed with the camera's numbers.
  // The chain T(t2) · Ry · Rx · Rz · T(t1) goes to groupRotationMatrix for
  // kGroupRotationView and to viewMatrix otherwise; kCameraView also keeps
  // Ry · Rx · Rz in viewRotationMatrix.
  void Build_View_Chain(int mode, const double t1[3], const double angles[3], const double t2[3]);
  void Build_Reverse_View_Matrix(const double viewpoint[3], double distance, const double angles[3]);
  void Build_Fast_Reverse_View_Matrix(double distance, const double angles[3]);
  // tx, ty, tz of s from its x, y, z through m, tiny results snapped to 0.
  static void Transform_SVector(tag_SVECTOR* s, const double m[4][4]);
  // Pixel of a transformed point. Variant 0 floors the whole screen
  // position, variant 1 floors the offset from the centre; a parallel view
  // divides by the camera distance instead of the depth.
  void Project_SVector(tag_SVECTOR* s, int variant, int parallel, double cameraDistance, double scaleX,
                       double scaleY);

  // Point transforms by m with the projection of the current view; nothing
  // while the view is closed.
  void Matrix_Point_Multiply(const tag_FVECTOR* v, tag_SVECTOR* s, const double m[4][4]);
  void Matrix_SPoint_Multiply(tag_SVECTOR* s, const double m[4][4]);
  // The view matrix of the current camera, the axis arrows or the
  // picked-vertex group rotation (a TViewMatrix), and its reverse forms.
  void Matrix_Calculate(int mode);
  void Reverse_Matrix_Calculate();
  void Calculate_Fast_Reverse_Matrix();
  void Set_viewpoint();

  // --- Euler angles and quaternions ---
  static void EulerAngles_To_YXZ_Matrix(const tag_EULERANGLES* e, double m[4][4]);
  static tag_EULERANGLES XYZ_Matrix_To_EulerAngles(const double m[4][4]);
  static tag_EULERANGLES YXZ_Matrix_To_EulerAngles(const double m[4][4]);
  static tag_EULERANGLES ZXY_Matrix_To_EulerAngles(const double m[4][4]);
  static void Check_EulerAngles_From_Matrix(int order, tag_EULERANGLES* e);
  static void Normalize_Quaternion(tag_QUAT* q);
  static void Multiply_Quaternions(const tag_QUAT* a, const tag_QUAT* b, tag_QUAT* out);
  static tag_QUAT EulerAngles_To_Quaternion(int order, const tag_EULERANGLES* e);
  static tag_QUAT Matrix_To_Quaternion(const double m[4][4]);
  static void Quaternion_To_Matrix(const tag_QUAT* q, double m[4][4]);
  static tag_QUAT AxisAngle_To_Quaternion(const tag_QUAT* axisAngle);
  static tag_QUAT Quaternion_To_AxisAngle(const tag_QUAT* q);
  static void Check_Before_Slerp(const tag_QUAT* a, tag_QUAT* b);
  static void Slerp_Quaternion(const tag_QUAT* a, const tag_QUAT* b, double t, tag_QUAT* out);

  // --- Intersections and distances ---
  static int plane_line_intersection(const tag_POYNT* P1, const tag_POYNT* P2, const tag_POYNT* Q,
                                     const tag_DVECTOR* n, tag_POYNT* out, double* u);
  static void sphere_line_intersection(const tag_POYNT* P1, const tag_POYNT* P2, const tag_POYNT* centre,
                                       double radius, tag_SPHERE_LINE_INTERSECT* out);
  static int Is_Point_In_Triangle(const tag_POYNT* P, const tag_POYNT* A, const tag_POYNT* B,
                                  const tag_POYNT* C);
  static int Distance_From_Point_To_Line(const tag_POYNT* P, const tag_POYNT* A, const tag_POYNT* B,
                                         tag_POYNT* foot, double* dist, double* u);
  static int Do_Two_Lines_Intersect(const tag_POYNT* P1, const tag_POYNT* P2, const tag_POYNT* P3,
                                    const tag_POYNT* P4, tag_POYNT* out, double* ua, double* ub);
  static double Calculate_geoDistance(double lat1, double lon1, double lat2, double lon2);

  // --- Tests in the plane used by the polygon divider ---
  static int CompareRange(double a, double b, double value, int strict);
  void Set_Min_Max_LW_Data(tag_LW_DATA* record);
  void Set_Min_Max_LW_Check_Edge();
  int Check_Edge_Crossing(int recordCount, int* blocker = nullptr);
  int Check_Edge_In_Polygon(int pointCount);
  int Check_No_Points_In_Face(int pointCount, int pointA, int pointB, int pointC);

  // --- Work marks, compaction in place and bad faces ---
  void Mark_As_Bad_Face(tag_CONNECT* face, tag_CONNECTS* faces, int faceCount);
  void CheckQuads_Before_Old_To_New(tag_CONNECTS* faces, int faceCount);
  int CopyFaces_Old_To_New(tag_CONNECTS* newFaces, tag_CONNECTS* oldFaces, int oldCount);
  void Shrink_pfData_Vertexs(int keptCount);
  void Shrink_pfData_Edges(int keptCount);
  void Shrink_pfData_Connects(int keptCount);
  void Shrink_DXF_Edges(tag_DXF_DATA* chunk, int keptCount);
  // With `facts`, also what its walk of the faces found (the chunk's own
  // member left null when it walked none).
  void Check_Range_Edges_Faces(tag_DXF_DATA* chunk, Chunk_Face_Facts* facts = nullptr);

  // --- Poly-face work arrays to chunks ---
  // The chunk's arrays are lent to the poly-face work arrays and given back.
  void Lend_Chunk_To_pfData(tag_DXF_DATA* chunk);
  void Return_pfData_To_Chunk(tag_DXF_DATA* chunk);
  void Remove_Bad_pfData();
  void pfData_To_No_3D(const char* layerName);
  void Set_Surface3D_pfData(tag_DXF_DATA* chunk, tag_DXF_LAYER* layer, int byKey, int key);
  void Set_SurfaceCloud_pfData(tag_DXF_LAYER* layer, int* pointIndexes, tag_DXF_LAYER** pointLayers,
                               int pointCount);
  void Set_Surface2D_pfData(tag_DXF_LAYER* layer, tag_DXF_LAYER** edgeLayers);
  void Divide_DXF_Data(tag_DXF_DATA* chunk);

  // --- Duplicate removal ---
  void Remove_Duplicates(tag_DXF_DATA* chunk, int withinDistance, int dropFreeEdges);
  void Check_PF_Duplicates(int compact, int withinDistance, const char* layerName);
  // Sorts an array of pointers to weld sort records (recordSize must be that
  // of a pointer) with a stable merge sort: the comparison is tolerant.
  static void SortPoints(void* records, int count, int recordSize);
  static int Compare_PF_Points(const void* a, const void* b);

  // --- Polygon decoding and division ---
  void Decode_LW_Faces();
  // True when every point index of the polygon names one of `pointCount`
  // points. Every reader that hands polygons to this builder checks here:
  // an index from a file is never used to reach a point that is not there.
  static bool LW_Polygon_Points_Valid(const tag_LW_COMMON* polygon, int64_t pointCount);
  void Sum_LW_Edges_Faces(tag_LW_COMMON* polygon, int* edges, int* faces);
  int Examine_LW_Surface(tag_LW_COMMON* polygon, int edgeIndex);
  void Set_Extras_LW_Edge(tag_LW_COMMON* polygon, tag_EDGE* edge);
  void Set_Extras_LW_Triangle(tag_LW_COMMON* polygon, tag_CONNECT* face);
  void Set_Vnormals_LW_Triangle(tag_LW_COMMON* polygon, tag_CONNECT* face);
  int Divide_LW_Surface(tag_LW_COMMON* polygon, int edgeIndex, int mode);
  void Revolve_Surface_To_XY_Plane(int pointCount);
  int Add_Internal_Edges(tag_LW_COMMON* polygon, int* recordCount, int edgeIndex, int edgeLimit, int mode,
                         int notSimpleRing);
  void Set_Points_LW_Triangle(tag_LW_COMMON* polygon, tag_CONNECT* face);
  int Divide_LW_Rectangle(tag_LW_COMMON* polygon, int edgeIndex);
  int Set_LW_Rectangle(tag_LW_COMMON* polygon, int edgeIndex, int otherDiagonal);
  // Quads divided into two faces so far. A reader notes the count before it
  // divides a chunk's polygons and hands it to Turn_Folded_Quads after: a
  // quad of the work faces from `firstFace` on whose half repeats a lone
  // triangle among them (the same three points, in either turn) is divided
  // along its other diagonal when that one repeats none.
  int64_t quadsDivided = 0;
  void Turn_Folded_Quads(int firstFace, int64_t quadsBefore);
  void Turn_Quad_Diagonal(int face, bool extras);

  // --- Matrices of the view and the tools (identity until first built) ---
  double firstTranslateMatrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  double rotateXMatrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  double rotateYMatrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  double rotateZMatrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  double secondTranslateMatrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  double viewMatrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  double viewRotationMatrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  double groupRotationMatrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  double reverseViewMatrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  // Camera distance kept between two updates of the axis arrows.
  double fastCameraDistance = 0.0;
  // Drawing area of the software view, set when it opens: width in pixels,
  // centre pixel, last column and row inside the clipping frame.
  int viewWidth = 0;
  int viewCentreX = 0;
  int viewCentreY = 0;
  int clipRight = 0;
  int clipBottom = 0;
  // Object page: rotate about the origin (1) or the middle point (0); the
  // object axes and where they are drawn.
  int rotateAboutOrigin = 0;
  double objectAxesOrigin[3] = {0, 0, 0};

  // --- Bounding boxes and centre points ---
  void Calculate_dwgDXF_Min_Max();
  // As Calculate_dwgDXF_Min_Max, for a caller that already has the corners of
  // every chunk's vertices (both zero when there is none).
  void Set_dwgDXF_Min_Max(const double lo[3], const double hi[3]);
  void Find_dwgDXF_Min_Max();
  void Check_dwgDXF_Min_Max();
  void SetObjectBoundingBox();
  void Check_Point_Close_To_Zero(tag_POYNT* point);
  void Set_objCenterPoint();
  void Set_objPivotPoint_To_objCenterPoint();
  void Set_DwgCenterPoint();
  void SetLayerBoundingBox(tag_DXF_LAYER* layer, tag_DXF_DATA* firstChunk);
  void SetBoundingBoxAllLayers(tag_DXF_DATA* firstChunk);
  void Mark_LayerCenter(tag_DXF_DATA* firstChunk);
  // From Keep_Chunk_Boxes(true) to Keep_Chunk_Boxes(false) the box of each
  // chunk's vertices is found once and kept for the calls above, which
  // give what they give without it: for a stretch that moves no vertex and
  // changes no vertex array (the after-read set-up from the drawing's
  // extents to the layers' boxes).
  void Keep_Chunk_Boxes(bool keep);

  // --- Flat normals, merging and alignment ---
  void Calculate_Flat_Normals(tag_DXF_DATA* chunk);
  // Faces [first, first + count) of the chunk, just taken in from a chunk
  // that held normals or did not (`takenHad`): where only one side held
  // them, the other side's faces get their flat normals, as they were
  // shown, and the chunk holds normals from then on.
  void Join_Normals(tag_DXF_DATA* chunk, int first, int count, bool takenHad);
  void Merge_DXF_Data(int reopenView, int weldMode, int cloudColourSwitch);
  void Align_All_DXF_Data();
  void Check_And_Fix_Transparencies();

private:
  void Put_dwgDXF_Min_Max(const double lo[3], const double hi[3]);
  void Flat_Normals_Of(tag_DXF_DATA* chunk, int first, int count);
  TVexaBase& core;
  struct Kept_Boxes;
  Kept_Boxes* keptBoxes = nullptr;
};
