// The Kerkythea service object: writes the work area as a Kerkythea scene
// (an XML kernel with one scene of models, cameras and lights). The format
// is written only. Created once by the core and kept in the global
// `rwkerkythea`.
#pragma once

#include <cstdint>

#include "formats/kit/line_writer.h"

class TVexaBase;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;
struct tag_FVECTOR;

class TRwkerkythea {
public:
  explicit TRwkerkythea(TVexaBase* core);
  ~TRwkerkythea() = default;
  TRwkerkythea(const TRwkerkythea&) = delete;
  TRwkerkythea& operator=(const TRwkerkythea&) = delete;

  void Write_Kerkythea_File(const char* path, tag_DXF_DATA* chunks);
  int Is_It_Kerkythea(uint64_t) { return 0; }
  void Write_Kerkythea_Vertex(uint64_t stream, const tag_FVECTOR* point, float u, float v);
  void Write_Kerkythea_Face(uint64_t stream, const int* corners);
  // Sets the direction matrix to the rotation that turns -z toward (x, y, z).
  void Get_Direction_Matrix(double x, double y, double z);
  const double (&Direction_Matrix() const)[4][4] { return directionMatrix_; }

private:
  bool Check() const;
  int64_t Write_Buffer(uint64_t stream, int depth, int lineEnd);
  TLineRoutine Line{this, &vexa_, 4,
                    [](void* w, uint64_t s, int l) { static_cast<TRwkerkythea*>(w)->Write_Buffer(s, l, 1); },
                    TLineRoutine::Never};
  void Param(uint64_t stream, int depth, const char* name, const char* type, const char* value);
  void Block(uint64_t stream, int depth, const char* opening, const char* const (*rows)[3], int count);
  void Color(uint64_t stream, int depth, const float* rgb);
  void Frame(uint64_t stream, int depth, const double m[4][4], const double* at);
  void Do_Kernel(uint64_t stream);
  void Do_Objects(uint64_t stream, tag_DXF_DATA* chunks, int depth, const char* path);
  bool Write_Model(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* chunks, int depth, const char* path);
  void Write_Object(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* chunks, int depth);
  void Write_Material(uint64_t stream, tag_DXF_LAYER* layer, int depth, const char* path);
  void Do_Cameras(uint64_t stream, int depth);
  void Do_Lights(uint64_t stream, int depth);

  TVexaBase* vexa_;
  char numText_[8][40] = {};
  int meshLayerCount_ = 0, callbackDepth_ = 0;
  bool writeUV_ = false, callbackUV_ = false, writeNormals_ = false;
  double directionMatrix_[4][4] = {};
};

extern TRwkerkythea* rwkerkythea;
