// The NASTRAN service object: reads the geometry of a bulk data file (GRID
// points, CTRIA3 and CQUAD4 elements) into one chunk of one new layer.
// Created once by the core and kept in the global `rwbdf`.
#pragma once

#include <cstdint>

#include "io/inmem_buffer.h"

class TVexaBase;

class TRwbdf {
public:
  explicit TRwbdf(TVexaBase* core) : vexa_(core) { cardLine_[0] = 0; }
  ~TRwbdf() = default;
  TRwbdf(const TRwbdf&) = delete;
  TRwbdf& operator=(const TRwbdf&) = delete;

  void Read_BDF_File(const char* path);
  void Read_BDF_Line(uint64_t stream);
  // One coordinate field, in any of NASTRAN's number forms.
  static double GetDouble(const char* field);

private:
  struct Card;
  bool Parse_Card(Card* card) const;

  TVexaBase* vexa_;
  tag_INMEM_BUFFER inBuf_ = {};
  // Set up as an empty line only: clearing it whole would cost fresh pages at start-up.
  char cardLine_[32768];
};

extern TRwbdf* rwbdf;
