// Pictures of the view: one picture of the current view, and a folder of
// models turned into thumbnails one by one. The grab reads the OpenGL view
// off screen at the asked size.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "app/dialog_globals.h"
#include "app/dialogs_part.h"
#include "app/picture_part.h"
#include "app/ui_bridge.h"
#include "app/vexabase.h"
#include "commands/batch_problems.h"
#include "io/io_part.h"
#include "io/io_settings.h"
#include "io/iotypes.h"
#include "io/write_plan.h"
#include "layers/layers_part.h"
#include "materials/materials_part.h"
#include "model/keep_values.h"
#include "model/model_part.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/setting_scope.h"
#include "model/storage_part.h"
#include "platform/rtl/findfile.h"
#include "render/render_part.h"
#include "textures/texture_settings.h"
#include "textures/thumbnail_size.h"
#include "ui/main_form.h"
#include "ui/my_bitmap.h"
#include "view/view_part.h"

namespace {

const char* ThumbnailExtension(int format) { return format == 0 ? ".bmp" : format == 1 ? ".jpg" : ".png"; }

// A prefix that could lead the picture out of its folder is refused.
bool PrefixSafe(const char* prefix) { return !std::strchr(prefix, '/') && !std::strchr(prefix, '\\'); }

// No picture, and why: the single picture says it; a batch keeps it for
// the line that names the model (Picture_Each_Model) and goes on.
int No_Picture(TVexaBase& core, int batch, const std::string& text) {
  if (batch)
    my_strcpy(core.quietMessage, sizeof core.quietMessage, text.c_str());
  else
    core.aka_MessageBox(text.c_str(), "Save View Window As Thumbnail", MB_ICONWARNING);
  return 0;
}

// The picture the software view shows (the 2-D elevation map among them),
// when it is the view the work area shows; null otherwise.
TMy_Bitmap* Software_View_Picture(TVexaBase& core) {
  const tag_OBJECT_DATA* m = core.currentModel;
  if (!m || m->openGLViewShown || !m->viewOpen) return nullptr;
  TMy_Bitmap* soft = core.View().Get_backTBM();
  return soft && soft->GetWidth() > 0 && soft->GetHeight() > 0 ? soft : nullptr;
}

// The picture's size: the longer side `small` in thumbnail size, keeping the view's proportions.
void ThumbnailSize(int viewWidth, int viewHeight, int small, int* width, int* height) {
  if (viewWidth <= 0 || viewHeight <= 0) {
    *width = *height = 0;
    return;
  }
  if (viewHeight > viewWidth) {
    *width = int(int64_t(small) * viewWidth / viewHeight);
    *height = small;
  } else {
    *width = small;
    *height = int(int64_t(small) * viewHeight / viewWidth);
  }
}

}  // namespace

void Thumbnail_Size(const TVexaBase& core, int* width, int* height) {
  *width = core.View().viewAreaWidth, *height = core.View().viewAreaHeight;
  if (core.set.tex.thumbnailSizeMode)
    ThumbnailSize(core.View().viewAreaWidth, core.View().viewAreaHeight, core.set.tex.thumbnailSize, width, height);
  else if (core.Render().thumbCommandLine)
    *width = core.Render().thumbCmdWidth, *height = core.Render().thumbCmdHeight;
}

int TRenderPart::Get_OGL_Thumbnail_Image(TMy_Bitmap* bitmap) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m || !m->firstDXF || !core.openGLStarted || !m->openGLViewShown || !bitmap) return 0;
  const int w = bitmap->GetWidth(), h = bitmap->GetHeight();
  if (w <= 0 || h <= 0) return 0;
  std::vector<uint8_t> pixels;
  try {
    pixels.assign(size_t(w) * size_t(h) * 4, 0);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  // The lights are set again in the buffer's own pass.
  core.lightsDirty = 1;
  const int viewW = core.View().viewAreaWidth, viewH = core.View().viewAreaHeight;
  bool resized = false;
  if (core.Render().MainForm_OGL_Is_PBuffer_Available()) {
    if (core.Render().MainForm_OGL_Read_PBuffer(w, h, pixels.data()) != 1) return 0;
  } else {
    if (w != viewW || h != viewH) {
      core.View().viewAreaWidth = w, core.View().viewAreaHeight = h;
      if (MainForm) MainForm->Set_OglPanel_Size(w, h);
      resized = true;
    }
    MainForm_OGL_ReadColorBuffer(0, 0, w, h, pixels.data(), 0);
  }
  for (int r = 0; r < h; ++r) {
    uint8_t* row = bitmap->GetScanLine(r);
    const uint8_t* from = pixels.data() + size_t(h - 1 - r) * size_t(w) * 4;
    for (int x = 0; x < w; ++x, from += 4, row += 3) {
      row[0] = from[2];
      row[1] = from[1];
      row[2] = from[0];
    }
  }
  if (resized) {
    core.View().viewAreaWidth = viewW, core.View().viewAreaHeight = viewH;
    if (MainForm) MainForm->Set_OglPanel_Size(viewW, viewH);
    MainForm_OGL_RenderScene();
  }
  return 1;
}

int TRenderPart::DoWrite_Thumbnail_Image(const char* path, int width, int height) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m || !m->firstDXF || !path || !path[0] || width <= 0 || height <= 0) return 0;
  TMy_Bitmap bitmap(1);
  if (TMy_Bitmap* soft = Software_View_Picture(core)) {
    // The software view's picture (the 2-D elevation map is one), at its
    // own size or drawn smaller.
    if (width == soft->GetWidth() && height == soft->GetHeight()) {
      if (!core.Pictures().Write_Bitmap(path, soft)) return 0;
      my_strcpy(thumbLastPath, sizeof thumbLastPath, path);
      return 1;
    }
    bitmap.CreateBitmap(width, height, pf24bit, bmDIB);
    if (bitmap.GetWidth() != width || bitmap.GetHeight() != height) return 0;
    bitmap.StretchDraw(RECT{0, 0, width, height}, soft);
  } else {
    if (!m->openGLViewShown) return 0;
    bitmap.CreateBitmap(width, height, pf24bit, bmDIB);
    if (bitmap.GetWidth() != width || bitmap.GetHeight() != height) return 0;
    if (!Get_OGL_Thumbnail_Image(&bitmap)) return 0;
  }
  if (!core.Pictures().Write_Bitmap(path, &bitmap)) return 0;
  my_strcpy(thumbLastPath, sizeof thumbLastPath, path);
  return 1;
}

int TRenderPart::Write_Thumbnail_Image(int batch) {
  tag_OBJECT_DATA* m = core.currentModel;
  if (!m || !m->firstDXF) return 0;
  if (!m->openGLViewShown && !Software_View_Picture(core))
    return No_Picture(core, batch, "No view shows the model: nothing was written.");
  char drive[3], dir[256], name[256], ext[256];
  if (!my_fnsplit(core.inputPath, drive, sizeof drive, dir, sizeof dir, name, sizeof name, ext, sizeof ext)) return 0;
  char folder[260] = {};
  const char* last = thumbLastPath[0] ? thumbLastPath : core.inputPath;
  {
    char d[3], f[256], n[256], e[256];
    if (my_fnsplit(last, d, sizeof d, f, sizeof f, n, sizeof n, e, sizeof e)) my_fnmerge(folder, sizeof folder, d, f, "", "");
  }
  const char* extension = ThumbnailExtension(core.set.tex.thumbnailFormat);
  if (core.set.tex.thumbnailAddPrefix) {
    if (!PrefixSafe(core.thumbPrefix))
      return No_Picture(core, batch, std::string("The prefix \"") + core.thumbPrefix +
                                         "\" would lead the picture out of its folder: nothing was written.");
    char prefixed[256];
    if (!my_sprintf(prefixed, sizeof prefixed, "%s%s", core.thumbPrefix, name)) return 0;
    my_strcpy(name, sizeof name, prefixed);
  }
  char path[260] = {};
  // The save box asks before it replaces a file: its Yes is the user's word.
  bool replaceAgreed = false;
  if (core.set.tex.thumbnailSaveSelected && batch) {
    if (!my_sprintf(path, sizeof path, "%s%s%s", thumbOutputPath, name, extension)) return 0;
  } else if (core.set.tex.thumbnailSaveSelected) {
    char proposed[260], filter[120];
    if (!my_sprintf(proposed, sizeof proposed, "%s%s%s", folder, name, extension)) return 0;
    my_sprintf(filter, sizeof filter, "Bitmap|*%s;|All Types (*.*)|*.*", extension);
    // Ask before replacing, and the folder must exist.
    if (!core.Dialogs().Do_SaveFileDlg(0x2 | 0x800, filter, 1, folder, proposed, "Save View Window As Thumbnail")) return 0;
    my_strcpy(path, sizeof path, core.fileDlgName.c_str());
    replaceAgreed = true;
  } else {
    char merged[260];
    if (!my_fnmerge(merged, sizeof merged, drive, dir, name, extension)) return 0;
    my_strcpy(path, sizeof path, merged);
  }
  if (!path[0]) return 0;
  auto refuse = [&](const std::string& text) { return No_Picture(core, batch, text); };
  // A picture whose name was not chosen in the box never replaces the file
  // the model was read from; "Overwrite" is the word for any other file.
  std::optional<TWriteRun> single;
  if (!batch && !replaceAgreed) {
    single.emplace(core, TWritePolicy{.mainChosen = false, .replaceAgreed = core.set.tex.thumbnailOverwrite != 0,
                                      .ask = false, .keptBecause = "\"Overwrite\" is off"});
    Note_Read(core, core.inputPath);
  }
  std::vector<TPlannedFile> picture{Planned_File(path, TPlanRole::kMain, "picture")};
  if (!replaceAgreed) {
    TPlanRefusal refused;
    if (!Settle_Plan(core, picture, &refused)) {
      thumbRefusal = refused;
      return refuse(refused.text);
    }
  }
  int width = 0, height = 0;
  Thumbnail_Size(core, &width, &height);
  my_strcpy(core.outputPath, sizeof core.outputPath, path);
  if (DoWrite_Thumbnail_Image(path, width, height)) return 1;
  thumbRefusal = {};
  return refuse(std::string(path) + "\nThe picture of the view could not be made or written.");
}

void TRenderPart::Make_Thumbnail_Placeholder() {
  // A small faceted knight's head stands in: any one-layer mesh serves.
  static constexpr double kPoints[][3] = {{0, 0, 0},  {4, 0, 0},  {4, 2, 0},  {0, 2, 0},  {1, 0.5, 3},
                                          {3, 0.5, 3}, {3, 1.5, 3}, {1, 1.5, 3}, {0.5, 1, 6}, {2.5, 1, 5}};
  static constexpr int kFaces[][3] = {{0, 2, 1}, {0, 3, 2}, {0, 1, 5}, {0, 5, 4}, {1, 2, 6}, {1, 6, 5},
                                      {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}, {4, 5, 9}, {5, 6, 9},
                                      {6, 7, 8}, {6, 8, 9}, {7, 4, 8}, {4, 9, 8}};
  my_strcpy(core.currentModel->dxfCommon.currentLayerName, sizeof core.currentModel->dxfCommon.currentLayerName, "Knight");
  tag_DXF_LAYER* layer = core.Layers().Find_Layer(kLayerByName);
  if (!layer) return;
  layer->used = layer->display = 1;
  tag_DXF_DATA* c = core.Storage().Alloc_DXF_Data(kModelChunks, nullptr, layer);
  if (!c) return;
  c->layer = layer;
  c->vertexCount = int(std::size(kPoints));
  c->faceCount = int(std::size(kFaces));
  c->edgeCount = 3 * c->faceCount;
  core.Storage().Alloc_Vertexs(c);
  core.Storage().Alloc_Connects(c);
  core.Storage().Alloc_Edges(c);
  if (core.errorCount) return;
  for (int i = 0; i < c->vertexCount; ++i)
    if (tag_FVECTOR* v = Get_Vertex(c->vertexs, i)) v->x = kPoints[i][0], v->y = kPoints[i][1], v->z = kPoints[i][2];
  for (int i = 0; i < c->faceCount; ++i) {
    tag_CONNECT* f = Get_Connect(c->faces, i);
    if (!f) continue;
    for (int k = 0; k < 3; ++k) {
      f->verts[k] = kFaces[i][k];
      f->edges[k] = 3 * i + k;
      if (tag_EDGE* e = Get_Edge(c->edges, 3 * i + k)) {
        e->startVertex = kFaces[i][k];
        e->endVertex = kFaces[i][(k + 1) % 3];
      }
    }
    f->quadPart = 1;
    f->owner = layer;
  }
  float diffuse[3] = {0.5f, 0.25f, 0.0f};
  core.Materials().Set_Layer_Attribute_diffuseRGB(&layer->origLD, diffuse);
}

namespace {
// The extensions of the flagged file kinds, from each kind's open pattern.
std::vector<std::string> WantedExtensions(const TVexaBase* core) {
  std::vector<std::string> out;
  for (int k = 0; k < kFileKinds; ++k) {
    if (!core->Io().thumbKinds[k]) continue;
    std::string piece;
    for (const char* p = core->Io().openPatterns[k];; ++p) {
      if (*p == 0 || *p == ' ' || *p == ';' || *p == '*') {
        if (!piece.empty()) out.push_back(piece);
        piece.clear();
        if (*p == 0) break;
      } else {
        piece += *p;
      }
    }
  }
  return out;
}

bool Wanted(const std::vector<std::string>& extensions, const char* name) {
  const char* dot = std::strrchr(name, '.');
  if (!dot) return false;
  for (const std::string& e : extensions)
    if (my_stricmp(dot, e.c_str()) == 0) return true;
  return false;
}

// The model of one file seen square on when it is flat along an axis,
// else from the chosen rotation, drawn and written as its thumbnail.
bool Picture_Model(TVexaBase& core) {
  tag_OBJECT_DATA* w = core.currentModel;
  const double ex = w->modelMax[0] - w->modelMin[0], ey = w->modelMax[1] - w->modelMin[1],
               ez = w->modelMax[2] - w->modelMin[2];
  double rx = core.set.tex.thumbnailRotationX, ry = core.set.tex.thumbnailRotationY, rz = core.set.tex.thumbnailRotationZ;
  if (ez < 0.0001)
    rx = 90, ry = 0, rz = 0;
  else if (ey < 0.0001)
    rx = ry = rz = 0;
  else if (ex < 0.0001)
    rx = 0, ry = 0, rz = -90;
  if (tag_VIEW_CAMERA* cam = w->currentCamera) {
    cam->rotateX = cam->baseRotateX = rx;
    cam->rotateY = cam->baseRotateY = ry;
    cam->rotateZ = cam->baseRotateZ = rz;
  }
  core.View().aka_Draw_Surfaces();
  return core.Render().Write_Thumbnail_Image(1) != 0;
}

// What is said of a model that got no picture.
std::string No_Picture_Text(const std::string& model, const TQuietResult& result, const TPlanRefusal& refused) {
  const std::string picture = refused.path;
  switch (result.step == TQuietResult::kNotWritten ? refused.why : TPlanRefusal::kNone) {
    case TPlanRefusal::kExists:
      return model + ": its picture " + picture + " exists, and \"Overwrite\" is off: it was left as it was";
    case TPlanRefusal::kWritten:
      return model + ": its picture " + picture + " is made from " + refused.from + " in this run";
    case TPlanRefusal::kOwnInput:
    case TPlanRefusal::kRead:
      return model + ": its picture " + picture + " would replace a file this run reads";
    default: break;
  }
  if (result.step == TQuietResult::kNotWritten)
    return model + ": " + (result.reason.empty() ? std::string("no picture could be made") : result.reason);
  return model + ": " + (result.reason.empty() ? std::string("nothing could be read from this file") : result.reason);
}

// Every model of the source folder with a wanted extension, read and
// pictured as a quiet run. A model that gets no picture is named and the
// run goes on; Esc ends it.
void Picture_Each_Model(TVexaBase& core, const std::vector<std::string>& extensions) {
  TQuietRun quiet(core);
  TKeepValues kept;
  kept.Set(core.set.tex.textureSearchMsg, 0);
  std::vector<std::string> files;
  TSearchRec rec;
  const std::string pattern = std::string(core.Render().thumbInputPath) + "*.*";
  for (int found = FindFirst(pattern.c_str(), faAnyFile & ~faDirectory, rec); found == 0; found = FindNext(rec))
    if (Wanted(extensions, rec.Name.c_str())) files.push_back(std::string(core.Render().thumbInputPath) + rec.Name.c_str());
  FindClose(rec);
  std::sort(files.begin(), files.end());
  // A picture of a name that is there stays unless "Overwrite" is on, and
  // none replaces a model of the folder or a picture this run made.
  const TWriteRun run(core, {.mainChosen = false, .replaceAgreed = core.set.tex.thumbnailOverwrite != 0, .ask = false,
                             .keptBecause = "\"Overwrite\" is off"});
  for (const std::string& path : files) Note_Read(core, path);
  std::vector<std::string>& problems = core.Render().thumbProblems;
  // Each file is identified afresh, not after the one before it.
  const int firstInputType = core.set.io.inputType;
  for (const std::string& path : files) {
    if (path.size() >= sizeof core.inputPath) {
      problems.push_back(path + ": the path is too long");
      continue;
    }
    TQuietFile file;
    file.input = path.c_str();
    file.inputType = firstInputType;
    file.showView = true;
    file.write = Picture_Model;
    core.Render().thumbRefusal = {};
    const TQuietResult result = Convert_Quietly(core, file);
    core.Model().Clear_Memory();
    if (result.step != TQuietResult::kWritten) problems.push_back(No_Picture_Text(path, result, core.Render().thumbRefusal));
    core.errorCount = 0;
    core.Model().CheckCancelAbort();
    if (core.errorCount) {
      problems.push_back("cancelled");
      break;
    }
  }
  for (const std::string& p : problems) std::fprintf(stderr, "Batch Create Thumbnails: %s\n", p.c_str());
}
}  // namespace

void TRenderPart::Batch_Create_Thumbnails() {
  tag_OBJECT_DATA* m = core.currentModel;
  if (m->demActive || !m->currentCamera) return;
  bool placeholder = false;
  if (!m->firstDXF) {
    core.errorCount = 0;
    core.viewAbort = 0;
    core.Render().Make_Thumbnail_Placeholder();
    if (!core.errorCount) core.Model().After_Read_Setup();
    if (!core.errorCount) {
      core.View().aka_Open_Viewer();
      core.View().aka_View_3D();
    }
    if (core.errorCount) {
      core.Model().Clear_Memory();
      core.errorCount = 0;
      core.viewAbort = 0;
      return;
    }
    placeholder = true;
  }
  bool goOn = (core.Render().thumbCommandLine || core.Dialogs().Do_ThumbnailBatchDlg()) && core.Render().thumbInputPath[0] &&
              !(core.set.tex.thumbnailSaveSelected && !core.Render().thumbOutputPath[0]);
  core.Dialogs().aka_UpdateWindow();
  std::vector<std::string> extensions;
  core.Render().thumbProblems.clear();
  if (goOn) extensions = WantedExtensions(&core);
  // A run that will start clears the work area: unsaved work is asked about
  // first, as Batch Convert asks (a placeholder holds none).
  if (goOn && !extensions.empty() && !core.Render().thumbCommandLine && !placeholder &&
      !core.Model().May_Replace_Work())
    goOn = false;
  if (goOn && !extensions.empty()) {
    core.View().aka_Close_Viewer(1);
    core.Model().Clear_Memory();
    Picture_Each_Model(core, extensions);
  }
  if (placeholder) {
    core.View().aka_Close_Viewer(1);
    core.Model().Clear_Memory();
  }
  core.errorCount = 0;
  core.viewAbort = 0;
  // The window names the models left without a picture once, at the end.
  if (!core.Render().thumbCommandLine && !core.Render().thumbProblems.empty()) {
    TBatchProblems problems;
    problems.assign(core.Render().thumbProblems.begin(), core.Render().thumbProblems.end());
    const std::string text = Batch_End_Text(problems, "These models got no picture:");
    core.aka_MessageBox(text.c_str(), "Batch Create Thumbnails", MB_ICONWARNING);
  }
  core.MainForm_UpdateMenuItems();
}
