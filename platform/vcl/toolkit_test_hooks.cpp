// What the window checks drive and read: clicks, keys and drags sent as the
// X server sends them, pictures of windows, menus closed after a while.
#include <FL/Fl.H>
#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Image_Surface.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Input_Choice.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Tabs.H>
#include <FL/Fl_Tooltip.H>
#include <FL/Fl_Tree.H>
#include <FL/Fl_Tree_Item.H>
#include <FL/Fl_Valuator.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xatom.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/vcl/comctrls.h"
#include "platform/vcl/filebox.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/toolkit_widgets.h"
#include "platform/vcl/view.h"
#include "platform/win32/messages.h"

namespace vclview {
using namespace tk;

namespace tk {

// The window around the widget or, for a widget that has none around it, the widget itself if it
// is a window. Null when there is neither, or no toolkit view.
Fl_Window* window_of(TControl* c) {
  auto* v = dynamic_cast<WidgetView*>(c->View());
  return v ? v->widget()->window() ? v->widget()->window() : v->widget()->as_window() : nullptr;
}
}  // namespace tk

bool WindowShown(TForm* form) {
  auto* v = dynamic_cast<FormView*>(form->View());
  // A form placed inside another control has no window of its own to report and counts as not
  // shown.
  return v && !form->Parent() && v->host()->shown() && v->host()->visible();
}

// Reads the state from the toolkit's widget instead of the model, so a check can compare the two.
// -2 means there is no toolkit view and -1 a widget without a value, or nothing chosen. Indexes
// count from 0.
int WidgetValue(TControl* c) {
  auto* v = dynamic_cast<WidgetView*>(c->View());
  if (!v) return -2;
  Fl_Widget* w = v->widget();
  if (auto* b = dynamic_cast<Fl_Button*>(w)) return b->value();
  if (auto* ch = dynamic_cast<Fl_Choice*>(w)) return ch->value();
  if (auto* ic = dynamic_cast<Fl_Input_Choice*>(w)) return ic->menubutton()->value();
  // Browser lines count from 1, and 0 for no selection becomes -1.
  if (auto* br = dynamic_cast<Fl_Hold_Browser*>(w)) return br->value() - 1;
  if (auto* val = dynamic_cast<Fl_Valuator*>(w)) return int(val->value());
  // For a text field the value is the cursor's position.
  if (auto* in = dynamic_cast<Fl_Input*>(w)) return in->position();
  if (auto* t = dynamic_cast<Fl_Tabs*>(w)) {
    // The toolkit names the chosen page by its widget, and g_owner leads from there to the tab
    // sheet.
    auto it = g_owner.find(t->value());
    return it == g_owner.end() ? -1 : static_cast<TTabSheet*>(it->second)->PageIndex();
  }
  return -1;
}

TControl* WidgetParentOwner(TControl* c) {
  auto* v = dynamic_cast<WidgetView*>(c->View());
  return v ? owner_of(v->widget()->parent()) : nullptr;
}
namespace tk {

// Left press and release at (x, y) of the window, as the X server sends them.
bool send_click(Fl_Window* win, int x, int y) {
  // fl_xid needs a window that exists on the server, which shown() tells.
  if (!win || !win->shown()) return false;
  XEvent ev{};
  ev.xbutton.display = fl_display;
  ev.xbutton.window = fl_xid(win);
  ev.xbutton.root = RootWindow(fl_display, fl_screen);
  ev.xbutton.x = x;
  ev.xbutton.y = y;
  // Root coordinates are the window's place on the screen plus the offset within it.
  ev.xbutton.x_root = win->x() + x;
  ev.xbutton.y_root = win->y() + y;
  ev.xbutton.button = Button1;
  ev.xbutton.same_screen = True;
  ev.xbutton.time = CurrentTime;
  ev.type = ButtonPress;
  XSendEvent(fl_display, ev.xbutton.window, True, ButtonPressMask, &ev);
  ev.type = ButtonRelease;
  // X reports the buttons as they were just before the event, so the press goes out with none held
  // and the release with button 1 held.
  ev.xbutton.state = Button1Mask;
  XSendEvent(fl_display, ev.xbutton.window, True, ButtonReleaseMask, &ev);
  // Waits until the server has taken the events. The click is not handled yet on return: that
  // needs a run of the toolkit's event loop.
  XSync(fl_display, False);
  return true;
}
}  // namespace tk

bool SendDisplayClick(TControl* c) {
  auto* v = dynamic_cast<WidgetView*>(c->View());
  if (!v) return false;
  Fl_Widget* w = v->widget();
  // Widget coordinates count from the window's corner, as send_click wants them: x 40 and w 80
  // press at 80.
  return send_click(window_of(c), w->x() + w->w() / 2, w->y() + w->h() / 2);
}

bool SendDisplayKey(TForm* form, unsigned keysym) { return SendWindowKey(window_of(form), keysym); }

bool SendWindowKey(Fl_Window* win, unsigned keysym) {
  if (!win || !win->shown()) return false;
  XEvent ev{};
  ev.xkey.display = fl_display;
  ev.xkey.window = fl_xid(win);
  ev.xkey.root = RootWindow(fl_display, fl_screen);
  // Key events carry a keycode, not a keysym. The state stays 0, so a keysym that needs Shift,
  // such as a capital letter, arrives as the plain key.
  ev.xkey.keycode = XKeysymToKeycode(fl_display, keysym);
  ev.xkey.same_screen = True;
  ev.xkey.x = ev.xkey.y = 5;
  ev.type = KeyPress;
  XSendEvent(fl_display, ev.xkey.window, True, KeyPressMask, &ev);
  ev.type = KeyRelease;
  XSendEvent(fl_display, ev.xkey.window, True, KeyReleaseMask, &ev);
  XSync(fl_display, False);
  return true;
}

// Sends the message a window manager sends when the user closes a window. The program is asked to
// close, and the form may still refuse.
bool SendDisplayClose(TForm* form) {
  Fl_Window* win = window_of(form);
  if (!win || !win->shown()) return false;
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.display = fl_display;
  ev.xclient.window = fl_xid(win);
  ev.xclient.message_type = XInternAtom(fl_display, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = long(XInternAtom(fl_display, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  // With an empty mask the server delivers the event to the client that made the window, whatever
  // events it selected.
  XSendEvent(fl_display, ev.xclient.window, False, NoEventMask, &ev);
  XSync(fl_display, False);
  return true;
}
namespace {

// A press in the control's middle, moves by (dx, dy) in steps and a release
// there, with `button` (1 left, 2 middle, 3 right) and Ctrl when asked; with
// `warp` the pointer itself goes along, for code that reads where it is.
bool send_drag(TControl* c, int dx, int dy, int button, bool ctrl, bool warp) {
  // The press starts at the widget's middle, in window coordinates, and the moves are counted from
  // there.
  auto* v = dynamic_cast<WidgetView*>(c->View());
  Fl_Window* win = window_of(c);
  if (!v || !win || !win->shown()) return false;
  Fl_Widget* w = v->widget();
  int x0 = w->x() + w->w() / 2, y0 = w->y() + w->h() / 2;
  // The state for moves and release, which happen with the button down. The press itself gets Ctrl
  // at most, since its button was still up just before.
  const unsigned held = (button == 3 ? Button3Mask : button == 2 ? Button2Mask : Button1Mask) | (ctrl ? ControlMask : 0);
  // Each event is handled before the next is sent, as with a hand on the
  // mouse (the toolkit folds motion that queues up).
  auto send = [&](int type, int x, int y, unsigned state) {
    // The pointer moves first, and its own motion is handled before the event is sent, so code
    // that asks for the position finds it at x, y.
    if (warp) {
      XWarpPointer(fl_display, None, fl_xid(win), 0, 0, 0, 0, x, y);
      XSync(fl_display, False);
      for (int i = 0; i < 3; ++i) Fl::wait(0.01);
    }
    XEvent ev{};
    ev.type = type;
    if (type == MotionNotify) {
      ev.xmotion.display = fl_display;
      ev.xmotion.window = fl_xid(win);
      ev.xmotion.root = RootWindow(fl_display, fl_screen);
      ev.xmotion.same_screen = True;
      ev.xmotion.state = state;
      ev.xmotion.x = x;
      ev.xmotion.y = y;
      ev.xmotion.x_root = win->x() + x;
      ev.xmotion.y_root = win->y() + y;
    } else {
      ev.xbutton.display = fl_display;
      ev.xbutton.window = fl_xid(win);
      ev.xbutton.root = RootWindow(fl_display, fl_screen);
      ev.xbutton.same_screen = True;
      ev.xbutton.button = unsigned(button);
      ev.xbutton.state = state;
      ev.xbutton.x = x;
      ev.xbutton.y = y;
      ev.xbutton.x_root = win->x() + x;
      ev.xbutton.y_root = win->y() + y;
    }
    // The mask has to fit the type, because the server passes the event on to clients that
    // selected that kind.
    long mask = type == ButtonPress ? ButtonPressMask : type == ButtonRelease ? ButtonReleaseMask : PointerMotionMask;
    XSendEvent(fl_display, fl_xid(win), True, mask, &ev);
    XSync(fl_display, False);
    // Three short rounds of the event loop, each waiting up to 10 ms, let the event arrive and its
    // effects follow.
    for (int i = 0; i < 3; ++i) Fl::wait(0.01);
  };
  if (button == 0) {  // the pointer only comes to rest there
    send(MotionNotify, x0, y0, 0);
    return true;
  }
  send(ButtonPress, x0, y0, ctrl ? ControlMask : 0);
  // Multiplying before dividing makes the last step land exactly on the target: dx 10 gives 2, 5,
  // 7 and 10.
  for (int step = 1; step <= 4; ++step) send(MotionNotify, x0 + dx * step / 4, y0 + dy * step / 4, held);
  send(ButtonRelease, x0 + dx, y0 + dy, held);
  // The hand lets go of Ctrl too: the toolkit keeps the state of the last
  // event, and a key sent later would come with Ctrl held.
  if (ctrl) send(MotionNotify, x0 + dx, y0 + dy, 0);
  return true;
}
}  // namespace

bool SendDisplayDrag(TControl* c, int dx, int dy) { return send_drag(c, dx, dy, 1, false, false); }

bool SendDisplayPointerDrag(TControl* c, int dx, int dy, int button, bool ctrl) {
  return send_drag(c, dx, dy, button, ctrl, true);
}

// Button 0 takes the early way out of send_drag: one motion to the middle, no press.
bool SendDisplayHover(TControl* c) { return send_drag(c, 0, 0, 0, false, false); }

std::string PendingTip() {
  // The widget the toolkit has noted for a tip, whether or not its box is up yet. With tips turned
  // off, or no such widget, the result is empty.
  Fl_Widget* w = Fl_Tooltip::enabled() ? Fl_Tooltip::current() : nullptr;
  return w && w->tooltip() ? w->tooltip() : "";
}

bool SendDisplayDrop(TForm* form, const char* uriList) {
  Fl_Window* win = window_of(form);
  // False means that nothing could be sent. A window that refuses the drop still gives true.
  if (!win || !win->shown() || !uriList) return false;
  // What the toolkit's drag and drop does when the target window is one of
  // ours: the dragged text in the selection, enter, drag and release over
  // the window, then a paste into the widget that took the drop.
  Fl::copy(uriList, int(std::strlen(uriList)), 0);
  // Handlers read the place from these globals, which a real X event would have filled; here the
  // drop falls on the window's middle.
  Fl::e_x = win->w() / 2;
  Fl::e_y = win->h() / 2;
  Fl::e_x_root = win->x() + Fl::e_x;
  Fl::e_y_root = win->y() + Fl::e_y;
  if (!Fl::handle(FL_DND_ENTER, win)) return true;  // refused: nothing dropped
  Fl::handle(FL_DND_DRAG, win);
  // The paste follows only an accepted release, and goes to the widget the toolkit recorded under
  // the mouse.
  if (Fl::handle(FL_DND_RELEASE, win) && Fl::belowmouse()) Fl::paste(*Fl::belowmouse(), 0);
  return true;
}

TCursor WindowCursor(TForm* form) {
  auto* v = dynamic_cast<FormView*>(form->View());
  return v ? v->host()->applied : crDefault;
}

int MenuRebuilds(TForm* form) {
  auto* v = dynamic_cast<FormView*>(form->View());
  return v ? v->MenuRebuilds() : -1;
}

// Draws the window again into an off-screen surface, so other windows lying over it do not show.
// rgb then holds w * h * 3 bytes, row by row from the top.
bool CaptureForm(TForm* form, std::vector<unsigned char>& rgb, int& w, int& h) {
  auto* v = dynamic_cast<FormView*>(form->View());
  if (!v || form->Parent() || !v->host()->shown()) return false;
  Fl_Window* win = v->host();
  Fl::flush();
  Fl_Image_Surface surface(win->w(), win->h());
  // Kept so that drawing goes back to where it went before.
  Fl_Surface_Device* was = Fl_Surface_Device::surface();
  surface.set_current();
  surface.draw(win);
  // Read while the surface is still the current one. The caller owns the image, hence the delete
  // below.
  Fl_RGB_Image* img = surface.image();
  was->set_current();
  bool ok = img && rgb_rows(*img, rgb, w, h);
  delete img;
  return ok;
}
namespace {

// The window's area as drawn: from the window itself, or from the screen
// (the root window) at the window's place.
bool capture_window(TForm* form, bool fromScreen, std::vector<unsigned char>& rgb, int& w, int& h) {
  auto* v = dynamic_cast<FormView*>(form->View());
  if (!v || form->Parent() || !v->host()->shown()) return false;
  Fl_Window* win = v->host();
  Fl::flush();
  // The flush sends the drawing and the sync waits until the server has carried it out; without it
  // the picture could be of the old contents.
  XSync(fl_display, False);
  Window source = fl_xid(win), child = 0;
  int left = 0, top = 0;
  w = win->w(), h = win->h();
  if (fromScreen) {
    source = RootWindow(fl_display, fl_screen);
    // Finds where the window's corner lies on the root window, frame included.
    if (!XTranslateCoordinates(fl_display, fl_xid(win), source, 0, 0, &left, &top, &child)) return false;
    left = std::max(0, left), top = std::max(0, top);
    // XGetImage fails for an area that runs off the screen, so the size is cut: at left 1800 on a
    // screen 1920 wide, a window of 300 gives 120. The caller must use the w and h it gets back.
    w = std::min(w, DisplayWidth(fl_display, fl_screen) - left);
    h = std::min(h, DisplayHeight(fl_display, fl_screen) - top);
    if (w <= 0 || h <= 0) return false;
  }
  XImage* img = XGetImage(fl_display, source, left, top, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
  if (!img) return false;
  rgb.resize(size_t(w) * size_t(h) * 3);
  // Shifts the channel down to bit 0 and stretches it to 0 to 255. For mask 0xF800 the shift is 11
  // and the mask becomes 31, so a value of 16 gives 131. A mask of 0 gives 0 and also keeps the
  // loop from running forever.
  auto channel = [](unsigned long pixel, unsigned long mask) {
    if (!mask) return 0;
    int shift = 0;
    while (!(mask & 1)) mask >>= 1, ++shift;
    return int(((pixel >> shift) & mask) * 255 / mask);
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // XGetPixel deals with the image's depth and byte order, so the masks can be applied
      // directly.
      const unsigned long p = XGetPixel(img, x, y);
      unsigned char* out = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
      out[0] = static_cast<unsigned char>(channel(p, img->red_mask));
      out[1] = static_cast<unsigned char>(channel(p, img->green_mask));
      out[2] = static_cast<unsigned char>(channel(p, img->blue_mask));
    }
  XDestroyImage(img);
  return true;
}
}  // namespace

bool CaptureShown(TForm* form, std::vector<unsigned char>& rgb, int& w, int& h) {
  return capture_window(form, false, rgb, w, h);
}

bool CaptureScreenOver(TForm* form, std::vector<unsigned char>& rgb, int& w, int& h) {
  return capture_window(form, true, rgb, w, h);
}

// Hands the click straight to the toolkit without the X server, so it has been handled when this
// returns, unlike one from send_click.
bool ClickShown(TForm* form, int x, int y) {
  auto* v = dynamic_cast<FormView*>(form->View());
  if (!v || form->Parent() || !v->host()->shown()) return false;
  Fl_Window* win = v->host();
  for (int e : {FL_PUSH, FL_RELEASE}) {
    Fl::e_x = x;
    Fl::e_y = y;
    Fl::e_x_root = win->x_root() + x;
    Fl::e_y_root = win->y_root() + y;
    Fl::e_keysym = FL_Button + 1;
    // The toolkit's state is the one after the event, so the button counts as held on the push and
    // no longer on the release.
    Fl::e_state = e == FL_PUSH ? FL_BUTTON1 : 0;
    Fl::e_clicks = 0;
    // Marks the release as ending a click and not a drag.
    Fl::e_is_click = e == FL_RELEASE;
    Fl::handle(e, win);
  }
  return true;
}
namespace {

int line_height(Fl_Font font, int size) {
  // Changes the toolkit's current font, so code that draws afterwards has to set its own.
  fl_font(font, size);
  return fl_height();
}
}  // namespace

namespace tk {

// Where the toolkit puts the tabs: a strip at the top when the pages lie
// below it, at the bottom when they lie above (the toolkit's own rule).
int tab_strip(Fl_Tabs* t) {
  // Both start at the far side so that the first page replaces them. Without pages top stays h,
  // and the strip is the full height.
  int top = t->h(), bottom = t->y();
  for (int i = 0; i < t->children(); ++i) {
    Fl_Widget* o = t->child(i);
    top = std::min(top, o->y() - t->y());
    bottom = std::max(bottom, o->y() + o->h());
  }
  // From here bottom is the space below the lowest page. For tabs at y 10 with h 200, a page at 35
  // with h 175 leaves 25 above and 0 below and gives 25; a page at 10 with h 175 gives -25.
  bottom = t->y() + t->h() - bottom;
  // The sign tells the side: negative for a strip at the bottom. Equal gaps count as top.
  if (bottom > top) return bottom <= 0 ? 0 : -bottom;
  return top <= 0 ? 0 : top;
}
}  // namespace tk

// Reads places and font heights from the widgets themselves, starting from a fresh DrawnLook.
// Fields that do not apply to the widget keep their defaults. False means that there is no toolkit
// view.
bool Look(TControl* c, DrawnLook& out) {
  auto* v = dynamic_cast<WidgetView*>(c->View());
  if (!v) return false;
  Fl_Widget* w = v->widget();
  out = DrawnLook{};
  out.x = w->x();
  out.y = w->y();
  out.w = w->w();
  out.h = w->h();
  out.textHeight = line_height(w->labelfont(), w->labelsize());
  if (auto* l = dynamic_cast<LabelBox*>(w)) {
    l->textBox(out.textX, out.textY, out.textW, out.textH);
  } else if (auto* g = dynamic_cast<FrameGroup*>(w)) {
    g->captionBox(out.textX, out.textY, out.textW, out.textH);
    out.frameTop = g->frameTop();
  }
  // These kinds draw their contents in the text font, not the label font, so they replace the
  // height measured above.
  if (auto* in = dynamic_cast<Fl_Input*>(w)) out.textHeight = line_height(in->textfont(), in->textsize());
  if (auto* ch = dynamic_cast<Fl_Choice*>(w)) out.textHeight = line_height(ch->textfont(), ch->textsize());
  if (auto* ic = dynamic_cast<Fl_Input_Choice*>(w)) out.textHeight = line_height(ic->textfont(), ic->textsize());
  if (auto* br = dynamic_cast<Fl_Browser*>(w)) {
    out.textHeight = line_height(br->textfont(), br->textsize());
    for (int i = 0; i < br->size(); ++i) out.itemHeights.push_back(out.textHeight);
  }
  if (auto* t = dynamic_cast<Fl_Tree*>(w))
    for (Fl_Tree_Item* i = t->first(); i; i = t->next(i))
      if (i != t->root()) out.itemHeights.push_back(line_height(i->labelfont(), i->labelsize()));
  if (auto* t = dynamic_cast<Fl_Tabs*>(w)) out.tabStrip = tab_strip(t);
  if (c->Kind() == ckRadioGroup)
    for (int i = 0; i < static_cast<Fl_Group*>(w)->children(); ++i) {
      Fl_Widget* b = static_cast<Fl_Group*>(w)->child(i);
      out.itemHeights.push_back(line_height(b->labelfont(), b->labelsize()));
    }
  if (c->Kind() == ckForm && w->window())
    for (int i = 0; i < w->window()->children(); ++i)
      if (auto* bar = dynamic_cast<Fl_Menu_Bar*>(w->window()->child(i))) {
        out.textHeight = line_height(bar->textfont(), bar->textsize());
        // The menu is one flat array with the submenus' entries in it. The entries that end a
        // submenu have no label and are passed over.
        for (const Fl_Menu_Item* m = bar->menu(); m && m < bar->menu() + bar->size(); ++m)
          if (m->label()) out.itemHeights.push_back(line_height(m->labelfont(), m->labelsize()));
      }
  return true;
}

}  // namespace vclview
