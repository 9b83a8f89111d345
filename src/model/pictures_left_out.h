// The pictures a read or a save could not find, or could not read, and went
// on without, and those a save copied under another name: noted where each
// is met, said once when the read or the save is done, in the same words
// for both.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

class TVexaBase;

class TPicturesLeftOut {
public:
  // Why a picture was left out, as the sentence names it.
  static constexpr const char* kNotFound = "not found";
  static constexpr const char* kNotInFile = "not held in the file";
  static constexpr const char* kNotReadable = "not a picture that can be read";

  // A picture noted once by its file name, whatever folder names it.
  void Note(const std::string& name, const std::string& why);
  // A picture copied under another name, as a different file bore its own:
  // the file written names it by the new name, which is said with the rest.
  void Renamed(const std::string& name, const std::string& as);
  // A picture the user was asked to find: the read does not say it again.
  void Asked(const std::string& path);
  bool Was_Asked(const std::string& path) const;
  bool Empty() const { return notes_.empty() && renamed_.empty(); }
  // "2 pictures could not be found or read and were left out: a.png (not
  // found), b.bmp (not a picture that can be read)."; the first few named.
  std::string Sentence() const;
  // The sentence once, under `title`, then everything is forgotten.
  void Say(TVexaBase& core, const char* title);
  void Forget();
  // While above 0 (the saves of a scene's parts), Say and Forget leave the
  // notes to the save around them.
  int held = 0;

private:
  struct TNote {
    std::string key, name, why;
  };
  // In the order met; the keys to find them by, as a model may name
  // thousands of pictures that are not there.
  std::vector<TNote> notes_, renamed_;
  std::unordered_set<std::string> noted_, renamedKeys_, asked_;
};
