// The model's whole-read work: cancel polling, pens and the after-read
// pipeline, releasing and clearing the model, partial meshes and erasers,
// the writers' normal and colour lists, the indexed-face-set readers'
// tables, selection lists and embedded image files.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "model/pictures_left_out.h"

class TMy_Bitmap;
class TVexaBase;
struct Chunk_Face_Facts;
struct tag_CONNECT;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;
struct tag_DXF_MESH;
struct tag_EDGES;
struct tag_EMBEDDED_IMAGE_FILE;
struct tag_LAYERDATA;
struct tag_POLYGON_LIST;
struct tag_VERTCOLOR;
struct tag_VERTNORM;

class TModelPart {
public:
  explicit TModelPart(TVexaBase& core);
  TModelPart(const TModelPart&) = delete;
  TModelPart& operator=(const TModelPart&) = delete;

  TVexaBase& core;

  // Cancel polling.
  void Clear_All_Messages();
  void CheckCancelAbort();
  void CheckViewAbort();
  // How many times CheckCancelAbort has stopped on Esc, a quit or a close
  // request. A pass whose steps poll themselves, and clear the error count
  // behind them, tells by it that one of them was stopped.
  uint64_t cancelsSeen = 0;

  // Pens after read.
  int Find_DXF_Pen(float redFraction, float greenFraction, float blueFraction, int useDefaultMap);
  void Set_origLD_ColorNumber(tag_DXF_LAYER* layer);
  void Set_DXF_Pens_After_Read();
  // The same for a caller that has the layers of the chunk list's runs in
  // list order (a layer once per run of chunks on it, none for no layer).
  void Set_DXF_Pens_Of_Runs(const std::vector<tag_DXF_LAYER*>& runs);
  void Check_LayerData_ColorNumber(tag_LAYERDATA* layerData);

  // After-read pipeline. A `cancellable` set-up stops on Esc in its long
  // passes and returns false: the caller then drops the model read.
  bool After_Read_Setup(bool cancellable = false);
  bool setupCancellable = false;
  // Its steps, in order.
  void After_Read_Check_Pens();
  // `facts` gathers what the welds and range checks found of each chunk's
  // faces, for the passes after them.
  void After_Read_Scale_And_Weld(int kind, bool checked, std::vector<Chunk_Face_Facts>& facts);
  void After_Read_Extrude_Dxf(int kind);
  void After_Read_Layers_And_Flags(int kind, bool checked, std::vector<Chunk_Face_Facts>& facts);
  void After_Read_Views_And_Pages(int kind);
  void Set_Points_In_Connects(tag_DXF_DATA* chunk);
  void Put_Points_In_Connect(tag_EDGES* edges, tag_CONNECT* face);
  void Remove_Unused_Layers(int treeMode);
  void CheckLayerNames();
  void Count_colorLayers();
  void Set_LTypes_Styles_Count();
  // The layer work behind the Layers menu's commands, which the pipeline and
  // the model's own routines run too: no question, gate or dialog.
  void Apply_Batch_Attributes_To_All_Layers();
  bool Remove_Empty_Layers();
  bool Invert_All_Layer_Transparencies();
  // Returns the names of the layers kept back, as their names without the
  // number would be another layer's.
  std::vector<std::string> Remove_Layer_Number_Prefixes();
  // Gives the listed layers of the current work area the names they had
  // before a number was put in front, where that leaves every name unique.
  void Take_Back_Layer_Numbers(const std::vector<std::pair<const tag_DXF_LAYER*, std::string>>& own);

  // Whole-model release and clearing.
  void Clear_Memory();
  void CmClearObject();
  // What a user's edits change: the layers with their names and colours,
  // every chunk's vertices, edges and faces, the grid's heights.
  uint64_t Work_Digest() const;
  // The work area's model as it was just read or saved.
  void Note_Work_Kept();
  // Whether the work area holds a model that differs from what was last read
  // or saved (a model built by a tool and never saved counts as changed).
  bool Work_Changed() const;
  // Before a command replaces the model: asks "Do you want to CLEAR your
  // work?" when it changed since it was read or saved; true to go on. Quiet
  // runs never ask.
  bool May_Replace_Work();
  // The question itself, with its "Do NOT display this message again"
  // (which turns it off); true when the work may go.
  bool Ask_Clear_Work();
  void Free_All_EmbeddedImageFiles();
  void Free_Av_ActionStack();
  void Free_All_TTF_Letters();
  void Free_shrinkDXF();
  void Free_All_Extrude_Data();
  void Free_LW_InData();
  void Save_OGL_Viewer_State();
  void Restore_OGL_Viewer_State();
  void Save_Export_State();
  void Restore_Export_State();

  // Partial meshes; erasing lines and point clouds.
  tag_DXF_MESH* Alloc_DXF_Mesh();
  void Consolidate_DXF_Mesh(tag_DXF_DATA* chunk);
  int Free_Lines(tag_DXF_LAYER* layer);
  int Free_Point_Clouds(tag_DXF_LAYER* layer);
  void Free_All_Lines();
  void Free_All_Point_Clouds();
  void Free_All_Lines_Point_Clouds();

  // Writer normal and colour lists.
  void Alloc_vertNormLists(tag_DXF_DATA* chunk);
  void Free_vertNormLists(tag_DXF_DATA* chunk);
  void Alloc_vertColorLists(tag_DXF_DATA* chunk);
  void Free_vertColorLists(tag_DXF_DATA* chunk);
  tag_VERTNORM* Alloc_One_vertNormList(int n);
  tag_VERTCOLOR* Alloc_One_vertColorList(int n);
  void Set_VColorFlag_All_Layers();

  // Indexed-face-set reader tables.
  void Alloc_fileCoords();
  void Alloc_fileCoordIndexs();
  void Alloc_fileColors();
  void Alloc_fileColorIndexs();
  void Alloc_fileTexels();
  void Alloc_fileTexelIndexs();
  void Alloc_fileNormals();
  void Alloc_fileNormalIndexs();
  void Resize_fileCoords();
  void Resize_fileCoordIndexs();
  void Resize_fileColors();
  void Resize_fileColorIndexs();
  void Resize_fileTexels();
  void Resize_fileTexelIndexs();
  void Resize_fileNormals();
  void Resize_fileNormalIndexs();
  void Alloc_fileCoordPolygonList();
  void Mark_Duplicate_Polygons_fileCoordIndexs();
  void Zero_Point_pointMarkers();
  void Zero_Point_edgeMarkers();
  float* fileCoords = nullptr;
  int fileCoordsSize = 0, fileCoordsCount = 0;
  int32_t* fileCoordIndexs = nullptr;
  int fileCoordIndexsSize = 0, fileCoordIndexsCount = 0;
  float* fileColors = nullptr;
  int fileColorsSize = 0, fileColorsCount = 0;
  int32_t* fileColorIndexs = nullptr;
  int fileColorIndexsSize = 0, fileColorIndexsCount = 0;
  float* fileTexels = nullptr;
  int fileTexelsSize = 0, fileTexelsCount = 0;
  int32_t* fileTexelIndexs = nullptr;
  int fileTexelIndexsSize = 0, fileTexelIndexsCount = 0;
  float* fileNormals = nullptr;
  int fileNormalsSize = 0, fileNormalsCount = 0;
  int32_t* fileNormalIndexs = nullptr;
  int fileNormalIndexsSize = 0, fileNormalIndexsCount = 0;
  tag_POLYGON_LIST* fileCoordPolygonList = nullptr;
  int fileCoordPolygonListCount = 0;

  // Selection lists and DXF conversion.
  void Set_Select_Indexes();
  void Move_Select_Main_Temp(int direction, int first, int last);
  void SelectLayers();
  void Convert_Special_DXF();
  int selectKind = 0;

  // The pictures the read or save under way could not find or read.
  TPicturesLeftOut picturesLeftOut;

  // Embedded image files.
  tag_EMBEDDED_IMAGE_FILE* Alloc_EmbeddedImageFile();
  void Free_EmbeddedImageFile(tag_EMBEDDED_IMAGE_FILE* record);
  char* Alloc_EmbeddedImageFile_Name(const char* text);
  void Set_EmbeddedImageFile_Filename(tag_EMBEDDED_IMAGE_FILE* record, const char* path);
  uint8_t* Alloc_EmbeddedImageFile_Data(int n);
  TMy_Bitmap* Alloc_EmbeddedImageFile_Bitmap(int width, int height, int alpha);
  tag_EMBEDDED_IMAGE_FILE* Find_EmbeddedImageFile(const char* baseName, const char* extension);
  int Write_EmbeddedImageFile(const char* texturePath, const char* destinationPath, char* outName, int outNameSize,
                              int nameMode);
  int Copy_EmbeddedImageFile_Bitmap(const char* texturePath, TMy_Bitmap* bitmap);
};
