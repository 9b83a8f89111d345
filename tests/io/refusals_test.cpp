// What a refused read tells and counts, reader by reader: every box it
// shows (title and text) and the error count it leaves, with each reader
// called the way the read dispatch calls it.
#include <gtest/gtest.h>

#include <string>

#include "app/vexabase.h"
#include "io/iotypes.h"
#include "model/mystring.h"
#include "support/core_file_test.h"

namespace {
class RefusalTest : public CoreFileTest {};

// Four bytes, most significant first.
std::string Big_Endian32(uint32_t n) {
  return {char(n >> 24), char(n >> 16 & 0xff), char(n >> 8 & 0xff), char(n & 0xff)};
}
}  // namespace

TEST_F(RefusalTest, EachReaderTellsAndCountsItsRefusal) {
  const std::string stkHead = "# AGI 3D Model file\n";
  const std::string stkData = stkHead + "Component B\nEndComponent\nComponent A\nPolygonMesh\nNumVerts 3\nData\n0 0 0\n";
  std::string stkChain = stkHead + "Component L0\nRoot\n";
  for (int i = 1; i < 200; ++i)
    stkChain += "Refer\nComponent L" + std::to_string(i) + "\nEndRefer\nEndComponent\nComponent L" + std::to_string(i) + "\n";
  stkChain += "EndComponent\n";
  // Each group places the one before ten times: 10^8 nodes to walk.
  std::string vrmlUses = "#VRML V2.0 utf8\nDEF A0 Shape { geometry Box { } }\n";
  for (int k = 1; k <= 8; ++k) {
    vrmlUses += "DEF A" + std::to_string(k) + " Group { children [";
    for (int i = 0; i < 10; ++i) vrmlUses += " USE A" + std::to_string(k - 1);
    vrmlUses += " ] }\n";
  }
  const std::string rbs = "\"Reality_Database\"\"B\"II";
  const std::string field = "1       ";
  const std::string xglTriangle = "<F><FV1><PREF>0</PREF></FV1><FV2><PREF>1</PREF></FV2><FV3><PREF>0</PREF></FV3></F>";
  struct Case {
    const char* name;  // in the scratch folder; empty: no path
    int kind;
    std::string bytes;
    std::string said;  // "title: text" a box, each ended by "\n"; "@" is the file's path
    int errors;
  };
  const Case cases[] = {
      {"face.rwx", kKindRwx, "ModelBegin\nTriangle 1 2 3\nModelEnd\n", "RWX Error: Line: 2\nFace outside any clump\n", 1},
      {"cut.scene", kKindSculpt, std::string("FORM\0\0\0\x10SC3DVERT", 16) + Big_Endian32(256),
       "Read Sculpt File: The file is cut short: a chunk runs past its end.\n", 1},
      {"layer.lp", kKindLightscape, "\nLightscape Prep (V5)\nLightscape Layer Table (V1)\nLayer:\nTable End\n",
       "Reading Lightscape File: Lightscape: a layer of the layer table has no name.\n", 1},
      {"stray.3dmf", kKind3dmf, "3DMetafile ( 1 5 Normal toc> )\n) Container ( )\n",
       "Read 3D Metafile: A 3D Metafile object is closed that was never opened.\nNothing was read.\n", 1},
      {"data.mdl", kKindStk, stkData, "Reading Satellite Tool Kit File: The file ends inside a Data block.\n", 1},
      {"self.mdl", kKindStk, stkHead + "Component A\nRoot\nRefer\nComponent A\nEndRefer\nEndComponent\n",
       "Reading Satellite Tool Kit File: Component A refers to itself.\n", 1},
      {"deep.mdl", kKindStk, stkChain,
       "Reading Satellite Tool Kit File: Components refer to components more than 64 levels deep.\n", 1},
      {"head.rbs", kKindRealiMation, rbs + Big_Endian32(1812),
       "Read RealiMation: RealiMation: the file ends inside its header.\n", 1},
      {"version.rbs", kKindRealiMation, rbs + std::string(12, '\0'), "Read RealiMation: This version is not read\n", 1},
      {"uses.wrl", kKindVrml, vrmlUses, "VRML Error: Line: 2\nUSE copies make too many nodes; the world is not read\n", 1},
      // IDs far apart are names, not a table's size: the face naming IDs that
      // are not there is left out, and said.
      {"points.xgl", kKindXgl,
       "<WORLD><MESH><P ID=\"-2147483648\">0,0,0</P><P ID=\"2147483647\">1,0,0</P>" + xglTriangle + "</MESH></WORLD>",
       "Read XGL File: A face, line or point names a point that is not there; it was left out.\n", 0},
      {"deep.xgl", kKindXgl, [&] {
         std::string deep = "<WORLD>";
         for (int i = 0; i < 1200; ++i) deep += "<OBJECT>";
         return deep + "<MESH><P ID=\"0\">0,0,0</P><P ID=\"1\">1,0,0</P>" + xglTriangle + "</MESH>";
       }(),
       "XGL File Read Aborted: The objects of this XGL document are nested too deeply to be read.\n", 1},
      {"nogrid.bdf", kKindNastran, "CTRIA3  " + field + field + field + "2       3       \n",
       "Reading NASTRAN File: @\nThe file holds no GRID cards.\n", 1},
      // Kinds that are written only: told, and the read fails for want of anything read.
      {"in.x", kKindDirectX, "xof 0303txt 0032\n", "Read DirectX File: Not currently supported.\n", 0},
      {"in.xsi", kKindXsi, "xsi 0350txt 0032\n", "Read XSI File: Not currently supported.\n", 0},
      {"in.xaml", kKindXaml, "<Page/>\n", "Reading XAML files: Not currently supported.\n", 0},
      {"in.x3d", kKindX3d, "<X3D/>\n", "Reading X3D files: Not currently supported.\n", 0},
      {"in.iv", kKindOpenInventor, "#Inventor V2.0 ascii\n", "Reading Open Inventor files: Not currently supported.\n", 0},
      {"in.xml", kKindKerkythea, "<Root/>\n", "Read Kerkythea File: Not currently supported.\n", 0},
      {"", kKindXsi, "", "", 0},
  };
  core->quietMode = 0;  // the boxes go to the fake window side
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = *c.name ? Write(c.name, c.bytes) : "";
    std::string said = c.said;
    if (const size_t at = said.find('@'); at != std::string::npos) said.replace(at, 1, path);
    core->Free_Object_Data_Memory();
    core->errorCount = 0;
    ui.messages.clear();
    my_strcpy(core->inputPath, sizeof core->inputPath, path.c_str());
    Reader_For_Kind(c.kind)(*core, path.c_str());
    std::string boxes;
    for (const FakeMessage& box : ui.messages) boxes += box.title + ": " + box.text + "\n";
    EXPECT_EQ(boxes, said);
    EXPECT_EQ(core->errorCount, c.errors);
  }
}
