// Tree and list view models: moves, brackets, renames, drag and drop, clicks.
#include <gtest/gtest.h>

#include "platform/vcl/view.h"
#include "platform/vcl/vcl.h"

namespace {

class Trees : public ::testing::Test {
protected:
  void SetUp() override { Application->ResetForTests(); }
  void TearDown() override { Application->ResetForTests(); }
};

// "A(a1(x) a2) B C" style outline of the whole tree.
std::string outline(TTreeNodes* nodes) {
  std::string s;
  std::function<void(TTreeNode*)> one = [&](TTreeNode* n) {
    s += n->Text().str();
    if (n->HasChildren()) {
      s += '(';
      for (TTreeNode* c = n->getFirstChild(); c; c = c->getNextSibling()) {
        if (c != n->getFirstChild()) s += ' ';
        one(c);
      }
      s += ')';
    }
  };
  for (TTreeNode* n = nodes->GetFirstNode(); n; n = n->getNextSibling()) {
    if (!s.empty()) s += ' ';
    one(n);
  }
  return s;
}

struct Sample {
  TTreeView tree{nullptr};
  TTreeNode *A, *a1, *x, *a2, *B, *C;
  Sample() {
    TTreeNodes* t = tree.Items();
    A = t->Add(nullptr, "A");
    B = t->Add(nullptr, "B");
    C = t->Add(nullptr, "C");
    a1 = t->AddChild(A, "a1");
    a2 = t->AddChild(A, "a2");
    x = t->AddChild(a1, "x");
  }
};

TEST_F(Trees, MoveToEachAttachModeCarriesTheSubtree) {
  struct Case {
    TNodeAttachMode mode;
    bool toNull;
    const char* want;
  } cases[] = {
      {naAdd, false, "A(a2) B C a1(x)"},          // last sibling of C
      {naAddFirst, false, "a1(x) A(a2) B C"},     // first sibling of C
      {naAddChild, false, "A(a2) B C(a1(x))"},    // last child of C
      {naAddChildFirst, false, "A(a2) B C(a1(x))"},
      {naInsert, false, "A(a2) B a1(x) C"},       // before C
      {naAdd, true, "A(a2) B C a1(x)"},           // null: the root level
      {naAddFirst, true, "a1(x) A(a2) B C"},
      {naInsert, true, "A(a2) B C a1(x)"},
  };
  for (const Case& c : cases) {
    Sample s;
    TTreeNode* keep = s.x;
    s.a1->MoveTo(c.toNull ? nullptr : s.C, c.mode);
    EXPECT_EQ(outline(s.tree.Items()), c.want) << "mode " << c.mode << (c.toNull ? " to null" : "");
    EXPECT_EQ(s.a1->getFirstChild(), keep);  // same node, same address
    EXPECT_EQ(s.tree.Items()->Count(), 6);
  }
  // First child among existing children, and insert before a child.
  Sample s;
  s.B->MoveTo(s.A, naAddChildFirst);
  EXPECT_EQ(outline(s.tree.Items()), "A(B a1(x) a2) C");
  s.C->MoveTo(s.a2, naInsert);
  EXPECT_EQ(outline(s.tree.Items()), "A(B a1(x) C a2)");
  // Into itself or its own subtree: nothing.
  s.A->MoveTo(s.x, naAddChild);
  s.A->MoveTo(s.A, naAdd);
  EXPECT_EQ(outline(s.tree.Items()), "A(B a1(x) C a2)");
  // Tree order and counts follow.
  std::string order;
  for (TTreeNode* n = s.tree.Items()->GetFirstNode(); n; n = n->GetNext()) order += n->Text().str();
  EXPECT_EQ(order, "ABa1xCa2");
  EXPECT_EQ(s.A->Count(), 4);
  EXPECT_EQ(s.tree.Items()->Item(3), s.x);
  EXPECT_EQ(s.x->Level(), 2);
}

// Counts the mirror's refreshes.
class CountingView : public vclview::View {
public:
  int syncs = 0;
  void Sync() override { ++syncs; }
  void Flush() override {}
};

TEST_F(Trees, BracketsNestAndStateSetsAlwaysRepaint) {
  Sample s;
  CountingView v;
  s.tree.SetView(&v);
  TTreeNodes* t = s.tree.Items();
  t->BeginUpdate();
  t->BeginUpdate();
  t->Add(nullptr, "D");
  s.B->MoveTo(s.A, naAddChild);
  t->EndUpdate();
  EXPECT_EQ(v.syncs, 0);  // still inside the outer bracket
  t->EndUpdate();
  EXPECT_EQ(v.syncs, 1);
  t->EndUpdate();  // one too many: harmless
  s.B->SetStateIndex(2);
  s.B->SetStateIndex(2);
  EXPECT_EQ(v.syncs, 3);
  s.tree.FullExpand();
  for (TTreeNode* n = t->GetFirstNode(); n; n = n->GetNext())
    if (n->HasChildren()) {
      EXPECT_TRUE(n->Expanded()) << n->Text().str();
    }
  s.tree.SetView(nullptr);

  // Deleting frees the subtree and forgets the selection in it.
  s.tree.SetSelected(s.x);
  s.A->Delete();
  EXPECT_EQ(s.tree.Selected(), nullptr);
  EXPECT_EQ(outline(t), "C D");
}

TEST_F(Trees, DeepHierarchiesAreFreedWithoutRecursion) {
  TTreeView tree(nullptr);
  TTreeNode* n = nullptr;
  for (int i = 0; i < 200000; ++i) n = tree.Items()->AddChild(n, "n");
  EXPECT_EQ(tree.Items()->Count(), 200000);
  tree.Items()->Clear();
  EXPECT_EQ(tree.Items()->Count(), 0);
}

TEST_F(Trees, InPlaceRenameCanBeRefusedOrCancelled) {
  Sample s;
  s.tree.OnEditing = [&](TObject*, TTreeNode* n, bool& allow) { allow = n != s.C; };
  s.tree.OnEdited = [](TObject*, TTreeNode* n, String& text) {
    if (text.Pos(" ") > 0) text = n->Text();  // refused: the old name stays
  };
  EXPECT_FALSE(s.C->EditText());
  ASSERT_TRUE(s.B->EditText());
  s.tree.EndEdit("bad name");
  EXPECT_EQ(s.B->Text(), "B");
  ASSERT_TRUE(Simulate::EditNode(&s.tree, s.B, "Base"));
  EXPECT_EQ(s.B->Text(), "Base");
  ASSERT_TRUE(s.B->EditText());
  s.tree.EndEdit("Other", true);
  EXPECT_EQ(s.B->Text(), "Base");
  s.tree.ReadOnly = true;
  EXPECT_FALSE(s.B->EditText());
  // F2 on the selected node starts editing.
  s.tree.ReadOnly = false;
  s.tree.SetSelected(s.A);
  Simulate::PressKey(&s.tree, VK_F2);
  EXPECT_EQ(s.tree.EditingNode(), s.A);
}

TEST_F(Trees, DragAndDropUsesTheHitTestAtTheDropPoint) {
  // The handlers move the selected node as the layer tree does: on the
  // item or its icon -> last child; nowhere -> last root; indent -> before.
  struct Case {
    const char* target;  // node whose row is hit
    int x;               // 0: its indent, -1: nowhere (below the rows), else right of the label start
    const char* want;
  } cases[] = {
      {"C", 1, "A(a1(x) a2) C(B)"},
      {"A", 0, "B A(a1(x) a2) C"},   // the indent of the first root: B becomes the first root
      {"", -1, "A(a1(x) a2) C B"},
  };
  for (const Case& c : cases) {
    Sample s;
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 300);
    s.tree.SetParent(&form);
    s.tree.SetBounds(0, 0, 250, 250);
    s.tree.AutoDrag = true;
    form.Show();
    int drops = 0;
    s.tree.OnDragOver = [](TObject*, TObject* src, int, int, TDragState, bool& accept) { accept = true; (void)src; };
    s.tree.OnDragDrop = [&](TObject* sender, TObject* src, int x, int y) {
      ASSERT_EQ(sender, src);
      ++drops;
      auto* tv = static_cast<TTreeView*>(sender);
      TTreeNode* sel = tv->Selected();
      TTreeNode* target = tv->GetNodeAt(x, y);
      unsigned hit = tv->GetHitTestInfoAt(x, y);
      if (target == sel) return;
      if (hit & (htOnItem | htOnIcon)) sel->MoveTo(target, naAddChild);
      else if (hit & htNowhere) sel->MoveTo(nullptr, naAdd);
      else if (hit & htOnIndent) sel->MoveTo(target, naInsert);
    };
    int row = s.tree.RowOf(s.B);
    int from = s.tree.LabelLeft(s.B) + 2, y0 = row * TTreeView::RowHeight + 5;
    int ty = 200, tx = 5;
    if (*c.target) {
      TTreeNode* t = std::string(c.target) == "A" ? s.A : s.C;
      ty = s.tree.RowOf(t) * TTreeView::RowHeight + 5;
      tx = c.x == 0 ? s.tree.StateIconLeft(t) - 1 : s.tree.LabelLeft(t) + 3;
    }
    Simulate::Drag(&s.tree, from, y0, {{from + 10, y0 + 10}, {tx, ty}});
    EXPECT_EQ(drops, 1) << c.want;
    EXPECT_EQ(outline(s.tree.Items()), c.want);
    s.tree.SetParent(nullptr);
  }
  // A short wiggle is a click, not a drag.
  Sample s;
  s.tree.AutoDrag = true;
  int drops = 0;
  s.tree.OnDragDrop = [&](TObject*, TObject*, int, int) { ++drops; };
  Simulate::Drag(&s.tree, 22, 5, {{24, 6}});
  EXPECT_EQ(drops, 0);
  EXPECT_EQ(s.tree.Selected(), s.A);
}

TEST_F(Trees, HitTestPartsOfARow) {
  Sample s;
  TImageList states(nullptr);
  states.Add(std::vector<uint8_t>(16 * 16 * 4, 0));
  s.tree.StateImages = &states;
  s.tree.SetBounds(0, 0, 300, 200);
  s.tree.FullExpand();
  s.a1->SetStateIndex(0);
  int y = s.tree.RowOf(s.a1) * TTreeView::RowHeight + 3;
  int left = s.tree.StateIconLeft(s.a1);
  EXPECT_EQ(s.tree.GetHitTestInfoAt(left - 5, y), unsigned(htOnButton));  // a1 has a child
  EXPECT_EQ(s.tree.GetHitTestInfoAt(2, y), unsigned(htOnIndent));
  EXPECT_EQ(s.tree.GetHitTestInfoAt(left + 3, y), unsigned(htOnItem | htOnStateIcon));
  EXPECT_EQ(s.tree.GetHitTestInfoAt(left + 20, y), unsigned(htOnItem | htOnLabel));
  EXPECT_EQ(s.tree.GetHitTestInfoAt(290, y), unsigned(htOnRight));
  EXPECT_EQ(s.tree.GetHitTestInfoAt(10, 190), unsigned(htNowhere));
  EXPECT_EQ(s.tree.GetHitTestInfoAt(10, -1), unsigned(htAbove));
  // A click on the button opens and closes the node.
  s.a1->SetExpanded(false);
  Simulate::MouseDown(&s.tree, mbLeft, left - 5, y);
  Simulate::MouseUp(&s.tree, mbLeft, left - 5, y);
  EXPECT_TRUE(s.a1->Expanded());
}

TEST_F(Trees, ListReportsTheClickBeforeTheReleaseAndEditsInPlace) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 300);
  TListView* lv = new TListView(&form);
  lv->SetParent(&form);
  lv->SetBounds(0, 0, 250, 100);  // the middle falls on the third row
  lv->SetViewStyle(vsReport);
  lv->ShowColumnHeaders = false;
  TImageList states(nullptr);
  for (int i = 0; i < 3; ++i) states.Add(std::vector<uint8_t>(16 * 16 * 4, uint8_t(i)));
  lv->StateImages = &states;
  form.Show();
  lv->Items()->BeginUpdate();
  for (const char* n : {"one", "two", "three"}) {
    TListItem* it = lv->Items()->Add();
    it->SetCaption(n);
    it->SetStateIndex(2);
  }
  lv->Items()->EndUpdate();
  std::vector<std::string> log;
  lv->OnClick = [&](TObject*) { log.push_back("click"); };
  lv->OnDblClick = [&](TObject*) { log.push_back("dbl"); };
  lv->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
    TListItem* it = lv->GetItemAt(x, y);
    bool onState = it && x < it->Position().x;
    log.push_back(std::string("up ") + (it ? it->Caption().c_str() : "-") + (onState ? " state" : ""));
  };
  int y = TListView::RowHeight + 4;  // row "two"
  Simulate::MouseDown(lv, mbLeft, 6, y);
  Simulate::MouseUp(lv, mbLeft, 6, y);
  Simulate::DblClick(lv);
  EXPECT_EQ(log, (std::vector<std::string>{"click", "up two state", "click", "up three", "dbl", "up three"}));
  EXPECT_EQ(lv->ItemIndex(), 2);

  lv->OnEdited = [](TObject*, TListItem*, String& s) { s = s.UpperCase(); };
  ASSERT_TRUE(lv->Items()->Item(0)->EditCaption());
  lv->EndEdit("first");
  EXPECT_EQ(lv->Items()->Item(0)->Caption(), "FIRST");
  lv->Items()->Delete(2);
  EXPECT_EQ(lv->Selected(), nullptr);
}

}  // namespace
