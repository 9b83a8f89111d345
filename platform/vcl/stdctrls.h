// The standard controls. Rules worth knowing when writing forms:
// - Checked set from code runs OnClick when the state changes (check boxes
//   and radio buttons); forms guard with their own set-up flags.
// - A radio group's ItemIndex set from code runs the group's OnClick.
// - ItemIndex of combo and list boxes and the active page set from code run
//   nothing; user picks run OnChange (combo, page control) or OnClick (list).
// - Position of track and scroll bars set from code runs OnChange when it
//   differs.
// - Text of edits set from code runs OnChange when it differs.
#pragma once

#include "platform/vcl/controls.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TWinControl {
public:
  explicit TPanel(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 185, 41); }
  TControlKind Kind() const override { return ckPanel; }
  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut v) { bevelOuter_ = v; Changed(); }
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v) { alignment_ = v; Changed(); }
  // A panel that lies over an OpenGL panel (a window of its own, above
  // whatever its parent draws) needs a window of its own too, stacked above
  // its sibling windows. Set before the panel is first shown on a display.
  bool OwnWindow() const { return ownWindow_; }
  void SetOwnWindow(bool v) { ownWindow_ = v; }

private:
  TBevelCut bevelOuter_ = bvRaised;
  TAlignment alignment_ = taCenter;
  bool ownWindow_ = false;
};

class TGroupBox : public TWinControl {
public:
  explicit TGroupBox(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 185, 105); }
  TControlKind Kind() const override { return ckGroupBox; }
};

class TLabel : public TControl {
public:
  explicit TLabel(TComponent* AOwner);
  TControlKind Kind() const override { return ckLabel; }
  void SetCaption(const String& v) override;
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v) { alignment_ = v; Changed(); }
  // Lays the caption out at the current width (wrapping at spaces, a long
  // word widens the label) and, with AutoSize, sizes the label to it.
  void AdjustBounds();
  // The caption's lines as laid out at the current width.
  std::vector<String> WrappedLines() const;

protected:
  // An auto-sized label fits its text again in the new font.
  void fontChanged() override;

private:
  bool autoSize_ = true, wordWrap_ = false;
  TAlignment alignment_ = taLeftJustify;
};

// Text measuring used for labels: the display's own metrics when one is
// open, else the same faces' glyph widths (fontmetrics.h), so a layout made
// without a display matches the screen.
int TextWidth(TFont& font, const String& text);
int TextHeight(TFont& font);

class TEdit : public TWinControl {
public:
  explicit TEdit(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 121, 21); SetColor(clWindow); }
  TControlKind Kind() const override { return ckEdit; }
  void SetCaption(const String& v) override;
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v) { readOnly_ = v; Changed(); }
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int v) { maxLength_ = v; }
  int SelStart() const { return selStart_; }
  void SetSelStart(int v);
  void SelectAll();
  int SelLength() const { return selLength_; }
  // Whether the user changed the text since the program last set it.
  bool Modified() const { return modified_; }
  void SetModified(bool v) { modified_ = v; }
  TNotifyEvent OnChange;
  // The widget's text after the user edited it.
  void UserTextChanged(const String& text);

protected:
  void KeyChar(char c) override;
  bool NativeInput(UINT message) const override;
  // Stores new text without OnChange; the memo keeps its lines in step.
  virtual void setTextQuiet(const String& v);
  void insertText(const std::string& s);

private:
  bool readOnly_ = false;
  bool modified_ = false;
  int maxLength_ = 0;
  int selStart_ = 0, selLength_ = 0;
};

class TMemo : public TEdit {
public:
  explicit TMemo(TComponent* AOwner);
  TControlKind Kind() const override { return ckMemo; }
  TStrings* Lines() { return &lines_; }

protected:
  void KeyChar(char c) override;
  void setTextQuiet(const String& v) override;
  // A memo that cannot be typed into (a message's text) leaves Enter to the form.
  bool KeepsReturn() const override { return !ReadOnly(); }

private:
  TStrings lines_;
  bool syncing_ = false;
};

enum : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

// The standard buttons, known by their names ("OK", "Cancel", "Close",
// "Help", "Yes", "No"): built without a caption they show the standard one;
// in a modal form Return presses an OK or Yes button, Esc a Cancel, Close
// or No button.
enum TButtonKind { bkCustom, bkOK, bkCancel, bkClose, bkHelp, bkYes, bkNo };
TButtonKind ButtonKindOf(const String& name);
const char* StandardCaption(TButtonKind kind);  // "" for bkCustom

class TButton : public TWinControl {
public:
  explicit TButton(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 75, 25); }
  TControlKind Kind() const override { return ckButton; }
  int ModalResult = mrNone;  // a click sets the form's modal result to it
  bool Default = false;      // Enter on the form clicks it
  bool Cancel = false;       // Esc on the form clicks it
  void Click() override;

protected:
  void KeyDownDefault(WORD key, TShiftState) override { if (key == VK_SPACE) UserClick(); }
};

// Check boxes and radio buttons: with AutoSize on, as wide as their box and
// caption at their font, whatever caption or font they get later.
class TCaptionedBox : public TWinControl {
public:
  explicit TCaptionedBox(TComponent* AOwner) : TWinControl(AOwner) {}
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  void SetCaption(const String& v) override;

protected:
  void fontChanged() override;

private:
  void fit();
  bool autoSize_ = false;
};

class TCheckBox : public TCaptionedBox {
public:
  explicit TCheckBox(TComponent* AOwner) : TCaptionedBox(AOwner) { SetBounds(0, 0, 97, 17); }
  TControlKind Kind() const override { return ckCheckBox; }
  bool Checked() const { return checked_; }
  void SetChecked(bool v);

protected:
  void UserClick() override { SetChecked(!checked_); }
  void KeyDownDefault(WORD key, TShiftState) override { if (key == VK_SPACE) UserClick(); }

private:
  bool checked_ = false;
};

class TRadioButton : public TCaptionedBox {
public:
  explicit TRadioButton(TComponent* AOwner) : TCaptionedBox(AOwner) { SetBounds(0, 0, 113, 17); }
  TControlKind Kind() const override { return ckRadioButton; }
  bool Checked() const { return checked_; }
  // Checking one unchecks its siblings (same parent) without their clicks.
  void SetChecked(bool v);

protected:
  void UserClick() override { SetChecked(true); }
  void KeyDownDefault(WORD key, TShiftState) override { if (key == VK_SPACE) UserClick(); }

private:
  bool checked_ = false;
};

class TRadioGroup : public TWinControl {
public:
  explicit TRadioGroup(TComponent* AOwner);
  TControlKind Kind() const override { return ckRadioGroup; }
  TStrings* Items() { return &items_; }
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int v);  // runs OnClick when it changes, as a user's pick does
  int Columns() const { return columns_; }
  void SetColumns(int v) { columns_ = v < 1 ? 1 : v; Changed(); }
  void WndProc(MSG& msg) override;

protected:
  bool NativeInput(UINT message) const override;
  void UserClick() override {}

private:
  TStrings items_;
  int itemIndex_ = -1;
  int columns_ = 1;
};

enum TComboBoxStyle { csDropDown, csDropDownList };

class TComboBox : public TWinControl {
public:
  explicit TComboBox(TComponent* AOwner);
  TControlKind Kind() const override { return ckComboBox; }
  TStrings* Items() { return &items_; }
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int v);  // runs nothing
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle v) { style_ = v; Changed(); }
  int DropDownCount = 8;
  void Clear() { items_.Clear(); }
  TNotifyEvent OnChange;
  void WndProc(MSG& msg) override;
  // The widget's text after the user typed into an editable combo.
  void UserTextChanged(const String& text);

protected:
  bool NativeInput(UINT message) const override;
  void UserClick() override {}

private:
  TStrings items_;
  int itemIndex_ = -1;
  TComboBoxStyle style_ = csDropDown;
};

class TListBox : public TWinControl {
public:
  explicit TListBox(TComponent* AOwner);
  TControlKind Kind() const override { return ckListBox; }
  TStrings* Items() { return &items_; }
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int v);  // runs nothing
  void Clear() { items_.Clear(); }
  void WndProc(MSG& msg) override;

protected:
  bool NativeInput(UINT message) const override;
  void UserClick() override {}

private:
  TStrings items_;
  int itemIndex_ = -1;
};

class TPageControl;

class TTabSheet : public TWinControl {
public:
  explicit TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {}
  TControlKind Kind() const override { return ckTabSheet; }
  TPageControl* PageControl() const;
  void SetPageControl(TPageControl* pc);
  // A hidden tab takes its page off the control; the page keeps its state.
  bool TabVisible() const { return tabVisible_; }
  void SetTabVisible(bool v);
  int PageIndex() const;
  void SetCaption(const String& v) override;
  void SetParent(TWinControl* p) override;
  void SetBounds(int l, int t, int w, int h) override;

private:
  bool tabVisible_ = true;
};

class TPageControl : public TWinControl {
public:
  explicit TPageControl(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 289, 193); }
  TControlKind Kind() const override { return ckPageControl; }
  int PageCount() const;
  TTabSheet* Pages(int i) const;
  TTabSheet* ActivePage() const { return TControl::IsLive(active_) ? active_ : nullptr; }
  void SetActivePage(TTabSheet* page);  // runs nothing
  int ActivePageIndex() const;
  void SetActivePageIndex(int i);
  // Index among the pages whose tab shows, -1 when hidden.
  int VisibleIndexOf(const TTabSheet* page) const;
  TNotifyEvent OnChange;
  void WndProc(MSG& msg) override;
  // Keeps a page on when the shown one loses its tab or goes away, and
  // sizes the pages to the client area below the tabs.
  void PagesChanged();
  // The pages' place: the client area below the tab strip.
  void PageRect(int& l, int& t, int& w, int& h) const;
  void SetBounds(int l, int t, int w, int h) override;
  static constexpr int kTabHeight = 24;

protected:
  bool NativeInput(UINT message) const override;
  void UserClick() override {}

private:
  TTabSheet* active_ = nullptr;
};

enum TTrackBarOrientation { trHorizontal, trVertical };

// Shared by the track bar and the scroll bar.
class TPositionControl : public TWinControl {
public:
  explicit TPositionControl(TComponent* AOwner) : TWinControl(AOwner) {}
  int Min() const { return min_; }
  int Max() const { return max_; }
  int Position() const { return position_; }
  void SetMin(int v);
  void SetMax(int v);
  void SetPosition(int v);  // clamped; runs OnChange when it differs
  void SetParams(int position, int min, int max);
  TTrackBarOrientation Orientation() const { return orientation_; }
  void SetOrientation(TTrackBarOrientation v) { orientation_ = v; Changed(); }
  int SmallChange = 1;
  int LargeChange = 1;
  TNotifyEvent OnChange;
  void WndProc(MSG& msg) override;

protected:
  bool NativeInput(UINT message) const override;
  void KeyDownDefault(WORD key, TShiftState shift) override;
  void UserClick() override {}

private:
  int min_ = 0, max_ = 100, position_ = 0;
  TTrackBarOrientation orientation_ = trHorizontal;
};

class TTrackBar : public TPositionControl {
public:
  explicit TTrackBar(TComponent* AOwner) : TPositionControl(AOwner) { SetParams(0, 0, 10); SetBounds(0, 0, 150, 45); }
  TControlKind Kind() const override { return ckTrackBar; }
  int Frequency = 1;
};

class TScrollBar : public TPositionControl {
public:
  explicit TScrollBar(TComponent* AOwner) : TPositionControl(AOwner) { SetBounds(0, 0, 121, 17); }
  TControlKind Kind() const override { return ckScrollBar; }
  int PageSize = 0;
};

// A 24-bit picture shown 1:1 (or stretched).
class TImage : public TControl {
public:
  explicit TImage(TComponent* AOwner) : TControl(AOwner) { SetBounds(0, 0, 105, 105); }
  TControlKind Kind() const override { return ckImage; }
  // Copies rows of width*3 bytes (R, G, B) that are stride bytes apart.
  void SetPicture(const uint8_t* rgb, int width, int height, int stride);
  void ClearPicture();
  int PictureWidth() const { return picW_; }
  int PictureHeight() const { return picH_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  bool Stretch = false;
  bool AutoSize = false;

private:
  std::vector<uint8_t> pixels_;
  int picW_ = 0, picH_ = 0;
};

class TStatusBar : public TWinControl {
public:
  explicit TStatusBar(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 300, 19); }
  TControlKind Kind() const override { return ckStatusBar; }
  const String& SimpleText() const { return Caption(); }
  void SetSimpleText(const String& v) { SetCaption(v); }
  bool SimplePanel = true;
};
