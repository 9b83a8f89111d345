// A core object with the headless fakes and a scratch folder of its own for
// each test, removed afterwards; the base of the suites that read and write files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/vexabase.h"
#include "support/fake_ui.h"

class CoreFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    core = std::make_unique<TVexaBase>();
    dir = std::filesystem::temp_directory_path() /
          ("vexa_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    core->Close_vexabase();
    core.reset();
    vexa = nullptr;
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

  FakeUi ui;
  std::unique_ptr<TVexaBase> core;
  std::filesystem::path dir;
};
