// The preferences file and what only it carries: where the file lives, its
// reading and writing, the settings no other subsystem owns, the colour
// charts and the layer-attribute dialog's entry points. The settings the
// file stores for other subsystems stay their owners' members.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class TVexaBase;
class TPrefsIn;

class TPrefsPart {
public:
  explicit TPrefsPart(TVexaBase& core);
  TPrefsPart(const TPrefsPart&) = delete;
  TPrefsPart& operator=(const TPrefsPart&) = delete;

  TVexaBase& core;

  // ---- the preferences file ----
  // Full path of the file read at start and written at close; empty until
  // Initial_Prefs_Load ran. A core that never read the file never writes it,
  // so a test or tool core cannot replace the user's settings with defaults.
  std::string prefsPath;
  int prefsLoaded = 0;
  // Runs without a window ("-noshow", "-tn") read the stored settings and
  // never write them back.
  int prefsReadOnly = 0;
  // First-start states shown by the main window on its first idle: the help
  // introduction, and the toolbar introduction (1 full, 2 new buttons, -1 an
  // older toolbar chunk was seen, 0 nothing).
  int helpIntroPending = 0;
  int toolbarIntroState = 0;

  // Settings the file carries that nothing else owns yet.
  int32_t carriedPen = 3;                 // "CPEN"
  uint8_t arcReserved[2][40] = {};        // second half of each "PARC" record, copied as read
  int16_t vsPaletteTable[17][4] = {};     // "VCLR": slot, red, green, blue (0..15); slot -1 ends
  uint16_t palettes[4][16] = {};          // "CLR0".."CLR3": 0x0RGB
  char otherFolders[15][260] = {};        // "OFIL" slots
  // Toolbar layout L, button b: bar (0..6), row, column.
  int32_t tbButtons[5][111][3] = {};

  // The folder that holds the file, ending with '/', made when missing and
  // `make` is set. Empty when no place can be found.
  std::string Prefs_Folder(bool make = true);
  void Initial_Prefs_Load();
  void Say_Prefs_Not_Used(const std::string& path, const std::string& why, bool newer);
  void Save_Prefs();
  // Reads a whole file image into the settings. An image with a bad header
  // or without one whole chunk changes nothing and returns false with the
  // reason; one cut short keeps its whole chunks, and `dropped` then says
  // what was lost (as it does for an integer-settings chunk not used).
  bool Load_Prefs_Data(const uint8_t* data, size_t size, std::string* reason, std::string* dropped = nullptr);
  // A file of this program's kind whose format version is later than 3.
  static bool Made_By_Newer_Version(const uint8_t* data, size_t size);
  void Read_Prefs_Chunk(uint32_t id, uint64_t size, TPrefsIn& in, bool* doublesSeen);
  void Read_Prefs_ClipMap(TPrefsIn& in, uint64_t size);
  void Read_Prefs_Batch(TPrefsIn& in, uint64_t size);
  void Force_Prefs_Flags();
  // The whole file image of the current settings.
  std::string Build_Prefs_Data();
  void Init_Prefs_Carried();
  static int GetIndex_ImportFileType(int position);
  static int GetIndex_ExportFileType(int position);
  // The colour of a drawing pen; a pen outside the colour map uses entry 7.
  const uint8_t* Pen_Colour(int pen) const;

  // ---- layer attributes ----
  // Runs the layer-attribute dialog on the current work area: 0 starts on the
  // first layer, 1 on the layer the caller made the edited one.
  void DoEditPrefs(int flag);
  // Deletes the layer being edited with its chunks; the edit moves to the next
  // layer, else the previous one.
  void Delete_Layer_Pref();
  int reopenViewer = 0;  // set by the dialog when the viewer must be rebuilt

  // ---- colour charts ----
  struct tag_RGB_CHART {
    char name[28];
    uint8_t red, green, blue;
  };
  struct tag_IR_CHART {
    char name[28];
    float value;
  };
  int rgbChartCount = 0;
  tag_RGB_CHART** rgbChart = nullptr;
  int irChartCount = 0;
  tag_IR_CHART** irChart = nullptr;
  void Alloc_rgbChart();
  void Alloc_irChart();
  void Load_rgbChart();
  void Load_irChart();
  void Free_rgbChart();
  void Free_irChart();
};
