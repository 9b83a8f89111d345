// A core object with the headless fakes, and a scratch folder for files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/vexabase.h"
#include "io/iotypes.h"
#include "model/mystring.h"
#include "support/fake_ui.h"

class IoTest : public ::testing::Test {
protected:
  void SetUp() override {
    core = std::make_unique<TVexaBase>();
    dir = std::filesystem::temp_directory_path() /
          ("vexa_io_" + std::to_string(::getpid()) + "_" +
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
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = (dir / name).string();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
      std::fclose(f);
    }
    return path;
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
