// From the types the user picks to the file kinds that pick readers and
// writers, with the modes that tell the types of one kind apart.
#include "app/vexabase.h"
#include "io/formattables.h"
#include "io/iotypes.h"
#include "io/special_modes.h"

namespace {
// -1: the type selects no kind (the previous one stays).
constexpr int kInputKinds[kInputTypes] = {
    0,  0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 31, 13, 13, 14, 14, 15, 17, 18, 19, 20, 21, 22, -1,
    24, -1, 0,  26, 17, 27, 28, 29, 30, 32, 33, 34, 35, 36, 37, 38, 39, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48,
    49, 50, 51};
constexpr int kOutputKinds[kOutputTypes] = {
    0,  1,  1,  1,  2,  2,  3,  4,  5,  5,  6,  6,  7,  8,  8,  9,  10, 11, 14, 15, 15, 16, 18, 19, 20,
    21, 22, 22, 23, -1, 25, 27, 27, 28, 29, 34, 29, 37, 38, 39, 17, 41, 43, 44, 45, 46, 47, 49, 50};
}  // namespace

int Input_Type_Kind(int inputType) {
  return inputType >= 0 && inputType < kInputTypes ? kInputKinds[inputType] : -1;
}
int Output_Type_Kind(int outputType) {
  return outputType >= 0 && outputType < kOutputTypes ? kOutputKinds[outputType] : -1;
}

void TVexaBase::Set_importFlag() {
  currentModel->dxfToDxfMode = 0;
  currentModel->dxfPointCloud = 0;
  toDemFlag = 0;
  if (inputType < 0 || inputType >= kInputTypes) return;
  int kind = kInputKinds[inputType];
  if (kind >= 0) importFileKind = kind;
  switch (inputType) {
    case kInDxfToDxf: currentModel->dxfToDxfMode = kDxfKeptRecords; break;
    case kInXyz: currentModel->dxfToDxfMode = kXyzPoints; break;
    case kInDxfPointCloud: currentModel->dxfPointCloud = 1; break;
    case kInIffToDem:
    case kInBmpToDem:
    case kInBitmapToDem: toDemFlag = 1; break;
    default: break;
  }
}

void TVexaBase::Set_exportFlag() {
  ascii3ds = 0;
  imagineVersion = 1;
  binaryTrueSpace = 0;
  if (outputType < 0 || outputType >= kOutputTypes) return;
  int kind = kOutputKinds[outputType];
  if (kind >= 0) exportFileKind = kind;
  switch (outputType) {
    case kOutImagine1: imagineVersion = 1; break;
    case kOutImagine2: imagineVersion = 2; break;
    case kOutTurboSilver: imagineVersion = 0; break;
    case kOut3dsAscii: ascii3ds = 1; break;
    case kOutTrueSpace: binaryTrueSpace = 1; break;
    default: break;
  }
}

void TVexaBase::Set_maxIndexFlag() {
  if (exportFileKind < 0 || exportFileKind > kKindXaml) return;
  // Limit class of each export kind; -1 keeps the previous class.
  static constexpr int kClasses[51] = {0,  1,  3,  5,  6,  10, 11, 12, 13, 7,  8,  9,  -1, -1, 9,  14, 16,
                                       -1, 17, 18, 19, 9,  20, 21, -1, 22, -1, 23, 24, 25, -1, -1, -1, -1,
                                       26, -1, -1, 27, 9,  -1, -1, 28, -1, 29, 30, 31, 32, 33, -1, 34, 35};
  int c = kClasses[exportFileKind];
  if (c < 0) return;
  if (exportFileKind == kKindImagine) c = outputType == kOutImagine2 ? 2 : 1;
  if (exportFileKind == kKindLightWave) c = outputType == kOutLightWave1 ? 3 : 4;
  if (exportFileKind == kKindVrml) c = outputType == kOutVrml1 ? 14 : 15;
  maxIndexFlag = c;
}
