/*
 * Builds and runs two docked pages of the vertex tools from one class template: one paints the
 * colours of picked cloud vertices, the other deletes marked ones. Paints() chooses between them
 * wherever layout, help or the OK action differ. Controls are made from tables and found again by
 * name, so a name in a table must match its later lookups. The pages hold little state of their
 * own: layer, pick tool, counts and colours live in the model and the core object, and the Set and
 * Show methods copy them into the controls. Leaving stops vertex editing and raises a close
 * request.
 */
#include "edit/forms/cloud_pages.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "app/dialogs_part.h"
#include "app/tool_commands_part.h"
#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "edit/edit_part.h"
#include "io/forms/form_common.h"
#include "mainwindow/mainwindow_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/formbuild.h"
#include "platform/vcl/stdctrls.h"
#include "ui/form_registry.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/my_font.h"
#include "ui/ui_part.h"
#include "ui/wrappers.h"
#include "view/view_part.h"

namespace {
constexpr int kCloudPageWidth = 270, kCloudPageHeight = 680;

// One colour swatch: the control's name, the text beside it and the row of the core's colorMap
// that it shows and edits.
struct TCloudPanel {
  const char* panel;
  const char* label;
  int entry;
};
// The colours the view draws the picking in.
const TCloudPanel kCloudDisplayPanels[] = {
    {"FirstPickVert_Panel", "First Vertex", 319},   {"MultiPickVerts_Panel", "Multi_Pick Vertices", 320},
    {"NotPickedVerts_Panel", "Not_Picked Vertices", 321}, {"Fill_Panel", "Poly Fill", 322},
    {"Lines_Panel", "Lines", 324},                  {"PickedLines_Panel", "Picked Lines", 325},
    {"OtherLines_Panel", "Other Lines", 326},        {"DragBox_Panel", "Drag Box", 329},
    {"Lasso_Panel", "Lasso", 330},
};
// Indexed by the area's vertexPickType, 0 to 5. The radio group sets only 0, 2 and 3, but
// SetTypeEdit can show the text of each of the six.
const char* const kCloudTypeTexts[6] = {"Pick Vertex: First",  "Pick Vertex: Connected",  "Pick Vertex: Anywhere",
                                        "Pick Vertex: Erase",  "Pick Vertex: Clear All", "Pick Vertex: Switch First"};
// From the radio item to the pick type: item 1 (Anywhere) gives type 2, item 2 (Erase) gives type
// 3. SetTypeEdit holds the reverse mapping, so the two must change together.
const int kCloudPickTypes[3] = {0, 2, 3};

// Help topics by control name, consulted for the painting page only. The colour panels are not in
// it; ContextSensitiveHelp matches those by window handle.
const TFormTopic kPaintTopics[] = {
    {"VertexCount_Cloud", 1768}, {"VertexCount_Lines", 1769}, {"VertexCount_Polys", 1770}, {"LayersCombo", 1771},
    {"PointX", 1772},            {"PointY", 1772},            {"PointZ", 1772},            {"TypeEdit", 1777},
    {"PointCountEdit", 1778},
};

// Without a shared dialog font the form keeps the font it already has.
void Cloud_Font(TForm* form) {
  if (vexa && vexa->dialogFont && vexa->dialogFont->font) form->Font()->Assign(*vexa->dialogFont->font);
}

}  // namespace

IVexaForm* Make_VertexColors_Form(int) { return new TVertexColorsDialog(Application); }
IVexaForm* Make_DeleteCloudVerts_Form(int) { return new TDeleteCloudVertsDialog(Application); }

// The mode is the model's toolMode under which this page works; the layer methods do nothing, or
// list nothing, while the model is in another mode.
template <class I>
TCloudPointsPage<I>::TCloudPointsPage(TComponent* owner, int mode) : TVexaDialog<I>(owner), mode_(mode) {
  // The base class depends on the template argument, so its members are not found by bare name;
  // calling through a plain TForm pointer avoids writing this-> each time.
  TForm* f = this;
  TVexaBase* v = vexa;
  const bool paints = Paints();
  f->SetName(paints ? "VertexColorsDialog" : "DeleteCloudVertsDialog");
  f->SetCaption(paints ? "Vertex Colors" : "Delete Cloud Vertices");
  f->SetBorderStyle(bsNone);
  f->SetBorderIcons(0);
  f->SetBounds(0, 0, kCloudPageWidth, kCloudPageHeight);
  f->ShowHint = true;
  // The layouts differ only from the colour group down. It starts at 324 and is 300 high when
  // painting, ending at 624 just above the buttons at 628; otherwise it is 200 high and ends at
  // 524, above the buttons at 530.
  BuildControls(f, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, kCloudPageWidth, kCloudPageHeight},
      {ckComboBox, "LayersCombo", "", "", "MasterPanel", 8, 6, 254, 21},
      {ckLabel, "VerticesLabel", "Vertices", "", "MasterPanel", 8, 34, 60, 16},
      {ckLabel, "CloudLabel", "Cloud", "", "MasterPanel", 70, 34, 60, 16},
      {ckLabel, "LinesLabel", "Lines", "", "MasterPanel", 134, 34, 60, 16},
      {ckLabel, "PolygonsLabel", "Polygons", "", "MasterPanel", 198, 34, 64, 16},
      {ckEdit, "VertexCount_Cloud", "", "Number of vertices on layer", "MasterPanel", 70, 52, 60, 21},
      {ckEdit, "VertexCount_Lines", "", "Number of vertices on layer", "MasterPanel", 134, 52, 60, 21},
      {ckEdit, "VertexCount_Polys", "", "Number of vertices on layer", "MasterPanel", 198, 52, 64, 21},
      {ckLabel, "XLabel", "X", "", "MasterPanel", 8, 82, 14, 16},
      {ckLabel, "YLabel", "Y", "", "MasterPanel", 8, 106, 14, 16},
      {ckLabel, "ZLabel", "Z", "", "MasterPanel", 8, 130, 14, 16},
      {ckEdit, "PointX", "", "X Coordinate", "MasterPanel", 26, 80, 236, 21},
      {ckEdit, "PointY", "", "Y Coordinate", "MasterPanel", 26, 104, 236, 21},
      {ckEdit, "PointZ", "", "Z Coordinate", "MasterPanel", 26, 128, 236, 21},
      {ckEdit, "TypeEdit", "", "", "MasterPanel", 8, 154, 164, 21},
      {ckEdit, "PointCountEdit", "", paints ? "Number of vertices selected" : "", "MasterPanel", 178, 154, 84, 21},
      {ckRadioGroup, "PickModeGroup", "Pick Mode", "", "MasterPanel", 8, 180, 254, 70},
      {ckRadioGroup, "PickTypeGroup", "Pick Type", "", "MasterPanel", 8, 252, 254, 70},
      {ckGroupBox, "ColorGroup", "Click On Panel To Change Color", "", "MasterPanel", 8, 324, 254, paints ? 300 : 200},
      {ckSpeedButton, "PickSolidWire", "Edited Wire", "Display selected layer as solid or wireframe", "MasterPanel", 8,
       paints ? 628 : 530, 120, 22},
      {ckSpeedButton, "OtherSolidWire", "Others Wire", "Display other layers as solid or wireframe", "MasterPanel",
       140, paints ? 628 : 530, 120, 22},
      {ckSpeedButton, "OK", "", paints ? "Keep the new colours and close this page" :
                                         "Delete the marked vertices and close this page", "MasterPanel", 8,
       paints ? 652 : 560, 60, 26},
      {ckSpeedButton, "Cancel", "", "", "MasterPanel", 74, paints ? 652 : 560, 60, 26},
      {ckSpeedButton, "Help", "", "", "MasterPanel", 140, paints ? 652 : 560, 60, 26},
  });
  // Nine rows of 20 leave y at 198. The painting rows below then start at 200, 225, 250 and 275,
  // and the last ends at 297, inside the group's height of 300. Another swatch row needs a taller
  // group.
  int y = 18;
  for (const TCloudPanel& p : kCloudDisplayPanels) {
    // Held in a named string because the table entry takes only a pointer to its characters, which
    // must stay valid during the BuildControls call.
    const std::string label = std::string(p.panel) + "Label";
    BuildControls(f, {{ckPanel, p.panel, "", "Click on panel to change its color", "ColorGroup", 8, y, 28, 17},
                      {ckLabel, label.c_str(), p.label, "", "ColorGroup", 44, y + 1, 200, 16}});
    y += 20;
  }
  if (paints) {
    const char* hint = "Click this button to change Vertex Color of selected vertices";
    BuildControls(f, {
        {ckPanel, "Color1_Panel", "", "Click on panel to change its color", "ColorGroup", 8, y + 2, 24, 22},
        {ckSpeedButton, "UseColor1", "Use 1", hint, "ColorGroup", 36, y + 2, 80, 22},
        {ckPanel, "Color2_Panel", "", "Click on panel to change its color", "ColorGroup", 128, y + 2, 24, 22},
        {ckSpeedButton, "UseColor2", "Use 2", hint, "ColorGroup", 156, y + 2, 80, 22},
        {ckPanel, "Color3_Panel", "", "Click on panel to change its color", "ColorGroup", 8, y + 27, 24, 22},
        {ckSpeedButton, "UseColor3", "Use 3", hint, "ColorGroup", 36, y + 27, 80, 22},
        {ckPanel, "Color4_Panel", "", "Click on panel to change its color", "ColorGroup", 128, y + 27, 24, 22},
        {ckSpeedButton, "UseColor4", "Use 4", hint, "ColorGroup", 156, y + 27, 80, 22},
        {ckPanel, "UseFirst_Panel", "", "Click on panel to change its color", "ColorGroup", 8, y + 52, 24, 22},
        {ckSpeedButton, "UseFirstColor", "Use First Vertex", hint, "ColorGroup", 36, y + 52, 200, 22},
        {ckSpeedButton, "Undo", "Undo", "Undo restores selected vertices to their original color", "ColorGroup", 36,
         y + 77, 200, 22},
    });
  }
  // Hidden rather than left out, because SetButtonLook and Set_All_Radio_Buttons look these
  // buttons up by name on both pages and use the result without a test.
  this->template Find<TControl>("OtherSolidWire")->SetVisible(false);
  this->template Find<TControl>("Help")->SetVisible(false);
  // The picked vertex's place is shown, not asked.
  for (const char* e : {"VertexCount_Cloud", "VertexCount_Lines", "VertexCount_Polys", "TypeEdit", "PointCountEdit",
                        "PointX", "PointY", "PointZ"})
    this->template Find<TEdit>(e)->SetReadOnly(true);
  auto* combo = this->template Find<TComboBox>("LayersCombo");
  combo->SetStyle(csDropDownList);
  combo->DropDownCount = 28;
  combo->OnChange = [this](TObject*) { LayersComboClick(); };
  auto* modes = this->template Find<TRadioGroup>("PickModeGroup");
  for (const char* item : {"Single Vertex", "Drag Box", "Lasso"}) modes->Items()->Add(item);
  modes->OnClick = [this, v, modes, paints](TObject*) {
    if (paints && v->helpMode) {
      v->Ui().MainForm_DoContextSensitiveHelp(kTopicCloudPaintModes);
      Set_All_Radio_Buttons();
      return;
    }
    // An empty selection (-1) counts as item 0, Single Vertex.
    const int at = std::clamp(modes->ItemIndex(), 0, 2);
    // Lasso picking is drawn and finished by the view's lasso.
    v->currentModel->dragBoxState = at;
    v->MainWindow().vertexLassoPickMode = at;
    // A box drag begun in the previous mode is dropped.
    v->View().dragBoxActive = 0;
    SetTypeEdit();
  };
  auto* types = this->template Find<TRadioGroup>("PickTypeGroup");
  for (const char* item : {"First Vertex (Ctrl + F)", "Anywhere (Ctrl + A)", "Erase (Ctrl + E)"}) types->Items()->Add(item);
  types->OnClick = [this, v, types, paints](TObject*) {
    if (paints && v->helpMode) {
      v->Ui().MainForm_DoContextSensitiveHelp(kTopicCloudPaintTypes);
      Set_All_Radio_Buttons();
      return;
    }
    // While the page itself sets the radio item, the handler must not write a pick type back.
    if (updating) return;
    v->AreaUi().vertexPickType = kCloudPickTypes[std::clamp(types->ItemIndex(), 0, 2)];
    // Stops SetTypeEdit at its text, so it does not set the radio group again from inside that
    // group's own click.
    updating = 1;
    SetTypeEdit();
    updating = 0;
  };
  // The handlers outlive this constructor and keep the bare name pointer, so pass only string
  // literals or names from the static table, never a temporary string's characters.
  auto panel = [this, v, paints](const char* name, int entry) {
    this->template Find<TPanel>(name)->OnClick = [this, v, name, entry, paints](TObject*) {
      if (v->helpMode) {
        v->Ui().MainForm_DoContextSensitiveHelp(paints ? 1775 : 1090);
        return;
      }
      if (v->customiseMode) return;
      Pick_Color(name, entry);
      // Only rows 319 to 326 cause a redraw. The drag box (329), the lasso (330), the presets (331
      // to 334) and the first vertex's colour (0) just change their panel.
      if (entry >= 319 && entry <= 326) v->View().Draw_Mesh();
    };
  };
  for (const TCloudPanel& p : kCloudDisplayPanels) panel(p.panel, p.entry);
  if (paints) {
    const char* presets[4] = {"Color1_Panel", "Color2_Panel", "Color3_Panel", "Color4_Panel"};
    // The four presets are rows 331 to 334 of the colour map. Entry 0 is no row: it stands for the
    // page's own firstColour.
    for (int i = 0; i < 4; ++i) panel(presets[i], 331 + i);
    panel("UseFirst_Panel", 0);
    auto use = [this, v](const char* name, int entry, int topic) {
      this->template Find<TSpeedButton>(name)->OnClick = [this, v, entry, topic](TObject*) {
        if (!Help_Takes_Click(*v, topic)) Change_Vertex_Colors(entry);
      };
    };
    const char* uses[4] = {"UseColor1", "UseColor2", "UseColor3", "UseColor4"};
    for (int i = 0; i < 4; ++i) use(uses[i], 331 + i, 1776);
    use("UseFirstColor", 0, 1776);
    // Entry -1 asks for the undo colours instead of a new colour.
    use("Undo", -1, 1779);
  }
  for (const char* t : {"PickSolidWire", "OtherSolidWire"}) {
    auto* b = this->template Find<TSpeedButton>(t);
    // Each button is alone in its own group and may be up, so it works as an independent on-off
    // switch; with one shared group number, pressing one would release the other.
    b->SetGroupIndex(std::string(t) == "PickSolidWire" ? 11 : 12);
    b->SetAllowAllUp(true);
    const bool pick = std::string(t) == "PickSolidWire";
    b->OnClick = [this, v, pick](TObject*) {
      if (pick)
        v->Commands().Cm_Edit_Pick_Solid_Wire();
      else
        v->Commands().Cm_Edit_Other_Solid_Wire();
      // The click has already moved the button, so in help mode its down state is read back from
      // the model.
      if (v->helpMode) Set_All_Radio_Buttons();
    };
  }
  this->template Find<TSpeedButton>("OK")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicOk)) OKClick();
  };
  this->template Find<TSpeedButton>("Cancel")->OnClick = [this, v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicCancel)) CancelClick();
  };
  Escape_Presses(f, this->template Find<TSpeedButton>("Cancel"));
  // Must come last: it fills the controls by name, so all of them have to exist.
  Form_Setup();
}

// Brings the controls in step with the model when the page opens: first the layer list and its
// counts, then the pick settings, colours and looks.
template <class I>
void TCloudPointsPage<I>::Form_Setup() {
  TVexaBase* v = vexa;
  // Held for the whole setup, so that filling the controls neither changes the pick type nor makes
  // SetTypeEdit set the radio group.
  updating = 1;
  v->errorCount = v->viewAbort = 0;
  // The button that switches this is hidden here, so the page starts with it off.
  v->currentModel->otherLayersWire = 0;
  SetLayersComboBox();
  Set_PET_Counts();
  this->template Find<TRadioGroup>("PickModeGroup")->SetItemIndex(0);
  this->template Find<TRadioGroup>("PickTypeGroup")->SetItemIndex(0);
  SetTypeEdit();
  SetPointCountEdit();
  // Shown until a picked cloud vertex that has a colour replaces it in ShowPointValues.
  firstColour[0] = 153, firstColour[1] = 102, firstColour[2] = 76;
  Display_Color_Panels();
  Set_All_Radio_Buttons();
  AssignFont();
  SetButtonLook();
  updating = 0;
}

// Fills the combo and listed_ side by side, so a combo index is also the index into listed_.
// Unused layers are skipped: with layers A, B (unused) and C, C is item 1. Outside this page's
// tool mode both stay empty and layerIndex is -1.
template <class I>
void TCloudPointsPage<I>::SetLayersComboBox() {
  tag_OBJECT_DATA* m = vexa->currentModel;
  auto* combo = this->template Find<TComboBox>("LayersCombo");
  combo->Clear();
  listed_.clear();
  layerIndex = -1;
  if (m->toolMode == mode_)
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
      if (!l->used) continue;
      if (l == m->editLayer) layerIndex = int(listed_.size());
      combo->Items()->Add(l->name);
      listed_.push_back(l);
    }
  combo->SetItemIndex(layerIndex);
}

// Empties the combo together with listed_, which holds plain pointers to the model's layers;
// clearing only one would break their shared indexing.
template <class I>
void TCloudPointsPage<I>::ClearLayersComboBox() {
  this->template Find<TComboBox>("LayersCombo")->Clear();
  listed_.clear();
  layerIndex = -1;
}

// Makes the chosen layer the edited one and starts picking afresh on it. ReplaceLayer calls it
// too, so the index is read from the combo rather than passed in.
template <class I>
void TCloudPointsPage<I>::LayersComboClick() {
  TVexaBase* v = vexa;
  tag_OBJECT_DATA* m = v->currentModel;
  if (v->helpMode) {
    Set_All_Radio_Buttons();
    return;
  }
  if (m->toolMode != mode_) return;
  ClearPointValues();
  // Both the layer being left and the one being entered are marked, since both may be drawn
  // differently once the edited layer changes.
  if (m->editLayer) m->editLayer->listDirty = 1;
  m->displayListsDirty = 2;
  layerIndex = this->template Find<TComboBox>("LayersCombo")->ItemIndex();
  // With nothing chosen (-1) the edited layer stays, though the pick is still reset below.
  if (layerIndex >= 0 && layerIndex < int(listed_.size())) {
    m->editLayer = listed_[size_t(layerIndex)];
    m->editLayer->listDirty = 1;
  }
  Set_PET_Counts();
  m->pickTool = 1;
  v->AreaUi().vertexPickType = 0;
  v->SetCursor_WindowDefault();
  // The pick belongs to the previous layer: its chunk, vertex pointers, counts and markers go
  // together, or later steps would act on vertices of a layer no longer edited. This precedes
  // SetPointCountEdit, which prints pickCount.
  m->editChunk = nullptr;
  m->pickedVertex = m->pickedVertex2 = nullptr;
  m->pickState = m->groupPicked = m->pickCount = 0;
  v->Model().Zero_Point_pointMarkers();
  v->Model().Zero_Point_edgeMarkers();
  SetPointCountEdit();
  SetTypeEdit();
  v->View().Draw_Mesh();
  v->MainForm_UpdateMenuItems();
}

// Follows a layer picked elsewhere into the combo. Nothing happens when it is already the edited
// layer or is not in the list, as an unused layer would not be.
template <class I>
void TCloudPointsPage<I>::ReplaceLayer() {
  TVexaBase* v = vexa;
  tag_OBJECT_DATA* m = v->currentModel;
  if (!m->pickLayer || m->toolMode != mode_ || v->Dialogs().Is_LayerEditDlg_Covered() || m->pickLayer == m->editLayer) return;
  const auto at = std::find(listed_.begin(), listed_.end(), m->pickLayer);
  if (at == listed_.end()) return;
  layerIndex = int(at - listed_.begin());
  // The combo must be set first, because LayersComboClick takes the layer from its index.
  this->template Find<TComboBox>("LayersCombo")->SetItemIndex(layerIndex);
  LayersComboClick();
}

// A total of zero shows as an empty box, and so do all three when no layer is edited.
template <class I>
void TCloudPointsPage<I>::Set_PET_Counts() {
  const tag_DXF_LAYER* l = vexa->currentModel->editLayer;
  const int totals[3] = {l ? l->cloudVertexTotal : 0, l ? l->lineVertexTotal : 0, l ? l->meshVertexTotal : 0};
  const char* boxes[3] = {"VertexCount_Cloud", "VertexCount_Lines", "VertexCount_Polys"};
  for (int k = 0; k < 3; ++k)
    this->template Find<TEdit>(boxes[k])->SetText(totals[k] ? std::to_string(totals[k]).c_str() : "");
}

// Shows the current pick type as text and, unless updating is set, moves the radio group to match,
// so a type changed outside the group also shows there. The box is blank while pickTool is not 1.
template <class I>
void TCloudPointsPage<I>::SetTypeEdit() {
  TVexaBase* v = vexa;
  const tag_OBJECT_DATA* m = v->currentModel;
  auto* box = this->template Find<TEdit>("TypeEdit");
  if (m->pickTool != 1) {
    box->SetText("");
    return;
  }
  const int type = v->AreaUi().vertexPickType;
  box->SetText(type >= 0 && type <= 5 ? kCloudTypeTexts[type] : ".");
  if (updating) return;
  // Types 1, 4 and 5 have no radio item; for them the group keeps its selection and only the text
  // changes.
  const int item = type == 0 ? 0 : type == 2 ? 1 : type == 3 ? 2 : -1;
  if (item < 0) return;
  updating = 1;
  this->template Find<TRadioGroup>("PickTypeGroup")->SetItemIndex(item);
  updating = 0;
}

template <class I>
void TCloudPointsPage<I>::SetPointCountEdit() {
  this->template Find<TEdit>("PointCountEdit")->SetText(("P: " + std::to_string(vexa->currentModel->pickCount)).c_str());
}

template <class I>
void TCloudPointsPage<I>::ClearPointValues() {
  for (const char* e : {"PointX", "PointY", "PointZ"}) this->template Find<TEdit>(e)->SetText("");
}

// Shows the picked vertex's coordinates and, when painting, takes its cloud colour as the "Use
// First Vertex" colour. Without a pick the boxes are emptied but firstColour is kept.
template <class I>
void TCloudPointsPage<I>::ShowPointValues() {
  TVexaBase* v = vexa;
  const tag_OBJECT_DATA* m = v->currentModel;
  const tag_DXF_DATA* c = m->editChunk;
  if (!m->pickState || !c || !m->pickedVertex) {
    ClearPointValues();
    return;
  }
  const double xyz[3] = {m->pickedVertex->x, m->pickedVertex->y, m->pickedVertex->z};
  const char* edits[3] = {"PointX", "PointY", "PointZ"};
  char text[64];
  for (int k = 0; k < 3; ++k) {
    // Fifteen significant digits keep decimal input readable: 0.1 shows as 0.1, where seventeen
    // would give 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.15g", xyz[k]);
    this->template Find<TEdit>(edits[k])->SetText(text);
  }
  if (!Paints()) return;
  const int index = v->Edit().VertexEdit().pickedIndex;
  // The colour array may be absent or shorter than the index, so both are checked; a vertex
  // without a colour leaves the earlier firstColour in place.
  if (c->cloudColors && index >= 0 && index < c->cloudColorCount)
    if (const tag_CLOUD_COLOR_RGB* k = Get_Cloud_Color(c->cloudColors, index)) {
      firstColour[0] = uint8_t(my_change_float_to_256_int(k->r));
      firstColour[1] = uint8_t(my_change_float_to_256_int(k->g));
      firstColour[2] = uint8_t(my_change_float_to_256_int(k->b));
      Do_RGB_Panel("UseFirst_Panel", 0);
    }
}

template <class I>
void TCloudPointsPage<I>::Do_RGB_Panel(const char* panel, int entry) {
  auto* p = this->template Find<TPanel>(panel);
  if (!p) return;
  // Entry 0 is tested before the clamp, which would otherwise turn it into row 319.
  const uint8_t* rgb = entry == 0 ? firstColour : vexa->colorMap[std::clamp(entry, 319, 334)];
  // Red goes in the lowest byte: the starting colour 153, 102, 76 gives 153 + 26112 + 4980736 =
  // 5007001.
  p->SetColor(TColor(rgb[0] + rgb[1] * 256 + rgb[2] * 65536));
}

template <class I>
void TCloudPointsPage<I>::Display_Color_Panels() {
  for (const TCloudPanel& p : kCloudDisplayPanels) Do_RGB_Panel(p.panel, p.entry);
  if (!Paints()) return;
  const char* presets[4] = {"Color1_Panel", "Color2_Panel", "Color3_Panel", "Color4_Panel"};
  for (int i = 0; i < 4; ++i) Do_RGB_Panel(presets[i], 331 + i);
  Do_RGB_Panel("UseFirst_Panel", 0);
}

// Edits the colour where it is stored. A map row belongs to the core object, so a display colour
// changed on one page also holds for the other; firstColour belongs to this page alone.
template <class I>
void TCloudPointsPage<I>::Pick_Color(const char* panel, int entry) {
  TVexaBase* v = vexa;
  uint8_t* stored = entry == 0 ? firstColour : v->colorMap[std::clamp(entry, 319, 334)];
  // A copy, so the dialog's starting colour does not share memory with the colour it writes to.
  uint8_t start[3] = {stored[0], stored[1], stored[2]};
  v->Dialogs().Do_ColorDialog(start, stored);
  Do_RGB_Panel(panel, entry);
}

template <class I>
void TCloudPointsPage<I>::Change_Vertex_Colors(int entry) {
  TVexaBase* v = vexa;
  // A zero result leaves the page's fields as they were.
  if (!v->Edit().Change_Vertex_Colors(entry, firstColour)) return;
  SetPointCountEdit();
  SetTypeEdit();
}

// The deletion works from the marks made in vertex editing, so it runs before DoLeaveForm stops
// that editing.
template <class I>
void TCloudPointsPage<I>::OKClick() {
  // The deletion page removes what is marked; the painting page keeps what it painted.
  if (!Paints()) vexa->Edit().Delete_Marked_Cloud_Vertices();
  DoLeaveForm();
}

// Goes through all chunks of the model, not just the edited layer's, since the layer can be
// switched between paintings. Chunks without undo colours are left alone.
template <class I>
void TCloudPointsPage<I>::CancelClick() {
  tag_OBJECT_DATA* m = vexa->currentModel;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    if (c->cloudColors && c->undoCloudColors) {
      // Array, size and count describe one block and must be swapped together, or a count could
      // run past its array. Nothing is freed here: the painted colours end up in the undo fields.
      std::swap(c->cloudColors, c->undoCloudColors);
      std::swap(c->cloudColorSize, c->undoCloudColorSize);
      std::swap(c->cloudColorCount, c->undoCloudColorCount);
    }
  DoLeaveForm();
}

// Runs inside a click of one of the form's own buttons, so it only raises the close request and
// does not destroy the form itself.
template <class I>
void TCloudPointsPage<I>::DoLeaveForm() {
  TVexaBase* v = vexa;
  v->ToolCommands().Stop_Edit_Vertices(1);
  if (Paints())
    v->MainWindow().vertexColorsDlgCloseRequest = 1;
  else
    v->MainWindow().deleteCloudVertsDlgCloseRequest = 1;
}

template <class I>
void TCloudPointsPage<I>::Set_All_Radio_Buttons() {
  const tag_OBJECT_DATA* m = vexa->currentModel;
  this->template Find<TSpeedButton>("PickSolidWire")->SetDown(m->pickLayerWire > 0);
  this->template Find<TSpeedButton>("OtherSolidWire")->SetDown(m->otherLayersWire > 0);
}

template <class I>
void TCloudPointsPage<I>::AssignFont() {
  Cloud_Font(this);
}

// Flat is the opposite of the edge setting. Image buttons and text buttons follow separate
// settings, and only the painting page has the text buttons listed here.
template <class I>
void TCloudPointsPage<I>::SetButtonLook() {
  TVexaBase* v = vexa;
  for (const char* b : {"OK", "Help", "Cancel"}) this->template Find<TSpeedButton>(b)->SetFlat(!v->set.look.imageButtonEdges);
  if (Paints())
    for (const char* b : {"UseColor1", "UseColor2", "UseColor3", "UseColor4", "UseFirstColor", "Undo"})
      this->template Find<TSpeedButton>(b)->SetFlat(!v->set.look.textButtonEdges);
}

// Returns the help topic for a window of the page, or one not above zero when there is none. Help
// opens only on a left button release in help mode and outside customising; for other messages the
// caller just gets the number.
template <class I>
int TCloudPointsPage<I>::ContextSensitiveHelp(int message, HWND window) {
  TVexaBase* v = vexa;
  int topic = Paints() ? Topic_For_Window(this, kPaintTopics, std::size(kPaintTopics), window) : -1;
  // The swatches exist on both pages but have a topic for each: 1775 when painting, 1090 when
  // deleting.
  for (const TCloudPanel& p : kCloudDisplayPanels)
    if (this->template Find<TWinControl>(p.panel)->Handle() == window) topic = Paints() ? 1775 : 1090;
  if (Paints())
    for (const char* p : {"Color1_Panel", "Color2_Panel", "Color3_Panel", "Color4_Panel", "UseFirst_Panel"})
      if (this->template Find<TWinControl>(p)->Handle() == window) topic = 1775;
  if (message == WM_LBUTTONUP && topic > 0 && v->helpMode && !v->customiseMode) v->Ui().MainForm_DoContextSensitiveHelp(topic);
  return topic;
}

// The template's bodies are in this source file, so both page types must be instantiated here; a
// page on a further interface needs its own line.
template class TCloudPointsPage<IVertexColorsDialog>;
template class TCloudPointsPage<IDeleteCloudVertsDialog>;
