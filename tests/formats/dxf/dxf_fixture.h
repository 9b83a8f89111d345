// A DXF test: drawings written from (code, value) pairs and read into a
// cleared work area.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "formats/dxf/rwdxf.h"
#include "mesh_fixture.h"
#include "model/storage_part.h"

namespace {
// A DXF text from (code, value) pairs.
std::string Dxf(const std::vector<std::pair<int, std::string>>& groups) {
  std::string s;
  for (const auto& g : groups) s += std::to_string(g.first) + "\n" + g.second + "\n";
  return s;
}
// A text with its carriage returns taken out.
inline std::string Lf(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
  return s;
}
// How often `what` occurs in `text`.
inline int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}
std::string Entities(const std::string& body) { return "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n"; }
// A triangle repeats its third corner as its fourth.
std::string Face3(const char* layer, bool quad) {
  return Dxf({{0, "3DFACE"}, {8, layer}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "1"}, {21, "0"}, {31, "0"},
              {12, "1"}, {22, "1"}, {32, "0"}, {13, quad ? "0" : "1"}, {23, "1"}, {33, "0"}});
}
std::string Line(const char* layer, const char* extra = "") {
  return Dxf({{0, "LINE"}, {8, layer}, {10, "0"}, {20, "0"}, {30, "1"}, {11, "1"}, {21, "0"}, {31, "2"}}) + extra;
}

class DxfTest : public MeshTest {
 protected:
  int Read(const std::string& text, const char* name = "a.dxf") {
    core->Storage().Free_All_Blocks();
    Clear();
    core->errorCount = 0;
    rwdxf->Read_DXF_File(Write(name, text).c_str());
    return core->errorCount;
  }
};
}  // namespace
