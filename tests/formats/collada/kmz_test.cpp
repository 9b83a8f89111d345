#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/conversion.h"
#include "dae_fixture.h"
#include "formats/collada/collada_settings.h"
#include "formats/kit/output_settings.h"
#include "io/iotypes.h"
#include "io/read_budget.h"
#include "model/paged.h"
#include "support/zip_entries.h"

namespace {
using Entries = Zip_Entries;

void Zip(const std::string& path, const Entries& entries) { ASSERT_TRUE(Zip_Archive(path, entries)); }

const char kKml[] =
    "<?xml version=\"1.0\"?><kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document><Folder><name>Town</name>"
    "<description>two\nlines</description><LookAt><heading>30</heading></LookAt><!-- <Folder> -->"
    "<Placemark><name>House</name><Model><altitudeMode>absolute</altitudeMode><Location><latitude>47.5</latitude>"
    "<longitude>-122.25</longitude><altitude>10</altitude></Location><Orientation><heading>90</heading>"
    "</Orientation><Scale><x>2</x><y>2</y><z>2</z></Scale><Link><href>models/house.dae</href></Link></Model>"
    "</Placemark></Folder></Document></kml>";

// What a JPEG file starts with, and a little more.
const char kJpegStart[] = "\xFF\xD8\xFF\xE0JPEGBYTES";

std::string House() {
  return DaeTest::Doc(
      "<library_effects><effect id=\"fx\"><profile_COMMON><newparam sid=\"s\"><surface type=\"2D\"><init_from>i"
      "</init_from></surface></newparam><newparam sid=\"x\"><sampler2D><source>s</source></sampler2D></newparam>"
      "<technique sid=\"c\"><lambert><diffuse><texture texture=\"x\" texcoord=\"u\"/></diffuse></lambert>"
      "</technique></profile_COMMON></effect></library_effects><library_images><image id=\"i\"><init_from>"
      "../images/wall.jpg</init_from></image></library_images><library_materials><material id=\"m\">"
      "<instance_effect url=\"#fx\"/></material></library_materials><library_geometries>" +
          DaeGeometry("house", "0 0 0 1 0 0 0 1 0", 3,
                      "<triangles count=\"1\" material=\"m\"><input semantic=\"VERTEX\" source=\"#house-vtx\" "
                      "offset=\"0\"/><input semantic=\"TEXCOORD\" source=\"#uv\" offset=\"1\"/><p>0 0 1 1 2 1</p>"
                      "</triangles>") +
          "</library_geometries>",
      "Z_UP");
}

std::string With_Uv(std::string doc) {
  doc.insert(doc.find("<vertices"), "<source id=\"uv\"><float_array count=\"4\">0 0 1 1</float_array>"
                                    "<technique_common><accessor count=\"2\" stride=\"2\"/></technique_common></source>");
  return doc;
}

class KmzTest : public DaeTest {
 protected:
  std::string Archive(const Entries& entries, const char* name = "t.kmz") {
    const std::string path = (dir / name).string();
    Zip(path, entries);
    return path;
  }
};
}  // namespace

TEST_F(KmzTest, ReadsPlacementModelAndPicturesFromTheArchive) {
  const std::string path =
      Archive({{"doc.kml", kKml}, {"models/house.dae", With_Uv(House())}, {"images/wall.jpg", kJpegStart},
               {"images/note.png", "not a picture"}, {"readme.txt", "x"}, {"../evil.png", "x"}, {"/abs.png", "x"},
               {"a\\..\\..\\b.png", "x"}});
  rwkmz->Read_KMZ_File(path.c_str());
  EXPECT_EQ(core->errorCount, 0);
  ASSERT_NE(m->firstDXF, nullptr);
  const tag_GOOGLE_EARTH_DATA& ge = m->googleEarth;
  EXPECT_STREQ(ge.FolderName.c_str(), "Town");
  EXPECT_STREQ(ge.FolderDescription.c_str(), "twolines");
  EXPECT_DOUBLE_EQ(ge.LookAtHeading, 30);
  EXPECT_STREQ(ge.PlacemarkName.c_str(), "House");
  EXPECT_DOUBLE_EQ(ge.ModelLatitude, 47.5);
  EXPECT_DOUBLE_EQ(ge.ModelLongitude, -122.25);
  EXPECT_EQ(ge.ModelAltitudeMode, 2);
  EXPECT_STREQ(ge.ModelsFolderName, "models");
  EXPECT_EQ(ge.UseModelsFolder, 1);
  EXPECT_EQ(ge.UseImagesFolder, 0);
  ASSERT_EQ(m->embeddedImages.GetCount(), 1);  // no .txt, no escaping names, no picture that is none
  auto* image = static_cast<tag_EMBEDDED_IMAGE_FILE*>(m->embeddedImages.GetItem(0));
  EXPECT_STREQ(image->baseName, "wall");
  EXPECT_EQ(image->dataSize, int(std::strlen(kJpegStart)));
  tag_DXF_LAYER* l = m->firstLayer;
  EXPECT_STREQ(l->origLD.textureDir, "c:\\vexa_embedded_file\\");
  EXPECT_STREQ(l->origLD.textureName, "wall");
}

// A gallery KMZ's model names its pictures as they were where it was made
// (../files/CU-Stairs.jpg), and its doc.kml maps those names to the
// archive's files (a KML ResourceMap: targetHref the archive's file,
// sourceHref the model's name). The reader took the model's names only: the
// OBJ named pictures in neither the archive nor the output, and Images-out/
// stayed empty. An alias counts when the archive holds its picture.
TEST_F(KmzTest, PicturesBehindAResourceMapAliasAreNotLost) {
  std::string model = With_Uv(House());
  model.replace(model.find("../images/wall.jpg"), 18, "../files/CU-Stairs.jpg");
  auto kml = [](const std::string& source, const std::string& target) {
    return "<?xml version=\"1.0\"?><kml xmlns=\"http://www.opengis.net/kml/2.2\"><Placemark><Model><Link><href>"
           "geometry/model.dae</href></Link><ResourceMap><Alias><targetHref>" +
           target + "</targetHref><sourceHref>" + source +
           "</sourceHref></Alias></ResourceMap></Model></Placemark></kml>";
  };
  struct Case {
    const char* what;
    std::string source, target;
    const char* picture;  // what the OBJ's material names
  } cases[] = {
      {"the model's name", "../files/CU-Stairs.jpg", "../photos/bh-flowers.jpg", "Images-out/bh-flowers.jpg"},
      {"its file name, in another case and folder", "files\\cu-stairs.JPG", " ../photos/bh-flowers.jpg\n",
       "Images-out/bh-flowers.jpg"},
      {"a target the archive does not hold", "../files/CU-Stairs.jpg", "../photos/gone.jpg", "CU-Stairs.jpg"},
      {"another picture's alias", "../files/other.jpg", "../photos/bh-flowers.jpg", "CU-Stairs.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string in = Archive({{"doc.kml", kml(c.source, c.target)},
                                    {"geometry/model.dae", model},
                                    {"photos/bh-flowers.jpg", kJpegStart}});
    std::filesystem::remove_all(dir / "out");
    std::filesystem::create_directories(dir / "out");
    core->set.out.uvOut = 1;
    std::string error;
    ASSERT_EQ(Vexa_Convert(*core, in.c_str(), (dir / "out/out.obj").string().c_str(), kOutObj, nullptr, &error), 0)
        << error;
    const std::string mtl = Slurp((dir / "out/out.mtl").string());
    EXPECT_NE(mtl.find(std::string("map_Kd ") + c.picture), std::string::npos) << mtl;
    EXPECT_EQ(std::filesystem::exists(dir / "out" / c.picture), std::string(c.picture).find('/') != std::string::npos);
  }
}

// Aliases whose target lies outside the archive (a climb above its top, an
// absolute path, a file or web address) left their pictures out unsaid.
// Nothing outside the archive is opened still; the read says which pictures
// were left out, and why, once.
TEST_F(KmzTest, PicturesAliasedOutsideTheArchiveAreSaidLeftOut) {
  std::string model = With_Uv(House());
  model.replace(model.find("../images/wall.jpg"), 18, "../files/wall.jpg");
  const std::string said = "1 picture could not be found or read and was left out: ";
  for (const char* target : {"../../../etc/passwd", "/etc/passwd", "file:///etc/wall.jpg", "http://example.com/wall.jpg",
                             "c:\\photos\\wall.jpg", "../photos/gone.jpg"}) {
    SCOPED_TRACE(target);
    const bool outside = std::string(target) != "../photos/gone.jpg";  // from geometry/, still inside
    const std::string kml = std::string("<kml><Placemark><Model><Link><href>geometry/model.dae</href></Link>"
                                        "<ResourceMap><Alias><targetHref>") +
                            target + "</targetHref><sourceHref>../files/wall.jpg</sourceHref></Alias>"
                                     "</ResourceMap></Model></Placemark></kml>";
    const std::string path =
        Archive({{"doc.kml", kml}, {"geometry/model.dae", model}, {"photos/flowers.jpg", kJpegStart}});
    std::string error;
    ASSERT_EQ(Vexa_Convert(*core, path.c_str(), "-", 0, nullptr, &error), 0) << error;
    ASSERT_NE(m->firstDXF, nullptr);
    EXPECT_EQ(std::string(core->quietMessage),
              said + (outside ? std::string("../files/wall.jpg (the archive's map names a file outside the archive: ") +
                                    target + ")."
                              : std::string("wall.jpg (not held in the file).")));
    EXPECT_STREQ(m->firstLayer->origLD.textureName, "wall");
  }
}

// A picture a model names that is not there (an OBJ's map_Kd that is
// absent; a KMZ picture its map aliases to "%2e%2e/...", one whose entry
// would lead out of the archive, one named by 80 KB of text or with a
// control character) was left out without a word. The read says once which
// pictures were left out and why.
TEST_F(KmzTest, PicturesAModelNamesThatAreNotThereAreSaidOnce) {
  auto named = [](const std::string& picture) {
    std::string model = With_Uv(House());
    model.replace(model.find("../images/wall.jpg"), 18, picture);
    return model;
  };
  auto aliased = [](const std::string& target) {
    return "<kml><Placemark><Model><Link><href>model.dae</href></Link><ResourceMap><Alias><targetHref>" + target +
           "</targetHref><sourceHref>wall.jpg</sourceHref></Alias></ResourceMap></Model></Placemark></kml>";
  };
  const std::string obj = (dir / "box.obj").string();
  ASSERT_TRUE(Write_File(dir / "box.obj", "mtllib box.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n"
                                          "usemtl skin\nf 1/1 2/2 3/3\nf 3/3 2/2 1/1\n"));
  ASSERT_TRUE(Write_File(dir / "box.mtl", "newmtl skin\nKd 1 1 1\nmap_Kd absent.png\n"));
  const std::string longName(80 * 1024, 'w');
  const struct {
    const char* what;
    std::string path, said;
  } cases[] = {
      {"an OBJ's absent map_Kd", obj, (dir / "absent.png").string() + " (not found)"},
      {"an alias to %2e%2e",
       Archive({{"doc.kml", aliased("%2e%2e/wall.jpg")}, {"model.dae", named("wall.jpg")}}, "alias.kmz"),
       "wall.jpg (not held in the file)"},
      {"an entry leading out of the archive",
       Archive({{"model.dae", named("../wall.jpg")}, {"../wall.jpg", kJpegStart}}, "slip.kmz"),
       "wall.jpg (not held in the file)"},
      {"80 KB of name", Archive({{"model.dae", named(longName + ".jpg")}}, "long.kmz"), longName.substr(0, 160) + "... (its name is too long)"},
      {"a control character", Archive({{"model.dae", named("wa\x01ll.jpg")}, {"wall.jpg", kJpegStart}}, "ctl.kmz"),
       "wa?ll.jpg (not held in the file)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    core->set.out.uvOut = 1;
    std::string error;
    ASSERT_EQ(Vexa_Convert(*core, c.path.c_str(), "-", 0, nullptr, &error), 0) << error;
    ASSERT_NE(m->firstDXF, nullptr);
    EXPECT_EQ(std::string(core->quietMessage), "1 picture could not be found or read and was left out: " + c.said + ".");
  }
}

TEST_F(KmzTest, InputFactorsPlaceTheModel) {
  core->set.collada.kmzInputModelFactors = 1;
  core->set.collada.kmzInputModelFactorsMsg = 0;
  struct Case {
    const char* model;
    double x, y, z;  // where (1, 0, 0) lands
  } cases[] = {
      {"<Orientation><heading>90</heading></Orientation>", 0, -1, 0},
      {"<Orientation><heading>450</heading></Orientation>", 0, -1, 0},
      {"<Location><altitude>10</altitude></Location><Scale><x>2</x><y>2</y><z>2</z></Scale>", 2, 0, 10},
  };
  for (const Case& c : cases) {
    core->Free_Object_Data_Memory();
    m->googleEarth = tag_GOOGLE_EARTH_DATA{};
    const std::string kml = std::string("<kml><Folder><Placemark><Model>") + c.model +
                            "<Link><href>m.dae</href></Link></Model></Placemark></Folder></kml>";
    rwkmz->Read_KMZ_File(Archive({{"doc.kml", kml}, {"m.dae", House()}}).c_str());
    ASSERT_NE(m->firstDXF, nullptr) << c.model;
    bool found = false;
    for (int i = 0; i < m->firstDXF->vertexCount; ++i) {
      tag_FVECTOR* p = Get_Vertex(m->firstDXF->vertexs, i);
      found = found || (std::fabs(p->x - c.x) < 1e-9 && std::fabs(p->y - c.y) < 1e-9 && std::fabs(p->z - c.z) < 1e-9);
    }
    EXPECT_TRUE(found) << c.model;
  }
  // A quiet run, which asks nothing, says that it applied them.
  const std::string turned = Archive({{"doc.kml", "<kml><Placemark><Model><Orientation><heading>90</heading>"
                                                  "</Orientation><Link><href>m.dae</href></Link></Model></Placemark></kml>"},
                                      {"m.dae", House()}},
                                     "turned.kmz");
  std::string error;
  testing::internal::CaptureStderr();
  const int status = Vexa_Convert(*core, turned.c_str(), "-", 0, nullptr, &error);
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_EQ(status, 0) << error;
  EXPECT_NE(said.find("scaled by the KMZ file's altitude, rotations and scale factors"), std::string::npos) << said;
}

// A Placemark outside a Folder lost its whole placement without a word: the
// first Placemark's Model is taken wherever KML puts it, and one more is said.
TEST_F(KmzTest, APlacemarkIsTakenWhereverTheKmlPutsIt) {
  auto placemark = [](const char* name, int latitude) {
    return std::string("<Placemark><name>") + name + "</name><Model><Location><latitude>" + std::to_string(latitude) +
           "</latitude><longitude>10</longitude><altitude>10</altitude></Location><Orientation><heading>90"
           "</heading></Orientation><Scale><x>2</x><y>3</y><z>4</z></Scale><Link><href>m.dae</href></Link></Model>"
           "</Placemark>";
  };
  const std::string m1 = placemark("m", 50), m2 = placemark("n", 60);
  const std::string look = "<LookAt><heading>30</heading></LookAt>";
  const struct {
    const char* what;
    std::string body;  // inside <kml>
    const char* folder;  // the view's folder name
    bool more;           // a second placement is said
  } layouts[] = {
      {"under kml", look + m1, "", false},
      {"in a Document", "<Document><name>d</name>" + look + m1 + "</Document>", "", false},
      {"in a Folder", "<Folder><name>f</name>" + look + m1 + "</Folder>", "f", false},
      {"in a Folder in a Document", "<Document><Folder><name>f</name>" + look + m1 + "</Folder></Document>", "f", false},
      {"in a nested Folder", "<Folder><name>f</name><Folder><name>g</name>" + look + m1 + "</Folder></Folder>", "g",
       false},
      {"both", "<Document>" + look + m1 + "<Folder><name>f</name>" + m2 + "</Folder></Document>", "", true},
  };
  for (const auto& k : layouts) {
    SCOPED_TRACE(k.what);
    core->Free_Object_Data_Memory();
    m->googleEarth = tag_GOOGLE_EARTH_DATA{};
    testing::internal::CaptureStderr();
    rwkmz->Read_KMZ_File(Archive({{"doc.kml", "<kml>" + k.body + "</kml>"}, {"m.dae", House()}}).c_str());
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_NE(m->firstDXF, nullptr);
    const tag_GOOGLE_EARTH_DATA& ge = m->googleEarth;
    EXPECT_STREQ(ge.PlacemarkName.c_str(), "m");
    EXPECT_DOUBLE_EQ(ge.ModelLatitude, 50);
    EXPECT_DOUBLE_EQ(ge.ModelLongitude, 10);
    EXPECT_DOUBLE_EQ(ge.ModelAltitude, 10);
    EXPECT_DOUBLE_EQ(ge.ModelHeading, 90);
    EXPECT_DOUBLE_EQ(ge.ModelScaleX, 2);
    EXPECT_DOUBLE_EQ(ge.ModelScaleY, 3);
    EXPECT_DOUBLE_EQ(ge.ModelScaleZ, 4);
    EXPECT_DOUBLE_EQ(ge.LookAtHeading, 30);
    EXPECT_STREQ(ge.FolderName.c_str(), k.folder);
    EXPECT_EQ(said.find("1 model placement after the first") != std::string::npos, k.more) << said;
  }
}

TEST_F(KmzTest, LyingEntrySizesAndMissingModelsEndWithAMessage) {
  const std::string good = Archive({{"doc.kml", kKml}, {"m.dae", House()}}, "good.kmz");
  std::string bytes = Slurp(good);
  // The central directory's uncompressed size of the model, made smaller and then larger.
  const size_t central = bytes.rfind(std::string("PK\x01\x02", 4));
  ASSERT_NE(central, std::string::npos);
  for (uint32_t delta : {uint32_t(-5), uint32_t(7)}) {
    std::string patched = bytes;
    uint32_t size;
    std::memcpy(&size, patched.data() + central + 24, 4);
    size += delta;
    std::memcpy(patched.data() + central + 24, &size, 4);
    core->Free_Object_Data_Memory();
    core->errorCount = 0;
    rwkmz->Read_KMZ_File(Write("lying.kmz", patched).c_str());
    EXPECT_NE(core->errorCount, 0);
    EXPECT_EQ(m->firstDXF, nullptr);
  }
  for (const std::string& name : {std::string("nokml.kmz"), std::string("notzip.kmz")}) {
    core->Free_Object_Data_Memory();
    core->errorCount = 0;
    const std::string path = name == "nokml.kmz" ? Archive({{"doc.kml", kKml}}, "nokml.kmz") : Write(name, "not a zip");
    rwkmz->Read_KMZ_File(path.c_str());
    EXPECT_NE(core->errorCount, 0) << name;
  }
}

// What an archive's entries unpack to is weighed before they are unpacked:
// four pictures of 4 MB each (a few kilobytes packed) are too many for a
// budget of 10 MB. A picture that does not fit is left out, as a model
// file's texture is, said once, and the model is read with those that fit.
TEST_F(KmzTest, EntrySizesAreWeighedBeforeUnpacking) {
  const std::string big = std::string(kJpegStart) + std::string(4 << 20, '\0');
  const Entries model = {{"doc.kml", kKml}, {"m.dae", House()}};
  Entries four = model, one = model;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}) four.push_back({name, big});
  one.push_back({"a.jpg", big});
  testing::internal::CaptureStderr();
  {
    TReadBudgetScope budget(int64_t(10) << 20);
    rwkmz->Read_KMZ_File(Archive(four, "four.kmz").c_str());
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_NE(m->firstDXF, nullptr);
  EXPECT_EQ(m->embeddedImages.GetCount(), 2);
  EXPECT_NE(said.find("The picture c.jpg of this archive, unpacked and shown, would need"), std::string::npos) << said;
  EXPECT_NE(said.find("The picture is left out."), std::string::npos) << said;
  EXPECT_EQ(said.find("d.jpg"), std::string::npos) << said;
  core->Free_Object_Data_Memory();
  core->errorCount = 0;
  {
    TReadBudgetScope budget(int64_t(10) << 20);
    rwkmz->Read_KMZ_File(Archive(one, "one.kmz").c_str());
  }
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_EQ(m->embeddedImages.GetCount(), 1);
}

// A PNG header of the given size, and `extra` bytes after it.
std::string Png_Header(uint32_t side, size_t extra) {
  std::string b("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
  for (int k = 3; k >= 0; --k) b += char(side >> (8 * k));
  for (int k = 3; k >= 0; --k) b += char(side >> (8 * k));
  b += std::string("\x08\x02\0\0\0\0\0\0\0", 9);
  return b + std::string(extra, '\0');
}

// A picture entry is weighed from its header before it is unpacked: entries
// of a picture of one pixel padded to 17 MB each are no pictures and are
// passed over (once said), and the model is read. A picture of 12000 x 12000
// pixels is too much for a budget of 64 MB: it was refused with the whole
// archive, where a model file's texture is only left out; it is left out,
// for that reason, and the model is read.
TEST_F(KmzTest, PictureEntriesAreWeighedFromTheirHeaders) {
  Entries padded = {{"doc.kml", kKml}};
  for (int i = 0; i < 2; ++i) padded.push_back({"p" + std::to_string(i) + ".png", Png_Header(1, 17 << 20)});
  padded.push_back({"m.dae", House()});
  core->quietMessage[0] = 0;
  {
    TReadBudgetScope budget(int64_t(64) << 20);
    rwkmz->Read_KMZ_File(Archive(padded, "padded.kmz").c_str());
  }
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_NE(m->firstDXF, nullptr);
  EXPECT_EQ(m->embeddedImages.GetCount(), 0);
  EXPECT_NE(std::string(core->quietMessage).find("p0.png\nThe archive's picture is far larger"), std::string::npos)
      << core->quietMessage;

  core->Free_Object_Data_Memory();
  core->errorCount = 0;
  core->quietMessage[0] = 0;
  {
    TReadBudgetScope budget(int64_t(64) << 20);
    rwkmz->Read_KMZ_File(Archive({{"big.png", Png_Header(12000, 100)}, {"m.dae", House()}}, "big.kmz").c_str());
  }
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_NE(m->firstDXF, nullptr);
  EXPECT_EQ(m->embeddedImages.GetCount(), 0);
  const std::string said = core->quietMessage;
  EXPECT_NE(said.find("The picture big.png of this archive, unpacked and shown, would need"), std::string::npos) << said;
  EXPECT_NE(said.find("The picture is left out."), std::string::npos) << said;
}

// A KML text that ends in blanks is scanned once: the scan stops at the end
// instead of starting again one blank further on (2 MB of blanks took hours).
TEST_F(KmzTest, KmlTrailingBlanksEndTheScan) {
  rwkmz->Read_KMZ_File(Archive({{"doc.kml", kKml + std::string(2 << 20, ' ')}, {"m.dae", House()}}).c_str());
  EXPECT_EQ(core->errorCount, 0);
  EXPECT_STREQ(m->googleEarth.PlacemarkName.c_str(), "House");
}

TEST_F(KmzTest, WrittenArchivesRoundTripAndEscapeNothing) {
  // A user's file with the old temporary name is left alone.
  const std::string userFile = Write("out/vexa_tmp.dae", "mine");
  const std::string in = Archive({{"doc.kml", kKml}, {"models/house.dae", With_Uv(House())}, {"images/wall.jpg", kJpegStart}});
  const std::string out = (dir / "out" / "new.kmz").string();
  std::string totals, error;
  ASSERT_EQ(Vexa_Convert(*core, in.c_str(), "-", 0, &totals, &error), 0) << error;
  tag_GOOGLE_EARTH_DATA& ge = m->googleEarth;
  std::strcpy(ge.ModelsFolderName, "../../x");
  std::strcpy(ge.ImagesFolderName, "\\pics\\..\\");
  ge.UseImagesFolder = 1;
  ge.FolderName = "A & B <c>";
  core->set.out.uvOut = 1;
  core->set.out.outputType = kOutKmz;
  core->exportFileKind = kKindKmz;
  rwkmz->Write_KMZ_File(out.c_str(), m->firstDXF);
  ASSERT_EQ(core->errorCount, 0);
  EXPECT_EQ(Slurp(userFile), "mine");
  for (const auto& entry : std::filesystem::directory_iterator(dir / "out"))
    EXPECT_TRUE(entry.path().filename() == "vexa_tmp.dae" || entry.path().filename() == "new.kmz") << entry.path();
  const Entries entries = Unzip(out);
  ASSERT_GE(entries.size(), 3u);
  EXPECT_EQ(entries[0].first, "doc.kml");
  EXPECT_NE(entries[0].second.find("A &amp; B &lt;c&gt;"), std::string::npos);
  for (const auto& [name, bytes] : entries) {
    EXPECT_EQ(name.find(".."), std::string::npos) << name;
    EXPECT_NE(name[0], '/');
  }
  EXPECT_EQ(entries[1].first, "x/new.dae");
  EXPECT_EQ(entries[2].first, "x/pics/wall.jpg");
  EXPECT_EQ(entries[2].second, kJpegStart);
  // Read back: geometry, placement and the picture as an embedded image.
  core->Free_Object_Data_Memory();
  ASSERT_EQ(Vexa_Convert(*core, out.c_str(), "-", 0, &totals, &error), 0) << error;
  EXPECT_NE(totals.find("faces=1"), std::string::npos) << totals;
  EXPECT_DOUBLE_EQ(m->googleEarth.ModelLatitude, 47.5);
  EXPECT_STREQ(m->googleEarth.FolderName.c_str(), "A & B <c>");
  ASSERT_EQ(m->embeddedImages.GetCount(), 1);
  EXPECT_STREQ(m->firstLayer->origLD.textureName, "wall");
}

// A texture is packed only when it is a regular file that is a picture:
// model-relative and absolute paths to pictures are, a text under a
// picture's name (inside the folder, outside it, through a link) and a pipe
// are not, and no writer that reads pictures waits on the pipe.
TEST_F(KmzTest, OnlyPicturesArePacked) {
  // A 1 x 1 BMP.
  const std::string bmp("BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\1\0\0\0\1\0\0\0\1\0\x18\0"
                        "\0\0\0\0\4\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x10\x20\x30\0",
                        58);
  Write("m/wall.bmp", bmp);
  const std::string absolute = Write("elsewhere/far.bmp", bmp);
  Write("m/passwd.bmp", "root:x:0:0:root:/root:/bin/bash\n");
  Write("outside/secret.bmp", "a secret\n");
  std::filesystem::create_symlink(dir / "outside/secret.bmp", dir / "m/linked.bmp");
  ASSERT_EQ(::mkfifo((dir / "m/pipe.bmp").c_str(), 0600), 0);
  const char* maps[] = {"wall.bmp", absolute.c_str(), "passwd.bmp", "../outside/secret.bmp", "linked.bmp", "pipe.bmp"};
  std::string obj = "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n", mtl;
  for (int i = 0; i < 6; ++i) {
    mtl += "newmtl M" + std::to_string(i) + "\nmap_Kd " + maps[i] + "\n";
    obj += "usemtl M" + std::to_string(i) + "\nf 1/1 2/2 3/3\n";
  }
  Write("m/m.mtl", mtl);
  const std::string model = Write("m/model.obj", obj);
  std::string totals, error;
  ASSERT_EQ(Vexa_Convert(*core, model.c_str(), "-", 0, &totals, &error), 0) << error;
  core->set.out.uvOut = 1;
  const std::string out = (dir / "out.kmz").string();
  ASSERT_EQ(Vexa_Save(*core, out.c_str(), kOutKmz, &error), 0) << error;
  std::vector<std::string> pictures;
  for (const auto& [name, bytes] : Unzip(out))
    if (name != "doc.kml" && name.find(".dae") == std::string::npos) {
      pictures.push_back(name.substr(name.rfind('/') + 1));
      EXPECT_EQ(bytes, bmp) << name;
    }
  std::sort(pictures.begin(), pictures.end());
  EXPECT_EQ(pictures, (std::vector<std::string>{"far.bmp", "wall.bmp"}));
  // Writers that decode their pictures pass over the pipe instead of waiting on it.
  for (int type : {kOutXgl, kOut3dmf, kOutXsi})
    EXPECT_EQ(Vexa_Save(*core, (dir / ("out" + std::to_string(type))).string().c_str(), type, &error), 0)
        << type << ": " << error;
}

// A picture name past ASCII was stored without the UTF-8 flag, so readers
// showed it in another code page: the entry is marked, ASCII ones are not.
TEST_F(KmzTest, NonAsciiPictureNamesAreMarkedUtf8) {
  const std::string bmp("BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\1\0\0\0\1\0\0\0\1\0\x18\0"
                        "\0\0\0\0\4\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x10\x20\x30\0",
                        58);
  Write("m/k\xc3\xa4rtchen.bmp", bmp);
  Write("m/m.mtl", "newmtl K\nmap_Kd k\xc3\xa4rtchen.bmp\n");
  const std::string model =
      Write("m/model.obj", "mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nusemtl K\nf 1/1 2/2 3/3\n");
  std::string totals, error;
  ASSERT_EQ(Vexa_Convert(*core, model.c_str(), "-", 0, &totals, &error), 0) << error;
  core->set.out.uvOut = 1;
  const std::string out = (dir / "out.kmz").string();
  ASSERT_EQ(Vexa_Save(*core, out.c_str(), kOutKmz, &error), 0) << error;
  unzFile z = unzOpen64(out.c_str());
  ASSERT_TRUE(z);
  int marked = 0, plain = 0;
  for (int r = unzGoToFirstFile(z); r == UNZ_OK; r = unzGoToNextFile(z)) {
    char name[300];
    unz_file_info64 info;
    unzGetCurrentFileInfo64(z, &info, name, sizeof name, nullptr, 0, nullptr, 0);
    const bool utf8 = (info.flag & (1u << 11)) != 0;
    if (std::string(name).find("k\xc3\xa4rtchen.bmp") != std::string::npos)
      marked += utf8;
    else
      plain += !utf8;
  }
  unzClose(z);
  EXPECT_EQ(marked, 1);
  EXPECT_GE(plain, 2);  // doc.kml and the model
}

TEST_F(KmzTest, SaveThroughTheConverterPacksTheWholeModel) {
  // The save stages what it writes; the model packed into the archive must
  // still be the written one, and nothing but the archive is left beside it.
  const std::string sample = std::string(VEXA_SOURCE_DIR) + "/src/resources/models/vexa_sample.obj";
  const std::string userFile = Write("out/vexa_tmp.dae", "mine");
  const std::string out = (dir / "out" / "model.kmz").string();
  std::string expected, totals, error;
  ASSERT_EQ(Vexa_Convert(*core, sample.c_str(), "-", 0, &expected, &error), 0) << error;
  ASSERT_EQ(Vexa_Convert(*core, sample.c_str(), out.c_str(), kOutKmz, &totals, &error), 0) << error;
  EXPECT_EQ(Slurp(userFile), "mine");
  for (const auto& entry : std::filesystem::directory_iterator(dir / "out"))
    EXPECT_TRUE(entry.path().filename() == "vexa_tmp.dae" || entry.path().filename() == "model.kmz") << entry.path();
  const Entries entries = Unzip(out);
  ASSERT_GE(entries.size(), 2u);
  EXPECT_EQ(entries[1].first.substr(entries[1].first.rfind('/') + 1), "model.dae");
  EXPECT_NE(entries[1].second.find("<COLLADA"), std::string::npos);
  ASSERT_EQ(Vexa_Convert(*core, out.c_str(), "-", 0, &totals, &error), 0) << error;
  const auto faces = [](const std::string& t) { return t.substr(t.find("faces=")); };
  EXPECT_EQ(faces(totals), faces(expected));
}

// doc.kml named its model "Models/my käse#1.dae" with the blank and the '#'
// as they stand: a URI reader takes "1.dae" for a fragment.
TEST_F(KmzTest, TheModelsLinkIsAUriWithItsBlankAndHashEscaped) {
  // Read, the link's escapes are undone: its folder is the models folder.
  std::string linking = kKml;
  linking.replace(linking.find("models/house.dae"), 16, "my%20models%23/house.dae");
  rwkmz->Read_KMZ_File(Archive({{"doc.kml", linking}, {"my models#/house.dae", House()}}, "linked.kmz").c_str());
  EXPECT_STREQ(m->googleEarth.ModelsFolderName, "my models#");
  const std::string sample = std::string(VEXA_SOURCE_DIR) + "/src/resources/models/vexa_sample.obj";
  const std::string out = (dir / "my k\xC3\xA4se#1.kmz").string();
  std::string totals, error;
  ASSERT_EQ(Vexa_Convert(*core, sample.c_str(), out.c_str(), kOutKmz, &totals, &error), 0) << error;
  const Entries entries = Unzip(out);
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries[0].first, "doc.kml");
  const std::string& kml = entries[0].second;
  const size_t at = kml.find("<href>");
  ASSERT_NE(at, std::string::npos);
  const std::string href = kml.substr(at + 6, kml.find("</href>") - at - 6);
  EXPECT_EQ(href.substr(href.rfind('/') + 1), "my%20k\xC3\xA4se%231.dae");
  // The entry itself keeps the name, and the archive reads back whole.
  bool entry = false;
  for (const auto& [name, bytes] : entries) entry = entry || name.substr(name.rfind('/') + 1) == "my k\xC3\xA4se#1.dae";
  EXPECT_TRUE(entry);
  ASSERT_EQ(Vexa_Convert(*core, out.c_str(), "-", 0, &totals, &error), 0) << error;
}

// A 24 KB VRML extrusion made the KMZ writer take 1.7 GB: the model's
// lists of corner normals were made, and the model written whole, before the
// write was given up. They are weighed with the model before anything is
// written; a write they do not fit is refused with its reason at once.
TEST_F(KmzTest, CornerListsAreWeighedBeforeTheModelIsWritten) {
  constexpr int kSide = 100;
  std::string obj;
  for (int i = 0; i < kSide * kSide; ++i)
    obj += "v " + std::to_string(i % kSide) + " " + std::to_string(i / kSide) + " " + std::to_string(i * 7 % 5) + "\n";
  for (int y = 0; y + 1 < kSide; ++y)
    for (int x = 0; x + 1 < kSide; ++x) {
      const int p = y * kSide + x + 1;
      obj += "f " + std::to_string(p) + " " + std::to_string(p + 1) + " " + std::to_string(p + kSide) + "\nf " +
             std::to_string(p + 1) + " " + std::to_string(p + kSide + 1) + " " + std::to_string(p + kSide) + "\n";
    }
  std::string totals, error;
  ASSERT_EQ(Vexa_Convert(*core, Write("sheet.obj", obj).c_str(), "-", 0, &totals, &error), 0) << error;
  const int64_t corners = int64_t(2 * (kSide - 1) * (kSide - 1)) * 3;
  for (const int64_t budgetMB : {4, 64}) {
    SCOPED_TRACE(budgetMB);
    const std::string out = (dir / ("sheet" + std::to_string(budgetMB) + ".kmz")).string();
    int result;
    {
      TReadBudgetScope budget(budgetMB << 20);
      result = Vexa_Save(*core, out.c_str(), kOutKmz, &error);
    }
    const bool fits = budgetMB == 64;
    EXPECT_EQ(result == 0, fits) << error;
    EXPECT_EQ(std::filesystem::exists(out), fits);
    if (!fits)
      EXPECT_NE(error.find("The lists of the " + std::to_string(corners) + " face corners of this model would need "),
                std::string::npos)
          << error;
    else
      EXPECT_EQ(Unzip(out).size(), 2u);
  }
}

TEST(KmzNames, FolderNamesAndEntryNames) {
  EXPECT_EQ(TRwkmz::Clean_Folder("../../x"), "x");
  EXPECT_EQ(TRwkmz::Clean_Folder("/abs/./y/"), "abs/y");
  EXPECT_EQ(TRwkmz::Clean_Folder("c:\\dir\\sub"), "dir/sub");
  EXPECT_EQ(TRwkmz::Clean_Folder("\\"), "");
  EXPECT_TRUE(TRwkmz::Safe_Entry_Name("models/a.dae"));
  EXPECT_TRUE(TRwkmz::Safe_Entry_Name("a..b.png"));
  for (const char* bad : {"../a.png", "a/../../b", "/etc/x", "\\x", "C:x.png", "a\\..\\b"})
    EXPECT_FALSE(TRwkmz::Safe_Entry_Name(bad)) << bad;
}

#include "formats/collada/ge_dms.h"

TEST(GoogleEarthDms, ConversionsBothWays) {
  struct Case {
    double value;
    int degrees, minutes;
    double seconds;
    int flag;
  } cases[] = {{-0.0014, 0, 0, 5.04, 1}, {10.1, 10, 5, 60.0, 0}, {47.5, 47, 30, 0, 0}, {-122.25, 122, 15, 0, 1}};
  for (const Case& c : cases) {
    const tag_DMS d = Calculate_DMS(c.value);
    EXPECT_EQ(d.degrees, c.degrees) << c.value;
    EXPECT_EQ(d.minutes, c.minutes) << c.value;
    EXPECT_NEAR(d.seconds, c.seconds, 1e-6) << c.value;
    EXPECT_EQ(d.southOrWest, c.flag) << c.value;
    EXPECT_NEAR(Combine_DMS(d), c.value, 1e-12) << c.value;
  }
  tag_DMS odd{1, 75, 0, 0};
  EXPECT_DOUBLE_EQ(Combine_DMS(odd), 2.25);  // 75 minutes add 1.25 degrees
  EXPECT_EQ(Read_DMS_Whole("-45"), 45);
  EXPECT_EQ(Read_DMS_Whole("12.5"), 0);
  EXPECT_EQ(Read_DMS_Whole(""), 0);
}

// Outside quiet runs every archive waits for "Output For Google Earth":
// Cancel writes nothing, OK goes on with the placement.
TEST_F(KmzTest, TheOutputDialogComesBeforeEveryArchiveUnlessQuiet) {
  const std::string in = Archive({{"doc.kml", kKml}, {"models/house.dae", House()}});
  std::string totals, error;
  ASSERT_EQ(Vexa_Convert(*core, in.c_str(), "-", 0, &totals, &error), 0) << error;
  core->quietMode = 0;
  core->set.out.outputType = kOutKmz;
  core->exportFileKind = kKindKmz;
  const std::string out = (dir / "asked.kmz").string();
  for (int answer : {2, 1}) {
    ui.modalResults["GoogleEarthOutDlg"] = answer;
    core->errorCount = 0;
    rwkmz->Write_KMZ_File(out.c_str(), m->firstDXF);
    EXPECT_EQ(core->errorCount, 0) << answer;
    EXPECT_EQ(std::filesystem::exists(out), answer == 1) << answer;
  }
  EXPECT_EQ(std::count(ui.shownModal.begin(), ui.shownModal.end(), "GoogleEarthOutDlg"), 2);
}

// A TIFF entry whose directory follows its pixels (libtiff's layout) was
// weighed as its file alone: its size lay past the head that was read. The
// directory is read where its offset says, and the picture weighed from it.
TEST_F(KmzTest, TiffEntryWithItsDirectoryAtTheEndIsWeighedFromIt) {
  std::string tiff("II*\0", 4);
  auto le = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) tiff += char(v >> (8 * i));
  };
  const uint32_t data = 80 * 1024;
  le(8 + data, 4);
  tiff.resize(8 + data, '\0');
  const uint32_t entries[][3] = {{256, 4, 12000}, {257, 4, 12000}, {258, 3, 8}, {259, 3, 1}, {262, 3, 1},
                                 {273, 4, 8},     {277, 3, 1},       {278, 4, 12000}, {279, 4, data}};
  le(9, 2);
  for (const auto& e : entries) le(e[0], 2), le(e[1], 2), le(1, 4), le(e[2], 4);
  le(0, 4);
  core->quietMessage[0] = 0;
  {
    TReadBudgetScope budget(int64_t(64) << 20);
    rwkmz->Read_KMZ_File(Archive({{"big.tif", tiff}, {"m.dae", House()}}, "tiff.kmz").c_str());
  }
  EXPECT_NE(m->firstDXF, nullptr);
  EXPECT_EQ(m->embeddedImages.GetCount(), 0);
  const std::string said = core->quietMessage;
  EXPECT_NE(said.find("The picture big.tif of this archive, unpacked and shown, would need"), std::string::npos) << said;
}
