/*
 * Steps a modal dialog through the linked list of picture paths in clipMapPaths, building each
 * picture into the current model's first chunk so it can be saved, skipped or left to an
 * unattended run. The constructor builds and wires the controls, then loads the first usable
 * picture with GetNextClipMap. Save stores the object on show and advances, Skip only advances,
 * and Batch saves it and loops over the nodes after it. `current` marks the picture on show, and
 * `finished` lets OnShow close a dialog whose list ran out before it opened.
 */
#include "textures/forms/clip_map_save_dialog.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>

#include "app/vexabase.h"
#include "io/forms/form_common.h"
#include "io/io_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "platform/vcl/formbuild.h"
#include "render/render_part.h"
#include "textures/texture_settings.h"
#include "textures/textures_part.h"
#include "ui/form_registry.h"
#include "ui/forms/number_boxes.h"
#include "ui/help_topic_names.h"
#include "ui/look_settings.h"
#include "ui/my_bitmap.h"
#include "ui/ui_part.h"

namespace {
// An entry's position is the number stored in clipMapTextureFormat and clipMapMaskFormat, so
// reordering the list would change what stored settings mean.
const char* const kClipSaveFormats[] = {"Same Format", "BMP", "JPG", "PNG"};
const TFormTopic kClipSaveTopics[] = {{"Save", 1444},           {"Skip", 1445},          {"Batch", 1446},
                                      {"Cancel", kTopicCancel},          {"TextureFormatCombo", 1443},
                                      {"MaskFormatCombo", 1440}, {"NegativeImage", 1440}, {"UnitsPerPixel", 1442},
                                      {"ObjectHeight", 1442}};
}  // namespace

IVexaForm* Make_SaveClipMapObject_Form(int) { return new TSaveClipMapObjectDialog(Application); }

TSaveClipMapObjectDialog::TSaveClipMapObjectDialog(TComponent* owner)
    : TVexaDialog<ISaveClipMapObjectDialog>(owner) {
  TVexaBase* v = vexa;
  SetName("SaveClipMapObjectDialog");
  SetCaption("Selective Save of Clip Map Objects");
  SetBorderIcons(0);
  SetBounds(0, 0, 480, 290);
  BuildControls(this, {
      {ckPanel, "MasterPanel", "", "", "", 0, 0, 480, 290},
      {ckLabel, "TextureLabel", "Texture", "", "MasterPanel", 8, 12, 60, 16},
      {ckEdit, "Texture", "", "Texture file name", "MasterPanel", 72, 8, 398, 21},
      {ckLabel, "MaskLabel", "Mask", "", "MasterPanel", 8, 40, 60, 16},
      {ckEdit, "Mask", "", "Mask file name", "MasterPanel", 72, 36, 398, 21},
      {ckLabel, "MaskColorLabel", "Mask Color:  White", "", "MasterPanel", 8, 66, 200, 16},
      {ckLabel, "RgbaPngLabel", "Save texture and mask as RGBA PNG file", "", "MasterPanel", 212, 66, 260, 16},
      {ckGroupBox, "TextureGroup", "Save Texture As", "", "MasterPanel", 8, 88, 150, 56},
      {ckComboBox, "TextureFormatCombo", "", "", "TextureGroup", 10, 22, 130, 21},
      {ckGroupBox, "MaskGroup", "Save Mask As", "", "MasterPanel", 166, 88, 306, 56},
      {ckComboBox, "MaskFormatCombo", "", "Select type of file for saving textures and masks", "MaskGroup", 10, 22,
       130, 21},
      {ckCheckBox, "NegativeImage", "Negative Image", "Save a negative image of the mask", "MaskGroup", 150, 24,
       150, 17},
      {ckGroupBox, "ObjectGroup", "Object (Mesh)", "", "MasterPanel", 8, 150, 464, 56},
      {ckLabel, "HeightLabel", "Height", "", "ObjectGroup", 10, 26, 50, 16},
      {ckEdit, "ObjectHeight", "", "Enter the height for the clip map object", "ObjectGroup", 64, 22, 120, 21},
      {ckCheckBox, "UnitsPerPixel", "As Units Per Pixel", "", "ObjectGroup", 200, 24, 200, 17},
      {ckSpeedButton, "Save", "Save", "Save the clip map object", "MasterPanel", 8, 218, 70, 30},
      {ckSpeedButton, "Skip", "Skip", "Skip saving the clip map object", "MasterPanel", 84, 218, 70, 30},
      {ckSpeedButton, "Batch", "Batch", "Do the rest of the clip maps in batch mode", "MasterPanel", 160, 218, 70,
       30},
      {ckSpeedButton, "ContextHelp", "", "Context-sensitive help (multi try)", "MasterPanel", 340, 218, 40, 30},
      {ckSpeedButton, "Cancel", "", "Close the dialog box and do NOT create the clip map object files",
       "MasterPanel", 386, 218, 60, 30},
  });
  for (const char* box : {"Texture", "Mask"}) Find<TEdit>(box)->SetReadOnly(true);
  Number_Box(this, "ObjectHeight", "the object height", Number_At_Least(0));
  Number_Boxes_Confirm_With(this, "Save");
  // Puts the help test in front of the button's own work, so a click that Help_Takes_Click claims
  // does not also save, skip or close.
  auto act = [this, v](const char* name, int topic, std::function<void()> what) {
    Find<TControl>(name)->OnClick = [v, topic, what](TObject*) {
      if (!Help_Takes_Click(*v, topic)) what();
    };
  };
  // A refused height keeps the same picture on show, because the advance runs only after
  // SaveCurrentClipMap returns true.
  act("Save", 1444, [this] {
    if (SaveCurrentClipMap()) GetNextClipMap();
  });
  act("Skip", 1445, [this] { GetNextClipMap(); });
  act("Batch", 1446, [this] { BatchClick(); });
  act("Cancel", kTopicCancel, [this] { SetModalResult(mrCancel); });
  TComboBox* texture = Find<TComboBox>("TextureFormatCombo");
  TComboBox* mask = Find<TComboBox>("MaskFormatCombo");
  for (TComboBox* c : {texture, mask}) {
    c->SetStyle(csDropDownList);
    for (const char* f : kClipSaveFormats) c->Items()->Add(f);
  }
  // ItemIndex is -1 when nothing is selected; that is stored as 0, "Same Format".
  texture->OnChange = [v, texture](TObject*) {
    if (!v->helpMode) v->set.tex.clipMapTextureFormat = std::max(0, texture->ItemIndex());
  };
  mask->OnChange = [this, v, mask](TObject*) {
    if (v->helpMode) return;
    v->set.tex.clipMapMaskFormat = std::max(0, mask->ItemIndex());
    Find<TControl>("NegativeImage")->SetEnabled(v->set.tex.clipMapSaveObject == 1 && v->set.tex.clipMapMaskFormat != 0);
  };
  // One handler serves both boxes through a pointer to the setting's member. The init capture
  // copies that pointer out of the structured binding, which a plain capture could not name before
  // C++20.
  for (auto [name, setting] : {std::pair{"NegativeImage", &TTextureSettings::clipMapNegativeImage},
                               std::pair{"UnitsPerPixel", &TTextureSettings::clipMapUnitsPerPixel}}) {
    TCheckBox* box = Find<TCheckBox>(name);
    box->OnClick = [v, box, setting = setting](TObject*) {
      if (!v->helpMode) v->set.tex.*setting = box->Checked() ? 1 : 0;
    };
  }
  TSpeedButton* toggle = Find<TSpeedButton>("ContextHelp");
  toggle->SetGroupIndex(1);
  toggle->SetAllowAllUp(true);
  Wire_Context_Help(this, *v, {});
  // A run with nothing to show ends as soon as the dialog opens.
  OnShow = [this](TObject*) {
    if (finished) SetModalResult(mrCancel);
  };

  SetHeightEdit();
  Find<TLabel>("MaskColorLabel")->SetCaption(v->set.tex.clipMapMaskColor ? "Mask Color:  White" : "Mask Color:  Black");
  Find<TControl>("RgbaPngLabel")->SetVisible(v->set.tex.clipMapSaveRgbaPng != 0);
  // A format can be picked only when copying is on for that picture and RGBA output is off, since
  // RGBA puts texture and mask into one PNG file.
  const bool copying = v->set.tex.clipMapCopy != 0, rgba = v->set.tex.clipMapSaveRgbaPng != 0;
  texture->SetEnabled(copying && v->set.tex.clipMapCopyTexture && !rgba);
  mask->SetEnabled(copying && v->set.tex.clipMapCopyMask && !rgba);
  Find<TControl>("NegativeImage")->SetEnabled(rgba || (copying && v->set.tex.clipMapCopyMask && v->set.tex.clipMapMaskFormat != 0));
  // The list may already run out here, when no path is accepted; `finished` is then set before the
  // dialog is shown.
  GetNextClipMap();
  // A stored number outside the four entries is shown as the nearest one, so 7 shows PNG; the
  // setting itself is not changed here.
  texture->SetItemIndex(std::clamp(v->set.tex.clipMapTextureFormat, 0, 3));
  mask->SetItemIndex(std::clamp(v->set.tex.clipMapMaskFormat, 0, 3));
  Find<TCheckBox>("NegativeImage")->SetChecked(v->set.tex.clipMapNegativeImage != 0);
  Find<TCheckBox>("UnitsPerPixel")->SetChecked(v->set.tex.clipMapUnitsPerPixel != 0);
  if (v->dialogFont) Font()->SetName(v->dialogFont->name);
  for (const char* b : {"Cancel", "ContextHelp"}) Find<TSpeedButton>(b)->SetFlat(!v->set.look.imageButtonEdges);
  for (const char* b : {"Save", "Skip", "Batch"}) Find<TSpeedButton>(b)->SetFlat(!v->set.look.textButtonEdges);
}

// Shows the same element of clipMapObjectSize that SaveCurrentClipMap writes back.
void TSaveClipMapObjectDialog::SetHeightEdit() {
  TVexaBase* v = vexa;
  Find<TEdit>("ObjectHeight")->SetText(v->FormatShowFloat(v->set.look.dropZerosDisplay, 6, v->clipMapObjectSize[0]).c_str());
}

// Moves to the next path that Set_ClipMapObject accepts and shows its file names. With paths A, B
// and C where B is rejected, the calls show A, then C, then end the run with mrOk.
void TSaveClipMapObjectDialog::GetNextClipMap() {
  TVexaBase* v = vexa;
  tag_DXF_DATA* chunk = v->currentModel->firstDXF;
  // After the start a null `current` means stop, not begin again. SaveCurrentClipMap relies on
  // this: it clears `current` after a failed write, and the next call drops through to the finish.
  current = !started ? v->clipMapPaths : current ? current->next : nullptr;
  started = true;
  for (; current; current = current->next)
    if (v->Textures().Set_ClipMapObject(chunk, current->path)) {
      const tag_LAYERDATA& ld = chunk->layer->origLD;
      Find<TEdit>("Texture")->SetText((std::string(ld.textureName) + ld.textureExt).c_str());
      // Without a mask name the box is left empty, so a bare extension is never shown.
      Find<TEdit>("Mask")->SetText(ld.maskName[0] ? (std::string(ld.maskName) + ld.maskExt).c_str() : "");
      return;
    }
  // Done, not cancelled: what was chosen here stays for the next run.
  finished = true;
  SetModalResult(mrOk);
}

// Takes the typed height, reshapes the object if that height changed, and writes the files. False
// means only a refused height; a failed write still returns true and is signalled by clearing
// `current`.
bool TSaveClipMapObjectDialog::SaveCurrentClipMap() {
  TVexaBase* v = vexa;
  double height = 0;
  if (!Take_Typed(this, "ObjectHeight", height)) return false;
  const double before = v->clipMapObjectSize[0];
  v->clipMapObjectSize[0] = height;
  tag_DXF_DATA* chunk = v->currentModel->firstDXF;
  // Having nothing to save counts as success, so the caller carries on to the next picture or to
  // the end.
  if (!chunk || !current) return true;
  // The vertices are rebuilt only for a real change: 2 to 2.5 rebuilds them, 2 to 2.0000001 does
  // not. The bitmap is needed because its pixel width and height go into the new shape.
  if (std::fabs(v->clipMapObjectSize[0] - before) > 1e-6 && v->Render().clipMapTextureBitmap)
    v->Textures().SetVerts_ClipMapObject(chunk, v->Render().clipMapTextureBitmap->GetWidth(), v->Render().clipMapTextureBitmap->GetHeight());
  v->Textures().Save_ClipMapObject(chunk, current->path);
  if (v->Io().openWriteFailures) current = nullptr;
  return true;
}

// Saves the picture on show, then the rest without asking. A refused height returns before Hide,
// so the box can still be corrected.
void TSaveClipMapObjectDialog::BatchClick() {
  TVexaBase* v = vexa;
  if (!SaveCurrentClipMap()) return;
  Hide();
  tag_DXF_DATA* chunk = v->currentModel->firstDXF;
  // Starts behind the picture just saved. If that save failed, `current` is null and the loop does
  // not run at all.
  for (tag_MY_FILE_PATH* n = current ? current->next : nullptr; n && !v->Io().openWriteFailures; n = n->next) {
    if (v->Textures().Set_ClipMapObject(chunk, n->path)) v->Textures().Save_ClipMapObject(chunk, n->path);
    v->Model().CheckCancelAbort();
    // Tested after both the save and CheckCancelAbort, so an error counted by then ends the run
    // before the next picture is built.
    if (v->errorCount) break;
  }
  finished = true;
  SetModalResult(mrOk);
}

// Returns the topic for the window whatever the message is, but opens help only when the left
// button is released in help mode outside customise mode.
int TSaveClipMapObjectDialog::ContextSensitiveHelp(int message, HWND window) {
  const int topic = Topic_For_Window(this, kClipSaveTopics, std::size(kClipSaveTopics), window);
  if (message == WM_LBUTTONUP && topic > 0 && !vexa->customiseMode && vexa->helpMode)
    vexa->Ui().MainForm_DoContextSensitiveHelp(topic);
  return topic;
}
