// The TABLES section: every LAYER record becomes a layer of the model.
#include <cstdlib>
#include <cstring>

#include "formats/dxf/dxf_internal.h"
#include "formats/dxf/rwdxf.h"
#include "model/mystring.h"

// Records are recognised by the keyword after each group code 0; the
// table's own name (the first keyword of a table) makes no record.
void TRwdxf::Read_DXF_Tables(uint64_t stream) {
  TVexaBase& v = *vexa_;
  tag_DXF_COMMON& c = v.currentModel->dxfCommon;
  int records = 0;
  if (!Read_Code(stream)) return;
  bool haveKeyword = false;
  while (!At_End() && v.errorCount == 0) {
    if (!haveKeyword && !Read_Line(stream)) return;
    haveKeyword = false;
    const char* word = v.lineBuffer;
    if (std::strcmp(word, "ENDSEC") == 0) return;
    if (std::strcmp(word, "TABLE") == 0) records = 0;
    const bool layer = std::strcmp(word, "LAYER") == 0;
    if (!layer || records++ == 0) {
      if (!Read_Code(stream)) return;
      continue;
    }
    // One LAYER record. A name met again (also after ENTITIES, or in a
    // second TABLES section) keeps its first layer, which chunks and blocks
    // may already point to.
    int colour = 7, flags = 0;
    bool off = false;
    char name[80] = {};
    char lineType[80] = {};
    while (v.errorCount == 0) {
      if (!Read_Code(stream)) return;
      if (groupCode == 0) break;
      if (!Read_Line(stream)) return;
      switch (groupCode) {
        case 2: my_strcpy(name, sizeof name, v.lineBuffer); break;
        case 6: my_strcpy(lineType, sizeof lineType, v.lineBuffer); break;
        case 62: {
          const int value = Dxf_Int(v.lineBuffer);
          if (value < 0) off = true;
          colour = value < 0 ? (value == INT32_MIN ? INT32_MAX : -value) : value;
          break;
        }
        case 70:
          flags = Dxf_Int(v.lineBuffer);
          if (flags & 1) off = true;
          break;
        default: break;
      }
    }
    if (!name[0]) continue;
    my_strcpy(c.currentLayerName, sizeof c.currentLayerName, name);
    tag_DXF_LAYER* l = v.Find_Layer(1);
    if (!l) return;
    v.Set_Layer_Attribute_ColorNumber_diffuseRGB(&l->origLD, colour > 255 ? 255 : colour);
    l->dxfFlags = flags;
    l->offMark = off ? 1 : 0;
    if (lineType[0]) {
      for (tag_DXF_LTYPE* t = v.currentModel->firstLineType; t; t = t->next)
        if (std::strcmp(t->name, lineType) == 0) l->lineType = t;
    }
    // The group code 0 that ended the record is read: its keyword is next.
    if (!Read_Line(stream)) return;
    haveKeyword = true;
  }
}

// Layers of one name (letter case ignored) are made once by the reader, so
// only layers already doubled in the work area are left, and those are kept.
void TRwdxf::Remove_Duplicate_Layers() {}
