// The Sculpt 3D/4D scene service object: reads and writes the small IFF
// form of points, edges and coloured triangles. Created once by the core
// and kept in the global `rwsc`.
#pragma once

#include <cstdint>

#include "io/inmem_buffer.h"

class TVexaBase;
struct tag_DXF_DATA;

class TRwsc {
public:
  explicit TRwsc(TVexaBase* core) : vexa_(core) {}
  ~TRwsc() = default;
  TRwsc(const TRwsc&) = delete;
  TRwsc& operator=(const TRwsc&) = delete;

  int Is_It_Sculpt(uint64_t stream);
  void Read_SC_File(const char* path);
  void Write_SC_File(const char* path, tag_DXF_DATA* first);

  static constexpr int kMaxCount = 65530;

private:
  void Write_SC_Grid(const char* path);
  // Shows a message and counts an error for each count over the limit.
  bool Within_Limits(const char* path, int64_t points, int64_t edges, int64_t faces);

  TVexaBase* vexa_;
  tag_INMEM_BUFFER inBuf_ = {};  // the whole file while it is read
};

extern TRwsc* rwsc;
