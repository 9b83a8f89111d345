// A core with a scratch folder of its own for each test, removed afterwards;
// the base of the suites that read and write files.
#pragma once

#include <filesystem>
#include <string>

#include "support/core_test.h"
#include "support/files.h"

class CoreFileTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = Make_Scratch_Dir(std::string(info->test_suite_name()) + "_" + info->name());
  }
  void TearDown() override {
    CoreTest::TearDown();
    Remove_Scratch_Dir(dir);
  }
  // Writes `bytes` to `name` in the scratch folder (sub-folders made as needed).
  std::string Write(const std::string& name, const std::string& bytes) {
    std::filesystem::path p = dir / name;
    std::filesystem::create_directories(p.parent_path());
    Write_File(p, bytes);
    return p.string();
  }
  static std::string Slurp(const std::string& path) { return Read_File(path); }

  std::filesystem::path dir;
};
