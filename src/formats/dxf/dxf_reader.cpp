// The DXF reader frame: the content test, the section scan, the block
// finishing steps and the end steps of a read.
#include <cstring>

#include "app/vexabase.h"
#include "extrude/extrude_part.h"
#include "formats/dxf/dxf_internal.h"
#include "formats/dxf/dxf_settings.h"
#include "formats/dxf/rwdxf.h"
#include "formats/shared/dxf_part.h"
#include "geometry/geometry_part.h"
#include "io/filescope.h"
#include "io/iotypes.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "meshops/tool_settings.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/setting_scope.h"
#include "model/storage_part.h"

// Reads a DXF drawing as text in which a group code line is followed by its value line.
// Read_DXF_File rewinds the input, and Scan_Sections finds each section by name and hands it to
// the reader for that kind. Finish_Blocks runs right after the BLOCKS section, Finish_Read once
// the input is closed. The methods share the core's line buffer, which each full line read
// overwrites, and two stop signals: lastReadChar at -1 for the end of input and a non-zero
// errorCount. A helper that returns false or null has met the end or an overlong line, so callers
// leave at once.
TRwdxf* rwdxf = nullptr;

namespace {
// A name's place in this table is its entity code: GetGroupType stores the index and Entity_Name
// turns it back, so CIRCLE is 3. Moving an entry changes the code of every name it passes.
const char* const kEntityNames[kDxfEntityNames] = {
    "ENDSEC", "LINE",   "POINT",  "CIRCLE",   "ARC",       "TRACE",     "SOLID",      "TEXT",
    "SHAPE",  "BLOCK",  "ENDBLK", "INSERT",   "ATTDEF",    "ATTRIB",    "POLYLINE",   "VERTEX",
    "SEQEND", "3DLINE", "3DFACE", "VIEWPORT", "DIMENSION", "MTEXT",     "LWPOLYLINE", "3DSOLID",
    "ELLIPSE", "REGION", "BODY",  "SPLINE"};
}  // namespace

// A code outside the table, such as the -1 that GetGroupType leaves for an unknown name, gives an
// empty string and never null.
const char* TRwdxf::Entity_Name(int code) { return code >= 0 && code < kDxfEntityNames ? kEntityNames[code] : ""; }

TRwdxf::TRwdxf(TVexaBase* core) : vexa_(core) {
  Set_DXF_Header_Names_Codes();
  Clear_DXF_Header(&header);
}
TRwdxf::~TRwdxf() = default;

// ---- lines --------------------------------------------------------------------------------

bool TRwdxf::At_End() const { return vexa_->lastReadChar == -1; }

// One line into the core's line buffer; false at the end of the input. A
// line too long for the buffer ends the input and counts an error, so that
// a cut-off value is never taken for data.
bool TRwdxf::Read_Line(uint64_t stream) {
  TVexaBase& v = *vexa_;
  v.Io().Read_Ascii_Line(stream, v.lineBuffer, int(sizeof v.lineBuffer), inBuffer.base ? &inBuffer : nullptr);
  // Both the end of input and an overlong line set -1 here; only the overlong line leaves a count
  // above zero, and that alone is an error.
  if (v.lastReadChar == -1) {
    if (v.lastReadCount > 0) {
      Dxf_Error(v, "DXF: a line is too long for the line buffer.");
      return false;
    }
    return false;
  }
  return true;
}

// A group code line: the decimal value at its start, 0 when there is none.
bool TRwdxf::Read_Code(uint64_t stream) {
  // On failure groupCode keeps the value of the previous pair, so a caller must test the result
  // before using it.
  if (!Read_Line(stream)) return false;
  groupCode = Dxf_Int(vexa_->lineBuffer);
  return true;
}

// The returned text may lie in the line buffer or in the input itself, and in the input it has no
// closing zero, so its length comes from end. Null stands for the end of input or an overlong
// line.
const char* TRwdxf::Read_Line_View(uint64_t stream, const char** end) {
  TVexaBase& v = *vexa_;
  const char* line =
      v.Io().Read_Ascii_Line_View(stream, v.lineBuffer, int(sizeof v.lineBuffer), inBuffer.base ? &inBuffer : nullptr, end);
  if (v.lastReadChar == -1) {
    if (v.lastReadCount > 0) Dxf_Error(v, "DXF: a line is too long for the line buffer.");
    return nullptr;
  }
  return line;
}

// Turns a view from Read_Line_View into a zero-terminated string in the line buffer, for code that
// compares with strcmp. The length is not tested here: the view must be shorter than the buffer.
void TRwdxf::Keep_Line(const char* line, const char* end) {
  char* to = vexa_->lineBuffer;
  if (line == to) return;
  const size_t n = size_t(end - line);
  std::memcpy(to, line, n);
  to[n] = 0;
  to[sizeof vexa_->lineBuffer - 1] = 0;
}

// Spares the copy into the line buffer, so the buffer need not hold the code's text afterwards;
// only groupCode is to be relied on.
bool TRwdxf::Read_Code_Only(uint64_t stream) {
  const char* end = nullptr;
  const char* line = Read_Line_View(stream, &end);
  if (!line) return false;
  // A line taken in place ends at its CR or LF, where the number stops too.
  groupCode = Dxf_Int(line);
  return true;
}

// Leaves currentEntity at -1 when the input ends or the name is not in the table. The comparison
// is exact, with case.
void TRwdxf::GetGroupType(uint64_t stream) {
  currentEntity = -1;
  if (!Read_Line(stream)) return;
  // The first letter rules out most names before a full compare.
  const char* name = vexa_->lineBuffer;
  for (int i = 0; i < kDxfEntityNames; ++i)
    if (kEntityNames[i][0] == name[0] && std::strcmp(name, kEntityNames[i]) == 0) {
      currentEntity = i;
      return;
    }
}

// Must start where a code line comes next. It steps in pairs, so ENDSEC counts only as a value and
// the scan resumes just behind it.
void TRwdxf::SkipRead_DXF(uint64_t stream) {
  TVexaBase& v = *vexa_;
  while (!At_End() && v.errorCount == 0) {
    if (!Read_Code(stream)) return;
    if (!Read_Line(stream)) return;
    if (std::strcmp(v.lineBuffer, "ENDSEC") == 0) return;
  }
}

// ---- content test -------------------------------------------------------------------------

int TRwdxf::Is_It_DXF(uint64_t stream) {
  TVexaBase& v = *vexa_;
  tag_INMEM_BUFFER* buf = inBuffer.base ? &inBuffer : nullptr;
  v.Io().MyFileRewind(stream, buf);
  v.lastReadChar = 0;
  // A local buffer keeps the test from touching the core's line buffer.
  char line[256];
  // The bound ends the test on input made up of blank lines and comments only.
  for (int guard = 0; guard < 100000; ++guard) {
    v.Io().Read_Ascii_Line(stream, line, int(sizeof line), buf);
    if (v.lastReadChar == -1) return 0;
    if (line[0] == 0) continue;
    // Code 999 marks a comment: its text line is read and dropped, and the search goes on.
    if (Dxf_Int(line) == 999) {
      v.Io().Read_Ascii_Line(stream, line, int(sizeof line), buf);
      if (v.lastReadChar == -1) return 0;
      continue;
    }
    v.Io().Read_Ascii_Line(stream, line, int(sizeof line), buf);
    // Only the value decides; the code before it may be any number but 999. The stream stays
    // behind this line, so a read has to rewind first.
    return std::strcmp(line, "SECTION") == 0 ? 1 : 0;
  }
  return 0;
}

// ---- the read -----------------------------------------------------------------------------

void TRwdxf::Read_DXF_File(const char* path) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  TReadScope file(v, path, &inBuffer);
  if (!file.Enter(kKindDxf)) return;
  // "WALL" names the table's layer "Wall".
  v.Layers().given.Ignore_Case(true);
  const uint64_t stream = file.Handle();
  v.Storage().Blank_DXF_Common();
  Clear_DXF_Header_Table();
  Forget_Table_Names();
  // For an extrusion the two polyline options keep the values they had before the read.
  if (!m->dxfExtrude) m->dxfClosePolyline = m->dxfNoCheckPLine = 0;
  // Both results are held in named locals, so they last until the method returns, past
  // Finish_Read.
  const auto vertices = Switch_For(v.set.tools.removeDuplicateVerticesOnMerge, 1);
  const auto faces = Switch_For(v.set.tools.removeDuplicateFacesOnMerge, 1);
  acisFound = 0;
  entitiesFound = 0;
  Free_Letters();
  v.SetStatusbarText(m->dxfPointCloudPass ? "Reading DXF Point Cloud File" : "Reading DXF File");
  // A point cloud is read twice: the first pass gives the total from which Point_Cloud_Check
  // allocates the array, and the second runs with that array in place.
  const int passes = m->dxfPointCloudPass ? 2 : 1;
  for (int pass = 0; pass < passes && v.errorCount == 0; ++pass) {
    tag_INMEM_BUFFER* buf = inBuffer.base ? &inBuffer : nullptr;
    v.Io().MyFileRewind(stream, buf);
    // The first pass ends with -1 here; without the reset At_End would stop the second pass before
    // its first line.
    v.lastReadChar = 0;
    Scan_Sections(stream, pass);
    if (m->dxfPointCloudPass && pass == 0) {
      End_Partners();
      if (!Point_Cloud_Check()) break;
    }
  }
  v.DisplayPercentRead_CheckAbort(reinterpret_cast<void*>(uintptr_t(stream)), inBuffer.base ? &inBuffer : nullptr);
  file.Close();
  End_Partners();
  Free_Letters();
  if (!v.quietMode && v.errorCount == 0) {
    if (!entitiesFound)
      v.aka_MessageBox("The DXF file did not contain an ENTITIES section.", "Reading DXF File", MB_ICONINFORMATION);
    if (acisFound)
      v.aka_MessageBox(
          "3DSOLID, BODY and REGION are ACIS entities that are NOT converted.\n\nExport the drawing from AutoCAD as "
          "a 3DS file.",
          "Reading DXF File", MB_ICONINFORMATION);
  }
  if (v.errorCount == 0) Finish_Read();
  // Insert copies carried their anonymous block only for the combine: the
  // main list owns its chunks, and a failed read may free the blocks.
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) c->block = nullptr;
  Forget_Table_Names();
  v.SetStatusbarText(".");
  // Counted last, because the messages and Finish_Read above run only while errorCount is zero.
  if (!entitiesFound) ++v.errorCount;
}

void TRwdxf::Scan_Sections(uint64_t stream, int pass) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  while (!At_End() && v.errorCount == 0) {
    if (!Read_Line(stream)) break;
    // Lines are taken singly until SECTION turns up, so the scan finds its place again whatever a
    // section reader left unread.
    if (std::strcmp(v.lineBuffer, "SECTION") != 0) continue;
    if (!Read_Code(stream) || !Read_Line(stream)) break;
    // This points into the line buffer, so it is valid only until a branch reads further.
    const char* name = v.lineBuffer;
    if (std::strcmp(name, "HEADER") == 0) {
      v.SetStatusbarText("Reading DXF HEADER Section");
      v.Storage().Blank_DXF_Common();
      Read_DXF_Header(stream);
    } else if (std::strcmp(name, "TABLES") == 0) {
      v.SetStatusbarText("Reading DXF TABLES Section");
      v.Storage().Blank_DXF_Common();
      // The second pass of a point cloud keeps the layers of the first.
      if (pass == 0) {
        Read_DXF_Tables(stream);
        Forget_Table_Names();
        Remove_Duplicate_Layers();
      } else {
        SkipRead_DXF(stream);
      }
    } else if (std::strcmp(name, "BLOCKS") == 0) {
      v.SetStatusbarText("Reading DXF BLOCKS Section");
      if (pass > 0) {
        SkipRead_DXF(stream);
        continue;
      }
      // Inserts are counted afresh for BLOCKS and again for ENTITIES, so the two counts do not add
      // up.
      m->dxfInsertCount = 0;
      v.Storage().Blank_DXF_Common();
      Read_DXF_Entities(stream, 0);
      Finish_Blocks();
    } else if (std::strcmp(name, "ENTITIES") == 0) {
      v.SetStatusbarText("Reading DXF ENTITIES Section");
      m->dxfCount = 0;
      m->dxfInsertCount = 0;
      v.Storage().Blank_DXF_Common();
      Read_DXF_Entities(stream, 1);
      // Set even when the entity read stopped on an error, so the end of the read does not count a
      // missing section as well.
      entitiesFound = 1;
    } else if (Dxf_Int(name) == 999) {
      // A 999 in place of the name is a comment: its text is passed over and the search for
      // SECTION goes on.
      Read_Line(stream);
    } else {
      SkipRead_DXF(stream);
    }
  }
}

// The DXF font is fixed for one read: its letters go at the start and the end.
void TRwdxf::Free_Letters() {
  vexa_->Model().Free_All_TTF_Letters();
  if (letters) letters->Free_TTF_Letters(0);
}

bool TRwdxf::Point_Cloud_Check() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  const bool manyLayers = m->firstLayer && m->firstLayer->next;
  // A point cloud has at most one layer, no chunk in the main list and at least one counted point.
  if (manyLayers || m->firstDXF || m->dxfPointTotal <= 0) {
    if (!v.quietMode)
      v.aka_MessageBox("This is NOT a valid point cloud file.\n\nOnly the POINT entity should be used in the file.",
                       "Reading DXF Point Cloud File", MB_ICONINFORMATION);
    return false;
  }
  m->dxfPointArray = v.Storage().Alloc_Vertex_Array(m->dxfPointTotal);
  if (!m->dxfPointArray) {
    m->dxfPointTotal = 0;
    return false;
  }
  pointCount = 0;
  m->dxfPointCloudPass = 2;
  return true;
}

// The first block in list order wins and case is ignored. A null except leaves no block out.
tag_DXF_BLOCK* TRwdxf::Find_Block(const char* name, tag_DXF_BLOCK* except) {
  for (tag_DXF_BLOCK* b = vexa_->currentModel->firstBlock; b; b = b->next)
    if (b != except && my_stricmp(b->name, name) == 0) return b;
  return nullptr;
}

void TRwdxf::Finish_Blocks() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  End_Partners();
  if (!m->firstBlock || v.errorCount) return;
  // Blocks and chunks without a layer go to "UNKNOWN".
  for (tag_DXF_BLOCK* b = m->firstBlock; b; b = b->next) {
    // The layer name travels through the shared dxfCommon, so it must be set before each lookup.
    auto unknown = [&]() {
      my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, "UNKNOWN");
      return v.Layers().Find_Layer(kLayerByName);
    };
    if (!b->layer) {
      b->layer = unknown();
      for (tag_DXF_DATA* c = b->firstDXF; c; c = c->next)
        if (!c->layer) c->layer = unknown();
    }
  }
  // The first block of a name stays.
  for (tag_DXF_BLOCK* b = m->firstBlock; b; b = b->next)
    for (tag_DXF_BLOCK* o = b->next; o;) {
      // Taken before o may be freed.
      tag_DXF_BLOCK* n = o->next;
      if (my_stricmp(o->name, b->name) == 0) {
        // o always comes after b, so the list's head is never the one removed. With blocks A, B
        // and a, the third goes.
        if (o->prev) o->prev->next = o->next;
        if (o->next) o->next->prev = o->prev;
        v.Storage().Free_DXF_Block(o);
        if (m->blockCount > 0) --m->blockCount;
      }
      o = n;
    }
  // An INSERT of a block that no other block names is dropped.
  for (tag_DXF_BLOCK* b = m->firstBlock; b; b = b->next)
    for (tag_DXF_DATA* c = b->firstDXF; c; c = c->next) {
      Dxf_Insert* ins = Dxf_Insert_Of(c);
      if (c->entityType != kDxfInsert || !ins) continue;
      // Leaving out b itself means that a block inserting itself finds no target, unless another
      // block has that name.
      if (!Find_Block(ins->blockName, b)) {
        Free_DXF_Specials(c);
        // The chunk stays in the list with type 0, which later steps do not take for an insert.
        c->entityType = 0;
        if (b->insertValue > 0) --b->insertValue;
      }
    }
  // This mode keeps its inserts as they are, so nothing is built or welded; only the duplicate and
  // unresolved entries above are gone.
  if (m->dxfToDxfMode) {
    for (tag_DXF_BLOCK* b = m->firstBlock; b; b = b->next) b->selected = 1;
    return;
  }
  // Run on both sides of BuildBlocks, and it touches only chunks that have partial meshes. Regions
  // come before it because their outlines are chained from those separate pieces.
  auto consolidate = [&] {
    for (tag_DXF_BLOCK* b = m->firstBlock; b && v.errorCount == 0; b = b->next)
      for (tag_DXF_DATA* c = b->firstDXF; c && v.errorCount == 0; c = c->next)
        if (c->dxfMesh) v.Model().Consolidate_DXF_Mesh(c);
  };
  if (v.set.dxf.dxfRegionsBodies) {
    v.SetStatusbarText("Building Regions");
    v.Dxf().Build_Regions_Bodies();
  }
  consolidate();
  v.SetStatusbarText("Building Blocks");
  BuildBlocks();
  consolidate();
  if (v.errorCount == 0)
    for (tag_DXF_BLOCK* b = m->firstBlock; b; b = b->next)
      for (tag_DXF_DATA* c = b->firstDXF; c; c = c->next) v.Geometry().Remove_Duplicates(c, kWeldExact, kKeepFreeEdges);
}

void TRwdxf::Finish_Read() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  Combine_Regions_Bodies();
  v.Storage().Put_firstDXF_In_Layers();
  // A line type counts as used only through a layer that is itself used.
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (l->used && l->lineType) l->lineType->used = 1, l->lineType->selected = 1;
  if (v.set.dxf.dxfDivide && !m->dxfToDxfMode && !m->dxfExtrude)
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
      if (l->display) Divide_MultiColor_Layer(l);
  if (m->dxfExtrude) {
    v.Storage().Free_All_Blocks();
    v.Extrude().Join_Lines_Before_Extrude(1);
  }
  // Comes last so that it sees the chunks as dividing and joining have left them.
  v.Meshops().Check_AllFaces_Edge_Vertex_Order(m->firstDXF);
}
