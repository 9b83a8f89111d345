// A Text node as letters: one chunk per string, made from the work area's
// letter tables, placed line by line and justified as its FontStyle says.
#include <algorithm>
#include <cstring>
#include <string>

#include "app/vexabase.h"
#include "extrude/letter_source.h"
#include "formats/vrml/rwvrml_walk.h"
#include "formats/vrml/vrml_settings.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace vrml {

namespace {
// Gives the position in names of the field's first string, matched exactly and with case; a null
// style, a missing or empty field or an unknown word gives dflt.
int Vrml_Text_Pick(const tag_VRML_NODE* style, const char* field, std::initializer_list<const char*> names,
                   int dflt) {
  const tag_VRML_VALUE* v = style ? Field(style, field) : nullptr;
  if (!v || v->strings.empty()) return dflt;
  int i = 0;
  for (const char* n : names) {
    if (v->strings[0] == n) return i;
    ++i;
  }
  return dflt;
}
}  // namespace

// Picks the letter table for a Text node and fills it on first need; -1 means the node makes no
// letters. Weighing and building both come through here, so they agree on the slot.
int TVrmlBuild::Text_Slot(const tag_VRML_NODE* g) {
  TLetterSource* letters = r_.letters;
  const tag_VRML_VALUE* strings = Field(g, "string");
  if (!v_.set.vrml.vrmlTextMode || !letters || !strings || strings->strings.empty() || stop_) return -1;
  const tag_VRML_NODE* style = Node_Field(g, "fontStyle");
  const int family = Vrml_Text_Pick(style, "family", {"SERIF", "SANS", "TYPEWRITER"}, 0);
  const int look = Vrml_Text_Pick(style, "style", {"PLAIN", "BOLD", "ITALIC", "BOLDITALIC"}, 0);
  // Three families of four looks take slots 1 to 12: SANS (1) with ITALIC (2) gives 1 + 4 + 2 = 7.
  const int slot = 1 + 4 * family + look;
  const TMy_AnsiString& font = family == 1   ? v_.vrmlSansFontName
                               : family == 2 ? v_.vrmlTypewriterFontName
                                             : v_.vrmlSerifFontName;
  // A filled slot is kept as it is, so later nodes with the same family and look share its
  // letters. They are made at height 1.0; the FontStyle size comes in when a string is built.
  if (!letters->Has_Letters(slot)) {
    tag_TTF_SETUP setup{};
    setup.Points = 3;
    setup.FontBold = look == 1 || look == 3;
    setup.FontItalic = look == 2 || look == 3;
    setup.Join = setup.Face = 1;
    setup.Extrude = v_.set.vrml.vrmlTextMode == 1 ? 0 : 1;
    setup.TextHeight = 1.0;
    setup.TextDepth = 0.01;
    setup.TextBorder = 0.25;
    letters->Fill_TTF_Letters(slot, font.IsEmpty() ? nullptr : font.c_str(), setup);
  }
  return v_.errorCount || !letters->Has_Letters(slot) ? -1 : slot;
}

TModelCost TVrmlBuild::Text_Cost(const tag_VRML_NODE* g) {
  TModelCost cost;
  const int slot = Text_Slot(g);
  if (slot < 0) return cost;
  // The string field needs no null check here, because Text_Slot gives -1 when it is missing or
  // empty.
  for (const std::string& line : Field(g, "string")->strings) {
    TModelCost letters;
    r_.letters->Count_Text(slot, line.c_str(), &letters.vertices, &letters.edges, &letters.faces);
    cost += letters;
  }
  return cost;
}

void TVrmlBuild::Text(tag_VRML_NODE* g, tag_VRML_NODE* nameNode, const Material& mat, const std::string& texture,
                      State& s) {
  TLetterSource* letters = r_.letters;
  const int slot = Text_Slot(g);
  if (slot < 0) return;
  const tag_VRML_VALUE* strings = Field(g, "string");
  const tag_VRML_NODE* style = Node_Field(g, "fontStyle");
  // FIRST and BEGIN both lead to the same placement below, as does an unknown word.
  const int justify = Vrml_Text_Pick(style, "justify", {"FIRST", "BEGIN", "MIDDLE", "END"}, 1);
  const bool horizontal = Bool(style, "horizontal", true), leftToRight = Bool(style, "leftToRight", true),
             topToBottom = Bool(style, "topToBottom", true);
  const double size = Float(style, "size", 1), spacing = Float(style, "spacing", 1);
  tag_DXF_LAYER* layer = nullptr;
  // The distance between lines is size times spacing: size 2 and spacing 1.5, read top to bottom,
  // put the third line at y = -6.
  double xStep = size * spacing, yStep = size * spacing, lineX = 0, lineY = 0;
  if (!leftToRight) xStep = -xStep;
  if (topToBottom) yStep = -yStep;
  const int direction = horizontal ? 0 : topToBottom ? -1 : 1;
  tag_OBJECT_DATA* m = v_.currentModel;
  for (size_t i = 0; i < strings->strings.size() && !stop_; ++i) {
    // The step comes before anything can skip the string, so an empty string still takes up its
    // line. Horizontal text uses lineY below and vertical text lineX.
    if (i > 0) lineX += xStep, lineY += yStep;
    std::string line = strings->strings[i];
    // Right-to-left text is laid out as the reversed string, byte by byte; the text record further
    // down keeps the string as written.
    if (horizontal && !leftToRight) std::reverse(line.begin(), line.end());
    tag_DXF_DATA* letters_chunk = v_.Storage().Alloc_DXF_Data(kModelChunks, nullptr, nullptr);
    if (!letters_chunk) {
      stop_ = true;
      return;
    }
    letters->Build_Text_From_TTF_Letters(slot, line.c_str(), letters_chunk, size, direction);
    Mesh mesh;
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (int k = 0; k < letters_chunk->vertexCount; ++k) {
      const tag_FVECTOR* p = Get_Vertex(letters_chunk->vertexs, k);
      minX = std::min(minX, p->x), maxX = std::max(maxX, p->x);
      minY = std::min(minY, p->y), maxY = std::max(maxY, p->y);
    }
    const double width = maxX - minX, height = maxY - minY;
    double ox = 0, oy = 0;
    if (horizontal) {
      // With a width of 10, left-to-right text moves by 0, -5 or -10 for BEGIN, MIDDLE or END;
      // right to left, BEGIN gives -10 and END 0.
      ox = justify == 2 ? -0.5 * width : justify == 3 ? (leftToRight ? -width : 0) : (leftToRight ? 0 : -width);
      oy = lineY;
    } else {
      ox = lineX;
      oy = justify == 2 ? (topToBottom ? 0.5 : -0.5) * height : justify == 3 ? (topToBottom ? height : -height) : 0;
    }
    for (int k = 0; k < letters_chunk->vertexCount; ++k) {
      const tag_FVECTOR* p = Get_Vertex(letters_chunk->vertexs, k);
      mesh.points.push_back({p->x + ox, p->y + oy, p->z});
    }
    // Face corners can index mesh.points directly, since the points were added in vertex order
    // with none left out.
    for (int k = 0; k < letters_chunk->faceCount; ++k) {
      const tag_CONNECT* f = Get_Connect(letters_chunk->faces, k);
      mesh.polygons.Add({f->verts[0], f->verts[1], f->verts[2]});
    }
    // The letter chunk was a work copy; it goes back before the empty test, so a string without
    // points does not keep it.
    m->firstDXF = v_.Storage().Free_One_DXF_Data(letters_chunk, m->firstDXF);
    if (mesh.points.empty()) continue;
    // The layer waits for the first string that has points and then serves the remaining ones, so
    // a Text of blanks makes no layer.
    if (!layer) layer = Make_Layer(nameNode, mat, texture, s.m);
    if (!layer) return;
    // Entries past this count are the chunks added while Emit ran, and they get this string's text
    // record.
    const size_t before = made_.size();
    Emit(layer, mesh, s.m);
    const double origin[3] = {ox, oy, 0};
    double placed[3];
    s.m.Apply(origin, placed);
    for (size_t k = before; k < made_.size(); ++k) {
      tag_DXF_DATA* c = made_[k];
      v_.Storage().Alloc_Text(c);
      if (!c->text) continue;
      c->text->string = strings->strings[i].c_str();
      c->text->height = size == 0 ? 1 : size;
      c->text->vrmlText = 1;
      std::copy(placed, placed + 3, c->text->insertion);
    }
  }
}

}  // namespace vrml
