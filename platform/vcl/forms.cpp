#include "platform/vcl/forms.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <span>

#include "platform/vcl/buttons.h"
#include "platform/vcl/clipbrd.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/view.h"
#include "platform/win32/messages.h"
#include "platform/win32/shellapi.h"

namespace {
TApplication the_application;

bool is_input(UINT m) {
  return (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST);
}
}  // namespace

TApplication* Application = &the_application;

// ---- TTimer ------------------------------------------------------------------

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  Application->timers_.push_back(this);
  arm();
}

TTimer::~TTimer() {
  auto& v = Application->timers_;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void TTimer::arm() { due_ = TApplication::Now() + interval_ / 1000.0; }

void TTimer::SetInterval(unsigned ms) {
  interval_ = ms;
  arm();
}

void TTimer::SetEnabled(bool v) {
  if (v == enabled_) return;
  enabled_ = v;
  if (v) arm();
}

// ---- TForm -------------------------------------------------------------------

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
  TWinControl::SetVisible(false);
  SetBounds(0, 0, 320, 240);
  sizeMoveTimer_ = new TTimer(this);
  sizeMoveTimer_->SetEnabled(false);
  sizeMoveTimer_->SetInterval(kExitSizeMoveDelayMs);
  sizeMoveTimer_->OnTimer = [this](TObject*) {
    sizeMoveTimer_->SetEnabled(false);
    TApplication::PostMessage(Handle(), WM_EXITSIZEMOVE, 0, 0);
  };
}

TForm::~TForm() {
  if (OnDestroy) OnDestroy(this);
  if (Application->MainForm == this) Application->MainForm = nullptr;
}

void TForm::SetParent(TWinControl* p) {
  TWinControl::SetParent(p);
  if (!p && Visible() && vclview::DisplayOpen()) vclview::RealizeForm(this);
}

void TForm::SetVisible(bool v) {
  if (v == Visible()) return;
  TWinControl::SetVisible(v);
  if (v) {
    if (OnShow) OnShow(this);
  } else {
    if (OnHide) OnHide(this);
  }
  if (!IsLive(this)) return;
  if (v) fitWorkArea();
  if (!Parent() && vclview::DisplayOpen() && !Application->Headless) vclview::RealizeForm(this);
}

void TForm::Show() {
  SetVisible(true);
  BringToFront();
}

void TForm::SetBounds(int l, int t, int w, int h) {
  int ow = Width(), oh = Height();
  TWinControl::SetBounds(l, t, w, h);
  clampScroll();
  if ((ow != Width() || oh != Height()) && OnResize) OnResize(this);
  if (IsLive(this) && Visible()) fitWorkArea();
}

void TForm::fitWorkArea() {
  if (fitting_ || Parent() || !vclview::DisplayOpen() || Application->Headless) return;
  const TRect area = TheScreen()->ClientWorkArea(TheScreen()->MonitorFromWindow(this));
  if (area.Width() <= 0 || area.Height() <= 0) return;
  int w = Width(), h = Height(), l = Left(), t = Top();
  if (w > area.Width() || h > area.Height()) {
    SetAutoScroll(true);
    // Made shorter, it is made wider by its scroll bar, so that its width
    // still shows whole.
    if (h > area.Height() && w <= area.Width()) w += kScrollBarSize;
    w = std::min(w, area.Width());
    h = std::min(h, area.Height());
  }
  // A form still at the screen's corner is placed by the toolkit when its
  // window is made (over the main window, inside the work area).
  if (l != 0 || t != 0 || Position != poDesigned) {
    l = std::clamp(l, area.Left, area.Right - w);
    t = std::clamp(t, area.Top, area.Bottom - h);
  }
  if (w == Width() && h == Height() && l == Left() && t == Top()) return;
  fitting_ = true;
  SetBounds(l, t, w, h);
  fitting_ = false;
}

void TForm::SetCaption(const String& v) { TWinControl::SetCaption(v); }

TWindowState TForm::WindowState() const {
  if (Parent() || !vclview::DisplayOpen()) return windowState_;
  return TWindowState(vclview::ShownWindowState(const_cast<TForm*>(this), int(windowState_)));
}

void TForm::SetWindowState(TWindowState s) {
  const TWindowState was = WindowState();
  if (s == was && s == windowState_) return;
  if (was == wsNormal) {
    normalBounds_[0] = Left(), normalBounds_[1] = Top(), normalBounds_[2] = Width(), normalBounds_[3] = Height();
    normalKept_ = true;
  }
  windowState_ = s;
  if (s == wsMaximized) {
    const TRect r = TheScreen()->MonitorFromWindow(this).WorkareaRect;
    SetBounds(r.Left, r.Top, r.Width(), r.Height());
  } else if (s == wsNormal && normalKept_) {
    SetBounds(normalBounds_[0], normalBounds_[1], normalBounds_[2], normalBounds_[3]);
  }
  if (!Parent() && vclview::DisplayOpen() && !Application->Headless) vclview::ApplyWindowState(this, int(s));
}

void TForm::UserMovedOrResized(int l, int t, int w, int h) {
  if (l == Left() && t == Top() && w == Width() && h == Height()) return;
  // Where the user puts the window it stays, on the screen or not.
  fitting_ = true;
  SetBounds(l, t, w, h);
  fitting_ = false;
  // Restart the quiet period; the end notification comes once it passes.
  sizeMoveTimer_->SetEnabled(false);
  sizeMoveTimer_->SetEnabled(true);
}

int TForm::ShowModal() { return Application->runModal(*this); }

void TForm::Close() {
  if (modalLevel_ > 0) {
    modalResult_ = mrCancel;
    return;
  }
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  if (!canClose || !IsLive(this)) return;
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone || !IsLive(this)) return;
  if (Application->MainForm == this)
    Application->Terminate(0);
  else if (action == caHide || action == caMinimize)
    Hide();
  else
    Release();
}

void TForm::Release() {
  if (released_) return;
  released_ = true;
  TApplication::PostMessage(Handle(), CM_RELEASE, 0, 0);
}

void TForm::ScrollExtent(int& w, int& h) const {
  w = h = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (!c->Visible()) continue;
    w = std::max(w, c->Left() + c->Width());
    h = std::max(h, c->Top() + c->Height());
  }
}

void TForm::SeenClient(int& w, int& h) const {
  int ew, eh;
  ScrollExtent(ew, eh);
  w = ClientWidth(), h = ClientHeight();
  if (!autoScroll_) return;
  // The toolkit's rule: a bar that shows takes room from the other way,
  // which may then need its bar too.
  bool down = eh > h, across = ew > w - (down ? kScrollBarSize : 0);
  if (across && !down) down = eh > h - kScrollBarSize;
  if (down) w = std::max(0, w - kScrollBarSize);
  if (across) h = std::max(0, h - kScrollBarSize);
}

void TForm::ScrollLimits(int& x, int& y) const {
  int ew, eh, w, h;
  ScrollExtent(ew, eh);
  SeenClient(w, h);
  x = autoScroll_ ? std::max(0, ew - w) : 0;
  y = autoScroll_ ? std::max(0, eh - h) : 0;
}

TScrollRange TForm::HorzScrollBar() const {
  TScrollRange r;
  if (!autoScroll_) return r;
  int w, h, limitX, limitY;
  ScrollExtent(w, h);
  if (w > ClientWidth()) r.Range = w;
  ScrollLimits(limitX, limitY);
  int x = scrollX_, y = scrollY_;
  if (View()) View()->ScrollPos(x, y);
  r.Position = r.Range ? std::clamp(x, 0, limitX) : 0;
  return r;
}

TScrollRange TForm::VertScrollBar() const {
  TScrollRange r;
  if (!autoScroll_) return r;
  int w, h, limitX, limitY;
  ScrollExtent(w, h);
  if (h > ClientHeight()) r.Range = h;
  ScrollLimits(limitX, limitY);
  int x = scrollX_, y = scrollY_;
  if (View()) View()->ScrollPos(x, y);
  r.Position = r.Range ? std::clamp(y, 0, limitY) : 0;
  return r;
}

void TForm::clampScroll() {
  int limitX, limitY;
  ScrollLimits(limitX, limitY);
  scrollX_ = std::clamp(scrollX_, 0, limitX);
  scrollY_ = std::clamp(scrollY_, 0, limitY);
}

void TForm::KeepInSight(TControl* c) {
  if (!c || KeptInSight(c)) return;
  kept_.push_back(c);
  c->Changed();
}

bool TForm::KeptInSight(const TControl* c) const {
  return c && c->Parent() == this && std::find(kept_.begin(), kept_.end(), c) != kept_.end();
}

int TForm::SeenTop(const TControl* c, int y) const {
  const int at = c->Top() - y;
  if (!KeptInSight(c)) return at;
  int seenW, seenH;
  SeenClient(seenW, seenH);
  return std::max(0, std::min(at, seenH - c->Height()));
}

void TForm::ScrollInView(const TControl* c, const TRect* part) {
  if (!c || !autoScroll_) return;
  // The control's place in the scrolled client: forms between scroll too.
  int left = 0, top = 0;
  const TControl* p = c;
  bool kept = false;  // it lies in a control kept in sight, which never leaves it
  for (; p && p != this; p = p->Parent()) {
    left += p->Left(), top += p->Top();
    kept = kept || KeptInSight(p);
    if (const auto* f = p != c ? dynamic_cast<const TForm*>(p) : nullptr)
      left -= f->HorzScrollBar().Position, top -= f->VertScrollBar().Position;
  }
  if (p != this) return;
  int width = c->Width(), height = c->Height();
  if (part) left += part->Left, top += part->Top, width = part->Width(), height = part->Height();
  int x = scrollX_, y = scrollY_, seenW, seenH;
  if (View()) View()->ScrollPos(x, y);
  SeenClient(seenW, seenH);
  // Its far edge in sight, then its near edge, which wins when it does not fit.
  auto into = [](int at, int from, int size, int seen) {
    if (from + size > at + seen) at = from + size - seen;
    return std::min(at, from);
  };
  // A kept control beside it across covers the edge of the seen client it
  // keeps to: the control comes into sight clear of it.
  int above = 0, below = 0;
  for (const TControl* k : kept_) {
    if (kept || !IsLive(k) || !KeptInSight(k) || !k->Visible() || k->Left() >= left + width || left >= k->Left() + k->Width())
      continue;
    if (k->Top() >= top + height) below = std::max(below, k->Height());
    else if (k->Top() + k->Height() <= top) above = std::max(above, k->Height());
  }
  const int toX = into(x, left, width, seenW);
  const int toY = kept ? y : into(y, top - above, height + above + below, seenH);
  if (toX == x && toY == y) return;
  scrollX_ = toX, scrollY_ = toY;
  clampScroll();
  scrollAsked_ = true;
  Changed();
}

void TForm::SetHorzScrollPosition(int v) {
  int x = scrollX_, y = scrollY_;
  if (View()) View()->ScrollPos(x, y);
  scrollX_ = v, scrollY_ = y;
  clampScroll();
  scrollAsked_ = true;
  Changed();
}

void TForm::SetVertScrollPosition(int v) {
  int x = scrollX_, y = scrollY_;
  if (View()) View()->ScrollPos(x, y);
  scrollX_ = x, scrollY_ = v;
  clampScroll();
  scrollAsked_ = true;
  Changed();
}

bool TForm::TakeScrollRequest(int& x, int& y) {
  if (!scrollAsked_) return false;
  scrollAsked_ = false;
  x = scrollX_, y = scrollY_;
  return true;
}

void TForm::SetMenu(TMainMenu* m) {
  menu_ = m;
  Changed();
}

int TForm::ClientHeight() const { return std::max(0, Height() - (menu_ ? kMenuBarHeight : 0)); }

TWinControl* WindowOf(TControl* c) {
  for (; c; c = c->Parent())
    if (c->IsWindowed()) return static_cast<TWinControl*>(c);
  return nullptr;
}

void DragAcceptFiles(HWND window, BOOL accept) {
  auto* c = static_cast<TControl*>(window);
  if (!TControl::IsLive(c)) return;
  if (auto* f = dynamic_cast<TForm*>(c)) f->SetAcceptFiles(accept != 0);
}

TWinControl* TForm::ActiveControl() const {
  TWinControl* f = Application->Focused();
  return f && ContainsControl(f) ? f : nullptr;
}

namespace {
// The first showing, enabled button of the form (docked forms aside) that
// `wanted` accepts, in creation order.
TControl* find_button(TForm* form, const std::function<bool(TControl*)>& wanted) {
  std::vector<TWinControl*> stack{form};
  while (!stack.empty()) {
    TWinControl* w = stack.back();
    stack.pop_back();
    for (int i = 0; i < w->ControlCount(); ++i) {
      TControl* c = w->Controls(i);
      TControlKind k = c->Kind();
      if (k == ckButton || k == ckSpeedButton) {
        if (c->Showing() && c->Enabled() && wanted(c)) return c;
      } else if (auto* cw = dynamic_cast<TWinControl*>(c)) {
        if (k != ckForm) stack.push_back(cw);
      }
    }
  }
  return nullptr;
}

// Return: the default button, else (in a modal form) an OK or Yes button.
// Esc: the cancel button, else (in a modal form) a Cancel, Close or No button.
TControl* key_button(TForm* form, WORD key) {
  const bool enter = key == VK_RETURN;
  if (TControl* found = find_button(form, [enter](TControl* c) {
        auto* b = dynamic_cast<TButton*>(c);
        return b && (enter ? b->Default : b->Cancel);
      }))
    return found;
  if (!form->Modal()) return nullptr;
  static constexpr TButtonKind kEnter[] = {bkOK, bkYes}, kEscape[] = {bkCancel, bkClose, bkNo};
  for (TButtonKind k : enter ? std::span<const TButtonKind>(kEnter) : std::span<const TButtonKind>(kEscape))
    if (TControl* c = find_button(form, [k](TControl* c) { return ButtonKindOf(c->Name()) == k; })) return c;
  return nullptr;
}

void press(TControl* c) {
  Application->ConsumeInput();
  if (auto* sb = dynamic_cast<TSpeedButton*>(c)) sb->Press();
  else c->Click();
}
}  // namespace

void TForm::KeyDownDefault(WORD key, TShiftState) {
  if (key != VK_RETURN && key != VK_ESCAPE) return;
  if (TControl* b = key_button(this, key)) {
    press(b);
    return;
  }
  // A modal form always has a way out by the keyboard.
  if (key == VK_ESCAPE && Modal()) {
    Application->ConsumeInput();
    Close();
  }
}

void TForm::CloseRequested() {
  // A modal form's close box acts as its Cancel (or Close) button.
  if (TControl* b = Modal() ? key_button(this, VK_ESCAPE) : nullptr) {
    press(b);
    return;
  }
  Close();
}

void TForm::WndProc(MSG& msg) {
  switch (msg.message) {
    case WM_CLOSE:
      CloseRequested();
      return;
    case WM_EXITSIZEMOVE:
      if (OnExitSizeMove) OnExitSizeMove(this);
      return;
    case CM_RELEASE:
      delete this;
      return;
    case WM_COMMAND:
      if (menu_) menu_->DispatchCommand(UINT(LOWORD(msg.wParam)));
      return;
    case WM_DROPFILES: {
      // Without a handler in a message map the drop is read and freed here.
      auto drop = HDROP(msg.wParam);
      std::vector<String> files;
      UINT n = DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0);
      for (UINT i = 0; i < n; ++i) {
        std::string p(DragQueryFileA(drop, i, nullptr, 0), '\0');
        DragQueryFileA(drop, i, p.data(), UINT(p.size() + 1));
        files.push_back(String(p));
      }
      DragFinish(drop);
      if (OnDropFiles && !files.empty()) OnDropFiles(this, files);
      return;
    }
    default:
      TWinControl::WndProc(msg);
  }
}

// ---- TApplication ------------------------------------------------------------

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() {
  // Forms go before the rest of the program's statics. The main form goes
  // first, as it does when the loop ends: closing it shuts the program down,
  // which still talks to the other forms. This is the path when the program
  // exits without leaving its loop (an X error, exit() from elsewhere).
  // Deleted as the component it is: a TForm* delete here would pull the
  // window side into programs that have no forms.
  for (int i = 0; MainForm && i < ComponentCount(); ++i)
    if (Components(i) == MainForm) {
      TComponent* main = Components(i);
      MainForm = nullptr;
      delete main;
    }
  while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
}

double TApplication::Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool TApplication::OpenDisplay() {
  if (Headless) return false;
  return vclview::OpenDisplay();
}

bool TApplication::HasDisplay() const { return !Headless && vclview::DisplayOpen(); }

void TApplication::Terminate(int code) {
  terminated_ = true;
  exitCode_ = code;
}

int TApplication::Run() {
  if (MainForm && !MainForm->Visible()) MainForm->Show();
  while (!terminated_) HandleMessage();
  return exitCode_;
}

void TApplication::PostMessage(HWND target, UINT message, WPARAM w, LPARAM l) {
  PostMessageA(target, message, w, l);
}

void TApplication::SetModalScript(const String& className, TModalScript script) {
  if (script)
    scripts_[className.str()] = std::move(script);
  else
    scripts_.erase(className.str());
}

TWinControl* TApplication::Focused() const { return TControl::IsLive(focused_) ? focused_ : nullptr; }

void TApplication::SetFocused(TWinControl* c) {
  if (c == Focused()) return;
  TWinControl* old = Focused();
  focused_ = c;
  if (old && old->OnExit) old->OnExit(old);
  if (c && TControl::IsLive(c) && c->OnEnter) c->OnEnter(c);
  if (c && TControl::IsLive(c)) c->Changed();
}

TControl* TApplication::HintControl() const { return TControl::IsLive(hintControl_) ? hintControl_ : nullptr; }

void TApplication::SetHintControl(TControl* c) {
  if (c == HintControl()) return;
  hintControl_ = c;
  String h = (c && c->ShowHint) ? c->Hint() : String();
  if (h == Hint) return;
  Hint = h;
  if (OnHint) OnHint(this);
}

TControl* TApplication::Capture() const { return TControl::IsLive(capture_) ? capture_ : nullptr; }

void TApplication::controlGone(TControl* c) {
  if (focused_ == c) focused_ = nullptr;
  if (hintControl_ == c) hintControl_ = nullptr;
  if (capture_ == c) capture_ = nullptr;
}

bool TApplication::inputBlocked(const MSG& msg, TControl* target) const {
  if (!is_input(msg.message) && msg.message != CN_SELECT) return false;
  for (TControl* c = target; c; c = c->Parent())
    if (!c->Enabled()) return true;
  if (!target->Showing()) return true;
  // While a form is modal, the other windows get no input.
  if (TForm* modal = ModalForm())
    if (!modal->ContainsControl(target)) return true;
  return false;
}

bool TApplication::Dispatch(MSG& msg, bool nativeFollows) {
  bool reached = false;
  const bool used = dispatchOne(msg, nativeFollows, reached);
  reachedDefault_ = reached;  // after any message the handlers dispatched meanwhile
  return used;
}

bool TApplication::dispatchOne(MSG& msg, bool nativeFollows, bool& reachedDefault) {
  ++dispatched_;
  if (msg.hwnd && !TControl::IsLive(static_cast<TControl*>(msg.hwnd))) return true;  // its control is gone
  NoteKeyMessage(msg);
  bool handled = false;
  if (OnMessage) OnMessage(msg, handled);
  if (handled || msg.message == WM_NULL) return true;
  if (msg.message == WM_QUIT) {
    Terminate(int(msg.wParam));
    return true;
  }
  auto* target = static_cast<TControl*>(msg.hwnd);
  if (!target) return !nativeFollows;
  if (!TControl::IsLive(target)) return true;
  if (inputBlocked(msg, target)) {
    // As in the VCL, a greyed control still shows its hint: it says what the
    // control would do.
    const TForm* modal = ModalForm();
    if (msg.message == WM_MOUSEMOVE && target->Showing() && (!modal || modal->ContainsControl(target)))
      SetHintControl(target);
    return true;
  }
  if (ContextHelpMode && msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
    TWinControl* window = WindowOf(target);
    TForm* form = window ? window->ParentForm() : nullptr;
    if (form && form->ContextSensitiveHelp(int(msg.message), window->Handle()) >= 0) return true;
    if (!TControl::IsLive(target)) return true;
  }
  if ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && offerShortCut(msg, target)) return true;
  bool savedNative = nativeFollows_, savedConsumed = consumed_;
  nativeFollows_ = nativeFollows && target->NativeInput(msg.message);
  consumed_ = false;
  target->WndProc(msg);
  bool used = consumed_ || !nativeFollows_;
  reachedDefault = !consumed_ && TControl::IsLive(target);
  nativeFollows_ = savedNative;
  consumed_ = savedConsumed;
  return used;
}

// The outermost form of the window the key went to answers shortcuts: a
// docked form's keys belong to the window it is docked in.
bool TApplication::offerShortCut(const MSG& msg, TControl* target) {
  TForm* form = target->ParentForm();
  while (form && form->Parent()) {
    TForm* outer = form->Parent()->ParentForm();
    if (!outer) break;
    form = outer;
  }
  if (!form || !form->OnShortCut) return false;
  TWMKey key{msg.message, WORD(msg.wParam), msg.lParam};
  bool handled = false;
  TShortCutEvent event = form->OnShortCut;
  event(key, handled);
  return handled || !TControl::IsLive(target);
}

bool TApplication::fireDueTimers() {
  double now = Now();
  bool fired = false;
  std::vector<TTimer*> snapshot = timers_;
  for (TTimer* t : snapshot) {
    if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) continue;  // freed by a tick
    if (!t->enabled_ || t->interval_ == 0 || !t->OnTimer || t->ticking_ || t->due_ > now) continue;
    t->due_ = now + t->interval_ / 1000.0;
    t->ticking_ = true;
    TNotifyEvent tick = t->OnTimer;
    tick(t);
    if (std::find(timers_.begin(), timers_.end(), t) != timers_.end()) t->ticking_ = false;
    fired = true;
  }
  return fired;
}

double TApplication::nextTimerDue() const {
  double next = std::numeric_limits<double>::infinity();
  for (TTimer* t : timers_)
    if (t->enabled_ && t->interval_ > 0 && t->OnTimer && !t->ticking_) next = std::min(next, t->due_);
  return next;
}

void TApplication::waitForInput(double seconds) {
  if (HasDisplay()) {
    vclview::DisplayWait(std::isinf(seconds) ? 1e20 : std::max(0.0, seconds));
  } else {
    int ms = std::isinf(seconds) ? -1 : int(std::ceil(std::max(0.0, seconds) * 1000.0));
    WaitMessageTimeout(ms);
  }
}

void TApplication::HandleMessage() {
  MSG m;
  if (TakeMessage(m)) {
    idleDone_ = false;
    Dispatch(m);
    return;
  }
  if (fireDueTimers()) {
    idleDone_ = false;
    return;
  }
  if (HasDisplay()) {
    vclview::DisplayCheck();
    if (QueuedMessageCount() > 0) return;
  }
  // Display events are delivered as they are read (here or while waiting);
  // they empty the queue again just as taken messages do. A session end
  // is answered by the idle handler, in whatever loop the signal woke.
  if (dispatched_ != idleMark_ || (SessionEndRequested() && OnIdle)) idleDone_ = false;
  if (!idleDone_) {
    idleDone_ = true;
    idleMark_ = dispatched_;
    bool done = true;
    if (OnIdle) OnIdle(this, done);
    if (!done) idleDone_ = false;
    return;
  }
  waitForInput(nextTimerDue() - Now());
}

void TApplication::ProcessMessages() {
  if (HasDisplay()) vclview::DisplayCheck();
  MSG m;
  while (!terminated_ && TakeMessage(m)) {
    idleDone_ = false;
    Dispatch(m);
  }
  if (fireDueTimers()) idleDone_ = false;
}

int TApplication::runModal(TForm& f) {
  if (f.modalLevel_ > 0) return mrCancel;  // entered again while running
  f.modalResult_ = mrNone;
  ++f.modalLevel_;
  modalStack_.push_back(&f);
  auto finish = [&](int result) {
    if (TControl::IsLive(&f)) {
      --f.modalLevel_;
      f.modalResult_ = result;
      f.Hide();
      if (vclview::DisplayOpen()) vclview::SetModal(&f, false);
    }
    modalStack_.erase(std::remove(modalStack_.begin(), modalStack_.end(), &f), modalStack_.end());
    return result;
  };

  auto script = scripts_.find(f.ClassName().str());
  if (script == scripts_.end()) script = scripts_.find("*");  // a script for every class
  if (script != scripts_.end()) {
    f.Show();
    if (TControl::IsLive(&f)) f.ModalShown();
    TModalScript run = script->second;
    int r = run(f);
    if (!TControl::IsLive(&f)) return finish(r ? r : mrCancel);
    if (r == mrNone) r = f.modalResult_;
    return finish(r == mrNone ? mrCancel : r);
  }

  f.Show();
  if (TControl::IsLive(&f)) f.ModalShown();
  if (HasDisplay()) vclview::SetModal(&f, true);
  bool savedIdle = idleDone_;
  idleDone_ = false;
  int result = mrNone;
  while (true) {
    if (!TControl::IsLive(&f)) {
      result = mrCancel;
      break;
    }
    if (terminated_) {
      result = mrCancel;
      break;
    }
    // A modal form that hid itself is done: nobody could answer it.
    if (!f.Visible() && f.modalResult_ == mrNone) {
      result = mrCancel;
      break;
    }
    if (f.modalResult_ != mrNone) {
      // As in the VCL, the close query may refuse and the loop goes on.
      bool canClose = true;
      if (f.OnCloseQuery) f.OnCloseQuery(&f, canClose);
      if (!TControl::IsLive(&f)) {
        result = mrCancel;
        break;
      }
      if (canClose) {
        TCloseAction action = caHide;
        if (f.OnClose) f.OnClose(&f, action);
        if (action != caNone) {
          result = f.modalResult_;
          if (action == caFree) f.Release();
          break;
        }
      }
      f.modalResult_ = mrNone;
    }
    // Without a display, a modal form nobody can answer (nothing queued,
    // no timer) is cancelled instead of waiting for ever.
    if (!HasDisplay() && idleDone_ && QueuedMessageCount() == 0 && std::isinf(nextTimerDue())) {
      result = mrCancel;
      break;
    }
    HandleMessage();
  }
  idleDone_ = savedIdle;
  return finish(result);
}

void TApplication::ResetForTests() {
  ClearMessageQueue();
  ResetKeyStates();
  scripts_.clear();
  modalStack_.clear();
  OnIdle = nullptr;
  OnMessage = nullptr;
  OnHint = nullptr;
  Hint = String();
  focused_ = nullptr;
  hintControl_ = nullptr;
  capture_ = nullptr;
  terminated_ = false;
  exitCode_ = 0;
  ContextHelpMode = false;
  SetDialogServices(nullptr);
  SetPointerDevice(nullptr);
  ResetShowCursorCount();
  Screen->SetCursor(crDefault);
  Clipboard()->Clear();
  idleDone_ = false;
  idleMark_ = dispatched_;
  MainForm = nullptr;
}
