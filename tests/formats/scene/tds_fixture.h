// Building 3D Studio chunk files inside tests, and reading them back.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "formats/kit/output_settings.h"
#include "formats/scene/rw3ds.h"
#include "formats/scene/scene_settings.h"
#include "scene_fixture.h"

namespace tds_test {

// Builds 3D Studio files as byte strings from the inside out: small appenders put values low byte
// first, C wraps a body in an id and a length, and the shape helpers nest C calls up to File,
// which makes the outer chunk. TdsTest sets the scene options to known values, writes such a
// string to disk and has rw3ds read it into the core's model, which the tests then inspect.
inline void U16(std::string& s, uint32_t v) {
  s.push_back(char(v & 0xFF));
  s.push_back(char((v >> 8) & 0xFF));
}
inline void U32(std::string& s, uint32_t v) {
  for (int k = 0; k < 4; ++k) s.push_back(char((v >> (8 * k)) & 0xFF));
}
inline void F(std::string& s, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  U32(s, u);
}
// The zero byte becomes part of the string, so sizes taken later count it: "RED" gives 4 bytes.
inline std::string Str(const std::string& text) { return text + std::string(1, '\0'); }

// A chunk: its data, then its sub-chunks; the length is computed unless given.
inline std::string C(uint16_t id, const std::string& data, const std::vector<std::string>& subs = {},
                     int64_t length = -1) {
  // Sub-chunks arrive as finished bytes, so their own lengths are already fixed when the parent's
  // is computed.
  std::string body = data;
  for (const std::string& s : subs) body += s;
  std::string out;
  U16(out, id);
  // The length counts the 6 bytes of header as well. Two bytes of data make a chunk of length 8,
  // and a parent holding just that chunk has length 14. A given length, 0 included, is written as
  // it stands, which lets a test make a broken chunk.
  U32(out, uint32_t(length < 0 ? int64_t(body.size() + 6) : length));
  return out + body;
}

inline std::string Vertices(const std::vector<std::vector<float>>& points) {
  std::string d;
  U16(d, uint32_t(points.size()));
  for (const auto& p : points)
    for (float f : p) F(d, f);
  return C(0x4110, d);
}
inline std::string Mapping(const std::vector<std::vector<float>>& uv) {
  std::string d;
  U16(d, uint32_t(uv.size()));
  for (const auto& p : uv)
    for (float f : p) F(d, f);
  return C(0x4140, d);
}
struct Group {
  std::string material;
  std::vector<int> faces;
};
inline std::string Faces(const std::vector<std::vector<int>>& abc, const std::vector<Group>& groups = {}) {
  std::string d;
  U16(d, uint32_t(abc.size()));
  for (const auto& f : abc) {
    for (int i : f) U16(d, uint32_t(i));
    // A face record is four 16-bit values, 8 bytes in all; Walk in the writer tests steps over the
    // list by that size.
    U16(d, 7);
  }
  std::vector<std::string> subs;
  for (const Group& g : groups) {
    std::string gd = Str(g.material);
    U16(gd, uint32_t(g.faces.size()));
    for (int i : g.faces) U16(gd, uint32_t(i));
    subs.push_back(C(0x4130, gd));
  }
  return C(0x4120, d, subs);
}
inline std::string Object(const std::string& name, const std::vector<std::string>& meshParts) {
  return C(0x4000, Str(name), {C(0x4100, "", meshParts)});
}
inline std::string Colour24(uint16_t id, int r, int g, int b) {
  std::string d;
  d.push_back(char(r)), d.push_back(char(g)), d.push_back(char(b));
  return C(id, "", {C(0x0011, d)});
}
inline std::string Percent(uint16_t id, int hundredths) {
  std::string d;
  // A negative value goes out in two's complement: -40 is stored as 0xFFD8.
  U16(d, uint32_t(uint16_t(int16_t(hundredths))));
  return C(id, "", {C(0x0030, d)});
}
inline std::string Map(uint16_t id, const std::string& file) {
  std::string d;
  U16(d, 100);
  return C(id, "", {C(0x0030, d), C(0xA300, Str(file))});
}
inline std::string Material(const std::string& name, const std::vector<std::string>& props = {}) {
  std::vector<std::string> subs{C(0xA000, Str(name))};
  subs.insert(subs.end(), props.begin(), props.end());
  return C(0xAFFF, "", subs);
}
inline std::string File(const std::vector<std::string>& editor, const std::vector<std::string>& rest = {}) {
  std::vector<std::string> subs{C(0x3D3D, "", editor)};
  subs.insert(subs.end(), rest.begin(), rest.end());
  return C(0x4D4D, "", subs);
}

// A unit square of two faces.
inline std::string Square(const std::string& name, const std::vector<Group>& groups = {},
                          const std::vector<std::string>& extra = {}) {
  std::vector<std::string> parts{Vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}})};
  parts.insert(parts.end(), extra.begin(), extra.end());
  // The faces share the diagonal from corner 0 to corner 2, so a welded square has 4 vertices and
  // 5 edges. The extra parts, such as a mapping list, stand between the vertices and the faces.
  parts.push_back(Faces({{0, 1, 2}, {0, 2, 3}}, groups));
  return Object(name, parts);
}

}  // namespace tds_test

class TdsTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    core->set.scene.use3dsKeyFrame = 1;
    core->set.out.jointNamesMode = 0;
    core->set.out.uvOut = 1;
    core->set.out.avatarOut = 0;
    core->set.out.hierarchyOutput = 0;
  }
  void Read(const std::string& bytes, const char* name = "in.3ds") {
    // Tests read several files in a row and count faces, so the model before must not add to the
    // next one.
    Clear();
    rw3ds->Read_3DS_File(Write(name, bytes).c_str());
  }
};
