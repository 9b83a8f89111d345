/*
 * Checks reading and writing pictures through core->Pictures(), using small bitmaps painted by
 * Fill and files in the fixture's scratch folder. One test shows that the file extension decides
 * what can be read or written. Another puts pictures into the current model's embeddedImages and
 * reads them back through special folder paths instead of real files. The last checks which bytes
 * an alpha fill touches.
 */
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/picture_part.h"
#include "model/model_part.h"
#include "xgl_fixture.h"

namespace {
void Fill(TMy_Bitmap& b, int width, int height, int format) {
  b.CreateBitmap(width, height, format, bmDIB);
  // The column is added to the lowest byte only, so the 0x10 byte is the same in every pixel; the
  // alpha test relies on that.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b.SetPixel(x, y, 0x00102030u + uint32_t(x));
}
}  // namespace

TEST_F(XglTest, PicturesAreWrittenAndReadByExtension) {
  TMy_Bitmap picture(1);
  Fill(picture, 4, 3, pf24bit);
  std::string png = (dir / "p.png").string();
  EXPECT_EQ(core->Pictures().Write_Bitmap(png.c_str(), &picture), 1);
  std::filesystem::copy_file(png, dir / "Q.PNG");
  TMy_Bitmap back(1);
  EXPECT_NE(core->Pictures().Read_Bitmap((dir / "Q.PNG").string().c_str(), &back), 0);
  EXPECT_EQ(back.GetWidth(), 4);
  // The copy still holds valid PNG bytes, so the 0 returned for it comes from the extension, not
  // the content.
  std::filesystem::copy_file(png, dir / "p.tiff");
  EXPECT_EQ(core->Pictures().Read_Bitmap((dir / "p.tiff").string().c_str(), &back), 0);
  EXPECT_EQ(core->Pictures().Read_Bitmap((dir / "missing.png").string().c_str(), &back), 0);
  EXPECT_EQ(core->Pictures().Read_Bitmap(nullptr, &back), 0);

  std::string tga = (dir / "p.tga").string();
  EXPECT_EQ(core->Pictures().Write_Bitmap(tga.c_str(), &picture), 0);
  EXPECT_FALSE(std::filesystem::exists(tga));
  std::string bmp = (dir / "p.bmp").string();
  EXPECT_EQ(core->Pictures().Write_Bitmap(bmp.c_str(), &picture), 1);
  EXPECT_EQ(picture.GetPixelFormat(), pf8bit);  // the caller's picture is converted
  EXPECT_NE(core->Pictures().Read_Bitmap(bmp.c_str(), &back), 0);
}

TEST_F(XglTest, EmbeddedPicturesAreServedFromMemoryWithoutLeftovers) {
  TMy_Bitmap picture(1);
  Fill(picture, 2, 2, pf24bit);
  std::string bmp = (dir / "src.bmp").string();
  ASSERT_EQ(core->Pictures().Write_Bitmap(bmp.c_str(), &picture), 1);
  std::string bytes = Slurp(bmp);

  tag_EMBEDDED_IMAGE_FILE* file = core->Model().Alloc_EmbeddedImageFile();
  core->Model().Set_EmbeddedImageFile_Filename(file, "inner.bmp");
  // The buffer takes the whole BMP file, header included, so reading it has to decode it like a
  // file on disk.
  file->data = core->Model().Alloc_EmbeddedImageFile_Data(int(bytes.size()));
  std::memcpy(file->data, bytes.data(), bytes.size());
  file->dataSize = int(bytes.size());
  core->currentModel->embeddedImages.Add(file);
  tag_EMBEDDED_IMAGE_FILE* image = core->Model().Alloc_EmbeddedImageFile();
  core->Model().Set_EmbeddedImageFile_Filename(image, "held.png");
  image->bitmap = core->Model().Alloc_EmbeddedImageFile_Bitmap(3, 1, 1);
  // Byte 3 is the first pixel's alpha at four bytes per pixel; finding 9 there later shows that
  // alpha survives the read.
  image->bitmap->GetScanLine(0)[3] = 9;
  core->currentModel->embeddedImages.Add(image);

  std::filesystem::path temp = dir / "tmp";
  std::filesystem::create_directories(temp);
  const char* oldTemp = std::getenv("TMPDIR");
  // Copied into a string because setenv may invalidate the pointer getenv returned.
  std::string saved = oldTemp ? oldTemp : "";
  // Temporary files now land in an empty folder, so a leftover would show up in the is_empty
  // check.
  setenv("TMPDIR", temp.string().c_str(), 1);
  TMy_Bitmap back(1);
  EXPECT_NE(core->Pictures().Read_Bitmap("C:\\Vexa_Embedded_File\\inner.bmp", &back), 0);
  EXPECT_EQ(back.GetWidth(), 2);
  EXPECT_TRUE(std::filesystem::is_empty(temp));
  if (oldTemp)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");

  EXPECT_EQ(core->Pictures().Read_Bitmap("c:\\vexa_embedded_image\\held.png", &back), 1);
  EXPECT_EQ(back.GetPixelFormat(), pf32bit);
  EXPECT_EQ(back.GetScanLine(0)[3], 9);
  EXPECT_EQ(core->Pictures().Read_Bitmap("c:\\vexa_embedded_image\\nothing.png", &back), 0);
}

TEST_F(XglTest, AlphaIsFilledOnlyInThirtyTwoBitPictures) {
  TMy_Bitmap rgb(1), rgba(1);
  Fill(rgb, 2, 2, pf24bit);
  Fill(rgba, 2, 2, pf32bit);
  core->Pictures().Set_Bitmap_Alpha(&rgb, 77);
  core->Pictures().Set_Bitmap_Alpha(&rgba, 77);
  core->Pictures().Set_Bitmap_Alpha(nullptr, 77);
  EXPECT_EQ(rgb.GetScanLine(0)[3], 0x10);  // the next pixel's blue stays
  // Row 1, second pixel: 1 * 4 + 3 = 7 is its alpha byte.
  EXPECT_EQ(rgba.GetScanLine(1)[7], 77);
}
