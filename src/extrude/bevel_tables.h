// The rules of the bevel-set editor that the Extrude Outlines dialog and the
// Extrude Special dialog share, kept apart from the forms: the shared record
// `ed`, the row actions, paging and step counts of the two profile tables,
// and the range operations of Extrude Special.
#pragma once

#include <cstdint>

class TVexaBase;
struct tag_IFF_EXTRUSION;

struct tag_BEVEL_EDIT {
  tag_IFF_EXTRUSION* EditedSet;
  int32_t FromA, ToA, TargetA;
  int32_t FromB, ToB, TargetB;
  int32_t InOutA, InOutB;    // row action: 0 insert, 1 delete, 2 flip, 3 clear
  int32_t TypeA, TypeB;      // what Extrude Special changes: 0 both, 1 widths, 2 heights
  int32_t SpecialResult;     // 1 nothing done, 2 done on all steps, 3 done on the range
  int32_t SpecialSide;       // 0 upper profile, 1 lower profile
  int32_t SpecialAction;     // 0 clear, 1 copy, 2 flip, 3 invert, 4 multiply, 5 divide
  double FactorA, FactorB;
};
extern tag_BEVEL_EDIT ed;

// The current bevel set made the edited one: at least six entries and step
// counts of at least 1, its arrays allocated, the ranges reset. False when
// the set has no arrays (an allocation failed): the tables must then be left alone.
bool Bevel_Edit_Reset(TVexaBase& core);

// The action of a table's row button on step s (1 to n) of the upper (side
// 0) or lower (side 1) profile.
void Bevel_Row_Action(tag_IFF_EXTRUSION* set, int side, int action, int step);

// The first step a table shows after a paging button: 0 "S", 1 "<<", 2 "<",
// 3 ">", 4 ">>", 5 "E".
int Bevel_Page(int first, int total, int button);

// More entries than a profile can sensibly have: such a total is no total.
constexpr int kMostBevels = 10000;

// A step count after its "<" (up 0) or ">" (up 1) button, from the value typed.
int Bevel_Count_Step(int typed, int total, int up);

// Extrude Special on ed.EditedSet: `whole` for "All"; from, to and target as
// typed (brought into 1..n), the factor for multiply and divide. Writes the
// range, target and factor back into ed and returns ed.SpecialResult.
int Extrude_Special_Apply(int whole, int from, int to, int target, double factor);
