/*
 * Implements fonts, string lists, component ownership and the base behaviour of controls, all as
 * plain models that work without a display. A setter stores its value and calls Changed, which
 * syncs the toolkit view if there is one. Messages enter through WndProc, where a windowed control
 * deals with keys, characters and focus and leaves the remaining mouse work to the base control.
 * Two trees coexist: owners free their components, while parents determine position, showing and
 * inherited fonts, and also free their children. Event handlers may delete the control that called
 * them, so dispatch asks IsLive before it touches members again.
 */
#include "platform/vcl/controls.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <typeinfo>
#include <unordered_set>

#include "platform/rtl/errors.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/view.h"

// ---- TFont -------------------------------------------------------------------

void TFont::SetHeight(int v) {
  height_ = v;
  int pixels = v < 0 ? -v : v;
  // Adding 48, half of 96, rounds to the nearest point: height -13 gives (13 * 72 + 48) / 96 = 10.
  // The sign is dropped only for this sum; height_ keeps it.
  size_ = (pixels * 72 + 48) / 96;
  changed();
}

// Copies the description but not OnChange, which belongs to the holder. The holder's hook still
// fires, once, after all fields are in place.
void TFont::Assign(const TFont& o) {
  name_ = o.name_;
  size_ = o.size_;
  style_ = o.style_;
  color_ = o.color_;
  height_ = o.height_;
  pitch_ = o.pitch_;
  charset_ = o.charset_;
  changed();
}

bool TFont::SameAs(const TFont& o) const {
  return name_ == o.name_ && size_ == o.size_ && style_ == o.style_ && color_ == o.color_ && height_ == o.height_ &&
         pitch_ == o.pitch_ && charset_ == o.charset_;
}

// ---- TStrings ----------------------------------------------------------------

const String& TStrings::Strings(int i) const {
  if (i < 0 || i >= Count()) throw EListError("List index out of bounds (" + std::to_string(i) + ")");
  return items_[size_t(i)].s;
}

void* TStrings::Objects(int i) const {
  if (i < 0 || i >= Count()) throw EListError("List index out of bounds (" + std::to_string(i) + ")");
  return items_[size_t(i)].obj;
}

void TStrings::SetString(int i, const String& s) {
  if (i < 0 || i >= Count()) throw EListError("List index out of bounds (" + std::to_string(i) + ")");
  items_[size_t(i)].s = s;
  changed();
}

int TStrings::AddObject(const String& s, void* obj) {
  items_.push_back({s, obj});
  changed();
  return Count() - 1;
}

void TStrings::Insert(int i, const String& s) {
  // Unlike the other index checks this one admits i == Count(), which appends.
  if (i < 0 || i > Count()) throw EListError("List index out of bounds (" + std::to_string(i) + ")");
  items_.insert(items_.begin() + i, Item{s, nullptr});
  changed();
}

void TStrings::Delete(int i) {
  if (i < 0 || i >= Count()) throw EListError("List index out of bounds (" + std::to_string(i) + ")");
  items_.erase(items_.begin() + i);
  changed();
}

void TStrings::Clear() {
  // Clearing an empty list is no change, so listeners hear nothing.
  if (items_.empty()) return;
  items_.clear();
  changed();
}

// Linear search; with duplicates the lowest index wins.
int TStrings::IndexOf(const String& s) const {
  for (int i = 0; i < Count(); ++i)
    if (SameText(items_[size_t(i)].s, s)) return i;
  return -1;
}

// Takes the strings and their object pointers. The pointers are shared with the source, and this
// list keeps its own OnChange and update nesting.
void TStrings::Assign(const TStrings& o) {
  items_ = o.items_;
  changed();
}

String TStrings::Text() const {
  std::string out;
  for (size_t i = 0; i < items_.size(); ++i) {
    // The separator goes between entries only, so the text has no trailing newline: "a" and "b"
    // give "a\nb".
    if (i) out += '\n';
    out += items_[i].s.str();
  }
  return String(out);
}

void TStrings::SetText(const String& text) {
  items_.clear();
  const std::string& t = text.str();
  size_t start = 0;
  // Stopping at the end of the text means a final newline adds no empty entry: "a\r\n\nb\n" gives
  // "a", "" and "b". Empty text leaves an empty list.
  while (start < t.size()) {
    size_t end = t.find('\n', start);
    if (end == std::string::npos) end = t.size();
    std::string line = t.substr(start, end - start);
    // Drops one carriage return, so CRLF and LF text split alike.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    items_.push_back({String(line), nullptr});
    start = end + 1;
  }
  changed();
}

void TStrings::EndUpdate() {
  // The first test ignores an EndUpdate without a matching BeginUpdate, so the count cannot go
  // negative. A bracket in which nothing changed ends silently.
  if (updates_ > 0 && --updates_ == 0 && pending_) {
    // Cleared before the call, so that edits the handler makes in a bracket of its own are
    // recorded afresh.
    pending_ = false;
    if (OnChange) OnChange();
  }
}

void TStrings::changed() {
  if (updates_ > 0) {
    pending_ = true;
    return;
  }
  if (OnChange) OnChange();
}

// "Open|Opens a file" gives "Open" here and "Opens a file" from GetLongHint; a hint without a bar
// serves as both.
String GetShortHint(const String& hint) {
  size_t bar = hint.str().find('|');
  return bar == std::string::npos ? hint : String(hint.str().substr(0, bar));
}

String GetLongHint(const String& hint) {
  size_t bar = hint.str().find('|');
  return bar == std::string::npos ? hint : String(hint.str().substr(bar + 1));
}

// ---- TComponent --------------------------------------------------------------

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {
  if (owner_) owner_->components_.push_back(this);
}

namespace {
// Names compare as SameText does.
std::string Name_Key(const String& name) {
  std::string key = name.str();
  for (char& c : key) c = char(std::tolower(static_cast<unsigned char>(c)));
  return key;
}
}  // namespace

TComponent::~TComponent() {
  // Owned components go first, newest first; each takes itself off our list.
  byName_.clear();
  // The list is read again on each pass because deleting one component may delete others owned
  // here, as a parent control does with its children.
  while (!components_.empty()) {
    TComponent* c = components_.back();
    // With the owner cleared and the entry popped, the component's destructor skips its own
    // unlinking and leaves this half-destroyed owner alone.
    c->owner_ = nullptr;
    components_.pop_back();
    delete c;
  }
  if (owner_) {
    auto& v = owner_->components_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    if (!name_.IsEmpty()) {
      auto it = owner_->byName_.find(Name_Key(name_));
      if (it != owner_->byName_.end() && it->second == this) owner_->byName_.erase(it);
    }
  }
}

void TComponent::SetName(const String& name) {
  if (name == name_) return;
  if (owner_ && !name.IsEmpty()) {
    TComponent* other = owner_->FindComponent(name);
    // Thrown before anything is modified, so a refused name leaves both the component and the
    // index as they were. Finding this component itself is allowed, as when only the case differs.
    if (other && other != this) throw Exception("A component named " + name.str() + " already exists");
  }
  if (owner_) {
    // The old key must go before the new one is stored: if both names fold to the same key, the
    // reverse order would erase the fresh entry.
    if (!name_.IsEmpty()) owner_->byName_.erase(Name_Key(name_));
    if (!name.IsEmpty()) owner_->byName_[Name_Key(name)] = this;
  }
  name_ = name;
}

// Looks only among directly owned components, not further down. Unnamed components are not in the
// index, so an empty name finds nothing.
TComponent* TComponent::FindComponent(const String& name) const {
  if (name.IsEmpty()) return nullptr;
  auto it = byName_.find(Name_Key(name));
  return it == byName_.end() ? nullptr : it->second;
}

String TComponent::ClassName() const {
  // typeid on the object gives its dynamic class, so derived classes need no override. If
  // demangling fails the raw name is used.
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string s = (status == 0 && plain) ? plain : mangled;
  // __cxa_demangle allocates its result with malloc, so it is released with free; a null pointer
  // is fine here.
  std::free(plain);
  size_t colon = s.rfind("::");
  if (colon != std::string::npos) s = s.substr(colon + 2);
  return String(s);
}

// ---- TControl ----------------------------------------------------------------

namespace {
// Never destroyed: the application object frees its forms during static
// destruction and still asks it.
std::unordered_set<const TControl*>& live_controls() {
  static auto* set = new std::unordered_set<const TControl*>;
  return *set;
}
}  // namespace

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  live_controls().insert(this);
  // A direct edit of the font ends the link to the parent's font. Code that copies the parent's
  // font must therefore take this hook off first and put it back afterwards.
  font_.OnChange = [this] { parentFont_ = false; fontChanged(); };
}

TControl::~TControl() {
  Application->controlGone(this);
  if (view_) vclview::DestroyView(this);
  if (parent_) {
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  // Removed last, so IsLive still answers true while controlGone and DestroyView run.
  live_controls().erase(this);
}

// Looks the address up in the set without dereferencing it, so it can be asked about a control
// that has already been deleted.
bool TControl::IsLive(const TControl* c) { return c && live_controls().count(c) != 0; }

void TControl::SetParent(TWinControl* p) {
  if (p == parent_) return;
  // Walks up from the new parent. A loop in the parent chain would make every upward walk here,
  // such as ParentForm or Showing, run forever.
  for (const TControl* a = p; a; a = a->parent_)
    if (a == this) throw Exception("A control cannot have itself or a child as parent");
  if (parent_) {
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  parent_ = p;
  if (parent_) parent_->children_.push_back(this);
  if (parentFont_ && parent_) {
    // Without its hook the copy does not count as a direct edit, so parentFont_ stays true;
    // fontChanged is then called by hand to sync and to reach the children.
    font_.OnChange = nullptr;
    font_.Assign(*parent_->Font());
    font_.OnChange = [this] { parentFont_ = false; fontChanged(); };
    fontChanged();
  }
  if (vclview::DisplayOpen()) vclview::Reparented(this);
}

TForm* TControl::ParentForm() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (auto* f = dynamic_cast<const TForm*>(c)) return const_cast<TForm*>(f);
  return nullptr;
}

void TControl::SetBounds(int l, int t, int w, int h) {
  // Clamped before the comparison, so asking for width -5 on a control of width 0 counts as no
  // change.
  w = std::max(0, w);
  h = std::max(0, h);
  if (l == left_ && t == top_ && w == width_ && h == height_) return;
  left_ = l;
  top_ = t;
  width_ = w;
  height_ = h;
  Changed();
}

void TControl::ClientOrigin(int& x, int& y) const {
  x = 0;
  y = 0;
  for (const TControl* c = this; c; c = c->parent_) {
    x += c->left_;
    y += c->top_;
    auto* f = dynamic_cast<const TForm*>(c);
    if (!f) continue;
    // Scrolling moves what a form contains, not the form itself. A button at (10, 20) on a
    // menuless top-level form at (100, 50) scrolled down by 30 gets (110, 40).
    if (c != this) {
      x -= f->HorzScrollBar().Position;
      y -= f->VertScrollBar().Position;
    }
    // A window's menu bar sits above its client area.
    if (f->Menu() && !f->Parent()) y += TForm::kMenuBarHeight;
  }
}

void TControl::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  Changed();
}

bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->parent_) {
    if (!c->visible_) return false;
    if (c->Kind() == ckTabSheet) {
      auto* sheet = static_cast<const TTabSheet*>(c);
      TPageControl* pc = sheet->PageControl();
      // A tab sheet hides its contents unless its tab is visible and it is the active page,
      // whatever its own visible flag says.
      if (!sheet->TabVisible() || !pc || pc->ActivePage() != sheet) return false;
    }
  }
  return true;
}

void TControl::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  Changed();
}

void TControl::SetCaption(const String& v) {
  if (v == caption_) return;
  caption_ = v;
  Changed();
}

void TControl::SetHint(const String& v) {
  hint_ = v;
  Changed();
}

// Turning this on copies the parent's font at once, or in SetParent if there is no parent yet.
// Turning it off keeps the current font.
void TControl::SetParentFont(bool v) {
  parentFont_ = v;
  if (v && parent_) {
    font_.OnChange = nullptr;
    font_.Assign(*parent_->Font());
    font_.OnChange = [this] { parentFont_ = false; fontChanged(); };
    fontChanged();
  }
}

void TControl::fontChanged() {
  Changed();
  if (auto* w = dynamic_cast<TWinControl*>(this)) {
    for (int i = 0; i < w->ControlCount(); ++i) {
      TControl* c = w->Controls(i);
      // A child with its own font ends the descent, so controls below it are not updated either.
      if (!c->parentFont_) continue;
      c->font_.OnChange = nullptr;
      c->font_.Assign(font_);
      c->font_.OnChange = [c] { c->parentFont_ = false; c->fontChanged(); };
      c->fontChanged();
    }
  }
}

void TControl::SetColor(TColor v) {
  if (v == color_) return;
  color_ = v;
  Changed();
}

void TControl::SetCursor(TCursor v) {
  cursor_ = v;
  Changed();
}

void TControl::Update() {
  if (view_) view_->Flush();
}

void TControl::BringToFront() {
  if (parent_) {
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    // The end of the child list is the front, which is also where SetParent puts a new child.
    v.push_back(this);
  }
  if (view_) view_->Raise();
}

void TControl::Changed() {
  if (view_) view_->Sync();
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

// Runs the handler directly and returns when it is done; no queue is involved.
void TControl::Perform(UINT message, WPARAM w, LPARAM l) {
  MSG m{HWND(this), message, w, l, 0};
  WndProc(m);
}

TShiftState MouseShiftState(WPARAM w) {
  TShiftState s;
  if (w & MK_SHIFT) s << ssShift;
  if (w & MK_CONTROL) s << ssCtrl;
  if (w & MK_LBUTTON) s << ssLeft;
  if (w & MK_RBUTTON) s << ssRight;
  if (w & MK_MBUTTON) s << ssMiddle;
  return s;
}

TShiftState KeyShiftState(LPARAM l) {
  TShiftState s;
  if (l & KF_SHIFT_BIT) s << ssShift;
  if (l & KF_CTRL_BIT) s << ssCtrl;
  if (l & KF_ALT_BIT) s << ssAlt;
  return s;
}

void TControl::WndProc(MSG& msg) {
  const int x = GET_X_LPARAM(msg.lParam), y = GET_Y_LPARAM(msg.lParam);
  TShiftState shift = MouseShiftState(msg.wParam);
  TMouseButton button = mbLeft;
  switch (msg.message) {
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK: button = mbRight; break;
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MBUTTONDBLCLK: button = mbMiddle; break;
    default: break;
  }
  switch (msg.message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (button == mbLeft) {
        // Only the left button arms a click. Capture is taken before the handler runs, since the
        // handler may delete the control.
        pressed_ = true;
        Application->SetCapture(this);
      }
      if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
      break;
    case WM_LBUTTONDBLCLK:
      // Stands for the second press: a press for the click logic as well.
      pressed_ = true;
      Application->SetCapture(this);
      if (OnMouseDown) OnMouseDown(this, mbLeft, shift << ssDouble, x, y);
      if (IsLive(this) && OnDblClick) OnDblClick(this);
      break;
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
      // The second press of a right or middle double click: a press marked double.
      if (OnMouseDown) OnMouseDown(this, button, shift << ssDouble, x, y);
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      // Saved before pressed_ is cleared, because the click is decided only after OnMouseUp. At
      // width 80, a release at x = 79 can click and one at x = 80 cannot.
      bool wasPressed = pressed_ && button == mbLeft;
      if (button == mbLeft) {
        pressed_ = false;
        if (Application->Capture() == this) Application->SetCapture(nullptr);
      }
      if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
      if (!IsLive(this)) return;
      // A click is a press and a release over the control.
      if (wasPressed && x >= 0 && y >= 0 && x < width_ && y < height_) UserClick();
      break;
    }
    case WM_MOUSEMOVE:
      Application->SetHintControl(this);
      if (OnMouseMove) OnMouseMove(this, shift, x, y);
      break;
    default:
      break;
  }
}

// ---- TWinControl -------------------------------------------------------------

TWinControl::~TWinControl() {
  // Children still here go with their parent, as in the VCL; each removes
  // itself from this list and from its owner's.
  while (!children_.empty()) delete children_.back();
}

bool TWinControl::ContainsControl(const TControl* c) const {
  for (; c; c = c->Parent())
    if (c == this) return true;
  return false;
}

void TWinControl::SetFocus() { Application->SetFocused(this); }

bool TWinControl::Focused() const { return Application->Focused() == this; }

void TWinControl::WndProc(MSG& msg) {
  TForm* form = ParentForm();
  // The form is left out for its own messages, otherwise its key handlers would run twice.
  bool preview = form && form != this && form->KeyPreview;
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
      WORD key = WORD(msg.wParam);
      TShiftState shift = KeyShiftState(msg.lParam);
      if (preview) {
        TKeyEvent& h = down ? form->OnKeyDown : form->OnKeyUp;
        // Handlers take the key by reference: a replaced key is what the control sees next, and
        // zero means the key is used up.
        if (h) h(form, key, shift);
        if (!IsLive(this)) return;
      }
      TKeyEvent& own = down ? OnKeyDown : OnKeyUp;
      if (key && own) own(this, key, shift);
      if (!IsLive(this)) return;
      if (key == 0) {
        Application->ConsumeInput();
        return;
      }
      if (down) {
        // The model acts on the key only when no native widget is going to handle the same input.
        if (!Application->NativeFollows()) KeyDownDefault(key, shift);
        // Enter and Esc reach the form's default and cancel buttons (a memo one types into keeps Enter).
        if (((key == VK_RETURN && !KeepsReturn()) || key == VK_ESCAPE) && form && form != this && IsLive(this) &&
            IsLive(form))
          static_cast<TWinControl*>(form)->KeyDownDefault(key, shift);
      }
      return;
    }
    case WM_CHAR: {
      char key = char(msg.wParam);
      // Kept to tell a replaced character from an untouched one. If a handler turns 'a' into 'A',
      // the original input is consumed and KeyChar receives 'A'.
      const char typed = key;
      if (preview && form->OnKeyPress) {
        form->OnKeyPress(form, key);
        if (!IsLive(this)) return;
      }
      if (key && OnKeyPress) OnKeyPress(this, key);
      if (!IsLive(this)) return;
      if (key == 0) {
        Application->ConsumeInput();
      } else if (key != typed) {
        Application->ConsumeInput();  // the handler put another character in
        KeyChar(key);
      } else if (!Application->NativeFollows()) {
        KeyChar(key);
      }
      return;
    }
    case WM_LBUTTONDOWN: {
      TControlKind k = Kind();
      // Focus moves before OnMouseDown runs. Container kinds are skipped, so clicking their
      // background leaves the focus where it was.
      if (TabStop && k != ckForm && k != ckPanel && k != ckGroupBox && k != ckTabSheet && k != ckStatusBar)
        SetFocus();
      if (!IsLive(this)) return;
      break;
    }
    default:
      break;
  }
  // Key and character messages have returned by now; mouse and other messages get the base
  // handling.
  TControl::WndProc(msg);
}
