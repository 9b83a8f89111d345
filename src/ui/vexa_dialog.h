// The base of every dialog form: a form of the forms layer that implements
// its dialog's interface (wrappers.h). The form library's own operations
// are done here once; a dialog writes only its own operations:
//
//   class TRotateDialog : public TVexaDialog<IRotateDialog> { ... };
#pragma once

#include <memory>

#include "platform/vcl/forms.h"
#include "ui/forms/shown_boxes.h"
#include "ui/wrappers.h"

template <class I>
class TVexaDialog : public TForm, public I {
public:
  explicit TVexaDialog(TComponent* owner) : TForm(owner) {}

  // Left without an answer (Cancel, Escape, the close box), its boxes go
  // back to what they showed as the run began, and so does what they write.
  int ShowModal() override {
    const int result = TForm::ShowModal();
    if (Left_Unanswered(result) && shown_) shown_->Put_Back();
    shown_.reset();
    return result;
  }
  void ModalShown() override { shown_ = std::make_unique<TShownBoxes>(*this); }
  void Show() override { TForm::Show(); }
  void Hide() override { TForm::Hide(); }
  int GetVisible() override { return Visible() ? 1 : 0; }
  TWinControl* Get_Parent() override { return Parent(); }
  void Set_Parent(TWinControl* parent) override { SetParent(parent); }
  void Set_Position(int left, int top) override {
    SetLeft(left);
    SetTop(top);
  }
  TWinControl* Get_Handle() override { return this; }
  int GetLeft() override { return Left(); }
  int GetTop() override { return Top(); }
  int GetWidth() override { return Width(); }
  int GetHeight() override { return Height(); }
  void SetLeft(int value) override { TControl::SetLeft(value); }
  void SetTop(int value) override { TControl::SetTop(value); }
  void SetWidth(int value) override { TControl::SetWidth(value); }
  void SetHeight(int value) override { TControl::SetHeight(value); }
  void Update() override { TControl::Update(); }
  TComponent* FindControl(const char* name) override { return FindComponent(name ? name : ""); }
  int ControlOp(const char* name, TControlOp op, int value, const char* text, int neutral) override {
    return Run_Control_Op(FindControl(name), op, value, text, neutral);
  }

private:
  std::unique_ptr<TShownBoxes> shown_;
};
