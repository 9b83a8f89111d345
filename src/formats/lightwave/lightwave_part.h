// The core's LightWave and Modo members: the LWO2 field readers, the point,
// polygon-list and vertex-map readers, and the vertex-map list allocators.
// They read the current chunk from a whole-file buffer and count every byte
// they take off the core's `chunkSize`, the bytes left in that chunk.
#pragma once

#include <cstdint>

class TVexaBase;
struct tag_DXF_DATA;
struct tag_INMEM_BUFFER;
struct tag_LWO2_POLS_LIST;
struct tag_LWO2_VMAP_TXUV_LIST;
struct tag_LWO2_VMAD_TXUV_LIST;
struct tag_LWO2_VMAP_COLOR_LIST;
struct tag_LWO2_VMAD_COLOR_LIST;
struct tag_LWO2_VMAP_NORM_LIST;
struct tag_LWO2_VMAD_NORM_LIST;

class TLightwavePart {
public:
  explicit TLightwavePart(TVexaBase& core);
  TLightwavePart(const TLightwavePart&) = delete;
  TLightwavePart& operator=(const TLightwavePart&) = delete;

  // ---- chunks of a whole-file buffer ------------------------------------------------------
  // The chunk header at the cursor; a size beyond the data left is cut to it,
  // so nothing that trusts `chunkSize` reaches past the buffer.
  void ReadChunk_LW_Header(uint64_t stream, struct tag_INMEM_BUFFER* buffer);
  // A field of n bytes of the current chunk: copied big-endian into the value
  // and counted off `chunkSize`; false (nothing taken) when fewer bytes remain.
  bool Take_LW_U1(struct tag_INMEM_BUFFER* buffer, uint8_t* value);
  bool Take_LW_U2(struct tag_INMEM_BUFFER* buffer, uint16_t* value);
  bool Take_LW_U4(struct tag_INMEM_BUFFER* buffer, uint32_t* value);
  bool Take_LW_F4(struct tag_INMEM_BUFFER* buffer, float* value);
  // Passes over n bytes of the current chunk (at most what is left).
  void Skip_LW_Bytes(struct tag_INMEM_BUFFER* buffer, int64_t n);

  // ---- LWO2 fields -------------------------------------------------------------------------
  void Skip_LWO2_S0_String_Bytes(uint64_t stream, struct tag_INMEM_BUFFER* buffer);
  uint32_t Read_LWO2_VX_Integer(uint64_t stream, struct tag_INMEM_BUFFER* buffer);

  // ---- points, polygon lists and vertex maps -------------------------------------------------
  void ReadChunk_LWO_PNTS(uint64_t stream, struct tag_INMEM_BUFFER* buffer, int modo);
  void ReadChunk_LWO2_POLS(uint64_t stream, struct tag_INMEM_BUFFER* buffer, struct tag_LWO2_POLS_LIST* list);
  void ReadChunk_LWO2_VMAP_TXUV(uint64_t stream, struct tag_INMEM_BUFFER* buffer, struct tag_LWO2_VMAP_TXUV_LIST* list);
  void ReadChunk_LWO2_VMAD_TXUV(uint64_t stream, struct tag_INMEM_BUFFER* buffer, struct tag_LWO2_VMAD_TXUV_LIST* list);
  void ReadChunk_LWO2_VMAP_RGB(uint64_t stream, struct tag_INMEM_BUFFER* buffer, struct tag_LWO2_VMAP_COLOR_LIST* list);
  void ReadChunk_LWO2_VMAD_RGB(uint64_t stream, struct tag_INMEM_BUFFER* buffer, struct tag_LWO2_VMAD_COLOR_LIST* list);
  void ReadChunk_LWO2_VMAP_RGBA(uint64_t stream, struct tag_INMEM_BUFFER* buffer, struct tag_LWO2_VMAP_COLOR_LIST* list);
  void ReadChunk_LWO2_VMAD_RGBA(uint64_t stream, struct tag_INMEM_BUFFER* buffer, struct tag_LWO2_VMAD_COLOR_LIST* list);
  void ReadChunk_LWO2_VMAP_NORM(uint64_t stream, struct tag_INMEM_BUFFER* buffer, struct tag_LWO2_VMAP_NORM_LIST* list);
  void ReadChunk_LWO2_VMAD_NORM(uint64_t stream, struct tag_INMEM_BUFFER* buffer, struct tag_LWO2_VMAD_NORM_LIST* list);

  struct tag_LWO2_VMAP_TXUV_LIST* Alloc_Vmap_Txuv(int count);
  struct tag_LWO2_VMAD_TXUV_LIST* Alloc_Vmad_Txuv(int count);
  struct tag_LWO2_VMAP_COLOR_LIST* Alloc_Vmap_RGB(int count);
  struct tag_LWO2_VMAD_COLOR_LIST* Alloc_Vmad_RGB(int count);
  struct tag_LWO2_VMAP_COLOR_LIST* Alloc_Vmap_RGBA(int count);
  struct tag_LWO2_VMAD_COLOR_LIST* Alloc_Vmad_RGBA(int count);
  struct tag_LWO2_VMAP_NORM_LIST* Alloc_Vmap_Norm(int count);
  struct tag_LWO2_VMAD_NORM_LIST* Alloc_Vmad_Norm(int count);
  void Free_VmapTxuvList(struct tag_LWO2_VMAP_TXUV_LIST* list, int count);
  void Free_VmadTxuvList(struct tag_LWO2_VMAD_TXUV_LIST* list, int count);
  void Free_VmapListRgb(struct tag_LWO2_VMAP_COLOR_LIST* list, int count);
  void Free_VmadListRgb(struct tag_LWO2_VMAD_COLOR_LIST* list, int count);
  void Free_VmapListRgba(struct tag_LWO2_VMAP_COLOR_LIST* list, int count);
  void Free_VmadListRgba(struct tag_LWO2_VMAD_COLOR_LIST* list, int count);
  void Free_VmapListNorm(struct tag_LWO2_VMAP_NORM_LIST* list, int count);
  void Free_VmadListNorm(struct tag_LWO2_VMAD_NORM_LIST* list, int count);

  // ---- forwarders to the format object --------------------------------------------------------
  void aka_Write_ClipMap_LWS_File(char* path, tag_DXF_DATA* chunk);

private:
  TVexaBase& core;
};
