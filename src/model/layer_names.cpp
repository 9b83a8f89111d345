#include "model/layer_names.h"

#include <cctype>
#include <strings.h>

namespace {
constexpr size_t kNameMax = 79;

bool Ascii_Letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
bool Prefix_Run_Char(char c) { return (c >= '0' && c <= '9') || c == '_' || c == '-'; }
}  // namespace

std::string Layer_Name_Case(const std::string& name, NameCase rule) {
  std::string out = name;
  bool afterLetter = false;
  for (char& c : out) {
    const bool letter = Ascii_Letter(static_cast<unsigned char>(c));
    if (letter) {
      if (rule == NameCase::Lower)
        c = Lower(c);
      else if (rule == NameCase::Upper)
        c = Upper(c);
      else
        c = afterLetter ? Lower(c) : Upper(c);
    }
    afterLetter = letter;
  }
  return out;
}

std::string Number_Prefix_Candidate(const std::string& name) {
  if (name.empty() || name[0] < '0' || name[0] > '9') return name;
  size_t run = 0;
  while (run < name.size() && Prefix_Run_Char(name[run])) ++run;
  if (run == name.size()) {
    // All digits, '_' and '-': the prefix ends at the last '_'.
    const size_t last = name.rfind('_');
    if (last == std::string::npos) return name;
    run = last + 1;
  }
  if (run >= 2 && run < name.size()) return name.substr(run);
  return name;
}

std::string Prefix_Candidate(const std::string& name, const std::string& oldPrefix, const std::string& newPrefix,
                             bool replace) {
  if (newPrefix.empty()) replace = false;
  if (oldPrefix.empty() || name.size() < oldPrefix.size() ||
      strncasecmp(name.c_str(), oldPrefix.c_str(), oldPrefix.size()) != 0)
    return name;
  const std::string rest = name.substr(oldPrefix.size());
  if (rest.empty() && !replace) return name;
  std::string out = replace ? newPrefix + rest : rest;
  if (out.size() > kNameMax) out.resize(kNameMax);
  return out;
}

int Rename_Number_Width(int count) {
  int width = 1;
  for (int n = count; n >= 10 && width < 7; n /= 10) ++width;
  return width;
}
