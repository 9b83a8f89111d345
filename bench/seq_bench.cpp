// Reading a SEQ animation of 65,000 frames by 20 joints, every joint keyed
// at every frame, into an avatar of 20 tagged layers: the binary form and
// the text form at 30 frames a second; then the same animation as the
// program's own joints file (".jnt", every joint keyed at every frame). The
// target: under 0.5 s.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/vexabase.h"
#include "avatars/avatar_model.h"
#include "avatars/avatar_settings.h"
#include "avatars/avatars_part.h"
#include "avatars/jnt_file.h"
#include "avatars/rwseq.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "model/mystring.h"

namespace {

// The binary header stores the frame count in two bytes, so kSeqFrames must not exceed 65,535.
constexpr int kSeqFrames = 65000, kSeqJoints = 20;

// Appends the lowest bytes of v, high byte first: 65,000 in two bytes becomes FD E8.
void Seq_Be(std::string& s, uint32_t v, int bytes) {
  for (int k = bytes - 1; k >= 0; --k) s += char(uint8_t(v >> (8 * k)));
}

// Each key is a four-byte frame number, counted from 1, and four floats, 20 bytes together. The
// keys of one joint take 1,300,000 bytes and those of all 20 joints 26,000,000.
std::string Seq_Binary_File(TVexaBase& core) {
  std::string s;
  Seq_Be(s, 0x7F7F7F7A, 4), Seq_Be(s, kSeqFrames, 2), Seq_Be(s, kSeqJoints, 4);
  auto str = [&](const char* t) {
    // The length counts the closing null, which is written too: "bench" gives a length of 6 and
    // six bytes.
    Seq_Be(s, uint32_t(my_strlen(t) + 1), 2);
    s.append(t, my_strlen(t) + 1);
  };
  str("bench"), str("pelvis");
  for (int j = 1; j <= kSeqJoints; ++j) {
    str(core.Avatars().seqTagNames[j]);
    Seq_Be(s, 16, 4), Seq_Be(s, kSeqFrames, 4);
    for (int f = 1; f <= kSeqFrames; ++f) {
      // h is half the rotation angle, so (cos h, sin h, 0, 0) is a unit quaternion turning about
      // the x axis, and neighbouring frames differ slightly.
      const double h = 0.5 * std::sin(f * 0.01 + j);
      const float q[4] = {float(std::cos(h)), float(std::sin(h)), 0, 0};
      Seq_Be(s, uint32_t(f), 4);
      for (float c : q) {
        uint32_t b;
        std::memcpy(&b, &c, 4);
        Seq_Be(s, b, 4);
      }
    }
  }
  for (int v : {4, 4, 0, 4, 0, 4, 0, 16, 0}) Seq_Be(s, uint32_t(v), 4);
  return s;
}

std::string Seq_Text_File(TVexaBase& core) {
  std::string s;
  char line[200];
  // The duration is the time of the last frame in whole milliseconds: 64,999 * 1000 / 30 gives
  // 2,166,633.
  std::snprintf(line, sizeof line, "AWSQ Version=1 Limbs=%d Duration=%d\r\n", kSeqJoints, (kSeqFrames - 1) * 1000 / 30);
  s += line;
  for (int j = 1; j <= kSeqJoints; ++j) {
    std::snprintf(line, sizeof line, "%s frames=%d\r\n", core.Avatars().seqTagNames[j], kSeqFrames);
    s += line;
    // Frame 1 falls at 33.33 ms and is written as 34: at 30 frames a second 34 ms is 1.02 frames,
    // while 33 ms would be 0.99.
    for (int f = 0; f < kSeqFrames; ++f) {
      // Times rounded up, so each lands on its own frame again.
      std::snprintf(line, sizeof line, "%d 1.0 0 0 %.2f 0.0 0.0 0.0\r\n", int(std::ceil(f * 1000.0 / 30)), 30 * std::sin(f * 0.01 + j));
      s += line;
    }
  }
  return s;
}

// Prepares the avatar and the input files once for both benchmarks. The order counts: layers are
// tagged before a file is read into them, and the joints file is saved from what the binary read
// left in the core.
struct TSeqBench {
  TSeqBench() {
    core = new TVexaBase;
    core->quietMode = 1;
    // Has to equal the rate used for the times in Seq_Text_File.
    core->set.avatar.seqInFrameRate = 30;
    for (int t = 1; t <= kSeqJoints; ++t) {
      my_strcpy(core->currentModel->dxfCommon.currentLayerName, 80, core->Avatars().avTagNames[t]);
      core->Layers().Find_Layer(0)->origLD.avTag = int16_t(t);
    }
    // mkdtemp writes the final name into this array, so it cannot be a string literal.
    char dir[] = "/tmp/vexa_seq_bench_XXXXXX";
    folder = mkdtemp(dir) ? dir : "/tmp";
    for (int form = 0; form < 2; ++form) {
      paths[form] = folder + (form ? "/text.seq" : "/binary.seq");
      const std::string bytes = form ? Seq_Text_File(*core) : Seq_Binary_File(*core);
      FILE* f = std::fopen(paths[form].c_str(), "wb");
      if (f) std::fwrite(bytes.data(), 1, bytes.size(), f), std::fclose(f);
    }
    // The joints file holds what the binary SEQ file gives the avatar.
    if (!core->Layers().LayersTree()->GetFirstNode()) core->Layers().LayerTreeDlg_Build_LayersTree();
    Av_Fill_Node_List(*core);
    jntPath = folder + "/joints.jnt";
    core->currentModel->avFrameTotal = kSeqFrames;
    // The save runs only if the read succeeded. Either failure empties jntPath, which makes
    // BM_Jnt_Read skip with an error and the destructor leave that file out.
    if (!rwseq->Read_SEQ_File(paths[0].c_str()) || !Jnt_Save_File(*core, jntPath.c_str())) jntPath.clear();
  }
  ~TSeqBench() {
    for (const std::string& p : paths) std::remove(p.c_str());
    if (!jntPath.empty()) std::remove(jntPath.c_str());
    // rmdir removes only an empty folder, so the files go first.
    rmdir(folder.c_str());
    core->Avatars().Free_AvatarFrames();
    core->Close_vexabase();
    delete core;
    vexa = nullptr;
  }
  TVexaBase* core;
  std::string folder, paths[2], jntPath;
};

// Built on the first call, which both benchmarks make before their timed loops, and destroyed at
// program exit.
TSeqBench& Seq_Bench() {
  static TSeqBench bench;
  return bench;
}

void BM_Seq_Read(benchmark::State& state) {
  TSeqBench& b = Seq_Bench();
  const int form = int(state.range(0));
  // Page faults cost much of a read of this size: counted per read.
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  for (auto _ : state)
    if (!rwseq->Read_SEQ_File(b.paths[form].c_str())) state.SkipWithError("the SEQ file was not read");
  getrusage(RUSAGE_SELF, &after);
  // Minor faults are those served without disk access; 3,000 more of them after three reads shows
  // as 1,000.
  state.counters["faults_per_read"] = double(after.ru_minflt - before.ru_minflt) / double(state.iterations());
  state.SetLabel(form ? "text, 30 fps" : "binary");
}
BENCHMARK(BM_Seq_Read)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Jnt_Read(benchmark::State& state) {
  TSeqBench& b = Seq_Bench();
  if (b.jntPath.empty()) {
    state.SkipWithError("no joints file was made");
    return;
  }
  for (auto _ : state) Jnt_Read_File(*b.core, b.jntPath.c_str(), 1);
  // The size is looked up after the timed loop, for the label alone. The shift gives whole units
  // of 1,048,576 bytes, rounded down: 26,000,000 bytes shows as 24 MB.
  FILE* f = std::fopen(b.jntPath.c_str(), "rb");
  long bytes = 0;
  if (f) std::fseek(f, 0, SEEK_END), bytes = std::ftell(f), std::fclose(f);
  state.SetLabel(std::to_string(b.core->currentModel->avFrameTotal) + " frames, " + std::to_string(bytes >> 20) + " MB");
}
BENCHMARK(BM_Jnt_Read)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
