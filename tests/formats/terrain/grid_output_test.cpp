/*
 * Checks what a height grid in memory turns into: its own counts, the counts after sampling, and
 * the edges, vertices and texture coordinates written from it. Most tests follow one path:
 * MakeGrid builds the grid, the region is narrowed, Step settles the write step, then a writer
 * fills a stream that is closed and read back. Step has to come after the last change to the
 * region, because the writers rely on the counts it leaves in TerrainFormats. Refusal of grids
 * with a single row or column is tested through the whole converter instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/conversion.h"
#include "formats/kit/output_settings.h"
#include "formats/kit/terrain_formats_part.h"
#include "grid_fixture.h"
#include "io/io_part.h"
#include "io/iotypes.h"
#include "textures/textures_part.h"

namespace {
// Height 0 for every cell, for tests in which only the grid's shape matters.
float Flat(int, int) { return 0; }
}  // namespace

TEST_F(GridTest, HeightsAndCountsFollowTheGridSize) {
  // Edges are those along rows, along columns and one diagonal per cell: 2 x 3 gives 4 + 3 + 2 =
  // 9, and each cell makes two faces, here 4. With a single row just the edges along it remain,
  // 29999 for 30000 points.
  struct Case {
    int rows, columns;
    int vertices, edges, faces;
  } cases[] = {{1, 1, 1, 0, 0}, {2, 3, 6, 9, 4}, {3, 2, 6, 9, 4},
               // one row of many: its cells, never a square of its length
               {1, 30000, 30000, 29999, 0}, {30000, 2, 60000, 119997, 59998}};
  for (const Case& c : cases) {
    tag_SANM_DATA* g = MakeGrid(c.rows, c.columns, 1, 1, Flat);
    ASSERT_NE(g->heights, nullptr);
    EXPECT_EQ(g->vertexCount, c.vertices);
    EXPECT_EQ(g->edgeCount, c.edges);
    EXPECT_EQ(g->faceCount, c.faces);
    EXPECT_EQ(g->side, c.columns);
    EXPECT_EQ(g->heightCount, int64_t(c.rows) * c.columns);
    // Each row takes 4 bytes per height plus one byte per column rounded up to a multiple of 16.
    // For 2 rows of 3 columns that is 2 x (12 + 16) = 56.
    EXPECT_EQ(TRwdem::Grid_Bytes(c.rows, c.columns), int64_t(c.rows) * (c.columns * 4 + (c.columns + 15) / 16 * 16));
    core->TerrainFormats().aka_Free_SANM_Data(g);
    EXPECT_EQ(g->heights, nullptr);
    EXPECT_EQ(g->proxyLayer, nullptr);
    EXPECT_EQ(core->currentModel->demActive, 0);
    // MakeGrid starts by freeing the model held before, so a pointer left here would lead it to a
    // chunk already released.
    core->currentModel->firstDXF = nullptr;  // the proxy chunk went with the record
  }
  // No cells, or more cells than one allocation holds: an error and no heights.
  for (auto [rows, columns] : {std::pair{0, 5}, std::pair{60000, 60000}}) {
    // Reset in each round, so that exactly one error is counted per bad size. 60000 x 60000 is 3.6
    // billion cells, more than a signed 32-bit count can hold.
    core->errorCount = 0;
    tag_SANM_DATA* g = core->currentModel->currentGrid;
    g->rows = rows;
    g->columns = columns;
    rwdem->Alloc_demHeights();
    EXPECT_EQ(g->heights, nullptr);
    EXPECT_EQ(core->errorCount, 1);
  }
}

TEST_F(GridTest, WriteStepSamplesTheRegionAndKeepsItsLastColumnAndRow) {
  // Columns come before rows here, the reverse of MakeGrid's arguments.
  struct Case {
    int columns, rows, west, step;
    int outColumns, lastStepX, writeStep;
    int64_t vertices, edges, faces;
  } cases[] = {
      {3, 2, 0, 1, 3, 1, 1, 6, 9, 4},
      {10, 10, 0, 4, 4, 1, 4, 16, 33, 18},  // columns 0, 4, 8, 9
      {10, 10, 0, 3, 4, 3, 3, 16, 33, 18},  // a picked 3: columns 0, 3, 6, 9
      {16, 12, 4, 5, 3, 1, 10, 9, 16, 8},   // a picked 5 over a third of 12 becomes 10
      {1, 1, 0, 2, 1, 2, 2, 1, 0, 0},
  };
  for (const Case& c : cases) {
    tag_SANM_DATA* g = MakeGrid(c.rows, c.columns, 1, 1, Flat);
    // Set before Step, which works out the samples from the region. West 4 of 16 columns leaves 4
    // to 15; at step 10 these are columns 4, 14 and 15, so 3 columns with a last step of 1.
    g->regionWest = c.west;
    Step(c.step);
    EXPECT_EQ(core->demWriteStep, c.writeStep) << c.columns << " " << c.step;
    if (c.writeStep != c.step) {
      EXPECT_EQ(core->demPickedStep, 10);  // the step kept is the one in use
    }
    EXPECT_EQ(core->TerrainFormats().demOutColumns, c.outColumns) << c.columns << " " << c.step;
    EXPECT_EQ(core->TerrainFormats().demLastStepX, c.lastStepX) << c.columns << " " << c.step;
    EXPECT_EQ(core->TerrainFormats().demOutVertexCount, c.vertices) << c.columns << " " << c.step;
    EXPECT_EQ(core->TerrainFormats().demOutEdgeCount, c.edges) << c.columns << " " << c.step;
    EXPECT_EQ(core->TerrainFormats().demOutFaceCount, c.faces) << c.columns << " " << c.step;
    core->TerrainFormats().aka_Free_SANM_Data(g);
    core->currentModel->firstDXF = nullptr;
  }
}

TEST_F(GridTest, EdgesRunRowByRowWithColumnEdgesAndDiagonals) {
  MakeGrid(2, 3, 1, 1, Flat);
  Step(1);
  core->exportFileKind = 4;
  uint64_t stream = core->Io().MyFile_OpenWrite(Out("edges.bin").c_str());
  ASSERT_TRUE(stream);
  core->TerrainFormats().aka_Write_Edges_From_DEM(stream);
  core->Io().MyFileClose(stream);
  const std::string bytes = Slurp(Out("edges.bin"));
  // Nine edges of two 4-byte vertex numbers each, 72 bytes in all.
  ASSERT_EQ(bytes.size(), 9u * 8);
  std::vector<std::pair<int, int>> edges;
  // Puts a big-endian number together. The casts to uint8_t keep bytes of 0x80 and above from
  // being extended with their sign.
  auto be32 = [&](size_t at) {
    return int(uint8_t(bytes[at])) << 24 | int(uint8_t(bytes[at + 1])) << 16 | int(uint8_t(bytes[at + 2])) << 8 |
           int(uint8_t(bytes[at + 3]));
  };
  for (size_t i = 0; i < bytes.size(); i += 8) edges.emplace_back(be32(i), be32(i + 4));
  // Vertices are numbered row by row, 0 to 2 and then 3 to 5. The first row's own edges come
  // first, then the column edges alternating with diagonals such as 3 to 1, and the last row's
  // edges close the list.
  EXPECT_EQ(edges, (std::vector<std::pair<int, int>>{
                       {0, 1}, {1, 2}, {0, 3}, {3, 1}, {1, 4}, {4, 2}, {2, 5}, {3, 4}, {4, 5}}));
}

TEST_F(GridTest, VerticesAndTextureCoordinatesFollowTheSampledCells) {
  // Region columns 4..9 and rows 2..7 of a 10 x 10 grid at step 2: the last
  // step is 1, so columns 4, 6, 8, 9 and rows 2, 4, 6, 7 are written.
  tag_SANM_DATA* g = MakeGrid(10, 10, 1.5, 2, [](int r, int c) { return float(r * 100 + c); });
  // East is left at 9 by MakeGrid. The height function, row x 100 + column, lets each written line
  // tell which cell it came from.
  g->regionWest = 4;
  g->regionSouth = 2;
  g->regionNorth = 7;
  my_strcpy(g->proxyLayer->origLD.textureName, sizeof g->proxyLayer->origLD.textureName, "rock");
  core->set.out.uvOut = 1;
  core->Io().Set_vertOutFormatStr();
  core->Textures().Set_uvOutFormatStr();
  Step(2);
  core->exportFileKind = 7;
  uint64_t stream = core->Io().MyFile_OpenWrite(Out("v.obj").c_str());
  ASSERT_TRUE(stream);
  core->TerrainFormats().aka_Write_Vertexs_From_DEM(stream);
  core->TerrainFormats().aka_Write_UVs_From_DEM(stream);
  core->Io().MyFileClose(stream);
  EXPECT_EQ(core->errorCount, 0);
  const std::string text = Slurp(Out("v.obj"));
  // x, height, -y of output (column 1, row 0) = grid (6, 2); the last row and column 9, 7.
  EXPECT_EQ(text.find("v 6.0 204.0 -4.0\r\nv 9.0 206.0 -4.0\r\n"), 0u) << text;
  // Cell (9, 7) gives x = 9 x 1.5 = 13.5, height 709 and -y = -(7 x 2) = -14. Four columns by four
  // rows make the 16 vertices.
  EXPECT_NE(text.find("v 13.5 709.0 -14.0\r\n# 16 vertices\r\n"), std::string::npos) << text;
  // u = column / (columns - 1), v = row / (rows - 1).
  EXPECT_NE(text.find("vt 0.4444 0.2222\r\nvt 0.6667 0.2222\r\n"), std::string::npos) << text;
  // The divisors belong to the whole grid, not the region: u = 9 / 9 = 1 but v = 7 / 9 = 0.7778,
  // so a cut region keeps its place on the texture.
  EXPECT_NE(text.find("vt 1.0 0.7778\r\n"), std::string::npos) << text;
}

// A grid of one row written as STL, OBJ or 3DS gave a file with no face,
// exit 0: its heights were nowhere. Formats that write a grid's edges keep
// them; a region of two rows writes faces.
TEST_F(GridTest, AGridOfOneRowIsRefusedByWritersOfFacesOnly) {
  std::string row = "ncols 5\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 10\n1 2 3 4 5\n";
  std::string totals, error;
  const std::string one = Write("one.asc", row), column = Write("column.asc", "ncols 1\nnrows 3\nxllcorner 0\n"
                                                                            "yllcorner 0\ncellsize 10\n1\n2\n3\n");
  struct Case {
    const std::string* input;
    int type;
    const char* name;
    bool written;
  } cases[] = {
      {&one, kOutStlAscii, "one.stl", false}, {&column, kOutObj, "column.obj", false},
      {&one, kOut3ds, "one.3ds", false},      {&one, kOutSculpt, "one.scene", true},
      {&one, kOutXyz, "one.xyz", true},       {&one, kOutArcInfoGrid, "back.asc", true},
  };
  for (const Case& c : cases) {
    // Captured anew for each case, so a refusal text cannot be credited to the wrong writer.
    testing::internal::CaptureStderr();
    const int rc = Vexa_Convert(*core, c.input->c_str(), Out(c.name).c_str(), c.type, &totals, &error, kInArcInfoGrid);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(rc == 0, c.written) << c.name << ": " << error;
    // A refused conversion must leave no output file behind, not even an empty one.
    EXPECT_EQ(std::filesystem::exists(Out(c.name)), c.written) << c.name;
    if (!c.written) {
      EXPECT_NE(said.find("has a single row or column: a mesh of it has no face"), std::string::npos)
          << c.name << ": " << said;
    }
  }
  row.insert(row.find("1 2"), "6 7 8 9 10\n");
  // The header has to agree with the row inserted above. The 2 x 5 grid now has four cells, and
  // the STL writer has faces to write.
  row.replace(row.find("nrows 1"), 7, "nrows 2");
  EXPECT_EQ(Vexa_Convert(*core, Write("two.asc", row).c_str(), Out("two.stl").c_str(), kOutStlAscii, &totals, &error,
                         kInArcInfoGrid),
            0)
      << error;
}

TEST_F(GridTest, AStaleWriteStepWritesNothingAndCountsAnError) {
  tag_SANM_DATA* g = MakeGrid(4, 4, 1, 1, Flat);
  Step(1);
  // The step was settled for columns 0 to 3, and the region now ends at 1. The writer must notice
  // the mismatch and write nothing rather than a mesh whose counts are wrong.
  g->regionEast = 1;  // the region changed after the step was settled
  core->exportFileKind = 7;
  uint64_t stream = core->Io().MyFile_OpenWrite(Out("v.obj").c_str());
  ASSERT_TRUE(stream);
  core->TerrainFormats().aka_Write_Vertexs_From_DEM(stream);
  core->Io().MyFileClose(stream);
  EXPECT_EQ(Slurp(Out("v.obj")), "");
  EXPECT_EQ(core->errorCount, 1);
}
