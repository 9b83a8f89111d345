// The material library names each texture as the texture output rules give it.
#include <string>

#include "formats/kit/output_settings.h"
#include "formats/mesh/rwwft.h"
#include "mesh_fixture.h"
#include "model/mystring.h"

TEST_F(MeshTest, MtlTextureNameFollowsTheTextureOutputRules) {
  Write("in.mtl", "newmtl wood\nKd 0.25 0.5 0.75\nmap_Kd grain.png\n");
  Write("grain.png", "x");
  const std::string obj = "mtllib in.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nusemtl wood\nf 1/1 2/2 3/3\n";
  const std::string maps = (dir / "maps").string() + "/";
  struct Case {
    int companion, withPath;
    std::string expected;
  } cases[] = {
      {0, 0, "grain.png"},
      // Named from the output's folder.
      {0, 1, "maps/grain.png"},
      // A companion file names the folder below the output's and a JPEG picture.
      {1, 1, "maps/grain.jpg"},
  };
  for (const Case& c : cases) {
    Clear();
    rwwft->Read_WFT_File(Write("in.obj", obj).c_str());
    tag_DXF_LAYER* wood = LayerNamed("wood");
    ASSERT_NE(wood, nullptr);
    my_strcpy(wood->origLD.textureDir, sizeof wood->origLD.textureDir, maps.c_str());
    core->set.out.outputType = 12;
    core->set.out.texturePathOut = c.withPath;
    Mesh_CompanionSave(*core) = c.companion;
    rwwft->Write_WFT_File((dir / "out.obj").string().c_str(), core->currentModel->firstDXF);
    Mesh_CompanionSave(*core) = 0;
    const std::string mtl = Slurp((dir / "out.mtl").string());
    EXPECT_NE(mtl.find("  map_Kd " + c.expected + "\r\n"), std::string::npos) << mtl;
  }
}

// A "usemtl" line and the "newmtl" line of its material may differ in the
// blanks around the name; they still meet, and meet again after a round trip.
TEST_F(MeshTest, MaterialNamesMeetWhateverBlanksSurroundThem) {
  Write("blanks.mtl", "newmtl  Plain Wood \nKd 1 0 0\nnewmtl Iron\nKd 0 0 1\n");
  const std::string obj = "mtllib blanks.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                          "usemtl Plain Wood   \nf 1 2 3\nusemtl Iron \nf 1 3 4\n";
  struct Case {
    const char* layer;
    float red, blue;
  } cases[] = {{"Plain_Wood", 1, 0}, {"Iron", 0, 1}};
  rwwft->Read_WFT_File(Write("blanks.obj", obj).c_str());
  const std::string out = (dir / "again.obj").string();
  core->set.out.outputType = 12;
  rwwft->Write_WFT_File(out.c_str(), core->currentModel->firstDXF);
  for (int pass = 0; pass < 2; ++pass) {
    for (const Case& c : cases) {
      tag_DXF_LAYER* l = LayerNamed(c.layer);
      ASSERT_NE(l, nullptr) << c.layer << " pass " << pass;
      EXPECT_EQ(l->origLD.diffuseRGB[0], c.red) << c.layer << " pass " << pass;
      EXPECT_EQ(l->origLD.diffuseRGB[2], c.blue) << c.layer << " pass " << pass;
    }
    Clear();
    rwwft->Read_WFT_File(out.c_str());
  }
}
