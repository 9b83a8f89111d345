// vexa_same_files OUTDIR: writes, from fixed inputs made here, the files
// that vexa_convert does not reach: the program's own files (UV projection,
// bevels, joints, both forms of an animation sequence), the preferences
// (default and changed), the grid saves (heights in every layout, XYZ points
// in every encoding, the contour map and the grid's map picture) and the
// pictures in each bit depth. scripts/check/same_files.sh checksums them
// before and after a change that must not alter them. A test driver, not a
// product feature.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/conversion.h"
#include "app/prefs_part.h"
#include "app/vexabase.h"
#include "avatars/avatar_model.h"
#include "avatars/avatar_settings.h"
#include "avatars/avatar_types.h"
#include "avatars/avatars_part.h"
#include "avatars/jnt_file.h"
#include "avatars/rwseq.h"
#include "extrude/extrude_part.h"
#include "extrude/tmold.h"
#include "formats/dxf/rwdxf.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "formats/terrain/grid_settings.h"
#include "formats/terrain/rwdem.h"
#include "geometry/geometry_part.h"
#include "io/iotypes.h"
#include "layers/layers_part.h"
#include "layers/layertree.h"
#include "model/mystring.h"
#include "model/storage_part.h"
#include "support/fake_ui.h"
#include "textures/textures_part.h"
#include "ui/my_bitmap.h"

namespace {
// main sets this once, before any writer runs; Out only joins a name to it with a slash, so
// subfolders have to be created separately.
std::string dir;
std::string Out(const std::string& name) { return dir + "/" + name; }

// Tries each type number from 0 up to kOutputTypes and uses the number as the file name, so type 3
// of "tree" goes to tree/3.out. The result of Vexa_Save is not looked at: a type that reports an
// error does not stop the ones after it.
void Save_Every_Type(TVexaBase& core, const char* name) {
  for (int type = 0; type < kOutputTypes; ++type) {
    std::filesystem::create_directories(Out(name));
    std::string error;
    Vexa_Save(core, Out(std::string(name) + "/" + std::to_string(type) + ".out").c_str(), type, &error);
  }
}

// A figure of four tagged limbs with keys on a few frames, a texture
// placement on each layer, and a bevel set.
void Own_Files(TVexaBase& core) {
  // OBJ vertex numbers start at 1 and run on across groups, which is why Torso's face is 4 5 6. A
  // vertex added to one limb shifts the face numbers of every limb below it.
  const char* obj =
      "g Pelvis\nusemtl Pelvis\nv 0 9 0\nv 1 9 0\nv 0 10 0\nf 1 2 3\n"
      "g Torso\nusemtl Torso\nv 0 10 0\nv 1 10 0\nv 0 13 0\nf 4 5 6\n"
      "g RU_Arm\nusemtl RU_Arm\nv 1 12 0\nv 2 12 0\nv 1 13 0\nf 7 8 9\n"
      "g LU_Arm\nusemtl LU_Arm\nv -1 12 0\nv -2 12 0\nv -1 13 0\nf 10 11 12\n";
  std::ofstream(Out("figure.obj"), std::ios::binary) << obj;
  std::string totals, error;
  // Everything below works on the model this call leaves in core.currentModel, so a nonzero result
  // ends the function; main still goes on to the preferences and the grid.
  if (Vexa_Convert(core, Out("figure.obj").c_str(), "-", 0, &totals, &error) != 0) {
    std::fprintf(stderr, "vexa_same_files: the figure was not read: %s\n", error.c_str());
    return;
  }
  if (!core.Layers().LayersTree()->GetFirstNode()) core.Layers().LayerTreeDlg_Build_LayersTree();
  Av_Set_Tags(core);
  Av_Make_Tree(core);
  Av_Fill_Node_List(core);
  tag_OBJECT_DATA* m = core.currentModel;
  // The old frames are freed before the total changes and new ones are allocated after it. The
  // action stack pointer is fetched only once this is done. The highest frame keyed below is 45,
  // well under 300.
  core.Avatars().Free_AvatarFrames();
  core.Avatars().SetNew_avActionStackTotal(300);
  core.Avatars().Alloc_AvatarFrames();
  auto* actions = static_cast<tag_AV_ACTION*>(m->avActionStack);
  float base = 0.5f;
  // base grows by 1.25 per layer (0.5, 1.75, 3.0 and so on), so no two limbs share values and a
  // mix-up between layers shows in the files. The second layer, for example, gets a texture
  // rotation of 52.5 and scales of 2.75 and 3.75.
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next, base += 1.25f) {
    l->textureCenter0 = base, l->textureCenter1 = -base, l->textureRotation = base * 30;
    l->textureScale0 = base + 1, l->textureScale1 = base + 2, l->textureTranslation0 = base / 3;
    l->textureTranslation1 = -base / 7, l->uvProjection = 2, l->planarFlags = 0x22;
    l->jointValues[0] = base, l->jointValues[1] = -2 * base, l->jointValues[2] = 10.25;
    for (int f : {0, 9, 45}) {
      // A layer may have no frames, or fewer than the frame wanted; that key is then skipped.
      if (!l->avFrames || f >= l->avFrameCount) continue;
      tag_AV_FRAME* fr = static_cast<tag_AV_FRAME*>(l->avFrames) + f;
      fr->rotation[0] = 20 - f * base, fr->rotation[1] = -35 + f, fr->rotation[2] = 50 * base;
      fr->translation[0] = 0.5 * f, fr->translation[1] = -0.25, fr->translation[2] = base;
      // The quaternion is computed from the angles just stored, so both forms of the rotation
      // agree. Changing the angles without redoing this step would make them differ.
      const tag_EULERANGLES e{fr->rotation[0], fr->rotation[1], fr->rotation[2]};
      fr->rotationQuat = TGeometryPart::EulerAngles_To_Quaternion(4, &e);
      actions[f].jointKey = 1;
    }
  }
  actions[3].altitudeKey = 1, actions[3].altitude = 4;
  actions[9].locationXKey = actions[9].locationYKey = 1, actions[9].locationX = 2, actions[9].locationY = -6;
  actions[7].facingKey = 1, actions[7].facing[1] = 30;
  // One more than the last keyed frame, since frames count from 0: 45 + 1.
  m->avFrameTotal = 46;
  core.set.avatar.awOutName = 1;
  core.set.avatar.seqOutFrameRate = core.set.avatar.seqInFrameRate = 30;
  core.seqScale[0] = core.seqScale[1] = 1;
  for (int text = 0; text < 2; ++text) {
    core.set.avatar.awSeqOut = text;
    rwseq->Write_SEQ_File(Out(text ? "figure_text.seq" : "figure.seq").c_str());
  }
  Jnt_Save_File(core, Out("figure.jnt").c_str());
  core.Textures().Save_Auv_File(Out("figure.auv").c_str());

  tag_IFF_EXTRUSION* s = &m->extrusionSettings[0];
  // The inner arrays are freed while the old bevel count still stands and allocated once the new
  // one is set. The loop then fills entries 1 to 14, leaving entry 0 alone; entry 4 gets width 0
  // and height 0.75.
  tmold->FreeInside_IFF_Extrude(s);
  s->TotalBevels = 7;
  tmold->AllocInside_IFF_Extrude(s);
  for (int k = 1; k <= 2 * s->TotalBevels; ++k) s->StepWidth[k] = 0.25 * k - 1, s->StepHeight[k] = 3.0 / k;
  core.Extrude().Save_Bevel_File(Out("set.bvl").c_str(), s);
  // The figure in every output type as an avatar: the keyframer and the
  // joint paths of the writers.
  core.set.out.avatarOut = 1;
  Save_Every_Type(core, "avatar");
  // Each switch is put back before the next is set, so each folder differs from the others by one
  // setting only.
  core.set.out.avatarOut = 0;
  // Along the layer tree, and as one object.
  core.set.out.hierarchyOutput = 1;
  Save_Every_Type(core, "tree");
  core.set.out.hierarchyOutput = 0;
  core.set.out.oneObject = 1;
  Save_Every_Type(core, "one");
  core.set.out.oneObject = 0;
  core.Avatars().Free_AvatarFrames();
}

void Prefs_Files(TVexaBase& core) {
  // Has to be written before the changes below, which alter the same core.
  std::ofstream(Out("default.prefs"), std::ios::binary) << core.Prefs().Build_Prefs_Data();
  // Values are shifted from what they hold rather than set, so each one touched differs from its
  // default: double 0 grows by 0.5, double 2 by 2.5. The entries skipped keep their values.
  for (int i = 0; i < TVexaBase::kFlagCount; i += 3) *core.FlagAt(i) += 1;
  for (int i = 0; i < TVexaBase::kDoubleCount; i += 2) *core.DoubleAt(i) += 0.5 + i;
  for (int i = 0; i < 26; ++i) core.drawPens[i] = (i * 7) % 335;
  my_strcpy(core.customColors[2], 16, "ColorC=12AB34");
  my_strcpy(core.exportAuthorName, 80, "Somebody");
  core.lights.light[3].position[1] = 7.0f;
  core.lights.twoSided = 0;
  auto* folder = new tag_MY_FILE_PATH{};
  my_strcpy(folder->path, 260, "/fonts/a/");
  // Pushed on the front of the list, so folders already there follow the new one.
  folder->next = core.fontFolders;
  core.fontFolders = folder;
  core.dxfTextFontName = "Dxf Font";
  core.rwxNameList->Add("first comment");
  core.toolbarLayoutNames[2] = "Mine";
  core.batchLayerPrefs.specularRGB[1] = 0.75f;
  core.batchLayerPrefs.scTexture = 4;
  std::ofstream(Out("changed.prefs"), std::ios::binary) << core.Prefs().Build_Prefs_Data();
}

// A grid of rows x columns heights with decimals, negatives and some past
// 16 bits, as a grid reader leaves it.
void Make_Grid(TVexaBase& core, int rows, int columns) {
  // Drops the previous model's data before the grid is built; currentModel is read only
  // afterwards.
  core.Free_Object_Data_Memory();
  tag_OBJECT_DATA* m = core.currentModel;
  m->currentGrid = &m->demMain;
  tag_SANM_DATA* g = m->currentGrid;
  g->rows = rows, g->columns = columns;
  // The region bounds are inclusive and start at 0: 11 columns give 0 to 10, 7 rows give 0 to 6.
  g->regionWest = 0, g->regionEast = columns - 1, g->regionSouth = 0, g->regionNorth = rows - 1;
  g->xSpacing = 2.5, g->ySpacing = 3.0;
  g->textureSizeU = columns, g->textureSizeV = rows;
  rwdem->Set_SANM_Defaults();
  rwdem->Alloc_demHeights();
  // Rows are g->side apart, not columns apart. Row 0 has a sine of 0 and falls from 0 to -35 over
  // 11 columns; row 2, column 0 is about 39420, above the signed 16-bit limit of 32767.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      g->heights[int64_t(r) * g->side + c] = float(std::sin(r * 0.7) * 40000.0 / (c + 1) + r * 1.25 - c * 3.5);
  my_strncpy(m->dxfCommon.currentLayerName, sizeof m->dxfCommon.currentLayerName, "land", 79);
  tag_DXF_LAYER* l = core.Layers().Find_Layer(0);
  l->display = l->used = 1;
  tag_DXF_DATA* c = core.Storage().Alloc_DXF_Data(1, nullptr, l);
  c->layer = l;
  // Four corners and two triangles: four sides plus the shared diagonal make five edges. The
  // counts must be in place before the three allocations that take this chunk.
  c->vertexCount = 4, c->edgeCount = 5, c->faceCount = 2;
  core.Storage().Alloc_Vertexs(c);
  core.Storage().Alloc_Edges(c);
  core.Storage().Alloc_Connects(c);
  g->proxyChunk = c;
  g->proxyLayer = l;
  m->demActive = 1;
  core.demStepIndex = 0;
  core.demPickedStep = 1;
  core.TerrainFormats().Set_DEM_Write_Step();
}

void Grid_Files(TVexaBase& core) {
  // Clears whatever scale the earlier steps left, so it does not depend on them.
  for (double& s : core.outputScale) s = 1;
  Make_Grid(core, 7, 11);
  for (int order = 0; order < 2; ++order)
    for (int type = 0; type < 2; ++type) {
      // Each loop variable drives several settings at once, so these are four chosen combinations,
      // not every one. heights_10 has byte order and corner at 1, number type and order at 0.
      core.set.grid.binByteOrder = order, core.set.grid.binNumberType = type;
      core.set.grid.binCorner = order, core.set.grid.binOrder = type;
      const std::string name = "heights_" + std::to_string(order) + std::to_string(type);
      rwdem->Write_DEM_Heights_File(Out(name + ".bin").c_str(), 1);
      core.set.grid.ascNumberType = type, core.set.grid.ascReturn = order;
      rwdem->Write_DEM_Heights_File(Out(name + ".txt").c_str(), 0);
    }
  rwdem->Write_DEM_Heights_File(Out("heights.asc").c_str(), 2);
  for (int header = 0; header < 2; ++header)
    for (int order = 0; order < 2; ++order)
      for (int type = 0; type < 2; ++type) {
        core.set.out.xyzFormat = 1, core.set.out.xyzByteOrder = order, core.set.out.xyzNumberType = type, core.set.out.xyzWriteHeader = header;
        // Takes the values 0, 1 and 2 over the loops; points_011 gets 2.
        core.set.out.xyzAxisSystem = order + type;
        const std::string name = "points_" + std::to_string(header) + std::to_string(order) + std::to_string(type);
        rwdxf->Write_DEM_To_XYZ_File(Out(name + ".xyz").c_str());
      }
  core.TerrainFormats().Write_BMP_ContourMap_File(Out("contours.bmp").c_str());
  // The grid's map picture.
  tag_SANM_DATA* g = core.currentModel->currentGrid;
  core.Storage().Alloc_demMap8(g, 12, 12);
  // The cast keeps the low byte, so entry 7 holds 259 - 256 = 3. Nothing is filled if the map was
  // not allocated.
  for (int64_t i = 0; g->demMap8 && i < g->demMapByteCount; ++i) g->demMap8[i] = uint8_t(i * 37);
  // Switched to 2 just for the map picture and put back to 1 afterwards.
  core.currentModel->demActive = 2;
  core.Textures().Write_BMP_File(Out("map.bmp").c_str());
  core.currentModel->demActive = 1;
  // The grid read back as a reader leaves it, in every output type.
  std::string totals, error;
  // Reads the heights.asc written above, so that write must come first; the grid folder appears
  // only if the reading succeeds.
  if (Vexa_Convert(core, Out("heights.asc").c_str(), "-", 0, &totals, &error) == 0) Save_Every_Type(core, "grid");
}

void Pictures() {
  for (int format : {pf1bit, pf4bit, pf8bit, pf24bit, pf32bit}) {
    TMy_Bitmap b(1);
    // A width of 13 leaves the last byte part filled at 1 and 4 bits, and at 8 and 24 bits gives
    // rows that are not a multiple of four bytes, which BMP files pad.
    b.CreateBitmap(13, 5, format, bmDIB);
    uint8_t table[256][4];
    for (int i = 0; i < 256; ++i) table[i][0] = uint8_t(i), table[i][1] = uint8_t(255 - i), table[i][2] = uint8_t(i * 3), table[i][3] = 0;
    b.SetColorTable(0, 256, table);
    for (int y = 0; y < b.GetHeight(); ++y) {
      uint8_t* row = b.GetScanLine(y);
      // x counts bytes, not pixels, so one pattern serves every depth.
      for (int x = 0; x < TMy_Bitmap::GetBytesPerRow(13, format); ++x) row[x] = uint8_t(x * 11 + y * 29);
    }
    // The name carries the numeric value of the format constant, so renumbering those constants
    // would rename the files.
    b.SaveToFile(Out("picture_" + std::to_string(format) + ".bmp").c_str());
  }
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vexa_same_files OUTDIR\n");
    return 2;
  }
  dir = argv[1];
  std::filesystem::create_directories(dir);
  FakeUi ui;
  {
    TVexaBase core;
    core.quietMode = 1;
    // The three steps share one core and settings carry over from one to the next, so changing
    // their order can change the files.
    Own_Files(core);
    Prefs_Files(core);
    Grid_Files(core);
    core.Close_vexabase();
  }
  // core is already destroyed by the closing brace above; Pictures needs only the output folder.
  vexa = nullptr;
  Pictures();
  return 0;
}
