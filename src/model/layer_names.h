// The naming rules of the Layers menu's renaming commands, as plain
// functions over names of at most 79 characters.
#pragma once

#include <string>
#include <vector>

class TVexaBase;
struct tag_DXF_LAYER;
struct tag_OBJECT_DATA;

enum class NameCase { Lower, Upper, LowCap };

// Only ASCII letters change; LowCap capitalises a letter that starts the
// name or follows a byte that is not a letter.
std::string Layer_Name_Case(const std::string& name, NameCase rule);

// The name without one leading group of digits and its '_' ("2_01_floor"
// -> "01_floor"), or the name itself when it has none or nothing follows.
std::string Number_Prefix_Candidate(const std::string& name);

// The name with `oldPrefix` (any letter case) removed or, with `replace`,
// changed into `newPrefix`; cut to 79 characters.
std::string Prefix_Candidate(const std::string& name, const std::string& oldPrefix, const std::string& newPrefix,
                             bool replace);

// Digits of the layer count for "Rename With Numbers Appended" (1 to 7).
int Rename_Number_Width(int count);

// Gives each layer of the current work area, in list order, its candidate
// name where no other layer would then bear the same one (ignoring case);
// layers whose candidates collide keep their names. The layers are sorted
// again. Returns the names of the layers kept back from a new name.
std::vector<std::string> Rename_Layers_Unique(TVexaBase& core, const std::vector<std::string>& candidates);

// A message's text: the head, then the names one a line (the first 20, then
// how many more).
std::string Names_Said(const std::string& head, const std::vector<std::string>& names);

// The layers of a work area in list order.
std::vector<tag_DXF_LAYER*> Layer_List(const tag_OBJECT_DATA* m);
// A layer's name, cut to 79 characters.
void Set_Layer_Name(tag_DXF_LAYER* layer, const std::string& name);
