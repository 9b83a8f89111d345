// Generated inputs for the whole-conversion benchmarks and bench/vs_peer.sh:
// height-field grids of side x side squares, two triangles each, so every
// inner vertex is shared by six triangles as in a scanned or CAD surface.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace bench_inputs {

inline double Height(int i, int j) { return 0.001 * ((i * 7 + j * 3) % 11); }

// Buffered text output: millions of lines, written once.
class Text {
public:
  explicit Text(const std::string& path) : f_(std::fopen(path.c_str(), "wb")) {}
  ~Text() {
    if (f_) std::fclose(f_);
  }
  bool ok() const { return f_ != nullptr; }
  template <class... A>
  void Line(const char* pattern, A... a) {
    std::fprintf(f_, pattern, a...);
  }

private:
  FILE* f_;
};

// Binary STL of 2 * side * side facets (side 708: 1,002,528).
inline bool StlGrid(const std::string& path, int side) {
  const uint32_t facets = uint32_t(2) * uint32_t(side) * uint32_t(side);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  char header[80] = "bench grid";
  std::fwrite(header, 1, 80, f);
  std::fwrite(&facets, 4, 1, f);
  std::vector<uint8_t> row(size_t(side) * 2 * 50);
  for (int i = 0; i < side; ++i) {
    for (int j = 0; j < side; ++j)
      for (int half = 0; half < 2; ++half) {
        static const int corner[2][3][2] = {{{0, 0}, {1, 0}, {1, 1}}, {{1, 1}, {0, 1}, {0, 0}}};
        float rec[12] = {0, 0, 1};
        for (int k = 0; k < 3; ++k) {
          int vi = i + corner[half][k][0], vj = j + corner[half][k][1];
          rec[3 + 3 * k] = float(vi * 0.01);
          rec[4 + 3 * k] = float(vj * 0.01);
          rec[5 + 3 * k] = float(Height(vi, vj));
        }
        uint8_t* p = row.data() + size_t(j * 2 + half) * 50;
        std::memcpy(p, rec, 48);
        p[48] = p[49] = 0;
      }
    std::fwrite(row.data(), 1, row.size(), f);
  }
  return std::fclose(f) == 0;
}

// OBJ of the same grid with shared vertices: "v" and three-corner "f" lines.
inline bool ObjGrid(const std::string& path, int side) {
  Text t(path);
  if (!t.ok()) return false;
  t.Line("# bench grid\n");
  for (int i = 0; i <= side; ++i)
    for (int j = 0; j <= side; ++j) t.Line("v %.6f %.6f %.6f\n", i * 0.01, j * 0.01, Height(i, j));
  auto at = [side](int i, int j) { return i * (side + 1) + j + 1; };
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) {
      t.Line("f %d %d %d\n", at(i, j), at(i + 1, j), at(i + 1, j + 1));
      t.Line("f %d %d %d\n", at(i + 1, j + 1), at(i, j + 1), at(i, j));
    }
  return true;
}

// OBJ with texture coordinates and normals, `groups` "g" blocks of
// columns x rows squares each (50 x 128 x 82: 1,049,600 triangles).
inline bool ObjGroups(const std::string& path, int groups, int columns, int rows) {
  Text t(path);
  if (!t.ok()) return false;
  t.Line("# bench groups\n");
  int base = 0;
  for (int g = 0; g < groups; ++g) {
    t.Line("g part_%02d\n", g);
    for (int i = 0; i <= columns; ++i)
      for (int j = 0; j <= rows; ++j) {
        double x = i * 0.01, y = (g * (rows + 2) + j) * 0.01;
        t.Line("v %.6f %.6f %.6f\n", x, y, Height(i, j));
        t.Line("vt %.6f %.6f\n", double(i) / columns, double(j) / rows);
        t.Line("vn %.6f %.6f %.6f\n", 0.0, 0.0, 1.0);
      }
    auto at = [&](int i, int j) { return base + i * (rows + 1) + j + 1; };
    for (int i = 0; i < columns; ++i)
      for (int j = 0; j < rows; ++j) {
        int a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
        t.Line("f %d/%d/%d %d/%d/%d %d/%d/%d\n", a, a, a, b, b, b, c, c, c);
        t.Line("f %d/%d/%d %d/%d/%d %d/%d/%d\n", c, c, c, d, d, d, a, a, a);
      }
    base += (columns + 1) * (rows + 1);
  }
  return true;
}

}  // namespace bench_inputs
