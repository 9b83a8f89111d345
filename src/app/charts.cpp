// The RGB and index-of-refraction charts: named values from "vexa.rgb" and
// "vexa.ir", looked for in the current folder, then in the settings folder.
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "app/prefs_part.h"
#include "app/vexabase.h"
#include "model/mystring.h"

namespace {
struct RgbRow {
  const char* name;
  uint8_t r, g, b;
};
// Used when a chart file exists but gives no lines. Load_rgbChart states the row count as 30, so
// the two must change together.
const RgbRow kBuiltInRgb[30] = {
    {"Black 1", 0, 0, 0},       {"Black 2", 41, 36, 33},   {"Blue 1", 0, 0, 255},     {"Blue 2", 8, 46, 84},
    {"Blue 3", 176, 224, 230},  {"Blue 4", 0, 199, 140},   {"Brown 1", 128, 42, 42},  {"Brown 2", 210, 105, 30},
    {"Brown 3", 255, 125, 64},  {"Brown 4", 139, 69, 19},  {"Cyan", 0, 255, 255},     {"Green 1", 61, 145, 64},
    {"Green 2", 0, 201, 87},    {"Green 3", 50, 205, 50},  {"Green 4", 0, 255, 127},  {"Grey 1", 128, 138, 135},
    {"Grey 2", 128, 128, 105},  {"Magenta", 255, 0, 255},  {"Orange 1", 255, 97, 3},  {"Orange 2", 255, 69, 0},
    {"Red 1", 156, 102, 31},    {"Red 2", 255, 127, 80},   {"Red 3", 255, 192, 203},  {"Red 4", 255, 0, 0},
    {"White 1", 250, 235, 215}, {"White 2", 255, 235, 205}, {"White 3", 220, 220, 220}, {"Yellow 1", 255, 153, 18},
    {"Yellow 2", 255, 215, 0},  {"Yellow 3", 255, 255, 0}};
struct IrRow {
  const char* name;
  float value;
};
const IrRow kBuiltInIr[16] = {{"Air", 1.0f},         {"Ice", 1.305f},    {"Water", 1.33f},  {"Opal", 1.41f},
                              {"Borax", 1.447f},     {"Gypsum", 1.519f}, {"Quartz", 1.553f}, {"Emerald", 1.57f},
                              {"Glass", 1.65f},      {"Aluminum Oxide", 1.665f}, {"Dolomite", 1.679f},
                              {"Spinel", 1.719f},    {"Zircon", 1.923f}, {"Sulfur", 1.9579f}, {"Diamond", 2.418f},
                              {"Hematite", 3.22f}};
constexpr long kMaxChartFile = 16 << 20;
constexpr size_t kLineSize = 32768;

// The chart's lines up to the first empty one; false when the file is
// missing. Lines end with CR, LF or CR LF and are cut like the line reader's.
bool ChartLines(const std::string& path, std::vector<std::string>* lines) {
  struct stat st;
  // Only a missing or irregular file returns false, which lets FindChart try the next folder.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return true;  // exists but cannot be read: the built-in chart
  std::string text;
  char buffer[8192];
  size_t n;
  while (text.size() < size_t(kMaxChartFile) && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  std::fclose(f);
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    // A line end is consumed whole below, so another one right here means an empty line, and the
    // chart stops: "a", an empty line and "b" give just "a".
    if (end == at) break;
    // Only the stored text is cut, to 32767 characters; the scan goes on from the line's real end.
    lines->push_back(text.substr(at, std::min(end - at, kLineSize - 1)));
    at = end;
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
  }
  return true;
}

// The first folder that has the file wins, even if it is empty or unreadable there. The name is
// joined straight onto the folder, which must bring its own closing slash.
bool FindChart(TVexaBase& core, const char* name, std::vector<std::string>* lines) {
  if (ChartLines(name, lines)) return true;
  std::string folder = core.Prefs().Prefs_Folder(false);
  return !folder.empty() && ChartLines(folder + name, lines);
}

void CopyName(char (&to)[28], const char* from) {
  // At most 27 characters are kept, and the rest of the 28 is zeroed, so the name always ends in a
  // zero.
  size_t n = from ? strnlen(from, 27) : 0;
  std::memcpy(to, from, n);
  std::memset(to + n, 0, sizeof to - n);
}

int Component(const char* text) {
  if (!text) return 0;
  // Text without a number gives 0, and values are held to a byte: "-5" becomes 0 and "300" becomes
  // 255.
  long v = std::strtol(text, nullptr, 10);
  return v < 0 ? 0 : v > 255 ? 255 : int(v);
}
}  // namespace

// Needs rgbChartCount set and errorCount at 0, or no rows are made. It overwrites rgbChart, so an
// earlier chart must be freed first.
void TPrefsPart::Alloc_rgbChart() {
  if (rgbChartCount <= 0) return;
  // The pointers start as null, so if a row fails, the rows after it can still be tested and
  // deleted.
  rgbChart = new (std::nothrow) tag_RGB_CHART*[size_t(rgbChartCount)]();
  if (!rgbChart) {
    core.Display_OutOfMemory_Msg64("RGB Chart Pointers", uint64_t(rgbChartCount) * sizeof(void*));
    ++core.errorCount;
    rgbChartCount = 0;
    return;
  }
  for (int i = 0; i < rgbChartCount && !core.errorCount; ++i) {
    rgbChart[i] = new (std::nothrow) tag_RGB_CHART{};
    if (!rgbChart[i]) {
      core.Display_OutOfMemory_Msg("RGB Chart Value", sizeof(tag_RGB_CHART));
      ++core.errorCount;
    }
  }
}

// Works like Alloc_rgbChart, but a failure is only counted and no message is shown.
void TPrefsPart::Alloc_irChart() {
  if (irChartCount <= 0) return;
  irChart = new (std::nothrow) tag_IR_CHART*[size_t(irChartCount)]();
  if (!irChart) {
    ++core.errorCount;
    irChartCount = 0;
    return;
  }
  for (int i = 0; i < irChartCount && !core.errorCount; ++i) {
    irChart[i] = new (std::nothrow) tag_IR_CHART{};
    if (!irChart[i]) ++core.errorCount;
  }
}

void TPrefsPart::Load_rgbChart() {
  std::vector<std::string> lines;
  // With no file in either folder the chart and its count stay as they were; the built-in rows are
  // not used.
  if (!FindChart(core, "vexa.rgb", &lines)) return;
  core.errorCount = 0;
  rgbChartCount = lines.empty() ? 30 : int(std::min<size_t>(lines.size(), INT_MAX));
  Alloc_rgbChart();
  if (core.errorCount || !rgbChart) return;
  for (int i = 0; i < rgbChartCount; ++i) {
    tag_RGB_CHART* e = rgbChart[i];
    if (!e) continue;
    if (lines.empty()) {
      CopyName(e->name, kBuiltInRgb[i].name);
      e->red = kBuiltInRgb[i].r, e->green = kBuiltInRgb[i].g, e->blue = kBuiltInRgb[i].b;
      continue;
    }
    // Splitting writes into the text, so it works on a copy of the line.
    std::string line = lines[size_t(i)];
    char* context = nullptr;
    // Only a comma ends the name, so it may hold spaces, while the numbers part at spaces or
    // commas: "Sky Blue,10 20,300" gives 10, 20 and 255.
    CopyName(e->name, my_strtok(&line[0], ",", &context));
    e->red = uint8_t(Component(my_strtok(nullptr, " ,", &context)));
    e->green = uint8_t(Component(my_strtok(nullptr, " ,", &context)));
    e->blue = uint8_t(Component(my_strtok(nullptr, " ,", &context)));
  }
}

void TPrefsPart::Load_irChart() {
  std::vector<std::string> lines;
  if (!FindChart(core, "vexa.ir", &lines)) return;
  core.errorCount = 0;
  // 16 is the number of rows in kBuiltInIr, which is indexed up to this count.
  irChartCount = lines.empty() ? 16 : int(std::min<size_t>(lines.size(), INT_MAX));
  Alloc_irChart();
  if (core.errorCount || !irChart) return;
  for (int i = 0; i < irChartCount; ++i) {
    tag_IR_CHART* e = irChart[i];
    if (!e) continue;
    if (lines.empty()) {
      CopyName(e->name, kBuiltInIr[i].name);
      e->value = kBuiltInIr[i].value;
      continue;
    }
    std::string line = lines[size_t(i)];
    char* context = nullptr;
    CopyName(e->name, my_strtok(&line[0], ",", &context));
    const char* number = my_strtok(nullptr, ",", &context);
    // A line with a name alone gets 1.0.
    float v = number ? my_atof_f(number) : 1.0f;
    // The same range as Refraction keeps for attributes files: 0.5 becomes 1.0 and 4 becomes 3.55.
    e->value = v < 1.0f ? 1.0f : v > 3.55f ? 3.55f : v;
  }
}

// The count is cleared last because the loop needs it. Null pointers are passed over, so a second
// call or one with nothing loaded does no harm.
void TPrefsPart::Free_rgbChart() {
  for (int i = 0; rgbChart && i < rgbChartCount; ++i) delete rgbChart[i];
  delete[] rgbChart;
  rgbChart = nullptr;
  rgbChartCount = 0;
}

void TPrefsPart::Free_irChart() {
  for (int i = 0; irChart && i < irChartCount; ++i) delete irChart[i];
  delete[] irChart;
  irChart = nullptr;
  irChartCount = 0;
}
