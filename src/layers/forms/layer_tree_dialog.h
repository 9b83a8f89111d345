// The layer list and tree window of one work area: ticks layers for output
// and viewing, renames them in place, and rearranges the hierarchy by
// dragging. The hierarchy itself lives in the work area's TLayerTree; the
// window's tree control mirrors it.
#pragma once

#include <string>
#include <unordered_map>

#include "layers/layertree.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

struct tag_DXF_LAYER;
struct tag_OBJECT_DATA;

class TLayerTreeDialog : public TVexaDialog<ILayerTreeDialog>, public TLayerTreeView {
public:
  explicit TLayerTreeDialog(TComponent* owner);
  ~TLayerTreeDialog() override;

  void Form_Setup();
  void FormShow();
  void TreeChanged() override;
  void NodeChanged(const TLayerTreeNode* node) override;

  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);
  void AssignFont() override;
  void SetRememberedHeight(int value) override { height_ = value; }
  void SetRememberedWidth(int value) override { width_ = value; }
  void SetLayersList() override;
  void ClearLayersList() override;
  void CheckLayersList() override;
  void UncheckLayersList() override;
  void InvertCheckLayersList() override;
  void LayersList_Set_Image(void* layer) override;
  // The layer of the list's selected row (clicked on its name), or null.
  void* LayersList_SelectedLayer() override;

  // What the core does on the model's tree, reached through the window too.
  void MarkLayers() override;
  void LayersTree_BeginUpdate() override;
  void LayersTree_EndUpdate() override;
  void LayersTree_Clear() override;
  void Build_LayersTree() override;
  void Transfer_To_LayersTree() override;
  void LayersTree_Move_All_Nodes_To_Root() override;
  TLayerTreeNode* LayersTree_Add(TLayerTreeNode* node, const char* text) override;
  TLayerTreeNode* LayersTree_AddChild(TLayerTreeNode* node, const char* text) override;
  TLayerTreeNode* LayersTree_AddObject(TLayerTreeNode* node, void* layer) override;
  TLayerTreeNode* LayersTree_AddChildObject(TLayerTreeNode* node, void* layer) override;
  TLayerTreeNode* LayersTree_GetFirstNode() override;
  TLayerTreeNode* LayersTree_FindNode(void* name) override;
  void LayersTree_SetNodeData(void* node, void* layer) override;
  void LayersTree_SetData(void* layer) override;
  void LayersTree_UpdateLayerName(void* layer) override;
  void LayersTree_SetNames() override;
  void LayersTree_SetAvatarChildNames() override;
  void LayersTree_DeleteLayerNode(void* layer, int flag) override;
  void LayersTree_RemoveNoData() override;
  void LayersTree_RwxRemoveNoData() override;
  void LayersTree_LayerCheck() override;
  void Get_ParentForLayer_From_LayersTree() override;
  void LayersTree_Set_All_Images() override;
  void LayersTree_Set_Image(void* layer) override;
  // A text log of the nodes added between opening and closing it, and the
  // hierarchy as node texts indented one tab per level.
  void LayersTree_Open_Add_Node_Txt_File(const char* path) override;
  void LayersTree_Close_Txt_File() override;
  void LayersTree_Write_Hierarchy_Txt_File(const char* path) override;

  // Handlers, public so tests drive them as the mouse would.
  void LayersListMouseUp(TMouseButton button, int x, int y);
  void LayersListEdited(TListItem* item, String& text);
  void LayersTreeEdited(TTreeNode* node, String& text);
  void LayersTreeMouseUp(TMouseButton button, int x, int y);
  void LayersTreeMouseDown(TMouseButton button, int x, int y);
  void LayersTreeDragDrop(int x, int y);

  int clickState = 0;

private:
  TListView* List() const { return Find<TListView>("LayersList"); }
  TTreeView* Tree() const { return Find<TTreeView>("LayersTree"); }
  void Bind();
  void Bind_To(tag_OBJECT_DATA* area);
  // Runs `act` with the core's current work area set to this window's.
  template <class F>
  void InArea(F act);
  // The name a layer can bear for the text typed, or true when none (Typed_Layer_Name).
  bool Name_Refused(const String& text, std::string* safe, const tag_DXF_LAYER* layer);
  void Flip_Layer(tag_DXF_LAYER* layer);
  void After_Ticks(bool recountWhenNone);
  void Tick_All(int how);

  tag_OBJECT_DATA* area_ = nullptr;
  TLayerTree* tree_ = nullptr;
  TLayerTreeView* previousView_ = nullptr;
  int height_ = 416, width_ = 258;
  bool mirroring_ = false;
  // The control's node showing each tree node, as last mirrored.
  std::unordered_map<const TLayerTreeNode*, TTreeNode*> shownNodes_;
  // The open log of added nodes: its path and what it holds so far.
  std::string addLogPath_;
  std::string addLog_;
  void Log_Added(const TLayerTreeNode* node);
};

void Register_LayerTree_Form();
