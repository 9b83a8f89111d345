// FLTK widgets that mirror the control models, and the display's events
// turned into messages. Only this file sees FLTK and X11.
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
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Multiline_Input.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Scroll.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Slider.H>
#include <FL/Fl_Tabs.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xatom.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "platform/vcl/forms.h"
#include "platform/vcl/view.h"

namespace vclview {
namespace {

bool g_open = false;
bool g_tried = false;
bool g_polling = false;   // a cancel poll is moving events into the queue
std::unordered_map<const Fl_Widget*, TControl*> g_owner;

// ---- look --------------------------------------------------------------------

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

Fl_Font fl_face(TFont& f) {
  std::string n = LowerCase(f.Name()).str();
  Fl_Font base = n.find("courier") != std::string::npos ? FL_COURIER
                 : n.find("times") != std::string::npos ? FL_TIMES : FL_HELVETICA;
  int style = 0;
  if (f.Style() & fsBold) style |= FL_BOLD;
  if (f.Style() & fsItalic) style |= FL_ITALIC;
  return base + style;
}

int fl_px(TFont& f) { return std::max(6, (f.Size() * 96 + 36) / 72); }

// ---- views -------------------------------------------------------------------

Fl_Group* container_of(TControl* c);
void sync_tree(TControl* c);

// Where the parent's client area starts, in window coordinates.
void client_origin(TControl* parent, int& x, int& y) {
  x = y = 0;
  if (!parent || !parent->View()) return;
  Fl_Group* g = container_of(parent);
  if (!g) return;
  x = g->x();
  y = g->y();
  if (auto* s = dynamic_cast<Fl_Scroll*>(g)) {
    x -= s->xposition();
    y -= s->yposition();
  }
}

class WidgetView : public View {
public:
  WidgetView(TControl* c, Fl_Widget* w) : c_(c), w_(w) {
    g_owner[w] = c;
    Fl_Group::current(nullptr);
  }
  ~WidgetView() override {
    g_owner.erase(w_);
    delete w_;
  }
  Fl_Widget* widget() const { return w_; }
  void Sync() override {
    syncBounds();
    syncLook();
    syncState();
    w_->redraw();
  }
  void Flush() override {
    w_->redraw();
    Fl::flush();
  }
  void Raise() override {
    if (Fl_Group* g = w_->parent()) {
      g->remove(w_);
      g->add(w_);
      g->redraw();
    }
  }
  virtual void syncBounds() {
    int x, y;
    client_origin(c_->Parent(), x, y);
    w_->resize(x + c_->Left(), y + c_->Top(), c_->Width(), c_->Height());
  }
  virtual bool showsCaption() const { return true; }
  void syncLook() {
    TFont& f = *c_->Font();
    if (showsCaption()) w_->copy_label(c_->Caption().c_str());
    w_->labelfont(fl_face(f));
    w_->labelsize(fl_px(f));
    w_->labelcolor(to_fl(f.Color(), FL_FOREGROUND_COLOR));
    String tip = c_->ShowHint ? GetShortHint(c_->Hint()) : String();
    w_->copy_tooltip(tip.IsEmpty() ? nullptr : tip.c_str());
    if (c_->Kind() != ckTabSheet) c_->Visible() ? w_->show() : w_->hide();
    c_->Enabled() ? w_->activate() : w_->deactivate();
  }
  virtual void syncState() {}

protected:
  TControl* c_;
  Fl_Widget* w_;
};

// Widget callbacks report user picks as CN_SELECT, the path simulated picks take.
void notify_select(TControl* c, int value) {
  MSG m{HWND(c), CN_SELECT, WPARAM(intptr_t(value)), 0, 0};
  Application->Dispatch(m);
}

class GroupView : public WidgetView {
public:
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
        g->box(FL_ENGRAVED_FRAME);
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

// A form's client: scrolls when AutoScroll is on. Top-level forms sit in a
// host window; docked ones sit in their parent's group.
class FormView;

class HostWindow : public Fl_Double_Window {
public:
  HostWindow(FormView* v, int x, int y, int w, int h) : Fl_Double_Window(x, y, w, h), view_(v) {}
  void resize(int x, int y, int w, int h) override;
  FormView* view_;
  bool syncing = false;
};

class FormView : public WidgetView {
public:
  explicit FormView(TForm* f) : WidgetView(f, new Fl_Scroll(0, 0, std::max(1, f->Width()), std::max(1, f->Height()))) {
    scroll()->end();
    scroll()->resizable(nullptr);
    scroll()->type(0);
  }
  ~FormView() override {
    if (host_) {
      g_owner.erase(host_);
      if (w_->parent() == host_) host_->remove(w_);
      delete host_;
    }
  }
  TForm* form() const { return static_cast<TForm*>(c_); }
  Fl_Scroll* scroll() const { return static_cast<Fl_Scroll*>(w_); }
  bool showsCaption() const override { return false; }
  void ScrollPos(int& x, int& y) const override {
    x = scroll()->xposition();
    y = scroll()->yposition();
  }
  void Raise() override {
    if (host_ && host_->shown() && !form()->Parent()) host_->show();
    else WidgetView::Raise();
  }
  HostWindow* host() {
    if (!host_) {
      TForm* f = form();
      int x = f->Left(), y = f->Top();
      if (f->Position == poScreenCenter || f->Position == poMainFormCenter) {
        int sx, sy, sw, sh;
        Fl::screen_work_area(sx, sy, sw, sh, 0);
        x = sx + (sw - f->Width()) / 2;
        y = sy + (sh - f->Height()) / 2;
      }
      host_ = new HostWindow(this, x, y, std::max(1, f->Width()), std::max(1, f->Height()));
      host_->end();
      host_->resizable(nullptr);
      host_->callback([](Fl_Widget*, void*) {});  // closing goes through WM_CLOSE
      if (f->BorderStyle() == bsNone) host_->border(0);
      if (f->FormStyle() == fsStayOnTop) host_->set_non_modal();
      if (f->Modal()) host_->set_modal();
      g_owner[host_] = f;
      Fl_Group::current(nullptr);
      if (x != f->Left() || y != f->Top()) {
        host_->syncing = true;
        f->SetBounds(x, y, f->Width(), f->Height());
        host_->syncing = false;
      }
    }
    return host_;
  }
  void dropHost() {
    if (!host_) return;
    g_owner.erase(host_);
    if (w_->parent() == host_) host_->remove(w_);
    delete host_;
    host_ = nullptr;
  }
  void syncBounds() override {
    TForm* f = form();
    if (f->Parent()) {
      WidgetView::syncBounds();
      return;
    }
    HostWindow* h = host();
    if (w_->parent() != h) h->add(w_);
    h->syncing = true;
    if (h->x() != f->Left() || h->y() != f->Top() || h->w() != f->Width() || h->h() != f->Height())
      h->resize(f->Left(), f->Top(), std::max(1, f->Width()), std::max(1, f->Height()));
    h->syncing = false;
    w_->resize(0, 0, std::max(1, f->Width()), std::max(1, f->Height()));
  }
  void syncState() override {
    TForm* f = form();
    scroll()->type(f->AutoScroll() ? Fl_Scroll::BOTH : 0);
    scroll()->box(FL_FLAT_BOX);
    scroll()->color(to_fl(f->Color(), FL_BACKGROUND_COLOR));
    TScrollRange hs = f->HorzScrollBar(), vs = f->VertScrollBar();
    (void)hs;
    (void)vs;
    if (f->Parent()) {
      if (host_ && host_->shown()) host_->hide();
      return;
    }
    HostWindow* h = host();
    h->copy_label(f->Caption().c_str());
    h->color(to_fl(f->Color(), FL_BACKGROUND_COLOR));
    w_->show();
    if (f->Visible() && !h->shown()) {
      h->show();
      applyWindowHints();
    } else if (!f->Visible() && h->shown()) {
      h->hide();
    }
  }
  // The window manager's close button goes when the form has no border icons.
  void applyWindowHints() {
    if (!host_ || !host_->shown() || (form()->BorderIcons() & biSystemMenu)) return;
    // Motif hints: the functions field lists what the window may do; with
    // MWM_FUNC_ALL (1) set it lists the exceptions instead (close, 32).
    long hints[5] = {1, 1 | 32, 0, 0, 0};
    Atom a = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(fl_display, fl_xid(host_), a, a, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), 5);
  }

private:
  HostWindow* host_ = nullptr;
};

void HostWindow::resize(int x, int y, int w, int h) {
  Fl_Double_Window::resize(x, y, w, h);
  if (syncing || !view_) return;
  if (Fl_Widget* content = child(0)) content->resize(0, 0, w, h);
  view_->form()->UserMovedOrResized(x, y, w, h);
  for (int i = 0; i < view_->form()->ControlCount(); ++i) sync_tree(view_->form()->Controls(i));
}

class LabelView : public WidgetView {
public:
  explicit LabelView(TLabel* l) : WidgetView(l, new Fl_Box(0, 0, 1, 1)) {}
  bool showsCaption() const override { return false; }
  void syncState() override {
    auto* l = static_cast<TLabel*>(c_);
    std::string text;
    for (const String& line : l->WrappedLines()) {
      if (!text.empty()) text += '\n';
      text += line.str();
    }
    w_->copy_label(text.c_str());
    w_->box(l->Color() == clNone ? FL_NO_BOX : FL_FLAT_BOX);
    w_->color(to_fl(l->Color(), FL_BACKGROUND_COLOR));
    w_->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP | FL_ALIGN_CLIP |
              (l->Alignment() == taCenter ? 0 : l->Alignment() == taRightJustify ? FL_ALIGN_RIGHT : FL_ALIGN_LEFT));
  }
};

class EditView : public WidgetView {
public:
  EditView(TEdit* e, Fl_Input* in) : WidgetView(e, in) {
    in->when(FL_WHEN_CHANGED);
    in->callback([](Fl_Widget* w, void*) {
      auto it = g_owner.find(w);
      if (it == g_owner.end()) return;
      static_cast<TEdit*>(it->second)->UserTextChanged(static_cast<Fl_Input*>(w)->value());
    });
  }
  bool showsCaption() const override { return false; }
  void syncState() override {
    auto* e = static_cast<TEdit*>(c_);
    auto* in = static_cast<Fl_Input*>(w_);
    if (e->Caption().str() != in->value()) in->value(e->Caption().c_str());
    in->readonly(e->ReadOnly());
    TFont& f = *e->Font();
    in->textfont(fl_face(f));
    in->textsize(fl_px(f));
    in->textcolor(to_fl(f.Color(), FL_FOREGROUND_COLOR));
    in->color(to_fl(e->Color(), FL_BACKGROUND2_COLOR));
    if (e->Focused() && Fl::focus() != in && in->visible_r()) in->take_focus();
  }
};

class ButtonView : public WidgetView {
public:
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
  explicit RadioGroupView(TRadioGroup* r) : WidgetView(r, new Fl_Group(0, 0, 1, 1)) {
    group()->end();
    group()->resizable(nullptr);
  }
  Fl_Group* group() const { return static_cast<Fl_Group*>(w_); }
  void syncState() override {
    auto* r = static_cast<TRadioGroup*>(c_);
    Fl_Group* g = group();
    g->box(FL_ENGRAVED_FRAME);
    g->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT);
    std::vector<std::string> items;
    for (int i = 0; i < r->Items()->Count(); ++i) items.push_back(r->Items()->Strings(i).str());
    if (items != items_) {
      g->clear();
      items_ = items;
      for (size_t i = 0; i < items.size(); ++i) {
        auto* b = new Fl_Round_Button(0, 0, 1, 1);
        b->copy_label(items[i].c_str());
        b->when(FL_WHEN_CHANGED);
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
    int rows = std::max(1, (n + cols - 1) / cols);
    int top = 18, rowH = std::max(1, (g->h() - top - 4) / rows), colW = std::max(1, (g->w() - 16) / cols);
    for (int i = 0; i < n; ++i) {
      auto* b = static_cast<Fl_Button*>(g->child(i));
      b->resize(g->x() + 8 + (i / rows) * colW, g->y() + top + (i % rows) * rowH, colW, std::min(rowH, 20));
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
  texts.clear();
  for (int i = 0; i < items->Count(); ++i) texts.push_back(items->Strings(i).str());
  menu.assign(texts.size() + 1, Fl_Menu_Item{});
  for (size_t i = 0; i < texts.size(); ++i) menu[i].text = texts[i].c_str();
}

bool same_items(const std::vector<std::string>& texts, TStrings* items) {
  if (int(texts.size()) != items->Count()) return false;
  for (int i = 0; i < items->Count(); ++i)
    if (texts[size_t(i)] != items->Strings(i).str()) return false;
  return true;
}

class ComboView : public WidgetView {
public:
  explicit ComboView(TComboBox* cb)
      : WidgetView(cb, cb->Style() == csDropDownList ? static_cast<Fl_Widget*>(new Fl_Choice(0, 0, 1, 1))
                                                     : static_cast<Fl_Widget*>(new Fl_Input_Choice(0, 0, 1, 1))) {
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
      const Fl_Menu_Item* picked = ic->menubutton()->mvalue();
      int index = picked ? ic->menubutton()->value() : -1;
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
      build_menu(texts_, menu_, cb->Items());
      if (list_) static_cast<Fl_Choice*>(w_)->menu(menu_.data());
      else static_cast<Fl_Input_Choice*>(w_)->menubutton()->menu(menu_.data());
    }
    if (list_) {
      auto* ch = static_cast<Fl_Choice*>(w_);
      if (cb->ItemIndex() >= 0) ch->value(cb->ItemIndex());
      else ch->value(static_cast<const Fl_Menu_Item*>(nullptr));
      ch->textsize(fl_px(*cb->Font()));
    } else {
      auto* ic = static_cast<Fl_Input_Choice*>(w_);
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
      auto own = g_owner.find(static_cast<Fl_Tabs*>(w)->value());
      if (own == g_owner.end()) return;
      notify_select(it->second, static_cast<TTabSheet*>(own->second)->PageIndex());
      // The handler may have chosen another page (or kept the old one).
      if (TControl::IsLive(it->second)) it->second->Changed();
    });
  }
  Fl_Tabs* tabs() const { return static_cast<Fl_Tabs*>(w_); }
  bool showsCaption() const override { return false; }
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
    if (!v) continue;
    Fl_Widget* sw = v->widget();
    if (p->TabVisible()) {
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
      vertical = c_->Height() > c_->Width();
      sb->type(vertical ? FL_VERTICAL : FL_HORIZONTAL);
      int page = std::max(1, static_cast<TScrollBar*>(p)->PageSize);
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

class ImageBox : public Fl_Box {
public:
  explicit ImageBox(TImage* img) : Fl_Box(0, 0, 1, 1), img_(img) {}
  void draw() override {
    fl_push_clip(x(), y(), w(), h());
    if (img_->Color() != clNone) fl_rectf(x(), y(), w(), h(), to_fl(img_->Color(), FL_BACKGROUND_COLOR));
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

WidgetView* make_view(TControl* c) {
  switch (c->Kind()) {
    case ckForm: return new FormView(static_cast<TForm*>(c));
    case ckPanel: case ckGroupBox: case ckStatusBar: return new GroupView(c, new Fl_Group(0, 0, 1, 1));
    case ckTabSheet: return new SheetView(static_cast<TTabSheet*>(c));
    case ckLabel: return new LabelView(static_cast<TLabel*>(c));
    case ckEdit: return new EditView(static_cast<TEdit*>(c), new Fl_Input(0, 0, 1, 1));
    case ckMemo: return new EditView(static_cast<TEdit*>(c), new Fl_Multiline_Input(0, 0, 1, 1));
    case ckButton: return new ButtonView(c, new Fl_Button(0, 0, 1, 1));
    case ckCheckBox: return new ButtonView(c, new Fl_Check_Button(0, 0, 1, 1));
    case ckRadioButton: return new ButtonView(c, new Fl_Round_Button(0, 0, 1, 1));
    case ckRadioGroup: return new RadioGroupView(static_cast<TRadioGroup*>(c));
    case ckComboBox: return new ComboView(static_cast<TComboBox*>(c));
    case ckListBox: return new ListView(static_cast<TListBox*>(c));
    case ckPageControl: return new TabsView(static_cast<TPageControl*>(c));
    case ckTrackBar: case ckScrollBar: return new PositionView(static_cast<TPositionControl*>(c));
    case ckImage: return new ImageView(static_cast<TImage*>(c));
    case ckControl: break;
  }
  return new WidgetView(c, new Fl_Box(0, 0, 1, 1));
}

Fl_Group* container_of(TControl* c) {
  auto* v = dynamic_cast<WidgetView*>(c ? c->View() : nullptr);
  if (!v) return nullptr;
  switch (c->Kind()) {
    case ckForm: case ckPanel: case ckGroupBox: case ckTabSheet: case ckPageControl: case ckStatusBar:
      return static_cast<Fl_Group*>(v->widget());
    default:
      return nullptr;
  }
}

// Makes widgets for c and everything below it, inside the parent's group.
void realize(TControl* c) {
  if (!c->View()) {
    WidgetView* v = make_view(c);
    c->SetView(v);
    if (c->Parent())
      if (Fl_Group* g = container_of(c->Parent())) g->add(v->widget());
    Fl_Group::current(nullptr);
  }
  c->View()->Sync();
  if (auto* w = dynamic_cast<TWinControl*>(c))
    for (int i = 0; i < w->ControlCount(); ++i) realize(w->Controls(i));
  if (c->Kind() == ckPageControl) c->View()->Sync();  // pages exist now
}

void sync_tree(TControl* c) {
  if (!c->View()) return;
  c->View()->Sync();
  if (auto* w = dynamic_cast<TWinControl*>(c))
    for (int i = 0; i < w->ControlCount(); ++i) sync_tree(w->Controls(i));
}

void collect_views(TControl* c, std::vector<TControl*>& out) {
  if (auto* w = dynamic_cast<TWinControl*>(c))
    for (int i = 0; i < w->ControlCount(); ++i) collect_views(w->Controls(i), out);
  if (c->View()) out.push_back(c);
}

// ---- events to messages ------------------------------------------------------

TControl* owner_of(Fl_Widget* w) {
  for (; w; w = w->parent()) {
    auto it = g_owner.find(w);
    if (it != g_owner.end()) return it->second;
  }
  return nullptr;
}

Fl_Widget* deepest(Fl_Group* g, int x, int y) {
  for (int i = g->children() - 1; i >= 0; --i) {
    Fl_Widget* c = g->child(i);
    if (!c->visible() || x < c->x() || y < c->y() || x >= c->x() + c->w() || y >= c->y() + c->h()) continue;
    if (Fl_Group* cg = c->as_group())
      if (Fl_Widget* d = deepest(cg, x, y)) return d;
    return c;
  }
  return nullptr;
}

void widget_origin(TControl* c, int& x, int& y) {
  x = y = 0;
  auto* v = dynamic_cast<WidgetView*>(c->View());
  if (!v) return;
  if (c->Kind() == ckForm && !c->Parent()) return;
  x = v->widget()->x();
  y = v->widget()->y();
}

WORD vk_of(int key) {
  if (key >= 'a' && key <= 'z') return WORD(key - 'a' + 'A');
  if ((key >= '0' && key <= '9') || key == ' ') return WORD(key);
  if (key >= FL_F + 1 && key <= FL_F + 24) return WORD(VK_F1 + key - FL_F - 1);
  if (key >= FL_KP + '0' && key <= FL_KP + '9') return WORD(VK_NUMPAD0 + key - FL_KP - '0');
  switch (key) {
    case FL_Escape: return VK_ESCAPE;
    case FL_BackSpace: return VK_BACK;
    case FL_Tab: return VK_TAB;
    case FL_Enter: case FL_KP_Enter: return VK_RETURN;
    case FL_Shift_L: case FL_Shift_R: return VK_SHIFT;
    case FL_Control_L: case FL_Control_R: return VK_CONTROL;
    case FL_Alt_L: case FL_Alt_R: return VK_MENU;
    case FL_Left: return VK_LEFT;
    case FL_Up: return VK_UP;
    case FL_Right: return VK_RIGHT;
    case FL_Down: return VK_DOWN;
    case FL_Page_Up: return VK_PRIOR;
    case FL_Page_Down: return VK_NEXT;
    case FL_Home: return VK_HOME;
    case FL_End: return VK_END;
    case FL_Insert: return VK_INSERT;
    case FL_Delete: return VK_DELETE;
    case FL_KP + '*': return VK_MULTIPLY;
    case FL_KP + '+': return VK_ADD;
    case FL_KP + '-': return VK_SUBTRACT;
    case FL_KP + '.': return VK_DECIMAL;
    case FL_KP + '/': return VK_DIVIDE;
    case ';': return 0xBA;
    case '=': return 0xBB;
    case ',': return 0xBC;
    case '-': return 0xBD;
    case '.': return 0xBE;
    case '/': return 0xBF;
    case '`': return 0xC0;
    case '[': return 0xDB;
    case '\\': return 0xDC;
    case ']': return 0xDD;
    case '\'': return 0xDE;
    default: return 0;
  }
}

// A message for the control: delivered at once normally, queued while a
// cancel poll runs. True when the widget must not see the event too.
bool deliver(MSG m) {
  if (g_polling) {
    PostMessageA(m.hwnd, m.message, m.wParam, m.lParam);
    return true;
  }
  return Application->Dispatch(m, true);
}

int dispatch_event(int e, Fl_Window* win) {
  switch (e) {
    case FL_CLOSE: {
      TControl* f = owner_of(win);
      if (auto* form = dynamic_cast<TForm*>(f))
        if (form->BorderIcons() & biSystemMenu) deliver(MSG{form->Handle(), WM_CLOSE, 0, 0, 0});
      return 1;
    }
    case FL_LEAVE:
      if (!g_polling && win && !win->parent()) Application->SetHintControl(nullptr);
      return Fl::handle_(e, win);
    case FL_PUSH: case FL_RELEASE: case FL_DRAG: case FL_MOVE: case FL_MOUSEWHEEL: {
      if (!win) return Fl::handle_(e, win);
      int ex = Fl::event_x(), ey = Fl::event_y();
      TControl* target = nullptr;
      if (e == FL_DRAG || e == FL_RELEASE) target = Application->Capture();
      if (!target) {
        Fl_Widget* hit = deepest(win, ex, ey);
        target = owner_of(hit ? hit : win);
      }
      int ox, oy;
      if (target) widget_origin(target, ox, oy);
      else ox = oy = 0;
      if (target && target->Kind() == ckForm) {
        TScrollRange h = static_cast<TForm*>(target)->HorzScrollBar(), v = static_cast<TForm*>(target)->VertScrollBar();
        ox -= h.Position;
        oy -= v.Position;
      }
      int state = Fl::event_state();
      WPARAM keys = 0;
      if (state & FL_SHIFT) keys |= MK_SHIFT;
      if (state & FL_CTRL) keys |= MK_CONTROL;
      if (state & FL_BUTTON1) keys |= MK_LBUTTON;
      if (state & FL_BUTTON2) keys |= MK_MBUTTON;
      if (state & FL_BUTTON3) keys |= MK_RBUTTON;
      MSG m{HWND(target), 0, keys, MAKELPARAM(ex - ox, ey - oy), 0};
      int button = Fl::event_button();
      if (e == FL_PUSH) {
        m.message = button == 3 ? WM_RBUTTONDOWN : button == 2 ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
        if (Fl::event_clicks() > 0 && button == 1) m.message = WM_LBUTTONDBLCLK;
      } else if (e == FL_RELEASE) {
        m.message = button == 3 ? WM_RBUTTONUP : button == 2 ? WM_MBUTTONUP : WM_LBUTTONUP;
      } else if (e == FL_MOUSEWHEEL) {
        bool horizontal = Fl::event_dx() != 0 && Fl::event_dy() == 0;
        int delta = -(horizontal ? Fl::event_dx() : Fl::event_dy()) * 120;
        m.message = horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL;
        m.wParam = keys | (WPARAM(uint16_t(int16_t(delta))) << 16);
        m.lParam = MAKELPARAM(Fl::event_x_root(), Fl::event_y_root());
      } else {
        m.message = WM_MOUSEMOVE;
      }
      if (deliver(m)) return 1;
      int r = Fl::handle_(e, win);
      if (e == FL_PUSH)
        if (auto* fc = dynamic_cast<TWinControl*>(owner_of(Fl::focus())))
          if (fc->Kind() != ckForm) Application->SetFocused(fc);
      return r;
    }
    case FL_KEYDOWN: case FL_KEYUP: {
      TControl* target = owner_of(Fl::focus());
      if (!target || !dynamic_cast<TWinControl*>(target)) target = owner_of(win);
      if (!target) return Fl::handle_(e, win);
      int state = Fl::event_state();
      LPARAM bits = 1;
      if (state & FL_SHIFT) bits |= KF_SHIFT_BIT;
      if (state & FL_CTRL) bits |= KF_CTRL_BIT;
      if (state & FL_ALT) bits |= KF_ALT_BIT;
      bool sys = (state & FL_ALT) && !(state & FL_CTRL);
      WORD vk = vk_of(Fl::event_key());
      bool down = e == FL_KEYDOWN;
      UINT msgNo = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
      if (!down) bits |= LPARAM(3) << 30;
      if (vk && deliver(MSG{HWND(target), msgNo, vk, bits, 0})) return 1;
      if (down) {
        int ch = -1;
        const char* text = Fl::event_text();
        if (vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_BACK || vk == VK_TAB) ch = vk;
        else if (Fl::event_length() == 1 && static_cast<unsigned char>(text[0]) < 0x80) ch = text[0];
        if (ch >= 0 && TControl::IsLive(target) && deliver(MSG{HWND(target), WM_CHAR, WPARAM(ch), bits, 0})) return 1;
      }
      return Fl::handle_(e, win);
    }
    default:
      return Fl::handle_(e, win);
  }
}

// The cancel poll's pump: pending display events become queued messages;
// nothing is dispatched to handlers, no timer or idle runs.
void pump() {
  bool was = g_polling;
  g_polling = true;
  Fl::check();
  g_polling = was;
}

}  // namespace

bool OpenDisplay() {
  if (g_tried) return g_open;
  g_tried = true;
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return false;
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  fl_open_display(d);
  Fl::event_dispatch(dispatch_event);
  Fl::lock();  // lets other threads wake the loop with Fl::awake
  SetMessagePump(pump);
  SetMessageWaker([] { Fl::awake(static_cast<void*>(nullptr)); });
  g_open = true;
  return true;
}

bool DisplayOpen() { return g_open; }

void RealizeForm(TForm* form) {
  if (!g_open) return;
  if (!form->View() && !form->Visible()) return;
  if (form->Parent() && !form->Parent()->View()) return;
  realize(form);
  if (!form->Parent()) {
    auto* v = static_cast<FormView*>(form->View());
    v->Sync();
    Fl::flush();
  }
}

void Reparented(TControl* c) {
  if (!g_open) return;
  TWinControl* p = c->Parent();
  if (!p) {
    if (c->Kind() == ckForm && c->View()) {
      sync_tree(c);  // back into its own window
      return;
    }
    if (c->View()) DestroyView(c);
    return;
  }
  Fl_Group* g = container_of(p);
  if (!g) {
    if (c->View()) DestroyView(c);
    return;
  }
  if (c->View()) {
    auto* v = static_cast<WidgetView*>(c->View());
    g->add(v->widget());
    Fl_Group::current(nullptr);
    sync_tree(c);
    if (p->Kind() == ckPageControl) p->View()->Sync();
  } else {
    realize(c);
    if (p->Kind() == ckPageControl) p->View()->Sync();
  }
  g->redraw();
}

void DestroyView(TControl* c) {
  std::vector<TControl*> all;
  collect_views(c, all);
  // Take every mirrored widget out of its group first, so that freeing one
  // group never frees a widget another view still holds.
  for (TControl* x : all) {
    Fl_Widget* w = static_cast<WidgetView*>(x->View())->widget();
    if (Fl_Group* g = w->parent()) g->remove(w);
  }
  for (TControl* x : all) {
    View* v = x->View();
    x->SetView(nullptr);
    delete v;
  }
}

void SetModal(TForm* form, bool modal) {
  auto* v = dynamic_cast<FormView*>(form->View());
  if (!v || modal) return;
  // FLTK keeps a window modal for good; the next showing gets a new window.
  v->dropHost();
  if (form->Visible() && !form->Parent()) v->Sync();
}

void DisplayCheck() {
  if (g_open) Fl::check();
}

void DisplayWait(double seconds) {
  if (g_open) Fl::wait(seconds);
}

int MeasureText(TFont& font, const char* text) {
  fl_font(fl_face(font), fl_px(font));
  return int(fl_width(text) + 0.5);
}

int FontHeight(TFont& font) {
  fl_font(fl_face(font), fl_px(font));
  return fl_height();
}

// ---- test hooks --------------------------------------------------------------

namespace {

Fl_Window* window_of(TControl* c) {
  auto* v = dynamic_cast<WidgetView*>(c->View());
  return v ? v->widget()->window() ? v->widget()->window() : v->widget()->as_window() : nullptr;
}

}  // namespace

bool WindowShown(TForm* form) {
  auto* v = dynamic_cast<FormView*>(form->View());
  return v && !form->Parent() && v->host()->shown() && v->host()->visible();
}

int WidgetValue(TControl* c) {
  auto* v = dynamic_cast<WidgetView*>(c->View());
  if (!v) return -2;
  Fl_Widget* w = v->widget();
  if (auto* b = dynamic_cast<Fl_Button*>(w)) return b->value();
  if (auto* ch = dynamic_cast<Fl_Choice*>(w)) return ch->value();
  if (auto* ic = dynamic_cast<Fl_Input_Choice*>(w)) return ic->menubutton()->value();
  if (auto* br = dynamic_cast<Fl_Hold_Browser*>(w)) return br->value() - 1;
  if (auto* val = dynamic_cast<Fl_Valuator*>(w)) return int(val->value());
  if (auto* t = dynamic_cast<Fl_Tabs*>(w)) {
    auto it = g_owner.find(t->value());
    return it == g_owner.end() ? -1 : static_cast<TTabSheet*>(it->second)->PageIndex();
  }
  return -1;
}

TControl* WidgetParentOwner(TControl* c) {
  auto* v = dynamic_cast<WidgetView*>(c->View());
  return v ? owner_of(v->widget()->parent()) : nullptr;
}

bool SendDisplayClick(TControl* c) {
  auto* v = dynamic_cast<WidgetView*>(c->View());
  Fl_Window* win = window_of(c);
  if (!v || !win || !win->shown()) return false;
  Fl_Widget* w = v->widget();
  XEvent ev{};
  ev.xbutton.display = fl_display;
  ev.xbutton.window = fl_xid(win);
  ev.xbutton.root = RootWindow(fl_display, fl_screen);
  ev.xbutton.x = w->x() + w->w() / 2;
  ev.xbutton.y = w->y() + w->h() / 2;
  ev.xbutton.x_root = win->x() + ev.xbutton.x;
  ev.xbutton.y_root = win->y() + ev.xbutton.y;
  ev.xbutton.button = Button1;
  ev.xbutton.same_screen = True;
  ev.xbutton.time = CurrentTime;
  ev.type = ButtonPress;
  XSendEvent(fl_display, ev.xbutton.window, True, ButtonPressMask, &ev);
  ev.type = ButtonRelease;
  ev.xbutton.state = Button1Mask;
  XSendEvent(fl_display, ev.xbutton.window, True, ButtonReleaseMask, &ev);
  XSync(fl_display, False);
  return true;
}

bool SendDisplayKey(TForm* form, unsigned keysym) {
  Fl_Window* win = window_of(form);
  if (!win || !win->shown()) return false;
  XEvent ev{};
  ev.xkey.display = fl_display;
  ev.xkey.window = fl_xid(win);
  ev.xkey.root = RootWindow(fl_display, fl_screen);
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
  XSendEvent(fl_display, ev.xclient.window, False, NoEventMask, &ev);
  XSync(fl_display, False);
  return true;
}

}  // namespace vclview
