// The walk over a parsed VRML world: what is in force at each node (the
// transform, the VRML 1.0 material, points and texture), and the layers,
// chunks, cameras and lights it makes.
#pragma once

#include <string>
#include <vector>

#include "formats/vrml/rwvrml.h"
#include "formats/vrml/rwvrml_build.h"
#include "io/filescope.h"
#include "io/read_budget.h"

class TVexaBase;
struct tag_DXF_DATA;
struct tag_DXF_LAYER;

namespace vrml {

Mat Translation_Of(const float* t);
Mat Transform_Matrix(const float* t, const float* c, const float* r, const float* s, const float* so);

// What a node sees of the nodes before it and around it.
struct State {
  Mat m = Mat::Identity();
  // VRML 1.0: values that stay in force until their group closes.
  Material material;
  const tag_VRML_VALUE* coords = nullptr;
  const tag_VRML_VALUE* texels = nullptr;
  const tag_VRML_VALUE* normals = nullptr;
  // The last Material's emissive colours: one per point of the next face set.
  const tag_VRML_VALUE* colors = nullptr;
  std::string texture;
  bool ccw = true;
  float creaseAngle = 0.5f;
};

struct Light {
  int kind = 0;  // 1 directional, 2 spot, 0 point
  float ambient = 0, attenuation[3] = {1, 0, 0}, beamWidth = 1.570796f, color[3] = {1, 1, 1};
  float cutOff = 0.785398f, direction[3] = {0, 0, -1}, intensity = 1, location[3] = {0, 0, 0};
  int on = 1;
  float radius = 100;
  bool transformed = false;
};

struct Camera {
  Mat rotation = Mat::Identity();  // the view's orientation, placed
  double position[3] = {0, 0, 10};
  float fieldOfView = 0.785398f;
  char name[80] = {};
};

class TVrmlBuild {
public:
  TVrmlBuild(TRwvrml& reader, TVexaBase& core) : r_(reader), v_(core) {}
  // Builds the world under these top-level nodes; false after an error.
  bool Run(const std::vector<tag_VRML_NODE*>& roots);
  // The chunks made, still in VRML's axes.
  const std::vector<tag_DXF_DATA*>& Made() const { return made_; }
  const std::vector<Light>& Lights() const { return lights_; }
  const std::vector<Camera>& Cameras() const { return cameras_; }
  // VRML 1.0 cameras and lights, which are read past.
  int Cameras_Not_Read() const { return camerasNotRead_; }
  int Lights_Not_Read() const { return lightsNotRead_; }
  // Links each surviving layer to its parent: the first surviving layer of
  // the nearest enclosing Transform that has one. Layers freed since the
  // build are passed over.
  void Assign_Parents(const std::vector<tag_DXF_LAYER*>& surviving);

private:
  // The title of a fault that stops the build; the node's line heads it.
  static constexpr char kErrorTitle[] = "VRML Error";
  // Weighs the whole world against the read's budget; false (after saying
  // why) when it may not be built.
  bool Weigh(const std::vector<tag_VRML_NODE*>& roots);
  void Walk(tag_VRML_NODE* n, State& s, int depth);
  void Walk_Children(const std::vector<tag_VRML_NODE*>& list, State& s, int depth, int first = 0, int last = -1);
  void Walk_V1(tag_VRML_NODE* n, State& s, int depth);
  void Walk_V2(tag_VRML_NODE* n, State& s, int depth);
  void Shape(tag_VRML_NODE* shape, State& s);
  void Geometry(tag_VRML_NODE* geometry, tag_VRML_NODE* nameNode, const Material& mat, const std::string& texture,
                const float* texTransform, State& s);
  void Face_Set(tag_VRML_NODE* n, const tag_VRML_VALUE* coords, const tag_VRML_VALUE* texels,
                const tag_VRML_VALUE* colors, const tag_VRML_VALUE* normals, Mesh* mesh, bool hasTexture);
  // The strings of a Text node as letters, one chunk per string.
  void Text(tag_VRML_NODE* g, tag_VRML_NODE* nameNode, const Material& mat, const std::string& texture, State& s);
  // The letter table slot of a Text node's font, its letters made; -1 when
  // the node builds no text.
  int Text_Slot(const tag_VRML_NODE* g);
  // What a Text node's letters make, counted from the letter table.
  TModelCost Text_Cost(const tag_VRML_NODE* g);
  // The extrusion's rings and caps; false when nothing is made.
  bool Extrusion(tag_VRML_NODE* n, Mesh* mesh);
  // The rows of a mitred extrusion; false after a cancel.
  bool Mitre_Rows(const std::vector<float>& spine, const std::vector<float>& cross, int64_t m,
                  const std::vector<float>& orientation, const std::vector<float>& scale, bool closedSpine,
                  const Mat& startFrame, Mesh* mesh);
  void Viewpoint(tag_VRML_NODE* n, const State& s);
  void Add_Light(tag_VRML_NODE* n, int kind, const State& s);
  // A new layer named for `nameNode` with the material and texture; null after an error.
  tag_DXF_LAYER* Make_Layer(tag_VRML_NODE* nameNode, const Material& mat, const std::string& texture, const Mat& m);
  // The mesh, placed by m, as chunks of the layer.
  void Emit(tag_DXF_LAYER* layer, Mesh& mesh, const Mat& m);
  void Split_By_Color(tag_DXF_DATA* chunk);
  // A PixelTexture as an embedded picture; its name, or empty.
  std::string Pixel_Texture(tag_VRML_NODE* n);

  TRwvrml& r_;
  TVexaBase& v_;
  // Transforms walked, each by the index of the one around it (-1 at the
  // top), and every layer made with the Transform it was made in.
  std::vector<int> frames_;
  int frame_ = -1;
  std::vector<std::pair<tag_DXF_LAYER*, int>> layers_;
  int layerCounter_ = 0, layerSequence_ = 0;
  std::string useName_;        // the USE being built, whose name its layers take
  int useDepth_ = 0;
  std::vector<tag_DXF_DATA*> made_;
  std::vector<Light> lights_;
  std::vector<Camera> cameras_;
  int64_t walked_ = 0;  // nodes walked, for the cancel poll
  int pixelTextures_ = 0;
  int camerasNotRead_ = 0, lightsNotRead_ = 0;
  bool stop_ = false;
};

// A light direction as the "Made By Chief Architect" option reads it.
void Chief_Architect_Direction(float* d);

// Value helpers: the field of a node by name (null when the node kind has no
// such field or the file gave none), and its numbers with defaults.
const tag_VRML_VALUE* Field(const tag_VRML_NODE* n, const char* name);
float Float(const tag_VRML_NODE* n, const char* name, float dflt);
int Int(const tag_VRML_NODE* n, const char* name, int dflt);
bool Bool(const tag_VRML_NODE* n, const char* name, bool dflt);
// Copies `count` floats of a field into out, leaving out as it was when the
// field is absent or short.
void Floats(const tag_VRML_NODE* n, const char* name, float* out, int count);
// The node a value or a USE names, following USE records.
tag_VRML_NODE* Real(tag_VRML_NODE* n);
tag_VRML_NODE* Node_Field(const tag_VRML_NODE* n, const char* name);

}  // namespace vrml
