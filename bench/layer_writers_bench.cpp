// Every writer on many small layers against one big layer: a model of
// 20,000 layers of one triangle each (and one of 5,000, to see the growth)
// against one layer of 20,000 triangles, all made here as OBJ text and read
// once. Each is written by every model writer; the table gives the seconds
// of each write. Target: the 20,000 layers within about a second (what a
// layer's own head and name cost, beside the one big layer's write), and
// 20,000 layers about four times 5,000 (a writer that walks every chunk for
// every layer takes sixteen). A write that fails is a format's limit: one
// mesh of 20,000 faces, or 60,000 points, is more than some formats hold.
// The Viewpoint scene (type 28) still grows with the square of its layers:
// it saves a part file per layer, each a save of the whole model (54 s at
// 5,000 layers); leave it out of a quick run.
//   bench_layer_writers [TYPE...]   (output types; all when none is given)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "app/vexabase.h"
#include "bench_scratch.h"
#include "io/format_table.h"
#include "io/iotypes.h"

namespace {
namespace fs = std::filesystem;

double Seconds_Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// `faces` triangles apart from each other, in `layers` groups of one
// material each (a layer per material).
std::string Model(int faces, int layers, const std::string& name) {
  const std::string path = bench_scratch::Folder() + "/" + name + ".obj";
  std::ofstream out(path);
  const int perLayer = faces / layers;
  for (int i = 0; i < faces; ++i) {
    if (i % perLayer == 0) out << "g part" << i << "\nusemtl part" << i << "\n";
    out << "v " << i << " 0 0\nv " << i + 1 << " 0 0\nv " << i << " 1 0\n";
    out << "f -3 -2 -1\n";
  }
  return path;
}

// The seconds of each write of the model at `path`, read once; negative
// for a write that failed.
std::vector<double> Write_All(const std::string& path, const std::vector<int>& types) {
  auto* core = new TVexaBase;
  std::string totals, error;
  const std::string name = fs::path(path).stem().string();
  auto start = std::chrono::steady_clock::now();
  if (Vexa_Convert(*core, path.c_str(), "-", 0, &totals, &error) != 0)
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
  std::printf("read %-12s %8.3f s  %s\n", name.c_str(), Seconds_Since(start), totals.c_str());
  std::fflush(stdout);
  const std::string folder = bench_scratch::Folder() + "/out_" + name;
  std::vector<double> seconds;
  for (int type : types) {
    fs::create_directories(folder);
    start = std::chrono::steady_clock::now();
    const int status = Vexa_Save(*core, (folder + "/model.out").c_str(), type, &error);
    const double t = Seconds_Since(start);
    seconds.push_back(status == 0 ? t : -t);
    std::printf("  %-12s type %2d %8.3f s%s\n", name.c_str(), type, t, status == 0 ? "" : "  (failed)");
    std::fflush(stdout);
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  core->Close_vexabase();
  delete core;
  vexa = nullptr;
  return seconds;
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<int> types;
  for (int i = 1; i < argc; ++i) types.push_back(std::atoi(argv[i]));
  if (types.empty())
    for (int t = 0; t < kOutputTypes; ++t)
      if (Output_Row(t).kind >= 0 && !(Output_Row(t).flags & kNotModelOutput)) types.push_back(t);
  const std::vector<double> one = Write_All(Model(20000, 1, "one_layer"), types);
  const std::vector<double> five = Write_All(Model(5000, 5000, "layers5000"), types);
  const std::vector<double> twenty = Write_All(Model(20000, 20000, "layers20000"), types);
  std::printf("%-4s %-28s %12s %12s %12s %8s %8s\n", "type", "writer", "1 x 20,000", "5,000 x 1", "20,000 x 1",
              "20k/1", "20k/5k");
  for (size_t i = 0; i < types.size(); ++i)
    std::printf("%-4d %-28s %12.3f %12.3f %12.3f %8.1f %8.1f%s\n", types[i], Output_Row(types[i]).label, one[i],
                five[i], twenty[i], one[i] != 0 ? twenty[i] / one[i] : 0.0, five[i] != 0 ? twenty[i] / five[i] : 0.0,
                one[i] < 0 || five[i] < 0 || twenty[i] < 0 ? "  (a write failed)" : "");
  std::error_code ec;
  if (!std::getenv("VEXA_BENCH_KEEP")) fs::remove_all(bench_scratch::Folder(), ec);
  return 0;
}
