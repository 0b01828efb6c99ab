// The folder a test writes its files in: one per test and process under the system's temporary
// folder, so that tests running at the same time never share one, and a single level deep, so
// that removing it when the test ends leaves nothing behind.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

inline std::filesystem::path scratchFolderOfThisTest(const std::string& prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name =
        prefix + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name();
    // The names of parameterised tests hold slashes, which would make nested folders.
    std::replace(name.begin(), name.end(), '/', '_');
    return std::filesystem::temp_directory_path() / name;
}
