// Stand-ins for the steps of other issues that the LightWave reader and
// writer call: the Modo item graph (its item lists, the channel-name table,
// the item and action chunks, the preview). Each keeps its final signature;
// its owner replaces the body. Until then an LXO file cannot be written: the
// item templates refuse, so the write fails with a message and leaves no file.
#include "app/vexabase.h"
#include "formats/lightwave/rwlw.h"

void TRwlw::Free_All_ItemLists() {}

int32_t TRwlw::Get_CHNM_ChunkSize() { return 0; }
void TRwlw::Write_CHNM_Chunk(uint64_t) {}
int32_t TRwlw::Set_prvwChunk(const char*) { return 0; }

void TRwlw::Alloc_LXO_OutItems() {
  TVexaBase& v = *vexa_;
  v.Report_Write_Problem("MODO items cannot be written yet.\nNothing was written.", "Write File");
  ++v.errorCount;
}
void TRwlw::Free_LXO_OutItems() {}
int32_t TRwlw::Write_All_LXO_ITEMs(uint64_t, const char*, int, int) { return 0; }
int32_t TRwlw::Write_All_LXO_ACTNs(uint64_t, const char*, int) { return 0; }
