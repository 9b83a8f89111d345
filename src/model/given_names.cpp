/*
 * Keeps, while a read runs, which layer was made for which given name, and words the message about
 * names that came out different. Three maps move together: exact name to layer, case-folded name
 * to layer, and layer back to its given name. Begin empties them and ties them to one area, Made
 * and Made_For fill them, and Forget takes a layer out through its stored name. Changed then
 * compares the stored names with those the layers bear, and Say_Names_Changed shows the pairs.
 */
#include "model/given_names.h"

#include "app/vexabase.h"
#include "model/folded_key.h"
#include "model/names.h"
#include "platform/vcl/message_box_codes.h"

namespace {
constexpr size_t kGivenLayerNameMax = 79;
}  // namespace

void TGivenNames::Begin(const tag_OBJECT_DATA* area) {
  Forget();
  area_ = area;
  active_ = true;
  // Reset for each read, so Ignore_Case(true) has to come after Begin to count.
  ignoreCase_ = false;
}

namespace {
std::string Any_Case_Key(std::string_view given) { return my_folded_key(std::string(given).c_str()); }

// Erases a key only while it still leads to this layer. After "Wall" and "wall" were made as two
// layers, the folded key leads to the first, and forgetting the second must not take it away.
void Erase_If_Of(std::unordered_map<std::string, tag_DXF_LAYER*>& map, const std::string& key,
                 const tag_DXF_LAYER* layer) {
  auto it = map.find(key);
  if (it != map.end() && it->second == layer) map.erase(it);
}
}  // namespace

tag_DXF_LAYER* TGivenNames::Layer_Of(std::string_view given) const {
  auto it = layers_.find(std::string(given));
  return it == layers_.end() ? nullptr : it->second;
}

tag_DXF_LAYER* TGivenNames::Layer_Of_Any_Case(std::string_view given) const {
  auto it = anyCase_.find(Any_Case_Key(given));
  return it == anyCase_.end() ? nullptr : it->second;
}

const std::string* TGivenNames::Given_Of(const tag_DXF_LAYER* layer) const {
  auto it = given_.find(layer);
  return it == given_.end() ? nullptr : &it->second;
}

bool TGivenNames::Made_For_Other(const tag_DXF_LAYER* layer, std::string_view given) const {
  auto it = given_.find(layer);
  return it != given_.end() && it->second != given;
}

void TGivenNames::Made(tag_DXF_LAYER* layer, std::string_view given) {
  if (!layer) return;
  // The first layer of a name stays its layer.
  layers_.emplace(std::string(given), layer);
  anyCase_.emplace(Any_Case_Key(given), layer);
  given_.emplace(layer, std::string(given));
}

void TGivenNames::Made_For(tag_DXF_LAYER* layer, std::string_view given) {
  if (!layer || !active_) return;
  // Made never overwrites an entry, so the old name has to go first or the layer would keep it in
  // given_.
  Forget(layer);
  Made(layer, given);
}

void TGivenNames::Forget(const tag_DXF_LAYER* layer) {
  auto it = given_.find(layer);
  if (it == given_.end()) return;
  Erase_If_Of(layers_, it->second, layer);
  Erase_If_Of(anyCase_, Any_Case_Key(it->second), layer);
  // Last, because both erasures above read the name stored in this entry.
  given_.erase(it);
}

void TGivenNames::Forget_Area(const tag_OBJECT_DATA* area) {
  if (area != area_) return;
  layers_.clear();
  anyCase_.clear();
  given_.clear();
}

void TGivenNames::Forget() {
  Forget_Area(area_);
  area_ = nullptr;
  active_ = false;
}

std::vector<std::pair<std::string, std::string>> TGivenNames::Changed(const tag_DXF_LAYER* first) const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const tag_DXF_LAYER* l = first; l; l = l->next) {
    auto it = given_.find(l);
    if (it != given_.end() && it->second != l->name) out.emplace_back(it->second, l->name);
  }
  return out;
}

std::string Layer_Name_For(std::string_view given) {
  std::string name(given.substr(0, kGivenLayerNameMax));
  Check_For_Illegal_Characters(name.data());
  return name;
}

std::string Layer_Name_With(const std::string& name, const std::string& suffix) {
  // A 79-character name with "_1" keeps 77 characters, 79 in all. A suffix of 79 or more leaves no
  // room and comes back alone, uncut.
  const size_t room = suffix.size() < kGivenLayerNameMax ? kGivenLayerNameMax - suffix.size() : 0;
  return name.substr(0, room) + suffix;
}

std::string Names_Changed_Text(const std::string& head, const std::vector<std::pair<std::string, std::string>>& changed) {
  if (changed.empty()) return {};
  constexpr size_t kShown = 20;
  std::string text = head;
  for (size_t i = 0; i < changed.size() && i < kShown; ++i)
    text += "\n\"" + Name_As_Shown(changed[i].first, 120) + "\" as " + Name_As_Shown(changed[i].second, 120);
  // With 25 changes, 20 are listed and this line says "... and 5 more".
  if (changed.size() > kShown) text += "\n... and " + std::to_string(changed.size() - kShown) + " more";
  return text;
}

void Say_Names_Changed(TVexaBase& core, const std::vector<std::pair<std::string, std::string>>& changed,
                       const char* one, const char* many, const char* how, const char* title) {
  if (changed.empty()) return;
  // No space is added after the number, so `one` and `many` bring their own.
  const std::string head = std::to_string(changed.size()) + (changed.size() == 1 ? one : many) + how;
  core.aka_MessageBox(Names_Changed_Text(head, changed).c_str(), title, MB_ICONINFORMATION);
}

std::string Name_As_Shown(const std::string& text, size_t longest) {
  std::string out = text.size() > longest ? text.substr(0, longest) + "..." : text;
  // The cast matters where char is signed: byte 0xE4 would be -28 there and pass for a control
  // character.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return out;
}
