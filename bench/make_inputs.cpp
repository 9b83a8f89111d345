// bench_make_inputs --photos DIR writes the trace benchmarks' grey
// photographs, photo512.bmp, photo1024.bmp, photo512.jpg and photo1024.jpg,
// into DIR instead.
// bench_make_inputs DIR [SIDE]: writes the generated inputs of the
// conversion benchmarks into DIR (grid.stl, wavy.stl, grid.obj, grid.wrl, grid.3ds, grid.dae, grid.cob, groups.obj, grid.lwo,
// grid.lxo, instances.lxo, faces.dxf, mesh.dxf). SIDE (708 by default: 1,002,528 triangles) scales
// the grids; the groups file, the 2 * SIDE^2 3DFACEs and the polyface mesh
// (SIDE^2 / 5 vertices) scale with it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "conversion_inputs.h"
#include "photo_input.h"

int main(int argc, char** argv) {
  const char* usage = "usage: bench_make_inputs DIR [SIDE], or bench_make_inputs --photos DIR\n";
  const std::string first = argc > 1 ? argv[1] : "";
  if (first == "--help" || first == "-h") {
    std::fputs(usage, stdout);
    return 0;
  }
  // An option it does not know is no folder to write into.
  if (argc < 2 || argc > 3 || (first.size() > 1 && first[0] == '-' && (first != "--photos" || argc != 3))) {
    std::fputs(usage, stderr);
    return 2;
  }
  if (argc == 3 && std::string(argv[1]) == "--photos") {
    const std::string dir = argv[2];
    bool ok = true;
    for (const int side : {512, 1024})
      ok = ok && bench_inputs::PhotoBmp(dir + "/photo" + std::to_string(side) + ".bmp", side) &&
           bench_inputs::PhotoJpeg(dir + "/photo" + std::to_string(side) + ".jpg", side);
    if (!ok) std::fprintf(stderr, "bench_make_inputs: cannot write into %s\n", dir.c_str());
    return ok ? 0 : 1;
  }
  std::string dir = argv[1];
  int side = argc == 3 ? std::atoi(argv[2]) : 708;
  if (side < 2 || side > 4000) {
    std::fprintf(stderr, "bench_make_inputs: SIDE must be 2 to 4000\n");
    return 2;
  }
  // 50 groups of 128 columns; 82 rows at the default side (1,049,600
  // triangles), scaled with the square of SIDE.
  int rows = int(82.0 * side * side / (708.0 * 708.0) + 0.5);
  if (rows < 1) rows = 1;
  bool ok = bench_inputs::StlGrid(dir + "/grid.stl", side) && bench_inputs::WavyStlGrid(dir + "/wavy.stl", side) && bench_inputs::ObjGrid(dir + "/grid.obj", side) &&
            bench_inputs::WrlGrid(dir + "/grid.wrl", side) &&
            bench_inputs::TdsGrid(dir + "/grid.3ds", side) &&
            bench_inputs::DaeGrid(dir + "/grid.dae", side) && bench_inputs::CobGrid(dir + "/grid.cob", side) &&
            bench_inputs::ObjGroups(dir + "/groups.obj", 50, 128, rows) &&
            bench_inputs::LwoGrid(dir + "/grid.lwo", side) && bench_inputs::LxoGrid(dir + "/grid.lxo", side) &&
            bench_inputs::LxoGrid(dir + "/instances.lxo", 22, 1000) &&
            bench_inputs::DxfFaces(dir + "/faces.dxf", 2 * int64_t(side) * side) &&
            bench_inputs::DxfPolyface(dir + "/mesh.dxf", int(side / 2.236 + 0.5));
  if (!ok) std::fprintf(stderr, "bench_make_inputs: cannot write into %s\n", dir.c_str());
  return ok ? 0 : 1;
}
