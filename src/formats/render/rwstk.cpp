/*
 * Reads a text model of nested blocks into records in memory, then turns those records into layers
 * and tree nodes. Lines arrive one at a time through the shared line_ buffer, and a block reader
 * consumes lines up to an End keyword before its caller goes on. Once the file is closed,
 * placement starts at the root component and walks the refers twice, first to count uses and then
 * to build, because names are numbered out of a total. Without a root, each component is built
 * once, untransformed. Errors gather in errorCount, which the main loops test to stop early.
 */
#include "formats/render/rwstk.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/vexabase.h"
#include "formats/kit/mesh_common.h"
#include "formats/render/render_limits.h"
#include "formats/shared/rwx_reader_steps.h"
#include "geometry/geometry_part.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "materials/materials_part.h"
#include "meshops/meshops_part.h"
#include "meshops/tool_settings.h"
#include "model/given_names.h"
#include "model/keep_values.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/names.h"
#include "model/paged.h"
#include "model/storage_part.h"

TRwstk* rwstk = nullptr;

namespace {
// The order matters: a kind is the index here plus one, so PolygonMesh at index 4 must stay in
// step with kPolygonMesh, and the loop in Read_Component runs over exactly these eight.
const char* kPrimitiveKinds[] = {"Cylinder", "Extrusion", "Helix", "Polygon", "PolygonMesh", "Revolve", "Skin", "Sphere"};
constexpr int kPolygonMesh = 5;

// Integers from the file, clamped: a number past int reads as the nearest int.
int64_t Stk_Int_Of(const char* text) {
  // A keyword without a value reads as 0, and Read_Primitive then skips the data block that
  // depends on that count.
  if (!text) return 0;
  char* end = nullptr;
  const long long n = std::strtoll(text, &end, 10);
  return std::clamp<long long>(n, INT_MIN, INT_MAX);
}

// The numbers of a data line in order (integers or doubles), up to `max`.
template <class T, class Read>
int Numbers(const char* line, T* out, int max, Read read) {
  int n = 0;
  const char* p = line;
  while (n < max) {
    while (*p == ' ') ++p;
    if (!*p) break;
    const char* start = p;
    while (*p && *p != ' ') ++p;
    // A token is cut to 63 characters for the conversion, but p has already moved past all of it,
    // so its tail is not taken for another number.
    char token[64];
    const size_t len = std::min<size_t>(size_t(p - start), sizeof token - 1);
    std::memcpy(token, start, len);
    token[len] = 0;
    out[n++] = read(token);
  }
  return n;
}
}  // namespace

// ---- names, colours and matrices ------------------------------------------------------------

namespace {
// "_7" for the seventh of 9, "_07" of 12: as wide as the total.
std::string Stk_Name_Number(int64_t index, int64_t total) {
  // The width is a minimum for the zero padding and stops growing at 7; an index with more digits
  // is still printed whole.
  int width = 1;
  for (int64_t limit = 10; total >= limit && width < 7; limit *= 10) ++width;
  char number[24];
  my_sprintf(number, sizeof number, "_%0*lld", width, static_cast<long long>(index));
  return number;
}
}  // namespace

// Index 0 stands for a name that needs no number. Arguments that make no sense, such as an index
// above the total, leave out untouched.
void TRwstk::Format_Name(char* out, int size, const char* base, int64_t index, int64_t total) {
  if (!out || !base || size < 1 || total < 1 || total < index) return;
  if (index == 0) {
    my_strncpy(out, uint64_t(size), base, uint64_t(size - 1));
  } else {
    // The number always fits: the base gives way to it.
    const std::string number = Stk_Name_Number(index, total);
    // With size 80 and "_07" the base may keep 79 - 3 = 76 characters. The inner min keeps the
    // subtraction from wrapping below zero when the buffer is shorter than the number.
    const size_t room = size_t(size) - 1 - std::min<size_t>(number.size(), size_t(size) - 1);
    const size_t keep = std::min(std::strlen(base), room);
    std::memcpy(out, base, keep);
    my_strncpy(out + keep, uint64_t(size) - keep, number.c_str(), uint64_t(size) - keep - 1);
  }
  // The copies stop short of the last byte and do not end a text that fills them.
  out[size - 1] = 0;
  Check_For_Illegal_Characters(out);
}

bool TRwstk::Read_Color(const char* token, float* rgb) {
  // Ten characters are the percent sign and three groups of three digits: "%255128000" gives 255,
  // 128 and 0. The whole token is checked before rgb is written, so a refused one leaves the
  // caller's colour as it was.
  if (!token || token[0] != '%' || std::strlen(token) != 10) return false;
  for (int i = 1; i < 10; ++i)
    if (token[i] < '0' || token[i] > '9') return false;
  for (int k = 0; k < 3; ++k) {
    const int value = (token[1 + 3 * k] - '0') * 100 + (token[2 + 3 * k] - '0') * 10 + (token[3 + 3 * k] - '0');
    rgb[k] = my_change_256_int_to_float(value);
  }
  return true;
}

void TRwstk::Add_Rotate_To_Matrix(double m[4][4], const double* angles) {
  if (!angles) return;
  for (int axis = 0; axis < 3; ++axis) {
    double r[4][4];
    if (axis == 0) TGeometryPart::Init_Set_Matrix_Rotate_X(r, angles[axis], kRotateTransposed);
    if (axis == 1) TGeometryPart::Init_Set_Matrix_Rotate_Y(r, angles[axis], kRotateTransposed);
    if (axis == 2) TGeometryPart::Init_Set_Matrix_Rotate_Z(r, angles[axis], kRotateTransposed);
    // The matrix is input and output at once, so this relies on Matrix_Multiply accepting the same
    // array for both. The axes are folded in one after the other, and changing their order would
    // change the result.
    TGeometryPart::Matrix_Multiply(m, r, m);
  }
}

void TRwstk::Add_Translate_To_Matrix(double m[4][4], const double* xyz) {
  if (!xyz) return;
  double t[4][4];
  TGeometryPart::Init_Set_Matrix_Translate(t, xyz[0], xyz[1], xyz[2]);
  TGeometryPart::Matrix_Multiply(m, t, m);
}

// ---- lines ----------------------------------------------------------------------------------

// The next line with any text: tabs as blanks, leading blanks gone. Empty at
// the end of the file.
void TRwstk::Read_STK_Line(uint64_t stream) {
  TVexaBase& v = *vexa_;
  // An empty line_ is the sign for the end of the file that the reading loops test, so it is
  // cleared first and filled only when text turns up. Each call overwrites it; whatever a caller
  // needs later must be copied out before.
  line_[0] = 0;
  for (;;) {
    v.lineBuffer[0] = 0;
    v.Io().Read_Ascii_Line(stream, v.lineBuffer, int(sizeof v.lineBuffer), &inBuf_);
    const char* p = v.lineBuffer;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p) {
      // The rest of the line always fits.
      static_assert(sizeof line_ >= sizeof v.lineBuffer);
      char* out = line_;
      for (; *p; ++p) *out++ = *p == '\t' ? ' ' : *p;
      *out = 0;
      return;
    }
    // Tested after the text, so that a last line without a line break is still handed out before
    // the end is reported.
    if (v.lastReadChar < 0) return;
  }
}

// Looks at the head of the file only, read in one piece: a file that is not
// this format may be large, and its lines need not end.
int TRwstk::Is_It_SatelliteToolKit(uint64_t stream) {
  TVexaBase& v = *vexa_;
  constexpr int64_t kHead = 256 * 1024;
  // Left unfilled: only the bytes read are looked at, and small files are the rule.
  std::unique_ptr<char[]> head(new char[size_t(kHead)]);
  v.Io().MyFileRewind(stream, nullptr);
  // The stream is read without inBuf_, so the probe does not use the buffer the real read works
  // with.
  const int64_t got = v.Io().MyFileRead(stream, head.get(), kHead, nullptr);
  if (got <= 0) return 0;
  int contentLines = 0, starts = 0, ends = 0;
  Mesh_Tokens tokens;
  for (int64_t at = 0; at < got;) {
    // Either character ends a line, so a CR LF pair gives an extra empty line, which is skipped
    // below and not counted.
    int64_t end = at;
    while (end < got && head[size_t(end)] != '\n' && head[size_t(end)] != '\r') ++end;
    const std::string line(head.get() + at, size_t(end - at));
    at = end + 1;
    if (line.empty() || line[0] == 0 || line[0] == '#') continue;
    ++contentLines;
    tokens.Split(line.c_str(), " \t");
    if (tokens.Is(0, "Component")) ++starts;
    if (tokens.Is(0, "EndComponent")) ++ends;
    if (starts && ends) return 1;
    // Fifty lines of content without a Component settle the matter, which keeps a large file of
    // another kind from being split to the end of the part read.
    if (contentLines >= 50 && !starts) return 0;
  }
  // A component longer than the part read ends past it: a large model.
  return got == kHead && starts ? 1 : 0;
}

// ---- blocks ---------------------------------------------------------------------------------

void TRwstk::Read_Component(uint64_t stream, tag_MDL_COMPONENT* component) {
  TVexaBase& v = *vexa_;
  double running[4][4];
  // Rotate and Translate lines add up here, and a primitive or refer takes a copy of the state at
  // its own line. With "Translate 0 0 5", a mesh, "Translate 1 0 0" and a second mesh, the first
  // is moved by (0, 0, 5) and the second by (1, 0, 5).
  TGeometryPart::Matrix_Init(running);
  Mesh_Tokens t;
  for (Read_STK_Line(stream); line_[0] && v.errorCount == 0; Read_STK_Line(stream)) {
    t.Split(line_, " ");
    if (t.Is(0, "EndComponent")) return;
    int kind = 0;
    for (int k = 0; k < 8; ++k)
      if (t.Is(0, kPrimitiveKinds[k])) kind = k + 1;
    if (kind) {
      // Primitives without geometry for the model are stored too. Their blocks must be consumed up
      // to the End line, and they count when the layers are numbered.
      auto p = std::make_unique<tag_MDL_PRIMITIVE>();
      p->kind = kind;
      std::memcpy(p->matrix, running, sizeof running);
      Read_Primitive(stream, p.get());
      component->primitives.push_back(std::move(p));
    } else if (t.Is(0, "Refer")) {
      tag_MDL_REFER_DATA refer;
      std::memcpy(refer.matrix, running, sizeof running);
      // Transforms inside the refer block are folded onto the copy, so they do not touch the
      // running matrix of the component.
      Read_Refer(stream, &refer);
      component->refers.push_back(std::move(refer));
    } else if (t.Is(0, "Root")) {
      component->root = true;
    } else if ((t.Is(0, "Rotate") || t.Is(0, "Translate")) && t.count >= 4) {
      const double xyz[3] = {my_atof_d(t.Get(1)), my_atof_d(t.Get(2)), my_atof_d(t.Get(3))};
      if (t.Is(0, "Rotate"))
        Add_Rotate_To_Matrix(running, xyz);
      else
        Add_Translate_To_Matrix(running, xyz);
    }
  }
}

void TRwstk::Read_Refer(uint64_t stream, tag_MDL_REFER_DATA* refer) {
  TVexaBase& v = *vexa_;
  Mesh_Tokens t;
  for (Read_STK_Line(stream); line_[0] && v.errorCount == 0; Read_STK_Line(stream)) {
    t.Split(line_, " ");
    if (t.Is(0, "EndRefer")) return;
    if (t.Is(0, "Component") && t.count >= 2) refer->name = t.Get(1);
    if ((t.Is(0, "Rotate") || t.Is(0, "Translate")) && t.count >= 4) {
      const double xyz[3] = {my_atof_d(t.Get(1)), my_atof_d(t.Get(2)), my_atof_d(t.Get(3))};
      if (t.Is(0, "Rotate"))
        Add_Rotate_To_Matrix(refer->matrix, xyz);
      else
        Add_Translate_To_Matrix(refer->matrix, xyz);
    }
  }
}

namespace {
constexpr char kStkTitle[] = "Reading Satellite Tool Kit File";
}  // namespace

void TRwstk::Read_Data_Lines(uint64_t stream, int64_t count, const char* block, Data_Lines* lines) {
  // A second block of the same kind within one primitive replaces the first.
  lines->text.clear();
  lines->starts.clear();
  // Room for the lines announced, as far as the rest of the file can hold
  // them (two bytes a line at least), so a large block is not copied as it grows.
  const int64_t left = inBuf_.base ? inBuf_.size - inBuf_.position + 1 : 0;
  // The count comes from the file and may be far too large. If it announces two billion lines
  // while left is 1001, room is made for 501 entries; the loop below still insists on the
  // announced number.
  lines->starts.reserve(size_t(std::min(count, left / 2 + 1)));
  // The text of a line takes no more room than it does in the file; pages
  // reserved and not written are never touched.
  lines->text.reserve(size_t(std::min(left, std::min<int64_t>(count, left) * 64)));
  while (int64_t(lines->size()) < count) {
    Read_STK_Line(stream);
    if (!line_[0]) {
      Refuse_Read(*vexa_, nullptr, ("The file ends inside a " + std::string(block) + " block.").c_str(), kStkTitle);
      return;
    }
    // Comment lines do not count towards the number announced.
    if (line_[0] == '#') continue;
    // Offsets are kept instead of pointers because the text may move in memory while it grows. The
    // copy below includes the closing 0, so that each entry can be used as a C string.
    lines->starts.push_back(lines->text.size());
    lines->text.append(line_, std::strlen(line_) + 1);
  }
}

void TRwstk::Read_Texture(uint64_t stream, tag_MDL_PRIMITIVE* p) {
  Mesh_Tokens t;
  // A file name is the rest of the line after its keyword, up to a comment.
  auto rest = [&](const char* keyword) {
    // Taken from line_ and not from the tokens, so a file name with blanks in it stays whole. This
    // works because Read_STK_Line has removed the leading blanks and the keyword stands at the
    // start.
    std::string name(line_ + std::strlen(keyword));
    if (!name.empty() && name[0] == ' ') name.erase(0, 1);
    const size_t hash = name.find('#');
    if (hash != std::string::npos) name.erase(hash);
    return name;
  };
  for (Read_STK_Line(stream); line_[0]; Read_STK_Line(stream)) {
    t.Split(line_, " ");
    if (t.Is(0, "EndTexture")) return;
    // An RGB line without a name keeps an earlier name instead of erasing it.
    if (t.Is(0, "RGB") && !rest("RGB").empty()) p->textureRgb = rest("RGB");
    if (t.Is(0, "Alpha") && !rest("Alpha").empty()) p->textureAlpha = rest("Alpha");
  }
}

void TRwstk::Read_Primitive(uint64_t stream, tag_MDL_PRIMITIVE* p) {
  TVexaBase& v = *vexa_;
  static const char* kEnds[] = {"EndCylinder", "EndExtrusion", "EndHelix",  "EndPolygon",
                                "EndPolygonMesh", "EndRevolve", "EndSkin", "EndSphere"};
  // The raw lines are held until the block ends, so Data, DataTx and Polys may come in any order
  // among themselves. NumVerts must still come before the first two and NumPolys before the third,
  // or their lines are passed over as unknown keywords.
  Data_Lines data, dataTx, polys;
  int64_t numVerts = 0, numPolys = 0;
  Mesh_Tokens t;
  for (Read_STK_Line(stream); line_[0] && v.errorCount == 0; Read_STK_Line(stream)) {
    t.Split(line_, " ");
    bool end = false;
    // An End keyword of any kind closes the block, whichever primitive opened it.
    for (const char* e : kEnds) end = end || t.Is(0, e);
    if (end) break;
    const char* value = t.Get(1);
    if (t.Is(0, "BackfaceCullable")) {
      // The has flags tell an attribute the file set from one it left out; Add_Primitive_Mesh
      // leaves the layer's own value alone for the latter.
      p->hasBackface = true;
      p->backfaceCullable = value && my_stricmp(value, "Yes") == 0;
    } else if (t.Is(0, "FaceColor")) {
      p->hasFaceColor = true;
      Read_Color(value, p->faceColor);
    } else if (t.Is(0, "FaceEmissionColor")) {
      p->hasEmission = true;
      Read_Color(value, p->emission);
    } else if (t.Is(0, "Shininess")) {
      p->hasShininess = true;
      if (value) p->shininess = my_atof_f(value);
    } else if (t.Is(0, "SmoothShading")) {
      p->hasSmooth = true;
      p->smooth = value && my_stricmp(value, "Yes") == 0;
    } else if (t.Is(0, "Specularity")) {
      p->hasSpecularity = true;
      if (value) p->specularity = my_atof_f(value);
    } else if (t.Is(0, "Translucency")) {
      p->hasTranslucency = true;
      if (value) p->translucency = my_atof_f(value);
    } else if (t.Is(0, "Texture")) {
      Read_Texture(stream, p);
    } else if (t.Is(0, "NumVerts")) {
      numVerts = Stk_Int_Of(value);
    } else if (t.Is(0, "NumPolys")) {
      numPolys = Stk_Int_Of(value);
    } else if (t.Is(0, "Data") && numVerts > 0) {
      Read_Data_Lines(stream, numVerts, "Data", &data);
    } else if (t.Is(0, "DataTx") && numVerts > 0) {
      Read_Data_Lines(stream, numVerts, "DataTx", &dataTx);
    } else if (t.Is(0, "Polys") && numPolys > 0) {
      Read_Data_Lines(stream, numPolys, "Polys", &polys);
    }
    // Every other keyword (the parameters of the other primitives,
    // comments, attributes the model does not hold) is passed over.
  }
  // Only now are all counts and lines known. The other kinds end here with their attributes and
  // hasMesh false, so they give no layer.
  if (v.errorCount == 0 && p->kind == kPolygonMesh)
    Build_Polygon_Mesh(p, data, dataTx, polys, numVerts, numPolys);
}

// Points and polygons of a mesh block. Polygons are kept in the model's
// winding: the file turns the other way.
void TRwstk::Build_Polygon_Mesh(tag_MDL_PRIMITIVE* p, const Data_Lines& data, const Data_Lines& dataTx,
                                const Data_Lines& polys, int64_t numVerts, int64_t numPolys) {
  // Textured lines carry the coordinates as well, so they are used in place of the plain ones when
  // both blocks are there.
  const bool textured = !dataTx.empty();
  const Data_Lines& lines = textured ? dataTx : data;
  if (numVerts <= 0 || (int64_t(data.size()) != numVerts && int64_t(dataTx.size()) != numVerts) ||
      int64_t(lines.size()) != numVerts || numPolys <= 0 || int64_t(polys.size()) != numPolys || p->hasMesh)
    return;
  p->textured = textured;
  // Six values a point: x, y, z, u, v and a flag for the texture pair. Point 2 therefore starts at
  // value 12, and coordinates a short line lacks stay 0.
  p->points.assign(size_t(numVerts) * 6, 0.0);
  for (size_t i = 0; i < lines.size(); ++i) {
    double values[5] = {};
    const int n = Numbers(lines[i], values, 5, [](const char* s) { return my_atof_d(s); });
    double* out = &p->points[i * 6];
    for (int k = 0; k < 3; ++k) out[k] = values[k];
    if (textured && n >= 3) {
      out[5] = 1;  // carries u and v
      out[3] = n > 3 ? double(my_double_to_float(values[3])) : 0;
      out[4] = n > 4 ? double(my_double_to_float(values[4])) : 0;
    }
  }
  std::vector<int64_t> numbers;
  p->polygons.reserve(polys.size());
  for (size_t i = 0; i < polys.size(); ++i) {
    const char* line = polys[i];
    // A line holds at most one number for every two characters; only the
    // numbers read are looked at, so the room is kept from line to line.
    const size_t room = std::strlen(line) / 2 + 2;
    if (numbers.size() < room) numbers.resize(room);
    const int count = Numbers(line, numbers.data(), int(numbers.size()),
                              [](const char* s) { return Stk_Int_Of(s); });
    if (count < 1) continue;
    // A positive first number is the corner count of a polygon, as in "4 0 1 2 3". A first number
    // of -1 marks a triangle strip, with the count second, as in "-1 4 0 1 2 3"; lines with other
    // negative starts are passed over.
    const bool strip = numbers[0] < 0;
    if (strip && numbers[0] != -1) continue;
    const int first = strip ? 2 : 1;
    const int64_t size = strip ? (count > 1 ? std::llabs(numbers[1]) : 0) : numbers[0];
    // A size beyond the numbers on its line describes corners that are not there.
    if (size <= 2 || size > count - first) continue;
    auto corner = [&](int64_t k) {
      // Indices count from 0 and lose their sign. One at or beyond numVerts becomes 0, so later
      // steps can index the points without a range check.
      const int64_t index = std::llabs(numbers[size_t(first + k)]);
      return index < numVerts ? int(index) : 0;
    };
    if (!strip) {
      rwx::Polygon& polygon = p->polygons.emplace_back();
      polygon.tag = 0;
      polygon.corners.resize(size_t(size));
      // Filled from the back to turn the winding: "4 0 1 2 3" is stored as 3, 2, 1, 0.
      for (int64_t k = 0; k < size; ++k) polygon.corners[size_t(size - 1 - k)] = corner(k);
      continue;
    }
    // A strip of n corners gives n - 2 triangles. "-1 4 0 1 2 3" yields 2, 1, 0 for k = 0 and 2,
    // 3, 1 for k = 1, so that both face the same way.
    for (int64_t k = 0; k + 2 < size; ++k) {
      const int a = corner(k), b = corner(k + 1), c = corner(k + 2);
      // Odd triangles of a strip turn the other way; each is then reversed.
      if (k % 2 == 0)
        p->polygons.push_back({{c, b, a}, 0});
      else
        p->polygons.push_back({{b, c, a}, 0});
    }
  }
  if (p->polygons.empty()) {
    Refuse_Read(*vexa_, nullptr, "A polygon mesh holds no polygon of three or more corners.", kStkTitle);
    p->points.clear();
    return;
  }
  // Set last, so a primitive whose counts disagree or whose polygons were all dropped is not
  // built. It also bars a second build of the same primitive.
  p->hasMesh = true;
}

// ---- assembly -------------------------------------------------------------------------------

// The component of the name as written, else one whose name differs only
// in case: two components so named stay two.
tag_MDL_COMPONENT* TRwstk::Find_Component(const std::string& name) {
  TNameMatch<tag_MDL_COMPONENT*> pick(name);
  for (auto& c : components_)
    if (pick.Offer(c->name, c.get())) break;
  return pick.Best();
}

bool TRwstk::Count_Copy() {
  // Copies can multiply fast: ten components in a chain, each placing the next twice, already make
  // 1023 placements. Counting runs in pass 0, before any layer or node exists.
  if (++copies_ <= kMaxPlacedCopies) return true;
  Refuse_Read(*vexa_, nullptr,
              ("The components are placed more than " + std::to_string(kMaxPlacedCopies) + " times.").c_str(),
              kStkTitle);
  return false;
}

// Places one component and, through its refers, those below it. Pass 0 counts uses and copies and
// pass 1 makes nodes and layers; both must walk the same path, or the numbers would not match the
// totals.
void TRwstk::Assemble_Component(tag_MDL_COMPONENT* component, const double a[4][4], TLayerTreeNode* parent,
                                int pass) {
  TVexaBase& v = *vexa_;
  if (v.errorCount || !component) return;
  // The mark covers just the components on the current path, so two refers to the same component
  // side by side are allowed, while a loop back to one still open is refused.
  if (component->onPath) {
    Refuse_Read(v, nullptr, ("Component " + component->name.substr(0, 80) + " refers to itself.").c_str(), kStkTitle);
    return;
  }
  if (assembleDepth_ >= kMaxReferDepth) {
    Refuse_Read(v, nullptr,
                ("Components refer to components more than " + std::to_string(kMaxReferDepth) + " levels deep.").c_str(),
                kStkTitle);
    return;
  }
  if (pass == 0 && !Count_Copy()) return;
  TLayerTreeNode* node = nullptr;
  if (pass == 1) {
    // With 12 uses the first placement is named with "_01", while a single use passes index 0 and
    // stays without a number. The total comes from pass 0.
    const int64_t uses = component->uses, i = component->nodesNamed++;
    char text[80];
    Format_Name(text, sizeof text, ("C_" + component->name).c_str(), uses < 2 ? 0 : i + 1, std::max<int64_t>(uses, 1));
    node = parent ? v.Layers().LayerTreeDlg_LayersTree_AddChild(parent, text) : v.Layers().LayerTreeDlg_LayersTree_Add(nullptr, text);
  }
  // The early returns all lie above this point, so the mark and the depth are undone below for
  // each component that sets them.
  component->onPath = true;
  ++assembleDepth_;
  Do_Primitive_List(component, true, a, node, pass);
  for (const tag_MDL_REFER_DATA& r : component->refers) {
    if (v.errorCount) break;
    if (r.name.empty()) continue;
    if (tag_MDL_COMPONENT* placed = Find_Component(r.name)) {
      double m[4][4];
      // Each refer gets its own product; the matrix a stays unchanged for the next refer and for
      // the caller.
      TGeometryPart::Matrix_Multiply(m, r.matrix, a);
      Assemble_Component(placed, m, node, pass);
    }
  }
  --assembleDepth_;
  component->onPath = false;
}

// Used when no component is marked as root. Refers are not followed, and passing false for apply
// leaves the points as the file gives them, without the primitives' own matrices.
void TRwstk::Do_Simple_Assembly() {
  TVexaBase& v = *vexa_;
  double identity[4][4];
  TGeometryPart::Matrix_Init(identity);
  for (auto& c : components_) {
    if (v.errorCount) return;
    // No counting pass runs here, and with uses at 0 the total below would be 0 and several
    // primitives would go unnumbered.
    c->uses = 1;
    Do_Primitive_List(c.get(), false, identity, nullptr, 1);
  }
}

void TRwstk::Do_Primitive_List(tag_MDL_COMPONENT* component, bool apply, const double a[4][4],
                               TLayerTreeNode* node, int pass) {
  TVexaBase& v = *vexa_;
  if (v.errorCount || !component) return;
  if (pass == 0) {
    ++component->uses;
    return;
  }
  const int64_t n = int64_t(component->primitives.size());
  if (n < 1) return;
  // Numbers run on across the copies: three primitives used twice give a total of 6, and the
  // second copy starts at base 3 with numbers 4, 5 and 6.
  const int64_t total = n * component->uses, base = n * component->primitivesBuilt;
  TLayerTreeNode* current = node;
  bool firstNode = true;
  for (int64_t i = 0; i < n && v.errorCount == 0; ++i) {
    // The position counts every primitive, including those that give no layer. A Cylinder followed
    // by a PolygonMesh in a component used once makes the mesh number 2 of 2.
    const int64_t number = total < 2 ? 0 : i + 1 + base;
    tag_DXF_LAYER* layer =
        Add_Primitive_Mesh(component->primitives[size_t(i)].get(), component->name.c_str(), number, total, apply, a);
    if (!layer) continue;
    TLayerTreeNode* made = current ? v.Layers().LayerTreeDlg_LayersTree_AddChild(current, layer->name)
                                   : v.Layers().LayerTreeDlg_LayersTree_Add(nullptr, layer->name);
    if (made) {
      v.Layers().LayerTreeDlg_LayersTree_SetNodeData(made, layer);
      // The first layer's node becomes the parent of the later ones, so the primitives of one copy
      // hang together in the tree even when no component node was passed in.
      if (firstNode) current = made, firstNode = false;
    }
  }
  // Raised after the loop, so that base stays the same for the whole copy and moves on for the
  // next.
  ++component->primitivesBuilt;
}

// Builds one layer from one primitive: attributes first, then points, then faces. A null result
// without a counted error means there was nothing to build; once the layer exists it is returned
// even after a failure, and the caller still ties it to a node.
tag_DXF_LAYER* TRwstk::Add_Primitive_Mesh(tag_MDL_PRIMITIVE* p, const char* name, int64_t index, int64_t total,
                                          bool apply, const double a[4][4]) {
  TVexaBase& v = *vexa_;
  if (!p || !name || !p->hasMesh) return nullptr;
  // The layer is given the component's name as the file gives it, numbered
  // as the tree's node is.
  const std::string given = index > 0 ? name + Stk_Name_Number(index, total) : std::string(name);
  tag_DXF_LAYER* layer = v.Layers().Find_Layer_Given(kNewLayer, given);
  if (!layer) {
    ++v.errorCount;
    return nullptr;
  }
  layer->origLD.colorNumber = 7;
  tag_DXF_DATA* c = v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, layer);
  if (!c) {
    ++v.errorCount;
    return layer;
  }
  c->layer = layer;
  layer->used = layer->display = 1;
  tag_LAYERDATA* ld = &layer->origLD;
  // The sense is reversed here: a surface whose back may be culled is one-sided.
  if (p->hasBackface) ld->twoSided = p->backfaceCullable ? 0 : 1;
  if (p->hasFaceColor) v.Materials().Set_Layer_Attribute_diffuseRGB(ld, p->faceColor);
  if (p->hasEmission) v.Materials().Set_Layer_Attribute_emissiveRGB(ld, p->emission);
  if (p->hasShininess) v.Materials().Set_Layer_Attribute_specular1(ld, p->shininess / 128.0f);
  if (p->hasSmooth) ld->smooth = p->smooth ? 1 : 0;
  // Shininess and Specularity go to the same attribute, the former scaled so that 64 becomes 0.5.
  // This one is set later and so takes precedence when the file gives both.
  if (p->hasSpecularity) v.Materials().Set_Layer_Attribute_specular1(ld, p->specularity);
  if (!p->textureRgb.empty()) v.Materials().Set_Layer_Attribute_TextureName(ld, p->textureRgb.c_str());
  if (!p->textureAlpha.empty()) v.Materials().Set_Layer_Attribute_MaskName(ld, p->textureAlpha.c_str());
  if (p->hasTranslucency) v.Materials().Set_Layer_Attribute_transparency1(ld, p->translucency);
  // The copy has to follow the attribute calls, or tempLD would lack what the file set.
  layer->tempLD = layer->origLD;

  double f[4][4];
  TGeometryPart::Matrix_Multiply(f, p->matrix, a);
  // The position is the translation of the component's placement alone; the primitive's own shift
  // shows in the points but not here.
  for (int k = 0; k < 3; ++k) layer->position[k] = a[k][3];
  c->vertexCount = int(p->points.size() / 6);
  v.Storage().Alloc_Vertexs(c);
  if (v.errorCount || !c->vertexs) {
    if (!v.errorCount) ++v.errorCount;
    return layer;
  }
  for (int i = 0; i < c->vertexCount; ++i) {
    const double* q = &p->points[size_t(i) * 6];
    tag_FVECTOR* out = Get_Vertex(c->vertexs, i);
    // Points are multiplied as columns, with the translation in the fourth column of f.
    if (apply) {
      out->x = f[0][0] * q[0] + f[0][1] * q[1] + f[0][2] * q[2] + f[0][3];
      out->y = f[1][0] * q[0] + f[1][1] * q[1] + f[1][2] * q[2] + f[1][3];
      out->z = f[2][0] * q[0] + f[2][1] * q[1] + f[2][2] * q[2] + f[2][3];
    } else {
      out->x = q[0], out->y = q[1], out->z = q[2];
    }
    // The divider hands these to the face corners; they are cleared after.
    out->mark = q[5] != 0 ? 1 : 0;
    out->u = float(q[3]);
    out->v = float(q[4]);
  }
  // The list holds pointers into p->polygons, which must not change until the division is done.
  std::vector<const rwx::Polygon*> list;
  list.reserve(p->polygons.size());
  for (const rwx::Polygon& polygon : p->polygons) list.push_back(&polygon);
  {
    TKeepValues kept;
    kept.Keep(v.importFileKind);
    // A failure that counted no error is counted here, so that the loops further up stop on it.
    if (!rwx::Divide_Polygons(v, c, list, layer) && !v.errorCount) ++v.errorCount;
  }
  for (int i = 0; i < c->vertexCount; ++i) {
    tag_FVECTOR* out = Get_Vertex(c->vertexs, i);
    out->mark = 0;
    out->u = out->v = 0;
  }
  // The layer is only noted here; normals are computed after all components have been placed.
  if (ld->smooth == 1) smoothLayers_.push_back(layer);
  return layer;
}

// ---- the read -------------------------------------------------------------------------------

void TRwstk::Read_SatelliteToolKit_File(const char* path) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  TReadScope file(v, path, &inBuf_);
  if (!file.Enter(kKindStk)) return;
  const uint64_t stream = file.Handle();
  // The object outlives a read, so components, layer pointers and counters from an earlier one
  // must be gone before the first line is taken.
  components_.clear();
  smoothLayers_.clear();
  copies_ = 0;
  assembleDepth_ = 0;
  v.Storage().Clear_PF_Data();
  v.Io().MyFileRewind(stream, &inBuf_);
  v.lastReadChar = 0;

  int unnamed = 0;
  Mesh_Tokens t;
  for (Read_STK_Line(stream); line_[0] && v.errorCount == 0; Read_STK_Line(stream)) {
    t.Split(line_, " ");
    if (!t.Is(0, "Component")) continue;
    // The name is the rest of the line, so it may contain blanks.
    const char* rest = line_ + std::strlen("Component");
    if (!*rest) continue;  // the keyword alone starts nothing
    if (*rest == ' ') ++rest;
    std::string name(rest);
    const size_t hash = name.find('#');
    if (hash != std::string::npos) name.erase(hash);
    // This also catches a line such as "Component # hull", whose name is empty once the comment is
    // cut. Such components are numbered from 0 in file order.
    if (name.empty()) name = std::string(v.defaultObjectName) + "_" + std::to_string(unnamed++);
    auto component = std::make_unique<tag_MDL_COMPONENT>();
    component->name = name;
    Read_Component(stream, component.get());
    components_.push_back(std::move(component));
  }
  // Everything needed is in components_ by now, so the assembly does not hold the file open.
  file.Close();

  tag_MDL_COMPONENT* root = nullptr;
  // When several components are marked as root, the first in the file is used.
  for (auto& c : components_)
    if (c->root && !root) root = c.get();
  if (v.errorCount == 0) {
    if (root) {
      double identity[4][4];
      TGeometryPart::Matrix_Init(identity);
      // The counting pass must come first, as pass 1 takes its totals from it. If it counted an
      // error, the test at the head of Assemble_Component makes the second call do nothing.
      Assemble_Component(root, identity, nullptr, 0);
      Assemble_Component(root, identity, nullptr, 1);
    } else {
      Do_Simple_Assembly();
    }
  }
  if (v.errorCount == 0 && m->firstDXF)
    for (tag_DXF_LAYER* l : smoothLayers_) {
      v.Meshops().Calculate_Smooth_Normals(l, v.set.tools.softAngle);
      l->origLD.smooth = 0;
    }
  // The layers belong to the model, so only the pointers to them are dropped here; the components
  // are owned by this list and are freed with it.
  components_.clear();
  smoothLayers_.clear();
  v.Storage().Clear_PF_Data();
  if (v.errorCount == 0) v.Model().Set_DXF_Pens_After_Read();
  Mesh_InMsg(v, ".");
}

