// The wrappers through which the core reaches every dialog, generated from
// wrapper_table.h. For each dialog there is
//   I<Name>Dialog  the form interface: what the dialog's form implements
//                  (its owner derives the form from TVexaDialog<I<Name>Dialog>)
//   W<Name>Dialog  the wrapper: creates the form, owns and deletes it, and
//                  forwards each operation; without a form every operation
//                  does nothing or answers its neutral value
//   <Name>Dlg      the global holding the wrapper while the dialog exists.
// The window side makes the forms (TVexaUi::CreateForm); a form that cannot
// be made leaves the wrapper without one, silently.
#pragma once

#include <new>
#include <utility>

#include "app/ui_bridge.h"
#include "model/memory.h"
#include "platform/win32/messages.h"
#include "ui/wrapper_table.h"

class TObject;
class TComponent;
class TWinControl;
class TTabSheet;
struct TLayerTreeNode;

// What the wrappers do to one named control of a form. The form does it
// when the control is of the kind the operation names, so the wrappers need
// no control types and a program without windows links none.
enum class TControlOp {
  ComboSetItemIndex,  // combo box: select `value`
  EditSetText,        // edit box: show `text`
  CheckSetChecked,    // check box: tick when `value` is not 0
  ControlVisible,     // any control: 1 when shown
  SpeedSetDown,       // speed button: down when `value` is not 0
  ListShow,
  ListHide,
  ListGetViewStyle,  // list view: its view style
  ListSetViewStyle,  // list view: view style `value`
  TreeShow,
  TreeHide,
  TreeGetIndent,
  TreeSetIndent,
  TreeShowButtons,
  TreeShowLines,
  TreeItemCount,
  TreeFullExpand,
};

// What every form offers the wrappers: the form library's own operations.
class IVexaForm {
public:
  virtual ~IVexaForm() = default;
  // The form's modal result (1 OK).
  virtual int ShowModal() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual int GetVisible() = 0;
  virtual TWinControl* Get_Parent() = 0;
  virtual void Set_Parent(TWinControl* parent) = 0;
  // Left edge, then top edge (inside the parent when docked).
  virtual void Set_Position(int left, int top) = 0;
  virtual TWinControl* Get_Handle() = 0;
  virtual int GetLeft() = 0;
  virtual int GetTop() = 0;
  virtual int GetWidth() = 0;
  virtual int GetHeight() = 0;
  virtual void SetLeft(int value) = 0;
  virtual void SetTop(int value) = 0;
  virtual void SetWidth(int value) = 0;
  virtual void SetHeight(int value) = 0;
  // Paints what waits to be painted, now.
  virtual void Update() = 0;
  // The published control of that name; null when the form has none.
  virtual TComponent* FindControl(const char* name) = 0;
  // Does `op` to the control of that name; `neutral` when there is none of
  // the operation's kind.
  virtual int ControlOp(const char* name, TControlOp op, int value, const char* text, int neutral) = 0;
};

// ControlOp for a form of the forms layer: the operation on `control`
// (which may be null). Defined with the forms.
int Run_Control_Op(TComponent* control, TControlOp op, int value, const char* text, int neutral);

// Makes the form of the dialog held in `global` through the window side;
// null (and nothing reported) when there is none or it cannot be made.
IVexaForm* MakeDialogForm(const char* global, int arg);
template <class I>
I* MakeTypedForm(const char* global, int arg) {
  IVexaForm* form = MakeDialogForm(global, arg);
  I* typed = dynamic_cast<I*>(form);
  if (!typed) delete form;
  return typed;
}

// Allocates a wrapper (which makes its form). Throws std::bad_alloc when
// memory runs out, as the users that report it expect.
template <class W, class... A>
W* NewWrapper(A&&... args) {
  if (Model_InjectFailure()) throw std::bad_alloc();
  return new W(std::forward<A>(args)...);
}

// ---- generated interfaces ---------------------------------------------------------------------

#define VEXA_IFACE_LIB(ret, name, params, args, neutral)
#define VEXA_IFACE_MODAL(ret, name, params, args, neutral)
#define VEXA_IFACE_CTRL(ret, name, params, args, neutral)
#define VEXA_IFACE_FORM(ret, name, params, args, neutral) virtual ret name params = 0;
#define VEXA_IFACE_OP(kind, ret, name, params, args, neutral) VEXA_IFACE_##kind(ret, name, params, args, neutral)
#define VEXA_DECLARE_IFACE(Name, Arg)                    \
  class I##Name##Dialog : public IVexaForm {     \
  public:                                                \
    VEXA_OPS_##Name(VEXA_IFACE_OP)                       \
  };
VEXA_WRAPPERS(VEXA_DECLARE_IFACE)
VEXA_DECLARE_IFACE(LayerTree, NONE)

// ---- generated wrappers -----------------------------------------------------------------------

#define VEXA_WRAP_LIB(ret, name, params, args, neutral) \
  ret name params {                                     \
    if (!form_) return neutral;                         \
    return form_->name args;                            \
  }
#define VEXA_WRAP_FORM VEXA_WRAP_LIB
#define VEXA_WRAP_MODAL(ret, name, params, args, neutral) \
  ret name params { return form_ && form_->ShowModal() == 1 ? 1 : 0; }
#define VEXA_WRAP_CTRL(ret, name, params, args, neutral) ret name params;
#define VEXA_WRAP_OP(kind, ret, name, params, args, neutral) VEXA_WRAP_##kind(ret, name, params, args, neutral)
#define VEXA_CTOR_NONE(cls) cls();
#define VEXA_CTOR_INT(cls) explicit cls(int arg);
#define VEXA_DECLARE_WRAPPER(Name, Arg)                               \
  class W##Name##Dialog {                                             \
  public:                                                             \
    VEXA_CTOR_##Arg(W##Name##Dialog)                                  \
    ~W##Name##Dialog() { delete form_; }                              \
    W##Name##Dialog(const W##Name##Dialog&) = delete;                 \
    W##Name##Dialog& operator=(const W##Name##Dialog&) = delete;      \
    VEXA_OPS_##Name(VEXA_WRAP_OP)                                     \
    I##Name##Dialog* Form() const { return form_; }                   \
                                                                      \
  private:                                                            \
    I##Name##Dialog* form_ = nullptr;                                 \
  };
VEXA_WRAPPERS(VEXA_DECLARE_WRAPPER)
VEXA_DECLARE_WRAPPER(LayerTree, NONE)

#include "app/dialog_globals.h"
