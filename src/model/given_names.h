// The layer names a read was given, each as the file spelt it. While a read
// runs, one given name is one layer: two names that the naming rules make
// alike ("a b" and "a_b", "Käse" and "Kése", two long names alike up to
// the 79th character) stay two layers, the later taking the first free
// number. Afterwards the layers whose names are not the ones given are said
// once.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/mystring.h"

class TVexaBase;
struct tag_DXF_LAYER;
struct tag_OBJECT_DATA;

class TGivenNames {
public:
  // A read into `area` begins: nothing is given yet.
  void Begin(const tag_OBJECT_DATA* area);
  // The reader is done: the names it gave stay for Changed until Forget.
  void End() { active_ = false; }
  bool Active_For(const tag_OBJECT_DATA* area) const { return active_ && area == area_; }
  // The format's names are one name in any letter case (DXF: an entity's
  // layer "WALL" is the table's "Wall").
  void Ignore_Case(bool on) { ignoreCase_ = on; }
  bool Ignores_Case() const { return ignoreCase_; }

  // The layer made for exactly this name, or null.
  tag_DXF_LAYER* Layer_Of(std::string_view given) const;
  // The first layer made for this name in any letter case, or null.
  tag_DXF_LAYER* Layer_Of_Any_Case(std::string_view given) const;
  // The name the layer was made for, or null.
  const std::string* Given_Of(const tag_DXF_LAYER* layer) const;
  // Whether the layer was made for a given name other than `given`.
  bool Made_For_Other(const tag_DXF_LAYER* layer, std::string_view given) const;
  void Made(tag_DXF_LAYER* layer, std::string_view given);
  // The layer stands for `given`, whatever name it was looked up by.
  void Made_For(tag_DXF_LAYER* layer, std::string_view given);
  void Forget(const tag_DXF_LAYER* layer);
  // Every layer of `area` goes (a read that starts over).
  void Forget_Area(const tag_OBJECT_DATA* area);
  void Forget();

  // The layers of the list whose names are not the ones given, in list
  // order: given, then the name it bears.
  std::vector<std::pair<std::string, std::string>> Changed(const tag_DXF_LAYER* first) const;

private:
  std::unordered_map<std::string, tag_DXF_LAYER*> layers_, anyCase_;
  std::unordered_map<const tag_DXF_LAYER*, std::string> given_;
  const tag_OBJECT_DATA* area_ = nullptr;
  bool active_ = false;
  bool ignoreCase_ = false;
};

// Chooses among a file's names met one by one the one that is `wanted` as
// written, else the first that differs from it only in a letter's case: a
// file's names are exact, so "Wall" and "wall" stay two, while a reference
// written in another case still finds its one item.
template <class T>
class TNameMatch {
public:
  explicit TNameMatch(std::string_view wanted) : wanted_(wanted) {}
  // True once `name` is the one as written: the search can stop.
  bool Offer(std::string_view name, T item) {
    if (name == wanted_) {
      exact_ = item;
      found_ = true;
    } else if (!anyLoose_ && !found_ && Same_Any_Case(name)) {
      loose_ = item;
      anyLoose_ = true;
    }
    return found_;
  }
  T Best() const { return found_ ? exact_ : anyLoose_ ? loose_ : T{}; }

private:
  bool Same_Any_Case(std::string_view name) const {
    return name.size() == wanted_.size() && !name.empty() &&
           my_strnicmp(name.data(), wanted_.data(), name.size()) == 0;
  }
  std::string_view wanted_;
  T exact_{}, loose_{};
  bool found_ = false, anyLoose_ = false;
};

// The name a layer bears for a given one: every character other than an
// ASCII letter, a digit, '$', '-' and '_' made '_' ('.' made '-'), cut to
// 79 characters.
std::string Layer_Name_For(std::string_view given);

// `name` with `suffix`, the name cut first so that both fit in 79
// characters.
std::string Layer_Name_With(const std::string& name, const std::string& suffix);

// `head`, then one line a name ("\"a b\" as a_b_1"), the first 20 and how
// many more; empty for none.
std::string Names_Changed_Text(const std::string& head, const std::vector<std::pair<std::string, std::string>>& changed);

// The names changed said once under `title`, headed by their count and
// `how` ("2 layer names were" + how); nothing for none.
void Say_Names_Changed(TVexaBase& core, const std::vector<std::pair<std::string, std::string>>& changed,
                       const char* one, const char* many, const char* how, const char* title);

// A name as a message shows it: cut past `longest` characters, its control
// characters as '?'.
std::string Name_As_Shown(const std::string& text, size_t longest);
