// The dialog check: the main window on the sample model, then every
// registered dialog form in turn, looked at from its live widgets on a
// display with a window manager (tests/tools/with_window_manager.sh gives
// both): controls inside their parents and apart, labels that fit, buttons
// with a caption or a picture, tabs that leave their page control in place,
// Escape and the window manager's close ending the dialog, the main window
// taking input afterwards. Pictures go to build/screenshots/dialogs/.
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

namespace {
namespace fs = std::filesystem;

constexpr unsigned kEscape = 0xff1b;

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
fs::path Shots() {
  const char* screen = std::getenv("VEXA_CHECK_SCREEN");
  return fs::path(VEXA_BINARY_DIR) / "screenshots" / (screen && *screen ? std::string("dialogs-") + screen : "dialogs");
}

void Save_Picture(TForm* form, const fs::path& file) {
  std::vector<unsigned char> rgb;
  int w = 0, h = 0;
  if (vclview::CaptureForm(form, rgb, w, h)) Save_Rgb_Picture(rgb, w, h, file);
}

// A docked page has no window of its own: its part of the window it sits
// in, where the page is drawn (the window's menu bar is above the client
// area the page's own coordinates count from).
void Save_Docked_Picture(TForm* page, TForm* host, const fs::path& file) {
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

void Pump(double seconds) { Pump_Window_Loop(seconds); }

std::vector<TPageControl*> Page_Controls(TComponent* owner) {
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
std::string Layout_List(const std::string& global) { return global == "ExportDlg" ? "ExportCombo" : ""; }

// Waits until the window manager has framed and placed the window.
Script::Step Mapped(TForm& form) {
  return [&form] { return vclview::WindowShown(&form) && vclview::WindowPlaced(&form); };
}

// Every shown control of a window can be reached: inside its parent (the
// layout check) and, for the window's own children, inside the area its
// scroll bars reach; the view, a window of its own drawn over the scroll
// bars, keeps clear of them.
std::vector<std::string> Unreachable_Controls(TForm& form, TControl* view) {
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
void Open_Grid_Page() {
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
std::vector<TDockedPage> Docked_Pages() {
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
std::vector<TFloatingWindow> Floating_Windows() {
  return {{"CamerasDlg", "RoamingCameras", [] { return CamerasDlg ? static_cast<IVexaForm*>(CamerasDlg->Form()) : nullptr; }},
          {"MeasureDlg", "Measure", [] { return MeasureDlg ? static_cast<IVexaForm*>(MeasureDlg->Form()) : nullptr; }}};
}

// The dialogs the program runs modally, each through its runner; the
// others it shows and goes on.
const std::set<std::string>& Modal_Dialogs() {
#define VEXA_CHECK_RUNNER(name, after) #name "Dlg",
  static const std::set<std::string> modal{VEXA_MODAL_RUNNERS(VEXA_CHECK_RUNNER) "MsgBoxDlg"};
#undef VEXA_CHECK_RUNNER
  return modal;
}

// The pages the program opens docked in the tool palette (or, for the
// replacement names, in the Change Layer Name page).
const std::set<std::string>& Docked_By_The_Program() {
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
std::function<void()> Modeless_Opener(const std::string& global) {
  if (global == "ImportDlg") return [] { vexa->Commands().Cm_File_Open_With_Options(); };
  return nullptr;
}

// The forms the registry makes and the argument each is made with.
std::vector<std::pair<std::string, int>> Registered() {
  std::vector<std::pair<std::string, int>> out;
  for (const std::string& name : RegisteredFormNames()) out.push_back({name, 0});
  out.push_back({"MsgBoxDlg", 1});  // with its check box
  return out;
}

TEST_F(DialogCheck, EveryRegisteredDialogPassesTheCheck) {
  fs::remove_all(Shots());
  std::map<std::string, std::string> longMessage;
  // The message box sizes itself to the core's text: a long one.
  std::string saveText = vexa->msgText, saveTitle = vexa->msgTitle;
  my_strcpy(vexa->msgText, sizeof vexa->msgText,
            "The file could not be read because its header names more faces than the file holds. "
            "Nothing was changed.");
  my_strcpy(vexa->msgTitle, sizeof vexa->msgTitle, "Vexamorph 3D");
  int checked = 0, modeless = 0;
  for (auto [global, arg] : Registered()) {
    SCOPED_TRACE(global);
    // The pages that live as long as the main window are checked as they are.
    IVexaForm* kept = nullptr;
    // Made and dropped here they would stay open for the core.
    bool docked = false;
    for (const TDockedPage& p : Docked_Pages()) docked = docked || global == p.name;
    for (const TFloatingWindow& w : Floating_Windows()) docked = docked || global == w.name;
    if (docked) continue;
    if (global == "ImportDlg" && ImportDlg) kept = ImportDlg->Form();
    if (global == "ToolPaletteDlg" && ToolPaletteDlg) kept = ToolPaletteDlg->Form();
    IVexaForm* made = kept ? nullptr : MakeRegisteredForm(global.c_str(), arg);
    auto* form = dynamic_cast<TForm*>(kept ? kept : made);
    if (!form) {
      ADD_FAILURE() << global << ": no form";
      delete made;
      continue;
    }
    const std::string name = arg ? global + "-" + std::to_string(arg) : global;
    // A borderless page lives docked in the tool palette; the pages a
    // command opens there are checked by DockedPagesPassTheCheck.
    if (form->BorderStyle() == bsNone) {
      delete made;
      continue;
    }
    // The other pages the program docks there are looked at docked.
    if (made && Docked_By_The_Program().count(global)) {
      for (const std::string& f : Check_Docked(name, *made)) ADD_FAILURE() << f;
      delete made;
      Application->ProcessMessages();
      ++checked;
      continue;
    }
    if (Modal_Dialogs().count(global)) {
      for (const std::string& f : Check_Form(name, *form)) ADD_FAILURE() << f;
    } else {
      const std::function<void()> command = Modeless_Opener(global);
      auto open = [&]() -> TForm* {
        if (command) command();
        else form->Show();
        return form;
      };
      for (const std::string& f : Check_Modeless(name, open, [&] { return !form->Visible(); })) ADD_FAILURE() << f;
      ++modeless;
    }
    delete made;
    Application->ProcessMessages();
    ++checked;
  }
  my_strcpy(vexa->msgText, sizeof vexa->msgText, saveText.c_str());
  my_strcpy(vexa->msgTitle, sizeof vexa->msgTitle, saveTitle.c_str());
  EXPECT_GE(checked, 25);
  EXPECT_GE(modeless, 1);
}

// Dialogs the program makes itself rather than through the registry.
TEST_F(DialogCheck, DialogsMadeDirectlyPassTheCheck) {
  const std::pair<const char*, std::function<TForm*()>> made[] = {
      {"BatchDialog", [] { return new TBatchDialog(Application); }},
      {"ExtensionsDialog", [] { return new TExtensionsDialog(Application); }},
      {"FileTypeDisplayDialog", [] { return new TFileTypeDisplayDialog(Application); }},
      {"MultiOpenDialog", [] { return new TMultiOpenDialog(Application); }},
      // The joint dialog's SEQ modes, with their panels.
      {"SeqInOutDialog-read",
       [] {
         vexa->Avatars().seqDialogMode = 0, vexa->Avatars().seqFileKind = 2;
         return new TSeqInOutDialog(Application);
       }},
      {"SeqInOutDialog-write",
       [] {
         vexa->Avatars().seqDialogMode = 1;
         return new TSeqInOutDialog(Application);
       }},
  };
  for (const auto& [name, make] : made) {
    SCOPED_TRACE(name);
    std::unique_ptr<TForm> form(make());
    for (const std::string& f : Check_Form(name, *form)) ADD_FAILURE() << f;
    Application->ProcessMessages();
  }
}

// The pages docked in the tool palette, opened by their commands: laid out
// as the dialogs are (every tab), and Escape in the page and its own way out
// both end it, after which the Layer Edit palette is back.
TEST_F(DialogCheck, DockedPagesPassTheCheck) {
  const std::vector<TDockedPage> pages = Docked_Pages();
  auto open = [&](const TDockedPage& p) {
    p.open();
    Pump_Until([&] { return p.form() && dynamic_cast<TForm*>(p.form())->Showing(); });
    Application->ProcessMessages();
    return dynamic_cast<TForm*>(p.form());
  };
  auto gone = [&](const TDockedPage& p) { return Pump_Until([&] { return !p.form(); }); };
  for (const TDockedPage& p : pages) {
    SCOPED_TRACE(p.name);
    TForm* form = open(p);
    ASSERT_NE(form, nullptr) << "the command opened no page";
    EXPECT_TRUE(form->Showing());
    // Drawn where its coordinates put it: below the window's menu bar.
    int px, py, hx, hy;
    form->ClientOrigin(px, py);
    main_->ClientOrigin(hx, hy);
    bool drawn = false;
    for (auto& [c, place] : vclview::DrawnPlaces(main_))
      if (c == form) {
        drawn = true;
        EXPECT_EQ(place, (std::array<int, 4>{px - hx, py - hy + TForm::kMenuBarHeight, form->Width(), form->Height()}));
      }
    EXPECT_TRUE(drawn);
    for (const std::string& f : Docked_Page_Faults(p.name, *form, true)) ADD_FAILURE() << f;
    if (!p.closer) {
      p.leave();
      if (std::string(p.name) != "LayerEditDlg") {
        EXPECT_TRUE(gone(p)) << "leaving does not end it";
        EXPECT_NE(LayerEditDlg, nullptr);
        EXPECT_EQ(Main_Window_Usable(), "");
      }
      continue;
    }
    // Escape typed in one of its boxes, clicked into first.
    TEdit* box = nullptr;
    for (int i = 0; i < form->ComponentCount() && !box; ++i)
      if (auto* e = dynamic_cast<TEdit*>(form->Components(i)); e && e->Showing() && e->Enabled()) box = e;
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(vclview::SendDisplayClick(box));
    Pump_Until([&] { return box->Focused(); }, 2);
    EXPECT_TRUE(vclview::SendDisplayKey(main_, kEscape));
    EXPECT_TRUE(gone(p)) << "Escape does not end it";
    // Its own button, clicked where it is drawn.
    form = p.form() ? dynamic_cast<TForm*>(p.form()) : open(p);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(vclview::SendDisplayClick(form->Find<TSpeedButton>(p.closer)));
    EXPECT_TRUE(gone(p)) << p.closer << " does not end it";
    EXPECT_NE(LayerEditDlg, nullptr);
    EXPECT_EQ(Main_Window_Usable(), "");
  }
}

// Where the part of a control the main window can show at once (its top
// left corner, as much as fits) lies outside what the window shows now; empty
// when it is in sight. `part` is a rectangle of the control's own, the whole
// control when empty.
std::string Out_Of_Sight(TForm& main, TControl* c, TRect part = {}) {
  if (part == TRect{}) part = {0, 0, c->Width(), c->Height()};
  int x, y, w, h, seenW, seenH, left, top;
  if (!vclview::WindowRect(&main, x, y, w, h) || !vclview::ScreenPoint(c, part.Left, part.Top, left, top))
    return c->Name().str() + " is not shown";
  main.SeenClient(seenW, seenH);
  const int seenLeft = x, seenTop = y + TForm::kMenuBarHeight;
  const int right = left + std::min(part.Width(), seenW), bottom = top + std::min(part.Height(), seenH);
  if (left >= seenLeft && top >= seenTop && right <= seenLeft + seenW && bottom <= seenTop + seenH) return "";
  return c->Name().str() + " at " + std::to_string(left) + "," + std::to_string(top) + " lies outside " +
         std::to_string(seenLeft) + "," + std::to_string(seenTop) + " " + std::to_string(seenW) + "x" +
         std::to_string(seenH);
}

// On a small screen the window scrolls; the Reduce Polygons group, the grid
// page and the 2D map opened out of sight, below and right of what it showed
// (the user saw toolbar buttons grey out, nothing else). Each scrolls itself
// into sight as it opens.
TEST_F(DialogCheck, PagesAndTheMapScrollIntoSightAsTheyOpen) {
  main_->SetHorzScrollPosition(0);
  main_->SetVertScrollPosition(0);
  Pump(0.3);
  vexa->Commands().Cm_Tools_Reduce_Polygons_Legacy();
  Pump(0.3);
  ASSERT_NE(LayerEditDlg, nullptr);
  auto* layers = dynamic_cast<TForm*>(LayerEditDlg->Form());
  ASSERT_NE(layers, nullptr);
  TControl* group = layers->Find<TControl>("ReduceGroup");
  ASSERT_TRUE(group && group->Showing()) << "Reduce Polygons opened no group";
  EXPECT_EQ(Out_Of_Sight(*main_, group), "");
  vexa->Dialogs().Close_Special_Modules();
  main_->SetHorzScrollPosition(0);
  main_->SetVertScrollPosition(0);
  Pump(0.3);

  Open_Grid_Page();
  Pump_Until([] { return DemDlg && dynamic_cast<TForm*>(DemDlg->Form())->Showing(); });
  Pump(0.3);
  ASSERT_NE(DemDlg, nullptr) << "the grid opened no page";
  EXPECT_EQ(Out_Of_Sight(*main_, dynamic_cast<TForm*>(DemDlg->Form())), "");
  // Scrolled as far as it goes, the map opens at the view's top left.
  main_->SetHorzScrollPosition(main_->HorzScrollBar().Range);
  main_->SetVertScrollPosition(main_->VertScrollBar().Range);
  Pump(0.3);
  vexa->Commands().Cm_Dem_Switch_2D_3D_View();
  Pump(0.3);
  const tag_DEM_VIEW* d = vexa->currentModel->demView;
  ASSERT_TRUE(vexa->currentModel->demActive == 2 && d);
  EXPECT_EQ(Out_Of_Sight(*main_, main_->SoftImage(), {d->outlineLeft - 5, d->outlineTop - 5, d->outlineRight + 6,
                                                     d->outlineBottom + 6}),
            "");
  vexa->Commands().Cm_Dem_Switch_2D_3D_View();
  vexa->Commands().Cm_Switch_WorkArea(0);
  main_->SetHorzScrollPosition(0);
  main_->SetVertScrollPosition(0);
  Pump(0.3);
  EXPECT_EQ(DemDlg, nullptr);
}

// Where a shown window's frame covers the main window's title or menu bar;
// empty when it does not.
std::string Over_Main_Menu(TForm& form, TForm& main) {
  int x, y, w, h, mx, my, mw, mh;
  if (!vclview::WindowRect(&form, x, y, w, h) || !vclview::WindowRect(&main, mx, my, mw, mh)) return "";
  const TRect f = Screen->FrameExtents();
  const int menuTop = my - f.Top, menuBottom = my + TForm::kMenuBarHeight;
  if (x + w + f.Right <= mx - f.Left || x - f.Left >= mx + mw + f.Right || y + h + f.Bottom <= menuTop ||
      y - f.Top >= menuBottom)
    return "";
  return "covers the main window's menu (" + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) +
         "x" + std::to_string(h) + ")";
}

// Where a shown window's frame covers another's title bar; empty when it does not.
std::string Over_Title_Bar(TForm& form, TForm& other) {
  int x, y, w, h, ox, oy, ow, oh;
  if (!vclview::WindowRect(&form, x, y, w, h) || !vclview::WindowRect(&other, ox, oy, ow, oh)) return "";
  const TRect f = Screen->FrameExtents();
  if (x + w + f.Right <= ox - f.Left || x - f.Left >= ox + ow + f.Right || y + h + f.Bottom <= oy - f.Top ||
      y - f.Top >= oy)
    return "";
  return "covers the title bar of the window at " + std::to_string(ox) + "," + std::to_string(oy) + " from " +
         std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(h);
}

// A click where the control is drawn, its window scrolled first, as a user
// scrolls, when the control lies below or right of what it shows.
bool Scroll_And_Click(TControl* c) {
  TForm* form = c ? c->ParentForm() : nullptr;
  if (!form) return false;
  int left = 0, top = 0;
  for (TControl* p = c; p && p != form; p = p->Parent()) left += p->Left(), top += p->Top();
  form->SetHorzScrollPosition(std::max(0, left + c->Width() - form->ClientWidth() + TForm::kScrollBarSize));
  form->SetVertScrollPosition(std::max(0, top + c->Height() - form->ClientHeight() + TForm::kScrollBarSize));
  Pump_Window_Loop(0.2);
  return vclview::SendDisplayClick(c);
}

// What a window that stayed open was doing: shown, and where the keys went.
std::string Window_State(IVexaForm* vf) {
  auto* form = dynamic_cast<TForm*>(vf);
  if (!form) return "";
  TWinControl* focused = Application->Focused();
  TForm* keys = focused ? focused->ParentForm() : nullptr;
  return std::string(" (still shown: ") + (vclview::WindowShown(form) ? "yes" : "no") +
         ", placed: " + (vclview::WindowPlaced(form) ? "yes" : "no") +
         ", has the focus: " + (vclview::WindowHasFocus(form) ? "yes" : "no") + ", keys go to " +
         (keys ? keys->Name().str() : std::string("nothing")) + ")";
}

// Alt+F4 from a hand on the keyboard, to the window clicked into first (by
// its title bar): the window manager's close.
bool Press_Alt_F4(TForm& form) {
  int x, y, w, h;
  xtest::TInput hand;
  if (!hand.Ready() || !vclview::WindowRect(&form, x, y, w, h)) return false;
  hand.MoveTo(x + w / 2, y - Screen->FrameExtents().Top / 2);
  hand.Press(xtest::kLeft);
  hand.Release(xtest::kLeft);
  Pump_Window_Loop(0.3);
  hand.Key("F4", xtest::kAlt);
  return true;
}

// The floating view windows, opened by their menu rows as a click opens them
// ("Measure Distances and Roving Cameras" opens both): laid out as the
// dialogs are (every tab), clear of the main window's menu, and ended at the
// next idle pass by each of their OK, Escape, the window manager's close
// box and Alt+F4, after which the main window takes input.
TEST_F(DialogCheck, FloatingWindowsPassTheCheck) {
  auto click = [](const char* item) {
    if (const TClickHandler* row = Find_Click_Handler(item)) Run_Click_Handler(*row);
    Application->ProcessMessages();
  };
  auto gone = [](const TFloatingWindow& w) { return Pump_Until([&] { return !w.form(); }); };
  for (const TFloatingWindow& w : Floating_Windows()) {
    SCOPED_TRACE(w.name);
    click(w.menuItem);
    auto* form = dynamic_cast<TForm*>(w.form());
    ASSERT_NE(form, nullptr) << "the menu row opened no window";
    ASSERT_TRUE(Pump_Until([&] { return vclview::WindowPlaced(form); }, 10)) << "not placed by the window manager";
    EXPECT_TRUE(vclview::WindowShown(form));
    EXPECT_EQ(form->Parent(), nullptr) << "it does not float";
    EXPECT_EQ(Off_Screen(*form), "");
    EXPECT_EQ(Over_Main_Menu(*form, *main_), "");
    EXPECT_TRUE(vclview::WindowCanClose(form)) << "the window manager offers no close box";
    for (const std::string& f : vclview::LayoutFaults(form)) ADD_FAILURE() << f;
    Save_Picture(form, Shots() / (std::string(w.name) + ".png"));
    for (TPageControl* pc : Page_Controls(form)) {
      const int shown = pc->ActivePageIndex();
      for (int i = 0; i < pc->PageCount(); ++i) {
        pc->SetActivePageIndex(i);
        Application->ProcessMessages();
        for (const std::string& f : vclview::LayoutFaults(form)) ADD_FAILURE() << f << " [page " << i << "]";
        if (i != shown) Save_Picture(form, Shots() / (std::string(w.name) + "-" + pc->Pages(i)->Name().str() + ".png"));
      }
      pc->SetActivePageIndex(shown);
    }
    // Each step says whether it could be taken, so a failure tells a close
    // never sent from a window that ignored it.
    const std::pair<const char*, std::function<bool(TForm&)>> ways[] = {
        {"OK", [](TForm& f) { return Scroll_And_Click(f.Find<TSpeedButton>("OK")); }},
        {"Escape", [](TForm& f) { return vclview::SendDisplayKey(&f, kEscape); }},
        {"the close box", [](TForm& f) { return vclview::SendWindowManagerClose(&f); }},
        {"Alt+F4", Press_Alt_F4},
    };
    for (const auto& [way, end] : ways) {
      if (!form) {
        click(w.menuItem);
        form = dynamic_cast<TForm*>(w.form());
        ASSERT_NE(form, nullptr) << "it does not open again";
        ASSERT_TRUE(Pump_Until([&] { return vclview::WindowPlaced(form); }, 10))
            << way << ": the window opened again is not placed by the window manager";
      }
      ASSERT_TRUE(end(*form)) << way << " could not be sent";
      EXPECT_TRUE(gone(w)) << way << " does not end it" << Window_State(w.form());
      EXPECT_EQ(Main_Window_Usable(), "") << way;
      if (w.form()) dynamic_cast<TForm*>(w.form())->Hide();
      form = nullptr;
    }
  }
  // Both opened at one spot once, Measure over Cameras' title bar and close box.
  click("MeasureAndCameras");
  std::vector<TForm*> both;
  for (const TFloatingWindow& w : Floating_Windows()) {
    auto* form = dynamic_cast<TForm*>(w.form());
    ASSERT_NE(form, nullptr) << w.name << " not opened by \"Measure Distances and Roving Cameras\"";
    Pump_Until([&] { return vclview::WindowPlaced(form); });
    EXPECT_TRUE(vclview::WindowShown(form)) << w.name;
    EXPECT_EQ(Off_Screen(*form), "") << w.name;
    EXPECT_EQ(Over_Main_Menu(*form, *main_), "") << w.name;
    both.push_back(form);
  }
  // Measure, shown last, lies over Cameras where the screen has no room for both.
  EXPECT_EQ(Over_Title_Bar(*both[1], *both[0]), "") << "Measure over Cameras";
  for (TForm* form : both) Simulate::Click(form->Find<TSpeedButton>("OK"));
  Pump_Until([] { return !CamerasDlg && !MeasureDlg; });
  EXPECT_EQ(CamerasDlg, nullptr);
  EXPECT_EQ(MeasureDlg, nullptr);
}

// The Help Manual box says it comes up when no settings file is found, and
// it never did: on this first start it showed once, and not again.
TEST_F(DialogCheck, AFreshStartShowsTheHelpManualOnce) {
  Pump(0.3);
  EXPECT_EQ(helpNoticeShown_, 1);
  EXPECT_EQ(vexa->Prefs().helpIntroPending, 2);
}

TEST_F(DialogCheck, TheAboutBoxOkIsHitWhereItIsDrawn) {
  TAboutForm form(Application);
  bool stuck = false;
  Script s;
  s.Then(Mapped(form)).Then([&] { return vclview::SendDisplayClick(form.Find<TButton>("OKButton")); });
  EXPECT_EQ(s.Run(form, stuck), mrOk);
  EXPECT_FALSE(stuck);
  Script keys;
  keys.Then(Mapped(form)).Then([&] { return vclview::SendDisplayKey(&form, kEscape); });
  keys.Run(form, stuck);
  EXPECT_FALSE(stuck) << "Escape does not close the About box";
  EXPECT_EQ(Main_Window_Usable(), "");
}

TEST_F(DialogCheck, SaveWithOptionsCloseEndsTheDialogWithoutAsking) {
  IVexaForm* made = MakeRegisteredForm("ExportDlg", 0);
  auto* form = dynamic_cast<TForm*>(made);
  ASSERT_NE(form, nullptr);
  auto* close = form->Find<TSpeedButton>("Clear");
  ASSERT_NE(close, nullptr);
  bool stuck = false;
  boxes_.asked.clear();
  Script s;
  s.Then(Mapped(*form)).Then([&] { return vclview::SendDisplayClick(close); });
  s.Run(*form, stuck);
  EXPECT_FALSE(stuck) << "Close does not close Save With Options";
  EXPECT_TRUE(boxes_.asked.empty()) << boxes_.asked.front();
  EXPECT_NE(vexa->currentModel->firstDXF, nullptr) << "the work was cleared";
  delete made;
}

// Its OK button used to be blank: a speed button without caption or picture.
TEST_F(DialogCheck, ModifyToolbarsShowsEveryButton) {
  ASSERT_NE(ButtonPlaceOrigDlg, nullptr);
  Modify_Toolbars(*vexa);
  Pump_Until([] { return ButtonPlaceOrigDlg->Showing(); });
  Application->ProcessMessages();
  for (const std::string& f : vclview::LayoutFaults(ButtonPlaceOrigDlg)) ADD_FAILURE() << f;
  Simulate::Click(ButtonPlaceOrigDlg->Find<TSpeedButton>("OK"));
  Pump_Until([] { return !ButtonPlaceOrigDlg->Visible(); });
  EXPECT_EQ(vexa->customiseMode, 0);
  EXPECT_FALSE(ButtonPlaceOrigDlg->Visible());
}

// Escape typed into the main window closes the toolbar-layout chooser (F3)
// and ends Modify Toolbars, with the model in the window.
TEST_F(DialogCheck, EscapeClosesTheToolbarWindows) {
  TControl* chooser = main_->Find<TControl>("ToolbarSetupPanel");
  ASSERT_NE(chooser, nullptr);
  vexa->Commands().Cm_Switch_Toolbar_Layouts();
  Pump(0.3);
  ASSERT_TRUE(chooser->Visible());
  EXPECT_TRUE(vclview::SendDisplayKey(main_, kEscape));
  Pump(0.3);
  EXPECT_FALSE(chooser->Visible()) << "Escape leaves the layout chooser open";

  ASSERT_NE(ButtonPlaceOrigDlg, nullptr);
  Modify_Toolbars(*vexa);
  Pump(0.3);
  ASSERT_TRUE(ButtonPlaceOrigDlg->Visible());
  EXPECT_TRUE(vclview::SendDisplayKey(main_, kEscape));
  Pump(0.3);
  EXPECT_EQ(vexa->customiseMode, 0) << "Escape does not end Modify Toolbars";
  EXPECT_FALSE(ButtonPlaceOrigDlg->Visible());
  EXPECT_EQ(Main_Window_Usable(), "");
}

TEST_F(DialogCheck, ToolbarButtonsShowTheirOwnPicturesAndHints) {
  std::set<std::vector<uint8_t>> seen;
  for (int slot = 0; slot < kToolbarSlotCount; ++slot) {
    const TToolbarSlotDef& d = kToolbarSlotDefs[slot];
    TControl* c = main_->ToolbarControl(d.name);
    ASSERT_NE(c, nullptr) << d.name;
    EXPECT_FALSE(GetShortHint(c->Hint()).IsEmpty()) << d.name << " has no hint";
    if (d.edit) continue;
    const TGlyph& g = static_cast<TSpeedButton*>(c)->Glyph();
    EXPECT_EQ(g.Width, kButtonPictureSide) << d.name;
    EXPECT_EQ(g.Height, kButtonPictureSide) << d.name;
    // Visible pixels: the picture is not blank.
    int opaque = 0;
    for (size_t i = 3; i < g.Rgba.size(); i += 4) opaque += g.Rgba[i] != 0;
    EXPECT_GT(opaque, 30) << d.name;
    seen.insert(g.Rgba);
  }
  // Buttons for different commands look different (the two context-help
  // buttons share one picture).
  EXPECT_GE(seen.size(), size_t(kToolbarSlotCount - 2 - 1));
  // The pointer resting on a button brings up its hint as a tip, not only
  // in the status row.
  int hovered = 0;
  for (int slot = 0; slot < kToolbarSlotCount && hovered < 3; ++slot) {
    TControl* c = main_->ToolbarControl(kToolbarSlotDefs[slot].name);
    if (kToolbarSlotDefs[slot].edit || !c->Showing()) continue;
    // A hand on the mouse sends more than one move on the way.
    ASSERT_TRUE(vclview::SendDisplayHover(c));
    ASSERT_TRUE(vclview::SendDisplayHover(c));
    Pump(0.05);
    EXPECT_EQ(vclview::PendingTip(), GetShortHint(c->Hint()).str()) << kToolbarSlotDefs[slot].name;
    ++hovered;
  }
  EXPECT_EQ(hovered, 3);
  // A greyed button showed no hint, so a user clicking it learnt nothing:
  // the software view's paint buttons, greyed in the OpenGL view, say what
  // they do.
  TControl* colors = main_->ToolbarControl("SolidView");
  ASSERT_NE(colors, nullptr);
  if (colors->Showing() && !colors->Enabled()) {
    ASSERT_TRUE(vclview::SendDisplayHover(colors));
    ASSERT_TRUE(vclview::SendDisplayHover(colors));
    Pump(0.05);
    EXPECT_EQ(main_->StatusBar1()->SimpleText().str(), "Display in solid colors");
  }
  // One sheet of every picture at twice the size on a button's face, to look at.
  TMy_Bitmap sheet(1);
  const std::vector<std::string> names = Button_Picture_Names();
  const int columns = 16, rows = int(names.size() + columns - 1) / columns, cell = 2 * kButtonPictureSide + 8;
  sheet.CreateBitmap(columns * cell, rows * cell, pf24bit, bmDIB);
  sheet.SetBrushColor(0xC8D0D4);
  sheet.FillRect(RECT{0, 0, columns * cell, rows * cell});
  for (size_t i = 0; i < names.size(); ++i) {
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(Draw_Button_Picture(names[i].c_str(), rgb)) << names[i];
    const int ox = int(i % columns) * cell + 4, oy = int(i / columns) * cell + 4;
    const uint8_t* key = &rgb[size_t(kButtonPictureSide - 1) * kButtonPictureSide * 3];
    for (int y = 0; y < 2 * kButtonPictureSide; ++y)
      for (int x = 0; x < 2 * kButtonPictureSide; ++x) {
        const uint8_t* p = &rgb[(size_t(y / 2) * kButtonPictureSide + size_t(x / 2)) * 3];
        if (p[0] != key[0] || p[1] != key[1] || p[2] != key[2])
          sheet.SetPixel(ox + x, oy + y, uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16);
      }
  }
  fs::create_directories(Shots().parent_path());
  EXPECT_EQ(rwpng->Write_PNG_File((Shots().parent_path() / "button_pictures.png").c_str(), &sheet), 1);
}

// The main window at two sizes, within the screen and with every control
// reachable; pictures for anyone to look at. Last: the dialogs placed over
// the view keep the sizes they got here.
TEST_F(DialogCheck, TheMainWindowTakesTwoSizes) {
  for (auto [w, h] : {std::pair{1600, 1000}, {800, 600}}) {
    const std::string name = "main-" + std::to_string(w) + "x" + std::to_string(h);
    main_->SetBounds(40, 40, w, h);
    int x, y, shownW = 0, shownH = 0;
    Pump_Until([&] { return vclview::WindowRect(main_, x, y, shownW, shownH) && shownW == w && shownH == h; });
    Application->ProcessMessages();
    ASSERT_TRUE(vclview::WindowRect(main_, x, y, shownW, shownH)) << name;
    EXPECT_EQ(shownW, w) << name;
    EXPECT_EQ(shownH, h) << name;
    EXPECT_TRUE(x >= 0 && y >= 0 && x + shownW <= Screen->Width() && y + shownH <= Screen->Height()) << name;
    TControl* view = main_->OglPanel() && main_->OglPanel()->Visible() ? static_cast<TControl*>(main_->OglPanel())
                                                                       : main_->SoftImage();
    for (const std::string& f : Unreachable_Controls(*main_, view)) ADD_FAILURE() << name << ": " << f;
    Save_Picture(main_, Shots() / (name + ".png"));
    if (main_->VertScrollBar().Range > 0) { EXPECT_EQ(Menu_Bar_Covered_When_Scrolled(), "") << name; }
  }
}

// Placed at its start on the screen it has, the main window keeps its title
// bar and frame on the screen (the check runs at several screen sizes).
TEST_F(DialogCheck, TheMainWindowStartsOnTheScreen) {
  EXPECT_EQ(Off_Screen(*main_), "");
  int x, y, w, h;
  ASSERT_TRUE(vclview::WindowRect(main_, x, y, w, h));
  EXPECT_GE(y - Screen->FrameExtents().Top, 0) << "its title bar is above the screen";
}

// The status row (menu hints, the progress of long work) is in sight on the
// screen however far the window scrolls down, and nothing covers its text.
// On a small screen the window's content is taller than the window, and the
// row lay in the part scrolled away.
TEST_F(DialogCheck, TheStatusBarStaysInSightAsTheWindowScrollsDown) {
  TControl* status = main_->StatusBar1();
  vexa->SetStatusbarText("The status row shows");
  int limitX, limitY;
  main_->ScrollLimits(limitX, limitY);
  for (const int down : {0, limitY / 2, limitY}) {
    main_->SetVertScrollPosition(down);
    Pump_Until([&] { return main_->VertScrollBar().Position == down; });
    Application->ProcessMessages();
    const std::string at = "scrolled down by " + std::to_string(down);
    int wx, wy, ww, wh, left, top, right, bottom;
    ASSERT_TRUE(vclview::WindowRect(main_, wx, wy, ww, wh)) << at;
    ASSERT_TRUE(vclview::ScreenPoint(status, 0, 0, left, top) &&
                vclview::ScreenPoint(status, status->Width() - 1, status->Height() - 1, right, bottom))
        << at;
    // What the window shows of its client: below the menu, above and left of its scroll bars.
    const int seenTop = wy + TForm::kMenuBarHeight;
    const int seenBottom = seenTop + main_->ClientHeight() - (main_->HorzScrollBar().Range ? TForm::kScrollBarSize : 0);
    const int seenRight = wx + ww - (main_->VertScrollBar().Range ? TForm::kScrollBarSize : 0);
    EXPECT_TRUE(left >= wx && right < seenRight && top >= seenTop && bottom < seenBottom)
        << at << ": the status bar lies at (" << left << "," << top << ")-(" << right << "," << bottom
        << "), the window shows (" << wx << "," << seenTop << ")-(" << seenRight << "," << seenBottom << ")";
    EXPECT_TRUE(left >= 0 && top >= 0 && right < Screen->Width() && bottom < Screen->Height()) << at;
    std::vector<unsigned char> rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(vclview::CaptureShown(main_, rgb, w, h)) << at;
    int dark = 0;
    for (int y = std::max(0, top - wy); y <= std::min(h - 1, bottom - wy); ++y)
      for (int x = std::max(0, left - wx); x <= std::min(w - 1, right - wx); ++x) {
        const unsigned char* p = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
        dark += std::max({p[0], p[1], p[2]}) < 80 ? 1 : 0;
      }
    EXPECT_GT(dark, 20) << at << ": the status text does not show";
  }
  main_->SetVertScrollPosition(0);
  Pump_Until([] { return main_->VertScrollBar().Position == 0; });
}

// The view takes whatever room the window gives down to what the bars and
// the palette need: the frame around it stays the same at both sizes, and
// it stays inside the client area. Smaller, the window scrolls.
TEST_F(DialogCheck, TheViewFollowsTheMainWindowsSize) {
  std::vector<std::array<int, 2>> margins;
  for (auto [w, h] : {std::pair{1600, 1000}, {1200, 800}}) {
    const std::string name = std::to_string(w) + "x" + std::to_string(h);
    main_->SetBounds(40, 40, w, h);
    int x, y, shownW = 0, shownH = 0;
    Pump_Until([&] { return vclview::WindowRect(main_, x, y, shownW, shownH) && shownW == w && shownH == h; });
    Pump_Until([] { return vexa->View().viewAreaWidth == main_->OglPanel()->Width(); });
    Application->ProcessMessages();
    TControl* view = main_->OglPanel();
    ASSERT_NE(view, nullptr) << name;
    EXPECT_LE(view->Left() + view->Width(), main_->ClientWidth()) << name;
    EXPECT_LE(view->Top() + view->Height(), main_->ClientHeight()) << name;
    EXPECT_EQ(vexa->View().viewAreaWidth, view->Width()) << name;
    EXPECT_EQ(main_->HorzScrollBar().Range + main_->VertScrollBar().Range, 0) << name;
    margins.push_back({main_->ClientWidth() - view->Width(), main_->ClientHeight() - view->Height()});
  }
  EXPECT_EQ(margins[0], margins[1]) << "the view did not take the room the window gained";
}

// With "Use OpenGL" off the software view answers the drags the OpenGL view
// answers: left turns the camera, Ctrl with the middle button zooms, Ctrl
// with the right button pans.
TEST_F(DialogCheck, TheSoftwareViewFollowsDrags) {
  main_->SetBounds(40, 40, 1400, 900);
  Pump(0.3);
  tag_OBJECT_DATA* m = vexa->currentModel;
  const bool opengl = m->openGLViewShown != 0;
  if (opengl) vexa->Commands().Cm_Viewer_Use_OpenGL();
  Pump(0.5);
  ASSERT_EQ(m->openGLViewShown, 0);
  ASSERT_NE(m->currentCamera, nullptr);
  const tag_VIEW_CAMERA before = *m->currentCamera;
  TControl* view = main_->SoftImage();
  ASSERT_TRUE(vclview::SendDisplayPointerDrag(view, 60, 30, 1, false));
  Pump(0.3);
  const tag_VIEW_CAMERA turned = *m->currentCamera;
  EXPECT_TRUE(turned.rotateX != before.rotateX || turned.rotateY != before.rotateY ||
              turned.rotateZ != before.rotateZ)
      << "a left drag does not turn the camera";
  ASSERT_TRUE(vclview::SendDisplayPointerDrag(view, 0, 40, 2, true));
  Pump(0.3);
  EXPECT_NE(m->currentCamera->cameraDistance, turned.cameraDistance) << "Ctrl and a middle drag do not zoom";
  const tag_VIEW_CAMERA zoomed = *m->currentCamera;
  ASSERT_TRUE(vclview::SendDisplayPointerDrag(view, 50, 20, 3, true));
  Pump(0.3);
  EXPECT_TRUE(m->currentCamera->pivotPoint[0] != zoomed.pivotPoint[0] ||
              m->currentCamera->pivotPoint[1] != zoomed.pivotPoint[1] ||
              m->currentCamera->pivotPoint[2] != zoomed.pivotPoint[2])
      << "Ctrl and a right drag do not pan";
  if (opengl) vexa->Commands().Cm_Viewer_Use_OpenGL();
  Pump(0.5);
  EXPECT_EQ(Main_Window_Usable(), "");
}

// The open and save boxes as the commands open them: inside the screen,
// each type with a short label, the type list opening inside the screen,
// Escape and the close box cancelling without touching the model.
TEST_F(DialogCheck, TheFileBoxesFitTheScreen) {
  SetDialogServices(nullptr);  // the display's own boxes
  main_->SetBounds(40, 40, 1400, 900);
  Pump(0.3);
  const std::pair<const char*, std::function<void()>> commands[] = {
      {"Open", [] { vexa->Commands().Cm_File_Open_New(); }},
      {"Open All Known Formats", [] { Run_Click_Handler(*Find_Click_Handler("FileOpenAllKnownFormats")); }},
      {"Open As DXF", [] { Run_Click_Handler(*Find_Click_Handler("OpenDXF")); }},
      {"Open DEM As ArcInfo", [] { Run_Click_Handler(*Find_Click_Handler("OpenArcInfoAscii")); }},
      {"Save As", [] { vexa->Commands().Cm_File_Save_As(); }},
  };
  int round = 0;
  std::vector<std::string> ignored;
  for (const auto& [what, run] : commands) {
    SCOPED_TRACE(what);
    bool seen = false;
    vclview::FileBoxState box;
    vclview::AfterSeconds(1.0, [&] {
      seen = vclview::ShownFileBox(box);
      vclview::FileBoxKey(kEscape);
    });
    run();
    Pump(0.2);
    ASSERT_TRUE(seen) << "no box";
    // The window manager's close box cancels it too; a box that ignores it
    // is ended by Escape a moment later, and the test fails.
    const int mine = ++round;
    vclview::AfterSeconds(0.5, [] { vclview::FileBoxClose(); });
    vclview::AfterSeconds(1.5, [&, mine, name = std::string(what)] {
      if (mine == round && vclview::FileBoxKey(kEscape)) ignored.push_back(name);
    });
    run();
    ++round;  // the next box is not this one
    Pump(0.2);
    EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.x + box.w <= Screen->Width() && box.y + box.h <= Screen->Height())
        << box.x << "," << box.y << " " << box.w << "x" << box.h;
    ASSERT_FALSE(box.types.empty());
    for (const std::string& t : box.types) EXPECT_LE(t.size(), 72u) << t;
    EXPECT_TRUE(box.typesW > 0 && box.typesX >= 0 && box.typesY >= 0 && box.typesX + box.typesW <= Screen->Width() &&
                box.typesY + box.typesH <= Screen->Height())
        << "its type list opens at " << box.typesX << "," << box.typesY << " " << box.typesW << "x" << box.typesH;
    if (std::string(what) != "Save As") {
      EXPECT_NE(std::find(box.types.begin(), box.types.end(), "All Formats"), box.types.end());
    }
    EXPECT_NE(vexa->currentModel->firstDXF, nullptr) << "cancelling the box cleared the model";
    EXPECT_EQ(Main_Window_Usable(), "");
  }
  ++round;
  Pump(1.5);  // a box that ignored its close box is ended by now
  EXPECT_TRUE(ignored.empty()) << ignored.front() << ": the close box does not end it";
  SetDialogServices(&boxes_);
}

// The Open box's own alert for a name that is not there was the toolkit's,
// as wide as its text: 1803 pixels for a name of 300 characters at 800x600,
// its button off the screen, and not centred. It is the display's message
// box: it fits the screen and shows the whole name.
TEST_F(DialogCheck, TheOpenBoxsFileNotFoundAlertFitsTheScreen) {
  SetDialogServices(nullptr);  // the display's own boxes
  const std::string name = std::string(300, 'm') + ".obj";
  const TRect room = Screen->ClientWorkArea(Screen->Monitors(0));
  bool typed = false, seen = false;
  vclview::MessageBoxState alert;
  vclview::AfterSeconds(1.0, [&] { typed = vclview::TypeIntoFileBox(name) && vclview::FileBoxKey(0xff0d); });
  vclview::AfterSeconds(2.0, [&] {
    seen = vclview::ShownMessageBox(alert);
    vclview::MessageBoxKey(kEscape);
  });
  vclview::AfterSeconds(3.0, [] { vclview::FileBoxKey(kEscape); });
  vexa->Commands().Cm_File_Open_New();
  Pump(0.3);
  SetDialogServices(&boxes_);
  ASSERT_TRUE(typed) << "no box to type into";
  ASSERT_TRUE(seen) << "no alert";
  EXPECT_NE(alert.text.find(name + "\nFile not found."), std::string::npos) << alert.text;
  EXPECT_TRUE(alert.x >= room.Left && alert.y >= room.Top && alert.x + alert.w <= room.Right &&
              alert.y + alert.h <= room.Bottom)
      << alert.x << "," << alert.y << " " << alert.w << "x" << alert.h;
  EXPECT_TRUE(alert.scrolls || alert.lines * alert.lineHeight <= alert.textH) << "lines cut off at the bottom";
  EXPECT_EQ(Main_Window_Usable(), "");
}

// At 800x600 the Web Page box was 944 pixels wide, its close button off the
// screen. Both message boxes, the program's own and the display's, fit the
// screen with lines of 200 characters, an unbroken address among them, and
// show every character of the text.
TEST_F(DialogCheck, MessageBoxesWithLongLinesFitTheScreen) {
  std::string sentence;
  while (sentence.size() < 200) sentence += "the program that opens web pages ended ";
  sentence.resize(200);
  std::string address = "https://www.example.org/downloads/";
  while (address.size() < 200) address += "part-of-a-long-path/";
  address.resize(200);
  const std::string text = sentence + "\n\nOpen this address in your web browser:\n" + address;
  auto letters = [](std::string t) {
    t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c == ' ' || c == '\n'; }), t.end());
    return t;
  };
  const TRect room = Screen->ClientWorkArea(Screen->Monitors(0));

  // The program's own box: a word too long for the screen breaks.
  const std::string saveText = vexa->msgText, saveTitle = vexa->msgTitle;
  my_strcpy(vexa->msgText, sizeof vexa->msgText, text.c_str());
  my_strcpy(vexa->msgTitle, sizeof vexa->msgTitle, "Web Page");
  std::unique_ptr<IVexaForm> made(MakeRegisteredForm("MsgBoxDlg", 0));
  auto* form = dynamic_cast<TForm*>(made.get());
  ASSERT_NE(form, nullptr);
  EXPECT_LE(form->ClientWidth(), room.Width()) << "it scrolls rather than fits";
  EXPECT_LE(form->ClientHeight(), room.Height()) << "it scrolls rather than fits";
  std::string shown;
  auto* shownText = form->Find<TMessageText>("MsgText");
  for (const std::string& line : Wrap_Text_Lines(shownText->Caption().str(), *shownText->Font(), shownText->Width()))
    shown += line;
  EXPECT_EQ(letters(shown), letters(text));
  for (const std::string& f : Check_Form("MsgBoxDlg-address", *form)) ADD_FAILURE() << f;
  made.reset();
  my_strcpy(vexa->msgText, sizeof vexa->msgText, saveText.c_str());
  my_strcpy(vexa->msgTitle, sizeof vexa->msgTitle, saveTitle.c_str());

  // The display's box, as the Web Page box shows: Escape ends it, and a box
  // that ignores Escape is ended by its close box and fails.
  SetDialogServices(nullptr);
  bool seen = false, escapeIgnored = false;
  vclview::MessageBoxState box;
  vclview::AfterSeconds(1.0, [&] {
    seen = vclview::ShownMessageBox(box);
    std::vector<unsigned char> rgb;
    int w = 0, h = 0;
    if (vclview::CaptureScreenOver(main_, rgb, w, h)) Save_Rgb_Picture(rgb, w, h, Shots() / "message_box.png");
    vclview::MessageBoxKey(kEscape);
  });
  vclview::AfterSeconds(3.0, [&] {
    vclview::MessageBoxState still;
    if (vclview::ShownMessageBox(still)) escapeIgnored = vclview::MessageBoxClose();
  });
  EXPECT_EQ(Dialogs().MessageBox(text, "Web Page", MB_OK), IDOK);
  Pump(2.5);  // past the close box's turn, which finds no box
  SetDialogServices(&boxes_);
  ASSERT_TRUE(seen) << "no box";
  EXPECT_FALSE(escapeIgnored) << "Escape does not end it";
  EXPECT_TRUE(box.x >= room.Left && box.y >= room.Top && box.x + box.w <= room.Right && box.y + box.h <= room.Bottom)
      << box.x << "," << box.y << " " << box.w << "x" << box.h;
  EXPECT_TRUE(box.textX >= 0 && box.textY >= 0 && box.textX + box.textW <= box.w && box.textY + box.textH <= box.h);
  EXPECT_EQ(box.text, text) << "the box holds another text than it was given";
  EXPECT_GE(box.lines, 5) << "the long lines did not wrap";
  EXPECT_TRUE(box.scrolls || box.lines * box.lineHeight <= box.textH) << "lines cut off at the bottom";
  EXPECT_EQ(Main_Window_Usable(), "");
}

// Buttons of the standard kinds that show their word rather than a picture
// are drawn with edges even when flat: flat they would read as plain text.
TEST_F(DialogCheck, StandardWordButtonsAreDrawnAsButtons) {
  vexa->Commands().Cm_File_Open_With_Options();
  Pump(0.5);
  auto* page = ImportDlg ? dynamic_cast<TForm*>(ImportDlg->Form()) : nullptr;
  ASSERT_NE(page, nullptr);
  std::vector<unsigned char> rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(vclview::CaptureForm(page, rgb, w, h));
  for (const char* name : {"Cancel", "Help"}) {
    auto* b = page->Find<TSpeedButton>(name);
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(b->Flat()) << name;  // button edges are off by default
    vclview::DrawnLook look;
    ASSERT_TRUE(vclview::Look(b, look));
    auto at = [&](int x, int y) {
      const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 3;
      return std::array<int, 3>{rgb[i], rgb[i + 1], rgb[i + 2]};
    };
    // The edge differs from the face just inside it.
    EXPECT_NE(at(look.x, look.y + look.h / 2), at(look.x + 4, look.y + 4)) << name << " is drawn flat";
  }
  page->Hide();
  // A message box's answers had no edges (Reload File, the shutdown question).
  vexa->msgStyle = 4;
  std::unique_ptr<IVexaForm> made(MakeRegisteredForm("MsgBoxDlg", 0));
  auto* box = dynamic_cast<TForm*>(made.get());
  ASSERT_NE(box, nullptr);
  bool stuck = false;
  Script s;
  s.Then(Mapped(*box)).Then([&] {
    std::vector<unsigned char> shot;
    int sw = 0, sh = 0;
    if (!vclview::CaptureForm(box, shot, sw, sh)) return true;
    for (const char* name : {"Yes", "No"}) {
      vclview::DrawnLook look;
      if (!vclview::Look(box->Find<TSpeedButton>(name), look)) continue;
      auto px = [&](int x, int y) {
        const size_t i = (size_t(y) * size_t(sw) + size_t(x)) * 3;
        return std::array<int, 3>{shot[i], shot[i + 1], shot[i + 2]};
      };
      EXPECT_NE(px(look.x, look.y + look.h / 2), px(look.x + 4, look.y + 4)) << name << " is drawn flat";
    }
    return true;
  });
  s.Then([&] { return vclview::SendDisplayKey(box, kEscape); });
  s.Run(*box, stuck);
  EXPECT_FALSE(stuck);
  vexa->msgStyle = 0;
}


// The pages a command docks in the tool palette ask the window to take them
// away through requests of their own: any one set says the page left.
int* const* Leave_Requests() {
  TMainWindowPart& w = vexa->MainWindow();
  static int* requests[] = {nullptr};
  static int* all[21];
  int* list[] = {&w.rotateDlgCloseRequest,      &w.scaleDlgCloseRequest,         &w.joinDlgCloseRequest,
                 &w.snapDlgCloseRequest,        &w.ghostDlgCloseRequest,         &w.makeLakeDlgCloseRequest,
                 &w.layerNameDlgCloseRequest,   &w.transferDlgCloseRequest,      &w.layerDeleteDlgCloseRequest,
                 &w.objectDlgCloseRequest,      &w.avatarDlgCloseRequest,        &w.extrudeStlPlaneDlgCloseRequest,
                 &w.oglLightsDlgCloseRequest,   &w.createUVDlgCloseRequest,      &w.slideDlgCloseRequest,
                 &w.addTriangleDlgCloseRequest, &w.vertexColorsDlgCloseRequest,  &w.deleteCloudVertsDlgCloseRequest};
  (void)requests;
  size_t n = 0;
  for (int* r : list) all[n++] = r;
  all[n] = nullptr;
  return all;
}
bool Page_Left() {
  bool left = false;
  for (int* const* r = Leave_Requests(); *r; ++r) left = left || **r;
  return left;
}
void Page_Back() {
  for (int* const* r = Leave_Requests(); *r; ++r) **r = 0;
}

// What the sweep needs to open a dialog as the program opens it: on the
// grid of the second work area, after the state its caller leaves, through
// the command that runs it, or with a step the user takes before OK acts.
struct TSweepSetup {
  bool onGrid = false;
  std::function<void()> state;
  void (TCommandsPart::*command)() = nullptr;
  std::function<void(TForm*)> prepare;
};
TSweepSetup Sweep_Setup(const std::string& global) {
  static const std::set<std::string> gridDialogs = {"AsciiDemDlg",    "BinaryDemDlg", "DemSizeDlg", "DemMapDlg",
                                                    "DemStepDlg",     "DemIntervalDlg", "Gtopo30Dlg", "MicrodemDlg",
                                                    "ArcInfoAsciiDlg", "MakeLakeDlg"};
  TSweepSetup s;
  s.onGrid = gridDialogs.count(global) > 0;
  if (global == "AsciiDemDlg")  // the reader's count of a 30 x 20 file
    s.state = [] { rwdem->asciiValueCount = 600, rwdem->asciiColumns = 30, rwdem->asciiRows = 20; };
  if (global == "PrefsDlg") s.command = &TCommandsPart::Cm_Layers_Attributes;
  if (global == "MeshToDemDlg") {  // a grid finer than the sample model, calculated
    s.state = [] { vexa->meshToDem[0] = vexa->meshToDem[1] = 0.5; };
    s.prepare = [](TForm* f) { Simulate::Click(f->Find<TSpeedButton>("Calculate")); };
  }
  return s;
}

// Every number box of every dialog takes the number typed or names itself
// (number_box_sweep.h): the registered forms, those made directly and the
// pages the program keeps. The stored settings are put back after each.
TEST_F(DialogCheck, EveryNumberBoxTakesTheNumberTypedOrNamesItself) {
  // The docked pages' check leaves the sample standing as an avatar, which
  // a save would ask about; the avatar page's opener below stands it again.
  if (tag_DXF_LAYER* first = vexa->currentModel->firstLayer) first->origLD.avTag = 0;
  std::vector<std::string> asked;
  Application->SetModalScript("TMsgBoxDialog", [&asked](TForm&) {
    asked.push_back(vexa->msgText);
    return mrOk;
  });
  const TSettings saved = vexa->set.all;
  int swept = 0, boxes = 0;
  auto sweep = [&](const std::string& name, TForm* form, std::function<TForm*()> remake,
                   std::function<void()> setUpAgain = nullptr) {
    SCOPED_TRACE(name);
    const bool shown = form->Visible();
    TSweepForm f{name, form,
                 [form] { return form->ModalResult() != mrNone || !form->Visible() || Page_Left(); },
                 [form, setUpAgain] {
                   form->SetModalResult(mrNone);
                   Page_Back();
                   if (setUpAgain) setUpAgain();
                   form->Show();
                 },
                 {}, Sweep_Setup(name).prepare, remake};
    const std::string list = Layout_List(name);
    if (auto* combo = list.empty() ? nullptr : form->Find<TComboBox>(list.c_str()))
      for (int i = 0; i < combo->Items()->Count(); ++i)
        f.layouts.push_back([list, i](TForm* on) {
          auto* c = on->Find<TComboBox>(list.c_str());
          if (c->ItemIndex() != i) Simulate::SelectItem(c, i);
        });
    // The palette's typed values and step show only while a layer is pivoted.
    if (name == "LayerEditDlg")
      f.layouts = {[](TForm*) {},
                   [](TForm* on) {
                     if (vexa->currentModel->toolMode == kToolAdjustPivot) return;
                     Simulate::SelectTab(on->Find<TPageControl>("LayerEditPageControl"), 1);  // "Edit"
                     Simulate::Click(on->Find<TSpeedButton>("PivotLayer"));
                     Pump_Until([on] { return on->Find<TEdit>("EditPointX")->Enabled(); });
                   }};
    form->Show();
    Application->ProcessMessages();
    const int before = boxes;
    for (const std::string& fault : Number_Box_Faults(f, asked, boxes)) ADD_FAILURE() << fault;
    if (getenv("VEXA_SWEEP_VERBOSE")) fprintf(stderr, "SWEPT %s %d\n", name.c_str(), boxes - before);
    form->SetModalResult(mrNone);
    Page_Back();
    if (!shown) form->Hide();
    vexa->set.all = saved;
    ++swept;
  };
  // A registered form as the program opens it: made by the registry, or run
  // by its command with the sweep as its modal script.
  auto sweepRegistered = [&](const std::string& global, int arg) {
    const TSweepSetup setup = Sweep_Setup(global);
    if (setup.state) setup.state();
    auto remake = [global, arg] { return dynamic_cast<TForm*>(MakeRegisteredForm(global.c_str(), arg)); };
    if (setup.command) {
      std::unique_ptr<IVexaForm> probe(MakeRegisteredForm(global.c_str(), arg));
      const std::string kind = dynamic_cast<TForm*>(probe.get())->ClassName().str();
      probe.reset();
      Application->SetModalScript(kind.c_str(), [&, global, remake](TForm& form) {
        sweep(global, &form, remake);
        return mrCancel;
      });
      (vexa->Commands().*setup.command)();
      Application->SetModalScript(kind.c_str(), nullptr);
      return;
    }
    std::unique_ptr<IVexaForm> made(MakeRegisteredForm(global.c_str(), arg));
    if (auto* form = dynamic_cast<TForm*>(made.get())) sweep(global, form, remake);
    made.reset();
    Application->ProcessMessages();
  };
  const std::set<std::string> kept = {"LayerEditDlg", "ObjectDlg", "VertexColorsDlg", "DeleteCloudVertsDlg",
                                      "ExtrudeStlPlaneDlg", "AvatarDlg", "ImportDlg", "ToolPaletteDlg",
                                      "CamerasDlg", "MeasureDlg", "DemDlg", "ModifyQuadsDlg", "CreateUVDlg"};
  for (auto [global, arg] : Registered())
    if (!kept.count(global) && !Sweep_Setup(global).onGrid) sweepRegistered(global, arg);
  vexa->currentModel->ExtrudeDialogOpen = 0;
  const std::pair<const char*, std::function<TForm*()>> direct[] = {
      // The joint dialog's SEQ modes (the registered form shows the one set last).
      {"SeqInOutDialog-read", [] {
         vexa->Avatars().seqDialogMode = 0, vexa->Avatars().seqFileKind = 2;
         return new TSeqInOutDialog(Application);
       }},
      {"SeqInOutDialog-write", [] {
         vexa->Avatars().seqDialogMode = 1;
         return new TSeqInOutDialog(Application);
       }},
  };
  for (const auto& [name, make] : direct) {
    std::unique_ptr<TForm> made(make());
    sweep(name, made.get(), make);
  }
  // The pages the program keeps, as their commands open them; the grid's
  // page with the dialogs that read and write grids.
  for (const TDockedPage& p : Docked_Pages()) {
    p.open();
    Pump_Until([&] { return p.form() && dynamic_cast<TForm*>(p.form())->Showing(); });
    auto* form = p.form() ? dynamic_cast<TForm*>(p.form()) : nullptr;
    if (!form) {
      ADD_FAILURE() << p.name << " did not open";
      continue;
    }
    sweep(p.name, form, nullptr);
    if (std::string(p.name) == "DemDlg")
      for (auto [global, arg] : Registered())
        if (Sweep_Setup(global).onGrid) sweepRegistered(global, arg);
    if (!p.form()) ADD_FAILURE() << p.name << " closed itself";
    else if (p.closer) Simulate::Click(dynamic_cast<TForm*>(p.form())->Find<TSpeedButton>(p.closer));
    else p.leave();
    Pump(0.2);
  }
  // A page whose values belong to the layer its command picks.
  vexa->Commands().Cm_Tools_Create_UV_Coordinates();
  Pump_Until([] { return CreateUVDlg && dynamic_cast<TForm*>(CreateUVDlg->Form())->Showing(); });
  if (auto* form = CreateUVDlg ? dynamic_cast<TForm*>(CreateUVDlg->Form()) : nullptr) {
    // OK leaves the layer; opened again, the page takes the first one.
    sweep("CreateUVDlg", form, nullptr, [form] { dynamic_cast<TCreateUVDialog*>(form)->Form_Setup(); });
    Simulate::Click(form->Find<TSpeedButton>("OK"));
    Pump_Until([] { return !CreateUVDlg; });
  }
  // The floating windows, as their menu rows show them.
  for (const TFloatingWindow& w : Floating_Windows()) {
    if (const TClickHandler* row = Find_Click_Handler(w.menuItem)) Run_Click_Handler(*row);
    Pump_Until([&] { return w.form() && vclview::WindowShown(dynamic_cast<TForm*>(w.form())); });
    if (auto* form = w.form() ? dynamic_cast<TForm*>(w.form()) : nullptr) {
      sweep(w.name, form, nullptr);
      Simulate::Click(form->Find<TSpeedButton>("OK"));
    }
    Pump_Until([&] { return !w.form(); });
  }
  vexa->Commands().Cm_File_Open_With_Options();
  Pump(0.3);
  if (auto* form = ImportDlg ? dynamic_cast<TForm*>(ImportDlg->Form()) : nullptr) {
    sweep("ImportDlg", form, nullptr);
    form->Hide();
  }
  // The main window's own boxes (the camera's distance and field of view).
  sweep("VexaAppForm", main_, nullptr);
  Application->SetModalScript("TMsgBoxDialog", nullptr);
  EXPECT_GE(swept, 60);
}

}  // namespace
