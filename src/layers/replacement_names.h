// The layer replacement names: a list of safe names, each held once
// (ignoring letter case) in alphabetical order ignoring case, and the small
// text file it is kept in: "VEXA_LayerReplacementNames_V1.0", then one name
// a line.
#pragma once

#include <string>
#include <vector>

// A name as the list takes it: at most 79 characters, made safe.
std::string Replacement_Name(const std::string& text);

class TReplacementNames {
public:
  const std::vector<std::string>& Names() const { return names_; }
  // Whether no name of the list equals `name` ignoring case.
  bool OkToAdd(const std::string& name) const;
  // Adds at its sorted place; the index, or -1 when empty or already held.
  int Add(const std::string& name);
  void Erase(int index);
  void Clear() { names_.clear(); }
  int IndexOf(const std::string& name) const;

  // Reads a names file held in memory: empty lines are skipped anywhere;
  // the first other line must be the header (ignoring case), else false and
  // the list is kept. A file larger than the reader takes is refused.
  bool Read(const std::string& bytes);
  // The file's bytes: header and names, each line ended by CR LF.
  std::string Text() const;

private:
  std::vector<std::string> names_;
};

constexpr const char* kReplacementNamesHeader = "VEXA_LayerReplacementNames_V1.0";
// Files above this are not names files; they are refused before being read.
constexpr long long kReplacementNamesMostBytes = 64ll << 20;

// Reads `path` into `names` (see TReplacementNames::Read). False when the file
// cannot be read, is too large or is not a names file; the list is then kept.
bool Read_Replacement_Names_File(const char* path, TReplacementNames* names);
// Saves through a staged file that replaces `path` only when every byte was
// written; false (with errno in *why) when it failed and the old file stays.
bool Save_Replacement_Names_File(const char* path, const TReplacementNames& names, int* why);
