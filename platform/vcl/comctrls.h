// Tree and list views as our own models. Nodes and items keep their
// addresses for life (other records hold them) and are freed only by
// Delete or Clear. Update brackets nest; the mirror on the display is
// brought up to date at the outermost EndUpdate, or at once outside one.
// Layout (rows, indents, state images) is computed by the model, so hit
// tests and drag and drop work the same with and without a display.
#pragma once

#include "platform/vcl/controls.h"
#include "platform/vcl/node_attach.h"

// Pictures of one size (state images: frame, cross, tick...).
class TImageList : public TComponent {
public:
  explicit TImageList(TComponent* AOwner) : TComponent(AOwner) {}
  int Width = 16, Height = 16;
  int Count() const { return int(images_.size()); }
  // Rows of Width*4 bytes RGBA; a picture of another size is refused (-1).
  int Add(const std::vector<uint8_t>& rgba);
  const std::vector<uint8_t>& Image(int i) const { return images_.at(size_t(i)); }

private:
  std::vector<std::vector<uint8_t>> images_;
};

class TTreeNodes;
class TTreeView;


class TTreeNode {
public:
  TTreeNodes* Owner() const { return owner_; }
  const String& Text() const { return text_; }
  void SetText(const String& v);
  void* Data() const { return data_; }
  void SetData(void* v) { data_ = v; }
  int StateIndex() const { return stateIndex_; }
  void SetStateIndex(int v);  // every set repaints, also with the same value
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int v);

  TTreeNode* Parent() const { return parent_; }
  TTreeNode* getFirstChild() const { return first_; }
  TTreeNode* GetLastChild() const { return last_; }
  TTreeNode* getNextSibling() const { return next_; }
  TTreeNode* getPrevSibling() const { return prev_; }
  // The next node in tree order (depth first, children before siblings).
  TTreeNode* GetNext() const;
  TTreeNode* GetNextVisible() const;  // skips the children of collapsed nodes
  bool HasChildren() const { return first_ != nullptr; }
  int Count() const { return childCount_; }
  TTreeNode* Item(int i) const;
  int Index() const;  // among its siblings
  int Level() const;

  bool Expanded() const { return expanded_; }
  void SetExpanded(bool v);
  void Expand(bool recurse);
  void Collapse(bool recurse);
  bool Selected() const;
  // Moves the node with its whole subtree. Nothing happens when the
  // destination is the node or lies in its subtree. A null destination
  // means the root level (last root for modes 0, 2 and 4, first for 1, 3).
  void MoveTo(TTreeNode* dest, TNodeAttachMode mode);
  // Frees the node and its subtree.
  void Delete();
  void DeleteChildren();
  // Starts in-place editing of the text (false when refused).
  bool EditText();

private:
  friend class TTreeNodes;
  friend class TTreeView;
  explicit TTreeNode(TTreeNodes* o) : owner_(o) {}
  ~TTreeNode() = default;
  void unlink();
  void link(TTreeNode* parent, TTreeNode* before);  // before null: last
  TTreeNodes* owner_;
  String text_;
  void* data_ = nullptr;
  int stateIndex_ = -1, imageIndex_ = -1;
  bool expanded_ = false;
  TTreeNode *parent_ = nullptr, *first_ = nullptr, *last_ = nullptr, *next_ = nullptr, *prev_ = nullptr;
  int childCount_ = 0;
};

class TTreeNodes {
public:
  explicit TTreeNodes(TTreeView* view) : view_(view) {}
  ~TTreeNodes();
  TTreeNodes(const TTreeNodes&) = delete;
  TTreeNodes& operator=(const TTreeNodes&) = delete;
  TTreeView* Owner() const { return view_; }

  // As last sibling of sibling (the last root when null).
  TTreeNode* Add(TTreeNode* sibling, const String& s) { return AddObject(sibling, s, nullptr); }
  TTreeNode* AddObject(TTreeNode* sibling, const String& s, void* data);
  TTreeNode* AddFirst(TTreeNode* sibling, const String& s);
  TTreeNode* AddChild(TTreeNode* parent, const String& s) { return AddChildObject(parent, s, nullptr); }
  TTreeNode* AddChildObject(TTreeNode* parent, const String& s, void* data);
  TTreeNode* AddChildFirst(TTreeNode* parent, const String& s);
  // Before sibling (the last root when null).
  TTreeNode* Insert(TTreeNode* sibling, const String& s);
  void Delete(TTreeNode* node);
  void Clear();

  TTreeNode* GetFirstNode() const { return first_; }
  int Count() const { return count_; }
  TTreeNode* Item(int absoluteIndex) const;  // in tree order
  bool Owns(const TTreeNode* node) const;

  void BeginUpdate() { ++updates_; }
  void EndUpdate();
  int UpdateCount() const { return updates_; }
  // Bumped on every change the display must show.
  uint64_t Version() const { return version_; }

private:
  friend class TTreeNode;
  friend class TTreeView;
  TTreeNode* make(TTreeNode* parent, TTreeNode* before, const String& s, void* data);
  void freeSubtree(TTreeNode* n);
  void changed();
  TTreeView* view_;
  TTreeNode *first_ = nullptr, *last_ = nullptr;  // root level
  int rootCount_ = 0;
  int count_ = 0;
  int updates_ = 0;
  bool pending_ = false;
  uint64_t version_ = 0;
};

// Hit-test answers (the VCL's THitTests).
enum THitTest : unsigned {
  htAbove = 1, htBelow = 2, htNowhere = 4, htOnItem = 8, htOnButton = 16, htOnIcon = 32, htOnIndent = 64,
  htOnLabel = 128, htOnRight = 256, htOnStateIcon = 512, htToLeft = 1024, htToRight = 2048
};

enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
using TTVEditingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowEdit)>;
using TTVEditedEvent = std::function<void(TObject* Sender, TTreeNode* Node, String& S)>;
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;

class TTreeView : public TWinControl {
public:
  explicit TTreeView(TComponent* AOwner);
  ~TTreeView() override;
  TControlKind Kind() const override { return ckTreeView; }
  TTreeNodes* Items() { return &nodes_; }

  TTreeNode* Selected() const { return selected_; }
  void SetSelected(TTreeNode* n);
  void FullExpand();
  void FullCollapse();
  int Indent() const { return indent_; }
  void SetIndent(int v);
  bool ShowButtons() const { return showButtons_; }
  void SetShowButtons(bool v) { showButtons_ = v; nodesChanged(); }
  bool ShowLines() const { return showLines_; }
  void SetShowLines(bool v) { showLines_ = v; nodesChanged(); }
  bool ShowRoot() const { return showRoot_; }
  void SetShowRoot(bool v) { showRoot_ = v; nodesChanged(); }
  bool ReadOnly = false;
  bool HideSelection = true;
  bool AutoDrag = false;  // dmAutomatic: a press and a drag past a few pixels starts a drag
  TImageList* StateImages = nullptr;
  TImageList* Images = nullptr;

  // Layout: one row per shown node, RowHeight high, from the top.
  static constexpr int RowHeight = 18;
  TTreeNode* GetNodeAt(int x, int y) const;
  unsigned GetHitTestInfoAt(int x, int y) const;
  // The node's row (-1 when a parent is collapsed) and where its parts start.
  int RowOf(const TTreeNode* n) const;
  int StateIconLeft(const TTreeNode* n) const;
  int LabelLeft(const TTreeNode* n) const;

  // In-place editing, from the editor on screen or a test.
  bool IsEditing() const { return editing_ != nullptr; }
  TTreeNode* EditingNode() const { return editing_; }
  bool BeginEdit(TTreeNode* n);
  // Ends the edit: OnEdited may change the text (giving the old one back
  // refuses the rename); cancel keeps the old text without asking.
  void EndEdit(const String& text, bool cancel = false);

  bool Dragging() const { return dragging_; }

  TTVEditingEvent OnEditing;
  TTVEditedEvent OnEdited;
  TNotifyEvent OnChange;  // selection changed
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;

  void WndProc(MSG& msg) override;
  // The nodes changed (the mirror catches up unless a bracket is open).
  void nodesChanged();
  void nodeGone(TTreeNode* n);

protected:
  void UserClick() override {}
  void KeyDownDefault(WORD key, TShiftState shift) override;
  // The widget on screen also sees the mouse (its scroll bars and wheel).
  bool NativeInput(UINT m) const override { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; }

private:
  int labelWidth(const TTreeNode* n) const;
  TTreeNodes nodes_;
  TTreeNode* selected_ = nullptr;
  TTreeNode* editing_ = nullptr;
  int indent_ = 19;
  bool showButtons_ = true, showLines_ = true, showRoot_ = true;
  bool pressed_ = false, dragging_ = false, dragAccepted_ = false;
  int pressX_ = 0, pressY_ = 0;
};

// ---- list view -----------------------------------------------------------------

class TListItems;
class TListView;

class TListItem {
public:
  TListItems* Owner() const { return owner_; }
  const String& Caption() const { return caption_; }
  void SetCaption(const String& v);
  void* Data() const { return data_; }
  void SetData(void* v) { data_ = v; }
  int StateIndex() const { return stateIndex_; }
  void SetStateIndex(int v);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int v);
  int Index() const;
  bool Selected() const;
  void SetSelected(bool v);
  // Where the item's own picture and caption start (right of its state image).
  POINT Position() const;
  void Delete();
  bool EditCaption();

private:
  friend class TListItems;
  explicit TListItem(TListItems* o) : owner_(o) {}
  TListItems* owner_;
  String caption_;
  void* data_ = nullptr;
  int stateIndex_ = -1, imageIndex_ = -1;
};

class TListItems {
public:
  explicit TListItems(TListView* view) : view_(view) {}
  ~TListItems();
  TListItems(const TListItems&) = delete;
  TListItems& operator=(const TListItems&) = delete;
  TListView* Owner() const { return view_; }
  TListItem* Add();
  TListItem* Insert(int index);
  void Delete(int index);
  void Clear();
  int Count() const { return int(items_.size()); }
  TListItem* Item(int i) const { return items_.at(size_t(i)); }
  int IndexOf(const TListItem* item) const;
  void BeginUpdate() { ++updates_; }
  void EndUpdate();
  uint64_t Version() const { return version_; }

private:
  friend class TListItem;
  void changed();
  TListView* view_;
  std::vector<TListItem*> items_;
  int updates_ = 0;
  bool pending_ = false;
  uint64_t version_ = 0;
};

enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
using TLVEditedEvent = std::function<void(TObject* Sender, TListItem* Item, String& S)>;
using TLVEditingEvent = std::function<void(TObject* Sender, TListItem* Item, bool& AllowEdit)>;

class TListView : public TWinControl {
public:
  explicit TListView(TComponent* AOwner);
  ~TListView() override;
  TControlKind Kind() const override { return ckListView; }
  TListItems* Items() { return &items_; }
  TListItem* Selected() const { return selected_; }
  void SetSelected(TListItem* item);
  int ItemIndex() const { return selected_ ? selected_->Index() : -1; }
  TViewStyle ViewStyle() const { return style_; }
  void SetViewStyle(TViewStyle v) { style_ = v; itemsChanged(); }
  bool ShowColumnHeaders = true;
  int ColumnWidth = 220;
  bool ReadOnly = false;
  TImageList* StateImages = nullptr;

  static constexpr int RowHeight = 17;
  TListItem* GetItemAt(int x, int y) const;
  int StateIconLeft() const { return 2; }

  bool IsEditing() const { return editing_ != nullptr; }
  TListItem* EditingItem() const { return editing_; }
  bool BeginEdit(TListItem* item);
  void EndEdit(const String& text, bool cancel = false);

  TLVEditingEvent OnEditing;
  TLVEditedEvent OnEdited;
  void WndProc(MSG& msg) override;
  void itemsChanged();
  void itemGone(TListItem* item);

protected:
  // The click is reported before the release (see WndProc).
  void UserClick() override {}
  void KeyDownDefault(WORD key, TShiftState shift) override;
  bool NativeInput(UINT m) const override { return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST; }

private:
  friend class TListItem;
  bool afterDouble_ = false;
  TListItems items_;
  TListItem* selected_ = nullptr;
  TListItem* editing_ = nullptr;
  TViewStyle style_ = vsIcon;
};
