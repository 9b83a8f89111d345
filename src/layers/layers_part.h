// The layer subsystem's routines over each work area's hierarchy, and the
// tool pages' layer choices: the layer list of the window, the tree's nodes
// and the names. The thirteen trees themselves are held by the core, which
// makes them before its other members.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "layers/out_name_rule.h"
#include "model/given_names.h"

class TVexaBase;
class TLayerCut;
class TLayerTree;
class TMy_AnsiString;
struct TLayerTreeNode;
struct tag_DXF_LAYER;
struct tag_LAYERDATA;
struct tag_OBJECT_DATA;

// Find_Layer: always a new layer of the current layer name, or the layer of
// that name when there is one; while a read runs, the layer of the name as
// given, in any letter case for a format whose names ignore it, or, for
// a record that names a layer of its own (a DXF table's), exactly as given.
enum TLayerFind : int { kNewLayer = 0, kLayerByName = 1, kLayerByExactName = 2 };
// SortLayers: sorts only, or also shows every used layer.
enum TLayerSort : int { kSortOnly = 0, kSortShowUsed = 1 };

// Free_One_Layer, Remove_Unused_Layers: the freed layer's node in the layer
// tree stays as a group node, or goes when it has no children.
enum TLayerNode : int { kKeepLayerNode = 0, kDeleteLayerNode = 1 };

class TLayersPart {
public:
  explicit TLayersPart(TVexaBase& core);
  TLayersPart(const TLayersPart&) = delete;
  TLayersPart& operator=(const TLayersPart&) = delete;

  TVexaBase& core;

  // ---- batch attributes, renaming and the layer clipboard's follow-up ----
  void Apply_Batch_Attributes(tag_DXF_LAYER* layer, int which);
  // Sorts the layers by name again after a renaming and refreshes the tree.
  void Resort_Layers_After_Rename();
  // What a paste of layers from the clipboard leaves to the mesh operations.
  void After_Paste_Layers_From_Clipboard(tag_OBJECT_DATA* source, int targetWasEmpty);

  // Replaces avatar joint names of children unless set to "Do NOT Replace" (1).
  int avatarNamesImport = 0;

  // 0..11 the work areas, 12 the spare one, -1 none.
  int Work_Area_Index(const tag_OBJECT_DATA* area) const;
  TLayerTree* LayersTree_Of(const tag_OBJECT_DATA* area);
  TLayerTree* LayersTree();

  // Whether a layer of the current work area bears the name (ignoring case).
  int Layer_Name_Taken(const char* name);
  // Gives the layer a name (at most 79 characters) and keeps the look-up right.
  void Rename_Layer(tag_DXF_LAYER* layer, const char* name);
  // The tool pages' state: the target and transfer layers of each work area,
  // and "Also Extrude Masters".
  tag_DXF_LAYER* transferTarget[13] = {};
  tag_DXF_LAYER* transferSource[13] = {};
  int transferFlag = 0;
  // The layer replacement names file last read or saved (this run only).
  char replacementNamesPath[260] = {};

  // The window's layer list refilled (or emptied), and the tool pages' layer
  // combo boxes with it.
  void LayerTreeDlg_SetLayersList();
  void LayerTreeDlg_ClearLayersList();

  void LayerTreeDlg_Build_LayersTree();
  void LayerTreeDlg_Transfer_To_LayersTree();
  void LayerTreeDlg_Get_ParentForLayer_From_LayersTree();
  TLayerTreeNode* LayerTreeDlg_LayersTree_Add(TLayerTreeNode* node, const char* name);
  TLayerTreeNode* LayerTreeDlg_LayersTree_AddChild(TLayerTreeNode* parent, const char* name);
  TLayerTreeNode* LayerTreeDlg_LayersTree_AddObject(TLayerTreeNode* node, tag_DXF_LAYER* layer);
  TLayerTreeNode* LayerTreeDlg_LayersTree_AddChildObject(TLayerTreeNode* parent, tag_DXF_LAYER* layer);
  void LayerTreeDlg_LayersTree_SetNodeData(TLayerTreeNode* node, tag_DXF_LAYER* layer);
  void LayerTreeDlg_LayersTree_SetData(tag_DXF_LAYER* layer);
  TLayerTreeNode* LayerTreeDlg_LayersTree_FindNode(const char* name);
  TLayerTreeNode* LayerTreeDlg_LayersTree_FindCopyNode(tag_OBJECT_DATA* area, const char* name);
  TLayerTreeNode* LayerTreeDlg_LayersTree_GetFirstNode();
  int LayerTreeDlg_LayersTree_GetCount();
  void LayerTreeDlg_LayersTree_UpdateLayerName(tag_DXF_LAYER* layer);
  void LayerTreeDlg_LayersTree_SetNames();
  void LayerTreeDlg_LayersTree_SetAvatarChildNames();
  // Detaches a layer being freed from its node (the model side of the window's
  // forwarder); a node with children stays as a group node.
  void LayerTree_DeleteLayerNode(tag_DXF_LAYER* layer, int deleteFlag);
  void LayerTreeDlg_LayersTree_LayerCheck();
  void LayerTreeDlg_MarkLayers();
  void LayerTreeDlg_LayersTree_RemoveNoData();
  void LayerTreeDlg_LayersTree_RwxRemoveNoData();
  void LayerTreeDlg_LayersTree_Move_All_Nodes_To_Root();
  void LayerTreeDlg_LayersTree_Clear();
  void LayerTreeDlg_LayersTree_BeginUpdate();
  void LayerTreeDlg_LayersTree_EndUpdate();
  void LayerTreeDlg_LayersTree_Set_Image(tag_DXF_LAYER* layer);
  void LayerTreeDlg_LayersTree_Set_All_Images();

  void aka_Set_Node_Data(TLayerTreeNode* node, tag_DXF_LAYER* layer);
  tag_DXF_LAYER* aka_Get_Layer_From_Node_Data(TLayerTreeNode* node);
  TLayerTreeNode* aka_Get_Parent_Node(TLayerTreeNode* node);
  TLayerTreeNode* aka_Get_Next_Node(TLayerTreeNode* node);
  TLayerTreeNode* aka_Get_NextSibling_Node(TLayerTreeNode* node);
  TLayerTreeNode* aka_Get_FirstChild_Node(TLayerTreeNode* node);
  int aka_Node_HasChildren(TLayerTreeNode* node);
  void aka_MoveTo_Node(TLayerTreeNode* node, TLayerTreeNode* destination, int mode);
  void aka_Get_Node_Text(TLayerTreeNode* node, TMy_AnsiString* text);

  // The model's layer list: making, finding, sorting, naming and freeing layers.
  tag_DXF_LAYER* Alloc_Layer();
  tag_DXF_LAYER* Find_Layer(int mode);
  // The same for a name as the file gave it, of any length: for a reader
  // whose names may not fit the current layer name.
  tag_DXF_LAYER* Find_Layer_Given(int mode, std::string_view given);
  // The names the read that runs was given (model/given_names.h).
  TGivenNames given;
  // The layer of the current work area that bears the name (ignoring case), or null.
  tag_DXF_LAYER* Layer_Bearing(const char* name);
  // The layer made for a name as the file gave it (in any letter case when
  // none was made for it exactly); outside a read, the layer bearing the
  // name the rules make of it. Null for none.
  tag_DXF_LAYER* Layer_Given(std::string_view given);
  // A name with a number of its own ("_2"), for a layer of its own: while a
  // file is read, the name as given with the number (the lookup makes the
  // layer's name of it); otherwise the name the rules make, cut to keep the
  // number. Given_Taken: whether a layer already stands for such a name.
  std::string Numbered_Given(const std::string& given, const std::string& number);
  bool Given_Taken(const std::string& numbered);
  void SortLayers(int setDisplay);
  void Assemble_Layer_Names();
  void Fix_Duplicate_Layer_Names();
  void Free_One_Layer(tag_DXF_LAYER* layer, int flag);
  void Free_All_Layers();
  void Count_displayLayers();
  void Copy_LayerPrefs(tag_LAYERDATA* source, tag_LAYERDATA* dest);
  void origLD_To_tempLD(tag_LAYERDATA* block);
  void tempLD_To_origLD(tag_LAYERDATA* block);
  void To_tempLP();
  void From_tempLP();
  void Set_OutName_Layer(tag_DXF_LAYER* layer, int maxLength, int letterStart, int caseMode, int capitalFirst,
                         int dashToUnderscore);
  void Set_All_OutName_Layer(const tag_OUTNAME_RULE& rule);
  // The shown layers a save writes under names other than their own, letter
  // case aside (their own name, then the written one): noted as the
  // writer names them, said once when the save is done.
  std::vector<std::pair<std::string, std::string>> namesWrittenOtherwise;
  void Note_Names_Written_Otherwise();
  void Say_Names_Written_Otherwise();
  // Names `layers` by `rule`, each unique among them.
  void Set_OutNames_Of(std::vector<tag_DXF_LAYER*> layers, const tag_OUTNAME_RULE& rule);
  // While a split save writes a model cut down to some layers
  // (model/layer_cut.h).
  TLayerCut* cut = nullptr;
  void Set_All_OutName_Layer(unsigned maxLength, int letterStart, int caseMode, int capitalFirst,
                             int dashToUnderscore);

private:
  void Set_Tail_OutNames_Of(const std::vector<tag_DXF_LAYER*>& layers, const tag_OUTNAME_RULE& rule);
  tag_DXF_LAYER* Find_Given_Layer(int mode, std::string_view wanted);
  tag_DXF_LAYER* Make_Layer(const char* name);
};
