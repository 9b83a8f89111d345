// The VRML service object. Created once by the core and kept in
// the global `rwvrml`; a shell until its subsystem fills it in.
#pragma once

#include <cstdint>

class TVexaBase;
struct TLayerTreeNode;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;

class TRwvrml {
public:
  explicit TRwvrml(TVexaBase* core) : vexa_(core) {}
  ~TRwvrml() = default;
  TRwvrml(const TRwvrml&) = delete;
  TRwvrml& operator=(const TRwvrml&) = delete;

#include "formats/vrml/vrml_writer.inc"

private:
  TVexaBase* vexa_;
};

extern TRwvrml* rwvrml;
