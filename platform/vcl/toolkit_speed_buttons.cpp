// Speed buttons, image lists, trees and lists of items with their in-place
// editor, the OpenGL host panel, and the making of a control's widgets.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Tree.H>
#include <FL/Fl_Tree_Item.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gl/gl_panel.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"
#include "platform/vcl/glhost.h"
#include "platform/vcl/toolkit_widgets.h"
#include "platform/vcl/view.h"

namespace vclview {
using namespace tk;

namespace {

// A speed button that shows only its standard word (a picture button
// without its picture) keeps its edges when flat: flat, it reads as text.
bool shows_standard_word(TSpeedButton* b) {
  return b->Caption().IsEmpty() && b->Glyph().Empty() && ButtonKindOf(b->Name()) != bkCustom;
}

// Paints a speed button from the model's state at the time of drawing. The picture alone is kept
// here, and setGlyph has to be called again when it changes.
class SpeedBox : public Fl_Widget {
public:
  explicit SpeedBox(TSpeedButton* b) : Fl_Widget(0, 0, 1, 1), b_(b) {}
  void setGlyph(const TGlyph& g) {
    // The images go before the vectors are assigned, because an Fl_RGB_Image made from an array
    // points at those pixels and does not copy them. An empty glyph leaves both images null, and
    // draw then shows the text alone.
    img_.reset();
    grey_.reset();
    if (g.Empty()) return;
    rgba_ = g.Rgba;
    greyRgba_ = g.Greyed;
    img_ = std::make_unique<Fl_RGB_Image>(rgba_.data(), g.Width, g.Height, 4);
    if (!greyRgba_.empty()) grey_ = std::make_unique<Fl_RGB_Image>(greyRgba_.data(), g.Width, g.Height, 4);
  }
  void draw() override {
    bool pressed = b_->ShowsPressed();
    const bool flat = b_->Flat() && !shows_standard_word(b_);
    Fl_Boxtype bt = flat ? (pressed ? FL_THIN_DOWN_BOX : FL_FLAT_BOX) : (pressed ? FL_DOWN_BOX : FL_UP_BOX);
    Fl_Color bg = b_->Down() ? fl_lighter(FL_BACKGROUND_COLOR) : FL_BACKGROUND_COLOR;
    draw_box(bt, x(), y(), w(), h(), bg);
    int off = pressed ? 1 : 0;
    // An inactive button without a greyed picture falls back to the normal one.
    Fl_RGB_Image* pic = active_r() ? img_.get() : (grey_ ? grey_.get() : img_.get());
    const char* text = label() ? label() : "";
    fl_font(labelfont(), labelsize());
    int tw = *text ? int(fl_width(text)) : 0;
    int pw = pic ? pic->w() : 0;
    int gap = (pw && tw) ? 4 : 0;
    // Picture, gap and text are centred as one block. With w 100, a picture of 16 and text of 40
    // the gap is 4, so the block starts 20 pixels in, or 21 when pressed.
    int left = x() + (w() - pw - gap - tw) / 2 + off;
    // A picture as tall as the button may cover its edge.
    fl_push_clip(x(), y(), w(), h());
    if (pic) pic->draw(left, y() + (h() - pic->h()) / 2 + off);
    if (tw) {
      fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
      // The final 0 turns symbol drawing off, so an @ in a caption is drawn as a plain character.
      fl_draw(text, left + pw + gap, y() + off, tw + 2, h(), FL_ALIGN_LEFT | FL_ALIGN_INSIDE, nullptr, 0);
    }
    fl_pop_clip();
  }

private:
  TSpeedButton* b_;
  // These hold the pixels that img_ and grey_ point at. They are declared first so that they are
  // destroyed after the images, and they must not be resized while an image exists.
  std::vector<uint8_t> rgba_, greyRgba_;
  std::unique_ptr<Fl_RGB_Image> img_, grey_;
};

class SpeedButtonView : public WidgetView {
public:
  explicit SpeedButtonView(TSpeedButton* b) : WidgetView(b, new SpeedBox(b)) {}
  // The constructor made w_ as a SpeedBox and c_ as a TSpeedButton, which is what both casts rely
  // on.
  void syncState() override { static_cast<SpeedBox*>(w_)->setGlyph(static_cast<TSpeedButton*>(c_)->Glyph()); }
};

// Pictures of an image list as toolkit images. Each keeps its own copy of
// the pixels, and the pictures are made again when the list's pixels differ
// from the copies: a list made later at a freed list's address must not show
// (or read) the old one's pictures.
struct TListImageCopy {
  std::vector<uint8_t> pixels;
  std::unique_ptr<Fl_RGB_Image> image;
};

// The cache owns the picture, and callers must not delete it. A pointer stays good until the
// list's pixels change and a later call makes the pictures again. A null list or an index out of
// range, such as -1 for no state picture, gives null.
Fl_RGB_Image* list_image(TImageList* list, int index) {
  static std::unordered_map<const TImageList*, std::vector<TListImageCopy>> cache;
  if (!list || index < 0 || index >= list->Count()) return nullptr;
  auto& v = cache[list];
  // A different count is enough to rebuild. The pixel comparison runs only when the counts agree,
  // which also keeps list->Image(i) within range.
  bool same = int(v.size()) == list->Count();
  for (size_t i = 0; same && i < v.size(); ++i) same = v[i].pixels == list->Image(int(i));
  if (!same) {
    v.clear();
    for (int i = 0; i < list->Count(); ++i) {
      TListImageCopy c;
      c.pixels = list->Image(i);
      c.image = std::make_unique<Fl_RGB_Image>(c.pixels.data(), list->Width, list->Height, 4);
      // Moving the vector hands over its buffer, so the address the image took from c.pixels stays
      // right, also when v grows.
      v.push_back(std::move(c));
    }
  }
  return v[size_t(index)].image.get();
}
}  // namespace

namespace tk {

bool is_in_place_edit(Fl_Widget* w) { return dynamic_cast<InPlaceEdit*>(w) != nullptr; }
}  // namespace tk

namespace {

// Trees and lists on screen: the model takes clicks and keys; the widget
// keeps its scroll bars and the wheel.
bool on_bar(Fl_Widget* bar) { return bar && bar->visible() && Fl::event_inside(bar); }

// Refuses the mouse and keys by returning 0, so that the toolkit offers them elsewhere. Other
// events, the wheel among them, still reach Fl_Tree.
class TreeWidget : public Fl_Tree {
public:
  TreeWidget() : Fl_Tree(0, 0, 1, 1) {}
  int handle(int e) override {
    if (e == FL_PUSH || e == FL_DRAG || e == FL_RELEASE) {
      // The test of Fl::pushed() keeps a scroll drag going once the pointer has slid off the bar.
      if (!on_bar(_vscroll) && Fl::pushed() != _vscroll) return 0;
    } else if (e == FL_KEYBOARD) {
      return 0;
    }
    return Fl_Tree::handle(e);
  }
};

class TreeView : public WidgetView {
public:
  // Fl_Tree is a group and becomes the current one when constructed. Ending it and clearing the
  // current group keeps widgets made later from landing inside it.
  explicit TreeView(TTreeView* t) : WidgetView(t, new TreeWidget) {
    tree()->end();
    // The toolkit's root is hidden because the model has no such node; first-level nodes hang
    // under it.
    tree()->showroot(0);
    tree()->selectmode(FL_TREE_SELECT_SINGLE);
    Fl_Group::current(nullptr);
  }
  // The editor is a child of the window, not of the tree, so it would outlive the tree if it were
  // not dropped here.
  ~TreeView() override { dropEditor(); }
  Fl_Tree* tree() const { return static_cast<Fl_Tree*>(w_); }
  bool showsCaption() const override { return false; }
  void syncState() override {
    auto* t = static_cast<TTreeView*>(c_);
    Fl_Font face = fl_face(*t->Font());
    int px = fl_px(*t->Font());
    if (face != tree()->item_labelfont() || px != tree()->item_labelsize()) {
      tree()->item_labelfont(face);
      tree()->item_labelsize(px);
      // Items take their font when they are made, so a new font or size needs a rebuild even when
      // the model's version has not moved.
      built_ = ~uint64_t(0);
    }
    if (t->Items()->Version() != built_) rebuild(t);
    tree()->connectorwidth(std::max(8, t->Indent()));
    tree()->connectorstyle(t->ShowLines() ? FL_TREE_CONNECTOR_DOTTED : FL_TREE_CONNECTOR_NONE);
    if (!t->ShowButtons()) {
      tree()->openicon(nullptr);
      tree()->showcollapse(0);
    } else {
      tree()->showcollapse(1);
    }
    Fl_Tree_Item* sel = nullptr;
    for (auto& [node, item] : items_)
      if (node == t->Selected()) sel = item;
    // The 0 asks for no callback: the selection comes from the model and need not be reported back
    // to it.
    if (sel) tree()->select_only(sel, 0);
    else tree()->deselect_all(nullptr, 0);
    syncEditor(t);
  }
  // Takes x and y relative to the widget. False means the widget cannot answer at present; true
  // means what and hit are set, even when no row was met.
  bool HitTest(int x, int y, void*& what, unsigned& hit) const override {
    auto* t = static_cast<TTreeView*>(c_);
    // Item places are known once the tree has been drawn.
    Fl_Tree_Item* first = tree()->root() ? tree()->next(tree()->root()) : nullptr;
    // The version test matters because the items carry node pointers. After a change in the model,
    // and until the next rebuild, such a pointer may belong to a node that is gone.
    if (!w_->visible_r() || !first || first->h() <= 0 || t->Items()->Version() != built_) return false;
    int wx = w_->x() + x, wy = w_->y() + y;
    what = nullptr;
    for (Fl_Tree_Item* i = tree()->first(); i; i = tree()->next(i)) {
      if (i == tree()->root() || !i->visible_r()) continue;
      if (wy < i->y() || wy >= i->y() + i->h()) continue;
      // Set for the whole row, so a hit on the indent or to the right of the text names the node
      // as well.
      what = i->user_data();
      int iconW = i->usericon() ? i->usericon()->w() : 0;
      int iconLeft = stateLeft(i);
      int textLeft = textLeftOf(i);
      if (wx < iconLeft) {
        // The button zone begins 16 pixels left of the picture's margin. With iconLeft 60 and a
        // margin of 3 it covers 41 to 59, and what lies further left is indent.
        bool button = t->ShowButtons() && i->has_children() && wx >= iconLeft - tree()->usericonmarginleft() - 16;
        hit = button ? htOnButton : htOnIndent;
      } else if (wx < textLeft) {
        // Without a picture this strip is just the space before the text and counts as label.
        hit = iconW ? (htOnItem | htOnStateIcon) : (htOnItem | htOnLabel);
      } else if (wx < textLeft + std::max(textWidth(i), 8)) {
        hit = htOnItem | htOnLabel;
      } else {
        hit = htOnRight;
      }
      return true;
    }
    hit = htNowhere;
    return true;
  }

private:
  // Where the state picture and the text are drawn. Before the toolkit's
  // 1.3.3 ABI an item's label_x() is the left of its whole background, the
  // picture included; from it on, label_x() is past the picture.
  int stateLeft(Fl_Tree_Item* i) const {
    int iconW = i->usericon() ? i->usericon()->w() : 0;
#if FLTK_ABI_VERSION >= 10303
    // Steps back over the margin and the picture: label_x 50, margin 3 and a picture of 16 give
    // 31.
    return i->label_x() - tree()->labelmarginleft() - iconW;
#else
    return i->label_x() + (iconW ? tree()->usericonmarginleft() : 0);
#endif
  }
  int textLeftOf(Fl_Tree_Item* i) const {
#if FLTK_ABI_VERSION >= 10303
    return i->label_x();
#else
    int iconW = i->usericon() ? i->usericon()->w() : 0;
    return stateLeft(i) + iconW + tree()->labelmarginleft();
#endif
  }
  int textWidth(Fl_Tree_Item* i) const {
#if FLTK_ABI_VERSION >= 10303
    return i->label_w();
#else
    // Here the width counts from label_x(), so the part before the text comes off: label_x 40,
    // text at 62 and label_w 100 leave 78.
    return i->label_w() - (textLeftOf(i) - i->label_x());
#endif
  }
  // Throws away the toolkit's items and makes them again from the nodes, filling items_ as it
  // goes. The selection is not restored here; syncState sets it afterwards.
  void rebuild(TTreeView* t) {
    built_ = t->Items()->Version();
    if (tree()->root()) tree()->clear_children(tree()->root());
    items_.clear();
    for (TTreeNode* n = t->Items()->GetFirstNode(); n; n = n->GetNext()) {
      Fl_Tree_Item* parent = tree()->root();
      if (n->Parent()) {
        // A child finds its place through its parent's entry, so the parent must have been visited
        // earlier. If the parent has no item, the child is skipped too.
        auto p = items_.find(n->Parent());
        parent = p == items_.end() ? nullptr : p->second;
      }
      if (!parent) continue;
      Fl_Tree_Item* it = tree()->add(parent, n->Text().c_str());
      if (!it) continue;
      it->label(n->Text().c_str());
      // The way back from item to node, used by HitTest.
      it->user_data(n);
      it->usericon(n->StateIndex() >= 0 ? list_image(t->StateImages, n->StateIndex()) : nullptr);
      items_[n] = it;
    }
    for (auto& [node, item] : items_) node->Expanded() ? item->open() : item->close();
    tree()->redraw();
  }
  // Brings the editor in line with the model's editing state. An editor that is already open is
  // left alone, so repeated syncs do not overwrite what has been typed.
  void syncEditor(TTreeView* t) {
    if (!t->IsEditing()) {
      dropEditor();
      return;
    }
    if (editor_) return;
    auto found = items_.find(t->EditingNode());
    if (found == items_.end()) return;
    Fl_Tree_Item* it = found->second;
    Fl_Window* win = w_->window();
    // Without a window there is nowhere to put the editor; a later sync tries again.
    if (!win) return;
    TTreeView* model = t;
    editor_ = new InPlaceEdit([this, model](const char* text, bool cancel) {
      // Cleared before EndEdit, since ending the edit can lead to another sync, and dropEditor
      // must not then delete this editor. The model is checked because it may have been freed
      // while the editor was open.
      editor_ = nullptr;
      if (TControl::IsLive(model)) model->EndEdit(text, cancel);
    });
    int left = textLeftOf(it);
    // Reaches to 2 pixels short of the tree's right edge, but is at least 80 wide. For a tree at x
    // 10 and 200 wide, text at 100 gives 108, and text at 180 gives 80 instead of 28.
    editor_->resize(left, it->y(), std::max(80, w_->x() + w_->w() - left - 2), it->h());
    editor_->value(t->EditingNode()->Text().c_str());
    editor_->textfont(fl_face(*t->Font()));
    editor_->textsize(fl_px(*t->Font()));
    win->add(editor_);
    Fl_Group::current(nullptr);
    editor_->take_focus();
    // Cursor at the start and mark at the end select the whole text, so typing replaces it.
    editor_->position(0, editor_->size());
    win->redraw();
  }
  void dropEditor() {
    if (!editor_) return;
    editor_->active_ = false;
    // The toolkit deletes the widget later, from its event loop, so an editor that is still
    // handling an event is not destroyed under its own feet.
    Fl::delete_widget(editor_);
    editor_ = nullptr;
  }
  // All bits set stands for nothing built yet and makes the first syncState build the items.
  uint64_t built_ = ~uint64_t(0);
  std::unordered_map<TTreeNode*, Fl_Tree_Item*> items_;
  InPlaceEdit* editor_ = nullptr;
};

class ItemBrowser : public Fl_Hold_Browser {
public:
  ItemBrowser() : Fl_Hold_Browser(0, 0, 1, 1) {}
  int handle(int e) override {
    if (e == FL_PUSH || e == FL_DRAG || e == FL_RELEASE) {
      if (!on_bar(&scrollbar) && !on_bar(&hscrollbar) && Fl::pushed() != &scrollbar && Fl::pushed() != &hscrollbar)
        return 0;
    } else if (e == FL_KEYBOARD) {
      return 0;
    }
    return Fl_Hold_Browser::handle(e);
  }
  // Takes a y in window coordinates. Browser lines count from 1 and model rows from 0, and -1
  // means there is no line there.
  int lineAt(int wy) {
    void* it = find_item(wy);
    return it ? lineno(it) - 1 : -1;
  }
  // Adds up heights from the first line on show: with Y 20 and lines of 18, the third one gives
  // 56. A line scrolled above the top or lying below the bottom gives -1.
  int lineTop(int index) {
    void* it = find_line(index + 1);
    if (!it) return -1;
    int X, Y, W, H;
    bbox(X, Y, W, H);
    for (void* i = top(); i && Y < y() + h(); i = item_next(i)) {
      if (i == it) return Y;
      Y += item_height(i);
    }
    return -1;
  }
};

class ListItemsView : public WidgetView {
public:
  explicit ListItemsView(TListView* lv) : WidgetView(lv, new ItemBrowser) {
    browser()->end();
    // No format character, so an @ in a caption stays text.
    browser()->format_char(0);
    Fl_Group::current(nullptr);
  }
  ~ListItemsView() override {
    if (editor_) {
      editor_->active_ = false;
      Fl::delete_widget(editor_);
    }
  }
  ItemBrowser* browser() const { return static_cast<ItemBrowser*>(w_); }
  bool showsCaption() const override { return false; }
  void syncState() override {
    auto* lv = static_cast<TListView*>(c_);
    ItemBrowser* b = browser();
    // Lines are made again only when the list's version moves; font, selection and editor are
    // brought up to date at each sync.
    if (lv->Items()->Version() != built_) {
      built_ = lv->Items()->Version();
      b->clear();
      for (int i = 0; i < lv->Items()->Count(); ++i) {
        TListItem* it = lv->Items()->Item(i);
        b->add(it->Caption().c_str(), it);
        if (Fl_RGB_Image* img = list_image(lv->StateImages, it->StateIndex())) b->icon(i + 1, img);
      }
    }
    b->textfont(fl_face(*lv->Font()));
    b->textsize(fl_px(*lv->Font()));
    b->value(lv->ItemIndex() + 1);
    if (!lv->IsEditing() && editor_) {
      editor_->active_ = false;
      Fl::delete_widget(editor_);
      editor_ = nullptr;
    } else if (lv->IsEditing() && !editor_ && w_->window()) {
      int index = lv->EditingItem()->Index();
      int top = b->lineTop(index);
      // The row is scrolled out of view, so no editor is made now; a later sync looks again.
      if (top < 0) return;
      TListView* model = lv;
      editor_ = new InPlaceEdit([this, model](const char* text, bool cancel) {
        // Forgotten first, so that a sync started by EndEdit does not delete it again.
        editor_ = nullptr;
        if (TControl::IsLive(model)) model->EndEdit(text, cancel);
      });
      int left = w_->x() + lv->EditingItem()->Position().x + 4;
      editor_->resize(left, top, std::max(80, w_->x() + w_->w() - left - 4), TListView::RowHeight + 2);
      editor_->value(lv->EditingItem()->Caption().c_str());
      editor_->textfont(fl_face(*lv->Font()));
      editor_->textsize(fl_px(*lv->Font()));
      w_->window()->add(editor_);
      Fl_Group::current(nullptr);
      editor_->take_focus();
    }
  }
  // True says that the widget answered, even when row is -1 for a place below the last line.
  bool RowAt(int y, int& row) const override {
    row = browser()->lineAt(w_->y() + y);
    return true;
  }

private:
  uint64_t built_ = ~uint64_t(0);
  InPlaceEdit* editor_ = nullptr;
};

// The kinds built in this file come first, then those make_widget_view knows. A plain box stands
// in for the rest, so that realize gets a view for each control.
WidgetView* make_view(TControl* c) {
  switch (c->Kind()) {
    case ckSpeedButton: return new SpeedButtonView(static_cast<TSpeedButton*>(c));
    case ckTreeView: return new TreeView(static_cast<TTreeView*>(c));
    case ckListView: return new ListItemsView(static_cast<TListView*>(c));
    case ckGLPanel:
      return new GLHostView(static_cast<TGLHostPanel*>(c), std::make_unique<TGLPanel>(nullptr, 0, 0, 1, 1));
    default: break;
  }
  if (WidgetView* v = make_widget_view(c)) return v;
  return new WidgetView(c, new Fl_Box(0, 0, 1, 1));
}
}  // namespace

namespace tk {

Fl_Group* container_of(TControl* c) {
  auto* v = dynamic_cast<WidgetView*>(c ? c->View() : nullptr);
  if (!v) return nullptr;
  // The cast is unchecked, so a kind may be listed here only if its view's widget is an Fl_Group.
  // Tree widgets are groups as well, but are left out because child controls do not go inside
  // them.
  switch (c->Kind()) {
    case ckForm: case ckPanel: case ckGroupBox: case ckTabSheet: case ckPageControl: case ckStatusBar:
      return static_cast<Fl_Group*>(v->widget());
    default:
      return nullptr;
  }
}

// Makes widgets for c and everything below it, inside the parent's group.
void realize(TControl* c) {
  // A control that has a view keeps it and is merely synced, so realize can run again after
  // controls were added. Parents come before their children, because container_of needs the
  // parent's view.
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
  // Makes nothing: a control without a view ends the walk for its whole branch.
  if (!c->View()) return;
  c->View()->Sync();
  if (auto* w = dynamic_cast<TWinControl*>(c))
    for (int i = 0; i < w->ControlCount(); ++i) sync_tree(w->Controls(i));
}

// Children go in ahead of their parent: a form with a panel that holds a button gives button,
// panel, form. A control without a view is left out, but its children are still visited.
void collect_views(TControl* c, std::vector<TControl*>& out) {
  if (auto* w = dynamic_cast<TWinControl*>(c))
    for (int i = 0; i < w->ControlCount(); ++i) collect_views(w->Controls(i), out);
  if (c->View()) out.push_back(c);
}
}  // namespace tk

}  // namespace vclview
