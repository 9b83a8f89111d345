// The dialog check: the main window on the sample model, then every
// registered dialog form in turn, looked at from its live widgets on a
// display with a window manager (tests/tools/with_window_manager.sh gives
// both): controls inside their parents and apart, labels that fit, buttons
// with a caption or a picture, tabs that leave their page control in place,
// Escape and the window manager's close ending the dialog, the main window
// taking input afterwards. Pictures go to build/screenshots/dialogs/.
// The fixture and the helpers the dialog_check*_test.cpp files share.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/dialogs_part.h"
#include "app/prefs_part.h"
#include "app/runner_table.h"
#include "app/settings.h"
#include "app/vexabase.h"
#include "avatars/avatar_model.h"
#include "avatars/avatars_part.h"
#include "avatars/forms/avatar_dialog.h"
#include "avatars/forms/seqinout_dialog.h"
#include "commands/commands_part.h"
#include "formats/terrain/rwdem.h"
#include "geometry/forms/merge_dialog.h"
#include "io/forms/batch_dialog.h"
#include "io/forms/extensions_dialog.h"
#include "io/forms/file_type_display_dialog.h"
#include "io/forms/multi_open_dialog.h"
#include "mainwindow/app_form.h"
#include "mainwindow/about_form.h"
#include "mainwindow/button_place_dialog.h"
#include "mainwindow/click_handlers.h"
#include "mainwindow/forms_ui.h"
#include "mainwindow/mainwindow_part.h"
#include "mainwindow/toolbar_slots.h"
#include "model/mystring.h"
#include "model/tool_modes.h"
#include "number_box_sweep.h"
#include "platform/vcl/vcl.h"
#include "platform/vcl/filebox.h"
#include "platform/vcl/message_box.h"
#include "platform/vcl/message_text.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/simulate.h"
#include "platform/vcl/view.h"
#include "platform/xtest/xtest_input.h"
#include "render/forms/background_dialog.h"
#include "support/files.h"
#include "support/pictures.h"
#include "window_check.h"
#include "textures/forms/createuv_dialog.h"
#include "textures/forms/thumbnail_dialogs.h"
#include "textures/rwpng.h"
#include "ui/button_pictures.h"
#include "ui/form_registry.h"
#include "ui/my_bitmap.h"
#include "ui/ogl_panel.h"
#include "ui/wrappers.h"
#include "view/forms/stage_dialog.h"
#include "view/camera.h"
#include "view/view_part.h"

namespace dialog_check {
namespace fs = std::filesystem;

inline constexpr unsigned kEscape = 0xff1b;

// The system's boxes answer at once with their safe choice, so a dialog
// that asks something while it opens cannot stop the check.
class QuietBoxes : public IDialogServices {
public:
  bool OpenFile(const TFileDialogRequest&, TFileDialogResult&) override { return false; }
  bool SaveFile(const TFileDialogRequest&, TFileDialogResult&) override { return false; }
  bool BrowseFolder(const std::string&, const std::string&, std::string&) override { return false; }
  bool PickColor(TColor&, std::array<TColor, 16>&) override { return false; }
  bool PickFont(TFontChoice&, int, int) override { return false; }
  int MessageBox(const std::string& text, const std::string&, UINT flags) override {
    asked.push_back(text);
    return (flags & MB_TYPEMASK) == MB_OK ? IDOK : (flags & MB_TYPEMASK) == MB_YESNO ? IDNO : IDCANCEL;
  }
  std::vector<std::string> asked;
};

// Pictures of the check on a smaller screen go beside the others.
inline fs::path Shots() {
  const char* screen = std::getenv("VEXA_CHECK_SCREEN");
  return fs::path(VEXA_BINARY_DIR) / "screenshots" / (screen && *screen ? std::string("dialogs-") + screen : "dialogs");
}

inline void Save_Picture(TForm* form, const fs::path& file) {
  std::vector<unsigned char> rgb;
  int w = 0, h = 0;
  if (vclview::CaptureForm(form, rgb, w, h)) Save_Rgb_Picture(rgb, w, h, file);
}

// A docked page has no window of its own: its part of the window it sits
// in, where the page is drawn (the window's menu bar is above the client
// area the page's own coordinates count from).
inline void Save_Docked_Picture(TForm* page, TForm* host, const fs::path& file) {
  std::vector<unsigned char> rgb;
  int w = 0, h = 0;
  if (!vclview::CaptureForm(host, rgb, w, h)) return;
  std::array<int, 4> place{};
  for (auto& [c, p] : vclview::DrawnPlaces(host))
    if (c == page) place = p;
  const int left = std::clamp(place[0], 0, w), top = std::clamp(place[1], 0, h);
  const int cw = std::min(place[2], w - left), ch = std::min(place[3], h - top);
  if (cw <= 0 || ch <= 0) return;
  std::vector<unsigned char> part(size_t(cw) * size_t(ch) * 3);
  for (int y = 0; y < ch; ++y)
    std::copy_n(&rgb[(size_t(top + y) * size_t(w) + size_t(left)) * 3], size_t(cw) * 3, &part[size_t(y) * size_t(cw) * 3]);
  Save_Rgb_Picture(part, cw, ch, file);
}

inline void Pump(double seconds) { Pump_Window_Loop(seconds); }

inline std::vector<TPageControl*> Page_Controls(TComponent* owner) {
  std::vector<TPageControl*> out;
  for (int i = 0; i < owner->ComponentCount(); ++i)
    if (auto* pc = dynamic_cast<TPageControl*>(owner->Components(i))) out.push_back(pc);
  return out;
}

// Steps run one per tick of the modal loop; each returns true when done.
class Script {
public:
  using Step = std::function<bool()>;
  Script& Then(Step s) {
    steps_.push_back(std::move(s));
    return *this;
  }
  // Runs the form modally through the steps. A form still open four seconds
  // after the last step, or a step not done in ten, is cancelled and reported.
  int Run(TForm& form, bool& stuck) {
    TTimer timer(nullptr);
    timer.SetInterval(30);
    size_t next = 0;
    double since = TApplication::Now();
    stuck = false;
    timer.OnTimer = [&](TObject*) {
      const double now = TApplication::Now();
      if (next < steps_.size() && now - since < 10) {
        if (steps_[next]()) ++next, since = TApplication::Now();
        return;
      }
      if (now - since > 4) {
        stuck = true;
        form.SetModalResult(mrCancel);
      }
      if (now - since > 8) form.Hide();  // it refuses to close
    };
    return form.ShowModal();
  }

private:
  std::vector<Step> steps_;
};

// The list whose every item lays the dialog out anew, "" for none.
inline std::string Layout_List(const std::string& global) { return global == "ExportDlg" ? "ExportCombo" : ""; }

// Waits until the window manager has framed and placed the window.
inline Script::Step Mapped(TForm& form) {
  return [&form] { return vclview::WindowShown(&form) && vclview::WindowPlaced(&form); };
}

// Every shown control of a window can be reached: inside its parent (the
// layout check) and, for the window's own children, inside the area its
// scroll bars reach; the view, a window of its own drawn over the scroll
// bars, keeps clear of them.
inline std::vector<std::string> Unreachable_Controls(TForm& form, TControl* view) {
  std::vector<std::string> out = vclview::LayoutFaults(&form);
  const TScrollRange across = form.HorzScrollBar(), down = form.VertScrollBar();
  const int reachW = std::max(form.ClientWidth(), across.Range), reachH = std::max(form.ClientHeight(), down.Range);
  for (int i = 0; i < form.ControlCount(); ++i) {
    TControl* c = form.Controls(i);
    if (!c->Showing()) continue;
    if (c->Left() < 0 || c->Top() < 0 || c->Left() + c->Width() > reachW || c->Top() + c->Height() > reachH)
      out.push_back(c->Name().str() + " lies outside what the window shows or scrolls to");
  }
  if (view && view->Showing()) {
    const int clearW = form.ClientWidth() - (down.Range ? TForm::kScrollBarSize : 0);
    const int clearH = form.ClientHeight() - (across.Range ? TForm::kScrollBarSize : 0);
    if (view->Left() + view->Width() > clearW || view->Top() + view->Height() > clearH)
      out.push_back("the view reaches under the scroll bars");
  }
  return out;
}

class DialogCheck : public testing::Test {
protected:
  static void SetUpTestSuite() {
    if (!Application->OpenDisplay()) return;
    for (int i = 0; i < 200 && vclview::WindowManagerName().empty(); ++i) Pump(0.05);
    config_ = Make_Scratch_Dir("dialog_check");
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    ui_ = new TFormsUi;
    SetVexaUi(ui_);
    Register_All_Forms();
    const char* argv[] = {"vexa", VEXA_SOURCE_DIR "/src/resources/models/vexa_sample.obj"};
    main_ = new TVexaAppForm(Application, ClassifyCommandLine(2, argv));
    if (!vexa) return;
    Application->MainForm = main_;
    // No settings file yet: a first start, whose help notice comes up by
    // itself once the window is there. It is closed by its close box.
    Application->SetModalScript("TMsgHelpDialog", [](TForm& box) {
      Pump_Until([&] { return vclview::WindowShown(&box); });
      helpNoticeShown_ += vclview::WindowShown(&box) ? 1 : 0;
      vclview::SendWindowManagerClose(&box);
      Pump_Until([&] { return box.ModalResult() != mrNone; });
      return mrNone;
    });
    main_->Show();
    for (int i = 0; i < 100 && !vexa->currentModel->firstDXF; ++i) Pump(0.1);
    Pump_Until([] { return vclview::WindowPlaced(main_); });
    Pump_Until([] { return helpNoticeShown_ > 0; });
    Application->SetModalScript("TMsgHelpDialog", nullptr);
  }
  static void TearDownTestSuite() {
    End_Check_Window(main_, ui_);
    if (!config_.empty()) fs::remove_all(config_);
  }
  void SetUp() override {
    if (!Application->HasDisplay()) GTEST_SKIP() << "no display can be opened";
    ASSERT_EQ(Main_Window_Not_Ready(main_), "");
    SetDialogServices(&boxes_);
  }
  void TearDown() override { SetDialogServices(nullptr); }

  // After a dialog: nothing modal or grabbed, and a click on the main
  // window reaches its control.
  static std::string Main_Window_Usable() {
    if (Application->ModalForm()) return "a form is still modal";
    if (vclview::InputGrabbed()) return "the input is still grabbed";
    // The status bar, or on a small screen, where the window scrolls it out
    // of sight, the view.
    TControl* bar = main_->StatusBar1();
    int bx = 0, by = 0, mx = 0, my = 0, mw = 0, mh = 0;
    if (!vclview::ScreenPoint(bar, bar->Width() / 2, bar->Height() / 2, bx, by) ||
        !vclview::WindowRect(main_, mx, my, mw, mh) || by >= my + mh - TForm::kScrollBarSize || bx >= mx + mw)
      bar = main_->OglPanel() && main_->OglPanel()->Visible() ? static_cast<TControl*>(main_->OglPanel())
                                                              : main_->SoftImage();
    int downs = 0;
    TMouseEvent was = bar->OnMouseDown;
    bar->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
    vclview::SendDisplayClick(bar);
    Pump_Until([&] { return downs > 0; }, 2);
    Application->ProcessMessages();  // a second one would be counted too
    bar->OnMouseDown = was;
    return downs == 1 ? "" : "a click on the main window did not arrive";
  }

  // Where a shown window reaches past the screen; empty when it does not.
  // The frame the window manager puts round it counts.
  static std::string Off_Screen(TForm& form) {
    int x, y, w, h;
    const TRect f = Screen->FrameExtents();
    if (!vclview::WindowRect(&form, x, y, w, h) || (x - f.Left >= 0 && y - f.Top >= 0 &&
                                                     x + w + f.Right <= Screen->Width() &&
                                                     y + h + f.Bottom <= Screen->Height()))
      return "";
    return "not within the screen (" + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" +
           std::to_string(h) + ")";
  }

  // What the check finds wrong with a dialog as it shows: its place, its
  // controls on every tab and every layout of its list.
  static void Look_Over(const std::string& global, TForm& form, const std::function<void(const std::string&)>& note) {
    int mx = 0, my = 0, mw = 0, mh = 0;
    vclview::WindowRect(main_, mx, my, mw, mh);
    int x, y, w, h;
    if (vclview::WindowRect(&form, x, y, w, h)) {
      if (x <= mx + 4 && y <= my + 4 && form.Width() < mw)
        note("placed at the main window's corner, over its menu (" + std::to_string(x) + "," + std::to_string(y) + ")");
      const std::string off = Off_Screen(form);
      if (!off.empty()) note(off);
    }
    for (const std::string& f : Unreachable_Controls(form, nullptr)) note(f);
    Save_Picture(&form, Shots() / (global + ".png"));
    // Every tab of every page control, each page checked as shown.
    for (TPageControl* pc : Page_Controls(&form)) {
      if (!pc->Showing()) continue;
      const int shown = pc->ActivePageIndex();
      std::vector<std::array<int, 4>> before;
      for (auto& [c, place] : vclview::DrawnPlaces(&form)) before.push_back(place);
      for (int i = 0, visible = 0; i < pc->PageCount(); ++i) {
        TTabSheet* page = pc->Pages(i);
        if (!page->TabVisible()) continue;
        const int tab = visible++;
        if (!vclview::SendDisplayTabClick(pc, tab)) {
          note(pc->Name().str() + ": tab " + page->Caption().str() + " cannot be clicked");
          continue;
        }
        for (int k = 0; k < 5; ++k) Application->ProcessMessages();
        if (pc->ActivePage() != page) continue;  // the dialog keeps its page (help mode...)
        for (const std::string& f : vclview::LayoutFaults(&form)) note(f + " [page " + page->Caption().str() + "]");
        if (i != shown) Save_Picture(&form, Shots() / (global + "-" + page->Name().str() + ".png"));
      }
      std::vector<std::array<int, 4>> after;
      for (auto& [c, place] : vclview::DrawnPlaces(&form)) after.push_back(place);
      if (after != before) note(pc->Name().str() + ": clicking the tabs moved controls");
      if (shown >= 0) pc->SetActivePageIndex(shown);
    }
    // A list that lays the dialog out anew for each of its items.
    const std::string list = Layout_List(global);
    if (auto* combo = list.empty() ? nullptr : form.Find<TComboBox>(list.c_str())) {
      const int was = combo->ItemIndex();
      for (int i = 0; i < combo->Items()->Count() && vclview::WindowShown(&form); ++i) {
        Simulate::SelectItem(combo, i);
        if (!vclview::WindowShown(&form)) note("choosing " + combo->Items()->Strings(i).str() + " hid the window");
        for (const std::string& f : vclview::LayoutFaults(&form))
          note(f + " [" + combo->Items()->Strings(i).str() + "]");
      }
      if (was >= 0) Simulate::SelectItem(combo, was);
    }
  }

  // Everything the check finds wrong with one dialog form, run modally as
  // its runner runs it.
  static std::vector<std::string> Check_Form(const std::string& global, TForm& form) {
    std::vector<std::string> faults;
    auto note = [&](const std::string& f) { faults.push_back(global + ": " + f); };
    bool stuck = false;
    Script first;
    first.Then(Mapped(form)).Then([&] {
      Look_Over(global, form, note);
      return true;
    });
    first.Then([&] { return vclview::SendDisplayKey(&form, kEscape); });
    first.Run(form, stuck);
    if (stuck) note("Escape does not end it");
    std::string usable = Main_Window_Usable();
    if (!usable.empty()) note("after Escape: " + usable);

    Script second;
    second.Then(Mapped(form)).Then([&] {
      if (!vclview::WindowCanClose(&form)) note("the window manager offers no close box");
      return vclview::SendWindowManagerClose(&form);
    });
    second.Run(form, stuck);
    if (stuck) note("the close box does not end it");
    usable = Main_Window_Usable();
    if (!usable.empty()) note("after the close box: " + usable);
    return faults;
  }

  // The layout faults of a page docked in the palette, on every tab; with
  // `pictures`, a picture of each tab to look at.
  static std::vector<std::string> Docked_Page_Faults(const std::string& name, TForm& form, bool pictures) {
    std::vector<std::string> faults = vclview::LayoutFaults(&form);
    Save_Docked_Picture(&form, main_, Shots() / (name + ".png"));
    for (TPageControl* pc : Page_Controls(&form)) {
      const int shown = pc->ActivePageIndex();
      for (int i = 0; i < pc->PageCount(); ++i) {
        TTabSheet* page = pc->Pages(i);
        if (!page->TabVisible()) continue;
        pc->SetActivePageIndex(i);
        Application->ProcessMessages();
        for (const std::string& f : vclview::LayoutFaults(&form)) faults.push_back(f + " [page " + page->Caption().str() + "]");
        if (pictures && i != shown) Save_Docked_Picture(&form, main_, Shots() / (name + "-" + page->Name().str() + ".png"));
      }
      pc->SetActivePageIndex(shown);
    }
    return faults;
  }

  // A page docked in the tool palette as the program docks it (the Layer
  // Edit palette steps aside): its controls laid out, every tab.
  static std::vector<std::string> Check_Docked(const std::string& global, IVexaForm& page) {
    std::vector<std::string> faults;
    auto* form = dynamic_cast<TForm*>(&page);
    if (!form || !ToolPaletteDlg) return {global + ": cannot be docked"};
    if (LayerEditDlg) LayerEditDlg->Hide();
    page.Set_Parent(ToolPaletteDlg->Get_Handle());
    page.Set_Position(3, 2);
    form->Show();
    Pump(0.3);
    for (const std::string& f : Docked_Page_Faults(global, *form, false)) faults.push_back(global + ": " + f);
    form->Hide();
    page.Set_Parent(nullptr);
    if (LayerEditDlg) LayerEditDlg->Show();
    return faults;
  }

  // A window the program shows without waiting for it: shown by `open`,
  // looked over, then Escape and the window manager's close must each end
  // it (hide or free it: `gone` says which) with the main window usable.
  static std::vector<std::string> Check_Modeless(const std::string& global, const std::function<TForm*()>& open,
                                                 const std::function<bool()>& gone) {
    std::vector<std::string> faults;
    auto note = [&](const std::string& f) { faults.push_back(global + ": " + f); };
    auto shown = [&]() -> TForm* {
      TForm* form = open();
      if (!form) return nullptr;
      for (int i = 0; i < 60 && !vclview::WindowShown(form); ++i) Pump(0.05);
      Pump(0.3);
      return vclview::WindowShown(form) ? form : nullptr;
    };
    auto ended = [&] {
      for (int i = 0; i < 40 && !gone(); ++i) Pump(0.05);
      return gone();
    };
    TForm* form = shown();
    if (!form) return {global + ": does not show"};
    if (Application->ModalForm() == form) note("runs modally");
    Look_Over(global, *form, note);
    vclview::SendDisplayKey(form, kEscape);
    if (!ended()) {
      note("Escape does not end it");
      form->Hide();
    }
    std::string usable = Main_Window_Usable();
    if (!usable.empty()) note("after Escape: " + usable);

    // A window without title-bar buttons needs no close box.
    if (!(form->BorderIcons() & biSystemMenu)) return faults;
    form = shown();
    if (!form) return faults;
    if (!vclview::WindowCanClose(form)) note("the window manager offers no close box");
    vclview::SendWindowManagerClose(form);
    if (!ended()) {
      note("the close box does not end it");
      form->Hide();
    }
    usable = Main_Window_Usable();
    if (!usable.empty()) note("after the close box: " + usable);
    return faults;
  }

  // The OpenGL view, a window of its own, was drawn over the menu bar once the
  // window scrolled down: the menu bar looks the same scrolled and not.
  static std::string Menu_Bar_Covered_When_Scrolled() {
    auto menuBar = [] {
      std::vector<unsigned char> rgb;
      int w = 0, h = 0;
      if (!vclview::CaptureShown(main_, rgb, w, h)) return rgb;
      rgb.resize(size_t(w) * TForm::kMenuBarHeight * 3);
      return rgb;
    };
    const std::vector<unsigned char> before = menuBar();
    main_->SetVertScrollPosition(main_->VertScrollBar().Range);
    Pump(0.3);
    const bool scrolled = main_->VertScrollBar().Position > 0;
    const std::vector<unsigned char> after = menuBar();
    main_->SetVertScrollPosition(0);
    Pump(0.3);
    if (!scrolled) return "the window did not scroll";
    if (before.empty() || before != after) return "the menu bar is drawn over when the window scrolls down";
    return "";
  }

  static inline TVexaAppForm* main_ = nullptr;
  static inline int helpNoticeShown_ = 0;
  static inline TFormsUi* ui_ = nullptr;
  static inline fs::path config_;
  QuietBoxes boxes_;
};

struct TDockedPage {
  const char* name;
  std::function<void()> open;
  std::function<IVexaForm*()> form;
  const char* closer;  // null: a page without a way out of its own, left by `leave`
  std::function<void()> leave = [] { vexa->Commands().Cm_Tools_Adjust_Layers_Cancel(); };
};

// A small ArcInfo grid read into the second work area docks the grid page;
// going back to the first closes it.
inline void Open_Grid_Page() {
  const fs::path folder = Make_Scratch_Dir("dialog_check_grid");
  std::string text = "ncols 30\nnrows 20\nxllcorner 0\nyllcorner 0\ncellsize 10\n";
  for (int r = 0; r < 20; ++r) {
    for (int c = 0; c < 30; ++c) text += std::to_string(100 + 7 * c + 3 * r) + " ";
    text += "\n";
  }
  Write_File(folder / "site.asc", text);
  Application->SetModalScript("TArcInfoAsciiDialog", [](TForm&) { return mrOk; });
  vexa->Commands().Cm_Switch_WorkArea(1);
  Drop_Files(*vexa, {(folder / "site.asc").string()});
  Application->SetModalScript("TArcInfoAsciiDialog", nullptr);
  fs::remove_all(folder);
}

// The pages docked in the tool palette that the check opens by their commands.
inline std::vector<TDockedPage> Docked_Pages() {
  return {
    {"LayerEditDlg", [] { vexa->Commands().Cm_Tools_Adjust_Layers_Start(); },
     [] { return LayerEditDlg ? static_cast<IVexaForm*>(LayerEditDlg->Form()) : nullptr; }, nullptr},
    {"ObjectDlg", [] { vexa->Commands().Cm_Tools_Adjust_Object(); },
     [] { return ObjectDlg ? static_cast<IVexaForm*>(ObjectDlg->Form()) : nullptr; }, "OK"},
    {"VertexColorsDlg", [] { vexa->Commands().Cm_Tools_Change_Vertex_Colors(); },
     [] { return VertexColorsDlg ? static_cast<IVexaForm*>(VertexColorsDlg->Form()) : nullptr; }, "Cancel"},
    {"DeleteCloudVertsDlg", [] { vexa->Commands().Cm_Tools_Delete_Vertices_From_Point_Clouds(); },
     [] { return DeleteCloudVertsDlg ? static_cast<IVexaForm*>(DeleteCloudVertsDlg->Form()) : nullptr; }, "Cancel"},
    {"ExtrudeStlPlaneDlg", [] { vexa->Commands().Cm_Tools_Extrude_Psuedo_2D_Surface(); },
     [] { return ExtrudeStlPlaneDlg ? static_cast<IVexaForm*>(ExtrudeStlPlaneDlg->Form()) : nullptr; }, "OK"},
    {"ModifyQuadsDlg", [] { vexa->Commands().Cm_Tools_Modify_Quads(); },
     [] { return ModifyQuadsDlg ? static_cast<IVexaForm*>(ModifyQuadsDlg->Form()) : nullptr; }, "OK"},
    // The sample's first layer stands as a pelvis so that the Action tab
    // opens; its first box shows when the tab is drawn.
    {"AvatarDlg",
     [] {
       vexa->currentModel->firstLayer->origLD.avTag = 1;
       Av_Make_Tree(*vexa);
       Cm_Tools_Make_Avatar(*vexa);
       if (auto* page = AvatarDlg ? dynamic_cast<TAvatarDialog*>(AvatarDlg->Form()) : nullptr) {
         page->SetTabPage(page->Find<TTabSheet>("ActionSheet"));
         page->GetTabPage();
       }
     },
     [] { return AvatarDlg ? static_cast<IVexaForm*>(AvatarDlg->Form()) : nullptr; }, "OK"},
    {"DemDlg", Open_Grid_Page, [] { return DemDlg ? static_cast<IVexaForm*>(DemDlg->Form()) : nullptr; }, nullptr,
     [] { vexa->Commands().Cm_Switch_WorkArea(0); }},
  };
}

// The windows that float beside the main window, shown by their menu rows;
// FloatingWindowsPassTheCheck checks them as those open them.
struct TFloatingWindow {
  const char* name;
  const char* menuItem;
  std::function<IVexaForm*()> form;
};
inline std::vector<TFloatingWindow> Floating_Windows() {
  return {{"CamerasDlg", "RoamingCameras", [] { return CamerasDlg ? static_cast<IVexaForm*>(CamerasDlg->Form()) : nullptr; }},
          {"MeasureDlg", "Measure", [] { return MeasureDlg ? static_cast<IVexaForm*>(MeasureDlg->Form()) : nullptr; }}};
}

// The dialogs the program runs modally, each through its runner; the
// others it shows and goes on.
inline const std::set<std::string>& Modal_Dialogs() {
#define VEXA_CHECK_RUNNER(name, after) #name "Dlg",
  static const std::set<std::string> modal{VEXA_MODAL_RUNNERS(VEXA_CHECK_RUNNER) "MsgBoxDlg"};
#undef VEXA_CHECK_RUNNER
  return modal;
}

// The pages the program opens docked in the tool palette (or, for the
// replacement names, in the Change Layer Name page).
inline const std::set<std::string>& Docked_By_The_Program() {
  static const std::set<std::string> docked{
      "AddTriangleDlg", "AvatarDlg",     "CreateUVDlg",       "DeleteCloudVertsDlg", "DemDlg",
      "ExtrudeStlPlaneDlg", "GhostDlg",  "JoinDlg",           "LayerDeleteDlg",      "LayerEditDlg",
      "LayerNameDlg",   "LayerReplacementNamesDlg", "MakeLakeDlg", "ModifyQuadsDlg",  "ObjectDlg",
      "RotateDlg",      "ScaleDlg",      "SlideDlg",          "SnapDlg",             "TransferDlg",
      "VertexColorsDlg"};
  return docked;
}

// How the program shows a window it does not run modally, when a command
// does more than show it.
inline std::function<void()> Modeless_Opener(const std::string& global) {
  if (global == "ImportDlg") return [] { vexa->Commands().Cm_File_Open_With_Options(); };
  return nullptr;
}

// The forms the registry makes and the argument each is made with.
inline std::vector<std::pair<std::string, int>> Registered() {
  std::vector<std::pair<std::string, int>> out;
  for (const std::string& name : RegisteredFormNames()) out.push_back({name, 0});
  out.push_back({"MsgBoxDlg", 1});  // with its check box
  return out;
}

}  // namespace dialog_check
