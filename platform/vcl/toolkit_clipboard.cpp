// The clipboard: text and pictures, through the toolkit's selection.
#include <FL/Fl.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Widget.H>
#include <FL/x.H>
#include <X11/Xatom.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/toolkit_widgets.h"
#include "platform/vcl/view.h"

namespace vclview {
using namespace tk;

namespace {

Window g_clipOwner = 0;

// Receives what a paste delivers.
class PasteSink : public Fl_Widget {
public:
  PasteSink() : Fl_Widget(0, 0, 1, 1) {}
  void draw() override {}
  int handle(int e) override {
    if (e != FL_PASTE) return 0;
    got = true;
    if (Fl::event_clipboard_type() == Fl::clipboard_image) {
      auto* img = static_cast<Fl_RGB_Image*>(Fl::event_clipboard());
      if (img && img->d() >= 3) rgb_rows(*img, rgb, w, h);
      delete img;
    } else {
      text.assign(Fl::event_text(), size_t(Fl::event_length()));
    }
    return 1;
  }
  bool got = false;
  std::string text;
  std::vector<unsigned char> rgb;
  int w = 0, h = 0;
};

// The clipboard answers through the loop; wait for it at most a second.
// Input meanwhile is queued for later, not handled inside the read.
bool paste_into(PasteSink& sink, const char* type) {
  bool was = g_polling;
  g_polling = true;
  Fl::paste(sink, 1, type);
  double end = TApplication::Now() + 1.0;
  while (!sink.got && TApplication::Now() < end) Fl::wait(0.05);
  g_polling = was;
  return sink.got;
}
}  // namespace

bool ClipboardHasText() { return g_open && Fl::clipboard_contains(Fl::clipboard_plain_text); }

bool ClipboardHasImage() { return g_open && Fl::clipboard_contains(Fl::clipboard_image); }

bool ClipboardText(std::string& out) {
  if (!g_open || !ClipboardHasText()) return false;
  PasteSink sink;
  if (!paste_into(sink, Fl::clipboard_plain_text)) return false;
  out = sink.text;
  return true;
}

// The toolkit takes the clipboard at once; its owner window tells later
// whether another program took it since.
void note_clip_owner() { g_clipOwner = XGetSelectionOwner(fl_display, XInternAtom(fl_display, "CLIPBOARD", False)); }

void ClipboardSetText(const std::string& text) {
  if (!g_open) return;
  Fl::copy(text.data(), int(text.size()), 1, Fl::clipboard_plain_text);
  note_clip_owner();
}

bool ClipboardImage(std::vector<unsigned char>& rgb, int& w, int& h) {
  if (!g_open || !ClipboardHasImage()) return false;
  PasteSink sink;
  if (!paste_into(sink, Fl::clipboard_image) || sink.rgb.empty()) return false;
  rgb = std::move(sink.rgb);
  w = sink.w;
  h = sink.h;
  return true;
}

void ClipboardSetImage(const std::vector<unsigned char>& rgb, int w, int h) {
  if (!g_open) return;
  Fl::copy_image(rgb.data(), w, h, 1);
  note_clip_owner();
}

bool ClipboardOwned() {
  if (!g_open) return true;
  return g_clipOwner != 0 && XGetSelectionOwner(fl_display, XInternAtom(fl_display, "CLIPBOARD", False)) == g_clipOwner;
}

}  // namespace vclview
