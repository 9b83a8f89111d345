// The core's handle on the main window. The main form implements
// IVexaAppForm and puts itself in VexaAppForm before it builds the core; the
// wrapper WMainAppDialog (global MainForm) copies that pointer when it is
// made, never owns the form, and answers 0 or null while the form or the
// control an operation needs is missing.
#pragma once

#include "platform/win32/messages.h"

class TForm;
class TImage;
class TStatusBar;
class TScrollBar;
class TSpeedButton;
class TEdit;
class TWinControl;
class TMyOglPanel;
class TControl;

class IVexaAppForm {
public:
  virtual ~IVexaAppForm() = default;
  // The main form itself, and its controls the core reaches (null while absent).
  virtual TForm* Form() = 0;
  virtual TImage* SoftImage() = 0;
  virtual TStatusBar* StatusBar1() = 0;
  virtual TScrollBar* DemHScroll() = 0;
  virtual TScrollBar* DemVScroll() = 0;
  virtual TSpeedButton* ContextHelp1() = 0;
  virtual TEdit* CameraDistance() = 0;
  virtual TEdit* CameraFieldOfView() = 0;
  // The X-angle status panel; context help parks the keyboard focus there.
  virtual TWinControl* MsgXR() = 0;
  virtual TMyOglPanel* OglPanel() = 0;
  // A tool-bar control (speed button or edit) by its name, "OpenNew",
  // "CameraDistance" ...; null while the form has no such control.
  virtual TControl* ToolbarControl(const char* name) { (void)name; return nullptr; }
  // The form's own operations.
  virtual void FormResize() = 0;
  virtual void AssignFont() = 0;
  virtual void SetButtonLook() = 0;
  virtual void SetButtonEnabledVisibleState() = 0;
  virtual void SetMenuEnabledVisibleState() = 0;
  virtual void UpdateMenuItems() = 0;
  // The Open menus follow the shown-type list.
  virtual void SetImportMenuLabels() = 0;
  virtual void Display_ShiftCtrl() = 0;
  virtual void Update_RotationMessages() = 0;
  virtual void ShowSeqFileName() = 0;
  virtual void AvButtonEnabled(int on) = 0;
  virtual void DocumentButtonsEnabled(int on) = 0;
  virtual void Show_demScrollbars() = 0;
  virtual void Hide_demScrollbars() = 0;
  virtual void Set_demHScroll_Position(int position) = 0;
  virtual void Set_demVScroll_Position(int position) = 0;
  virtual void Create_OglPanel() = 0;
  virtual void Free_OglPanel() = 0;
};

// The main form while it exists (set by the main form, read by the wrapper).
extern IVexaAppForm* VexaAppForm;

// The width the status panel gives its text, and whether a text fits it
// in the panel's font.
int Status_Text_Room(const TStatusBar& bar);
bool Status_Text_Fits(TStatusBar& bar, const char* text);

class WMainAppDialog {
public:
  WMainAppDialog();
  ~WMainAppDialog() = default;
  WMainAppDialog(const WMainAppDialog&) = delete;
  WMainAppDialog& operator=(const WMainAppDialog&) = delete;

  int GetLeft();
  int GetTop();
  int GetWidth();
  int GetHeight();
  void SetCursor(int cursor);
  void Update();
  void Refresh();
  void Close();
  void FormResize();
  void AssignFont();
  void SetButtonLook();
  void SetButtonEnabledVisibleState();
  void SetMenuEnabledVisibleState();
  void UpdateMenuItems();
  void SetImportMenuLabels();
  void Display_ShiftCtrl();
  void Update_RotationMessages();
  void ShowSeqFileName();
  void AvButtonEnabled(int on);
  void DocumentButtonsEnabled(int on);
  void Show_demScrollbars();
  void Hide_demScrollbars();
  void Set_demHScroll_Position(int position);
  void Set_demVScroll_Position(int position);
  void Set_ContextHelp1_Down(int down);

  // A null or empty text shows one blank. A text the panel would cut is
  // also the panel's hint, which shows it whole under the pointer.
  void Set_StatusBar1_SimpleText(const char* text);
  void Set_CameraDistance_Text(const char* text);
  void Set_CameraFieldOfView_Text(const char* text);
  int Get_DemHScroll_Height();
  int Get_DemVScroll_Width();
  int Does_SoftImage_Exist();
  int Get_SoftImage_Visible();
  void SoftImage_Hide();
  void SoftImage_Show();
  void SoftImage_Refresh();
  void Create_OglPanel();
  void Free_OglPanel();
  int Does_OglPanel_Exist();
  // The panel's window, made when it does not exist yet; null without a panel.
  HWND Get_OglPanel_Handle();
  int Get_OglPanel_Width();
  int Get_OglPanel_Height();
  void Set_OglPanel_Size(int width, int height);
  void Set_OglPanel_Cursor(int cursor);
  void OglPanel_Hide();
  void OglPanel_Show();
  void OglPanel_Refresh();
  TWinControl* Get_MsgXR();

  // Rectangles in the order left, right, top, bottom. Nothing is written when
  // a pointer is null; all four become 0 when the form (or the image) is
  // missing. Client and image rectangles are in screen coordinates.
  void Get_Client_Rectangle(int* left, int* right, int* top, int* bottom);
  void Get_Form_Rectangle(int* left, int* right, int* top, int* bottom);
  void Get_SoftImage_Rectangle(int* left, int* right, int* top, int* bottom);

  // Where the window is too small to show it all (it scrolls), a page or
  // group that opens, or a part of the view (its own coordinates) that
  // shows something new, scrolls into sight.
  void Scroll_Into_Sight(TControl* c);
  void Scroll_SoftImage_Part_Into_Sight(int left, int top, int right, int bottom);
  // Once the page or group that scrolled the window is gone or hidden, the
  // window scrolls back where it was, unless the user scrolled it since.
  // Run from the idle handler.
  void Scroll_Back_After_Page();

  IVexaAppForm* Form() const { return form_; }

private:
  IVexaAppForm* form_;
  // The page that scrolled the window last, where the window was before the
  // first such page, and where that page left it.
  struct TPageScroll {
    TControl* page = nullptr;
    int fromX = 0, fromY = 0, toX = 0, toY = 0;
  } pageScroll_;
};
