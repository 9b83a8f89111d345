// The LightWave, Modo and VideoScape service object: reads old (LWOB) and
// new (LWO2) LightWave objects, Modo scenes (their geometry) and VideoScape
// text objects into the current work area, writes LWOB, LWO2 and VideoScape
// files and the scene file of a clip-map object. Created once by the core
// and kept in the global `rwlw`; its read and write state lives for one call.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <string>
#include <vector>

#include "formats/lightwave/lw_records.h"
#include "formats/lightwave/lxo_items.h"
#include "io/inmem_buffer.h"
#include "model/lists.h"

class TVexaBase;
class Lw_Out;
struct Lw2Writer;
struct LxoGraphPass;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;

class TRwlw {
public:
  explicit TRwlw(TVexaBase* core);
  ~TRwlw();
  TRwlw(const TRwlw&) = delete;
  TRwlw& operator=(const TRwlw&) = delete;

  // ---- content tests, read and write frames ----------------------------------------------
  int Is_It_LightWave(uint64_t stream);
  int Is_It_Modo(uint64_t stream);
  int Is_It_VideoScape(uint64_t stream);
  void Read_LW_File(const char* path);
  void Read_LXO_File(const char* path);
  void Read_VS_File(const char* path);
  void Do_File_Read(const char* path, int modo);
  void Write_LW_File(const char* path, tag_DXF_DATA* first);
  void Write_LXO_File(const char* path, tag_DXF_DATA* first);
  void Write_VS_File(const char* path, tag_DXF_DATA* first);
  void Do_File_Write(const char* path, tag_DXF_DATA* first);

  // ---- old LightWave objects ----------------------------------------------------------------
  void Read_LWOB(uint64_t stream);
  void ReadChunk_LWOB_SRFS(uint64_t stream);
  void ReadChunk_LWOB_POLS(uint64_t stream);
  void ReadChunk_LWOB_SURF(uint64_t stream);
  void Write_LW1_File(const char* path, tag_DXF_DATA* first);
  void Write_LW_SRFS(uint64_t stream);
  void Write_LW_SURF(uint64_t stream);
  void WritePoints_GE_LW_Polygon(uint64_t stream, tag_DXF_DATA* first);
  int WriteAllEdges_GE_LW_Polygon(uint64_t stream, tag_DXF_DATA* first, int base);
  int WriteEdges_GE_LW_Polygon(uint64_t stream, tag_DXF_DATA* first, tag_DXF_LAYER* layer, int base);

  // ---- VideoScape ---------------------------------------------------------------------------
  void Read_VS_Points(uint64_t stream);
  void Read_VS_Faces(uint64_t stream);
  int64_t Read_VS_Line(uint64_t stream);

  // ---- LWO2 and LXO reading -------------------------------------------------------------------
  void Read_LWO2_LXOB(uint64_t stream);
  void Process_LWO2_LXOB_Data();
  void Free_TagsList();
  void Free_SurfData();
  void Free_All_Vmap_Vmad();
  void Free_ClipList();
  void Free_Pols2List();
  void Free_Items_In();
  void Free_All_ItemLists();
  void DecodeChunk_LWO2_POLS(int listIndex, int tagsInUse);
  void Set_SurfData_Map_Pointers();
  void Free_PtagSurfData(int listIndex);
  void Alloc_SurfData();
  void ReadChunk_PTAG_SURF(uint64_t stream);
  void ReadChunk_LWO2_SURF(uint64_t stream);
  void Transfer_ClipFileName_To_SurfData(const char* fileName, tag_LW_SURFDATA* surface, int slot);

  // ---- LWO2 and LXO writing -------------------------------------------------------------------
  void Write_LW2_LXO_File(const char* path, tag_DXF_DATA* first);
  static int Get_LWO2_VX_Size(uint32_t index);
  static int Get_LWO2_S0_String_Length(const char* text);
  void Write_LWO2_S0_String(uint64_t stream, const char* text);
  void Write_LWO2_VX(uint64_t stream, uint32_t index);
  void Write_LW2_CLIP_SURF(uint64_t stream);
  void Write_LW2_SURF(uint64_t stream, tag_DXF_LAYER* layer, uint32_t surfSize, uint32_t vcolSize, uint32_t blokSize,
                      uint32_t clipIndex, const char* uvName, const char* colorName);
  void Write_LWO2_UV_From_DEM(uint64_t stream, tag_FTEXEL* texel, int index);
  void Set_LW2_LXO_Texture_Mask_Output_Filename(const char* path, const char* folder, const char* name,
                                               const char* extension);

  // ---- Modo items: channel names, sub-chunks, item records --------------------------------------
  static uint32_t Get_defaultChannelName_Index(const char* name);
  static uint32_t Get_oldChannelName_Index(const char* name);
  // Fills one record of `type` from the sub-chunks of the current ITEM chunk
  // (its head already taken); leaves the rest of the chunk to the caller.
  void Read_LXO_ITEM(uint64_t stream, int type, tag_LXO_ITEM* record);
  // The output record of a type reset to its defaults (nothing when absent).
  void Init_LXO_OutItem(int type);
  tag_LXO_ITEM* LXO_OutItem(int type) { return type >= 0 && type < kLxoTypeCount ? outItems_[type] : nullptr; }
  // An item as an ITEM body (form 0) or its ACTN entry (form 1); counts only
  // unless `write` is 1 and there is a stream. The count never depends on `write`.
  int32_t Write_LXO_ITEM(uint64_t stream, int type, const tag_LXO_ITEM* record, int form, int write);
  void Alloc_All_ItemLists();
  const tag_LXO_ITEM_LIST& ItemList(int type) const { return itemLists_[type]; }
  // Surfaces from the shader tree of a Modo file.
  void Transfer_LXO_Items_To_SurfData();
  void Transfer_LXO_TxuvMap_Item_To_SurfData(tag_LW_SURFDATA* surface, tag_LXO_ITEM* mask);
  void Transfer_LXO_VColorMap_Item_To_SurfData(tag_LW_SURFDATA* surface, tag_LXO_ITEM* mask);
  // Placement of a Modo file's layers: transforms, hierarchy, instances.
  void Update_Modo_Transform_Components();
  void Build_Modo_Hierarchy();
  void Build_Modo_Instances();
  void Do_Modo_Transforms();
  void Assemble_Modo_Transform(double m[4][4], uint32_t item);
  void Make_Modo_Instance(tag_DXF_DATA* chunk, tag_LXO_ITEM* instance);
  // Elements (vertices, edges, faces) that the instance copies of one read may add.
  int64_t instanceCopyBudget = 100000000;

  // ---- the Modo item graph of an LXO write ------------------------------------------------------
  int32_t Get_CHNM_ChunkSize();
  void Write_CHNM_Chunk(uint64_t stream);
  // The PRVW chunk's bytes (head and pad included) for a preset's preview,
  // 0 when none was made; the picture is kept until the write ends.
  int32_t Set_prvwChunk(const char* path);
  void Alloc_LXO_OutItems();
  void Free_LXO_OutItems();
  int32_t Write_All_LXO_ITEMs(uint64_t stream, const char* path, int form, int write);
  int32_t Write_All_LXO_ACTNs(uint64_t stream, const char* path, int write);
  // Amount = the largest component (0 below 0.0001, the colour then left);
  // colour = the components over it, at most 1.
  static void Set_LXO_Out_Amount_Color(const float colour[3], float* amount, float out[3]);
  // The plan and the item sizes of the write under way (for tests).
  const tag_LXO_PLAN& LXO_Plan() const { return lxoPlan_; }

  // ---- the scene file of a clip-map object ----------------------------------------------------
  void Write_ClipMap_LWS_File(char* path, tag_DXF_DATA* chunk);
  int64_t Write_LWS_Line(uint64_t stream, const char* text);
  int64_t Write_LWS_Buffer(uint64_t stream);
  int64_t Write_LWS_BlankLine(uint64_t stream);

  // ---- state a caller or test looks at ---------------------------------------------------------
  int objectKind = 0;  // last content test: 0 LWOB, 1 LWO2, 2 Modo
  int modoFlag = 0;    // a Modo file is read or an LXO file written
  int oneLayerPerFile = 0;
  char contentFolder[260] = {};
  char objectFolder[260] = {};  // the folder of the file being read, "" for the current one

private:
  friend struct Lw2Writer;
  friend struct Lw1Writer;
  friend struct LxoGraphPass;

  // Read state of one LWO2 or LXO read (released by the read frame).
  void Read_Pass(uint64_t stream, int pass);
  void Between_Passes_1();
  void Between_Passes_2();
  void Read_LAYR(uint64_t stream, int pass);
  void Read_TAGS(int pass);
  void Read_CLIP(int pass);
  void Read_ITEM(uint64_t stream, int pass);
  void Run_Modo_Placement(tag_DXF_LAYER* lastKept);
  struct LxoSubChunk {
    uint32_t layrIndex, layrFlags;
    uint8_t layrColor[4];
    const char* linkGraph;
    uint32_t linkItem, linkIndex;
    uint32_t itagType;
    const char* itagText;
    uint32_t channelNumber;
    uint16_t valueType, componentCount;
    const char* textValue;
    int32_t intValue;
    float floatValue;
    float vectorValue[3];
  };
  void Read_LXO_SubChunk_LAYR(uint64_t stream);
  void Read_LXO_SubChunk_LINK(uint64_t stream);
  void Read_LXO_SubChunk_ITAG(uint64_t stream);
  void Read_LXO_SubChunk_CHAN(uint64_t stream);
  void Read_LXO_SubChunk_CHNL(uint64_t stream);
  void Read_LXO_SubChunk_CHNS(uint64_t stream);
  void Read_LXO_SubChunk_CHNV(uint64_t stream);
  void Read_LXO_SubChunk_UNIQ(uint64_t stream);
  void Read_LXO_SubChunk_UIDX(uint64_t stream);
  void Store_LXO_Channel(int type, tag_LXO_ITEM* record);
  tag_LXO_ITEM* Find_LXO_Item(int type, uint32_t itemId);
  void Read_CHNM();
  void Read_VMAP_VMAD(uint64_t stream, bool vmad, int pass);
  void Make_Default_Surfaces();
  // A zero-terminated text at the cursor: its bytes when the chunk holds its
  // zero, else a copy (kept until the read ends) of what the chunk holds.
  const char* Text_At_Cursor();
  void Untagged_Lists_To_First_Tag();
  struct PolsDecode;  // the work of one DecodeChunk_LWO2_POLS call
  void Split_By_Tags(const tag_LWO2_POLS_LIST& list, const std::vector<uint8_t>& isPoint);
  void Repair_Zero_Normals(tag_DXF_DATA* chunk);
  void Hand_Over_Work_Data();
  tag_DXF_LAYER* Make_Tag_Layer(const std::string& name, int create);
  std::string Unnamed_Layer_Name();
  void Layer_Material_From_Surface(tag_DXF_LAYER* layer, const tag_LW_SURFDATA* surface);
  void Release_Read_State();

  // Old LightWave objects.
  void Fill_Surface_Table();
  // Polygons that make no face, of old LightWave and VideoScape files, as
  // one line chunk per layer; they keep no corners for the polygon builder.
  void Take_LW_Line_Polygons();
  void Write_LW1_Per_Layer(const char* path, tag_DXF_DATA* first);

  // VideoScape reading.
  void Make_VS_Layers();

  TVexaBase* vexa_;
  uint32_t versionWords_[2] = {};
  int cloudColorOutput_ = 0;
  tag_INMEM_BUFFER inputBuffer_ = {};
  tag_INMEM_BUFFER vsInputBuffer_ = {};
  int unnamedLayerCount_ = 0;
  uint32_t* pointsBuffer_ = nullptr;
  uint32_t pointsBufferCount_ = 0;
  // Channel names of a CHNM chunk.
  const char** channelNameList_ = nullptr;
  int channelNameCount_ = 0;
  // Tags, the current layer, polygon lists.
  tag_LWO2_TAGS_LIST* tagsList_ = nullptr;
  int tagsCount_ = 0;
  int tagsFilled_ = 0;
  tag_LWO2_LAYER layer_ = {};
  tag_LWO2_POLS_LIST* pols2List_ = nullptr;
  int pols2Count_ = 0;
  int polsIndex_ = -1;
  int polsDone_ = -1;
  // Surfaces.
  int surfChunkCount_ = 0;
  int surfRead_ = 0;
  tag_LW_SURFDATA* surfData_ = nullptr;
  int surfCount_ = 0;
  tag_LW_SURFDATA defaultSurface_ = {};
  tag_LW_SURFDATA noNameSurface_ = {};
  // Vertex maps: counted in pass 1, allocated between passes, filled in pass 2.
  template <class R>
  struct MapList {
    R* list = nullptr;
    int counted = 0, capacity = 0, used = 0;
  };
  MapList<tag_LWO2_VMAP_TXUV_LIST> vmapTxuv_;
  MapList<tag_LWO2_VMAD_TXUV_LIST> vmadTxuv_;
  MapList<tag_LWO2_VMAP_COLOR_LIST> vmapRgb_;
  MapList<tag_LWO2_VMAD_COLOR_LIST> vmadRgb_;
  MapList<tag_LWO2_VMAP_COLOR_LIST> vmapRgba_;
  MapList<tag_LWO2_VMAD_COLOR_LIST> vmadRgba_;
  MapList<tag_LWO2_VMAP_NORM_LIST> vmapNorm_;
  MapList<tag_LWO2_VMAD_NORM_LIST> vmadNorm_;
  // Clips.
  tag_LWO2_CLIP_LIST* clipList_ = nullptr;
  int clipCount_ = 0;
  int clipFilled_ = 0;
  // The layers an LWOB SRFS chunk or a VideoScape file made, by surface number - 1.
  std::vector<tag_DXF_LAYER*> surfaceLayers_;
  std::vector<std::string> surfaceNames_;  // an LWOB file's, as given, one a surface layer
  // Texts copied out of the buffer because the chunk ended before their zero.
  std::vector<std::unique_ptr<char[]>> ownedTexts_;
  TMy_Pointer_List itemsIn_;
  // Modo items of one read, and the scratch result of the last sub-chunk.
  tag_LXO_ITEM_LIST itemLists_[kLxoTypeCount] = {};
  LxoSubChunk subChunk_ = {};
  std::vector<uint16_t> chnmMap_;  // the file's channel indexes as default channel numbers
  tag_DXF_LAYER* firstReadLayer_ = nullptr;  // the first layer this read made
  std::unordered_set<tag_DXF_DATA*> instanceCopies_;  // placed already; the transforms pass them
  int64_t instanceBudgetLeft_ = 0;
  // Output records of one LXO write, one per type, with their value slots.
  tag_LXO_ITEM* outItems_[kLxoTypeCount] = {};
  std::vector<LxoValue> outSlots_[kLxoTypeCount];
  int reducedMaterial_ = 0;
  // The preview of a preset: PNG bytes, picture size, PRVW body size.
  std::vector<uint8_t> prvwData_;
  uint16_t prvwWidth_ = 0, prvwHeight_ = 0;
  int64_t prvwSize_ = 0;
  void Write_LXO_Preview(Lw_Out& out);
  void Free_LXO_Preview();
  int32_t actionSizes_[2] = {};

  // Writer state of one write.
  bool Size_Pass(Lw2Writer& w);
  void Write_Pass(Lw2Writer& w);
  bool Size_Modo_Chunks(Lw2Writer& w, int64_t* form);
  void Write_Modo_Head(Lw_Out& out);
  void Plan_Modo_Items(const Lw2Writer& w);
  Lw2Writer* writer_ = nullptr;
  int oneObjectMode_ = 0;
  int64_t formSize_ = 0, tagsSize_ = 0, descSize_ = 0, vrsnSize_ = 0;
  tag_LXO_PLAN lxoPlan_ = {};
  std::vector<int32_t> itemSizes_;
  char numberText_[2][40] = {};
};

extern TRwlw* rwlw;
