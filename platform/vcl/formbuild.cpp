/*
 * Builds a form's controls from a table of rows, in one pass and in row order. Each control is
 * created with the form as its owner, then named, given its parent and bounds, and last its hint,
 * items and caption. A speed button left without a caption may then take a picture from the one
 * source that all forms share.
 */
#include "platform/vcl/formbuild.h"

#include "platform/rtl/errors.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/comctrls.h"

namespace {
// Held in a function so that it is constructed on first use, even when a source is set while other
// files' statics are still being initialised.
TButtonPictureSource& picture_source() {
  static TButtonPictureSource source;
  return source;
}

void dress_button(TControl* c) {
  // Standard buttons show their standard caption when they have no picture.
  if (!c->Caption().IsEmpty() || ButtonKindOf(c->Name()) != bkCustom) return;
  auto* b = dynamic_cast<TSpeedButton*>(c);
  // The source is tested first because calling an empty std::function throws.
  if (b && b->Glyph().Empty() && picture_source()) picture_source()(*b);
}
}  // namespace

void SetButtonPictureSource(TButtonPictureSource source) { picture_source() = std::move(source); }

TControl* CreateControl(TControlKind kind, TComponent* owner) {
  switch (kind) {
    case ckPanel: return new TPanel(owner);
    case ckGroupBox: return new TGroupBox(owner);
    case ckLabel: return new TLabel(owner);
    case ckEdit: return new TEdit(owner);
    case ckMemo: return new TMemo(owner);
    case ckButton: return new TButton(owner);
    case ckCheckBox: return new TCheckBox(owner);
    case ckRadioButton: return new TRadioButton(owner);
    case ckRadioGroup: return new TRadioGroup(owner);
    case ckComboBox: return new TComboBox(owner);
    case ckListBox: return new TListBox(owner);
    case ckPageControl: return new TPageControl(owner);
    case ckTabSheet: return new TTabSheet(owner);
    case ckTrackBar: return new TTrackBar(owner);
    case ckScrollBar: return new TScrollBar(owner);
    case ckImage: return new TImage(owner);
    case ckStatusBar: return new TStatusBar(owner);
    case ckSpeedButton: return new TSpeedButton(owner);
    case ckTreeView: return new TTreeView(owner);
    case ckListView: return new TListView(owner);
    case ckControl:
    case ckForm:
    case ckGLPanel: break;
  }
  // Reached for the kinds that break above and for a value that matches no case.
  throw Exception("This kind of control cannot be made from a table");
}

void BuildControls(TForm* form, std::initializer_list<TControlDef> rows) {
  for (const TControlDef& row : rows) {
    TWinControl* parent = form;
    if (row.parent && *row.parent) {
      parent = form->Find<TWinControl>(row.parent);
      if (!parent) throw Exception(std::string("No container named ") + row.parent + " for " + row.name);
    }
    TControl* c = CreateControl(row.kind, form);
    try {
      c->SetName(row.name ? row.name : "");
    } catch (...) {
      // The form already owns the control, so without this a refused name would leave it there
      // with no parent. Controls from earlier rows stay on the form.
      delete c;
      throw;
    }
    c->SetParent(parent);
    // Each side falls back by itself: width 200 with height 0 gives 200 by the control's own
    // default height.
    int w = row.width > 0 ? row.width : c->Width();
    int h = row.height > 0 ? row.height : c->Height();
    c->SetBounds(row.left, row.top, w, h);
    if (row.hint && *row.hint) c->SetHint(row.hint);
    String items = row.items ? row.items : "";
    switch (row.kind) {
      case ckRadioGroup: static_cast<TRadioGroup*>(c)->Items()->SetText(items); break;
      case ckComboBox: static_cast<TComboBox*>(c)->Items()->SetText(items); break;
      case ckListBox: static_cast<TListBox*>(c)->Items()->SetText(items); break;
      case ckMemo: static_cast<TMemo*>(c)->Lines()->SetText(items); break;
      default: break;
    }
    // A combo box's text is its item; the caption column does not apply.
    if (row.caption && *row.caption && row.kind != ckComboBox) c->SetCaption(row.caption);
    // Comes after the name and caption are set, since both decide whether a picture is wanted.
    if (row.kind == ckButton || row.kind == ckSpeedButton) dress_button(c);
  }
}
