// The layer names in use, compared without regard to case, for the loops
// that look for a free name ("box", "box_1", "box_2", ...): one look-up per
// candidate instead of a walk over every layer, and a remembered lowest
// suffix per base so that the thousandth copy does not try the first 999.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

struct tag_DXF_LAYER;

class TLayerNameIndex {
public:
  // Takes in the layers appended to the list since the last call (the list
  // only grows while an index is in use; Clear starts over).
  void Sync(tag_DXF_LAYER* firstLayer);
  void Clear();
  bool Taken(const char* name) const;
  void Add(const char* name);
  void Remove(const char* name);  // a freed suffix below its base's hint lowers the hint
  // The lowest suffix of `base` that may still be free: every suffix below
  // it is known taken. Raise it past a suffix found taken or given out.
  int& Suffix_Hint(const char* base);

private:
  static std::string Key(const char* name);
  std::unordered_multiset<std::string> names_;
  std::unordered_map<std::string, int> hints_;
  tag_DXF_LAYER* last_ = nullptr;
};
