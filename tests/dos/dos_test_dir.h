// A fresh directory per test, made the working directory for the test's duration, so DOS names
// without a path land in it and tests can run in parallel.
#pragma once

#include "support/temp_dir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <stdlib.h>
#include <string>
#include <unistd.h>
#include <vector>

class DosTestDir : public ::testing::Test {
protected:
  void SetUp() override {
    old_cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(scratch_.Path());
    dir_ = scratch_.Path();
  }
  void TearDown() override { std::filesystem::current_path(old_cwd_); }

public:
  static void Put(const std::string& path, const std::string& bytes) {
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static std::string Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

protected:
  // Entries of the test directory, sorted, so a stray temporary file shows.
  std::string Entries(const std::string& sub = ".") const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_ / sub))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string out;
    for (const auto& n : names) out += n + " ";
    return out;
  }

  testing_support::TempDir scratch_;
  std::filesystem::path dir_;
  std::filesystem::path old_cwd_;
};
