// COLLADA writing: one COLLADA 1.4.1 document of the current work area,
// plain or for a KMZ archive (Google Earth mode), streamed line by line
// through the shared output buffer.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/vexabase.h"
#include "formats/collada/collada_part.h"
#include "formats/collada/collada_settings.h"
#include "formats/collada/rwdae.h"
#include "formats/kit/layer_chunks.h"
#include "formats/kit/line_writer.h"
#include "formats/kit/mesh_common.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "formats/shared/yup_scene.h"
#include "geometry/geometry_part.h"
#include "geometry/math_types.h"
#include "io/filescope.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "meshops/meshops_part.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "textures/texture_types.h"
#include "textures/textures_part.h"

namespace {
// Returns the first chunk that passes the test, or null, also for an empty list.
tag_DXF_DATA* First_Where(tag_DXF_DATA* first, bool (*test)(const tag_DXF_DATA*)) {
  for (tag_DXF_DATA* c = first; c; c = c->next)
    if (test(c)) return c;
  return nullptr;
}

// False whenever no grid is active, so callers can ask it for ordinary layers without checking
// demActive first.
bool Is_Grid_Layer(TVexaBase& v, tag_DXF_LAYER* l) {
  tag_OBJECT_DATA* m = v.currentModel;
  return m->demActive && m->currentGrid && l == m->currentGrid->proxyLayer;
}
}  // namespace

// ---- line output ---------------------------------------------------------------------------

int64_t TRwdae::Write_Buffer(uint64_t stream, int indent, int newline) {
  // Writes what is in v.lineBuffer, two spaces per indent step. With newline 0 the line stays
  // open, and Write_Text then appends to it; the float arrays, vcount and p lists are written this
  // way. A failed indent returns before the text is tried.
  TVexaBase& v = *vexa_;
  if (indent > 0 && !v.set.out.noIndent && Write_Indent(v, stream, indent * 2, ' ') < 0) return v.lastWriteResult;
  return Write_Line_Buffer(v, stream, newline ? "\r\n" : nullptr);
}

// Text on the current line, without indent or line end.
void TRwdae::Write_Text(uint64_t stream, const char* text) {
  TVexaBase& v = *vexa_;
  // After a failure nothing more is written, so lastWriteResult keeps the first error instead of
  // being overwritten by a later success.
  if (Failed()) return;
  v.lastWriteResult = v.Io().MyFileWrite(stream, text, int64_t(std::strlen(text)));
}

// Returns a pointer into the buffer of that slot, valid until the next call with the same slot.
// Values that go into one format call therefore need different slots.
const char* TRwdae::Num(int slot, const char* pattern, double value) {
  vexa_->Io().FormatOutFloat(numText[slot], sizeof numText[slot], pattern, value);
  return numText[slot];
}

// A model triple in the written axis order.
void TRwdae::Axis(const double in[3], double out[3]) const {
  // The model has Z up. The triple (1, 2, 3) is written as (3, 1, 2) for X up, (1, 3, -2) for Y up
  // and unchanged for Z up. Each case is a pure rotation, so the winding of the faces keeps its
  // meaning.
  if (upAxis == 0) {
    out[0] = in[2], out[1] = in[0], out[2] = in[1];
  } else if (upAxis == 1) {
    out[0] = in[0], out[1] = in[2], out[2] = -in[1];
  } else {
    out[0] = in[0], out[1] = in[1], out[2] = in[2];
  }
}

// Ids and the references to them both go through this method, which is what makes them match.
// Write_Setup fills outName before the first library is written.
const char* TRwdae::Out_Name(tag_DXF_LAYER* layer) const { return layer->outName[0] ? layer->outName : layer->name; }

// In one-object mode the index given out in Write_DAE_File decides, because by then the totals
// have been recounted over the combined chunks.
bool TRwdae::Output_Layer(tag_DXF_LAYER* l) const {
  if (!l->display) return false;
  if (oneObjectFlag) return l->outputIndex >= 0;
  return l->meshFaceTotal > 0 || (vexa_->set.out.saveLines && l->lineEdgeTotal > 0);
}

// ---- predicates ----------------------------------------------------------------------------

int TRwdae::Is_It_doUV(tag_DXF_LAYER* layer, tag_DXF_DATA* chunk) {
  // Decides whether a layer gets texture coordinates. The geometry, triangle and material writers
  // each ask again, so the answer must not change during a save, or an input would point to a
  // source that was not written.
  TVexaBase& v = *vexa_;
  if (!layer || !chunk || !v.set.out.uvOut) return 0;
  if (v.currentModel->demActive) return Is_Grid_Layer(v, layer) && layer->origLD.textureName[0] ? 1 : 0;
  const bool qualifies = oneObjectFlag ? layer->outputIndex >= 0 : layer->meshFaceTotal > 0;
  if (!qualifies || !layer->hasTexels) return 0;
  // The combined object has one mesh chunk for all layers, so the first mesh chunk answers for
  // each of them.
  if (oneObjectFlag) {
    tag_DXF_DATA* mesh = First_Where(chunk, Is_Mesh);
    return mesh && Chunk_Extra(mesh).uvList && Chunk_Extra(mesh).uvListCount > 0 ? 1 : 0;
  }
  // Every mesh chunk of the layer must have a list, since the layer is written as one index stream
  // with one set of inputs. A layer without mesh chunks gives 0.
  bool all = true, any = false;
  For_Layer_Chunks(v, layer, chunk, [&](tag_DXF_DATA* c) {
    if (!Is_Mesh(c)) return;
    any = true;
    if (!Chunk_Extra(c).uvList || Chunk_Extra(c).uvListCount <= 0) all = false;
  });
  return any && all ? 1 : 0;
}

// Unlike texture coordinates, one mesh chunk with normals is enough here. Corners of a chunk
// without a list then get normal index 0 in Write_Triangles. An active grid needs no list, as its
// normals come from the face pass.
int TRwdae::Is_It_doVertNorm(tag_DXF_LAYER* layer, tag_DXF_DATA* chunk) {
  TVexaBase& v = *vexa_;
  if (!layer || !chunk || !v.set.out.vertexNormalsOut) return 0;
  if (v.currentModel->demActive) return 1;
  if (oneObjectFlag) {
    tag_DXF_DATA* mesh = First_Where(chunk, Is_Mesh);
    return mesh && Chunk_Extra(mesh).vertNormList && Chunk_Extra(mesh).vertNormCount > 0 ? 1 : 0;
  }
  if (!layer->display || layer->meshFaceTotal <= 0) return 0;
  bool any = false;
  For_Layer_Chunks(v, layer, chunk, [&](tag_DXF_DATA* c) {
    if (Is_Mesh(c) && Chunk_Extra(c).vertNormList && Chunk_Extra(c).vertNormCount > 0) any = true;
  });
  return any ? 1 : 0;
}

// Images and effects both use this test, so a sampler is written just for those layers that also
// have an image entry.
bool TRwdae::Textured(tag_DXF_LAYER* layer, tag_DXF_DATA* first) {
  return Is_It_doUV(layer, first) && layer->origLD.textureName[0];
}

// ---- entry ---------------------------------------------------------------------------------

void TRwdae::Write_DAE_File(const char* path, tag_DXF_DATA* first, int googleEarthMode, const char* modelName) {
  // Order matters throughout: totals, then the one-object decision, then the layer count, then the
  // file, then Write_Setup, and only then the libraries. Problems are reported through errorCount,
  // and a call without path or chunks does nothing.
  TVexaBase& v = *vexa_;
  if (!path || !*path || !first) return;
  tag_OBJECT_DATA* m = v.currentModel;
  googleEarth = googleEarthMode;
  // Google Earth mode forces Z up. Otherwise the setting counts only when it is 0 or 1, and any
  // other value means Z up.
  upAxis = googleEarth ? 2 : (v.set.collada.colladaUpAxis == 0 || v.set.collada.colladaUpAxis == 1 ? v.set.collada.colladaUpAxis : 2);
  v.lastWriteResult = 0;
  v.errorCount = 0;
  // The layer tests below read meshFaceTotal and lineEdgeTotal, so these must be fresh for the
  // chunks being saved.
  v.Storage().Get_Layer_Totals(first);
  TExportScope out(v);
  out.Keep_One_Object_Switches();
  out.Keep(v.set.out.oneObject);
  out.Set(v.exportFileKind, kKindCollada);
  if (v.set.out.oneObject && v.set.out.uvOut && !m->demActive) {
    int textured = 0, plain = 0;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
      if (!l->display || l->meshFaceTotal <= 0) continue;
      (l->hasTexels && l->origLD.textureName[0] ? textured : plain)++;
    }
    // A combined object has or lacks texture coordinates as a whole, so a mix can't be expressed.
    // Two textured layers and one plain layer switch to separate objects; three of the same kind
    // stay together.
    if (textured && plain) v.set.out.oneObject = 0;
  }
  // Drops an earlier combined object, so that the test of shrinkDXF below sees only the result of
  // this save.
  v.Model().Free_shrinkDXF();
  oneObjectFlag = 0;
  objectName[0] = 0;
  if (v.set.out.oneObject && !m->demActive) {
    int number = 0;
    for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
      const bool writes = l->meshFaceTotal > 0 || (v.set.out.saveLines && l->lineEdgeTotal > 0);
      // Numbers only the layers that will be written. With A shown, B hidden and C shown, all with
      // faces, they get 0, -1 and 1. This has to happen before the objects are combined, since the
      // writers find a layer's faces and edges by comparing their surface with this index.
      l->outputIndex = l->display && writes ? number++ : -1;
    }
    v.Meshops().MakeMultiMaterialObject(first);
    // If no combined chunks were made, oneObjectFlag stays 0 and the layers are written
    // separately.
    if (m->shrinkDXF) {
      // One combined object leaves no separate layers to arrange in a tree, so these modes are
      // turned off for this save.
      v.set.out.hierarchyOutput = v.set.out.avatarOut = v.set.out.savePointCloud = 0;
      if (googleEarth && modelName && *modelName) {
        // The model name goes through a temporary layer, so it gets the same treatment as layer
        // names before it becomes an id.
        tag_DXF_LAYER scratch = {};
        my_strncpy(scratch.name, sizeof scratch.name, modelName, 79);
        v.Layers().Set_OutName_Layer(&scratch, 79, 0, 0, 1, 0);
        my_strcpy(objectName, sizeof objectName, scratch.outName);
      } else {
        Mesh_OneObject_Name(v, path, 0, 1, objectName, sizeof objectName);
      }
      oneObjectFlag = 1;
      // From here on first means the combined chunks, and the totals are taken again to agree with
      // them.
      first = m->shrinkDXF;
      v.Storage().Get_Layer_Totals(first);
    }
  }
  outputLayerCount = 0;
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next) {
    if (!l->display) continue;
    bool counts = false;
    For_Layer_Chunks(v, l, first, [&](tag_DXF_DATA* c) { counts = counts || Is_Mesh(c) || (v.set.out.saveLines && Is_Lines(c)); });
    if (counts) ++outputLayerCount;
  }
  // A grid is always one output layer, whatever its display switch and chunks say.
  if (m->demActive && m->currentGrid && m->currentGrid->proxyLayer) outputLayerCount = 1;
  // Comes before the file is opened, so a save with nothing to write doesn't touch the file at
  // that path.
  if (outputLayerCount == 0) {
    // A save must not look successful without a file.
    v.Io().Report_Write_Problem("Nothing to write: no layer that is on has faces (or lines, when lines are saved).",
                           "Writing Collada File");
    ++v.errorCount;
    return;
  }
  if (!out.Open(path)) {
    ++v.errorCount;
    return;
  }
  const uint64_t stream = out.Handle();
  v.Display_OutMsg1("Writing DAE File");
  outPath = path;
  out.Prepare(kKindCollada, first);
  // Must run before any library is written: it makes the normal and texture lists, the layer
  // centres and the output names that all of them use.
  Write_Setup(first);
  char when[40];
  my_gmtime(when, sizeof when);
  Write_Line(stream, 0, "<?xml version=\"1.0\" encoding=\"utf-8\"?>");
  Write_Line(stream, 0, "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">");
  Write_Line(stream, 1, "<asset>");
  // The authoring tool marks the file as this program's: its transparencies
  // are read back as written.
  Write_Line(stream, 2, "<contributor><authoring_tool>%s</authoring_tool></contributor>",
             Xml_Text(v.producerName.c_str()).c_str());
  Write_Line(stream, 2, "<created>%s</created>", when);
  Write_Line(stream, 2, "<modified>%s</modified>", when);
  // Do_Read_DAE_File multiplies by this value, so 1.0 brings the coordinates back at the size they
  // were written.
  Write_Line(stream, 2, "<unit meter=\"1.0\" name=\"meter\" />");
  Write_Line(stream, 2, "<up_axis>%s</up_axis>", upAxis == 0 ? "X_UP" : upAxis == 1 ? "Y_UP" : "Z_UP");
  Write_Line(stream, 1, "</asset>");
  // The library tags of this one are written inside the call, because they appear only when there
  // is at least one image.
  if (!Failed()) Write_Library_Images(stream, first, 2);
  Write_Line(stream, 1, "<library_materials>");
  if (!Failed()) Write_Library_Materials(stream, 2);
  Write_Line(stream, 1, "</library_materials>");
  Write_Line(stream, 1, "<library_effects>");
  if (!Failed()) Write_Library_Effects(stream, first, 2);
  Write_Line(stream, 1, "</library_effects>");
  Write_Line(stream, 1, "<library_geometries>");
  if (!Failed()) Write_Library_Geometries(stream, first, 2);
  Write_Line(stream, 1, "</library_geometries>");
  Write_Line(stream, 1, "<library_visual_scenes>");
  // This id and the url in the scene element below must stay the same text, or a reader finds no
  // scene to show.
  Write_Line(stream, 2, "<visual_scene id=\"DefaultScene\">");
  if (!Failed()) Write_Scene_Nodes(stream, first, 3);
  Write_Line(stream, 2, "</visual_scene>");
  Write_Line(stream, 1, "</library_visual_scenes>");
  Write_Line(stream, 1, "<scene>");
  Write_Line(stream, 2, "<instance_visual_scene url=\"#DefaultScene\"/>");
  Write_Line(stream, 1, "</scene>");
  Write_Line(stream, 0, "</COLLADA>");
  // Taken before the close and combined with a second look at lastWriteResult after it, so a
  // failure in either place counts. errorCount is raised only from 0, so one failure isn't counted
  // twice. saveName changes only after a complete save.
  const bool complete = !Failed();
  out.Close();
  if (v.lastWriteResult < 0 && v.errorCount == 0) ++v.errorCount;
  if (complete && v.errorCount == 0) my_strcpy(m->saveName, sizeof m->saveName, path);
  v.Display_OutMsg1(".");
}

// Prepares what the writers only read afterwards. The lists must exist before Is_It_doUV and
// Is_It_doVertNorm are asked, since those look at the lists themselves.
void TRwdae::Write_Setup(tag_DXF_DATA* first) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (m->demActive) v.TerrainFormats().Ask_DEM_Write_Step();
  v.TerrainFormats().demNormalsPass = 0;
  // gridNormal and gridUv fix the number of indices per corner in Write_DAE_Quad. They must agree
  // with the inputs that Write_Triangles declares for the grid.
  gridNormal = m->demActive ? v.set.out.vertexNormalsOut : 0;
  if (!m->demActive && v.set.out.vertexNormalsOut) v.Model().Alloc_vertNormLists(first);
  gridUv = 0;
  if (v.set.out.uvOut) {
    if (m->demActive && m->currentGrid)
      gridUv = Is_It_doUV(m->currentGrid->proxyLayer, first);
    else if (!m->demActive)
      v.Textures().Alloc_vertexUVLists(first);
  }
  // Sets the centerMark values that Write_Geometry and Write_DAE_Node both rely on in the tree
  // modes.
  v.Geometry().Mark_LayerCenter(first);
  Take_Layer_Tree_Output(v, outputLayerCount == 0);
  // Without a single quad in the chunks, the option is turned off and plain triangles are written.
  if (v.set.out.quadFace) {
    bool quads = false;
    for (tag_DXF_DATA* c = first; c; c = c->next) quads = quads || (c->faceCount > 0 && c->quadCount > 0);
    if (!quads) v.set.out.quadFace = 0;
  }
  v.Storage().Get_Layer_Totals(first);
  // Geometry ids are the bare output name, and an XML id may not start with a digit, hence
  // letterStart.
  v.Layers().Set_All_OutName_Layer({.maxLength = 79, .letterStart = true, .capitalFirst = true});
}

// ---- images, materials, effects ------------------------------------------------------------

void TRwdae::Write_Library_Images(uint64_t stream, tag_DXF_DATA* first, int indent) {
  TVexaBase& v = *vexa_;
  // The library element is opened by the first textured layer and closed only if it was opened.
  // The schema doesn't allow it to be empty.
  bool open = false;
  for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l && !Failed(); l = l->next) {
    // The grid's layer is let through by its own test, because it counts without having mesh faces
    // in its totals.
    const bool qualifies = oneObjectFlag ? l->outputIndex >= 0 : (l->meshFaceTotal > 0 || Is_Grid_Layer(v, l));
    if (!l->display || !qualifies || !Textured(l, first)) continue;
    const tag_LAYERDATA& ld = l->origLD;
    char path[600];
    v.Textures().Get_Texture_Mask_Output_Filename(outPath, ld.textureDir, ld.textureName, ld.textureExt, path, sizeof path,
                                       googleEarth ? 1 : 0);
    if (!open) Write_Line(stream, indent - 1, "<library_images>");
    open = true;
    const std::string n = Xml_Escape(Out_Name(l));
    Write_Line(stream, indent, "<image id=\"Image_%s\" name=\"Image_%s\" depth=\"1\">", n.c_str(), n.c_str());
    // The path is first made into a URI and then escaped for XML. The other way round, the URI
    // step would work on the XML escapes.
    Write_Line(stream, indent + 1, "<init_from>%s</init_from>", Xml_Escape(Dae_Uri_Path(path).c_str()).c_str());
    Write_Line(stream, indent, "</image>");
  }
  if (open) Write_Line(stream, indent - 1, "</library_images>");
}

// Uses the same layer filter as Write_Library_Effects, and the two must change together. A layer
// named Wall gives Material_Wall, which points to Effect_Wall there.
void TRwdae::Write_Library_Materials(uint64_t stream, int indent) {
  TVexaBase& v = *vexa_;
  for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l; l = l->next) {
    if (v.currentModel->demActive ? !Is_Grid_Layer(v, l) : !Output_Layer(l)) continue;
    const std::string n = Xml_Escape(Out_Name(l));
    Write_Line(stream, indent, "<material id=\"Material_%s\">", n.c_str());
    Write_Line(stream, indent + 1, "<instance_effect url=\"#Effect_%s\"/>", n.c_str());
    Write_Line(stream, indent, "</material>");
  }
}

void TRwdae::Write_Library_Effects(uint64_t stream, tag_DXF_DATA* first, int indent) {
  TVexaBase& v = *vexa_;
  const char* a = v.attrOutFormatStr;
  for (tag_DXF_LAYER* l = v.currentModel->firstLayer; l; l = l->next) {
    if (v.currentModel->demActive ? !Is_Grid_Layer(v, l) : !Output_Layer(l)) continue;
    const tag_LAYERDATA& ld = l->origLD;
    const std::string n = Xml_Escape(Out_Name(l));
    // Points into n, so it is good only within this turn of the loop.
    const char* N = n.c_str();
    const bool textured = Textured(l, first);
    Write_Line(stream, indent, "<effect id=\"Effect_%s\">", N);
    Write_Line(stream, indent + 1, "<profile_COMMON>");
    // The texture is reached through a chain of names: the diffuse entry names the sampler, the
    // sampler names the surface, and the surface names the image from Write_Library_Images. All
    // are built from the same layer name, so one changed suffix breaks the chain.
    if (textured) {
      Write_Line(stream, indent + 2, "<newparam sid=\"%s-surface\">", N);
      Write_Line(stream, indent + 3, "<surface type=\"2D\">");
      Write_Line(stream, indent + 4, "<init_from>Image_%s</init_from>", N);
      Write_Line(stream, indent + 4, "<format>B8G8R8A8</format>");
      Write_Line(stream, indent + 3, "</surface>");
      Write_Line(stream, indent + 2, "</newparam>");
      Write_Line(stream, indent + 2, "<newparam sid=\"%s-sampler\">", N);
      Write_Line(stream, indent + 3, "<sampler2D>");
      Write_Line(stream, indent + 4, "<source>%s-surface</source>", N);
      Write_Line(stream, indent + 4, "<minfilter>LINEAR_MIPMAP_LINEAR</minfilter>");
      Write_Line(stream, indent + 4, "<magfilter>LINEAR</magfilter>");
      Write_Line(stream, indent + 3, "</sampler2D>");
      Write_Line(stream, indent + 2, "</newparam>");
    }
    // Lambert has no specular term, which is why that colour is left out below in Google Earth
    // mode.
    const char* shader = googleEarth ? "lambert" : "phong";
    Write_Line(stream, indent + 2, "<technique sid=\"COMMON\">");
    Write_Line(stream, indent + 3, "<%s>", shader);
    // Uses all four Num slots in one call; alpha is fixed at 1. The schema wants the children in
    // the order emission, ambient, diffuse, specular, transparent, transparency, so the calls
    // can't be rearranged.
    auto colour = [&](const char* tag, const float* c) {
      Write_Line(stream, indent + 4, "<%s><color>%s %s %s %s</color></%s>", tag, Num(0, a, c[0]), Num(1, a, c[1]),
                 Num(2, a, c[2]), Num(3, a, 1.0), tag);
    };
    colour("emission", ld.emissiveRGB);
    colour("ambient", ld.ambientRGB);
    // The texcoord name must equal the semantic that Write_Instance_Material binds, or the texture
    // has no coordinates.
    if (textured)
      Write_Line(stream, indent + 4, "<diffuse><texture texture=\"%s-sampler\" texcoord=\"%s-TEX0\"/></diffuse>", N, N);
    else
      colour("diffuse", ld.diffuseRGB);
    if (!googleEarth) colour("specular", ld.specularRGB);
    const double T = ld.transparency1;
    // Opaque layers normally get no entry. The setting forces one outside Google Earth mode, which
    // then says 1.0 for a layer with T = 0.
    if (std::fabs(T) > 0.0001 || (!googleEarth && v.set.collada.alwaysWriteColladaTransparency)) {
      // The two modes count in opposite directions. With RGB_ZERO and white, the number says how
      // much shows through; with the standard's default it is the opacity. A T of 0.25 is written
      // as 0.25 for Google Earth and as 0.75 otherwise.
      if (googleEarth) {
        Write_Line(stream, indent + 4, "<transparent opaque=\"RGB_ZERO\"><color>%s %s %s %s</color></transparent>",
                   Num(0, a, 1.0), Num(1, a, 1.0), Num(2, a, 1.0), Num(3, a, 1.0));
        Write_Line(stream, indent + 4, "<transparency><float>%s</float></transparency>", Num(0, a, T));
      } else {
        Write_Line(stream, indent + 4, "<transparency><float>%s</float></transparency>", Num(0, a, 1.0 - T));
      }
    }
    Write_Line(stream, indent + 3, "</%s>", shader);
    Write_Line(stream, indent + 2, "</technique>");
    // The double-sided mark sits in an extra block with its own profile, so readers that don't
    // know the profile can pass over it.
    if (googleEarth && (v.set.out.doubleSidedOut || ld.twoSided)) {
      Write_Line(stream, indent + 2, "<extra>");
      Write_Line(stream, indent + 3, "<technique profile=\"GOOGLEEARTH\"><double_sided>1</double_sided></technique>");
      Write_Line(stream, indent + 2, "</extra>");
    }
    Write_Line(stream, indent + 1, "</profile_COMMON>");
    Write_Line(stream, indent, "</effect>");
  }
}

// ---- geometries ----------------------------------------------------------------------------

void TRwdae::Write_Library_Geometries(uint64_t stream, tag_DXF_DATA* first, int indent) {
  // The layer test has to stay equal to the one in Write_Scene_Nodes, otherwise a node could refer
  // to a geometry that was never written.
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (m->demActive) {
    if (m->currentGrid && m->currentGrid->proxyLayer) Write_Geometry(stream, m->currentGrid->proxyLayer, first, indent);
    return;
  }
  for (tag_DXF_LAYER* l = m->firstLayer; l && !Failed(); l = l->next) {
    if (!l->display || !(l->meshFaceTotal > 0 || (v.set.out.saveLines && l->lineEdgeTotal > 0))) continue;
    Write_Geometry(stream, l, first, indent);
    // The first layer that qualifies stands for the whole combined object; Write_Geometry goes on
    // from it through the layers after it.
    if (oneObjectFlag) break;
  }
}

// Writes the sources in the order positions, normals, uvs, then the vertices element, then the
// index groups. The element counts are worked out beforehand, as each count attribute precedes its
// data in the stream.
void TRwdae::Write_Geometry(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int I) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!layer || !first || (m->demActive && !Is_Grid_Layer(v, layer))) return;
  const bool normals = Is_It_doVertNorm(layer, first), uvs = Is_It_doUV(layer, first);
  // In the tree modes each layer has its own centre, and it must be set before the positions are
  // scaled. Write_DAE_Node writes a translate from the same centerMark values.
  if (!m->demActive && (v.set.out.avatarOut || v.set.out.hierarchyOutput))
    std::memcpy(m->drawingCentre, layer->centerMark, sizeof m->drawingCentre);
  const std::string id = Xml_Escape(oneObjectFlag ? objectName : Out_Name(layer));
  const char* ID = id.c_str();
  const bool lines = !m->demActive && v.set.out.saveLines && layer->lineEdgeTotal > 0;
  int64_t P = 0, N = 0, T = 0;
  // A grid cell is two triangles in demOutFaceCount and has one normal, so 8 faces give 4 normals.
  // Each grid vertex has one texture coordinate, hence T = P.
  if (m->demActive) {
    P = v.TerrainFormats().demOutVertexCount;
    N = v.TerrainFormats().demOutFaceCount / 2;
    T = P;
  } else if (oneObjectFlag) {
    for (tag_DXF_DATA* c = first; c; c = c->next) {
      if (Is_Mesh(c) || (lines && Is_Lines(c))) P += c->vertexCount;
      // Counts groups, not corners: one value is written per group, and the corners refer to it by
      // index.
      if (Is_Mesh(c)) N += Chunk_Extra(c).vertNormGroups, T += Chunk_Extra(c).uvListGroups;
    }
  } else {
    For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
      if (Is_Mesh(c) || (lines && Is_Lines(c))) P += c->vertexCount;
      if (Is_Mesh(c)) N += Chunk_Extra(c).vertNormGroups, T += Chunk_Extra(c).uvListGroups;
    });
  }
  // Positions, normals and uvs all walk the chunks in this order. Write_Triangles adds up its
  // index bases in the same order, so the two have to agree.
  auto chunks = [&](auto fn) {
    if (oneObjectFlag)
      for (tag_DXF_DATA* c = first; c; c = c->next) fn(c);
    else
      For_Layer_Chunks(v, layer, first, fn);
  };
  // The count here is in elements, while openArray gets single floats: 8 positions are count 8
  // with stride 3 here and 24 there. It also closes the source that openArray opened.
  auto accessor = [&](const char* what, int64_t count, int stride) {
    Write_Line(stream, I + 3, "<technique_common>");
    Write_Line(stream, I + 4, "<accessor source=\"#%s-%s-array\" count=\"%lld\" stride=\"%d\">", ID, what,
               (long long)count, stride);
    const char* names = stride == 3 ? "XYZ" : "ST";
    for (int k = 0; k < stride; ++k) Write_Line(stream, I + 5, "<param name=\"%c\" type=\"float\" />", names[k]);
    Write_Line(stream, I + 4, "</accessor>");
    Write_Line(stream, I + 3, "</technique_common>");
    Write_Line(stream, I + 2, "</source>");
  };
  // Leaves the line open for the values and clears firstItem, so that the first value has no
  // leading space. The grid callbacks use the same flag.
  auto openArray = [&](const char* what, int64_t count) {
    Write_Line(stream, I + 2, "<source id=\"%s-%s\">", ID, what);
    if (Failed()) return;
    my_sprintf(v.lineBuffer, sizeof v.lineBuffer, "<float_array id=\"%s-%s-array\" count=\"%lld\">", ID, what,
               (long long)count);
    Write_Buffer(stream, I + 3, 0);
    firstItem = 0;
  };
  auto triple = [&](const double p[3], const char* pattern) {
    double o[3];
    Axis(p, o);
    char text[140];
    std::snprintf(text, sizeof text, firstItem ? " %s %s %s" : "%s %s %s", Num(0, pattern, o[0]),
                  Num(1, pattern, o[1]), Num(2, pattern, o[2]));
    firstItem = 1;
    Write_Text(stream, text);
  };
  Write_Line(stream, I, "<geometry id=\"%s\" name=\"%s\">", ID, ID);
  Write_Line(stream, I + 1, "<mesh>");
  openArray("positions", 3 * P);
  if (m->demActive) {
    // Tells Write_DAE_Vertex to write positions when the grid walk calls it back.
    uvPass = 0;
    if (!Failed()) v.TerrainFormats().aka_Write_Vertexs_From_DEM(stream);
  } else {
    // All mesh vertices go before any line vertices. Write_Lines counts on this: with 8 mesh
    // vertices, the first line vertex has index 8.
    for (int pass = 0; pass < 2; ++pass) {
      if (pass == 1 && !lines) break;
      chunks([&](tag_DXF_DATA* c) {
        if (pass == 0 ? !Is_Mesh(c) : !Is_Lines(c)) return;
        for (int i = 0; i < c->vertexCount && !Failed(); ++i) {
          tag_FVECTOR p;
          tag_FVECTOR* src = Get_Vertex(c->vertexs, i);
          if (!src) continue;
          v.Io().Scale_FVector_By_OutFactor(&p, src);
          const double xyz[3] = {p.x, p.y, p.z};
          triple(xyz, v.vertOutFormatStr);
        }
      });
    }
  }
  Write_Text(stream, "</float_array>\r\n");
  accessor("positions", P, 3);
  if (normals) {
    openArray("normals", 3 * N);
    if (m->demActive) {
      // The face pass lists one normal per cell instead of the cells.
      v.TerrainFormats().demNormalsPass = 1;
      if (!Failed()) v.TerrainFormats().aka_Write_Faces_From_DEM(stream);
      // Must be back at 0 before Write_Triangles runs the face pass again, this time for the
      // indices.
      v.TerrainFormats().demNormalsPass = 0;
    } else {
      chunks([&](tag_DXF_DATA* c) {
        if (!Is_Mesh(c) || !Chunk_Extra(c).vertNormSort) return;
        auto** sorted = static_cast<tag_VERTNORM**>(Chunk_Extra(c).vertNormSort);
        // The sorted array holds one entry per group, and its order gives the indices that
        // Write_Triangles writes for the corners.
        for (int g = 0; g < Chunk_Extra(c).vertNormGroups && !Failed(); ++g) {
          const double n[3] = {sorted[g]->x, sorted[g]->y, sorted[g]->z};
          triple(n, v.vertOutFormatStr);
        }
      });
    }
    Write_Text(stream, "</float_array>\r\n");
    accessor("normals", N, 3);
  }
  if (uvs) {
    openArray("uvs", 2 * T);
    if (m->demActive) {
      // The same grid walk runs a second time, now writing texture pairs. As the order is the
      // same, a vertex and its texture coordinate share one index, which Write_DAE_Quad makes use
      // of.
      uvPass = 1;
      if (!Failed()) v.TerrainFormats().aka_Write_Vertexs_From_DEM(stream);
      uvPass = 0;
    } else {
      chunks([&](tag_DXF_DATA* c) {
        if (!Is_Mesh(c) || !Chunk_Extra(c).uvListSort) return;
        auto** sorted = static_cast<tag_VERTUV**>(Chunk_Extra(c).uvListSort);
        for (int g = 0; g < Chunk_Extra(c).uvListGroups && !Failed(); ++g) {
          char text[100];
          std::snprintf(text, sizeof text, firstItem ? " %s %s" : "%s %s", Num(0, v.uvOutFormatStr, sorted[g]->u),
                        Num(1, v.uvOutFormatStr, sorted[g]->v));
          firstItem = 1;
          Write_Text(stream, text);
        }
      });
    }
    Write_Text(stream, "</float_array>\r\n");
    accessor("uvs", T, 2);
  }
  Write_Line(stream, I + 2, "<vertices id=\"%s-vertices\">", ID);
  Write_Line(stream, I + 3, "<input semantic=\"POSITION\" source=\"#%s-positions\"/>", ID);
  Write_Line(stream, I + 2, "</vertices>");
  // In the combined object each layer gets its own index group with its own material, while all
  // groups share one set of sources. The triangle groups of all layers come before the line
  // groups.
  if (oneObjectFlag) {
    for (tag_DXF_LAYER* l = layer; l && !Failed(); l = l->next)
      if (l->display && l->outputIndex >= 0) Write_Triangles(stream, l, first, I + 2);
    if (v.set.out.saveLines && layer->lineEdgeTotal > 0)
      for (tag_DXF_LAYER* l = layer; l && !Failed(); l = l->next)
        if (l->display && l->outputIndex >= 0) Write_Lines(stream, l, first, I + 2);
  } else {
    Write_Triangles(stream, layer, first, I + 2);
    if (lines) Write_Lines(stream, layer, first, I + 2);
  }
  Write_Line(stream, I + 1, "</mesh>");
  Write_Line(stream, I, "</geometry>");
}

// Writes one index group for a layer: triangles, or a polylist when quads are kept or a grid is
// active. C must match the number of polygons written afterwards, so counting and writing use the
// same rules.
void TRwdae::Write_Triangles(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int J) {
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  const bool normals = Is_It_doVertNorm(layer, first), uvs = Is_It_doUV(layer, first);
  const std::string M = Xml_Escape(Out_Name(layer));
  const std::string S = Xml_Escape(oneObjectFlag ? objectName : Out_Name(layer));
  bool polylist = false;
  int64_t C = 0;
  tag_DXF_DATA* combined = nullptr;
  int from = 0, to = -1;
  if (m->demActive) {
    polylist = true;
    C = v.TerrainFormats().demOutFaceCount / 2;
  } else if (oneObjectFlag) {
    combined = First_Where(first, Is_Mesh);
    if (!combined) return;
    from = -1;
    // Finds the layer's faces in the combined chunk, where they lie next to each other; the search
    // stops at the first face of another layer. With surfaces 0 0 0 1 1 and index 1, from is 3 and
    // to is 4.
    for (int i = 0; i < combined->faceCount; ++i) {
      tag_CONNECT* f = Get_Connect(combined->faces, i);
      if (!f) continue;
      if (from < 0 && f->surface == layer->outputIndex) from = i;
      if (from >= 0 && f->surface != layer->outputIndex) break;
      if (from >= 0) to = i;
    }
    if (from < 0) return;
    polylist = v.set.out.quadFace && combined->quadCount > 0;
    for (int i = from; i <= to; ++i) {
      tag_CONNECT* f = Get_Connect(combined->faces, i);
      // In a polylist a face is counted only when its quadPart is 1, which holds for single
      // triangles and for the half of a quad that speaks for both.
      if (f && (!polylist || f->quadPart == 1)) ++C;
    }
  } else {
    polylist = v.set.out.quadFace && layer->quadTotal > 0;
    // Four single triangles and three quads make 7 polygons, although they are 10 triangles.
    C = polylist ? int64_t(layer->singleFaceTotal) + layer->quadTotal : layer->meshFaceTotal;
  }
  // A layer that has only lines writes no group here.
  if (C <= 0) return;
  const char* kind = polylist ? "polylist" : "triangles";
  Write_Line(stream, J, "<%s count=\"%lld\" material=\"Material_%s\">", kind, (long long)C, M.c_str());
  Write_Line(stream, J + 1, "<input offset=\"0\" semantic=\"VERTEX\" source=\"#%s-vertices\"/>", S.c_str());
  // The offsets must follow the order in which the indices of a corner are written below: vertex,
  // then normal, then texture. Without normals the texture index moves up to offset 1.
  if (normals) Write_Line(stream, J + 1, "<input offset=\"1\" semantic=\"NORMAL\" source=\"#%s-normals\"/>", S.c_str());
  if (uvs)
    Write_Line(stream, J + 1, "<input offset=\"%d\" semantic=\"TEXCOORD\" source=\"#%s-uvs\"/>", normals ? 2 : 1,
               S.c_str());
  auto chunks = [&](auto fn) {
    if (oneObjectFlag)
      fn(combined);
    else
      For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
        if (Is_Mesh(c)) fn(c);
      });
  };
  auto inRange = [&](int i) { return !oneObjectFlag || (i >= from && i <= to); };
  if (polylist && !m->demActive) {
    if (Failed()) return;
    my_strcpy(v.lineBuffer, sizeof v.lineBuffer, "<vcount>");
    Write_Buffer(stream, J + 1, 0);
    bool firstCount = true;
    chunks([&](tag_DXF_DATA* c) {
      for (int i = 0; i < c->faceCount && !Failed(); ++i) {
        tag_CONNECT* f = Get_Connect(c->faces, i);
        if (!f || !inRange(i) || f->quadPart != 1) continue;
        // quadMate counts from 1, so 0 or a number beyond the faces means a single triangle. The
        // index loop below repeats this test, and the two must agree or the corners shift against
        // the counts.
        const bool quad = f->quadMate >= 1 && f->quadMate <= c->faceCount;
        Write_Text(stream, firstCount ? (quad ? "4" : "3") : (quad ? " 4" : " 3"));
        firstCount = false;
      }
    });
    Write_Text(stream, "</vcount>\r\n");
  } else if (polylist) {
    if (Failed()) return;
    my_strcpy(v.lineBuffer, sizeof v.lineBuffer, "<vcount>");
    Write_Buffer(stream, J + 1, 0);
    // Every grid cell is a quad, so the list is just C fours.
    for (int64_t q = 0; q < C && !Failed(); ++q) Write_Text(stream, q ? " 4" : "4");
    Write_Text(stream, "</vcount>\r\n");
  }
  if (Failed()) return;
  my_strcpy(v.lineBuffer, sizeof v.lineBuffer, "<p>");
  Write_Buffer(stream, J + 1, 0);
  if (m->demActive) {
    firstItem = 0;
    // Starts the cells at normal 0 again, in step with the order in which the normals pass listed
    // them.
    quadCounter = 0;
    v.TerrainFormats().demNormalsPass = 0;
    if (!Failed()) v.TerrainFormats().aka_Write_Faces_From_DEM(stream);
  } else {
    // Indices in a chunk start at 0, while the sources hold all chunks in a row. After a first
    // chunk with 8 vertices, vertex 0 of the second is written as 8. The normal and texture bases
    // grow by groups, because that is what the sources contain.
    int64_t vertexBase = 0, normalBase = 0, uvBase = 0;
    bool firstGroup = true;
    chunks([&](tag_DXF_DATA* c) {
      auto* normalCorners = static_cast<tag_VERTNORM*>(Chunk_Extra(c).vertNormList);
      auto* uvCorners = static_cast<tag_VERTUV*>(Chunk_Extra(c).uvList);
      // The cursors run along the corner lists, which hold 3 entries per triangle and 4 per quad,
      // in face order.
      int64_t nCursor = 0, uCursor = 0;
      // The combined chunk has one corner list for all layers, so the cursor first skips the
      // corners of the faces before from. Five triangles skip 15; in a polylist, one quad and two
      // triangles skip 4 + 3 + 3 = 10.
      if (oneObjectFlag) {
        if (polylist) {
          for (int i = 0; i < from; ++i) {
            tag_CONNECT* f = Get_Connect(c->faces, i);
            if (f && f->quadPart == 1) nCursor += f->quadMate >= 1 && f->quadMate <= c->faceCount ? 4 : 3;
          }
        } else {
          nCursor = int64_t(from) * 3;
        }
        uCursor = nCursor;
      }
      for (int i = 0; i < c->faceCount && !Failed(); ++i) {
        tag_CONNECT* f = Get_Connect(c->faces, i);
        if (!f || !inRange(i)) continue;
        // The other half of a quad is not written by itself; its extra corner comes in through
        // mate.
        if (polylist && f->quadPart != 1) continue;
        tag_CONNECT* mate = polylist && f->quadMate >= 1 && f->quadMate <= c->faceCount
                                ? Get_Connect(c->faces, f->quadMate - 1)
                                : nullptr;
        const int corners = mate ? 4 : 3;
        // The first three corners are the face's own; the fourth is corner 1 of the mate.
        int64_t vi[4] = {f->verts[0] + vertexBase, f->verts[1] + vertexBase, f->verts[2] + vertexBase,
                         mate ? mate->verts[1] + vertexBase : 0};
        int64_t ni[4] = {0, 0, 0, 0}, ui[4] = {0, 0, 0, 0};
        // Reads the fourth entry before the cursor moves. If the list is absent or has fewer than
        // 3 entries left, the indices stay 0 and the cursor stays put, so the number of indices
        // per corner is still right.
        auto fill = [&](int64_t* out, int64_t& cursor, auto* list, int64_t count, int64_t base) {
          if (mate) out[3] = cursor + 3 < count && list ? list[cursor + 3].index + base : 0;
          if (list && cursor <= count - 3) {
            for (int k = 0; k < 3; ++k) out[k] = list[cursor + k].index + base;
            cursor += 3 + (mate ? 1 : 0);
          }
        };
        if (normals) fill(ni, nCursor, normalCorners, Chunk_Extra(c).vertNormCount, normalBase);
        if (uvs) fill(ui, uCursor, uvCorners, Chunk_Extra(c).uvListCount, uvBase);
        // Turns the winding round. Corners 10, 11, 12 and 13 come out as 12 11 10 13, which is the
        // same loop walked backwards. Vertex, normal and texture indices all use this order, so
        // each corner keeps its own set.
        static const int kOrder[4] = {2, 1, 0, 3};
        std::string group = firstGroup ? "" : "  ";
        const char* gap = (normals || uvs) ? "  " : " ";
        for (int k = 0; k < corners; ++k) {
          const int at = kOrder[k];
          char piece[80];
          if (normals && uvs)
            std::snprintf(piece, sizeof piece, "%lld %lld %lld", (long long)vi[at], (long long)ni[at], (long long)ui[at]);
          else if (normals || uvs)
            std::snprintf(piece, sizeof piece, "%lld %lld", (long long)vi[at], (long long)(normals ? ni[at] : ui[at]));
          else
            std::snprintf(piece, sizeof piece, "%lld", (long long)vi[at]);
          if (k) group += gap;
          group += piece;
        }
        firstGroup = false;
        Write_Text(stream, group.c_str());
      }
      // Added even for a chunk that wrote no faces, since its vertices are in the position source
      // all the same.
      vertexBase += c->vertexCount;
      if (normals) normalBase += Chunk_Extra(c).vertNormGroups;
      if (uvs) uvBase += Chunk_Extra(c).uvListGroups;
    });
  }
  Write_Text(stream, "</p>\r\n");
  Write_Line(stream, J, "</%s>", kind);
}

// Writes the layer's edges as pairs of indices into the shared vertices element. Line vertices
// come after the mesh vertices there, so each chunk needs a base on top of its own numbering.
void TRwdae::Write_Lines(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int J) {
  TVexaBase& v = *vexa_;
  if (!layer || !first || v.currentModel->demActive || !v.set.out.saveLines) return;
  const std::string M = Xml_Escape(Out_Name(layer));
  int64_t count = 0, base = 0;
  std::string S;
  std::vector<std::pair<tag_DXF_DATA*, int64_t>> chunks;  // chunk and its index base
  int from = 0, to = -1;
  if (oneObjectFlag) {
    tag_DXF_DATA* c = First_Where(first, Is_Lines);
    if (!c) return;
    // Same search as for faces in Write_Triangles: the edges of a layer lie together, and the run
    // ends at the first edge of another layer.
    from = -1;
    for (int i = 0; i < c->edgeCount; ++i) {
      tag_EDGE* e = Get_Edge(c->edges, i);
      if (!e) continue;
      if (from < 0 && e->surface == layer->outputIndex) from = i;
      if (from >= 0 && e->surface != layer->outputIndex) break;
      if (from >= 0) to = i;
    }
    if (from < 0) return;
    count = to - from + 1;
    tag_DXF_DATA* mesh = First_Where(first, Is_Mesh);
    // The combined line vertices come after those of the combined mesh, or start at 0 if there is
    // no mesh.
    chunks.push_back({c, mesh ? mesh->vertexCount : 0});
    S = Xml_Escape(objectName);
  } else {
    count = layer->lineEdgeTotal;
    if (count <= 0) return;
    // With 100 mesh vertices and line chunks of 4 and 6 vertices, the bases are 100 and 104.
    base = layer->meshVertexTotal;
    For_Layer_Chunks(v, layer, first, [&](tag_DXF_DATA* c) {
      if (!Is_Lines(c)) return;
      chunks.push_back({c, base});
      base += c->vertexCount;
    });
    S = M;
  }
  Write_Line(stream, J, "<lines count=\"%lld\" material=\"Material_%s\">", (long long)count, M.c_str());
  Write_Line(stream, J + 1, "<input offset=\"0\" semantic=\"VERTEX\" source=\"#%s-vertices\"/>", S.c_str());
  if (Failed()) return;
  my_strcpy(v.lineBuffer, sizeof v.lineBuffer, "<p>");
  Write_Buffer(stream, J + 1, 0);
  bool firstEdge = true;
  for (auto& [c, b] : chunks)
    for (int i = 0; i < c->edgeCount && !Failed(); ++i) {
      // The combined chunk holds the edges of all layers, so the ones outside this layer's run are
      // passed over.
      if (oneObjectFlag && (i < from || i > to)) continue;
      tag_EDGE* e = Get_Edge(c->edges, i);
      if (!e) continue;
      char text[64];
      std::snprintf(text, sizeof text, firstEdge ? "%lld %lld" : "  %lld %lld", (long long)(e->startVertex + b),
                    (long long)(e->endVertex + b));
      firstEdge = false;
      Write_Text(stream, text);
    }
  Write_Text(stream, "</p>\r\n");
  Write_Line(stream, J, "</lines>");
}

// ---- visual scene --------------------------------------------------------------------------

void TRwdae::Write_Scene_Nodes(uint64_t stream, tag_DXF_DATA* first, int indent) {
  // Chooses between three layouts: one node for the grid, a nested tree for the hierarchy and
  // avatar modes, or a flat list. The tree starts at the first tree node and writes nothing if
  // that has no layer.
  TVexaBase& v = *vexa_;
  tag_OBJECT_DATA* m = v.currentModel;
  if (!first) return;
  if (m->demActive) {
    if (m->currentGrid && m->currentGrid->proxyLayer) Write_Scene(stream, m->currentGrid->proxyLayer, first, indent);
    return;
  }
  if (v.set.out.avatarOut || v.set.out.hierarchyOutput) {
    TLayerTreeNode* root = v.Layers().LayerTreeDlg_LayersTree_GetFirstNode();
    if (!root || !v.Layers().aka_Get_Layer_From_Node_Data(root)) return;
    // Taken off the root's position in Write_DAE_Node. It stays zero for a plain hierarchy; in
    // avatar mode it is the centre of the first layer whose avTag is 1, so positions count from
    // there. With avatarLocation 1 the height counts from the lowest point of the model.
    tag_POYNT offset{0, 0, 0};
    if (v.set.out.avatarOut)
      for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
        if (l->origLD.avTag == 1) {
          offset = {l->centerMark[0], l->centerMark[1], l->centerMark[2]};
          if (v.set.out.avatarLocation == 1) offset.z = m->modelMin[2];
          break;
        }
    Write_DAE_Node(stream, root, first, indent, offset);
    return;
  }
  for (tag_DXF_LAYER* l = m->firstLayer; l && !Failed(); l = l->next) {
    if (!l->display || !(l->meshFaceTotal > 0 || (v.set.out.saveLines && l->lineEdgeTotal > 0))) continue;
    Write_Scene(stream, l, first, indent);
    if (oneObjectFlag) break;
  }
}

// The url has to be the same name that Write_Geometry used as its id. The S_ prefix keeps the
// node's own id apart from it, as ids must be unique within a document.
void TRwdae::Write_Scene(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int K) {
  TVexaBase& v = *vexa_;
  if (!layer || !first) return;
  const std::string name = Xml_Escape(oneObjectFlag ? objectName : Out_Name(layer));
  Write_Line(stream, K, "<node id=\"S_%s\">", name.c_str());
  Write_Line(stream, K + 1, "<instance_geometry url=\"#%s\">", name.c_str());
  Write_Line(stream, K + 2, "<bind_material>");
  Write_Line(stream, K + 3, "<technique_common>");
  if (oneObjectFlag) {
    // Each index group of the combined object names its own material symbol, so each one needs a
    // binding here.
    for (tag_DXF_LAYER* l = layer; l && !Failed(); l = l->next)
      if (l->display && l->outputIndex >= 0) Write_Instance_Material(stream, l, first, K + 4);
  } else {
    Write_Instance_Material(stream, layer, first, K + 4);
  }
  (void)v;
  Write_Line(stream, K + 3, "</technique_common>");
  Write_Line(stream, K + 2, "</bind_material>");
  Write_Line(stream, K + 1, "</instance_geometry>");
  Write_Line(stream, K, "</node>");
}

void TRwdae::Write_DAE_Node(uint64_t stream, TLayerTreeNode* node, tag_DXF_DATA* first, int indent,
                            const tag_POYNT& parentOffset) {
  // The first callback opens a node and leaves it open, so that child nodes are written inside it;
  // the second closes it. A false result means that no node was opened for a hidden layer. The
  // last callback reports a failed write.
  TVexaBase& v = *vexa_;
  Walk_Layer_Tree(
      v, node, indent, parentOffset,
      [&](tag_DXF_LAYER* layer, int ind, const tag_POYNT& parent, tag_POYNT* point) {
        if (!layer || !layer->display) return false;
        // The translate is relative to the parent, because nested nodes add up. With parent centre
        // (10, 0, 0), own centre (12, 5, 1) and scale 1, d is (2, 5, 1), and Y up writes 2 1 -5.
        const double d[3] = {(layer->centerMark[0] - parent.x) * v.outputScale[0],
                             (layer->centerMark[1] - parent.y) * v.outputScale[1],
                             (layer->centerMark[2] - parent.z) * v.outputScale[2]};
        double o[3];
        Axis(d, o);
        const std::string n = Xml_Escape(Out_Name(layer));
        const char* p = v.vertOutFormatStr;
        Write_Line(stream, ind, "<node id=\"S_%s\">", n.c_str());
        Write_Line(stream, ind + 1, "<translate>%s %s %s</translate>", Num(0, p, o[0]), Num(1, p, o[1]),
                   Num(2, p, o[2]));
        Write_Line(stream, ind + 1, "<instance_geometry url=\"#%s\">", n.c_str());
        Write_Line(stream, ind + 2, "<bind_material>");
        Write_Line(stream, ind + 3, "<technique_common>");
        Write_Instance_Material(stream, layer, first, ind + 4);
        Write_Line(stream, ind + 3, "</technique_common>");
        Write_Line(stream, ind + 2, "</bind_material>");
        Write_Line(stream, ind + 1, "</instance_geometry>");
        *point = {layer->centerMark[0], layer->centerMark[1], layer->centerMark[2]};
        // point now holds this layer's unscaled centre, against which the children can be placed.
        return true;
      },
      [&](int ind) { Write_Line(stream, ind, "</node>"); }, [&] { return Failed(); });
}

// Connects the symbol used by the index groups with the material of the same name. Without texture
// coordinates the element closes itself; with them it also ties the TEXCOORD input to the name
// that the effect uses.
void TRwdae::Write_Instance_Material(uint64_t stream, tag_DXF_LAYER* layer, tag_DXF_DATA* first, int L) {
  if (!layer || !first) return;
  const std::string M = Xml_Escape(Out_Name(layer));
  const bool textured = Is_It_doUV(layer, first);
  Write_Line(stream, L, "<instance_material symbol=\"Material_%s\" target=\"#Material_%s\"%s", M.c_str(), M.c_str(),
             textured ? ">" : "/>");
  if (!textured) return;
  Write_Line(stream, L + 1, "<bind_vertex_input semantic=\"%s-TEX0\" input_semantic=\"TEXCOORD\" input_set=\"0\"/>",
             M.c_str());
  Write_Line(stream, L, "</instance_material>");
}

// ---- grid callbacks ------------------------------------------------------------------------

void TRwdae::Write_DAE_Vertex(uint64_t stream, tag_FVECTOR* vertex, float u, float w) {
  // Called back for each vertex of the grid walk that Write_Geometry starts. uvPass chooses
  // between the texture pair and the position, and firstItem puts a space before all but the
  // first.
  TVexaBase& v = *vexa_;
  if (!v.currentModel->demActive || !vertex || Failed()) return;
  char text[140];
  if (uvPass) {
    std::snprintf(text, sizeof text, firstItem ? " %s %s" : "%s %s", Num(0, v.uvOutFormatStr, u),
                  Num(1, v.uvOutFormatStr, w));
  } else {
    const double in[3] = {vertex->x, vertex->y, vertex->z};
    double o[3];
    Axis(in, o);
    const char* p = v.vertOutFormatStr;
    std::snprintf(text, sizeof text, firstItem ? " %s %s %s" : "%s %s %s", Num(0, p, o[0]), Num(1, p, o[1]),
                  Num(2, p, o[2]));
  }
  firstItem = 1;
  Write_Text(stream, text);
}

void TRwdae::Write_DAE_Normal(uint64_t stream, tag_VERTNORM* normal) {
  // Reached through the face pass while demNormalsPass is 1. The normal is turned like the
  // positions, so the two stay consistent for each up axis.
  TVexaBase& v = *vexa_;
  if (!v.currentModel->demActive || !normal || Failed()) return;
  const double in[3] = {normal->x, normal->y, normal->z};
  double o[3];
  Axis(in, o);
  const char* p = v.normOutFormatStr;
  char text[140];
  std::snprintf(text, sizeof text, firstItem ? " %s %s %s" : "%s %s %s", Num(0, p, o[0]), Num(1, p, o[1]),
                Num(2, p, o[2]));
  firstItem = 1;
  Write_Text(stream, text);
}

// Writes one grid cell. The indices per corner follow the inputs declared in Write_Triangles:
// vertex, normal, texture.
void TRwdae::Write_DAE_Quad(uint64_t stream, int a, int b, int c, int d) {
  TVexaBase& v = *vexa_;
  if (!v.currentModel->demActive || Failed()) return;
  char text[200];
  const char* lead = firstItem ? "  " : "";
  const int q = quadCounter;
  // All four corners share the cell's normal q, and the texture index repeats the vertex index.
  // With normals only, corners 0 1 5 4 and q = 2, the text is 0 2 1 2 5 2 4 2.
  if (gridNormal && gridUv)
    std::snprintf(text, sizeof text, "%s%d %d %d %d %d %d %d %d %d %d %d %d", lead, a, q, a, b, q, b, c, q, c, d, q, d);
  else if (gridNormal)
    std::snprintf(text, sizeof text, "%s%d %d %d %d %d %d %d %d", lead, a, q, b, q, c, q, d, q);
  else if (gridUv)
    std::snprintf(text, sizeof text, "%s%d %d %d %d %d %d %d %d", lead, a, a, b, b, c, c, d, d);
  else
    std::snprintf(text, sizeof text, "%s%d %d %d %d", lead, a, b, c, d);
  // Moves on once per cell, so cells must arrive in the same order as in the normals pass.
  if (gridNormal) ++quadCounter;
  firstItem = 1;
  Write_Text(stream, text);
}

// ---- core forwarders -----------------------------------------------------------------------

TColladaPart::TColladaPart(TVexaBase& core) : core(core) {}

// The forwarders do nothing without a rwdae object; this one returns null then, so its caller has
// to check the result.
char* TColladaPart::aka_Alloc_daeFileBuffer(int64_t size) {
  return rwdae ? rwdae->Alloc_daeFileBuffer(size) : nullptr;
}
void TColladaPart::aka_Do_Read_DAE_File(int archive) {
  if (rwdae) rwdae->Do_Read_DAE_File(archive);
}
void TColladaPart::aka_Write_DAE_File(const char* path, tag_DXF_DATA* first, int mode, const char* modelName) {
  if (rwdae) rwdae->Write_DAE_File(path, first, mode, modelName);
}
void TTerrainFormatsPart::aka_Write_DAE_Vertex(uint64_t stream, tag_FVECTOR* vertex, float u, float w) {
  if (rwdae) rwdae->Write_DAE_Vertex(stream, vertex, u, w);
}
// Copies the three components into the type that Write_DAE_Normal takes. normal is read before
// rwdae is tested, so it must not be null.
void TTerrainFormatsPart::aka_Write_DAE_Normal(uint64_t stream, const tag_FNORMAL* normal) {
  tag_VERTNORM n = {};
  n.x = normal->x;
  n.y = normal->y;
  n.z = normal->z;
  if (rwdae) rwdae->Write_DAE_Normal(stream, &n);
}
// corners must point to four vertex indices in order around the cell.
void TTerrainFormatsPart::aka_Write_DAE_Quad(uint64_t stream, const int* corners) {
  if (rwdae) rwdae->Write_DAE_Quad(stream, corners[0], corners[1], corners[2], corners[3]);
}
