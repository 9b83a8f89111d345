// Wavefront faces that name vertices the file does not have: left out
// before the meshes are built, with the budgets of what stays.
#include <cstring>

#include "app/vexabase.h"
#include "formats/mesh/rwwft.h"

void TRwwft::Leave_Out_Missing_Vertex_Faces() {
  TVexaBase& v = *vexa_;
  for (auto& mat : materials_) {
    mat->lineEdgeBudget = mat->polygonEdgeBudget = mat->triangleBudget = mat->largerPolygons = 0;
    for (tag_WFT_FACE_LIST* list : {&mat->lineFaces, &mat->polygonFaces}) {
      tag_WFT_FACE_LIST kept;
      Wft_Blocks<int32_t, false>::Reader corners(list->corners, false);
      bool failed = false;
      list->faces.ForEach([&](const tag_WFT_FACE& f) {
        const size_t width = f.numbers == kWftThree ? 3 : 1, words = size_t(f.cornerCount) * width;
        for (uint32_t i = 0; i <= f.alike && !failed; ++i) {
          const int32_t* p = corners.Next(words);
          if (!p) return;
          bool present = true;
          for (int k = 0; k < f.cornerCount && present; ++k) {
            const int32_t vertex = p[size_t(k) * width];
            present = vertex >= 0 && vertex < vertexCount_;
          }
          // A single corner is no face: the build drops it whatever it names.
          if (!present && f.cornerCount >= 2) {
            ++missingVertexFaces_;
            --faceCount_;
            continue;
          }
          tag_WFT_FACE face = f;
          face.alike = 0;
          bool recordFailed;
          int32_t* to = Wft_Add_Face(kept, face, words, &recordFailed);
          if (!to) {
            failed = true;
            return;
          }
          std::memcpy(to, p, words * sizeof(int32_t));
          if (f.cornerCount < 2) continue;
          const int64_t edges = Wft_Edge_Estimate(f.cornerCount);
          if (f.line) {
            mat->lineEdgeBudget += edges;
          } else {
            mat->polygonEdgeBudget += edges;
            mat->triangleBudget += f.cornerCount - 2;
            mat->largerPolygons += f.cornerCount > 3;
          }
        }
      });
      if (failed) {
        ++v.errorCount;
        v.Display_OutOfMemory_Msg64("OBJ: indexArray", uint64_t(list->corners.size()) * sizeof(int32_t));
        return;
      }
      std::swap(*list, kept);
    }
  }
}
