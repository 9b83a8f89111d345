// Building trueSpace files inside tests, in both forms, and reading them back.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "formats/kit/output_settings.h"
#include "formats/scene/rwts.h"
#include "formats/scene/scene_settings.h"
#include "layers/layers_part.h"
#include "scene_fixture.h"

namespace ts_test {

// Keeps only the low byte of v; higher bits are dropped without notice.
inline void TU8(std::string& s, int v) { s.push_back(char(v)); }
// The low byte goes first, so 0x0102 becomes 02 01. 0xFFFF becomes FF FF, which a signed 16-bit
// read takes as -1.
inline void TU16(std::string& s, int v) {
  s.push_back(char(v & 0xFF));
  s.push_back(char((v >> 8) & 0xFF));
}
// Writes the low 32 bits, low byte first. The unsigned cast keeps the sign out of the shift, so -1
// becomes FF FF FF FF.
inline void TU32(std::string& s, int64_t v) {
  for (int k = 0; k < 4; ++k) s.push_back(char((uint64_t(v) >> (8 * k)) & 0xFF));
}
// The bits are copied with memcpy because reading a float through an integer pointer breaks the
// aliasing rules. 1.0f goes out as 00 00 80 3F.
inline void TF(std::string& s, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  TU32(s, u);
}

// The 18 characters of signature, 13 spaces and a line feed make 32 bytes, so the first chunk
// starts at byte 32. Tests that compute file positions count on this.
inline std::string Head(bool binary) {
  std::string h = binary ? "Caligari V00.01BLH" : "Caligari V00.01ALH";
  h += std::string(13, ' ');
  return h + "\n";
}

// A binary chunk; its Size is the data's unless given.
inline std::string TB(const char* type, int major, int minor, int id, int parent, const std::string& data,
                     int64_t size = -1) {
  // Exactly four characters are taken, so a shorter type needs its padding, as in "END ". The
  // header comes to 4 + 2 + 2 + 4 + 4 + 4 = 20 bytes, with the Size at offset 16.
  std::string out(type, 4);
  TU16(out, major), TU16(out, minor);
  // A negative size selects the data's own length, so a Size of -1 cannot be asked for here; tests
  // that want one overwrite the bytes afterwards.
  TU32(out, id), TU32(out, parent), TU32(out, size < 0 ? int64_t(data.size()) : size);
  return out + data;
}
// An ASCII chunk: header line, then the data lines; Size counts them plus the next line feed.
inline std::string TA(const char* type, const char* version, int id, int parent, const std::string& lines) {
  // The leading line feed ends the header line and is part of the counted data. The last one is
  // popped and added back on return: lines "a\nb\n" give "\na\nb", four bytes, and a Size of 5.
  std::string data = lines.empty() ? "" : "\n" + lines;
  if (!data.empty() && data.back() == '\n') data.pop_back();
  char head[128];
  std::snprintf(head, sizeof head, "%s %s Id %d Parent %d Size %8d", type, version, id, parent,
                int(data.size()) + 1);
  return head + data + "\n";
}
inline std::string BinEnd() { return TB("END ", 1, 0, 0, 0, ""); }
inline std::string AscEnd() { return "END  V1.00 Id 0 Parent 0 Size        0\n"; }

// The material is matched against TsMat::number, not against a chunk id. Bit 8 in flags makes
// BinMesh leave the material out of the record.
struct TsFace {
  std::vector<std::pair<int, int>> corners;  // vertex, texture vertex
  int material = 0;
  int flags = 0;
};
// Each point needs three floats and each uv entry two: AscMesh indexes them directly, while
// BinMesh writes however many there are. A number of 0 stands for a name without a number.
struct TsMesh {
  std::string name;
  int number = 0;
  std::vector<std::vector<float>> points;
  std::vector<std::vector<float>> uv;
  std::vector<TsFace> faces;
  float move[3] = {0, 0, 0};  // the transform's translation
  float centre[3] = {0, 0, 0};
};

// Twelve floats: the centre, then the x, y and z axes as an identity. A test that needs turned
// axes has to write its own twelve in this order.
inline std::string Axes(const float centre[3]) {
  std::string d;
  for (int k = 0; k < 3; ++k) TF(d, centre[k]);
  const float axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (float f : axes) TF(d, f);
  return d;
}
// Three rows of four floats with the translation in the fourth column. The binary form stops
// there, while AscMesh also writes the constant row "0 0 0 1".
inline std::string Transform(const float move[3]) {
  std::string d;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) TF(d, c == 3 ? move[r] : (r == c ? 1.0f : 0.0f));
  return d;
}
// The number comes before the length, and the name has no terminating zero, so the length alone
// tells where the axes begin.
inline std::string NameBytes(const std::string& name, int number, int length = -1) {
  std::string d;
  TU16(d, number);
  TU16(d, length < 0 ? int(name.size()) : length);
  return d + name;
}

// Tests find fields by counting back from the end of this layout, so its order and widths must
// hold. A face takes 1 + 2 + 2 bytes plus 8 for each corner, which is 29 for a triangle.
inline std::string BinMesh(const TsMesh& m, int id, int parent, int minor = 8) {
  std::string d = NameBytes(m.name, m.number) + Axes(m.centre) + Transform(m.move);
  TU32(d, int64_t(m.points.size()));
  for (const auto& p : m.points)
    for (float f : p) TF(d, f);
  TU32(d, int64_t(m.uv.size()));
  for (const auto& p : m.uv)
    for (float f : p) TF(d, f);
  TU32(d, int64_t(m.faces.size()));
  for (const TsFace& f : m.faces) {
    TU8(d, f.flags);
    TU16(d, int(f.corners.size()));
    if (!(f.flags & 8)) TU16(d, f.material);
    for (auto [a, b] : f.corners) TU32(d, a), TU32(d, b);
  }
  return TB("PolH", 0, minor, id, parent, d);
}

// Carries the same values as BinMesh, so that one TsMesh can test both forms. Here the material is
// written even when flag 8 is set.
inline std::string AscMesh(const TsMesh& m, int id, int parent) {
  std::string t;
  char line[256];
  t += m.number ? "Name " + m.name + ", " + std::to_string(m.number) + "\n" : "Name " + m.name + "\n";
  std::snprintf(line, sizeof line, "center %f %f %f\n", m.centre[0], m.centre[1], m.centre[2]);
  t += line;
  t += "x axis 1 0 0\ny axis 0 1 0\nz axis 0 0 1\nTransform\n";
  for (int r = 0; r < 3; ++r) {
    std::snprintf(line, sizeof line, "%d %d %d %f\n", r == 0, r == 1, r == 2, m.move[r]);
    t += line;
  }
  t += "0 0 0 1\n";
  t += "World Vertices " + std::to_string(m.points.size()) + "\n";
  for (const auto& p : m.points) {
    std::snprintf(line, sizeof line, "%f %f %f\n", p[0], p[1], p[2]);
    t += line;
  }
  t += "Texture Vertices " + std::to_string(m.uv.size()) + "\n";
  for (const auto& p : m.uv) {
    std::snprintf(line, sizeof line, "%f %f\n", p[0], p[1]);
    t += line;
  }
  t += "Faces " + std::to_string(m.faces.size()) + "\n";
  for (const TsFace& f : m.faces) {
    std::snprintf(line, sizeof line, "Face verts %d flags %d mat %d\n", int(f.corners.size()), f.flags, f.material);
    t += line;
    // Corners are appended straight to the text instead of going through the 256-byte line buffer,
    // so a face with many corners is not cut off.
    for (auto [a, b] : f.corners) t += "<" + std::to_string(a) + "," + std::to_string(b) + "> ";
    t += "\n";
  }
  return TA("PolH", "V0.08", id, parent, t);
}

// The defaults describe an opaque white material without a texture. Two records that differ only
// in number count as equal when the reader merges materials.
struct TsMat {
  int number = 0;
  float rgb[3] = {1, 1, 1};
  float alpha = 1, ka = 0.1f, ks = 0.5f;
  std::string texture;
  float offset[2] = {0, 0}, repeats[2] = {1, 1};
};

// V0.08 with `fourMore` has four bytes between the floats and the texture.
inline std::string BinMat(const TsMat& m, int id, int parent, int minor = 5, bool fourMore = true) {
  std::string d;
  TU16(d, m.number);
  // These three bytes match "shader: phong  facet: auto90" in AscMat. With the number before them
  // and the eight floats after them, the fixed part is 2 + 3 + 32 = 37 bytes.
  TU8(d, 'p'), TU8(d, 'a'), TU8(d, 90);
  TF(d, m.rgb[0]), TF(d, m.rgb[1]), TF(d, m.rgb[2]), TF(d, m.alpha), TF(d, m.ka), TF(d, m.ks), TF(d, 0), TF(d, 1);
  // fourMore has an effect only when minor is 8; the default minor of 5 ignores it.
  if (minor == 8 && fourMore) TU32(d, 0x7777);
  // The texture record is left out altogether when there is no texture. Otherwise it takes 21
  // bytes plus the name: 2 for the tag, 1, 2 for the length and 16 for four floats.
  if (!m.texture.empty()) {
    d += "t:";
    TU8(d, 0);
    TU16(d, int(m.texture.size()));
    d += m.texture;
    TF(d, m.offset[0]), TF(d, m.offset[1]), TF(d, m.repeats[0]), TF(d, m.repeats[1]);
  }
  return TB("Mat1", 0, minor, id, parent, d);
}

inline std::string AscMat(const TsMat& m, int id, int parent) {
  char t[512];
  std::snprintf(t, sizeof t,
                "mat# %d\nshader: phong  facet: auto90\nrgb %f,%f,%f\nalpha %f  ka %f  ks %f  exp 0  ior 1\n", m.number,
                m.rgb[0], m.rgb[1], m.rgb[2], m.alpha, m.ka, m.ks);
  std::string lines = t;
  if (!m.texture.empty()) {
    std::snprintf(t, sizeof t, "texture: %s\noffset %f,%f  repeats %f,%f  flags 0\n", m.texture.c_str(), m.offset[0],
                  m.offset[1], m.repeats[0], m.repeats[1]);
    lines += t;
  }
  return TA("Mat1", "V0.05", id, parent, lines);
}

// A group holds only a name, axes and a transform. Its members point to it through their parent
// id, so id must be unique in the file.
inline std::string BinGroup(const std::string& name, int id, int parent) {
  const float zero[3] = {0, 0, 0};
  return TB("Grou", 0, 1, id, parent, NameBytes(name, 0) + Axes(zero) + Transform(zero));
}
inline std::string AscGroup(const std::string& name, int id, int parent) {
  return TA("Grou", "V0.01", id, parent,
           "Name " + name + "\ncenter 0 0 0\nx axis 1 0 0\ny axis 0 1 0\nz axis 0 0 1\nTransform\n1 0 0 0\n0 1 0 0\n"
           "0 0 1 0\n0 0 0 1\n");
}

// A unit square of two triangles with mapping.
inline TsMesh TsSquare(const std::string& name, int m0 = 0, int m1 = 0) {
  TsMesh m;
  m.name = name;
  m.points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  m.uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // Both triangles share the diagonal from 0 to 2, so a welded square has 4 vertices, 5 edges and
  // 2 faces. m0 goes to the first triangle and m1 to the second.
  m.faces = {{{{0, 0}, {1, 1}, {2, 2}}, m0}, {{{0, 0}, {2, 2}, {3, 3}}, m1}};
  return m;
}

}  // namespace ts_test

// Sets the two options that the expected names and layer counts depend on; a test that needs
// another value changes it after SetUp and before Read.
class TsTest : public SceneTest {
protected:
  void SetUp() override {
    SceneTest::SetUp();
    core->set.scene.mergeTsInMaterials = 1;
    core->set.out.jointNamesMode = 1;
  }
  // Clears the scene first, so a test can read many files in turn and compare each result on its
  // own.
  void Read(const std::string& bytes, const char* name = "in.cob") {
    Clear();
    rwts->Read_TS_File(Write(name, bytes).c_str());
  }
  // The layer tree as "name(child,child)" in order.
  std::string Tree() {
    // Every root is followed by a space, the last one too, so expected strings end in one, as in
    // "A(B) ".
    std::string out;
    TLayerTree* t = core->Layers().LayersTree();
    for (TLayerTreeNode* n = t ? t->GetFirstNode() : nullptr; n; n = t->GetNextSibling(n)) out += Node(n) + " ";
    return out;
  }
  // Recurses depth first and puts brackets only around existing children, so a leaf is its bare
  // text.
  static std::string Node(TLayerTreeNode* n) {
    std::string s = n->text;
    if (n->children.empty()) return s;
    s += "(";
    for (size_t i = 0; i < n->children.size(); ++i) s += (i ? "," : "") + Node(n->children[i]);
    return s + ")";
  }
};
