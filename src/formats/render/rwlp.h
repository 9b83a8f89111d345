// The Lightscape service object: reads and writes Lightscape preparation
// model files (".lp") and block files (".blk"). Created once by the core
// and kept in the global `rwlp`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TVexaBase;
struct tag_DXF_BLOCK;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;
class TLpCorners;

// One record of a file's attribute table, kept for the length of a read.
struct tag_LP_ATTRIBUTE {
  int index = 0;
  float diffuse[3] = {};
  float glow[4] = {};
  float K_sr = 0, K_st = 0;
  char texture[260] = {};
  std::string name;  // as the file gives it: two that the naming rules make alike stay two
};

class TRwlp {
public:
  explicit TRwlp(TVexaBase* core);
  ~TRwlp();
  TRwlp(const TRwlp&) = delete;
  TRwlp& operator=(const TRwlp&) = delete;

  int Is_It_Lightscape(uint64_t stream);
  void Read_LP_File(const char* path);
  void Write_LP_File(const char* path, tag_DXF_DATA* firstChunk);

  // Attribute flags of a layer's material: no refraction, transmissive,
  // glowing, textured.
  static int Attribute_Flags(float refraction, float transparency, float glow, bool textured);
  // The refraction index written for an index and its mapping switch.
  static double Refraction_Index(double index, int mapped);

private:
  // Reading.
  bool Next_Piece_Line(uint64_t stream, char** text, size_t* length, bool* cut, bool* ended);
  bool Read_LP_Line(uint64_t stream);
  void Read_Attributes(uint64_t stream);
  void Read_Layers(uint64_t stream);
  void Read_LP_Blocks(uint64_t stream);
  void Read_LP_Entity(uint64_t stream, tag_DXF_BLOCK* block);
  void Read_Instance(uint64_t stream, tag_DXF_BLOCK* block, tag_DXF_LAYER* layer);
  void Read_Polygon(uint64_t stream, tag_DXF_BLOCK* block, tag_DXF_LAYER* layer);
  tag_DXF_LAYER* Apply_Entity_Attribute(tag_DXF_LAYER* layer, const char* name);
  tag_LP_ATTRIBUTE* Find_Attribute(const char* name);
  tag_DXF_DATA* Get_LP_DXF_Data(tag_DXF_BLOCK* block, tag_DXF_LAYER* layer);
  void Count_Layer_Polygons(uint64_t stream);
  void Rewind_Pieces(uint64_t stream);
  bool Add_Polygon(tag_DXF_DATA* chunk, int count, const double (*points)[5], uint64_t* hashes, bool textured);
  bool Unshare_Corners(tag_DXF_DATA* chunk);
  void Settle_Shared_Chunks();
  void Move_Block_Chunks_To_Model();

  // Writing.
  void Text(uint64_t stream, const char* text);
  void Lines(uint64_t stream, const char* const* lines, int count);
  const char* Num(int slot, double value);
  bool Texture_Qualifies(const tag_DXF_LAYER* layer) const;
  void Write_Defaults(uint64_t stream);
  void Write_View(uint64_t stream);
  void Write_Attribute(uint64_t stream, tag_DXF_LAYER* layer, const char* path);

  TVexaBase* vexa_;
  // The file is read in pieces: a large one is never held whole.
  std::vector<char> piece_;
  size_t pieceAt_ = 0, pieceEnd_ = 0;
  bool pieceEnded_ = false;
  // The current line: in the piece where it lies, or copied when the piece
  // does not hold its end.
  char* line_ = lineCopy_;
  const char* lineEnd_ = lineCopy_;
  // Set up as an empty line only: clearing it whole would cost fresh pages at start-up.
  char lineCopy_[32768];
  bool more_ = false;
  // The work area's DXF record was blanked for the last entity and only its
  // layer name changed since.
  bool commonBlank_ = false;
  int lineCounter_ = 0;
  std::vector<std::unique_ptr<tag_LP_ATTRIBUTE>> attributes_;
  // The attribute each layer carries while a file is read (its index).
  std::unordered_map<const tag_DXF_LAYER*, int> layerAttribute_;
  // The chunk that collects a layer's polygons, per block (null: the model).
  std::unordered_map<const tag_DXF_BLOCK*, std::unordered_map<const tag_DXF_LAYER*, tag_DXF_DATA*>> collectors_;
  // Entities that name each layer (lower case), from the loaded file.
  std::unordered_map<std::string, int64_t> layerPolygons_;
  // Whether model chunks share corners this read, and what each shares.
  bool shareCorners_ = false;
  std::unordered_map<const tag_DXF_DATA*, std::unique_ptr<TLpCorners>> corners_;
  // The table the last polygon went to.
  TLpCorners* lastShare_ = nullptr;
  char number_[4][40] = {};
};

extern TRwlp* rwlp;
