// The preferences file image: header, then every chunk in its fixed order.
#include <cstring>

#include "app/prefs_records.h"
#include "model/mystring.h"

namespace {
constexpr int kFixedCopiesOut[16] = {179, 180, 181, 334, 335, 336, 340, 341, 342, 343, 347, 348, 352, 344, 349, 350};

void Paths(TPrefsOut& o, uint32_t id, const tag_MY_FILE_PATH* list) {
  int n = 0;
  for (const tag_MY_FILE_PATH* p = list; p; p = p->next) ++n;
  if (!n) return;
  size_t at = o.Begin(id);
  o.I32(n);
  for (const tag_MY_FILE_PATH* p = list; p; p = p->next) o.Text(p->path, 260);
  o.End(at);
}

void CountedChunk(TPrefsOut& o, uint32_t id, const char* s) {
  if (!s || !*s) return;
  size_t at = o.Begin(id);
  o.Counted(s);
  o.End(at);
}
}  // namespace

int TVexaBase::GetIndex_ImportFileType(int p) {
  if (p < 0 || p >= kPrefsInputSlots) return 0;
  return p == 55 ? 54 : p;
}

int TVexaBase::GetIndex_ExportFileType(int p) {
  if (p < 0 || p >= kPrefsOutputSlots) return 0;
  if (p >= 5 && p <= 26) return p + 1;
  if (p == 27) return 5;
  return p;
}

std::string TVexaBase::Build_Prefs_Data() {
  TPrefsOut o;
  o.Raw("VEXA", 4);
  o.U32(3);
  o.Raw("PREF", 4);
  size_t at;

  at = o.Begin(Prefs_Id("CPEN"));
  o.I32(carriedPen);
  o.End(at);

  at = o.Begin(Prefs_Id("DPEN"));
  o.I32(26);
  for (int p : drawPens) o.I32(p);
  o.End(at);

  at = o.Begin(Prefs_Id("PARC"));
  o.I32(2);
  for (int r = 0; r < 2; ++r) {
    for (int v : arcSegments[r]) o.I32(v);
    o.Raw(arcReserved[r], 40);
  }
  o.End(at);

  at = o.Begin(Prefs_Id("CCLR"));
  o.I32(16);
  for (const char* c : customColors) o.Text(c, 16);
  o.End(at);

  struct Map {
    const char* id;
    int n;
    const uint8_t* bytes;
  };
  const Map maps[3] = {{"DMAP", 335, &colorMap[0][0]}, {"LMAP", 256, &demColorMap[0][0]}, {"VMAP", 64, &vsColorMap[0][0]}};
  for (const Map& m : maps) {
    at = o.Begin(Prefs_Id(m.id));
    o.I32(m.n);
    o.Raw(m.bytes, size_t(m.n) * 3);
    o.End(at);
  }

  at = o.Begin(Prefs_Id("VCLR"));
  o.I32(17);
  for (const auto& e : vsPaletteTable)
    for (int16_t v : e) o.I16(v);
  o.End(at);

  static const char kClr[4][5] = {"CLR0", "CLR1", "CLR2", "CLR3"};
  for (int t = 0; t < 4; ++t) {
    at = o.Begin(Prefs_Id(kClr[t]));
    o.I32(16);
    for (uint16_t v : palettes[t]) o.U16(v);
    o.End(at);
  }

  // Tables of fixed-size texts behind their count.
  auto texts = [&](const char* id, const char* table, int n, size_t field) {
    size_t a = o.Begin(Prefs_Id(id));
    o.I32(n);
    for (int i = 0; i < n; ++i) o.Text(table + size_t(i) * field, field);
    o.End(a);
  };
  texts("IPAT", &openPatterns[0][0], kPrefsKindSlots, 40);
  texts("EPAT", &savePatterns[0][0], kPrefsKindSlots, 20);
  texts("APAT", &attributePatterns[0][0], 2, 20);
  texts("IFIL", &inFolders[0][0], kPrefsKindSlots, 260);
  texts("EFIL", &outFolders[0][0], kPrefsKindSlots, 260);
  texts("OFIL", &otherFolders[0][0], 15, 260);

  at = o.Begin(Prefs_Id("IUSE"));
  o.I32(kPrefsInputSlots);
  for (int p = 0; p < kPrefsInputSlots; ++p) o.I32(inTypeShown[GetIndex_ImportFileType(p)]);
  o.End(at);
  at = o.Begin(Prefs_Id("EUSE"));
  o.I32(kPrefsOutputSlots);
  for (int p = 0; p < kPrefsOutputSlots; ++p) o.I32(outTypeShown[GetIndex_ExportFileType(p)]);
  o.End(at);

  // Older readers without "DBLS" take these 16.16 copies.
  for (int k = 0; k < 16; ++k) *FlagAt(kFixedCopiesOut[k]) = Double_To_Imagine_Int32(*DoubleAt(k));
  at = o.Begin(Prefs_Id("FLGS"));
  o.I32(kFlagCount);
  for (int i = 0; i < kFlagCount; ++i) o.I32(*FlagAt(i));
  o.End(at);
  at = o.Begin(Prefs_Id("DBLS"));
  o.I32(kDoubleCount);
  for (int i = 0; i < kDoubleCount; ++i) o.F64(*DoubleAt(i));
  o.End(at);

  auto doubles = [&](const char* id, std::initializer_list<double> values) {
    size_t a = o.Begin(Prefs_Id(id));
    for (double v : values) o.F64(v);
    o.End(a);
  };
  doubles("ISF0", {inputScale});
  doubles("MSF0", {outputScale[0], outputScale[1], outputScale[2]});
  doubles("MSFS", {outputScaleSetTo, unitFactors[1]});
  doubles("SFSQ", {seqScale[0], seqScale[1]});
  doubles("TQA0", {triToQuadAngles[0], triToQuadAngles[1]});
  const double* c = currentModel ? currentModel->outputCentre : nullptr;
  if (holdCenterPoint && c)
    doubles("DCP0", {c[0], c[1], c[2]});
  else
    doubles("DCP0", {0.0, 0.0, 0.0});

  Paths(o, Prefs_Id("FDIR"), fontFolders);
  Paths(o, Prefs_Id("TDIR"), textureFolders);

  at = o.Begin(Prefs_Id("AUTH"));
  o.Text(exportAuthorName, 80);
  o.End(at);

  at = o.Begin(Prefs_Id("LITE"));
  Prefs_Lights_Write(o, lights);
  o.End(at);

  if (dialogFont) {
    TMy_AnsiString name = dialogFont->GetName();
    if (std::strlen(name.c_str()) < 16384) {
      at = o.Begin(Prefs_Id("FONT"));
      o.Counted(name.c_str());
      o.I32(dialogFont->GetSize());
      o.I32(accentBold);
      o.I32(accentUnderline);
      o.I32(accentColour);
      o.End(at);
    }
  }
  CountedChunk(o, Prefs_Id("DFNT"), dxfTextFontName.c_str());
  CountedChunk(o, Prefs_Id("FNT0"), vrmlSerifFontName.c_str());
  CountedChunk(o, Prefs_Id("FNT1"), vrmlSansFontName.c_str());
  CountedChunk(o, Prefs_Id("FNT2"), vrmlTypewriterFontName.c_str());
  CountedChunk(o, Prefs_Id("LTEX"), lastTexturePath);
  CountedChunk(o, Prefs_Id("LMSK"), lastMaskPath);
  if (textFontFace[0]) {
    at = o.Begin(Prefs_Id("FNT3"));
    o.Counted(textFontFace);
    o.I32(textCharset);
    o.I32(textPitch);
    o.End(at);
  }
  if (rwxNameList && rwxNameList->GetCount() > 0) {
    at = o.Begin(Prefs_Id("RWXC"));
    o.I32(rwxNameList->GetCount());
    for (int i = 0; i < rwxNameList->GetCount(); ++i) o.Text(rwxNameList->GetString(i), 80);
    o.End(at);
  }

  at = o.Begin(Prefs_Id("MCMO"));
  o.F64(clipMapObjectSize[0]);
  o.F32(float(clipMapGamma));
  for (double v : clipMapValues) o.F32(float(v));
  o.Text(clipMapSuffix, 80);
  o.End(at);

  at = o.Begin(Prefs_Id("TBN0"));
  o.I32(kPrefsKindSlots);
  for (int k = 0; k < kPrefsKindSlots; ++k) o.I32(thumbKinds[k]);
  o.End(at);
  at = o.Begin(Prefs_Id("TBN1"));
  o.Text(thumbPrefix, 80);
  o.End(at);

  static const char kBtn[5][5] = {"BTN0", "BTN1", "BTN2", "BTN3", "BTN4"};
  static const char kBnn[5][5] = {"BNN0", "BNN1", "BNN2", "BNN3", "BNN4"};
  for (int L = 0; L < 5; ++L) {
    at = o.Begin(Prefs_Id(kBtn[L]));
    for (int b = 0; b < 111; ++b) {
      o.I32(b);
      for (int32_t v : tbButtons[L][b]) o.I32(v);
    }
    o.End(at);
  }
  for (int L = 0; L < 5; ++L)
    if (std::strlen(toolbarLayoutNames[L].c_str()) < 32766) {
      at = o.Begin(Prefs_Id(kBnn[L]));
      o.Counted(toolbarLayoutNames[L].c_str());
      o.End(at);
    }

  at = o.Begin(Prefs_Id("PRFB"));
  for (int attr : kPrefsAttrOrder) Prefs_Attr_Write(o, batchLayerPrefs, attr);
  o.End(at);

  at = o.Begin(Prefs_Id("BPFG"));
  o.I32(42);
  for (int v : batchApply) o.I32(v);
  o.End(at);
  at = o.Begin(Prefs_Id("PPFG"));
  o.I32(15);
  for (int v : prefPageVisible) o.I32(v);
  o.End(at);

  at = o.Begin(Prefs_Id("DNAM"));
  o.Text(defaultObjectName, 11);
  o.End(at);

  at = o.Begin(Prefs_Id("MNAM"));
  o.I32(3);
  o.Text(mayaVersion, 80);
  o.Text(directxFramePrefix, 80);
  o.Text(directxMaterialPrefix, 80);
  o.End(at);
  return std::move(o.bytes);
}
