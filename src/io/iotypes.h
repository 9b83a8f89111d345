// Records and free helpers of the file input/output framework: the
// whole-file input buffer, byte reversal for big-endian files, and the
// rows of the identification and reader tables.
#pragma once

#include <cstdint>

class TVexaBase;

// A whole input file held in memory. While `base` is set, `cursor` is
// `base + position` and reads stop at `base + size`; a null `base` means
// "no buffer" and the primitives fall back to the file handle.
struct tag_INMEM_BUFFER {
  uint8_t* base;
  uint8_t* cursor;
  int64_t size;
  int64_t position;
};

// In-place byte reversal.
void Flip2(void* bytes);
void Flip4(void* bytes);
void Flip8(void* bytes);

// File kinds 0..51, input types 0..56, output types 0..48.
constexpr int kFileKinds = 52;
constexpr int kInputTypes = 57;
constexpr int kOutputTypes = 49;
constexpr int kTypeLabelCount = 158;

// The stream and the size of the staging area of the shared output buffer.
constexpr int kOutFileBufferSize = 66192;
constexpr int kDeflateStageSize = 65536;
constexpr int kOutputTypeZgl = 36;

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
