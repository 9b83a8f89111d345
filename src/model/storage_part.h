// The model's storage: the paged element arrays behind the mesh chunks, the
// chunks and their element storage, the poly-face work arrays, the polygon
// intake records, the typed scratch arrays and maps, the DXF tables, blocks
// and small model lists, and the pointer tables over them. The records
// themselves are held by the core's work areas.
#pragma once

#include <cstdint>

#include "model/alloc.h"

class TVexaBase;
struct tag_CHUNK_EXTRA;
struct tag_CLOUD_COLORS;
struct tag_CONNECTS;
struct tag_DXF_BLOCK;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;
struct tag_DXF_LTYPE;
struct tag_DXF_MESH;
struct tag_DXF_STYLE;
struct tag_DXF_TEXT;
struct tag_DXF_VERTEX;
struct tag_EDGE;
struct tag_EDGES;
struct tag_FVECTOR;
struct tag_FVECTORS;
struct tag_LW_DETAIL;
struct tag_LW_FACE;
struct tag_MY_FILE_PATH;
struct tag_OGL_DISPLAY_LIST;
struct tag_POYNT;
struct tag_SANM_DATA;
struct tag_SCENE_CAMERA;
struct tag_SCENE_LIGHT;
struct tag_TDDD_DATA;

// Frees every node of a file path list; head ends null.
void Free_Path_List(tag_MY_FILE_PATH*& head);
// Appends a path to a file path list unless it is empty or does not fit
// (0) or is there already as it is written (kPathListedAlready); 1 when it
// was added. Two names that differ in letter case are two files.
inline constexpr int kPathListedAlready = -1;
int Append_Path(tag_MY_FILE_PATH*& head, const char* path);

// Alloc_DXF_Data: the list a new chunk joins: the end of its block's
// (none without a block), the front of the model's, or the end of the
// chunks kept to be shrunk.
enum TChunkList : int { kBlockChunks = 0, kModelChunks = 1, kShrinkChunks = 2 };

class TStoragePart {
public:
  explicit TStoragePart(TVexaBase& core);
  TStoragePart(const TStoragePart&) = delete;
  TStoragePart& operator=(const TStoragePart&) = delete;

  TVexaBase& core;

  // Work-area records.
  void Blank_DXF_Common();
  void Alloc_MyTree1Stack();
  void Free_MyTree1Stack();

  // Paged element arrays.
  tag_FVECTORS* Alloc_Vertex_Array(int n);
  tag_EDGES* Alloc_Edge_Array(int n);
  tag_CONNECTS* Alloc_Connect_Array(int n);
  tag_CLOUD_COLORS* Alloc_Cloud_Color_Array(int n);
  void Free_Vertex_Array(tag_FVECTORS* array);
  void Free_Edge_Array(tag_EDGES* array);
  void Free_Connect_Array(tag_CONNECTS* array);
  void Free_Cloud_Color_Array(tag_CLOUD_COLORS* array);
  int Do_PET_memcpy(int kind, int count, int destStart, int sourceStart, void* dest, void* source);
  void Set_Output_Counters(tag_DXF_DATA* firstChunk);

  // Mesh chunks.
  tag_DXF_DATA* Get_New_DXF_Data();
  tag_DXF_DATA* Alloc_DXF_Data(int listKind, tag_DXF_BLOCK* block, tag_DXF_LAYER* layer);
  tag_DXF_DATA* Free_One_DXF_Data(tag_DXF_DATA* chunk, tag_DXF_DATA* head);
  void Free_DXF_Data(tag_DXF_DATA* chunk);
  // Gives up what the chunk owns: its arrays, lists and side values (the
  // side block and its plain values stay when keepSideValues is set).
  void Clean_DXF_Data(tag_DXF_DATA* chunk, bool keepSideValues = false);
  // The chunk's side values to change: made, zeroed, the first time a path
  // writes one. Null when memory runs out (counted and reported).
  tag_CHUNK_EXTRA* Chunk_Extra_Set(tag_DXF_DATA* chunk);
  void TransferToBackup_DXF_Data(tag_DXF_DATA* chunk);
  void TransferFromBackup_DXF_Data(tag_DXF_DATA* chunk);
  void Free_Vertexs(tag_DXF_DATA* chunk);
  void Free_UndoVertexs(tag_DXF_DATA* chunk);
  void Free_Edges(tag_DXF_DATA* chunk);
  void Free_Connects(tag_DXF_DATA* chunk);
  void Free_Cloud_Colors(tag_DXF_DATA* chunk);
  void Free_Undo_Cloud_Colors(tag_DXF_DATA* chunk);
  void Free_faceRGB(tag_DXF_DATA* chunk);
  void Free_faceReflect(tag_DXF_DATA* chunk);
  void Free_faceFilter(tag_DXF_DATA* chunk);
  void Free_Text(tag_DXF_DATA* chunk);
  void Free_DXF_Mesh(tag_DXF_MESH* mesh);
  void Clear_firstDXF_From_Layers();
  void Put_firstDXF_In_Layers();

  // Chunk element storage.
  void Alloc_Vertexs(tag_DXF_DATA* chunk);
  int Expand_Vertexs(tag_DXF_DATA* chunk, int grow);
  void Alloc_and_Set_UndoVertexs(tag_DXF_DATA* chunk);
  int Vertex_Position(tag_DXF_DATA* chunk, tag_FVECTOR* record);
  tag_FVECTOR* Insert_Vertex(tag_DXF_DATA* chunk, int index, int grow);
  int Delete_Vertex(tag_DXF_DATA* chunk, int index);
  void Alloc_Edges(tag_DXF_DATA* chunk);
  int Expand_Edges(tag_DXF_DATA* chunk, int grow);
  int Edge_Position(tag_DXF_DATA* chunk, tag_EDGE* record);
  tag_EDGE* Insert_Edge(tag_DXF_DATA* chunk, int index, int grow);
  void Alloc_Connects(tag_DXF_DATA* chunk);
  int Expand_Connects(tag_DXF_DATA* chunk, int grow);
  void Check_Quad_Count(tag_DXF_DATA* chunk);
  void Alloc_Cloud_Colors(tag_DXF_DATA* chunk);
  void Alloc_and_Set_Undo_Cloud_Colors(tag_DXF_DATA* chunk);
  void Alloc_Text(tag_DXF_DATA* chunk);
  void Copy_DXF_Text(tag_DXF_TEXT* destination, tag_DXF_TEXT* source);
  void Alloc_faceRGB(tag_DXF_DATA* chunk);
  void Alloc_faceReflect(tag_DXF_DATA* chunk);
  void Alloc_faceFilter(tag_DXF_DATA* chunk);
  void Alloc_Point_pointMarkers();
  void Free_Point_pointMarkers();
  void Alloc_Point_edgeMarkers();
  void Free_Point_edgeMarkers();

  // Poly-face work arrays.
  void Alloc_PF_Vertexs();
  void Alloc_PF_Edges();
  void Alloc_PF_Connects();
  void Free_PF_Vertexs();
  void Free_PF_Edges();
  void Free_PF_Connects();
  void Clear_PF_Data();

  // Polygon intake.
  void Alloc_All_LW_Faces(int count);
  void Bypass_One_LW_Face(tag_LW_FACE* face);
  void Free_All_LW_Faces();
  tag_LW_DETAIL* Alloc_LW_Detail(int count);
  void Free_LW_Detail(tag_LW_DETAIL* first);
  void Alloc_polyVertexs();
  void Free_polyVertexs();
  void Alloc_rgbaList();
  void Free_rgbaList();
  uint32_t* Alloc_lwc_Points32(int n);
  uint32_t* Alloc_lwc_uvPoints32(int n);
  uint32_t* Alloc_lwc_vnPoints32(int n);
  void Free_lwc_Points32(uint32_t* p);
  void Free_lwc_uvPoints32(uint32_t* p);
  void Free_lwc_vnPoints32(uint32_t* p);
  void Free_lwc_Vertexs(tag_FVECTOR** array);
  void Alloc_LW_Special();
  void Free_LW_Special();

  // Typed scratch arrays, maps and pointer tables.
  char* Alloc_charArray(int n);
  signed char* Alloc_int8Array(int n);
  unsigned char* Alloc_uint8Array(int n);
  short* Alloc_int16Array(int n);
  int* Alloc_int32Array(int n);
  unsigned int* Alloc_uint32Array(int n);
  float* Alloc_floatArray(int n);
  double* Alloc_doubleArray(int n);
  tag_POYNT* Alloc_poyntArray(int n);
  void Free_charArray(char* p);
  void Free_int8Array(signed char* p);
  void Free_uint8Array(unsigned char* p);
  void Free_int16Array(short* p);
  void Free_int32Array(int* p);
  void Free_uint32Array(unsigned int* p);
  void Free_floatArray(float* p);
  void Free_doubleArray(double* p);
  void Free_poyntArray(tag_POYNT* p);
  void Alloc_inputMap8(int width, int height, int labelled, int colourCount);
  void Free_inputMap8();
  void Alloc_demMap8(tag_SANM_DATA* grid, int width, int height);
  void Free_demMap8(tag_SANM_DATA* grid);
  void Alloc_layersList();
  void Free_layersList();
  void Alloc_joinDXF();
  void Free_joinDXF();
  void DeleteBatchPaths();
  void DeleteClipMapPaths();

  // A counted, reported allocation of count zero-filled T (null on failure).
  template <class T>
  T* Alloc_Counted(int64_t count, const char* name) {
    T* p = count < 0 ? nullptr : Model_New<T>(count);
    if (!p) Count_Failed_Alloc(name, Model_ByteCount(count < 0 ? -count : count, sizeof(T)));
    return p;
  }
  // Counts a failed allocation of that many bytes and reports it.
  void Count_Failed_Alloc(const char* name, uint64_t bytes);

  // DXF tables, blocks and small model lists.
  tag_DXF_LTYPE* Alloc_DXF_LType();
  void Free_One_DXF_LType(tag_DXF_LTYPE* lineType);
  void Free_DXF_LType();
  tag_DXF_LTYPE* Find_LType();
  tag_DXF_STYLE* Alloc_DXF_Style();
  void Free_One_DXF_Style(tag_DXF_STYLE* style);
  void Free_DXF_Style();
  tag_DXF_STYLE* Find_Style();
  void Remove_Unused_DXF_Items();
  tag_DXF_BLOCK* Alloc_DXF_Block();
  void Free_DXF_Block(tag_DXF_BLOCK* block);
  void Free_All_Blocks();
  tag_DXF_VERTEX* Alloc_DXF_Vertex();
  void Free_DXF_Vertex(tag_DXF_VERTEX* vertex);
  void Free_All_DXF_Vertex();
  tag_TDDD_DATA* Alloc_TDDD_Data();
  tag_TDDD_DATA* Free_TDDD_Data(tag_TDDD_DATA* record, tag_TDDD_DATA* head);
  void Free_All_TDDD_Data(tag_TDDD_DATA* first);
  tag_SCENE_CAMERA* Alloc_Scene_Camera();
  tag_SCENE_LIGHT* Alloc_Scene_Light();
  void Free_All_Scene_Cameras();
  void Free_All_Scene_Lights();
  tag_OGL_DISPLAY_LIST* Alloc_OGL_Display_List();
  void Free_One_OGL_Display_List(tag_OGL_DISPLAY_LIST* block);
  void Resize_MyTree1Stack();
  void Push_MyTree1Stack(void* node);
  void* Pop_MyTree1Stack();

  // Layer totals and pointer tables.
  void Get_Layer_Totals(tag_DXF_DATA* firstChunk);
  void Set_layerPtrs();
  void Free_layerPtrs();
  void Set_blockPtrs();
  void Free_blockPtrs();
  void Set_ltypePtrs();
  void Free_ltypePtrs();
  void Set_stylePtrs();
  void Free_stylePtrs();
  void Set_colorLayerPtrs();
  void Free_colorLayerPtrs();
};
