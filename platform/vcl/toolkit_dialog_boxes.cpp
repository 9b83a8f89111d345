// The dialog boxes the display offers: colour and font pickers, and the
// folder a file box starts in.
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Color_Chooser.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <FL/Fl_Spinner.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/vcl/dialogs.h"
#include "platform/vcl/filebox.h"
#include "platform/vcl/message_box.h"
#include "platform/vcl/toolkit_widgets.h"
#include "platform/vcl/view.h"

namespace vclview {
using namespace tk;

namespace {

Fl_Color fl_of_colorref(TColor c) { return fl_rgb_color(uchar(c & 0xFF), uchar((c >> 8) & 0xFF), uchar((c >> 16) & 0xFF)); }

// Runs a window of our own modally until it is hidden.
void run_window(Fl_Window& w) {
  w.set_modal();
  w.show();
  // A session end (SIGTERM) cancels the box: the program ends in its own loop.
  while (w.shown() && !SessionEndRequested()) Fl::wait(0.1);
  w.hide();
}

// Where a box opens when its caller names no folder: the current folder, as
// the system's box does. Left to itself the chooser may show recent files,
// a view that drops a typed path.
std::string Start_Folder(const std::string& asked) {
  if (!asked.empty()) return asked;
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  return error ? std::string("/") : here.string();
}

class DisplayDialogBoxes : public IDialogServices {
public:
  bool OpenFile(const TFileDialogRequest& req, TFileDialogResult& out) override { return RunFileBox(req, out, false); }
  bool SaveFile(const TFileDialogRequest& req, TFileDialogResult& out) override { return RunFileBox(req, out, true); }
  bool BrowseFolder(const std::string& start, const std::string& title, std::string& folder) override {
    Fl_Native_File_Chooser fc;
    fc.type(Fl_Native_File_Chooser::BROWSE_DIRECTORY);
    if (!title.empty()) fc.title(title.c_str());
    fc.directory(Start_Folder(start).c_str());
    if (fc.show() != 0 || !fc.filename() || !*fc.filename()) return false;
    folder = fc.filename();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return true;
  }
  bool PickColor(TColor& colour, std::array<TColor, 16>& custom) override;
  bool PickFont(TFontChoice& font, int minSize, int maxSize) override;
  int MessageBox(const std::string& text, const std::string& caption, UINT flags) override {
    switch (flags & MB_TYPEMASK) {
      case MB_OKCANCEL: return RunMessageBox(text, caption, {"Cancel", "OK"}, true) == 1 ? IDOK : IDCANCEL;
      case MB_YESNO: return RunMessageBox(text, caption, {"No", "Yes"}, true) == 1 ? IDYES : IDNO;
      case MB_YESNOCANCEL: {
        const int r = RunMessageBox(text, caption, {"Cancel", "Yes", "No"}, true);
        return r == 1 ? IDYES : r == 2 ? IDNO : IDCANCEL;
      }
      case MB_RETRYCANCEL:
        return RunMessageBox(text, caption, {"Cancel", "Retry"}, true) == 1 ? IDRETRY : IDCANCEL;
      default: RunMessageBox(text, caption, {"OK"}, false); return IDOK;
    }
  }
};

bool DisplayDialogBoxes::PickColor(TColor& colour, std::array<TColor, 16>& custom) {
  Fl_Double_Window win(420, 330, "Color");
  Fl_Color_Chooser chooser(10, 10, 400, 190);
  auto rgb_of = [](TColor c, double& r, double& g, double& b) {
    r = (c & 0xFF) / 255.0;
    g = ((c >> 8) & 0xFF) / 255.0;
    b = ((c >> 16) & 0xFF) / 255.0;
  };
  double r, g, b;
  rgb_of(colour, r, g, b);
  chooser.rgb(r, g, b);
  std::array<TColor, 16> slots = custom;
  std::array<Fl_Button*, 16> swatch{};
  struct Ctx { Fl_Color_Chooser* ch; std::array<TColor, 16>* slots; std::array<Fl_Button*, 16>* sw; int next = 0; bool ok = false; };
  Ctx ctx{&chooser, &slots, &swatch};
  for (int i = 0; i < 16; ++i) {
    auto* bt = new Fl_Button(10 + (i % 8) * 50, 210 + (i / 8) * 28, 46, 24);
    bt->box(FL_BORDER_BOX);
    bt->color(fl_of_colorref(slots[size_t(i)]));
    bt->callback([](Fl_Widget* w, void* p) {
      auto* c = static_cast<Ctx*>(p);
      for (int k = 0; k < 16; ++k)
        if ((*c->sw)[size_t(k)] == w) {
          TColor v = (*c->slots)[size_t(k)];
          c->ch->rgb((v & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, ((v >> 16) & 0xFF) / 255.0);
        }
    }, &ctx);
    swatch[size_t(i)] = bt;
  }
  Fl_Button add(10, 292, 190, 26, "Add to Custom Colors");
  add.callback([](Fl_Widget*, void* p) {
    auto* c = static_cast<Ctx*>(p);
    TColor v = TColor(int(c->ch->r() * 255 + 0.5) | int(c->ch->g() * 255 + 0.5) << 8 | int(c->ch->b() * 255 + 0.5) << 16);
    (*c->slots)[size_t(c->next)] = v;
    (*c->sw)[size_t(c->next)]->color(fl_of_colorref(v));
    (*c->sw)[size_t(c->next)]->redraw();
    c->next = (c->next + 1) % 16;
  }, &ctx);
  Fl_Button ok(250, 292, 75, 26, "OK"), cancel(335, 292, 75, 26, "Cancel");
  ok.callback([](Fl_Widget* w, void* p) { static_cast<Ctx*>(p)->ok = true; w->window()->hide(); }, &ctx);
  cancel.callback([](Fl_Widget* w, void*) { w->window()->hide(); });
  win.end();
  run_window(win);
  custom = slots;  // custom colours stay also after Cancel, as the system's do
  if (!ctx.ok) return false;
  colour = TColor(int(chooser.r() * 255 + 0.5) | int(chooser.g() * 255 + 0.5) << 8 | int(chooser.b() * 255 + 0.5) << 16);
  return true;
}

bool DisplayDialogBoxes::PickFont(TFontChoice& font, int minSize, int maxSize) {
  static std::vector<std::string> families = TrueTypeFamilies(SystemFontFolders());
  Fl_Double_Window win(360, 330, "Font");
  Fl_Hold_Browser list(10, 10, 340, 240);
  int selected = 0;
  for (size_t i = 0; i < families.size(); ++i) {
    list.add(families[i].c_str());
    if (SameText(families[i], font.Name)) selected = int(i) + 1;
  }
  if (selected) list.value(selected);
  Fl_Spinner size(50, 260, 60, 24, "Size");
  size.range(minSize > 0 ? minSize : 1, maxSize > 0 ? maxSize : 200);
  size.value(std::clamp(font.Size, int(size.minimum()), int(size.maximum())));
  Fl_Check_Button bold(130, 260, 70, 24, "Bold"), italic(200, 260, 70, 24, "Italic");
  bold.value((font.Style & fsBold) != 0);
  italic.value((font.Style & fsItalic) != 0);
  bool ok = false;
  Fl_Button okb(190, 296, 75, 26, "OK"), cancel(275, 296, 75, 26, "Cancel");
  okb.callback([](Fl_Widget* w, void* p) { *static_cast<bool*>(p) = true; w->window()->hide(); }, &ok);
  cancel.callback([](Fl_Widget* w, void*) { w->window()->hide(); });
  win.end();
  run_window(win);
  if (!ok || list.value() < 1) return false;
  font.Name = families[size_t(list.value() - 1)];
  font.Size = int(size.value());
  font.Style = (bold.value() ? unsigned(fsBold) : 0u) | (italic.value() ? unsigned(fsItalic) : 0u);
  return true;
}
}  // namespace

IDialogServices* DisplayDialogs() {
  static DisplayDialogBoxes boxes;
  return g_open ? &boxes : nullptr;
}

}  // namespace vclview
