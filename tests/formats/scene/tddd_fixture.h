// Building Imagine object files (IFF form TDDD) inside tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tddd_test {

// Appends the low 16 bits, high byte first, as the format wants. Higher bits are dropped, so a
// count of 65537 would be written as 1.
inline void B16(std::string& s, uint32_t v) {
  s.push_back(char((v >> 8) & 0xFF));
  s.push_back(char(v & 0xFF));
}
inline void B32(std::string& s, uint32_t v) {
  for (int k = 3; k >= 0; --k) s.push_back(char((v >> (8 * k)) & 0xFF));
}
// The uint8_t cast keeps bytes of 0x80 and up from being sign-extended into the higher bits. There
// is no bounds check: at + 4 must not pass the end of s.
inline uint32_t Get32(const std::string& s, size_t at) {
  uint32_t u = 0;
  for (int k = 0; k < 4; ++k) u = u << 8 | uint8_t(s[at + k]);
  return u;
}
inline uint16_t Get16(const std::string& s, size_t at) { return uint16_t(uint8_t(s[at]) << 8 | uint8_t(s[at + 1])); }

// A chunk: ID, size (computed unless given), data, pad byte when odd.
inline std::string K(const std::string& id, const std::string& data, int64_t size = -1) {
  std::string out = id;
  // A given size is written as it stands, even where it disagrees with the data, which is how
  // tests declare a chunk running past its file. The pad byte below follows the real data length,
  // not this number.
  B32(out, uint32_t(size < 0 ? data.size() : size_t(size)));
  out += data;
  if (data.size() & 1) out.push_back(0);
  return out;
}
inline std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s.push_back(char(v));
  return s;
}
inline std::string Name(const std::string& n) {
  std::string d = n;
  // Longer names are cut to 18 bytes and shorter ones filled with zeros. A name of 18 or more
  // characters therefore has no terminator.
  d.resize(18, '\0');
  return K("NAME", d);
}
inline std::string Fixed(double x) {
  std::string s;
  // Signed 16.16 fixed point: 1.5 becomes 98304 (0x00018000) and -1 becomes 0xFFFF0000. Going
  // through int32_t first gives negative values their two's complement bits.
  B32(s, uint32_t(int32_t(x * 65536)));
  return s;
}
inline std::string Vec(double x, double y, double z) { return Fixed(x) + Fixed(y) + Fixed(z); }
inline std::string Points(const std::vector<std::vector<double>>& p) {
  std::string d;
  B16(d, uint32_t(p.size()));
  for (const auto& q : p) d += Vec(q[0], q[1], q[2]);
  return K("PNTS", d);
}
inline std::string Edges(const std::vector<std::vector<int>>& e) {
  std::string d;
  B16(d, uint32_t(e.size()));
  for (const auto& q : e) B16(d, uint32_t(q[0])), B16(d, uint32_t(q[1]));
  return K("EDGE", d);
}
inline std::string Iob_Faces(const std::vector<std::vector<int>>& f) {
  std::string d;
  B16(d, uint32_t(f.size()));
  for (const auto& q : f) B16(d, uint32_t(q[0])), B16(d, uint32_t(q[1])), B16(d, uint32_t(q[2]));
  return K("FACE", d);
}
// A zero byte comes before the colour, so red lies at data + 1 and the chunk has an even four
// bytes.
inline std::string Colour(const char* id, int r, int g, int b) { return K(id, Bytes({0, r, g, b})); }
inline std::string List(const char* id, const std::vector<std::vector<int>>& rgb) {
  std::string d;
  B16(d, uint32_t(rgb.size()));
  // Three bytes per entry after the two-byte count, with no leading zero. One entry makes 5 bytes,
  // which K then pads.
  for (const auto& c : rgb) d += Bytes({c[0], c[1], c[2]});
  return K(id, d);
}
// n separate triangles, 2 apart on x: points, edges and faces of their own.
inline std::string Triangles(int n) {
  std::vector<std::vector<double>> p;
  std::vector<std::vector<int>> e, f;
  for (int i = 0; i < n; ++i) {
    p.push_back({2.0 * i, 0, 0}), p.push_back({2.0 * i + 1, 0, 0}), p.push_back({2.0 * i, 1, 0});
    e.push_back({3 * i, 3 * i + 1}), e.push_back({3 * i + 1, 3 * i + 2}), e.push_back({3 * i + 2, 3 * i});
    // A face names edges, not points. The numbers fit because each triangle owns three of both:
    // triangle 1 has points 3 to 5 and edges 3 to 5.
    f.push_back({3 * i, 3 * i + 1, 3 * i + 2});
  }
  return Points(p) + Edges(e) + Iob_Faces(f);
}
inline std::string Desc(const std::vector<std::string>& subs) {
  std::string d;
  for (const auto& s : subs) d += s;
  return K("DESC", d);
}
inline std::string Tobj() { return K("TOBJ", ""); }
// FORM TDDD holding one OBJ chunk with the given object chunks.
inline std::string Iob_File(const std::vector<std::string>& objects) {
  std::string body;
  for (const auto& o : objects) body += o;
  std::string form = "TDDD" + K("OBJ ", body);
  return K("FORM", form);
}
inline std::string Iob_Object(const std::vector<std::string>& subs) { return Desc(subs) + Tobj(); }

// The chunk IDs of a written file's OBJ chunk, in order, with their sizes.
struct Entry {
  std::string id;
  uint32_t size;
};
inline std::vector<Entry> Top_Chunks(const std::string& s) {
  std::vector<Entry> out;
  // The first object chunk lies at 20: FORM and its size (8), TDDD (4), then the OBJ ID and its
  // size (8).
  for (size_t at = 20; at + 8 <= s.size();) {
    const uint32_t size = Get32(s, at + 4);
    out.push_back({s.substr(at, 4), size});
    at += 8 + size + (size & 1);
  }
  return out;
}
// The sub-chunks of the DESC chunk that starts at `at`.
inline std::vector<Entry> Desc_Chunks(const std::string& s, size_t at, std::vector<size_t>* offsets = nullptr) {
  std::vector<Entry> out;
  // The DESC size is taken on trust, so this is for well-formed files, with `at` on a DESC header.
  const size_t end = at + 8 + Get32(s, at + 4);
  for (at += 8; at + 8 <= end;) {
    const uint32_t size = Get32(s, at + 4);
    out.push_back({s.substr(at, 4), size});
    // Offsets count from the start of s and point at the sub-chunk's header; its data begins 8
    // bytes later.
    if (offsets) offsets->push_back(at);
    at += 8 + size + (size & 1);
  }
  return out;
}

}  // namespace tddd_test
