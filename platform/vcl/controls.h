// Components and controls in the VCL's shape. Each control keeps its own
// state and applies the VCL's rules itself; a toolkit widget, made only when
// its form is shown on a display, mirrors that state. Without a display the
// controls are complete models, so forms run in tests and headless modes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/rtl/ustring.h"
#include "platform/win32/messages.h"

class TObject {
public:
  virtual ~TObject() = default;
};

class TComponent;
class TControl;
class TWinControl;
class TForm;

namespace vclview {
class View;  // toolkit side; see platform/vcl/view.h
}

using TColor = int32_t;  // 0x00BBGGRR, or a system colour below
enum : TColor {
  clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clNavy = 0x800000, clGray = 0x808080,
  clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF, clBlue = 0xFF0000,
  clWhite = 0xFFFFFF,
  clBtnFace = TColor(0xFF00000F), clWindow = TColor(0xFF000005), clWindowText = TColor(0xFF000008),
  clDefault = TColor(0x20000000), clNone = TColor(0x1FFFFFFF),
};

using TCursor = int;
enum : TCursor { crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeWE = -9,
                 crHourGlass = -11, crNo = -18, crHandPoint = -21, crHelp = -20, crSizeAll = -22 };

enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };

struct TShiftState {
  unsigned bits = 0;
  TShiftState() = default;
  TShiftState(TShiftFlag f) : bits(f) {}
  bool Contains(TShiftFlag f) const { return (bits & f) != 0; }
  TShiftState& operator<<(TShiftFlag f) { bits |= f; return *this; }
  TShiftState& operator>>(TShiftFlag f) { bits &= ~unsigned(f); return *this; }
  friend bool operator==(TShiftState a, TShiftState b) { return a.bits == b.bits; }
};

using WORD = uint16_t;
using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A font description. Changing it through the setters notifies the control
// that holds it, which passes it on to children that follow their parent.
class TFont {
public:
  String Name() const { return name_; }
  int Size() const { return size_; }
  unsigned Style() const { return style_; }
  TColor Color() const { return color_; }
  void SetName(const String& v) { name_ = v; changed(); }
  void SetSize(int v) { size_ = v; height_ = -((v * 96 + 36) / 72); changed(); }
  void SetStyle(unsigned v) { style_ = v; changed(); }
  void SetColor(TColor v) { color_ = v; changed(); }
  // Height in pixels at 96 dots per inch, negative for the character height
  // (size 10 is height -13). Setting either keeps the other in step.
  int Height() const { return height_; }
  void SetHeight(int v);
  // Pitch (0 default, 1 variable, 2 fixed) and character set are carried
  // for the program's settings; drawing does not use them.
  int Pitch() const { return pitch_; }
  void SetPitch(int v) { pitch_ = v; changed(); }
  int Charset() const { return charset_; }
  void SetCharset(int v) { charset_ = v; changed(); }
  void Assign(const TFont& o);
  bool SameAs(const TFont& o) const;
  std::function<void()> OnChange;

private:
  void changed() { if (OnChange) OnChange(); }
  String name_ = "MS Sans Serif";
  int size_ = 8;
  unsigned style_ = 0;
  TColor color_ = clWindowText;
  int height_ = -11;
  int pitch_ = 0;
  int charset_ = 1;
};

// A list of strings with an object pointer each; update brackets nest and
// hold change notifications back until the outermost EndUpdate.
class TStrings {
public:
  int Count() const { return int(items_.size()); }
  const String& Strings(int i) const;
  const String& operator[](int i) const { return Strings(i); }
  void* Objects(int i) const;
  void SetString(int i, const String& s);
  int Add(const String& s) { return AddObject(s, nullptr); }
  int AddObject(const String& s, void* obj);
  void Insert(int i, const String& s);
  void Delete(int i);
  void Clear();
  int IndexOf(const String& s) const;  // case-insensitive, -1 when absent
  void Assign(const TStrings& o);
  String Text() const;                  // lines joined with "\n"
  void SetText(const String& text);     // split at line ends
  void BeginUpdate() { ++updates_; }
  void EndUpdate();
  int UpdateCount() const { return updates_; }
  std::function<void()> OnChange;

private:
  void changed();
  struct Item { String s; void* obj; };
  std::vector<Item> items_;
  int updates_ = 0;
  bool pending_ = false;
};

String GetShortHint(const String& hint);  // text before the first '|'
String GetLongHint(const String& hint);   // text after it, or the whole hint

// Owns the components created with it as owner and frees them with itself.
class TComponent : public TObject {
public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  const String& Name() const { return name_; }
  void SetName(const String& name);  // unique among the owner's components (case-insensitive)
  int Tag = 0;

  int ComponentCount() const { return int(components_.size()); }
  TComponent* Components(int i) const { return components_.at(size_t(i)); }
  TComponent* FindComponent(const String& name) const;
  template <class T> T* Find(const String& name) const { return dynamic_cast<T*>(FindComponent(name)); }
  // The class's name as written in code ("TVertexColorsDialog").
  String ClassName() const;

private:
  TComponent* owner_;
  String name_;
  std::vector<TComponent*> components_;
  // The named ones by lower-case name: forms are asked for their controls
  // by name on every refresh.
  std::unordered_map<std::string, TComponent*> byName_;
};

enum TControlKind {
  ckControl, ckForm, ckPanel, ckGroupBox, ckLabel, ckEdit, ckMemo, ckButton, ckCheckBox, ckRadioButton,
  ckRadioGroup, ckComboBox, ckListBox, ckPageControl, ckTabSheet, ckTrackBar, ckScrollBar, ckImage, ckStatusBar,
  ckSpeedButton, ckTreeView, ckListView, ckGLPanel
};

// Message numbers of our own: a user pick in a list-like control (item,
// tab, position) arrives as CN_SELECT with the value in wParam, whether it
// came from the toolkit's widget or from the simulation interface.
enum : UINT { CN_SELECT = 0xBC01, CM_RELEASE = 0xB001 };

class TControl : public TComponent {
public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  virtual TControlKind Kind() const { return ckControl; }
  // Windowed controls can take focus and are what context help finds.
  virtual bool IsWindowed() const { return false; }

  TWinControl* Parent() const { return parent_; }
  virtual void SetParent(TWinControl* p);
  TForm* ParentForm() const;  // nearest form this control sits in (itself for a form)

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  virtual void SetBounds(int l, int t, int w, int h);
  virtual int ClientWidth() const { return width_; }
  virtual int ClientHeight() const { return height_; }
  void SetClientWidth(int v) { SetWidth(v); }
  void SetClientHeight(int v) { SetHeight(v); }
  // Position of the control's client origin on the screen (or in the
  // outermost form when nothing is shown).
  void ClientOrigin(int& x, int& y) const;

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool v);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible and every parent visible.
  bool Showing() const;

  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool v);

  const String& Caption() const { return caption_; }
  virtual void SetCaption(const String& v);
  const String& Text() const { return caption_; }
  void SetText(const String& v) { SetCaption(v); }

  const String& Hint() const { return hint_; }
  void SetHint(const String& v);
  bool ShowHint = true;

  TFont* Font() { return &font_; }
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool v);

  TColor Color() const { return color_; }
  void SetColor(TColor v);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor v);

  // Paint now (status text during long work) or later.
  void Update();
  void Refresh() { Update(); }
  void BringToFront();

  TNotifyEvent OnClick, OnDblClick, OnMouseEnter, OnMouseLeave;
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;

  // Delivers one message to this control: the VCL events first, then the
  // control's own response. Forms override it for their message maps.
  virtual void WndProc(MSG& msg);
  void Perform(UINT message, WPARAM w, LPARAM l);
  // Runs OnClick (what the VCL's protected Click does).
  virtual void Click();

  // Toolkit mirror; null while the control is a pure model.
  vclview::View* View() const { return view_; }
  void SetView(vclview::View* v) { view_ = v; }
  // Copies the model's state into the widget when there is one.
  void Changed();
  // True when the control object is alive (messages may outlive controls).
  static bool IsLive(const TControl* c);

protected:
  // What a completed left click on the control does (the user's click).
  virtual void UserClick() { Click(); }
  // True when the toolkit's widget should also see this input after the
  // VCL events (caret moves, drop-downs, slider drags).
  virtual bool NativeInput(UINT message) const { return message == WM_MOUSEMOVE; }
  // The font changed (its own or the parent's it follows).
  virtual void fontChanged();
  friend class TApplication;

private:
  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true, enabled_ = true, parentFont_ = true;
  bool pressed_ = false;
  String caption_, hint_;
  TFont font_;
  TColor color_ = clBtnFace;
  TCursor cursor_ = crDefault;
  vclview::View* view_ = nullptr;
};

class TWinControl : public TControl {
public:
  explicit TWinControl(TComponent* AOwner) : TControl(AOwner) {}
  ~TWinControl() override;
  bool IsWindowed() const override { return true; }
  HWND Handle() const { return HWND(const_cast<TWinControl*>(this)); }

  int ControlCount() const { return int(children_.size()); }
  TControl* Controls(int i) const { return children_.at(size_t(i)); }
  bool ContainsControl(const TControl* c) const;  // c is this or below it

  void SetFocus();
  bool Focused() const;
  bool TabStop = true;

  TNotifyEvent OnEnter, OnExit;
  TKeyEvent OnKeyDown, OnKeyUp;
  TKeyPressEvent OnKeyPress;

  void WndProc(MSG& msg) override;

protected:
  // What an undisturbed character does to the control (edits insert it).
  virtual void KeyChar(char c) { (void)c; }
  // What an undisturbed key press does (Enter/Esc on forms, arrows...).
  virtual void KeyDownDefault(WORD key, TShiftState shift) { (void)key; (void)shift; }
  // Whether Enter is the control's own (a new line), not the form's button.
  virtual bool KeepsReturn() const { return false; }

private:
  friend class TControl;
  std::vector<TControl*> children_;
};

// Shift state from a key message's lParam or a mouse message's wParam.
TShiftState KeyShiftState(LPARAM lParam);
TShiftState MouseShiftState(WPARAM wParam);
