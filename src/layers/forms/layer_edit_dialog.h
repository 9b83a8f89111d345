// The Layer Edit palette: the default page of the tool palette. Its "Layers"
// tab carries the layer buttons, the model totals and the place of one tool
// group; its "Edit" tab the vertex, outline and extrusion tool buttons, the
// edited layer and the typed vertex values.
#pragma once

#include <functional>
#include <string>

#include "layers/palette_rules.h"
#include "platform/vcl/vcl.h"
#include "ui/vexa_dialog.h"

class TVexaBase;
struct tag_DXF_LAYER;

class TLayerEditDialog : public TVexaDialog<ILayerEditDialog> {
public:
  explicit TLayerEditDialog(TComponent* owner);

  void Form_Setup();
  void FormShow();
  void PageChange();

  int ContextSensitiveHelp(int message, HWND window) override;
  void DoContextSensitiveHelp(int topic);
  void Set_All_Radio_Buttons() override;
  // After a button's command: in context-help mode the click toggled the
  // button itself, so every button takes its tool state again.
  void Help_Mode_Restore();
  void AssignFont() override;
  void SetButtonLook() override;
  void UpdateMenuItems() override;
  void SetButtonEnabledVisibleState() override;
  void Set_Button_Down_State();
  void SetPage(int page) override;
  void SetTypeEdit() override;
  void SetPointCountEdit() override;
  void ShowEditPointValues() override;
  void ClearEditPointValues() override;
  void ShowEditAdjustLayerValues() override;
  void SetEditComboBoxes() override;
  void ClearEditComboBoxes() override;
  void SetEditGridSize() override;
  void GetEditGridSize() override;
  void ReplaceEditLayer() override;
  void Set_PET_Edit() override;
  void Set_Total_PET_Edit() override;

  // The align and triangle tool groups (triangle_groups.cpp).
  void ReplaceAlignLayer() override;
  void SetAlignComboBox() override;
  void ClearAlignComboBox() override;
  void SetAlignEdits() override;
  void AlignLayersComboChange();
  void Start_Triangle_Delete() override;
  void Stop_Triangle_Delete() override;
  void TriDelete_ReplacePickLayer() override;
  void TriDelete_Accept();
  void Start_Triangle_Divide() override;
  void Stop_Triangle_Divide() override;
  void SetTriDivideComboBox() override;
  void TriDivide_ReplacePickLayer() override;
  void Start_Triangle_Fracture() override;
  void Stop_Triangle_Fracture() override;
  void TriFracture_ReplacePickLayer() override;
  // One triangle group: its box, control-name prefix, triangle tool, help
  // topic, remembered-combo slot and whether it shows the layer's counts.
  struct TTriangleGroup {
    const char *group, *prefix;
    int tool, topic, slot;
    bool counts;
  };
  void Build_Tool_Groups();
  void Show_Tool_Group(const char* shown);
  void Fill_Group_Combo(const TTriangleGroup& g);
  void Set_Group_Counts(const TTriangleGroup& g);
  void Group_Combo_Change(const TTriangleGroup& g);
  void Group_Replace_Pick_Layer(const TTriangleGroup& g);
  void Group_Start(const TTriangleGroup& g);
  void Group_Stop(const TTriangleGroup& g);
  void Group_Action(const TTriangleGroup& g, int prompt, const char* question, const char* title,
                    void (*operation)(TVexaBase&, tag_DXF_LAYER*));
  void Mark_Button_Click(int topic);
  // The Triangle Relocation group (relocation_group.cpp).
  void Build_Relocation_Group();
  void Start_Triangle_Relocation() override;
  void Stop_Triangle_Relocation() override;
  void SetTriangleRelocationComboBoxes() override;
  void TriRelocation_ReplacePickLayer() override;
  void TriRelocation_ReplaceMoveLayer() override;
  void TriRelocationComboChange(int which);
  void Relocation_Replace(int which, const tag_DXF_LAYER* id);
  void TriRelocationEditKeyPress(char& key);
  // The Reduce Polygons group (reduce_group.cpp).
  void Build_Reduce_Group();
  void Start_Reduce_Polygons_Legacy() override;
  void Stop_Reduce_Polygons_Legacy(int keep) override;
  void SetReduceComboBox() override;
  void SetReduceEdit() override;
  void PolyReduceLayer() override;
  void ReduceChange() override;
  void ReduceComboChange();
  void VertexReduce1KeyPress(char& key);
  // The kept-vertex count typed into its box becomes the target; false,
  // said, when it is out of range.
  bool Take_Typed_Reduce_Target();

  // The Adjust Layers group (adjust_group.cpp).
  void Build_Adjust_Group();
  void GetEditAdjustLayerValues();
  void AdjustLayerChange(double delta) override;
  void SetAdjustLayerControls();
  void AdjustLayerZero(bool all);
  void AdjustStepClick(int choice);
  void Adjust_Box_Ranges(int mode);
  tag_DXF_LAYER* Adjust_Pick_Layer();
  void Adjust_Refresh();
  void Adjust_Scale_Children(const tag_DXF_LAYER* pick, int axis, double delta);

  // Moves the picked vertex (or the marked group) by the deltas a vertex
  // button set, while a vertex is picked in the vertex or outline editors.
  void DoVertexTranslation() override;

  // The facts the rules read, from the core's current work area.
  TPaletteFacts Facts() const;
  void ShowTreeView1Click();
  // The typed point or adjust values put to use (Return, or the box left).
  void Take_Typed_Point();
  void MovePointEdit();
  void Take_Grid_Size();
  void EditLayersComboClick();
  void EditListComboClick();
  // The core when a click may act, or null (help mode restores the palette).
  TVexaBase* Acting_Core();
  void VertexStepClick(int choice);
  // A row of increment radios PREFIX0..PREFIX5 and the box PREFIXEdit.
  // LABEL names the box in a refusal.
  void Wire_Step_Group(const char* prefix, const char* label, std::function<void(int)> click);

  int settingUp = 0;
  int vertexStepChoice = 0;
  int adjustStepChoice = 1;
  int scaleChildren = 0;
  int rememberedCombo[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};

private:
  void Layer_Command(const char* command);
  void Apply_Rules(const std::map<std::string, TControlRule>& rules);
  void Set_Text(const char* edit, const std::string& text);
  TTabSheet* rememberedTab_ = nullptr;
};

void Register_LayerEdit_Form();
