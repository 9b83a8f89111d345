// The core's dialog plumbing: the modal dialog runners, the system open and
// save boxes, the tool pages docked in the tool palette, and the one-line
// bridges to open dialogs and to the current work area's layer-tree window.
#pragma once

#include <cstdint>
#include <iosfwd>  // names std::string

#include "app/bridge_table.h"
#include "app/runner_table.h"
#include "platform/win32/messages.h"

class TVexaBase;
class TWinControl;
struct TLayerTreeNode;
struct tag_DXF_LAYER;

class TDialogsPart {
public:
  explicit TDialogsPart(TVexaBase& core);
  TDialogsPart(const TDialogsPart&) = delete;
  TDialogsPart& operator=(const TDialogsPart&) = delete;

  // ---- dialog runners ---------------------------------------------------------------------------
#define VEXA_DECLARE_RUNNER(name, after) int Do_##name##Dlg();
  VEXA_MODAL_RUNNERS(VEXA_DECLARE_RUNNER)
#undef VEXA_DECLARE_RUNNER
  void Do_ColorDialog(const uint8_t colour[3], uint8_t result[3]);
  int Do_BrowseDlg();
  void DemDlg_Set_DemStepCombo_ItemIndex(int index);
  void Do_All_AssignFont();
  void LayerTreeDlg_AssignFont_All();
  void aka_UpdateWindow();

  // ---- system open and save boxes ---------------------------------------------------------------
  int saveTypeChoice = 0;
  int Do_OpenFileDlg(uint32_t options, const char* filter, int filterIndex, const char* initialFolder,
                     const char* fileName, const char* title);
  // Every save box asks before it replaces a file that exists (kSaveAskReplace
  // and the caller's 0x10 say so too); only a save that asks about all its
  // files at once afterwards passes kSaveNoReplaceQuestion. A chosen name
  // without an extension (or with a bare '.') gets `defaultExtension`, when
  // given, before the question, so the question is about the file written.
  static constexpr uint32_t kSaveAskReplace = 0x2;
  static constexpr uint32_t kSaveNoReplaceQuestion = 0x40000000u;
  int Do_SaveFileDlg(uint32_t options, const char* filter, int filterIndex, const char* initialFolder,
                     const char* fileName, const char* title, const char* defaultExtension = nullptr);
  // True when path does not exist yet or the user agrees to replace it.
  bool Replace_Confirmed(const char* path);
  int Do_MySaveFileDlg(uint32_t options, const char* filter, int filterIndex, const char* initialFolder,
                       const char* fileName, const char* title);
  // The save box's type change: i is the 0-based filter now chosen.
  void SaveDlg_TypeChanged(int i, const char* openedName, std::string* shownName);

  // ---- tool pages and modeless windows ----------------------------------------------------------
  void Open_Special_Page(int type);
  void Close_Special_Pages(int closeMainPages);
  void Close_Special_Modules();
  void Open_AlwaysOn_Dialogs();
  void Close_CreateUVDlg();
  TWinControl* LayerTreeDlg_Get_Parent();
  void LayerTreeDlg_Show();
  void LayerTreeDlg_Hide();
  void LayerTreeDlg_Set_Top(int v);
  void LayerTreeDlg_Set_Left(int v);
  void LayerTreeDlg_Set_Height(int v);
  void LayerTreeDlg_LayersList_Show();
  void LayerTreeDlg_LayersTree_Hide();
  int Is_LayerEditDlg_Get_ReduceGroup_Visible();
  int Is_LayerEditDlg_Get_TriDeleteGroup_Visible();
  int Is_LayerEditDlg_Get_TriDivideGroup_Visible();
  int Is_LayerEditDlg_Get_TriFractureGroup_Visible();
  int Is_LayerEditDlg_Get_TriRelocationGroup_Visible();
  void LayerEditDlg_Set_Total_PET_Edit();
  void LayerEditDlg_Set_ShowTreeView1_Down(int down);
  void ImportDlg_Show();
  void ImportDlg_Hide();
  void ImportDlg_ResetGadgets();
  void ImportDlg_AssignFont();
  void ImportDlg_SetImportLabels();
  void MainForm_Close_Pages();
  void MainForm_SetImportMenuLabels();

  // ---- dialog bridges ---------------------------------------------------------------------------
#define VEXA_DECLARE_BRIDGE(dlg, op) void dlg##_##op();
#define VEXA_DECLARE_BRIDGE_INT(dlg, op) void dlg##_##op(int value);
  VEXA_PLAIN_BRIDGES(VEXA_DECLARE_BRIDGE)
  VEXA_INT_BRIDGES(VEXA_DECLARE_BRIDGE_INT)
#undef VEXA_DECLARE_BRIDGE
#undef VEXA_DECLARE_BRIDGE_INT
  void LayerEditDlg_ShowEditPointValues();
  void LayerEditDlg_ShowEditAdjustLayerValues();
  void LayerEditDlg_StartReducePolygons();
  void LayerEditDlg_SetReduceEdit(tag_DXF_LAYER* layer);
  void LayerNameDlg_RemoteChange(char* name);
  void OglLightsDlg_ResetMaterialsPage();
  void AvatarDlg_SetGhostFrame(int frame, int flag);
  void AvatarDlg_TreeView1MouseUp(TLayerTreeNode* node);
  int Does_AvatarDlg_Exist();
  int Is_LayerEditDlg_Covered();
  void Draw_Av_Joint();
  void Update_ComoBoxes_For_LayersList_Change();
  void LayerTreeDlg_Set_Parent(TWinControl* parent);
  int LayerTreeDlg_Get_Visible();
  void LayerTreeDlg_Set_Width(int width);
  int LayerTreeDlg_ContextSensitiveHelp(int message, HWND window);
  void LayerTreeDlg_LayersList_Hide();
  void LayerTreeDlg_LayersList_Set_Columns();
  void LayerTreeDlg_CheckLayersList();
  void LayerTreeDlg_UncheckLayersList();
  void LayerTreeDlg_InvertCheckLayersList();
  void LayerTreeDlg_LayersList_Set_Image(tag_DXF_LAYER* layer);
  // The layer chosen in the work area's layer list, or null: the layer a
  // page that works on one layer starts at.
  tag_DXF_LAYER* LayerTreeDlg_LayersList_Chosen();
  void LayerTreeDlg_LayersTree_Show();
  void LayerTreeDlg_LayersTree_SetIndent(int indent);
  void LayerTreeDlg_LayersTree_ShowButtons(bool on);
  void LayerTreeDlg_LayersTree_ShowLines(bool on);
  void LayerTreeDlg_LayersTree_FullExpand();

private:
  TVexaBase& core;
};
