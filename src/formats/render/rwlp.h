// The Lightscape service object: writes the work area as a Lightscape
// preparation model file (".lp") or block file (".blk"). Created once by
// the core and kept in the global `rwlp`.
#pragma once

#include <cstdint>

class TVexaBase;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;

class TRwlp {
public:
  explicit TRwlp(TVexaBase* core) : vexa_(core) {}
  ~TRwlp() = default;
  TRwlp(const TRwlp&) = delete;
  TRwlp& operator=(const TRwlp&) = delete;

  void Write_LP_File(const char* path, tag_DXF_DATA* firstChunk);

  // Attribute flags of a layer's material: no refraction, transmissive,
  // glowing, textured.
  static int Attribute_Flags(float refraction, float transparency, float glow, bool textured);
  // The refraction index written for an index and its mapping switch.
  static double Refraction_Index(double index, int mapped);

private:
  void Text(uint64_t stream, const char* text);
  void Lines(uint64_t stream, const char* const* lines, int count);
  const char* Num(int slot, double value);
  bool Texture_Qualifies(const tag_DXF_LAYER* layer) const;
  void Write_Defaults(uint64_t stream);
  void Write_View(uint64_t stream);
  void Write_Attribute(uint64_t stream, tag_DXF_LAYER* layer, const char* path);

  TVexaBase* vexa_;
  char number_[4][40] = {};
};

extern TRwlp* rwlp;
