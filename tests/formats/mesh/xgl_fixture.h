// A core with the headless fakes, a scratch folder, and helpers that read an
// XGL text through the format object and look at what it built.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "formats/mesh/rwxgl.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "support/core_file_test.h"
#include "support/fake_ui.h"
#include "ui/my_bitmap.h"

class XglTest : public CoreFileTest {
 protected:
  void SetUp() override {
    CoreFileTest::SetUp();
    ASSERT_NE(rwxgl, nullptr);
  }
  static std::string Deflate(const std::string& text) {
    uLongf size = compressBound(uLong(text.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
             uLong(text.size()));
    out.resize(size);
    return out;
  }
  static std::string Inflate(const std::string& data, bool* ok) {
    z_stream z{};
    inflateInit(&z);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    std::string out;
    char buf[65536];
    int r;
    do {
      z.next_out = reinterpret_cast<Bytef*>(buf);
      z.avail_out = sizeof buf;
      r = inflate(&z, Z_NO_FLUSH);
      out.append(buf, sizeof buf - z.avail_out);
    } while (r == Z_OK);
    *ok = r == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    return out;
  }

  // Reads the text as a file of the given name into the current work area.
  void Read(const std::string& text, const std::string& name = "t.xgl") {
    std::string path = Write(name, text);
    rwxgl->Read_XGL_File(path.c_str());
  }
  std::vector<tag_DXF_DATA*> Chunks() const {
    std::vector<tag_DXF_DATA*> out;
    for (tag_DXF_DATA* c = core->currentModel->firstDXF; c; c = c->next) out.push_back(c);
    return out;
  }
  tag_DXF_LAYER* Layer(const char* name) const {
    for (tag_DXF_LAYER* l = core->currentModel->firstLayer; l; l = l->next)
      if (my_stricmp(l->name, name) == 0) return l;
    return nullptr;
  }
  int Total(int tag_DXF_DATA::*field) const {
    int n = 0;
    for (tag_DXF_DATA* c : Chunks()) n += c->*field;
    return n;
  }
  tag_FVECTOR* Vertex(tag_DXF_DATA* c, int i) const { return Get_Vertex(c->vertexs, i); }
  tag_CONNECT* Face(tag_DXF_DATA* c, int i) const { return Get_Connect(c->faces, i); }
  std::string Messages() const {
    std::string s;
    for (const FakeMessage& m : ui.messages) s += m.title + ": " + m.text + "\n";
    return s;
  }

};

// A MESH of one triangle with the given material reference, as XGL text.
inline std::string XglTriangle(int mat, const char* corners = "0,1,2") {
  int a, b, c;
  std::sscanf(corners, "%d,%d,%d", &a, &b, &c);
  return "<F><MATREF>" + std::to_string(mat) + "</MATREF><FV1><PREF>" + std::to_string(a) + "</PREF></FV1><FV2><PREF>" +
         std::to_string(b) + "</PREF></FV2><FV3><PREF>" + std::to_string(c) + "</PREF></FV3></F>\n";
}
