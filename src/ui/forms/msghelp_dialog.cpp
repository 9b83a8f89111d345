/*
 * Shows a fixed page of help advice in which small pictures stand inside the sentences. The
 * constructor builds labels and images from a table, loads the pictures and wires the events;
 * Form_Setup then applies the core's font, shifts pictures and following words to fit the drawn
 * text, and records the design size. The show, resize and end-of-move handlers all rely on that
 * size, and the monitor recorded on show is what a later move is compared with.
 */
#include "ui/forms/msghelp_dialog.h"

#include <tuple>
#include <utility>
#include <vector>

#include "app/vexabase.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/formbuild.h"
#include "ui/forms/form_fit.h"
#include "ui/look_settings.h"
#include "ui/my_bitmap.h"

namespace {
// Besides setting the picture this resizes the image control to it, because Form_Setup places the
// words after a picture by the control's width.
void Picture(TImage* image, const char* name) {
  TMy_Bitmap b(1);
  // A missing image or picture changes nothing, and the control keeps the size from the table.
  if (!image || !b.LoadFromResourceName(nullptr, name)) return;
  int w = b.GetWidth(), h = b.GetHeight();
  // Multiplying as size_t keeps the product from overflowing int.
  std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 3; ++k) rgb[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(k)] = b.GetScanLine(y)[x * 3 + 2 - k];
  image->SetPicture(rgb.data(), w, h, w * 3);
  image->SetBounds(image->Left(), image->Top(), w, h);
}
}  // namespace

TMsgHelpDialog::TMsgHelpDialog(TComponent* owner) : TVexaDialog(owner) {
  SetName("MsgHelpDialog");
  SetCaption("Help Manual");
  SetBorderStyle(bsSizeable);
  SetBorderIcons(0);
  SetFormStyle(fsStayOnTop);
  // Lets the user reach the whole page when the form is smaller than its design, on a low monitor
  // or after shrinking it.
  SetAutoScroll(true);
  Position = poMainFormCenter;
  // Form_Setup later takes the form's size as the design size, so this is also the limit to which
  // the form can be enlarged.
  SetBounds(0, 0, 648, 790);
  Font()->SetName("MS Sans Serif");
  Font()->SetHeight(-13);
  // Coordinates are relative to the parent named in each row. For the pictures inside sentences,
  // and the label after each, the left position is only provisional; Form_Setup computes the final
  // one. Names used by Find here and in Form_Setup must match the table.
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 14, 12, 605, 731},
      {ckLabel, "Label1",
       "To fully understand and use the many features in Vexamorph 3D, you need to use the Help Manual and "
       "Context Sensitive Help.",
       "", "MasterPanel", 12, 10, 580, 40},
      {ckGroupBox, "NoteGroup", "Note", "", "MasterPanel", 12, 57, 580, 89},
      {ckLabel, "Note1",
       "This dialog box is automatically displayed when the PREFS file containing the user's settings is NOT found.",
       "", "NoteGroup", 10, 20, 560, 34},
      {ckLabel, "Note2", "The PREFS file is saved every time the software shuts down normally.", "", "NoteGroup", 10,
       60, 560, 17},
      {ckGroupBox, "ManualGroup", "Help Manual", "", "MasterPanel", 12, 160, 580, 138},
      {ckLabel, "Manual1", "In the various modules in Vexamorph 3D, there are buttons with this ", "", "ManualGroup",
       10, 24, 330, 17},
      {ckImage, "HelpButtonPicture", "", "", "ManualGroup", 340, 18, 36, 30},
      {ckLabel, "Manual2", "icon on ", "", "ManualGroup", 380, 24, 60, 17},
      {ckLabel, "Manual3", "them.  Clicking on the buttons opens different topics in the Help Manual.", "",
       "ManualGroup", 10, 50, 560, 17},
      {ckLabel, "Manual4", "If this", "", "ManualGroup", 10, 80, 40, 17},
      {ckImage, "HandPicture", "", "", "ManualGroup", 52, 74, 22, 26},
      {ckLabel, "Manual5", "symbol appears in an image this indicates that  there are hotspots in", "", "ManualGroup",
       78, 80, 410, 17},
      {ckLabel, "Manual6", "the image.  Click on a hotspot and additional help information will be displayed.", "",
       "ManualGroup", 10, 106, 560, 17},
      {ckGroupBox, "ContextGroup", "Context Sensitive Help", "", "MasterPanel", 12, 314, 580, 153},
      {ckLabel, "Context1", "In the various modules in Vexamorph 3D, there are buttons with this ", "", "ContextGroup",
       10, 26, 330, 17},
      {ckImage, "StartPicture", "", "", "ContextGroup", 340, 18, 64, 32},
      {ckLabel, "Context2", "icon", "", "ContextGroup", 410, 26, 40, 17},
      {ckLabel, "Context3", "on them.  Clicking on the buttons turns on Context Sensitive Help.  After this help is",
       "", "ContextGroup", 10, 54, 560, 17},
      {ckLabel, "Context4", "activated clicking on other controls such as buttons, combo boxes, list boxes,", "",
       "ContextGroup", 10, 72, 560, 17},
      {ckLabel, "Context5", "edit boxes, et cetera will display a help message for that control.", "", "ContextGroup",
       10, 90, 560, 17},
      {ckLabel, "Context6", "To turn off  Context Sensitive Help, click on the button with this ", "", "ContextGroup",
       10, 120, 330, 17},
      {ckImage, "StopPicture", "", "", "ContextGroup", 340, 112, 64, 32},
      {ckLabel, "Context7", "icon on it.", "", "ContextGroup", 410, 120, 70, 17},
      {ckGroupBox, "FixGroup", "If Help Does Not Open", "", "MasterPanel", 11, 479, 580, 180},
      {ckLabel, "Fix1", "Help is shown by the help program vexa_help, which must lie in the same folder as", "",
       "FixGroup", 10, 28, 560, 17},
      {ckLabel, "Fix2", "Vexamorph 3D together with its topic file vexa.chm.", "", "FixGroup", 10, 46, 560, 17},
      {ckLabel, "Fix3", "When no help window appears, check that both files are there; Help -> Contents", "",
       "FixGroup", 10, 76, 560, 17},
      {ckLabel, "Fix4", "starts the help program again.  It ends by itself when the last copy of", "", "FixGroup",
       10, 94, 560, 17},
      {ckLabel, "Fix5", "Vexamorph 3D that used it ends.", "", "FixGroup", 10, 112, 560, 17},
      {ckGroupBox, "OKGroup", "", "", "MasterPanel", 261, 663, 83, 57},
      {ckSpeedButton, "OK", "OK", "", "OKGroup", 10, 18, 64, 28},
  });
  Find<TPanel>("MasterPanel")->SetBevelOuter(bvLowered);
  for (const char* bold : {"Label1"}) Find<TLabel>(bold)->Font()->SetStyle(fsBold);
  // Wrapped at the designed width (the caption widened them unwrapped).
  for (auto [name, width] : {std::pair{"Label1", 580}, {"Note1", 560}}) {
    Find<TLabel>(name)->SetWidth(width);
    Find<TLabel>(name)->SetWordWrap(true);
  }
  // The pictures are loaded before Form_Setup runs, since it reads their final widths.
  Picture(Find<TImage>("HelpButtonPicture"), "HELP_BUTTON");
  Picture(Find<TImage>("HandPicture"), "HOTSPOT_HAND");
  Picture(Find<TImage>("StartPicture"), "CSHELP_START");
  Picture(Find<TImage>("StopPicture"), "CSHELP_STOP");
  OK = Find<TSpeedButton>("OK");
  OK->OnClick = [this](TObject* s) { OKClick(s); };
  // Show has its own handler, not the shared binding from form_fit, because it fits with kOnShow
  // and so keeps a size the user made smaller.
  OnShow = [this](TObject* s) { FormShow(s); };
  OnResize = [this](TObject* s) { FormResize(s); };
  OnExitSizeMove = [this](TObject*) { WMExitSizeMove(); };
  // Needs the OK pointer and the loaded pictures, so it ends the constructor.
  Form_Setup();
}

void TMsgHelpDialog::Form_Setup() {
  // The font is set before the labels are measured, because their drawn width depends on it.
  // Without a dialog font in the core, the one from the constructor stays.
  if (vexa && vexa->dialogFont && vexa->dialogFont->font) Font()->Assign(*vexa->dialogFont->font);
  // A picture inside a sentence follows the words before it, as wide as they are drawn.
  for (auto [before, picture, after] : {std::tuple{"Manual1", "HelpButtonPicture", "Manual2"},
                                        {"Manual4", "HandPicture", "Manual5"},
                                        {"Context1", "StartPicture", "Context2"},
                                        {"Context6", "StopPicture", "Context7"}}) {
    TControl* words = Find<TLabel>(before);
    TControl* image = Find<TImage>(picture);
    // With words at 10 drawn 330 wide, the picture goes to 342; if it is 36 wide, the next words
    // start at 342 + 36 + 4 = 382. Each picture must be moved before the label after it, whose
    // place is counted from the picture.
    image->SetLeft(words->Left() + words->Width() + 2);
    Find<TLabel>(after)->SetLeft(image->Left() + image->Width() + 4);
  }
  // Flat when there is no core, or when the core's setting asks for no edges on picture buttons.
  OK->SetFlat(!(vexa && vexa->set.look.imageButtonEdges));
  // Recorded at the end of setup, before the form is shown or fitted to a monitor, so a later fit
  // starts from the full size and not from a reduced one.
  designedHeight = Height();
  designedWidth = Width();
}

void TMsgHelpDialog::OKClick(TObject*) { SetModalResult(mrOk); }

void TMsgHelpDialog::FormShow(TObject*) {
  if (!vexa) return;
  // Stored before the fit, so that the end of the first move has a monitor to compare with.
  vexa->Get_Monitor_Data(Handle(), &recordedMonitor);
  // Position is not adjusted here, which leaves the form where its centring on the main form put
  // it. If the monitor holds the full design, a form left at 500 high opens at 500; if only 700
  // fits, the height is set to 700.
  Fit_Form_To_Monitor(*vexa, this, designedHeight, designedWidth, false, TFitTaken::kOnShow);
}

// Smaller than designed is the user's choice; larger snaps back.
void TMsgHelpDialog::FormResize(TObject*) {
  // The qualified call runs TControl's own version and passes by any override. A width of 900 goes
  // back to 648, while 500 stays. If the change raises another resize event, the width then equals
  // the design and the test stops there.
  if (designedWidth > 0 && designedWidth < Width()) TControl::SetWidth(designedWidth);
  if (designedHeight > 0 && designedHeight < Height()) TControl::SetHeight(designedHeight);
}

// Runs once the user lets go, not during the drag. Refitting also updates recordedMonitor, so the
// next move is compared with the monitor the form is on by then.
void TMsgHelpDialog::WMExitSizeMove() {
  // Moved or sized on the same monitor: left as the user made it.
  if (vexa) Refit_Form_After_Move(*vexa, this, recordedMonitor, designedHeight, designedWidth);
}
