// Clip-map objects: each listed picture becomes an upright textured
// rectangle whose mask is its clip map, written as a LightWave or Modo object
// through the ordinary save path. The work area serves as scratch.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "app/app_settings.h"
#include "app/dialogs_part.h"
#include "app/picture_part.h"
#include "app/vexabase.h"
#include "commands/batch_problems.h"
#include "commands/commands_part.h"
#include "formats/kit/output_settings.h"
#include "geometry/geometry_part.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"
#include "model/keep_values.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/names.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "platform/vcl/message_box_codes.h"
#include "render/render_part.h"
#include "render/render_settings.h"
#include "textures/clip_map_paths.h"
#include "textures/texture_settings.h"
#include "textures/textures_part.h"
#include "ui/my_bitmap.h"
#include "view/view_part.h"

// One scratch layer with one chunk is built per run and reused for each picture on the list. For
// each path, Set_ClipMapObject loads the picture, renames the layer, resizes the rectangle and
// fills the texture and mask fields; Save_ClipMapObject may follow only when it returned 1. With
// selective saving on, a dialog takes the place of that loop. The two bitmaps in the render part
// are shared by these steps and last only for the run, and Clip_Map_Ready refuses work without
// them. Export settings are changed through TKeepValues, in a scope that ends before the bitmaps
// are deleted and the scratch model is closed.
TClipMapPath Clip_Map_Split(const char* path) {
  TClipMapPath p;
  my_fnsplit(path ? path : "", p.drive, sizeof p.drive, p.dir, sizeof p.dir, p.name, sizeof p.name, p.ext,
             sizeof p.ext);
  return p;
}

// Format 0 and any number outside 0 to 3 give an empty string, never null.
const char* Clip_Map_Format_Ext(int format) {
  static const char* const kExts[] = {"", ".bmp", ".jpg", ".png"};
  return format >= 0 && format <= 3 ? kExts[format] : "";
}

// Fills `out` with the extensions to try for a mask, the picture's own first, and returns how
// many. ".png" gives .png, .bmp, .jpg, .tga, .tif, .iff, .gif. An extension not in kPictures gives
// 0, which callers take as a picture of no usable kind. The pointers are to static strings, so
// they stay valid.
int Clip_Map_Mask_Exts(const char* pictureExt, const char* out[7]) {
  static const char* const kOrder[] = {".bmp", ".jpg", ".png", ".tga", ".tif", ".iff", ".gif"};
  static const char* const kPictures[] = {".bmp", ".gif", ".iff", ".jpg", ".jpeg", ".png", ".tga", ".tif"};
  const char* own = nullptr;
  for (const char* e : kPictures)
    if (!my_stricmp(pictureExt, e)) own = e;
  if (!own) return 0;
  int n = 0;
  out[n++] = own;
  const bool jpeg = !std::strcmp(own, ".jpeg");
  for (const char* e : kOrder) {
    // A .jpeg picture has the .jpg entry respelled to match its own, so the next line drops it as
    // a duplicate and the list still ends at seven.
    const char* spelled = jpeg && !std::strcmp(e, ".jpg") ? ".jpeg" : e;
    if (std::strcmp(spelled, own) && n < 7) out[n++] = spelled;
  }
  return n;
}

namespace {
// The run hushes the save path; whether the user is watching is what counted before it.
int clipMapRunWatched = 0;

// The layer must be the model's first one, which holds for the scratch layer built into an emptied
// work area.
bool Clip_Map_Ready(TVexaBase& v, tag_DXF_DATA* chunk, const char* path) {
  return path && path[0] && v.Render().clipMapTextureBitmap && v.Render().clipMapMaskBitmap && chunk && chunk->layer &&
         chunk->layer == v.currentModel->firstLayer;
}

bool Clip_Map_Is_Mask(const char* name, const char* suffix) {
  // The name must be longer than the suffix: this keeps `name + n - s` inside the string, and a
  // name that is nothing but the suffix does not count as a mask.
  const size_t n = std::strlen(name), s = std::strlen(suffix);
  return n > s && !my_stricmp(name + n - s, suffix);
}

// The rectangle's two triangles share the diagonal 1-3; u runs with x, v with z.
void Clip_Map_Fill_Faces(tag_DXF_DATA* chunk) {
  // Edges 0 to 3 run round the rectangle and edge 4 is the shared diagonal; the face table below
  // refers to them by these positions.
  static const int kEdges[5][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {1, 3}};
  for (int k = 0; k < 5; ++k) {
    tag_EDGE* e = Get_Edge(chunk->edges, k);
    e->startVertex = kEdges[k][0], e->endVertex = kEdges[k][1];
  }
  // Edge k of a face joins its corner k to the next one: face 0 has corners 3, 0, 1 and edges 3-0,
  // 0-1, 1-3. The uv pairs rely on the vertex order set in SetVerts_ClipMapObject, so the two must
  // change together.
  static const struct {
    int edges[3], verts[3];
    float uv[3][2];
  } kFaces[2] = {{{3, 0, 4}, {3, 0, 1}, {{1, 0}, {0, 0}, {0, 1}}}, {{1, 2, 4}, {1, 2, 3}, {{0, 1}, {1, 1}, {1, 0}}}};
  for (int f = 0; f < 2; ++f) {
    tag_CONNECT* c = Get_Connect(chunk->faces, f);
    tag_FACE_CORNERS* x = Face_Extra_Set(chunk->faces, f);
    for (int k = 0; k < 3; ++k) {
      c->edges[k] = kFaces[f].edges[k], c->verts[k] = kFaces[f].verts[k];
      if (x) x->uv[k][0] = kFaces[f].uv[k][0], x->uv[k][1] = kFaces[f].uv[k][1];
    }
    c->uvFlag = 1;
    // The halves of the quad point at each other, counting from 1: face 0 is part 1 with mate 2,
    // face 1 is part 2 with mate 1.
    c->quadPart = uint8_t(f + 1);
    c->quadMate = f == 0 ? 2 : 1;
    c->owner = chunk->layer;
  }
}

void Clip_Map_Material(TVexaBase& v, tag_DXF_LAYER* layer) {
  tag_LAYERDATA& ld = layer->origLD;
  ld.twoSided = int16_t(v.set.tex.clipMapDoubleSided);
  v.Materials().Set_Layer_Attribute_diffuse1(&ld, 1.0f);
  ld.gamma = float(v.clipMapGamma);
  // File type 1, the Modo output, takes separate emissive values from entries 2 to 4 and specular
  // from 6 to 8; otherwise entry 0 alone serves all three emissive channels.
  if (v.set.tex.clipMapFileType == 1) {
    for (int k = 0; k < 3; ++k) ld.emissiveRGB[k] = float(v.clipMapValues[2 + k]);
    float specular[3] = {float(v.clipMapValues[6]), float(v.clipMapValues[7]), float(v.clipMapValues[8])};
    v.Materials().Set_Layer_Attribute_specularRGB(&ld, specular);
  } else {
    for (float& e : ld.emissiveRGB) e = float(v.clipMapValues[0]);
  }
}

// The layer and its one chunk of two triangles forming a quad; null on failure.
tag_DXF_DATA* Clip_Map_Build(TVexaBase& v) {
  tag_OBJECT_DATA* m = v.currentModel;
  // Find_Layer is passed no name, so the name is put in the model beforehand. It is provisional:
  // Set_ClipMapObject renames the layer after each picture.
  my_strcpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, "Clip_Map_Object");
  tag_DXF_LAYER* layer = v.Layers().Find_Layer(kNewLayer);
  if (!layer) return nullptr;
  tag_DXF_DATA* chunk = v.Storage().Alloc_DXF_Data(kModelChunks, nullptr, layer);
  if (!chunk) return nullptr;
  chunk->layer = layer;
  layer->display = layer->used = 1;
  layer->hasTexels = 1;
  Clip_Map_Material(v, layer);
  // The counts must be set before the allocations, which are handed nothing but the chunk. The two
  // triangles are counted as one quad, in step with quadPart and quadMate.
  chunk->vertexCount = 4, chunk->edgeCount = 5, chunk->faceCount = 2;
  chunk->triangleCount = 0, chunk->quadCount = 1;
  if (v.errorCount == 0) v.Storage().Alloc_Vertexs(chunk);
  if (v.errorCount == 0) v.Storage().Alloc_Edges(chunk);
  if (v.errorCount == 0) v.Storage().Alloc_Connects(chunk);
  if (v.errorCount) return nullptr;
  Clip_Map_Fill_Faces(chunk);
  // A provisional square, so the chunk has a shape before the first picture is read; the real
  // proportions come with each picture.
  v.Textures().SetVerts_ClipMapObject(chunk, 100, 100);
  return chunk;
}

// A picture held for the run is worked on with 32 bits per pixel.
void Clip_Map_To_32(TVexaBase& v, TMy_Bitmap* bitmap) {
  // A picture that already has 32 bits is left alone, which keeps the alpha it was read with.
  if (bitmap->GetPixelFormat() != pf32bit) v.Pictures().Set_Bitmap_Alpha(bitmap, 255);
}

void Clip_Map_Show(TVexaBase& v) {
  // The vertices have just moved to fit a new picture, so bounds and centre are worked out again
  // before the viewer is reopened.
  v.Geometry().Calculate_dwgDXF_Min_Max();
  v.Geometry().Set_objCenterPoint();
  v.Textures().Fill_OglTextureList();
  v.redrawPending = 1;
  if (clipMapRunWatched) {
    v.View().aka_Close_Viewer(0);
    v.View().aka_Open_Viewer();
    v.View().aka_View_3D();
  }
}

// What the save loop's silenced boxes said (a file not written, a scene
// kept), in one box once the run is over; a quiet run said it on stderr.
void Say_Clip_Map_Run(TVexaBase& core, bool watched, TBatchProblems& said) {
  if (!watched || said.notes.empty()) return;
  // Only the first line break of each note is replaced, so "a.bmp" over its reason becomes "a.bmp:
  // reason" on one line.
  for (std::string& note : said.notes)
    if (const size_t cut = note.find('\n'); cut != std::string::npos) note.replace(cut, 1, ": ");
  TBatchProblems notes;
  // The swap also leaves the shared batch list empty, so these notes are not said again.
  notes.notes.swap(said.notes);
  const std::string text = Batch_End_Text(notes, "", "Said while saving the clip map objects:");
  core.aka_MessageBox(text.c_str(), "Make Clip Map Object", MB_ICONWARNING);
}
}  // namespace

// Keeps the picture's proportions. With size 1 as the whole height, a 200 by 100 picture becomes 2
// wide and 1 high, x from -1 to 1; with units per pixel on and size 0.5 it becomes 100 by 50.
// Sides of zero or less count as 1, so the division is always defined.
void TTexturesPart::SetVerts_ClipMapObject(tag_DXF_DATA* chunk, double width, double height) {
  if (!chunk) return;
  if (width <= 0) width = 1;
  if (height <= 0) height = 1;
  // A reference, so a size that is not positive is corrected in the setting itself. The negated
  // test catches a NaN as well.
  double& size = core.clipMapObjectSize[0];
  if (!(size > 0)) size = 1.0;
  clipMapHeight = core.set.tex.clipMapUnitsPerPixel ? size * height : size;
  clipMapWidth = clipMapHeight * width / height;
  // The order is bottom left, top left, top right, bottom right; the edge, corner and uv tables
  // depend on it.
  for (int i = 0; i < chunk->vertexCount; ++i) {
    tag_FVECTOR* p = Get_Vertex(chunk->vertexs, i);
    p->x = float(i <= 1 ? -clipMapWidth / 2 : clipMapWidth / 2);
    p->y = 0;
    p->z = float(i == 1 || i == 2 ? clipMapHeight : 0);
  }
}

// Returns 1 once the layer and chunk describe this picture, and 0 when it is to be skipped.
int TTexturesPart::Set_ClipMapObject(tag_DXF_DATA* chunk, const char* path) {
  if (!Clip_Map_Ready(core, chunk, path)) return 0;
  // Cleared before anything can fail, so a skipped picture does not leave the previous one's paths
  // behind.
  core.Render().clipMapTextureFile[0] = core.Render().clipMapMaskFile[0] = 0;
  const TClipMapPath p = Clip_Map_Split(path);
  // A listed picture that is itself a mask gets no object: with a suffix of "_m", "tree_m.png" is
  // passed over.
  if (core.set.tex.clipMapNoMaskCreate && Clip_Map_Is_Mask(p.name, core.clipMapSuffix)) return 0;
  const char* maskExts[7];
  const int extCount = Clip_Map_Mask_Exts(p.ext, maskExts);
  if (extCount == 0) return 0;
  tag_LAYERDATA& ld = chunk->layer->origLD;
  // An object naming no texture would be worthless: a name the field cannot
  // hold is refused here rather than left out of the object.
  if (std::strlen(p.name) >= sizeof ld.textureName) {
    char text[520];
    my_sprintf(text, sizeof text, "%s\n%s", path, "The picture's name is too long for a clip map object.");
    core.aka_MessageBox(text, "Make Clip Map Object", MB_ICONWARNING);
    return 0;
  }
  core.SetCursor_ScreenBusy();
  if (!core.Pictures().Read_Bitmap(path, core.Render().clipMapTextureBitmap)) {
    core.SetCursor_ScreenDefault();
    return 0;
  }
  // This must be asked before the next line, after which a picture read without alpha has 32 bits
  // too.
  clipMapHasAlpha = core.Render().clipMapTextureBitmap->GetPixelFormat() == pf32bit && core.set.tex.clipMapFileType == 1 ? 1 : 0;
  Clip_Map_To_32(core, core.Render().clipMapTextureBitmap);
  my_strcpy(core.Render().clipMapTextureFile, sizeof core.Render().clipMapTextureFile, path);

  // Only the layer gets the cleaned name; textureName below keeps the picture's own, since it has
  // to lead to the file.
  char layerName[80];
  my_strcpy(layerName, sizeof layerName, p.name);
  Check_For_Illegal_Characters(layerName);
  my_strcpy(chunk->layer->name, sizeof chunk->layer->name, layerName);
  if (core.currentModel->layerTreeDlg) core.Layers().LayerTreeDlg_SetLayersList();
  // The layer is reused, so without this a picture that has no mask would keep the mask of the one
  // before.
  ld.textureDir[0] = ld.textureName[0] = ld.textureExt[0] = 0;
  ld.maskDir[0] = ld.maskName[0] = ld.maskExt[0] = 0;

  const int w = core.Render().clipMapTextureBitmap->GetWidth(), h = core.Render().clipMapTextureBitmap->GetHeight();
  SetVerts_ClipMapObject(chunk, w, h);
  // The longer side of the preview is 250 and the other follows in whole numbers: 1000 by 500
  // gives 250 by 125, 300 by 600 gives 125 by 250.
  if (w > h) {
    clipMapPreviewWidth = 250, clipMapPreviewHeight = h * 250 / w;
  } else {
    clipMapPreviewWidth = w * 250 / std::max(h, 1), clipMapPreviewHeight = 250;
  }
  my_strcpy(ld.textureDir, sizeof ld.textureDir, p.Folder().c_str());
  my_strcpy(ld.textureName, sizeof ld.textureName, p.name);
  my_strcpy(ld.textureExt, sizeof ld.textureExt, p.ext);

  if (!clipMapHasAlpha) {
    const std::string maskName = std::string(p.name) + core.clipMapSuffix;
    // A mask name too long for its field ends the search at once, and the object then names no
    // mask.
    for (int k = 0; k < extCount && maskName.size() < sizeof ld.maskName; ++k) {
      const std::string maskPath = p.Folder() + maskName + maskExts[k];
      if (!core.Io().MyFileExists(maskPath.c_str())) continue;
      my_strcpy(ld.maskDir, sizeof ld.maskDir, p.Folder().c_str());
      my_strcpy(ld.maskName, sizeof ld.maskName, maskName.c_str());
      my_strcpy(ld.maskExt, sizeof ld.maskExt, maskExts[k]);
      const bool rgba = core.set.tex.clipMapSaveRgbaPng && core.set.tex.clipMapTextureFormat == 3 && core.set.tex.clipMapCopy != 0 &&
                        core.set.tex.clipMapSaveObject == 1 && core.set.tex.clipMapCopyTexture;
      // The mask's pixels are read only when one of these cases needs them; otherwise naming the
      // file is enough. clipMapMaskFile is set only after a successful read, so while it is empty
      // the mask bitmap does not hold this picture's mask.
      if ((core.set.tex.clipMapSelectiveSave || core.set.tex.clipMapFileType == 1 || rgba) &&
          core.Pictures().Read_Bitmap(maskPath.c_str(), core.Render().clipMapMaskBitmap)) {
        my_strcpy(core.Render().clipMapMaskFile, sizeof core.Render().clipMapMaskFile, maskPath.c_str());
        Clip_Map_To_32(core, core.Render().clipMapMaskBitmap);
      }
      // The first file that exists settles the choice, even if its pixels were not read.
      break;
    }
  }
  if (core.set.tex.clipMapSelectiveSave || core.set.tex.clipMapFileType == 1) Clip_Map_Show(core);
  core.SetCursor_ScreenDefault();
  return 1;
}

void TTexturesPart::Make_Clip_Map_Object() {
  tag_OBJECT_DATA* m = core.currentModel;
  // The run needs an empty work area, because it builds its scratch model there and closes it at
  // the end.
  if (m->firstDXF) return;
  core.Free_Object_Data_Memory();
  core.errorCount = 0;
  core.viewAbort = 0;
  bool go = core.Dialogs().Do_MakeClipMapObjectDlg() && core.clipMapPaths && core.clipMapObjectSize[0] > 0;
  TKeepValues kept;
  if (go) {
    // Both bitmaps are needed even when no mask turns up, since Clip_Map_Ready tests for the pair.
    for (TMy_Bitmap** b : {&core.Render().clipMapTextureBitmap, &core.Render().clipMapMaskBitmap})
      if (!*b) {
        *b = new TMy_Bitmap(1);
        if (!(*b)->GetBitmap()) go = false;
      }
  }
  kept.Keep(m->parallelView);
  // Taken before the loop sets quietMode to 1; later the setting no longer tells whether a user is
  // watching.
  clipMapRunWatched = core.quietMode ? 0 : 1;
  tag_DXF_DATA* chunk = go ? Clip_Map_Build(core) : nullptr;
  if (chunk) {
    core.Io().clipMapSaving = 1;
    core.Render().previewState = 1;
    m->parallelView = 1;
    core.Model().After_Read_Setup();
    if (!core.quietMode) {
      core.View().aka_Open_Viewer();
      core.View().aka_View_3D();
    }
  }
  TBatchProblems& said = core.Commands().batchProblems;
  // Notes from earlier work are dropped so that the closing box speaks only of this run.
  said.notes.clear();
  if (chunk && core.errorCount == 0) {
    TKeepValues loop;
    loop.Set(core.unattendedRun, 1);
    loop.Set(core.quietMode, 1);
    // The loop's boxes wait for no answer: what they say is said once at the end.
    loop.Set(core.Commands().keepSaid, int(TCommandsPart::kKeepAll));
    core.Model().Save_OGL_Viewer_State();
    loop.Then([this] { core.Model().Restore_OGL_Viewer_State(); });
    const std::string keptInput = core.inputPath;
    // The path is captured by copy because keptInput is declared after `loop` and is destroyed
    // before it.
    loop.Then([this, keptInput] { my_strcpy(core.inputPath, sizeof core.inputPath, keptInput.c_str()); });
    for (int* off : {&core.set.out.writeOneLayerPerFile, &core.set.out.writeOneBlockPerFile, &core.set.out.oneObject, &core.set.out.writeScaleFactorFile,
                     &core.set.out.adjustCenterPoint, &core.set.out.holdCenterPoint, &core.set.out.doubleSidedOut, &core.set.out.saveLines, &core.set.out.savePointCloud,
                     &core.set.out.avatarOut, &core.splitByColor, &core.set.out.whiteBaseOut, &core.set.out.vertexNormalsOut, &core.set.out.vertexColorsOut,
                     &core.set.render.textureModeReplace})
      loop.Set(*off, 0);
    // A scale of 1 keeps the size worked out in SetVerts_ClipMapObject as the size written.
    for (double& s : core.outputScale) loop.Set(s, 1.0);
    loop.Set(core.set.out.quadFace, 1);
    // The Modo output always gets its uv coordinates; for LightWave the user's setting decides.
    loop.Set(core.set.out.uvOut, core.set.tex.clipMapFileType == 1 ? 1 : core.set.tex.clipMapSaveUV);
    loop.Set(core.set.out.texturePathOut, core.set.tex.clipMapSavePath);
    loop.Set(core.set.out.partialPathOut, core.set.tex.clipMapPartialPath);
    loop.Set(core.set.out.outputType, core.set.tex.clipMapFileType == 1 ? int(kOutModo) : int(kOutLightWave2));
    loop.Set(core.exportFileKind, core.set.tex.clipMapFileType == 1 ? int(kKindModo) : int(kKindLightWave));
    loop.Then([this] {
      core.Set_exportFlag();
      core.Set_maxIndexFlag();
    });
    // The flags are worked out again after the settings above have changed, and the action just
    // registered does the same for when they are put back.
    core.Set_exportFlag();
    core.Set_maxIndexFlag();
    // Unlike the settings above, this correction stays after the run.
    if (core.set.tex.clipMapMaskFormat < 0 || core.set.tex.clipMapMaskFormat > 3) core.set.tex.clipMapMaskFormat = 0;
    if (core.set.tex.clipMapSelectiveSave) {
      core.Dialogs().Do_SaveClipMapObjectDlg();
    } else {
      for (tag_MY_FILE_PATH* n = core.clipMapPaths; n; n = n->next) {
        // A picture that returns 0 is passed over and the run goes on; a file that could not be
        // opened for writing, or any counted error, ends it.
        if (core.Textures().Set_ClipMapObject(chunk, n->path)) {
          core.Textures().Save_ClipMapObject(chunk, n->path);
          if (core.Io().openWriteFailures) break;
        }
        core.Model().CheckCancelAbort();
        if (core.errorCount) break;
      }
    }
  }
  // A cancelled dialog and a failed build come through here as well, so everything below must cope
  // with a run that made nothing.
  core.Io().clipMapSaving = 0;
  core.Render().previewState = 0;
  core.SetStatusbarText("");
  delete core.Render().clipMapTextureBitmap;
  delete core.Render().clipMapMaskBitmap;
  // Null pointers make Clip_Map_Ready refuse any later call and let the next run create fresh
  // bitmaps.
  core.Render().clipMapTextureBitmap = core.Render().clipMapMaskBitmap = nullptr;
  core.Render().clipMapTextureFile[0] = core.Render().clipMapMaskFile[0] = 0;
  {
    TKeepValues closing;
    // The scratch model is closed without the prompt, and the inner scope limits that change to
    // this one close.
    closing.Set(core.set.app.clearPromptMsg, 0);
    core.Commands().Cm_File_Close();
  }
  core.redrawPending = 1;
  core.View().Clear_View();
  // Errors counted during the run or the close must not carry over into the next command.
  core.errorCount = 0;
  core.viewAbort = 0;
  // Said over the emptied work area, the scratch model gone.
  Say_Clip_Map_Run(core, clipMapRunWatched != 0, said);
  core.MainForm_UpdateMenuItems();
}
