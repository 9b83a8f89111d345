// Reading the preferences file image. The image is first walked chunk by
// chunk: a bad header, a cut-short file or a chunk running past the end
// rejects it whole, so the settings never hold half a file. Then each chunk
// is taken when its size and count pass its test and skipped otherwise.
#include <algorithm>
#include <cmath>
#include <new>
#include <cstring>

#include "app/dialogs_part.h"
#include "app/prefs_part.h"
#include "app/prefs_records.h"
#include "geometry/geometry_part.h"
#include "io/byteorder.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"
#include "model/mystring.h"
#include "textures/textures_part.h"

namespace {
constexpr int kFixedCopies[16] = {179, 180, 181, 334, 335, 336, 340, 341, 342, 343, 347, 348, 352, 344, 349, 350};
constexpr size_t kHeaderSize = 12;

std::string IdText(uint32_t id) {
  std::string s;
  for (int k = 3; k >= 0; --k) {
    char c = char(id >> (8 * k));
    s.push_back(c >= 32 && c < 127 ? c : '?');
  }
  return s;
}

// The count in front of a payload of `item`-byte entries: -1 unless it is
// not negative and the size is exactly 4 + item * n (in 64 bits).
int64_t Count(TPrefsIn& in, uint64_t size, uint64_t item) {
  if (size < 4) return -1;
  int64_t n = in.I32();
  if (n < 0 || 4 + uint64_t(n) * item != size) return -1;
  return n;
}

// A string with its length in front, taken when size == L + extra.
bool Counted(TPrefsIn& in, uint64_t size, uint64_t extra, std::string* text) {
  if (size < 4) return false;
  int64_t L = in.I32();
  if (L < 0 || L >= 32768 || uint64_t(L) + extra != size) return false;
  const char* p = reinterpret_cast<const char*>(in.Here());
  text->assign(p, strnlen(p, size_t(L)));
  in.Skip(size_t(L));
  return true;
}

void Finite(double v, double& to) {
  if (std::isfinite(v)) to = v;
}
int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// Copies at most size - 1 characters and always terminates.
void CopyCut(char* to, size_t size, const char* from) {
  size_t n = strnlen(from, size - 1);
  std::memcpy(to, from, n);
  std::memset(to + n, 0, size - n);
}

void StripTrailingSemicolon(char* s) {
  size_t n = std::strlen(s);
  if (n && s[n - 1] == ';') s[n - 1] = 0;
}
}  // namespace

bool TPrefsPart::Load_Prefs_Data(const uint8_t* data, size_t size, std::string* reason) {
  std::string why;
  if (size < kHeaderSize)
    why = "the file is too short to be a preferences file";
  else if (std::memcmp(data, "VEXA", 4) || std::memcmp(data + 8, "PREF", 4))
    why = "it is not a preferences file";
  else if (Get_BE32(data + 4) != 3)
    why = "its format version " + std::to_string(Get_BE32(data + 4)) + " is not 3";
  bool flagsAccepted = false;
  if (why.empty()) {
    uint32_t last = 0;
    for (size_t at = kHeaderSize; at < size && why.empty();) {
      if (size - at < 8) {
        why = "it is cut short inside a chunk header";
        break;
      }
      uint32_t id = Get_BE32(data + at), n = Get_BE32(data + at + 4);
      uint64_t need = uint64_t(n) + (n & 1);
      if (need > size - at - 8) why = "chunk \"" + IdText(id) + "\" runs past the end of the file";
      if (why.empty() && id == Prefs_Id("FLGS") && n >= 4) {
        int64_t count = int32_t(Get_BE32(data + at + 8));
        flagsAccepted = flagsAccepted || (count >= 0 && 4 + uint64_t(count) * 4 == n);
      }
      last = id;
      at += 8 + size_t(need);
    }
    // The writer always ends with "MNAM": a file that stops before it was cut.
    if (why.empty() && last != Prefs_Id("MNAM")) why = "it is cut short (its last chunk is missing)";
  }
  if (!why.empty()) {
    if (reason) *reason = why;
    if (core.tbLayout < 0 || core.tbLayout > 4) core.tbLayout = 0;
    core.Dialogs().ImportDlg_SetImportLabels();
    return false;
  }

  bool doublesSeen = false;
  core.errorCount = 0;
  for (size_t at = kHeaderSize; at < size;) {
    const uint32_t id = Get_BE32(data + at), n = Get_BE32(data + at + 4);
    TPrefsIn in(data + at + 8, n);
    at += 8 + size_t(n) + (n & 1);
    Read_Prefs_Chunk(id, n, in, &doublesSeen);
  }

  if (core.isfStartupReset) core.inputScale = 1.0;
  if (core.resetOsf) core.outputScale[0] = core.outputScale[1] = core.outputScale[2] = 1.0;
  // The 16.16 copies come from the file's integer settings; without them
  // there is nothing to rebuild the doubles from.
  if (!doublesSeen && flagsAccepted)
    for (int k = 0; k < 16; ++k) *core.DoubleAt(k) = core.Geometry().Imagine_Int32_To_Double(*core.FlagAt(kFixedCopies[k]));
  if (core.tbLayout < 0 || core.tbLayout > 4) core.tbLayout = 0;
  core.Dialogs().ImportDlg_SetImportLabels();
  if (core.dxfDefaultPen < 1 || core.dxfDefaultPen > 255) core.dxfDefaultPen = 7;
  return true;
}

void TPrefsPart::Read_Prefs_Chunk(uint32_t id, uint64_t size, TPrefsIn& in, bool* doublesSeen) {
  int64_t n;
  auto texts = [&](char* table, size_t field, int64_t keep) {
    if ((n = Count(in, size, field)) < 0) return false;
    for (int64_t i = 0; i < n; ++i)
      if (i < keep)
        in.Text(table + size_t(i) * field, field, field);
      else
        in.Skip(field);
    return true;
  };
  auto colourMap = [&](uint8_t* map, int64_t entries, bool exact) {
    if ((n = Count(in, size, 3)) < 0 || n > entries || (exact && n != entries)) return;
    std::memcpy(map, in.Here(), size_t(n) * 3);
  };
  auto doubles = [&](double* to, int count) {
    for (int i = 0; i < count; ++i) Finite(in.F64(), to[i]);
  };
  auto paths = [&](tag_MY_FILE_PATH*& list) {
    if (size < 4 || (size - 4) % 260) return;
    int64_t count = in.I32();
    if (count < 0) return;
    count = std::min<int64_t>(count, int64_t((size - 4) / 260));
    while (list) {
      tag_MY_FILE_PATH* next = list->next;
      delete list;
      list = next;
    }
    tag_MY_FILE_PATH** tail = &list;
    for (int64_t i = 0; i < count; ++i) {
      tag_MY_FILE_PATH* p = new (std::nothrow) tag_MY_FILE_PATH{};
      if (!p) {
        core.Display_OutOfMemory_Msg("File Path", 272);
        in.Skip(260);
        continue;
      }
      in.Text(p->path, sizeof p->path, 260);
      *tail = p;
      tail = &p->next;
    }
  };

  switch (id) {
    case Prefs_Id("CPEN"):
      if (size == 4) carriedPen = in.I32();
      break;
    case Prefs_Id("DPEN"):
      if ((n = Count(in, size, 4)) < 0) break;
      for (int64_t i = 0; i < n; ++i) {
        int32_t v = in.I32();
        if (i < 26) core.drawPens[i] = Clamp(v, 0, 334);
      }
      break;
    case Prefs_Id("PARC"):
      if (Count(in, size, 80) != 2) break;
      for (int r = 0; r < 2; ++r) {
        for (int& v : core.arcSegments[r]) v = in.I32();
        std::memcpy(arcReserved[r], in.Here(), 40);
        in.Skip(40);
      }
      break;
    case Prefs_Id("CCLR"):
      if ((n = Count(in, size, 16)) < 0 || n > 16) break;
      for (int64_t i = 0; i < n; ++i) {
        std::memcpy(core.customColors[i], in.Here(), 16);
        core.customColors[i][15] = 0;
        in.Skip(16);
      }
      break;
    case Prefs_Id("DMAP"): colourMap(&core.colorMap[0][0], 335, false); break;
    case Prefs_Id("LMAP"): colourMap(&core.demColorMap[0][0], 256, true); break;
    case Prefs_Id("VMAP"): colourMap(&core.vsColorMap[0][0], 64, true); break;
    case Prefs_Id("VCLR"):
      if (Count(in, size, 8) != 17) break;
      for (auto& e : vsPaletteTable)
        for (int16_t& v : e) v = in.I16();
      break;
    case Prefs_Id("CLR0"):
    case Prefs_Id("CLR1"):
    case Prefs_Id("CLR2"):
    case Prefs_Id("CLR3"):
      if (Count(in, size, 2) != 16) break;
      for (uint16_t& v : palettes[(id & 0xFF) - '0']) v = in.U16();
      break;
    case Prefs_Id("IPAT"):
      if (!texts(&core.Io().openPatterns[0][0], 40, kPrefsKindSlots)) break;
      for (auto& s : core.Io().openPatterns) {
        for (char* c = s; *c; ++c)
          if (*c == ',') *c = ';';
        StripTrailingSemicolon(s);
      }
      break;
    case Prefs_Id("EPAT"):
      if (!texts(&core.Io().savePatterns[0][0], 20, kPrefsKindSlots)) break;
      for (auto& s : core.Io().savePatterns) StripTrailingSemicolon(s);
      break;
    case Prefs_Id("APAT"): texts(&core.Io().attributePatterns[0][0], 20, 2); break;
    case Prefs_Id("IFIL"): texts(&core.inFolders[0][0], 260, kPrefsKindSlots); break;
    case Prefs_Id("EFIL"): texts(&core.outFolders[0][0], 260, kPrefsKindSlots); break;
    case Prefs_Id("OFIL"): texts(&otherFolders[0][0], 260, 15); break;
    case Prefs_Id("IUSE"):
    case Prefs_Id("EUSE"): {
      const bool input = id == Prefs_Id("IUSE");
      if ((n = Count(in, size, 4)) < 0) break;
      // Positions past the map are ignored: they would land on type 0.
      for (int64_t p = 0; p < n; ++p) {
        uint8_t v = in.I32() ? 1 : 0;
        if (input && p < kPrefsInputSlots) core.Io().inTypeShown[GetIndex_ImportFileType(int(p))] = v;
        if (!input && p < kPrefsOutputSlots) core.Io().outTypeShown[GetIndex_ExportFileType(int(p))] = v;
      }
      break;
    }
    case Prefs_Id("FLGS"):
      if ((n = Count(in, size, 4)) < 0) break;
      for (int64_t i = 0; i < n; ++i) {
        int32_t v = in.I32();
        if (i < core.kFlagCount) *core.FlagAt(int(i)) = v;
      }
      Force_Prefs_Flags();
      break;
    case Prefs_Id("DBLS"):
      if ((n = Count(in, size, 8)) < 0) break;
      for (int64_t i = 0; i < n; ++i) {
        double v = in.F64();
        if (i < core.kDoubleCount) Finite(v, *core.DoubleAt(int(i)));
      }
      *doublesSeen = true;
      break;
    case Prefs_Id("ISF0"):
      if (size == 8) doubles(&core.inputScale, 1);
      break;
    case Prefs_Id("MSF0"):
      if (size == 24) doubles(core.outputScale, 3);
      break;
    case Prefs_Id("MSFS"):
      if (size == 16) {
        Finite(in.F64(), core.outputScaleSetTo);
        Finite(in.F64(), core.unitFactors[1]);
      }
      break;
    case Prefs_Id("SFSQ"):
      if (size == 16) doubles(core.seqScale, 2);
      break;
    case Prefs_Id("TQA0"):
      if (size == 16 || size == 8) doubles(core.triToQuadAngles, int(size / 8));
      break;
    case Prefs_Id("DCP0"):
      if (size == 24 && core.currentModel) doubles(core.currentModel->outputCentre, 3);
      break;
    case Prefs_Id("FDIR"): paths(core.fontFolders); break;
    case Prefs_Id("TDIR"): paths(core.Textures().textureFolders); break;
    case Prefs_Id("AUTH"):
      if (size <= 80) in.Text(core.exportAuthorName, sizeof core.exportAuthorName, size_t(size));
      break;
    case Prefs_Id("LITE"):
      if (size == kPrefsLightsSize) {
        Prefs_Lights_Read(in, core.lights);
        core.lightsDirty = 1;
      }
      break;
    case Prefs_Id("FONT"): {
      std::string name;
      if (!core.dialogFont || !Counted(in, size, 20, &name)) break;
      if (!name.empty()) core.dialogFont->SetName(name.c_str());
      int32_t points = in.I32();
      if (points > 0 && points <= 400) core.dialogFont->SetSize(points);
      core.accentBold = in.I32() ? 1 : 0;
      core.accentUnderline = in.I32() ? 1 : 0;
      core.accentColour = in.I32() & 0x00FFFFFF;
      core.Set_SpeedFonts();
      break;
    }
    case Prefs_Id("DFNT"):
    case Prefs_Id("FNT0"):
    case Prefs_Id("FNT1"):
    case Prefs_Id("FNT2"): {
      std::string name;
      if (!Counted(in, size, 4, &name) || name.empty()) break;
      TMy_AnsiString& to = id == Prefs_Id("DFNT")   ? core.dxfTextFontName
                           : id == Prefs_Id("FNT0") ? core.vrmlSerifFontName
                           : id == Prefs_Id("FNT1") ? core.vrmlSansFontName
                                                    : core.vrmlTypewriterFontName;
      to = name.c_str();
      break;
    }
    case Prefs_Id("LTEX"):
    case Prefs_Id("LMSK"): {
      std::string path;
      // A path cut to fit would name another file: one too long is dropped.
      if (!Counted(in, size, 4, &path) || path.size() >= sizeof core.Materials().lastTexturePath) break;
      my_strcpy(id == Prefs_Id("LTEX") ? core.Materials().lastTexturePath : core.Materials().lastMaskPath, 260, path.c_str());
      break;
    }
    case Prefs_Id("FNT3"): {
      std::string name;
      if (!Counted(in, size, 12, &name)) break;
      CopyCut(core.textFontFace, sizeof core.textFontFace, name.c_str());
      core.textCharset = in.I32();
      core.textPitch = in.I32();
      if (core.textFont && core.textFontFace[0]) {
        core.textFont->SetCharSet(core.textCharset);
        core.textFont->SetName(core.textFontFace);
        core.textFont->SetPitch(core.textPitch);
        core.textFont->ClearStyles();
        core.textFontName = core.textFont->GetName();
        CopyCut(core.textFontFace, sizeof core.textFontFace, core.textFontName.c_str());
      }
      break;
    }
    case Prefs_Id("RWXC"):
      if (!core.rwxNameList || (n = Count(in, size, 80)) < 1) break;
      core.rwxNameList->Clear();
      for (int64_t i = 0; i < n; ++i) {
        char line[80];
        in.Text(line, sizeof line, 80);
        core.rwxNameList->Add(line);
      }
      break;
    case Prefs_Id("MCMO"): Read_Prefs_ClipMap(in, size); break;
    case Prefs_Id("TBN0"):
      if ((n = Count(in, size, 4)) < 0) break;
      for (int64_t i = 0; i < n; ++i) {
        int32_t v = in.I32();
        if (i < kPrefsKindSlots) core.thumbKinds[i] = v ? 1 : 0;
      }
      break;
    case Prefs_Id("TBN1"):
      if (size == 80) in.Text(core.thumbPrefix, sizeof core.thumbPrefix, 80);
      break;
    case Prefs_Id("BTN0"):
    case Prefs_Id("BTN1"):
    case Prefs_Id("BTN2"):
    case Prefs_Id("BTN3"):
    case Prefs_Id("BTN4"): {
      const int L = int(id & 0xFF) - '0';
      if (size % 16 || size / 16 > 111) break;
      const int count = int(size / 16);
      for (int i = 0; i < count; ++i) {
        int32_t b = in.I32(), bar = in.I32(), row = in.I32(), column = in.I32();
        if (b < 0 || b > 110) continue;
        tbButtons[L][b][0] = bar >= 0 && bar <= 6 ? bar : 0;
        tbButtons[L][b][1] = Clamp(row, 0, 110);
        tbButtons[L][b][2] = Clamp(column, 0, 110);
      }
      tbButtons[L][13][0] = 6;
      tbButtons[L][13][1] = tbButtons[L][13][2] = 0;
      if (count < 111) {
        for (int b = count; b < 111; ++b) tbButtons[L][b][0] = 0;
        toolbarIntroState = 2;
      }
      break;
    }
    case Prefs_Id("BNN0"):
    case Prefs_Id("BNN1"):
    case Prefs_Id("BNN2"):
    case Prefs_Id("BNN3"):
    case Prefs_Id("BNN4"): {
      std::string name;
      if (Counted(in, size, 4, &name) && !name.empty()) core.toolbarLayoutNames[(id & 0xFF) - '0'] = name.c_str();
      break;
    }
    case Prefs_Id("PRFB"): Read_Prefs_Batch(in, size); break;
    case Prefs_Id("BPFG"):
      if ((n = Count(in, size, 4)) < 0) break;
      for (int64_t i = 0; i < n; ++i) {
        int32_t v = in.I32();
        if (i < 42) core.batchApply[i] = v ? 1 : 0;
      }
      break;
    case Prefs_Id("PPFG"):
      if ((n = Count(in, size, 4)) < 0) break;
      for (int64_t i = 0; i < n; ++i) {
        int32_t v = in.I32();
        if (i < 15) core.prefPageVisible[i] = v ? 1 : 0;
      }
      break;
    case Prefs_Id("DNAM"):
      if (size == 11) in.Text(core.defaultObjectName, sizeof core.defaultObjectName, 11);
      break;
    case Prefs_Id("MNAM"): {
      if ((n = Count(in, size, 80)) < 0) break;
      char* const names[3] = {core.mayaVersion, core.directxFramePrefix, core.directxMaterialPrefix};
      for (int64_t i = 0; i < n; ++i)
        if (i < 3)
          in.Text(names[i], 80, 80);
        else
          in.Skip(80);
      break;
    }
    case Prefs_Id("TBTN"): toolbarIntroState = -1; break;
    default: break;  // "MAXS" and anything unknown
  }
}

// What no file may start the program with, and placements kept on a screen.
void TPrefsPart::Force_Prefs_Flags() {
  core.runState = 1;
  core.tdsSwapYZ = 0;
  core.drawingSuspended = 0;
  core.flg317 = core.flg318 = core.flg319 = 1;
  core.Set_uvFormatStr();
  core.objectPivotSet = core.showObjectAxes = 0;
  core.adjustCenterPoint = core.holdCenterPoint = 0;
  core.useCustomHelpPopup = 0;
  for (int32_t* p : {&core.mainWindowLeft, &core.mainWindowTop, &core.oglLightsDlgLeft, &core.oglLightsDlgTop, &core.measureDlgLeft,
                     &core.measureDlgTop, &core.camerasDlgLeft, &core.camerasDlgTop})
    *p = Clamp(*p, -32768, 32767);
  for (int32_t* p : {&core.mainWindowWidth, &core.mainWindowHeight, &core.measureDlgWidth, &core.measureDlgHeight, &core.camerasDlgWidth,
                     &core.camerasDlgHeight})
    *p = Clamp(*p, 0, 32767);
}

void TPrefsPart::Read_Prefs_ClipMap(TPrefsIn& in, uint64_t size) {
  if (size != 128 && size != 96 && size != 92) return;
  Finite(in.F64(), core.clipMapObjectSize[0]);
  auto f = [&](double& to) {
    float v = in.F32();
    if (std::isfinite(v)) to = v;
  };
  if (size == 128) {
    f(core.clipMapGamma);
    for (double& v : core.clipMapValues) f(v);
  } else {
    if (size == 96) f(core.clipMapGamma);
    f(core.clipMapValues[1]);
  }
  in.Text(core.clipMapSuffix, sizeof core.clipMapSuffix, 80);
}

// "ATTR" sub-chunks, every read bounded by the "PRFB" size.
void TPrefsPart::Read_Prefs_Batch(TPrefsIn& in, uint64_t size) {
  while (in.Left() >= 13) {
    uint32_t sub = in.U32(), subSize = in.U32();
    uint64_t need = uint64_t(subSize) + (subSize & 1);
    if (need > in.Left()) break;
    TPrefsIn part(in.Here(), subSize);
    in.Skip(size_t(need));
    if (sub != Prefs_Id("ATTR") || subSize < 4) continue;
    int32_t attr = part.I32();
    size_t payload = Prefs_Attr_Size(attr);
    if (payload && subSize == 4 + payload) Prefs_Attr_Read(part, core.batchLayerPrefs, attr);
  }
  (void)size;
  core.Layers().origLD_To_tempLD(&core.batchLayerPrefs);
}
