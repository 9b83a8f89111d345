#include "mainwindow/forms_ui.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/forms/drawpens_dialog.h"
#include "app/forms/dxfcolors_dialog.h"
#include "app/forms/prefoptions_dialog.h"
#include "app/vexabase.h"
#include "avatars/forms/avatar_dialog.h"
#include "avatars/forms/seqinout_dialog.h"
#include "edit/forms/cloud_pages.h"
#include "edit/forms/object_pages.h"
#include "edit/forms/vertex_pages.h"
#include "export/forms/export_dialog.h"
#include "extrude/forms/bitmap_3d_dialog.h"
#include "extrude/forms/bitmap_xyz_dialog.h"
#include "extrude/forms/demmult_dialog.h"
#include "extrude/forms/extrude_dialogs.h"
#include "extrude/forms/extrude_pages.h"
#include "extrude/forms/fontdir_dialog.h"
#include "extrude/forms/truetext_dialog.h"
#include "extrude/forms/stlplane_page.h"
#include "formats/animation/forms/anim_dialogs.h"
#include "formats/collada/forms/googleearth_dialog.h"
#include "formats/dxf/forms/dxf2dxf_dialog.h"
#include "formats/dxf/forms/dxfheader_dialog.h"
#include "formats/dxf/forms/dxfout_dialog.h"
#include "formats/dxf/forms/dxfsegments_dialog.h"
#include "formats/scene/forms/tsname_dialog.h"
#include "formats/terrain/forms/arcinfo_dialog.h"
#include "formats/vrml/forms/vrml_primitives_dialog.h"
#include "formats/terrain/forms/asciidem_dialog.h"
#include "formats/terrain/forms/clipdem_dialogs.h"
#include "formats/terrain/forms/demdistance_dialog.h"
#include "formats/terrain/forms/demcolors_dialog.h"
#include "formats/terrain/forms/grid_output_dialogs.h"
#include "formats/terrain/forms/meshtodem_dialog.h"
#include "formats/terrain/forms/xyz_dialog.h"
#include "geometry/forms/merge_dialog.h"
#include "io/forms/batch_dialog.h"
#include "io/forms/extensions_dialog.h"
#include "io/forms/file_type_display_dialog.h"
#include "io/forms/import_dialog.h"
#include "io/forms/multi_open_dialog.h"
#include "materials/forms/prefs_dialog.h"
#include "layers/forms/layer_forms.h"
#include "meshops/forms/modify_quads_page.h"
#include "meshops/forms/zero_area_dialog.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/screen.h"
#include "render/forms/background_dialog.h"
#include "render/forms/cameras_dialog.h"
#include "render/forms/ogllights_dialog.h"
#include "terrain/forms/dem_dialog.h"
#include "terrain/forms/demsize_dialog.h"
#include "terrain/forms/makelake_dialog.h"
#include "textures/forms/convert_color_dialog.h"
#include "textures/forms/createuv_dialog.h"
#include "textures/forms/relocate_dialog.h"
#include "textures/forms/clip_map_save_dialog.h"
#include "textures/forms/clip_map_dialog.h"
#include "textures/forms/texturedir_dialog.h"
#include "textures/forms/thumbnail_dialogs.h"
#include "ui/button_pictures.h"
#include "ui/form_registry.h"
#include "ui/main_form.h"
#include "view/forms/measure_dialog.h"
#include "view/forms/stage_dialog.h"

void Register_All_Forms() {
  Install_Button_Pictures();
  Register_Anim_Forms();
  Register_Batch_Form();
  Register_Extensions_Form();
  Register_FileTypeDisplay_Form();
  Register_MultiOpen_Form();
  Register_ArcInfoAscii_Form();
  Register_AsciiDem_Form();
  Register_BitmapTo3d_Form();
  Register_BitmapToXyz_Form();
  Register_DemMult_Form();
  Register_TrueText_Form();
  Register_FontDir_Form();
  Register_Extrude_Forms();
  Register_Extrude_Pages();
  Register_StlPlane_Page();
  Register_ClipDem_Forms();
  Register_DemDistance_Form();
  Register_DemColors_Form();
  Register_GridOutput_Forms();
  Register_MeshToDem_Form();
  Register_Dem_Form();
  Register_DemSize_Form();
  Register_MakeLake_Form();
  Register_DrawPens_Form();
  Register_Dxf2Dxf_Form();
  Register_DxfColors_Form();
  Register_DxfHeader_Form();
  Register_DxfOut_Form();
  Register_DxfSegments_Form();
  Register_Export_Form();
  Register_GoogleEarthOut_Form();
  Register_Import_Form();
  Register_Layer_Forms();
  Register_PrefOptions_Form();
  Register_Prefs_Forms();
  Register_OglLights_Form();
  Register_CreateUV_Form();
  Register_RelocateTextures_Form();
  Register_SeqInOut_Form();
  Register_Avatar_Form();
  Register_ConvertLayerColor_Form();
  Register_TextureDir_Form();
  Register_MakeClipMapObject_Form();
  Register_SaveClipMapObject_Form();
  Register_Xyz_Form();
  Register_Vertex_Pages();
  Register_ZeroArea_Form();
  Register_ModifyQuads_Form();
  Register_Object_Pages();
  Register_Cloud_Pages();
  Register_Merge_Form();
  Register_Stage_Form();
  Register_Background_Form();
  Register_Cameras_Form();
  Register_Measure_Form();
  Register_Thumbnail_Forms();
  Register_TsName_Form();
  Register_VrmlPrimitives_Form();
}

int TFormsUi::MessageBox(const char* text, const char* title, int style) {
  return Dialogs().MessageBox(text ? text : "", title ? title : "", UINT(style));
}

bool TFormsUi::OpenFileBox(const char* title, const char* filter, int* filterIndex, std::string* path) {
  std::vector<std::string> paths;
  if (!OpenFileBoxMulti(title, filter, filterIndex, nullptr, &paths) || paths.empty()) return false;
  if (path) *path = paths[0];
  return true;
}

bool TFormsUi::OpenFileBoxMulti(const char* title, const char* filter, int* filterIndex, const char* folder,
                                std::vector<std::string>* paths) {
  TFileDialogRequest req;
  req.Options = ofAllowMultiSelect;
  req.Filter = filter ? filter : "";
  req.FilterIndex = filterIndex ? *filterIndex : 1;
  req.InitialDir = folder ? folder : "";
  req.Title = title && title[0] ? title : "Open";
  TFileDialogResult out;
  if (!Dialogs().OpenFile(req, out)) return false;
  if (filterIndex) *filterIndex = out.FilterIndex;
  if (paths) {
    if (out.Files.empty() && !out.FileName.empty()) out.Files.push_back(out.FileName);
    paths->insert(paths->end(), out.Files.begin(), out.Files.end());
  }
  return true;
}

bool TFormsUi::SaveFileBox(const char* title, const char* filter, int* filterIndex, std::string* path) {
  return SaveFileBoxHooked(title, filter, filterIndex, path, nullptr, nullptr);
}

bool TFormsUi::SaveFileBoxHooked(const char* title, const char* filter, int* filterIndex, std::string* path,
                                 TypeChangeHook hook, const char* openedName) {
  TFileDialogRequest req;
  req.Filter = filter ? filter : "";
  req.FilterIndex = filterIndex ? *filterIndex : 1;
  const std::string start = path ? *path : "";
  const size_t slash = start.find_last_of('/');
  if (slash != std::string::npos) {
    req.InitialDir = start.substr(0, slash + 1);
    req.FileName = start.substr(slash + 1);
  } else {
    req.FileName = start;
  }
  req.Title = title && title[0] ? title : "Save As";
  if (hook) {
    const std::string opened = openedName ? openedName : "";
    // The hook names the file; it stays in the folder the box is in.
    req.OnTypeChange = [hook, opened](int index, std::string& name) {
      const size_t cut = name.find_last_of('/');
      std::string shown = cut == std::string::npos ? name : name.substr(cut + 1);
      hook(index - 1, opened.c_str(), &shown);
      name = (cut == std::string::npos ? std::string() : name.substr(0, cut + 1)) + shown;
    };
  }
  TFileDialogResult out;
  if (!Dialogs().SaveFile(req, out)) return false;
  if (filterIndex) *filterIndex = out.FilterIndex;
  if (path) *path = out.FileName;
  return true;
}

int TFormsUi::MonitorCount() { return Screen ? Screen->MonitorCount() : 1; }

bool TFormsUi::MonitorData(HWND window, tag_MONITOR_DATA* data) {
  if (!Screen || !data) return false;
  TMonitor mon = Screen->Monitors(0);
  // A window's handle is its control.
  if (window) mon = Screen->MonitorFromWindow(static_cast<TWinControl*>(window));
  // Forms are placed and sized by their client areas: the room left for
  // one once the window manager's frame is round it.
  const TRect r = Screen->ClientWorkArea(mon);
  *data = {r.Left, r.Right, r.Top, r.Bottom, r.Height(), r.Width(), mon.Primary ? 1 : 0};
  return true;
}

IVexaForm* TFormsUi::CreateForm(const char* name, int arg) {
  if (IVexaForm* form = MakeRegisteredForm(name, arg)) return form;
  return TVexaUi::CreateForm(name, arg);
}

// Custom colours travel as "ColorA=BBGGRR" texts, one per slot.
bool TFormsUi::ColorDialog(int* colour, std::string custom[16]) {
  if (!colour) return false;
  std::array<TColor, 16> slots{};
  for (int i = 0; i < 16 && custom; ++i) {
    const size_t eq = custom[i].find('=');
    slots[size_t(i)] = TColor(std::strtol(eq == std::string::npos ? "0" : custom[i].c_str() + eq + 1, nullptr, 16));
  }
  TColor c = *colour;
  // A cancelled box keeps the colour as it was.
  if (!Dialogs().PickColor(c, slots)) return true;
  *colour = c;
  for (int i = 0; i < 16 && custom; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "Color%c=%06X", 'A' + i, unsigned(slots[size_t(i)]) & 0xFFFFFFu);
    custom[i] = text;
  }
  return true;
}

bool TFormsUi::BrowseFolder(const char* start, std::string* folder) {
  std::string chosen;
  if (!Dialogs().BrowseFolder(start ? start : "", "Browse For Folder", chosen)) return false;
  if (folder) *folder = chosen;
  return true;
}

void TFormsUi::StatusText(const char* text) {
  if (MainForm) MainForm->Set_StatusBar1_SimpleText(text);
}
