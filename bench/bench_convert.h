// One timed conversion through the conversion entry for the
// whole-conversion benchmarks: a fresh core each time, its making and
// closing left out of the timing.
#pragma once

#include <benchmark/benchmark.h>
#include <string>

#include "app/conversion.h"
#include "app/vexabase.h"

namespace bench_convert {

// Converts `in` to `out` ("-": read only) each iteration; the model totals
// and `suffix` become the label.
inline void Convert(benchmark::State& state, const std::string& in, const std::string& out, int type,
                    int inputType = -1, std::string (*suffix)() = nullptr) {
  std::string totals, error;
  for (auto _ : state) {
    state.PauseTiming();
    auto* core = new TVexaBase;
    state.ResumeTiming();
    if (Vexa_Convert(*core, in.c_str(), out.c_str(), type, &totals, &error, inputType) != 0)
      state.SkipWithError(error.c_str());
    state.PauseTiming();
    core->Close_vexabase();
    delete core;
    vexa = nullptr;
    state.ResumeTiming();
  }
  state.SetLabel(suffix ? totals + suffix() : totals);
}

}  // namespace bench_convert
