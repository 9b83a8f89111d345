// The TrueType text service: finds a font file by family name, reads it and
// builds text into the current work area as outlines, faced outlines or
// extruded solids. Created once by the core and kept in the global `rttf`;
// it also keeps the letter tables that DXF and VRML text are assembled from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "extrude/letter_source.h"
#include "extrude/ttf_font.h"
#include "model/records.h"

class TVexaBase;

// The settings of the "Extrude Text" dialog.
struct tag_TTF_TEXT_SETTINGS {
  std::string FontName = "Times New Roman";  // as the user chose it, at most 31 characters
  int FontCharSet = 0, FontPitch = 1, FontBold = 0, FontItalic = 0;
  std::string TextEdit;          // 8-bit text
  std::u16string UnicodeText;    // 16-bit text: the text when TextEdit is empty
  int TwoByteUnicode = 0, ReverseOutlines = 0, Points = 3, ReduceVertices = 1, Join = 1, Face = 1, Extrude = 1,
      MultipleLayers = 0, CreateStencil = 0, PlusCore = 0, OnCurve = 0, KeepOriginal = 0, UseAllChars = 0;
  double TextHeight = 1.0, TextDepth = 0.1, TextBorder = 0.25;
};

// The ready-made mesh of one character of a letter table.
struct tag_TTF_LETTER {
  int code = 0;
  double height = 0, advance = 0;
  std::vector<tag_FVECTOR> vertices;
  std::vector<tag_EDGE> edges;
  std::vector<tag_CONNECT> faces;
};

// Joins a closed hole into the closed outline around it by a bridge from the
// hole's lowest corner among its leftmost ones, crossing none of the
// `otherCount` outlines at `others`; false (the hole left as it is, turned
// to start there) when no bridge could be made.
bool Join_Hole_Into_Outline(TVexaBase& v, tag_DXF_DATA* outline, tag_DXF_DATA* hole, tag_DXF_DATA* const* others = nullptr,
                            int otherCount = 0);

// The system's fonts: the first folder of the user's font folders, searched
// through fontconfig rather than walked.
extern const char* const kSystemFontFolder;

// Where the families of Windows fonts are found on this system; the
// substitutes are metric-compatible faces, then DejaVu.
std::vector<std::string> Ttf_Font_Families(const std::string& name);
// The path of the .ttf file of a family and style: the exact style, else the
// family's regular face. Empty when no readable file has the family.
std::string Find_Ttf_Path(const std::string& family, bool bold, bool italic, const tag_MY_FILE_PATH* folders);

class TRttf : public TLetterSource {
 public:
  explicit TRttf(TVexaBase* core) : vexa_(core) {}
  ~TRttf() override;
  // Whether the text holds anything but blanks (a letter slot always does).
  bool Has_Text_To_Build() const;
  TRttf(const TRttf&) = delete;
  TRttf& operator=(const TRttf&) = delete;

  tag_TTF_TEXT_SETTINGS text;
  // The font file of the last successful read.
  std::string fontPath;

  // Finds and reads the font of `text.FontName` and builds `text` into the
  // current work area. False when nothing was built (no text, no font, a
  // font that cannot be read); the reason is in `lastMessage`.
  bool Read_TTF_File();
  // The characters of a text that the font its settings name has no glyph
  // for, each with its code, the font read aside without asking for a
  // folder; empty when it has them all or cannot be found or read (a build
  // then says why).
  std::string Characters_Font_Lacks(const tag_TTF_TEXT_SETTINGS& t) const;
  // The same from a font held in memory (the fuzz entry's way in).
  bool Read_TTF_Bytes(const uint8_t* data, size_t size);
  std::string lastMessage;

  // Joins each hole into the filled outline around it among the first
  // `count` chunks of the main list; fillTest 1 decides fill by the
  // outlines' direction and faces them when `Face` is on, fillTest 0 takes
  // the chunks' hole marks and never faces.
  void Divide_TTF_Outlines(int count, int fillTest);
  // 1 when the closed outline is wound clockwise (a filled TrueType contour).
  int Find_TTF_Fill(tag_DXF_DATA* chunk) const;

  bool Has_Letters(int slot) const override;
  void Fill_TTF_Letters(int slot, const char* font, const tag_TTF_SETUP& setup) override;
  void Build_Text_From_TTF_Letters(int slot, const char* chars, tag_DXF_DATA* chunk, double height,
                                   int direction) override;
  void Count_Text(int slot, const char* chars, int64_t* vertices, int64_t* edges, int64_t* faces) const override;
  void Free_TTF_Letters(int slot) override;
  void Free_All_TTF_Letters();

 private:
  bool Load_Font();
  // A read's start: false when there is nothing to build.
  bool Start_Read();
  // Builds the text (or the letter table) from the font just read, when it was.
  bool Build_From_Font(bool loaded);
  void TTF_To_3D();
  // The outlines of one character at the pen, composites laid out, faced as asked.
  void Create_Glyph(int glyph, int pen, tag_DXF_LAYER* layer);
  void Create_Letter_Outline(int glyph, int xOffset, tag_DXF_LAYER* layer);
  void Check_TTF_Outline(tag_DXF_DATA* chunk);
  void Add_TTF_Faces();
  void Extrude_Chunk(tag_DXF_DATA* chunk, double depth);
  void Build_Stencil(int chars, const std::vector<tag_DXF_LAYER*>& textLayers);
  tag_DXF_DATA* Face_Per_Layer(tag_DXF_DATA* list);
  void Build_Letters(int slot);
  // The glyphs of a text or a letter table, weighed against the read's
  // budget by their points (a composite's components each as built) before
  // any is built; false after the budget's refusal.
  bool Weigh_Glyphs(const std::vector<int>& glyphs);

  TVexaBase* vexa_;
  TTtfFont font_;
  int letterSlot_ = -1;  // the slot being filled, -1 in text mode
  bool lettersRefused_ = false;  // the slot's letters did not fit the read's budget
  std::vector<tag_TTF_LETTER> letters_[13];
};

extern TRttf* rttf;
