// Letters for text entities: a work area keeps up to thirteen letter tables
// (slots), each the ready-made meshes of character codes 1 to 255 of one
// TrueType font, so that a string is assembled by copying its letters
// instead of reading the font again.
#pragma once

#include <cstdint>

struct tag_DXF_DATA;

// The request a letter table is built with, in the order of the "Extrude
// Text" dialog's settings.
struct tag_TTF_SETUP {
  uint32_t TwoByteUnicode, ReverseOutlines, Points;
  uint32_t FontBold, FontItalic, ReduceVertices, Join, Face, Extrude, MultipleLayers, CreateStencil, PlusCore,
      OnCurve, KeepOriginal, UseAllChars;
  double TextHeight, TextDepth, TextBorder;
};

class TLetterSource {
 public:
  virtual ~TLetterSource() = default;
  // Slots run from 0 to 12.
  virtual bool Has_Letters(int slot) const = 0;
  // Builds the table of an empty slot from a font (null: "Times New Roman");
  // failures are counted in the core's error counter.
  virtual void Fill_TTF_Letters(int slot, const char* font, const tag_TTF_SETUP& setup) = 0;
  // Fills an empty chunk with the letters of a text, baseline at y = 0,
  // starting at x = 0 and following each other by their advances, scaled to
  // the height (0 counts as 1), with a text record holding the text and the
  // height. Direction 0 lays them along +X. Leaves the chunk empty when no
  // letter has an outline.
  virtual void Build_Text_From_TTF_Letters(int slot, const char* text, tag_DXF_DATA* chunk, double height,
                                           int direction) = 0;
  // What the letters of a text make, counted before any is made: vertices,
  // edges and faces (all 0 when the slot holds no letters).
  virtual void Count_Text(int slot, const char* text, int64_t* vertices, int64_t* edges, int64_t* faces) const = 0;
  // Empties a slot.
  virtual void Free_TTF_Letters(int slot) = 0;
};
