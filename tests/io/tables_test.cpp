/*
 * Checks the format tables and the state derived from them: patterns and labels as the fixture
 * leaves them, the file kind and mode flags a chosen type yields, and the rows built for the open
 * and save lists. Most tests write a type or a list choice into the settings, call the setter that
 * derives from it, then read the result back from the same core. That core keeps its state between
 * steps, so the order inside a test matters. The last two tests compare the named constants and
 * the listings with the table rows.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/dialogs_part.h"
#include "formats/kit/output_settings.h"
#include "io/format_table.h"
#include "io/formattables.h"
#include "io/io_part.h"
#include "io/io_settings.h"
#include "model/mystring.h"
#include "io_fixture.h"

TEST_F(IoTest, TablesAfterConstruction) {
  // Patterns are indexed by file kind, typeLabels further down by type. Output types 8 and 9 both
  // have kind 5, so they share savePatterns[5].
  EXPECT_STREQ(core->Io().openPatterns[5], "*.3ds;*.asc;*.prj");
  EXPECT_STREQ(core->Io().savePatterns[5], "*.3ds");
  EXPECT_STREQ(core->Io().savePatterns[39], "");
  EXPECT_STREQ(core->Io().openPatterns[11], "*.bil;*.bin;*.dem;*.flt;*.hgt");
  EXPECT_STREQ(core->Io().attributePatterns[1], "*.lwo");
  // Compares the whole arrays, so the bytes behind each terminator must match too, not just the
  // strings.
  EXPECT_EQ(std::memcmp(core->Io().openPatterns, core->Io().defaultOpenPatterns, sizeof core->Io().openPatterns), 0);
  EXPECT_STREQ(File_Kind_Dialog_Name(47), "Goggle Earth");
  EXPECT_EQ(File_Kind_Dialog_Name(39), nullptr);
  // Labels: input types, a null, output types at 58 + t, a null, then the word lists.
  EXPECT_STREQ(core->Io().typeLabels[0], "DXF");
  EXPECT_STREQ(core->Io().typeLabels[26], "Viewpoint Scene");
  EXPECT_STREQ(core->Io().typeLabels[56], "GeoGratis Canada");
  EXPECT_EQ(core->Io().typeLabels[57], nullptr);
  // Output type 36 sits at 58 + 36 = 94, because input labels fill 0 to 56 and the null at 57 ends
  // them.
  EXPECT_STREQ(core->Io().typeLabels[58 + 36], "ZGL");
  EXPECT_STREQ(core->Io().typeLabels[58 + 48], "XAML");
  EXPECT_EQ(core->Io().typeLabels[107], nullptr);
  EXPECT_STREQ(core->Io().typeLabels[108], "um");
  EXPECT_STREQ(core->Io().typeLabels[156], "ntscf (60 fps)");
  EXPECT_EQ(core->Io().typeLabels[157], nullptr);
}

TEST_F(IoTest, TypeSelection) {
  struct In {
    // Only `type` is fed in, the rest is expected. Types 0 and 1 both give kind 0 and differ only
    // in dxfToDxf, so the kind alone does not identify a type.
    int type, kind, toDem, dxfToDxf, cloud;
  } ins[] = {{16, 13, 1, 0, 0}, {15, 13, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 0, 0, 0, 0}, {20, 17, 0, 2, 0},
             {29, 0, 0, 0, 1},  {44, 39, 1, 0, 0}, {14, 31, 0, 0, 0}, {8, 7, 0, 0, 0}, {26, 7, 0, 0, 0},
             {28, 7, 0, 0, 0},  {57, 7, 0, 0, 0},  {-1, 7, 0, 0, 0}};
  // All rows run on one core. Types 57 and -1 lie outside the labelled input types 0 to 56 and
  // expect kind 7, the kind already expected from type 8, so reordering the rows may change what
  // they show.
  for (const In& c : ins) {
    core->set.io.inputType = c.type;
    core->Set_importFlag();
    EXPECT_EQ(core->importFileKind, c.kind) << c.type;
    EXPECT_EQ(core->Io().toDemFlag, c.toDem) << c.type;
    EXPECT_EQ(core->currentModel->dxfToDxfMode, c.dxfToDxf) << c.type;
    EXPECT_EQ(core->currentModel->dxfPointCloud, c.cloud) << c.type;
  }
  struct Out {
    // limitClass goes by type, not by kind: types 4 and 5 share kind 2 but expect classes 3 and 4.
    int type, kind, imagine, ascii3ds, binTs, limitClass;
  } outs[] = {{1, 1, 1, 0, 0, 1},    {2, 1, 2, 0, 0, 2},    {3, 1, 0, 0, 0, 1},    {9, 5, 1, 1, 0, 10},
              {8, 5, 1, 0, 0, 10},   {10, 6, 1, 0, 1, 11},  {11, 6, 1, 0, 0, 11},  {4, 2, 1, 0, 0, 3},
              {5, 2, 1, 0, 0, 4},    {19, 15, 1, 0, 0, 14}, {20, 15, 1, 0, 0, 15}, {36, 29, 1, 0, 0, 25},
              {34, 29, 1, 0, 0, 25}, {40, 17, 1, 0, 0, 25}, {29, 17, 1, 0, 0, 25}, {49, 17, 1, 0, 0, 25},
              {47, 49, 1, 0, 0, 34}};
  for (const Out& c : outs) {
    core->set.out.outputType = c.type;
    // 9 is no row's expected version, so a row passes only if the calls below overwrite it, even
    // where 0 is expected.
    core->Io().imagineVersion = 9;
    core->Set_exportFlag();
    core->Set_maxIndexFlag();
    EXPECT_EQ(core->exportFileKind, c.kind) << c.type;
    EXPECT_EQ(core->Io().imagineVersion, c.imagine) << c.type;
    EXPECT_EQ(core->Io().ascii3ds, c.ascii3ds) << c.type;
    EXPECT_EQ(core->Io().binaryTrueSpace, c.binTs) << c.type;
    EXPECT_EQ(core->maxIndexFlag, c.limitClass) << c.type;
  }
}

TEST_F(IoTest, InputTypeList) {
  core->Io().Set_inTypeLabels();
  EXPECT_EQ(core->Io().inLabelCount, 50);
  EXPECT_STREQ(core->Io().inDisplayLabels[0], "3D Metafile (*.3dm;*.3dmf)");
  EXPECT_STREQ(core->Io().inDisplayLabels[1], "3D Studio (*.3ds;*.asc;*.prj)");
  EXPECT_STREQ(core->Io().inDisplayLabels[2], "ArcInfo ASCII Grid (*.asc)");
  EXPECT_STREQ(core->Io().inDisplayLabels[5], "Bitmap to 3D (*.bmp;*.gif;*.iff;*.jpg;*.jpeg;*.png;*.tga;*.tif)");
  // The slot after the last of the 50 rows is an empty string, which marks the end of the list.
  EXPECT_STREQ(core->Io().inDisplayLabels[50], "");
  EXPECT_EQ(core->Io().inTypeEnabled[32], 0);
  // Two lookups: inRowIndex turns the displayed row into a position in inComboTypes, and that
  // entry is the type number.
  EXPECT_EQ(core->Io().inComboTypes[core->Io().inRowIndex[13]], 0);  // row 13: DXF

  // Only never-listed types chosen: DXF alone.
  core->set.io.useImportList = 1;
  std::memset(core->Io().inTypeShown, 0, sizeof core->Io().inTypeShown);
  for (int t : {32, 50, 41, 33, 38}) core->Io().inTypeShown[t] = 1;
  core->Io().Set_inTypeLabels();
  EXPECT_EQ(core->Io().inLabelCount, 1);
  EXPECT_STREQ(core->Io().inDisplayLabels[0], "DXF (*.dxf)");
  // The fallback is also written back: the memset cleared this flag and the loop did not set it.
  EXPECT_EQ(core->Io().inTypeShown[0], 1);
}

TEST_F(IoTest, OutputTypeList) {
  // Changed before the list is built, since the label and filter texts take the pattern at that
  // moment; row 3 below must show it.
  my_strcpy(core->Io().savePatterns[5], sizeof core->Io().savePatterns[5], "*.3dx");
  core->Io().Set_outTypeLabels(0);
  EXPECT_EQ(core->Io().outLabelCount, 40);
  // Same kind as row 3, yet the changed pattern does not reach it: the ASCII type shows a pattern
  // of its own.
  EXPECT_STREQ(core->Io().outDisplayLabels[2], "3D Studio (ASCII) (*.asc)");
  // Each filter piece starts with its own bar, then label, bar, pattern.
  EXPECT_STREQ(core->Io().outTypeFilters[2], "|3D Studio (ASCII) (*.asc)|*.asc");
  EXPECT_STREQ(core->Io().outDisplayLabels[3], "3D Studio (Binary) (*.3dx)");
  EXPECT_EQ(core->Io().outComboTypes[39], 36);
  EXPECT_STREQ(core->Io().outTypeFilters[39], "|ZGL (*.zgl)|*.zgl");
  EXPECT_STREQ(core->Io().outTypeFilters[40], "");

  // An active DEM adds two rows (40 to 42), and the argument 1 adds one more (43).
  core->currentModel->demActive = 1;
  core->Io().Set_outTypeLabels(0);
  EXPECT_EQ(core->Io().outLabelCount, 42);
  core->Io().Set_outTypeLabels(1);
  EXPECT_EQ(core->Io().outLabelCount, 43);
  core->currentModel->demActive = 0;

  core->set.io.useExportList = 1;
  std::memset(core->Io().outTypeShown, 0, sizeof core->Io().outTypeShown);
  // With nothing chosen the list still gets one row, here type 2, and its shown flag is set as
  // well.
  core->Io().Set_outTypeLabels(0);
  EXPECT_EQ(core->Io().outLabelCount, 1);
  EXPECT_STREQ(core->Io().outDisplayLabels[0], "Imagine 2 (huge objects) (*.iob)");
  EXPECT_EQ(core->Io().outTypeShown[2], 1);
}

TEST_F(IoTest, NamedKindsAndTypesMatchTheTables) {
  const struct {
    int kind;
    const char* name;
  } kinds[] = {{kKindDxf, "DXF"}, {kKindStl, "StereoLithography"}, {kKindRwx, "RenderWare"}, {kKindXgl, "XGL"},
               {kKindTecplot, "Tecplot"}, {kKindGeoGratis, "GeoGratis Canada"}};
  for (const auto& k : kinds) EXPECT_STREQ(File_Kind_Dialog_Name(k.kind), k.name) << k.kind;
  const struct {
    int type, kind;
    const char* label;
  } ins[] = {{kInDxf, kKindDxf, "DXF"},
             {kInObj, kKindObj, "Wavefront"},
             {kInRwx, kKindRwx, "RenderWare"},
             {kInXgl, kKindXgl, "XGL, ZGL"},
             {kInTecplot, kKindTecplot, "Tecplot ASCII"},
             {kInGeoGratis, kKindGeoGratis, "GeoGratis Canada"}};
  // A type's label may differ from its kind's name: kKindXgl is "XGL", but the input type reads
  // "XGL, ZGL" and one of its output types is "ZGL".
  for (const auto& t : ins) {
    EXPECT_STREQ(core->Io().typeLabels[t.type], t.label) << t.type;
    EXPECT_EQ(Input_Type_Kind(t.type), t.kind) << t.type;
  }
  const struct {
    int type, kind;
    const char* label;
  } outs[] = {{kOutDxf, kKindDxf, "DXF"},
              {kOutStlAscii, kKindStl, "StereoLithography (ASCII)"},
              {kOutRwx, kKindRwx, "RenderWare"},
              {kOutZgl, kKindXgl, "ZGL"},
              {kOutXaml, kKindXaml, "XAML"}};
  for (const auto& t : outs) {
    EXPECT_STREQ(core->Io().typeLabels[58 + t.type], t.label) << t.type;
    EXPECT_EQ(Output_Type_Kind(t.type), t.kind) << t.type;
  }
  EXPECT_TRUE(Is_One_Of(kKindObj, {kKindStl, kKindObj}));
  // An empty list matches nothing.
  EXPECT_FALSE(Is_One_Of(kKindObj, {}));
}

// What the format table's listings promise: a type offered for reading has a
// reader, a type offered for writing has a writer, and the narrower
// memberships sit inside the batch's.
TEST_F(IoTest, FormatTableListingsHaveTheirReadersAndWriters) {
  // The listings are int arrays ended by a negative value. This one may hold types flagged
  // kNeverListed, which are not required to have a reader.
  for (const int* t = Input_Types_In_Open_Box(); *t >= 0; ++t)
    if (!(Input_Row(*t).flags & kNeverListed)) { EXPECT_NE(Reader_For_Kind(Input_Row(*t).kind), nullptr) << *t; }
  for (int t = 0; t < kInputTypes; ++t) {
    const unsigned flags = Input_Row(t).flags;
    if (flags & (kMultiOpenInput | kNoShowInput)) { EXPECT_TRUE(flags & kBatchInput) << t; }
  }
  for (const int* t = Batch_Output_Types(); *t >= 0; ++t) {
    EXPECT_NE(Writer_For_Kind(Output_Row(*t).kind), nullptr) << *t;
    // Batch output takes models only; the save box loop below makes no such demand.
    EXPECT_FALSE(Output_Row(*t).flags & kNotModelOutput) << *t;
  }
  for (const int* t = Output_Types_In_Save_Box(); *t >= 0; ++t)
    EXPECT_NE(Writer_For_Kind(Output_Row(*t).kind), nullptr) << *t;
  int rows = 0;
  for (const int* k = Extension_Dialog_Kinds(); *k >= 0; ++k, ++rows) EXPECT_NE(Kind_Row(*k).dialogName, nullptr);
  // One kind is left out: kind 39 has no dialog name, and each kind listed must have one.
  EXPECT_EQ(rows, kFileKinds - 1);
}
