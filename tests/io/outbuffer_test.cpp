#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "formats/kit/output_settings.h"
#include "io/io_part.h"
#include "io_fixture.h"

TEST_F(IoTest, BufferWritesInPiecesOfAboutSixtyFourKilobytes) {
  std::string path = (dir / "out.bin").string();
  uint64_t h = core->Io().MyFile_OpenWrite(path.c_str());
  ASSERT_NE(h, 0u);
  core->set.out.outputType = 12;
  core->Io().Start_outFileBuffer();
  std::vector<uint8_t> big(100000);
  for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 7);
  EXPECT_EQ(core->Io().MyFileWrite(h, big.data(), int64_t(big.size())), 100000);
  EXPECT_EQ(core->outFileBufferUsed, 33818);
  EXPECT_EQ(Slurp(path).size(), 66182u);

  // Fewer than 300 bytes free: the waiting bytes go out first.
  core->Io().Flush_outFileBuffer(h, 1);
  std::vector<uint8_t> fill(65900, 'f');
  core->Io().MyFileWrite(h, fill.data(), int64_t(fill.size()));
  core->Io().MyFileWrite(h, "0123456789", 10);
  EXPECT_EQ(core->outFileBufferUsed, 10);
  core->Io().Flush_Stop_outFileBuffer(h);
  core->Io().MyFileClose(h);
  EXPECT_EQ(core->outFileBufferActive, 0);
  std::string all = Slurp(path);
  ASSERT_EQ(all.size(), 100000u + 65900u + 10u);
  EXPECT_EQ(all.compare(0, big.size(), reinterpret_cast<const char*>(big.data()), big.size()), 0);
  EXPECT_EQ(all.substr(all.size() - 10), "0123456789");
  EXPECT_EQ(core->errorCount, 0);
}

TEST_F(IoTest, SecondStartIsReportedAndStartsOver) {
  core->Io().Start_outFileBuffer();
  core->outFileBufferUsed = 5;
  core->Io().Start_outFileBuffer();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Output File Buffer is already in use.");
  EXPECT_EQ(core->outFileBufferUsed, 0);
  core->quietMode = 1;  // a silent run never stops on it
  core->Io().Start_outFileBuffer();
  EXPECT_EQ(ui.messages.size(), 1u);
  core->Io().Flush_Stop_outFileBuffer(0);
}

TEST_F(IoTest, FailedFlushCountsAnError) {
  uint64_t probe = core->Io().MyFileOpen("/dev/full", 0);
  if (!probe) GTEST_SKIP() << "/dev/full is not available";
  core->Io().MyFileClose(probe);
  for (int zgl : {0, 1}) {
    core->errorCount = 0;
    core->set.out.outputType = zgl ? kOutZgl : kOutObj;
    if (zgl) {
      ASSERT_EQ(core->Io().Z_InitializeDeflate(), 1);
    }
    uint64_t h = core->Io().MyFile_OpenWrite("/dev/full");
    ASSERT_NE(h, 0u);
    core->Io().Start_outFileBuffer();
    core->Io().MyFileWrite(h, "a small text that never reaches the disk\n", 41);
    core->Io().Flush_Stop_outFileBuffer(h);
    core->Io().MyFileClose(h);
    if (zgl) core->Io().Z_UnInitializeDeflate();
    EXPECT_GT(core->errorCount, 0) << "zgl " << zgl;
    EXPECT_LT(core->lastWriteResult, 0);
  }
  // ZGL output without its deflate stream fails rather than writing nothing.
  core->set.out.outputType = kOutZgl;
  core->Io().Start_outFileBuffer();
  EXPECT_LT(core->Io().MyFileWrite(1, "x", 1), 0);
  core->Io().Flush_Stop_outFileBuffer(0);
  // Unbuffered writes report the failure as a negative result.
  core->set.out.outputType = 12;
  uint64_t h = core->Io().MyFile_OpenWrite("/dev/full");
  EXPECT_LT(core->Io().MyFileWrite(h, "x", 1), 0);
  core->Io().chunkULong = 1;
  core->errorCount = 0;
  core->Io().WriteChunk_ULong(h);
  EXPECT_EQ(core->errorCount, 1);
  core->Io().MyFileClose(h);
}

TEST_F(IoTest, ZglRoundTripInflatesToTheSameBytes) {
  // Sizes around the staging area's 65,536 bytes, written line by line.
  for (size_t total : {size_t(100), size_t(65536), size_t(65536 * 3 + 17)}) {
    std::string text;
    for (int i = 0; text.size() < total; ++i) text += "<P>" + std::to_string(i * 0.25) + "</P>\n";
    text.resize(total);
    std::string path = (dir / "model.zgl").string();
    core->set.out.outputType = kOutZgl;
    ASSERT_EQ(core->Io().Z_InitializeDeflate(), 1);
    uint64_t h = core->Io().MyFile_OpenWrite(path.c_str());
    core->Io().Start_outFileBuffer();
    for (size_t at = 0; at < text.size(); at += 1000)
      core->Io().MyFileWrite(h, text.data() + at, int64_t(std::min<size_t>(1000, text.size() - at)));
    core->Io().Flush_Stop_outFileBuffer(h);
    core->Io().MyFileClose(h);
    EXPECT_EQ(core->Io().Z_UnInitializeDeflate(), Z_OK);

    // Any zlib reads it back.
    std::string packed = Slurp(path);
    std::vector<uint8_t> plain(total + 16);
    uLongf plainSize = uLongf(plain.size());
    ASSERT_EQ(uncompress(plain.data(), &plainSize, reinterpret_cast<const Bytef*>(packed.data()), packed.size()),
              Z_OK);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(plain.data()), plainSize), text);

    // And so does the reader's inflate: first counting, then copying.
    h = core->Io().MyFileOpen(path.c_str(), 1);
    int64_t n = core->Io().Read_ZGL_File(h, 0, 0, nullptr);
    EXPECT_EQ(n, int64_t(total));
    std::vector<char> back(size_t(n) + 8, '#');
    EXPECT_EQ(core->Io().Read_ZGL_File(h, 1, n, back.data()), n);
    EXPECT_EQ(std::string(back.data(), size_t(n)), text);
    EXPECT_EQ(back[size_t(n)], '#');
    core->Io().MyFileClose(h);
    core->errorCount = 0;
  }
}

// A large texture's digits in a ZGL took 13 s at level 9: they are deflated
// for runs, the text around them as before, all in one stream that any
// zlib inflates to the same bytes, whatever was staged when it switched.
TEST_F(IoTest, ZglDeflatedForRunsBetweenTextInflatesToTheSameBytes) {
  for (size_t staged : {size_t(0), size_t(1000), size_t(65536 + 7)}) {
    SCOPED_TRACE(staged);
    std::string text(staged, 'x'), digits;
    for (int i = 0; i < 300000; ++i) digits += (i / 700) % 3 ? "00" : "7f";
    const std::string tail = "</TEXTURERGB>\r\n<MODULATE></MODULATE>\r\n";
    const std::string path = (dir / "runs.zgl").string();
    core->set.out.outputType = kOutZgl;
    ASSERT_EQ(core->Io().Z_InitializeDeflate(), 1);
    uint64_t h = core->Io().MyFile_OpenWrite(path.c_str());
    core->Io().Start_outFileBuffer();
    auto put = [&](const std::string& s) {
      for (size_t at = 0; at < s.size(); at += 30000)
        core->Io().MyFileWrite(h, s.data() + at, int64_t(std::min<size_t>(30000, s.size() - at)));
    };
    put(text);
    core->Io().Z_Deflate_Runs(h, true);
    put(digits);
    core->Io().Z_Deflate_Runs(h, false);
    put(tail);
    core->Io().Flush_Stop_outFileBuffer(h);
    core->Io().MyFileClose(h);
    EXPECT_EQ(core->Io().Z_UnInitializeDeflate(), Z_OK);
    EXPECT_EQ(core->errorCount, 0);
    const std::string packed = Slurp(path);
    const std::string whole = text + digits + tail;
    std::vector<uint8_t> plain(whole.size() + 16);
    uLongf plainSize = uLongf(plain.size());
    ASSERT_EQ(uncompress(plain.data(), &plainSize, reinterpret_cast<const Bytef*>(packed.data()), packed.size()),
              Z_OK);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(plain.data()), plainSize), whole);
    EXPECT_LT(packed.size(), whole.size() / 10);
  }
}

TEST_F(IoTest, DamagedZglYieldsWhatInflatedBeforeTheDamage) {
  std::string text(200000, 'q');
  for (size_t i = 0; i < text.size(); i += 13) text[i] = char('a' + i % 26);
  uLongf packedSize = compressBound(uLong(text.size()));
  std::vector<uint8_t> packed(packedSize);
  ASSERT_EQ(compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(text.data()), text.size(), 9),
            Z_OK);
  std::string path = Write("cut.zgl", std::string(reinterpret_cast<char*>(packed.data()), packedSize / 2));
  uint64_t h = core->Io().MyFileOpen(path.c_str(), 1);
  int64_t n = core->Io().Read_ZGL_File(h, 0, 0, nullptr);
  EXPECT_GT(n, 0);
  EXPECT_LT(n, int64_t(text.size()));
  core->Io().MyFileClose(h);
  EXPECT_TRUE(ui.messages.empty());
}
