// The polygon reduction service object. Created once by the core and kept in
// the global `polygonreduction`; a shell until its subsystem fills it in.
#pragma once

class TVexaBase;

class TPolygonReduction {
public:
  explicit TPolygonReduction(TVexaBase* core) : vexa_(core) {}
  ~TPolygonReduction() = default;
  TPolygonReduction(const TPolygonReduction&) = delete;
  TPolygonReduction& operator=(const TPolygonReduction&) = delete;

private:
  TVexaBase* vexa_;
};

extern TPolygonReduction* polygonreduction;
