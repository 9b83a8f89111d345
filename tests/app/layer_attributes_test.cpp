// Running the layer-attribute dialog on a work area and deleting the layer
// it edits.
#include <string>
#include <vector>

#include "app/prefs_part.h"
#include "layers/layers_part.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "support/core_test.h"

namespace {

class LayerAttributes : public CoreTest {
protected:
  tag_DXF_LAYER* Layer(const char* name, int chunks) {
    my_strcpy(m->dxfCommon.currentLayerName, 80, name);
    tag_DXF_LAYER* l = core->Layers().Find_Layer(0);
    for (int i = 0; i < chunks; ++i) {
      tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, l);
      c->layer = l;
    }
    m->drawDXF = m->firstDXF;
    return l;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) out.push_back(l->name);
    return out;
  }
  int Chunks() {
    int n = 0;
    for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) ++n;
    return n;
  }
};

TEST_F(LayerAttributes, DeleteMovesTheEditToANeighbour) {
  tag_DXF_LAYER* a = Layer("A", 1);
  tag_DXF_LAYER* b = Layer("B", 2);
  tag_DXF_LAYER* c = Layer("C", 1);
  core->Storage().Set_layerPtrs();
  // The last of three: the edit moves back to the second.
  m->editedAttributes = &c->origLD;
  core->Prefs().Delete_Layer_Pref();
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(m->editedAttributes, &b->origLD);
  EXPECT_EQ(Chunks(), 3);
  for (tag_DXF_DATA* k = m->firstDXF; k; k = k->next) EXPECT_NE(k->layer, c);
  EXPECT_EQ(m->layerPtrsCount, 2);
  // The first: the edit moves to the new first.
  m->editedAttributes = &a->origLD;
  core->Prefs().Delete_Layer_Pref();
  EXPECT_EQ(Names(), (std::vector<std::string>{"B"}));
  EXPECT_EQ(m->editedAttributes, &b->origLD);
  EXPECT_EQ(Chunks(), 2);
  EXPECT_EQ(m->drawDXF, m->firstDXF);
  // The only one: nothing is edited any more.
  core->Prefs().Delete_Layer_Pref();
  EXPECT_EQ(m->firstLayer, nullptr);
  EXPECT_EQ(m->editedAttributes, nullptr);
  EXPECT_EQ(m->firstDXF, nullptr);
  // Nothing edited: nothing happens.
  Layer("D", 1);
  core->Prefs().Delete_Layer_Pref();
  EXPECT_EQ(Names(), (std::vector<std::string>{"D"}));
}

TEST_F(LayerAttributes, EditRunsTheDialogInItsMode) {
  // No layers: the dialog does not open.
  core->Prefs().DoEditPrefs(0);
  EXPECT_TRUE(ui.shownModal.empty());

  tag_DXF_LAYER* z = Layer("Z", 1);
  tag_DXF_LAYER* a = Layer("A", 1);
  core->Storage().Set_layerPtrs();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Z", "A"}));
  // With 1 and nothing edited: nothing.
  m->editedAttributes = nullptr;
  core->Prefs().DoEditPrefs(1);
  EXPECT_TRUE(ui.shownModal.empty());

  int mode = -1;
  z->origLD.colorNumber = 5;
  ui.duringModal = [&](const std::string&) {
    mode = core->prefsDialogMode;
    // The dialog edits the temporary copies, filled from the working ones.
    EXPECT_EQ(z->tempLD.colorNumber, 5);
    EXPECT_EQ(m->editedAttributes, &z->origLD);  // 0 starts on the first layer
    my_strcpy(z->name, sizeof z->name, "Y");
  };
  ui.modalResults["PrefsDlg"] = 1;
  core->Prefs().DoEditPrefs(0);
  EXPECT_EQ(mode, 3);
  EXPECT_EQ(core->prefsDialogMode, 0);
  // OK puts the renamed layers in order again.
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "Y"}));
  EXPECT_EQ(m->displayListsDirty, 1);

  // With 1 the caller's layer stays the edited one; Cancel changes no order
  // and a rebuild request is cleared either way.
  m->editedAttributes = &a->origLD;
  ui.modalResults["PrefsDlg"] = 2;
  ui.duringModal = [&](const std::string&) {
    EXPECT_EQ(m->editedAttributes, &a->origLD);
    my_strcpy(a->name, sizeof a->name, "Zz");
    core->Prefs().reopenViewer = 1;
  };
  core->Prefs().DoEditPrefs(1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Zz", "Y"}));
  EXPECT_EQ(core->Prefs().reopenViewer, 0);
  EXPECT_EQ(core->prefsDialogMode, 0);
}

}  // namespace
