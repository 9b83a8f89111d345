/*
 * Builds and runs the modal dialog that edits the Google Earth output settings held in the current
 * model's googleEarth record. The constructor creates the controls, wires their handlers and
 * declares the input rules, then Form_Setup copies the record into the dialog's own fields and
 * shows them. From then on the hemisphere buttons, the altitude mode lists and the copy button
 * change only those fields, and typed text stays in its boxes until a handler reads it. OKClick is
 * where the record is written, after all numbers have been accepted, so leaving by Cancel keeps
 * the model as it was. In help mode a click asks for a help topic instead of acting, and
 * Set_All_Radio_Buttons then puts the lists and check boxes back to their stored state.
 */
#include "formats/collada/forms/googleearth_dialog.h"

#include <iterator>
#include <string>
#include <utility>

#include "app/vexabase.h"
#include "formats/collada/collada_part.h"
#include "io/forms/form_common.h"
#include "model/mystring.h"
#include "platform/vcl/formbuild.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/forms/form_fit.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/my_font.h"
#include "ui/ui_part.h"

namespace {
// Topics passed straight to the click handlers of the copy and hemisphere buttons, which have no
// entry in the table below.
constexpr int kCopyTopic = 1673, kLookAtTopic = 1669, kModelTopic = 1676;

// Pairs a control name with its help topic for ContextSensitiveHelp. The names must match those
// given to BuildControls. Controls that belong together share a topic: all six look-at latitude
// and longitude boxes give 1669, while an altitude box and its mode list share 1667 or 1672.
const TFormTopic kTopics[] = {
    {"FolderName", 1666},           {"FolderDescription", 1666},       {"PlacemarkName", 1679},
    {"PlacemarkDescription", 1679}, {"LookAtLatitudeDegrees", 1669},   {"LookAtLatitudeMinutes", 1669},
    {"LookAtLatitudeSeconds", 1669}, {"LookAtLongitudeDegrees", 1669}, {"LookAtLongitudeMinutes", 1669},
    {"LookAtLongitudeSeconds", 1669}, {"LookAtAltitude", 1667},        {"LookAtAltitudeMode", 1667},
    {"LookAtHeading", 1668},        {"LookAtTilt", 1671},              {"LookAtRange", 1670},
    {"ModelLatitudeDegrees", 1676}, {"ModelLatitudeMinutes", 1676},    {"ModelLatitudeSeconds", 1676},
    {"ModelLongitudeDegrees", 1676}, {"ModelLongitudeMinutes", 1676},  {"ModelLongitudeSeconds", 1676},
    {"ModelAltitude", 1672},        {"ModelAltitudeMode", 1672},       {"ModelHeading", 1675},
    {"ModelTilt", 1678},            {"ModelRoll", 1677},               {"ModelScaleX", 1688},
    {"ModelScaleY", 1688},          {"ModelScaleZ", 1688},             {"UseModelsFolder", 1674},
    {"ModelsFolderName", 1674},     {"UseImagesFolder", 1665},         {"ImagesFolderName", 1665},
};

// The order matches modelScale[0..2], so Form_Setup, Declare_Boxes and OKClick can all go from an
// index to its box. Reordering the names would swap axes without any error.
const char* const kScaleEdits[3] = {"ModelScaleX", "ModelScaleY", "ModelScaleZ"};
// Buttons with a text caption; their edges follow textButtonEdges, while OK, Cancel and
// ContextHelp follow imageButtonEdges.
const char* const kTextButtons[] = {"CopyLatitudeLongitude", "LookAtLatitudeSign", "LookAtLongitudeSign",
                                    "ModelLatitudeSign", "ModelLongitudeSign"};

// A mode the KML name table can index.
int Mode_In_Range(int mode) { return mode >= 0 && mode < TColladaPart::kAltitudeModes ? mode : 1; }

// A folder name of at most 255 bytes, always terminated.
void Store_Folder(char (&folder)[256], const String& text) {
  my_strncpy(folder, sizeof folder, text.c_str(), sizeof folder - 1);
  // Index 255 is set to zero whatever the copy wrote, so a 300-byte name ends there and Form_Setup
  // can later hand the fixed array to SetText as a C string.
  folder[sizeof folder - 1] = 0;
}
}  // namespace

// Application becomes the owner of the form. The int argument exists only to fit the registry's
// factory signature and is ignored.
IVexaForm* Make_GoogleEarthOut_Form(int) { return new TGoogleEarthOutDialog(Application); }

void Register_GoogleEarthOut_Form() {
  // Callers reach the form through this string, which differs from the form's own Name,
  // GoogleEarthOutDialog.
  RegisterDialogForm("GoogleEarthOutDlg", Make_GoogleEarthOut_Form);
}

// The order of the steps matters: controls must exist before Find can wire them, and Form_Setup
// comes last because it fills the finished controls and records the design size.
TGoogleEarthOutDialog::TGoogleEarthOutDialog(TComponent* owner) : TVexaDialog<IGoogleEarthOutDialog>(owner) {
  SetName("GoogleEarthOutDialog");
  SetCaption("Output For Google Earth");
  // The model group reaches furthest, to 316 + 316 = 632 across and 96 + 416 = 512 down. A control
  // placed beyond these bounds needs a larger form here; auto scroll covers the case where the
  // window ends up smaller than its contents.
  SetBounds(0, 0, 640, 520);
  // With no border icons the title bar has no close button, which leaves the OK and Cancel buttons
  // as the visible ways out.
  SetBorderIcons(0);
  SetAutoScroll(true);
  Position = poScreenCenter;
  // One latitude or longitude row: label, degrees, minutes, seconds and the hemisphere button.
  BuildControls(this, {
      {ckGroupBox, "FolderGroup", "KML Folder", "", "", 8, 8, 300, 80},
      {ckLabel, "FolderNameLabel", "Name", "", "FolderGroup", 8, 22, 76, 17},
      {ckEdit, "FolderName", "", "", "FolderGroup", 88, 20, 204, 21},
      {ckLabel, "FolderDescriptionLabel", "Description", "", "FolderGroup", 8, 50, 76, 17},
      {ckEdit, "FolderDescription", "", "", "FolderGroup", 88, 48, 204, 21},

      {ckGroupBox, "LookAtGroup", "Look At", "", "", 8, 96, 300, 236},
      {ckLabel, "LookAtDegreesLabel", "Degrees", "", "LookAtGroup", 88, 18, 56, 17},
      {ckLabel, "LookAtMinutesLabel", "Minutes", "", "LookAtGroup", 148, 18, 52, 17},
      {ckLabel, "LookAtSecondsLabel", "Seconds", "", "LookAtGroup", 204, 18, 60, 17},
      {ckLabel, "LookAtLatitudeLabel", "Latitude", "", "LookAtGroup", 8, 40, 76, 17},
      {ckEdit, "LookAtLatitudeDegrees", "", "", "LookAtGroup", 88, 38, 56, 21},
      {ckEdit, "LookAtLatitudeMinutes", "", "", "LookAtGroup", 148, 38, 52, 21},
      {ckEdit, "LookAtLatitudeSeconds", "", "", "LookAtGroup", 204, 38, 60, 21},
      {ckSpeedButton, "LookAtLatitudeSign", "N", "", "LookAtGroup", 268, 38, 24, 21},
      {ckLabel, "LookAtLongitudeLabel", "Longitude", "", "LookAtGroup", 8, 66, 76, 17},
      {ckEdit, "LookAtLongitudeDegrees", "", "", "LookAtGroup", 88, 64, 56, 21},
      {ckEdit, "LookAtLongitudeMinutes", "", "", "LookAtGroup", 148, 64, 52, 21},
      {ckEdit, "LookAtLongitudeSeconds", "", "", "LookAtGroup", 204, 64, 60, 21},
      {ckSpeedButton, "LookAtLongitudeSign", "E", "", "LookAtGroup", 268, 64, 24, 21},
      {ckLabel, "LookAtAltitudeLabel", "Altitude", "", "LookAtGroup", 8, 100, 76, 17},
      {ckEdit, "LookAtAltitude", "", "", "LookAtGroup", 88, 98, 80, 21},
      {ckComboBox, "LookAtAltitudeMode", "", "", "LookAtGroup", 172, 98, 120, 21},
      {ckLabel, "LookAtHeadingLabel", "Heading", "", "LookAtGroup", 8, 130, 76, 17},
      {ckEdit, "LookAtHeading", "", "", "LookAtGroup", 88, 128, 80, 21},
      {ckLabel, "LookAtTiltLabel", "Tilt", "", "LookAtGroup", 8, 160, 76, 17},
      {ckEdit, "LookAtTilt", "", "", "LookAtGroup", 88, 158, 80, 21},
      {ckLabel, "LookAtRangeLabel", "Range", "", "LookAtGroup", 8, 190, 76, 17},
      {ckEdit, "LookAtRange", "", "", "LookAtGroup", 88, 188, 80, 21},

      {ckSpeedButton, "OK", "OK", "", "", 8, 344, 60, 28},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "", 72, 344, 30, 28},
      {ckSpeedButton, "Cancel", "", "Ignore changes and close this dialog box", "", 106, 344, 56, 28},

      {ckGroupBox, "PlacemarkGroup", "Placemark", "", "", 316, 8, 316, 80},
      {ckLabel, "PlacemarkNameLabel", "Name", "", "PlacemarkGroup", 8, 22, 76, 17},
      {ckEdit, "PlacemarkName", "", "", "PlacemarkGroup", 88, 20, 220, 21},
      {ckLabel, "PlacemarkDescriptionLabel", "Description", "", "PlacemarkGroup", 8, 50, 76, 17},
      {ckEdit, "PlacemarkDescription", "", "", "PlacemarkGroup", 88, 48, 220, 21},

      {ckGroupBox, "ModelGroup", "Model", "", "", 316, 96, 316, 416},
      {ckLabel, "ModelDegreesLabel", "Degrees", "", "ModelGroup", 88, 18, 56, 17},
      {ckLabel, "ModelMinutesLabel", "Minutes", "", "ModelGroup", 148, 18, 52, 17},
      {ckLabel, "ModelSecondsLabel", "Seconds", "", "ModelGroup", 204, 18, 60, 17},
      {ckLabel, "ModelLatitudeLabel", "Latitude", "", "ModelGroup", 8, 40, 76, 17},
      {ckEdit, "ModelLatitudeDegrees", "", "", "ModelGroup", 88, 38, 56, 21},
      {ckEdit, "ModelLatitudeMinutes", "", "", "ModelGroup", 148, 38, 52, 21},
      {ckEdit, "ModelLatitudeSeconds", "", "", "ModelGroup", 204, 38, 60, 21},
      {ckSpeedButton, "ModelLatitudeSign", "N", "", "ModelGroup", 268, 38, 24, 21},
      {ckLabel, "ModelLongitudeLabel", "Longitude", "", "ModelGroup", 8, 66, 76, 17},
      {ckEdit, "ModelLongitudeDegrees", "", "", "ModelGroup", 88, 64, 56, 21},
      {ckEdit, "ModelLongitudeMinutes", "", "", "ModelGroup", 148, 64, 52, 21},
      {ckEdit, "ModelLongitudeSeconds", "", "", "ModelGroup", 204, 64, 60, 21},
      {ckSpeedButton, "ModelLongitudeSign", "E", "", "ModelGroup", 268, 64, 24, 21},
      {ckSpeedButton, "CopyLatitudeLongitude", "Copy Latitude and Longitude to LookAt", "", "ModelGroup", 8, 92,
       300, 22},
      {ckLabel, "ModelAltitudeLabel", "Altitude", "", "ModelGroup", 8, 124, 76, 17},
      {ckEdit, "ModelAltitude", "", "", "ModelGroup", 88, 122, 80, 21},
      {ckComboBox, "ModelAltitudeMode", "", "", "ModelGroup", 172, 122, 136, 21},
      {ckLabel, "ModelHeadingLabel", "Heading", "", "ModelGroup", 8, 152, 76, 17},
      {ckEdit, "ModelHeading", "", "", "ModelGroup", 88, 150, 80, 21},
      {ckLabel, "ModelTiltLabel", "Tilt", "", "ModelGroup", 8, 180, 76, 17},
      {ckEdit, "ModelTilt", "", "", "ModelGroup", 88, 178, 80, 21},
      {ckLabel, "ModelRollLabel", "Roll", "", "ModelGroup", 8, 208, 76, 17},
      {ckEdit, "ModelRoll", "", "", "ModelGroup", 88, 206, 80, 21},
      {ckLabel, "ModelScaleXLabel", "Scale X", "", "ModelGroup", 8, 236, 76, 17},
      {ckEdit, "ModelScaleX", "", "", "ModelGroup", 88, 234, 80, 21},
      {ckLabel, "ModelScaleYLabel", "Scale Y", "", "ModelGroup", 8, 264, 76, 17},
      {ckEdit, "ModelScaleY", "", "", "ModelGroup", 88, 262, 80, 21},
      {ckLabel, "ModelScaleZLabel", "Scale Z", "", "ModelGroup", 8, 292, 76, 17},
      {ckEdit, "ModelScaleZ", "", "", "ModelGroup", 88, 290, 80, 21},
      {ckCheckBox, "UseModelsFolder", "Use folder for 3D models", "", "ModelGroup", 8, 322, 200, 17},
      {ckEdit, "ModelsFolderName", "", "", "ModelGroup", 24, 342, 284, 21},
      {ckCheckBox, "UseImagesFolder", "Use folder for images", "", "ModelGroup", 8, 370, 200, 17},
      {ckEdit, "ImagesFolderName", "", "", "ModelGroup", 24, 390, 284, 21},
  });
  TVexaBase* v = vexa;
  Find<TSpeedButton>("OK")->OnClick = [this](TObject*) { OKClick(); };
  Find<TSpeedButton>("Cancel")->OnClick = [this](TObject*) { CancelClick(); };
  Find<TSpeedButton>("CopyLatitudeLongitude")->OnClick = [this](TObject*) { CopyLatitudeLongitudeClick(); };
  // Each hemisphere button is bound to the address of one angle field, so a single SignClick
  // serves all four. The fields are members of the form and live as long as the buttons do.
  Find<TSpeedButton>("LookAtLatitudeSign")->OnClick = [this](TObject*) { SignClick(&lookAtLatitude, kLookAtTopic); };
  Find<TSpeedButton>("LookAtLongitudeSign")->OnClick = [this](TObject*) { SignClick(&lookAtLongitude, kLookAtTopic); };
  Find<TSpeedButton>("ModelLatitudeSign")->OnClick = [this](TObject*) { SignClick(&modelLatitude, kModelTopic); };
  Find<TSpeedButton>("ModelLongitudeSign")->OnClick = [this](TObject*) { SignClick(&modelLongitude, kModelTopic); };
  // The lists admit no typing, so a mode always names a KML altitude mode.
  for (auto [name, mode] : {std::pair{"LookAtAltitudeMode", &lookAtAltitudeMode},
                            std::pair{"ModelAltitudeMode", &modelAltitudeMode}}) {
    TComboBox* list = Find<TComboBox>(name);
    list->SetStyle(csDropDownList);
    // The init capture copies the pointer to the mode field, since a structured binding cannot be
    // captured by name in C++17. The handler may run long after the loop has ended.
    list->OnChange = [this, v, list, mode = mode](TObject*) {
      // A choice made in help mode is not stored, so the redisplay puts the list back to the mode
      // held in the field.
      if (v->helpMode) return Set_All_Radio_Buttons();
      // An index of -1 means nothing is selected and leaves the field alone. Otherwise the index
      // is the mode number itself, because Form_Setup adds the names in mode order.
      if (list->ItemIndex() >= 0) *mode = Mode_In_Range(list->ItemIndex());
    };
    list->OnClick = [this, v](TObject*) {
      if (v->helpMode) Set_All_Radio_Buttons();
    };
  }
  TSpeedButton* toggle = Find<TSpeedButton>("ContextHelp");
  // A nonzero group index lets a speed button stay down after a click, and AllowAllUp lets a
  // second click release it. Both are needed for the button to work as an on/off toggle.
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  Wire_Context_Help(this, *v, [this] { Set_All_Radio_Buttons(); });
  Declare_Boxes();
  Keep_Form_On_Monitor(this, &monitorData, &designHeight, &designWidth);
  // OnShow holds one handler, so the one already set is saved and called first. Assigning without
  // this step would drop it.
  TNotifyEvent fit = OnShow;
  OnShow = [this, fit](TObject* sender) {
    if (fit) fit(sender);
    Find<TEdit>("FolderName")->SetFocus();
  };
  Form_Setup();
}

// Copies the record into the dialog's fields, then the fields into the controls. It only reads the
// record, and the fields must be set first because the display methods below work from them.
void TGoogleEarthOutDialog::Form_Setup() {
  TVexaBase* v = vexa;
  v->errorCount = 0;
  v->viewAbort = 0;
  const tag_GOOGLE_EARTH_DATA& ge = v->currentModel->googleEarth;
  // Angles are split into degrees, minutes, seconds and a southOrWest flag. The boxes show the
  // three sizes and the button caption shows the flag.
  lookAtLatitude = Calculate_DMS(ge.LookAtLatitude);
  lookAtLongitude = Calculate_DMS(ge.LookAtLongitude);
  lookAtAltitude = ge.LookAtAltitude;
  lookAtAltitudeMode = Mode_In_Range(ge.LookAtAltitudeMode);
  lookAtHeading = ge.LookAtHeading;
  lookAtTilt = ge.LookAtTilt;
  lookAtRange = ge.LookAtRange;
  modelLatitude = Calculate_DMS(ge.ModelLatitude);
  modelLongitude = Calculate_DMS(ge.ModelLongitude);
  modelAltitude = ge.ModelAltitude;
  modelAltitudeMode = Mode_In_Range(ge.ModelAltitudeMode);
  modelHeading = ge.ModelHeading;
  modelTilt = ge.ModelTilt;
  modelRoll = ge.ModelRoll;
  modelScale[0] = ge.ModelScaleX;
  modelScale[1] = ge.ModelScaleY;
  modelScale[2] = ge.ModelScaleZ;

  Find<TEdit>("FolderName")->SetText(ge.FolderName.c_str());
  Find<TEdit>("FolderDescription")->SetText(ge.FolderDescription.c_str());
  Find<TEdit>("PlacemarkName")->SetText(ge.PlacemarkName.c_str());
  Find<TEdit>("PlacemarkDescription")->SetText(ge.PlacemarkDescription.c_str());
  Find<TEdit>("ModelsFolderName")->SetText(ge.ModelsFolderName);
  Find<TEdit>("ImagesFolderName")->SetText(ge.ImagesFolderName);

  Display_LookAt_Latitude_Longitude();
  Show_Number("LookAtAltitude", lookAtAltitude);
  Show_Number("LookAtHeading", lookAtHeading);
  Show_Number("LookAtTilt", lookAtTilt);
  Show_Number("LookAtRange", lookAtRange);
  Display_Model_Latitude_Longitude();
  Show_Number("ModelAltitude", modelAltitude);
  Show_Number("ModelHeading", modelHeading);
  Show_Number("ModelTilt", modelTilt);
  Show_Number("ModelRoll", modelRoll);
  for (int k = 0; k < 3; ++k) Show_Number(kScaleEdits[k], modelScale[k]);
  Display_Latitude_Longitude_Signs();

  for (const char* name : {"LookAtAltitudeMode", "ModelAltitudeMode"}) {
    TComboBox* list = Find<TComboBox>(name);
    list->Clear();
    // Stops at the first empty name or at kAltitudeModes, whichever comes first. Names are added
    // without gaps, which keeps list index and mode number equal.
    for (int i = 0; i < TColladaPart::kAltitudeModes && v->Collada().AltitudeModeNames[i][0]; ++i)
      list->Items()->Add(v->Collada().AltitudeModeNames[i]);
    list->SetItemIndex(-1);
  }
  // Must follow the filling of the lists, as an index can only be selected once its item exists.
  Set_All_Radio_Buttons();

  // Without a dialog font the form keeps the one it has.
  if (v->dialogFont) Font()->SetName(v->dialogFont->name);
  for (const char* b : {"OK", "Cancel", "ContextHelp"}) Find<TSpeedButton>(b)->SetFlat(!v->set.look.imageButtonEdges);
  for (const char* b : kTextButtons) Find<TSpeedButton>(b)->SetFlat(!v->set.look.textButtonEdges);
  // Taken once the controls and font are in their final state; Keep_Form_On_Monitor was given the
  // addresses of these two fields in the constructor.
  designHeight = Height();
  designWidth = Width();
}

void TGoogleEarthOutDialog::Show_Number(const char* edit, double value) {
  TVexaBase* v = vexa;
  Find<TEdit>(edit)->SetText(v->FormatShowFloat(v->set.look.dropZerosDisplay, 6, value).c_str());
}

// The prefix selects the row by naming convention: "LookAtLatitude" fills LookAtLatitudeDegrees,
// LookAtLatitudeMinutes and LookAtLatitudeSeconds. The hemisphere is not shown here, so callers
// that change it must also call Display_Latitude_Longitude_Signs.
void TGoogleEarthOutDialog::Display_DMS(const char* prefix, const tag_DMS& dms) {
  const std::string p = prefix;
  Find<TEdit>((p + "Degrees").c_str())->SetText(std::to_string(dms.degrees).c_str());
  Find<TEdit>((p + "Minutes").c_str())->SetText(std::to_string(dms.minutes).c_str());
  Show_Number((p + "Seconds").c_str(), dms.seconds);
}

// Attaches an input rule and a readable label to each box. OKClick and CopyLatitudeLongitudeClick
// later read the numeric boxes through TTypedBoxes.
void TGoogleEarthOutDialog::Declare_Boxes() {
  for (const char* text : {"FolderName", "FolderDescription", "PlacemarkName", "PlacemarkDescription",
                           "ModelsFolderName", "ImagesFolderName"})
    Text_Box(this, text);
  // The hemisphere comes from its button: the boxes hold sizes.
  for (const char* place : {"LookAt", "Model"})
    for (const char* angle : {"Latitude", "Longitude"}) {
      // Single letters decide the wording: 'L' starts "LookAt" but not "Model", and the second
      // letter is 'a' in "Latitude" and 'o' in "Longitude". For "Model" and "Longitude" the first
      // box becomes ModelLongitudeDegrees, labelled "the model longitude degrees", with a limit of
      // 180 instead of 90. A new place or angle name must keep these letters distinct.
      const std::string p = std::string(place) + angle, label = std::string("the ") + (*place == 'L' ? "look-at " : "model ");
      const std::string what = label + (angle[1] == 'a' ? "latitude" : "longitude");
      Number_Box(this, (p + "Degrees").c_str(), (what + " degrees").c_str(), Whole_From(0, angle[1] == 'a' ? 90 : 180));
      Number_Box(this, (p + "Minutes").c_str(), (what + " minutes").c_str(), Whole_From(0, 59));
      Number_Box(this, (p + "Seconds").c_str(), (what + " seconds").c_str(), Number_From(0, 60));
    }
  const std::pair<const char*, const char*> any[] = {
      {"LookAtAltitude", "the look-at altitude"}, {"LookAtHeading", "the look-at heading"},
      {"LookAtTilt", "the look-at tilt"},         {"ModelAltitude", "the model altitude"},
      {"ModelHeading", "the model heading"},      {"ModelTilt", "the model tilt"},
      {"ModelRoll", "the model roll"}};
  for (auto [box, label] : any) Number_Box(this, box, label, Any_Number());
  Number_Box(this, "LookAtRange", "the look-at range", Number_At_Least(0));
  // The letter is picked from the string by index, so k = 1 gives "the model scale Y" for the box
  // ModelScaleY.
  for (int k = 0; k < 3; ++k)
    Number_Box(this, kScaleEdits[k], (std::string("the model scale ") + "XYZ"[k]).c_str(), Number_Not_Zero());
}

// Reads one row into dms, handing each reader the part's present value as well. southOrWest is
// left untouched, so callers pass a copy of the current field to carry the hemisphere chosen by
// the button. Whether the text was acceptable is known only from typed.Refused(), which the caller
// must check before using the result.
void TGoogleEarthOutDialog::Get_DMS(TTypedBoxes& typed, const char* prefix, tag_DMS* dms) {
  const std::string p = prefix;
  dms->degrees = typed.Whole((p + "Degrees").c_str(), dms->degrees);
  dms->minutes = typed.Whole((p + "Minutes").c_str(), dms->minutes);
  dms->seconds = typed.Number((p + "Seconds").c_str(), dms->seconds);
}

void TGoogleEarthOutDialog::Display_LookAt_Latitude_Longitude() {
  Display_DMS("LookAtLatitude", lookAtLatitude);
  Display_DMS("LookAtLongitude", lookAtLongitude);
}

void TGoogleEarthOutDialog::Display_Model_Latitude_Longitude() {
  Display_DMS("ModelLatitude", modelLatitude);
  Display_DMS("ModelLongitude", modelLongitude);
}

// Refreshes all four captions from the flags and touches no box, so text typed but not yet read
// survives.
void TGoogleEarthOutDialog::Display_Latitude_Longitude_Signs() {
  Find<TSpeedButton>("LookAtLatitudeSign")->SetCaption(lookAtLatitude.southOrWest ? "S" : "N");
  Find<TSpeedButton>("LookAtLongitudeSign")->SetCaption(lookAtLongitude.southOrWest ? "W" : "E");
  Find<TSpeedButton>("ModelLatitudeSign")->SetCaption(modelLatitude.southOrWest ? "S" : "N");
  Find<TSpeedButton>("ModelLongitudeSign")->SetCaption(modelLongitude.southOrWest ? "W" : "E");
}

// Brings the lists and check boxes back in line with stored state. The modes come from the
// dialog's fields, while the check boxes have no field of their own and are set from the model's
// record.
void TGoogleEarthOutDialog::Set_All_Radio_Buttons() {
  const tag_GOOGLE_EARTH_DATA& ge = vexa->currentModel->googleEarth;
  Find<TComboBox>("LookAtAltitudeMode")->SetItemIndex(lookAtAltitudeMode);
  Find<TComboBox>("ModelAltitudeMode")->SetItemIndex(modelAltitudeMode);
  Find<TCheckBox>("UseModelsFolder")->SetChecked(ge.UseModelsFolder != 0);
  Find<TCheckBox>("UseImagesFolder")->SetChecked(ge.UseImagesFolder != 0);
}

void TGoogleEarthOutDialog::OKClick() {
  TVexaBase* v = vexa;
  // Comes before any reading or storing, so a click taken for help neither changes the model nor
  // closes the dialog.
  if (Help_Takes_Click(*v, kTopicOk, [this] { Set_All_Radio_Buttons(); })) return;
  tag_GOOGLE_EARTH_DATA& ge = v->currentModel->googleEarth;
  // Every number read before anything is stored: a refusal keeps the record.
  TTypedBoxes typed(this);
  // Working copies: a refused box leaves the dialog's fields as they were, along with the record.
  tag_DMS lookAt[2] = {lookAtLatitude, lookAtLongitude}, model[2] = {modelLatitude, modelLongitude};
  Get_DMS(typed, "LookAtLatitude", &lookAt[0]);
  Get_DMS(typed, "LookAtLongitude", &lookAt[1]);
  Get_DMS(typed, "ModelLatitude", &model[0]);
  Get_DMS(typed, "ModelLongitude", &model[1]);
  double numbers[11];
  // The position in this list fixes the meaning of numbers[]: 0 to 3 are look-at values, 4 to 7
  // model values and 8 to 10 the scales. The assignments below use these indexes, so both must
  // change together.
  const char* const boxes[11] = {"LookAtAltitude", "LookAtHeading", "LookAtTilt", "LookAtRange",
                                 "ModelAltitude",  "ModelHeading",  "ModelTilt",  "ModelRoll",
                                 kScaleEdits[0],   kScaleEdits[1],  kScaleEdits[2]};
  for (int i = 0; i < 11; ++i) numbers[i] = typed.Number(boxes[i]);
  // One check covers all rows and numbers read above. Returning without a modal result keeps the
  // dialog open for correction.
  if (typed.Refused()) return;
  // From here on nothing returns early, so the record receives the texts, flags and numbers of one
  // complete, accepted set of input.
  my_copystring_to_my_ansi_from_vcl(&ge.FolderName, Find<TEdit>("FolderName")->Text());
  my_copystring_to_my_ansi_from_vcl(&ge.FolderDescription, Find<TEdit>("FolderDescription")->Text());
  my_copystring_to_my_ansi_from_vcl(&ge.PlacemarkName, Find<TEdit>("PlacemarkName")->Text());
  my_copystring_to_my_ansi_from_vcl(&ge.PlacemarkDescription, Find<TEdit>("PlacemarkDescription")->Text());
  ge.UseModelsFolder = Find<TCheckBox>("UseModelsFolder")->Checked() ? 1 : 0;
  ge.UseImagesFolder = Find<TCheckBox>("UseImagesFolder")->Checked() ? 1 : 0;
  Store_Folder(ge.ModelsFolderName, Find<TEdit>("ModelsFolderName")->Text());
  Store_Folder(ge.ImagesFolderName, Find<TEdit>("ImagesFolderName")->Text());
  lookAtLatitude = lookAt[0], lookAtLongitude = lookAt[1];
  modelLatitude = model[0], modelLongitude = model[1];
  lookAtAltitude = numbers[0];
  lookAtHeading = numbers[1];
  lookAtTilt = numbers[2];
  lookAtRange = numbers[3];
  // The southOrWest flag travels inside the struct, so hemisphere and size are joined again into
  // the record's single value.
  ge.LookAtLatitude = Combine_DMS(lookAtLatitude);
  ge.LookAtLongitude = Combine_DMS(lookAtLongitude);
  ge.LookAtAltitude = lookAtAltitude;
  ge.LookAtAltitudeMode = Mode_In_Range(lookAtAltitudeMode);
  ge.LookAtHeading = lookAtHeading;
  ge.LookAtTilt = lookAtTilt;
  ge.LookAtRange = lookAtRange;

  modelAltitude = numbers[4];
  modelHeading = numbers[5];
  modelTilt = numbers[6];
  modelRoll = numbers[7];
  // The scales follow the eight other numbers: k = 2 takes numbers[10], which was read from
  // ModelScaleZ.
  for (int k = 0; k < 3; ++k) modelScale[k] = numbers[8 + k];
  ge.ModelLatitude = Combine_DMS(modelLatitude);
  ge.ModelLongitude = Combine_DMS(modelLongitude);
  ge.ModelAltitude = modelAltitude;
  ge.ModelAltitudeMode = Mode_In_Range(modelAltitudeMode);
  ge.ModelHeading = modelHeading;
  ge.ModelTilt = modelTilt;
  ge.ModelRoll = modelRoll;
  ge.ModelScaleX = modelScale[0];
  ge.ModelScaleY = modelScale[1];
  ge.ModelScaleZ = modelScale[2];
  // Set last, because a modal result ends the dialog, and by now the record is complete.
  SetModalResult(mrOk);
}

// Needs no undo step, since edits so far live only in the controls and the dialog's fields.
void TGoogleEarthOutDialog::CancelClick() {
  if (Help_Takes_Click(*vexa, kTopicCancel, [this] { Set_All_Radio_Buttons(); })) return;
  SetModalResult(mrCancel);
}

// Takes the model position as typed at this moment, not as last stored, and gives it to the
// look-at point. The record stays unchanged until OK.
void TGoogleEarthOutDialog::CopyLatitudeLongitudeClick() {
  // Unlike the other buttons, this one also copies in customise mode.
  if (vexa->helpMode) return DoContextSensitiveHelp(kCopyTopic);
  TTypedBoxes typed(this);
  tag_DMS model[2] = {modelLatitude, modelLongitude};
  Get_DMS(typed, "ModelLatitude", &model[0]);
  Get_DMS(typed, "ModelLongitude", &model[1]);
  // A refused degree, minute or second leaves both positions as they were; there is no partial
  // copy of latitude without longitude.
  if (typed.Refused()) return;
  // The accepted values also become the dialog's model position. Whole structs are assigned,
  // hemisphere included: a model latitude of 12 degrees 30 minutes south sets the look-at boxes to
  // 12 and 30 and its button to "S", which is why the captions are refreshed as well.
  lookAtLatitude = modelLatitude = model[0];
  lookAtLongitude = modelLongitude = model[1];
  Display_LookAt_Latitude_Longitude();
  Display_Latitude_Longitude_Signs();
}

// Flips only the hemisphere flag of the angle bound to the button. The boxes are not rewritten, so
// half-typed degrees stay in place, and the flag is joined to them when OK or the copy button
// reads the row.
void TGoogleEarthOutDialog::SignClick(tag_DMS* angle, int topic) {
  if (Help_Takes_Click(*vexa, topic, [this] { Set_All_Radio_Buttons(); })) return;
  angle->southOrWest = angle->southOrWest ? 0 : 1;
  Display_Latitude_Longitude_Signs();
}

// Does nothing outside help mode, so callers need not test for it. The redisplay afterwards undoes
// any change the click itself made to a list or check box.
void TGoogleEarthOutDialog::DoContextSensitiveHelp(int topic) {
  TVexaBase* v = vexa;
  if (!v->helpMode) return;
  v->Ui().MainForm_DoContextSensitiveHelp(topic);
  Set_All_Radio_Buttons();
}

// Finds the topic for the control under the given window and returns it for every message, while
// help is shown only on release of the left button and outside customise mode. A topic of 0 or
// less counts as no match and shows nothing.
int TGoogleEarthOutDialog::ContextSensitiveHelp(int message, HWND window) {
  const int topic = Topic_For_Window(this, kTopics, std::size(kTopics), window);
  if (topic > 0 && !vexa->customiseMode && message == WM_LBUTTONUP) DoContextSensitiveHelp(topic);
  return topic;
}
