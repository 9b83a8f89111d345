// Records of the preferences file shared by its reader and writer: the batch
// layer attributes ("ATTR" sub-chunks) and the little-endian lights block.
#pragma once

#include "app/prefs_bytes.h"
#include "app/vexabase.h"
#include "io/byte_writer.h"
#include "io/iotypes.h"

// Slots the file keeps per file kind, input type and output type. The layout
// is fixed; the program's own lists may grow past it.
constexpr int kPrefsKindSlots = 52, kPrefsInputSlots = 57, kPrefsOutputSlots = 49;
static_assert(kFileKinds >= kPrefsKindSlots && kInputTypes >= kPrefsInputSlots && kOutputTypes >= kPrefsOutputSlots);

// Attribute numbers in the order the file holds them (29 is never written).
extern const int kPrefsAttrOrder[41];
// Payload bytes after the attribute number; 0 for an unknown number.
size_t Prefs_Attr_Size(int attr);
void Prefs_Attr_Write(TByteWriter& out, const tag_LAYERDATA& d, int attr);
// Reads a payload whose size matched; non-finite values keep the field.
void Prefs_Attr_Read(TPrefsIn& in, tag_LAYERDATA& d, int attr);

constexpr size_t kPrefsLightsSize = 828;
void Prefs_Lights_Write(TByteWriter& out, const TVexaBase::tag_OGL_LIGHTS& lights);
void Prefs_Lights_Read(TPrefsIn& in, TVexaBase::tag_OGL_LIGHTS& lights);
