// Starting values of the core: the stored settings, lights, colour tables,
// pens, joint-name tables, arc segments, output limits, value-button steps,
// tool options and the tool state of each work area.
#include <array>
#include <cstring>

#include "app/settings.h"
#include "app/vexabase.h"
#include "avatars/avatars_part.h"
#include "formats/terrain/dem_palette.h"
#include "io/format_table.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "mainwindow/window_settings.h"
#include "model/memory.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "view/view_part.h"

namespace {
// The rows stand in their groups, not in file order: the tables put each at
// its position, and the checks below find a position named twice or not at all.
#define VEXA_INDEX(index, name, value) index,
// Expands the settings list to its position numbers alone, in the order the rows are written. The
// array feeds the compile-time checks below; lookups go through kFlagMembers instead.
constexpr int kFlagIndexes[] = {VEXA_FLAGS(VEXA_INDEX)};
constexpr int kDoubleIndexes[] = {VEXA_DOUBLES(VEXA_INDEX)};
#undef VEXA_INDEX

// N entries that all lie in 0 to N-1 without a repeat must cover every position, so one pass finds
// both a duplicate and a gap. With N = 3, {2, 0, 1} passes, {0, 2, 2} fails on the second 2, and
// {0, 1, 3} fails because 3 is out of range.
template <int N>
constexpr bool EachPositionOnce(const int (&v)[N]) {
  bool seen[N] = {};
  for (int i : v) {
    // The range tests come first so that seen is not indexed outside its N entries; inside a
    // constant expression that would be a compile error rather than a plain false.
    if (i < 0 || i >= N || seen[i]) return false;
    seen[i] = true;
  }
  return true;
}
// EachPositionOnce takes N from the list itself, so a list that lost its last position would still
// pass it as a smaller complete set. Comparing the length with kFlagCount closes that gap, so a
// new row needs the count raised as well.
static_assert(sizeof kFlagIndexes / sizeof kFlagIndexes[0] == TVexaBase::kFlagCount);
static_assert(sizeof kDoubleIndexes / sizeof kDoubleIndexes[0] == TVexaBase::kDoubleCount);
static_assert(EachPositionOnce(kFlagIndexes), "a settings position named twice or not at all");
static_assert(EachPositionOnce(kDoubleIndexes), "a settings position named twice or not at all");

// Position to member pointer, built at compile time. The entries start as null and each row fills
// its own; the checks above guarantee that no null is left for FlagAt to dereference. A row naming
// a member that is not an int32_t does not compile.
constexpr auto kFlagMembers = [] {
  std::array<int32_t TSettings::*, TVexaBase::kFlagCount> at{};
#define VEXA_AT(index, name, value) at[index] = &TSettings::name;
  VEXA_FLAGS(VEXA_AT)
#undef VEXA_AT
  return at;
}();
// The same table for the double settings, which have a numbering of their own: position 0 here and
// position 0 in kFlagMembers are different settings.
constexpr auto kDoubleMembers = [] {
  std::array<double TSettings::*, TVexaBase::kDoubleCount> at{};
#define VEXA_AT(index, name, value) at[index] = &TSettings::name;
  VEXA_DOUBLES(VEXA_AT)
#undef VEXA_AT
  return at;
}();

// The first index is the table number FillTable gets. Rows 1 and 2 are empty because those names
// are made from kSeqNames. Row 3 holds 33 names, and its other 49 entries are null pointers that
// must not be read as strings.
const char* const kJointNames[4][82] = {
    {"Unassigned", "Pelvis",      "Torso",       "Neck",        "Head",        "R_Sternum",   "RU_Arm",
     "RL_Arm",     "R_Hand",      "R_Fingers",   "L_Sternum",   "LU_Arm",      "LL_Arm",      "L_Hand",
     "L_Fingers",  "RU_Leg",      "RL_Leg",      "R_Foot",      "R_Toes",      "LU_Leg",      "LL_Leg",
     "L_Foot",     "L_Toes",      "Neck2",       "Tail",        "Tail2",       "Tail3",       "Tail4",
     "Obj",        "Obj2",        "Obj3",        "Hair",        "Hair2",       "Hair3",       "Hair4",
     "R_Breast",   "L_Breast",    "R_Eye",       "L_Eye",       "Lip_Upper",   "Nose",        "R_Ear",
     "L_Ear",      "R_Brow",      "L_Brow",      "R_Lid",       "L_Lid",       "R_Cheek",     "L_Cheek",
     "R_Lip_Upper", "L_Lip_Upper", "Lip_Lower",  "R_Lip_Lower", "L_Lip_Lower", "Chin",        "Torso2",
     "Chest",      "R_Brow_Outer", "L_Brow_Outer", "R1_Finger1", "R1_Finger2", "R2_Finger1",  "R2_Finger2",
     "R3_Finger1", "R3_Finger2",  "R4_Finger1",  "R4_Finger2",  "R5_Finger1",  "R5_Finger2",  "L1_Finger1",
     "L1_Finger2", "L2_Finger1",  "L2_Finger2",  "L3_Finger1",  "L3_Finger2",  "L4_Finger1",  "L4_Finger2",
     "L5_Finger1", "L5_Finger2",  "Muscle",      "Mandible",    "Fat"},
    {},
    {},
    {"UNASSIGNED", "pelvis", "back", "neck", "head", "rtsternum", "rtshoulder", "rtelbow", "rtwrist", "rtfingers",
     "lfsternum", "lfshoulder", "lfelbow", "lfwrist", "lffingers", "rthip", "rtknee", "rtankle", "rttoes", "lfhip",
     "lfknee", "lfankle", "lftoes", "back2", "tail", "mouth", "nose", "rtear", "lfear", "back3", "tail2", "tail3",
     "tail4"}};
// The SEQ names; the AW names are these with "aw_" in front.
const char* const kSeqNames[82] = {
    "Unassigned", "pelvis",     "back",       "neck",       "head",       "rtsternum",  "rtshoulder", "rtelbow",
    "rtwrist",    "rtfingers",  "lfsternum",  "lfshoulder", "lfelbow",    "lfwrist",    "lffingers",  "rthip",
    "rtknee",     "rtankle",    "rttoes",     "lfhip",      "lfknee",     "lfankle",    "lftoes",     "neck2",
    "tail",       "tail2",      "tail3",      "tail4",      "obj",        "obj2",       "obj3",       "hair",
    "hair2",      "hair3",      "hair4",      "rtbreast",   "lfbreast",   "rteye",      "lfeye",      "lipupper",
    "nose",       "rtear",      "lfear",      "rtbrow",     "lfbrow",     "rtlid",      "lflid",      "rtcheek",
    "lfcheek",    "rtlipupper", "lflipupper", "liplower",   "rtliplower", "lfliplower", "chin",       "back2",
    "chest",      "rtbrowouter", "lfbrowouter", "rt1finger1", "rt1finger2", "rt2finger1", "rt2finger2",
    "rt3finger1", "rt3finger2", "rt4finger1", "rt4finger2", "rt5finger1", "rt5finger2", "lf1finger1",
    "lf1finger2", "lf2finger1", "lf2finger2", "lf3finger1", "lf3finger2", "lf4finger1", "lf4finger2",
    "lf5finger1", "lf5finger2", "muscle",     "mandible",   "fat"};

// Writes 82 names into a table of 80-character rows, so the table must have at least 82 rows. The
// position is the joint's number in all four spellings, so inserting a name in the middle of a
// list would shift every joint after it.
void FillTable(char (*table)[80], int which) {
  // A table that was not allocated, or was freed and set to null, is skipped.
  if (!table) return;
  for (int i = 0; i < 82; ++i) {
    char name[80];
    switch (which) {
      case 0: my_strcpy(name, sizeof name, kJointNames[0][i]); break;
      case 1:
        // The first name is written out in capitals and gets no prefix; the others do, so position
        // 1 becomes "aw_pelvis".
        if (i == 0)
          my_strcpy(name, sizeof name, "UNASSIGNED");
        else
          my_sprintf(name, sizeof name, "aw_%s", kSeqNames[i]);
        break;
      case 2: my_strcpy(name, sizeof name, kSeqNames[i]); break;
      default:
        // The 33 must equal the number of names given in row 3 of kJointNames, as the entries
        // after them are null. The remaining positions get numbered fillers: 33 becomes "unknown1"
        // and 81 becomes "unknown49".
        if (i < 33)
          my_strcpy(name, sizeof name, kJointNames[3][i]);
        else
          my_sprintf(name, sizeof name, "unknown%d", i - 32);
        break;
    }
    my_strcpy(table[i], 80, name);
  }
}

// The casts keep the low eight bits, so a component must be 0 to 255; 256 would become 0.
void Set3(uint8_t* e, int r, int g, int b) {
  e[0] = uint8_t(r);
  e[1] = uint8_t(g);
  e[2] = uint8_t(b);
}
}  // namespace

// The pointer leads into the live settings, so writing through it changes the setting at once. A
// position outside 0 to kFlagCount - 1 gives null, which the caller has to test for.
int32_t* TVexaBase::FlagAt(int index) {
  return index >= 0 && index < kFlagCount ? &(set.all.*kFlagMembers[index]) : nullptr;
}
// Works as FlagAt does, with the range and numbering of the double settings.
double* TVexaBase::DoubleAt(int index) {
  return index >= 0 && index < kDoubleCount ? &(set.all.*kDoubleMembers[index]) : nullptr;
}

// Assigns by member name, so the order of the rows and their positions play no part here. Every
// flag in the list is overwritten, including what the user had set.
void TVexaBase::Init_vexaFlags() {
#define VEXA_SET_FLAG(index, name, value) set.all.name = value;
  VEXA_FLAGS(VEXA_SET_FLAG)
#undef VEXA_SET_FLAG
  Build_Toolbar_Param_Table();
}

void TVexaBase::Init_vexaDoubles() {
#define VEXA_SET_DOUBLE(index, name, value) set.all.name = value;
  VEXA_DOUBLES(VEXA_SET_DOUBLE)
#undef VEXA_SET_DOUBLE
}

// Lays out 12 parameters for 5 toolbars as 60 pointers, with the toolbar changing fastest: the
// entry is parameter * 5 + toolbar. SetGap is parameter 9, so tb2_SetGap is entry 47. The pointers
// aim into this object's own set.win and are good only while it stays in place.
void TVexaBase::Build_Toolbar_Param_Table() {
  TWindowSettings& w = set.win;
  int32_t* const table[60] = {
#define VEXA_TB_ROW(p) &w.tb0_##p, &w.tb1_##p, &w.tb2_##p, &w.tb3_##p, &w.tb4_##p
      VEXA_TB_ROW(PlaceToolDock),    VEXA_TB_ROW(PlaceUpperToolbar), VEXA_TB_ROW(PlaceLowerToolbar),
      VEXA_TB_ROW(PlaceVerticalToolbar), VEXA_TB_ROW(UseUpperToolbar), VEXA_TB_ROW(UseVerticalToolbar),
      VEXA_TB_ROW(SetUpperRows),     VEXA_TB_ROW(SetLowerRows),      VEXA_TB_ROW(SetVerticalColumns),
      VEXA_TB_ROW(SetGap),           VEXA_TB_ROW(PopupRows),         VEXA_TB_ROW(PopupColumns)
#undef VEXA_TB_ROW
  };
  // Copies raw pointers, so tbParams must be 60 consecutive int32_t pointers in this same order,
  // whatever its declared shape.
  std::memcpy(tbParams, table, sizeof table);
}

void TVexaBase::Init_Default_Lights() {
  lights = {};
  lights.globalAmbient[0] = lights.globalAmbient[1] = lights.globalAmbient[2] = 0.2f;
  lights.globalAmbient[3] = 1.0f;
  lights.localViewer = 0;
  lights.twoSided = 1;
  lights.modelFlag = 0;
  for (int i = 0; i < 8; ++i) {
    tag_OGL_LIGHT& l = lights.light[i];
    // Light 0 alone starts switched on. The other seven still get complete values, with half the
    // diffuse strength, so that enabling one needs no further setup.
    l.enabled = i == 0;
    float d = i == 0 ? 1.0f : 0.5f;
    // In OpenGL a position whose fourth component is 0 is a direction, so the light comes from far
    // away along +Z instead of from a point.
    const float ambient[4] = {0, 0, 0, 1}, diffuse[4] = {d, d, d, 1}, specular[4] = {0, 0, 0, 1},
                position[4] = {0, 0, 1, 0};
    std::memcpy(l.ambient, ambient, sizeof ambient);
    std::memcpy(l.diffuse, diffuse, sizeof diffuse);
    std::memcpy(l.specular, specular, sizeof specular);
    std::memcpy(l.position, position, sizeof position);
    l.spotDirection[0] = l.spotDirection[1] = 0;
    l.spotDirection[2] = -1;
    l.spotExponent = 0;
    // OpenGL takes 180 as no cone at all: the light spreads evenly, and the spot direction and
    // exponent have no effect until the cutoff is lowered.
    l.spotCutoff = 180;
    // The factor 1 / (constant + linear * d + quadratic * d * d) is then 1 at any distance. The
    // constant must not be 0 while the other two are, or the divisor would be 0.
    l.constantAttenuation = 1;
    l.linearAttenuation = l.quadraticAttenuation = 0;
  }
}

// The joint-name tables: 82 names of 80 characters each; the construction
// fills them (Fill_Joint_Name_Tables).
namespace {
// FillTable loops to its own literal 82, so the two numbers must change together; a smaller count
// here would let it write past the end of the block.
constexpr int kTagNames = 82;
using TagNames = char (*)[80];
// Overwrites the pointer without releasing what it held, so a table that already exists has to go
// through Free_Names first. The names are not written here; Fill_Joint_Name_Tables does that
// afterwards.
void Alloc_Names(TVexaBase& core, TagNames& table, int& count, const char* name) {
  count = kTagNames;
  table = core.Storage().Alloc_Counted<char[80]>(kTagNames, name);
}
// Takes the pointer by reference so that the owner's member becomes null, which FillTable
// recognises. The count is not touched, so the pointer is what tells whether a table exists.
void Free_Names(TagNames& table) {
  Model_Free(table);
  table = nullptr;
}
}  // namespace
void TAvatarsPart::Alloc_avTagNames() { Alloc_Names(core, avTagNames, avTagNamesCount, "avTagNames"); }
void TAvatarsPart::Alloc_aw_TagNames() { Alloc_Names(core, awTagNames, awTagNamesCount, "awTagNames"); }
void TAvatarsPart::Alloc_seq_TagNames() { Alloc_Names(core, seqTagNames, seqTagNamesCount, "seqTagNames"); }
void TAvatarsPart::Alloc_WorldsPlayer_TagNames() {
  Alloc_Names(core, worldsPlayerTagNames, worldsPlayerTagNamesCount, "WorldsPlayer_TagNames");
}
void TAvatarsPart::Free_avTagNames() { Free_Names(avTagNames); }
void TAvatarsPart::Free_aw_TagNames() { Free_Names(awTagNames); }
void TAvatarsPart::Free_seq_TagNames() { Free_Names(seqTagNames); }
void TAvatarsPart::Free_WorldsPlayer_TagNames() { Free_Names(worldsPlayerTagNames); }

// The default material block as a new layer receives it.
void TVexaBase::Init_Global_LayerPrefs() {
  tag_LAYERPREFS& d = defaultLayerPrefs[0];
  d = {};
  d.colorNumber = 7;
  d.vsColor = 15;
  d.geometrySampling = 2;
  d.textureModes = 1;
  d.collision = 1;
  d.tsShader = 2;
  d.tsValues[2] = d.tsValues[3] = 1.0f;
  d.refraction = 1.0f;
  d.diffuse1 = 1.0f;
  d.dithering = 1.0f;
  // Reads colorMap, the table in use, and not defaultColorMap, so colorMap must be filled before
  // this runs. Dividing by 255.0f maps bytes to 0 to 1: the default entry 7 is 255, 255, 255 and
  // gives 1.0 for each component.
  for (int k = 0; k < 3; ++k) d.colorRGB[k] = colorMap[7][k] / 255.0f;
  for (int k = 0; k < 3; ++k) d.diffuseRGB[k] = d.colorRGB[k];
  // The copies are made last so that they include the colours derived above. They are separate
  // values: a later change to block 0 does not reach the other three.
  defaultLayerPrefs[1] = d;
  batchLayerPrefs = d;
  batchLayerPrefs2 = d;
  std::memset(batchApply, 0, sizeof batchApply);
}

// Needs the four tables allocated first; one that is null is passed over. The number selects the
// spelling and must match the cases in FillTable.
void TVexaBase::Fill_Joint_Name_Tables() {
  FillTable(Avatars().avTagNames, 0);
  FillTable(Avatars().awTagNames, 1);
  FillTable(Avatars().seqTagNames, 2);
  FillTable(Avatars().worldsPlayerTagNames, 3);
}

// Entry 0 stays black from the clearing, 1 to 9 are the basic colours, 10 to 249 the hue wheel,
// 250 to 255 greys, and 256 to 334 the 79 display colours. The table therefore needs at least 335
// entries.
void TVexaBase::Init_Default_Color_Tables() {
  uint8_t (*m)[3] = defaultColorMap;
  std::memset(defaultColorMap, 0, sizeof defaultColorMap);
  static const int kFirst[9][3] = {{255, 0, 0}, {255, 255, 0}, {0, 255, 0},     {0, 255, 255},  {0, 0, 255},
                                   {255, 0, 255}, {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};
  for (int i = 0; i < 9; ++i) Set3(m[i + 1], kFirst[i][0], kFirst[i][1], kFirst[i][2]);
  // 24 hues 15 degrees apart, each at five brightness levels with a paler
  // variant after each.
  static const int kLevels[5] = {255, 165, 127, 76, 38};
  for (int g = 0; g < 24; ++g) {
    // Each sector spans four hues, or 60 degrees, in which one component is full, one is zero and
    // one moves in quarters. Hue 5 is sector 1 with k = 1: down = 255 * 3 / 4 = 191, giving 191,
    // 255, 0.
    int sector = g / 4, k = g % 4;
    int up = 255 * k / 4, down = 255 * (4 - k) / 4;
    int hue[3];
    switch (sector) {
      case 0: hue[0] = 255, hue[1] = up, hue[2] = 0; break;
      case 1: hue[0] = down, hue[1] = 255, hue[2] = 0; break;
      case 2: hue[0] = 0, hue[1] = 255, hue[2] = up; break;
      case 3: hue[0] = 0, hue[1] = down, hue[2] = 255; break;
      case 4: hue[0] = up, hue[1] = 0, hue[2] = 255; break;
      default: hue[0] = 255, hue[1] = 0, hue[2] = down; break;
    }
    for (int level = 0; level < 5; ++level) {
      int L = kLevels[level];
      // Ten entries per hue, two per level. The last hue and level, 23 and 4, land on 10 + 230 + 8
      // = 248 with the paler one at 249, just below the greys.
      uint8_t* dark = m[10 + g * 10 + level * 2];
      // An entry is three bytes, so adding 3 steps to the next entry of the table.
      uint8_t* pale = dark + 3;
      for (int c = 0; c < 3; ++c) {
        // Computes hue * L / 255 to the nearest integer without floating point. For a component of
        // 63 at level 165: (20790 + 255) / 510 = 41, where plain division would cut 40.76 down to
        // 40.
        int v = (hue[c] * L * 2 + 255) / 510;  // rounded
        dark[c] = uint8_t(v);
        // Moves each component halfway up to the level, so 41 at level 165 becomes 41 + 62 = 103.
        // A component already at the level stays there, and since v never exceeds L the result
        // cannot pass it.
        pale[c] = uint8_t(v + (L - v) / 2);
      }
    }
  }
  static const int kGreys[6] = {84, 118, 160, 192, 192, 255};
  for (int i = 0; i < 6; ++i) Set3(m[250 + i], kGreys[i], kGreys[i], kGreys[i]);
  static const uint8_t kDisplay[79][3] = {
      {147, 175, 218}, {147, 175, 218}, {109, 255, 128}, {172, 176, 180}, {100, 100, 100}, {255, 0, 0},
      {140, 140, 140}, {147, 175, 218}, {132, 132, 132}, {210, 213, 182}, {200, 168, 132}, {240, 0, 0},
      {255, 255, 255}, {147, 175, 218}, {147, 175, 218}, {230, 230, 230}, {147, 175, 218}, {255, 255, 255},
      {255, 0, 0},     {255, 255, 0},   {76, 0, 0},      {80, 160, 80},   {255, 255, 0},   {255, 0, 0},
      {0, 0, 255},     {185, 185, 185}, {188, 188, 188}, {0, 255, 255},   {240, 200, 240}, {255, 0, 0},
      {0, 0, 255},     {255, 255, 255}, {0, 255, 0},     {255, 0, 0},     {192, 192, 192}, {144, 170, 180},
      {172, 192, 196}, {255, 0, 0},     {0, 255, 0},     {0, 0, 255},     {0, 245, 0},     {245, 0, 0},
      {255, 191, 0},   {192, 192, 192}, {76, 0, 0},      {220, 160, 0},   {245, 0, 245},   {240, 100, 100},
      {130, 130, 130}, {173, 90, 90},   {65, 148, 44},   {0, 200, 0},     {176, 100, 100}, {192, 192, 192},
      {130, 0, 0},     {230, 230, 0},   {130, 0, 0},     {130, 130, 130}, {80, 160, 80},   {240, 100, 100},
      {185, 185, 185}, {255, 255, 0},   {255, 0, 0},     {255, 0, 0},     {0, 0, 255},     {255, 255, 0},
      {130, 130, 130}, {130, 0, 0},     {80, 160, 80},   {240, 100, 100}, {185, 185, 185}, {220, 160, 0},
      {245, 0, 245},   {240, 200, 240}, {173, 90, 90},   {188, 188, 188}, {220, 160, 0},   {236, 186, 149},
      {132, 132, 132}};
  // Copies across 79 entries starting at 256, which relies on both arrays being tightly packed
  // triples of bytes.
  std::memcpy(m[256], kDisplay, sizeof kDisplay);

  // The size comes from the destination, so the palette must supply at least that many bytes.
  std::memcpy(defaultDemColorMap, Dem_Default_Palette(), sizeof defaultDemColorMap);

  static const int kVs[16][3] = {{0, 0, 0},      {0, 102, 153},  {0, 136, 0},    {0, 119, 68},
                                 {153, 0, 0},    {68, 51, 68},   {153, 119, 0},  {119, 119, 119},
                                 {0, 0, 0},      {17, 170, 221}, {17, 204, 17},  {17, 187, 119},
                                 {221, 34, 34},  {119, 102, 119}, {221, 204, 17}, {238, 238, 238}};
  // The 16 colours repeat four times to fill 64 entries; entry 20 takes colour 4, which is 153, 0,
  // 0.
  for (int i = 0; i < 64; ++i) Set3(defaultVsColorMap[i], kVs[i % 16][0], kVs[i % 16][1], kVs[i % 16][2]);
}

namespace {
// The one source for both setting and testing the defaults, so a value changed here changes the
// two functions below together.
const int kDefaultArcSegments[2][10] = {{4, 8, 12, 16, 20, 24, 28, 32, 32, 24}, {8, 8, 8, 8, 8, 8, 8, 8, 32, 8}};
}  // namespace

void TVexaBase::Init_ArcSegments() { std::memcpy(arcSegments, kDefaultArcSegments, sizeof kDefaultArcSegments); }

// Compares the first row only; different values in the second row still count as the defaults.
// Say_Stored_Read_Changes uses the answer to decide whether the segment setting deserves a
// message.
bool TVexaBase::Arc_Segments_Are_Defaults() const {
  return std::memcmp(arcSegments[0], kDefaultArcSegments[0], sizeof kDefaultArcSegments[0]) == 0;
}

void TVexaBase::Init_TDDD_Maximums() {
  std::memset(tdddMaximums, 0, sizeof tdddMaximums);
  struct Row {
    int cls, units, vertices, edges, faces;
  };
  // The first number of a row is its place in tdddMaximums, so the order of the rows is free.
  // Numbers without a row, such as 7 to 9, keep the zeros from the clearing, and the highest, 32,
  // means the table needs at least 33 rows.
  static const Row kRows[] = {
      {0, 0, 32767, 0, 0},
      {1, 16000, 15000, 30000, 15000},
      {2, 16000, 16777216, 16777216, 16777216},
      {3, 0, 65530, 0, 65530},
      {4, 0, 2147483647, 0, 2147483647},
      {5, 0, 30000, 0, 30000},
      {6, 0, 65530, 65530, 65530},
      {10, 0, 65535, 0, 65535},
      {13, 0, 0, 0, 65535},
      {14, 0, 15000, 0, 5000},
      {15, 0, 15000, 0, 5000},
      {16, 0, 50000, 0, 50000},
      {32, 0, 2147483647, 0, 2147483647},
  };
  for (const Row& r : kRows) {
    int* t = tdddMaximums[r.cls];
    t[0] = r.units, t[1] = r.vertices, t[2] = r.edges, t[3] = r.faces;
  }
}

void TVexaBase::Init_Value_Steps() {
  tag_VALUE_STEPS& v = valueSteps;
  // Clears the whole block first, so a field added to the struct starts at zero unless it is given
  // a value below.
  v = {};
  v.rotate[0] = 1.0, v.rotate[1] = 5.0;
  v.scale[0] = 0.01, v.scale[1] = 5.0;
  const double adjust[4] = {0.01, 0.01, 1.0, 0.01};
  for (int i = 0; i < 4; ++i) v.layerAdjust[i][0] = adjust[i], v.layerAdjust[i][1] = 5.0;
  v.slide[0] = 0.01, v.slide[1] = 5.0;
  v.avatarJoint[0] = 0.001, v.avatarJoint[1] = 5.0;
  v.avatarRotate = 1.0;
  v.avatarTranslate[0] = v.avatarMove[0] = 0.001;
  v.avatarTranslate[1] = v.avatarMove[1] = 5.0;
  v.avatarStageXY[0] = v.avatarStageZ[0] = 0.1;
  v.avatarStageXY[1] = v.avatarStageZ[1] = 5.0;
  v.avatarFacing = 1.0;
  v.avatarGhost[0] = 0.1, v.avatarGhost[1] = 5.0;
  v.createUV = 0.0001;
  v.object = 1.0;
  v.reduction = 0;
  v.reductionStep = 10;
}

// Sets the members it names and clears nothing else, so a new tool option needs its own line here
// to get a starting value.
void TVexaBase::Init_Tool_Options() {
  ghostPastFrames = ghostFutureFrames = 1;
  ghostValues[0] = ghostValues[1] = 0.5, ghostValues[2] = 0.0;
  seqInOutFlags[0] = seqInOutFlags[1] = seqInOutFlags[2] = 1;
  backgroundChanged = 1;
  for (double& t : mergeTolerance) t = 0.0001;
  for (double& s : outputScale) s = 1.0;
  // A factor of 1 leaves coordinates unchanged; Say_Stored_Read_Changes reports an input scale
  // only when it differs from 1.
  inputScale = unitFactors[0] = unitFactors[1] = 1.0;
  scaleFactorAxis = 2;
  demScaleFactor = seqScale[0] = seqScale[1] = 1.0;
  outputScaleSetTo = 0.1;
  joinOpenPolylineDistance = 0.001;
  triToQuadAngles[0] = 5.0, triToQuadAngles[1] = 130.0;
  // The three weights add up to 1, so a weighted sum of equal components returns the same value
  // and greys keep their brightness.
  greyWeights[0] = 0.299, greyWeights[1] = 0.587, greyWeights[2] = 0.114;
  my_strcpy(thumbPrefix, sizeof thumbPrefix, "tn_");
  // The kinds of the thumbnail command line, from the format table.
  for (int k = 0; k < kFileKinds; ++k) Io().thumbKinds[k] = (Kind_Row(k).flags & kThumbnailKind) ? 1 : 0;
  // Has to follow the loop that fills thumbKinds. The size is that of the source, so thumbKinds2
  // must be at least as large.
  std::memcpy(Io().thumbKinds2, Io().thumbKinds, sizeof Io().thumbKinds);
  thumbWidth = thumbHeight = 64;
  bitmapToXyz[0] = bitmapToXyz[1] = 10.0, bitmapToXyz[2] = 1.0;
  for (double& s : clipMapObjectSize) s = 1.0;
  clipMapGamma = 0.4545454;
  const double clip[9] = {0, 0, 1.0, 1.0, 1.0, 0, 1.0, 1.0, 1.0};
  std::memcpy(clipMapValues, clip, sizeof clip);
  my_strcpy(clipMapSuffix, sizeof clipMapSuffix, "_m");
  uvStep = 0.0001;
  meshToDem[0] = meshToDem[1] = 10.0, meshToDem[2] = 1.0;
  keyRotationStep = 15.0;
  const double pens[10] = {-30.0, -20.0, -10.0, 3.0, 5.0, 10.0, 15.0, 20.0, 25.0, 30.0};
  std::memcpy(demAddHeightPens, pens, sizeof pens);
  demEditorWidth = demEditorHeight = 420;
  demDistanceSpacing[0] = demDistanceSpacing[1] = 30.0;
  demMultSpacing[0] = 1.0, demMultSpacing[1] = 10.0;
  demInterval = 1.0;
  demMapStepChoice = 2;
  demMapSteps[0] = 1.0, demMapSteps[1] = 10.0;
  my_strcpy(dxfPrimaryFont, sizeof dxfPrimaryFont, "txt");
  dxfBigFont[0] = 0;
  my_strcpy(exportAuthorName, sizeof exportAuthorName, "Unknown");
  my_strcpy(mayaVersion, sizeof mayaVersion, "6.0");
  mtxAnimFrames = 30;
  mtxAnimValues[0] = 60.0, mtxAnimValues[1] = 1.0;
  directxAnimFrames = 30;
  my_strcpy(directxFramePrefix, sizeof directxFramePrefix, "Frame_");
  my_strcpy(directxMaterialPrefix, sizeof directxMaterialPrefix, "Mat_");
  my_strcpy(textFontFace, sizeof textFontFace, "Times New Roman");
  textCharset = 0, textPitch = 1, textPointStep = 3;
  textReduce = textJoin = textFaces = textExtrude = 1;
  textValues[0] = 1.0, textValues[1] = 0.1, textValues[2] = 0.25;
  my_strcpy(xyzDelimiters, sizeof xyzDelimiters, ", ;");
  xyzNoData = -9999.0;
  xyzZScale = 1.0;
  for (int i = 0; i < 3; ++i) dialogFirstShow[i] = dialogPlace[i] = 1;
  for (int i = 0; i < 26; ++i) {
    static const int kPens[26] = {2, 3, 1, 5, 7, 4, 9, 16, 7, 1, 2, 1, 5, 7, 3, 1, 9, 1, 2, 11, 3, 1, 40, 9, 30, 20};
    drawPens[i] = kPens[i];
  }
  for (int i = 0; i < 16; ++i) {
    // Every slot gets the same text and then its own letter in place of the character at index 5,
    // right after "Color": slot 0 keeps ColorA and slot 15 becomes ColorP.
    my_strcpy(customColors[i], sizeof customColors[i], "ColorA=000000");
    customColors[i][5] = char('A' + i);
  }
}

// Null stands for the current model. A model that is in no work area gets slot 12, so the caller
// always receives a usable reference, but all such models share that one state. areaUi needs at
// least 13 slots.
TVexaBase::tag_AREA_UI& TVexaBase::AreaUi(const tag_OBJECT_DATA* m) {
  const int i = Layers().Work_Area_Index(m ? m : currentModel);
  return areaUi[i < 0 ? 12 : i];
}

void TVexaBase::Init_WorkArea_Tools(tag_OBJECT_DATA* m) {
  tag_AREA_UI& a = AreaUi(m);
  // The reset comes before everything else, so that whatever the following steps store in this
  // record is kept. For a model outside the work areas it wipes the shared slot 12.
  a = {};
  View().Init_Measure_State(m);
  a.joinToolFlag = 1;
  a.nextDxfCountShow = 10;
  a.demPaintColor = 1;
}
