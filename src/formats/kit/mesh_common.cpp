/*
 * Shared steps of the mesh readers and writers: access to output settings, status and progress
 * messages, clean-up after a failed read, the start of a write and its lines, the filling of edges
 * and faces, and the splitting of text lines. Most work directly on the core's state, so
 * Mesh_Begin_Write has to come before a writer's first line, while the chunk helpers expect edge
 * and face storage to exist already.
 */
#include "formats/kit/mesh_common.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "app/vexabase.h"
#include "avatars/avatars_part.h"
#include "formats/kit/line_writer.h"
#include "formats/kit/output_settings.h"
#include "io/filescope.h"
#include "io/inmem_buffer.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/setting_scope.h"
#include "model/storage_part.h"

// These accessors return references, so assigning through one changes the setting itself for
// whatever reads it later.
int& Mesh_OneObject(TVexaBase& v) { return v.set.out.oneObject; }
int& Mesh_NoIndent(TVexaBase& v) { return v.set.out.noIndent; }
int& Mesh_SaveLines(TVexaBase& v) { return v.set.out.saveLines; }
int& Mesh_SavePointCloud(TVexaBase& v) { return v.set.out.savePointCloud; }
int& Mesh_UV(TVexaBase& v) { return v.set.out.uvOut; }
int& Mesh_VertexNormals(TVexaBase& v) { return v.set.out.vertexNormalsOut; }
int& Mesh_QuadFace(TVexaBase& v) { return v.set.out.quadFace; }
int& Mesh_WriteMaterialFile(TVexaBase& v) { return v.set.out.writeMaterialFile; }
int& Mesh_ObjGroupName(TVexaBase& v) { return v.set.out.objGroupName; }
int& Mesh_CompanionSave(TVexaBase& v) { return v.companionSave; }
int& Mesh_StlCoordinateWarning(TVexaBase& v) { return v.set.out.stlZeroMsg; }
int& Mesh_StlObjectsWarning(TVexaBase& v) { return v.set.out.stlLayersMsg; }
int& Mesh_UvOutPrecision(TVexaBase& v) { return v.set.out.uvOutPrecision; }
char* Mesh_SavedFileName(TVexaBase& v) { return v.currentModel->saveName; }

// Compares the layer's name, ignoring case, with the sequence tag names and on a match renames it
// from the same row of `table`. Row 0 is skipped, so a tag is at least 1: a match at row 3 takes
// table[3] and sets both avTag fields to 3. Without a match the layer is unchanged.
bool Mesh_Tag_Joint(TVexaBase& v, tag_DXF_LAYER* l, const char (*table)[80], int count) {
  for (int i = 1; i < count; ++i)
    if (my_stricmp(l->name, v.Avatars().seqTagNames[i]) == 0) {
      my_strncpy(l->name, sizeof l->name, table[i], 79);
      l->name[79] = 0;
      l->origLD.avTag = l->tempLD.avTag = int16_t(i);
      return true;
    }
  return false;
}

void Mesh_InMsg(TVexaBase& v, const char* text) { v.SetStatusbarText(text); }

void Mesh_OutMsg(TVexaBase& v, const char* text) {
  // Writers never carry the multi-open prefix.
  const auto plain = Switch_For(v.multiOpenActive, 0);
  v.SetStatusbarText(text);
}

void Mesh_Progress(TVexaBase& v, uint64_t handle, tag_INMEM_BUFFER* buffer) {
  v.DisplayPercentRead_CheckAbort(reinterpret_cast<void*>(static_cast<uintptr_t>(handle)), buffer);
}

// For readers that parse from memory: a temporary buffer record describes the position, and the
// null handle leaves it as the only source. The record lives on the stack for this call alone.
void Mesh_Progress_At(TVexaBase& v, const uint8_t* data, int64_t size, int64_t at) {
  auto* base = const_cast<uint8_t*>(data);
  tag_INMEM_BUFFER where{base, base ? base + at : nullptr, size, at, 0, 0, 0, 0};
  v.DisplayPercentRead_CheckAbort(nullptr, &where);
}

void Mesh_Discard_Failed_Read(TVexaBase& v, tag_DXF_LAYER* lastKept) {
  tag_OBJECT_DATA* m = v.currentModel;
  if (m->fileNumber < 2) {
    // A failed or cancelled read leaves an empty work area, never a part of a model.
    v.Free_Object_Data_Memory();
    return;
  }
  // Under "Add" the earlier chunks are set aside: every chunk here is this
  // read's, and so is every layer after the last one kept.
  while (m->firstDXF) m->firstDXF = v.Storage().Free_One_DXF_Data(m->firstDXF, m->firstDXF);
  // With no layer to keep, the removal starts at the head of the list and takes every layer.
  tag_DXF_LAYER* first = lastKept ? lastKept->next : m->firstLayer;
  while (first) {
    // The link is read before the layer is freed, as it could not be read afterwards.
    tag_DXF_LAYER* next = first->next;
    v.Layers().Free_One_Layer(first, kKeepLayerNode);
    first = next;
  }
}

// The flag's present value is not tested here, so the caller decides whether the warning is still
// wanted. Afterwards it holds 0 if the user asked not to see it again, otherwise 1; in quiet mode
// it is untouched.
void Mesh_Warning(TVexaBase& v, const char* text, const char* title, int* flag) {
  if (v.quietMode || !flag) return;
  v.msgStyle = 0;
  // Cleared first, so an answer left from an earlier box is not taken for this one.
  v.msgNoDisplayAgain = 0;
  v.aka_MessageBox(text, title, MB_OK);
  *flag = v.msgNoDisplayAgain ? 0 : 1;
}

// A refusal changes nothing. Otherwise the result and error count of an earlier save are cleared,
// since Write_Failed would stop this one at once. The line end must be set before a TLineBatch is
// made, because the batch takes its pointer and length when constructed.
bool Mesh_Begin_Write(TVexaBase& v, const char* path, const tag_DXF_DATA* first) {
  if (!path || !*path || !first) return false;
  v.lastWriteResult = 0;
  v.errorCount = 0;
  v.lineEnd = "\r\n";
  return true;
}

int64_t Mesh_Write(TVexaBase& v, uint64_t handle, const char* text, int64_t length) {
  v.lastWriteResult = v.Io().MyFileWrite(handle, text, length);
  return v.lastWriteResult;
}

int64_t Mesh_Write_Line(TVexaBase& v, uint64_t handle, int indent) {
  // Two spaces a level, so level 3 gives six. If the indent fails, the line itself is not written.
  if (indent > 0 && !v.set.out.noIndent && Write_Indent(v, handle, indent * 2, ' ') < 0) return v.lastWriteResult;
  return Write_Line_Buffer(v, handle, "\r\n");
}

void Mesh_Edge(tag_DXF_DATA* chunk, int at, int a, int b) {
  if (tag_EDGE* e = Get_Edge(chunk->edges, at)) {
    e->startVertex = a;
    e->endVertex = b;
  }
}

tag_CONNECT* Mesh_Face(tag_DXF_DATA* chunk, int at, int e0, int e1, int e2, int p, int q, int r) {
  tag_CONNECT* f = Get_Connect(chunk->faces, at);
  if (!f) return nullptr;
  f->edges[0] = e0;
  f->edges[1] = e1;
  f->edges[2] = e2;
  f->verts[0] = p;
  f->verts[1] = q;
  f->verts[2] = r;
  return f;
}

// Gives the triangle three edges of its own, in corner order, without looking for one shared with
// a neighbour. With e = 6 and corners 4, 5, 6, edge 6 runs 4-5, edge 7 runs 5-6 and edge 8 runs
// 6-4, so the next triangle's edges start at 9.
tag_CONNECT* Mesh_Triangle(tag_DXF_DATA* chunk, int f, int e, int p, int q, int r) {
  Mesh_Edge(chunk, e, p, q);
  Mesh_Edge(chunk, e + 1, q, r);
  Mesh_Edge(chunk, e + 2, r, p);
  return Mesh_Face(chunk, f, e, e + 1, e + 2, p, q, r);
}

// Runs of delimiters count as one, so no token is empty: "a,,b" split at commas gives two. At most
// kMax tokens are kept, whatever `most` asks.
void Mesh_Tokens::Split(const char* line, const char* delimiters, int most) {
  count = 0;
  if (!line) return;
  // One look-up per character instead of a search of the delimiters: text
  // readers split millions of lines.
  uint64_t isDelimiter[4] = {1, 0, 0, 0};  // the terminator ends every token
  for (const char* d = delimiters; d && *d; ++d) {
    const unsigned char c = static_cast<unsigned char>(*d);
    // One bit for each of the 256 byte values: a comma, 44, is bit 44 of word 0, and 'A', 65, is
    // bit 1 of word 1. The unsigned cast keeps bytes above 127 from giving a negative index.
    isDelimiter[c >> 6] |= uint64_t(1) << (c & 63);
  }
  auto delimiter = [&isDelimiter](char ch) {
    const unsigned char c = static_cast<unsigned char>(ch);
    return (isDelimiter[c >> 6] >> (c & 63)) & 1;
  };
  const char* p = line;
  most = std::clamp(most, 0, kMax);
  while (*p && count < most) {
    while (*p && delimiter(*p)) ++p;
    if (!*p) break;
    const char* start = p;
    while (!delimiter(*p)) ++p;
    // A longer token is cut to 255 characters; its rest is dropped, not taken as the next token,
    // as p already stands past it.
    const int n = int(std::min<ptrdiff_t>(p - start, 255));
    std::memcpy(text[count], start, size_t(n));
    text[count][n] = 0;
    ++count;
  }
}

bool Mesh_Tokens::Is(int i, const char* word) const {
  const char* t = Get(i);
  return t && my_stricmp(t, word) == 0;
}

void Mesh_OneObject_Name(TVexaBase& v, const char* path, int caseMode, int capitalFirst, char* out, uint64_t size) {
  char drive[3], dir[256], base[256], ext[256];
  my_fnsplit(path, drive, sizeof drive, dir, sizeof dir, base, sizeof base, ext, sizeof ext);
  // A scratch layer lets the file's base name go through the same naming rules as a layer's,
  // without touching the model. At most 79 characters of the base name go in.
  tag_DXF_LAYER scratch = {};
  my_strncpy(scratch.name, sizeof scratch.name, base, 79);
  v.Layers().Set_OutName_Layer(&scratch, 79, 0, caseMode, capitalFirst, 0);
  my_strcpy(out, size, scratch.outName);
}
