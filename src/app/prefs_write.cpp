// The preferences file image: header, then every chunk in its fixed order.
#include <cstring>
#include <initializer_list>
#include <string>

#include "app/prefs_part.h"
#include "app/prefs_records.h"
#include "formats/kit/output_settings.h"
#include "geometry/geometry_part.h"
#include "io/byte_writer.h"
#include "io/io_part.h"
#include "materials/materials_part.h"
#include "model/mystring.h"
#include "textures/textures_part.h"
#include "ui/look_settings.h"

namespace {
// Indexed by the number of a double setting; the value is the flag that receives its fixed-point
// copy. Double 0 goes to flag 179, and double 13 to flag 344, so the targets are not in rising
// order.
constexpr int kFixedCopiesOut[16] = {179, 180, 181, 334, 335, 336, 340, 341, 342, 343, 347, 348, 352, 344, 349, 350};

// The count stands before the paths, so the list is walked once to count and again to write. An
// empty list writes no chunk at all; three paths give 4 + 3 * 260 = 784 bytes.
void Paths(TByteWriter& o, uint32_t id, const tag_MY_FILE_PATH* list) {
  int n = 0;
  for (const tag_MY_FILE_PATH* p = list; p; p = p->next) ++n;
  if (!n) return;
  size_t at = o.Begin_Chunk(id);
  o.I32(n);
  for (const tag_MY_FILE_PATH* p = list; p; p = p->next) o.Field(p->path, 260);
  o.End_Chunk(at, TByteWriter::kPadOdd);
}

// A null or empty text leaves the chunk out, so an absent chunk is how the file shows that no such
// name was set.
void CountedChunk(TByteWriter& o, uint32_t id, const char* s) {
  if (!s || !*s) return;
  size_t at = o.Begin_Chunk(id);
  Put_Prefs_Counted(o, s);
  o.End_Chunk(at, TByteWriter::kPadOdd);
}
}  // namespace

// Translates a slot of the file into an index of the program's input list. Slots 54 and 55 both
// give 54. Anything out of range gives 0, which is also the answer for slot 0, so a caller can't
// tell the two apart.
int TPrefsPart::GetIndex_ImportFileType(int p) {
  if (p < 0 || p >= kPrefsInputSlots) return 0;
  return p == 55 ? 54 : p;
}

// Slots 5 to 27 are the program's entries rotated by one: 5 gives 6, 26 gives 27, and 27 gives 5.
// The other slots map to themselves, so each entry from 0 to 48 is reached exactly once.
int TPrefsPart::GetIndex_ExportFileType(int p) {
  if (p < 0 || p >= kPrefsOutputSlots) return 0;
  if (p >= 5 && p <= 26) return p + 1;
  if (p == 27) return 5;
  return p;
}

namespace {
// Pens, arc segments, custom colours, colour maps and palettes.
void Write_Prefs_Pens_And_Colours(const TVexaBase& v, TByteWriter& o) {
  size_t at = o.Begin_Chunk(Prefs_Id("CPEN"));
  o.I32(v.Prefs().carriedPen);
  o.End_Chunk(at, TByteWriter::kPadOdd);

  at = o.Begin_Chunk(Prefs_Id("DPEN"));
  // The count is a literal while the loop runs over the whole array, so a change to the array's
  // size needs the same change here. The other literal counts ahead of range loops below follow
  // the same rule.
  o.I32(26);
  for (int p : v.drawPens) o.I32(p);
  o.End_Chunk(at, TByteWriter::kPadOdd);

  at = o.Begin_Chunk(Prefs_Id("PARC"));
  o.I32(2);
  for (int r = 0; r < 2; ++r) {
    for (int a : v.arcSegments[r]) o.I32(a);
    // Each row's reserved bytes follow its own segments directly, so the two rows are interleaved
    // and not grouped by kind.
    o.Bytes(v.Prefs().arcReserved[r], 40);
  }
  o.End_Chunk(at, TByteWriter::kPadOdd);

  at = o.Begin_Chunk(Prefs_Id("CCLR"));
  o.I32(16);
  for (const char* c : v.customColors) o.Field(c, 16);
  o.End_Chunk(at, TByteWriter::kPadOdd);

  struct Map {
    const char* id;
    // Counts entries of three bytes, not bytes: DMAP has 4 + 335 * 3 = 1009 bytes of payload, an
    // odd length.
    int n;
    const uint8_t* bytes;
  };
  const Map maps[3] = {
      {"DMAP", 335, &v.colorMap[0][0]}, {"LMAP", 256, &v.demColorMap[0][0]}, {"VMAP", 64, &v.vsColorMap[0][0]}};
  for (const Map& m : maps) {
    at = o.Begin_Chunk(Prefs_Id(m.id));
    o.I32(m.n);
    o.Bytes(m.bytes, size_t(m.n) * 3);
    o.End_Chunk(at, TByteWriter::kPadOdd);
  }

  at = o.Begin_Chunk(Prefs_Id("VCLR"));
  o.I32(17);
  for (const auto& e : v.Prefs().vsPaletteTable)
    for (int16_t x : e) o.I16(x);
  o.End_Chunk(at, TByteWriter::kPadOdd);

  static const char kClr[4][5] = {"CLR0", "CLR1", "CLR2", "CLR3"};
  for (int t = 0; t < 4; ++t) {
    at = o.Begin_Chunk(Prefs_Id(kClr[t]));
    o.I32(16);
    for (uint16_t x : v.Prefs().palettes[t]) o.U16(x);
    o.End_Chunk(at, TByteWriter::kPadOdd);
  }
}

// File patterns and folders, then which input and output types are shown.
void Write_Prefs_Patterns_And_Folders(TVexaBase& v, TByteWriter& o) {
  // Tables of fixed-size texts behind their count.
  auto texts = [&](const char* id, const char* table, int n, size_t field) {
    size_t a = o.Begin_Chunk(Prefs_Id(id));
    o.I32(n);
    // The field width is both the step through memory and the width in the file, so it must equal
    // the table's real row size; a wrong width would cut into neighbouring texts.
    for (int i = 0; i < n; ++i) o.Field(table + size_t(i) * field, field);
    o.End_Chunk(a, TByteWriter::kPadOdd);
  };
  texts("IPAT", &v.Io().openPatterns[0][0], kPrefsKindSlots, 40);
  texts("EPAT", &v.Io().savePatterns[0][0], kPrefsKindSlots, 20);
  texts("APAT", &v.Io().attributePatterns[0][0], 2, 20);
  texts("IFIL", &v.Io().inFolders[0][0], kPrefsKindSlots, 260);
  texts("EFIL", &v.Io().outFolders[0][0], kPrefsKindSlots, 260);
  texts("OFIL", &v.Prefs().otherFolders[0][0], 15, 260);

  size_t at = o.Begin_Chunk(Prefs_Id("IUSE"));
  o.I32(kPrefsInputSlots);
  // The loop counts file slots, and the translation picks the program's entry for each. Indexing
  // inTypeShown with p directly would change what slot 55 holds.
  for (int p = 0; p < kPrefsInputSlots; ++p) o.I32(v.Io().inTypeShown[v.Prefs().GetIndex_ImportFileType(p)]);
  o.End_Chunk(at, TByteWriter::kPadOdd);
  at = o.Begin_Chunk(Prefs_Id("EUSE"));
  o.I32(kPrefsOutputSlots);
  // Slot 27 stores the flag of entry 5, for example. Code that loads this chunk needs the same
  // translation to put the flags back in place.
  for (int p = 0; p < kPrefsOutputSlots; ++p) o.I32(v.Io().outTypeShown[v.Prefs().GetIndex_ExportFileType(p)]);
  o.End_Chunk(at, TByteWriter::kPadOdd);
}

// The integer and double settings and the scales, angles and centre.
void Write_Prefs_Settings_And_Scales(TVexaBase& v, TByteWriter& o) {
  // Older readers without "DBLS" take these 16.16 copies.
  for (int k = 0; k < 16; ++k) *v.FlagAt(kFixedCopiesOut[k]) = TGeometryPart::Double_To_Imagine_Int32(*v.DoubleAt(k));
  // This has to come after the loop above, which stores the fixed-point copies in the live flags;
  // written sooner, FLGS would carry the copies of an earlier state. Building the image therefore
  // changes the settings it saves.
  size_t at = o.Begin_Chunk(Prefs_Id("FLGS"));
  o.I32(TVexaBase::kFlagCount);
  for (int i = 0; i < TVexaBase::kFlagCount; ++i) o.I32(*v.FlagAt(i));
  o.End_Chunk(at, TByteWriter::kPadOdd);
  at = o.Begin_Chunk(Prefs_Id("DBLS"));
  o.I32(TVexaBase::kDoubleCount);
  for (int i = 0; i < TVexaBase::kDoubleCount; ++i) o.F64(*v.DoubleAt(i));
  o.End_Chunk(at, TByteWriter::kPadOdd);

  // These chunks carry no count, so only their length tells how many doubles they hold: MSF0 has
  // 24 bytes, ISF0 has 8.
  auto doubles = [&](const char* id, std::initializer_list<double> values) {
    size_t a = o.Begin_Chunk(Prefs_Id(id));
    for (double x : values) o.F64(x);
    o.End_Chunk(a, TByteWriter::kPadOdd);
  };
  doubles("ISF0", {v.inputScale});
  doubles("MSF0", {v.outputScale[0], v.outputScale[1], v.outputScale[2]});
  doubles("MSFS", {v.outputScaleSetTo, v.unitFactors[1]});
  doubles("SFSQ", {v.seqScale[0], v.seqScale[1]});
  doubles("TQA0", {v.triToQuadAngles[0], v.triToQuadAngles[1]});
  // There may be no current model, and then the centre is written as zeros, as it is when
  // holdCenterPoint is off. DCP0 itself is written in each case.
  const double* c = v.currentModel ? v.currentModel->outputCentre : nullptr;
  if (v.set.out.holdCenterPoint && c)
    doubles("DCP0", {c[0], c[1], c[2]});
  else
    doubles("DCP0", {0.0, 0.0, 0.0});
}

// Font and texture folders, the author, the lights, the fonts, the last
// texture and mask, and the RWX names.
void Write_Prefs_Paths_Lights_And_Fonts(TVexaBase& v, TByteWriter& o) {
  Paths(o, Prefs_Id("FDIR"), v.fontFolders);
  Paths(o, Prefs_Id("TDIR"), v.Textures().textureFolders);

  size_t at = o.Begin_Chunk(Prefs_Id("AUTH"));
  o.Field(v.exportAuthorName, 80);
  o.End_Chunk(at, TByteWriter::kPadOdd);

  at = o.Begin_Chunk(Prefs_Id("LITE"));
  // Switches the writer to little-endian and back, so the chunks after this one are big-endian
  // again.
  Prefs_Lights_Write(o, v.lights);
  o.End_Chunk(at, TByteWriter::kPadOdd);

  if (v.dialogFont) {
    TMy_AnsiString name = v.dialogFont->GetName();
    // A name of 16384 characters or more drops the whole FONT chunk, and the size, accent settings
    // and colour go with it.
    if (std::strlen(name.c_str()) < 16384) {
      at = o.Begin_Chunk(Prefs_Id("FONT"));
      Put_Prefs_Counted(o, name.c_str());
      o.I32(v.dialogFont->GetSize());
      o.I32(v.set.look.accentBold);
      o.I32(v.set.look.accentUnderline);
      o.I32(v.accentColour);
      o.End_Chunk(at, TByteWriter::kPadOdd);
    }
  }
  CountedChunk(o, Prefs_Id("DFNT"), v.dxfTextFontName.c_str());
  CountedChunk(o, Prefs_Id("FNT0"), v.vrmlSerifFontName.c_str());
  CountedChunk(o, Prefs_Id("FNT1"), v.vrmlSansFontName.c_str());
  CountedChunk(o, Prefs_Id("FNT2"), v.vrmlTypewriterFontName.c_str());
  CountedChunk(o, Prefs_Id("LTEX"), v.Materials().lastTexturePath);
  CountedChunk(o, Prefs_Id("LMSK"), v.Materials().lastMaskPath);
  // With no face name the character set and pitch are not stored either.
  if (v.textFontFace[0]) {
    at = o.Begin_Chunk(Prefs_Id("FNT3"));
    Put_Prefs_Counted(o, v.textFontFace);
    o.I32(v.textCharset);
    o.I32(v.textPitch);
    o.End_Chunk(at, TByteWriter::kPadOdd);
  }
  if (v.rwxNameList && v.rwxNameList->GetCount() > 0) {
    at = o.Begin_Chunk(Prefs_Id("RWXC"));
    o.I32(v.rwxNameList->GetCount());
    for (int i = 0; i < v.rwxNameList->GetCount(); ++i) o.Field(v.rwxNameList->GetString(i), 80);
    o.End_Chunk(at, TByteWriter::kPadOdd);
  }
}

// The clip-map object's settings, the thumbnails and the toolbar layouts.
void Write_Prefs_ClipMap_Thumbnails_And_Toolbars(TVexaBase& v, TByteWriter& o) {
  size_t at = o.Begin_Chunk(Prefs_Id("MCMO"));
  // Only the first size is kept, at full double precision; the gamma and the values after it are
  // narrowed to 32-bit floats and can come back slightly changed.
  o.F64(v.clipMapObjectSize[0]);
  o.F32(float(v.clipMapGamma));
  for (double x : v.clipMapValues) o.F32(float(x));
  o.Field(v.clipMapSuffix, 80);
  o.End_Chunk(at, TByteWriter::kPadOdd);

  at = o.Begin_Chunk(Prefs_Id("TBN0"));
  o.I32(kPrefsKindSlots);
  for (int k = 0; k < kPrefsKindSlots; ++k) o.I32(v.Io().thumbKinds[k]);
  o.End_Chunk(at, TByteWriter::kPadOdd);
  at = o.Begin_Chunk(Prefs_Id("TBN1"));
  o.Field(v.thumbPrefix, 80);
  o.End_Chunk(at, TByteWriter::kPadOdd);

  static const char kBtn[5][5] = {"BTN0", "BTN1", "BTN2", "BTN3", "BTN4"};
  static const char kBnn[5][5] = {"BNN0", "BNN1", "BNN2", "BNN3", "BNN4"};
  for (int L = 0; L < 5; ++L) {
    at = o.Begin_Chunk(Prefs_Id(kBtn[L]));
    for (int b = 0; b < 111; ++b) {
      // Each button's values follow its own number, so a record names the button it belongs to.
      o.I32(b);
      for (int32_t x : v.Prefs().tbButtons[L][b]) o.I32(x);
    }
    o.End_Chunk(at, TByteWriter::kPadOdd);
  }
  // A second loop, so that all five button tables come before the first name. A name that is too
  // long is left out alone, without affecting the other layouts.
  for (int L = 0; L < 5; ++L)
    if (std::strlen(v.toolbarLayoutNames[L].c_str()) < 32766) {
      at = o.Begin_Chunk(Prefs_Id(kBnn[L]));
      Put_Prefs_Counted(o, v.toolbarLayoutNames[L].c_str());
      o.End_Chunk(at, TByteWriter::kPadOdd);
    }
}

// The batch layer settings and choices, the shown preference pages and
// the default and export names.
void Write_Prefs_Batch_And_Names(TVexaBase& v, TByteWriter& o) {
  size_t at = o.Begin_Chunk(Prefs_Id("PRFB"));
  // The attributes are chunks nested inside PRFB. The outer position stays in at until all 41 are
  // written, and only then is PRFB closed.
  for (int attr : kPrefsAttrOrder) Prefs_Attr_Write(o, v.batchLayerPrefs, attr);
  o.End_Chunk(at, TByteWriter::kPadOdd);

  at = o.Begin_Chunk(Prefs_Id("BPFG"));
  o.I32(42);
  for (int x : v.batchApply) o.I32(x);
  o.End_Chunk(at, TByteWriter::kPadOdd);
  at = o.Begin_Chunk(Prefs_Id("PPFG"));
  o.I32(15);
  for (int x : v.prefPageVisible) o.I32(x);
  o.End_Chunk(at, TByteWriter::kPadOdd);

  at = o.Begin_Chunk(Prefs_Id("DNAM"));
  o.Field(v.defaultObjectName, 11);
  o.End_Chunk(at, TByteWriter::kPadOdd);

  at = o.Begin_Chunk(Prefs_Id("MNAM"));
  // Counts the three 80-byte texts that follow, which makes 4 + 240 = 244 bytes.
  o.I32(3);
  o.Field(v.mayaVersion, 80);
  o.Field(v.directxFramePrefix, 80);
  o.Field(v.directxMaterialPrefix, 80);
  o.End_Chunk(at, TByteWriter::kPadOdd);
}
}  // namespace

// The writer appends to bytes by reference, starting with a 12-byte header. The order of the calls
// below is the order of the chunks in the file. Not a pure read: the settings step updates flags
// in core on the way.
std::string TPrefsPart::Build_Prefs_Data() {
  std::string bytes;
  TByteWriter o(bytes, TByteWriter::kBigEndian);
  o.Bytes("VEXA", 4);
  o.U32(3);
  o.Bytes("PREF", 4);
  Write_Prefs_Pens_And_Colours(core, o);
  Write_Prefs_Patterns_And_Folders(core, o);
  Write_Prefs_Settings_And_Scales(core, o);
  Write_Prefs_Paths_Lights_And_Fonts(core, o);
  Write_Prefs_ClipMap_Thumbnails_And_Toolbars(core, o);
  Write_Prefs_Batch_And_Names(core, o);
  return bytes;
}
