// Set-up and release steps whose subsystems have not landed yet. Each keeps
// its place in the construction and shutdown order; the owning subsystem
// replaces its body.
#include "app/vexabase.h"

void TVexaBase::Init_tbBtnLocations() {}
void TVexaBase::FillDefaults_tb0_BtnLocations() {}
void TVexaBase::FillDefaults_tb1_BtnLocations() {}
void TVexaBase::FillDefaults_tb2_BtnLocations() {}
void TVexaBase::FillDefaults_tb3_BtnLocations() {}
void TVexaBase::FillDefaults_tb4_BtnLocations() {}
void TVexaBase::Set_tbBtnLocations() {}
void TVexaBase::Init_View_Camera(tag_VIEW_CAMERA* camera, int) {
  if (camera) *camera = {};
}
void TVexaBase::Free_Av_Frames(tag_DXF_LAYER* layer) {
  if (layer) layer->avFrameCount = 0;
}
