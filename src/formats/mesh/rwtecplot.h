// The Tecplot service object: reads ASCII Tecplot data files of point-packed
// triangle, quadrilateral and ordered zones (one layer per zone). Created once
// by the core and kept in the global `rwtecplot`.
#pragma once

#include <cstdint>

#include "io/iotypes.h"

class TVexaBase;
struct tag_DXF_DATA;

class TRwtecplot {
public:
  explicit TRwtecplot(TVexaBase* core);
  ~TRwtecplot() = default;
  TRwtecplot(const TRwtecplot&) = delete;
  TRwtecplot& operator=(const TRwtecplot&) = delete;

  void Read_Tecplot_File(const char* path);
  void Read_Tecplot_Line(uint64_t stream);
  void Write_Tecplot_File(const char* path, tag_DXF_DATA* first);

private:
  TVexaBase* vexa_;
  tag_INMEM_BUFFER inBuf_ = {};
  char lineText_[32768] = {};
  int lineCount_ = 0;
};

extern TRwtecplot* rwtecplot;
