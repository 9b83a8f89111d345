// XAML writing: the page or viewport document, the camera, the fixed
// lights, one Model3DGroup per layer with its MeshGeometry3D and material,
// and the storyboard that turns the page form about the vertical axis.
// Texts from the model are escaped so the document stays well-formed.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/vexabase.h"
#include "formats/animation/animation_settings.h"
#include "formats/animation/rwxaml.h"
#include "formats/kit/line_writer.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/xml_text.h"
#include "formats/kit/layer_chunks.h"
#include "formats/kit/mesh_common.h"
#include "formats/kit/terrain_formats_part.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "textures/texture_types.h"
#include "textures/textures_part.h"

namespace {
// The quotes are part of both texts, so the tags can write xmlns=%s with no quotes of their own.
const char kPresentation[] = "\"http://schemas.microsoft.com/winfx/2006/xaml/presentation\"";
const char kLanguage[] = "\"http://schemas.microsoft.com/winfx/2006/xaml\"";

// normUvSort is an array of pointers, one for each distinct mix of position, normal and texture
// coordinate, with normUvGroups entries. The entries of Corners run face by face, and their index
// field points into this array.
tag_VERTNORMUV** Distinct(const tag_DXF_DATA* c) { return static_cast<tag_VERTNORMUV**>(Chunk_Extra(c).normUvSort); }
const tag_VERTNORMUV* Corners(const tag_DXF_DATA* c) { return static_cast<const tag_VERTNORMUV*>(Chunk_Extra(c).normUvList); }
}  // namespace

bool TRwxaml::Failed() const { return Write_Failed(*vexa_); }

// The returned text lives in the slot until that slot is used again, so numbers that go into one
// format call need different slots. Slot 5 holds the opacity while a material is written.
const char* TRwxaml::Num(int slot, const char* pattern, double value) {
  vexa_->Io().FormatOutFloat(numText_[slot], sizeof numText_[slot], pattern, value);
  return numText_[slot];
}

// Sends what already stands in the shared lineBuffer, behind two spaces per level. With lineEnd 0
// the line stays open, so that list items can follow on it. When the indent fails the buffer is
// not written.
int64_t TRwxaml::Write_Buffer(uint64_t stream, int level, int lineEnd) {
  TVexaBase& v = *vexa_;
  if (level > 0 && Write_Indent(v, stream, level * 2, ' ') < 0) return v.lastWriteResult;
  return Write_Line_Buffer(v, stream, lineEnd ? "\r\n" : nullptr);
}

// Lines at rising levels: texts[0] at level, texts[1] at level + 1, ...;
// a null text steps one level back.
int TRwxaml::Lines(uint64_t stream, int level, const char* const* texts, int count) {
  for (int i = 0; i < count; ++i)
    if (!Line(stream, level + i, "%s", texts[i])) return 1;
  // These int methods return 0 for success and 1 for failure, the reverse of the bool that Line
  // gives.
  return 0;
}

// Appends six hex digits to whatever lineBuffer holds, so the caller must have started the line
// with my_strcpy. The mask keeps a channel to two digits, which is why six digits and the
// terminator fit into digits.
void TRwxaml::Add_RGB(float red, float green, float blue) {
  char digits[8];
  my_sprintf(digits, sizeof digits, "%02x%02x%02x", my_change_float_to_256_int(red) & 0xFF,
             my_change_float_to_256_int(green) & 0xFF, my_change_float_to_256_int(blue) & 0xFF);
  my_strcat(vexa_->lineBuffer, sizeof vexa_->lineBuffer, digits);
}

void TRwxaml::Write_XAML_File(const char* path, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  if (!Mesh_Begin_Write(v, path, first)) return;
  tag_OBJECT_DATA* m = v.currentModel;
  // Runs ahead of the layer test below, which reads meshVertexTotal.
  v.Storage().Get_Layer_Totals(first);
  if (m->demActive) {
    v.TerrainFormats().Ask_DEM_Write_Step();
  } else {
    // With no displayed layer that has mesh vertices the method returns before Open, so no file is
    // created for an empty drawing.
    bool any = false;
    for (tag_DXF_LAYER* l = m->firstLayer; l && !any; l = l->next) any = l->display && l->meshVertexTotal > 0;
    if (!any) return;
  }
  TExportScope out(v);
  if (!out.Open(path)) {
    ++v.errorCount;  // the open has said why
    return;
  }
  const uint64_t stream = out.Handle();
  v.Display_OutMsg1("Writing XAML File");
  // Kept for the material writer, which passes it on when it asks for the name of a texture file.
  my_strncpy(outPath_, sizeof outPath_, path, 259);
  out.Prepare(kKindXaml, first);
  // The index lists below take three corners per face, so quads are switched off for this export.
  out.Set(v.set.out.quadFace, 0);
  // The combined lists must exist before the layers are written, because Write_Layer_Group decides
  // by them which attributes a layer gets. A grid needs none, as it delivers its points through
  // the callbacks.
  if (!m->demActive && (v.set.out.uvOut || v.set.out.vertexNormalsOut)) v.Textures().Alloc_vertNormUVLists(first);
  uvMode_ = 0;
  if (v.set.anim.xamlRoot == 1)
    Write_Viewport3D(stream, 0, first);
  else
    Write_Page(stream, 0, first);
  // The model takes over the new name only when no write has failed. The terminator after it is
  // set in either case.
  if (!Failed()) my_strncpy(m->saveName, sizeof m->saveName, path, 259);
  m->saveName[259] = 0;
  out.Close();
  v.Display_OutMsg1(".");
}

// A missing stream or chunk list counts as nothing to do and returns 0. The four nested openers
// stand at level + 1 to level + 4, so the camera, children and triggers go to level + 5.
int TRwxaml::Write_Page(uint64_t stream, int level, tag_DXF_DATA* first) {
  if (!stream || !first) return 0;
  if (!Line(stream, level, "<Page xmlns=%s", kPresentation)) return 1;
  if (!Line(stream, level + 1, "xmlns:x=%s >", kLanguage)) return 1;
  const char* open[] = {"<DockPanel>", "<Viewbox>", "<Canvas Width=\"800\" Height=\"600\">",
                        "<Viewport3D ClipToBounds=\"True\" Width=\"800\" Height=\"600\" Canvas.Left=\"0\" "
                        "Canvas.Top=\"10\">"};
  if (Lines(stream, level + 1, open, 4)) return 1;
  if (Write_Viewport3D_Camera(stream, level + 5)) return 1;
  if (Write_Viewport3D_Children(stream, level + 5, first, true)) return 1;
  if (Write_Viewport3D_Triggers(stream, level + 5)) return 1;
  const char* close[] = {"</Viewport3D>", "</Canvas>", "</Viewbox>", "</DockPanel>", "</Page>"};
  // Closes from the inside out, one level less each time: from level 0 the viewport closes at 4,
  // the canvas at 3, the view box at 2, the dock panel at 1 and the page at 0.
  for (int i = 0; i < 5; ++i)
    if (!Line(stream, level + 4 - i, "%s", close[i])) return 1;
  return 0;
}

// The bare form declares both namespaces itself, as it is the root. It passes false for page,
// which leaves out lights and rotation, and it writes no triggers, since the storyboard would have
// no named rotation to drive.
int TRwxaml::Write_Viewport3D(uint64_t stream, int level, tag_DXF_DATA* first) {
  if (!stream || !first) return 0;
  if (!Line(stream, level, "<Viewport3D")) return 1;
  if (!Line(stream, level + 1, "Name=\"vpViewport\" xmlns=%s xmlns:x=%s>", kPresentation, kLanguage)) return 1;
  if (Write_Viewport3D_Camera(stream, level + 1)) return 1;
  if (Write_Viewport3D_Children(stream, level + 1, first, false)) return 1;
  return Line(stream, level, "</Viewport3D>") ? 0 : 1;
}

// Places the camera in front of the model at 2.5 times its largest scaled side. A box of 10 by 4
// by 2 at scale 1 gives a distance of 25 and a far plane of 250.
int TRwxaml::Write_Viewport3D_Camera(uint64_t stream, int level) {
  TVexaBase& v = *vexa_;
  const tag_OBJECT_DATA* m = v.currentModel;
  double extent = 0, centre[3];
  for (int k = 0; k < 3; ++k) {
    extent = std::max(extent, (m->modelMax[k] - m->modelMin[k]) * v.outputScale[k]);
    // The centre is taken relative to drawingCentre and scaled by axis, still in model axes. The
    // swap to y up happens in the Position below.
    centre[k] = (m->modelCentre[k] - m->drawingCentre[k]) * v.outputScale[k];
  }
  const double d = 2.5 * extent;
  const char* vp = v.vertOutFormatStr;
  if (!Line(stream, level, "<Viewport3D.Camera>")) return 1;
  // Model y becomes -z in the file, so the depth is d - centre[1]: with a distance of 25 and a
  // centre y of 3 the camera stands at z = 22 and looks along -z. The four numbers share one call
  // and therefore use four slots.
  if (!Line(stream, level + 1,
           "<PerspectiveCamera  NearPlaneDistance=\"1\" FarPlaneDistance=\"%s\" LookDirection=\"0,0,-1\" "
           "Position=\"%s, %s, %s\" UpDirection=\"0, 1, 0\" FieldOfView=\"50\" />",
           Num(0, vp, 10 * d), Num(1, vp, centre[0]), Num(2, vp, centre[2]), Num(3, vp, d - centre[1])))
    return 1;
  return Line(stream, level, "</Viewport3D.Camera>") ? 0 : 1;
}

// The light lands at level + 2 and closes itself, so two closing tags are enough.
int TRwxaml::Write_ModelVisual3D_Light(uint64_t stream, int level, const char* light) {
  const char* open[] = {"<ModelVisual3D>", "<ModelVisual3D.Content>", light};
  if (Lines(stream, level, open, 3)) return 1;
  if (!Line(stream, level + 1, "</ModelVisual3D.Content>")) return 1;
  return Line(stream, level, "</ModelVisual3D>") ? 0 : 1;
}

int TRwxaml::Write_Viewport3D_Children(uint64_t stream, int h, tag_DXF_DATA* first, bool page) {
  if (!stream || !first) return 0;
  if (!Line(stream, h, "<Viewport3D.Children>")) return 1;
  // The lights are visuals of their own beside the model, so the rotation of the model's group
  // does not move them.
  if (page && (Write_ModelVisual3D_Light(stream, h + 1, "<DirectionalLight Color=\"#FFFFFF\" Direction=\"0,0,-1\" />") ||
               Write_ModelVisual3D_Light(stream, h + 1, "<AmbientLight Color=\"#333333\" />")))
    return 1;
  // Two groups are nested: the inner one takes the layers and, in the page form, the transform.
  // The openers use h + 1 to h + 6, which puts the layers at h + 7.
  const char* open[] = {"<ModelVisual3D>", "<ModelVisual3D.Content>", "<Model3DGroup>", "<Model3DGroup.Children>",
                        "<Model3DGroup>", "<Model3DGroup.Children>"};
  if (Lines(stream, h + 1, open, 6)) return 1;
  if (Write_Model3DGroup_Geometry(stream, h + 7, first)) return 1;
  if (!Line(stream, h + 6, "</Model3DGroup.Children>")) return 1;
  // Must come after the inner children are closed and before the inner group is, because the
  // transform is a property of that group. Thus one rotation turns the layers together.
  if (page && Write_Master_Rotation(stream, h + 6)) return 1;
  const char* close[] = {"</Model3DGroup>", "</Model3DGroup.Children>", "</Model3DGroup>", "</ModelVisual3D.Content>",
                         "</ModelVisual3D>", "</Viewport3D.Children>"};
  // Starts with the inner group at h + 5 and ends with the children tag of the viewport at h,
  // which was opened before the lights.
  for (int i = 0; i < 6; ++i)
    if (!Line(stream, h + 5 - i, "%s", close[i])) return 1;
  return 0;
}

// The axis 0,1,0 is the vertical one, because model z is written as y. The name myAngleRotation
// has to stay the same as the TargetName in Write_Viewport3D_Triggers, or the storyboard finds
// nothing to turn.
int TRwxaml::Write_Master_Rotation(uint64_t stream, int r) {
  const char* open[] = {"<Model3DGroup.Transform>", "<RotateTransform3D>", "<RotateTransform3D.Rotation>",
                        "<AxisAngleRotation3D"};
  if (Lines(stream, r, open, 4)) return 1;
  for (const char* text : {"x:Name=\"myAngleRotation\"", "Axis=\"0,1,0\"", "Angle=\"1\" />"})
    if (!Line(stream, r + 4, "%s", text)) return 1;
  // The AxisAngleRotation3D tag ends itself with its Angle attribute, so the closing tags begin
  // one level above it, at r + 2.
  const char* close[] = {"</RotateTransform3D.Rotation>", "</RotateTransform3D>", "</Model3DGroup.Transform>"};
  for (int i = 0; i < 3; ++i)
    if (!Line(stream, r + 2 - i, "%s", close[i])) return 1;
  return 0;
}

// Starts the animation when the viewport is loaded. Going from 0 to 360 degrees in ten seconds and
// repeating forever gives a steady 36 degrees a second.
int TRwxaml::Write_Viewport3D_Triggers(uint64_t stream, int t) {
  const char* open[] = {"<Viewport3D.Triggers>", "<EventTrigger RoutedEvent=\"Viewport3D.Loaded\">", "<BeginStoryboard>",
                        "<Storyboard>", "<DoubleAnimation"};
  if (Lines(stream, t, open, 5)) return 1;
  for (const char* text : {"Storyboard.TargetName=\"myAngleRotation\"", "Storyboard.TargetProperty=\"Angle\"",
                           "From=\"0\" To=\"360\" Duration=\"0:0:10\"", "RepeatBehavior=\"Forever\" />"})
    if (!Line(stream, t + 5, "%s", text)) return 1;
  // DoubleAnimation closes itself after RepeatBehavior, so the first tag to close is the
  // storyboard at t + 3.
  const char* close[] = {"</Storyboard>", "</BeginStoryboard>", "</EventTrigger>", "</Viewport3D.Triggers>"};
  for (int i = 0; i < 4; ++i)
    if (!Line(stream, t + 3 - i, "%s", close[i])) return 1;
  return 0;
}

int TRwxaml::Write_Model3DGroup_Geometry(uint64_t stream, int level, tag_DXF_DATA* first) {
  if (!stream || !first) return 0;
  tag_OBJECT_DATA* m = vexa_->currentModel;
  tag_DXF_LAYER* start = m->firstLayer;
  // A grid is written through its proxy layer, which supplies the name, colours and texture.
  // Without a current grid the start is null, the loop does not run and the result is success.
  if (m->demActive) start = m->currentGrid ? m->currentGrid->proxyLayer : nullptr;
  for (tag_DXF_LAYER* l = start; l && !Failed(); l = l->next) {
    if (!l->display || l->meshVertexTotal <= 0) continue;
    Write_Layer_Group(stream, level, l, first);
    // The grid callbacks write the whole surface in one go, so a second group would repeat it.
    if (m->demActive) break;
  }
  // Write_Layer_Group returns nothing, so its failures are picked up here from the write state.
  return Failed() ? 1 : 0;
}

// Writes one layer as a single mesh. MeshGeometry3D has one index for position, normal and texture
// coordinate together, so a vertex with several normals must appear several times. A cube with
// flat sides needs 24 entries in place of its 8 vertices.
void TRwxaml::Write_Layer_Group(uint64_t stream, int a, tag_DXF_LAYER* layer, tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  const bool grid = v.currentModel->demActive != 0;
  const bool named = v.set.out.uvOut && layer->origLD.textureName[0];
  bool texture = named && (grid || layer->hasTexels);
  bool normals = !grid && v.set.out.vertexNormalsOut;
  // One mesh chunk without the combined list drops normals and texture for the whole layer. The
  // attribute lists run across the chunks, and a gap in one would shift the entries of those after
  // it.
  if (!grid)
    For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
      if (Is_Mesh(c) && !Chunk_Extra(c).normUvList) texture = normals = false;
    });
  // True when the entries come from the combined lists, false when the plain vertices are written.
  // Positions, indexes and the step of base must follow the same choice.
  const bool listMode = !grid && (texture || normals);
  // The last tag is left open because the lists that follow are its attributes. The "/>" after the
  // index list ends it.
  const char* open[] = {"<Model3DGroup>", "<Model3DGroup.Children>", "<GeometryModel3D>", "<GeometryModel3D.Geometry>",
                        "<MeshGeometry3D "};
  if (Lines(stream, a, open, 5)) return;
  // Writes straight to the stream without lineBuffer, so the length of a list is not bound by the
  // size of that buffer.
  auto put = [&](const char* text) {
    if (!Failed()) v.lastWriteResult = v.Io().MyFileWrite(stream, text, int64_t(std::strlen(text)));
  };
  // Opens the attribute without a line end, lets items append its entries and then closes the
  // quote. The entries bring their own leading space, so they need no separator between them.
  auto list = [&](const char* name, auto items) {
    if (Failed()) return;
    my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "%s=\"", name);
    Write_Buffer(stream, a + 5, 0);
    items();
    put(" \"\r\n");
  };
  char item[160];
  const char* vp = v.vertOutFormatStr;
  list("Positions", [&] {
    if (grid) {
      // The grid uses one vertex callback for two purposes. Mode 0 makes Write_XAML_Vertex write
      // positions.
      uvMode_ = 0;
      v.TerrainFormats().aka_Write_Vertexs_From_DEM(stream);
      return;
    }
    For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
      if (!Is_Mesh(c)) return;
      const int n = listMode ? (Chunk_Extra(c).normUvSort ? Chunk_Extra(c).normUvGroups : 0) : c->vertexCount;
      for (int i = 0; i < n && !Failed(); ++i) {
        tag_FVECTOR p{};
        if (listMode) {
          const tag_VERTNORMUV* e = Distinct(c)[i];
          p.x = e->x, p.y = e->y, p.z = e->z;
        } else if (const tag_FVECTOR* q = Get_Vertex(c->vertexs, i)) {
          p = *q;
        } else {
          continue;
        }
        tag_FVECTOR s;
        // Scaling comes first because the factors belong to the model axes. The swap to y up then
        // writes x, z, -y: a scaled point 1,2,3 becomes 1,3,-2. This is a rotation, so nothing is
        // mirrored.
        v.Io().Scale_FVector_By_OutFactor(&s, &p);
        my_sprintf(item, sizeof item, " %s,%s,%s", Num(0, vp, s.x), Num(1, vp, s.z), Num(2, vp, -s.y));
        put(item);
      }
    });
  });
  // Walks the same distinct entries in the same order as the positions, so the nth normal belongs
  // to the nth position. Normals get the axis swap but no scaling.
  if (listMode && normals)
    list("Normals", [&] {
      For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
        if (!Is_Mesh(c) || !Chunk_Extra(c).normUvSort) return;
        for (int i = 0; i < Chunk_Extra(c).normUvGroups && !Failed(); ++i) {
          const tag_VERTNORMUV* e = Distinct(c)[i];
          const char* np = v.normOutFormatStr;
          my_sprintf(item, sizeof item, " %s,%s,%s", Num(0, np, e->nx), Num(1, np, e->nz), Num(2, np, -e->ny));
          put(item);
        }
      });
    });
  if (texture)
    list("TextureCoordinates", [&] {
      if (grid) {
        // A second walk over the grid, this time for texture coordinates. The mode goes back to 0
        // afterwards so that a later walk writes positions again.
        uvMode_ = 1;
        v.TerrainFormats().aka_Write_Vertexs_From_DEM(stream);
        uvMode_ = 0;
        return;
      }
      For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
        if (!Is_Mesh(c) || !Chunk_Extra(c).normUvSort) return;
        for (int i = 0; i < Chunk_Extra(c).normUvGroups && !Failed(); ++i) {
          const tag_VERTNORMUV* e = Distinct(c)[i];
          my_sprintf(item, sizeof item, " %s,%s", Num(0, v.uvOutFormatStr, e->u), Num(1, v.uvOutFormatStr, e->v));
          put(item);
        }
      });
    });
  list("TriangleIndices", [&] {
    if (grid) {
      v.TerrainFormats().aka_Write_Faces_From_DEM(stream);
      return;
    }
    // Indexes in a chunk start at 0 while the position list runs on through the layer, so base
    // counts the entries of the chunks before. If the first chunk wrote 24, entry 0 of the second
    // becomes 24.
    int64_t base = 0;
    For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
      if (!Is_Mesh(c)) return;
      int64_t cursor = 0;
      for (int i = 0; i < c->faceCount && !Failed(); ++i) {
        const tag_CONNECT* f = Get_Connect(c->faces, i);
        if (!f) continue;
        int64_t k[3];
        // cursor counts corners through the chunk, three per face, so the third face reads list
        // entries 6, 7 and 8. In plain mode the face's own vertex numbers are used. Past the end
        // of a short list the corner falls back to the chunk's first entry.
        for (int j = 0; j < 3; ++j, ++cursor)
          k[j] = base + (listMode ? (cursor < Chunk_Extra(c).normUvCount ? Corners(c)[cursor].index : 0) : f->verts[j]);
        // The corners are written in reverse, 0,1,2 as 2,1,0, which flips the winding. As the axis
        // swap keeps the winding, this order alone decides which side takes the front material.
        my_sprintf(item, sizeof item, " %lld,%lld,%lld", (long long)k[2], (long long)k[1], (long long)k[0]);
        put(item);
      }
      // Has to grow by the same count that the Positions list used for this chunk, or the later
      // chunks point at wrong entries.
      base += listMode ? (Chunk_Extra(c).normUvSort ? Chunk_Extra(c).normUvGroups : 0) : c->vertexCount;
    });
  });
  if (!Line(stream, a + 4, "/>")) return;
  if (!Line(stream, a + 3, "</GeometryModel3D.Geometry>")) return;
  // Passes the texture flag as it was settled above, so an image brush is not given to a mesh that
  // went without texture coordinates.
  if (Write_GeometryModel3D_Material(stream, layer, texture, a + 3)) return;
  if (!Line(stream, a + 2, "</GeometryModel3D>")) return;
  if (!Line(stream, a + 1, "</Model3DGroup.Children>")) return;
  Line(stream, a, "</Model3DGroup>");
}

// Writes the same material once for the front and, for a two-sided layer or export, a second time
// as the back material. Colours are assembled in lineBuffer and sent by Write_Buffer.
int TRwxaml::Write_GeometryModel3D_Material(uint64_t stream, tag_DXF_LAYER* layer, bool texture, int m) {
  TVexaBase& v = *vexa_;
  const tag_LAYERDATA& d = layer->origLD;
  // Opacity is the reverse of transparency: 0.25 gives 0.75. The text stays in slot 5 for both
  // passes.
  Num(5, v.attrOutFormatStr, 1.0 - double(d.transparency1));
  const int passes = v.set.out.doubleSidedOut || d.twoSided ? 2 : 1;
  char* line = v.lineBuffer;
  const size_t size = sizeof v.lineBuffer;
  for (int pass = 0; pass < passes; ++pass) {
    const char* tag = pass ? "GeometryModel3D.BackMaterial" : "GeometryModel3D.Material";
    const char* open[] = {"", "<MaterialGroup>", "<MaterialGroup.Children>"};
    if (!Line(stream, m, "<%s>", tag) || Lines(stream, m + 1, open + 1, 2)) return 1;
    if (texture && d.textureName[0]) {
      my_strcpy(line, size, "<DiffuseMaterial AmbientColor=\"#");
      Add_RGB(d.ambientRGB[0], d.ambientRGB[1], d.ambientRGB[2]);
      // The Color attribute tints the image, so it is left out when the diffuse colour is full
      // white or the export asks for a white base.
      const bool tinted =
          !v.set.out.whiteBaseOut && (d.diffuseRGB[0] < 1 || d.diffuseRGB[1] < 1 || d.diffuseRGB[2] < 1);
      if (tinted) {
        my_strcat(line, size, "\" Color=\"#");
        Add_RGB(d.diffuseRGB[0], d.diffuseRGB[1], d.diffuseRGB[2]);
      }
      my_strcat(line, size, "\" >");
      Write_Buffer(stream, m + 3, 1);
      if (!Line(stream, m + 4, "<DiffuseMaterial.Brush>")) return 1;
      char file[260];
      v.Textures().Get_Texture_Mask_Output_Filename(outPath_, d.textureDir, d.textureName, d.textureExt, file, sizeof file, 0);
      // The file name goes into an attribute, where a raw & or quote would break the document.
      const std::string source = Xml_Escape(file);
      const char* brush = "<ImageBrush ImageSource=\"%s\" ViewportUnits=\"Absolute\" Stretch=\"Fill\" TileMode=\"Tile\" ";
      if (d.transparency1 > 0) {
        // The format is joined at run time from fixed texts. The file name comes in as an
        // argument, so a percent sign in it is not taken for a format.
        if (!Line(stream, m + 5, (std::string(brush) + "Opacity=\"%s\" />").c_str(), source.c_str(), numText_[5]))
          return 1;
      } else if (!Line(stream, m + 5, (std::string(brush) + "/>").c_str(), source.c_str())) {
        return 1;
      }
      if (!Line(stream, m + 4, "</DiffuseMaterial.Brush>") || !Line(stream, m + 3, "</DiffuseMaterial>")) return 1;
    } else {
      my_strcpy(line, size, "<DiffuseMaterial Brush=\"#");
      // A plain colour carries its opacity as a leading alpha pair, #aarrggbb, and stays #rrggbb
      // when opaque. The textured branch uses the Opacity attribute of the brush for this.
      if (d.transparency1 > 0) {
        char alpha[4];
        my_sprintf(alpha, sizeof alpha, "%02x", my_change_float_to_256_int(1.0f - d.transparency1) & 0xFF);
        my_strcat(line, size, alpha);
      }
      Add_RGB(d.diffuseRGB[0], d.diffuseRGB[1], d.diffuseRGB[2]);
      my_strcat(line, size, "\" AmbientColor=\"#");
      Add_RGB(d.ambientRGB[0], d.ambientRGB[1], d.ambientRGB[2]);
      my_strcat(line, size, "\" />");
      Write_Buffer(stream, m + 3, 1);
    }
    // A black emissive or specular colour would add no light, so its material is omitted. One
    // channel above 0 is enough to write it.
    if (d.emissiveRGB[0] > 0 || d.emissiveRGB[1] > 0 || d.emissiveRGB[2] > 0) {
      my_strcpy(line, size, "<EmissiveMaterial Brush=\"#");
      Add_RGB(d.emissiveRGB[0], d.emissiveRGB[1], d.emissiveRGB[2]);
      my_strcat(line, size, "\" />");
      Write_Buffer(stream, m + 3, 1);
    }
    if (d.specularRGB[0] > 0 || d.specularRGB[1] > 0 || d.specularRGB[2] > 0) {
      my_strcpy(line, size, "<SpecularMaterial Brush=\"#");
      Add_RGB(d.specularRGB[0], d.specularRGB[1], d.specularRGB[2]);
      my_strcat(line, size, "\" />");
      Write_Buffer(stream, m + 3, 1);
    }
    if (!Line(stream, m + 2, "</MaterialGroup.Children>") || !Line(stream, m + 1, "</MaterialGroup>") ||
        !Line(stream, m, "</%s>", tag))
      return 1;
  }
  return 0;
}

// ---- grid callbacks ----

void TRwxaml::Write_XAML_Vertex(uint64_t stream, const tag_FVECTOR* p, float u, float w) {
  TVexaBase& v = *vexa_;
  if (!v.currentModel->demActive || !p || Failed()) return;
  char item[160];
  if (uvMode_)
    my_sprintf(item, sizeof item, " %s,%s", Num(0, v.uvOutFormatStr, u), Num(1, v.uvOutFormatStr, w));
  else
    my_sprintf(item, sizeof item, " %s,%s,%s", Num(0, v.vertOutFormatStr, p->x), Num(1, v.vertOutFormatStr, p->z),
               Num(2, v.vertOutFormatStr, -p->y));
  v.lastWriteResult = v.Io().MyFileWrite(stream, item, int64_t(std::strlen(item)));
}

void TRwxaml::Write_XAML_Face(uint64_t stream, const int* k) {
  TVexaBase& v = *vexa_;
  if (!v.currentModel->demActive || !k || Failed()) return;
  char item[80];
  // Reversed like the faces of ordinary layers. No base is added, since the grid is the whole
  // mesh. Three ints of up to 11 characters with their separators fit well into the 80 bytes.
  my_sprintf(item, sizeof item, " %d,%d,%d", k[2], k[1], k[0]);
  v.lastWriteResult = v.Io().MyFileWrite(stream, item, int64_t(std::strlen(item)));
}

// Links the grid walk to the writer. Without a writer the call is ignored.
void TTerrainFormatsPart::aka_Write_XAML_Vertex(uint64_t stream, tag_FVECTOR* vertex, float u, float v) {
  if (rwxaml) rwxaml->Write_XAML_Vertex(stream, vertex, u, v);
}

void TTerrainFormatsPart::aka_Write_XAML_Face(uint64_t stream, const int* corners) {
  if (rwxaml) rwxaml->Write_XAML_Face(stream, corners);
}
