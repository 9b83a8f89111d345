/*
 * Builds the two dialogs that set the options for writing key frames, one for DirectX and one for
 * MTX files. Each constructor creates the controls, wires the buttons, gives the number boxes
 * their limits and then fills the boxes from the settings in the core. OK reads the number boxes
 * first and stores nothing from them if one is refused. The radio buttons and the check box of the
 * MTX dialog work differently: they write to the settings at the click. Both dialogs also send
 * clicks to context help, which looks up a topic by control name.
 */
#include "formats/animation/forms/anim_dialogs.h"

#include <climits>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>

#include "app/vexabase.h"
#include "formats/animation/animation_settings.h"
#include "io/forms/form_common.h"
#include "model/mystring.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/ui_part.h"

namespace {

// Pairs control names with help topics for Topic_For_Window. The names must match those given to
// BuildControls.
const TFormTopic kDirectxTopics[] = {
    {"AnimName", 1296}, {"AnimFPS", 1297}, {"RotationPrecision", 1295}, {"TranslationPrecision", 1295}};
const TFormTopic kMtxTopics[] = {
    {"Name", 876},          {"On1", 880},           {"On2", 880},          {"Clamp", 881},
    {"ScaleFactor", 882},   {"FPS", 878},           {"Time1", 877},        {"Time2", 877},
    {"Duration", 879},      {"Stand", 883},         {"TimePrecision", 875}, {"RotationPrecision", 875},
    {"TranslationPrecision", 875}};

// A name box holds at most 79 characters, so the stored name always ends.
void Store_Name(char (&setting)[80], const String& text) {
  // The parameter is a reference to an array of 80, so sizeof gives the size of the setting itself
  // and not that of a pointer.
  my_strncpy(setting, sizeof setting, text.str().c_str(), 79);
  setting[79] = 0;
}

// The decimals boxes of both dialogs, as their group's caption says.
void Decimals_Boxes(TForm* form, std::initializer_list<std::pair<const char*, const char*>> boxes) {
  // One range, 0 to 15, serves both dialogs and must agree with the caption of their precision
  // groups.
  for (auto [box, label] : boxes) Number_Box(form, box, label, Whole_From(0, 15));
}

void Show_Integer(TForm* form, const char* box, int value) {
  form->Find<TEdit>(box)->SetText(std::to_string(value).c_str());
}

// OK and Help first offer the click to context help and act only if it is not taken. The handlers
// run long after this function has returned, so they copy ok and the topic and hold no reference
// to the parameters.
void Wire_Buttons(TForm* form, TVexaBase* v, int helpTopic, const std::function<void()>& ok,
                  const std::function<void()>& reset) {
  form->Find<TSpeedButton>("OK")->OnClick = [v, ok](TObject*) {
    if (!Help_Takes_Click(*v, kTopicOk)) ok();
  };
  form->Find<TSpeedButton>("Help")->OnClick = [v, helpTopic](TObject*) {
    if (!Help_Takes_Click(*v, kTopicHelp)) v->Ui().MainForm_DoHelpContext(helpTopic);
  };
  TSpeedButton* toggle = form->Find<TSpeedButton>("ContextHelp");
  // A group index above zero lets the button stay down, and AllowAllUp lets a second click release
  // it, so it works as a switch.
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  Wire_Context_Help(form, *v, reset);
}

void Look_Of_Buttons(TForm* form, TVexaBase* v) {
  // Flat is the opposite of the setting: buttons drawn with edges are not flat.
  for (const char* b : {"OK", "Help", "ContextHelp"}) form->Find<TSpeedButton>(b)->SetFlat(!v->set.look.imageButtonEdges);
}
}  // namespace

// The number passed in is not used. Application owns the dialog, so it is freed with it at the
// latest.
IVexaForm* Make_DirectxAnim_Form(int) { return new TDirectxAnimDialog(Application); }
IVexaForm* Make_MtxAnim_Form(int) { return new TMtxAnimDialog(Application); }

// ---- Write Key Frames to DirectX File ------------------------------------------------------------

TDirectxAnimDialog::TDirectxAnimDialog(TComponent* owner) : TVexaDialog<IDirectxAnimDialog>(owner) {
  TVexaBase* v = vexa;
  SetName("DirectxAnimDialog");
  SetCaption("Write Key Frames to DirectX File");
  SetBorderIcons(0);
  SetBounds(0, 0, 300, 210);
  // Each row gives a kind, a name, a caption, a hint, a parent, and then position and size.
  // Positions count from the parent: RotationLabel at 22 in a group at 68 stands 90 below the top
  // of the panel. Find, the number boxes and the help topics use the same names, so a rename must
  // be made in all of them.
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, 300, 210},
      {ckLabel, "NameLabel", "Name", "", "MasterPanel", 10, 14, 120, 16},
      {ckEdit, "AnimName", "", "", "MasterPanel", 140, 10, 150, 21},
      {ckLabel, "FPSLabel", "Frames Per Second", "", "MasterPanel", 10, 42, 120, 16},
      {ckEdit, "AnimFPS", "", "", "MasterPanel", 140, 38, 60, 21},
      {ckGroupBox, "PrecisionGroup", "Decimal Places of Accuracy ( 0 to 15)", "", "MasterPanel", 8, 68, 284, 76},
      {ckLabel, "RotationLabel", "Rotation", "", "PrecisionGroup", 10, 22, 110, 16},
      {ckEdit, "RotationPrecision", "", "", "PrecisionGroup", 132, 18, 60, 21},
      {ckLabel, "TranslationLabel", "Translation", "", "PrecisionGroup", 10, 48, 110, 16},
      {ckEdit, "TranslationPrecision", "", "", "PrecisionGroup", 132, 44, 60, 21},
      {ckSpeedButton, "OK", "", "Close this page", "MasterPanel", 70, 160, 60, 30},
      {ckSpeedButton, "Help", "", "Get help on Make Avatar", "MasterPanel", 136, 160, 60, 30},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "MasterPanel", 202, 160, 40, 30},
  });
  // The reset function is empty because this dialog has no radio button or check box to put back.
  Wire_Buttons(this, v, 1298, [this] { OKClick(); }, {});
  Text_Box(this, "AnimName");
  Number_Box(this, "AnimFPS", "the frames per second", Whole_At_Least(1));
  Decimals_Boxes(this, {{"RotationPrecision", "the rotation decimals"},
                        {"TranslationPrecision", "the translation decimals"}});
  // Comes last because it looks the boxes up by name and they must exist by then.
  Form_Setup();
}

// Copies the settings into the boxes. Typing changes only the boxes until OK stores them.
void TDirectxAnimDialog::Form_Setup() {
  TVexaBase* v = vexa;
  Find<TEdit>("AnimName")->SetText(v->directxAnimName);
  Show_Integer(this, "AnimFPS", v->directxAnimFrames);
  Show_Integer(this, "RotationPrecision", v->set.anim.directxRotationPrecision);
  Show_Integer(this, "TranslationPrecision", v->set.anim.directxTranslationPrecision);
  AssignFont();
  SetButtonLook();
}

// Reads all the numbers before it stores any. If the rate is good but the rotation decimals are
// refused, neither is stored and the dialog stays open.
void TDirectxAnimDialog::OKClick() {
  TVexaBase* v = vexa;
  TTypedBoxes typed(this);
  const int fps = typed.Whole("AnimFPS");
  const int rotation = typed.Whole("RotationPrecision"), translation = typed.Whole("TranslationPrecision");
  if (typed.Refused()) return;
  // The name has no check of its own, only the length limit, and is stored once the numbers have
  // passed.
  Store_Name(v->directxAnimName, Find<TEdit>("AnimName")->Text());
  v->directxAnimFrames = fps;
  v->set.anim.directxRotationPrecision = rotation;
  v->set.anim.directxTranslationPrecision = translation;
  SetModalResult(mrOk);
}

void TDirectxAnimDialog::AssignFont() {
  // Only the typeface name is taken over. Without a dialog font the form keeps the font it has.
  if (vexa->dialogFont) Font()->SetName(vexa->dialogFont->name);
}

void TDirectxAnimDialog::SetButtonLook() { Look_Of_Buttons(this, vexa); }

// The topic is returned for every message, but help opens only when the left button is released
// over a control with a topic, and not in customise mode. Other messages can thus be used to ask
// for the topic alone.
int TDirectxAnimDialog::ContextSensitiveHelp(int message, HWND window) {
  const int topic = Topic_For_Window(this, kDirectxTopics, std::size(kDirectxTopics), window);
  if (message == WM_LBUTTONUP && topic > 0 && !vexa->customiseMode) DoContextSensitiveHelp(topic);
  return topic;
}

void TDirectxAnimDialog::DoContextSensitiveHelp(int topic) {
  if (vexa->helpMode) vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
}

// ---- Write Key Frames to MTX File ----------------------------------------------------------------

TMtxAnimDialog::TMtxAnimDialog(TComponent* owner) : TVexaDialog<IMtxAnimDialog>(owner) {
  TVexaBase* v = vexa;
  SetName("MtxAnimDialog");
  SetCaption("Write Key Frames to MTX File");
  SetBorderIcons(0);
  SetBounds(0, 0, 420, 330);
  // On1 and On2 have a different parent from Time1 and Time2. Radio buttons exclude each other
  // within one parent, so the two choices stay independent.
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, 420, 330},
      {ckLabel, "NameLabel", "Name", "", "MasterPanel", 10, 14, 90, 16},
      {ckEdit, "Name", "", "", "MasterPanel", 100, 10, 200, 21},
      {ckGroupBox, "OnGroup", "On", "", "MasterPanel", 8, 40, 120, 46},
      {ckRadioButton, "On1", "0", "", "OnGroup", 10, 20, 45, 17},
      {ckRadioButton, "On2", "1", "", "OnGroup", 60, 20, 45, 17},
      {ckLabel, "ClampLabel", "Clamp", "", "MasterPanel", 140, 52, 60, 16},
      {ckEdit, "Clamp", "", "", "MasterPanel", 200, 48, 60, 21},
      {ckLabel, "ScaleLabel", "Scale Factor", "", "MasterPanel", 270, 52, 80, 16},
      {ckEdit, "ScaleFactor", "", "", "MasterPanel", 340, 48, 70, 21},
      {ckGroupBox, "TimeGroup", "Time", "", "MasterPanel", 8, 92, 402, 70},
      {ckRadioButton, "Time1", "Frames Per Second", "", "TimeGroup", 10, 18, 150, 17},
      {ckEdit, "FPS", "", "", "TimeGroup", 170, 16, 70, 21},
      {ckRadioButton, "Time2", "Total Seconds", "", "TimeGroup", 10, 42, 150, 17},
      {ckEdit, "Duration", "", "", "TimeGroup", 170, 40, 70, 21},
      {ckCheckBox, "Stand", "Include 'Stand' Animation", "", "MasterPanel", 16, 170, 250, 17},
      {ckGroupBox, "PrecisionGroup", "Decimal Places of Accuracy ( 0 to 15)", "", "MasterPanel", 8, 194, 402, 50},
      {ckLabel, "TimeLabel", "Time", "", "PrecisionGroup", 10, 22, 40, 16},
      {ckEdit, "TimePrecision", "", "", "PrecisionGroup", 50, 18, 50, 21},
      {ckLabel, "RotationLabel", "Rotation", "", "PrecisionGroup", 120, 22, 60, 16},
      {ckEdit, "RotationPrecision", "", "", "PrecisionGroup", 180, 18, 50, 21},
      {ckLabel, "TranslationLabel", "Translation", "", "PrecisionGroup", 250, 22, 80, 16},
      {ckEdit, "TranslationPrecision", "", "", "PrecisionGroup", 330, 18, 50, 21},
      {ckSpeedButton, "OK", "", "Close this page", "MasterPanel", 120, 270, 60, 30},
      {ckSpeedButton, "Help", "", "Get help on Make Avatar", "MasterPanel", 186, 270, 60, 30},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "MasterPanel", 252, 270, 40, 30},
  });
  // The choices are stored the moment they are clicked, not at OK.
  auto radio = [this, v](const char* name, int TAnimationSettings::*field, int value) {
    // The pointer to member lets one handler serve both settings: a click on Time2 writes 1 to
    // mtxTimeMode. In help mode nothing is stored, so the setting still holds the choice to go
    // back to. OKClick does not store these choices again.
    Find<TRadioButton>(name)->OnClick = [v, field, value](TObject*) {
      if (!v->helpMode) v->set.anim.*field = value;
    };
  };
  radio("On1", &TAnimationSettings::mtxOnValue, 0);
  radio("On2", &TAnimationSettings::mtxOnValue, 1);
  radio("Time1", &TAnimationSettings::mtxTimeMode, 0);
  radio("Time2", &TAnimationSettings::mtxTimeMode, 1);
  TCheckBox* stand = Find<TCheckBox>("Stand");
  // The handler belongs to the check box it points to, so the pointer is good for as long as the
  // handler can run.
  stand->OnClick = [v, stand](TObject*) {
    if (!v->helpMode) v->set.anim.mtxStand = stand->Checked() ? 1 : 0;
  };
  // Unlike the DirectX dialog, this one passes a reset function, since a click made for help can
  // move a mark.
  Wire_Buttons(this, v, 743, [this] { OKClick(); }, [this] { Set_All_Radio_Buttons(); });
  Text_Box(this, "Name");
  // A frame lasts one second over FPS, or the duration over the frames.
  Number_Box(this, "FPS", "the frames per second", Whole_At_Least(1));
  Number_Box(this, "Duration", "the total seconds", Number_Above(0));
  // The whole range of int is allowed. The limits only keep out numbers that the setting could not
  // hold.
  Number_Box(this, "Clamp", "the Clamp value", Whole_From(INT_MIN, INT_MAX));
  // A negative factor is accepted and zero is refused.
  Number_Box(this, "ScaleFactor", "the scale factor", Number_Not_Zero());
  Decimals_Boxes(this, {{"TimePrecision", "the time decimals"},
                        {"RotationPrecision", "the rotation decimals"},
                        {"TranslationPrecision", "the translation decimals"}});
  Form_Setup();
}

void TMtxAnimDialog::Form_Setup() {
  TVexaBase* v = vexa;
  Find<TEdit>("Name")->SetText(v->mtxName);
  Show_Integer(this, "FPS", v->mtxAnimFrames);
  Show_Integer(this, "Clamp", v->set.anim.mtxClamp);
  Show_Integer(this, "TimePrecision", v->set.anim.mtxTimePrecision);
  Show_Integer(this, "RotationPrecision", v->set.anim.mtxRotationPrecision);
  Show_Integer(this, "TranslationPrecision", v->set.anim.mtxTranslationPrecision);
  // Element 0 of mtxAnimValues is the duration and element 1 the scale factor. OKClick must use
  // the same order. It reads the text back, so a value that is rounded for display is stored as
  // shown.
  Find<TEdit>("Duration")->SetText(v->FormatShowFloat(v->set.look.dropZerosDisplay, 6, v->mtxAnimValues[0]).c_str());
  Find<TEdit>("ScaleFactor")->SetText(v->FormatShowFloat(v->set.look.dropZerosDisplay, 6, v->mtxAnimValues[1]).c_str());
  Set_All_Radio_Buttons();
  AssignFont();
  SetButtonLook();
}

// Sets the marks from the stored settings, never the other way round. It serves the first display
// and also the return after a help click.
void TMtxAnimDialog::Set_All_Radio_Buttons() {
  TVexaBase* v = vexa;
  // Any value other than 1 marks the first button, so one of the two is marked whatever the
  // setting holds.
  Find<TRadioButton>(v->set.anim.mtxTimeMode == 1 ? "Time2" : "Time1")->SetChecked(true);
  Find<TRadioButton>(v->set.anim.mtxOnValue == 1 ? "On2" : "On1")->SetChecked(true);
  Find<TCheckBox>("Stand")->SetChecked(v->set.anim.mtxStand != 0);
}

// Both time boxes are read, whichever time mode is chosen. With "Frames Per Second" marked, a
// duration of 0 still keeps the dialog open.
void TMtxAnimDialog::OKClick() {
  TVexaBase* v = vexa;
  TTypedBoxes typed(this);
  const int fps = typed.Whole("FPS");
  const double duration = typed.Number("Duration");
  const int clamp = typed.Whole("Clamp");
  const double factor = typed.Number("ScaleFactor");
  const int time = typed.Whole("TimePrecision"), rotation = typed.Whole("RotationPrecision"),
            translation = typed.Whole("TranslationPrecision");
  // Up to here nothing has been stored, so a refusal leaves the name and the numbers in the core
  // as they were.
  if (typed.Refused()) return;
  Store_Name(v->mtxName, Find<TEdit>("Name")->Text());
  v->mtxAnimFrames = fps;
  v->mtxAnimValues[0] = duration;
  v->set.anim.mtxClamp = clamp;
  v->mtxAnimValues[1] = factor;
  v->set.anim.mtxTimePrecision = time;
  v->set.anim.mtxRotationPrecision = rotation;
  v->set.anim.mtxTranslationPrecision = translation;
  // Set only after everything is stored, so whoever gets mrOk finds the new values in the core.
  SetModalResult(mrOk);
}

void TMtxAnimDialog::AssignFont() {
  if (vexa->dialogFont) Font()->SetName(vexa->dialogFont->name);
}

void TMtxAnimDialog::SetButtonLook() { Look_Of_Buttons(this, vexa); }

// Works as in the DirectX dialog but with this dialog's own topics, which include the radio
// buttons and the check box.
int TMtxAnimDialog::ContextSensitiveHelp(int message, HWND window) {
  const int topic = Topic_For_Window(this, kMtxTopics, std::size(kMtxTopics), window);
  if (message == WM_LBUTTONUP && topic > 0 && !vexa->customiseMode) DoContextSensitiveHelp(topic);
  return topic;
}

// A click made for help changes nothing: the choices are put back.
void TMtxAnimDialog::DoContextSensitiveHelp(int topic) {
  // Outside help mode a click is a real choice and is already stored, so there is nothing to put
  // back.
  if (!vexa->helpMode) return;
  vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
  Set_All_Radio_Buttons();
}
