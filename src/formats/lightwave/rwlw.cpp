// The LightWave format object: its content tests and the read and write
// frames shared by the LWOB, LWO2 and LXO readers and writers.
#include "formats/lightwave/rwlw.h"

#include <cctype>
#include <cstring>

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "formats/lightwave/lw_ids.h"
#include "formats/kit/mesh_common.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "model/memory.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/storage_part.h"

TRwlw* rwlw = nullptr;

TRwlw::TRwlw(TVexaBase* core) : vexa_(core) {}

TRwlw::~TRwlw() { Release_Read_State(); }

// ---- content tests ---------------------------------------------------------------------------------

namespace {
// The FORM header and form type at the start of the stream; 0 when it is no FORM.
uint32_t Form_Type(TVexaBase& v, uint64_t stream) {
  v.Io().MyFileRewind(stream, nullptr);
  v.Io().ReadChunk_Header(stream, nullptr);
  if (v.lastReadCount != 4 || v.Io().chunkID != kIdFORM) return 0;
  v.Io().ReadChunk_ID(stream, nullptr);
  return v.lastReadCount == 4 ? v.Io().chunkID : 0;
}
}  // namespace

int TRwlw::Is_It_LightWave(uint64_t stream) {
  TVexaBase& v = *vexa_;
  modoFlag = 0;
  const uint32_t type = Form_Type(v, stream);
  if (type != kIdLWOB && type != kIdLWO2) return 0;
  objectKind = type == kIdLWOB ? 0 : 1;
  return 1;
}

int TRwlw::Is_It_Modo(uint64_t stream) {
  TVexaBase& v = *vexa_;
  modoFlag = 0;
  const uint32_t type = Form_Type(v, stream);
  bool modo = type == kIdLXOB;
  if (type == kIdLXPM) {
    // A preset is a mesh preset when a DESC chunk begins "mesh".
    for (;;) {
      v.Io().ReadChunk_Header(stream, nullptr);
      if (v.lastReadCount != 4) break;
      if (v.Io().chunkID == kIdDESC && v.Io().chunkSize >= 8) {
        char text[5] = {};
        const int64_t got = v.Io().MyFileRead(stream, text, 5, nullptr);
        v.Io().chunkSize -= uint32_t(got > 0 ? got : 0);
        text[4] = 0;
        if (got == 5 && std::strcmp(text, "mesh") == 0) {
          modo = true;
          break;
        }
      }
      v.Io().SkipChunk_Data(stream, nullptr);
    }
  }
  if (!modo) return 0;
  objectKind = 2;
  modoFlag = 1;
  return 1;
}

// ---- reading -----------------------------------------------------------------------------------------

void TRwlw::Read_LW_File(const char* path) {
  if (path && *path) Do_File_Read(path, 0);
}

void TRwlw::Read_LXO_File(const char* path) {
  if (path && *path) Do_File_Read(path, 1);
}

namespace {
// The folder above the "objects" folder of the path, or "": both separators
// count and case is ignored; the result keeps the path's own case.
void Content_Folder(const char* path, char* folder, uint64_t size) {
  folder[0] = 0;
  const size_t n = std::strlen(path);
  for (size_t i = 0; i + 9 <= n && i < 259; ++i) {
    const char a = path[i], b = path[i + 8];
    if ((a != '/' && a != '\\') || (b != '/' && b != '\\')) continue;
    if (my_strnicmp(path + i + 1, "objects", 7) != 0) continue;
    my_strncpy(folder, size, path, i + 1);
    folder[i + 1] = 0;
    return;
  }
}

// The path up to its last folder separator, with it.
void Object_Folder(const char* path, char* folder, uint64_t size) {
  folder[0] = 0;
  const char* cut = nullptr;
  for (const char* p = path; *p; ++p)
    if (*p == '/' || *p == '\\') cut = p;
  if (cut && uint64_t(cut - path + 1) < size) {
    my_strncpy(folder, size, path, uint64_t(cut - path + 1));
    folder[cut - path + 1] = 0;
  }
}
}  // namespace

void TRwlw::Do_File_Read(const char* path, int modo) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  modoFlag = 0;
  TReadScope file(v, path, &inputBuffer_);
  if (!file.Enter(modo ? kKindModo : kKindLightWave)) return;
  // The test has told a MODO file from a LightWave one.
  v.SetStatusbarText(objectKind == 2 ? "Reading MODO File" : "Reading LightWave File");
  // The polygon builder takes its per-format rules from the file kind.
  v.importFileKind = objectKind == 2 ? kKindModo : kKindLightWave;
  v.lwoVertexTexture = 0;
  v.Storage().Free_polyVertexs();
  if (m->lwFaces) v.Storage().Free_All_LW_Faces();
  // An "Add" keeps the layers that were there; a failure takes only the new ones.
  tag_DXF_LAYER* lastKept = m->lastLayer;

  if (objectKind == 0) {
    Read_LWOB(file.Handle());
  } else {
    Content_Folder(path, contentFolder, sizeof contentFolder);
    Object_Folder(path, objectFolder, sizeof objectFolder);
    Read_LWO2_LXOB(file.Handle());
    // The items' texts live in the file buffer: place the layers before it goes.
    Run_Modo_Placement(lastKept);
  }
  v.DisplayPercentRead_CheckAbort(reinterpret_cast<void*>(uintptr_t(file.Handle())), &inputBuffer_);
  file.Close();
  if (v.errorCount == 0) v.Layers().Fix_Duplicate_Layer_Names();
  // A Modo file's items nest: the layer tree takes their hierarchy.
  if (v.errorCount == 0 && modoFlag && m->layerTreeDlg) v.Layers().LayerTreeDlg_Transfer_To_LayersTree();
  Release_Read_State();
  if (v.errorCount) Mesh_Discard_Failed_Read(v, lastKept);
  if (m->firstDXF) {
    v.Model().Set_DXF_Pens_After_Read();
    v.Meshops().Check_AllFaces_Edge_Vertex_Order(m->firstDXF);
  }
  if (v.errorCount == 0) m->readAsType = objectKind == 0 ? kOutLightWave1 : objectKind == 1 ? kOutLightWave2 : kOutModo;
}

void TRwlw::Release_Read_State() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (m) {
    v.Storage().Free_polyVertexs();
    // Every polygon may have been taken out of the list, not its block.
    if (m->lwFaces || m->lwFacesBlock) v.Storage().Free_All_LW_Faces();
  }
  v.Io().Free_readMemBuffer(&inputBuffer_);
  Model_Free(pointsBuffer_);
  pointsBuffer_ = nullptr;
  pointsBufferCount_ = 0;
  Model_Free(channelNameList_);
  channelNameList_ = nullptr;
  channelNameCount_ = 0;
  Free_TagsList();
  tagsCount_ = 0;
  Free_SurfData();
  Free_All_Vmap_Vmad();
  Free_All_ItemLists();
  Free_ClipList();
  clipCount_ = 0;
  Free_Pols2List();
  ownedTexts_.clear();
  v.lwoVertexTexture = 0;
  if (m) v.Storage().Clear_PF_Data();
}

// ---- writing -----------------------------------------------------------------------------------------

void TRwlw::Write_LW_File(const char* path, tag_DXF_DATA* first) {
  if (!path || !*path || !first) return;
  modoFlag = 0;
  Do_File_Write(path, first);
}

void TRwlw::Write_LXO_File(const char* path, tag_DXF_DATA* first) {
  if (!path || !*path || !first) return;
  modoFlag = 1;
  Do_File_Write(path, first);
}

void TRwlw::Do_File_Write(const char* path, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!path || !*path || !first) return;
  oneObjectMode_ = 0;
  oneLayerPerFile = 0;
  v.errorCount = 0;
  v.lastWriteResult = 0;
  cloudColorOutput_ = !m->demActive && v.set.out.savePointCloud && v.set.out.vColorDivide ? v.Io().Setup_Cloud_Color_Output(first) : 0;
  v.Meshops().Check_Split_DXF_Data(first);
  if (!v.errorCount) {
    v.Storage().Get_Layer_Totals(first);
    if (cloudColorOutput_) v.Io().Get_Cloud_Color_Layer_Totals();
    v.Layers().Set_All_OutName_Layer({.maxLength = 79, .capitalFirst = true});
    if (v.set.out.outputType == kOutLightWave2 || modoFlag) {
      // The writer may move the centre point while it writes; it comes back.
      double centre[3];
      std::memcpy(centre, m->outputCentre, sizeof centre);
      Write_LW2_LXO_File(path, first);
      std::memcpy(m->outputCentre, centre, sizeof centre);
    } else {
      Write_LW1_File(path, first);
      if (v.errorCount && !v.set.out.writeOneLayerPerFile && oneLayerPerFile) Write_LW1_Per_Layer(path, first);
    }
  }
  if (cloudColorOutput_) {
    v.Io().Cleanup_Cloud_Color_Output();
    cloudColorOutput_ = 0;
  }
}

// One LWOB file per layer, named after the file and the layer; only the
// file name is lower-cased, so the folder stays the one the user chose.
void TRwlw::Write_LW1_Per_Layer(const char* path, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  char drive[3], dir[256], name[256], ext[256];
  my_fnsplit(path, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext);
  std::vector<tag_DXF_LAYER*> wasOn;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    if (l->display) {
      wasOn.push_back(l);
      l->display = 0;
    }
  int failures = 0;
  for (tag_DXF_LAYER* l : wasOn) {
    l->display = 1;
    char fileName[256], full[260];
    my_sprintf(fileName, sizeof fileName, "%s-%s%s", name, l->outName, ext);
    for (char* p = fileName; *p; ++p) *p = char(std::tolower(static_cast<unsigned char>(*p)));
    if (my_fnmerge(full, sizeof full, drive, dir, fileName, "")) {
      Write_LW1_File(full, first);
      if (v.errorCount) ++failures;
    } else {
      ++failures;
    }
    l->display = 0;
  }
  for (tag_DXF_LAYER* l : wasOn) l->display = 1;
  v.errorCount = failures;
}
