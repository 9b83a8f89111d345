// libFuzzer entry over the converter: each input is written to a scratch file
// with the extension under test, read through the read dispatch and, when the
// read succeeds, written back through the save dispatch, as vexa_convert does.
// One core object serves every input, as one session of the program opens
// file after file (and building a core costs more than reading a small file).
// VEXA_FUZZ_EXT (".stl") picks the reader (".bvl": the bevel file reader,
// ".attr": the attributes file reader, ".auv": the UV projection file reader,
// ".names": the layer replacement names reader, ".ttf": the TrueType reader
// and the text builder,
// ".jnt" and ".seq": the avatar's joints file and SEQ animation readers),
// VEXA_FUZZ_TYPE the output type;
// scripts/fuzz.sh sets both from the family's name. With VEXA_FUZZ_OWN=1 an
// input that the extension's own content tests do not take is left out:
// otherwise every other format's test, and the loosest reader among them,
// would see it, at several times the cost of the read under test.
// VEXA_FUZZ_BUDGET_MB sets the budget of each read, below the fuzzer's memory
// limits, so that an input the budget does not hold back shows as a finding.
// The normal build links the same entry into a plain program (fuzz_main.cpp)
// that reads the files named on its command line, so it cannot break unseen.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/attributes_file.h"
#include "app/conversion.h"
#include "app/vexabase.h"
#include "avatars/avatar_types.h"
#include "avatars/avatars_part.h"
#include "avatars/jnt_file.h"
#include "avatars/rwseq.h"
#include "extrude/extrude_part.h"
#include "extrude/rttf.h"
#include "extrude/ttf_font.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/read_budget.h"
#include "layers/layers_part.h"
#include "layers/replacement_names.h"
#include "model/mystring.h"
#include "textures/textures_part.h"

namespace {
std::filesystem::path gDir;
std::string gExt, gInput, gOutput;
int gOutputType = -1;
bool gOwnOnly = false;
int64_t gBudget = int64_t(256) << 20;
TVexaBase* gCore = nullptr;

void Fail_Setup(const char* why) {
  std::fprintf(stderr, "fuzz_convert: %s\n", why);
  std::exit(2);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* ext = std::getenv("VEXA_FUZZ_EXT");
  const char* type = std::getenv("VEXA_FUZZ_TYPE");
  if (!ext || ext[0] != '.') Fail_Setup("set VEXA_FUZZ_EXT to the input extension (\".stl\"); see scripts/fuzz.sh");
  if (type) gOutputType = std::atoi(type);
  const char* own = std::getenv("VEXA_FUZZ_OWN");
  gOwnOnly = own && std::atoi(own) != 0;
  if (const char* budget = std::getenv("VEXA_FUZZ_BUDGET_MB"); budget && std::atoll(budget) > 0)
    gBudget = int64_t(std::atoll(budget)) << 20;
  // Memory-backed scratch space when there is one: every input is a file.
  std::filesystem::path base = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                    : std::filesystem::temp_directory_path();
  gDir = base / ("vexa_fuzz_" + std::to_string(::getpid()));
  std::error_code ec;
  std::filesystem::create_directories(gDir / "out", ec);
  if (ec) Fail_Setup("cannot make the scratch folder");
  gExt = ext;
  gInput = (gDir / ("input" + gExt)).string();
  gOutput = (gDir / "out" / "output").string();
  gCore = new TVexaBase;
  std::atexit([] {
    gCore->Close_vexabase();
    delete gCore;
    vexa = nullptr;
    std::error_code e;
    std::filesystem::remove_all(gDir, e);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* f = std::fopen(gInput.c_str(), "wb");
  if (!f) return 0;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
  // The program's own bevel files have their own reader.
  if (gExt == ".bvl") {
    tag_IFF_EXTRUSION* set = &gCore->currentModel->extrusionSettings[0];
    gCore->Extrude().aka_ReAllocInside_IFF_Extrude(set, 6);
    gCore->Extrude().Load_Bevel_File(gInput.c_str(), set);
    gCore->errorCount = 0;
    return 0;
  }
  // Attributes files: the surfaces of an Imagine or LightWave object, read
  // into one material.
  if (gExt == ".attr") {
    tag_LAYERDATA material = gCore->defaultLayerPrefs[0];
    Read_Attributes_File(*gCore, gInput.c_str(), &material);
    gCore->errorCount = 0;
    return 0;
  }
  // UV projection files have their own reader, tried on a model with layers.
  if (gExt == ".auv") {
    tag_OBJECT_DATA* m = gCore->currentModel;
    for (const char* name : {"Cube", "Sphere"}) {
      my_strcpy(m->dxfCommon.currentLayerName, 80, name);
      gCore->Layers().Find_Layer(0);
    }
    gCore->Textures().Read_Auv_File(gInput.c_str());
    gCore->errorCount = 0;
    return 0;
  }
  // Fonts are read straight from memory, as the text builder reads them,
  // and a text of plain and accented letters (composite glyphs in most
  // fonts) is built from them, faced and extruded.
  if (gExt == ".ttf") {
    TTtfFont font;
    tag_TTF_FACE_INFO info;
    TTtfFont::Read_Face_Info(data, size, &info);
    if (font.Read(data, size)) {
      double ascent, descent;
      font.Get_Max_Ascent_Descent(&ascent, &descent);
    }
    gCore->quietMode = 1;
    rttf->text.TextEdit = "Ag8%\xC5\xE9\xF1";
    rttf->text.Join = rttf->text.Face = rttf->text.Extrude = 1;
    {
      TReadBudgetScope budget(gBudget);
      rttf->Read_TTF_Bytes(data, size);
    }
    gCore->Free_Object_Data_Memory();
    gCore->errorCount = 0;
    return 0;
  }
  // The avatar's own files, read into a small animation.
  if (gExt == ".jnt" || gExt == ".seq") {
    gCore->quietMode = 1;
    gCore->Avatars().Free_AvatarFrames();
    gCore->Avatars().SetNew_avActionStackTotal(300);
    gCore->Avatars().Alloc_AvatarFrames();
    TReadBudgetScope budget(gBudget);
    if (gExt == ".jnt")
      Jnt_Read_File(*gCore, gInput.c_str(), 1);
    else
      rwseq->Read_SEQ_File(gInput.c_str());
    gCore->Avatars().Free_AvatarFrames();
    gCore->errorCount = 0;
    return 0;
  }
  if (gExt == ".names") {
    TReplacementNames names;
    Read_Replacement_Names_File(gInput.c_str(), &names);
    return 0;
  }
  if (gOwnOnly) {
    TReadScope file(*gCore, gInput.c_str());
    // -1: not kept in the corpus either.
    if (!file || !gCore->Io().Universal_File_Match(file.Handle(), gExt.c_str())) return -1;
  }
  std::string totals, error;
  TReadBudgetScope budget(gBudget);
  Vexa_Convert(*gCore, gInput.c_str(), gOutputType < 0 ? "-" : gOutput.c_str(), gOutputType < 0 ? 0 : gOutputType,
               &totals, &error);
  if (gOutputType < 0) return 0;
  // A writer may leave several files (one per layer, a material library).
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(gDir / "out", ec))
    std::filesystem::remove_all(entry.path(), ec);
  return 0;
}
