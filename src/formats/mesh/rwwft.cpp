// The Wavefront service object and the OBJ read's steps: the file opened and
// its lists set up, its lines read (obj_parse.cpp), the lines that name
// groups, materials and material libraries, and what was read built
// (obj_build.cpp) once the text is closed.
#include "formats/mesh/rwwft.h"

#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "app/vexabase.h"
#include "formats/kit/mesh_common.h"
#include "formats/mesh/obj_internal.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "model/lists.h"
#include "model/mystring.h"
#include "model/names.h"

TRwwft* rwwft = nullptr;

namespace {
bool Starts(const char* text, const char* word) { return std::strncmp(text, word, std::strlen(word)) == 0; }
}  // namespace

TRwwft::TRwwft(TVexaBase* core) : vexa_(core) { lineText_[0] = 0; }

TRwwft::~TRwwft() { Release(); }

void TRwwft::Release() {
  points_.clear();
  delete uvs_;
  uvs_ = nullptr;
  delete normals_;
  normals_ = nullptr;
}

void TRwwft::Remove_Comment_From_Line(char* text) {
  if (!text) return;
  char* hash = std::strchr(text, '#');
  if (!hash) return;
  *hash = 0;
  size_t n = std::strlen(text);
  while (n > 1 && text[n - 1] == ' ') text[--n] = 0;
}

// Files with thousands of materials look each one up by name: an index of
// the names as written.
int TRwwft::Add_Material_ID(const char* name, const char* written) {
  if (!name) return -1;
  if (!written) written = name;
  try {
    const auto found = materialIndex_.find(written);
    if (found != materialIndex_.end()) return found->second;
    auto m = std::make_unique<tag_WFT_MATERIAL_ID>();
    std::memset(m->name, 0, sizeof m->name);
    m->lineEdgeBudget = m->polygonEdgeBudget = m->triangleBudget = m->largerPolygons = 0;
    my_strncpy(m->name, sizeof m->name, name, 79);
    m->written = written;
    std::string key = written;
    materials_.push_back(std::move(m));
    try {
      materialIndex_.emplace(std::move(key), int(materials_.size()) - 1);
    } catch (const std::bad_alloc&) {
      materials_.pop_back();
      throw;
    }
  } catch (const std::bad_alloc&) {
    return -1;
  }
  return int(materials_.size()) - 1;
}

int TRwwft::Is_It_Wavefront(uint64_t stream) {
  TVexaBase& v = *vexa_;
  // An OBJ file names a vertex or a material within its first lines; the
  // test reads at most its first megabyte, never the rest of a large file.
  // Most files answer within a small head, so that is read first: lines are
  // read from the start either way, and what a shorter head finds the
  // longer one finds too.
  constexpr int64_t kFirstLook = int64_t(64) << 10, kLookAt = int64_t(1) << 20;
  for (int64_t look : {kFirstLook, kLookAt}) {
    tag_INMEM_BUFFER head = {};
    v.Io().Alloc_headMemBuffer(stream, &head, look);
    if (!head.base) return 0;
    int found = 0;
    v.lastReadChar = 0;
    while (!found && v.lastReadChar != -1) {
      v.Io().Read_Ascii_Line(stream, v.lineBuffer, int(sizeof v.lineBuffer), &head);
      const char* l = v.lineBuffer;
      found = Starts(l, "v ") || Starts(l, "usemtl ") || Starts(l, "mtllib ");
    }
    const bool whole = head.size < look;
    v.Io().Free_readMemBuffer(&head);
    if (found || whole) return found;
  }
  return 0;
}

void TRwwft::Reset() {
  progressCount_ = lineCount_ = 0;
  countingOff_ = 0;
  vertexCount_ = texelCount_ = normalCount_ = 0;
  normalMissing_ = false;
  mtlNames_.clear();
  mtlMaterials_.clear();
  materials_.clear();
  materialIndex_.clear();
  layerMaterials_.clear();
  currentMaterial_ = -1;
  faceCount_ = 0;
  lowestNamed_ = INT_MAX, highestNamed_ = INT_MIN;
  missingVertexFaces_ = 0;
  largestCorners_ = 0;
  largestEdges_ = cornerTriangles_ = 0;
  groupCounter_ = 0;
  groupName_[0] = 0;
  groupNames_.assign(1, std::string());
  groupIndex_ = 0;
  Release();
  my_strcpy(materialName_, sizeof materialName_, vexa_->defaultObjectName);
  currentMaterial_ = Add_Material_ID(materialName_);
}

void TRwwft::Read_WFT_File(const char* path) {
  TVexaBase& v = *vexa_;
  if (!path || !*path) return;
  Reset();
  // Whether the model's chunks will all be this read's.
  alone_ = !v.currentModel->firstDXF;
  v.importFileKind = kKindObj;
  TReadScope file(v, path, &inBuf_);
  if (!file.Enter(kKindObj)) return;
  const uint64_t stream = file.Handle();
  Start_WFT_Read(path, stream);
  Read_WFT_Lines(stream, path);
  Mesh_Progress(v, stream, &inBuf_);
  file.Close();  // the text goes before the model is built
  Finish_WFT_Read();
}

void TRwwft::Start_WFT_Read(const char* path, uint64_t stream) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  {
    char drive[3], dir[256], name[256], ext[256];
    my_fnsplit(path, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext);
    my_sprintf(objFolder_, sizeof objFolder_, "%s%s", drive, dir);
    besideObj_.Forget();
  }
  normals_ = new (std::nothrow) TMy_VNORM_List;
  uvs_ = new (std::nothrow) TMy_UV_List;
  const char* failed = !normals_ || normals_->NoListCheck() ? "OBJ: vnList"
                       : !uvs_ || uvs_->NoListCheck()         ? "OBJ: uvList"
                                                              : nullptr;
  if (failed) {
    ++v.errorCount;
    v.Display_OutOfMemory_Msg(failed, 32);
  }
  v.Io().MyFileRewind(stream, &inBuf_);
  m->runVertexCount = m->runEdgeCount = m->runFaceCount = 0;
  v.lastReadChar = 0;
}

void TRwwft::Finish_WFT_Read() {
  TVexaBase& v = *vexa_;
  mtlNames_.clear();
  if (!v.errorCount && vertexCount_ > 0) Build_Geometry();
  if (missingVertexFaces_ && !v.errorCount) {
    char text[160];
    my_sprintf(text, sizeof text, "%lld faces name vertices that are not there; they were left out.",
               static_cast<long long>(missingVertexFaces_));
    v.aka_MessageBox(text, "Read Wavefront File", MB_ICONWARNING);
  }
  materials_.clear();
  materialIndex_.clear();
  mtlMaterials_.clear();
  besideObj_.Forget();
  Release();
}

void TRwwft::Read_Group_Line() {
  TVexaBase& v = *vexa_;
  char name[32768];
  my_strcpy(name, sizeof name, Wft_Rest_Of(lineText_, 1));
  Remove_Comment_From_Line(name);
  if (!name[0]) {
    my_sprintf(groupName_, sizeof groupName_, "%s_%03d", v.defaultObjectName, ++groupCounter_);
  } else if (std::strlen(Wft_Drop_Underscore(name)) < 80) {
    my_strcpy(groupName_, sizeof groupName_, Wft_Drop_Underscore(name));
    Check_For_Illegal_Characters(groupName_);
  }
  if (groupNames_[size_t(groupIndex_)] != groupName_) {
    try {
      groupNames_.emplace_back(groupName_);
      groupIndex_ = int(groupNames_.size()) - 1;
    } catch (const std::bad_alloc&) {
      // Faces keep the previous group; the name is only a record.
    }
  }
}

void TRwwft::Read_Usemtl_Line() {
  char name[32768];
  my_strcpy(name, sizeof name, Wft_Rest_Of(lineText_, 6));
  Remove_Comment_From_Line(name);
  Wft_Trim_Blanks(name);
  if (name[0]) {
    // A name of any length is its own material; the layer's name is made
    // from it as the layer is made.
    my_strncpy(materialName_, sizeof materialName_, Wft_Drop_Underscore(name), sizeof materialName_ - 1);
    materialName_[sizeof materialName_ - 1] = 0;
    Check_For_Illegal_Characters(materialName_);
    currentMaterial_ = Add_Material_ID(materialName_, Wft_Drop_Underscore(name));
  }
}

void TRwwft::Read_Mtllib_Line(const char* path) {
  char rest[32768];
  my_strcpy(rest, sizeof rest, Wft_Rest_Of(lineText_, 6));
  Remove_Comment_From_Line(rest);
  for (char* q = rest; *q; ++q)
    if (*q == '"') *q = ' ';
  mtlNames_.clear();
  const char* p = rest;
  while (*p) {
    while (*p == ' ') ++p;
    if (!*p) break;
    const char* s = p;
    const char* end = nullptr;
    for (const char* q = p; *q; ++q)
      if (my_strnicmp(q, ".mtl", 4) == 0 && (q[4] == ' ' || q[4] == 0)) {
        end = q + 4;
        break;
      }
    if (!end) end = s + std::strlen(s);
    mtlNames_.emplace_back(s, size_t(end - s));
    p = end;
  }
  Read_MTL_File(path);
}
