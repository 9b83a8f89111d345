// From the types the user picks to the file kinds that pick readers and
// writers, with the modes that tell the types of one kind apart.
#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "io/format_table.h"
#include "io/formattables.h"
#include "io/io_part.h"
#include "io/io_settings.h"
#include "io/iotypes.h"
#include "io/special_modes.h"

// Gives -1 for a type out of range, the answer callers also treat as "no kind".
int Input_Type_Kind(int inputType) {
  return inputType >= 0 && inputType < kInputTypes ? Input_Row(inputType).kind : -1;
}
int Output_Type_Kind(int outputType) {
  return outputType >= 0 && outputType < kOutputTypes ? Output_Row(outputType).kind : -1;
}

// The modes are set before the range check, so an invalid type still clears those of the previous
// one. importFileKind keeps its old value when the type is invalid or its row has no kind.
void TVexaBase::Set_importFlag() {
  Set_Import_Modes();
  if (set.io.inputType < 0 || set.io.inputType >= kInputTypes) return;
  int kind = Input_Row(set.io.inputType).kind;
  if (kind >= 0) importFileKind = kind;
}

// Everything is reset first because most types set no mode and would otherwise inherit the last
// one's. Two of the modes live in the current model, so the model must be made current before this
// call.
void TVexaBase::Set_Import_Modes() {
  currentModel->dxfToDxfMode = 0;
  currentModel->dxfPointCloud = 0;
  Io().toDemFlag = 0;
  switch (set.io.inputType) {
    case kInDxfToDxf: currentModel->dxfToDxfMode = kDxfKeptRecords; break;
    case kInXyz: currentModel->dxfToDxfMode = kXyzPoints; break;
    case kInDxfPointCloud: currentModel->dxfPointCloud = 1; break;
    case kInIffToDem:
    case kInBmpToDem:
    case kInBitmapToDem: Io().toDemFlag = 1; break;
    default: break;
  }
}

void TVexaBase::Set_exportFlag() {
  // Defaults come before the range check, so an invalid type leaves no writer mode behind from an
  // earlier choice.
  Io().ascii3ds = 0;
  Io().imagineVersion = 1;
  Io().binaryTrueSpace = 0;
  if (set.out.outputType < 0 || set.out.outputType >= kOutputTypes) return;
  int kind = Output_Row(set.out.outputType).kind;
  if (kind >= 0) exportFileKind = kind;
  switch (set.out.outputType) {
    case kOutImagine1: Io().imagineVersion = 1; break;
    case kOutImagine2: Io().imagineVersion = 2; break;
    case kOutTurboSilver: Io().imagineVersion = 0; break;
    case kOut3dsAscii: Io().ascii3ds = 1; break;
    case kOutTrueSpace: Io().binaryTrueSpace = 1; break;
    default: break;
  }
}

// Reads exportFileKind, so Set_exportFlag has to run first after the output type changes.
void TVexaBase::Set_maxIndexFlag() {
  // A kind without a class keeps the previous one.
  const int c = Element_Limit_Class(exportFileKind, set.out.outputType);
  if (c >= 0) maxIndexFlag = c;
}
