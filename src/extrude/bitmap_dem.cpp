// A contour-map picture as an elevation grid: one grid point a pixel, its
// height that of its palette index, by constant spacing or from a heights
// file that names the height of each index.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/dialogs_part.h"
#include "app/vexabase.h"
#include "extrude/extrude_part.h"
#include "extrude/tmold.h"
#include "formats/terrain/rwdem.h"
#include "io/filescope.h"
#include "io/inmem_buffer.h"
#include "io/io_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "textures/textures_part.h"

namespace {
constexpr int kLineBytes = 32768;

// A line split at blanks, commas, '=' and double quotes.
std::vector<char*> Tokens(char* line) {
  std::vector<char*> out;
  char* context = nullptr;
  for (char* t = my_strtok(line, " ,=\"", &context); t; t = my_strtok(nullptr, " ,=\"", &context)) out.push_back(t);
  return out;
}

bool Is(const char* token, const char* word) { return my_stricmp(token, word) == 0; }
}  // namespace

void TTexturesPart::aka_Make_DEM_From_Bitmap() {
  if (tmold) tmold->Make_DEM_From_Bitmap();
}

int TExtrude::Read_Contour_Map_Heights_File(float* heights) {
  TVexaBase& v = *vexa_;
  int error = 0;
  if (!heights) {
    error = 1;
  } else {
    std::fill(heights, heights + 256, 0.0f);
    if (!v.Extrude().contourMapHeightsFile[0]) error = 2;
  }
  if (!error) {
    tag_INMEM_BUFFER buffer = {};
    TReadScope file(v, v.Extrude().contourMapHeightsFile, &buffer);
    if (!file) {
      error = 3;
    } else if (file.Size() <= 0) {
      error = 4;
    } else {
      file.Load();
      std::vector<char> line(kLineBytes);
      bool started = false, typeSeen = false, versionSeen = false;
      while (!error) {
        // The end of the file, or a line too long to hold, ends the reading.
        v.Io().Read_Ascii_Line(file.Handle(), line.data(), kLineBytes, file.Buffer());
        if (v.lastReadChar == -1) break;
        char* text = line.data();
        while (*text == ' ' || *text == '\t') ++text;
        const std::vector<char*> t = Tokens(text);
        if (t.empty()) continue;
        if (!started && !Is(t[0], "<Vexamorph_3D")) {
          error = 5;
        } else if (Is(t[0], "<Vexamorph_3D")) {
          started = true;
          // One keyword waits for its value; either value clears it.
          enum { kNothing, kType, kVersion } pending = kNothing;
          for (size_t i = 1; i < t.size(); ++i) {
            if (Is(t[i], "type")) {
              pending = kType;
            } else if (Is(t[i], "version")) {
              pending = kVersion;
            } else if (Is(t[i], "Contour_Map_Heights") || Is(t[i], "1.0")) {
              if (pending == kType && Is(t[i], "Contour_Map_Heights")) typeSeen = true;
              if (pending == kVersion && Is(t[i], "1.0")) versionSeen = true;
              pending = kNothing;
            }
          }
          error = !typeSeen ? 6 : !versionSeen ? 7 : 0;
        } else if (Is(t[0], "<Palette")) {
          long index = 0;
          double height = 0;
          bool haveIndex = false, haveHeight = false;
          for (size_t i = 1; i + 1 < t.size(); ++i) {
            if (Is(t[i], "index")) {
              index = std::strtol(t[i + 1], nullptr, 10);
              haveIndex = true;
            } else if (Is(t[i], "height")) {
              height = my_atof_d(t[i + 1]);  // "NaN" and text that is no number read 0
              haveHeight = true;
            }
          }
          if (haveIndex && haveHeight && index >= 0 && index <= 255) heights[index] = my_double_to_float(height);
        }
      }
    }
  }
  if (error) {
    static const char* const kMessages[8] = {"",
                                             "Error:  Missing contour heights array.",
                                             "Error:  NO file name.",
                                             "Error:  File did NOT open.",
                                             "Error:  File is empty.",
                                             "Error:  File is NOT an Vexamorph_3D file.",
                                             "Error:  File is NOT type Contour_Map_Heights.",
                                             "Error:  File version is wrong."};
    v.aka_MessageBox(kMessages[error], "Read Color Map Heights File", MB_ICONINFORMATION);
  }
  return error;
}

void TExtrude::Make_DEM_From_Bitmap() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  const tag_INPUTMAP8& map = v.input8Picture;
  if (!m || !rwdem || !map.pixels || map.width <= 0 || map.height <= 0) return;
  // Quiet runs take the settings as they stand; in the window the rule is asked for.
  if (!v.quietMode && !v.unattendedRun && !v.Dialogs().Do_DemMultDlg()) return;
  v.Io().Begin_Building();  // answered: the work area held for the question goes
  float table[256];
  if (v.Extrude().contourMapVariable) {
    Read_Contour_Map_Heights_File(table);  // after an error the grid is built from what was read
  } else {
    const double below = v.demMultSpacing[0], above = v.demMultSpacing[1];
    for (int i = 0; i < 256; ++i) {
      const double h = v.Extrude().contourMapSeaLevel ? (i < 4 ? (i - 4) * below : i == 4 ? 0.0 : (i - 4) * above)
                                            : i * above + v.Extrude().contourMapMinHeight;
      table[i] = my_double_to_float(h);
    }
  }
  v.Dialogs().aka_UpdateWindow();
  m->readPointCount = 0;
  const int W = map.width, H = map.height;
  const double spacing = v.Extrude().contourMapSpacing > 0 ? v.Extrude().contourMapSpacing : 30.0;
  if (!rwdem->Setup_Grid(W, H, spacing, spacing)) return;
  tag_SANM_DATA* g = m->currentGrid;
  for (int r = H - 1; r >= 0; --r) {
    const uint8_t* pixels = map.pixels + size_t(r) * size_t(map.rowBytes);
    float* heights = g->heights + int64_t(H - 1 - r) * g->side;
    for (int c = 0; c < W; ++c) heights[c] = table[pixels[c]];
  }
  v.Model().CheckCancelAbort();
  if (v.errorCount == 0) rwdem->Check_DEM_Min_Max();
  if (g == &m->demBrush) return;  // a brush keeps its heights and gets no layer
  if (v.errorCount == 0) rwdem->Create_SANM_DXF_Data(1);
  // Heights that never got their layer are no grid.
  if (v.errorCount && !m->demActive) rwdem->Free_SANM_Data(g);
}
