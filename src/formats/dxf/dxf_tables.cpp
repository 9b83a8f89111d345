// The TABLES section: every LAYER record becomes a layer of the model;
// DXF-to-DXF reads also keep the line types and text styles.
#include <cstdlib>
#include <cstring>

#include "formats/dxf/dxf_internal.h"
#include "formats/dxf/rwdxf.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"
#include "model/memory.h"
#include "model/mystring.h"
#include "model/storage_part.h"

namespace {
// An owned copy of a non-empty text; null for an empty one.
char* Copy_Text(const char* text) {
  const size_t n = std::strlen(text);
  if (n == 0) return nullptr;
  char* copy = Model_New<char>(int64_t(n) + 1);
  if (copy) std::memcpy(copy, text, n + 1);
  return copy;
}
}  // namespace

// A LTYPE record: the table's groups until the next group code 0. Dashes
// past the stated count are dropped.
void TRwdxf::Read_DXF_LType(uint64_t stream, tag_DXF_LTYPE* t) {
  TVexaBase& v = *vexa_;
  int dashes = 0;
  while (v.errorCount == 0) {
    if (!Read_Code(stream)) return;
    if (groupCode == 0) return;
    if (!Read_Line(stream)) return;
    switch (groupCode) {
      case 2: my_strcpy(t->name, sizeof t->name, v.lineBuffer); break;
      case 3:
        if (!t->description) t->description = Copy_Text(v.lineBuffer);
        break;
      case 40: t->patternLength = my_atof_d(v.lineBuffer); break;
      case 49:
        if (t->elements && dashes < t->elementCount) t->elements[dashes++] = my_atof_d(v.lineBuffer);
        break;
      case 70: t->flags = Dxf_Int(v.lineBuffer); break;
      case 72: t->alignment = Dxf_Int(v.lineBuffer); break;
      case 73: {
        // A count the file cannot back (more dashes than it has bytes left) is refused.
        const int count = Dxf_Int(v.lineBuffer);
        if (t->elements || count <= 0 || int64_t(count) * 4 > v.inputFileSize) break;
        t->elements = Model_New<double>(count);
        if (t->elements) t->elementCount = count;
        break;
      }
      default: break;
    }
  }
}

void TRwdxf::Read_DXF_Style(uint64_t stream, tag_DXF_STYLE* s) {
  TVexaBase& v = *vexa_;
  while (v.errorCount == 0) {
    if (!Read_Code(stream)) return;
    if (groupCode == 0) return;
    if (!Read_Line(stream)) return;
    switch (groupCode) {
      case 2: my_strcpy(s->name, sizeof s->name, v.lineBuffer); break;
      case 3:
        if (!s->fontFile) s->fontFile = Copy_Text(v.lineBuffer);
        break;
      case 4:
        if (!s->bigFontFile) s->bigFontFile = Copy_Text(v.lineBuffer);
        break;
      case 40: s->height = my_atof_d(v.lineBuffer); break;
      case 41: s->widthFactor = my_atof_d(v.lineBuffer); break;
      case 42: s->lastHeight = my_atof_d(v.lineBuffer); break;
      case 50: s->obliqueAngle = my_atof_d(v.lineBuffer); break;
      case 70: s->flags = Dxf_Int(v.lineBuffer); break;
      case 71: s->generationFlags = Dxf_Int(v.lineBuffer); break;
      default: break;
    }
  }
}

// Records are recognised by the keyword after each group code 0; the
// table's own name (the first keyword of a table) makes no record. Line
// types and text styles are kept only for DXF-to-DXF reads.
void TRwdxf::Read_DXF_Tables(uint64_t stream) {
  TVexaBase& v = *vexa_;
  const bool keepTables = v.currentModel->dxfToDxfMode != 0;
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
    const bool lineTypeRecord = keepTables && std::strcmp(word, "LTYPE") == 0;
    const bool style = keepTables && std::strcmp(word, "STYLE") == 0;
    if (!(layer || lineTypeRecord || style) || records++ == 0) {
      if (!Read_Code(stream)) return;
      continue;
    }
    if (lineTypeRecord || style) {
      if (lineTypeRecord) {
        if (tag_DXF_LTYPE* t = v.Storage().Alloc_DXF_LType()) Read_DXF_LType(stream, t);
      } else if (tag_DXF_STYLE* s = v.Storage().Alloc_DXF_Style()) {
        Read_DXF_Style(stream, s);
      }
      if (At_End() || !Read_Line(stream)) return;
      haveKeyword = true;
      continue;
    }
    // One LAYER record. A name met again (also after ENTITIES, or in a
    // second TABLES section) keeps its first layer, which chunks and blocks
    // may already point to.
    int colour = 7, flags = 0;
    bool off = false;
    std::string name;
    char lineType[80] = {};
    while (v.errorCount == 0) {
      if (!Read_Code(stream)) return;
      if (groupCode == 0) break;
      if (!Read_Line(stream)) return;
      switch (groupCode) {
        case 2: name = v.lineBuffer; break;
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
    if (name.empty()) continue;
    // Each record is a layer of its own, "Wall" beside "wall" too.
    tag_DXF_LAYER* l = v.Layers().Find_Layer_Given(kLayerByExactName, name);
    if (!l) return;
    v.Materials().Set_Layer_Attribute_ColorNumber_diffuseRGB(&l->origLD, colour > 255 ? 255 : colour);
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
