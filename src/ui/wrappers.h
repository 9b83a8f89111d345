// The wrappers through which the core drives each dialog and tool page. A
// wrapper owns the window side's form of its dialog (none when running
// without windows) and forwards every operation to it.
#pragma once

#include "app/dialog_globals.h"
#include "app/ui_bridge.h"

class WDialog {
public:
  // Asks the window side for the form; a failure to make it propagates.
  explicit WDialog(const char* globalName);
  virtual ~WDialog();
  WDialog(const WDialog&) = delete;
  WDialog& operator=(const WDialog&) = delete;

  // 1 only when the form exists and was closed with OK.
  int ShowModal();
  void Show();
  void Hide();
  void Set_Parent(HWND parent);
  HWND Get_Parent() const { return parent_; }
  HWND Get_Handle();
  void Set_Position(int left, int top);
  void AssignFont();
  void DoLeaveForm(int flag = 0);
  void PageClose();
  void Update();
  int Call(const char* op, int arg = 0);
  int CallWith(const char* op, int a, int b, void* p);
  const char* Name() const { return name_; }
  TVexaForm* Form() const { return form_; }

private:
  const char* name_;
  TVexaForm* form_ = nullptr;
  HWND parent_ = nullptr;
};

#define VEXA_DEFINE_WRAPPER(cls, name)  \
  class cls : public WDialog {          \
  public:                               \
    cls() : WDialog(#name) {}           \
  };
VEXA_DIALOG_GLOBALS(VEXA_DEFINE_WRAPPER)
#undef VEXA_DEFINE_WRAPPER
