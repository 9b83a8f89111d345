/*
 * Gathers the pictures a read or save reports on and turns them into one message. Names are
 * reduced by Key_Of before they reach a hash set, and Note and Renamed also append to a list when
 * the key is new. Sentence builds its text from the two lists without changing them. Say shows
 * that text, then clears lists and sets together, so the same key can be noted afresh afterwards.
 */
#include "model/pictures_left_out.h"

#include <algorithm>
#include <cctype>

#include "app/vexabase.h"
#include "model/given_names.h"
#include "platform/vcl/message_box_codes.h"

namespace {
// The file name in lower case: "../files/Wall.JPG" and "c:\x\wall.jpg" are one picture.
std::string Key_Of(const std::string& name) {
  const size_t slash = name.find_last_of("/\\");
  std::string key = slash == std::string::npos ? name : name.substr(slash + 1);
  // tolower is undefined for negative values other than EOF, which a plain char above 127 may be,
  // hence the cast.
  for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

}  // namespace

void TPicturesLeftOut::Note(const std::string& name, const std::string& why) {
  const std::string key = Key_Of(name);
  // The first reason stays: "b/A.png" after "a.png" adds nothing, even with another reason.
  if (noted_.insert(key).second) notes_.push_back({key, name, why});
}

void TPicturesLeftOut::Renamed(const std::string& name, const std::string& as) {
  const std::string key = Key_Of(name);
  if (renamedKeys_.insert(key).second) renamed_.push_back({key, name, as});
}

void TPicturesLeftOut::Asked(const std::string& path) { asked_.insert(Key_Of(path)); }

bool TPicturesLeftOut::Was_Asked(const std::string& path) const {
  return asked_.count(Key_Of(path)) != 0;
}

std::string TPicturesLeftOut::Sentence() const {
  constexpr size_t kNamed = 4;
  std::string copied;
  if (!renamed_.empty()) {
    const size_t n = renamed_.size();
    copied = std::to_string(n) + (n == 1 ? " picture was copied under another name, as a different file bore its own: "
                                         : " pictures were copied under other names, as different files bore their own: ");
    for (size_t i = 0; i < n && i < kNamed; ++i)
      copied += (i ? ", " : "") + Name_As_Shown(renamed_[i].name, 160) + " as " + Name_As_Shown(renamed_[i].why, 160);
    if (n > kNamed) copied += " and " + std::to_string(n - kNamed) + " more";
    copied += ".";
  }
  if (notes_.empty()) return copied;
  // In name order, whatever order the writer met them in.
  std::vector<TNote> notes = notes_;
  // Sorts a copy, by the name as given, so capitals come before small letters.
  std::sort(notes.begin(), notes.end(), [](const TNote& a, const TNote& b) { return a.name < b.name; });
  const size_t n = notes.size();
  std::string text = std::to_string(n) + (n == 1 ? " picture could not be found or read and was left out: "
                                                 : " pictures could not be found or read and were left out: ");
  for (size_t i = 0; i < n && i < kNamed; ++i)
    text += (i ? ", " : "") + Name_As_Shown(notes[i].name, 160) + " (" + Name_As_Shown(notes[i].why, 160) + ")";
  // With 6 notes, indexes 0 to 3 are named and " and 2 more" follows.
  if (n > kNamed) text += " and " + std::to_string(n - kNamed) + " more";
  return text + "." + (copied.empty() ? "" : "\n" + copied);
}

void TPicturesLeftOut::Say(TVexaBase& core, const char* title) {
  if (held > 0) return;
  if (!Empty()) core.aka_MessageBox(Sentence().c_str(), title, MB_ICONWARNING);
  // Runs even with nothing to show, since Empty ignores asked_, whose keys would otherwise last
  // into the next read.
  Forget();
}

void TPicturesLeftOut::Forget() {
  if (held > 0) return;
  notes_.clear();
  renamed_.clear();
  noted_.clear();
  renamedKeys_.clear();
  asked_.clear();
}
