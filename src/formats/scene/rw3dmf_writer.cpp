// 3D Metafile writing, text or big-endian binary: per visible layer a display
// group with its backfacing style, its texture shader and one geometry
// container (Mesh, TriMesh, or a Triangle or Polygon per face) holding the
// vertex attributes and the material; then Line objects and the table of
// contents. A binary object is built in memory and its size set when it
// closes, so the file goes out front to back.
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/picture_part.h"
#include "app/vexabase.h"
#include "formats/kit/layer_chunks.h"
#include "formats/kit/line_writer.h"
#include "formats/kit/mesh_common.h"
#include "formats/kit/output_settings.h"
#include "formats/scene/rw3dmf.h"
#include "formats/kit/grid_walk.h"
#include "formats/kit/terrain_formats_part.h"
#include "formats/scene/scene_settings.h"
#include "geometry/flat_normal.h"
#include "io/byte_writer.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "textures/pictures.h"
#include "textures/texture_types.h"
#include "textures/textures_part.h"
#include "ui/my_bitmap.h"

namespace {

// The values match the tdmfGeometryType setting, 0 to 3, which Write_3DMF_File copies into
// Writer::form, so their order must not change. kFormTriangles and kFormQuads both go through
// Triangles().
enum Form { kFormMesh, kFormTriangles, kFormQuads, kFormTriMesh };

// Chunks this turns down get no mesh; those with edges and vertices but no faces are picked up by
// Edges() instead.
bool Is_Mesh_Chunk(const tag_DXF_DATA* c) { return c->vertexs && c->edges && c->faces && c->faceCount > 0; }
// One pointer per distinct combination of position, normal and texture coordinates; the index in
// each Corners() entry counts into this array. It is null when the chunk has no list, which
// Point_Count() turns into 0 points.
tag_VERTNORMUV** Distinct(const tag_DXF_DATA* c) { return static_cast<tag_VERTNORMUV**>(Chunk_Extra(c).normUvSort); }
// Three entries per face: corner j of face i is at 3 * i + j, and its index names the matching
// entry of Distinct().
const tag_VERTNORMUV* Corners(const tag_DXF_DATA* c) { return static_cast<const tag_VERTNORMUV*>(Chunk_Extra(c).normUvList); }

}  // namespace

// State of one save. Text lines go to the stream one by one, while binary objects gather in out
// and leave through Flush(). Layer() sets the per-layer switches first, and the geometry methods
// then rely on them for their counts, indices and attributes.
struct TRw3dmf::Writer {
  TVexaBase& v;
  uint64_t stream = 0;
  bool ascii = true;
  int form = kFormMesh;
  tag_DXF_DATA* first = nullptr;
  const TChunksByLayer* byLayer = nullptr;  // the chunks from `first` by layer
  tag_DXF_LAYER* gridLayer = nullptr;  // the elevation grid's layer, when the work area holds one
  // outBytes is built on this string, so out has to be declared before it, and Grid_Mesh swaps
  // contents rather than putting another string in its place.
  std::string out = {};           // binary objects, held until their sizes are known
  TByteWriter outBytes{out, TByteWriter::kBigEndian};
  std::string line = {};          // the text line being written
  // Works as a stack: End() closes the object begun last, so Begin and End must pair up on each
  // path. While an entry is left, Flush() sends nothing, because the size of that object is still
  // to be filled in.
  std::vector<size_t> open = {};  // binary objects not yet closed: where their data begins
  bool hold = false;         // objects being made ahead of the bytes that precede them
  // Per layer.
  bool uvOut = false, normalsOut = false;
  // The layer's picture could be read: its texture shader is written.
  bool shaderOut = false;
  // Number of texture shaders so far, raised just before each one is written; the labels and the
  // table of contents therefore count from 1.
  int shaderCount = 0;
  // Texture.
  std::unique_ptr<TMy_Bitmap> picture = {};
  int width = 8, height = 8, pixelSize = 32, rowBytes = 32;

  bool Failed() const { return Write_Failed(v); }

  // Does nothing while an object is open or held, so callers may call it freely. Bytes already
  // sent cannot be reached to fill in a size.
  void Flush() {
    if (out.empty() || !open.empty() || hold || Failed()) return;
    Mesh_Write(v, stream, out.data(), int64_t(out.size()));
    if (v.lastWriteResult < 0) ++v.errorCount;  // a failed write fails the save
    out.clear();
  }
  void Line(int indent, const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    const size_t n = Print_Text(text, sizeof text, format, args);
    va_end(args);
    Put_Line(indent, text, n);
  }
  // A line whose text is made already.
  void Put_Line(int indent, const char* text, size_t n) {
    // A text line is built in its own string, cleared for each line but keeping its memory, so a
    // large model does not allocate per line.
    std::string& to = ascii ? line : out;
    if (ascii) line.clear();
    to.append(size_t(2 * indent), ' ');
    to.append(text, n);
    to += "\r\n";
    if (!ascii) {
      // The limit is 4 MiB (1 << 22). Going over it inside an open object sends nothing yet; the
      // bytes then wait for the outermost End().
      if (out.size() > (1u << 22)) Flush();
    } else if (!Failed()) {
      // Text needs no sizes filled in later, so each line goes straight out.
      Mesh_Write(v, stream, line.data(), int64_t(line.size()));
      if (v.lastWriteResult < 0) ++v.errorCount;  // a failed write fails the save
    }
  }
  // Keeps the low 32 bits only, so a count or size that could be larger must be checked by the
  // caller, as Grid_Mesh does.
  void U32(int64_t value) { outBytes.U32(uint32_t(value)); }
  void U16(int value) { outBytes.U16(uint16_t(value)); }
  void F32(double value) { outBytes.F32(my_double_to_float(value)); }
  void Begin(const char* code) { open.push_back(outBytes.Begin_Chunk(code)); }
  // Fills in the size of the innermost open object. Once the outermost one has closed, everything
  // gathered is final and may be sent if it has grown past 4 MiB.
  void End() {
    outBytes.End_Chunk(open.back());
    open.pop_back();
    if (open.empty() && out.size() > (1u << 22)) Flush();
  }
  // An object with no data of its own, such as the attribute set whose contents follow it in the
  // same container.
  void Empty(const char* code) {
    Begin(code);
    End();
  }

  // ---- numbers ----
  std::string Num(const char* pattern, double value) {
    // The result is a temporary string: its c_str() may be passed straight into a Line() call, but
    // a pointer kept past that statement would dangle.
    char text[40];
    v.Io().FormatOutFloat(text, sizeof text, pattern, value);
    return text;
  }
  // A model point as written: scaled to the output, then (x, z, -y).
  void Map(double x, double y, double z, double p[3]) {
    // With a factor of 1 the point (1, 2, 3) becomes (1, 3, -2). This change of axes is a plain
    // rotation, so it does not turn faces over by itself.
    tag_FVECTOR in{}, q{};
    in.x = x, in.y = y, in.z = z;
    v.Io().Scale_FVector_By_OutFactor(&q, &in);
    p[0] = q.x, p[1] = q.z, p[2] = -q.y;
  }
  // In text a number of 0 or more is added as a trailing # comment to help a reader of the file;
  // the binary form ignores it, as it does the indent.
  void Point(int indent, const double p[3], int number = -1) {
    if (!ascii) {
      F32(p[0]), F32(p[1]), F32(p[2]);
      return;
    }
    const std::string a = Num(v.vertOutFormatStr, p[0]), b = Num(v.vertOutFormatStr, p[1]),
                      c = Num(v.vertOutFormatStr, p[2]);
    if (number >= 0)
      Line(indent, "%s %s %s #%d", a.c_str(), b.c_str(), c.c_str(), number);
    else
      Line(indent, "%s %s %s", a.c_str(), b.c_str(), c.c_str());
  }
  // Swaps the axes as Map() does but applies no output scaling, so a caller that needs it scales
  // the normal first. The ascii3 pattern must hold exactly three %s, and is not used in binary.
  void Normal(int indent, const float n[3], const char* ascii3) {
    const double m[3] = {n[0], n[2], -double(n[1])};
    if (!ascii) {
      F32(m[0]), F32(m[1]), F32(m[2]);
      return;
    }
    Line(indent, ascii3, Num(v.normOutFormatStr, m[0]).c_str(), Num(v.normOutFormatStr, m[1]).c_str(),
         Num(v.normOutFormatStr, m[2]).c_str());
  }

  // ---- layers and their chunks ----
  template <class F>
  void Chunks(tag_DXF_LAYER* l, F&& step) {
    // Points, faces, normals and counts are all gathered through this one filter in this one
    // order. A pass that chose its chunks differently would shift the indices against the points.
    for (tag_DXF_DATA* c : byLayer->Of(l)) {
      if (Failed()) return;
      if (Is_Mesh_Chunk(c)) step(c);
    }
  }
  // When either switch is on, points come from the distinct list and not from the chunk's own
  // vertices: a vertex with two normals or two texture coordinates is then written twice.
  bool Listed() const { return uvOut || normalsOut; }
  // This count sizes the point list and also moves the index base in Faces(), so both must see the
  // same switches. It must not be used for a layer before Layer() has settled them.
  int Point_Count(const tag_DXF_DATA* c) const { return Listed() ? (Distinct(c) ? Chunk_Extra(c).normUvGroups : 0) : c->vertexCount; }

  // The number runs on across chunks and equals the index Faces() gives for the same point.
  void Points(tag_DXF_LAYER* l, int indent) {
    int number = 0;
    Chunks(l, [&](tag_DXF_DATA* c) {
      for (int i = 0; i < Point_Count(c) && !Failed(); ++i) {
        double p[3];
        if (Listed()) {
          const tag_VERTNORMUV* e = Distinct(c)[i];
          Map(e->x, e->y, e->z, p);
        } else {
          const tag_FVECTOR* q = Get_Vertex(c->vertexs, i);
          Map(q->x, q->y, q->z, p);
        }
        Point(indent, p, number++);
      }
    });
  }
  // Calls step(a, b, c) per face with its corner numbers in the model's order.
  template <class F>
  void Faces(tag_DXF_LAYER* l, F&& step) {
    // Chunk indices start at 0, but the layer shares one point list. If the first chunk has 100
    // points, point 7 of the second is written as 107.
    int64_t base = 0;
    Chunks(l, [&](tag_DXF_DATA* c) {
      for (int i = 0; i < c->faceCount && !Failed(); ++i) {
        const tag_CONNECT* f = Get_Connect(c->faces, i);
        int64_t k[3];
        for (int j = 0; j < 3; ++j) {
          const int64_t at = 3 * int64_t(i) + j;
          // A corner past the end of the list falls back to the chunk's first point, which keeps
          // the index within the points written.
          k[j] = base + (Listed() ? (at < Chunk_Extra(c).normUvCount ? Corners(c)[at].index : 0) : f->verts[j]);
        }
        step(k, f, c);
      }
      base += Point_Count(c);
    });
  }

  // ---- attribute sets ----
  void UV_Norm_Container(float u, float w, const float n[3], int indent, bool uv, bool normal) {
    // Here w is the second texture coordinate. The empty attribute set comes first and the
    // attributes follow it as its neighbours in the container, in both forms.
    if (ascii) {
      Line(indent, "Container (");
      Line(indent + 1, "AttributeSet ( )");
      if (uv) Line(indent + 1, "SurfaceUV ( %s %s )", Num(v.uvOutFormatStr, u).c_str(), Num(v.uvOutFormatStr, w).c_str());
      if (normal) Normal(indent + 1, n, "Normal ( %s %s %s )");
      Line(indent, ")");
      return;
    }
    Begin("cntr");
    Empty("attr");
    if (uv) Begin("sruv"), F32(u), F32(w), End();
    if (normal) Begin("nrml"), Normal(0, n, ""), End();
    End();
  }
  // Opens a container that Vertex_Set_List_Tail must close. An exclude list with 0 indices leaves
  // no vertex out, so exactly count attribute sets have to follow, in the order of the points. The
  // binary 1 is the same exclude.
  void Vertex_Set_List_Head(int count, int indent) {
    if (ascii) {
      Line(indent, "Container (");
      Line(indent + 1, "VertexAttributeSetList (");
      Line(indent + 2, "%d         #nObjects", count);
      Line(indent + 2, "exclude   #exclude");
      Line(indent + 2, "0         #nIndices");
      Line(indent + 1, ")");
      Line(indent + 1, "#begin list");
      return;
    }
    Begin("cntr");
    Begin("vasl"), U32(count), U32(1), U32(0), End();
  }
  void Vertex_Set_List_Tail(int indent) {
    if (ascii) {
      Line(indent + 1, "#end list");
      Line(indent, ")");
    } else {
      // Closes the container only; the list object itself was already closed in the head, since
      // the attribute sets follow it and are not inside it.
      End();
    }
  }

  // ---- material and texture ----
  void Material(tag_DXF_LAYER* l, int a, bool shaderInside) {
    // A null layer or a failed save writes nothing at all, so no container is left half open.
    if (!l || Failed()) return;
    const tag_LAYERDATA& d = l->origLD;
    // The file's value runs opposite to the model's: a transparency of 0.25 is written as 0.75,
    // and 0 as 1.
    const float t[3] = {1 - d.transparencyRGB[0], 1 - d.transparencyRGB[1], 1 - d.transparencyRGB[2]};
    if (ascii) {
      auto rgb = [&](const char* name, const float* c) {
        Line(a + 1, "%s ( %s %s %s )", name, Num(v.attrOutFormatStr, c[0]).c_str(), Num(v.attrOutFormatStr, c[1]).c_str(),
             Num(v.attrOutFormatStr, c[2]).c_str());
      };
      Line(a, "Container (");
      Line(a + 1, "AttributeSet ( )");
      Line(a + 1, "AmbientCoefficient ( %s )", Num(v.attrOutFormatStr, d.ambient1).c_str());
      rgb("DiffuseColor", d.diffuseRGB);
      rgb("SpecularColor", d.specularRGB);
      rgb("TransparencyColor", t);
      // TriMesh() is the caller that asks for the shader here; the other forms pass false, as
      // their shader stands before the geometry.
      if (shaderInside) Texture_Shader(a + 1);
      Line(a, ")");
      return;
    }
    Begin("cntr");
    Empty("attr");
    Begin("camb"), F32(d.ambient1), End();
    Begin("kdif"), F32(d.diffuseRGB[0]), F32(d.diffuseRGB[1]), F32(d.diffuseRGB[2]), End();
    Begin("kspc"), F32(d.specularRGB[0]), F32(d.specularRGB[1]), F32(d.specularRGB[2]), End();
    Begin("kxpr"), F32(t[0]), F32(t[1]), F32(t[2]), End();
    if (shaderInside) Texture_Shader(0);
    End();
  }

  // Loads the layer's picture and works out its written size. On failure picture stays null, which
  // is how Layer() learns that no shader can be written.
  void Setup_TextureShader(tag_DXF_LAYER* l) {
    picture.reset();
    width = height = 8, pixelSize = 32, rowBytes = 32;
    if (!l) return;
    auto bitmap = std::make_unique<TMy_Bitmap>(1);
    char path[800];
    const tag_LAYERDATA& d = l->origLD;
    my_sprintf(path, sizeof path, "%s%s%s", d.textureDir, d.textureName, d.textureExt);
    // The binary form holds a picture's pixels until its container is
    // written: they are weighed with the picture, before it is decoded.
    TPictureCopies held(ascii ? 0 : v.set.scene.tdmfPixelDepth == 0 ? 2 : v.set.scene.tdmfPixelDepth == 2 ? 4 : 3);
    if (bitmap->GetBitmap() && v.Pictures().Read_Bitmap(path, bitmap.get()) && Picture_True_Colour(v, path, bitmap.get())) {
      bitmap->SetHandleType(bmDIB);
      picture = std::move(bitmap);
    }
    if (picture) {
      width = picture->GetWidth(), height = picture->GetHeight();
      const int setting = v.set.scene.tdmfPixelDepth;
      // Setting 0 gives 16 bits. Setting 2 gives 32 bits only if the picture really has four bytes
      // per pixel; otherwise, as with setting 1, it gives 24.
      pixelSize = setting == 0 ? 16 : setting == 2 && picture->GetPixelFormat() == pf32bit ? 32 : 24;
      rowBytes = width * pixelSize / 8;
    }
    // Rows are filled up to a multiple of 4 bytes: 5 pixels at 24 bits take 15 bytes and become
    // 16.
    rowBytes = (rowBytes + 3) & ~3;
  }
  // Writes the picture set up for this layer and then lets it go, so a second call writes nothing.
  // shaderCount must already count this shader, because its label carries that number.
  void Texture_Shader(int indent) {
    if (Failed() || !picture) return;
    const char* type = pixelSize == 16 ? "RGB16" : pixelSize == 24 ? "RGB24" : "RGB32";
    if (ascii) {
      Line(indent, "textureshader%d:", shaderCount);
      Line(indent, "Container (");
      Line(indent + 1, "TextureShader ( )");
      Line(indent + 1, "#pixmaptexture%d:", shaderCount);
      Line(indent + 1, "PixmapTexture (");
      Line(indent + 2, "%d %d %d %d %s BigEndian BigEndian", width, height, rowBytes, pixelSize, type);
    } else {
      Begin("cntr");
      Empty("txsu");
      Begin("txpm");
      // The last value names the same pixel layout that the text form spells out in type, so the
      // two choices must stay in step.
      U32(width), U32(height), U32(rowBytes), U32(pixelSize), U32(pixelSize == 16 ? 2 : pixelSize == 24 ? 5 : 0);
      U32(0), U32(0);
      // Room for the pixels at once: grown by doubling, the held container
      // would take up to three times them while it is copied.
      try {
        out.reserve(out.size() + size_t(rowBytes) * size_t(height) + 64);
      } catch (const std::exception&) {
        // Without the room the pixels still go in as they come.
      }
    }
    // Pixel bytes row by row from the top, each row filled to rowBytes.
    const int perLine = pixelSize == 16 ? 8 : 4;
    const int bytes = pixelSize / 8;
    // Digits come from a table: a large texture is hundreds of millions of them.
    const char* digits = "0123456789abcdef";
    // The buffer has no terminating zero, so its length always goes along to Put_Line. The leading
    // 0x stays in place, and each new line starts again at position 2.
    char text[2 + 8 * 2 * 4] = {'0', 'x'};
    size_t used = 2;
    int groups = 0;
    // Takes one pixel or one filler byte. In text the line breaks follow the count of groups and
    // not the picture's rows, so a line may run from one row into the next.
    auto group = [&](const uint8_t* b, int n) {
      if (!ascii) {
        out.append(reinterpret_cast<const char*>(b), size_t(n));
        return;
      }
      for (int k = 0; k < n; ++k) text[used++] = digits[b[k] >> 4], text[used++] = digits[b[k] & 15];
      if (++groups == perLine) {
        Put_Line(indent + 2, text, used);
        used = 2, groups = 0;
      }
    };
    const int source = picture->GetPixelFormat() == pf32bit ? 4 : 3;
    for (int y = 0; y < height && !Failed(); ++y) {
      const uint8_t* row = picture->GetScanLine(y);
      for (int x = 0; x < width; ++x) {
        uint8_t a = 255;
        // A row that cannot be had is written as opaque black, so the number of bytes still agrees
        // with the width and height given above.
        const uint8_t* px = row ? row + size_t(x) * size_t(source) : nullptr;
        const uint8_t b = px ? px[0] : 0, g = px ? px[1] : 0, r = px ? px[2] : 0;
        if (px && source == 4) a = px[3];
        if (pixelSize == 16) {
          // Five bits per colour with the top bit clear. Red 255, green 128, blue 0 gives 31 *
          // 1024 + 16 * 32 + 0 = 32256, or 7e00 in hex.
          const int word = r / 8 * 1024 + g / 8 * 32 + b / 8;
          uint8_t w2[2];
          TByteWriter(w2, sizeof w2, TByteWriter::kBigEndian).U16(uint16_t(word));
          group(w2, 2);
        } else if (pixelSize == 24) {
          // The picture's rows hold blue, green, red, and alpha when there are four bytes; the
          // file takes red, green, blue, with alpha in front in the 32-bit layout.
          const uint8_t w3[3] = {r, g, b};
          group(w3, 3);
        } else {
          const uint8_t w4[4] = {a, r, g, b};
          group(w4, 4);
        }
      }
      static const uint8_t kZero[1] = {0};
      // Fills the row to rowBytes one byte at a time. For 5 pixels at 24 bits k runs from 15 to
      // 15, a single zero byte.
      for (int k = width * bytes; k < rowBytes; ++k) group(kZero, 1);
    }
    // The last line may hold fewer than perLine groups and would otherwise be lost.
    if (ascii && groups) Put_Line(indent + 2, text, used);
    if (ascii) {
      Line(indent + 1, ")");
      Line(indent, ")");
    } else {
      End();
      End();
    }
    // Frees the pixels before the geometry is written. Layer() keeps shaderOut on its own, since
    // picture no longer tells whether there was a shader.
    picture.reset();
  }

  // ---- geometry forms ----
  void Mesh_Head_Text(tag_DXF_LAYER* l, int c, int64_t vertices) {
    // The container and the Mesh are left open here; the caller writes the points and faces and
    // both closing brackets.
    Line(c, "%s:", l->outName);
    Line(c, "Container (");
    Line(c + 1, "Mesh (");
    Line(c + 2, "%lld # nVertices", (long long)vertices);
  }
  // vertices and faces are Layer()'s totals for the same chunks. They go out ahead of the lists,
  // so they must equal what Points() and Faces() then write.
  void Mesh(tag_DXF_LAYER* l, int c, int64_t vertices, int64_t faces) {
    if (ascii) {
      Mesh_Head_Text(l, c, vertices);
    } else {
      Begin("cntr");
      Begin("mesh");
      U32(vertices);
    }
    Points(l, c + 2);
    if (ascii) {
      Line(c + 2, "%lld # nFaces", (long long)faces);
      Line(c + 2, "0 # nContours");
    } else {
      U32(faces), U32(0);
    }
    int number = 0;
    // Corners go out last to first, which reverses the winding of each face. Each binary face is
    // 16 bytes: the corner count 3 and three indices.
    Faces(l, [&](const int64_t k[3], const tag_CONNECT*, const tag_DXF_DATA*) {
      if (ascii)
        Line(c + 2, "3 %lld %lld %lld #%d", (long long)k[2], (long long)k[1], (long long)k[0], number++);
      else
        U32(3), U32(k[2]), U32(k[1]), U32(k[0]);
    });
    if (ascii) Line(c + 1, ")"); else End();
    // One attribute set per point, walked in the same order as Points(), since a set belongs to a
    // point by position alone. The v of the distinct list is written as it stands.
    if (Listed()) {
      Vertex_Set_List_Head(int(vertices), c + 1);
      Chunks(l, [&](tag_DXF_DATA* ch) {
        for (int i = 0; i < Point_Count(ch) && !Failed(); ++i) {
          const tag_VERTNORMUV* e = Distinct(ch)[i];
          const float n[3] = {e->nx, e->ny, e->nz};
          UV_Norm_Container(e->u, e->v, n, c + 2, uvOut, normalsOut);
        }
      });
      Vertex_Set_List_Tail(c + 1);
    }
    Material(l, c + 1, false);
    if (ascii) Line(c, ")"); else End();
  }

  void TriMesh(tag_DXF_LAYER* l, int c) {
    int64_t P = 0, T = 0;
    // Counted again before anything is written, so an empty mesh leaves no open container behind.
    Chunks(l, [&](tag_DXF_DATA* ch) { P += Point_Count(ch), T += ch->faceCount; });
    if (!P || !T) return;
    const int arrays = uvOut + normalsOut;
    // Bytes per index in the binary form, chosen by the number of points: 200 points take 1 byte,
    // 300 take 2 and 70000 take 4. Text indices are plain numbers and need no width.
    const int w = P <= 254 ? 1 : P <= 65534 ? 2 : 4;
    if (ascii) {
      Line(c, "%s:", l->outName);
      Line(c, "Container (");
      Line(c + 1, "TriMesh (");
      // In order: triangles, attribute arrays per triangle, edges, attribute arrays per edge,
      // points, attribute arrays per point. The fixed 1 is the face normal array written last, and
      // arrays must match the vertex arrays that follow.
      Line(c + 2, "%lld 1 0 0 %lld %d", (long long)T, (long long)P, arrays);
      Line(c + 2, "# %lld triangles", (long long)T);
    } else {
      Begin("cntr");
      Begin("tmsh");
      U32(T), U32(1), U32(0), U32(0), U32(P), U32(arrays);
    }
    Faces(l, [&](const int64_t k[3], const tag_CONNECT*, const tag_DXF_DATA*) {
      if (ascii) {
        Line(c + 2, "%lld %lld %lld", (long long)k[2], (long long)k[1], (long long)k[0]);
        return;
      }
      for (int j = 2; j >= 0; --j) {
        if (w == 1) outBytes.U8(uint8_t(k[j]));
        else if (w == 2) U16(int(k[j]));
        else U32(k[j]);
      }
    });
    if (ascii) Line(c + 2, "# %lld vertices", (long long)P);
    Points(l, c + 2);
    // The box of the points as written.
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    // Uses the same points and the same Map() as Points(), so the box is in output units and axes.
    // As P is not 0, the starting values of 1e300 do not reach the file.
    Chunks(l, [&](tag_DXF_DATA* ch) {
      for (int i = 0; i < Point_Count(ch); ++i) {
        double p[3];
        if (Listed()) {
          const tag_VERTNORMUV* e = Distinct(ch)[i];
          Map(e->x, e->y, e->z, p);
        } else {
          const tag_FVECTOR* q = Get_Vertex(ch->vertexs, i);
          Map(q->x, q->y, q->z, p);
        }
        for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
      }
    });
    if (ascii) {
      Line(c + 2, "# bounding box");
      const char* f = v.vertOutFormatStr;
      // The closing False, a 0 in binary, says that the box is not empty.
      Line(c + 2, "%s %s %s %s %s %s False", Num(f, lo[0]).c_str(), Num(f, lo[1]).c_str(), Num(f, lo[2]).c_str(),
           Num(f, hi[0]).c_str(), Num(f, hi[1]).c_str(), Num(f, hi[2]).c_str());
      Line(c + 1, ")");
    } else {
      Point(0, lo), Point(0, hi), U32(0);
      End();
    }
    // Type 1 is used for texture coordinates and 3 for normals; position 2 ties the array to the
    // points and 0 to the triangles. The rank counts arrays of the same position from 0.
    auto arrayHead = [&](int type, int position, int rank) {
      if (ascii) {
        Line(c + 1, "AttributeArray (");
        Line(c + 2, "%d 0 %d %d 0", type, position, rank);
      } else {
        Begin("atar");
        U32(type), U32(0), U32(position), U32(rank), U32(0);
      }
    };
    auto arrayTail = [&] {
      if (ascii) Line(c + 1, ")"); else End();
    };
    if (uvOut) {
      arrayHead(1, 2, 0);
      Chunks(l, [&](tag_DXF_DATA* ch) {
        for (int i = 0; i < Point_Count(ch) && !Failed(); ++i) {
          const tag_VERTNORMUV* e = Distinct(ch)[i];
          if (ascii)
            Line(c + 2, "%s %s", Num(v.uvOutFormatStr, e->u).c_str(), Num(v.uvOutFormatStr, e->v).c_str());
          else
            F32(e->u), F32(e->v);
        }
      });
      arrayTail();
    }
    if (normalsOut) {
      // Vertex normals are the second vertex array when texture coordinates went before them, and
      // the first when they did not.
      arrayHead(3, 2, uvOut ? 1 : 0);
      Chunks(l, [&](tag_DXF_DATA* ch) {
        for (int i = 0; i < Point_Count(ch) && !Failed(); ++i) {
          const tag_VERTNORMUV* e = Distinct(ch)[i];
          const float n[3] = {e->nx, e->ny, e->nz};
          Normal(c + 2, n, "%s %s %s");
        }
      });
      arrayTail();
    }
    // Face normals are written whatever the switches say, because the TriMesh head has promised
    // one array per triangle.
    arrayHead(3, 0, 0);
    Chunks(l, [&](tag_DXF_DATA* ch) {
      for (int i = 0; i < ch->faceCount && !Failed(); ++i) {
        tag_CONNECT* f = Get_Connect(ch->faces, i);
        tag_FVECTOR* a = Get_Vertex(ch->vertexs, f->verts[0]);
        tag_FVECTOR* b = Get_Vertex(ch->vertexs, f->verts[1]);
        tag_FVECTOR* d = Get_Vertex(ch->vertexs, f->verts[2]);
        // Stands in when a corner has no vertex, so there is still one normal per triangle.
        // Normal() writes (0, -1, 0) as (0, 0, 1).
        float n[3] = {0, -1, 0};
        if (a && b && d) {
          const tag_FNORMAL g = Get_Normal(a, b, d);
          n[0] = float(g.x), n[1] = float(g.y), n[2] = float(g.z);
          v.Io().Scale_Normal_By_OutFactor(n);
        }
        Normal(c + 2, n, "%s %s %s");
      }
    });
    arrayTail();
    Material(l, c + 1, shaderOut);
    if (ascii) Line(c, ")"); else End();
  }

  // One corner of a single face, in model units and axes. p points into the chunk's vertices and
  // may be null; uv and normal are copies.
  struct Corner {
    const tag_FVECTOR* p;
    float uv[2];
    float normal[3];
  };
  // Writes one face as a container of its own with its attributes and material. n is 3 or 4, and
  // corners must hold that many entries in the model's order.
  void Triangle_or_Quad(tag_DXF_LAYER* l, const Corner* corners, int n, int c) {
    if (ascii) {
      Line(c, "Container (");
      if (n == 4) {
        Line(c + 1, "Polygon (");
        Line(c + 2, "4");
      } else {
        Line(c + 1, "Triangle (");
      }
    } else {
      Begin("cntr");
      Begin(n == 4 ? "plyg" : "trng");
      if (n == 4) U32(4);
    }
    // The other way round; a quad from its first corner, since readers split
    // it from the first corner to the third, the diagonal its halves share.
    static constexpr int kTriangle[] = {2, 1, 0}, kQuad[] = {0, 3, 2, 1};
    const int* order = n == 4 ? kQuad : kTriangle;
    for (int j = 0; j < n; ++j) {
      const int k = order[j];
      // A missing vertex is written as the origin, since the object needs all its corners.
      double p[3] = {0, 0, 0};
      if (corners[k].p) Map(corners[k].p->x, corners[k].p->y, corners[k].p->z, p);
      Point(c + 2, p);
    }
    if (ascii) Line(c + 1, ")"); else End();
    // The sets follow the same order table as the points above; a different order would give
    // corners each other's normals and texture coordinates.
    if (Listed()) {
      Vertex_Set_List_Head(n, c + 1);
      // v runs down from the picture's top, as the Mesh and TriMesh forms write it.
      for (int j = 0; j < n; ++j) {
        const int k = order[j];
        UV_Norm_Container(corners[k].uv[0], 1.0f - corners[k].uv[1], corners[k].normal, c + 2, uvOut, normalsOut);
      }
      Vertex_Set_List_Tail(c + 1);
    }
    Material(l, c + 1, false);
    if (ascii) Line(c, ")"); else End();
  }
  void Triangles(tag_DXF_LAYER* l, int c) {
    if (ascii) Line(c, "%s:", l->outName);
    Chunks(l, [&](tag_DXF_DATA* ch) {
      auto corner = [&](const tag_CONNECT* f, int i, int k) {
        // The faces' own normals and texture coordinates are used here, and not the distinct list,
        // because single faces share no points. Listed() then only decides whether they are
        // written.
        const tag_FACE_EXTRA x = Face_Extra(ch->faces, i);
        Corner corner{Get_Vertex(ch->vertexs, f->verts[k]), {x.uv[k][0], x.uv[k][1]},
                      {x.normals[k][0], x.normals[k][1], x.normals[k][2]}};
        v.Io().Scale_Normal_By_OutFactor(corner.normal);
        return corner;
      };
      if (form == kFormQuads && ch->quadCount) {
        // The first pass writes the quads of the chunk and the second the faces that are left as
        // triangles.
        for (int pass = 0; pass < 2; ++pass)
          for (int i = 0; i < ch->faceCount && !Failed(); ++i) {
            const tag_CONNECT* f = Get_Connect(ch->faces, i);
            if (f->quadPart == 2) continue;  // the second half of a quad goes with its first
            // quadMate counts from 1, so 8 means face 7, and 0 means no mate. A number beyond the
            // chunk's faces is treated as no mate, and the face goes out as a triangle.
            const bool quad = f->quadMate > 0 && f->quadMate <= ch->faceCount;
            if (quad != (pass == 0)) continue;
            Corner cs[4] = {corner(f, i, 0), corner(f, i, 1), corner(f, i, 2), {}};
            // The fourth corner is the middle one of the mate. Halves A B C and C D A give A B C
            // D, which Triangle_or_Quad writes as A D C B.
            if (quad) cs[3] = corner(Get_Connect(ch->faces, f->quadMate - 1), f->quadMate - 1, 1);
            Triangle_or_Quad(l, cs, quad ? 4 : 3, c);
          }
        return;
      }
      for (int i = 0; i < ch->faceCount && !Failed(); ++i) {
        const tag_CONNECT* f = Get_Connect(ch->faces, i);
        const Corner cs[3] = {corner(f, i, 0), corner(f, i, 1), corner(f, i, 2)};
        Triangle_or_Quad(l, cs, 3, c);
      }
    });
  }

  void Edges(tag_DXF_LAYER* l, int c) {
    for (tag_DXF_DATA* ch : byLayer->Of(l)) {
      if (Failed()) return;
      // Takes only chunks without faces, so the edges of a mesh are not repeated as lines.
      if (!ch->edges || ch->faces || !ch->vertexs) continue;
      for (int i = 0; i < ch->edgeCount && !Failed(); ++i) {
        const tag_EDGE* e = Get_Edge(ch->edges, i);
        const tag_FVECTOR* a = Get_Vertex(ch->vertexs, e->startVertex);
        const tag_FVECTOR* b = Get_Vertex(ch->vertexs, e->endVertex);
        // An edge with a missing end is dropped; nothing has been opened for it yet and no count
        // has been written that it would upset.
        if (!a || !b) continue;
        double p[3], q[3];
        Map(a->x, a->y, a->z, p), Map(b->x, b->y, b->z, q);
        if (ascii) {
          Line(c, "Container (");
          Line(c + 1, "Line (");
        } else {
          Begin("cntr");
          Begin("line");
        }
        Point(c + 2, p), Point(c + 2, q);
        if (ascii) Line(c + 1, ")"); else End();
        Material(l, c + 1, false);
        if (ascii) Line(c, ")"); else End();
      }
      Flush();
    }
  }

  // The grid's texture coordinates, one attribute set per written grid
  // vertex in the order the grid output writes the points.
  void Grid_Attributes(int64_t vertices, int c) {
    Grid_Walk w;
    // Without a grid walk no list is begun, so the mesh goes out with no texture coordinates.
    if (!Make_Grid_Walk(v, &w)) return;
    Vertex_Set_List_Head(int(vertices), c);
    static const float kNoNormal[3] = {0, 0, 0};
    // Rows outside, columns inside. The list head has already given vertices as the count, so Ro *
    // Co must equal it.
    for (int64_t j = 0; j < w.Ro && !Failed(); ++j)
      for (int64_t k = 0; k < w.Co && !Failed(); ++k)
        UV_Norm_Container(w.U(w.Col(k)), 1.0f - w.V(w.Row(j)), kNoNormal, c + 1, true, false);
    Vertex_Set_List_Tail(c);
  }
  // The grid as one Mesh whose points and faces the grid output writes. In
  // the binary form the sizes come from the counts, since the grid's points
  // go straight to the file.
  void Grid_Mesh(tag_DXF_LAYER* l, int c, int64_t vertices, int64_t faces) {
    if (ascii) {
      Mesh_Head_Text(l, c, vertices);
      v.TerrainFormats().demOutIndent = c + 2;
      if (!Failed()) v.TerrainFormats().aka_Write_Vertexs_From_DEM(stream);
      Line(c + 2, "%lld # nFaces", (long long)faces);
      Line(c + 2, "0 # nContours");
      v.TerrainFormats().demOutIndent = c + 2;
      if (!Failed()) v.TerrainFormats().aka_Write_Faces_From_DEM(stream);
      Line(c + 1, ")");
      if (uvOut) Grid_Attributes(vertices, c + 1);
      Material(l, c + 1, false);
      Line(c, ")");
      return;
    }
    std::string before;
    // Sets aside what is waiting in out, builds the attributes and material in the emptied string,
    // then puts the earlier bytes back. The tail's length is needed for the container's size,
    // which stands before the points.
    before.swap(out);
    // Closing the attribute list may take out past 4 MiB, and End() would then send it ahead of
    // the mesh it belongs to; hold prevents that.
    hold = true;
    if (uvOut) Grid_Attributes(vertices, 0);
    Material(l, 0, false);
    hold = false;
    std::string tail;
    tail.swap(out);
    out.swap(before);
    // Point count 4, 12 per point, face and contour counts 8, and 16 per face. A grid of 4 points
    // and 2 faces takes 4 + 48 + 8 + 32 = 92 bytes. The grid output must write exactly these
    // amounts.
    const int64_t mesh = 4 + 12 * vertices + 8 + 16 * faces;
    // The extra 8 bytes are the code and size in front of the mesh itself. In the example the
    // container holds 100 bytes plus the tail.
    const int64_t container = 8 + mesh + int64_t(tail.size());
    if (container > int64_t(UINT32_MAX)) {
      char text[1200];
      my_sprintf(text, sizeof text,
                 "%s\nThe elevation grid is too large for one 3D Metafile Mesh: it would take %lld bytes, and a "
                 "Mesh holds at most %lld.\nNothing was saved.",
                 v.outputPath, (long long)container, (long long)UINT32_MAX);
      v.aka_MessageBox(text, "Write 3D Metafile", MB_ICONWARNING);
      ++v.errorCount;
      return;
    }
    // These headers carry finished sizes and are not put on the open stack, so Flush() may send
    // them at once.
    outBytes.Chunk("cntr", uint32_t(container));
    outBytes.Chunk("mesh", uint32_t(mesh)), U32(vertices);
    // The grid output writes to the stream directly, so whatever waits in out must reach the file
    // first. The same holds for the face and contour counts below.
    Flush();
    if (!Failed()) v.TerrainFormats().aka_Write_Vertexs_From_DEM(stream);
    U32(faces), U32(0);
    Flush();
    if (!Failed()) v.TerrainFormats().aka_Write_Faces_From_DEM(stream);
    out += tail;
  }

  // Order matters here: the switches are settled first, then points and faces are counted with
  // them, then the shader, the group and the geometry are written.
  void Layer(tag_DXF_LAYER* l) {
    const tag_LAYERDATA& d = l->origLD;
    const bool grid = l == gridLayer;
    int64_t vertices = 0, faces = 0;
    if (grid) {
      uvOut = v.set.out.uvOut && d.textureName[0];
      normalsOut = false;
      // Has to come before the counts are read, as they depend on the step chosen for the grid.
      v.TerrainFormats().Ask_DEM_Write_Step();
      vertices = v.TerrainFormats().demOutVertexCount, faces = v.TerrainFormats().demOutFaceCount;
    } else {
      uvOut = v.set.out.uvOut && d.textureName[0] && l->hasTexels;
      normalsOut = v.set.out.vertexNormalsOut != 0;
      // One chunk without its lists turns attributes off for the whole layer, because the chunks
      // share one point list and cannot mix two ways of indexing.
      bool lists = true;
      for (tag_DXF_DATA* c : byLayer->Of(l))
        if (Is_Mesh_Chunk(c)) lists = lists && Chunk_Extra(c).normUvList && Chunk_Extra(c).normUvSort;
      if (!lists) uvOut = normalsOut = false;
      Chunks(l, [&](tag_DXF_DATA* c) { vertices += Point_Count(c), faces += c->faceCount; });
    }
    // A layer with nothing to show leaves no empty group in the file and loads no picture.
    if (!vertices || !faces || Failed()) return;
    char status[120];
    my_sprintf(status, sizeof status, "Writing 3D Metafile Object:\n%.47s", l->outName);
    Mesh_OutMsg(v, status);
    // A picture that cannot be read is left out, and said: no stand-in
    // passes for the model's own. The coordinates stay.
    shaderOut = false;
    if (uvOut) {
      Setup_TextureShader(l);
      shaderOut = picture != nullptr;
      if (shaderOut) ++shaderCount;
      else v.Textures().Note_Picture_Not_Read((std::string(d.textureDir) + d.textureName + d.textureExt).c_str());
    }
    const bool both = v.set.out.doubleSidedOut || d.twoSided;
    if (ascii) {
      if (v.set.scene.tdmfDisplayGroup) Line(0, "BeginGroup ( DisplayGroup ( ) )");
      if (v.set.scene.tdmfBackfacingStyle) Line(1, "BackfacingStyle ( %s )", both ? "Both" : "Culled");
    } else {
      if (v.set.scene.tdmfDisplayGroup) Begin("bgng"), Empty("dspg"), End();
      // 0 shows both sides and 1 culls the back, the same choice as the words in the text form.
      if (v.set.scene.tdmfBackfacingStyle) Begin("bckf"), U32(both ? 0 : 1), End();
    }
    // The shader stands ahead of the geometry except in a TriMesh, which carries it in its
    // material container. A grid is written as a Mesh whatever the form, so its shader always goes
    // here.
    if (shaderOut && (grid || form != kFormTriMesh)) Texture_Shader(1);
    if (grid) Grid_Mesh(l, 0, vertices, faces);
    else if (form == kFormMesh) Mesh(l, 1, vertices, faces);
    else if (form == kFormTriMesh) TriMesh(l, 1);
    else Triangles(l, 1);
    if (Failed()) return;
    if (v.set.scene.tdmfDisplayGroup) {
      if (ascii) Line(0, "EndGroup ( )"); else Empty("endg");
    }
    Flush();
  }

  void Table_Of_Contents() {
    // Text only: the binary header gives no position for a table.
    if (!ascii || !v.set.scene.tdmfTableOfContents || Failed()) return;
    Line(0, "tableofcontents0:");
    Line(0, "TableOfContents (");
    Line(1, "tableofcontents1> # next TOC");
    // The seed is the next free reference number. Two shaders give a seed of 3 and the entries 1
    // and 2, which point at the labels textureshader1 and textureshader2.
    Line(1, "%d # reference seed", shaderCount + 1);
    Line(1, "-1 # typeSeed");
    Line(1, "1 # tocEntryType");
    Line(1, "16 # tocEntrySize");
    Line(1, "%d # nEntries", shaderCount);
    for (int i = 1; i <= shaderCount; ++i) {
      Line(1, "%d textureshader%d>", i, i);
      Line(1, "TextureShader");
    }
    Line(0, ")");
  }
};

void TRw3dmf::Write_3DMF_File(const char* path, tag_DXF_DATA* firstChunk) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!Mesh_Begin_Write(v, path, firstChunk)) return;
  // Out-of-range settings are corrected in the settings themselves: an unknown geometry type
  // becomes 0, the Mesh form, and the pixel depth moves to the nearest end of 0 to 2.
  if (v.set.scene.tdmfGeometryType < 0 || v.set.scene.tdmfGeometryType > 3) v.set.scene.tdmfGeometryType = 0;
  v.set.scene.tdmfPixelDepth = std::clamp(v.set.scene.tdmfPixelDepth, 0, 2);
  TExportScope out(v);
  out.Set(v.exportFileKind, int(kKind3dmf));
  out.Keep(v.set.out.uvOut);
  out.Set(v.set.out.quadFace, 0);
  Writer w{v};
  // Any output type other than kOut3dmf gives the text form.
  w.ascii = v.set.out.outputType != kOut3dmf;
  w.form = v.set.scene.tdmfGeometryType;
  w.first = firstChunk;
  // A work area holding an elevation grid writes the grid's layer alone.
  w.gridLayer = m->demActive && m->currentGrid ? m->currentGrid->proxyLayer : nullptr;
  // An active grid without a layer ends the save here, before the file is opened.
  if (m->demActive && !w.gridLayer) return;
  out.Keep(v.TerrainFormats().demOutIndent);
  bool textured = false;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    textured = textured || (l->origLD.textureName[0] && (w.gridLayer ? l == w.gridLayer : l->display && l->hasTexels));
  // Switches texture coordinates off when no layer to be written has a texture to use them. This
  // must come before the lists are allocated, which depend on the switch.
  if (v.set.out.uvOut && !textured) v.set.out.uvOut = 0;
  // Clears lists left on the chunks before new ones are made. A grid makes none, as its
  // coordinates come from the grid walk.
  v.Textures().Free_vertNormUVLists(firstChunk);
  if (!w.gridLayer && (v.set.out.uvOut || v.set.out.vertexNormalsOut)) v.Textures().Alloc_vertNormUVLists(firstChunk);
  out.Release([&v, firstChunk] { v.Textures().Free_vertNormUVLists(firstChunk); });
  // The labels keep the layers' names in their own case.
  v.Layers().Set_All_OutName_Layer({.maxLength = 79});
  if (!out.Open(path)) {
    ++v.errorCount;  // the open has said why
    return;
  }
  w.stream = out.Handle();
  Mesh_OutMsg(v, "Writing 3DMF File");
  out.Prepare(kKind3dmf, firstChunk);
  if (w.ascii) {
    w.Line(0, "3DMetafile ( 1 5 Normal tableofcontents0> )");
    // The writer's words mark the file as this program's own when read back.
    w.Line(0, "# File produced by %s", v.producerName.c_str());
  } else {
    // The 16 bytes are the version as two 16-bit numbers, 32 bits of flags and a 64-bit position
    // of the table of contents, here 0 for none.
    w.outBytes.Chunk("3DMF", 16);
    w.U16(1), w.U16(5), w.U32(0), w.U32(0), w.U32(0);
  }
  // Must outlive the loops below, since the writer keeps only a pointer to it.
  const TChunksByLayer byLayer(firstChunk);
  w.byLayer = &byLayer;
  for (tag_DXF_LAYER* l = m->firstLayer; l && !w.Failed(); l = l->next) {
    // With a grid only its own layer passes, whether displayed or not; without one, each displayed
    // layer does.
    if (w.gridLayer ? l != w.gridLayer : !l->display) continue;
    w.Layer(l);
    v.Model().CheckCancelAbort();
  }
  // Lines come after the geometry of all layers, in a second walk, and outside the display groups.
  // A grid save has none.
  if (v.set.out.saveLines && !w.gridLayer)
    for (tag_DXF_LAYER* l = m->firstLayer; l && !w.Failed(); l = l->next) {
      if (!l->display) continue;
      w.Edges(l, 0);
      v.Model().CheckCancelAbort();
    }
  w.Table_Of_Contents();
  w.Flush();
  // The last bytes reach the file only when it closes, and may fail there.
  out.Close();
  // The saved name is recorded only after the close, so a write that fails at the very end does
  // not count as a save.
  if (v.lastWriteResult >= 0 && v.errorCount == 0) my_strcpy(Mesh_SavedFileName(v), 260, path);
  Mesh_OutMsg(v, ".");
}
