// Where the preferences file lives, reading it at start and saving it.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/dialogs_part.h"
#include "app/prefs_part.h"
#include "app/vexabase.h"
#include "io/replace_file.h"
#include "mainwindow/window_settings.h"
#include "model/mystring.h"

namespace {
// Finds the user's settings file, loads it at start and writes it back on save. Initial_Prefs_Load
// picks a path under the configuration base, reads the bytes with ReadWhole and hands them to
// Load_Prefs_Data; Save_Prefs takes the image from Build_Prefs_Data and replaces the file through
// WriteReplacing. The two share prefsPath, set at load and reused at save, and prefsReadOnly,
// which Say_Prefs_Not_Used raises when it meets a newer version's file so that no later save
// touches it. The rest frees the font folder list, looks up pen colours and fills the default
// tables.
const char kCurrentName[] = "vexa(x64)_2017_0.prefs";
// Newest first: the search at start stops at the first name that exists, so the order decides
// which older file is offered.
const char* const kOlderNames[6] = {"vexa(x64)_2015_0.prefs", "vexa(x64)_2014_4.prefs", "vexa(x64)_2014_3.prefs",
                                    "vexa(x64)_2014_2.prefs", "vexa(x64)_2014_1.prefs", "vexa(x64)_2014_0.prefs"};
// Far beyond any real file (about 50 KB with long folder lists).
constexpr off_t kMaxPrefsFile = 64 << 20;

// lstat does not follow links, so a dangling link also counts as a taken name and a rename will
// not replace it.
bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// stat follows links: a link to a regular file passes, a folder or a pipe does not.
bool IsFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The configuration base: $XDG_CONFIG_HOME when absolute, else ~/.config.
std::string ConfigBase() {
  const char* x = std::getenv("XDG_CONFIG_HOME");
  if (x && x[0] == '/') return x;
  const char* home = std::getenv("HOME");
  if (!(home && home[0] == '/')) {
    // HOME missing or relative: the password database is asked instead, and it may have no entry
    // for the user.
    const passwd* pw = ::getpwuid(::getuid());
    home = pw ? pw->pw_dir : nullptr;
  }
  if (!(home && home[0] == '/')) return "";
  return std::string(home) + "/.config";
}

// Makes every missing folder of `dir` (0700); true when it is a folder then.
bool MakeFolders(const std::string& dir) {
  // Starts at 1 so that the leading '/' never gives an empty part. For "/a/b" the folders made are
  // "/a" (at = 2) and "/a/b" (at = 4, the end of the string).
  for (size_t at = 1; at <= dir.size(); ++at) {
    if (at < dir.size() && dir[at] != '/') continue;
    std::string part = dir.substr(0, at);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  // EEXIST is also what mkdir gives for a plain file of that name, so the end result is checked to
  // be a folder.
  struct stat st;
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// False when the file cannot be opened (*why then says why); a file too
// large leaves its reason in *why too.
bool ReadWhole(const std::string& path, std::string* bytes, std::string* why) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *why = std::strerror(errno);
    return false;
  }
  // Type and size are taken from the open descriptor, so they belong to the file being read even
  // if the path has been replaced since.
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok && st.st_size > kMaxPrefsFile) {
    *why = "it is too large to be a preferences file";
  } else if (ok) {
    bytes->resize(size_t(st.st_size));
    size_t got = 0;
    // read may return fewer bytes than asked and may be interrupted by a signal, so it repeats
    // until the buffer is full, the file ends or an error comes.
    while (got < bytes->size()) {
      ssize_t n = ::read(fd, &(*bytes)[got], bytes->size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += size_t(n);
    }
    // Cut to what really arrived; a short image is then handled by Load_Prefs_Data as a file cut
    // short.
    bytes->resize(got);
  } else {
    *why = "it is not a regular file";
  }
  ::close(fd);
  // Three outcomes: false with a reason (not opened, or not a regular file), true with a reason
  // (too large, no bytes read), and true with an empty reason (bytes filled). The caller has to
  // test both.
  return ok;
}

// Writes the whole image beside the file, flushes it and renames it over
// the file, so a full disk or a crash leaves the old settings.
bool WriteReplacing(const std::string& path, const std::string& bytes, int* error) {
  TReplaceOptions options;
  options.mode = 0600;
  options.sync = true;
  return Write_File_Replacing(
      path, options, [&](const auto& put) { return put(bytes.data(), bytes.size()); }, error);
}
}  // namespace

TPrefsPart::TPrefsPart(TVexaBase& core) : core(core) {}

// With `make` false the path is returned without checking that the folder exists.
std::string TPrefsPart::Prefs_Folder(bool make) {
  std::string base = ConfigBase();
  if (base.empty()) return "";
  std::string dir = base + "/vexamorph";
  if (make && !MakeFolders(dir)) return "";
  return dir + "/";
}

void TPrefsPart::Initial_Prefs_Load() {
  const std::string folder = Prefs_Folder();
  prefsLoaded = 1;
  // Names the current file even when an older one is read below, so the next save writes the new
  // name and leaves the older file alone.
  prefsPath = folder.empty() ? std::string() : folder + kCurrentName;
  std::string path = prefsPath;
  bool older = false;
  if (!folder.empty() && !IsFile(path)) {
    for (const char* name : kOlderNames) {
      if (!IsFile(folder + name)) continue;
      char text[600];
      my_sprintf(text, sizeof text, "Prefs file: %s \nwas NOT found.\n\nUse Prefs file: %s ?", kCurrentName, name);
      if (core.aka_MessageBox(text, "Read Vexamorph 3D Preferences File", MB_YESNO) == IDYES) {
        path = folder + name;
        older = true;
      }
      // Leaves after the first older file found, whatever the answer: a No does not lead to a
      // question about the next one, and the run starts with defaults.
      break;
    }
  }
  std::string bytes, why;
  if (path.empty() || !IsFile(path)) {
    helpIntroPending = 1;
    toolbarIntroState = 1;
    return;
  }
  if (!ReadWhole(path, &bytes, &why)) {
    // There but out of reach: the file is left as it is.
    std::string text = "Preferences file: " + path + "\ncould not be opened: " + why +
                       ".\n\nThe default settings are used.";
    core.aka_MessageBox(text.c_str(), "Read Vexamorph 3D Preferences File", MB_ICONWARNING);
    helpIntroPending = 1;
    toolbarIntroState = 1;
    return;
  }
  const auto* image = reinterpret_cast<const uint8_t*>(bytes.data());
  std::string dropped;
  // A reason already set here means the file was too large and `bytes` is empty, so parsing is
  // skipped and that reason is reported.
  if (why.empty()) Load_Prefs_Data(image, bytes.size(), &why, &dropped);
  if (!why.empty()) {
    Say_Prefs_Not_Used(path, why, Made_By_Newer_Version(image, bytes.size()));
    helpIntroPending = 1;
    toolbarIntroState = 1;
    return;
  }
  if (!dropped.empty()) {
    const std::string text = "Preferences file: " + path + "\nwas read in part: " + dropped +
                             ".\n\nThe settings it did not give keep their defaults.";
    core.aka_MessageBox(text.c_str(), "Read Vexamorph 3D Preferences File", MB_ICONWARNING);
  }
  if (older) {
    helpIntroPending = 1;
    // -1 means the file held a "TBTN" chunk. The toolbar settings are then put back to defaults
    // and the full introduction is asked for.
    if (toolbarIntroState == -1) {
      core.set.win.tbLayout = 0;
      core.set.win.tb0_UseUpperToolbar = 1;
      core.set.win.tb0_SetUpperRows = 2;
      core.set.win.tb0_SetLowerRows = 2;
      core.set.win.tb0_UseVerticalToolbar = 1;
      core.set.win.tb0_SetVerticalColumns = 2;
      core.set.win.tb0_SetGap = 3;
      core.FillDefaults_tb0_BtnLocations();
      core.Set_tbBtnLocations();
      toolbarIntroState = 1;
    }
  }
  core.Dialogs().Do_All_AssignFont();
}

// A file that was not used. A newer version's file is left in place and not
// saved over; a damaged one is kept beside, under a name not taken, for the
// user to look at. Runs that never write the settings move nothing.
void TPrefsPart::Say_Prefs_Not_Used(const std::string& path, const std::string& why, bool newer) {
  std::string text = "Preferences file: " + path + "\n";
  if (newer) {
    text += "was made by a newer version, not used.\n\nThe default settings are used; the file is left as it is";
    if (!prefsReadOnly) text += ", and this run's settings are not saved over it";
    // Set after the test above, so the message mentions the unsaved settings only when this run
    // would have saved them.
    prefsReadOnly = 1;
  } else {
    text += "was not used: " + why + ".\n\nThe default settings are used";
    if (!prefsReadOnly) {
      std::string kept = path + ".bad";
      // The first free name wins: "x.prefs.bad", then "x.prefs.2.bad", "x.prefs.3.bad" and so on,
      // so files kept earlier are not overwritten.
      for (int n = 2; Exists(kept); ++n) kept = path + "." + std::to_string(n) + ".bad";
      text += ::rename(path.c_str(), kept.c_str()) == 0 ? ". The file was kept as " + kept : "";
    }
  }
  text += ".";
  core.aka_MessageBox(text.c_str(), "Read Vexamorph 3D Preferences File", MB_ICONWARNING);
}

void TPrefsPart::Save_Prefs() {
  core.errorCount = 0;
  if (prefsReadOnly) return;
  if (prefsPath.empty()) {
    const std::string folder = Prefs_Folder();
    if (!folder.empty()) prefsPath = folder + kCurrentName;
  }
  // The reason shown when no folder was found, since nothing is then written that could set
  // another.
  int error = ENOENT;
  if (!prefsPath.empty() && WriteReplacing(prefsPath, Build_Prefs_Data(), &error)) return;
  ++core.errorCount;
  std::string text = "Preferences file could NOT be saved:\n" +
                     (prefsPath.empty() ? std::string("(no configuration folder)") : prefsPath) + "\n" +
                     std::strerror(error) + "\n\nThe previous preferences file is kept.";
  core.aka_MessageBox(text.c_str(), "Save Vexamorph 3D Preferences File", MB_ICONWARNING);
}

void TVexaBase::DeleteFontPaths() {
  while (fontFolders) {
    // The link is read before the entry is deleted. The head ends up null, so a second call does
    // nothing.
    tag_MY_FILE_PATH* next = fontFolders->next;
    delete fontFolders;
    fontFolders = next;
  }
}

const uint8_t* TPrefsPart::Pen_Colour(int pen) const {
  // Two lookups, both bounded: pen to map index, then index to colour. Pen 30 is outside the 26
  // pens and gives entry 7; a stored index of 400 is outside the 335 entries and gives entry 7
  // too.
  int i = pen >= 0 && pen < 26 ? core.drawPens[pen] : 7;
  return core.colorMap[i >= 0 && i < 335 ? i : 7];
}

// Defaults of the tables only the file carries.
void TPrefsPart::Init_Prefs_Carried() {
  carriedPen = 3;
  std::memset(arcReserved, 0, sizeof arcReserved);
  static const int16_t kVclr[17][4] = {{0, 8, 8, 8},   {1, 0, 0, 0},     {2, 12, 12, 12}, {3, 6, 7, 9},
                                       {4, 0, 0, 0},   {5, 0, 6, 9},     {6, 0, 8, 0},    {7, 9, 0, 0},
                                       {8, 9, 7, 0},   {9, 9, 9, 9},     {10, 0, 0, 0},   {11, 1, 10, 13},
                                       {12, 1, 12, 1}, {13, 13, 2, 2},   {14, 13, 12, 1}, {15, 14, 14, 14},
                                       {-1, 0, 0, 0}};
  std::memcpy(vsPaletteTable, kVclr, sizeof kVclr);
  // The first row holds the same sixteen colours as kVclr, packed as 0x0RGB: slot 3 is 6, 7, 9
  // there and 0x679 here. A change to one default table needs the same change in the other to keep
  // them equal.
  static const uint16_t kClr[3][16] = {
      {0x888, 0x000, 0xCCC, 0x679, 0x000, 0x069, 0x080, 0x900, 0x970, 0x999, 0x000, 0x1AD, 0x1C1, 0xD22, 0xDC1, 0xEEE},
      {0x999, 0x000, 0xEEE, 0xF00, 0x000, 0x111, 0x210, 0x321, 0x432, 0x543, 0x654, 0x765, 0x876, 0x987, 0xA98, 0xBA9},
      {0x999, 0x000, 0xEEE, 0xF00, 0x120, 0x341, 0x453, 0x563, 0x432, 0x543, 0x765, 0x987, 0x777, 0xCCC, 0x333, 0xFFF}};
  std::memcpy(palettes[0], kClr[0], sizeof kClr[0]);
  std::memcpy(palettes[1], kClr[1], sizeof kClr[1]);
  std::memcpy(palettes[2], kClr[2], sizeof kClr[2]);
  // The fourth palette starts as a copy of the first.
  std::memcpy(palettes[3], kClr[0], sizeof kClr[0]);
  std::memset(otherFolders, 0, sizeof otherFolders);
}
