// Set-up and release steps whose subsystems have not landed yet. Each keeps
// its place in the construction and shutdown order; the owning subsystem
// replaces its body.
#include <cstring>

#include "app/vexabase.h"

void TVexaBase::Init_tbBtnLocations() {}
void TVexaBase::FillDefaults_tb0_BtnLocations() {}
void TVexaBase::FillDefaults_tb1_BtnLocations() {}
void TVexaBase::FillDefaults_tb2_BtnLocations() {}
void TVexaBase::FillDefaults_tb3_BtnLocations() {}
void TVexaBase::FillDefaults_tb4_BtnLocations() {}
void TVexaBase::Set_tbBtnLocations() {}
void TVexaBase::Load_rgbChart() {}
void TVexaBase::Load_irChart() {}
void TVexaBase::Free_rgbChart() {}
void TVexaBase::Free_irChart() {}
void TVexaBase::Init_Polygon_Reduce_Legacy() {}
void TVexaBase::StopContextHelp() { helpMode = 0; }
void TVexaBase::IPC_Client_Free() {}
void TVexaBase::Uninit_HtmlHelp() {}
void TVexaBase::Save_Prefs() {}
void TVexaBase::Free_alignFaceList() {}
void TVexaBase::Free_alignEdgeConnectList() {}
void TVexaBase::Free_Av_Frames(tag_DXF_LAYER* layer) {
  if (layer) layer->avFrameCount = 0;
}
void TVexaBase::DeleteFontPaths() {}

// The joint-name tables: 82 names each; their texts come with the avatar subsystem.
namespace {
constexpr int kTagNames = 82;
}
void TVexaBase::Alloc_avTagNames() {
  avTagNamesCount = kTagNames;
  avTagNames = Alloc_Counted<char[80]>(kTagNames, "avTagNames");
}
void TVexaBase::Alloc_aw_TagNames() {
  awTagNamesCount = kTagNames;
  awTagNames = Alloc_Counted<char[80]>(kTagNames, "awTagNames");
}
void TVexaBase::Alloc_seq_TagNames() {
  seqTagNamesCount = kTagNames;
  seqTagNames = Alloc_Counted<char[80]>(kTagNames, "seqTagNames");
}
void TVexaBase::Alloc_WorldsPlayer_TagNames() {
  worldsPlayerTagNamesCount = kTagNames;
  worldsPlayerTagNames = Alloc_Counted<char[80]>(kTagNames, "WorldsPlayer_TagNames");
}
void TVexaBase::Free_avTagNames() {
  Model_Free(avTagNames);
  avTagNames = nullptr;
}
void TVexaBase::Free_aw_TagNames() {
  Model_Free(awTagNames);
  awTagNames = nullptr;
}
void TVexaBase::Free_seq_TagNames() {
  Model_Free(seqTagNames);
  seqTagNames = nullptr;
}
void TVexaBase::Free_WorldsPlayer_TagNames() {
  Model_Free(worldsPlayerTagNames);
  worldsPlayerTagNames = nullptr;
}

// The default material block as a new layer receives it.
void TVexaBase::Init_Global_LayerPrefs() {
  tag_LAYERPREFS& d = defaultLayerPrefs[0];
  d = {};
  d.colorNumber = 7;
  d.vsColor = 15;
  d.geometrySampling = 2;
  d.textureModes = 1;
  d.collision = 1;
  d.tsShader = 2;
  d.tsValues[2] = d.tsValues[3] = 1.0f;
  d.refraction = 1.0f;
  d.diffuse1 = 1.0f;
  d.dithering = 1.0f;
  for (int k = 0; k < 3; ++k) d.colorRGB[k] = colorMap[7][k] / 255.0f;
  for (int k = 0; k < 3; ++k) d.diffuseRGB[k] = d.colorRGB[k];
  defaultLayerPrefs[1] = d;
  batchLayerPrefs = d;
  batchLayerPrefs2 = d;
  std::memset(batchApply, 0, sizeof batchApply);
}

// The file layer reports the read position of its handles and buffers.
bool TVexaBase::InMem_Position(const tag_INMEM_BUFFER*, int64_t*) { return false; }
int64_t TVexaBase::Handle_Position(void*) { return 0; }
