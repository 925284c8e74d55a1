#pragma once
// A database file in a fresh temporary folder, removed with its companions.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

class TempDatabase {
 public:
  TempDatabase() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "-" + test->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    folder_ = std::filesystem::temp_directory_path() / ("qm-sqlite-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~TempDatabase() { std::filesystem::remove_all(folder_); }
  TempDatabase(const TempDatabase&) = delete;
  TempDatabase& operator=(const TempDatabase&) = delete;

  std::string path(const std::string& file = "test.sqlite") const { return (folder_ / file).string(); }

 private:
  std::filesystem::path folder_;
};
