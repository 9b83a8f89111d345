/*
 * Builds the five docked pages that slide, add, snap, rotate and scale vertices. A constructor
 * lays out its controls by name, wires their handlers and runs Form_Setup last, because that finds
 * the controls again and fills them from stored values. The pages hold little themselves: steps,
 * angles, factors and switches live behind the global vexa, and the handlers write there and ask
 * the edit core to redraw. Setting a control in code can fire its click, so setUp_ is raised
 * meanwhile and the radio and check box handlers then do nothing. OK and Cancel run the core's
 * accept or cancel, then its leave operation, then raise a close request flag.
 */
#include "edit/forms/vertex_pages.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>

#include "app/vexabase.h"
#include "commands/commands_part.h"
#include "edit/edit_part.h"
#include "edit/edit_settings.h"
#include "io/forms/form_common.h"
#include "mainwindow/mainwindow_part.h"
#include "model/keep_values.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/formbuild.h"
#include "platform/vcl/stdctrls.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/my_font.h"
#include "ui/ui_part.h"
#include "ui/wrappers.h"

// The step group of the Rotate Group and Scale Group pages: four fixed
// steps and a custom one.
struct TGroupPageSteps {
  const char* prefix;   // of the step radio buttons and the custom step's edit
  const double* fixed;  // the four fixed steps
  // Points into the shared step store and owns nothing, so handlers may hold copies of this struct
  // and still write to the same two numbers.
  double* stored;       // the core's step [0] and custom step [1]
  double fallback;      // custom step when none is stored or typed
};

namespace {
constexpr int kPageWidth = 266, kPageHeight = 440;
// Shares one number space with the rotate ids 85 to 87 and the scale ids 88 to 91. A drag handler
// knows its own drag only by comparing this id with the held one, so two buttons must not have the
// same id.
constexpr int kSlideButtonId = 98;
// The position in this table is the number at the end of the radio button's name: VertexSlideStep2
// stands for 0.01. Number 5 is the custom step and has no entry here.
constexpr double kSlideSteps[5] = {0.0001, 0.001, 0.01, 0.1, 1.0};
// Takes the place of a stored slide step that is not above 0. It equals the fixed step at position
// 2, so a first opening shows that radio button checked and not "Other".
constexpr double kDefaultCustomSlide = 0.01;

const TFormTopic kSlideTopics[] = {
    {"VertexSlideStep0", 1742}, {"VertexSlideStep1", 1742}, {"VertexSlideStep2", 1742},    {"VertexSlideStep3", 1742},
    {"VertexSlideStep4", 1742}, {"VertexSlideStep5", 1742}, {"VertexSlideStepEdit", 1742},
};
const TFormTopic kSnapTopics[] = {
    {"KeepRelativePosition", 1521}, {"ShowOtherVertices", 787}, {"SnapVertex", 1724}, {"SnapAnywhere", 1724}};
const TFormTopic kRotateTopics[] = {
    {"EditX", 610},        {"EditY", 611},        {"EditZ", 612},        {"RotateStep1", 1406}, {"RotateStep2", 1406},
    {"RotateStep3", 1406}, {"RotateStep4", 1406}, {"RotateStep5", 1406}, {"RotateStepEdit", 1406},
};
// Counted from 0 here but from 1 in the radio names, so RotateStep1 and ScaleStep1 both mean the
// 0.001 at position 0. The captions in Build_Group_Page repeat these numbers in the same order and
// must change with them.
constexpr double kGroupSteps[4] = {0.001, 0.01, 0.1, 1.0};
constexpr double kDefaultCustomGroupStep = 1.0;
// In X, Y, Z order, matched by position with the button names in the rotate page's constructor.
const int kRotateIds[3] = {85, 86, 87};

const TFormTopic kScaleTopics[] = {
    {"EditX", 633},       {"EditY", 634},       {"EditZ", 635},       {"ScaleStep1", 1408},    {"ScaleStep2", 1408},
    {"ScaleStep3", 1408}, {"ScaleStep4", 1408}, {"ScaleStep5", 1408}, {"ScaleStepEdit", 1408},
};
// A factor typed as something other than a number.

const TFormTopic kTriangleTopics[] = {
    {"VertexCount", 1744},    {"SelectVertex", 1747},      {"SelectAnywhere", 1747},
    {"SelectSameDepth", 1747}, {"ShowOtherVertices", 787},
};

void Page_Font(TForm* form) {
  if (vexa && vexa->dialogFont && vexa->dialogFont->font) form->Font()->Assign(*vexa->dialogFont->font);
}

void Page_Help(int topic) {
  if (vexa->helpMode) vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
}

// The solid/wire toggles of both pages: the command flips the switch (or
// shows its topic); the page then shows the stored state again.
void Wire_Solid_Toggles(TForm* form, const std::function<void()>& refresh) {
  TSpeedButton* pick = form->Find<TSpeedButton>("PickSolidWire");
  TSpeedButton* other = form->Find<TSpeedButton>("OtherSolidWire");
  // A group index other than 0 makes a speed button stay down, and AllowAllUp lets a second click
  // release it. The two buttons need different indexes, or pressing one would release the other;
  // the axis switch takes 13 for the same reason.
  pick->SetGroupIndex(11);
  pick->SetAllowAllUp(true);
  other->SetGroupIndex(12);
  other->SetAllowAllUp(true);
  // The click has already moved the button by the time this runs. The callers pass a refresh that
  // acts only in help mode, where the button has to go back to the stored state because the click
  // was a question and not a change.
  pick->OnClick = [refresh](TObject*) {
    vexa->Commands().Cm_Edit_Pick_Solid_Wire();
    refresh();
  };
  other->OnClick = [refresh](TObject*) {
    vexa->Commands().Cm_Edit_Other_Solid_Wire();
    refresh();
  };
}

void Show_Solid_Toggles(TForm* form) {
  const tag_OBJECT_DATA* m = vexa->currentModel;
  // Outside these two tool modes both buttons are shown up and disabled, whatever the model has
  // stored. Within them the stored state is shown even without the OpenGL view, but the buttons
  // can be pressed only with it.
  const bool shown = m->toolMode == kToolEditVertices || m->toolMode == kToolOutlines;
  form->Find<TSpeedButton>("PickSolidWire")->SetDown(shown && m->pickLayerWire > 0);
  form->Find<TSpeedButton>("OtherSolidWire")->SetDown(shown && m->otherLayersWire > 0);
  const bool usable = m->openGLViewShown && shown;
  form->Find<TSpeedButton>("PickSolidWire")->SetEnabled(usable);
  form->Find<TSpeedButton>("OtherSolidWire")->SetEnabled(usable);
}

void Flat_Look(TForm* form, std::initializer_list<const char*> text, std::initializer_list<const char*> image) {
  // Edges switched on in the look settings mean a button that is not flat, hence the negation.
  // Buttons with words and buttons with pictures follow separate settings, so a page passes two
  // lists.
  for (const char* n : text) form->Find<TSpeedButton>(n)->SetFlat(!vexa->set.look.textButtonEdges);
  for (const char* n : image) form->Find<TSpeedButton>(n)->SetFlat(!vexa->set.look.imageButtonEdges);
}

// What every docked page starts with: a borderless form of the palette's size.
void Begin_Page(TForm* form, const char* name, const char* caption) {
  form->SetName(name);
  form->SetCaption(caption);
  form->SetBorderStyle(bsNone);
  form->SetBorderIcons(0);
  form->SetBounds(0, 0, kPageWidth, kPageHeight);
  form->ShowHint = true;
}

// OK, OK + Weld (when the page has it) and Cancel: the page's accept or
// cancel hook, then its leave operation with the weld flag.
void Wire_Bottom_Buttons(TForm* form, const std::function<void(int)>& okay, const std::function<void()>& cancel,
                         const std::function<void(int)>& leave) {
  TVexaBase* v = vexa;
  // A value typed and not yet taken is taken first; one that is no number stays named.
  form->Find<TSpeedButton>("OK")->OnClick = [v, form, okay, leave](TObject*) {
    // The order matters. A click in help mode ends here before any typed text is taken, and a box
    // that refuses its text keeps the page open with nothing accepted. The core accepts the edit
    // only after the boxes have been taken, so a number typed just before OK is part of the
    // result.
    if (Help_Takes_Click(*v, kTopicOk) || !Take_Changed_Boxes(form)) return;
    okay(0);
    leave(0);
  };
  // The rotate and scale pages have no such button; the lookup then gives null and the wiring is
  // skipped. Their OK handlers are passed a weld flag of 0, which they ignore.
  if (auto* weld = form->Find<TSpeedButton>("OkPlusWeld"))
    weld->OnClick = [v, form, okay, leave](TObject*) {
      if (Help_Takes_Click(*v, kTopicOkPlusWeld) || !Take_Changed_Boxes(form)) return;
      okay(1);
      leave(1);
    };
  // Typed boxes are not taken here, so bad text in one cannot keep the page from closing. The
  // leave operation still runs, after the cancel, with the weld flag at 0.
  form->Find<TSpeedButton>("Cancel")->OnClick = [v, cancel, leave](TObject*) {
    if (Help_Takes_Click(*v, kTopicCancel)) return;
    cancel();
    leave(0);
  };
}

// A press-and-drag value button: the held button's id routes the drag.
void Wire_Drag_Button(TSpeedButton* b, int id, int clickTopic) {
  TVexaBase* v = vexa;
  // The click itself changes no value: outside help mode Page_Help returns without doing anything.
  // The value changes through the press, move and release handlers below.
  b->OnClick = [clickTopic](TObject*) { Page_Help(clickTopic); };
  b->OnMouseDown = [v, b, id](TObject*, TMouseButton button, TShiftState, int, int) {
    // A press that shows help, comes from another mouse button or happens while the interface is
    // being customised starts no drag. The id is then left alone, and the move and release
    // handlers find no match.
    if (v->helpMode || button != mbLeft || v->customiseMode) return;
    v->Ui().ScrollButton_Capture(b, 0);
    v->Ui().scrollButtonId = id;
  };
  b->OnMouseMove = [v, id](TObject*, TShiftState, int, int) {
    // Mouse moves also arrive when nothing is pressed and when another value button is held. The
    // id comparison lets through only the drag that this button began.
    if (!v->helpMode && v->Ui().scrollButtonId == id) v->Ui().Do_ScrollButton_Move();
  };
  b->OnMouseUp = [v, id](TObject*, TMouseButton, TShiftState, int, int) {
    if (!v->helpMode && v->Ui().scrollButtonId == id) v->Ui().Do_ScrollButton_Stop();
  };
}

// The custom step of a step group as typed; `kept` after naming a box
// whose text is no step above 0.
double Read_Custom_Step(TEdit* edit, double kept) {
  double typed = 0;
  return Take_Typed(edit->ParentForm(), edit->Name().c_str(), typed) ? typed : kept;
}

// The topic of a control that shows none itself; after showing it the page
// puts its buttons back as stored.
int Page_Topic(TForm* form, const TFormTopic* topics, size_t count, int message, HWND window,
               const std::function<void()>& restore) {
  const int topic = Topic_For_Window(form, topics, count, window);
  // The topic is returned for any message, but it is shown only on the release of the left button.
  // By then a radio button or check box may have changed its look, and restore sets it back to the
  // stored choice.
  if (topic > 0 && message == WM_LBUTTONUP && !vexa->customiseMode) {
    Page_Help(topic);
    restore();
  }
  return topic;
}

// What the Rotate Group and Scale Group pages hold apart: the words of their
// hints, the values they edit and the buttons that put one axis back.
struct TGroupPage {
  const char* stepPrefix;
  const char* step;     // what the step is of, in its hints
  const char* changes;  // what OK and Cancel take or leave
  const char* helpHint;
  int helpContext;
  const char* resets[3];  // X, Y, Z
  int resetTopic;         // X's; Y and Z follow
  // An angle goes back to 0 and a factor to 1, the values that leave the group as it was on that
  // axis.
  double resetValue;
  const char* setButton;
  int setTopic;
  // A function and not a plain pointer, because the tables below are constants while the angles
  // belong to whichever model is current. It is called anew at each use, so a change of model is
  // followed.
  double* (*values)(TVexaBase& v);
  const char* offForOutlines[6];  // the controls an outline's tool leaves out; the rest null
};
// All six places of the last list are used: with an outline only the turn around Z, within its
// plane, remains.
const TGroupPage kRotatePage = {
    "RotateStep", "rotation", "rotations", "Get help on rotate group", 718, {"ZeroX", "ZeroY", "ZeroZ"},
    kTopicZeroAngleX, 0.0, "SetAngles", kTopicSetAngles,
    [](TVexaBase& v) -> double* { return v.currentModel->groupRotateAngles; },
    {"EditX", "EditY", "ZeroX", "ZeroY", "RotateX", "RotateY"}};
// An outline can be scaled in X and Y but has no depth to scale, so only the three Z controls are
// listed and the other three places stay null. Set_Up_Group_Page skips the nulls.
const TGroupPage kScalePage = {
    "ScaleStep", "scale factor", "scale factors", "Get help on Scale Group", 720, {"OneX", "OneY", "OneZ"},
    kTopicOneSizeX, 1.0, "SetSizes", kTopicSetSizes,
    [](TVexaBase& v) -> double* { return v.AreaUi().groupScaleFactors; }, {"EditZ", "OneZ", "ScaleZ"}};
const char* const kGroupEdits[3] = {"EditX", "EditY", "EditZ"};

// Both pages from the step group down.
void Build_Group_Page(TForm* form, const TGroupPage& page) {
  // The controls made here have MasterPanel as parent, directly or through StepGroup, so a page
  // must build its own upper part with that panel before calling this.
  const std::string prefix = page.stepPrefix, step = page.step, changes = page.changes;
  BuildControls(form, {{ckGroupBox, "StepGroup", "Increment", "", "MasterPanel", 10, 154, 240, 150}});
  const char* captions[4] = {"0.001", "0.01", "0.1", "1.0"};
  // Rows are 24 pixels apart from 22 down, giving 22, 46, 70 and 94, with "Other" following at
  // 118. The names and hints are temporary strings that live until the BuildControls call ends;
  // collecting these entries in a named table first would leave it with dangling pointers.
  for (int i = 0; i < 4; ++i)
    BuildControls(form, {{ckRadioButton, (prefix + std::to_string(i + 1)).c_str(), captions[i],
                          ("Set " + step + " increment to " + captions[i]).c_str(), "StepGroup", 12, 22 + 24 * i, 100,
                          20}});
  BuildControls(form, {
      {ckRadioButton, (prefix + "5").c_str(), "Other", ("Use " + step + " increment from edit box").c_str(),
       "StepGroup", 12, 118, 80, 20},
      {ckEdit, (prefix + "Edit").c_str(), "", ("Enter " + step + " increment").c_str(), "StepGroup", 96, 116, 130,
       22},
      {ckSpeedButton, "LocalWorldSwitch", "View Axes",
       "Switch between using  local or world axis system for translations and rotations", "MasterPanel", 10, 312, 240,
       26},
      {ckSpeedButton, "PickSolidWire", "Edited Wire", "Display selected layer as solid or wireframe", "MasterPanel", 10,
       344, 115, 26},
      {ckSpeedButton, "OtherSolidWire", "Others Wire", "Display other layers as solid or wireframe", "MasterPanel", 135,
       344, 115, 26},
      {ckSpeedButton, "OK", "", ("Accept " + changes + " and close page").c_str(), "MasterPanel", 10, 384, 70, 28},
      {ckSpeedButton, "Help", "", page.helpHint, "MasterPanel", 96, 384, 70, 28},
      {ckSpeedButton, "Cancel", "", ("Do NOT use " + changes + " and close page").c_str(), "MasterPanel", 182, 384,
       68, 28},
  });
}

void Show_Group_Values(TForm* form, const TGroupPage& page) {
  const double* values = page.values(*vexa);
  for (int k = 0; k < 3; ++k)
    form->Find<TEdit>(kGroupEdits[k])->SetText(vexa->FormatShowFloat(0, 6, values[k]).c_str());
}

// The three edits' numbers into `out`; false after naming one that is no number.
bool Read_Group_Values(TForm* form, double* out) {
  TTypedBoxes typed(form);
  double values[3];
  // The three boxes are read into a local array first, and `out` is written only when none was
  // refused. A caller's array therefore never holds a mixture of new and old numbers.
  for (int k = 0; k < 3; ++k) values[k] = typed.Number(kGroupEdits[k]);
  if (typed.Refused()) return false;
  for (int k = 0; k < 3; ++k) out[k] = values[k];
  return true;
}

// What both pages' set-ups begin with; `show` shows the values and the step.
// An outline's tool leaves out what it cannot move (its depth or its turn
// out of the plane) and the axis switch.
void Set_Up_Group_Page(TForm* form, const TGroupPage& page, int& setUp, const std::function<void()>& show) {
  TVexaBase* v = vexa;
  v->errorCount = v->viewAbort = 0;
  // Raised here and left raised: the page's own Form_Setup lowers it after the radio buttons have
  // been set. Until then the step buttons ignore the clicks that setting them causes.
  setUp = 1;
  show();
  // Both the bevel and the outline tool count as outlines here. The controls are enabled or
  // disabled on every set-up, so a page set up again under another tool gets them back.
  const int mode = v->currentModel->toolMode;
  const bool outlines = mode == kToolBevels || mode == kToolOutlines;
  for (const char* name : page.offForOutlines)
    if (name) form->Find<TControl>(name)->SetEnabled(!outlines);
  form->Find<TControl>("LocalWorldSwitch")->SetEnabled(!outlines);
}

// The Rotate Group and Scale Group pages share three value edits that Enter
// applies, a button for each that puts it back, a step group, the axis
// switch and the solid/wire toggles.
void Wire_Group_Page(TForm* form, const TGroupPage& page, const TGroupPageSteps& g, int& index, const int& setUp,
                     const std::function<void()>& redraw, const std::function<void(const double*)>& apply,
                     const std::function<void()>& refresh) {
  // The handlers outlive this call, so what they capture differs: the step struct and the
  // callbacks are copied, while `index` and `setUp` stay references to the page's own members and
  // `page` to a constant table. Passing locals for those three would leave dangling references.
  TVexaBase* v = vexa;
  for (int k = 0; k < 3; ++k)
    form->Find<TSpeedButton>(page.resets[k])->OnClick = [v, &page, k, redraw](TObject*) {
      if (Help_Takes_Click(*v, page.resetTopic + k)) return;
      // The stored value is changed first and redraw then copies it into the edit, so text typed
      // in that box and not yet taken is overwritten.
      page.values(*v)[k] = page.resetValue;
      redraw();
    };
  form->Find<TSpeedButton>(page.setButton)->OnClick = [v, form, &page, apply](TObject*) {
    double values[3];
    // The help test comes first, so asking for help on the button neither reads the boxes nor
    // complains about their text. A single refused box means that none of the three values is
    // applied.
    if (!Help_Takes_Click(*v, page.setTopic) && Read_Group_Values(form, values)) apply(values);
  };
  form->Find<TSpeedButton>("Help")->OnClick = [v, &page](TObject*) {
    if (!Help_Takes_Click(*v, kTopicHelp)) v->Ui().MainForm_DoHelpContext(page.helpContext);
  };
  // A value is taken on Return, when its box is left and at OK; "Set"
  // takes all three.
  const std::string what = page.step;
  for (int k = 0; k < 3; ++k)
    Acting_Number_Box(form, kGroupEdits[k], (std::string("the ") + "XYZ"[k] + " " + what).c_str(), Any_Number(),
                      [v, &page, apply, k](double typed) {
                        // The other two axes come from the stored values and not from their boxes.
                        // With 0, 0, 0 stored and 30 typed for Y, this applies 0, 30, 0, even if X
                        // holds text that has not been taken yet.
                        double values[3] = {page.values(*v)[0], page.values(*v)[1], page.values(*v)[2]};
                        values[k] = typed;
                        apply(values);
                      });
  const std::string prefix = g.prefix;
  TEdit* customEdit = form->Find<TEdit>((prefix + "Edit").c_str());
  // The step typed is kept for its choice, and used at once while it is chosen.
  Acting_Number_Box(form, (prefix + "Edit").c_str(), ("the " + what + " increment").c_str(), Number_Above(0),
                    [g, &index](double step) {
                      // Place 1 always remembers the typed step; place 0, the step in use, follows
                      // only while "Other" is chosen. Typing 0.05 with the 0.1 button checked
                      // leaves 0.1 in use and has 0.05 ready for later.
                      g.stored[1] = step;
                      if (index == 5) g.stored[0] = step;
                    });
  // Choosing "Other" makes the number in the edit both the remembered and the current step. If the
  // text is refused, the remembered step is used instead, so the current step is never left
  // without a value.
  auto custom = [g, customEdit] { g.stored[1] = g.stored[0] = Read_Custom_Step(customEdit, g.stored[1]); };
  for (int i = 1; i <= 5; ++i)
    form->Find<TRadioButton>((prefix + std::to_string(i)).c_str())->OnClick = [v, g, i, &index, &setUp,
                                                                              custom](TObject*) {
      // The set-up flag is read through the reference at the moment of the click, not when the
      // handler is made. Without this test, showing a stored step would count as choosing it.
      if (setUp || v->helpMode) return;
      index = i;
      // The buttons count from 1 and the table from 0: button 2 stores g.fixed[1], which is 0.01.
      if (i <= 4)
        g.stored[0] = g.fixed[i - 1];
      else
        custom();
    };

  TSpeedButton* axesSwitch = form->Find<TSpeedButton>("LocalWorldSwitch");
  axesSwitch->SetGroupIndex(13);
  axesSwitch->SetAllowAllUp(true);
  axesSwitch->OnClick = [v, refresh](TObject*) {
    v->Commands().Cm_Edit_Local_World_Axis_Switch();
    // Outside help mode the button already shows the new state after the click. In help mode it
    // has moved for nothing and is set back.
    if (v->helpMode) refresh();
  };
  Wire_Solid_Toggles(form, [refresh] {
    if (vexa->helpMode) refresh();
  });
}

// The checked step from the stored one (a fixed step within 0.000001, else
// the custom one), with the custom step shown in its edit.
int Group_Step_Index(TForm* form, const TGroupPageSteps& g) {
  // Written as "not above 0" so that zero, negative numbers and NaN all fall back. The fallback
  // goes into the store itself, so other users of the step see it too.
  if (!(g.stored[0] > 0)) g.stored[0] = g.fallback;
  if (!(g.stored[1] > 0)) g.stored[1] = g.fallback;
  form->Find<TEdit>((std::string(g.prefix) + "Edit").c_str())->SetText(vexa->FormatShowFloat(0, 6, g.stored[1]).c_str());
  // Comparing within a tolerance finds a fixed step that has picked up a rounding error. A stored
  // 0.1 gives button 3 and a stored 0.05 gives 5. A custom step equal to a fixed one comes back as
  // that fixed button the next time the page is set up.
  for (int i = 0; i < 4; ++i)
    if (std::fabs(g.stored[0] - g.fixed[i]) < 0.000001) return i + 1;
  return 5;
}

// The step and the switches as stored, without their clicks taking it for a
// choice.
void Show_Group_Radios(TForm* form, const char* prefix, int index, int& setUp) {
  // Holds the set-up flag at 1 while the buttons are changed. This runs both during set-up, with
  // the flag already up, and later from the help and refresh paths, where the flag is down and a
  // click would otherwise store a step.
  TKeepValues kept;
  kept.Set(setUp, 1);
  // Any index outside 1 to 4 selects "Other", so the name always belongs to an existing button.
  const std::string name = prefix + std::to_string(index >= 1 && index <= 4 ? index : 5);
  form->Find<TRadioButton>(name.c_str())->SetChecked(true);
  const int mode = vexa->currentModel->toolMode;
  // With an outline the switch is disabled and shown up, even when world axes are the stored
  // choice; the stored choice itself is not touched.
  form->Find<TSpeedButton>("LocalWorldSwitch")
      ->SetDown(mode != kToolBevels && mode != kToolOutlines && vexa->Ui().worldAxes > 0);
  Show_Solid_Toggles(form);
}

}  // namespace

// These makers ignore their number argument. Application is the owner, so a page that nobody
// deletes earlier is freed along with it.
IVexaForm* Make_Slide_Form(int) { return new TSlideDialog(Application); }
IVexaForm* Make_AddTriangle_Form(int) { return new TAddTriangleDialog(Application); }
IVexaForm* Make_Snap_Form(int) { return new TSnapDialog(Application); }
IVexaForm* Make_Rotate_Form(int) { return new TRotateDialog(Application); }
IVexaForm* Make_Scale_Form(int) { return new TScaleDialog(Application); }

// ---- Slide Vertex --------------------------------------------------------------------------------

TSlideDialog::TSlideDialog(TComponent* owner) : TVexaDialog<ISlideDialog>(owner) {
  Begin_Page(this, "SlideDialog", "Slide Vertex");
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, kPageWidth, kPageHeight},
      {ckLabel, "Title", "Slide Vertex", "", "MasterPanel", 10, 8, 240, 18},
      {ckSpeedButton, "VertexSlideScroll", "<Slide>", "Scroll Button: Slide vertex along the line", "MasterPanel",
       10, 34, 150, 28},
      {ckSpeedButton, "UndoSlide", "Undo", "Undo the slide", "MasterPanel", 170, 34, 80, 28},
      {ckGroupBox, "StepGroup", "Increment", "", "MasterPanel", 10, 74, 240, 200},
      {ckRadioButton, "VertexSlideStep0", "0.0001", "Set increment to 0.0001", "StepGroup", 12, 22, 100, 20},
      {ckRadioButton, "VertexSlideStep1", "0.001", "Set increment to 0.001", "StepGroup", 12, 46, 100, 20},
      {ckRadioButton, "VertexSlideStep2", "0.01", "Set increment to 0.01", "StepGroup", 12, 70, 100, 20},
      {ckRadioButton, "VertexSlideStep3", "0.1", "Set increment to 0.1", "StepGroup", 12, 94, 100, 20},
      {ckRadioButton, "VertexSlideStep4", "1.0", "Set increment to 1.0", "StepGroup", 12, 118, 100, 20},
      {ckRadioButton, "VertexSlideStep5", "Other", "Use increment from edit box", "StepGroup", 12, 142, 80, 20},
      {ckEdit, "VertexSlideStepEdit", "", "Enter increment and press 'enter' key", "StepGroup", 96, 140, 130, 22},
      {ckSpeedButton, "PickSolidWire", "Edited Wire", "Draw the edited layer as wireframe|", "MasterPanel", 10, 286,
       115, 26},
      {ckSpeedButton, "OtherSolidWire", "Others Wire", "Draw the other layers as wireframe|", "MasterPanel", 135, 286,
       115, 26},
      {ckSpeedButton, "OK", "", "Accept vertex slide and close this page", "MasterPanel", 10, 330, 70, 28},
      {ckSpeedButton, "OkPlusWeld", "OK + Weld", "Accept vertex slide, close this page and weld the vertices",
       "MasterPanel", 86, 330, 90, 28},
      {ckSpeedButton, "Cancel", "", "Close this page", "MasterPanel", 182, 330, 68, 28},
      {ckSpeedButton, "Help", "", "Get help on Vertex Slide", "MasterPanel", 10, 366, 70, 28},
  });
  TVexaBase* v = vexa;
  // Dragging goes through the shared value button code under this page's id; the page itself never
  // computes the slide.
  Wire_Drag_Button(Find<TSpeedButton>("VertexSlideScroll"), kSlideButtonId, 1741);
  Find<TSpeedButton>("UndoSlide")->OnClick = [v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicUndoSlide)) v->Edit().Undo_Vertex_Slide();
  };
  // Six buttons, counted from 0 unlike those of the group pages: 0 to 4 are fixed steps and 5 is
  // the custom one.
  for (int i = 0; i < 6; ++i) {
    const std::string name = "VertexSlideStep" + std::to_string(i);
    Find<TRadioButton>(name.c_str())->OnClick = [this, i](TObject*) { StepClick(i); };
  }
  // The step typed is kept for its choice, and used at once while it is chosen.
  Acting_Number_Box(this, "VertexSlideStepEdit", "the slide increment", Number_Above(0), [this, v](double step) {
    v->valueSteps.slide[1] = step;
    if (stepIndex_ == 5) v->valueSteps.slide[0] = step;
  });
  Wire_Solid_Toggles(this, [this] {
    if (vexa->helpMode) Set_All_Radio_Buttons();
  });
  Wire_Bottom_Buttons(
      this, [v](int weld) { v->Edit().Vertex_Slide_DoOkay(weld); }, [v] { v->Edit().Vertex_Slide_DoCancel(); },
      [this](int weld) { DoLeaveForm(weld); });
  Find<TSpeedButton>("Help")->OnClick = [](TObject*) { Page_Help(kTopicHelp); };
  Form_Setup();
}

void TSlideDialog::Form_Setup() {
  TVexaBase* v = vexa;
  v->errorCount = v->viewAbort = 0;
  setUp_ = 1;
  // A reference into the shared store, so the default below is saved and not merely shown.
  double& step = v->valueSteps.slide[0];
  if (!(step > 0)) step = kDefaultCustomSlide;
  // "Other" is assumed until a fixed step matches within the tolerance. A stored 0.001 ends the
  // loop with 1, while 0.05 matches none and leaves 5.
  stepIndex_ = 5;
  for (int i = 0; i < 5; ++i)
    if (std::fabs(step - kSlideSteps[i]) < 0.000001) {
      stepIndex_ = i;
      break;
    }
  // The edit holds the step typed last, whichever step is chosen.
  double& custom = v->valueSteps.slide[1];
  // With no custom step stored yet, the edit starts with the step in use: a store of 0.1 and 0
  // shows 0.1 there, with the 0.1 button checked.
  if (!(custom > 0)) custom = step;
  Find<TEdit>("VertexSlideStepEdit")->SetText(v->FormatShowFloat(0, 6, custom).c_str());
  UpdateMenuItems();
  AssignFont();
  SetButtonLook();
  // Lowered only after the radio button has been set by UpdateMenuItems; lowered earlier, that
  // change could be taken for the user's choice.
  setUp_ = 0;
  TSpeedButton* help = Find<TSpeedButton>("Help");
  // The Help button is built and wired like the others but kept out of use on this page and on Add
  // Triangle. The snap, rotate and scale pages keep theirs.
  help->SetEnabled(false);
  help->SetVisible(false);
}

void TSlideDialog::UpdateMenuItems() {
  Show_Solid_Toggles(this);
  Set_All_Radio_Buttons();
}

void TSlideDialog::Set_All_Radio_Buttons() {
  TKeepValues kept;
  kept.Set(setUp_, 1);
  // An index outside 0 to 4 shows "Other", so the lookup always names a button that exists.
  const std::string name = "VertexSlideStep" + std::to_string(stepIndex_ >= 0 && stepIndex_ <= 4 ? stepIndex_ : 5);
  Find<TRadioButton>(name.c_str())->SetChecked(true);
  Show_Solid_Toggles(this);
}

void TSlideDialog::StepClick(int index) {
  TVexaBase* v = vexa;
  // Covers both the clicks caused by setting a button in code and those made in help mode, where
  // the stored step has to stay as it is.
  if (setUp_ || v->helpMode) return;
  if (index < 5) {
    stepIndex_ = index;
    v->valueSteps.slide[0] = kSlideSteps[index];
    return;
  }
  stepIndex_ = 5;
  CustomStep();
}

void TSlideDialog::CustomStep() {
  TVexaBase* v = vexa;
  // The remembered step is read as the fallback before either place is written. A typed 0.05
  // therefore fills both places, and refused text sets the current step to the remembered one.
  v->valueSteps.slide[1] = v->valueSteps.slide[0] = Read_Custom_Step(Find<TEdit>("VertexSlideStepEdit"), v->valueSteps.slide[1]);
}

void TSlideDialog::AssignFont() { Page_Font(this); }

void TSlideDialog::SetButtonLook() {
  Flat_Look(this, {"VertexSlideScroll", "UndoSlide"}, {"OK", "OkPlusWeld", "Cancel", "Help", "PickSolidWire", "OtherSolidWire"});
}

int TSlideDialog::ContextSensitiveHelp(int message, HWND window) {
  return Page_Topic(this, kSlideTopics, std::size(kSlideTopics), message, window, [this] { Set_All_Radio_Buttons(); });
}

void TSlideDialog::DoLeaveForm(int weld) {
  // The core finishes first, and then only a flag is raised. This runs inside the click handler of
  // one of the page's own buttons, so deleting the page here would destroy the handler while it is
  // still running.
  vexa->Edit().Vertex_Slide_DoLeave(weld);
  vexa->MainWindow().slideDlgCloseRequest = 1;
}

// ---- Add Triangle ------------------------------------------------------------------------------

TAddTriangleDialog::TAddTriangleDialog(TComponent* owner) : TVexaDialog<IAddTriangleDialog>(owner) {
  Begin_Page(this, "AddTriangleDialog", "Add Triangle");
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, kPageWidth, kPageHeight},
      {ckLabel, "Title", "Add Triangle", "", "MasterPanel", 10, 8, 240, 18},
      {ckSpeedButton, "Undo", "Undo (Ctrl + U)", "Undo last vertex added - Shortcut 'Ctrl' + 'U'", "MasterPanel", 10,
       34, 240, 26},
      {ckSpeedButton, "Flip", "Flip (Ctrl + R)", "Flip (reverse) surface normal - Shortcut 'Ctrl' + 'R'",
       "MasterPanel", 10, 64, 240, 26},
      {ckSpeedButton, "Keep", "Keep Triangle (Ctrl + K)", "Keep triangle - Shortcut 'Ctrl' + 'K'", "MasterPanel", 10,
       94, 240, 26},
      {ckLabel, "VertexCountLabel", "Vertex Count", "", "MasterPanel", 10, 132, 110, 18},
      {ckEdit, "VertexCount", "", "", "MasterPanel", 130, 128, 60, 22},
      {ckGroupBox, "Select", "Select", "", "MasterPanel", 10, 160, 240, 100},
      {ckRadioButton, "SelectVertex", "Vertex", "Select Vertex - Shortcut 'Ctrl' + 'F'", "Select", 10, 20, 140, 20},
      {ckLabel, "SelectVertexKey", "(Ctrl + F)", "", "Select", 158, 22, 76, 18},
      {ckRadioButton, "SelectAnywhere", "Any spot on object", "Select any spot on object - Shortcut 'Ctrl' + 'Z'",
       "Select", 10, 44, 146, 20},
      {ckLabel, "SelectAnywhereKey", "(Ctrl + Z)", "", "Select", 158, 46, 76, 18},
      {ckRadioButton, "SelectSameDepth", "Spot at same depth", "Select spot at same depth - Shortcut 'Ctrl' + 'A'",
       "Select", 10, 68, 146, 20},
      {ckLabel, "SelectSameDepthKey", "(Ctrl + A)", "", "Select", 158, 70, 76, 18},
      {ckCheckBox, "ShowOtherVertices", "Show Other Vertices", "", "MasterPanel", 10, 268, 200, 20},
      {ckSpeedButton, "PickSolidWire", "Edited Wire", "Draw the edited layer as wireframe|", "MasterPanel", 10, 296,
       115, 26},
      {ckSpeedButton, "OtherSolidWire", "Others Wire", "Draw the other layers as wireframe|", "MasterPanel", 135, 296,
       115, 26},
      {ckSpeedButton, "OK", "", "Accept triangle and close this page", "MasterPanel", 10, 336, 70, 28},
      {ckSpeedButton, "OkPlusWeld", "OK + Weld", "Accept triangle, close this page and weld the vertices",
       "MasterPanel", 86, 336, 90, 28},
      {ckSpeedButton, "Cancel", "", "Close this page", "MasterPanel", 182, 336, 68, 28},
      {ckSpeedButton, "Help", "", "Get help on Add Triangle", "MasterPanel", 10, 372, 70, 28},
  });
  TVexaBase* v = vexa;
  // The count is only shown: UpdateMenuItems writes it from the model, and typing into it would
  // change nothing there.
  Find<TEdit>("VertexCount")->SetReadOnly(true);
  Find<TSpeedButton>("Undo")->OnClick = [v](TObject*) {
    // The handlers test the corner count again although UpdateMenuItems disables the buttons by
    // the same limits. The buttons show the count as of the last update, and this test uses the
    // count at the click: one corner for Undo, three for Flip and Keep.
    if (!Help_Takes_Click(*v, kTopicAddTriangleUndo) && v->currentModel->pickVertexCount > 0)
      v->Edit().Add_Triangle_Undo();
  };
  Find<TSpeedButton>("Flip")->OnClick = [v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicAddTriangleFlip) && v->currentModel->pickVertexCount > 2)
      v->Edit().Add_Triangle_Flip();
  };
  Find<TSpeedButton>("Keep")->OnClick = [v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicAddTriangleKeep) && v->currentModel->pickVertexCount > 2)
      v->Edit().Do_Add_Triangle();
  };
  const char* radios[3] = {"SelectVertex", "SelectAnywhere", "SelectSameDepth"};
  for (int i = 0; i < 3; ++i)
    Find<TRadioButton>(radios[i])->OnClick = [this, v, i](TObject*) {
      if (setUp_ || v->helpMode) return;
      // The button's position is the stored pick type: 0 for a vertex, 1 for any spot, 2 for a
      // spot at the same depth. Set_All_Radio_Buttons lists the names in the same order, and the
      // two lists must stay alike.
      v->AreaUi().vertexPickType = i;
    };
  Find<TCheckBox>("ShowOtherVertices")->OnClick = [this, v](TObject*) {
    if (setUp_ || v->helpMode) return;
    v->currentModel->showOtherVertices = Find<TCheckBox>("ShowOtherVertices")->Checked() ? 1 : 0;
    v->Edit().Vertex_Edit_Redraw_Tool();
  };
  Wire_Solid_Toggles(this, [this] {
    if (vexa->helpMode) Set_All_Radio_Buttons();
  });
  Wire_Bottom_Buttons(
      this, [v](int weld) { v->Edit().Add_Triangle_DoOkay(weld); }, [v] { v->Edit().Add_Triangle_DoCancel(); },
      [this](int weld) { DoLeaveForm(weld); });
  Find<TSpeedButton>("Help")->OnClick = [](TObject*) { Page_Help(kTopicHelp); };
  Form_Setup();
}

void TAddTriangleDialog::Form_Setup() {
  // The setUp_ flag is not raised here as on the other pages that use steps;
  // Set_All_Radio_Buttons, reached through UpdateMenuItems, holds it up for as long as it is
  // needed.
  vexa->errorCount = vexa->viewAbort = 0;
  UpdateMenuItems();
  AssignFont();
  SetButtonLook();
  TSpeedButton* help = Find<TSpeedButton>("Help");
  help->SetEnabled(false);
  help->SetVisible(false);
}

void TAddTriangleDialog::UpdateMenuItems() {
  TVexaBase* v = vexa;
  const tag_OBJECT_DATA* m = v->currentModel;
  const int corners = m->pickVertexCount;
  Find<TSpeedButton>("Undo")->SetEnabled(corners >= 1);
  Find<TSpeedButton>("Flip")->SetEnabled(corners >= 3);
  Find<TSpeedButton>("Keep")->SetEnabled(corners >= 3);
  Find<TEdit>("VertexCount")->SetText(std::to_string(corners).c_str());
  // A reference, so a pick type other than 1 or 2 is put back to 0 in the store and not just on
  // the page.
  int& type = v->AreaUi().vertexPickType;
  if (type != 1 && type != 2) type = 0;
  Set_All_Radio_Buttons();
  // The corners are taken with the OpenGL pick; the software view has none.
  // Only the page the tool opened closes itself (a page made for a look at
  // its layout is not the tool's).
  const bool toolsPage = AddTriangleDlg && AddTriangleDlg->Form() == static_cast<IAddTriangleDialog*>(this);
  if (!m->openGLViewShown && !leaving_ && toolsPage) {
    // Raised before the cancel, so that an update of this page arriving during the cancel or the
    // leave cannot start them a second time.
    leaving_ = 1;
    v->Edit().Add_Triangle_DoCancel();
    DoLeaveForm(0);
  }
}

void TAddTriangleDialog::Set_All_Radio_Buttons() {
  TKeepValues kept;
  kept.Set(setUp_, 1);
  const char* radios[3] = {"SelectVertex", "SelectAnywhere", "SelectSameDepth"};
  const int type = vexa->AreaUi().vertexPickType;
  // The type is checked once more because this method is also called without UpdateMenuItems, from
  // the help and toggle paths, and the value is used as an array index.
  Find<TRadioButton>(radios[type >= 0 && type <= 2 ? type : 0])->SetChecked(true);
  Find<TCheckBox>("ShowOtherVertices")->SetChecked(vexa->currentModel->showOtherVertices != 0);
  Show_Solid_Toggles(this);
}

void TAddTriangleDialog::AssignFont() { Page_Font(this); }

void TAddTriangleDialog::SetButtonLook() {
  Flat_Look(this, {"Undo", "Flip", "Keep"}, {"OK", "OkPlusWeld", "Cancel", "Help", "PickSolidWire", "OtherSolidWire"});
}

int TAddTriangleDialog::ContextSensitiveHelp(int message, HWND window) {
  return Page_Topic(this, kTriangleTopics, std::size(kTriangleTopics), message, window, [this] { Set_All_Radio_Buttons(); });
}

void TAddTriangleDialog::DoLeaveForm(int weld) {
  vexa->Edit().Add_Triangle_DoLeave(weld);
  vexa->MainWindow().addTriangleDlgCloseRequest = 1;
}

// ---- Snap To Vertex --------------------------------------------------------------------------

TSnapDialog::TSnapDialog(TComponent* owner) : TVexaDialog<ISnapDialog>(owner) {
  Begin_Page(this, "SnapDialog", "Snap To Vertex");
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, kPageWidth, kPageHeight},
      {ckLabel, "PickLabel", "Pick Snap to Vertex", "", "MasterPanel", 10, 10, 240, 18},
      {ckLabel, "PressLabel", "and Press 'Okay'", "", "MasterPanel", 10, 30, 240, 18},
      {ckCheckBox, "KeepRelativePosition", "Keep Relative Position", "Keep relative position to first vertex",
       "MasterPanel", 10, 60, 240, 20},
      {ckGroupBox, "SnapTo", "Snap To", "", "MasterPanel", 10, 90, 240, 76},
      {ckRadioButton, "SnapVertex", "Vertex", "", "SnapTo", 10, 20, 200, 20},
      {ckRadioButton, "SnapAnywhere", "Any spot on object", "", "SnapTo", 10, 44, 200, 20},
      {ckCheckBox, "ShowOtherVertices", "Show Other Vertices", "", "MasterPanel", 10, 176, 240, 20},
      {ckSpeedButton, "PickSolidWire", "Edited Wire", "Draw the edited layer as wireframe|", "MasterPanel", 10, 210,
       115, 26},
      {ckSpeedButton, "OtherSolidWire", "Others Wire", "Draw the other layers as wireframe|", "MasterPanel", 135, 210,
       115, 26},
      {ckSpeedButton, "OK", "", "Accept snap to vertex and close this page", "MasterPanel", 10, 254, 70, 28},
      {ckSpeedButton, "OkPlusWeld", "OK + Weld", "Accept snap to vertex, close this page and weld the vertices",
       "MasterPanel", 86, 254, 90, 28},
      {ckSpeedButton, "Cancel", "", "Close this page", "MasterPanel", 182, 254, 68, 28},
      {ckSpeedButton, "Help", "", "Get help on Snap to Vertex", "MasterPanel", 10, 290, 70, 28},
  });
  TVexaBase* v = vexa;
  Find<TCheckBox>("KeepRelativePosition")->OnClick = [this, v](TObject*) {
    if (setUp_ || v->helpMode) return;
    // The choice is kept in the edit settings and not in the page, so it is still there the next
    // time the page opens.
    v->set.edit.snapKeepRelativePosition = Find<TCheckBox>("KeepRelativePosition")->Checked() ? 1 : 0;
    // A target already chosen shows the change at once.
    if (v->AreaUi().vertexSnapState > 1) {
      // The vertices are restored before snapping again, so that the changed setting works from
      // where they stood before the snap. Without this the second snap would start from places the
      // first one had already moved.
      v->Edit().Restore_Verts_From_PointMarkers();
      v->Edit().Do_Snap_Vertex();
    }
  };
  Find<TCheckBox>("ShowOtherVertices")->OnClick = [this, v](TObject*) {
    if (setUp_ || v->helpMode) return;
    // Kept in the model and shared with the Add Triangle page, which shows the same switch.
    v->currentModel->showOtherVertices = Find<TCheckBox>("ShowOtherVertices")->Checked() ? 1 : 0;
    v->Edit().Vertex_Edit_Redraw();
  };
  Find<TRadioButton>("SnapVertex")->OnClick = [this, v](TObject*) {
    if (!setUp_ && !v->helpMode) v->set.edit.snapAnywhere = 0;
  };
  Find<TRadioButton>("SnapAnywhere")->OnClick = [this, v](TObject*) {
    if (!setUp_ && !v->helpMode) v->set.edit.snapAnywhere = 1;
  };
  Wire_Solid_Toggles(this, [this] {
    if (vexa->helpMode) Set_All_Radio_Buttons();
  });
  Wire_Bottom_Buttons(
      this, [v](int weld) { v->Edit().Vertex_Snap_DoOkay(weld); }, [v] { v->Edit().Vertex_Snap_DoCancel(); },
      [this](int weld) { DoLeaveForm(weld); });
  Find<TSpeedButton>("Help")->OnClick = [v](TObject*) {
    if (!Help_Takes_Click(*v, kTopicHelp)) v->Ui().MainForm_DoHelpContext(717);
  };
  Form_Setup();
}

void TSnapDialog::Form_Setup() {
  vexa->errorCount = vexa->viewAbort = 0;
  // Unlike on the slide and triangle pages, UpdateMenuItems here only enables controls and shows
  // the wire toggles, so the stored choices need the separate call that follows.
  UpdateMenuItems();
  Set_All_Radio_Buttons();
  AssignFont();
  SetButtonLook();
}

void TSnapDialog::UpdateMenuItems() {
  // Choosing between a vertex and any spot needs the OpenGL view. Without it both buttons are
  // disabled, but the stored choice is kept and still shown.
  const bool gl = vexa->currentModel->openGLViewShown != 0;
  Find<TRadioButton>("SnapVertex")->SetEnabled(gl);
  Find<TRadioButton>("SnapAnywhere")->SetEnabled(gl);
  Show_Solid_Toggles(this);
}

void TSnapDialog::Set_All_Radio_Buttons() {
  TKeepValues kept;
  kept.Set(setUp_, 1);
  Find<TCheckBox>("KeepRelativePosition")->SetChecked(vexa->set.edit.snapKeepRelativePosition != 0);
  Find<TCheckBox>("ShowOtherVertices")->SetChecked(vexa->currentModel->showOtherVertices != 0);
  Find<TRadioButton>(vexa->set.edit.snapAnywhere ? "SnapAnywhere" : "SnapVertex")->SetChecked(true);
  Show_Solid_Toggles(this);
}

void TSnapDialog::AssignFont() { Page_Font(this); }

void TSnapDialog::SetButtonLook() {
  Flat_Look(this, {}, {"OK", "OkPlusWeld", "Cancel", "Help", "PickSolidWire", "OtherSolidWire"});
}

int TSnapDialog::ContextSensitiveHelp(int message, HWND window) {
  return Page_Topic(this, kSnapTopics, std::size(kSnapTopics), message, window, [this] { Set_All_Radio_Buttons(); });
}

void TSnapDialog::DoLeaveForm(int weld) {
  vexa->Edit().Vertex_Snap_DoLeave(weld);
  vexa->MainWindow().snapDlgCloseRequest = 1;
}

// ---- Rotate Group ------------------------------------------------------------------------------

TRotateDialog::TRotateDialog(TComponent* owner) : TVexaDialog<IRotateDialog>(owner) {
  Begin_Page(this, "RotateDialog", "Rotate Group");
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, kPageWidth, kPageHeight},
      {ckLabel, "Title", "Rotate Group", "", "MasterPanel", 10, 8, 240, 18},
      {ckSpeedButton, "RotateX", "<X>", "Scroll Button: Rotate around the X axis", "MasterPanel", 10, 34, 50, 24},
      {ckEdit, "EditX", "", "Enter rotation for X axis", "MasterPanel", 66, 35, 130, 22},
      {ckSpeedButton, "ZeroX", "0.0", "Set X rotation to zero", "MasterPanel", 202, 34, 48, 24},
      {ckSpeedButton, "RotateY", "<Y>", "Scroll Button: Rotate around the Y axis", "MasterPanel", 10, 62, 50, 24},
      {ckEdit, "EditY", "", "Enter rotation for Y axis", "MasterPanel", 66, 63, 130, 22},
      {ckSpeedButton, "ZeroY", "0.0", "Set Y Rotation to zero", "MasterPanel", 202, 62, 48, 24},
      {ckSpeedButton, "RotateZ", " <Z>", "Scroll Button: Rotate around the Z axis", "MasterPanel", 10, 90, 50, 24},
      {ckEdit, "EditZ", "", "Enter rotation for Z axis", "MasterPanel", 66, 91, 130, 22},
      {ckSpeedButton, "ZeroZ", "0.0", "Set Z rotation to zero", "MasterPanel", 202, 90, 48, 24},
      {ckSpeedButton, "SetAngles", "Set Angles", "Set rotation to displayed angles", "MasterPanel", 66, 120, 130, 26},
  });
  // Has to follow the controls above, which create the MasterPanel that the shared lower half is
  // placed on.
  Build_Group_Page(this, kRotatePage);
  TVexaBase* v = vexa;
  const char* axes[3] = {"RotateX", "RotateY", "RotateZ"};
  const int clickTopics[3] = {1403, 1404, 1405};
  // Names, drag ids and help topics are matched by position, X then Y then Z.
  for (int k = 0; k < 3; ++k) Wire_Drag_Button(Find<TSpeedButton>(axes[k]), kRotateIds[k], clickTopics[k]);
  // The page hands over what differs from scaling: how to redraw, how to take three angles and how
  // to show the stored state. Its step index and set-up flag go in as references and are changed
  // or read by the handlers later.
  Wire_Group_Page(this, kRotatePage, Steps(), stepIndex_, setUp_, [this] { Redraw_View(); },
                  [this](const double* angles) { Take_Angles(angles); }, [this] { Set_All_Radio_Buttons(); });
  Wire_Bottom_Buttons(
      this, [v](int) { v->Edit().Rotate_Verts_DoOkay(); }, [v] { v->Edit().Rotate_Verts_DoCancel(); },
      [this](int) { PageClose(); });
  Form_Setup();
}

void TRotateDialog::Form_Setup() {
  Set_Up_Group_Page(this, kRotatePage, setUp_, [this] {
    // The edits must be filled before anything reads them. On a reopened page SetAnglesClick reads
    // these same numbers back and applies them, so the rotation is seen again at once.
    ShowRotateAngles();
    if (vexa->AreaUi().reopenRotate) SetAnglesClick();
    stepIndex_ = Group_Step_Index(this, Steps());
  });
  Set_All_Radio_Buttons();
  AssignFont();
  SetButtonLook();
  // Last, after the step button has been checked. Set_Up_Group_Page raised the flag and leaves it
  // to this line to lower it.
  setUp_ = 0;
}

TGroupPageSteps TRotateDialog::Steps() {
  // Made afresh for each call, at little cost, since it only gathers pointers. The rotate step has
  // its own store, apart from the scale step, though both use the same fixed steps.
  return {kRotatePage.stepPrefix, kGroupSteps, vexa->valueSteps.rotate, kDefaultCustomGroupStep};
}

void TRotateDialog::ShowRotateAngles() { Show_Group_Values(this, kRotatePage); }

void TRotateDialog::Redraw_View() {
  // The edits are rewritten from the stored angles before the rotation is done, so a typed number
  // comes back in the program's own number format.
  ShowRotateAngles();
  vexa->Edit().Rotate_Verts_DoRotation();
}

void TRotateDialog::SetAnglesClick() {
  double angles[3];
  if (Read_Group_Values(this, angles)) Take_Angles(angles);
}

void TRotateDialog::Take_Angles(const double* angles) {
  // Angles are stored as typed with no limit applied, unlike factors, which Take_Factors tests
  // first.
  for (int k = 0; k < 3; ++k) kRotatePage.values(*vexa)[k] = angles[k];
  Redraw_View();
}

void TRotateDialog::Set_All_Radio_Buttons() { Show_Group_Radios(this, Steps().prefix, stepIndex_, setUp_); }

void TRotateDialog::AssignFont() { Page_Font(this); }

void TRotateDialog::SetButtonLook() {
  Flat_Look(this, {"RotateX", "RotateY", "RotateZ", "SetAngles", "ZeroX", "ZeroY", "ZeroZ"},
            {"OK", "Cancel", "Help", "LocalWorldSwitch", "PickSolidWire", "OtherSolidWire"});
}

int TRotateDialog::ContextSensitiveHelp(int message, HWND window) {
  return Page_Topic(this, kRotateTopics, std::size(kRotateTopics), message, window, [this] { Set_All_Radio_Buttons(); });
}

void TRotateDialog::PageClose() {
  vexa->Edit().Rotate_Verts_DoLeave();
  vexa->MainWindow().rotateDlgCloseRequest = 1;
}

// ---- Scale Group ---------------------------------------------------------------------------------

TScaleDialog::TScaleDialog(TComponent* owner) : TVexaDialog<IScaleDialog>(owner) {
  Begin_Page(this, "ScaleDialog", "Scale Group");
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, kPageWidth, kPageHeight},
      {ckLabel, "Title", "Scale Group", "", "MasterPanel", 10, 8, 240, 18},
      {ckSpeedButton, "ScaleX", "<X>", "Scroll Button: Scale along the X axis", "MasterPanel", 10, 34, 50, 24},
      {ckEdit, "EditX", "", "Enter scale factor for X axis", "MasterPanel", 66, 35, 130, 22},
      {ckSpeedButton, "OneX", "1.0", "Set X scale factor to 1.0", "MasterPanel", 202, 34, 48, 24},
      {ckSpeedButton, "ScaleY", "<Y>", "Scroll Button: Scale along the Y axis", "MasterPanel", 10, 62, 50, 24},
      {ckEdit, "EditY", "", "Enter scale factor for Y axis", "MasterPanel", 66, 63, 130, 22},
      {ckSpeedButton, "OneY", "1.0", "Set Y scale factor to 1.0", "MasterPanel", 202, 62, 48, 24},
      {ckSpeedButton, "ScaleZ", " <Z>", "Scroll Button: Scale along the Z axis", "MasterPanel", 10, 90, 50, 24},
      {ckEdit, "EditZ", "", "Enter scale factor for Z axis", "MasterPanel", 66, 91, 130, 22},
      {ckSpeedButton, "OneZ", "1.0", "Set Z scale factor to 1.0", "MasterPanel", 202, 90, 48, 24},
      {ckSpeedButton, "ScaleXYZ", "<XYZ>", "Scroll Button: Scale along all three axes", "MasterPanel", 10, 120, 50,
       26},
      {ckSpeedButton, "SetSizes", "Set Sizes", "Set scale factors to above values", "MasterPanel", 66, 120, 130, 26},
  });
  Build_Group_Page(this, kScalePage);
  TVexaBase* v = vexa;
  const char* axes[4] = {"ScaleX", "ScaleY", "ScaleZ", "ScaleXYZ"};
  // The fourth button scales all three axes together and has no edit of its own, so it gets only a
  // drag id and a topic. The ids continue from the rotate page's 87 to stay distinct.
  const int ids[4] = {88, 89, 90, 91}, clickTopics[4] = {630, 631, 632, 1407};
  for (int k = 0; k < 4; ++k) Wire_Drag_Button(Find<TSpeedButton>(axes[k]), ids[k], clickTopics[k]);
  Wire_Group_Page(this, kScalePage, Steps(), stepIndex_, setUp_, [this] { Redraw_View(); },
                  [this](const double* factors) { Take_Factors(factors); }, [this] { Set_All_Radio_Buttons(); });
  Wire_Bottom_Buttons(
      this, [v](int) { v->Edit().Scale_Verts_DoOkay(); }, [v] { v->Edit().Scale_Verts_DoCancel(); },
      [this](int) { DoLeaveForm(); });
  Form_Setup();
}

void TScaleDialog::Form_Setup() {
  Set_Up_Group_Page(this, kScalePage, setUp_, [this] {
    // The same order as on the rotate page: show the stored factors, apply them again if the page
    // was reopened, then find the step that Set_All_Radio_Buttons needs below.
    ShowScaleFactors();
    if (vexa->AreaUi().reopenScale) SetSizesClick();
    stepIndex_ = Group_Step_Index(this, Steps());
  });
  Set_All_Radio_Buttons();
  AssignFont();
  SetButtonLook();
  setUp_ = 0;
}

TGroupPageSteps TScaleDialog::Steps() {
  return {kScalePage.stepPrefix, kGroupSteps, vexa->valueSteps.scale, kDefaultCustomGroupStep};
}

void TScaleDialog::ShowScaleFactors() { Show_Group_Values(this, kScalePage); }

void TScaleDialog::Redraw_View() {
  ShowScaleFactors();
  vexa->Edit().Scale_Verts_DoScale();
}

void TScaleDialog::SetSizesClick() {
  double factors[3];
  if (Read_Group_Values(this, factors)) Take_Factors(factors);
}

void TScaleDialog::Take_Factors(const double* typed) {
  TVexaBase* v = vexa;
  // Factors that would take the group past the largest number are refused.
  const tag_FVECTOR* picked = v->currentModel->pickedVertex;
  // The range test needs the point the group is scaled about. With no vertex picked the origin, 0,
  // 0, 0, stands in, which also avoids reading through a null pointer.
  const double centre[3] = {picked ? picked->x : 0, picked ? picked->y : 0, picked ? picked->z : 0};
  // A result below 0 means that nothing goes past the range. Only then are the three factors
  // stored, together, so a refusal on one axis leaves the other two unchanged as well.
  if (v->Edit().Scale_Past_Range(typed, centre, "Scale Group", true) < 0)
    for (int k = 0; k < 3; ++k) v->AreaUi().groupScaleFactors[k] = typed[k];
  // Runs after a refusal too, since it puts the stored factors back into the edits. With 1, 1, 1
  // stored and a refused X, the X box returns to 1; had the factor 2 been accepted, the boxes
  // would show 2, 1, 1.
  Redraw_View();
}

void TScaleDialog::Set_All_Radio_Buttons() { Show_Group_Radios(this, Steps().prefix, stepIndex_, setUp_); }

void TScaleDialog::AssignFont() { Page_Font(this); }

void TScaleDialog::SetButtonLook() {
  Flat_Look(this, {"ScaleX", "ScaleY", "ScaleZ", "ScaleXYZ", "SetSizes", "OneX", "OneY", "OneZ"},
            {"OK", "Cancel", "Help", "LocalWorldSwitch", "PickSolidWire", "OtherSolidWire"});
}

int TScaleDialog::ContextSensitiveHelp(int message, HWND window) {
  return Page_Topic(this, kScaleTopics, std::size(kScaleTopics), message, window, [this] { Set_All_Radio_Buttons(); });
}

void TScaleDialog::DoLeaveForm() {
  // The same order as on the other pages: the core leaves the tool first, and the flag then asks
  // for the page to be closed.
  vexa->Edit().Scale_Verts_DoLeave();
  vexa->MainWindow().scaleDlgCloseRequest = 1;
}
