// vexa_convert [--extrude-dxf] [--input-type N] [--grid-to-mesh STEP | --grid-step STEP] INPUT OUTPUT TYPE,
// vexa_convert --batch [--overwrite] OUTDIR TYPE PATTERN..., vexa_convert --extension TYPE or
// vexa_convert --help: a test driver, not a product feature.
// --grid-step writes a grid at the step as though picked in the step dialog.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "io/format_table.h"
#include "io/iotypes.h"
#include "io/output_name.h"

namespace {
// TYPE: the number of an output type, else false with the reason said.
bool Output_Type_Argument(const char* text, int* type) {
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (!end || *end || !Is_Output_Type(n)) {
    std::fprintf(stderr, "vexa_convert: TYPE: %s\n", Output_Type_Refusal().c_str());
    return false;
  }
  *type = int(n);
  return true;
}

// vexa_convert --batch [--overwrite] OUTDIR TYPE PATTERN...
int Batch_Main(int argc, char** argv) {
  int a = 2, overwrite = 0;
  if (a < argc && std::string(argv[a]) == "--overwrite") overwrite = 1, ++a;
  if (argc - a < 3) {
    std::fprintf(stderr, "usage: vexa_convert --batch [--overwrite] OUTDIR TYPE PATTERN...\n");
    return 2;
  }
  int type = 0;
  if (!Output_Type_Argument(argv[a + 1], &type)) return 2;
  std::vector<std::string> patterns(argv + a + 2, argv + argc);
  int status;
  {
    TVexaBase core;
    std::string report;
    status = Vexa_Batch(core, argv[a], type, patterns, overwrite, &report);
    std::printf("%s\n", report.c_str());
    core.Close_vexabase();
  }
  vexa = nullptr;
  return status;
}

// Every form of the command line, and the output types by number.
int Help() {
  std::printf(
      "usage: vexa_convert [--extrude-dxf] [--input-type N] [--grid-to-mesh STEP | --grid-step STEP] INPUT OUTPUT TYPE\n"
      "         converts INPUT into OUTPUT as output type TYPE (OUTPUT - only reads and prints the totals)\n"
      "       vexa_convert --batch [--overwrite] OUTDIR TYPE PATTERN...\n"
      "         converts every file the patterns name into OUTDIR, as the Batch dialog does after OK\n"
      "       vexa_convert --extension TYPE\n"
      "         prints the extension a save of TYPE gives its file\n"
      "       vexa_convert --help\n"
      "output types (TYPE):\n");
  {
    TVexaBase core;
    for (int type = 0; type < kOutputTypes; ++type) std::printf("  %2d  %s\n", type, Output_Type_Label(core, type));
    core.Close_vexabase();
  }
  vexa = nullptr;
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) return Help();
  if (argc >= 2 && std::string(argv[1]) == "--batch") return Batch_Main(argc, argv);
  // vexa_convert --extension TYPE: the extension a save of TYPE gives its
  // file, an empty line when its kind names none.
  if (argc == 3 && std::string(argv[1]) == "--extension") {
    int type = 0;
    if (!Output_Type_Argument(argv[2], &type)) return 2;
    {
      TVexaBase core;
      core.set.out.outputType = type;
      core.Set_exportFlag();
      std::printf("%s\n", Output_Extension(core).c_str());
      core.Close_vexabase();
    }
    vexa = nullptr;
    return 0;
  }
  // The "Extrude (DXF)" box of the "Open With Options" page, ticked.
  bool extrudeDxf = false;
  if (argc >= 2 && std::string(argv[1]) == "--extrude-dxf") {
    extrudeDxf = true;
    ++argv;
    --argc;
  }
  long inputType = -1, gridStep = 0, pickedStep = 0;
  // Options before the three arguments, each with its number.
  while (argc > 4 && (std::string(argv[1]) == "--input-type" || std::string(argv[1]) == "--grid-to-mesh" ||
                      std::string(argv[1]) == "--grid-step")) {
    const std::string option = argv[1];
    const bool type = option == "--input-type";
    char* end = nullptr;
    const long n = std::strtol(argv[2], &end, 10);
    if (!end || *end || n < (type ? 0 : 1)) {
      if (type)
        std::fprintf(stderr, "vexa_convert: --input-type takes the number of an input type\n");
      else
        std::fprintf(stderr, "vexa_convert: %s takes a step of 1 or more\n", option.c_str());
      return 2;
    }
    (type ? inputType : option == "--grid-step" ? pickedStep : gridStep) = n;
    argv += 2;
    argc -= 2;
  }
  if (argc != 4) {
    std::fprintf(stderr,
                 "usage: vexa_convert [--extrude-dxf] [--input-type N] [--grid-to-mesh STEP | --grid-step STEP] "
                 "INPUT OUTPUT TYPE (an output type; OUTPUT - only reads); vexa_convert --help lists the types\n");
    return 2;
  }
  int type = 0;
  if (!Output_Type_Argument(argv[3], &type)) return 2;
  int status;
  {
    TVexaBase core;
    if (extrudeDxf) core.currentModel->dxfExtrude = 1;
    std::string totals, error;
    // The read and the save of the two-step forms are one run: the save
    // never writes over the file read.
    const TConverterRun run(core);
    if (gridStep > 0) {
      // Read, make the grid a mesh, then write the mesh.
      status = Vexa_Convert(core, argv[1], "-", type, &totals, &error, int(inputType));
      if (!status) status = Vexa_Grid_To_Mesh(core, int(gridStep), &error);
      if (!status) totals = Model_Totals(core);
      if (!status && std::string(argv[2]) != "-") status = Vexa_Save(core, argv[2], type, &error);
    } else if (pickedStep > 0) {
      // Read, pick the step, then write the grid at it.
      status = Vexa_Convert(core, argv[1], "-", type, &totals, &error, int(inputType));
      if (!status) status = Vexa_Grid_Step(core, int(pickedStep), &error);
      if (!status && std::string(argv[2]) != "-") status = Vexa_Save(core, argv[2], type, &error);
    } else {
      status = Vexa_Convert(core, argv[1], argv[2], type, &totals, &error, int(inputType));
    }
    if (!totals.empty()) std::printf("%s\n", totals.c_str());
    if (status) std::fprintf(stderr, "vexa_convert: %s\n", error.c_str());
    core.Close_vexabase();
  }
  vexa = nullptr;
  return status;
}
