// Reading the preferences file image. The image is first walked chunk by
// chunk: a bad header rejects it whole; a file cut short keeps the whole
// chunks before the cut. Then each chunk is taken when its size and count
// pass its test and skipped otherwise.
#include <algorithm>
#include <cmath>
#include <new>
#include <cstring>
#include <string>

#include "app/app_settings.h"
#include "app/dialogs_part.h"
#include "app/prefs_part.h"
#include "app/prefs_records.h"
#include "app/settings.h"
#include "formats/kit/output_settings.h"
#include "formats/scene/scene_settings.h"
#include "geometry/geometry_part.h"
#include "io/byte_writer.h"
#include "io/io_part.h"
#include "io/io_settings.h"
#include "layers/layers_part.h"
#include "mainwindow/window_settings.h"
#include "materials/materials_part.h"
#include "model/mystring.h"
#include "textures/textures_part.h"
#include "ui/look_settings.h"
#include "view/view_settings.h"

namespace {
// Turns a file image into settings in two passes. Load_Prefs_Data first walks the chunk headers to
// find how much of the image is whole, then gives those chunks one by one to Read_Prefs_Chunk.
// That looks the id up in kPrefsChunkRows and runs the matching TPrefsChunkReader method, which
// writes straight into TPrefsPart or into the other subsystems through `core`. Values that depend
// on several chunks, such as scale resets and doubles rebuilt from integer flags, are settled
// after the last chunk.
constexpr int kFixedCopies[16] = {179, 180, 181, 334, 335, 336, 340, 341, 342, 343, 347, 348, 352, 344, 349, 350};
// "VEXA", a big-endian version number, then "PREF": four bytes each.
constexpr size_t kHeaderSize = 12;

// The id's four letters, for a message.
std::string IdText(uint32_t id) {
  std::string s;
  // Big-endian puts the letters in the order they have in the file. Bytes that do not print become
  // '?' below, whether char is signed or not.
  TByteWriter(s, TByteWriter::kBigEndian).U32(id);
  for (char& c : s)
    if (c < 32 || c >= 127) c = '?';
  return s;
}

// The count in front of a payload of `item`-byte entries: -1 unless it is
// not negative and the size is exactly 4 + item * n (in 64 bits).
int64_t Count(TPrefsIn& in, uint64_t size, uint64_t item) {
  // With 4-byte entries a size of 108 needs a count of exactly 26, as 4 + 26 * 4 = 108. After
  // success `in` stands on the first entry and the payload holds all n of them, which is why
  // readers may copy from Here() without another test.
  if (size < 4) return -1;
  int64_t n = in.I32();
  if (n < 0 || 4 + uint64_t(n) * item != size) return -1;
  return n;
}

// A string with its length in front, taken when size == L + extra.
bool Counted(TPrefsIn& in, uint64_t size, uint64_t extra, std::string* text) {
  // `extra` is the 4-byte length itself plus any fixed fields behind the text. "Arial" is stored
  // with L = 6, so with extra = 4 the chunk size must be 10. On success `in` is left at the first
  // fixed field, and the text ends at its first zero.
  if (size < 4) return false;
  int64_t L = in.I32();
  if (L < 0 || L >= 32768 || uint64_t(L) + extra != size) return false;
  const char* p = reinterpret_cast<const char*>(in.Here());
  text->assign(p, strnlen(p, size_t(L)));
  in.Skip(size_t(L));
  return true;
}

// NaN and infinity leave the target as it was, so a bad value in the file keeps the earlier
// setting.
void Finite(double v, double& to) {
  if (std::isfinite(v)) to = v;
}
int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// Copies at most size - 1 characters and always terminates.
void CopyCut(char* to, size_t size, const char* from) {
  // `size` must be at least 1, or size - 1 wraps round. The rest of the buffer is cleared as well,
  // so no old text stays behind the new.
  size_t n = strnlen(from, size - 1);
  std::memcpy(to, from, n);
  std::memset(to + n, 0, size - n);
}

// Removes one semicolon at most; an empty string is left alone.
void StripTrailingSemicolon(char* s) {
  size_t n = std::strlen(s);
  if (n && s[n - 1] == ';') s[n - 1] = 0;
}
}  // namespace

bool TPrefsPart::Made_By_Newer_Version(const uint8_t* data, size_t size) {
  // The length is tested first, so the compares stay inside the image and an empty one simply
  // gives false. Initial_Prefs_Load also calls this on a rejected image to choose between leaving
  // the file and moving it aside.
  if (size < kHeaderSize || std::memcmp(data, "VEXA", 4) || std::memcmp(data + 8, "PREF", 4)) return false;
  return TPrefsIn(data, size).U32_At(4) > 3;
}

bool TPrefsPart::Load_Prefs_Data(const uint8_t* data, size_t size, std::string* reason, std::string* dropped) {
  std::string why;
  TPrefsIn file(data, size);
  // The order of the tests matters: the size test guards the reads of the later ones, and the
  // newer-version test comes before the general one so that it gives the clearer reason.
  if (size < kHeaderSize)
    why = "the file is too short to be a preferences file";
  else if (std::memcmp(data, "VEXA", 4) || std::memcmp(data + 8, "PREF", 4))
    why = "it is not a preferences file";
  else if (Made_By_Newer_Version(data, size))
    why = "it was made by a newer version";
  else if (file.U32_At(4) != 3)
    why = "its format version " + std::to_string(file.U32_At(4)) + " is not 3";
  // A file cut short keeps its whole chunks: they are read, and what was
  // lost is named.
  bool flagsAccepted = false;
  // End of the last whole chunk seen so far; the second pass reads up to here and no further.
  size_t end = kHeaderSize;
  int whole = 0;
  std::string lost, skipped;
  if (why.empty()) {
    uint32_t last = 0;
    for (size_t at = kHeaderSize; at < size;) {
      if (size - at < 8) {
        lost = "the file ends inside a chunk header";
        break;
      }
      uint32_t id = file.U32_At(at), n = file.U32_At(at + 4);
      // Payloads are padded to an even length: a "DNAM" of 11 bytes takes 12. The sum is made in
      // 64 bits because a size of 0xFFFFFFFF plus its pad would wrap to 0 in 32 and pass the test
      // below.
      uint64_t need = uint64_t(n) + (n & 1);
      // The subtraction cannot wrap, as at least 8 bytes were just found to be left.
      if (need > size - at - 8) {
        lost = "chunk \"" + IdText(id) + "\" runs past the end of the file and was not used";
        break;
      }
      // The same test as Count makes for this chunk later, done ahead so that the message can name
      // the mismatch and the rebuild of the doubles knows whether the flags were taken.
      if (id == Prefs_Id("FLGS") && n >= 4) {
        int64_t count = file.I32_At(at + 8);
        const bool fits = count >= 0 && 4 + uint64_t(count) * 4 == n;
        flagsAccepted = flagsAccepted || fits;
        if (!fits)
          skipped = "chunk \"FLGS\" was not used: its count of " + std::to_string(count) +
                    " values disagrees with its size of " + std::to_string(n) +
                    " bytes, so its integer settings keep their defaults";
      }
      last = id;
      at += 8 + size_t(need);
      end = at;
      ++whole;
    }
    // The writer always ends with "MNAM": a file that stops before it was cut.
    if (lost.empty() && last != Prefs_Id("MNAM"))
      lost = whole ? "it ends after chunk \"" + IdText(last) + "\": the chunks after it are missing"
                   : "it is cut short (it holds no chunk)";
    // Without one whole chunk there is nothing to keep, so the cut becomes a reason to reject the
    // image.
    if (!lost.empty() && whole == 0) why = lost;
  }
  if (!why.empty()) {
    if (reason) *reason = why;
    // A rejected image still leaves a layout number within 0..4 and the import labels set, as an
    // accepted one does.
    if (core.set.win.tbLayout < 0 || core.set.win.tbLayout > 4) core.set.win.tbLayout = 0;
    core.Dialogs().ImportDlg_SetImportLabels();
    return false;
  }
  if (dropped) {
    // The cut is named first and the unused "FLGS" chunk second, joined by a full stop and a new
    // line when both happened.
    dropped->clear();
    if (!lost.empty())
      *dropped = lost + (whole == 1 ? "; the whole chunk before it was read"
                                    : "; the " + std::to_string(whole) + " whole chunks before it were read");
    if (!skipped.empty()) *dropped += (dropped->empty() ? "" : ".\n") + skipped;
  }

  // Set by the "DBLS" reader. If it stays false and "FLGS" was accepted, the first 16 doubles are
  // rebuilt from the integer flags listed in kFixedCopies: double 0 from flag 179, double 12 from
  // flag 352, double 13 from flag 344. The list is not in rising order, so its positions must be
  // kept.
  bool doublesSeen = false;
  core.errorCount = 0;
  // No bounds are tested here, because the first pass showed that everything up to `end` is made
  // of whole chunks.
  for (size_t at = kHeaderSize; at < end;) {
    const uint32_t id = file.U32_At(at), n = file.U32_At(at + 4);
    // A chunk gets its own bounded reader, so one that is rejected or read only in part does not
    // shift the start of the next.
    TPrefsIn in(data + at + 8, n);
    at += 8 + size_t(n) + (n & 1);
    Read_Prefs_Chunk(id, n, in, &doublesSeen);
  }

  // Done after the loop, so that the reset wins over a stored scale whichever chunk came first in
  // the file.
  if (core.set.io.isfStartupReset) core.inputScale = 1.0;
  if (core.set.out.resetOsf) core.outputScale[0] = core.outputScale[1] = core.outputScale[2] = 1.0;
  // The 16.16 copies come from the file's integer settings; without them
  // there is nothing to rebuild the doubles from.
  if (!doublesSeen && flagsAccepted)
    for (int k = 0; k < 16; ++k) *core.DoubleAt(k) = core.Geometry().Imagine_Int32_To_Double(*core.FlagAt(kFixedCopies[k]));
  if (core.set.win.tbLayout < 0 || core.set.win.tbLayout > 4) core.set.win.tbLayout = 0;
  core.Dialogs().ImportDlg_SetImportLabels();
  // Pens outside 1..255 fall back to 7: a stored 0 or 300 both become 7.
  if (core.set.io.dxfDefaultPen < 1 || core.set.io.dxfDefaultPen > 255) core.set.io.dxfDefaultPen = 7;
  return true;
}

namespace {

// One chunk being read into the part: its id, size and payload. Each chunk
// id has a row naming its reader; a reader takes the chunk when its size and
// count pass its test and leaves the settings alone otherwise.
class TPrefsChunkReader {
public:
  // Lives for a single chunk. It holds references to the part and the payload and the caller's
  // `doublesSeen` pointer, so these must outlive it.
  TPrefsChunkReader(TPrefsPart& part, uint32_t chunkId, uint64_t chunkSize, TPrefsIn& payload, bool* seen)
      : p(part), core(part.core), id(chunkId), size(chunkSize), in(payload), doublesSeen(seen) {}

  void CarriedPen();
  void DrawPens();
  void ArcSegments();
  void CustomColours();
  void PenColourMap();
  void DemColourMap();
  void VsColourMap();
  void VsPalette();
  void Palette();
  void OpenPatterns();
  void SavePatterns();
  void AttributePatterns();
  void InFolders();
  void OutFolders();
  void OtherFolders();
  void TypesShown();
  void Flags();
  void Doubles();
  void InputScale();
  void OutputScale();
  void OutputScaleSet();
  void SeqScale();
  void TriToQuadAngles();
  void OutputCentre();
  void FontFolders();
  void TextureFolders();
  void Author();
  void Lights();
  void DialogFont();
  void FontNames();
  void TexturePaths();
  void TextFont();
  void RwxNames();
  void ClipMap();
  void ThumbKinds();
  void ThumbPrefix();
  void ToolbarButtons();
  void ToolbarNames();
  void Batch();
  void BatchApply();
  void PrefPages();
  void ObjectName();
  void MoreNames();
  void OldToolbar();

private:
  bool Texts(char* table, size_t field, int64_t keep);
  void ColourMap(uint8_t* map, int64_t entries, bool exact);
  void ReadDoubles(double* to, int count);
  void ReadPaths(tag_MY_FILE_PATH*& list);

  TPrefsPart& p;
  TVexaBase& core;
  // Kept because one method may serve several ids and picks its target by it.
  const uint32_t id;
  const uint64_t size;
  TPrefsIn& in;
  bool* const doublesSeen;
  // Entry count of the chunk, filled from Count by the methods that need it; -1 after a failed
  // test.
  int64_t n = 0;
};

// Fills a table of fixed-width texts. Entries past `keep` are skipped, and rows the file does not
// reach keep their values. The result tells callers whether the table was taken, so that they tidy
// it only then.
bool TPrefsChunkReader::Texts(char* table, size_t field, int64_t keep) {
  if ((n = Count(in, size, field)) < 0) return false;
  for (int64_t i = 0; i < n; ++i)
    if (i < keep)
      in.Text(table + size_t(i) * field, field, field);
    else
      in.Skip(field);
  return true;
}

// With `exact` false a shorter map is accepted and replaces only the first entries: 300 colours
// (size 904) change entries 0..299 of the pen map's 335 and leave the rest.
void TPrefsChunkReader::ColourMap(uint8_t* map, int64_t entries, bool exact) {
  if ((n = Count(in, size, 3)) < 0 || n > entries || (exact && n != entries)) return;
  std::memcpy(map, in.Here(), size_t(n) * 3);
}

// Eight bytes are consumed per value even when it is not finite, so the following ones stay
// aligned. The callers test the chunk size first.
void TPrefsChunkReader::ReadDoubles(double* to, int count) {
  for (int i = 0; i < count; ++i) Finite(in.F64(), to[i]);
}

void TPrefsChunkReader::ReadPaths(tag_MY_FILE_PATH*& list) {
  if (size < 4 || (size - 4) % 260) return;
  int64_t count = in.I32();
  if (count < 0) return;
  // Here the count may disagree with the size and the smaller one is used: a size of 524 holds two
  // paths, so a count of 5 gives 2.
  count = std::min<int64_t>(count, int64_t((size - 4) / 260));
  // The old list is freed only once the tests have passed, so a rejected chunk keeps it. A count
  // of 0 empties it.
  while (list) {
    tag_MY_FILE_PATH* next = list->next;
    delete list;
    list = next;
  }
  // Points at the link to fill next, which keeps the file's order and treats the first entry like
  // the others.
  tag_MY_FILE_PATH** tail = &list;
  for (int64_t i = 0; i < count; ++i) {
    tag_MY_FILE_PATH* entry = new (std::nothrow) tag_MY_FILE_PATH{};
    if (!entry) {
      core.Display_OutOfMemory_Msg("File Path", 272);
      // The unread path is stepped over, so the next entry still starts in the right place.
      in.Skip(260);
      continue;
    }
    in.Text(entry->path, sizeof entry->path, 260);
    *tail = entry;
    tail = &entry->next;
  }
}

void TPrefsChunkReader::CarriedPen() {
  if (size == 4) p.carriedPen = in.I32();
}

void TPrefsChunkReader::DrawPens() {
  if ((n = Count(in, size, 4)) < 0) return;
  for (int64_t i = 0; i < n; ++i) {
    int32_t v = in.I32();
    // 334 is the last index of the 335-entry colour map the pens point into.
    if (i < 26) core.drawPens[i] = Clamp(v, 0, 334);
  }
}

void TPrefsChunkReader::ArcSegments() {
  // Exactly two records of 80 bytes, a chunk size of 164. The second 40 bytes of a record are kept
  // raw for the part to carry.
  if (Count(in, size, 80) != 2) return;
  for (int r = 0; r < 2; ++r) {
    for (int& v : core.arcSegments[r]) v = in.I32();
    std::memcpy(p.arcReserved[r], in.Here(), 40);
    in.Skip(40);
  }
}

void TPrefsChunkReader::CustomColours() {
  if ((n = Count(in, size, 16)) < 0 || n > 16) return;
  for (int64_t i = 0; i < n; ++i) {
    std::memcpy(core.customColors[i], in.Here(), 16);
    // The last byte is forced to zero, so at most 15 characters of an entry are kept even if the
    // file has no terminator.
    core.customColors[i][15] = 0;
    in.Skip(16);
  }
}

void TPrefsChunkReader::PenColourMap() { ColourMap(&core.colorMap[0][0], 335, false); }

void TPrefsChunkReader::DemColourMap() { ColourMap(&core.demColorMap[0][0], 256, true); }

void TPrefsChunkReader::VsColourMap() { ColourMap(&core.vsColorMap[0][0], 64, true); }

void TPrefsChunkReader::VsPalette() {
  if (Count(in, size, 8) != 17) return;
  for (auto& e : p.vsPaletteTable)
    for (int16_t& v : e) v = in.I16();
}

void TPrefsChunkReader::Palette() {
  if (Count(in, size, 2) != 16) return;
  // The last letter of the id is the palette number: "CLR2" gives 2. Only "CLR0" to "CLR3" have
  // rows in the table, which keeps the index within the four palettes.
  for (uint16_t& v : p.palettes[(id & 0xFF) - '0']) v = in.U16();
}

void TPrefsChunkReader::OpenPatterns() {
  if (!Texts(&core.Io().openPatterns[0][0], 40, kPrefsKindSlots)) return;
  for (auto& s : core.Io().openPatterns) {
    // Commas are changed before the trailing semicolon is removed, so a trailing comma goes too:
    // "*.a,*.b," becomes "*.a;*.b".
    for (char* c = s; *c; ++c)
      if (*c == ',') *c = ';';
    StripTrailingSemicolon(s);
  }
}

void TPrefsChunkReader::SavePatterns() {
  if (!Texts(&core.Io().savePatterns[0][0], 20, kPrefsKindSlots)) return;
  for (auto& s : core.Io().savePatterns) StripTrailingSemicolon(s);
}

void TPrefsChunkReader::AttributePatterns() { Texts(&core.Io().attributePatterns[0][0], 20, 2); }

void TPrefsChunkReader::InFolders() { Texts(&core.Io().inFolders[0][0], 260, kPrefsKindSlots); }

void TPrefsChunkReader::OutFolders() { Texts(&core.Io().outFolders[0][0], 260, kPrefsKindSlots); }

void TPrefsChunkReader::OtherFolders() { Texts(&p.otherFolders[0][0], 260, 15); }

void TPrefsChunkReader::TypesShown() {
  // Serves both "IUSE" and "EUSE". The file stores the marks by list position, and the GetIndex
  // functions turn a position into the type number used as the index.
  const bool input = id == Prefs_Id("IUSE");
  if ((n = Count(in, size, 4)) < 0) return;
  // Positions past the map are ignored: they would land on type 0.
  for (int64_t slot = 0; slot < n; ++slot) {
    uint8_t v = in.I32() ? 1 : 0;
    if (input && slot < kPrefsInputSlots) core.Io().inTypeShown[TPrefsPart::GetIndex_ImportFileType(int(slot))] = v;
    if (!input && slot < kPrefsOutputSlots) core.Io().outTypeShown[TPrefsPart::GetIndex_ExportFileType(int(slot))] = v;
  }
}

void TPrefsChunkReader::Flags() {
  if ((n = Count(in, size, 4)) < 0) return;
  for (int64_t i = 0; i < n; ++i) {
    int32_t v = in.I32();
    // Values past kFlagCount are read and dropped; flags the chunk does not reach keep their
    // values.
    if (i < core.kFlagCount) *core.FlagAt(int(i)) = v;
  }
  // Called at once, so the flags the file must not decide are overridden before the next chunk is
  // read.
  p.Force_Prefs_Flags();
}

void TPrefsChunkReader::Doubles() {
  // A count that fits is enough to mark the doubles as seen, even if there are few of them or some
  // are not finite.
  if ((n = Count(in, size, 8)) < 0) return;
  for (int64_t i = 0; i < n; ++i) {
    double v = in.F64();
    if (i < core.kDoubleCount) Finite(v, *core.DoubleAt(int(i)));
  }
  *doublesSeen = true;
}

void TPrefsChunkReader::InputScale() {
  if (size == 8) ReadDoubles(&core.inputScale, 1);
}

void TPrefsChunkReader::OutputScale() {
  if (size == 24) ReadDoubles(core.outputScale, 3);
}

void TPrefsChunkReader::OutputScaleSet() {
  if (size == 16) {
    Finite(in.F64(), core.outputScaleSetTo);
    Finite(in.F64(), core.unitFactors[1]);
  }
}

void TPrefsChunkReader::SeqScale() {
  if (size == 16) ReadDoubles(core.seqScale, 2);
}

void TPrefsChunkReader::TriToQuadAngles() {
  // The size gives the number of angles: 16 bytes set both, 8 bytes set only the first.
  if (size == 16 || size == 8) ReadDoubles(core.triToQuadAngles, int(size / 8));
}

void TPrefsChunkReader::OutputCentre() {
  // The centre belongs to the current model, so without one the chunk is dropped.
  if (size == 24 && core.currentModel) ReadDoubles(core.currentModel->outputCentre, 3);
}

void TPrefsChunkReader::FontFolders() { ReadPaths(core.fontFolders); }

void TPrefsChunkReader::TextureFolders() { ReadPaths(core.Textures().textureFolders); }

void TPrefsChunkReader::Author() {
  // Shorter fields are accepted too; an empty chunk clears the name.
  if (size <= 80) in.Text(core.exportAuthorName, sizeof core.exportAuthorName, size_t(size));
}

void TPrefsChunkReader::Lights() {
  if (size == kPrefsLightsSize) {
    Prefs_Lights_Read(in, core.lights);
    core.lightsDirty = 1;
  }
}

void TPrefsChunkReader::DialogFont() {
  std::string name;
  // The extra 20 bytes are the length and four integers: size, bold, underline and colour, read
  // below in that order.
  if (!core.dialogFont || !Counted(in, size, 20, &name)) return;
  if (!name.empty()) core.dialogFont->SetName(name.c_str());
  int32_t points = in.I32();
  // A size outside 1..400 keeps the current one, but is still consumed so that the next fields
  // line up.
  if (points > 0 && points <= 400) core.dialogFont->SetSize(points);
  core.set.look.accentBold = in.I32() ? 1 : 0;
  core.set.look.accentUnderline = in.I32() ? 1 : 0;
  // Keeps the low 24 bits; whatever the file has in the top byte is dropped.
  core.accentColour = in.I32() & 0x00FFFFFF;
  core.Set_SpeedFonts();
}

void TPrefsChunkReader::FontNames() {
  std::string name;
  if (!Counted(in, size, 4, &name) || name.empty()) return;
  // One method for four ids. "FNT2" has no test of its own and takes the last branch, so another
  // id given to this method would land there as well.
  TMy_AnsiString& to = id == Prefs_Id("DFNT")   ? core.dxfTextFontName
                       : id == Prefs_Id("FNT0") ? core.vrmlSerifFontName
                       : id == Prefs_Id("FNT1") ? core.vrmlSansFontName
                                                : core.vrmlTypewriterFontName;
  to = name.c_str();
}

void TPrefsChunkReader::TexturePaths() {
  std::string path;
  // A path cut to fit would name another file: one too long is dropped.
  if (!Counted(in, size, 4, &path) || path.size() >= sizeof core.Materials().lastTexturePath) return;
  my_strcpy(id == Prefs_Id("LTEX") ? core.Materials().lastTexturePath : core.Materials().lastMaskPath, 260,
            path.c_str());
}

void TPrefsChunkReader::TextFont() {
  std::string name;
  if (!Counted(in, size, 12, &name)) return;
  // Name, character set and pitch are stored before the font object is tested, so they are kept
  // even when there is none.
  CopyCut(core.textFontFace, sizeof core.textFontFace, name.c_str());
  core.textCharset = in.I32();
  core.textPitch = in.I32();
  if (core.textFont && core.textFontFace[0]) {
    core.textFont->SetCharSet(core.textCharset);
    core.textFont->SetName(core.textFontFace);
    core.textFont->SetPitch(core.textPitch);
    core.textFont->ClearStyles();
    // The name is read back from the font object and replaces the stored one, so both agree on the
    // face.
    core.textFontName = core.textFont->GetName();
    CopyCut(core.textFontFace, sizeof core.textFontFace, core.textFontName.c_str());
  }
}

void TPrefsChunkReader::RwxNames() {
  // A count of 0 is refused along with a bad one, so an empty chunk does not clear the list.
  if (!core.rwxNameList || (n = Count(in, size, 80)) < 1) return;
  core.rwxNameList->Clear();
  for (int64_t i = 0; i < n; ++i) {
    char line[80];
    in.Text(line, sizeof line, 80);
    core.rwxNameList->Add(line);
  }
}

void TPrefsChunkReader::ClipMap() { p.Read_Prefs_ClipMap(in, size); }

void TPrefsChunkReader::ThumbKinds() {
  if ((n = Count(in, size, 4)) < 0) return;
  for (int64_t i = 0; i < n; ++i) {
    int32_t v = in.I32();
    if (i < kPrefsKindSlots) core.Io().thumbKinds[i] = v ? 1 : 0;
  }
}

void TPrefsChunkReader::ThumbPrefix() {
  if (size == 80) in.Text(core.thumbPrefix, sizeof core.thumbPrefix, 80);
}

void TPrefsChunkReader::ToolbarButtons() {
  const int L = int(id & 0xFF) - '0';
  // These chunks have no count in front: the size must be a multiple of 16, up to 111 records or
  // 1776 bytes.
  if (size % 16 || size / 16 > 111) return;
  const int count = int(size / 16);
  for (int i = 0; i < count; ++i) {
    int32_t b = in.I32(), bar = in.I32(), row = in.I32(), column = in.I32();
    // The record names its own button, so the order of records does not matter. A number outside
    // 0..110 drops that record only.
    if (b < 0 || b > 110) continue;
    p.tbButtons[L][b][0] = bar >= 0 && bar <= 6 ? bar : 0;
    p.tbButtons[L][b][1] = Clamp(row, 0, 110);
    p.tbButtons[L][b][2] = Clamp(column, 0, 110);
  }
  // Button 13 is put on bar 6 at row 0, column 0, whatever the file says.
  p.tbButtons[L][13][0] = 6;
  p.tbButtons[L][13][1] = p.tbButtons[L][13][2] = 0;
  // Fewer than 111 records mean the file lacks some buttons. With 108 records, buttons 108 to 110
  // go to bar 0, and state 2 asks for the introduction to the new buttons.
  if (count < 111) {
    for (int b = count; b < 111; ++b) p.tbButtons[L][b][0] = 0;
    p.toolbarIntroState = 2;
  }
}

void TPrefsChunkReader::ToolbarNames() {
  std::string name;
  if (Counted(in, size, 4, &name) && !name.empty()) core.toolbarLayoutNames[(id & 0xFF) - '0'] = name.c_str();
}

void TPrefsChunkReader::Batch() { p.Read_Prefs_Batch(in, size); }

void TPrefsChunkReader::BatchApply() {
  if ((n = Count(in, size, 4)) < 0) return;
  for (int64_t i = 0; i < n; ++i) {
    int32_t v = in.I32();
    if (i < 42) core.batchApply[i] = v ? 1 : 0;
  }
}

void TPrefsChunkReader::PrefPages() {
  if ((n = Count(in, size, 4)) < 0) return;
  for (int64_t i = 0; i < n; ++i) {
    int32_t v = in.I32();
    if (i < 15) core.prefPageVisible[i] = v ? 1 : 0;
  }
}

void TPrefsChunkReader::ObjectName() {
  if (size == 11) in.Text(core.defaultObjectName, sizeof core.defaultObjectName, 11);
}

void TPrefsChunkReader::MoreNames() {
  if ((n = Count(in, size, 80)) < 0) return;
  // The order of this list is the order of the names in the chunk; entries after the third are
  // skipped.
  char* const names[3] = {core.mayaVersion, core.directxFramePrefix, core.directxMaterialPrefix};
  for (int64_t i = 0; i < n; ++i)
    if (i < 3)
      in.Text(names[i], 80, 80);
    else
      in.Skip(80);
}

// The payload is not read. Initial_Prefs_Load acts on the -1 if the settings came from an older
// file.
void TPrefsChunkReader::OldToolbar() { p.toolbarIntroState = -1; }

// Ties an id to the method that reads it. A new chunk needs a row here, or it is skipped without a
// message.
struct TPrefsChunkRow {
  uint32_t id;
  void (TPrefsChunkReader::*read)();
};

// "MAXS" and any id not listed are skipped.
constexpr TPrefsChunkRow kPrefsChunkRows[] = {
    {Prefs_Id("CPEN"), &TPrefsChunkReader::CarriedPen},
    {Prefs_Id("DPEN"), &TPrefsChunkReader::DrawPens},
    {Prefs_Id("PARC"), &TPrefsChunkReader::ArcSegments},
    {Prefs_Id("CCLR"), &TPrefsChunkReader::CustomColours},
    {Prefs_Id("DMAP"), &TPrefsChunkReader::PenColourMap},
    {Prefs_Id("LMAP"), &TPrefsChunkReader::DemColourMap},
    {Prefs_Id("VMAP"), &TPrefsChunkReader::VsColourMap},
    {Prefs_Id("VCLR"), &TPrefsChunkReader::VsPalette},
    {Prefs_Id("CLR0"), &TPrefsChunkReader::Palette},
    {Prefs_Id("CLR1"), &TPrefsChunkReader::Palette},
    {Prefs_Id("CLR2"), &TPrefsChunkReader::Palette},
    {Prefs_Id("CLR3"), &TPrefsChunkReader::Palette},
    {Prefs_Id("IPAT"), &TPrefsChunkReader::OpenPatterns},
    {Prefs_Id("EPAT"), &TPrefsChunkReader::SavePatterns},
    {Prefs_Id("APAT"), &TPrefsChunkReader::AttributePatterns},
    {Prefs_Id("IFIL"), &TPrefsChunkReader::InFolders},
    {Prefs_Id("EFIL"), &TPrefsChunkReader::OutFolders},
    {Prefs_Id("OFIL"), &TPrefsChunkReader::OtherFolders},
    {Prefs_Id("IUSE"), &TPrefsChunkReader::TypesShown},
    {Prefs_Id("EUSE"), &TPrefsChunkReader::TypesShown},
    {Prefs_Id("FLGS"), &TPrefsChunkReader::Flags},
    {Prefs_Id("DBLS"), &TPrefsChunkReader::Doubles},
    {Prefs_Id("ISF0"), &TPrefsChunkReader::InputScale},
    {Prefs_Id("MSF0"), &TPrefsChunkReader::OutputScale},
    {Prefs_Id("MSFS"), &TPrefsChunkReader::OutputScaleSet},
    {Prefs_Id("SFSQ"), &TPrefsChunkReader::SeqScale},
    {Prefs_Id("TQA0"), &TPrefsChunkReader::TriToQuadAngles},
    {Prefs_Id("DCP0"), &TPrefsChunkReader::OutputCentre},
    {Prefs_Id("FDIR"), &TPrefsChunkReader::FontFolders},
    {Prefs_Id("TDIR"), &TPrefsChunkReader::TextureFolders},
    {Prefs_Id("AUTH"), &TPrefsChunkReader::Author},
    {Prefs_Id("LITE"), &TPrefsChunkReader::Lights},
    {Prefs_Id("FONT"), &TPrefsChunkReader::DialogFont},
    {Prefs_Id("DFNT"), &TPrefsChunkReader::FontNames},
    {Prefs_Id("FNT0"), &TPrefsChunkReader::FontNames},
    {Prefs_Id("FNT1"), &TPrefsChunkReader::FontNames},
    {Prefs_Id("FNT2"), &TPrefsChunkReader::FontNames},
    {Prefs_Id("LTEX"), &TPrefsChunkReader::TexturePaths},
    {Prefs_Id("LMSK"), &TPrefsChunkReader::TexturePaths},
    {Prefs_Id("FNT3"), &TPrefsChunkReader::TextFont},
    {Prefs_Id("RWXC"), &TPrefsChunkReader::RwxNames},
    {Prefs_Id("MCMO"), &TPrefsChunkReader::ClipMap},
    {Prefs_Id("TBN0"), &TPrefsChunkReader::ThumbKinds},
    {Prefs_Id("TBN1"), &TPrefsChunkReader::ThumbPrefix},
    {Prefs_Id("BTN0"), &TPrefsChunkReader::ToolbarButtons},
    {Prefs_Id("BTN1"), &TPrefsChunkReader::ToolbarButtons},
    {Prefs_Id("BTN2"), &TPrefsChunkReader::ToolbarButtons},
    {Prefs_Id("BTN3"), &TPrefsChunkReader::ToolbarButtons},
    {Prefs_Id("BTN4"), &TPrefsChunkReader::ToolbarButtons},
    {Prefs_Id("BNN0"), &TPrefsChunkReader::ToolbarNames},
    {Prefs_Id("BNN1"), &TPrefsChunkReader::ToolbarNames},
    {Prefs_Id("BNN2"), &TPrefsChunkReader::ToolbarNames},
    {Prefs_Id("BNN3"), &TPrefsChunkReader::ToolbarNames},
    {Prefs_Id("BNN4"), &TPrefsChunkReader::ToolbarNames},
    {Prefs_Id("PRFB"), &TPrefsChunkReader::Batch},
    {Prefs_Id("BPFG"), &TPrefsChunkReader::BatchApply},
    {Prefs_Id("PPFG"), &TPrefsChunkReader::PrefPages},
    {Prefs_Id("DNAM"), &TPrefsChunkReader::ObjectName},
    {Prefs_Id("MNAM"), &TPrefsChunkReader::MoreNames},
    {Prefs_Id("TBTN"), &TPrefsChunkReader::OldToolbar},
};

}  // namespace

void TPrefsPart::Read_Prefs_Chunk(uint32_t id, uint64_t size, TPrefsIn& in, bool* doublesSeen) {
  // The return in the loop leaves at the first matching row. An id without a row falls through and
  // changes nothing.
  TPrefsChunkReader reader(*this, id, size, in, doublesSeen);
  for (const TPrefsChunkRow& row : kPrefsChunkRows)
    if (row.id == id) return (reader.*row.read)();
}

// What no file may start the program with, and placements kept on a screen.
void TPrefsPart::Force_Prefs_Flags() {
  // Runs from the "FLGS" reader, after the stored integers have gone in, so the values set here
  // replace what the file held.
  core.set.app.runState = 1;
  core.set.scene.tdsSwapYZ = 0;
  core.set.view.drawingSuspended = 0;
  core.set.all.flg317 = core.set.all.flg318 = core.set.all.flg319 = 1;
  core.Set_uvFormatStr();
  core.set.view.objectPivotSet = core.set.view.showObjectAxes = 0;
  core.set.out.adjustCenterPoint = core.set.out.holdCenterPoint = 0;
  core.set.look.useCustomHelpPopup = 0;
  // Positions are held to the signed 16-bit range, so a stored left edge of 40000 becomes 32767.
  // Widths and heights below may not be negative either.
  for (int32_t* p : {&core.set.win.mainWindowLeft, &core.set.win.mainWindowTop, &core.set.win.oglLightsDlgLeft, &core.set.win.oglLightsDlgTop, &core.set.win.measureDlgLeft,
                     &core.set.win.measureDlgTop, &core.set.win.camerasDlgLeft, &core.set.win.camerasDlgTop})
    *p = Clamp(*p, -32768, 32767);
  for (int32_t* p : {&core.set.win.mainWindowWidth, &core.set.win.mainWindowHeight, &core.set.win.measureDlgWidth, &core.set.win.measureDlgHeight, &core.set.win.camerasDlgWidth,
                     &core.set.win.camerasDlgHeight})
    *p = Clamp(*p, 0, 32767);
}

void TPrefsPart::Read_Prefs_ClipMap(TPrefsIn& in, uint64_t size) {
  // Three layouts are told apart by size alone. 96 is a double (8), gamma (4), one value (4) and
  // the suffix (80); 92 is the same without gamma; 128 carries gamma and the full set of values.
  if (size != 128 && size != 96 && size != 92) return;
  Finite(in.F64(), core.clipMapObjectSize[0]);
  auto f = [&](double& to) {
    // The float is consumed whether or not it is used, so a bad one does not shift the fields
    // after it.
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
  // 13 is the smallest useful remainder: an 8-byte header, the 4-byte attribute number and at
  // least one byte of payload.
  while (in.Left() >= 13) {
    uint32_t sub = in.U32(), subSize = in.U32();
    uint64_t need = uint64_t(subSize) + (subSize & 1);
    // A sub-chunk running past the end stops the loop, and those already read stay in effect.
    if (need > in.Left()) break;
    TPrefsIn part(in.Here(), subSize);
    // Stepped over before the tests below, so a sub-chunk that is refused still leads on to the
    // next.
    in.Skip(size_t(need));
    if (sub != Prefs_Id("ATTR") || subSize < 4) continue;
    int32_t attr = part.I32();
    size_t payload = Prefs_Attr_Size(attr);
    // Taken only when the size matches the attribute exactly; a size of 0 from Prefs_Attr_Size
    // means the attribute is skipped.
    if (payload && subSize == 4 + payload) Prefs_Attr_Read(part, core.batchLayerPrefs, attr);
  }
  (void)size;
  // Runs once after the loop, also when no sub-chunk was taken.
  core.Layers().origLD_To_tempLD(&core.batchLayerPrefs);
}
