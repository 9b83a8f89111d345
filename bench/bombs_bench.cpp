// Small files that describe huge models or pictures, made here, each read
// through the converter as a user's run reads it: pictures whose headers
// claim up to 32767 x 32767 pixels (as Bitmap to 3D, as Bitmap to DEM, and
// as the texture of a model written by each writer that copies its
// pictures into its file or beside it; a TIFF with its directory at the
// end among them), text of many letters (VRML and DXF,
// flat and extruded), a VRML extrusion of 3000 x 3000, a KMZ archive of
// pictures that unpack to 500 MB each, a font letter of 3,000 parts, XGL
// and ZGL faces left open, pictures of noise, of many holes and of a
// board traced, faced and extruded as Bitmap to 3D, and small files that
// read as large models written out (near the end). Target: each ends within 10 s and
// under 1 GB, read or refused with its reason, with an address-space limit
// of 4 GB; run them one by one so that each shows its own peak:
//   for c in $(bench_bombs --benchmark_list_tests); do
//     (ulimit -v 4194304; bench_bombs --benchmark_filter="^$c\$"); done
// "read" is 1 when the file was read, the label the refusal's reason, "peak
// MB" the process's resident peak.
#include <benchmark/benchmark.h>
#include <minizip/zip.h>
#include <sys/resource.h>
#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "app/picture_part.h"
#include "app/vexabase.h"
#include "bench_scratch.h"
#include "extrude/rttf.h"
#include "formats/dxf/dxf_settings.h"
#include "formats/kit/output_settings.h"
#include "formats/vrml/vrml_settings.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "model/mystring.h"
#include "render/render_part.h"
#include "tests/support/ttf_fixture.h"
#include "ui/my_bitmap.h"

namespace {
using Bytes = std::string;

std::string Put(const std::string& name, const Bytes& bytes) {
  const std::string path = bench_scratch::Folder() + "/" + name;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return path;
}
void Be(Bytes& b, uint32_t v, int n) {
  for (int i = n - 1; i >= 0; --i) b += char(v >> (8 * i));
}
void Le(Bytes& b, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) b += char(v >> (8 * i));
}
// `rows` rows of `row` zero bytes each, deflated.
Bytes Deflated_Zeros(size_t row, size_t rows, bool filterByte) {
  z_stream z{};
  deflateInit(&z, 9);
  Bytes line(row + (filterByte ? 1 : 0), '\0'), out;
  char buffer[1 << 16];
  for (size_t r = 0; r <= rows; ++r) {
    z.next_in = reinterpret_cast<Bytef*>(line.data());
    z.avail_in = r < rows ? uInt(line.size()) : 0;
    const int flush = r < rows ? Z_NO_FLUSH : Z_FINISH;
    do {
      z.next_out = reinterpret_cast<Bytef*>(buffer);
      z.avail_out = sizeof buffer;
      deflate(&z, flush);
      out.append(buffer, sizeof buffer - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  return out;
}

Bytes Png_Chunk(const char* type, const Bytes& data) {
  Bytes b;
  Be(b, uint32_t(data.size()), 4);
  const Bytes body = type + data;
  b += body;
  Be(b, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))), 4);
  return b;
}
// A grey PNG of side x side zero pixels.
Bytes Png(uint32_t side, bool withData) {
  Bytes ihdr;
  Be(ihdr, side, 4), Be(ihdr, side, 4);
  ihdr += std::string("\x08\x00\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1A\n", 8) + Png_Chunk("IHDR", ihdr) +
         Png_Chunk("IDAT", withData ? Deflated_Zeros(side, side, true) : Bytes()) + Png_Chunk("IEND", "");
}
// An 8-plane IFF of side x side whose body ends at once.
Bytes Iff(uint16_t side) {
  Bytes bmhd;
  Be(bmhd, side, 2), Be(bmhd, side, 2), Be(bmhd, 0, 4);
  bmhd += std::string("\x08\x00\x01\x00", 4);
  Be(bmhd, 0, 2);
  bmhd += std::string("\x0A\x0B", 2);
  Be(bmhd, side, 2), Be(bmhd, side, 2);
  Bytes form = "ILBMBMHD";
  Be(form, 20, 4);
  form += bmhd + "CMAP";
  Be(form, 768, 4);
  form += Bytes(768, '\0') + "BODY";
  Be(form, 10000, 4);
  for (int i = 0; i < 5000; ++i) form += std::string("\x81\x00", 2);
  Bytes b = "FORM";
  Be(b, uint32_t(form.size()), 4);
  return b + form;
}
// A GIF of side x side pixels of index 0, its codes held at 9 bits.
Bytes Gif(uint16_t side) {
  Bytes codes;
  uint32_t acc = 0;
  int bits = 0;
  auto emit = [&](uint32_t code) {
    acc |= code << bits;
    for (bits += 9; bits >= 8; bits -= 8, acc >>= 8) codes += char(acc & 0xFF);
  };
  uint64_t left = uint64_t(side) * side;
  emit(256);
  while (left > 0) {
    uint32_t next = 258, code = 0;
    for (uint64_t length = 1; left > 0 && next < 500; ++length) {
      if (length > left) {
        // The rest one code at a time after a clear: each adds a table entry,
        // and the table must stay within 9-bit codes.
        if (length > 1) emit(256);
        for (; left > 0; --left) emit(0);
        break;
      }
      emit(code);
      left -= length;
      code = next++;
    }
    if (left > 0) emit(256);
  }
  emit(257);
  if (bits) codes += char(acc & 0xFF);
  Bytes b = "GIF89a";
  Le(b, side, 2), Le(b, side, 2);
  b += std::string("\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF,", 10);
  Le(b, 0, 4), Le(b, side, 2), Le(b, side, 2);
  b += std::string("\x00\x08", 2);
  for (size_t i = 0; i < codes.size(); i += 255) {
    const Bytes block = codes.substr(i, 255);
    b += char(block.size()) + block;
  }
  return b + std::string("\x00;", 2);
}
// A grey TIFF of side x side zero pixels in one deflated strip; its
// directory before the strip, or after it as libtiff writes it.
Bytes Tiff(uint32_t side, bool directoryAtEnd) {
  const Bytes data = Deflated_Zeros(side, side, false);
  const uint32_t directory = directoryAtEnd ? uint32_t(8 + data.size()) : 8, strip = directoryAtEnd ? 8 : 122;
  const uint32_t entries[][3] = {{256, 4, side}, {257, 4, side}, {258, 3, 8},    {259, 3, 8},
                                 {262, 3, 1},    {273, 4, strip}, {277, 3, 1}, {278, 4, side},
                                 {279, 4, uint32_t(data.size())}};
  Bytes b = std::string("II*\0", 4), ifd;
  Le(b, directory, 4);
  Le(ifd, 9, 2);
  for (const auto& e : entries) {
    Le(ifd, e[0], 2), Le(ifd, e[1], 2), Le(ifd, 1, 4), Le(ifd, e[2], e[1] == 3 ? 2 : 4);
    if (e[1] == 3) Le(ifd, 0, 2);
  }
  Le(ifd, 0, 4);
  return directoryAtEnd ? b + data + ifd : b + ifd + data;
}

void Report(benchmark::State& state, int result, const std::string& error) {
  rusage use{};
  ::getrusage(RUSAGE_SELF, &use);
  state.counters["read"] = result == 0 ? 1 : 0;
  state.counters["peak MB"] = double(use.ru_maxrss) / 1024;
  state.SetLabel(error.substr(0, 160));
}

// One conversion of `path` in a fresh core set up by `settings`.
template <class Settings>
void Convert(benchmark::State& state, const std::string& path, const char* output, int type, int inputType,
             Settings settings) {
  int result = 0;
  std::string totals, error;
  for (auto _ : state) {
    auto* core = new TVexaBase;
    settings(*core);
    result = Vexa_Convert(*core, path.c_str(), output, type, &totals, &error, inputType);
    core->Close_vexabase();
    delete core;
    vexa = nullptr;
  }
  Report(state, result, error);
}
void Plain(TVexaBase&) {}

// The pictures: an 8-plane IFF of 32767 x 32767 and one of 19000 x 19000
// (whose true-colour form passes the limit a picture may hold), a grey PNG
// of 10000 x 10000, a GIF and a TIFF of 16000 x 16000, and a TIFF of
// 11000 x 11000 with its directory at the end, past the first bytes a
// header is looked for in (its picture alone fits a read of 1 GB).
enum { kIff, kIff19000, kPng, kGif, kTiff, kTiffDirectoryAtEnd };
std::string Bomb_Picture(int kind) {
  static const char* const kNames[] = {"bomb.iff", "bomb19000.iff", "bomb.png", "bomb.gif", "bomb.tif", "bombend.tif"};
  const Bytes bytes = kind == kIff        ? Iff(32767)
                      : kind == kIff19000 ? Iff(19000)
                      : kind == kPng      ? Png(10000, true)
                      : kind == kGif      ? Gif(16000)
                                          : kind == kTiff    ? Tiff(16000, false)
                                          : Tiff(11000, true);
  return Put(kNames[kind], bytes);
}

// Each picture as Bitmap to 3D (use 0) and Bitmap to DEM (use 1) read it.
void BM_Picture(benchmark::State& state) {
  const std::string picture = Bomb_Picture(int(state.range(0)));
  Convert(state, picture, "-", 0, state.range(1) == 0 ? kInBitmapTo3d : kInBitmapToDem, Plain);
}

// Each picture as the texture of a one-triangle model, written by each
// writer that copies pictures: into an XGL file as digits, into VRML 1 and
// VRML 2 worlds ("Embed Textures"), into binary and text 3D Metafiles, as the
// JPEG beside a Viewpoint scene, into a KMZ archive, as the preview of a
// Modo clip-map object (which reads its picture again beside the clip map's
// own copy), and into a ZGL file as deflated digits.
const struct {
  int type;
  const char* name;
} kTextureWriters[] = {{kOutXgl, "xgl"},        {kOutVrml1, "wrl"},     {kOutVrml2, "wrl"}, {kOut3dmf, "3dmf"},
                       {kOut3dmfAscii, "3dmf"}, {kOutViewpoint, "mtx"}, {kOutKmz, "kmz"},   {kOutModo, "lxl"},
                       {kOutZgl, "zgl"}};
void BM_Texture(benchmark::State& state) {
  const std::string picture = Bomb_Picture(int(state.range(0)));
  const auto& writer = kTextureWriters[state.range(1)];
  const std::string name = picture.substr(picture.rfind('/') + 1);
  Put("bomb.mtl", "newmtl skin\nmap_Kd " + name + "\n");
  const std::string obj = Put("textured.obj", "mtllib bomb.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n"
                                              "usemtl skin\nf 1/1 2/2 3/3\n");
  const std::string out = bench_scratch::Folder() + "/textured." + writer.name;
  // A Viewpoint scene's picture beside it is kept when it is there already.
  const std::string beside = bench_scratch::Folder() + "/" + name.substr(0, name.rfind('.')) + ".jpg";
  std::remove(beside.c_str());
  const bool preview = writer.type == kOutModo;
  TMy_Bitmap held(1);
  Convert(state, obj, out.c_str(), writer.type, -1, [&](TVexaBase& v) {
    v.set.out.embedTextures = 1;
    if (!preview) return;
    // As Make Clip Map Object leaves it: the picture read and held.
    v.Io().clipMapSaving = 1;
    my_strcpy(v.Render().clipMapTextureFile, sizeof v.Render().clipMapTextureFile, picture.c_str());
    v.Pictures().Read_Bitmap(picture.c_str(), &held);
  });
  std::remove(out.c_str());
  std::remove(beside.c_str());
}

// Text of `strings` strings of `letters` letters each.
Bytes Vrml_Text(int strings, int letters) {
  Bytes text = "#VRML V2.0 utf8\nShape { geometry Text { string [";
  for (int i = 0; i < strings; ++i) text += "\"" + Bytes(size_t(letters), 'W') + "\" ";
  return text + "] } }\n";
}
void BM_VrmlText5000StringsFlat(benchmark::State& state) {
  Convert(state, Put("text.wrl", Vrml_Text(5000, 16)), "-", 0, -1, [](TVexaBase& v) { v.set.vrml.vrmlTextMode = 1; });
}
void BM_VrmlText5000StringsExtruded(benchmark::State& state) {
  Convert(state, Put("text.wrl", Vrml_Text(5000, 16)), "-", 0, -1, [](TVexaBase& v) { v.set.vrml.vrmlTextMode = 2; });
}
void BM_VrmlOneStringOf100000Extruded(benchmark::State& state) {
  Convert(state, Put("string.wrl", Vrml_Text(1, 100000)), "-", 0, -1, [](TVexaBase& v) { v.set.vrml.vrmlTextMode = 2; });
}
void BM_DxfText400Of248Flat(benchmark::State& state) {
  Bytes dxf = "0\nSECTION\n2\nENTITIES\n";
  for (int i = 0; i < 400; ++i)
    dxf += "0\nTEXT\n8\n0\n10\n0\n20\n" + std::to_string(i) + "\n30\n0\n40\n1\n1\n" + Bytes(248, 'W') + "\n";
  Convert(state, Put("text.dxf", dxf + "0\nENDSEC\n0\nEOF\n"), "-", 0, -1, [](TVexaBase& v) { v.set.dxf.dxfTextMode = 1; });
}
void BM_VrmlExtrusion3000By3000(benchmark::State& state) {
  Bytes wrl = "#VRML V2.0 utf8\nShape { geometry Extrusion { crossSection [";
  for (int i = 0; i < 3000; ++i) wrl += std::to_string(i % 7) + " " + std::to_string(i % 5) + " ";
  wrl += "] spine [";
  for (int i = 0; i < 3000; ++i) wrl += "0 " + std::to_string(i) + " 0 ";
  Convert(state, Put("extrusion.wrl", wrl + "] } }\n"), "-", 0, -1, Plain);
}
// A KMZ of a small model and `range(0)` PNG-headed entries of 500 MB each.
void BM_KmzPicturesOf500MB(benchmark::State& state) {
  const std::string path = bench_scratch::Folder() + "/pictures.kmz";
  zipFile z = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  auto add = [&](const std::string& name, const Bytes& head, size_t zeros) {
    zip_fileinfo info{};
    zipOpenNewFileInZip(z, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1);
    zipWriteInFileInZip(z, head.data(), unsigned(head.size()));
    const Bytes block(1 << 20, '\0');
    for (size_t n = 0; n < zeros; n += block.size()) zipWriteInFileInZip(z, block.data(), unsigned(block.size()));
    zipCloseFileInZip(z);
  };
  for (int i = 0; i < int(state.range(0)); ++i) add("p" + std::to_string(i) + ".png", Png(16, false), size_t(500) << 20);
  add("m.dae",
      "<?xml version=\"1.0\"?><COLLADA version=\"1.4.1\"><library_geometries><geometry id=\"g\"><mesh><source "
      "id=\"p\"><float_array id=\"a\" count=\"9\">0 0 0 1 0 0 0 1 0</float_array><technique_common><accessor "
      "source=\"#a\" count=\"3\" stride=\"3\"/></technique_common></source><vertices id=\"v\"><input semantic="
      "\"POSITION\" source=\"#p\"/></vertices><triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#v\" "
      "offset=\"0\"/><p>0 1 2</p></triangles></mesh></geometry></library_geometries><library_visual_scenes>"
      "<visual_scene id=\"s\"><node><instance_geometry url=\"#g\"/></node></visual_scene></library_visual_scenes>"
      "<scene><instance_visual_scene url=\"#s\"/></scene></COLLADA>",
      0);
  zipClose(z, nullptr);
  Convert(state, path, "-", 0, -1, Plain);
}
// A letter of a small font whose glyph names 3,000 components, built as
// New Text builds it, joined and faced.
void BM_FontGlyphOf3000Components(benchmark::State& state) {
  const TtfFixture font = Ttf_Fixture(0, 3000);
  Put("fixture.ttf", Bytes(font.bytes.begin(), font.bytes.end()));
  bool read = false;
  std::string error;
  for (auto _ : state) {
    auto* core = new TVexaBase;
    core->quietMode = 1;
    core->fontFolders = new tag_MY_FILE_PATH{};
    std::snprintf(core->fontFolders->path, sizeof core->fontFolders->path, "%s/", bench_scratch::Folder().c_str());
    rttf->text.FontName = "Fixture Sans";
    rttf->text.TextEdit = "B";
    rttf->text.Join = rttf->text.Face = 1;
    read = rttf->Read_TTF_File();
    error = read ? "" : rttf->lastMessage.empty() ? core->quietMessage : rttf->lastMessage;
    core->Close_vexabase();
    delete core;
    vexa = nullptr;
  }
  Report(state, read ? 0 : 1, error);
}

// ---- XGL and ZGL elements left open --------------------------------------------------------
// A mesh of a material and eight points, then `<F><FV><PREF>1</PREF></FV>`
// N times, never closed: every open face once made the faces around it read
// the rest of the text again. Read time should grow as N (N log N at most):
//   bench_bombs --benchmark_filter=Xgl
Bytes Xgl_Open_Faces(int n) {
  Bytes text =
      "<WORLD>\n<BACKGROUND><BACKCOLOR>1.0,1.0,1.0</BACKCOLOR></BACKGROUND>\n<MESH ID=\"0\">\n<MAT ID=\"0\">"
      "<AMB>0,1,0</AMB><DIFF>0,1,0</DIFF><SPEC>1,1,1</SPEC><SHINE>64.0</SHINE><ALPHA>1.0</ALPHA></MAT>\n";
  for (int i = 0; i < 8; ++i)
    text += "<P ID=\"" + std::to_string(i) + "\">" + std::to_string(i & 1) + "," + std::to_string((i >> 1) & 1) +
            "," + std::to_string(i >> 2) + "</P>\n";
  for (int i = 0; i < n; ++i) text += "<F><FV><PREF>1</PREF></FV>";
  return text;
}
Bytes Deflated(const Bytes& text) {
  uLongf size = compressBound(uLong(text.size()));
  Bytes out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
            uLong(text.size()), 9);
  out.resize(size);
  return out;
}
void BM_XglOpenFaces(benchmark::State& state) {
  const int n = int(state.range(0));
  const bool zgl = state.range(1) != 0;
  const Bytes text = Xgl_Open_Faces(n);
  const std::string path = zgl ? Put("open.zgl", Deflated(text)) : Put("open.xgl", text);
  state.counters["file KB"] = double(zgl ? Deflated(text).size() : text.size()) / 1024;
  Convert(state, path, "-", 0, -1, Plain);
}
// ---- end of the XGL and ZGL cases ----------------------------------------------------------

// ---- Bitmap to 3D of noise ------------------------------------------------------------------
// An 8-bit grey BMP of side x side pixels, pixel (row, column) of grey
// level `grey(row, column)`.
template <class Grey>
Bytes Grey_Bmp(uint32_t side, Grey grey) {
  const uint32_t stride = (side + 3) / 4 * 4;
  Bytes bmp = "BM";
  Le(bmp, 1078 + stride * side, 4), Le(bmp, 0, 4), Le(bmp, 1078, 4), Le(bmp, 40, 4);
  Le(bmp, side, 4), Le(bmp, side, 4), Le(bmp, 1, 2), Le(bmp, 8, 2);
  for (int i = 0; i < 5; ++i) Le(bmp, 0, 4);
  Le(bmp, 256, 4), Le(bmp, 0, 4);
  for (uint32_t i = 0; i < 256; ++i) Le(bmp, i * 0x010101u, 4);
  for (uint32_t r = 0; r < side; ++r)
    for (uint32_t c = 0; c < stride; ++c) bmp += char(c < side ? grey(r, c) : 0);
  return bmp;
}
// Nearly every pixel a region of its own, traced, faced and extruded with
// the stored settings: its outlines' faces and sides were not weighed, and
// a 1000 x 1000 picture took 2 GB under a budget of 1 GB. Refused with the
// whole conversion's need while it is traced, or made within the budget.
void BM_NoisePictureTo3d(benchmark::State& state) {
  uint32_t seed = 7;
  const Bytes bmp = Grey_Bmp(uint32_t(state.range(0)), [&](uint32_t, uint32_t) {
    return (seed = seed * 1664525u + 1013904223u) >> 24;
  });
  Convert(state, Put("noise.bmp", bmp), "-", 0, kInBitmapTo3d, Plain);
}
// One white region with a black pixel every 10 pixels (10,000 holes at a
// side of 1000, 40,000 at 2000), or a board of one-pixel squares, whose
// holes each touch others at their corners: each hole joined worked
// through the whole grown outline again, and 40,000 holes took minutes.
// Target: each within 5 s.
void BM_HolesPictureTo3d(benchmark::State& state) {
  const bool board = state.range(1) != 0;
  const Bytes bmp = Grey_Bmp(uint32_t(state.range(0)), [&](uint32_t r, uint32_t c) {
    return board ? (r + c) % 2 ? 255 : 0 : r % 10 == 5 && c % 10 == 5 ? 0 : 255;
  });
  Convert(state, Put(board ? "board.bmp" : "holes.bmp", bmp), "-", 0, kInBitmapTo3d, Plain);
}
// ---- end of the Bitmap to 3D case -----------------------------------------------------------

// ---- GTOPO30 headers over sparse files -----------------------------------------------------
// A ".hdr" beside a sparse file of 16-bit samples (a few KB on disk) as a
// GTOPO30 tile: 40000 x 40000 (3.2 GB) is refused from the header and the
// file's size before anything is held (target: within 0.1 s); a standard
// tile of 6000 x 4800 (57.6 MB) is read whole.
void BM_Gtopo30SparseHeader(benchmark::State& state) {
  const int64_t rows = state.range(0), columns = state.range(1);
  const std::string path = Put("sparse.dem", "");
  std::filesystem::resize_file(path, uintmax_t(rows * columns * 2));
  Put("sparse.hdr", "BYTEORDER M\nLAYOUT BIL\nNROWS " + std::to_string(rows) + "\nNCOLS " + std::to_string(columns) +
                        "\nNBITS 16\n");
  Convert(state, path, "-", 0, kInGtopo30, Plain);
}
// ---- end of the GTOPO30 cases --------------------------------------------------------------

// ---- writers of small files that read as large models -------------------------------------
// A 25 KB VRML extrusion of 1650 x 1650 (5.4 M faces), written as trueSpace
// text, whose one object passes what its chunk's size field holds, and as
// KMZ, whose lists of corner normals pass the read budget beside the model:
// each writer once made all of it (1.3 and 1.7 GB) before giving up; both
// are refused before it is made.
void BM_VrmlExtrusion1650Written(benchmark::State& state) {
  Bytes wrl = "#VRML V2.0 utf8\nShape { geometry Extrusion { crossSection [";
  for (int i = 0; i < 1650; ++i) wrl += std::to_string(i) + " " + std::to_string(i * i % 97) + " ";
  wrl += "] spine [";
  for (int i = 0; i < 1650; ++i) wrl += "0 " + std::to_string(i) + " 0 ";
  const int type = state.range(0) == 0 ? kOutTrueSpaceAscii : kOutKmz;
  const std::string out = bench_scratch::Folder() + (type == kOutKmz ? "/extrusion.kmz" : "/extrusion.cob");
  Convert(state, Put("extrusion1650.wrl", wrl + "] } }\n"), out.c_str(), type, -1, Plain);
  std::remove(out.c_str());
}
// A 22 KB VRML extrusion of 600 x 600 (720,000 faces, 190 MB of XGL text),
// written as XGL and as ZGL: the ZGL within twice the XGL's time (at zlib's
// highest level it took five).
void BM_VrmlExtrusion600AsXglAndZgl(benchmark::State& state) {
  Bytes wrl = "#VRML V2.0 utf8\nShape { geometry Extrusion { crossSection [";
  for (int i = 0; i <= 600; ++i) {
    const double a = 6.283185307179586 * i / 600;
    wrl += std::to_string(std::cos(a) * (1 + 0.1 * std::sin(7 * a))) + " " + std::to_string(std::sin(a)) + " ";
  }
  wrl += "] spine [";
  for (int i = 0; i < 600; ++i)
    wrl += std::to_string(3 * std::cos(i * 0.05)) + " " + std::to_string(i * 0.02) + " " +
           std::to_string(3 * std::sin(i * 0.05)) + " ";
  const int type = state.range(0) == 0 ? kOutXgl : kOutZgl;
  const std::string out = bench_scratch::Folder() + (type == kOutZgl ? "/extrusion.zgl" : "/extrusion.xgl");
  Convert(state, Put("extrusion600.wrl", wrl + "] creaseAngle 0.5 } }\n"), out.c_str(), type, -1, Plain);
  std::remove(out.c_str());
}
// A 2.6 KB COLLADA file whose nodes instance each other twice a level, 15
// levels deep: 32,768 layers of one triangle. Written by the writers that
// walked every chunk for every layer (binary STL took minutes); target: each
// within a few seconds.
const struct {
  int type;
  const char* name;
} kLayerWriters[] = {{kOutStlBinary, "stl"}, {kOutStlAscii, "stl"}, {kOutObj, "obj"}, {kOutTrueSpace, "cob"},
                     {kOutTrueSpaceAscii, "coa"}};
void BM_ColladaOf32768LayersWritten(benchmark::State& state) {
  Bytes nodes = "<node id=\"n0\"><instance_geometry url=\"#g\"/></node>";
  for (int k = 1; k <= 15; ++k) {
    const std::string below = "#n" + std::to_string(k - 1);
    nodes += "<node id=\"n" + std::to_string(k) + "\"><node><instance_node url=\"" + below +
             "\"/></node><node><translate>1 0 0</translate><instance_node url=\"" + below + "\"/></node></node>";
  }
  const Bytes dae =
      "<?xml version=\"1.0\"?><COLLADA version=\"1.4.1\"><library_geometries><geometry id=\"g\"><mesh><source "
      "id=\"p\"><float_array id=\"a\" count=\"9\">0 0 0 1 0 0 0 1 0</float_array><technique_common><accessor "
      "source=\"#a\" count=\"3\" stride=\"3\"/></technique_common></source><vertices id=\"v\"><input semantic="
      "\"POSITION\" source=\"#p\"/></vertices><triangles count=\"1\"><input semantic=\"VERTEX\" source=\"#v\" "
      "offset=\"0\"/><p>0 1 2</p></triangles></mesh></geometry></library_geometries><library_nodes>" +
      nodes +
      "</library_nodes><library_visual_scenes><visual_scene id=\"s\"><node><instance_node url=\"#n15\"/></node>"
      "</visual_scene></library_visual_scenes><scene><instance_visual_scene url=\"#s\"/></scene></COLLADA>";
  const auto& writer = kLayerWriters[state.range(0)];
  const std::string out = bench_scratch::Folder() + "/layers." + writer.name;
  Convert(state, Put("layers.dae", dae), out.c_str(), writer.type, -1, Plain);
  std::remove(out.c_str());
}
// ---- end of the writers' cases -------------------------------------------------------------
}  // namespace

#define VEXA_BOMB(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->Iterations(1)
VEXA_BOMB(BM_Picture)
    ->ArgNames({"picture", "use"})
    ->ArgsProduct({{kIff, kIff19000, kPng, kGif, kTiff, kTiffDirectoryAtEnd}, {0, 1}});
VEXA_BOMB(BM_Texture)
    ->ArgNames({"picture", "writer"})
    ->ArgsProduct({{kIff, kIff19000, kPng, kGif, kTiff, kTiffDirectoryAtEnd}, {0, 1, 2, 3, 4, 5, 6, 7, 8}});
VEXA_BOMB(BM_VrmlText5000StringsFlat);
VEXA_BOMB(BM_VrmlText5000StringsExtruded);
VEXA_BOMB(BM_VrmlOneStringOf100000Extruded);
VEXA_BOMB(BM_DxfText400Of248Flat);
VEXA_BOMB(BM_VrmlExtrusion3000By3000);
VEXA_BOMB(BM_KmzPicturesOf500MB)->ArgName("entries")->Arg(4)->Arg(12);
VEXA_BOMB(BM_FontGlyphOf3000Components);
VEXA_BOMB(BM_XglOpenFaces)->ArgNames({"N", "zgl"})->ArgsProduct({{1000, 2000, 4000, 8000, 20000, 50000}, {0, 1}});
VEXA_BOMB(BM_NoisePictureTo3d)->ArgName("side")->Arg(1000)->Arg(2000);
VEXA_BOMB(BM_HolesPictureTo3d)->ArgNames({"side", "board"})->Args({1000, 0})->Args({2000, 0})->Args({1000, 1});
VEXA_BOMB(BM_VrmlExtrusion1650Written)->ArgName("kmz")->Arg(0)->Arg(1);
VEXA_BOMB(BM_VrmlExtrusion600AsXglAndZgl)->ArgName("zgl")->Arg(0)->Arg(1);
VEXA_BOMB(BM_ColladaOf32768LayersWritten)->ArgName("writer")->DenseRange(0, 4);
VEXA_BOMB(BM_Gtopo30SparseHeader)->ArgNames({"rows", "columns"})->Args({40000, 40000})->Args({6000, 4800});

int main(int argc, char** argv) { return bench_scratch::Run_All(argc, argv); }
