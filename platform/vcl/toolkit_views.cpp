// The widgets that mirror the control models: a form's client and host
// window, labels, text boxes, buttons, lists, tabs and track bars.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Input_Choice.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Multiline_Input.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Slider.H>
#include <FL/Fl_Tabs.H>
#include <FL/Fl_Valuator.H>
#include <FL/Fl_Widget.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/list_popup.h"
#include "platform/vcl/message_text.h"
#include "platform/vcl/message_text_display.h"
#include "platform/vcl/plain_label.h"
#define VEXA_SCREEN_AS_FUNCTION  // X11 has a type named Screen
#include "platform/vcl/screen.h"
#include "platform/vcl/toolkit_widgets.h"
#include "platform/vcl/view.h"
#include "platform/win32/messages.h"
#include "platform/win32/shellapi.h"

namespace vclview {
using namespace tk;

namespace tk {

// Where the parent's client area starts, in window coordinates.
void client_origin(TControl* parent, int& x, int& y) {
  // Every early return below leaves the origin at 0, 0, so a control without a parent, or one
  // whose parent has no view yet, is placed by its own coordinates.
  x = y = 0;
  if (!parent || !parent->View()) return;
  Fl_Group* g = container_of(parent);
  if (!g) return;
  // Inside a window of its own, places count from that window.
  x = g->as_window() ? 0 : g->x();
  y = g->as_window() ? 0 : g->y();
  // A scrolled form shows its children shifted back by the scroll: with offsetY 30 and the client
  // at y 25, the origin is -5, and a control at Top 100 lands at 95.
  if (auto* s = dynamic_cast<FormScroll*>(g)) {
    x -= s->offsetX;
    y -= s->offsetY;
  }
}

// True when c sits directly on a form that keeps it in sight while scrolling. The shift is what
// must be added to its scrolled place to bring it where it is seen.
bool kept_shift(TControl* c, int& shift) {
  shift = 0;
  auto* f = dynamic_cast<TForm*>(c ? c->Parent() : nullptr);
  auto* s = f && f->KeptInSight(c) ? dynamic_cast<FormScroll*>(container_of(f)) : nullptr;
  if (!s) return false;
  // While the window is being laid out the control counts as kept but gets no shift, so it is
  // first placed like its neighbours.
  if (s->keptHeld) return true;
  // For Top 10 and offsetY 100 the scrolled place is -90. If SeenTop answers 0, the shift is 90,
  // which brings the control to the top edge.
  shift = f->SeenTop(c, s->offsetY) - (c->Top() - s->offsetY);
  return true;
}

// Both limits stay 0, which leaves nothing to scroll, when the owner is not a form.
void scroll_limits(FormScroll* s, int& x, int& y) {
  x = y = 0;
  if (auto* f = dynamic_cast<TForm*>(owner_of(s))) f->ScrollLimits(x, y);
}

// Places the kept controls again after a scroll. sync_tree works out each one's position from the
// current offset, so offsetY must already hold its new value.
void place_kept(FormScroll* s) {
  auto* f = dynamic_cast<TForm*>(owner_of(s));
  bool moved = false;
  for (int i = 0; f && i < f->ControlCount(); ++i)
    if (TControl* c = f->Controls(i); f->KeptInSight(c) && c->Visible()) {
      sync_tree(c);
      moved = true;
    }
  // The toolkit moved the client's pixels as it scrolled, those of a kept
  // control too, which would stay behind where it was.
  if (moved) s->redraw();
}

// The widgets of the kept controls, in the form's control order. The list is empty while keptHeld
// is set, since they then lie among the others as ordinary widgets.
std::vector<Fl_Widget*> kept_widgets(FormScroll* s) {
  std::vector<Fl_Widget*> out;
  if (s->keptHeld) return out;
  auto* f = dynamic_cast<TForm*>(owner_of(s));
  for (int i = 0; f && i < f->ControlCount(); ++i) {
    TControl* c = f->Controls(i);
    auto* v = f->KeptInSight(c) ? dynamic_cast<WidgetView*>(c->View()) : nullptr;
    if (v && v->widget()->visible()) out.push_back(v->widget());
  }
  return out;
}

// A standard button without caption or picture shows its standard caption.
String shown_caption(TControl* c) {
  const String& caption = c->Caption();
  // Only the two button kinds can fall back to a standard caption; for other controls an empty
  // caption stays empty.
  if (!caption.IsEmpty() || (c->Kind() != ckButton && c->Kind() != ckSpeedButton)) return caption;
  if (c->Kind() == ckSpeedButton && !static_cast<TSpeedButton*>(c)->Glyph().Empty()) return caption;
  // The standard caption is looked up from the control's name, so renaming a button that has no
  // caption can change its text.
  return StandardCaption(ButtonKindOf(c->Name()));
}
}  // namespace tk

namespace {

// Widget callbacks report user picks as CN_SELECT, the path simulated picks take.
void notify_select(TControl* c, int value) {
  // The control's own address serves as its window handle. The value may be -1, which a list box
  // sends when no line is picked, and the cast through intptr_t keeps the sign across the unsigned
  // WPARAM.
  MSG m{HWND(c), CN_SELECT, WPARAM(intptr_t(value)), 0, 0};
  Application->Dispatch(m);
}

// A panel's window of its own: above its sibling windows (an OpenGL panel)
// whenever it is shown.
class OwnPanelWindow : public Fl_Double_Window {
public:
  OwnPanelWindow() : Fl_Double_Window(0, 0, 1, 1) {}
  void show() override {
    // Last among its siblings too, so clicks find it before the windows
    // it lies over.
    if (Fl_Group* g = parent())
      if (g->find(this) != g->children() - 1) {
        // Removing and adding again moves this window to the end of the parent's children. It is
        // skipped when the window is already last.
        g->remove(this);
        g->add(this);
      }
    Fl_Double_Window::show();
    // The order of the toolkit's children does not decide which X window is on top, so the window
    // is raised as well. fl_xid is only meaningful once the window is shown.
    if (shown() && parent()) XRaiseWindow(fl_display, fl_xid(this));
  }
};

class GroupView : public WidgetView {
public:
  // With no resizable widget the toolkit leaves the children alone when the group changes size;
  // their places come from the control models. The constructor of a group makes it the current
  // one, so end() keeps widgets created later from becoming its children by accident.
  GroupView(TControl* c, Fl_Group* g) : WidgetView(c, g) { g->resizable(nullptr); g->end(); }
  void syncState() override {
    auto* g = static_cast<Fl_Group*>(w_);
    g->color(to_fl(c_->Color(), FL_BACKGROUND_COLOR));
    switch (c_->Kind()) {
      case ckPanel: {
        auto* p = static_cast<TPanel*>(c_);
        g->box(p->BevelOuter() == bvRaised ? FL_UP_BOX : p->BevelOuter() == bvLowered ? FL_DOWN_BOX : FL_FLAT_BOX);
        g->align(FL_ALIGN_INSIDE | (p->Alignment() == taLeftJustify ? FL_ALIGN_LEFT
                                    : p->Alignment() == taRightJustify ? FL_ALIGN_RIGHT : FL_ALIGN_CENTER));
        break;
      }
      case ckGroupBox:
        g->box(FL_NO_BOX);  // FrameGroup draws the frame and caption
        g->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT);
        break;
      case ckStatusBar:
        g->box(FL_THIN_DOWN_BOX);
        g->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
        if (c_->Caption().IsEmpty()) g->copy_label(" ");
        break;
      default:
        g->box(FL_FLAT_BOX);
        break;
    }
  }
};
}  // namespace

namespace tk {

std::unordered_set<HostWindow*> g_hosts;

// Two kinds of call arrive here. With syncing set, or before there is a view, only the window
// itself is resized. Otherwise the change came from outside the models: the client and menu bar
// are fitted, the form is told, and its controls are laid out again.
void HostWindow::resize(int x, int y, int w, int h) {
  auto* scroll = view_ && !syncing ? dynamic_cast<FormScroll*>(view_->widget()) : nullptr;
  // Held before the toolkit's resize, so that what runs inside it and the first layout below treat
  // kept controls as ordinary ones.
  if (scroll) scroll->keptHeld = true;
  Fl_Double_Window::resize(x, y, w, h);
  if (syncing || !view_) return;
  int mh = view_->menuHeight();
  // The client gets what the menu bar leaves: a window 400 high with a menu of 25 gives 375. The
  // lower bound of 1 covers a window shorter than its menu.
  view_->widget()->resize(0, mh, w, std::max(1, h - mh));
  for (int i = 0; i < children(); ++i)
    if (auto* bar = dynamic_cast<Fl_Menu_Bar*>(child(i))) bar->resize(0, 0, w, mh);
  // The form must learn its new size before its controls are synced, as their places may depend on
  // it. It gets the whole window height, menu included.
  view_->form()->UserMovedOrResized(x, y, w, h);
  for (int i = 0; i < view_->form()->ControlCount(); ++i) sync_tree(view_->form()->Controls(i));
  // Laid out: the kept controls go where the scroll keeps them.
  if (scroll) {
    // Cleared only after the full pass; kept_shift now answers with real shifts, and a second pass
    // over the kept controls alone applies them.
    scroll->keptHeld = false;
    TForm* f = view_->form();
    for (int i = 0; i < f->ControlCount(); ++i)
      if (f->KeptInSight(f->Controls(i))) sync_tree(f->Controls(i));
  }
}

// The form keeps the screen's visual: a picture drawn in a window of the
// view's other visual (where the screen's cannot serve OpenGL) came out black.
void HostWindow::show() {
  // The window must be shown first, because apply_cursor returns at once for a window that is not.
  Fl_Double_Window::show();
  apply_cursor(this);
}

int HostWindow::handle(int e) {
  // Only drops look at the form: other events also come while it is being freed.
  bool drop = e == FL_DND_ENTER || e == FL_DND_DRAG || e == FL_DND_LEAVE || e == FL_DND_RELEASE || e == FL_PASTE;
  // f stays null for other events, so accepts is false and they fall through to the toolkit's own
  // handling.
  TForm* f = drop && view_ ? view_->form() : nullptr;
  bool accepts = f && f->AcceptFiles();
  switch (e) {
    case FL_DND_ENTER: case FL_DND_DRAG:
      // The window itself takes the drop, so the paste that follows comes here.
      if (accepts) {
        if (Fl::belowmouse() != this) Fl::belowmouse(this);
        return 1;
      }
      break;
    case FL_DND_LEAVE: case FL_DND_RELEASE:
      if (accepts) return 1;
      break;
    case FL_PASTE:
      if (accepts) {
        // The dropped text is taken by its length rather than up to a zero byte, then decoded from
        // a list of file URIs into paths.
        std::vector<std::string> paths = DecodeFileUriList(std::string(Fl::event_text(), size_t(Fl::event_length())));
        // The message is posted, not sent, so the form handles the files after this event has
        // returned. No drop handle is made when the text held no file paths.
        if (!paths.empty()) PostMessageA(f->Handle(), WM_DROPFILES, WPARAM(MakeDropHandle(paths)), 0);
        // The paste counts as handled even when it named no files, so the toolkit does not pass it
        // on.
        return 1;
      }
      break;
    default:
      break;
  }
  return Fl_Double_Window::handle(e);
}
}  // namespace tk

namespace {

Fl_Cursor fl_cursor_of(TCursor c) {
  switch (c) {
    case crNone: return FL_CURSOR_NONE;
    case crArrow: return FL_CURSOR_ARROW;
    case crCross: return FL_CURSOR_CROSS;
    case crIBeam: return FL_CURSOR_INSERT;
    case crSizeWE: return FL_CURSOR_WE;
    case crHourGlass: return FL_CURSOR_WAIT;
    case crHelp: return FL_CURSOR_HELP;
    case crHandPoint: return FL_CURSOR_HAND;
    case crSizeAll: return FL_CURSOR_MOVE;
    default: return FL_CURSOR_DEFAULT;
  }
}
}  // namespace

namespace tk {

// While set, it overrides both the screen's and the form's cursor in apply_cursor.
bool g_pointerHidden = false;

// The screen's cursor when set, else the form's own.
void apply_cursor(HostWindow* h) {
  if (!h->shown()) return;
  TCursor c = TheScreen()->Cursor();
  if (c == crDefault && h->view_) c = h->view_->form()->Cursor();
  if (g_pointerHidden) {
    // Returns before applied is written, so that field keeps the last cursor chosen while the
    // pointer was visible.
    h->cursor(FL_CURSOR_NONE);
    return;
  }
  h->applied = c;
  // Only positive cursor numbers are looked up as pictures. Zero, negative numbers and numbers
  // without a picture go on to the standard shapes below.
  if (const TCursorPicture* pic = c > 0 ? TheScreen()->CursorPicture(c) : nullptr) {
    // Four bytes per pixel, the last being alpha. The image object only borrows the picture's
    // bytes and lives just for this call.
    Fl_RGB_Image img(pic->Rgba.data(), pic->Width, pic->Height, 4);
    h->cursor(&img, pic->HotX, pic->HotY);
    return;
  }
  h->cursor(fl_cursor_of(c));
}
}  // namespace tk

namespace {

class LabelView : public WidgetView {
public:
  explicit LabelView(TLabel* l) : WidgetView(l, new LabelBox) {}
  // The plain caption is not what a label displays: syncState writes the wrapped lines itself.
  bool showsCaption() const override { return false; }
  void syncState() override {
    auto* l = static_cast<TLabel*>(c_);
    std::string text;
    for (const String& line : l->WrappedLines()) {
      if (!text.empty()) text += '\n';
      text += line.str();
    }
    // text is local, so the widget must take its own copy.
    w_->copy_label(text.c_str());
    // Without a box the toolkit paints no background, which is how a label with clNone lets its
    // parent show through.
    w_->box(l->Color() == clNone ? FL_NO_BOX : FL_FLAT_BOX);
    w_->color(to_fl(l->Color(), FL_BACKGROUND_COLOR));
    w_->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP | FL_ALIGN_CLIP |
              (l->Alignment() == taCenter ? 0 : l->Alignment() == taRightJustify ? FL_ALIGN_RIGHT : FL_ALIGN_LEFT));
  }
};

// A text box. A triple click selects its whole text, a memo's the line
// clicked, as desktop toolkits do: the toolkit's own stops at a word, and a
// third click on that word it takes for the start of a drag, which leaves
// the cursor there and nothing selected. A value typed then replaces the one
// there.
template <class Input>
class TextBoxInput : public Input {
public:
  TextBoxInput() : Input(0, 0, 1, 1) {}
  int handle(int e) override {
    // event_clicks counts the clicks after the first: 0 for a single click, 1 for a double, 2 for
    // a triple. Anything short of a triple click with the left button keeps the toolkit's
    // behaviour.
    if (e != FL_PUSH || Fl::event_button() != FL_LEFT_MOUSE || Fl::event_clicks() < 2) return Input::handle(e);
    // The base class is bypassed for this click, so the focus it would have taken is taken here.
    if (Fl::focus() != this) this->take_focus();
    if (this->input_type() == FL_MULTILINE_INPUT) {
      // The mark left by the earlier clicks tells which line was clicked. The selection then runs
      // from that line's start to its end, with the cursor at the end.
      const int at = this->mark();
      this->position(this->line_end(at), this->line_start(at));
    } else {
      this->position(this->size(), 0);
    }
    return 1;
  }
};

class EditView : public WidgetView {
public:
  EditView(TEdit* e, Fl_Input* in) : WidgetView(e, in) {
    // The callback runs at each change the user makes. Setting value() from syncState does not
    // trigger it, so a text set by the program is not reported back as typed.
    in->when(FL_WHEN_CHANGED);
    in->callback([](Fl_Widget* w, void*) {
      auto it = g_owner.find(w);
      // A widget that no longer has an entry in g_owner has no control to report to, and the event
      // is dropped. The other views' callbacks do the same.
      if (it == g_owner.end()) return;
      static_cast<TEdit*>(it->second)->UserTextChanged(static_cast<Fl_Input*>(w)->value());
    });
  }
  bool showsCaption() const override { return false; }
  void syncState() override {
    auto* e = static_cast<TEdit*>(c_);
    auto* in = static_cast<Fl_Input*>(w_);
    // The text is written only when it differs. Writing it at each sync would throw the cursor
    // back to the start while the user types.
    if (e->Caption().str() != in->value()) {
      in->value(e->Caption().c_str());
      // A text the program puts in a box shows from its start, as an edit
      // control's does on Windows, with the focus in the box or not: a long
      // number shows its leading digits, not its last ones.
      in->position(0, 0);
    }
    in->readonly(e->ReadOnly());
    TFont& f = *e->Font();
    in->textfont(fl_face(f));
    in->textsize(fl_px(f));
    in->textcolor(to_fl(f.Color(), FL_FOREGROUND_COLOR));
    in->color(to_fl(e->Color(), FL_BACKGROUND2_COLOR));
    // The box takes the toolkit's focus back only within its own window: a
    // window the window manager focused since (a floating window opened
    // again) keeps the keys.
    Fl_Widget* has = Fl::focus();
    if (e->Focused() && has != in && in->visible_r() && (!has || has->top_window() == in->top_window()))
      in->take_focus();
  }
};

// A message's text: wrapped and selectable, never typed into.
class MessageTextView : public WidgetView {
public:
  explicit MessageTextView(TMessageText* t) : WidgetView(t, new MessageTextDisplay) {}
  bool showsCaption() const override { return false; }
  void syncState() override {
    auto* t = static_cast<TMessageText*>(c_);
    auto* d = static_cast<MessageTextDisplay*>(w_);
    TFont& f = *t->Font();
    d->Show_Text(t->Caption().str(), fl_face(f), fl_px(f));
    d->textcolor(to_fl(f.Color(), FL_FOREGROUND_COLOR));
    d->color(to_fl(t->Color(), FL_BACKGROUND_COLOR));
    d->scrollbar_width(t->Fitted().scrolls ? Fl::scrollbar_size() : 0);
  }
};

class ButtonView : public WidgetView {
public:
  // The button makes no callbacks of its own, and the state it shows is set from the model in
  // syncState.
  ButtonView(TControl* c, Fl_Button* b) : WidgetView(c, b) { b->when(0); }
  void syncState() override {
    auto* b = static_cast<Fl_Button*>(w_);
    if (c_->Kind() == ckCheckBox) b->value(static_cast<TCheckBox*>(c_)->Checked());
    if (c_->Kind() == ckRadioButton) b->value(static_cast<TRadioButton*>(c_)->Checked());
    if (c_->Kind() != ckButton) b->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
  }
};

class RadioGroupView : public WidgetView {
public:
  explicit RadioGroupView(TRadioGroup* r) : WidgetView(r, new FrameGroup) {
    group()->end();
    group()->resizable(nullptr);
  }
  Fl_Group* group() const { return static_cast<Fl_Group*>(w_); }
  void syncState() override {
    auto* r = static_cast<TRadioGroup*>(c_);
    Fl_Group* g = group();
    g->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT);
    std::vector<std::string> items;
    for (int i = 0; i < r->Items()->Count(); ++i) items.push_back(r->Items()->Strings(i).str());
    // The buttons are rebuilt only when the texts change, since clear() deletes them all. Any
    // other sync just moves and updates the existing ones.
    if (items != items_) {
      g->clear();
      items_ = items;
      for (size_t i = 0; i < items.size(); ++i) {
        auto* b = new Fl_Round_Button(0, 0, 1, 1);
        b->labeltype(kPlainLabel);
        b->copy_label(items[i].c_str());
        b->when(FL_WHEN_CHANGED);
        // Each button carries its item index as callback data, and the control is found through
        // the button's parent, because only the group itself is looked up in g_owner.
        b->callback([](Fl_Widget* w, void* index) {
          auto it = g_owner.find(w->parent());
          if (it != g_owner.end()) notify_select(it->second, int(intptr_t(index)));
        }, reinterpret_cast<void*>(intptr_t(i)));
        g->add(b);
      }
      Fl_Group::current(nullptr);
    }
    int cols = std::max(1, r->Columns());
    int n = g->children();
    // Rounded up, and items fill column by column: 5 items in 2 columns give 3 rows, with items 0
    // to 2 on the left and 3 to 4 on the right. An empty group still counts one row, which avoids
    // a division by zero.
    int rows = std::max(1, (n + cols - 1) / cols);
    // The buttons share the room below the caption evenly.
    fl_font(g->labelfont(), g->labelsize());
    // With a group 100 high, a font height of 14 and 3 rows, top is 16 and rowH is (100 - 16 - 4)
    // / 3 = 26. Each button is then 20 high and sits 3 below the top of its row.
    int top = fl_height() + 2, rowH = std::max(1, (g->h() - top - 4) / rows), colW = std::max(1, (g->w() - 16) / cols);
    for (int i = 0; i < n; ++i) {
      auto* b = static_cast<Fl_Button*>(g->child(i));
      int bh = std::min(rowH, fl_height() + 6);
      b->resize(g->x() + 8 + (i / rows) * colW, g->y() + top + (i % rows) * rowH + (rowH - bh) / 2, colW, bh);
      // Set on each button, so an ItemIndex of -1 leaves none chosen, and a pick the program
      // refused is taken back.
      b->value(i == r->ItemIndex());
      b->labelfont(w_->labelfont());
      b->labelsize(w_->labelsize());
    }
  }

private:
  std::vector<std::string> items_;
};

// Menu arrays whose texts point into the view's own strings.
void build_menu(std::vector<std::string>& texts, std::vector<Fl_Menu_Item>& menu, TStrings* items) {
  // All strings are stored before any pointer is taken. Growing the vector while filling the menu
  // could move the strings and leave earlier items pointing at freed text.
  texts.clear();
  for (int i = 0; i < items->Count(); ++i) texts.push_back(items->Strings(i).str());
  // One item more than there are texts: the last stays zeroed, and its null text marks the end of
  // the menu for the toolkit.
  menu.assign(texts.size() + 1, Fl_Menu_Item{});
  for (size_t i = 0; i < texts.size(); ++i) {
    menu[i].text = texts[i].c_str();
    menu[i].labeltype_ = kPlainLabel;
  }
}

// Lets a view skip rebuilding its list when nothing changed. Order counts, so the same texts in
// another order are a difference.
bool same_items(const std::vector<std::string>& texts, TStrings* items) {
  if (int(texts.size()) != items->Count()) return false;
  for (int i = 0; i < items->Count(); ++i)
    if (texts[size_t(i)] != items->Strings(i).str()) return false;
  return true;
}

class ComboView : public WidgetView {
public:
  explicit ComboView(TComboBox* cb)
      : WidgetView(cb, cb->Style() == csDropDownList ? static_cast<Fl_Widget*>(new ListChoice)
                                                     : static_cast<Fl_Widget*>(new ListInputChoice)) {
    // The style is read once, when the view is made. list_ records which widget type was created,
    // and the casts in syncState rely on it.
    list_ = cb->Style() == csDropDownList;
    if (!list_) static_cast<Fl_Group*>(w_)->end();
    Fl_Group::current(nullptr);
    w_->callback([](Fl_Widget* w, void*) {
      auto it = g_owner.find(w);
      if (it == g_owner.end()) return;
      auto* cb = static_cast<TComboBox*>(it->second);
      if (auto* ch = dynamic_cast<Fl_Choice*>(w)) {
        notify_select(cb, ch->value());
        return;
      }
      auto* ic = static_cast<Fl_Input_Choice*>(w);
      // The menu button remembers its last pick even after the user goes on typing, so a
      // remembered pick alone does not prove that this event was one.
      const Fl_Menu_Item* picked = ic->menubutton()->mvalue();
      int index = picked ? ic->menubutton()->value() : -1;
      // It is a pick only if the box still shows that item's text and the index is new. After
      // picking "Red" and typing on to "Reds" the texts differ, and the change is reported as
      // typed text.
      if (index >= 0 && index < cb->Items()->Count() && cb->Items()->Strings(index).str() == ic->value() &&
          index != cb->ItemIndex())
        notify_select(cb, index);
      else
        cb->UserTextChanged(ic->value());
    });
  }
  bool showsCaption() const override { return false; }
  void syncState() override {
    auto* cb = static_cast<TComboBox*>(c_);
    if (!same_items(texts_, cb->Items())) {
      // The widget keeps a pointer to the menu array, not a copy. Each rebuild may move the array,
      // so menu() must be called again right after, and texts_ and menu_ must not change in
      // between syncs.
      build_menu(texts_, menu_, cb->Items());
      if (list_) static_cast<Fl_Choice*>(w_)->menu(menu_.data());
      else static_cast<Fl_Input_Choice*>(w_)->menubutton()->menu(menu_.data());
    }
    if (list_) {
      auto* ch = static_cast<Fl_Choice*>(w_);
      if (cb->ItemIndex() >= 0) ch->value(cb->ItemIndex());
      else ch->value(static_cast<const Fl_Menu_Item*>(nullptr));
      ch->textfont(fl_face(*cb->Font()));
      ch->textsize(fl_px(*cb->Font()));
    } else {
      auto* ic = static_cast<Fl_Input_Choice*>(w_);
      ic->textfont(fl_face(*cb->Font()));
      ic->textsize(fl_px(*cb->Font()));
      ic->menubutton()->textfont(fl_face(*cb->Font()));
      ic->menubutton()->textsize(fl_px(*cb->Font()));
      // As in a text box, the text is written only when it differs, which leaves the cursor alone
      // while the user types.
      if (cb->Caption().str() != ic->value()) ic->value(cb->Caption().c_str());
      if (cb->ItemIndex() >= 0) ic->menubutton()->value(cb->ItemIndex());
    }
  }

private:
  bool list_;
  std::vector<std::string> texts_;
  std::vector<Fl_Menu_Item> menu_;
};

class ListView : public WidgetView {
public:
  explicit ListView(TListBox* lb) : WidgetView(lb, new Fl_Hold_Browser(0, 0, 1, 1)) {
    browser()->end();
    // Turns off the browser's format codes, so an item that contains @ shows as it is written.
    browser()->format_char(0);
    Fl_Group::current(nullptr);
    w_->callback([](Fl_Widget* w, void*) {
      auto it = g_owner.find(w);
      if (it != g_owner.end()) notify_select(it->second, static_cast<Fl_Hold_Browser*>(w)->value() - 1);
    });
  }
  Fl_Hold_Browser* browser() const { return static_cast<Fl_Hold_Browser*>(w_); }
  bool showsCaption() const override { return false; }
  void syncState() override {
    auto* lb = static_cast<TListBox*>(c_);
    if (!same_items(texts_, lb->Items())) {
      texts_.clear();
      browser()->clear();
      for (int i = 0; i < lb->Items()->Count(); ++i) {
        texts_.push_back(lb->Items()->Strings(i).str());
        browser()->add(texts_.back().c_str());
      }
    }
    browser()->value(lb->ItemIndex() + 1);
    browser()->textfont(fl_face(*lb->Font()));
    browser()->textsize(fl_px(*lb->Font()));
  }

private:
  std::vector<std::string> texts_;
};

class TabsView : public WidgetView {
public:
  explicit TabsView(TPageControl* pc) : WidgetView(pc, new Fl_Tabs(0, 0, 1, 1)) {
    tabs()->end();
    tabs()->resizable(nullptr);
    Fl_Group::current(nullptr);
    w_->when(FL_WHEN_CHANGED);
    w_->callback([](Fl_Widget* w, void*) {
      auto it = g_owner.find(w);
      if (it == g_owner.end()) return;
      // The toolkit's value is the page widget now in front. Its own entry in g_owner leads to the
      // sheet, whose PageIndex is reported.
      auto own = g_owner.find(static_cast<Fl_Tabs*>(w)->value());
      if (own == g_owner.end()) return;
      notify_select(it->second, static_cast<TTabSheet*>(own->second)->PageIndex());
      // The handler may have chosen another page (or kept the old one).
      if (TControl::IsLive(it->second)) it->second->Changed();
    });
  }
  Fl_Tabs* tabs() const { return static_cast<Fl_Tabs*>(w_); }
  bool showsCaption() const override { return false; }
  // Defined below SheetView, because its dynamic_cast needs that class complete.
  void syncState() override;
};

class SheetView : public GroupView {
public:
  // A page without a tab is taken out of the tabs and kept by its view.
  explicit SheetView(TTabSheet* s) : GroupView(s, new Fl_Group(0, 0, 1, 1)) {}
};

void TabsView::syncState() {
  auto* pc = static_cast<TPageControl*>(c_);
  Fl_Tabs* t = tabs();
  // Pages with a tab sit in the tabs in page order; the others are taken out.
  int pos = 0;
  for (int i = 0; i < pc->PageCount(); ++i) {
    TTabSheet* p = pc->Pages(i);
    auto* v = dynamic_cast<SheetView*>(p->View());
    // A page without a view yet is passed over and takes up no position.
    if (!v) continue;
    Fl_Widget* sw = v->widget();
    if (p->TabVisible()) {
      // pos counts only pages with a tab: of A, B and C with B's tab hidden, A goes to 0 and C to
      // 1. A page already in its place is left alone.
      if (sw->parent() != t || t->find(sw) != pos) t->insert(*sw, pos);
      ++pos;
    } else if (sw->parent() == t) {
      t->remove(sw);
    }
  }
  Fl_Group::current(nullptr);
  if (TTabSheet* a = pc->ActivePage())
    if (auto* v = dynamic_cast<SheetView*>(a->View())) t->value(v->widget());
  t->selection_color(FL_BACKGROUND_COLOR);
}

class PositionView : public WidgetView {
public:
  explicit PositionView(TPositionControl* p)
      : WidgetView(p, p->Kind() == ckScrollBar ? static_cast<Fl_Widget*>(new Fl_Scrollbar(0, 0, 1, 1))
                                              : static_cast<Fl_Widget*>(new Fl_Slider(0, 0, 1, 1))) {
    w_->callback([](Fl_Widget* w, void*) {
      auto it = g_owner.find(w);
      if (it != g_owner.end()) notify_select(it->second, int(static_cast<Fl_Valuator*>(w)->value()));
    });
  }
  bool showsCaption() const override { return false; }
  void syncState() override {
    auto* p = static_cast<TPositionControl*>(c_);
    bool vertical = p->Orientation() == trVertical;
    if (auto* sb = dynamic_cast<Fl_Scrollbar*>(w_)) {
      // A scroll bar takes its direction from its shape, not from Orientation; a square one is
      // horizontal.
      vertical = c_->Height() > c_->Width();
      sb->type(vertical ? FL_VERTICAL : FL_HORIZONTAL);
      int page = std::max(1, static_cast<TScrollBar*>(p)->PageSize);
      // The toolkit lets the value run to first + total - page, so the page is added to the range.
      // With Min 0, Max 100 and a page of 10 the total is 110, and the bar reaches exactly 100.
      sb->value(p->Position(), page, p->Min(), p->Max() - p->Min() + page);
      sb->linesize(std::max(1, p->SmallChange));
    } else {
      auto* s = static_cast<Fl_Slider*>(w_);
      s->type(vertical ? FL_VERT_NICE_SLIDER : FL_HOR_NICE_SLIDER);
      s->bounds(p->Min(), p->Max());
      s->step(1);
      s->value(p->Position());
    }
  }
};

// Draws straight from the control's pixels and keeps no copy, so the control must outlive the box.
class ImageBox : public Fl_Box {
public:
  explicit ImageBox(TImage* img) : Fl_Box(0, 0, 1, 1), img_(img) {}
  void draw() override {
    fl_push_clip(x(), y(), w(), h());
    if (img_->Color() != clNone) fl_rectf(x(), y(), w(), h(), to_fl(img_->Color(), FL_BACKGROUND_COLOR));
    // The picture is drawn unscaled from the top left corner and cut to the box. The row length
    // stays that of the whole picture: one 200 wide in a box of 150 draws 150 pixels per row but
    // steps 600 bytes to the next.
    if (!img_->Pixels().empty())
      fl_draw_image(img_->Pixels().data(), x(), y(), std::min(w(), img_->PictureWidth()),
                    std::min(h(), img_->PictureHeight()), 3, img_->PictureWidth() * 3);
    fl_pop_clip();
  }

private:
  TImage* img_;
};

class ImageView : public WidgetView {
public:
  explicit ImageView(TImage* i) : WidgetView(i, new ImageBox(i)) {}
  bool showsCaption() const override { return false; }
};
}  // namespace

namespace tk {

// Creates the view and toolkit widget that fit a control's kind. The kind decides the
// static_casts, so it must agree with the control's real class. Kinds not listed get a null
// result, which callers have to expect.
WidgetView* make_widget_view(TControl* c) {
  switch (c->Kind()) {
    case ckForm: return new FormView(static_cast<TForm*>(c));
    case ckPanel: {
      if (static_cast<TPanel*>(c)->OwnWindow()) return new GroupView(c, new OwnPanelWindow);
      // As a window would, a panel shows its controls only inside itself.
      auto* g = new Fl_Group(0, 0, 1, 1);
      g->clip_children(1);
      return new GroupView(c, g);
    }
    case ckStatusBar: return new GroupView(c, new Fl_Group(0, 0, 1, 1));
    case ckGroupBox: return new GroupView(c, new FrameGroup);
    case ckTabSheet: return new SheetView(static_cast<TTabSheet*>(c));
    case ckLabel: return new LabelView(static_cast<TLabel*>(c));
    case ckEdit: return new EditView(static_cast<TEdit*>(c), new TextBoxInput<Fl_Input>);
    case ckMemo:
      // Message texts share the memo kind, so they are told apart by class before the control is
      // treated as an edit box.
      if (auto* t = dynamic_cast<TMessageText*>(c)) return new MessageTextView(t);
      // The multiline input is also an Fl_Input, so the same view serves one-line boxes and memos.
      return new EditView(static_cast<TEdit*>(c), new TextBoxInput<Fl_Multiline_Input>);
    case ckButton: return new ButtonView(c, new Fl_Button(0, 0, 1, 1));
    case ckCheckBox: return new ButtonView(c, new Fl_Check_Button(0, 0, 1, 1));
    case ckRadioButton: return new ButtonView(c, new Fl_Round_Button(0, 0, 1, 1));
    case ckRadioGroup: return new RadioGroupView(static_cast<TRadioGroup*>(c));
    case ckComboBox: return new ComboView(static_cast<TComboBox*>(c));
    case ckListBox: return new ListView(static_cast<TListBox*>(c));
    case ckPageControl: return new TabsView(static_cast<TPageControl*>(c));
    case ckTrackBar: case ckScrollBar: return new PositionView(static_cast<TPositionControl*>(c));
    case ckImage: return new ImageView(static_cast<TImage*>(c));
    default: break;
  }
  return nullptr;
}

}  // namespace tk

}  // namespace vclview
