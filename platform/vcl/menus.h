// Main menus as a model of items. Separators are items of their own
// (caption "-") with names, shown and hidden like any item. The menu keeps
// a flat table of rows for the toolkit: a change of Caption, Enabled,
// Visible or Checked patches the rows in place; only adding, removing or
// moving items rebuilds the table. A click arrives as WM_COMMAND with the
// item's command number at the form that shows the menu.
#pragma once

#include <vector>

#include "platform/vcl/controls.h"

class TMainMenu;

class TMenuItem : public TComponent {
public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  const String& Caption() const { return caption_; }
  void SetCaption(const String& v);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bool Checked() const { return checked_; }
  void SetChecked(bool v);
  bool RadioItem() const { return radio_; }
  void SetRadioItem(bool v);
  bool IsLine() const { return caption_ == "-"; }
  // The caption as the menu draws it: its hotkey marked by '&' (given by the
  // caption, else chosen automatically); Caption stays as it was set.
  const String& ShownCaption() const { return shown_; }
  int HelpContext = 0;
  // "short|long" as a control's hint; the status bar shows the long part.
  const String& Hint() const { return hint_; }
  void SetHint(const String& v) { hint_ = v; }
  // Unique in the program; WM_COMMAND carries it.
  UINT Command() const { return command_; }

  int Count() const { return int(items_.size()); }
  TMenuItem* Items(int i) const { return items_.at(size_t(i)); }
  TMenuItem* Parent() const { return parent_; }
  int IndexOf(const TMenuItem* item) const;
  void Add(TMenuItem* item);
  void Insert(int index, TMenuItem* item);
  // Takes the item out of this menu (it stays alive with its owner).
  void Remove(TMenuItem* item);
  void Delete(int index) { Remove(Items(index)); }
  void Clear();
  TMainMenu* Menu() const;

  TNotifyEvent OnClick;
  // Runs OnClick when the item and every item above it are enabled and visible.
  void Click();

private:
  friend class TMainMenu;
  void stateChanged();
  void structureChanged();
  void hotkeysChanged();
  String caption_, hint_, shown_;
  bool enabled_ = true, visible_ = true, checked_ = false, radio_ = false;
  UINT command_;
  TMenuItem* parent_ = nullptr;
  TMainMenu* menu_ = nullptr;  // set on the root item only
  std::vector<TMenuItem*> items_;
};

// What the toolkit shows: one row per item that is not a separator, in menu
// order; a submenu's rows follow its own row and end with a closing row
// (item null).
enum TMenuRowFlag : unsigned {
  mrfInactive = 1, mrfToggle = 2, mrfValue = 4, mrfRadio = 8, mrfInvisible = 0x10, mrfSubmenu = 0x40,
  mrfDivider = 0x80
};
struct TMenuRow {
  TMenuItem* item = nullptr;
  unsigned flags = 0;
};

// Automatic hotkeys for the captions of one menu level, in order: each as
// drawn with its hotkey marked by '&'. A caption that marks one keeps it
// (those keys are taken first); every other gets its first free letter that
// starts a word, else its first free letter, else its first free digit,
// else none. Letters are taken without regard to case; "&&" is a literal
// '&'.
std::vector<String> AutoHotkeyCaptions(const std::vector<String>& captions);
// The hotkey that a caption marks, in upper case; 0 when it marks none.
char CaptionHotkey(const String& caption);

class TMainMenu : public TComponent {
public:
  explicit TMainMenu(TComponent* AOwner);
  ~TMainMenu() override;
  static bool IsLive(const TMainMenu* m);
  TMenuItem* Items() const { return root_; }
  TMenuItem* FindItem(UINT command) const;
  // Routes a WM_COMMAND's number; false when no item has it.
  bool DispatchCommand(UINT command);

  const std::vector<TMenuRow>& Rows() const { return rows_; }
  int RebuildCount() const { return rebuilds_; }
  int PatchCount() const { return patches_; }
  // The toolkit's mirror is told about each change; true = structure.
  std::function<void(bool structure)> OnChange;

private:
  friend class TMenuItem;
  void rebuild();
  void patch();
  void computeFlags();
  void assignHotkeys(TMenuItem* level);
  TMenuItem* root_;
  std::vector<TMenuRow> rows_;
  int rebuilds_ = 0, patches_ = 0;
};
