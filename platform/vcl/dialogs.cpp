/*
 * Turns VCL filter strings into toolkit patterns and extensions, reads family names out of font
 * files, and decides which set of dialog boxes answers the program. ParseFilter is the base of
 * both ToolkitFilter and FilterExtension, so an entry has the same place in each. Dialogs() looks
 * at the installed services on every call, so a change through SetDialogServices takes effect with
 * the next box. The scripted services keep a queue: the Expect calls fill it, each box shown takes
 * one step from its front, and mismatches collect as failures instead of stopping the run.
 */
#include "platform/vcl/dialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <strings.h>

#include "platform/vcl/forms.h"
#include "platform/vcl/view.h"

namespace fs = std::filesystem;

// ---- filters -----------------------------------------------------------------

std::vector<TFileFilter> ParseFilter(const std::string& f) {
  // Empty parts are kept so that descriptions and patterns stay paired: "A||B|*.b" gives four
  // parts, and A simply has an empty pattern.
  std::vector<std::string> parts;
  size_t start = 0;
  // The test is <= so that a closing bar still yields a last empty part: "Text|" becomes one entry
  // with an empty pattern.
  while (start <= f.size() && !f.empty()) {
    size_t bar = f.find('|', start);
    if (bar == std::string::npos) bar = f.size();
    parts.push_back(f.substr(start, bar - start));
    start = bar + 1;
  }
  std::vector<TFileFilter> out;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) out.push_back({parts[i], parts[i + 1]});
  return out;
}

namespace {

std::vector<std::string> split_patterns(const std::string& p) {
  std::vector<std::string> out;
  size_t start = 0;
  // Pieces are trimmed and blank ones dropped, so "*.a; ;*.b" gives just "*.a" and "*.b".
  while (start <= p.size()) {
    size_t semi = p.find(';', start);
    if (semi == std::string::npos) semi = p.size();
    std::string one = p.substr(start, semi - start);
    while (!one.empty() && one.front() == ' ') one.erase(0, 1);
    while (!one.empty() && one.back() == ' ') one.pop_back();
    if (!one.empty()) out.push_back(one);
    start = semi + 1;
  }
  return out;
}

// Looks for characters with a meaning of their own in a toolkit pattern; from lets the caller step
// over a leading star.
bool has_wildcard(const std::string& s, size_t from) { return s.find_first_of("*?[]{},|\\", from) != std::string::npos; }

// Every pattern of the entry in one toolkit pattern (the toolkit matches
// without regard to case): "*.{a,b}" when all are "*.ext", "*{.a,catd.ddf}"
// when all are "*" and a plain ending, else "{p,q}".
std::string toolkit_pattern(const std::string& p) {
  std::vector<std::string> pats;
  for (std::string s : split_patterns(p)) {
    // One match-all pattern makes the others pointless, so "*.txt;*.*" becomes "*" for the whole
    // entry.
    if (s == "*.*" || s == "*") return "*";
    bool seen = false;
    // Since matching ignores case, "*.jpg;*.JPG" keeps only the first spelling.
    for (const std::string& t : pats) seen = seen || strcasecmp(t.c_str(), s.c_str()) == 0;
    if (!seen) pats.push_back(s);
  }
  // An entry without any pattern lists everything rather than nothing.
  if (pats.empty()) return "*";
  if (pats.size() == 1) return pats[0];
  bool allExt = true, allStar = true;
  for (const std::string& s : pats) {
    allStar = allStar && s.size() > 1 && s[0] == '*' && !has_wildcard(s, 1);
    // The ending must hold a single dot here. "*.gz;*.tar.gz" fails this test but still passes
    // allStar, and comes out as "*{.gz,.tar.gz}".
    allExt = allExt && allStar && s.size() > 2 && s[1] == '.' && s.find('.', 2) == std::string::npos;
  }
  std::string out = allExt ? "*.{" : allStar ? "*{" : "{";
  for (size_t i = 0; i < pats.size(); ++i) {
    if (i) out += ',';
    // Cuts off exactly the prefix already written before the brace: two characters for "*.", one
    // for "*", none for whole patterns.
    out += allExt ? pats[i].substr(2) : allStar ? pats[i].substr(1) : pats[i];
  }
  return out + "}";
}

// The toolkit shows each entry as "description(pattern)" and finds the
// pattern at the first parenthesis: a description's own list of patterns
// goes, its other parentheses become brackets.
std::string toolkit_description(std::string d) {
  while (!d.empty() && d.back() == ' ') d.pop_back();
  size_t open = d.rfind('(');
  // Only a closing group that contains a star counts as a pattern list. "Text (*.txt)" becomes
  // "Text", while "Mesh (old)" keeps its words and becomes "Mesh [old]".
  if (open != std::string::npos && !d.empty() && d.back() == ')' && d.find('*', open) != std::string::npos) {
    d.erase(open);
    while (!d.empty() && d.back() == ' ') d.pop_back();
  }
  // Tabs and newlines must go because ToolkitFilter uses them to separate fields and entries; one
  // left in a description would shift all that follows.
  for (char& c : d) {
    if (c == '(') c = '[';
    else if (c == ')') c = ']';
    else if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    else if (c == '\\') c = '/';
  }
  return d + " ";
}

}  // namespace

// Writes one line per parsed entry, in the same order, which callers may rely on to match lines
// with entries. "Text|*.txt;*.text" gives "Text ", a tab, then "*.{txt,text}".
std::string ToolkitFilter(const std::string& vclFilter) {
  std::string out;
  for (const TFileFilter& f : ParseFilter(vclFilter)) {
    if (!out.empty()) out += '\n';
    out += toolkit_description(f.Description) + "\t" + toolkit_pattern(f.Pattern);
  }
  return out;
}

std::string FilterExtension(const std::string& vclFilter, int index) {
  std::vector<TFileFilter> all = ParseFilter(vclFilter);
  // The index is 1-based, so 0 is as much out of range as one past the last entry.
  if (index < 1 || index > int(all.size())) return "";
  std::vector<std::string> pats = split_patterns(all[size_t(index - 1)].Pattern);
  if (pats.empty()) return "";
  // The first pattern speaks for the entry: "*.jpg;*.jpeg" gives ".jpg".
  const std::string& p = pats[0];
  size_t dot = p.rfind('.');
  if (dot == std::string::npos || dot + 1 >= p.size()) return "";
  std::string ext = p.substr(dot);
  // A wildcard in the ending means there is no one extension to give: "*.*" yields ".*" here and
  // is turned away.
  if (ext.find_first_of("*?[{") != std::string::npos) return "";
  return ext;
}

std::string ReplaceExtension(const std::string& name, const std::string& ext) {
  size_t slash = name.find_last_of("/\\");
  size_t dot = name.rfind('.');
  // A dot counts only after the last separator. In "/a.b/name" the dot belongs to the folder, so
  // the extension is appended and nothing is cut.
  std::string base = (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ? name.substr(0, dot) : name;
  return base + ext;
}

// ---- fonts -------------------------------------------------------------------

namespace {

// Offsets and lengths come from the font file itself, so they are checked against its size before
// reading. Testing off first keeps size - off from wrapping below zero.
bool read_at(std::ifstream& f, uint64_t size, uint64_t off, void* buf, uint64_t n) {
  if (off > size || n > size - off) return false;
  f.seekg(std::streamoff(off));
  f.read(static_cast<char*>(buf), std::streamsize(n));
  return bool(f);
}

// Font tables are big-endian whatever the machine; the bytes are widened before shifting so that
// the top one cannot run into a sign bit.
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

// Appends one code point as one to four UTF-8 bytes; 0xE9 becomes C3 A9.
void put_utf8(std::string& s, uint32_t c) {
  if (c < 0x80) s += char(c);
  else if (c < 0x800) { s += char(0xC0 | c >> 6); s += char(0x80 | (c & 0x3F)); }
  else if (c < 0x10000) { s += char(0xE0 | c >> 12); s += char(0x80 | ((c >> 6) & 0x3F)); s += char(0x80 | (c & 0x3F)); }
  else { s += char(0xF0 | c >> 18); s += char(0x80 | ((c >> 12) & 0x3F)); s += char(0x80 | ((c >> 6) & 0x3F)); s += char(0x80 | (c & 0x3F)); }
}

}  // namespace

// Goes from the file header to the table directory, then to the name table and its records, and
// keeps the best-ranked family name. A read that fails on the way gives "".
std::string ReadFontFamily(const std::string& path) {
  std::error_code ec;
  uint64_t size = fs::file_size(path, ec);
  if (ec) return "";
  std::ifstream f(path, std::ios::binary);
  if (!f) return "";
  uint8_t head[12];
  if (!read_at(f, size, 0, head, 12)) return "";
  uint64_t base = 0;
  if (be32(head) == 0x74746366) {  // 'ttcf': the first font of the collection
    uint8_t off[4];
    if (!read_at(f, size, 12, off, 4)) return "";
    // The header is read again at the first font's offset. The directory is then found relative to
    // base, but the table offsets inside it count from the start of the file, so nameOff is used
    // without base.
    base = be32(off);
    if (!read_at(f, size, base, head, 12)) return "";
  }
  uint32_t version = be32(head);
  // This accepts more than IsTrueTypeOutlineFile does, which takes only the first of these three
  // values.
  if (version != 0x00010000 && version != 0x4F54544F && version != 0x74727565) return "";
  uint16_t tables = be16(head + 4);
  uint64_t nameOff = 0, nameLen = 0;
  for (uint16_t i = 0; i < tables; ++i) {
    uint8_t rec[16];
    // Directory records of 16 bytes follow the 12-byte header, so record 2 starts at base + 44.
    if (!read_at(f, size, base + 12 + uint64_t(i) * 16, rec, 16)) return "";
    if (be32(rec) == 0x6E616D65) {  // 'name'
      nameOff = be32(rec + 8);
      nameLen = be32(rec + 12);
      break;
    }
  }
  // Six bytes are needed for the two header fields read below, and the upper limit bounds the
  // allocation. A font without a name table still has length 0 and also ends here.
  if (nameLen < 6 || nameLen > (1u << 20)) return "";
  std::vector<uint8_t> t(nameLen);
  if (!read_at(f, size, nameOff, t.data(), nameLen)) return "";
  uint16_t count = be16(&t[2]);
  uint16_t strings = be16(&t[4]);
  std::string best;
  int bestRank = 0;
  for (uint16_t i = 0; i < count; ++i) {
    uint64_t r = 6 + uint64_t(i) * 12;
    // Records lie one after another, so once one passes the end the later ones do too. A string
    // out of range, further down, skips only its own record.
    if (r + 12 > t.size()) break;
    uint16_t platform = be16(&t[r]), encoding = be16(&t[r + 2]), lang = be16(&t[r + 4]), id = be16(&t[r + 6]);
    uint16_t len = be16(&t[r + 8]), off = be16(&t[r + 10]);
    // Name id 1 is the font family.
    if (id != 1) continue;
    uint64_t s = uint64_t(strings) + off;
    if (s + len > t.size()) continue;
    int rank = 0;
    std::string text;
    if (platform == 3 && (encoding == 1 || encoding == 0)) {
      // Windows names in US English rank highest, then Windows names in another language, then the
      // Macintosh name at rank 1.
      rank = lang == 0x409 ? 3 : 2;
      // The text is UTF-16, two bytes a unit; an odd last byte is ignored.
      for (uint64_t k = 0; k + 1 < len; k += 2) {
        uint32_t c = be16(&t[s + k]);
        // Characters beyond 0xFFFF take two units: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600. The length test keeps the second unit inside the string.
        if (c >= 0xD800 && c < 0xDC00 && k + 3 < len) {
          uint32_t lo = be16(&t[s + k + 2]);
          c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
          k += 2;
        }
        put_utf8(text, c);
      }
    } else if (platform == 1 && encoding == 0) {
      rank = 1;
      for (uint64_t k = 0; k < len; ++k) put_utf8(text, t[s + k]);
    }
    // Strictly greater, so the first of equally ranked names stays, and an empty one never
    // displaces a usable one.
    if (rank > bestRank && !text.empty()) {
      bestRank = rank;
      best = text;
    }
  }
  return best;
}

bool IsTrueTypeOutlineFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  unsigned char tag[4] = {};
  // A file that cannot be opened or holds fewer than four bytes fails the read and counts as no
  // font.
  return f.read(reinterpret_cast<char*>(tag), 4) && tag[0] == 0 && tag[1] == 1 && tag[2] == 0 && tag[3] == 0;
}

std::vector<std::string> TrueTypeFamilies(const std::vector<std::string>& folders) {
  // The set gives the sorted order and folds files that share a family, such as a regular and a
  // bold one, into one name.
  std::set<std::string> names;
  for (const std::string& folder : folders) {
    std::error_code ec;
    // The error code replaces exceptions: a missing folder ends only its own walk, and the next
    // folder is still searched.
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
      // The folder's own entries have depth 0. Entries below depth 8 are neither read nor
      // descended into, which bounds the walk.
      if (it.depth() > 8) {
        it.disable_recursion_pending();
        continue;
      }
      if (!it->is_regular_file(ec)) continue;
      std::string ext = it->path().extension().string();
      std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
      // Only TrueType outline files: the text builder reads no collections or CFF fonts.
      if (ext != ".ttf" || !IsTrueTypeOutlineFile(it->path().string())) continue;
      std::string family = ReadFontFamily(it->path().string());
      if (!family.empty()) names.insert(family);
    }
  }
  return {names.begin(), names.end()};
}

std::vector<std::string> SystemFontFolders() {
  std::vector<std::string> candidates{"/usr/share/fonts", "/usr/local/share/fonts"};
  // Without HOME only the two shared folders are tried.
  if (const char* home = std::getenv("HOME")) {
    candidates.push_back(std::string(home) + "/.local/share/fonts");
    candidates.push_back(std::string(home) + "/.fonts");
  }
  std::vector<std::string> out;
  for (const std::string& c : candidates) {
    std::error_code ec;
    if (fs::is_directory(c, ec)) out.push_back(c);
  }
  return out;
}

// ---- services ----------------------------------------------------------------

namespace {

// Answers when there is no one to ask. Returning false leaves the output arguments as the caller
// set them.
class HeadlessDialogs : public IDialogServices {
public:
  bool OpenFile(const TFileDialogRequest&, TFileDialogResult&) override { return false; }
  bool SaveFile(const TFileDialogRequest&, TFileDialogResult&) override { return false; }
  bool BrowseFolder(const std::string&, const std::string&, std::string&) override { return false; }
  bool PickColor(TColor&, std::array<TColor, 16>&) override { return false; }
  bool PickFont(TFontChoice&, int, int) override { return false; }
  int MessageBox(const std::string& text, const std::string& caption, UINT flags) override {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    // Only the button bits of flags matter here. A yes/no box has no Cancel button, so it answers
    // No.
    switch (flags & MB_TYPEMASK) {
      case MB_OK: return IDOK;
      case MB_YESNO: return IDNO;
      default: return IDCANCEL;
    }
  }
};

// Not owned: whoever installs services must keep them alive until they are replaced or set back to
// null.
IDialogServices* g_services = nullptr;

}  // namespace

IDialogServices& Dialogs() {
  static HeadlessDialogs headless;
  // Installed services come first, so a scripted test never reaches the real display, even when
  // there is one.
  if (g_services) return *g_services;
  if (Application->HasDisplay())
    if (IDialogServices* d = vclview::DisplayDialogs()) return *d;
  return headless;
}

void SetDialogServices(IDialogServices* services) { g_services = services; }

// ---- scripted ----------------------------------------------------------------

TScriptedDialogs& TScriptedDialogs::ExpectOpen(std::vector<std::string> files, int filterIndex) {
  Step s;
  s.kind = kOpen;
  s.file.Files = std::move(files);
  // FileName repeats the first file, as TFileDialogResult promises; an empty list leaves it empty.
  s.file.FileName = s.file.Files.empty() ? "" : s.file.Files[0];
  s.file.FilterIndex = filterIndex;
  steps_.push_back(s);
  return *this;
}

// An empty fileName means that the user accepts the name the box shows, see SaveFile.
TScriptedDialogs& TScriptedDialogs::ExpectSave(std::string fileName, int typeChoice) {
  Step s;
  s.kind = kSave;
  s.file.FileName = std::move(fileName);
  s.typeChoice = typeChoice;
  steps_.push_back(s);
  return *this;
}

TScriptedDialogs& TScriptedDialogs::ExpectFolder(std::string folder) {
  Step s;
  s.kind = kFolder;
  s.folder = std::move(folder);
  steps_.push_back(s);
  return *this;
}

TScriptedDialogs& TScriptedDialogs::ExpectColor(TColor colour, int customSlot) {
  Step s;
  s.kind = kColor;
  s.colour = colour;
  s.customSlot = customSlot;
  steps_.push_back(s);
  return *this;
}

TScriptedDialogs& TScriptedDialogs::ExpectFont(TFontChoice font) {
  Step s;
  s.kind = kFont;
  s.font = std::move(font);
  steps_.push_back(s);
  return *this;
}

TScriptedDialogs& TScriptedDialogs::ExpectMessage(int answer) {
  Step s;
  s.kind = kMessage;
  s.answer = answer;
  steps_.push_back(s);
  return *this;
}

TScriptedDialogs& TScriptedDialogs::ExpectCancel(Kind kind) {
  Step s;
  s.kind = kind;
  s.ok = false;
  // MessageBox returns the answer without looking at ok, so a cancelled message box needs its own
  // IDCANCEL here.
  s.answer = IDCANCEL;
  steps_.push_back(s);
  return *this;
}

bool TScriptedDialogs::next(Kind k, Step& s) {
  // Indexed by Kind, so the order must follow the enum.
  static const char* const names[] = {"open box", "save box", "folder browser", "colour dialog", "font dialog",
                                      "message box"};
  if (steps_.empty()) {
    failures_.push_back(std::string("unexpected ") + names[k]);
    return false;
  }
  // The step is used up even when its kind does not match, so one wrong box does not make every
  // later one fail as well.
  s = steps_.front();
  steps_.pop_front();
  if (s.kind != k) {
    failures_.push_back(std::string("expected a ") + names[s.kind] + ", got a " + names[k]);
    return false;
  }
  return true;
}

bool TScriptedDialogs::OpenFile(const TFileDialogRequest& req, TFileDialogResult& out) {
  // Recorded before the script is consulted, so unexpected and cancelled boxes also appear in
  // SeenBoxes.
  Seen seen;
  seen.kind = kOpen;
  seen.request = req;
  seen_.push_back(seen);
  Step s;
  if (!next(kOpen, s) || !s.ok) return false;
  out = s.file;
  // A box without multiple selection gives one file.
  if (!(req.Options & ofAllowMultiSelect) && out.Files.size() > 1) out.Files.resize(1);
  return true;
}

bool TScriptedDialogs::SaveFile(const TFileDialogRequest& req, TFileDialogResult& out) {
  Seen seen;
  seen.kind = kSave;
  seen.request = req;
  seen_.push_back(seen);
  Step s;
  if (!next(kSave, s)) return false;
  std::string shown = req.FileName;
  int index = req.FilterIndex;
  // Plays a change of type as the real save box does: extension first, then the callback, which
  // may alter the name. With "part.txt" and a type of "*.obj" the callback receives "part.obj".
  if (s.typeChoice > 0) {
    index = s.typeChoice;
    std::string ext = FilterExtension(req.Filter, index);
    if (!ext.empty() && !shown.empty()) shown = ReplaceExtension(shown, ext);
    if (req.OnTypeChange) req.OnTypeChange(index, shown);
  }
  if (!s.ok) return false;
  out = TFileDialogResult{};
  // A scripted name wins; otherwise the result is the name shown after the type change.
  out.FileName = s.file.FileName.empty() ? shown : s.file.FileName;
  out.Files = {out.FileName};
  out.FilterIndex = index;
  return true;
}

bool TScriptedDialogs::BrowseFolder(const std::string& start, const std::string& title, std::string& folder) {
  Seen seen;
  seen.kind = kFolder;
  // The folder browser has no request of its own, so start and title are kept in the matching
  // fields of a file request.
  seen.request.InitialDir = start;
  seen.request.Title = title;
  seen_.push_back(seen);
  Step s;
  if (!next(kFolder, s) || !s.ok) return false;
  folder = s.folder;
  return true;
}

bool TScriptedDialogs::PickColor(TColor& colour, std::array<TColor, 16>& custom) {
  Seen seen;
  seen.kind = kColor;
  seen_.push_back(seen);
  Step s;
  if (!next(kColor, s) || !s.ok) return false;
  colour = s.colour;
  // The default slot of -1 fails this test and leaves the custom colours alone.
  if (s.customSlot >= 0 && s.customSlot < 16) custom[size_t(s.customSlot)] = s.colour;
  return true;
}

bool TScriptedDialogs::PickFont(TFontChoice& font, int minSize, int maxSize) {
  Seen seen;
  seen.kind = kFont;
  seen.minSize = minSize;
  seen.maxSize = maxSize;
  seen_.push_back(seen);
  Step s;
  if (!next(kFont, s) || !s.ok) return false;
  font = s.font;
  // With limits 8 and 72, a scripted size of 4 comes back as 8; a limit of 0 is skipped.
  if (minSize > 0) font.Size = std::max(font.Size, minSize);
  if (maxSize > 0) font.Size = std::min(font.Size, maxSize);
  return true;
}

int TScriptedDialogs::MessageBox(const std::string& text, const std::string& caption, UINT flags) {
  Seen seen;
  seen.kind = kMessage;
  seen.text = text;
  seen.caption = caption;
  seen.flags = flags;
  seen_.push_back(seen);
  Step s;
  // A box the script did not expect counts as cancelled, whatever buttons it has.
  if (!next(kMessage, s)) return IDCANCEL;
  return s.answer;
}
