// Every writer the save box offers for a model, on many small layers against
// one big layer: a model of 20,000 layers of one triangle each (and one of
// 5,000, to see the growth) against one layer of 20,000 triangles, all made
// here as OBJ text and read once. The 20,000 layers are written again after
// an edit of the kind the tools make: a chunk added at the list's head on a
// layer of its own, and one freed. The table gives the CPU seconds of each
// write (user and system). Target: the 20,000 layers within 2 s, and 20,000
// layers about four times 5,000 (a writer that walks every chunk for every
// layer takes sixteen). A write that fails is a format's limit: one mesh of
// 20,000 faces, or 60,000 points, is more than some formats hold. The
// Viewpoint scene writes a part and its material file per layer, 40,000
// files: most of its time is the file system's. Write One Layer Per File
// writes the models of 1,000 and 5,000 layers as a file per layer: each
// file costs its own layer (five times the files take about five times the
// time, not twenty-five), and most of that time is the file system's too.
//   bench_layer_writers [TYPE...]   (output types; every offered one when none is given)
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "app/vexabase.h"
#include "bench_scratch.h"
#include "formats/kit/output_settings.h"
#include "io/format_table.h"
#include "io/iotypes.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace {
namespace fs = std::filesystem;

double Cpu_Seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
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

// A triangle made at the head of the main list on a new layer, as a tool
// makes one, and the list's last chunk freed.
void Edit(TVexaBase& v) {
  tag_OBJECT_DATA* m = v.currentModel;
  tag_DXF_DATA* last = m->firstDXF;
  while (last && last->next) last = last->next;
  if (last) m->firstDXF = v.Storage().Free_One_DXF_Data(last, m->firstDXF);
  my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, "made");
  tag_DXF_LAYER* l = v.Layers().Find_Layer(kLayerByName);
  tag_DXF_DATA* c = l ? v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, l) : nullptr;
  if (!c) return;
  l->used = l->display = 1;
  c->layer = l;
  c->vertexCount = c->edgeCount = 3;
  c->faceCount = 1;
  v.Storage().Alloc_Vertexs(c);
  v.Storage().Alloc_Edges(c);
  v.Storage().Alloc_Connects(c);
  if (!c->vertexs || !c->edges || !c->faces) return;
  for (int k = 0; k < 3; ++k) {
    tag_FVECTOR* p = Get_Vertex(c->vertexs, k);
    p->x = -1 - (k == 1), p->y = k == 2, p->z = 0;
    Get_Edge(c->edges, k)->startVertex = k, Get_Edge(c->edges, k)->endVertex = (k + 1) % 3;
    Get_Connect(c->faces, 0)->verts[k] = k, Get_Connect(c->faces, 0)->edges[k] = k;
  }
  v.Storage().Get_Layer_Totals(m->firstDXF);
}

// The CPU seconds of each write of the model at `path`, read once (and
// edited first when `edit`; a file per layer when `perLayer`); negative for
// a write that failed.
std::vector<double> Write_All(const std::string& path, const std::vector<int>& types, bool edit,
                              bool perLayer = false) {
  auto* core = new TVexaBase;
  std::string totals, error;
  const std::string name = fs::path(path).stem().string() + (edit ? "_edited" : "") + (perLayer ? "_files" : "");
  double start = Cpu_Seconds();
  if (Vexa_Convert(*core, path.c_str(), "-", 0, &totals, &error) != 0)
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
  if (edit) Edit(*core);
  core->set.out.writeOneLayerPerFile = perLayer;
  std::printf("read %-18s %8.3f s  %s\n", name.c_str(), Cpu_Seconds() - start, totals.c_str());
  std::fflush(stdout);
  const std::string folder = bench_scratch::Folder() + "/out_" + name;
  std::vector<double> seconds;
  for (int type : types) {
    fs::create_directories(folder);
    start = Cpu_Seconds();
    const int status = Vexa_Save(*core, (folder + "/model.out").c_str(), type, &error);
    const double t = Cpu_Seconds() - start;
    seconds.push_back(status == 0 ? t : -t);
    std::printf("  %-18s type %2d %8.3f s%s\n", name.c_str(), type, t, status == 0 ? "" : "  (failed)");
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
      if (Output_Row(t).kind >= 0 && (Output_Row(t).shown == kShownAlways || Output_Row(t).shown == kShownUnlessGrid))
        types.push_back(t);
  const std::vector<double> one = Write_All(Model(20000, 1, "one_layer"), types, false);
  const std::vector<double> five = Write_All(Model(5000, 5000, "layers5000"), types, false);
  const std::string many = Model(20000, 20000, "layers20000");
  const std::vector<double> twenty = Write_All(many, types, false);
  const std::vector<double> edited = Write_All(many, types, true);
  const std::vector<double> files1k = Write_All(Model(1000, 1000, "layers1000"), types, false, true);
  const std::vector<double> files5k = Write_All(Model(5000, 5000, "layers5000"), types, false, true);
  std::printf("%-4s %-28s %12s %12s %12s %12s %8s %8s %12s %12s %8s\n", "type", "writer", "1 x 20,000", "5,000 x 1",
              "20,000 x 1", "after edit", "20k/1", "20k/5k", "1,000 files", "5,000 files", "5k/1k");
  for (size_t i = 0; i < types.size(); ++i)
    std::printf("%-4d %-28s %12.3f %12.3f %12.3f %12.3f %8.1f %8.1f %12.3f %12.3f %8.1f%s\n", types[i],
                Output_Row(types[i]).label, one[i], five[i], twenty[i], edited[i], one[i] != 0 ? twenty[i] / one[i] : 0.0,
                five[i] != 0 ? twenty[i] / five[i] : 0.0, files1k[i], files5k[i],
                files1k[i] != 0 ? files5k[i] / files1k[i] : 0.0,
                one[i] < 0 || five[i] < 0 || twenty[i] < 0 || edited[i] < 0 || files1k[i] < 0 || files5k[i] < 0
                    ? "  (a write failed)"
                    : "");
  std::error_code ec;
  if (!std::getenv("VEXA_BENCH_KEEP")) fs::remove_all(bench_scratch::Folder(), ec);
  return 0;
}
