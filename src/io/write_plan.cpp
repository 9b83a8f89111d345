/*
 * Decides, before a save writes anything, which paths its files may take, so that it does not
 * replace its own input, a file the run has read or written, or an existing file nobody agreed to
 * replace. A TWriteRun holds the policy and the notes of files read and written, and is reached
 * through the io part. Plan_Files_Of lists the files, Settle_Plan then refuses, renames, asks or
 * drops, and a TPlanScope made from the settled list lets Planned_Path turn a wanted name into the
 * settled one. Both scopes restore their predecessor when destroyed, so they must end in reverse
 * order of creation.
 */
#include "io/write_plan.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "io/format_table.h"
#include "io/io_part.h"
#include "model/mystring.h"
#include "platform/vcl/message_box_codes.h"

// One file the run has touched. Device and inode count only when `identified` is set, which needs
// the file to exist at the time it was noted.
struct TWriteRun::TNoted {
  std::string path;  // as canonical as the file system makes it
  dev_t device = 0;
  ino_t inode = 0;
  bool identified = false;
  bool written = false;
  std::string from;  // a written file: the input it was made from
};

struct TWriteRun::TNotes {
  // A deque, because both maps point into it and emplace_back leaves existing elements where they
  // are; a vector would move them as it grows.
  std::deque<TNoted> noted;
  std::map<std::pair<dev_t, ino_t>, TNoted*> byIdentity;
  std::unordered_map<std::string, TNoted*> byPath;

  // The noted file `n` names (by its identity, or its canonical path), or null.
  TNoted* Find(const TNoted& n) {
    // Identity comes first, so a hard link or another spelling finds the same entry. The path then
    // catches a file noted before it existed, or one replaced since by a new file with another
    // inode.
    if (n.identified) {
      const auto at = byIdentity.find({n.device, n.inode});
      if (at != byIdentity.end()) return at->second;
    }
    const auto at = byPath.find(n.path);
    return at == byPath.end() ? nullptr : at->second;
  }
  TNoted& Add(TNoted n) {
    TNoted& e = noted.emplace_back(std::move(n));
    if (e.identified) byIdentity[{e.device, e.inode}] = &e;
    byPath[e.path] = &e;
    return e;
  }
};

namespace {
namespace fs = std::filesystem;

// weakly_canonical accepts a path whose last parts do not exist yet, which is normal for an
// output. stat follows links, so a link is identified as the file it leads to.
TWriteRun::TNoted Noted_Of(const std::string& path) {
  TWriteRun::TNoted n;
  std::error_code error;
  const fs::path canonical = fs::weakly_canonical(path, error);
  n.path = error ? path : canonical.string();
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    n.device = st.st_dev;
    n.inode = st.st_ino;
    n.identified = true;
  }
  return n;
}

bool Exists(const std::string& path) {
  struct stat st;
  // lstat does not follow links, so a link whose target is missing still counts as something in
  // the way.
  return ::lstat(path.c_str(), &st) == 0;
}

std::string Capitalized(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = char(text[0] - 'a' + 'A');
  return text;
}

std::string File_Name_Of(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether the OBJ file at `obj` names `library` on an "mtllib" line of its
// head, where every writer puts it: it is then that file's own library.
bool Obj_Names_Library(const std::string& obj, const std::string& library) {
  std::error_code error;
  // Turns away folders, devices and pipes, where opening or reading could wait.
  if (!fs::is_regular_file(obj, error)) return false;
  std::ifstream in(obj, std::ios::binary);
  std::string head(64 * 1024, '\0');
  in.read(head.data(), std::streamsize(head.size()));
  // A file under 64 KiB ends the read early, and gcount tells how much of the buffer is real text.
  head.resize(size_t(in.gcount()));
  std::istringstream lines(head);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string word;
    if (!(words >> word) || word != "mtllib") continue;
    while (words >> word)
      if (word == library) return true;
  }
  return false;
}

// Outside a run the default policy applies.
TWritePolicy Policy_Of(const TVexaBase& core) {
  const TWriteRun* run = core.Io().writeRun;
  return run ? run->policy : TWritePolicy{};
}

bool Asks(const TVexaBase& core, const TWritePolicy& policy) {
  return policy.ask && !core.quietMode && !core.unattendedRun;
}

// The keys of the paths a plan gives its files (File_Key), each with how
// many of its files have it: a save of thousands of layers looks each up
// once instead of walking the plan for each.
using TPlanKeys = std::unordered_map<std::string, int>;

// The first "<name>_N<ext>" beside the wanted name that is free: not there
// (or the own file of the one it belongs to, which is replaced with the
// user's word), not touched by the run, not planned for another file.
bool Number_Planned_File(const TVexaBase& core, std::vector<TPlannedFile>& files, size_t i, bool ownerReplacedWithWord,
                         TPlanKeys& keys) {
  TPlannedFile& f = files[i];
  const std::string& wanted = f.wanted;
  const size_t slash = wanted.find_last_of('/');
  const size_t dot = wanted.find_last_of('.');
  // A dot counts as the start of an extension only within the file name and not as its first
  // character. "/a/b.c/part" has none and becomes "/a/b.c/part_1"; "/a/part.mtl" becomes
  // "/a/part_1.mtl".
  const size_t cut = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1) ? dot : wanted.size();
  const std::string stem = wanted.substr(0, cut), ext = wanted.substr(cut);
  for (int n = 1; n < 100000; ++n) {
    const std::string path = stem + "_" + std::to_string(n) + ext;
    // The name must fit a buffer of outputPath's size with its terminator. Higher numbers are no
    // shorter, so there is no point in trying on.
    if (path.size() >= sizeof core.outputPath) return false;
    const bool free = !Exists(path) || (ownerReplacedWithWord && f.namedBy && f.namedBy(f.owner, File_Name_Of(path)));
    const std::string key = File_Key(path);
    const auto planned = keys.find(key);
    if (free && Run_Touches(core, path).empty() && (planned == keys.end() || planned->second <= 0)) {
      // Moves this file's claim from the old key to the new one, so later companions see the new
      // name as taken. It must precede the change of f.path, from which the old key is made.
      --keys[File_Key(f.path)];
      ++keys[key];
      f.path = path;
      return true;
    }
  }
  return false;
}

// Whether the user's word covers an existing file of the plan.
bool Agreed(const TWritePolicy& policy, const TPlannedFile& f, bool ownerReplacedWithWord) {
  // General consent covers all roles. Otherwise a chosen main file covers itself, and a companion
  // is covered only if the old owner already named it and that owner is being replaced by consent;
  // a part is not covered.
  if (policy.replaceAgreed) return true;
  if (f.role == TPlanRole::kMain) return policy.mainChosen;
  return f.role == TPlanRole::kCompanion && f.namedByOwner && ownerReplacedWithWord;
}

std::string Kept_Text(const TWritePolicy& policy, const TPlannedFile& f) {
  const char* because = policy.keptBecause[0] ? policy.keptBecause : "nobody agreed to replace it";
  return f.path + "\nThe " + (f.what.empty() ? std::string("file") : f.what) + " exists already, and " + because +
         ": nothing was written.";
}

// A refusal: said, or handed to the caller. Nothing is written.
bool Refuse(TVexaBase& core, TPlanRefusal why, TPlanRefusal* refusal) {
  // A caller that passes `refusal` gets the reason and must report it itself, as no box is shown
  // then.
  core.errorCount = 1;
  if (refusal)
    *refusal = std::move(why);
  else
    core.aka_MessageBox(why.text.c_str(), "Write File", MB_ICONWARNING);
  return false;
}

std::string Nothing_Written(const std::string& path, const std::string& clause) {
  return path + "\n" + Capitalized(clause) + ": nothing was written.";
}

// One question about every file that exists and was not chosen. False
// when the user declined.
bool Ask_About(TVexaBase& core, const std::vector<std::string>& existing) {
  if (existing.size() == 1) return core.Dialogs().Replace_Confirmed(existing.front().c_str());
  std::string text = std::to_string(existing.size()) + " of the files this save writes already exist:";
  constexpr size_t kListed = 12;
  // The list is capped to keep the box readable: for 15 files it shows 12 and "... and 3 more".
  for (size_t i = 0; i < existing.size() && i < kListed; ++i) text += "\n" + existing[i];
  if (existing.size() > kListed) text += "\n... and " + std::to_string(existing.size() - kListed) + " more";
  text += "\nDo you want to replace them?";
  return core.aka_MessageBox(text.c_str(), "Confirm Save As", MB_YESNO | MB_ICONWARNING) == IDYES;
}
}  // namespace

// A nested run hides the outer one: lookups use the innermost run's notes alone until it ends.
TWriteRun::TWriteRun(TVexaBase& core, const TWritePolicy& policy)
    : policy(policy), notes(*new TNotes), core_(core), outer_(core.Io().writeRun) {
  core_.Io().writeRun = this;
}

TWriteRun::~TWriteRun() {
  core_.Io().writeRun = outer_;
  delete &notes;
}

bool Same_File(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code error;
  // equivalent needs files that exist. When it fails, canonical paths are compared, which also
  // settles two spellings of a file not yet written.
  if (fs::equivalent(a, b, error)) return true;
  std::error_code ea, eb;
  const fs::path ca = fs::weakly_canonical(a, ea), cb = fs::weakly_canonical(b, eb);
  return !ea && !eb && ca == cb;
}

// An existing file gives "device:inode", so hard links to it share one key; a missing one gives
// its canonical path. The key of a path therefore changes once the file is created, and keys
// should be compared within one planning pass.
std::string File_Key(const std::string& path) {
  const TWriteRun::TNoted n = Noted_Of(path);
  if (n.identified) return std::to_string(n.device) + ":" + std::to_string(n.inode);
  return n.path;
}

void Note_Read(TVexaBase& core, const std::string& path) {
  TWriteRun* run = core.Io().writeRun;
  if (!run || path.empty()) return;
  TWriteRun::TNoted n = Noted_Of(path);
  // An entry already there is left alone, so reading back a file the run wrote does not make it
  // lose its written mark.
  if (!run->notes.Find(n)) run->notes.Add(std::move(n));
}

void Note_Input(TVexaBase& core, const std::string& path) {
  TWriteRun* run = core.Io().writeRun;
  if (!run || path.empty()) return;
  Note_Read(core, path);
  // Files noted as written from here on are attributed to this input, until the next call changes
  // it.
  run->input = path;
}

void Note_Written(TVexaBase& core, const std::string& path) {
  TWriteRun* run = core.Io().writeRun;
  if (!run || path.empty()) return;
  TWriteRun::TNoted n = Noted_Of(path);
  TWriteRun::TNoted* e = run->notes.Find(n);
  if (!e) e = &run->notes.Add(std::move(n));
  // The first write fixes the source, so a later clash names the input that produced the file
  // first. Without a noted input, the core's input path stands in.
  if (!e->written) e->from = run->input.empty() ? std::string(core.inputPath) : run->input;
  e->written = true;
}

// Being written outranks being read: a file that was both is reported as written. Only noted files
// are found, so the input must have passed through Note_Input or Note_Read for kOwnInput to be
// reported.
TPlanRefusal Run_Touch(const TVexaBase& core, const std::string& path) {
  const TWriteRun* run = core.Io().writeRun;
  if (!run || path.empty()) return {};
  const TWriteRun::TNoted* e = run->notes.Find(Noted_Of(path));
  if (!e) return {};
  if (e->written) {
    const std::string from = e->from.empty() ? std::string("another file") : e->from;
    return {TPlanRefusal::kWritten, path, from, "the file is written from " + from + " in this run"};
  }
  if (Same_File(path, run->input.empty() ? std::string(core.inputPath) : run->input))
    return {TPlanRefusal::kOwnInput, path, {}, "the output would replace the input itself"};
  return {TPlanRefusal::kRead, path, {}, "the file is read in this run"};
}

void Plan_Files_Of(TVexaBase& core, int kind, const std::string& path, TPlanRole role,
                   std::vector<TPlannedFile>* files) {
  files->push_back(Planned_File(path, role, "file"));
  if (Kind_Writes(kind, kWriteMaterialLibrary) && core.set.out.writeMaterialFile) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    const size_t cut = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1) ? dot : path.size();
    const std::string library = path.substr(0, cut) + ".mtl";
    TPlannedFile f = Planned_File(library, TPlanRole::kCompanion, "material library");
    f.owner = path;
    f.namedBy = Obj_Names_Library;
    // Looked up now, while the old OBJ is still on disk, since the save may replace it. The
    // companion is pushed right behind its owner, an order Settle_Plan depends on.
    f.namedByOwner = Obj_Names_Library(path, File_Name_Of(library));
    files->push_back(std::move(f));
  }
}

// An early check of the main file alone. An empty answer means no refusal, but the user may still
// be asked later when Settle_Plan meets the existing file.
std::string Main_Output_Refusal(const TVexaBase& core, const std::string& path) {
  const std::string touch = Run_Touches(core, path);
  if (!touch.empty()) return Nothing_Written(path, touch);
  const TWritePolicy policy = Policy_Of(core);
  const TPlannedFile main = Planned_File(path, TPlanRole::kMain, "file");
  if (Exists(path) && !Agreed(policy, main, false) && !Asks(core, policy)) return Kept_Text(policy, main);
  return {};
}

// Walks the plan once, in order, with each companion behind its owner. Clashes are refused or, for
// companions, renamed; existing files are gathered so that one question covers them all. On true,
// `files` holds the paths to write and may be shorter than before; on false the save must not go
// on, though some paths may already have been changed.
bool Settle_Plan(TVexaBase& core, std::vector<TPlannedFile>& files, TPlanRefusal* refusal) {
  const TWritePolicy policy = Policy_Of(core);
  const bool ask = Asks(core, policy);
  // Companions follow the file they belong to: whether that one is replaced
  // with the user's word.
  bool ownerReplacedWithWord = false, ownerKept = false;
  std::vector<std::string> toAsk, numbered;
  std::vector<size_t> kept;
  TPlanKeys keys, seen;
  for (const TPlannedFile& f : files) ++keys[File_Key(f.path)];
  for (size_t i = 0; i < files.size(); ++i) {
    TPlannedFile& f = files[i];
    TPlanRefusal touch = Run_Touch(core, f.path);
    // The post-increment lets the first file with a key pass and catches the second. Files the run
    // has already touched skip the count and keep their more specific reason.
    if (touch.why == TPlanRefusal::kNone && seen[File_Key(f.path)]++ > 0)
      touch = {TPlanRefusal::kTwice, f.path, {}, "this save would write it twice"};
    const bool exists = Exists(f.path);
    if (f.role != TPlanRole::kCompanion) {
      // Sets the state that the companions after this file are judged by, until the next main file
      // or part.
      ownerReplacedWithWord = exists && Agreed(policy, f, false);
      ownerKept = false;
    } else if (ownerKept) {
      continue;  // goes with the part it belongs to
    }
    const bool touched = touch.why != TPlanRefusal::kNone;
    if (!touched && (!exists || Agreed(policy, f, ownerReplacedWithWord))) continue;
    // A companion is renamed rather than stopping the save when there is nobody to ask or the run
    // has touched its path. If it merely exists and the user can be asked, it joins the question
    // below.
    if (f.role == TPlanRole::kCompanion && (!ask || touched)) {
      if (!Number_Planned_File(core, files, i, ownerReplacedWithWord, keys))
        return Refuse(core, {TPlanRefusal::kNoFreeName, f.wanted, {},
                             f.wanted + "\nNo free name was found for the " + f.what + ": nothing was written."},
                      refusal);
      numbered.push_back(f.wanted + " (the " + f.what + ") as " + File_Name_Of(f.path));
    } else if (touched) {
      touch.text = Nothing_Written(f.path, touch.text);
      return Refuse(core, std::move(touch), refusal);
    } else if (ask) {
      toAsk.push_back(f.path);
    } else if (f.role == TPlanRole::kPart) {
      // With nobody to ask, an existing part is left out and the others go on, whereas a main file
      // in the same position refuses the whole save.
      kept.push_back(i);
      ownerKept = true;
    } else {
      return Refuse(core, {TPlanRefusal::kExists, f.path, {}, Kept_Text(policy, f)}, refusal);
    }
  }
  // Asked after the loop, so the user is not questioned about a save that would be refused anyway.
  if (!toAsk.empty() && !Ask_About(core, toAsk)) {
    core.errorCount = 1;  // declined, and said so by the answer: nothing is written
    if (refusal) *refusal = {TPlanRefusal::kDeclined, toAsk.front(), {}, {}};
    return false;
  }
  if (!kept.empty()) {
    std::string said = std::string("Left as they were (they exist, and ") +
                       (policy.keptBecause[0] ? policy.keptBecause : "nobody agreed to replace them") + "):";
    // A kept part takes the files beside it along, and those of them that
    // are there are kept with it.
    auto companionsEnd = [&files](size_t part) {
      size_t end = part + 1;
      while (end < files.size() && files[end].role == TPlanRole::kCompanion) ++end;
      return end;
    };
    for (size_t part : kept) {
      said += "\n" + files[part].path;
      for (size_t c = part + 1; c < companionsEnd(part); ++c)
        if (Exists(files[c].wanted)) said += "\n" + files[c].wanted;
    }
    // Erased from the back, so the indices still to come stay valid: with parts 0 and 3 kept,
    // removing 0 first would shift the other.
    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
      files.erase(files.begin() + long(*it), files.begin() + long(companionsEnd(*it)));
    const bool anyLeft = std::any_of(files.begin(), files.end(), [](const TPlannedFile& f) {
      return f.role != TPlanRole::kCompanion;
    });
    if (!anyLeft) said += "\nNothing was written.";
    core.aka_MessageBox(said.c_str(), "Write File", MB_ICONINFORMATION);
    // When other files remain, the kept ones are just reported and the save goes ahead without
    // them.
    if (!anyLeft) {
      core.errorCount = 1;  // every file kept: nothing is written
      if (refusal) *refusal = {TPlanRefusal::kExists, {}, {}, said};
      return false;
    }
  }
  // Said last, once nothing can stop the plan and the new names hold.
  Say_Numbered(core, numbered);
  return true;
}

void Say_Numbered(TVexaBase& core, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  std::string said = "Written under another name, as a file of its own name is there:";
  for (const std::string& n : lines) said += "\n" + n;
  core.aka_MessageBox(said.c_str(), "Write File", MB_ICONINFORMATION);
}

TPlanScope::TPlanScope(TVexaBase& core, const std::vector<TPlannedFile>& files)
    : files(files), outer(core.Io().savePlan), core_(core) {
  // Indexes by the wanted name, since writers ask by that and not by the settled path. The plan
  // should be settled before this, as dropping files would shift the indices; if a wanted name
  // occurs twice, emplace keeps the first.
  for (size_t i = 0; i < files.size(); ++i) byWanted.emplace(files[i].wanted, i);
  core_.Io().savePlan = this;
}

TPlanScope::~TPlanScope() { core_.Io().savePlan = outer; }

bool Plan_Active(const TVexaBase& core) { return core.Io().savePlan != nullptr; }

// Searches from the innermost plan outwards by exact spelling, so a writer must ask with the very
// string that was planned. If "/out/a.mtl" was settled as "/out/a_1.mtl", it gets the latter; a
// name in no plan comes back unchanged.
std::string Planned_Path(const TVexaBase& core, const std::string& wanted) {
  for (const TPlanScope* plan = core.Io().savePlan; plan; plan = plan->outer) {
    const auto at = plan->byWanted.find(wanted);
    if (at != plan->byWanted.end()) return plan->files[at->second].path;
  }
  return wanted;
}
