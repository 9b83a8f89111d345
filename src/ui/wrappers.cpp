#include "ui/wrappers.h"

WDialog::WDialog(const char* globalName) : name_(globalName) { form_ = VexaUi()->CreateForm(globalName); }

WDialog::~WDialog() { delete form_; }

int WDialog::ShowModal() { return form_ && form_->ShowModal() == 1 ? 1 : 0; }
void WDialog::Show() {
  if (form_) form_->Show();
}
void WDialog::Hide() {
  if (form_) form_->Hide();
}
void WDialog::Set_Parent(HWND parent) {
  parent_ = parent;
  if (form_) form_->Set_Parent(parent);
}
HWND WDialog::Get_Handle() { return form_ ? form_->Get_Handle() : this; }
void WDialog::Set_Position(int left, int top) {
  if (form_) form_->Set_Position(left, top);
}
void WDialog::AssignFont() {
  if (form_) form_->AssignFont();
}
void WDialog::DoLeaveForm(int flag) {
  if (form_) form_->DoLeaveForm(flag);
}
void WDialog::PageClose() {
  if (form_) form_->PageClose();
}
void WDialog::Update() {
  if (form_) form_->Update();
}
int WDialog::Call(const char* op, int arg) { return form_ ? form_->Call(op, arg) : 0; }
int WDialog::CallWith(const char* op, int a, int b, void* p) { return form_ ? form_->CallWith(op, a, b, p) : 0; }
