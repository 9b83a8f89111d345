// New Text's build of 1,000 letters of flat text in Liberation Serif (as
// "Times New Roman"): the font read, outlines, holes joined and faced; the
// target is under 0.5 s. Beside it, the same text extruded.
#include <benchmark/benchmark.h>

#include <string>

#include "app/vexabase.h"
#include "extrude/rttf.h"
#include "model/model_part.h"

namespace {

void Text_Build(benchmark::State& state, bool extrude) {
  TVexaBase core;
  core.quietMode = 1;
  std::string text;
  const char* words = "The quick brown fox jumps over the lazy dog 0123456789 ";
  while (text.size() < 1000) text += words;
  text.resize(1000);
  size_t letters = 0;
  for (auto _ : state) {
    state.PauseTiming();
    core.Model().Clear_Memory();
    rttf->text = tag_TTF_TEXT_SETTINGS{};
    rttf->text.TextEdit = text;  // the dialog takes 255 at a time; the builder any length
    rttf->text.Extrude = extrude;
    state.ResumeTiming();
    if (!rttf->Read_TTF_File()) state.SkipWithError(rttf->lastMessage.c_str());
    letters += text.size();
  }
  state.counters["letters"] = benchmark::Counter(double(letters), benchmark::Counter::kIsRate);
}

void BM_FlatText1000(benchmark::State& state) { Text_Build(state, false); }
void BM_ExtrudedText1000(benchmark::State& state) { Text_Build(state, true); }
BENCHMARK(BM_FlatText1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtrudedText1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
