// KMZ reading and writing through minizip: the archive's doc.kml places the
// model (the work area's Google Earth placement settings), its .dae entry is
// read by the COLLADA reader, its pictures become embedded images; writing
// packs a KML text, a COLLADA document in Google Earth mode and the textures.
#include "formats/collada/rwkmz.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/dialogs_part.h"
#include "app/picture_part.h"
#include "app/vexabase.h"
#include "formats/collada/collada_part.h"
#include "formats/collada/dae_internal.h"
#include "formats/collada/rwdae.h"
#include "formats/kit/corner_lists_weigh.h"
#include "formats/kit/output_settings.h"
#include "io/filescope.h"
#include "io/iotypes.h"
#include "io/io_part.h"
#include "io/read_budget.h"
#include "model/model_part.h"
#include "textures/textures_part.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "textures/pictures.h"

TRwkmz* rwkmz = nullptr;

namespace {
const char* const kKmlNames[] = {"unknown",  "kml",          "Folder",    "name",        "description", "visibility",
                                 "LookAt",   "heading",      "tilt",      "latitude",    "longitude",   "range",
                                 "altitude", "altitudeMode", "Placemark", "Style",       "Model",       "Location",
                                 "Orientation", "roll",      "Scale",     "x",           "y",           "z",
                                 "Link",     "href"};
enum : int {
  kKml = 1, kFolder, kName, kDescription, kVisibility, kLookAt, kHeading, kTilt, kLatitude, kLongitude, kRange,
  kAltitude, kAltitudeMode, kPlacemark, kStyle, kModel, kLocation, kOrientation, kRoll, kScale, kX, kY, kZ, kLink,
  kHref, kEnd = 2000
};

int Altitude_Mode(const std::string& text) {
  const std::string w = dae::First_Word(text);
  static const char* const kModes[] = {"clampToGround", "relativeToGround", "absolute", "relativeToSeaFloor",
                                       "clampToSeaFloor"};
  for (int i = 0; i < 5; ++i)
    if (i != 1 && my_stricmp(w.c_str(), kModes[i]) == 0) return i;
  return 1;
}

// The text of a value element up to its first line break, entities decoded.
// Line breaks inside are dropped: the lines of a text join.
std::string Value_Text(const std::string& segment) {
  std::string s;
  for (char c : segment)
    if (c != '\r' && c != '\n') s += c;
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return Dae_Unescape(s);
}

bool Ends_With(const char* name, const char* tail) {
  const size_t n = std::strlen(name), t = std::strlen(tail);
  return n >= t + 1 && my_stricmp(name + n - t, tail) == 0;
}

// Whether the current entry starts as a picture of a kind this program
// reads: anything else packed beside the model is no texture and is left in
// the archive unread. The size its header gives, when the first bytes hold
// it, goes to `width` and `height` (0 when not).
bool Picture_Entry(unzFile zip, uint64_t size, int64_t* width, int64_t* height) {
  *width = *height = 0;
  std::vector<uint8_t> head(size_t(std::min<uint64_t>(size, 64 * 1024)));
  if (head.empty() || unzOpenCurrentFile(zip) != UNZ_OK) return false;
  int n = 0;
  while (size_t(n) < head.size()) {
    const int got = unzReadCurrentFile(zip, head.data() + n, unsigned(head.size() - size_t(n)));
    if (got <= 0) break;
    n += got;
  }
  unzCloseCurrentFile(zip);
  if (n <= 0 || !Picture_Bytes(head.data(), size_t(n))) return false;
  // A TIFF's directory may follow its pixels: it is read where its offset
  // says, unpacking the entry up to it (within its first 64 MB).
  auto more = [zip, size](uint64_t at, uint8_t* to, size_t k) -> size_t {
    constexpr uint64_t kReach = uint64_t(64) << 20;
    if (at >= size || at > kReach || k > kReach || unzOpenCurrentFile(zip) != UNZ_OK) return 0;
    std::vector<uint8_t> passed(64 * 1024);
    uint64_t skipped = 0;
    while (skipped < at) {
      const int r = unzReadCurrentFile(zip, passed.data(), unsigned(std::min<uint64_t>(at - skipped, passed.size())));
      if (r <= 0) break;
      skipped += uint64_t(r);
    }
    size_t got = 0;
    while (skipped == at && got < k) {
      const int r = unzReadCurrentFile(zip, to + got, unsigned(k - got));
      if (r <= 0) break;
      got += size_t(r);
    }
    unzCloseCurrentFile(zip);
    return got;
  };
  if (!Picture_Header_Size(head.data(), size_t(n), more, width, height)) *width = *height = 0;
  return true;
}

// Whether a picture entry of `size` bytes can be the picture its header
// gives: no picture file of this program's kinds is much larger than its
// pixels, stored plainly, with room for what rides along (colour profiles,
// notes). A header it lacks says nothing.
bool Credible_Picture_Size(uint64_t size, int64_t width, int64_t height) {
  if (width <= 0 || height <= 0) return true;
  const int64_t pixels = Budget_Times(Budget_Times(width, height), 4);
  return size <= uint64_t(Budget_Plus(Budget_Times(pixels, 2), int64_t(16) << 20));
}

// Extracts the current entry into a buffer of exactly its declared size;
// false when it is shorter, longer or fails its check.
bool Extract(unzFile zip, char* into, uint64_t size) {
  if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
  uint64_t got = 0;
  bool ok = true;
  while (got < size) {
    const unsigned piece = unsigned(std::min<uint64_t>(size - got, 1u << 30));
    const int n = unzReadCurrentFile(zip, into + got, piece);
    if (n <= 0) {
      ok = false;
      break;
    }
    got += uint64_t(n);
  }
  char extra;
  if (ok && unzReadCurrentFile(zip, &extra, 1) != 0) ok = false;  // longer than it said
  const int closed = unzCloseCurrentFile(zip);
  return ok && got == size && closed == UNZ_OK;
}

// minizip reads the archive through the read scope's handle, so the file is
// opened, sized and closed like every other reader's input.
struct TKmzZipInput {
  TVexaBase* core;
  uint64_t handle;
  int64_t size;
};
voidpf ZCALLBACK Kmz_Zip_Open(voidpf opaque, const void*, int) { return opaque; }
uLong ZCALLBACK Kmz_Zip_Read(voidpf, voidpf stream, void* to, uLong count) {
  auto* in = static_cast<TKmzZipInput*>(stream);
  const int64_t got = in->core->Io().MyFileRead(in->handle, to, int64_t(count), nullptr);
  return got > 0 ? uLong(got) : 0;
}
uLong ZCALLBACK Kmz_Zip_Write(voidpf, voidpf, const void*, uLong) { return 0; }
ZPOS64_T ZCALLBACK Kmz_Zip_Tell(voidpf, voidpf stream) {
  auto* in = static_cast<TKmzZipInput*>(stream);
  return ZPOS64_T(in->core->Io().MyFileTell(in->handle, nullptr));
}
long ZCALLBACK Kmz_Zip_Seek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* in = static_cast<TKmzZipInput*>(stream);
  if (offset > ZPOS64_T(in->size)) return -1;
  int64_t target = int64_t(offset);
  if (origin == ZLIB_FILEFUNC_SEEK_CUR)
    target += in->core->Io().MyFileTell(in->handle, nullptr);
  else if (origin == ZLIB_FILEFUNC_SEEK_END)
    target += in->size;
  else if (origin != ZLIB_FILEFUNC_SEEK_SET)
    return -1;
  if (target > in->size) return -1;
  in->core->Io().MyFileSeek(in->handle, target, 0, nullptr);
  return 0;
}
// The scope closes the file.
int ZCALLBACK Kmz_Zip_Close(voidpf, voidpf) { return 0; }
int ZCALLBACK Kmz_Zip_Error(voidpf, voidpf) { return 0; }
}  // namespace

TRwkmz::TRwkmz(TVexaBase* core) : vexa_(core) { Init_KML_Data(); }

void TRwkmz::Init_KML_Data() {
  lookAtCount = modelCount = modelsNotTaken = 0;
  modelAltitudeMode = lookAtAltitudeMode = 1;
  for (double& d : location) d = 0;
  for (double& d : orientation) d = 0;
  for (double& d : scale) d = 1;
  for (double& d : lookAt) d = 0;
  folderName.clear();
  folderDescription.clear();
  placemarkName.clear();
  placemarkDescription.clear();
  link.clear();
}

bool TRwkmz::Safe_Entry_Name(const char* name) {
  if (!name || !*name || name[0] == '/' || name[0] == '\\') return false;
  if (((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')) && name[1] == ':') return false;
  const char* part = name;
  for (const char* p = name;; ++p)
    if (*p == '/' || *p == '\\' || *p == 0) {
      if (p - part == 2 && part[0] == '.' && part[1] == '.') return false;
      if (*p == 0) break;
      part = p + 1;
    }
  return true;
}

std::string TRwkmz::Clean_Folder(const std::string& folder) {
  std::string out, part;
  auto flush = [&] {
    if (!part.empty() && part != "." && part != "..") {
      if (!out.empty()) out += '/';
      out += part;
    }
    part.clear();
  };
  size_t start = 0;
  // A drive letter is an absolute start, not a folder.
  if (folder.size() >= 2 && folder[1] == ':') start = 2;
  for (size_t i = start; i < folder.size(); ++i) {
    const char c = folder[i];
    if (c == '/' || c == '\\')
      flush();
    else if (static_cast<unsigned char>(c) >= 32 && c != ':')
      part += c;
  }
  flush();
  if (out.size() > 255) out.resize(255);
  return out;
}

// ---- reading --------------------------------------------------------------------------------

namespace {
// An entry of the archive worth unpacking: the model, its placement or a picture.
struct TKmzEntry {
  unz64_file_pos at;
  std::string name;
  uint64_t size;
  int64_t width, height;
  bool dae, kml;
};

// The model and its placement first, the pictures after, so that pictures
// can never take the room the model needs.
std::vector<TKmzEntry> Kmz_Entries(unzFile zip) {
  std::vector<TKmzEntry> entries;
  bool daeListed = false;
  for (int r = unzGoToFirstFile(zip); r == UNZ_OK; r = unzGoToNextFile(zip)) {
    unz_file_info64 info;
    char name[260] = {};
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK) continue;
    const uint64_t size = info.uncompressed_size;
    if (size == 0 || !name[0]) continue;
    // Entries that would name a place outside the archive are not taken.
    if (!TRwkmz::Safe_Entry_Name(name)) continue;
    TKmzEntry e{{}, name, size, 0, 0, Ends_With(name, ".dae"), my_stricmp(name, "doc.kml") == 0};
    if (!e.dae && !e.kml && (Ends_With(name, ".txt") || !Picture_Entry(zip, size, &e.width, &e.height))) continue;
    // The first model is the one read; later ones are not unpacked.
    if (e.dae && daeListed) continue;
    daeListed = daeListed || e.dae;
    if (unzGetFilePos64(zip, &e.at) != UNZ_OK) continue;
    entries.push_back(std::move(e));
  }
  std::stable_partition(entries.begin(), entries.end(), [](const TKmzEntry& e) { return e.dae || e.kml; });
  return entries;
}

// The entries unpacked in turn: the model into the COLLADA reader's buffer,
// the placement as text, the pictures as embedded images.
struct TKmzUnpack {
  TVexaBase& v;
  tag_OBJECT_DATA* m;
  unzFile zip;
  const char* path;
  std::string kml = {}, daeName = {};
  bool haveKml = false, haveDae = false, daeOk = false;
  // A message said already what went wrong.
  bool trouble = false;
  // A picture passed over, or left out, was told of once.
  bool passedOver = false, leftOut = false;

  enum Verdict { kTake, kPass, kStop };
  void All(const std::vector<TKmzEntry>& entries) {
    for (const TKmzEntry& e : entries) {
      if (unzGoToFilePos64(zip, &e.at) != UNZ_OK) continue;
      const Verdict verdict = Weigh(e);
      if (verdict == kStop || (verdict == kTake && !Unpack(e))) break;
    }
  }
  void Refuse(const char* text) {
    trouble = true;
    v.aka_MessageBox(text, "Operation Aborted", MB_ICONWARNING);
  }
  Verdict Weigh(const TKmzEntry& e);
  Verdict Weigh_Picture(const TKmzEntry& e);
  // False when nothing more can be unpacked.
  bool Unpack(const TKmzEntry& e);
};

TKmzUnpack::Verdict TKmzUnpack::Weigh(const TKmzEntry& e) {
  // Sizes are held in 32 bits; what an entry unpacks to is weighed before it is unpacked.
  if (e.size >= uint64_t(INT32_MAX)) {
    Refuse("An entry of the archive is larger than can be read; it is passed over.");
    return kPass;
  }
  if (!e.dae && !e.kml) return Weigh_Picture(e);
  if (Read_Budget_Take_Bytes(v, 1, int64_t(e.size), "The entries of this archive, unpacked,")) return kTake;
  // Said already: the model is not read, for this reason.
  trouble = true;
  return kStop;
}

// A picture is held unpacked and later decoded: its file and its pixels
// are weighed from its header before any of it is unpacked. One far
// larger than its pixels is no picture and is passed over.
TKmzUnpack::Verdict TKmzUnpack::Weigh_Picture(const TKmzEntry& e) {
  char what[400];
  if (!Credible_Picture_Size(e.size, e.width, e.height)) {
    my_sprintf(what, sizeof what, "%s\n%s\n%s", path, e.name.c_str(),
               "The archive's picture is far larger than the picture its header gives; it is passed over.");
    if (!passedOver) v.aka_MessageBox(what, "Read File", MB_ICONWARNING);
    passedOver = true;
    return kPass;
  }
  // One that does not fit is left out, as a model file's texture is,
  // and the model is read without it.
  my_sprintf(what, sizeof what, "The picture %s of this archive, unpacked and shown,", e.name.c_str());
  const int64_t pixels = Budget_Times(Budget_Times(e.width, e.height), 4);
  const int64_t bytes = Budget_Plus(int64_t(e.size), Budget_Times(pixels, 2));
  if (!Read_Budget().Fits(bytes) || !Read_Budget().Take_Bytes(int64_t(e.size))) {
    if (!leftOut) Read_Budget_Say_Refused(v, path, bytes, what, "The picture is left out.");
    leftOut = true;
    return kPass;
  }
  return kTake;
}

// The KML's ResourceMap aliases, wherever they stand: the name the model
// gives a picture (sourceHref) and the archive's picture it stands for
// (targetHref).
std::vector<std::pair<std::string, std::string>> Kml_Aliases(const std::string& kml) {
  std::vector<std::pair<std::string, std::string>> aliases;
  auto text_of = [](std::string_view body, const std::string& tag) {
    const std::string open = "<" + tag + ">", close = "</" + tag + ">";
    const size_t from = body.find(open);
    const size_t to = from == std::string_view::npos ? from : body.find(close, from + open.size());
    if (to == std::string_view::npos) return std::string();
    std::string_view t = body.substr(from + open.size(), to - from - open.size());
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    return std::string(t);
  };
  for (size_t at = kml.find("<Alias"); at != std::string::npos; at = kml.find("<Alias", at + 1)) {
    const size_t end = kml.find("</Alias>", at);
    if (end == std::string::npos) break;
    const char next = kml[at + 6];
    if (next != '>' && !std::isspace(static_cast<unsigned char>(next))) continue;
    const std::string_view body(kml.data() + at, end - at);
    std::string target = text_of(body, "targetHref"), source = text_of(body, "sourceHref");
    if (!target.empty() && !source.empty()) aliases.emplace_back(std::move(source), std::move(target));
    at = end;
  }
  return aliases;
}

bool TKmzUnpack::Unpack(const TKmzEntry& e) {
  const uint64_t size = e.size;
  if (e.dae) {
    char* buffer = v.Collada().aka_Alloc_daeFileBuffer(int64_t(size));
    haveDae = true;
    daeName = e.name;
    daeOk = buffer && Extract(zip, buffer, size);
    if (!daeOk) Refuse("unzip DAE buffer size too small");
    return true;
  }
  if (e.kml) {
    kml.assign(size_t(size), '\0');
    haveKml = Extract(zip, kml.data(), size);
    if (!haveKml) Refuse("unzip KML buffer size too small");
    return true;
  }
  tag_EMBEDDED_IMAGE_FILE* image = v.Model().Alloc_EmbeddedImageFile();
  if (!image) return false;
  m->embeddedImages.Add(image);
  v.Model().Set_EmbeddedImageFile_Filename(image, e.name.c_str());
  if (!image->fileName || !image->baseName || !image->extension) return true;
  image->data = v.Model().Alloc_EmbeddedImageFile_Data(int(size));
  if (!image->data) return false;
  image->dataSize = int32_t(size);
  if (!Extract(zip, reinterpret_cast<char*>(image->data), size)) Refuse("unzip Image buffer size too small");
  return true;
}
}  // namespace

void TRwkmz::Read_KMZ_File(const char* path) {
  TVexaBase& v = *vexa_;
  if (!path || !*path) return;
  tag_OBJECT_DATA* m = v.currentModel;
  TReadScope file(v, path);
  TKmzZipInput input{&v, file.Handle(), file.Size()};
  zlib_filefunc64_def io{Kmz_Zip_Open, Kmz_Zip_Read, Kmz_Zip_Write, Kmz_Zip_Tell,
                         Kmz_Zip_Seek, Kmz_Zip_Close, Kmz_Zip_Error, &input};
  unzFile zip = file.Enter(kKindKmz) ? unzOpen2_64(path, &io) : nullptr;
  // Closed however the read ends, a failed allocation included.
  struct TZipClose {
    unzFile zip;
    ~TZipClose() {
      if (zip) unzClose(zip);
    }
  } closer{zip};
  if (!zip) {
    ++v.errorCount;
    v.aka_MessageBox("The file is not a ZIP archive that can be opened.", "KMZ File Read Aborted", MB_ICONWARNING);
    return;
  }
  TKmzUnpack unpack{v, m, zip, path};
  unpack.All(Kmz_Entries(zip));
  unzClose(zip);
  closer.zip = nullptr;
  file.Close();
  const int errors = v.errorCount;
  if (unpack.haveKml) Take_KML_Placement(unpack.kml, m);
  v.errorCount += errors;
  if (!unpack.haveDae || !unpack.daeOk) {
    // A model that did not come out whole is not read.
    if (rwdae) rwdae->Free_daeFileBuffer();
    ++v.errorCount;
    if (!unpack.trouble)
      v.aka_MessageBox("The archive holds no COLLADA model (.dae) that can be read.", "KMZ File Read Aborted",
                       MB_ICONWARNING);
    return;
  }
  if (v.errorCount) {
    if (rwdae) rwdae->Free_daeFileBuffer();
    return;
  }
  // The model may name its pictures otherwise than the archive does.
  if (rwdae && unpack.haveKml) rwdae->Set_Archive_Aliases(Kml_Aliases(unpack.kml), unpack.daeName);
  v.Collada().aka_Do_Read_DAE_File(1);
  if (rwdae && v.errorCount == 0) Note_Pictures_Outside(rwdae->picturesOutsideArchive);
  if (rwdae) rwdae->Set_Archive_Aliases({});
}

// Pictures whose alias leads out of the archive are left out, as only the
// archive's own files are read: noted with the rest the read leaves out.
void TRwkmz::Note_Pictures_Outside(const std::vector<std::pair<std::string, std::string>>& pictures) {
  for (const auto& [name, target] : pictures)
    vexa_->Model().picturesLeftOut.Note(name, "the archive's map names a file outside the archive: " + target);
}

void TRwkmz::Take_KML_Placement(const std::string& kml, tag_OBJECT_DATA* m) {
  Do_Read_KML_File(kml);
  if (vexa_->errorCount) return;
  tag_GOOGLE_EARTH_DATA& ge = m->googleEarth;
  if (lookAtCount > 0) {
    ge.FolderName = folderName.c_str();
    ge.FolderDescription = folderDescription.c_str();
    ge.LookAtLatitude = lookAt[0], ge.LookAtLongitude = lookAt[1], ge.LookAtAltitude = lookAt[2];
    ge.LookAtHeading = lookAt[3], ge.LookAtTilt = lookAt[4], ge.LookAtRange = lookAt[5];
    ge.LookAtAltitudeMode = lookAtAltitudeMode;
  }
  if (modelCount <= 0) return;
  if (modelsNotTaken > 0) {
    char text[200];
    my_sprintf(text, sizeof text, "doc.kml holds %d model placement%s after the first: only the first is taken.",
               modelsNotTaken, modelsNotTaken == 1 ? "" : "s");
    vexa_->aka_MessageBox(text, "KMZ File Read", MB_ICONINFORMATION);
  }
  ge.PlacemarkName = placemarkName.c_str();
  ge.PlacemarkDescription = placemarkDescription.c_str();
  ge.ModelLatitude = location[0], ge.ModelLongitude = location[1], ge.ModelAltitude = location[2];
  ge.ModelAltitudeMode = modelAltitudeMode;
  ge.ModelHeading = orientation[0], ge.ModelTilt = orientation[1], ge.ModelRoll = orientation[2];
  ge.ModelScaleX = scale[0], ge.ModelScaleY = scale[1], ge.ModelScaleZ = scale[2];
  ge.UseModelsFolder = 0;
  ge.ModelsFolderName[0] = 0;
  const size_t slash = link.rfind('/');
  if (slash != std::string::npos) {
    const std::string folder = Clean_Folder(link.substr(0, slash));
    if (folder.size() >= 2) {
      my_strcpy(ge.ModelsFolderName, sizeof ge.ModelsFolderName, folder.c_str());
      ge.UseModelsFolder = 1;
    }
  }
  ge.UseImagesFolder = 0;
  ge.ImagesFolderName[0] = 0;
}

// ---- KML scanner ----------------------------------------------------------------------------

int TRwkmz::Segment(int position) {
  found_ = empty_ = 0;
  number_ = -1;
  segment_.clear();
  int result = position;
  const std::string& t = *text_;
  int p = position;
  while (Valid(p)) {
    while (p < int(t.size()) && (t[size_t(p)] == ' ' || t[size_t(p)] == '\r' || t[size_t(p)] == '\n' || t[size_t(p)] == '\t')) ++p;
    // Only blanks are left: the scan ends at the text's end.
    if (p >= int(t.size())) return int(t.size()) - 1;
    size_t end;
    if (t[size_t(p)] == '<') {
      end = t.find('>', size_t(p));
      if (end == std::string::npos) end = t.size() - 1;
      segment_ = t.substr(size_t(p), end - size_t(p) + 1);
    } else {
      end = t.find('<', size_t(p));
      end = end == std::string::npos ? t.size() - 1 : end - 1;
      segment_ = t.substr(size_t(p), end - size_t(p) + 1);
    }
    result = int(end);
    if (segment_.size() >= 7 && segment_.compare(0, 4, "<!--") == 0 && segment_.compare(segment_.size() - 3, 3, "-->") == 0) {
      p = result + 1;
      segment_.clear();
      continue;
    }
    break;
  }
  const size_t n = segment_.size();
  if (n < 3 || segment_[0] != '<' || segment_[n - 1] != '>') return result;
  const bool endTag = segment_[1] == '/';
  const bool empty = segment_[n - 2] == '/';
  size_t s = endTag ? 2 : 1, e = s;
  while (e < n - 1 && segment_[e] != ' ' && segment_[e] != '/' && segment_[e] != '>' && segment_[e] != '\t' &&
         segment_[e] != '\r' && segment_[e] != '\n')
    ++e;
  const std::string name = segment_.substr(s, e - s);
  if (name.empty() || name.size() > 79) return result;
  for (int i = 1; i <= kHref; ++i)
    if (my_stricmp(name.c_str(), kKmlNames[i]) == 0) {
      found_ = 1;
      empty_ = empty && !endTag;
      number_ = endTag ? i + kEnd : i;
      break;
    }
  return result;
}

void TRwkmz::Do_Read_KML_File(const std::string& text) {
  TVexaBase& v = *vexa_;
  text_ = &text;
  v.errorCount = 0;
  v.viewAbort = 0;
  Init_KML_Data();
  // KML puts a Placemark and a LookAt under <kml>, in a <Document> or in a
  // Folder at any depth: the first of each is taken wherever it lies, and
  // the view's folder names are those of the Folder around the LookAt.
  struct Folder {
    std::string name, description;
  };
  std::vector<Folder> folders;
  std::vector<size_t> open;
  long lookAtFolder = -1;
  bool inside = false;
  int pending = 0;
  for (int p = 0; Valid(p); ++p) {
    p = Segment(p);
    if (!found_) {
      if (pending && !open.empty())
        (pending == kName ? folders[open.back()].name : folders[open.back()].description) = Value_Text(segment_);
      pending = 0;
      continue;
    }
    const int t = number_;
    pending = 0;
    if (t == kKml) inside = !inside;
    if (!inside || empty_) continue;
    if (t == kFolder) {
      open.push_back(folders.size());
      folders.emplace_back();
    } else if (t == kFolder + kEnd && !open.empty()) {
      open.pop_back();
    } else if (t == kName || t == kDescription) {
      pending = t;
    } else if (t == kLookAt) {
      const bool first = lookAtCount == 0;
      p = Handle_LookAt(p + 1);
      if (first && lookAtCount > 0) lookAtFolder = open.empty() ? -1 : long(open.back());
    } else if (t == kPlacemark) {
      p = Handle_Placemark(p + 1);
    }
  }
  if (lookAtFolder >= 0) {
    folderName = folders[size_t(lookAtFolder)].name;
    folderDescription = folders[size_t(lookAtFolder)].description;
  }
  text_ = nullptr;
  segment_.clear();
}

int TRwkmz::Handle_Values(int position, int own, int take, const int* names, double* values, int count, int* counter) {
  int pending = -1;
  for (int p = position; Valid(p); ++p) {
    p = Segment(p);
    if (!found_) {
      if (pending >= 0 && take) {
        if (pending == count) {
          (own == kLookAt ? lookAtAltitudeMode : modelAltitudeMode) = Altitude_Mode(Value_Text(segment_));
        } else {
          values[pending] = my_atof_d(Value_Text(segment_).c_str());
        }
        ++*counter;
      }
      pending = -1;
      continue;
    }
    if (number_ == own + kEnd) return p;
    pending = -1;
    if (empty_) continue;
    for (int i = 0; i < count; ++i)
      if (number_ == names[i]) pending = i;
    if (number_ == kAltitudeMode && own == kLookAt) pending = count;
  }
  return Text_End();
}

int TRwkmz::Handle_LookAt(int position) {
  static const int kNames[] = {kLatitude, kLongitude, kAltitude, kHeading, kTilt, kRange};
  return Handle_Values(position, kLookAt, lookAtCount == 0, kNames, lookAt, 6, &lookAtCount);
}

int TRwkmz::Handle_Placemark(int position) {
  // The name and description go with the model placement taken, from
  // whichever Placemark holds it.
  std::string name, description;
  const bool first = modelCount == 0;
  int pending = 0;
  auto take_names = [&] {
    if (first && modelCount > 0) placemarkName = name, placemarkDescription = description;
  };
  for (int p = position; Valid(p); ++p) {
    p = Segment(p);
    if (!found_) {
      if (pending == kName) name = Value_Text(segment_);
      if (pending == kDescription) description = Value_Text(segment_);
      pending = 0;
      continue;
    }
    const int t = number_;
    if (t == kPlacemark + kEnd) return take_names(), p;
    pending = (t == kName || t == kDescription) && !empty_ ? t : 0;
    if (t == kModel && !empty_) {
      if (modelCount > 0) ++modelsNotTaken;
      p = Handle_Model(p + 1);
    }
  }
  take_names();
  return Text_End();
}

int TRwkmz::Handle_Model(int position) {
  const int take = modelCount == 0;
  bool pendingMode = false;
  for (int p = position; Valid(p); ++p) {
    p = Segment(p);
    if (!found_) {
      if (pendingMode && take) {
        modelAltitudeMode = Altitude_Mode(Value_Text(segment_));
        ++modelCount;
      }
      pendingMode = false;
      continue;
    }
    const int t = number_;
    if (t == kModel + kEnd) return p;
    pendingMode = t == kAltitudeMode && !empty_;
    if (empty_) continue;
    static const int kLoc[] = {kLatitude, kLongitude, kAltitude};
    static const int kOri[] = {kHeading, kTilt, kRoll};
    static const int kSca[] = {kX, kY, kZ};
    if (t == kLocation) p = Handle_Values(p + 1, kLocation, take, kLoc, location, 3, &modelCount);
    if (t == kOrientation) p = Handle_Values(p + 1, kOrientation, take, kOri, orientation, 3, &modelCount);
    if (t == kScale) p = Handle_Values(p + 1, kScale, take, kSca, scale, 3, &modelCount);
    if (t == kLink) p = Handle_Link(p + 1, take);
  }
  return Text_End();
}

int TRwkmz::Handle_Link(int position, int take) {
  bool pending = false;
  for (int p = position; Valid(p); ++p) {
    p = Segment(p);
    if (!found_) {
      if (pending && take) {
        const std::string href = dae::First_Word(Value_Text(segment_));
        if (href.size() < 256) {
          link = Dae_Uri_Unescape(href);
          ++modelCount;
        }
      }
      pending = false;
      continue;
    }
    if (number_ == kLink + kEnd) return p;
    pending = number_ == kHref && !empty_;
  }
  return Text_End();
}

// ---- writing --------------------------------------------------------------------------------

std::string TRwkmz::Doc_KML_Text(const std::string& modelEntry) {
  TVexaBase& v = *vexa_;
  const tag_GOOGLE_EARTH_DATA& ge = v.currentModel->googleEarth;
  char latPattern[48];
  my_strcpy(latPattern, sizeof latPattern, v.set.out.dropZerosOut ? "#.############" : "0.0###########");
  my_strcat(latPattern, sizeof latPattern, ";;0");
  std::string out;
  int indent = 0;
  auto line = [&](int level, const std::string& text) {
    if (!v.set.out.noIndent) out.append(size_t(level) * 2, ' ');
    out += text;
    out += "\r\n";
    (void)indent;
  };
  auto num = [&](double value, const char* pattern) {
    char text[48];
    v.Io().FormatOutFloat(text, sizeof text, pattern, value);
    return std::string(text);
  };
  auto tag = [&](int level, const char* name, const std::string& value) {
    line(level, std::string("<") + name + ">" + value + "</" + name + ">");
  };
  auto mode = [&](int m) { return std::string(v.Collada().AltitudeModeNames[m >= 0 && m < 5 ? m : 1]); };
  const char* vp = v.vertOutFormatStr;
  line(0, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>");
  line(0, "<kml xmlns=\"http://www.opengis.net/kml/2.2\" xmlns:gx=\"http://www.google.com/kml/ext/2.2\">");
  line(1, "<Folder>");
  tag(2, "name", Xml_Escape(ge.FolderName.c_str()));
  tag(2, "description", Xml_Escape(ge.FolderDescription.c_str()));
  tag(2, "visibility", "1");
  line(2, "<LookAt>");
  tag(3, "heading", num(ge.LookAtHeading, vp));
  tag(3, "tilt", num(ge.LookAtTilt, vp));
  tag(3, "latitude", num(ge.LookAtLatitude, latPattern));
  tag(3, "longitude", num(ge.LookAtLongitude, latPattern));
  tag(3, "range", num(ge.LookAtRange, vp));
  tag(3, "altitude", num(ge.LookAtAltitude, vp));
  tag(3, "altitudeMode", mode(ge.LookAtAltitudeMode));
  line(2, "</LookAt>");
  line(2, "<Placemark>");
  tag(3, "name", Xml_Escape(ge.PlacemarkName.c_str()));
  tag(3, "description", Xml_Escape(ge.PlacemarkDescription.c_str()));
  line(3, "<Style id=\"default\"/>");
  line(3, "<Model>");
  tag(4, "altitudeMode", mode(ge.ModelAltitudeMode));
  line(4, "<Location>");
  tag(5, "latitude", num(ge.ModelLatitude, latPattern));
  tag(5, "longitude", num(ge.ModelLongitude, latPattern));
  tag(5, "altitude", num(ge.ModelAltitude, vp));
  line(4, "</Location>");
  line(4, "<Orientation>");
  tag(5, "heading", num(ge.ModelHeading, vp));
  tag(5, "tilt", num(ge.ModelTilt, vp));
  tag(5, "roll", num(ge.ModelRoll, vp));
  line(4, "</Orientation>");
  line(4, "<Scale>");
  tag(5, "x", num(ge.ModelScaleX, vp));
  tag(5, "y", num(ge.ModelScaleY, vp));
  tag(5, "z", num(ge.ModelScaleZ, vp));
  line(4, "</Scale>");
  line(4, "<Link>");
  tag(5, "href", Xml_Escape(Dae_Uri_Path(modelEntry).c_str()));
  line(4, "</Link>");
  line(3, "</Model>");
  line(2, "</Placemark>");
  line(1, "</Folder>");
  line(0, "</kml>");
  return out;
}

namespace {
// Whether a name holds bytes past ASCII and all of them form UTF-8.
bool Kmz_Utf8_Name(const std::string& name) {
  bool wide = false;
  for (size_t i = 0; i < name.size();) {
    const uint8_t c = uint8_t(name[i]);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (!n || i + n > name.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((uint8_t(name[i + k]) >> 6) != 2) return false;
    wide = wide || n > 1;
    i += n;
  }
  return wide;
}

// One archive being written; every step's result is kept.
struct ZipOut {
  zipFile zip = nullptr;
  bool ok = true, entryOpen = false;
  explicit ZipOut(const char* path) : zip(zipOpen64(path, APPEND_STATUS_CREATE)) { ok = zip != nullptr; }
  ~ZipOut() {
    if (zip) zipClose(zip, nullptr);
  }
  void Add(const std::string& name, const void* data, size_t size) {
    Open_Entry(name, size);
    if (ok && size) ok = zipWriteInFileInZip(zip, data, unsigned(size)) == ZIP_OK;
    Close_Entry();
  }
  void Open_Entry(const std::string& name, uint64_t size) {
    if (!ok) return;
    zip_fileinfo info = {};
    const std::time_t now = std::time(nullptr);
    if (const std::tm* t = std::localtime(&now)) {
      info.tmz_date.tm_sec = unsigned(t->tm_sec);
      info.tmz_date.tm_min = unsigned(t->tm_min);
      info.tmz_date.tm_hour = unsigned(t->tm_hour);
      info.tmz_date.tm_mday = unsigned(t->tm_mday);
      info.tmz_date.tm_mon = unsigned(t->tm_mon);
      info.tmz_date.tm_year = unsigned(t->tm_year + 1900);
    }
    // A name past ASCII is marked as UTF-8 (bit 11), as readers need to
    // show it as it was given.
    const uLong utf8 = Kmz_Utf8_Name(name) ? 1u << 11 : 0;
    ok = zipOpenNewFileInZip4_64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                 Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                 0, utf8, size >= 0xffffffffu) == ZIP_OK;
    entryOpen = ok;
  }
  void Close_Entry() {
    if (!entryOpen) return;
    entryOpen = false;
    if (zipCloseFileInZip(zip) != ZIP_OK) ok = false;
  }
  // The file goes in a piece at a time: a model's text is not held whole
  // beside the model.
  bool Add_File(const std::string& name, const std::string& path) {
    std::FILE* f = my_fopen(path.c_str(), "rb");
    if (!f) return false;
    const long long size = std::fseek(f, 0, SEEK_END) == 0 ? ftello(f) : -1;
    // An empty model or picture is a write that went wrong, not an entry.
    if (size <= 0 || std::fseek(f, 0, SEEK_SET) != 0) {
      std::fclose(f);
      return false;
    }
    Open_Entry(name, uint64_t(size));
    char buffer[65536];
    size_t n;
    while (ok && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0) ok = zipWriteInFileInZip(zip, buffer, unsigned(n)) == ZIP_OK;
    if (std::ferror(f)) ok = false;
    std::fclose(f);
    Close_Entry();
    return true;
  }
  bool Close() {
    if (zip && zipClose(zip, nullptr) != ZIP_OK) ok = false;
    zip = nullptr;
    return ok;
  }
};
}  // namespace

namespace {
// One texture file packed into the archive under its entry name.
struct Kmz_Picture {
  std::string path, folder, entry;
  tag_DXF_LAYER* layer;
};

std::string Kmz_Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// One entry per texture file of the textured layers that are on; two files
// of one name get two names, and the model names each picture by its
// archive name for this write (the scope gives the names back).
std::vector<Kmz_Picture> Kmz_Picture_Entries(TVexaBase& v, TExportScope& keep, const std::string& prefix) {
  std::vector<Kmz_Picture> pictures;
  std::map<std::string, std::string> entryOf;  // full path (lower case) -> entry file name
  std::set<std::string> taken;
  for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l; l = l->next) {
    tag_LAYERDATA& ld = l->origLD;
    if (!l->display || l->meshFaceTotal <= 0 || !l->hasTexels || !ld.textureName[0]) continue;
    const std::string full = std::string(ld.textureDir) + ld.textureName + ld.textureExt, key = Kmz_Lower(full);
    const std::string extension = ld.textureExt[0] ? ld.textureExt : ".bmp";
    std::string fileName;
    if (auto it = entryOf.find(key); it != entryOf.end()) {
      fileName = it->second;
    } else {
      const std::string stem = ld.textureName;
      fileName = stem + extension;
      for (int k = 1; taken.count(Kmz_Lower(fileName)); ++k) fileName = stem + "_" + std::to_string(k) + extension;
      taken.insert(Kmz_Lower(fileName));
      entryOf[key] = fileName;
      pictures.push_back({full, ld.textureDir, prefix + fileName, l});
    }
    const std::string stem = fileName.substr(0, fileName.size() - extension.size());
    if (stem != ld.textureName) {
      keep.Keep(ld.textureName);
      my_strcpy(ld.textureName, sizeof ld.textureName, stem.c_str());
    }
  }
  return pictures;
}

// Embedded files go in from memory, embedded images through a scratch
// file; a texture name may point at any file, so only a picture is packed.
// One that cannot be packed is said left out.
void Pack_Kmz_Pictures(TVexaBase& v, ZipOut& zip, const std::vector<Kmz_Picture>& pictures) {
  std::error_code ec;
  for (const Kmz_Picture& pic : pictures) {
    if (!zip.ok) break;
    bool packed = false;
    if (my_stricmp(pic.folder.c_str(), "c:\\vexa_embedded_file\\") == 0) {
      char drive[3], dir[256], name[256], ext[256];
      my_fnsplit(pic.path.c_str(), drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext);
      if (tag_EMBEDDED_IMAGE_FILE* e = v.Model().Find_EmbeddedImageFile(name, ext); e && e->data && e->dataSize > 0)
        zip.Add(pic.entry, e->data, size_t(e->dataSize)), packed = true;
    } else if (my_stricmp(pic.folder.c_str(), "c:\\vexa_embedded_image\\") == 0) {
      char tempDir[] = "/tmp/vexa_kmz_XXXXXX";
      if (!mkdtemp(tempDir)) continue;
      char written[600];
      const std::string destination = std::string(tempDir) + "/picture";
      TExportScope scratch(v);
      scratch.Set(v.Io().stagingPaused, 1);
      if (v.Model().Write_EmbeddedImageFile(pic.path.c_str(), destination.c_str(), written, sizeof written, 1))
        zip.Add_File(pic.entry, written), packed = true;
      std::filesystem::remove_all(tempDir, ec);
    } else if (v.Pictures().Picture_File_Usable(pic.path.c_str())) {
      zip.Add_File(pic.entry, pic.path);
      packed = true;
    }
    if (!packed && zip.ok) v.Textures().Note_Picture_Not_Read(pic.path.c_str());
  }
}

// The archive made aside is written through the file layer, so a save
// stages it like any other output.
void Copy_Kmz_Archive(TVexaBase& v, const std::string& zipPath, const char* path) {
  std::FILE* f = my_fopen(zipPath.c_str(), "rb");
  char buffer[65536];
  size_t n = f ? std::fread(buffer, 1, sizeof buffer, f) : 0;
  TExportScope file(v);
  if (n == 0 || !file.Open(path, TExportScope::kDirect)) {
    if (f) std::fclose(f);
    ++v.errorCount;
    return;
  }
  // A piece at a time, as the archive was made.
  for (; n > 0 && v.lastWriteResult >= 0; n = std::fread(buffer, 1, sizeof buffer, f))
    v.lastWriteResult = v.Io().MyFileWrite(file.Handle(), buffer, int64_t(n));
  if (std::ferror(f) && v.lastWriteResult >= 0) v.lastWriteResult = -1;
  std::fclose(f);
  if (v.lastWriteResult < 0) ++v.errorCount;
  file.Close();
}
}  // namespace

void TRwkmz::Write_KMZ_File(const char* path, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  if (!path || !*path || !first) return;
  tag_OBJECT_DATA* m = v.currentModel;
  if (m->demActive) {
    v.aka_MessageBox(
        "File will NOT be written.\n\nUse the 'Dem->Convert to 3D (less water)' menu command to convert the landscape "
        "to a 3D mesh.",
        "Writing KMZ files", MB_OK);
    ++v.errorCount;
    return;
  }
  v.lastWriteResult = 0;
  v.errorCount = 0;
  v.Storage().Get_Layer_Totals(first);
  int outputLayers = 0, textured = 0, plain = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    if (!l->display) continue;
    if (l->meshFaceTotal > 0 || (v.set.out.saveLines && l->lineEdgeTotal > 0)) ++outputLayers;
    if (v.set.out.uvOut && l->meshFaceTotal > 0) (l->hasTexels && l->origLD.textureName[0] ? textured : plain)++;
  }
  if (!outputLayers) {
    v.Io().Report_Write_Problem("Nothing to write: no layer that is on has faces (or lines, when lines are saved).",
                           "Writing KMZ files");
    ++v.errorCount;
    return;
  }
  char drive[3], dir[256], base[256], ext[256];
  my_fnsplit(path, drive, sizeof drive, dir, sizeof dir, base, sizeof base, ext, sizeof ext);
  tag_GOOGLE_EARTH_DATA& ge = m->googleEarth;
  if (ge.FolderName.IsEmpty()) {
    ge.FolderName = base;
    if (ge.PlacemarkName.IsEmpty()) ge.PlacemarkName = "Model";
  }
  // No dialog waits in a silent run: the placement stands as it is.
  if (!v.quietMode && v.Dialogs().Do_GoogleEarthOutDlg() < 1) return;
  // Folder names become relative folders without escapes; the cleaned names stay.
  for (char* folder : {ge.ModelsFolderName, ge.ImagesFolderName})
    my_strcpy(folder, 256, Clean_Folder(folder).c_str());
  ge.ModelAltitudeMode = ge.ModelAltitudeMode >= 0 && ge.ModelAltitudeMode < 5 ? ge.ModelAltitudeMode : 1;
  ge.LookAtAltitudeMode = ge.LookAtAltitudeMode >= 0 && ge.LookAtAltitudeMode < 5 ? ge.LookAtAltitudeMode : 1;
  const bool models = ge.UseModelsFolder && ge.ModelsFolderName[0];
  const bool imagesFolder = ge.UseImagesFolder && ge.ImagesFolderName[0];
  TExportScope keep(v);
  keep.Set(v.set.out.hierarchyOutput, 0);
  keep.Set(v.set.out.avatarOut, 0);
  keep.Set(v.set.out.savePointCloud, 0);
  keep.Set(v.set.out.quadFace, 0);
  keep.Set(v.set.out.vertexNormalsOut, 1);
  keep.Keep(v.set.out.texturePathOut);
  keep.Keep(v.set.out.oneObject);
  if (v.set.out.uvOut) v.set.out.texturePathOut = models || imagesFolder;
  if (textured && plain) v.set.out.oneObject = 0;
  // The model's lists of corner normals (and texture coordinates), weighed
  // before the model is written: they were made, and the model written out
  // whole, before a write they do not fit was given up.
  if (!Writer_Corner_Lists_Fit(v, path, first, true, v.set.out.uvOut != 0, false)) return;
  v.Display_OutMsg1("Writing KMZ File");
  const std::string modelEntry = models ? std::string(ge.ModelsFolderName) + "/" + base + ".dae" : std::string(base) + ".dae";
  std::string prefix;
  if (models && imagesFolder)
    prefix = std::string(ge.ModelsFolderName) + "/" + ge.ImagesFolderName + "/";
  else if (models)
    prefix = std::string(ge.ModelsFolderName) + "/";
  else if (imagesFolder)
    prefix = std::string(ge.ImagesFolderName) + "/";
  const std::vector<Kmz_Picture> pictures = textured ? Kmz_Picture_Entries(v, keep, prefix) : std::vector<Kmz_Picture>();
  // The model goes through a temporary file of a name no user file has.
  std::error_code ec;
  std::string folder = std::string(drive) + dir;
  if (folder.empty()) folder = ".";
  std::string daeTemp = (std::filesystem::path(folder) / "vexa_tmp_XXXXXX.dae").string();
  std::vector<char> templ(daeTemp.begin(), daeTemp.end());
  templ.push_back(0);
  const int fd = mkstemps(templ.data(), 4);
  if (fd < 0) {
    v.Io().Report_Write_Problem("The temporary model file could not be made beside the output.", "Writing KMZ files");
    ++v.errorCount;
    return;
  }
  ::close(fd);
  daeTemp = templ.data();
  const std::string kml = Doc_KML_Text(modelEntry);
  v.Storage().Get_Layer_Totals(first);
  {
    // The model is scratch for the archive: written where it was asked, not
    // staged with the save's own files, or the archive would pack an empty one.
    TExportScope scratch(v);
    scratch.Set(v.Io().stagingPaused, 1);
    v.Collada().aka_Write_DAE_File(daeTemp.c_str(), first, 1, base);
  }
  if (v.set.out.oneObject) v.Storage().Get_Layer_Totals(first);
  // The archive is made aside and then written through the file layer, so a
  // save stages it like any other output.
  char zipDir[] = "/tmp/vexa_kmz_XXXXXX";
  const bool haveDir = mkdtemp(zipDir) != nullptr;
  const std::string zipPath = std::string(zipDir) + "/archive.kmz";
  if (!haveDir && v.errorCount == 0) {
    ++v.errorCount;
    v.Io().Report_Write_Problem("The KMZ archive could not be made.", "Writing KMZ files");
  }
  if (v.errorCount == 0) {
    ZipOut zip(zipPath.c_str());
    zip.Add("doc.kml", kml.data(), kml.size());
    if (!zip.Add_File(modelEntry, daeTemp)) zip.ok = false;
    Pack_Kmz_Pictures(v, zip, pictures);
    if (!zip.Close()) {
      ++v.errorCount;
      v.Io().Report_Write_Problem("The KMZ archive could not be written.", "Writing KMZ files");
    }
  }
  if (v.errorCount == 0) Copy_Kmz_Archive(v, zipPath, path);
  if (haveDir) std::filesystem::remove_all(zipDir, ec);
  std::filesystem::remove(daeTemp, ec);
  v.Display_OutMsg1(".");
}
