// What a worker reads counts in the program's own read figures: the tests and the benchmarks read
// the program's /proc/<pid>/io, which holds the figures of the children it collected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/TestSupport.h"
#include "sys/linux/WorkerProcess.h"

namespace mv::sys {
namespace {

using namespace std::chrono_literals;

uint64_t BytesReadByThisProcess() {
  std::ifstream io("/proc/self/io");
  std::string key;
  uint64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return 0;
}

TEST(WorkerProcess, WhatAStoppedWorkerReadCountsInTheProgramsOwnFigures) {
  constexpr uint64_t kFileBytes = 64 << 20;
  test::TempDir dir;
  const auto file = dir.Write("sparse", std::string());
  std::filesystem::resize_file(file, kFileBytes);

  const uint64_t before = BytesReadByThisProcess();
  WorkerProcess worker;
  std::string reason;
  ASSERT_TRUE(worker.Start({"/bin/sh", {"-c", "exec cat \"$0\" >/dev/null", file.string()}, "reader", 0}, &reason))
      << reason;
  EXPECT_EQ(worker.Stop(30s), "it exited with code 0");
  EXPECT_GE(BytesReadByThisProcess() - before, kFileBytes);
}

}  // namespace
}  // namespace mv::sys
