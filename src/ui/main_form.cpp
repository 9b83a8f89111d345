/*
 * Forwards what the core asks of the main window to the form behind IVexaAppForm, and turns a
 * missing form or control into a harmless no-op, 0 or null. The pointer is copied from VexaAppForm
 * once, at construction, so the form must have set it by then. Small helpers fetch the form, the
 * image and the panel afresh on each call, since the controls can come and go while the wrapper
 * lives. The rectangle getters combine the client origin with control positions to give screen
 * coordinates. The scroll methods share pageScroll_: one records how a page moved the window,
 * another undoes that move later.
 */
#include "ui/main_form.h"

#include <algorithm>
#include <string>

#include "platform/vcl/buttons.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/stdctrls.h"
#include "ui/ogl_panel.h"

IVexaAppForm* VexaAppForm = nullptr;

WMainAppDialog::WMainAppDialog() : form_(VexaAppForm) {}

namespace {
// Lets callers test one pointer for both cases: no form interface, and an interface whose Form()
// is null.
TForm* FormOf(IVexaAppForm* f) { return f ? f->Form() : nullptr; }
}  // namespace

// Generates the forwarders that take no argument and return nothing; operations with a parameter
// are written out below. The name must be the same in WMainAppDialog and IVexaAppForm.
#define VEXA_MAIN_FORM_OP(name)   \
  void WMainAppDialog::name() {   \
    if (form_) form_->name();     \
  }
VEXA_MAIN_FORM_OP(FormResize)
VEXA_MAIN_FORM_OP(AssignFont)
VEXA_MAIN_FORM_OP(SetButtonLook)
VEXA_MAIN_FORM_OP(SetButtonEnabledVisibleState)
VEXA_MAIN_FORM_OP(SetMenuEnabledVisibleState)
VEXA_MAIN_FORM_OP(UpdateMenuItems)
VEXA_MAIN_FORM_OP(SetImportMenuLabels)
VEXA_MAIN_FORM_OP(Display_ShiftCtrl)
VEXA_MAIN_FORM_OP(Update_RotationMessages)
VEXA_MAIN_FORM_OP(ShowSeqFileName)
VEXA_MAIN_FORM_OP(Show_demScrollbars)
VEXA_MAIN_FORM_OP(Hide_demScrollbars)
VEXA_MAIN_FORM_OP(Create_OglPanel)
VEXA_MAIN_FORM_OP(Free_OglPanel)
#undef VEXA_MAIN_FORM_OP

void WMainAppDialog::AvButtonEnabled(int on) {
  if (form_) form_->AvButtonEnabled(on);
}
void WMainAppDialog::DocumentButtonsEnabled(int on) {
  if (form_) form_->DocumentButtonsEnabled(on);
}
void WMainAppDialog::Set_demHScroll_Position(int position) {
  if (form_) form_->Set_demHScroll_Position(position);
}
void WMainAppDialog::Set_demVScroll_Position(int position) {
  if (form_) form_->Set_demVScroll_Position(position);
}

int WMainAppDialog::GetLeft() { return FormOf(form_) ? FormOf(form_)->Left() : 0; }
int WMainAppDialog::GetTop() { return FormOf(form_) ? FormOf(form_)->Top() : 0; }
int WMainAppDialog::GetWidth() { return FormOf(form_) ? FormOf(form_)->Width() : 0; }
int WMainAppDialog::GetHeight() { return FormOf(form_) ? FormOf(form_)->Height() : 0; }
void WMainAppDialog::SetCursor(int cursor) {
  if (TForm* f = FormOf(form_)) f->SetCursor(cursor);
}
void WMainAppDialog::Update() {
  if (TForm* f = FormOf(form_)) f->Update();
}
void WMainAppDialog::Refresh() {
  if (TForm* f = FormOf(form_)) f->Refresh();
}
void WMainAppDialog::Close() {
  if (TForm* f = FormOf(form_)) f->Close();
}

void WMainAppDialog::Set_ContextHelp1_Down(int down) {
  if (TSpeedButton* b = form_ ? form_->ContextHelp1() : nullptr) b->SetDown(down != 0);
}

// A bar 240 wide leaves 232 for text. A bar narrower than 8 gives a negative room, so not even an
// empty text fits there.
int Status_Text_Room(const TStatusBar& bar) {
  // The panel's sunken frame and the margin either side of its text.
  return bar.Width() - 8;
}

bool Status_Text_Fits(TStatusBar& bar, const char* text) {
  return TextWidth(*bar.Font(), text ? text : "") <= Status_Text_Room(bar);
}

void WMainAppDialog::Set_StatusBar1_SimpleText(const char* text) {
  TStatusBar* s = form_ ? form_->StatusBar1() : nullptr;
  if (!s) return;
  // The blank stands in for null and empty alike, so the width test and the panel below never see
  // a null pointer.
  const char* shown = text && *text ? text : " ";
  s->SetSimpleText(shown);
  // The tip shows a hint's part before a '|', and the status line its part after.
  std::string whole = Status_Text_Fits(*s, shown) ? "" : shown;
  // Without this, a text such as "A|B" would be split between tip and status line; as "A/B" it
  // stays in one piece.
  std::replace(whole.begin(), whole.end(), '|', '/');
  // A text that fits leaves `whole` empty, which clears the hint of an earlier, longer text. The
  // comparison avoids setting an unchanged hint again.
  if (s->Hint() != whole.c_str()) s->SetHint(whole.c_str());
}
void WMainAppDialog::Set_CameraDistance_Text(const char* text) {
  if (TEdit* e = form_ ? form_->CameraDistance() : nullptr) e->SetText(text ? text : "");
}
void WMainAppDialog::Set_CameraFieldOfView_Text(const char* text) {
  if (TEdit* e = form_ ? form_->CameraFieldOfView() : nullptr) e->SetText(text ? text : "");
}
int WMainAppDialog::Get_DemHScroll_Height() {
  TScrollBar* s = form_ ? form_->DemHScroll() : nullptr;
  return s ? s->Height() : 0;
}
int WMainAppDialog::Get_DemVScroll_Width() {
  TScrollBar* s = form_ ? form_->DemVScroll() : nullptr;
  return s ? s->Width() : 0;
}

namespace {
TImage* Image(IVexaAppForm* f) { return f ? f->SoftImage() : nullptr; }
TMyOglPanel* Panel(IVexaAppForm* f) { return f ? f->OglPanel() : nullptr; }
}  // namespace

int WMainAppDialog::Does_SoftImage_Exist() { return Image(form_) ? 1 : 0; }
int WMainAppDialog::Get_SoftImage_Visible() { return Image(form_) && Image(form_)->Visible() ? 1 : 0; }
void WMainAppDialog::SoftImage_Hide() {
  if (TImage* i = Image(form_)) i->Hide();
}
void WMainAppDialog::SoftImage_Show() {
  if (TImage* i = Image(form_)) i->Show();
}
void WMainAppDialog::SoftImage_Refresh() {
  if (TImage* i = Image(form_)) i->Refresh();
}

int WMainAppDialog::Does_OglPanel_Exist() { return Panel(form_) ? 1 : 0; }
HWND WMainAppDialog::Get_OglPanel_Handle() {
  TMyOglPanel* p = Panel(form_);
  if (!p) return nullptr;
  // Must come before Handle(), so that a panel whose window has not been made yet still answers
  // with a real one.
  p->HandleNeeded();
  return p->Handle();
}
int WMainAppDialog::Get_OglPanel_Width() { return Panel(form_) ? Panel(form_)->Width() : 0; }
int WMainAppDialog::Get_OglPanel_Height() { return Panel(form_) ? Panel(form_)->Height() : 0; }
void WMainAppDialog::Set_OglPanel_Size(int width, int height) {
  if (TMyOglPanel* p = Panel(form_)) {
    p->SetWidth(width);
    p->SetHeight(height);
  }
}
void WMainAppDialog::Set_OglPanel_Cursor(int cursor) {
  if (TMyOglPanel* p = Panel(form_)) p->SetCursor(cursor);
}
void WMainAppDialog::OglPanel_Hide() {
  if (TMyOglPanel* p = Panel(form_)) p->Hide();
}
void WMainAppDialog::OglPanel_Show() {
  if (TMyOglPanel* p = Panel(form_)) p->Show();
}
void WMainAppDialog::OglPanel_Refresh() {
  if (TMyOglPanel* p = Panel(form_)) p->Refresh();
}
TWinControl* WMainAppDialog::Get_MsgXR() { return form_ ? form_->MsgXR() : nullptr; }

namespace {
// Takes the values in the order left, right, top, bottom, not the usual left, top, right, bottom.
// Callers have checked the pointers already.
void Put(int* left, int* right, int* top, int* bottom, int l, int r, int t, int b) {
  *left = l, *right = r, *top = t, *bottom = b;
}
}  // namespace

void WMainAppDialog::Get_Client_Rectangle(int* left, int* right, int* top, int* bottom) {
  if (!left || !right || !top || !bottom) return;
  TForm* f = FormOf(form_);
  if (!f) return Put(left, right, top, bottom, 0, 0, 0, 0);
  int x, y;
  f->ClientOrigin(x, y);
  // Right and bottom lie one past the last pixel: an origin of (100, 50) with a client area of 800
  // by 600 gives 100, 900, 50, 650.
  Put(left, right, top, bottom, x, x + f->ClientWidth(), y, y + f->ClientHeight());
}

void WMainAppDialog::Get_Form_Rectangle(int* left, int* right, int* top, int* bottom) {
  if (!left || !right || !top || !bottom) return;
  TForm* f = FormOf(form_);
  if (!f) return Put(left, right, top, bottom, 0, 0, 0, 0);
  // Uses the form's own position and outer size, so borders and caption are included, unlike in
  // the client rectangle.
  Put(left, right, top, bottom, f->Left(), f->Left() + f->Width(), f->Top(), f->Top() + f->Height());
}

void WMainAppDialog::Get_SoftImage_Rectangle(int* left, int* right, int* top, int* bottom) {
  if (!left || !right || !top || !bottom) return;
  TForm* f = FormOf(form_);
  TImage* i = Image(form_);
  if (!f || !i) return Put(left, right, top, bottom, 0, 0, 0, 0);
  int x, y;
  f->ClientOrigin(x, y);
  // The image's position counts from the client origin: with the origin at x = 100, Left 20 and
  // Width 300, the result runs from 120 to 420.
  int l = x + i->Left(), t = y + i->Top();
  Put(left, right, top, bottom, l, l + i->Width(), t, t + i->Height());
}

// Compares the scroll positions before and after ScrollInView to learn whether this page really
// moved the window. If it did not, nothing is recorded and an earlier page's record stays as it
// was.
void WMainAppDialog::Scroll_Into_Sight(TControl* c) {
  TForm* f = FormOf(form_);
  if (!f) return;
  const int x = f->HorzScrollBar().Position, y = f->VertScrollBar().Position;
  f->ScrollInView(c);
  const int toX = f->HorzScrollBar().Position, toY = f->VertScrollBar().Position;
  if (toX == x && toY == y) return;
  // Only the first page of a chain sets the way back. If one page scrolls from 0 to 50 and the
  // next from 50 to 120, fromY stays 0 while toY becomes 120.
  if (!pageScroll_.page) pageScroll_.fromX = x, pageScroll_.fromY = y;
  pageScroll_.page = c, pageScroll_.toX = toX, pageScroll_.toY = toY;
}

void WMainAppDialog::Scroll_Back_After_Page() {
  TControl* page = pageScroll_.page;
  TForm* f = FormOf(form_);
  // IsLive has to be asked before Showing, because the page may have been destroyed since and the
  // stored pointer must not be followed then.
  if (!page || !f || (TControl::IsLive(page) && page->Showing())) return;
  // The record is dropped before the position test, so once the user has scrolled elsewhere the
  // window is not pulled back on a later idle call.
  pageScroll_.page = nullptr;
  if (f->HorzScrollBar().Position != pageScroll_.toX || f->VertScrollBar().Position != pageScroll_.toY) return;
  f->SetHorzScrollPosition(pageScroll_.fromX);
  f->SetVertScrollPosition(pageScroll_.fromY);
}

void WMainAppDialog::Scroll_SoftImage_Part_Into_Sight(int left, int top, int right, int bottom) {
  TForm* f = FormOf(form_);
  TImage* i = Image(form_);
  const TRect part{left, top, right, bottom};
  // This scroll is not recorded in pageScroll_. If it moves the window while a page's record is
  // held, the positions no longer match and the way back is given up.
  if (f && i) f->ScrollInView(i, &part);
}
