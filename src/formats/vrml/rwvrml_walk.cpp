// The walk over a parsed VRML world.
#include "formats/vrml/rwvrml_walk.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "app/vexabase.h"
#include "formats/shared/yup_scene.h"
#include "formats/vrml/vrml_settings.h"
#include "io/read_budget.h"
#include "model/model_part.h"
#include "model/mystring.h"

namespace vrml {

namespace {
// Kind codes of the nodes the walk acts on.
enum : int {
  // VRML 1.0 kinds start at 1000 and VRML 2.0 kinds at 2000. The rest of the number is the place
  // in that version's field table, so k2Text (2045) reads list 45; the codes must keep step with
  // those tables.
  k1Group = 1000, k1AsciiText = 1001, k1Cone = 1002, k1Coordinate3 = 1003, k1Cube = 1004, k1Cylinder = 1005,
  k1DirectionalLight = 1006, k1IndexedFaceSet = 1008, k1IndexedLineSet = 1009, k1LOD = 1011, k1Material = 1012, k1MatrixTransform = 1014,
  k1Normal = 1015,
  k1OrthographicCamera = 1017, k1PerspectiveCamera = 1018, k1PointLight = 1019, k1PointSet = 1020, k1Rotation = 1021, k1Scale = 1022, k1Separator = 1023, k1ShapeHints = 1024, k1Sphere = 1025,
  k1SpotLight = 1026, k1Switch = 1027, k1Texture2 = 1028, k1TextureCoordinate2 = 1030, k1Transform = 1031, k1TransformSeparator = 1032,
  k1Translation = 1033, k1WWWAnchor = 1034, k1WWWInline = 1035,
  k2Anchor = 2000, k2Appearance = 2001, k2Billboard = 2004, k2Box = 2005, k2Collision = 2006, k2Color = 2007,
  k2Cone = 2009, k2Coordinate = 2010, k2Cylinder = 2012, k2DirectionalLight = 2014, k2ElevationGrid = 2015,
  k2Extrusion = 2016, k2Group = 2019, k2ImageTexture = 2020, k2IndexedFaceSet = 2021, k2IndexedLineSet = 2022,
  k2Inline = 2023, k2LOD = 2024, k2Material = 2025, k2MovieTexture = 2026, k2PixelTexture = 2031,
  k2PointLight = 2033, k2PointSet = 2034, k2Shape = 2039, k2Sphere = 2041, k2SpotLight = 2043, k2Switch = 2044,
  k2Text = 2045, k2TextureCoordinate = 2046, k2TextureTransform = 2047, k2Transform = 2050, k2Viewpoint = 2051,
};
// LOD levels past the second are dropped.
constexpr int kLodLevelsKept = 2;
}  // namespace

// Looks a field up by name through the list that fits the node's kind; a PROTO instance uses the
// list of its own declaration. Null nodes and unknown names give null, which the readers below
// turn into their defaults. The walk state holds on to pointers obtained here, so node values must
// not move during a walk.
const tag_VRML_VALUE* Field(const tag_VRML_NODE* n, const char* name) {
  if (!n) return nullptr;
  const tag_VRML_FIELD* list = nullptr;
  if (n->kind == TRwvrml::kProtoKind && n->proto) list = n->proto->fieldList.data();
  else if (n->kind >= 2000 && n->kind < 2054) list = TRwvrml::Node_Field_List(1, n->kind - 2000);
  else if (n->kind >= 1000 && n->kind < 1038) list = TRwvrml::Node_Field_List(0, n->kind - 1000);
  const int i = TRwvrml::Find_Field(list, name);
  return i < 0 ? nullptr : n->Field(i);
}

float Float(const tag_VRML_NODE* n, const char* name, float dflt) {
  const tag_VRML_VALUE* v = Field(n, name);
  return v && !v->floats.empty() ? v->floats[0] : dflt;
}

int Int(const tag_VRML_NODE* n, const char* name, int dflt) {
  const tag_VRML_VALUE* v = Field(n, name);
  if (v && !v->ints.empty()) return v->ints[0];
  // A number stored as a float is cut toward zero, so 2.9 reads as 2.
  if (v && !v->floats.empty()) return int(v->floats[0]);
  return dflt;
}

bool Bool(const tag_VRML_NODE* n, const char* name, bool dflt) {
  const tag_VRML_VALUE* v = Field(n, name);
  return v && !v->ints.empty() ? v->ints[0] != 0 : dflt;
}

// All or nothing: with fewer than count numbers, out is left untouched, so callers put the
// defaults in first.
void Floats(const tag_VRML_NODE* n, const char* name, float* out, int count) {
  const tag_VRML_VALUE* v = Field(n, name);
  if (v && v->floats.size() >= size_t(count)) std::copy(v->floats.begin(), v->floats.begin() + count, out);
}

// Follows USE links to the node they stand for. The limit of 16 steps ends a ring of links, and a
// chain that is still a USE after that gives null, like a USE without a target.
tag_VRML_NODE* Real(tag_VRML_NODE* n) {
  for (int i = 0; n && n->kind == TRwvrml::kUseKind && i < 16; ++i) n = n->use;
  return n && n->kind == TRwvrml::kUseKind ? nullptr : n;
}

tag_VRML_NODE* Node_Field(const tag_VRML_NODE* n, const char* name) {
  const tag_VRML_VALUE* v = Field(n, name);
  return v && !v->nodes.empty() ? Real(v->nodes.front()) : nullptr;
}

// The matrix of a Transform node; VRML 1.0 names its scale "scaleFactor".
Mat Node_Matrix(const tag_VRML_NODE* n, const char* scaleName) {
  // These defaults describe no movement at all, so a field that is absent or too short adds
  // nothing to the matrix.
  float t[3] = {0, 0, 0}, c[3] = {0, 0, 0}, r[4] = {0, 0, 1, 0}, sc[3] = {1, 1, 1}, so[4] = {0, 0, 1, 0};
  Floats(n, "translation", t, 3);
  Floats(n, "center", c, 3);
  Floats(n, "rotation", r, 4);
  Floats(n, scaleName, sc, 3);
  Floats(n, "scaleOrientation", so, 4);
  return Transform_Matrix(t, c, r, sc, so);
}

namespace {
// A grid of a by b points: the points, their edges and two faces a cell.
TModelCost Grid_Cost(int64_t a, int64_t b) {
  // Each side counts as at least 1, so zero or negative sizes from the world cannot make a
  // negative cost. A box, 6 by 4, weighs 24 points, 72 edges and 48 faces.
  const int64_t points = Budget_Times(std::max<int64_t>(a, 1), std::max<int64_t>(b, 1));
  return {points, Budget_Times(points, 3), Budget_Times(points, 2), 0};
}

// Whole groups of per floats in a field; dflt stands in when the field is missing or empty.
int64_t Count(const tag_VRML_VALUE* v, int64_t per, int64_t dflt) {
  return v && !v->floats.empty() ? int64_t(v->floats.size()) / per : dflt;
}

// What one node makes by itself, at most, its children aside: the built-in
// shapes by their sizes, and every other node by the numbers it holds
// (points, indexes), which is all a face, line or point set can make.
TModelCost Own_Cost(const TVexaBase& v, const tag_VRML_NODE* n) {
  TModelCost cost;
  switch (n->kind) {
    case k1Cube:
    case k2Box:
      cost = Grid_Cost(6, 4);
      break;
    case k1Sphere:
    case k2Sphere:
      cost = Grid_Cost(std::max(v.set.vrml.vrmlSphereSegments, 4) + 1, std::max(v.set.vrml.vrmlSphereSegments, 4) + 1);
      break;
    case k1Cone:
    case k2Cone:
    case k1Cylinder:
    case k2Cylinder:
      // Cones and cylinders are weighed alike by the larger of the two segment settings, with 3 as
      // the least.
      cost = Grid_Cost(std::max({v.set.vrml.vrmlConeSegments, v.set.vrml.vrmlCylinderSegments, 3}) + 1, 6);
      break;
    case k2Extrusion:
      // With neither field given this is 2 spine points by 5 + 2, or 14 points.
      cost = Grid_Cost(Count(Field(n, "spine"), 3, 2), Count(Field(n, "crossSection"), 2, 5) + 2);
      break;
    case k2ElevationGrid:
      cost = Grid_Cost(Int(n, "xDimension", 0), Int(n, "zDimension", 0));
      break;
    default:
      // Every field counts, whatever its meaning: 8 indexes and 12 floats weigh 8 + 4 = 12 points,
      // 8 edges and 4 faces.
      for (const auto& field : n->fields) {
        const int64_t ints = int64_t(field.second.ints.size()), points = int64_t(field.second.floats.size()) / 3;
        cost += TModelCost{Budget_Plus(ints, points), ints, ints / 2, 0};
      }
  }
  // In VRML 2.0 the Shape carries the layer, so its Box or IndexedFaceSet adds none; VRML 1.0
  // geometry stands alone and counts its own.
  const bool shape = n->kind == k2Shape || n->kind == k1IndexedFaceSet || n->kind == k1IndexedLineSet ||
                     n->kind == k1PointSet || n->kind == k1Cube || n->kind == k1Sphere || n->kind == k1Cone ||
                     n->kind == k1Cylinder;
  if (shape) cost.layers = 1;
  return cost;
}
}  // namespace

// Every node as often as the walk will meet it (USE copies, PROTO and
// Inline worlds each time they are used), weighed before any is built: a
// small world whose copies multiply past what a read may make, or past the
// nodes a walk may visit, is refused at once.
bool TVrmlBuild::Weigh(const std::vector<tag_VRML_NODE*>& roots) {
  // open marks a node on the stack whose sum is still growing; done marks a final sum that may be
  // added to any parent.
  struct Weight {
    TModelCost cost, text;
    int64_t nodes = 0;
    bool open = false, done = false;
  };
  // Each node is weighed once, and its sum is added again wherever it is used: a group of 100
  // points used ten times adds 1000. The work thus follows the nodes in the file, not the copies
  // they stand for.
  std::unordered_map<const tag_VRML_NODE*, Weight> weights;
  // Nodes can hang both in children and in node-valued fields, and both are followed. All choices
  // of a Switch and all levels of an LOD are included, so the sum can exceed what the walk visits.
  auto inner = [](const tag_VRML_NODE* n) {
    std::vector<tag_VRML_NODE*> list(n->children.begin(), n->children.end());
    for (const auto& field : n->fields) list.insert(list.end(), field.second.nodes.begin(), field.second.nodes.end());
    return list;
  };
  Weight top;
  for (tag_VRML_NODE* root : roots) {
    // Each stack entry: a node, the nodes inside it, and how many are added up.
    struct Entry {
      const tag_VRML_NODE* node;
      std::vector<tag_VRML_NODE*> inside;
      size_t next = 0;
    };
    const tag_VRML_NODE* start = Real(root);
    if (!start) continue;
    // An explicit stack replaces recursion, so a deeply nested world does not use up the call
    // stack.
    std::vector<Entry> stack;
    auto open = [&](const tag_VRML_NODE* n) {
      Weight& w = weights[n];
      if (w.done || w.open) return;
      w.open = true;
      w.cost = Own_Cost(v_, n);
      // Weighing a Text node already fills its letter table, because Text_Cost goes through
      // Text_Slot.
      if (n->kind == k2Text) w.text = Text_Cost(n);
      w.nodes = 1;
      stack.push_back({n, inner(n)});
    };
    open(start);
    while (!stack.empty()) {
      Entry& e = stack.back();
      if (e.next < e.inside.size()) {
        const tag_VRML_NODE* child = Real(e.inside[e.next]);
        if (!child) {
          ++e.next;
          continue;
        }
        const Weight& w = weights[child];
        if (!w.done && !w.open) {
          // The place in the parent is not moved on, so this child is met again once done and is
          // added then. The push may also move the stack's entries, so e must not be used after
          // this call; the loop fetches it afresh.
          open(child);
          continue;
        }
        // A node still open is its own ancestor: the walk stops there too.
        if (w.done) {
          Weight& parent = weights[e.node];
          parent.cost += w.cost;
          parent.text += w.text;
          parent.nodes = Budget_Plus(parent.nodes, w.nodes);
        }
        ++e.next;
        continue;
      }
      // Everything inside is added up, so the sum is final. The node must be looked up before the
      // pop, which destroys e.
      Weight& w = weights[e.node];
      w.open = false;
      w.done = true;
      stack.pop_back();
    }
    // A root that was already weighed inside an earlier one opens nothing, but its finished sum is
    // added once more, as the walk will visit it again.
    const Weight& w = weights[start];
    top.cost += w.cost;
    top.text += w.text;
    top.nodes = Budget_Plus(top.nodes, w.nodes);
  }
  if (top.nodes > TRwvrml::kMaxWalkedNodes) {
    Refuse_Read_At_Line(v_, roots.empty() ? 0 : roots.front()->line,
                        "USE copies make too many nodes; the world is not read", kErrorTitle, MB_ICONERROR);
    stop_ = true;
    return false;
  }
  // Letters are taken as they are made; here they are only weighed with the rest.
  if (Read_Budget_Take(v_, 1, top.cost, "The shapes of this world, with every USE, PROTO and Inline copy,") &&
      Read_Budget_Check(v_, 1, top.text, "The text of this world, in letters,"))
    return true;
  stop_ = true;
  return false;
}

// Weighing comes before the first shape is built, so a world that is too large is refused with
// nothing made from it.
bool TVrmlBuild::Run(const std::vector<tag_VRML_NODE*>& roots) {
  if (!Weigh(roots)) return false;
  State s;
  Walk_Children(roots, s, 0);
  return !stop_ && !v_.errorCount;
}

// Walks the children from first up to, but not including, last; a negative last means the end of
// the list. The range is cut to the list, so choice 5 of 3 children walks nothing. All of them
// share s, which lets one child's changes reach the next.
void TVrmlBuild::Walk_Children(const std::vector<tag_VRML_NODE*>& list, State& s, int depth, int first, int last) {
  const int end = last < 0 ? int(list.size()) : std::min<int>(last, int(list.size()));
  for (int i = std::max(first, 0); i < end && !stop_; ++i) Walk(list[size_t(i)], s, depth + 1);
}

void TVrmlBuild::Walk(tag_VRML_NODE* n, State& s, int depth) {
  if (!n || stop_) return;
  if (depth > TRwvrml::kMaxNodeDepth) return;
  // USE can nest, so the outer name is kept here and put back on each way out after the name has
  // changed; useDepth_ goes up and down with it.
  std::string keptUse;
  const bool isUse = n->kind == TRwvrml::kUseKind;
  if (isUse) {
    tag_VRML_NODE* target = Real(n);
    if (!target) return;
    keptUse = useName_;
    // The name must be taken from the USE node itself, before n is switched to its target.
    useName_ = n->defName;
    ++useDepth_;
    n = target;
  }
  // A node met again inside its own subtree (a USE of an enclosing DEF).
  if (n->walking) {
    if (isUse) {
      useName_ = keptUse;
      --useDepth_;
    }
    return;
  }
  // Shared groups used again and again inside each other multiply without
  // making a vertex; the walk itself is bounded.
  if (walked_ >= TRwvrml::kMaxWalkedNodes) {
    Refuse_Read_At_Line(v_, n->line, "USE copies make too many nodes; the rest is not read", kErrorTitle, MB_ICONERROR);
    stop_ = true;
    if (isUse) {
      useName_ = keptUse;
      --useDepth_;
    }
    return;
  }
  // Marks the node as being walked until its subtree is finished. It must be matched by the
  // decrement below, or later uses of the node would be skipped as if they were inside it.
  ++n->walking;
  // The mask lets one visit in 1024 ask whether the user has cancelled.
  if ((++walked_ & 1023) == 0) {
    v_.Model().CheckCancelAbort();
    if (v_.errorCount || v_.viewAbort) stop_ = true;
  }
  if (n->kind >= 2000) Walk_V2(n, s, depth);
  else Walk_V1(n, s, depth);
  --n->walking;
  if (isUse) {
    useName_ = keptUse;
    --useDepth_;
  }
}

// VRML 1.0 nodes work in order: property nodes change the state s, and shapes use whatever it
// holds when they are reached.
void TVrmlBuild::Walk_V1(tag_VRML_NODE* n, State& s, int depth) {
  switch (n->kind) {
    case k1Separator: {
      // The copy keeps every change made inside from reaching the siblings that follow.
      State inner = s;
      Walk_Children(n->children, inner, depth);
      break;
    }
    case k1TransformSeparator: {
      // Just the matrix is put back; a material or coordinates set inside stay in force
      // afterwards.
      const Mat kept = s.m;
      Walk_Children(n->children, s, depth);
      s.m = kept;
      break;
    }
    case k1Group:
    case k1WWWAnchor:
    case k1WWWInline:
      // No copy is taken, so properties set inside a group stay in force after it.
      Walk_Children(n->children, s, depth);
      break;
    case k1Switch: {
      // -3 walks every child, a number from 0 up walks that one, and any other value, such as the
      // default -1, walks none.
      const int which = Int(n, "whichChild", -1);
      if (which == -3) Walk_Children(n->children, s, depth);
      else if (which >= 0) Walk_Children(n->children, s, depth, which, which + 1);
      break;
    }
    case k1LOD:
      Walk_Children(n->children, s, depth, 0, kLodLevelsKept);
      break;
    case k1Transform:
      // The new matrix goes on the right, so it acts on a point before the earlier ones: after a
      // translation by 10 and then a scale by 2, x = 1 lands at 12. The other transform nodes
      // follow the same rule.
      s.m = s.m * Node_Matrix(n, "scaleFactor");
      break;
    case k1Translation: {
      float t[3] = {0, 0, 0};
      Floats(n, "translation", t, 3);
      s.m = s.m * Translation_Of(t);
      break;
    }
    case k1Rotation: {
      float r[4] = {0, 0, 1, 0};
      Floats(n, "rotation", r, 4);
      s.m = s.m * Rotation(r[0], r[1], r[2], r[3]);
      break;
    }
    case k1Scale: {
      float sc[3] = {1, 1, 1};
      Floats(n, "scaleFactor", sc, 3);
      Mat m = Mat::Identity();
      for (int i = 0; i < 3; ++i) m.m[i][i] = sc[i];
      s.m = s.m * m;
      break;
    }
    case k1MatrixTransform: {
      const tag_VRML_VALUE* v = Field(n, "matrix");
      if (!v || v->floats.size() < 16) break;
      // VRML 1.0 writes the matrix row-vector style: its transpose acts on columns.
      Mat m;
      // The translation, at numbers 12 to 14 of the list, lands in the last column: i = 0, j = 3
      // reads 3 * 4 + 0 = 12.
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) m.m[i][j] = v->floats[size_t(j * 4 + i)];
      s.m = s.m * m;
      break;
    }
    case k1Material: {
      Material& mt = s.material;
      // Starting afresh keeps values of an earlier Material from lingering where this one leaves a
      // field out.
      mt = Material();
      mt.given = true;
      // A VRML 1.0 Material may list many colours; the first triple is taken, and a shorter list
      // leaves the default.
      auto first3 = [&](const char* name, float* out) {
        const tag_VRML_VALUE* v = Field(n, name);
        if (v && v->floats.size() >= 3) std::copy(v->floats.begin(), v->floats.begin() + 3, out);
      };
      float ambient[3] = {0.2f, 0.2f, 0.2f};
      first3("ambientColor", ambient);
      // The model keeps one ambient number, the mean of the three parts: 0.1, 0.2 and 0.6 give
      // 0.3.
      mt.ambient = (ambient[0] + ambient[1] + ambient[2]) / 3;
      first3("diffuseColor", mt.diffuse);
      first3("specularColor", mt.specular);
      first3("emissiveColor", mt.emissive);
      // The whole emissive list is kept for the geometry to come, besides the first triple copied
      // above.
      s.colors = Field(n, "emissiveColor");
      mt.shininess = Float(n, "shininess", 0.2f);
      mt.transparency = Float(n, "transparency", 0);
      break;
    }
    case k1Coordinate3:
      // The list is kept by pointer, not copied, and serves every later shape until another node
      // replaces it or the enclosing Separator ends.
      s.coords = Field(n, "point");
      break;
    case k1Normal:
      s.normals = Field(n, "vector");
      break;
    case k1TextureCoordinate2:
      s.texels = Field(n, "point");
      break;
    case k1Texture2: {
      const tag_VRML_VALUE* v = Field(n, "filename");
      // A Texture2 without a file name switches the current texture off.
      s.texture = v && !v->strings.empty() ? v->strings.front() : std::string();
      break;
    }
    case k1ShapeHints: {
      const tag_VRML_VALUE* v = Field(n, "vertexOrdering");
      // Any ordering other than CLOCKWISE counts as counterclockwise; without the field the
      // earlier setting stays.
      if (v && !v->strings.empty()) s.ccw = v->strings.front() != "CLOCKWISE";
      s.creaseAngle = Float(n, "creaseAngle", s.creaseAngle);
      break;
    }
    case k1IndexedFaceSet:
    case k1IndexedLineSet:
    case k1PointSet:
    case k1Cube:
    case k1Cone:
    case k1Cylinder:
    case k1Sphere:
      // The shape is its own geometry node, takes the material and texture gathered so far, and
      // has no texture transform.
      Geometry(n, n, s.material, s.texture, nullptr, s);
      break;
    // Read past; the read says how many.
    case k1PerspectiveCamera:
    case k1OrthographicCamera:
      ++camerasNotRead_;
      break;
    case k1DirectionalLight:
    case k1PointLight:
    case k1SpotLight:
      ++lightsNotRead_;
      break;
    default:
      // A VRML 2.0 world inlined into a VRML 1.0 one, say.
      if (n->kind >= 2000) Walk_V2(n, s, depth);
      break;
  }
}

void TVrmlBuild::Walk_V2(tag_VRML_NODE* n, State& s, int depth) {
  switch (n->kind) {
    case k2Transform: {
      State inner = s;
      inner.m = s.m * Node_Matrix(n, "scale");
      const int outer = frame_;
      // The new frame's index is the size before the push, and the entry stored there is the
      // enclosing frame, so frames_ forms a chain from inner to outer. Entries are not removed
      // afterwards, so an index stays good after its Transform is left.
      frame_ = int(frames_.size());
      frames_.push_back(outer);
      if (const tag_VRML_VALUE* v = Field(n, "children")) Walk_Children(v->nodes, inner, depth);
      frame_ = outer;
      break;
    }
    case k2Group:
    case k2Anchor:
    case k2Billboard:
    case k2Collision:
      if (const tag_VRML_VALUE* v = Field(n, "children")) {
        // The copy keeps changes made by VRML 1.0 nodes inside the group from leaking out.
        State inner = s;
        Walk_Children(v->nodes, inner, depth);
      }
      break;
    case k2Switch: {
      const int which = Int(n, "whichChoice", -1);
      const tag_VRML_VALUE* v = Field(n, "choice");
      if (v && which >= 0) Walk_Children(v->nodes, s, depth, which, which + 1);
      break;
    }
    case k2LOD:
      if (const tag_VRML_VALUE* v = Field(n, "level")) Walk_Children(v->nodes, s, depth, 0, kLodLevelsKept);
      break;
    case k2Inline:
    case TRwvrml::kProtoKind: {
      // An inlined world or PROTO body keeps the placement around it but starts with no material,
      // coordinates, normals or texture from the outside.
      State inner = s;
      inner.material = Material();
      inner.coords = inner.texels = inner.normals = nullptr;
      inner.texture.clear();
      inner.ccw = true;
      Walk_Children(n->children, inner, depth);
      break;
    }
    case k2Shape:
      Shape(n, s);
      break;
    case k2Viewpoint:
      Viewpoint(n, s);
      break;
    case k2DirectionalLight:
      // The kind numbers are 0 for a point light, 1 for a directional one and 2 for a spot.
      Add_Light(n, 1, s);
      break;
    case k2SpotLight:
      Add_Light(n, 2, s);
      break;
    case k2PointLight:
      Add_Light(n, 0, s);
      break;
    // A VRML 1.0 node goes to the other walk. Each walk hands over just the kinds of the other's
    // range, so a node unknown to both ends there and does not bounce.
    default:
      if (n->kind < 2000) Walk_V1(n, s, depth);
      break;
  }
}

// Gathers material, texture and texture transform from the appearance, then hands them to
// Geometry. Nothing passes from one Shape to the next, and a Shape without geometry makes nothing.
void TVrmlBuild::Shape(tag_VRML_NODE* shape, State& s) {
  tag_VRML_NODE* geometry = Node_Field(shape, "geometry");
  if (!geometry) return;
  Material mat;
  std::string texture;
  float texTransform[7] = {0, 0, 0, 1, 1, 0, 0};  // centre 2, rotation, scale 2, translation 2
  bool hasTexTransform = false;
  bool hasMaterial = false;
  if (tag_VRML_NODE* app = Node_Field(shape, "appearance")) {
    if (tag_VRML_NODE* m = Node_Field(app, "material"); m && m->kind == k2Material) {
      hasMaterial = true;
      mat.given = true;
      mat.ambient = Float(m, "ambientIntensity", 0.2f);
      Floats(m, "diffuseColor", mat.diffuse, 3);
      Floats(m, "emissiveColor", mat.emissive, 3);
      Floats(m, "specularColor", mat.specular, 3);
      mat.shininess = std::clamp(Float(m, "shininess", 0.2f), 0.0f, 1.0f);
      mat.transparency = Float(m, "transparency", 0);
    }
    if (tag_VRML_NODE* t = Node_Field(app, "texture")) {
      if (t->kind == k2ImageTexture || t->kind == k2MovieTexture) {
        const tag_VRML_VALUE* url = Field(t, "url");
        // The url field may list several places; the first one is used.
        if (url && !url->strings.empty()) texture = url->strings.front();
      } else if (t->kind == k2PixelTexture) {
        texture = Pixel_Texture(t);
      }
    }
    if (tag_VRML_NODE* tt = Node_Field(app, "textureTransform"); tt && tt->kind == k2TextureTransform) {
      hasTexTransform = true;
      // The fields fill slots 0-1, 2, 3-4 and 5-6 in the order given above; those left out keep
      // the values that change nothing.
      Floats(tt, "center", texTransform, 2);
      texTransform[2] = Float(tt, "rotation", 0);
      Floats(tt, "scale", texTransform + 3, 2);
      Floats(tt, "translation", texTransform + 5, 2);
    }
  }
  // A Shape without a Material is white.
  if (!hasMaterial) std::fill(mat.diffuse, mat.diffuse + 3, 1.0f);
  Geometry(geometry, geometry, mat, texture, hasTexTransform ? texTransform : nullptr, s);
}

void TVrmlBuild::Viewpoint(tag_VRML_NODE* n, const State& s) {
  const tag_VRML_VALUE* d = Field(n, "description");
  const char* said = d && !d->strings.empty() ? d->strings.front().c_str() : "";
  // The views a save of this program added are not the model's cameras.
  if (Yup_Is_Own_View(n->defName.c_str(), said)) return;
  Camera c;
  c.fieldOfView = Float(n, "fieldOfView", 0.785398f);
  float o[4] = {0, 0, 1, 0}, p[3] = {0, 0, 10};
  Floats(n, "orientation", o, 4);
  Floats(n, "position", p, 3);
  // The orientation is applied first and the transforms around the viewpoint after it, as for any
  // other child.
  c.rotation = s.m * Rotation(o[0], o[1], o[2], o[3]);
  const double local[3] = {p[0], p[1], p[2]};
  s.m.Apply(local, c.position);
  if (said[0]) my_strncpy(c.name, sizeof c.name, said, 79);
  cameras_.push_back(c);
}

// That program writes a light's direction as an azimuth given by x and y
// and an elevation in radians in z.
void Chief_Architect_Direction(float* d) {
  // Turns heading and elevation into a unit vector: (1, 0, -0.5) has heading 0 and gives about
  // (0.878, 0, -0.479).
  double x = d[0], y = d[1];
  const double e = d[2];
  const double len = std::sqrt(x * x + y * y);
  if (len > 0) x /= len, y /= len;
  // Without a heading, as for a light straight up or down, the x axis is taken.
  if (std::fabs(x) < 1e-6 && std::fabs(y) < 1e-6) x = 1;
  double a = 0;
  if (std::fabs(std::fabs(x) - 1) < 1e-4) {
    a = x > 0 ? 0 : 180;
  } else if (std::fabs(y) > 1e-4) {
    if (std::fabs(std::fabs(y) - 1) < 1e-4) {
      a = y > 0 ? 90 : -90;
    } else if (std::fabs(x) > 1e-4) {
      const double t = std::atan(std::fabs(y / x)) * 180 / M_PI;
      // t lies between 0 and 90 degrees and the signs choose the quadrant: (-1, 1) gives 180 - 45
      // = 135, and (-1, -1) gives 45 - 180 = -135.
      a = x > 0 ? (y >= 0 ? t : -t) : (y >= 0 ? 180 - t : t - 180);
    }
  }
  a *= M_PI / 180;
  d[0] = float(std::cos(a) * std::cos(e));
  d[1] = float(std::sin(a) * std::cos(e));
  d[2] = float(std::sin(e));
}

void TVrmlBuild::Add_Light(tag_VRML_NODE* n, int kind, const State& s) {
  Light l;
  l.kind = kind;
  l.ambient = Float(n, "ambientIntensity", 0);
  Floats(n, "attenuation", l.attenuation, 3);
  l.beamWidth = Float(n, "beamWidth", 1.570796f);
  Floats(n, "color", l.color, 3);
  l.cutOff = Float(n, "cutOffAngle", 0.785398f);
  Floats(n, "direction", l.direction, 3);
  l.intensity = Float(n, "intensity", 1);
  Floats(n, "location", l.location, 3);
  l.on = Bool(n, "on", true) ? 1 : 0;
  l.radius = Float(n, "radius", 100);
  // This must come before the placing below, because the matrix can turn a vector but not a pair
  // of angles. A point light has no direction to convert.
  if (v_.set.vrml.madeByChiefArchitect && kind != 0) Chief_Architect_Direction(l.direction);
  // Place it: the direction turns, the location moves.
  bool moved = false;
  // Compares the matrix with the identity to within 1e-6, so that transformed is set just for
  // lights that are really moved.
  for (int i = 0; i < 4 && !moved; ++i)
    for (int j = 0; j < 4; ++j)
      if (std::fabs(s.m.m[i][j] - (i == j ? 1.0 : 0.0)) > 1e-6) moved = true;
  if (moved) {
    const double d[3] = {l.direction[0], l.direction[1], l.direction[2]};
    const double p[3] = {l.location[0], l.location[1], l.location[2]};
    double dd[3], pp[3];
    s.m.Rotate(d, dd);
    s.m.Apply(p, pp);
    for (int k = 0; k < 3; ++k) l.direction[k] = float(dd[k]), l.location[k] = float(pp[k]);
    l.transformed = true;
  }
  const double len = std::sqrt(double(l.direction[0]) * l.direction[0] + double(l.direction[1]) * l.direction[1] +
                               double(l.direction[2]) * l.direction[2]);
  // Brings the direction to length 1, so (0, 0, -2) becomes (0, 0, -1); a zero direction is left
  // alone to avoid dividing by zero.
  if (len > 0)
    for (float& c : l.direction) c = float(c / len);
  lights_.push_back(l);
}

}  // namespace vrml
