// Helpers shared by the format families: the export settings they read,
// status and progress reporting, and a small token splitter over one line.
#pragma once

#include <cstdint>
#include <vector>

class TReadScope;

class TVexaBase;
struct tag_INMEM_BUFFER;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;
struct tag_CONNECT;

// Export settings read by the writers. Each returns the
// setting itself so that callers (and tests) may also change it.
int& Mesh_OneObject(TVexaBase& v);
int& Mesh_NoIndent(TVexaBase& v);
int& Mesh_SaveLines(TVexaBase& v);
int& Mesh_SavePointCloud(TVexaBase& v);
int& Mesh_UV(TVexaBase& v);
int& Mesh_VertexNormals(TVexaBase& v);
int& Mesh_QuadFace(TVexaBase& v);
int& Mesh_WriteMaterialFile(TVexaBase& v);
int& Mesh_ObjGroupName(TVexaBase& v);
int& Mesh_CompanionSave(TVexaBase& v);
int& Mesh_StlCoordinateWarning(TVexaBase& v);
int& Mesh_StlObjectsWarning(TVexaBase& v);
int& Mesh_UvOutPrecision(TVexaBase& v);
// The path last written from the current work area.
char* Mesh_SavedFileName(TVexaBase& v);

// A layer named as a joint of the sequence table (names 1 up to count - 1)
// takes the name at the same place of `table` and that joint's number;
// false when no joint has its name.
bool Mesh_Tag_Joint(TVexaBase& v, tag_DXF_LAYER* l, const char (*table)[80], int count);

void Mesh_InMsg(TVexaBase& v, const char* text);
void Mesh_OutMsg(TVexaBase& v, const char* text);
// One progress report ("Percent Read: %d" from the buffer's or the handle's
// position); a cancel shows in errorCount.
void Mesh_Progress(TVexaBase& v, uint64_t handle, tag_INMEM_BUFFER* buffer);
// The same for a reader that walks the whole file's bytes itself: the
// position is `at` within them.
void Mesh_Progress_At(TVexaBase& v, const uint8_t* data, int64_t size, int64_t at);
// Ends a failed read: what this read made goes, what an "Add" held stays.
// `lastKept` is the last layer before the read began (null when none).
void Mesh_Discard_Failed_Read(TVexaBase& v, tag_DXF_LAYER* lastKept);
// The "Do NOT display this message again" warning of a writer: shows it (not
// in quiet mode) and clears *flag when the user ticks the box.
void Mesh_Warning(TVexaBase& v, const char* text, const char* title, int* flag);

// The name of the one merged object of a one-object write: the output file's
// base name, cut to 79 characters, in layer-output-name form.
void Mesh_OneObject_Name(TVexaBase& v, const char* path, int caseMode, int capitalFirst, char* out, uint64_t size);

// Mesh wiring of a chunk a reader fills: edge `at` runs from corner a to b;
// face `at` joins three edges and three corners; a triangle of its own takes
// edges e, e + 1, e + 2 (p to q, q to r, r to p) and face f with corners p, q, r.
void Mesh_Edge(tag_DXF_DATA* chunk, int at, int a, int b);
tag_CONNECT* Mesh_Face(tag_DXF_DATA* chunk, int at, int e0, int e1, int e2, int p, int q, int r);
tag_CONNECT* Mesh_Triangle(tag_DXF_DATA* chunk, int f, int e, int p, int q, int r);

// The start of every writer: false without a path or a first chunk;
// otherwise no write error is counted yet and text lines end with CR LF.
bool Mesh_Begin_Write(TVexaBase& v, const char* path, const tag_DXF_DATA* first);

// Writes text through the shared output buffer; keeps lastWriteResult.
int64_t Mesh_Write(TVexaBase& v, uint64_t handle, const char* text, int64_t length);
// Writes the core's line buffer as one line: two blanks a level of indent
// (none with NoIndent), then CR LF; keeps lastWriteResult.
int64_t Mesh_Write_Line(TVexaBase& v, uint64_t handle, int indent);

// The tokens of a line split at any of the delimiters, without touching the
// line. Holds at most kMax tokens of up to 255 characters each.
struct Mesh_Tokens {
  static constexpr int kMax = 16;
  int count = 0;
  char text[kMax][256];
  // `most` stops after that many tokens, for callers that look at the first few only.
  void Split(const char* line, const char* delimiters, int most = kMax);
  const char* Get(int i) const { return i >= 0 && i < count ? text[i] : nullptr; }
  bool Is(int i, const char* word) const;  // case-insensitive
};
