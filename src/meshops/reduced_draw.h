// Where the triangles of a reduced layer go when the view asks for them:
// the renderer sets a target for the length of its call, so mesh operations
// never draw themselves.
#pragma once

class TReducedDraw {
 public:
  virtual ~TReducedDraw() = default;
  virtual void Begin() = 0;
  virtual void Normal(float x, float y, float z) = 0;
  virtual void TexCoord(float u, float v) = 0;
  virtual void Vertex(float x, float y, float z) = 0;
  virtual void End() = 0;
};

// The target of Display_Polygon_Reduce_Legacy while it is set; without one
// the call only counts the reduced triangles.
class TReducedDrawTarget {
 public:
  explicit TReducedDrawTarget(TReducedDraw& target);
  ~TReducedDrawTarget();
  TReducedDrawTarget(const TReducedDrawTarget&) = delete;
  TReducedDrawTarget& operator=(const TReducedDrawTarget&) = delete;
  static TReducedDraw* Current();

 private:
  TReducedDraw* previous_;
};
