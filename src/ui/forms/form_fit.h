// Keeping a dialog on its monitor: the design size fitted to the monitor's
// work area, and the refit after the user moved or sized the window.
#pragma once

#include "model/records.h"

class TForm;
class TVexaBase;

// Which fitted sides a form takes: after a move, each that differs from its
// size now; on show, each that differs from the design size, so a form the
// user made smaller opens as small again where the monitor holds its design.
enum class TFitTaken { kAfterMove, kOnShow };
// Fits the design size to the form's monitor; with `position` also moves the
// form inside that monitor.
void Fit_Form_To_Monitor(TVexaBase& v, TForm* form, int designHeight, int designWidth, bool position,
                         TFitTaken taken = TFitTaken::kAfterMove);
// After a move or resize: refits when the form is on another monitor than
// `monitor` (which then takes the new one's data).
void Refit_Form_After_Move(TVexaBase& v, TForm* form, tag_MONITOR_DATA& monitor, int designHeight, int designWidth);
// A floating window whose frame would cover the main window's title or menu
// bar moves beside the main window where the monitor has room, else just
// below its menu bar (made shorter to stay on the monitor; it scrolls).
void Keep_Off_Main_Menu(TVexaBase& v, TForm* form);
// A floating window shown while `other` floats where they would overlap
// moves beside it where the monitor has room, else below or above it, else
// where it covers least of it; never over `other`'s title bar or the main
// window's title and menu bars.
void Keep_Clear_Of(TVexaBase& v, TForm* form, const TForm* other);
// A form never grows past its design size (smaller, it scrolls).
void Cap_Form_To_Design(TForm* form, int designHeight, int designWidth);
// Binds the form's show, resize and end-of-move events to the above: shown,
// it fits its monitor; it never grows past its design size; moved onto
// another monitor, it refits. The monitor record and design size belong to
// the dialog and must outlive the form's events.
void Keep_Form_On_Monitor(TForm* form, tag_MONITOR_DATA* monitor, const int* designHeight, const int* designWidth);
