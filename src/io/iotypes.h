// Records and free helpers of the file input/output framework: byte
// reversal for big-endian files, the file kinds with their input and output
// types, and the rows of the identification and reader tables. A file that
// includes it rebuilds whenever a format adds a kind, so one that needs
// only the readers' input buffer includes io/inmem_buffer.h.
#pragma once

#include <cstdint>
#include <initializer_list>

class TVexaBase;

// In-place byte reversal.
void Flip2(void* bytes);
void Flip4(void* bytes);
void Flip8(void* bytes);

// File kinds: one number per format picks its reader and its writer
// (`importFileKind`, `exportFileKind`).
enum FileKind : int {
  kKindDxf, kKindImagine, kKindLightWave, kKindVideoScape, kKindSculpt, kKind3ds, kKindTrueSpace, kKindObj,
  kKindStl, kKindSceneryAnimator, kKindVistaPro, kKindBinaryDem, kKindUsgsDem, kKindIff, kKindBmp, kKindVrml,
  kKindPov, kKindXyz, kKindRealiMation, kKindLightscape, kKindRwx, kKindAsciiDem, kKind3dmf, kKindViewpoint,
  kKindMayaRtg, kKindMayaMa, kKindSdts, kKindDirectX, kKindXsi, kKindXgl, kKindMicroDem, kKindGtopo30, kKindSrtm,
  kKindCded, kKindX3d, kKindMaxNcProbe, kKindShopBotProbe, kKindOpenInventor, kKindArcInfoGrid, kKindPicture,
  kKindNastran, kKindCollada, kKindTecplot, kKindStk, kKindCableMod, kKindKerkythea, kKindModo, kKindKmz,
  kKindOsDtm, kKindLas, kKindXaml, kKindGeoGratis,
  kFileKinds
};

// Input types: what the user picks in the open box (`inputType`).
enum InputType : int {
  kInDxf, kInDxfToDxf, kInImagine, kInLightWave, kInVideoScape, kInSculpt, kIn3ds, kInTrueSpace, kInObj, kInStl,
  kInSceneryAnimator, kInVistaPro, kInBinaryToDem, kInUsgsDem, kInGtopo30, kInIffTo3d, kInIffToDem, kInBmpTo3d,
  kInBmpToDem, kInVrml, kInXyz, kInRealiMation, kInLightscape, kInRwx, kInAsciiToDem, kIn3dmf, kInViewpoint,
  kInMayaRtg, kInMayaMa, kInDxfPointCloud, kInSdts, kInXyzNoMesh, kInDirectX, kInXsi, kInXgl, kInMicroDem, kInSrtm,
  kInCded, kInX3d, kInMaxNcProbe, kInShopBotProbe, kInOpenInventor, kInArcInfoGrid, kInBitmapTo3d, kInBitmapToDem,
  kInNastran, kInCollada, kInTecplot, kInStk, kInCableMod, kInKerkythea, kInModo, kInKmz, kInOsDtm, kInLas, kInXaml,
  kInGeoGratis,
  kInputTypes
};

// Output types: what the user picks in the save box (`outputType`).
enum OutputType : int {
  kOutDxf, kOutImagine1, kOutImagine2, kOutTurboSilver, kOutLightWave1, kOutLightWave2, kOutVideoScape, kOutSculpt,
  kOut3ds, kOut3dsAscii, kOutTrueSpace, kOutTrueSpaceAscii, kOutObj, kOutStlAscii, kOutStlBinary,
  kOutSceneryAnimator, kOutVistaPro, kOutDemToBinary, kOutBmp, kOutVrml1, kOutVrml2, kOutPov, kOutRealiMation,
  kOutLightscape, kOutRwx, kOutDemToAscii, kOut3dmfAscii, kOut3dmf, kOutViewpoint, kOutMayaRtg, kOutMayaMa,
  kOutDirectXAscii, kOutDirectX, kOutXsi, kOutXgl, kOutX3d, kOutZgl, kOutOpenInventor, kOutArcInfoGrid,
  kOutThumbnail, kOutXyz, kOutCollada, kOutStk, kOutCableMod, kOutKerkythea, kOutModo, kOutKmz, kOutLas, kOutXaml,
  kOutputTypes
};

static_assert(kKindGeoGratis == 51 && kInGeoGratis == 56 && kOutXaml == 48);

// True when a kind or type is one of those listed.
constexpr bool Is_One_Of(int value, std::initializer_list<int> set) {
  for (int v : set)
    if (v == value) return true;
  return false;
}

// The core's label list: input labels, one blank, output labels, one blank,
// then the option word lists (checked against the lists where they are kept).
constexpr int kOptionWordSlots = 50;
constexpr int kTypeLabelCount = kInputTypes + 1 + kOutputTypes + 1 + kOptionWordSlots;
// Rows of the input type list: every type but the two that have no reader
// (Viewpoint, Maya MA), and one row that holds no type.
constexpr int kInputListRows = kInputTypes - 2 + 1;

// The stream and the size of the staging area of the shared output buffer.
constexpr int kOutFileBufferSize = 66192;
constexpr int kDeflateStageSize = 65536;

// Extension that satisfies every extension test of the match table.
inline constexpr const char* kAnyExtension = ".vexa_any";

// One row of the match table: the extensions it applies to (null-ended),
// the content test that must accept the open stream, and the kind and
// input type it then gives. `inputType` -1 asks for the DXF variant rule.
using ContentTest = int (*)(TVexaBase& core, uint64_t handle);
struct tag_MATCH_ROW {
  const char* extensions[4];
  ContentTest test;
  int fileKind;
  int inputType;
};

// The match table in trial order, and the table walk itself (first accepting
// row wins; 1 when a row accepted, with kind and type set on the core).
const tag_MATCH_ROW* Match_Table(int* count);
int Match_File_By_Table(TVexaBase& core, const tag_MATCH_ROW* rows, int count, uint64_t handle, const char* ext);

// The reader of each file kind; null for kinds that have no reader.
using KindReader = void (*)(TVexaBase& core, const char* path);
KindReader Reader_For_Kind(int fileKind);
// Swaps the reader of a kind (the formats' issues fill the table; tests and
// tools plug in their own); returns the one it replaced.
KindReader Replace_Reader_For_Kind(int fileKind, KindReader reader);

// The writer of each export kind: path and first chunk; null for kinds that
// write nothing.
struct tag_DXF_DATA;
using KindWriter = void (*)(TVexaBase& core, const char* path, tag_DXF_DATA* firstChunk);
KindWriter Writer_For_Kind(int fileKind);
KindWriter Replace_Writer_For_Kind(int fileKind, KindWriter writer);
