/*
 * Answers size queries from a table with one entry per help topic, built on the first call and
 * only read afterwards. Build gives all topics the common size, then zeroes the ranges without a
 * popup, then writes the individual sizes.
 */
#include "ui/popup_sizes.h"

#include <array>
#include <cstddef>
#include <utility>

namespace {
// Topics without a popup.
constexpr std::pair<int, int> kNoPopup[] = {
    {2, 11},    {13, 13},   {15, 95},   {681, 691}, {693, 715}, {717, 729},  {733, 734},  {736, 736},
    {738, 738}, {740, 740}, {742, 743}, {754, 754}, {758, 758}, {760, 761},  {764, 765},  {767, 769},
    {1150, 1153}, {1192, 1192}, {1203, 1203}, {1245, 1245}, {1251, 1251}, {1259, 1259}, {1298, 1299},
    {1313, 1314}, {1327, 1327}, {1523, 1524}, {1541, 1541}, {1552, 1612}};

// Topics whose size is fixed; every other topic takes the commonest size.
struct Size {
  int topic, width, height;
};
constexpr Size kSizes[] = {
    {1, 312, 58},     {96, 385, 362},   {215, 317, 42},  {870, 333, 282}, {964, 331, 122}, {1101, 334, 266},
    {1103, 324, 154}, {1112, 327, 233}, {1639, 302, 42}, {1834, 319, 90},
    // The merge dialog's minimum-distance button: as wide as its peers.
    {1751, 319, 80}};
constexpr int kCommonWidth = 319, kCommonHeight = 90;

using Table = std::array<std::pair<short, short>, kLastHelpTopic>;

Table Build() {
  Table t;
  t.fill({short(kCommonWidth), short(kCommonHeight)});
  // Topic numbers start at 1 and table indexes at 0, hence the - 1. Topic 12 lies between two
  // ranges and keeps 319 by 90.
  for (auto [first, last] : kNoPopup)
    for (int topic = first; topic <= last; ++topic) t[size_t(topic - 1)] = {0, 0};
  // Running last, an individual size would win over a range that also covered its topic.
  for (const Size& s : kSizes) t[size_t(s.topic - 1)] = {short(s.width), short(s.height)};
  return t;
}
}  // namespace

void Get_Help_Popup_Size(int topic, int* width, int* height) {
  static const Table table = Build();
  int w = 0, h = 0;
  if (topic >= 1 && topic <= kLastHelpTopic) w = table[size_t(topic - 1)].first, h = table[size_t(topic - 1)].second;
  // Either pointer may be null when the caller needs only one measure.
  if (width) *width = w;
  if (height) *height = h;
}
