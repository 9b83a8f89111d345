/*
 * Works out candidate layer names and message text from plain strings, without touching a model. A
 * name that a prefix rule does not fit comes back unchanged. Nothing here checks that names stay
 * unique, so Remove_Layer_Number_Prefixes, for one, hands its candidates to Rename_Layers_Unique.
 */
#include "model/layer_names.h"

#include <cctype>
#include <strings.h>

namespace {
constexpr size_t kLayerNameMax = 79;

bool Ascii_Letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }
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
    // Set for other bytes too, so a digit or a dash starts a new word: LowCap turns "1ST-floor"
    // into "1St-Floor".
    afterLetter = letter;
  }
  return out;
}

std::string Number_Prefix_Candidate(const std::string& name) {
  // Only the "N_" that Add New File and the clipboard put in front: the
  // name's own digits, '-' and further groups stay.
  size_t digits = 0;
  while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
  // "12_" stays whole, as removing the prefix would leave an empty name, and "12floor" stays for
  // want of the '_'.
  if (digits == 0 || digits + 1 >= name.size() || name[digits] != '_') return name;
  return name.substr(digits + 1);
}

std::string Prefix_Candidate(const std::string& name, const std::string& oldPrefix, const std::string& newPrefix,
                             bool replace) {
  // An empty new prefix means removal, so a name equal to the old prefix is then kept rather than
  // emptied.
  if (newPrefix.empty()) replace = false;
  if (oldPrefix.empty() || name.size() < oldPrefix.size() ||
      strncasecmp(name.c_str(), oldPrefix.c_str(), oldPrefix.size()) != 0)
    return name;
  const std::string rest = name.substr(oldPrefix.size());
  if (rest.empty() && !replace) return name;
  std::string out = replace ? newPrefix + rest : rest;
  if (out.size() > kLayerNameMax) out.resize(kLayerNameMax);
  return out;
}

std::string Names_Said(const std::string& head, const std::vector<std::string>& names) {
  constexpr size_t kShown = 20;
  std::string text = head;
  for (size_t i = 0; i < names.size() && i < kShown; ++i) text += "\n" + names[i];
  if (names.size() > kShown) text += "\n... and " + std::to_string(names.size() - kShown) + " more";
  return text;
}

int Rename_Number_Width(int count) {
  int width = 1;
  // 9 gives 1, 10 gives 2, and zero still gives 1.
  for (int n = count; n >= 10 && width < 7; n /= 10) ++width;
  return width;
}
