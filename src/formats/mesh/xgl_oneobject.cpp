// XGL one-object mode: the displayed layers written as one OBJECT whose faces,
// lines and points keep their layer's material through its output number.
#include "formats/kit/mesh_common.h"
#include "formats/kit/output_settings.h"
#include "formats/mesh/xgl_internal.h"
#include "meshops/meshops_part.h"
#include "model/mystring.h"
#include "model/storage_part.h"

// Gives each displayed layer with something to write an output number, then has the chunks merged
// into one object; the other two methods search the layers by that number. Numbering comes before
// the merge. When the merge leaves no shrinkDXF, the chunk passed in is returned and the output
// settings stay as they were.
tag_DXF_DATA* TRwxgl::Start_One_Object(const char* path, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  int number = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    const bool writes = l->meshVertexTotal > 0 || (v.set.out.saveLines && l->lineVertexTotal > 0) ||
                        (v.set.out.savePointCloud && l->cloudVertexTotal > 0);
    // Numbers have no gaps: three layers with the middle one hidden get 0, -1 and 1.
    l->outputIndex = l->display && writes ? number++ : -1;
  }
  v.Meshops().MakeMultiMaterialObject(first);
  if (!m->shrinkDXF) return first;
  v.set.out.hierarchyOutput = 0;
  v.set.out.avatarOut = 0;
  Mesh_OneObject_Name(v, path, 0, 1, oneObjectName, sizeof oneObjectName);
  oneObject = 1;
  v.Storage().Get_Layer_Totals(m->shrinkDXF);
  return m->shrinkDXF;
}

tag_DXF_LAYER* TRwxgl::Numbered_Layer(int number) {
  // Without this test -1 would match the first layer that got no number.
  if (number < 0) return nullptr;
  for (tag_DXF_LAYER* l = vexa_->currentModel->firstLayer; l; l = l->next)
    if (l->outputIndex == number) return l;
  return nullptr;
}

bool TRwxgl::Any_Numbered_Texels() {
  for (tag_DXF_LAYER* l = vexa_->currentModel->firstLayer; l; l = l->next)
    if (l->outputIndex >= 0 && l->hasTexels) return true;
  return false;
}
