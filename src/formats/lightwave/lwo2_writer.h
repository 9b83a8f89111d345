// The state of one LWO2 or LXO write, shared by the writer's frame, its
// geometry and vertex-map chunks and its surface and clip chunks.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "formats/lightwave/lw_geometry.h"
#include "formats/lightwave/lw_out.h"
#include "formats/lightwave/rwlw.h"

// A per-point map of one mesh chunk: the value of each point (the first
// corner that reaches it decides) and how many corners differ from it.
template <int N>
struct Lw_Point_Map {
  struct Entry {
    float value[N];
    bool set;
  };
  std::vector<Entry> entries;
  int64_t differing = 0;
};

struct Lw_Chunk_Maps {
  Lw_Point_Map<2> uv;
  Lw_Point_Map<4> colour;
  Lw_Point_Map<3> normal;
  bool hasUv = false, hasColour = false, hasNormal = false;
};

enum class Lw_Map { kUv, kColour, kNormal };

struct Lw2Writer {
  TRwlw& lw;
  TVexaBase& v;
  tag_OBJECT_DATA* m;
  const char* path;
  bool lxo;
  bool grid;
  bool oneObject = false;
  bool normals = false;
  bool anyTextureMap = false, anyColourMap = false;  // single-object mode only
  Lw_Geometry g;
  char objectName[80] = {};
  std::vector<tag_LW2_OUT_LAYER> records;
  std::unordered_map<const tag_DXF_DATA*, Lw_Chunk_Maps> maps;

  Lw2Writer(TRwlw& owner, TVexaBase& core, const char* outputPath, tag_DXF_DATA* first);
  ~Lw2Writer();
  Lw2Writer(const Lw2Writer&) = delete;
  Lw2Writer& operator=(const Lw2Writer&) = delete;

  // ---- one layer's chunks, each counted and written by the same code ----
  const char* Map_Name(const tag_LW2_OUT_LAYER& r, Lw_Map kind) const;
  int64_t Point_Count(const tag_LW2_OUT_LAYER& r) const;
  void LAYR(Lw_Out& out, const tag_LW2_OUT_LAYER& r) const;
  void PNTS(Lw_Out& out, const tag_LW2_OUT_LAYER& r) const;
  // The POLS body (type included); the three parts are counted apart.
  void POLS(Lw_Out& out, const tag_LW2_OUT_LAYER& r, int64_t parts[3]) const;
  void PTAG(Lw_Out& out, const tag_LW2_OUT_LAYER& r, int64_t parts[3]) const;
  void VMAP(Lw_Out& out, const tag_LW2_OUT_LAYER& r, Lw_Map kind) const;
  void VMAD(Lw_Out& out, const tag_LW2_OUT_LAYER& r, Lw_Map kind) const;

  // ---- vertex maps ----
  void Build_Maps();
  bool Layer_Has_Map(tag_DXF_LAYER* layer, Lw_Map kind) const;

  // ---- surfaces and clips (LWO2) ----
  void SURF_Body(Lw_Out& out, const tag_LW2_OUT_LAYER& r, int64_t vcolSize, int64_t blokSize, const char* uvName,
                 const char* colourName) const;
  int64_t VCOL_Size(const tag_LW2_OUT_LAYER& r, const char** name) const;
  int64_t BLOK_Size(const tag_LW2_OUT_LAYER& r, const char** uvName) const;
  void BLOK_Body(Lw_Out& out, const tag_LW2_OUT_LAYER& r, const char* uvName) const;
};
