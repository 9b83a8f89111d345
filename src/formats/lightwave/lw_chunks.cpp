// The LWO2 field readers (S0 texts, VX indexes) and the chunk walk of a
// whole-file buffer. Every field is taken only while the current chunk still
// holds its bytes, and a chunk never reaches past the data: a size that
// claims more is cut to what is there.
#include <cstring>

#include "app/vexabase.h"
#include "formats/lightwave/lightwave_part.h"
#include "formats/lightwave/lw_input.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/inmem_buffer.h"
#include "io/io_part.h"

TLightwavePart::TLightwavePart(TVexaBase& core) : core(core) {}

void TLightwavePart::ReadChunk_LW_Header(uint64_t stream, tag_INMEM_BUFFER* buffer) {
  if (!buffer || !buffer->base) {
    core.Io().ReadChunk_Header(stream, buffer);
    return;
  }
  const int64_t left = buffer->size - buffer->position;
  if (left < 8) {
    // A header cut short ends the walk like the end of the data.
    Skip_To_End(buffer);
    core.Io().chunkID = core.Io().chunkSize = 0;
    core.Io().chunkOdd = 0;
    core.lastReadCount = 0;
    return;
  }
  core.Io().ReadChunk_Header(stream, buffer);
  const int64_t body = buffer->size - buffer->position;
  if (int64_t(core.Io().chunkSize) > body) {
    core.Io().chunkSize = uint32_t(body);
    core.Io().chunkOdd = 0;  // the pad byte of a cut chunk is not there either
  }
}

bool TLightwavePart::Take_LW_U1(tag_INMEM_BUFFER* buffer, uint8_t* value) {
  const uint8_t* p = Take_Chunk_Bytes(core, buffer, 1);
  if (!p) return false;
  *value = p[0];
  return true;
}

bool TLightwavePart::Take_LW_U2(tag_INMEM_BUFFER* buffer, uint16_t* value) {
  return Lw_Numbers(Take_Chunk_Bytes(core, buffer, 2), 2).U16(value);
}

bool TLightwavePart::Take_LW_U4(tag_INMEM_BUFFER* buffer, uint32_t* value) {
  return Lw_Numbers(Take_Chunk_Bytes(core, buffer, 4), 4).U32(value);
}

// NaN and infinity read as 0.
bool TLightwavePart::Take_LW_F4(tag_INMEM_BUFFER* buffer, float* value) {
  return Lw_Numbers(Take_Chunk_Bytes(core, buffer, 4), 4).Finite_F32(value);
}

void TLightwavePart::Skip_LW_Bytes(tag_INMEM_BUFFER* buffer, int64_t n) {
  if (!buffer || !buffer->base || n <= 0) return;
  if (n > int64_t(core.Io().chunkSize)) n = core.Io().chunkSize;
  const int64_t left = buffer->size - buffer->position;
  if (n > left) n = left;
  buffer->cursor += n;
  buffer->position += n;
  core.Io().chunkSize -= uint32_t(n);
}

void TLightwavePart::Skip_LWO2_S0_String_Bytes(uint64_t, tag_INMEM_BUFFER* buffer) {
  if (!buffer || !buffer->base) return;
  int64_t count = 0;
  uint8_t byte = 0;
  while (core.Io().chunkSize > 0 && Take_LW_U1(buffer, &byte)) {
    ++count;
    if (byte == 0) {
      // The zero ends the text; a pad follows when the length so far is odd.
      if ((count & 1) && core.Io().chunkSize > 0) Take_LW_U1(buffer, &byte);
      return;
    }
  }
}

uint32_t TLightwavePart::Read_LWO2_VX_Integer(uint64_t, tag_INMEM_BUFFER* buffer) {
  uint16_t w = 0, low = 0;
  if (!Take_LW_U2(buffer, &w)) return 0;
  if ((w & 0xFF00) != 0xFF00) return w;
  Take_LW_U2(buffer, &low);
  return uint32_t(w - 0xFF00) * 65536u + low;
}

void TLightwavePart::aka_Write_ClipMap_LWS_File(char* path, tag_DXF_DATA* chunk) {
  if (rwlw) rwlw->Write_ClipMap_LWS_File(path, chunk);
}

void TTerrainFormatsPart::aka_Write_LWO2_UV_From_DEM(uint64_t stream, const float* uv, int index) {
  tag_FTEXEL texel = {};
  texel.u = uv[0];
  texel.v = uv[1];
  if (rwlw) rwlw->Write_LWO2_UV_From_DEM(stream, &texel, index);
}
