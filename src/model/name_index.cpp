/*
 * Folds names to ASCII lower case before storing or looking one up, so that Sync, Add, Taken and
 * Remove agree on a name's key. Sync resumes behind the last layer it took in, which must
 * therefore still exist; Clear forgets that layer.
 */
#include "model/name_index.h"

#include "app/vexabase.h"

std::string TLayerNameIndex::Key(const char* name) {
  std::string k = name ? name : "";
  for (char& c : k)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return k;
}

void TLayerNameIndex::Sync(tag_DXF_LAYER* firstLayer) {
  for (tag_DXF_LAYER* l = last_ ? last_->next : firstLayer; l; l = l->next) {
    names_.insert(Key(l->name));
    last_ = l;
  }
}

void TLayerNameIndex::Clear() {
  names_.clear();
  hints_.clear();
  last_ = nullptr;
}

bool TLayerNameIndex::Taken(const char* name) const { return names_.count(Key(name)) != 0; }

void TLayerNameIndex::Add(const char* name) { names_.insert(Key(name)); }

void TLayerNameIndex::Remove(const char* name) {
  const std::string key = Key(name);
  auto it = names_.find(key);
  if (it == names_.end()) return;
  names_.erase(it);
  // Layers may share a name, which stays taken until its last entry goes.
  if (names_.count(key)) return;
  // A freed "base_j" below its base's hint brings the hint down to it.
  const size_t cut = key.rfind('_');
  if (cut == std::string::npos || cut + 1 >= key.size() || key[cut + 1] == '0') return;
  int j = 0;
  for (size_t i = cut + 1; i < key.size(); ++i) {
    // Checked before the multiplication, the bound keeps j within int: 1000000009 at most.
    if (key[i] < '0' || key[i] > '9' || j > 100000000) return;
    j = j * 10 + (key[i] - '0');
  }
  auto hint = hints_.find(key.substr(0, cut));
  if (hint != hints_.end() && j < hint->second) hint->second = j;
}

int& TLayerNameIndex::Suffix_Hint(const char* base) {
  int& hint = hints_[Key(base)];
  if (hint < 1) hint = 1;
  return hint;
}
