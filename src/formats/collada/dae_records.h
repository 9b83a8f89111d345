// The COLLADA element tree: what the reader keeps of a document's libraries
// before it builds the model from them. Texts are empty when the document
// had none; lists own their records.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/large_vector.h"

struct tag_DAE_EFFECT;

template <class T>
using DaeList = std::vector<std::unique_ptr<T>>;

// The allocator of Large_Vector, whose resize leaves the new values unset:
// a number list is sized to its room and then filled as it is read.
template <class T>
struct Dae_Allocator : Large_Allocator<T> {
  using value_type = T;
  template <class U>
  struct rebind {
    using other = Dae_Allocator<U>;
  };
  Dae_Allocator() = default;
  template <class U>
  Dae_Allocator(const Dae_Allocator<U>&) {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
template <class T>
using Dae_Numbers = std::vector<T, Dae_Allocator<T>>;

struct tag_DAE_COMMON_COLOR_OR_TEXTURE_TYPE {
  int kind = 0;  // 0 none, 1 colour, 3 texture
  std::string opaque, texture, texcoord;
  float color[4] = {0, 0, 0, 1};
};

struct tag_DAE_COMMON_FLOAT_OR_PARAM_TYPE {
  int kind = 0;  // 0 none, 4 float
  std::string sid;
  float value = 0;
};

// Presence flags and values in this order.
enum DaeColorSlot { kAmbient, kDiffuse, kEmission, kReflective, kSpecular, kTransparent, kColorSlots };
enum DaeFloatSlot { kIndexOfRefraction, kReflectivity, kShininess, kTransparency, kFloatSlots };

struct tag_DAE_SHADER_ELEMENT {
  int shader = 0;  // 1 blinn, 2 constant, 3 lambert, 4 phong
  int colorPresent[kColorSlots] = {};
  int floatPresent[kFloatSlots] = {};
  std::string diffuseTexture, diffuseTexcoord;
  tag_DAE_COMMON_COLOR_OR_TEXTURE_TYPE colors[kColorSlots];
  tag_DAE_COMMON_FLOAT_OR_PARAM_TYPE floats[kFloatSlots];
  tag_DAE_SHADER_ELEMENT() {
    colors[kDiffuse].color[0] = colors[kDiffuse].color[1] = colors[kDiffuse].color[2] = 1;
    floats[kIndexOfRefraction].value = 1;
    floats[kTransparency].value = 1;
  }
};

struct tag_DAE_PROFILE_COMMON_NEWPARAM {
  int kind = 0;  // 1..4 float..float4, 5 surface, 6 sampler2D
  std::string sid, semantic;
  float values[4] = {};
  std::string surfaceType, surfaceImage, samplerSource;
};

struct tag_DAE_PROFILE_COMMON_TECHNIQUE {
  std::string sid;
  DaeList<tag_DAE_SHADER_ELEMENT> shaders;
};

struct tag_DAE_PROFILE_COMMON {
  DaeList<tag_DAE_PROFILE_COMMON_NEWPARAM> newparams;
  std::unique_ptr<tag_DAE_PROFILE_COMMON_TECHNIQUE> technique;
  int doubleSided = 0;
};

struct tag_DAE_IMAGE {
  std::string id, name, format;
  int width = -1, height = -1, depth = -1;
  std::string initFrom;
};

struct tag_DAE_EFFECT {
  std::string id, name;
  DaeList<tag_DAE_IMAGE> images;
  DaeList<tag_DAE_PROFILE_COMMON> profiles;
};

struct tag_DAE_MATERIAL {
  std::string id, name;
  std::string effectSid, effectName, effectUrl;
};

struct tag_DAE_PARAM {
  std::string name, sid, type, semantic;
};

struct tag_DAE_SOURCE {
  std::string id, name;
  int valueCount = 0;  // the float_array's count, or the words it held when fewer
  std::string arrayId, arrayName;
  Dae_Numbers<float> values;
  bool hasArray = false;
  std::string accessorSource;
  int accessorCount = 0, accessorOffset = 0, accessorStride = 1;
  DaeList<tag_DAE_PARAM> params;
};

struct tag_DAE_INPUT {
  std::string semantic, source;
  int offset = -1, set = -1;
};

// triangles (3 corners each), lines (2) and polylist (vcount corners each).
struct tag_DAE_PRIMITIVE {
  tag_DAE_EFFECT* resolvedEffect = nullptr;
  int count = -1;
  std::string name, material;
  DaeList<tag_DAE_INPUT> inputs;
  Dae_Numbers<int> vcounts;  // polylist only
  Dae_Numbers<int> indexes;
  // A polylist's shape (how many polygons its indexes hold, and the stride)
  // as worked out for these lists, which a build reads several times.
  struct Shape_Kept {
    const int* indexes = nullptr;
    size_t indexCount = 0;
    const int* vcounts = nullptr;
    size_t vcountCount = 0;
    int64_t count = 0, stride = 0;
  };
  mutable Shape_Kept shapeKept;
};
using tag_DAE_TRIANGLES = tag_DAE_PRIMITIVE;
using tag_DAE_LINES = tag_DAE_PRIMITIVE;
using tag_DAE_POLYLIST = tag_DAE_PRIMITIVE;

struct tag_DAE_MESH {
  int serial = 0;  // the chunks' source tag while the model is built
  DaeList<tag_DAE_SOURCE> sources;
  std::string verticesId, verticesName, positionSource;
  DaeList<tag_DAE_LINES> lines;
  DaeList<tag_DAE_POLYLIST> polylists;
  DaeList<tag_DAE_TRIANGLES> triangles;
};

struct tag_DAE_GEOMETRY {
  int instanceCount = 0, instanceNumber = 0;
  int instancesBuilt = 0;
  std::string id, name;
  bool hasConvexMesh = false, hasSpline = false;
  std::string convexHullOf;
  int splineClosed = 0;
  std::unique_ptr<tag_DAE_MESH> mesh;
};

struct tag_DAE_TRANSFORMATION {
  int kind = 0;  // 1 lookat, 2 matrix, 3 rotate, 4 scale, 5 skew, 6 translate
  float values[16] = {};
};

struct tag_DAE_INSTANCE_MATERIAL {
  std::string sid, name, target, symbol;
};

using tag_DAE_BIND_MATERIAL = DaeList<tag_DAE_INSTANCE_MATERIAL>;

struct tag_DAE_INSTANCE_GEOMETRY {
  std::string sid, name, url;
  std::unique_ptr<tag_DAE_BIND_MATERIAL> bindMaterial;
};

struct tag_DAE_INSTANCE_NODE {
  std::string sid, name, url;
};

struct tag_DAE_NODE {
  tag_DAE_NODE* parent = nullptr;
  double matrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  std::string id, name, sid, type;
  DaeList<tag_DAE_TRANSFORMATION> transformations;
  DaeList<tag_DAE_INSTANCE_GEOMETRY> instanceGeometries;
  DaeList<tag_DAE_INSTANCE_NODE> instanceNodes;
  DaeList<tag_DAE_NODE> children;
  ~tag_DAE_NODE();  // children are freed without recursion: nesting comes from the file
};

struct tag_DAE_VISUAL_SCENE {
  std::string id, name;
  DaeList<tag_DAE_NODE> nodes;
};

// What a primitive's inputs point at (values, stride, readable floats).
struct tag_DAE_MESH_ARRAY_DATA {
  int positionOffset = 0, positionStride = 0;
  int64_t positionLimit = 0;
  const float* positions = nullptr;
  const float* normals = nullptr;
  int normalOffset = 0, normalStride = 0;
  int64_t normalLimit = 0;
  int texcoordOffset = 0, texcoordStride = 0;
  int64_t texcoordLimit = 0;
  const float* texcoords = nullptr;
};
