// Loads small input files written by the region tests, and the shared networks, into a project,
// so that each test states its network as text and works on the loaded engine network.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../ScratchFolder.h"
#include "Network.h"
#include "Project.h"

class RegionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        folder = scratchFolderOfThisTest("region_test_");
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string path(const std::string& name) const { return (folder / name).string(); }

    // Loads the text into a fresh project; its network.
    Network& load(const std::string& text, const std::string& name = "net.inp") {
        std::ofstream(path(name), std::ios::binary) << text;
        project = std::make_unique<Project>();
        EXPECT_EQ(project->load(path(name)), 0) << project->getNetwork()->msgLog.str();
        return *project->getNetwork();
    }

    std::filesystem::path folder;
    std::unique_ptr<Project> project;
};

// A shared benchmark network, loaded by force where the file carries lines the reader refuses;
// null (and the test skipped by the caller) when the folder is absent.
inline std::unique_ptr<Project> loadSharedNetwork(const std::string& file) {
    const std::filesystem::path p = std::filesystem::path(NETWORKS_DIR) / file;
    if (!std::filesystem::exists(p)) return nullptr;
    auto project = std::make_unique<Project>();
    const int code = project->forceLoad(p.string());
    EXPECT_TRUE(code == 0 || code == 200) << file << ": " << code;
    return project;
}

inline const char* const SHARED_NETWORKS[] = {"anytown.inp", "bwsn1.inp",   "c-town.inp",
                                              "hanoi.inp",   "ky4.inp",     "l-town.inp",
                                              "modena.inp",  "richmond.inp"};
