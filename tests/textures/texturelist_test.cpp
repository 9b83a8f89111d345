/*
 * Checks how the texture and mask files named by layers are resolved, searched for and gathered
 * into a shared list, and how face corners' UVs are merged and numbered for export. The first
 * fixture writes small files under a temporary folder, points layers at them, runs one textures
 * call and then walks the model's layers or texture nodes. The second builds face chunks in
 * memory, sets the export options and file kind, and compares the lists or flags the call leaves
 * behind. Both work on the one core and model of the base fixture, so settings made early in a
 * test stay in force for its later calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/vexabase.h"
#include "formats/kit/output_settings.h"
#include "layers/layers_part.h"
#include "model/alloc.h"
#include "model/mystring.h"
#include "model/paged.h"
#include "model/storage_part.h"
#include "support/core_file_test.h"
#include "textures/texture_settings.h"
#include "textures/texture_types.h"
#include "textures/textures_part.h"
#include "view/view_settings.h"

namespace fs = std::filesystem;

namespace {
// Layers are walked from firstLayer in the order they were made, so a test can pair the n-th table
// row with the n-th layer, provided each row uses a layer name of its own.
class TextureListTest : public CoreFileTest {
protected:
  // The base SetUp must run first, as dir and core are used straight after it. The input path is
  // absolute here; tests about drive letters or relative models replace it.
  void SetUp() override {
    CoreFileTest::SetUp();
    root = dir;
    model = root.string() + "/";
    my_sprintf(core->inputPath, sizeof core->inputPath, "%smodel.obj", model.c_str());
  }
  // The layer is looked up by the current layer name, so that name has to be set before
  // Find_Layer. Only the three texture fields are written: mask name, folder and colour stay as
  // they were, and a test that needs a mask fills it in afterwards.
  tag_DXF_LAYER* layer(const char* name, const char* tex, const char* ext, const char* dir) {
    my_strcpy(m->dxfCommon.currentLayerName, 80, name);
    tag_DXF_LAYER* l = core->Layers().Find_Layer(0);
    my_strcpy(l->origLD.textureName, 80, tex);
    my_strcpy(l->origLD.textureExt, 256, ext);
    my_strcpy(l->origLD.textureDir, 260, dir);
    return l;
  }
  // Writes a one-byte file, creating its folders on the way. The byte is no picture, so these
  // tests pass on file names alone, without any picture being decoded.
  void touch(const std::string& rel) {
    fs::create_directories((root / rel).parent_path());
    std::FILE* f = std::fopen((root / rel).c_str(), "wb");
    std::fputs("x", f);
    std::fclose(f);
  }
  int nodes() {
    int n = 0;
    for (tag_OGL_TEXTURE* t = m->oglTextureList; t; t = t->next) ++n;
    return n;
  }
  fs::path root;
  // The root with a trailing slash, ready to be put before a file or folder name; texture folders
  // carry their closing separator.
  std::string model;
};
}  // namespace

TEST_F(TextureListTest, RelativeFoldersBecomeAbsolute) {
  my_strcpy(core->inputPath, sizeof core->inputPath, "D:\\models\\car.3ds");
  struct Case {
    const char* dir;
    const char* ext;
    const char* wantDir;
    const char* wantExt;
  } const cases[] = {
      {"textures/", ".jpg", "D:\\models\\textures\\", ".jpg"},
      {"\\pics\\", ".jpg", "D:\\models\\pics\\", ".jpg"},
      {"..\\maps\\", ".jpg", "D:\\models\\..\\maps\\", ".jpg"},
      {"\\\\server\\share\\", ".jpg", "\\\\server\\share\\", ".jpg"},
      {"E:/lib/", "", "E:\\lib\\", ".bmp"},
      {"", ".png", "D:\\models\\", ".png"},
      {"C:\\VEXA_EMBEDDED_FILE\\", ".png", "C:\\VEXA_EMBEDDED_FILE\\", ".png"},
  };
  int i = 0;
  for (const Case& c : cases) layer(("L" + std::to_string(i++)).c_str(), "wood", c.ext, c.dir);
  core->Textures().Expand_Texture_Mask_Relative_Path();
  tag_DXF_LAYER* l = m->firstLayer;
  for (const Case& c : cases) {
    ASSERT_NE(l, nullptr);
    EXPECT_STREQ(l->origLD.textureDir, c.wantDir) << c.dir;
    EXPECT_STREQ(l->origLD.textureExt, c.wantExt) << c.dir;
    l = l->next;
  }
}

// Texture names are made absolute once, against the folder of a model read
// by a relative name; a second pass, or another current folder, changes nothing.
TEST_F(TextureListTest, TexturePathsBecomeAbsoluteOnceFromARelativeModelPath) {
  const fs::path kept = fs::current_path();
  fs::create_directories(root / "work");
  // The model path is relative to this folder, so ../models/car.obj means root/models/car.obj.
  // This has to be in place before the first pass resolves anything.
  fs::current_path(root / "work");
  my_strcpy(core->inputPath, sizeof core->inputPath, "../models/car.obj");
  const std::string models = (root / "models").string() + "/";
  // Unlike the drive-letter form, these paths come out with forward slashes and ".." folded:
  // models/ plus ../models/maps/ gives models/maps/, and /opt/lib/../pics/ gives /opt/pics/.
  struct Case {
    const char* dir;
    std::string want;
  } const cases[] = {
      {"", models},
      {"maps/", models + "maps/"},
      {"maps\\stone\\", models + "maps/stone/"},
      {"../models/maps/", models + "maps/"},
      {"/opt/lib/../pics/", "/opt/pics/"},
  };
  int i = 0;
  for (const Case& c : cases) layer(("P" + std::to_string(i++)).c_str(), "wood", ".png", c.dir);
  core->Textures().Expand_Texture_Mask_Relative_Path();
  // The old current folder is restored before any assertion can leave the test early, since it
  // belongs to the whole process. The second pass then runs with a different folder and model
  // path, so a name resolved again from either would no longer match.
  fs::current_path(kept);
  my_strcpy(core->inputPath, sizeof core->inputPath, "elsewhere/other.obj");
  core->Textures().Expand_Texture_Mask_Relative_Path();
  tag_DXF_LAYER* l = m->firstLayer;
  for (const Case& c : cases) {
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(std::string(l->origLD.textureDir), c.want) << c.dir;
    l = l->next;
  }
}

TEST_F(TextureListTest, SearchOrderAndCaseFallback) {
  touch("wood.png");
  touch("lib/Images/bark.tga");
  // The layer for bark points at this empty folder; its picture lies in the sibling lib/Images,
  // which is where the search has to end up.
  fs::create_directories(root / "lib/Objects");
  touch("Textures/stone.gif");
  touch("Mixed.JPG");
  touch("folder/brick.tif");
  touch("folder/Images/ghost.bmp");  // never reached: not below the searched folder
  std::string folder = root.string() + "/folder/";
  core->Textures().Add_Texture_Folder(folder.c_str());
  core->quietMode = 1;  // nobody to ask
  // Each row gives the reference before the search and the folder and extension expected after it.
  // For wood, .JPG is replaced by the .png found on disk, but mixed keeps .jpg although the file
  // is Mixed.JPG, because only the letter case differs. The Textures subfolder is joined with a
  // backslash even under a slash path.
  struct Case {
    const char* name;
    const char* ext;
    std::string dir;
    std::string wantDir;
    const char* wantExt;
  } const cases[] = {
      {"wood", ".JPG", model, model, ".png"},                                    // other extension, no question
      {"bark", ".tga", model + "lib/Objects/", model + "lib/Images/", ".tga"},  // beside an Objects folder
      {"stone", ".gif", model, model + "Textures\\", ".gif"},                   // Textures subfolder
      {"mixed", ".jpg", model, model, ".jpg"},                                  // letter case differs on disk
      {"brick", ".weird", model + "nowhere/", folder, ".tif"},                  // the texture folders
      {"ghost", ".bmp", model, model, ".bmp"},                                  // not found: unchanged
  };
  int i = 0;
  for (const Case& c : cases) layer(("L" + std::to_string(i++)).c_str(), c.name, c.ext, c.dir.c_str());
  core->Textures().Check_Texture_Mask_Names();
  tag_DXF_LAYER* l = m->firstLayer;
  for (const Case& c : cases) {
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(std::string(l->origLD.textureDir), c.wantDir) << c.name;
    EXPECT_STREQ(l->origLD.textureExt, c.wantExt) << c.name;
    EXPECT_EQ(l->textureWorkMark, 0);
    l = l->next;
  }
  // Without the texture folders option the folder is not tried.
  core->set.tex.searchTextureFolders = 0;
  // The folder added earlier is still registered and does hold brick.tif, so an unchanged path
  // here can only come from the option being off.
  tag_DXF_LAYER* b = layer("B", "brick", ".tif", (model + "nowhere/").c_str());
  core->Textures().Check_Texture_Mask_Names();
  EXPECT_EQ(std::string(b->origLD.textureDir), model + "nowhere/");
}

// Three layers name the same missing file. One search question and one add-folder question must
// serve them all, so the answer given for the first layer is carried over to the other two.
TEST_F(TextureListTest, AskedOnceForSharedMissingTexture) {
  touch("found/tree.png");
  std::string missing = model + "gone/";
  for (int i = 0; i < 3; ++i) layer(("L" + std::to_string(i)).c_str(), "tree", ".png", missing.c_str());
  ui.answers = {1, 7};  // search: Yes; add the folder: No
  // The path the file dialog hands back after the Yes; its folder, found/, is what all three
  // layers must end up with.
  ui.openAnswers = {model + "found/tree.png"};
  core->Textures().Check_Texture_Mask_Names();
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].title, "Texture File");
  for (tag_DXF_LAYER* l = m->firstLayer; l; l = l->next)
    EXPECT_EQ(std::string(l->origLD.textureDir), model + "found/");
  // Declining the second question must leave the list of search folders empty, although the
  // picture itself was found.
  EXPECT_EQ(core->Textures().textureFolders, nullptr);
}

// A node stands for a picture and mask pair, compared without regard to letter case: "one" and
// "two" share a.png, while "three" has the mask b and needs a node of its own.
TEST_F(TextureListTest, ListSharesPairsAndPrunes) {
  touch("a.png");
  touch("b.png");
  tag_DXF_LAYER* l1 = layer("one", "a", ".png", model.c_str());
  layer("two", "A", ".PNG", model.c_str());
  tag_DXF_LAYER* l3 = layer("three", "a", ".png", model.c_str());
  my_strcpy(l3->origLD.maskName, 80, "b");
  my_strcpy(l3->origLD.maskExt, 256, ".png");
  my_strcpy(l3->origLD.maskDir, 260, model.c_str());
  core->quietMode = 1;
  core->Textures().Fill_OglTextureList();
  ASSERT_EQ(nodes(), 2);
  int counts = 0;
  // Packs the use counts into decimal digits in list order: 0 * 10 + 1 = 1, then 1 * 10 + 2 = 12.
  // One comparison thus checks both the counts and the order, as long as every count stays below
  // ten.
  for (tag_OGL_TEXTURE* t = m->oglTextureList; t; t = t->next) counts = counts * 10 + t->useCount;
  EXPECT_EQ(counts, 12);  // newest first: the masked pair, then the shared one
  // A new mask colour on a masked layer frees its node and reaches the same-named layer.
  layer("four", "a", ".png", model.c_str());
  // "four" was made last, so it is lastLayer. It starts with another mask colour than "three" and
  // spells the mask "B", so the update has to match names regardless of case to reach it.
  m->lastLayer->origLD.maskColor = 0;
  my_strcpy(m->lastLayer->origLD.maskName, 80, "B");
  l3->origLD.maskColor = 1;
  // Only the masked node goes, leaving the plain a.png one. The update does not rebuild the pair;
  // that waits for the next fill.
  core->Textures().Update_MaskColor_Change(l3);
  EXPECT_EQ(nodes(), 1);
  EXPECT_EQ(m->lastLayer->origLD.maskColor, 1u);
  // Drawing suspended: only the pending flag.
  my_strcpy(l1->origLD.textureName, 80, "");
  // "one" has just lost its texture, and the fill must not act on that yet. Once drawing resumes,
  // "two" alone still keeps the plain a.png node alive.
  core->set.view.drawingSuspended = 1;
  core->Textures().Fill_OglTextureList();
  EXPECT_EQ(core->Textures().textureListPending, 1);
  EXPECT_EQ(nodes(), 1);
  core->set.view.drawingSuspended = 0;
  core->Textures().Fill_OglTextureList();
  EXPECT_EQ(core->Textures().textureListPending, 0);
  // "four"'s mask B.bmp is found as b.png, so it shares three's pair.
  EXPECT_EQ(nodes(), 2);
}

namespace {
// Builds chunks directly in memory, with no model file to read.
class UvListTest : public CoreTest {
protected:
  // Faces: vertex indexes and (u, v) per corner.
  tag_DXF_DATA* chunk(int faces, const int (*verts)[3], const float (*uv)[3][2]) {
    // The allocators receive nothing but the chunk, so its counts have to be set before they are
    // called. There are six vertices, so the indexes in verts must lie in 0 to 5.
    tag_DXF_DATA* c = core->Storage().Alloc_DXF_Data(1, nullptr, nullptr);
    c->vertexCount = 6;
    c->faceCount = faces;
    c->edgeCount = 1;
    core->Storage().Alloc_Vertexs(c);
    core->Storage().Alloc_Edges(c);
    core->Storage().Alloc_Connects(c);
    // Gives each vertex a position of its own, so that file kinds which compare positions can tell
    // corners apart even where their UVs agree.
    for (int i = 0; i < 6; ++i) Get_Vertex(c->vertexs, i)->x = i;
    for (int i = 0; i < faces; ++i) {
      tag_CONNECT* f = Get_Connect(c->faces, i);
      std::memcpy(f->verts, verts[i], sizeof f->verts);
      // The UVs live in a side record of the face, not in the face itself; Face_Extra_Set gives
      // the writable one. The copy takes all six floats, two for each corner.
      std::memcpy(Face_Extra_Set(c->faces, i)->uv, uv[i], sizeof uv[i]);
      f->uvFlag = 1;
      // Each face starts as a triangle of its own or a first half; tests mark the second half of a
      // quad with 2.
      f->quadPart = 1;
    }
    return c;
  }
};
}  // namespace

TEST_F(UvListTest, MergesWithinToleranceAndIndexesCorners) {
  const int verts[2][3] = {{0, 1, 2}, {3, 4, 5}};
  // At four decimals 0.50001, 0.5 and 0.50004 count as one u, while 0.5002 stays apart. Six
  // corners therefore reduce to four distinct pairs. The u values must compare as equal before v
  // decides: by raw value (0.5, 1) would sort ahead of (0.50001, 0).
  const float uv[2][3][2] = {{{0.50001f, 0}, {1, 0}, {0.5f, 1}}, {{0.50004f, 0}, {1, 0}, {0.5002f, 1}}};
  tag_DXF_DATA* c = chunk(2, verts, uv);
  core->set.out.uvOut = 1;
  core->set.out.quadFace = 0;
  core->set.out.uvOutPrecision = 4;
  core->Textures().Set_uvOutFormatStr();
  EXPECT_STREQ(core->uvOutFormatStr, "0.0###;;0");
  struct Case {
    int kind;
    int groups;
    int index[6];
  } const cases[] = {
      // Wavefront: UVs only. Sorted: (0.5,0)(0.5,1)(0.5002,1)(1,0).
      {7, 4, {0, 3, 1, 0, 3, 2}},
      // DirectX: positions keep corners apart; v flips (top 1).
      {27, 6, {0, 1, 2, 3, 4, 5}},
  };
  for (const Case& k : cases) {
    core->exportFileKind = k.kind;
    // The second kind is built over the first one's lists with no free between, so the call has to
    // replace what is there.
    core->Textures().Alloc_vertexUVLists(c);
    ASSERT_EQ(Chunk_Extra(c).uvListCount, 6);
    EXPECT_EQ(Chunk_Extra(c).uvListGroups, k.groups) << k.kind;
    // uvList has one record per corner in face order, and its index is the number of the corner's
    // group. uvListSort points to one record per group, so entry g must carry index g.
    auto* list = static_cast<tag_VERTUV*>(Chunk_Extra(c).uvList);
    auto** sorted = static_cast<tag_VERTUV**>(Chunk_Extra(c).uvListSort);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(list[i].index, k.index[i]) << k.kind << " corner " << i;
    for (int g = 0; g < k.groups; ++g) EXPECT_EQ(sorted[g]->index, g);
    // v is turned over as 1 - v, so 0 becomes 1 and 1 becomes 0. Record 4 is the middle corner of
    // the second face, vertex 4, whose x is 4.
    if (k.kind == 27) {
      EXPECT_FLOAT_EQ(list[0].v, 1.0f);
      EXPECT_FLOAT_EQ(list[2].v, 0.0f);
      EXPECT_EQ(list[4].x, 4.0);
    }
  }
  // Quads on and a kind without quad lists: nothing is built.
  core->set.out.quadFace = 1;
  core->exportFileKind = 22;
  core->Textures().Alloc_vertexUVLists(c);
  EXPECT_EQ(Chunk_Extra(c).uvListCount, 6);  // the earlier list stays until freed
  core->Textures().Free_vertexUVLists(c);
  core->Textures().Alloc_vertexUVLists(c);
  EXPECT_EQ(Chunk_Extra(c).uvListCount, 0);
  EXPECT_EQ(Chunk_Extra(c).uvList, nullptr);
}

TEST_F(UvListTest, QuadModeAddsPartnerCornerAndSkipsUntexturedChunks) {
  const int verts[3][3] = {{0, 1, 2}, {0, 3, 1}, {2, 4, 5}};
  const float uv[3][3][2] = {{{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {0.25f, 0.75f}, {1, 0}}, {{0, 0}, {0, 1}, {1, 1}}};
  tag_DXF_DATA* c = chunk(3, verts, uv);
  // quadMate counts faces from one, so 2 means the face at index 1, and 0 can stand for no mate.
  Get_Connect(c->faces, 0)->quadMate = 2;
  Get_Connect(c->faces, 1)->quadPart = 2;
  Get_Connect(c->faces, 2)->quadMate = 9;  // out of range: a plain triangle
  c->quadCount = 1;
  tag_DXF_DATA* bare = chunk(1, verts, uv);
  Get_Connect(bare->faces, 0)->uvFlag = 0;
  core->set.out.uvOut = 1;
  core->set.out.quadFace = 1;
  core->exportFileKind = 7;
  core->Textures().Alloc_vertexUVLists(c);
  // The first half gives its three corners plus corner 1 of its mate, the second half gives none,
  // and the last face counts as a triangle: 4 + 0 + 3 = 7. Record 3 is the added corner, with the
  // mate's UV (0.25, 0.75).
  ASSERT_EQ(Chunk_Extra(c).uvListCount, 7);
  auto* list = static_cast<tag_VERTUV*>(Chunk_Extra(c).uvList);
  EXPECT_FLOAT_EQ(list[3].u, 0.25f);
  EXPECT_FLOAT_EQ(list[3].v, 0.75f);
  EXPECT_EQ(Chunk_Extra(bare).uvListCount, 0);
  core->Textures().Free_vertexUVLists(c);
}

// The writers that carry no positions number their corners without a record
// a corner; the numbers and the distinct values must be the lists' own.
TEST_F(UvListTest, CompactNumberingGivesTheListsNumbers) {
  const int verts[6][3] = {{0, 1, 2}, {0, 3, 1}, {2, 4, 5}, {3, 4, 5}, {5, 4, 0}, {1, 2, 3}};
  struct Case {
    const char* name;
    int quads;
    float uv[6][3][2];
  } const cases[] = {
      // Shared corners, a seam (vertex 0 with two values), and values within
      // the tolerance of each other (0.50001, 0.50004).
      {"seam", 0, {{{0.5f, 0}, {1, 0}, {0.5f, 1}}, {{0.25f, 0}, {0.5f, 0.5f}, {1, 0}},
                   {{0.5f, 1}, {0.50001f, 0}, {0.5002f, 1}}, {{0.5f, 0.5f}, {0.50004f, 0}, {0.5002f, 1}},
                   {{0.5002f, 1}, {0.50001f, 0}, {0.5f, 0}}, {{1, 0}, {0.5f, 1}, {0.5f, 0.5f}}}},
      // Negative values and signed zeros.
      {"signs", 0, {{{-0.0f, 0}, {0, -0.0f}, {-1.5f, 2}}, {{-0.0f, -0.0f}, {0, 0}, {-1.5f, 2}},
                    {{-1.5f, 2}, {3, -4}, {3, -4}}, {{0, 0}, {3, -4}, {3, -4}},
                    {{3, -4}, {3, -4}, {0, 0}}, {{0, 0}, {-1.5f, 2}, {-1.50001f, 2}}}},
      // Quad mode: first halves with their mate's corner 1.
      {"quads", 1, {{{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {0.25f, 0.75f}, {1, 0}}, {{1, 1}, {0, 1}, {0.25f, 0.75f}},
                    {{0, 1}, {0.25f, 0.75f}, {0, 0}}, {{0, 0}, {1, 1}, {0, 1}}, {{1, 0}, {1, 1}, {0, 0}}}},
  };
  core->set.out.uvOut = 1;
  core->set.out.uvOutPrecision = 4;
  core->Textures().Set_uvOutFormatStr();
  core->exportFileKind = 7;
  for (const Case& k : cases) {
    tag_DXF_DATA* c = chunk(6, verts, k.uv);
    core->set.out.quadFace = k.quads;
    if (k.quads) {
      // Faces 0 and 1 form one quad and faces 3 and 4 another; 2 and 5 stay triangles. That makes
      // 4 + 3 + 4 + 3 = 14 corners, against 18 in the other cases.
      Get_Connect(c->faces, 0)->quadMate = 2;
      Get_Connect(c->faces, 1)->quadPart = 2;
      Get_Connect(c->faces, 3)->quadMate = 5;
      Get_Connect(c->faces, 4)->quadPart = 2;
      c->quadCount = 2;
    }
    core->Textures().Alloc_vertexUVLists(c);
    tag_CORNER_TEXELS texels;
    // Returns 1 when corners were numbered, 0 when the chunk has no textured face and -1 when
    // memory runs out; the last two are checked below.
    ASSERT_EQ(core->Textures().Number_Corner_Texels(c, 7, &texels), 1) << k.name;
    const tag_CHUNK_EXTRA& x = Chunk_Extra(c);
    ASSERT_EQ(texels.count, x.uvListCount) << k.name;
    EXPECT_EQ(texels.groups, x.uvListGroups) << k.name;
    auto* list = static_cast<tag_VERTUV*>(x.uvList);
    auto** sorted = static_cast<tag_VERTUV**>(x.uvListSort);
    // A mismatch in the group counts above does not stop the test, so the loop runs to the smaller
    // count and stays inside both arrays.
    for (int g = 0; g < std::min(texels.groups, x.uvListGroups); ++g) {
      // The comparison is exact, without the tolerance: both ways must pick the same member of a
      // merged group to stand for it, or the written coordinates would differ.
      EXPECT_EQ(texels.distinct[g][0], sorted[g]->u) << k.name << " entry " << g;
      EXPECT_EQ(texels.distinct[g][1], sorted[g]->v) << k.name << " entry " << g;
    }
    for (int i = 0; i < texels.count; ++i) EXPECT_EQ(texels.corners[i].index, list[i].index) << k.name << " corner " << i;
    TTexturesPart::Free_Corner_Texels(&texels);
    core->Textures().Free_vertexUVLists(c);
  }
  // A chunk without textured faces has nothing to number; memory short says so.
  const float plain[6][3][2] = {};
  tag_DXF_DATA* bare = chunk(6, verts, plain);
  for (int i = 0; i < 6; ++i) Get_Connect(bare->faces, i)->uvFlag = 0;
  tag_CORNER_TEXELS none;
  EXPECT_EQ(core->Textures().Number_Corner_Texels(bare, 7, &none), 0);
  EXPECT_EQ(none.corners, nullptr);
  tag_DXF_DATA* c = chunk(6, verts, cases[0].uv);
  SetAllocFailure(1, 1);
  EXPECT_EQ(core->Textures().Number_Corner_Texels(c, 7, &none), -1);
  // Allocation is set back to normal before the test ends, so the failure does not reach later
  // allocations. A failed call must leave both pointers null, with nothing for the caller to free.
  SetAllocFailure(-1, 0);
  EXPECT_EQ(none.corners, nullptr);
  EXPECT_EQ(none.distinct, nullptr);
}

// NaN, infinity and values as small as 5e-7 of either sign become 0, each coordinate on its own;
// ordinary negative values such as -0.25 pass through.
TEST_F(UvListTest, TexelCleaning) {
  struct Case {
    float u, v, wantU, wantV;
  } const cases[] = {{NAN, 5e-7f, 0, 0}, {-0.25f, 1.0f, -0.25f, 1.0f}, {INFINITY, -2e-7f, 0, 0}};
  for (const Case& k : cases) {
    tag_FTEXEL t{k.u, k.v};
    core->Textures().Check_Texel_For_NAN(&t);
    EXPECT_EQ(t.u, k.wantU);
    EXPECT_EQ(t.v, k.wantV);
  }
}

// A single list goes through the model allocator: handed to a chunk it is
// freed with the chunk's lists, kept by its caller it is freed on its own
// (the address sanitizer reports any mismatch of the two).
TEST_F(UvListTest, SingleListSharesTheChunkListsAllocator) {
  EXPECT_EQ(core->Textures().Alloc_One_vertexUVList(0), nullptr);
  tag_VERTUV* kept = core->Textures().Alloc_One_vertexUVList(4);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept[3].index, 0);  // zero-filled
  core->Textures().Free_One_vertexUVList(kept);

  const int verts[1][3] = {{0, 1, 2}};
  const float uv[1][3][2] = {{{0, 0}, {1, 0}, {1, 1}}};
  tag_DXF_DATA* c = chunk(1, verts, uv);
  // The record stays valid after the chunk's lists are freed, which is why it can take a second
  // list at the end of the test.
  tag_CHUNK_EXTRA* side = core->Storage().Chunk_Extra_Set(c);
  ASSERT_NE(side, nullptr);
  side->uvList = core->Textures().Alloc_One_vertexUVList(6);
  side->uvListCount = 6;
  core->Textures().Free_vertexUVLists(c);
  EXPECT_EQ(Chunk_Extra(c).uvList, nullptr);
  side->uvList = core->Textures().Alloc_One_vertexUVList(6);  // left for the chunk's own release
}

// A layer has texels when one of its chunks keeps a textured face; one
// coordinate on every corner of an untextured layer is no mapping.
TEST_F(UvListTest, TexelFlagOfLayers) {
  const int verts[2][3] = {{0, 1, 2}, {3, 4, 5}};
  const float varied[2][3][2] = {{{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {0, 1}, {1, 1}}};
  const float uniform[2][3][2] = {{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}};
  // flagsKept tells whether the faces still count as textured afterwards. Uniform coordinates lose
  // their flag only on a layer without a texture name; with one, the same coordinates are kept.
  struct Case {
    const char* what;
    const float (*uv)[3][2];
    bool flagged, textureNamed, hasTexels, flagsKept;
  } const cases[] = {
      {"varied", varied, true, false, true, true},
      {"uniform", uniform, true, false, false, false},
      {"uniform on a textured layer", uniform, true, true, true, true},
      {"no flags", varied, false, false, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    my_strcpy(m->dxfCommon.currentLayerName, 80, k.what);
    tag_DXF_LAYER* layer = core->Layers().Find_Layer(1);
    ASSERT_NE(layer, nullptr);
    my_strcpy(layer->origLD.textureName, sizeof layer->origLD.textureName, k.textureNamed ? "wood.bmp" : "");
    tag_DXF_DATA* c = chunk(2, verts, k.uv);
    c->layer = layer;
    for (int i = 0; i < 2; ++i) Get_Connect(c->faces, i)->uvFlag = k.flagged ? 1 : 0;
    core->Textures().Set_TexelFlag_All_Layers();
    EXPECT_EQ(layer->hasTexels != 0, k.hasTexels);
    EXPECT_EQ(Get_Connect(c->faces, 1)->uvFlag != 0, k.flagsKept);
    // The call looks at the whole model, so each case's chunk is removed before the next one. The
    // list head may change with it and is taken from the return value.
    m->firstDXF = core->Storage().Free_One_DXF_Data(c, m->firstDXF);
  }
  // The coordinates kept are cleaned on the faces as one texel is.
  const float dirty[2][3][2] = {{{NAN, 5e-7f}, {1, 0}, {1, 1}}, {{-0.0f, 0}, {0, INFINITY}, {0.25f, -2e-7f}}};
  const float clean[2][3][2] = {{{0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {0, 0}, {0.25f, 0}}};
  tag_DXF_DATA* c = chunk(2, verts, dirty);
  c->layer = core->Layers().Find_Layer(1);
  for (int i = 0; i < 2; ++i) Get_Connect(c->faces, i)->uvFlag = 1;
  core->Textures().Set_TexelFlag_All_Layers();
  for (int i = 0; i < 2; ++i)
    for (int k = 0; k < 3; ++k)
      for (int a = 0; a < 2; ++a) {
        const float u = Face_Extra(c->faces, i).uv[k][a];
        // -0 compares equal to 0, so the sign bit is checked separately; -0.0f and -2e-7f must
        // both end as plain 0. The check also means the clean table can hold no negative values.
        EXPECT_TRUE(u == clean[i][k][a] && !std::signbit(u)) << i << " " << k << " " << a << " " << u;
      }
}
