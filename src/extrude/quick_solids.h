// Solids of outlines of a shape already built (see quick_solids.cpp).
#pragma once

#include <cstdint>
#include <memory>

#include "model/records.h"

class TExtrude;
class TVexaBase;
struct TBuildWitness;

class TQuickSolids {
 public:
  TQuickSolids(TVexaBase& v, TExtrude& engine);
  ~TQuickSolids();
  TQuickSolids(const TQuickSolids&) = delete;
  TQuickSolids& operator=(const TQuickSolids&) = delete;

  // The solid of outline o by set s appended to `merged` as Append_Solid
  // appends the builder's, when a solid of its shape and choices was built
  // before; false, nothing changed, when the builder is to build it.
  bool Append(tag_DXF_DATA* o, tag_IFF_EXTRUSION* s, tag_DXF_DATA* merged);
  // Whether a witness of the build of o's solid may serve later solids.
  bool Wants(const tag_DXF_DATA* o, const tag_IFF_EXTRUSION* s) const;
  // What the builder built of o into `solid`, with the witness of its build,
  // kept for the next solids of the shape when it may serve them.
  void Learn(tag_DXF_DATA* o, tag_IFF_EXTRUSION* s, const tag_DXF_DATA* solid, const TBuildWitness& w);

 private:
  struct TMemo;
  std::unique_ptr<TMemo> memo_;
};
