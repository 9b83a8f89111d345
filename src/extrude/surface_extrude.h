// Thickening a sheet (a layer of roughly flat triangles) into a solid. The
// sheet is shown in a frame of its own, turned so that its thickness runs
// along z; each vertex keeps its true position in its second triple (aux)
// while the page is open. Extruding keeps what each chunk held as a backup,
// so it can be taken back or computed again with new values.
#pragma once

#include <unordered_map>

class TVexaBase;
struct tag_DXF_LAYER;
struct tag_DXF_DATA;

// What the surface page keeps per layer.
struct tag_SURFACE_EXTRUDE {
  int planeMode = 0;  // 0 normal, 1 flat top, 2 flat bottom
  double thickness = 0, adjust = 0;
  double planeCenter[3] = {0, 0, 0};
  double minimum[3] = {0, 0, 0}, maximum[3] = {0, 0, 0};
  double rotation[3] = {0, 0, 0};  // the page frame's angles, degrees
  double viewCentre[3] = {0, 0, 0}, viewDistance = 0, viewFieldOfView = 0, viewRotation[3] = {0, 0, 0};
  int viewSaved = 0;
};

class TExtrude2DSurface {
public:
  explicit TExtrude2DSurface(TVexaBase* core);
  void Init();
  void FreeAllBackupData();
  void SetupMatrix();
  void GetRotationAngles(double* x, double* y, double* z);
  void GetMinMaxObject();
  void GetOrigMinMaxZ();
  void Extrude();
  void Undo();
  void Redo();
  static void CheckRotationAngles(double* x, double* y, double* z);
  void MarkRotations();
  void ClearRotations();
  void SetVertsUsingMarkMatrix();
  void AdjustMarkedRotations();
  void SaveViewOpts();
  void RestoreViewOpts();
  void ResetDisplayWindow();
  void Finish();
  bool Has_Backup(tag_DXF_LAYER* layer);
  // The page layer's record; a record of zeros without a page layer.
  tag_SURFACE_EXTRUDE& State() { return State(pageLayer); }
  tag_SURFACE_EXTRUDE& State(const tag_DXF_LAYER* layer) { return states_[layer]; }

  double OrigMinZ = 0, OrigMaxZ = 0;
  double MarkMatrix[4][4], UnmarkMatrix[4][4];
  int BoundaryVertexCount = 0, BoundaryEdgeCount = 0;
  tag_DXF_LAYER* pageLayer = nullptr;

private:
  void Place(tag_DXF_DATA* chunk, tag_DXF_DATA* backup, bool indexWords);
  TVexaBase* v_;
  std::unordered_map<const tag_DXF_LAYER*, tag_SURFACE_EXTRUDE> states_;
};
