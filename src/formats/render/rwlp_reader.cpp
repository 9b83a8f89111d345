// Reading Lightscape preparation files: the attribute, layer and block
// tables, then polygon and instance entities at top level or in blocks.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/vexabase.h"
#include "formats/kit/find_either.h"
#include "formats/kit/mesh_common.h"
#include "formats/render/rwlp.h"
#include "formats/render/rwlp_corners.h"
#include "formats/shared/dxf_part.h"
#include "geometry/polygon_chunk.h"
#include "geometry/weld_vertices.h"
#include "io/filescope.h"
#include "io/iotypes.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"
#include "meshops/tool_settings.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/names.h"
#include "model/paged.h"
#include "model/storage_part.h"

namespace {
constexpr int kDxfInsertKind = 11;
// Chunk arrays start at these sizes and then double.
constexpr int kVertexStep = 50, kEdgeStep = 150, kFaceStep = 50;
// A layer name gets "_001" up to "_999" before the search gives up.
constexpr int kMaxNameSuffix = 999;

bool Begins(const char* line, const char* key) { return std::strncmp(line, key, std::strlen(key)) == 0; }
// Read for every line: the key's letters fold as my_strnicmp folds them.
template <size_t N>
bool Begins_Any_Case(const char* line, const char (&key)[N]) {
  auto fold = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
  for (size_t i = 0; i + 1 < N; ++i)
    if (fold(static_cast<unsigned char>(line[i])) != fold(static_cast<unsigned char>(key[i]))) return false;
  return true;
}

// Up to `max` numbers after `from`, up to the line's end `last`; a word
// that is no number ends them.
int Numbers(const char* from, const char* last, double* out, int max) {
  int n = 0;
  const char* p = from;
  while (*p == ' ') ++p;
  while (n < max && *p) {
    // Plain decimals go through from_chars; what it leaves (blanks first, a
    // '+', hexadecimal, out of range) takes strtod, whose reading this keeps.
    double value = 0;
    const char* end = p;
    if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '.') {
      const auto r = std::from_chars(p, last, value);
      if (r.ec == std::errc() && *r.ptr != 'x' && *r.ptr != 'X') end = r.ptr;
    }
    if (end == p) {
      char* stop = nullptr;
      value = std::strtod(p, &stop);
      end = stop;
    }
    if (end == p) break;
    out[n++] = std::isfinite(value) ? value : 0;
    p = end;
    while (*p == ' ') ++p;
  }
  return n;
}

// The name after a keyword as the file gives it: blanks skipped, up to ';'
// or the line's end, trailing blanks dropped.
std::string Given_After(const char* line, const char* key) {
  const char* p = line + std::strlen(key);
  while (*p == ' ') ++p;
  size_t n = 0;
  while (p[n] && p[n] != ';') ++n;
  while (n > 0 && p[n - 1] == ' ') --n;
  return std::string(p, n);
}

// The same cut to 79 characters and cleaned.
void Name_After(const char* line, const char* key, char* out, size_t size) {
  const std::string given = Given_After(line, key);
  const size_t n = std::min(given.size(), size - 1);
  std::memcpy(out, given.data(), n);
  out[n] = 0;
  if (n) Check_For_Illegal_Characters(out);
}

// Grows a chunk array to hold `more` further elements: by at least its own
// size, so that appending stays linear.
template <class Array, class Alloc, class Expand>
bool Room(TVexaBase& v, Array*& array, int32_t& size, int32_t count, int more, int step, Alloc alloc,
          Expand expand) {
  if (!array) {
    const int first = std::max(step, more);
    array = (v.Storage().*alloc)(first);
    if (!array) return false;
    size = first;
    return true;
  }
  if (int64_t(count) + more <= size) return true;
  const int64_t grow = std::max<int64_t>({int64_t(step), int64_t(size), int64_t(more)});
  if (int64_t(size) + grow > INT32_MAX) return false;
  return expand(int(grow)) != 0;
}
}  // namespace

namespace {
constexpr char kLightscapeTitle[] = "Reading Lightscape File";
}  // namespace

// ---- lines ----------------------------------------------------------------------------------

namespace {
constexpr size_t kPieceSize = size_t(1) << 20;
// The longest line the shared line reader gives in one piece.
constexpr size_t kLongestLine = sizeof(TVexaBase::lineBuffer) - 10;
}  // namespace

// The next line of the file, up to a line feed or carriage return, cut at
// kLongestLine with a message as the shared line reader does. The line ends
// at `length`; *ended says that a line end stands there, which the caller may
// overwrite. False at the end of the file.
bool TRwlp::Next_Piece_Line(uint64_t stream, char** text, size_t* length, bool* cut, bool* ended) {
  TVexaBase& v = *vexa_;
  if (piece_.size() < kPieceSize) piece_.assign(kPieceSize, 0);
  for (;;) {
    char* from = piece_.data() + pieceAt_;
    const size_t left = pieceEnd_ - pieceAt_;
    const size_t run = std::min(left, kLongestLine);
    const size_t n = Find_Either(from, run, piece_.size() - pieceAt_, '\n', '\r');
    const bool end = n < run;
    if (end || left >= kLongestLine || (pieceEnded_ && left > 0)) {
      *cut = !end && left >= kLongestLine;
      if (*cut) v.aka_MessageBox("Line is too long for buffer", "Read ASCII", MB_OK);
      *text = from;
      *length = n;
      *ended = end;
      pieceAt_ += end ? n + 1 : n;
      return true;
    }
    if (pieceEnded_) return false;
    // Keep the unfinished line and fill the rest of the piece.
    std::memmove(piece_.data(), from, left);
    pieceAt_ = 0;
    pieceEnd_ = left;
    const int64_t got = v.Io().MyFileRead(stream, piece_.data() + left, int64_t(piece_.size() - left), nullptr);
    if (got <= 0) pieceEnded_ = true;
    else pieceEnd_ += size_t(got);
  }
}

void TRwlp::Rewind_Pieces(uint64_t stream) {
  vexa_->Io().MyFileRewind(stream, nullptr);
  pieceAt_ = pieceEnd_ = 0;
  pieceEnded_ = false;
}

// The next line with text: leading blanks and tabs gone, other tabs as
// blanks. False at the end of the file, with the line empty.
bool TRwlp::Read_LP_Line(uint64_t stream) {
  TVexaBase& v = *vexa_;
  line_ = lineCopy_;
  lineEnd_ = lineCopy_;
  line_[0] = 0;
  for (;;) {
    char* text = nullptr;
    size_t n = 0;
    bool cut = false, ended = false;
    if (!Next_Piece_Line(stream, &text, &n, &cut, &ended)) {
      more_ = false;
      return false;
    }
    size_t at = 0;
    while (at < n && (text[at] == ' ' || text[at] == '\t')) ++at;
    size_t k = n - at;
    // A line whose end the piece holds is used where it lies: the end
    // becomes its terminator.
    char* out = text + at;
    size_t readable = piece_.size() - size_t(out - piece_.data());
    if (!ended) {
      std::memcpy(lineCopy_, out, k);
      out = lineCopy_;
      readable = sizeof lineCopy_;
    }
    // A zero byte ends the line's text. The terminator is stored after the
    // look: a load over a byte just stored waits for the store.
    for (size_t q = Find_Either(out, k, readable, '\t', 0); q < k;) {
      if (out[q] == 0) {
        k = q;
        break;
      }
      out[q++] = ' ';
      q += Find_Either(out + q, k - q, readable - q, '\t', 0);
    }
    out[k] = 0;
    if (k > 0) {
      line_ = out;
      lineEnd_ = out + k;
      break;
    }
    // A line too long for one piece that holds no text ends the read.
    if (cut) {
      more_ = false;
      return false;
    }
  }
  if (++lineCounter_ >= 5000) {
    lineCounter_ = 0;
    Mesh_Progress(v, stream, nullptr);
    commonBlank_ = false;
  }
  more_ = true;
  return true;
}

// Looks at the head of the file only: a file of another kind may be large
// and need not have line ends.
int TRwlp::Is_It_Lightscape(uint64_t stream) {
  TVexaBase& v = *vexa_;
  constexpr int64_t kHead = 64 * 1024;
  std::vector<char> head(size_t(kHead) + 1, 0);
  v.Io().MyFileRewind(stream, nullptr);
  const int64_t got = v.Io().MyFileRead(stream, head.data(), kHead, nullptr);
  if (got <= 0) return 0;
  int64_t at = 0;
  auto next_line = [&](std::string* out) {
    while (at < got) {
      int64_t end = at;
      while (end < got && head[size_t(end)] != '\n' && head[size_t(end)] != '\r') ++end;
      int64_t start = at;
      at = end + 1;
      while (start < end && (head[size_t(start)] == ' ' || head[size_t(start)] == '\t')) ++start;
      if (start < end) {
        out->assign(head.data() + start, size_t(end - start));
        return true;
      }
    }
    return false;
  };
  std::string line;
  if (!next_line(&line)) return 0;
  if (Begins_Any_Case(line.c_str(), "Lightscape Prep (V5)") || Begins_Any_Case(line.c_str(), "Lightscape Prep (V6)"))
    return 1;
  if (!Begins_Any_Case(line.c_str(), "Block Table:")) return 0;
  return next_line(&line) && Begins_Any_Case(line.c_str(), "Lightscape Texture Table") ? 1 : 0;
}

// ---- tables ---------------------------------------------------------------------------------

tag_LP_ATTRIBUTE* TRwlp::Find_Attribute(const char* name) {
  for (auto& a : attributes_)
    if (a->name == name) return a.get();
  return nullptr;
}

// Ends with the line after "Table End" current.
void TRwlp::Read_Attributes(uint64_t stream) {
  TVexaBase& v = *vexa_;
  attributes_.clear();
  int unnamed = 0;
  tag_LP_ATTRIBUTE* a = nullptr;
  while (Read_LP_Line(stream) && std::strcmp(line_, "Table End") != 0 && v.errorCount == 0) {
    double n[4] = {};
    if (Begins(line_, "Attr:")) {
      auto record = std::make_unique<tag_LP_ATTRIBUTE>();
      record->index = int(attributes_.size());
      record->name = Given_After(line_, "Attr:");
      if (record->name.empty()) record->name = "Attr_" + std::to_string(unnamed++);
      a = record.get();
      attributes_.push_back(std::move(record));
    } else if (!a) {
      continue;
    } else if (Begins(line_, "Diffuse:")) {
      Numbers(line_ + 8, lineEnd_, n, 3);
      for (int k = 0; k < 3; ++k) a->diffuse[k] = float(n[k]);
    } else if (Begins(line_, "Glow:")) {
      Numbers(line_ + 5, lineEnd_, n, 4);
      for (int k = 0; k < 4; ++k) a->glow[k] = float(n[k]);
    } else if (Begins(line_, "K_sr:")) {
      Numbers(line_ + 5, lineEnd_, n, 1);
      a->K_sr = float(n[0]);
    } else if (Begins(line_, "K_st:")) {
      Numbers(line_ + 5, lineEnd_, n, 1);
      a->K_st = float(n[0]);
    } else if (Begins(line_, "Texture:")) {
      const char* p = line_ + 8;
      while (*p == ' ') ++p;
      size_t len = std::strcspn(p, ",");
      while (len > 0 && p[len - 1] == ' ') --len;
      len = std::min(len, sizeof a->texture - 1);
      std::memcpy(a->texture, p, len);
      a->texture[len] = 0;
      if (my_stricmp(a->texture, "_NIL") == 0) a->texture[0] = 0;
    }
  }
  if (v.errorCount == 0 && attributes_.empty()) {
    Refuse_Read(v, nullptr, "Lightscape: the attribute table lists no attributes.", kLightscapeTitle);
    return;
  }
  Read_LP_Line(stream);
}

void TRwlp::Read_Layers(uint64_t stream) {
  TVexaBase& v = *vexa_;
  tag_DXF_LAYER* layer = nullptr;
  while (Read_LP_Line(stream) && std::strcmp(line_, "Table End") != 0 && v.errorCount == 0) {
    if (Begins(line_, "Layer:")) {
      const std::string name = Given_After(line_, "Layer:");
      if (name.empty()) {
        Refuse_Read(v, nullptr, "Lightscape: a layer of the layer table has no name.", kLightscapeTitle);
        return;
      }
      layer = v.Layers().Find_Layer_Given(kNewLayer, name);
      if (!layer) {
        if (!v.errorCount) ++v.errorCount;
        return;
      }
    } else if (layer && Begins(line_, "Attr:")) {
      tag_LP_ATTRIBUTE* a = Find_Attribute(Given_After(line_, "Attr:").c_str());
      if (!a) continue;
      tag_LAYERDATA* ld = &layer->origLD;
      layerAttribute_[layer] = a->index;
      v.Materials().Set_Layer_Attribute_diffuseRGB(ld, a->diffuse);
      v.Model().Set_origLD_ColorNumber(layer);
      // The writer takes glow from the emissive colour; it comes back there.
      if (a->glow[3] > 0) {
        float glow[3] = {a->glow[3], a->glow[3], a->glow[3]};
        v.Materials().Set_Layer_Attribute_emissiveRGB(ld, glow);
      }
      v.Materials().Set_Layer_Attribute_specular1(ld, a->K_sr);
      v.Materials().Set_Layer_Attribute_transparency1(ld, a->K_st);
      if (a->texture[0]) v.Materials().Set_Layer_Attribute_TextureName(ld, a->texture);
    }
  }
  Read_LP_Line(stream);
}

void TRwlp::Read_LP_Blocks(uint64_t stream) {
  TVexaBase& v = *vexa_;
  tag_DXF_BLOCK* block = nullptr;
  Read_LP_Line(stream);
  while (more_ && v.errorCount == 0) {
    if (std::strcmp(line_, "Table End") == 0) {
      Read_LP_Line(stream);
      return;
    }
    if (Begins(line_, "Block:")) {
      block = v.Storage().Alloc_DXF_Block();
      if (!block) return;
      Name_After(line_, "Block:", block->name, sizeof block->name);
      Read_LP_Line(stream);
    } else if (block && std::strcmp(line_, "Lamp Instance:") == 0) {
      for (int k = 0; k < 4 && more_; ++k) Read_LP_Line(stream);
    } else if (block && Begins(line_, "Base Point:")) {
      Numbers(line_ + 11, lineEnd_, block->basePoint, 3);
      Read_LP_Line(stream);
    } else if (block && std::strcmp(line_, "Entity:") == 0) {
      Read_LP_Entity(stream, block);
    } else {
      Read_LP_Line(stream);
    }
  }
}

// ---- entities -------------------------------------------------------------------------------

// Leaves the line after the entity current.
void TRwlp::Read_LP_Entity(uint64_t stream, tag_DXF_BLOCK* block) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  // An entity of layer, attribute and polygon lines changes only the layer
  // name of the record: the rest is still blank from the entity before.
  if (commonBlank_) std::memset(m->dxfCommon.currentLayerName, 0, sizeof m->dxfCommon.currentLayerName);
  else v.Storage().Blank_DXF_Common();
  commonBlank_ = true;
  tag_DXF_LAYER* layer = nullptr;
  Read_LP_Line(stream);
  while (more_ && v.errorCount == 0) {
    if (Begins_Any_Case(line_, "Flags:")) {
    } else if (Begins_Any_Case(line_, "Layer:")) {
      layer = v.Layers().Find_Layer_Given(kLayerByName, Given_After(line_, "Layer:"));
    } else if (Begins_Any_Case(line_, "Attr:")) {
      layer = Apply_Entity_Attribute(layer, Given_After(line_, "Attr:").c_str());
    } else if (Begins_Any_Case(line_, "Instance:")) {
      Read_Instance(stream, block, layer);
    } else if (Begins_Any_Case(line_, "Polygon:")) {
      Read_Polygon(stream, block, layer);
      return;
    } else {
      return;
    }
    Read_LP_Line(stream);
  }
}

// Polygons of one layer that name another attribute go to a layer of their
// own, named after the first: "WALL_001" and so on.
tag_DXF_LAYER* TRwlp::Apply_Entity_Attribute(tag_DXF_LAYER* layer, const char* name) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  tag_LP_ATTRIBUTE* a = Find_Attribute(name);
  if (!a || !layer) return layer;
  auto carried = [&](const tag_DXF_LAYER* l) {
    auto it = layerAttribute_.find(l);
    return it == layerAttribute_.end() ? 0 : it->second;
  };
  if (carried(layer) == a->index) return layer;
  tag_DXF_LAYER* chosen = nullptr;
  const size_t baseLength = std::strlen(layer->name);
  for (tag_DXF_LAYER* l = m->firstLayer; l && !chosen; l = l->next)
    if (my_strnicmp(l->name, layer->name, baseLength) == 0 && carried(l) == a->index) chosen = l;
  if (!chosen) {
    auto exists = [&](const char* n) {
      for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
        if (my_stricmp(l->name, n) == 0) return true;
      return false;
    };
    char base[76], candidate[80];
    my_strncpy(base, sizeof base, layer->name, sizeof base - 1);
    base[sizeof base - 1] = 0;
    my_strcpy(candidate, sizeof candidate, layer->name);
    int k = 0;
    while (exists(candidate) && k < kMaxNameSuffix) my_sprintf(candidate, sizeof candidate, "%s_%03d", base, ++k);
    if (exists(candidate)) return layer;
    my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, candidate);
    chosen = v.Layers().Find_Layer(kNewLayer);
    if (!chosen) return layer;
  }
  layerAttribute_[chosen] = a->index;
  chosen->used = chosen->display = 1;
  v.Materials().Set_Layer_Attribute_diffuseRGB(&chosen->origLD, a->diffuse);
  v.Model().Set_origLD_ColorNumber(chosen);
  return chosen;
}

// A block placed by a matrix: inside a block it waits for the block
// machinery; at top level it is copied into the model now.
void TRwlp::Read_Instance(uint64_t stream, tag_DXF_BLOCK* block, tag_DXF_LAYER* layer) {
  TVexaBase& v = *vexa_;
  commonBlank_ = false;
  tag_DXF_COMMON& c = v.currentModel->dxfCommon;
  c.reals[1] = c.reals[2] = c.reals[3] = 1;
  c.int70 = c.int71 = 1;
  c.matrixSet = 1;
  for (int lines = 0; lines < 6 && more_;) {
    Read_LP_Line(stream);
    ++lines;
    if (Begins(line_, "Block:")) {
      Name_After(line_, "Block:", c.blockName, sizeof c.blockName);
    } else if (Begins(line_, "Matrix:")) {
      for (int row = 0; row < 4; ++row) {
        if (row > 0) {
          Read_LP_Line(stream);
          ++lines;
        }
        double n[4] = {};
        Numbers(row == 0 ? line_ + 7 : line_, lineEnd_, n, 4);
        for (int k = 0; k < 4; ++k) c.matrix[row][k] = n[k];
      }
      Read_LP_Line(stream);
      ++lines;
    }
  }
  Read_LP_Line(stream);
  if (block) {
    tag_DXF_DATA* chunk = v.Storage().Alloc_DXF_Data(kBlockChunks, block, layer);
    if (!chunk) return;
    chunk->layer = layer;
    if (layer) layer->used = layer->display = 1;
    chunk->entityType = kDxfInsertKind;
    if (v.Dxf().aka_To_DXF_Special_Insert(chunk)) ++block->insertValue;
  } else {
    v.Dxf().aka_Do_InsertBlock(1, nullptr);
  }
}

void TRwlp::Read_Polygon(uint64_t stream, tag_DXF_BLOCK* block, tag_DXF_LAYER* layer) {
  double slot[4][5] = {};
  uint64_t hash[4] = {TLpCorners::kNoHash, TLpCorners::kNoHash, TLpCorners::kNoHash, TLpCorners::kNoHash};
  int points = 0;
  bool textured = false, orientation = false;
  while (Read_LP_Line(stream)) {
    // Point lines first: most lines of a polygon are.
    if (Begins_Any_Case(line_, "Pnt") && line_[3] >= '1' && line_[3] <= '4' && line_[4] == ':') {
      const int k = line_[3] - '1';
      double n[6] = {};
      Numbers(line_ + 5, lineEnd_, n, 6);
      for (int i = 0; i < 5; ++i) slot[k][i] = n[i];
      ++points;
      // The polygon most likely joins the chunk of the last one: its table
      // lines arrive while the next lines are read.
      hash[k] = TLpCorners::kNoHash;
      if (lastShare_) lastShare_->Look_Ahead(slot[k], &hash[k]);
    } else if (Begins_Any_Case(line_, "Flags:")) {
      if (orientation) continue;
      const char* p = line_ + 6;
      while (*p == ' ') ++p;
      const size_t len = std::strcspn(p, " ");
      if (len >= 5 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        char digits[4] = {p[len - 3], p[len - 2], p[len - 1], 0};
        char* end = nullptr;
        const long flags = std::strtol(digits, &end, 16);
        if (end == digits + 3) textured = (flags & 0x800) || (flags & 0x010);
      }
    } else if (Begins_Any_Case(line_, "Texture Orientation:")) {
      orientation = true;
    } else if (Begins_Any_Case(line_, "Sub Factor:") || Begins_Any_Case(line_, "Plane EQ:") ||
               (Begins_Any_Case(line_, "v") && line_[1] >= '0' && line_[1] <= '3' && line_[2] == ':')) {
    } else if (std::strcmp(line_, "Entity:") == 0 || std::strcmp(line_, "Table End") == 0 || Begins(line_, "Block:")) {
      break;
    }
  }
  // The point slots hold four: a polygon that names more is not one this
  // format describes, and is dropped.
  if (points < 3 || points > 4 || !layer) return;
  double reversed[4][5];
  uint64_t reversedHash[4];
  for (int i = 0; i < points; ++i) {
    std::memcpy(reversed[i], slot[points - 1 - i], sizeof reversed[i]);
    reversedHash[i] = hash[points - 1 - i];
  }
  tag_DXF_DATA* chunk = Get_LP_DXF_Data(block, layer);
  if (!chunk) return;
  if (!Add_Polygon(chunk, points, reversed, reversedHash, textured) && !vexa_->errorCount)
    Refuse_Read(*vexa_, nullptr, "Lightscape: out of memory.", kLightscapeTitle);
}

tag_DXF_DATA* TRwlp::Get_LP_DXF_Data(tag_DXF_BLOCK* block, tag_DXF_LAYER* layer) {
  TVexaBase& v = *vexa_;
  if (!layer) return nullptr;
  tag_DXF_DATA*& kept = collectors_[block][layer];
  if (kept) return kept;
  tag_DXF_DATA* c = v.Storage().Alloc_DXF_Data(block ? kBlockChunks : kModelChunks, block, layer);
  if (!c) return nullptr;
  c->layer = layer;
  layer->used = layer->display = 1;
  kept = c;
  if (!block && shareCorners_) {
    try {
      corners_[c] = std::make_unique<TLpCorners>();
    } catch (const std::bad_alloc&) {
      // The chunk keeps every polygon's own corners.
    }
  }
  // The model's chunk of a layer gets room for every entity that names the
  // layer at once: a large file's arrays are then never copied as they
  // grow. Room not used is never touched.
  if (!block) {
    std::string key(layer->name);
    for (char& k : key) k = char(std::tolower(static_cast<unsigned char>(k)));
    const auto found = layerPolygons_.find(key);
    if (found != layerPolygons_.end() && found->second <= INT32_MAX / 5) {
      const int n = int(found->second);
      Room(v, c->vertexs, c->vertexSize, 0, 4 * n, kVertexStep, &TStoragePart::Alloc_Vertex_Array,
           [](int) { return 0; });
      Room(v, c->edges, c->edgeSize, 0, 5 * n, kEdgeStep, &TStoragePart::Alloc_Edge_Array, [](int) { return 0; });
      Room(v, c->faces, c->faceSize, 0, 2 * n, kFaceStep, &TStoragePart::Alloc_Connect_Array, [](int) { return 0; });
      // A mesh has about half as many vertices as triangles.
      if (auto share = corners_.find(c); share != corners_.end()) share->second->Expect(n / 2);
    }
  }
  return c;
}

namespace {
// Calls found(text, length) for each line that holds "Layer:" (any case)
// after its leading blanks and tabs, with the line's text from "Layer:" on,
// at most 127 characters. Lines start at the file's start, after each line
// feed and every kLongestLine characters along a longer line, where the line
// reader cuts it. Such lines are found by their 'y' alone: splitting every
// line of a large file costs as much again as the read itself.
template <class Read, class Found>
void Find_Layer_Lines(char* buf, size_t size, Read read, Found found) {
  constexpr size_t kLine = kLongestLine;
  // Kept before the scan point: the start of any line that holds a later 'y'.
  constexpr size_t kBack = kLine + 2;
  // Needed after a 'y': "Layer:" and the 127 characters a name is read from.
  constexpr size_t kAhead = 136;
  static_assert(kPieceSize > 2 * (kBack + kAhead));
  int64_t base = 0;       // file offset of buf[0]
  int64_t lastFeed = -1;  // offset of the last line feed before buf[0]
  size_t filled = 0, scan = 0;
  bool ended = false;
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  for (;;) {
    const size_t keep = scan > kBack ? scan - kBack : 0;
    if (const void* f = memrchr(buf, '\n', keep)) lastFeed = base + (static_cast<const char*>(f) - buf);
    std::memmove(buf, buf + keep, filled - keep);
    base += int64_t(keep);
    filled -= keep;
    scan -= keep;
    const int64_t got = read(buf + filled, size - filled);
    if (got <= 0) ended = true;
    else filled += size_t(got);
    const size_t to = ended ? filled : filled > kAhead ? filled - kAhead : 0;
    for (const char letter : {'y', 'Y'}) {
      int64_t feed = lastFeed;
      size_t searched = 0;
      for (size_t i = scan; i < to; ++i) {
        const char* hit = static_cast<const char*>(std::memchr(buf + i, letter, to - i));
        if (!hit) break;
        i = size_t(hit - buf);
        if (i < 2 || filled - (i - 2) < 7 || !Begins_Any_Case(buf + i - 2, "Layer:")) continue;
        const size_t s = i - 2;
        if (const void* f = memrchr(buf + searched, '\n', s - searched))
          feed = base + (static_cast<const char*>(f) - buf);
        searched = s;
        const int64_t at = base + int64_t(s);
        const int64_t start = feed + 1 + (at - feed - 1) / int64_t(kLine) * int64_t(kLine);
        size_t q = s;
        while (int64_t(q) > start - base && blank(buf[q - 1])) --q;
        if (int64_t(q) != start - base) continue;
        const size_t span = std::min({filled - s, size_t(start + int64_t(kLine) - at), kAhead - 2});
        const void* f = std::memchr(buf + s, '\n', span);
        const size_t n = f ? size_t(static_cast<const char*>(f) - (buf + s)) : span;
        if (n > 6) found(buf + s, std::min<size_t>(n, 127));
      }
    }
    scan = to;
    if (ended) return;
  }
}
}  // namespace

// Counts the entity lines "Layer: name" of the file by name. An upper bound
// of the polygons of each layer's model chunk: entities of blocks, instances
// and those that another attribute moves count too. Line feeds alone end the
// lines: a file of carriage returns alone gets no counts, and its arrays grow
// as they fill.
void TRwlp::Count_Layer_Polygons(uint64_t stream) {
  layerPolygons_.clear();
  Rewind_Pieces(stream);
  if (piece_.size() < kPieceSize) piece_.assign(kPieceSize, 0);
  char line[128], name[80];
  // Most entities name the layer of the one before.
  std::string last;
  int64_t* lastCount = nullptr;
  Find_Layer_Lines(
      piece_.data(), piece_.size(),
      [&](char* to, size_t room) { return vexa_->Io().MyFileRead(stream, to, int64_t(room), nullptr); },
      [&](const char* text, size_t k) {
        if (lastCount && last.size() == k && std::memcmp(last.data(), text, k) == 0) {
          ++*lastCount;
          return;
        }
        last.assign(text, k);
        std::memcpy(line, text, k);
        line[k] = 0;
        line[std::strcspn(line, "\r")] = 0;
        for (char* q = line; *q; ++q)
          if (*q == '\t') *q = ' ';
        Name_After(line, "Layer:", name, sizeof name);
        for (char* q = name; *q; ++q) *q = char(std::tolower(static_cast<unsigned char>(*q)));
        lastCount = &layerPolygons_[name];
        ++*lastCount;
      });
  Rewind_Pieces(stream);
}

bool TRwlp::Add_Polygon(tag_DXF_DATA* c, int n, const double (*p)[5], uint64_t* hash, bool textured) {
  TVexaBase& v = *vexa_;
  // A triangle or a quad: the corners below are set for each of its points.
  if (n != 3 && n != 4) return false;
  const int edges = n == 3 ? 3 : 5, faces = n == 3 ? 1 : 2;
  // Faces grow without the quad recount of Expand_Connects: the triangles
  // read so far are not settled yet, and the recount would undo the quads.
  auto growFaces = [&](int g) {
    tag_CONNECTS* grown = v.Storage().Alloc_Connect_Array(c->faceSize + g);
    if (!grown) return 0;
    v.Storage().Do_PET_memcpy(2, c->faceCount, 0, 0, grown, c->faces);
    v.Storage().Free_Connect_Array(c->faces);
    c->faces = grown;
    c->faceSize += g;
    return 1;
  };
  if (!Room(v, c->vertexs, c->vertexSize, c->vertexCount, n, kVertexStep, &TStoragePart::Alloc_Vertex_Array,
            [&](int g) { return v.Storage().Expand_Vertexs(c, g); }) ||
      !Room(v, c->edges, c->edgeSize, c->edgeCount, edges, kEdgeStep, &TStoragePart::Alloc_Edge_Array,
            [&](int g) { return v.Storage().Expand_Edges(c, g); }) ||
      !Room(v, c->faces, c->faceSize, c->faceCount, faces, kFaceStep, &TStoragePart::Alloc_Connect_Array, growFaces))
    return false;
  auto found = corners_.find(c);
  TLpCorners* share = found == corners_.end() ? nullptr : found->second.get();
  if (share) lastShare_ = share;
  // A polygon with two corners at one place keeps its own corners and
  // edges: the weld, not the read, decides what becomes of it.
  bool own = !share;
  for (int i = 1; i < n && !own; ++i)
    for (int j = 0; j < i && !own; ++j) own = p[i][0] == p[j][0] && p[i][1] == p[j][1] && p[i][2] == p[j][2];
  int corner[4];
  for (int i = 0; i < n; ++i) {
    corner[i] = own ? -1 : share->Find_Vertex(c->vertexs, p[i], &hash[i]);
    if (corner[i] >= 0) continue;
    corner[i] = c->vertexCount++;
    tag_FVECTOR* q = Get_Vertex(c->vertexs, corner[i]);
    q->x = p[i][0], q->y = p[i][1], q->z = p[i][2];
    if (textured) q->u = float(p[i][3]), q->v = float(p[i][4]);
    if (share && !share->Add_Vertex(c->vertexs, corner[i], p[i], &hash[i])) return false;
  }
  const int ends[5][2] = {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 0}};
  int edge[5];
  for (int k = 0; k < edges; ++k) {
    const int a = corner[ends[k][0]], b = corner[ends[k][1]];
    edge[k] = own ? -1 : share->Find_Edge(c->edges, a, b);
    if (edge[k] >= 0) continue;
    edge[k] = c->edgeCount++;
    Mesh_Edge(c, edge[k], a, b);
    if (share && !share->Add_Edge(edge[k], a, b)) return false;
  }
  const int f = c->faceCount;
  c->faceCount += faces;
  tag_CONNECT* first = Mesh_Face(c, f, edge[0], edge[1], edge[2], corner[0], corner[1], corner[2]);
  tag_CONNECT* second = nullptr;
  if (n == 4) {
    second = Mesh_Face(c, f + 1, edge[3], edge[4], edge[2], corner[2], corner[3], corner[0]);
    first->quadPart = 1, first->quadMate = f + 2;
    second->quadPart = 2, second->quadMate = f + 1;
    ++c->quadCount;
  } else {
    ++c->triangleCount;
  }
  if (textured) {
    const int corners[2][3] = {{0, 1, 2}, {2, 3, 0}};
    for (int t = 0; t < faces; ++t) {
      tag_CONNECT* face = t == 0 ? first : second;
      if (tag_FACE_CORNERS* x = Face_Extra_Set(c->faces, f + t))
        for (int k = 0; k < 3; ++k) {
          x->uv[k][0] = float(p[corners[t][k]][3]);
          x->uv[k][1] = float(p[corners[t][k]][4]);
        }
      face->uvFlag = 1;
    }
    if (c->layer) c->layer->hasTexels = 1;
  }
  return true;
}

// Gives every polygon of a chunk its own corners and edges again, in the
// order the file lists them: what the weld must see when it cannot go by
// exact positions alone.
bool TRwlp::Unshare_Corners(tag_DXF_DATA* c) {
  TVexaBase& v = *vexa_;
  int64_t V = 0, E = 0;
  for (int i = 0; i < c->faceCount; ++i) {
    const bool quad = Get_Connect(c->faces, i)->quadPart == 1 && i + 1 < c->faceCount;
    V += quad ? 4 : 3;
    E += quad ? 5 : 3;
    if (quad) ++i;
  }
  if (V > INT32_MAX || E > INT32_MAX) return false;
  tag_FVECTORS* nv = v.Storage().Alloc_Vertex_Array(int(std::max<int64_t>(V, 1)));
  tag_EDGES* ne = nv ? v.Storage().Alloc_Edge_Array(int(std::max<int64_t>(E, 1))) : nullptr;
  if (!nv || !ne) {
    v.Storage().Free_Vertex_Array(nv);
    return false;
  }
  int b = 0, e = 0;
  for (int i = 0; i < c->faceCount; ++i) {
    tag_CONNECT* f = Get_Connect(c->faces, i);
    tag_CONNECT* g = f->quadPart == 1 && i + 1 < c->faceCount ? Get_Connect(c->faces, i + 1) : nullptr;
    const int n = g ? 4 : 3;
    const int from[4] = {f->verts[0], f->verts[1], f->verts[2], g ? g->verts[1] : 0};
    const tag_FACE_EXTRA& fx = Face_Extra(c->faces, i);
    const tag_FACE_EXTRA gx = g ? Face_Extra(c->faces, i + 1) : tag_FACE_EXTRA{};
    const float* uv[4] = {fx.uv[0], fx.uv[1], fx.uv[2], g ? gx.uv[1] : nullptr};
    for (int k = 0; k < n; ++k) {
      tag_FVECTOR* to = Get_Vertex(nv, b + k);
      const tag_FVECTOR* at = Get_Vertex(c->vertexs, from[k]);
      to->x = at->x, to->y = at->y, to->z = at->z;
      if (f->uvFlag) to->u = uv[k][0], to->v = uv[k][1];
    }
    const int ends[5][2] = {{0, 1}, {1, 2}, {2, 0}, {2, 3}, {3, 0}};
    for (int k = 0; k < (g ? 5 : 3); ++k) {
      tag_EDGE* to = Get_Edge(ne, e + k);
      to->startVertex = b + ends[k][0];
      to->endVertex = b + ends[k][1];
    }
    f->edges[0] = e, f->edges[1] = e + 1, f->edges[2] = e + 2;
    f->verts[0] = b, f->verts[1] = b + 1, f->verts[2] = b + 2;
    if (g) {
      g->edges[0] = e + 3, g->edges[1] = e + 4, g->edges[2] = e + 2;
      g->verts[0] = b + 2, g->verts[1] = b + 3, g->verts[2] = b;
      ++i;
    }
    b += n;
    e += g ? 5 : 3;
  }
  v.Storage().Free_Vertexs(c);
  v.Storage().Free_Edges(c);
  c->vertexs = nv;
  c->vertexCount = c->vertexSize = b;
  c->edges = ne;
  c->edgeCount = c->edgeSize = e;
  return true;
}

// Shared corners stand only where the weld goes by exact positions; any
// other chunk gets back the corners the file lists.
void TRwlp::Settle_Shared_Chunks() {
  TVexaBase& v = *vexa_;
  const double tolerance[3] = {kWeldTolerance, kWeldTolerance, kWeldTolerance};
  lastShare_ = nullptr;
  for (auto& [chunk, share] : corners_) {
    share.reset();
    auto* c = const_cast<tag_DXF_DATA*>(chunk);
    if (!c->vertexs || Weld_Exact_Positions(c->vertexs, c->vertexCount, tolerance)) continue;
    if (!Unshare_Corners(c) && !v.errorCount) Refuse_Read(v, nullptr, "Lightscape: out of memory.", kLightscapeTitle);
  }
  corners_.clear();
}

// ---- the read -------------------------------------------------------------------------------

// A block file holds no entities at top level: its blocks' chunks become the
// model, and their layers remember the block.
void TRwlp::Move_Block_Chunks_To_Model() {
  tag_OBJECT_DATA* m = vexa_->currentModel;
  for (tag_DXF_BLOCK* b = m->firstBlock; b; b = b->next) {
    if (!b->firstDXF) continue;
    tag_DXF_DATA* last = nullptr;
    for (tag_DXF_DATA* c = b->firstDXF; c; c = c->next) {
      if (c->layer) my_strcpy(c->layer->blockName, sizeof c->layer->blockName, b->name);
      c->block = nullptr;
      last = c;
    }
    last->next = m->firstDXF;
    if (m->firstDXF) m->firstDXF->prev = last;
    m->firstDXF = b->firstDXF;
    b->firstDXF = nullptr;
  }
}

void TRwlp::Read_LP_File(const char* path) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  TReadScope file(v, path);
  if (!file.Enter(kKindLightscape)) return;
  const uint64_t stream = file.Handle();
  Count_Layer_Polygons(stream);
  attributes_.clear();
  layerAttribute_.clear();
  collectors_.clear();
  corners_.clear();
  lastShare_ = nullptr;
  // Model chunks share corners only when the after-read set-up welds them
  // as read, by exact position.
  commonBlank_ = false;
  shareCorners_ = m->dxfToDxfMode == 0 && !m->dxfExtrude && !v.skipWeldOnce && v.set.tools.removeDuplicateVerticesOnMerge &&
                  !(std::fabs(v.inputScale - 1.0) > 1e-06);

  Read_LP_Line(stream);  // the header
  lineCounter_ = 0;
  Read_LP_Line(stream);
  while (more_ && v.errorCount == 0) {
    // Entities first: a large file is little else.
    if (std::strcmp(line_, "Entity:") == 0) {
      Read_LP_Entity(stream, nullptr);
    } else if (std::strcmp(line_, "Lightscape Attribute Table (V7)") == 0 ||
        std::strcmp(line_, "Lightscape Attribute Table (V8)") == 0) {
      Read_Attributes(stream);
    } else if (std::strcmp(line_, "Lightscape Layer Table (V1)") == 0) {
      Read_Layers(stream);
    } else if (std::strcmp(line_, "Lightscape Block Table (V5)") == 0) {
      Read_LP_Blocks(stream);
      if (m->firstBlock && v.errorCount == 0) {
        for (tag_DXF_BLOCK* b = m->firstBlock; b; b = b->next)
          for (tag_DXF_DATA* c = b->firstDXF; c; c = c->next) v.Model().Consolidate_DXF_Mesh(c);
        v.Dxf().aka_BuildBlocks();
        commonBlank_ = false;
        for (tag_DXF_BLOCK* b = m->firstBlock; b; b = b->next)
          for (tag_DXF_DATA* c = b->firstDXF; c; c = c->next) v.Model().Consolidate_DXF_Mesh(c);
      }
    } else {
      Read_LP_Line(stream);
    }
  }
  file.Close();
  piece_ = {};
  Settle_Shared_Chunks();
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) v.Model().Consolidate_DXF_Mesh(c);
  if (v.errorCount == 0 && m->firstBlock && !m->firstDXF) Move_Block_Chunks_To_Model();
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next)
    if (c->quadCount > 0) Settle_Lone_Triangles(v, c);
  attributes_.clear();
  layerAttribute_.clear();
  collectors_.clear();
  layerPolygons_.clear();
  Mesh_InMsg(v, ".");
}
