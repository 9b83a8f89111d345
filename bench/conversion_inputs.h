// Generated inputs for the whole-conversion benchmarks and bench/vs_peer.sh:
// DXF drawings and height-field grids of side x side squares, two triangles each, so every
// inner vertex is shared by six triangles as in a scanned or CAD surface.
#pragma once

#include <cmath>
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
inline bool StlGrid(const std::string& path, int side, double (*height)(int, int) = Height) {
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
          rec[5 + 3 * k] = float(height(vi, vj));
        }
        uint8_t* p = row.data() + size_t(j * 2 + half) * 50;
        std::memcpy(p, rec, 48);
        p[48] = p[49] = 0;
      }
    std::fwrite(row.data(), 1, row.size(), f);
  }
  return std::fclose(f) == 0;
}

// The same grid with float32 heights of a smooth wave: nearly every vertex
// has its own height, and some heights lie one float step apart, as in
// scanned or CAD surfaces (the flat grids above have 11 heights).
inline double WavyHeight(int i, int j) {
  return 0.3 * std::sin(i * 0.021) * std::cos(j * 0.017) + 0.05 * std::sin((i + j) * 0.13);
}

inline bool WavyStlGrid(const std::string& path, int side) { return StlGrid(path, side, WavyHeight); }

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

// The same grid as one VRML97 IndexedFaceSet over shared points.
inline bool WrlGrid(const std::string& path, int side) {
  Text t(path);
  if (!t.ok()) return false;
  t.Line("#VRML V2.0 utf8\nShape { appearance Appearance { material Material { } }\n");
  t.Line("geometry IndexedFaceSet { coord Coordinate { point [\n");
  for (int i = 0; i <= side; ++i)
    for (int j = 0; j <= side; ++j) t.Line("%.6f %.6f %.6f,\n", i * 0.01, Height(i, j), j * 0.01);
  t.Line("] }\ncoordIndex [\n");
  auto at = [side](int i, int j) { return i * (side + 1) + j; };
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) {
      t.Line("%d %d %d -1\n", at(i, j), at(i + 1, j), at(i + 1, j + 1));
      t.Line("%d %d %d -1\n", at(i + 1, j + 1), at(i, j + 1), at(i, j));
    }
  t.Line("] } }\n");
  return true;
}

// The same grid as one COLLADA triangles element over shared positions.
inline bool DaeGrid(const std::string& path, int side) {
  Text t(path);
  if (!t.ok()) return false;
  const long points = long(side + 1) * (side + 1), triangles = 2L * side * side;
  t.Line("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");
  t.Line("<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n");
  t.Line("<asset><up_axis>Z_UP</up_axis></asset>\n<library_geometries><geometry id=\"grid\"><mesh>\n");
  t.Line("<source id=\"p\"><float_array id=\"pa\" count=\"%ld\">\n", 3 * points);
  for (int i = 0; i <= side; ++i)
    for (int j = 0; j <= side; ++j) t.Line("%.6f %.6f %.6f\n", i * 0.01, j * 0.01, Height(i, j));
  t.Line("</float_array><technique_common><accessor source=\"#pa\" count=\"%ld\" stride=\"3\">"
         "<param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/><param name=\"Z\" type=\"float\"/>"
         "</accessor></technique_common></source>\n", points);
  t.Line("<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#p\"/></vertices>\n");
  t.Line("<triangles count=\"%ld\"><input semantic=\"VERTEX\" source=\"#v\" offset=\"0\"/><p>\n", triangles);
  auto at = [side](int i, int j) { return i * (side + 1) + j; };
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j)
      t.Line("%d %d %d %d %d %d\n", at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i + 1, j + 1), at(i, j + 1), at(i, j));
  t.Line("</p></triangles></mesh></geometry></library_geometries>\n");
  t.Line("<library_visual_scenes><visual_scene id=\"s\"><node id=\"n\"><instance_geometry url=\"#grid\"/>"
         "</node></visual_scene></library_visual_scenes><scene><instance_visual_scene url=\"#s\"/></scene>\n");
  t.Line("</COLLADA>\n");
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

// 3D Studio chunk file of 2 * side * side triangles: the grid's rows cut into
// objects of at most 65,535 faces and vertices (the format's 16-bit counts).
inline bool TdsGrid(const std::string& path, int side) {
  const int rowsPer = 65535 / (2 * side) < 65535 / (side + 1) - 1 ? 65535 / (2 * side) : 65535 / (side + 1) - 1;
  if (rowsPer < 1) return false;
  std::string out;
  auto u16 = [&](std::string& s, uint32_t v) { s.push_back(char(v & 0xFF)), s.push_back(char(v >> 8)); };
  auto u32 = [&](std::string& s, uint32_t v) {
    for (int k = 0; k < 4; ++k) s.push_back(char((v >> (8 * k)) & 0xFF));
  };
  auto f32 = [&](std::string& s, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    u32(s, u);
  };
  auto chunk = [&](uint16_t id, const std::string& body) {
    std::string c;
    u16(c, id);
    u32(c, uint32_t(body.size() + 6));
    return c + body;
  };
  std::string editor;
  for (int first = 0, n = 0; first < side; first += rowsPer, ++n) {
    const int rows = side - first < rowsPer ? side - first : rowsPer;
    const int columns = side + 1;
    std::string vertices, faces;
    u16(vertices, uint32_t((rows + 1) * columns));
    for (int i = 0; i <= rows; ++i)
      for (int j = 0; j < columns; ++j) {
        f32(vertices, float((first + i) * 0.01));
        f32(vertices, float(j * 0.01));
        f32(vertices, float(Height(first + i, j)));
      }
    u16(faces, uint32_t(2 * rows * side));
    for (int i = 0; i < rows; ++i)
      for (int j = 0; j < side; ++j) {
        const uint32_t a = uint32_t(i * columns + j), b = a + uint32_t(columns);
        const uint32_t tri[2][3] = {{a, b, b + 1}, {b + 1, a + 1, a}};
        for (const auto& t : tri) {
          for (uint32_t k : t) u16(faces, k);
          u16(faces, 7);
        }
      }
    char name[16];
    std::snprintf(name, sizeof name, "part%d", n);
    std::string object = std::string(name) + std::string(1, '\0');
    object += chunk(0x4100, chunk(0x4110, vertices) + chunk(0x4120, faces));
    editor += chunk(0x4000, object);
  }
  const std::string file = chunk(0x4D4D, chunk(0x3D3D, editor));
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  std::fwrite(file.data(), 1, file.size(), f);
  return std::fclose(f) == 0;
}

// Big-endian IFF values as LightWave and Modo files hold them.
struct TIffOut {
  std::vector<uint8_t> bytes;
  void u1(uint32_t b) { bytes.push_back(uint8_t(b)); }
  void u2(uint32_t w) { u1(w >> 8), u1(w); }
  void u4(uint32_t w) { u2(w >> 16), u2(w & 0xFFFF); }
  void f4(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    u4(u);
  }
  void id(const char* t) { bytes.insert(bytes.end(), t, t + 4); }
  // A point index: two bytes below 0xFF00, else four with the top byte 0xFF.
  void vx(uint32_t i) { i < 0xFF00 ? u2(i) : u4(0xFF000000u | i); }
};

// LWO2 of the same grid: one layer, one surface, a TXUV map of every point.
inline bool LwoGrid(const std::string& path, int side) {
  const uint32_t n = uint32_t(side + 1) * uint32_t(side + 1);
  const uint64_t facets = uint64_t(2) * uint64_t(side) * uint64_t(side);
  TIffOut o;
  std::vector<uint8_t>& out = o.bytes;
  auto vxSize = [](uint32_t i) { return i < 0xFF00 ? 2u : 4u; };
  uint64_t pols = 4, ptag = 4, vmap = 4 + 2 + 4;  // TXUV, dimension, "UV" padded
  for (uint32_t i = 0; i < n; ++i) vmap += vxSize(i) + 8;
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) {
      const uint32_t a = uint32_t(i * (side + 1) + j), b = a + 1, c = a + uint32_t(side) + 2, d = a + uint32_t(side) + 1;
      pols += 2 * (2 + vxSize(a) + vxSize(c)) + vxSize(b) + vxSize(d);
    }
  for (uint64_t p = 0; p < facets; ++p) ptag += vxSize(uint32_t(p)) + 2;
  const uint64_t form = 4 + (8 + 8) + (8 + 18) + (8 + 12ull * n) + (8 + vmap) + (8 + pols) + (8 + ptag) + (8 + 10);
  if (form > 0xFFFFFFFFull) return false;
  out.reserve(size_t(form + 8));
  o.id("FORM"), o.u4(uint32_t(form)), o.id("LWO2");
  o.id("TAGS"), o.u4(8), out.insert(out.end(), {'D', 'e', 'f', 'a', 'u', 'l', 't', 0});
  o.id("LAYR"), o.u4(18), o.u2(0), o.u2(0), o.f4(0), o.f4(0), o.f4(0), o.u2(0);
  o.id("PNTS"), o.u4(12 * n);
  for (int i = 0; i <= side; ++i)
    for (int j = 0; j <= side; ++j) o.f4(float(i * 0.01)), o.f4(float(Height(i, j))), o.f4(float(j * 0.01));
  o.id("VMAP"), o.u4(uint32_t(vmap)), o.id("TXUV"), o.u2(2), out.insert(out.end(), {'U', 'V', 0, 0});
  for (int i = 0; i <= side; ++i)
    for (int j = 0; j <= side; ++j) o.vx(uint32_t(i * (side + 1) + j)), o.f4(float(i) / side), o.f4(float(j) / side);
  o.id("POLS"), o.u4(uint32_t(pols)), o.id("FACE");
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) {
      const uint32_t a = uint32_t(i * (side + 1) + j), b = a + 1, c = a + uint32_t(side) + 2, d = a + uint32_t(side) + 1;
      o.u2(3), o.vx(a), o.vx(b), o.vx(c), o.u2(3), o.vx(c), o.vx(d), o.vx(a);
    }
  o.id("PTAG"), o.u4(uint32_t(ptag)), o.id("SURF");
  for (uint64_t p = 0; p < facets; ++p) o.vx(uint32_t(p)), o.u2(0);
  o.id("SURF"), o.u4(10), out.insert(out.end(), {'D', 'e', 'f', 'a', 'u', 'l', 't', 0, 0, 0});
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  return std::fclose(f) == 0 && ok && out.size() == form + 8;
}

// A Modo scene: the same grid as one mesh item (the layer's item 0) with
// its shader tree (render settings, a mask for the tag "Default", a material).
// With `instances` > 0, that many mesh instances, each moved by its own
// translation item, repeat the mesh.
inline bool LxoGrid(const std::string& path, int side, int instances = 0) {
  const uint32_t n = uint32_t(side + 1) * uint32_t(side + 1);
  const uint64_t facets = uint64_t(2) * uint64_t(side) * uint64_t(side);
  TIffOut o;
  std::vector<uint8_t>& out = o.bytes;
  auto s0 = [&](const char* t) {
    const size_t len = std::strlen(t) + 1;
    out.insert(out.end(), t, t + len);
    if (len & 1) o.u1(0);
  };
  // A chunk whose size is patched in when its body is done.
  auto chunk = [&](const char* name, auto body) {
    o.id(name);
    const size_t at = out.size();
    o.u4(0);
    body();
    const uint32_t size = uint32_t(out.size() - at - 4);
    for (int k = 0; k < 4; ++k) out[at + size_t(k)] = uint8_t(size >> (24 - 8 * k));
    if (size & 1) o.u1(0);
  };
  auto sub = [&](const char* name, auto body) {
    o.id(name);
    const size_t at = out.size();
    o.u2(0);
    body();
    const uint32_t size = uint32_t(out.size() - at - 2);
    out[at] = uint8_t(size >> 8), out[at + 1] = uint8_t(size);
  };
  auto item = [&](const char* type, uint32_t ref, auto body) {
    chunk("ITEM", [&] {
      s0(type), s0(""), o.u4(ref);
      body();
      sub("UIDX", [&] { o.u4(1); });
    });
  };
  auto link = [&](const char* graph, uint32_t to) { sub("LINK", [&] { s0(graph), o.u4(to), o.u4(0); }); };
  auto chns = [&](const char* name, const char* text) { sub("CHNS", [&] { s0(name), s0(text); }); };
  o.id("FORM"), o.u4(0), o.id("LXOB");
  chunk("CHNM", [&] { o.u4(1), s0("unknown"); });
  chunk("TAGS", [&] { s0("Default"); });
  chunk("LAYR", [&] {
    o.u2(0), o.u2(0), o.f4(0), o.f4(0), o.f4(0), s0("grid"), o.u2(0xFFFF);
    for (int k = 0; k < 44; ++k) o.u1(0);
    o.u4(0), o.u4(0), o.u4(0);
  });
  chunk("PNTS", [&] {
    for (int i = 0; i <= side; ++i)
      for (int j = 0; j <= side; ++j) o.f4(float(i * 0.01)), o.f4(float(Height(i, j))), o.f4(float(j * 0.01));
  });
  chunk("VMAP", [&] {
    o.id("TXUV"), o.u2(2), s0("UV");
    for (int i = 0; i <= side; ++i)
      for (int j = 0; j <= side; ++j) o.vx(uint32_t(i * (side + 1) + j)), o.f4(float(i) / side), o.f4(float(j) / side);
  });
  chunk("POLS", [&] {
    o.id("FACE");
    for (int i = 0; i < side; ++i)
      for (int j = 0; j < side; ++j) {
        const uint32_t a = uint32_t(i * (side + 1) + j), b = a + 1, c = a + uint32_t(side) + 2, d = a + uint32_t(side) + 1;
        o.u2(3), o.vx(a), o.vx(b), o.vx(c), o.u2(3), o.vx(c), o.vx(d), o.vx(a);
      }
  });
  chunk("PTAG", [&] {
    o.id("MATR");
    for (uint64_t p = 0; p < facets; ++p) o.vx(uint32_t(p)), o.u2(0);
  });
  (void)n;
  const uint32_t firstInstance = 10;
  item("mesh", 0, [&] {
    for (int k = 0; k < instances; ++k) link("meshInst", firstInstance + uint32_t(k));
  });
  item("polyRender", 1, [] {});
  item("mask", 2, [&] { link("parent", 1), chns("ptag", "Default"), chns("ptyp", "Material"); });
  item("advancedMaterial", 3, [&] {
    link("parent", 2);
    sub("CHNV", [&] { s0("diffCol"), o.u2(2), o.u2(3), s0("R"), o.f4(0.8f), s0("G"), o.f4(0.6f), s0("B"), o.f4(0.2f); });
  });
  for (int k = 0; k < instances; ++k) {
    const uint32_t ref = firstInstance + uint32_t(k);
    item("meshInst", ref, [] {});
    item("translation", ref + uint32_t(instances), [&] {
      link("xfrmCore", ref), chns("type", "core");
      sub("CHNV", [&] { s0("pos"), o.u2(2), o.u2(3), s0("X"), o.f4(float(k % 32 + 1) * 12), s0("Y"), o.f4(0), s0("Z"), o.f4(float(k / 32 + 1) * 12); });
    });
  }
  if (out.size() - 8 > 0xFFFFFFFFull) return false;
  const uint32_t form = uint32_t(out.size() - 8);
  for (int k = 0; k < 4; ++k) out[4 + size_t(k)] = uint8_t(form >> (24 - 8 * k));
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  return std::fclose(f) == 0 && ok;
}

// ASCII DXF of `faces` 3DFACE entities on 8 layers, unit squares on a grid
// (each a quad with one corner raised).
inline bool DxfFaces(const std::string& path, int64_t faces) {
  Text t(path);
  if (!t.ok()) return false;
  t.Line("0\nSECTION\n2\nENTITIES\n");
  int64_t side = 1;
  while (side * side < faces) ++side;
  for (int64_t i = 0; i < faces; ++i) {
    const long long x = i % side, y = i / side;
    t.Line("0\n3DFACE\n8\nL%d\n10\n%lld\n20\n%lld\n30\n0\n11\n%lld\n21\n%lld\n31\n0\n12\n%lld\n22\n%lld\n32\n1\n13\n%lld"
           "\n23\n%lld\n33\n1\n",
           int(i % 8), x, y, x + 1, y, x + 1, y + 1, x, y + 1);
  }
  t.Line("0\nENDSEC\n0\nEOF\n");
  return true;
}

// ASCII DXF of one polyface mesh: a height field of side x side vertices
// joined by four-corner faces.
inline bool DxfPolyface(const std::string& path, int side) {
  Text t(path);
  if (!t.ok()) return false;
  t.Line("0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n8\nMESH\n66\n1\n70\n64\n71\n%d\n72\n%d\n", side * side,
         (side - 1) * (side - 1));
  for (int i = 0; i < side * side; ++i)
    t.Line("0\nVERTEX\n8\nMESH\n10\n%d\n20\n%d\n30\n%.3f\n70\n192\n", i % side, i / side, Height(i % side, i / side));
  for (int i = 0; i + 1 < side; ++i)
    for (int j = 0; j + 1 < side; ++j) {
      const int a = i * side + j + 1;
      t.Line("0\nVERTEX\n8\nMESH\n10\n0\n20\n0\n30\n0\n70\n128\n71\n%d\n72\n%d\n73\n%d\n74\n%d\n", a, a + 1,
             a + side + 1, a + side);
    }
  t.Line("0\nSEQEND\n0\nENDSEC\n0\nEOF\n");
  return true;
}

// A binary trueSpace file of one polygon object: a grid of 2 * side^2
// triangles with one material.
inline bool CobGrid(const std::string& path, int side) {
  std::string body;
  auto u16 = [&](std::string& s, uint32_t v) { s.push_back(char(v & 0xFF)), s.push_back(char(v >> 8)); };
  auto u32 = [&](std::string& s, uint32_t v) {
    for (int k = 0; k < 4; ++k) s.push_back(char((v >> (8 * k)) & 0xFF));
  };
  auto f32 = [&](std::string& s, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    u32(s, u);
  };
  auto chunk = [&](const char* type, int major, int minor, uint32_t id, uint32_t parent, const std::string& data) {
    std::string c(type, 4);
    u16(c, uint32_t(major)), u16(c, uint32_t(minor)), u32(c, id), u32(c, parent), u32(c, uint32_t(data.size()));
    return c + data;
  };
  const int columns = side + 1;
  u16(body, 0), u16(body, 4);
  body += "grid";
  const float axes[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (float f : axes) f32(body, f);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) f32(body, r == c ? 1.0f : 0.0f);
  u32(body, uint32_t(columns * columns));
  for (int i = 0; i < columns; ++i)
    for (int j = 0; j < columns; ++j) {
      f32(body, float(i * 0.01));
      f32(body, float(j * 0.01));
      f32(body, float(Height(i, j)));
    }
  u32(body, 0);
  u32(body, uint32_t(2 * side * side));
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) {
      const uint32_t a = uint32_t(i * columns + j), b = a + uint32_t(columns);
      const uint32_t tri[2][3] = {{a, b, b + 1}, {b + 1, a + 1, a}};
      for (const auto& t : tri) {
        body.push_back(0);
        u16(body, 3), u16(body, 0);
        for (uint32_t k : t) u32(body, k), u32(body, k);
      }
    }
  std::string mat;
  u16(mat, 0);
  mat += "pa";
  mat.push_back(char(90));
  for (float f : {0.8f, 0.8f, 0.8f, 1.0f, 0.1f, 0.5f, 0.0f, 1.0f}) f32(mat, f);
  std::string file = std::string("Caligari V00.01BLH") + std::string(13, ' ') + "\n";
  file += chunk("PolH", 0, 2, 1, 0, body) + chunk("Mat1", 0, 5, 2, 1, mat) + chunk("END ", 1, 0, 0, 0, "");
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  return std::fclose(f) == 0 && ok;
}

// OBJ of `layers` one-triangle groups, each with a material naming a
// picture of its own that is not there (pic_0.png ...), and its .mtl beside it.
inline bool ObjMissingPictures(const std::string& path, int layers) {
  const std::string mtlPath = path.substr(0, path.rfind('.')) + ".mtl";
  const std::string mtlName = mtlPath.substr(mtlPath.find_last_of('/') + 1);
  Text obj(path), mtl(mtlPath);
  if (!obj.ok() || !mtl.ok()) return false;
  obj.Line("mtllib %s\n", mtlName.c_str());
  for (int i = 0; i < layers; ++i) {
    mtl.Line("newmtl m%d\nKd 1 1 1\nmap_Kd pic_%d.png\n", i, i);
    obj.Line("v %d 0 0\nv %d 1 0\nv %d 0 1\ng g%d\nusemtl m%d\nf %d %d %d\n", i, i, i, i, i, 3 * i + 1, 3 * i + 2,
             3 * i + 3);
  }
  return true;
}

// OBJ of `layers` one-triangle groups, each with a material naming a
// picture of its own in capitals (PIC_0.PNG ...), and the pictures beside it
// as empty files in small letters (pic_0.png ...): every name is found only
// apart from letter case, in a folder of as many entries.
inline bool ObjPicturesInOtherCase(const std::string& path, int layers) {
  const std::string folder = path.substr(0, path.find_last_of('/') + 1);
  const std::string mtlPath = path.substr(0, path.rfind('.')) + ".mtl";
  Text obj(path), mtl(mtlPath);
  if (!obj.ok() || !mtl.ok()) return false;
  obj.Line("mtllib %s\n", mtlPath.substr(folder.size()).c_str());
  for (int i = 0; i < layers; ++i) {
    mtl.Line("newmtl m%d\nKd 1 1 1\nmap_Kd PIC_%d.PNG\n", i, i);
    obj.Line("v %d 0 0\nv %d 1 0\nv %d 0 1\ng g%d\nusemtl m%d\nf %d %d %d\n", i, i, i, i, i, 3 * i + 1, 3 * i + 2,
             3 * i + 3);
    if (!Text(folder + "pic_" + std::to_string(i) + ".png").ok()) return false;
  }
  return true;
}

}  // namespace bench_inputs
