// Shared ground of the converter sweeps: one conversion on a fresh core, and
// the check that a refused read leaves nothing behind.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/conversion.h"
#include "app/vexabase.h"
#include "support/files.h"

struct SweepResult {
  int status = 0;
  std::string totals, error;
  bool leftModel = false;  // a refused read left chunks or layers in the work area
  long vertices = 0, faces = 0;
};

// Reads `input` (and writes `output` as `type` unless output is "-") on a core
// of its own, as vexa_convert does.
// `inputType` as vexa_convert's --input-type; -1 lets the file decide.
inline SweepResult Sweep_Convert(const std::string& input, const std::string& output = "-", int type = 0,
                                 int inputType = -1) {
  SweepResult r;
  {
    TVexaBase core;
    vexa = &core;
    r.status = Vexa_Convert(core, input.c_str(), output.c_str(), type, &r.totals, &r.error, inputType);
    if (r.status != 0 && r.totals.empty())
      r.leftModel = core.currentModel->firstDXF != nullptr || core.currentModel->firstLayer != nullptr;
    core.Close_vexabase();
  }
  vexa = nullptr;
  long layers = 0, edges = 0;
  if (!r.totals.empty())
    std::sscanf(r.totals.c_str(), "layers=%ld vertices=%ld edges=%ld faces=%ld", &layers, &r.vertices, &edges,
                &r.faces);
  return r;
}
