// XGL and ZGL reading: the whole text in memory, a parse pass that makes the
// element nodes, a parent pass, a build pass, then the objects' transforms
// and the change from the file's Y-up axes to the model's Z-up axes.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "formats/mesh/xgl_internal.h"
#include "geometry/geometry_part.h"
#include "geometry/math_types.h"
#include "io/filescope.h"
#include "io/iotypes.h"
#include "io/read_budget.h"
#include "io/io_part.h"
#include "layers/layers_part.h"
#include "meshops/meshops_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"

// Sizes the text, allocates it, reads it, closes the file and then hands over to Parse_And_Build.
// The buffer belongs to this method; the parser only borrows it through Set_Text, so the pointer
// has to be cleared with Set_Text(nullptr, 0) before this method returns.
void TRwxgl::Read_XGL_File(const char* path) {
  TVexaBase& v = *vexa_;
  TReadScope file(v, path);
  if (!file.Enter(kKindXgl)) return;
  const uint64_t handle = file.Handle();
  char drive[3], dir[256], name[256], ext[256];
  // The extension alone picks the inflating path, whatever its letter case. A path that my_fnsplit
  // cannot split is read as plain XGL.
  bool compressed = my_fnsplit(path, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext) &&
                    my_stricmp(ext, ".zgl") == 0;
  // Read_ZGL_File is called twice for a compressed file: here with no buffer, to learn the
  // inflated length, and below with the buffer, to fill it.
  int64_t size = compressed ? v.Io().Read_ZGL_File(handle, 0, 0, nullptr) : file.Size();
  if (size <= 0) return;
  v.Display_InMsg1(compressed ? "Reading ZGL File" : "Reading XGL File");
  // Positions in the text are ints.
  if (size > INT32_MAX - 1) {
    file.Close();
    Refuse_Read(v, nullptr, "File is too large.", kAbortTitle, MB_ICONWARNING, kRefuseNotCounted);
    return;
  }
  // The text ends with a zero byte, and a ZGL file is inflated into it: not
  // the input buffer of the scope.
  Model_Ptr<char[]> text(Model_New<char>(size + 1));
  if (!text) {
    v.Display_OutOfMemory_Msg64("XGL File Buffer", uint64_t(size));
    return;
  }
  // The sizing call for a ZGL goes through the same handle, so the position is put back to the
  // start before the bytes are read.
  v.Io().MyFileRewind(handle, nullptr);
  v.lastReadCount =
      compressed ? v.Io().Read_ZGL_File(handle, 1, size, text.get()) : v.Io().MyFileRead(handle, text.get(), size, nullptr);
  file.Close();
  Set_Text(text.get(), size);
  Reset_Segment_Result();
  // A short or failed read is refused as a whole and not parsed up to where it got.
  if (v.lastReadCount != size) {
    Refuse_Read(v, nullptr, "rLen != xglFileBufferSize.", kAbortTitle, MB_ICONWARNING, kRefuseNotCounted);
    Set_Text(nullptr, 0);
    return;
  }
  Parse_And_Build();
}

namespace {
// A chunk without vertices does not count, so an empty one left by a failed element cannot pass
// for something that was read.
int64_t Chunks_With_Points(const tag_DXF_DATA* c) {
  int64_t n = 0;
  for (; c; c = c->next) n += c->vertexCount > 0;
  return n;
}
}  // namespace

// Runs the passes in the order they depend on each other: nodes, parents, meshes, transforms, then
// axes. Each pass starts only while errorCount is still zero, and the stack and nodes are freed on
// success and failure alike.
void TRwxgl::Parse_And_Build() {
  TVexaBase& v = *vexa_;
  Free_All_Nodes();
  Free_xglStack();
  stackCapacity = 500;
  stackLength = 0;
  currentElement = -1;
  Alloc_xglStack();
  bool built = false;
  textEndsInside = 0;
  primitivesLeftOut = 0;
  pointIdsRepeated = firstRepeatedPointId = 0;
  // cancelsSeen is compared with this value at the end, so a user who stopped the read gets no
  // further messages about its contents.
  const uint64_t cancels = v.Model().cancelsSeen;
  // The model may already hold chunks, so the count before the read is needed to tell whether this
  // file added one.
  const int64_t chunksBefore = Chunks_With_Points(v.currentModel->firstDXF);
  if (stackArray) {
    imageCounter = 0;
    Parse_Pass();
    // The nodes now carry what the later passes use, so the borrowed text is let go before any
    // mesh is built.
    Set_Text(nullptr, 0);
    if (v.errorCount == 0 && Parent_Pass()) {
      Build_Pass();
      if (v.errorCount == 0) Apply_Transforms();
      built = true;
    }
  }
  Set_Text(nullptr, 0);
  Free_xglStack();
  Free_All_Nodes();
  stackLength = 0;
  currentElement = -1;
  // Comes after the nodes are freed because it works on the chunks alone. It must follow
  // Apply_Transforms, whose matrices are expressed in the file's own axes.
  if (built && v.errorCount == 0 && v.currentModel->firstDXF) Axis_Change();
  if (v.errorCount == 0 && v.Model().cancelsSeen == cancels)
    Say_What_Was_Left(Chunks_With_Points(v.currentModel->firstDXF) > chunksBefore);
}

// A file cut short, or faces naming points it lacks: what was read stays,
// and the user is told what was not. A cut before anything that could be
// kept is the reason the read failed, and says so.
void TRwxgl::Say_What_Was_Left(bool kept) {
  TVexaBase& v = *vexa_;
  if (textEndsInside)
    v.aka_MessageBox(kept ? "The file ends inside an element: it was cut short. What comes before that was read."
                          : "The file ends inside an element: it was cut short before any face, line or point, and "
                            "nothing could be read.",
                     kReadTitle, MB_ICONWARNING);
  if (primitivesLeftOut > 0) {
    char text[160];
    if (primitivesLeftOut == 1)
      my_sprintf(text, sizeof text, "%s", "A face, line or point names a point that is not there; it was left out.");
    else
      my_sprintf(text, sizeof text, "%lld faces, lines and points name points that are not there; they were left out.",
                 static_cast<long long>(primitivesLeftOut));
    v.aka_MessageBox(text, kReadTitle, MB_ICONWARNING);
  }
  // A point given again under an ID already used takes that ID's place.
  if (pointIdsRepeated > 0) {
    char text[200];
    if (pointIdsRepeated == 1)
      my_sprintf(text, sizeof text, "The point ID %lld was given to more than one point; the last of them was kept.",
                 static_cast<long long>(firstRepeatedPointId));
    else
      my_sprintf(text, sizeof text,
                 "%lld point IDs (the first %lld) were each given to more than one point; the last point given each "
                 "was kept.",
                 static_cast<long long>(pointIdsRepeated), static_cast<long long>(firstRepeatedPointId));
    v.aka_MessageBox(text, kReadTitle, MB_ICONWARNING);
  }
}

// Walks the text from tag to tag and appends nodes in file order. p stands on the last character
// of the segment just read, and a handler that reads its element moves p on to that element's end.
// The end of an OBJECT gets a node too, which lets the later passes rebuild the nesting from a
// flat list.
void TRwxgl::Parse_Pass() {
  TVexaBase& v = *vexa_;
  int depth = 0, lastNode = -1;
  bool firstState = true, worldOpen = false;
  segmentsRead = 0;
  // Sets enclosingCount back to zero however the pass ends, including the early returns, so the
  // enclosing end tags do not affect segments read outside this pass.
  struct Enclosing {
    int& count;
    ~Enclosing() { count = 0; }
  } enclosing{enclosingCount};
  for (int p = 0; Valid_Start(p);) {
    p = Get_XGL_Segment(p, 1);
    int state = 0;
    // The end of WORLD makes no node and leaves state at zero. It only records that the element
    // was closed, which the check after the loop needs.
    if (tagFound && tagNumber == kXglWorld + kXglClose) worldOpen = false;
    if (tagFound) switch (tagNumber) {
        case kXglWorld:
          worldOpen = true;
          state = tagNumber;
          break;
        case kXglMat:
        case kXglData:
        case kXglName:
        case kXglTransform:
        case kXglBackground:
        case kXglLighting:
        case kXglTexture:
        case kXglTextureRgba:
        case kXglTextureRgb:
        case kXglMesh:
        case kXglMeshRef:
          state = tagNumber;
          break;
        case kXglObject:
          state = tagNumber;
          ++depth;
          break;
        case kXglObject + kXglClose:
          state = tagNumber;
          --depth;
          break;
        default:
          break;
      }
    if (state) {
      // Copied at once, because the handlers read further segments and the tag fields describe the
      // latest one.
      const int id = tagId, width = tagWidth, height = tagHeight;
      if (firstState) {
        firstState = false;
        // A file that starts with some other element gets a WORLD node of its own at index 0. If
        // the first tag is OBJECT, that object becomes node 1, and currentElement has something to
        // refer to from the start.
        if (state != kXglWorld) {
          tag_XGL_NODE* world = Alloc_XGL_Node();
          if (!world) break;
          world->kind = kXglWorld;
          world->id = world->parent = world->meshRef = -1;
          lastNode = 0;
          Push_xglStack(0);
        }
      }
      // The handlers start right behind the tag. Returning this same value means that nothing was
      // read, which the test after the switch turns back into the tag's last character.
      const int after = p + 1;
      // An element left open ends with the WORLD or OBJECT around it.
      enclosingEnds[0] = kXglWorld + kXglClose;
      enclosingEnds[1] = kXglObject + kXglClose;
      // Only the first enclosingCount entries apply: outside every OBJECT the end of WORLD alone
      // can cut an element short, inside one either end can.
      enclosingCount = depth > 0 ? 2 : 1;
      switch (state) {
        case kXglName:
          p = Add_Name(currentElement, after);
          break;
        case kXglMat:
          p = Add_Material(currentElement, after, id);
          break;
        case kXglTexture:
          p = Add_Texture(currentElement, after, id);
          break;
        case kXglTextureRgb:
          p = Add_TextureRgb(currentElement, after, id, width, height);
          break;
        case kXglTextureRgba:
          p = Add_TextureRgba(currentElement, after, id, width, height);
          break;
        case kXglTransform:
          p = Handle_Transform(currentElement, after);
          break;
        default: {
          tag_XGL_NODE* node = Alloc_XGL_Node();
          if (!node) return;
          // lastNode has to move in step with Alloc_XGL_Node, since the index is what the stack
          // and the handlers use to find the node again.
          const int index = ++lastNode;
          node->kind = state;
          node->id = id;
          node->parent = node->meshRef = -1;
          if (state == kXglWorld || state == kXglObject) Push_xglStack(index);
          if (state == kXglObject + kXglClose) Pop_xglStack();
          if (state == kXglLighting) p = Handle_Lighting(index, after);
          if (state == kXglBackground) p = Handle_Background(index, after);
          if (state == kXglMesh) p = Handle_Mesh(index, after);
          if (state == kXglData) p = Handle_Data(index, after);
          if (state == kXglMeshRef) p = Handle_MeshRef(index, after);
          break;
        }
      }
      // A handler that had no node to read into: go on right after the tag.
      if (p == after) p = after - 1;
    }
    if (v.errorCount) return;
    ++p;
  }
  // A WORLD or OBJECT still open at the end: the file was cut short.
  if (worldOpen || depth > 0) textEndsInside = 1;
}

// Works out the parents from the finished list by replaying its nesting. For WORLD, OBJECT, MESH
// at indexes 0, 1, 2 the parents become -1, 0 and 1. Kinds that need no parent keep -1.
int TRwxgl::Parent_Pass() {
  const int count = NodeCount();
  for (int i = 0; i < count; ++i) Node(i)->parent = -1;
  stackLength = 0;
  currentElement = -1;
  for (int i = 0; i < count; ++i) {
    tag_XGL_NODE* node = Node(i);
    if (node->kind == kXglWorld || node->kind == kXglObject) {
      node->parent = currentElement;
      Push_xglStack(i);
      // The push is checked by its effect: unless node i is now the current element, every parent
      // assigned after it would be wrong.
      if (currentElement != i) {
        Refuse_Read(*vexa_, nullptr, "Push Stack #1 failed.", kAbortTitle, MB_ICONWARNING, kRefuseNotCounted);
        return 0;
      }
    } else if (node->kind == kXglObject + kXglClose) {
      Pop_xglStack();
    } else if (node->kind == kXglMesh || node->kind == kXglMeshRef) {
      node->parent = currentElement;
    }
  }
  return 1;
}

namespace {
// What building a mesh makes at most: its faces with three edges each, its
// lines and points, and no more vertices than it has positions.
TModelCost Mesh_Cost(const tag_XGL_MESH* mesh) {
  auto count = [](const TMy_Pointer_List* list) -> int64_t { return list ? list->GetCount() : 0; };
  if (!mesh) return {};
  const int64_t faces = count(mesh->faces), lines = count(mesh->lines), points = count(mesh->points);
  // The corners are an upper bound, and the number of positions caps it. Two triangles over four
  // positions give 6 corners but at most 4 vertices, with 6 edges and 2 faces.
  const int64_t corners = Budget_Plus(Budget_Plus(Budget_Times(faces, 3), Budget_Times(lines, 2)), points);
  return {std::min(corners, count(mesh->positions)), Budget_Plus(Budget_Times(faces, 3), lines), faces, 0};
}
}  // namespace

// Goes over the nodes three times: to learn where the meshes stand, to weigh what will be made,
// and to build it. It needs the parents from Parent_Pass, because a copy made by MESHREF is handed
// the parent of the reference.
void TRwxgl::Build_Pass() {
  TVexaBase& v = *vexa_;
  const int count = NodeCount();
  // Once any MESH or MESHREF stands inside an OBJECT, a MESH outside every OBJECT is taken as a
  // definition and built only where a MESHREF names it. If none stands inside an OBJECT, every
  // MESH is built where it is.
  bool meshInObject = false;
  // The first MESH of each ID, which a MESHREF names.
  std::unordered_map<int, int> meshById;
  {
    int depth = 0;
    for (int i = 0; i < count; ++i) {
      int kind = Node(i)->kind;
      if (kind == kXglObject) ++depth;
      if (kind == kXglObject + kXglClose) --depth;
      if ((kind == kXglMesh || kind == kXglMeshRef) && depth > 0) meshInObject = true;
      // emplace leaves an existing entry alone, which is what makes the first MESH win when an ID
      // is repeated.
      if (kind == kXglMesh) meshById.emplace(Node(i)->id, i);
    }
  }
  auto target = [&](const tag_XGL_NODE* ref) {
    auto it = meshById.find(ref->meshRef);
    return it == meshById.end() ? -1 : it->second;
  };
  // Every MESHREF builds its mesh again: what all of them make is weighed
  // before the first is built.
  {
    TModelCost made;
    int depth = 0;
    for (int i = 0; i < count; ++i) {
      const tag_XGL_NODE* node = Node(i);
      if (node->kind == kXglObject) ++depth;
      if (node->kind == kXglObject + kXglClose) --depth;
      // This condition must stay the same as the one that picks direct meshes in the building
      // loop, or the budget would be taken for other meshes than those built.
      if (node->kind == kXglMesh && (depth > 0 || !meshInObject)) made += Mesh_Cost(node->mesh);
      if (node->kind == kXglMeshRef)
        if (const int k = target(node); k >= 0) made += Mesh_Cost(Node(k)->mesh);
    }
    if (!Read_Budget_Take(v, 1, made, "The meshes of this document with their copies by MESHREF")) return;
  }
  // Parent_Pass leaves its WORLD entries on the stack, so the stack is emptied before the nesting
  // is replayed.
  stackLength = 0;
  currentElement = -1;
  objectCounter = 0;
  const uint64_t cancels = v.Model().cancelsSeen;
  // A failure says so; Esc only stops.
  auto failed = [&] {
    if (v.Model().cancelsSeen == cancels)
      Refuse_Read(v, nullptr, "Failure during mesh creation.", kAbortTitle, MB_ICONWARNING, kRefuseNotCounted);
  };
  int depth = 0, built = 0;
  for (int i = 0; i < count; ++i) {
    tag_XGL_NODE* node = Node(i);
    if (node->kind == kXglObject) ++depth;
    if (node->kind == kXglObject + kXglClose) --depth;
    if (node->kind == kXglWorld || node->kind == kXglObject) {
      Push_xglStack(i);
      if (currentElement != i) {
        Refuse_Read(v, nullptr, "Push Stack #2 failed.", kAbortTitle, MB_ICONWARNING, kRefuseNotCounted);
        return;
      }
    } else if (node->kind == kXglObject + kXglClose) {
      Pop_xglStack();
    } else if (node->kind == kXglMesh || node->kind == kXglMeshRef) {
      const bool direct = node->kind == kXglMesh;
      // k is the node that holds the geometry, or -1 for nothing to build here: a mere definition,
      // or a reference whose ID no MESH has.
      const int k = direct ? (depth > 0 || !meshInObject ? i : -1) : target(node);
      if (k < 0 || v.errorCount) continue;
      // Esc is looked at before the 64th mesh, the 128th and so on. errorCount is tested again
      // right after, so a stop takes effect before that mesh is begun.
      if (++built % 64 == 0) v.Model().CheckCancelAbort();
      if (v.errorCount == 0) Do_Mesh(k, direct ? 0 : 1, direct ? -1 : node->parent);
      if (v.errorCount) {
        failed();
        return;
      }
    }
  }
}

// For each chunk, climbs from the node it came from to the root and applies each transform met,
// the innermost first. Points and normals are changed in place, so running this twice would move
// the model twice.
void TRwxgl::Apply_Transforms() {
  TVexaBase& v = *vexa_;
  const int count = NodeCount();
  for (tag_DXF_DATA* c = v.currentModel->firstDXF; c; c = c->next) {
    if (c->vertexCount < 1 || !c->vertexs || c->sourceIndex < 0 || c->sourceIndex >= count) continue;
    // Bounds the climb by the number of nodes, so parent links that formed a ring could not keep
    // it going forever.
    int guard = 0;
    for (int n = c->sourceIndex; n >= 0 && n < count && guard <= count; ++guard) {
      tag_XGL_NODE* node = Node(n);
      if (tag_XGL_TRANSFORM* t = node->transform) {
        double m[4][4];
        std::memcpy(m, t->matrix, sizeof m);
        for (int i = 0; i < c->vertexCount; ++i) {
          tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
          // The scale comes first, then the rotation, then the offset in the fourth column. With
          // scale 2, no rotation and position 10, a coordinate of 1 becomes 2 and then 12.
          double x = p->x * t->scale[0], y = p->y * t->scale[1], z = p->z * t->scale[2];
          p->x = m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3];
          p->y = m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3];
          p->z = m[2][0] * x + m[2][1] * y + m[2][2] * z + m[2][3];
        }
        // A chunk without corner values has only zeros to turn.
        if (c->faceCount > 0 && Has_Face_Extras(c->faces))
          for (int i = 0; i < c->faceCount; ++i) {
            tag_FACE_CORNERS* f = Face_Extra_Set(c->faces, i);
            if (!f) continue;
            // Normals are directions, so they take the 3 by 3 part and leave out the offset.
            for (auto& nv : f->normals) {
              double x = nv[0], y = nv[1], z = nv[2];
              nv[0] = my_double_to_float(m[0][0] * x + m[0][1] * y + m[0][2] * z);
              nv[1] = my_double_to_float(m[1][0] * x + m[1][1] * y + m[1][2] * z);
              nv[2] = my_double_to_float(m[2][0] * x + m[2][1] * y + m[2][2] * z);
            }
          }
      }
      n = node->parent;
    }
  }
}

// Turns points, normals, winding, edges and texture coordinates together; changing one without the
// others would leave faces that disagree with their normals. It also drops the chunks marked by
// name and lets the model finish its layers, pens and normals.
void TRwxgl::Axis_Change() {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  for (tag_DXF_DATA* c = m->firstDXF; c; c = c->next) {
    for (int i = 0; c->vertexs && i < c->vertexCount; ++i) {
      tag_FVECTOR* p = Get_Vertex(c->vertexs, i);
      // y is saved because the next line overwrites it. The point 1,2,3 becomes 1,-3,2.
      double y = p->y;
      p->y = -p->z;
      p->z = y;
    }
    if (c->faceCount < 1 || !c->faces) continue;
    const bool extras = Has_Face_Extras(c->faces);
    for (int i = 0; i < c->faceCount; ++i) {
      tag_CONNECT* f = Get_Connect(c->faces, i);
      tag_FACE_CORNERS* fx = extras ? Face_Extra_Set(c->faces, i) : nullptr;
      if (fx)
        for (auto& nv : fx->normals) {
          // This is half of the turn: the negation after the winding swap completes it. A normal
          // x,y,z becomes -x,z,-y here and x,-z,y in the end, the same turn as the points, so
          // 0,1,0 ends as 0,0,1.
          float x = nv[0], y = nv[1], z = nv[2];
          nv[0] = -x;
          nv[1] = z;
          nv[2] = -y;
        }
      // Reversing the winding: first and third corners change places with
      // their coordinates and normals, and every normal turns round.
      std::swap(f->verts[0], f->verts[2]);
      if (fx) {
        for (int k = 0; k < 2; ++k) std::swap(fx->uv[0][k], fx->uv[2][k]);
        for (int k = 0; k < 3; ++k) std::swap(fx->normals[0][k], fx->normals[2][k]);
        for (auto& nv : fx->normals)
          for (float& a : nv) a = -a;
      }
      // The edges follow the corners.
      if (c->edges)
        for (int e = 0; e < 3; ++e) {
          tag_EDGE* edge = Get_Edge(c->edges, f->edges[e]);
          if (!edge) continue;
          edge->startVertex = f->verts[e];
          edge->endVertex = f->verts[(e + 1) % 3];
        }
      // Texture origin at the bottom: the picture's rows run the other way.
      if (f->uvFlag && fx)
        for (auto& uv : fx->uv) uv[1] = 1.0f - uv[1];
    }
  }
  // Add_Name stores Is_Asterisk for an element named with a lone asterisk, and the chunks on such
  // layers are removed here. The next pointer is taken first, because c is gone after the call,
  // and the list head may change with it.
  for (tag_DXF_DATA* c = m->firstDXF; c;) {
    tag_DXF_DATA* next = c->next;
    if (c->layer && my_strnicmp(c->layer->name, "Is_Asterisk", 11) == 0)
      m->firstDXF = v.Storage().Free_One_DXF_Data(c, m->firstDXF);
    c = next;
  }
  // These run after the removal, so they work on the chunks that stay.
  v.Layers().Fix_Duplicate_Layer_Names();
  v.Model().Set_DXF_Pens_After_Read();
  v.Meshops().Check_VNormals_After_Read();
}

// ---- structural elements
// ------------------------------------------------------------------

int TRwxgl::Add_Name(int nodeIndex, int start) {
  // Gives the element its name from the text between the tags. The index returned is that of the
  // closing tag's end, or start itself when there is no node to name.
  if (nodeIndex < 0 || nodeIndex >= NodeCount() || !Valid_Start(start)) return start;
  tag_XGL_NODE* node = Node(nodeIndex);
  for (int p = start; Valid_Start(p);) {
    int end = Get_XGL_Segment(p, 17);
    if (tagFound && tagNumber == kXglName + kXglClose) return end;
    if (tagEndsEnclosing) break;
    if (!tagFound && segment[0] && segment[0] != '<' && node) {
      char* context = nullptr;
      char* token = Xgl_First_Token(segment, &context);
      const char* name = std::strcmp(token, "*") == 0 ? "Is_Asterisk" : token;
      size_t n = std::strlen(name) + 1;
      if (char* copy = Model_New<char>(int64_t(n))) {
        std::memcpy(copy, name, n);
        // The old name is freed only once the new copy exists, so a failed allocation leaves the
        // node with the name it had.
        Model_Free(node->name);
        node->name = copy;
      }
    }
    p = end + 1;
  }
  return Open_Element_End();
}

// Gathers the vectors as they come and builds the matrix at the closing tag. An element cut short
// therefore keeps the identity matrix, while a SCALE already read is in place, since it is written
// straight to the record.
int TRwxgl::Handle_Transform(int nodeIndex, int start) {
  tag_XGL_NODE* node = Node(nodeIndex);
  if (!node || !Valid_Start(start)) return start;
  // A second TRANSFORM in the same element uses the record again, and the resets below wipe what
  // the first one set.
  if (!node->transform) {
    node->transform = Model_New<tag_XGL_TRANSFORM>(1);
    if (!node->transform) {
      ++vexa_->errorCount;
      vexa_->Display_OutOfMemory_Msg("XGL Transform", unsigned(sizeof(tag_XGL_TRANSFORM)));
      return start;
    }
  }
  tag_XGL_TRANSFORM* t = node->transform;
  TGeometryPart::Matrix_Init(t->matrix);
  t->scale[0] = t->scale[1] = t->scale[2] = 1.0f;
  tag_DVECTOR forward{0, 0, 1}, up{0, 1, 0};
  float position[3] = {0, 0, 0};
  for (int p = start; Valid_Start(p);) {
    int end = Get_XGL_Segment(p, 10);
    int kind = tagFound ? tagNumber : 0;
    if (kind == kXglTransform + kXglClose) {
      tag_DVECTOR right;
      // The third axis is the cross product of the other two. The defaults, up 0,1,0 and forward
      // 0,0,1, give 1,0,0, so a TRANSFORM without directions does not rotate.
      TGeometryPart::Cross_DVectors(&up, &forward, &right);
      double m[4][4];
      TGeometryPart::Matrix_Init(m);
      const tag_DVECTOR* columns[3] = {&right, &up, &forward};
      for (int c = 0; c < 3; ++c) {
        m[0][c] = columns[c]->x;
        m[1][c] = columns[c]->y;
        m[2][c] = columns[c]->z;
      }
      for (int r = 0; r < 3; ++r) m[r][3] = position[r];
      std::memcpy(t->matrix, m, sizeof m);
      return end;
    }
    if (tagEndsEnclosing) break;
    // The range test relies on the numbers of FORWARD, UP, POSITION and SCALE lying together
    // between these two constants.
    if (kind >= kXglForward && kind <= kXglScale && Data_Follows(end)) {
      end = Get_XGL_Segment(end + 1, 0);
      char* context = nullptr;
      char* token = my_strtok(segment, ",", &context);
      // Stops at the third number or at the end of the text, so components that are missing keep
      // their defaults.
      for (int k = 0; k < 3 && token; ++k) {
        // Indexing from x treats the three doubles of the vector as an array, so x, y and z must
        // stay adjacent and in this order.
        if (kind == kXglForward) (&forward.x)[k] = my_atof_d(token);
        if (kind == kXglUp) (&up.x)[k] = my_atof_d(token);
        if (kind == kXglPosition) position[k] = my_atof_f(token);
        if (kind == kXglScale) {
          float s = my_atof_f(token);
          // The first number sets all three axes and later ones replace their own: "2" scales by
          // 2,2,2 and "2,3" by 2,3,2.
          if (k == 0)
            t->scale[0] = t->scale[1] = t->scale[2] = s;
          else
            t->scale[k] = s;
        }
        token = my_strtok(nullptr, ",", &context);
      }
    }
    p = end + 1;
  }
  return Open_Element_End();
}

namespace {
// Passes over an element whose contents are not used, watching for its end tag alone. The mode is
// handed on to Get_XGL_Segment for each segment.
int Skip_To(TRwxgl& x, int nodeIndex, int start, int mode, int endTag) {
  if (!x.Node(nodeIndex) || !x.fileText || start < 0 || start >= x.fileSize) return start;
  for (int p = start; p < x.fileSize;) {
    int end = x.Get_XGL_Segment(p, mode);
    if (x.tagFound && x.tagNumber == endTag) return end;
    if (x.tagEndsEnclosing) break;
    p = end + 1;
  }
  return x.Open_Element_End();
}
}  // namespace

int TRwxgl::Handle_Lighting(int node, int start) { return Skip_To(*this, node, start, 12, kXglLighting + kXglClose); }

int TRwxgl::Handle_Background(int node, int start) {
  return Skip_To(*this, node, start, 11, kXglBackground + kXglClose);
}

// DATA may contain DATA, so the ends are counted: with one nested inside, the first end tag takes
// depth from 2 to 1 and the second one returns.
int TRwxgl::Handle_Data(int nodeIndex, int start) {
  if (!Node(nodeIndex) || !Valid_Start(start)) return start;
  int depth = 1;
  for (int p = start; Valid_Start(p);) {
    int end = Get_XGL_Segment(p, 16);
    if (tagFound && tagNumber == kXglData) ++depth;
    if (tagFound && tagNumber == kXglData + kXglClose) {
      if (depth <= 1) return end;
      --depth;
    }
    if (tagEndsEnclosing) break;
    p = end + 1;
  }
  return Open_Element_End();
}

// Keeps the number between the tags, which Build_Pass later looks up among the MESH IDs. Nothing
// is resolved here, so a reference may come before the mesh it names. Without any text the
// reference stays -1.
int TRwxgl::Handle_MeshRef(int nodeIndex, int start) {
  tag_XGL_NODE* node = Node(nodeIndex);
  if (!node || !Valid_Start(start)) return start;
  node->meshRef = -1;
  for (int p = start; Valid_Start(p);) {
    int end = Get_XGL_Segment(p, 3);
    if (tagFound && tagNumber == kXglMeshRef + kXglClose) return end;
    if (tagEndsEnclosing) break;
    if (!tagFound && segment[0] && segment[0] != '<') {
      char* context = nullptr;
      node->meshRef = std::atoi(Xgl_First_Token(segment, &context));
    }
    p = end + 1;
  }
  return Open_Element_End();
}
