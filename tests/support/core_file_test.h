// A core with a scratch folder of its own for each test, removed afterwards;
// the base of the suites that read and write files.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/core_test.h"

class CoreFileTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    dir = std::filesystem::temp_directory_path() /
          ("vexa_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    CoreTest::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // Writes `bytes` to `name` in the scratch folder (sub-folders made as needed).
  std::string Write(const std::string& name, const std::string& bytes) {
    std::filesystem::path p = dir / name;
    std::filesystem::create_directories(p.parent_path());
    FILE* f = std::fopen(p.string().c_str(), "wb");
    if (f) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    return p.string();
  }
  static std::string Slurp(const std::string& path) {
    std::string s;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return s;
    char b[4096];
    size_t n;
    while ((n = std::fread(b, 1, sizeof b, f)) > 0) s.append(b, n);
    std::fclose(f);
    return s;
  }

  std::filesystem::path dir;
};
