/*
 * Changes the state of the standard controls and turns user input into the same state changes.
 * Setters store the new value first and run Click() or OnChange afterwards, so a handler sees the
 * finished state. User picks arrive as CN_SELECT with an index or position in wParam; each WndProc
 * here handles that message and passes the rest to its base class. Text changes in edits go
 * through setTextQuiet, which the memo extends to keep its lines equal to its text. Tab sheets
 * report a change of parent or visibility to their page control through PagesChanged, which
 * chooses the page to show and lays the pages out again.
 */
#include "platform/vcl/stdctrls.h"

#include <algorithm>

#include "platform/vcl/fontmetrics.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/view.h"

namespace {

bool is_mouse(UINT m) { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; }
bool is_key(UINT m) { return m >= WM_KEYFIRST && m <= WM_KEYLAST; }

// Byte length of the UTF-8 sequence that ends at pos (pos > 0).
size_t utf8_back(const std::string& s, size_t pos) {
  // Steps back over continuation bytes (10xxxxxx) until a lead byte or the start of the string:
  // for "aé" with pos 3 the last byte is a continuation, so the result is 2. The n < pos test
  // keeps the index from going below 0.
  size_t n = 1;
  while (n < pos && (static_cast<unsigned char>(s[pos - n]) & 0xC0) == 0x80) ++n;
  return n;
}

// Counts characters, not bytes, by skipping continuation bytes: "aé" is 3 bytes and gives 2.
size_t utf8_count(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

// ---- text metrics ------------------------------------------------------------

int TextWidth(TFont& font, const String& text) {
  if (vclview::DisplayOpen()) return vclview::MeasureText(font, text.c_str());
  return FaceTextWidth(FaceOf(font), text.str());
}

int TextHeight(TFont& font) {
  if (vclview::DisplayOpen()) return vclview::FontHeight(font);
  return FaceLineHeight(FaceOf(font));
}

// ---- TLabel ------------------------------------------------------------------

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner) {
  SetBounds(0, 0, 32, 13);
  // With no colour of its own the label does not start with a fill.
  SetColor(clNone);
}

void TLabel::SetCaption(const String& v) {
  if (v == Caption()) return;
  TControl::SetCaption(v);
  AdjustBounds();
}

void TLabel::fontChanged() {
  TControl::fontChanged();
  AdjustBounds();
}

void TLabel::SetAutoSize(bool v) {
  autoSize_ = v;
  AdjustBounds();
}

void TLabel::SetWordWrap(bool v) {
  wordWrap_ = v;
  AdjustBounds();
}

// Splits the caption at newlines, then wraps each paragraph if word wrap is on. An empty caption
// still gives one empty line, and a trailing newline adds one, so an auto-sized label keeps at
// least one line of height.
std::vector<String> TLabel::WrappedLines() const {
  std::vector<String> out;
  TFont font;
  // Font() is not const, so the const is cast away just to copy the font; measuring then works on
  // the copy.
  font.Assign(*const_cast<TLabel*>(this)->Font());
  const std::string& text = Caption().str();
  size_t start = 0;
  do {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string para = text.substr(start, end - start);
    if (!wordWrap_) {
      out.push_back(String(para));
    } else {
      // Greedy: words go on the line while they fit; a word never breaks.
      std::string line;
      size_t i = 0;
      bool any = false;
      // The <= lets an empty paragraph through once, so a blank line between two newlines keeps
      // its place in wrapped text.
      while (i <= para.size()) {
        size_t sp = para.find(' ', i);
        if (sp == std::string::npos) sp = para.size();
        std::string word = para.substr(i, sp - i);
        std::string trial = line.empty() ? word : line + " " + word;
        // An empty line takes its word whatever the width. At width 50, "aa bbbb" with "aa" 20
        // wide and the whole 55 wide gives two lines; a single word 70 wide stays on one line and
        // sticks out.
        if (!line.empty() && TextWidth(font, String(trial)) > Width()) {
          out.push_back(String(line));
          line = word;
        } else {
          line = trial;
        }
        any = true;
        i = sp + 1;
      }
      if (any) out.push_back(String(line));
    }
    // Skips the newline. At the end of the text start becomes size + 1, which ends the loop.
    start = end + 1;
  } while (start <= text.size());
  return out;
}

void TLabel::AdjustBounds() {
  if (!autoSize_) {
    Changed();
    return;
  }
  TFont& font = *Font();
  std::vector<String> lines = WrappedLines();
  int widest = 0;
  for (const String& l : lines) widest = std::max(widest, TextWidth(font, l));
  if (wordWrap_) {
    // A word longer than the width widens the label.
    for (const String& l : lines)
      if (l.str().find(' ') == std::string::npos) widest = std::max(widest, TextWidth(font, l));
    // A wrapped label grows but never shrinks in width, since the current width is what the text
    // wraps to. With width 50 and a longest word of 70 it becomes 70.
    int w = std::max(Width(), widest);
    // Lines as they fall at the final width, so the height matches them.
    SetBounds(Left(), Top(), w, Height());
    // Short words that were split at the old width may now share a line, so the count from the
    // first layout could be too high.
    lines = WrappedLines();
    SetBounds(Left(), Top(), w, int(lines.size()) * TextHeight(font));
  } else {
    SetBounds(Left(), Top(), widest, int(lines.size()) * TextHeight(font));
  }
  Changed();
}

// ---- TEdit / TMemo -----------------------------------------------------------

void TEdit::SetCaption(const String& v) {
  // Cleared before the comparison, so setting the same text again still marks the edit as
  // unmodified.
  modified_ = false;
  if (v == Caption()) return;
  setTextQuiet(v);
  if (OnChange) OnChange(this);
}

void TEdit::setTextQuiet(const String& v) {
  // The caret goes to the end and the selection is dropped. Callers that want the caret elsewhere
  // must set selStart_ after this call, as insertText and KeyChar do.
  selStart_ = v.Length();
  selLength_ = 0;
  TControl::SetCaption(v);
}

void TEdit::SetSelStart(int v) {
  // Positions are byte offsets into the UTF-8 text, from 0 to its length.
  selStart_ = std::clamp(v, 0, Caption().Length());
  selLength_ = 0;
}

void TEdit::SelectAll() {
  selStart_ = 0;
  selLength_ = Caption().Length();
}

// Takes the text as given, with no check of maxLength_ or readOnly_. Equal text is ignored, so an
// echo of what is already stored neither sets modified_ nor runs OnChange.
void TEdit::UserTextChanged(const String& text) {
  if (text == Caption()) return;
  modified_ = true;
  setTextQuiet(text);
  if (OnChange) OnChange(this);
}

void TEdit::insertText(const std::string& s) {
  std::string t = Caption().str();
  // The selection is cut to the text before use, so a and a + n stay inside the string for
  // replace.
  size_t a = std::min(size_t(selStart_), t.size());
  size_t n = std::min(size_t(selLength_), t.size() - a);
  // The limit applies to the length after replacement, in characters: with a limit of 5, a
  // 5-character text and 2 selected, inserting 2 fits. Text that does not fit is refused whole,
  // and a limit of 0 means none.
  if (maxLength_ > 0 && int(utf8_count(t) - utf8_count(t.substr(a, n)) + utf8_count(s)) > maxLength_) return;
  t.replace(a, n, s);
  modified_ = true;
  setTextQuiet(String(t));
  selStart_ = int(a + s.size());
  if (OnChange) OnChange(this);
}

void TEdit::KeyChar(char c) {
  if (readOnly_) return;
  // Backspace removes the selection if there is one, else the whole character before the caret.
  // After "é" (2 bytes, a = 2) n becomes 2 and a becomes 0, so no half character is left. At the
  // start of the text nothing happens.
  if (c == 8) {
    std::string t = Caption().str();
    size_t a = std::min(size_t(selStart_), t.size());
    size_t n = std::min(size_t(selLength_), t.size() - a);
    if (n == 0) {
      if (a == 0) return;
      n = utf8_back(t, a);
      a -= n;
    }
    t.erase(a, n);
    modified_ = true;
    setTextQuiet(String(t));
    selStart_ = int(a);
    if (OnChange) OnChange(this);
    return;
  }
  // The cast matters where char is signed: bytes from 0x80 up would be negative and be dropped as
  // control characters.
  if (static_cast<unsigned char>(c) < 32) return;
  insertText(std::string(1, c));
}

bool TEdit::NativeInput(UINT message) const { return is_mouse(message) || is_key(message); }

TMemo::TMemo(TComponent* AOwner) : TEdit(AOwner) {
  SetBounds(0, 0, 185, 89);
  // Edits made through Lines() are copied into the caption. The TEdit version is called by name
  // because the memo's own would write the text back into the lines being changed. OnChange runs
  // after syncing_ is cleared, so a handler may change the memo again.
  lines_.OnChange = [this] {
    if (syncing_) return;
    syncing_ = true;
    TEdit::setTextQuiet(lines_.Text());
    syncing_ = false;
    if (OnChange) OnChange(this);
  };
}

void TMemo::setTextQuiet(const String& v) {
  TEdit::setTextQuiet(v);
  // Set when the change came from the lines themselves; they already hold the text.
  if (syncing_) return;
  // The flag keeps the lines' own change callback from storing the text a second time and running
  // OnChange, which this method must not do.
  syncing_ = true;
  lines_.SetText(v);
  syncing_ = false;
}

void TMemo::KeyChar(char c) {
  // Enter would be dropped as a control character by TEdit::KeyChar, so it becomes a newline here.
  // A read-only memo falls through and ignores it.
  if (c == 13 && !ReadOnly()) {
    insertText("\n");
    return;
  }
  TEdit::KeyChar(c);
}

// ---- buttons -----------------------------------------------------------------

namespace {
struct TStandardButton {
  TButtonKind kind;
  const char* caption;
};
// Both lookups below search this table, so a new standard button needs one entry here.
constexpr TStandardButton kStandardButtons[] = {{bkOK, "OK"},     {bkCancel, "Cancel"}, {bkClose, "Close"},
                                                {bkHelp, "Help"}, {bkYes, "Yes"},       {bkNo, "No"}};
}  // namespace

TButtonKind ButtonKindOf(const String& name) {
  for (const TStandardButton& b : kStandardButtons)
    if (SameText(name, b.caption)) return b.kind;
  return bkCustom;
}

const char* StandardCaption(TButtonKind kind) {
  for (const TStandardButton& b : kStandardButtons)
    if (b.kind == kind) return b.caption;
  return "";
}

void TButton::Click() {
  // The form's result is set before the inherited click, so code run by that click can still
  // change it.
  if (ModalResult != mrNone)
    if (TForm* f = ParentForm()) f->SetModalResult(ModalResult);
  TWinControl::Click();
}

void TCaptionedBox::SetAutoSize(bool v) {
  autoSize_ = v;
  fit();
}

void TCaptionedBox::SetCaption(const String& v) {
  TWinControl::SetCaption(v);
  fit();
}

void TCaptionedBox::fontChanged() {
  TWinControl::fontChanged();
  fit();
}

// The box is as tall as the font's pixel size, 4 pixels before the caption
// (as the toolkit draws it), and one pixel spare.
void TCaptionedBox::fit() {
  if (!autoSize_) return;
  TFont& font = *Font();
  // Only the width is fitted. With a font of 13 pixels and a caption 40 wide the box becomes 13 +
  // 4 + 40 + 1 = 58.
  SetWidth(FaceOf(font).px + 4 + TextWidth(font, Caption()) + 1);
}

void TCheckBox::SetChecked(bool v) {
  // Stops a handler that sets the same state again from recursing through Click().
  if (v == checked_) return;
  checked_ = v;
  Changed();
  Click();
}

void TRadioButton::SetChecked(bool v) {
  if (v == checked_) return;
  checked_ = v;
  // Siblings are cleared before this button's Click(), so its handler finds just one checked.
  // Unchecking a button picks no other and runs no click, which can leave the group with none.
  if (v && Parent()) {
    for (int i = 0; i < Parent()->ControlCount(); ++i) {
      auto* r = dynamic_cast<TRadioButton*>(Parent()->Controls(i));
      if (r && r != this && r->checked_) {
        r->checked_ = false;
        r->Changed();
      }
    }
  }
  Changed();
  if (v) Click();
}

// ---- radio group, combo, list ------------------------------------------------

TRadioGroup::TRadioGroup(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 185, 105);
  items_.OnChange = [this] {
    // Removing items can leave the index past the end; it then means no choice. This runs no
    // click.
    if (itemIndex_ >= items_.Count()) itemIndex_ = -1;
    Changed();
  };
}

void TRadioGroup::SetItemIndex(int v) {
  // Out-of-range values go to the nearest end: with 3 items, 9 picks item 2. An empty group always
  // gives -1.
  v = std::clamp(v, -1, items_.Count() - 1);
  if (v == itemIndex_) return;
  itemIndex_ = v;
  Changed();
  if (v >= 0) Click();
}

void TRadioGroup::WndProc(MSG& msg) {
  if (msg.message == CN_SELECT) {
    // The cast through intptr_t keeps the sign, so -1 arrives as -1 and clears the choice.
    SetItemIndex(int(intptr_t(msg.wParam)));
    return;
  }
  TWinControl::WndProc(msg);
}

bool TRadioGroup::NativeInput(UINT message) const { return is_mouse(message) || is_key(message); }

TComboBox::TComboBox(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 145, 21);
  SetColor(clWindow);
  items_.OnChange = [this] {
    if (itemIndex_ >= items_.Count()) {
      itemIndex_ = -1;
      // The base SetCaption empties the shown text along with the lost choice, without running
      // OnChange.
      TControl::SetCaption("");
    }
    Changed();
  };
}

void TComboBox::SetItemIndex(int v) {
  // Unlike the radio group, an index out of range clears the choice instead of going to the
  // nearest item.
  if (v < -1 || v >= items_.Count()) v = -1;
  itemIndex_ = v;
  TControl::SetCaption(v >= 0 ? items_[v] : String());
  Changed();
}

void TComboBox::WndProc(MSG& msg) {
  if (msg.message == CN_SELECT) {
    int v = int(intptr_t(msg.wParam));
    // A pick that names no item is ignored, where SetItemIndex would clear the choice. Picking the
    // current item again still runs the events.
    if (v < 0 || v >= items_.Count()) return;
    itemIndex_ = v;
    TControl::SetCaption(items_[v]);
    Changed();
    Click();
    // The Click() handler may destroy the combo, so the control is checked before its OnChange
    // member is read.
    if (IsLive(this) && OnChange) OnChange(this);
    return;
  }
  TWinControl::WndProc(msg);
}

void TComboBox::UserTextChanged(const String& text) {
  if (text == Caption()) return;
  // Typed text belongs to no item, even if it happens to equal one.
  itemIndex_ = -1;
  TControl::SetCaption(text);
  if (OnChange) OnChange(this);
}

bool TComboBox::NativeInput(UINT message) const { return is_mouse(message) || is_key(message); }

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 121, 97);
  SetColor(clWindow);
  items_.OnChange = [this] {
    if (itemIndex_ >= items_.Count()) itemIndex_ = -1;
    Changed();
  };
}

void TListBox::SetItemIndex(int v) {
  if (v < -1 || v >= items_.Count()) v = -1;
  itemIndex_ = v;
  Changed();
}

void TListBox::WndProc(MSG& msg) {
  if (msg.message == CN_SELECT) {
    int v = int(intptr_t(msg.wParam));
    if (v < 0 || v >= items_.Count()) return;
    itemIndex_ = v;
    Changed();
    Click();
    return;
  }
  TWinControl::WndProc(msg);
}

bool TListBox::NativeInput(UINT message) const { return is_mouse(message) || is_key(message); }

// ---- pages -------------------------------------------------------------------

TPageControl* TTabSheet::PageControl() const { return dynamic_cast<TPageControl*>(Parent()); }

void TTabSheet::SetPageControl(TPageControl* pc) { SetParent(pc); }

void TTabSheet::SetParent(TWinControl* p) {
  // Taken before the move, because afterwards PageControl() gives the new parent. The old control
  // must choose another page and the new one must place this sheet.
  TPageControl* old = PageControl();
  TWinControl::SetParent(p);
  if (old) old->PagesChanged();
  if (TPageControl* pc = PageControl()) pc->PagesChanged();
}

void TTabSheet::SetBounds(int l, int t, int w, int h) {
  // A page always fills its page control below the tabs, whatever a form asks.
  if (TPageControl* pc = PageControl()) pc->PageRect(l, t, w, h);
  TWinControl::SetBounds(l, t, w, h);
}

void TTabSheet::SetTabVisible(bool v) {
  if (v == tabVisible_) return;
  tabVisible_ = v;
  if (TPageControl* pc = PageControl()) pc->PagesChanged();
  Changed();
}

// Counts hidden pages too, unlike VisibleIndexOf. Gives -1 when the sheet is not on a page
// control.
int TTabSheet::PageIndex() const {
  TPageControl* pc = PageControl();
  if (!pc) return -1;
  for (int i = 0; i < pc->PageCount(); ++i)
    if (pc->Pages(i) == this) return i;
  return -1;
}

void TTabSheet::SetCaption(const String& v) {
  TWinControl::SetCaption(v);
  if (TPageControl* pc = PageControl()) pc->Changed();
}

int TPageControl::PageCount() const {
  int n = 0;
  for (int i = 0; i < ControlCount(); ++i)
    if (Controls(i)->Kind() == ckTabSheet) ++n;
  return n;
}

TTabSheet* TPageControl::Pages(int index) const {
  int n = 0;
  // n advances only for tab sheets, as the left side of && is tested first. Any index out of
  // range, negative ones included, gives null.
  for (int i = 0; i < ControlCount(); ++i)
    if (Controls(i)->Kind() == ckTabSheet && n++ == index) return static_cast<TTabSheet*>(Controls(i));
  return nullptr;
}

int TPageControl::ActivePageIndex() const {
  TTabSheet* p = ActivePage();
  return p ? p->PageIndex() : -1;
}

// An index without a page passes null on, which leaves no page active until PagesChanged chooses
// one.
void TPageControl::SetActivePageIndex(int i) { SetActivePage(Pages(i)); }

void TPageControl::SetActivePage(TTabSheet* page) {
  // Pages of another control and pages with a hidden tab are refused; null is accepted.
  if (page && (page->PageControl() != this || !page->TabVisible())) return;
  if (page == ActivePage()) return;
  active_ = page;
  Changed();
  for (int i = 0; i < PageCount(); ++i) Pages(i)->Changed();
}

// With pages A, B (hidden) and C, C has visible index 1 but page index 2.
int TPageControl::VisibleIndexOf(const TTabSheet* page) const {
  int n = 0;
  for (int i = 0; i < PageCount(); ++i) {
    TTabSheet* p = Pages(i);
    if (!p->TabVisible()) continue;
    if (p == page) return n;
    ++n;
  }
  return -1;
}

// Leaves 4 pixels at the left, right and bottom. A control of 289 by 193 gives pages of 281 by 165
// at (4, 24); the max keeps a very small control from giving negative sizes.
void TPageControl::PageRect(int& l, int& t, int& w, int& h) const {
  l = 4;
  t = kTabHeight;
  w = std::max(0, Width() - 8);
  h = std::max(0, Height() - kTabHeight - 4);
}

void TPageControl::SetBounds(int l, int t, int w, int h) {
  TWinControl::SetBounds(l, t, w, h);
  PagesChanged();
}

void TPageControl::PagesChanged() {
  TTabSheet* a = ActivePage();
  // ActivePage() already gives null for a destroyed page. The other tests catch one that moved to
  // another control or lost its tab; the first page with a visible tab takes over, or none.
  if (!a || a->PageControl() != this || !a->TabVisible()) {
    active_ = nullptr;
    for (int i = 0; i < PageCount(); ++i)
      if (Pages(i)->TabVisible()) {
        active_ = Pages(i);
        break;
      }
  }
  for (int i = 0; i < PageCount(); ++i) {
    TTabSheet* p = Pages(i);
    // The arguments hardly matter: the sheet's SetBounds replaces them with PageRect. It does not
    // call back here, so there is no loop.
    p->SetBounds(p->Left(), p->Top(), p->Width(), p->Height());
    p->Changed();
  }
  Changed();
}

void TPageControl::WndProc(MSG& msg) {
  if (msg.message == CN_SELECT) {
    TTabSheet* page = Pages(int(intptr_t(msg.wParam)));
    // The index counts hidden pages, as Pages() does. Picking the page already shown runs nothing.
    if (!page || !page->TabVisible() || page == ActivePage()) return;
    SetActivePage(page);
    if (OnChange) OnChange(this);
    return;
  }
  TWinControl::WndProc(msg);
}

bool TPageControl::NativeInput(UINT message) const { return is_mouse(message) || is_key(message); }

// ---- track and scroll bars ---------------------------------------------------

void TPositionControl::SetMin(int v) { SetParams(position_, v, std::max(v, max_)); }
// Lowering the maximum below the minimum pulls the minimum down with it: 0..10 with SetMax(-5)
// becomes -5..-5. SetMin pushes the maximum up in the same way.
void TPositionControl::SetMax(int v) { SetParams(position_, std::min(min_, v), v); }

void TPositionControl::SetParams(int position, int mn, int mx) {
  if (mx < mn) mx = mn;
  min_ = mn;
  max_ = mx;
  position = std::clamp(position, mn, mx);
  // Compared after clamping, so narrowing the range runs OnChange only if the position had to
  // move: position 8 in 0..10 cut to 0..5 becomes 5 and runs it.
  bool changed = position != position_;
  position_ = position;
  Changed();
  if (changed && OnChange) OnChange(this);
}

void TPositionControl::SetPosition(int v) {
  v = std::clamp(v, min_, max_);
  if (v == position_) return;
  position_ = v;
  Changed();
  if (OnChange) OnChange(this);
}

void TPositionControl::WndProc(MSG& msg) {
  if (msg.message == CN_SELECT) {
    // SetPosition clamps the value and does nothing if it is unchanged, so repeated messages
    // during a drag do not repeat OnChange.
    SetPosition(int(intptr_t(msg.wParam)));
    return;
  }
  TWinControl::WndProc(msg);
}

// Steps may overshoot the range, since SetPosition clamps them: at 9 of 0..10 a step of 5 ends at
// 10.
void TPositionControl::KeyDownDefault(WORD key, TShiftState) {
  switch (key) {
    case VK_LEFT: case VK_UP: SetPosition(position_ - SmallChange); break;
    case VK_RIGHT: case VK_DOWN: SetPosition(position_ + SmallChange); break;
    case VK_PRIOR: SetPosition(position_ - LargeChange); break;
    case VK_NEXT: SetPosition(position_ + LargeChange); break;
    case VK_HOME: SetPosition(min_); break;
    case VK_END: SetPosition(max_); break;
    default: break;
  }
}

bool TPositionControl::NativeInput(UINT message) const { return is_mouse(message) || is_key(message); }

// ---- image -------------------------------------------------------------------

void TImage::SetPicture(const uint8_t* rgb, int width, int height, int stride) {
  // Unusable input clears the picture. The stride must cover a full row, so a negative one (rows
  // stored bottom up) is refused as well.
  if (!rgb || width <= 0 || height <= 0 || stride < width * 3) {
    ClearPicture();
    return;
  }
  // Rows are stored without padding. For width 2 and stride 8, row 1 is read from offset 8 and
  // written at 6.
  pixels_.resize(size_t(width) * size_t(height) * 3);
  for (int y = 0; y < height; ++y)
    std::copy_n(rgb + size_t(y) * size_t(stride), size_t(width) * 3, pixels_.data() + size_t(y) * size_t(width) * 3);
  picW_ = width;
  picH_ = height;
  if (AutoSize) SetBounds(Left(), Top(), width, height);
  Changed();
}

// The control keeps its size, even with AutoSize on.
void TImage::ClearPicture() {
  pixels_.clear();
  picW_ = picH_ = 0;
  Changed();
}
