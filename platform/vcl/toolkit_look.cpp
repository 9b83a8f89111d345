// The toolkit's look: colours, faces and pictures in its own terms, and the
// state every toolkit file shares (the display, the widgets' owners).
#include <FL/Fl.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Tooltip.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_ask.H>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <unordered_map>
#include <vector>

#include "platform/vcl/fontmetrics.h"
#include "platform/vcl/toolkit_widgets.h"
#include "platform/vcl/view.h"

namespace vclview {
using namespace tk;

namespace tk {

bool g_open = false;

bool g_tried = false;

bool g_polling = false;   // a cancel poll is moving events into the queue

std::unordered_map<const Fl_Widget*, TControl*> g_owner;

Fl_Color to_fl(TColor c, Fl_Color fallback) {
  switch (c) {
    case clBtnFace: return FL_BACKGROUND_COLOR;
    case clWindow: return FL_BACKGROUND2_COLOR;
    case clWindowText: return FL_FOREGROUND_COLOR;
    case clDefault: case clNone: return fallback;
    default: break;
  }
  if (c < 0) return fallback;
  return fl_rgb_color(uchar(c & 0xFF), uchar((c >> 8) & 0xFF), uchar((c >> 16) & 0xFF));
}
}  // namespace tk

namespace {

// The toolkit's font slots of each family hold the faces fontmetrics.h
// measures (see setup_fonts).
Fl_Font fl_base(TFontFamily family) {
  return family == ffMono ? FL_COURIER : family == ffSerif ? FL_TIMES : FL_HELVETICA;
}
}  // namespace

namespace tk {

Fl_Font fl_face(TFont& f) {
  TFontFace face = FaceOf(f);
  return fl_base(face.family) + (face.bold ? FL_BOLD : 0) + (face.italic ? FL_ITALIC : 0);
}

int fl_px(TFont& f) { return FaceOf(f).px; }

// Every control draws its text in a DejaVu face at the size FaceOf gives,
// unhinted, so that widths scale with the size and the headless measure
// matches; the toolkit's own boxes and tips use the default font's size.
void setup_fonts() {
  static const char kNoHinting[] =
      "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>"
      "<match target=\"font\"><edit name=\"hinting\" mode=\"assign\"><bool>false</bool></edit></match>"
      "</fontconfig>";
  FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(kNoHinting), FcFalse);
  // The toolkit keeps the name pointers (regular, bold, italic, bold
  // italic) and reads them again when a GL window closes, which can be at
  // exit: plain arrays outlive every destructor.
  static char names[3][4][64];
  static const char kStyle[4] = {' ', 'B', 'I', 'P'};
  for (TFontFamily fam : {ffSans, ffSerif, ffMono})
    for (int st = 0; st < 4; ++st) {
      std::snprintf(names[fam][st], sizeof names[fam][st], "%c%s", kStyle[st], FamilyName(fam));
      Fl::set_font(fl_base(fam) + (st & 1 ? FL_BOLD : 0) + (st & 2 ? FL_ITALIC : 0), names[fam][st]);
    }
  TFont standard;
  FL_NORMAL_SIZE = fl_px(standard);
  Fl_Tooltip::font(fl_face(standard));
  Fl_Tooltip::size(fl_px(standard));
  fl_message_font(fl_face(standard), fl_px(standard));
}

// A toolkit image as packed RGB rows (grey images give grey RGB).
bool rgb_rows(const Fl_RGB_Image& img, std::vector<unsigned char>& rgb, int& w, int& h) {
  if (img.w() <= 0 || img.h() <= 0 || img.d() < 1 || !img.data() || !img.data()[0]) return false;
  w = img.w();
  h = img.h();
  int d = img.d(), ld = img.ld() ? img.ld() : w * d;
  const uchar* src = reinterpret_cast<const uchar*>(img.data()[0]);
  rgb.resize(size_t(w) * size_t(h) * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 3; ++k)
        rgb[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(k)] = src[y * ld + x * d + (d >= 3 ? k : 0)];
  return true;
}
}  // namespace tk

}  // namespace vclview
